// The in-game menu fillers over fixture screens: who may bowl the next over and who picks
// him, the batting order's greyed entries, focus and swaps, the match conditions' pictures
// and words, the settings' switches with their profile bits, the chart screens' sides, the
// practice bowler kind and the "n/a" highlight.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/practice/practice.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "tests/overlay/overlay_fixture.h"
#include "tests/support/log_capture.h"

namespace overlay_fillers_test {

// These two teams reach the screens as "england" and "australia", the words the chart test looks
// for.
constexpr uint32_t kHome = TEAM_ENGLAND, kAway = TEAM_AUSTRALIA;

// Fixture with a limited match of 50 overs, named elevens and copied cards. The game object and
// the profile's options are shared by the whole program, so both are saved in SetUp and written
// back in TearDown.
class OverlayFillers : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        SetUpLimitedMatch(kHome, kAway, 50);
        CRICKETMATCH* m = MatchGetRecord();
        // Each player is named before he is copied to the card, so the copy carries his id and
        // name. Card and eleven are separate copies, which is why a swap of the order has to
        // change both. Ids from 100 are batters and ids from 200 are bowlers.
        for (int k = 0; k < kLineupSize; ++k) {
            Name(&m->m_asTeam[0].m_asPlaying[k], 100 + k, "Batter");
            m->m_asBatting[0][k] = m->m_asTeam[0].m_asPlaying[k];
            Name(&m->m_asTeam[1].m_asPlaying[k], 200 + k, "Bowler");
            m->m_asBowling[0][k] = m->m_asTeam[1].m_asPlaying[k];
        }
        // Index 0 picks the two cards that the loop has just filled.
        MatchSetBattingCard(m, 0);
        MatchSetBowlingCard(m, 0);
        S_Game* psGame = theGame();
        // The whole game object is copied before the pads and batsmen are cleared below, so
        // TearDown brings those pointers back too.
        m_sSavedGame = *psGame;
        for (S_Pad*& rp : psGame->apControllerPads)
            rp = nullptr;
        psGame->asBatsmen[0].pPlayer = nullptr;
        psGame->asBatsmen[1].pPlayer = nullptr;
        m_uSavedOptions = UserGetCurrent()->m_uOptions;
    }
    void TearDown() override
    {
        // The options and the game are put back while the base fixture is still up.
        UserGetCurrent()->m_uOptions = m_uSavedOptions;
        *theGame() = m_sSavedGame;
        OverlayTest::TearDown();
    }

    static void Name(CRICKETPLAYER* p, int iId, const char* pszStem)
    {
        p->m_usId = (uint16_t)iId;
        // snprintf cuts a name that is too long for the field and still ends it with a zero.
        snprintf(p->m_szName, sizeof(p->m_szName), "%s%d", pszStem, iId);
    }

    // Window 102 with entries 7..9, 10..20 and the badge 25; windows 101 and 103.
    FeScreen* ListScreen(int iScreen)
    {
        FeScreen* psScreen = AddScreen(iScreen);
        m_psList = AddWindow(psScreen, 102);
        // The ids run without a gap from 7 to 25, which also covers button 21, the second place
        // where the chart screen writes its team name.
        for (int iId = 7; iId <= 25; ++iId)
            AddButton(m_psList, iId);
        FeRoot* psRoot = FeGetRoot();
        // The screen is made current as well, since the presses on an entry are handed the button
        // and not the screen.
        psRoot->mpCurrentScreen = psScreen;
        return psScreen;
    }
    // Place k in the eleven has the button id 10 + k, so place 4 is button 14. ListScreen must
    // have run first, because it sets the window searched here.
    FeButton* Entry(int k) { return IgFindButton(m_psList, 10 + k); }

    S_Game m_sSavedGame;
    uint32_t m_uSavedOptions = 0;
    FeWindow* m_psList = nullptr;
};

