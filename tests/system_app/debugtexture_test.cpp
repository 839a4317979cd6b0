// Debug textures read from PNG files, on the null device: the pixels reach the texture's
// raster, the filter is linear, and a file that cannot be read leaves the record alone.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/system/app/app.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "platform/device/device.h"

namespace {

// A 4 x 2 RGBA picture: each pixel's red is its column, green its row.
bool DebugTexWritePng(const char* pszPath)
{
    FILE* pFile = fopen(pszPath, "wb");
    if (pFile == NULL)
        return false;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // The write struct was made without error handlers of its own, so libpng reports a failure in
    // any later call by jumping back here. This one branch then frees both structs and closes the
    // file for all of them.
    if (setjmp(png_jmpbuf(pPng)) != 0) {
        png_destroy_write_struct(&pPng, &pInfo);
        fclose(pFile);
        return false;
    }
    png_init_io(pPng, pFile);
    png_set_IHDR(pPng, pInfo, 4, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < 2; y++) {
        // One row is 4 pixels of 4 bytes, 16 in all.
        png_byte aRow[16];
        for (int x = 0; x < 4; x++) {
            // The largest values, 3 * 60 = 180 for red and 1 * 100 = 100 for green, still fit a
            // byte.
            aRow[x * 4 + 0] = (png_byte)(x * 60);
            aRow[x * 4 + 1] = (png_byte)(y * 100);
            aRow[x * 4 + 2] = 7;
            aRow[x * 4 + 3] = 255;
        }
        png_write_row(pPng, aRow);
    }
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    fclose(pFile);
    return true;
}

TEST(DebugTexture, ReadsAPngIntoALinearTextureAndDestroysIt)
{
    // The device is selected before engineStart, so that the engine comes up on the null one.
    setenv(kPlatDeviceEnvSelect, "null", 1);
    PlatNullDeviceResetConfig();
    // The window is global to the process, so one that an earlier test opened is used again.
    if (g_hAppWindow == NULL) {
        ASSERT_EQ(AppCreateWindow(), 1);
    }
    ASSERT_EQ(engineStart(640, 480, 32, 0), 1);
    ASSERT_TRUE(DebugTexWritePng("cursor.png"));

    // The record starts zeroed, so a null texture after the failed load shows that nothing was
    // stored in it.
    S_DebugTexture sRecord = {};
    DebugTextureLoadPng(&sRecord, "no such picture.png");
    EXPECT_EQ(sRecord.pTexture, nullptr);

    DebugTextureLoadPng(&sRecord, "cursor.png");
    ASSERT_NE(sRecord.pTexture, nullptr);
    EXPECT_EQ(RwTextureGetFilterMode(sRecord.pTexture), rwFILTERLINEAR);
    RwRaster* pRaster = RwTextureGetRaster(sRecord.pTexture);
    ASSERT_NE(pRaster, nullptr);
    EXPECT_EQ(RwRasterGetWidth(pRaster), 4);
    EXPECT_EQ(RwRasterGetHeight(pRaster), 2);
    for (int y = 0; y < 2; y++) {
        for (int x = 0; x < 4; x++) {
            RwRGBA sPixel = {};
            // Column 3 of row 1 must read back as red 180, green 100, blue 7. Swapped rows, or red
            // exchanged with blue, would fail here.
            ASSERT_NE(RwRasterReadPixel(&sPixel, pRaster, x, y), nullptr);
            EXPECT_EQ(sPixel.red, x * 60) << x << "," << y;
            EXPECT_EQ(sPixel.green, y * 100) << x << "," << y;
            EXPECT_EQ(sPixel.blue, 7);
        }
    }

    DebugTextureDestroy(&sRecord);
    EXPECT_EQ(sRecord.pTexture, nullptr);
    // A second destroy finds the pointer already null and must cope with that.
    DebugTextureDestroy(&sRecord);

    // The engine is taken down in the reverse order of its start: stop, close, then terminate. The
    // texture went before, while the engine was still running.
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
    PadShutdown();
    engineReleaseScratchBlock();
    // Counted only after the whole shutdown, when the device must hold nothing any more.
    EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
}

}  // namespace
