// The team line-up screen: one side's eleven in batting order and its reserves, with the
// captain, the opening bowlers and the wicket keeper marked, and the highlighted player's
// profile on eight pages. Before the first ball the user may also change the eleven. The
// bowler-selection screen shows the same profile pages.
#include "lib/overlay/overlay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/match/career/career.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateGet(void);

namespace {

// This id is used to look the screen up in the root's screen list when the names are refilled. The
// other id is compared with the current screen to decide which pages the tab keys may stop at.
constexpr int kLineupLineupScreen = 35;
constexpr int kLineupBowlerSelectScreen = 25;

// Screen 35's windows.
constexpr int kNamesWindow = 102;
constexpr int kMarksWindow = 33;
constexpr int kLineupScreenHelpWindow = 34;
// IgLineupOpen treats this window as the sign that the screen is complete: without it nothing is
// shown or changed.
constexpr int kSideToggleWindow = 600;
constexpr int kSecondRatingsWindow = 201;  // the bowling partner of the ratings page

// Controls of the names window.
constexpr int kFirstPlaying = 10;
// This is also the dividing line IgLineupSwapPick uses: a picked id below 21 is a place in the
// eleven, an id from 21 up is a reserve. Moving either block of controls means moving this limit
// with it.
constexpr int kFirstReserve = 21;
// With the first reserve at 21, nine places give controls 21 to 29. Further reserves in the squad
// are not listed and so cannot be picked.
constexpr int kReservesShown = 9;
constexpr int kHeaderBatting = 7;
constexpr int kHeaderBowling = 8;
constexpr int kPageTitle = 51;
constexpr int kScreenCaption = 52;
constexpr int kTeamBadge = 53;
constexpr int kShownNameLength = 13;

// The marks of window 33 (its buttons 0-3): the first and second bowlers, the captain, the keeper.
constexpr int kMarks = 4;

// The swap help of window 34.
constexpr int kaiHelpControls[] = {3, 4, 8, 9, 10, 11, 12, 13};

// The pages: 1 general, 2 batting, 3 special batting, 4 bowling, 5 special bowling,
// 6 fielding, 7 batting career, 8 bowling career.
constexpr int kPages = 8;
constexpr int kPageGeneral = 1;
constexpr int kPageBatting = 2;
constexpr int kPageSpecialBatting = 3;
constexpr int kPageBowling = 4;
constexpr int kPageSpecialBowling = 5;
constexpr int kPageFielding = 6;
constexpr int kPageBattingCareer = 7;
constexpr int kPageBowlingCareer = 8;
// Indexed by page number, so entry 0 is a filler. Pages 2 and 4 both use window 101, which is why
// ShowCurrentPage must hide before it shows and why the bowling page must blank the rows it does
// not use.
constexpr int kaiPageWindow[kPages + 1] = {0, 105, 101, 103, 101, 203, 205, 104, 204};
// The two career titles are empty because IgLineupShowPlayer asks the match for a title instead.
constexpr const char* kapszPageTitle[kPages + 1] = {"",        "general",         "batting",  "special batting",
                                                    "bowling", "special bowling", "fielding", "",
                                                    ""};
constexpr float kPageX = 350.0f;

// Rating rows: slider r, caption iCaptionBase + r; from row 2 on an empty caption also hides
// the slider and the bar r x 100 behind it.
constexpr int kRatingRows = 13;
constexpr int kRatingCaptionBase = 29;
constexpr int kFirstHideableRow = 2;
constexpr int kRowBarStep = 100;

// One line of a ratings page: the caption and the packed player field whose percentage sets the
// slider.
struct S_RatingRow {
    const char* pszCaption;
    PLAYERFIELD sField;
};

// The order is the row order on screen: entry r goes to slider r. All 13 rows are used, so the
// batting page leaves nothing to blank.
const S_RatingRow kasBattingRows[kRatingRows] = {
    {"skill", playerfield::kBattingSkill},    {"concentration", playerfield::kConcentration},
    {"resilience", playerfield::kResilience}, {"attack", playerfield::kAttack},
    {"defence", playerfield::kDefence},       {"offside", playerfield::kOffSide},
    {"legside", playerfield::kLegSide},       {"straight", playerfield::kStraight},
    {"front foot", playerfield::kFrontFoot},  {"back foot", playerfield::kBackFoot},
    {"vs. spin", playerfield::kAgainstSpin},  {"vs. pace", playerfield::kAgainstPace},
    {"vs. swing", playerfield::kAgainstSwing}};

// These four take the first rows for every bowler. The style's own rows follow, then the special
// ball and the stamina.
const S_RatingRow kasBowlingCommonRows[] = {{"accuracy", playerfield::kAccuracy},
                                            {"vs. right", playerfield::kToRightHanders},
                                            {"vs. left", playerfield::kToLeftHanders},
                                            {"discipline", playerfield::kDiscipline}};
const S_RatingRow kasPaceRows[] = {{"seam rating", playerfield::kSeam},
                                   {"bouncer", playerfield::kBouncer},
                                   {"slow ball", playerfield::kSlowerBall},
                                   {"inswing", playerfield::kInswing},
                                   {"outswing", playerfield::kOutswing}};
const S_RatingRow kasSpinRows[] = {{"spin rating", playerfield::kSpin},
                                   {"arm ball", playerfield::kArmBall},
                                   {"googly", playerfield::kGoogly}};
constexpr S_RatingRow ksFlipperRow = {"flipper", playerfield::kFlipper};
constexpr S_RatingRow ksSpecialBallRow = {"special ball", playerfield::kSpecialDelivery};
// Styles 0 to 3 get the spin rows. Of these, 0 and 3 also get the flipper row, and 1 and 2 do not.
constexpr int kLastSpinStyle = 3;        // styles above are pace
constexpr int kLegSpinStyle = 0;
constexpr int kChinamanStyle = 3;
constexpr int kStaminaShownScale = 5;    // the 5-bit stamina field x 5

// The special-skill marks: control and the skill bit of the player's special word.
struct S_SkillMark {
    int iControl;
    uint32_t uBit;
};
const S_SkillMark kasBattingSkills[] = {{110, SPECIAL_DEFENSIVE},    {210, SPECIAL_DRIVER},
                                        {310, SPECIAL_STROKEMAKER},  {410, SPECIAL_SLUGGER},
                                        {510, SPECIAL_DEMON_HOOKER}, {610, SPECIAL_SPIN_EXPERT},
                                        {710, SPECIAL_ONEDAY_EXPERT}};
const S_SkillMark kasBowlingSkills[] = {{110, SPECIAL_STRIKE_BOWLER},
                                        {210, SPECIAL_PARTNERSHIP_BREAKER},
                                        {310, SPECIAL_MISER},
                                        {410, SPECIAL_WORK_HORSE},
                                        {510, SPECIAL_TRICKSTER}};
const S_SkillMark kasFieldingSkills[] = {
    {1200, SPECIAL_BULLET_ARM}, {1300, SPECIAL_VELCRO_HANDS}, {1400, SPECIAL_ACROBAT}};
// Sliders are numbered from 1 in this order, so arm strength drives slider 1 and catching slider
// 5.
const PLAYERFIELD kasFieldingRatings[] = {playerfield::kArmStrength, playerfield::kFieldingAccuracy,
                                          playerfield::kAgility, playerfield::kRunningSpeed,
                                          playerfield::kCatching};

// The general page's captions.
constexpr int kGeneralBatMentality = 39;
constexpr int kGeneralHand = 40;
constexpr int kGeneralBatPosition = 41;
constexpr int kGeneralBowlMentality = 43;
constexpr int kGeneralBowlStyle = 45;
constexpr int kGeneralFirstField = 47;
constexpr int kGeneralSecondField = 48;

// The career pages' controls: 0 the heading, 1 to 7 the figures.
constexpr int kCareerHeading = 0;

// The state shared by the functions here: the side on view, the current page, and the control id
// of a half-finished swap, where 0 means that no pick is waiting.
S_IgLineup s_sLineup;

FeScreen* FindScreen(int iId)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, iId);
}

