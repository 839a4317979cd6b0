// Collisions of the live ball with the scene after each substep: the practice-net box, the
// stadium world, the stadium's alpha-blended objects and the boundary rope. Prediction
// copies never come here. Bat, body and stumps contacts are the ball flow's business.
//
// The scene tests run in engine units (metres x 0.111); the ball record stays in metres.

#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/ball/ball_local.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kEngineUnits = 0.111f;   // engine units per metre

// The practice-net box, engine units: the side nets, the roof and the far end behind the
// batsman (the bowler's end is open).
constexpr float kNetSideX = 0.2886f;
constexpr float kNetRoofY = 0.493062f;
constexpr float kNetEndZ = 1.3209f;
constexpr float kNetSpeedKept = 0.2f;

// Restitution of the alpha objects.
constexpr float kAlphaRestitutionNets = 0.2f;
constexpr float kAlphaRestitutionMatch = 0.4f;

// The rope: a ball counts as low below this height above rest and this vertical speed.
constexpr float kRopeHeight = 0.2f;
constexpr float kRopeVerticalSpeed = 0.3f;
constexpr float kRopeHopShare = 0.666667f;
constexpr float kRopeHopMin = 0.7f;
constexpr float kRopeHopMax = 3.5f;
constexpr float kRopeSlowAxis = 0.2f;
constexpr float kRopeFastBall = 6.0f;

// Whether the ball was inside the boundary at the last rope test. Only the live ball
// comes here.
int s_bInsideRope = 1;

struct S_TextureClass {
    float fSpin;
    float fNormal;
    float fTangential;
};

