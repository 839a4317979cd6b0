// The players' looks and the fifteen player models of the match. The texture dictionaries
// the players are dressed from (player textures, shirt numbers, bats, the two teams' kits),
// the kits given at load and at every innings, the player team itself (which models make
// up its dictionary, which three elements each player wears, the level-of-detail rule, the
// two bats), the shirt numbers, and the choice and dressing of the two umpires.
//
// The services the game flow calls (SetPlayerShirtNumbers, ApplyUmpireModels, PickUmpires,
// SyncTeamUniforms, engineBuildCricketTeam, ClearBatsmanBatTextures and the unloads) are
// declared in lib/scene/scene.h. Main thread only.
#pragma once

#include <cstdint>

#include "lib/scene/team/team.h"

struct S_GameEngine;
struct CRICKETPLAYER;
struct RpClump;
struct RpTeam;
struct RpTeamDictionary;
struct RpHAnimHierarchy;
struct RwTexture;

// ---------------------------------------------------------------------------------------
// Texture dictionaries

// The players dictionary of the match ("combined_pc.txd"), and the roster screens' one
// of the second data root; each replaces the one loaded before. 1 when loaded, else 0
// (the slot is then empty).
int LoadPlayerTextures(S_GameEngine* psEngine);
int LoadPlayerTextures2(S_GameEngine* psEngine);
// The shirt numbers: "NumbersT" for unlimited overs or practice, else "Numbers"; 1 or 0.
int LoadKitNumbers(S_GameEngine* psEngine);
// Bats: "bat01" to "bat34" read from the front end's texture folder, each image missing
// there first copied out of the pack. 0 only when no dictionary can be made.
constexpr int kBatTextures = 34;
int LoadBatTextures(S_GameEngine* psEngine);
// Puts every bat image of the pack into the folder (a game path ending in its separator)
// where the folder lacks it or holds other bytes; the images in place.
int CopyBatImages(const char* pszFolder);
// The two teams' kit dictionaries from their kit folders ("team_pc.txd" in each); the
// current dictionary is kept. 1, or 0 when either is missing (team 1's may stay loaded).
int LoadTeamUniforms(S_GameEngine* psEngine, const char* pszFolderA, const char* pszFolderB);
// The load's dressing: team 1's kit on the batsmen (body and headwear), team 2's on the
// bowler, fielders and keeper. 1, or 0 (nobody dressed) while a kit dictionary is missing.
int LoadingSyncDefaultUniforms(S_GameEngine* psEngine);

// ---------------------------------------------------------------------------------------
// The player team

constexpr int kPlayerElements = 56;     // entries of the player team's dictionary
constexpr int kPlayerLevels = 3;        // levels of detail 0 (high) to 2 (low)
constexpr int kPlayerElementSlots = 3;  // body, head, hair or hat
constexpr int kPlayerElementRows = kPlayerElements * (kPlayerLevels + 1);
constexpr float kPlayerLODFarRange = 1500.0f;

// The element table: for every element its levels 0 to 2, then every element's level 6.
const S_TeamElementRow* PlayerElementTable(void);
// A player slot's game-object id and element triple (-1: the element slot stays empty).
struct S_PlayerSlotRow {
    int32_t iGoid;
    int32_t aiElements[kPlayerElementSlots];
};
// Slot 0 to 14's row; NULL outside.
const S_PlayerSlotRow* PlayerSlotRow(int iSlot);

// The player team's dictionary from the element table, the players' textures' folder made
// the image path; the first model's skeleton comes back in *ppSkeleton.
RpTeamDictionary* LoadPlayerElements(S_GameEngine* psEngine, RpHAnimHierarchy** ppSkeleton);
// The team's level-of-detail choice for a player: 0, 1 or 2.
int32_t PlayerLODCallBack(RpTeam* pTeam, uint32_t uSlot, void* pData);

// Bats: the first atomic's materials lose their textures (released); every material loses
// its texture; every material takes the texture (NULL: none).
void BatModelReleaseTextures(RpClump* pBat);
void BatModelClearTextures(RpClump* pBat);
void BatModelSetTexture(RpClump* pBat, RwTexture* pTexture);
// Batsman 0 or 1 (any non-zero) takes the bats dictionary's "bat%02d" of index + 1.
void SetBatsmanBatTexture(S_GameEngine* psEngine, int iWhich, int iBat);

// ---------------------------------------------------------------------------------------
// Shirt numbers and umpires

// The player's shirt number ("num%02d") on the body element of the slot in the game-object
// id's low byte; nothing without the player record.
void SetPlayerShirtNumber(S_GameEngine* psEngine, int iGoid, const CRICKETPLAYER* pPlayer);

// One umpire's looks: his face element, his body type and his face and arm textures.
struct S_UmpireRow {
    int32_t iFace;
    int32_t iBoneSizes;
    const char* pszFace;
    const char* pszArm;
};
constexpr int kUmpires = 6;
constexpr int kUmpireFirstSlot = 13;
// Umpire 0 to 5's row; NULL outside.
const S_UmpireRow* UmpireRow(int iUmpire);
// The two umpires a random number picks: from its second and first nibble, each reduced
// below six, the first moved on by one (six wrapping to 0) when both are equal.
void PickUmpiresFrom(int iRandom, int* piFirst, int* piSecond);
