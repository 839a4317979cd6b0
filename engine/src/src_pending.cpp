// Not built yet: frames, cameras, images, rasters and textures. Their core modules only open
// and close, so that the engine starts with every core module registered; the image module
// takes the device's gamma without using it.

#include "engine/src/rwcore.h"

void* RwFrameModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwFrameModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwCameraModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwCameraModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwImageModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwImageModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwRasterModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwRasterModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwTextureModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwTextureModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

RwBool RwImageSetGamma(RwReal fGamma) { return TRUE; }

// No image formats are read until images are built; registering one is accepted.
RwBool RwImageRegisterImageFormat(const RwChar* pszExtension, RwImageCallBackRead pfnRead,
                                  RwImageCallBackWrite pfnWrite) { return TRUE; }
RwRaster* RwCameraGetRaster(const RwCamera* pCamera) { return NULL; }
RwReal RwCameraGetNearClipPlane(const RwCamera* pCamera) { return 0.0f; }
RwInt32 RwRasterGetWidth(const RwRaster* pRaster) { return 0; }
RwInt32 RwRasterGetHeight(const RwRaster* pRaster) { return 0; }
RW_PENDING RwMatrix* RwFrameGetLTM(RwFrame* pFrame) { return NULL; }
RW_PENDING RwTexture* RwTexDictionaryFindNamedTexture(RwTexDictionary* pDictionary, const RwChar* pszName)
{
    return NULL;
}
RW_PENDING RwBool RwTexDictionaryDestroy(RwTexDictionary* pDictionary) { return TRUE; }
RW_PENDING const RwChar* RwTextureGetName(const RwTexture* pTexture) { return ""; }
