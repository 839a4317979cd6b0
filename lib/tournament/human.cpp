// Human sides: the flag of every team slot that says a user controls the team, set and read
// per type of competition. The seasons keep the flags of their competitions in the
// sub-records.
//
// A record may come from a save slot, so the dispatchers check the team id before any list
// is walked; a list is only ever walked over its fixed capacity.
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

bool ValidTeam(int iTeam) { return iTeam >= 0 && iTeam < kTeamCount; }

void LogHuman(int iTeam) { LogPrintf("%s is Human\n", TeamGetById(iTeam)->m_pszName); }

// Flags the first slot of the list that holds the team; an id not in the list changes
// nothing and logs nothing. A few competitions log before they set, the rest after.
enum E_LogOrder { LOG_AFTER, LOG_BEFORE };

void SetHumanInList(const uint32_t* puTeams, uint32_t* puHuman, int iSlots, int iTeam, E_LogOrder eOrder)
{
    for (int i = 0; i < iSlots; ++i) {
        if (puTeams[i] != static_cast<uint32_t>(iTeam))
            continue;
        if (eOrder == LOG_BEFORE)
            LogHuman(iTeam);
        puHuman[i] = 1;
        if (eOrder == LOG_AFTER)
            LogHuman(iTeam);
        return;
    }
}

uint32_t IsHumanInList(const uint32_t* puTeams, const uint32_t* puHuman, int iSlots, int iTeam)
{
    for (int i = 0; i < iSlots; ++i)
        if (puTeams[i] == static_cast<uint32_t>(iTeam))
            return puHuman[i];
    return 0;
}

// The same two steps for any part with plain Teams and Human arrays (one or two
// dimensions: both are walked as one list, the first division or group first).
template <typename PART>
void SetHumanInPart(PART& sPart, int iTeam, E_LogOrder eOrder = LOG_AFTER)
{
    constexpr int kSlots = static_cast<int>(sizeof(sPart.Teams) / sizeof(uint32_t));
    static_assert(sizeof(sPart.Human) == sizeof(sPart.Teams));
    SetHumanInList(reinterpret_cast<const uint32_t*>(sPart.Teams), reinterpret_cast<uint32_t*>(sPart.Human), kSlots,
                   iTeam, eOrder);
}

template <typename PART>
uint32_t IsHumanInPart(const PART& sPart, int iTeam)
{
    constexpr int kSlots = static_cast<int>(sizeof(sPart.Teams) / sizeof(uint32_t));
    return IsHumanInList(reinterpret_cast<const uint32_t*>(sPart.Teams), reinterpret_cast<const uint32_t*>(sPart.Human),
                         kSlots, iTeam);
}

// The international season has no competition engine: it answers as the shared stub does.
uint32_t IntlSeasonIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return 0; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Per type
// ---------------------------------------------------------------------------------------

void IntlKnockoutSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->IntlKnockout, iTeam); }
uint32_t IntlKnockoutIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->IntlKnockout, iTeam); }

void WorldCupSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->WorldCup, iTeam); }
uint32_t WorldCupIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->WorldCup, iTeam); }

void WorldSeriesSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->WorldSeries, iTeam); }
uint32_t WorldSeriesIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->WorldSeries, iTeam); }

void TestSeriesSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    S_TestSeriesPart& sSeries = psRecord->TestSeries;
    if (sSeries.TeamA == static_cast<uint32_t>(iTeam))
        sSeries.HumanA = 1;
    if (sSeries.TeamB == static_cast<uint32_t>(iTeam))
        sSeries.HumanB = 1;
    // Logged whether or not the team plays in the series.
    LogHuman(iTeam);
}

uint32_t TestSeriesIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    const S_TestSeriesPart& sSeries = psRecord->TestSeries;
    if (sSeries.TeamA == static_cast<uint32_t>(iTeam))
        return sSeries.HumanA;
    if (sSeries.TeamB == static_cast<uint32_t>(iTeam))
        return sSeries.HumanB;
    return 0;
}

void SharjahSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->Sharjah, iTeam); }
uint32_t SharjahIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->Sharjah, iTeam); }

void TestChampionshipSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->TestChampionship, iTeam); }
uint32_t TestChampionshipIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->TestChampionship, iTeam);
}

// The county championship and the national league share one layout.
void CountyLeagueSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    SetHumanInPart(psRecord->CountyChampionship, iTeam, LOG_BEFORE);
}
uint32_t CountyLeagueIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->CountyChampionship, iTeam);
}

void CountyKnockoutSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    SetHumanInPart(psRecord->CountyKnockout, iTeam, LOG_BEFORE);
}
uint32_t CountyKnockoutIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->CountyKnockout, iTeam); }

// Flagged in every competition of the season that holds the team.
void EnglishSeasonSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    S_EnglishSeasonPart& sSeason = psRecord->EnglishSeason;
    CountyLeagueSetHuman(TournamentSubRecord(&sSeason.League), iTeam);
    CountyLeagueSetHuman(TournamentSubRecord(&sSeason.Championship), iTeam);
    CountyKnockoutSetHuman(TournamentSubRecord(&sSeason.Knockout), iTeam);
}

// The national league holds every county: it alone is asked.
uint32_t EnglishSeasonIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return CountyLeagueIsHuman(TournamentSubRecord(&psRecord->EnglishSeason.League), iTeam);
}

// The state first-class competition and the one-day cup share one layout.
void StateCompSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->StateShield, iTeam); }
uint32_t StateCompIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->StateShield, iTeam); }

void AustralianSeasonSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    S_AustralianSeasonPart& sSeason = psRecord->AustralianSeason;
    StateCompSetHuman(TournamentSubRecord(&sSeason.Shield), iTeam);
    StateCompSetHuman(TournamentSubRecord(&sSeason.OneDayCup), iTeam);
}

uint32_t AustralianSeasonIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return StateCompIsHuman(TournamentSubRecord(&psRecord->AustralianSeason.OneDayCup), iTeam);
}

void FTourAustraliaLongSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->AustraliaLongTour, iTeam); }
uint32_t FTourAustraliaLongIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->AustraliaLongTour, iTeam);
}

// The short tour of Australia and the full ashes tour of Australia keep their teams alike.
void FTourAustraliaShortSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->AustraliaShortTour, iTeam); }
uint32_t FTourAustraliaShortIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->AustraliaShortTour, iTeam);
}

// The Caribbean tour and the New Zealand and Zimbabwe tour keep their teams alike.
void FTourCaribbeanSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->CaribbeanTour, iTeam); }
uint32_t FTourCaribbeanIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->CaribbeanTour, iTeam); }

// The long tour of England and the full ashes tour of England keep their teams alike.
void FTourEnglandLongSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->EnglandLongTour, iTeam); }
uint32_t FTourEnglandLongIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->EnglandLongTour, iTeam);
}

void FTourEnglandShortSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->EnglandShortTour, iTeam); }
uint32_t FTourEnglandShortIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->EnglandShortTour, iTeam);
}

void FTourODITourSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->OdiTour, iTeam); }
uint32_t FTourODITourIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { return IsHumanInPart(psRecord->OdiTour, iTeam); }

void FTourSouthAfricaSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->SouthAfricaTour, iTeam); }
uint32_t FTourSouthAfricaIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->SouthAfricaTour, iTeam);
}

void FTourSubContinentSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam) { SetHumanInPart(psRecord->SubContinentTour, iTeam); }
uint32_t FTourSubContinentIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    return IsHumanInPart(psRecord->SubContinentTour, iTeam);
}

// ---------------------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------------------

