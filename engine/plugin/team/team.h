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

struct RpTeamDictionary;
struct RpAtomic;
// ORs flags into the team's lock flags; the team.
RpTeam* RpTeamLock(RpTeam* pTeam, RwUInt32 uFlags);
// Rebuilds what the lock flags ask for and clears them (see the plugin's lock protocol).
RpTeam* RpTeamUnlock(RpTeam* pTeam);
// The dictionary of body parts the team's players wear.
RpTeamDictionary* RpTeamGetDictionary(RpTeam* pTeam);
// The dictionary entry the player wears in an element slot, or -1.
RwInt32 RpTeamPlayerGetElement(RpTeamPlayer* pPlayer, RwInt32 iSlot);
// The atomic of a dictionary entry at a level-of-detail slot, or NULL.
RpAtomic* RpTeamDictionaryGetLODElement(RpTeamDictionary* pDictionary, RwInt32 iSlot, RwInt32 iIndex);
