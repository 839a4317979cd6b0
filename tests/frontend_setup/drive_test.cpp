// The set-up screens over the real program (started by the front-end driver) and its
// generated layouts: the front end is loaded and held before its first tick, the screens
// are entered with SetCurrentScreen and pressed through the bindings the layouts give them.
// The cases follow each other in the order written, on the one program start.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "tests/support/fedrive/fedrive.h"

namespace {

std::vector<std::string> DriveChoices(const FeButton* psToggle)
{
    std::vector<std::string> as;
    for (const FeToggleChoice* ps = psToggle != nullptr ? psToggle->sToggle.psChoices : nullptr; ps != nullptr;
         ps = ps->psNext)
        as.emplace_back(ps->pszText);
    return as;
}

std::string DriveShown(const FeButton* psButton)
{
    const char* psz = FeButtonGetText(psButton);
    return psz != nullptr ? psz : "(none)";
}

class SetupDriveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string sWhy;
        s_bStarted = FeDriveStart(S_FeDriveOptions(), &sWhy);
        s_sWhy = sWhy;
        // The loaded front end, before its first tick.
        for (int i = 0; s_bStarted && i < 3000 && GameStateGet() != GS_FRONT_END; ++i)
            FeDriveFrame();
    }
    static void TearDownTestSuite() { FeDriveStop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_bStarted) << s_sWhy;
        ASSERT_EQ(GameStateGet(), GS_FRONT_END);
        FeDriveForget();
    }
    static FeButton* Control(int iScreen, int iId) { return FeGetScreenButton(iScreen, 0, iId); }
    // A press of the pad's button on the control, as the front end delivers it.
    static void Press(FeButton* psControl, int iMessage, int iTimes = 1)
    {
        for (int i = 0; i < iTimes; ++i)
            FeButtonSendMsg(psControl, iMessage);
    }
    static bool Has(const std::vector<std::string>& as, const char* psz)
    {
        return std::find(as.begin(), as.end(), psz) != as.end();
    }
    // Every caption a run of presses reaches.
    static std::vector<std::string> Reached(FeButton* psChooser, int iMessage)
    {
        std::vector<std::string> as;
        for (int i = 0; i < 8; ++i) {
            FeButtonSendMsg(psChooser, iMessage);
            as.push_back(DriveShown(psChooser));
        }
        return as;
    }
    // Enters the conditions screen with the set-up at a ground and its stored conditions.
    static void EnterConditions(int iStadium, int iSky, int iTemperature, int iOvers, int iDays)
    {
        SetCurrentScreen(86);
        MatchSetupSetStadium(iStadium);
        MatchSetupSetSky(iSky);
        MatchSetupSetTemperature(iTemperature);
        MatchSetupSetOvers(iOvers);
        MatchSetupSetDays(iDays);
        SetCurrentScreen(87);
    }

    static bool s_bStarted;
    static std::string s_sWhy;
};
bool SetupDriveTest::s_bStarted = false;
std::string SetupDriveTest::s_sWhy;

TEST_F(SetupDriveTest, TheTeamChoosersOfferTheSidesWithSquadsAndPassOverTakenAndLockedOnes)
{
    FeButton* psHome = Control(1, 2);
    FeButton* psAway = Control(1, 23);
    ASSERT_NE(psHome, nullptr);
    ASSERT_NE(psAway, nullptr);
    // Each caption names one team, each team once, each with a squad; never the storage
    // lists of created players.
    std::set<int> aiTeams;
    for (const std::string& s : DriveChoices(psHome)) {
        const int iTeam = FeGetTeamIdByName(s.c_str());
        ASSERT_NE(iTeam, kTeamNone) << s;
        EXPECT_TRUE(aiTeams.insert(iTeam).second) << s;
        EXPECT_FALSE((iTeam >= 61 && iTeam <= 63) || (iTeam >= 65 && iTeam <= 67)) << s;
        EXPECT_NE(TeamListGetById(iTeam)->m_ausSquad[0], 0) << s << " has no squad";
    }
    EXPECT_GE(aiTeams.size(), 55u);
    EXPECT_EQ(DriveChoices(psAway), DriveChoices(psHome));

    SetCurrentScreen(1);
    ASSERT_EQ(FeGetRoot()->mpCurrentScreen->usId, 1);
    FeToggleButtonSelect(psHome, "australia");
    FeToggleButtonSelect(psAway, "bangladesh");
    Press(psHome, MsgR1Press);
    EXPECT_EQ(DriveShown(psHome), "border") << "bangladesh is the other side's";
    EXPECT_EQ(FeDriveHandlerCallCount("OnPlayNowTeam1R1"), 1);
    // Border locked: passed over as well.
    UnlockSet(UnlockGetTeamFlag(TEAM_BORDER), 0);
    FeToggleButtonSelect(psHome, "australia");
    Press(psHome, MsgR1Press);
    EXPECT_EQ(DriveShown(psHome), "canada");
    Press(psHome, MsgL1Press);
    EXPECT_EQ(DriveShown(psHome), "australia");
    UnlockResetAll();
    Press(psAway, MsgR1Press);
    EXPECT_EQ(DriveShown(psAway), "border");
    // The badge and the ratings of the team shown.
    EXPECT_STREQ(Control(1, 201)->sText.pszTexture, "b_border");
    const uint8_t* pucRatings = TeamListGetRatings(TEAM_BORDER);
    EXPECT_EQ(Control(1, 37)->sSlider.sTarget, pucRatings[3]);
    EXPECT_EQ(Control(1, 39)->sSlider.sTarget, pucRatings[1]);
    EXPECT_EQ(DriveShown(Control(1, 29)), std::to_string(pucRatings[0]));
    // Leaving puts both on their sides.
    SetCurrentScreen(86);
    EXPECT_EQ(MatchSetupGetTeamId(0), TEAM_AUSTRALIA);
    EXPECT_EQ(MatchSetupGetTeamId(1), TEAM_BORDER);
    EXPECT_EQ(DriveShown(Control(86, 5)), "border");
}

