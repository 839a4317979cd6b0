// Turning a build mesh into a mesh header: triangle lists in vertex-disjoint passes, or
// strips grown from a triangle adjacency with bins by free-neighbour count.

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// Turns a build mesh into one block holding a mesh header, its RpMesh records and their 16-bit
// indices. RpBuildMeshGenerate chooses the current strip method, kept in these two statics, or the
// triangle list, and destroys the build mesh on success. Both the bin strippers and the list sort
// triangle pointers by material so that one material forms one run and one mesh. The strippers
// link a run's triangles by shared edges, grow strips and join them with degenerate triangles; the
// list reorders each mesh into vertex-disjoint passes. Strip nodes use a free list in the shared
// module block, so two strippings must not overlap.
RpStripMethod s_pfnStripMethod = RpBuildMeshStripDefault;
// Handed unchanged to the strip method on each call; the strippers defined here ignore it.
void* s_pStripMethodData = nullptr;

void MeshBuildRaiseNoMemory(size_t uBytes) { RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes)); }

// ---------------------------------------------------------------------------------------
// Material order

bool HasAlpha(const RpMaterial* pMaterial) {
  // A colour alpha below 255 settles it without looking at the texture. With an opaque colour the
  // raster format decides, and a material without a texture or raster counts as opaque.
  if (pMaterial->sColor.alpha != 255) {
    return true;
  }
  const RwRaster* pRaster = pMaterial->pTexture != nullptr ? pMaterial->pTexture->pRaster : nullptr;
  if (pRaster == nullptr) {
    return false;
  }
  // The pixel format sits in bits 8-11 of the raster format: 1555, 4444 and 8888 carry alpha.
  const RwUInt32 uPixelFormat = pRaster->uFormat & 0x0F;
  return uPixelFormat == 0x1 || uPixelFormat == 0x3 || uPixelFormat == 0x5;
}

// The sort criteria from strongest to weakest. The pointers are compared as plain numbers, so the
// order of materials depends on where they were allocated and can differ between runs of the
// program.
struct MaterialSortParts {
  bool bAlpha;
  uintptr_t uRaster;
  uintptr_t uPipeline;
  uintptr_t uTexture;
  uintptr_t uMaterial;
};

MaterialSortParts SortParts(const RpMaterial* pMaterial) {
  // A null material keeps these zeros, so it sorts as opaque and ahead of the other opaque
  // materials.
  MaterialSortParts s = {false, 0, 0, 0, 0};
  if (pMaterial != nullptr) {
    s.bAlpha = HasAlpha(pMaterial);
    s.uRaster = reinterpret_cast<uintptr_t>(pMaterial->pTexture != nullptr ? pMaterial->pTexture->pRaster : nullptr);
    s.uPipeline = reinterpret_cast<uintptr_t>(pMaterial->pPipeline);
    s.uTexture = reinterpret_cast<uintptr_t>(pMaterial->pTexture);
    s.uMaterial = reinterpret_cast<uintptr_t>(pMaterial);
  }
  return s;
}

