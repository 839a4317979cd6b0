// The pad to a stroke: stick sectors, direction buttons, the face buttons and the moments
// a press is honoured.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/stroke_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/batsman_stroke/stroke_support.h"

namespace {

// Sets the stick and buttons on a scripted pad, calls the batsman's input functions and checks
// which direction bit or shot row comes back. The tests that need a match rebuild the world with
// ResetStrokeWorld before adding a striker, and then set the pad, since the calls read the shared
// game state. Results arrive partly as return values and partly in the striker's record, where the
// stick angle, fine position, power and loft are left. Rows of small case tables carry the inputs
// next to the expected answers.
struct SectorCase {
    float fAngle;
    uint32_t uBit;
    float fFine;
};

TEST(StickSector, EverySectorAndItsFinePosition)
{
    // Sectors are 45 degrees wide and own their upper edge: 22.5 still counts as DIR_0, while
    // -22.5 already falls to DIR_M45. The fine position is the centre minus the angle over 22.5,
    // so 100 gives (90 - 100) / 22.5. In the 180 sector the magnitude counts, so -170 gives (180 -
    // 170) / 22.5, a positive value.
    const SectorCase kCases[] = {
        {0.0f, SHOT_FLAG_DIR_0, 0.0f},        {22.5f, SHOT_FLAG_DIR_0, -1.0f},
        {-22.5f, SHOT_FLAG_DIR_M45, -1.0f},   {-45.0f, SHOT_FLAG_DIR_M45, 0.0f},
        {-90.0f, SHOT_FLAG_DIR_M90, 0.0f},    {-67.5f, SHOT_FLAG_DIR_M90, -1.0f},
        {-135.0f, SHOT_FLAG_DIR_M135, 0.0f},  {180.0f, SHOT_FLAG_DIR_180, 0.0f},
        {-170.0f, SHOT_FLAG_DIR_180, 10.0f / 22.5f}, {45.0f, SHOT_FLAG_DIR_45, 0.0f},
        {90.0f, SHOT_FLAG_DIR_90, 0.0f},      {100.0f, SHOT_FLAG_DIR_90, -10.0f / 22.5f},
        {135.0f, SHOT_FLAG_DIR_135, 0.0f},
    };
    for (const SectorCase& c : kCases) {
        // Starts far outside the -1 to 1 range, so a call that returns the right bit but forgets
        // to write the fine position still fails.
        float fFine = 99.0f;
        EXPECT_EQ(BatsmanStickSector(c.fAngle, &fFine), c.uBit) << c.fAngle;
        EXPECT_NEAR(fFine, c.fFine, 1e-5f) << c.fAngle;
    }
    // The open boundary at +-157.5 belongs to no sector and leaves the fine position alone.
    float fFine = 0.25f;
    EXPECT_EQ(BatsmanStickSector(157.5f, &fFine), 0u);
    EXPECT_FLOAT_EQ(fFine, 0.25f);
}

struct StickCase {
    bool bLeftHanded;
    int iZDir;
    int iCameraZDir;
    int iStickX;
    int iStickY;
    uint32_t uBit;
};

TEST(ReadStick, MirroringAndTheCameraTurnTheSector)
{
    // At full deflection 127 and -128 must both give power 1.0, although the two ends of the stick
    // range differ by one.
    const StickCase kCases[] = {
        {false, 1, 1, 127, 0, SHOT_FLAG_DIR_90},     // right-hander pushes right
        {true, 1, 1, 127, 0, SHOT_FLAG_DIR_M90},     // left-hander pushing right: -90
        {false, 1, 1, 0, -128, SHOT_FLAG_DIR_0},     // up
        {false, 1, -1, 0, -128, SHOT_FLAG_DIR_180},  // camera looks the other way
        {false, 1, 1, 0, 0, SHOT_FLAG_NO_DIRECTION},
    };
    for (const StickCase& c : kCases) {
        ResetStrokeWorld(7, 50, 1, c.iZDir);
        theGame()->iCameraZDir = c.iCameraZDir;
        MakeStriker(c.bLeftHanded);
        MakeBowler(8);
        S_Pad* pPad = StrikerPad();
        S_Batsman* psStriker = &theGame()->asBatsmen[0];
        // Mirroring is taken from the batsman's record, so the hand given to MakeStriker is
        // repeated here before the stick is read.
        psStriker->iMirror = c.bLeftHanded ? kBatsmanMirror : 0;
        PadSet(pPad, 0, c.iStickX, c.iStickY);
        EXPECT_EQ(BatsmanReadStick(pPad, psStriker), c.uBit)
            << c.bLeftHanded << " " << c.iStickX << "," << c.iStickY;
        // A centred stick has no direction, and the test makes no demand on the power left in the
        // record.
        if (c.uBit != SHOT_FLAG_NO_DIRECTION) {
            EXPECT_FLOAT_EQ(psStriker->fStickPower, 1.0f);
        }
    }
}

TEST(ReadStick, DirectionButtonsSpreadTheFinePosition)
{
    ResetStrokeWorld(11, 50, 1);
    MakeStriker(false);
    S_Pad* pPad = StrikerPad();
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    // The bounds start crossed over, so the first sample replaces both.
    float fLow = 1.0f, fHigh = -1.0f;
    // Buttons give only a sector, never an angle inside it, so the fine position varies from call
    // to call while the angle stays at 45. Two hundred readings are enough to expect values beyond
    // -0.5 and 0.5; the range itself includes -1 and excludes 1.
    for (int i = 0; i < 200; ++i) {
        PadSet(pPad, PAD_UP | PAD_RIGHT);
        EXPECT_EQ(BatsmanReadStick(pPad, psStriker), (uint32_t)SHOT_FLAG_DIR_45);
        EXPECT_FLOAT_EQ(psStriker->fStickAngle, 45.0f);
        fLow = fminf(fLow, psStriker->fStickFine);
        fHigh = fmaxf(fHigh, psStriker->fStickFine);
        EXPECT_GE(psStriker->fStickFine, -1.0f);
        EXPECT_LT(psStriker->fStickFine, 1.0f);
    }
    EXPECT_LT(fLow, -0.5f);
    EXPECT_GT(fHigh, 0.5f);
}

TEST(ChooseFromInput, PressWhileTheBowlerHoldsTheBallIsLost)
{
    ResetStrokeWorld(3, 50, 1);
    MakeStriker(false);
    MakeBowler(8);
    S_Pad* pPad = StrikerPad();
    Bowl(RwV3d{0.0f, 0.0f, 5.0f}, 30.0f);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    // With ideal timing and X held throughout, the holder of the ball is what changes between the
    // two calls.
    psStriker->iTiming = TIMING_IDEAL;
    BallSetHolder(2, 0);
    PadSet(pPad, PAD_X);
    int iScore = 0;
    float fTime = 0.0f;
    EXPECT_EQ(BatsmanChooseShotFromInput(psStriker, &iScore, &fTime), nullptr);
    // The pad is not set again: the same press that gave no shot while the ball was held gives one
    // after the release.
    BallReleaseFromHand();
    EXPECT_NE(BatsmanChooseShotFromInput(psStriker, &iScore, &fTime), nullptr);
}

struct AdvanceCase {
    int iStickX;
    int iStickY;
    bool bLoft;
    int iRow;   // -1: nothing
};

TEST(ChooseFromInput, CircleAnswersOneAdvanceRowPerSectorAndLoft)
{
    // Only the straight-back sector answers here, and loft selects a different row for it. The row
    // numbers are positions in the shot table, so inserting a row ahead of them means updating
    // these values.
    const AdvanceCase kCases[] = {
        {0, 0, false, -1},       // centred
        {0, -128, false, -1},    // 0 degrees
        {90, -90, false, -1},    // 45 degrees
        {-90, -90, false, -1},   // -45 degrees
        {0, 127, false, 52},     // 180 on the ground
        {0, 127, true, 58},      // 180 in the air
    };
    for (const AdvanceCase& c : kCases) {
        ResetStrokeWorld(5, 50, 1);
        MakeStriker(false);
        MakeBowler(0);
        S_Pad* pPad = StrikerPad();
        S_Batsman* psStriker = &theGame()->asBatsmen[0];
        psStriker->iTiming = TIMING_FAR_TOO_EARLY;  // a charge may start at any time
        PadSet(pPad, PAD_CIRCLE | (c.bLoft ? PAD_L1 : 0u), c.iStickX, c.iStickY);
        const S_BatsmanShot* ps = BatsmanChooseShotFromInput(psStriker, nullptr, nullptr);
        if (c.iRow < 0) {
            EXPECT_EQ(ps, nullptr) << c.iStickX << "," << c.iStickY;
        } else {
            EXPECT_EQ(BatsmanShotRowIndex(ps), c.iRow);
            EXPECT_EQ(psStriker->bLofted, c.bLoft ? 1u : 0u);
        }
    }
}

TEST(SkillFactor, HalvedForLoftAndBoundedBelow)
{
    ResetStrokeWorld(5, 50, 1);
    CRICKETPLAYER* p = MakeStriker(false);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    psStriker->pPlayer = p;
    const S_BatsmanShot* psDrive = BatsmanShotGetRow(SHOT_ROW_DEFAULT_FULL);
    psStriker->bLofted = 0;
    const float fGround = BatsmanSkillFactor(psStriker, psDrive);
    psStriker->bLofted = 1;
    const float fAir = BatsmanSkillFactor(psStriker, psDrive);
    EXPECT_GE(fGround, 0.01f);
    EXPECT_GE(fAir, 0.01f);
    // The strict comparison needs a ground factor above the 0.01 floor; a player so weak that both
    // values were clamped to it would fail here.
    EXPECT_LT(fAir, fGround);
}

}  // namespace