TEST_F(SetupDriveTest, TheLocationScreenShowsEachCountrysGroundsAndStoresTheChoice)
{
    SetCurrentScreen(86);
    MatchSetupSetStadium(1);
    SetCurrentScreen(3);
    FeButton* psCountry = Control(3, 1);
    FeButton* psStadium = Control(3, 20);
    ASSERT_NE(psCountry, nullptr);
    ASSERT_NE(psStadium, nullptr);
    EXPECT_EQ(DriveShown(psCountry), "australia");
    EXPECT_EQ(DriveShown(psStadium), "adelaide");
    EXPECT_EQ(DriveShown(Control(3, 7)), "adelaide");
    EXPECT_EQ(DriveShown(Control(3, 8)), "south australia");
    EXPECT_EQ(DriveShown(Control(3, 10)), "end names: city end, cathedral end  floodlights: yes");
    EXPECT_STREQ(FeGetScreenWindow(3, 41)->apszText[kFeWindowTextureText], "c_australia");
    Press(psCountry, MsgR1Press, 2);
    EXPECT_EQ(DriveShown(psCountry), "india");
    EXPECT_EQ(DriveChoices(psStadium),
              (std::vector<std::string>{"bangalore", "mumbai", "kolkata", "new delhi", "chennai", "pune"}));
    EXPECT_STREQ(FeGetScreenWindow(3, 41)->apszText[kFeWindowTextureText], "c_india");
    Press(psStadium, MsgR1Press);
    EXPECT_EQ(DriveShown(Control(3, 7)), "mumbai");
    EXPECT_EQ(DriveShown(Control(3, 10)), "end names: garware pavilion end, tata end  floodlights: yes");
    // Each ground's model is in the pack: none fails to load on the way round.
    EXPECT_EQ(FeDriveLogCount("Failed to load"), 0);
    EXPECT_EQ(FeDriveLogCount("no model for stadium"), 0);
    FeButton* psModel = Control(3, 50);
    ASSERT_NE(psModel, nullptr);
    EXPECT_NE(psModel->s3D.pClump, nullptr);
    SetCurrentScreen(86);
    EXPECT_EQ(MatchSetupGetStadium(), 34);
    EXPECT_EQ(MatchSetupGetTournamentType(), (int)TT_EXHIBITION);
}

