// The palette quantiser: a 16-way colour tree of depth 5 over 5-bit RGBA cells, boxes cut
// by the largest gain in explained variance, then every pixel matched to its cell's index.

#include <cstring>

#include "engine/driver/common/common.h"

namespace {

// Reduces the colours of one or more images to a palette of at most 256 entries and rewrites
// images as indices into it. Everything hangs off the caller's RwPalQuant: the tree, the box and
// variance arrays, and the free list that owns the nodes. The calls must run in order: init, add
// each image, resolve the palette, match images, terminate. Adding accumulates sums in the leaves,
// resolving stores a palette index in each leaf, and matching only looks those indices up. Colours
// that share a cell therefore always come out as the same entry.
constexpr RwInt32 kMaxBoxes = 256;
constexpr RwInt32 kLevels = 5;
constexpr RwInt32 kChildren = 16;
constexpr RwInt32 kNodesPerBlock = 64;
constexpr RwUInt8 kUnassigned = 255;

// Plain sums, so the moments of a box are the sums over its leaves, and the moments of one half
// are the whole less the other half. CutBox relies on this.
struct Moments {
  RwReal fWeight;
  RwReal afSum[4];  // red, green, blue, alpha as byte / 255, weighted
  RwReal fSumSquares;
};

struct Leaf {
  Moments sMoments;
  RwUInt8 uIndex;
};

}  // namespace

// An inner node holds its 16 children; a leaf (level 5) one cell's moments.
struct RwPalQuantNode {
  // Nothing in the node tells which member is live; only the depth reached does. Every walk must
  // carry its level and read sLeaf at kLevels and apChildren above it.
  union {
    RwPalQuantNode* apChildren[kChildren];
    Leaf sLeaf;
  };
};

namespace {

// Bit j of a 5-bit value goes to bit 4 × (4 − j), so that the key's lowest group of four
// holds the most significant bits of red, green, blue and alpha.
struct SpreadTable {
  RwUInt32 auSpread[32];
  constexpr SpreadTable() : auSpread() {
    for (RwUInt32 v = 0; v < 32; ++v) {
      for (RwUInt32 j = 0; j < 5; ++j) {
        if (v & (1u << j)) {
          auSpread[v] |= 1u << (4 * (4 - j));
        }
      }
    }
  }
};
constexpr SpreadTable kSpread;

// Each channel fills one bit of every group of four, red highest. Red 128 with the rest 0 gives
// 128 >> 3 = 16, which spreads to bit 0 and shifts to key 8: child 8 at the root, then child 0
// four times.
RwUInt32 ColourKey(const RwRGBA& c) {
  return kSpread.auSpread[c.red >> 3] << 3 | kSpread.auSpread[c.green >> 3] << 2 |
         kSpread.auSpread[c.blue >> 3] << 1 | kSpread.auSpread[c.alpha >> 3];
}

RwPalQuantNode* NewNode(RwPalQuant* pQuant) {
  RwPalQuantNode* pNode = static_cast<RwPalQuantNode*>(RwFreeListAlloc(pQuant->pNodeFreeList));
  if (pNode != nullptr) {
    // Clearing the bytes serves both uses of the union: no children for an inner node, zero sums
    // for a leaf.
    std::memset(static_cast<void*>(pNode), 0, sizeof(*pNode));
  }
  return pNode;
}

Leaf* FindLeaf(RwPalQuantNode* pRoot, RwUInt32 uKey) {
  RwPalQuantNode* pNode = pRoot;
  for (RwInt32 iLevel = 0; iLevel < kLevels && pNode != nullptr; ++iLevel) {
    pNode = pNode->apChildren[(uKey >> (4 * iLevel)) & 0xF];
  }
  return pNode != nullptr ? &pNode->sLeaf : nullptr;
}

void AddColour(RwPalQuant* pQuant, const RwRGBA& c, RwReal fWeight) {
  const RwUInt32 uKey = ColourKey(c);
  RwPalQuantNode* pNode = pQuant->pRoot;
  for (RwInt32 iLevel = 0; iLevel < kLevels; ++iLevel) {
    // A reference to the parent's slot, so assigning the new node also links it into the tree.
    RwPalQuantNode*& pChild = pNode->apChildren[(uKey >> (4 * iLevel)) & 0xF];
    if (pChild == nullptr) {
      pChild = NewNode(pQuant);
      // When no node can be had the pixel is dropped; the nodes already linked on its path stay in
      // the tree and are released with it.
      if (pChild == nullptr) {
        return;
      }
      if (iLevel == kLevels - 1) {
        pChild->sLeaf.uIndex = kUnassigned;
      }
    }
    pNode = pChild;
  }
  Moments& m = pNode->sLeaf.sMoments;
  const RwReal x[4] = {fWeight * c.red / 255.0f, fWeight * c.green / 255.0f, fWeight * c.blue / 255.0f,
                       fWeight * c.alpha / 255.0f};
  m.fWeight += fWeight;
  for (int i = 0; i < 4; ++i) {
    m.afSum[i] += x[i];
  }
  m.fSumSquares += fWeight * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]);
}

