// A test series started through the real program's menus (the first part of the fedrive
// script a person's presses make, up to the series screen) and its screens drawn on the
// OpenGL device under the offscreen driver: the game modes, the number of tests, the sides,
// the squad screen and the series screen, each text and picture drawn inside its panel.
// Frames are read back through the device's snapshot file, in a folder of the test's own;
// with TV_SHOTS_DIR set they are written there and kept (intl_<screen>.ppm) to be looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "platform/device/device.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/skip.h"
#include "tests/support/test_paths.h"

namespace {

struct SHOT {
    int iWidth = 0, iHeight = 0;
    std::vector<unsigned char> rgb;
    // Red, green and blue of the pixel, y from the top.
    const unsigned char* At(int x, int y) const { return &rgb[((size_t)y * iWidth + x) * 3]; }
};

// A box of the 640 x 480 screen, y from the top.
struct BOX {
    int x0, y0, x1, y1;
};

// A layout rectangle (x, y from the bottom, width, height) as a box from the top.
BOX FromLayout(int x, int y, int w, int h)
{
    return {x, 480 - y - h, x + w, 480 - y};
}

// One front-end frame drawn and presented, read back from the snapshot the device writes.
bool Shoot(const std::string& sPath, SHOT* ps)
{
    remove(sPath.c_str());
    setenv(kPlatDeviceEnvSnapshot, sPath.c_str(), 1);
    gameRender();
    unsetenv(kPlatDeviceEnvSnapshot);
    std::ifstream f(sPath, std::ios::binary);
    std::string sMagic;
    int iMax = 0;
    if (!(f >> sMagic >> ps->iWidth >> ps->iHeight >> iMax) || sMagic != "P6" || iMax != 255)
        return false;
    f.get();
    ps->rgb.resize((size_t)ps->iWidth * ps->iHeight * 3);
    f.read((char*)ps->rgb.data(), (std::streamsize)ps->rgb.size());
    return f.good() && ps->iWidth == 640 && ps->iHeight == 480;
}

// Pixels of the box that differ between two frames.
int Differing(const SHOT& a, const SHOT& b, const BOX& r)
{
    int iCount = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            iCount += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30 ? 1 : 0;
        }
    return iCount;
}

// What hiding a control changes: pixels in its own box, and in the rest of the screen's
// middle band (where the background movie moves on a little between frames).
void ExpectDrawnIn(const std::string& sShot, FeButton* psControl, const BOX& rBox, int iAtLeast,
                   const BOX& rElsewhere, int iAtMost)
{
    ASSERT_NE(psControl, nullptr);
    SHOT sShown, sHidden;
    ASSERT_TRUE(Shoot(sShot, &sShown));
    FeButtonSetVisible(psControl, 0);
    ASSERT_TRUE(Shoot(sShot + ".hidden.ppm", &sHidden));
    FeButtonSetVisible(psControl, 1);
    remove((sShot + ".hidden.ppm").c_str());
    EXPECT_GE(Differing(sShown, sHidden, rBox), iAtLeast);
    EXPECT_LE(Differing(sShown, sHidden, rElsewhere), iAtMost);
}

// A control and the layout box (x, y from the bottom, width, height) it is drawn in.
struct DRAWN {
    int iId;
    BOX rBox;
    int iAtLeast;
};

void ExpectScreen(const std::string& sFolder, int iScreen, std::initializer_list<DRAWN> asDrawn, const BOX& rElsewhere)
{
    SCOPED_TRACE("screen " + std::to_string(iScreen));
    if (FeGetRoot()->mpCurrentScreen == nullptr || FeGetRoot()->mpCurrentScreen->usId != iScreen) {
        SetCurrentScreen(iScreen);
        FeDriveFrame();
    }
    const std::string sShot = sFolder + "/intl_" + std::to_string(iScreen) + ".ppm";
    for (const DRAWN& s : asDrawn) {
        SCOPED_TRACE("control " + std::to_string(s.iId));
        ExpectDrawnIn(sShot, FeGetScreenButton(iScreen, 0, s.iId), s.rBox, s.iAtLeast, rElsewhere, 300);
    }
    SHOT sShot_;
    ASSERT_TRUE(Shoot(sShot, &sShot_));
}

