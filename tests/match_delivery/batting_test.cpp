// Bat and ball on the real scene: a twenty-over match between computer sides over the headless
// harness (two overs a side in the short form, where the checks that count a whole match's
// deliveries are left to the normal tree's), each delivery watched frame by frame. The bowler lets the ball go from his hand at
// his throw's release frame with his front foot down behind the popping crease, and the
// striker's strokes (played with the loaded animations, root moves and pose prediction) meet
// the ball where the scene's bat is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/batsman/stroke_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

namespace {

constexpr float kToMetres = 9.009f;
constexpr float kPoppingCreaseZ = 8.84f;
// A ball predicted to pass the striker's stumps within this of the middle would hit them
// (half the stumps' width and the ball's radius).
constexpr float kOnTheStumpsX = 0.15f;

// One stroke the striker played at a delivery.
struct S_Stroke {
    int iAnim;
    bool bLeave;
    bool bOnTheStumps;
    int iEndState;            // the state the swing ended in
    float fBatToBall;         // at the contact: the ball's distance from the scene's bat (m)
    float fAnimTime, fContactTime;
};

// One release: the bowler's animation and its time, the frame it should be, the ball's
// height, and where his front foot was.
struct S_Release {
    int iAnim, iReleaseAnim;
    float fTime, fReleaseTime;
    float fBallHeight;
    float fBallToHand;
    float fFrontFootPast;     // past the popping crease towards the striker (m); < 0 behind it
    float fFrontFootHeight;
    bool bRightArm, bRound;
    float fAcross;            // the ball across the pitch, to the bowler's left (m)
};

// The non-striker's backing up: how far he went towards the striker's end, and across.
struct S_BackingUp {
    float fAlong, fAcross;
};

struct S_Watched {
    std::vector<S_Stroke> asStrokes;
    std::vector<S_Release> asReleases;
    std::vector<S_BackingUp> asBackingUp;
    int iDeliveries = 0;
    int iStanceFrames = 0;
    float fWorstStanceTurn = 0.0f;  // degrees between the stance's heading and the item's
};

// The striker's heading in his stance: facing his off side.
float StanceHeading(const S_Batsman* s, int iZDir)
{
    const float f = s->iMirror != 0 ? 0.0f : 180.0f;
    return iZDir == -1 ? f - 180.0f : f;
}

// Distance from a point to the segment a + s v, s in [0, 1].
float SegmentDistance(const RwV3d& p, const RwV3d& a, const RwV3d& v)
{
    const float l2 = v.x * v.x + v.y * v.y + v.z * v.z;
    float s = l2 > 0.0f ? ((p.x - a.x) * v.x + (p.y - a.y) * v.y + (p.z - a.z) * v.z) / l2 : 0.0f;
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    const float dx = a.x + v.x * s - p.x, dy = a.y + v.y * s - p.y, dz = a.z + v.z * s - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The ball's distance from the striker's bat as the scene holds it, toe to handle.
float BallToSceneBat(S_GameEngine* psEngine)
{
    RwV3d vPos;
    RwMatrix mBat;
    if (!engineGetPlayerBat(psEngine, 0, &vPos, &mBat))
        return 99.0f;
    const float L = BatsmanGetBatLength(0);
    const RwV3d a = {vPos.x * kToMetres, vPos.y * kToMetres, vPos.z * kToMetres};
    return SegmentDistance(psEngine->Ball.vPos, a, RwV3d{mBat.at.x * L, mBat.at.y * L, mBat.at.z * L});
}

S_Release WatchRelease(S_GameEngine* psEngine, const S_Game* psGame)
{
    const S_Bowler& sBowler = psGame->sBowler;
    S_Release r = {};
    r.iAnim = engineGetPlayerAnimation(psEngine, SLOT_BOWLER, &r.fTime);
    const S_BowlerThrow* psThrow = sBowler.psThrow;
    r.iReleaseAnim = psThrow != nullptr && psThrow->iReleaseAnim >= 1 ? psThrow->aiThrowAnims[psThrow->iReleaseAnim - 1] : -1;
    r.fReleaseTime = psThrow != nullptr ? static_cast<float>(psThrow->iReleaseFrame) / 30.0f : 0.0f;
    const RwV3d& b = psEngine->Ball.vPos;
    r.fBallHeight = b.y;
    r.bRightArm = sBowler.bRightArm != 0;
    r.bRound = sBowler.bRoundTheWicket != 0;
    // Facing +z, the bowler's left is +x.
    r.fAcross = b.x * static_cast<float>(psGame->iZDir);
    RwV3d vHand;
    engineGetPlayerBonePosition(&vHand, psEngine, SLOT_BOWLER, sBowler.bRightArm ? 16 : 11);
    const float dx = b.x - vHand.x * kToMetres, dy = b.y - vHand.y * kToMetres, dz = b.z - vHand.z * kToMetres;
    r.fBallToHand = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The front foot: the left for a right-armer (the right when mirrored).
    RwV3d vFoot;
    engineGetPlayerBonePosition(&vFoot, psEngine, SLOT_BOWLER, sBowler.bRightArm ? 19 : 23);
    r.fFrontFootPast = vFoot.z * kToMetres * static_cast<float>(psGame->iZDir) + kPoppingCreaseZ;
    r.fFrontFootHeight = vFoot.y * kToMetres;
    return r;
}

// Plays the match once for every test of the program.
const S_Watched& Watched(void)
{
    static S_Watched s_sWatched;
    static bool s_bPlayed = false;
    if (s_bPlayed)
        return s_sWatched;
    s_bPlayed = true;
    S_GameEngine* psEngine = HarnessStartMatch(HarnessShortForm() ? 2 : 20);
    const S_Game* psGame = theGame();
    int iPrevState = -1, iPrevPhase = -1;
    S_Stroke sStroke = {};
    bool bSwinging = false;
    int iPrevNonStrikerState = -1;
    RwV3d vBackUpFrom = {0.0f, 0.0f, 0.0f};
    float fFurthest = 0.0f, fFurthestAcross = 0.0f;   // metres, this backing up
    bool bBackingUp = false;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 3 && !HarnessMatchEnded(&sEnd); ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_DELIVERED && iPrevPhase == BP_RUNUP) {
            s_sWatched.asReleases.push_back(WatchRelease(psEngine, psGame));
            ++s_sWatched.iDeliveries;
        }
        iPrevPhase = iPhase;
        const S_Batsman* s = BatsmanGetStriker();
        if (s == nullptr)
            continue;
        if (s->iState == BATSMAN_STATE_SWINGING && iPrevState != BATSMAN_STATE_SWINGING && s->pShot != nullptr) {
            bSwinging = true;
            sStroke = S_Stroke{};
            sStroke.iAnim = BatsmanShotGetAnim(s->pShot);
            sStroke.bLeave = BatsmanShotIsLeave(s->pShot) != 0;
            sStroke.bOnTheStumps = std::fabs(s->fStumpsX) < kOnTheStumpsX;
            sStroke.fContactTime = BatsmanContactFrameTime(s->pSafKey);
            sStroke.fBatToBall = 99.0f;
        }
        if (bSwinging && s->iState != BATSMAN_STATE_SWINGING) {
            bSwinging = false;
            sStroke.iEndState = s->iState;
            if (s->iState == BATSMAN_STATE_HIT) {
                sStroke.fBatToBall = BallToSceneBat(psEngine);
                engineGetPlayerAnimation(psEngine, 0, &sStroke.fAnimTime);
            }
            s_sWatched.asStrokes.push_back(sStroke);
        }
        iPrevState = s->iState;
        // Waiting for the ball in his stance, the striker faces his off side whichever item
        // of the stance plays.
        if (s->iState >= BATSMAN_STATE_STANCE && s->iState <= BATSMAN_STATE_READY) {
            ++s_sWatched.iStanceFrames;
            const float fTurn =
                std::fabs(AngleWrapDegrees(engineGetAnimationStartAngle(psEngine, 0) - StanceHeading(s, psGame->iZDir)));
            s_sWatched.fWorstStanceTurn = std::fmax(s_sWatched.fWorstStanceTurn, fTurn);
        }
        // The non-striker backs up from his stand (the furthest he gets before he leans on his bat again).
        const S_Batsman* n = BatsmanGetNonStriker();
        if (n != nullptr) {
            const RwV3d v = *engineGetPlayerPosition(psEngine, 1);
            if (n->iState == NONSTRIKER_STATE_BACKING_UP && iPrevNonStrikerState == NONSTRIKER_STATE_AT_END) {
                vBackUpFrom = v;
                bBackingUp = true;
                fFurthest = fFurthestAcross = 0.0f;
            }
            int iAnim = engineGetPlayerAnimation(psEngine, 1, nullptr);
            // How far he got: he walks back into his ground later when nobody runs.
            if (bBackingUp) {
                const float fAlong = (v.z - vBackUpFrom.z) * kToMetres * static_cast<float>(psGame->iZDir);
                if (fAlong > fFurthest) {
                    fFurthest = fAlong;
                    fFurthestAcross = std::fabs(v.x - vBackUpFrom.x) * kToMetres;
                }
            }
            if (bBackingUp && (iAnim == BatsmanAnim(BATANIM_BMILL03) || n->iState == NONSTRIKER_STATE_RUNNING ||
                               n->iState == NONSTRIKER_STATE_RESET)) {
                bBackingUp = false;
                if (iAnim == BatsmanAnim(BATANIM_BMILL03))
                    s_sWatched.asBackingUp.push_back(S_BackingUp{fFurthest, fFurthestAcross});
            }
            iPrevNonStrikerState = n->iState;
        }
    }
    HarnessPrintReport();
    return s_sWatched;
}

}  // namespace

