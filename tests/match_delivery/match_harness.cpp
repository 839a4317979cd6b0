#include "tests/match_delivery/match_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
#include "engine/src/rwcore.h"
#include "lib/ball/ball.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/system/flow/flow.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pack/pack.h"
#include "tests/match_teams/fixture.h"
#include "tests/support/test_paths.h"

namespace {
std::vector<int> g_aiStates;
bool g_bPlayersLoaded = false;

// The players' steps of the match load, in its order: animations, the players' and bats'
// textures, the bat-held keys, the shirt numbers, both kits and their first dressing, the
// team and the umpires. A team that cannot be made is a broken build: the run stops.
void LoadPlayers(S_GameEngine* psEngine)
{
    LoadAnimations(psEngine);
    LoadPlayerTextures(psEngine);
    LoadBatTextures(psEngine);
    if (char* pszBatHeld = GetDataPath(SCENE_BAT_HELD_FILE)) {
        if (hpf_exists(pszBatHeld))
            LoadBatHeldKeys(psEngine, pszBatHeld);
        RwFree(pszBatHeld);
    }
    LoadKitNumbers(psEngine);
    char* apszKits[2] = {nullptr, nullptr};
    for (int iSide = 0; iSide < 2; ++iSide)
        apszKits[iSide] = MatchSetupGetTournamentType() == kSetupPracticeCompetition
                              ? GetPracticeKitPath()
                              : GetTeamKitPath(MatchSetupGetTeamId(iSide), MatchSetupGetKitKind());
    const int bKits = LoadTeamUniforms(psEngine, apszKits[0], apszKits[1]);
    for (char* psz : apszKits)
        if (psz != nullptr)
            RwFree(psz);
    g_bPlayersLoaded = true;
    if (!bKits || engineCreateTeam(psEngine) == nullptr || !LoadingSyncDefaultUniforms(psEngine)) {
        fprintf(stderr, "the players of the demo pack cannot be loaded\n");
        abort();
    }
    PickUmpires();
    GameSetUmpireTextures();
}

void NoteState(void)
{
    const int iState = GameStateGet();
    if (g_aiStates.empty() || g_aiStates.back() != iState)
        g_aiStates.push_back(iState);
}
}  // namespace

void HarnessEngineStart(void)
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    // The null device, started as the game's start-up starts the engine, with the demo pack
    // as the engine's file interface.
    if (engineStart(640, 480, 32, 0) != 1) {
        fprintf(stderr, "the engine does not start on the null device\n");
        abort();
    }
    GameInstallPackFileFunctions(RwOsGetFileInterface());
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    // Without the demo data every match would run on defaults: a broken build, not a pass.
    if (hpf_install(sPack.c_str()) != 1) {
        fprintf(stderr, "the demo pack %s cannot be installed\n", sPack.c_str());
        abort();
    }
    // The last match's players go before the process ends, as the unload would take them.
    std::atexit(HarnessUnloadPlayers);
}

S_GameEngine* HarnessStartMatch(int iOvers, int bStartDelivery)
{
    HarnessEngineStart();
    // One scene record for the whole run, as the game's: the unload leaves its slots empty
    // between matches.
    // (Plain static storage: it outlives the exit handler that unloads the last players.)
    static S_GameEngine s_sEngine;
    static bool s_bMade = false;
    if (!s_bMade) {
        memset(&s_sEngine, 0, sizeof(s_sEngine));
        s_sEngine.iTeamPartWord = -1;
        s_bMade = true;
    }
    S_GameEngine* psEngine = &s_sEngine;
    theGame()->Engine = psEngine;
    HarnessUnloadPlayers();
    HarnessSetRunPace(0.0f);
    psEngine->FrameTime = kHarnessFrameTime;
    BallInitStyle(&psEngine->Ball, 0);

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
    LoadPlayers(psEngine);
    // The stand-in plays every animation the demo pack does not have yet: their names stay.
    HarnessSceneReset(psEngine);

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

void HarnessUnloadPlayers(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (!g_bPlayersLoaded || psEngine == nullptr)
        return;
    g_bPlayersLoaded = false;
    UnloadBatHeldKeys(psEngine);
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
        engineDestroyAnimationControl(psEngine, iSlot);
    engineUnLoadAllAnimations(psEngine);
    engineDestroyTeam(psEngine);
    UnloadBatTextures(psEngine);
    UnloadPlayerTextures(psEngine);
    UnloadKitNumbers(psEngine);
}

const int* HarnessStates(int* piCount)
{
    *piCount = static_cast<int>(g_aiStates.size());
    return g_aiStates.data();
}
