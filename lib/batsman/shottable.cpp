// The shot table: every stroke a batsman can play, the leaves included, with the stick
// directions, keys, loft and kinds of bowling it answers to and the rule that makes it
// available ball by ball; the accessors the rest of the game reads rows through, and the
// choosers the human control and the computer share.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"

namespace {

// ---------------------------------------------------------------------------------------
// Predicates: they read the current ball through the bowling aim, the striker record and
// the ball's line and length.

constexpr float kStraightLineM = 0.4f;    // the aimed point within this of the middle line
// Compared with the absolute z, so an aim point towards either end of the pitch can qualify.
constexpr float kStraightFullZ = 8.0f;    // and further than this from the middle of the pitch
// Lowest height of the ball at the crease, inclusive, at which the body leaves against pace become
// available.
constexpr float kShortAtBodyHeightM = 1.0f;
// Taken on either side of the middle line; a ball at exactly this distance does not count as wide.
constexpr float kWideOfMiddleM = 0.5f;

// These are compared directly with what BatsmanGetBallLengthBand returns, so the numbers must stay
// in step with it.
enum { LENGTH_SHORT = 0, LENGTH_GOOD = 1, LENGTH_FULL = 2 };
enum { LINE_AT_BATSMAN = 2 };

// Gives only the class of the line relative to the batsman. Without a striker the answer is -1,
// which differs from LINE_AT_BATSMAN, so callers then treat the ball as not being at him.
int BatsmanLineClass(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    if (psStriker == NULL)
        return -1;
    int iBatsman = 0, iStumps = 0;
    // The call fills both classes, so the stumps one needs somewhere to go although it is not used
    // here.
    BatsmanClassifyLine(psStriker, &iBatsman, &iStumps, psStriker->fStumpsX);
    return iBatsman;
}

// Both tests are strict. An aim of x 0.3, z -9 passes, while x 0.4 or z 8 fails.
int ShotStraightAndFull(void)
{
    // Starting from zero means an aim point that was not filled in fails the z test and counts as
    // not straight and full.
    RwV3d vAim = {0.0f, 0.0f, 0.0f};
    BowlingGetAimPoint(&vAim);
    return fabsf(vAim.x) < kStraightLineM && fabsf(vAim.z) > kStraightFullZ;
}

// Being the exact opposite of ShotStraightAndFull, it makes row 4 take over from rows 0 to 3 on
// straight full balls, and the two sets are never on offer together.
int ShotNotStraightAndFull(void)
{
    return !ShotStraightAndFull();
}

// Keeps a row out of BatsmanShotListLegal while leaving it in the table. Such a row can still be
// reached by index, by animation number or through BatsmanShotRandomOfClass, which does not ask
// the predicates.
int ShotNever(void)
{
    return 0;
}

// Relies on the striker record's flag having been set for the current ball; with no striker the
// stroke is unavailable.
int ShotAtHead(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL && psStriker->bBallAtHead != 0;
}

int ShotAtBody(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL && psStriker->bBallAtBody != 0;
}

// A full ball from a spinner passes this and ShotFullFromSpin, so both full-length leaves are then
// candidates.
int ShotFull(void)
{
    return BatsmanGetBallLengthBand() == LENGTH_FULL;
}

int ShotFullFromSpin(void)
{
    return BowlerIsSpinner() && BatsmanGetBallLengthBand() == LENGTH_FULL;
}

// A good length passes on any line, a short ball only when it is not at the batsman, and a full
// ball never. Short balls at the batsman are left to ShotShortAtBodyFromPace.
int ShotGoodOrShortNotAtBatsman(void)
{
    int iBand = BatsmanGetBallLengthBand();
    return iBand == LENGTH_GOOD || (iBand == LENGTH_SHORT && BatsmanLineClass() != LINE_AT_BATSMAN);
}

// All conditions must hold: short, at least 1.0 high at the crease, not from a spinner, and on the
// batsman's line. A short ball at the batsman that fails on height or comes from a spinner
// satisfies none of the leave predicates, which is why BatsmanShotRandomLeave needs a fallback.
int ShotShortAtBodyFromPace(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL && BatsmanGetBallLengthBand() == LENGTH_SHORT &&
           psStriker->fCreaseY >= kShortAtBodyHeightM && !BowlerIsSpinner() &&
           BatsmanLineClass() == LINE_AT_BATSMAN;
}

// A human batting side gets the stroke on every ball, even without a striker record. Otherwise the
// ball must cross the crease more than 0.5 from the middle on either side.
int ShotHumanOrWide(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return BatsmanBattingSideIsHuman(theGame()) ||
           (psStriker != NULL && fabsf(psStriker->fCreaseX) > kWideOfMiddleM);
}

// ---------------------------------------------------------------------------------------
// The table. Columns: class, animation number, shot file, edge shot file, commentary type,
// facing, flags, predicate.

// Short names for the table's columns.
constexpr uint32_t kNone0 = SHOT_FLAG_NO_DIRECTION | SHOT_FLAG_DIR_0;
constexpr uint32_t kM45 = SHOT_FLAG_DIR_M45, kM90 = SHOT_FLAG_DIR_M90, kM135 = SHOT_FLAG_DIR_M135;
constexpr uint32_t k180 = SHOT_FLAG_DIR_180, k135 = SHOT_FLAG_DIR_135, k90 = SHOT_FLAG_DIR_90;
// Leaves carry every direction bit, so any stick direction in the mask matches them.
constexpr uint32_t k45 = SHOT_FLAG_DIR_45, kAll = SHOT_MASK_DIRECTIONS;
constexpr uint32_t kT = SHOT_FLAG_TRIANGLE, kX = SHOT_FLAG_X, kC = SHOT_FLAG_CIRCLE;
constexpr uint32_t kLeave = SHOT_FLAG_LEAVE;
// A row marked kGA answers to a request for either loft, so it counts as both a ground and a
// lofted stroke.
constexpr uint32_t kG = SHOT_FLAG_GROUND, kA = SHOT_FLAG_AIR, kGA = kG | kA;
constexpr uint32_t kP = SHOT_FLAG_SPIN;
// The bowling sets build on each other: kFM, then kFMS with swing added, then kFMSP with spin as
// well.
constexpr uint32_t kFM = SHOT_FLAG_FAST | SHOT_FLAG_MEDIUM;
constexpr uint32_t kFMS = kFM | SHOT_FLAG_SWING;
constexpr uint32_t kFMSP = kFMS | kP;
constexpr uint32_t kSP = SHOT_FLAG_SWING | kP;

// Row order is part of the contract: kapszShotAnimFiles runs parallel to it, the SHOT_ROW_
// constants index it, and a search by animation number returns the first match. Insert or move a
// row only together with its file name and those constants. A NULL predicate means the row is
// available on any ball that its flags match.
const S_BatsmanShot g_aShotTable[kShotTableRows] = {
    /*  0 */ {4, 106, 16, 1, 18, 0, kNone0 | kX | kGA | kFMSP, ShotNotStraightAndFull},  // shot01
    /*  1 */ {4, 105, 14, 84, 18, 0, kNone0 | kX | kGA | kP, ShotNotStraightAndFull},  // shot01a
    /*  2 */ {4, 107, 15, 1, 18, 12, kNone0 | kX | kGA | kFMSP, ShotNotStraightAndFull},  // shot01d
    /*  3 */ {4, 108, 17, 1, 18, 12, kNone0 | kX | kGA | kFMSP, ShotNotStraightAndFull},  // shot02a
    /*  4 */ {4, 165, 82, 84, 18, 0, kNone0 | kX | kGA | kFMSP, ShotStraightAndFull},  // shot35
    /*  5 */ {8, 110, 19, 1, 17, 0, kNone0 | kT | kGA | kFMS, NULL},  // shot03
    /*  6 */ {8, 109, 18, 1, 17, 0, kNone0 | kT | kGA | kFMS, ShotNever},  // shot03a
    /*  7 */ {8, 112, 23, 1, 17, 0, kNone0 | kT | kGA | kFMSP, ShotAtHead},  // shot04
    /*  8 */ {8, 111, 20, 1, 17, 0, kNone0 | kT | kGA | kFMSP, ShotNever},  // shot04a
    /*  9 */ {8, 113, 21, 1, 17, 0, kNone0 | kT | kGA | kFMSP, ShotAtBody},  // shot04b
    /* 10 */ {8, 114, 22, 1, 17, 0, kNone0 | kT | kGA | kFMSP, ShotNever},  // shot04c
    /* 11 */ {8, 115, 24, 84, 17, 0, kNone0 | kT | kGA | kP, NULL},  // shot05a
    /* 12 */ {0x20000, 116, 25, 1, 15, 12, kM45 | kX | kG | kFMSP, NULL},  // shot06a
    /* 13 */ {0x80000, 153, 72, 84, 22, 63, kM45 | kX | kA | kFMSP, NULL},  // shot31
    /* 14 */ {0x40000, 117, 29, 1, 16, 0, kM45 | kT | kGA | kFM, NULL},  // shot07
    /* 15 */ {0x40000, 118, 27, 1, 16, 12, kM45 | kT | kGA | kFM, NULL},  // shot07c
    /* 16 */ {0x40000, 119, 28, 1, 16, 12, kM45 | kT | kGA | kSP, NULL},  // shot07e
    /* 17 */ {0x1000, 120, 30, 2, 12, 12, kM90 | kX | kGA | kFMSP, ShotHumanOrWide},  // shot08a
    /* 18 */ {0x2000, 121, 31, 2, 14, 12, kM90 | kT | kG | kFMS, NULL},  // shot09a
    /* 19 */ {0x2000, 124, 34, 84, 14, 12, kM90 | kT | kG | kP, NULL},  // shot09e
    /* 20 */ {0x2000, 125, 36, 2, 14, 0, kM90 | kT | kG | kFMS, NULL},  // shot10a
    /* 21 */ {0x2000, 122, 32, 2, 14, 0, kM90 | kT | kA | kFMS, NULL},  // shot09b
    /* 22 */ {0x2000, 123, 33, 84, 14, 0, kM90 | kT | kA | kP, NULL},  // shot09c
    /* 23 */ {0x10, 126, 37, 1, 11, 0, kM135 | kX | kG | kFMSP, NULL},  // shot12
    /* 24 */ {0x10, 127, 39, 1, 11, 6, kM135 | kX | kG | kFMSP, NULL},  // shot13
    /* 25 */ {0x10, 128, 38, 1, 11, 6, kM135 | kX | kA | kFMSP, NULL},  // shot13b
    /* 26 */ {0x4000, 129, 40, 1, 13, 0, kM135 | kT | kGA | kFMSP, NULL},  // shot14a
    /* 27 */ {0x20, 130, 43, 1, 7, 0, k180 | kX | kG | kFMSP, ShotNotStraightAndFull},  // shot15
    /* 28 */ {0x20, 131, 42, 1, 7, 0, k180 | kX | kG | kFMSP, NULL},  // shot15d
    /* 29 */ {0x20, 149, 68, 1, 7, 5, k180 | kX | kA | kFMSP, NULL},  // shot27
    /* 30 */ {0x40, 132, 44, 1, 9, 0, k180 | kT | kGA | kFMSP, NULL},  // shot16a
    /* 31 */ {0x80, 133, 45, 1, 8, 0, k135 | kX | kG | kFMSP, NULL},  // shot17a
    /* 32 */ {0x80, 135, 46, 1, 8, 0, k135 | kX | kG | kFMSP, ShotNotStraightAndFull},  // shot17b
    /* 33 */ {0x80, 150, 69, 1, 8, 0, k135 | kX | kA | kFMSP, NULL},  // shot28
    /* 34 */ {0x200, 136, 49, 1, 10, 0, k135 | kT | kGA | kFMSP, NULL},  // shot18
    /* 35 */ {0x8000, 137, 52, 84, 5, 0, k90 | kX | kG | kFMS, NULL},  // shot19
    /* 36 */ {0x8000, 138, 53, 84, 5, 0, k90 | kX | kG | kFMSP, NULL},  // shot20a
    /* 37 */ {0x8000, 151, 70, 84, 5, 90, k90 | kX | kA | kFMSP, NULL},  // shot29
    /* 38 */ {0x10000, 140, 56, 84, 6, 0, k90 | kT | kG | kFMS, NULL},  // shot21
    /* 39 */ {0x10000, 139, 55, 84, 6, 0, k90 | kT | kG | kP, NULL},  // shot21a
    /* 40 */ {0x800, 144, 61, 84, 4, 100, k90 | kT | kA | kFMSP, NULL},  // shot24
    /* 41 */ {0x100, 141, 57, 84, 2, 48, k45 | kX | kG | kFMSP, NULL},  // shot22
    /* 42 */ {0x100, 142, 59, 84, 2, 51, k45 | kX | kG | kP, NULL},  // shot23a
    /* 43 */ {0x100, 152, 71, 84, 2, 63, k45 | kX | kA | kFMSP, NULL},  // shot30
    /* 44 */ {0x400, 145, 62, 3, 1, 100, k45 | kT | kG | kFMS, NULL},  // shot25a
    /* 45 */ {0x400, 145, 62, 3, 1, 100, k45 | kT | kA | kFMS, NULL},  // shot25a
    /* 46 */ {0x400, 146, 63, 3, 1, 100, k45 | kT | kG | kFMS, NULL},  // shot25b
    /* 47 */ {0x400, 148, 67, 3, 1, 100, k45 | kT | kG | kFMS, NULL},  // shot26
    /* 48 */ {0x400, 147, 66, 3, 1, 100, k45 | kT | kA | kFMS, NULL},  // shot25g
    /* 49 */ {0x800, 144, 61, 3, 4, 100, k45 | kT | kG | kP, NULL},  // shot24
    /* 50 */ {0x800, 143, 60, 3, 4, 100, k45 | kT | kG | kP, NULL},  // shot24a
    /* 51 */ {0x800, 144, 61, 84, 4, 100, k45 | kT | kA | kP, NULL},  // shot24
    /* 52 */ {0x20, 154, 73, 1, 7, 5, k180 | kC | kG | kFMSP, NULL},  // shot32a
    /* 53 */ {0x20, 156, 74, 1, 8, 0, k135 | kC | kG | kFMSP, NULL},  // shot32b
    /* 54 */ {0x20, 157, 75, 84, 5, 0, k90 | kC | kG | kFMSP, NULL},  // shot32c
    /* 55 */ {0x20, 158, 76, 1, 11, 0, kM135 | kC | kG | kFMSP, NULL},  // shot32d
    /* 56 */ {0x20, 159, 77, 2, 12, 0, kM90 | kC | kG | kFMSP, NULL},  // shot32e
    /* 57 */ {0x80, 160, 78, 1, 8, 6, k135 | kC | kA | kFMSP, NULL},  // shot32f
    /* 58 */ {0x20, 161, 79, 1, 7, 0, k180 | kC | kA | kFMSP, NULL},  // shot32g
    /* 59 */ {0x10, 162, 80, 1, 11, 0, kM135 | kC | kA | kFMSP, NULL},  // shot32h
    /* 60 */ {0x8000, 163, 81, 84, 5, 12, k90 | kC | kA | kFMSP, NULL},  // shot32i
    /* 61 */ {0x1000, 159, 77, 84, 12, 0, kM90 | kC | kA | kFMSP, NULL},  // shot32e
    /* 62 */ {0x100000, 72, 7, 84, 24, 0, kAll | kLeave | kGA | kFMSP, ShotFullFromSpin},  // Leave01
    /* 63 */ {0x100000, 71, 6, 84, 24, 0, kAll | kLeave | kGA | kFMSP, ShotFull},  // Leave01a
    /* 64 */ {0x100000, 73, 8, 84, 24, 0, kAll | kLeave | kGA | kFMSP, ShotGoodOrShortNotAtBatsman},  // Leave02
    /* 65 */ {0x400000, 74, 9, 84, 24, 0, kAll | kLeave | kGA | kFMSP, ShotShortAtBodyFromPace},  // Leave03a
    /* 66 */ {0x400000, 75, 10, 84, 24, 0, kAll | kLeave | kGA | kFMSP, ShotShortAtBodyFromPace},  // Leave03c
    /* 67 */ {0x200000, 76, 12, 84, 23, 0, kAll | kLeave | kGA | kFMSP, ShotShortAtBodyFromPace},  // Leave04a
    /* 68 */ {0x200000, 77, 13, 84, 23, 0, kAll | kLeave | kGA | kFMSP, ShotShortAtBodyFromPace},  // Leave04b
};

// The animation file of each row, as the animation table names it.
const char* const kapszShotAnimFiles[kShotTableRows] = {
    "shot01.anm", "shot01a.anm", "shot01d.anm", "shot02a.anm", "shot35.anm", "shot03.anm",
    "shot03a.anm", "shot04.anm", "shot04a.anm", "shot04b.anm", "shot04c.anm", "shot05a.anm",
    "shot06a.anm", "shot31.anm", "shot07.anm", "shot07c.anm", "shot07e.anm", "shot08a.anm",
    "shot09a.anm", "shot09e.anm", "shot10a.anm", "shot09b.anm", "shot09c.anm", "shot12.anm",
    "shot13.anm", "shot13b.anm", "shot14a.anm", "shot15.anm", "shot15d.anm", "shot27.anm",
    "shot16a.anm", "shot17a.anm", "shot17b.anm", "shot28.anm", "shot18.anm", "shot19.anm",
    "shot20a.anm", "shot29.anm", "shot21.anm", "shot21a.anm", "shot24.anm", "shot22.anm",
    "shot23a.anm", "shot30.anm", "shot25a.anm", "shot25a.anm", "shot25b.anm", "shot26.anm",
    "shot25g.anm", "shot24.anm", "shot24a.anm", "shot24.anm", "shot32a.anm", "shot32b.anm",
    "shot32c.anm", "shot32d.anm", "shot32e.anm", "shot32f.anm", "shot32g.anm",
    "shot32h.anm", "shot32i.anm", "shot32e.anm", "Leave01.anm", "Leave01a.anm",
    "Leave02.anm", "Leave03a.anm", "Leave03c.anm", "Leave04a.anm", "Leave04b.anm"
};

}  // namespace

