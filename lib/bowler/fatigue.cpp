// Stamina: how it starts, falls while a bowler keeps bowling and recovers while he rests,
// and what it does to a delivery. Stamina lives in the scorecard copies of the match
// record and the over histories in its sides, so a saved match keeps both.
#include <cstring>

#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr int kStaminaMax = 31;
// Entries of an end history that count as "just bowled" when deciding who rests.
constexpr int kRecentOvers = 2;
// How far back beyond the tiring threshold an end history is searched.
constexpr int kHistorySlack = 10;

// Columns of the tiring table.
enum { TIRE_FAST = 0, TIRE_MEDIUMFAST = 1, TIRE_SWING = 2, TIRE_SPIN = 3 };

struct S_TiringRow {
    int iSky;
    int iTemperatureMask;   // bit per temperature value
    int aiOvers[4];         // fast, medium-fast, swing, spin
};

// Hot and humid days tire bowlers soonest; anything not listed uses kTiringDefault.
const S_TiringRow s_asTiring[] = {
    {1, 1 << 2, {5, 6, 7, 17}},
    {1, (1 << 0) | (1 << 1), {4, 5, 6, 15}},
    {2, (1 << 0) | (1 << 1), {6, 7, 8, 17}},
    {2, 1 << 2, {7, 8, 9, 25}},
    {3, 1 << 2, {7, 8, 9, 25}},
    {3, (1 << 0) | (1 << 1), {7, 8, 9, 25}},
    {4, (1 << 0) | (1 << 1) | (1 << 2), {6, 7, 8, 25}},
    {4, 1 << 3, {7, 8, 9, 25}},
};
const int s_aiTiringDefault[4] = {7, 8, 9, 25};

int TiringColumn(int iType)
{
    switch (iType) {
    case LEFTARMFAST:
    case RIGHTARMFAST:
        return TIRE_FAST;
    case LEFTARMMEDIUMFAST:
    case RIGHTARMMEDIUMFAST:
        return TIRE_MEDIUMFAST;
    case LEFTARMSWING:
    case RIGHTARMSWING:
        return TIRE_SWING;
    default:
        return TIRE_SPIN;
    }
}

int CountInHistory(const int16_t* psHistory, int iEntries, int iId)
{
    int iCount = 0;
    for (int i = 0; i < iEntries; ++i)
        iCount += psHistory[i] == iId ? 1 : 0;
    return iCount;
}

void ResetRowStamina(CRICKETPLAYER* pRow)
{
    for (int i = 0; i < kLineupSize; ++i) {
        const bool bWorkHorse = (pRow[i].m_uSpecial & SPECIAL_WORK_HORSE) != 0;
        BowlerSetStamina(&pRow[i], bWorkHorse ? kStaminaWorkHorse : kStaminaFresh);
    }
}

}  // namespace

int BowlerGetStamina(const CRICKETPLAYER* pPlayer)
{
    return pPlayer != nullptr ? (int)PlayerFieldGet(pPlayer, playerfield::kStamina) : 0;
}

void BowlerSetStamina(CRICKETPLAYER* pPlayer, int iStamina)
{
    if (pPlayer == nullptr)
        return;
    if (iStamina < 0)
        iStamina = 0;
    if (iStamina > kStaminaMax)
        iStamina = kStaminaMax;
    PlayerFieldSet(pPlayer, playerfield::kStamina, (uint32_t)iStamina);
}

int BowlerTiringThreshold(int iType, int iSky, int iTemperature)
{
    const int iColumn = TiringColumn(iType);
    for (const S_TiringRow& sRow : s_asTiring) {
        if (sRow.iSky == iSky && iTemperature >= 0 && iTemperature < 31 &&
            (sRow.iTemperatureMask & (1 << iTemperature)) != 0)
            return sRow.aiOvers[iColumn];
    }
    return s_aiTiringDefault[iColumn];
}

void BowlerFatigueResetAll(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    for (MATCHTEAM& sSide : pMatch->m_asTeam)
        memset(sSide.m_asEndHistory, 0, sizeof(sSide.m_asEndHistory));

    int iInnings = pMatch->m_ucInningsCount;
    if (iInnings > kMatchInnings)
        iInnings = kMatchInnings;
    for (int i = 0; i < iInnings; ++i) {
        ResetRowStamina(pMatch->m_asBatting[i]);
        ResetRowStamina(pMatch->m_asBowling[i]);
    }
}