bool AtStartOfMatch(void)
{
    // The address is tested before the call because a weak function that was not linked has a null
    // address. In that case the answer is false and the screen acts as an information screen.
    return GameStateGet != NULL && GameStateGet() == GS_START_OF_MATCH;
}

uint32_t RoleOf(const CRICKETPLAYER* pPlayer)
{
    // The field holds one value, so a player is keeper or bowler but not both: giving him one role
    // replaces the other.
    return PlayerFieldGet(pPlayer, playerfield::kFieldRole);
}

void SetRole(CRICKETPLAYER* pPlayer, uint32_t uRole)
{
    PlayerFieldSet(pPlayer, playerfield::kFieldRole, uRole);
}

// Compares ids, since the eleven and the squad are separate arrays of player records. An id of 0
// would match an empty place, so callers rule out 0 first.
bool InEleven(const MATCHTEAM* pSide, int iId)
{
    for (int k = 0; k < kLineupSize; ++k)
        if (pSide->m_asPlaying[k].m_usId == iId)
            return true;
    return false;
}

// The reserves in squad order: squad players outside the eleven (empty slots skipped).
// Answers how many, at most iMost.
int ListReserves(MATCHTEAM* pSide, CRICKETPLAYER** apReserves, int iMost)
{
    int n = 0;
    for (int k = 0; k < kSquadSize && n < iMost; ++k) {
        CRICKETPLAYER* p = &pSide->m_asSquad[k];
        // Working this out afresh from the ids means a swap needs no separate reserve list: a man
        // who leaves the eleven turns up here again, at his squad position.
        if (p->m_usId != 0 && !InEleven(pSide, p->m_usId))
            apReserves[n++] = p;
    }
    return n;
}

// The player a name control of screen 35 stands for: one of the eleven (10 to 20) or one of
// the reserves shown (21 to 29); NULL for any other control.
CRICKETPLAYER* PlayerOfControl(MATCHTEAM* pSide, int iControl)
{
    if (pSide == NULL)
        return NULL;
    // Control 10 is the first in the order and control 20 the eleventh. The pointer leads into the
    // side itself, so writing through it changes the eleven.
    if (iControl >= kFirstPlaying && iControl < kFirstPlaying + kLineupSize)
        return &pSide->m_asPlaying[iControl - kFirstPlaying];
    if (iControl >= kFirstReserve && iControl < kFirstReserve + kReservesShown) {
        CRICKETPLAYER* apReserves[kReservesShown];
        // The list is rebuilt by the same rule that IgLineupFill uses, so control 21 + k means the
        // k-th reserve on screen as long as the eleven has not changed since the fill. With four
        // reserves, 24 gives the last one and 25 gives NULL.
        const int n = ListReserves(pSide, apReserves, kReservesShown);
        return iControl - kFirstReserve < n ? apReserves[iControl - kFirstReserve] : NULL;
    }
    return NULL;
}

// The one of the eleven whose name the control shows.
CRICKETPLAYER* ElevenShownBy(MATCHTEAM* pSide, const FeButton* psControl)
{
    if (pSide == NULL || psControl == NULL)
        return NULL;
    // The match is made on the text the control carries, not on its id, so the control need not be
    // one of 10 to 20. The first match in batting order is taken, and empty places are passed
    // over.
    for (int k = 0; k < kLineupSize; ++k)
        if (pSide->m_asPlaying[k].m_usId != 0 && IgButtonTextIsPlayerName(psControl, &pSide->m_asPlaying[k]))
            return &pSide->m_asPlaying[k];
    return NULL;
}

