// Private to the start-up chains: the adapters that make the data pack the engine's file
// interface, and the umpires' shirt choice.
#pragma once

#include <cstdint>

#include "engine/src/rwcore.h"
#include "lib/system/debugdraw/debugdraw.h"
#include "lib/system/movie/movie.h"

struct CRICKETMATCH;
struct RwFileFunctions;
struct RwTexDictionary;
struct RwTexture;
struct S_MpegTexture;

// Puts the pack's open, read, line read, end test, seek, tell, close and exists functions
// into the engine's file interface. The write, puts and flush slots keep what they hold.
void GameInstallPackFileFunctions(RwFileFunctions* psFunctions);

// The texture of the umpires' shirt for the match: "umpx" with an overs limit, "ump"
// without one.
const char* GameUmpireShirtTextureName(const CRICKETMATCH* pMatch);


