// The coin toss over a fixture toss screen (32) and a match of the teams fixture: who wins
// it (from a seeded twister), the human winner's choice, the computer's choice and its
// message, the batting side's pads put first, the computer-side flags and the start delay.
#include <memory>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/camera/camera.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "tests/match_teams/fixture.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

// The messages the toss opened, with their boxes.
struct S_Message {
    std::string sText;
    int iX, iY, iWidth, iHeight;
    bool bChoices;
};
std::vector<S_Message> g_asMessages;

}  // namespace

// The message box itself is the front end's (tested there); here it only notes what it
// was asked to show, so that no frames run.
int FeMessageBoxInFont(Rt2dFont*, const char* pszText, const char* pszButton1, const char* pszButton2,
                       FeMessageBoxCallback, int iX, int iY, int iWidth, int iHeight)
{
    g_asMessages.push_back({pszText != nullptr ? pszText : "", iX, iY, iWidth, iHeight,
                            pszButton1 != nullptr || pszButton2 != nullptr});
    return 0;
}

// The player pads without a pad system: the tests' own pads (also the settings tests').
namespace {
S_Pad* g_apPlayerPads[4];
}  // namespace
void PadSetPlayerPad(int iIndex, S_Pad* pPad)
{
    if (iIndex >= 0 && iIndex < 4)
        g_apPlayerPads[iIndex] = pPad;
}
S_Pad* PadGetPlayerPad(int iIndex)
{
    return iIndex >= 0 && iIndex < 4 ? g_apPlayerPads[iIndex] : nullptr;
}

namespace {

// Seeds the twister so that its first draw gives the toss to the away team (or the home
// team) and its second the computer winner's choice (0 bat, 1 bowl).
void SeedToss(int bAwayWins, int iSecond)
{
    for (RwUInt32 uSeed = 1; uSeed < 4000; uSeed += 2) {
        RpRandomSeedMT(uSeed);
        const int a = (int)(RpRandomMT() & 1u), b = (int)(RpRandomMT() & 1u);
        if (a == bAwayWins && b == iSecond) {
            RpRandomSeedMT(uSeed);
            return;
        }
    }
    FAIL() << "no seed gives that toss";
}

class OverlayToss : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        m_pDrain = std::make_unique<OverlayLogDrain>(m_sLog);
        g_asMessages.clear();
        FixtureBuildDatabase();
        FixtureStartMatch(20);
        for (int i = 0; i < 4; ++i) {
            m_apSaved[i] = PadGetPlayerPad(i);
            PadSetPlayerPad(i, &m_asPads[i]);
        }
        m_psUser = UserGetCurrent();
        m_uSavedOptions = m_psUser->m_uOptions;
        memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));

        m_psScreen = AddScreen(32);
        m_psChoice = AddWindow(m_psScreen, 800);
        for (int iId : {0, 2, 3, 5})
            AddButton(m_psChoice, iId);
        FeButtonSetText(Choice(2), "batting");
        FeButtonSetText(Choice(3), "bowling");
        for (int iWindow : {803, 804}) {
            FeWindow* ps = AddWindow(m_psScreen, iWindow);
            for (int iId = 1; iId <= 4; ++iId)
                AddButton(ps, iId);
        }
        for (int iWindow : {2, 11, 15, 16}) {
            FeWindow* ps = AddWindow(m_psScreen, iWindow);
            ps->iState = FEWS_SHOWN;
        }
        AddScreen(27);
        IgSetCurrentScreen_(27);
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i)
            PadSetPlayerPad(i, m_apSaved[i]);
        m_psUser->m_uOptions = m_uSavedOptions;
        memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
        MatchSetupReset();
        m_pDrain.reset();
        OverlayTest::TearDown();
    }
    FeButton* Choice(int iId) { return IgFindButton(m_psChoice, iId); }
    std::string Text(int iWindow, int iId)
    {
        const char* psz = FeButtonGetText(IgFindScreenButton(m_psScreen, iWindow, iId));
        return psz != nullptr ? psz : "";
    }
    int WindowState(int iWindow) { return IgFindWindow(m_psScreen, iWindow)->iState; }
    // Controllers 0 to 3 are the player pads 0 to 3.
    void Assign(int iSide, int iController) { ASSERT_GE(MatchSetupAssignController(iSide, iController), 0); }
    S_Pad* Slot(int k) { return theGame()->apControllerPads[k]; }
    static uint32_t Home() { return MatchGetRecord()->m_asTeam[0].m_iTeamId; }
    static uint32_t Away() { return MatchGetRecord()->m_asTeam[1].m_iTeamId; }

    S_Pad m_asPads[4] = {};
    S_Pad* m_apSaved[4] = {};
    std::unique_ptr<OverlayLogDrain> m_pDrain;
    S_UserProfile* m_psUser = nullptr;
    uint32_t m_uSavedOptions = 0;
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psChoice = nullptr;
};

