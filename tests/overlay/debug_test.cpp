// The debug screen: its toggles refuse without a focused control, the fielding switch acts
// only on its two texts, and the shot editor's toggles set the batting debug settings.
#include <vector>

#include "lib/batsman/batsman.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

// Fixture for the debug screen: window 2 holds the toggles under test and window 1 is the shot
// editor's. The batting debug settings belong to the batsman library and outlive one test, so they
// are put back in TearDown.
class OverlayDebug : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        m_psScreen = AddScreen(255);
        m_psSwitches = AddWindow(m_psScreen, 2);
        m_psEditor = AddWindow(m_psScreen, 1);
        m_iSavedReward = BatsmanDebugGetReward();
        m_iSavedTiming = BatsmanDebugGetTiming();
        // Each call to Logged counts the matching lines and uses up the log, so this one throws
        // away whatever the set-up wrote.
        Logged("");
    }
    void TearDown() override
    {
        // The batting settings are reset before the base fixture takes the screens down.
        BatsmanDebugSetReward(m_iSavedReward);
        BatsmanDebugStyleDefault();
        BatsmanDebugHitDefault();
        BatsmanDebugSetTiming("ideal");
        OverlayTest::TearDown();
    }
    // The toggle has the focus on the current debug screen.
    void Focus(FeButton* psToggle)
    {
        // These are the three links a toggle handler needs: the current screen, its window and its
        // focused button. The first test breaks them one at a time.
        FeGetRoot()->mpCurrentScreen = m_psScreen;
        m_psScreen->pCurrentWindow = m_psSwitches;
        m_psScreen->pFocusedButton = psToggle;
    }
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psSwitches = nullptr;
    FeWindow* m_psEditor = nullptr;
    // -1 is also the reward that the default text gives.
    int32_t m_iSavedReward = -1;
    int m_iSavedTiming = 3;
};

TEST_F(OverlayDebug, TheTogglesRefuseWithoutAFocusedControlAndCycleItOtherwise)
{
    struct S_Case {
        FeHandler pfn;
        int iStep;   // +1 on, -1 back
    };
    // A step of 0 marks a handler that reports the press as handled but leaves the text where it
    // was.
    const S_Case kasCases[] = {{OnIgeDebugFieldingSwitchOne, 1}, {OnIgeDebugFieldingSwitchTwo, -1},
                               {OnIgeDebugManualFieldOne, -1},   {OnIgeDebugGraphicsOne, 1},
                               {OnIgeDebugGraphicsTwo, -1},      {OnIgeDebugBallTraceOne, 1},
                               {OnIgeDebugBallTraceTwo, -1},     {OnIgeDebugRadarOne, 1},
                               {OnIgeDebugRadarTwo, -1},         {OnIgeDebugBatmanStrokes, 0}};
    // Three choices make the directions distinct from "a": one step on gives "b", one step back
    // wraps round to "c". With two choices both would land on the same text.
    FeButton* psToggle = AddToggle(m_psSwitches, 4, "a|b|c");
    for (const S_Case& r : kasCases) {
        // Only the current screen is missing here. Focus then restores all three links, so the
        // next two refusals each have a single cause.
        FeGetRoot()->mpCurrentScreen = nullptr;
        EXPECT_EQ(r.pfn(psToggle), FE_REFUSED);
        Focus(psToggle);
        m_psScreen->pCurrentWindow = nullptr;
        EXPECT_EQ(r.pfn(psToggle), FE_REFUSED);
        m_psScreen->pCurrentWindow = m_psSwitches;
        m_psScreen->pFocusedButton = nullptr;
        EXPECT_EQ(r.pfn(psToggle), FE_REFUSED);
        EXPECT_EQ(TextOf(psToggle), "a");   // nothing cycled while refused
        Focus(psToggle);
        EXPECT_EQ(r.pfn(psToggle), FE_HANDLED);
        EXPECT_EQ(TextOf(psToggle), r.iStep > 0 ? "b" : r.iStep < 0 ? "c" : "a");
        // Back to "a", because the expected text of the next row is worked out from the first
        // choice.
        FeToggleButtonSelect(psToggle, "a");
    }
    // The manual-fielding case toggled the human fielder once: back for the tests after.
    Focus(psToggle);
    OnIgeDebugManualFieldOne(psToggle);
    // This handler is given no control at all and still reports the press as handled.
    EXPECT_EQ(OnIgeCorvanDebug(nullptr), FE_HANDLED);
}

