// The practice menu: the three toggles shown from the practice set-up, and the switches that
// hold the batter's hand, the bowler's arm and type pending for the nets.
#include "lib/match/practice/practice.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

// Bars part the choices, and a toggle starts on the first one. The texts must match those the menu
// handler picks letter for letter, because the tests compare them whole.
constexpr const char* kszHands = "right handed batsman|left handed batsman";
// The order matters to the switch test: from "medium bowler" three steps on pass leg spin and off
// spin and wrap to "fast bowler".
constexpr const char* kszTypes = "fast bowler|med-fast bowler|medium bowler|leg spin bowler|off spin bowler";
constexpr const char* kszArms = "right arm bowler|left arm bowler";

class OverlayPractice : public OverlayTest {
protected:
    // The base set-up runs first, as the screen and toggles come from its engine. The three
    // settings are read before a test changes them, so that TearDown can write them back.
    void SetUp() override
    {
        OverlayTest::SetUp();
        m_bSavedRight = PracticeGetBatterHand();
        m_bSavedArm = PracticeGetBowlerArm();
        m_iSavedKind = PracticeGetBowlerKind();
        // The tests call the menu handler with nullptr and set no current screen, so it has to
        // reach the toggles by these ids: screen 252, window 102, controls 2 to 4.
        FeScreen* psScreen = AddScreen(252);
        FeWindow* psWindow = AddWindow(psScreen, 102);
        m_psHand = AddToggle(psWindow, 2, kszHands);
        m_psType = AddToggle(psWindow, 3, kszTypes);
        m_psArm = AddToggle(psWindow, 4, kszArms);
    }
    void TearDown() override
    {
        // Hand and arm have one setter per side rather than one taking a value, hence the
        // branches; non-zero means right.
        if (m_bSavedRight)
            PracticeSetBatterRightHanded();
        else
            PracticeSetBatterLeftHanded();
        if (m_bSavedArm)
            PracticeSetBowlerRightArm();
        else
            PracticeSetBowlerLeftArm();
        PracticeSetBowlerKind(m_iSavedKind);
        OverlayTest::TearDown();
    }
    FeButton* m_psHand = nullptr;
    FeButton* m_psType = nullptr;
    FeButton* m_psArm = nullptr;
    // SetUp overwrites these three before a test body runs.
    int m_bSavedRight = 1;
    int m_bSavedArm = 1;
    int m_iSavedKind = 8;
};

TEST_F(OverlayPractice, TheBowlerTypeTextsFollowTheTable)
{
    // The index is the bowler kind. Texts repeat: 0 and 3 are leg spin, 1 and 2 off spin, 4 and 7
    // medium, 5 and 8 med-fast, 6 and 9 fast, so a text alone does not give back one kind.
    const char* const kapszExpected[] = {"leg spin bowler", "off spin bowler", "off spin bowler", "leg spin bowler",
                                         "medium bowler",   "med-fast bowler", "fast bowler",     "medium bowler",
                                         "med-fast bowler", "fast bowler"};
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(IgPracticeBowlerTypeText(i), kapszExpected[i]) << i;
    // A kind below the table falls back to the fast bowler's text.
    EXPECT_STREQ(IgPracticeBowlerTypeText(-1), "fast bowler");
}

