// The rig every player shares and its base pose, MCapCric/players/figure_pose.anm: an A-pose
// of a 1.80 m man (arms 40 degrees down), two frames at 30 frames a second. The game poses
// every animation over this file's node offsets and compresses its keys into 16-bit values,
// so every value is written on that grid (a quarter step away from zero, so that truncation
// lands on the intended step), and the bind pose of the skins is computed from what the game
// will decode, through the engine's own skeleton update.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/tool/anim/anim.h"
#include "engine/tool/quat/quat.h"
#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

const int kDgCharParent[kDgCharNodes] = {-1, 0, 1, 2, 3, 4, 5, 4, 7, 8, 9, 10, 4, 12, 13, 14, 15,
                                         1, 17, 18, 19, 1, 21, 22, 23};
const RwUInt32 kDgCharNodeFlags[kDgCharNodes] = {0, 0, 2, 0, 0, 2, 1, 2, 0, 0, 0, 1, 0,
                                                 0, 0, 0, 1, 2, 0, 0, 1, 0, 0, 0, 0};
const char* const kDgCharNodeNames[kDgCharNodes] = {
    "Root",       "Pelvis",    "Spine",     "Spine1",    "Chest",      "Neck",       "Head",
    "LClavicle",  "LUpperArm", "LForearm",  "LHand",     "LHandEnd",   "RClavicle",  "RUpperArm",
    "RForearm",   "RHand",     "RHandEnd",  "LThigh",    "LCalf",      "LFoot",      "LToe",
    "RThigh",     "RCalf",     "RFoot",     "RToe"};

RwV3d DgCharMetres(float x, float y, float z) {
  return {x * kDgUnitsPerMetre, y * kDgUnitsPerMetre, z * kDgUnitsPerMetre};
}

