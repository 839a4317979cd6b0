// Timed paths and their group: straight segments and holds, arrival, positions at a time, the
// member limit and the occupancy grid of the field.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/scene/scene.h"
#include "tests/scene_locomotion/locomotion_support.h"
#include "tests/support/log_capture.h"

namespace {

class PathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_psGroup = TestPathGroup(100.0f, 150.0f);
        PathInit(&m_sPath, m_psGroup, 0.4f, &m_vAnchor);
    }
    void SetTime(float t) { PathGroupSetTime(m_psGroup, t); }
    const S_PathGroupCell& Cell(int c, int r) const { return m_psGroup->asCells[c][r]; }
    bool PathInCell(const S_Path& sPath, int c, int r) const
    {
        const S_PathGroupCell& sCell = Cell(c, r);
        for (int i = 0; i < sCell.iCount; ++i)
            if (sCell.auMembers[i] == sPath.iMember)
                return true;
        return false;
    }

    S_PathGroup* m_psGroup = nullptr;
    S_Path m_sPath{};
    RwV3d m_vAnchor{0.0f, 0.0f, 0.0f};
};

TEST_F(PathTest, AStartedPathStandsAndHolds)
{
    const RwV3d vStart = {3.0f, 1.5f, -2.0f};
    SetTime(4.0f);
    PathStart(&m_sPath, 1.0f, &vStart, "test", 1);
    // Standing on the ground at the point, the anchor with it, until far in the future.
    EXPECT_EQ(m_sPath.vPosition.y, 0.0f);
    EXPECT_EQ(m_vAnchor.x, 3.0f);
    EXPECT_EQ(m_vAnchor.y, 0.0f);
    EXPECT_EQ(m_sPath.iSegments, 0);
    EXPECT_EQ(m_sPath.asSegments[0].fStartTime, 4.0f);
    EXPECT_EQ(m_sPath.asSegments[0].fEndTime, kPathHoldForever);
    EXPECT_EQ(m_sPath.fClock, 4.0f);
    EXPECT_EQ(PathHasArrived(&m_sPath), 1);
    // No segments: the update reports zero and leaves the caller's point alone.
    RwV3d vOut = {9.0f, 9.0f, 9.0f};
    const RwV3d vResult = PathUpdate(&m_sPath, &vOut, 0.1f);
    EXPECT_EQ(vResult.x, 0.0f);
    EXPECT_EQ(vResult.z, 0.0f);
    EXPECT_EQ(vOut.x, 9.0f);
    // Restarted without a point, it stays where it is; the grid holds it where it stands.
    SetTime(5.0f);
    PathStart(&m_sPath, 1.0f, nullptr, "test", 2);
    EXPECT_EQ(m_sPath.vPosition.x, 3.0f);
    EXPECT_EQ(m_sPath.vPosition.z, -2.0f);
    EXPECT_EQ(m_sPath.fStartClock, 5.0f);
    EXPECT_GT(m_sPath.iCells, 0);
}

TEST_F(PathTest, AStraightSegmentRunsOnTimeAndEndsExactly)
{
    const RwV3d vStart = {1.0f, 0.0f, 2.0f};
    const RwV3d vTarget = {4.0f, 7.0f, 6.0f};   // 5 m away, its height ignored
    SetTime(10.0f);
    PathStart(&m_sPath, 1.0f, &vStart, "test", 1);
    ASSERT_EQ(PathGetToPosDumb(&m_sPath, &vTarget, 2.5f), 1);
    ASSERT_EQ(m_sPath.iSegments, 1);
    const S_PathSegment& s = m_sPath.asSegments[0];
    EXPECT_EQ(s.iType, PATH_SEGMENT_STRAIGHT);
    EXPECT_FLOAT_EQ(s.fStartTime, 10.0f);
    EXPECT_FLOAT_EQ(s.fEndTime, 12.0f);
    EXPECT_FLOAT_EQ(s.vVelocity.x, 1.5f);
    EXPECT_FLOAT_EQ(s.vVelocity.z, 2.0f);
    EXPECT_EQ(s.vEnd.y, 0.0f);
    // The hold is primed behind it.
    EXPECT_EQ(m_sPath.asSegments[1].iType, PATH_SEGMENT_HOLD);
    EXPECT_FLOAT_EQ(m_sPath.asSegments[1].fStartTime, 12.0f);

    // Evenly along the segment: a quarter and three quarters of the way.
    RwV3d vPos;
    for (const float f : {0.25f, 0.75f}) {
        SetTime(10.0f + 2.0f * f);
        const RwV3d vEnd = PathUpdate(&m_sPath, &vPos, 0.02f);
        EXPECT_EQ(vEnd.x, 4.0f);
        EXPECT_NEAR(vPos.x, 1.0f + 3.0f * f, 1e-5f) << f;
        EXPECT_NEAR(vPos.z, 2.0f + 4.0f * f, 1e-5f) << f;
        EXPECT_EQ(PathHasArrived(&m_sPath), 0);
        EXPECT_NEAR(m_sPath.fHeading, std::atan2(4.0f, -3.0f), 1e-5f);
        EXPECT_FLOAT_EQ(PathGetVelocity(&m_sPath).z, 2.0f);
    }
    EXPECT_NEAR(m_sPath.vVelocity.x, 1.5f * 1.0f / 0.02f, 1e-2f);   // the frame's change over dt
    // Past the end: arrived, exactly on the end point, no velocity.
    SetTime(12.001f);
    PathUpdate(&m_sPath, &vPos, 0.02f);
    EXPECT_EQ(PathHasArrived(&m_sPath), 1);
    EXPECT_EQ(vPos.x, 4.0f);
    EXPECT_EQ(vPos.z, 6.0f);
    EXPECT_EQ(PathGetVelocity(&m_sPath).x, 0.0f);
    // Positions at a time: before the segment its start point, after it the end.
    EXPECT_EQ(PathGetPositionAt(&m_sPath, 100.0f).x, 4.0f);
}