// Each weight exceeds the sum of those below it, so the difference of the two keys taken both ways
// orders by the strongest criterion that differs. An alpha material that is greater in nothing
// else scores 16 against at most 15, a difference of 1, and still sorts after the opaque one.
int SortKey(const MaterialSortParts& sOwn, const MaterialSortParts& sOther) {
  return (sOwn.bAlpha ? 16 : 0) + (sOther.uRaster < sOwn.uRaster ? 8 : 0) + (sOther.uPipeline < sOwn.uPipeline ? 4 : 0) +
         (sOther.uTexture < sOwn.uTexture ? 2 : 0) + (sOther.uMaterial < sOwn.uMaterial ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// Bin stripper working records

struct StripEdge;

// Has two marks: bUsed means a pushed strip holds the triangle for good, while bTried only lasts
// for one trial and is reset from bUsed. While the triangle is linked, uNumFree must equal the
// index of its bin, since BinUnlink finds the list head through it.
struct StripTriangle {
  RwUInt16 auVert[3];
  StripEdge* apEdges[3];  // (c0, c1), (c1, c2), (c2, c0)
  StripTriangle* pNext;   // in its bin
  StripTriangle* pPrev;
  bool bUsed;
  bool bTried;
  RwUInt8 uNumFree;  // free neighbours, also its bin
};

// Records the direction in which pTriangle0 runs along the edge; pTriangle1 runs the opposite way,
// and stays null on a border. An edge takes two triangles at most, so a third one on the same
// vertices gets an edge record of its own.
struct StripEdge {
  RwUInt16 uVert0;
  RwUInt16 uVert1;
  StripTriangle* pTriangle0;
  StripTriangle* pTriangle1;
  StripEdge* pNext;
};

// A finished strip. The node comes from the module's free list but its indices from RwMalloc, so
// the two are released separately in FreeStrips.
struct StripNode {
  RwUInt16* puIndices;
  RwUInt32 uCount;
  StripNode* pNext;
};

// Carries no capacity: StripGroupOf sizes the memory for the worst case and Extend writes without
// checking.
struct StripBuffer {
  RwUInt16* puIndices;
  RwUInt32 uCount;
};

// The working state for one material run. Bins 0 to 3 hold the unused triangles by free-neighbour
// count, and bCommit decides which mark Taken reads, so it must be set before Extend or Take is
// called.
struct StripGroup {
  StripTriangle* pTriangles;
  RwUInt32 uCount;
  StripEdge* pEdges;
  StripTriangle* apBins[4];
  StripNode* pStrips;  // newest first
  StripBuffer sForward;
  StripBuffer sBackward;
  bool bCommit;        // taking sets the used flag (else only the tried flag)
  bool bFailed;
};

void BinPush(StripGroup& g, StripTriangle* t) {
  StripTriangle*& pHead = g.apBins[t->uNumFree];
  t->pPrev = nullptr;
  t->pNext = pHead;
  if (pHead != nullptr) {
    pHead->pPrev = t;
  }
  pHead = t;
}

// Must run before uNumFree changes: a triangle at the head of its list is removed through
// apBins[uNumFree], and a changed count would alter the wrong bin.
void BinUnlink(StripGroup& g, StripTriangle* t) {
  if (t->pPrev != nullptr) {
    t->pPrev->pNext = t->pNext;
  } else {
    g.apBins[t->uNumFree] = t->pNext;
  }
  if (t->pNext != nullptr) {
    t->pNext->pPrev = t->pPrev;
  }
  t->pNext = t->pPrev = nullptr;
}

bool Taken(const StripGroup& g, const StripTriangle* t) { return g.bCommit ? t->bUsed : t->bTried; }

// When a strip crosses an edge, the triangle it leaves is already taken, so what comes back is the
// one on the far side, or NULL at a border or where that side is taken.
StripTriangle* Untaken(const StripGroup& g, const StripEdge* e) {
  if (e == nullptr) {
    return nullptr;
  }
  if (e->pTriangle0 != nullptr && !Taken(g, e->pTriangle0)) {
    return e->pTriangle0;
  }
  if (e->pTriangle1 != nullptr && !Taken(g, e->pTriangle1)) {
    return e->pTriangle1;
  }
  return nullptr;
}

// A trial stops after setting bTried, leaving the bins and counts alone, so any number of trials
// can run before a commit. A commit also removes the triangle from its bin and moves each unused
// neighbour down one bin.
void Take(StripGroup& g, StripTriangle* t) {
  t->bTried = true;
  if (!g.bCommit) {
    return;
  }
  t->bUsed = true;
  BinUnlink(g, t);
  for (StripEdge* e : t->apEdges) {
    StripTriangle* pNeighbour = e->pTriangle0;
    if (pNeighbour == nullptr || pNeighbour == t || pNeighbour->bUsed) {
      pNeighbour = e->pTriangle1;
    }
    if (pNeighbour == nullptr || pNeighbour == t || pNeighbour->bUsed || pNeighbour->uNumFree == 0) {
      continue;
    }
    // Unlink, decrement, push: the old count is needed to leave the old bin and the new one to
    // enter the next. A neighbour sharing two edges with t passes here twice and drops two bins,
    // matching how it was counted.
    BinUnlink(g, pNeighbour);
    --pNeighbour->uNumFree;
    BinPush(g, pNeighbour);
  }
}

// Adjacency by oppositely directed edges, then every triangle into the bin of its count.
bool BuildAdjacency(StripGroup& g, StripEdge* pEdgePool) {
  // A triangle adds at most three edges, so the pool of three per triangle cannot run out. For
  // (0,1,2) and (2,1,3), the second triangle's edge 2 to 1 meets the stored edge 1 to 2, and both
  // triangles end up in bin 1. The search walks the whole edge list, so the cost grows with the
  // square of the run's length.
  RwUInt32 uEdgesUsed = 0;
  for (RwUInt32 i = 0; i < g.uCount; ++i) {
    StripTriangle* t = &g.pTriangles[i];
    for (RwInt32 k = 0; k < 3; ++k) {
      const RwUInt16 a = t->auVert[k];
      const RwUInt16 b = t->auVert[(k + 1) % 3];
      StripEdge* pMatch = nullptr;
      for (StripEdge* e = g.pEdges; e != nullptr && pMatch == nullptr; e = e->pNext) {
        // A triangle never neighbours itself (a degenerate one could otherwise count its
        // own edges twice).
        if (e->uVert0 == b && e->uVert1 == a && e->pTriangle1 == nullptr && e->pTriangle0 != t) {
          pMatch = e;
        }
      }
      if (pMatch != nullptr) {
        pMatch->pTriangle1 = t;
        ++t->uNumFree;
        ++pMatch->pTriangle0->uNumFree;
      } else {
        pMatch = &pEdgePool[uEdgesUsed++];
        *pMatch = {a, b, t, nullptr, g.pEdges};
        g.pEdges = pMatch;
      }
      t->apEdges[k] = pMatch;
    }
  }
  // Binning waits until all edges are matched, because the counts still change during the pass
  // above.
  for (RwUInt32 i = 0; i < g.uCount; ++i) {
    BinPush(g, &g.pTriangles[i]);
  }
  return true;
}

// Joins the two pieces into a new strip at the head of the list. On a failed allocation it gives
// back whichever part succeeded and sets bFailed, which ends the stripping loops; Attempt relies
// on that flag and ignores the result.
bool PushStrip(StripGroup& g, const RwUInt16* puFirst, RwUInt32 uFirst, const RwUInt16* puSecond, RwUInt32 uSecond) {
  RwFreeList* pNodes = RpMeshModuleBlock()->pStripNodeFreeList;
  auto* pNode = static_cast<StripNode*>(RwFreeListAlloc(pNodes));
  RwUInt16* puIndices = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * (uFirst + uSecond)));
  if (pNode == nullptr || puIndices == nullptr) {
    if (pNode != nullptr) RwFreeListFree(pNodes, pNode);
    RwFree(puIndices);
    g.bFailed = true;
    return false;
  }
  if (uFirst > 0) std::memcpy(puIndices, puFirst, sizeof(RwUInt16) * uFirst);
  if (uSecond > 0) std::memcpy(puIndices + uFirst, puSecond, sizeof(RwUInt16) * uSecond);
  *pNode = {puIndices, uFirst + uSecond, g.pStrips};
  g.pStrips = pNode;
  return true;
}

