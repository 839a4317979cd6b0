// Controls drawn for real on the OpenGL device under SDL's offscreen driver, through the
// brush manager and the texture stream, and read back: a text button's background and its
// shadowed text, and a half-full slider; a screen's tiles, a bordered window and a list.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/tool/2d/2d.h"
#include "engine/tool/png/png.h"
#include "lib/femenu/femenu.h"
#include "tests/engine_driver/engine_scene_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

class ControlGlTest : public EngineSceneFixture {
protected:
    void SetUp() override
    {
        // Under CI a missing OpenGL device is a failure, not a reason to skip.
        if (!DeviceAvailable("gl")) {
            if (std::getenv("CI") != nullptr)
                FAIL() << "no OpenGL device could be made, and CI runs every pixel test";
            GTEST_SKIP() << "no OpenGL context on this machine";
        }
        EngineSceneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
        const RwV2d sWindow = {0.5f, 0.375f};
        RwCameraSetViewWindow(pCamera, &sWindow);
        ASSERT_EQ(Rt2dOpen(pCamera), pCamera);
        m_bToolOpen = true;
        ASSERT_TRUE(Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, 480.0f));
        ASSERT_EQ(TextureStreamInit(), 1);
        ASSERT_EQ(BrushManagerInit(), 1);
        // The pack's font, made by the font maker in the test's own folder.
        const char* pszFont = std::getenv("TV_FONT_SANS");
        ASSERT_NE(pszFont, nullptr);
        std::filesystem::remove_all("tvsans_fe");
        ASSERT_TRUE(DgGenerateFonts("tvsans_fe", pszFont));
        ASSERT_NE(Rt2dFontSetPath("tvsans_fe\\Frontend\\FONTS\\"), nullptr);
        m_pFont = Rt2dFontRead("tvsans");
        ASSERT_NE(m_pFont, nullptr);
    }
    void TearDown() override
    {
        for (FeButton* ps : m_apButtons)
            FeButtonDestroy(ps);
        if (m_pFont != nullptr)
            Rt2dFontDestroy(m_pFont);
        if (m_bToolOpen) {
            BrushManagerShutdown();
            TextureStreamShutdown();
            Rt2dClose();
        }
        EngineSceneFixture::TearDown();
    }
    FeButton* NewRecord()
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(ps, 0, sizeof(*ps));
        m_apButtons.push_back(ps);
        return ps;
    }

    bool m_bToolOpen = false;
    Rt2dFont* m_pFont = nullptr;
    std::vector<FeButton*> m_apButtons;
};

