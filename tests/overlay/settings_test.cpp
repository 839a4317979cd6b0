// The in-game settings screen (15) over a fixture screen: the options filled from the
// current profile with their enabling rules written back, and the volume sliders stepped
// with the sound groups and the profile following.
#include <cstring>
#include <memory>

#include "lib/match/record/record.h"
#include "lib/sound/sound.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "tests/overlay/overlay_fixture.h"

namespace {

constexpr int kOnOffIds[] = {10, 11, 12, 13, 14, 17, 18, 20};
constexpr int kSliderIds[] = {15, 16, 19};

class OverlaySettings : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        m_pDrain = std::make_unique<OverlayLogDrain>(m_sLog);
        m_psUser = UserGetCurrent();
        ASSERT_NE(m_psUser, nullptr);
        memcpy(&m_sSaved, m_psUser, sizeof(m_sSaved));
        for (int i = 0; i < 4; ++i) {
            m_aiVolumes[i] = SoundGetVolume(i);
            m_apPads[i] = PadGetPlayerPad(i);
            PadSetPlayerPad(i, nullptr);
        }
        m_psScreen = AddScreen(15);
        m_psLabels = AddWindow(m_psScreen, 102);
        m_psValues = AddWindow(m_psScreen, 103);
        for (int iId : kOnOffIds) {
            AddButton(m_psLabels, iId);
            AddButton(m_psValues, iId);
        }
        for (int iId : kSliderIds) {
            AddButton(m_psLabels, iId);
            AddSlider(m_psValues, iId, 10);
        }
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }
    void TearDown() override
    {
        memcpy(m_psUser, &m_sSaved, sizeof(m_sSaved));
        for (int i = 0; i < 4; ++i) {
            SoundSetGroupVolume(i, m_aiVolumes[i]);
            PadSetPlayerPad(i, m_apPads[i]);
        }
        m_pDrain.reset();
        OverlayTest::TearDown();
    }
    static FeButton* AddSlider(FeWindow* psWindow, int iId, int iMax)
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(ps, 0, sizeof(*ps));
        ps->eType = FEBT_SLIDER;
        FeSliderInit(ps);
        ps->sSlider.iId = iId;
        ps->sSlider.sMax = (int16_t)iMax;
        if (psWindow->pButtons == nullptr)
            psWindow->pButtons = FeListNodeAlloc();
        FeButtonListAdd(psWindow->pButtons, ps);
        ++psWindow->usButtonCount;
        return ps;
    }
    FeButton* Value(int iId) { return IgFindButton(m_psValues, iId); }
    FeButton* Label(int iId) { return IgFindButton(m_psLabels, iId); }
    std::string Text(int iId) { return FeButtonGetText(Value(iId)) ? FeButtonGetText(Value(iId)) : ""; }
    int SliderValue(int iId) { return Value(iId)->sSlider.sValue; }

    std::unique_ptr<OverlayLogDrain> m_pDrain;
    S_UserProfile* m_psUser = nullptr;
    S_UserProfile m_sSaved{};
    int m_aiVolumes[4] = {};
    S_Pad* m_apPads[4] = {};
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psLabels = nullptr;
    FeWindow* m_psValues = nullptr;
};

