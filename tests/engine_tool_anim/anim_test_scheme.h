// A small interpolation scheme of the animation tests and the reader's fuzz target: each key
// frame holds one real, interpolated linearly. In a stream a key frame is its time, its
// value and the index of the same node's earlier key frame (-1 for none), 12 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/tool/anim/anim.h"

constexpr RwInt32 kAnimTestSchemeID = 0x7E;
constexpr RwUInt32 kAnimTestStreamKeyBytes = 12;

struct AnimTestKeyFrame {
  RtAnimKeyFrameHeader sHeader;
  RwReal fValue;
};

struct AnimTestInterpFrame {
  RtAnimInterpFrameHeader sHeader;
  RwReal fValue;
};

// A key frame as the tests describe it.
struct AnimTestKey {
  float fTime;
  float fValue;
  int32_t iPrev;  // index of the node's earlier key frame, -1 for none
};

// The scheme's record (its stream reader refuses a predecessor that is not earlier in the
// array and a time that is not finite).
RtAnimInterpolatorInfo AnimTestSchemeInfo(void);
// Number of interpolate calls since the last reset.
int AnimTestInterpolateCalls(void);
void AnimTestResetInterpolateCalls(void);

// A whole animation chunk (header and payload) with the given fields and keys.
std::vector<uint8_t> AnimTestChunk(int32_t iVersion, int32_t iTypeID, int32_t iNumFrames, int32_t iFlags,
                                   float fDuration, const std::vector<AnimTestKey>& aKeys);
// A well-formed animation chunk of the test scheme holding aKeys.
std::vector<uint8_t> AnimTestChunk(float fDuration, const std::vector<AnimTestKey>& aKeys);
