// Player appearance swaps: what makes one player look unlike another wearing the same
// elements. For a player's element the swaps walk the materials of levels of detail 0 to 2
// and give this player (alone) a replacement texture, or a second-pass one, on the
// materials whose current texture name contains a pattern: shirt numbers, faces, arms,
// hair, kits. The replacements live in the player team and go with it. Also the stadium
// video screen's switch between its own picture and a movie.
//
// The swaps answer -1 for a missing dictionary and otherwise the player slot, also when the
// named texture is not in the dictionary (then nothing changes); the kit swap answers 1, or
// 0 when the kit dictionary lacks one of its six textures.
#pragma once

struct S_GameEngine;
struct RpTeam;
struct RpGeometry;
struct RwRaster;
struct RwTexDictionary;

// "num" materials of the element.
int engineSwapPlayerNumber(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                           RwTexDictionary* pDictionary);
// "face" or "tormast" materials of the element.
int engineSwapPlayerFace(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                         RwTexDictionary* pDictionary);
// "arm" materials of the element.
int engineSwapPlayerArm(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                        RwTexDictionary* pDictionary);
// The second pass of the element's "face" or "tormast" materials; a texture not in the
// dictionary takes this player's second-pass replacements off them instead.
int engineSwapPlayerDualFacePMID(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                                 RwTexDictionary* pDictionary);
// The second pass of the "face" or "tormast" materials of the player's head, or of his body
// at levels where he has no head.
int engineSwapPlayerDualFace(S_GameEngine* psEngine, int iPlayer, const char* pszTexture, RwTexDictionary* pDictionary);
// "hair" or "scrum" materials of the player's hair, or of his body at levels where he has no
// hair; on the hair element "face" materials too. The element argument is not used.
int engineSwapPlayerHair(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture,
                         RwTexDictionary* pDictionary);
// Each material of the element containing "kit01" ... "kit06" (first match) takes the kit
// dictionary's first texture beginning with that name.
int EngineSwapPlayerUniformCricket(S_GameEngine* psEngine, int iPlayer, int iElement, RwTexDictionary* pKits);

// The geometry of a dictionary element at a level of detail, or NULL; the player is not used.
RpGeometry* engineGetPlayerPartGeometry(RpTeam* pTeam, int iLevel, int iPlayer, int iElement);

// The stadium's video screen (the texture "zzz", else "ZZZ", of the stadium dictionary).
// A movie raster attached to it (the screen owns it from then on) can be shown in place of
// the screen's own picture: 1 when attached, 0 without the screen texture or the raster.
int engineVideoScreenAttachMovie(S_GameEngine* psEngine, RwRaster* pMovie);
// Mode 1 shows the movie, mode 0 the screen's own picture: 1, or 0 when that raster or the
// screen texture is missing or the mode is neither.
int engineVideoScreenSet(S_GameEngine* psEngine, int iMode);
// Shows the own picture again and destroys the movie raster; both slots empty.
void engineVideoScreenRelease(S_GameEngine* psEngine);
