// What the driver reads back of the game: the one place that knows the menus' records.
// The current screen, its current window and focused control, and the message box open
// over it (the window 333 of the screen, whose control 0 holds the text), are read here.
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/overlay/overlay.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/tournament/tournament.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/fedrive/fedrive_local.h"

namespace {

// Copies one control into the caller's record, texts included, so the record stays readable after
// the menu changes. psButton must not be null, as both callers check first. fX, iAlpha and
// sPicture are written only for the kinds that have them; for other kinds they keep what the
// record held before.
void ReadControl(const FeButton* psButton, S_FeDriveControl* psControl)
{
    psControl->iId = FeButtonGetId(psButton);
    psControl->iKind = (int)psButton->eType;
    const char* pszText = FeButtonGetText(psButton);
    // A std::string cannot be built from a null pointer, so a control without text reads as an
    // empty string.
    psControl->sText = pszText != nullptr ? pszText : "";
    // Only a positive answer counts as enabled; a negative one reads as disabled, unlike the two
    // tests below, which take any nonzero value.
    psControl->bEnabled = FeButtonIsEnabled(psButton) > 0;
    psControl->bHighlighted = FeButtonIsHighlighted(psButton) != 0;
    psControl->bVisible = FeButtonIsVisible(psButton) != 0;
    if (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON) {
        psControl->fX = psButton->sText.fX;
        // An image button's alpha comes from its back colour, a text button's from its text
        // colour.
        psControl->iAlpha = psButton->eType == FEBT_IMAGEBUTTON ? psButton->sText.sBackColour.alpha
                                                                : psButton->sText.sTextColour.alpha;
        psControl->sPicture = psButton->sText.pszTexture != nullptr ? psButton->sText.pszTexture : "";
    } else if (psButton->eType == FEBT_TOGGLEBUTTON)
        psControl->fX = psButton->sToggle.fX;
}

// The score box of the match's gameplay screen, and the score the match record holds for
// the innings now, each written as the box writes it.
constexpr int kGameplayScreen = 1;
constexpr int kScoreBoxWindow = 100;
constexpr int kScoreBoxText = 0;
constexpr int kMatchMenuMode = 1;
constexpr int kAllOut = 10;

// Fills the record's side first and the box's side after it, so the early returns below lose only
// the box. Those returns leave bScoreBox and sScoreBox at the defaults FeDriveLook has just set.
void ReadScores(S_FeDriveView* psView)
{
    const CRICKETMATCH* m = MatchGetRecord();
    psView->iFirstInningsRuns = m->m_asRuns[0];
    psView->iFirstInningsRunsSeen = FeDriveFirstInningsRunsSeen();
    psView->bFieldChanged = FieldingGetFieldChanged() != 0;
    const int iInnings = MatchCurrentInnings(m);
    // The innings number indexes both arrays, so one out of range leaves sRecordScore empty.
    if (iInnings >= 0 && iInnings < kMatchInnings) {
        // A negative wicket count is stored as the complement of the real one: -4 gives 3, and -1
        // gives 0.
        const int iWickets = m->m_asWickets[iInnings] < 0 ? ~m->m_asWickets[iInnings] : m->m_asWickets[iInnings];
        const int iRuns = m->m_asRuns[iInnings];
        // 154 runs for 3 wickets is written "154/3"; with 10 wickets down it is "154" alone.
        psView->sRecordScore = std::to_string(iRuns) + (iWickets >= kAllOut ? "" : "/" + std::to_string(iWickets));
    }
    const FeRoot* psRoot = FeGetRoot();
    if (psRoot->miInGameMenuMode != kMatchMenuMode || psRoot->mpScreenList == nullptr)
        return;
    // Searched for in the whole screen list, so the box is found even while another screen is the
    // current one.
    const FeScreen* psScreen = FeFindScreen(psRoot->mpScreenList, kGameplayScreen);
    const FeWindow* psWindow =
        psScreen != nullptr && psScreen->pWindows != nullptr ? FeFindWindow(psScreen->pWindows, kScoreBoxWindow) : nullptr;
    const FeButton* psText =
        psWindow != nullptr && psWindow->pButtons != nullptr ? ListFindButton(psWindow->pButtons, kScoreBoxText) : nullptr;
    if (psText == nullptr)
        return;
    const char* pszText = FeButtonGetText(psText);
    // Set before the text is looked at, so a box that is there but blank differs from no box at
    // all.
    psView->bScoreBox = true;
    psView->sScoreBox = pszText != nullptr ? pszText : "";
}

// More fixtures than any competition holds: a stage that kept answering would stop here.
constexpr int kMostFixtures = 1000;
// The count FeDriveFixturesMark saved, from which FeDriveFixturesRecorded subtracts.
int s_iFixturesLeftAtForget = 0;

}  // namespace

