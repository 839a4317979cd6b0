// team.h: teams of players drawn together with level of detail and planar shadows.
// Not built yet: only the attach step exists (see team_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpTeamPluginAttach(void);

struct RpTeam;
struct RpTeamPlayer;
struct RpMaterial;
struct RwTexture;

// A player of the team by index, or NULL.
RpTeamPlayer* RpTeamGetPlayer(RpTeam* pTeam, RwInt32 iIndex);
// The texture the player shows on the material (the player's replacement, else the team's,
// else the material's own), or NULL.
RwTexture* RpTeamMaterialGetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer);
// Gives the player a replacement texture on the material (reference counted).
RpMaterial* RpTeamMaterialSetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer, RwTexture* pTexture);
