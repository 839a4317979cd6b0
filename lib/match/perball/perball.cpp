// The per-ball set-up and the computer batting intent.
#include "lib/match/perball/perball.h"

#include "lib/match/database/database.h"
#include "lib/match/pending/pending.h"
#include "lib/match/perball/perball_local.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"

namespace {

// Holds level plus variation. Levels are multiples of 8 and the variation stays below 8, so 57 is
// level 56 with variation 1. It keeps its last value until the next computation.
int s_iCpuIntent;

constexpr int kPlayModeSimulated = 2;
constexpr int kVariationMask = 7;
constexpr int kVariationMax = 4;
// One more than the mask can yield, so a drawn variation never reaches it and is never redrawn.
constexpr int kNoVariationLimit = 8;
constexpr int kNotLastInningsTarget = 4000;

// Draws 0 to 7 and throws away 5, 6 and 7 instead of folding them back, which would favour some
// values. The number of random draws used therefore varies.
int DrawVariation(void)
{
    int f = MatchRandom() & kVariationMask;
    while (f > kVariationMax) f = MatchRandom() & kVariationMask;
    return f;
}

bool IsUnlimited(const CRICKETMATCH* pMatch)
{
    return pMatch->m_sOversLimit < 0;
}

// An innings index outside the array counts as no overs bowled, which the level rules treat as the
// start of an innings.
int CompletedOvers(const CRICKETMATCH* pMatch)
{
    const int iInnings = pMatch->m_cInnings;
    if (iInnings < 0 || iInnings >= kMatchInnings) return 0;
    return pMatch->m_asOvers[iInnings];
}

bool IsLastInnings(const CRICKETMATCH* pMatch)
{
    return pMatch->m_cInnings == static_cast<int>(pMatch->m_ucInningsCount) - 1;
}

int StrikerRuns(CRICKETMATCH* pMatch)
{
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    return pStriker != NULL ? static_cast<int>(PlayerFieldGet(pStriker, matchfield::kRuns)) : 0;
}

// Without a bowler the category is 0, outside the table's 1 to 5, so no variation limit applies.
int BowlerCategory(CRICKETMATCH* pMatch)
{
    const CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    if (pBowler == NULL) return 0;
    return MatchGetBowlerCategory(static_cast<int>(PlayerFieldGet(pBowler, playerfield::kBowlerType)));
}

int UnlimitedLevel(CRICKETMATCH* pMatch)
{
    const int D = MatchGetDeficit(pMatch);
    const int c = StrikerRuns(pMatch);
    const bool bLast = IsLastInnings(pMatch);
    const int h = bLast ? D : kNotLastInningsTarget;
    const int o = CompletedOvers(pMatch);

    // Until the first over is complete, every call restarts the standing level from the deficit,
    // dropping what an earlier innings left there.
    if (o == 0) pMatch->m_sCpuIntent = D > 300 ? CPU_INTENT_UNLIMITED_LOW : CPU_INTENT_UNLIMITED_NORMAL;

    int g = pMatch->m_sCpuIntent;
    // This raise stays in the local level only, so it lapses once the sixth wicket falls.
    if (g == CPU_INTENT_UNLIMITED_NORMAL && MatchGetWicketsDown(pMatch) < 6 && o >= 30) {
        g = CPU_INTENT_UNLIMITED_RAISED;
    } else if (g == CPU_INTENT_UNLIMITED_LOW) {
        // The second test overrides the first: a deficit of 250 gives 48, one of 150 gives 56.
        if (D < 300) g = CPU_INTENT_UNLIMITED_NORMAL;
        if (D < 200) g = CPU_INTENT_UNLIMITED_RAISED;
    }
    if (bLast) {
        // Unlike the raises above, these two are stored, so later balls start from them. A deficit
        // of 60 passes both tests and ends at 72.
        if (h < 150) {
            g = CPU_INTENT_UNLIMITED_CHASE;
            pMatch->m_sCpuIntent = CPU_INTENT_UNLIMITED_CHASE;
        }
        if (h < 70) {
            g = CPU_INTENT_UNLIMITED_CLOSE;
            pMatch->m_sCpuIntent = CPU_INTENT_UNLIMITED_CLOSE;
        }
    }
    if (g != CPU_INTENT_UNLIMITED_LOW) {
        // A new or weak batsman plays himself in, but the level the match state asks for
        // still holds as the floor (a close chase stays close whatever he has made).
        const int iMatchLevel = g;
        const CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
        const int iOdiAverage =
            pStriker != NULL ? static_cast<int>(PlayerFieldGet(pStriker, playerfield::kAverageOdi)) : 0;
        if (c < 10 || (iOdiAverage < 10 && c < 30 && (h >= 70 || !bLast))) g = CPU_INTENT_UNLIMITED_NORMAL;
        // The striker's runs can only lift the level. From a match level of 48, 80 runs give 72
        // and 97 runs give 64, while a match level of 72 stays at 72 either way.
        int l = iMatchLevel;
        if (c >= 30) l = CPU_INTENT_UNLIMITED_RAISED;
        if (c >= 75) l = CPU_INTENT_UNLIMITED_CLOSE;
        if (c >= 95 && c < 100) l = CPU_INTENT_UNLIMITED_CHASE;
        if (l > g) g = l;
    }
    return g;
}

int LimitedLevel(CRICKETMATCH* pMatch)
{
    const int L = pMatch->m_sOversLimit;
    const int o = CompletedOvers(pMatch);
    const int c = StrikerRuns(pMatch);
    int g;
    // With 20 overs, the steady phase covers completed overs 0 to 3 and the build phase 4 to 11. A
    // 50-over innings stays steady through 14. A striker on 40 or more skips the build phase.
    if (o < L / 5 || (L == 50 && o < 15)) {
        g = CPU_INTENT_LIMITED_STEADY;
    } else if (o < 3 * L / 5 && c < 40) {
        g = CPU_INTENT_LIMITED_BUILD;
    } else {
        g = CPU_INTENT_LIMITED_ATTACK;
    }
    if (pMatch->m_cInnings == 1) {
        const int D = MatchGetDeficit(pMatch);
        // Overrides the phase in either direction, so it can lift a steady level as well as lower
        // an attacking one.
        if ((o + 1 == L && D < 3) || (D < 15 && MatchGetWicketsDown(pMatch) >= 8)) g = CPU_INTENT_LIMITED_BUILD;
    }
    return g;
}

}  // namespace

