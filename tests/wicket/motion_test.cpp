// Stump motion files: reading them (bad files refused, the stumps keeping the rest pose),
// loading the 14 through the pack, and the demo motions' flights as the game poses them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "lib/wicket/wicket.h"
#include "lib/wicket/wicket_local.h"
#include "tests/wicket/service_standins.h"
#include "tools/datagen/datagen.h"
#include "tools/packbuild/packwrite.h"
#include "tests/support/test_paths.h"

// The demo data generator's motion builder (tools/datagen/stumps.cpp, compiled in).
int DgBuildStumpMotion(int iIndex, std::vector<uint8_t>* pOut, const char** ppszName);

namespace {

// A motion file starts with 14 bytes of header text and a 4-byte frame count.
constexpr size_t kHeader = 18;
// Five parts with six floats each, three for position and three for angles: 5 * 6 * 4 = 120 bytes.
constexpr size_t kFrame = 120;

// The frame count claimed in the header and the number of frames written are separate, so a test
// can build a file whose header disagrees with its length. Each float in the body has the value
// fValue.
std::vector<uint8_t> MotionBytes(int32_t iFrames, size_t uFramesWritten, float fValue = 0.0f)
{
    std::vector<uint8_t> auc(14, 'h');
    // Stored low byte first. The cast to unsigned keeps the shifts well defined for negative
    // counts: -1 becomes four bytes of 0xff, 10 becomes 0a 00 00 00.
    for (int k = 0; k < 4; ++k) auc.push_back(static_cast<uint8_t>(static_cast<uint32_t>(iFrames) >> (8 * k)));
    for (size_t i = 0; i < uFramesWritten * 30; ++i) {
        uint32_t u;
        memcpy(&u, &fValue, 4);
        for (int k = 0; k < 4; ++k) auc.push_back(static_cast<uint8_t>(u >> (8 * k)));
    }
    return auc;
}

// iFile counts from 0, one less than the motion index the game uses. The name is returned without
// its extension, and callers that don't need it pass nothing.
std::vector<uint8_t> Generated(int iFile, std::string* psName = nullptr)
{
    std::vector<uint8_t> auc;
    const char* pszName = nullptr;
    EXPECT_EQ(DgBuildStumpMotion(iFile, &auc, &pszName), 1);
    if (psName != nullptr) *psName = pszName;
    return auc;
}

// The motion file the game reads for motion index i (1..14) is generator file i - 1.
S_StumpMotion Parsed(int iMotion)
{
    std::string sName;
    const std::vector<uint8_t> auc = Generated(iMotion - 1, &sName);
    // Ties the generator's order to the game's own table of file names, so a motion moved in one
    // of them but not in the other fails here.
    EXPECT_EQ(sName + ".bin", WicketGetMotionFileName(iMotion));
    // The static record is overwritten by each call. Callers receive a copy, so a rest pose kept
    // from one call stays valid while other motions are parsed.
    static S_StumpMotion s_sMotion;
    EXPECT_EQ(WicketParseMotion(auc.data(), auc.size(), &s_sMotion, sName.c_str()), 1);
    return s_sMotion;
}

// The match-frame axis of a posed stump (its model runs along the authoring z axis).
RwV3d StumpAxis(const RwMatrix* pm)
{
    return pm->at;
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty vector rather than an error, so the caller has
    // to check the size.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

float Dot(const RwV3d& a, const RwV3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(WicketMotionFile, ShortOversizedAndEmptyFilesAreRefusedAndLeaveTheRecord)
{
    S_StumpMotion sMotion;
    // A recognisable fill, so that any byte the reader writes before refusing a file shows up in
    // the comparison with sBefore.
    memset(&sMotion, 0x5a, sizeof(sMotion));
    const S_StumpMotion sBefore = sMotion;
    struct Case {
        const char* pszWhat;
        std::vector<uint8_t> aucData;
    };
    std::vector<uint8_t> aucTruncated = MotionBytes(10, 10);
    // Ten frames take 18 + 1200 = 1218 bytes; this leaves 1217.
    aucTruncated.resize(aucTruncated.size() - 1);
    // 17 bytes is one short of the header. The 58-frame file is complete, so it is refused for its
    // count and not its length. The huge count guards the size arithmetic: 0x7fffffff * 120 wraps
    // to -120 in 32 bits, which would look smaller than any file.
    const Case acCases[] = {
        {"header only", std::vector<uint8_t>(10, 0)},
        {"no frame count", std::vector<uint8_t>(17, 0)},
        {"frames missing", MotionBytes(10, 9)},
        {"last byte missing", aucTruncated},
        {"58 frames", MotionBytes(58, 58)},
        {"no frames", MotionBytes(0, 0)},
        {"negative count", MotionBytes(-1, 0)},
        {"huge count", MotionBytes(0x7fffffff, 1)},
    };
    for (const Case& c : acCases) {
        EXPECT_EQ(WicketParseMotion(c.aucData.data(), c.aucData.size(), &sMotion, c.pszWhat), 0) << c.pszWhat;
        EXPECT_EQ(memcmp(&sMotion, &sBefore, sizeof(sMotion)), 0) << c.pszWhat;
    }
    // A null pointer is refused even when the size given with it would cover a header.
    EXPECT_EQ(WicketParseMotion(nullptr, 100, &sMotion, "null"), 0);
}

TEST(WicketMotionFile, ValuesThatOverflowInTheAxisChangeAreRefused)
{
    S_StumpMotion sMotion;
    memset(&sMotion, 0x5a, sizeof(sMotion));
    const S_StumpMotion sBefore = sMotion;
    struct Case {
        const char* pszWhat;
        // Float positions within one part: 0 to 2 are the position, 3 to 5 the angles. A case that
        // needs a single bad value names the same field twice.
        int iField1, iField2;
        float fValue;
    };
    // Each value passes as finite; x and y at the largest float meet in one axis of the
    // match frame (through the rounding of a quarter turn) and overflow there.
    const Case acCases[] = {
        {"x and y the largest float", 0, 1, FLT_MAX},
        {"an angle too large for degrees", 4, 4, 1e37f},
        {"an angle too small for degrees", 3, 3, -1e37f},
    };
    for (const Case& c : acCases) {
        std::vector<uint8_t> auc = MotionBytes(2, 2);
        // Skipping the header, one whole frame and 24 bytes lands on part 1 of the second frame.
        // The first frame is good, so a reader that filled the record as it went would have
        // changed it before meeting the bad value.
        memcpy(&auc[kHeader + kFrame + 24 + 4 * c.iField1], &c.fValue, 4);
        memcpy(&auc[kHeader + kFrame + 24 + 4 * c.iField2], &c.fValue, 4);
        EXPECT_EQ(WicketParseMotion(auc.data(), auc.size(), &sMotion, c.pszWhat), 0) << c.pszWhat;
        EXPECT_EQ(memcmp(&sMotion, &sBefore, sizeof(sMotion)), 0) << c.pszWhat;
    }
    // The input the fuzzer found, kept in the reader's corpus.
    const char* pszSource = TestSourceDir();
    const std::vector<uint8_t> aucFound =
        ReadWholeFile(std::filesystem::path(pszSource) / "tests/wicket/motion_corpus/overflow.bin");
    // The header and one frame, 18 + 120. A missing corpus file reads as empty and stops the test
    // here.
    ASSERT_EQ(aucFound.size(), 138u);
    EXPECT_EQ(WicketParseMotion(aucFound.data(), aucFound.size(), &sMotion, "overflow"), 0);
    EXPECT_EQ(memcmp(&sMotion, &sBefore, sizeof(sMotion)), 0);
}

TEST(WicketMotionFile, FullSizeFilesAreReadAndBadNumbersReadAsZero)
{
    S_StumpMotion sMotion;
    // The largest file accepted: 57 frames, 6858 bytes.
    const std::vector<uint8_t> aucMax = MotionBytes(57, 57);
    ASSERT_EQ(aucMax.size(), kHeader + 57 * kFrame);
    EXPECT_EQ(WicketParseMotion(aucMax.data(), aucMax.size(), &sMotion, "max"), 1);
    EXPECT_EQ(sMotion.iFrames, 57);

    // Values that are not numbers do not cause a refusal, unlike those that overflow later. They
    // are read as zero and the file is kept.
    const std::vector<uint8_t> aucNan = MotionBytes(2, 2, std::nanf(""));
    ASSERT_EQ(WicketParseMotion(aucNan.data(), aucNan.size(), &sMotion, "nan"), 1);
    // Two frames of five parts.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sMotion.avPos[i].x, 0.0f);
        EXPECT_TRUE(std::isfinite(sMotion.asRot[i].w));
    }
}

TEST(WicketMotionFile, PositionsAndAnglesComeIntoTheMatchFrame)
{
    // One frame: part 0 at authoring (10, 20, 30) with no turn; part 2 turned a quarter
    // about the authoring x axis.
    std::vector<uint8_t> auc = MotionBytes(1, 1);
    // Writes one float of the single frame in place: part 2, field 4 lands at byte 18 + 48 + 16 =
    // 82.
    auto Put = [&](int iPart, int iField, float f) { memcpy(&auc[kHeader + iPart * 24 + iField * 4], &f, 4); };
    Put(0, 0, 10.0f);
    Put(0, 1, 20.0f);
    Put(0, 2, 30.0f);
    // The angle in field 4 turns about the authoring x axis, so the angle fields do not follow the
    // order x, y, z.
    Put(2, 4, -1.5707964f);
    S_StumpMotion sMotion;
    ASSERT_EQ(WicketParseMotion(auc.data(), auc.size(), &sMotion, "frame"), 1);
    // The axes change as x to -x, z to y and y to z, with a scale of 0.00109: (10, 20, 30) becomes
    // (-0.0109, 0.0327, 0.0218).
    EXPECT_NEAR(sMotion.avPos[0].x, -10.0f * 0.00109f, 1e-6f);
    EXPECT_NEAR(sMotion.avPos[0].y, 30.0f * 0.00109f, 1e-6f);
    EXPECT_NEAR(sMotion.avPos[0].z, 20.0f * 0.00109f, 1e-6f);
    // Unturned, the model's authoring z axis stands up the match frame's y; a quarter turn
    // back about the authoring x axis lays it along +z (the way the ball was going).
    RwMatrix mPart;
    WicketMatrixFromQuat(&mPart, sMotion.asRot[0]);
    EXPECT_NEAR(StumpAxis(&mPart).y, 1.0f, 1e-5f);
    WicketMatrixFromQuat(&mPart, sMotion.asRot[2]);
    EXPECT_NEAR(StumpAxis(&mPart).z, 1.0f, 1e-5f);
    // A turn about the x axis leaves that axis alone, so only its change of sign between the two
    // frames remains.
    EXPECT_NEAR(mPart.right.x, -1.0f, 1e-5f);
}

TEST(WicketMotionFile, EveryDemoMotionStartsAtRestAndStaysInsideTheRecord)
{
    // The first frame of motion 1 serves as the rest pose for comparing all fourteen. If a motion
    // started elsewhere, the stumps would jump at the moment of the break.
    const S_StumpMotion sRest = Parsed(1);
    for (int iMotion = 1; iMotion <= 14; ++iMotion) {
        const S_StumpMotion sMotion = Parsed(iMotion);
        EXPECT_GE(sMotion.iFrames, 1) << iMotion;
        EXPECT_LE(sMotion.iFrames, 57) << iMotion;
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(sMotion.avPos[i].x, sRest.avPos[i].x, 1e-5f) << iMotion << " part " << i;
            EXPECT_NEAR(sMotion.avPos[i].y, sRest.avPos[i].y, 1e-5f) << iMotion << " part " << i;
            EXPECT_NEAR(sMotion.avPos[i].z, sRest.avPos[i].z, 1e-5f) << iMotion << " part " << i;
            const S_WicketQuat& a = sMotion.asRot[i];
            const S_WicketQuat& b = sRest.asRot[i];
            // A quaternion and its negative describe the same turn, so the size of the dot product
            // is compared with 1 instead of the components one by one.
            EXPECT_NEAR(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f, 1e-4f) << iMotion;
        }
    }
    // The rest pose: stumps 0.11 m apart standing on the ground, bails on top.
    EXPECT_NEAR(sRest.avPos[2].x, 0.11f * 0.111f, 2e-4f);
    EXPECT_NEAR(sRest.avPos[3].x, 0.0f, 2e-4f);
    EXPECT_NEAR(sRest.avPos[4].x, -0.11f * 0.111f, 2e-4f);
    EXPECT_NEAR(sRest.avPos[3].y, 0.0f, 1e-5f);
    EXPECT_GT(sRest.avPos[0].y, 0.7f * 0.111f);
}

// Installs a pack holding the fourteen generated motions but does not load them; each test calls
// WicketLoadMotions itself. A test that wants other contents shuts this pack down and installs its
// own first.
class WicketPoseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandInMatch();
        std::vector<S_PackMember> asMembers;
        for (int i = 0; i < 14; ++i) {
            std::string sName;
            std::vector<uint8_t> auc = Generated(i, &sName);
            // The folder and extension have to match the path that WicketLoadMotions asks the pack
            // for.
            asMembers.push_back({"\\Stumps\\Motion\\" + sName + ".bin", auc});
        }
        Install(asMembers);
    }
    void TearDown() override
    {
        hpf_shutdown();
        // Loaded motions outlive the pack, so they are dropped separately to keep them out of the
        // next test.
        WicketUnloadMotions();
    }
    static void Install(std::vector<S_PackMember> asMembers)
    {
        std::string sError;
        // A failed assertion here leaves only Install and not the test that called it; the test's
        // own count of loaded motions then shows the failure.
        ASSERT_TRUE(PackWriteMembers(std::move(asMembers), "stumps.gob", &sError)) << sError;
        ASSERT_EQ(hpf_install("stumps.gob"), 1);
    }
    // Poses the +z end at the last frame of a motion (negative: mirrored) and returns part i.
    static const RwMatrix* EndPose(int iMotion, int iPart)
    {
        // The time lies far past the end of any motion, and WicketStartMotion limits it to the
        // last moment. Posing has to follow, since the matrices are computed there. Callers read
        // the result before they pose again.
        WicketStartMotion(WicketGetPosZEnd(), iMotion, 1000.0f);
        WicketPoseAll();
        return WicketGetPartMatrix(0, iPart);
    }
};