// Calls visit(leaf, cell) for every leaf inside the box, in child order. A node's cube
// spans cells [prefix << shift, (prefix + 1) << shift) on each channel.
template <typename Visit>
void ForLeavesInBox(RwPalQuantNode* pNode, RwInt32 iLevel, const RwUInt8 auPrefix[4], const RwPalQuantBox& sBox,
                    Visit& visit) {
  const RwInt32 iShift = kLevels - iLevel;
  for (RwInt32 c = 0; c < 4; ++c) {
    const RwInt32 iLow = auPrefix[c] << iShift;
    const RwInt32 iHigh = (auPrefix[c] + 1) << iShift;
    // Both ranges are half-open, so cubes that merely touch the box are skipped. A partly covered
    // cube is descended into; at kLevels the shift is 0 and the cube is a single cell, so a leaf
    // that gets past this test lies wholly inside.
    if (iHigh <= sBox.auMin[c] || iLow >= sBox.auMax[c]) {
      return;
    }
  }
  if (iLevel == kLevels) {
    visit(pNode->sLeaf);
    return;
  }
  for (RwInt32 i = 0; i < kChildren; ++i) {
    if (pNode->apChildren[i] == nullptr) {
      continue;
    }
    // Child bit 3 is red's, 2 green's, 1 blue's, 0 alpha's.
    const RwUInt8 auChild[4] = {static_cast<RwUInt8>(auPrefix[0] << 1 | ((i >> 3) & 1)),
                                static_cast<RwUInt8>(auPrefix[1] << 1 | ((i >> 2) & 1)),
                                static_cast<RwUInt8>(auPrefix[2] << 1 | ((i >> 1) & 1)),
                                static_cast<RwUInt8>(auPrefix[3] << 1 | (i & 1))};
    ForLeavesInBox(pNode->apChildren[i], iLevel + 1, auChild, sBox, visit);
  }
}

template <typename Visit>
void ForLeavesInBox(RwPalQuant* pQuant, const RwPalQuantBox& sBox, Visit visit) {
  const RwUInt8 auRoot[4] = {0, 0, 0, 0};
  ForLeavesInBox(pQuant->pRoot, 0, auRoot, sBox, visit);
}

// The upper bound is exclusive: 5-bit cells run from 0 to 31.
const RwPalQuantBox kWholeSpace = {{0, 0, 0, 0}, {32, 32, 32, 32}};

Moments BoxMoments(RwPalQuant* pQuant, const RwPalQuantBox& sBox) {
  Moments sTotal = {};
  ForLeavesInBox(pQuant, sBox, [&sTotal](Leaf& sLeaf) {
    sTotal.fWeight += sLeaf.sMoments.fWeight;
    for (int c = 0; c < 4; ++c) {
      sTotal.afSum[c] += sLeaf.sMoments.afSum[c];
    }
    sTotal.fSumSquares += sLeaf.sMoments.fSumSquares;
  });
  return sTotal;
}

RwReal SumsSquared(const Moments& m) {
  return m.afSum[0] * m.afSum[0] + m.afSum[1] * m.afSum[1] + m.afSum[2] * m.afSum[2] + m.afSum[3] * m.afSum[3];
}

