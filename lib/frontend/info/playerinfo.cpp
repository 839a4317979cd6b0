// The player-information pages: ten pages about one player, opened over the current screen
// by linking the template screen's windows into its window ring, and closed by unlinking
// them again. The list the user came from is frozen while they are open.
#include <cstdio>
#include <cstdlib>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/info/info.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"

namespace {

using namespace playerfield;

// The windows of each page, in link order; page n's first window is (n + 1) x 1000.
const uint16_t kPage0[] = {1000, 1001, 1003, 1004, 1008, 1010};
// Ids may skip numbers, so the tables, not a range, say what is linked: page 1 has no 2002. Three
// pages have 6 windows, three have 9 and four have 11, which makes 18 + 27 + 44 = 89; the 4
// windows linked with them bring the total to the 93 of kPlayerInfoWindows.
const uint16_t kPage1[] = {2000, 2001, 2003, 2004, 2008, 2010};
const uint16_t kPage2[] = {3000, 3001, 3002, 3003, 3004, 3007, 3008, 3009, 3010};
const uint16_t kPage3[] = {4000, 4001, 4003, 4004, 4008, 4010};
const uint16_t kPage4[] = {5000, 5001, 5002, 5003, 5004, 5007, 5008, 5009, 5010};
const uint16_t kPage5[] = {6000, 6001, 6002, 6003, 6004, 6007, 6008, 6009, 6010};
const uint16_t kPage6[] = {7000, 7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009, 7010};
const uint16_t kPage7[] = {8000, 8001, 8002, 8003, 8004, 8005, 8006, 8007, 8008, 8009, 8010};
const uint16_t kPage8[] = {9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010};
const uint16_t kPage9[] = {10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010};
// Linked with the pages and never hidden by a page switch.
const uint16_t kAlwaysShown[] = {20001, 20002, 20003, 20004};

// The page arrays differ in length, so the count travels with the pointer.
struct S_PageWindows {
    const uint16_t* pusIds;
    int iCount;
};
#define PAGE(a) {a, (int)(sizeof(a) / sizeof(a[0]))}
// Indexed by page number. Linking, hiding and showing all walk this table, so a window added to a
// page array is handled in all three, provided kPlayerInfoWindows grows with it.
const S_PageWindows kPageWindows[kPlayerInfoPages] = {PAGE(kPage0), PAGE(kPage1), PAGE(kPage2), PAGE(kPage3),
                                                PAGE(kPage4), PAGE(kPage5), PAGE(kPage6), PAGE(kPage7),
                                                PAGE(kPage8), PAGE(kPage9)};
#undef PAGE
constexpr int kAlwaysShownCount = (int)(sizeof(kAlwaysShown) / sizeof(kAlwaysShown[0]));

// What the opening linked, and where: the teardown unlinks exactly these from exactly that
// screen, whatever screen is current by then.
FeScreen* s_psLinkedScreen = NULL;
// Filled from the front in link order and valid up to s_iLinkedCount. The windows still belong to
// the template screen; only links to them are made and removed here.
FeWindow* s_apsLinked[kPlayerInfoWindows];
int s_iLinkedCount = 0;

// Looks in the given screen's ring, so template controls are found only while their windows are
// linked. A missing window or control gives NULL, which the setters below accept, so the fillers
// need no checks of their own.
FeButton* Control(FeScreen* psScreen, int iWindow, int iControl)
{
    FeWindow* psWindow = psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, iWindow) : NULL;
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return NULL;
    return ListFindButton(psWindow->pButtons, iControl);
}

void SetText(FeButton* psControl, const char* pszText)
{
    // Only the two button types that carry text are written; a control of another type is left
    // untouched.
    if (psControl != NULL && (psControl->eType == FEBT_TEXTBUTTON || psControl->eType == FEBT_IMAGEBUTTON))
        FeButtonSetText(psControl, pszText);
}

void SetNumber(FeButton* psControl, int iValue)
{
    // Sixteen bytes hold a sign, the ten digits of the largest 32-bit number and the terminator.
    char szText[16];
    SetText(psControl, FeIntToText(iValue, szText));
}

