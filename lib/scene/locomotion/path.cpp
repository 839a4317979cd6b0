// Timed straight-line paths of the players on the field, their groups' shared clock and the
// occupancy grid of the field that the paths enter themselves into.
#include <cmath>

#include "lib/scene/scene.h"
#include "lib/system/log/log.h"
#include "lib/system/maths/maths.h"

namespace {

// The group cell lookups go through, and the group paths without one of their own join.
S_PathGroup* s_psCurrentGroup = NULL;
// Latched by the first PathInit that brings a group and not replaced afterwards, so that group has
// to outlive the paths that fall back on it.
S_PathGroup* s_psDefaultGroup = NULL;

float PathGroundDistance(const RwV3d& a, const RwV3d& b)
{
    return MathVec3DistanceXZ(&a, &b);
}

int ClampIndex(float fValue, int iCount)
{
    // Truncation toward zero, as the cell of a point is defined; far and non-finite values
    // land on the edge cells.
    if (!(fValue > 0.0f))
        return 0;
    // Checked before the cast, because converting a float too large for an int is undefined.
    if (fValue >= static_cast<float>(iCount))
        return iCount - 1;
    return static_cast<int>(fValue);
}

// The field is centred on the origin, so half its size is added before dividing: x = 0 falls in
// the middle of the columns. A cell size of zero gives index 0 instead of a division by zero.
void CellOf(const S_PathGroup* psGroup, float fX, float fZ, int* piColumn, int* piRow)
{
    const float fCellWidth = psGroup->fCellWidth, fCellLength = psGroup->fCellLength;
    *piColumn = fCellWidth > 0.0f ? ClampIndex((psGroup->fWidth * 0.5f + fX) / fCellWidth, kPathGroupColumns) : 0;
    *piRow = fCellLength > 0.0f ? ClampIndex((psGroup->fLength * 0.5f + fZ) / fCellLength, kPathGroupRows) : 0;
}

// Membership is written on both sides, the cell listing the path and the path listing the cell;
// ReleaseCells needs the path's list to find its entries again.
void CellAddPath(S_Path* psPath, int iColumn, int iRow)
{
    S_PathGroupCell& sCell = psPath->psGroup->asCells[iColumn][iRow];
    for (int i = 0; i < psPath->iCells; ++i)
        if (psPath->asCells[i].uColumn == iColumn && psPath->asCells[i].uRow == iRow)
            return;
    if (psPath->iCells >= kPathMaxCells) {
        DebugTrace("(CellAddPath) : path %d already occupies %d cells\n", psPath->iMember, kPathMaxCells);
        return;
    }
    // A full cell turns the path away before either list is touched, so the two stay in agreement.
    if (sCell.iCount >= kPathCellMembers)
        return;
    // Member, column and row are each kept in one byte, so the group's limits must not exceed 256.
    sCell.auMembers[sCell.iCount++] = static_cast<uint8_t>(psPath->iMember);
    psPath->asCells[psPath->iCells++] = S_PathCell{static_cast<uint8_t>(iColumn), static_cast<uint8_t>(iRow)};
}

// Paths of a group that took them in are the only ones on the grid.
bool OnGrid(const S_Path* psPath)
{
    // The current group is required as well, since EnterSegment reads the field and cell sizes
    // from it.
    return psPath->psGroup != NULL && psPath->iMember >= 0 && s_psCurrentGroup != NULL;
}

void ReleaseCells(S_Path* psPath)
{
    if (psPath->psGroup != NULL) {
        for (int i = 0; i < psPath->iCells; ++i) {
            S_PathGroupCell& sCell = psPath->psGroup->asCells[psPath->asCells[i].uColumn][psPath->asCells[i].uRow];
            for (int k = 0; k < sCell.iCount; ++k) {
                if (sCell.auMembers[k] == psPath->iMember) {
                    // The last member fills the gap, so order is not kept: removing 4 from {4, 7,
                    // 9} leaves {9, 7}. One hit is enough, as CellAddPath refuses duplicates.
                    sCell.auMembers[k] = sCell.auMembers[--sCell.iCount];
                    break;
                }
            }
        }
    }
    psPath->iCells = 0;
}

// Enters the cells a segment (with the path's radius about it) covers, halving it until each
// piece spans at most one column and one row.
void EnterSegment(S_Path* psPath, RwV3d vFrom, RwV3d vTo, int iDepth)
{
    const float r = psPath->fRadius;
    int iColumn0, iRow0, iColumn1, iRow1;
    CellOf(s_psCurrentGroup, std::fmin(vFrom.x, vTo.x) - r, std::fmin(vFrom.z, vTo.z) - r, &iColumn0, &iRow0);
    CellOf(s_psCurrentGroup, std::fmax(vFrom.x, vTo.x) + r, std::fmax(vFrom.z, vTo.z) + r, &iColumn1, &iRow1);
    // A radius wider than a cell never fits however short the piece: once halving no longer
    // shrinks the box, the whole box is entered.
    const S_PathGroup* psGroup = s_psCurrentGroup;
    const bool bShort = std::fabs(vTo.x - vFrom.x) < psGroup->fCellWidth * 0.5f &&
                        std::fabs(vTo.z - vFrom.z) < psGroup->fCellLength * 0.5f;
    // With cells 5 wide on a field 100 wide and a radius of 1, a piece from x = 0 to 20 covers
    // columns 9 to 14 and is split; three halvings later 0 to 2.5 covers 9 to 10 and is entered.
    // The depth limit bounds the recursion whatever the sizes.
    if ((iColumn1 - iColumn0 <= 1 && iRow1 - iRow0 <= 1) || bShort || iDepth >= 16) {
        for (int c = iColumn0; c <= iColumn1 && psPath->iCells < kPathMaxCells; ++c)
            for (int w = iRow0; w <= iRow1 && psPath->iCells < kPathMaxCells; ++w)
                CellAddPath(psPath, c, w);
        if (psPath->iCells >= kPathMaxCells)
            DebugTrace("(EnterSegment) : path %d already occupies %d cells\n", psPath->iMember, kPathMaxCells);
        return;
    }
    const RwV3d vMid = {(vFrom.x + vTo.x) * 0.5f, 0.0f, (vFrom.z + vTo.z) * 0.5f};
    // Both halves contain the midpoint and so share cells; CellAddPath drops the repeats.
    EnterSegment(psPath, vFrom, vMid, iDepth + 1);
    EnterSegment(psPath, vMid, vTo, iDepth + 1);
}

// Radians, with x negated: travel toward -x is 0, toward +z is pi/2 and toward +x is pi.
// PlanSegment in ppath.cpp computes its segment heading the same way, so the two must change
// together.
float HeadingOf(const RwV3d& vFrom, const RwV3d& vTo)
{
    return std::atan2(vTo.z - vFrom.z, -(vTo.x - vFrom.x));
}

}  // namespace

