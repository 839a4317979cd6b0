// A foreign tour started through the real program's menus (the fedrive script a person's
// presses make, as far as the tour's day screen) and its screens drawn on the OpenGL device
// under the offscreen driver: the day screen's fixture, calendar and meter, and the select
// screen's map with its highlight and panel. Frames are read back through the device's
// snapshot file, in a folder of the test's own; with TV_SHOTS_DIR set they are written there
// and kept (tours_<screen>.ppm) to be looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "platform/device/device.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/screen_shots.h"
#include "tests/support/skip.h"
#include "tests/support/test_paths.h"

namespace {

using namespace tvshots;

struct DRAWN {
    int iId;
    BOX rBox;
    int iAtLeast;
};

void ExpectScreen(const std::string& sFolder, int iScreen, std::initializer_list<DRAWN> asDrawn, const BOX& rElsewhere)
{
    SCOPED_TRACE("screen " + std::to_string(iScreen));
    const std::string sShot = sFolder + "/tours_" + std::to_string(iScreen) + ".ppm";
    for (const DRAWN& s : asDrawn) {
        SCOPED_TRACE("control " + std::to_string(s.iId));
        ExpectDrawnIn(sShot, FeGetScreenButton(iScreen, 0, s.iId), s.rBox, s.iAtLeast, rElsewhere, 300);
    }
    SHOT sShot_;
    ASSERT_TRUE(Shoot(sShot, &sShot_));
}

TEST(ToursDriveGl, ATourStartedThroughTheMenusDrawsItsDayScreenAndMap)
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (psGl == nullptr)
        TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    std::ifstream sFile(std::string(TestSourceDir()) + "/tests/fedrive/scripts/caribbean_tour.fed");
    ASSERT_TRUE(sFile.good());
    std::stringstream sScript;
    sScript << sFile.rdbuf();
    // As far as the day screen.
    std::string sText = sScript.str();
    const size_t uEnd = sText.find("select \"play next match\"");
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
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_CARIBBEAN_TOUR);
    const char* pszKeep = std::getenv("TV_SHOTS_DIR");
    std::string sFolder = pszKeep != nullptr ? pszKeep : "";
    if (sFolder.empty()) {
        sFolder = (std::filesystem::temp_directory_path() / "tours-shots-XXXXXX").string();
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

    // The day screen: badges, names, ground, dates, the lit 22nd and the meter's figure.
    ExpectScreen(sFolder, 143,
                 {{201, FromLayout(54, 266, 80, 80), 1500},
                  {200, FromLayout(244, 266, 80, 80), 1500},
                  {25, FromLayout(34, 238, 140, 24), 40},
                  {17, FromLayout(34, 206, 310, 22), 40},
                  {18, FromLayout(34, 176, 310, 22), 40},
                  {21, FromLayout(376, 380, 230, 24), 40},
                  {72, FromLayout(378, 222, 30, 28), 20},
                  {9, FromLayout(220, 56, 200, 32), 100}},
                 // Inside the calendar's panel below its last row: nothing there moves.
                 FromLayout(480, 160, 120, 24));

    // The select screen with the caribbean tour chosen: its highlight on the map.
    SetCurrentScreen(20);
    for (int i = 0; i < 240; ++i)
        FeDriveFrame();
    ExpectScreen(sFolder, 20,
                 {{10, FromLayout(24, 150, 400, 200), 300}, {2, FromLayout(120, 100, 400, 36), 60}},
                 // The map's southern ocean.
                 FromLayout(40, 160, 60, 30));
}

}  // namespace
