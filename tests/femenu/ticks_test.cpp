// The animation ticks, a frame or a few at a time: pulses, fades, shrink and grow, the
// slider's slide, the badge slideshow, the clock hands, the credits lines.
#include <cmath>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/match/record/record.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// The tests call the tick functions directly with chosen frame times and then read back the window
// or button they passed in. A tick moves its own state along, and when its part is over it clears
// pfnTick or puts the next tick there, so that pointer is what the tests follow through a
// sequence. Text and Slider build the buttons and enter them in m_apButtons, which TearDown
// empties of live objects; windows are plain locals. The clock and credits tests also change state
// outside their button and set it again at their end.
class TicksTest : public MenuEngineTest {
protected:
    void TearDown() override
    {
        // Buttons from both helpers are destroyed here, before the base fixture they were made
        // under is torn down. A test must not destroy one itself, or it would be freed twice.
        for (FeButton* ps : m_apButtons)
            FeButtonDestroy(ps);
        MenuEngineTest::TearDown();
    }
    FeButton* Text(float fX = 100.0f, float fY = 200.0f)
    {
        const S_FeRect sRect = {(int)fX, (int)fY, 40, 20};
        const RwRGBA sColour = {10, 20, 30, 200};
        FeButton* ps = FeCreateTextButton(&sRect, &sColour, &sColour, nullptr, 1, "t");
        m_apButtons.push_back(ps);
        return ps;
    }
    FeButton* Slider(int iValue, int iTarget)
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        // RwMalloc leaves the memory unset, so it is cleared before FeSliderInit. Value, target
        // and tick come after the init so that its defaults cannot replace them.
        memset(ps, 0, sizeof(*ps));
        FeSliderInit(ps);
        ps->sSlider.sValue = (int16_t)iValue;
        ps->sSlider.sTarget = (int16_t)iTarget;
        ps->sSlider.pfnTick = FeSliderSlideTick;
        m_apButtons.push_back(ps);
        return ps;
    }
    std::vector<FeButton*> m_apButtons;
};

TEST_F(TicksTest, WindowPulseAndFades)
{
    FeWindow sWindow = {};
    // The alpha climbs from 64 to 128 in the first second of the phase and falls back in the next:
    // 0.5 and 1.5 both give 96. A phase past 2 restarts at 0 without carrying the rest over (1.9 +
    // 0.2 gives 0, not 0.1), while exactly 2 is kept.
    struct {
        float fPhase, fSeconds;
        int iAlpha;
        float fPhaseAfter;
    } kasPulse[] = {{0.0f, 0.5f, 96, 0.5f}, {1.0f, 0.5f, 96, 1.5f}, {0.0f, 1.0f, 128, 1.0f},
                    {1.9f, 0.2f, 64, 0.0f}, {1.75f, 0.25f, 64, 2.0f}};
    for (const auto& s : kasPulse) {
        sWindow.fAnimPhase = s.fPhase;
        sWindow.pfnTick = FePulseTick;
        EXPECT_EQ(FePulseTick(&sWindow, s.fSeconds), 0);
        EXPECT_EQ(sWindow.asColour[0].alpha, s.iAlpha) << s.fPhase << " + " << s.fSeconds;
        EXPECT_FLOAT_EQ(sWindow.fAnimPhase, s.fPhaseAfter);
        EXPECT_EQ(sWindow.pfnTick, FePulseTick) << "a pulse never ends";
    }

    // Fades run at 255 a second from either side and drop the fraction: 100 + 25.5 gives 125, 250
    // - 25.5 gives 224. A step that would cross the target lands on it and clears the tick, as 180
    // - 5.1 does at 176. Starting on the target ends at once, even with no time passed.
    struct {
        FeWindowTickFn pfn;
        int iFrom;
        float fSeconds;
        int iAlpha;
        bool bDone;
    } kasFade[] = {{FeWindowFadeTo208Tick, 200, 0.1f, 208, true},  {FeWindowFadeTo208Tick, 100, 0.1f, 125, false},
                   {FeWindowFadeTo208Tick, 250, 0.1f, 224, false}, {FeWindowFadeTo208Tick, 220, 0.1f, 208, true},
                   {FeWindowFadeTo208Tick, 208, 0.0f, 208, true},  {FeWindowFadeTo176Tick, 255, 0.2f, 204, false},
                   {FeWindowFadeTo176Tick, 180, 0.02f, 176, true}};
    for (const auto& s : kasFade) {
        sWindow.asColour[0].alpha = (RwUInt8)s.iFrom;
        sWindow.pfnTick = s.pfn;
        s.pfn(&sWindow, s.fSeconds);
        EXPECT_EQ(sWindow.asColour[0].alpha, s.iAlpha) << s.iFrom;
        EXPECT_EQ(sWindow.pfnTick == nullptr, s.bDone) << s.iFrom;
    }
}