// A rating slider slides to the rating's percentage.
void SetRating(FeButton* psControl, const CRICKETPLAYER* psPlayer, PLAYERFIELD sField)
{
    if (psControl == NULL || psControl->eType != FEBT_SLIDER)
        return;
    // Only the target is set here; the tick function installed next moves the slider towards it
    // over the following ticks.
    psControl->sSlider.sTarget = (int16_t)PlayerRatingToPercent((int)PlayerFieldGet(psPlayer, sField));
    psControl->sSlider.pfnTick = FeSliderSlideTick;
}

void ShowSkill(FeButton* psControl, const CRICKETPLAYER* psPlayer, uint32_t uSkill)
{
    // Visibility is set both ways, because the windows are reused: a badge shown for the last
    // player must go when this one lacks the skill bit.
    if (psControl != NULL)
        FeButtonSetVisible(psControl, (psPlayer->m_uSpecial & uSkill) != 0);
}

// Pairs a slider's control id with the packed player field it displays.
struct S_RatingControl {
    int iControl;
    PLAYERFIELD sField;
};
// Pairs a badge's control id with the bit of m_uSpecial that makes it visible.
struct S_SkillControl {
    int iControl;
    uint32_t uSkill;
};

void FillRoles(FeScreen* psScreen, const CRICKETPLAYER* ps)
{
    // A page whose main window is not linked is skipped whole, before any of its controls are
    // looked up.
    if (FeFindWindow(psScreen->pWindows, 1000) == NULL)
        return;
    // Batting and bowling hands are separate fields, so a player may bat left handed and bowl
    // right handed.
    auto Hand = [](uint32_t bLeft) { return bLeft ? "left handed" : "right handed"; };
    SetText(Control(psScreen, 1000, 1011), FeGetMentalityName((int)PlayerFieldGet(ps, kBatMentality)));
    SetText(Control(psScreen, 1000, 1016), Hand(PlayerFieldGet(ps, kLeftHandBat)));
    SetText(Control(psScreen, 1000, 1021), FeGetBattingPositionName((int)PlayerFieldGet(ps, kBatPositionClass), 0));
    SetText(Control(psScreen, 1000, 1031), FeGetMentalityName((int)PlayerFieldGet(ps, kBowlMentality)));
    SetText(Control(psScreen, 1000, 1036), Hand(PlayerFieldGet(ps, kLeftArmBowler)));
    SetText(Control(psScreen, 1000, 1041), FeGetBowlingStyleName((int)PlayerFieldGet(ps, kBowlerType)));
    SetText(Control(psScreen, 1000, 1051), FeGetFieldingPositionName((int)PlayerFieldGet(ps, kFieldPos1), 0));
    SetText(Control(psScreen, 1000, 1056), FeGetFieldingPositionName((int)PlayerFieldGet(ps, kFieldPos2), 0));
}

void FillRatings(FeScreen* psScreen, int iWindow, const CRICKETPLAYER* ps, const S_RatingControl* pasRatings, int iCount)
{
    // Controls are looked up one at a time, so one missing from the window costs only its own
    // slider.
    for (int i = 0; i < iCount; ++i)
        SetRating(Control(psScreen, iWindow, pasRatings[i].iControl), ps, pasRatings[i].sField);
}

void FillSkills(FeScreen* psScreen, int iWindow, const CRICKETPLAYER* ps, const S_SkillControl* pasSkills, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        ShowSkill(Control(psScreen, iWindow, pasSkills[i].iControl), ps, pasSkills[i].uSkill);
}

void FillBatting(FeScreen* psScreen, const CRICKETPLAYER* ps)
{
    // Batting fills two pages, each tested by itself: the ratings in window 2000 and the skill
    // badges in window 3000.
    if (FeFindWindow(psScreen->pWindows, 2000) != NULL) {
        static const S_RatingControl kRatings[] = {
            {2006, kBattingSkill}, {2011, kConcentration}, {2016, kResilience},  {2021, kAttack},
            {2026, kDefence},      {2031, kOffSide},       {2036, kLegSide},     {2041, kStraight},
            {2046, kFrontFoot},    {2051, kBackFoot},      {2056, kAgainstSpin}, {2061, kAgainstPace},
            {2066, kAgainstSwing}};
        FillRatings(psScreen, 2000, ps, kRatings, (int)(sizeof(kRatings) / sizeof(kRatings[0])));
    }
    if (FeFindWindow(psScreen->pWindows, 3000) != NULL) {
        static const S_SkillControl kSkills[] = {
            {3021, SPECIAL_DEFENSIVE},    {3026, SPECIAL_DRIVER},      {3031, SPECIAL_STROKEMAKER},
            {3036, SPECIAL_SLUGGER},      {3041, SPECIAL_DEMON_HOOKER}, {3046, SPECIAL_SPIN_EXPERT},
            {3051, SPECIAL_ONEDAY_EXPERT}};
        FillSkills(psScreen, 3000, ps, kSkills, (int)(sizeof(kSkills) / sizeof(kSkills[0])));
    }
}

