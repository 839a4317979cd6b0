/*
 * Runs the whole program one main-loop pass at a time on a fixed frame time and builds a report of
 * the match that was played. A run goes through WatchStart, then WatchRun or repeated WatchPass
 * calls, then WatchStop. A pass steps the menu walker and the main loop, and afterwards Observe
 * compares the flow state, ball phase, camera and cut-scene with what it remembered from the pass
 * before, so that events are counted on the change and not on each pass. That memory, the sound
 * clock and the counted present are file-level state, so one run can be watched at a time. The
 * report belongs to the caller and is added to as the passes go by; WatchPrint only reads it.
 */
#include "tests/match_watch/watch_run.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/plugin/random/random.h"
#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/system/app/app.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/movie/movie.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "tests/match_watch/menu_walk.h"

namespace {

// Set by WatchStart from the options. It is both what the program is told a frame lasts and what
// the watcher adds to its own clocks, so the two stay in step.
float s_fFrameSeconds = 1.0f / 30.0f;
// A request for one pass only: WatchDrawNextPass sets it and the next WatchPass clears it.
bool s_bDrawNext = false;
// With play-time sound: the play time run since the start, and the part of it the null
// sound device's clock has been moved by, in milliseconds.
bool s_bPlayTimeSound = false;
// Kept as a fraction, while the sound clock moves in whole milliseconds; the difference between
// the two is carried to later passes and not lost.
double s_dPlayMs = 0.0;
uint64_t s_uSoundMs = 0;

// The device's presents are counted through a copy of its function table, so that a pass is
// known to have drawn (the game's own skips are decided inside the pass).
S_D3DDevice8Funcs s_sCountingFuncs;
// The device's own table, used to forward the present and to put the device back in WatchStop.
const S_D3DDevice8Funcs* s_psDeviceFuncs = nullptr;
long s_lPresents = 0;

// Stands in for the device's Present: it counts the call and passes it on with its arguments and
// result unchanged.
int32_t CountingPresent(IDirect3DDevice8* psThis, const D3DRECT* psSource, const D3DRECT* psDest,
                        PlatWindow* hWindow, const void* pDirty)
{
    ++s_lPresents;
    return s_psDeviceFuncs->Present(psThis, psSource, psDest, hWindow, pDirty);
}

// Called before each pass, so a device that turns up later, or whose table pointer has been
// replaced, is counted too.
void CountPresents()
{
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    // The second test matters: hooking twice would store the counting table as the device's own,
    // and CountingPresent would then call itself without end.
    if (pDevice == nullptr || pDevice->pFuncs == &s_sCountingFuncs)
        return;
    s_psDeviceFuncs = pDevice->pFuncs;
    // The whole table is copied first, so every entry but Present still leads to the device's
    // function.
    s_sCountingFuncs = *pDevice->pFuncs;
    s_sCountingFuncs.Present = CountingPresent;
    pDevice->pFuncs = &s_sCountingFuncs;
}

// Breaks, replays, rain and pause count as being in the match; loading, unloading and the front
// end fall to the default and do not.
bool InMatch(E_GameState eState)
{
    switch (eState) {
    case GS_START_OF_MATCH:
    case GS_PLAY_GAME:
    case GS_REPLAY:
    case GS_AUTO_REPLAY:
    case GS_PAUSED:
    case GS_ENTER_END_OF_OVER:
    case GS_END_OF_OVER:
    case GS_EXIT_END_OF_OVER:
    case GS_ENTER_END_OF_INNINGS:
    case GS_END_OF_INNINGS:
    case GS_EXIT_END_OF_INNINGS:
    case GS_ENTER_END_OF_GAME:
    case GS_END_OF_GAME:
    case GS_EXIT_END_OF_GAME:
    case GS_RAIN:
        return true;
    default:
        return false;
    }
}

// The scene ids taken as end-of-over scenes lie in two separate ranges, 2 to 4 and 102 to 108,
// both ends included.
bool IsEndOfOverScene(int iScene) { return (iScene >= 2 && iScene <= 4) || (iScene >= 102 && iScene <= 108); }
bool IsEndOfMatchScene(int iScene) { return iScene >= 128 && iScene <= 130; }

std::string CurrentCamera()
{
    char szName[64] = "";
    CameraGetCurrentName(szName);
    szName[sizeof(szName) - 1] = '\0';
    return szName;
}

// An innings index outside the record's range gives 0, so the result can be used directly as an
// index into the scorecards.
int CurrentInnings()
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch->m_cInnings >= 0 && pMatch->m_cInnings < kMatchInnings ? pMatch->m_cInnings : 0;
}

