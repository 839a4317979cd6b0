// Runs the program as `make run` does (its start-up, then pass after pass of its main loop),
// walks its menus to a match between two computer sides (press start, "play now", start
// match) and leaves the match to itself, and watches what a person would see: the deliveries, the
// strokes and which camera follows them, the ends of overs and innings, the cut-scenes and
// the end of the match. Each pass advances play by one fixed frame time, and the match is
// drawn only one pass in N (the match render's own skip), so a whole match runs headless in
// minutes. Main thread only; one program start per process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct S_WatchOptions {
    int iDrawEvery = 1;            // the match is drawn one pass in this many (0: only when asked)
    int iMatches = 1;              // stop once this many matches have ended
    double dMaxPlaySeconds = 0.0;  // stop after this much play (0: no limit)
    int iMaxOvers = 0;             // stop once this many overs have ended in all and the next
                                   // ball is bowled (0: no limit)
    uint32_t uSeed = 1;            // the match's random draws (0: the program's own seed)
    float fFrameSeconds = 1.0f / 30.0f;
    double dStuckSeconds = 120.0;  // one flow state and ball phase held this long is reported
    bool bWalkMenus = true;        // the front end is walked to a computer match (menu_walk.h);
                                   // off for a caller that presses the keys itself
    int iOvers = 0;                // with the walk: the overs a side (0: the sample save's)
    bool bPlayTimeSound = false;   // the null sound device, its clock moved by each pass's play
                                   // time: a sound lasts as long in play as a player hears it,
                                   // whatever the machine's speed, and the waits for stopped
                                   // channels (two seconds at every load) take no time. Off:
                                   // the sound device the environment names, on the real clock
};

// One stroke: the camera shown a second after the ball was struck and whether a fielding
// camera showed before the ball was finished.
struct S_WatchStroke {
    std::string sCameraAfter;
    bool bFieldingCamera = false;
    bool bIntoField = false;  // the fielders went for the ball (it was not dead at once)
    int iRuns = 0;  // runs off the bat, as the scorecard credits them once the ball is booked
    int iDelivery = 0;    // the delivery struck, counted from the match's first
    double dAt = 0.0;     // seconds of play when it was struck
};

struct S_WatchInnings {
    int iRuns = 0, iWickets = 0, iOvers = 0, iWides = 0, iNoBalls = 0, iByes = 0, iLegByes = 0;
    int iBatRuns = 0;  // the batsmen's runs on the scorecard
};

struct S_WatchReport {
    long lPasses = 0;
    long lPassesInPlay = 0;       // passes in the match's states
    long lFramesDrawn = 0;        // match frames drawn
    bool bDrawnLastPass = false;  // the last pass drew the match (the back buffer holds it)
    double dPlaySeconds = 0.0;    // frame time spent in the match's states
    int iMatchesStarted = 0;
    int iMatchesEnded = 0;        // the flow went from the end of the match back to the front end
    int iDeliveries = 0;          // balls released by the bowler
    int iStruck = 0;              // deliveries the bat met
    int iBallsFinished = 0;
    int iOversEnded = 0;          // the flow entered the end of an over
    int iInningsEnded = 0;
    int iEndOfOverScenes = 0;     // scenes started in an over's last ball or its break
    bool bEndOfGameState = false;
    bool bEndOfMatchScene = false;
    std::vector<S_WatchStroke> asStrokes;
    std::map<std::string, int> mCameras;  // every camera name shown, passes shown
    std::map<int, int> mScenes;           // scene id: times started
    std::map<int, int> mStates;           // flow state: times entered
    std::map<int, double> mPhaseSeconds;  // ball phase: play seconds spent in it (GS_PLAY_GAME)
    std::vector<int> aiSceneOrder;        // the first few hundred scenes, in order
    std::vector<S_WatchInnings> asInnings;  // the last match's innings as its record holds them
    int iScorecardBatRuns = 0;            // runs off the bat on the scorecards of every match watched
    std::vector<std::string> asStuck;     // states held too long, scenes that never ended
    double dLongestHold = 0.0;            // the longest one flow state and ball phase were held
    std::string sLongestHold;
    std::string sEndReason;
};

// Starts the program from the build folder (TV_BUILD_DIR, or the current folder); false
// when it cannot start (the reason in *psWhy). The caller stays in the build folder.
bool WatchStart(const S_WatchOptions& sOptions, std::string* psWhy);
// One pass of the main loop, watched; false (and no pass) once the program has shut down.
bool WatchPass(const S_WatchOptions& sOptions, S_WatchReport* psReport);
// Runs passes until the options' limits are met or the program shuts down; pfnEachPass,
// when given, runs after every pass (return false to stop).
typedef bool (*WatchPassHook)(const S_WatchReport& sReport, void* pUser);
void WatchRun(const S_WatchOptions& sOptions, S_WatchReport* psReport, WatchPassHook pfnEachPass = nullptr,
              void* pUser = nullptr);
// Has the match drawn on the next pass, whatever the options say.
void WatchDrawNextPass(void);
// Leaves the program as closing its window does.
void WatchStop(void);

// The report as lines of text.
void WatchPrint(FILE* pFile, const S_WatchReport& sReport);

// True for the cameras that follow a struck ball.
bool WatchIsFieldingCamera(const std::string& sName);
