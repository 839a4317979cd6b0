// Roster management over the real program and its generated data (the null device): the
// screen set loads with the editor's pages, the viewer's scene shows slot 2 alone, the editor
// screens take every editor field of the generated players and give it back, and the front
// end's render pass draws the player on the editor's pages. The cases run in the order
// written, on the one program start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/team/team.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/scene/team/team.h"
#include "lib/tournament/tournament.h"
#include "platform/device/device.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/tournament/roster_scene.h"

namespace {

using namespace playerfield;

class RosterScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_bStarted = roster_scene::Start("null", &s_sWhy); }
    static void TearDownTestSuite() { roster_scene::Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_bStarted) << s_sWhy;
        FeDriveForget();
    }

    // The editor fields of a record that the screens carry, as text, one field a line.
    static std::vector<std::string> EditorFields(const CRICKETPLAYER* p)
    {
        static const PLAYERFIELD kasFields[] = {
            kBatPositionClass, kBatMentality, kLeftHandBat, kBowlerType, kBowlMentality, kLeftHandThrow, kFieldPos1,
            kFieldPos2, kStar, kConcentration, kAttack, kDefence, kOffSide, kLegSide, kStraight, kFrontFoot,
            kBackFoot, kAgainstSpin, kAgainstPace, kAgainstSwing, kBattingSkill, kCaptaincy, kResilience,
            kSpecialDelivery, kToLeftHanders, kToRightHanders, kDiscipline, kAccuracy, kSeam, kBouncer, kSlowerBall,
            kSpin, kArmBall, kGoogly, kFlipper, kInswing, kOutswing, kArmStrength, kFieldingAccuracy, kAgility,
            kTemperament, kConsistency, kRunningSpeed, kThrowing, kCatching};
        std::vector<std::string> as;
        for (const PLAYERFIELD& f : kasFields)
            as.push_back(std::to_string(f.usOffset) + ":" + std::to_string(f.ucShift) + "=" +
                         std::to_string(PlayerFieldGet(p, f)));
        as.push_back("weak=" + std::to_string(p->m_uTraitsA & 0xFF));
        as.push_back("shots=" + std::to_string(p->m_uTraitsB & 0x1FFF));
        as.push_back("skills=" + std::to_string(p->m_uSpecial & 0x1FFFF));
        as.push_back("captain=" + std::to_string(p->m_ucCaptaincy));
        as.push_back("nation=" + std::to_string(p->m_uNation));
        return as;
    }

    static bool s_bStarted;
    static std::string s_sWhy;
};
bool RosterScreensTest::s_bStarted = false;
std::string RosterScreensTest::s_sWhy;

TEST_F(RosterScreensTest, TheSetLoadsTheEditorPagesWithTheirControls)
{
    EXPECT_EQ(roster_scene::g_iFilesRead, 17);
    struct CONTROL {
        int iScreen, iWindow, iControl;
        uint32_t eType;
    };
    const CONTROL asControls[] = {
        {197, 1, 25, FEBT_TOGGLEBUTTON},  {197, 1, 30, FEBT_TOGGLEBUTTON},  {197, 1, 35, FEBT_TOGGLEBUTTON},
        {197, 1, 40, FEBT_TOGGLEBUTTON},  {197, 1, 45, FEBT_TOGGLEBUTTON},  {197, 1, 50, FEBT_TOGGLEBUTTON},
        {197, 1, 55, FEBT_TOGGLEBUTTON},  {197, 1, 67, FEBT_TEXTBUTTON},    {197, 1, 5000, FEBT_3DBUTTON},
        {199, 700, 716, FEBT_TOGGLEBUTTON}, {199, 700, 771, FEBT_TOGGLEBUTTON}, {200, 500, 511, FEBT_SLIDER},
        {200, 500, 513, FEBT_TEXTBUTTON}, {201, 300, 417, FEBT_TOGGLEBUTTON}, {202, 600, 676, FEBT_SLIDER},
        {203, 800, 861, FEBT_TOGGLEBUTTON}, {204, 300, 402, FEBT_TOGGLEBUTTON}, {207, 0, 21, FEBT_TEXTBUTTON},
    };
    for (const CONTROL& c : asControls) {
        const FeButton* ps = FeGetScreenButton(c.iScreen, c.iWindow, c.iControl);
        ASSERT_NE(ps, nullptr) << c.iScreen << "/" << c.iWindow << "/" << c.iControl;
        EXPECT_EQ(ps->eType, c.eType) << c.iScreen << "/" << c.iWindow << "/" << c.iControl;
    }
    // The layer over the player on every page that shows him.
    for (int iScreen : {197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 244})
        EXPECT_NE(FeGetScreenWindow(iScreen, 333), nullptr) << iScreen;
}