TEST(OverlayTossTables, LookupTakesTheFirstMatchElseTheFirstEntry)
{
    const S_IgIdText kTable[] = {{0, "blue"}, {2, "sunny"}, {4, "grey"}, {2, "again"}};
    EXPECT_STREQ(IgLookupText(kTable, 4, 2), "sunny");
    EXPECT_STREQ(IgLookupText(kTable, 4, 4), "grey");
    EXPECT_STREQ(IgLookupText(kTable, 4, 3), "blue");
    EXPECT_STREQ(IgLookupText(kTable, 4, -1), "blue");
    EXPECT_STREQ(IgLookupText(nullptr, 4, 0), "");
    EXPECT_STREQ(IgLookupText(kTable, 0, 0), "");
}

TEST_F(OverlayToss, TheTossScreenShowsTheConditionsAndTheHumanWinnerChooses)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_ucPitchKind = 4;
    m->m_iSky = 3;
    m->m_iTemperature = 9;  // not in the table: the first entry
    Assign(0, 0);
    Assign(1, 1);
    SeedToss(1, 0);
    ASSERT_EQ(OnIgeCoinToss(nullptr), FE_HANDLED);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, m_psScreen);
    EXPECT_EQ(Text(804, 1), "dusty");
    EXPECT_EQ(Text(804, 2), "overcast");
    EXPECT_EQ(Text(804, 3), "humid");
    EXPECT_EQ(Text(804, 4), IgRainChanceText());
    EXPECT_EQ(IgTossWinnerIsHome(), 0);
    EXPECT_FALSE(Text(800, 0).empty());
    EXPECT_EQ(m_psScreen->pFocusedButton, Choice(2));
    EXPECT_TRUE(g_asMessages.empty());
    // Only the winner's pads answer on the toss screen.
    EXPECT_TRUE(IgIsTossWinnerPad(&m_asPads[1]));
    EXPECT_FALSE(IgIsTossWinnerPad(&m_asPads[0]));
    EXPECT_FALSE(IgIsTossWinnerPad(nullptr));
    // Nothing is decided until the winner chooses.
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 0) << "the toss screen itself does not open the gate";

    // The away side won and bats: it bats first, its pads come first.
    IgGetOverlay()->bInputEnabled = 1;
    ASSERT_EQ(OnIgeCoinChoice(Choice(2)), FE_HANDLED);
    EXPECT_EQ(m->m_iFirstBattingTeam, Away());
    EXPECT_EQ(m->m_iStartBattingTeam, Away());
    EXPECT_EQ(m->m_iStartBowlingTeam, Home());
    EXPECT_EQ(m->m_iBattingTeam, Away());
    EXPECT_EQ(Slot(CONTROLLER_STRIKER), &m_asPads[1]);
    EXPECT_EQ(Slot(CONTROLLER_NONSTRIKER), &m_asPads[1]) << "one controller plays both slots";
    EXPECT_EQ(Slot(CONTROLLER_BOWLER), &m_asPads[0]);
    EXPECT_EQ(Slot(CONTROLLER_FIELDER), &m_asPads[0]);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], 0);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BOWLING], 0);
    // The choice's panels go, the title stays, the gate closes and the start delay runs.
    EXPECT_EQ(WindowState(2), FEWS_HIDDEN);
    EXPECT_EQ(WindowState(15), FEWS_HIDDEN);
    EXPECT_EQ(WindowState(11), FEWS_SHOWN);
    EXPECT_EQ(WindowState(16), FEWS_SHOWN);
    EXPECT_EQ(Choice(2)->sText.sTextColour.alpha, 0);
    EXPECT_EQ(Choice(5)->sText.sTextColour.alpha, 0);
    EXPECT_EQ(Choice(0)->sText.sTextColour.alpha, 255);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 0);
    EXPECT_FLOAT_EQ(CutSceneGetCurrent()->fDuration, 7.0f);
    EXPECT_TRUE(g_asMessages.empty());
}