void FreeStrips(StripNode* pNode) {
  while (pNode != nullptr) {
    // Read before the node goes back to the free list, after which its contents can no longer be
    // relied on.
    StripNode* pNext = pNode->pNext;
    RwFree(pNode->puIndices);
    RwFreeListFree(RpMeshModuleBlock()->pStripNodeFreeList, pNode);
    pNode = pNext;
  }
}

bool EdgeJoins(const StripEdge* e, RwUInt16 a, RwUInt16 b) {
  return (e->uVert0 == a && e->uVert1 == b) || (e->uVert0 == b && e->uVert1 == a);
}

// Grows the buffer over the triangles reached from the entry edge; the triangles added.
RwUInt32 Extend(StripGroup& g, StripEdge* pEntry, StripBuffer& s) {
  // The buffer's last two entries must be the ends of the entry edge. Each round keeps this true
  // for the next edge, which is what lets a single new index form the next triangle.
  RwUInt32 uAdded = 0;
  StripEdge* pSwap = nullptr;
  for (;;) {
    StripTriangle* t = Untaken(g, pEntry);
    if (t == nullptr) {
      break;
    }
    // Taken before the exits are examined, so that Untaken on them can only return the triangle
    // beyond.
    Take(g, t);
    ++uAdded;
    const RwUInt16 uA = s.puIndices[s.uCount - 2];
    const RwUInt16 uB = s.puIndices[s.uCount - 1];
    // The corner not on the entry edge. A degenerate triangle may have none, and then its last
    // corner stands in.
    RwUInt16 uW = t->auVert[2];
    for (RwUInt16 uCorner : t->auVert) {
      if (uCorner != uA && uCorner != uB) {
        uW = uCorner;
      }
    }
    StripEdge* pNextEdge = nullptr;
    for (StripEdge* e : t->apEdges) {
      if (pNextEdge == nullptr && EdgeJoins(e, uB, uW)) {
        pNextEdge = e;
      }
    }
    // The plain step leaves by the edge from the last vertex to the new corner. With 1, 2 at the
    // end and triangle (2,1,3), it appends 3 and goes on across edge 2-3.
    if (pNextEdge != nullptr && Untaken(g, pNextEdge) != nullptr) {
      s.puIndices[s.uCount++] = uW;
      pEntry = pNextEdge;
      continue;
    }
    for (StripEdge* e : t->apEdges) {
      if (e != pEntry && e != pNextEdge) {
        pSwap = e;
        break;
      }
    }
    // When that way is closed, a swap leaves by the remaining edge at the cost of one extra index.
    // With an even count ending in 1, 2 and new corner 3, it appends 1 and 3: (1,2,1) is
    // degenerate, (2,1,3) is the triangle, and the strip ends on edge 1-3.
    if (pSwap != nullptr && Untaken(g, pSwap) != nullptr && s.uCount % 2 == 0) {
      s.puIndices[s.uCount] = s.puIndices[s.uCount - 2];
      s.puIndices[s.uCount + 1] = uW;
      s.uCount += 2;
      pEntry = pSwap;
      continue;
    }
    // With no usable exit the triangle is still emitted, as it has already been taken and counted,
    // and the strip ends here.
    s.puIndices[s.uCount++] = uW;
    break;
  }
  return uAdded;
}

// Used triangles stay marked as tried, so a trial cannot run through strips already pushed.
void ResetTried(StripGroup& g) {
  for (RwUInt32 i = 0; i < g.uCount; ++i) {
    g.pTriangles[i].bTried = g.pTriangles[i].bUsed;
  }
}

// One attempt from triangle T with rotation d; a commit attempt pushes the strip. The
// triangles the strip covers.
RwUInt32 Attempt(StripGroup& g, StripTriangle* t, RwInt32 d, bool bCommit) {
  g.bCommit = bCommit;
  ResetTried(g);
  StripBuffer& f = g.sForward;
  f.puIndices[0] = t->auVert[d % 3];
  f.puIndices[1] = t->auVert[(d + 1) % 3];
  f.puIndices[2] = t->auVert[(d + 2) % 3];
  f.uCount = 3;
  // The first three indices end on this edge, so the forward part leaves across it, while the
  // backward part leaves across the edge formed by the first two.
  StripEdge* pForward = t->apEdges[(d + 1) % 3];
  StripEdge* pBackward = t->apEdges[d % 3];
  Take(g, t);
  RwUInt32 uTaken = 1 + Extend(g, pForward, f);
  StripBuffer& b = g.sBackward;
  b.uCount = 0;
  if (Untaken(g, pBackward) != nullptr) {
    b.puIndices[0] = f.puIndices[1];
    b.puIndices[1] = f.puIndices[0];
    b.uCount = 2;
    uTaken += Extend(g, pBackward, b);
    // The backward part is made even so that the forward part starts at an even position and keeps
    // its winding. With forward 0, 1, 2 and backward 1, 0, 3, a 0 is appended; reversed without
    // its first two entries this gives 0, 3, and the whole strip is 0, 3, 0, 1, 2.
    if (b.uCount % 2 == 1) {
      b.puIndices[b.uCount] = b.puIndices[b.uCount - 2];
      ++b.uCount;
    }
  }
  if (bCommit) {
    // The backward part reversed, without its first two entries, then the forward part.
    RwUInt32 uBack = b.uCount > 2 ? b.uCount - 2 : 0;
    RwUInt16* puJoined = g.sBackward.puIndices + b.uCount;  // spare room after the backward part
    for (RwUInt32 i = 0; i < uBack; ++i) {
      puJoined[i] = b.puIndices[b.uCount - 1 - i];
    }
    PushStrip(g, puJoined, uBack, f.puIndices, f.uCount);
  }
  return uTaken;
}