int MatchCpuIntentVariationLimit(int iCategory, int iLevel)
{
    static const int s_aaiLimits[5][5] = {
        {3, 3, 3, 2, 2},   // 1 medium-fast
        {1, 3, 3, 2, 2},   // 2 wrist spin
        {1, 3, 3, 2, 2},   // 3 finger spin
        {1, 1, 1, 2, 2},   // 4 swing
        {3, 3, 3, 2, 2},   // 5 fast
    };
    if (iCategory < 1 || iCategory > 5) return kNoVariationLimit;
    // The remainder test rejects an intent that already includes a variation, such as 50, which
    // would otherwise pick a column.
    if (iLevel < CPU_INTENT_UNLIMITED_LOW || iLevel > CPU_INTENT_UNLIMITED_CLOSE || (iLevel % 8) != 0)
        return kNoVariationLimit;
    return s_aaiLimits[iCategory - 1][(iLevel - CPU_INTENT_UNLIMITED_LOW) / 8];
}

int MatchCpuIntentLevel(CRICKETMATCH* pMatch)
{
    if (pMatch == NULL) return 0;
    return IsUnlimited(pMatch) ? UnlimitedLevel(pMatch) : LimitedLevel(pMatch);
}

int MatchComputeCpuIntent(CRICKETMATCH* pMatch, int f)
{
    if (pMatch == NULL) return 0;
    const int g = MatchCpuIntentLevel(pMatch);
    if (IsUnlimited(pMatch)) {
        // Every table limit is at least 1, so 0 always passes and the redraw can end. Category 4
        // at level 56 has limit 1, leaving only 0.
        const int iLimit = MatchCpuIntentVariationLimit(BowlerCategory(pMatch), g);
        while (f >= iLimit) f = MatchRandom() & kVariationMask;
    }
    s_iCpuIntent = g + f;
    return s_iCpuIntent;
}

int MatchGetCpuBattingIntent(void)
{
    return s_iCpuIntent;
}

void MatchResetBall(CRICKETMATCH* pMatch)
{
    if (pMatch == NULL) return;
    // Clearing comes before the simulation below, or it would wipe the outcome just decided.
    pMatch->m_ucDismissal = 0;
    pMatch->m_usBallRuns = 0;
    pMatch->m_ucRunsRun = 0;
    pMatch->m_ucWide = 0;
    pMatch->m_ucNoBall = 0;
    pMatch->m_ucBoundary = 0;
    pMatch->m_ucBatTouched = 0;
    pMatch->m_ucBodyTouched = 0;
    pMatch->m_sCatcherId = 0;
    pMatch->m_ucOutBatsman = 1;

    const bool bSimulated = pMatch->m_iPlayMode == kPlayModeSimulated;
    if (bSimulated) {
        MatchSimulateBallOutcome(pMatch);
        MatchSetLastBowler(pMatch, MatchGetBowler1(pMatch));
    }

    CRICKETPLAYER* apScratch[2] = {MatchGetBatsman1(pMatch), MatchGetBowler1(pMatch)};
    for (CRICKETPLAYER* pEntry : apScratch) {
        if (pEntry != NULL) PlayerFieldSet(pEntry, matchfield::kScratch, 0);
    }

    const int f = DrawVariation();
    if (!bSimulated) MatchSyncAllPlayers();
    MatchComputeCpuIntent(pMatch, f);

    // An outcome drawn above belongs to auto-play only.
    if (!bSimulated) pMatch->m_ucDismissal = 0;
}
