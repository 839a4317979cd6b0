// team.h: teams of players drawn together. A team holds a fixed number of animated
// players that share one dictionary of body parts (elements), each with five levels of
// detail and two shadow variants; every player names, per element slot, the dictionary
// entry it wears. Textures can be replaced per team, per player and, for dual-pass
// materials, per player's second pass, without copying geometry. RpTeamRender draws every
// player in one call, batched element by element.
//
// State: the engine extension (the list of live teams, their count and the render context
// the team pipelines read), the material extension of texture replacements and the team
// pipelines, made at the plugin's first engine open and destroyed at its last close. The
// team owns its players' frame hierarchies; the dictionary owns its atomics; neither owns
// the other, nor the lights and the shadow description. Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"
#include "engine/src/rwcore.h"

struct RpTeam;
struct RpTeamPlayer;
struct RpTeamDictionary;
struct RpMaterial;
struct RpAtomic;
struct RpLight;
struct RpSkin;
struct RwTexture;
struct RwCamera;

// Engine plugin id: the registration, the extensions and the errors recorded.
constexpr RwUInt32 rwID_TEAMPLUGIN = 0x124;
// Chunk types of a team and of a dictionary.
constexpr RwUInt32 rwID_TEAM = 0x1C;
constexpr RwUInt32 rwID_TEAMDICTIONARY = 0x22;

// Element slots of a dictionary entry: the levels of detail, then two shadow variants.
enum {
  rpTEAMELEMENTLODS = 5,
  rpTEAMELEMENTSHADOW1 = 5,
  rpTEAMELEMENTSHADOW2 = 6,
  rpTEAMELEMENTSLOTS = 7,
};
constexpr RwInt32 rpTEAMMAXLOD = rpTEAMELEMENTLODS - 1;

// What an entry's atomics are; also the bits of a player's element-type mask.
enum RpTeamElementType {
  rpNATEAMELEMENTTYPE = 0,
  rpTEAMELEMENTRIGID = 1,    // follows one bone
  rpTEAMELEMENTSKINNED = 2,  // deformed by the skeleton
};

// Player flags.
enum RpTeamPlayerFlag {
  rpTEAMPLAYERACTIVE = 0x1,  // drawn at all
  rpTEAMPLAYERDRAWN = 0x2,   // drawn this frame
  rpTEAMPLAYERSHADOW = 0x4,  // casts shadows
};

// Lock flags (RpTeamLock): what the caller is about to change. Only the two rebuild bits
// make RpTeamUnlock rebuild the render lists; with rpTEAMLOCKALWAYS the unlock always
// answers the team. A new team starts locked with rpTEAMLOCKNEW.
enum RpTeamLockFlag {
  rpTEAMLOCKELEMENTS = 0x2,  // elements or activity changed
  rpTEAMLOCKREBUILD = 0x4,
  rpTEAMLOCKALWAYS = 0x10,
  rpTEAMLOCKSHADOWS = 0x20,
  rpTEAMLOCKNEW = 0xFF,
};

// Render-list kinds, as invalidation bits: the element types, and shadow readiness.
enum RpTeamListKind {
  rpTEAMLISTRIGID = 0x1,
  rpTEAMLISTSKINNED = 0x2,
  rpTEAMLISTSHADOWS = 0x4,
  rpTEAMLISTALL = 0x7,
};

// Player visibility after culling.
enum RpTeamVisibility {
  rpTEAMCULLED = 0,
  rpTEAMVISIBLE = 1,  // inside the frustum
  rpTEAMCLIPPED = 3,  // crossing a frustum plane
};

// Results of a cull callback.
enum RpTeamCullResult {
  rpTEAMCULLOUTSIDE = 0,
  rpTEAMCULLCROSSING = 1,
  rpTEAMCULLINSIDE = 2,
};

// Shadow lights a player can see at once.
enum { rpTEAMMAXSHADOWLIGHTS = 4 };

