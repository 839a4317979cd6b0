// Starting a competition: InitTournament prepares the record, the match record and the
// statistics a competition collects, and hands over to the set-up of the type and mode,
// which writes stage, teams and fixtures. Also the two statistics resets that the
// new-season builders run again.
#include <cstring>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

// =======================================================================================
// Statistics resets
// =======================================================================================

namespace {

// The bits of the eight innings-figure words (148..176) that a competition does not own and
// keeps; the rest is cleared when a competition starts.
constexpr uint32_t kInningsWordsKept[8] = {
    0x80000000u,   // balls faced, sixes, fours
    0x80000000u,   // highest score, overs, maidens
    0x80000000u,   // wickets, runs conceded, innings
    0xffe00000u,   // not outs, runs
    0xf8000000u,   // fifties, hundreds, matches
    0xfffff000u,   // legal balls bowled
    0xffffe000u,   // five-wicket hauls, ten-wicket innings
    0xfffc0000u,   // catches, stumpings
};
constexpr size_t kInningsWordsOffset = offsetof(CRICKETPLAYER, m_uFaced);
static_assert(offsetof(CRICKETPLAYER, m_uFielding) == kInningsWordsOffset + 7 * sizeof(uint32_t));

}  // namespace

void TournamentResetPlayerStats(void)
{
    CRICKETPLAYER* psPlayers = PlayerDbGetTable();
    for (int i = 0; i < kPlayerDbCount; ++i) {
        CRICKETPLAYER& sPlayer = psPlayers[i];
        uint8_t* pWords = reinterpret_cast<uint8_t*>(&sPlayer) + kInningsWordsOffset;
        for (int w = 0; w < 8; ++w) {
            uint32_t uWord;
            memcpy(&uWord, pWords + 4 * w, sizeof(uWord));
            uWord &= kInningsWordsKept[w];
            memcpy(pWords + 4 * w, &uWord, sizeof(uWord));
        }
        sPlayer.m_uInjury = 0;
        memset(sPlayer.m_asFormat, 0, sizeof(sPlayer.m_asFormat));
    }
}

void TournamentResetTeamListStats(void)
{
    CRICKETTEAMLIST* psLists = TeamListGetTable();
    for (int i = 0; i < kTeamCount; ++i)
        memset(psLists[i].m_aucStats, 0, sizeof(psLists[i].m_aucStats));
}

// =======================================================================================
// The step of each type
// =======================================================================================

namespace {

// A step may overwrite the mode it finds before it calls the set-up; the set-up may set it
// again.
using INITSTEPFN = void (*)(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter);

int ParamInt(TOURNAMENTPARAM iParameter) { return static_cast<int>(iParameter); }

void IntlSeasonInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    // No competition engine: the front end plays the season by itself.
    psRecord->eMode = TM_CUSTOM;
}

void IntlKnockoutInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    psRecord->eMode = TM_DEFAULT;
    InternationalKnockoutDefault(TournamentParameterBlock(iParameter), psRecord);
}

void WorldCupInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    TournamentSetDefaultFormat(1);
    if (psRecord->eMode == TM_DEFAULT)
        WorldCupDefault(psRecord);
    else
        WorldCupCustom(psRecord, ParamInt(iParameter));
}

void WorldSeriesInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    psRecord->eMode = TM_CUSTOM;
    WorldSeriesCustom(psRecord, TournamentParameterBlock(iParameter));
}

void TestSeriesInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    TestSeriesDefault(psRecord, ParamInt(iParameter));
}

void SharjahInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    psRecord->eMode = TM_CUSTOM;
    SharjahCustom(TournamentParameterBlock(iParameter), psRecord);
}

void TestChampionshipInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    psRecord->eMode = TM_DEFAULT;
    TestChampionshipDefault(psRecord);
}

void EnglishSeasonInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    if (psRecord->eMode == TM_DEFAULT)
        EnglishCountySeasonDefault(psRecord, ParamInt(iParameter));
    else if (psRecord->eMode == TM_NEW_SEASON)
        EnglishSeasonNewSeason(psRecord, ParamInt(iParameter));
    else
        EnglishCountySeasonCustom(psRecord, ParamInt(iParameter));
}

void CountyChampionshipInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    if (psRecord->eMode == TM_DEFAULT)
        CountyChampionshipDefault(psRecord);
    else if (psRecord->eMode == TM_NEW_SEASON)
        CountyChampionshipNewSeason(psRecord);
    else
        CountyChampionshipCustom(psRecord, ParamInt(iParameter));
}

void NationalLeagueInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    if (psRecord->eMode == TM_DEFAULT)
        NationalLeagueDefault(psRecord);
    else if (psRecord->eMode == TM_NEW_SEASON)
        NationalLeagueNewSeason(psRecord);
    else
        NationalLeagueCustom(psRecord, ParamInt(iParameter));
}

