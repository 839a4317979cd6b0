// The camera director: the ring and its picking, the entry writers and their mirroring, and
// the update: placement by behaviour with damping, the fielding camera's lift and turn lag,
// the head cameras, blending, the zoom floor.
#include <algorithm>
#include <cmath>

#include "tests/camera_director/director_fixture.h"

namespace {

constexpr float kDirPi = 3.14159265f;

// The angle (degrees) of a level view direction from +z towards +x.
float DirYawDegrees(const RwV3d& vAt) { return std::atan2(vAt.x, vAt.z) * 180.0f / kDirPi; }

}  // namespace

TEST_F(CameraDirectorTest, InitEmptiesTheRingAndShowsNothing)
{
    // SetUp filled the director with 0x5a bytes before the init, so the director values checked
    // here can only come from CameraDirectorInit.
    EXPECT_EQ(g_bCameraFirstShot, 1);
    EXPECT_EQ(Director()->iCapacity, 12);
    EXPECT_EQ(Director()->iCurrent, -1);
    EXPECT_EQ(Director()->iWrite, 0);
    EXPECT_EQ(Director()->iPrevValid, 0);
    // An empty entry is marked by priority -1, not 0, because 0 is a real priority and the
    // strongest one.
    for (const S_CameraDirectorEntry& s : Director()->asEntries) {
        EXPECT_EQ(s.iPriority, -1);
        EXPECT_EQ(s.iState, 0);
        EXPECT_EQ(s.szName[0], '\0');
        EXPECT_EQ(s.fZoom, 0.0f);
    }
    EXPECT_EQ(CameraDirectorPick(Director()), -1);
    // The buffer starts as "x", so the empty string below proves that the call wrote to it.
    char szName[kCameraEntryNameBytes] = "x";
    CameraGetCurrentName(szName);
    EXPECT_STREQ(szName, "");
}

TEST_F(CameraDirectorTest, WithNoEntryTheCameraStaysAndOnlyTheZoomFloorRuns)
{
    PlaceCamera({1.0f, 2.0f, 3.0f}, {0.0f, -1.0f, 1.0f});
    // A copy is needed, as CameraMatrix returns a pointer to the live matrix that the update would
    // change.
    const RwMatrix mBefore = *CameraMatrix();
    for (float fZoom : {400.0f, 700.0f}) {
        engineCameraSetZoom(Scene(), fZoom);
        EXPECT_EQ(CameraDirectorUpdate(Director()), -1);
        EXPECT_EQ(memcmp(&mBefore, CameraMatrix(), sizeof(RwMatrix)), 0);
        // 400 is raised to 512 while 700 passes unchanged, though no entry is shown.
        EXPECT_NEAR(engineCameraGetZoom(Scene()), std::max(fZoom, 512.0f), 1e-3f);
    }
    EXPECT_EQ(CameraDirectorUpdate(nullptr), -1);
}