TEST_F(TicksTest, ShrinkAndGrowAboutTheHomeGeometry)
{
    FeWindow sWindow = {};
    sWindow.fWidth = 100.0f;
    sWindow.fHeight = 6.0f;
    sWindow.fX = 300.0f;
    sWindow.fY = 200.0f;
    // Four bytes hold the home geometry, lowest first: width, height, a third of x and half of y.
    // So 300 and 200 both pack as 100, and in the second check 900 / 3 is held at 255 and 101 / 2
    // is cut to 50.
    sWindow.uHomeGeometry = FeWindowPackHomeGeometry(100.0f, 6.0f, 300.0f, 200.0f);
    EXPECT_EQ(sWindow.uHomeGeometry, 100u | 6u << 8 | 100u << 16 | 100u << 24);
    EXPECT_EQ(FeWindowPackHomeGeometry(400.0f, -3.0f, 900.0f, 101.0f), 255u | 0u << 8 | 255u << 16 | 50u << 24)
        << "sizes and places beyond a byte are held at its ends";

    // Below 0.6 s the step is 2; at 0.6 s it is 3, raised to 4.
    sWindow.pfnTick = FeWindowShrinkTick;
    FeWindowShrinkTick(&sWindow, 0.1f);
    EXPECT_EQ(sWindow.fWidth, 98.0f);
    EXPECT_EQ(sWindow.fHeight, 4.0f);
    // Each place moves by half the step, which keeps the centre still: 300 + 98 / 2 = 301 + 96 / 2
    // would not hold, but 300 + 100 / 2 = 301 + 98 / 2 does.
    EXPECT_EQ(sWindow.fX, 301.0f);
    EXPECT_EQ(sWindow.fY, 201.0f);
    EXPECT_EQ(sWindow.iShapeDirty, 1);
    EXPECT_NE(sWindow.pfnTick, nullptr);
    FeWindowShrinkTick(&sWindow, 0.6f);
    EXPECT_EQ(sWindow.fWidth, 94.0f);
    EXPECT_EQ(sWindow.fHeight, 0.0f);
    EXPECT_EQ(sWindow.pfnTick, nullptr) << "a side at 0 ends the shrink";
    EXPECT_EQ(sWindow.asColour[2].alpha, 0);
    EXPECT_EQ(sWindow.sBorderColour.alpha, 0);

    sWindow.pfnTick = FeWindowGrowTick;
    int iFrames = 0;
    // The grow takes its goal from uHomeGeometry, as the live sizes have been shrunk. The height
    // needs the same three steps, 0 to 6, and x comes back from 303 to 300. The limit of 100 keeps
    // a tick that never ends from hanging the test.
    while (sWindow.pfnTick != nullptr && iFrames < 100) {
        FeWindowGrowTick(&sWindow, 0.02f);
        ++iFrames;
    }
    EXPECT_EQ(iFrames, 3) << "the width 94 reaches 100 in three steps of 2";
    EXPECT_EQ(sWindow.fWidth, 100.0f);
    EXPECT_EQ(sWindow.fHeight, 6.0f);
    EXPECT_EQ(sWindow.fX, 300.0f);
    EXPECT_EQ(sWindow.fY, 200.0f);
    EXPECT_EQ(sWindow.asColour[0].alpha, 128);
    EXPECT_EQ(sWindow.sBorderColour.alpha, 255);
}

