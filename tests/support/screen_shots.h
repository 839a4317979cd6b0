// Front-end frames drawn on the device under test and read back through its snapshot file,
// compared pixel by pixel: what a control adds to the screen, and where.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"

namespace tvshots {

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
inline BOX FromLayout(int x, int y, int w, int h)
{
    return {x, 480 - y - h, x + w, 480 - y};
}

// One front-end frame drawn and presented, read back from the snapshot the device writes.
inline bool Shoot(const std::string& sPath, SHOT* ps)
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
inline int Differing(const SHOT& a, const SHOT& b, const BOX& r)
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
// middle band (where the background movie moves on a little between frames). The movie is
// decoded beside the drawing, so on a loaded machine it can move further between the two
// frames: the pair is taken again (three times at most) and the quietest pair is judged.
inline void ExpectDrawnIn(const std::string& sShot, FeButton* psControl, const BOX& rBox, int iAtLeast,
                   const BOX& rElsewhere, int iAtMost)
{
    ASSERT_NE(psControl, nullptr);
    int iInBox = 0, iElsewhere = -1;
    for (int iTry = 0; iTry < 3 && (iElsewhere < 0 || iElsewhere > iAtMost); ++iTry) {
        SHOT sShown, sHidden;
        ASSERT_TRUE(Shoot(sShot, &sShown));
        FeButtonSetVisible(psControl, 0);
        ASSERT_TRUE(Shoot(sShot + ".hidden.ppm", &sHidden));
        FeButtonSetVisible(psControl, 1);
        remove((sShot + ".hidden.ppm").c_str());
        const int iOutside = Differing(sShown, sHidden, rElsewhere);
        if (iElsewhere < 0 || iOutside < iElsewhere) {
            iElsewhere = iOutside;
            iInBox = Differing(sShown, sHidden, rBox);
        }
    }
    EXPECT_GE(iInBox, iAtLeast);
    EXPECT_LE(iElsewhere, iAtMost);
}

}  // namespace tvshots
