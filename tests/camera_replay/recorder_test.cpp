// The replay recorder: packed forms, the ring, pose records and their byte count, and
// playback of a recorded delivery in each control mode.
#include <cstring>

#include "engine/tool/quat/quat.h"
#include "tests/camera_replay/replay_fixture.h"

namespace {

// rwCOMBINEREPLACE overwrites whatever the matrix held, which is why it can be declared without a
// value.
RwMatrix RotationAbout(float fX, float fY, float fZ, float fDegrees)
{
    RwMatrix m;
    const RwV3d vAxis = {fX, fY, fZ};
    RwMatrixRotate(&m, &vAxis, fDegrees, rwCOMBINEREPLACE);
    return m;
}

// Each row of b against a's.
float MatrixDifference(const RwMatrix& a, const RwMatrix& b)
{
    // The result is the largest difference in any of the nine rotation components. Position is
    // left out, so callers compare it separately with its own tolerance.
    float f = 0.0f;
    for (const RwV3d RwMatrix::*pRow : {&RwMatrix::right, &RwMatrix::up, &RwMatrix::at}) {
        const RwV3d& u = a.*pRow;
        const RwV3d& v = b.*pRow;
        f = std::fmax(f, std::fmax(std::fabs(u.x - v.x), std::fmax(std::fabs(u.y - v.y), std::fabs(u.z - v.z))));
    }
    return f;
}

// Put in place of the engine's allocator for a single call, to reach the path where a pose record
// cannot be had.
void* FailingAlloc(size_t) { return nullptr; }

}  // namespace

TEST(ReplayPacking, PositionsAndRotationsComeBackWithinThePackingBounds)
{
    // The samples take in zero, values just inside the range on both sides, and tiny ones of
    // either sign, where rounding the wrong way would show.
    const RwV3d avPositions[] = {{0.0f, 0.0f, 0.0f}, {15.99f, -15.99f, 0.5f}, {1.23456f, -7.5f, 3.0001f},
                                 {-0.0004f, 0.0004f, 9.87654f}};
    for (const RwV3d& v : avPositions) {
        S_ReplayPackedPosition sPacked;
        ReplayPackPosition(&sPacked, &v);
        RwV3d vBack;
        ReplayUnpackPosition(&vBack, &sPacked);
        EXPECT_TRUE(NearEach(vBack, v, kPackTol)) << v.x << " " << v.y << " " << v.z;
        // Truncated toward zero: never further from zero than the original.
        EXPECT_LE(std::fabs(vBack.x), std::fabs(v.x) + 1e-6f);
    }
    // Beyond the range the value is held at the end rather than wrapped round.
    const RwV3d vFar = {40.0f, -40.0f, 0.0f};
    S_ReplayPackedPosition sFar;
    ReplayPackPosition(&sFar, &vFar);
    // Both ends are held at the same magnitude, 32767. Wrapping would instead throw a player who
    // strays too far across to the opposite side of the ground.
    EXPECT_EQ(sFar.x, 32767);
    EXPECT_EQ(sFar.y, -32767);

    // No turn, a plain yaw, a tilted axis and a turn of 179 degrees, where the quaternion's real
    // part is close to zero (cos 89.5 degrees, about 0.009).
    const RwMatrix amRotations[] = {RotationAbout(0, 1, 0, 0.0f), RotationAbout(0, 1, 0, 137.0f),
                                    RotationAbout(1, 2, 0.5f, -71.0f), RotationAbout(0.3f, -1, 2, 179.0f)};
    for (const RwMatrix& m : amRotations) {
        S_ReplayPackedTransform sPacked;
        RwMatrix mWithPos = m;
        mWithPos.pos = {1.0f, 2.0f, 3.0f};
        ReplayPackTransform(&sPacked, &mWithPos);
        RwMatrix mBack;
        ReplayUnpackTransform(&mBack, &sPacked);
        // Four truncated parts, each off by under 1/28671, move a row by a few of those.
        EXPECT_LT(MatrixDifference(mBack, m), 8.0f / 28671.0f);
        EXPECT_TRUE(NearEach(mBack.pos, mWithPos.pos, kPackTol));
        // The engine picks its matrix arithmetic by these type bits, so an unpacked matrix has to
        // carry them and not only the right rows.
        EXPECT_EQ(mBack.flags & rwMATRIXTYPEMASK, static_cast<RwUInt32>(rwMATRIXTYPEORTHOGONAL));
    }
}

