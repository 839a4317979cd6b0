// Placeholders: the competition engine's custom set-ups, tours, new-season builders and
// squads are not built yet. A set-up placeholder writes nothing: the record keeps the type and mode that
// InitTournament gave it, and no fixtures.
#include "lib/tournament/tournament.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// Set-ups of the competitions.
PENDING_FN void WorldCupCustom(CRICKETTOURNAMENT* psRecord, int iHostRegion)
{ PENDING_LOG_ONCE("WorldCupCustom"); }
PENDING_FN void WorldSeriesCustom(CRICKETTOURNAMENT* psRecord, const uint32_t* puTeams)
{ PENDING_LOG_ONCE("WorldSeriesCustom"); }
PENDING_FN void SharjahCustom(const uint32_t* puTeamsAndMonth, CRICKETTOURNAMENT* psRecord)
{ PENDING_LOG_ONCE("SharjahCustom"); }
PENDING_FN void EnglishCountySeasonCustom(CRICKETTOURNAMENT* psRecord, int bShuffle)
{ PENDING_LOG_ONCE("EnglishCountySeasonCustom"); }
PENDING_FN void EnglishSeasonNewSeason(CRICKETTOURNAMENT* psRecord, int iParameter)
{ PENDING_LOG_ONCE("EnglishSeasonNewSeason"); }
PENDING_FN void CountyChampionshipCustom(CRICKETTOURNAMENT* psRecord, int bShuffle)
{ PENDING_LOG_ONCE("CountyChampionshipCustom"); }
PENDING_FN void CountyChampionshipNewSeason(CRICKETTOURNAMENT* psRecord)
{ PENDING_LOG_ONCE("CountyChampionshipNewSeason"); }
PENDING_FN void NationalLeagueCustom(CRICKETTOURNAMENT* psRecord, int bShuffle)
{ PENDING_LOG_ONCE("NationalLeagueCustom"); }
PENDING_FN void NationalLeagueNewSeason(CRICKETTOURNAMENT* psRecord)
{ PENDING_LOG_ONCE("NationalLeagueNewSeason"); }
PENDING_FN void CountyKnockoutCustom(CRICKETTOURNAMENT* psRecord)
{ PENDING_LOG_ONCE("CountyKnockoutCustom"); }
PENDING_FN void AustralianStateSeasonCustom(CRICKETTOURNAMENT* psRecord)
{ PENDING_LOG_ONCE("AustralianStateSeasonCustom"); }
PENDING_FN void StateShieldCustom(const uint32_t* puOrder, CRICKETTOURNAMENT* psRecord)
{ PENDING_LOG_ONCE("StateShieldCustom"); }
PENDING_FN void StateOneDayCupCustom(const uint32_t* puOrder, CRICKETTOURNAMENT* psRecord)
{ PENDING_LOG_ONCE("StateOneDayCupCustom"); }

PENDING_FN int SquadSelectPlayerWeight(int iPlayerId)
{
    PENDING_LOG_ONCE("SquadSelectPlayerWeight");
    return 1;
}

PENDING_FN void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid)
{
    PendingNoteCall("PlayerSyncModelToData", iGoid);
    PENDING_LOG_ONCE("PlayerSyncModelToData");
}
