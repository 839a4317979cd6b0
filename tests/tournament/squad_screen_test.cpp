// The squad-selection screen as the game builds it: the real program started by the
// front-end driver (its database of generated players and teams), the generated layout file
// that holds it ("mainmenu") loaded through the screen-set loader, and the screen's lists
// filled and its handlers reached through the bindings the layout gives them. The cases follow each
// other in the order written, on the one program start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"
#include "tests/support/fedrive/fedrive.h"

namespace {

// Drives the squad-selection screen through its own lists, buttons and handlers, and compares what
// they show and store with the player and team tables behind them. The suite start brings up the
// program and loads the screen once, and the outcome goes into static members that are asserted
// before a case runs. A case calls SquadSelectBegin for a team, fills the lists it needs, sends
// messages to cells, buttons or the screen, and then reads back list lines, the root's hover
// fields or the stored team list. Screens, toggle and team lists are shared by the cases, so what
// one leaves behind is there for the next.
class SquadScreenTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The results are only recorded here, and SetUp turns them into
    // failures, so a bad start is reported by the case that meets it, with the reason.
    static void SetUpTestSuite()
    {
        std::string sWhy;
        s_bStarted = FeDriveStart(S_FeDriveOptions(), &sWhy);
        s_sWhy = sWhy;
        // Returning here leaves s_iFiles at 0 and s_sWhy with the start's reason, which SetUp then
        // prints.
        if (!s_bStarted)
            return;
        // The program up to the front end's load: the pack installed, the database read. The
        // front end itself does not load (nothing runs the frame that would).
        S_FeDriveScriptResult sResult;
        // From here s_bStarted and s_sWhy tell how the script went, replacing the result of the
        // start. The layout load below is attempted either way.
        FeDriveRunScript("until state GS_LOADING_FRONT_END 3000", &sResult);
        s_sWhy = sResult.sFound;
        s_bStarted = sResult.bPassed;
        FeLoadRequest sRequest;
        FeSetLoadRequest(&sRequest, "mainmenu", kSquadSelectScreen, FELOAD_MAKE_CURRENT);
        s_iFiles = FeLoadScreenSet(&sRequest);
    }
    // The root's pointers are cleared after the list is freed and before the driver stops, so that
    // nothing running during the stop can follow them into freed screens. The hover list belongs
    // to those screens as well, which is why it is cleared with them.
    static void TearDownTestSuite()
    {
        // The screens loaded here are the test's to free: the program never loaded a set.
        FeRoot* psRoot = FeGetRoot();
        if (psRoot->mpScreenList != nullptr)
            FeScreenListFree(psRoot->mpScreenList);
        psRoot->mpScreenList = nullptr;
        psRoot->mpCurrentScreen = nullptr;
        psRoot->mpSquadHoverList = nullptr;
        FeDriveStop();
    }
    // The checks go from cause to effect: program started, one file loaded, screen present in the
    // list. The driver then forgets the handler calls made so far, so the counts a case reads
    // cover that case alone.
    void SetUp() override
    {
        ASSERT_TRUE(s_bStarted) << s_sWhy;
        ASSERT_EQ(s_iFiles, 1) << "mainmenu.rfe is not in the pack";
        ASSERT_NE(FeFindScreen(FeGetRoot()->mpScreenList, kSquadSelectScreen), nullptr);
        FeDriveForget();
    }