// The bat meets most balls the striker plays at, and nearly every one on the stumps.
TEST(BatAndBall, TheComputerBatsmanMeetsTheBallsHePlaysAt)
{
    const S_Watched& w = Watched();
    int iPlayed = 0, iMet = 0, iBody = 0, iOnStumps = 0, iOnStumpsMet = 0;
    for (const S_Stroke& s : w.asStrokes) {
        if (s.bLeave)
            continue;
        ++iPlayed;
        iMet += s.iEndState == BATSMAN_STATE_HIT;
        iBody += s.iEndState == BATSMAN_STATE_BODY_HIT;
        iOnStumps += s.bOnTheStumps;
        iOnStumpsMet += s.bOnTheStumps && s.iEndState == BATSMAN_STATE_HIT;
    }
    printf("%d deliveries, %d strokes played (not leaves): the bat met %d, the body %d; on the stumps %d, met %d\n",
           w.iDeliveries, iPlayed, iMet, iBody, iOnStumps, iOnStumpsMet);
    ASSERT_GT(iPlayed, HarnessShortForm() ? 0 : 60);
    EXPECT_GT(iMet, iPlayed * 6 / 10);
    if (!HarnessShortForm()) {
        ASSERT_GT(iOnStumps, 20);
        EXPECT_GE(iOnStumpsMet, iOnStumps * 8 / 10);
    }
}