// The bowling page's five delivery rows: a caption, a slider (caption + 1) and one more
// control (caption + 2), filled by the bowler type.
constexpr int kDeliveryRows = 5;
// Captions lie five ids apart, which leaves room for the row's other two controls: row 0 uses
// 4035, 4036 and 4037, row 1 starts at 4040.
const int kDeliveryRowCaption[kDeliveryRows] = {4035, 4040, 4045, 4050, 4055};

// Describes what one delivery row shows for a kind of bowler; when the caption is NULL the field
// is never read.
struct S_DeliveryRow {
    const char* pszCaption;  // NULL: the row is hidden
    PLAYERFIELD sField;
};
// The three row tables share the same length, so the filling loop runs over all five rows whatever
// the bowler; unused rows are padded with a NULL caption at the end.
const S_DeliveryRow kPaceRows[kDeliveryRows] = {{"seam rating", kSeam},
                                                {"bouncer", kBouncer},
                                                {"slow ball", kSlowerBall},
                                                {"inswing", kInswing},
                                                {"outswing", kOutswing}};
const S_DeliveryRow kWristSpinRows[kDeliveryRows] = {{"spin rating", kSpin},
                                                     {"arm ball", kArmBall},
                                                     {"googly", kGoogly},
                                                     {"flipper", kFlipper},
                                                     {NULL, {}}};
const S_DeliveryRow kFingerSpinRows[kDeliveryRows] = {
    {"spin rating", kSpin}, {"arm ball", kArmBall}, {"googly", kGoogly}, {NULL, {}}, {NULL, {}}};

const S_DeliveryRow* DeliveryRowsOf(int iBowlerType)
{
    // Four type values select the two spin tables; any other value, even an unexpected one, gets
    // the pace rows, so the result is never NULL.
    switch (iBowlerType) {
    case 0:  // leg spin
    case 3:  // chinaman
        return kWristSpinRows;
    case 1:  // off spin
    case 2:  // slow left arm
        return kFingerSpinRows;
    default:
        return kPaceRows;
    }
}

void FillBowling(FeScreen* psScreen, const CRICKETPLAYER* ps)
{
    const int iType = (int)PlayerFieldGet(ps, kBowlerType);
    if (FeFindWindow(psScreen->pWindows, 4000) != NULL) {
        SetText(Control(psScreen, 4000, 4005), FeGetBowlingStyleName(iType));
        // These five ratings are shown for all bowler types; only the rows from 4035 to 4057
        // change with the type.
        static const S_RatingControl kRatings[] = {{4016, kAccuracy},
                                                   {4021, kToRightHanders},
                                                   {4026, kToLeftHanders},
                                                   {4031, kDiscipline},
                                                   {4061, kSpecialDelivery}};
        FillRatings(psScreen, 4000, ps, kRatings, (int)(sizeof(kRatings) / sizeof(kRatings[0])));
        const S_DeliveryRow* pasRows = DeliveryRowsOf(iType);
        // An off spinner (type 1) gets rows 0 to 2, while rows 3 and 4, controls 4050 to 4052 and
        // 4055 to 4057, are hidden.
        for (int r = 0; r < kDeliveryRows; ++r) {
            const int iCaption = kDeliveryRowCaption[r];
            // The row's three controls are shown or hidden together, and shown again explicitly,
            // since an earlier player of another type may have left them hidden.
            for (int k = 0; k < 3; ++k) {
                FeButton* psControl = Control(psScreen, 4000, iCaption + k);
                if (psControl != NULL)
                    FeButtonSetVisible(psControl, pasRows[r].pszCaption != NULL);
            }
            // A hidden row has an empty field, so the rating must not be read for it.
            if (pasRows[r].pszCaption == NULL)
                continue;
            SetText(Control(psScreen, 4000, iCaption), pasRows[r].pszCaption);
            SetRating(Control(psScreen, 4000, iCaption + 1), ps, pasRows[r].sField);
        }
    }
    // The skill badges are on the next page and do not depend on the bowler type.
    if (FeFindWindow(psScreen->pWindows, 5000) != NULL) {
        static const S_SkillControl kSkills[] = {{5026, SPECIAL_STRIKE_BOWLER},
                                                 {5031, SPECIAL_PARTNERSHIP_BREAKER},
                                                 {5036, SPECIAL_MISER},
                                                 {5041, SPECIAL_TRICKSTER},
                                                 {5046, SPECIAL_WORK_HORSE}};
        FillSkills(psScreen, 5000, ps, kSkills, (int)(sizeof(kSkills) / sizeof(kSkills[0])));
    }
}

