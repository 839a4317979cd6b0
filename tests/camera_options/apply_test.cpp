// Choosing a named shot and applying it: the director entry it writes, the writer chosen by
// the position and target pair, mirroring for the other playing direction, and the fog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/camera/camera.h"
#include "lib/match/record/record.h"
#include "lib/system/textfile/textfile.h"
#include "tests/camera_director/director_fixture.h"

namespace {

// What RainGetLevel answers; the fog test sets it for each case.
float g_fApplyRain = 0.0f;
int g_iApplyFogOn = 0;   // the level of the last switch-on
int g_iApplyFogOff = 0;  // switch-offs

}  // namespace

// Stand-ins: the weather answers and the fog switch the tests look at.
float RainGetLevel(void) { return g_fApplyRain; }
// The level is stored and not counted, so a test has to zero it before each call to notice a
// switch-on that never came.
void engineWeatherWiseFogOn(S_GameEngine*, float, int iLevel) { g_iApplyFogOn = iLevel; }
void engineWeatherWiseFogOff(S_GameEngine*) { ++g_iApplyFogOff; }

namespace {

// Builds a shot with the given objects. Its position and target numbers all differ, so a swapped
// or misplaced component shows up in the entry.
S_CameraShot ApplyShot(int32_t iPosition, int32_t iTarget)
{
    S_CameraShot s;
    // Everything not set below stays zero: default direction, a cut, no damping, no target offset
    // and no fog.
    memset(&s, 0, sizeof(s));
    s.GOID_position = iPosition;
    s.GOID_target = iTarget;
    s.pos[0] = 0.1f;
    s.pos[1] = 0.2f;
    s.pos[2] = 0.3f;
    s.target[0] = 1.0f;
    s.target[1] = 0.5f;
    s.target[2] = 2.0f;
    s.FOV = 900.0f;
    return s;
}

// The tests apply a shot, directly with CameraApply or by name with CameraSet from a list read out
// of text, and then look at the director's entries or at the camera after an update.
class CameraApplyTest : public CameraDirectorTest {
protected:
    void SetUp() override
    {
        CameraDirectorTest::SetUp();
        g_fApplyRain = 0.0f;
        g_iApplyFogOn = 0;
        g_iApplyFogOff = 0;
        // The sky belongs to the shared match record, so it is saved here and restored in
        // TearDown.
        m_uSavedSky = MatchGetRecord()->m_iSky;
    }
    void TearDown() override
    {
        MatchGetRecord()->m_iSky = m_uSavedSky;
        // This runs for tests that never read a list too, which is why m_sList starts zeroed.
        CameraFreeOptions(&m_sList);
        CameraDirectorTest::TearDown();
    }
    void ReadList(const std::string& sText)
    {
        // The text file takes a writable byte pointer, so it reads from a copy. That copy is gone
        // when ReadList returns, while the list is used afterwards.
        std::string s = sText;
        S_TextFile sFile = {reinterpret_cast<uint8_t*>(s.data()), static_cast<uint32_t>(s.size()), 0};
        CameraLoadOptionsFrom(&m_sList, &sFile);
    }

    S_CameraList m_sList = {};
    uint32_t m_uSavedSky = 0;
};

}  // namespace

TEST_F(CameraApplyTest, EachPositionAndTargetPairCallsItsWriterOrNone)
{
    // The behaviours are sums: 32 for a fixed position, 128 for a followed object, 1024 for a
    // fixed target and 2048 for an object target. Object 0 looking at the ball gives 128 + 2048 =
    // 2176. A fixed position without a target, or a fixed target without a position, writes
    // nothing.
    const struct {
        int32_t iPosition, iTarget;
        int32_t iBehaviour;  // 0: no entry is written
    } acCases[] = {
        {GOID_FIXED, GOID_FIXED, 1056},   {GOID_FIXED, GOID_BALL, 2080},  {GOID_NONE, 0, 2048},
        {780, GOID_NONE, 128},            {258, GOID_FIXED, 1152},        {0, GOID_BALL, 2176},
        {GOID_NONE, GOID_FIXED, 0},       {GOID_NONE, GOID_NONE, 0},      {GOID_FIXED, GOID_NONE, 0},
    };
    for (const auto& c : acCases) {
        // Starting afresh puts each case's entry in slot 0 and makes iWrite count this call alone.
        CameraDirectorInit(Director());
        const S_CameraShot s = ApplyShot(c.iPosition, c.iTarget);
        CameraApply("Shot", &s, 0);
        const S_CameraDirectorEntry& e = Director()->asEntries[0];
        if (c.iBehaviour == 0) {
            EXPECT_EQ(Director()->iWrite, 0) << c.iPosition << " " << c.iTarget;
            // With no entry written there is nothing to pick, which the director reports as -1.
            EXPECT_EQ(CameraDirectorPick(Director()), -1);
            continue;
        }
        EXPECT_EQ(Director()->iWrite, 1);
        EXPECT_EQ(e.iBehaviour, c.iBehaviour) << c.iPosition << " " << c.iTarget;
        EXPECT_EQ(e.iState, 1);
        EXPECT_STREQ(e.szName, "Shot");
        EXPECT_EQ(e.iPriority, 1);
        EXPECT_FLOAT_EQ(e.fZoom, 900.0f);
    }
    // The follow writers take the offsets from the position: side x, height y, forward z.
    CameraDirectorInit(Director());
    const S_CameraShot s = ApplyShot(780, GOID_NONE);
    CameraApply("Follow", &s, 0);
    EXPECT_FLOAT_EQ(Director()->asEntries[0].fSide, 0.1f);
    EXPECT_FLOAT_EQ(Director()->asEntries[0].fHeight, 0.2f);
    EXPECT_FLOAT_EQ(Director()->asEntries[0].fForward, 0.3f);
    EXPECT_EQ(Director()->asEntries[0].iPositionGoid, 780);
}

