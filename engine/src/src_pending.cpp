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

// No camera update can begin until cameras are built: the match render draws nothing and
// shows nothing, and the frames of models that do not exist are never moved.
RW_PENDING RwCamera* RwCameraBeginUpdate(RwCamera* pCamera) { return NULL; }
RW_PENDING RwCamera* RwCameraEndUpdate(RwCamera* pCamera) { return NULL; }
RW_PENDING RwCamera* RwCameraClear(RwCamera* pCamera, RwRGBA* pColour, RwInt32 iClearMode) { return NULL; }
RW_PENDING RwCamera* RwCameraShowRaster(RwCamera* pCamera, void* pDeviceWindow, RwUInt32 uFlags) { return NULL; }
RW_PENDING RwMatrix* RwFrameGetMatrix(RwFrame* pFrame) { return NULL; }
RW_PENDING RwFrame* RwFrameRotate(RwFrame* pFrame, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine)
{
    return pFrame;
}
RW_PENDING RwFrame* RwFrameScale(RwFrame* pFrame, const RwV3d* pScale, RwInt32 iCombine) { return pFrame; }
RW_PENDING RwFrame* RwFrameTranslate(RwFrame* pFrame, const RwV3d* pOffset, RwInt32 iCombine) { return pFrame; }
RW_PENDING RwRaster* RwTextureGetRaster(const RwTexture* pTexture) { return NULL; }
