// Seeded harness matches between two computer sides with the whole of the computer's fielding:
// catches credited to the catcher, batsmen run out at the end the ball was taken at and booked
// so, throws taken by the keeper at his end, balls running for the rope cut off and gathered
// inside it while others reach it, and innings whose totals add up after every ball. Edged
// catches are looked for in the first overs of a one-day match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/plugin/random/random.h"
#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

namespace {

struct S_SupportMatchCounts {
    int iMatches = 0, iUnfinished = 0;
    int iCatches = 0, iCatchesCredited = 0;
    int iEdgeCatches = 0, iEdgeCatchesCredited = 0;  // by the keeper or a slip
    int iRunOuts = 0, iRunOutsBooked = 0, iSafeFlagsFallen = 0;
    int iRunOutsWrongEnd = 0;  // judged at an end the ball was not at, or of a batsman in his ground
    int iKeeperTakesThrow = 0;
    int iCutOff = 0;      // ran for the rope, gathered inside it
    int iBoundaries = 0;  // fours and sixes off the rope
    int iBalls = 0;
    int iInningsChecked = 0, iInningsWrong = 0;
    int iSlipsTried = 0;  // balls on which the keeper and slips tried for a catch
    int iLateRuns = 0;    // runs the test forced while a fielder held the ball near the pitch
};

int SupportSumOf(CRICKETPLAYER (*aCard)[kLineupSize], int i, const PLAYERFIELD& sField)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&aCard[i][k], sField));
    return iSum;
}

// The catcher's catches on his side's card (the fielding side's when the catch was made: the
// innings may have changed by the time the card is read).
int SupportCatchesOnCard(CRICKETPLAYER* pCard, int iId)
{
    CRICKETPLAYER* p = pCard != nullptr ? ScorecardFindPlayer(pCard, iId) : nullptr;
    return p != nullptr ? static_cast<int>(PlayerFieldGet(p, matchfield::kCatches)) : -1;
}

// What the test saw when a batsman's safe flag fell, to be checked on the card once the ball
// is booked.
struct S_SeenRunOut {
    int iInnings = -1;
    int iOutId = 0;
    int iBowlerWickets = 0;  // the bowling card's wickets before the ball was booked
    int iTeamWickets = 0;
};

bool SupportRunOutBooked(CRICKETMATCH* m, const S_SeenRunOut& r)
{
    const int i = r.iInnings;
    CRICKETPLAYER* pOut = ScorecardFindPlayer(m->m_asBatting[i], r.iOutId);
    return pOut != nullptr && ScorecardGetStatus(pOut) == OUT_RUNOUT && pOut->m_sBowlerCreditedId == 0 &&
           m->m_asWickets[i] == r.iTeamWickets + 1 &&
           SupportSumOf(m->m_asBowling, i, matchfield::kWickets) == r.iBowlerWickets;
}

// The batsman whose safe flag has just fallen (slot 0 the striker) is short of his ground on
// the side of the middle the ball is at, where the receiver holds it or a direct hit has
// broken the wicket.
bool SupportRunOutAtTheBallsEnd(int iSlot)
{
    constexpr float kMetresPerUnit = 9.009009f;
    constexpr float kGroundLineM = 8.59f;  // beyond it, grounded, a batsman is in his ground
    const float fBallZ = theGameEngine()->Ball.vPos.z;  // metres
    const float fZ = engineGetPlayerPosition(theGameEngine(), iSlot)->z * kMetresPerUnit;
    const int iHolder = BallGetHolder();
    printf("run out: batsman %d at z %.2f m, ball z %.2f m, held by slot %d (ends %d %d, throw end %d, chaser %d)\n",
           iSlot + 1, fZ, fBallZ, iHolder, g_aiStumpEndState[FIELD_SLOT_KEEPER], g_aiStumpEndState[FIELD_SLOT_BOWLER],
           g_psField->iThrowEnd, g_psField->iLastFielder & 0xFF);
    const bool bShort = fabsf(fZ) < kGroundLineM;
    const bool bBallsSide = (fZ > 0.0f) == (fBallZ > 0.0f);
    const bool bReceiver = iHolder == FIELD_SLOT_KEEPER || iHolder == FIELD_SLOT_BOWLER;
    // A direct hit: a throw at the stumps with nobody there, the ball loose at the wicket it
    // has broken.
    const S_Wicket* psWicket = fBallZ > 0.0f ? WicketGetPosZEnd() : WicketGetNegZEnd();
    const bool bDirectHit = iHolder < 0 && g_psField->iThrowEnd == kThrowEndLocked && fabsf(fabsf(fBallZ) - 10.06f) < 0.6f &&
                            WicketIsBroken(psWicket) != 0;
    return bShort && bBallsSide && (bReceiver || bDirectHit);
}