// The runs the batsmen of an innings have on its scorecard.
int BatRunsOfInnings(int iInnings)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    int iRuns = 0;
    for (const CRICKETPLAYER& sCard : pMatch->m_asBatting[iInnings])
        iRuns += static_cast<int>(PlayerFieldGet(&sCard, matchfield::kRuns));
    return iRuns;
}

// The list is rebuilt from nothing, so a second call, as when both end-of-game states are entered,
// replaces the innings and does not double them.
void ReadInnings(S_WatchReport* psReport)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    psReport->asInnings.clear();
    // Any count other than 4 is read as a two-innings match. The loop also stops at the current
    // innings, so innings not yet begun are left out, and a negative current innings gives an
    // empty list.
    const int iCount = pMatch->m_ucInningsCount == 4 ? 4 : 2;
    for (int i = 0; i < iCount && i <= pMatch->m_cInnings; ++i) {
        S_WatchInnings s;
        s.iRuns = pMatch->m_asRuns[i];
        // A negative entry holds the wickets as their bitwise complement: -1 reads as 0 wickets
        // and -11 as 10.
        s.iWickets = pMatch->m_asWickets[i] < 0 ? ~pMatch->m_asWickets[i] : pMatch->m_asWickets[i];
        s.iOvers = pMatch->m_asOvers[i];
        s.iWides = pMatch->m_asWides[i];
        s.iNoBalls = pMatch->m_asNoBalls[i];
        s.iByes = pMatch->m_asByes[i];
        s.iLegByes = pMatch->m_asLegByes[i];
        s.iBatRuns = BatRunsOfInnings(i);
        psReport->asInnings.push_back(s);
    }
}

// What the watcher remembers from one pass to the next.
struct S_Watcher {
    E_GameState eState = GS_NONE;
    int iPhase = BP_IDLE;
    // The scene as it stood on the last pass in the match; a start is recognised by comparing the
    // present scene with these three.
    int iSceneId = -1;
    float fSceneElapsed = 0.0f;
    bool bSceneLive = false;
    double dHeldSeconds = 0.0;   // the flow state and ball phase unchanged this long
    bool bHeldReported = false;
    double dSceneSeconds = 0.0;  // the playing scene on this long
    bool bSceneReported = false;
    // Set when an over ends and cleared by the next delivery. It ties an end-of-over scene to a
    // real end of over, and holds back the overs limit in WatchRun until the next ball.
    bool bOverJustEnded = false;
    // The stroke being followed: seconds since the ball was struck, or below 0.
    double dSinceStrike = -1.0;
    // The stroke's place in asStrokes counted from 1, with 0 for none. A place stays good when the
    // vector grows, where a pointer would not.
    size_t uStroke = 0;
    // The stroke whose runs wait for its ball to be booked (0 none): its innings and the
    // batsmen's runs there when it was struck. A ball that ends with a scene (a boundary's
    // signal) is booked by the scene's end, well after the ball is finished; it is surely
    // booked by the next delivery's release, and by the end of the match.
    size_t uUnbooked = 0;
    int iUnbookedInnings = 0;
    int iBatRunsAtStrike = 0;
    bool bMatchCounted = false;  // this match's scorecards are in iScorecardBatRuns
};
S_Watcher s_sWatch;

// Stops at 50 lines, so a long run with repeated holds cannot fill the report.
void Note(S_WatchReport* psReport, const std::string& sLine)
{
    if (psReport->asStuck.size() < 50)
        psReport->asStuck.push_back(sLine);
}

// The unbooked stroke gets the runs its ball put on the scorecard.
void BookStroke(S_WatchReport* psReport)
{
    S_Watcher& w = s_sWatch;
    if (w.uUnbooked == 0)
        return;
    // The runs are a difference on the scorecard of the stroke's own innings: 47 at the strike and
    // 51 now gives 4. Reading the current innings instead would go wrong if the innings changed
    // before the booking.
    psReport->asStrokes[w.uUnbooked - 1].iRuns = BatRunsOfInnings(w.iUnbookedInnings) - w.iBatRunsAtStrike;
    w.uUnbooked = 0;
}

