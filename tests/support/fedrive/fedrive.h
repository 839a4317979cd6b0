// The headless front-end driver: runs the real program (its own start-up and main loop, as
// matchwatch runs it: the null device, SDL's dummy audio, a fixed frame time) a frame at a
// time; feeds the keyboard, one game pad and the mouse through the input layer's injected
// devices; reads back what a player would see (the flow state, the current screen, window
// and focused control, an open message box, the in-game menu mode, the balls and overs
// matchwatch counts); and records the handlers called, the audio events raised and the
// game's log lines. Scripts drive it one command a line (FeDriveRunScript; tools/fedrive
// runs a script file; the commands are listed in fedrive_script.cpp, the conditions in
// fedrive_conditions.cpp).
//
// Extending it: a command is one row of the command table (fedrive_script.cpp), a condition
// one row of the condition table (fedrive_conditions.cpp), and what is read back of the
// menus lives in fedrive_view.cpp alone.
//
// One program start per process; main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"

struct S_FeDriveOptions {
    float fFrameSeconds = 1.0f / 30.0f;  // the play time of one frame
    uint32_t uSeed = 1;                  // the random draws after start-up (0: the program's own)
    int iDrawEvery = 1;                  // a match frame is drawn one pass in this many
    const char* pszDevice = "null";      // the graphics device: null or gl
    const char* pszLogFile = nullptr;    // every log line is also written here
};

// Starts the program from the build folder (TV_BUILD_DIR, or the current folder), with the
// input devices injected and the watchers installed. False, and why, when it cannot start.
bool FeDriveStart(const S_FeDriveOptions& sOptions, std::string* psWhy);
// Ends the program as closing its window does, and removes what the start made.
void FeDriveStop(void);

// ---------------------------------------------------------------------------------------
// Input. The scripts' names: on the pad X, TRIANGLE, CIRCLE, SQUARE, START, SELECT, L1, R1,
// L2, R2, UP, DOWN, LEFT, RIGHT; on the keyboard ENTER, ESCAPE, SPACE, BACKSPACE, DELETE,
// UP, DOWN, LEFT, RIGHT, the letters A to Z and the digits 0 to 9.

enum E_FeDriveDevice {
    FEDRIVE_ANY,       // a pad name goes to the pad, a name only the keyboard has to the keyboard
    FEDRIVE_PAD,
    FEDRIVE_KEYBOARD
};

// Holds (bDown) or releases a button from the next frame on. False, and why, for a name the
// device does not have.
bool FeDriveSetButton(E_FeDriveDevice eDevice, const std::string& sName, bool bDown, std::string* psWhy);
// The key that types a character: a to z (either case), 0 to 9, '-', '.', ' ', '\''.
bool FeDriveKeyForChar(char c, int* piScanCode);
void FeDriveSetKey(int iScanCode, bool bDown);
// Moves the pointer to (x, y) of the 640 x 480 screen, y downwards. The mouse reports only
// movement, so the driver keeps where it has put the pointer (at first the middle, where
// the front end's cursor starts) and sends the difference with the next frame.
void FeDriveMouseMoveTo(int iX, int iY);
// The mouse buttons from the next frame on: bit 0 left, bit 1 right, bit 2 middle.
void FeDriveMouseButtons(uint32_t uButtons);
// Pulls the pad out (bIn false) or plugs it back in, from the next frame on; what it held
// stays held on it, as on a real pad.
void FeDrivePlugPad(bool bIn);

// ---------------------------------------------------------------------------------------
// Frames

// One pass of the main loop. False when the program has shut down (nothing is run).
bool FeDriveFrame(void);
// From the next frame on a match frame is drawn one pass in iEvery (the start's option until
// then); the menus are drawn on every pass whatever it is.
void FeDriveSetDrawEvery(int iEvery);
// Frames run since the start.
long FeDriveFrameCount(void);

// ---------------------------------------------------------------------------------------
// What a player sees

struct S_FeDriveControl {
    int iId = -1;
    int iKind = -1;
    std::string sText;
    bool bEnabled = false;
    bool bHighlighted = false;
    float fX = 0.0f;  // its place on the screen (text, picture and toggle kinds)
    bool bVisible = false;
    int iAlpha = -1;  // a picture's alpha, a caption's text's; -1 for the other kinds
    std::string sPicture;  // the texture laid on a text or picture control; empty for none
};