TEST_F(OverlayToss, EachChoiceOfEachWinnerDecidesWhoBats)
{
    Assign(0, 0);
    Assign(1, 1);
    const struct {
        int bAwayWins;
        const char* pszChoice;
        bool bAwayBats;
    } kCases[] = {{1, "batting", true}, {1, "bowling", false}, {0, "BATTING", false}, {0, "bowling", true}};
    for (const auto& c : kCases) {
        SeedToss(c.bAwayWins, 0);
        OnIgeCoinToss(nullptr);
        FeButtonSetText(Choice(2), c.pszChoice);
        OnIgeCoinChoice(Choice(2));
        const CRICKETMATCH* m = MatchGetRecord();
        EXPECT_EQ(m->m_iFirstBattingTeam, c.bAwayBats ? Away() : Home()) << c.bAwayWins << " " << c.pszChoice;
        EXPECT_EQ(Slot(CONTROLLER_STRIKER), &m_asPads[c.bAwayBats ? 1 : 0]);
        EXPECT_EQ(Slot(CONTROLLER_BOWLER), &m_asPads[c.bAwayBats ? 0 : 1]);
    }
}

TEST_F(OverlayToss, AComputerWinnerChoosesAtOnceWithAMessage)
{
    Assign(0, 2);
    ASSERT_GE(MatchSetupAssignController(0, 3), 0);
    m_psUser->m_uOptions = 0x400 | 0x10000 | 0x1;
    MatchGetRecord()->m_iDifficulty = 2;
    const struct {
        int iSecond;
        const char* pszVerb;
        bool bHumanBats;
    } kCases[] = {{0, "bat", false}, {1, "bowl", true}};
    for (const auto& c : kCases) {
        g_asMessages.clear();
        SeedToss(1, c.iSecond);
        OnIgeCoinToss(nullptr);
        ASSERT_EQ(g_asMessages.size(), 1u);
        const S_Message& s = g_asMessages[0];
        EXPECT_NE(s.sText.find(std::string("have elected to ") + c.pszVerb + " first"), std::string::npos) << s.sText;
        EXPECT_FALSE(s.bChoices);
        EXPECT_EQ(s.iHeight, 50);
        EXPECT_EQ(s.iY, 300);
        EXPECT_NEAR(s.iX + s.iWidth / 2.0, 320.0, 1.0);
        EXPECT_GE(s.iWidth, 30);
        const CRICKETMATCH* m = MatchGetRecord();
        EXPECT_EQ(m->m_iFirstBattingTeam, c.bHumanBats ? Home() : Away());
        // The human side's two controllers, wherever it plays; none for the computer.
        const int iHuman = c.bHumanBats ? CONTROLLER_STRIKER : CONTROLLER_BOWLER;
        const int iComputer = c.bHumanBats ? CONTROLLER_BOWLER : CONTROLLER_STRIKER;
        EXPECT_EQ(Slot(iHuman), &m_asPads[2]);
        EXPECT_EQ(Slot(iHuman + 1), &m_asPads[3]);
        EXPECT_EQ(Slot(iComputer), nullptr);
        EXPECT_EQ(Slot(iComputer + 1), nullptr);
        EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], c.bHumanBats ? 0 : 1);
        EXPECT_EQ(theGame()->abSideCpu[SIDE_BOWLING], c.bHumanBats ? 1 : 0);
        EXPECT_EQ(IgGetOverlay()->bInputEnabled, 0);
        // The aids go on hard difficulty; the other options stay.
        EXPECT_EQ(m_psUser->m_uOptions, 0x1u);
    }
}

TEST_F(OverlayToss, AComputerOnlyTossLeavesTheWinnerFlagAsItWas)
{
    Assign(0, 0);
    SeedToss(0, 0);
    OnIgeCoinToss(nullptr);
    ASSERT_EQ(IgTossWinnerIsHome(), 1);
    MatchSetupReset();
    for (int bAwayWins : {0, 1}) {
        SeedToss(bAwayWins, 1);
        OnIgeCoinToss(nullptr);
        EXPECT_EQ(IgTossWinnerIsHome(), 1);
        EXPECT_EQ(g_asMessages.size(), (size_t)(bAwayWins + 1));
        for (int k = 0; k < CONTROLLER_COUNT; ++k)
            EXPECT_EQ(Slot(k), nullptr);
        EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], 1);
        EXPECT_EQ(theGame()->abSideCpu[SIDE_BOWLING], 1);
    }
    // On medium difficulty only the batting aid goes.
    m_psUser->m_uOptions = 0x400 | 0x10000;
    MatchGetRecord()->m_iDifficulty = 1;
    IgClearTossAids();
    EXPECT_EQ(m_psUser->m_uOptions, 0x10000u);
}

TEST_F(OverlayToss, TheStartOfPlayOpensTheGateAndPlays)
{
    IgGetOverlay()->bInputEnabled = 0;
    IgSetOverlayState(IGS_START_OF_MATCH);
    ASSERT_EQ(OnIgeStartMatch(nullptr), FE_HANDLED);
    EXPECT_EQ(IgGetOverlayState(), IGS_PLAY);
    EXPECT_EQ(IgGetOverlay()->bInputEnabled, 1);
}

}  // namespace