bool IsOpeningBowler(const MATCHTEAM* pSide, int iId)
{
    // The test for 0 keeps an empty place from matching a bowler entry that is not set.
    return iId != 0 && (pSide->m_asBowlerIds[0] == iId || pSide->m_asBowlerIds[1] == iId);
}

// A name control filled: the lower-case name shortened to 13 (plus "Q" for an injured
// reserve), enabled, taking part in the hover unless bHover is 0, unlit and opaque white.
void FillName(FeButton* psControl, const CRICKETPLAYER* pPlayer, bool bInjured)
{
    if (psControl == NULL)
        return;
    // The two extra bytes leave room for the injury letter after a name of full length.
    char szName[kPlayerNameSize + 2];
    snprintf(szName, sizeof(szName), "%s", pPlayer->m_szName);
    UtilStrLower(szName);
    // Shortening comes before the letter is added, so the "Q" cannot be cut off with the end of a
    // long name.
    IgAbbreviateName(szName, kShownNameLength);
    if (bInjured)
        strncat(szName, "Q", sizeof(szName) - strlen(szName) - 1);
    FeButtonSetText(psControl, szName);
    // The hover state does double duty: IgLineupSwapPick refuses a control without it, and that is
    // what keeps an injured reserve out of the eleven.
    FeButtonSetState(psControl, FES_HOVER, !bInjured);
    // Enabling here also undoes the disabling that marked the first pick of a swap, so a refill
    // returns every filled name to its normal state.
    FeButtonEnable(psControl);
    FeButtonSendMsg(psControl, MsgMouseOff);
    // The text colour is written only for the two button types tested here.
    if (psControl->eType == FEBT_TEXTBUTTON || psControl->eType == FEBT_IMAGEBUTTON)
        psControl->sText.sTextColour = RwRGBA{255, 255, 255, 255};
}

// A reserve place the squad leaves empty: no name, nothing to pick or hover.
void ClearName(FeButton* psControl)
{
    if (psControl == NULL)
        return;
    FeButtonSetText(psControl, "");
    // Clearing the hover state makes IgLineupSwapPick ignore the empty place, just as it ignores
    // an injured reserve.
    FeButtonSetState(psControl, FES_HOVER, false);
    FeButtonDisable(psControl);
}

void MoveMarkTo(FeButton* psMark, const FeButton* psName)
{
    if (psMark == NULL || psName == NULL)
        return;
    // The mark keeps its own x and takes the name's y, so each kind of mark stays in its column
    // and moves up or down to its player's row.
    int16_t sX = 0, sY = 0;
    FeButtonGetX(psMark, &sX);
    FeButtonGetY(psName, &sY);
    FeButtonSetPosition(psMark, (uint16_t)sX, (uint16_t)sY);
}

// Whichever windows of the eight pages (and the ratings' partner) the screen has are hidden,
// then the current page's is shown.
void ShowCurrentPage(FeScreen* psScreen)
{
    // Hiding has to be finished before the one show below. On page 4, for instance, the loop hides
    // window 101 twice, as page 2's and as page 4's, and a show made earlier would be lost.
    for (int iPage = 1; iPage <= kPages; ++iPage)
        IgWindowHide(IgFindWindow(psScreen, kaiPageWindow[iPage]));
    IgWindowHide(IgFindWindow(psScreen, kSecondRatingsWindow));
    IgWindowShow(IgFindWindow(psScreen, kaiPageWindow[s_sLineup.iTab]));
}

// Repeats the mouse-over for the focused control, so that whatever it does on a hover is done
// again after the names or the page have changed.
void SendFocusOver(FeScreen* psScreen)
{
    if (psScreen != NULL && psScreen->pFocusedButton != NULL)
        FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOver);
}

int RatingPercent(const CRICKETPLAYER* pPlayer, PLAYERFIELD sField)
{
    return PlayerRatingToPercent((int)PlayerFieldGet(pPlayer, sField));
}

// One rating row of a page window.
void SetRatingRow(FeWindow* psWindow, int iRow, int iCaptionBase, const char* pszCaption, int iValue)
{
    IgWindowSetButtonText(psWindow, iCaptionBase + iRow, pszCaption);
    // The three control ids derive from the row: with caption base 29, row 2 has slider 2, caption
    // 31 and bar 200.
    FeButton* psSlider = IgFindButton(psWindow, iRow);
    IgButtonSetGauge(psSlider, iValue);
    // Rows 0 and 1 keep their slider whatever the caption. For the others both cases are set, not
    // just the hiding, so a row hidden for one player comes back for the next.
    if (iRow >= kFirstHideableRow) {
        const int bShown = pszCaption[0] != '\0' ? 1 : 0;
        IgButtonSetVisible(psSlider, bShown);
        IgButtonSetVisible(IgFindButton(psWindow, iRow * kRowBarStep), bShown);
    }
}

void FillBattingPage(FeWindow* psWindow, const CRICKETPLAYER* pPlayer)
{
    for (int r = 0; r < kRatingRows; ++r)
        SetRatingRow(psWindow, r, kRatingCaptionBase, kasBattingRows[r].pszCaption,
                     RatingPercent(pPlayer, kasBattingRows[r].sField));
}

void ShowSkillMarks(FeWindow* psWindow, const S_SkillMark* pasMarks, size_t uCount, const CRICKETPLAYER* pPlayer)
{
    // Each mark is set on or off on every call, so nothing remains from the player shown before.
    for (size_t i = 0; i < uCount; ++i)
        IgButtonSetVisible(IgFindButton(psWindow, pasMarks[i].iControl), (pPlayer->m_uSpecial & pasMarks[i].uBit) != 0);
}

