// The fifteen player models: the element and player tables, the team built from model
// files, the level-of-detail rule, bats, shirt numbers and the umpires.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "engine/world/world.h"
#include "lib/match/record/record.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/scene_kit/kit_scene.h"
#include "tests/scene_pose/pose_support.h"
#include "tests/support/log_capture.h"

namespace {

// What the level-of-detail rule asks of the match, the replay, the cut-scene and the camera.
struct S_World {
    // Compared against distance limits by the level rule: the cases below put the near limit
    // between 0.14 and 0.2 and the far limit between 0.2 and 0.3, with larger values meaning
    // farther away.
    float fMeasure = 0.5f;
    int bDelivery = 0;
    int bReplay = 0;
    int bCutScene = 0;
    // A count above zero puts the slot in the cut-scene's cast; at zero its entry in aiCastLOD is
    // ignored.
    int aiCastAnims[kEnginePlayerSlots] = {};
    // A level from 0 to 2 asks for that level, and -1 leaves the choice to the distance.
    int aiCastLOD[kEnginePlayerSlots] = {};
    // Numbers MatchRandom hands out, front first; a test queues one for each draw it expects.
    std::vector<int> aiRandom;
};
// One object lives for the whole test program, so what a test sets stays set for the next one. The
// level tests therefore assign a fresh S_World before they set their own values.
S_World& World()
{
    static S_World s;
    return s;
}

}  // namespace

// These functions stand outside the unnamed namespace because the scene code calls them by name:
// they need external linkage for the linker to bind those calls here. Each answers from World(),
// which lets a test steer the rule without a match, a replay or a camera.
float engineGetPlayerLODMeasure(S_GameEngine*, int) { return World().fMeasure; }
int BallIsDeliveryLive(void) { return World().bDelivery; }
int ReplayIsPlaying(void) { return World().bReplay; }
int CutSceneCastIsActive(void) { return World().bCutScene; }
int CutSceneCastAnimationCount(int iSlot) { return World().aiCastAnims[iSlot]; }
int CutSceneCastPlayerLOD(int iSlot) { return World().aiCastLOD[iSlot]; }
int MatchRandom(void)
{
    // An empty queue gives 0 instead of reading the front of an empty vector, which would be
    // undefined.
    if (World().aiRandom.empty())
        return 0;
    // The value is copied before the erase, which moves the rest of the queue down over it.
    const int r = World().aiRandom.front();
    World().aiRandom.erase(World().aiRandom.begin());
    return r;
}

