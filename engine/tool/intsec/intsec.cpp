// Sphere and box against a triangle.

#include "engine/tool/intsec/intsec.h"

#include <cmath>

namespace {

// Outcode bits: the side of the box a point lies beyond, per axis at most one.
enum Outcode : RwUInt32 {
  kOutSupX = 0x01,
  kOutInfX = 0x02,
  kOutSupY = 0x04,
  kOutInfY = 0x08,
  kOutSupZ = 0x10,
  kOutInfZ = 0x20,
};

RwReal Axis(const RwV3d& v, int iAxis) { return iAxis == 0 ? v.x : (iAxis == 1 ? v.y : v.z); }

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return RwV3d{a.x - b.x, a.y - b.y, a.z - b.z}; }

RwReal Dot(const RwV3d& a, const RwV3d& b) { return RwV3dDotProduct(&a, &b); }

RwV3d Cross(const RwV3d& a, const RwV3d& b) {
  RwV3d sOut;
  RwV3dCrossProduct(&sOut, &a, &b);
  return sOut;
}

// All three on the far side of the sphere along one axis: every vertex beyond the centre
// by at least the radius, or before it by more than the radius (a sign-bit test, so a
// vertex exactly the radius beyond counts as outside).
bool SphereAxisRejects(const RwReal afD[3], RwReal fRadius) {
  const bool bAllAbove = !std::signbit(afD[0]) && !std::signbit(afD[1]) && !std::signbit(afD[2]) &&
                         !std::signbit(afD[0] - fRadius) && !std::signbit(afD[1] - fRadius) &&
                         !std::signbit(afD[2] - fRadius);
  const bool bAllBelow = std::signbit(afD[0]) && std::signbit(afD[1]) && std::signbit(afD[2]) &&
                         std::signbit(afD[0] + fRadius) && std::signbit(afD[1] + fRadius) &&
                         std::signbit(afD[2] + fRadius);
  return bAllAbove || bAllBelow;
}

RwUInt32 BoxOutcode(const RwBBox& sBox, const RwV3d& v) {
  RwUInt32 uCode = 0;
  if (v.x > sBox.sup.x) {
    uCode |= kOutSupX;
  } else if (v.x < sBox.inf.x) {
    uCode |= kOutInfX;
  }
  if (v.y > sBox.sup.y) {
    uCode |= kOutSupY;
  } else if (v.y < sBox.inf.y) {
    uCode |= kOutInfY;
  }
  if (v.z > sBox.sup.z) {
    uCode |= kOutSupZ;
  } else if (v.z < sBox.inf.z) {
    uCode |= kOutInfZ;
  }
  return uCode;
}

// Does the line through A along e cross the face named by the outcode bit strictly inside
// the face's rectangle? The crossing's parameter num / den is never divided out: both sides
// of each comparison are multiplied by den (and flipped when it is negative).
bool EdgeCrossesFace(const RwBBox& sBox, const RwV3d& sA, const RwV3d& sE, RwUInt32 uBit) {
  int iAxis;
  RwReal fPlane;
  switch (uBit) {
    case kOutSupX: iAxis = 0; fPlane = sBox.sup.x; break;
    case kOutInfX: iAxis = 0; fPlane = sBox.inf.x; break;
    case kOutSupY: iAxis = 1; fPlane = sBox.sup.y; break;
    case kOutInfY: iAxis = 1; fPlane = sBox.inf.y; break;
    case kOutSupZ: iAxis = 2; fPlane = sBox.sup.z; break;
    default: iAxis = 2; fPlane = sBox.inf.z; break;
  }
  const RwReal fNum = fPlane - Axis(sA, iAxis);
  const RwReal fDen = Axis(sE, iAxis);
  const RwReal fSign = fDen < 0.0f ? -1.0f : 1.0f;
  for (int iOther = 0; iOther < 3; ++iOther) {
    if (iOther == iAxis) {
      continue;
    }
    const RwReal fA = Axis(sA, iOther);
    const RwReal fE = Axis(sE, iOther);
    const RwReal fAboveInf = fSign * ((fA - Axis(sBox.inf, iOther)) * fDen + fE * fNum);
    const RwReal fBelowSup = fSign * ((Axis(sBox.sup, iOther) - fA) * fDen - fE * fNum);
    if (!(fAboveInf > 0.0f && fBelowSup > 0.0f)) {
      return false;
    }
  }
  return true;
}

