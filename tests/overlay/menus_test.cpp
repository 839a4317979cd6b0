// The in-game menus' handlers over fixture screens, with the message boxes answered by the
// test: the new ball after 75 overs, the bowlers' quota, the follow-on margins, leaving a
// match as quit, declaring, backing out of a sub-menu, and the autoplay choices.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/femenu/modal_standins.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

// Runs the in-game menu handlers on bare screens and checks the boxes they show, the match record
// they change and the place they lead to. A handler can lead on in two ways: by making another
// screen current, or by asking for a flow state, which the replacement GameStateSet records in
// this list. Message boxes wait for an answer, so AnswerBoxes installs a callback that supplies
// one and then reads the box texts from the log. The list, the match record, the pads and the
// overlay state are shared, so loops over several cases reset what the previous case may have
// changed.
std::vector<E_GameState> g_aeMenuStates;

}  // namespace

// The flow's answer: the states set.
E_GameState GameStateSet(E_GameState eState)
{
    // Records the request and changes no real state, so a test can tell one request from none or
    // from several.
    g_aeMenuStates.push_back(eState);
    return eState;
}

namespace {

// Sets up a four-innings match without an overs limit, England batting and Australia bowling, with
// no person at any pad. Tests then change just the fields that matter to them.
class OverlayMenus : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        g_aeMenuStates.clear();
        ModalScriptReset();
        CRICKETMATCH* m = MatchGetRecord();
        m->m_asTeam[0].m_iTeamId = TEAM_ENGLAND;
        m->m_asTeam[1].m_iTeamId = TEAM_AUSTRALIA;
        m->m_iStartBattingTeam = m->m_iFirstBattingTeam = m->m_iBattingTeam = TEAM_ENGLAND;
        m->m_iStartBowlingTeam = m->m_iBowlingTeam = TEAM_AUSTRALIA;
        m->m_ucInningsCount = 4;
        // A limit of -1 means unlimited overs. The new ball and the follow-on depend on it, as
        // both disappear once a test sets 50.
        m->m_sOversLimit = -1;
        // A null pad makes a role the computer's, so by default no person is playing.
        memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
        // Every screen the handlers may open, the first of them current.
        for (int iId : {1, 0, 2, 3, 4, 5, 10, 22, 25, 27, 40})
            AddScreen(iId);
        FeGetRoot()->mpCurrentScreen = FeFindScreen(FeGetRoot()->mpScreenList, 1);
    }
    void TearDown() override
    {
        // Tests store the addresses of their own pads here, and these must not stay behind in the
        // global game.
        memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
        ModalScriptReset();
        OverlayTest::TearDown();
    }

    // Every box is answered with the choice iAnswer (1 the first); the texts shown are kept.
    std::vector<std::string> AnswerBoxes(int iAnswer, const std::function<void()>& fn)
    {
        // The callback runs while a box is open and sets its result, which is what closes it; 1 is
        // the first choice and 2 the second.
        ModalScript().pfnEachFrame = [iAnswer](int) { FeGetRoot()->miMessageBoxResult = iAnswer; };
        std::vector<std::string> asBoxes;
        for (const std::string& s : Lines(m_sLog.TakeDuring(fn))) {
            const size_t u = s.find("FeMessageBox : ");
            if (u != std::string::npos)
                asBoxes.push_back(s.substr(u + 15));
        }
        ModalScript().pfnEachFrame = nullptr;
        return asBoxes;
    }

    // The lines without their line ends.
    static std::vector<std::string> Lines(std::vector<std::string> as)
    {
        // Takes the lines by value, so the trimming works on a copy and the caller's lines keep
        // their ends.
        for (std::string& s : as)
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
        return as;
    }

    static int CurrentId(void)
    {
        const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }

    static S_Pad* HumanPad(void)
    {
        // The handlers need a pad that is not null to see a person; its contents stay zero. Being
        // static, it outlives the pointer stored in the game.
        static S_Pad s_sPad{};
        return &s_sPad;
    }
};

