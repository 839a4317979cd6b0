// Brushes and the two ways a path is painted with them: fills of closed convex outlines as
// triangle strips that alternate between the outline's two ends, and bands along the path.
#include "engine/os/os.h"
#include "engine/tool/2d/2d_internal.h"

namespace {

// Passed to RwFreeListCreate as the number of brushes in a block; more brushes than this may be in
// use at once.
constexpr RwInt32 kBrushesPerBlock = 8;
// A batch is sent once it holds more than this many vertices (a pair more would not fit).
constexpr RwInt32 kBatchFull = 253;

// Null until Rt2dBrushModuleOpen succeeds and again after the module closes; Rt2dBrushCreate
// refuses while it is null.
RwFreeList* g_pBrushList = nullptr;
// One scratch buffer shared by fills, strokes and, through Rt2dGetVertexBuffer, text. Its contents
// hold for the batch being built, so a batch has to be drawn before other drawing starts to fill
// it.
RwIm3DVertex g_asVertices[rt2dVERTEXBUFFERSIZE];

// Not clamped: fT outside 0 to 1 runs past the two ends.
RwReal Lerp(RwReal fA, RwReal fB, RwReal fT) { return fA + (fB - fA) * fT; }

Rt2dColourF ColourOf(const RwRGBA* p) {
  return {static_cast<RwReal>(p->red), static_cast<RwReal>(p->green), static_cast<RwReal>(p->blue),
          static_cast<RwReal>(p->alpha)};
}

Rt2dColourF Delta(const Rt2dColourF& rTo, const Rt2dColourF& rFrom) {
  return {rTo.red - rFrom.red, rTo.green - rFrom.green, rTo.blue - rFrom.blue, rTo.alpha - rFrom.alpha};
}

// With rDelta made by Delta, fT = 0 gives the starting colour and fT = 1 the ending one, without
// storing the end itself.
Rt2dColourF Along(const Rt2dColourF& rBase, const Rt2dColourF& rDelta, RwReal fT) {
  return {rBase.red + rDelta.red * fT, rBase.green + rDelta.green * fT, rBase.blue + rDelta.blue * fT,
          rBase.alpha + rDelta.alpha * fT};
}

RwV2d AlongUV(const RwV2d& rBase, const RwV2d& rDelta, RwReal fT) {
  return {rBase.x + rDelta.x * fT, rBase.y + rDelta.y * fT};
}

RwUInt32 PackF(const Rt2dColourF& r) { return Rt2dPackColour(r.red, r.green, r.blue, r.alpha); }

// Same channel layout as Rt2dPackColour, but taken straight from bytes, so no clamping or
// truncation is needed.
RwUInt32 PackRGBA(const RwRGBA& r) {
  return (static_cast<RwUInt32>(r.alpha) << 24) | (static_cast<RwUInt32>(r.red) << 16) |
         (static_cast<RwUInt32>(r.green) << 8) | r.blue;
}

void SetRenderStates(const Rt2dBrush* pBrush) {
  const RwTexture* pTexture = pBrush->pTexture;
  if (pTexture != nullptr) {
    RwRenderStateSet(rt2dRENDERSTATETEXTURERASTER, RwTextureGetRaster(pTexture));
    RwRenderStateSet(rt2dRENDERSTATETEXTUREFILTER,
                     reinterpret_cast<void*>(static_cast<intptr_t>(RwTextureGetFilterMode(pTexture))));
    const RwInt32 iU = RwTextureGetAddressingU(pTexture);
    const RwInt32 iV = RwTextureGetAddressingV(pTexture);
    // One state covers both directions, so a texture whose U and V modes differ sends 0 instead of
    // either mode.
    RwRenderStateSet(rt2dRENDERSTATETEXTUREADDRESS, reinterpret_cast<void*>(static_cast<intptr_t>(iU == iV ? iU : 0)));
  } else {
    // Clearing the raster is enough for an untextured brush; the filter and addressing states keep
    // whatever was set before.
    RwRenderStateSet(rt2dRENDERSTATETEXTURERASTER, nullptr);
  }
}

// The sub-path as drawn: a flattened copy in the scratch path when it has curves.
const Rt2dPath* DrawableOf(const Rt2dPath* pSub) {
  // A flat sub-path is drawn in place, without a copy.
  if (pSub->bFlat) {
    return pSub;
  }
  // The scratch path is reused for the next curved sub-path, so the result must be drawn before
  // DrawableOf is called again.
  Rt2dPath* pScratch = Rt2dPathGetScratch();
  if (pScratch == nullptr || Rt2dPathCopy(pScratch, pSub) == nullptr) {
    return nullptr;
  }
  // FillSubPath and StrokeSubPath read the inset from the path they are handed, so the copy has to
  // carry the original's value.
  pScratch->fInset = pSub->fInset;
  return Rt2dPathFlatten(pScratch);
}

// Depends on the texture pointer and not on rt2dBRUSHTEXTURED; that flag decides whether
// coordinates are computed or left at zero.
RwUInt32 FlagsOf(const Rt2dBrush* pBrush) { return pBrush->pTexture != nullptr ? rwIM3D_VERTEXUV : 0; }

// Builds a strip by taking nodes in turn from the end and the start of the outline until they
// meet. Six nodes go out as 5, 0, 4, 1, 3, 2, and five as 4, 0, 3, 1, 2. This covers the outline
// only if it is convex.
void FillSubPath(const Rt2dPath* pSub, const Rt2dBrush* pBrush, RwReal fZ) {
  RwInt32 iCount = 0;
  const Rt2dPathNode* pNodes = Rt2dSubPathGetNodes(pSub, &iCount);
  if (iCount <= 0) {
    return;
  }
  // The box is kept as least x, least y, greatest x, greatest y. Starting it at a node rather than
  // at zero keeps the origin out of it.
  RwReal afBox[4] = {pNodes[0].fX, pNodes[0].fY, pNodes[0].fX, pNodes[0].fY};
  Rt2dSubPathExtendBBox(pSub, afBox);
  // A box of no width or height shades from its one edge.
  const RwReal fSpanX = afBox[2] - afBox[0];
  const RwReal fSpanY = afBox[3] - afBox[1];
  const RwReal fInset = pSub->fInset;
  const RwBool bShaded = (pBrush->iFlags & rt2dBRUSHSHADED) != 0;
  const RwBool bTextured = (pBrush->iFlags & rt2dBRUSHTEXTURED) != 0;
  const RwUInt32 uFlat = PackRGBA(pBrush->sColour);
  const RwUInt32 uFlags = FlagsOf(pBrush);

  RwInt32 iInBatch = 0;
  auto Emit = [&](RwInt32 iNode) {
    const Rt2dPathNode& r = pNodes[iNode];
    RwIm3DVertex* pV = &g_asVertices[iInBatch++];
    // The inset moves the vertex against its normal. The shading below still uses the node's own
    // position, so an inset does not shift the colours or the texture.
    pV->objVertex = {r.fX - r.fNormalX * fInset, r.fY - r.fNormalY * fInset, fZ};
    pV->objNormal = {0.0f, 0.0f, 0.0f};
    // fS and fT are the node's place in the box, 0 at the least x or y and 1 at the greatest. The
    // test avoids dividing by zero for a flat box.
    const RwReal fS = fSpanX > 0.0f ? (r.fX - afBox[0]) / fSpanX : 0.0f;
    const RwReal fT = fSpanY > 0.0f ? (r.fY - afBox[1]) / fSpanY : 0.0f;
    if (bShaded) {
      // The B pair shades the edge of least y and the A pair the edge of greatest y; fT then
      // blends between them. At the middle of the box each of the four corner colours weighs a
      // quarter.
      const Rt2dColourF sLower = Along(pBrush->sColourB, pBrush->sColourDeltaB, fS);
      const Rt2dColourF sUpper = Along(pBrush->sColourA, pBrush->sColourDeltaA, fS);
      pV->uColour = PackF({Lerp(sLower.red, sUpper.red, fT), Lerp(sLower.green, sUpper.green, fT),
                         Lerp(sLower.blue, sUpper.blue, fT), Lerp(sLower.alpha, sUpper.alpha, fT)});
    } else {
      pV->uColour = uFlat;
    }
    if (bTextured) {
      const RwV2d sLower = AlongUV(pBrush->sUVB, pBrush->sUVDeltaB, fS);
      const RwV2d sUpper = AlongUV(pBrush->sUVA, pBrush->sUVDeltaA, fS);
      pV->u = Lerp(sLower.x, sUpper.x, fT);
      pV->v = Lerp(sLower.y, sUpper.y, fT);
    } else {
      pV->u = 0.0f;
      pV->v = 0.0f;
    }
  };

  RwInt32 iLow = 0;
  RwInt32 iHigh = iCount - 1;
  while (iLow <= iHigh) {
    Emit(iHigh);
    // With an odd number of nodes the two ends meet on one node, which must go in once.
    if (iLow != iHigh) {
      Emit(iLow);
    }
    ++iLow;
    --iHigh;
    // Vertices go in by pairs, so a batch is sent at 254. It is held back when no nodes remain,
    // since the draw after the loop then sends it.
    if (iInBatch > kBatchFull && iLow <= iHigh) {
      Rt2dDrawBatch(iInBatch, uFlags, rt2dPRIMTRISTRIP, Rt2dGetIndexTable(), iInBatch);
      // The next batch goes on from the last rung drawn, so the strip has no gap; the rung
      // is an even number of vertices in, so its triangles keep their winding.
      g_asVertices[0] = g_asVertices[iInBatch - 2];
      g_asVertices[1] = g_asVertices[iInBatch - 1];
      iInBatch = 2;
    }
  }
  // Outlines of one or two nodes leave too few vertices for a triangle. A continued batch passes
  // this test, because it was started with at least one node still to come.
  if (iInBatch >= 3) {
    Rt2dDrawBatch(iInBatch, uFlags, rt2dPRIMTRISTRIP, Rt2dGetIndexTable(), iInBatch);
  }
}

// Lays two vertices per node, one on either side of the path, and joins them as one strip. Colours
// and texture coordinates run along the length, edge A taking the A values and edge B the B
// values.
void StrokeSubPath(const Rt2dPath* pSub, const Rt2dBrush* pBrush, RwReal fZ) {
  RwInt32 iCount = 0;
  const Rt2dPathNode* pNodes = Rt2dSubPathGetNodes(pSub, &iCount);
  if (iCount < 2) {
    return;
  }
  // The last node's distance serves as the whole length, so fT below goes by distance and not by
  // node number. A path of no length uses the starting values throughout.
  const RwReal fTotal = pNodes[iCount - 1].fDist;
  const RwReal fInset = pSub->fInset;
  const RwReal fWidth = pBrush->fHalfWidth;
  const RwBool bShaded = (pBrush->iFlags & rt2dBRUSHSHADED) != 0;
  const RwBool bTextured = (pBrush->iFlags & rt2dBRUSHTEXTURED) != 0;
  const RwUInt32 uFlat = PackRGBA(pBrush->sColour);
  const RwUInt32 uFlags = FlagsOf(pBrush);

  RwInt32 iInBatch = 0;
  for (RwInt32 i = 0; i < iCount; ++i) {
    const Rt2dPathNode& r = pNodes[i];
    const RwReal fT = fTotal > 0.0f ? r.fDist / fTotal : 0.0f;
    RwIm3DVertex* pA = &g_asVertices[iInBatch++];
    RwIm3DVertex* pB = &g_asVertices[iInBatch++];
    // The band is twice fWidth across and centred on the inset line. With an inset of 1 and a half
    // width of 3, A lies 4 against the normal and B lies 2 along it.
    pA->objVertex = {r.fX - r.fNormalX * (fInset + fWidth), r.fY - r.fNormalY * (fInset + fWidth), fZ};
    pB->objVertex = {r.fX + r.fNormalX * (fWidth - fInset), r.fY + r.fNormalY * (fWidth - fInset), fZ};
    pA->objNormal = {0.0f, 0.0f, 0.0f};
    pB->objNormal = {0.0f, 0.0f, 0.0f};
    if (bShaded) {
      pA->uColour = PackF(Along(pBrush->sColourA, pBrush->sColourDeltaA, fT));
      pB->uColour = PackF(Along(pBrush->sColourB, pBrush->sColourDeltaB, fT));
    } else {
      pA->uColour = uFlat;
      pB->uColour = uFlat;
    }
    if (bTextured) {
      const RwV2d sA = AlongUV(pBrush->sUVA, pBrush->sUVDeltaA, fT);
      const RwV2d sB = AlongUV(pBrush->sUVB, pBrush->sUVDeltaB, fT);
      pA->u = sA.x;
      pA->v = sA.y;
      pB->u = sB.x;
      pB->v = sB.y;
    } else {
      pA->u = 0.0f;
      pA->v = 0.0f;
      pB->u = 0.0f;
      pB->v = 0.0f;
    }
    if (iInBatch > kBatchFull && i + 1 < iCount) {
      Rt2dDrawBatch(iInBatch, uFlags, rt2dPRIMTRISTRIP, Rt2dGetIndexTable(), iInBatch);
      // Start again from the last point drawn, so the band stays continuous.
      g_asVertices[0] = g_asVertices[iInBatch - 2];
      g_asVertices[1] = g_asVertices[iInBatch - 1];
      iInBatch = 2;
    }
  }
  // At least four vertices are waiting here: a path has two nodes or more, and a batch is cut only
  // when another node follows.
  Rt2dDrawBatch(iInBatch, uFlags, rt2dPRIMTRISTRIP, Rt2dGetIndexTable(), iInBatch);
}

}  // namespace

