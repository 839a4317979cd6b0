// Placeholders: the parts of the in-game overlay not built yet.
#include "lib/overlay/overlay.h"

#include <cstring>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

// No line-up menu handlers yet: any pad may drive the line-up.
PENDING_FN int IgIsLineupSidePad(const S_Pad* pPad) { return 1; }

// The in-game menu handlers' services are not built yet: no replay of the last ball is
// offered from the end-of-innings menu.
PENDING_FN int IgReplayAvailable(void)
{
    PendingNoteCall("IgReplayAvailable");
    return 0;
}

// ---------------------------------------------------------------------------------------
// The in-game handlers bound by name, until their issues build them: each logs its name
// once and answers 4 (not handled).
FE_PENDING_HANDLER(OnIgeTeamLineup)
FE_PENDING_HANDLER(OnIgeTeamPlayerOver)
FE_PENDING_HANDLER(OnIgeTeamTypeSwap)
FE_PENDING_HANDLER(OnIgeTeamSwapX)
FE_PENDING_HANDLER(OnIgeTeamSwapSquare)
FE_PENDING_HANDLER(OnIgeTeamSwapCircle)
FE_PENDING_HANDLER(OnIgeTeamSwapStart)
FE_PENDING_HANDLER(OnIgeTeamL1)
FE_PENDING_HANDLER(OnIgeTeamR1)
FE_PENDING_HANDLER(OnIgeTeamExit)
FE_PENDING_HANDLER(IgFieldEditDownHack)
FE_PENDING_HANDLER(OnColorIn)
FE_PENDING_HANDLER(OnColorRight)
FE_PENDING_HANDLER(OnIgeFillAutoplay)
FE_PENDING_HANDLER(OnIgeStartOfMatchScreen)
FE_PENDING_HANDLER(OnIgeDeclare)
FE_PENDING_HANDLER(OnIgeExitGame)
FE_PENDING_HANDLER(OnIgeQuitGame)
FE_PENDING_HANDLER(OnIgeResumeGame)
FE_PENDING_HANDLER(OnIgeGameOptions)
FE_PENDING_HANDLER(OnIgeMainMenu)
FE_PENDING_HANDLER(OnIgeSaveT)
FE_PENDING_HANDLER(OnIgeSettingsOver)
FE_PENDING_HANDLER(OnIgeSettingsOff)
FE_PENDING_HANDLER(OnIgeBowlSide)
FE_PENDING_HANDLER(OnGotoFieldEdit)
FE_PENDING_HANDLER(OnIgeFieldCustomRight)
FE_PENDING_HANDLER(OnIgeFieldCustomLeft)
FE_PENDING_HANDLER(OnIgeFieldCustomDown)
FE_PENDING_HANDLER(OnIgeFieldCustomUp)
FE_PENDING_HANDLER(OnIgeFieldCustomX)
FE_PENDING_HANDLER(OnIgeFieldEditorGoCustom)
FE_PENDING_HANDLER(OnIgeScoreCardTriangle)
FE_PENDING_HANDLER(OnIgeDebug)
FE_PENDING_HANDLER(OnIgeReloadMenus)
FE_PENDING_HANDLER(OnIgeNextOverlay)
FE_PENDING_HANDLER(OnIgePreviousOverlay)
FE_PENDING_HANDLER(OnSubMenuTPress)
FE_PENDING_HANDLER(OnIgePracticeQuit)
FE_PENDING_HANDLER(OnIgePracticeOver)
FE_PENDING_HANDLER(OnIgeAutoplayWicket)
FE_PENDING_HANDLER(OnIgeAutoPlayInnings)
FE_PENDING_HANDLER(OnIgeAutoplayOver)
FE_PENDING_HANDLER(OnIgeOverlaysOversSel)
FE_PENDING_HANDLER(OnIgeOverlaysOversUnSel)
FE_PENDING_HANDLER(OnIgeTools)

// The breaks' "continue", until the end-of-over and end-of-innings handlers are built (the
// new ball, the bowlers' quota, the follow-on): each only leaves its break, as the last of
// its steps does, so that a match with a human side goes on past its breaks.
PENDING_FN int OnIgeEndOver(void* pTarget)
{
    PendingNoteCall("OnIgeEndOver");
    if (GameStateSet != NULL)
        GameStateSet(GS_EXIT_END_OF_OVER);
    return FE_HANDLED;
}
PENDING_FN int OnIgeEndInnings(void* pTarget)
{
    PendingNoteCall("OnIgeEndInnings");
    if (GameStateSet != NULL)
        GameStateSet(GS_EXIT_END_OF_INNINGS);
    return FE_HANDLED;
}
PENDING_FN int OnIgeEndGame(void* pTarget)
{
    PendingNoteCall("OnIgeEndGame");
    if (GameStateSet != NULL)
        GameStateSet(GS_EXIT_END_OF_GAME);
    return FE_HANDLED;
}
