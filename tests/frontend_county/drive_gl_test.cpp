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