    // A button without text gives an empty string, because building a std::string from a null
    // pointer is undefined.
    static std::string CellText(FeListControl* psList, int iColumn, int iLine)
    {
        const char* psz = FeButtonGetText(FeListControlGetCell(psList, iColumn, iLine));
        return psz != nullptr ? psz : "";
    }
    // Column 0 stands for the whole line: the state of the other cells is not looked at.
    static bool CellEnabled(FeListControl* psList, int iLine)
    {
        return FeButtonIsEnabled(FeListControlGetCell(psList, 0, iLine)) != 0;
    }
    static FeButton* Control(int iId) { return FeGetScreenButton(kSquadSelectScreen, 0, iId); }
    // The line of the player list whose player is that id; -1 when none.
    static int LineOf(FeListControl* psList, int iPlayerId)
    {
        for (uint32_t u = 0; u < psList->uLineCount; ++u)
            if (FeListControlGetLineValue(psList, 0, static_cast<int>(u)) == iPlayerId)
                return static_cast<int>(u);
        return -1;
    }
    // The statistics list's rows as "name=value" (the value cell as it shows).
    static std::vector<std::string> StatRows(void)
    {
        // The rows come in list order, so comparing the whole vector checks names, values, order
        // and row count at once.
        FeListControl* psStats = SquadSelectGetStatsList();
        std::vector<std::string> as;
        for (uint32_t u = 0; u < psStats->uLineCount; ++u)
            as.push_back(CellText(psStats, 0, static_cast<int>(u)) + "=" + CellText(psStats, 1, static_cast<int>(u)));
        return as;
    }
    // The expected figure goes from the raw field through the program's own percent conversion.
    // The cases therefore check which field feeds which row, not the conversion itself.
    static std::string Percent(const CRICKETPLAYER* p, PLAYERFIELD sField)
    {
        return std::to_string(PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(p, sField))));
    }

    // Static because SetUpTestSuite has no test object to write to, while gtest makes a new object
    // for each case.
    static bool s_bStarted;
    static std::string s_sWhy;
    static int s_iFiles;
};
// These starting values count as a failed start, so SetUp passes only after a load that really
// took place.
bool SquadScreenTest::s_bStarted = false;
std::string SquadScreenTest::s_sWhy;
int SquadScreenTest::s_iFiles = 0;