// The runs off the bat of every innings of the match on the record, once per match.
void CountScorecards(S_WatchReport* psReport)
{
    S_Watcher& w = s_sWatch;
    if (w.bMatchCounted)
        return;
    // Set here and cleared when a match starts. The end of a match can bring several calls, from
    // two flow states and from WatchRun, and only the first may add to the total.
    w.bMatchCounted = true;
    for (int i = 0; i < kMatchInnings; ++i)
        psReport->iScorecardBatRuns += BatRunsOfInnings(i);
}

// Runs after the main loop's pass. The tests need the previous pass's values in the watcher, so
// each of these is overwritten only after its last use.
void Observe(S_WatchReport* psReport)
{
    S_Watcher& w = s_sWatch;
    const E_GameState eState = GameStateGet();
    const int iPhase = BallGetPhase();
    const bool bInMatch = InMatch(eState);
    const double dFrame = s_fFrameSeconds;

    if (eState != w.eState) {
        ++psReport->mStates[eState];
        if (eState == GS_START_OF_MATCH) {
            ++psReport->iMatchesStarted;
            w.bMatchCounted = false;
        }
        // An over may enter its end through GS_ENTER_END_OF_OVER or go straight to GS_END_OF_OVER.
        // Going through both in turn counts as one over.
        if (eState == GS_ENTER_END_OF_OVER || (eState == GS_END_OF_OVER && w.eState != GS_ENTER_END_OF_OVER)) {
            ++psReport->iOversEnded;
            w.bOverJustEnded = true;
        }
        if (eState == GS_END_OF_INNINGS)
            ++psReport->iInningsEnded;
        // Either state may come first and both may come; booking and counting do nothing the
        // second time.
        if (eState == GS_END_OF_GAME || eState == GS_ENTER_END_OF_GAME) {
            psReport->bEndOfGameState = true;
            ReadInnings(psReport);
            BookStroke(psReport);
            CountScorecards(psReport);
        }
        // A match counts as ended on the step from unloading the game to loading the front end,
        // and only if an end-of-game state has been seen in the report.
        if (eState == GS_LOADING_FRONT_END && psReport->bEndOfGameState && InMatch(w.eState) == false &&
            w.eState == GS_UNLOADING_GAME)
            ++psReport->iMatchesEnded;
    }

    // Menus and loading add no play time, and the hold is cleared so that time spent there is not
    // reported as a stuck match.
    if (!bInMatch) {
        w.eState = eState;
        w.dHeldSeconds = 0.0;
        w.bHeldReported = false;
        return;
    }
    ++psReport->lPassesInPlay;
    psReport->dPlaySeconds += dFrame;
    if (eState == GS_PLAY_GAME)
        psReport->mPhaseSeconds[iPhase] += dFrame;

    // The ball's phases: deliveries, strokes, the end of each ball.
    if (iPhase != w.iPhase) {
        // A new delivery means the ball before it is on the scorecard, so its stroke is booked
        // now, before the new ball can add runs.
        if (iPhase == BP_DELIVERED) {
            BookStroke(psReport);
            ++psReport->iDeliveries;
            w.bOverJustEnded = false;
        }
        // The struck phase can begin and end within a single pass. Going from a phase before
        // BP_STRUCK straight to BP_INPLAY is therefore a stroke too, while BP_STRUCK followed by
        // BP_INPLAY is counted once.
        if (iPhase == BP_STRUCK || (iPhase == BP_INPLAY && w.iPhase != BP_STRUCK && w.iPhase < BP_STRUCK)) {
            // Must come before the new stroke overwrites uUnbooked, or a stroke still waiting
            // would lose its runs.
            BookStroke(psReport);
            ++psReport->iStruck;
            psReport->asStrokes.emplace_back();
            psReport->asStrokes.back().iDelivery = psReport->iDeliveries;
            psReport->asStrokes.back().dAt = psReport->dPlaySeconds;
            w.uStroke = psReport->asStrokes.size();
            w.dSinceStrike = 0.0;
            w.uUnbooked = w.uStroke;
            w.iUnbookedInnings = CurrentInnings();
            // The starting score for BookStroke, read before this ball's runs are booked.
            w.iBatRunsAtStrike = BatRunsOfInnings(w.iUnbookedInnings);
        }
        if (iPhase == BP_FINISHED && w.iPhase != BP_IDLE)
            ++psReport->iBallsFinished;
    }
    const std::string sCamera = CurrentCamera();
    ++psReport->mCameras[sCamera.empty() ? "(none)" : sCamera];
    // Follows the latest stroke until its ball is over. The strike's own pass is included, so at a
    // thirtieth of a second a pass the camera is noted on the thirtieth pass.
    if (w.dSinceStrike >= 0.0 && w.uStroke > 0) {
        S_WatchStroke& sStroke = psReport->asStrokes[w.uStroke - 1];
        w.dSinceStrike += dFrame;
        if (WatchIsFieldingCamera(sCamera))
            sStroke.bFieldingCamera = true;
        if (iPhase == BP_FIELDING || iPhase == BP_THROWN)
            sStroke.bIntoField = true;
        if (sStroke.sCameraAfter.empty() && w.dSinceStrike >= 1.0)
            sStroke.sCameraAfter = sCamera.empty() ? "(none)" : sCamera;
        if (iPhase == BP_FINISHED || iPhase == BP_IDLE) {
            // The ball was over before the second was up, so the camera of this pass is kept with
            // a note saying so.
            if (sStroke.sCameraAfter.empty())
                sStroke.sCameraAfter = "(ball over within a second: " + (sCamera.empty() ? "none" : sCamera) + ")";
            // Ends the following only; the stroke's runs may still be waiting in uUnbooked.
            w.dSinceStrike = -1.0;
        }
    }

    // The cut-scenes: a new id, or the same one started again.
    const S_CutScene* psScene = CutSceneGetCurrent();
    // A scene with a negative duration is not live. One past its duration still is while its
    // pfnDone is set, and an endless one is live whatever its elapsed time.
    const bool bLive = psScene->fDuration >= 0.0f &&
                       (psScene->fDuration >= kCutSceneEndless || psScene->fElapsed <= psScene->fDuration ||
                        psScene->pfnDone != nullptr);
    // The elapsed time running backwards shows the same scene started again: 2.0 s on the last
    // pass and 0.03 s now, with the id unchanged, is a new start.
    const bool bStarted = bLive && psScene->iSceneId != kCutSceneEmpty &&
                          (!w.bSceneLive || psScene->iSceneId != w.iSceneId || psScene->fElapsed < w.fSceneElapsed);
    if (bStarted) {
        ++psReport->mScenes[psScene->iSceneId];
        // Only the order list is capped; the counts in mScenes go on.
        if (psReport->aiSceneOrder.size() < 400)
            psReport->aiSceneOrder.push_back(psScene->iSceneId);
        if (IsEndOfOverScene(psScene->iSceneId) && w.bOverJustEnded)
            ++psReport->iEndOfOverScenes;
        if (IsEndOfMatchScene(psScene->iSceneId))
            psReport->bEndOfMatchScene = true;
        w.dSceneSeconds = 0.0;
        w.bSceneReported = false;
    }
    if (bLive && psScene->iSceneId != kCutSceneEmpty) {
        w.dSceneSeconds += dFrame;
        // Reported once for each start of a scene, as bSceneReported is cleared only when a scene
        // starts.
        if (!w.bSceneReported && w.dSceneSeconds > 90.0) {
            w.bSceneReported = true;
            Note(psReport, "scene " + std::to_string(psScene->iSceneId) + " still playing after 90 s (duration " +
                               std::to_string(psScene->fDuration) + ")");
        }
    }
    w.bSceneLive = bLive && psScene->iSceneId != kCutSceneEmpty;
    w.iSceneId = psScene->iSceneId;
    w.fSceneElapsed = psScene->fElapsed;

    // Anything held too long.
    if (eState == w.eState && iPhase == w.iPhase) {
        w.dHeldSeconds += dFrame;
    } else {
        w.dHeldSeconds = 0.0;
        w.bHeldReported = false;
    }
    // Stored last, because the tests above need the values of the pass before.
    w.eState = eState;
    w.iPhase = iPhase;
}

}  // namespace