TEST_F(WicketPoseTest, TheGeneratorsFolderPacksAndLoadsUnderTheGamesPaths)
{
    hpf_shutdown();
    // Files left by an earlier run would be packed too and upset the count of 14.
    std::filesystem::remove_all("gen");
    ASSERT_EQ(DgGenerateStumpMotions("gen"), 1);
    std::vector<S_PackMember> asMembers;
    std::string sError;
    ASSERT_TRUE(PackCollectFolder("gen", &asMembers, &sError)) << sError;
    EXPECT_EQ(asMembers.size(), 14u);
    Install(asMembers);
    EXPECT_EQ(WicketLoadMotions(), 14);
    // Generation is deterministic.
    std::string sName;
    const std::vector<uint8_t> aucAgain = Generated(STUMPS_WHEEL_MIDDLE - 1, &sName);
    // The frame count is worked out from the regenerated file's length, so it checks the loaded
    // motion without relying on the count in the header.
    EXPECT_EQ(WicketGetMotionRecord(STUMPS_WHEEL_MIDDLE)->iFrames,
              static_cast<int>((aucAgain.size() - kHeader) / kFrame));
}

TEST_F(WicketPoseTest, TheFourteenFilesLoadAndTheRestPoseStandsUpright)
{
    EXPECT_EQ(WicketLoadMotions(), 14);
    WicketPoseAll();
    for (int iEnd = 0; iEnd < 2; ++iEnd) {
        for (int iStump = 0; iStump < 3; ++iStump) {
            // End 0 is the wicket at +z and end 1 the one at -z; stump i is part 2 + i.
            const RwMatrix* pm = WicketGetPartMatrix(iEnd, 2 + iStump);
            EXPECT_GT(StumpAxis(pm).y, 0.999f);
            EXPECT_NEAR(pm->pos.x, (0.11f - 0.11f * iStump) * 0.111f, 2e-4f);
            EXPECT_NEAR(pm->pos.z, (iEnd == 0 ? 10.06f : -10.06f) * 0.111f, 2e-4f);
        }
    }
    // An end or a part out of range gives null.
    EXPECT_EQ(WicketGetPartMatrix(2, 0), nullptr);
    EXPECT_EQ(WicketGetPartMatrix(0, 5), nullptr);
}