TEST_F(ControlGlTest, ATextButtonsBackgroundShadowedTextAndAHalfFullSliderShowWhereExpected)
{
    // A text button 300 x 100 at (100, 300) of the layout, y upwards: screen columns 100 to
    // 399 and rows 80 to 179. Blue, with white text at its top left.
    FeButton* psText = NewRecord();
    FeTextButtonInit(psText, 1);
    FeTextButtonData& t = psText->sText;
    t.fX = 100.0f, t.fY = 300.0f, t.fWidth = 300.0f, t.fHeight = 100.0f;
    t.pPath = Rt2dPathCreate();
    t.sBackColour = {0, 0, 200, 255};
    t.sTextColour = {255, 255, 255, 255};
    t.pFont = m_pFont;
    FeButtonSetText(psText, "HH");

    // A slider 200 long and 20 thick at (100, 100): rows 360 to 379; half full, red.
    FeButton* psSlider = NewRecord();
    FeSliderInit(psSlider);
    FeSliderData& s = psSlider->sSlider;
    s.fX = 100.0f, s.fY = 100.0f, s.fLength = 200.0f, s.fThickness = 20.0f;
    s.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
    s.psFill->pBrush = Rt2dBrushCreate();
    s.psFill->pPath = nullptr;
    s.psFill->sColour = {200, 0, 0, 255};
    s.pOutlineBrush = Rt2dBrushCreate();
    FeSliderUpdateShape(psSlider);
    s.sValue = 5, s.sMax = 10;

    RwRGBA sBlack = {0, 0, 0, 255};
    ASSERT_NE(RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
    ASSERT_NE(RwCameraBeginUpdate(pCamera), nullptr);
    EXPECT_EQ(FeButtonRender(psText, 1.0f / 30.0f), 1);
    EXPECT_EQ(FeButtonRender(psSlider, 1.0f / 30.0f), 0);
    const float fTextHeight = Rt2dFontGetHeight(m_pFont) * FeGetTextScale();
    RwCameraEndUpdate(pCamera);
    ASSERT_GT(fTextHeight, 8.0f);
    ASSERT_LT(fTextHeight, 100.0f) << "the text fits the button";

    const std::vector<RwUInt32> auPixels = ReadBack();
    ASSERT_FALSE(auPixels.empty());
    auto At = [&auPixels](int x, int y) { return Rgb(auPixels, x, y); };
    auto Red = [](RwUInt32 u) { return (int)(u >> 16) & 0xFF; };
    auto Green = [](RwUInt32 u) { return (int)(u >> 8) & 0xFF; };
    auto Blue = [](RwUInt32 u) { return (int)u & 0xFF; };

    // The background: blue wherever the text does not reach (the bottom right), and
    // nothing outside the button.
    EXPECT_EQ(At(390, 170), 0x0000C8u);
    EXPECT_EQ(At(120, 176), 0x0000C8u);
    EXPECT_EQ(At(90, 130), 0u);
    EXPECT_EQ(At(410, 130), 0u);
    EXPECT_EQ(At(250, 70), 0u);

    // The text: white pixels in the band at the button's top, each with its shadow two
    // pixels right and two down: somewhere the shadow shows darker than the background.
    const int iTop = 80, iBottom = 80 + (int)fTextHeight;
    int iWhite = 0, iShadow = 0, iOutsideBand = 0;
    for (int y = 80; y < 180; ++y) {
        for (int x = 100; x < 400; ++x) {
            const RwUInt32 u = At(x, y);
            const bool bWhite = Red(u) > 200 && Green(u) > 200 && Blue(u) > 200;
            if (bWhite) {
                ++iWhite;
                iOutsideBand += y < iTop - 1 || y > iBottom + 1;
            }
            if (Red(u) < 20 && Green(u) < 20 && Blue(u) < 120)
                ++iShadow;
        }
    }
    EXPECT_GT(iWhite, 50);
    EXPECT_GT(iShadow, 20);
    EXPECT_EQ(iOutsideBand, 0);
    // The text starts at the left edge: the first white column lies within a glyph's side
    // bearing of it.
    int iFirstWhiteColumn = -1;
    for (int x = 100; x < 400 && iFirstWhiteColumn < 0; ++x)
        for (int y = iTop; y <= iBottom && y < 180; ++y)
            if (Red(At(x, y)) > 200 && Blue(At(x, y)) > 200) {
                iFirstWhiteColumn = x;
                break;
            }
    EXPECT_GE(iFirstWhiteColumn, 100);
    EXPECT_LT(iFirstWhiteColumn, 100 + (int)(fTextHeight * 0.5f));

    // The slider: red from column 100 to 199, nothing from 200 on.
    for (int x : {101, 150, 198})
        EXPECT_EQ(At(x, 370), 0xC80000u) << x;
    for (int x : {202, 250, 298})
        EXPECT_EQ(At(x, 370), 0u) << x;
    EXPECT_EQ(At(150, 357), 0u);
    EXPECT_EQ(At(150, 382), 0u);
}

TEST_F(ControlGlTest, AScreensTilesABorderedWindowAndAThreeRowListShowTheirColours)
{
    std::unique_ptr<uint8_t[]> pRegion(new uint8_t[65536]);
    ZarnMemSysInit(pRegion.get(), 65536);
    FeScreen* psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
    FeScreenInit(psScreen, 1);
    // Untextured tiles: opaque white over the whole layout.
    // A flat window at (50, 100), 540 x 300, y upwards: screen rows 80 to 379, with an
    // orange border 4 wide on its outline.
    FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
    FeWindowInit(psWindow);
    psWindow->iKind = FEWK_FLAT;
    psWindow->iState = FEWS_SHOWN;
    psWindow->fX = 50.0f, psWindow->fY = 100.0f, psWindow->fWidth = 540.0f, psWindow->fHeight = 300.0f;
    psWindow->asColour[0] = {40, 60, 80, 255};
    psWindow->sBorderColour = {250, 120, 0, 255};
    psWindow->fBorderSize = 4.0f;
    psWindow->pPath = Rt2dPathCreate();
    psScreen->pWindows = FeListNodeAlloc();
    FeListAddItem(psScreen->pWindows, psWindow, 1);
    // A list at x 100, 150 down from the top, rows 30 high: screen rows 120 to 149, 150 to
    // 179 and 180 to 209; each row's text in a colour of its own.
    FeListControl* psList = FeListControlCreate(100, 150, 400, 200, 1);
    const int32_t iColumn = 0;
    FeListControlSetColumns(psList, &iColumn, 1);
    psList->miLineHeight = 30;
    const RwRGBA asRowColours[3] = {{255, 255, 0, 255}, {0, 255, 0, 255}, {255, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(FeListControlAddLine(psList, "@ALHHHH", m_pFont, m_pFont, m_pFont, i), 0);
        FeListControlSetLineColour(psList, i, &asRowColours[i]);
    }
    FeScreenAddListControl(psScreen, psList);

    // The tiles lie at depth 10,000, behind everything: the camera reaches them.
    RwCameraSetFarClipPlane(pCamera, 20000.0f);
    RwRGBA sBlack = {0, 0, 0, 255};
    ASSERT_NE(RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
    ASSERT_NE(RwCameraBeginUpdate(pCamera), nullptr);
    EXPECT_TRUE(FeScreenRender(psScreen, 1.0f / 30.0f));
    RwCameraEndUpdate(pCamera);
    const std::vector<RwUInt32> auPixels = ReadBack();
    FeScreenDestroy(psScreen);
    ZarnMemSysInit(nullptr, 0);
    ASSERT_FALSE(auPixels.empty());
    auto At = [&auPixels](int x, int y) { return Rgb(auPixels, x, y); };

    EXPECT_EQ(At(20, 20), 0xFFFFFFu) << "a tile";
    EXPECT_EQ(At(620, 460), 0xFFFFFFu) << "a tile of the bottom row";
    EXPECT_EQ(At(300, 350), 0x283C50u) << "the window";
    EXPECT_EQ(At(50, 300), 0xFA7800u) << "the border on the window's left edge";
    EXPECT_EQ(At(300, 380), 0xFA7800u) << "the border on its bottom edge";
    // Each row's text lies in the list's area, one row height below the row before.
    const RwUInt32 auWanted[3] = {0xFFFF00u, 0x00FF00u, 0xFF00FFu};
    double adMeanY[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        int iFound = 0, iOutside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (At(x, y) == auWanted[i]) {
                    ++iFound;
                    adMeanY[i] += y;
                    iOutside += x < 100 || x >= 500 || y < 110 || y >= 260;
                }
        ASSERT_GT(iFound, 20) << "row " << i;
        EXPECT_EQ(iOutside, 0) << "row " << i;
        adMeanY[i] /= iFound;
    }
    EXPECT_NEAR(adMeanY[1] - adMeanY[0], 30.0, 3.0);
    EXPECT_NEAR(adMeanY[2] - adMeanY[1], 30.0, 3.0);
}

}  // namespace