namespace {

using kit_scene::KitScene;

// ---------------------------------------------------------------------------------------
// Tables

TEST(PlayerTablesTest, TheElementTableListsEveryElementsThreeLevelsThenEveryShadowGeometry)
{
    const S_TeamElementRow* pasRows = PlayerElementTable();
    // An assert, since the loops below index the rows by this count: 56 elements times 3 levels
    // make rows 0 to 167, and 56 shadow rows follow.
    ASSERT_EQ(kPlayerElementRows, 224);
    for (int r = 0; r < kPlayerElementRows; ++r) {
        // Row 10 is element 3 at level 1 (10 / 3 and 10 % 3); row 172 is the shadow row of element
        // 4 (172 - 168).
        const int iElement = r < 168 ? r / 3 : r - 168;
        EXPECT_EQ(pasRows[r].iElement, iElement) << r;
        EXPECT_EQ(pasRows[r].iLevel, r < 168 ? r % 3 : 6) << r;
        EXPECT_EQ(pasRows[r].iType, 2) << r;
    }
    // The row rule turned round: element 30 at level 1 is row 91, element 4 at level 6 is row 172.
    // A row without a file gives an empty string, because a std::string may not be made from a
    // null pointer.
    auto Name = [&](int iElement, int iLevel) -> std::string {
        const int r = iLevel == 6 ? 168 + iElement : 3 * iElement + iLevel;
        return pasRows[r].pszFile != nullptr ? pasRows[r].pszFile : "";
    };
    struct Case {
        int iElement, iLevel;
        const char* pszFile;
    };
    // Level 0 is the most detailed. The shadow rows listed with a file name the same one as the
    // low level, and a lower level may reuse a finer file: element 49 shows hat_hi.dff at level 1.
    // Letter case counts in the comparison, so ump_med.DFF and face1k.dff are expected exactly as
    // spelt.
    const Case kCases[] = {
        {0, 0, "Batsman_H_Body00.dff"}, {0, 2, "Batsman_L_Body00.dff"}, {0, 6, "Batsman_L_Body00.dff"},
        {2, 1, "Bowler_M_Body00.dff"},  {3, 6, "Keeper_L_Body00.dff"},  {4, 1, "ump_med.DFF"},
        {4, 6, "ump_low.DFF"},          {15, 0, "face1k.dff"},          {15, 1, ""},
        {22, 0, "face2g.dff"},          {29, 0, "face3g.dff"},          {30, 1, "hair10_m.dff"},
        {30, 2, ""},                    {31, 2, "hair11_l.dff"},        {31, 6, ""},
        {32, 1, ""},                    {33, 2, "hair13_l.dff"},        {34, 1, "hair1a_m.dff"},
        {42, 0, "hair9a.dff"},          {42, 2, ""},                    {43, 2, "hair12_m.dff"},
        {44, 0, "face1a.DFF"},          {47, 1, "hair1a_m.dff"},        {49, 1, "hat_hi.dff"},
        {50, 0, "face4a.DFF"},          {55, 0, "face4f.DFF"},          {55, 6, ""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Name(c.iElement, c.iLevel), c.pszFile) << c.iElement << " " << c.iLevel;
    // Counts the rows that name a file, with levels 0 to 2 in the first three places and the
    // shadow rows in the last.
    int aiNamed[4] = {};
    for (int r = 0; r < kPlayerElementRows; ++r)
        if (pasRows[r].pszFile != nullptr)
            ++aiNamed[r < 168 ? r % 3 : 3];
    // Every element has a model at level 0; the coarser levels and the shadows have gaps, with 21,
    // 8 and 5 files for the same 56 elements.
    EXPECT_EQ(aiNamed[0], 56);
    EXPECT_EQ(aiNamed[1], 5 + 3 + 9 + 1 + 2 + 1);
    EXPECT_EQ(aiNamed[2], 5 + 2 + 1);
    EXPECT_EQ(aiNamed[3], 5);
}

TEST(PlayerTablesTest, TheFifteenSlotsWearTheirRolesElements)
{
    // In these cases the low byte of iGoid is the slot and the byte above it equals the body
    // element: 0x20b is slot 11 with body 2. A hair element of -1 means the slot wears none, as
    // for both umpires.
    struct Case {
        int iSlot, iGoid, iBody, iHead, iHair;
    };
    for (const Case& c : {Case{0, 0x000, 0, 5, 32}, Case{1, 0x001, 0, 6, 32}, Case{2, 0x102, 1, 44, 45},
                          Case{3, 0x203, 2, 46, 47}, Case{11, 0x20b, 2, 46, 47}, Case{12, 0x30c, 3, 48, 49},
                          Case{13, 0x40d, 4, 50, -1}, Case{14, 0x40e, 4, 50, -1}}) {
        const S_PlayerSlotRow* p = PlayerSlotRow(c.iSlot);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->iGoid, c.iGoid);
        EXPECT_EQ(p->aiElements[0], c.iBody) << c.iSlot;
        EXPECT_EQ(p->aiElements[1], c.iHead) << c.iSlot;
        EXPECT_EQ(p->aiElements[2], c.iHair) << c.iSlot;
    }
    // One past the last slot and one below the first both give null, so a caller can test the row
    // instead of the range.
    EXPECT_EQ(PlayerSlotRow(15), nullptr);
    EXPECT_EQ(PlayerSlotRow(-1), nullptr);
}

// The pick comes from a single random number. The cases agree with taking the second lowest byte
// and the lowest byte, each modulo 6, as first and second umpire, and moving the first on by one
// when both are equal.
TEST(PlayerTablesTest, TheTwoUmpiresAreNeverTheSame)
{
    struct Case {
        int iRandom, iFirst, iSecond;
    };
    // 0xC0D has 12 and 13, giving 0 and 1. 0x505 has 5 twice, so the first moves on and wraps
    // round to 0. In 0x7FFF0B06 the upper half changes nothing: 11 and 6 give 5 and 0.
    for (const Case& c : {Case{0x303, 4, 3}, Case{0x505, 0, 5}, Case{0x102, 1, 2}, Case{0xC0D, 0, 1},
                          Case{0xF0F, 4, 3}, Case{0x7FFF0B06, 5, 0}, Case{0, 1, 0}}) {
        int a = -1, b = -1;
        PickUmpiresFrom(c.iRandom, &a, &b);
        EXPECT_EQ(a, c.iFirst) << std::hex << c.iRandom;
        EXPECT_EQ(b, c.iSecond) << std::hex << c.iRandom;
    }
    // 4096 values in a row run through every pairing of the low four bits with bits 8 to 11, and
    // so through the equal pairs where the first has to move.
    for (int r = 0; r < 0x1000; ++r) {
        int a = -1, b = -1;
        PickUmpiresFrom(r, &a, &b);
        ASSERT_TRUE(a >= 0 && a < kUmpires && b >= 0 && b < kUmpires && a != b) << r;
    }
    // Each PickUmpires call must draw just one number: a second draw in the first call would use
    // up 0x505, and the next call would get 0 and pick 1 and 0.
    World().aiRandom = {0x303, 0x505};
    PickUmpires();
    EXPECT_EQ(MatchGetRecord()->m_acUmpire[0], 4);
    EXPECT_EQ(MatchGetRecord()->m_acUmpire[1], 3);
    PickUmpires();
    EXPECT_EQ(MatchGetRecord()->m_acUmpire[0], 0);
    EXPECT_EQ(MatchGetRecord()->m_acUmpire[1], 5);
}

// ---------------------------------------------------------------------------------------
// Level of detail

TEST(PlayerLODTest, TheDisplaySettingForcesALevel)
{
    World() = S_World{};
    // The setting counts up with quality and the level counts down, so the level is 3 minus the
    // setting. Distance must not matter, hence the same answer at 0.0, 0.2 and 0.9.
    for (const auto& [iSetting, iLevel] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 0}}) {
        theGame()->Settings.LOD = iSetting;
        for (float fMeasure : {0.0f, 0.2f, 0.9f}) {
            World().fMeasure = fMeasure;
            for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
                EXPECT_EQ(PlayerLODCallBack(nullptr, iSlot, nullptr), iLevel) << iSetting << " " << iSlot;
        }
    }
    // The game record outlives the test. Zero hands the choice back to the distance rule, so later
    // tests are not held to a forced level.
    theGame()->Settings.LOD = 0;
}