RwV3d Scaled(const RwV3d& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// Splits v by the unit normal n and recombines the parts: v_t x fTangential + v_n x fNormal.
RwV3d SplitAndScale(const RwV3d& v, const RwV3d& n, float fNormal, float fTangential) {
    const float fDot = RwV3dDotProduct(&v, &n);
    const RwV3d vNormal = Scaled(n, fDot);
    RwV3d vCross;
    RwV3d vTangent;
    RwV3dCrossProduct(&vCross, &n, &v);
    RwV3dCrossProduct(&vTangent, &vCross, &n);
    return {vTangent.x * fTangential + vNormal.x * fNormal,
            vTangent.y * fTangential + vNormal.y * fNormal,
            vTangent.z * fTangential + vNormal.z * fNormal};
}

S_TextureClass ClassifyTexture(const char* pszName) {
    if (pszName == nullptr) {
        return {1.0f, -0.35f, 1.0f};
    }
    if (std::strstr(pszName, "seat") != nullptr || std::strstr(pszName, "stair") != nullptr) {
        DebugTrace("Ball Flying Into Crowd\n");
        return {0.3333f, -0.04f, 0.04f};
    }
    if (std::strstr(pszName, "m_nets") != nullptr || std::strstr(pszName, "metal") != nullptr ||
        std::strstr(pszName, "pad") != nullptr || std::strstr(pszName, "roof") != nullptr) {
        return {0.333f, -0.35f, 1.0f};
    }
    if (std::strstr(pszName, "ad") != nullptr) {
        DebugTrace("Ball Hitting Ads[%s]\n", pszName);
        return {0.1f, -0.2f, 0.25f};
    }
    DebugTrace("Ball Hitting %s\n", pszName);
    return {0.0f, -0.35f, 1.0f};
}

// Net box: the first plane the test segment crosses outwards, or none.
int CollideNetBox(float* pfFraction, S_Ball* psBall, const RwV3d& A, const RwV3d& B) {
    RwV3d* pVel = &psBall->vVel;
    if (B.x >= kNetSideX && kNetSideX > A.x) {
        *pfFraction = std::fabs((A.x - kNetSideX) / (A.x - B.x));
        pVel->x = -std::fabs(pVel->x) * kNetSpeedKept;
        pVel->y *= kNetSpeedKept;
        pVel->z *= kNetSpeedKept;
        DebugTrace("NET BOX X Axis\n");
    } else if (B.x <= -kNetSideX && -kNetSideX < A.x) {
        *pfFraction = std::fabs((std::fabs(A.x) - kNetSideX) / (A.x - B.x));
        pVel->x = std::fabs(pVel->x) * kNetSpeedKept;
        pVel->y *= kNetSpeedKept;
        pVel->z *= kNetSpeedKept;
        DebugTrace("NET BOX -X Axis\n");
    } else if (B.y >= kNetRoofY && kNetRoofY > A.y) {
        *pfFraction = std::fabs((A.y - kNetRoofY) / (A.y - B.y));
        pVel->y = -std::fabs(pVel->y) * kNetSpeedKept;
        pVel->x *= kNetSpeedKept;
        pVel->z *= kNetSpeedKept;
        DebugTrace("NET BOX Y Axis\n");
    } else if (B.z >= kNetEndZ && kNetEndZ > A.z) {
        *pfFraction = std::fabs((A.z - kNetEndZ) / (A.z - B.z));
        pVel->z = -std::fabs(pVel->z) * kNetSpeedKept;
        pVel->x *= kNetSpeedKept;
        pVel->y *= kNetSpeedKept;
        DebugTrace("NET BOX Z Axis\n");
    } else {
        return 0;
    }
    psBall->fSpin = 0.0f;
    return 1;
}

struct S_SceneHit {
    S_Ball* psBall;
    RpWorld* pWorld;
    RpAtomic* pAtomic;
    float fFraction;
    int bReversed;
    int bHit;
    float fRestitution;
};

RpCollisionTriangle* WorldTriangleHit(RpIntersection* pIntersection, RpWorldSector* pSector,
                                      RpCollisionTriangle* pTriangle, RwReal fDistance,
                                      void* pData) {
    (void)pIntersection;
    S_SceneHit* psHit = static_cast<S_SceneHit*>(pData);
    const char* pszTexture = BallWorldPolygonTextureName(psHit->pWorld, pSector, pTriangle->index);
    BallWorldTriangleResponse(psHit->psBall, &pTriangle->normal, pszTexture);
    psHit->fFraction = psHit->bReversed ? 1.0f - fDistance : fDistance;
    psHit->bHit = 1;
    return pTriangle;
}

RpCollisionTriangle* AlphaTriangleHit(RpIntersection* pIntersection, RpCollisionTriangle* pTriangle,
                                      RwReal fDistance, void* pData) {
    (void)pIntersection;
    S_SceneHit* psHit = static_cast<S_SceneHit*>(pData);
    RwV3d vNormal = pTriangle->normal;
    RwFrame* pFrame = RpAtomicGetFrame(psHit->pAtomic);
    const RwMatrix* pMatrix = pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr;
    if (pMatrix != nullptr) {
        RwV3dTransformVectors(&vNormal, &vNormal, 1, pMatrix);
    }
    // Underneath an overhang a low ball is pushed back down into play, not up through it.
    if (vNormal.y < 0.0f && psHit->psBall->vPos.y < 1.0f) {
        vNormal = Scaled(vNormal, -1.0f);
    }
    BallAlphaTriangleResponse(psHit->psBall, &vNormal, psHit->fRestitution);
    psHit->fFraction = fDistance > 0.0f ? fDistance : 0.0f;
    psHit->bHit = 1;
    DebugTrace("Ball collision with stadium m_pAlphas!!!\n");
    return pTriangle;
}

RpAtomic* TakeFirstAtomic(RpAtomic* pAtomic, void* pData) {
    *static_cast<RpAtomic**>(pData) = pAtomic;
    return nullptr;
}

// Direction of v in the horizontal plane, or zero.
RwV3d Horizontal(float x, float z) {
    const float fLength2 = x * x + z * z;
    if (!(fLength2 > 0.0f)) {
        return {0.0f, 0.0f, 0.0f};
    }
    const float fLength = RwSqrt(fLength2);
    return {x / fLength, 0.0f, z / fLength};
}

}  // namespace

