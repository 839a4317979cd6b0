// Splines: uniform cubic B-splines through their points. Creation solves the control points
// once from precomputed weights (at most the 10 nearest points influence each one), and a
// walk is four table look-ups with linear interpolation, so the camera and the run-up can
// walk their splines every frame without computing a power.
#include <cmath>
#include <cstring>

#include "engine/plugin/spline/spline.h"
#include "engine/src/rwcore.h"

namespace {

constexpr int kTableSteps = 256;                  // samples per basis table, less one
constexpr int kTableEntries = kTableSteps + 1;    // t = i / 256, i = 0..256
constexpr int kNumBasisTables = 12;               // four functions and two derivatives
constexpr int kMinOpenPoints = 4;
constexpr int kMaxWeightPoints = 10;              // beyond this the nearest 10 points decide

// Basis tables in their order: B3, B2, B1, B0, then the first and second derivatives.
enum BasisTable {
  kB3 = 0, kB2, kB1, kB0,
  kD3, kD2, kD1, kD0,
  kS3, kS2, kS1, kS0,
};

struct SplineTables {
  RwReal* pBasis;                                 // kNumBasisTables x kTableEntries
  RwReal* apWeights[kMaxWeightPoints + 1];        // [m]: m x m, for m = 4..10
  RwInt32 iStartCount;
};

SplineTables s_sTables = {nullptr, {nullptr}, 0};

void RaiseNoMemory(size_t uSize) {
  RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uSize));
}

const RwReal* Basis(int iTable) { return s_sTables.pBasis + iTable * kTableEntries; }

void FillBasisTables(RwReal* pBasis) {
  for (int i = 0; i < kTableEntries; ++i) {
    const double t = static_cast<double>(i) / kTableSteps;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double u = 1.0 - t;
    const double aValues[kNumBasisTables] = {
        t3 / 6.0,
        (-3.0 * t3 + 3.0 * t2 + 3.0 * t + 1.0) / 6.0,
        (3.0 * t3 - 6.0 * t2 + 4.0) / 6.0,
        u * u * u / 6.0,
        t2 / 2.0,
        (-3.0 * t2 + 2.0 * t + 1.0) / 2.0,
        (3.0 * t2 - 4.0 * t) / 2.0,
        -u * u / 2.0,
        t,
        1.0 - 3.0 * t,
        3.0 * t - 2.0,
        1.0 - t,
    };
    for (int k = 0; k < kNumBasisTables; ++k)
      pBasis[k * kTableEntries + i] = static_cast<RwReal>(aValues[k]);
  }
}

// The m x m weights 6 A^-1 of an open spline of m points, A tridiagonal 1 4 1 with the
// reflected ends (4 2 ... / ... 2 4), built from integer sequences so the table is exact up
// to the float rounding of each entry.
void FillWeightTable(RwReal* pTable, int m) {
  long long aC[kMaxWeightPoints];
  long long aG[kMaxWeightPoints];
  aC[0] = 1;
  aC[1] = 4;
  for (int k = 2; k <= m - 2; ++k)
    aC[k] = 4 * aC[k - 1] - aC[k - 2];
  const double fD = static_cast<double>(aC[m - 2]);
  aG[0] = 1;
  aG[1] = 2;
  for (int k = 2; k <= m - 1; ++k)
    aG[k] = 4 * aG[k - 1] - aG[k - 2];
  for (int k = m - 2; k >= 0; k -= 2)
    aG[k] = -aG[k];
  const long long iSigma = (m & 1) ? 2 : -2;

  for (int j = 0; j < m; ++j) {
    pTable[j * m] = static_cast<RwReal>(static_cast<double>(aG[m - 1 - j]) / fD);
    for (int k = 1; k <= j; ++k)
      pTable[j * m + k] = static_cast<RwReal>(static_cast<double>(iSigma * aG[k] * aG[m - 1 - j]) / fD);
  }
  for (int j = 0; j < m; ++j)
    for (int k = j + 1; k < m; ++k)
      pTable[j * m + k] = pTable[(m - 1 - j) * m + (m - 1 - k)];
  pTable[(m - 1) * m + (m - 1)] = pTable[0];
}