TEST_F(WicketPoseTest, StruckStumpsFlyBackAndEndOnTheGround)
{
    ASSERT_EQ(WicketLoadMotions(), 14);
    const float fBase = 10.06f * 0.111f;
    const int aiFlying[] = {STUMPS_WHEEL_LEFT, STUMPS_WHEEL_MIDDLE, STUMPS_WHEEL_RIGHT,
                            STUMPS_KNOCKED_OUT_LEFT, STUMPS_KNOCKED_OUT_MIDDLE, STUMPS_KNOCKED_OUT_RIGHT};
    for (int iMotion : aiFlying) {
        // Finds the struck stump's part from the motion: the middle wheel is 1 after the left one,
        // giving part 3. This needs left, middle and right to be consecutive values and the
        // knocked-out motions to come before the wheel motions.
        const int iPart = 2 + (iMotion - (iMotion >= STUMPS_WHEEL_LEFT ? STUMPS_WHEEL_LEFT : STUMPS_KNOCKED_OUT_LEFT));
        const RwMatrix* pm = EndPose(iMotion, iPart);
        // An upright share below 0.35 means the stump is tilted by more than 69 degrees.
        EXPECT_LT(std::fabs(StumpAxis(pm).y), 0.35f) << iMotion << ": lying down";
        // Thrown more than a metre beyond the wicket, in the 0.111 scale, along the ball's
        // direction of +z.
        EXPECT_GT(pm->pos.z - fBase, 1.0f * 0.111f) << iMotion << ": thrown back";
        EXPECT_NEAR(pm->pos.y, 0.0f, 0.03f * 0.111f) << iMotion;
        // Mirrored, it goes the other way.
        const RwMatrix* pmMirrored = EndPose(-iMotion, iPart);
        EXPECT_LT(pmMirrored->pos.z - fBase, -1.0f * 0.111f) << iMotion;
        // Both bails are off and down.
        for (int b = 0; b < 2; ++b) EXPECT_LT(EndPose(iMotion, b)->pos.y, 0.05f * 0.111f) << iMotion;
    }
}

