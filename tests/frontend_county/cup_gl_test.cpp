// The county cup played through the real program's menus by its fedrive script (a program
// of its own: the driver starts once a process) and drawn on the OpenGL device under the
// offscreen driver: its rounds after the first first-round fixture, and its preliminary
// round. With TV_SHOTS_DIR set the frames are kept there (county_106.ppm, county_105.ppm).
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

TEST(CountyCupDriveGl, TheCupsRoundsShowTheFirstRoundsSidesAndTheFirstWinnersBadge)
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (psGl == nullptr)
        TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    std::ifstream sFile(std::string(TestSourceDir()) + "/tests/fedrive/scripts/county_cup.fed");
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
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_COUNTY_KNOCKOUT);
    const char* pszKeep = std::getenv("TV_SHOTS_DIR");
    std::string sFolder = pszKeep != nullptr ? pszKeep : "";
    if (sFolder.empty()) {
        sFolder = (std::filesystem::temp_directory_path() / "cup-shots-XXXXXX").string();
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

    // The rounds after the first first-round fixture: its two sides' names down the left
    // edge and its winner's badge beside them.
    SetCurrentScreen(106);
    FeDriveFrame();
    const std::string sRounds = sFolder + "/county_106.ppm";
    const BOX rMiddle = FromLayout(270, 300, 100, 80);
    ExpectDrawnIn(sRounds, FeGetScreenButton(106, 0, 1), FromLayout(16, 392, 116, 22), 60, rMiddle, 300);
    ExpectDrawnIn(sRounds, FeGetScreenButton(106, 0, 3), FromLayout(16, 362, 116, 22), 60, rMiddle, 300);
    ExpectDrawnIn(sRounds, FeGetScreenButton(106, 0, 21), FromLayout(136, 366, 40, 40), 300, rMiddle, 300);
    SHOT sShot;
    ASSERT_TRUE(Shoot(sRounds, &sShot));

    // The preliminary round: both fixtures' badges.
    SetCurrentScreen(105);
    FeDriveFrame();
    const std::string sPrelims = sFolder + "/county_105.ppm";
    ExpectDrawnIn(sPrelims, FeGetScreenButton(105, 0, 200), FromLayout(100, 320, 72, 72), 1000, rMiddle, 300);
    ExpectDrawnIn(sPrelims, FeGetScreenButton(105, 0, 204), FromLayout(468, 180, 72, 72), 1000, rMiddle, 300);
    ASSERT_TRUE(Shoot(sPrelims, &sShot));
}

}  // namespace