// Empties the group and makes it the current one, so the group initialised last supplies the cell
// sizes. It has to run before PathInit registers paths, because it forgets the members without
// touching the paths' own records.
void PathGroupInit(S_PathGroup* psGroup, float fWidth, float fLength)
{
    if (psGroup == NULL)
        return;
    psGroup->iMembers = 0;
    for (S_Path*& psMember : psGroup->apMembers)
        psMember = NULL;
    s_psCurrentGroup = psGroup;
    psGroup->fWidth = fWidth;
    psGroup->fLength = fLength;
    psGroup->iColumns = kPathGroupColumns;
    psGroup->iRows = kPathGroupRows;
    psGroup->fCellWidth = fWidth / kPathGroupColumns;
    psGroup->fCellLength = fLength / kPathGroupRows;
    psGroup->fClock = 0.0f;
    for (auto& aColumn : psGroup->asCells)
        for (S_PathGroupCell& sCell : aColumn)
            sCell.iCount = 0;
}

// Paths in a group take their time from this clock and not from the step given to PathUpdate, so
// it has to be set before they are updated.
void PathGroupSetTime(S_PathGroup* psGroup, float fTime)
{
    if (psGroup != NULL)
        psGroup->fClock = fTime;
}

void PathInit(S_Path* psPath, S_PathGroup* psGroup, float fRadius, RwV3d* pvAnchor)
{
    if (psPath == NULL)
        return;
    // Each segment starts at the address of the previous one's end, so writing an end also moves
    // the next start. The pointers lead into this same record, which therefore must not be copied
    // or moved by plain assignment.
    psPath->asSegments[0].pvStart = &psPath->vOrigin;
    for (int i = 1; i < kPathSegments; ++i)
        psPath->asSegments[i].pvStart = &psPath->asSegments[i - 1].vEnd;
    psPath->fRadius = fRadius;
    psPath->pvAnchor = pvAnchor;
    psPath->vFrameVelocity = RwV3d{0.0f, 0.0f, 0.0f};
    psPath->vVelocity = RwV3d{0.0f, 0.0f, 0.0f};
    // Done before the fallback below, so a path given no group stays without one until some
    // earlier call has supplied a default.
    if (s_psDefaultGroup == NULL)
        s_psDefaultGroup = psGroup;
    if (psGroup == NULL)
        psGroup = s_psDefaultGroup;
    psPath->psGroup = psGroup;
    // Stays -1 when the group is full: OnGrid then keeps the path off the grid, though it still
    // follows the group's clock.
    psPath->iMember = -1;
    if (psGroup != NULL) {
        if (psGroup->iMembers >= kPathGroupMembers) {
            LogPrintf("Error : (PathInit) : the path group already holds %d paths, path not registered!\n",
                      kPathGroupMembers);
        } else {
            psPath->iMember = psGroup->iMembers;
            // The group keeps the bare pointer, and every call takes a new slot, so a path should
            // be initialised once per PathGroupInit.
            psGroup->apMembers[psGroup->iMembers++] = psPath;
        }
    }
    psPath->iSegment = 0;
    psPath->iSegments = 0;
    psPath->iCells = 0;
    psPath->fClock = 0.0f;
    psPath->fStartClock = 0.0f;
}