namespace {

// The bone-key cache's scales: rotations as component x 1.4140872 x 32767, positions x 2047,
// both truncated toward zero; decoded with the reciprocals below.
constexpr float kRotationScale = 1.4140872f * 32767.0f;
constexpr float kRotationDecode = 0.000021581774f;
constexpr float kPositionScale = 2047.0f;
constexpr float kPositionDecode = 0.0004885198f;
constexpr int kFrames = 2;
constexpr float kFrameRate = 30.0f;

struct V3 {
  double x, y, z;
};
struct M3 {
  V3 r[3];  // rows: the x, y and z axes
};
struct Q4 {
  double x, y, z, w;
};

V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Mul(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 MirrorZ(V3 a) { return {a.x, a.y, -a.z}; }

// Row-vector product: a applied first.
M3 Product(const M3& a, const M3& b) {
  M3 m;
  for (int i = 0; i < 3; ++i)
    m.r[i] = Add(Add(Mul(b.r[0], a.r[i].x), Mul(b.r[1], a.r[i].y)), Mul(b.r[2], a.r[i].z));
  return m;
}
M3 Transpose(const M3& a) {
  return {{{a.r[0].x, a.r[1].x, a.r[2].x}, {a.r[0].y, a.r[1].y, a.r[2].y}, {a.r[0].z, a.r[1].z, a.r[2].z}}};
}
M3 FromQuat(Q4 q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
           {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
           {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}}};
}
double At(const M3& m, int i, int j) {
  const V3& v = m.r[i];
  return j == 0 ? v.x : (j == 1 ? v.y : v.z);
}
// The quaternion of a rotation, w not negative.
Q4 ToQuat(const M3& m) {
  const double t = At(m, 0, 0) + At(m, 1, 1) + At(m, 2, 2);
  Q4 q;
  if (t > 0.0) {
    const double s = std::sqrt(t + 1.0) * 2.0;
    q = {(At(m, 1, 2) - At(m, 2, 1)) / s, (At(m, 2, 0) - At(m, 0, 2)) / s, (At(m, 0, 1) - At(m, 1, 0)) / s, 0.25 * s};
  } else {
    int i = 0;
    if (At(m, 1, 1) > At(m, i, i)) i = 1;
    if (At(m, 2, 2) > At(m, i, i)) i = 2;
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    const double s = std::sqrt(At(m, i, i) - At(m, j, j) - At(m, k, k) + 1.0) * 2.0;
    double a[3];
    a[i] = 0.25 * s;
    a[j] = (At(m, i, j) + At(m, j, i)) / s;
    a[k] = (At(m, i, k) + At(m, k, i)) / s;
    q = {a[0], a[1], a[2], (At(m, j, k) - At(m, k, j)) / s};
  }
  if (q.w < 0.0) q = {-q.x, -q.y, -q.z, -q.w};
  return q;
}

// The design: node positions in metres and node axes, left side and spine; the right side is
// the left's mirror image.
struct DESIGN {
  V3 avPos[kDgCharNodes];
  M3 amAxes[kDgCharNodes];
};

constexpr double kArmDown = 40.0 * 3.14159265358979323846 / 180.0;

DESIGN MakeDesign() {
  DESIGN d{};
  const M3 kUpright = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  const double s = std::sin(kArmDown), c = std::cos(kArmDown);
  const V3 vArm = {0, -s, c};
  const V3 avSpine[7] = {{0, 0.98, 0}, {0, 0.98, 0}, {0, 1.08, 0}, {0, 1.20, 0}, {0, 1.34, 0}, {0, 1.50, 0}, {0, 1.60, 0}};
  for (int i = 0; i <= DGNODE_HEAD; ++i) {
    d.avPos[i] = avSpine[i];
    d.amAxes[i] = kUpright;
  }
  // Left arm: clavicle from above the chest out to the shoulder, then the arm 40 degrees down.
  d.avPos[DGNODE_LCLAVICLE] = {0, 1.46, 0.02};
  d.avPos[DGNODE_LUPPERARM] = {0, 1.46, 0.18};
  d.avPos[DGNODE_LFOREARM] = Add(d.avPos[DGNODE_LUPPERARM], Mul(vArm, 0.29));
  d.avPos[DGNODE_LHAND] = Add(d.avPos[DGNODE_LFOREARM], Mul(vArm, 0.26));
  d.avPos[DGNODE_LHANDEND] = Add(d.avPos[DGNODE_LHAND], Mul(vArm, 0.09));
  d.amAxes[DGNODE_LCLAVICLE] = {{{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}};
  d.amAxes[DGNODE_LUPPERARM] = d.amAxes[DGNODE_LFOREARM] = {{vArm, {-1, 0, 0}, {0, -c, -s}}};
  // Hands: x to the knuckles, y out of the palm (which faces the thigh), z across the knuckles.
  d.amAxes[DGNODE_LHAND] = d.amAxes[DGNODE_LHANDEND] = {{vArm, {0, -c, -s}, {1, 0, 0}}};
  // Left leg: hip, knee, ankle straight down; x down the leg, y to the front; the toe joint
  // at the ball of the foot, x forward.
  d.avPos[DGNODE_LTHIGH] = {0, 0.92, 0.09};
  d.avPos[DGNODE_LCALF] = {0, 0.50, 0.09};
  d.avPos[DGNODE_LFOOT] = {0, 0.09, 0.09};
  d.avPos[DGNODE_LTOE] = {-0.14, 0.03, 0.09};
  d.amAxes[DGNODE_LTHIGH] = d.amAxes[DGNODE_LCALF] = d.amAxes[DGNODE_LFOOT] = {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}};
  d.amAxes[DGNODE_LTOE] = {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};
  // The right side: positions reflected in z, axes M R M.
  for (int i = DGNODE_LCLAVICLE; i <= DGNODE_LHANDEND; ++i) {
    d.avPos[i + 5] = MirrorZ(d.avPos[i]);
    const M3& a = d.amAxes[i];
    d.amAxes[i + 5] = {{MirrorZ(a.r[0]), MirrorZ(a.r[1]), Mul(MirrorZ(a.r[2]), -1.0)}};
  }
  for (int i = DGNODE_LTHIGH; i <= DGNODE_LTOE; ++i) {
    d.avPos[i + 4] = MirrorZ(d.avPos[i]);
    const M3& a = d.amAxes[i];
    d.amAxes[i + 4] = {{MirrorZ(a.r[0]), MirrorZ(a.r[1]), Mul(MirrorZ(a.r[2]), -1.0)}};
  }
  return d;
}

bool IsRightSide(int i) { return (i >= DGNODE_RCLAVICLE && i <= DGNODE_RHANDEND) || i >= DGNODE_RTHIGH; }
int LeftPartner(int i) { return i >= DGNODE_RTHIGH ? i - 4 : i - 5; }

// A position component on the cache's grid: the nearest step, written a quarter step away
// from zero so that the game's truncation lands on it.
float GridPosition(double dUnits, int* piStep) {
  const long iStep = std::lround(dUnits * kPositionScale);
  *piStep = static_cast<int>(iStep);
  if (iStep == 0) return 0.0f;
  return static_cast<float>((static_cast<double>(iStep) + (iStep > 0 ? 0.25 : -0.25)) / kPositionScale);
}
float DecodedPosition(int iStep) { return static_cast<float>(iStep) * kPositionDecode; }

// The game's rule for the dropped component: the first of w, x, y, z whose magnitude is not
// below any other's.
int DroppedComponent(const float af[4]) {
  for (int i = 0; i < 4; ++i) {
    bool bLargest = true;
    for (int k = 0; k < 4; ++k)
      if (!(std::fabs(af[i]) >= std::fabs(af[k]))) bLargest = false;
    if (bLargest) return i;
  }
  return 0;
}

// A rotation on the cache's grid: the three stored components at their nearest steps (a
// quarter step away from zero), the dropped one made up to unit length.
RtQuat GridRotation(Q4 q) {
  const double dLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  const double ad[4] = {q.w / dLength, q.x / dLength, q.y / dLength, q.z / dLength};
  const float afProbe[4] = {static_cast<float>(ad[0]), static_cast<float>(ad[1]), static_cast<float>(ad[2]),
                            static_cast<float>(ad[3])};
  const int iDropped = DroppedComponent(afProbe);
  const double dSign = ad[iDropped] < 0.0 ? -1.0 : 1.0;
  double aOut[4];
  double dRest = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (i == iDropped) continue;
    const long iStep = std::lround(ad[i] * dSign * kRotationScale);
    const double dStored = iStep == 0 ? 0.0 : (static_cast<double>(iStep) + (iStep > 0 ? 0.25 : -0.25)) / kRotationScale;
    aOut[i] = dStored * dSign;
    dRest -= dStored * dStored;
  }
  aOut[iDropped] = dSign * std::sqrt(std::max(0.0, dRest));
  return RtQuat{{static_cast<float>(aOut[1]), static_cast<float>(aOut[2]), static_cast<float>(aOut[3])},
                static_cast<float>(aOut[0])};
}

