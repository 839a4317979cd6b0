// Native rasters: the driver's extension of every raster.
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"

namespace {

RwInt32 g_iRasterExtOffset = -1;

void* RasterExtConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
    RwD3D8RasterExt* pExt = (RwD3D8RasterExt*)((RwUInt8*)pObject + iOffset);
    memset(pExt, 0, sizeof *pExt);
    pExt->uMaxAnisotropy = 1;
    pExt->uLockedLevel = 255;
    return pObject;
}

void* RasterExtDestruct(void* pObject, RwInt32, RwInt32) { return pObject; }

}  // namespace

RwD3D8RasterExt* RwD3D8RasterGetExt(const RwRaster* pRaster) {
    if (!pRaster || g_iRasterExtOffset < 0) {
        return nullptr;
    }
    return (RwD3D8RasterExt*)((RwUInt8*)pRaster + g_iRasterExtOffset);
}

RwBool RwD3D8RasterPluginAttach(void) {
    g_iRasterExtOffset = RwRasterRegisterPlugin(sizeof(RwD3D8RasterExt), kRwD3D8RasterPluginID, RasterExtConstruct,
                                                RasterExtDestruct, nullptr);
    return g_iRasterExtOffset >= 0;
}