void BowlerFatigueRoll(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    if (pBowler == nullptr || pBowler->m_usId == 0)
        return;

    const int iThreshold = BowlerTiringThreshold(BowlerGetType(pBowler), (int)pMatch->m_iSky,
                                                 (int)pMatch->m_iTemperature);
    int iSearch = iThreshold + kHistorySlack;
    if (iSearch > kMatchEndHistory)
        iSearch = kMatchEndHistory;

    const MATCHTEAM* pSide = MatchGetSide(pMatch, pMatch->m_iBowlingTeam);
    const int iOvers = CountInHistory(pSide->m_asEndHistory[0], iSearch, pBowler->m_usId) +
                       CountInHistory(pSide->m_asEndHistory[1], iSearch, pBowler->m_usId);

    bool bTires = iOvers > iThreshold;
    if (!bTires)
        bTires = RandomFloat(0.0f, 1.0f) < (float)iOvers / (float)iThreshold;
    if (bTires)
        BowlerSetStamina(pBowler, BowlerGetStamina(pBowler) - 1);
}

void BowlerFatigueEndOfOver(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MATCHTEAM* pSide = MatchGetSide(pMatch, pMatch->m_iBowlingTeam);
    CRICKETPLAYER* pCard = MatchGetBowlingCard(pMatch);
    if (pCard == nullptr)
        return;

    // The bowler of the last ball counts only when he belongs to this fielding side: at the
    // start of an innings the last ball was bowled by the other side.
    const CRICKETPLAYER* pLast = MatchGetLastBowler(pMatch);
    int iLastId = pLast != nullptr ? pLast->m_usId : 0;
    if (iLastId != 0 && ScorecardFindPlayer(pCard, iLastId) == nullptr)
        iLastId = 0;

    for (int i = 0; i < kLineupSize; ++i) {
        CRICKETPLAYER* pPlayer = &pCard[i];
        const int iId = pPlayer->m_usId;
        if (iId == 0 || iId == iLastId)
            continue;
        if (CountInHistory(pSide->m_asEndHistory[0], kRecentOvers, iId) != 0 ||
            CountInHistory(pSide->m_asEndHistory[1], kRecentOvers, iId) != 0)
            continue;
        // A work horse rested above the usual level keeps it but never climbs to it.
        const int iStamina = BowlerGetStamina(pPlayer);
        if (iStamina < kStaminaFresh)
            BowlerSetStamina(pPlayer, iStamina + 1);
    }

    if (iLastId == 0)
        return;
    int16_t* psHistory = pSide->m_asEndHistory[theGame()->iZDir == 1 ? 1 : 0];
    memmove(psHistory + 1, psHistory, sizeof(int16_t) * (kMatchEndHistory - 1));
    psHistory[0] = (int16_t)iLastId;
}

float BowlerStaminaGaugeExponent(int iStamina)
{
    if (iStamina < 2)
        return 4.8f;
    if (iStamina < 4)
        return 4.0f;
    if (iStamina < 6)
        return 3.6f;
    if (iStamina < 8)
        return 3.2f;
    if (iStamina < 10)
        return 2.8f;
    return 2.4f;
}

float BowlerStaminaAimSpread(int iStamina)
{
    if (iStamina < 2)
        return 40.0f;
    if (iStamina < 4)
        return 30.0f;
    if (iStamina < 6)
        return 25.0f;
    if (iStamina < 8)
        return 20.0f;
    if (iStamina < 10)
        return 15.0f;
    return 10.0f;
}

float BowlerAccuracyValue(int iAccuracyPercent, int iStamina, float fLow, float fHigh)
{
    float fK = (float)iAccuracyPercent / 100.0f;
    if (iStamina < 10)
        fK *= (float)(iStamina < 0 ? 0 : iStamina) / 10.0f;
    return fLow + (fHigh - fLow) * (1.0f - fK);
}

float BowlerDriftFactor(int iDifficulty, int iStamina)
{
    float fFactor = iDifficulty == 0 ? 1.0f : iDifficulty == 1 ? 0.6f : 0.0f;
    if (iStamina < 10)
        fFactor *= (float)(iStamina < 0 ? 0 : iStamina) / 10.0f;
    return fFactor;
}

float BowlerMarkerSpeed(int iDifficulty)
{
    return iDifficulty == 0 ? 12.0f : iDifficulty == 1 ? 15.0f : 30.0f;
}
