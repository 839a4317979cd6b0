// A world championship started through the real program's menus (the fedrive script as far as
// the first round's screen) and its screens drawn on the OpenGL device under the offscreen
// driver: each text and picture drawn inside its place. With TV_SHOTS_DIR set the frames are
// kept there (wc_<screen>.ppm) to be looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/tournament/tournament.h"
#include "platform/device/device.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/screen_shots.h"
#include "tests/support/skip.h"
#include "tests/support/test_paths.h"

namespace worldcup_gl {

using namespace tvshots;

// The header bar right of the titles: nothing there moves (the background does).
const BOX kHeader = FromLayout(300, 446, 200, 20);

struct DRAWN {
    int iId;
    BOX rBox;
    int iAtLeast;
};

void ExpectScreen(const std::string& sFolder, int iScreen, std::initializer_list<DRAWN> asDrawn, const BOX& rElsewhere,
                  const std::string& sTag = "")
{
    SCOPED_TRACE("screen " + std::to_string(iScreen));
    if (FeGetRoot()->mpCurrentScreen == nullptr || FeGetRoot()->mpCurrentScreen->usId != iScreen) {
        SetCurrentScreen(iScreen);
        // The map's panels open and close over a second; the other screens stand at once.
        for (int i = 0; i < (iScreen == 239 ? 60 : 1); ++i)
            FeDriveFrame();
    }
    const std::string sShot = sFolder + "/wc_" + std::to_string(iScreen) + sTag + ".ppm";
    for (const DRAWN& s : asDrawn) {
        SCOPED_TRACE("control " + std::to_string(s.iId));
        ExpectDrawnIn(sShot, FeGetScreenButton(iScreen, 0, s.iId), s.rBox, s.iAtLeast, rElsewhere, 300);
    }
    SHOT sShot_;
    ASSERT_TRUE(Shoot(sShot, &sShot_));
}

TEST(WorldCupDriveGl, AChampionshipStartedThroughTheMenusDrawsEachScreenInPlace)
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (psGl == nullptr)
        TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    std::ifstream sFile(std::string(TestSourceDir()) + "/tests/fedrive/scripts/world_championship.fed");
    ASSERT_TRUE(sFile.good());
    std::stringstream sScript;
    sScript << sFile.rdbuf();
    std::string sText = sScript.str();
    const size_t uEnd = sText.find("# The first round");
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
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_WORLD_CHAMPIONSHIP);
    const char* pszKeep = std::getenv("TV_SHOTS_DIR");
    std::string sFolder = pszKeep != nullptr ? pszKeep : "";
    if (sFolder.empty()) {
        sFolder = (std::filesystem::temp_directory_path() / "wc-shots-XXXXXX").string();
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

    // The first round as the script leaves it: badges, names, ground and the ways on.
    ExpectScreen(sFolder, 93,
                 {{200, FromLayout(120, 262, 88, 88), 2000},
                  {201, FromLayout(432, 262, 88, 88), 2000},
                  {24, FromLayout(60, 234, 208, 24), 40},
                  {25, FromLayout(372, 234, 208, 24), 40},
                  {17, FromLayout(60, 204, 520, 24), 100},
                  {40, FromLayout(180, 66, 280, 32), 100},
                  {42, FromLayout(24, 66, 144, 32), 60}},
                 kHeader);
    // The group tables: the first row's flag, code and points.
    ExpectScreen(sFolder, 231,
                 {{10, FromLayout(32, 342, 28, 24), 20},
                  {11, FromLayout(64, 342, 60, 24), 20},
                  {15, FromLayout(248, 342, 36, 24), 10},
                  {80, FromLayout(344, 342, 28, 24), 20},
                  {153, FromLayout(248, 370, 36, 20), 10}},
                 kHeader);
    // The nations: two of the names and choosers, the panel's name and continue.
    ExpectScreen(sFolder, 92,
                 {{5, FromLayout(20, 370, 140, 22), 40},
                  {4, FromLayout(166, 370, 52, 22), 20},
                  {70, FromLayout(222, 106, 140, 22), 40},
                  {95, FromLayout(444, 66, 172, 34), 60}},
                 kHeader);
    // The host region: the chooser with its hints and Australia's names on the map.
    FeToggleButtonSelect(FeGetScreenButton(239, 0, 2), "australia & new zealand");
    ExpectScreen(sFolder, 239,
                 {{2, FromLayout(132, 52, 376, 34), 100},
                  {14, FromLayout(464, 155, 110, 22), 40},
                  {15, FromLayout(490, 99, 124, 22), 40}},
                 kHeader);
    // The subcontinent: its three names, and Australia's gone.
    FeToggleButtonSelect(FeGetScreenButton(239, 0, 2), "india, pakistan & sri lanka");
    SetCurrentScreen(91);
    ExpectScreen(sFolder, 239,
                 {{13, FromLayout(366, 285, 80, 22), 30},
                  {18, FromLayout(331, 319, 96, 22), 30},
                  {19, FromLayout(370, 235, 100, 22), 30}},
                 kHeader, "_india");
    EXPECT_FALSE(FeButtonIsVisible(FeGetScreenButton(239, 0, 14)));
    // The settings.
    ExpectScreen(sFolder, 91,
                 {{3, FromLayout(372, 290, 220, 36), 30},
                  {15, FromLayout(372, 246, 220, 36), 30},
                  {20, FromLayout(200, 180, 240, 34), 100}},
                 kHeader);
    // The game modes' fourth entry.
    ExpectScreen(sFolder, 11, {{6, FromLayout(160, 202, 320, 34), 100}}, kHeader);
}

}  // namespace worldcup_gl