// =======================================================================================
// Accessors

uint32_t BatsmanShotBowlingBit(int iStyleClass)
{
    // Style classes 2 and 3 share the spin bit. An unknown class gives 0, and a mask with no
    // bowling bit matches no row in BatsmanShotListLegal.
    switch (iStyleClass) {
    case 1: return SHOT_FLAG_MEDIUM;
    case 2:
    case 3: return SHOT_FLAG_SPIN;
    case 4: return SHOT_FLAG_SWING;
    case 5: return SHOT_FLAG_FAST;
    default: return 0;
    }
}

// No row has class 1, so the answer for a null stroke cannot be mistaken for that of a real one.
uint32_t BatsmanShotGetClass(const S_BatsmanShot* psShot)
{
    return psShot != NULL ? psShot->uClass : 1;
}

// Class 4 covers rows 0 to 4.
int BatsmanShotIsClass4(const S_BatsmanShot* psShot)
{
    return psShot != NULL && psShot->uClass == 4;
}

// Class 8 covers rows 5 to 11.
int BatsmanShotIsClass8(const S_BatsmanShot* psShot)
{
    return psShot != NULL && psShot->uClass == 8;
}

// 256 is the table's 0x100, rows 41 to 43.
int BatsmanShotIsClass256(const S_BatsmanShot* psShot)
{
    return psShot != NULL && psShot->uClass == 256;
}