RwIm3DVertex* Rt2dGetVertexBuffer(void) { return g_asVertices; }

RwUInt32 Rt2dPackColour(RwReal fRed, RwReal fGreen, RwReal fBlue, RwReal fAlpha) {
  // A NaN fails the first comparison and becomes 0, so the cast sees only values between 0 and
  // 255. 127.9 gives 127.
  auto Byte = [](RwReal f) -> RwUInt32 {
    // Colours are interpolated between bytes, so they stay within 0 to 255 but for rounding.
    if (!(f > 0.0f)) return 0;
    if (f >= 255.0f) return 255;
    return static_cast<RwUInt32>(f);
  };
  return (Byte(fAlpha) << 24) | (Byte(fRed) << 16) | (Byte(fGreen) << 8) | Byte(fBlue);
}

RwBool Rt2dDrawBatch(RwInt32 iCount, RwUInt32 uFlags, RwInt32 iPrimType, RwImVertexIndex* pIndices,
                     RwInt32 iNumIndices) {
  if (iCount <= 0) {
    return FALSE;
  }
  // The transform opens the immediate-mode batch. When it fails there is nothing to render or end.
  if (RwIm3DTransform(g_asVertices, static_cast<RwUInt32>(iCount), Rt2dDeviceGetWorldMatrix(), uFlags) == nullptr) {
    return FALSE;
  }
  const RwBool bDrawn = RwIm3DRenderIndexedPrimitive(iPrimType, pIndices, iNumIndices);
  // Ends the batch whether or not the primitive was drawn; the result is kept beforehand so it can
  // still be returned.
  RwIm3DEnd();
  return bDrawn;
}