TEST_F(TicksTest, SliderSlidesByTheFrameTimeAndStopsAtTheTarget)
{
    FeButton* psUp = Slider(0, 10);
    FeSliderSlideTick(psUp, 1.0f / 60.0f);
    EXPECT_EQ(psUp->sSlider.sValue, 1) << "60 frames a second: 1 a frame";
    FeButton* psFast = Slider(0, 10);
    FeSliderSlideTick(psFast, 0.1f);
    EXPECT_EQ(psFast->sSlider.sValue, 5) << "10 frames a second: 5 a frame";
    FeButton* psLong = Slider(0, 100);
    FeSliderSlideTick(psLong, 1.0f);
    EXPECT_EQ(psLong->sSlider.sValue, 10) << "at most 10 a frame";

    FeButton* psDown = Slider(9, 2);
    std::vector<int> aiValues;
    // At 0.1 s the step is 5: 9 goes to 4, then 4 - 5 would pass the target and is held at 2. The
    // tick comes off one call later, when the value is already there, hence the second 2. The
    // dirty flag is cleared before each call to show that the call itself sets it, the last one
    // included.
    while (psDown->sSlider.pfnTick != nullptr && aiValues.size() < 10) {
        psDown->sSlider.uFlags &= ~FESF_DIRTY;
        FeSliderSlideTick(psDown, 0.1f);
        EXPECT_NE(psDown->sSlider.uFlags & FESF_DIRTY, 0u);
        aiValues.push_back(psDown->sSlider.sValue);
    }
    EXPECT_EQ(aiValues, (std::vector<int>{4, 2, 2})) << "down to the target exactly, then the tick comes off";
}

TEST_F(TicksTest, LettersPulseAndFadeOut)
{
    FeButton* ps = Text();
    ps->sText.fPhase = 0.0f;
    FeLetterPulseTick(ps, 0.5f);
    EXPECT_EQ(ps->sText.sBackColour.alpha, 96);
    ps->sText.sBackColour.alpha = 100;
    ps->sText.pfnTick = FeLetterFadeOutTick;
    FeLetterFadeOutTick(ps, 0.2f);
    EXPECT_EQ(ps->sText.sBackColour.alpha, 49);
    EXPECT_NE(ps->sText.pfnTick, nullptr);
    // The fade takes 255 * 0.2 = 51 a call, so 100 becomes 49, and the next step would go below
    // zero: it stops at 0 and the tick comes off.
    FeLetterFadeOutTick(ps, 0.2f);
    EXPECT_EQ(ps->sText.sBackColour.alpha, 0);
    EXPECT_EQ(ps->sText.pfnTick, nullptr);
}

TEST_F(TicksTest, TheBadgeSlideshowCycles)
{
    const int kaiTeams[14] = {0, 1, 3, 7, 13, 15, 20, 21, 23, 27, 30, 32, 39, 43};
    for (uint32_t u = 0; u < 28; ++u)
        EXPECT_EQ(FeLogoTeamForDraw(u), kaiTeams[u % 14]);

    FeButton* ps = Text();
    ps->sText.pfnTick = FeLogoPickTick;
    // A fixed seed makes the badge drawn the same on every run.
    RpRandomSeedMT(7);
    FeLogoPickTick(ps, 0.02f);
    ASSERT_NE(ps->sText.pszTexture, nullptr);
    EXPECT_EQ(strncmp(ps->sText.pszTexture, "b_", 2), 0) << ps->sText.pszTexture;
    EXPECT_EQ(ps->sText.pfnTick, FeLogoFadeInTick);

    // Fade in over a second, hold three, fade out over one, pick again.
    std::vector<FeButtonTickFn> apfnSeen;
    std::vector<int> aiAlphaAtChange;
    FeButtonTickFn pfnLast = ps->sText.pfnTick;
    // 260 frames of 0.02 s are 5.2 s, a little more than the five of one full cycle, so four
    // changes fit. The tick may replace itself during the call, so the pointer is compared
    // afterwards and the alpha noted is the one at the handover.
    for (int i = 0; i < 260; ++i) {
        ps->sText.pfnTick(ps, 0.02f);
        if (ps->sText.pfnTick != pfnLast) {
            apfnSeen.push_back(ps->sText.pfnTick);
            aiAlphaAtChange.push_back(ps->sText.sBackColour.alpha);
            pfnLast = ps->sText.pfnTick;
        }
    }
    ASSERT_GE(apfnSeen.size(), 4u);
    EXPECT_EQ(apfnSeen[0], FeLogoHoldTick);
    EXPECT_EQ(apfnSeen[1], FeLogoFadeOutTick);
    EXPECT_EQ(apfnSeen[2], FeLogoPickTick);
    EXPECT_EQ(apfnSeen[3], FeLogoFadeInTick);
    EXPECT_EQ(aiAlphaAtChange[0], 255);
    EXPECT_EQ(aiAlphaAtChange[2], 0);
}