// The spread about the mean, taken from sums alone. Two pixels of weight 1 with red 0 and 255 and
// the rest 0 have squares 1, sum 1 and weight 2, giving 1 − 1/2 = 0.5. An empty box gives 0, which
// avoids the division.
RwReal BoxVariance(RwPalQuant* pQuant, const RwPalQuantBox& sBox) {
  const Moments m = BoxMoments(pQuant, sBox);
  return m.fWeight > 0.0f ? m.fSumSquares - SumsSquared(m) / m.fWeight : 0.0f;
}

RwRGBA MeanColour(const Moments& m) {
  RwUInt8 au[4] = {0, 0, 0, 0};
  if (m.fWeight > 0.0f) {
    for (int c = 0; c < 4; ++c) {
      // The factor just under 256 lets truncation recover the byte despite rounding: a mean of
      // 100/255 becomes about 100.39 and is stored as 100. A full mean of 1 gives 255.9999, which
      // the clamp turns into 255.
      const RwReal fValue = m.afSum[c] * 255.9999f / m.fWeight;
      au[c] = static_cast<RwUInt8>(fValue >= 255.0f ? 255.0f : (fValue > 0.0f ? fValue : 0.0f));
    }
  }
  return {au[0], au[1], au[2], au[3]};
}

// Cuts box iBox where the split explains most variance; the upper part becomes box iNew.
RwBool CutBox(RwPalQuant* pQuant, RwInt32 iBox, RwInt32 iNew) {
  RwPalQuantBox& sBox = pQuant->pBoxes[iBox];
  const Moments sWhole = BoxMoments(pQuant, sBox);
  RwReal fBestScore = 0.0f;
  RwInt32 iBestChannel = -1;
  RwInt32 iBestPosition = 0;
  for (RwInt32 c = 0; c < 4; ++c) {
    RwReal fChannelBest = 0.0f;
    RwInt32 iChannelPosition = -1;
    RwBool bScored = FALSE;
    RwReal fPrevious = 0.0f;
    for (RwInt32 p = sBox.auMin[c]; p < sBox.auMax[c]; ++p) {
      RwPalQuantBox sLower = sBox;
      sLower.auMax[c] = static_cast<RwUInt8>(p);
      const Moments sLow = BoxMoments(pQuant, sLower);
      // The upper part comes by subtraction, which saves a second walk of the tree for each
      // position.
      Moments sHigh = sWhole;
      sHigh.fWeight -= sLow.fWeight;
      for (int k = 0; k < 4; ++k) {
        sHigh.afSum[k] -= sLow.afSum[k];
      }
      // A cut must leave weight on both sides. The first position, auMin, always has an empty
      // lower part and is skipped here.
      if (!(sLow.fWeight > 0.0f) || !(sHigh.fWeight > 0.0f)) {
        continue;
      }
      // The sum of squares is the same wherever the cut falls, so the largest value of this score
      // leaves the least variance in the two parts.
      const RwReal fScore = SumsSquared(sLow) / sLow.fWeight + SumsSquared(sHigh) / sHigh.fWeight;
      // The scan of a channel ends at the first fall in score, so it takes the first peak and not
      // necessarily the highest one. Scores of 5, 7, 6, 9 choose the 7.
      if (bScored && fScore < fPrevious) {
        break;
      }
      if (iChannelPosition < 0 || fScore > fChannelBest) {
        fChannelBest = fScore;
        iChannelPosition = p;
      }
      bScored = TRUE;
      fPrevious = fScore;
    }
    if (iChannelPosition >= 0 && fChannelBest > fBestScore) {
      fBestScore = fChannelBest;
      iBestChannel = c;
      iBestPosition = iChannelPosition;
    }
  }
  if (iBestChannel < 0) {
    return FALSE;
  }
  // The copy must come before the box is narrowed, because sBox refers to the array entry itself.
  // Afterwards the two boxes meet at the cut position without overlapping.
  pQuant->pBoxes[iNew] = sBox;
  sBox.auMax[iBestChannel] = static_cast<RwUInt8>(iBestPosition);
  pQuant->pBoxes[iNew].auMin[iBestChannel] = static_cast<RwUInt8>(iBestPosition);
  return TRUE;
}