// Starts from a blank view, so whatever is skipped below for want of a screen, window or focus
// reads as its default and not as the previous look's value.
void FeDriveLook(S_FeDriveView* psView)
{
    *psView = S_FeDriveView();
    psView->iState = GameStateGet();
    const FeRoot* psRoot = FeGetRoot();
    psView->iMenuMode = psRoot->miInGameMenuMode;
    psView->iOverlayState = IgGetOverlayState();
    for (int i = 0; i < 4; ++i) {
        psView->aiControllerSide[i] = MatchSetupGetControllerSide(i);
        const S_Pad* psPad = theGame()->apControllerPads[i];
        // -1 stands for a slot with no pad.
        psView->aiPadSlotDevice[i] = psPad != nullptr ? psPad->iDeviceKind : -1;
    }
    const FeScreen* psScreen = psRoot->mpCurrentScreen;
    psView->bScreen = psScreen != nullptr;
    if (psScreen != nullptr) {
        psView->iScreen = psScreen->usId;
        psView->bWindow = psScreen->pCurrentWindow != nullptr;
        if (psView->bWindow)
            psView->iWindow = (uint16_t)psScreen->pCurrentWindow->iId;
        psView->bFocus = psScreen->pFocusedButton != nullptr;
        if (psView->bFocus)
            ReadControl(psScreen->pFocusedButton, &psView->sFocus);
        // An open box is the screen's current window (a screen may lay out a window 333 of
        // its own, the layer drawn over the player screens' 3D player).
        const FeWindow* psBox = psScreen->pCurrentWindow != nullptr && psScreen->pCurrentWindow->iId == kFeMessageWindowId
                                    ? psScreen->pCurrentWindow
                                    : nullptr;
        psView->bMessageBox = psBox != nullptr;
        if (psBox != nullptr && psBox->pButtons != nullptr) {
            const char* pszText = FeButtonGetText(ListFindButton(psBox->pButtons, 0));
            psView->sMessageBox = pszText != nullptr ? pszText : "";
        }
    }
    const S_WatchReport& sReport = FeDriveWatchReport();
    psView->iBallsFinished = sReport.iBallsFinished;
    psView->iOversEnded = sReport.iOversEnded;
    ReadScores(psView);
}

// Returns false, with *piOpen untouched, when the current screen has no such window. Otherwise
// *piOpen is 0 for a window without width or height, 1 for one with a size and no tick function,
// and -1 for one with both.
bool FeDriveWindowOpen(int iId, int* piOpen)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    const FeWindow* psWindow =
        psScreen != nullptr && psScreen->pWindows != nullptr ? FeFindWindow(psScreen->pWindows, iId) : nullptr;
    if (psWindow == nullptr)
        return false;
    if (psWindow->fWidth <= 0.0f || psWindow->fHeight <= 0.0f)
        *piOpen = 0;
    else
        *piOpen = psWindow->pfnTick == nullptr ? 1 : -1;
    return true;
}

