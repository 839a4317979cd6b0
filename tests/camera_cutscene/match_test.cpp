// A whole match between two generated computer sides through the frame update, with every
// cut-scene of the match played out or skipped by a scripted press of the skip button: the
// match ends through its end-of-match scene with the totals adding up, and each ball's
// scenes are the ones its facts call for.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/camera/camera.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/textfile/textfile.h"
#include "tests/camera_cutscene/scene_ids.h"
#include "tests/match_delivery/match_harness.h"

namespace {

std::vector<int> s_aiLoaded;   // scene ids read since the last ball ended
int s_iLoads = 0;
bool s_bSkip = false;

int SumOf(CRICKETPLAYER* pRow, PLAYERFIELD sField)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&pRow[k], sField));
    return iSum;
}

// What a ball's facts call for as its umpire's signal (0 none), as the scene table names them.
std::set<int> SignalsFor(int iRuns, int bNoBall, int bWide, int bBat, int bBody, int iBoundary)
{
    if (bNoBall)
        return {120};
    if (bWide)
        return {124};
    if (iRuns > 0 && !bBat)
        return {bBody ? (iBoundary != 0 ? 119 : 118) : (iBoundary != 0 ? 114 : 113)};
    if (iBoundary == 4)
        return {116, 117};
    if (iBoundary == 6)
        return {121};
    return {0};
}

}  // namespace

// The scene files are the pack's; the loads are noted.
int CutSceneReadFile(char* pszPath)
{
    const int iId = cutscene_test::SceneIdOfPath(pszPath);
    s_aiLoaded.push_back(iId);
    ++s_iLoads;
    S_TextFile sFile;
    if (TextFileOpen(&sFile, pszPath) != 0) {
        CutSceneReadFileFrom(nullptr);
        return 0;
    }
    CutSceneReadFileFrom(&sFile);
    TextFileClose(&sFile);
    return 0;
}

// The skip button, pressed when the script says.
int PadAnyPressed(uint32_t uMask, int, S_Pad** ppPad)
{
    if (ppPad != nullptr)
        *ppPad = nullptr;
    return s_bSkip && (uMask & PAD_X) != 0 ? 1 : 0;
}