// An innings adds up: its total is the batsmen's runs and the extras, and the
// bowlers' runs and the byes and leg byes.
void SupportCheckInnings(CRICKETMATCH* m, int i, S_SupportMatchCounts* ps)
{
    ++ps->iInningsChecked;
    const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
    const bool bBatting = m->m_asRuns[i] == SupportSumOf(m->m_asBatting, i, matchfield::kRuns) + iExtras;
    const bool bBowling = m->m_asRuns[i] == SupportSumOf(m->m_asBowling, i, matchfield::kRunsConceded) +
                                                m->m_asByes[i] + m->m_asLegByes[i];
    ps->iInningsWrong += bBatting && bBowling ? 0 : 1;
}

// The batsmen are sent on a late run, at most this many times a match, when a fielder holds
// the ball this near the middle and nobody runs: the throw beats them to the stumps, which a
// computer's call of its own almost never allows.
struct S_LateRuns {
    int iMost = 0;
    float fNear = 15.0f;
};

// The first iBalls deliveries of a match of that many overs (or all of it, when it ends first).
void PlaySupportMatch(int iOvers, uint32_t uSeed, int iBalls, S_SupportMatchCounts* ps, S_LateRuns sLate = {})
{
    HarnessStartMatch(iOvers);
    RpRandomSeedMT(uSeed);
    S_SeenRunOut sRunOut;
    int iLastSafe = 3;
    CRICKETMATCH* m = MatchGetRecord();
    int iLastPhase = -1, iLastDismissal = 0, iLastKeeperEnd = 0;
    bool bRopeBall = false, bHeldInside = false, bEdgeCatch = false, bPlanSeen = false, bLateRunBall = false;
    int iCatcherId = 0, iCatchesBefore = 0;
    CRICKETPLAYER* pCatchCard = nullptr;
    auto CheckCredit = [&]() {
        const bool bCredited = iCatcherId != 0 && SupportCatchesOnCard(pCatchCard, iCatcherId) == iCatchesBefore + 1;
        ps->iCatchesCredited += bCredited ? 1 : 0;
        ps->iEdgeCatchesCredited += bCredited && bEdgeCatch ? 1 : 0;
    };
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 3 && !HarnessMatchEnded(&sEnd); ++iFrame) {
        HarnessFrame();
        const S_Field* f = g_psField;
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RUNUP && iLastPhase != BP_RUNUP) {
            // The last ball is booked: the innings adds up so far.
            for (int i = 0; iLastPhase >= 0 && i <= m->m_cInnings; ++i)
                SupportCheckInnings(m, i, ps);
            if (++ps->iBalls > iBalls)
                break;
            bRopeBall = bHeldInside = bPlanSeen = bLateRunBall = false;
        }
        // A ball whose path runs out over the rope when the chase is planned.
        if (f->bChaseStarted && !bPlanSeen) {
            bPlanSeen = true;
            for (int j = 0; j < kPathSamples && g_aFieldPath[j].fTime >= 0.0f && !bRopeBall; ++j)
                bRopeBall = BoundaryIsInside(&g_aFieldPath[j].vPos, 0.0f) == 0;
        }
        const int iHolder = BallGetHolder();
        if (sLate.iMost > 0 && iPhase == BP_HELD && iHolder >= FIELD_SLOT_FIRST_FIELDER &&
            iHolder <= FIELD_SLOT_LAST_FIELDER && Rbw1GetState() == 0 && Rbw2GetState() == 0 &&
            m->m_ucDismissal == 0 && !bLateRunBall) {
            const RwV3d v = FieldingPlayerPosMetres(iHolder);
            if (std::sqrt(v.x * v.x + v.z * v.z) < sLate.fNear) {
                RbwForceCpuRun();
                bLateRunBall = true;
                --sLate.iMost;
                ++ps->iLateRuns;
            }
        }
        if (iHolder >= FIELD_SLOT_FIRST_FIELDER && iHolder <= FIELD_SLOT_LAST_FIELDER && FieldingIsBallInside() &&
            !f->bFour && !f->bSix)
            bHeldInside = true;
        // The keeper takes a throw at his end: his end's machine goes from the throw on its way
        // to holding the ball.
        const int iKeeperEnd = g_aiStumpEndState[FIELD_SLOT_KEEPER];
        if (iLastKeeperEnd == 4 && iKeeperEnd == 5 && iHolder == FIELD_SLOT_KEEPER && f->iThrowEnd == FIELD_SLOT_KEEPER)
            ++ps->iKeeperTakesThrow;
        iLastKeeperEnd = iKeeperEnd;
        if (m->m_ucDismissal == OUT_CAUGHT && iLastDismissal != OUT_CAUGHT) {
            ++ps->iCatches;
            iCatcherId = m->m_sCatcherId;
            pCatchCard = MatchGetBowlingCard(m);
            iCatchesBefore = SupportCatchesOnCard(pCatchCard, iCatcherId);
            bEdgeCatch = f->bSlipTake || (f->bCloseTake && SlipGetCatcher() == FIELD_SLOT_KEEPER);
            const S_Batsman* psStriker = BatsmanGetStriker();
            bEdgeCatch = bEdgeCatch || (FieldingGetActiveFielder() == FIELD_SLOT_KEEPER && psStriker != nullptr &&
                                        psStriker->bEdgeApplied);
            ps->iEdgeCatches += bEdgeCatch ? 1 : 0;
        }
        const int iSafe = g_bBatsman1Safe + 2 * g_bBatsman2Safe;
        if (iSafe != iLastSafe && iSafe != 3) {
            const int iSlot = g_bBatsman1Safe ? 1 : 0;
            const int i = m->m_cInnings;
            CRICKETPLAYER* pOut = iSlot == 0 ? MatchGetBatsman1(m) : MatchGetBatsman2(m);
            sRunOut.iInnings = i;
            sRunOut.iOutId = pOut != nullptr ? pOut->m_usId : 0;
            sRunOut.iBowlerWickets = SupportSumOf(m->m_asBowling, i, matchfield::kWickets);
            sRunOut.iTeamWickets = m->m_asWickets[i];
            ++ps->iSafeFlagsFallen;
            ps->iRunOutsWrongEnd += SupportRunOutAtTheBallsEnd(iSlot) ? 0 : 1;
        }
        iLastSafe = iSafe;
        if (m->m_ucDismissal == OUT_RUNOUT && iLastDismissal != OUT_RUNOUT)
            ++ps->iRunOuts;
        if (iLastDismissal == OUT_RUNOUT && m->m_ucDismissal != OUT_RUNOUT) {
            ps->iRunOutsBooked += sRunOut.iOutId != 0 && SupportRunOutBooked(m, sRunOut) ? 1 : 0;
            sRunOut = S_SeenRunOut{};
        }
        // The card is booked at the end of the ball, before the next one clears the record.
        if (iLastDismissal == OUT_CAUGHT && m->m_ucDismissal != OUT_CAUGHT)
            CheckCredit();
        if (iPhase == BP_DEAD && iLastPhase != BP_DEAD) {
            bool bSlipsTried = false;
            for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot)
                bSlipsTried = bSlipsTried || f->aiSlipChecked[iSlot] == iSlot;
            ps->iSlipsTried += bSlipsTried ? 1 : 0;
            if (m->m_ucBoundary != 0)
                ++ps->iBoundaries;
            else if (bRopeBall && bHeldInside)
                ++ps->iCutOff;
        }
        iLastDismissal = m->m_ucDismissal;
        iLastPhase = iPhase;
    }
    // A catch off the match's last ball: no next ball clears the record, the card is read now.
    if (iLastDismissal == OUT_CAUGHT)
        CheckCredit();
    ++ps->iMatches;
    if (ps->iBalls <= iBalls && PendingCallCount("CutSceneEndOfMatch") == 0)
        ++ps->iUnfinished;
}