TEST_F(RosterScreensTest, TheViewerSceneShowsSlotTwoAloneInItsLights)
{
    S_GameEngine* psEngine = theGameEngine();
    ASSERT_NE(psEngine->TeamObject, nullptr);
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
        EXPECT_EQ(engineIsPlayerActive(psEngine, iSlot) != 0, iSlot == 2) << iSlot;
    for (RpLight* pLight : psEngine->LightSlots)
        EXPECT_NE(pLight, nullptr);
    ASSERT_NE(PlayerViewerGetModel(), nullptr);
    EXPECT_EQ(PlayerViewerGetModel(), engineGetPlayerPosition(psEngine, 2));
    // A new player's look: face 1 on the head (part 6), hair model 0 (part 30).
    PlayerEditorNewPlayer();
    PlayerViewerSyncModel();
    EXPECT_EQ(psEngine->EnginePlayers[2].aPartIds[1], 6);
    EXPECT_EQ(psEngine->EnginePlayers[2].aPartIds[2], 30);
    EXPECT_EQ(psEngine->EnginePlayers[2].bLookAtBall, 0);
}

TEST_F(RosterScreensTest, GeneratedPlayersGoToTheScreensAndBackWhole)
{
    const CRICKETPLAYER* pTable = PlayerDbReadTable();
    int iChecked = 0;
    for (int i = 0; i < kPlayerDbCount && iChecked < 40; i += 7) {
        if (pTable[i].m_usId == 0)
            continue;
        ++iChecked;
        CRICKETPLAYER sOriginal = pTable[i];
        CRICKETPLAYER* pEdited = PlayerEditorGetPlayer();
        *pEdited = sOriginal;
        PlayerEditorSyncScreenWithPlayer();
        // Everything the screens carry is forgotten in the record, then read back.
        CRICKETPLAYER sBlank;
        memset(&sBlank, 0, sizeof(sBlank));
        *pEdited = sBlank;
        pEdited->m_uNation = sOriginal.m_uNation;
        PlayerEditorSyncPlayerWithScreen();
        // A rating is shown as a percentage: a rating that the percentage does not give back
        // (the curve is not one to one) comes back as the one it shows.
        CRICKETPLAYER sExpected = sOriginal;
        for (const PLAYERFIELD& f : {kConcentration, kAttack, kDefence, kOffSide, kLegSide, kStraight, kFrontFoot,
                                     kBackFoot, kAgainstSpin, kAgainstPace, kAgainstSwing, kBattingSkill, kCaptaincy,
                                     kResilience, kSpecialDelivery, kToLeftHanders, kToRightHanders, kDiscipline,
                                     kAccuracy, kSeam, kBouncer, kSlowerBall, kSpin, kArmBall, kGoogly, kFlipper,
                                     kInswing, kOutswing, kArmStrength, kFieldingAccuracy, kAgility, kTemperament,
                                     kConsistency, kRunningSpeed, kThrowing, kCatching})
            PlayerFieldSet(&sExpected, f,
                           PlayerPercentToRating(PlayerRatingToPercent((int)PlayerFieldGet(&sOriginal, f))));
        if (PlayerEditorNationBit(PlayerEditorNationCode(sOriginal.m_uNation)) != sOriginal.m_uNation)
            sExpected.m_uNation = 1;
        EXPECT_EQ(EditorFields(pEdited), EditorFields(&sExpected)) << "player " << sOriginal.m_usId;
    }
    EXPECT_GE(iChecked, 20);
}

TEST_F(RosterScreensTest, EveryRatingTheScreensShowComesBackAsItIs)
{
    // The shown percentage of each rating 0..62 gives back a rating showing the same.
    for (int r = 0; r <= 62; ++r) {
        const int iBack = PlayerPercentToRating(PlayerRatingToPercent(r));
        EXPECT_EQ(PlayerRatingToPercent(iBack), PlayerRatingToPercent(r)) << r;
    }
}

