// The flow pair, the state names and the per-state steps.
#include "lib/system/flow/flow.h"

#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/practice/practice.h"
#include "lib/match/endball/endball.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/settings/settings.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

E_GameState g_eGamePausedFrom;

namespace {

struct S_GameFlow {
    E_GameState eCurrent;
    E_GameState ePrevious;
};

S_GameFlow g_sGameFlow;

const char* const kapszGameStateNames[kGameStateCount] = {
    "GS_NONE",
    "GS_INITIALIZE",
    "GS_LOADING_FRONT_END",
    "GS_FRONT_END",
    "GS_UNLOADING_FRONT_END",
    "GS_INIT_GAME_ONE_TIME",
    "GS_START_OF_MATCH",
    "GS_LOADING_GAME",
    "GS_UNLOADING_GAME",
    "GS_PLAY_GAME",
    "GS_PLAY_MOVIE",
    "GS_REPLAY",
    "GS_AUTO_REPLAY",
    "GS_PAUSE_ENTER",
    "GS_PAUSED",
    "GS_PAUSE_EXIT",
    "GS_SETUP",
    "GS_GAME_SHUTDOWN",
    "GS_ATTRACT_MODE",
    "GS_PLAY_QUILLARY_PROMO_MOVIE",
    "GS_PLAY_CREDITS_MOVIE",
    "GS_MEMCARD_BOOT_CHECK_START",
    "GS_MEMCARD_BOOT_CHECK",
    "GS_MEMCARD_BOOT_CHECK_END",
    "GS_ENTER_END_OF_OVER",
    "GS_END_OF_OVER",
    "GS_EXIT_END_OF_OVER",
    "GS_ENTER_END_OF_INNINGS",
    "GS_END_OF_INNINGS",
    "GS_EXIT_END_OF_INNINGS",
    "GS_ENTER_END_OF_GAME",
    "GS_END_OF_GAME",
    "GS_EXIT_END_OF_GAME",
    "GS_RAIN",
    "GS_TOOLS",
};

const char kszStateBanner[] = "///////////////////////////////////////////////////////////\n";
static_assert(sizeof(kszStateBanner) == 59 + 2, "the banner is 59 slashes and a newline");

// Loading pictures are front-end textures.
const char kszLoadTitle[] = "l_loadtitl";
const char kszLoadReturn[] = "l_loadrtrn";
const char kszLoadPractice[] = "l_load_practice";
const char kszLoadMatch[] = "l_loading_pc";
const char kszLegal[] = "l_legal";
constexpr float kLegalSeconds = 8.0f;

// Game audio events the flow raises.
constexpr int kAudioFrontEndLoaded = 8;
constexpr int kAudioFrontEndLeft = 9;

constexpr uint32_t kPlayModeSimulated = 2;

// What the user is told when the data stops the program.
const char kszNoDataPack[] =
    "The game's data cannot be opened: %s was not found or is damaged. Start the game from the "
    "folder that holds its Data folder, or name the pack with PackFile in the settings file.";
const char kszMatchNotLoaded[] =
    "The match could not be loaded: the game's data is missing or damaged. The log names what "
    "was not found.";
const char kszMenusNotLoaded[] =
    "The menus could not be loaded: the game's data is missing or damaged. The log names what "
    "was not found.";

// The in-play states: their step is GameUpdateInPlay and the match renders them.
bool IsInPlayState(E_GameState eState)
{
    switch (eState) {
    case GS_START_OF_MATCH:
    case GS_PLAY_GAME:
    case GS_REPLAY:
    case GS_AUTO_REPLAY:
    case GS_PAUSED:
    case GS_END_OF_OVER:
    case GS_END_OF_INNINGS:
    case GS_END_OF_GAME:
    case GS_RAIN:
    case GS_TOOLS:
        return true;
    default:
        return false;
    }
}

// States in which a pause request is not taken.
bool IsPauseRefused(E_GameState eState)
{
    if (eState >= GS_ENTER_END_OF_OVER && eState <= GS_EXIT_END_OF_GAME)
        return true;
    return eState == GS_START_OF_MATCH || eState == GS_REPLAY || eState == GS_PAUSED ||
           eState == GS_PAUSE_EXIT;
}

RwCamera* MainCamera()
{
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? psEngine->MainCamera : NULL;
}

float FrameTime()
{
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? psEngine->FrameTime : 0.0f;
}

// Drawn twice so that both buffers of the swap chain hold the picture.
void ShowLoadingPicture(const char* pszTexture)
{
    FeRenderTextureFullScreen(pszTexture, MainCamera());
    FeRenderTextureFullScreen(pszTexture, MainCamera());
}

// A movie state leaves the front end through one nested step, plays, and returns to
// loading the front end.
void LeaveFrontEndForMovie()
{
    GameStateSet(GS_UNLOADING_FRONT_END);
    GameStateUpdate();
}

}  // namespace

E_GameState GameStateGet(void)
{
    return g_sGameFlow.eCurrent;
}

