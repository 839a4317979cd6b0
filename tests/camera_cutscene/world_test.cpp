// Every scene of the table played from the demo pack over the loaded match world, with the
// scene's real animations: at each boundary between two items of a cast player's queue his
// root neither jumps (its step changes by at most 5 cm) nor snaps round (its turn changes by
// at most 5 degrees), every scene with a cast starts its players where the file says, and
// the spinner who walks back to his mark between balls ends there facing the batsman.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/camera/scenetable.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pack/pack.h"
#include "tests/support/match_world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kUnitsPerMetre = 0.111f;
constexpr float kMaxJump = 0.05f * kUnitsPerMetre;
constexpr float kMaxTurn = 5.0f;

float HeadingOf(const RwMatrix& m) { return std::atan2(m.at.x, m.at.z) * 57.29578f; }
float Wrap(float f)
{
    while (f > 180.0f)
        f -= 360.0f;
    while (f <= -180.0f)
        f += 360.0f;
    return f;
}

class SceneWorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        match_world::StartInto(&s_psEngine);
        ASSERT_NE(s_psEngine, nullptr);
        MatchSetupReset();
        FeGetRoot()->msTournament.eType = 0;
        MatchSetupSetStadium(1);
        MatchSetupSetOvers(20);
        MatchSetupSetDays(1);
        MatchSetupSyncToMatch(MatchGetRecord());
        theGame()->Settings.VideoScreens = 0;
        ASSERT_EQ(GameLoadAll(), 1);
    }
    static void TearDownTestSuite()
    {
        CutScenePlay(CutSceneGetCurrent(), kCutSceneEmpty, 0.0f);
        CutSceneStop(CutSceneGetCurrent());
        CutSceneFreeList();
        GameUnloadMatch();
    }
    static S_GameEngine* s_psEngine;
};
S_GameEngine* SceneWorldTest::s_psEngine = nullptr;

}  // namespace

TEST_F(SceneWorldTest, EveryScenesCastJoinsItsAnimationsWithoutJumps)
{
    S_GameEngine* E = s_psEngine;
    E->FrameTime = kFrame;
    int iBoundaries = 0, iScenesWithCast = 0, iSpinMillings = 0;
    const int iBowler = SceneObjectIdFromName("Bowler") & 0xff;
    for (int iId = 2; iId < 144; ++iId) {
        CutScenePlay(CutSceneGetCurrent(), iId, 20.0f);
        const S_CutSceneCast* psCast = CutSceneGetActive();
        if (psCast->iCount == 0)
            continue;
        ++iScenesWithCast;
        S_AnimationControlItem* apItem[kCutScenePlayers] = {};
        S_AnimationControl* apControl[kCutScenePlayers] = {};
        RwV3d avPos[kCutScenePlayers] = {}, avStep[kCutScenePlayers] = {};
        float afHeading[kCutScenePlayers] = {}, afTurn[kCutScenePlayers] = {};
        int aiFrames[kCutScenePlayers] = {};
        const float fLength = std::fmin(CutSceneGetCurrent()->fDuration, 20.0f);
        for (float t = 0.0f; t < fLength && CutSceneGetCurrent()->iSceneId == iId && psCast->iCount > 0; t += kFrame) {
            CutSceneUpdate();
            engineUpdateAllAnimationControls(E, kFrame);
            for (int i = 0; i < kCutScenePlayers; ++i) {
                const S_CutScenePlayer& sPlayer = psCast->asPlayers[i];
                S_AnimationControl* psControl = E->EnginePlayers[i].pAC;
                if (sPlayer.NumAnim <= 0 || !sPlayer.bStarted || psControl == nullptr) {
                    aiFrames[i] = 0;
                    continue;
                }
                const RwV3d vPos = E->EnginePlayers[i].mRoot.pos;
                const float fHeading = HeadingOf(E->EnginePlayers[i].mRoot);
                if (psControl != apControl[i]) {
                    aiFrames[i] = 0;   // his part starts afresh from the scene's start point
                    apControl[i] = psControl;
                }
                if (aiFrames[i] == 1 && sPlayer.fStartTime <= 0.0f) {
                    EXPECT_NEAR(vPos.x, sPlayer.StartX, 0.2f * kUnitsPerMetre) << "scene " << iId << " slot " << i;
                    EXPECT_NEAR(vPos.z, sPlayer.StartZ, 0.2f * kUnitsPerMetre) << "scene " << iId << " slot " << i;
                }
                const RwV3d vStep = {vPos.x - avPos[i].x, 0.0f, vPos.z - avPos[i].z};
                const float fTurn = Wrap(fHeading - afHeading[i]);
                if (aiFrames[i] >= 2 && psControl->pCurrent != apItem[i]) {
                    ++iBoundaries;
                    const float fJump = std::hypot(vStep.x - avStep[i].x, vStep.z - avStep[i].z);
                    EXPECT_LE(fJump, kMaxJump) << "scene " << iId << " slot " << i << " at " << t << " s: "
                                               << fJump / kUnitsPerMetre << " m";
                    EXPECT_LE(std::fabs(Wrap(fTurn - afTurn[i])), kMaxTurn)
                        << "scene " << iId << " slot " << i << " at " << t << " s";
                }
                apItem[i] = psControl->pCurrent;
                avPos[i] = vPos;
                avStep[i] = vStep;
                afHeading[i] = fHeading;
                afTurn[i] = fTurn;
                ++aiFrames[i];
            }
        }
        // Played towards +z the batsman is ahead of the bowler at his mark: facing +z, a
        // heading of 90 as the files write it.
        if (strstr(CutSceneTableGet(iId)->pszFile, "between_ball_spin") != nullptr) {
            ++iSpinMillings;
            EXPECT_GT(aiFrames[iBowler], 0) << "scene " << iId;
            EXPECT_LE(std::fabs(Wrap(afHeading[iBowler] - 90.0f)), 15.0f) << "scene " << iId;
        }
    }
    EXPECT_EQ(iSpinMillings, 6);
    EXPECT_GT(iScenesWithCast, 100);
    EXPECT_GT(iBoundaries, 100);
    printf("%d scenes with a cast, %d item boundaries\n", iScenesWithCast, iBoundaries);
}
