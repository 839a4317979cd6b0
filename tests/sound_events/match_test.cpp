// A whole 20-over match (two overs a side under the sanitizers) through the program's own
// start-up and main loop, headless: the sound engine starts, the front end's and the match's
// banks load and unload, the match's events are raised from the first ball to the last, and
// the engine refuses nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "tests/match_watch/watch_run.h"
#include "tests/support/log_lines.h"
#include "tests/support/short_form.h"

namespace {

std::map<int, int> g_mEvents;

void CountEvent(int iEvent)
{
    ++g_mEvents[iEvent];
}

struct S_Heard {
    int iMostResident = 0;
    bool bBedLooping = false;
};

bool EachPass(const S_WatchReport& sReport, void* pUser)
{
    S_Heard* psHeard = static_cast<S_Heard*>(pUser);
    const S_SoundSystem* psSystem = SoundGetSystem();
    psHeard->iMostResident = std::max(psHeard->iMostResident, (int)psSystem->m_iResidentCount);
    if (psSystem->m_pAmbientLoop != nullptr && GameStateGet() == GS_PLAY_GAME) {
        const int iBed = psSystem->m_pAmbientLoop->iId;
        psHeard->bBedLooping = psHeard->bBedLooping || iBed == 107 || iBed == 108;
    }
    return true;
}

TEST(SoundOfAMatch, A20OverMatchRaisesItsEventsAndTheEngineRefusesNothing)
{
    LogLines log;
    GameSetAudioEventWatch(CountEvent);
    S_WatchOptions sOptions;
    sOptions.iDrawEvery = 0;
    sOptions.iMatches = 1;
    // The short form (the sanitizer tree) plays two overs a side: the same start, banks,
    // events and unload.
    sOptions.iOvers = TestShortForm() ? 2 : 20;
    std::string sWhy;
    ASSERT_TRUE(WatchStart(sOptions, &sWhy)) << sWhy;
    S_WatchReport sReport;
    S_Heard sHeard;
    WatchRun(sOptions, &sReport, EachPass, &sHeard);
    WatchStop();
    GameSetAudioEventWatch(nullptr);

    ASSERT_EQ(sReport.iMatchesEnded, 1) << sReport.sEndReason;
    EXPECT_GE(sReport.iOversEnded, sOptions.iOvers);
    // The start, the front end, the match's load, start, balls and unload.
    for (int iEvent : {10, 8, 9, 20, 30, 21})
        EXPECT_GE(g_mEvents[iEvent], 1) << iEvent;
    EXPECT_EQ(g_mEvents[10], 1);
    EXPECT_GE(g_mEvents[36], sReport.iDeliveries);
    EXPECT_GE(g_mEvents[70], sReport.iDeliveries);
    EXPECT_GE(g_mEvents[50], sReport.iStruck / 2);
    EXPECT_GE(g_mEvents[150], sReport.iOversEnded);
    EXPECT_EQ(sHeard.iMostResident, 101);
    EXPECT_TRUE(sHeard.bBedLooping);
    // Every sound the match asked for was in the pack and loaded.
    for (const char* pszFailure : {"Invalid file id", "has not been pre-loaded", "Unable to load",
                                   "Unable to find sound", "Maximum reached", "invalid buffer",
                                   "The load queue is full", "did not start"})
        EXPECT_EQ(log.Count(pszFailure), 0) << pszFailure;
}

}  // namespace