// (The short form plays two overs a side, too few balls for the counts.)
TEST(CutSceneMatch, ATwentyOverMatchPlaysItsScenesBetweenBalls)
{
    const bool bWhole = !HarnessShortForm();
    HarnessStartMatch(bWhole ? 20 : 2);
    // A match of its own draw, with fours, sixes and wides in it.
    RpRandomSeedMT(7);
    CRICKETMATCH* m = MatchGetRecord();
    std::map<int, int> miSignals;   // signal scene -> balls that showed it
    int iBalls = 0, iChecked = 0, iPlayedOut = 0, iSkipped = 0;
    int iLastLoads = s_iLoads, iFramesInScene = 0;
    const int kMaxFrames = 60 * 60 * 60 * 6;
    int iFrame = 0, iReplayFrames = 0;
    int iPrevPhase = BallGetPhase();
    // Facts of the ball that ended last, checked once its scenes have been chosen.
    bool bPending = false;
    int aiFacts[6] = {};
    bool bMilestoneOrOut = false;
    for (; iFrame < kMaxFrames && GameStateGet() != GS_ENTER_END_OF_GAME; ++iFrame) {
        // Every third scene plays out; the others are skipped after half a second.
        if (s_iLoads != iLastLoads) {
            iLastLoads = s_iLoads;
            iFramesInScene = 0;
        }
        ++iFramesInScene;
        s_bSkip = BallGetPhase() == BP_FINISHED && s_iLoads % 3 != 0 && iFramesInScene == 30;
        iSkipped += s_bSkip ? 1 : 0;
        // The game flow's replay director runs beside the match update and plays the
        // automatic replays in their own state.
        ReplayDirectorUpdate(theGame());
        if (GameStateGet() == GS_AUTO_REPLAY) {
            ++iReplayFrames;
            AutoReplayUpdate(theGame());
        } else {
            HarnessFrame();
        }
        s_bSkip = false;
        const int iPhase = BallGetPhase();
        if (iPhase == BP_FINISHED && (BallIsPhaseLive(iPrevPhase) || iPrevPhase == BP_DEAD)) {
            // A ball has just ended: its facts are still in the record.
            ++iBalls;
            aiFacts[0] = m->m_usBallRuns;
            aiFacts[1] = m->m_ucNoBall;
            aiFacts[2] = m->m_ucWide;
            aiFacts[3] = m->m_ucBatTouched;
            aiFacts[4] = m->m_ucBodyTouched;
            aiFacts[5] = m->m_ucBoundary;
            bMilestoneOrOut = m->m_ucDismissal != 0 || CutSceneGetInfo()->iMilestoneScene != 0;
            // The ball that decides the match goes straight to the end-of-match scene.
            const int iFirstScene = s_aiLoaded.empty() ? 0 : s_aiLoaded.front();
            const bool bDecided = MatchIsDecidedThisBall(m) || (iFirstScene >= 128 && iFirstScene <= 130);
            bPending = !bMilestoneOrOut && !bDecided;
            if (bPending) {
                const std::set<int> siWanted = SignalsFor(aiFacts[0], aiFacts[1], aiFacts[2], aiFacts[3], aiFacts[4], aiFacts[5]);
                const int iFirst = s_aiLoaded.empty() ? 0 : s_aiLoaded.front();
                const int iSignal = iFirst >= 113 && iFirst <= 124 ? iFirst : 0;
                EXPECT_TRUE(siWanted.count(iSignal) == 1)
                    << "ball " << iBalls << " runs " << aiFacts[0] << " nb " << aiFacts[1] << " wd " << aiFacts[2]
                    << " bat " << aiFacts[3] << " body " << aiFacts[4] << " boundary " << aiFacts[5] << " scene " << iSignal;
                ++miSignals[iSignal];
                ++iChecked;
            }
        }
        if (iPhase != BP_FINISHED && iPrevPhase == BP_FINISHED)
            s_aiLoaded.clear();
        iPrevPhase = iPhase;
    }
    const S_CutScene* psScene = CutSceneGetCurrent();
    ASSERT_EQ(GameStateGet(), GS_ENTER_END_OF_GAME)
        << "no end after " << iFrame << " frames, " << iBalls << " balls; phase " << BallGetPhase() << " scene "
        << psScene->iSceneId << " " << psScene->fElapsed << "/" << psScene->fDuration;
    (void)iPlayedOut;
    printf("%d frames, %d balls, %d in replays\n", iFrame, iBalls, iReplayFrames);
    for (const auto& [iScene, iCount] : miSignals)
        printf("signal scene %d: %d balls\n", iScene, iCount);
    if (bWhole) {
        EXPECT_GT(iBalls, 100);
        EXPECT_GT(iChecked, 50);
        EXPECT_GT(iSkipped, 50);
        // The computer sides bowl wides and hit fours and sixes in every match.
        EXPECT_GT(miSignals[124], 0);
        EXPECT_GT(miSignals[116] + miSignals[117], 0);
        EXPECT_GT(miSignals[121], 0);
    } else {
        EXPECT_GT(iBalls, 12);
        EXPECT_GT(iChecked, 0);
    }

    for (int i = 0; i < 2; ++i) {
        const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
        EXPECT_EQ(m->m_asRuns[i], SumOf(m->m_asBatting[i], matchfield::kRuns) + iExtras) << "innings " << i;
        EXPECT_EQ(m->m_asRuns[i],
                  SumOf(m->m_asBowling[i], matchfield::kRunsConceded) + m->m_asByes[i] + m->m_asLegByes[i])
            << "innings " << i;
        const int iLegal = SumOf(m->m_asBowling[i], matchfield::kBallsBowled);
        EXPECT_EQ(m->m_asOvers[i], iLegal / 6) << "innings " << i;
    }
    HarnessUnloadPlayers();
}