// True when both sides are still unused. Asked about an edge of an unused triangle, this means the
// strip can cross it.
bool EdgeHasNeighbour(const StripEdge* e) {
  return e->pTriangle0 != nullptr && e->pTriangle1 != nullptr && !e->pTriangle0->bUsed && !e->pTriangle1->bUsed;
}

RwInt32 UnusedOn(const StripEdge* e) {
  return (e->pTriangle0 != nullptr && !e->pTriangle0->bUsed ? 1 : 0) +
         (e->pTriangle1 != nullptr && !e->pTriangle1->bUsed ? 1 : 0);
}

// Rotation d leaves forward by edge d+1 and backward by edge d, modulo 3. Two open edges are
// therefore assigned to the two directions: edges 1 and 2 give rotation 1. With fewer, the forward
// direction gets the edge with more unused triangles, so a lone open edge 0 gives rotation 2.
RwInt32 StartRotation(const StripTriangle* t) {
  const bool b0 = EdgeHasNeighbour(t->apEdges[0]);
  const bool b1 = EdgeHasNeighbour(t->apEdges[1]);
  const bool b2 = EdgeHasNeighbour(t->apEdges[2]);
  if (b2 && b1) return 1;
  if (b0 && b2) return 2;
  if (b1 && b0) return 0;
  const RwInt32 k0 = UnusedOn(t->apEdges[0]);
  const RwInt32 k1 = UnusedOn(t->apEdges[1]);
  const RwInt32 k2 = UnusedOn(t->apEdges[2]);
  if (k0 > k1) {
    return k0 > k2 ? 2 : 1;
  }
  return k1 > k2 ? 0 : 1;
}

// Emits an isolated triangle as a strip of its own.
void EmitIsolated(StripGroup& g, bool bSetTried) {
  StripTriangle* t = g.apBins[0];
  t->bUsed = true;
  if (bSetTried) {
    t->bTried = true;
  }
  BinUnlink(g, t);
  PushStrip(g, t->auVert, 3, nullptr, 0);
}

// Starting where the fewest neighbours remain uses up triangles that would soon be isolated and
// become strips of their own.
StripTriangle* LowestBinHead(const StripGroup& g) {
  for (RwInt32 i = 1; i < 4; ++i) {
    if (g.apBins[i] != nullptr) return g.apBins[i];
  }
  return nullptr;
}

// Each pass uses at least one triangle, and isolated ones go first. With bTryStarts, all three
// rotations are tried without commitment and the longest is repeated as a commit; the comparison
// is strict, so a tie keeps the rotation tried earlier, beginning with StartRotation's choice.
void StripBins(StripGroup& g, bool bTryStarts) {
  RwUInt32 uDone = 0;
  while (uDone < g.uCount && !g.bFailed) {
    if (g.apBins[0] != nullptr) {
      EmitIsolated(g, true);
      ++uDone;
      continue;
    }
    StripTriangle* t = LowestBinHead(g);
    if (t == nullptr) {
      break;
    }
    RwInt32 d = StartRotation(t);
    if (bTryStarts) {
      RwUInt32 uBest = 0;
      RwInt32 iBest = d;
      for (RwInt32 r = 0; r < 3; ++r) {
        const RwUInt32 uTaken = Attempt(g, t, (d + r) % 3, false);
        if (uTaken > uBest) {
          uBest = uTaken;
          iBest = (d + r) % 3;
        }
      }
      d = iBest;
    }
    uDone += Attempt(g, t, d, true);
  }
}

// Tries each binned triangle in all three rotations before every commit, which costs far more than
// StripBins. Trials grow the forward part only; the committed attempt then extends backward as
// well.
void StripBest(StripGroup& g) {
  RwUInt32 uDone = 0;
  while (uDone < g.uCount && !g.bFailed) {
    if (g.apBins[0] != nullptr) {
      EmitIsolated(g, false);
      ++uDone;
      continue;
    }
    StripTriangle* pBest = nullptr;
    RwInt32 iBestRotation = 0;
    RwInt32 iBestScore = INT_MIN;
    // The previous commit left this set. The trials must not commit, both to keep triangles free
    // and because the loops below walk the bin lists that a commit would relink.
    g.bCommit = false;
    for (RwInt32 iBin = 1; iBin < 4; ++iBin) {
      for (StripTriangle* t = g.apBins[iBin]; t != nullptr; t = t->pNext) {
        for (RwInt32 r = 0; r < 3; ++r) {
          ResetTried(g);
          StripBuffer& f = g.sForward;
          f.puIndices[0] = t->auVert[r];
          f.puIndices[1] = t->auVert[(r + 1) % 3];
          f.puIndices[2] = t->auVert[(r + 2) % 3];
          f.uCount = 3;
          Take(g, t);
          const RwInt32 iTaken = 1 + static_cast<RwInt32>(Extend(g, t->apEdges[(r + 1) % 3], f));
          // Rewards triangles and charges for indices. Five triangles without a swap take 7
          // indices and score 3; six with one swap take 9 and also score 3, so the first one found
          // is kept.
          const RwInt32 iScore = 2 * iTaken - static_cast<RwInt32>(f.uCount);
          if (iScore > iBestScore) {
            iBestScore = iScore;
            pBest = t;
            iBestRotation = r;
          }
        }
      }
    }
    if (pBest == nullptr) {
      break;
    }
    uDone += Attempt(g, pBest, iBestRotation, true);
  }
}