TEST(ReplayPacking, AQuaternionNotQuiteUnitLengthStillGivesARotation)
{
    // The parts 0.1, 0.4, -0.2 and 0.888819 have squares that add up to 1; scaled by 0.9 the sum
    // is 0.81. Used as if it were of unit length, this would give rows that are not, and packed
    // quaternions are off in the same way because their parts are truncated.
    const RtQuat q = {{0.1f * 0.9f, 0.4f * 0.9f, -0.2f * 0.9f}, 0.888819f * 0.9f};
    RwMatrix m;
    ReplayQuatToMatrix(&m, &q);
    const float fRight = RwV3dLength(&m.right), fUp = RwV3dLength(&m.up), fAt = RwV3dLength(&m.at);
    EXPECT_NEAR(fRight, 1.0f, 1e-5f);
    EXPECT_NEAR(fUp, 1.0f, 1e-5f);
    EXPECT_NEAR(fAt, 1.0f, 1e-5f);
    EXPECT_NEAR(RwV3dDotProduct(&m.right, &m.up), 0.0f, 1e-5f);
}

TEST_F(ReplayTest, TheRingHoldsTwoThousandFramesAndThenOverwritesTheOldest)
{
    ReplayArm();
    // Filling the ring exactly must not overwrite anything yet: the oldest is still frame 0 and
    // the newest is the last slot.
    for (int i = 0; i < kReplayFrames; ++i) {
        ReplayRecordBeginFrame(E());
        ReplayRecordFrame(E());
    }
    EXPECT_EQ(B().iCount, kReplayFrames);
    EXPECT_EQ(B().iOldest, 0);
    EXPECT_EQ(B().iNewest, kReplayFrames - 1);
    // The tolerance is wide because the time may carry rounding from a large number of small float
    // steps.
    EXPECT_NEAR(ReplayGetTime(), kReplayFrames * kFrameTime, 1e-2f);
    // Past capacity the count stays put and both ends move together: the first extra frame lands
    // in slot 0 and makes slot 1 the oldest, the second lands in slot 1 and makes slot 2 the
    // oldest.
    for (int i = 0; i < 2; ++i) {
        ReplayRecordBeginFrame(E());
        ReplayRecordFrame(E());
        EXPECT_EQ(B().iCount, kReplayFrames);
        EXPECT_EQ(B().iNewest, i);
        EXPECT_EQ(B().iOldest, i + 1);
    }
    // A suspended frame writes nothing.
    ReplaySetSuspended(9);
    ReplayRecordBeginFrame(E());
    ReplayRecordFrame(E());
    EXPECT_EQ(B().iNewest, 1);
    ReplaySetSuspended(0);
    // Frozen, every frame goes to the spare frame and the ring stays.
    ReplayFreeze();
    for (int i = 0; i < 3; ++i) {
        ReplayRecordBeginFrame(E());
        ReplayRecordFrame(E());
    }
    EXPECT_EQ(B().iNewest, 1);
    EXPECT_EQ(B().iSpareCount, 3);
    // The spare frame is the slot just behind the ring, at index kReplayFrames, so the array has
    // one frame more than the ring can hold. All three frames went into it, each over the last.
    EXPECT_EQ(B().psCurrent, &B().asFrames[kReplayFrames]);
}

