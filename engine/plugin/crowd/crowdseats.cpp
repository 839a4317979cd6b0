// The crowd's geometry: the stand's triangles paired into quads, the seat rows raised on
// them, and the crowd atomic with its 64 materials and world box.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/os/os.h"
#include "engine/plugin/crowd/crowd_local.h"
#include "engine/plugin/random/random.h"

namespace {

// One stand quad being made: its triangles' corners and materials.
struct StandQuad {
  // Corners run BL, BR, TL here and TR, TL, BR in auSecond for a paired quad. A lone triangle
  // keeps its own order here and has one vertex three times in auSecond.
  RwUInt16 auFirst[3];
  RwUInt16 auSecond[3];
  RwInt16 iFirstMaterial;
  RwInt16 iSecondMaterial;
};

bool Contains(const RwUInt16 au[3], RwUInt16 u) { return au[0] == u || au[1] == u || au[2] == u; }

// The corners a and b share (in a's order) when they share exactly two; FALSE otherwise.
bool SharedEdge(const RwUInt16 auA[3], const RwUInt16 auB[3], RwUInt16* puShared, RwUInt16* puOwnA,
                RwUInt16* puOwnB) {
  // The count runs past two so that triangles sharing all three corners are told apart from a real
  // pair; only the first two are stored.
  int iShared = 0;
  for (int i = 0; i < 3; ++i) {
    if (Contains(auB, auA[i])) {
      if (iShared < 2) puShared[iShared] = auA[i];
      ++iShared;
    } else {
      *puOwnA = auA[i];
    }
  }
  // A corner repeated within a counts twice: a = {5, 5, 7} against b = {5, 8, 9} gives two hits on
  // vertex 5, which is no edge.
  if (iShared != 2 || puShared[0] == puShared[1]) return false;
  for (int i = 0; i < 3; ++i) {
    if (auB[i] != puShared[0] && auB[i] != puShared[1]) {
      *puOwnB = auB[i];
      return true;
    }
  }
  // Reached when b holds nothing but the shared corners, as {1, 2, 2} does against the edge 1-2.
  return false;
}

// The quad's corners named from their texture coordinates: the two of smaller v on top, the
// smaller u of a pair on the left (on equal u, the corner listed later). Listed: the shared
// pair, a's own corner, b's own corner.
void NameCorners(const RwTexCoords* psUV, const RwUInt16 auListed[4], RwUInt16* puTL, RwUInt16* puTR,
                 RwUInt16* puBL, RwUInt16* puBR) {
  // These hold positions in auListed, not vertex numbers. They have room for four because ties in
  // v can send every corner to the bottom.
  int aiTop[4], aiBottom[4];
  int iTop = 0, iBottom = 0;
  for (int i = 0; i < 4; ++i) {
    int iLarger = 0;
    for (int j = 0; j < 4; ++j) {
      if (j != i && psUV[auListed[j]].v > psUV[auListed[i]].v) ++iLarger;
    }
    // With v of 0, 1, 1, 0 the two zeros each see two larger values and go on top. With 0, 0, 0, 1
    // no corner sees more than one, so the top stays empty and the tie rule below decides.
    if (iLarger >= 2) {
      aiTop[iTop++] = i;
    } else {
      aiBottom[iBottom++] = i;
    }
  }
  if (iTop != 2) {
    // Corners tied in v: the two of smallest v (the earlier listed on a tie) make the top.
    int aiOrder[4] = {0, 1, 2, 3};
    std::stable_sort(aiOrder, aiOrder + 4,
                     [&](int a, int b) { return psUV[auListed[a]].v < psUV[auListed[b]].v; });
    // Min and max put each pair back in listed order, which split needs for its rule on equal u.
    aiTop[0] = std::min(aiOrder[0], aiOrder[1]);
    aiTop[1] = std::max(aiOrder[0], aiOrder[1]);
    aiBottom[0] = std::min(aiOrder[2], aiOrder[3]);
    aiBottom[1] = std::max(aiOrder[2], aiOrder[3]);
  }
  // Of a pair listed (i, j) with i before j, j is left unless i's u is smaller.
  auto split = [&](const int* aiPair, RwUInt16* puLeft, RwUInt16* puRight) {
    const RwUInt16 uEarly = auListed[aiPair[0]], uLate = auListed[aiPair[1]];
    if (psUV[uEarly].u < psUV[uLate].u) {
      *puLeft = uEarly;
      *puRight = uLate;
    } else {
      *puLeft = uLate;
      *puRight = uEarly;
    }
  };
  split(aiTop, puTL, puTR);
  split(aiBottom, puBL, puBR);
}

// The triangles of each vertex, in triangle order, as offsets into one list.
struct VertexTriangles {
  // One entry more than there are vertices: the triangles of vertex v lie in aiTriangles from
  // aiStart[v] up to, not including, aiStart[v + 1].
  std::vector<RwInt32> aiStart;
  std::vector<RwInt32> aiTriangles;
};

// Works as a counting sort in two passes: count the triangles at each vertex, turn the counts into
// offsets, then fill. Both passes must skip the same corners, or the offsets would not match what
// is written.
VertexTriangles TrianglesOfVertices(const RpGeometry* pStand) {
  VertexTriangles s;
  const RwInt32 iVertices = pStand->iNumVertices;
  s.aiStart.assign(static_cast<size_t>(iVertices) + 1, 0);
  const RpTriangle* psTriangles = pStand->pTriangles;
  for (RwInt32 t = 0; t < pStand->iNumTriangles; ++t) {
    const RwUInt16* au = psTriangles[t].auVertIndex;
    for (int k = 0; k < 3; ++k) {
      // Corners beyond the vertex count are passed over, and a repeated corner counts once: in {4,
      // 4, 6} the second 4 is found earlier and skipped. The count goes one slot up so that the
      // running sum yields starts.
      if (au[k] < iVertices && std::find(au, au + k, au[k]) == au + k) ++s.aiStart[au[k] + 1];
    }
  }
  // Counts of 2, 0 and 1 become the offsets 0, 2, 2, 3.
  for (RwInt32 v = 0; v < iVertices; ++v) s.aiStart[v + 1] += s.aiStart[v];
  s.aiTriangles.resize(static_cast<size_t>(s.aiStart[iVertices]));
  // Write positions, moved on as the lists fill, while aiStart keeps the starts.
  std::vector<RwInt32> aiFill(s.aiStart.begin(), s.aiStart.end() - 1);
  // Triangles are visited in rising order, so each vertex's list ascends; FindPartner's early exit
  // depends on that.
  for (RwInt32 t = 0; t < pStand->iNumTriangles; ++t) {
    const RwUInt16* au = psTriangles[t].auVertIndex;
    for (int k = 0; k < 3; ++k) {
      if (au[k] < iVertices && std::find(au, au + k, au[k]) == au + k) {
        s.aiTriangles[static_cast<size_t>(aiFill[au[k]]++)] = t;
      }
    }
  }
  return s;
}

// The first free triangle after a that shares a diagonal edge (in texture space) with it;
// -1 when none does.
RwInt32 FindPartner(const RpGeometry* pStand, const VertexTriangles& sByVertex, const std::vector<bool>& abUsed,
                    RwInt32 iA) {
  const RwTexCoords* psUV = pStand->apTexCoords[0];
  const RwUInt16* auA = pStand->pTriangles[iA].auVertIndex;
  // The lowest partner over the lists of a's three corners. A triangle sharing an edge with a has
  // to appear in those lists, so the rest of the stand need not be searched.
  RwInt32 iBest = -1;
  for (int k = 0; k < 3; ++k) {
    const RwUInt16 uVertex = auA[k];
    if (uVertex >= pStand->iNumVertices) continue;
    for (RwInt32 p = sByVertex.aiStart[uVertex]; p < sByVertex.aiStart[uVertex + 1]; ++p) {
      const RwInt32 iB = sByVertex.aiTriangles[static_cast<size_t>(p)];
      // CrowdPrepareStand walks upwards, so triangles before iA are already taken or were found to
      // have no partner.
      if (iB <= iA || abUsed[static_cast<size_t>(iB)]) continue;
      if (iBest >= 0 && iB >= iBest) break;  // each list ascends
      RwUInt16 auShared[2], uOwnA = 0, uOwnB = 0;
      if (!SharedEdge(auA, pStand->pTriangles[iB].auVertIndex, auShared, &uOwnA, &uOwnB)) continue;
      if (auShared[0] >= pStand->iNumVertices || auShared[1] >= pStand->iNumVertices) continue;
      const RwTexCoords& s0 = psUV[auShared[0]];
      const RwTexCoords& s1 = psUV[auShared[1]];
      // In a quad with texture corners (0,0), (1,0), (0,1), (1,1) the diagonal differs in both u
      // and v. An outer edge such as (0,0)-(1,0) agrees in one, and the triangle across it belongs
      // to a neighbouring quad.
      if (s0.u != s1.u && s0.v != s1.v) {
        // The first match in an ascending list is that list's lowest; the remaining corners can
        // only bring a lower one.
        iBest = iB;
        break;
      }
    }
  }
  return iBest;
}

// The indices are unsigned, so the upper bound is the only one to test.
bool VerticesInRange(const RwUInt16* au, RwInt32 iVertices) {
  return au[0] < iVertices && au[1] < iVertices && au[2] < iVertices;
}

// Triangle pair q of a prepared stand: its four corners.
struct QuadCorners {
  RwUInt16 uTL, uTR, uBL, uBR;
};
// Reads back the layout CrowdPrepareStand writes: quad q is triangles 2q and 2q + 1. For a lone
// triangle the corners mean nothing, so CrowdStandQuadIsWhole has to be asked first.
QuadCorners CornersOf(const RpGeometry* pStand, RwInt32 iQuad) {
  const RwUInt16* auFirst = pStand->pTriangles[2 * iQuad].auVertIndex;
  const RwUInt16* auSecond = pStand->pTriangles[2 * iQuad + 1].auVertIndex;
  return {auFirst[2], auSecond[0], auFirst[0], auFirst[1]};
}

RwRGBA ColourBetween(RwRGBA sTop, RwRGBA sBottom, RwReal t) {
  auto mix = [t](RwUInt8 a, RwUInt8 b) {
    // The step is cut towards zero: from 100 to 201 at t = 0.5 it is 50, giving 150. The clamp
    // holds the result in a byte when t falls slightly outside 0 to 1.
    const RwInt32 i = static_cast<RwInt32>(a) + static_cast<RwInt32>(t * static_cast<RwReal>(b - a));
    return static_cast<RwUInt8>(std::clamp(i, 0, 255));
  };
  return {mix(sTop.red, sBottom.red), mix(sTop.green, sBottom.green), mix(sTop.blue, sBottom.blue),
          mix(sTop.alpha, sBottom.alpha)};
}

RwV3d Lerp(const RwV3d& a, const RwV3d& b, RwReal t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// Whole quads with their seat rows, in quad order.
RwInt32 WholeQuads(const RpGeometry* pStand) {
  // An odd last triangle is dropped by the division. Quads made from lone triangles are still in
  // this number; QuadSeatRows gives them no rows.
  return pStand->apTexCoords[0] != nullptr ? pStand->iNumTriangles / 2 : 0;
}

// For a quad that is not whole, piFirst and piLast are left untouched, so callers set them to an
// empty range beforehand.
RwInt32 QuadSeatRows(const RpGeometry* pStand, RwInt32 iQuad, RwUInt32 uRowsPerV, RwInt32* piFirst,
                     RwInt32* piLast) {
  if (!CrowdStandQuadIsWhole(pStand, iQuad)) return 0;
  const QuadCorners c = CornersOf(pStand, iQuad);
  const RwTexCoords* psUV = pStand->apTexCoords[0];
  // Rows are measured on the left edge alone; CrowdBuildSeats applies the same fraction to the
  // right edge.
  return CrowdSeatRows(psUV[c.uTL].v, psUV[c.uBL].v, uRowsPerV, piFirst, piLast);
}

// Ordered triangles of one mesh: by their three indices in ascending order.
void SortMeshTriangles(RpMesh* pMesh) {
  if (pMesh->puIndices == nullptr || pMesh->uNumIndices < 6) return;
  struct Tri {
    RwUInt16 au[3];
    RwUInt16 auKey[3];
  };
  // Indices left over after the last whole triangle stay where they are.
  const RwUInt32 uCount = pMesh->uNumIndices / 3;
  std::vector<Tri> as(uCount);
  for (RwUInt32 i = 0; i < uCount; ++i) {
    Tri& s = as[i];
    std::memcpy(s.au, pMesh->puIndices + 3 * i, sizeof(s.au));
    // The key is a sorted copy, so the winding survives: {6, 4, 5} is ordered as {4, 5, 6} but
    // written back as {6, 4, 5}.
    std::memcpy(s.auKey, s.au, sizeof(s.au));
    std::sort(s.auKey, s.auKey + 3);
  }
  // Seat n owns vertices 4n to 4n + 3, so this order puts a mesh's seats back in the order they
  // were built, each seat's two triangles together. CrowdBoxRuns then boxes neighbours in that
  // order.
  std::stable_sort(as.begin(), as.end(), [](const Tri& a, const Tri& b) {
    return std::lexicographical_compare(a.auKey, a.auKey + 3, b.auKey, b.auKey + 3);
  });
  for (RwUInt32 i = 0; i < uCount; ++i) std::memcpy(pMesh->puIndices + 3 * i, as[i].au, sizeof(as[i].au));
}

// Empty slots are skipped, so an array filled only part of the way can be released too.
void DestroyMaterials(RpMaterial** ppMaterials) {
  for (RwUInt32 i = 0; i < rpCROWDMATERIALS; ++i) {
    if (ppMaterials[i] != nullptr) RpMaterialDestroy(ppMaterials[i]);
    ppMaterials[i] = nullptr;
  }
}

}  // namespace

// Row k stands at v = k / uRowsPerV and needs the whole step below it, hence the last row is one
// less than the floor. From v 0 to 1 at 10 rows per unit, rows 0 to 9 make 10 seats.
RwInt32 CrowdSeatRows(RwReal fTopV, RwReal fBottomV, RwUInt32 uRowsPerV, RwInt32* piFirst, RwInt32* piLast) {
  *piFirst = 0;
  *piLast = -1;
  const RwReal d = static_cast<RwReal>(uRowsPerV);
  // Products in single precision, as the rows were laid out: 10 x 0.1 is row 1, not 2.
  const RwReal fFirst = d * fTopV;
  const RwReal fLast = d * fBottomV;
  // Written as a negated comparison so that a NaN is refused as well. The bound of a million keeps
  // the conversions to integer in range.
  if (!(fBottomV > fTopV) || !std::isfinite(fFirst) || !std::isfinite(fLast) || std::fabs(fFirst) > 1.0e6f ||
      std::fabs(fLast) > 1.0e6f) {
    return 0;
  }
  *piFirst = static_cast<RwInt32>(std::ceil(fFirst));
  *piLast = static_cast<RwInt32>(std::floor(fLast)) - 1;
  // A band thinner than a row step can hold none: v 0.12 to 0.18 at 10 rows gives first 2 and last
  // 0, and the count is 0.
  return *piLast >= *piFirst ? *piLast - *piFirst + 1 : 0;
}

// Rounds to the nearest whole number of figure columns: u 0.25 to 0.75 at 10 columns per unit
// gives 5. When the right u is the smaller, the width is negative.
RwInt32 CrowdSeatWidth(RwReal fLeftU, RwReal fRightU, RwUInt32 uColumnsPerU) {
  const RwReal f = std::floor((fRightU - fLeftU) * static_cast<RwReal>(uColumnsPerU) + 0.5f);
  // A NaN would pass through the clamp and cannot be converted to an integer.
  if (!std::isfinite(f)) return 0;
  return static_cast<RwInt32>(std::clamp(f, -1.0e6f, 1.0e6f));
}

// Rewrites the stand's own triangles and mesh indices in place, so that quad q becomes triangles
// 2q and 2q + 1. Returns the number of quads, or -1 with the stand unchanged when it lacks the
// data.
RwInt32 CrowdPrepareStand(RpGeometry* pStand) {
  const RwTexCoords* psUV = pStand->apTexCoords[0];
  const RwInt32 iTriangles = pStand->pTriangles != nullptr ? pStand->iNumTriangles : 0;
  // Native stands keep no positions to raise seats from.
  if (psUV == nullptr || iTriangles <= 0 || pStand->iNumMorphTargets < 1 || pStand->pMorphTargets == nullptr ||
      pStand->pMorphTargets[0].pVerts == nullptr) {
    return -1;
  }
  const RwInt32 iVertices = pStand->iNumVertices;
  // Built from the triangles as they came. Nothing in the stand is written until the pairing is
  // finished, so these lists stay true throughout the loop.
  const VertexTriangles sByVertex = TrianglesOfVertices(pStand);
  std::vector<bool> abUsed(static_cast<size_t>(iTriangles), false);
  std::vector<StandQuad> asPaired, asSingle;
  for (RwInt32 iA = 0; iA < iTriangles; ++iA) {
    if (abUsed[static_cast<size_t>(iA)]) continue;
    abUsed[static_cast<size_t>(iA)] = true;
    const RpTriangle& sA = pStand->pTriangles[iA];
    // A triangle with a corner out of range has no texture coordinates to compare, so it is kept
    // as a lone one.
    const RwInt32 iB = VerticesInRange(sA.auVertIndex, iVertices) ? FindPartner(pStand, sByVertex, abUsed, iA) : -1;
    if (iB < 0) {
      // One vertex repeated three times makes an empty second triangle, the mark by which
      // CrowdStandQuadIsWhole knows a lone triangle.
      const RwUInt16 u = sA.auVertIndex[0];
      asSingle.push_back({{sA.auVertIndex[0], sA.auVertIndex[1], sA.auVertIndex[2]}, {u, u, u}, sA.iMatIndex,
                          sA.iMatIndex});
      continue;
    }
    abUsed[static_cast<size_t>(iB)] = true;
    const RpTriangle& sB = pStand->pTriangles[iB];
    RwUInt16 auListed[4], uOwnA = 0, uOwnB = 0;
    // FindPartner has already accepted this pair, so the call is only for the corners and its
    // result is not tested.
    SharedEdge(sA.auVertIndex, sB.auVertIndex, auListed, &uOwnA, &uOwnB);
    auListed[2] = uOwnA;
    auListed[3] = uOwnB;
    RwUInt16 uTL, uTR, uBL, uBR;
    NameCorners(psUV, auListed, &uTL, &uTR, &uBL, &uBR);
    asPaired.push_back({{uBL, uBR, uTL}, {uTR, uTL, uBR}, sA.iMatIndex, sB.iMatIndex});
  }
  // Two triangle slots a quad: lone triangles keep theirs only while there is room.
  std::vector<StandQuad> asQuads = asPaired;
  for (const StandQuad& s : asSingle) {
    // A lone triangle fills two slots but brought one. Five triangles with one pair and three lone
    // ones have room for two quads: the pair and the first lone triangle. The result is always
    // half the triangle count, rounded down.
    if (static_cast<RwInt32>(asQuads.size()) >= iTriangles / 2) break;
    asQuads.push_back(s);
  }
  // The meshes below take quads in material order, so the quads must be grouped the same way.
  // Being stable, the sort keeps pairs ahead of lone triangles within a material.
  std::stable_sort(asQuads.begin(), asQuads.end(),
                   [](const StandQuad& a, const StandQuad& b) { return a.iFirstMaterial < b.iFirstMaterial; });
  const RwInt32 iQuads = static_cast<RwInt32>(asQuads.size());
  for (RwInt32 q = 0; q < iQuads; ++q) {
    RpTriangle& sFirst = pStand->pTriangles[2 * q];
    RpTriangle& sSecond = pStand->pTriangles[2 * q + 1];
    std::memcpy(sFirst.auVertIndex, asQuads[q].auFirst, sizeof(sFirst.auVertIndex));
    std::memcpy(sSecond.auVertIndex, asQuads[q].auSecond, sizeof(sSecond.auVertIndex));
    sFirst.iMatIndex = asQuads[q].iFirstMaterial;
    sSecond.iMatIndex = asQuads[q].iSecondMaterial;
  }
  // The meshes: one triangle list per material, in material order, takes the next quads.
  RpMeshHeader* pHeader = pStand->pMesh;
  // Only a triangle list has six indices per quad; strip meshes keep their indices as they are.
  if (pHeader != nullptr && RpMeshHeaderFlagsToPrimType(pHeader->uFlags) == rwPRIMTYPETRILIST) {
    RpMesh* psMeshes = RpMeshHeaderGetMeshes(pHeader);
    RwInt32 q = 0;
    for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
      RpMesh& sMesh = psMeshes[m];
      if (RpMaterial* pMaterial = RpGeometryGetMaterial(pStand, static_cast<RwInt32>(m))) {
        sMesh.pMaterial = pMaterial;
      }
      if (sMesh.puIndices == nullptr) continue;
      // q carries on from mesh to mesh. A mesh of 15 indices takes two quads and leaves its last
      // three indices alone.
      for (RwUInt32 k = 0; k < sMesh.uNumIndices / 6 && q < iQuads; ++k, ++q) {
        std::memcpy(sMesh.puIndices + 6 * k, pStand->pTriangles[2 * q].auVertIndex, 3 * sizeof(RwUInt16));
        std::memcpy(sMesh.puIndices + 6 * k + 3, pStand->pTriangles[2 * q + 1].auVertIndex, 3 * sizeof(RwUInt16));
      }
    }
  }
  // Marks the geometry as changed, so that data instanced earlier is made again from the new
  // triangles.
  pStand->uLockedSinceLastInst |= rpGEOMETRYLOCKALL;
  return iQuads;
}