// 1024 is the table's 0x400, rows 44 to 48.
int BatsmanShotIsClass1024(const S_BatsmanShot* psShot)
{
    return psShot != NULL && psShot->uClass == 1024;
}

// No row uses type 0, so 0 marks a null stroke.
int BatsmanShotGetType(const S_BatsmanShot* psShot)
{
    return psShot != NULL ? psShot->cType : 0;
}

// Many rows have facing 0 as well, so the result alone does not reveal a null stroke.
int BatsmanShotGetFacing(const S_BatsmanShot* psShot)
{
    return psShot != NULL ? psShot->cFacing : 0;
}

int16_t BatsmanShotGetAnim(const S_BatsmanShot* psShot)
{
    return psShot != NULL ? psShot->iAnim : (int16_t)-1;
}

int16_t BatsmanShotGetSafIndex(const S_BatsmanShot* psShot)
{
    return psShot != NULL ? psShot->iSaf : (int16_t)kSafNone;
}

int16_t BatsmanShotGetEdgeSaf(const S_BatsmanShot* psShot)
{
    return psShot != NULL ? psShot->iEdgeSaf : (int16_t)kSafNone;
}

// One shared bit is enough; the row need not have the whole mask. A zero mask therefore gives 0.
int BatsmanShotHasFlags(const S_BatsmanShot* psShot, uint32_t uMask)
{
    return psShot != NULL && (psShot->uFlags & uMask) != 0;
}

