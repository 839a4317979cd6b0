// Cameras: defaults, projection, Z mapping, the view matrix and frustum built at frame
// synchronisation, the sphere test, clones and the camera chunk.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// The base fixture is set up first, then the engine is started; a failed start is fatal and skips
// the test body.
class CameraTest : public NullDriverFixture {
 protected:
  void SetUp() override {
    NullDriverFixture::SetUp();
    ASSERT_TRUE(Start());
  }
};

// A camera on a frame at the origin looking down +z, synchronised.
RwCamera* MakeSyncedCamera(RwFrame** ppFrame) {
  // The sync is needed because attaching a frame does not itself fill in the view matrix and
  // frustum. The caller owns both objects and releases them with DestroyCameraAndFrame.
  RwCamera* pCamera = RwCameraCreate();
  *ppFrame = RwFrameCreate();
  if (pCamera == nullptr || *ppFrame == nullptr) {
    return nullptr;
  }
  RwCameraSetFrame(pCamera, *ppFrame);
  RwFrameSyncDirty();
  return pCamera;
}

void DestroyCameraAndFrame(RwCamera* pCamera, RwFrame* pFrame) {
  // The camera goes first, while the frame it is attached to still exists.
  RwCameraDestroy(pCamera);
  RwFrameDestroy(pFrame);
}

// Returns the point before division by depth: callers divide x and y by z to get the place on the
// screen. It uses the matrix of the last sync, so a moved frame must be synchronised first.
RwV3d ViewMap(const RwCamera* pCamera, RwV3d p) {
  RwV3d out;
  RwV3dTransformPoints(&out, &p, 1, &pCamera->sViewMatrix);
  return out;
}

// The camera chunk with a struct of uStructBytes taken from aStruct (zero-padded).
std::vector<RwUInt8> CameraChunk(const std::vector<RwUInt32>& aStruct, RwUInt32 uStructBytes,
                                 RwUInt32 uStamp = 0x1005FFFF) {
  // The outer length counts the struct header, the struct and an empty extension header: 12 + 32 +
  // 12 = 56 for a full struct. The struct is written in whole words, so uStructBytes must be a
  // multiple of four. Words beyond that size are dropped.
  std::vector<RwUInt8> aBytes;
  PutHeader(aBytes, rwID_CAMERA, 12 + uStructBytes + 12, uStamp);
  PutHeader(aBytes, rwID_STRUCT, uStructBytes, uStamp);
  for (RwUInt32 i = 0; i * 4 < uStructBytes; ++i) {
    PutWord(aBytes, i < aStruct.size() ? aStruct[i] : 0);
  }
  PutHeader(aBytes, rwID_EXTENSION, 0, uStamp);
  return aBytes;
}

// Copies the float's bits unchanged, so NaN and infinity can be put into a chunk too.
RwUInt32 Bits(float f) {
  RwUInt32 u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Returns null both when no camera chunk is found and when the reader refuses it. The stream is
// closed either way, and a camera that was read belongs to the caller.
RwCamera* ReadCameraChunk(std::vector<RwUInt8>& aBytes) {
  RwStream* pStream = OpenRead(aBytes);
  RwCamera* pCamera = RwStreamFindChunk(pStream, rwID_CAMERA, nullptr, nullptr) ? RwCameraStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, nullptr);
  return pCamera;
}

