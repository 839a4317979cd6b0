// The crowd plugin's own pieces, shared by its files and its tests: the engine block, the
// stand preparation and seat generation, the section frames and the box test of the render.
#pragma once

#include "engine/plugin/crowd/crowd.h"
#include "engine/world/world.h"

// The plugin's block in the engine instance. The rows are those of the crowd being drawn,
// by material index; the update fills them and draws at once.
struct RpCrowdEngineBlock {
  RxPipeline* pPipeline;
  RpCrowd* pCurrent;
  RwInt32 aiRows[rpCROWDMATERIALS];
  RwUInt32 uNumRows;  // texture rows of the crowd being drawn
};

// The block while the engine is started; NULL otherwise.
RpCrowdEngineBlock* CrowdEngineBlock(void);
// Records an out-of-memory error of that many bytes under the plugin's id.
void CrowdNoMemory(size_t uSize);

// The crowd pipeline: the engine's atomic all-in-one node with the crowd render callback.
RxPipeline* CrowdPipelineCreate(void);
void CrowdPipelineDestroy(RxPipeline* pPipeline);

// Triangles of one seat run: eight seats.
constexpr RwUInt32 rpCROWDRUNTRIANGLES = 16;
// Boxes the runs of every material's mesh of the crowd's atomic in world space (its frame's
// matrix as it is now). Without memory the crowd keeps no runs and is drawn whole.
void CrowdBoxRuns(RpCrowd* pCrowd);
// The triangles of a material's mesh of that many indices worth drawing from the camera:
// from the first run whose box is not wholly outside one of its planes to the last such run
// (a count of 0 when none is). Without runs for that mesh, all of them.
void CrowdVisibleTriangles(const RpCrowd* pCrowd, RwInt32 iMaterial, const RwCamera* pCamera,
                           RwUInt32 uNumIndices, RwUInt32* puFirst, RwUInt32* puCount);

// Where a box stands against the camera's six planes.
enum RpCrowdVisibility { rpCROWDOUTSIDE = 0, rpCROWDCROSSING = 1, rpCROWDINSIDE = 2 };
RwInt32 CrowdBoxVisibility(const RwCamera* pCamera, const RwBBox* psBox);

// The frame section i shows at a base frame of an animation of n frames (n above 0): base +
// trunc(i x (n / 16)), wrapped back into the animation.
RwInt32 CrowdSectionFrame(RwInt32 iBase, RwUInt32 uSection, RwInt32 iNumFrames);
// The base frame of a clock within an animation: trunc(time / duration x n); 0 for a clock or
// duration that is not a positive number.
RwInt32 CrowdBaseFrame(RwReal fTime, RwReal fDuration, RwInt32 iNumFrames);

// Seat rows k of a stand quad from v = vT down to v = vB at d rows per unit of v: from
// ceil(d vT) to floor(d vB) - 1. Their number (0 when none, or when vB does not lie below vT).
RwInt32 CrowdSeatRows(RwReal fTopV, RwReal fBottomV, RwUInt32 uRowsPerV, RwInt32* piFirst, RwInt32* piLast);
// Figures across a seat of that width in u at c figures per unit: floor(width x c + 0.5).
RwInt32 CrowdSeatWidth(RwReal fLeftU, RwReal fRightU, RwUInt32 uColumnsPerU);

// Pairs the stand's triangles into quads along their diagonals, puts the quads in material
// order and writes them back, two triangles a quad: (bottom-left, bottom-right, top-left)
// and (top-right, top-left, bottom-right). A triangle without a partner gets an empty second
// triangle (its first corner three times). The number of quads; -1 when the geometry has no
// texture coordinates or memory runs out.
RwInt32 CrowdPrepareStand(RpGeometry* pStand);
// 1 when triangle pair q of a prepared stand is a whole quad (its second triangle not empty).
RwBool CrowdStandQuadIsWhole(const RpGeometry* pStand, RwInt32 iQuad);
// Seats a prepared stand makes at d rows per unit of v.
RwInt32 CrowdCountSeats(const RpGeometry* pStand, RwUInt32 uRowsPerV);
// The seat geometry of a prepared stand (4 vertices and 2 triangles a seat, no materials
// yet), the height vector already in the stand's model space. NULL when there are no seats,
// too many, or memory runs out.
RpGeometry* CrowdBuildSeats(const RpGeometry* pStand, const RpCrowdParam* psParam, const RwV3d* pvHeight);
// The crowd's atomic, materials and world box from the prepared stand; FALSE (nothing kept)
// on failure.
RwBool CrowdBuildSections(RpCrowd* pCrowd, RpAtomic* pBase);