TEST_F(OverlayMenus, TheNewBallIsTakenByTheComputerAndOfferedToAPerson)
{
    CRICKETMATCH* m = MatchGetRecord();
    struct Case {
        bool bHumanBowls;
        int iAge;
        int iAnswer;
        const char* pszBox;   // "" for none
        int iAgeAfter;
    } const kaCases[] = {
        {false, 75, 1, "australia have taken the new ball", 0},
        {false, 74, 1, "", 74},
        {true, 75, 1, "do you wish to take the new ball? ", 0},
        {true, 80, 2, "do you wish to take the new ball? ", 80},
        {true, 74, 1, "", 74},
    };
    // The limit is 75 overs inclusive: at 74 nothing is asked of either kind of side. The computer
    // takes the ball and its box merely tells, while a person who answers 2 at 80 keeps the old
    // ball and its age.
    for (const Case& c : kaCases) {
        SCOPED_TRACE(c.iAge);
        theGame()->apControllerPads[CONTROLLER_BOWLER] = c.bHumanBowls ? HumanPad() : nullptr;
        m->m_sBallAge = (int16_t)c.iAge;
        g_aeMenuStates.clear();
        const auto asBoxes = AnswerBoxes(c.iAnswer, [] { EXPECT_EQ(OnIgeEndOver(nullptr), FE_HANDLED); });
        ASSERT_EQ(asBoxes.size(), c.pszBox[0] != 0 ? 1u : 0u);
        if (!asBoxes.empty())
            EXPECT_EQ(asBoxes[0], c.pszBox);
        EXPECT_EQ(m->m_sBallAge, c.iAgeAfter);
        // The over ends the same way whatever was answered, with exactly one state request.
        EXPECT_EQ(g_aeMenuStates, std::vector<E_GameState>{GS_EXIT_END_OF_OVER});
    }
    // A match with an overs limit never changes its ball.
    m->m_sOversLimit = 50;
    // An age of 90 is well past 75, so the missing box can only be due to the overs limit.
    m->m_sBallAge = 90;
    EXPECT_TRUE(AnswerBoxes(1, [] { OnIgeEndOver(nullptr); }).empty());
    EXPECT_EQ(m->m_sBallAge, 90);
}

TEST_F(OverlayMenus, ABowlerWithHisQuotaSendsTheMenuToTheBowlerSelection)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_sOversLimit = 50;
    CRICKETPLAYER* pBowler = &m->m_asBowling[0][3];
    m->m_pBowler1 = MatchRefMake(m, pBowler);
    // With 50 overs the quota is ten, a fifth of the innings. Nine lets the over end normally; ten
    // opens screen 25 and must not request a state, since a new bowler has to be chosen first.
    for (int iOvers : {9, 10}) {
        SCOPED_TRACE(iOvers);
        // Put back for each round, because the handler may have moved to another screen.
        FeGetRoot()->mpCurrentScreen = FeFindScreen(FeGetRoot()->mpScreenList, 3);
        PlayerFieldSet(pBowler, matchfield::kOvers, (uint32_t)iOvers);
        g_aeMenuStates.clear();
        OnIgeEndOver(nullptr);
        if (iOvers == 10) {
            EXPECT_EQ(CurrentId(), 25);
            EXPECT_TRUE(g_aeMenuStates.empty());
        } else {
            EXPECT_EQ(CurrentId(), 3);
            EXPECT_EQ(g_aeMenuStates, std::vector<E_GameState>{GS_EXIT_END_OF_OVER});
        }
    }
}

TEST_F(OverlayMenus, TheFollowOnMarginFollowsTheMatchLength)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_cInnings = 2;
    struct Case {
        int iDays;
        int iLead;
        bool bOffered;
    } const kaCases[] = {{4, 200, true}, {4, 199, false}, {0, 75, true}, {0, 74, false}, {1, 100, true}, {5, 250, true}};
    // The margin is 200 for four days, 100 for one and 75 for zero, with 199 and 74 falling just
    // short. For four days and a lead of 200 the totals are 350 and 150.
    for (const Case& c : kaCases) {
        SCOPED_TRACE(c.iDays * 1000 + c.iLead);
        m->m_ucDays = (uint8_t)c.iDays;
        m->m_asRuns[0] = (int16_t)(150 + c.iLead);
        m->m_asRuns[1] = 150;
        // An accepted offer sets this flag, and a flag already set brings the notice instead of
        // the question, so it is cleared for each case.
        m->m_ucFollowOn = 0;
        g_aeMenuStates.clear();
        const auto asBoxes = AnswerBoxes(1, [] { EXPECT_EQ(OnIgeEndInnings(nullptr), FE_HANDLED); });
        EXPECT_EQ(asBoxes, c.bOffered ? std::vector<std::string>{"do you wish to enforce the follow-on? "}
                                      : std::vector<std::string>{});
        EXPECT_EQ(m->m_ucFollowOn, c.bOffered ? 1 : 0);
        EXPECT_EQ(g_aeMenuStates, std::vector<E_GameState>{GS_EXIT_END_OF_INNINGS});
    }
    // Already enforced (by a computer side): only told.
    m->m_ucFollowOn = 1;
    // The last case, five days and a lead of 250, is still in the record. The checks from here on
    // therefore have a sufficient margin, and their results depend on the flag, the answer or the
    // limit.
    EXPECT_EQ(AnswerBoxes(1, [] { OnIgeEndInnings(nullptr); }),
              std::vector<std::string>{"follow on has been enforced."});
    // "no" leaves the flag clear; a match with an overs limit has no follow-on.
    m->m_ucFollowOn = 0;
    EXPECT_EQ(AnswerBoxes(2, [] { OnIgeEndInnings(nullptr); }).size(), 1u);
    EXPECT_EQ(m->m_ucFollowOn, 0);
    m->m_sOversLimit = 50;
    EXPECT_TRUE(AnswerBoxes(1, [] { OnIgeEndInnings(nullptr); }).empty());
}