TEST_F(ReplayTest, PoseRecordsByKindWithTheirByteCount)
{
    ReplayArm();
    ReplayRecordBeginFrame(E());
    // Each pose copies the one before and adds one kind of blend, so the recorder has to pick a
    // larger record each time.
    S_ReplayPose sOne = {};
    sOne.iAnim = kWalkAnim;
    sOne.fTime = 0.25f;
    sOne.bMirrored = 1;
    S_ReplayPose sTwo = sOne;
    sTwo.bItemBlend = 1;
    sTwo.fItemBlend = 0.4f;
    sTwo.iPrevAnim = kOtherAnim;
    sTwo.fPrevRotation = 30.0f;
    S_ReplayPose sThree = sTwo;
    sThree.bChangeOverBlend = 1;
    sThree.iNextAnim = kLongAnim;
    sThree.bNextMirrored = 1;
    // A next-controller blend without an item blend is not kept.
    S_ReplayPose sNextOnly = sOne;
    sNextOnly.bChangeOverBlend = 1;
    ReplayRecordPlayerPose(E(), 0, &sOne);
    ReplayRecordPlayerPose(E(), 1, &sTwo);
    ReplayRecordPlayerPose(E(), 2, &sThree);
    ReplayRecordPlayerPose(E(), 3, &sNextOnly);
    // Stays valid to the end of the test because no further frame is begun; the later checks watch
    // the same frame change.
    const S_ReplayFrame& f = *B().psCurrent;
    EXPECT_EQ(f.asPlayers[0].ucPoseKind, REPLAY_POSE_ONE);
    EXPECT_EQ(f.asPlayers[1].ucPoseKind, REPLAY_POSE_BLEND);
    EXPECT_EQ(f.asPlayers[2].ucPoseKind, REPLAY_POSE_BLEND_NEXT);
    EXPECT_EQ(f.asPlayers[3].ucPoseKind, REPLAY_POSE_ONE);
    // Mirroring has no field of its own in the record: 20000 is added to the animation number.
    // Below, the previous animation is not marked as mirrored and keeps its plain number, while
    // the next one is and gets the offset.
    EXPECT_EQ(static_cast<const S_ReplayPoseOne*>(f.asPlayers[0].pPose)->iAnim, kWalkAnim + 20000);
    const S_ReplayPoseBlendNext* psThree = static_cast<const S_ReplayPoseBlendNext*>(f.asPlayers[2].pPose);
    EXPECT_EQ(psThree->iPrevAnim, kOtherAnim);
    EXPECT_EQ(psThree->iNextAnim, kLongAnim + 20000);
    EXPECT_FLOAT_EQ(psThree->fPrevWeight, 0.4f);
    EXPECT_FLOAT_EQ(psThree->fPrevTurn, 30.0f);
    // Players 0 and 3 hold the small record, since the unsupported blend of player 3 falls back to
    // it; player 1 holds the blend and player 2 the largest.
    const size_t uBytes = 2 * sizeof(S_ReplayPoseOne) + sizeof(S_ReplayPoseBlend) + sizeof(S_ReplayPoseBlendNext);
    EXPECT_EQ(ReplayGetPoseBytes(), uBytes);

    // A second pose for the same player in the same frame replaces the first.
    ReplayRecordPlayerPose(E(), 0, &sTwo);
    // The total changes by the difference of the two sizes, so the replaced record has been taken
    // out of the count as well as the new one added.
    EXPECT_EQ(ReplayGetPoseBytes(), uBytes - sizeof(S_ReplayPoseOne) + sizeof(S_ReplayPoseBlend));

    // A record that cannot be had leaves the player without a pose for the frame.
    RwMemoryFunctions* psMemory = RwOsGetMemoryInterface();
    void* (*pfnAlloc)(size_t) = psMemory->pfnAlloc;
    psMemory->pfnAlloc = FailingAlloc;
    ReplayRecordPlayerPose(E(), 1, &sOne);
    // The real allocator goes back before the checks, so nothing but the one recording call runs
    // without memory.
    psMemory->pfnAlloc = pfnAlloc;
    // Player 1 had a blend pose from before. A failed allocation must clear both kind and pointer,
    // or playback would read a record that no longer belongs to him.
    EXPECT_EQ(f.asPlayers[1].ucPoseKind, REPLAY_POSE_NONE);
    EXPECT_EQ(f.asPlayers[1].pPose, nullptr);

    // Not recording: nothing is kept.
    ReplaySetSuspended(9);
    // The frame is still the current one and player 5 has nothing in it, so a null pointer here
    // means the suspended recorder ignored the call.
    ReplayRecordPlayerPose(E(), 5, &sOne);
    EXPECT_EQ(f.asPlayers[5].pPose, nullptr);
    ReplaySetSuspended(0);

    ReplayClear(E());
    EXPECT_EQ(ReplayGetPoseBytes(), 0u);
    EXPECT_EQ(B().iState, REPLAY_IDLE);
}