TEST_F(CameraApplyTest, TheEntryCarriesBlendDampingOffsetAndFacingAndTheBlendStartIsTaken)
{
    PlaceCamera({0.5f, 0.4f, -2.0f}, {0.0f, 0.0f, 1.0f});
    engineCameraSetZoom(Scene(), 700.0f);
    S_CameraShot s = ApplyShot(GOID_FIXED, GOID_FIXED);
    s.direction = CAMID_FACE_Z_AXIS;
    s.dampenMode = CAMDAMPEN_TARGET;
    s.dampenValue = 0.4f;
    s.blendDuration = 2.0f;
    s.TargetDXYZ[1] = 0.05f;
    // Cleared so that the 1 checked below can only come from CameraApply, which stores the
    // camera's present matrix and zoom as the start of a blend.
    Director()->iPrevValid = 0;
    CameraApply("Facing", &s, 0);
    const S_CameraDirectorEntry& e = Director()->asEntries[0];
    // The facing direction lifts the priority from the plain 1 to 162 x 256 + 1 = 41473.
    EXPECT_EQ(e.iPriority, 162 * 256 + 1);
    EXPECT_EQ(e.iBlendMode, CAMBLEND_CUT);
    // The shot is a cut, yet its duration is kept because damping is on; the next shot shows it
    // cleared once damping is off too.
    EXPECT_FLOAT_EQ(e.fBlendDuration, 2.0f);
    EXPECT_EQ(e.iDampenMode, CAMDAMPEN_TARGET);
    EXPECT_FLOAT_EQ(e.fDampenValue, 0.4f);
    EXPECT_FLOAT_EQ(e.vTargetOffset.y, 0.05f);
    EXPECT_EQ(e.iMirror, 1);
    EXPECT_EQ(Director()->iPrevValid, 1);
    EXPECT_V3_NEAR(Director()->mPrev.pos, (RwV3d{0.5f, 0.4f, -2.0f}), kCamTol);
    EXPECT_FLOAT_EQ(Director()->fPrevZoom, 700.0f);

    // Neither a blend nor damping: the four settings are all cleared.
    s.dampenMode = CAMDAMPEN_NONE;
    // The shot still holds a duration of 2.0 and a damping value of 0.4, so the zeros below come
    // from CameraApply and not from the shot.
    CameraApply("Plain", &s, 0);
    const S_CameraDirectorEntry& f = Director()->asEntries[1];
    EXPECT_EQ(f.fBlendDuration, 0.0f);
    EXPECT_EQ(f.fDampenValue, 0.0f);

    // Applying drops the entry being shown.
    CameraDirectorUpdate(Director());
    // Two entries are waiting, and the update shows the newer one.
    ASSERT_EQ(Director()->iCurrent, 1);
    CameraApply("Next", &s, 0);
    // A dropped entry keeps its slot and is marked by priority -1; the new shot goes into the next
    // slot.
    EXPECT_EQ(Director()->asEntries[1].iPriority, -1);
    EXPECT_EQ(Director()->asEntries[2].iPriority, 162 * 256 + 1);
}

