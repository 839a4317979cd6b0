// Paths: sub-paths of move, line and curve points that carry their miter normals and running
// lengths, so that filling and stroking need no further geometry; curves are flattened by
// halving within the graphics state's tolerance.
#include <cstring>
#include <initializer_list>

#include "engine/os/os.h"
#include "engine/tool/2d/2d.h"

namespace {

constexpr RwInt32 kSubPathsPerBlock = 32;

RwFreeList* g_pSubPathList = nullptr;
// Handed out by Rt2dPathGetScratch and shared by all its callers.
Rt2dPath* g_pScratch = nullptr;
// Where flattening builds its lines; separate from the scratch path so that a copy in the
// scratch path can itself be flattened.
Rt2dPath* g_pFlatWork = nullptr;

// Makes an empty sub-path in list form that is a complete one-element chain, its own current
// sub-path. Null when the module is closed or memory runs out.
Rt2dPath* NewSubPath(void) {
  if (g_pSubPathList == nullptr) {
    return nullptr;
  }
  Rt2dPath* pSub = static_cast<Rt2dPath*>(RwFreeListAlloc(g_pSubPathList));
  if (pSub == nullptr) {
    return nullptr;
  }
  pSub->uPoints.pList = RwSListCreate(sizeof(Rt2dPathNode));
  if (pSub->uPoints.pList == nullptr) {
    RwFreeListFree(g_pSubPathList, pSub);
    return nullptr;
  }
  // A negative count marks the growable list form; zero or more means a fixed array of that many
  // nodes.
  pSub->iNumPoints = -1;
  pSub->bClosed = 0;
  pSub->bFlat = 1;
  pSub->fInset = 0.0f;
  pSub->pNext = nullptr;
  pSub->pCurrent = pSub;
  return pSub;
}

// The form decides which member of uPoints holds the points, so this has to be checked before
// either is touched.
RwBool IsLocked(const Rt2dPath* pSub) { return pSub->iNumPoints < 0; }

// Frees the points in whichever form they are held but leaves iNumPoints alone; callers must set
// the count to match what they store next.
void FreePoints(Rt2dPath* pSub) {
  if (IsLocked(pSub)) {
    if (pSub->uPoints.pList != nullptr) {
      RwSListDestroy(pSub->uPoints.pList);
    }
  } else if (pSub->uPoints.pNodes != nullptr) {
    RwSListDestroyArray(pSub->uPoints.pNodes);
  }
  pSub->uPoints.pNodes = nullptr;
}

// Frees this one sub-path and does not follow or repair the chain, so pNext must be read
// beforehand.
void FreeSubPath(Rt2dPath* pSub) {
  FreePoints(pSub);
  RwFreeListFree(g_pSubPathList, pSub);
}

// The sub-path in its growable form (locking it when it is not).
RwSList* ListOf(Rt2dPath* pSub) {
  if (!IsLocked(pSub)) {
    // Rt2dPathLock converts a whole chain, so the rest is unhooked for the call and only this
    // sub-path changes form.
    Rt2dPath* pNext = pSub->pNext;
    pSub->pNext = nullptr;
    Rt2dPathLock(pSub);
    pSub->pNext = pNext;
  }
  return pSub->uPoints.pList;
}

// Adds a bare node with zero normal and distance; callers that need geometry fill it in with
// SetStep. Growing the list may move its nodes, so node pointers taken earlier must be fetched
// again.
Rt2dPathNode* Append(Rt2dPath* pSub, RwInt32 iKind, RwReal fX, RwReal fY) {
  Rt2dPathNode* pNode = static_cast<Rt2dPathNode*>(RwSListGetNewEntry(ListOf(pSub)));
  if (pNode == nullptr) {
    return nullptr;
  }
  pNode->iKind = iKind;
  pNode->fX = fX;
  pNode->fY = fY;
  pNode->fNormalX = 0.0f;
  pNode->fNormalY = 0.0f;
  pNode->fDist = 0.0f;
  return pNode;
}

// The straight step from the previous point: its unit normal and the running length.
void SetStep(Rt2dPathNode* pNode, const Rt2dPathNode* pPrev) {
  const RwReal fDx = pNode->fX - pPrev->fX;
  const RwReal fDy = pNode->fY - pPrev->fY;
  const RwV2d sStep = {fDx, fDy};
  const RwReal fLength = RwV2dLength(&sStep);
  if (fLength > 0.0f) {
    pNode->fNormalX = fDy / fLength;
    pNode->fNormalY = -fDx / fLength;
  } else {
    // A repeated point keeps the direction it arrived in.
    pNode->fNormalX = pPrev->fNormalX;
    pNode->fNormalY = pPrev->fNormalY;
  }
  pNode->fDist = pPrev->fDist + fLength;
}

// The miter of normals a and b, (a + b) / ((a + b) . a): its projection on a is 1. Opposite
// normals (a path that turns back on itself) have no miter: a is kept.
void Miter(RwReal* pfX, RwReal* pfY, RwReal fAx, RwReal fAy, RwReal fBx, RwReal fBy) {
  const RwReal fSx = fAx + fBx;
  const RwReal fSy = fAy + fBy;
  const RwReal fDot = fSx * fAx + fSy * fAy;
  if (fDot > 1.0e-6f) {
    *pfX = fSx / fDot;
    *pfY = fSy / fDot;
  } else {
    *pfX = fAx;
    *pfY = fAy;
  }
}

// The head's pCurrent says where points are added, so callers pass the head and not a later
// sub-path.
Rt2dPath* CurrentSub(Rt2dPath* pPath) { return pPath->pCurrent != nullptr ? pPath->pCurrent : pPath; }

// Line point with its join onto the point before it.
Rt2dPath* AddLine(Rt2dPath* pSub, RwReal fX, RwReal fY) {
  RwSList* pList = ListOf(pSub);
  const RwInt32 iCount = RwSListGetNumEntries(pList);
  if (iCount == 0) {
    // A line with nothing before it starts the sub-path.
    return Append(pSub, rt2dPATHNODEMOVE, fX, fY) != nullptr ? pSub : nullptr;
  }
  Rt2dPathNode* pNode = Append(pSub, rt2dPATHNODELINE, fX, fY);
  if (pNode == nullptr) {
    return nullptr;
  }
  // Both nodes are taken from the array again after the append, since it may have moved.
  Rt2dPathNode* pNodes = static_cast<Rt2dPathNode*>(RwSListGetArray(pList));
  pNode = &pNodes[iCount];
  Rt2dPathNode* pPrev = &pNodes[iCount - 1];
  SetStep(pNode, pPrev);
  // The first point has no step leading to it, so it takes the normal of the first segment. Later
  // points blend the normals of the segments on either side, and a curve point keeps the normal of
  // its own step.
  if (iCount + 1 == 2) {
    pPrev->fNormalX = pNode->fNormalX;
    pPrev->fNormalY = pNode->fNormalY;
  } else if (pPrev->iKind != rt2dPATHNODECURVE) {
    Miter(&pPrev->fNormalX, &pPrev->fNormalY, pPrev->fNormalX, pPrev->fNormalY, pNode->fNormalX, pNode->fNormalY);
  }
  return pSub;
}

// Halves the curve until both control points lie within the tolerance of the chord.
void Subdivide(Rt2dPath* pOut, const RwV2d asP[4], RwInt32 iDepth, RwReal fFlatSquared) {
  --iDepth;
  if (iDepth >= 0) {
    const RwV2d sChord = {asP[3].x - asP[0].x, asP[3].y - asP[0].y};
    const RwReal fChord2 = sChord.x * sChord.x + sChord.y * sChord.y;
    RwBool bFlat = TRUE;
    for (RwInt32 i = 1; i <= 2 && bFlat; ++i) {
      const RwV2d sD = {asP[i].x - asP[0].x, asP[i].y - asP[0].y};
      const RwReal fDot = sD.x * sChord.x + sD.y * sChord.y;
      const RwReal fD2 = sD.x * sD.x + sD.y * sD.y;
      // Compares squared distance from the chord's line without a division or root. For chord (10,
      // 0) and tolerance squared 0.25, control (5, 0.4) gives 2500 > 2491 and passes; (5, 1) gives
      // 2500 > 2575 and forces a split. A zero chord never passes, so a curve that ends where it
      // starts is split and not collapsed to a point.
      bFlat = fDot * fDot > fChord2 * (fD2 - fFlatSquared);
    }
    if (!bFlat) {
      // Repeated midpoints give the control points of both halves, which meet at sMid, the curve's
      // point at its middle parameter.
      const RwV2d s01 = {(asP[0].x + asP[1].x) / 2, (asP[0].y + asP[1].y) / 2};
      const RwV2d s12 = {(asP[1].x + asP[2].x) / 2, (asP[1].y + asP[2].y) / 2};
      const RwV2d s23 = {(asP[2].x + asP[3].x) / 2, (asP[2].y + asP[3].y) / 2};
      const RwV2d sA = {(s01.x + s12.x) / 2, (s01.y + s12.y) / 2};
      const RwV2d sB = {(s12.x + s23.x) / 2, (s12.y + s23.y) / 2};
      const RwV2d sMid = {(sA.x + sB.x) / 2, (sA.y + sB.y) / 2};
      const RwV2d asLeft[4] = {asP[0], s01, sA, sMid};
      const RwV2d asRight[4] = {sMid, sB, s23, asP[3]};
      // The left half goes first so that points come out in order along the curve.
      Subdivide(pOut, asLeft, iDepth, fFlatSquared);
      Subdivide(pOut, asRight, iDepth, fFlatSquared);
      return;
    }
  }
  AddLine(pOut, asP[3].x, asP[3].y);
}

}  // namespace

