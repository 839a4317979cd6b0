// A batsman's confidence through his innings: a 6-bit value kept in his scorecard copies,
// moved once at the end of every ball by what happened on it. The stroke and collision
// code raise event bits during the ball; the end of the ball reads and clears them.
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"

namespace {

constexpr int kConfidenceTop = 63;

uint32_t s_uEvents = 0;

int StoredValue(const CRICKETPLAYER* pPlayer)
{
    return (int)PlayerFieldGet(pPlayer, playerfield::kBatConfidence);
}

}  // namespace

void BatsmanResetConfidence(CRICKETMATCH* pMatch)
{
    s_uEvents = 0;
    if (pMatch == NULL)
        return;
    int iInnings = pMatch->m_ucInningsCount;
    if (iInnings > kMatchInnings)
        iInnings = kMatchInnings;  // the count comes from a saved record
    for (int i = 0; i < iInnings; ++i) {
        for (int j = 0; j < kLineupSize; ++j) {
            PlayerFieldSet(&pMatch->m_asBatting[i][j], playerfield::kBatConfidence, 0);
            PlayerFieldSet(&pMatch->m_asBowling[i][j], playerfield::kBatConfidence, 0);
        }
    }
}

void BatsmanConfidenceEvent(uint32_t uBits)
{
    s_uEvents |= uBits;
}

int BatsmanHasConfidenceEvent(uint32_t uBits)
{
    return (s_uEvents & uBits) != 0;
}

uint32_t BatsmanGetConfidenceEvents(void)
{
    return s_uEvents;
}

int BatsmanGetConfidence(const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL)
        return 0;
    return PlayerRatingToPercent(StoredValue(pPlayer));
}

float BatsmanGetConfidenceFraction(const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL)
        return 0.0f;
    return (float)StoredValue(pPlayer) / (float)kConfidenceTop;
}

void BatsmanAddConfidence(CRICKETPLAYER* pPlayer, int iDeltaPercent)
{
    if (pPlayer == NULL)
        return;
    const int iOld = StoredValue(pPlayer);
    int iPercent = PlayerRatingToPercent(iOld) + iDeltaPercent;
    iPercent = iPercent < 0 ? 0 : (iPercent > 100 ? 100 : iPercent);
    int iNew = PlayerPercentToRating(iPercent);
    // The curve and its inverse do not quite meet (the top value comes back as 62): a
    // change never moves the value against its own sign, and no change leaves it alone.
    if ((iDeltaPercent >= 0 && iNew < iOld) || (iDeltaPercent <= 0 && iNew > iOld))
        iNew = iOld;
    // The curve is coarse at the top: a gain that maps back to the same value still
    // counts for one step.
    if (iNew == iOld && iDeltaPercent > 0 && iOld < kConfidenceTop)
        iNew = iOld + 1;
    PlayerFieldSet(pPlayer, playerfield::kBatConfidence, (uint32_t)iNew);
}

int BatsmanConfidenceDelta(const S_ConfidenceBall* psBall, int bHuman)
{
    if (psBall == NULL)
        return 0;
    const uint32_t e = psBall->uEvents;
    const bool bBat = psBall->bBatTouched != 0;
    const bool bBody = psBall->bBodyTouched != 0;
    const int r = psBall->iBatRuns;
    const bool bBeatenOrBruised = ((e & CONFIDENCE_EVENT_STROKE) != 0 && !bBat && !bBody) ||
                                  (e & CONFIDENCE_EVENT_ARM) != 0;
    if (psBall->iBoundary == 6 && bBat)
        return 15;
    if ((e & CONFIDENCE_EVENT_EDGE) != 0 && bBat)
        return -5;
    if (psBall->iBoundary == 4 && bBat)
        return 8;
    if (bHuman) {
        if (r > 0 && bBody)
            return 2 * r;
        if (bBat && (e & CONFIDENCE_EVENT_IDEAL) != 0 &&
            (e & CONFIDENCE_EVENT_DEFENSIVE_OR_LEAVE) == 0)
            return 1;
    } else if (r > 0 && bBat) {
        return 2 * r;
    }
    if (bBeatenOrBruised)
        return -3;
    if ((e & CONFIDENCE_EVENT_HEAD) != 0)
        return -15;
    return bHuman ? 0 : 1;
}

void BatsmanUpdateConfidence(CRICKETMATCH* pMatch, CRICKETPLAYER* pPlayer, int bHuman)
{
    if (pMatch == NULL || pPlayer == NULL)
        return;
    S_ConfidenceBall sBall = {};
    sBall.uEvents = s_uEvents;
    sBall.bBatTouched = pMatch->m_ucBatTouched != 0;
    sBall.bBodyTouched = pMatch->m_ucBodyTouched != 0;
    sBall.iBoundary = pMatch->m_ucBoundary;
    if (sBall.bBatTouched) {
        int iRuns = (int)pMatch->m_usBallRuns;
        if (pMatch->m_ucNoBall || pMatch->m_ucWide)
            iRuns -= 1;  // the extra is not the bat's
        sBall.iBatRuns = iRuns > 0 ? iRuns : 0;
    }
    BatsmanAddConfidence(pPlayer, BatsmanConfidenceDelta(&sBall, bHuman));
    s_uEvents = 0;
}
