// The end-of-ball bookkeeping: the one writer of a live match's figures.

#include <cstdint>

#include "lib/match/ballflow/ballflow.h"
#include "lib/match/career/career.h"
#include "lib/match/endball/endball.h"
#include "lib/match/endball/endball_local.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/match/teams/teams.h"
#include "lib/match/umpire/umpire.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kSinceBatTouchCap = 30;
constexpr uint32_t kChallengeSix = 0x1;
constexpr uint32_t kChallengeThreeBoundaries = 0x2;
constexpr uint32_t kChallengeWicketMaiden = 0x200000;
constexpr uint32_t kChallengeHatTrick = 0x2000000;

// The innings' wickets when the current over began.
int s_iOverStartWickets;

// The current user's challenge word at the match's difficulty, or NULL without a user.
uint32_t* UserChallengeWord(const CRICKETMATCH* pMatch)
{
    S_UserProfile* psUser = UserGetCurrent();
    if (psUser == NULL)
        return NULL;
    const uint32_t uLevel = pMatch->m_iDifficulty < kUserDifficulties ? pMatch->m_iDifficulty : 0;
    return &psUser->m_asChallenges[uLevel].m_uChallengeFlags;
}

void AwardChallenge(const CRICKETMATCH* pMatch, uint32_t uBit)
{
    uint32_t* puWord = UserChallengeWord(pMatch);
    if (puWord != NULL)
        *puWord |= uBit;
}

bool UserTeamIs(const CRICKETMATCH* pMatch, uint32_t uTeam)
{
    const uint32_t uUser = MatchGetUserTeam(pMatch);
    return uUser != static_cast<uint32_t>(kTeamNone) && uUser == uTeam;
}

void AddField(CRICKETPLAYER* pEntry, PLAYERFIELD sField, int iDelta)
{
    if (pEntry == NULL)
        return;
    const int iValue = static_cast<int>(PlayerFieldGet(pEntry, sField)) + iDelta;
    PlayerFieldSet(pEntry, sField, static_cast<uint32_t>(iValue < 0 ? 0 : iValue));
}

int CurrentInnings(const CRICKETMATCH* pMatch)
{
    const int i = pMatch->m_cInnings;
    return i >= 0 && i < kMatchInnings ? i : 0;
}

bool IsLimitedOvers(const CRICKETMATCH* pMatch) { return pMatch->m_sOversLimit != -1; }

// The end test of the umpire: the batsman out at the striker's end when the replay side
// times the playing direction is negative.
bool ReplaySideIsStrikersEnd(void)
{
    return UmpireGetReplaySide() * static_cast<float>(theGame()->iZDir) < 0.0f;
}

void ChangeEnds(CRICKETMATCH* pMatch)
{
    bool bSwap = false;
    if (pMatch->m_ucDismissal == 0) {
        bSwap = (pMatch->m_ucRunsRun & 1) != 0;
    } else {
        const bool bEnd = ReplaySideIsStrikersEnd();
        bSwap = (pMatch->m_ucOutBatsman == 1 && bEnd) || (pMatch->m_ucOutBatsman == 2 && !bEnd);
    }
    if (!bSwap)
        return;
    MatchSwapBatsmen();
    pMatch->m_ucOutBatsman = pMatch->m_ucOutBatsman == 1 ? 2 : 1;
}

// The fielding side's ninth player stands in for a catcher nobody recorded.
int DefaultCatcherId(CRICKETMATCH* pMatch)
{
    MATCHTEAM* pSide = MatchGetSide(pMatch, pMatch->m_iBowlingTeam);
    return pSide != NULL ? pSide->m_asPlaying[8].m_usId : 0;
}

}  // namespace

void MatchNoteOverStart(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    s_iOverStartWickets = pMatch->m_asWickets[CurrentInnings(pMatch)];
}

int MatchGetOverWickets(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch->m_asWickets[CurrentInnings(pMatch)] - s_iOverStartWickets;
}