bool EdgeCrossesBox(const RwBBox& sBox, const RwV3d& sA, RwUInt32 uCodeA, const RwV3d& sB, RwUInt32 uCodeB) {
  if ((uCodeA & uCodeB) != 0) {
    return false;
  }
  const RwV3d sE = Sub(sB, sA);
  const RwUInt32 uFaces = uCodeA ^ uCodeB;
  for (RwUInt32 uBit = kOutSupX; uBit <= kOutInfZ; uBit <<= 1) {
    if ((uFaces & uBit) != 0 && EdgeCrossesFace(sBox, sA, sE, uBit)) {
      return true;
    }
  }
  return false;
}

// The box diagonal that runs most nearly along the normal, tested against the triangle's
// interior with the plane and barycentric tests cross-multiplied by G.
bool DiagonalCrossesTriangle(const RwBBox& sBox, const RwV3d& sV0, const RwV3d& sV1, const RwV3d& sV2) {
  const RwV3d sE1 = Sub(sV1, sV0);
  const RwV3d sE2 = Sub(sV2, sV0);
  const RwV3d sN = Cross(sE1, sE2);
  RwV3d sStart = {sBox.inf.x, sBox.inf.y, sBox.inf.z};
  RwV3d sEnd = {sBox.sup.x, sBox.sup.y, sBox.sup.z};
  if (std::signbit(sN.x) != std::signbit(sN.y)) {
    sStart.y = sBox.sup.y;
    sEnd.y = sBox.inf.y;
  }
  if (std::signbit(sN.x) != std::signbit(sN.z)) {
    sStart.z = sBox.sup.z;
    sEnd.z = sBox.inf.z;
  }
  const RwV3d sD = Sub(sEnd, sStart);
  const RwV3d sQ = Sub(sStart, sV0);
  const RwV3d sQxD = Cross(sQ, sD);
  const RwReal fG = -Dot(sN, sD);
  const RwReal fH = Dot(sN, sQ);
  const RwReal fA = Dot(sE2, sQxD);
  const RwReal fB = -Dot(sE1, sQxD);
  if (fG < 0.0f) {
    return fH < 0.0f && fG < fH && fA < 0.0f && fG < fA && fB < 0.0f && fG < fA + fB;
  }
  return fH > 0.0f && fG > fH && fA > 0.0f && fG > fA && fB > 0.0f && fG > fA + fB;
}

}  // namespace