TEST_F(OverlayFillers, WhoMayBowlTheNextOver)
{
    CRICKETMATCH* m = MatchGetRecord();
    // A bowler may bowl a fifth of the limit: 50 overs allow 10, so with 9 bowled he may go on and
    // with 10 he may not. 20 overs allow 4 and 10 allow 2. A limit of -1 means no limit, and even
    // 100 overs are accepted.
    const struct {
        int iLimit, iOvers;
        bool bMay;
    } kas[] = {{50, 9, true}, {50, 10, false}, {20, 3, true}, {20, 4, false}, {10, 2, false}, {-1, 100, true}};
    for (const auto& r : kas) {
        m->m_sOversLimit = (int16_t)r.iLimit;
        PlayerFieldSet(&m->m_asBowling[0][3], matchfield::kOvers, r.iOvers);
        EXPECT_EQ(IgBowlerMayBowl(&m->m_asBowling[0][3]), r.bMay ? 1 : 0) << r.iLimit << " " << r.iOvers;
    }
    // The last row left the limit at -1, where the cap becomes 4000 overs.
    EXPECT_EQ(IgMaxOversPerBowler(m), 4000);

    // The last over's bowler and the keeper never, whatever the overs.
    m->m_sOversLimit = 50;
    // The loop left this bowler with 100 overs, so they are cleared to let him bowl under the
    // limit of 50.
    PlayerFieldSet(&m->m_asBowling[0][3], matchfield::kOvers, 0);
    MatchSetBowler2(m, &m->m_asBowling[0][5]);
    ScorecardSetRole(&m->m_asBowling[0][10], FIELDROLE_KEEPER);
    FeScreen* psScreen = ListScreen(25);
    // The focus starts on entry 5, one of the two that the fill is about to grey.
    psScreen->pFocusedButton = Entry(5);
    IgFillBowlSwap(psScreen);
    for (int k = 0; k < kLineupSize; ++k)
        EXPECT_EQ(FeButtonIsEnabled(Entry(k)) > 0, k != 5 && k != 10) << k;
    // The stored name is "Bowler200"; the list shows it in lower case.
    EXPECT_EQ(TextOf(Entry(0)), "bowler200");
}

TEST_F(OverlayFillers, OnlyTheFieldingSideChoosesTheBowler)
{
    CRICKETMATCH* m = MatchGetRecord();
    S_Pad sBatting{}, sFielding{};
    // The two pads stay zeroed: the selection tells the sides apart by which pad is routed, not by
    // what is pressed on it.
    theGame()->apControllerPads[CONTROLLER_STRIKER] = &sBatting;
    theGame()->apControllerPads[CONTROLLER_FIELDER] = &sFielding;
    MatchSetBowler1(m, &m->m_asBowling[0][0]);
    ScorecardSetRole(&m->m_asBowling[0][0], FIELDROLE_BOWLING);
    ListScreen(25);

    // The press comes from the batting side's pad, so the bowler has to stay the same.
    IgGetOverlay()->pRoutedPad = &sBatting;
    IgSelectBowler(Entry(4));
    EXPECT_EQ(MatchGetBowler1(m), &m->m_asBowling[0][0]);

    // The same press on the same entry from the fielding side's pad changes the bowler. The
    // bowling role moves with him, and the old bowler is left with none.
    IgGetOverlay()->pRoutedPad = &sFielding;
    IgSelectBowler(Entry(4));
    EXPECT_EQ(MatchGetBowler1(m), &m->m_asBowling[0][4]);
    EXPECT_EQ(ScorecardGetRole(&m->m_asBowling[0][4]), FIELDROLE_BOWLING);
    EXPECT_EQ(ScorecardGetRole(&m->m_asBowling[0][0]), FIELDROLE_NONE);
}

