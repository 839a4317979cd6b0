// The engine instance's lifecycle, its registry and the queries forwarded to the driver.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/src/rwcore.h"

namespace {

// Drives the engine by hand through init, open, start, stop, close and term, checking the status,
// the current instance and the pending error on the way. No fixture is used, so a test starts with
// RwEngineInit and ends with RwEngineTerm to leave the engine idle for the next one. DriverRefusal
// and RefusingSystem make chosen driver requests fail, and the probe functions record what the
// plugin registry calls. Their state is static and shared between tests, so it has to be reset or
// restored. Errors are read through TakeError, which also empties the record.
RwError TakeError() {
  RwError sError;
  RwErrorGet(&sError);
  return sError;
}

// Shared by the tests. A null member in the record is accepted, whereas a null pointer to the
// record makes the open fail.
RwEngineOpenParams s_sParams = {nullptr};

// Wraps the driver's system function so a test can refuse chosen requests.
RwSystemFunc s_pfnRealSystem = nullptr;
// The value -1 is kept here between uses so that requests are passed on to the real function.
RwInt32 s_iRefusedRequest = -1;

// Returning FALSE without calling the driver makes the core see a refusal while the driver's own
// state stays untouched.
RwBool RefusingSystem(RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber) {
  if (iRequest == s_iRefusedRequest) {
    return FALSE;
  }
  return s_pfnRealSystem(iRequest, pOut, pInOut, iNumber);
}

// Patches the driver's own device block, which RwEngineOpen copies, so it must be constructed
// before the open. An instance opened meanwhile keeps its copied pointer to RefusingSystem even
// after the destructor; that still works, because the request is then back at -1 and calls are
// passed on.
class DriverRefusal {
 public:
  explicit DriverRefusal(RwInt32 iRequest) {
    // The real function must be saved before the block is overwritten, or RefusingSystem would end
    // up calling itself.
    s_pfnRealSystem = RwD3D8DeviceGetHandle()->pfnSystem;
    s_iRefusedRequest = iRequest;
    RwD3D8DeviceGetHandle()->pfnSystem = RefusingSystem;
  }
  ~DriverRefusal() {
    RwD3D8DeviceGetHandle()->pfnSystem = s_pfnRealSystem;
    s_iRefusedRequest = -1;
  }
};

// Probe plugins on the engine registry: count their open and close steps.
int s_iProbeOpens = 0;
int s_iProbeCloses = 0;
void* s_pProbeInstance = nullptr;
RwInt32 s_iProbeOffset = -1;
RwInt32 s_iProbeSize = -1;

// Records its arguments and fills exactly its own block, iSize bytes from iOffset. Returning the
// instance reports success; a null return makes the start fail.
void* ProbeOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ++s_iProbeOpens;
  s_pProbeInstance = pInstance;
  s_iProbeOffset = iOffset;
  s_iProbeSize = iSize;
  std::memset(static_cast<RwUInt8*>(pInstance) + iOffset, 0xAB, static_cast<size_t>(iSize));
  return pInstance;
}

void* ProbeClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ++s_iProbeCloses;
  return pInstance;
}

// Raises an error of its own before failing, with values that can be told apart from the core's
// errors when the test reads the cause.
void* FailingOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RwErrorRaise(0x77, 0x42);
  return nullptr;
}

// The counters are static and would carry over from one test to the next, so a test that uses the
// probes calls this first.
void ResetProbe() {
  s_iProbeOpens = s_iProbeCloses = 0;
  s_pProbeInstance = nullptr;
  s_iProbeOffset = s_iProbeSize = -1;
}

}  // namespace

TEST(EngineLifecycle, RunsThroughEveryStateAndBack) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_INITED);
  EXPECT_EQ(RwEngineInstance->uResArenaInitSize, 0x180000u);
  // Before the open, the current instance is the static record. Opening switches RwEngineInstance
  // to another record and closing switches it back, so a pointer saved before either call may no
  // longer be the current instance.
  RwGlobals* pStatic = RwEngineInstance;

  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_OPENED);
  EXPECT_NE(RwEngineInstance, pStatic);
  EXPECT_EQ(RwEngineGetOpenCount(), 1);

  ASSERT_TRUE(RwEngineStart());
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_STARTED);
  EXPECT_EQ(RwEngineGetVersion(), 0x34005);

  ASSERT_TRUE(RwEngineStop());
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_OPENED);
  ASSERT_TRUE(RwEngineClose());
  EXPECT_EQ(RwEngineInstance, pStatic);
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_INITED);
  EXPECT_EQ(RwEngineGetOpenCount(), 0);
  ASSERT_TRUE(RwEngineTerm());
  // The pointer can still be read after the term, as it refers to the static record again.
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_IDLE);
}