void BallWorldTriangleResponse(S_Ball* psBall, const RwV3d* pvNormal, const char* pszTexture) {
    const S_TextureClass sClass = ClassifyTexture(pszTexture);
    psBall->fSpin *= sClass.fSpin;
    psBall->vVel = SplitAndScale(psBall->vVel, *pvNormal, sClass.fNormal, sClass.fTangential);
}

void BallAlphaTriangleResponse(S_Ball* psBall, const RwV3d* pvNormal, float fRestitution) {
    psBall->vVel = SplitAndScale(psBall->vVel, *pvNormal, -fRestitution, 1.0f);
    psBall->fSpin *= 0.1f;
}

int BallCollideScene(float* pfFraction, S_GameEngine* psEngine, const RwV3d* pvPrevious,
                     const RwV3d* pvNew) {
    *pfFraction = 1.0f;
    if (psEngine == nullptr) {
        return 0;
    }
    S_Ball* psBall = &psEngine->Ball;
    const bool bPractice = MatchSetupIsPractice() != 0;

    // The test segment reaches one radius beyond the ball, so a hit is found while the
    // ball's surface, not its centre, meets the obstacle.
    const RwV3d vTravel = {pvNew->x - pvPrevious->x, pvNew->y - pvPrevious->y,
                           pvNew->z - pvPrevious->z};
    RwV3d vDir = {0.0f, 0.0f, 0.0f};
    if (vTravel.x * vTravel.x + vTravel.y * vTravel.y + vTravel.z * vTravel.z > 0.0f) {
        RwV3dNormalize(&vDir, &vTravel);
    }
    const float fReach = psBall->fRadius * kEngineUnits;
    const RwV3d A = Scaled(*pvPrevious, kEngineUnits);
    const RwV3d B = {pvNew->x * kEngineUnits + vDir.x * fReach, pvNew->y * kEngineUnits + vDir.y * fReach,
                     pvNew->z * kEngineUnits + vDir.z * fReach};

    int bHit = 0;
    float fFraction = 1.0f;
    if (bPractice) {
        bHit = CollideNetBox(&fFraction, psBall, A, B);
    }

    S_SceneHit sHit = {};
    sHit.psBall = psBall;
    sHit.fFraction = fFraction;
    BallRegionFn pfnRegion = BallGetCollisionFilter();
    if (!bHit && psEngine->World != nullptr && pfnRegion != nullptr && pfnRegion(psBall) != 0) {
        // A ball heading back towards the middle is tested from its far end, so the face
        // of a stand it is leaving does not count as a hit.
        const RwV3d vHeading = Horizontal(B.x - A.x, B.z - A.z);
        const RwV3d vToMiddle = Horizontal(-A.x, -A.z);
        sHit.bReversed = RwV3dDotProduct(&vHeading, &vToMiddle) > 0.0f;
        sHit.pWorld = psEngine->World;
        RpIntersection sLine = {};
        sLine.type = rpINTERSECTLINE;
        sLine.t.line.start = sHit.bReversed ? B : A;
        sLine.t.line.end = sHit.bReversed ? A : B;
        RpCollisionWorldForAllIntersections(psEngine->World, &sLine, WorldTriangleHit, &sHit);
        bHit = sHit.bHit;
        fFraction = sHit.fFraction;
    }

    RpClump* pAlphas = bHit ? nullptr : BallSceneAlphaClump(psEngine);
    if (pAlphas != nullptr) {
        RpAtomic* pAtomic = nullptr;
        RpClumpForAllAtomics(pAlphas, TakeFirstAtomic, &pAtomic);
        if (pAtomic != nullptr) {
            sHit.bHit = 0;
            sHit.bReversed = 0;
            sHit.pAtomic = pAtomic;
            sHit.fRestitution = bPractice ? kAlphaRestitutionNets : kAlphaRestitutionMatch;
            RpIntersection sLine = {};
            sLine.type = rpINTERSECTLINE;
            sLine.t.line.start = A;
            sLine.t.line.end = B;
            RpCollisionGeometryForAllIntersections(pAtomic, &sLine, AlphaTriangleHit, &sHit);
            bHit = sHit.bHit;
            if (bHit) {
                fFraction = sHit.fFraction;
            }
        }
    }

    if (!bHit) {
        return 0;
    }
    // Reports beyond the segment's ends cannot move the ball outside what it travelled.
    if (!(fFraction >= 0.0f)) {
        fFraction = 0.0f;
    } else if (fFraction > 1.0f) {
        fFraction = 1.0f;
    }
    *pfFraction = fFraction;
    psBall->vPos = {pvPrevious->x + vTravel.x * fFraction, pvPrevious->y + vTravel.y * fFraction,
                    pvPrevious->z + vTravel.z * fFraction};
    return 1;
}