// What the list's name column sorts by: the text after the initial's point, without case.
std::string SquadSurname(const std::string& sName)
{
    // The first point splits the name; without one the first blank does, and without either the
    // whole name is used. "A. Smith" is cut after index 1 to " Smith", loses the leading blank and
    // ends as "smith".
    size_t u = sName.find('.');
    u = u == std::string::npos ? sName.find(' ') : u;
    std::string s = u == std::string::npos ? sName : sName.substr(u + 1);
    s.erase(0, s.find_first_not_of(' '));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The links are checked in both directions of meaning: players lead to statistics, statistics to
// squad, and the squad ends the chain.
TEST_F(SquadScreenTest, TheLayoutHoldsTheThreeListsTheCategoryChooserAndItsHints)
{
    FeListControl* psPlayers = SquadSelectGetPlayerList();
    FeListControl* psStats = SquadSelectGetStatsList();
    FeListControl* psSquad = SquadSelectGetSquadList();
    ASSERT_NE(psPlayers, nullptr);
    ASSERT_NE(psStats, nullptr);
    ASSERT_NE(psSquad, nullptr);
    EXPECT_EQ(psPlayers->pNextList, psStats);
    EXPECT_EQ(psStats->pNextList, psSquad);
    EXPECT_EQ(psSquad->pNextList, nullptr);
    FeButton* psToggle = Control(21);
    ASSERT_NE(psToggle, nullptr);
    EXPECT_EQ(psToggle->eType, FEBT_TOGGLEBUTTON);
    std::vector<std::string> asChoices;
    // Order and spelling both count, since later cases choose a category by its exact text. The
    // hovering case adds an extra choice to this same toggle, so this comparison has to run before
    // it.
    for (const FeToggleChoice* ps = psToggle->sToggle.psChoices; ps != nullptr; ps = ps->psNext)
        asChoices.push_back(ps->pszText);
    EXPECT_EQ(asChoices, (std::vector<std::string>{"batting", "bowling", "fielding", "batting special skills",
                                                   "bowling special skills", "fielding special skills", "general"}));
    EXPECT_NE(Control(20), nullptr);
    EXPECT_NE(Control(22), nullptr);
    EXPECT_NE(Control(90), nullptr);
}

TEST_F(SquadScreenTest, ThePlayerListHoldsTheNationsPlayersSortedBySurname)
{
    SquadSelectBegin(TEAM_ENGLAND, 0, 0, 0);
    SquadSelectFillPlayerList();
    FeListControl* psList = SquadSelectGetPlayerList();
    const uint32_t uNation = TeamGetNationBit(TEAM_ENGLAND);
    // A multiset compares without regard to order and still notices a player listed twice, which a
    // set would hide.
    std::multiset<int> aiWant;
    const CRICKETPLAYER* pasPlayers = PlayerDbReadTable();
    // Entries with id 0 are passed over as holding no player; the rest count when their nation
    // equals the team's nation bit.
    for (int i = 0; i < kPlayerDbCount; ++i)
        if (pasPlayers[i].m_usId != 0 && pasPlayers[i].m_uNation == uNation)
            aiWant.insert(pasPlayers[i].m_usId);
    // Guards the loop below: with an empty table and an empty list the other checks would pass
    // without testing anything.
    ASSERT_GT(aiWant.size(), 20u) << "the generated database has English players";
    // Both fonts must exist first, or the font comparisons in the loop could be met by two null
    // pointers.
    ASSERT_NE(FeGetRoot()->mpFlagFont, nullptr);
    ASSERT_NE(FeGetRoot()->mpBodyFont, nullptr);
    ASSERT_EQ(psList->uLineCount, aiWant.size());
    std::multiset<int> aiGot;
    // Starts empty, which sorts before any surname, so the first line needs no special case.
    std::string sLast;
    // The flag is a single character drawn with the flag font, so the expected text of column 0 is
    // a string of length one.
    const std::string sGlyph(1, static_cast<char>(TeamGetById(TEAM_ENGLAND)->m_uFlagGlyph));
    for (uint32_t u = 0; u < psList->uLineCount; ++u) {
        const int iLine = static_cast<int>(u);
        const int iId = FeListControlGetLineValue(psList, 0, iLine);
        aiGot.insert(iId);
        const CRICKETPLAYER* p = PlayerDbFindById(iId);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_uNation, uNation) << iId;
        char szName[kPlayerNameSize];
        // This call also fills szName, which the surname check below reads, so it has to stay
        // ahead of it.
        EXPECT_EQ(CellText(psList, 1, iLine), PlayerGetNameLower(p, szName));
        EXPECT_EQ(CellText(psList, 0, iLine), sGlyph);
        EXPECT_EQ(FeListControlGetCell(psList, 0, iLine)->sText.pFont, FeGetRoot()->mpFlagFont);
        EXPECT_EQ(FeListControlGetCell(psList, 1, iLine)->sText.pFont, FeGetRoot()->mpBodyFont);
        const std::string sSurname = SquadSurname(szName);
        // Less-or-equal lets players with the same surname stand next to each other in either
        // order.
        EXPECT_LE(sLast, sSurname) << "line " << iLine << " is out of order";
        sLast = sSurname;
    }
    EXPECT_EQ(aiGot, aiWant);
    // Left without a highlight and without a cursor.
    EXPECT_EQ(psList->iActive, 0);
    EXPECT_EQ(psList->sCursor.iColumn, -1);
    EXPECT_EQ(psList->sCursor.iLine, -1);
}