TEST_F(ReplayTest, ARecordedDeliveryPlaysBackEveryRootAndTheBallsPath)
{
    StartScript();
    Record(40);
    ASSERT_EQ(B().iCount, 40);
    // The animation controllers handed every player's pose to every frame.
    for (const S_ReplayPlayerRecord& sRecord : B().asFrames[10].asPlayers)
        EXPECT_NE(sRecord.ucPoseKind, REPLAY_POSE_NONE);
    EXPECT_GT(ReplayGetPoseBytes(), 0u);

    const S_LiveFrame sLast = m_asLive.back();
    ReplayStartUser(E());
    EXPECT_EQ(E()->bCutScene, 1);
    // ReplayStartUser only opens the replay. Tests that call ReplayPlayFrame directly take this
    // step by hand before the first frame.
    ReplayBeginPlayStep();
    EXPECT_TRUE(ReplayIsPlaying());
    // 40 frames give 39 calls, for frames 0 to 38. The newest is not played by itself, as showing
    // a frame between two stored ones needs a frame after it.
    for (int i = 0; i < 39; ++i) {
        // The call shows frame iPlay and then moves on, so the index is checked before it. If it
        // were off, the comparisons with live frame i below would mean nothing.
        ASSERT_EQ(B().iPlay, i);
        ReplayPlayFrame(E());
        // Root positions went through packing and get its tolerance, doubled; the ball is held to
        // a fixed 1e-5 instead.
        for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot)
            EXPECT_TRUE(NearEach(E()->EnginePlayers[iSlot].mRoot.pos, m_asLive[i].avRoot[iSlot], 2.0f * kPackTol))
                << "frame " << i << " slot " << iSlot;
        EXPECT_TRUE(NearEach(E()->Ball.vPos, m_asLive[i].vBall, 1e-5f)) << "frame " << i;
        EXPECT_EQ(ReplayGetInvalidAnimation(), 0);
    }
    // Play stops one frame before the newest.
    EXPECT_EQ(B().iPlay, 38);
    ReplayExitUser(E());
    EXPECT_EQ(E()->bCutScene, 0);
    EXPECT_EQ(B().iState, REPLAY_RECORDING);
    // With no spare frame written, leaving the replay has to bring back the ball of the last live
    // frame.
    EXPECT_TRUE(NearEach(E()->Ball.vPos, sLast.vBall, 1e-6f));
}

TEST_F(ReplayTest, LeavingAUserReplayPutsBackTheLiveFrameFromTheSpareFrame)
{
    StartScript();
    Record(20);
    // Freezing first sends the next live frame to the spare frame, so it differs from the newest
    // frame in the ring and the exit can be seen to use the right one.
    ReplayFreeze();
    PlayLiveFrame();   // the live frame, into the spare frame
    const S_LiveFrame sLive = m_asLive.back();
    ASSERT_EQ(B().iSpareCount, 1);
    ReplayStartUser(E());
    ReplayBeginPlayStep();
    for (int i = 0; i < 5; ++i)
        ReplayPlayFrame(E());
    // Makes sure that the replay really moved the players, otherwise the restore below would pass
    // without doing anything.
    EXPECT_FALSE(NearEach(E()->EnginePlayers[3].mRoot.pos, sLive.avRoot[3], 1e-3f));
    ReplayExitUser(E());
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot)
        EXPECT_TRUE(NearEach(E()->EnginePlayers[iSlot].mRoot.pos, sLive.avRoot[iSlot], 2.0f * kPackTol)) << iSlot;
    EXPECT_TRUE(NearEach(E()->Ball.vPos, sLive.vBall, 1e-6f));
}