TEST_F(OverlayFillers, TheBattingOrderGreysWhoIsInAndWhoHasBatted)
{
    CRICKETMATCH* m = MatchGetRecord();
    // Places 0 and 3 are at the crease and places 1 and 2 have batted, so 0 to 3 are grey and 4 is
    // the first that can be moved.
    theGame()->asBatsmen[0].pPlayer = &m->m_asBatting[0][0];
    theGame()->asBatsmen[1].pPlayer = &m->m_asBatting[0][3];
    ScorecardSetStatus(&m->m_asBatting[0][1], 3);   // out
    ScorecardSetStatus(&m->m_asBatting[0][2], 4);
    FeScreen* psScreen = ListScreen(9);
    IgFillBatSwap(psScreen);
    for (int k = 0; k < kLineupSize; ++k)
        EXPECT_EQ(FeButtonIsEnabled(Entry(k)) > 0, k > 3) << k;
    EXPECT_EQ(psScreen->pFocusedButton, Entry(4)) << "the entry below the last greyed one";
    // The window remembers the focus by button id: place 4 is 10 + 4 = 14.
    EXPECT_EQ(m_psList->usFocusedId, 14);

    // Two presses on one entry: nothing moves and the refill shows the same list.
    IgBatSwapPress(Entry(6));
    EXPECT_EQ(IgGetOverlay()->bBatSwapPending, 1);
    EXPECT_EQ(FeButtonIsEnabled(Entry(6)), 0) << "picked";
    EXPECT_EQ(Entry(6)->sText.sTextColour.blue, 0);
    IgBatSwapPress(Entry(6));
    EXPECT_EQ(IgGetOverlay()->bBatSwapPending, 0);
    IgFillBatSwap(psScreen);
    for (int k = 0; k < kLineupSize; ++k)
        EXPECT_EQ(TextOf(Entry(k)), "batter" + std::to_string(100 + k));

    // Two entries: the eleven and the card change places.
    IgBatSwapPress(Entry(5));
    IgBatSwapPress(Entry(9));
    EXPECT_EQ(m->m_asTeam[0].m_asPlaying[5].m_usId, 109);
    EXPECT_EQ(m->m_asTeam[0].m_asPlaying[9].m_usId, 105);
    EXPECT_EQ(m->m_asBatting[0][5].m_usId, 109);
    EXPECT_EQ(psScreen->pFocusedButton, Entry(9));
    // The list is filled again before its texts are read, so the names come from the swapped
    // record.
    IgFillBatSwap(psScreen);
    EXPECT_EQ(TextOf(Entry(5)), "batter109");
    // A pick left half made (the screen left after one press) is dropped by the next fill.
    IgBatSwapPress(Entry(7));
    IgFillBatSwap(psScreen);
    EXPECT_EQ(IgGetOverlay()->bBatSwapPending, 0);
    EXPECT_GT(FeButtonIsEnabled(Entry(7)), 0);
}

TEST_F(OverlayFillers, TheMatchConditionsShowPicturesAndWords)
{
    CRICKETMATCH* m = MatchGetRecord();
    // The first round of values: 75 overs pick the picture "cone4", and day 2 counts from 0, so it
    // is shown as "day 3".
    m->m_sBallAge = 75;
    m->m_cDay = 2;
    m->m_iSky = 3;
    m->m_ucPitchKind = 77;  // no such kind: the table's first entry
    m->m_iTemperature = 5;
    FeScreen* psScreen = AddScreen(8);
    FeWindow* psIcons = AddWindow(psScreen, 104);
    FeWindow* psWords = AddWindow(psScreen, 102);
    // Picture i in window 104 goes with the words of button i + 9 in window 102.
    for (int i = 1; i <= 6; ++i)
        AddButton(psIcons, i);
    for (int i = 10; i <= 15; ++i)
        AddButton(psWords, i);
    IgFillMatchConditions(psScreen);
    // Picture 4 has no row here because it depends on the chance of rain; it is checked after the
    // loop.
    const struct {
        int iIcon, iWord;
        const char *pszIcon, *pszWord;
    } kas[] = {{1, 10, "weathr03", "overcast"}, {2, 11, "pdamp", "damp"}, {3, 12, "tempcold", "cold"},
               {5, 14, "cone4", "75 overs"},     {6, 15, "conf3", "day 3"}};
    for (const auto& r : kas) {
        const FeButton* psIcon = IgFindButton(psIcons, r.iIcon);
        ASSERT_NE(psIcon->sText.pszTexture, nullptr) << r.iIcon;
        EXPECT_STREQ(psIcon->sText.pszTexture, r.pszIcon);
        EXPECT_EQ(TextOf(IgFindButton(psWords, r.iWord)), r.pszWord);
    }
    // The picture's name is "R" followed by the chance text, so the check holds whatever the
    // chance is.
    EXPECT_EQ(std::string(IgFindButton(psIcons, 4)->sText.pszTexture), std::string("R") + IgRainChanceText());

    // The low ends: a ball one over old gets the plain picture "cone" and the singular "1 over",
    // and the first day gets "conf" without a number.
    m->m_sBallAge = 1;
    m->m_cDay = 0;
    IgFillMatchConditions(psScreen);
    EXPECT_STREQ(IgFindButton(psIcons, 5)->sText.pszTexture, "cone");
    EXPECT_EQ(TextOf(IgFindButton(psWords, 14)), "1 over");
    EXPECT_STREQ(IgFindButton(psIcons, 6)->sText.pszTexture, "conf");
}