// Covers the path from pointer to figures: a message to a name cell sets the hovered list and line
// in the root, and the statistics are filled from those and the toggle's category.
TEST_F(SquadScreenTest, HoveringAPlayerFillsHisFiguresForTheCategoryChosen)
{
    SquadSelectBegin(TEAM_ENGLAND, 0, 0, 0);
    SquadSelectFillPlayerList();
    FeListControl* psList = SquadSelectGetPlayerList();
    FeButton* psToggle = Control(21);
    ASSERT_NE(psToggle, nullptr);
    // A pace bowler and a spinner of each shape of the bowling rows, where England has them.
    int aiLineOfShape[3] = {-1, -1, -1};  // pace, spin with the flipper, spin without
    for (uint32_t u = 0; u < psList->uLineCount; ++u) {
        const uint32_t uType =
            PlayerFieldGet(PlayerDbFindById(FeListControlGetLineValue(psList, 0, static_cast<int>(u))),
                           playerfield::kBowlerType);
        const int iShape = uType >= 4 ? 0 : (uType == 0 || uType == 3) ? 1 : 2;
        if (aiLineOfShape[iShape] < 0)
            aiLineOfShape[iShape] = static_cast<int>(u);
    }
    // Pace has to be present, while one of the two spin shapes is enough; a shape with no player
    // keeps -1 and is skipped below.
    ASSERT_GE(aiLineOfShape[0], 0) << "England has no pace bowler";
    ASSERT_TRUE(aiLineOfShape[1] >= 0 || aiLineOfShape[2] >= 0) << "England has no spinner";
    // The player list has to be active before the pointer messages, since hovering with no active
    // list gives no figures, as the end of this case shows.
    FeListControlActivate(psList);
    FeToggleButtonSelect(psToggle, "batting");
    for (int iShape = 0; iShape < 3; ++iShape) {
        const int iLine = aiLineOfShape[iShape];
        if (iLine < 0)
            continue;
        SCOPED_TRACE("bowling rows of shape " + std::to_string(iShape));
        const CRICKETPLAYER* p = PlayerDbFindById(FeListControlGetLineValue(psList, 0, iLine));
        // The pointer over the player's name: the list's binding runs for the cell.
        FeListControlSetCursor(psList, 0, iLine);
        EXPECT_EQ(FeButtonSendMsg(FeListControlGetCell(psList, 1, iLine), MsgMouseOver), FE_HANDLED);
        EXPECT_EQ(FeGetRoot()->mpSquadHoverList, psList);
        EXPECT_EQ(FeGetRoot()->miSquadHoverLine, iLine);
        using namespace playerfield;
        const std::vector<std::string> asBatting = StatRows();
        // The size is asserted before the rows are indexed, so a short list fails here instead of
        // being read past its end.
        ASSERT_EQ(asBatting.size(), 10u);
        EXPECT_EQ(asBatting[0], "skill=" + Percent(p, kBattingSkill));
        EXPECT_EQ(asBatting[6], "on side=" + Percent(p, kLegSide));
        EXPECT_EQ(asBatting[9], "back foot=" + Percent(p, kBackFoot));

        FeToggleButtonSelect(psToggle, "bowling");
        // The category was changed without a new pointer message, so the test asks for the refill
        // itself; the hovered player stays the same.
        SquadSelectFillStatsList();
        // Five rows are shared by all bowlers and come first. Pace adds five for ten rows, spin
        // adds three for eight, and the flipper makes nine.
        std::vector<std::string> asWant = {"accuracy=" + Percent(p, kAccuracy),
                                           "sp. delivery=" + Percent(p, kSpecialDelivery),
                                           "bwl to lh=" + Percent(p, kToLeftHanders),
                                           "bwl to rh=" + Percent(p, kToRightHanders),
                                           "discipline=" + Percent(p, kDiscipline)};
        if (iShape == 0) {
            for (const std::string& s : {"seam rating=" + Percent(p, kSeam), "bouncer=" + Percent(p, kBouncer),
                                         "slow ball=" + Percent(p, kSlowerBall), "inswing=" + Percent(p, kInswing),
                                         "outswing=" + Percent(p, kOutswing)})
                asWant.push_back(s);
        } else {
            asWant.push_back("spin rating=" + Percent(p, kSpin));
            asWant.push_back("arm ball=" + Percent(p, kArmBall));
            asWant.push_back("googly=" + Percent(p, kGoogly));
            if (iShape == 1)
                asWant.push_back("flipper=" + Percent(p, kFlipper));
        }
        EXPECT_EQ(StatRows(), asWant);
        // Back to batting, because the next pass checks the batting rows straight after its hover.
        FeToggleButtonSelect(psToggle, "batting");
    }

    // Special skills show "C" for each skill the player has. The pointer leaving a name
    // refills the list for the player it was last over.
    FeToggleButtonSelect(psToggle, "batting special skills");
    // Still the line hovered in the last pass of the loop that was not skipped.
    const int iLine = FeGetRoot()->miSquadHoverLine;
    // Drops the calls the loop caused, so the count of one checked below belongs to the single
    // message that follows.
    FeDriveForget();
    FeButtonSendMsg(FeListControlGetCell(psList, 1, iLine), MsgMouseOff);
    const CRICKETPLAYER* p = PlayerDbFindById(FeListControlGetLineValue(psList, 0, iLine));
    const char* const apszSkills[7] = {"defensive", "driver", "strokemaker", "slugger", "demon hooker", "spin expert",
                                       "1 day expert"};
    std::vector<std::string> asWant;
    // Skill i is bit i of m_uSpecial. A value of 5 has bits 0 and 2 set, giving "defensive=C",
    // "driver= " and "strokemaker=C"; a missing skill shows one blank, not an empty text.
    for (int i = 0; i < 7; ++i)
        asWant.push_back(std::string(apszSkills[i]) + "=" + ((p->m_uSpecial >> i) & 1 ? "C" : " "));
    EXPECT_EQ(StatRows(), asWant);
    EXPECT_EQ(FeDriveHandlerCallCount("OnSquadSelectListMouseOff"), 1);
    // A category the list does not know leaves it empty; no toggle: logged, nothing done.
    FeToggleButtonAddChoice(psToggle, "nothing");
    FeToggleButtonSelect(psToggle, "nothing");
    SquadSelectFillStatsList();
    EXPECT_EQ(SquadSelectGetStatsList()->uLineCount, 0u);
    // The toggle outlives this case, so it is put back to a category the list knows.
    FeToggleButtonSelect(psToggle, "batting");
    // With neither list active the pointer browses no list: no figures.
    FeListControlDeactivate(psList);
    // Hovering with no active list also clears the hover list left from before, so the old
    // player's figures do not stay on show.
    FeButtonSendMsg(FeListControlGetCell(psList, 1, 0), MsgMouseOver);
    EXPECT_EQ(FeGetRoot()->mpSquadHoverList, nullptr);
    EXPECT_EQ(SquadSelectGetStatsList()->uLineCount, 0u);
}