void FillFielding(FeScreen* psScreen, const CRICKETPLAYER* ps)
{
    // Ratings and badges share one window here, so a single test covers both tables.
    if (FeFindWindow(psScreen->pWindows, 6000) == NULL)
        return;
    static const S_RatingControl kRatings[] = {{6011, kArmStrength},
                                               {6016, kFieldingAccuracy},
                                               {6021, kAgility},
                                               {6026, kRunningSpeed},
                                               {6031, kCatching}};
    FillRatings(psScreen, 6000, ps, kRatings, (int)(sizeof(kRatings) / sizeof(kRatings[0])));
    static const S_SkillControl kSkills[] = {
        {6041, SPECIAL_BULLET_ARM}, {6046, SPECIAL_VELCRO_HANDS}, {6051, SPECIAL_ACROBAT}};
    FillSkills(psScreen, 6000, ps, kSkills, (int)(sizeof(kSkills) / sizeof(kSkills[0])));
}

// The packed career figures of one match class (the career block's order: test, odi, first
// class, one day).
struct S_ClassFields {
    // The page's first window, and also the base from which its control ids are counted.
    int iWindow;
    PLAYERFIELD sHighScore;    // signed 11-bit
    PLAYERFIELD sAverage;      // 10-bit
    PLAYERFIELD sBowlAverage;  // 10-bit
    PLAYERFIELD sBestWickets;  // 6-bit
    PLAYERFIELD sBestRuns;     // signed 11-bit
};
// The index must follow m_asCareer, not the page order: odi is class 1 but its window is 9000,
// while first class is class 2 with window 8000.
const S_ClassFields kCareerClasses[4] = {
    {7000, kHighScoreTest, kAverageTest, kBowlAverageTest, kBestWicketsTest, kBestRunsTest},
    {9000, kHighScoreOdi, kAverageOdi, kBowlAverageOdi, kBestWicketsOdi, kBestRunsOdi},
    {8000, kHighScoreFirstClass, kAverageFirstClass, kBowlAverageFirstClass, kBestWicketsFirstClass,
     kBestRunsFirstClass},
    {10000, kHighScoreOneDay, kAverageOneDay, kBowlAverageOneDay, kBestWicketsOneDay, kBestRunsOneDay}};

void FillCareer(FeScreen* psScreen, const CRICKETPLAYER* ps, int iClass)
{
    const S_ClassFields& c = kCareerClasses[iClass];
    // The four career pages have the same layout, so a control is the window id plus a fixed
    // offset: innings are in 7021 for tests and in 9021 for odi.
    const int w = c.iWindow;
    if (FeFindWindow(psScreen->pWindows, w) == NULL)
        return;
    // Counts come from this class's career block, while the high score, averages and best bowling
    // come from the packed player fields named in the table.
    const CAREERBLOCK& b = ps->m_asCareer[iClass];
    char szText[64];
    SetNumber(Control(psScreen, w, w + 21), b.m_usInnings);
    SetNumber(Control(psScreen, w, w + 26), b.m_usNotOuts);
    SetNumber(Control(psScreen, w, w + 31), b.m_usRuns);
    // A not-out high score is stored negative.
    SetNumber(Control(psScreen, w, w + 36), abs(PlayerFieldGetSigned(ps, c.sHighScore)));
    snprintf(szText, sizeof(szText), "%d", (int)PlayerFieldGet(ps, c.sAverage));
    SetText(Control(psScreen, w, w + 41), szText);
    SetNumber(Control(psScreen, w, w + 46), b.m_ucHundreds);
    SetNumber(Control(psScreen, w, w + 51), b.m_ucFifties);
    SetNumber(Control(psScreen, w, w + 56), b.m_usOvers);
    SetNumber(Control(psScreen, w, w + 61), b.m_usRunsConceded);
    SetNumber(Control(psScreen, w, w + 66), b.m_usWickets);
    snprintf(szText, sizeof(szText), "%d", (int)PlayerFieldGet(ps, c.sBowlAverage));
    SetText(Control(psScreen, w, w + 71), szText);
    // Wickets come before runs, so best figures of five wickets for 32 runs read "5/32".
    snprintf(szText, sizeof(szText), "%d/%d", (int)PlayerFieldGet(ps, c.sBestWickets),
             PlayerFieldGetSigned(ps, c.sBestRuns));
    SetText(Control(psScreen, w, w + 76), szText);
    snprintf(szText, sizeof(szText), "%.2f", StatCalcRunsPerOver(b.m_usOvers, b.m_usWickets));
    SetText(Control(psScreen, w, w + 81), szText);
    snprintf(szText, sizeof(szText), "%.2f", StatCalcRatio(b.m_usRunsConceded, b.m_usOvers));
    SetText(Control(psScreen, w, w + 86), szText);
}