TEST_F(SetupDriveTest, TheConditionsKeepEachOtherConsistent)
{
    FeButton* psWeather = Control(87, 13);
    FeButton* psTemperature = Control(87, 23);
    FeButton* psLength = Control(87, 33);
    ASSERT_NE(psWeather, nullptr);
    ASSERT_NE(psTemperature, nullptr);
    ASSERT_NE(psLength, nullptr);
    // Canberra has no lights: never a night. Docklands: only the night.
    EnterConditions(4, 5, 2, 50, 1);
    EXPECT_FALSE(Has(DriveChoices(psWeather), "night"));
    EXPECT_FALSE(Has(Reached(psWeather, MsgR1Press), "night"));
    EnterConditions(5, 2, 2, 50, 1);
    EXPECT_EQ(DriveChoices(psWeather), std::vector<std::string>{"night"});
    // A long match passes over the night; the night over the long matches.
    EnterConditions(29, 2, 2, -1, 4);
    EXPECT_EQ(DriveShown(psLength), "4 day");
    const std::vector<std::string> asSkies = Reached(psWeather, MsgR1Press);
    EXPECT_FALSE(Has(asSkies, "night"));
    EXPECT_FALSE(Has(asSkies, "evening"));
    EnterConditions(29, 5, 2, 20, 1);
    EXPECT_EQ(DriveShown(psWeather), "night");
    const std::vector<std::string> asLengths = Reached(psLength, MsgL1Press);
    EXPECT_FALSE(Has(asLengths, "4 day"));
    EXPECT_FALSE(Has(asLengths, "5 day"));
    // Cool only under the night at the grounds with cool nights.
    for (int iStadium : {2, 10, 61, 64, 80}) {
        EnterConditions(iStadium, 2, 2, 50, 1);
        EXPECT_FALSE(Has(Reached(psTemperature, MsgR1Press), "cool")) << iStadium;
        if (Has(DriveChoices(psWeather), "night")) {
            FeToggleButtonSelect(psWeather, "night");
            EXPECT_TRUE(Has(Reached(psTemperature, MsgR1Press), "cool")) << iStadium;
        }
    }
    // Stored temperatures show their captions.
    EnterConditions(36, 2, 0, 50, 1);
    EXPECT_EQ(DriveShown(psTemperature), "humid");
    EXPECT_STREQ(Control(87, 22)->sText.pszTexture, "temphothumid");
    EnterConditions(24, 2, 4, 50, 1);
    EXPECT_EQ(DriveShown(psTemperature), "cool");
    // Leaving stores what is shown.
    Press(Control(87, 4), MsgR1Press);
    SetCurrentScreen(86);
    EXPECT_EQ(MatchSetupGetTemperature(), 4);
    EXPECT_EQ(MatchSetupGetPitch(), 3) << "normal, then hard";
    EXPECT_EQ(MatchSetupGetOvers(), 50);
}

TEST_F(SetupDriveTest, PracticeNeedsAControllerThenLeavesTheFrontEndForTheNets)
{
    SetCurrentScreen(0);
    FeButton* psPractice = Control(0, 14);
    ASSERT_NE(psPractice, nullptr);
    EXPECT_NE(FeButtonIsEnabled(psPractice), 0);
    for (int i = 0; i < 4; ++i)
        MatchSetupUnassignController(i);
    // The practice nets open their controller choice; its start shows the box, which runs
    // frames of its own until its "ok" is pressed; the script goes on from those frames, sees
    // it and presses.
    S_FeDriveScriptResult sRun;
    ASSERT_TRUE(FeDriveRunScript("select \"practice nets\"\n"
                                 "press X\n"
                                 "until screen 135 30\n"
                                 "expect focus 40\n"
                                 "press X\n"
                                 "until msgbox \"you must assign a controller before entering practice\" 30\n"
                                 "expect screen 135\n"
                                 "step 5\n"
                                 "expect msgbox \"you must assign a controller before entering practice\"\n"
                                 "press X\n"
                                 "until msgbox none 30\n"
                                 "expect screen 135\n"
                                 "expect focus 40\n",
                                 &sRun))
        << "line " << sRun.iLine << ": " << sRun.sCommand << ": " << sRun.sFound;
    EXPECT_EQ(GameStateGet(), GS_FRONT_END);
    EXPECT_EQ(MatchSetupGetStadium(), kSetupPracticeVenue);
    EXPECT_EQ(MatchSetupGetTournamentType(), kSetupPracticeCompetition);
    // The set-up screens straight after: ground 83 has no row, nothing is read past the
    // table (the sanitizers' build says so) and the choices stay as they were.
    SetCurrentScreen(87);
    EXPECT_TRUE(DriveChoices(Control(87, 4)).empty());
    EXPECT_TRUE(DriveChoices(Control(87, 13)).empty());
    Press(Control(87, 13), MsgR1Press);
    Press(Control(87, 23), MsgL1Press);
    SetCurrentScreen(3);
    EXPECT_EQ(DriveShown(Control(3, 1)), "india");
    EXPECT_EQ(DriveShown(Control(3, 20)), "mumbai");
    SetCurrentScreen(0);
    EXPECT_EQ(MatchSetupGetStadium(), 34) << "the location screen stores its ground as it is left";
    // With a controller on a side the start of the practice controller choice starts the nets.
    SetCurrentScreen(135);
    MatchSetupAssignController(0, 0);
    Press(Control(135, 40), MsgXPress);
    EXPECT_EQ(GameStateGet(), GS_UNLOADING_FRONT_END);
    EXPECT_EQ(MatchSetupGetStadium(), kSetupPracticeVenue);
    EXPECT_EQ(MatchSetupGetTournamentType(), kSetupPracticeCompetition);
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_PRACTICE);
    GameStateSet(GS_FRONT_END);
}

}  // namespace
