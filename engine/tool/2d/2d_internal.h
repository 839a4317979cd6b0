// What the toolkit's own files share: the vertex buffer all 2D drawing fills and the call
// that sends one batch of it through immediate-mode 3D.
#pragma once

#include "engine/tool/2d/2d.h"

enum { rt2dVERTEXBUFFERSIZE = 256 };

// The primitives the toolkit draws.
enum {
  rt2dPRIMTRILIST = 3,
  rt2dPRIMTRISTRIP = 4,
};

// Render states the toolkit sets.
enum {
  rt2dRENDERSTATETEXTURERASTER = 1,
  rt2dRENDERSTATETEXTUREADDRESS = 2,
  rt2dRENDERSTATETEXTUREFILTER = 9,
};

RwIm3DVertex* Rt2dGetVertexBuffer(void);
// Transforms the first iCount vertices of the buffer with the current 2D-to-world matrix and
// draws them as the primitive over the indices; TRUE when the batch was drawn.
RwBool Rt2dDrawBatch(RwInt32 iCount, RwUInt32 uFlags, RwInt32 iPrimType, RwImVertexIndex* pIndices,
                     RwInt32 iNumIndices);
// Alpha << 24 | red << 16 | green << 8 | blue, each channel truncated toward zero.
RwUInt32 Rt2dPackColour(RwReal fRed, RwReal fGreen, RwReal fBlue, RwReal fAlpha);