TEST_F(OverlayMenus, QuittingNegatesTheFirstInningsRuns)
{
    CRICKETMATCH* m = MatchGetRecord();
    struct Case {
        int iRuns, iAnswer, iAfter;
        bool bLeaves;
    } const kaCases[] = {{120, 1, -120, true}, {0, 1, -1, true}, {120, 2, 120, false}};
    // Runs of 120 become -120. Zero has no negative of its own, so it becomes -1 and the record
    // still shows that the match was quit. Answer 2 leaves both the runs and the flow alone.
    for (const Case& c : kaCases) {
        SCOPED_TRACE(c.iRuns);
        m->m_asRuns[0] = (int16_t)c.iRuns;
        g_aeMenuStates.clear();
        EXPECT_EQ(AnswerBoxes(c.iAnswer, [] { OnIgeQuitGame(nullptr); }),
                  std::vector<std::string>{"are you sure you want to quit?"});
        EXPECT_EQ(m->m_asRuns[0], c.iAfter);
        EXPECT_EQ(g_aeMenuStates, c.bLeaves ? std::vector<E_GameState>{GS_UNLOADING_GAME} : std::vector<E_GameState>{});
    }
    // Exit leaves without touching the record.
    m->m_asRuns[0] = 40;
    g_aeMenuStates.clear();
    EXPECT_EQ(AnswerBoxes(1, [] { OnIgeExitGame(nullptr); }), std::vector<std::string>{"are you sure you want to exit?"});
    EXPECT_EQ(m->m_asRuns[0], 40);
    EXPECT_EQ(g_aeMenuStates, std::vector<E_GameState>{GS_UNLOADING_GAME});
}

// The overlay's message window: the menu font (not the body font the other boxes use), the
// window colour 0, 11, 22 at 192 and the text colour 214, 214, 214 on the window and its
// text, at the place asked for.
TEST_F(OverlayMenus, TheMessageWindowIsInTheMenuFontAndTheOverlaysColours)
{
    // Two separate fonts, so that comparing the pointer on a control tells which of them was
    // chosen.
    Rt2dFont sMenuFont, sBodyFont;
    MenuTestFont(&sMenuFont);
    MenuTestFont(&sBodyFont);
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpMenuFont = &sMenuFont;
    psRoot->mpBodyFont = &sBodyFont;
    const auto Same = [](const RwRGBA& a, const RwRGBA& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    };
    const RwRGBA sWindow = {0, 11, 22, 192}, sText = {214, 214, 214, 255};
    // Limits the checks to the first frame that shows the window and proves afterwards that they
    // ran at all; without it a window that never appeared would pass.
    bool bSeen = false;
    ModalScript().pfnEachFrame = [&](int) {
        const FeScreen* psScreen = psRoot->mpCurrentScreen;
        const FeWindow* psBox = psScreen != nullptr ? psScreen->pCurrentWindow : nullptr;
        if (psBox != nullptr && psBox->iId == kFeMessageWindowId && !bSeen) {
            bSeen = true;
            EXPECT_TRUE(Same(psBox->asColour[0], sWindow));
            EXPECT_TRUE(Same(psBox->sBorderColour, sText));
            EXPECT_EQ(psBox->fX, 200.0f);
            EXPECT_EQ(psBox->fWidth, 240.0f);
            int iControls = 0;
            for (int iId : {0, 1}) {
                const FeButton* ps = psBox->pButtons != nullptr ? ListFindButton(psBox->pButtons, iId) : nullptr;
                if (ps == nullptr)
                    continue;
                // A missing control is skipped above, so the count is what makes its absence fail
                // the test.
                ++iControls;
                EXPECT_EQ(ps->sText.pFont, &sMenuFont) << "control " << iId;
                if (iId == 0) {  // the choice is focused, in the highlight's colours
                    EXPECT_TRUE(Same(ps->sText.sTextColour, sText));
                    EXPECT_TRUE(Same(ps->sText.sBackColour, sWindow));
                }
            }
            EXPECT_EQ(iControls, 2) << "the text and its one choice";
        }
        // Set on every frame, even when the window was not found, so the call below returns
        // instead of waiting for an answer.
        psRoot->miMessageBoxResult = 1;
    };
    const S_FeRect sRect = {200, 100, 240, 80};
    EXPECT_EQ(IgShowMessageWindow("the new ball", "ok", nullptr, nullptr, &sRect), 1);
    EXPECT_TRUE(bSeen);
    ModalScript().pfnEachFrame = nullptr;
    // The fonts are locals of this test, so the root must let go of them before they go out of
    // scope.
    psRoot->mpMenuFont = nullptr;
    psRoot->mpBodyFont = nullptr;
}