TEST(PlayerLODTest, DistanceDeliveryAndReplayDecideTheLevel)
{
    theGame()->Settings.LOD = 0;
    struct Case {
        const char* pszWhat;
        float fMeasure;
        int bDelivery, bReplay;
        int aiLevels[kEnginePlayerSlots];
    };
    // Level 0 is kept for replays: outside them even a near player gets 1. In a live delivery
    // slots 3 to 12 drop to 2 at any distance, while slots 0 to 2 and the umpires in 13 and 14
    // follow the distance. A replay overrides the delivery, as the last row shows.
    const Case kCases[] = {
        {"near, outside replays, is medium", 0.1f, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"middle distance", 0.2f, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"far", 0.3f, 0, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"near in a replay", 0.14f, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"fielders low in a delivery", 0.0f, 1, 0, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1}},
        {"far in a delivery", 0.5f, 1, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"a delivery's replay", 0.1f, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : kCases) {
        // Starting from defaults in each case keeps a flag or cast entry from an earlier case or
        // test out of this one.
        World() = S_World{};
        World().fMeasure = c.fMeasure;
        World().bDelivery = c.bDelivery;
        World().bReplay = c.bReplay;
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
            EXPECT_EQ(PlayerLODCallBack(nullptr, iSlot, nullptr), c.aiLevels[iSlot]) << c.pszWhat << " " << iSlot;
    }
}