void FillFieldingPage(FeWindow* psWindow, const CRICKETPLAYER* pPlayer)
{
    int iSlider = 1;
    for (const PLAYERFIELD& rField : kasFieldingRatings)
        IgButtonSetGauge(IgFindButton(psWindow, iSlider++), RatingPercent(pPlayer, rField));
    ShowSkillMarks(psWindow, kasFieldingSkills, sizeof(kasFieldingSkills) / sizeof(kasFieldingSkills[0]), pPlayer);
}

void FillBattingCareerPage(FeWindow* psWindow, const CRICKETPLAYER* pPlayer)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const CAREERBLOCK* psBlock = PlayerGetFormatStats(pPlayer, pMatch);
    // A player without figures for this match's format gets an all-zero block, so the page shows
    // zeros and not the previous player's numbers.
    const CAREERBLOCK sNone = {};
    if (psBlock == NULL)
        psBlock = &sNone;
    IgButtonSetInt(IgFindButton(psWindow, 1), psBlock->m_usInnings);
    IgButtonSetInt(IgFindButton(psWindow, 2), psBlock->m_usNotOuts);
    IgButtonSetInt(IgFindButton(psWindow, 3), psBlock->m_usRuns);
    // Any minus sign on the high score is dropped, so a stored -87 is shown as 87.
    IgButtonSetInt(IgFindButton(psWindow, 4), abs(PlayerGetHighScore(pPlayer, pMatch)));
    IgButtonSetInt(IgFindButton(psWindow, 5), PlayerGetBattingAverage(pPlayer, pMatch));
    IgButtonSetInt(IgFindButton(psWindow, 6), psBlock->m_ucFifties);
    IgButtonSetInt(IgFindButton(psWindow, 7), psBlock->m_ucHundreds);
}

void FillBowlingCareerPage(FeWindow* psWindow, const CRICKETPLAYER* pPlayer)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const CAREERBLOCK* psBlock = PlayerGetFormatStats(pPlayer, pMatch);
    const CAREERBLOCK sNone = {};
    if (psBlock == NULL)
        psBlock = &sNone;
    IgButtonSetInt(IgFindButton(psWindow, 1), psBlock->m_usOvers);
    IgButtonSetInt(IgFindButton(psWindow, 2), psBlock->m_usRunsConceded);
    IgButtonSetInt(IgFindButton(psWindow, 3), psBlock->m_usWickets);
    IgButtonSetInt(IgFindButton(psWindow, 4), PlayerGetBowlingAverage(pPlayer, pMatch));
    char szBest[kIgTextBytes];
    // Wickets come first: five wickets for 32 runs reads "5-32".
    snprintf(szBest, sizeof(szBest), "%d-%d", PlayerGetBestBowlingWickets(pPlayer, pMatch),
             PlayerGetBestBowlingRuns(pPlayer, pMatch));
    IgWindowSetButtonText(psWindow, 5, szBest);
    // Strike rate and economy go out as real numbers, unlike the counts and the average above,
    // which are set as integers.
    IgButtonSetReal(IgFindButton(psWindow, 6), PlayerGetFormatStrikeRate(pPlayer, pMatch));
    IgButtonSetReal(IgFindButton(psWindow, 7), PlayerGetFormatEconomy(pPlayer, pMatch));
}

void FillGeneralPage(FeWindow* psWindow, const CRICKETPLAYER* pPlayer)
{
    using namespace playerfield;
    IgWindowSetButtonText(psWindow, kGeneralBatMentality, FeGetMentalityName((int)PlayerFieldGet(pPlayer, kBatMentality)));
    IgWindowSetButtonText(psWindow, kGeneralHand,
                          PlayerFieldGet(pPlayer, kLeftHandBat) != 0 ? "left handed" : "right handed");
    IgWindowSetButtonText(psWindow, kGeneralBatPosition,
                          FeGetBattingPositionName((int)PlayerFieldGet(pPlayer, kBatPositionClass), 0));
    IgWindowSetButtonText(psWindow, kGeneralBowlMentality,
                          FeGetMentalityName((int)PlayerFieldGet(pPlayer, kBowlMentality)));
    IgWindowSetButtonText(psWindow, kGeneralBowlStyle, FeGetBowlingStyleName((int)PlayerFieldGet(pPlayer, kBowlerType)));
    IgWindowSetButtonText(psWindow, kGeneralFirstField,
                          FeGetFieldingPositionName((int)PlayerFieldGet(pPlayer, kFieldPos1), 0));
    IgWindowSetButtonText(psWindow, kGeneralSecondField,
                          FeGetFieldingPositionName((int)PlayerFieldGet(pPlayer, kFieldPos2), 0));
}

// Every copy of the player among the eleven and the squad.
template <typename Fn>
void ForEachCopy(MATCHTEAM* pSide, Fn fnEach)
{
    // The two arrays hold separate records of the same man, so a role written to one does not
    // appear in the other. Role changes go through here to keep both in step, which matters when a
    // swap copies a squad record into the eleven.
    for (int k = 0; k < kLineupSize; ++k)
        fnEach(&pSide->m_asPlaying[k]);
    for (int k = 0; k < kSquadSize; ++k)
        fnEach(&pSide->m_asSquad[k]);
}

// The bowlers are set up before the refill because the fill places the bowling marks from the
// side's bowler ids.
void SetUpBowlersAndRefill(void)
{
    MatchSetUpBowlers(MatchGetRecord());
    IgLineupFill();
}

}  // namespace

