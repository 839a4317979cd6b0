// The calls the 2D toolkit makes to immediate-mode 3D and the render states, recorded
// instead of drawn, so that tests read the geometry each drawing call produced.
#pragma once

#include <vector>

#include "engine/tool/2d/2d.h"

struct Tool2dBatch {
  std::vector<RwIm3DVertex> aVertices;  // as handed to the transform (2D layer space)
  RwMatrix sMatrix;                     // the transform's matrix
  RwUInt32 uFlags = 0;
  RwInt32 iPrimType = 0;
  std::vector<RwImVertexIndex> aIndices;
  RwRaster* pRaster = nullptr;  // the texture raster state when it was drawn
  bool bRendered = false;
  bool bEnded = false;
};

struct Tool2dRenderState {
  RwInt32 iState;
  void* pValue;
};

struct Tool2dCallLog {
  std::vector<Tool2dBatch> aBatches;
  std::vector<Tool2dRenderState> aStates;
  RwRaster* pRaster = nullptr;
};

Tool2dCallLog& Tool2dCalls(void);
void Tool2dResetCalls(void);
