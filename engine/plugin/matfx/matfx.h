// matfx.h: material effects and their render pipelines.
// Not built yet: only the attach step exists (see matfx_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpMatFXPluginAttach(void);

struct RpMaterial;
struct RwTexture;

// A material's effect type: 0 none, 1 bump map, 2 environment map, 3 both, 4 dual texture.
// The material, or NULL when its effect data cannot be had.
RpMaterial* RpMatFXMaterialSetEffects(RpMaterial* pMaterial, RwUInt32 uEffectType);
// 0 when the material has no effect data.
RwUInt32 RpMatFXMaterialGetEffects(const RpMaterial* pMaterial);
// The second texture of a dual-texture material.
RwTexture* RpMatFXMaterialGetDualTexture(const RpMaterial* pMaterial);