// Every pass advances play by the watcher's frame time, however long the machine takes.
float TimerFrameDelta(void)
{
    return s_fFrameSeconds;
}

// The whole name must match, in upper or lower case, so a camera whose name merely begins like one
// of these is not counted.
bool WatchIsFieldingCamera(const std::string& sName)
{
    return strcasecmp(sName.c_str(), "FieldingCamera") == 0 || strcasecmp(sName.c_str(), "FieldingCameraReverse") == 0 ||
           strcasecmp(sName.c_str(), "FieldingCameraAction") == 0 || strcasecmp(sName.c_str(), "FieldingCamera2") == 0;
}

// Returns false with the reason in psWhy when the program cannot be brought up. The environment,
// the menu walker and the sound device are set before AppStartUp, and the pad mode, overs and seed
// after it. It changes the process's working folder when TV_BUILD_DIR is set, and WatchStop does
// not change it back.
bool WatchStart(const S_WatchOptions& sOptions, std::string* psWhy)
{
    s_fFrameSeconds = sOptions.fFrameSeconds;
    s_sWatch = S_Watcher();
    // The final 0 keeps a value already in the environment, so a caller can choose other drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    if (pszBuild != nullptr && chdir(pszBuild) != 0) {
        *psWhy = "cannot enter the build folder";
        return false;
    }
    if (sOptions.bWalkMenus && !MenuWalkBegin()) {
        *psWhy = "cannot add the keyboard that walks the menus";
        MenuWalkEnd();
        return false;
    }
    // The publisher's movie at the start plays three seconds against the clock and nothing
    // here watches it: its first frame is shown and it ends. So are the legal notice after it
    // and the marketing picture at a quit, which are held by the clock too (eight and thirty
    // seconds).
    MpegTextureSetFullScreenFrameLimit(1);
    FeSetHeldPictureFrameLimit(1);
    s_bPlayTimeSound = sOptions.bPlayTimeSound;
    s_dPlayMs = 0.0;
    s_uSoundMs = 0;
    PlatSndSelectNullDevice(s_bPlayTimeSound ? 1 : 0);
    if (AppStartUp(nullptr) != 1) {
        *psWhy = RwD3D8GetCurrentD3DDevice() == nullptr ? "no device" : "the program did not start";
        MenuWalkEnd();
        return false;
    }
    MenuWalkPadMode();
    MenuWalkSetOvers(sOptions.iOvers);
    g_iAppActive = 1;
    // Seeded after the start-up, so random draws made while starting do not shift the match's
    // sequence. A seed of 0 leaves the generator as it is.
    if (sOptions.uSeed != 0)
        RpRandomSeedMT(sOptions.uSeed);
    return true;
}