TEST_F(WicketPoseTest, PinnedAndNudgedStumpsLeanBackInTheGround)
{
    ASSERT_EQ(WicketLoadMotions(), 14);
    for (int s = 0; s < 3; ++s) {
        // Motion and part advance together, so for each s the stump looked at is the one that was
        // struck.
        const RwV3d vPinned = StumpAxis(EndPose(STUMPS_PINNED_BACK_LEFT + s, 2 + s));
        EXPECT_GT(vPinned.z, 0.5f) << s;   // about 40 degrees back
        EXPECT_GT(vPinned.y, 0.6f) << s;
        const RwV3d vNudged = StumpAxis(EndPose(STUMPS_SLIGHTLY_OUT_LEFT + s, 2 + s));
        // The two limits hold the lean between about 6 and 18 degrees, clearly less than a pinned
        // stump.
        EXPECT_GT(vNudged.z, 0.1f) << s;
        EXPECT_GT(vNudged.y, 0.95f) << s;
        const RwV3d vMirrored = StumpAxis(EndPose(-(STUMPS_PINNED_BACK_LEFT + s), 2 + s));
        EXPECT_LT(vMirrored.z, -0.5f) << s;
    }
    // Splayed: the outer stump on the struck side leans out to its side.
    EXPECT_GT(StumpAxis(EndPose(STUMPS_SPLAYED_LEFT, 2)).x, 0.3f);
    EXPECT_LT(StumpAxis(EndPose(STUMPS_SPLAYED_RIGHT, 4)).x, -0.3f);
}