TEST_F(RosterScreensTest, ANationWordOfSeveralNationsShowsAusAndIsWrittenBackAsOne)
{
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    PlayerEditorNewPlayer();
    p->m_uNation = 0x3fff;
    PlayerEditorSyncScreenWithPlayer();
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(197, 1, 55)), "aus");
    const CRICKETTEAM* pAus = TeamGetById(TeamGetNationFromBit(1));
    ASSERT_NE(pAus, nullptr);
    const char szGlyph[2] = {static_cast<char>(pAus->m_uFlagGlyph), '\0'};
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(197, 1, 67)), szGlyph);
    PlayerEditorSyncPlayerWithScreen();
    EXPECT_EQ(p->m_uNation, 1u);

    p->m_uNation = 1024;
    PlayerEditorSyncScreenWithPlayer();
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(197, 1, 55)), "saf");
    PlayerEditorSyncPlayerWithScreen();
    EXPECT_EQ(p->m_uNation, 1024u);
}

TEST_F(RosterScreensTest, CheckBoxesShowTheirBitsBesideTheirLabels)
{
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    PlayerEditorNewPlayer();
    p->m_uTraitsA = 1u << 6;    // control 312 of screen 201
    p->m_uSpecial = 1u << 16;   // control 402 of screen 204
    PlayerEditorSyncScreenWithPlayer();
    struct BOX {
        int iScreen, iControl;
        const char* pszShown;
    };
    for (const BOX& b : {BOX{201, 312, "A"}, BOX{201, 327, " "}, BOX{204, 402, "A"}, BOX{204, 312, " "}}) {
        FeButton* psBox = FeGetScreenButton(b.iScreen, 300, b.iControl);
        FeButton* psLabel = FeGetScreenButton(b.iScreen, 300, b.iControl - 1);
        ASSERT_NE(psBox, nullptr);
        ASSERT_NE(psLabel, nullptr);
        EXPECT_STREQ(FeButtonGetText(psBox), b.pszShown) << b.iScreen << "/" << b.iControl;
        int16_t sBoxX = 0, sBoxY = 0, sLabelX = 0, sLabelY = 0;
        FeButtonGetX(psBox, &sBoxX);
        FeButtonGetY(psBox, &sBoxY);
        FeButtonGetX(psLabel, &sLabelX);
        FeButtonGetY(psLabel, &sLabelY);
        EXPECT_EQ(sBoxX, sLabelX - 15);
        EXPECT_EQ(sBoxY, sLabelY + 2);
    }
    // The sliders show the percentage and their texts the number.
    EXPECT_EQ(FeGetScreenButton(200, 500, 511)->sSlider.sValue, PlayerRatingToPercent(PlayerPercentToRating(50)));
    EXPECT_STREQ(FeButtonGetText(FeGetScreenButton(200, 500, 513)),
                 std::to_string(PlayerRatingToPercent(PlayerPercentToRating(50))).c_str());
}

TEST_F(RosterScreensTest, TheRenderPassDrawsThePlayerOnTheEditorPages)
{
    S_GameEngine* psEngine = theGameEngine();
    SetCurrentScreen(roster_scene::kPersonalPage);
    auto Draws = [](void) {
        PlatNullDeviceLogClear();
        gameRender();
        int iDraws = 0;
        for (uint32_t u = 0; u < PlatNullDeviceLogCount(); ++u) {
            const char* psz = PlatNullDeviceLogEntry(u)->pszName;
            iDraws += std::strncmp(psz, "Draw", 4) == 0;
        }
        return iDraws;
    };
    const int iWith = Draws();
    engineSetPlayerActive(psEngine, kViewerGoid, 0);
    const int iWithout = Draws();
    engineSetPlayerActive(psEngine, kViewerGoid, 1);
    EXPECT_GT(iWith, iWithout) << "the player's elements are drawn";
    EXPECT_EQ(Draws(), iWith);
    // Only the pages that show him: the main camera draws nothing on a page that is not one.
    SetCurrentScreen(207);
    const int iName = Draws();
    engineSetPlayerActive(psEngine, kViewerGoid, 0);
    EXPECT_EQ(Draws(), iName);
    engineSetPlayerActive(psEngine, kViewerGoid, 1);
}

}  // namespace
