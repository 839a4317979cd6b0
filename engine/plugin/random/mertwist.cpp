// MT19937 with the multiplicative seeding by 69069 and in-place regeneration. After a
// seeding the output is the standard MT19937 sequence for that initial state.
#include "engine/plugin/random/random.h"

namespace {

constexpr int kM = 397;
constexpr RwUInt32 kMatrixA = 0x9908B0DFu;
constexpr RwUInt32 kUpperBit = 0x80000000u;
constexpr RwUInt32 kLowerBits = 0x7FFFFFFFu;
constexpr RwUInt32 kDefaultSeed = 4357u;

RpRandomMTState s_sMT = {{0}, nullptr, -1};

RwUInt32 Temper(RwUInt32 y)
{
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  return y ^ (y >> 18);
}

RwUInt32 Twist(RwUInt32 uHigh, RwUInt32 uLow, RwUInt32 uFar)
{
  RwUInt32 y = (uHigh & kUpperBit) | (uLow & kLowerBits);
  return uFar ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

RwUInt32 Regenerate(void)
{
  // remaining was -1 before the first seeding and has just been decremented.
  if (s_sMT.remaining < -1)
    RpRandomSeedMT(kDefaultSeed);

  RwUInt32* s = s_sMT.state;
  int k = 0;
  for (; k < kRpRandomMTWords - kM; ++k)
    s[k] = Twist(s[k], s[k + 1], s[k + kM]);
  for (; k < kRpRandomMTWords - 1; ++k)
    s[k] = Twist(s[k], s[k + 1], s[k + kM - kRpRandomMTWords]);
  s[kRpRandomMTWords - 1] = Twist(s[kRpRandomMTWords - 1], s[0], s[kM - 1]);

  s_sMT.remaining = kRpRandomMTWords - 1;
  s_sMT.next = s + 1;
  return Temper(s[0]);
}

}  // namespace

void RpRandomSeedMT(RwUInt32 uSeed)
{
  RwUInt32 x = uSeed | 1u;
  s_sMT.state[0] = x;
  for (int k = 1; k < kRpRandomMTWords; ++k) {
    x *= 69069u;
    s_sMT.state[k] = x;
  }
  s_sMT.remaining = 0;
  s_sMT.next = s_sMT.state;
}

RwUInt32 RpRandomMT(void)
{
  if (--s_sMT.remaining < 0)
    return Regenerate();
  return Temper(*s_sMT.next++);
}