TEST_F(OverlayDebug, TheFieldingSwitchActsOnlyOnItsTwoTexts)
{
    // The third text belongs to neither state, so landing on it must leave the fielders alone.
    FeButton* psToggle = AddToggle(m_psSwitches, 1, "fielding on|fielding off|fielding maybe");
    Focus(psToggle);
    Logged("");
    // The handler steps the toggle first and then acts on the new text: from "fielding on" it
    // moves to "fielding off" and switches the fielders off.
    EXPECT_EQ(OnIgeDebugFieldingSwitchOne(psToggle), FE_HANDLED);
    EXPECT_EQ(TextOf(psToggle), "fielding off");
    EXPECT_EQ(Logged("FIELDERS ARE NOW OFF"), 1);
    // Neither text: only the text changes.
    EXPECT_EQ(OnIgeDebugFieldingSwitchOne(psToggle), FE_HANDLED);
    EXPECT_EQ(TextOf(psToggle), "fielding maybe");
    EXPECT_EQ(Logged("FIELDERS ARE NOW"), 0);
    // From the last choice the step wraps round to "fielding on", which is logged again.
    EXPECT_EQ(OnIgeDebugFieldingSwitchOne(psToggle), FE_HANDLED);
    EXPECT_EQ(TextOf(psToggle), "fielding on");
    EXPECT_EQ(Logged("FIELDERS ARE NOW ON"), 1);
    // Switch two walks the other way: back from "fielding on" wraps to "fielding maybe", and the
    // next press reaches "fielding off".
    EXPECT_EQ(OnIgeDebugFieldingSwitchTwo(psToggle), FE_HANDLED);
    EXPECT_EQ(TextOf(psToggle), "fielding maybe");
    EXPECT_EQ(Logged("FIELDERS ARE NOW"), 0);
    EXPECT_EQ(OnIgeDebugFieldingSwitchTwo(psToggle), FE_HANDLED);
    EXPECT_EQ(Logged("FIELDERS ARE NOW OFF"), 1);
    OnIgeDebugFieldingSwitchTwo(psToggle);   // fielding back on for the tests after
}

// The batting debug style each text selects, read back through the batsman's own setters.
int StyleOf(void (*pfnSelect)(void))
{
    // Reading a style this way also leaves it selected, so a caller has to choose its starting
    // style afterwards.
    pfnSelect();
    return BatsmanDebugGetStyle();
}

TEST_F(OverlayDebug, TheStyleToggleStepsOnWithL1AndBackWithR1)
{
    const int iDefault = StyleOf(BatsmanDebugStyleDefault), iDefensive = StyleOf(BatsmanDebugStyleDefensive),
              iModerate = StyleOf(BatsmanDebugStyleModerate), iAggressive = StyleOf(BatsmanDebugStyleAggressive);
    // If the two values were equal, the later checks could not tell a changed style from an
    // unchanged one.
    ASSERT_NE(iDefault, iDefensive);
    // The texts are matched as spelled here, including the single "s" of "aggresive". The last one
    // names no style.
    FeButton* psStyle =
        AddToggle(m_psEditor, 2, "style: default|STYLE: Defensive|style: moderate|style: aggresive|style: other");
    // The four reads above left the aggressive style selected; this brings the setting back in
    // line with the toggle's first text.
    BatsmanDebugStyleDefault();
    EXPECT_EQ(ShotStyleToggleL1(psStyle), FE_HANDLED);
    EXPECT_EQ(TextOf(psStyle), "STYLE: Defensive");
    EXPECT_EQ(BatsmanDebugGetStyle(), iDefensive);   // without regard to case
    ShotStyleToggleL1(psStyle);
    EXPECT_EQ(BatsmanDebugGetStyle(), iModerate);
    ShotStyleToggleL1(psStyle);
    EXPECT_EQ(BatsmanDebugGetStyle(), iAggressive);
    ShotStyleToggleL1(psStyle);   // another text: the style stays
    EXPECT_EQ(TextOf(psStyle), "style: other");
    EXPECT_EQ(BatsmanDebugGetStyle(), iAggressive);
    EXPECT_EQ(ShotStyleToggleR1(psStyle), FE_HANDLED);
    EXPECT_EQ(TextOf(psStyle), "style: aggresive");
    // Three steps back from "aggresive" pass moderate and defensive and end on the default.
    ShotStyleToggleR1(psStyle);
    ShotStyleToggleR1(psStyle);
    ShotStyleToggleR1(psStyle);
    EXPECT_EQ(TextOf(psStyle), "style: default");
    EXPECT_EQ(BatsmanDebugGetStyle(), iDefault);
}

TEST_F(OverlayDebug, TheRewardIsReadFromTheEighthCharacter)
{
    // "reward:" takes seven characters, so the value starts at the eighth: "reward:-2" gives -2.
    // "rew:12" has only six characters and therefore no value to read.
    FeButton* psReward = AddToggle(m_psEditor, 6, "reward:default|reward:5|reward:-2|rew:12|reward:dull");
    struct S_Step {
        FeHandler pfn;
        const char* pszText;
        int32_t iReward;
    };
    // The steps form one walk along the toggle, so their order matters. "rew:12" is reached after
    // -2, after -1 and after -2 again, and each time the earlier reward stays.
    const S_Step kasSteps[] = {
        {ShotEditRewardR1, "reward:5", 5},
        {ShotEditRewardR1, "reward:-2", -2},
        {ShotEditRewardR1, "rew:12", -2},        // too short to hold a value: nothing set
        {ShotEditRewardR1, "reward:dull", -1},   // "d" there: the default
        {ShotEditRewardL1, "rew:12", -1},
        {ShotEditRewardL1, "reward:-2", -2},
        {ShotEditRewardR1, "rew:12", -2},
        {ShotEditRewardR1, "reward:dull", -1},
        {ShotEditRewardR1, "reward:default", -1},
    };
    // 7 appears nowhere in the table, so a first press that set nothing would be noticed.
    BatsmanDebugSetReward(7);
    for (const S_Step& r : kasSteps) {
        EXPECT_EQ(r.pfn(psReward), FE_HANDLED);
        EXPECT_EQ(TextOf(psReward), r.pszText);
        EXPECT_EQ(BatsmanDebugGetReward(), r.iReward) << r.pszText;
    }
}