RwBool Rt2dPathModuleOpen(void) {
  g_pSubPathList = RwFreeListCreate(sizeof(Rt2dPath), kSubPathsPerBlock, 4);
  if (g_pSubPathList == nullptr) {
    return FALSE;
  }
  // The list must exist before the two paths, which are allocated from it. On failure whatever was
  // made is left for Rt2dPathModuleClose, which Rt2dOpen calls.
  g_pScratch = Rt2dPathCreate();
  g_pFlatWork = Rt2dPathCreate();
  return g_pScratch != nullptr && g_pFlatWork != nullptr;
}

void Rt2dPathModuleClose(void) {
  // The paths go before the free list, since Rt2dPathDestroy does nothing once that list is gone.
  for (Rt2dPath** ppPath : {&g_pScratch, &g_pFlatWork}) {
    if (*ppPath != nullptr) {
      Rt2dPathDestroy(*ppPath);
      *ppPath = nullptr;
    }
  }
  if (g_pSubPathList != nullptr) {
    RwFreeListDestroy(g_pSubPathList);
    g_pSubPathList = nullptr;
  }
}

Rt2dPath* Rt2dPathCreate(void) { return NewSubPath(); }

// Frees the given sub-path and all that follow it. Given a later sub-path it frees just that tail,
// and the caller must clear the link to it, as Rt2dPathEmpty does.
RwBool Rt2dPathDestroy(Rt2dPath* pPath) {
  if (pPath == nullptr || g_pSubPathList == nullptr) {
    return FALSE;
  }
  while (pPath != nullptr) {
    Rt2dPath* pNext = pPath->pNext;
    FreeSubPath(pPath);
    pPath = pNext;
  }
  return TRUE;
}

