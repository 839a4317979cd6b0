// Harness matches between rated sides: two teams of the generated player database, whose
// players carry batting and bowling ratings as well as fielding ones, so that strokes are
// timed, edged and missed as in the game's own matches (the fixture's county sides only
// field). Played on the same match world and frame step as every harness match.
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_sim/sim_fixture.h"

namespace {
constexpr int kRatedPitch = 2;   // a normal pitch
}  // namespace

S_GameEngine* HarnessStartRatedMatch(int iOvers, int iHome, int iAway, uint32_t uSeed, int iDays, int iDifficulty)
{
    // The world is loaded as for any harness match; then the sides are the generated
    // database's, set up as the match set-up sets up a match.
    S_GameEngine* psEngine = HarnessStartMatch(iOvers, 0);
    if (!SimRestoreDemoDatabase())
        return nullptr;
    HarnessClearPlayers();
    theGame()->iPitchCondition = kRatedPitch;
    MatchSetupReset();
    MatchSetupSetTeam(0, iHome);
    MatchSetupSetTeam(1, iAway);
    MatchSetupSetStadium(HarnessVenue());
    MatchSetupSetOvers(iOvers);
    MatchSetupSetDays(iDays > 0 ? iDays : (iOvers == -1 ? 5 : 1));
    MatchSetupSetPitch(kRatedPitch);
    CRICKETMATCH* m = MatchGetRecord();
    memset(m, 0, sizeof(*m));
    MatchSetupSyncToMatch(m);
    m->m_iDifficulty = static_cast<uint32_t>(iDifficulty);
    MatchInitForPlay(m);
    m->m_iPlayMode = 1;
    m->m_cInnings = 0;
    RpRandomSeedMT(uSeed);
    PendingCallsReset();
    GameStateSet(GS_PLAY_GAME);
    OverStartFirstOver();
    BallStartOverDelivery();
    return psEngine;
}