TEST_F(OverlayFillers, SettingsSwitchesFlipTheirProfileBits)
{
    FeScreen* psSettings = AddScreen(15);
    FeWindow* psWindow = AddWindow(psSettings, 103);
    FeButton* psSpeed = AddButton(psWindow, 19);
    FeButton* psRadar = AddButton(psWindow, 12);
    FeButton* psOther = AddButton(psWindow, 15);
    // The speed panel of the gameplay screen.
    FeScreen* psGameplay = AddScreen(1);
    FeWindow* psPanel = AddWindow(psGameplay, 150);
    FeButton* psPanelText = AddButton(psPanel, 0);
    AddButton(psPanel, 1);

    // A reference to the live options, so each check below sees what the toggle has just written.
    uint32_t& ru = UserGetCurrent()->m_uOptions;
    // Both bits start set, matching the texts "kmh" and "on" given to the switches, so the first
    // press must clear them.
    ru |= 0x1000 | 0x80;
    IgButtonSetText(psSpeed, "kmh");
    IgSyncBallSpeed(IgGetOverlayItem(10));
    EXPECT_NE(TextOf(psPanelText).find("kmh"), std::string::npos);
    // A press changes the switch's text and its profile bit together; the speed panel follows only
    // at its next refresh.
    IgSettingsToggle(psSpeed);
    EXPECT_EQ(TextOf(psSpeed), "mph");
    EXPECT_EQ(ru & 0x1000, 0u);
    IgSyncBallSpeed(IgGetOverlayItem(10));
    EXPECT_NE(TextOf(psPanelText).find("mph"), std::string::npos) << "the next refresh shows the new unit";
    IgSettingsToggle(psSpeed);
    EXPECT_EQ(TextOf(psSpeed), "kmh");
    EXPECT_NE(ru & 0x1000, 0u);

    IgButtonSetText(psRadar, "on");
    IgSettingsToggle(psRadar);
    EXPECT_EQ(TextOf(psRadar), "off");
    EXPECT_EQ(ru & 0x80, 0u);
    IgSettingsToggle(psRadar);
    EXPECT_NE(ru & 0x80, 0u);

    LogCapture sLog;
    // The options are noted here to show that the unknown switch leaves all of them as they were.
    const uint32_t uBefore = ru;
    // Button 15 is neither of the two switches above, so its press is logged and its text stays
    // "on".
    IgButtonSetText(psOther, "on");
    IgSettingsToggle(psOther);
    EXPECT_TRUE(sLog.Saw("this is not an option"));
    EXPECT_EQ(TextOf(psOther), "on");
    IgButtonSetText(psOther, "On");
    IgSettingsToggle(psOther);
    EXPECT_TRUE(sLog.Saw("this is not an option")) << "texts are compared exactly";
    EXPECT_EQ(ru, uBefore);
}