// Walks through the order of the rule: slots outside the cast follow the distance alone, cast
// members may name a level, and the far limit still beats a wish for level 0.
TEST(PlayerLODTest, ACutScenesCastChoosesItsOwnLevels)
{
    theGame()->Settings.LOD = 0;
    World() = S_World{};
    World().bCutScene = 1;
    World().fMeasure = 0.2f;
    World().aiCastAnims[2] = 1;
    World().aiCastLOD[2] = 2;
    World().aiCastAnims[3] = 1;
    World().aiCastLOD[3] = 0;
    World().aiCastAnims[4] = 1;
    World().aiCastLOD[4] = -1;
    // Slot 5 names level 2 but has no animations, so it is outside the cast and must come out at
    // 1.
    World().aiCastAnims[5] = 0;
    World().aiCastLOD[5] = 2;
    EXPECT_EQ(PlayerLODCallBack(nullptr, 0, nullptr), 1);
    EXPECT_EQ(PlayerLODCallBack(nullptr, 2, nullptr), 2);  // its own level
    EXPECT_EQ(PlayerLODCallBack(nullptr, 3, nullptr), 0);  // 0 while near enough
    EXPECT_EQ(PlayerLODCallBack(nullptr, 4, nullptr), 1);  // no override: the distance
    EXPECT_EQ(PlayerLODCallBack(nullptr, 5, nullptr), 1);  // not in the cast
    // Being in the cast has the effect a replay has: at 0.1 slot 4 gets level 0, where a near
    // player outside both would get 1.
    World().fMeasure = 0.1f;
    EXPECT_EQ(PlayerLODCallBack(nullptr, 4, nullptr), 0);  // in the cast, near
    // Beyond the far limit slot 3 drops to 2 although it asked for 0.
    World().fMeasure = 0.4f;
    EXPECT_EQ(PlayerLODCallBack(nullptr, 3, nullptr), 2);
}

// ---------------------------------------------------------------------------------------
// Shirt numbers, umpires, bats

class PlayersTest : public KitScene {
protected:
    // The base set-up comes first because KitTeam dresses the players of the engine record it
    // makes. Clearing the match record gives each test zero shirts and umpire numbers to start
    // from.
    void SetUp() override
    {
        KitScene::SetUp();
        KitTeam();
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        // Tests point the keeper and fielder entries of the shared game record at their own cards;
        // the old pointers are put back in TearDown.
        m_pSavedKeeper = theGame()->pKeeperPlayer;
        for (int k = 0; k < kFielderRecords; ++k)
            m_apSavedFielders[k] = theGame()->fielder[k].psPlayer;
    }
    void TearDown() override
    {
        theGame()->pKeeperPlayer = m_pSavedKeeper;
        for (int k = 0; k < kFielderRecords; ++k)
            theGame()->fielder[k].psPlayer = m_apSavedFielders[k];
        KitScene::TearDown();
    }
    // Returns a pointer into the match record itself, so nothing has to be freed, and a second
    // call for the same row changes the shirt of the same card.
    static CRICKETPLAYER* Card(int iRow, int iShirt)
    {
        CRICKETPLAYER* p = &MatchGetRecord()->m_asBatting[0][iRow];
        p->m_ucShirt = static_cast<uint8_t>(iShirt);
        return p;
    }

    CRICKETPLAYER* m_pSavedKeeper = nullptr;
    CRICKETPLAYER* m_apSavedFielders[kFielderRecords] = {};
};

TEST_F(PlayersTest, ShirtNumbersGoOnTheThirteenPlayersOnTheField)
{
    std::vector<std::string> asNumbers;
    for (int i = 0; i < 100; ++i) {
        char sz[8];
        // Two digits with a leading zero, since the texture for shirt 7 is looked up as num07.
        snprintf(sz, sizeof(sz), "num%02d", i);
        asNumbers.push_back(sz);
    }
    E()->pNumbersDictionary = Textures(asNumbers);
    CRICKETMATCH* pMatch = MatchGetRecord();
    MatchSetBatsman1(pMatch, Card(0, 7));
    MatchSetBatsman2(pMatch, Card(1, 23));
    // The bowler is held as a reference made against the match record, not as a plain pointer like
    // the fielders.
    pMatch->m_pBowler1 = MatchRefMake(pMatch, Card(2, 99));
    // Fielder record k is shown by slot k + 3: shirt 40 must appear on slot 3 and shirt 47 on slot
    // 10.
    for (int k = 0; k < 9; ++k) {
        theGame()->fielder[k].psPlayer = &MatchGetRecord()->m_asBowling[1][k];
        theGame()->fielder[k].psPlayer->m_ucShirt = static_cast<uint8_t>(40 + k);
    }
    // Slot 11 loses its player after the loop, so it must keep the plain num texture it was built
    // with.
    theGame()->fielder[8].psPlayer = nullptr;
    theGame()->pKeeperPlayer = &MatchGetRecord()->m_asBowling[0][0];
    // Shirt 0 is a real number and gives num00; it does not mean that the shirt is blank.
    theGame()->pKeeperPlayer->m_ucShirt = 0;
    SetPlayerShirtNumbers(E());
    // Index 1 is the num material, which KitTeam puts after kit01 on each body.
    EXPECT_EQ(Shown(0, 0, 0).at(1), "num07");
    EXPECT_EQ(Shown(1, 0, 0).at(1), "num23");
    EXPECT_EQ(Shown(2, 1, 0).at(1), "num99");
    EXPECT_EQ(Shown(3, 2, 0).at(1), "num40");
    EXPECT_EQ(Shown(10, 2, 0).at(1), "num47");
    EXPECT_EQ(Shown(11, 2, 0).at(1), "num");  // no player in that place
    EXPECT_EQ(Shown(12, 3, 0).at(1), "num00");
    // Umpires get none; a missing player record changes nothing.
    EXPECT_EQ(Shown(13, 4, 0), (std::vector<std::string>{"face", "arm", "kit01"}));
    // A null card must leave the earlier number in place, not clear it.
    SetPlayerShirtNumber(E(), 0x000, nullptr);
    EXPECT_EQ(Shown(0, 0, 0).at(1), "num07");
    SetPlayerShirtNumber(E(), 0x000, Card(0, 8));
    EXPECT_EQ(Shown(0, 0, 0).at(1), "num08");
    SetPlayerShirtNumber(E(), 0x0ff, Card(0, 8));  // no such slot
    // With no engine or no matching slot, the call only has to return.
    SetPlayerShirtNumber(nullptr, 0x000, Card(0, 8));
}