struct S_FeDriveView {
    int iState = 0;                  // E_GameState
    bool bScreen = false;            // a screen is current
    int iScreen = -1;
    bool bWindow = false;            // the screen has a current window
    int iWindow = -1;
    bool bFocus = false;             // the screen has a focused control
    S_FeDriveControl sFocus;
    bool bMessageBox = false;        // a message box is open
    std::string sMessageBox;
    int iMenuMode = 0;               // the root's in-game menu mode: 0 front end, 1 match, 2 nets
    int iOverlayState = 0;           // the in-game overlay's state (E_IgOverlayState)
    int iBallsFinished = 0;          // as matchwatch counts them
    int iOversEnded = 0;
    int aiControllerSide[4] = {-1, -1, -1, -1};  // the match set-up's side of controllers 0-3, -1 none
    int aiPadSlotDevice[4] = {-1, -1, -1, -1};   // the game's pad slots (side 0 first and second,
                                                 // side 1 first and second): the device kind, -1 none
    bool bScoreBox = false;          // the match's menus are loaded, with the score box (screen 1,
    std::string sScoreBox;           // window 100, control 0) and its text
    std::string sRecordScore;        // the match record's score of the innings now: "runs/wickets",
                                     // or the runs alone with ten down
    int iFirstInningsRuns = 0;       // the match record's first-innings runs
    int iFirstInningsRunsSeen = 0;   // their last value at or above zero at the end of a frame
    bool bFieldChanged = false;      // a field set-up was chosen in the pause menu, not yet taken up
};

void FeDriveLook(S_FeDriveView* psView);
// The control with that id on the current screen: the current window's, else the screen's
// own. False when there is none.
bool FeDriveFindControl(int iId, S_FeDriveControl* psControl);
// Whether the current screen's window of that id stands open (1: a size and no animation
// running on it), closed (0: no width or no height left) or is between the two (-1, while
// it shrinks or grows); false when the screen has no such window.
bool FeDriveWindowOpen(int iId, int* piOpen);
// A list control of the current screen, as a player sees it.
struct S_FeDriveList {
    int iLines = 0;
    bool bActive = false;                 // it takes the presses
    int iCursorLine = -1;                 // -1: no cursor
    std::vector<bool> abLineSelectable;   // false: the line is greyed (all its cells disabled)
    std::vector<std::string> asLineText;  // each line's cells' texts joined by " | "
};
// The list at that place (0 the first) of the current screen's chain; false when there is none.
bool FeDriveFindList(int iIndex, S_FeDriveList* psList);
// The fixtures the current competition still has to play (of its current stage, where the
// next stage is drawn only once this one is over).
int FeDriveFixturesLeft(void);
// Fixtures recorded since the start or the last FeDriveForget (negative when a new
// competition or season began with more).
int FeDriveFixturesRecorded(void);
// The field setting the match's current bowler has, by name; empty when he has none yet
// (or there is no match).
std::string FeDriveBowlerField(void);
// The audio event left to be raised when the pause menu closes; 0 for none.
int FeDrivePendingAudioEvent(void);

// ---------------------------------------------------------------------------------------
// Records, since the start or the last FeDriveForget

// The handlers called through FeCallHandler, in order.
const std::vector<FeHandler>& FeDriveHandlerCalls(void);
// Calls of the handler bound to that name (a name several share counts the calls of their
// one function); -1 when no table has the name.
int FeDriveHandlerCallCount(const char* pszName);
// The names bound to a handler, in table order, joined by "/".
std::string FeDriveHandlerNames(FeHandler pfnHandler);
// The audio events raised, in order.
const std::vector<int>& FeDriveAudioEvents(void);
// The game's log lines, in order, each without its line feed.
const std::vector<std::string>& FeDriveLogLines(void);
// Lines that contain the text.
int FeDriveLogCount(const std::string& sText);
void FeDriveForget(void);

// ---------------------------------------------------------------------------------------
// Conditions and scripts

// Checks a condition as a script writes it (for example: state GS_PLAY_GAME, or
// log "Base Default Function" 2). 1 holds, 0 does not (what was found in *psFound), -1 it
// cannot be read (why in *psFound).
int FeDriveCheck(const std::string& sCondition, std::string* psFound);

struct S_FeDriveScriptResult {
    bool bPassed = false;
    bool bScriptError = false;  // a line could not be read (rather than a check failing)
    int iLine = 0;              // the line that stopped it
    std::string sCommand;       // its text
    std::string sFound;         // what was found, or why the line could not be read
    long lFrames = 0;           // frames the script ran
};

// Runs a script, one command a line ('#' starts a comment line). Stops at the first expect
// or until that fails, the first line that cannot be read, or when the program shuts down.
// With pEcho, each line is printed as it starts.
bool FeDriveRunScript(const std::string& sText, S_FeDriveScriptResult* psResult, FILE* pEcho = nullptr);