// Turns every sub-path from this one on into list form, skipping those already in it. If memory
// runs out it returns null with the earlier ones converted and the failing one still holding its
// array.
Rt2dPath* Rt2dPathLock(Rt2dPath* pPath) {
  for (Rt2dPath* pSub = pPath; pSub != nullptr; pSub = pSub->pNext) {
    if (IsLocked(pSub)) {
      continue;
    }
    RwSList* pList = RwSListCreate(sizeof(Rt2dPathNode));
    if (pList == nullptr) {
      return nullptr;
    }
    if (pSub->iNumPoints > 0) {
      void* pEntries = RwSListGetNewEntries(pList, pSub->iNumPoints);
      if (pEntries == nullptr) {
        RwSListDestroy(pList);
        return nullptr;
      }
      std::memcpy(pEntries, pSub->uPoints.pNodes, sizeof(Rt2dPathNode) * static_cast<size_t>(pSub->iNumPoints));
    }
    // The old array is released only after its points are copied, so a failed allocation loses
    // nothing.
    FreePoints(pSub);
    pSub->uPoints.pList = pList;
    pSub->iNumPoints = -1;
  }
  return pPath;
}

Rt2dPath* Rt2dPathUnlock(Rt2dPath* pPath) {
  for (Rt2dPath* pSub = pPath; pSub != nullptr; pSub = pSub->pNext) {
    if (!IsLocked(pSub)) {
      continue;
    }
    RwSList* pList = pSub->uPoints.pList;
    // The count is read first, because the conversion gives the list up for the array.
    const RwInt32 iCount = RwSListGetNumEntries(pList);
    pSub->uPoints.pNodes = static_cast<Rt2dPathNode*>(RwSListToArray(pList));
    pSub->iNumPoints = iCount;
  }
  return pPath;
}