// Every template window id in link order, through the callback.
template <typename F>
void ForEachTemplateWindow(F&& fn)
{
    // Linking follows this order, page by page with the four permanent windows last; the teardown
    // goes through the recorded windows backwards.
    for (int p = 0; p < kPlayerInfoPages; ++p)
        for (int i = 0; i < kPageWindows[p].iCount; ++i)
            fn(kPageWindows[p].pusIds[i]);
    for (int i = 0; i < kAlwaysShownCount; ++i)
        fn(kAlwaysShown[i]);
}

// Takes one linked window out of the screen's ring; the head of the ring cannot be unlinked,
// so a window the opening filed there is taken out of it instead (the ring was empty then).
void UnlinkWindow(FeScreen* psScreen, FeWindow* psWindow)
{
    FeListNode* psHead = psScreen->pWindows;
    if (psHead == NULL)
        return;
    // The last node first: the windows were appended.
    int iLast = 0;
    // Counts the nodes after the head, stopping at the end or on coming round to the head again. A
    // ring of a head and three more nodes gives 3, the index of its last node.
    for (FeListNode* ps = FeListNodeNext(psHead); ps != NULL && ps != psHead; ps = FeListNodeNext(ps))
        ++iLast;
    FeListNode* psNode = FeListGetNthNode(psHead, iLast);
    // Walks back from the last node to the head at index 0; the count ends the walk, since the
    // ring itself has no end.
    for (int n = iLast; n >= 0; --n, psNode = FeListNodePrev(psNode)) {
        if (psNode == NULL || psNode->pItem != psWindow)
            continue;
        if (n == 0) {
            // The head node stays allocated, because the screen's pWindows points at it; only its
            // item and id are emptied.
            psHead->pItem = NULL;
            psHead->usId = 0;
        } else {
            FeListRemoveNthItem(psHead, n);
        }
        // The count is unsigned, so it is kept from wrapping below zero.
        if (psScreen->ucWindowCount > 0)
            --psScreen->ucWindowCount;
        // One call removes one link, so the search ends at the first match from the back.
        return;
    }
}

}  // namespace

const uint16_t* PlayerInfoPageWindows(int iPage, int* piCount)
{
    // A page outside 0 to 9 gives NULL and a count of 0, so a caller's loop over the count does
    // nothing. piCount itself may be NULL.
    if (iPage < 0 || iPage >= kPlayerInfoPages) {
        if (piCount != NULL)
            *piCount = 0;
        return NULL;
    }
    if (piCount != NULL)
        *piCount = kPageWindows[iPage].iCount;
    return kPageWindows[iPage].pusIds;
}

int OnActivatePlayerInfo(void* pTarget)
{
    FeListControl* psList = (FeListControl*)pTarget;
    // While the pages are open a second press is ignored, so the saved return state is not
    // overwritten.
    if (FeGetRoot()->miInfoShown || psList == NULL)
        return FE_HANDLED;
    // The value of the line under the cursor names the player; its upper bits are dropped later,
    // when the player is looked up.
    PlayerInfoBuildUp(FeListControlGetLineValue(psList, psList->sCursor.iColumn, psList->sCursor.iLine), psList);
    return FE_HANDLED;
}

int OnDeactivatePlayerInfo(void* pTarget)
{
    (void)pTarget;
    PlayerInfoTearDown();
    return FE_HANDLED;
}

