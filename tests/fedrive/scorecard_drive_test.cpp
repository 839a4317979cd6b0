// The in-game scorecard after a whole match, through the real program: play now is set to
// its shortest choice, 10 overs, on the conditions screen and started with no side taken, so the computer
// plays both sides and the breaks leave after a second; at the end of the match its menu
// opens the scorecard, and each of the three pages (batting, the batsmen's figures,
// bowling) is filled for both innings with the pad, as a player would: the shoulders turn
// the pages, left and right choose the innings.
// What each page shows is held against the match record. Once chosen, the set-up's overs
// become five before the start: a bowler's quota is a fifth of the overs, so an innings that
// lasts them has five bowlers, one over each, as in a longer match, in half the ten overs' play.
// Under the sanitizers (TV_SHORT_MATCHES) they become two: the same road in a fraction of
// the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/fedrive/fedrive_suite.h"
#include "tests/support/scorecard_checks.h"

namespace {

constexpr int kBattingPage = 6;
constexpr int kFiguresPage = 36;
constexpr int kBowlingPage = 37;
constexpr int kInningsWindow = 402;
constexpr int kFirstInnings = 404;
constexpr int kUnderTheCard = 200;  // the batting page's extras and total
constexpr int kWholeOvers = 5;      // the match's overs a side outside the sanitizers

bool ShortMatch(void)
{
    const char* psz = std::getenv("TV_SHORT_MATCHES");
    return psz != nullptr && psz[0] != '\0' && std::strcmp(psz, "0") != 0;
}

// Through the menus to play now, its length set to 10 overs on the conditions screen.
const char kToTheSetUp[] = R"(until screen 136 3000
press keyboard ENTER
until screen 0 60
select "play now"
press keyboard ENTER
until screen 86 300
select "conditions"
press X
until screen 87 60
step 5
press DOWN
step 2
press RIGHT
step 2
expect focus 33
expect text 33 "50 overs"
press X
press X
press X
step 2
expect text 33 "10 overs"
press TRIANGLE
until screen 86 60
select "start match"
expect controller 0 side -1
expect controller 1 side -1
)";

// The match played by the computer, its breaks a second long, one frame of play in thirty
// drawn (nothing here reads its pictures; the overlay's boxes are still drawn many times a
// ball); the end of the match keeps its board for the game's own thirty seconds, while the
// scorecard is read with every frame drawn.
const char kPlayTheMatch[] = R"(press X
until state GS_START_OF_MATCH 6000
break-seconds 1
draw-every 30
until overlay-state 7 600000
draw-every 1
break-seconds 0
expect screen 5
select "scorecard"
press X
until screen 6 30
)";

int TextNumber(FeScreen* psScreen, int iWindow, int iId)
{
    const char* psz = FeButtonGetText(IgFindScreenButton(psScreen, iWindow, iId));
    return psz != nullptr ? std::atoi(psz) : -1;
}

class ScorecardDriveTest : public FeDriveSuite {
protected:
    static void Run(const std::string& sScript)
    {
        S_FeDriveScriptResult s;
        FeDriveRunScript(sScript, &s);
        if (s.bPassed)
            return;
        // The game's last words, to tell why.
        const std::vector<std::string>& asLog = FeDriveLogLines();
        std::string sLast;
        for (size_t i = asLog.size() > 20 ? asLog.size() - 20 : 0; i < asLog.size(); ++i)
            sLast += asLog[i] + "\n";
        FAIL() << "line " << s.iLine << " \"" << s.sCommand << "\": " << s.sFound << "\nthe log's last lines:\n" << sLast;
    }
};

