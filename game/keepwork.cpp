/*
 * Both ways out share one write pass with notices deferred, so the tellWorkNotKept call must
 * follow it to report what failed.
 */
#include "keepwork.h"

#include "flinter.h"
#include "preferences.h"
#include "saves.h"
#include "zibberm.h"

namespace {

void writeWhatIsHeld() {
  if (pagesToKeep()) keepPages(SaveNotice::Later);
  if (monstersToKeep()) keepMonsters(SaveNotice::Later);
  savePrefs(SaveNotice::Later);
}

}  // namespace

bool keepWorkAtQuit() {
  writeWhatIsHeld();
  tellWorkNotKept(true);
  return everySaveWritten();
}

void keepWorkNow() {
  writeWhatIsHeld();
  tellWorkNotKept(false);
}
