// The world championship: the settings continue, the host region map, the team select panel,
// the start with its human sides queued for squad selection, the stage screens (first round,
// super six, semi-finals, final), the three standings screens, the recorder the after-match
// update calls after every fixture, and the winner screen.
#include "platform/os/os.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// Settings screen controls.
constexpr int kSeasonToggle = 3;
constexpr int kOversCaption = 15;
// Region select screen controls.
constexpr int kWorldChampRegionToggle = 2;
// Label arrays are indexed from this id, so control 13 sits at index 3.
constexpr int kFirstMapLabel = 10;
constexpr int kMapLabels = 10;
// Team select panel controls.
constexpr int kWorldChampPanelName = 75;
constexpr int kPanelRating = 105;
// This is a team id, not a control id. The 69 in the table below is a toggle's control number and
// has nothing to do with it.
constexpr int kNoTeamInPanel = 69;

constexpr int kDefaultOvers = 20;

// The host regions: the toggle's caption, the parameter the competition is built with, the
// map labels shown and the map window that grows. Any other caption hosts in region 5 and
// opens nothing.
struct REGION {
    const char* pszCaption;
    int iParameter;
    // Control ids, padded with 0. Just the first iLabels entries are read, so the padding never
    // reaches the index arithmetic.
    int aiLabels[3];
    int iLabels;
    // This id must also appear in kMapWindows, or the window would stay grown after another region
    // is picked.
    int iWindow;
};
constexpr REGION kWorldChampRegions[] = {
    {"australia & new zealand", 1, {14, 15, 0}, 2, 14},
    {"england & wales", 2, {11, 0, 0}, 1, 11},
    {"india, pakistan & sri lanka", 3, {13, 19, 18}, 3, 13},
    {"south africa & zimbabwe", 4, {16, 12, 0}, 2, 16},
    {"west indies", 5, {10, 0, 0}, 1, 10},
};
// The same parameter as the west indies row, so an unknown caption builds the same competition but
// leaves the map closed.
constexpr int kWorldChampOtherRegion = 5;
// The windows told to shrink on every map update. Window 17 is in the list although no region
// grows it.
constexpr int kMapWindows[] = {10, 11, 13, 14, 16, 17};

// The team select toggles, in the order their sides are queued.
struct NATION {
    int iControl;
    int iTeam;
};
// Row order matters: OnGoToWorldCupDay walks this table from the top, so it decides which human
// side picks its squad first.
constexpr NATION kWorldChampNations[] = {
    {4, TEAM_AUSTRALIA},     {9, TEAM_ENGLAND},      {14, TEAM_NEW_ZEALAND}, {19, TEAM_SOUTH_AFRICA},
    {24, TEAM_PAKISTAN},     {29, TEAM_INDIA},       {34, TEAM_SRI_LANKA},   {39, TEAM_WEST_INDIES},
    {44, TEAM_ZIMBABWE},     {49, TEAM_BANGLADESH},  {54, TEAM_CANADA},      {59, TEAM_KENYA},
    {64, TEAM_NETHERLANDS},  {69, TEAM_NAMIBIA},
};
// Stops the build if the team enumeration is renumbered, so these ids cannot shift unnoticed.
static_assert(TEAM_AUSTRALIA == 0 && TEAM_ENGLAND == 7 && TEAM_NEW_ZEALAND == 23 && TEAM_SOUTH_AFRICA == 30 &&
              TEAM_PAKISTAN == 27 && TEAM_INDIA == 13 && TEAM_SRI_LANKA == 32 && TEAM_WEST_INDIES == 39 &&
              TEAM_ZIMBABWE == 43 && TEAM_BANGLADESH == 1 && TEAM_CANADA == 3 && TEAM_KENYA == 15 &&
              TEAM_NETHERLANDS == 21 && TEAM_NAMIBIA == 20);

// The championship shares the one tournament record held in the front end root. Every handler here
// reads and writes that same object.
CRICKETTOURNAMENT* WorldChampRecord(void)
{
    return &FeGetRoot()->msTournament;
}

// Returns a reference into the record, not a copy, so callers see whatever the tournament engine
// writes there later.
S_WorldCupPart& WorldChampCup(void)
{
    return WorldChampRecord()->WorldCup;
}

