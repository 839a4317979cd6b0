// MT19937 with the multiplicative seeding by 69069 and in-place regeneration. After a
// seeding the output is the standard MT19937 sequence for that initial state.
#include "engine/plugin/random/random.h"

namespace {

constexpr int kM = 397;
constexpr RwUInt32 kMatrixA = 0x9908B0DFu;
constexpr RwUInt32 kUpperBit = 0x80000000u;
constexpr RwUInt32 kLowerBits = 0x7FFFFFFFu;
constexpr RwUInt32 kDefaultSeed = 4357u;
constexpr RwUInt32 kSeedFactor = 69069u;
constexpr int kSeedChains = 8;

[[gnu::always_inline]] inline RwUInt32 Twist(RwUInt32 uHigh, RwUInt32 uLow, RwUInt32 uFar)
{
  RwUInt32 y = (uHigh & kUpperBit) | (uLow & kLowerBits);
  return uFar ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

// The twister's output transform of a state word.
[[gnu::always_inline]] inline RwUInt32 Temper(RwUInt32 y)
{
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  return y ^ (y >> 18);
}

// The state's next words and their tempered outputs.
[[gnu::always_inline]] inline void TwistAndTemper(RpRandomMTState& sMT)
{
  RwUInt32* s = sMT.state;
  int k = 0;
  for (; k < kRpRandomMTWords - kM; ++k)
    s[k] = Twist(s[k], s[k + 1], s[k + kM]);
  for (; k < kRpRandomMTWords - 1; ++k)
    s[k] = Twist(s[k], s[k + 1], s[k + kM - kRpRandomMTWords]);
  s[kRpRandomMTWords - 1] = Twist(s[kRpRandomMTWords - 1], s[0], s[kM - 1]);

  for (k = 0; k < kRpRandomMTWords; ++k)
    sMT.output[k] = Temper(s[k]);
}

// Done every 624 draws, a few times a simulated match: the loops vectorise, on eight lanes
// where the processor has them (the same integer steps, so the same words). Chosen by a
// plain test rather than a resolver run at load, which the sanitizers' start-up does not
// survive.
__attribute__((target("avx2"))) void TwistAndTemperWide(RpRandomMTState& sMT) { TwistAndTemper(sMT); }
void TwistAndTemperNarrow(RpRandomMTState& sMT) { TwistAndTemper(sMT); }

}  // namespace

RpRandomMTState g_sRpRandomMT = {{0}, {0}, kRpRandomMTWords + 1};

RwUInt32 RpRandomMTRegenerate(void)
{
  RpRandomMTState& sMT = g_sRpRandomMT;
  if (sMT.next > kRpRandomMTWords)
    RpRandomSeedMT(kDefaultSeed);
  static const bool s_bWide = __builtin_cpu_supports("avx2");
  if (s_bWide)
    TwistAndTemperWide(sMT);
  else
    TwistAndTemperNarrow(sMT);
  sMT.next = 1;
  return sMT.output[0];
}

void RpRandomSeedMT(RwUInt32 uSeed)
{
  RpRandomMTState& sMT = g_sRpRandomMT;
  // Word k is the seed times 69069^k (mod 2^32). Seeded before every simulated match: the
  // words are worked out as eight interleaved chains stepping by 69069^8, not as one chain
  // of 623 dependent products.
  static_assert(kRpRandomMTWords % kSeedChains == 0);
  RwUInt32 auChain[kSeedChains];
  auChain[0] = uSeed | 1u;
  for (int j = 1; j < kSeedChains; ++j) auChain[j] = auChain[j - 1] * kSeedFactor;
  RwUInt32 uStep = 1u;
  for (int j = 0; j < kSeedChains; ++j) uStep *= kSeedFactor;
  for (int k = 0; k < kRpRandomMTWords; k += kSeedChains)
    for (int j = 0; j < kSeedChains; ++j) {
      sMT.state[k + j] = auChain[j];
      auChain[j] *= uStep;
    }
  sMT.next = kRpRandomMTWords;
}