E_GameState GameStateGetPrevious(void)
{
    return g_sGameFlow.ePrevious;
}

const char* GameStateName(E_GameState eState)
{
    if (eState < 0 || eState >= kGameStateCount)
        return "Unknown game state.";
    return kapszGameStateNames[eState];
}

E_GameState GameStateSet(E_GameState eState)
{
    LogPrintf("%s", kszStateBanner);
    LogPrintf("// GAME STATE CHANGED TO : %s\n", GameStateName(eState));
    LogPrintf("%s", kszStateBanner);
    E_GameState eWas = g_sGameFlow.eCurrent;
    g_sGameFlow.ePrevious = eWas;
    g_sGameFlow.eCurrent = eState;
    return eWas;
}

void GameStateUpdate(void)
{
    GameUpdateFrameTime();
    E_GameState eState = GameStateGet();
    if (IsInPlayState(eState)) {
        GameUpdateInPlay();
        return;
    }
    switch (eState) {
    case GS_INITIALIZE:
        if (GameStartUp() != 1) {
            // Without its data the game can show nothing: the user is told why, and it ends.
            char szFailure[kGameFailureBytes];
            snprintf(szFailure, sizeof(szFailure), kszNoDataPack, SettingsGetPackFile());
            GameSetFailure(szFailure);
            GameStateSet(GS_GAME_SHUTDOWN);
            break;
        }
        GameStateSet(GS_MEMCARD_BOOT_CHECK_START);
        break;
    case GS_LOADING_FRONT_END: {
        E_GameState eCameFrom = GameStateGetPrevious();
        FeCameraReinit();
        ShowLoadingPicture(FeGetRoot()->miFirstBoot ? kszLoadTitle : kszLoadReturn);
        FeLoadingProgressBegin(192.0f, 50.0f, 190);
        FeLoad();
        ZarnMemSysStats();
        GameAudioEvent(kAudioFrontEndLoaded);
        PadAssignReset();
        GameStateSet(GS_FRONT_END);
        // Only after a match: the competition moves on and the profile is saved.
        if (eCameFrom == GS_UNLOADING_GAME) {
            TournamentUpdateAfterMatch(1);
            UserAutosave(0);
        }
        // Without its first screen the front end shows nothing and nothing can be chosen:
        // as the same data would fail again, the program ends with the reason.
        if (FeGetRoot()->mpCurrentScreen == NULL) {
            GameSetFailure(kszMenusNotLoaded);
            GameStateSet(GS_GAME_SHUTDOWN);
        }
        break;
    }
    case GS_FRONT_END:
        FeTick();
        break;
    case GS_UNLOADING_FRONT_END:
        GameAudioEvent(kAudioFrontEndLeft);
        FeExit();
        GameStateSet(GS_LOADING_GAME);
        break;
    case GS_INIT_GAME_ONE_TIME:
        GameInitOneTime();
        break;
    case GS_LOADING_GAME:
        ShowLoadingPicture(FeGetRoot()->msTournament.eType == TOURNAMENT_TYPE_PRACTICE ? kszLoadPractice
                                                                                      : kszLoadMatch);
        FeLoadingProgressBegin(338.0f, 335.0f, 800);
        MatchSetupSyncToMatch(MatchGetRecord());
        IgOverlayInit();
        if (!GameLoadAll()) {
            // The loader has logged what failed. A half-loaded world cannot be played: it is
            // taken down again, and as the same data would fail again the program ends with
            // the reason rather than offer the match once more.
            GameSetFailure(kszMatchNotLoaded);
            GameStateSet(GS_UNLOADING_GAME);
            break;
        }
        GameStateSet(GS_INIT_GAME_ONE_TIME);
        break;
    case GS_UNLOADING_GAME:
        SoundShutUp();
        IgOverlayShutdown();
        GameUnloadMatch();
        GameStateSet(GameGetFailure() != NULL ? GS_GAME_SHUTDOWN : GS_LOADING_FRONT_END);
        break;
    case GS_PLAY_MOVIE:
        FePlayPublisherMovie();
        FeShowTextureFor(kszLegal, MainCamera(), kLegalSeconds);
        GameLoadPlayerTeamDatabase();  // a failure is logged; the front end still loads
        GameStateSet(GS_LOADING_FRONT_END);
        break;
    case GS_PAUSE_ENTER:
        g_eGamePausedFrom = GameStateGetPrevious();
        GamePause();
        GameStateSet(GS_PAUSED);
        break;
    case GS_PAUSE_EXIT:
        GameResume();
        GameStateSet(g_eGamePausedFrom == GS_AUTO_REPLAY ? GS_AUTO_REPLAY : GS_PLAY_GAME);
        break;
    case GS_ATTRACT_MODE:
        LeaveFrontEndForMovie();
        FePlayIntroMovie();
        GameStateSet(GS_LOADING_FRONT_END);
        break;
    case GS_PLAY_QUILLARY_PROMO_MOVIE:
        LeaveFrontEndForMovie();
        FePlayPromoMovie();
        GameStateSet(GS_PLAY_QUILLARY_PROMO_MOVIE);
        GameStateSet(GS_LOADING_FRONT_END);
        break;
    case GS_PLAY_CREDITS_MOVIE:
        LeaveFrontEndForMovie();
        FePlayCreditsMovie();
        GameStateSet(GS_PLAY_CREDITS_MOVIE);
        GameStateSet(GS_LOADING_FRONT_END);
        break;
    case GS_MEMCARD_BOOT_CHECK_START:
        FeBootEnter();
        GameStateSet(GS_MEMCARD_BOOT_CHECK);
        break;
    case GS_MEMCARD_BOOT_CHECK:
        UserBootCheck();
        GameStateSet(GS_MEMCARD_BOOT_CHECK_END);
        break;
    case GS_MEMCARD_BOOT_CHECK_END:
        FeBootExit();
        GameStateSet(GS_PLAY_MOVIE);
        GameStateSet(GS_PLAY_MOVIE);
        break;
    case GS_ENTER_END_OF_OVER:
        // A simulated match skips the end-of-over menus.
        if (MatchGetRecord()->m_iPlayMode == kPlayModeSimulated) {
            GameStateSet(GS_EXIT_END_OF_OVER);
        } else {
            GameStateSet(GS_END_OF_OVER);
            IgSetOverlayState(IGS_END_OF_OVER);
            AutoPlaySet(MatchGetRecord(), 0, 0);
        }
        break;
    case GS_EXIT_END_OF_OVER:
        GameStateSet(GS_PLAY_GAME);
        OverStartNextOver();
        IgSetOverlayState(IGS_PLAY);
        break;
    case GS_ENTER_END_OF_INNINGS:
        GameStateSet(GS_END_OF_INNINGS);
        IgSetOverlayState(IGS_END_OF_INNINGS);
        break;
    case GS_EXIT_END_OF_INNINGS:
        GameStateSet(GS_PLAY_GAME);
        OverStartNextInnings();
        IgSetOverlayState(IGS_PLAY);
        break;
    case GS_ENTER_END_OF_GAME:
        GameStateSet(GS_END_OF_GAME);
        IgSetOverlayState(IGS_END_OF_GAME);
        break;
    case GS_EXIT_END_OF_GAME:
        GameStateSet(GS_UNLOADING_GAME);
        break;
    default:  // GS_NONE, GS_SETUP, GS_GAME_SHUTDOWN and unknown values have no step
        break;
    }
}