TEST_F(PathTest, SegmentEdgeCases)
{
    struct Case {
        RwV3d vTarget;
        float fSpeed;
        int iSegments;
        float fEndTime;
    };
    const Case aCases[] = {
        {{0.0005f, 0.0f, 0.0f}, 3.0f, 0, kPathHoldForever},   // too close: the path holds
        {{2.0f, 0.0f, 0.0f}, 0.0f, 1, 2.0f},                  // no speed: 1 m/s
        {{2.0f, 0.0f, 0.0f}, -1.0f, 0, kPathHoldForever},     // negative speed: no move
        {{2.0f, 0.0f, 0.0f}, -0.000001f, 1, 2.0f},            // within the tolerance of 0
    };
    const RwV3d vOrigin = {0.0f, 0.0f, 0.0f};
    for (const Case& c : aCases) {
        SetTime(0.0f);
        PathStart(&m_sPath, 1.0f, &vOrigin, "test", 1);
        PathGetToPosDumb(&m_sPath, &c.vTarget, c.fSpeed);
        EXPECT_EQ(m_sPath.iSegments, c.iSegments) << c.vTarget.x << " " << c.fSpeed;
        EXPECT_FLOAT_EQ(m_sPath.asSegments[0].fEndTime, c.fEndTime) << c.vTarget.x << " " << c.fSpeed;
    }
}

TEST_F(PathTest, OneLongStepPassesTheWholeSegment)
{
    // A path of no group runs on its own clock; one step beyond the end lands on it exactly.
    S_Path sPath{};
    RwV3d vAnchor = {0.0f, 0.0f, 0.0f};
    PathInit(&sPath, nullptr, 0.4f, &vAnchor);   // joins the first group ever given
    EXPECT_EQ(sPath.psGroup, m_psGroup);
    sPath.psGroup = nullptr;
    const RwV3d vStart = {-1.0f, 0.0f, -1.0f}, vTarget = {2.0f, 0.0f, 3.0f};
    PathStart(&sPath, 1.0f, &vStart, "test", 1);
    PathGetToPosDumb(&sPath, &vTarget, 5.0f);
    RwV3d vPos;
    PathUpdate(&sPath, &vPos, 0.5f);
    EXPECT_NEAR(vPos.x, 0.5f, 1e-5f);
    PathUpdate(&sPath, &vPos, 3.0f);
    EXPECT_EQ(PathHasArrived(&sPath), 1);
    EXPECT_EQ(vPos.x, 2.0f);
    EXPECT_EQ(vPos.z, 3.0f);
    EXPECT_NEAR(sPath.vFrameVelocity.x, 1.5f, 1e-5f);
}