RwBool Rt2dBrushModuleOpen(void) {
  g_pBrushList = RwFreeListCreate(sizeof(Rt2dBrush), kBrushesPerBlock, 16);
  return g_pBrushList != nullptr;
}

void Rt2dBrushModuleClose(void) {
  if (g_pBrushList != nullptr) {
    RwFreeListDestroy(g_pBrushList);
    g_pBrushList = nullptr;
  }
}

Rt2dBrush* Rt2dBrushCreate(void) {
  if (g_pBrushList == nullptr) {
    return nullptr;
  }
  Rt2dBrush* pBrush = static_cast<Rt2dBrush*>(RwFreeListAlloc(g_pBrushList));
  if (pBrush == nullptr) {
    return nullptr;
  }
  *pBrush = Rt2dBrush{};
  const RwRGBA sWhite = {255, 255, 255, 255};
  const RwV2d sZero = {0.0f, 0.0f};
  // The setters also settle the flags: four equal colours clear rt2dBRUSHSHADED and four equal
  // coordinates clear rt2dBRUSHTEXTURED.
  Rt2dBrushSetRGBA(pBrush, &sWhite, &sWhite, &sWhite, &sWhite);
  Rt2dBrushSetUV(pBrush, &sZero, &sZero, &sZero, &sZero);
  pBrush->pTexture = nullptr;
  pBrush->fHalfWidth = 0.5f;
  // This first reference belongs to the caller, who gives it up with Rt2dBrushDestroy.
  pBrush->iRefCount = 1;
  return pBrush;
}