// The level of detail for player iPlayer (0 the finest, at most rpTEAMMAXLOD).
typedef RwInt32 (*RpTeamLODCallBack)(RpTeam* pTeam, RwUInt32 uPlayer, void* pData);
// Whether the world-space sphere of player iPlayer lies in the camera's view (RpTeamCullResult).
typedef RwInt32 (*RpTeamCullCallBack)(RpTeam* pTeam, RwUInt32 uPlayer, RwCamera* pCamera, const RwSphere* pSphere,
                                      void* pData);
// Called around each element a player is drawn with; the post-render callback runs only
// when the pre-render callback returned nonzero.
typedef RwInt32 (*RpTeamPlayerPreRenderCallBack)(RpTeam* pTeam, RwUInt32 uPlayer, RpAtomic* pAtomic, void* pData);
typedef void (*RpTeamPlayerPostRenderCallBack)(RpTeam* pTeam, RwUInt32 uPlayer, RpAtomic* pAtomic, void* pData);

// The caller's description of the shadows the team casts.
struct RpTeamShadows {
  RwFrame* apLightFrames[rpTEAMMAXSHADOWLIGHTS];  // a light's position is its frame's world position
  RwReal afStrengths[rpTEAMMAXSHADOWLIGHTS];      // 0 leaves the ground untouched, 1 makes it black
  RwFrame* pGroundFrame;                          // up axis: the ground normal; position: a point of the ground
  RwUInt32 uNumLights;                            // 0 to rpTEAMMAXSHADOWLIGHTS
  RwInt32 iShadowSlot;                            // rpTEAMELEMENTSHADOW1 or rpTEAMELEMENTSHADOW2
};

struct RpTeamDictionaryEntry {
  RpAtomic* apElements[rpTEAMELEMENTSLOTS];  // clones owned by the dictionary, or NULL
  RwInt32 iType;                             // RpTeamElementType, for all seven slots
  RwUInt32 uRefCount;                        // player slots naming the entry
  RwUInt32 uActiveCount;                     // of those, slots of active players
};

struct RpTeamDictionary {
  RwUInt32 uNumElements;
  RpTeamDictionaryEntry* pElements;  // in the same allocation
};

struct RpTeamPlayer {
  RwV3d sGroundNormal;  // in the player's space
  RwV3d sGroundPoint;
  RwV3d asShadowDirections[rpTEAMMAXSHADOWLIGHTS];
  RwV3d sWorldGroundNormal;
  RwV3d sWorldGroundPoint;
  RwV3d asWorldShadowDirections[rpTEAMMAXSHADOWLIGHTS];
  RwReal afShadowStrengths[rpTEAMMAXSHADOWLIGHTS];
  RwUInt32 uNumShadowLights;  // visible shadow lights, packed from index 0
  RwUInt32 uShadowClipMask;   // bit k: visible shadow k crosses a frustum plane
  RwUInt32 uVisibility;       // RpTeamVisibility
  RpTeamShadows* pShadows;    // the team's, copied at each render
  RwSphere sBoundingSphere;   // centre in the root frame's space; the caller fills it
  RwUInt32 uFlags;            // RpTeamPlayerFlag
  RwUInt32 uElementTypes;     // every element type ever placed in its slots
  RwInt32 iLOD;
  RwInt32 iLODActivity;  // nonzero: the LOD callback chooses the LOD at each render
  RpTeam* pTeam;
  RwInt32* piElements;  // one dictionary index per slot, -1 empty
  RwFrame* pFrame;      // the root of the player's animation hierarchy; owned
  void* pMatrixBlock;   // raw allocation of the bone matrices
  RwMatrix* pMatrices;  // 16-byte aligned, one per hierarchy node
  RwUInt32 uNumMatrices;
  RpTeamPlayerPreRenderCallBack pfnPreRender;
  RpTeamPlayerPostRenderCallBack pfnPostRender;
  void* pRenderData;
};