TEST(EngineLifecycle, CoreModulesRegisterInOrderBehindTheFixedPart) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  const RwUInt32 auOrder[] = {0x40F, 0x401, 0x40D, 0x402, 0x403, 0x404, 0x405,
                              0x406, 0x407, 0x408, 0x409, 0x40A, 0x40B};
  // The comparison allows equal offsets, so a module with an empty block does not break the order.
  RwInt32 iPrevious = -1;
  for (RwUInt32 uID : auOrder) {
    const RwInt32 iOffset = RwEngineGetPluginOffset(uID);
    EXPECT_GE(iOffset, static_cast<RwInt32>(sizeof(RwGlobals))) << std::hex << uID;
    EXPECT_GE(iOffset, iPrevious) << std::hex << uID;
    iPrevious = iOffset;
  }
  // The first module starts exactly where RwGlobals ends, with no gap; later ones follow behind
  // it.
  EXPECT_EQ(RwEngineGetPluginOffset(0x40F), static_cast<RwInt32>(sizeof(RwGlobals)));
  // An unregistered id gives -1, which cannot be mistaken for an offset.
  EXPECT_EQ(RwEngineGetPluginOffset(0x12345), -1);
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineLifecycle, SecondInitAndTermWhileOpenAreRefused) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  EXPECT_FALSE(RwEngineInit(nullptr, 0, 0));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  RwGlobals* pLive = RwEngineInstance;
  EXPECT_FALSE(RwEngineInit(nullptr, 0, 0));
  EXPECT_EQ(RwEngineInstance, pLive);  // a refused init leaves the live instance alone
  // Term is refused until the instance is closed, and the refusal leaves the status at opened, so
  // the normal close and term below still work.
  EXPECT_FALSE(RwEngineTerm());
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_OPENED);
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineLifecycle, OpenChecksStateAndParameters) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  EXPECT_FALSE(RwEngineOpen(nullptr));
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_INITED);
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  ASSERT_TRUE(RwEngineStart());
  // Started, so the error module records the wrong-state refusal.
  EXPECT_FALSE(RwEngineOpen(&s_sParams));
  const RwError sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 0);
  EXPECT_EQ(sError.iErrorCode, static_cast<RwInt32>(0x80000001u));
  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineLifecycle, RefusedDriverOpenLeavesTheStaticRecordCurrent) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  RwGlobals* pStatic = RwEngineInstance;
  {
    // The inner block ends the refusal, so the second open further down reaches the real driver.
    DriverRefusal sRefuse(rwDEVICEREQ_OPEN);
    EXPECT_FALSE(RwEngineOpen(&s_sParams));
  }
  EXPECT_EQ(RwEngineInstance, pStatic);
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_INITED);
  // A failed open is not counted, and it leaves the engine ready for another attempt without a new
  // init.
  EXPECT_EQ(RwEngineGetOpenCount(), 0);
  EXPECT_TRUE(RwEngineOpen(&s_sParams));
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineLifecycle, ClosedInstanceKeepsDeviceBlockAndReopens) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  ASSERT_TRUE(RwEngineStart());
  // Taken from the live instance, which the close below gives up. The later checks compare them
  // with the static record, so the close must carry the device block and the standard functions
  // over.
  const RwSystemFunc pfnSystem = RwEngineInstance->sDevice.pfnSystem;
  const RwStandardFunc pfnStd = RwEngineInstance->apfnStdFunc[rwSTANDARD_RASTERCREATE];
  ASSERT_NE(pfnSystem, nullptr);
  ASSERT_TRUE(RwEngineStop());
  ASSERT_TRUE(RwEngineClose());
  EXPECT_EQ(RwEngineInstance->sDevice.pfnSystem, pfnSystem);
  EXPECT_EQ(RwEngineInstance->apfnStdFunc[rwSTANDARD_RASTERCREATE], pfnStd);
  EXPECT_EQ(RwEngineInstance->sDevice.fFarScreenZ, 1.0f);
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_INITED);
  // Reopens without another init, starting from the record the close left behind.
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  EXPECT_EQ(RwEngineInstance->sDevice.pfnSystem, pfnSystem);
  ASSERT_TRUE(RwEngineStart());
  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineRegistry, PluginBlocksLiveInTheInstanceAndRegistrationClosesAtOpen) {
  ResetProbe();
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  // Six is not a multiple of four, and the plugin must still be told 6 at open. The offset lies
  // beyond RwGlobals because the core modules come first.
  const RwInt32 iOffset = RwEngineRegisterPlugin(6, 0xF001, ProbeOpen, ProbeClose);
  ASSERT_GT(iOffset, static_cast<RwInt32>(sizeof(RwGlobals)));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));

  // After open: refused, nothing recorded yet (the error module opens at start).
  EXPECT_EQ(RwEngineRegisterPlugin(4, 0xF002, nullptr, nullptr), -1);
  EXPECT_EQ(RwEngineGetPluginOffset(0xF002), -1);
  // The value 0x80000000 is what an empty error record returns, here because the refusal was not
  // recorded.
  EXPECT_EQ(TakeError().iErrorCode, static_cast<RwInt32>(0x80000000u));

  ASSERT_TRUE(RwEngineStart());
  // The plugin opens during the start, not during the open, and receives the live instance.
  EXPECT_EQ(s_iProbeOpens, 1);
  EXPECT_EQ(s_pProbeInstance, RwEngineInstance);
  EXPECT_EQ(s_iProbeOffset, iOffset);
  EXPECT_EQ(s_iProbeSize, 6);
  // Byte 5 is the last of the six, so the block is reachable up to its end through
  // RwEngineGetModuleBlock.
  EXPECT_EQ(static_cast<RwUInt8*>(RwEngineGetModuleBlock(iOffset))[5], 0xAB);

  // After start: refused with the error pending.
  EXPECT_EQ(RwEngineRegisterPlugin(4, 0xF002, nullptr, nullptr), -1);
  const RwError sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 0);
  EXPECT_EQ(sError.iErrorCode, static_cast<RwInt32>(0x80000017u));

  ASSERT_TRUE(RwEngineStop());
  EXPECT_EQ(s_iProbeCloses, 1);
  ASSERT_TRUE(RwEngineClose());
  ASSERT_TRUE(RwEngineTerm());
  // Term forgets every registration: the next init starts from the core modules again.
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  EXPECT_EQ(RwEngineGetPluginOffset(0xF001), -1);
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineRegistry, FailedStartClosesWhatOpenedAndKeepsTheError) {
  ResetProbe();
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  ASSERT_GE(RwEngineRegisterPlugin(4, 0xF010, ProbeOpen, ProbeClose), 0);
  // Registered after the first probe, so that one is already open when this one fails. It shares
  // ProbeClose: a close run for the failed plugin as well would bring the count to 2.
  ASSERT_GE(RwEngineRegisterPlugin(4, 0xF011, FailingOpen, ProbeClose), 0);
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  EXPECT_FALSE(RwEngineStart());
  EXPECT_EQ(s_iProbeOpens, 1);
  EXPECT_EQ(s_iProbeCloses, 1);  // the failing plugin's own close does not run
  EXPECT_EQ(RwEngineInstance->iEngineStatus, rwENGINESTATUS_OPENED);
  // The game reads the cause before closing.
  const RwError sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 0x77);
  EXPECT_EQ(sError.iErrorCode, 0x42);
  EXPECT_TRUE(RwEngineClose());
  EXPECT_EQ(TakeError().iErrorCode, static_cast<RwInt32>(0x80000000u));
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineRegistry, RefusedDeviceStartReportsTheDeviceError) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  {
    // The open copies the driver's block, refusal included.
    DriverRefusal sRefuse(rwDEVICEREQ_START);
    ASSERT_TRUE(RwEngineOpen(&s_sParams));
    EXPECT_FALSE(RwEngineStart());
    // Read before the close, as the game does: the core's device error, not an empty record.
    const RwError sError = TakeError();
    EXPECT_EQ(sError.iPluginID, 1);
    EXPECT_EQ(sError.iErrorCode, 0x18);
    // Reading the error cleared it, so a second read finds the empty record.
    EXPECT_EQ(TakeError().iErrorCode, static_cast<RwInt32>(0x80000000u));
    EXPECT_TRUE(RwEngineClose());
  }
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineErrors, OnlyTheFirstErrorSurvivesUntilRead) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  RwErrorRaise(3, 0x11);  // before start: nowhere to keep it
  ASSERT_TRUE(RwEngineStart());
  EXPECT_EQ(TakeError().iErrorCode, static_cast<RwInt32>(0x80000000u));

  // Two errors in a row: the first is kept and the second dropped, so the read below gives the
  // original cause and not a later consequence.
  RwErrorRaise(5, 0x21);
  RwErrorRaise(6, 0x22);
  RwError sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 5);
  EXPECT_EQ(sError.iErrorCode, 0x21);
  sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 0);
  EXPECT_EQ(sError.iErrorCode, static_cast<RwInt32>(0x80000000u));

  // Common codes are kept with plugin id 0, whoever raised them.
  const RwError sNoMem = {9, RwErrorMakeCode(static_cast<RwInt32>(0x80000013u), 1234)};
  EXPECT_EQ(RwErrorSet(&sNoMem), &sNoMem);
  sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 0);
  EXPECT_EQ(sError.iErrorCode, static_cast<RwInt32>(0x80000013u));

  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineDevice, OneSubSystemPerAdapter) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  ASSERT_TRUE(RwEngineStart());
  EXPECT_EQ(RwEngineGetNumSubSystems(), 1);
  RwSubSystemInfo sInfo;
  // Success returns the caller's own record. With one adapter, index 0 is the only valid one, and
  // index 1 gives null.
  ASSERT_EQ(RwEngineGetSubSystemInfo(&sInfo, 0), &sInfo);
  // The headless device has one adapter; its name is the sub-system's.
  EXPECT_STRNE(sInfo.szName, "");
  EXPECT_EQ(RwEngineGetSubSystemInfo(&sInfo, 1), nullptr);
  EXPECT_EQ(RwEngineGetCurrentSubSystem(), 0);
  EXPECT_TRUE(RwEngineSetSubSystem(0));
  // Drops whatever the refused query above may have recorded, so that the error read next belongs
  // to RwEngineSetSubSystem.
  TakeError();
  EXPECT_FALSE(RwEngineSetSubSystem(1));
  const RwError sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 1);
  EXPECT_EQ(sError.iErrorCode, 0x18);
  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineDevice, QueriesForwardToTheDriver) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  // Video modes can be queried and chosen between open and start, before the device is running.
  EXPECT_GE(RwEngineGetNumVideoModes(), 1);
  RwVideoMode sMode;
  ASSERT_EQ(RwEngineGetVideoModeInfo(&sMode, 0), &sMode);
  EXPECT_GT(sMode.iWidth, 0);
  EXPECT_TRUE(RwEngineSetVideoMode(0));
  EXPECT_EQ(RwEngineGetCurrentVideoMode(), 0);
  ASSERT_TRUE(RwEngineStart());
  // Queries go through the live instance's device block, which the driver filled at open.
  s_pfnRealSystem = RwEngineInstance->sDevice.pfnSystem;
  s_iRefusedRequest = rwDEVICEREQ_GETMAXTEXTURESIZE;
  // The live instance is patched here, not the driver's block as in DriverRefusal: the open has
  // already made its copy, so a change to the driver's block would not be seen.
  RwEngineInstance->sDevice.pfnSystem = RefusingSystem;
  // A refused query answers -1 and records the core's device error, so callers must not take the
  // result for a size unchecked.
  EXPECT_EQ(RwEngineGetMaxTextureSize(), -1);
  const RwError sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 1);
  EXPECT_EQ(sError.iErrorCode, 0x18);
  // The real function goes back before the engine is stopped and closed, and before the same query
  // is repeated to show that it works.
  RwEngineInstance->sDevice.pfnSystem = s_pfnRealSystem;
  s_iRefusedRequest = -1;
  EXPECT_GT(RwEngineGetMaxTextureSize(), 0);
  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineDevice, RenderStateNeedsACameraInUpdate) {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  ASSERT_TRUE(RwEngineStart());
  // No camera is being updated, so the render state is refused. The screen depth range below can
  // be read without one.
  EXPECT_FALSE(RwRenderStateSet(1, nullptr));
  const RwError sError = TakeError();
  EXPECT_EQ(sError.iPluginID, 1);
  EXPECT_EQ(sError.iErrorCode, 0x10);
  EXPECT_EQ(RwIm2DGetNearScreenZ(), 0.0f);
  EXPECT_EQ(RwIm2DGetFarScreenZ(), 1.0f);
  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

TEST(EngineLifecycle, RunsWithFreeListsSwitchedOff) {
  ASSERT_TRUE(RwEngineInit(nullptr, rwENGINEINITNOFREELISTS, 0));
  ASSERT_TRUE(RwEngineOpen(&s_sParams));
  ASSERT_TRUE(RwEngineStart());
  // All 300 matrices are alive together before the first is destroyed, so every allocation needs
  // memory of its own.
  RwMatrix* apMatrices[300];
  // Iterates by reference, so each created pointer is stored in the array for the second loop to
  // destroy.
  for (RwMatrix*& pMatrix : apMatrices) {
    pMatrix = RwMatrixCreate();
    ASSERT_NE(pMatrix, nullptr);
  }
  for (RwMatrix* pMatrix : apMatrices) {
    EXPECT_TRUE(RwMatrixDestroy(pMatrix));
  }
  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}