// The cups and the Australian competitions have no new-season builder: a new season is a
// fresh custom draw laid over the old record.
void CountyKnockoutInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    if (psRecord->eMode == TM_DEFAULT)
        CountyKnockoutDefault(psRecord);
    else
        CountyKnockoutCustom(psRecord);
}

void AustralianSeasonInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    if (psRecord->eMode == TM_DEFAULT)
        AustralianStateSeasonDefault(psRecord);
    else
        AustralianStateSeasonCustom(psRecord);
}

void StateShieldInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    if (psRecord->eMode == TM_DEFAULT)
        StateShieldDefault(psRecord);
    else
        StateShieldCustom(NULL, psRecord);
}

void StateOneDayCupInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    if (psRecord->eMode == TM_DEFAULT)
        StateOneDayCupDefault(psRecord);
    else
        StateOneDayCupCustom(NULL, psRecord);
}

// The tours: always the real schedule, for the touring side of the parameter.
template <void (*SETUP)(CRICKETTOURNAMENT*, int)>
void TourInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    psRecord->eMode = TM_DEFAULT;
    SETUP(psRecord, ParamInt(iParameter));
}

// The two full ashes tours know their sides.
template <void (*SETUP)(CRICKETTOURNAMENT*)>
void AshesTourInit(CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter)
{
    psRecord->eMode = TM_DEFAULT;
    SETUP(psRecord);
}

void FTourAustraliaLongInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourAustraliaLongDefault>(p, i); }
void FTourAustraliaShortInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourAustraliaShortDefault>(p, i); }
void FTourCaribbeanInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourCaribbeanDefault>(p, i); }
void FTourEnglandLongInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourEnglandLongDefault>(p, i); }
void FTourEnglandShortInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourEnglandShortDefault>(p, i); }
void FTourFullAshesAustraliaInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i)
{
    AshesTourInit<FTourFullAshesAustraliaDefault>(p, i);
}
void FTourFullAshesEnglandInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { AshesTourInit<FTourFullAshesEnglandDefault>(p, i); }
void FTourODITourInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourODITourDefault>(p, i); }
void FTourSouthAfricaInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourSouthAfricaDefault>(p, i); }
void FTourSubContinentInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourSubContinentDefault>(p, i); }
void FTourNzlAndZimInit(CRICKETTOURNAMENT* p, TOURNAMENTPARAM i) { TourInit<FTourNewZealandZimbabweDefault>(p, i); }

// By E_TournamentType; the exhibition and the challenges have no step.
const INITSTEPFN kInitSteps[] = {
    NULL,
    IntlSeasonInit,
    IntlKnockoutInit,
    WorldCupInit,
    WorldSeriesInit,
    TestSeriesInit,
    SharjahInit,
    TestChampionshipInit,
    EnglishSeasonInit,
    CountyChampionshipInit,
    NationalLeagueInit,
    CountyKnockoutInit,
    AustralianSeasonInit,
    StateShieldInit,
    StateOneDayCupInit,
    NULL,
    FTourAustraliaLongInit,
    FTourAustraliaShortInit,
    FTourCaribbeanInit,
    FTourEnglandLongInit,
    FTourEnglandShortInit,
    FTourFullAshesAustraliaInit,
    FTourFullAshesEnglandInit,
    FTourODITourInit,
    FTourSouthAfricaInit,
    FTourSubContinentInit,
    FTourNzlAndZimInit,
};
static_assert(sizeof(kInitSteps) / sizeof(kInitSteps[0]) == TT_NEW_ZEALAND_ZIMBABWE_TOUR + 1);

}  // namespace

// =======================================================================================
// InitTournament
// =======================================================================================

int InitTournament(uint32_t eType, uint32_t eMode, CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter, int iOvers)
{
    if (psRecord == NULL) {
        LogPrintf("(InitTournament) : Invalid Pointer Passed\n");
        return 0;
    }
    // A new season keeps the finished one in place: its builder reads the old tables.
    if (eMode != TM_NEW_SEASON)
        memset(psRecord, 0, sizeof(*psRecord));
    TournamentResetPlayerStats();
    TournamentResetTeamListStats();
    psRecord->eType = eType;
    psRecord->eMode = eMode;
    psRecord->bEndShown = 0;
    memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
    // The group default is left as the last set-up left it.
    TournamentSetDefaultOvers(iOvers);
    TournamentSetDefaultFormat(1);
    if (eType < sizeof(kInitSteps) / sizeof(kInitSteps[0]) && kInitSteps[eType] != NULL)
        kInitSteps[eType](psRecord, iParameter);
    LogPrintf("\nFinished InitTournamentXXXX!!!\n\n");
    // Binds the record tables; a set-up that clears the head's area clears their heads too.
    InitTournamentQueues(psRecord, 0);
    return 1;
}