// Drops the old route and leaves the path standing. The spot is the given start, else the position
// at the group's clock, else the anchor, else wherever the path already was.
void PathStart(S_Path* psPath, float fSpeed, const RwV3d* pvStart, const char* pszCaller, int iLine)
{
    (void)fSpeed;
    (void)pszCaller;
    (void)iLine;
    if (psPath == NULL)
        return;
    S_PathGroup* psGroup = psPath->psGroup;
    if (pvStart != NULL) {
        psPath->vPosition = *pvStart;
    } else if (psGroup != NULL) {
        // Has to be read before segment 0 is overwritten below, as the lookup works on the old
        // route's segments.
        psPath->vPosition = PathGetPositionAt(psPath, psGroup->fClock);
        psPath->fStartClock = psGroup->fClock;
    } else if (psPath->pvAnchor != NULL) {
        psPath->vPosition = *psPath->pvAnchor;
    }
    psPath->vPosition.y = 0.0f;
    // The anchor is written as well as read, so its owner sees the new starting point.
    if (psPath->pvAnchor != NULL)
        *psPath->pvAnchor = psPath->vPosition;
    psPath->vOrigin = psPath->vPosition;

    S_PathSegment& sStill = psPath->asSegments[0];
    sStill.pvStart = &psPath->vOrigin;
    sStill.vEnd = psPath->vPosition;
    sStill.vVelocity = RwV3d{0.0f, 0.0f, 0.0f};
    sStill.fSpeed = 0.0f;
    sStill.iType = PATH_SEGMENT_STRAIGHT;
    sStill.fStartTime = psGroup != NULL ? psGroup->fClock : 0.0f;
    sStill.fEndTime = kPathHoldForever;
    // The still segment is not counted: with zero segments PathHasArrived reports 1 and PathUpdate
    // returns at once.
    psPath->iSegments = 0;
    psPath->iSegment = 0;
    if (OnGrid(psPath)) {
        // The old route's cells go first; the zero-length segment then enters just the cells
        // within the radius of the standing point.
        ReleaseCells(psPath);
        EnterSegment(psPath, psPath->vPosition, psPath->vPosition, 0);
    }
    psPath->fClock = sStill.fStartTime;
}