TEST_F(OverlayPractice, TheMenuShowsTheSetUp)
{
    struct S_Case {
        bool bRightHand;
        bool bRightArm;
        int iKind;
        const char* pszHand;
        const char* pszType;
        const char* pszArm;
    };
    const S_Case kasCases[] = {
        {true, true, 8, "right handed batsman", "med-fast bowler", "right arm bowler"},
        {false, false, 0, "left handed batsman", "leg spin bowler", "left arm bowler"},
        {true, false, 1, "right handed batsman", "off spin bowler", "left arm bowler"},   // type 2
        {false, true, 7, "left handed batsman", "medium bowler", "right arm bowler"},
        {true, false, 9, "right handed batsman", "fast bowler", "left arm bowler"},        // type 6
    };
    // The toggles are not rebuilt between cases, so the handler must find the right choice from
    // whatever the previous case left showing.
    for (const S_Case& r : kasCases) {
        r.bRightHand ? PracticeSetBatterRightHanded() : PracticeSetBatterLeftHanded();
        r.bRightArm ? PracticeSetBowlerRightArm() : PracticeSetBowlerLeftArm();
        PracticeSetBowlerKind(r.iKind);
        EXPECT_EQ(OnIgePracticeMenu(nullptr), FE_HANDLED);
        EXPECT_EQ(TextOf(m_psHand), r.pszHand) << r.iKind;
        EXPECT_EQ(TextOf(m_psType), r.pszType) << r.iKind;
        EXPECT_EQ(TextOf(m_psArm), r.pszArm) << r.iKind;
    }
}

TEST_F(OverlayPractice, SwitchingTheBatterTwiceReturnsToTheFirstHand)
{
    PracticeSetBatterRightHanded();
    OnIgePracticeMenu(nullptr);
    ASSERT_EQ(TextOf(m_psHand), "right handed batsman");
    // The handler moves the toggle on itself and then stores the hand now shown; 0 is left and 1
    // is right.
    OnIgePracticeBatterHandSwitch(m_psHand);
    EXPECT_EQ(TextOf(m_psHand), "left handed batsman");
    EXPECT_EQ(PracticeGetBatterHand(), 0);
    EXPECT_EQ(PracticeChangesPending(), 1);
    OnIgePracticeBatterHandSwitch(m_psHand);
    EXPECT_EQ(TextOf(m_psHand), "right handed batsman");
    EXPECT_EQ(PracticeGetBatterHand(), 1);
}

TEST_F(OverlayPractice, TheBowlerSwitchesTakeTheTypeShown)
{
    // The arm is fixed first because it takes part in the type: kind 1 is type 1 for the right arm
    // and type 2 for the left.
    PracticeSetBowlerRightArm();
    PracticeSetBowlerKind(8);
    OnIgePracticeMenu(nullptr);
    ASSERT_EQ(TextOf(m_psType), "med-fast bowler");
    // On past the end wraps to the first choice; back returns.
    OnIgePracticeBowlerTypeSwitchR1(m_psType);
    EXPECT_EQ(TextOf(m_psType), "medium bowler");
    EXPECT_EQ(PracticeGetBowlerKind(), 7);
    OnIgePracticeBowlerTypeSwitchR1(m_psType);
    OnIgePracticeBowlerTypeSwitchR1(m_psType);
    OnIgePracticeBowlerTypeSwitchR1(m_psType);
    EXPECT_EQ(TextOf(m_psType), "fast bowler");
    EXPECT_EQ(PracticeGetBowlerKind(), 9);
    // Back from the first choice wraps to the last one, off spin, which is stored as kind 1.
    OnIgePracticeBowlerTypeSwitchL1(m_psType);
    EXPECT_EQ(TextOf(m_psType), "off spin bowler");
    EXPECT_EQ(PracticeGetBowlerKind(), 1);
    // The arm: right becomes left and back; the kind stays the one shown.
    OnIgePracticeBowlerHandSwitch(m_psArm);
    EXPECT_EQ(TextOf(m_psArm), "left arm bowler");
    EXPECT_EQ(PracticeGetBowlerArm(), 0);
    EXPECT_EQ(PracticeGetBowlerType(), 2);
    OnIgePracticeBowlerHandSwitch(m_psArm);
    EXPECT_EQ(TextOf(m_psArm), "right arm bowler");
    EXPECT_EQ(PracticeGetBowlerArm(), 1);
    EXPECT_EQ(PracticeGetBowlerType(), 1);
    EXPECT_EQ(IgApplyPracticeBowlerType(), 0);
}

}  // namespace