TEST_F(PlayersTest, UmpiresWearTheirFacesArmsAndBuild)
{
    E()->pPlayersDictionary = Textures({"face4a", "face4b", "face4c", "face4d", "face4e", "face4f", "arm1", "arm2"});
    // Umpire number n wears face element 50 + n and the texture face4 with the letter at that
    // place: 2 gives 52 and face4c, 5 gives 55 and face4f.
    MatchGetRecord()->m_acUmpire[0] = 2;
    MatchGetRecord()->m_acUmpire[1] = 5;
    // Zeroed so that any size found after the call must have been written by it.
    for (int iSlot : {13, 14})
        for (auto& afPair : E()->EnginePlayers[iSlot].aBoneSizes)
            afPair[0] = afPair[1] = 0.0f;
    ApplyUmpireModels();
    struct Case {
        int iSlot, iFace, iBuild;
        const char *pszFace, *pszArm;
    };
    for (const Case& c : {Case{13, 52, 9, "face4c", "arm2"}, Case{14, 55, 9, "face4f", "arm2"}}) {
        EXPECT_EQ(RpTeamPlayerGetElement(Player(c.iSlot), 0), 4);
        EXPECT_EQ(RpTeamPlayerGetElement(Player(c.iSlot), 1), c.iFace);
        EXPECT_EQ(E()->EnginePlayers[c.iSlot].aPartIds[1], c.iFace);
        EXPECT_EQ(Shown(c.iSlot, c.iFace, 0), (std::vector<std::string>{c.pszFace}));
        // Both umpires wear body element 4, yet each shows his own face on it, so textures are
        // chosen per player and not on the shared model. The kit material keeps its texture.
        EXPECT_EQ(Shown(c.iSlot, 4, 0), (std::vector<std::string>{c.pszFace, c.pszArm, "kit01"}));
        const BoneSizePair* pa = BoneSizesGetType(c.iBuild);
        ASSERT_NE(pa, nullptr);
        for (int b = 0; b < kBoneSizeBones; ++b)
            EXPECT_EQ(E()->EnginePlayers[c.iSlot].aBoneSizes[b][0], pa[b][0]) << b;
        // The array has a place beyond the last bone of the build table; copying a build must stop
        // before it.
        EXPECT_EQ(E()->EnginePlayers[c.iSlot].aBoneSizes[kBoneSizeBones][0], 0.0f);
    }
    // Another player's face element is his own.
    EXPECT_EQ(Shown(12, 48, 0).size(), 0u);
    // An umpire number no umpire has (a damaged save) leaves that umpire as he is.
    MatchGetRecord()->m_acUmpire[0] = 9;
    // The second umpire gets a good number, to show that a bad first one does not stop him from
    // being dressed.
    MatchGetRecord()->m_acUmpire[1] = 0;
    // The capture has to exist before the call, or the line logged about umpire 9 would be missed.
    LogCapture sLog;
    ApplyUmpireModels();
    EXPECT_TRUE(sLog.Saw("ApplyUmpireModels"));
    EXPECT_EQ(RpTeamPlayerGetElement(Player(13), 1), 52);
    EXPECT_EQ(RpTeamPlayerGetElement(Player(14), 1), 50);
}