TEST_F(TicksTest, ClockHandsTurnAboutTheirPivot)
{
    const uint32_t uOldClock = MatchGetRecord()->m_uClock;
    // The clock keeps whole minutes in its upper 16 bits, here 870 for 14:30. The hour hand turns
    // half a degree a minute, 435, and the minute hand six degrees for each of the 30 minutes,
    // 180; both angles are negative.
    MatchGetRecord()->m_uClock = (14u * 60u + 30u) << 16;
    FeButton* ps = Text(100.0f, 200.0f);
    struct {
        FeButtonTickFn pfn;
        float fDegrees;
    } kas[] = {{FeClockHourHandTick, -435.0f}, {FeClockMinuteHandTick, -180.0f}};
    for (const auto& s : kas) {
        Rt2dCTMSetIdentity();
        EXPECT_EQ(s.pfn(ps, 0.02f), 1) << "one transformation pushed";
        // The matrix is read after the tick has pushed its turn and used before the pop below,
        // which would take that turn away again.
        const RwMatrix* psM = Rt2dCTMGet();
        auto Apply = [psM](float fX, float fY, float* pfX, float* pfY) {
            *pfX = psM->right.x * fX + psM->up.x * fY + psM->pos.x;
            *pfY = psM->right.y * fX + psM->up.y * fY + psM->pos.y;
        };
        float fX, fY;
        Apply(116.0f, 233.0f, &fX, &fY);
        EXPECT_NEAR(fX, 116.0f, 1e-3f) << "the pivot stays put";
        EXPECT_NEAR(fY, 233.0f, 1e-3f);
        // A point 10 to the side of the pivot shows the angle, which the pivot itself cannot. For
        // the minute hand it lands at (106, 233).
        Apply(126.0f, 233.0f, &fX, &fY);
        const float fRadians = s.fDegrees * 3.14159265f / 180.0f;
        EXPECT_NEAR(fX, 116.0f + 10.0f * std::cos(fRadians), 1e-3f) << s.fDegrees;
        EXPECT_NEAR(fY, 233.0f + 10.0f * std::sin(fRadians), 1e-3f) << s.fDegrees;
        Rt2dCTMPop();
    }
    MatchGetRecord()->m_uClock = uOldClock;
}

TEST_F(TicksTest, HighlightColour)
{
    const RwRGBA s = FeGetHighlightColour();
    EXPECT_EQ(s.red, 255);
    EXPECT_EQ(s.green, 198);
    EXPECT_EQ(s.blue, 0);
    EXPECT_EQ(s.alpha, 255);
}

TEST_F(TicksTest, CreditLinesWithoutCreditsShowABlank)
{
    CreditsControlShutdown();
    FeButton* ps = Text();
    ps->sText.pfnTick = FeCreditsLineTick;
    FeCreditsLineTick(ps, 0.02f);
    EXPECT_STREQ(FeButtonGetText(ps), " ");
    EXPECT_EQ(ps->sText.pfnTick, FeCreditsScrollTick);
    EXPECT_EQ(ps->sText.fY, 35.0f) << "forward starts at the bottom";
    // Forward: up at the credits speed (32 after a load; the record starts at 0 here).
    CreditsControlSetSpeed(100.0f);
    FeCreditsScrollTick(ps, 1.0f);
    EXPECT_EQ(ps->sText.fY, 135.0f);
    // 135 + 3 * 100 = 435, beyond the 419 where a backward line starts. The backward run below
    // mirrors it: 419 - 400 = 19, short of 35.
    FeCreditsScrollTick(ps, 3.0f);
    EXPECT_EQ(ps->sText.pfnTick, FeCreditsLineTick) << "past the top the next line is taken";

    CreditsControlSetDirection(kCreditsBackward);
    FeCreditsLineTick(ps, 0.02f);
    EXPECT_EQ(ps->sText.fY, 419.0f) << "backward starts at the top";
    FeCreditsScrollTick(ps, 4.0f);
    EXPECT_EQ(ps->sText.pfnTick, FeCreditsLineTick);

    CreditsControlSetDirection(kCreditsHeld);
    ps->sText.fY = 200.0f;
    FeCreditsLineTick(ps, 0.02f);
    EXPECT_EQ(ps->sText.pfnTick, FeCreditsLineTick) << "held: the line stays";
    EXPECT_EQ(ps->sText.fY, 200.0f);
    // Direction and speed belong to the credits control, not to the button, so they are set again
    // for whatever runs next.
    CreditsControlSetDirection(kCreditsForward);
    CreditsControlSetSpeed(0.0f);
}

}  // namespace
