// The debug shape registry.
#include "lib/system/debugdraw/debugdraw.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/system/log/log.h"

namespace {

// Builds flat discs and circles as ready-made vertex and index arrays and keeps them in one table
// of slots, where other code can fetch them by number. Discs and circles each have their own range
// of slots, and an empty slot is NULL. DebugDrawInit must make the tables before a shape can be
// registered, and the engine must be running, since shapes come from its allocator. The registry
// owns the shapes it allocates: DebugDrawReleaseAll frees them together, and DebugDrawShutdown
// drops the tables too.
constexpr float kTwoPi = 6.2831855f;

// Untyped because discs and circles share the table; the slot's range tells which type a pointer
// has.
void** s_ppSlots = NULL;
// One entry for each registered disc in order of creation, not indexed by slot. Circles add none.
int32_t* s_piKinds = NULL;
int s_iKindCount = 0;
RwMatrix* s_pScale = NULL;

int Clamp(int i, int iLow, int iHigh) { return i < iLow ? iLow : (i > iHigh ? iHigh : i); }

// Shapes lie in the plane y = 0 around their own centre; the position is kept in the shape's
// record and is not added to the vertices.
RwIm3DVertex MakeVertex(float fX, float fZ, float fNormalZ, uint32_t uColour)
{
    RwIm3DVertex sVertex;
    sVertex.objVertex = {fX, 0.0f, fZ};
    sVertex.objNormal = {0.0f, 0.0f, fNormalZ};
    sVertex.uColour = uColour;
    sVertex.u = 1.0f;
    sVertex.v = 1.0f;
    return sVertex;
}

// Reads the slot table without a test, so the caller must know that it exists.
int CircleCount(void)
{
    int iCount = 0;
    for (int i = 0; i < kDebugDrawCircleSlots; i++)
        if (s_ppSlots[kDebugDrawCircleFirst + i] != NULL)
            iCount++;
    return iCount;
}

// Fills the same grid of points twice: aTop ring by ring with normals towards -z, aBottom spoke by
// spoke with normals towards +z. Segments and rings must already be clamped, as both are divisors
// and array bounds. With radii 1 and 3 and two rings the radius step is 1, giving circles at 1, 2
// and 3.
void BuildDisc(S_DebugDisc* psDisc)
{
    const int iSegments = psDisc->iSegments;
    const int iRings = psDisc->iRings;
    const float fAngleStep = kTwoPi / static_cast<float>(iSegments);
    const float fRadiusStep = (psDisc->fOuterRadius - psDisc->fInnerRadius) / static_cast<float>(iRings);
    for (int i = 0; i <= iRings; i++) {
        const float fRadius = psDisc->fInnerRadius + static_cast<float>(i) * fRadiusStep;
        for (int j = 0; j < iSegments; j++) {
            const float fAngle = static_cast<float>(j) * fAngleStep;
            psDisc->aTop[i][j] = MakeVertex(std::sin(fAngle) * fRadius, std::cos(fAngle) * fRadius, -1.0f,
                                            psDisc->uColour);
        }
        // The first vertex is copied to the end of the ring so that it closes exactly, with no
        // rounding gap at the full turn.
        psDisc->aTop[i][iSegments] = psDisc->aTop[i][0];
    }
    for (int j = 0; j <= iSegments; j++) {
        const float fAngle = static_cast<float>(j) * fAngleStep;
        for (int i = 0; i <= iRings; i++) {
            const float fRadius = psDisc->fInnerRadius + static_cast<float>(i) * fRadiusStep;
            psDisc->aBottom[j][i] = MakeVertex(std::sin(fAngle) * fRadius, std::cos(fAngle) * fRadius, 1.0f,
                                               psDisc->uColour);
        }
        // Each spoke holds iRings + 1 points from the inner radius outwards, then a copy of its
        // inner point, so a row needs room for iRings + 2.
        psDisc->aBottom[j][iRings + 1] = psDisc->aBottom[j][0];
    }
    for (int i = 0; i <= iSegments; i++)
        psDisc->auTopIndices[i] = static_cast<RwImVertexIndex>(i);
    for (int i = 0; i <= iRings; i++)
        psDisc->auBottomIndices[i] = static_cast<RwImVertexIndex>(i);
}

}  // namespace