FeWindow* WorldChampWindow0(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeWindow* WorldChampWindow0(int iScreen)
{
    return FeGetScreenWindow(iScreen, 0);
}

// Accepts a null window and answers NULL, which lets callers chain a window lookup and a control
// lookup and test just the final result.
FeButton* WorldChampControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// The screen a transition-in handler was sent to; the current one when it came without.
FeScreen* WorldChampTargetScreen(void* pTarget)
{
    return pTarget != NULL ? (FeScreen*)pTarget : FeGetRoot()->mpCurrentScreen;
}

void WorldChampSetCaption(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

// Ignores case and treats a control without text as not matching. The "user" test in
// OnGoToWorldCupDay is stricter and does not use this.
bool Reads(const FeButton* psButton, const char* pszText)
{
    const char* psz = FeButtonGetText(psButton);
    return psz != NULL && PlatStrCaseCmp(psz, pszText) == 0;
}

// A team of a fixture or a standings row; a saved id outside the table reads as the null team.
const CRICKETTEAM* Team(int iTeam)
{
    return TeamGetById(iTeam >= 0 && iTeam < kTeamCount ? iTeam : kTeamCount);
}

// Sets a destination and a tick handler instead of the final position, so the slider moves there
// over later ticks. A missing control or one of another type is left untouched.
void WorldChampSlideTo(FeButton* psSlider, int iTarget)
{
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER)
        return;
    psSlider->sSlider.sTarget = (int16_t)iTarget;
    psSlider->sSlider.uFlags |= FESF_DIRTY;
    psSlider->sSlider.pfnTick = FeSliderSlideTick;
}

// The fixture to show next. The engine answers nothing once when a stage runs out and writes
// the next stage on the following call: that call is made here, so a panel shows the next
// stage's first fixture rather than nothing.
GENERICMATCH* NextFixture(void)
{
    CRICKETTOURNAMENT* psRecord = WorldChampRecord();
    // The stage has to be noted before the call, because the call itself may move SubType on.
    const uint32_t uStage = psRecord->SubType;
    GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    // Ask again only if the stage changed. An empty answer with the stage unchanged means there is
    // nothing left to play, and the caller gets NULL.
    if (psNext == NULL && psRecord->SubType != uStage)
        psNext = TournamentNextUnplayedGame(psRecord);
    return psNext;
}

bool WorldChampPlayed(const GENERICMATCH& s)
{
    return (s.Info & GENERICMATCH_INFO_PLAYED) != 0;
}

// Badges 200 and 201, the venue line and the names 24 and 25 of a window from a fixture.
void ShowFixture(FeWindow* psWindow, const GENERICMATCH* psFixture, int iBadge1, int iBadge2, int iVenue, int iName1,
                 int iName2)
{
    SyncTeamLogosAndStadiumWithMatch_("at ", psFixture, WorldChampControl(psWindow, iBadge1), WorldChampControl(psWindow, iBadge2),
                                      WorldChampControl(psWindow, iVenue), WorldChampControl(psWindow, iName1), WorldChampControl(psWindow, iName2));
}

// A played fixture's result ("aus def. eng") as one line; " " while it is unplayed.
void ResultLine(const GENERICMATCH& s, FeButton* psLine)
{
    if (psLine == NULL)
        return;
    if (WorldChampPlayed(s))
        GenericMatchResultIntoButtonsGeneric(&s, NULL, psLine);
    else
        FeButtonSetText(psLine, " ");
}

// The panel of the first-round and super six day screens after a fixture: the next one, or
// the stage's end, and the result of the one just played.
void StagePanel(int iScreen, const char* pszOver, const GENERICMATCH* psPlayed)
{
    // The pszOver caption appears only when NextFixture finds nothing even after its second try.
    // Without a played fixture, controls 30 and 31 keep their old text.
    FeWindow* psWindow = WorldChampWindow0(iScreen);
    GENERICMATCH* psNext = NextFixture();
    if (psNext != NULL)
        ShowFixture(psWindow, psNext, 200, 201, 17, 24, 25);
    else
        WorldChampSetCaption(WorldChampControl(psWindow, 17), pszOver);
    if (psPlayed != NULL)
        GenericMatchResultIntoButtons(psPlayed, WorldChampControl(psWindow, 30), WorldChampControl(psWindow, 31));
}

// The order matters: the result is added first and the rows sorted afterwards, so the sort works
// on the new points.
void UpdateTable(GENERICSTANDING* psRows, int iRows, const GENERICMATCH* psPlayed)
{
    TournamentUpdateStandings(psRows, iRows, psPlayed, kPointsWorldChampionship);
    TournamentSortStandings(WorldChampRecord(), psRows, iRows);
}

// A team's ratings on three sliders (ratings 3, 2 and 1) and a caption (rating 0).
void WorldChampShowRatings(FeWindow* psWindow, int iTeam, int iSlider3, int iSlider2, int iSlider1, int iNumber)
{
    // The range is checked before the lookup because the team id comes from a fixture in the
    // record. An id outside the table leaves the sliders and the caption as they were.
    const uint8_t* puc = iTeam >= 0 && iTeam < kTeamCount ? TeamListGetRatings(iTeam) : NULL;
    if (puc == NULL)
        return;
    WorldChampSlideTo(WorldChampControl(psWindow, iSlider3), puc[3]);
    WorldChampSlideTo(WorldChampControl(psWindow, iSlider2), puc[2]);
    WorldChampSlideTo(WorldChampControl(psWindow, iSlider1), puc[1]);
    char sz[16];
    WorldChampSetCaption(WorldChampControl(psWindow, iNumber), FeIntToText(puc[0], sz));
}

// The map handlers' shared start: the region toggle and labels 10 to 19 of window 0 of the
// current screen, then the map.
int SyncMap(const char* pszWho)
{
    // pszWho is used for the log lines only. Every path answers FE_HANDLED, so a missing screen or
    // window is logged and not reported to the caller.
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL) {
        LogPrintf("(%s) : Invalid Screen Pointer!!!\n", pszWho);
        return FE_HANDLED;
    }
    FeWindow* psWindow = WorldChampWindow0(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(%s) : Invalid Window Pointer!!!\n", pszWho);
        return FE_HANDLED;
    }
    // Labels that do not exist go into the array as NULL. WorldCupSyncMapWithLabel decides which
    // of them it can do without.
    FeButton* apsLabels[kMapLabels];
    for (int i = 0; i < kMapLabels; ++i)
        apsLabels[i] = WorldChampControl(psWindow, kFirstMapLabel + i);
    WorldCupSyncMapWithLabel(WorldChampControl(psWindow, kWorldChampRegionToggle), apsLabels);
    return FE_HANDLED;
}

