// charse.h: the character-set toolkit that prints text with a raster font. Here it only
// reserves, while it is open, the vertex and index buffers its printing draws from.
//
// State: one static record (the two buffers, their counters and the open flag), opened by
// the game after the engine has started and closed at shutdown. Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"

// Buffer sizes: 4,096 two-dimensional immediate-mode vertices of 28 bytes, and six 16-bit
// indices for every four of them (one quad a character).
constexpr RwInt32 rtCHARSETMAXVERTICES = 4096;
constexpr RwInt32 rtCHARSETVERTEXBYTES = 28;
constexpr RwInt32 rtCHARSETVERTEXBUFFERBYTES = rtCHARSETMAXVERTICES * rtCHARSETVERTEXBYTES;  // 114,688
constexpr RwInt32 rtCHARSETINDEXBUFFERBYTES = rtCHARSETMAXVERTICES / 4 * 6 * 2;               // 12,288

struct RtCharsetBuffers {
  void* pVertices;     // rtCHARSETVERTEXBUFFERBYTES, NULL while closed
  void* pIndices;      // rtCHARSETINDEXBUFFERBYTES, NULL while closed
  RwInt32 iNumVertices;
  RwInt32 iNumIndices;
  RwBool bOpen;
};

// Takes both buffers from the engine's memory interface; FALSE (nothing kept) when either
// allocation fails. Opening an open toolkit keeps the buffers it has.
RwBool RtCharsetOpen(void);
// Frees both buffers; closing a closed toolkit does nothing.
void RtCharsetClose(void);
// The toolkit's record.
const RtCharsetBuffers* RtCharsetGetBuffers(void);
