// KLog: the engine's log object. Built with KLOG_FILES it creates (or empties) the four
// log files in the working folder; with any other kind it opens none.
#pragma once

#include <cstdint>
#include <cstdio>

enum KLogFileType : std::int32_t {
  KLOG_FILES = 1,
  KLOG_NONE = 2,
};

class KLog {
public:
  explicit KLog(KLogFileType kind);
  ~KLog();
  KLog(const KLog &) = delete;
  KLog &operator=(const KLog &) = delete;

  bool _infosActive;
  std::FILE *_infosFile;
  bool _errorsActive;
  std::FILE *_errorsFile;
  bool _fatalsActive;
  std::FILE *_fatalsFile;
  bool _debugActive;
  std::FILE *_debugFile;
  KLogFileType _kind;
};
