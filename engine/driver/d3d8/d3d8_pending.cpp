// Not built yet: the driver's presentation and Im2D. The
// device system calls their open and close steps, which do nothing here; the standard
// functions and the device block's drawing entries answer FALSE, so that the core's
// raster, camera and texture calls fail cleanly instead of touching the device.

#include "engine/driver/d3d8/d3d8.h"




RwBool RwD3D8Im2DOpen(void) { return TRUE; }
void RwD3D8Im2DClose(void) {}
RwBool RwD3D8Im2DRenderLine(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2) {
    return FALSE;
}
RwBool RwD3D8Im2DRenderTriangle(RwIm2DVertex* pVertices, RwInt32 iNumVertices, RwInt32 iVert1, RwInt32 iVert2,
                                RwInt32 iVert3) {
    return FALSE;
}
RwBool RwD3D8Im2DRenderPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices) {
    return FALSE;
}
RwBool RwD3D8Im2DRenderIndexedPrimitive(RwInt32 iPrimType, RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                                        RwImVertexIndex* pIndices, RwInt32 iNumIndices) {
    return FALSE;
}

RwBool RwD3D8CameraBeginUpdate(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
RwBool RwD3D8CameraEndUpdate(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
RwBool RwD3D8RasterShowRaster(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
RwBool RwD3D8CameraClear(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }

