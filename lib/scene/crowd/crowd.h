// The venue's crowd as the match scene keeps it: the program-wide blocks LoadCrowd fills and
// engineCreateCrowd reads (where the figures stand, the crowd texture's layout, the idle and
// cheering animations), the choices of texture folder and seat rows, and the loaders of the
// crowd's stand and texture. The services the rest of the game calls are in scene.h.
//
// State: the three blocks, for the whole run (rows and columns of the texture keep the values
// of the last load that set them). Main thread only.
#pragma once

#include <cstdint>

#include "engine/plugin/crowd/crowd.h"
#include "lib/scene/scene.h"

// Where the figures stand.
struct S_CrowdPlacement {
    float fHeightScale;     // 0.16
    uint32_t uColumnsPerU;  // 4
    uint32_t uRowsPerV;     // 3 or 5, set at every load
    RwV3d vHeight;          // (0, 1, 0)
    RpAtomic* pBase;        // the crowd model's first atomic while a load builds the crowd
};

constexpr int kCrowdTextures = 2;
// The crowd texture: how it is cut, and the textures read for a load.
struct S_CrowdTextures {
    uint32_t uCount;            // kCrowdTextures
    uint32_t uRows;             // initially 8
    uint32_t uColumns;          // initially 16
    RwTexture** ppTextures;     // kCrowdTextures
};

constexpr int kCrowdAnimations = 2;     // 0 idle, 1 cheering
constexpr int kCrowdAnimationFrames = 16;
// One animation with room for its frames.
struct S_CrowdAnimationRecord {
    RpCrowdAnimation sAnimation;
    int32_t aaiRows[kCrowdAnimationFrames][rpCROWDSECTIONMATERIALS];
};
struct S_CrowdAnimations {
    uint32_t uCount;                     // kCrowdAnimations
    RpCrowdAnimation** ppAnimations;     // kCrowdAnimations
};

S_CrowdPlacement* CrowdPlacementBlock(void);
S_CrowdTextures* CrowdTextureBlock(void);
S_CrowdAnimations* CrowdAnimationBlock(void);

// 1 when the match's crowd texture comes from the shared "Stadiums" folder rather than the
// ground's own (the scene record is not read).
int CrowdUsesSharedTexture(S_GameEngine* psEngine);
// 1 when the match's venue lays its crowd out at 3 seat rows per unit of v, else 0 (5).
int CrowdUsesThreeSeatRows(void);

// The crowd's stand model, scaled to a hundredth; NULL when it cannot be read.
RpClump* engineLoadCrowdBase(const char* pszPath);
// A crowd texture (linear filtering; automatic mip levels are switched on from then on);
// NULL when it cannot be read.
RwTexture* engineLoadCrowdTexture(const char* pszName);
// A crowd from the three blocks, showing texture 0 and animation 0; NULL when not made.
RpCrowd* engineCreateCrowd(const S_CrowdPlacement* psPlacement, const S_CrowdTextures* psTextures,
                           const S_CrowdAnimations* psAnimations);