TEST_F(CameraApplyTest, PlayingTheOtherWayMirrorsFixedCamerasButNotTheScoreboard)
{
    ReadList("CameraName Stand CameraBegin Time 0 Position Fixed 0.5 1.0 -7.0 Target Fixed 0 0.1 0.7 FOV 1800 "
             "TargetDXYZ 0 0 0 Direction DEFAULT BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0 "
             "CameraEnd\n"
             "CameraName Scoreboard CameraBegin Time 0 Position Fixed 5 3 -5 Target Fixed 0 0 0 FOV 512 "
             "TargetDXYZ 0 0 0 Direction DEFAULT BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0 "
             "CameraEnd\n");
    ASSERT_EQ(m_sList.iCount, 2);
    for (int iZDir : {1, -1}) {
        CameraDirectorInit(Director());
        // The playing direction is read when the shot is applied and ends up in the entry's
        // iMirror, so it has to be set before CameraSet.
        theGame()->iZDir = iZDir;
        ASSERT_EQ(CameraSet(&m_sList, "Stand"), 1);
        CameraDirectorUpdate(Director());
        EXPECT_V3_NEAR(CameraPos(), (RwV3d{0.5f, 1.0f, -7.0f * iZDir}), kCamTol) << iZDir;
        // Only z changes sign. The view runs from (0.5, 1.0, -7.0) to (0, 0.1, 0.7), which is
        // (-0.5, -0.9, 7.7); the other way its z is -7.7 while x and y stay.
        EXPECT_V3_NEAR(CameraAt(), CamUnit({-0.5f, -0.9f, 7.7f * iZDir}), 1e-3f) << iZDir;
        EXPECT_EQ(Director()->asEntries[0].iMirror, iZDir);

        ASSERT_EQ(CameraSet(&m_sList, "Scoreboard"), 1);
        CameraDirectorUpdate(Director());
        // The scoreboard shot must give the same place for both directions, with its z still at
        // -5.
        EXPECT_V3_NEAR(CameraPos(), (RwV3d{5.0f, 3.0f, -5.0f}), kCamTol) << iZDir;
    }
}

TEST_F(CameraApplyTest, AnUnknownNameChangesNothingAndFixedWithNoneLeavesTheCameraWhereItWas)
{
    ReadList("CameraName Still CameraBegin Time 0 Position Fixed 1 1 1 Target None 0 0 0 FOV 800 "
             "TargetDXYZ 0 0 0 Direction DEFAULT BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0 "
             "CameraEnd\n"
             "CameraName Shown CameraBegin Time 0 Position Fixed 0 0.5 -3 Target Fixed 0 0 0 FOV 800 "
             "TargetDXYZ 0 0 0 Direction DEFAULT BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0 "
             "CameraEnd\n");
    ASSERT_EQ(CameraSet(&m_sList, "Shown"), 1);
    CameraDirectorUpdate(Director());
    const RwV3d vShown = CameraPos();
    // The whole director is copied so that the comparison below catches a change to any field by
    // the three failing calls.
    const S_CameraDirector sBefore = *Director();
    EXPECT_EQ(CameraSet(&m_sList, "Missing"), 0);
    EXPECT_EQ(CameraSet(nullptr, "Shown"), 0);
    EXPECT_EQ(CameraSet(&m_sList, nullptr), 0);
    EXPECT_EQ(memcmp(&sBefore, Director(), sizeof(sBefore)), 0);

    // The 1 says that the name was found, not that an entry was written: a fixed position with no
    // target writes none. The shown entry is dropped all the same, so the updates below have
    // nothing to pick and leave the camera alone.
    ASSERT_EQ(CameraSet(&m_sList, "Still"), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CameraDirectorUpdate(Director()), -1);
    EXPECT_V3_NEAR(CameraPos(), vShown, kCamTol);
}

TEST_F(CameraApplyTest, FogFollowsTheShotWithItsLevelBySkyOrRain)
{
    S_CameraShot s = ApplyShot(GOID_FIXED, GOID_FIXED);
    s.FogType = 1;
    s.FogDepth = 0.5f;
    // Skies outside the special cases, such as 99, fall back to level 1. Rain overrides the sky
    // only above a threshold: with sky 2, 0.01 still gives 1 while 0.02 gives 6.
    const struct {
        uint32_t uSky;
        float fRain;
        int iLevel;
    } acCases[] = {{0, 0.0f, 1}, {1, 0.0f, 2}, {2, 0.0f, 1}, {3, 0.0f, 3}, {4, 0.0f, 4},
                   {5, 0.0f, 4}, {6, 0.0f, 1}, {99, 0.0f, 1}, {2, 0.01f, 1}, {2, 0.02f, 6}};
    for (const auto& c : acCases) {
        MatchGetRecord()->m_iSky = c.uSky;
        g_fApplyRain = c.fRain;
        g_iApplyFogOn = 0;
        CameraApply("Fog", &s, 0);
        EXPECT_EQ(g_iApplyFogOn, c.iLevel) << c.uSky << " " << c.fRain;
    }
    // No switch-off may come with a foggy shot; the count also has to be zero here for the 2
    // checked at the end.
    EXPECT_EQ(g_iApplyFogOff, 0);
    s.FogType = 0;
    CameraApply("Clear", &s, 0);
    // A negative fog type switches the fog off just as zero does.
    s.FogType = -3;
    CameraApply("Clear", &s, 0);
    EXPECT_EQ(g_iApplyFogOff, 2);
}