// Not the opposite of BatsmanShotIsLofted: row 0, for one, has both loft bits and answers yes to
// both.
int BatsmanShotIsGround(const S_BatsmanShot* psShot)
{
    return BatsmanShotHasFlags(psShot, SHOT_FLAG_GROUND);
}

int BatsmanShotIsLofted(const S_BatsmanShot* psShot)
{
    return BatsmanShotHasFlags(psShot, SHOT_FLAG_AIR);
}

int BatsmanShotIsLeave(const S_BatsmanShot* psShot)
{
    return BatsmanShotHasFlags(psShot, SHOT_FLAG_LEAVE);
}

// The circle key marks these strokes, rows 52 to 61.
int BatsmanShotIsAdvance(const S_BatsmanShot* psShot)
{
    return BatsmanShotHasFlags(psShot, SHOT_FLAG_CIRCLE);
}

// Several rows can name the same shot file; rows 44 and 45 both ask for number 62.
S_SafShot* BatsmanShotGetSaf(const S_BatsmanShot* psShot)
{
    return psShot != NULL ? BatsmanGetSafShot(psShot->iSaf) : NULL;
}

// A stroke whose shot file record cannot be had gives 0, the same answer as one with a nonzero
// type.
int BatsmanShotIsPlainSaf(const S_BatsmanShot* psShot)
{
    const S_SafShot* psSaf = BatsmanShotGetSaf(psShot);
    return psSaf != NULL && psSaf->iType == 0;
}