int MatchEndOfBall(CRICKETMATCH* pMatch)
{
    const int i = CurrentInnings(pMatch);
    const bool bWide = pMatch->m_ucWide != 0;
    const bool bNoBall = pMatch->m_ucNoBall != 0;
    const bool bBat = pMatch->m_ucBatTouched != 0;
    CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);

    // 1.
    MatchSetLastBowler(pMatch, pBowler);
    if (pMatch->m_aucSinceBatTouch[0] < kSinceBatTouchCap)
        ++pMatch->m_aucSinceBatTouch[0];

    // 2. The penalty run of a wide or no-ball (a simulated ball already carries it).
    if (pMatch->m_iPlayMode != 2 && (bWide || bNoBall))
        ++pMatch->m_usBallRuns;
    const int iRuns = pMatch->m_usBallRuns;

    // 3.
    OverAddRuns(iRuns);
    pMatch->m_asRuns[i] = static_cast<int16_t>(pMatch->m_asRuns[i] + iRuns);

    // 4. The user's hat-trick count of the match format (only that format, as every other
    // personal best of the user).
    if (BallIsHatTrick() && UserTeamIs(pMatch, pMatch->m_iBowlingTeam)) {
        MatchRecordHatTrick(pMatch, pBowler);
        AwardChallenge(pMatch, kChallengeHatTrick);
    }

    // 5. Extras.
    if (bNoBall) {
        pMatch->m_asNoBalls[i] = static_cast<int16_t>(pMatch->m_asNoBalls[i] + (bBat ? 1 : iRuns));
        ++pMatch->m_sOverNoBalls;
    } else if (bWide) {
        pMatch->m_asWides[i] = static_cast<int16_t>(pMatch->m_asWides[i] + iRuns);
        ++pMatch->m_sOverWides;
    }

    // 6. Byes and leg byes of a legal ball are not the bowler's.
    if (bWide || bNoBall || bBat)
        AddField(pBowler, matchfield::kRunsConceded, iRuns);

    // 7.
    if (!bWide && !bNoBall) {
        AddField(pBowler, matchfield::kBallsBowled, 1);
        ++pMatch->m_sOverBalls;
        if (pMatch->m_sOverBalls == 6) {
            if (OverGetRuns() == 0 && pMatch->m_sOverWides == 0 && pMatch->m_sOverNoBalls == 0) {
                AddField(pBowler, matchfield::kMaidens, 1);
                // A wicket-maiden: this over's own wickets (the wicket of this very ball
                // is counted below, so it is added here).
                const int iWickets = MatchGetOverWickets() + (pMatch->m_ucDismissal != 0 ? 1 : 0);
                if (iWickets > 0 && UserTeamIs(pMatch, pMatch->m_iBowlingTeam))
                    AwardChallenge(pMatch, kChallengeWicketMaiden);
            }
            AddField(pBowler, matchfield::kOvers, 1);
        }
    }

    // 8.
    CRICKETPLAYER* pStriker = FindBatterOfType(BATTER_STRIKER);
    AddField(pStriker, matchfield::kBallsFaced, 1);

    // 9.
    CRICKETPLAYER* pBatsman1 = MatchGetBatsman1(pMatch);
    if (bBat) {
        AddField(pStriker, matchfield::kRuns, iRuns);
        if (pBatsman1 != NULL)
            pBatsman1->m_sOverRuns = static_cast<int16_t>(pBatsman1->m_sOverRuns + iRuns);
        pMatch->m_aucSinceBatTouch[0] = 0;
        if ((bNoBall || bWide) && pStriker != NULL && PlayerFieldGet(pStriker, matchfield::kRuns) != 0) {
            AddField(pStriker, matchfield::kRuns, -1);
            if (pBatsman1 != NULL && pBatsman1->m_sOverRuns > 0)
                --pBatsman1->m_sOverRuns;
        }
        // The quickest fifty and hundred: the user's own bests (with a user team), and the
        // competition's queues for every match, offered once per ball.
        const uint32_t uRunsNow = pStriker != NULL ? PlayerFieldGet(pStriker, matchfield::kRuns) : 0;
        if (uRunsNow > 49) {
            MatchRecordFifty(pMatch, pStriker);
            MatchOfferQuickestFifty(pMatch, pStriker);
        }
        if (uRunsNow > 99) {
            MatchRecordHundred(pMatch, pStriker);
            MatchOfferQuickestHundred(pMatch, pStriker);
        }
        MatchReconcileWagonWheel();
        if (pMatch->m_ucBoundary == 4)
            AddField(pStriker, matchfield::kFours, 1);
        else if (pMatch->m_ucBoundary == 6) {
            AddField(pStriker, matchfield::kSixes, 1);
            if (UserTeamIs(pMatch, pMatch->m_iBattingTeam))
                AwardChallenge(pMatch, kChallengeSix);
        }
        if (BallIsBoundaryStreak() && UserTeamIs(pMatch, pMatch->m_iBattingTeam))
            AwardChallenge(pMatch, kChallengeThreeBoundaries);
    } else if (pMatch->m_ucBodyTouched) {
        if (!bNoBall)
            pMatch->m_asLegByes[i] = static_cast<int16_t>(pMatch->m_asLegByes[i] + iRuns);
    } else if (!bWide && !bNoBall) {
        pMatch->m_asByes[i] = static_cast<int16_t>(pMatch->m_asByes[i] + iRuns);
    }

    // 10.
    if (IsLimitedOvers(pMatch) && pMatch->m_iPlayMode == 0) {
        const int iSlot = MatchGetBattingGraphSlot(pMatch, i);
        const int iDown = MatchGetWicketsDown(pMatch);
        if (iSlot >= 0 && iSlot < kMatchGraphSlots && iDown >= 0 && iDown < kMatchWicketsPerInnings)
            pMatch->m_aucPartnershipRuns[iSlot][iDown] =
                static_cast<uint8_t>(pMatch->m_aucPartnershipRuns[iSlot][iDown] + iRuns);
    }

    // 11. The dismissed batsman's runs in this over, before the ends change.
    if (pMatch->m_ucDismissal != 0)
        MatchOfferOverRuns(pMatch, FindBatterOfType(pMatch->m_ucOutBatsman));

    // 12.
    ChangeEnds(pMatch);

    // 13.
    if (pMatch->m_ucDismissal != 0) {
        CRICKETPLAYER* pOut = FindBatterOfType(pMatch->m_ucOutBatsman);
        const int iWickets = pMatch->m_asWickets[i];
        if (pOut != NULL)
            ScorecardSetStatus(pOut, pMatch->m_ucDismissal);
        if (iWickets >= 0 && iWickets < kMatchWicketsPerInnings)
            pMatch->m_asFallOfWicket[i][iWickets] = pMatch->m_asRuns[i];
        ++pMatch->m_asWickets[i];
        if (pMatch->m_eAutoPlay == 2)
            AutoPlaySet(pMatch, 0, 0);
        if (IsLimitedOvers(pMatch)) {
            const int iSlot = MatchGetBattingGraphSlot(pMatch, i);
            const int iOver = pMatch->m_asOvers[i];
            if (iSlot >= 0 && iSlot < kMatchGraphSlots && iOver >= 0 && iOver < kMatchGraphOvers)
                ++pMatch->m_aucOverWickets[iSlot][iOver];
        }
        if (pMatch->m_ucDismissal != OUT_RUNOUT) {
            AddField(pBowler, matchfield::kWickets, 1);
            if (pOut != NULL && pBowler != NULL)
                pOut->m_sBowlerCreditedId = static_cast<int16_t>(pBowler->m_usId);
        }
        if (pMatch->m_ucDismissal == OUT_CAUGHT || pMatch->m_ucDismissal == OUT_STUMPED) {
            if (pOut != NULL)
                pOut->m_sDismissedById = static_cast<int16_t>(
                    pMatch->m_sCatcherId != 0 ? pMatch->m_sCatcherId : DefaultCatcherId(pMatch));
            if (pMatch->m_sCatcherId != 0) {
                CRICKETPLAYER* pFielder = ScorecardFindPlayer(MatchGetBowlingCard(pMatch), pMatch->m_sCatcherId);
                AddField(pFielder, pMatch->m_ucDismissal == OUT_CAUGHT ? matchfield::kCatches : matchfield::kStumpings, 1);
            }
        }
        LogPrintf("(MatchEndOfBall) : Innings %d\n", i);
        LogPrintf("(MatchEndOfBall) : Game Wickets %d\n", pMatch->m_asWickets[i]);
        if (pMatch->m_asWickets[i] > 9) {
            MatchStoreInningsSummary();
            // The over's balls stay as they are: a tenth wicket on the sixth ball completes
            // the over, which the end of the over then counts; the next over clears them.
            LogPrintf("(MatchEndOfBall) : Returning because 10 wickets have fallen\n");
            return 0;
        }
        const int iOutId = pOut != NULL ? pOut->m_usId : 0;
        MatchUpdatePartnerships(1);
        MatchInitPartnerships();
        pBatsman1 = MatchGetBatsman1(pMatch);
        if (pBatsman1 != NULL)
            pBatsman1->m_sPrevBatsmanId = static_cast<int16_t>(iOutId);
        CalcWhenBatsmanIsOut(pMatch->m_ucOutBatsman);
    }

    // 14.
    MatchPrintClock();
    MatchStoreInningsSummary();
    return 0;
}