// Lays one straight segment to the target, followed by an endless hold. Every exit returns 1,
// which makes PPathGo record the requested target as its own even when no segment was laid.
int PathGetToPosDumb(S_Path* psPath, const RwV3d* pvTarget, float fSpeed)
{
    if (psPath == NULL || pvTarget == NULL)
        return 1;
    PathStart(psPath, fSpeed, NULL, "PathGetToPosDumb", 0);
    const int i = psPath->iSegments;
    // Leaves room for the hold at i + 1.
    if (i > kPathSegments - 2)
        return 1;
    S_PathSegment& sSegment = psPath->asSegments[i];
    const RwV3d vFrom = *sSegment.pvStart;
    const RwV3d vTo = {pvTarget->x, 0.0f, pvTarget->z};
    const float fDistance = PathGroundDistance(vFrom, vTo);
    // Keeps the divisions by the distance below away from zero; the path then remains standing as
    // PathStart left it.
    if (fDistance < 0.001f || fSpeed < -0.00001f)
        return 1;
    // A speed of about zero means a pace of 1, so the duration below stays finite.
    const float fPace = fSpeed > 0.00001f ? fSpeed : 1.0f;
    sSegment.fSpeed = fPace;
    sSegment.vEnd = vTo;
    // From (0, 0) to (3, 4) at a pace of 2 the distance is 5, the velocity (1.2, 0, 1.6) and the
    // duration 2.5.
    sSegment.vVelocity = RwV3d{(vTo.x - vFrom.x) / fDistance * fPace, 0.0f, (vTo.z - vFrom.z) / fDistance * fPace};
    sSegment.iType = PATH_SEGMENT_STRAIGHT;
    if (i == 0)
        sSegment.fStartTime = psPath->psGroup != NULL ? psPath->psGroup->fClock : psPath->fClock;
    else
        sSegment.fStartTime = psPath->asSegments[i - 1].fEndTime;
    sSegment.fEndTime = sSegment.fStartTime + fDistance / fPace;
    if (OnGrid(psPath))
        EnterSegment(psPath, vFrom, vTo, 0);
    S_PathSegment& sHold = psPath->asSegments[i + 1];
    sHold.fStartTime = sSegment.fEndTime;
    sHold.fEndTime = kPathHoldForever;
    sHold.vEnd = vTo;
    sHold.vVelocity = RwV3d{0.0f, 0.0f, 0.0f};
    sHold.fSpeed = 0.0f;
    sHold.iType = PATH_SEGMENT_HOLD;
    // The hold lies just past the count, so a segment index equal to iSegments means the path has
    // come to rest on it.
    psPath->iSegments = i + 1;
    return 1;
}