TEST_F(PathTest, TheGroupRefusesA257thPath)
{
    LogCapture log;
    std::vector<S_Path> aPaths(kPathGroupMembers);
    for (S_Path& s : aPaths)
        PathInit(&s, m_psGroup, 0.4f, nullptr);
    // The fixture's path came first: 255 more fill the group, the next is refused.
    EXPECT_EQ(m_psGroup->iMembers, kPathGroupMembers);
    EXPECT_EQ(aPaths[254].iMember, 255);
    EXPECT_EQ(aPaths[255].iMember, -1);
    EXPECT_EQ(m_psGroup->apMembers[255], &aPaths[254]);
    EXPECT_TRUE(log.Saw("(PathInit)"));
    // The refused path still runs on the group's clock but enters no cell.
    const RwV3d vStart = {0.0f, 0.0f, 0.0f}, vTarget = {10.0f, 0.0f, 0.0f};
    PathStart(&aPaths[255], 1.0f, &vStart, "test", 1);
    PathGetToPosDumb(&aPaths[255], &vTarget, 2.0f);
    EXPECT_EQ(aPaths[255].iCells, 0);
    SetTime(1.0f);
    RwV3d vPos;
    PathUpdate(&aPaths[255], &vPos, 0.02f);
    EXPECT_NEAR(vPos.x, 2.0f, 1e-5f);
}

TEST_F(PathTest, TheGridTakesCellsByTruncationAlongTheSegment)
{
    // Cells of 100/15 by 150/30 = 6.667 x 5 m; x from -50, z from -75.
    m_sPath.fRadius = 0.0f;
    const RwV3d vStart = {-50.0f + 6.667f * 2 + 1.0f, 0.0f, -75.0f + 5.0f * 3 + 1.0f};   // cell (2, 3)
    PathStart(&m_sPath, 1.0f, &vStart, "test", 1);
    ASSERT_EQ(m_sPath.iCells, 1);
    EXPECT_EQ(m_sPath.asCells[0].uColumn, 2);
    EXPECT_EQ(m_sPath.asCells[0].uRow, 3);
    EXPECT_TRUE(PathInCell(m_sPath, 2, 3));
    // A diagonal over 6 columns and 6 rows: halved until each piece spans at most a cell apart.
    const RwV3d vTarget = {vStart.x + 6.667f * 6, 0.0f, vStart.z + 5.0f * 6};
    PathGetToPosDumb(&m_sPath, &vTarget, 3.0f);
    for (int k = 0; k <= 6; ++k)
        EXPECT_TRUE(PathInCell(m_sPath, 2 + k, 3 + k)) << k;
    EXPECT_FALSE(PathInCell(m_sPath, 2, 9));
    EXPECT_FALSE(PathInCell(m_sPath, 8, 3));
    EXPECT_LE(m_sPath.iCells, 7 * 4);
    // Far outside the field: the edge cells.
    const RwV3d vFar = {500.0f, 0.0f, -500.0f};
    PathStart(&m_sPath, 1.0f, &vFar, "test", 2);
    ASSERT_EQ(m_sPath.iCells, 1);
    EXPECT_EQ(m_sPath.asCells[0].uColumn, kPathGroupColumns - 1);
    EXPECT_EQ(m_sPath.asCells[0].uRow, 0);
    // Released from every cell of the diagonal.
    for (int k = 0; k <= 6; ++k)
        EXPECT_FALSE(PathInCell(m_sPath, 2 + k, 3 + k)) << k;
}

TEST_F(PathTest, ReleaseMovesTheLastEntryIntoPlaceAndLimitsHold)
{
    // Three paths in one cell; the first leaves, the last takes its place.
    S_Path aPaths[3] = {};
    const RwV3d vHere = {0.5f, 0.0f, 0.5f}, vThere = {-40.0f, 0.0f, 60.0f};
    for (S_Path& s : aPaths) {
        PathInit(&s, m_psGroup, 0.0f, nullptr);
        PathStart(&s, 1.0f, &vHere, "test", 1);
    }
    int c = aPaths[0].asCells[0].uColumn, r = aPaths[0].asCells[0].uRow;
    ASSERT_EQ(Cell(c, r).iCount, 3);
    PathStart(&aPaths[0], 1.0f, &vThere, "test", 2);
    EXPECT_EQ(Cell(c, r).iCount, 2);
    EXPECT_EQ(Cell(c, r).auMembers[0], aPaths[2].iMember);
    EXPECT_TRUE(PathInCell(aPaths[1], c, r));

    // A full cell takes no more members.
    std::vector<S_Path> aMany(kPathCellMembers + 3);
    for (S_Path& s : aMany) {
        PathInit(&s, m_psGroup, 0.0f, nullptr);
        PathStart(&s, 1.0f, &vHere, "test", 3);
    }
    EXPECT_EQ(Cell(c, r).iCount, kPathCellMembers);
    EXPECT_EQ(aMany.back().iCells, 0);

    // A path in 100 cells enters no more: a wide radius covers the whole field.
    S_Path sWide{};
    PathInit(&sWide, m_psGroup, 0.0f, nullptr);
    sWide.fRadius = 200.0f;
    PathStart(&sWide, 1.0f, &vThere, "test", 4);
    EXPECT_EQ(sWide.iCells, kPathMaxCells);
}

}  // namespace