// Looks at the given sub-path alone; others in the chain may be in a different form.
RwBool Rt2dPathIsLocked(const Rt2dPath* pPath) { return pPath != nullptr && IsLocked(pPath); }

// Gives direct access to the nodes in either form, without a copy. The pointer belongs to the
// sub-path and is not to be used after points are added or the form changes.
Rt2dPathNode* Rt2dSubPathGetNodes(const Rt2dPath* pSub, RwInt32* piCount) {
  if (IsLocked(pSub)) {
    *piCount = RwSListGetNumEntries(pSub->uPoints.pList);
    return static_cast<Rt2dPathNode*>(RwSListGetArray(pSub->uPoints.pList));
  }
  *piCount = pSub->iNumPoints;
  return pSub->uPoints.pNodes;
}

// Cuts the path back to one empty sub-path and frees the rest of the chain. The form is kept: a
// locked path stays locked, and an array-form path gets a count of zero, not a negative one.
Rt2dPath* Rt2dPathEmpty(Rt2dPath* pPath) {
  if (pPath == nullptr) {
    return nullptr;
  }
  if (pPath->pNext != nullptr) {
    Rt2dPathDestroy(pPath->pNext);
    pPath->pNext = nullptr;
  }
  if (IsLocked(pPath)) {
    RwSListEmpty(pPath->uPoints.pList);
  } else {
    FreePoints(pPath);
    pPath->iNumPoints = 0;
  }
  pPath->bClosed = 0;
  pPath->bFlat = 1;
  pPath->pCurrent = pPath;
  return pPath;
}

// Copies the points and flags of a single sub-path; the chain links and pCurrent of the
// destination are untouched. The destination keeps its own form, whatever the source has.
Rt2dPath* Rt2dPathCopy(Rt2dPath* pDst, const Rt2dPath* pSrc) {
  if (pDst == nullptr || pSrc == nullptr) {
    return nullptr;
  }
  RwInt32 iCount = 0;
  const Rt2dPathNode* pNodes = Rt2dSubPathGetNodes(pSrc, &iCount);
  if (IsLocked(pDst)) {
    RwSListEmpty(pDst->uPoints.pList);
    if (iCount > 0) {
      void* pEntries = RwSListGetNewEntries(pDst->uPoints.pList, iCount);
      if (pEntries == nullptr) {
        return nullptr;
      }
      std::memcpy(pEntries, pNodes, sizeof(Rt2dPathNode) * static_cast<size_t>(iCount));
    }
  } else {
    Rt2dPathNode* pCopy = nullptr;
    if (iCount > 0) {
      RwSList* pList = RwSListCreate(sizeof(Rt2dPathNode));
      void* pEntries = pList != nullptr ? RwSListGetNewEntries(pList, iCount) : nullptr;
      if (pEntries == nullptr) {
        if (pList != nullptr) RwSListDestroy(pList);
        return nullptr;
      }
      std::memcpy(pEntries, pNodes, sizeof(Rt2dPathNode) * static_cast<size_t>(iCount));
      pCopy = static_cast<Rt2dPathNode*>(RwSListToArray(pList));
    }
    // The new array is complete before the old points go, so a failure above leaves an array-form
    // destination as it was.
    FreePoints(pDst);
    pDst->uPoints.pNodes = pCopy;
    pDst->iNumPoints = iCount;
  }
  if (pSrc->bClosed) {
    pDst->bClosed = 1;
  }
  pDst->bFlat = pSrc->bFlat;
  return pDst;
}