// What the game's cache gives back for a written rotation (its compression, then its decoding).
RtQuat CacheRoundTrip(const RtQuat& q) {
  const float af[4] = {q.real, q.imag.x, q.imag.y, q.imag.z};
  const int iDropped = DroppedComponent(af);
  const float fSign = af[iDropped] < 0.0f ? -1.0f : 1.0f;
  float afStored[3];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == iDropped) continue;
    float fScaled = af[i] * fSign * kRotationScale;
    fScaled = std::min(32767.0f, std::max(-32767.0f, fScaled));
    afStored[n++] = static_cast<float>(static_cast<int16_t>(fScaled)) * kRotationDecode;
  }
  const float a = afStored[0], b = afStored[1], c = afStored[2];
  const float fRest = 1.0f - a * a - b * b - c * c;
  const float d = RwSqrt(fRest > 0.0f ? fRest : 0.0f);
  switch (iDropped) {
    case 0: return RtQuat{{a, b, c}, d};
    case 1: return RtQuat{{d, b, c}, a};
    case 2: return RtQuat{{b, d, c}, a};
    default: return RtQuat{{b, c, d}, a};
  }
}

void QuatToMatrix(RwMatrix* pm, const RtQuat& q) {
  const float x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
  pm->flags = rwMATRIXTYPEORTHONORMAL;
  pm->right = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
  pm->up = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
  pm->at = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
  pm->pos = {0.0f, 0.0f, 0.0f};
}

// q1 applied first, then q2, through matrices, as the game combines the root's turns.
RtQuat QuatThen(const RtQuat& q1, const RtQuat& q2) {
  RwMatrix m1, m2, m;
  QuatToMatrix(&m1, q1);
  QuatToMatrix(&m2, q2);
  RwMatrixMultiply(&m, &m1, &m2);
  RtQuat q;
  RtQuatConvertFromMatrix(&q, &m);
  return q;
}

// The raw keys of one frame (node order): rotation and translation as written.
struct RAWKEY {
  RtQuat qRotation;
  RwV3d vTranslation;
  int aiStep[3];
};

