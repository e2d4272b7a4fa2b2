// The program's spine: start-up, the logo splash, the title-menu loop and the shutdown,
// and the program-wide objects that every screen shares.
#pragma once

#include "system/wintypes.h"

class KGraphic;
class KSound;
class KWindow;

extern HINSTANCE gHInstance;
extern KWindow *gameWindow;
extern KGraphic *surf_mouse;  // the pointer picture
extern KSound *snd_click;
extern KSound *snd_clear;
extern KSound *snd_cloud;
extern KSound *snd_music;     // the tune now playing

// The entry function: sets up, runs the title menu until quit, shuts down. Returns 0, or
// 1 when the game window cannot be opened at all or some of the session's work could not
// be kept in its files.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char *lpCmdLine, int nCmdShow);

// Ends an activity frame: presents it and restores the 2D view.
void flipScreen();

// Fades the logo in and out; cannot be skipped.
void doSplash();

// Draws the pointer picture at the mouse position, the last blit of every frame.
void drawMousePointer();

// Replaces the music stream by the named tune, looping.
void changeTune(const char *name);

// A picture loaded from a file named relative to the executable's folder; a missing
// file gives an empty picture.
KGraphic *newPicture(const char *name);

// An effect loaded from a file named relative to the executable's folder.
KSound *newSample(const char *name);

// Plays an effect; nothing happens for a null pointer.
void playEffect(KSound *sound);

// Delete and reset to null; nothing happens for a null pointer.
void deletePicture(KGraphic *&picture);
void deleteSound(KSound *&sound);