void FreeTables(void) {
  for (int m = 0; m <= kMaxWeightPoints; ++m) {
    if (s_sTables.apWeights[m]) {
      RwFree(s_sTables.apWeights[m]);
      s_sTables.apWeights[m] = nullptr;
    }
  }
  if (s_sTables.pBasis) {
    RwFree(s_sTables.pBasis);
    s_sTables.pBasis = nullptr;
  }
}

RwBool BuildTables(void) {
  const size_t uBasisSize = sizeof(RwReal) * kNumBasisTables * kTableEntries;
  s_sTables.pBasis = static_cast<RwReal*>(RwMalloc(uBasisSize));
  if (!s_sTables.pBasis) {
    RaiseNoMemory(uBasisSize);
    return FALSE;
  }
  FillBasisTables(s_sTables.pBasis);
  for (int m = kMinOpenPoints; m <= kMaxWeightPoints; ++m) {
    const size_t uSize = sizeof(RwReal) * m * m;
    s_sTables.apWeights[m] = static_cast<RwReal*>(RwMalloc(uSize));
    if (!s_sTables.apWeights[m]) {
      RaiseNoMemory(uSize);
      return FALSE;
    }
    FillWeightTable(s_sTables.apWeights[m], m);
  }
  return TRUE;
}

void* SplineEngineOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  if (s_sTables.iStartCount == 0 && !BuildTables()) {
    FreeTables();
    RwErrorRaise(rwID_SPLINEPLUGIN, E_RP_SPLINE_NOTABLES);
    return nullptr;
  }
  ++s_sTables.iStartCount;
  return pInstance;
}

void* SplineEngineClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  if (s_sTables.iStartCount > 0 && --s_sTables.iStartCount == 0)
    FreeTables();
  return pInstance;
}

void AddScaled(RwV3d* pOut, const RwV3d& sPoint, RwReal fWeight) {
  pOut->x += fWeight * sPoint.x;
  pOut->y += fWeight * sPoint.y;
  pOut->z += fWeight * sPoint.z;
}

// Solves (P[j] + 4 P[j+1] + P[j+2]) / 6 = Q[j] with the ends reflected (P[0] = P[2],
// P[n+1] = P[n-1]).
void SolveOpen(RwV3d* pP, const RwV3d* pQ, int n) {
  const int m = n < kMaxWeightPoints ? n : kMaxWeightPoints;
  const int h = m / 2;
  const RwReal* pT = s_sTables.apWeights[m];
  for (int i = 0; i < n; ++i) {
    const RwReal* pRow;
    const RwV3d* pFirst;
    if (i < h) {
      pRow = pT + i * m;
      pFirst = pQ;
    } else if (i < n - h) {
      pRow = pT + h * m;
      pFirst = pQ + (i - h);
    } else {
      pRow = pT + (m - n + i) * m;
      pFirst = pQ + (n - m);
    }
    RwV3d sSum = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < m; ++k)
      AddScaled(&sSum, pFirst[k], pRow[k]);
    pP[i + 1] = sSum;
  }
  pP[0] = pP[2];
  pP[n + 1] = pP[n - 1];
}

// Solves the cyclic system (P'[j-1] + 4 P'[j] + P'[j+1]) / 6 = Q[j], P'[j] = P[j+1], with
// weights from two integer sequences; then wraps three control points round.
RwBool SolveClosed(RwV3d* pP, const RwV3d* pQ, int n) {
  const int m = n < kMaxWeightPoints ? n : kMaxWeightPoints;
  const int h = m / 2;
  const size_t uSize = sizeof(long long) * 2 * (h + 2);
  long long* pA = static_cast<long long*>(RwMalloc(uSize));
  if (!pA) {
    RaiseNoMemory(uSize);
    return FALSE;
  }
  long long* pB = pA + (h + 2);
  int iLastA;
  int iReach;
  pA[0] = 1;
  pB[0] = 1;
  if (m & 1) {
    pA[1] = 3;
    pB[1] = 5;
    iLastA = h;
    iReach = h;
  } else {
    pA[1] = 4;
    pB[1] = 2;
    iLastA = h - 1;
    iReach = h - 1;
  }
  for (int k = 2; k <= iLastA; ++k)
    pA[k] = 4 * pA[k - 1] - pA[k - 2];
  for (int k = 2; k <= h; ++k)
    pB[k] = 4 * pB[k - 1] - pB[k - 2];
  for (int k = h - 1; k >= 0; k -= 2)
    pB[k] = -pB[k];
  const double fScale = 1.0 / static_cast<double>(pA[iLastA]);

  RwReal afWeight[kMaxWeightPoints + 1];
  for (int k = 0; k <= h; ++k)
    afWeight[k] = static_cast<RwReal>(fScale * static_cast<double>(pB[k]));
  RwFree(pA);

  for (int j = 0; j < n; ++j) {
    RwV3d sSum = {0.0f, 0.0f, 0.0f};
    AddScaled(&sSum, pQ[j], afWeight[h]);
    for (int k = 1; k <= h; ++k)
      AddScaled(&sSum, pQ[(j + k) % n], afWeight[h - k]);
    for (int k = 1; k <= iReach; ++k)
      AddScaled(&sSum, pQ[((j - k) % n + n) % n], afWeight[h - k]);
    pP[j + 1] = sSum;
  }
  pP[0] = pP[n];
  pP[n + 1] = pP[1];
  pP[n + 2] = pP[2];
  return TRUE;
}