// Chains the group's strips into one; NULL on failure. *puCount gets its length.
RwUInt16* JoinStrips(StripNode* pStrips, bool bKeepWinding, RwUInt32* puCount) {
  RwUInt32 uCapacity = 0;
  for (StripNode* p = pStrips; p != nullptr; p = p->pNext) {
    // At most three linking indices go in front of a strip, so six spare per strip is enough.
    uCapacity += p->uCount + 6;
  }
  auto* puJoined = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * uCapacity));
  if (puJoined == nullptr) {
    return nullptr;
  }
  RwUInt32 n = pStrips->uCount;
  std::memcpy(puJoined, pStrips->puIndices, sizeof(RwUInt16) * n);
  StripNode* pRemaining = pStrips->pNext;
  // Prefers a strip starting with the joined strip's last index, then one starting with the index
  // before it, and otherwise takes the next in the list. With bKeepWinding, repeated indices make
  // every appended strip start at an even position. Joining 5, 6, 7 to 0, 1, 2 gives 0, 1, 2, 2,
  // 5, 5, 5, 6, 7, the new strip starting at position 6.
  while (pRemaining != nullptr) {
    StripNode** ppChosen = nullptr;
    for (StripNode** pp = &pRemaining; *pp != nullptr && ppChosen == nullptr; pp = &(*pp)->pNext) {
      if ((*pp)->puIndices[0] == puJoined[n - 1]) ppChosen = pp;
    }
    const bool bOdd = n % 2 == 1;
    if (ppChosen != nullptr) {
      if (bOdd && bKeepWinding) {
        puJoined[n] = puJoined[n - 1];
        ++n;
      }
    } else {
      for (StripNode** pp = &pRemaining; *pp != nullptr && ppChosen == nullptr; pp = &(*pp)->pNext) {
        if ((*pp)->puIndices[0] == puJoined[n - 2]) ppChosen = pp;
      }
      if (ppChosen != nullptr) {
        const RwUInt16 uFirst = (*ppChosen)->puIndices[0];
        puJoined[n++] = uFirst;
        if (!bOdd && bKeepWinding) {
          puJoined[n++] = uFirst;
        }
      } else {
        ppChosen = &pRemaining;
        const RwUInt16 uFirst = pRemaining->puIndices[0];
        puJoined[n] = puJoined[n - 1];
        puJoined[n + 1] = uFirst;
        n += 2;
        if (bOdd && bKeepWinding) {
          puJoined[n++] = uFirst;
        }
      }
    }
    StripNode* pChosen = *ppChosen;
    std::memcpy(puJoined + n, pChosen->puIndices, sizeof(RwUInt16) * pChosen->uCount);
    n += pChosen->uCount;
    *ppChosen = pChosen->pNext;  // unlinked; still freed with the group's list below
    pChosen->pNext = nullptr;
    FreeStrips(pChosen);
  }
  // The appended strips are already freed, so the caller's FreeStrips must find only the first
  // one.
  pStrips->pNext = nullptr;
  *puCount = n;
  return puJoined;
}

// Strips one material group; the joined strip, or NULL on failure.
RwUInt16* StripGroupOf(RpBuildMeshTriangle* const* ppTriangles, RwUInt32 uCount, bool bBest, bool bTryStarts,
                       bool bKeepWinding, RwUInt32* puLength) {
  StripGroup g;
  std::memset(&g, 0, sizeof(g));
  g.uCount = uCount;
  // The start needs three entries and each further triangle at most two, so n triangles need no
  // more than 2n + 1.
  const size_t uBufferEntries = 2 * static_cast<size_t>(uCount) + 2;
  // Zeroed memory matters here: the counts and both marks must start at zero before
  // BuildAdjacency.
  g.pTriangles = static_cast<StripTriangle*>(RwCalloc(uCount, sizeof(StripTriangle)));
  auto* pEdgePool = static_cast<StripEdge*>(RwMalloc(sizeof(StripEdge) * 3 * uCount));
  g.sForward.puIndices = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * uBufferEntries));
  // The backward buffer has room for its reversed copy after it.
  g.sBackward.puIndices = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * uBufferEntries * 2));
  // The strip nodes live only for this group.
  MeshModuleBlock* pBlock = RpMeshModuleBlock();
  pBlock->pStripNodeFreeList = RwFreeListCreate(sizeof(StripNode), static_cast<RwInt32>(uCount / 10 + 5), 4);
  RwUInt16* puJoined = nullptr;
  if (pBlock->pStripNodeFreeList != nullptr && g.pTriangles != nullptr && pEdgePool != nullptr && g.sForward.puIndices != nullptr &&
      g.sBackward.puIndices != nullptr) {
    for (RwUInt32 i = 0; i < uCount; ++i) {
      g.pTriangles[i].auVert[0] = ppTriangles[i]->uVert0;
      g.pTriangles[i].auVert[1] = ppTriangles[i]->uVert1;
      g.pTriangles[i].auVert[2] = ppTriangles[i]->uVert2;
    }
    BuildAdjacency(g, pEdgePool);
    if (bBest) {
      StripBest(g);
    } else {
      StripBins(g, bTryStarts);
    }
    if (!g.bFailed && g.pStrips != nullptr) {
      puJoined = JoinStrips(g.pStrips, bKeepWinding, puLength);
    }
  }
  // The strips go back before the free list is destroyed, since FreeStrips reaches the list
  // through the module block. This also covers a failure part way, when some strips have been
  // pushed but none joined.
  FreeStrips(g.pStrips);
  if (pBlock->pStripNodeFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pStripNodeFreeList);
    pBlock->pStripNodeFreeList = nullptr;
  }
  RwFree(g.pTriangles);
  RwFree(pEdgePool);
  RwFree(g.sForward.puIndices);
  RwFree(g.sBackward.puIndices);
  return puJoined;
}