TEST_F(ReplayTest, ControlModesStepAsTheyShould)
{
    StartScript();
    Record(30);
    ReplayStartUser(E());
    ReplayBeginPlayStep();
    // One row sets a mode, plays one frame and gives the index and mode expected after it. Rows
    // carry on from where the row above ended, so their order matters.
    struct Step {
        int iMode;
        int iPlayAfter;
        int iModeAfter;
    };
    // Fast modes move four frames a call: 1 to 5 and back to 1, and then 1 - 4 is held at 0. The
    // two single-frame modes drop to hold once they have moved, so a menu press gives one step and
    // not a run.
    const Step asSteps[] = {
        {REPLAY_MODE_HOLD, 0, REPLAY_MODE_HOLD},
        {REPLAY_MODE_FRAME_ADVANCE, 1, REPLAY_MODE_HOLD},
        {REPLAY_MODE_HOLD, 1, REPLAY_MODE_HOLD},
        {REPLAY_MODE_FAST_FORWARD, 5, REPLAY_MODE_FAST_FORWARD},
        {REPLAY_MODE_REWIND, 1, REPLAY_MODE_REWIND},
        {REPLAY_MODE_REWIND, 0, REPLAY_MODE_REWIND},       // held at the oldest
        {REPLAY_MODE_FRAME_ADVANCE, 1, REPLAY_MODE_HOLD},
        {REPLAY_MODE_FRAME_BACK, 0, REPLAY_MODE_HOLD},
        {REPLAY_MODE_PLAY, 1, REPLAY_MODE_PLAY},
    };
    for (const Step& s : asSteps) {
        ReplaySetMode(s.iMode);
        ReplayPlayFrame(E());
        EXPECT_EQ(B().iPlay, s.iPlayAfter) << "mode " << s.iMode;
        EXPECT_EQ(B().iMode, s.iModeAfter) << "mode " << s.iMode;
    }
    // Fast forward stops one frame before the newest.
    ReplaySetMode(REPLAY_MODE_FAST_FORWARD);
    // Twenty calls of four frames would go far past the end of 30 frames; play is held at 28, the
    // last frame with another after it.
    for (int i = 0; i < 20; ++i)
        ReplayPlayFrame(E());
    EXPECT_EQ(B().iPlay, 28);
    EXPECT_TRUE(ReplayAutoAtEnd());
    ReplayExitUser(E());
}

TEST_F(ReplayTest, SlowMotionShowsEachFrameOverFourGameFramesInterpolated)
{
    StartScript();
    Record(20);
    ReplayStartUser(E());
    ReplayBeginPlayStep();
    ReplaySlow();
    EXPECT_EQ(B().iMode, REPLAY_MODE_SLOW);
    EXPECT_FLOAT_EQ(B().fSpeed, 0.25f);
    for (int i = 0; i < 12; ++i) {
        // Index and fraction are read before the call because it moves them on once the frame is
        // shown.
        const int iShown = B().iPlay;
        const float t = B().fFraction;
        // At a speed of 0.25 call 5, for example, shows frame 5 / 4 = 1 with a fraction of 0.25.
        // Quarters are exact in floating point, so the steps do not drift over the run.
        EXPECT_EQ(iShown, i / 4) << i;
        EXPECT_FLOAT_EQ(t, 0.25f * static_cast<float>(i % 4)) << i;
        ReplayPlayFrame(E());
        // The root stands between the two stored roots, by the fraction.
        for (int iSlot : {1, 6}) {
            RwV3d a, b;
            // The expected ends are unpacked from the stored frames rather than taken from the
            // live script, so packing error cancels out and the tolerance can be tight.
            ReplayUnpackPosition(&a, &B().asFrames[iShown].asPlayers[iSlot].sRootPosition);
            ReplayUnpackPosition(&b, &B().asFrames[iShown + 1].asPlayers[iSlot].sRootPosition);
            const RwV3d& v = E()->EnginePlayers[iSlot].mRoot.pos;
            EXPECT_NEAR(v.x, a.x + (b.x - a.x) * t, 1e-4f) << i;
            EXPECT_NEAR(v.z, a.z + (b.z - a.z) * t, 1e-4f) << i;
        }
    }
    // Slow rewind goes back the same way.
    ReplaySlowRewind();
    // After twelve slow calls play stands at frame 3 with no fraction, so four quarter steps back
    // make exactly one stored frame, 2.
    const int iFrom = B().iPlay;
    for (int i = 0; i < 4; ++i)
        ReplayPlayFrame(E());
    EXPECT_EQ(B().iPlay, iFrom - 1);
    ReplayExitUser(E());
}