Rt2dPath* Rt2dPathMoveto(Rt2dPath* pPath, RwReal fX, RwReal fY) {
  if (pPath == nullptr) {
    return nullptr;
  }
  Rt2dPath* pSub = CurrentSub(pPath);
  RwInt32 iCount = 0;
  Rt2dSubPathGetNodes(pSub, &iCount);
  // An empty current sub-path is used as it is. Otherwise a new one is linked in right after it
  // and recorded on the head, so a sub-path built this way has its move as the first node. Two
  // moves in a row leave a one-point sub-path, which Rt2dPathRemoveSinglePoints can drop.
  if (iCount > 0) {
    Rt2dPath* pNew = NewSubPath();
    if (pNew == nullptr) {
      return nullptr;
    }
    pNew->pNext = pSub->pNext;
    pSub->pNext = pNew;
    pPath->pCurrent = pNew;
    pSub = pNew;
  }
  return Append(pSub, rt2dPATHNODEMOVE, fX, fY) != nullptr ? pPath : nullptr;
}

Rt2dPath* Rt2dPathLineto(Rt2dPath* pPath, RwReal fX, RwReal fY) {
  if (pPath == nullptr) {
    return nullptr;
  }
  return AddLine(CurrentSub(pPath), fX, fY) != nullptr ? pPath : nullptr;
}

// A curve is stored as three consecutive curve nodes, two controls and the end point; its start is
// whatever node comes before them. Rt2dPathFlatten relies on this grouping.
Rt2dPath* Rt2dPathCurveto(Rt2dPath* pPath, RwReal fX1, RwReal fY1, RwReal fX2, RwReal fY2, RwReal fX3,
                          RwReal fY3) {
  if (pPath == nullptr) {
    return nullptr;
  }
  Rt2dPath* pSub = CurrentSub(pPath);
  RwSList* pList = ListOf(pSub);
  if (RwSListGetNumEntries(pList) == 0) {
    // A curve needs a start: one from nowhere starts at its first control point.
    if (Append(pSub, rt2dPATHNODEMOVE, fX1, fY1) == nullptr) {
      return nullptr;
    }
  }
  const RwReal afX[3] = {fX1, fX2, fX3};
  const RwReal afY[3] = {fY1, fY2, fY3};
  for (RwInt32 i = 0; i < 3; ++i) {
    if (Append(pSub, rt2dPATHNODECURVE, afX[i], afY[i]) == nullptr) {
      return nullptr;
    }
    Rt2dPathNode* pNodes = static_cast<Rt2dPathNode*>(RwSListGetArray(pList));
    const RwInt32 iLast = RwSListGetNumEntries(pList) - 1;
    // Steps follow the control points, so normals and distances here describe the control polygon.
    // Those of the curve itself exist only after flattening.
    SetStep(&pNodes[iLast], &pNodes[iLast - 1]);
  }
  // Without this mark Rt2dPathFlatten would skip the sub-path.
  pSub->bFlat = 0;
  return pPath;
}

// Ends the current sub-path with a node lying exactly on its first one, adding a line only when
// the last point is elsewhere. An empty sub-path is returned unchanged and not marked closed.
Rt2dPath* Rt2dPathClose(Rt2dPath* pPath) {
  if (pPath == nullptr) {
    return nullptr;
  }
  Rt2dPath* pSub = CurrentSub(pPath);
  RwSList* pList = ListOf(pSub);
  RwInt32 iCount = RwSListGetNumEntries(pList);
  if (iCount == 0) {
    return pPath;
  }
  Rt2dPathNode* pNodes = static_cast<Rt2dPathNode*>(RwSListGetArray(pList));
  if (pNodes[iCount - 1].fX != pNodes[0].fX || pNodes[iCount - 1].fY != pNodes[0].fY) {
    const RwReal fX = pNodes[0].fX;
    const RwReal fY = pNodes[0].fY;
    if (AddLine(pSub, fX, fY) == nullptr) {
      return nullptr;
    }
    // The added line changed the count and may have moved the nodes.
    iCount = RwSListGetNumEntries(pList);
    pNodes = static_cast<Rt2dPathNode*>(RwSListGetArray(pList));
  }
  Rt2dPathNode& rFirst = pNodes[0];
  Rt2dPathNode& rLast = pNodes[iCount - 1];
  RwReal fX, fY;
  // The two ends are one corner, so both get the same miter. For a rectangle from (0, 0) the first
  // step's normal is (0, -1) and the last one's (-1, 0), which join to (-1, -1), pointing
  // diagonally out of the corner.
  Miter(&fX, &fY, rFirst.fNormalX, rFirst.fNormalY, rLast.fNormalX, rLast.fNormalY);
  rFirst.fNormalX = rLast.fNormalX = fX;
  rFirst.fNormalY = rLast.fNormalY = fY;
  pSub->bClosed = 1;
  return pPath;
}