RwBool CrowdStandQuadIsWhole(const RpGeometry* pStand, RwInt32 iQuad) {
  if (iQuad < 0 || 2 * iQuad + 1 >= pStand->iNumTriangles || pStand->apTexCoords[0] == nullptr) return FALSE;
  const RwUInt16* au = pStand->pTriangles[2 * iQuad + 1].auVertIndex;
  // The second triangle of a lone triangle's quad, as CrowdPrepareStand writes it.
  if (au[0] == au[1] && au[1] == au[2]) return FALSE;
  return VerticesInRange(au, pStand->iNumVertices) &&
         VerticesInRange(pStand->pTriangles[2 * iQuad].auVertIndex, pStand->iNumVertices);
}

// Counts through QuadSeatRows, as CrowdBuildSeats does, so the geometry sized from this number
// fits the seats written. Past the limit it is a partial count, good only for the comparison.
RwInt32 CrowdCountSeats(const RpGeometry* pStand, RwUInt32 uRowsPerV) {
  RwInt32 iSeats = 0;
  for (RwInt32 q = 0; q < WholeQuads(pStand); ++q) {
    RwInt32 iFirst = 0, iLast = -1;
    iSeats += QuadSeatRows(pStand, q, uRowsPerV, &iFirst, &iLast);
    if (iSeats > static_cast<RwInt32>(rpCROWDMAXSEATS)) return iSeats;  // no need to count on
  }
  return iSeats;
}

