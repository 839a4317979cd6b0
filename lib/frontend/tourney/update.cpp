// After a competition match: the competition's recorder takes the result, a competition a
// human side has won earns its trophy bit and (once, after a played fixture) a win in the
// profile's counters, the squads' injuries heal by the days until the next fixture, and now
// and then a player of the match is newly injured. Also the load-game screen's slot buttons,
// which bring a saved competition back through the same update.
#include <cstdio>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "platform/os/os.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

// A finished tour's success rate, in percent.
constexpr float kTourCompletedRate = 75.0f;
// The screens a competition's end may be showing (competition won, tour ended): no new
// injury spoils them.
constexpr int kFirstEndScreen = 208;
constexpr int kLastEndScreen = 230;
// The injury roll: one chance in ten after each match (percent), a squad of three injured
// players gets no more.
constexpr uint32_t kInjuryChancePercent = 10;
constexpr int kMostInjuredInSquad = 3;
constexpr int kInjuryMessageBytes = 256;
// The slot buttons' texts, "slot 1" to "slot 8".
constexpr int kSaveSlots = 8;
constexpr int kLoadDescriptionButton = 10;

CRICKETTOURNAMENT* UpdateCurrent(void)
{
    return &FeGetRoot()->msTournament;
}

bool UpdatePlayed(const GENERICMATCH& s)
{
    return (s.Info & GENERICMATCH_INFO_PLAYED) != 0;
}

int TourCompleted(void)
{
    return FTourGetSuccessRate() >= kTourCompletedRate ? 1 : 0;
}

// Each tour's last fixture: its win counter grows only once that one is played.
const GENERICMATCH* AustraliaLongLast(const CRICKETTOURNAMENT& r) { return &r.AustraliaLongTour.Finals[2]; }
const GENERICMATCH* AustraliaShortLast(const CRICKETTOURNAMENT& r) { return &r.AustraliaShortTour.Finals[2]; }
const GENERICMATCH* CaribbeanLast(const CRICKETTOURNAMENT& r) { return &r.CaribbeanTour.Fixtures[16]; }
const GENERICMATCH* EnglandLongLast(const CRICKETTOURNAMENT& r) { return &r.EnglandLongTour.Fixtures[25]; }
const GENERICMATCH* EnglandShortLast(const CRICKETTOURNAMENT& r) { return &r.EnglandShortTour.Fixtures[12]; }
const GENERICMATCH* FullAshesAustraliaLast(const CRICKETTOURNAMENT& r) { return &r.FullAshesAustraliaTour.Finals[2]; }
const GENERICMATCH* FullAshesEnglandLast(const CRICKETTOURNAMENT& r) { return &r.FullAshesEnglandTour.Fixtures[22]; }
const GENERICMATCH* OdiTourLast(const CRICKETTOURNAMENT& r) { return &r.OdiTour.FinalThree; }
const GENERICMATCH* SouthAfricaLast(const CRICKETTOURNAMENT& r) { return &r.SouthAfricaTour.Final; }
const GENERICMATCH* SubContinentLast(const CRICKETTOURNAMENT& r) { return &r.SubContinentTour.FinalTwo; }
const GENERICMATCH* NzlAndZimLast(const CRICKETTOURNAMENT& r) { return &r.NzlAndZimTour.Fixtures[14]; }

// One competition of the dispatch: its recorder, its human-won test, its trophy bit and its
// column of win counters; a tour also names its last fixture.
struct S_AfterMatchRow {
    uint32_t eType;
    void (*pfnRecorder)(int bRecord);
    int (*pfnHumanWon)(void);
    int iTrophyBit;
    int iColumn;
    const GENERICMATCH* (*pfnLastFixture)(const CRICKETTOURNAMENT&);
};