// Returns 1 when the stroke is a table row, even if the name had to be cut to fit: a 7-byte buffer
// receives "shot01" from "shot01.anm". For anything else the buffer is made an empty string, so it
// can still be printed.
int BatsmanShotGetName(const S_BatsmanShot* psShot, char* pszBuffer, size_t uSize)
{
    if (pszBuffer == NULL || uSize == 0)
        return 0;
    int iRow = BatsmanShotRowIndex(psShot);
    if (iRow < 0) {
        pszBuffer[0] = '\0';
        return 0;
    }
    snprintf(pszBuffer, uSize, "%s", kapszShotAnimFiles[iRow]);
    return 1;
}

const S_BatsmanShot* BatsmanShotGetRow(int iIndex)
{
    return iIndex >= 0 && iIndex < kShotTableRows ? &g_aShotTable[iIndex] : NULL;
}

// Animation numbers are not unique. 144 belongs to rows 40, 49 and 51, and this gives row 40, so
// the flags of the result may not be those of the stroke being played.
const S_BatsmanShot* BatsmanShotFindByAnim(int iAnim)
{
    for (int i = 0; i < kShotTableRows; ++i) {
        if (g_aShotTable[i].iAnim == iAnim)
            return &g_aShotTable[i];
    }
    return NULL;
}