// The current window is searched before the screen's own buttons, so an id used in both gives the
// window's control. When nothing is found, psControl is left as it was.
bool FeDriveFindControl(int iId, S_FeDriveControl* psControl)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == nullptr)
        return false;
    const FeButton* psButton = nullptr;
    if (psScreen->pCurrentWindow != nullptr && psScreen->pCurrentWindow->pButtons != nullptr)
        psButton = ListFindButton(psScreen->pCurrentWindow->pButtons, iId);
    if (psButton == nullptr && psScreen->pButtons != nullptr)
        psButton = ListFindButton(psScreen->pButtons, iId);
    if (psButton == nullptr)
        return false;
    ReadControl(psButton, psControl);
    return true;
}

bool FeDriveFindList(int iIndex, S_FeDriveList* psList)
{
    *psList = S_FeDriveList();
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    const FeListControl* ps = psScreen != nullptr ? psScreen->pListControls : nullptr;
    for (int i = 0; ps != nullptr && i < iIndex; ++i)
        ps = ps->pNextList;
    // A negative index skips the loop above and would otherwise pass for the first list.
    if (ps == nullptr || iIndex < 0)
        return false;
    psList->iLines = (int)ps->uLineCount;
    psList->bActive = ps->iActive != 0;
    psList->iCursorLine = ps->sCursor.iLine;
    for (const FeListLine* psLine = ps->pLines; psLine != nullptr; psLine = psLine->pNext) {
        // A line is selectable only if it has at least one cell and every cell is enabled.
        bool bSelectable = psLine->iCellCount > 0;
        std::string sText;
        for (int c = 0; c < psLine->iCellCount; ++c) {
            bSelectable = bSelectable && FeButtonIsEnabled(&psLine->pCells[c]) > 0;
            const char* pszText = FeButtonGetText(&psLine->pCells[c]);
            // Cells "Kent", an empty one and "12" come out as "Kent |  | 12", so an empty cell
            // still keeps its place.
            sText += (c == 0 ? "" : " | ") + std::string(pszText != nullptr ? pszText : "");
        }
        // Both vectors grow together, so one index serves for a line's text and its selectable
        // flag.
        psList->abLineSelectable.push_back(bSelectable);
        psList->asLineText.push_back(sText);
    }
    return true;
}

int FeDriveFixturesLeft(void)
{
    // Asked of a copy, each answer marked played in it, so the game's record is not touched.
    static CRICKETTOURNAMENT s_sCopy;
    // Copied afresh on each call, or the marks of the previous count would still be there.
    s_sCopy = FeGetRoot()->msTournament;
    int iLeft = 0;
    for (GENERICMATCH* ps = TournamentNextUnplayedGame(&s_sCopy); ps != nullptr && iLeft < kMostFixtures;
         ps = TournamentNextUnplayedGame(&s_sCopy)) {
        // The mark is what lets the next search move on to another fixture.
        ps->Info |= GENERICMATCH_INFO_PLAYED;
        ++iLeft;
    }
    return iLeft;
}

// Call this before the fixtures of interest are played; FeDriveFixturesRecorded counts from here.
void FeDriveFixturesMark(void)
{
    s_iFixturesLeftAtForget = FeDriveFixturesLeft();
}

int FeDriveFixturesRecorded(void)
{
    // With 14 left at the mark and 11 left now, 3 have been recorded.
    return s_iFixturesLeftAtForget - FeDriveFixturesLeft();
}

std::string FeDriveBowlerField(void)
{
    // Read without FieldSettingGetCurrent, which gives a bowler without one his block's first.
    const int iId = FieldSettingGetForBowler(MatchGetBowler1(MatchGetRecord()));
    // A negative id means the bowler has no field of his own, which reads as an empty name.
    const char* pszName = iId >= 0 ? FieldSettingGetName(iId) : nullptr;
    return pszName != nullptr ? pszName : "";
}

int FeDrivePendingAudioEvent(void)
{
    return GameAudioGetState()->ucPendingEvent;
}