TEST_F(CameraTest, FreshCameraDefaultsAndZMapping) {
  RwCamera* pCamera = RwCameraCreate();
  ASSERT_NE(pCamera, nullptr);
  EXPECT_EQ(pCamera->sObject.sObject.uType, rwCAMERA);
  EXPECT_EQ(pCamera->iProjection, rwPERSPECTIVE);
  EXPECT_EQ(pCamera->sViewWindow.x, 1.0f);
  EXPECT_EQ(pCamera->sViewWindow.y, 1.0f);
  EXPECT_EQ(pCamera->sViewOffset.x, 0.0f);
  EXPECT_EQ(pCamera->sViewOffset.y, 0.0f);
  EXPECT_EQ(pCamera->fNearPlane, 0.05f);
  EXPECT_EQ(pCamera->fFarPlane, 10.0f);
  EXPECT_EQ(pCamera->fFogPlane, 5.0f);
  EXPECT_EQ(RwCameraGetRaster(pCamera), nullptr);
  EXPECT_EQ(RwCameraGetZRaster(pCamera), nullptr);
  EXPECT_EQ(RwCameraGetNearClipPlane(pCamera), 0.05f);

  // Near and far map to the device's Z range pulled in at both ends, for both projections.
  const float fNearZ = RwIm2DGetNearScreenZ();
  const float fFarZ = RwIm2DGetFarScreenZ();
  // Each end is pulled in by a ten-thousandth of the device's Z range.
  const float fEdge = (fFarZ - fNearZ) * 0.0001f;
  for (RwInt32 iProjection : {rwPERSPECTIVE, rwPARALLEL}) {
    ASSERT_NE(RwCameraSetProjection(pCamera, iProjection), nullptr);
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 100.0f);
    // A parallel camera maps depth itself and a perspective one its reciprocal. With planes at 0.1
    // and 100 the perspective ends are therefore 10 and 0.01, and the same scale and shift must
    // take them to the near and far Z.
    const float d = iProjection == rwPARALLEL ? 0.1f : 1.0f / 0.1f;
    const float c = iProjection == rwPARALLEL ? 100.0f : 1.0f / 100.0f;
    EXPECT_NEAR(pCamera->fZScale * d + pCamera->fZShift, fNearZ + fEdge, 1e-4f) << iProjection;
    EXPECT_NEAR(pCamera->fZScale * c + pCamera->fZShift, fFarZ - fEdge, 1e-4f) << iProjection;
  }
  RwCameraDestroy(pCamera);
}

TEST_F(CameraTest, InvalidProjectionFailsAndLeavesTheCamera) {
  RwCamera* pCamera = RwCameraCreate();
  ASSERT_NE(pCamera, nullptr);
  // Kept to show that a refused projection does not recompute the Z mapping.
  const float fScale = pCamera->fZScale;
  for (RwInt32 iProjection : {0, 3}) {
    EXPECT_EQ(RwCameraSetProjection(pCamera, iProjection), nullptr);
    // Taking the error inside the loop makes the second value raise its own.
    EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_BADPARAM));
    EXPECT_EQ(pCamera->iProjection, rwPERSPECTIVE);
    EXPECT_EQ(pCamera->fZScale, fScale);
  }
  RwCameraDestroy(pCamera);
}

TEST_F(CameraTest, ViewMatrixMapsTheViewAxisToTheCentre) {
  RwFrame* pFrame = nullptr;
  RwCamera* pCamera = MakeSyncedCamera(&pFrame);
  ASSERT_NE(pCamera, nullptr);
  // Axis point at depth 7: (0.5, 0.5) after division by depth; corner 0 direction (window
  // +x, +y) to (0, 0).
  RwV3d sAxis = ViewMap(pCamera, {0.0f, 0.0f, 7.0f});
  EXPECT_NEAR(sAxis.x / sAxis.z, 0.5f, 1e-5f);
  EXPECT_NEAR(sAxis.y / sAxis.z, 0.5f, 1e-5f);
  // With a view window of 1 the view reaches 3 to each side at depth 3, so this point lies on the
  // edge. Both +x and +y map towards 0, so x runs against the screen direction.
  RwV3d sCorner = ViewMap(pCamera, {3.0f, 3.0f, 3.0f});
  EXPECT_NEAR(sCorner.x / sCorner.z, 0.0f, 1e-5f);
  EXPECT_NEAR(sCorner.y / sCorner.z, 0.0f, 1e-5f);

  // A moved frame: the same holds relative to it.
  const RwV3d sMove = {2.0f, -1.0f, 5.0f};
  RwFrameTranslate(pFrame, &sMove, rwCOMBINEREPLACE);
  RwFrameSyncDirty();
  sAxis = ViewMap(pCamera, {2.0f, -1.0f, 9.0f});
  EXPECT_NEAR(sAxis.x / sAxis.z, 0.5f, 1e-5f);
  EXPECT_NEAR(sAxis.y / sAxis.z, 0.5f, 1e-5f);
  // Depth is measured from the moved frame: 9 - 5 = 4.
  EXPECT_NEAR(sAxis.z, 4.0f, 1e-5f);
  DestroyCameraAndFrame(pCamera, pFrame);
}