struct POSE {
  RAWKEY asKeys[kDgCharNodes];
  V3 avDesignMetres[kDgCharNodes];
};

POSE MakePose() {
  const DESIGN d = MakeDesign();
  POSE p{};
  // The turns the game puts around the root's and the pelvis's keys: C0 before node 0's,
  // C1 after node 1's; raw keys are A0 = C1 G0 and A1 = G1 C0 for the intended G.
  const M3 mC0 = FromQuat({-0.5, -0.5, -0.5, 0.5});
  const M3 mC1 = FromQuat({0.5, 0.5, 0.5, 0.5});
  Q4 aqLocal[kDgCharNodes];
  for (int i = 0; i < kDgCharNodes; ++i) {
    p.avDesignMetres[i] = d.avPos[i];
    const int iParent = kDgCharParent[i];
    const M3 mLocal = iParent < 0 ? d.amAxes[i] : Product(d.amAxes[i], Transpose(d.amAxes[iParent]));
    M3 mRaw = mLocal;
    if (i == DGNODE_ROOT) mRaw = Product(mC1, mLocal);
    if (i == DGNODE_PELVIS) mRaw = Product(mLocal, mC0);
    aqLocal[i] = ToQuat(mRaw);
    // Offsets along the parent's axes (the root's in model space), in engine units.
    V3 vOffset = d.avPos[i];
    if (iParent >= 0) {
      const V3 vDelta = Sub(d.avPos[i], d.avPos[iParent]);
      vOffset = {Dot(vDelta, d.amAxes[iParent].r[0]), Dot(vDelta, d.amAxes[iParent].r[1]),
                 Dot(vDelta, d.amAxes[iParent].r[2])};
    }
    vOffset = Mul(vOffset, kDgUnitsPerMetre);
    RAWKEY& k = p.asKeys[i];
    k.vTranslation = {GridPosition(vOffset.x, &k.aiStep[0]), GridPosition(vOffset.y, &k.aiStep[1]),
                      GridPosition(vOffset.z, &k.aiStep[2])};
  }
  for (int i = 0; i < kDgCharNodes; ++i) {
    // Partners differ only in the sign of z and in the mirrored rotation (x and y negated).
    Q4 q = aqLocal[i];
    if (IsRightSide(i)) {
      const Q4& l = aqLocal[LeftPartner(i)];
      q = {-l.x, -l.y, l.z, l.w};
    }
    p.asKeys[i].qRotation = GridRotation(q);
  }
  return p;
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  DgChunkPut32(out, u);
}

const POSE& ThePose() {
  static const POSE s_sPose = MakePose();
  return s_sPose;
}

bool BuildRig(DgCharRig* psRig) {
  const POSE& sPose = ThePose();
  RpHAnimHierarchy* pSkeleton = DgCharMakeHierarchy();
  if (pSkeleton == nullptr) return false;
  // The game's reader on the file's bytes, then its cache's values in the key frames.
  const std::vector<uint8_t> file = DgCharFigurePoseFile();
  RwMemory sIn = {const_cast<RwUInt8*>(file.data()), static_cast<RwUInt32>(file.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
  RtAnimAnimation* pAnim = nullptr;
  if (pStream != nullptr) {
    if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) pAnim = RtAnimAnimationStreamRead(pStream);
    RwStreamClose(pStream, &sIn);
  }
  if (pAnim == nullptr) {
    fprintf(stderr, "datagen: the base pose does not read back\n");
    RpHAnimHierarchyDestroy(pSkeleton);
    return false;
  }
  auto* psKeys = static_cast<RpHAnimStdKeyFrame*>(pAnim->pFrames);
  for (int k = 0; k < pAnim->iNumFrames; ++k) {
    const RAWKEY& r = sPose.asKeys[k % kDgCharNodes];
    psKeys[k].rotation = CacheRoundTrip(psKeys[k].rotation);
    psKeys[k].translation = {DecodedPosition(r.aiStep[0]), DecodedPosition(r.aiStep[1]), DecodedPosition(r.aiStep[2])};
  }
  bool bOk = RtAnimInterpolatorSetCurrentAnim(pSkeleton->interpolator, pAnim) != FALSE;
  if (bOk) {
    static const RtQuat kqRootTurn = {{-0.5f, -0.5f, -0.5f}, 0.5f};
    static const RtQuat kqHipTurn = {{0.5f, 0.5f, 0.5f}, 0.5f};
    auto* psRoot = static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, 0));
    auto* psHip = static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, 1));
    psRoot->translation = psKeys[0].translation;
    psRoot->translation.y += 0.0003f;
    psRoot->rotation = QuatThen(kqRootTurn, psKeys[0].rotation);
    psHip->rotation = QuatThen(psKeys[1].rotation, kqHipTurn);
    RpHAnimHierarchyUpdateMatrices(pSkeleton);
    const RwMatrix* pmWorld = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    for (int i = 0; i < kDgCharNodes && bOk; ++i) {
      psRig->amWorld[i] = pmWorld[i];
      bOk = RwMatrixInvert(&psRig->amInverse[i], &pmWorld[i]) != nullptr;
      const V3& v = sPose.avDesignMetres[i];
      psRig->avDesignMetres[i] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    }
  }
  RtAnimAnimationDestroy(pAnim);
  RpHAnimHierarchyDestroy(pSkeleton);
  if (!bOk) fprintf(stderr, "datagen: the bind pose could not be computed\n");
  return bOk;
}

}  // namespace