namespace {

struct HUMANFNS {
    void (*pfnSet)(CRICKETTOURNAMENT*, int);
    uint32_t (*pfnIs)(CRICKETTOURNAMENT*, int);
};

// By E_TournamentType; the exhibition and the challenges keep no flags.
const HUMANFNS kHumanFns[] = {
    {NULL, NULL},
    {NULL, IntlSeasonIsHuman},
    {IntlKnockoutSetHuman, IntlKnockoutIsHuman},
    {WorldCupSetHuman, WorldCupIsHuman},
    {WorldSeriesSetHuman, WorldSeriesIsHuman},
    {TestSeriesSetHuman, TestSeriesIsHuman},
    {SharjahSetHuman, SharjahIsHuman},
    {TestChampionshipSetHuman, TestChampionshipIsHuman},
    {EnglishSeasonSetHuman, EnglishSeasonIsHuman},
    {CountyLeagueSetHuman, CountyLeagueIsHuman},
    {CountyLeagueSetHuman, CountyLeagueIsHuman},
    {CountyKnockoutSetHuman, CountyKnockoutIsHuman},
    {AustralianSeasonSetHuman, AustralianSeasonIsHuman},
    {StateCompSetHuman, StateCompIsHuman},
    {StateCompSetHuman, StateCompIsHuman},
    {NULL, NULL},
    {FTourAustraliaLongSetHuman, FTourAustraliaLongIsHuman},
    {FTourAustraliaShortSetHuman, FTourAustraliaShortIsHuman},
    {FTourCaribbeanSetHuman, FTourCaribbeanIsHuman},
    {FTourEnglandLongSetHuman, FTourEnglandLongIsHuman},
    {FTourEnglandShortSetHuman, FTourEnglandShortIsHuman},
    {FTourAustraliaShortSetHuman, FTourAustraliaShortIsHuman},
    {FTourEnglandLongSetHuman, FTourEnglandLongIsHuman},
    {FTourODITourSetHuman, FTourODITourIsHuman},
    {FTourSouthAfricaSetHuman, FTourSouthAfricaIsHuman},
    {FTourSubContinentSetHuman, FTourSubContinentIsHuman},
    {FTourCaribbeanSetHuman, FTourCaribbeanIsHuman},
};
static_assert(sizeof(kHumanFns) / sizeof(kHumanFns[0]) == TT_NEW_ZEALAND_ZIMBABWE_TOUR + 1);

// The functions of the record's type; NULL for a type outside the table, logged unless it is
// the practice nets (a type that names no competition on purpose).
const HUMANFNS* HumanFns(const CRICKETTOURNAMENT* psRecord, const char* pszWho)
{
    const uint32_t eType = psRecord->eType;
    if (eType < sizeof(kHumanFns) / sizeof(kHumanFns[0]))
        return &kHumanFns[eType];
    if (eType != TT_PRACTICE)
        LogPrintf("(%s) : Invalid type %u\n", pszWho, eType);
    return NULL;
}

}  // namespace

void TournamentSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    if (psRecord == NULL) {
        LogPrintf("(TournamentSetHuman) : Invalid Pointer Passed\n");
        return;
    }
    if (!ValidTeam(iTeam)) {
        LogPrintf("(TournamentSetHuman) : Invalid team id %d\n", iTeam);
        return;
    }
    const HUMANFNS* psFns = HumanFns(psRecord, "TournamentSetHuman");
    if (psFns != NULL && psFns->pfnSet != NULL)
        psFns->pfnSet(psRecord, iTeam);
}

uint32_t TournamentIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam)
{
    if (psRecord == NULL) {
        LogPrintf("(TournamentIsHuman) : Invalid Pointer Passed\n");
        return 0;
    }
    if (!ValidTeam(iTeam)) {
        LogPrintf("(TournamentIsHuman) : Invalid team id %d\n", iTeam);
        return 0;
    }
    const HUMANFNS* psFns = HumanFns(psRecord, "TournamentIsHuman");
    return psFns != NULL && psFns->pfnIs != NULL ? psFns->pfnIs(psRecord, iTeam) : 0;
}
