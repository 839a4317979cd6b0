// The credits and rules pages: the credits scroll up the credits screen line by line; the
// rules are shown nine lines at a time, and up and down move them by a line, round the text.
// Both read their file through the credits control.
#include "lib/femenu/femenu.h"

namespace {

constexpr int kScreenCredits = 237;
constexpr int kScreenRules = 246;
constexpr int32_t kRulesStringCredits = 31;
constexpr int32_t kStringRules = 32;
constexpr int kModeCredits = 0;
constexpr int kModePreview = 1;
constexpr int kModeRules = 2;

constexpr int kCreditLines = 12;
constexpr float kCreditsFirstY = 35.0f;
constexpr int kRulesLines = 9;
constexpr float kRulesFirstY = 355.0f;
constexpr float kLineStep = 32.0f;

// The preview's run: passes ahead, lines stepped back, passes again, then its speed.
constexpr int kPreviewFirstPasses = 200;
constexpr int kPreviewStepBack = 13;
constexpr int kPreviewSecondPasses = 100;
constexpr float kPreviewPassSeconds = 0.1f;
constexpr float kPreviewSpeed = 128.0f;

// The page moves: lines stepped over before a page is filled again.
constexpr int kPageTurnBack = 8;
constexpr int kPageTurnOn = 2;

bool IsText(const FeButton* psButton)
{
    return psButton != NULL && (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON);
}

// The current screen as the screen list holds it; NULL when it is not there.
FeScreen* ListedCurrentScreen(void)
{
    const FeRoot* psRoot = FeGetRoot();
    if (psRoot->mpCurrentScreen == NULL || psRoot->mpScreenList == NULL)
        return NULL;
    return FeFindScreen(psRoot->mpScreenList, psRoot->mpCurrentScreen->usId);
}

// The screen's own text control with that id, or NULL.
FeButton* Line(FeScreen* psScreen, int iId)
{
    FeButton* psButton = psScreen != NULL && psScreen->pButtons != NULL ? ListFindButton(psScreen->pButtons, iId) : NULL;
    return IsText(psButton) ? psButton : NULL;
}

void StepOver(int iElements)
{
    for (int i = 0; i < iElements; ++i)
        CreditsControlNextElement();
}

// The credits' twelve lines: each takes its first line at once and is placed a line below
// the last, the first at the bottom edge, so that they scroll up in order.
void StartCreditLines(FeScreen* psScreen)
{
    int k = 0;
    for (int iId = 1; iId <= kCreditLines; ++iId) {
        FeButton* psLine = Line(psScreen, iId);
        if (psLine == NULL)
            continue;
        psLine->sText.pfnTick = FeCreditsLineTick;
        FeCreditsLineTick(psLine, 0.0f);
        psLine->sText.fY = kCreditsFirstY - kLineStep * (float)k++;
        psLine->sText.uFlags |= FEBF_DIRTY;
    }
}

void TickCreditLines(FeScreen* psScreen, int iPasses)
{
    for (int iPass = 0; iPass < iPasses; ++iPass) {
        for (int iId = 1; iId <= kCreditLines; ++iId) {
            FeButton* psLine = Line(psScreen, iId);
            if (psLine != NULL && psLine->sText.pfnTick != NULL)
                psLine->sText.pfnTick(psLine, kPreviewPassSeconds);
        }
    }
}

// The rules page's lines, from the first (bTopDown) or from the last, each taking the next
// element in the credits control's direction.
void FillRulesPage(FeScreen* psScreen, bool bTopDown)
{
    for (int i = 0; i < kRulesLines; ++i) {
        FeButton* psLine = Line(psScreen, bTopDown ? 1 + i : kRulesLines - i);
        if (psLine == NULL)
            continue;
        FeCreditsShowElement(psLine, CreditsControlNextElement());
        psLine->sText.uFlags |= FEBF_DIRTY;
    }
}

int OpenPage(int iScreen, int32_t iString, int iMode)
{
    SetCurrentScreen(iScreen);
    CreditsControlSetup(FeStringsGetString(iString));
    CreditsControlSetMode(iMode);
    FeCreditsStart();
    return FE_HANDLED;
}

}  // namespace

void FeCreditsStart(void)
{
    FeScreen* psScreen = ListedCurrentScreen();
    if (psScreen == NULL)
        return;
    CreditsControlSetCurrent(0);
    switch (CreditsControlGetMode()) {
    case kModeCredits:
        StartCreditLines(psScreen);
        break;
    case kModePreview:
        CreditsControlSetDirection(kCreditsForward);
        StartCreditLines(psScreen);
        TickCreditLines(psScreen, kPreviewFirstPasses);
        CreditsControlSetDirection(kCreditsBackward);
        StepOver(kPreviewStepBack);
        TickCreditLines(psScreen, kPreviewSecondPasses);
        CreditsControlSetSpeed(kPreviewSpeed);
        break;
    case kModeRules: {
        int k = 0;
        for (int iId = 1; iId <= kRulesLines; ++iId) {
            FeButton* psLine = Line(psScreen, iId);
            if (psLine == NULL)
                continue;
            psLine->sText.pfnTick = NULL;
            psLine->sText.fY = kRulesFirstY - kLineStep * (float)k++;
            FeCreditsShowElement(psLine, CreditsControlNextElement());
            psLine->sText.uFlags |= FEBF_DIRTY;
        }
        break;
    }
    default:
        break;
    }
}

int OnPlayCreditsMovie(void*)
{
    return OpenPage(kScreenCredits, kRulesStringCredits, kModeCredits);
}

int OnPlayGameRules(void*)
{
    return OpenPage(kScreenRules, kStringRules, kModeRules);
}

// The control's index sits just past the last line shown in the direction last read: a
// turn of direction first steps back over the page (or over the line the last read left).
int OnGameRulesPageUp(void*)
{
    if (CreditsControlGetMode() != kModeRules)
        return FE_HANDLED;
    if (CreditsControlGetDirection() != kCreditsForward) {
        CreditsControlSetDirection(kCreditsForward);
        StepOver(kPageTurnBack);
    } else {
        CreditsControlSetDirection(kCreditsBackward);
        StepOver(kPageTurnOn);
    }
    CreditsControlSetDirection(kCreditsBackward);
    FillRulesPage(ListedCurrentScreen(), false);
    return FE_HANDLED;
}

int OnGameRulesPageDown(void*)
{
    if (CreditsControlGetMode() != kModeRules)
        return FE_HANDLED;
    if (CreditsControlGetDirection() == kCreditsBackward) {
        CreditsControlSetDirection(kCreditsForward);
        StepOver(kPageTurnOn);
    } else {
        CreditsControlSetDirection(kCreditsBackward);
        StepOver(kPageTurnBack);
    }
    CreditsControlSetDirection(kCreditsForward);
    FillRulesPage(ListedCurrentScreen(), true);
    return FE_HANDLED;
}