// The team select panel of the side under the pointer.
FeListNode* CurrentControls(void)
{
    // Uses the current window rather than window 0, so the same handlers serve whichever panel has
    // the pointer. The result is NULL when there is no current screen or window.
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    return psWindow != NULL ? psWindow->pButtons : NULL;
}

// A standings row on six controls: the team's flag glyph and code, won, lost, tied, points.
void WriteRow(FeButton* const aps[6], const GENERICSTANDING& r)
{
    // Team() maps an id outside the table to the null team, so psTeam can be read without a
    // further check.
    const CRICKETTEAM* psTeam = Team((int)r.Team);
    // The glyph is a single character code, so it needs a terminator to be passed as text.
    const char szGlyph[2] = {(char)psTeam->m_uFlagGlyph, '\0'};
    char sz[16];
    FeButtonSetText(aps[0], szGlyph);
    FeButtonSetText(aps[1], FeLowerText(psTeam->m_pszCode));
    FeButtonSetText(aps[2], FeIntToText(r.Won, sz));
    FeButtonSetText(aps[3], FeIntToText(r.Lost, sz));
    FeButtonSetText(aps[4], FeIntToText(r.Tied, sz));
    FeButtonSetText(aps[5], FeIntToText(r.Points, sz));
}

// The six controls from iFirst on; false when one of them is missing.
bool RowControls(FeWindow* psWindow, int iFirst, FeButton* aps[6])
{
    bool bAll = true;
    // The lookup stands left of the && so that it runs for all six entries. With the operands
    // swapped, the first miss would leave the rest of aps unset.
    for (int k = 0; k < 6; ++k)
        bAll = (aps[k] = WorldChampControl(psWindow, iFirst + k)) != NULL && bAll;
    return bAll;
}

// One group's rows on its controls (first, first + 10, ...); a row is written only when its
// six controls exist.
void GroupRows(FeWindow* psWindow, const GENERICSTANDING* psRows, int iFirst)
{
    // Rows lie ten ids apart: with iFirst 10, row 1 uses controls 20 to 25. The groups start at 10
    // and 80, so there is room for seven rows before the first would run into the second.
    for (int i = 0; i < kWorldCupGroupTeams; ++i) {
        FeButton* aps[6];
        if (RowControls(psWindow, iFirst + 10 * i, aps))
            WriteRow(aps, psRows[i]);
    }
}