// One item of a render list: where the element's matrices are, and whose they are.
struct RpTeamRenderItem {
  RwMatrix* pMatrix;  // rigid: the bone's world matrix; skinned: the player's bone matrices
  RpTeamPlayer* pPlayer;
};

// One dictionary entry of a render list with the items of every active player wearing it.
struct RpTeamRenderEntry {
  RwUInt32 uCapacity;  // the entry's active count when the list was built
  RwUInt32 uFilled;
  RpTeamDictionaryEntry* pEntry;
  RpTeamRenderItem* pItems;
};

struct RpTeamRenderList {
  RwInt32 bValid;
  RwUInt32 uNumEntries;
  RpTeamRenderEntry* pEntries;  // entries and items in one allocation; NULL when empty
};

struct RpTeam {
  RwLLLink sInEngineLink;  // in the engine's list of teams
  RwUInt32 uLockFlags;     // RpTeamLockFlag
  RwUInt32 uNumElements;   // element slots per player
  RwUInt32 uNumPlayers;
  RpTeamRenderList sRigid;
  RpTeamRenderList sSkinned;
  RpSkin* pDefaultSkin;  // of the first skinned dictionary entry's finest atomic
  RwInt32 bShadowsReady;
  RwCamera* pLODCamera;  // NULL: the current camera
  RwReal fLODFarRange;
  RwReal fLODScale;  // 5 / far range
  RpTeamLODCallBack pfnLODCallBack;
  void* pLODData;
  RpTeamDictionary* pDictionary;  // shared, not owned
  RpTeamPlayer* pPlayers;         // 16-byte aligned, in the team's allocation
  RpTeamShadows* pShadows;        // not owned
  RpTeamCullCallBack pfnCullCallBack;
  void* pCullData;
  RpLight* pDirectionalLight;  // NULL: taken from the world
  RpLight* pAmbientLight;
};

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpTeamPluginAttach(void);

// A team of uNumPlayers players with uNumElements element slots each, every slot empty and
// every player inactive; NULL when memory runs out.
RpTeam* RpTeamCreate(RwUInt32 uNumPlayers, RwUInt32 uNumElements);
// Frees the team and its players' frame hierarchies; the dictionary, lights and shadow
// description stay. TRUE.
RwBool RpTeamDestroy(RpTeam* pTeam);
// Asked for every player every frame: defined here, so that callers read the field directly.
inline RwUInt32 RpTeamGetNumberOfPlayers(const RpTeam* pTeam) { return pTeam->uNumPlayers; }
RwUInt32 RpTeamGetNumberOfElements(const RpTeam* pTeam);
RpTeam* RpTeamSetDictionary(RpTeam* pTeam, RpTeamDictionary* pDictionary);
RpTeamDictionary* RpTeamGetDictionary(const RpTeam* pTeam);
// The player at that index (not range-tested).
inline RpTeamPlayer* RpTeamGetPlayer(RpTeam* pTeam, RwInt32 iIndex) { return &pTeam->pPlayers[iIndex]; }
// ORs the flags into the lock word before a change.
RpTeam* RpTeamLock(RpTeam* pTeam, RwUInt32 uFlags);
// Rebuilds the render lists a change invalidated when the lock asked for it (element bits),
// then clears the lock. The team when every rebuild succeeded, NULL when one failed or none
// was asked for; the team whenever rpTEAMLOCKALWAYS was set.
RpTeam* RpTeamUnlock(RpTeam* pTeam);
// Draws every active player through the current camera (between its begin and end update).
RpTeam* RpTeamRender(RpTeam* pTeam);
RpTeam* RpTeamSetLights(RpTeam* pTeam, RpLight* pDirectional, RpLight* pAmbient);
// A NULL out-argument is skipped.
const RpTeam* RpTeamGetLights(const RpTeam* pTeam, RpLight** ppDirectional, RpLight** ppAmbient);
RpTeam* RpTeamSetLODCamera(RpTeam* pTeam, RwCamera* pCamera);
RwCamera* RpTeamGetLODCamera(const RpTeam* pTeam);
// Distance at which players reach the coarsest level; 0 keeps every player at level 0.
RpTeam* RpTeamSetLODFarRange(RpTeam* pTeam, RwReal fFarRange);
RwReal RpTeamGetLODFarRange(const RpTeam* pTeam);
RpTeam* RpTeamSetLODCallBack(RpTeam* pTeam, RpTeamLODCallBack pfnCallBack, void* pData);
const RpTeam* RpTeamGetLODCallBack(const RpTeam* pTeam, RpTeamLODCallBack* ppfnCallBack, void** ppData);
// NULL restores RpTeamDefaultCullCallBack.
RpTeam* RpTeamSetCullCallBack(RpTeam* pTeam, RpTeamCullCallBack pfnCallBack, void* pData);
const RpTeam* RpTeamGetCullCallBack(const RpTeam* pTeam, RpTeamCullCallBack* ppfnCallBack, void** ppData);
RpTeam* RpTeamSetShadows(RpTeam* pTeam, RpTeamShadows* pShadows);
RpTeamShadows* RpTeamGetShadows(const RpTeam* pTeam);

