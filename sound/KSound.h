// KSound: one sound of the game: an effect held in one to nine device buffers so that
// it can overlap itself, a streamed Ogg Vorbis tune fed by a refill thread, or a tracker
// module rendered by that same thread. All sounds share one sound device, opened by the
// first live sound and released by the last.
//
// Volumes are 0..100, pans -100..+100. A sound's level is its own volume times the master
// of its kind (effects or music) / 100, turned into hundredths of a decibel through
// fechnerTable.
//
// Threads: everything runs on the main thread except a stream's refill thread, which
// shares the object with it without locks; the values both touch while both run are
// atomics.
#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "system/events.h"
#include "audio/sounddevice.h"

// The PCM format record, laid out byte for byte as WAVEFORMATEX (offsets 0, 2, 4, 8,
// 12, 14, 16), because the device reads it as one; it may lie unaligned inside a file.
#pragma pack(push, 1)
struct KORBANEWAVEFORMATEX {
  std::uint16_t wFormatTag;       // 1 = PCM
  std::uint16_t nChannels;
  std::uint32_t nSamplesPerSec;
  std::uint32_t nAvgBytesPerSec;
  std::uint16_t nBlockAlign;
  std::uint16_t wBitsPerSample;
  std::uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(KORBANEWAVEFORMATEX) == 18, "KORBANEWAVEFORMATEX has WAVEFORMATEX's layout");

// The tracker module of a sound and its renderer.
struct sModuleInfo {
  void *_moduleData;      // the DUMB module (DUH *); none when no module is held
  void *_moduleRenderer;  // its signal renderer (DUH_SIGRENDERER *); none when there is none
  bool allowLooping;
};

class KSound {
public:
  KSound();
  ~KSound();
  KSound(const KSound &) = delete;
  KSound &operator=(const KSound &) = delete;

  void setVolume(int volume);
  void setPan(long pan);
  static void setGlobalVolumes(int musicVolume, int sfxVolume);

  // Effects.
  bool loadSample(const char *filename, int volume, bool looping, short copies);
  void playSample();

  // Music streams.
  bool loadStream(const char *filename);
  void playStream(bool looping);
  void stopStream();
  void fillOggBuffer(unsigned long part);

  // Tracker modules.
  void stopModule();
  void setModulePosition(int order);
  void fillModBuffer(unsigned long part);
  // Loads an IT, XM, S3M or MOD file for playStream; false when it cannot be played.
  bool loadModule(const char *filename);

  // Class statics.
  static std::int32_t _instanceCount;
  static IDirectSound *directSoundPtr;
  static std::atomic<std::int32_t> _masterSFXvolume;
  static std::atomic<std::int32_t> _masterMUSICvolume;

private:
  friend struct KSoundInspector;  // tests look inside through this

  void init();
  static void precalcTable();
  void freeAllocatedData();

  void restoreSample();
  bool loadOggSample(const char *filename);
  void clearSoundBuffer(short slot, long bytes);
  IDirectSoundBuffer *createDSoundBuffer(short slot, unsigned long bytes, bool positionNotify);
  unsigned long loadFileToRam(const char *filename);
  long ParseWavHeader(unsigned char *image, unsigned long length);
  long flipLong(long value);

  bool startNotifiers();
  static void doubleBufferThread(void *sound);
  void killThread();

  void killModule();

  // The record, in this order.
  std::int16_t _soundBufferCount;
  std::atomic<std::int32_t> _channelVolume;
  std::atomic<std::int32_t> _loopState;
  std::atomic<std::int8_t> _type;  // read by the refill thread (setVolume), changed by a load
  std::int32_t _whatPartIsPlaying;
  std::int32_t _currentBeingPlayed;
  sModuleInfo _moduleStorage;
  KORBANEWAVEFORMATEX *_waveFormatEx;
  unsigned char *_wavDataStart;
  std::uint32_t _wavLength;
  KORBANEWAVEFORMATEX _oggFormatEx;
  OggVorbis_File _vorbisFile;
  bool _oggFile;
  IDirectSoundBuffer *_directSoundBuffer[9];
  IDirectSoundNotify *_dsNotify;
  platform::Event *hEvents[2];
  platform::Thread *hThread;
  std::uint32_t threadID;
  std::atomic<bool> _terminate;
  bool _terminated;
  std::atomic<bool> _ready;
  std::atomic<bool> _oggCompleted;
  std::uint32_t _oggPosition;
  std::uint32_t _oggFileLen;
  unsigned char *_wavData;

  // Held across each refill and stopStream, so that a stop from the main thread never
  // meets a refill using the decoder. The mixer never takes it.
  std::mutex _refillLock;
  // Set by stopStream, cleared by playStream (guarded by _refillLock): a refill that was
  // still due when the stream stopped leaves the silent, rewound stream alone.
  bool _streamStopped = false;
  // Halves the refill thread has refilled, counted after each refill: tests wait on it.
  std::atomic<std::uint32_t> _halvesRefilled{0};

  // The memory callbacks read through the file image of their sound.
  friend size_t oggReadCallback(void *destination, size_t size, size_t count, void *source);
  friend int oggSeekCallback(void *source, ogg_int64_t offset, int origin);
  friend int oggCloseCallback(void *source);
  friend long oggTellCallback(void *source);
};

// File-level globals of the sound engine.
extern float gFREQUENCY;           // the rate modules render at; set when the device opens
extern bool _acceleratedDSound;    // the device is not emulated; set when it opens
extern std::int32_t fechnerTable[101];   // level 0..100 -> volume, hundredths of a decibel
extern std::int32_t panningtable[201];   // pan -100..+100 at index pan + 100 -> device pan
extern ov_callbacks ogg_CallBacks;       // read, seek, close, tell over a sound's file image

// vorbisfile's callbacks over the file image of the KSound given as the source.
size_t oggReadCallback(void *destination, size_t size, size_t count, void *source);
int oggSeekCallback(void *source, ogg_int64_t offset, int origin);
int oggCloseCallback(void *source);
long oggTellCallback(void *source);