// Drops one reference. FALSE means a null brush or one that others still hold; TRUE means it was
// freed.
RwBool Rt2dBrushDestroy(Rt2dBrush* pBrush) {
  if (pBrush == nullptr) {
    return FALSE;
  }
  if (--pBrush->iRefCount > 0) {
    return FALSE;
  }
  if (pBrush->pTexture != nullptr) {
    RwTextureDestroy(pBrush->pTexture);
    pBrush->pTexture = nullptr;
  }
  if (g_pBrushList != nullptr) {
    RwFreeListFree(g_pBrushList, pBrush);
  }
  return TRUE;
}

Rt2dBrush* Rt2dBrushAddRef(Rt2dBrush* pBrush) {
  if (pBrush != nullptr) {
    pBrush->iRefCount++;
  }
  return pBrush;
}

// Colours go round the box: pC0 at least x and least y, pC1 at greatest x and least y, pC2 at
// greatest x and y, pC3 above pC0. Edge B therefore runs from pC0 to pC1 and edge A from pC3 to
// pC2.
Rt2dBrush* Rt2dBrushSetRGBA(Rt2dBrush* pBrush, const RwRGBA* pC0, const RwRGBA* pC1, const RwRGBA* pC2,
                            const RwRGBA* pC3) {
  const Rt2dColourF s0 = ColourOf(pC0), s1 = ColourOf(pC1), s2 = ColourOf(pC2), s3 = ColourOf(pC3);
  pBrush->sColourA = s3;
  pBrush->sColourDeltaA = Delta(s2, s3);
  pBrush->sColourB = s0;
  pBrush->sColourDeltaB = Delta(s1, s0);
  // The flat colour is used when the brush is not shaded, which means all four are equal, so any
  // of them would serve.
  pBrush->sColour = *pC3;
  auto Same = [](const RwRGBA* pA, const RwRGBA* pB) {
    return pA->red == pB->red && pA->green == pB->green && pA->blue == pB->blue && pA->alpha == pB->alpha;
  };
  if (Same(pC0, pC1) && Same(pC0, pC2) && Same(pC0, pC3)) {
    pBrush->iFlags &= ~rt2dBRUSHSHADED;
  } else {
    pBrush->iFlags |= rt2dBRUSHSHADED;
  }
  return pBrush;
}