// A semi-final's pairing on the standings screen: ground, badges, codes and result; nothing
// unless all six controls exist.
void SemiRow(FeWindow* psWindow, const GENERICMATCH& s, int iVenue, int iBadgeB, int iBadgeA, int iCodeB, int iCodeA,
             int iResult)
{
    // The B side comes before the A side in the parameters, for badges as well as codes. Keep that
    // order when adding a call, since all the ids are plain ints and a swap would compile.
    FeButton* psVenue = WorldChampControl(psWindow, iVenue);
    FeButton* psBadgeB = WorldChampControl(psWindow, iBadgeB);
    FeButton* psBadgeA = WorldChampControl(psWindow, iBadgeA);
    FeButton* psCodeB = WorldChampControl(psWindow, iCodeB);
    FeButton* psCodeA = WorldChampControl(psWindow, iCodeA);
    FeButton* psResult = WorldChampControl(psWindow, iResult);
    if (psVenue == NULL || psBadgeB == NULL || psBadgeA == NULL || psCodeB == NULL || psCodeA == NULL ||
        psResult == NULL)
        return;
    for (FeButton* ps : {psVenue, psBadgeB, psBadgeA, psCodeB, psCodeA, psResult})
        FeButtonSetVisible(ps, 1);
    // The venue id is packed into the Info word next to flags such as the played bit, so it must
    // be shifted down and masked.
    const int iVenueId = (int)((s.Info >> GENERICMATCH_INFO_VENUE_SHIFT) & GENERICMATCH_INFO_VENUE_MASK);
    const char* const* ppszInfo = StadiumGetInfo(iVenueId);
    // Both the stadium entry and its display name may be absent. Either case ends as a single
    // space, which clears an older ground name.
    const char* pszGround = ppszInfo != NULL ? ppszInfo[STADIUM_DISPLAY_NAME] : NULL;
    FeButtonSetText(psVenue, pszGround != NULL ? FeLowerText(pszGround) : " ");
    const CRICKETTEAM* psB = Team(s.TeamB);
    const CRICKETTEAM* psA = Team(s.TeamA);
    FeButtonSetTexture(psBadgeB, psB->m_pszLogo);
    FeButtonSetTexture(psBadgeA, psA->m_pszLogo);
    FeButtonSetText(psCodeB, FeLowerText(psB->m_pszCode));
    FeButtonSetText(psCodeA, FeLowerText(psA->m_pszCode));
    GenericMatchResultIntoButtonsGeneric(&s, NULL, psResult);
}

}  // namespace

// Compares without regard to case. No caption at all gives 0, while a caption that is not in the
// table gives 5; "England & Wales" gives 2.
int WorldCupRegionParameter(const char* pszCaption)
{
    if (pszCaption == NULL)
        return 0;
    for (const REGION& r : kWorldChampRegions)
        if (PlatStrCaseCmp(pszCaption, r.pszCaption) == 0)
            return r.iParameter;
    return kWorldChampOtherRegion;
}

// Reads the leading digits and ignores what follows: "50 overs" gives 50, while "overs" or a null
// caption gives 20.
int WorldCupOversFromCaption(const char* pszCaption)
{
    if (pszCaption == NULL)
        return kDefaultOvers;
    int iOvers = 0;
    // Digits stop being added once the value reaches 10000, so a long caption cannot overflow the
    // int. "12345" stays at 12345 and then falls back to 20 in the range check. The cast is needed
    // because isdigit is undefined for negative char values.
    for (const char* p = pszCaption; isdigit((unsigned char)*p); ++p)
        iOvers = iOvers < 10000 ? iOvers * 10 + (*p - '0') : iOvers;
    // No leading digits (or "0") would start a championship whose innings have no overs.
    return iOvers > 0 && iOvers <= 10000 ? iOvers : kDefaultOvers;
}

// apsLabels[i] must be the control with id 10 + i. The map is rebuilt from the toggle's caption on
// every call, so no earlier choice has to be remembered.
void WorldCupSyncMapWithLabel(FeButton* psToggle, FeButton* const apsLabels[10])
{
    // Labels 12, 15, 18 and 19 are not required. They may be NULL, which is why the loops below
    // test each label again.
    const int aiRequired[] = {10, 11, 13, 14, 16, 17};
    bool bAll = psToggle != NULL && apsLabels != NULL;
    // bAll in the loop condition keeps a null apsLabels from being indexed.
    for (int i = 0; bAll && i < 6; ++i)
        bAll = apsLabels[aiRequired[i] - kFirstMapLabel] != NULL;
    if (!bAll) {
        LogPrintf("(WorldCupSyncMapWithLabel) : Inavlid Pointer!!!\n");
        return;
    }
    // Everything is hidden first, so the labels of the previous region disappear without knowing
    // which region that was.
    for (int i = 0; i < kMapLabels; ++i)
        if (apsLabels[i] != NULL)
            FeButtonSetVisible(apsLabels[i], 0);
    // All windows get the shrink handler before the chosen one gets the grow handler. A window has
    // one pfnTick, so the later assignment wins; in the reverse order the chosen window would
    // shrink too.
    for (int iWindow : kMapWindows)
        if (FeWindow* ps = FeGetScreenWindow(kWorldCupRegionScreen, iWindow))
            ps->pfnTick = FeWindowShrinkTick;
    const char* pszChoice = FeButtonGetText(psToggle);
    for (const REGION& r : kWorldChampRegions) {
        if (pszChoice == NULL || PlatStrCaseCmp(pszChoice, r.pszCaption) != 0)
            continue;
        // For "india, pakistan & sri lanka" this shows labels 13, 19 and 18, which are indices 3,
        // 9 and 8, and then grows window 13.
        for (int i = 0; i < r.iLabels; ++i)
            if (FeButton* ps = apsLabels[r.aiLabels[i] - kFirstMapLabel])
                FeButtonSetVisible(ps, 1);
        if (FeWindow* ps = FeGetScreenWindow(kWorldCupRegionScreen, r.iWindow))
            ps->pfnTick = FeWindowGrowTick;
        return;
    }
}