// Places dictionary entry iIndex (-1: none) in the player's slot, keeping the entries'
// counts; a change on an active player invalidates the render lists of the entry's type.
RpTeamPlayer* RpTeamPlayerSetElement(RpTeamPlayer* pPlayer, RwUInt32 uSlot, RwInt32 iIndex);
RwInt32 RpTeamPlayerGetElement(const RpTeamPlayer* pPlayer, RwUInt32 uSlot);
// 0 or 1; NULL when the player already was so.
RpTeamPlayer* RpTeamPlayerSetActivity(RpTeamPlayer* pPlayer, RwBool bActive);
RwBool RpTeamPlayerGetActivity(const RpTeamPlayer* pPlayer);
RpTeamPlayer* RpTeamPlayerSetShadowActivity(RpTeamPlayer* pPlayer, RwBool bOn);
RwBool RpTeamPlayerGetShadowActivity(const RpTeamPlayer* pPlayer);
// 0 to rpTEAMMAXLOD.
RpTeamPlayer* RpTeamPlayerSetLOD(RpTeamPlayer* pPlayer, RwInt32 iLOD);
RwInt32 RpTeamPlayerGetLOD(const RpTeamPlayer* pPlayer);
RpTeamPlayer* RpTeamPlayerSetLODActivity(RpTeamPlayer* pPlayer, RwInt32 iActivity);
RwInt32 RpTeamPlayerGetLODActivity(const RpTeamPlayer* pPlayer);
// The team takes the frame (which must carry a hierarchy) and frees the one it had with its
// whole tree. NULL, nothing taken, for a frame without hierarchy; NULL when the bone
// matrices cannot be had.
RpTeamPlayer* RpTeamPlayerSetHierarchyFrame(RpTeamPlayer* pPlayer, RwFrame* pFrame);
inline RwFrame* RpTeamPlayerGetHierarchyFrame(const RpTeamPlayer* pPlayer) { return pPlayer->pFrame; }
// The player's sphere, for the caller to fill.
RwSphere* RpTeamPlayerGetBoundingSphere(RpTeamPlayer* pPlayer);
RpTeamPlayer* RpTeamPlayerSetRenderCallBacks(RpTeamPlayer* pPlayer, RpTeamPlayerPreRenderCallBack pfnPre,
                                             RpTeamPlayerPostRenderCallBack pfnPost, void* pData);
const RpTeamPlayer* RpTeamPlayerGetRenderCallBacks(const RpTeamPlayer* pPlayer, RpTeamPlayerPreRenderCallBack* ppfnPre,
                                                   RpTeamPlayerPostRenderCallBack* ppfnPost, void** ppData);