TEST_F(OverlaySettings, OnOffTextAndTheSliderFormula)
{
    EXPECT_STREQ(IgSettingsOnOffText(0), "off");
    EXPECT_STREQ(IgSettingsOnOffText(1), "on");
    EXPECT_STREQ(IgSettingsOnOffText(0x10000), "on");
    // (maximum + 0.2) x volume / full scale, truncated; a stored volume past the full
    // scale is held to it.
    const struct {
        int iMax, iVolume, iFullScale, iValue;
    } kCases[] = {{10, 4096, 4096, 10}, {10, 2048, 4096, 5}, {10, 0, 4096, 0},     {10, 3328, 3328, 10},
                  {10, 4096, 3328, 10}, {10, 401, 4096, 0},  {10, 402, 4096, 1},   {10, -5, 4096, 0},
                  {10, 65535, 4096, 10}, {4, 3000, 4096, 3}};
    FeButton* psSlider = Value(15);
    for (const auto& c : kCases) {
        psSlider->sSlider.sMax = (int16_t)c.iMax;
        IgSettingsSetSlider(psSlider, c.iVolume, c.iFullScale);
        EXPECT_EQ(psSlider->sSlider.sValue, c.iValue) << c.iVolume << " / " << c.iFullScale;
        EXPECT_TRUE(FeButtonGetState(psSlider, FES_DIRTY));
    }
    IgSettingsSetSlider(nullptr, 100, 4096);
    IgSettingsSetSlider(Value(10), 100, 4096);  // not a slider: untouched
}

TEST_F(OverlaySettings, TheFillShowsTheProfileAndStoresDisabledOptionsOff)
{
    m_psUser->m_uOptions = 0x10 | 0x40 | 0x80 | 0x400 | 0x1000 | 0x10000;
    MatchGetRecord()->m_iDifficulty = 1;
    SoundSetGroupVolume(3, 4096);
    SoundSetGroupVolume(2, 2048);
    SoundSetGroupVolume(0, 3328);
    IgSettingsFill();
    // No pad that can rumble: vibration shows "off", greyed, and is stored off.
    EXPECT_EQ(Text(10), "off");
    EXPECT_FALSE(FeButtonIsEnabled(Value(10)));
    EXPECT_FALSE(FeButtonIsEnabled(Label(10)));
    EXPECT_EQ(m_psUser->m_uOptions & 0x10, 0u);
    EXPECT_EQ(Text(12), "on");
    EXPECT_EQ(Text(13), "off");
    // Medium difficulty offers the runs indicator; the batting aid never is offered.
    EXPECT_EQ(Text(14), "on");
    EXPECT_TRUE(FeButtonIsEnabled(Value(14)));
    EXPECT_NE(m_psUser->m_uOptions & 0x10000, 0u);
    EXPECT_EQ(Text(17), "off");
    EXPECT_FALSE(FeButtonIsEnabled(Value(17)));
    EXPECT_EQ(m_psUser->m_uOptions & 0x400, 0u);
    EXPECT_EQ(Text(18), "on");
    EXPECT_EQ(Text(20), "kmh");
    // The sliders from the sound groups; the speech volume is shown but not offered.
    EXPECT_EQ(SliderValue(15), 10);
    EXPECT_EQ(SliderValue(16), 5);
    EXPECT_EQ(SliderValue(19), 10);
    EXPECT_FALSE(FeButtonIsEnabled(Value(16)));
    EXPECT_FALSE(FeButtonIsEnabled(Label(16)));

    // Hard difficulty stores the runs indicator off; a pad that can rumble offers vibration.
    S_Pad sPad{};
    sPad.bForceFeedback = 1;
    PadSetPlayerPad(2, &sPad);
    m_psUser->m_uOptions = 0x10 | 0x10000;
    MatchGetRecord()->m_iDifficulty = 2;
    IgSettingsFill();
    EXPECT_EQ(Text(14), "off");
    EXPECT_FALSE(FeButtonIsEnabled(Value(14)));
    EXPECT_EQ(m_psUser->m_uOptions & 0x10000, 0u);
    EXPECT_EQ(Text(10), "on");
    EXPECT_TRUE(FeButtonIsEnabled(Value(10)));
    EXPECT_EQ(m_psUser->m_uOptions & 0x10, 0x10u);
    EXPECT_EQ(Text(20), "mph");
}