// Expects a stand that CrowdPrepareStand has been through. The caller owns the result, which is
// still locked and without materials; CrowdBuildSections sets those and unlocks it.
RpGeometry* CrowdBuildSeats(const RpGeometry* pStand, const RpCrowdParam* psParam, const RwV3d* pvHeight) {
  const RwInt32 iSeats = CrowdCountSeats(pStand, psParam->uRowsPerV);
  if (iSeats <= 0) {
    RwOsLogError("RpCrowdCreate: the stand makes no seats");
    return nullptr;
  }
  if (iSeats > static_cast<RwInt32>(rpCROWDMAXSEATS)) {
    RwOsLogError("RpCrowdCreate: the stand makes %d seats, more than %u", iSeats, rpCROWDMAXSEATS);
    return nullptr;
  }
  // The column count is used as a divisor and a modulus below, so zero is refused before anything
  // is allocated.
  if (psParam->uTextureColumns == 0) {
    RwOsLogError("RpCrowdCreate: a crowd texture of no figure columns");
    return nullptr;
  }
  // Seats share no vertices: each has four of its own, for its own texture start and colours, and
  // two triangles.
  RpGeometry* pSeats =
      RpGeometryCreate(4 * iSeats, 2 * iSeats, rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYPRELIT);
  if (pSeats == nullptr) {
    CrowdNoMemory(static_cast<size_t>(iSeats) * 4 * (sizeof(RwV3d) + sizeof(RwTexCoords) + sizeof(RwRGBA)));
    return nullptr;
  }
  const RwTexCoords* psUV = pStand->apTexCoords[0];
  const RwRGBA* psColours = pStand->pPreLitLum;
  const RwV3d* pvPositions = pStand->pMorphTargets[0].pVerts;
  RwV3d* pvOut = pSeats->pMorphTargets[0].pVerts;
  RwTexCoords* psUVOut = pSeats->apTexCoords[0];
  RwRGBA* psColourOut = pSeats->pPreLitLum;
  const RwReal d = static_cast<RwReal>(psParam->uRowsPerV);
  const RwUInt32 e = psParam->uTextureColumns;
  const RwReal fE = static_cast<RwReal>(e);
  const RwV3d H = *pvHeight;
  const RwRGBA sWhite = {255, 255, 255, 255};
  RwInt32 iSeat = 0;
  for (RwInt32 q = 0; q < WholeQuads(pStand); ++q) {
    RwInt32 iFirst = 0, iLast = -1;
    if (QuadSeatRows(pStand, q, psParam->uRowsPerV, &iFirst, &iLast) == 0) continue;
    const QuadCorners c = CornersOf(pStand, q);
    const RwV3d &TL = pvPositions[c.uTL], &TR = pvPositions[c.uTR], &BL = pvPositions[c.uBL],
                &BR = pvPositions[c.uBR];
    const RwReal vT = psUV[c.uTL].v, vB = psUV[c.uBL].v;
    // The side of the stand the figures face decides the winding.
    const RwV3d vDown = {TL.x - BL.x, TL.y - BL.y, TL.z - BL.z};
    const RwV3d vAcross = {BR.x - BL.x, BR.y - BL.y, BR.z - BL.z};
    RwV3d vNormal;
    RwV3dCrossProduct(&vNormal, &vDown, &H);
    // With across (1,0,0), height (0,1,0) and the top corner at (0,1,-1) from the bottom one, the
    // product is (1,0,0) and no swap is needed; the figures face +z, towards the bottom edge. With
    // the top at (0,1,1) it turns negative, and the swap makes them face the bottom edge again.
    const bool bSwap = RwV3dDotProduct(&vNormal, &vAcross) < 0.0f;
    for (RwInt32 k = iFirst; k <= iLast; ++k, ++iSeat) {
      // The row's place between top and bottom: row 3 of 10 between v 0 and 1 gives 0.3. The
      // divisor is not zero, since CrowdSeatRows yields no rows unless the bottom v is larger.
      const RwReal t = (static_cast<RwReal>(k) / d - vT) / (vB - vT);
      const RwV3d vLeft = Lerp(TL, BL, t), vRight = Lerp(TR, BR, t);
      const RwReal uLeft = psUV[c.uTL].u + t * (psUV[c.uBL].u - psUV[c.uTL].u);
      const RwReal uRight = psUV[c.uTR].u + t * (psUV[c.uBR].u - psUV[c.uTR].u);
      const RwInt32 S = CrowdSeatWidth(uLeft, uRight, psParam->uColumnsPerU);
      // A random first column keeps rows from repeating the same figures. With 8 columns, a start
      // at 3 and a width of 12, u runs from 0.375 to 1.875, so the strip goes on past the
      // texture's edge.
      const RwReal u0 = static_cast<RwReal>(RpRandom() % e) / fE;
      const RwReal u1 = u0 + static_cast<RwReal>(S) / fE;
      const RwInt32 K = 4 * iSeat;
      pvOut[K + 0] = vLeft;
      pvOut[K + 1] = vRight;
      // Vertices 0 and 1 are the feet on the stand; 2 and 3 are the same points raised by the
      // height, with v 1 at the feet and 0 at the head.
      pvOut[K + 2] = {vLeft.x + H.x, vLeft.y + H.y, vLeft.z + H.z};
      pvOut[K + 3] = {vRight.x + H.x, vRight.y + H.y, vRight.z + H.z};
      psUVOut[K + 0] = {u0, 1.0f};
      psUVOut[K + 1] = {u1, 1.0f};
      psUVOut[K + 2] = {u0, 0.0f};
      psUVOut[K + 3] = {u1, 0.0f};
      const RwRGBA sLeft = psColours != nullptr ? ColourBetween(psColours[c.uTL], psColours[c.uBL], t) : sWhite;
      const RwRGBA sRight = psColours != nullptr ? ColourBetween(psColours[c.uTR], psColours[c.uBR], t) : sWhite;
      // Head and foot share a colour, so the stand's lighting varies along a row but not up a
      // figure.
      psColourOut[K + 0] = psColourOut[K + 2] = sLeft;
      psColourOut[K + 1] = psColourOut[K + 3] = sRight;
      // Indices are 16 bits wide, so four times the seat limit must not exceed 65536.
      const RwUInt16 k0 = static_cast<RwUInt16>(K), k1 = static_cast<RwUInt16>(K + 1),
                     k2 = static_cast<RwUInt16>(K + 2), k3 = static_cast<RwUInt16>(K + 3);
      RpTriangle* psTriangles = pSeats->pTriangles + 2 * iSeat;
      if (bSwap) {
        RpGeometryTriangleSetVertexIndices(pSeats, &psTriangles[0], k0, k2, k1);
        RpGeometryTriangleSetVertexIndices(pSeats, &psTriangles[1], k3, k1, k2);
      } else {
        RpGeometryTriangleSetVertexIndices(pSeats, &psTriangles[0], k0, k1, k2);
        RpGeometryTriangleSetVertexIndices(pSeats, &psTriangles[1], k3, k2, k1);
      }
    }
  }
  RwSphere sSphere;
  RpMorphTargetCalcBoundingSphere(&pSeats->pMorphTargets[0], &sSphere);
  RpMorphTargetSetBoundingSphere(&pSeats->pMorphTargets[0], &sSphere);
  return pSeats;
}

