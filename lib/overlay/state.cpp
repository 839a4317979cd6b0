// The overlay state machine: which in-game menu the match shows, and the breaks of a match
// between two computer sides leaving by themselves.
#include "lib/overlay/overlay.h"

#include "lib/femenu/femenu.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

namespace {

constexpr float kAutoAdvanceSeconds = 30.0f;
// A test's own length for the breaks (IgSetBreakSeconds); 0: kAutoAdvanceSeconds.
float s_fBreakSeconds = 0.0f;

// The screen each state shows, in a match and in the nets; -1 for none.
struct S_StateScreen {
    int iMatch;
    int iPractice;
};
constexpr S_StateScreen kasStateScreens[] = {
    {-1, -1},   // none
    {0, 252},   // pause
    {1, 253},   // play
    {18, 18},   // replay
    {-1, -1},   // 4: the word only
    {3, 3},     // end of over
    {4, 4},     // end of innings
    {5, 5},     // end of game
    {27, 27},   // start of match
    {40, 40},   // end of day
};
constexpr int kStateCount = (int)(sizeof(kasStateScreens) / sizeof(kasStateScreens[0]));

// No human plays either side: every controller slot of the set-up is free.
bool ComputerOnly(void)
{
    for (int iSide = 0; iSide < 2; ++iSide)
        for (int iSlot = 0; iSlot < 2; ++iSlot)
            if (MatchSetupGetController(iSide, iSlot) != kSetupControllerFree)
                return false;
    return true;
}

bool IsBreak(int iState)
{
    return iState >= IGS_END_OF_OVER && iState <= IGS_END_OF_DAY;
}

}  // namespace

void IgSetOverlayState(int iState)
{
    S_IgOverlay* psOverlay = IgGetOverlay();
    if (iState == psOverlay->eState)
        return;
    psOverlay->eState = (E_IgOverlayState)iState;
    LogPrintf("\n\nSETTING OVERLAY STATE TO %d\n\n", iState);
    if (iState < 0 || iState >= kStateCount || kasStateScreens[iState].iMatch < 0)
        return;
    const bool bPractice = MatchSetupIsPractice() != 0;
    if (IsBreak(iState))
        psOverlay->fAutoAdvanceTimer = 0.0f;
    if (iState == IGS_PAUSE && bPractice)
        LogPrintf("\n Setting current screen to practice\n");
    if (iState == IGS_END_OF_GAME)
        LogPrintf("setting screen to end of game\n");
    IgSetCurrentScreen_(bPractice ? kasStateScreens[iState].iPractice : kasStateScreens[iState].iMatch);
    // The menus may have changed the controllers' key maps: play takes the profile's back.
    if (iState == IGS_PLAY)
        FeApplyProfileKeyMaps();
}

int IgGetOverlayState(void)
{
    return IgGetOverlay()->eState;
}

void IgOverlayAutoAdvance(float fFrameTime)
{
    S_IgOverlay* psOverlay = IgGetOverlay();
    const int iState = psOverlay->eState;
    if (!IsBreak(iState) || !ComputerOnly())
        return;
    psOverlay->fAutoAdvanceTimer += fFrameTime;
    if (psOverlay->fAutoAdvanceTimer < (s_fBreakSeconds > 0.0f ? s_fBreakSeconds : kAutoAdvanceSeconds))
        return;
    psOverlay->fAutoAdvanceTimer = 0.0f;
    if (iState == IGS_END_OF_DAY || GameStateSet == NULL)
        return;
    LogPrintf("This should only be called in cpu cpu!!\n");
    switch (iState) {
    case IGS_END_OF_OVER: GameStateSet(GS_EXIT_END_OF_OVER); break;
    case IGS_END_OF_INNINGS: GameStateSet(GS_EXIT_END_OF_INNINGS); break;
    case IGS_END_OF_GAME: GameStateSet(GS_EXIT_END_OF_GAME); break;
    case IGS_START_OF_MATCH:
        GameStateSet(GS_PLAY_GAME);
        IgStartMatch();
        break;
    default: break;
    }
}

void IgSetBreakSeconds(float fSeconds)
{
    s_fBreakSeconds = fSeconds > 0.0f ? fSeconds : 0.0f;
}