// Follows one squad through its life on the screen: empty, filled from the stored list, browsed,
// written back and finally reset.
TEST_F(SquadScreenTest, AutoFillThenFinishWritesTheTeamListBack)
{
    SquadSelectBegin(TEAM_ENGLAND, kSquadSelectScreen, kSquadSelectScreen, 0);
    SquadSelectFillPlayerList();
    SquadSelectFillSquadList();
    FeListControl* psPlayers = SquadSelectGetPlayerList();
    FeListControl* psSquad = SquadSelectGetSquadList();
    FeListControlActivate(psPlayers);
    // Right with an empty squad stays on the players.
    EXPECT_EQ(FeListControlSendMsg(psPlayers, MsgRightPress), FE_HANDLED);
    EXPECT_EQ(psPlayers->iActive, 1);
    EXPECT_EQ(psSquad->iActive, 0);

    CRICKETTEAMLIST* pStored = TeamListGetById(TEAM_ENGLAND);
    // A copy, not a second pointer: finishing writes into the list pStored points to, and the
    // squad from before is needed as the expected value.
    const CRICKETTEAMLIST sBefore = *pStored;
    EXPECT_EQ(FeButtonSendMsg(Control(91), MsgXPress), FE_HANDLED);  // auto fill
    // The working list is compared slot by slot with the stored squad, so auto fill has to keep
    // the order as well as the players.
    EXPECT_EQ(0, memcmp(SquadSelectGetTeamList()->m_ausSquad, sBefore.m_ausSquad, sizeof(sBefore.m_ausSquad)));
    ASSERT_EQ(psSquad->uLineCount, static_cast<uint32_t>(kSquadSize));
    for (int i = 0; i < kSquadSize; ++i)
        EXPECT_EQ(FeListControlGetLineValue(psSquad, 0, i), sBefore.m_ausSquad[i]);
    int iDisabled = 0;
    for (uint32_t u = 0; u < psPlayers->uLineCount; ++u) {
        const int iId = FeListControlGetLineValue(psPlayers, 0, static_cast<int>(u));
        // Players already in the squad must be disabled in the player list, and the others must
        // stay enabled.
        const bool bInSquad = std::count(sBefore.m_ausSquad, sBefore.m_ausSquad + kSquadSize, iId) > 0;
        EXPECT_EQ(CellEnabled(psPlayers, static_cast<int>(u)), !bInSquad) << iId;
        iDisabled += bInSquad;
    }
    // Without a disabled line the loop would not have tested the disabling at all.
    EXPECT_GT(iDisabled, 0);

    // Right now moves to the squad, its cursor on its first visible line; left comes back.
    psSquad->uFirstLine = 3;
    EXPECT_EQ(FeListControlSendMsg(psPlayers, MsgRightPress), FE_HANDLED);
    EXPECT_EQ(psPlayers->iActive, 0);
    EXPECT_EQ(psSquad->iActive, 1);
    EXPECT_EQ(psSquad->sCursor.iLine, 3);
    // Both messages go to the player list, also while the squad list is the active one; the
    // iActive fields show which way the focus moved.
    EXPECT_EQ(FeListControlSendMsg(psPlayers, MsgLeftPress), FE_HANDLED);
    EXPECT_EQ(psPlayers->iActive, 1);
    EXPECT_EQ(psSquad->iActive, 0);
    EXPECT_EQ(psPlayers->sCursor.iLine, static_cast<int>(psPlayers->uFirstLine));

    // Finishing writes the squad and fresh line-ups into the team's stored list.
    memset(pStored->m_ausMultiDayLineup, 0, sizeof(pStored->m_ausMultiDayLineup));
    memset(pStored->m_ausOneDayBowlers, 0, sizeof(pStored->m_ausOneDayBowlers));
    SquadSelectFinish();
    EXPECT_EQ(0, memcmp(pStored->m_ausSquad, sBefore.m_ausSquad, sizeof(sBefore.m_ausSquad)));
    for (int n = 0; n < kMultiDayLineups; ++n)
        for (int k = 0; k < kLineupSize; ++k)
            EXPECT_TRUE(TeamListHasPlayer(TEAM_ENGLAND, pStored->m_ausMultiDayLineup[n][k])) << n << " " << k;
    // Bowlers are checked against the eleven with the same index, which is stricter than belonging
    // to the squad.
    for (int n = 0; n < kOneDayLineups; ++n)
        for (int k = 0; k < kLineupBowlers; ++k)
            EXPECT_TRUE(TeamListIsInXI(pStored->m_ausOneDayLineup[n], pStored->m_ausOneDayBowlers[n][k]));

    // Reset empties the squad and every player can be chosen again.
    EXPECT_EQ(FeButtonSendMsg(Control(92), MsgXPress), FE_HANDLED);
    EXPECT_EQ(psSquad->uLineCount, 0u);
    EXPECT_EQ(SquadSelectIsSquadFull(), 0);
    for (uint32_t u = 0; u < psPlayers->uLineCount; ++u)
        EXPECT_TRUE(CellEnabled(psPlayers, static_cast<int>(u)));
    EXPECT_EQ(FeDriveHandlerCallCount("OnSquadSelectAutoFillX"), 1);
    EXPECT_EQ(FeDriveHandlerCallCount("OnSquadSelectResetX"), 1);
}