template <typename Visit>
void ForEachLeaf(RwPalQuantNode* pNode, RwInt32 iLevel, Visit& visit) {
  if (iLevel == kLevels) {
    visit(pNode->sLeaf);
    return;
  }
  for (RwInt32 i = 0; i < kChildren; ++i) {
    if (pNode->apChildren[i] != nullptr) {
      ForEachLeaf(pNode->apChildren[i], iLevel + 1, visit);
    }
  }
}

// Children go first, since their pointers live in the parent. The level check keeps a leaf's sums
// from being read as pointers.
void FreeNodes(RwPalQuant* pQuant, RwPalQuantNode* pNode, RwInt32 iLevel) {
  if (iLevel < kLevels) {
    for (RwInt32 i = 0; i < kChildren; ++i) {
      if (pNode->apChildren[i] != nullptr) {
        FreeNodes(pQuant, pNode->apChildren[i], iLevel + 1);
      }
    }
  }
  RwFreeListFree(pQuant->pNodeFreeList, pNode);
}

// The colour of pixel x of row y: the palette entry for palettised images.
RwRGBA PixelColour(const RwImage* pImage, RwInt32 x, RwInt32 y) {
  const RwUInt8* pRow = pImage->pPixels + static_cast<size_t>(y) * pImage->iStride;
  if (pImage->iDepth == 32) {
    return reinterpret_cast<const RwRGBA*>(pRow)[x];
  }
  // A palettised image holds one pixel per byte even at depth 4; the mask keeps the low 4 or 8
  // bits.
  return pImage->pPalette[pRow[x] & ((1 << pImage->iDepth) - 1)];
}

}  // namespace

RwBool RwPalQuantInit(RwPalQuant* pQuant) {
  pQuant->pBoxes = static_cast<RwPalQuantBox*>(RwCalloc(kMaxBoxes, sizeof(RwPalQuantBox)));
  pQuant->pfVariances = static_cast<RwReal*>(RwCalloc(kMaxBoxes, sizeof(RwReal)));
  pQuant->pNodeFreeList =
      RwFreeListCreate(static_cast<RwInt32>(sizeof(RwPalQuantNode)), kNodesPerBlock, static_cast<RwInt32>(alignof(RwPalQuantNode)));
  pQuant->pRoot = pQuant->pNodeFreeList != nullptr ? NewNode(pQuant) : nullptr;
  // All four fields are set before this test, so RwPalQuantTerm can undo a partial set-up.
  if (pQuant->pBoxes == nullptr || pQuant->pfVariances == nullptr || pQuant->pRoot == nullptr) {
    RwPalQuantTerm(pQuant);
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RwPalQuantBox) * kMaxBoxes));
    return FALSE;
  }
  return TRUE;
}

// May be called for several images before resolving; their sums add up in the same tree, so they
// share one palette. Images of other depths are ignored.
void RwPalQuantAddImage(RwPalQuant* pQuant, const RwImage* pImage, RwReal fWeight) {
  if (pImage->iDepth != 4 && pImage->iDepth != 8 && pImage->iDepth != 32) {
    return;
  }
  for (RwInt32 y = 0; y < pImage->iHeight; ++y) {
    for (RwInt32 x = 0; x < pImage->iWidth; ++x) {
      AddColour(pQuant, PixelColour(pImage, x, y), fWeight);
    }
  }
}

