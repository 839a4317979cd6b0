// Whole matches between two computer sides: how each ball ends, and what fielding scored.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/support/log_capture.h"

namespace {

// What the ball in play has shown so far, and the tallies of the balls ended.
struct FieldingEndWatch {
    bool bReason = false;       // a logged ending of the fielding side
    bool bDeadTimer = false;    // the umpire's countdown was running
    bool bOutsideRope = false;  // the ball was seen beyond the rope
    bool bFour = false, bSix = false;
    int iBalls = 0, iUnexplained = 0, iBoundaries = 0, iBoundaryWithoutRope = 0;
    int iFours = 0, iSixes = 0;  // off the bat
};
FieldingEndWatch s_sFieldingEndWatch;

// The game logs far more than a socket holds while a match runs, and a full socket holds the
// game up: a reader drains it all the time, noting the endings it sees.
class FieldingEndLogReader {
public:
    FieldingEndLogReader() : m_sThread([this] { Run(); }) {}
    ~FieldingEndLogReader()
    {
        m_bStop = true;
        m_sThread.join();
    }
    bool Listening() const { return m_sLog.Listening(); }
    // Every ending logged so far has been counted when this returns.
    int Endings()
    {
        std::lock_guard<std::mutex> sLock(m_sMutex);
        Drain();
        return m_iEndings;
    }

private:
    void Drain()
    {
        for (const std::string& s : m_sLog.Take())
            if (s.find("ENDING BALL BECAUSE") != std::string::npos ||
                s.find("ENDING BALL DIRECTLY FROM FIELDING") != std::string::npos)
                ++m_iEndings;
    }
    void Run()
    {
        while (!m_bStop) {
            {
                std::lock_guard<std::mutex> sLock(m_sMutex);
                Drain();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    LogCapture m_sLog;
    std::mutex m_sMutex;
    int m_iEndings = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_sThread;
};
FieldingEndLogReader* s_psFieldingEndLog;
int s_iFieldingEndSeen;

int FieldingEndSumOf(CRICKETPLAYER (*aCard)[kLineupSize], int i, const PLAYERFIELD& sField)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&aCard[i][k], sField));
    return iSum;
}

}  // namespace

// The end of every ball passes through here before its figures are taken: the ball's record
// is still the scorer's.
void CutSceneEndOfBall(void)
{
    FieldingEndWatch& w = s_sFieldingEndWatch;
    const CRICKETMATCH* m = MatchGetRecord();
    if (s_psFieldingEndLog != nullptr) {
        const int iEndings = s_psFieldingEndLog->Endings();
        w.bReason = w.bReason || iEndings != s_iFieldingEndSeen;
        s_iFieldingEndSeen = iEndings;
    }
    ++w.iBalls;
    if (!w.bReason && !w.bDeadTimer)
        ++w.iUnexplained;
    if (m->m_ucBoundary != 0) {
        ++w.iBoundaries;
        const bool bFromRope = w.bOutsideRope && (m->m_ucBoundary == 6 ? w.bSix : w.bFour);
        w.iBoundaryWithoutRope += !bFromRope;
        w.iFours += m->m_ucBoundary == 4 && m->m_ucBatTouched;
        w.iSixes += m->m_ucBoundary == 6 && m->m_ucBatTouched;
    }
    w.bReason = w.bDeadTimer = w.bOutsideRope = w.bFour = w.bSix = false;
    PendingNoteCall("CutSceneEndOfBall");
    BallProcessEnd();
}

// (The short form: two overs a side, where a boundary may not come.)
TEST(FieldingEnd, EveryBallEndsForAReasonAndBoundariesComeFromTheRope)
{
    FieldingEndLogReader sLog;
    ASSERT_TRUE(sLog.Listening());
    const int iOvers = HarnessShortForm() ? 2 : 10;
    HarnessStartMatch(iOvers);
    s_psFieldingEndLog = &sLog;
    s_iFieldingEndSeen = sLog.Endings();
    s_sFieldingEndWatch = FieldingEndWatch{};
    FieldingEndWatch& w = s_sFieldingEndWatch;
    CRICKETMATCH* m = MatchGetRecord();
    const int kMaxFrames = 60 * 60 * 60 * 2;
    int iFrames = 0;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (; iFrames < kMaxFrames && !HarnessMatchEnded(&sEnd); ++iFrames) {
        // A countdown armed before this frame is the umpire's ending if the ball dies in it.
        w.bDeadTimer = w.bDeadTimer || BallIsDeadTimerArmed();
        const int iBallsBefore = w.iBalls;
        HarnessFrame();
        if (w.iBalls != iBallsBefore)
            continue;
        const S_Field* f = g_psField;
        const int iPhase = BallGetPhase();
        // Outside the rope after the frame, or seen outside by the rope test during it (a ball
        // gathered at the rope is back in the chaser's hand by the frame's end).
        if (iPhase != BP_IDLE && iPhase != BP_FINISHED && iPhase != BP_RUNUP &&
            (FieldingIsBallInside() == 0 || f->bBallLeftField))
            w.bOutsideRope = true;
        w.bFour = w.bFour || f->bFour;
        w.bSix = w.bSix || f->bSix;
    }
    s_psFieldingEndLog = nullptr;
    ASSERT_GT(PendingCallCount("CutSceneEndOfMatch"), 0) << "no result after " << iFrames << " frames";
    ASSERT_GT(w.iBalls, iOvers * 6);
    EXPECT_EQ(w.iUnexplained, 0) << "of " << w.iBalls << " balls";
    if (!HarnessShortForm())
        EXPECT_GT(w.iBoundaries, 0);
    EXPECT_EQ(w.iBoundaryWithoutRope, 0) << "of " << w.iBoundaries << " boundaries";
    for (int i = 0; i < 2; ++i) {
        const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
        EXPECT_EQ(m->m_asRuns[i], FieldingEndSumOf(m->m_asBatting, i, matchfield::kRuns) + iExtras) << i;
        EXPECT_EQ(m->m_asRuns[i], FieldingEndSumOf(m->m_asBowling, i, matchfield::kRunsConceded) + m->m_asByes[i] +
                                      m->m_asLegByes[i])
            << i;
    }
    int iFours = 0, iSixes = 0;
    for (int i = 0; i < 2; ++i) {
        iFours += FieldingEndSumOf(m->m_asBatting, i, matchfield::kFours);
        iSixes += FieldingEndSumOf(m->m_asBatting, i, matchfield::kSixes);
    }
    EXPECT_EQ(iFours, w.iFours);
    EXPECT_EQ(iSixes, w.iSixes);
}