S_IgLineup* IgGetLineup(void)
{
    return &s_sLineup;
}

const char* IgGetBattingOrderText(int iOrder)
{
    // Class 0 and any value outside 1 to 3 read as "opening".
    switch (iOrder) {
    case 1: return "middle order";
    case 2: return "lower order";
    case 3: return "tail ender";
    default: return "opening";
    }
}

// Starts on the general page for a new side. A waiting pick is left as it is here; IgLineupOpen
// clears it separately.
void IgLineupSetTeam(MATCHTEAM* pSide)
{
    s_sLineup.pSide = pSide;
    s_sLineup.iTab = kPageGeneral;
}

// Puts the screen in its starting state. The side must be chosen before the toggle and the names
// are filled, since both read it, and the page windows are sorted out last. A non-zero bHome
// selects team 0, zero selects team 1.
void IgLineupOpen(FeScreen* psScreen, int bHome)
{
    FeWindow* psToggleWindow = IgFindWindow(psScreen, kSideToggleWindow);
    if (psToggleWindow == NULL) {
        LogPrintf("there is a window missing!!\n");
        return;
    }
    IgForEachWindow(psScreen, IgWindowShow);
    IgLineupSetTeam(&MatchGetRecord()->m_asTeam[bHome ? 0 : 1]);
    // A pick left from an earlier visit (or the other side) would swap the wrong player.
    s_sLineup.iPendingPick = 0;

    FeButton* psToggle = IgFindButton(psToggleWindow, 0);
    if (psToggle != NULL && psToggle->eType == FEBT_TOGGLEBUTTON) {
        const CRICKETTEAM* pTeam = TeamGetById((int)s_sLineup.pSide->m_iTeamId);
        char szTeam[kIgTextBytes * 2];
        snprintf(szTeam, sizeof(szTeam), "%s", pTeam != NULL && pTeam->m_pszName != NULL ? pTeam->m_pszName : "");
        UtilStrLower(szTeam);
        // The suffix " bowling" has eight characters, so eight bytes more than the team buffer
        // hold even the longest team text with its terminator.
        char szBowling[sizeof(szTeam) + 8];
        snprintf(szBowling, sizeof(szBowling), "%s bowling", szTeam);
        // The old choices are cleared first, otherwise each opening would add two more. The
        // current choice is then set to the head of the new list, the plain team name, and the
        // dirty flag is raised for the changed text.
        FeToggleButtonClearChoices(psToggle);
        FeToggleButtonAddChoice(psToggle, szTeam);
        FeToggleButtonAddChoice(psToggle, szBowling);
        psToggle->sToggle.psCurrent = psToggle->sToggle.psChoices;
        psToggle->sToggle.uFlags |= FESF_DIRTY;
    }

    // Comes before the focus is moved, because filling a name sends it a mouse-off and would
    // unlight the first player again.
    IgLineupFill();
    FeWindow* psNames = IgFindWindow(psScreen, kNamesWindow);
    IgWindowSetButtonText(psNames, kScreenCaption, AtStartOfMatch() ? "change line-up" : "team information");
    FeButton* psFirst = IgFindButton(psNames, kFirstPlaying);
    if (psFirst != NULL) {
        // The control that had the focus is told the mouse has left before the first name takes
        // over, so two controls are not lit together.
        if (psScreen->pFocusedButton != NULL && psScreen->pFocusedButton != psFirst)
            FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
        psScreen->pFocusedButton = psFirst;
        psScreen->pCurrentWindow = psNames;
        psNames->usFocusedId = kFirstPlaying;
        FeButtonSendMsg(psFirst, MsgMouseOver);
    }
    // Every window was shown: only the current page stays.
    ShowCurrentPage(psScreen);
}

// Keeps a captain who is still in the eleven. Otherwise the highest captaincy rating decides, and
// the earlier man in the order wins a tie: ratings 3, 7, 7 choose the second. If nobody rates
// above 0 the captain id becomes 0.
void IgEnsureCaptain(MATCHTEAM* pSide)
{
    if (pSide == NULL || (pSide->m_sCaptainId != 0 && InEleven(pSide, pSide->m_sCaptainId)))
        return;
    int iBest = 0;
    int iCaptain = 0;
    for (int k = 0; k < kLineupSize; ++k) {
        const CRICKETPLAYER* p = &pSide->m_asPlaying[k];
        const int iRating = (int)PlayerFieldGet(p, playerfield::kCaptaincy);
        if (p->m_usId != 0 && iRating > iBest) {
            iBest = iRating;
            iCaptain = p->m_usId;
        }
    }
    pSide->m_sCaptainId = (int16_t)iCaptain;
}