TEST_F(SquadScreenTest, AnUnknownPlayerInASquadIsLeftOutOfTheList)
{
    SquadSelectBegin(TEAM_ENGLAND, 0, 0, 0);
    SquadSelectAddPlayer(TeamListGetById(TEAM_ENGLAND)->m_ausSquad[0]);
    // An id that fits the 16-bit slot but that the database does not hold. The squad keeps it in
    // slot 1 while the list gets no line for it, so list lines and squad slots need not match in
    // number.
    SquadSelectAddPlayer(60000);
    EXPECT_EQ(SquadSelectGetSquadList()->uLineCount, 1u);
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[1], 60000);
}

// The squad screen is passed as its own back screen, so that is the screen expected to be current
// afterwards. With both lists inactive, the message sent to the screen is answered by its triangle
// handler.
TEST_F(SquadScreenTest, TriangleGoesBackToTheBackScreen)
{
    SquadSelectBegin(TEAM_ENGLAND, kSquadSelectScreen, 0, 2);
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kSquadSelectScreen);
    FeListControl* psPlayers = SquadSelectGetPlayerList();
    FeListControl* psSquad = SquadSelectGetSquadList();
    FeListControlDeactivate(psPlayers);
    FeListControlDeactivate(psSquad);
    EXPECT_EQ(FeScreenSendMsg(psScreen, MsgTrianglePress), FE_HANDLED);
    EXPECT_EQ(FeDriveHandlerCallCount("OnSquadSelectTriangle"), 1);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psScreen);
}

