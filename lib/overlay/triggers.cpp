// The triggers through which the ball flow, the bowler, the fielders, the cut-scenes and the
// nets show and hide the overlay items, and the line-up screen of the walking-out scenes.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/log/log.h"

namespace {

// Turns plain show and hide calls into switches of numbered overlay items, where 0 means showing
// and 1 hidden. Match panels pass through ShowMatchPanel, which gives up while a busy panel is up
// or in practice, and then through ShowPanel, which clears the screen for the one item. Other
// items are switched directly, some of them only outside the nets menu mode. Nothing is stored
// here: the state lives in the overlay record, its items and the front-end root. The line-up
// function works on front-end windows instead, filling a screen before making it current.
constexpr int kItemScore = 0;
constexpr int kTriggersItemBowlingGauge = 1;
constexpr int kTriggersItemRunning = 3;
constexpr int kItemNewBatsman = 4;
constexpr int kItemNewBowler = 5;
constexpr int kItemOverSummary = 6;
constexpr int kItemGameTime = 8;
constexpr int kItemClock = 10;
constexpr int kItemStamina = 11;
constexpr int kItemBatsmanOut = 12;
constexpr int kItemDismissal = 13;
constexpr int kItemPartnership = 14;
constexpr int kItemRotator = 18;
constexpr int kItemConfidence = 20;
constexpr int kItemScrollingText = 21;
constexpr int kItemNetsIcon = 22;
constexpr int kTriggersItemNetsTiming = 23;
constexpr int kTriggersItemNetsGauge = 24;
// Only these item numbers make PanelBusy answer true. Items 12, 13 and 14 are not among them, so a
// dismissal panel on screen does not hold back the panel asked for next.
constexpr int kaiTriggersBusyPanels[] = {4, 5, 6, 7};

constexpr int kTriggersMenuModePractice = 2;
constexpr int kTriggersGameplayScreen = 1;
constexpr int kTriggersLineupScreen = 33;
constexpr int kLineupListWindow = 102;
constexpr int kLineupFirstName = 10;
constexpr int kLineupTeamName = 21;
constexpr int kLineupBadgeWindow = 100;
constexpr int kLineupBadge = 0;
constexpr int kLineupNameLength = 13;
constexpr int kMultiInningsCount = 2;

// The switch takes 0 for on and 1 for off, the reverse of the usual flag; Show and Hide keep that
// out of the callers.
void Show(int iItem)
{
    IgOverlayItemSwitch(iItem, 0);
}

void Hide(int iItem)
{
    IgOverlayItemSwitch(iItem, 1);
}

bool PanelBusy(void)
{
    for (int iItem : kaiTriggersBusyPanels) {
        const S_InGameOverlayItem* psItem = IgGetOverlayItem(iItem);
        if (psItem != NULL && psItem->iState == 0)
            return true;
    }
    return false;
}

bool NetsMenuMode(void)
{
    return FeGetRoot()->miInGameMenuMode == kTriggersMenuModePractice;
}

// The constant items and every panel make way for the one panel.
void ShowPanel(int iItem)
{
    IgConstantOverlaysOff();
    IgStatPanelsOff();
    Show(iItem);
}

// A panel of the match alone: nothing while another panel shows or in the nets.
void ShowMatchPanel(int iItem)
{
    if (PanelBusy() || MatchSetupIsPractice())
        return;
    ShowPanel(iItem);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The panels.

void IgShowNewBatsmanPanel(void)
{
    // Raised before the busy test, so the flag is set even when the panel itself is refused.
    IgGetOverlay()->bNewBatsman = 1;
    ShowMatchPanel(kItemNewBatsman);
}

void IgShowDismissalPanel(void)
{
    ShowMatchPanel(kItemDismissal);
}

void IgShowPartnershipPanel(void)
{
    ShowMatchPanel(kItemPartnership);
}

void IgShowNewBowlerPanel(void)
{
    IgGetOverlay()->bNewBowler = 1;
    ShowMatchPanel(kItemNewBowler);
}

void IgShowPartnershipPanelReset(void)
{
    // Clears the flag IgShowNewBowlerPanel raises, whether or not the partnership panel then gets
    // to show.
    IgGetOverlay()->bNewBowler = 0;
    ShowMatchPanel(kItemPartnership);
}

void IgShowOverSummaryPanel(void)
{
    // Practice does not stop this panel, unlike those that go through ShowMatchPanel; a busy one
    // does, and then the sync is skipped as well.
    if (PanelBusy())
        return;
    IgOverlayItemsForceSync();
    ShowPanel(kItemOverSummary);
}

void IgShowBatsmanOutPanel(void)
{
    ShowMatchPanel(kItemBatsmanOut);
}

// ---------------------------------------------------------------------------------------
// The other items.

void IgShowScoreboardRotator(void)
{
    if (!NetsMenuMode())
        Show(kItemRotator);
}

void IgShowClockItem(void)
{
    if (NetsMenuMode())
        return;
    // The clock replaces the rotator. IgHideClockItem does not bring the rotator back, so that
    // takes a call to IgShowScoreboardRotator.
    Hide(kItemRotator);
    Show(kItemClock);
}

void IgHideClockItem(void)
{
    if (!NetsMenuMode())
        Hide(kItemClock);
}

void IgSetRunningOverlay(int iOn)
{
    if (iOn) {
        Show(kTriggersItemRunning);
        // Turning the running item off again leaves the confidence item hidden.
        Hide(kItemConfidence);
    } else {
        Hide(kTriggersItemRunning);
    }
}

void IgShowBowlingOverlays(S_GameEngine* psEngine)
{
    // The engine pointer serves only as an on/off flag here: NULL hides both items, and it is not
    // dereferenced.
    IgOverlayItemSwitch(kTriggersItemBowlingGauge, psEngine != NULL ? 0 : 1);
    IgOverlayItemSwitch(kItemStamina, psEngine != NULL ? 0 : 1);
}

void IgShowGameTime(void)
{
    LogPrintf("SHOWING GAME TIME\n");
    // A count of 2 shows nothing, a count of 4 shows the item. IgShowGameTimeItem shows it without
    // this test.
    if (MatchGetRecord()->m_ucInningsCount > kMultiInningsCount)
        Show(kItemGameTime);
}

void IgShowGameTimeItem(void)
{
    Show(kItemGameTime);
}

void IgHideGameTimeItem(void)
{
    Hide(kItemGameTime);
}

void IgShowScrollingText(void)
{
    Show(kItemScrollingText);
}

void IgOverlayItemsAllOff(void)
{
    // Runs over items 0 to 21, so the nets items 22 to 24 keep their state.
    for (int iItem = kItemScore; iItem <= kItemScrollingText; ++iItem)
        Hide(iItem);
    Hide(kItemGameTime);
}

void IgShowGameplayScreen(void)
{
    IgSetCurrentScreen_(kTriggersGameplayScreen);
}

void IgShowPracticeItem23(void)
{
    Show(kTriggersItemNetsTiming);
}

void IgHidePracticeItem23(void)
{
    Hide(kTriggersItemNetsTiming);
}

void IgShowPracticeBowlerIcon(void)
{
    Show(kItemNetsIcon);
}

void IgHidePracticeBowlerIcon(void)
{
    Hide(kItemNetsIcon);
}

void IgShowPracticeBowlingGauge(int bOn)
{
    IgOverlayItemSwitch(kTriggersItemNetsGauge, bOn ? 0 : 1);
}

// ---------------------------------------------------------------------------------------
// The line-up screen of the walking-out scenes.

void IgFillLineupScreen(int bHome)
{
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psScreen = FeFindScreen(psRoot->mpScreenList, kTriggersLineupScreen);
    if (psScreen == NULL) {
        LogPrintf("cant find line up screen\n");
        return;
    }
    FeWindow* psList = IgFindWindow(psScreen, kLineupListWindow);
    if (psList == NULL)
        return;
    const MATCHTEAM& rSide = MatchGetRecord()->m_asTeam[bHome ? 0 : 1];
    for (int k = 0; k < kLineupSize; ++k) {
        char szName[kPlayerNameSize];
        // Worked on in a local copy, because lower-casing and shortening change the text in place
        // and the match record must keep the full name.
        snprintf(szName, sizeof(szName), "%s", rSide.m_asPlaying[k].m_szName);
        UtilStrLower(szName);
        IgAbbreviateName(szName, kLineupNameLength);
        // Names fill consecutive buttons from 10, so player k = 3 goes to button 13.
        IgWindowSetButtonText(psList, kLineupFirstName + k, szName);
    }
    const CRICKETTEAM* pTeam = TeamGetById((int)rSide.m_iTeamId);
    char szTeam[kIgTextBytes * 2];
    // An unknown team or one without a name gives an empty text, so the button does not keep the
    // previous side's name.
    snprintf(szTeam, sizeof(szTeam), "%s", pTeam != NULL && pTeam->m_pszName != NULL ? pTeam->m_pszName : "");
    UtilStrLower(szTeam);
    IgWindowSetButtonText(psList, kLineupTeamName, szTeam);
    FeButtonSetTexture(IgFindScreenButton(psScreen, kLineupBadgeWindow, kLineupBadge),
                       IgTeamBadgeTexture((int)rSide.m_iTeamId));
    // Switched last, so the screen becomes current only once filled; the early returns above leave
    // the current screen as it was.
    psRoot->mpCurrentScreen = psScreen;
}