// On success the crowd holds the material array and the atomic, and the atomic its frame and
// geometry. On failure everything made here is released again and FALSE returned.
RwBool CrowdBuildSections(RpCrowd* pCrowd, RpAtomic* pBase) {
  RpCrowdSections& s = pCrowd->sSections;
  const size_t uArray = sizeof(RpMaterial*) * rpCROWDMATERIALS;
  s.ppMaterials = static_cast<RpMaterial**>(RwMalloc(uArray));
  if (s.ppMaterials == nullptr) {
    CrowdNoMemory(uArray);
    return FALSE;
  }
  // Zeroed so that fail can release the array after only some materials have been made.
  std::memset(s.ppMaterials, 0, uArray);
  s.uNumSections = rpCROWDSECTIONS;
  RpAtomic* pAtomic = nullptr;
  RpGeometry* pSeats = nullptr;
  RwFrame* pFrame = nullptr;
  // Releases whatever exists so far, going by which locals are not null; each must therefore stay
  // null until it is made and be cleared when it is handed on.
  auto fail = [&]() {
    if (pAtomic != nullptr) RpAtomicDestroy(pAtomic);
    if (pFrame != nullptr) RwFrameDestroy(pFrame);
    if (pSeats != nullptr) RpGeometryDestroy(pSeats);
    DestroyMaterials(s.ppMaterials);
    RwFree(s.ppMaterials);
    s.ppMaterials = nullptr;
    s.pAtomic = nullptr;
    return FALSE;
  };
  for (RwUInt32 i = 0; i < rpCROWDMATERIALS; ++i) {
    s.ppMaterials[i] = RpMaterialCreate();
    if (s.ppMaterials[i] == nullptr) return fail();
  }
  pAtomic = RpAtomicCreate();
  if (pAtomic == nullptr) return fail();

  // The figure's height in the stand's own space.
  const RpCrowdParam& p = pCrowd->sParam;
  RwV3d vHeight = {p.vHeight.x * p.fHeightScale, p.vHeight.y * p.fHeightScale, p.vHeight.z * p.fHeightScale};
  RwFrame* pBaseFrame = RpAtomicGetFrame(pBase);
  const RwMatrix* pBaseLTM = pBaseFrame != nullptr ? RwFrameGetLTM(pBaseFrame) : nullptr;
  if (pBaseLTM != nullptr) {
    RwMatrix sInverse;
    RwMatrixInvert(&sInverse, pBaseLTM);
    // Transformed as a vector, without the base's translation. Under a base scaled by 2, a height
    // of 3 becomes 1.5 here and is 3 again once the frame places it.
    RwV3dTransformVectors(&vHeight, &vHeight, 1, &sInverse);
  }
  pSeats = CrowdBuildSeats(RpAtomicGetGeometry(pBase), &p, &vHeight);
  if (pSeats == nullptr) return fail();

  // Each seat's two triangles to one of the materials at random.
  for (RwInt32 iSeat = 0; iSeat < pSeats->iNumTriangles / 2; ++iSeat) {
    // Both triangles get the same material; RpCrowdUpdate chooses an animation row per material,
    // so a figure split between two could show halves of different frames.
    RpMaterial* pMaterial = s.ppMaterials[RpRandom() % rpCROWDMATERIALS];
    if (RpGeometryTriangleSetMaterial(pSeats, &pSeats->pTriangles[2 * iSeat], pMaterial) == nullptr ||
        RpGeometryTriangleSetMaterial(pSeats, &pSeats->pTriangles[2 * iSeat + 1], pMaterial) == nullptr) {
      CrowdNoMemory(sizeof(RpMaterial*) * rpCROWDMATERIALS);
      return fail();
    }
  }
  // Unlocking builds the meshes from the triangles' materials, so it has to follow the loop above
  // and precede the sort.
  if (RpGeometryUnlock(pSeats) == nullptr) {
    CrowdNoMemory(static_cast<size_t>(pSeats->iNumTriangles) * 3 * sizeof(RwUInt16));
    return fail();
  }
  RpMesh* psMeshes = RpMeshHeaderGetMeshes(pSeats->pMesh);
  for (RwUInt32 m = 0; m < pSeats->pMesh->uNumMeshes; ++m) SortMeshTriangles(&psMeshes[m]);

  pFrame = RwFrameCreate();
  if (pFrame == nullptr) return fail();
  // The base's placement is copied once; moving the base afterwards does not move the crowd.
  if (pBaseLTM != nullptr) RwFrameTransform(pFrame, pBaseLTM, rwCOMBINEREPLACE);
  RpAtomicSetFrame(pAtomic, pFrame);
  RpAtomicSetGeometry(pAtomic, pSeats, 0);
  // The atomic holds its own reference by now, so this gives up only the local one.
  RpGeometryDestroy(pSeats);
  pSeats = nullptr;

  // The world box: the seats' box with its eight corners placed and boxed again.
  RwBBox sModel;
  RwBBoxCalculate(&sModel, pAtomic->pGeometry->pMorphTargets[0].pVerts, pAtomic->pGeometry->iNumVertices);
  RwV3d avCorners[8];
  // The bits of i choose the sides: i = 5 takes the upper x, the lower y and the upper z.
  for (int i = 0; i < 8; ++i) {
    avCorners[i] = {(i & 1) ? sModel.sup.x : sModel.inf.x, (i & 2) ? sModel.sup.y : sModel.inf.y,
                    (i & 4) ? sModel.sup.z : sModel.inf.z};
  }
  RwV3dTransformPoints(avCorners, avCorners, 8, RwFrameGetLTM(pFrame));
  RwBBoxCalculate(&s.sWorldBox, avCorners, 8);
  s.pAtomic = pAtomic;
  // Needs the atomic and the world box set just before. If it cannot get memory the crowd is still
  // made, with psRuns null.
  CrowdBoxRuns(pCrowd);
  return TRUE;
}

