// The demo camera files of the pack: every name the game asks for is there, every block
// reads whole with known objects and writes a director entry, and the shots the game leans
// on have the shape their names promise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/system/pack/pack.h"
#include "lib/system/textfile/textfile.h"
#include "tests/camera_director/director_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// One camera file and the names that must be found in it. The file may hold further blocks, since
// only these are looked up.
struct S_DemoCameraFile {
    const char* pszFile;
    std::vector<std::string> asNames;
};

// The order matters: the tests pass 0, 1 or 2 to Find for the file in this position, and m_asLists
// is filled in the same order. Some names, such as "Default" and "SideOne", occur in two files, so
// a name alone does not settle which shot is meant.
const S_DemoCameraFile kasDemoCameraFiles[] = {
    {"cricketcam.opt",
     {"BattingCamera", "BattingCameraAbove", "BattingCameraReverse", "BatsmanHead", "FieldingCamera",
      "FieldingCameraReverse", "FielderHead", "FieldingAction", "Scoreboard", "DebugCamera"}},
    {"replaycam.opt",
     {"Default", "SideOne", "SideTwo", "Batsman", "WicketKeeper", "Fielder", "BallTrack", "StumpCam", "Slip1", "Slip2"}},
    {"autoreplaycam.opt",
     {"LBW", "Bowled_Side_1", "Bowled_Side_1_Reversed", "Bowled_Side_2", "Bowled_Side_2_Reversed", "Bowled_Straight",
      "Bowled_StumpCam", "Left_Handed_1", "Left_Handed_2", "Right_Handed_1", "Right_Handed_2", "SideOne", "SideTwo",
      "Slip1", "Slip2", "Batsman_1", "Batsman_2", "Default"}},
};

// The path is written with backslashes below the pack's data root, and the same string serves both
// the loader and the word count.
std::string DemoCameraPath(const char* pszFile) { return std::string(PACK_DATA_ROOT) + "\\Camera\\" + pszFile; }

// The "CameraName" words of the file as the tokenizer sees them (comments left out).
int DemoCameraNameWords(const char* pszFile)
{
    S_TextFile sFile = {};
    // A file that will not open gives -1, which can never equal a list's count, so the comparison
    // fails instead of passing on zero.
    if (TextFileOpen(&sFile, DemoCameraPath(pszFile).c_str()) != 0)
        return -1;
    char szToken[kTextTokenBytes];
    int iCount = 0;
    while (TextFileGetToken(szToken, &sFile) != TEXT_TOKEN_END)
        iCount += std::string(szToken) == "CameraName";
    TextFileClose(&sFile);
    return iCount;
}

float DemoDistance(const float* pfA, const RwV3d& b)
{
    const float dx = pfA[0] - b.x, dy = pfA[1] - b.y, dz = pfA[2] - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Loads all three files from the installed demo pack before every test, so the tests see the shots
// as the real loader reads them.
class DemoCameraTest : public CameraDirectorTest {
protected:
    void SetUp() override
    {
        CameraDirectorTest::SetUp();
        // The pack is installed once per run and shared by the tests. The flag is set only after
        // success, so a failed install is tried again by the next test.
        static bool s_bPack = false;
        if (!s_bPack) {
            const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
            ASSERT_EQ(hpf_install(sPack.c_str()), 1) << "the demo pack " << sPack << " cannot be installed";
            s_bPack = true;
        }
        // An empty list counts as a failure too. A failed assertion here keeps the test body from
        // running, so the tests can rely on all three lists.
        for (size_t i = 0; i < 3; ++i)
            ASSERT_GT(CameraLoadOptions(&m_asLists[i], DemoCameraPath(kasDemoCameraFiles[i].pszFile).c_str()), 0)
                << kasDemoCameraFiles[i].pszFile;
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped early; lists not yet loaded are still zeroed from
        // their declaration.
        for (S_CameraList& s : m_asLists)
            CameraFreeOptions(&s);
        CameraDirectorTest::TearDown();
    }
    const S_CameraShot* Find(int iFile, const char* pszName) { return CameraFind(&m_asLists[iFile], pszName); }

    S_CameraList m_asLists[3] = {};
};

}  // namespace