// Wherever the bat meets the ball, the scene's bat is there, posed at the stroke's contact
// frame.
TEST(BatAndBall, TheScenesBatIsAtTheBallAtTheContactFrame)
{
    const S_Watched& w = Watched();
    int iMet = 0, iClose = 0;
    float fWorst = 0.0f;
    for (const S_Stroke& s : w.asStrokes) {
        if (s.iEndState != BATSMAN_STATE_HIT)
            continue;
        ++iMet;
        fWorst = std::fmax(fWorst, s.fBatToBall);
        // The stroke meets the ball with the bat predicted for its contact frame, which the
        // scene's bat matches to a few centimetres; the ball is struck from the capsule's skin.
        EXPECT_LT(s.fBatToBall, 0.25f) << "stroke " << s.iAnim;
        iClose += s.fBatToBall < 0.12f;
        EXPECT_NEAR(s.fAnimTime, s.fContactTime, 0.001f) << "stroke " << s.iAnim;
    }
    printf("%d contacts; the ball at most %.3f m from the scene's bat, %d of them within 0.12 m\n", iMet, fWorst,
           iClose);
    EXPECT_GE(iClose, iMet * 9 / 10);
    EXPECT_GT(iMet, 0);
}

// The ball leaves the bowler's hand at his throw's release frame, above his head, and his
// front foot is down behind the popping crease, whichever of his deliveries he bowls.
TEST(BatAndBall, TheBallLeavesTheHandAtTheReleaseFrameWithTheFrontFootBehindTheCrease)
{
    const S_Watched& w = Watched();
    ASSERT_GT(w.asReleases.size(), HarnessShortForm() ? 0u : 100u);
    int iBehind = 0;
    float fMostPast = -99.0f, fLeastPast = 99.0f;
    for (const S_Release& r : w.asReleases) {
        EXPECT_EQ(r.iAnim, r.iReleaseAnim);
        EXPECT_NEAR(r.fTime, r.fReleaseTime, 1.5f / 30.0f);
        EXPECT_LT(r.fBallToHand, 0.05f);
        EXPECT_GT(r.fBallHeight, 1.9f);
        EXPECT_LT(r.fBallHeight, 2.4f);
        EXPECT_LT(r.fFrontFootHeight, 0.25f);
        iBehind += r.fFrontFootPast < 0.0f;
        fMostPast = std::fmax(fMostPast, r.fFrontFootPast);
        fLeastPast = std::fmin(fLeastPast, r.fFrontFootPast);
    }
    const int n = static_cast<int>(w.asReleases.size());
    printf("%d releases: the front foot behind the popping crease at %d (from %.2f m behind to %.2f m past)\n", n,
           iBehind, -fLeastPast, fMostPast);
    EXPECT_EQ(iBehind, n);
}