// A dictionary of uNumElements empty entries; NULL when memory runs out.
RpTeamDictionary* RpTeamDictionaryCreate(RwUInt32 uNumElements);
// Destroys every slot's atomic (and a rigid atomic's own frame). TRUE.
RwBool RpTeamDictionaryDestroy(RpTeamDictionary* pDictionary);
RwUInt32 RpTeamDictionaryGetNumberOfElements(const RpTeamDictionary* pDictionary);
// Puts a clone of the atomic (NULL: nothing) in slot uSlot (0 to 6) of entry uIndex, with
// the team pipeline of its type and slot; the slot's previous atomic is destroyed.
RpTeamDictionary* RpTeamDictionarySetLODElement(RpTeamDictionary* pDictionary, RpAtomic* pAtomic, RwInt32 iType,
                                                RwUInt32 uSlot, RwUInt32 uIndex);
RpAtomic* RpTeamDictionaryGetLODElement(const RpTeamDictionary* pDictionary, RwUInt32 uSlot, RwUInt32 uIndex);
// Slot 0.
RpTeamDictionary* RpTeamDictionarySetElement(RpTeamDictionary* pDictionary, RpAtomic* pAtomic, RwInt32 iType,
                                             RwUInt32 uIndex);
RpAtomic* RpTeamDictionaryGetElement(const RpTeamDictionary* pDictionary, RwUInt32 uIndex);
RpTeamDictionary* RpTeamDictionaryInstance(RpTeamDictionary* pDictionary);

// Texture replacements on a material.
// The team's texture, taken without a reference. 0.
RwBool RpTeamMaterialSetTeamTexture(RpMaterial* pMaterial, RpTeam* pTeam, RwTexture* pTexture);
// The team's texture, else the material's own.
RwTexture* RpTeamMaterialGetTeamTexture(RpMaterial* pMaterial, RpTeam* pTeam);
// The player's texture, with a reference (NULL clears it); NULL when memory runs out.
RpMaterial* RpTeamMaterialSetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer, RwTexture* pTexture);
// The player's texture, else the team's, else the material's own.
RwTexture* RpTeamMaterialGetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer);
// The player's second-pass texture of a dual-pass material.
RpMaterial* RpTeamMaterialSetPlayerDualTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer, RwTexture* pTexture);
// The player's second-pass texture, else the material's own dual-pass texture.
RwTexture* RpTeamMaterialGetPlayerDualTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer);

// Team and dictionary chunks. The readers expect the stream just inside the chunk's header;
// a team is read over the dictionary it was written with (the chunk does not name it), and
// comes back locked (rpTEAMLOCKNEW) for the caller to unlock. The sizes are those written in
// the chunks' headers.
RwUInt32 RpTeamDictionaryStreamGetSize(const RpTeamDictionary* pDictionary);
const RpTeamDictionary* RpTeamDictionaryStreamWrite(const RpTeamDictionary* pDictionary, RwStream* pStream);
RpTeamDictionary* RpTeamDictionaryStreamRead(RwStream* pStream);
RwUInt32 RpTeamStreamGetSize(RpTeam* pTeam);
RpTeam* RpTeamStreamWrite(RpTeam* pTeam, RwStream* pStream);
RpTeam* RpTeamStreamRead(RwStream* pStream, RpTeamDictionary* pDictionary);

// Level of detail from the distance along the LOD camera's view direction: distance x
// 5 / far range, truncated, held within 0 to rpTEAMMAXLOD.
RwInt32 RpTeamDefaultLODCallBack(RpTeam* pTeam, RwUInt32 uPlayer, void* pData);
// The sphere against the camera's near and side planes (never culled by distance); a sphere
// touching the near plane is culled.
RwInt32 RpTeamDefaultCullCallBack(RpTeam* pTeam, RwUInt32 uPlayer, RwCamera* pCamera, const RwSphere* pSphere,
                                  void* pData);