void SupportPrint(const S_SupportMatchCounts& s)
{
    printf("balls %d: catches %d (credited %d, edges %d), run-outs %d (booked %d, late runs %d), keeper takes %d, "
           "cut off %d, boundaries %d, slips tried %d\n",
           s.iBalls - 1, s.iCatches, s.iCatchesCredited, s.iEdgeCatches, s.iRunOuts, s.iRunOutsBooked, s.iLateRuns,
           s.iKeeperTakesThrow, s.iCutOff, s.iBoundaries, s.iSlipsTried);
}

// What every match shows: catches credited, run-outs booked at the ball's end, innings that add up.
void SupportExpectSound(const S_SupportMatchCounts& s)
{
    EXPECT_EQ(s.iUnfinished, 0);
    EXPECT_EQ(s.iCatchesCredited, s.iCatches);
    EXPECT_EQ(s.iEdgeCatchesCredited, s.iEdgeCatches);
    EXPECT_EQ(s.iRunOutsBooked, s.iRunOuts) << "each run-out on the card: out run out, no wicket to the bowler";
    EXPECT_EQ(s.iRunOutsWrongEnd, 0);
    EXPECT_EQ(s.iSafeFlagsFallen, s.iRunOuts) << "a batsman judged out is given run out";
    EXPECT_GT(s.iInningsChecked, 0);
    EXPECT_EQ(s.iInningsWrong, 0) << "of " << s.iInningsChecked << " balls";
}

}  // namespace

