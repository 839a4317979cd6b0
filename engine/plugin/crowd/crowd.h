// crowd.h: the crowd, a stand of seated figures drawn as one atomic. A stand model whose quads
// are mapped with texture coordinates (u along the stand, v down it) is turned into rows of
// upright seat quads, each showing a random strip of figures from the crowd texture; the
// seats are spread over 64 materials, four to each of 16 sections, and the figures move by
// changing only the texture row each material shows (a texture matrix), never a vertex.
//
// State: the crowd pipeline and the crowd being drawn live in the engine instance (from the
// engine's start to its stop). Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"
#include "engine/src/rwcore.h"

struct RpAtomic;
struct RpMaterial;
struct RwTexture;
struct RxPipeline;

// Plugin id of the crowd in the engine registry.
constexpr RwUInt32 rwID_CROWDPLUGIN = 0x125;

constexpr RwUInt32 rpCROWDSECTIONS = 16;           // sections of a crowd
constexpr RwUInt32 rpCROWDSECTIONMATERIALS = 4;    // materials of a section
constexpr RwUInt32 rpCROWDMATERIALS = rpCROWDSECTIONS * rpCROWDSECTIONMATERIALS;
// Most seats one crowd holds: four vertices each, indexed with 16 bits.
constexpr RwUInt32 rpCROWDMAXSEATS = 16383;

// One animation of the crowd (owned by the caller): frame f gives the texture row of each of
// the four materials of a section.
struct RpCrowdAnimation {
  RwReal fDuration;            // in the caller's time units
  RwInt32 iNumFrames;
  RwInt32 (*paiFrames)[rpCROWDSECTIONMATERIALS];  // iNumFrames rows of four
};

// What a crowd is made from (filled by the caller, copied into the crowd).
struct RpCrowdParam {
  RpAtomic* pBase;             // the stand: its geometry lays out the seats, its frame places them
  RwUInt32 uColumnsPerU;       // figures across one unit of the stand's u
  RwUInt32 uRowsPerV;          // seat rows along one unit of the stand's v
  RwV3d vHeight;               // a standing figure's direction and length (world space)
  RwReal fHeightScale;         // multiplies vHeight
  RwUInt32 uNumTextures;
  RwUInt32 uTextureColumns;    // figures across the texture
  RwUInt32 uTextureRows;       // animation rows stacked in each texture
  RwTexture** ppTextures;      // uNumTextures
  RwUInt32 uNumAnimations;
  RpCrowdAnimation** ppAnimations;  // uNumAnimations
};

// The seats of one material in runs of consecutive triangles, each run boxed in world
// space, so that a draw can leave out the runs at either end of its mesh that the camera
// cannot see.
struct RpCrowdRuns {
  RwUInt32 uNumIndices;        // of the material's mesh when the runs were boxed
  RwUInt32 uNumRuns;
  RwBBox* psBoxes;             // uNumRuns
};

// The crowd's one atomic and its materials; materials 4i to 4i + 3 form section i.
struct RpCrowdSections {
  RpAtomic* pAtomic;
  RpMaterial** ppMaterials;    // rpCROWDMATERIALS
  RwUInt32 uNumSections;       // rpCROWDSECTIONS
  RwBBox sWorldBox;
  RpCrowdRuns* psRuns;         // rpCROWDMATERIALS followed by their boxes, or NULL
};

// One allocation: this record, then the texture pointers (each holding a reference), then
// the animation pointers (not owned). The parameter copy points at those two arrays and its
// base atomic is cleared once the crowd is built.
struct RpCrowd {
  RpCrowdParam sParam;
  RwInt32 iCurrentTexture;
  RwInt32 iCurrentAnimation;
  RwReal fCurrentTime;
  RpCrowdSections sSections;
  RwTexture** ppTextures;
  RpCrowdAnimation** ppAnimations;
};

// Registers the plugin's engine extension (the crowd pipeline, made at every engine start and
// destroyed at its stop); call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpCrowdPluginAttach(void);

// A crowd built from the parameters, or NULL (the error is recorded under rwID_CROWDPLUGIN).
// The stand's geometry is rewritten in place on the way (its quads put in material order);
// the stand stays the caller's.
RpCrowd* RpCrowdCreate(const RpCrowdParam* psParam);
// Destroys the atomic with its frame and geometry, the materials and the texture references,
// then the crowd. TRUE.
RwBool RpCrowdDestroy(RpCrowd* pCrowd);
RpCrowdParam* RpCrowdGetParam(RpCrowd* pCrowd);

// Which texture and animation the next update shows, and the animation clock.
RpCrowd* RpCrowdSetCurrentTexture(RpCrowd* pCrowd, RwInt32 iTexture);
RwInt32 RpCrowdGetCurrentTexture(const RpCrowd* pCrowd);
RpCrowd* RpCrowdSetCurrentAnim(RpCrowd* pCrowd, RwInt32 iAnimation);
RwInt32 RpCrowdGetCurrentAnim(const RpCrowd* pCrowd);
RpCrowd* RpCrowdSetCurrentAnimTime(RpCrowd* pCrowd, RwReal fTime);
RwReal RpCrowdGetCurrentAnimTime(const RpCrowd* pCrowd);
// Advances the clock, wrapping it back by whole durations while it is beyond the duration
// (a time equal to it stays). An animation without a positive duration keeps the clock at 0.
RpCrowd* RpCrowdAddAnimTime(RpCrowd* pCrowd, RwReal fStep);

// Applies the current frame of the current animation and the current texture to every
// material and draws the crowd (inside a camera update). The crowd, or NULL.
RpCrowd* RpCrowdUpdate(RpCrowd* pCrowd);