RpHAnimHierarchy* DgCharMakeHierarchy(void) {
  RwInt32 aiIds[kDgCharNodes];
  for (int i = 0; i < kDgCharNodes; ++i) aiIds[i] = i;
  RpHAnimHierarchy* p = RpHAnimHierarchyCreate(kDgCharNodes, kDgCharNodeFlags, aiIds, 0, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
  if (p == nullptr) fprintf(stderr, "datagen: no skeleton\n");
  return p;
}

std::vector<uint8_t> DgCharFigurePoseFile(void) {
  const POSE& sPose = ThePose();
  const int iKeys = kFrames * kDgCharNodes;
  const float fDuration = static_cast<float>(kFrames - 1) / kFrameRate;
  std::vector<uint8_t> out;
  DgChunkHeader(out, rwID_ANIMANIMATION, 20 + iKeys * rpHANIMSTDKEYFRAMESTREAMSIZE);
  DgChunkPut32(out, 0x100);                       // version
  DgChunkPut32(out, rpHANIMSTDKEYFRAMETYPEID);    // standard key frames
  DgChunkPut32(out, static_cast<uint32_t>(iKeys));
  DgChunkPut32(out, 0);                           // flags
  PutFloat(out, fDuration);
  // Frame-major: key i is frame i / 25, node i mod 25; a first key's link names itself.
  for (int k = 0; k < iKeys; ++k) {
    const int iFrame = k / kDgCharNodes;
    const RAWKEY& r = sPose.asKeys[k % kDgCharNodes];
    PutFloat(out, iFrame == kFrames - 1 ? fDuration : static_cast<float>(iFrame) / kFrameRate);
    PutFloat(out, r.qRotation.imag.x);
    PutFloat(out, r.qRotation.imag.y);
    PutFloat(out, r.qRotation.imag.z);
    PutFloat(out, r.qRotation.real);
    PutFloat(out, r.vTranslation.x);
    PutFloat(out, r.vTranslation.y);
    PutFloat(out, r.vTranslation.z);
    const int iPrev = iFrame == 0 ? k : k - kDgCharNodes;
    DgChunkPut32(out, static_cast<uint32_t>(iPrev * rpHANIMSTDKEYFRAMESTREAMSIZE));
  }
  return out;
}

const DgCharRig* DgCharGetRig(void) {
  static DgCharRig s_sRig;
  static int s_iState = 0;  // 0 not built, 1 built, -1 failed
  if (s_iState == 0) s_iState = BuildRig(&s_sRig) ? 1 : -1;
  return s_iState > 0 ? &s_sRig : nullptr;
}

int DgGenerateCharacterRig(const char* pszOutDir) {
  if (DgCharGetRig() == nullptr) return 0;
  const std::vector<uint8_t> file = DgCharFigurePoseFile();
  return DgWriteFile(pszOutDir, "MCapCric/players/figure_pose.anm", file.data(), file.size());
}

namespace {

int AttachCharacterPlugins(void) { return RtAnimInitialize() && RpHAnimPluginAttach() && RpSkinPluginAttach(); }

}  // namespace

int DgEngineStartCharacters(void) { return DgEngineStartWith(AttachCharacterPlugins); }