TEST_F(ReplayTest, AMirroredPoseIsStoredAndPlayedAsTheMirror)
{
    ReplayArm();
    // The player needs an animation controller of his own before a pose can be played on him.
    ASSERT_NE(engineResetAnimationControl(E(), 4), nullptr);
    // Three frames are the fewest that play at all, as two or fewer show nothing.
    for (int i = 0; i < 3; ++i) {
        ReplayRecordBeginFrame(E());
        S_ReplayPose sPose = {};
        sPose.iAnim = kWalkAnim;
        sPose.fTime = 0.1f * static_cast<float>(i);
        sPose.bMirrored = 1;
        ReplayRecordPlayerPose(E(), 4, &sPose);
        ReplayRecordFrame(E());
    }
    EXPECT_EQ(static_cast<const S_ReplayPoseOne*>(B().asFrames[1].asPlayers[4].pPose)->iAnim, 20000 + kWalkAnim);
    ReplayStartUser(E());
    ReplayBeginPlayStep();
    // Holding keeps play on frame 0, which was stored with time 0, the same time the reference
    // pose below is worked out for.
    ReplaySetMode(REPLAY_MODE_HOLD);
    ReplayPlayFrame(E());
    // The pose of the animation, mirrored, in a skeleton of the player's own.
    RpHAnimHierarchy* pSkeleton = m_world.Skeleton(4);
    RpHAnimHierarchy* pReference = RpHAnimHierarchyCreateFromHierarchy(pSkeleton, pSkeleton->flags & ~rpHANIMSHARESPARENT,
                                                                       pSkeleton->interpolator->iMaxKeyFrameSize);
    ASSERT_NE(pReference, nullptr);
    // A newly made interpolator has no key frame callbacks, and without them the animation cannot
    // be applied to it.
    RtAnimInterpolatorSetKeyFrameCallBacks(pReference->interpolator, 1);
    engineApplyAnimationFrame(E(), pReference, kWalkAnim, 0.0f);
    // Mirroring works on a finished pose, so the animation has to be applied first.
    engineMirrorHierarchy(pReference);
    for (int iNode : {2, 9, 20}) {
        const RpHAnimInterpFrame* a =
            static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, iNode));
        const RpHAnimInterpFrame* b =
            static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pReference->interpolator, iNode));
        EXPECT_NEAR(a->rotation.imag.x, b->rotation.imag.x, 1e-4f) << iNode;
        EXPECT_NEAR(a->rotation.imag.y, b->rotation.imag.y, 1e-4f) << iNode;
        EXPECT_NEAR(a->rotation.real, b->rotation.real, 1e-4f) << iNode;
    }
    // The reference skeleton belongs to the test and is not freed with the fixture's players.
    RpHAnimHierarchyDestroy(pReference);
    ReplayExitUser(E());
}

