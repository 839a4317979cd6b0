// Placing the field for a delivery: direction and handedness, the push-back of outfielders
// and the keeper's depth, with the demo field files of the pack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// Places a field with FieldingLoadFieldSetting and compares the result with the demo files or with
// fixed numbers. The loader takes its input from shared state, so each test sets the bowling
// direction, the striker's hand, the bowler's style or the chosen setting before loading. Start
// reads a fielder's target, which is ready as soon as the load returns; the engine's player
// positions follow only after an animation step, which is why tests that read them go through
// LoadField.
class LoadFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        psEngine = HarnessStartMatch(20);
        psGame = theGame();
        ASSERT_NE(psGame->asBatsmen[0].pPlayer, nullptr);
    }
    void Striker(bool bLeft)
    {
        PlayerFieldSet(psGame->asBatsmen[0].pPlayer, playerfield::kLeftHandBat, bLeft ? 1u : 0u);
    }
    // Places the field: the players take their queued places at the scene's next step.
    void LoadField(void)
    {
        FieldingLoadFieldSetting();
        // Steps the nine fielders in slots 3 to 11 and the keeper in 12.
        for (int iSlot = 3; iSlot <= 12; ++iSlot)
            engineUpdateAnimationControlAC(psEngine, iSlot, kHarnessFrameTime);
    }
    RwV3d Start(int iSlot) const
    {
        // Height is dropped, so just the place on the ground is compared, in metres.
        const RwV3d& v = FieldingFielderOfSlot(iSlot)->startPos;
        return RwV3d{v.x * kFieldSceneToMetres, 0.0f, v.z * kFieldSceneToMetres};
    }
    S_GameEngine* psEngine = nullptr;
    S_Game* psGame = nullptr;
};

}  // namespace

TEST_F(LoadFieldTest, DirectionAndHandednessTurnTheFieldOver)
{
    psGame->iZDir = 1;
    Striker(false);
    FieldingLoadFieldSetting();
    RwV3d av[9];
    for (int i = 0; i < 9; ++i)
        av[i] = Start(3 + i);
    // Signs relative to the first load, direction 1 and a right-hander. Direction turns both axes
    // and a left-hander turns x again, so the two cancel on x: (10, 20) becomes (-10, 20), (-10,
    // -20) and (10, -20).
    const struct {
        int iZDir;
        bool bLeft;
        float sx, sz;
    } acCases[] = {{1, true, -1.0f, 1.0f}, {-1, false, -1.0f, -1.0f}, {-1, true, 1.0f, -1.0f}};
    for (const auto& c : acCases) {
        psGame->iZDir = c.iZDir;
        Striker(c.bLeft);
        FieldingLoadFieldSetting();
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(Start(3 + i).x, c.sx * av[i].x, 1e-3f) << i << " dir " << c.iZDir;
            EXPECT_NEAR(Start(3 + i).z, c.sz * av[i].z, 1e-3f) << i << " dir " << c.iZDir;
        }
    }
}

TEST_F(LoadFieldTest, OutfieldersInsideFiftyMetresStandSixMetresDeeper)
{
    // A human side's own setting: the defending field has men both inside and beyond 50 m,
    // and slips, who never move back.
    psGame->iZDir = 1;
    Striker(false);
    psGame->abSideCpu[SIDE_BOWLING] = 0;
    // The search starts at the current bowler's block, and the path below takes its folder from
    // the same bowler, so the raw file read here is the one to compare with.
    const int iId = FieldSettingFindByName("defend1");
    FieldSettingSetForCurrentBowler(iId);
    LoadField();
    char szRelative[96];
    ASSERT_EQ(FieldSettingBuildPath(szRelative, iId), 1);
    char szPath[256];
    snprintf(szPath, sizeof(szPath), "%s\\Fielding\\%s", PACK_DATA_ROOT, szRelative);
    float afX[14] = {}, afZ[14] = {};
    int32_t aiAnim[14] = {};
    // With direction 1 and a right-hander nothing is mirrored, so the file's places can be
    // compared directly.
    CutSceneReadStartPositions(szPath, afX, afZ, aiAnim);
    int iPushed = 0, iStayed = 0;
    for (int iSlot = 3; iSlot <= 11; ++iSlot) {
        const float x = afX[iSlot] * kFieldSceneToMetres, z = afZ[iSlot] * kFieldSceneToMetres;
        const RwV3d v = Start(iSlot);
        const bool bOut = aiAnim[iSlot] != ANIM_SLIP01 && aiAnim[iSlot] != ANIM_CLOSE01;
        if (bOut && std::hypot(x, z) < 50.0f) {
            const float d = std::hypot(x, z - 9.5f);
            EXPECT_NEAR(std::hypot(v.x, v.z - 9.5f), d + 6.0f, 0.01f) << iSlot;
            // Checks that the man kept his line from (0, 9.5), cross-multiplied to avoid a
            // division. From (30, 9.5), d is 30 and v.x is 36: 36 * 30 equals 30 * 36.
            EXPECT_NEAR(v.x * d, x * (d + 6.0f), 0.05f) << iSlot;
            ++iPushed;
        } else {
            EXPECT_NEAR(v.x, x, 1e-3f) << iSlot;
            EXPECT_NEAR(v.z, z, 1e-3f) << iSlot;
            ++iStayed;
        }
        const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
        EXPECT_NEAR(pv->x * kFieldSceneToMetres, v.x, 1e-3f);
        EXPECT_NEAR(pv->z * kFieldSceneToMetres, v.z, 1e-3f);
    }
    // Without both counts the test could pass with one of the two branches never tried.
    EXPECT_GT(iPushed, 0);
    EXPECT_GT(iStayed, 0);
}