TEST_F(OverlayDebug, TheZonesTimingAndShotTogglesSetTheBattingDebugSettings)
{
    FeButton* psZones = AddToggle(m_psEditor, 4, "default hit|normal hit|edge hit");
    // The toggle steps before the setting is taken, so the first press selects "normal hit", not
    // the "default hit" it started on.
    ShotZonesToggle(psZones);
    EXPECT_EQ(BatsmanDebugIsNormalHit(), 1);
    EXPECT_EQ(BatsmanDebugIsOtherHit(), 0);
    ShotZonesToggle(psZones);
    EXPECT_EQ(BatsmanDebugIsNormalHit(), 0);
    EXPECT_EQ(BatsmanDebugIsOtherHit(), 1);
    ShotZonesToggle(psZones);
    EXPECT_EQ(TextOf(psZones), "default hit");
    // A sum of 0 means that the default clears both flags.
    EXPECT_EQ(BatsmanDebugIsNormalHit() + BatsmanDebugIsOtherHit(), 0);

    // The timing reads back as the text's place counted from 1: "start" is 1, "early" is 2 and
    // "end" is 5.
    FeButton* psTiming = AddToggle(m_psEditor, 5, "start|early|ideal|late|end");
    ShotTimingToggleR1(psTiming);
    EXPECT_EQ(BatsmanDebugGetTiming(), 2);
    ShotTimingToggleL1(psTiming);
    EXPECT_EQ(BatsmanDebugGetTiming(), 1);
    // Back from the first text wraps to the last, so the timing jumps from 1 to 5.
    ShotTimingToggleL1(psTiming);
    EXPECT_EQ(TextOf(psTiming), "end");
    EXPECT_EQ(BatsmanDebugGetTiming(), 5);

    FeButton* psEdit = AddToggle(m_psEditor, 1, "shot edit off|shot edit on");
    EXPECT_EQ(ShotEditToggleR1(psEdit), FE_HANDLED);
    EXPECT_EQ(TextOf(psEdit), "shot edit on");
    EXPECT_EQ(ShotEditToggleL1(psEdit), FE_HANDLED);
    EXPECT_EQ(TextOf(psEdit), "shot edit off");

    // "normal shot" clears the forced shot; a name no shot has forces none.
    FeButton* psShot = AddToggle(m_psEditor, 3, "normal shot|no such shot");
    // One step on lands on the name no shot has, and the lookup leaves the forced shot null.
    PWDebugToggleR1(psShot);
    EXPECT_EQ(BatsmanDebugGetShot(), nullptr);
    PWDebugToggleL1(psShot);
    EXPECT_EQ(TextOf(psShot), "normal shot");
    EXPECT_EQ(BatsmanDebugGetShot(), nullptr);
}

TEST_F(OverlayDebug, TheShotListFillsToggleThreeOfTheEditor)
{
    // (No shot tables are loaded here: "normal shot" and a blank for each row.)
    FeButton* psShot = AddToggle(m_psEditor, 3, "normal shot|stale");
    EXPECT_EQ(FillPWDebug(m_psScreen), FE_HANDLED);
    EXPECT_EQ(TextOf(psShot), "normal shot");
    // The three lines, in order.
    std::vector<std::string> asLines;
    // Take empties the log, so lines from the later second fill cannot get into this list.
    for (const std::string& sLine : m_sLog.Take())
        if (sLine.find("fill") != std::string::npos)
            asLines.push_back(sLine.substr(0, sLine.find('\n')));
    EXPECT_EQ(asLines, (std::vector<std::string>{"filling a HUGE buffer.. okay.. 1024 bytes..",
                                                 "filled the buffer.  now copying it into the toggle",
                                                 "filled toggle succesfully"}));
    // Opened again, the page's list replaces the last one rather than adding to it.
    const auto Choices = [psShot] {
        int iCount = 0;
        // The choices form a linked list that ends in null; counting the nodes shows whether a
        // refill added to it.
        for (const FeToggleChoice* ps = psShot->sToggle.psChoices; ps != nullptr; ps = ps->psNext)
            ++iCount;
        return iCount;
    };
    const int iFirst = Choices();
    FillPWDebug(m_psScreen);
    EXPECT_EQ(Choices(), iFirst);
    EXPECT_EQ(TextOf(psShot), "normal shot");
    // The head of the list is still the clearing entry, so a fresh page starts with no forced
    // shot.
    EXPECT_STREQ(psShot->sToggle.psChoices->pszText, "normal shot");
}

}  // namespace