// Writes n entries to pPalette, where n is iMaxColours capped at 256 so that an index fits a byte.
// Returns the number of leaves when each gets its own entry, otherwise n.
RwInt32 RwPalQuantResolvePalette(RwRGBA* pPalette, RwInt32 iMaxColours, RwPalQuant* pQuant) {
  const RwInt32 n = iMaxColours < kMaxBoxes ? iMaxColours : kMaxBoxes;
  if (n <= 0) {
    return 0;
  }
  RwInt32 iLeaves = 0;
  auto count = [&iLeaves](Leaf&) { ++iLeaves; };
  ForEachLeaf(pQuant->pRoot, 0, count);
  // With enough entries no cutting is needed: each occupied cell gets its own mean colour, and the
  // entries left over are cleared.
  if (n >= iLeaves) {
    RwInt32 iNext = 0;
    auto assign = [&iNext, pPalette](Leaf& sLeaf) {
      sLeaf.uIndex = static_cast<RwUInt8>(iNext);
      pPalette[iNext++] = MeanColour(sLeaf.sMoments);
    };
    ForEachLeaf(pQuant->pRoot, 0, assign);
    for (RwInt32 i = iLeaves; i < n; ++i) {
      pPalette[i] = {0, 0, 0, 0};
    }
    return iLeaves;
  }
  pQuant->pBoxes[0] = kWholeSpace;
  pQuant->pfVariances[0] = BoxVariance(pQuant, pQuant->pBoxes[0]);
  // The index advances only after a successful cut. A box that cannot be cut has its variance set
  // to 0 so that it is not picked again, which lets the loop end when no box has any left.
  for (RwInt32 i = 1; i < n;) {
    RwInt32 iWidest = 0;
    for (RwInt32 b = 1; b < i; ++b) {
      if (pQuant->pfVariances[b] > pQuant->pfVariances[iWidest]) {
        iWidest = b;
      }
    }
    if (!(pQuant->pfVariances[iWidest] > 0.0f)) {
      break;
    }
    if (CutBox(pQuant, iWidest, i)) {
      pQuant->pfVariances[iWidest] = BoxVariance(pQuant, pQuant->pBoxes[iWidest]);
      pQuant->pfVariances[i] = BoxVariance(pQuant, pQuant->pBoxes[i]);
      ++i;
    } else {
      pQuant->pfVariances[iWidest] = 0.0f;
    }
  }
  for (RwInt32 i = 0; i < n; ++i) {
    // The boxes cut from the whole space do not overlap, so each leaf receives one index.
    ForLeavesInBox(pQuant, pQuant->pBoxes[i], [i](Leaf& sLeaf) { sLeaf.uIndex = static_cast<RwUInt8>(i); });
    pPalette[i] = MeanColour(BoxMoments(pQuant, pQuant->pBoxes[i]));
  }
  return n;
}

void RwPalQuantMatchImage(RwUInt8* pDstPixels, RwInt32 iDstStride, RwInt32 iDstDepth, RwBool bPacked,
                          RwPalQuant* pQuant, const RwImage* pImage) {
  const RwBool bTwoPerByte = iDstDepth == 4 && bPacked;
  for (RwInt32 y = 0; y < pImage->iHeight; ++y) {
    RwUInt8* pOut = pDstPixels + static_cast<size_t>(y) * iDstStride;
    for (RwInt32 x = 0; x < pImage->iWidth; ++x) {
      const Leaf* pLeaf = FindLeaf(pQuant->pRoot, ColourKey(PixelColour(pImage, x, y)));
      // A colour that was never added has no cell, and so no index of its own.
      const RwUInt8 uIndex = pLeaf != nullptr ? pLeaf->uIndex : 0;
      if (!bTwoPerByte) {
        pOut[x] = uIndex;
      } else if ((x & 1) == 0) {
        // The even pixel assigns the whole byte, clearing what was there, and the odd pixel then
        // adds the high half. Indices 3 and 10 give 0x03, then 0xA3, so pixels must be written
        // left to right.
        pOut[x >> 1] = static_cast<RwUInt8>(uIndex & 0x0F);
      } else {
        pOut[x >> 1] = static_cast<RwUInt8>(pOut[x >> 1] | (uIndex << 4));
      }
    }
  }
}

void RwPalQuantTerm(RwPalQuant* pQuant) {
  // The nodes go back to their free list before the list itself is destroyed.
  if (pQuant->pRoot != nullptr) {
    FreeNodes(pQuant, pQuant->pRoot, 0);
    pQuant->pRoot = nullptr;
  }
  if (pQuant->pNodeFreeList != nullptr) {
    RwFreeListDestroy(pQuant->pNodeFreeList);
    pQuant->pNodeFreeList = nullptr;
  }
  RwFree(pQuant->pBoxes);
  RwFree(pQuant->pfVariances);
  pQuant->pBoxes = nullptr;
  pQuant->pfVariances = nullptr;
}