// Returns the end of the segment it last looked at; the position itself goes out through
// pvPosition, which is left untouched when the path has no segments. In a group, fSeconds serves
// only to scale the velocity.
RwV3d PathUpdate(S_Path* psPath, RwV3d* pvPosition, float fSeconds)
{
    RwV3d vResult = {0.0f, 0.0f, 0.0f};
    if (psPath == NULL || psPath->iSegments <= 0)
        return vResult;
    psPath->fClock = psPath->psGroup != NULL ? psPath->psGroup->fClock : psPath->fClock + fSeconds;
    const RwV3d vPrevious = psPath->vPosition;
    RwV3d vPosition = vPrevious;
    // A long step may pass several segments: each passed one hands over to the next.
    for (;;) {
        const S_PathSegment& sSegment = psPath->asSegments[psPath->iSegment];
        vResult = sSegment.vEnd;
        if (sSegment.iType == PATH_SEGMENT_STRAIGHT) {
            const float fSpan = sSegment.fEndTime - sSegment.fStartTime;
            // A segment without duration counts as completed, which avoids dividing by zero.
            float f = fSpan > 0.0f ? (psPath->fClock - sSegment.fStartTime) / fSpan : 1.0f;
            f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            const RwV3d& vStart = *sSegment.pvStart;
            vPosition = RwV3d{vStart.x + (sSegment.vEnd.x - vStart.x) * f, 0.0f,
                              vStart.z + (sSegment.vEnd.z - vStart.z) * f};
        }
        // At exactly the end time the segment is still active. With a single segment ending at 2.5
        // and the clock at 3, the fraction is clamped to 1, the index moves to 1 and the loop ends
        // at the target.
        if (!(psPath->fClock > sSegment.fEndTime) || psPath->iSegment >= psPath->iSegments)
            break;
        psPath->iSegment += 1;
        if (psPath->iSegment >= psPath->iSegments - 1)
            vPosition = vResult;
        if (psPath->iSegment >= psPath->iSegments)
            break;
    }
    psPath->vPosition = vPosition;
    if (pvPosition != NULL)
        *pvPosition = vPosition;
    psPath->vFrameVelocity = RwV3d{vPosition.x - vPrevious.x, 0.0f, vPosition.z - vPrevious.z};
    // A very short step keeps the previous velocity, since dividing by it would blow up the
    // result.
    if (fSeconds > 0.001f)
        psPath->vVelocity = RwV3d{psPath->vFrameVelocity.x / fSeconds, 0.0f, psPath->vFrameVelocity.z / fSeconds};
    // Refreshed on every update, not just when the path starts.
    if (psPath->psGroup != NULL)
        psPath->fStartClock = psPath->psGroup->fClock;
    // The heading is left alone on arrival, so it keeps the direction of the last travel.
    if (!PathHasArrived(psPath) && psPath->iSegment < psPath->iSegments) {
        const S_PathSegment& sSegment = psPath->asSegments[psPath->iSegment];
        psPath->fHeading = HeadingOf(*sSegment.pvStart, sSegment.vEnd);
    }
    return vResult;
}

int PathHasArrived(const S_Path* psPath)
{
    if (psPath == NULL)
        return 1;
    const int i = psPath->iSegment, n = psPath->iSegments;
    // Covers both a path with no segments (0 and 0) and one that has moved on to its hold.
    if (i == n)
        return 1;
    return i == n - 1 && i >= 0 && psPath->fClock > psPath->asSegments[i].fEndTime ? 1 : 0;
}

// The planned velocity of the active segment, not the measured one in vVelocity; PPathGo uses it
// to place a new start one frame ahead.
RwV3d PathGetVelocity(const S_Path* psPath)
{
    if (psPath == NULL || psPath->iSegment < 0 || psPath->iSegment >= kPathSegments)
        return RwV3d{0.0f, 0.0f, 0.0f};
    const S_PathSegment& sSegment = psPath->asSegments[psPath->iSegment];
    return sSegment.iType == PATH_SEGMENT_STRAIGHT ? sSegment.vVelocity : RwV3d{0.0f, 0.0f, 0.0f};
}

RwV3d PathGetPositionAt(const S_Path* psPath, float fTime)
{
    if (psPath == NULL)
        return RwV3d{0.0f, 0.0f, 0.0f};
    int iActive = -1;
    if (fTime < -0.00001f || !(fTime > psPath->asSegments[0].fEndTime)) {
        iActive = 0;
    } else {
        for (int i = 0; i < psPath->iSegments; ++i) {
            if (psPath->asSegments[i].fEndTime >= fTime) {
                iActive = i;
                break;
            }
        }
    }
    // The time lies past every counted segment, so the last end is the answer: with one segment
    // ending at 2.5, time 3 gives its vEnd.
    if (iActive < 0)
        return psPath->iSegments > 0 ? psPath->asSegments[psPath->iSegments - 1].vEnd : psPath->vPosition;
    const S_PathSegment& sSegment = psPath->asSegments[iActive];
    if (fTime < sSegment.fStartTime && sSegment.pvStart != NULL)
        return *sSegment.pvStart;
    return psPath->vPosition;
}