// Closing adds the fourth side, so the sub-path has five nodes. For a 4 by 2 rectangle the last
// node's distance is 12, the full perimeter.
Rt2dPath* Rt2dPathRect(Rt2dPath* pPath, RwReal fX, RwReal fY, RwReal fWidth, RwReal fHeight) {
  if (Rt2dPathMoveto(pPath, fX, fY) == nullptr) {
    return nullptr;
  }
  Rt2dPathLineto(pPath, fX + fWidth, fY);
  Rt2dPathLineto(pPath, fX + fWidth, fY + fHeight);
  Rt2dPathLineto(pPath, fX, fY + fHeight);
  return Rt2dPathClose(pPath);
}

Rt2dPath* Rt2dPathRoundRect(Rt2dPath* pPath, RwReal x, RwReal y, RwReal w, RwReal h, RwReal r) {
  if (r <= 0.0f) {
    return Rt2dPathRect(pPath, x, y, w, h);
  }
  // The control offset of a quarter circle, measured from the box corner.
  const RwReal k = 0.44771522f * r;
  if (Rt2dPathMoveto(pPath, x + r, y) == nullptr) {
    return nullptr;
  }
  // A side is drawn only if some straight length remains between its corners: with r = 5 and w =
  // 10 the arcs already meet, and a line would only repeat a point.
  const RwBool bSidesX = 2.0f * r < w;
  const RwBool bSidesY = 2.0f * r < h;
  if (bSidesX) Rt2dPathLineto(pPath, x + w - r, y);
  Rt2dPathCurveto(pPath, x + w - k, y, x + w, y + k, x + w, y + r);
  if (bSidesY) Rt2dPathLineto(pPath, x + w, y + h - r);
  Rt2dPathCurveto(pPath, x + w, y + h - k, x + w - k, y + h, x + w - r, y + h);
  if (bSidesX) Rt2dPathLineto(pPath, x + r, y + h);
  Rt2dPathCurveto(pPath, x + k, y + h, x, y + h - k, x, y + h - r);
  if (bSidesY) Rt2dPathLineto(pPath, x, y + r);
  // Ends on the same x + r, y that the move used, so Rt2dPathClose finds the points equal and adds
  // no line.
  Rt2dPathCurveto(pPath, x, y + k, x + k, y, x + r, y);
  return Rt2dPathClose(pPath);
}

// Replaces curves by lines in place, each sub-path keeping its form. The tolerance comes from the
// transformation current at this call, so a path flattened at a small scale is not refined when it
// is later enlarged.
Rt2dPath* Rt2dPathFlatten(Rt2dPath* pPath) {
  if (pPath == nullptr) {
    return nullptr;
  }
  Rt2dPath* pScratch = g_pFlatWork;
  if (pScratch == nullptr) {
    return nullptr;
  }
  const RwReal fFlatSquared = Rt2dDeviceGetFlatSquared();
  const RwInt32 iDepthLimit = Rt2dDeviceGetFlatDepthLimit();
  for (Rt2dPath* pSub = pPath; pSub != nullptr; pSub = pSub->pNext) {
    if (pSub->bFlat) {
      continue;
    }
    Rt2dPathEmpty(pScratch);
    RwInt32 iCount = 0;
    const Rt2dPathNode* pNodes = Rt2dSubPathGetNodes(pSub, &iCount);
    for (RwInt32 i = 0; i < iCount; ++i) {
      const Rt2dPathNode& rNode = pNodes[i];
      // A curve needs a point before it and all three of its own nodes.
      if (rNode.iKind == rt2dPATHNODECURVE && i > 0 && i + 2 < iCount) {
        const RwV2d asP[4] = {{pNodes[i - 1].fX, pNodes[i - 1].fY},
                              {pNodes[i].fX, pNodes[i].fY},
                              {pNodes[i + 1].fX, pNodes[i + 1].fY},
                              {pNodes[i + 2].fX, pNodes[i + 2].fY}};
        Subdivide(pScratch, asP, iDepthLimit, fFlatSquared);
        // Together with the loop's own increment this passes the whole curve; its end point serves
        // as the start of the next one.
        i += 2;
      } else if (rNode.iKind == rt2dPATHNODEMOVE) {
        Append(pScratch, rt2dPATHNODEMOVE, rNode.fX, rNode.fY);
      } else {
        // A line, or the stray end of a curve cut short: a straight step.
        AddLine(pScratch, rNode.fX, rNode.fY);
      }
    }
    if (pSub->bClosed) {
      // Closing the rebuilt lines works out the joint at the seam again from the new first and
      // last segments.
      Rt2dPathClose(pScratch);
    }
    const RwBool bLocked = IsLocked(pSub);
    Rt2dPath* pNext = pSub->pNext;
    Rt2dPath* pCurrent = pSub->pCurrent;
    if (!bLocked) {
      // The copy goes into the array form the sub-path already has.
      FreePoints(pSub);
      pSub->uPoints.pList = RwSListCreate(sizeof(Rt2dPathNode));
      pSub->iNumPoints = -1;
      if (pSub->uPoints.pList == nullptr) {
        pSub->iNumPoints = 0;
        return nullptr;
      }
    }
    Rt2dPathCopy(pSub, pScratch);
    pSub->bClosed = pScratch->bClosed;
    pSub->bFlat = 1;
    if (!bLocked) {
      // Rt2dPathUnlock would convert every later sub-path as well, so the chain is cut for the
      // call and restored below.
      pSub->pNext = nullptr;
      Rt2dPathUnlock(pSub);
    }
    pSub->pNext = pNext;
    pSub->pCurrent = pCurrent;
  }
  return pPath;
}