TEST_F(LoadFieldTest, TheKeeperStandsBackByTheBowlersStyle)
{
    // Expected depth in metres by style class. Either this or 4 m more is accepted, so class 4 may
    // give 16.5 or 20.5.
    const struct {
        int iClass;
        float fDepth;
    } acCases[] = {{1, 20.0f}, {5, 20.0f}, {4, 16.5f}, {2, 11.0f}, {3, 11.0f}};
    psGame->iZDir = 1;
    for (const auto& c : acCases) {
        psGame->sBowler.iStyleClass = c.iClass;
        LoadField();
        const float z = engineGetPlayerPosition(psEngine, FIELD_SLOT_KEEPER)->z * kFieldSceneToMetres;
        // Now and then he steps 4 m further back to pace.
        EXPECT_TRUE(std::fabs(z - c.fDepth) < 0.01f || std::fabs(z - c.fDepth - 4.0f) < 0.01f)
            << c.iClass << ": " << z;
    }
}

TEST_F(LoadFieldTest, ACloseFielderNearTheStrikerOnHisSideGetsTheFieldingHat)
{
    // A spinner's attacking Test field has a short leg on the striker's leg side.
    psGame->iZDir = 1;
    Striker(false);
    psGame->abSideCpu[SIDE_BOWLING] = 0;
    // Type 0 with no overs limit selects the block at 60. Both must be set before the name search
    // below, or attack1 would be looked for from another block.
    PlayerFieldSet(MatchGetBowler1(MatchGetRecord()), playerfield::kBowlerType, 0u);
    MatchGetRecord()->m_sOversLimit = -1;
    // The factor 0.111 turns metres into scene units, putting the striker at (-0.5, 8.8) m. He
    // must stand there before the load, because the hat depends on the distance to him.
    const RwV3d vStriker = {-0.5f * 0.111f, 0.0f, 8.8f * 0.111f};
    engineSetPlayerPosition(psEngine, 0, &vStriker, 0.0f);
    FieldSettingSetForCurrentBowler(FieldSettingFindByName("attack1"));
    // Clears bit 18, the hat, on each player first, so that a hat seen afterwards was given by
    // this load and not by an earlier one.
    for (int i = 0; i < kFielderRecords; ++i)
        if (psGame->fielder[i].psPlayer != nullptr)
            psGame->fielder[i].psPlayer->m_uSpecial &= ~(1u << 18);
    FieldingLoadFieldSetting();
    int iHats = 0;
    for (int iSlot = 3; iSlot <= 11; ++iSlot) {
        const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
        ASSERT_NE(psFielder->psPlayer, nullptr);
        const bool bHat = (psFielder->psPlayer->m_uSpecial & (1u << 18)) != 0;
        const RwV3d v = Start(iSlot);
        // Checked both ways: a man who meets these conditions must have the hat and the others
        // must not. At (-4, 6) he is about 4.5 m from the striker and on the leg side, so with
        // type 0 he gets it.
        const bool bNearOnHisSide = psFielder->type == 0 && v.x < 0.0f && std::hypot(v.x + 0.5f, v.z - 8.8f) < 10.0f;
        EXPECT_EQ(bHat, bNearOnHisSide) << iSlot;
        iHats += bHat;
    }
    // Guards against a field in which nobody qualifies, where the comparison above would hold with
    // no hat given.
    EXPECT_EQ(iHats, 1);
}
