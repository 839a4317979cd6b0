// Player bone access: the parent table and the look-ups on a skeleton.
#include "tests/ball_collide/standins.h"

namespace {

// A skeleton whose bone i stands at (i, 2i, -3i) with a distinct turn.
void FillSkeleton()
{
    // The scene is shared, so each test that needs a skeleton fills it again rather than counting
    // on what an earlier one left.
    S_TestScene& s = TestScene();
    s.bSkeleton = 1;
    for (int i = 0; i < kPlayerBones; ++i) {
        RwMatrix& m = s.amBones[i];
        m.right = {0, 0, 1};
        m.up = {static_cast<float>(i), 1, 0};
        m.at = {1, 0, 0};
        // Positions grow evenly with the bone number, so a point between two bones can be worked
        // out from their numbers alone.
        m.pos = {static_cast<float>(i), 2.0f * i, -3.0f * i};
    }
}

}  // namespace

TEST(PlayerBones, ParentTable)
{
    // The entry at index i is the parent of bone i. Bone 0 names itself, so a walk up the table
    // ends there.
    const int aiParent[kPlayerBones] = {0, 0, 1, 2, 3, 4, 5, 4, 7, 8, 9, 10, 4,
                                        12, 13, 14, 15, 1, 17, 18, 19, 1, 21, 22, 23};
    for (int i = 0; i < kPlayerBones; ++i)
        EXPECT_EQ(PlayerBoneGetParent(i), aiParent[i]) << i;
    // A number outside the table comes back unchanged, so nothing is read past its ends.
    for (int i : {-1, 25, 26, 1000})
        EXPECT_EQ(PlayerBoneGetParent(i), i);
}

TEST_F(BallSceneTest, LerpPositionRunsFromTheBoneToItsParent)
{
    // Example: a quarter of the way from bone 17 to bone 1 is 17 - 0.25 x 16 = 13, which gives
    // (13, 26, -39).
    FillSkeleton();
    struct Case {
        int iBone;
        float fFraction;
        RwV3d vExpected;
    } cases[] = {
        {11, 0.0f, {11, 22, -33}},
        {11, 1.0f, {10, 20, -30}},
        {17, 0.25f, {13, 26, -39}},   // from 17 towards 1
        {0, 0.7f, {0, 0, 0}},         // the root is its own parent
        {24, 0.5f, {23.5f, 47, -70.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iBone);
        RwV3d v = {-1, -1, -1};
        PlayerGetBoneLerpPosition(&v, c.fFraction, engine, 3, c.iBone);
        EXPECT_FLOAT_EQ(v.x, c.vExpected.x);
        EXPECT_FLOAT_EQ(v.y, c.vExpected.y);
        EXPECT_FLOAT_EQ(v.z, c.vExpected.z);
    }
    // The skeleton must be asked for with the caller's own slot number.
    EXPECT_EQ(TestScene().iHierarchySlot, 3);
}

TEST_F(BallSceneTest, BoneMatrixKeepsTheTurnAndDropsThePosition)
{
    FillSkeleton();
    RwMatrix m;
    PlayerGetBoneMatrix(&m, engine, 1, 9);
    EXPECT_EQ(m.right.z, 1.0f);
    // The up vector carries the bone number, so 9 proves that the right bone was read.
    EXPECT_EQ(m.up.x, 9.0f);
    EXPECT_EQ(m.at.x, 1.0f);
    // Bone 9 stands at (9, 18, -27), so zeros here mean the position was cleared, not that it
    // happened to be zero.
    EXPECT_EQ(m.pos.x, 0.0f);
    EXPECT_EQ(m.pos.y, 0.0f);
    EXPECT_EQ(m.pos.z, 0.0f);
    EXPECT_EQ(TestScene().iHierarchySlot, 1);
}

TEST_F(BallSceneTest, NoSkeletonOrNumbersOutOfRangeGiveNeutralAnswers)
{
    // Each row breaks one thing and keeps the rest valid, so a failure points at one check.
    struct Case {
        const char* pszName;
        int bSkeleton;
        int iSlot;
        int iBone;
    } cases[] = {
        {"no skeleton", 0, 2, 5},
        {"bone 25", 1, 2, 25},
        {"bone -1", 1, 2, -1},
        {"slot 15", 1, 15, 5},
        {"slot -1", 1, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        FillSkeleton();
        TestScene().bSkeleton = c.bSkeleton;
        RwMatrix m;
        // Filled with fives so that an answer left unwritten cannot pass for the identity.
        m.right = {5, 5, 5};
        m.pos = {5, 5, 5};
        PlayerGetBoneMatrix(&m, engine, c.iSlot, c.iBone);
        EXPECT_EQ(m.right.x, 1.0f);
        EXPECT_EQ(m.up.y, 1.0f);
        EXPECT_EQ(m.at.z, 1.0f);
        EXPECT_EQ(m.pos.x, 0.0f);
        RwV3d v = {5, 5, 5};
        PlayerGetBoneLerpPosition(&v, 0.5f, engine, c.iSlot, c.iBone);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
    RwMatrix m;
    // A null engine gets the same identity matrix as a missing skeleton.
    PlayerGetBoneMatrix(&m, nullptr, 0, 0);
    EXPECT_EQ(m.right.x, 1.0f);
}