// Redraws the names, marks and reserves from the side's data. It is called after each change to
// the side, so the controls hold no state of their own that has to be kept in step. It finds
// screen 35 itself and does nothing without a side.
void IgLineupFill(void)
{
    MATCHTEAM* pSide = s_sLineup.pSide;
    FeScreen* psScreen = FindScreen(kLineupLineupScreen);
    if (pSide == NULL)
        return;
    // Done before the marks are placed, so that the captain's mark has a player to stand beside
    // whenever one can be chosen.
    IgEnsureCaptain(pSide);
    FeWindow* psNames = IgFindWindow(psScreen, kNamesWindow);
    FeWindow* psMarks = IgFindWindow(psScreen, kMarksWindow);
    FeButtonSetTexture(IgFindButton(psNames, kTeamBadge), IgTeamBadgeTexture((int)pSide->m_iTeamId));

    bool abPlaced[kMarks] = {};
    for (int k = 0; k < kLineupSize; ++k) {
        const CRICKETPLAYER* p = &pSide->m_asPlaying[k];
        FeButton* psName = IgFindButton(psNames, kFirstPlaying + k);
        FillName(psName, p, false);
        // In the order of the mark buttons 0 to 3. The first three compare ids and must exclude 0,
        // or an empty place would match an unset id; the keeper is known by his role instead.
        const int aiMark[kMarks] = {
            p->m_usId != 0 && p->m_usId == pSide->m_asBowlerIds[0],
            p->m_usId != 0 && p->m_usId == pSide->m_asBowlerIds[1],
            p->m_usId != 0 && p->m_usId == pSide->m_sCaptainId,
            RoleOf(p) == kRoleWicketKeeper,
        };
        for (int m = 0; m < kMarks; ++m)
            if (aiMark[m]) {
                MoveMarkTo(IgFindButton(psMarks, m), psName);
                abPlaced[m] = true;
            }
    }
    // A mark nobody of the eleven earns (no keeper named yet) is not left beside a stranger.
    for (int m = 0; m < kMarks; ++m)
        IgButtonSetVisible(IgFindButton(psMarks, m), abPlaced[m]);

    CRICKETPLAYER* apReserves[kReservesShown];
    const int nReserves = ListReserves(pSide, apReserves, kReservesShown);
    for (int k = 0; k < kReservesShown; ++k) {
        FeButton* psName = IgFindButton(psNames, kFirstReserve + k);
        // A reserve counts as injured when his injury value is not 0. The eleven above are filled
        // as fit whatever theirs is, so they stay selectable and can be swapped out.
        if (k < nReserves)
            FillName(psName, apReserves[k], apReserves[k]->m_uInjury != 0);
        else
            ClearName(psName);
    }
    // Every name was just sent a mouse-off, so the focused one has to be lit again at the end.
    SendFocusOver(psScreen);
}

// Moves on one page and wraps from 8 to 1. The page is switched before the focus message, so a
// profile redrawn by that message goes to the new page.
void IgLineupNextTab(FeScreen* psScreen)
{
    const FeScreen* psCurrent = FeGetRoot()->mpCurrentScreen;
    const bool bBowlerSelect = psCurrent != NULL && psCurrent->usId == kLineupBowlerSelectScreen;
    int iTab = s_sLineup.iTab;
    do {
        // On the bowler-selection screen the loop goes on past the batting and fielding pages,
        // leaving 1, 4, 5 and 8: from 1 it passes 2 and 3 and stops at 4, from 5 it stops at 8.
        // Those four allowed pages guarantee that the loop ends.
        iTab = iTab >= kPages ? 1 : iTab + 1;
    } while (bBowlerSelect && (iTab == 2 || iTab == 3 || iTab == 6 || iTab == 7));
    s_sLineup.iTab = iTab;
    ShowCurrentPage(psScreen);
    SendFocusOver(psScreen);
}

void IgLineupPrevTab(FeScreen* psScreen)
{
    const FeScreen* psCurrent = FeGetRoot()->mpCurrentScreen;
    const bool bBowlerSelect = psCurrent != NULL && psCurrent->usId == kLineupBowlerSelectScreen;
    int iTab = s_sLineup.iTab;
    do {
        // The same pages are passed over backwards: on the bowler-selection screen 8 leads to 5, 4
        // leads to 1, and 1 wraps to 8.
        iTab = iTab <= 1 ? kPages : iTab - 1;
    } while (bBowlerSelect && (iTab == 2 || iTab == 3 || iTab == 6 || iTab == 7));
    s_sLineup.iTab = iTab;
    ShowCurrentPage(psScreen);
    SendFocusOver(psScreen);
}

// Works on the current screen, not on screen 35 by id, which lets the bowler-selection screen use
// it too. With no player it leaves the profile already on view.
void IgLineupShowPlayer(const CRICKETPLAYER* pPlayer)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (pPlayer == NULL || psScreen == NULL)
        return;
    // A page number outside 1 to 8 falls back to the general page, which keeps the table lookups
    // below in range.
    const int iTab = s_sLineup.iTab >= 1 && s_sLineup.iTab <= kPages ? s_sLineup.iTab : kPageGeneral;
    FeWindow* psPage = IgFindWindow(psScreen, kaiPageWindow[iTab]);
    if (psPage != NULL) {
        // Each page window is placed at the same x when it is filled, and its shape is marked
        // dirty because the position changed.
        psPage->fX = kPageX;
        psPage->iShapeDirty = 1;
    }

    FeWindow* psNames = IgFindWindow(psScreen, kNamesWindow);
    char szText[kIgTextBytes * 2];
    snprintf(szText, sizeof(szText), "%s %s",
             FeGetMentalityName((int)PlayerFieldGet(pPlayer, playerfield::kBatMentality)),
             IgGetBattingOrderText((int)PlayerFieldGet(pPlayer, playerfield::kBatPositionClass)));
    IgWindowSetButtonText(psNames, kHeaderBatting, szText);
    IgWindowSetButtonText(psNames, kHeaderBowling,
                          IgBowlerTypeName((int)PlayerFieldGet(pPlayer, playerfield::kBowlerType)));
    if (iTab == kPageBattingCareer || iTab == kPageBowlingCareer) {
        char szTitle[kIgTextBytes * 2];
        // The buffer is passed in for the match to write to, and the text it returns is put on the
        // control within the same statement, while the buffer still exists.
        IgWindowSetButtonText(psNames, kPageTitle, MatchGetCareerStatsTitle(MatchGetRecord(), szTitle, sizeof(szTitle)));
        IgWindowSetButtonText(psPage, kCareerHeading, iTab == kPageBattingCareer ? "batting" : "bowling");
    } else {
        IgWindowSetButtonText(psNames, kPageTitle, kapszPageTitle[iTab]);
    }

    switch (iTab) {
    case kPageGeneral: FillGeneralPage(psPage, pPlayer); break;
    case kPageBatting: FillBattingPage(psPage, pPlayer); break;
    case kPageSpecialBatting:
        ShowSkillMarks(psPage, kasBattingSkills, sizeof(kasBattingSkills) / sizeof(kasBattingSkills[0]), pPlayer);
        break;
    case kPageBowling: IgLineupFillBowlingTab(psPage, 0, kRatingCaptionBase, pPlayer); break;
    case kPageSpecialBowling:
        ShowSkillMarks(psPage, kasBowlingSkills, sizeof(kasBowlingSkills) / sizeof(kasBowlingSkills[0]), pPlayer);
        break;
    case kPageFielding: FillFieldingPage(psPage, pPlayer); break;
    case kPageBattingCareer: FillBattingCareerPage(psPage, pPlayer); break;
    case kPageBowlingCareer: FillBowlingCareerPage(psPage, pPlayer); break;
    default: break;
    }
}

