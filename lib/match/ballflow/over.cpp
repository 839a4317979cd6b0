// Over-level counters and streaks, the bowler-type selection bits, the keeper's lateral
// offset of a seaming ball and the ball's collision region.

#include <cmath>
#include <cstdint>

#include "lib/ball/ball.h"
#include "lib/bowler/bowler.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/ballflow/ballflow_local.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"

namespace {

// The inverse of the 0.111 engine units per metre used for the dust.
constexpr float kMetresPerEngineUnit = 9.009009f;
constexpr float kRadiansPerDegree = 0.017453292f;
// The practice net's open box: the ball can meet the net only outside it.
constexpr float kNetBoxX = 1.3f;
constexpr float kNetBoxZ = 10.1f;

// These totals outlive the over: nothing here resets them by itself, so the match flow must call
// the clear functions. The streaks are single bytes and wrap after 255.
struct S_OverCounters {
    int32_t iRuns;
    uint8_t ucDismissalStreak;
    uint8_t ucBoundaryStreak;
};
S_OverCounters s_sOver;

// The innings index the record holds, or -1 for a value no innings has (a damaged save).
int CurrentInnings(const CRICKETMATCH* pMatch) {
    const int i = pMatch->m_cInnings;
    // The upper limit protects the m_asOvers index in CompletedOvers.
    return i >= 0 && i < kMatchInnings ? i : -1;
}

int CompletedOvers(void) {
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int i = CurrentInnings(pMatch);
    // An unusable innings counts as no overs bowled, so OverGetNumber then gives 1.
    return i >= 0 ? pMatch->m_asOvers[i] : 0;
}

// Bowler types fall into four selection groups.
int TypeGroup(int iType) {
    // Type 3, for example, is in group 0 and so gets bits 128, 2048 and 0x4000 from the three
    // functions below. The -1 for unknown types becomes 0 there and must not reach the tables.
    switch (iType) {
        case 0: case 3: return 0;
        case 1: case 2: return 1;
        case 4: case 7: return 2;
        case 5: case 6: case 8: case 9: return 3;
        default: return -1;
    }
}

}  // namespace

int OverGetBallsPerOver(void) { return BallFlowGet()->iBallsPerOver; }
int OverGetBallNumber(void) { return MatchGetRecord()->m_sOverBalls + 1; }
int OverGetNumber(void) { return CompletedOvers() + 1; }
int MatchGetInningsNumber(void) { return MatchGetRecord()->m_cInnings + 1; }
int MatchGetInningsCount(void) { return MatchGetRecord()->m_ucInningsCount; }
int MatchGetOversLimit(void) { return MatchGetRecord()->m_sOversLimit; }

// The ball number is one ahead of the legal balls bowled. In a six-ball over it is 6 after five
// balls, not complete, and 7 after six, complete. The end of the innings completes an over early.
int OverIsComplete(void) { return MatchIsEndOfInnings() || OverGetBallsPerOver() < OverGetBallNumber(); }

int OverIsLastLegalBall(void) {
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // With five of six balls bowled the number is 6, so this is the last ball, unless it is a
    // no-ball or wide, which has to be bowled again.
    if (OverGetBallNumber() < OverGetBallsPerOver() || pMatch->m_ucNoBall || pMatch->m_ucWide) {
        return 0;
    }
    return 1;
}

int OverIsLimitReached(void) {
    const int iLimit = MatchGetOversLimit();
    // The -1 check comes first because any over count would otherwise be at or above it. With a
    // limit of 20, 19 completed overs give 0 and 20 give 1.
    return iLimit != -1 && CompletedOvers() >= iLimit;
}

void OverAddRuns(int iRuns) { s_sOver.iRuns += iRuns; }
void OverClearRuns(void) { s_sOver.iRuns = 0; }
int OverGetRuns(void) { return s_sOver.iRuns; }

void BallCountDismissal(void) { s_sOver.ucDismissalStreak++; }
void BallClearDismissalStreak(void) { s_sOver.ucDismissalStreak = 0; }
int BallGetWicketStreak(void) { return s_sOver.ucDismissalStreak; }
// True from the third dismissal in a row and still true for a fourth, until the streak is cleared.
int BallIsHatTrick(void) { return s_sOver.ucDismissalStreak > 2; }
void BallCountBoundary(void) { s_sOver.ucBoundaryStreak++; }
void BallClearBoundaryStreak(void) { s_sOver.ucBoundaryStreak = 0; }
int BallIsBoundaryStreak(void) { return s_sOver.ucBoundaryStreak > 2; }

int BowlerTypeGetStyleBit(int iType) {
    // Indexed by TypeGroup. The bits of the three tables do not overlap, so one mask can hold a
    // value from each.
    static const int kBits[4] = {128, 256, 64, 32};
    const int g = TypeGroup(iType);
    return g >= 0 ? kBits[g] : 0;
}

int BowlerTypeGetStyleBitHigh(int iType) {
    // Each entry is 16 times the one in the lower table for the same group.
    static const int kBits[4] = {2048, 4096, 1024, 512};
    const int g = TypeGroup(iType);
    return g >= 0 ? kBits[g] : 0;
}

int BowlerTypeGetSpinPaceBit(int iType) {
    // Coarser than the other two: groups 0 and 1 share one bit, groups 2 and 3 the other.
    static const int kBits[4] = {0x4000, 0x4000, 0x2000, 0x2000};
    const int g = TypeGroup(iType);
    return g >= 0 ? kBits[g] : 0;
}

float BallGetKeeperLateralOffset(void) {
    const float fDeviation = BowlerGetSeamDeviation();
    if (fDeviation == 0.0f) {
        return 0.0f;
    }
    S_GameEngine* psEngine = theGameEngine();
    const RwV3d* pvKeeper = psEngine != nullptr ? engineGetPlayerPosition(psEngine, SLOT_KEEPER) : nullptr;
    if (pvKeeper == nullptr) {
        return 0.0f;
    }
    RwV3d vAim;
    BowlingGetAimPoint(&vAim);
    // The keeper's position is in engine units and the aim point in metres, so the keeper's z is
    // converted before they are subtracted.
    const float fDistance = std::fabs(pvKeeper->z * kMetresPerEngineUnit - vAim.z);
    // The deviation is in degrees: 2 degrees over 10 m give about 0.35 m.
    const float fOffset = std::tan(std::fabs(fDeviation) * kRadiansPerDegree) * fDistance;
    // The side depends on the bowling direction too: a deviation of -2 with iZDir -1 gives a
    // positive offset.
    return fDeviation * static_cast<float>(theGame()->iZDir) > 0.0f ? fOffset : -fOffset;
}

int BallIsInCollisionRegion(const S_Ball* psBall) {
    if (MatchSetupIsPractice()) {
        // At x 0.5, z 3 the ball is inside and the result is 0; at x 1.5 or z 10.5 it is 1.
        const bool bInsideNet = psBall->vPos.x < kNetBoxX && std::fabs(psBall->vPos.z) < kNetBoxZ;
        return !bInsideNet;
    }
    return !BoundaryIsInside(&psBall->vPos, 0.0f);
}
