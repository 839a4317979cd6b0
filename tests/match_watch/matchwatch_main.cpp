// matchwatch: runs the program's own start-up and main loop with nobody at the controls,
// headless and as fast as the machine allows, and reports what a person watching would have
// seen: deliveries, strokes and the camera after each, overs, innings, scenes, the end of
// the match, and anything that never moved on.
//
//   matchwatch [--draw-every N] [--matches N] [--overs N] [--max-overs N] [--max-seconds S]
//              [--seed N] [--frame-seconds S] [--device null|gl] [--log FILE] [--frames DIR]
//              [--quiet]
//
// It reaches its match through the menus as a person would: press start, "play now" (the
// sample save's one-day international), and start match with no side taken, so that both
// sides are the computer's.
// Run it beside the build's Data folder (the top of the build folder), or set TV_BUILD_DIR.
// Ends with 1 when the program stops because its data cannot be read (no pack, or a match
// world that does not load), 2 on a wrong option.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/device/device.h"
#include "platform/logsink/logsink.h"
#include "lib/camera/camera.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "tests/match_watch/frames.h"
#include "tests/match_watch/watch_run.h"

namespace {

void Usage(void)
{
    fprintf(stderr,
            "usage: matchwatch [options]\n"
            "  --draw-every N     draw one match frame in N (default 10; 0 only the frames saved)\n"
            "  --matches N        stop after N whole matches (default 1)\n"
            "  --overs N          the match's overs a side, set before it starts (default: play now's)\n"
            "  --max-overs N      stop once N overs have ended and the next ball is bowled\n"
            "  --max-seconds S    stop after S seconds of play (default: no limit)\n"
            "  --seed N           the random draws' seed after start-up (default 1; 0 the program's own)\n"
            "  --frame-seconds S  play time of one pass (default 1/30)\n"
            "  --device D         null or gl (default null)\n"
            "  --log FILE         write the game's log lines to FILE\n"
            "  --frames DIR       with --device gl: save a frame as PNG in DIR at each new scene,\n"
            "                     a second after each stroke, at each delivery and at each break\n"
            "  --quiet            no progress lines\n");
}

double ParseReal(const char* psz, double dLow, double dHigh)
{
    char* pszEnd = nullptr;
    const double d = strtod(psz, &pszEnd);
    if (pszEnd == psz || *pszEnd != '\0' || d < dLow || d > dHigh)
        return -1.0;
    return d;
}

// The game's log lines, read off the log socket as they come (the game waits when nobody
// reads a full queue).
struct S_LogReader {
    std::atomic<bool> bRun{true};
    int iHandle = -1;
    FILE* pFile = nullptr;
    std::thread sThread;

    bool Start(const char* pszPath)
    {
        // A runtime folder of its own, so no other viewer of this user is spoken to.
        std::string sTemplate = (std::filesystem::temp_directory_path() / "matchwatch-XXXXXX").string();
        if (mkdtemp(sTemplate.data()) == nullptr)
            return false;
        m_sRuntime = sTemplate;
        setenv("XDG_RUNTIME_DIR", m_sRuntime.c_str(), 1);
        pFile = fopen(pszPath, "w");
        iHandle = PlatLogSinkListen();
        if (pFile == nullptr || iHandle < 0)
            return false;
        sThread = std::thread([this] {
            char szLine[kLogSinkLineBytes + 16];
            uint32_t uColour = 0;
            while (bRun.load()) {
                if (PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 100) == 1) {
                    fputs(szLine, pFile);
                    const size_t uLen = strlen(szLine);
                    if (uLen == 0 || szLine[uLen - 1] != '\n')
                        fputc('\n', pFile);
                }
            }
        });
        return true;
    }
    void Stop()
    {
        if (sThread.joinable()) {
            bRun.store(false);
            sThread.join();
        }
        if (iHandle >= 0)
            PlatLogSinkClose(iHandle);
        if (pFile != nullptr)
            fclose(pFile);
        if (!m_sRuntime.empty())
            rmdir(m_sRuntime.c_str());
    }
    std::string m_sRuntime;
};

struct S_Progress {
    bool bQuiet = false;
    int iOvers = -1;
    // Frames saved for a person to look at.
    std::string sFrames;
    int iSaved = 0;
    int iScene = -1;
    float fSceneElapsed = 0.0f;
    size_t uStrokes = 0;
    int iDeliveries = 0;
    E_GameState eState = GS_NONE;
    // What the next drawn frame is saved as (empty: nothing), and in how many passes.
    std::string sPending;
    int iPendingIn = -1;
};

void SaveWhenDrawn(S_Progress* psProgress, const std::string& sWhat, int iInPasses)
{
    if (psProgress->sFrames.empty() || !psProgress->sPending.empty())
        return;
    psProgress->sPending = sWhat;
    psProgress->iPendingIn = iInPasses;
}

