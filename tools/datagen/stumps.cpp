// The stump motions: Stumps/Motion/<name>.bin, one recorded flight of the two bails and
// three stumps for each way a wicket can break.
//
// Each motion is played at 25 frames a second as the ball sees the wicket when it travels
// towards +z: "left" is the stump at x = +0.11 m. Every motion begins at the rest pose, and
// the first frame of knocked_out_left is what the game takes as the rest pose itself.
//
// The flights are worked out here in the match frame (metres, y up, the ball travelling
// towards +z) with a small rigid-body sum per part: a struck stump either pivots back about
// its base or is torn out and flies, tumbling, until it lands and slides to rest lying on
// the ground; the bails are thrown off and come to rest flat. The file stores each part as
// its position and three angles in the authoring frame (z up; centimetre-like units), which
// the game turns back into the match frame.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"

namespace {

constexpr int kParts = 5;
constexpr int kMaxFrames = 57;
constexpr double kFrameSeconds = 0.04;
constexpr int kSubsteps = 8;
constexpr double kGravity = 9.8;
constexpr double kPi = 3.14159265358979323846;
// Metres in the match frame to authoring units: the game multiplies authoring positions by
// 0.00109 to get engine units, which are metres x 0.111.
constexpr double kMetresToAuthoring = 0.111 / 0.00109;

constexpr double kStumpLength = 0.711;   // above the ground
constexpr double kStumpRadius = 0.019;
constexpr double kStumpX = 0.11;
constexpr double kBailLength = 0.11;
constexpr double kBailRadius = 0.008;
constexpr double kBailHeight = kStumpLength + kBailRadius;

// Orientation as three angles applied in this order about the fixed match axes: roll about
// z (tilts the stump sideways), pitch about x (tilts its top towards +z), yaw about y.
struct S_Angles {
    double dRoll, dPitch, dYaw;
};

struct S_Vec {
    double x, y, z;
};

// The unit axis of a part after its rotation: a stump's axis starts along y, a bail's along x.
S_Vec RotateAxis(S_Vec v, const S_Angles& a)
{
    // Roll about z.
    S_Vec r = {v.x * cos(a.dRoll) - v.y * sin(a.dRoll), v.x * sin(a.dRoll) + v.y * cos(a.dRoll), v.z};
    // Pitch about x (y towards z).
    r = {r.x, r.y * cos(a.dPitch) - r.z * sin(a.dPitch), r.y * sin(a.dPitch) + r.z * cos(a.dPitch)};
    // Yaw about y (z towards x).
    r = {r.x * cos(a.dYaw) + r.z * sin(a.dYaw), r.y, -r.x * sin(a.dYaw) + r.z * cos(a.dYaw)};
    return r;
}

enum E_PartKind { PART_STILL, PART_PIVOT, PART_FLY };

struct S_PartPlan {
    E_PartKind eKind;
    // Pivot: the lean the stump settles at (radians), the base's slide back (m) and how fast.
    double dPitchTarget, dRollTarget, dBaseShift, dRate;
    // Flight: launch velocity (m/s) and spin rates (rad/s) about the three axes.
    S_Vec vLaunch;
    S_Angles sSpin;
};

struct S_PartState {
    S_Vec vCentre;
    S_Vec vVel;
    S_Angles sAngles;
    S_Angles sSpin;
    bool bLanded;
    S_Angles sRestAngles;
};

struct S_Frame {
    S_Vec avOrigin[kParts];   // stumps: the base; bails: the centre
    S_Angles asAngles[kParts];
};

bool IsStump(int iPart)
{
    return iPart >= 2;
}

double RestX(int iPart)
{
    static const double s_adX[kParts] = {kStumpX * 0.5, -kStumpX * 0.5, kStumpX, 0.0, -kStumpX};
    return s_adX[iPart];
}

double HalfLength(int iPart)
{
    return IsStump(iPart) ? kStumpLength * 0.5 : kBailLength * 0.5;
}

double Radius(int iPart)
{
    return IsStump(iPart) ? kStumpRadius : kBailRadius;
}

S_Vec LocalAxis(int iPart)
{
    return IsStump(iPart) ? S_Vec{0.0, 1.0, 0.0} : S_Vec{1.0, 0.0, 0.0};
}

// The nearest angle to a that is target plus a whole number of steps.
double NearestOf(double a, double dTarget, double dStep)
{
    return dTarget + dStep * std::round((a - dTarget) / dStep);
}

// Where a tumbling part comes to rest: a stump on its side, a bail flat, keeping the yaw.
S_Angles RestingAngles(int iPart, const S_Angles& a)
{
    S_Angles r = a;
    if (IsStump(iPart)) {
        r.dRoll = NearestOf(a.dRoll, 0.0, kPi);
        r.dPitch = NearestOf(a.dPitch, kPi * 0.5, kPi);
    } else {
        r.dRoll = NearestOf(a.dRoll, 0.0, kPi);
        r.dPitch = NearestOf(a.dPitch, 0.0, kPi * 0.5);
    }
    return r;
}

double LowestPoint(int iPart, const S_PartState& s)
{
    const S_Vec vAxis = RotateAxis(LocalAxis(iPart), s.sAngles);
    return s.vCentre.y - HalfLength(iPart) * fabs(vAxis.y) - Radius(iPart);
}

S_PartState StartState(int iPart)
{
    S_PartState s = {};
    s.vCentre = IsStump(iPart) ? S_Vec{RestX(iPart), kStumpLength * 0.5, 0.0} : S_Vec{RestX(iPart), kBailHeight, 0.0};
    return s;
}

void StepFlight(int iPart, S_PartState* ps, double dt)
{
    if (!ps->bLanded) {
        ps->vCentre = {ps->vCentre.x + ps->vVel.x * dt, ps->vCentre.y + ps->vVel.y * dt,
                       ps->vCentre.z + ps->vVel.z * dt};
        ps->vVel.y -= kGravity * dt;
        ps->sAngles.dRoll += ps->sSpin.dRoll * dt;
        ps->sAngles.dPitch += ps->sSpin.dPitch * dt;
        ps->sAngles.dYaw += ps->sSpin.dYaw * dt;
        const double dLowest = LowestPoint(iPart, *ps);
        if (ps->vVel.y < 0.0 && dLowest < 0.0) {
            ps->vCentre.y -= dLowest;
            ps->bLanded = true;
            ps->sRestAngles = RestingAngles(iPart, ps->sAngles);
            // The first touch takes most of the fall and some of the run.
            ps->vVel = {ps->vVel.x * 0.55, 0.0, ps->vVel.z * 0.55};
        }
        return;
    }
    // On the ground: it slides and rolls over onto its resting side.
    const double dFriction = exp(-3.5 * dt);
    ps->vVel.x *= dFriction;
    ps->vVel.z *= dFriction;
    ps->vCentre.x += ps->vVel.x * dt;
    ps->vCentre.z += ps->vVel.z * dt;
    const double dSettle = 1.0 - exp(-9.0 * dt);
    ps->sAngles.dRoll += (ps->sRestAngles.dRoll - ps->sAngles.dRoll) * dSettle;
    ps->sAngles.dPitch += (ps->sRestAngles.dPitch - ps->sAngles.dPitch) * dSettle;
    const double dRestHeight =
        HalfLength(iPart) * fabs(RotateAxis(LocalAxis(iPart), ps->sAngles).y) + Radius(iPart);
    ps->vCentre.y += (dRestHeight - ps->vCentre.y) * dSettle;
}

// A stump leaning back about its base: a damped approach with a little overshoot.
void PivotPose(int iPart, const S_PartPlan& p, double t, S_Vec* pvBase, S_Angles* psAngles)
{
    const double k = p.dRate;
    const double dShape = 1.0 - exp(-k * t) * (cos(k * 0.8 * t) + 0.6 * sin(k * 0.8 * t));
    psAngles->dPitch = p.dPitchTarget * dShape;
    psAngles->dRoll = p.dRollTarget * dShape;
    psAngles->dYaw = 0.0;
    const double dShift = p.dBaseShift * (1.0 - exp(-k * t));
    *pvBase = {RestX(iPart), 0.0, dShift};
}

std::vector<S_Frame> Simulate(const S_PartPlan* asPlan, int iFrames)
{
    std::vector<S_Frame> asFrames(static_cast<size_t>(iFrames));
    S_PartState asState[kParts];
    for (int i = 0; i < kParts; ++i) {
        asState[i] = StartState(i);
        if (asPlan[i].eKind == PART_FLY) {
            asState[i].vVel = asPlan[i].vLaunch;
            asState[i].sSpin = asPlan[i].sSpin;
        }
    }
    const double dt = kFrameSeconds / kSubsteps;
    for (int f = 0; f < iFrames; ++f) {
        const double t = f * kFrameSeconds;
        for (int i = 0; i < kParts; ++i) {
            S_Vec vOrigin;
            S_Angles sAngles;
            if (f == 0 || asPlan[i].eKind == PART_STILL) {
                const S_PartState sRest = StartState(i);
                vOrigin = IsStump(i) ? S_Vec{RestX(i), 0.0, 0.0} : sRest.vCentre;
                sAngles = {0.0, 0.0, 0.0};
            } else if (asPlan[i].eKind == PART_PIVOT) {
                PivotPose(i, asPlan[i], t, &vOrigin, &sAngles);
            } else {
                const S_PartState& s = asState[i];
                sAngles = s.sAngles;
                if (IsStump(i)) {
                    const S_Vec vAxis = RotateAxis(LocalAxis(i), s.sAngles);
                    vOrigin = {s.vCentre.x - vAxis.x * HalfLength(i), s.vCentre.y - vAxis.y * HalfLength(i),
                               s.vCentre.z - vAxis.z * HalfLength(i)};
                } else {
                    vOrigin = s.vCentre;
                }
            }
            asFrames[static_cast<size_t>(f)].avOrigin[i] = vOrigin;
            asFrames[static_cast<size_t>(f)].asAngles[i] = sAngles;
        }
        for (int i = 0; i < kParts; ++i) {
            if (asPlan[i].eKind != PART_FLY) continue;
            for (int k = 0; k < kSubsteps; ++k) StepFlight(i, &asState[i], dt);
        }
    }
    return asFrames;
}

void PutFloat(std::vector<uint8_t>* pOut, double d)
{
    const float f = static_cast<float>(d);
    uint32_t u;
    memcpy(&u, &f, sizeof(u));
    for (int i = 0; i < 4; ++i) pOut->push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutInt(std::vector<uint8_t>* pOut, int32_t i)
{
    const uint32_t u = static_cast<uint32_t>(i);
    for (int k = 0; k < 4; ++k) pOut->push_back(static_cast<uint8_t>(u >> (8 * k)));
}

std::vector<uint8_t> Encode(const std::vector<S_Frame>& asFrames)
{
    std::vector<uint8_t> aucOut;
    static const char s_acHeader[14] = {'T', 'V', ' ', 'S', 'T', 'U', 'M', 'P', 'S', ' ', 'v', '1', 0, 0};
    aucOut.insert(aucOut.end(), s_acHeader, s_acHeader + sizeof(s_acHeader));
    PutInt(&aucOut, static_cast<int32_t>(asFrames.size()));
    for (const S_Frame& sFrame : asFrames) {
        for (int i = 0; i < kParts; ++i) {
            // Match frame (x, y, z) is authoring (-x, z, y).
            const S_Vec& v = sFrame.avOrigin[i];
            PutFloat(&aucOut, -v.x * kMetresToAuthoring);
            PutFloat(&aucOut, v.z * kMetresToAuthoring);
            PutFloat(&aucOut, v.y * kMetresToAuthoring);
            // About authoring z (match y): the yaw; about authoring x (match -x): the pitch
            // negated; about authoring y (match z): the roll. Applied roll, pitch, yaw.
            const S_Angles& a = sFrame.asAngles[i];
            PutFloat(&aucOut, a.dYaw);
            PutFloat(&aucOut, -a.dPitch);
            PutFloat(&aucOut, a.dRoll);
        }
    }
    return aucOut;
}

enum E_Break { BREAK_KNOCKED_OUT, BREAK_PINNED_BACK, BREAK_SLIGHTLY_OUT, BREAK_SPLAYED, BREAK_WHEEL };

struct S_MotionFile {
    const char* pszName;
    E_Break eBreak;
    int iStump;   // 0 left (x = +0.11), 1 middle, 2 right
    int iFrames;
};

const S_MotionFile s_asFiles[] = {
    {"knocked_out_left", BREAK_KNOCKED_OUT, 0, 52},
    {"knocked_out_middle", BREAK_KNOCKED_OUT, 1, 52},
    {"knocked_out_right", BREAK_KNOCKED_OUT, 2, 52},
    {"pinned_back_left", BREAK_PINNED_BACK, 0, 40},
    {"pinned_back_middle", BREAK_PINNED_BACK, 1, 40},
    {"pinned_back_right", BREAK_PINNED_BACK, 2, 40},
    {"slightly_out_of_position_left", BREAK_SLIGHTLY_OUT, 0, 30},
    {"slightly_out_of_position_middle", BREAK_SLIGHTLY_OUT, 1, 30},
    {"slightly_out_of_position_right", BREAK_SLIGHTLY_OUT, 2, 30},
    {"splayed_left", BREAK_SPLAYED, 0, 46},
    {"splayed_right", BREAK_SPLAYED, 2, 46},
    {"wheel_left", BREAK_WHEEL, 0, 57},
    {"wheel_middle", BREAK_WHEEL, 1, 57},
    {"wheel_right", BREAK_WHEEL, 2, 57},
};

// Small differences between otherwise alike breaks, so no two look copied.
double Jitter(DgRandom& rRandom, double dAmount)
{
    return rRandom.Bell() * dAmount;
}

S_PartPlan Pivot(double dPitchDeg, double dRollDeg, double dShift, double dRate)
{
    S_PartPlan p = {};
    p.eKind = PART_PIVOT;
    p.dPitchTarget = dPitchDeg * kPi / 180.0;
    p.dRollTarget = dRollDeg * kPi / 180.0;
    p.dBaseShift = dShift;
    p.dRate = dRate;
    return p;
}

S_PartPlan Fly(S_Vec vLaunch, S_Angles sSpin)
{
    S_PartPlan p = {};
    p.eKind = PART_FLY;
    p.vLaunch = vLaunch;
    p.sSpin = sSpin;
    return p;
}

// Sideways sign of a stump: which way it leans or flies away from the middle (+1 towards +x).
double Side(int iStump)
{
    return iStump == 0 ? 1.0 : (iStump == 2 ? -1.0 : 0.0);
}

// A flying part's spin is drawn before its launch, in statements of their own: the order of a
// call's arguments is the compiler's choice, and the motions must be the same whichever builds them.
void PlanBreak(const S_MotionFile& sFile, DgRandom& rRandom, S_PartPlan* asPlan)
{
    const int iHit = 2 + sFile.iStump;
    const double dSide = Side(sFile.iStump);
    // Roll is about z: a positive roll tips a stump's top towards -x.
    for (int i = 0; i < kParts; ++i) asPlan[i] = {};
    // The bail resting on the struck stump goes first and hardest; a middle hit throws both.
    const double dBailBoost[2] = {sFile.iStump == 2 ? 0.6 : 1.0, sFile.iStump == 0 ? 0.6 : 1.0};

    switch (sFile.eBreak) {
    case BREAK_SLIGHTLY_OUT:
        for (int s = 2; s < kParts; ++s) {
            const bool bHit = s == iHit;
            asPlan[s] = Pivot(bHit ? 11.0 + Jitter(rRandom, 2.0) : 2.0 + Jitter(rRandom, 1.0),
                              -Side(s - 2) * (bHit ? 3.0 : 1.0), bHit ? 0.02 : 0.004, 7.0);
        }
        for (int b = 0; b < 2; ++b) {
            const S_Angles sSpin = {Jitter(rRandom, 4.0), 9.0 * dBailBoost[b], Jitter(rRandom, 3.0)};
            asPlan[b] = Fly({(b == 0 ? 0.25 : -0.25) + Jitter(rRandom, 0.1), 1.4 * dBailBoost[b],
                             1.2 * dBailBoost[b] + Jitter(rRandom, 0.2)},
                            sSpin);
        }
        break;
    case BREAK_PINNED_BACK:
        for (int s = 2; s < kParts; ++s) {
            const bool bHit = s == iHit;
            asPlan[s] = Pivot(bHit ? 42.0 + Jitter(rRandom, 4.0) : 7.0 + Jitter(rRandom, 2.0),
                              -Side(s - 2) * (bHit ? 5.0 : 2.0), bHit ? 0.06 : 0.01, 9.0);
        }
        for (int b = 0; b < 2; ++b) {
            const S_Angles sSpin = {Jitter(rRandom, 8.0), 22.0 * dBailBoost[b], Jitter(rRandom, 6.0)};
            asPlan[b] = Fly({(b == 0 ? 0.6 : -0.6) + Jitter(rRandom, 0.2), 3.0 * dBailBoost[b],
                             5.0 * dBailBoost[b] + Jitter(rRandom, 0.5)},
                            sSpin);
        }
        break;
    case BREAK_WHEEL:
        for (int s = 2; s < kParts; ++s)
            asPlan[s] = Pivot(12.0 + Jitter(rRandom, 3.0), -Side(s - 2) * 4.0, 0.01, 8.0);
        // Torn out and turning end over end as it goes back.
        {
            const S_Angles sSpin = {-dSide * 2.0 + Jitter(rRandom, 1.0), 17.0 + Jitter(rRandom, 1.5), Jitter(rRandom, 2.0)};
            asPlan[iHit] =
                Fly({dSide * 0.4 + Jitter(rRandom, 0.15), 3.6 + Jitter(rRandom, 0.2), 6.5 + Jitter(rRandom, 0.4)}, sSpin);
        }
        for (int b = 0; b < 2; ++b) {
            const S_Angles sSpin = {Jitter(rRandom, 12.0), 30.0 * dBailBoost[b], Jitter(rRandom, 10.0)};
            asPlan[b] = Fly({(b == 0 ? 1.0 : -1.0) + Jitter(rRandom, 0.3), 4.5 * dBailBoost[b],
                             8.5 * dBailBoost[b] + Jitter(rRandom, 0.8)},
                            sSpin);
        }
        break;
    case BREAK_KNOCKED_OUT:
        for (int s = 2; s < kParts; ++s)
            asPlan[s] = Pivot(15.0 + Jitter(rRandom, 3.0), -Side(s - 2) * 5.0, 0.015, 8.0);
        // Knocked clean out of the ground: low and flat, little spin.
        {
            const S_Angles sSpin = {-dSide * 1.5, 5.0 + Jitter(rRandom, 1.0), Jitter(rRandom, 2.5)};
            asPlan[iHit] =
                Fly({dSide * 0.6 + Jitter(rRandom, 0.15), 2.2 + Jitter(rRandom, 0.2), 8.5 + Jitter(rRandom, 0.5)}, sSpin);
        }
        for (int b = 0; b < 2; ++b) {
            const S_Angles sSpin = {Jitter(rRandom, 14.0), 34.0 * dBailBoost[b], Jitter(rRandom, 10.0)};
            asPlan[b] = Fly({(b == 0 ? 1.2 : -1.2) + Jitter(rRandom, 0.3), 5.0 * dBailBoost[b],
                             10.0 * dBailBoost[b] + Jitter(rRandom, 0.8)},
                            sSpin);
        }
        break;
    case BREAK_SPLAYED: {
        // Two stumps thrown back and apart, the third leaning after them.
        const int iNear = 2 + 1;
        const int iFar = sFile.iStump == 0 ? 4 : 2;
        asPlan[iHit] = Pivot(55.0 + Jitter(rRandom, 4.0), -dSide * 32.0, 0.08, 10.0);
        asPlan[iNear] = Pivot(46.0 + Jitter(rRandom, 4.0), dSide * 12.0, 0.06, 10.0);
        asPlan[iFar] = Pivot(14.0 + Jitter(rRandom, 3.0), dSide * 18.0, 0.02, 8.0);
        for (int b = 0; b < 2; ++b) {
            const S_Angles sSpin = {Jitter(rRandom, 15.0), 36.0, Jitter(rRandom, 12.0)};
            asPlan[b] = Fly({(b == 0 ? 1.4 : -1.4) + Jitter(rRandom, 0.3), 5.5, 11.0 + Jitter(rRandom, 1.0)}, sSpin);
        }
        break;
    }
    }
}

}  // namespace

int DgBuildStumpMotion(int iIndex, std::vector<uint8_t>* pOut, const char** ppszName)
{
    const int iCount = static_cast<int>(sizeof(s_asFiles) / sizeof(s_asFiles[0]));
    if (iIndex < 0 || iIndex >= iCount || pOut == nullptr) return 0;
    const S_MotionFile& sFile = s_asFiles[iIndex];
    // A seed per file: changing one motion never shifts another.
    DgRandom rRandom(0x57C0FFEEull + static_cast<uint64_t>(iIndex) * 7919u);
    S_PartPlan asPlan[kParts];
    PlanBreak(sFile, rRandom, asPlan);
    const int iFrames = sFile.iFrames < kMaxFrames ? sFile.iFrames : kMaxFrames;
    *pOut = Encode(Simulate(asPlan, iFrames));
    if (ppszName != nullptr) *ppszName = sFile.pszName;
    return 1;
}

int DgGenerateStumpMotions(const char* pszOutDir)
{
    const int iCount = static_cast<int>(sizeof(s_asFiles) / sizeof(s_asFiles[0]));
    for (int i = 0; i < iCount; ++i) {
        std::vector<uint8_t> aucData;
        const char* pszName = nullptr;
        if (!DgBuildStumpMotion(i, &aucData, &pszName)) return 0;
        const std::string sPath = std::string("Stumps/Motion/") + pszName + ".bin";
        if (!DgWriteFile(pszOutDir, sPath.c_str(), aucData.data(), aucData.size())) return 0;
    }
    return 1;
}