// Compares addresses, not contents: a copy of a row, like a null pointer, gives -1. Callers must
// keep pointers into the table itself.
int BatsmanShotRowIndex(const S_BatsmanShot* psShot)
{
    for (int i = 0; i < kShotTableRows; ++i) {
        if (psShot == &g_aShotTable[i])
            return i;
    }
    return -1;
}

// =======================================================================================
// Choosers

int BatsmanShotListLegal(const S_BatsmanShot** apList, uint32_t uMask)
{
    if (apList == NULL)
        return 0;
    // The caller's list must have room for kShotTableRows entries, since no size is passed and
    // every row could match. Rows come out in table order.
    int iCount = 0;
    for (int i = 0; i < kShotTableRows; ++i) {
        const S_BatsmanShot* psShot = &g_aShotTable[i];
        // With a mask of M45, X, ground and fast, row 12 passes, row 13 fails because it is lofted
        // only, and row 14 fails because it wants triangle.
        uint32_t uShared = psShot->uFlags & uMask;
        // One shared bit in every group is enough: a mask naming several directions, keys
        // or lofts widens the choice.
        if ((uShared & SHOT_MASK_DIRECTIONS) == 0 || (uShared & SHOT_MASK_KEYS) == 0 ||
            (uShared & SHOT_MASK_LOFT) == 0 || (uShared & SHOT_MASK_BOWLING) == 0)
            continue;
        // Asked last, so predicates run only for rows that the flags already admit.
        if (psShot->pfnLegal != NULL && psShot->pfnLegal() == 0)
            continue;
        apList[iCount++] = psShot;
    }
    return iCount;
}