// Drops sub-paths of exactly one point, which have no segment; empty ones stay. The head itself
// may be freed, so callers must go on with the returned pointer, which is null when nothing is
// left.
Rt2dPath* Rt2dPathRemoveSinglePoints(Rt2dPath* pPath) {
  if (pPath == nullptr) {
    return nullptr;
  }
  // Walked in a loop rather than by recursion: glyph files may hold long chains.
  Rt2dPath* pHead = nullptr;
  Rt2dPath* pTail = nullptr;
  RwBool bCurrentKept = FALSE;
  const Rt2dPath* pOldCurrent = pPath->pCurrent;
  Rt2dPath* pSub = pPath;
  while (pSub != nullptr) {
    // Read before the sub-path can be freed.
    Rt2dPath* pNext = pSub->pNext;
    RwInt32 iCount = 0;
    Rt2dSubPathGetNodes(pSub, &iCount);
    if (iCount == 1) {
      FreeSubPath(pSub);
    } else {
      pSub->pNext = nullptr;
      if (pTail != nullptr) {
        pTail->pNext = pSub;
      } else {
        pHead = pSub;
      }
      pTail = pSub;
      // The old current sub-path may have been freed by now, so its pointer is compared but not
      // followed.
      bCurrentKept = bCurrentKept || pSub == pOldCurrent;
    }
    pSub = pNext;
  }
  if (pHead != nullptr) {
    // The head names where new points go: the old current sub-path when it survived.
    pHead->pCurrent = bCurrentKept ? const_cast<Rt2dPath*>(pOldCurrent) : pTail;
  }
  return pHead;
}

// Each call empties the same path, so what an earlier caller built in it is lost. Null while the
// module is closed.
Rt2dPath* Rt2dPathGetScratch(void) { return Rt2dPathEmpty(g_pScratch); }

// afBox holds least x, least y, greatest x, greatest y. Curve control points count too, so the box
// encloses an unflattened curve but may be larger than it.
RwReal* Rt2dSubPathExtendBBox(const Rt2dPath* pSub, RwReal afBox[4]) {
  RwInt32 iCount = 0;
  const Rt2dPathNode* pNodes = Rt2dSubPathGetNodes(pSub, &iCount);
  for (RwInt32 i = 0; i < iCount; ++i) {
    // A point that lowers the minimum is not tested against the maximum, so the box must come in
    // as a real range, for example with one of the points as both corners, and not as an inverted
    // empty one.
    if (pNodes[i].fX < afBox[0]) {
      afBox[0] = pNodes[i].fX;
    } else if (pNodes[i].fX > afBox[2]) {
      afBox[2] = pNodes[i].fX;
    }
    if (pNodes[i].fY < afBox[1]) {
      afBox[1] = pNodes[i].fY;
    } else if (pNodes[i].fY > afBox[3]) {
      afBox[3] = pNodes[i].fY;
    }
  }
  return afBox;
}
