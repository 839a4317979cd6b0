// Debug drawing: a registry of debug shapes, flat discs or rings (the fielders' reach) and
// circles following tracked points, kept as immediate-mode vertex sets in a slot table. The
// registry only builds, keeps and frees them; nothing here draws.
#pragma once

#include <cstdint>

#include "engine/src/pipe/p2/p2.h"

constexpr int kDebugDrawSlots = 650;         // thirteen groups of 50
constexpr int kDebugDrawGroup = 50;
constexpr int kDebugDrawDiscFirst = 150;     // discs: slots 150 to 199
constexpr int kDebugDrawCircleFirst = 450;   // circles: slots 450 to 549
constexpr int kDebugDrawCircleSlots = 100;
constexpr int kDebugDrawCircleLimit = 99;    // at most this many circles are kept
constexpr int kDebugDrawKinds = 1000;
constexpr int32_t kDebugDrawKindFilled = 17;
constexpr int32_t kDebugDrawKindOutline = 16;
constexpr float kDebugDrawScale = 0.111f;    // metres to engine units

constexpr int kDebugDiscRingVertices = 64;     // top face: at most 63 segments and the closing copy
constexpr int kDebugDiscSegmentVertices = 60;  // bottom face: per segment
constexpr int kDebugDiscMaxSegments = kDebugDiscRingVertices - 1;
constexpr int kDebugDiscMaxRings = 15;
constexpr int kDebugCircleMaxSegments = 63;

struct S_DebugDisc {
    RwIm3DVertex aTop[kDebugDiscMaxRings + 1][kDebugDiscRingVertices];
    RwIm3DVertex aBottom[kDebugDiscMaxSegments + 1][kDebugDiscSegmentVertices];
    RwImVertexIndex auTopIndices[kDebugDiscRingVertices];
    RwImVertexIndex auBottomIndices[kDebugDiscSegmentVertices];
    int32_t iSegments;
    int32_t iRings;
    float fInnerRadius;
    float fOuterRadius;
    uint32_t uColour;      // 0xAABBGGRR
    int32_t bFilled;
    int32_t iSlot;
    int32_t iInUse;
    RwV3d vOrigin;
    RwV3d vPosition;
};

struct S_DebugCircle {
    // Given at creation (two tracked points and a value); the circle's position once
    // DebugDrawSetCirclePosition has run.
    union {
        struct {
            void* pPointA;
            void* pPointB;
            float fValue;
        } sGiven;
        RwV3d vPosition;
    };
    uint32_t uColour;      // 0xAABBGGRR
    int32_t iSegments;
    float fRadius;
    int32_t iSlot;
    RwIm3DVertex aVertices[kDebugCircleMaxSegments + 1];
    RwImVertexIndex auIndices[kDebugCircleMaxSegments + 1];
};

// 0xAARRGGBB as the vertices store it, red and blue exchanged.
uint32_t DebugDrawSwapColour(uint32_t uArgb);

// Allocates and clears the slot table and the kind list and makes the scale matrix; 1, or 0
// when memory ran out.
int DebugDrawInit(void);
// Builds a disc, or rebuilds the one passed; a new one goes in the next free disc slot and
// its kind is appended. Segments are kept to 3..63 and rings to 1..15. NULL when nothing
// could be allocated or the disc slots are full.
S_DebugDisc* DebugDrawCreateDisc(float fInnerRadius, float fOuterRadius, int iSegments, int iRings,
                                 float fX, float fY, float fZ, uint32_t uColour, int bFilled,
                                 S_DebugDisc* psDisc);
void DebugDrawSetOrigin(S_DebugDisc* psDisc, const RwV3d* pvPoint);
// A circle in the first free circle slot; NULL when 99 circles are held already (or no
// memory). Segments are kept to 3..63.
S_DebugCircle* DebugDrawCreateCircle(float fRadius, int iSegments, uint32_t uColour, void* pPointA,
                                     void* pPointB, float fValue);
int DebugDrawSetCirclePosition(S_DebugCircle* psCircle, const RwV3d* pvPoint);
// Frees every registered shape and clears the table and the kind list. Each answers 1.
int DebugDrawReleaseAll(void);
// Releases all, then the table, the kind list and the scale matrix.
int DebugDrawShutdown(void);

// The registry's state, for inspection.
void* DebugDrawGetSlot(int iSlot);
int DebugDrawKindCount(void);
int32_t DebugDrawGetKind(int iIndex);
const RwMatrix* DebugDrawGetScaleMatrix(void);