TEST_F(CameraTest, FrustumIsRebuiltOnlyAtSynchronisation) {
  RwFrame* pFrame = nullptr;
  RwCamera* pCamera = MakeSyncedCamera(&pFrame);
  ASSERT_NE(pCamera, nullptr);
  // Plane 0 is the far plane; for a camera at the origin looking down +z its distance is the far
  // clip distance, 10 by default. Corner 4 belongs to the far end as well.
  EXPECT_NEAR(pCamera->asFrustumPlanes[0].distance, 10.0f, 1e-5f);
  EXPECT_NEAR(pCamera->asFrustumCorners[4].z, 10.0f, 1e-5f);
  const float fOldScale = pCamera->fZScale;
  RwCameraSetFarClipPlane(pCamera, 20.0f);
  // The setter renews the Z mapping at once, but the plane checked next keeps its old distance
  // until the sync. Code that changes a clip plane and then culls must synchronise in between.
  EXPECT_NE(pCamera->fZScale, fOldScale);
  EXPECT_NEAR(pCamera->asFrustumPlanes[0].distance, 10.0f, 1e-5f);
  RwFrameSyncDirty();
  EXPECT_NEAR(pCamera->asFrustumPlanes[0].distance, 20.0f, 1e-5f);
  EXPECT_NEAR(pCamera->sFrustumBoundBox.sup.z, 20.0f, 1e-5f);
  // At depth 20 a view window of 1 reaches 20 to the side.
  EXPECT_NEAR(pCamera->sFrustumBoundBox.sup.x, 20.0f, 1e-4f);
  DestroyCameraAndFrame(pCamera, pFrame);
}

TEST_F(CameraTest, SphereTestAgainstTheFrustum) {
  for (RwInt32 iProjection : {rwPERSPECTIVE, rwPARALLEL}) {
    RwFrame* pFrame = nullptr;
    RwCamera* pCamera = MakeSyncedCamera(&pFrame);
    ASSERT_NE(pCamera, nullptr);
    RwCameraSetProjection(pCamera, iProjection);
    // The first sync built a perspective frustum, so the new projection needs another before
    // spheres are tested.
    RwFrameSyncDirty();
    struct Case {
      RwSphere sSphere;
      RwInt32 iResult;
    };
    // The results are 0 for outside, 1 for touching a plane and 2 for fully inside. The third
    // sphere is 0.04 from the near plane at 0.05, less than its radius of 0.1. The fifth misses in
    // both projections: the top side is 2 away in parallel and 2 / √2, about 1.41, in perspective,
    // against a radius of 0.5.
    const Case aCases[] = {
        {{{0.0f, 0.0f, 10.0f}, 0.5f}, 1},   // centred on the far plane
        {{{0.0f, 0.0f, 11.0f}, 0.5f}, 0},   // beyond the far plane by more than its radius
        {{{0.0f, 0.0f, 0.01f}, 0.1f}, 1},   // across the near plane
        {{{0.0f, 0.0f, 5.0f}, 0.2f}, 2},    // well inside
        {{{0.0f, 3.0f, 1.0f}, 0.5f}, 0},    // above the top side
        {{{0.0f, 0.0f, -1.0f}, 0.5f}, 0},   // behind the camera
    };
    for (const Case& c : aCases) {
      EXPECT_EQ(RwCameraFrustumTestSphere(pCamera, &c.sSphere), c.iResult)
          << iProjection << " z " << c.sSphere.center.z << " y " << c.sSphere.center.y;
    }
    // Sign bytes follow the normals.
    for (const RwFrustumPlane& p : pCamera->asFrustumPlanes) {
      // Uses the sign bit and not a comparison with zero, so a normal of -0.0 counts as negative.
      EXPECT_EQ(p.closestZ, std::signbit(p.normal.z) ? 0 : 1);
    }
    DestroyCameraAndFrame(pCamera, pFrame);
  }
}

