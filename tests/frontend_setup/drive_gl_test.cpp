// The location screen drawn by the real program on the OpenGL device under the offscreen
// driver: the ground's model turns in its place beside the texts, in front of its panel,
// and the country's picture fills its window. Frames are read back through the device's
// snapshot file (one in the test's own folder).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/screen_shots.h"
#include "tests/support/skip.h"

namespace {

using tvshots::SHOT;
using tvshots::Shoot;

// Pixels of the box (x0..x1, y0..y1 from the top) that differ between two frames.
int Differing(const SHOT& a, const SHOT& b, int x0, int y0, int x1, int y1)
{
    int iCount = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            iCount += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30 ? 1 : 0;
        }
    return iCount;
}

TEST(SetupDriveGl, TheLocationScreenShowsTheGroundsModelAndTheCountrysPicture)
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
    if (psGl == nullptr)
        TV_SKIP_WITHOUT("an OpenGL device");
    psGl->pFuncs->Release(psGl);
    S_FeDriveOptions sOptions;
    sOptions.pszDevice = "gl";
    std::string sWhy;
    ASSERT_TRUE(FeDriveStart(sOptions, &sWhy)) << sWhy;
    for (int i = 0; i < 3000 && GameStateGet() != GS_FRONT_END; ++i)
        FeDriveFrame();
    ASSERT_EQ(GameStateGet(), GS_FRONT_END);
    char szCwd[4096];
    ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
    const std::string sShot = std::string(szCwd) + "/location.ppm";

    MatchSetupSetStadium(8);
    SetCurrentScreen(3);
    FeButton* psModel = FeGetScreenButton(3, 0, 50);
    ASSERT_NE(psModel, nullptr);
    ASSERT_NE(psModel->s3D.pClump, nullptr);
    SHOT sWith, sWithout;
    ASSERT_TRUE(Shoot(sShot, &sWith));
    psModel->s3D.iVisible = 0;
    ASSERT_TRUE(Shoot(sShot, &sWithout));
    psModel->s3D.iVisible = 1;
    // The ground turns on the right of the texts: there the frames differ, on the texts'
    // side and over the choosers hardly (the background movie moves on between the frames
    // and shows a little through the panels).
    EXPECT_GT(Differing(sWith, sWithout, 440, 240, 600, 400), 2000);
    EXPECT_LT(Differing(sWith, sWithout, 40, 220, 400, 410), 300);
    EXPECT_LT(Differing(sWith, sWithout, 290, 80, 600, 200), 300);
    // The model's turf: green pixels where the model is.
    int iGreen = 0;
    for (int y = 260; y < 380; ++y)
        for (int x = 440; x < 600; ++x) {
            const unsigned char* p = sWith.At(x, y);
            iGreen += p[1] > 110 && p[1] > p[0] + 30 && p[1] > p[2] + 30 ? 1 : 0;
        }
    EXPECT_GT(iGreen, 1000);
    // The country's picture (Australia's gold) fills its window.
    const unsigned char* pCard = sWith.At(60, 180);
    EXPECT_GT(pCard[0], 120);
    EXPECT_GT(pCard[1], 120);
    EXPECT_LT(pCard[2], 80);
    remove(sShot.c_str());
    FeDriveStop();
}

}  // namespace
