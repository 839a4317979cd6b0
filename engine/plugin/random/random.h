// Random numbers of the engine: the additive feedback generator RpRandom, whose state lives
// in the engine instance and restarts from one fixed seed at every engine start (so its
// sequence repeats from run to run), and the Mersenne twister RpRandomMT, whose state lives
// for the whole process. Main thread only; neither generator takes concurrent callers.
#pragma once

#include "engine/src/plcore/plcore.h"

// Plugin id of the random plugin in the engine registry.
constexpr RwUInt32 rwID_RANDOMPLUGIN = 0x10C;

// Words of the additive generator's table.
constexpr int kRpRandomAdditiveWords = 31;

// The additive generator's block in the engine instance.
struct RpRandomAdditiveState {
  RwUInt32* table;  // kRpRandomAdditiveWords words from the engine's memory functions
  RwUInt32* front;
  RwUInt32* rear;
  RwUInt32* end;    // table + kRpRandomAdditiveWords
};

// Words of the twister's state.
constexpr int kRpRandomMTWords = 624;

// The Mersenne twister's process-wide state.
struct RpRandomMTState {
  RwUInt32 state[kRpRandomMTWords];
  RwUInt32 output[kRpRandomMTWords];   // the state words tempered, worked out at regeneration
  // The index of the next output word; kRpRandomMTWords: the words are regenerated first;
  // beyond that (before any seeding): the twister seeds itself first.
  RwInt32 next;
};

// Registers the additive generator's block with the engine; TRUE when registered. Call
// between RwEngineInit's start and RwEngineOpen, like every plugin.
RwBool RpRandomPluginAttach(void);

// Next number of the additive generator, 0 to 2^31 - 1. 0 while the engine is not started
// or the plugin is not attached.
RwUInt32 RpRandom(void);

// Seeds the twister. Even seeds behave as the next odd seed.
void RpRandomSeedMT(RwUInt32 uSeed);

// The twister's state; touched only by the twister's functions declared here.
extern RpRandomMTState g_sRpRandomMT;

// Regenerates the twister's words (seeding first when it never was) and answers the first.
RwUInt32 RpRandomMTRegenerate(void);

// Next 32-bit number of the twister; seeds itself with 4357 when drawn before any seeding.
// Drawn thousands of times a simulated match: the usual draw (a word tempered at the last
// regeneration, all 624 at once) is inlined into its callers, the regeneration every 624
// draws is not.
inline RwUInt32 RpRandomMT(void)
{
  const RwInt32 i = g_sRpRandomMT.next;
  if (i >= kRpRandomMTWords) [[unlikely]]
    return RpRandomMTRegenerate();
  g_sRpRandomMT.next = i + 1;
  return g_sRpRandomMT.output[i];
}