void IgLineupPlayerOver(FeButton* psControl)
{
    // A control that stands for no player gives NULL, which IgLineupShowPlayer ignores, so the
    // last profile stays. The ordinary hover handling follows in either case.
    IgLineupShowPlayer(PlayerOfControl(s_sLineup.pSide, FeButtonGetId(psControl)));
    OnMouseOverNoWindow(psControl);
}

// Fills rows from iFirstRow downwards according to the bowling style. From row 0 a pace bowler
// uses rows 0 to 10: four common, five pace, special ball, stamina. A leg spinner uses 0 to 9,
// with the flipper in row 7.
void IgLineupFillBowlingTab(FeWindow* psWindow, int iFirstRow, int iCaptionBase, const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL)
        return;
    int iRow = iFirstRow;
    auto Row = [&](const S_RatingRow& r) {
        // The row is counted even when it is past the last one, so a late starting row drops the
        // surplus lines and does not write to controls outside the table.
        if (iRow < kRatingRows)
            SetRatingRow(psWindow, iRow, iCaptionBase, r.pszCaption, RatingPercent(pPlayer, r.sField));
        ++iRow;
    };
    for (const S_RatingRow& r : kasBowlingCommonRows)
        Row(r);
    const int iStyle = (int)PlayerFieldGet(pPlayer, playerfield::kBowlerType);
    if (iStyle > kLastSpinStyle) {
        for (const S_RatingRow& r : kasPaceRows)
            Row(r);
    } else {
        for (const S_RatingRow& r : kasSpinRows)
            Row(r);
        if (iStyle == kLegSpinStyle || iStyle == kChinamanStyle)
            Row(ksFlipperRow);
    }
    Row(ksSpecialBallRow);
    // Stamina is scaled directly and does not go through RatingPercent: a stored 16 is shown as
    // 80.
    if (iRow < kRatingRows)
        SetRatingRow(psWindow, iRow, iCaptionBase, "stamina",
                     (int)PlayerFieldGet(pPlayer, playerfield::kStamina) * kStaminaShownScale);
    ++iRow;
    // Unused rows are emptied because window 101 is shared with the batting page. After that page,
    // rows 11 and 12 would still read "vs. pace" and "vs. swing" under a pace bowler's ratings.
    for (; iRow < kRatingRows; ++iRow)
        SetRatingRow(psWindow, iRow, iCaptionBase, "", 0);
}

void IgLineupShowSwapHelp(FeScreen* psScreen)
{
    FeWindow* psHelp = IgFindWindow(psScreen, kLineupScreenHelpWindow);
    // The help is set visible or hidden on each call, so calling this again after play has begun
    // takes it away.
    const int bShown = AtStartOfMatch() ? 1 : 0;
    for (int iId : kaiHelpControls)
        IgButtonSetVisible(IgFindButton(psHelp, iId), bShown);
}

// Makes the given player the one keeper in both the eleven and the squad. Everybody else's role
// becomes 0, the bowling role included.
void IgSetKeeper(MATCHTEAM* pSide, int iId)
{
    if (pSide == NULL)
        return;
    ForEachCopy(pSide, [](CRICKETPLAYER* p) {
        if (RoleOf(p) == kRoleWicketKeeper)
            SetRole(p, 0);
    });
    ForEachCopy(pSide, [iId](CRICKETPLAYER* p) { SetRole(p, p->m_usId == iId ? kRoleWicketKeeper : 0); });
}

// Gives the bowling role to the first bowler alone, in both arrays. The second bowler is treated
// like the rest: his role becomes 0 unless he is the keeper.
void IgFlagOpeningBowlers(MATCHTEAM* pSide)
{
    if (pSide == NULL)
        return;
    const int iFirst = pSide->m_asBowlerIds[0];
    ForEachCopy(pSide, [iFirst](CRICKETPLAYER* p) {
        if (p->m_usId == iFirst)
            SetRole(p, FIELDROLE_BOWLING);
        else if (RoleOf(p) != kRoleWicketKeeper)
            SetRole(p, 0);
    });
}