TEST_F(OverlaySettings, ADisabledFocusedOptionPassesTheFocusDown)
{
    FeButton* psRunIndicators = Value(14);
    psRunIndicators->sText.usDown = 17;
    m_psScreen->pFocusedButton = psRunIndicators;
    m_psScreen->pCurrentWindow = m_psValues;
    EXPECT_EQ(IgSettingsSetOption(14, 1, 0), 0);
    EXPECT_EQ(m_psScreen->pFocusedButton, Value(17));
    EXPECT_EQ(m_psValues->usFocusedId, 17);
    // An enabled option keeps the focus where it is and answers its flag.
    EXPECT_EQ(IgSettingsSetOption(17, 1, 1), 1);
    EXPECT_EQ(m_psScreen->pFocusedButton, Value(17));
    EXPECT_EQ(IgSettingsSetOption(17, 0, 1), 0);
    EXPECT_EQ(Text(17), "off");
}

TEST_F(OverlaySettings, SlidersStepTheGroupVolumesWithinTheirRange)
{
    IgSettingsSetSlider(Value(15), 4096, 4096);
    SoundSetGroupVolume(3, 4096);
    // At the maximum R1 changes nothing.
    IgSettingsSliderUp(Value(15));
    EXPECT_EQ(SliderValue(15), 10);
    EXPECT_EQ(SoundGetVolume(3), 4096);
    IgSettingsSliderDown(Value(15));
    EXPECT_EQ(SliderValue(15), 9);
    EXPECT_EQ(SoundGetVolume(3), 3686);  // 409.6 x 9, truncated
    EXPECT_EQ(m_psUser->m_ausVolume[1], 3686);

    // Speech: exactly full at the top going up; the crowd: value x 3328 / maximum.
    IgSettingsSetSlider(Value(16), 0, 4096);
    for (int i = 0; i < 10; ++i)
        IgSettingsSliderUp(Value(16));
    EXPECT_EQ(SliderValue(16), 10);
    EXPECT_EQ(SoundGetVolume(2), 4096);
    EXPECT_EQ(m_psUser->m_ausVolume[0], 4096);
    IgSettingsSetSlider(Value(19), 0, 3328);
    SoundSetGroupVolume(0, 0);
    // At 0 L1 changes nothing.
    IgSettingsSliderDown(Value(19));
    EXPECT_EQ(SliderValue(19), 0);
    EXPECT_EQ(SoundGetVolume(0), 0);
    IgSettingsSliderUp(Value(19));
    IgSettingsSliderUp(Value(19));
    IgSettingsSliderUp(Value(19));
    EXPECT_EQ(SliderValue(19), 3);
    EXPECT_EQ(SoundGetVolume(0), 998);  // 3 x 3328 / 10
    EXPECT_EQ(m_psUser->m_ausVolume[2], 998);

    // A control of another id, or none, moves nothing.
    IgSettingsSliderUp(Value(10));
    IgSettingsSliderUp(nullptr);
    EXPECT_EQ(SliderValue(19), 3);
}

TEST_F(OverlaySettings, NothingChangesWithoutTheScreenOrItsValueWindow)
{
    m_psUser->m_uOptions = 0x10;
    // The value window filed under another id: the fill stops before any option.
    FeListNode* psNode = m_psScreen->pWindows;
    while (psNode->pItem != m_psValues)
        psNode = FeListNodeNext(psNode);
    psNode->usId = 999;
    IgSettingsFill();
    EXPECT_EQ(m_psUser->m_uOptions, 0x10u);
    psNode->usId = 103;
    // No screen 15 in the list: neither the fill nor a slider does anything.
    FeListNode* psScreens = FeGetRoot()->mpScreenList;
    FeGetRoot()->mpScreenList = nullptr;
    IgSettingsFill();
    IgSettingsSliderUp(Value(15));
    EXPECT_EQ(IgSettingsSetOption(10, 1, 1), 0);
    FeGetRoot()->mpScreenList = psScreens;
    EXPECT_EQ(m_psUser->m_uOptions, 0x10u);
    EXPECT_EQ(SliderValue(15), 0);
}

}  // namespace