// Every generated team's squad, finished: five line-ups of eleven different players of the
// squad, a keeper in each where the squad has one, and six different bowlers of the eleven.
TEST_F(SquadScreenTest, EveryGeneratedSquadFinishesIntoLineupsWithAKeeperAndSixBowlers)
{
    // A keeper is a player whose first fielding position is wicket-keeper. An id not in the
    // database counts as no keeper, so the lambda can be run over any squad array.
    auto IsKeeper = [](int iId) {
        const CRICKETPLAYER* p = PlayerDbFindById(iId);
        return p != nullptr && PlayerFieldGet(p, playerfield::kFieldPos1) == kFieldWicketKeeper;
    };
    int iTeams = 0;
    for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
        const CRICKETTEAMLIST* pList = TeamListGetById(iTeam);
        ASSERT_NE(pList, nullptr) << iTeam;
        // One slot of 0 is enough to skip the team, so the teams that go on have a full squad.
        if (std::count(pList->m_ausSquad, pList->m_ausSquad + kSquadSize, 0) > 0)
            continue;  // the users' teams start empty
        SCOPED_TRACE(TeamGetById(iTeam)->m_pszName);
        ++iTeams;
        // Nothing is auto filled or added here: finishing works from what SquadSelectBegin sets
        // up. pList points at the stored list, so the new line-ups are read through it without
        // fetching it again.
        SquadSelectBegin(iTeam, 0, 0, 1);
        SquadSelectFinish();
        const bool bSquadKeeper = std::any_of(pList->m_ausSquad, pList->m_ausSquad + kSquadSize, IsKeeper);
        // One index runs over both kinds of line-up: 0 to 2 are the multi-day ones and the rest
        // are one-day, so n = 4 reads one-day line-up 1.
        for (int n = 0; n < kMultiDayLineups + kOneDayLineups; ++n) {
            const uint16_t* pausXI = n < 3 ? pList->m_ausMultiDayLineup[n] : pList->m_ausOneDayLineup[n - 3];
            const uint16_t* pausBowlers = n < 3 ? pList->m_ausMultiDayBowlers[n] : pList->m_ausOneDayBowlers[n - 3];
            // The set drops repeated ids, so a size equal to kLineupSize proves that all players
            // differ.
            const std::set<int> aiXI(pausXI, pausXI + kLineupSize);
            EXPECT_EQ(aiXI.size(), static_cast<size_t>(kLineupSize)) << "line-up " << n;
            for (int iId : aiXI)
                EXPECT_TRUE(TeamListHasPlayer(iTeam, iId)) << "line-up " << n << ": " << iId;
            // A squad without a keeper cannot supply one, so the check is made only where the
            // squad has one.
            if (bSquadKeeper)
                EXPECT_TRUE(std::any_of(pausXI, pausXI + kLineupSize, IsKeeper)) << "line-up " << n;
            const std::set<int> aiBowlers(pausBowlers, pausBowlers + kLineupBowlers);
            EXPECT_EQ(aiBowlers.size(), static_cast<size_t>(kLineupBowlers)) << "line-up " << n;
            for (int iId : aiBowlers) {
                EXPECT_EQ(aiXI.count(iId), 1u) << "line-up " << n << ": " << iId;
                // Bowler types below kBowlerTypeCount are bowlers; a player with that value or
                // more does not bowl.
                EXPECT_LT(PlayerFieldGet(PlayerDbFindById(iId), playerfield::kBowlerType), kBowlerTypeCount)
                    << "line-up " << n << ": " << iId << " does not bowl";
            }
        }
        // The captain is looked for in the first multi-day line-up only.
        EXPECT_TRUE(TeamListIsInXI(pList->m_ausMultiDayLineup[0], pList->m_usCaptainId));
    }
    // Keeps the skip above from emptying the test: at least 60 teams must have gone through the
    // checks.
    EXPECT_GE(iTeams, 60);
}

}  // namespace
