// The state shield started through the real program's menus (the start of the fedrive
// script a person's presses make) and drawn on the OpenGL device under the offscreen
// driver: the day screen with the first fixture, the team select screen and the state main
// menu. Frames are read back through the device's snapshot file, in a folder of the test's
// own; with TV_SHOTS_DIR set they are written there and kept (states_<screen>.ppm) to be
// looked at.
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

TEST(StatesDriveGl, AStateShieldStartedThroughTheMenusShowsItsMenuTeamSelectAndDayScreens)
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (psGl == nullptr)
        TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    std::ifstream sFile(std::string(TestSourceDir()) + "/tests/fedrive/scripts/state_shield.fed");
    ASSERT_TRUE(sFile.good());
    std::stringstream sWhole;
    sWhole << sFile.rdbuf();
    // The script up to the first fixture: the day screen as the shield starts.
    const std::string sAll = sWhole.str();
    const size_t uEnd = sAll.find("repeat 30");
    ASSERT_NE(uEnd, std::string::npos);

    S_FeDriveOptions sOptions;
    sOptions.pszDevice = "gl";
    std::string sWhy;
    ASSERT_TRUE(FeDriveStart(sOptions, &sWhy)) << sWhy;
    struct STOP {
        ~STOP() { FeDriveStop(); }
    } sStopOnAnyReturn;
    S_FeDriveScriptResult sResult;
    ASSERT_TRUE(FeDriveRunScript(sAll.substr(0, uEnd), &sResult))
        << "line " << sResult.iLine << ": " << sResult.sCommand << ": " << sResult.sFound;
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_STATE_SHIELD);
    const char* pszKeep = std::getenv("TV_SHOTS_DIR");
    std::string sFolder = pszKeep != nullptr ? pszKeep : "";
    if (sFolder.empty()) {
        sFolder = (std::filesystem::temp_directory_path() / "states-shots-XXXXXX").string();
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
    SHOT sShot;

    {
        // The day screen: both badges, both names and the ground where the layout puts them.
        SCOPED_TRACE("day screen");
        const std::string sDay = sFolder + "/states_56.ppm";
        const BOX rMiddle = FromLayout(220, 240, 200, 40);
        ExpectDrawnIn(sDay, FeGetScreenButton(56, 0, 200), FromLayout(120, 262, 88, 88), 2000, rMiddle, 300);
        ExpectDrawnIn(sDay, FeGetScreenButton(56, 0, 201), FromLayout(432, 262, 88, 88), 2000, rMiddle, 300);
        ExpectDrawnIn(sDay, FeGetScreenButton(56, 0, 24), FromLayout(60, 234, 208, 24), 100, rMiddle, 300);
        ExpectDrawnIn(sDay, FeGetScreenButton(56, 0, 25), FromLayout(372, 234, 208, 24), 100, rMiddle, 300);
        ExpectDrawnIn(sDay, FeGetScreenButton(56, 0, 22), FromLayout(60, 204, 520, 24), 100, rMiddle, 300);
        ASSERT_TRUE(Shoot(sDay, &sShot));
    }
    {
        // The team select screen: every state's name drawn in full (the menu font leaves out
        // a word wider than its control) beside its chooser.
        SCOPED_TRACE("team select");
        SetCurrentScreen(63);
        FeDriveFrame();
        const std::string sTeams = sFolder + "/states_63.ppm";
        const BOX rPanel = FromLayout(444, 130, 172, 160);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const int y = 370 - 42 * k;
            ExpectDrawnIn(sTeams, FeGetScreenButton(63, 0, 6 + 5 * k), FromLayout(32, y, 240, 24), 60, rPanel, 300);
            ExpectDrawnIn(sTeams, FeGetScreenButton(63, 0, 5 + 5 * k), FromLayout(300, y, 96, 24), 40, rPanel, 300);
        }
        ASSERT_TRUE(Shoot(sTeams, &sShot));
    }
    {
        // The state main menu: the three competitions and the picture beside them.
        SCOPED_TRACE("state main menu");
        SetCurrentScreen(13);
        FeDriveFrame();
        const std::string sMain = sFolder + "/states_13.ppm";
        const BOX rBelow = FromLayout(40, 60, 264, 120);
        ExpectDrawnIn(sMain, FeGetScreenButton(13, 0, 10), FromLayout(356, 148, 224, 224), 2000, rBelow, 300);
        for (int k = 0; k < 3; ++k)
            ExpectDrawnIn(sMain, FeGetScreenButton(13, 0, 4 + k), FromLayout(52, 326 - 44 * k, 240, 24), 60, rBelow,
                          300);
        ASSERT_TRUE(Shoot(sMain, &sShot));
    }
}

}  // namespace
