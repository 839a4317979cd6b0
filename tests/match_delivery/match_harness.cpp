#include "tests/match_delivery/match_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/match_teams/fixture.h"
#include "tests/support/test_paths.h"

namespace {
std::vector<int> g_aiStates;

void NoteState(void)
{
    const int iState = GameStateGet();
    if (g_aiStates.empty() || g_aiStates.back() != iState)
        g_aiStates.push_back(iState);
}
}  // namespace

S_GameEngine* HarnessStartMatch(int iOvers, int bStartDelivery)
{
    static bool s_bPack = false;
    if (!s_bPack) {
        const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
        // Without the demo data every match would run on defaults: a broken build, not a pass.
        if (hpf_install(sPack.c_str()) != 1) {
            fprintf(stderr, "the demo pack %s cannot be installed\n", sPack.c_str());
            abort();
        }
        s_bPack = true;
    }
    static std::unique_ptr<S_GameEngine> s_psEngine;
    if (!s_psEngine)
        s_psEngine = std::make_unique<S_GameEngine>();
    S_GameEngine* psEngine = s_psEngine.get();
    memset(psEngine, 0, sizeof(*psEngine));
    HarnessSceneReset(psEngine);
    HarnessSetRunPace(0.0f);
    psEngine->FrameTime = kHarnessFrameTime;
    BallInitStyle(&psEngine->Ball, 0);

    S_Game* psGame = theGame();
    memset(&psGame->sBowler, 0, sizeof(psGame->sBowler));
    memset(&psGame->sBowlingAim, 0, sizeof(psGame->sBowlingAim));
    memset(psGame->asBatsmen, 0, sizeof(psGame->asBatsmen));
    for (S_Pad*& pPad : psGame->apControllerPads)
        pPad = nullptr;
    psGame->Engine = psEngine;
    psGame->iZDir = 1;
    psGame->iCameraZDir = 1;
    psGame->iPitchCondition = 2;
    RpRandomSeedMT(1234);
    PendingCallsReset();
    g_aiStates.clear();

    FixtureBuildDatabase();
    FeGetRoot()->msTournament.eType = 0;
    MatchSetupReset();
    MatchSetupSetTeam(0, kHomeTeam);
    MatchSetupSetTeam(1, kAwayTeam);
    MatchSetupSetStadium(23);
    MatchSetupSetOvers(iOvers);
    MatchSetupSetDays(iOvers == -1 ? 5 : 1);
    CRICKETMATCH* pMatch = MatchGetRecord();
    memset(pMatch, 0, sizeof(*pMatch));
    MatchSetupSyncToMatch(pMatch);
    MatchInitForPlay(pMatch);
    pMatch->m_iPlayMode = 1;
    GameStateSet(GS_PLAY_GAME);
    NoteState();
    OverStartFirstOver();
    // The match intro scene's end starts the first delivery.
    if (bStartDelivery)
        BallStartOverDelivery();
    return psEngine;
}

void HarnessFrame(void)
{
    S_GameEngine* psEngine = theGameEngine();
    psEngine->FrameTime = kHarnessFrameTime;
    switch (GameStateGet()) {
    case GS_ENTER_END_OF_OVER:
        GameStateSet(GS_END_OF_OVER);
        break;
    case GS_END_OF_OVER:
        GameStateSet(GS_EXIT_END_OF_OVER);
        break;
    case GS_EXIT_END_OF_OVER:
        GameStateSet(GS_PLAY_GAME);
        OverStartNextOver();
        break;
    case GS_ENTER_END_OF_INNINGS:
        GameStateSet(GS_END_OF_INNINGS);
        break;
    case GS_END_OF_INNINGS:
        GameStateSet(GS_EXIT_END_OF_INNINGS);
        break;
    case GS_EXIT_END_OF_INNINGS:
        GameStateSet(GS_PLAY_GAME);
        OverStartNextInnings();
        break;
    default:
        GameUpdateMatch(psEngine);
        GameRenderMatch(psEngine);
        break;
    }
    NoteState();
}

const int* HarnessStates(int* piCount)
{
    *piCount = static_cast<int>(g_aiStates.size());
    return g_aiStates.data();
}