TEST_F(WicketPoseTest, PosesBlendBetweenFrames)
{
    ASSERT_EQ(WicketLoadMotions(), 14);
    const S_StumpMotion* psMotion = WicketGetMotionRecord(STUMPS_WHEEL_MIDDLE);
    // 0.42 s at 0.04 s a frame is frame 10.5, halfway between frames 10 and 11, so the expected
    // pose is their plain average.
    WicketStartMotion(WicketGetPosZEnd(), STUMPS_WHEEL_MIDDLE, 0.02f + 10 * 0.04f);
    WicketPoseAll();
    const RwMatrix* pm = WicketGetPartMatrix(0, 3);
    // Parts are stored frame by frame, five to a frame: the middle stump of frame 10 is entry 53
    // and of frame 11 entry 58.
    const RwV3d& a = psMotion->avPos[10 * 5 + 3];
    const RwV3d& b = psMotion->avPos[11 * 5 + 3];
    EXPECT_NEAR(pm->pos.y, (a.y + b.y) * 0.5f, 1e-4f);
    // Motion positions are relative to the wicket, so its own scaled z is taken off before
    // comparing.
    EXPECT_NEAR(pm->pos.z - 10.06f * 0.111f, (a.z + b.z) * 0.5f, 1e-4f);
    const RwV3d vAxis = StumpAxis(pm);
    // The blended orientation has to stay a pure turn; averaging two axes without bringing them
    // back to unit length would shrink the stump.
    EXPECT_NEAR(Dot(vAxis, vAxis), 1.0f, 1e-4f);
}