TEST_F(DemoCameraTest, EveryNameTheGameAsksForIsThereAndEveryBlockReadsWhole)
{
    for (int i = 0; i < 3; ++i) {
        const S_DemoCameraFile& f = kasDemoCameraFiles[i];
        const S_CameraList& sList = m_asLists[i];
        EXPECT_LE(sList.iCount, kCameraListCapacity) << f.pszFile;
        // The words are counted straight from the tokens, apart from the loader, so a block the
        // loader dropped makes the two numbers differ.
        EXPECT_EQ(sList.iCount, DemoCameraNameWords(f.pszFile)) << f.pszFile;
        for (const std::string& sName : f.asNames)
            EXPECT_NE(Find(i, sName.c_str()), nullptr) << f.pszFile << ": " << sName;
        std::set<std::string> asSeen;
        for (int n = 0; n < sList.iCount; ++n) {
            const std::string sName = sList.apOptions[n]->CameraName;
            const S_CameraShot& s = sList.apOptions[n]->sShot;
            // insert reports false for a name already in the set, which exposes a second block
            // with the same name.
            EXPECT_TRUE(asSeen.insert(sName).second) << f.pszFile << ": " << sName << " twice";
            // Every object word is one the table knows, and the pair writes an entry.
            EXPECT_NE(s.GOID_position, GOID_NONE) << sName;
            EXPECT_NE(s.GOID_target, GOID_NONE) << sName;
            // Each shot's zoom has to reach the camera's floor, and its damping has to lie from 0
            // up to but not including 1.
            EXPECT_GE(s.FOV, kCameraZoomFloor) << sName;
            EXPECT_GE(s.dampenValue, 0.0f) << sName;
            EXPECT_LT(s.dampenValue, 1.0f) << sName;
            // The director is emptied for every block, so an iWrite of 1 means that this very
            // block wrote its entry.
            CameraDirectorInit(Director());
            CameraApply(sName.c_str(), &s, 0);
            EXPECT_EQ(Director()->iWrite, 1) << f.pszFile << ": " << sName << " writes no entry";
        }
    }
}

TEST_F(DemoCameraTest, TheNamedBehavioursHaveTheShapeTheyNeed)
{
    // Fixed positions looking at the ball.
    for (auto [iFile, pszName] : {std::pair{0, "FieldingCamera"}, {0, "FieldingCameraReverse"}, {1, "Default"},
                                  {2, "Default"}}) {
        const S_CameraShot* ps = Find(iFile, pszName);
        // Asserted, not just expected, because the following lines read through the pointer.
        ASSERT_NE(ps, nullptr) << pszName;
        EXPECT_EQ(ps->GOID_position, GOID_FIXED) << pszName;
        EXPECT_EQ(ps->GOID_target, GOID_BALL) << pszName;
    }
    // No null check is needed: the loop above has already asserted this name in file 0.
    const S_CameraShot* psField = Find(0, "FieldingCamera");
    EXPECT_EQ(psField->blendMode, CAMBLEND_SMOOTH);
    EXPECT_EQ(psField->dampenMode, CAMDAMPEN_TARGET);
    // Head cameras and the ball track follow an object and look at the ball.
    for (auto [iFile, pszName] : {std::pair{0, "BatsmanHead"}, {0, "FielderHead"}, {1, "Batsman"},
                                  {1, "WicketKeeper"}, {1, "Fielder"}, {1, "BallTrack"}}) {
        const S_CameraShot* ps = Find(iFile, pszName);
        ASSERT_NE(ps, nullptr) << pszName;
        EXPECT_NE(ps->GOID_position, GOID_FIXED) << pszName;
        EXPECT_EQ(ps->GOID_target, GOID_BALL) << pszName;
    }
    // These three must follow one particular object: the batsman 0, the keeper 780 and the ball.
    // For the other head cameras it is enough that the position is not fixed.
    EXPECT_EQ(Find(0, "BatsmanHead")->GOID_position, 0);
    EXPECT_EQ(Find(1, "WicketKeeper")->GOID_position, 780);
    EXPECT_EQ(Find(1, "BallTrack")->GOID_position, GOID_BALL);
    // The stump cameras stand in the striker's stumps, below the bails, looking up the pitch.
    for (auto [iFile, pszName] : {std::pair{1, "StumpCam"}, {2, "Bowled_StumpCam"}}) {
        const S_CameraShot* ps = Find(iFile, pszName);
        ASSERT_NE(ps, nullptr) << pszName;
        EXPECT_EQ(ps->GOID_position, GOID_FIXED) << pszName;
        // The height must stay under 0.079, and z within 0.05 of the striker's wicket at 1.117. A
        // target with negative z lies towards the other wicket, at -1.117.
        EXPECT_LT(ps->pos[1], 0.079f) << pszName;
        EXPECT_LT(std::fabs(ps->pos[2] - 1.117f), 0.05f) << pszName;
        EXPECT_LT(ps->target[2], 0.0f) << pszName;
    }
}