// A right-armer over the wicket lets go close to the stumps on his left, round the wicket
// wider on his right; a left-armer the other way round, at both ends.
TEST(BatAndBall, TheBallLeavesTheHandOnTheBowlersSideOfTheStumps)
{
    const S_Watched& w = Watched();
    int iOver = 0, iRound = 0;
    for (const S_Release& r : w.asReleases) {
        // To the left of the stumps for a right-armer over or a left-armer round.
        const float fNear = r.fAcross * (r.bRightArm ? 1.0f : -1.0f) * (r.bRound ? -1.0f : 1.0f);
        if (r.bRound) {
            ++iRound;
            EXPECT_GT(fNear, 0.55f) << (r.bRightArm ? "right" : "left") << " arm round the wicket";
            EXPECT_LT(fNear, 1.0f) << (r.bRightArm ? "right" : "left") << " arm round the wicket";
        } else {
            ++iOver;
            EXPECT_GT(fNear, 0.25f) << (r.bRightArm ? "right" : "left") << " arm over the wicket";
            EXPECT_LT(fNear, 0.6f) << (r.bRightArm ? "right" : "left") << " arm over the wicket";
        }
    }
    printf("%d releases over the wicket, %d round\n", iOver, iRound);
    if (!HarnessShortForm())
        EXPECT_GT(iOver, 100);
}

// Waiting for the ball the striker faces his off side: every item of his stance is turned
// as the first (a later item's angle is turned from the item before it).
TEST(BatAndBall, TheStrikerFacesHisOffSideThroughHisStance)
{
    const S_Watched& w = Watched();
    ASSERT_GT(w.iStanceFrames, HarnessShortForm() ? 0 : 1000);
    EXPECT_LT(w.fWorstStanceTurn, 1.0f);
}

// The non-striker backs up towards the striker's end, along the pitch.
TEST(BatAndBall, TheNonStrikerBacksUpDownThePitch)
{
    const S_Watched& w = Watched();
    ASSERT_GT(w.asBackingUp.size(), HarnessShortForm() ? 0u : 50u);
    for (const S_BackingUp& b : w.asBackingUp) {
        EXPECT_GT(b.fAlong, 1.2f);
        EXPECT_LT(b.fAcross, 0.4f);
    }
    printf("%d times backing up: first %.2f m along the pitch, %.2f m across\n", static_cast<int>(w.asBackingUp.size()),
           w.asBackingUp[0].fAlong, w.asBackingUp[0].fAcross);
}

// The batsmen's bones read many at a time (the capsules, the in-ground points) are the bones
// read one by one, bit for bit: positions in metres, rotations with the position cleared. The
// one-by-one reads come first, making each pose a part at a time as they reach its nodes.
TEST(BatAndBall, ABatsmansBonesReadTogetherAreTheBonesReadOneByOne)
{
    S_GameEngine* psEngine = HarnessStartMatch(2);
    ASSERT_NE(psEngine, nullptr);
    int iCompared = 0;
    for (int iFrame = 0; iFrame < 900; ++iFrame) {
        HarnessFrame();
        if (iFrame % 7 != 3)
            continue;
        for (const S_Batsman& sBatsman : theGame()->asBatsmen) {
            RwV3d avOne[kPlayerBones];
            RwMatrix amOne[kPlayerBones];
            for (int i = 0; i < kPlayerBones; ++i) {
                BatsmanGetBonePosition(&avOne[i], &sBatsman, i);
                PlayerGetBoneMatrix(&amOne[i], psEngine, sBatsman.iPlayerSlot, i);
            }
            const S_BatsmanBones sBones = BatsmanBonesOf(&sBatsman);
            ASSERT_NE(sBones.pMatrices, nullptr);
            for (int i = 0; i < kPlayerBones; ++i) {
                RwV3d v;
                RwMatrix m = {};
                BatsmanBonePosition(&v, sBones, i);
                BatsmanBoneMatrix(&m, sBones, i);
                EXPECT_EQ(memcmp(&v, &avOne[i], sizeof(RwV3d)), 0) << "bone " << i;
                EXPECT_EQ(memcmp(&m.right, &amOne[i].right, sizeof(RwV3d)), 0) << "bone " << i;
                EXPECT_EQ(memcmp(&m.up, &amOne[i].up, sizeof(RwV3d)), 0) << "bone " << i;
                EXPECT_EQ(memcmp(&m.at, &amOne[i].at, sizeof(RwV3d)), 0) << "bone " << i;
                EXPECT_EQ(memcmp(&m.pos, &amOne[i].pos, sizeof(RwV3d)), 0) << "bone " << i;
            }
            ++iCompared;
        }
    }
    EXPECT_GT(iCompared, 200);
    // A batsman with no player to read: every bone read the one-by-one way.
    S_Batsman sNobody = theGame()->asBatsmen[0];
    sNobody.iPlayerSlot = -1;
    const S_BatsmanBones sNone = BatsmanBonesOf(&sNobody);
    EXPECT_EQ(sNone.pMatrices, nullptr);
    RwV3d v = {1.0f, 1.0f, 1.0f};
    BatsmanBonePosition(&v, sNone, 4);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
}
