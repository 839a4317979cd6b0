// The frames the program shows, as the match-watching tests read and judge them: the device's
// back buffer read back, saved as PNG for a person to look at, the colours of grass and the
// worn pitch, and where the main camera projects a point or a player. Inline, so that each
// test program compiles it with its own libpng.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"

namespace watch_frames {

constexpr float kEngineUnitsPerMetre = 0.111f;

// Whether the machine has an OpenGL driver to draw with: the device's adapter, asked for on
// its own before the program starts. Only its absence lets a test skip; a program that fails
// to start with a driver there is a failure.
inline bool GlDriverPresent()
{
    IDirect3D8* psD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (psD3D == nullptr)
        return false;
    psD3D->pFuncs->Release(psD3D);
    return true;
}

struct S_Frame {
    uint32_t uWidth = 0, uHeight = 0;
    std::vector<uint32_t> auPixels;  // 0xRRGGBB, top row first
    uint32_t At(int iX, int iY) const { return auPixels[(size_t)iY * uWidth + (size_t)iX]; }
    bool Inside(int iX, int iY) const { return iX >= 0 && iY >= 0 && iX < (int)uWidth && iY < (int)uHeight; }
};

// The device's back buffer: the frame just shown.
inline S_Frame ReadBackBuffer()
{
    S_Frame sFrame;
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DSurface8* pBack = nullptr;
    pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack);
    if (pBack == nullptr)
        return sFrame;
    D3DSURFACE_DESC sDesc = {};
    pBack->pFuncs->GetDesc(pBack, &sDesc);
    D3DLOCKED_RECT sLocked = {};
    if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        sFrame.uWidth = sDesc.Width;
        sFrame.uHeight = sDesc.Height;
        sFrame.auPixels.resize((size_t)sDesc.Width * sDesc.Height);
        // Row by row, then the alpha byte cleared through a plain pointer: the test code is
        // built without optimisation, and this runs for every frame a test reads.
        uint32_t* puPixels = sFrame.auPixels.data();
        for (uint32_t y = 0; y < sDesc.Height; ++y)
            std::memcpy(puPixels + (size_t)y * sDesc.Width,
                        static_cast<const uint8_t*>(sLocked.pBits) + (size_t)y * sLocked.Pitch, (size_t)sDesc.Width * 4);
        for (size_t i = 0, n = sFrame.auPixels.size(); i < n; ++i)
            puPixels[i] &= 0xFFFFFFu;
        pBack->pFuncs->UnlockRect(pBack, 0, 0);
    }
    pBack->pFuncs->Release(pBack);
    return sFrame;
}

inline void SavePng(const S_Frame& sFrame, const std::string& sPath)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    if (setjmp(png_jmpbuf(pPng)) == 0) {
        png_init_io(pPng, pFile);
        // zlib's quickest level: the files are for a person to look at, and the tests save many.
        png_set_compression_level(pPng, 1);
        png_set_IHDR(pPng, pInfo, sFrame.uWidth, sFrame.uHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        std::vector<png_byte> aRow(sFrame.uWidth * 3);
        for (uint32_t y = 0; y < sFrame.uHeight; ++y) {
            for (uint32_t x = 0; x < sFrame.uWidth; ++x) {
                const uint32_t u = sFrame.At((int)x, (int)y);
                aRow[x * 3] = (png_byte)(u >> 16);
                aRow[x * 3 + 1] = (png_byte)(u >> 8);
                aRow[x * 3 + 2] = (png_byte)u;
            }
            png_write_row(pPng, aRow.data());
        }
        png_write_end(pPng, nullptr);
    }
    png_destroy_write_struct(&pPng, &pInfo);
    fclose(pFile);
}

inline int Red(uint32_t u) { return (int)(u >> 16 & 0xFF); }
inline int Green(uint32_t u) { return (int)(u >> 8 & 0xFF); }
inline int Blue(uint32_t u) { return (int)(u & 0xFF); }

// Mown grass: green above red and blue.
inline bool IsGrass(uint32_t u) { return Green(u) > Red(u) + 8 && Green(u) > Blue(u) + 8; }
// The pitch: worn earth brown, or the pale straw of a grassier strip; red above blue, and
// green never far above red (the outfield's mown grass has green 20 and more above red).
inline bool IsPitch(uint32_t u) { return Red(u) > Blue(u) + 4 && Green(u) <= Red(u) + 16 && Red(u) < 200; }

// Any pixel within iRadius of (iX, iY) that passes the test.
template <typename Test>
bool Near(const S_Frame& sFrame, int iX, int iY, int iRadius, Test fnTest)
{
    for (int dy = -iRadius; dy <= iRadius; ++dy)
        for (int dx = -iRadius; dx <= iRadius; ++dx)
            if (sFrame.Inside(iX + dx, iY + dy) && fnTest(sFrame.At(iX + dx, iY + dy)))
                return true;
    return false;
}

// Pixels that differ between two frames (all of them when the sizes differ).
inline size_t PixelsChanged(const S_Frame& a, const S_Frame& b)
{
    if (a.auPixels.size() != b.auPixels.size())
        return a.auPixels.size() + b.auPixels.size();
    size_t uChanged = 0;
    for (size_t i = 0; i < a.auPixels.size(); ++i)
        uChanged += a.auPixels[i] != b.auPixels[i];
    return uChanged;
}

// Pixels of a box (x0 to x1, y0 to y1, from the top left) that differ between two frames.
inline int PixelsChangedIn(const S_Frame& a, const S_Frame& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += a.Inside(x, y) && b.Inside(x, y) && a.At(x, y) != b.At(x, y);
    return n;
}

// A front-end frame of the current screen drawn by the render pass with the background movie
// held still (so that two frames differ only where the test changed something), read back
// and saved as PNG at the path.
inline S_Frame RenderFrontEndFrame(const std::string& sPath)
{
    FeRoot* psRoot = FeGetRoot();
    S_MpegTexture* psMovie = psRoot->mpBackgroundMovie;
    psRoot->mpBackgroundMovie = nullptr;
    gameRender();
    psRoot->mpBackgroundMovie = psMovie;
    S_Frame sFrame = ReadBackBuffer();
    SavePng(sFrame, sPath);
    return sFrame;
}

// Where a point (metres) lands on the frame; false when behind the camera or off the frame.
inline bool Project(const RwV3d& vPoint, const S_Frame& sFrame, int* piX, int* piY)
{
    RwV3d v = vPoint;
    return engineProjectToScreen(theGameEngine()->MainCamera, &v, piX, piY) == 1 && sFrame.Inside(*piX, *piY);
}

// A player's middle, half way up from the root towards the next bone, in metres.
inline RwV3d PlayerMiddle(int iSlot)
{
    RwV3d v;
    PlayerGetBoneLerpPosition(&v, 0.0f, theGameEngine(), iSlot, 0);
    return RwV3d{v.x / kEngineUnitsPerMetre, v.y / kEngineUnitsPerMetre, v.z / kEngineUnitsPerMetre};
}

}  // namespace watch_frames