// Exchanges the red and blue bytes and leaves alpha and green alone: 0xFF112233 becomes
// 0xFF332211. Applying it twice gives the first value back.
uint32_t DebugDrawSwapColour(uint32_t uArgb)
{
    return (uArgb & 0xFF00FF00u) | ((uArgb >> 16) & 0xFFu) | ((uArgb & 0xFFu) << 16);
}

// May be called again: tables that exist are kept, and only what is still absent is made. A call
// before the engine runs still succeeds but leaves the scale matrix NULL, and a later call can
// create it.
int DebugDrawInit(void)
{
    if (s_ppSlots == NULL)
        s_ppSlots = static_cast<void**>(calloc(kDebugDrawSlots, sizeof(void*)));
    if (s_piKinds == NULL)
        s_piKinds = static_cast<int32_t*>(calloc(kDebugDrawKinds, sizeof(int32_t)));
    s_iKindCount = 0;
    if (s_pScale == NULL && RwEngineInstance != NULL) {
        s_pScale = RwMatrixCreate();
        if (s_pScale != NULL) {
            const RwV3d vScale = {kDebugDrawScale, kDebugDrawScale, kDebugDrawScale};
            RwMatrixScale(s_pScale, &vScale, rwCOMBINEREPLACE);
        }
    }
    if (s_ppSlots == NULL || s_piKinds == NULL) {
        LogPrintf("Error : (DebugDrawInit) : no memory for the debug shapes\n");
        return 0;
    }
    return 1;
}

// With psDisc NULL, allocates a disc and registers it in the first free disc slot, or returns NULL
// when none is free. With a disc passed in, rebuilds that one in place: its slot, in-use mark and
// origin stay as they were, and nothing is registered.
S_DebugDisc* DebugDrawCreateDisc(float fInnerRadius, float fOuterRadius, int iSegments, int iRings,
                                 float fX, float fY, float fZ, uint32_t uColour, int bFilled,
                                 S_DebugDisc* psDisc)
{
    int iSlot = -1;
    if (psDisc == NULL) {
        if (s_ppSlots == NULL || RwEngineInstance == NULL)
            return NULL;
        for (int i = kDebugDrawDiscFirst; i < kDebugDrawDiscFirst + kDebugDrawGroup && iSlot < 0; i++)
            if (s_ppSlots[i] == NULL)
                iSlot = i;
        if (iSlot < 0)
            return NULL;
        psDisc = static_cast<S_DebugDisc*>(RwMalloc(sizeof(S_DebugDisc)));
        if (psDisc == NULL)
            return NULL;
        std::memset(psDisc, 0, sizeof(*psDisc));
        psDisc->iSlot = iSlot;
        psDisc->iInUse = 1;
    }
    // Three segments are the fewest that enclose an area; the upper limits keep BuildDisc inside
    // the disc's arrays.
    psDisc->iSegments = Clamp(iSegments, 3, kDebugDiscMaxSegments);
    psDisc->iRings = Clamp(iRings, 1, kDebugDiscMaxRings);
    psDisc->fInnerRadius = fInnerRadius;
    psDisc->fOuterRadius = fOuterRadius;
    psDisc->uColour = DebugDrawSwapColour(uColour);
    psDisc->bFilled = bFilled;
    psDisc->vPosition = {fX, fY, fZ};
    BuildDisc(psDisc);
    // Only a newly allocated disc has a slot here. When the kinds list is full the disc is still
    // registered, without a kind entry.
    if (iSlot >= 0) {
        s_ppSlots[iSlot] = psDisc;
        if (s_iKindCount < kDebugDrawKinds)
            s_piKinds[s_iKindCount++] = bFilled ? kDebugDrawKindFilled : kDebugDrawKindOutline;
    }
    return psDisc;
}

void DebugDrawSetOrigin(S_DebugDisc* psDisc, const RwV3d* pvPoint)
{
    if (psDisc != NULL && pvPoint != NULL)
        psDisc->vOrigin = *pvPoint;
}