RwBool RtIntersectionSphereTriangle(const RwSphere* pSphere, const RwV3d* pV0, const RwV3d* pV1, const RwV3d* pV2,
                                    RwV3d* pNormal, RwReal* pfDistance) {
  if (pSphere == nullptr || pV0 == nullptr || pV1 == nullptr || pV2 == nullptr) {
    return FALSE;
  }
  const RwV3d& c = pSphere->center;
  const RwReal fRadius = pSphere->radius;
  for (int iAxis = 0; iAxis < 3; ++iAxis) {
    const RwReal fC = Axis(c, iAxis);
    const RwReal afD[3] = {Axis(*pV0, iAxis) - fC, Axis(*pV1, iAxis) - fC, Axis(*pV2, iAxis) - fC};
    if (SphereAxisRejects(afD, fRadius)) {
      return FALSE;
    }
  }

  RwV3d sN = Cross(Sub(*pV1, *pV0), Sub(*pV2, *pV0));
  const RwReal fLength2 = Dot(sN, sN);
  if (!(fLength2 > 0.0f)) {
    return FALSE;
  }
  const RwReal fRecip = RwInvSqrt(fLength2);
  sN.x *= fRecip;
  sN.y *= fRecip;
  sN.z *= fRecip;
  if (pNormal != nullptr) {
    *pNormal = sN;
  }

  const RwV3d aP[3] = {Sub(*pV0, c), Sub(*pV1, c), Sub(*pV2, c)};
  const RwReal fM = Dot(sN, aP[0]);
  if (fM < -fRadius || fM > fRadius) {
    return FALSE;
  }
  if (pfDistance != nullptr) {
    *pfDistance = -fM;
  }

  const RwReal fRadius2 = fRadius * fRadius;
  const RwReal afLength2[3] = {Dot(aP[0], aP[0]), Dot(aP[1], aP[1]), Dot(aP[2], aP[2])};
  if (afLength2[0] <= fRadius2 || afLength2[1] <= fRadius2 || afLength2[2] <= fRadius2) {
    return TRUE;
  }

  // Vertex region: both edges from the nearest vertex lead away from the centre.
  int iNear;
  if (afLength2[0] < afLength2[1]) {
    iNear = afLength2[2] < afLength2[0] ? 2 : 0;
  } else {
    iNear = afLength2[1] > afLength2[2] ? 2 : 1;
  }
  const RwV3d& sNear = aP[iNear];
  const RwV3d& sOther1 = aP[(iNear + 1) % 3];
  const RwV3d& sOther2 = aP[(iNear + 2) % 3];
  if (afLength2[iNear] < Dot(sNear, sOther1) && afLength2[iNear] < Dot(sNear, sOther2)) {
    return FALSE;
  }

  // Edge regions: the nearest point of the edge's line is out of reach and the third
  // vertex lies beyond the line as seen from the centre.
  for (int iStart = 0; iStart < 3; ++iStart) {
    const RwV3d& sA = aP[iStart];
    const RwV3d& sB = aP[(iStart + 1) % 3];
    const RwV3d& sThird = aP[(iStart + 2) % 3];
    const RwV3d sE = Sub(sB, sA);
    const RwReal fScale = Dot(sA, sE) / Dot(sE, sE);
    const RwV3d sNearest = {sA.x - sE.x * fScale, sA.y - sE.y * fScale, sA.z - sE.z * fScale};
    const RwReal fNearest2 = Dot(sNearest, sNearest);
    if (fRadius2 < fNearest2 && fNearest2 < Dot(sThird, sNearest)) {
      return FALSE;
    }
  }
  return TRUE;
}

RwBool RtIntersectionBBoxTriangle(const RwBBox* pBox, const RwV3d* pV0, const RwV3d* pV1, const RwV3d* pV2) {
  if (pBox == nullptr || pV0 == nullptr || pV1 == nullptr || pV2 == nullptr) {
    return FALSE;
  }
  const RwUInt32 uCode0 = BoxOutcode(*pBox, *pV0);
  const RwUInt32 uCode1 = BoxOutcode(*pBox, *pV1);
  const RwUInt32 uCode2 = BoxOutcode(*pBox, *pV2);
  if (uCode0 == 0 || uCode1 == 0 || uCode2 == 0) {
    return TRUE;
  }
  if ((uCode0 & uCode1 & uCode2) != 0) {
    return FALSE;
  }
  if (EdgeCrossesBox(*pBox, *pV0, uCode0, *pV1, uCode1) || EdgeCrossesBox(*pBox, *pV0, uCode0, *pV2, uCode2) ||
      EdgeCrossesBox(*pBox, *pV1, uCode1, *pV2, uCode2)) {
    return TRUE;
  }
  return DiagonalCrossesTriangle(*pBox, *pV0, *pV1, *pV2) ? TRUE : FALSE;
}