int BallCollideRope(S_Ball* psBall, const RwV3d* pvPrevious, const RwV3d* pvNew) {
    const int bInside = BoundaryIsInside(pvNew, 0.0f) ? 1 : 0;
    int bResult = 0;
    RwV3d* pVel = &psBall->vVel;
    if (bInside != s_bInsideRope && std::fabs(pVel->y) < kRopeVerticalSpeed &&
        psBall->vPos.y < psBall->fRestHeight + kRopeHeight) {
        DebugTrace("Before Rope Collision %f %f %f\n", pVel->x, pVel->y, pVel->z);
        // The ball hops over the rope, keeping its horizontal velocity.
        const float h = RwSqrt(pVel->x * pVel->x + pVel->z * pVel->z);
        float fHop = kRopeHopShare * h;
        if (fHop < kRopeHopMin) {
            fHop = kRopeHopMin;
        } else if (fHop > kRopeHopMax) {
            fHop = kRopeHopMax;
        }
        if (std::fabs(pVel->x) <= kRopeSlowAxis && std::fabs(pVel->z) <= kRopeSlowAxis) {
            fHop *= 0.5f;
        }
        pVel->y = fHop;

        psBall->vPos = *pvPrevious;
        if (h > kRopeFastBall) {
            // A fast ball has come a long way this substep: start the hop from as close to
            // the rope as possible on the side it came from.
            const RwV3d vStep = {(pvNew->x - pvPrevious->x) / 3.0f, (pvNew->y - pvPrevious->y) / 3.0f,
                                 (pvNew->z - pvPrevious->z) / 3.0f};
            const RwV3d vThird = {pvPrevious->x + vStep.x, pvPrevious->y + vStep.y,
                                  pvPrevious->z + vStep.z};
            const RwV3d vTwoThirds = {vThird.x + vStep.x, vThird.y + vStep.y, vThird.z + vStep.z};
            if ((BoundaryIsInside(&vTwoThirds, 0.0f) ? 1 : 0) == s_bInsideRope) {
                psBall->vPos = vTwoThirds;
            } else if ((BoundaryIsInside(&vThird, 0.0f) ? 1 : 0) == s_bInsideRope) {
                psBall->vPos = vThird;
            }
        }
        DebugTrace("After Rope Collision %f %f %f\n", pVel->x, pVel->y, pVel->z);
        bResult = 1;
    }
    s_bInsideRope = bInside;
    return bResult;
}

// The sector's polygons number their materials from the sector's window into the world's
// list; a number past the list's end means the polygon has none.
const char* BallWorldPolygonTextureName(RpWorld* pWorld, RpWorldSector* pSector, RwInt32 iPolygon)
{
    if (pWorld == nullptr || pSector == nullptr || iPolygon < 0 || iPolygon >= pSector->uNumPolygons)
        return nullptr;
    const RwInt32 iMaterial = pSector->uMatListWindowBase + pSector->pPolygons[iPolygon].uMatIndex;
    if (iMaterial >= pWorld->sMatList.iNumMaterials)
        return nullptr;
    const RpMaterial* pMaterial = RpMaterialListGetMaterial(&pWorld->sMatList, iMaterial);
    if (pMaterial == nullptr || RpMaterialGetTexture(pMaterial) == nullptr)
        return nullptr;
    return RwTextureGetName(RpMaterialGetTexture(pMaterial));
}