TEST_F(ScorecardDriveTest, AfterAFiveOverMatchTheThreePagesAgreeWithTheMatchRecordForBothInnings)
{
    ASSERT_NO_FATAL_FAILURE(Run(kToTheSetUp));
    EXPECT_EQ(MatchSetupGetOvers(), 10);
    MatchSetupSetOvers(ShortMatch() ? 2 : kWholeOvers);
    ASSERT_NO_FATAL_FAILURE(Run(kPlayTheMatch));

    const CRICKETMATCH* m = MatchGetRecord();
    ASSERT_EQ(m->m_ucInningsCount, 2);
    EXPECT_EQ(m->m_sOversLimit, ShortMatch() ? 2 : kWholeOvers);
    // What a page shows for an innings, held against the match record.
    auto CheckCard = [&](FeScreen* ps, int i) {
        const int iPage = ps->usId;
        EXPECT_FALSE(FeButtonIsEnabled(IgFindScreenButton(ps, kInningsWindow, kFirstInnings + 2)))
            << "page " << iPage << ": a match of two innings has no third";
        const FeListControl* psList = ps->pListControls;
        ASSERT_NE(psList, nullptr);
        const std::string sWhere = "page " + std::to_string(iPage) + " innings " + std::to_string(i + 1);
        if (iPage == kBowlingPage) {
            // A bowler's quota is one over: each whole over of the innings is another bowler's.
            const int iWholeOvers = std::clamp<int>(m->m_asOvers[i], 1, kWholeOvers);
            ExpectBowlingCardAgrees(psList, m, i, ShortMatch() ? 1u : (uint32_t)iWholeOvers, sWhere);
            return;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectBattingCardAgrees(psList, m, i, sWhere));
        if (iPage == kBattingPage) {
            EXPECT_EQ(TextNumber(ps, kUnderTheCard, 3), m->m_asRuns[i]) << sWhere << ": the total";
            EXPECT_EQ(TextNumber(ps, kUnderTheCard, 2), ScorecardExtras(m, i)) << sWhere << ": the extras";
        }
    };

    // A page opens on the innings being played (the second) with the focus on its button. On
    // the overlay's pages the pad's L1 and R1 turn the page, and left and right move the focus
    // along the innings buttons, whose highlight fills the card; X on the focused button
    // fills it again. The presses go round the three pages and back.
    const struct {
        const char* pszPress;
        int iPage, iInnings;
    } kasSteps[] = {{"", kBattingPage, 1},  {"LEFT", kBattingPage, 0},  {"R1", kFiguresPage, 1},
                    {"LEFT", kFiguresPage, 0}, {"RIGHT", kFiguresPage, 1}, {"R1", kBowlingPage, 1},
                    {"LEFT", kBowlingPage, 0}, {"L1", kFiguresPage, 1}, {"L1", kBattingPage, 1}};
    std::set<std::pair<int, int>> asSeen;
    for (const auto& c : kasSteps) {
        if (c.pszPress[0] != '\0')
            ASSERT_NO_FATAL_FAILURE(Run(std::string("press ") + c.pszPress + "\nstep 2"));
        ASSERT_NO_FATAL_FAILURE(Run("press X\nstep 2"));
        S_FeDriveView sView;
        FeDriveLook(&sView);
        FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        ASSERT_NE(ps, nullptr);
        ASSERT_EQ(ps->usId, c.iPage) << "after " << c.pszPress;
        ASSERT_TRUE(sView.bFocus);
        const int i = sView.sFocus.iId - kFirstInnings;
        ASSERT_EQ(i, c.iInnings) << "page " << ps->usId << " after " << c.pszPress;
        asSeen.insert({ps->usId, i});
        ASSERT_NO_FATAL_FAILURE(CheckCard(ps, i));
    }
    EXPECT_EQ(asSeen.size(), 6u) << "each page with each innings";
    // Still the end of the match: its board waits for the player.
    S_FeDriveView sEnd;
    FeDriveLook(&sEnd);
    EXPECT_EQ(sEnd.iOverlayState, IGS_END_OF_GAME);
    // No dismissal of an unknown kind, no impossible innings, no text cut, all match long.
    for (const char* psz : {"scwewy", "CONGRATULATIONS FOR BREAKING THE RULES", "1 INNING GAME", "characters cut to"})
        EXPECT_EQ(FeDriveLogCount(psz), 0) << psz;
}

}  // namespace