TEST_F(CameraTest, CloneSharesFrameAndRastersAndCopiesSettings) {
  RwFrame* pFrame = nullptr;
  RwCamera* pCamera = MakeSyncedCamera(&pFrame);
  ASSERT_NE(pCamera, nullptr);
  const RwV2d sWindow = {0.5f, 0.375f};
  const RwV2d sOffset = {0.25f, -0.5f};
  RwCameraSetViewWindow(pCamera, &sWindow);
  RwCameraSetViewOffset(pCamera, &sOffset);
  RwCameraSetNearClipPlane(pCamera, 0.1f);
  RwCameraSetFarClipPlane(pCamera, 65000.0f);
  RwCameraSetProjection(pCamera, rwPARALLEL);
  RwRaster* pFake = reinterpret_cast<RwRaster*>(pCamera);  // never dereferenced
  RwCameraSetRaster(pCamera, pFake);
  RwCamera* pClone = RwCameraClone(pCamera);
  ASSERT_NE(pClone, nullptr);
  // The clone points at the very same frame and raster; neither is duplicated.
  EXPECT_EQ(RwCameraGetFrame(pClone), pFrame);
  EXPECT_EQ(RwCameraGetRaster(pClone), pFake);
  EXPECT_EQ(pClone->iProjection, rwPARALLEL);
  // The reciprocal of the window must come across along with the window itself.
  EXPECT_EQ(pClone->sRecipViewWindow.y, 1.0f / 0.375f);
  EXPECT_EQ(pClone->sViewOffset.y, -0.5f);
  EXPECT_EQ(pClone->fFarPlane, 65000.0f);
  EXPECT_EQ(pClone->fZScale, pCamera->fZScale);
  EXPECT_EQ(pClone->fZShift, pCamera->fZShift);
  RwCameraDestroy(pClone);
  // Destroying the clone must not detach the original from the frame they shared.
  EXPECT_EQ(RwCameraGetFrame(pCamera), pFrame);
  // The camera still holds the fake raster here, so the test relies on the destroy leaving rasters
  // alone.
  DestroyCameraAndFrame(pCamera, pFrame);
}

