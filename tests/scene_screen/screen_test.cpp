// The screen quad's kept state: colours clamped and packed once per change, texture
// coordinates on the corners in strip order, positions as fractions of the screen at the
// near screen depth; and the banner that stays off.
#include <gtest/gtest.h>

#include "engine/src/rwcore.h"
#include "lib/scene/scene.h"
#include "lib/scene/screen/screen.h"
#include "lib/system/game/game.h"
#include "tests/scene_screen/screen_fixture.h"

namespace {

TEST_F(ScreenQuadTest, ColoursAreClampedAndPackedOncePerChange)
{
    ASSERT_TRUE(Start("null"));
    struct {
        int r, g, b, a;
        RwUInt32 uPacked;
    } const aCases[] = {{300, 0, 0, 128, 0x80FF0000u}, {1, 2, 3, 4, 0x04010203u}, {256, 255, 1000, 300, 0xFFFFFFFFu}};
    for (const auto& c : aCases) {
        ScreenQuadSetColour(c.r, c.g, c.b, c.a);
        EXPECT_EQ(ScreenQuadGetState()->bColourChanged, 1);
        const int iPacks = ScreenQuadColourPacks();
        ScreenQuadRender(0.0f, 0.0f, 1.0f, 1.0f);
        ScreenQuadRender(0.1f, 0.1f, 0.2f, 0.2f);
        EXPECT_EQ(ScreenQuadColourPacks(), iPacks + 1);  // once, and kept for the next quad
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ScreenQuadGetVertices()[i].uColour, c.uPacked) << c.r;
    }
    ScreenQuadSetColour(300, 0, 0, 128);
    EXPECT_EQ(ScreenQuadGetState()->aucColour[0], 255);
    EXPECT_EQ(ScreenQuadGetState()->aucColour[3], 128);
}

TEST_F(ScreenQuadTest, CornersTakeTheirCoordinatesAndFractionsOfTheScreen)
{
    ASSERT_TRUE(Start("null"));
    ScreenQuadSetUV(0.25f, 0.5f, 0.75f, 1.0f);
    ScreenQuadRender(0.5f, 0.25f, 1.0f, 0.75f);
    const RwIm2DVertex* p = ScreenQuadGetVertices();
    // Top-left, top-right, bottom-left, bottom-right.
    const float afExpected[4][4] = {{320.0f, 120.0f, 0.25f, 0.5f},
                                    {640.0f, 120.0f, 0.75f, 0.5f},
                                    {320.0f, 360.0f, 0.25f, 1.0f},
                                    {640.0f, 360.0f, 0.75f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].fX, afExpected[i][0]) << i;
        EXPECT_EQ(p[i].fY, afExpected[i][1]) << i;
        EXPECT_EQ(p[i].fU, afExpected[i][2]) << i;
        EXPECT_EQ(p[i].fV, afExpected[i][3]) << i;
        EXPECT_EQ(p[i].fRecipZ, 10.0f);
        EXPECT_EQ(p[i].fZ, RwIm2DGetNearScreenZ());
    }
}

TEST(Banner, StaysOffAndKeepsItsFont)
{
    EXPECT_EQ(engineGetBannerState(), kBannerOff);
    Rt2dFont* pFont = reinterpret_cast<Rt2dFont*>(0x1000);
    engineSetBannerFont(pFont);
    EXPECT_EQ(engineGetBannerFont(), pFont);
    engineDrawFadingBanner();
    EXPECT_EQ(engineGetBannerState(), kBannerOff);
    engineSetBannerFont(nullptr);
}

}  // namespace