TEST_F(OverlayFillers, TheSpiderScreenSwapsItsSide)
{
    FeScreen* psScreen = ListScreen(14);
    AddWindow(psScreen, 104);
    // The first fill shows the side batting first: button 8 has its name, button 9 the innings,
    // and the entries list its eleven.
    IgFillSpiderScreen(psScreen);
    EXPECT_EQ(TextOf(IgFindButton(m_psList, 8)), "england");
    EXPECT_EQ(TextOf(IgFindButton(m_psList, 9)), "1st innings");
    EXPECT_EQ(TextOf(Entry(0)), "batter100");
    EXPECT_EQ(psScreen->pFocusedButton, Entry(0));
    // One swap changes the names on buttons 8 and 21 and the whole list of players; a second swap
    // brings the first side back.
    IgSpiderSwapTeam(psScreen);
    EXPECT_EQ(TextOf(IgFindButton(m_psList, 8)), "australia");
    EXPECT_EQ(TextOf(IgFindButton(m_psList, 21)), "australia");
    EXPECT_EQ(TextOf(Entry(0)), "bowler200");
    IgSpiderSwapTeam(psScreen);
    EXPECT_EQ(TextOf(IgFindButton(m_psList, 7)), "england");

    LogCapture sLog;
    // The side is read back from the text of button 8. A name that is no team is logged, and the
    // screen ends up on "australia".
    IgButtonSetText(IgFindButton(m_psList, 8), "narnia");
    IgSpiderSwapTeam(psScreen);
    EXPECT_TRUE(sLog.Saw("ERROR, TEAM DOES NOT EXIST"));
    EXPECT_EQ(TextOf(IgFindButton(m_psList, 8)), "australia");
}

TEST_F(OverlayFillers, InningsSwitchesOnlyWithoutAnOversLimit)
{
    FeScreen* psScreen = AddScreen(19);
    FeWindow* psSwitches = AddWindow(psScreen, 805);
    for (int iId : {2, 3, 4})
        AddButton(psSwitches, iId);
    // The fixture's match has a limit of 50 overs, so the three innings switches must be off.
    IgGraphInningsButtons(psScreen);
    for (int iId : {2, 3, 4})
        EXPECT_EQ(FeButtonIsEnabled(IgFindButton(psSwitches, iId)), 0) << iId;
    // -1 removes the limit, and the same call now turns the switches on and restores their colour.
    MatchGetRecord()->m_sOversLimit = -1;
    IgGraphInningsButtons(psScreen);
    for (int iId : {2, 3, 4})
        EXPECT_GT(FeButtonIsEnabled(IgFindButton(psSwitches, iId)), 0) << iId;
    EXPECT_EQ(IgFindButton(psSwitches, 2)->sText.sTextColour.blue, 255);
}

TEST_F(OverlayFillers, PracticeKindAndTheNotAvailablePair)
{
    FeScreen* psMenu = AddScreen(252);
    FeButton* psKind = AddButton(AddWindow(psMenu, 102), 3);
    // The rows depend on their order, because a text that matches nothing keeps the kind set
    // before it. "Fast Bowler" is not matched with its capitals, so the 0 of the leg spinner
    // stays, and "anything" keeps the 1 of the off spinner.
    const struct {
        const char* pszText;
        int iKind;
    } kas[] = {{"fast bowler", 9}, {"leg spin bowler", 0}, {"Fast Bowler", 0}, {"med-fast bowler", 8},
               {"medium bowler", 7}, {"off spin bowler", 1}, {"anything", 1}};
    for (const auto& r : kas) {
        IgButtonSetText(psKind, r.pszText);
        // The call takes no argument: it finds the text itself, in button 3 of window 102 on
        // screen 252.
        IgPracticeBowlerFromText();
        EXPECT_EQ(PracticeGetBowlerKind(), r.iKind) << r.pszText;
    }

    FeButton* psEntry = AddButton(AddWindow(psMenu, 103), 4);
    // The text has 35 characters and only the first 28 come back, so the restored one ends after
    // "that ".
    IgButtonSetText(psEntry, "a very long entry text that runs on");
    IgButtonShowNotAvailable(psEntry);
    EXPECT_EQ(TextOf(psEntry), "n/a");
    IgButtonRestoreText(psEntry);
    EXPECT_EQ(TextOf(psEntry), std::string("a very long entry text that runs on").substr(0, 28));
}

}  // namespace overlay_fillers_test