// Strips each run separately and adds up the lengths before allocating, because the header, mesh
// records and indices share one block of fixed size. The build mesh is only read and stays with
// the caller; any failed run gives NULL after the finished strips are freed.
RpMeshHeader* StripDriver(RpBuildMesh* pBuildMesh, bool bBest, bool bTryStarts, bool bKeepWinding) {
  const RwUInt32 uCount = pBuildMesh->uNumTriangles;
  RpBuildMeshTriangle** ppSorted = RpBuildMeshSortedTriangles(pBuildMesh);
  if (ppSorted == nullptr) {
    return nullptr;
  }
  const RwUInt32 uGroups = RpBuildMeshCountGroups(ppSorted, uCount);
  auto** ppStrips = static_cast<RwUInt16**>(RwCalloc(uGroups, sizeof(RwUInt16*)));
  auto* puLengths = static_cast<RwUInt32*>(RwCalloc(uGroups, sizeof(RwUInt32)));
  auto** ppMaterials = static_cast<RpMaterial**>(RwCalloc(uGroups, sizeof(RpMaterial*)));
  bool bOk = ppStrips != nullptr && puLengths != nullptr && ppMaterials != nullptr;
  RwUInt32 uGroup = 0;
  size_t uTotal = 0;
  for (RwUInt32 uStart = 0; bOk && uStart < uCount; ++uGroup) {
    RwUInt32 uEnd = uStart + 1;
    while (uEnd < uCount && ppSorted[uEnd]->pMaterial == ppSorted[uStart]->pMaterial) ++uEnd;
    ppMaterials[uGroup] = ppSorted[uStart]->pMaterial;
    ppStrips[uGroup] = StripGroupOf(ppSorted + uStart, uEnd - uStart, bBest, bTryStarts, bKeepWinding, &puLengths[uGroup]);
    bOk = ppStrips[uGroup] != nullptr;
    uTotal += puLengths[uGroup];
    uStart = uEnd;
  }
  RpMeshHeader* pHeader = nullptr;
  if (bOk) {
    pHeader = RpMeshHeaderCreate(static_cast<RwUInt32>(sizeof(RpMeshHeader) + sizeof(RpMesh) * uGroups +
                                                       sizeof(RwUInt16) * uTotal));
  }
  if (pHeader != nullptr) {
    pHeader->uFlags = rpMESHHEADERTRISTRIP;
    pHeader->uNumMeshes = static_cast<RwUInt16>(uGroups);
    pHeader->uSerialNum = RpMeshHeaderNextSerialNumber();
    pHeader->uFirstMeshOffset = 0;
    pHeader->uTotalIndicesInMesh = static_cast<RwUInt32>(uTotal);
    RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
    auto* puIndices = reinterpret_cast<RwUInt16*>(pMeshes + uGroups);
    for (RwUInt32 i = 0; i < uGroups; ++i) {
      pMeshes[i] = {puIndices, puLengths[i], ppMaterials[i]};
      std::memcpy(puIndices, ppStrips[i], sizeof(RwUInt16) * puLengths[i]);
      puIndices += puLengths[i];
    }
  }
  for (RwUInt32 i = 0; ppStrips != nullptr && i < uGroups; ++i) RwFree(ppStrips[i]);
  RwFree(ppStrips);
  RwFree(puLengths);
  RwFree(ppMaterials);
  RwFree(ppSorted);
  return pHeader;
}

}  // namespace

// Pointers to the build triangles in material order; NULL when the array cannot be made.
RpBuildMeshTriangle** RpBuildMeshSortedTriangles(RpBuildMesh* pBuildMesh) {
  const RwUInt32 uCount = pBuildMesh->uNumTriangles;
  auto* ppSorted = static_cast<RpBuildMeshTriangle**>(RwMalloc(sizeof(RpBuildMeshTriangle*) * uCount));
  if (ppSorted == nullptr) {
    return nullptr;
  }
  for (RwUInt32 i = 0; i < uCount; ++i) {
    ppSorted[i] = &pBuildMesh->pMeshTriangles[i];
  }
  std::qsort(ppSorted, uCount, sizeof(*ppSorted), RpBuildMeshMaterialCompare);
  return ppSorted;
}

// The number of runs of one material in the sorted order.
RwUInt32 RpBuildMeshCountGroups(RpBuildMeshTriangle* const* ppSorted, RwUInt32 uCount) {
  RwUInt32 uGroups = 0;
  for (RwUInt32 i = 0; i < uCount; ++i) {
    if (i == 0 || ppSorted[i]->pMaterial != ppSorted[i - 1]->pMaterial) {
      ++uGroups;
    }
  }
  return uGroups;
}

