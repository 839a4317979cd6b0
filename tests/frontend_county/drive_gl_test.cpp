// The county championship started through the real program's menus (the fedrive script a
// person's presses make) and drawn on the OpenGL device under the offscreen driver: the
// team select screen with Kent on "user", then the day screen with the first fixture's
// badges, division and ground. Frames are read back through the device's snapshot file, in
// a folder of the test's own; with TV_SHOTS_DIR set they are written there and kept
// (county_30.ppm, county_31.ppm) to be looked at.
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

TEST(CountyDriveGl, AChampionshipStartedThroughTheMenusShowsItsTeamSelectAndDayScreens)
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (psGl == nullptr)
        TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    std::ifstream sFile(std::string(TestSourceDir()) + "/tests/fedrive/scripts/county_championship.fed");
    ASSERT_TRUE(sFile.good());
    std::stringstream sScript;
    sScript << sFile.rdbuf();

    S_FeDriveOptions sOptions;
    sOptions.pszDevice = "gl";
    std::string sWhy;
    ASSERT_TRUE(FeDriveStart(sOptions, &sWhy)) << sWhy;
    struct STOP {
        ~STOP() { FeDriveStop(); }
    } sStopOnAnyReturn;
    S_FeDriveScriptResult sResult;
    ASSERT_TRUE(FeDriveRunScript(sScript.str(), &sResult))
        << "line " << sResult.iLine << ": " << sResult.sCommand << ": " << sResult.sFound;
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_COUNTY_CHAMPIONSHIP);
    EXPECT_EQ(TournamentIsHuman(&r, 14), 1u) << "Kent is played by a user";
    const char* pszKeep = std::getenv("TV_SHOTS_DIR");
    std::string sFolder = pszKeep != nullptr ? pszKeep : "";
    if (sFolder.empty()) {
        sFolder = (std::filesystem::temp_directory_path() / "county-shots-XXXXXX").string();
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

    // The day screen: both badges, the division and the ground are drawn where the layout
    // puts them.
    SCOPED_TRACE("day screen");
    const std::string sDay = sFolder + "/county_31.ppm";
    const BOX rMiddle = FromLayout(220, 240, 200, 110);
    ExpectDrawnIn(sDay, FeGetScreenButton(31, 0, 200), FromLayout(120, 262, 88, 88), 2000, rMiddle, 300);
    ExpectDrawnIn(sDay, FeGetScreenButton(31, 0, 201), FromLayout(432, 262, 88, 88), 2000, rMiddle, 300);
    ExpectDrawnIn(sDay, FeGetScreenButton(31, 0, 19), FromLayout(60, 358, 520, 26), 100, rMiddle, 300);
    ExpectDrawnIn(sDay, FeGetScreenButton(31, 0, 18), FromLayout(60, 204, 520, 24), 100, rMiddle, 300);
    SHOT sShot;
    ASSERT_TRUE(Shoot(sDay, &sShot));

    // The team select screen as it was left: Kent's chooser reads "user".
    SCOPED_TRACE("team select");
    SetCurrentScreen(30);
    FeDriveFrame();
    const std::string sTeams = sFolder + "/county_30.ppm";
    FeButton* psKent = FeGetScreenButton(30, 0, 4);
    ASSERT_NE(psKent, nullptr);
    EXPECT_STREQ(FeButtonGetText(psKent), "user");
    const BOX rPanel = FromLayout(444, 130, 172, 160);
    ExpectDrawnIn(sTeams, psKent, FromLayout(174, 380, 44, 22), 40, rPanel, 300);
    // Every county's name is drawn in full (the body font leaves out a word wider than its
    // control).
    for (int k = 0; k < 18; ++k) {
        SCOPED_TRACE(k);
        const int x = k < 9 ? 20 : 222;
        const int y = 380 - 38 * (k % 9);
        ExpectDrawnIn(sTeams, FeGetScreenButton(30, 0, 5 + 5 * k), FromLayout(x, y, 152, 22), 60, rPanel, 300);
    }
    ASSERT_TRUE(Shoot(sTeams, &sShot));
}

}  // namespace