TEST_F(CameraTest, CameraChunkRoundTrip) {
  RwCamera* pCamera = RwCameraCreate();
  ASSERT_NE(pCamera, nullptr);
  const RwV2d sWindow = {0.5f, 0.375f};
  RwCameraSetViewWindow(pCamera, &sWindow);
  RwCameraSetNearClipPlane(pCamera, 0.1f);
  RwCameraSetFarClipPlane(pCamera, 100.0f);
  RwCameraSetFogDistance(pCamera, 40.0f);
  RwCameraSetProjection(pCamera, rwPARALLEL);
  // The size leaves out the chunk's own header: 12 for the struct header, 32 for the struct and 12
  // for the extension header. The bytes written come to 56 + 12 = 68.
  EXPECT_EQ(RwCameraStreamGetSize(pCamera), 56u);

  RwMemory sMemory = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sMemory);
  ASSERT_NE(RwCameraStreamWrite(pCamera, pOut), nullptr);
  // Closing hands the written buffer to sMemory, and the test must free it with RwFree once it has
  // copied the bytes.
  RwStreamClose(pOut, &sMemory);
  std::vector<RwUInt8> aBytes(sMemory.pStart, sMemory.pStart + sMemory.uLength);
  RwFree(sMemory.pStart);
  ASSERT_EQ(aBytes.size(), 68u);

  RwCamera* pRead = ReadCameraChunk(aBytes);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->sViewWindow.y, 0.375f);
  EXPECT_EQ(pRead->fNearPlane, 0.1f);
  EXPECT_EQ(pRead->fFarPlane, 100.0f);
  EXPECT_EQ(pRead->fFogPlane, 40.0f);
  EXPECT_EQ(pRead->iProjection, rwPARALLEL);
  // The Z scale is not among the struct's eight words; the reader has to derive it again from the
  // planes and the projection.
  EXPECT_EQ(pRead->fZScale, pCamera->fZScale);

  RwCameraChunkInfo sInfo;
  RwInt32 iLength = 0;
  RwStream* pIn = OpenRead(aBytes);
  ASSERT_TRUE(RwStreamFindChunk(pIn, rwID_CAMERA, nullptr, nullptr));
  ASSERT_NE(RwCameraChunkInfoRead(pIn, &sInfo, &iLength), nullptr);
  RwStreamClose(pIn, nullptr);
  // The length covers the struct's header and payload, 12 + 32, and not the extension that
  // follows.
  EXPECT_EQ(iLength, 44);
  EXPECT_EQ(sInfo.fFogPlane, 40.0f);
  RwCameraDestroy(pRead);
  RwCameraDestroy(pCamera);
}

TEST_F(CameraTest, CameraChunkBadInput) {
  // The words are window x and y, offset x and y, near plane, far plane, fog plane and projection.
  // The cases below change one aspect of this struct at a time.
  const std::vector<RwUInt32> aGood = {Bits(1.0f), Bits(0.75f), Bits(0.0f), Bits(0.0f),
                                       Bits(0.1f), Bits(50.0f), Bits(25.0f), 2};
  // A 28-byte struct: projection 0, the setter's error, and a perspective camera.
  std::vector<RwUInt8> aShort = CameraChunk(aGood, 28);
  RwCamera* pShort = ReadCameraChunk(aShort);
  ASSERT_NE(pShort, nullptr);
  // The missing projection word raises an error, yet the camera is still returned, so a non-null
  // result does not mean that no error was recorded.
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_BADPARAM));
  EXPECT_EQ(pShort->iProjection, rwPERSPECTIVE);
  EXPECT_EQ(pShort->fFogPlane, 25.0f);
  RwCameraDestroy(pShort);

  // A longer struct has its excess skipped; the extension chunk after it still reads.
  std::vector<RwUInt32> aLong = aGood;
  aLong.push_back(0xDEADBEEF);
  std::vector<RwUInt8> aLongBytes = CameraChunk(aLong, 36);
  RwCamera* pLong = ReadCameraChunk(aLongBytes);
  ASSERT_NE(pLong, nullptr);
  EXPECT_EQ(pLong->iProjection, rwPARALLEL);
  RwCameraDestroy(pLong);

  // Versions out of range.
  for (RwUInt32 uStamp : {0x1400FFFFu, 0x0300FFFFu}) {
    std::vector<RwUInt8> aOld = CameraChunk(aGood, 32, uStamp);
    EXPECT_EQ(ReadCameraChunk(aOld), nullptr) << std::hex << uStamp;
  }

  // Unusable planes and windows are refused.
  struct Bad {
    size_t uWord;
    float fValue;
  };
  // Each row replaces one word of the good struct: 4 is the near plane, 5 the far plane, 0 the
  // window's width and 2 the offset's x. A finite value that is not positive is refused for planes
  // and window, and NaN for the offset too.
  const Bad aBad[] = {{4, 0.0f}, {4, -1.0f}, {5, 0.0f}, {4, NAN}, {5, INFINITY}, {0, 0.0f}, {2, NAN}};
  for (const Bad& b : aBad) {
    std::vector<RwUInt32> aStruct = aGood;
    aStruct[b.uWord] = Bits(b.fValue);
    std::vector<RwUInt8> aBytes = CameraChunk(aStruct, 32);
    EXPECT_EQ(ReadCameraChunk(aBytes), nullptr) << b.uWord << " " << b.fValue;
    // Clears the error so that it does not carry over into the next case.
    TakeError();
  }

  // Cut short inside the struct.
  std::vector<RwUInt8> aCut = CameraChunk(aGood, 32);
  // Keeps both headers and 20 of the struct's 32 bytes, so the headers promise more than the
  // stream holds.
  aCut.resize(12 + 12 + 20);
  EXPECT_EQ(ReadCameraChunk(aCut), nullptr);
  TakeError();
}

