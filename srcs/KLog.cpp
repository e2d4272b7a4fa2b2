/*
 * Opens four text logs when the kind is KLOG_FILES and closes them on destruction; otherwise the
 * file pointers stay null.
 */
#include "KLog.h"

#include <initializer_list>

KLog::KLog(KLogFileType kind)
    : _infosActive(false),
      _infosFile(nullptr),
      _errorsActive(true),
      _errorsFile(nullptr),
      _fatalsActive(true),
      _fatalsFile(nullptr),
      _debugActive(true),
      _debugFile(nullptr),
      _kind(kind) {
  if (_kind == KLOG_FILES) {
    // Mode "wt" empties an earlier log; a failed open leaves null, which the destructor skips.
    _infosFile = std::fopen("infos.log", "wt");
    _errorsFile = std::fopen("errors.log", "wt");
    _fatalsFile = std::fopen("fatals.log", "wt");
    _debugFile = std::fopen("debug.log", "wt");
  }
}

KLog::~KLog() {
  if (_kind != KLOG_FILES) return;
  for (std::FILE *file : {_infosFile, _errorsFile, _fatalsFile, _debugFile})
    if (file) std::fclose(file);
}