void PlayerInfoBuildUp(int iPlayerValue, FeListControl* psList)
{
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psScreen = psRoot->mpCurrentScreen;
    FeScreen* psTemplate = FeFindScreen(psRoot->mpScreenList, kPlayerInfoTemplateScreen);
    if (psRoot->miInfoShown)
        return;
    // The template itself is refused as the current screen, since its windows would be linked into
    // their own ring a second time.
    if (psScreen == NULL || psTemplate == NULL || psTemplate == psScreen || psTemplate->pWindows == NULL) {
        LogPrintf("(PlayerInfoBuildUp) : Invalid Screen Pointer\n");
        return;
    }
    // Window and focus are saved now because PlayerInfoSetPage, at the end of the opening,
    // replaces both.
    psRoot->mpInfoSavedWindow = psScreen->pCurrentWindow;
    psRoot->mpInfoSavedButton = psScreen->pFocusedButton;
    if (psScreen->pListControls != NULL) {
        // The first list control is remembered even when the caller gave no list, so the teardown
        // can make it visible again.
        psRoot->mpInfoSavedListChain = psScreen->pListControls;
        psRoot->mpInfoSavedList = psList;
        if (psList != NULL) {
            // Cursor and scroll position are copied before the list is deactivated, so the saved
            // values are those the user last saw.
            psRoot->miInfoSavedCursorColumn = psList->sCursor.iColumn;
            psRoot->miInfoSavedCursorLine = psList->sCursor.iLine;
            psRoot->miInfoSavedFirstLine = (int32_t)psList->uFirstLine;
            FeListControlDeactivate(psList);
            psList->iActive = 0;
        }
        psScreen->pListControls->iVisible = 0;
    } else {
        // The teardown does not clear these pointers, so an opening over a screen without lists
        // must, or the close would restore the list of an earlier opening.
        psRoot->mpInfoSavedList = NULL;
        psRoot->mpInfoSavedListChain = NULL;
        psRoot->miInfoSavedFirstLine = 0;
    }
    psRoot->miInfoShown = 1;

    // FeListAddItem needs a head to append to, so a screen without windows gets an empty one,
    // which the teardown leaves in place.
    if (psScreen->pWindows == NULL)
        psScreen->pWindows = FeListNodeAlloc();
    s_psLinkedScreen = psScreen;
    s_iLinkedCount = 0;
    ForEachTemplateWindow([&](int iId) {
        FeWindow* psWindow = FeFindWindow(psTemplate->pWindows, iId);
        // A window missing from the template is passed over, and the limit keeps s_apsLinked from
        // overflowing.
        if (psWindow == NULL || s_iLinkedCount >= kPlayerInfoWindows)
            return;
        if (FeListAddItem(psScreen->pWindows, psWindow, iId) == NULL)
            return;
        // Recorded only after the link succeeded, so the teardown removes no window that was not
        // added and the screen's count stays in step.
        s_apsLinked[s_iLinkedCount++] = psWindow;
        ++psScreen->ucWindowCount;
    });

    // The fillers search the current screen's ring, so the windows must be linked before this
    // call.
    PlayerInfoFillPagesWithPlayer(iPlayerValue);
    // The page last viewed opens again; a stored number outside 0 to 9 falls back to page 0.
    // Setting it also hides the windows of the other nine pages.
    const int iPage = psRoot->miInfoPage;
    PlayerInfoSetPage(iPage >= 0 && iPage < kPlayerInfoPages ? iPage : 0);
}