const S_AfterMatchRow kasAfterMatch[] = {
    {TT_INTERNATIONAL_KNOCKOUT, IntlKnockoutUpdateAfterMatch, IntlKnockoutHumanWon, 1, 0, NULL},
    {TT_WORLD_CHAMPIONSHIP, WorldCupUpdateAfterMatch, WorldCupHumanWon, 2, 1, NULL},
    {TT_WORLD_SERIES, WorldSeriesUpdateAfterMatch, WorldSeriesHumanWon, 3, 2, NULL},
    {TT_TEST_SERIES, TestSeriesUpdateAfterMatch, TestSeriesHumanWon, 4, 3, NULL},
    {TT_ENGLISH_COUNTY_SEASON, EnglishSeasonUpdateAfterMatch, EnglishSeasonHumanWon, 5, 4, NULL},
    {TT_COUNTY_CHAMPIONSHIP, EnglishCountyChampionshipUpdateAfterMatch, EnglishCountyChampionshipHumanWon, 6, 5, NULL},
    {TT_NATIONAL_LEAGUE, EnglishCounty1DayUpdateAfterMatch, EnglishCounty1DayHumanWon, 7, 6, NULL},
    {TT_COUNTY_KNOCKOUT, EnglishCountyKnockoutUpdateAfterMatch, EnglishCountyKnockoutHumanWon, 8, 7, NULL},
    {TT_AUSTRALIAN_STATE_SEASON, AustralianSeasonUpdateAfterMatch, AustralianSeasonHumanWon, 9, 8, NULL},
    {TT_STATE_SHIELD, AustralianStateShieldUpdateAfterMatch, AustralianStateShieldHumanWon, 10, 9, NULL},
    {TT_STATE_ONE_DAY_CUP, AustralianState1DayUpdateAfterMatch, AustralianState1DayHumanWon, 11, 10, NULL},
    {TT_AUSTRALIA_LONG_TOUR, FTourAustraliaLongUpdateAfterMatch, TourCompleted, 12, 11, AustraliaLongLast},
    {TT_AUSTRALIA_SHORT_TOUR, FTourAustraliaShortUpdateAfterMatch, TourCompleted, 13, 12, AustraliaShortLast},
    {TT_CARIBBEAN_TOUR, FTourCaribbeanUpdateAfterMatch, TourCompleted, 14, 13, CaribbeanLast},
    {TT_ENGLAND_LONG_TOUR, FTourEnglandLongUpdateAfterMatch, TourCompleted, 15, 14, EnglandLongLast},
    {TT_ENGLAND_SHORT_TOUR, FTourEnglandShortUpdateAfterMatch, TourCompleted, 16, 15, EnglandShortLast},
    {TT_FULL_ASHES_AUSTRALIA_TOUR, FTourFullAshesAustraliaUpdateAfterMatch, TourCompleted, 17, 16,
     FullAshesAustraliaLast},
    {TT_FULL_ASHES_ENGLAND_TOUR, FTourFullAshesEnglandUpdateAfterMatch, TourCompleted, 18, 17, FullAshesEnglandLast},
    {TT_ODI_TOUR, FTourODITourUpdateAfterMatch, TourCompleted, 19, 18, OdiTourLast},
    {TT_SOUTH_AFRICA_TOUR, FTourSouthAfricaUpdateAfterMatch, TourCompleted, 20, 19, SouthAfricaLast},
    {TT_SUB_CONTINENT_TOUR, FTourSubContinentUpdateAfterMatch, TourCompleted, 21, 20, SubContinentLast},
    {TT_NEW_ZEALAND_ZIMBABWE_TOUR, FTourNzlAndZimUpdateAfterMatch, TourCompleted, 22, 21, NzlAndZimLast},
};

const S_AfterMatchRow* RowOf(uint32_t eType)
{
    for (const S_AfterMatchRow& s : kasAfterMatch)
        if (s.eType == eType)
            return &s;
    return NULL;
}