void WatchFrames(const S_WatchReport& r, S_Progress* psProgress)
{
    if (psProgress->sFrames.empty())
        return;
    if (!psProgress->sPending.empty()) {
        if (psProgress->iPendingIn > 0) {
            if (--psProgress->iPendingIn == 0)
                WatchDrawNextPass();
        } else if (r.bDrawnLastPass) {
            char szName[64];
            snprintf(szName, sizeof(szName), "/%04d_", ++psProgress->iSaved);
            watch_frames::SavePng(watch_frames::ReadBackBuffer(),
                                  psProgress->sFrames + szName + psProgress->sPending + ".png");
            psProgress->sPending.clear();
        } else {
            WatchDrawNextPass();
        }
    }
    // A second into each scene (one the same id played again too), after each stroke, and at
    // the breaks.
    const S_CutScene* psScene = CutSceneGetCurrent();
    if (psScene->iSceneId != psProgress->iScene || psScene->fElapsed < psProgress->fSceneElapsed)
        SaveWhenDrawn(psProgress, "scene" + std::to_string(psScene->iSceneId), 30);
    psProgress->iScene = psScene->iSceneId;
    psProgress->fSceneElapsed = psScene->fElapsed;
    if (r.asStrokes.size() != psProgress->uStrokes)
        SaveWhenDrawn(psProgress, "stroke" + std::to_string(r.asStrokes.size()), 30);
    psProgress->uStrokes = r.asStrokes.size();
    // The ball just released: the bowler's gauges and the score over the batting camera.
    if (r.iDeliveries != psProgress->iDeliveries)
        SaveWhenDrawn(psProgress, "delivery" + std::to_string(r.iDeliveries), 1);
    psProgress->iDeliveries = r.iDeliveries;
    const E_GameState eState = GameStateGet();
    if (eState != psProgress->eState &&
        (eState == GS_END_OF_OVER || eState == GS_END_OF_INNINGS || eState == GS_END_OF_GAME))
        SaveWhenDrawn(psProgress, GameStateName(eState), 1);
    psProgress->eState = eState;
}

bool EachPass(const S_WatchReport& r, void* pUser)
{
    S_Progress* psProgress = static_cast<S_Progress*>(pUser);
    WatchFrames(r, psProgress);
    if (psProgress->bQuiet || r.iOversEnded == psProgress->iOvers)
        return true;
    psProgress->iOvers = r.iOversEnded;
    fprintf(stderr, "[%ld passes, %.0f s of play] overs %d, deliveries %d, struck %d\n", r.lPasses, r.dPlaySeconds,
            r.iOversEnded, r.iDeliveries, r.iStruck);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    S_WatchOptions sOptions;
    sOptions.iDrawEvery = 10;
    const char* pszDevice = "null";
    const char* pszLog = nullptr;
    S_Progress sProgress;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const char* pszValue = i + 1 < argc ? argv[i + 1] : nullptr;
        double d = 0.0;
        if (s == "--quiet") {
            sProgress.bQuiet = true;
            continue;
        }
        if (pszValue == nullptr) {
            Usage();
            return 2;
        }
        ++i;
        if (s == "--draw-every" && (d = ParseReal(pszValue, 0, 100000)) >= 0)
            sOptions.iDrawEvery = (int)d;
        else if (s == "--matches" && (d = ParseReal(pszValue, 1, 1000)) >= 1)
            sOptions.iMatches = (int)d;
        else if (s == "--overs" && (d = ParseReal(pszValue, 1, 50)) >= 1)
            sOptions.iOvers = (int)d;
        else if (s == "--max-overs" && (d = ParseReal(pszValue, 1, 100000)) >= 1)
            sOptions.iMaxOvers = (int)d;
        else if (s == "--max-seconds" && (d = ParseReal(pszValue, 1, 1e7)) >= 1)
            sOptions.dMaxPlaySeconds = d;
        else if (s == "--seed" && (d = ParseReal(pszValue, 0, 4294967295.0)) >= 0)
            sOptions.uSeed = (uint32_t)d;
        else if (s == "--frame-seconds" && (d = ParseReal(pszValue, 0.001, 0.1)) > 0)
            sOptions.fFrameSeconds = (float)d;
        else if (s == "--device" && (strcmp(pszValue, "null") == 0 || strcmp(pszValue, "gl") == 0))
            pszDevice = pszValue;
        else if (s == "--log")
            pszLog = pszValue;
        else if (s == "--frames")
            sProgress.sFrames = pszValue;
        else {
            Usage();
            return 2;
        }
    }
    setenv(kPlatDeviceEnvSelect, pszDevice, 1);
    if (!sProgress.sFrames.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(sProgress.sFrames, ec);
        if (strcmp(pszDevice, "gl") != 0 || ec) {
            fprintf(stderr, "matchwatch: --frames needs --device gl and a folder it can make\n");
            return 2;
        }
        sProgress.sFrames = std::filesystem::absolute(sProgress.sFrames).string();
    }

    S_LogReader sLog;
    if (pszLog != nullptr && !sLog.Start(pszLog)) {
        fprintf(stderr, "matchwatch: cannot write the log to %s\n", pszLog);
        sLog.Stop();
        return 2;
    }
    std::string sWhy;
    if (!WatchStart(sOptions, &sWhy)) {
        fprintf(stderr, "matchwatch: %s\n", sWhy.c_str());
        sLog.Stop();
        return 1;
    }
    S_WatchReport sReport;
    const clock_t tStart = clock();
    WatchRun(sOptions, &sReport, EachPass, &sProgress);
    const double dCpu = (double)(clock() - tStart) / CLOCKS_PER_SEC;
    const std::string sFailure = GameGetFailure() != nullptr ? GameGetFailure() : "";
    WatchStop();
    sLog.Stop();
    WatchPrint(stdout, sReport);
    printf("processor time %.1f s (%.2f ms a pass)\n", dCpu,
           sReport.lPasses > 0 ? dCpu * 1000.0 / (double)sReport.lPasses : 0.0);
    if (!sFailure.empty()) {
        fprintf(stderr, "matchwatch: the program stopped: %s\n", sFailure.c_str());
        return 1;
    }
    return 0;
}
