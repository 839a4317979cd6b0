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
#include "tests/support/screen_shots.h"
#include "tests/support/skip.h"
#include "tests/support/test_paths.h"

namespace {

using namespace tvshots;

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
    // The squad screen with England's squad: the title and the four buttons in their panels,
    // the last clear of the footer band (0 to 38).
    ExpectScreen(sFolder, 97,
                 {{90, FromLayout(16, 127, 260, 26), 60},
                  {91, FromLayout(16, 100, 260, 26), 60},
                  {92, FromLayout(16, 73, 260, 26), 60},
                  {93, FromLayout(16, 46, 260, 26), 60}},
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
                 {{4, FromLayout(160, 334, 320, 34), 100},
                  {5, FromLayout(160, 290, 320, 34), 100},
                  // "cricket" at the end of "english county cricket".
                  {5, FromLayout(410, 290, 50, 34), 30}},
                 // Beside the column: the entries below it are the other competitions'.
                 FromLayout(16, 60, 130, 240));
}

}  // namespace
