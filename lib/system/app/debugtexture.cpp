// Small textures read straight from PNG files (the player cursors' off-screen images).
#include "engine/src/rwcore.h"
#include "engine/tool/png/png.h"
#include "lib/system/app/app.h"

void DebugTextureLoadPng(S_DebugTexture* psRecord, const char* pszPath)
{
    if (psRecord == NULL || pszPath == NULL)
        return;
    RwImage* pImage = RtPNGImageRead(pszPath);
    if (pImage == NULL)
        return;
    // The device decides the raster's format from the image: a 4-bit palette, for one, has
    // no texture format of its own.
    RwInt32 iWidth = 0, iHeight = 0, iDepth = 0, iFormat = 0;
    RwRaster* pRaster = NULL;
    if (RwImageFindRasterFormat(pImage, rwRASTERTYPETEXTURE, &iWidth, &iHeight, &iDepth, &iFormat) != NULL)
        pRaster = RwRasterCreate(iWidth, iHeight, iDepth, rwRASTERTYPETEXTURE | iFormat);
    RwTexture* pTexture = NULL;
    if (pRaster != NULL && RwRasterSetFromImage(pRaster, pImage) != NULL)
        pTexture = RwTextureCreate(pRaster);
    if (pTexture != NULL) {
        RwTextureSetFilterMode(pTexture, rwFILTERLINEAR);
        psRecord->pTexture = pTexture;
    } else if (pRaster != NULL) {
        RwRasterDestroy(pRaster);
    }
    RwImageDestroy(pImage);
}

void DebugTextureDestroy(S_DebugTexture* psRecord)
{
    if (psRecord == NULL || psRecord->pTexture == NULL)
        return;
    RwTextureDestroy(psRecord->pTexture);
    psRecord->pTexture = NULL;
}