// Step 1: the recorder, then the trophy and the win.
void RecordAndAward(uint32_t eType, int bRecord)
{
    if (eType == TT_INTERNATIONAL_SEASON)
        return;
    const S_AfterMatchRow* ps = RowOf(eType);
    if (ps == NULL) {
        SetCurrentScreen(0);
        return;
    }
    ps->pfnRecorder(bRecord);
    if (!ps->pfnHumanWon())
        return;
    S_UserTrophies* psTrophies = TournamentCurrentTrophies();
    psTrophies->m_uTrophyFlags |= 1u << ps->iTrophyBit;
    if (bRecord != 1)
        return;
    if (ps->pfnLastFixture != NULL && !UpdatePlayed(*ps->pfnLastFixture(*UpdateCurrent())))
        return;
    // A byte: the count wraps after 255.
    psTrophies->m_aucWinCounts[ps->iColumn] = (uint8_t)(psTrophies->m_aucWinCounts[ps->iColumn] + 1);
}

int MonthOf(const GENERICMATCH& s)
{
    return (int)((s.Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK);
}
int DayOf(const GENERICMATCH& s)
{
    return (int)((s.Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK);
}

// The competition's own scratch copy for the look ahead (too big for the stack).
CRICKETTOURNAMENT s_sLookAhead;

// Step 2: every injured player of the database heals by the days to the next fixture.
void HealInjuries(void)
{
    const int iDays = TournamentDaysToNextFixture(UpdateCurrent());
    CRICKETPLAYER* pasPlayers = PlayerDbGetTable();
    for (int i = 0; i < kPlayerDbCount; ++i) {
        CRICKETPLAYER& s = pasPlayers[i];
        if (s.m_usId == 0 || s.m_uInjury == 0)
            continue;
        s.m_uInjury = (uint32_t)InjuryAdvanceDays((int)s.m_uInjury, iDays);
        if (((InjuryUnpack((int)s.m_uInjury) >> 8) & 0xff) == 0)
            s.m_uInjury = 0;
    }
}

int CurrentScreenId(void)
{
    const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
    return ps != NULL ? ps->usId : -1;
}

int InjuredInSquad(const CRICKETTEAMLIST& sList)
{
    int iInjured = 0;
    for (int k = 0; k < kSquadSize; ++k) {
        const CRICKETPLAYER* ps = sList.m_ausSquad[k] != 0 ? PlayerDbFindById(sList.m_ausSquad[k]) : NULL;
        iInjured += ps != NULL && ps->m_uInjury != 0 ? 1 : 0;
    }
    return iInjured;
}

// Step 3: one chance in ten that a player of the match is newly injured. The draws are taken
// in this order whatever the outcome, so a seeded run stays the same.
void MaybeInjure(void)
{
    const S_UserProfile* psUser = UserGetCurrent();
    if (psUser == NULL || !(psUser->m_uOptions & USER_OPT_INJURIES))
        return;
    const uint32_t uChance = RpRandomMT() % 100u;
    const int iScreen = CurrentScreenId();
    if ((iScreen >= kFirstEndScreen && iScreen <= kLastEndScreen) || uChance >= kInjuryChancePercent)
        return;
    const int iSide = (RpRandomMT() & 1u) ? 1 : 0;
    CRICKETMATCH* psMatch = MatchGetRecord();
    const int iTeam = (int)psMatch->m_asTeam[iSide].m_iTeamId;
    const CRICKETTEAMLIST* psList = iTeam >= 0 && iTeam < kTeamCount ? TeamListGetById(iTeam) : NULL;
    if (psList != NULL && InjuredInSquad(*psList) >= kMostInjuredInSquad)
        return;
    const int iMember = (int)(RpRandomMT() % (uint32_t)kLineupSize);
    const uint16_t usId = psMatch->m_asTeam[iSide].m_asPlaying[iMember].m_usId;
    CRICKETPLAYER* psPlayer = usId != 0 ? PlayerDbFindById(usId) : NULL;
    if (psPlayer == NULL)
        return;
    const int iRoll = TournamentRollInjury();
    if ((iRoll & 0xff) == 0)
        return;
    psPlayer->m_uInjury = (uint32_t)InjuryPack(iRoll);

    char szName[kPlayerNameSize + 1];
    snprintf(szName, sizeof(szName), "%.*s", kPlayerNameSize, psPlayer->m_szName);
    const CRICKETTEAM* psTeam = iTeam >= 0 && iTeam < kTeamCount ? TeamGetById(iTeam) : NULL;
    char szMessage[kInjuryMessageBytes] = "";
    InjuryFormatMessage(iRoll, szMessage, sizeof(szMessage), szName,
                        psTeam != NULL && psTeam->m_pszName != NULL ? psTeam->m_pszName : "", iSide);
    UtilStrLower(szMessage);
    FeMessageBox(szMessage, "ok", NULL, NULL);
}

}  // namespace

S_UserTrophies* TournamentCurrentTrophies(void)
{
    S_UserProfile* ps = UserGetCurrent();
    // The profile comes from a file: a difficulty out of range must not reach past the rows.
    int iDifficulty = ps->m_iDifficulty;
    if (iDifficulty < 0)
        iDifficulty = 0;
    if (iDifficulty >= kUserDifficulties)
        iDifficulty = kUserDifficulties - 1;
    return &ps->m_asTrophies[iDifficulty];
}

int TournamentDaysToNextFixture(const CRICKETTOURNAMENT* psRecord)
{
    // Looking ahead may move the copy on to its next stage: the competition stays as it is.
    memcpy(&s_sLookAhead, psRecord, sizeof(s_sLookAhead));
    GENERICMATCH* psFirst = TournamentNextUnplayedGame(&s_sLookAhead);
    if (psFirst == NULL)
        return 1;
    const GENERICMATCH sFirst = *psFirst;
    psFirst->Info |= GENERICMATCH_INFO_PLAYED;
    const GENERICMATCH* psSecond = TournamentNextUnplayedGame(&s_sLookAhead);
    if (psSecond == NULL)
        return 1;
    const int iMonth1 = MonthOf(sFirst), iMonth2 = MonthOf(*psSecond);
    const int iDay1 = DayOf(sFirst), iDay2 = DayOf(*psSecond);
    if (iMonth1 == iMonth2)
        return iDay2 > iDay1 ? iDay2 - iDay1 : iDay1 - iDay2;
    // However many months lie between, a later month counts as the next one.
    return iMonth2 > iMonth1 ? iDay2 - iDay1 + 31 : 1;
}

int TournamentRollInjury(void)
{
    return InjuryRollForCompetition();
}

void TournamentUpdateAfterMatch(int bRecord)
{
    const uint32_t eType = UpdateCurrent()->eType;
    RecordAndAward(eType, bRecord);
    if (eType != TT_EXHIBITION && eType != TT_PRACTICE) {
        HealInjuries();
        MaybeInjure();
    }
    UnlockAwardForTournament(eType);
}

int OnLoadSlotX(void* pTarget)
{
    const char* pszSlot = pTarget != NULL ? FeButtonGetText((FeButton*)pTarget) : NULL;
    if (pszSlot == NULL)
        return FE_HANDLED;
    int iSlot = -1;
    for (int k = 0; k < kSaveSlots && iSlot < 0; ++k) {
        char szName[16];
        snprintf(szName, sizeof(szName), "slot %d", k + 1);
        if (PlatStrCaseCmp(pszSlot, szName) == 0)
            iSlot = k;
    }
    if (iSlot < 0)
        return FE_HANDLED;
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    const FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    FeButton* psDescription = psWindow != NULL ? ListFindButton(psWindow->pButtons, kLoadDescriptionButton) : NULL;
    const char* pszDescription = psDescription != NULL ? FeButtonGetText(psDescription) : NULL;
    if (pszDescription == NULL)
        return FE_HANDLED;
    switch (UserLoadSlot(iSlot, pszDescription)) {
    case USER_SAVE_OK:
        InitTournamentQueues(UpdateCurrent(), 1);
        OnScoreCardTriangle(NULL);
        TournamentUpdateAfterMatch(0);
        break;
    case USER_SAVE_MID_MATCH:
        InitTournamentQueues(UpdateCurrent(), 1);
        MatchSetupSyncFromMatch();
        GameStateSet(GS_UNLOADING_FRONT_END);
        break;
    default:
        break;
    }
    return FE_HANDLED;
}
