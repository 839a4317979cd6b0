// Render-state vectors: the module's default and vectors loaded from the driver's states.
#include "engine/driver/d3d8/d3d8.h"
#include "tests/engine_pipe/pipe_fixture.h"

namespace {

using pipe_fixture::ErrorIs;
using pipe_fixture::StartedPipelines;
using pipe_fixture::TakeError;

using RenderStateVectorTest = StartedPipelines;

TEST_F(RenderStateVectorTest, TheDefaultHoldsTheBuiltInValuesAndLaterVectorsCopyIt) {
  const RxRenderStateVector* pDefault = RxRenderStateVectorGetDefault();
  ASSERT_NE(pDefault, nullptr);
  EXPECT_EQ(pDefault->uFlags, 7u);
  EXPECT_EQ(pDefault->iShadeMode, 2);
  EXPECT_EQ(pDefault->iSrcBlend, 5);
  EXPECT_EQ(pDefault->iDestBlend, 6);
  EXPECT_EQ(pDefault->pTextureRaster, nullptr);
  EXPECT_EQ(pDefault->iAddressModeU, 1);
  EXPECT_EQ(pDefault->iAddressModeV, 1);
  EXPECT_EQ(pDefault->iFilterMode, 2);
  EXPECT_EQ(pDefault->sBorderColour.alpha, 255);
  EXPECT_EQ(pDefault->sFogColour.red, 255);
  // RxRenderStateVectorCreate(FALSE) starts from the default, so flags 7 and filter mode 2
  // reappear without being set here. The caller owns the result and gives it back with
  // RxRenderStateVectorDestroy.
  RxRenderStateVector* pVector = RxRenderStateVectorCreate(FALSE);
  ASSERT_NE(pVector, nullptr);
  EXPECT_EQ(pVector->uFlags, 7u);
  EXPECT_EQ(pVector->iFilterMode, 2);
  RxRenderStateVectorDestroy(pVector);
  // Destroying NULL is reported, not ignored: the pending error becomes E_RW_NULLP under plugin ID
  // 0 rather than rwID_COREPLUGIN.
  RxRenderStateVectorDestroy(nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NULLP));
}

TEST_F(RenderStateVectorTest, ALoadedVectorKeepsDifferentAddressModesAndAlwaysPerspective) {
  // State 3 sets the U address mode and state 4 the V mode, so the load has to read the two
  // separately instead of copying one into both.
  ASSERT_TRUE(RwD3D8RWSetRenderState(3, reinterpret_cast<void*>(static_cast<intptr_t>(rwTEXTUREADDRESSCLAMP))));
  ASSERT_TRUE(RwD3D8RWSetRenderState(4, reinterpret_cast<void*>(static_cast<intptr_t>(rwTEXTUREADDRESSMIRROR))));
  RxRenderStateVector sVector;
  ASSERT_EQ(RxRenderStateVectorLoadDriverState(&sVector), &sVector);
  EXPECT_EQ(sVector.iAddressModeU, rwTEXTUREADDRESSCLAMP);
  EXPECT_EQ(sVector.iAddressModeV, rwTEXTUREADDRESSMIRROR);
  EXPECT_TRUE(sVector.uFlags & rxRENDERSTATEFLAG_TEXTUREPERSPECTIVE);
  // State 2 writes U and V together and so replaces both the clamp and the mirror. Loading into
  // the same vector again must overwrite its old fields.
  ASSERT_TRUE(RwD3D8RWSetRenderState(2, reinterpret_cast<void*>(static_cast<intptr_t>(rwTEXTUREADDRESSWRAP))));
  RxRenderStateVectorLoadDriverState(&sVector);
  EXPECT_EQ(sVector.iAddressModeU, rwTEXTUREADDRESSWRAP);
  EXPECT_EQ(sVector.iAddressModeV, rwTEXTUREADDRESSWRAP);
  EXPECT_EQ(RxRenderStateVectorLoadDriverState(nullptr), nullptr);
}

TEST(RenderStateVectorBeforeStart, OnlyTheModulesOwnVectorTakesTheBuiltInValues) {
  // The engine is initialised but neither opened nor started, so no default vector exists yet:
  // GetDefault gives NULL, and Create has nothing to copy and fails too.
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
  RxRenderStateVector sMine;
  EXPECT_EQ(RxRenderStateVectorSetDefault(&sMine), nullptr);
  EXPECT_EQ(RxRenderStateVectorGetDefault(), nullptr);
  EXPECT_EQ(RxRenderStateVectorCreate(FALSE), nullptr);
  TakeError();
  EXPECT_TRUE(RwEngineTerm());
}

}  // namespace