// Linear interpolation inside one basis table.
RwReal Sample(int iTable, int iIndex, RwReal fFraction) {
  const RwReal* pT = Basis(iTable);
  return pT[iIndex] + fFraction * (pT[iIndex + 1] - pT[iIndex]);
}

}  // namespace

RwBool RpSplinePluginAttach(void) {
  return RwEngineRegisterPlugin(0, rwID_SPLINEPLUGIN, SplineEngineOpen, SplineEngineClose) >= 0;
}

RpSpline* RpSplineCreate(RwInt32 iNumPoints, RwInt32 iType, const RwV3d* pPoints) {
  RwInt32 iExtra;
  if (iType == rpSPLINEOPENCURVE) {
    iExtra = 2;
  } else if (iType == rpSPLINECLOSEDLOOP) {
    iExtra = 3;
  } else {
    RwErrorRaise(rwID_SPLINEPLUGIN, E_RP_SPLINE_BADTYPE);
    return nullptr;
  }
  // There is no weight table below 4 points: such an open curve cannot be solved.
  if (iType == rpSPLINEOPENCURVE && iNumPoints < kMinOpenPoints) {
    RwErrorRaise(0, E_RW_NULLP);
    return nullptr;
  }
  if (!pPoints || iNumPoints < 1) {
    RwErrorRaise(0, E_RW_NULLP);
    return nullptr;
  }
  if (iNumPoints > rpSPLINEMAXPOINTS) {
    RwErrorRaise(0, E_RW_BADPARAM);
    return nullptr;
  }
  if (!s_sTables.pBasis) {
    RwErrorRaise(0, E_RW_BADENGINESTATE);
    return nullptr;
  }

  const RwInt32 iPointCount = iNumPoints + iExtra;
  const size_t uSize = sizeof(RpSpline) + sizeof(RwV3d) * static_cast<size_t>(iPointCount);
  RpSpline* pSpline = static_cast<RpSpline*>(RwMalloc(uSize));
  if (!pSpline) {
    RaiseNoMemory(uSize);
    return nullptr;
  }
  std::memset(pSpline, 0, sizeof(RpSpline));
  pSpline->object.type = rpSPLINEOBJECTTYPE;
  pSpline->pointCount = iPointCount;
  pSpline->type = iType;

  RwV3d* pControl = RpSplineGetControlPoints(pSpline);
  if (iType == rpSPLINEOPENCURVE) {
    SolveOpen(pControl, pPoints, iNumPoints);
  } else if (!SolveClosed(pControl, pPoints, iNumPoints)) {
    RwFree(pSpline);
    return nullptr;
  }

  const size_t uUserSize = sizeof(RwV3d) * static_cast<size_t>(iNumPoints);
  pSpline->userPoints = static_cast<RwV3d*>(RwMalloc(uUserSize));
  if (!pSpline->userPoints) {
    RaiseNoMemory(uUserSize);
    RwFree(pSpline);
    return nullptr;
  }
  std::memcpy(pSpline->userPoints, pPoints, uUserSize);
  return pSpline;
}

RwBool RpSplineDestroy(RpSpline* pSpline) {
  if (!pSpline)
    return TRUE;
  if (pSpline->userPoints)
    RwFree(pSpline->userPoints);
  if (pSpline->attachment)
    RwFree(pSpline->attachment);
  RwFree(pSpline);
  return TRUE;
}