// With bRecord zero nothing is recorded and no table changes, but the stage's screen is still
// refilled and opened.
void WorldCupUpdateAfterMatch(int bRecord)
{
    CRICKETTOURNAMENT* psRecord = WorldChampRecord();
    // The fixture just played is still the first unplayed one.
    TournamentNextUnplayedGame(psRecord);
    // The call above drops its answer. If that was the empty answer at a stage change, as
    // described at NextFixture, this second call still finds a fixture.
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    if (psPlayed != NULL && bRecord)
        TournamentRecordFixture(psPlayed);
    S_WorldCupPart& sCup = psRecord->WorldCup;
    const bool bCount = psPlayed != NULL && bRecord;
    // The stage is chosen here, before StagePanel looks for the next fixture and possibly moves
    // SubType on. The last match of the first round therefore still updates the group tables and
    // returns to the first round screen.
    switch (psRecord->SubType) {
    case TST_FIRSTROUND:
        // The fixture is offered to every group without checking where its teams belong; finding
        // the rows is left to TournamentUpdateStandings.
        if (bCount)
            for (int g = 0; g < kWorldCupGroups; ++g)
                UpdateTable(sCup.GroupStandings[g], kWorldCupGroupTeams, psPlayed);
        StagePanel(kWorldCupFirstRoundScreen, "first round over", psPlayed);
        SetCurrentScreen(kWorldCupFirstRoundScreen);
        break;
    case TST_SECONDROUND:
        if (bCount)
            UpdateTable(sCup.SuperSixStandings, kWorldCupSuperSixTeams, psPlayed);
        StagePanel(kWorldCupSuperSixScreen, "super six over", psPlayed);
        SetCurrentScreen(kWorldCupSuperSixScreen);
        break;
    case TST_SEMIFINALS:
        TournamentNextUnplayedGame(psRecord);
        // This handler ignores its argument and looks its screen up by id, so it can be called
        // with NULL before the screen is current. The same holds for the final's handler below.
        OnWorldCupSemiFinalsTransitionIn(NULL);
        SetCurrentScreen(kWorldCupSemiFinalsScreen);
        break;
    case TST_FINALS:
        OnWorldCupFinalTransitionIn(NULL);
        // bEndShown makes the winner screen appear once. The first update after the final was
        // played sets it and opens that screen; later updates go to the final's screen.
        if (WorldChampPlayed(sCup.Final) && psRecord->bEndShown == 0) {
            psRecord->bEndShown = 1;
            SetCurrentScreen(kWorldCupWinnerScreen);
        } else {
            SetCurrentScreen(kWorldCupFinalScreen);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Settings and host region

int OnWorldCupSetupContinue(void*)
{
    // The "2003" season skips the region map and goes straight to team selection. If the toggle
    // cannot be found, the screen does not change.
    FeButton* psSeason = FeGetScreenButton(kWorldCupSettingsScreen, 0, kSeasonToggle);
    if (psSeason != NULL)
        SetCurrentScreen(Reads(psSeason, "2003") ? kWorldCupSetupScreen : kWorldCupRegionScreen);
    return FE_HANDLED;
}

int OnWorldCupRegionSelectTransitionIn(void*)
{
    return SyncMap("OnWorldCupRegionSelectTransitionInp");
}

int OnWorldCupRegionSelectL1(void* pTarget)
{
    // The button's own handler has to run first, so that the map is built from the caption the
    // toggle shows after the press.
    FeButtonOnL1(pTarget);
    return SyncMap("OnWorldCupRegionSelectL1p");
}

int OnWorldCupRegionSelectR1(void* pTarget)
{
    // As with L1, the toggle is handled before the map reads it.
    FeButtonOnR1(pTarget);
    return SyncMap("OnWorldCupRegionSelectR1p");
}

int OnWorldCupRegionSelectX(void*)
{
    // The chosen region is not stored here. OnGoToWorldCupDay reads it back from the toggle on the
    // region screen.
    SetCurrentScreen(kWorldCupSetupScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Team select

int WorldCupTeamOfControl(int iControl)
{
    // Control 29, for example, gives TEAM_INDIA. A control outside the table gives kNoTeamInPanel.
    for (const NATION& n : kWorldChampNations)
        if (n.iControl == iControl)
            return n.iTeam;
    return kNoTeamInPanel;
}

int OnWCMouseOver(void* pTarget)
{
    const int iTeam = WorldCupTeamOfControl(FeButtonGetId((FeButton*)pTarget));
    FeListNode* psControls = CurrentControls();
    if (psControls == NULL)
        return FE_HANDLED;
    // Slider 110 shows rating 3, 111 rating 2 and 112 rating 1, which is where the index 3 - k
    // below comes from. Rating 0 goes to the number caption.
    FeButton* aps[3] = {ListFindButton(psControls, 110), ListFindButton(psControls, 111),
                        ListFindButton(psControls, 112)};
    FeButton* psRating = ListFindButton(psControls, kPanelRating);
    FeButton* psName = ListFindButton(psControls, kWorldChampPanelName);
    // The panel is filled only when all five controls exist, so it never shows one team's name
    // beside another team's sliders because a control is missing.
    if (aps[0] == NULL || aps[1] == NULL || aps[2] == NULL || psRating == NULL || psName == NULL)
        return FE_HANDLED;
    if (const uint8_t* puc = TeamListGetRatings(iTeam)) {
        for (int k = 0; k < 3; ++k)
            WorldChampSlideTo(aps[k], puc[3 - k]);
        char sz[16];
        FeButtonSetText(psRating, FeIntToText(puc[0], sz));
    }
    FeButtonSetText(psName, FeLowerText(TeamGetById(iTeam)->m_pszName));
    return FE_HANDLED;
}

int OnWCContinueMouseOver(void* pTarget)
{
    // The standard pointer handling is kept; the rest empties the panel, since the continue button
    // stands for no team. Here each control is handled by itself and a missing one is skipped.
    OnMouseOver(pTarget);
    FeListNode* psControls = CurrentControls();
    if (psControls == NULL)
        return FE_HANDLED;
    for (int iId : {110, 111, 112})
        WorldChampSlideTo(ListFindButton(psControls, iId), 0);
    if (FeButton* ps = ListFindButton(psControls, kPanelRating))
        FeButtonSetText(ps, "0");
    if (FeButton* ps = ListFindButton(psControls, kWorldChampPanelName))
        FeButtonSetText(ps, " ");
    return FE_HANDLED;
}

// Builds the championship from controls on three screens: the overs from the settings, the host
// from the region map and the human sides from the current window.
int OnGoToWorldCupDay(void*)
{
    FeButton* psRegion = FeGetScreenButton(kWorldCupRegionScreen, 0, kWorldChampRegionToggle);
    FeRoot* psRoot = FeGetRoot();
    // This check comes before the queue and the record are touched, so a refused start leaves both
    // as they were.
    if (psRoot->mpCurrentScreen == NULL || psRoot->mpCurrentScreen->pCurrentWindow == NULL)
        return FE_REFUSED;
    FeButton* psOvers = FeGetScreenButton(kWorldCupSettingsScreen, 0, kOversCaption);
    const int iOvers = WorldCupOversFromCaption(psOvers != NULL ? FeButtonGetText(psOvers) : NULL);
    // Clears sides left in the queue from an earlier start; otherwise they would be asked for a
    // squad in this championship too.
    SquadSelectQueueReset();
    const int iMode = FeGetTournamentMode(TT_WORLD_CHAMPIONSHIP);
    const int iRegion = psRegion != NULL ? WorldCupRegionParameter(FeButtonGetText(psRegion)) : 0;
    CRICKETTOURNAMENT* psRecord = WorldChampRecord();
    // The host region counts only in custom mode; other modes pass 0 whatever the region toggle
    // says. The record must be built before the loop below marks human teams in it.
    InitTournament(TT_WORLD_CHAMPIONSHIP, (uint32_t)iMode, psRecord, iMode == TM_CUSTOM ? iRegion : 0, iOvers);

    FeListNode* psControls = psRoot->mpCurrentScreen->pCurrentWindow->pButtons;
    // With Australia and India set to "user", both are marked human and queued in that order. A
    // toggle missing from the window counts as not human.
    for (const NATION& n : kWorldChampNations) {
        FeButton* ps = psControls != NULL ? ListFindButton(psControls, n.iControl) : NULL;
        const char* psz = FeButtonGetText(ps);
        // Exactly "user", the terminator included.
        if (psz != NULL && strcmp(psz, "user") == 0) {
            TournamentSetHuman(psRecord, n.iTeam);
            SquadSelectQueuePush(n.iTeam);
        }
    }

    // The first round screen is filled now, although squad selection may be shown before it.
    FeWindow* psDay = WorldChampWindow0(kWorldCupFirstRoundScreen);
    GENERICMATCH* psFirst = TournamentNextUnplayedGame(psRecord);
    ShowFixture(psDay, psFirst, 200, 201, 17, 24, 25);
    if (psFirst != NULL)
        GenericMatchResultIntoButtons(psFirst, WorldChampControl(psDay, 30), WorldChampControl(psDay, 31));

    // Without human sides there is no squad to pick, and the first round opens directly.
    if (!SquadSelectQueueIsPending()) {
        SetCurrentScreen(kWorldCupFirstRoundScreen);
        return FE_HANDLED;
    }
    // Only the first side is taken here; any others stay in the queue.
    SquadSelectBegin(SquadSelectQueuePop(), kWorldCupSetupScreen, kWorldCupFirstRoundScreen, 0);
    SetCurrentScreen(kSquadSelectScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Stage screens

int OnWorldCupSuper6TransitionIn(void*)
{
    FeWindow* psWindow = WorldChampWindow0(kWorldCupSuperSixScreen);
    GENERICMATCH* psNext = NextFixture();
    if (psNext != NULL)
        ShowFixture(psWindow, psNext, 200, 201, 17, 24, 25);
    else
        WorldChampSetCaption(WorldChampControl(psWindow, 17), "super six over");
    // The loop runs to the end without a break, so psLatest is the last played fixture in array
    // order. It stays NULL until a super six match has been played.
    const GENERICMATCH* psLatest = NULL;
    for (const GENERICMATCH& s : WorldChampCup().SuperSixFixtures)
        if (WorldChampPlayed(s))
            psLatest = &s;
    if (psLatest != NULL) {
        GenericMatchResultIntoButtons(psLatest, WorldChampControl(psWindow, 30), WorldChampControl(psWindow, 31));
    } else {
        // Both lines are blanked so that a result from an earlier visit does not remain.
        WorldChampSetCaption(WorldChampControl(psWindow, 30), " ");
        WorldChampSetCaption(WorldChampControl(psWindow, 31), " ");
    }
    return FE_HANDLED;
}

int OnWorldCupSemiFinalsTransitionIn(void*)
{
    // The answer is not needed. The call gives the engine the chance to write the semi-finals
    // before they are read below.
    TournamentNextUnplayedGame(WorldChampRecord());
    FeWindow* psWindow = WorldChampWindow0(kWorldCupSemiFinalsScreen);
    const GENERICMATCH* pasSemis = WorldChampCup().SemiFinals;
    ResultLine(pasSemis[0], WorldChampControl(psWindow, 27));
    ShowFixture(psWindow, &pasSemis[0], 200, 201, 22, 24, 25);
    ResultLine(pasSemis[1], WorldChampControl(psWindow, 37));
    ShowFixture(psWindow, &pasSemis[1], 203, 204, 32, 34, 35);
    return FE_HANDLED;
}

int OnWorldCupFinalTransitionIn(void*)
{
    FeWindow* psWindow = WorldChampWindow0(kWorldCupFinalScreen);
    // A reference into the record, so it also shows anything the engine writes to the final during
    // the next call.
    const GENERICMATCH& sFinal = WorldChampCup().Final;
    GENERICMATCH* psNext = TournamentNextUnplayedGame(WorldChampRecord());
    if (FeButton* psContinue = WorldChampControl(psWindow, 4))
        UpdateContinueButton(psContinue, psNext != NULL);
    if (psNext != NULL) {
        WorldChampSetCaption(WorldChampControl(psWindow, 19), "next match");
        ShowFixture(psWindow, psNext, 200, 201, 22, 24, 25);
    } else {
        // ShowFixture writes the ground to control 22 and ResultLine then replaces it with the
        // result. In the other order the ground would overwrite the result.
        ShowFixture(psWindow, &sFinal, 200, 201, 22, 24, 25);
        WorldChampSetCaption(WorldChampControl(psWindow, 19), "championship over");
        ResultLine(sFinal, WorldChampControl(psWindow, 22));
    }
    // Both rating panels are taken from the final's own teams, whichever fixture is shown above.
    // Team B uses sliders 110 to 112 and number 105; team A uses 124 to 126 and number 120.
    if (WorldChampControl(psWindow, 105) != NULL && WorldChampControl(psWindow, 111) != NULL && WorldChampControl(psWindow, 112) != NULL)
        WorldChampShowRatings(psWindow, sFinal.TeamB, 110, 111, 112, 105);
    if (WorldChampControl(psWindow, 120) != NULL && WorldChampControl(psWindow, 125) != NULL && WorldChampControl(psWindow, 126) != NULL)
        WorldChampShowRatings(psWindow, sFinal.TeamA, 124, 125, 126, 120);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Standings screens

int OnWorldCupGroupStagesTransitionIn(void* pTarget)
{
    FeWindow* psWindow = WorldChampWindow0(WorldChampTargetScreen(pTarget));
    if (psWindow == NULL)
        return FE_HANDLED;
    GroupRows(psWindow, WorldChampCup().GroupStandings[0], 10);
    GroupRows(psWindow, WorldChampCup().GroupStandings[1], 80);
    return FE_HANDLED;
}

int OnWorldCupSuper6GroupStagesTransitionIn(void* pTarget)
{
    FeWindow* psWindow = WorldChampWindow0(WorldChampTargetScreen(pTarget));
    if (psWindow == NULL)
        return FE_HANDLED;
    const GENERICSTANDING* psRows = WorldChampCup().SuperSixStandings;
    // Two rows of a filled table cannot hold the same team, so equal ids mean the super six has
    // not been drawn. A zeroed table, for instance, would read as Australia in both rows.
    if (psRows[0].Team == psRows[1].Team) {
        psWindow->iState = FEWS_HIDDEN;
        return FE_HANDLED;
    }
    // Needed because an earlier visit, before the table was filled, may have hidden the window.
    psWindow->iState = FEWS_SHOWN;
    // First control of each row. From x on come the six standings controls, then the badge at x +
    // 6 and the net run rate at x + 7, so the first row uses 30 to 37.
    const int aiFirst[kWorldCupSuperSixTeams] = {30, 40, 50, 100, 110, 120};
    for (int i = 0; i < kWorldCupSuperSixTeams; ++i) {
        const int x = aiFirst[i];
        const GENERICSTANDING& r = psRows[i];
        FeButton* aps[6];
        FeButton* psRate = WorldChampControl(psWindow, x + 7);
        if (RowControls(psWindow, x, aps) && psRate != NULL) {
            WriteRow(aps, r);
            // Net run rate is the rate scored minus the rate conceded. Rates of 5.25 and 4.75 give
            // " 0.50", and the reverse gives "-0.50"; the space flag in the format keeps the
            // digits aligned.
            const float fRate = TournamentCalcRunRate((float)r.RunsFor, (float)r.OversFor) -
                                TournamentCalcRunRate((float)r.RunsAgainst, (float)r.OversAgainst);
            char sz[32];
            snprintf(sz, sizeof(sz), "% .2f", fRate);
            FeButtonSetText(psRate, sz);
        }
        // The badge does not depend on the row's other controls and is set even when the row
        // itself was skipped.
        if (FeButton* psBadge = WorldChampControl(psWindow, x + 6))
            FeButtonSetTexture(psBadge, Team((int)r.Team)->m_pszBadge);
    }
    return FE_HANDLED;
}

int OnWorldCupSemiGroupStagesTransitionIn(void* pTarget)
{
    FeWindow* psWindow = WorldChampWindow0(WorldChampTargetScreen(pTarget));
    if (psWindow == NULL)
        return FE_HANDLED;
    const GENERICMATCH* pasSemis = WorldChampCup().SemiFinals;
    // A side cannot play itself, so equal teams mean the semi-finals have not been drawn, and the
    // window is hidden.
    if (pasSemis[0].TeamA == pasSemis[0].TeamB) {
        psWindow->iState = FEWS_HIDDEN;
        return FE_HANDLED;
    }
    psWindow->iState = FEWS_SHOWN;
    // All controls of the first semi-final must exist before either is drawn. The second one's
    // controls are checked inside SemiRow.
    FeButton* apsFirst[6] = {WorldChampControl(psWindow, 22), WorldChampControl(psWindow, 200), WorldChampControl(psWindow, 201),
                             WorldChampControl(psWindow, 24), WorldChampControl(psWindow, 25),  WorldChampControl(psWindow, 27)};
    for (FeButton* ps : apsFirst)
        if (ps == NULL)
            return FE_HANDLED;
    SemiRow(psWindow, pasSemis[0], 22, 200, 201, 24, 25, 27);
    SemiRow(psWindow, pasSemis[1], 32, 203, 204, 34, 35, 37);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The winner

int OnWorldCupWinnerTransitionIn(void* pTarget)
{
    const int iWinner = GetWinnerOfMatch(&WorldChampCup().Final);
    // Unlike the standings screens, this handler does not fall back to the current screen when it
    // is called without a target.
    if (pTarget == NULL) {
        LogPrintf("(OnWorldCupWinnerTransitionInp) : Invalid Screen!!!\n");
        return FE_HANDLED;
    }
    // Without a winner inside the team table, the name and logo already on the screen are left
    // alone.
    if (iWinner < 0 || iWinner >= kTeamCount)
        return FE_HANDLED;
    FeWindow* psWindow = WorldChampWindow0((FeScreen*)pTarget);
    const CRICKETTEAM* psTeam = TeamGetById(iWinner);
    WorldChampSetCaption(WorldChampControl(psWindow, 11), FeLowerText(psTeam->m_pszName));
    if (FeButton* psLogo = WorldChampControl(psWindow, 7))
        FeButtonSetTexture(psLogo, psTeam->m_pszLogo);
    return FE_HANDLED;
}