TEST_F(PlayersTest, BatsTakeTheirTexturesFromTheBatsDictionary)
{
    E()->pBatsDictionary = Textures({"bat01", "bat05", "bat34"});
    RwTexDictionary* pModels = Textures({"batskin", "grip"});
    RwTexDictionarySetCurrent(pModels);
    for (RpClump*& pBat : E()->apBatModels)
        pBat = scene_models::MakeClump({Named({"batskin", "grip"}), Named({"batskin"})});
    RwTexDictionarySetCurrent(nullptr);
    // Lists the texture names over all atomics of the bat in order, with an empty string for a
    // material that has none. The bats made above have two materials on one atomic and one on the
    // other, so three names.
    auto Names = [](RpClump* pBat) {
        std::vector<std::string> as;
        for (RpAtomic* pAtomic : scene_models::Atomics(pBat)) {
            RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
            for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
                RwTexture* p = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i));
                as.push_back(p != nullptr ? RwTextureGetName(p) : "");
            }
        }
        return as;
    };
    // Only the first atomic's materials lose theirs.
    BatModelReleaseTextures(E()->apBatModels[0]);
    RpGeometry* pFirst = RpAtomicGetGeometry(engineGetFirstAtomic(E()->apBatModels[0]));
    for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pFirst); ++i)
        EXPECT_EQ(RpMaterialGetTexture(RpGeometryGetMaterial(pFirst, i)), nullptr);
    const std::vector<std::string> asReleased = Names(E()->apBatModels[0]);
    // As many empty names as the first atomic has materials: the other atomic still has its
    // texture.
    EXPECT_EQ(std::count(asReleased.begin(), asReleased.end(), ""), RpGeometryGetNumMaterials(pFirst));
    EXPECT_EQ(asReleased.size(), 3u);
    // Texture numbers count from 0 and names from 1, so 4 is bat05 and 33 is bat34. The batsman
    // number 7 reaches the second bat, and the texture goes on every material, the second atomic's
    // included.
    SetBatsmanBatTexture(E(), 0, 4);
    SetBatsmanBatTexture(E(), 7, 33);
    EXPECT_EQ(Names(E()->apBatModels[0]), (std::vector<std::string>{"bat05", "bat05", "bat05"}));
    EXPECT_EQ(Names(E()->apBatModels[1]), (std::vector<std::string>{"bat34", "bat34", "bat34"}));
    // Number 20 asks for bat21. The bat must not go on showing bat34, so a failed lookup clears
    // the materials.
    SetBatsmanBatTexture(E(), 1, 20);  // not in the dictionary: no texture
    EXPECT_EQ(Names(E()->apBatModels[1]), (std::vector<std::string>{"", "", ""}));
    ClearBatsmanBatTextures(E());
    EXPECT_EQ(Names(E()->apBatModels[0]), (std::vector<std::string>{"", "", ""}));
    // The dictionary still holds its bats.
    EXPECT_TRUE(Holds(E()->pBatsDictionary, "bat05"));
    // Null arguments must be accepted without effect.
    ClearBatsmanBatTextures(nullptr);
    BatModelSetTexture(nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------
// The team from model files

class CricketTeamTest : public KitScene {
protected:
    // Writes only a handful of the models the element table names, so the same build shows both
    // loaded elements and gaps. Everything here has to be in place before a test calls
    // engineBuildCricketTeam.
    void SetUp() override
    {
        KitScene::SetUp();
        m_sFolder = std::string(SceneDataRoot()) + "Players\\Models\\";
        E()->pPlayersDictionary = Textures({"dual_dummy", "skin", "face1", "batskin", "kit01"});
        m_apDictionaries.clear();  // the scene's now
        // Of these models only the detailed batsman body carries a skeleton, yet the test below
        // finds one on each of the fifteen players.
        Write("Batsman_H_Body00.dff", Named({"kit01", "skin"}, 11), true);
        Write("Batsman_M_Body00.dff", Named({"kit01", "skin"}, 11), false);
        Write("Batsman_L_Body00.dff", Named({"kit01"}, 11), false);
        Write("ump_hi.DFF", Named({"skin"}, 11), false);
        Write("face1a.dff", Named({"face1"}, 11), false);
        Write("hair12.dff", Named({"skin"}, 11), false);
        Write("face4a.DFF", Named({"face1"}, 11), false);
        Write("Batsman_Bat.dff", Named({"batskin"}, 11), false);
        E()->AnimationList[0] = scene_pose::AnimFromChunk(scene_pose::AnimChunk(0.1f, scene_pose::BaseKey));
        ASSERT_NE(E()->AnimationList[0], nullptr);
    }
    void TearDown() override
    {
        // Goes before the base tear-down, while the engine still runs, and takes care of the
        // dictionary that SetUp struck from the fixture's own list.
        UnloadPlayerTextures(E());
        RtAnimAnimationDestroy(static_cast<RtAnimAnimation*>(E()->AnimationList[0]));
        // The animation belongs to the test and is destroyed here; clearing the entry keeps the
        // base tear-down from meeting a dangling pointer.
        E()->AnimationList[0] = nullptr;
        KitScene::TearDown();
    }
    // With bSkeleton the hierarchy is set on a child frame of the clump, and this is done before
    // the file is written so that the skeleton is saved with the model.
    void Write(const char* pszFile, RpGeometry* pGeometry, bool bSkeleton)
    {
        RpClump* pClump = scene_models::MakeClump({pGeometry});
        if (bSkeleton) {
            RwFrame* pBones = RwFrameCreate();
            RwFrameAddChild(RpClumpGetFrame(pClump), pBones);
            std::vector<RwUInt32> aFlags = scene_pose::NodeFlags();
            RpHAnimFrameSetHierarchy(pBones, RpHAnimHierarchyCreate(scene_pose::kNodes, aFlags.data(), nullptr, 0,
                                                                    static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame))));
        }
        scene_models::WriteClumpFile(m_sFolder + pszFile, pClump);
    }
    // Level 6 asks for the shadow geometry, as in the element table. The result is null where no
    // model was loaded.
    static RpAtomic* At(RpTeam* pTeam, int iLevel, int iElement)
    {
        return RpTeamDictionaryGetLODElement(RpTeamGetDictionary(pTeam), static_cast<RwUInt32>(iLevel),
                                             static_cast<RwUInt32>(iElement));
    }

    std::string m_sFolder;
};