TEST_F(DemoCameraTest, TheBattingCamerasFrameBothWicketsFromBeyondTheirNearClip)
{
    // A point at height 0.04 on each wicket, the striker's at +z and the bowler's at -z.
    const RwV3d avWickets[2] = {{0.0f, 0.04f, 1.117f}, {0.0f, 0.04f, -1.117f}};
    for (const char* pszName : {"BattingCamera", "BattingCameraAbove", "BattingCameraReverse"}) {
        const S_CameraShot* ps = Find(0, pszName);
        ASSERT_NE(ps, nullptr) << pszName;
        // Both must be fixed, since the sums below take pos and target as points on the ground and
        // not as offsets from an object.
        ASSERT_EQ(ps->GOID_position, GOID_FIXED);
        ASSERT_EQ(ps->GOID_target, GOID_FIXED);
        const RwV3d vPos = {ps->pos[0], ps->pos[1], ps->pos[2]};
        const RwV3d vAt = CamUnit({ps->target[0] - vPos.x, ps->target[1] - vPos.y, ps->target[2] - vPos.z});
        // FOV acts as a zoom, so a larger value narrows the view. These are the sideways and
        // upward limits per unit of depth for a 4:3 picture: at 1800 they are 0.133 and 0.1.
        const float fHalfWidth = 240.0f / ps->FOV, fHalfHeight = 0.75f * fHalfWidth;
        for (const RwV3d& w : avWickets) {
            // 2.0 is the near clip that the batting camera gets, so a wicket closer than that
            // could be cut away.
            EXPECT_GT(DemoDistance(ps->pos, w), 2.0f) << pszName;
            // The wicket in camera space: along the view, and across it level and upright.
            const RwV3d d = {w.x - vPos.x, w.y - vPos.y, w.z - vPos.z};
            const float fAlong = d.x * vAt.x + d.y * vAt.y + d.z * vAt.z;
            // The level direction across the view, made from its x and z alone; it needs a camera
            // that does not look straight down. The cross product with the view then gives the
            // upright axis. The signs of both are unimportant because only sizes are compared.
            const RwV3d vRight = CamUnit({vAt.z, 0.0f, -vAt.x});
            const RwV3d vUp = {vRight.y * vAt.z - vRight.z * vAt.y, vRight.z * vAt.x - vRight.x * vAt.z,
                               vRight.x * vAt.y - vRight.y * vAt.x};
            const float fAcross = d.x * vRight.x + d.y * vRight.y + d.z * vRight.z;
            const float fUpward = d.x * vUp.x + d.y * vUp.y + d.z * vUp.z;
            // Must hold before the divisions below: a wicket behind the camera could otherwise
            // pass with a small ratio.
            ASSERT_GT(fAlong, 0.0f) << pszName;
            // Offset over depth is compared with the limit. At zoom 1800 a wicket 6.5 ahead may
            // lie up to about 0.87 to either side.
            EXPECT_LT(std::fabs(fAcross / fAlong), fHalfWidth) << pszName;
            EXPECT_LT(std::fabs(fUpward / fAlong), fHalfHeight) << pszName;
        }
    }
}
