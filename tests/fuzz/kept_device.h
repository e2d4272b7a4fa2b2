// The sound object that keeps the sound device open between a fuzz target's inputs. It
// is held in a global to the end of the process, so the leak checker sees it as still in
// use rather than lost.
#pragma once

#include "KSound.h"
#include "testseam/testseam.h"

inline KSound *keptSoundDevice = nullptr;

// Opens the device once, on the mixer that tests pull by hand.
inline void keepSoundDeviceOpen() {
  if (keptSoundDevice) return;
  platform::testseam::pullSoundByHand(true);
  keptSoundDevice = new KSound();
}