TEST_F(CricketTeamTest, TheTeamOfFifteenIsBuiltFromTheElementTable)
{
    // The build loads with the players' dictionary, so an unrelated one is made current first to
    // prove that the caller's choice is put back.
    RwTexDictionary* pCurrent = Textures({"other"});
    RwTexDictionarySetCurrent(pCurrent);
    // The build logs more lines than the log's queue holds: they are taken as they come.
    LogCapture sLog;
    std::vector<std::string> asLines;
    std::atomic<bool> bBuilt{false};
    // Empties the log while the build runs. Until the join only this thread touches asLines, so
    // the vector needs no lock.
    std::thread reader([&] {
        for (bool bLast = false; !bLast;) {
            // The flag is read before the lines are taken, so one more Take always follows the
            // finished build. Read afterwards, lines logged between the last Take and the flag
            // would be lost.
            bLast = bBuilt.load();
            for (std::string& s : sLog.Take())
                asLines.push_back(std::move(s));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    RpTeam* pTeam = engineBuildCricketTeam(E());
    bBuilt = true;
    // Joined before the first ASSERT: a failing one returns from the test, and destroying a thread
    // that is still joinable ends the program.
    reader.join();
    ASSERT_NE(pTeam, nullptr);
    EXPECT_EQ(E()->TeamObject, pTeam);
    EXPECT_EQ(RwTexDictionaryGetCurrent(), pCurrent);
    auto Logged = [&](const std::string& sText) {
        for (const std::string& s : asLines)
            if (s.find(sText) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(Logged("Loading Bat Model " + m_sFolder + "Batsman_Bat.dff ..."));
    EXPECT_TRUE(Logged("Cricket Team Created."));

    EXPECT_EQ(RpTeamGetNumberOfPlayers(pTeam), 15u);
    // Three elements a player: body, head and hair, in the order of aiElements.
    EXPECT_EQ(RpTeamGetNumberOfElements(pTeam), 3u);
    EXPECT_EQ(RpTeamDictionaryGetNumberOfElements(RpTeamGetDictionary(pTeam)), 56u);
    EXPECT_FLOAT_EQ(RpTeamGetLODFarRange(pTeam), 1500.0f);
    RpTeamLODCallBack pfnLOD = nullptr;
    void* pData = nullptr;
    RpTeamGetLODCallBack(pTeam, &pfnLOD, &pData);
    // The same function the level tests above call directly, here installed as the team's own
    // rule.
    EXPECT_EQ(pfnLOD, &PlayerLODCallBack);
    // Pairs of level and element that have a file from SetUp. Batsman_L_Body00.dff serves twice,
    // for element 0 at level 2 and as its shadow at level 6.
    for (const auto& [iLevel, iElement] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {6, 0}, {0, 4},
                                                                          {0, 5}, {0, 32}, {0, 50}})
        EXPECT_NE(At(pTeam, iLevel, iElement), nullptr) << iLevel << " " << iElement;
    // No file was written for these, so their places stay null and the build still succeeds.
    for (const auto& [iLevel, iElement] : std::vector<std::pair<int, int>>{{1, 4}, {0, 1}, {1, 5}, {0, 6}})
        EXPECT_EQ(At(pTeam, iLevel, iElement), nullptr) << iLevel << " " << iElement;

    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        const S_PlayerSlotRow* psRow = PlayerSlotRow(iSlot);
        RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, iSlot);
        EXPECT_EQ(E()->EnginePlayers[iSlot].iId, psRow->iGoid);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(E()->EnginePlayers[iSlot].aPartIds[i], psRow->aiElements[i]) << iSlot;
            // The umpires have -1 for hair, so there is no element to compare in that place.
            if (psRow->aiElements[i] >= 0)
                EXPECT_EQ(RpTeamPlayerGetElement(pPlayer, static_cast<RwUInt32>(i)), psRow->aiElements[i]) << iSlot;
        }
        // Each player stands in the base pose of his own skeleton.
        RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(E(), iSlot);
        ASSERT_NE(pSkeleton, nullptr) << iSlot;
        // An assert, because the loop below reads 25 matrices.
        ASSERT_EQ(pSkeleton->nodeCount, 25);
        const RwMatrix* pm = RpHAnimHierarchyGetMatrixArray(pSkeleton);
        ASSERT_NE(pm, nullptr);
        // Checks the position and the diagonal of each bone matrix for infinities and NaN, as a
        // pose from bad keys or an unset matrix could leave.
        for (int b = 0; b < 25; ++b)
            for (float f : {pm[b].pos.x, pm[b].pos.y, pm[b].pos.z, pm[b].right.x, pm[b].up.y, pm[b].at.z})
                ASSERT_TRUE(std::isfinite(f)) << iSlot << " " << b;
    }
    // Two bats of one model, without textures until a batsman's is chosen.
    for (RpClump* pBat : E()->apBatModels) {
        ASSERT_NE(pBat, nullptr);
        RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(pBat));
        for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i)
            EXPECT_EQ(RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i)), nullptr);
    }
    // Two separate clumps, so that a texture set on one batsman's bat does not show on the
    // other's.
    EXPECT_NE(E()->apBatModels[0], E()->apBatModels[1]);
    // Destroying the team takes the bats with it, and the record must not keep pointers to either.
    engineDestroyTeam(E());
    EXPECT_EQ(E()->TeamObject, nullptr);
    EXPECT_EQ(E()->apBatModels[0], nullptr);
}

TEST_F(CricketTeamTest, WithoutModelsTheTeamStillHasItsPlayersAndNoBats)
{
    // Removes the models SetUp has just written. Missing files must not fail the build: the team
    // and its fifteen players are made, with empty elements and null bats.
    std::filesystem::remove_all("Players");
    RpTeam* pTeam = engineBuildCricketTeam(E());
    ASSERT_NE(pTeam, nullptr);
    EXPECT_EQ(RpTeamGetNumberOfPlayers(pTeam), 15u);
    EXPECT_EQ(At(pTeam, 0, 0), nullptr);
    EXPECT_EQ(E()->apBatModels[0], nullptr);
    EXPECT_EQ(E()->apBatModels[1], nullptr);
    EXPECT_EQ(engineBuildCricketTeam(nullptr), nullptr);
}

}  // namespace