// Can be called again for the same crowd: the old boxes are freed first, and psRuns stays null if
// new ones cannot be made.
void CrowdBoxRuns(RpCrowd* pCrowd) {
  RpCrowdSections& s = pCrowd->sSections;
  if (s.psRuns != nullptr) RwFree(s.psRuns);
  s.psRuns = nullptr;
  const RpGeometry* pSeats = s.pAtomic != nullptr ? RpAtomicGetGeometry(s.pAtomic) : nullptr;
  RwFrame* pFrame = s.pAtomic != nullptr ? RpAtomicGetFrame(s.pAtomic) : nullptr;
  if (pSeats == nullptr || pSeats->pMesh == nullptr || pFrame == nullptr || s.ppMaterials == nullptr ||
      RpMeshHeaderFlagsToPrimType(pSeats->pMesh->uFlags) != rwPRIMTYPETRILIST) {
    return;
  }
  const RpMesh* psMeshes = RpMeshHeaderGetMeshes(pSeats->pMesh);
  const RwUInt32 uMeshes = pSeats->pMesh->uNumMeshes;
  size_t uBoxes = 0;
  for (RwUInt32 m = 0; m < uMeshes; ++m) {
    // Rounded up so that a last, partly filled run gets a box: with runs of 10, 25 triangles would
    // need 3.
    uBoxes += (psMeshes[m].uNumIndices / 3 + rpCROWDRUNTRIANGLES - 1) / rpCROWDRUNTRIANGLES;
  }
  // One block holds the table, an entry per material, followed by the boxes of all runs, so a
  // single free releases both.
  const size_t uSize = sizeof(RpCrowdRuns) * rpCROWDMATERIALS + sizeof(RwBBox) * uBoxes;
  auto* psRuns = static_cast<RpCrowdRuns*>(RwMalloc(uSize));
  if (psRuns == nullptr) {
    CrowdNoMemory(uSize);
    return;
  }
  std::memset(psRuns, 0, uSize);
  RwBBox* psNext = reinterpret_cast<RwBBox*>(psRuns + rpCROWDMATERIALS);
  const RwMatrix* pLTM = RwFrameGetLTM(pFrame);
  const RwV3d* pvModel = pSeats->pMorphTargets[0].pVerts;
  for (RwUInt32 m = 0; m < uMeshes; ++m) {
    const RpMesh& sMesh = psMeshes[m];
    RwUInt32 i = 0;
    while (i < rpCROWDMATERIALS && s.ppMaterials[i] != sMesh.pMaterial) ++i;
    // Boxes already set mean an earlier mesh had this material; the first one keeps the entry.
    if (i == rpCROWDMATERIALS || sMesh.puIndices == nullptr || psRuns[i].psBoxes != nullptr) continue;
    const RwUInt32 uTriangles = sMesh.uNumIndices / 3;
    RpCrowdRuns& sRuns = psRuns[i];
    sRuns.uNumIndices = sMesh.uNumIndices;
    sRuns.uNumRuns = (uTriangles + rpCROWDRUNTRIANGLES - 1) / rpCROWDRUNTRIANGLES;
    sRuns.psBoxes = psNext;
    psNext += sRuns.uNumRuns;
    for (RwUInt32 r = 0; r < sRuns.uNumRuns; ++r) {
      const RwUInt32 uFirst = 3 * r * rpCROWDRUNTRIANGLES;
      // The last run ends with the mesh's last whole triangle.
      const RwUInt32 uEnd = std::min(uFirst + 3 * rpCROWDRUNTRIANGLES, 3 * uTriangles);
      RwV3d avPlaced[3 * rpCROWDRUNTRIANGLES];
      RwInt32 iPlaced = 0;
      for (RwUInt32 k = uFirst; k < uEnd; ++k) {
        const RwUInt16 uVertex = sMesh.puIndices[k];
        if (uVertex < pSeats->iNumVertices) avPlaced[iPlaced++] = pvModel[uVertex];
      }
      if (iPlaced == 0) {
        // A run of no vertex the geometry holds is never left out.
        sRuns.psBoxes[r] = s.sWorldBox;
        continue;
      }
      // The corners themselves are placed before boxing, which fits closer than placing a model
      // box and boxing it again.
      RwV3dTransformPoints(avPlaced, avPlaced, iPlaced, pLTM);
      RwBBoxCalculate(&sRuns.psBoxes[r], avPlaced, iPlaced);
    }
  }
  s.psRuns = psRuns;
}