TEST_F(WicketPoseTest, ATruncatedMotionIsRefusedAndTheMatchGoesOn)
{
    std::vector<S_PackMember> asMembers;
    for (int i = 0; i < 14; ++i) {
        std::string sName;
        std::vector<uint8_t> auc = Generated(i, &sName);
        // The header still claims the full number of frames, so the reader has to notice that the
        // data ends early.
        if (i == STUMPS_WHEEL_MIDDLE - 1) auc.resize(auc.size() / 2);
        if (i == STUMPS_KNOCKED_OUT_RIGHT - 1) continue;   // missing altogether
        asMembers.push_back({"\\Stumps\\Motion\\" + sName + ".bin", auc});
    }
    hpf_shutdown();
    Install(asMembers);
    // Fourteen less the truncated file and the absent one. One bad motion does not stop the others
    // from loading.
    EXPECT_EQ(WicketLoadMotions(), 12);
    for (int iBad : {STUMPS_WHEEL_MIDDLE, STUMPS_KNOCKED_OUT_RIGHT}) {
        const S_StumpMotion* psBad = WicketGetMotionRecord(iBad);
        EXPECT_EQ(psBad->iFrames, 1);
        // A motion that could not be read falls back to one frame equal to record 0, the rest
        // pose, so code that looks it up still finds something to play.
        EXPECT_EQ(memcmp(psBad->avPos, WicketGetMotionRecord(0)->avPos, sizeof(RwV3d) * 5), 0);
    }

    // The wicket still breaks and plays: the stumps hold the rest pose.
    const RwV3d vVel = {0.0f, 0.0f, 25.0f};
    const RwV3d vPoint = {0.0f, 0.40f, 10.06f};
    const RwV3d vNormal = {0.0f, 0.0f, -1.0f};
    WicketBreak(WicketGetPosZEnd(), 1, &vVel, &vPoint, &vNormal);
    EXPECT_EQ(WicketGetMotion(WicketGetPosZEnd()), STUMPS_WHEEL_MIDDLE);
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_BOWLED);
    // Runs the clock on for a hundred steps; with a single frame there is nothing to move to, and
    // the stump must still stand upright afterwards.
    for (int i = 0; i < 100; ++i) WicketAdvance(WicketGetPosZEnd());
    WicketPoseAll();
    EXPECT_GT(StumpAxis(WicketGetPartMatrix(0, 3)).y, 0.999f);
}

TEST_F(WicketPoseTest, WithNoFilesAtAllTheBuiltInRestPoseStands)
{
    hpf_shutdown();
    // An empty pack is still a valid one and installs; it just has no motions to find.
    Install({});
    EXPECT_EQ(WicketLoadMotions(), 0);
    // A motion that would visibly splay the stumps if its file were there, started half a second
    // in.
    WicketStartMotion(WicketGetPosZEnd(), STUMPS_SPLAYED_LEFT, 0.5f);
    WicketPoseAll();
    for (int s = 0; s < 3; ++s) EXPECT_GT(StumpAxis(WicketGetPartMatrix(0, 2 + s)).y, 0.999f);
    // The bails rest above the 0.7 m stump tops, so the built-in pose covers them as well.
    EXPECT_GT(WicketGetPartMatrix(0, 0)->pos.y, 0.7f * 0.111f);
}

}  // namespace