TEST_F(OverlayMenus, DeclaringRaisesItsEventOnlyOnYes)
{
    for (int iAnswer : {2, 1}) {
        // Counts the calls before and after and compares the difference, so earlier entries do not
        // matter.
        const int iBefore = PendingCallCount("GameAudioEvent", 164);
        EXPECT_EQ(AnswerBoxes(iAnswer, [] { OnIgeDeclare(nullptr); }),
                  std::vector<std::string>{"are you sure you wish to declare?"});
        EXPECT_EQ(PendingCallCount("GameAudioEvent", 164) - iBefore, iAnswer == 1 ? 1 : 0);
    }
}

TEST_F(OverlayMenus, BackingOutOfASubMenuFollowsTheOverlayState)
{
    struct Case {
        int iState, iScreen;
    } const kaCases[] = {{IGS_PAUSE, 0},         {IGS_END_OF_OVER, 3},   {IGS_END_OF_INNINGS, 4},
                         {IGS_END_OF_GAME, 5},   {IGS_START_OF_MATCH, 27}, {IGS_END_OF_DAY, 40},
                         {IGS_PLAY, 10}};
    for (const Case& c : kaCases) {
        SCOPED_TRACE(c.iState);
        // Every case starts from screen 10. During play there is no menu to return to, so that
        // case expects to stay there.
        FeGetRoot()->mpCurrentScreen = FeFindScreen(FeGetRoot()->mpScreenList, 10);
        IgGetOverlay()->eState = (E_IgOverlayState)c.iState;
        OnSubMenuTPress(nullptr);
        EXPECT_EQ(CurrentId(), c.iScreen);
    }
}

TEST_F(OverlayMenus, TheNextAndPreviousOverlayOnlyLog)
{
    const auto asLines = Lines(m_sLog.TakeDuring([] {
        OnIgeNextOverlay(nullptr);
        OnIgePreviousOverlay(nullptr);
    }));
    EXPECT_EQ(asLines, (std::vector<std::string>{"trying to switch next", "trying to switch previous"}));
    EXPECT_EQ(CurrentId(), 1);
    EXPECT_TRUE(g_aeMenuStates.empty());
}

TEST_F(OverlayMenus, TheFieldEditorIsTheFieldingSidesOnly)
{
    static S_Pad s_asPads[2]{};
    theGame()->apControllerPads[CONTROLLER_STRIKER] = &s_asPads[0];
    theGame()->apControllerPads[CONTROLLER_BOWLER] = &s_asPads[1];
    struct Case {
        S_Pad* pRouted;
        int iScreen;
    } const kaCases[] = {{&s_asPads[0], 0}, {&s_asPads[1], 22}, {nullptr, 22}};
    // Only the striker's pad is turned away and stays on screen 0. The bowler's pad opens screen
    // 22, and so does a null pad, which means that a missing route does not block the editor.
    for (const Case& c : kaCases) {
        FeGetRoot()->mpCurrentScreen = FeFindScreen(FeGetRoot()->mpScreenList, 0);
        IgGetOverlay()->pRoutedPad = c.pRouted;
        OnGotoFieldEdit(nullptr);
        EXPECT_EQ(CurrentId(), c.iScreen);
    }
    // The overlay state is global, so the route to a pad of this test is removed.
    IgGetOverlay()->pRoutedPad = nullptr;
}

TEST(OverlayAutoplay, TheOversComeFromTheChoiceText)
{
    // Accepted numbers are 5, 7, 10, 15, 20, 50 and 100, in either letter case and, as "7" shows,
    // without the word. Another number such as 12 gives 0 and is not rounded to a neighbour.
    struct Case {
        const char* psz;
        int iOvers;
    } const kaCases[] = {{"5 overs", 5},  {"10 OVERS", 10}, {"15 overs", 15}, {"20 overs", 20}, {"50 overs", 50},
                         {"100 overs", 100}, {"7", 7},        {"7 overs", 7},   {"12 overs", 0},  {"0 overs", 0},
                         {"", 0},         {"overs", 0}};
    for (const Case& c : kaCases)
        EXPECT_EQ(IgAutoplayOversFromText(c.psz), c.iOvers) << c.psz;
    // Checked apart from the table, whose failure message prints the text and so needs a real
    // string.
    EXPECT_EQ(IgAutoplayOversFromText(nullptr), 0);
}

}  // namespace