// Runs one pass and returns true, or returns false without running anything once the program is in
// its shutdown state.
bool WatchPass(const S_WatchOptions& sOptions, S_WatchReport* psReport)
{
    if (GameStateGet() == GS_GAME_SHUTDOWN)
        return false;
    // The match render's own skip drops the frames not drawn; the game's own skips (after
    // the load, at each ball) are left as they are.
    const bool bDraw = s_bDrawNext || (sOptions.iDrawEvery > 0 && psReport->lPassesInPlay % sOptions.iDrawEvery == 0);
    s_bDrawNext = false;
    if (!bDraw && GameGetSkipRenderFrames() == 0)
        GameSkipRenderFrames(1);
    CountPresents();
    const long lPresents = s_lPresents;
    MenuWalkStep();
    AppMainLoopPass();
    if (s_bPlayTimeSound) {
        s_dPlayMs += s_fFrameSeconds * 1000.0;
        // The clock is moved by the whole milliseconds newly due. At a thirtieth of a second a
        // pass, the due times 33, 66 and 100 give steps of 33, 33 and 34, so the sound does not
        // drift from play.
        const uint64_t uDue = (uint64_t)s_dPlayMs;
        PlatSndNullAdvance((uint32_t)(uDue - s_uSoundMs));
        s_uSoundMs = uDue;
    }
    ++psReport->lPasses;
    // Presents made in the menus or while loading do not count as drawn match frames.
    psReport->bDrawnLastPass = InMatch(GameStateGet()) && s_lPresents != lPresents;
    if (psReport->bDrawnLastPass)
        ++psReport->lFramesDrawn;
    Observe(psReport);

    S_Watcher& w = s_sWatch;
    // Updated on each pass while the longest hold grows, so the text describes the latest moment
    // of that hold.
    if (w.dHeldSeconds > psReport->dLongestHold) {
        psReport->dLongestHold = w.dHeldSeconds;
        psReport->sLongestHold = std::string(GameStateName(GameStateGet())) + ", ball phase " +
                                 std::to_string(BallGetPhase()) + ", scene " +
                                 std::to_string(CutSceneGetCurrent()->iSceneId);
    }
    // One report for each hold; Observe clears the flag when the state or phase changes.
    if (!w.bHeldReported && w.dHeldSeconds > sOptions.dStuckSeconds) {
        w.bHeldReported = true;
        Note(psReport, std::string("state ") + GameStateName(GameStateGet()) + " with ball phase " +
                           std::to_string(BallGetPhase()) + " held for " +
                           std::to_string((int)sOptions.dStuckSeconds) + " s (scene " +
                           std::to_string(CutSceneGetCurrent()->iSceneId) + ", camera " + CurrentCamera() + ")");
    }
    return true;
}