RwV3d* RpSplineFindPosition(const RpSpline* pSpline, RwInt32 iPath, RwReal fValue, RwV3d* pPosition,
                            RwV3d* pTangent) {
  if (iPath != rpSPLINEPATHPLAIN && iPath != rpSPLINEPATHEASED) {
    RwErrorRaise(rwID_SPLINEPLUGIN, E_RP_SPLINE_BADTYPE);
    return nullptr;
  }
  if (!pSpline || !pPosition || pSpline->pointCount < 4) {
    RwErrorRaise(0, E_RW_NULLP);
    return nullptr;
  }
  if (!s_sTables.pBasis) {
    RwErrorRaise(0, E_RW_BADENGINESTATE);
    return nullptr;
  }

  // A parameter that is not a number (or not finite) has no place on the curve; its start
  // is the harmless answer.
  RwReal u = std::isfinite(fValue) ? std::fabs(fValue) : 0.0f;
  if (pSpline->type == rpSPLINECLOSEDLOOP || u > 1.0f)
    u -= std::floor(u);
  if (iPath == rpSPLINEPATHEASED)
    u = (u <= 0.5f) ? 2.0f * u * u : -2.0f * u * u + 4.0f * u - 1.0f;

  const RwInt32 iLastSegment = pSpline->pointCount - 4;
  RwInt32 iSegment;
  RwInt32 iIndex;
  RwReal fFraction;
  if (u >= 1.0f) {
    iSegment = iLastSegment;
    iIndex = kTableSteps - 1;
    fFraction = 1.0f;
  } else {
    const RwReal s = static_cast<RwReal>(pSpline->pointCount - 3) * u;
    iSegment = static_cast<RwInt32>(s);
    const RwReal f = (s - static_cast<RwReal>(iSegment)) * kTableSteps;
    iIndex = static_cast<RwInt32>(f);
    fFraction = f - static_cast<RwReal>(iIndex);
    // Just below 1 the product can round up onto the last point: stay on the last segment's
    // end rather than read past the control points or the tables.
    if (iSegment > iLastSegment) {
      iSegment = iLastSegment;
      iIndex = kTableSteps - 1;
      fFraction = 1.0f;
    } else if (iIndex >= kTableSteps) {
      iIndex = kTableSteps - 1;
      fFraction = 1.0f;
    }
  }

  const RwV3d* pP = RpSplineGetControlPoints(pSpline) + iSegment;
  const RwReal b0 = Sample(kB0, iIndex, fFraction);
  const RwReal b1 = Sample(kB1, iIndex, fFraction);
  const RwReal b2 = Sample(kB2, iIndex, fFraction);
  const RwReal b3 = Sample(kB3, iIndex, fFraction);
  RwV3d sPos = {0.0f, 0.0f, 0.0f};
  AddScaled(&sPos, pP[0], b0);
  AddScaled(&sPos, pP[1], b1);
  AddScaled(&sPos, pP[2], b2);
  AddScaled(&sPos, pP[3], b3);
  *pPosition = sPos;

  if (pTangent) {
    // The derivative weights sum to zero, so the tangent is taken over the offsets from the
    // first control point: coinciding points then give exactly zero, not rounding noise.
    const RwReal d1 = Sample(kD1, iIndex, fFraction);
    const RwReal d2 = Sample(kD2, iIndex, fFraction);
    const RwReal d3 = Sample(kD3, iIndex, fFraction);
    RwV3d sTan = {0.0f, 0.0f, 0.0f};
    for (int k = 1; k <= 3; ++k) {
      const RwV3d sOffset = {pP[k].x - pP[0].x, pP[k].y - pP[0].y, pP[k].z - pP[0].z};
      AddScaled(&sTan, sOffset, k == 1 ? d1 : (k == 2 ? d2 : d3));
    }
    const RwReal fLength2 = sTan.x * sTan.x + sTan.y * sTan.y + sTan.z * sTan.z;
    if (fLength2 > 1e-20f) {
      RwV3dNormalizeFast(pTangent, &sTan);
    } else {
      pTangent->x = 0.0f;
      pTangent->y = 1.0f;
      pTangent->z = 0.0f;
    }
  }
  return pPosition;
}