TEST(IntlDriveGl, ATestSeriesStartedThroughTheMenusDrawsEachScreenInsideItsPanels)
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (psGl == nullptr)
        TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    std::ifstream sFile(std::string(TestSourceDir()) + "/tests/fedrive/scripts/test_series.fed");
    ASSERT_TRUE(sFile.good());
    std::stringstream sScript;
    sScript << sFile.rdbuf();
    // The user's series only, as far as its series screen.
    std::string sText = sScript.str();
    const size_t uEnd = sText.find("# Back to the main menu");
    ASSERT_NE(uEnd, std::string::npos);
    sText.resize(uEnd);

    S_FeDriveOptions sOptions;
    sOptions.pszDevice = "gl";
    std::string sWhy;
    ASSERT_TRUE(FeDriveStart(sOptions, &sWhy)) << sWhy;
    struct STOP {
        ~STOP() { FeDriveStop(); }
    } sStopOnAnyReturn;
    S_FeDriveScriptResult sResult;
    ASSERT_TRUE(FeDriveRunScript(sText, &sResult))
        << "line " << sResult.iLine << ": " << sResult.sCommand << ": " << sResult.sFound;
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_TEST_SERIES);
    const char* pszKeep = std::getenv("TV_SHOTS_DIR");
    std::string sFolder = pszKeep != nullptr ? pszKeep : "";
    if (sFolder.empty()) {
        sFolder = (std::filesystem::temp_directory_path() / "intl-shots-XXXXXX").string();
        ASSERT_NE(mkdtemp(sFolder.data()), nullptr);
    }
    struct REMOVE {
        std::string sFolder;
        ~REMOVE()
        {
            std::error_code ec;
            if (!sFolder.empty())
                std::filesystem::remove_all(sFolder, ec);
        }
    } sRemove{pszKeep != nullptr ? "" : sFolder};

    // The series screen as the script leaves it: the badges, names, ground and the two ways on.
    ExpectScreen(sFolder, 90,
                 {{201, FromLayout(120, 262, 88, 88), 2000},
                  {200, FromLayout(432, 262, 88, 88), 2000},
                  {25, FromLayout(60, 234, 208, 24), 60},
                  {24, FromLayout(372, 234, 208, 24), 60},
                  {17, FromLayout(60, 204, 520, 24), 100},
                  {5, FromLayout(180, 76, 280, 30), 100},
                  {12, FromLayout(180, 42, 280, 30), 100}},
                 FromLayout(220, 170, 200, 40));
    // The squad screen with England's squad: the title and the four buttons in their panels.
    ExpectScreen(sFolder, 97,
                 {{90, FromLayout(16, 120, 260, 26), 60},
                  {91, FromLayout(16, 92, 260, 26), 60},
                  {92, FromLayout(16, 64, 260, 26), 60},
                  {93, FromLayout(16, 36, 260, 26), 60}},
                 FromLayout(300, 60, 300, 60));
    // The sides: both choosers, badges, the host and who plays each, and the start.
    ExpectScreen(sFolder, 89,
                 {{23, FromLayout(62, 352, 220, 26), 60},
                  {2, FromLayout(366, 352, 220, 26), 60},
                  {201, FromLayout(132, 262, 80, 80), 1500},
                  {200, FromLayout(436, 262, 80, 80), 1500},
                  {12, FromLayout(372, 204, 168, 24), 30},
                  {115, FromLayout(372, 160, 168, 24), 30},
                  {105, FromLayout(372, 116, 168, 24), 30},
                  {20, FromLayout(200, 44, 240, 32), 100},
                  // The captions are drawn in full (the font leaves out a word wider than its
                  // control): "by" at the end of "home side played by".
                  {110, FromLayout(266, 160, 60, 24), 20}},
                 FromLayout(260, 430, 120, 30));
    // The number of tests and the way on.
    ExpectScreen(sFolder, 234,
                 {{14, FromLayout(48, 290, 324, 36), 100},
                  {15, FromLayout(372, 290, 220, 36), 60},
                  {20, FromLayout(200, 190, 240, 34), 100}},
                 FromLayout(100, 100, 440, 60));
    // The game modes.
    ExpectScreen(sFolder, 11,
                 {{4, FromLayout(160, 272, 320, 34), 100},
                  {5, FromLayout(160, 228, 320, 34), 100},
                  // "cricket" at the end of "english county cricket".
                  {5, FromLayout(410, 228, 50, 34), 30}},
                 FromLayout(100, 100, 440, 80));
}

}  // namespace