// Returns zero only for the same material pointer, since different pointers differ at least in the
// weakest criterion. That keeps each material in one unbroken run, which RpBuildMeshCountGroups
// and the mesh builders depend on.
int RpBuildMeshMaterialCompare(const void* pA, const void* pB) {
  const RpMaterial* pMaterialA = (*static_cast<RpBuildMeshTriangle* const*>(pA))->pMaterial;
  const RpMaterial* pMaterialB = (*static_cast<RpBuildMeshTriangle* const*>(pB))->pMaterial;
  if (pMaterialA == pMaterialB) {
    return 0;
  }
  const MaterialSortParts sA = SortParts(pMaterialA);
  const MaterialSortParts sB = SortParts(pMaterialB);
  return SortKey(sA, sB) - SortKey(sB, sA);
}

RpMeshHeader* RpBuildMeshStripBins(RpBuildMesh* pBuildMesh, RwBool bTryStarts, RwBool bKeepWinding) {
  return StripDriver(pBuildMesh, false, bTryStarts, bKeepWinding);
}

RpMeshHeader* RpBuildMeshStripBest(RpBuildMesh* pBuildMesh, RwBool bKeepWinding) {
  return StripDriver(pBuildMesh, true, false, bKeepWinding);
}

RpMeshHeader* RpBuildMeshStripDefault(RpBuildMesh* pBuildMesh, void*) { return RpBuildMeshStripBins(pBuildMesh, FALSE, TRUE); }
RpMeshHeader* RpBuildMeshStripNoWinding(RpBuildMesh* pBuildMesh, void*) { return RpBuildMeshStripBins(pBuildMesh, FALSE, FALSE); }
RpMeshHeader* RpBuildMeshStripTryStarts(RpBuildMesh* pBuildMesh, void*) { return RpBuildMeshStripBins(pBuildMesh, TRUE, TRUE); }
RpMeshHeader* RpBuildMeshStripTryStartsNoWinding(RpBuildMesh* pBuildMesh, void*) {
  return RpBuildMeshStripBins(pBuildMesh, TRUE, FALSE);
}
RpMeshHeader* RpBuildMeshStripBestStart(RpBuildMesh* pBuildMesh, void*) { return RpBuildMeshStripBest(pBuildMesh, TRUE); }
RpMeshHeader* RpBuildMeshStripBestStartNoWinding(RpBuildMesh* pBuildMesh, void*) {
  return RpBuildMeshStripBest(pBuildMesh, FALSE);
}

// Emits each triangle as its own three-index strip in build order, without sorting or merging
// materials. The serial number stays 0 instead of being drawn from the counter.
RpMeshHeader* RpBuildMeshStripTrivial(RpBuildMesh* pBuildMesh, void*) {
  const RwUInt32 uCount = pBuildMesh->uNumTriangles;
  // A mesh each: the header's 16-bit mesh count bounds the triangles.
  if (uCount > 0xFFFF) {
    RwOsLogError("RpBuildMeshStripTrivial: %u triangles are more meshes than a header holds", uCount);
    return nullptr;
  }
  RpMeshHeader* pHeader = RpMeshHeaderCreate(
      static_cast<RwUInt32>(sizeof(RpMeshHeader) + (sizeof(RpMesh) + 3 * sizeof(RwUInt16)) * uCount));
  if (pHeader == nullptr) {
    return nullptr;
  }
  pHeader->uFlags = rpMESHHEADERTRISTRIP;
  pHeader->uNumMeshes = static_cast<RwUInt16>(uCount);
  pHeader->uSerialNum = 0;
  pHeader->uTotalIndicesInMesh = 3 * uCount;
  pHeader->uFirstMeshOffset = 0;
  RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
  auto* puIndices = reinterpret_cast<RwUInt16*>(pMeshes + uCount);
  for (RwUInt32 i = 0; i < uCount; ++i) {
    const RpBuildMeshTriangle& s = pBuildMesh->pMeshTriangles[i];
    puIndices[0] = s.uVert0;
    puIndices[1] = s.uVert1;
    puIndices[2] = s.uVert2;
    pMeshes[i] = {puIndices, 3, s.pMaterial};
    puIndices += 3;
  }
  return pHeader;
}

