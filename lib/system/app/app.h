// The program's entry and its one window: single-instance check, settings, window, engine
// start, scene record, memory and sound pack, then the main loop until the flow reaches
// GS_GAME_SHUTDOWN, and the shutdown. Main thread only. The application globals live
// with the game record (lib/system/game/game.h).
#pragma once

#include <cstdint>

struct PlatWindow;
struct RwTexture;

// The window class name and the window title.
extern const char kszAppTitle[];
// The settings file read at start-up.
extern const char kszAppIniFile[];

// Program entry: returns the exit code (0 normal end or another copy runs, -1 when
// start-up fails or the game's data cannot be read, after telling the user why). The
// command line is not read.
int WinMain(void* hInstance, void* hPrevInstance, const char* pszCmdLine, int iShowCommand);

// The start-up after the instance check: settings, window, engine, scene record, memory
// and sound pack, the flow at GS_INITIALIZE; 1, or -1 after the fatal message.
int AppStartUp(void* hInstance);
// What the end of the main loop undoes: sound pack, game and memory cards.
void AppShutDown(void);
// 1 when another copy of the program runs for this user, else 0.
int AppFindRunningInstance(void);
// The development start-up flag (the larger memory block and its pool places): nothing in
// this build sets it, so 0.
int AppIsDevMode(void);
// Registers the window class and opens the main window; 1, or 255 after logging.
uint8_t AppCreateWindow(void);
// The window procedure.
intptr_t AppWndProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam);
// Drains the message queue; system key-down messages are never dispatched.
void AppPumpMessages(void);
// One pass of the main loop: pump the messages, then, only while the window is active,
// input, one flow step, rendering and audio. An inactive window waits for messages.
void AppMainLoopPass(void);
// The refresh rate frames are paced to: the video mode's, else the settings', else 60.
int AppRefreshHz(void);
// Paces the main loop to the display's refresh rate (frames a second; 0 or less: 60) where
// the device does not wait for the display itself: sleeps out what is left of the frame
// since the last call, so an idle game never spins a processor.
void AppPaceFrame(int iRefreshHz);
// Creates the scene record and the main camera; 1, or 0 when the scene record cannot be
// allocated.
int AppCreateScene(void);

// A record whose third pointer is a texture slot (the player cursors' off-screen images).
struct S_DebugTexture {
    void* apReserved[2];
    RwTexture* pTexture;
};
// Reads a PNG into a texture stored in the record; nothing happens when it cannot be read.
void DebugTextureLoadPng(S_DebugTexture* psRecord, const char* pszPath);
// Destroys the record's texture.
void DebugTextureDestroy(S_DebugTexture* psRecord);