void PlayerInfoTearDown(void)
{
    FeRoot* psRoot = FeGetRoot();
    // Only open pages close: a second close, or one while closed, would take windows of the
    // screen's own away.
    if (!psRoot->miInfoShown)
        return;
    // Taken from the opening's record rather than the root's current screen, which may have
    // changed since.
    FeScreen* psScreen = s_psLinkedScreen;
    if (psScreen != NULL)
        for (int i = s_iLinkedCount - 1; i >= 0; --i)
            UnlinkWindow(psScreen, s_apsLinked[i]);
    // Emptied once the windows are out, so no pointers are treated as linked after the close.
    s_iLinkedCount = 0;
    s_psLinkedScreen = NULL;

    if (psScreen != NULL) {
        // Must go back with the windows: the current window and focus still point into the pages
        // just unlinked.
        psScreen->pCurrentWindow = psRoot->mpInfoSavedWindow;
        psScreen->pFocusedButton = psRoot->mpInfoSavedButton;
    }
    FeListControl* psList = psRoot->mpInfoSavedList;
    if (psList != NULL) {
        if (psRoot->mpInfoSavedListChain != NULL)
            psRoot->mpInfoSavedListChain->iVisible = 1;
        // The list becomes active again first, then the highlight moves from its present line to
        // the saved one.
        FeListControlActivate(psList);
        FeListControlUnhighlightLine(psList, &psList->sCursor);
        FeListControlSetCursor(psList, psRoot->miInfoSavedCursorColumn, psRoot->miInfoSavedCursorLine);
        FeListControlHighlightLine(psList, &psList->sCursor);
        // Restored last, after the cursor calls, so the saved scroll position is the one that
        // stands.
        psList->uFirstLine = (uint32_t)psRoot->miInfoSavedFirstLine;
    } else if (psRoot->mpInfoSavedListChain != NULL) {
        // With no list from the caller only visibility was changed, so only that is undone.
        psRoot->mpInfoSavedListChain->iVisible = 1;
    }
    // Cleared at the end; from here the pages may be opened again.
    psRoot->miInfoShown = 0;
}

void PlayerInfoSetPage(int iPage)
{
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psScreen = psRoot->mpCurrentScreen;
    if (psScreen == NULL)
        return;
    // Only a page that exists is remembered, so the pages always reopen on one.
    if (iPage >= 0 && iPage < kPlayerInfoPages)
        psRoot->miInfoPage = iPage;
    if (psScreen->pWindows == NULL)
        return;
    // The pages' windows are all hidden first, so the previous page need not be known. The windows
    // in kAlwaysShown are not in this table and keep their state.
    for (int p = 0; p < kPlayerInfoPages; ++p)
        for (int i = 0; i < kPageWindows[p].iCount; ++i)
            FeWindowSetState(psScreen->pWindows, kPageWindows[p].pusIds[i], FEWS_HIDDEN);
    // A number outside the range thus hides all ten pages and leaves the remembered page alone.
    if (iPage < 0 || iPage >= kPlayerInfoPages)
        return;
    // Page 6 gives window 7000, and the control that takes the focus is 7001.
    const int iWindow = (iPage + 1) * 1000;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, iWindow);
    if (psWindow != NULL) {
        psScreen->pCurrentWindow = psWindow;
        FeButton* psFocus = psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iWindow + 1) : NULL;
        if (psFocus != NULL) {
            psScreen->pFocusedButton = psFocus;
            // The window keeps its own note of the focused control, so it is set along with the
            // screen's pointer; the message then tells the control it has the focus.
            psWindow->usFocusedId = (uint16_t)(iWindow + 1);
            FeButtonSendMsg(psFocus, MsgMouseOver);
        }
    }
    // Done even when the main window or its focus control is missing, so the rest of the page
    // still appears.
    for (int i = 0; i < kPageWindows[iPage].iCount; ++i)
        FeWindowSetState(psScreen->pWindows, kPageWindows[iPage].pusIds[i], FEWS_SHOWN);
}

void PlayerInfoFillPagesWithPlayer(int iPlayerValue)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    // Only the low 16 bits are the id: a value of 0x20005 looks up player 5.
    const CRICKETPLAYER* psPlayer = PlayerDbFindById(iPlayerValue & 0xFFFF);
    if (psScreen == NULL || psPlayer == NULL || psScreen->pWindows == NULL) {
        LogPrintf("(PlayerInfoFillPagesWithPlayer) : Invalid Current Screen!\n");
        return;
    }
    char szName[kPlayerNameSize + 1];
    // The precision stops the read after kPlayerNameSize characters, so a name that fills its
    // field without a terminator is still copied within bounds.
    snprintf(szName, sizeof(szName), "%.*s", kPlayerNameSize, psPlayer->m_szName);
    LogPrintf("(PlayerInfoFillPagesWithPlayer) : %s\n", szName);
    // The fillers write to separate windows and test for them themselves, so their order does not
    // matter and a page that is not linked is simply skipped.
    FillRoles(psScreen, psPlayer);
    FillBatting(psScreen, psPlayer);
    FillBowling(psScreen, psPlayer);
    FillFielding(psScreen, psPlayer);
    for (int iClass = 0; iClass < 4; ++iClass)
        FillCareer(psScreen, psPlayer, iClass);
}