RpMeshHeader* RpBuildMeshTriangleList(RpBuildMesh* pBuildMesh, void*) {
  const RwUInt32 uCount = pBuildMesh->uNumTriangles;
  RpBuildMeshTriangle** ppSorted = RpBuildMeshSortedTriangles(pBuildMesh);
  if (ppSorted == nullptr) {
    MeshBuildRaiseNoMemory(sizeof(RpBuildMeshTriangle*) * uCount);
    return nullptr;
  }
  const RwUInt32 uGroups = RpBuildMeshCountGroups(ppSorted, uCount);
  RpMeshHeader* pHeader = RpMeshHeaderCreate(
      static_cast<RwUInt32>(sizeof(RpMeshHeader) + sizeof(RpMesh) * uGroups + 3 * sizeof(RwUInt16) * uCount));
  if (pHeader == nullptr) {
    RwFree(ppSorted);
    return nullptr;
  }
  pHeader->uFlags = 0;
  pHeader->uNumMeshes = static_cast<RwUInt16>(uGroups);
  pHeader->uSerialNum = RpMeshHeaderNextSerialNumber();
  pHeader->uTotalIndicesInMesh = 3 * uCount;
  pHeader->uFirstMeshOffset = 0;
  RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
  auto* puIndices = reinterpret_cast<RwUInt16*>(pMeshes + uGroups);
  // Starts one before the array because the first triangle always opens a mesh and advances the
  // pointer before it is used.
  RpMesh* pMesh = pMeshes - 1;
  for (RwUInt32 i = 0; i < uCount; ++i) {
    if (i == 0 || ppSorted[i]->pMaterial != ppSorted[i - 1]->pMaterial) {
      ++pMesh;
      *pMesh = {puIndices, 0, ppSorted[i]->pMaterial};
    }
    puIndices[0] = ppSorted[i]->uVert0;
    puIndices[1] = ppSorted[i]->uVert1;
    puIndices[2] = ppSorted[i]->uVert2;
    puIndices += 3;
    pMesh->uNumIndices += 3;
  }
  RwFree(ppSorted);
  for (RwUInt32 i = 0; i < uGroups; ++i) {
    RpMeshReorderTriangles(&pMeshes[i]);
  }
  return pHeader;
}

// Reorders in place so that triangles within a pass share no vertex. (0,1,2), (2,1,3), (4,5,6)
// becomes (0,1,2), (4,5,6), (2,1,3), the middle one waiting for the second pass. If a working
// buffer cannot be made, the indices keep their order and the mesh is still returned.
RpMesh* RpMeshReorderTriangles(RpMesh* pMesh) {
  const RwUInt32 uTriangles = pMesh->uNumIndices / 3;
  if (uTriangles == 0 || pMesh->puIndices == nullptr) {
    return pMesh;
  }
  RwUInt32 uHighest = 0;
  for (RwUInt32 i = 0; i < 3 * uTriangles; ++i) {
    if (pMesh->puIndices[i] > uHighest) uHighest = pMesh->puIndices[i];
  }
  // One bit per vertex up to the highest index: 7 needs one byte, 8 needs two.
  const size_t uBitmapBytes = uHighest / 8 + 1;
  auto* puBitmap = static_cast<RwUInt8*>(RwMalloc(uBitmapBytes));
  auto* puCopy = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * 3 * uTriangles));
  // Placed triangles are marked apart from their indices, so a real triangle can never
  // look placed.
  auto* pbPlaced = static_cast<bool*>(RwCalloc(uTriangles, sizeof(bool)));
  if (puBitmap != nullptr && puCopy != nullptr && pbPlaced != nullptr) {
    std::memcpy(puCopy, pMesh->puIndices, sizeof(RwUInt16) * 3 * uTriangles);
    RwUInt16* puOut = pMesh->puIndices;
    RwUInt32 uPlaced = 0;
    while (uPlaced < uTriangles) {
      // With the bitmap cleared, the first unplaced triangle always fits, so every pass places at
      // least one and the loop ends.
      std::memset(puBitmap, 0, uBitmapBytes);
      for (RwUInt32 t = 0; t < uTriangles; ++t) {
        if (pbPlaced[t]) continue;
        const RwUInt16* pu = puCopy + 3 * t;
        bool bFree = true;
        for (RwInt32 k = 0; k < 3; ++k) {
          if (puBitmap[pu[k] >> 3] & (1u << (pu[k] & 7))) bFree = false;
        }
        if (!bFree) continue;
        for (RwInt32 k = 0; k < 3; ++k) {
          puBitmap[pu[k] >> 3] |= static_cast<RwUInt8>(1u << (pu[k] & 7));
          *puOut++ = pu[k];
        }
        pbPlaced[t] = true;
        ++uPlaced;
      }
    }
  }
  RwFree(puBitmap);
  RwFree(puCopy);
  RwFree(pbPlaced);
  return pMesh;
}

// Takes over the build mesh only when it returns a header; after NULL the caller still owns it. An
// empty build mesh is destroyed at once and yields the shared empty header. Bit 0 of the flags
// asks for strips.
RpMeshHeader* RpBuildMeshGenerate(RpBuildMesh* pBuildMesh, RwUInt32 uFlags) {
  if (pBuildMesh == nullptr) {
    return nullptr;
  }
  if (pBuildMesh->uNumTriangles == 0) {
    RpBuildMeshDestroy(pBuildMesh);
    return RpMeshHeaderGetEmpty();
  }
  RpMeshHeader* pHeader = (uFlags & 1) != 0 ? s_pfnStripMethod(pBuildMesh, s_pStripMethodData)
                                            : RpBuildMeshTriangleList(pBuildMesh, nullptr);
  if (pHeader != nullptr) {
    RpBuildMeshDestroy(pBuildMesh);
  }
  return pHeader;
}

// Applies to every later strip build, not to one mesh. A null method restores the default and
// drops pData.
RwBool RpMeshSetStripMethod(RpStripMethod pfnMethod, void* pData) {
  if (pfnMethod == nullptr) {
    s_pfnStripMethod = RpBuildMeshStripDefault;
    s_pStripMethodData = nullptr;
  } else {
    s_pfnStripMethod = pfnMethod;
    s_pStripMethodData = pData;
  }
  return TRUE;
}

RwBool RpMeshGetStripMethod(RpStripMethod* ppfnMethod, void** ppData) {
  if (ppfnMethod != nullptr) *ppfnMethod = s_pfnStripMethod;
  if (ppData != nullptr) *ppData = s_pStripMethodData;
  return TRUE;
}