TEST_F(CameraDirectorTest, TheFirstShotShowsWithoutABlendAndKeepsTheHistoriesRestartingUntilTheSecond)
{
    const RwV3d vA = {0.0f, 1.0f, -3.0f};
    // A blended first shot: there is nothing to blend from yet.
    EXPECT_EQ(ApplyFixed("Scoreboard", vA, {0.0f, 1.0f, 0.0f}, 800.0f, CAMBLEND_LINEAR, 1.0f), 0);
    EXPECT_EQ(CameraDirectorUpdate(Director()), 0);
    // StartShot did store a starting pose at the origin, and a blend at time 0 would still stand
    // there. Finding the camera at vA at once shows that the blend was skipped.
    EXPECT_V3_NEAR(CameraPos(), vA, 1e-6f);
    EXPECT_V3_NEAR(CameraAt(), (RwV3d{0.0f, 0.0f, 1.0f}), 1e-5f);
    EXPECT_NEAR(engineCameraGetZoom(Scene()), 800.0f, 1e-2f);
    EXPECT_EQ(g_bCameraFirstShot, 1);
    EXPECT_EQ(g_iCameraBlendMode, 0);
    EXPECT_EQ(g_iCameraCurrentEntry, 0);
    char szName[kCameraEntryNameBytes];
    CameraGetCurrentName(szName);
    EXPECT_STREQ(szName, "Scoreboard");
    // A walking player is read where he is while the first shot shows.
    for (int i = 1; i <= 3; ++i) {
        PlacePlayer(5, {0.1f * static_cast<float>(i), 0.05f, 0.0f});
        CameraDirectorUpdate(Director());
        RwV3d v;
        CameraSmoothGetPlayerPosition(&v, Scene(), 5);
        // The reading equals the newest position exactly, as the smoothing keeps restarting from
        // it while g_bCameraFirstShot is 1.
        EXPECT_NEAR(v.x, 0.1f * static_cast<float>(i), 1e-6f);
    }
    // The second shot lands in entry 1, ends the first shot and drops entry 0.
    EXPECT_EQ(ApplyFixed("SideOne", {2.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 800.0f), 1);
    EXPECT_EQ(CameraDirectorUpdate(Director()), 1);
    EXPECT_EQ(g_bCameraFirstShot, 0);
    EXPECT_EQ(Director()->asEntries[0].iPriority, -1);
    PlacePlayer(5, {0.4f, 0.05f, 0.0f});
    CameraDirectorUpdate(Director());
    RwV3d v;
    CameraSmoothGetPlayerPosition(&v, Scene(), 5);
    // The player went from 0.3 to 0.4 in one step. The reading now lies strictly between the two,
    // so the smoothing has a history to lag behind.
    EXPECT_GT(v.x, 0.3f);
    EXPECT_LT(v.x, 0.4f - 1e-3f);
}

TEST_F(CameraDirectorTest, PickingTakesTheLowestPriorityAndTheNewerOfEquals)
{
    const RwV3d vP = {0.0f, 1.0f, -2.0f}, vT = {0.0f, 1.0f, 0.0f};
    // Prepare is used without StartShot throughout this test, so earlier entries stay in the ring
    // and compete with the new ones.
    Prepare("Old");
    EXPECT_EQ(CameraDirectorAddFixed(Director(), 1, &vP, &vT, 600.0f), 0);
    EXPECT_EQ(CameraDirectorUpdate(Director()), 0);
    // A second entry written while the first shows (no shot application dropped it).
    Prepare("New");
    EXPECT_EQ(CameraDirectorAddFixed(Director(), 1, &vP, &vT, 600.0f), 1);
    EXPECT_EQ(CameraDirectorUpdate(Director()), 1);
    char szName[kCameraEntryNameBytes];
    CameraGetCurrentName(szName);
    EXPECT_STREQ(szName, "New");
    // Showing an entry drops the older ones it has beaten.
    EXPECT_EQ(Director()->asEntries[0].iPriority, -1);
    // A lower priority byte wins over a newer entry; the facing bits do not count.
    Prepare("Urgent");
    // The second argument packs two values: the priority in the low byte and a facing override
    // above it. Here the priority is 0, which beats the 1 of "New" and the 3 of "Later".
    EXPECT_EQ(CameraDirectorAddFixed(Director(), (CAMID_FACE_NZ_AXIS << 8) | 0, &vP, &vT, 600.0f), 2);
    Prepare("Later");
    EXPECT_EQ(CameraDirectorAddFixed(Director(), 3, &vP, &vT, 600.0f), 3);
    EXPECT_EQ(CameraDirectorUpdate(Director()), 2);
    // Entry 1 is older than the chosen entry 2 and goes; entry 3 is newer and stays in the ring,
    // which is why it can take over below.
    EXPECT_EQ(Director()->asEntries[1].iPriority, -1);
    // An entry CameraApply did not write (its state is not 1 or 2) is dropped and the next
    // best shows.
    Director()->asEntries[2].iState = 0;
    EXPECT_EQ(CameraDirectorUpdate(Director()), 3);
    EXPECT_EQ(Director()->asEntries[2].iPriority, -1);
    // Dropping the shown entry leaves its index stored until the next update, which finds
    // nothing to show.
    EXPECT_EQ(CameraDirectorDropCurrent(Director()), 3);
    CameraGetCurrentName(szName);
    EXPECT_STREQ(szName, "");
    EXPECT_EQ(CameraDirectorUpdate(Director()), -1);
    // 12 and -1 lie just outside the entries 0 to 11; both calls simply have to return.
    CameraDirectorDrop(Director(), 12);
    CameraDirectorDrop(Director(), -1);
}

TEST_F(CameraDirectorTest, TheWriteIndexWrapsAndTheRingIsReadOldestFirst)
{
    const RwV3d vP = {0.0f, 1.0f, -2.0f}, vT = {0.0f, 1.0f, 0.0f};
    // Fourteen writes into twelve entries: the last two land in entries 0 and 1 again, which
    // leaves the write index at 2 and entry 2 cleared.
    for (int i = 0; i < 14; ++i) {
        Prepare("Shot");
        EXPECT_EQ(CameraDirectorAddFixed(Director(), 5, &vP, &vT, 600.0f), i % 12);
        // The slot the next writer fills is cleared: priority 0, never picked.
        EXPECT_EQ(Director()->iWrite, (i + 1) % 12);
        EXPECT_EQ(Director()->asEntries[(i + 1) % 12].iPriority, 0);
        EXPECT_EQ(Director()->asEntries[(i + 1) % 12].iState, 0);
    }
    // Entries 3..11 are the oldest, then 0 and 1; the newest (1) wins the tie.
    EXPECT_EQ(CameraDirectorPick(Director()), 1);
    // Priority comes before age: entry 5 is older than most of the ring, but its 2 beats the 5 of
    // the others.
    Director()->asEntries[5].iPriority = 2;
    EXPECT_EQ(CameraDirectorPick(Director()), 5);
}

TEST_F(CameraDirectorTest, WritersStoreTheirBehaviourAndMirrorFixedPointsForTheOtherDirection)
{
    // All six coordinates differ, so a swapped axis or a swapped point would show.
    const RwV3d vP = {1.0f, 2.0f, 3.0f}, vT = {4.0f, 5.0f, 6.0f};
    const struct {
        const char* pszName;
        int bReplay;
    } aNames[] = {{"Scoreboard", 0}, {"SideOne", 0}, {"BallTrack", 0}, {"BallTrack", 1}};
    for (const auto& n : aNames) {
        for (bool bMirrored : {false, true}) {
            // Starting from an empty ring, the six writers of one round fill entries 0 to 5, so
            // the references taken below stay on separate entries.
            CameraDirectorInit(Director());
            CameraAnswers().bReplay = n.bReplay;
            const float m = bMirrored ? -1.0f : 1.0f;
            // AddFixed leaves its points alone for the name "Scoreboard"; for the other names
            // mirroring negates z only, so (1, 2, 3) becomes (1, 2, -3).
            const bool bMirrorFixed = bMirrored && strcmp(n.pszName, "Scoreboard") != 0;
            Prepare(n.pszName, 0, 0.0f, 0, 0.0f, bMirrored);
            const S_CameraDirectorEntry& s0 = Director()->asEntries[CameraDirectorAddFixed(Director(), 1, &vP, &vT, 700.0f)];
            EXPECT_EQ(s0.iBehaviour, 1056);
            EXPECT_V3_NEAR(s0.vPosition, (RwV3d{1.0f, 2.0f, bMirrorFixed ? -3.0f : 3.0f}), 0.0f);
            EXPECT_V3_NEAR(s0.vTarget, (RwV3d{4.0f, 5.0f, bMirrorFixed ? -6.0f : 6.0f}), 0.0f);
            EXPECT_EQ(s0.fZoom, 700.0f);

            Prepare(n.pszName, 0, 0.0f, 0, 0.0f, bMirrored);
            const S_CameraDirectorEntry& s1 = Director()->asEntries[CameraDirectorAddLookAtObject(Director(), 1, 780, 700.0f)];
            EXPECT_EQ(s1.iBehaviour, 2048);
            EXPECT_EQ(s1.iTargetGoid, 780);

            Prepare(n.pszName, 0, 0.0f, 0, 0.0f, bMirrored);
            const S_CameraDirectorEntry& s2 =
                Director()->asEntries[CameraDirectorAddFollowObject(Director(), 1, 258, 0.5f, 1.5f, -2.0f, 700.0f)];
            EXPECT_EQ(s2.iBehaviour, 128);
            EXPECT_EQ(s2.iPositionGoid, 258);
            EXPECT_EQ(s2.fSide, 0.5f);
            EXPECT_EQ(s2.fHeight, 1.5f);
            EXPECT_EQ(s2.fForward, -2.0f);

            Prepare(n.pszName, 0, 0.0f, 0, 0.0f, bMirrored);
            const S_CameraDirectorEntry& s3 = Director()->asEntries[CameraDirectorAddFollowObjectFixedTarget(
                Director(), 1, &vT, 258, 0.5f, 1.5f, -2.0f, 700.0f)];
            // The behaviour numbers add up across the writers: 1152 is the 128 of AddFollowObject
            // plus 1024. In the same way 2080 is 2048 + 32 and 2176 is 2048 + 128.
            EXPECT_EQ(s3.iBehaviour, 1152);
            // The fixed target is mirrored for every name here, "Scoreboard" included, unlike the
            // points of AddFixed.
            EXPECT_V3_NEAR(s3.vTarget, (RwV3d{4.0f, 5.0f, 6.0f * m}), 0.0f);
            // This writer stores a tenth of the height it is given, 1.5 becoming 0.15, while
            // AddFollowObject keeps the 1.5. The callers' heights depend on that difference.
            EXPECT_NEAR(s3.fHeight, 0.15f, 1e-7f);
            EXPECT_EQ(s3.fForward, -2.0f);

            Prepare(n.pszName, 0, 0.0f, 0, 0.0f, bMirrored);
            const S_CameraDirectorEntry& s4 =
                Director()->asEntries[CameraDirectorAddFixedLookAtObject(Director(), 1, GOID_BALL, &vP, 700.0f)];
            EXPECT_EQ(s4.iBehaviour, 2080);
            EXPECT_EQ(s4.iTargetGoid, GOID_BALL);
            // As with the fixed target above, the position is mirrored whatever the name is.
            EXPECT_V3_NEAR(s4.vPosition, (RwV3d{1.0f, 2.0f, 3.0f * m}), 0.0f);

            Prepare(n.pszName, 0, 0.0f, 0, 0.0f, bMirrored);
            const S_CameraDirectorEntry& s5 =
                Director()->asEntries[CameraDirectorAddTrackObjects(Director(), 1, GOID_BALL, 0, 0.5f, 1.5f, -2.0f, 700.0f)];
            EXPECT_EQ(s5.iBehaviour, 2176);
            // Track offsets turn round only when three things hold together: the entry is
            // mirrored, a replay is on and the name is "BallTrack". Side and forward then change
            // sign and the height does not.
            const bool bMirrorTrack = bMirrored && n.bReplay && strcmp(n.pszName, "BallTrack") == 0;
            EXPECT_EQ(s5.fForward, bMirrorTrack ? 2.0f : -2.0f) << n.pszName << n.bReplay << bMirrored;
            EXPECT_EQ(s5.fSide, bMirrorTrack ? -0.5f : 0.5f);
            EXPECT_EQ(s5.fHeight, 1.5f);
        }
    }
    EXPECT_EQ(CameraDirectorAddFixed(nullptr, 1, &vP, &vT, 1.0f), -1);
}

TEST_F(CameraDirectorTest, ALinearBlendRunsHalfWayAtHalfItsLengthThenEnds)
{
    // At a quarter of a second per update, the blend of one second moves in steps of 0.25.
    Scene()->FrameTime = 0.25f;
    ApplyFixed("SideOne", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, 600.0f);
    CameraDirectorUpdate(Director());
    // Two plain shots come first, because the very first shot is shown without its blend; the
    // second one clears g_bCameraFirstShot.
    ApplyFixed("SideTwo", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, 600.0f);
    CameraDirectorUpdate(Director());
    ASSERT_EQ(g_bCameraFirstShot, 0);
    // From (0, 1, 0) looking +z at zoom 600 to (4, 1, 0) looking +x at zoom 1000, over 1 s.
    ApplyFixed("SideThree", {4.0f, 1.0f, 0.0f}, {9.0f, 1.0f, 0.0f}, 1000.0f, CAMBLEND_LINEAR, 1.0f);
    // The first update shows the blend at its start, so u runs from 0 to 1 over five updates, not
    // four.
    const float afU[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (float u : afU) {
        CameraDirectorUpdate(Director());
        EXPECT_EQ(g_iCameraBlendMode, CAMBLEND_LINEAR);
        EXPECT_V3_NEAR(CameraPos(), (RwV3d{4.0f * u, 1.0f, 0.0f}), 1e-4f);
        EXPECT_NEAR(engineCameraGetZoom(Scene()), 600.0f + 400.0f * u, 0.05f) << u;
        if (u == 0.5f) {
            // Half way between +z (0 degrees) and +x (90 degrees) is 45 for a linear as well as a
            // spherical turn, so this point does not tell the two apart.
            EXPECT_NEAR(DirYawDegrees(CameraAt()), 45.0f, 0.01f);
        }
        // The starting pose stays valid even on the frame that shows u = 1; it is released by the
        // update after that.
        EXPECT_EQ(Director()->iPrevValid, 1);
    }
    CameraDirectorUpdate(Director());
    EXPECT_EQ(Director()->iPrevValid, 0);
    EXPECT_EQ(Director()->asEntries[Director()->iCurrent].iBlendMode, 0);
    EXPECT_V3_NEAR(CameraPos(), (RwV3d{4.0f, 1.0f, 0.0f}), 1e-6f);
    EXPECT_V3_NEAR(CameraAt(), (RwV3d{1.0f, 0.0f, 0.0f}), 1e-5f);
    EXPECT_NEAR(engineCameraGetZoom(Scene()), 1000.0f, 0.05f);
    // The entry's own blend mode was already 0 after the update before; the global is checked once
    // a further update has run without a blend.
    CameraDirectorUpdate(Director());
    EXPECT_EQ(g_iCameraBlendMode, 0);
}

TEST_F(CameraDirectorTest, BlendsTurnLinearlyOrSmoothlyAndSmoothlyInReplays)
{
    Scene()->FrameTime = 0.25f;
    // A quarter turn is the half-angle pair (0.7071, 0.7071). Mixing a quarter of it with no turn
    // gives 0.1768 over 0.9268, and twice the arctangent is about 21.6 degrees. The spherical turn
    // gives exactly 90 / 4 = 22.5.
    const struct {
        int iMode;
        int bReplay;
        float fYaw;   // a quarter into a quarter turn
        int iModeAfter;
    } aCases[] = {
        // Normalised linear interpolation lags a little behind the spherical one early on.
        {CAMBLEND_LINEAR, 0, 2.0f * std::atan(0.25f * 0.70710678f / (0.75f + 0.25f * 0.70710678f)) * 180.0f / kDirPi,
         CAMBLEND_LINEAR},
        {CAMBLEND_SMOOTH, 0, 22.5f, CAMBLEND_SMOOTH},
        {CAMBLEND_LINEAR, 1, 22.5f, CAMBLEND_SMOOTH},
    };
    for (const auto& c : aCases) {
        CameraDirectorInit(Director());
        // The two opening shots run as live play; the replay answer is switched on only for the
        // blended shot under test.
        CameraAnswers().bReplay = 0;
        ApplyFixed("SideOne", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, 600.0f);
        CameraDirectorUpdate(Director());
        ApplyFixed("SideTwo", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, 600.0f);
        CameraDirectorUpdate(Director());
        CameraAnswers().bReplay = c.bReplay;
        ApplyFixed("SideThree", {0.0f, 1.0f, 0.0f}, {5.0f, 1.0f, 0.0f}, 600.0f, c.iMode, 1.0f);
        CameraDirectorUpdate(Director());
        // The first update shows the blend at time 0, the second at 0.25 of its one second.
        CameraDirectorUpdate(Director());
        EXPECT_NEAR(DirYawDegrees(CameraAt()), c.fYaw, 0.01f) << c.iMode << " " << c.bReplay;
        // In a replay the entry itself is rewritten from linear to smooth, so the change lasts for
        // the rest of the blend.
        EXPECT_EQ(Director()->asEntries[Director()->iCurrent].iBlendMode, c.iModeAfter);
    }
}

TEST_F(CameraDirectorTest, ABlendOfNoLengthEndsAtOnce)
{
    ApplyFixed("SideOne", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, 600.0f);
    CameraDirectorUpdate(Director());
    ApplyFixed("SideTwo", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, 600.0f);
    CameraDirectorUpdate(Director());
    for (int iMode : {CAMBLEND_LINEAR, CAMBLEND_SMOOTH}) {
        ApplyFixed("SideThree", {3.0f, 2.0f, 1.0f}, {3.0f, 2.0f, 9.0f}, 900.0f, iMode, 0.0f);
        CameraDirectorUpdate(Director());
        // The starting pose is released on the very first update. A length of zero must not be
        // divided by, and the shot has to stand at its own place straight away.
        EXPECT_EQ(Director()->iPrevValid, 0);
        EXPECT_V3_NEAR(CameraPos(), (RwV3d{3.0f, 2.0f, 1.0f}), 0.0f);
        EXPECT_V3_NEAR(CameraAt(), (RwV3d{0.0f, 0.0f, 1.0f}), 1e-6f);
        EXPECT_NEAR(engineCameraGetZoom(Scene()), 900.0f, 0.05f);
    }
}

TEST_F(CameraDirectorTest, TheZoomNeverEndsAFrameBelow512)
{
    // The cases sit on both sides of the limit: 511 is raised to 512 and 513 is left alone, so the
    // floor neither rounds nor scales higher zooms.
    const struct {
        float fShot, fShown;
    } aCases[] = {{100.0f, 512.0f}, {511.0f, 512.0f}, {512.0f, 512.0f}, {513.0f, 513.0f}, {2048.0f, 2048.0f}};
    for (const auto& c : aCases) {
        CameraDirectorInit(Director());
        ApplyFixed("SideOne", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 5.0f}, c.fShot);
        CameraDirectorUpdate(Director());
        EXPECT_NEAR(engineCameraGetZoom(Scene()), c.fShown, 0.05f) << c.fShot;
    }
}

TEST_F(CameraDirectorTest, TheFieldingCameraClimbsAwayFromASteepLookDown)
{
    // At 45 degrees down the unit view direction has y = -0.7071. The amount beyond 0.4, which is
    // 0.3071, times 15 gives 4.607 engine units.
    const float k = (-0.4f + 0.70710678f) * 15.0f;   // 4.6
    const struct {
        const char* pszName;
        int bReplay;
        float fBallX;
        // With ball and camera at x = 1, a 0 here moves the camera towards -x and a -1 turns the
        // move to +x.
        int32_t iManualHome;
        float fDx;        // the camera's move in x: +k, -k or none
        // "Default" is lifted only in a replay, and "FieldingCameraReverse" is not lifted although
        // its name begins like the lifted one.
        bool bLifted;
    } aCases[] = {
        {"FieldingCamera", 0, 1.0f, 0, -k, true},  {"FieldingCamera", 0, -1.0f, 0, k, true},
        {"FieldingCamera", 0, 1.0f, -1, k, true},  {"Default", 1, 1.0f, 0, -k, true},
        {"Default", 0, 1.0f, 0, 0.0f, false},     {"FieldingCameraReverse", 0, 1.0f, 0, 0.0f, false},
        {"SideOne", 0, 1.0f, 0, 0.0f, false},
    };
    for (const auto& c : aCases) {
        for (float fZ : {-5.0f, 5.0f}) {
            CameraDirectorInit(Director());
            CameraAnswers().bReplay = c.bReplay;
            MatchGetRecord()->m_aiManualFielding[0] = c.iManualHome;
            // The ball on the ground 5 ahead and 5 below the camera: 45 degrees down.
            PlaceBall({c.fBallX, 0.0f, 0.0f});
            const RwV3d vP = {c.fBallX, 5.0f, fZ};
            StartShot();
            Prepare(c.pszName);
            CameraDirectorAddFixedLookAtObject(Director(), 1, GOID_BALL, &vP, 600.0f);
            CameraDirectorUpdate(Director());
            // The z move is 1.2 times the x move and runs against the sign of the camera's z: from
            // -5 it goes 5.53 to about 0.53, from 5 to about -0.53. The height stays at 5.
            const float fDz = c.bLifted ? (fZ < 0.0f ? 1.2f * k : -1.2f * k) : 0.0f;
            EXPECT_V3_NEAR(CameraPos(), (RwV3d{c.fBallX + c.fDx, 5.0f, fZ + fDz}), 1e-3f)
                << c.pszName << " replay " << c.bReplay << " ball x " << c.fBallX << " z " << fZ;
            // It still looks at the ball, and the entry keeps its own position.
            EXPECT_V3_NEAR(CameraAt(), CamUnit(RwV3d{-c.fDx, -5.0f, -fZ - fDz}), 1e-4f);
            // As the entry still holds the unmoved point, each update works the lift out from
            // there and it cannot pile up over the frames.
            EXPECT_V3_NEAR(Director()->asEntries[Director()->iCurrent].vPosition, vP, 0.0f);
        }
    }
    EXPECT_NEAR(k, 4.6f, 0.01f);
    EXPECT_NEAR(1.2f * k, 5.5f, 0.03f);
}

TEST_F(CameraDirectorTest, TheFieldingCamerasTurnAfterAHeldOrThrownBallWithALag)
{
    // The lag depends on both the name and the phase: BP_HELD and BP_RETURNED have it, BP_INPLAY
    // and BP_THROWN do not, and "SideOne" turns at once even with a held ball.
    const struct {
        const char* pszName;
        int iPhase;
        bool bLag;
    } aCases[] = {{"FieldingCamera", BP_HELD, true},       {"FieldingCameraReverse", BP_RETURNED, true},
                  {"FieldingCamera", BP_INPLAY, false},    {"FieldingCameraReverse", BP_THROWN, false},
                  {"SideOne", BP_HELD, false}};
    for (const auto& c : aCases) {
        CameraDirectorInit(Director());
        CameraAnswers().iPhase = c.iPhase;
        // This is the view of the last frame that the lag holds on to. The camera already stands
        // at the shot's position, so only the turn can differ.
        PlaceCamera({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        PlaceBall({5.0f, 1.0f, 0.0f});   // level and to the +x side: no lift
        const RwV3d vP = {0.0f, 1.0f, 0.0f};
        StartShot();
        Prepare(c.pszName);
        CameraDirectorAddFixedLookAtObject(Director(), 1, GOID_BALL, &vP, 600.0f);
        CameraDirectorUpdate(Director());
        // The new view takes 0.7 and the old one 0.3. With the old along +z and the new along +x,
        // that is a heading of about 66.8 degrees instead of 90.
        const RwV3d vWant = c.bLag ? CamUnit(RwV3d{0.7f, 0.0f, 0.3f}) : RwV3d{1.0f, 0.0f, 0.0f};
        EXPECT_V3_NEAR(CameraAt(), vWant, 1e-4f) << c.pszName << " " << c.iPhase;
    }
}

TEST_F(CameraDirectorTest, DampingKeepsAShareOfLastFramesPlaceAndView)
{
    // Following slot 3, 2 behind him, with half the position and half the view kept.
    PlacePlayer(3, {4.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 1.0f});
    PlaceCamera({0.0f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // Undamped, the camera belongs at z -2, behind a player at (4, 0.1, 0). Half way from (0, 0.1,
    // 0) is (2, 0.1, -1), and half of +x with half of +z is the diagonal view.
    const struct {
        int iMode;
        RwV3d vPos;
        RwV3d vAt;
    } aCases[] = {
        {CAMDAMPEN_NONE, {4.0f, 0.1f, -2.0f}, {0.0f, 0.0f, 1.0f}},
        {CAMDAMPEN_POSITION, {2.0f, 0.1f, -1.0f}, {0.0f, 0.0f, 1.0f}},
        {CAMDAMPEN_TARGET, {4.0f, 0.1f, -2.0f}, CamUnit(RwV3d{0.5f, 0.0f, 0.5f})},
        {CAMDAMPEN_BOTH, {2.0f, 0.1f, -1.0f}, CamUnit(RwV3d{0.5f, 0.0f, 0.5f})},
    };
    for (const auto& c : aCases) {
        CameraDirectorInit(Director());
        // Each update leaves the camera somewhere else, and damping reads that place, so it must
        // be put back for every case.
        PlaceCamera({0.0f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.0f});
        StartShot();
        Prepare("FollowCam", 0, 0.0f, c.iMode, 0.5f);
        // The low byte of the object id is the player slot: 515 is 0x203, slot 3.
        CameraDirectorAddFollowObject(Director(), 1, 515, 0.0f, 0.0f, -2.0f, 600.0f);
        CameraDirectorUpdate(Director());
        EXPECT_V3_NEAR(CameraPos(), c.vPos, 1e-5f) << c.iMode;
        EXPECT_V3_NEAR(CameraAt(), c.vAt, 1e-5f) << c.iMode;
    }
}

TEST_F(CameraDirectorTest, AFacingOverrideTurnsAFollowingCamera)
{
    PlacePlayer(3, {1.0f, 0.1f, 1.0f}, {0.0f, 0.0f, 1.0f});
    // The four axis values replace the player's own facing of +z. CAMID_DEFAULT and the unknown 99
    // leave it in force.
    const struct {
        int iFacing;
        RwV3d vDir;
    } aCases[] = {{CAMID_FACE_X_AXIS, {1, 0, 0}}, {CAMID_FACE_Z_AXIS, {0, 0, 1}}, {CAMID_FACE_NX_AXIS, {-1, 0, 0}},
                  {CAMID_FACE_NZ_AXIS, {0, 0, -1}}, {CAMID_DEFAULT, {0, 0, 1}}, {99, {0, 0, 1}}};
    for (const auto& c : aCases) {
        CameraDirectorInit(Director());
        StartShot();
        Prepare("FollowCam");
        CameraDirectorAddFollowObject(Director(), (c.iFacing << 8) | 1, 515, 0.0f, 0.2f, -1.0f, 600.0f);
        CameraDirectorUpdate(Director());
        EXPECT_V3_NEAR(CameraAt(), c.vDir, 1e-5f) << c.iFacing;
        // The camera stands 1 behind along the overridden direction and 0.2 above the root's 0.1.
        // For +x that is (0, 0.3, 1), for -z it is (1, 0.3, 2).
        EXPECT_V3_NEAR(CameraPos(), (RwV3d{1.0f - c.vDir.x, 0.3f, 1.0f - c.vDir.z}), 1e-5f) << c.iFacing;
    }
}

TEST_F(CameraDirectorTest, FollowWithAFixedTargetAndLookAtAnObject)
{
    PlacePlayer(0, {0.0f, 0.1f, 1.0f});
    PlacePlayer(12, {0.0f, 0.1f, 2.0f});
    // Following the batsman 1 behind and 0.5 up (0.05 once a tenth), looking at a fixed point.
    StartShot();
    Prepare("BehindBatsman");
    const RwV3d vTarget = {0.0f, 0.0f, 0.0f};
    // The height of 5 is stored as 0.5 by this writer, so the camera ends at 0.1 + 0.5 = 0.6, and
    // 1 behind z = 1 is z = 0.
    CameraDirectorAddFollowObjectFixedTarget(Director(), 1, &vTarget, 0, 0.0f, 5.0f, -1.0f, 600.0f);
    CameraDirectorUpdate(Director());
    EXPECT_V3_NEAR(CameraPos(), (RwV3d{0.0f, 0.6f, 0.0f}), 1e-5f);
    // The target is straight below the camera, so the view runs along the vertical, where no
    // heading can be taken from it; it must still come out as a unit vector.
    EXPECT_V3_NEAR(CameraAt(), (RwV3d{0.0f, -1.0f, 0.0f}), 1e-5f);
    // Looking at the keeper from where the camera stands, with the target offset.
    StartShot();
    Prepare("AtKeeper", 0, 0.0f, 0, 0.0f, false, {0.0f, 0.5f, 0.0f});
    // 780 is 0x30C, slot 12. Its root at height 0.1 plus the offset of 0.5 is level with the
    // camera at 0.6, so the view is level along +z.
    CameraDirectorAddLookAtObject(Director(), 1, 780, 600.0f);
    CameraDirectorUpdate(Director());
    EXPECT_V3_NEAR(CameraPos(), (RwV3d{0.0f, 0.6f, 0.0f}), 1e-5f);
    EXPECT_V3_NEAR(CameraAt(), CamUnit(RwV3d{0.0f, 0.0f, 2.0f}), 1e-5f);
}

TEST_F(CameraDirectorTest, TheFielderHeadCameraMovesToTheFielderNowFielding)
{
    // Slots 3, 7 and 11 give 512 plus the slot, slot 12 gives 780 and slot 2 gives 258. For slots
    // 0, 1 and 13 the entry keeps the 520 it was written with.
    const struct {
        int iActive;
        int32_t iGoid;
    } aCases[] = {{7, 519}, {3, 515}, {11, 523}, {12, 780}, {2, 258}, {0, 520}, {1, 520}, {13, 520}};
    for (const auto& c : aCases) {
        CameraDirectorInit(Director());
        CameraAnswers().iActiveFielder = c.iActive;
        StartShot();
        Prepare("FielderHead");
        const int i = CameraDirectorAddTrackObjects(Director(), 1, GOID_BALL, 520, 0.0f, 0.0f, 0.0f, 600.0f);
        CameraDirectorUpdate(Director());
        // The update rewrites the entry in the ring, so the id is read back from there and not
        // from what the writer was given.
        EXPECT_EQ(Director()->asEntries[i].iPositionGoid, c.iGoid) << c.iActive;
    }
}

TEST_F(CameraDirectorTest, HeadCamerasSitAtTheHeadAndWatchTheBallOrWhereTheHeadLooks)
{
    // The batsman 3 units from a ball far away: the camera at his head looks at the ball.
    const RwV3d vHeadOffset = {0.0f, 0.16f, 0.0f};
    // The head's own up axis is +x, at right angles to the line to the ball, so the two possible
    // views cannot be confused.
    PlacePlayer(0, {0.0f, 0.02f, 1.0f}, {0.0f, 0.0f, -1.0f}, vHeadOffset, {1.0f, 0.0f, 0.0f});
    PlaceBall({0.0f, 0.18f, -2.0f});
    StartShot();
    Prepare("BatsmanHead");
    // The first id is what the camera looks at, the second what it is placed on: the ball and slot
    // 0.
    CameraDirectorAddTrackObjects(Director(), 1, GOID_BALL, 0, 0.0f, 0.0f, 0.0f, 900.0f);
    CameraDirectorUpdate(Director());
    EXPECT_V3_NEAR(CameraPos(), (RwV3d{0.0f, 0.18f, 1.0f}), 1e-5f);
    EXPECT_V3_NEAR(CameraAt(), (RwV3d{0.0f, 0.0f, -1.0f}), 1e-5f);
    EXPECT_NEAR(engineCameraGetZoom(Scene()), 900.0f, 0.05f);

    // Near the far range the view turns almost wholly to the head's own up axis (+x).
    PlaceCamera({0.0f, 0.18f, 1.0f}, {0.0f, 0.0f, -1.0f});
    // The ball lies at the height of the root, exactly 0.499 in front of it. The head is further
    // away, about 0.524, so the distance in the formula below is not the one from the head.
    PlaceBall({0.0f, 0.02f, 1.0f - 0.499f});
    CameraDirectorUpdate(Director());
    const float k = 0.02f * 0.05f;
    // The limits 0.1998 and 0.4995 are 1.8 m and 4.5 m in engine units. At 0.499 the share f of
    // the head's axis is about 0.998; the rest is the last view, not the ball.
    const float f = k + (1.0f - k) * (0.499f - 0.1998f) / (0.4995f - 0.1998f);
    EXPECT_V3_NEAR(CameraAt(), CamUnit(RwV3d{f, 0.0f, -(1.0f - f)}), 1e-4f);

    // Right by him with no frame time: the view stays where it was.
    Scene()->FrameTime = 0.0f;
    PlaceCamera({0.0f, 0.18f, 1.0f}, {0.0f, 0.0f, -1.0f});
    PlaceBall({0.0f, 0.02f, 0.9f});
    CameraDirectorUpdate(Director());
    EXPECT_V3_NEAR(CameraAt(), (RwV3d{0.0f, 0.0f, -1.0f}), 1e-4f);
}

TEST_F(CameraDirectorTest, TheBatsmansHeadCameraWatchesTheBowlingAimSettle)
{
    PlacePlayer(0, {0.3f, 0.02f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.16f, 0.0f});
    PlaceBall({0.0f, 0.18f, -9.0f});   // far off: the ball target is the ball
    S_BowlingAim& sAim = theGame()->sBowlingAim;
    sAim.iState = AIM_DRIFTING;
    // The aim point is in metres: (-9 + 1) / 0.111 is about -72.07 m, which comes back as -8
    // engine units.
    sAim.vAimPoint = {0.0f, 0.0f, -9.0f / 0.111f + 1.0f / 0.111f};   // engine z -8
    sAim.fDriftDuration = 1.0f;
    const RwV3d vHead = {0.3f, 0.18f, 1.0f};
    // The aim point's own x is 0, but the camera looks at x = 0.3, the batsman's: he watches the
    // aim's distance along the pitch and not its side.
    const RwV3d vAim = {0.3f, 0.0f, -8.0f};
    const RwV3d vBall = {0.0f, 0.18f, -9.0f};
    // With a drift of 1 s the weight w rises over the first 0.5 s, holds until 1 s and falls to 0
    // by 1.5 s. The zoom scale drops from 1 at 0.5 s to 0.2 at 1 s, passing 0.6 at 0.75 s, and is
    // 1 again at 1.25 s.
    const struct {
        float t;
        float w;
        float fZoomScale;
    } aCases[] = {{0.0f, 0.0f, 1.0f}, {0.25f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f},   {0.75f, 1.0f, 0.6f},
                  {1.0f, 1.0f, 0.2f}, {1.25f, 0.5f, 1.0f}, {1.5f, 0.0f, 1.0f},   {2.0f, 0.0f, 1.0f}};
    for (const auto& c : aCases) {
        CameraDirectorInit(Director());
        sAim.fDriftTime = c.t;
        StartShot();
        Prepare("BatsmanHead");
        // The zoom must be large here: 4000 times 0.2 is 800, still above the floor of 512, which
        // would otherwise hide the scaling.
        CameraDirectorAddTrackObjects(Director(), 1, GOID_BALL, 0, 0.0f, 0.0f, 0.0f, 4000.0f);
        CameraDirectorUpdate(Director());
        // At w = 0.5 the view goes to (0.15, 0.09, -8.5), the middle between ball and aim.
        const RwV3d vT = {vBall.x + (vAim.x - vBall.x) * c.w, vBall.y + (vAim.y - vBall.y) * c.w,
                          vBall.z + (vAim.z - vBall.z) * c.w};
        EXPECT_V3_NEAR(CameraAt(), CamUnit(RwV3d{vT.x - vHead.x, vT.y - vHead.y, vT.z - vHead.z}), 1e-4f) << c.t;
        EXPECT_NEAR(engineCameraGetZoom(Scene()), 4000.0f * c.fZoomScale, 0.2f) << c.t;
    }
}

TEST_F(CameraDirectorTest, ReplayPlayerCamerasSitAtTheEyes)
{
    // The head is offset on all three axes, so a camera placed from the root differs from one
    // placed from the head in each coordinate.
    PlacePlayer(12, {0.0f, 0.02f, 2.0f}, {0.0f, 0.0f, -1.0f}, {0.01f, 0.16f, 0.02f});
    for (const char* pszName : {"WicketKeeper", "SideOne"}) {
        for (int bReplay : {0, 1}) {
            CameraDirectorInit(Director());
            CameraAnswers().bReplay = bReplay;
            StartShot();
            Prepare(pszName);
            CameraDirectorAddTrackObjects(Director(), 1, 0, 780, 0.0f, 0.0f, 0.5f, 600.0f);
            CameraDirectorUpdate(Director());
            const bool bEyes = bReplay && strcmp(pszName, "WicketKeeper") == 0;
            // At the eyes, z is 2 + 0.02 - 0.5 = 1.52 with the player facing -z, and 0.01665 is 15
            // cm above the head bone. From the root it is 2 - 0.5 = 1.5.
            const RwV3d vWant = bEyes ? RwV3d{0.01f, 0.02f + 0.16f + 0.01665f, 1.52f} : RwV3d{0.0f, 0.02f, 1.5f};
            EXPECT_V3_NEAR(CameraPos(), vWant, 1e-5f) << pszName << " " << bReplay;
        }
    }
}