// Draws a slot at random for each output place and steps forward, wrapping round, past slots
// already used. With A, B, C and draws 1, 1, 0 the result is B, C, A.
void BatsmanShotShuffle(const S_BatsmanShot** apList, int iCount)
{
    // The limit matches the local copy's size; a longer list is left in its old order.
    if (apList == NULL || iCount <= 1 || iCount > kShotTableRows)
        return;
    const S_BatsmanShot* apLeft[kShotTableRows];
    // Null marks a used slot below, so the list must hold no null entries, or the walk could run
    // out of strokes to find.
    for (int i = 0; i < iCount; ++i)
        apLeft[i] = apList[i];
    for (int iOut = 0; iOut < iCount; ++iOut) {
        int iPick = RandomInt(0, iCount - 1);
        if (iPick < 0 || iPick >= iCount)
            iPick = 0;
        // iCount - iOut entries are still there, so the walk ends.
        while (apLeft[iPick] == NULL)
            iPick = (iPick + 1) % iCount;
        apList[iOut] = apLeft[iPick];
        apLeft[iPick] = NULL;
    }
}

// Only a short ball gets the short default; good, full and any other band share the second row.
const S_BatsmanShot* BatsmanShotDefault(void)
{
    return BatsmanGetBallLengthBand() == LENGTH_SHORT ? &g_aShotTable[SHOT_ROW_DEFAULT_SHORT]
                                                      : &g_aShotTable[SHOT_ROW_DEFAULT_FULL];
}

namespace {

// The list must hold at least one entry, because an out-of-range draw falls back to entry 0. Both
// callers deal with an empty list first.
const S_BatsmanShot* PickOne(const S_BatsmanShot* const* apList, int iCount)
{
    int iPick = RandomInt(0, iCount - 1);
    if (iPick < 0 || iPick >= iCount)
        iPick = 0;
    return apList[iPick];
}

}  // namespace

// Unlike BatsmanShotListLegal, this skips a row without a predicate, so a new leave needs one to
// be chosen here. Direction, loft and bowling flags are not looked at.
const S_BatsmanShot* BatsmanShotRandomLeave(void)
{
    const S_BatsmanShot* apList[kShotTableRows];
    int iCount = 0;
    for (int i = 0; i < kShotTableRows; ++i) {
        const S_BatsmanShot* psShot = &g_aShotTable[i];
        if ((psShot->uFlags & SHOT_FLAG_LEAVE) != 0 && psShot->pfnLegal != NULL &&
            psShot->pfnLegal() != 0)
            apList[iCount++] = psShot;
    }
    // Reached, for example, by a short ball at the batsman from a spinner, which no leave's
    // predicate accepts.
    if (iCount == 0)
        return &g_aShotTable[SHOT_ROW_LEAVE02];
    return PickOne(apList, iCount);
}

// Ignores the predicates, and any single shared bit satisfies the mask, whichever group it belongs
// to. Class 8 with the spin bit draws from rows 7 to 11, including rows 8 and 10, which ShotNever
// keeps out of the legal list.
const S_BatsmanShot* BatsmanShotRandomOfClass(uint32_t uClass, uint32_t uMask)
{
    const S_BatsmanShot* apList[kShotTableRows];
    int iCount = 0;
    for (int i = 0; i < kShotTableRows; ++i) {
        const S_BatsmanShot* psShot = &g_aShotTable[i];
        if (psShot->uClass == uClass && (psShot->uFlags & uMask) != 0)
            apList[iCount++] = psShot;
    }
    // The default depends only on the ball's length, so the stroke returned may be of another
    // class than the one asked for.
    if (iCount == 0)
        return BatsmanShotDefault();
    return PickOne(apList, iCount);
}

// The comparison is strict, so a chance of 0 or less never succeeds.
int RandomChance(float p)
{
    return RandomFloat(0.0f, 1.0f) < p;
}