// Corners are laid out as in Rt2dBrushSetRGBA. Rt2dBrushSetTexture writes the same flag, so the
// later of the two calls decides it.
Rt2dBrush* Rt2dBrushSetUV(Rt2dBrush* pBrush, const RwV2d* pUV0, const RwV2d* pUV1, const RwV2d* pUV2,
                          const RwV2d* pUV3) {
  pBrush->sUVA = *pUV3;
  pBrush->sUVDeltaA = {pUV2->x - pUV3->x, pUV2->y - pUV3->y};
  pBrush->sUVB = *pUV0;
  pBrush->sUVDeltaB = {pUV1->x - pUV0->x, pUV1->y - pUV0->y};
  const RwBool bVaries = pBrush->sUVDeltaA.x != 0.0f || pBrush->sUVDeltaA.y != 0.0f ||
                         pBrush->sUVDeltaB.x != 0.0f || pBrush->sUVDeltaB.y != 0.0f;
  if (bVaries) {
    pBrush->iFlags |= rt2dBRUSHTEXTURED;
  } else {
    pBrush->iFlags &= ~rt2dBRUSHTEXTURED;
  }
  return pBrush;
}

Rt2dBrush* Rt2dBrushSetTexture(Rt2dBrush* pBrush, RwTexture* pTexture) {
  if (pTexture != nullptr) {
    // The new reference is taken before the old one is dropped, so setting the texture the brush
    // already holds cannot free it in between.
    RwTextureAddRef(pTexture);
    pBrush->iFlags |= rt2dBRUSHTEXTURED;
  } else {
    pBrush->iFlags &= ~rt2dBRUSHTEXTURED;
  }
  if (pBrush->pTexture != nullptr) {
    RwTextureDestroy(pBrush->pTexture);
  }
  pBrush->pTexture = pTexture;
  return pBrush;
}