// Runs passes until the hook returns false, a limit is met or the program shuts down. The hook
// sees each pass before the limits are tested, the last one included, and a limit of 0 or below is
// off.
void WatchRun(const S_WatchOptions& sOptions, S_WatchReport* psReport, WatchPassHook pfnEachPass, void* pUser)
{
    while (WatchPass(sOptions, psReport)) {
        if (pfnEachPass != nullptr && !pfnEachPass(*psReport, pUser)) {
            psReport->sEndReason = "stopped by the caller";
            break;
        }
        if (sOptions.iMatches > 0 && psReport->iMatchesEnded >= sOptions.iMatches) {
            psReport->sEndReason = "the matches asked for ended";
            break;
        }
        // Once the next ball is bowled, so that the last over's scene has been seen.
        if (sOptions.iMaxOvers > 0 && psReport->iOversEnded >= sOptions.iMaxOvers && !s_sWatch.bOverJustEnded) {
            psReport->sEndReason = "the overs asked for ended";
            break;
        }
        if (sOptions.dMaxPlaySeconds > 0.0 && psReport->dPlaySeconds >= sOptions.dMaxPlaySeconds) {
            psReport->sEndReason = "the play time asked for ran out";
            break;
        }
    }
    // No reason so far means WatchPass returned false: the program shut down, either by itself or
    // with a failure text.
    if (psReport->sEndReason.empty())
        psReport->sEndReason = GameGetFailure() != nullptr ? std::string("the program stopped: ") + GameGetFailure()
                                                           : "the program shut down";
    // A match cut short: what its record holds so far.
    if (!psReport->bEndOfGameState)
        ReadInnings(psReport);
    // The last stroke has no later delivery to book it. Both calls do nothing if the match's end
    // has already done this work.
    BookStroke(psReport);
    CountScorecards(psReport);
}

void WatchDrawNextPass(void)
{
    s_bDrawNext = true;
}

void WatchStop(void)
{
    // The device gets its own table back before the shutdown, and only if the counting copy is
    // still the one in place.
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    if (pDevice != nullptr && pDevice->pFuncs == &s_sCountingFuncs)
        pDevice->pFuncs = s_psDeviceFuncs;
    AppShutDown();
    MenuWalkEnd();
    MpegTextureSetFullScreenFrameLimit(0);
    FeSetHeldPictureFrameLimit(0);
    PlatSndSelectNullDevice(0);
    s_bPlayTimeSound = false;
}