S_DebugCircle* DebugDrawCreateCircle(float fRadius, int iSegments, uint32_t uColour, void* pPointA,
                                     void* pPointB, float fValue)
{
    // The table test comes first because CircleCount reads the table.
    if (s_ppSlots == NULL || RwEngineInstance == NULL || CircleCount() >= kDebugDrawCircleLimit)
        return NULL;
    int iSlot = kDebugDrawCircleFirst;
    // The count test above is what ends this search, so kDebugDrawCircleLimit must not exceed
    // kDebugDrawCircleSlots.
    while (s_ppSlots[iSlot] != NULL)
        iSlot++;
    S_DebugCircle* psCircle = static_cast<S_DebugCircle*>(RwMalloc(sizeof(S_DebugCircle)));
    if (psCircle == NULL)
        return NULL;
    std::memset(psCircle, 0, sizeof(*psCircle));
    // The two pointers are stored as given; what they point to is not copied.
    psCircle->sGiven.pPointA = pPointA;
    psCircle->sGiven.pPointB = pPointB;
    psCircle->sGiven.fValue = fValue;
    psCircle->uColour = DebugDrawSwapColour(uColour);
    psCircle->iSegments = Clamp(iSegments, 3, kDebugCircleMaxSegments);
    psCircle->fRadius = fRadius;
    psCircle->iSlot = iSlot;
    // Runs to iSegments inclusive, so the last vertex falls on the first and closes the line: four
    // segments make five vertices.
    for (int i = 0; i <= psCircle->iSegments; i++) {
        const float fAngle = static_cast<float>(i) * kTwoPi / static_cast<float>(psCircle->iSegments);
        psCircle->aVertices[i] = MakeVertex(fRadius * std::sin(fAngle), fRadius * std::cos(fAngle), 0.0f,
                                            psCircle->uColour);
        psCircle->auIndices[i] = static_cast<RwImVertexIndex>(i);
    }
    s_ppSlots[iSlot] = psCircle;
    return psCircle;
}

int DebugDrawSetCirclePosition(S_DebugCircle* psCircle, const RwV3d* pvPoint)
{
    if (psCircle != NULL && pvPoint != NULL)
        psCircle->vPosition = *pvPoint;
    return 1;
}

// Every disc or circle pointer handed out from the table is dead after this. The tables themselves
// stay, so new shapes can be made without another init.
int DebugDrawReleaseAll(void)
{
    if (s_ppSlots != NULL) {
        for (int i = 0; i < kDebugDrawSlots; i++) {
            // The memory belongs to the engine's allocator, so it is handed back only while the
            // engine exists; the slot is emptied either way.
            if (s_ppSlots[i] != NULL && RwEngineInstance != NULL)
                RwFree(s_ppSlots[i]);
            s_ppSlots[i] = NULL;
        }
    }
    if (s_piKinds != NULL)
        std::memset(s_piKinds, 0, kDebugDrawKinds * sizeof(int32_t));
    s_iKindCount = 0;
    return 1;
}

// The shapes go first, since they are found through the table freed next. Call it while the engine
// still runs, so that shapes and matrix can be returned to it. A second call finds only NULLs and
// does nothing.
int DebugDrawShutdown(void)
{
    DebugDrawReleaseAll();
    free(s_ppSlots);
    s_ppSlots = NULL;
    free(s_piKinds);
    s_piKinds = NULL;
    if (s_pScale != NULL && RwEngineInstance != NULL)
        RwMatrixDestroy(s_pScale);
    s_pScale = NULL;
    return 1;
}

// NULL stands for an empty slot, a number out of range and a table not yet made alike.
void* DebugDrawGetSlot(int iSlot)
{
    return s_ppSlots != NULL && iSlot >= 0 && iSlot < kDebugDrawSlots ? s_ppSlots[iSlot] : NULL;
}
int DebugDrawKindCount(void) { return s_iKindCount; }
// The bound is the number of kinds recorded, not the table's size; anything outside it reads as 0.
int32_t DebugDrawGetKind(int iIndex)
{
    return s_piKinds != NULL && iIndex >= 0 && iIndex < s_iKindCount ? s_piKinds[iIndex] : 0;
}
// NULL until DebugDrawInit has run with the engine up, and again after the shutdown.
const RwMatrix* DebugDrawGetScaleMatrix(void) { return s_pScale; }