// A swap takes two calls: the first remembers the control, the second carries the swap out. Two of
// the eleven exchange batting places, and a reserve replaces the man he is paired with. Two
// reserves change nothing, but the pick is still cleared.
void IgLineupSwapPick(FeButton* psControl)
{
    MATCHTEAM* pSide = s_sLineup.pSide;
    if (pSide == NULL || psControl == NULL || !FeButtonGetState(psControl, FES_HOVER))
        return;
    const int iId = FeButtonGetId(psControl);
    if (s_sLineup.iPendingPick == 0) {
        s_sLineup.iPendingPick = iId;
        // Disabling shows that this name is picked. The refill after the second pick enables it
        // again, or IgLineupCancelPick does.
        FeButtonDisable(psControl);
        return;
    }
    const int iFirst = s_sLineup.iPendingPick;
    const bool bFirstPlays = iFirst < kFirstReserve;
    const bool bSecondPlays = iId < kFirstReserve;
    if (bFirstPlays && bSecondPlays) {
        CRICKETPLAYER* pA = PlayerOfControl(pSide, iFirst);
        CRICKETPLAYER* pB = PlayerOfControl(pSide, iId);
        // Picking the same control twice gives the same pointer, so nothing moves and the pick
        // simply ends. Captain and bowlers need no change in an exchange, since they are held by
        // player id and not by place.
        if (pA != NULL && pB != NULL && pA != pB) {
            const CRICKETPLAYER sKeep = *pA;
            *pA = *pB;
            *pB = sKeep;
        }
    } else if (bFirstPlays != bSecondPlays) {
        // The order of the two picks does not matter: the one below 21 goes out and the other
        // comes in.
        CRICKETPLAYER* pOut = PlayerOfControl(pSide, bFirstPlays ? iFirst : iId);
        const CRICKETPLAYER* pIn = PlayerOfControl(pSide, bFirstPlays ? iId : iFirst);
        if (pOut != NULL && pIn != NULL) {
            // The old id and role are read first, because the copy below overwrites the record
            // they are in.
            const int iOld = pOut->m_usId;
            const bool bWasKeeper = RoleOf(pOut) == kRoleWicketKeeper;
            *pOut = *pIn;
            const int16_t sNew = (int16_t)pOut->m_usId;
            // The newcomer takes over the duties of the man he replaces. If 7 was captain and
            // second bowler and 15 comes in for him, 15 is now both.
            if (pSide->m_sCaptainId == iOld)
                pSide->m_sCaptainId = sNew;
            for (int16_t& rBowler : pSide->m_asBowlerIds)
                if (rBowler == iOld)
                    rBowler = sNew;
            // The role came with the copied squad record, so the gloves must be handed over
            // explicitly, and in both arrays.
            if (bWasKeeper)
                IgSetKeeper(pSide, sNew);
        }
    }
    s_sLineup.iPendingPick = 0;
    // Has to follow the keeper change, because IgSetKeeper resets the bowling role along with the
    // others.
    IgFlagOpeningBowlers(pSide);
    SetUpBowlersAndRefill();
}

// An opening bowler is refused, as is a control that shows nobody from the eleven. The counterpart
// below refuses the keeper, so neither choice takes over the other's player.
void IgLineupMakeKeeper(FeButton* psControl)
{
    MATCHTEAM* pSide = s_sLineup.pSide;
    const CRICKETPLAYER* pPlayer = ElevenShownBy(pSide, psControl);
    if (pPlayer == NULL || IsOpeningBowler(pSide, pPlayer->m_usId))
        return;
    IgSetKeeper(pSide, pPlayer->m_usId);
    IgLineupFill();
}

// Puts the chosen man first among the bowlers while keeping the list free of a second entry for
// him. Only name controls of the eleven count, and the keeper or an empty place is refused.
void IgLineupMakeOpeningBowler(FeButton* psControl)
{
    MATCHTEAM* pSide = s_sLineup.pSide;
    const int iSlot = FeButtonGetId(psControl) - kFirstPlaying;
    if (pSide == NULL || iSlot < 0 || iSlot >= kLineupSize)
        return;
    const CRICKETPLAYER* pPlayer = &pSide->m_asPlaying[iSlot];
    if (pPlayer->m_usId == 0 || RoleOf(pPlayer) == kRoleWicketKeeper)
        return;
    int16_t* asBowlers = pSide->m_asBowlerIds;
    const int16_t sId = (int16_t)pPlayer->m_usId;
    int iAt = -1;
    // Stops at the first match; -1 means he is not among the bowlers yet.
    for (int k = 0; k < kLineupBowlers && iAt < 0; ++k)
        if (asBowlers[k] == sId)
            iAt = k;
    // If he already opens, the two openers change ends of the pair. Choosing the second makes him
    // first, and choosing the first makes him second.
    if (iAt == 0 || iAt == 1) {
        const int16_t s = asBowlers[0];
        asBowlers[0] = asBowlers[1];
        asBowlers[1] = s;
    } else if (iAt > 1) {
        // A later bowler trades places with the first: with 7, 9, 4 in the list, choosing 4 gives
        // 4, 9, 7.
        asBowlers[iAt] = asBowlers[0];
        asBowlers[0] = sId;
    } else {
        // A man outside the list replaces the first bowler, who drops out of it: 7, 9, 4 becomes
        // 5, 9, 4 when 5 is chosen.
        asBowlers[0] = sId;
    }
    SetUpBowlersAndRefill();
}

void IgLineupSetCaptainFromButton(FeButton* psControl)
{
    MATCHTEAM* pSide = s_sLineup.pSide;
    const CRICKETPLAYER* pPlayer = ElevenShownBy(pSide, psControl);
    // Without a side the lookup gives NULL, so this test also guards the write through pSide. The
    // refill keeps the choice, because the new captain is in the eleven.
    if (pPlayer != NULL)
        pSide->m_sCaptainId = (int16_t)pPlayer->m_usId;
    IgLineupFill();
}

// Gives up a half-made swap. The name is enabled again before the pick is cleared, since the pick
// holds the id of the control to enable.
void IgLineupCancelPick(void)
{
    if (s_sLineup.iPendingPick == 0)
        return;
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen != NULL)
        IgButtonSetEnabled(IgFindButton(psScreen->pCurrentWindow, s_sLineup.iPendingPick), 1);
    s_sLineup.iPendingPick = 0;
}