TEST_F(CameraTest, UpdateClearAndShowFollowTheDevice) {
  RwRGBA sColour = {56, 86, 25, 255};
  EXPECT_EQ(RwCameraBeginUpdate(nullptr), nullptr);
  EXPECT_EQ(RwCameraEndUpdate(nullptr), nullptr);
  EXPECT_EQ(RwCameraClear(nullptr, &sColour, rwCAMERACLEARIMAGE), nullptr);
  EXPECT_EQ(RwCameraShowRaster(nullptr, nullptr, 0), nullptr);

  RwCamera* pCamera = RwCameraCreate();
  RwFrame* pFrame = RwFrameCreate();
  ASSERT_NE(pCamera, nullptr);
  ASSERT_NE(pFrame, nullptr);
  // The test does not synchronise the frame itself, so the frustum checked below can only come
  // from the begin call.
  RwCameraSetFrame(pCamera, pFrame);

  // The device refuses a camera without a frame buffer: NULL, and the camera is not left
  // current, but the frame sync ran.
  EXPECT_EQ(RwCameraBeginUpdate(pCamera), nullptr);
  EXPECT_EQ(RwEngineInstance->pCurCamera, nullptr);
  EXPECT_EQ(PlatNullDeviceLogFind("BeginScene", 0), -1);
  EXPECT_NEAR(pCamera->asFrustumPlanes[0].distance, 10.0f, 1e-5f);

  // With one it accepts: current between begin and end, for the engine and the driver.
  RwRaster* pBuffer = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
  ASSERT_NE(pBuffer, nullptr);
  RwCameraSetRaster(pCamera, pBuffer);
  EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  // The engine and the driver each keep their own current camera pointer; begin sets both and end
  // clears both.
  EXPECT_EQ(RwEngineInstance->pCurCamera, pCamera);
  EXPECT_EQ(RwD3D8GetDeviceState()->pCurrentCamera, pCamera);
  EXPECT_GE(PlatNullDeviceLogFind("BeginScene", 0), 0);
  EXPECT_EQ(RwCameraClear(pCamera, &sColour, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), pCamera);
  const int iClear = PlatNullDeviceLogFind("Clear", 0);
  ASSERT_GE(iClear, 0);
  const S_PlatNullCall* pClear = PlatNullDeviceLogEntry(static_cast<uint32_t>(iClear));
  // The mask looks at the two requested bits only, so the driver may add other clear flags.
  EXPECT_EQ(pClear->auArgs[1] & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER), static_cast<uint32_t>(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
  // The colour is packed with alpha on top: 255, 56, 86, 25 is FF 38 56 19.
  EXPECT_EQ(pClear->auArgs[2], 0xFF385619u);
  EXPECT_EQ(RwCameraEndUpdate(pCamera), pCamera);
  EXPECT_EQ(RwEngineInstance->pCurCamera, nullptr);
  EXPECT_EQ(RwD3D8GetDeviceState()->pCurrentCamera, nullptr);
  // No frame buffer: nothing to show.
  RwCameraSetRaster(pCamera, nullptr);
  EXPECT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), nullptr);
  // The camera let go of this raster above, so it holds no pointer to a destroyed one.
  RwRasterDestroy(pBuffer);
  DestroyCameraAndFrame(pCamera, pFrame);
}

}  // namespace
