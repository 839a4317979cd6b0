// Stand-in for the competitions' next fixture, until they advance through their stages: a
// state competition at its final stage names its final while it is unplayed.
#include "lib/tournament/tournament.h"

namespace {

GENERICMATCH* UnplayedFinal(CRICKETTOURNAMENT* psRecord, GENERICMATCH* psFinal)
{
    if (psRecord->SubType != TST_FINALS || (psFinal->Info & GENERICMATCH_INFO_PLAYED) != 0)
        return nullptr;
    return psFinal;
}

}  // namespace

GENERICMATCH* TournamentNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    switch (psRecord->eType) {
    case TT_STATE_SHIELD:
        return UnplayedFinal(psRecord, &psRecord->StateShield.Final);
    case TT_STATE_ONE_DAY_CUP:
        return UnplayedFinal(psRecord, &psRecord->StateOneDayCup.Final);
    case TT_AUSTRALIAN_STATE_SEASON: {
        CRICKETTOURNAMENT* psShield = TournamentSubRecord(&psRecord->AustralianSeason.Shield);
        if (GENERICMATCH* psFinal = UnplayedFinal(psShield, &psShield->StateShield.Final))
            return psFinal;
        CRICKETTOURNAMENT* psCup = TournamentSubRecord(&psRecord->AustralianSeason.OneDayCup);
        return UnplayedFinal(psCup, &psCup->StateOneDayCup.Final);
    }
    default:
        return nullptr;
    }
}