void GameUpdateInPlay(void)
{
    S_Game* psGame = theGame();
    // Only live play records; every other in-play state is kept out of the replay.
    ReplaySetSuspended(9);

    S_Pad* psPad = NULL;
    if (PadAnyPressed(PAD_START, 0, &psPad) && psPad != NULL) {
        // Start on a pad nobody plays with pauses only while no pad is assigned at all;
        // Escape or Enter on the keyboard always counts.
        int bCounts = PadKeyboardEscapePressed() || PadKeyboardEnterPressed() || !PadAnyAssigned() ||
                      psPad->bAssigned != 0;
        if (bCounts) {
            PadSetCurrent(psPad);
            if (!IsPauseRefused(GameStateGet())) {
                GameStateSet(GS_PAUSE_ENTER);
                RumbleStopAll();
                return;
            }
        }
    }

    LightingUpdate(psGame);
    ReplayDirectorUpdate(psGame);

    S_GameEngine* psEngine = theGameEngine();
    switch (GameStateGet()) {
    case GS_START_OF_MATCH:
    case GS_RAIN:
        GameUpdateMatch(psEngine);
        break;
    case GS_PLAY_GAME:
        ReplaySetSuspended(0);
        ReplayRecordBeginFrame(psEngine);
        GameUpdateMatch(psEngine);
        ReplayRecordFrame(psEngine);
        if (MatchSetupIsPractice())
            PracticeUpdateGauges();
        break;
    case GS_REPLAY:
        ReplayUpdate(psGame);
        break;
    case GS_AUTO_REPLAY:
        AutoReplayUpdate(psGame);
        break;
    case GS_PAUSED:
    case GS_END_OF_OVER:
    case GS_END_OF_INNINGS:
    case GS_END_OF_GAME:
        IgOverlayUpdate(FrameTime());
        break;
    default:  // GS_TOOLS: nothing more
        break;
    }
}

int GameRenderDispatch(void)
{
    E_GameState eState = GameStateGet();
    if (eState == GS_FRONT_END || eState == GS_MEMCARD_BOOT_CHECK) {
        gameRender();
        return 1;
    }
    if (IsInPlayState(eState)) {
        GameRenderMatch(theGameEngine());
        return 1;
    }
    return 0;  // loading steps draw their own pictures
}

void GamePause(void)
{
    if (!SoundIsPaused())
        SoundPause();
    IgSetOverlayState(IGS_PAUSE);
}

void GameResume(void)
{
    SoundResume();
    GameAudioFirePendingEvent();
    IgSetOverlayState(IGS_PLAY);
    FeApplyProfileKeyMaps();
}