void WatchPrint(FILE* pFile, const S_WatchReport& r)
{
    fprintf(pFile, "passes %ld (in the match %ld, match frames drawn %ld), play %.0f s\n", r.lPasses,
            r.lPassesInPlay, r.lFramesDrawn, r.dPlaySeconds);
    fprintf(pFile, "matches started %d, ended %d; end of the match reached: state %s, scene %s\n",
            r.iMatchesStarted, r.iMatchesEnded, r.bEndOfGameState ? "yes" : "no", r.bEndOfMatchScene ? "yes" : "no");
    fprintf(pFile, "deliveries %d, struck %d, balls finished %d, overs ended %d, innings ended %d\n", r.iDeliveries,
            r.iStruck, r.iBallsFinished, r.iOversEnded, r.iInningsEnded);
    fprintf(pFile, "end-of-over scenes after an over's end %d\n", r.iEndOfOverScenes);
    for (size_t i = 0; i < r.asInnings.size(); ++i) {
        const S_WatchInnings& s = r.asInnings[i];
        fprintf(pFile, "innings %zu: %d for %d in %d overs (off the bat %d; wides %d, no balls %d, byes %d, leg byes %d)\n",
                i + 1, s.iRuns, s.iWickets, s.iOvers, s.iBatRuns, s.iWides, s.iNoBalls, s.iByes, s.iLegByes);
    }
    std::map<std::string, int> mAfter;
    int iFielding = 0, iRuns = 0, iScoring = 0, iIntoField = 0;
    for (const S_WatchStroke& s : r.asStrokes) {
        ++mAfter[s.sCameraAfter];
        iFielding += s.bFieldingCamera ? 1 : 0;
        iIntoField += s.bIntoField ? 1 : 0;
        iRuns += s.iRuns;
        iScoring += s.iRuns > 0 ? 1 : 0;
    }
    fprintf(pFile, "strokes %zu: %d into the field, a fielding camera followed %d; %d scored, %d runs off the bat\n",
            r.asStrokes.size(), iIntoField, iFielding, iScoring, iRuns);
    // Compares two ways of counting: the sum of the differences taken stroke by stroke, and the
    // scorecards' totals. Strokes of 4, 1 and 0 agree with a total of 5; a run scored outside any
    // followed stroke makes them differ.
    fprintf(pFile, "runs off the bat on the scorecards %d: %s\n", r.iScorecardBatRuns,
            iRuns == r.iScorecardBatRuns ? "the strokes' runs agree" : "the strokes' runs differ");
    for (const auto& [sName, iCount] : mAfter)
        fprintf(pFile, "  camera a second after the stroke: %-40s %d\n", sName.c_str(), iCount);
    fprintf(pFile, "  struck deliveries (play second):");
    for (const S_WatchStroke& s : r.asStrokes)
        fprintf(pFile, " %d (%.0f)", s.iDelivery, s.dAt);
    fprintf(pFile, "\n");
    fprintf(pFile, "cameras shown (passes):\n");
    for (const auto& [sName, iCount] : r.mCameras)
        fprintf(pFile, "  %-40s %d\n", sName.c_str(), iCount);
    fprintf(pFile, "flow states entered:\n");
    for (const auto& [iState, iCount] : r.mStates)
        fprintf(pFile, "  %-30s %d\n", GameStateName((E_GameState)iState), iCount);
    fprintf(pFile, "play seconds a ball by ball phase (in GS_PLAY_GAME):");
    // The phase's total time shared over the balls finished: 120 s over 24 balls prints 5.0. With
    // no ball finished the total itself is printed.
    for (const auto& [iPhase, dSeconds] : r.mPhaseSeconds)
        fprintf(pFile, " %d:%.1f", iPhase, r.iBallsFinished > 0 ? dSeconds / r.iBallsFinished : dSeconds);
    fprintf(pFile, "\n");
    fprintf(pFile, "scenes started (id x times):");
    for (const auto& [iScene, iCount] : r.mScenes)
        fprintf(pFile, " %dx%d", iScene, iCount);
    fprintf(pFile, "\nfirst scenes in order:");
    // Prints at most 60 scenes, though the report may hold up to 400.
    for (size_t i = 0; i < r.aiSceneOrder.size() && i < 60; ++i)
        fprintf(pFile, " %d", r.aiSceneOrder[i]);
    fprintf(pFile, "\n");
    fprintf(pFile, "longest hold: %.1f s (%s)\n", r.dLongestHold, r.sLongestHold.c_str());
    for (const std::string& s : r.asStuck)
        fprintf(pFile, "held: %s\n", s.c_str());
    fprintf(pFile, "ended: %s\n", r.sEndReason.c_str());
}