TEST_F(ReplayTest, AnAnimationThatCannotBePlayedLeavesThePlayerUnposed)
{
    ReplayArm();
    for (int iSlot : {3, 4, 5})
        ASSERT_NE(engineResetAnimationControl(E(), iSlot), nullptr);
    const int aiStored[] = {650, 300, kWalkAnim};   // past the registry, an empty slot, fine
    for (int i = 0; i < 3; ++i) {
        ReplayRecordBeginFrame(E());
        // Slots 3, 4 and 5 each get one of the three animations, so the good one shows that a bad
        // neighbour does not stop the rest.
        for (int j = 0; j < 3; ++j) {
            S_ReplayPose sPose = {};
            sPose.iAnim = aiStored[j];
            sPose.fTime = 0.1f;
            ReplayRecordPlayerPose(E(), 3 + j, &sPose);
        }
        ReplayRecordFrame(E());
    }
    // Marked poses, to see they stay.
    for (int iSlot : {3, 4})
        static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(m_world.Skeleton(iSlot)->interpolator, 9))
            ->rotation = {{0.5f, 0.5f, 0.5f}, 0.5f};
    ReplayStartUser(E());
    ReplayBeginPlayStep();
    ReplayPlayFrame(E());
    // This flag covers the whole frame and is set if a player in it failed; the error of each slot
    // then tells which.
    EXPECT_EQ(ReplayGetInvalidAnimation(), 1);
    EXPECT_EQ(ReplayGetPlayerError(3), 1);
    EXPECT_EQ(ReplayGetPlayerError(4), 1);
    EXPECT_EQ(ReplayGetPlayerError(5), 0);
    // 0.5 is the real part of the rotation marked above. It survives only if playback left these
    // two skeletons untouched.
    for (int iSlot : {3, 4})
        EXPECT_FLOAT_EQ(static_cast<RpHAnimInterpFrame*>(
                            RtAnimInterpolatorGetInterpFrame(m_world.Skeleton(iSlot)->interpolator, 9))
                            ->rotation.real,
                        0.5f);
    // A frame without a pose for a player: he keeps the one he had.
    ReplayExitUser(E());
}

TEST_F(ReplayTest, TwoFramesOrFewerShowNothing)
{
    StartScript();
    Record(2);
    const RwV3d vBall = E()->Ball.vPos;
    ReplayStartUser(E());
    ReplayBeginPlayStep();
    // A position that occurs nowhere else, so a write by ReplayPlayFrame would be seen; the
    // tolerance of zero asks for an exact match.
    E()->Ball.vPos = {1.0f, 2.0f, 3.0f};
    ReplayPlayFrame(E());
    EXPECT_TRUE(NearEach(E()->Ball.vPos, {1.0f, 2.0f, 3.0f}, 0.0f));
    EXPECT_EQ(B().iPlay, 0);
    // Already at the end without having played a frame, which lets an automatic replay over so
    // short a recording finish instead of waiting.
    EXPECT_TRUE(ReplayAutoAtEnd());
    ReplayExitUser(E());
    EXPECT_TRUE(NearEach(E()->Ball.vPos, vBall, 0.0f));
}

TEST_F(ReplayTest, OnlyTheLivePoseStepHandsItsPoseToTheRecorder)
{
    StartScript();
    ReplayArm();
    ReplayRecordBeginFrame(E());
    // A temporary controller (a pose worked out aside) is not recorded.
    engineSaveAnimationControl(E(), 2);
    ASSERT_NE(engineResetAnimationControl(E(), 2), nullptr);
    engineQueueAnimation(E(), 2, kWalkAnim, AC_PLAY, 0.0f, nullptr);
    engineUpdateAnimationControlAC(E(), 2, kFrameTime);
    EXPECT_EQ(B().psCurrent->asPlayers[2].ucPoseKind, REPLAY_POSE_NONE);
    // The live controller is put back before going on, so the temporary one does not stay in force
    // for player 2.
    engineRestoreAnimationControl(E(), 2);
    // Nor is a prediction.
    enginePredictPose(E(), 3, 0.5f);
    EXPECT_EQ(B().psCurrent->asPlayers[3].ucPoseKind, REPLAY_POSE_NONE);
    // The live step is.
    engineUpdateAnimationControlAC(E(), 3, kFrameTime);
    EXPECT_EQ(B().psCurrent->asPlayers[3].ucPoseKind, REPLAY_POSE_ONE);
    // Completes the frame begun at the top, so the recorder is not left halfway through one.
    ReplayRecordFrame(E());
}