// Half the band's width, in the units of the path; 0.5 gives a band one unit across.
Rt2dBrush* Rt2dBrushSetWidth(Rt2dBrush* pBrush, RwReal fHalfWidth) {
  pBrush->fHalfWidth = fHalfWidth;
  return pBrush;
}

RwReal Rt2dBrushGetWidth(const Rt2dBrush* pBrush) { return pBrush->fHalfWidth; }

Rt2dPath* Rt2dPathFill(Rt2dPath* pPath, Rt2dBrush* pBrush) {
  if (pPath == nullptr || pBrush == nullptr) {
    return nullptr;
  }
  const RwReal fZ = Rt2dDeviceGetLayerDepth();
  for (const Rt2dPath* pSub = pPath; pSub != nullptr; pSub = pSub->pNext) {
    // Open sub-paths are passed over, since a fill needs a closed outline.
    if (!pSub->bClosed) {
      continue;
    }
    const Rt2dPath* pDrawn = DrawableOf(pSub);
    // A sub-path that cannot be flattened is left out and the rest are still drawn; the path is
    // returned all the same.
    if (pDrawn == nullptr) {
      continue;
    }
    SetRenderStates(pBrush);
    FillSubPath(pDrawn, pBrush, fZ);
  }
  return pPath;
}

// Draws open and closed sub-paths alike, at one layer depth read before the loop.
Rt2dPath* Rt2dPathStroke(Rt2dPath* pPath, Rt2dBrush* pBrush) {
  if (pPath == nullptr || pBrush == nullptr) {
    return nullptr;
  }
  const RwReal fZ = Rt2dDeviceGetLayerDepth();
  for (const Rt2dPath* pSub = pPath; pSub != nullptr; pSub = pSub->pNext) {
    const Rt2dPath* pDrawn = DrawableOf(pSub);
    if (pDrawn == nullptr) {
      continue;
    }
    SetRenderStates(pBrush);
    StrokeSubPath(pDrawn, pBrush, fZ);
  }
  return pPath;
}