constexpr int kSupportWholeMatch = 1000000;
constexpr int kSupportOneDayBalls = 40;

// Whole 20-over matches: catches, run-outs, the keeper taking throws, boundaries and balls cut
// off inside the rope. The computer's own calls leave the batsmen time in hand, so it runs
// itself out hardly ever (none in 24 whole matches): the batsmen are sent on up to three late
// runs a match while a fielder holds the ball near the pitch, and the throw beats them. Catches
// on the full are rare (none in most 20-over matches), so the seeds are ones that have them:
// 4332 two. Each of the two matches has every kind of event counted below (420 balls between
// them: 26 catches, 4 off the edge, 5 run-outs, 64 boundaries, 43 balls cut off); a third
// (4336) added no kind the two lack. The generator makes every seed odd, so a seed and the next
// play the same match: the loop steps by two. The short form plays the first seed's match at
// two overs a side, too short for the rare events: every match's own checks hold.
TEST(FieldingSupportMatch, TheComputersFieldingInATwentyOverMatch)
{
    S_SupportMatchCounts s;
    const bool bWhole = !HarnessShortForm();
    for (uint32_t uSeed = 4332; uSeed <= (bWhole ? 4334u : 4332u); uSeed += 2)
        PlaySupportMatch(bWhole ? 20 : 2, uSeed, kSupportWholeMatch, &s, S_LateRuns{3, 15.0f});
    SupportPrint(s);
    SupportExpectSound(s);
    EXPECT_GT(s.iSlipsTried, s.iBalls / 4) << "the keeper and slips try on every ball the striker plays at";
    if (!bWhole)
        return;
    EXPECT_EQ(s.iMatches, 2);
    EXPECT_GT(s.iCatches, 0);
    EXPECT_GT(s.iLateRuns, 0);
    EXPECT_GT(s.iRunOuts, 0);
    EXPECT_GT(s.iKeeperTakesThrow, 0);
    EXPECT_GT(s.iCutOff, 0);
    EXPECT_GT(s.iBoundaries, 0);
}

// The first overs of a one-day match, whose strokes may find the edge: any catches, the edged
// ones in the keeper's and the slips' hands, each credited to the catcher.
TEST(FieldingSupportMatch, TheComputersFieldingInAOneDayMatch)
{
    S_SupportMatchCounts s;
    PlaySupportMatch(50, 4323, HarnessShortForm() ? kSupportOneDayBalls / 4 : kSupportOneDayBalls, &s);
    SupportPrint(s);
    SupportExpectSound(s);
    EXPECT_GT(s.iSlipsTried, s.iBalls / 4) << "the keeper and slips try on every ball the striker plays at";
}
