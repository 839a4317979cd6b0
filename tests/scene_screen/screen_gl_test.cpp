// The screen quad drawn for real on the OpenGL device under SDL's offscreen driver: the
// whole screen, then exactly its left half and its top half.
#include "engine/src/rwcore.h"
#include "tests/scene_screen/screen_fixture.h"
#include "tests/support/skip.h"

namespace {

// Clears the picture to blue, draws a red quad over a fraction of the screen and reads the pixels
// back to see where the red landed. The test opens the camera, clears it, draws and closes it
// before PixelAt reads, so each case is judged on a finished picture that holds one quad. The
// device comes first, since the world, the camera and the near clip plane used for the quad's
// depth all need it; without OpenGL the test is skipped.
class ScreenQuadGlTest : public ScreenQuadTest {};

TEST_F(ScreenQuadGlTest, AWholeScreenQuadCoversEveryPixelAndAHalfOneExactlyItsHalf)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    RpWorld* pWorld = World(0);
    ASSERT_NE(pWorld, nullptr);
    RwCamera* pCamera = CameraIn(pWorld);
    *ScreenMetricsGet() = S_ScreenMetrics{640.0f, 480.0f, 1.0f / RwCameraGetNearClipPlane(pCamera)};
    struct {
        float x1, y1;
        int iRedColumns, iRedRows;
    } const aCases[] = {{1.0f, 1.0f, 640, 480}, {0.5f, 1.0f, 320, 480}, {1.0f, 0.5f, 640, 240}};
    for (const auto& c : aCases) {
        ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
        const RwRGBA sClear = {0, 0, 255, 255};
        RwCameraClear(pCamera, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RwRenderStateSet(1, nullptr);  // no texture
        RwRenderStateSet(20, reinterpret_cast<void*>(1));  // no culling
        ScreenQuadSetColour(255, 0, 0, 255);
        ScreenQuadRender(0.0f, 0.0f, c.x1, c.y1);
        RwCameraEndUpdate(pCamera);
        int iRed = 0, iWrong = 0;
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x) {
                const uint32_t u = PixelAt(x, y);
                // Counting from the top left, half the width is 0.5 x 640 = 320 columns, so column
                // 319 must be red and column 320 blue.
                const bool bInside = (int)x < c.iRedColumns && (int)y < c.iRedRows;
                iRed += u == 0xFF0000u;
                iWrong += u != (bInside ? 0xFF0000u : 0x0000FFu);
            }
        EXPECT_EQ(iRed, c.iRedColumns * c.iRedRows) << c.x1 << " " << c.y1;
        EXPECT_EQ(iWrong, 0) << c.x1 << " " << c.y1;
    }
}

}  // namespace
