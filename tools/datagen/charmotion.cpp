// The pose of a motion record at a time and the solver that puts the rig into it: the root
// and pelvis from the record's path and body channels, the spine bent over nodes 2 to 4, the
// head aimed, arms and legs placed by two-bone solves on their targets (feet locked on the
// ground between footfalls, the clavicle lifting with the arm), then each node's rotation
// relative to its parent. The writer turns those into the engine's raw keys (the root's and
// pelvis's fixed turns taken out) at 30 frames a second.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/tool/anim/anim.h"
#include "engine/tool/quat/quat.h"
#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/motion.h"

namespace dgmotion {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Unit(V3 a) {
  const double d = Length(a);
  return d > 1e-12 ? a * (1.0 / d) : V3{1, 0, 0};
}
double Lerp(double a, double b, double s) { return a + (b - a) * s; }

// Rodrigues: v turned about the unit axis by the angle (radians), right-handed.
V3 Turn(V3 v, V3 axis, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0 - c));
}

using Axes = V3[3];

void TurnAxes(Axes& m, V3 axis, double a) {
  for (V3& r : m) r = Turn(r, axis, a);
}
// The smallest turn that takes the frame's x axis onto the direction.
void SwingTo(Axes& m, V3 dir) {
  const V3 x = Unit(m[0]), d = Unit(dir);
  const V3 c = Cross(x, d);
  const double s = Length(c);
  if (s < 1e-12) return;
  TurnAxes(m, c * (1.0 / s), std::atan2(s, Dot(x, d)));
}

// The bind: node axes and each node's offset along its parent's axes, as the game decodes the
// base pose (metres).
struct BIND {
  V3 aamAxes[kDgCharNodes][3];
  V3 avOffset[kDgCharNodes];
  V3 avPos[kDgCharNodes];
};

const BIND& Bind() {
  static BIND s;
  static bool bMade = false;
  if (!bMade) {
    const DgCharRig* p = DgCharGetRig();
    for (int i = 0; i < kDgCharNodes; ++i) {
      if (p == nullptr) break;
      const RwMatrix& w = p->amWorld[i];
      s.aamAxes[i][0] = Unit({w.right.x, w.right.y, w.right.z});
      s.aamAxes[i][1] = Unit({w.up.x, w.up.y, w.up.z});
      s.aamAxes[i][2] = Unit({w.at.x, w.at.y, w.at.z});
      s.avPos[i] = V3{w.pos.x, w.pos.y, w.pos.z} * (1.0 / kDgUnitsPerMetre);
    }
    for (int i = 0; i < kDgCharNodes; ++i) {
      const int iParent = kDgCharParent[i];
      if (iParent < 0) continue;
      const V3 d = s.avPos[i] - s.avPos[iParent];
      s.avOffset[i] = {Dot(d, s.aamAxes[iParent][0]), Dot(d, s.aamAxes[iParent][1]), Dot(d, s.aamAxes[iParent][2])};
    }
    bMade = true;
  }
  return s;
}

// A child's rest axes under its posed parent: its bind rotation relative to the parent.
void RestUnder(Axes& out, int i, const Axes& parent) {
  const BIND& b = Bind();
  const int p = kDgCharParent[i];
  for (int r = 0; r < 3; ++r) {
    const V3 g = {Dot(b.aamAxes[i][r], b.aamAxes[p][0]), Dot(b.aamAxes[i][r], b.aamAxes[p][1]),
                  Dot(b.aamAxes[i][r], b.aamAxes[p][2])};
    out[r] = parent[0] * g.x + parent[1] * g.y + parent[2] * g.z;
  }
}
V3 Place(int i, const Solved& s) {
  const int p = kDgCharParent[i];
  const V3 o = Bind().avOffset[i];
  return s.avPos[p] + s.aamAxes[p][0] * o.x + s.aamAxes[p][1] * o.y + s.aamAxes[p][2] * o.z;
}
void Copy(Axes& out, const Axes& in) {
  for (int r = 0; r < 3; ++r) out[r] = in[r];
}

// The two-bone solve: the middle joint for a reach from a to the target with bone lengths
// l1 and l2, bending towards the pole direction.
V3 MiddleJoint(V3 a, V3 target, double l1, double l2, V3 pole) {
  V3 d = target - a;
  double dist = Length(d);
  const double dMax = (l1 + l2) * 0.9995, dMin = std::fabs(l1 - l2) + 1e-3;
  dist = std::clamp(dist, dMin, dMax);
  const V3 u = Unit(d);
  V3 n = pole - u * Dot(pole, u);
  if (Length(n) < 1e-9) n = Cross(u, V3{0, 0, 1});
  n = Unit(n);
  const double c = (l1 * l1 + dist * dist - l2 * l2) / (2.0 * l1 * dist);
  const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
  return a + u * (l1 * c) + n * (l1 * s);
}

double Ease(double s) { return s * s * (3.0 - 2.0 * s); }

// Smooth seeded noise: a sum of three sines, whole cycles over the period when it loops.
double Noise(uint32_t uSeed, int iChannel, double t, double dPeriod) {
  DgRandom r(static_cast<uint64_t>(uSeed) * 131u + static_cast<uint64_t>(iChannel) * 7919u + 17u);
  double v = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double dPhase = r.Unit() * 2.0 * kPi;
    const int iCycles = 1 + k + r.Range(0, 1);
    const double w = dPeriod > 0.0 ? 2.0 * kPi * iCycles / dPeriod : (0.7 + k * 0.9);
    v += std::sin(w * t + dPhase) / (1.0 + k);
  }
  return v / 1.83;
}

// The foot on the ground or swinging at a time: ankle point, yaw and pitch (toe up) in degrees.
struct FOOT {
  V3 vAnkle;
  double yaw, pitch;
};

constexpr double kAnkle = 0.09;     // ankle height over the sole
constexpr double kHipWidth = 0.09;  // hips either side of the pelvis
constexpr double kStanceWidth = 0.12;

FOOT FootAt(const Motion& m, int iFoot, double t) {
  const Footfall* psPrev = nullptr;
  const Footfall* psNext = nullptr;
  for (const Footfall& f : m.asFeet) {
    if (f.iFoot != iFoot) continue;
    if (f.tLand <= t && (psPrev == nullptr || f.tLand > psPrev->tLand)) psPrev = &f;
    if (f.tLand > t && (psNext == nullptr || f.tLand < psNext->tLand)) psNext = &f;
  }
  if (psPrev == nullptr && psNext == nullptr) {
    const V3 r = RootAt(m, t);
    const V3 v = V3{r.x, 0, r.y} + LeftOf(r.z) * (iFoot == 0 ? kStanceWidth : -kStanceWidth);
    return {v + V3{0, kAnkle, 0}, r.z, 0.0};
  }
  if (psPrev == nullptr) psPrev = psNext;
  if (t <= psPrev->tLift || psNext == nullptr || t < psPrev->tLand)
    return {{psPrev->x, kAnkle, psPrev->z}, psPrev->yaw, 0.0};
  // Swinging from the last stay to the next.
  const double s = std::clamp((t - psPrev->tLift) / std::max(1e-6, psNext->tLand - psPrev->tLift), 0.0, 1.0);
  const double e = Ease(s);
  const double dLift = m.dLift * std::sin(kPi * s);
  return {{Lerp(psPrev->x, psNext->x, e), kAnkle + dLift, Lerp(psPrev->z, psNext->z, e)},
          Lerp(psPrev->yaw, psNext->yaw, e), 20.0 * std::sin(kPi * s) * (s < 0.5 ? -1.0 : 0.5)};
}

}  // namespace

V3 Facing(double h) { return {-std::cos(h * kRad), 0.0, std::sin(h * kRad)}; }
V3 LeftOf(double h) { return {std::sin(h * kRad), 0.0, std::cos(h * kRad)}; }

V3 Track::Eval(double t) const {
  if (asKeys.empty()) return {0, 0, 0};
  if (t <= asKeys.front().t) return asKeys.front().v;
  for (size_t i = 1; i < asKeys.size(); ++i) {
    const Key& b = asKeys[i];
    if (t > b.t) continue;
    const Key& a = asKeys[i - 1];
    const double s = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0;
    const double e = b.bLinear ? s : Ease(s);
    return a.v + (b.v - a.v) * e;
  }
  return asKeys.back().v;
}

V3 RootAt(const Motion& m, double t) {
  if (!m.sRootPath.Empty()) return m.sRootPath.Eval(t);
  // Integrated locomotion: outside [0, D] the speed and heading hold, so the path extends.
  const double dStep = 1.0 / 240.0;
  double x = 0.0, z = 0.0;
  const double dSign = t < 0.0 ? -1.0 : 1.0;
  const int n = static_cast<int>(std::ceil(std::fabs(t) / dStep));
  for (int i = 0; i < n; ++i) {
    const double a = dSign * i * std::fabs(t) / n, b = dSign * (i + 1) * std::fabs(t) / n;
    const double tm = 0.5 * (a + b);
    const V3 sp = m.sSpeed.Eval(tm);
    const double h = m.sHeading.Eval(tm).x + sp.y;
    const V3 d = Facing(h) * (sp.x * (b - a));
    x += d.x;
    z += d.z;
  }
  return {x, z, m.sHeading.Eval(t).x};
}

Solved Solve(const Motion& m, double t) {
  const BIND& b = Bind();
  Solved s{};
  const V3 vRoot = RootAt(m, t);
  const double h = vRoot.z;
  const V3 vBody = m.sBody.Empty() ? V3{0.98, 0, 0} : m.sBody.Eval(t);
  V3 vSpine = m.sSpine.Eval(t);
  double dPelvisY = vBody.x, dTilt = vBody.y, dBend = vBody.z;
  if (m.dNoise > 0.0) {
    const double P = m.bLoop ? m.Duration() : 0.0;
    dTilt += m.dNoise * 1.5 * Noise(m.uSeed, 0, t, P);
    vSpine.x += m.dNoise * 2.0 * Noise(m.uSeed, 1, t, P);
    vSpine.y += m.dNoise * 3.0 * Noise(m.uSeed, 2, t, P);
    vSpine.z += m.dNoise * 3.0 * Noise(m.uSeed, 3, t, P);
    dBend += m.dNoise * 1.5 * Noise(m.uSeed, 4, t, P);
  }
  const V3 f = Facing(h), l = LeftOf(h), up{0, 1, 0};
  const FOOT aFoot[2] = {FootAt(m, 0, t), FootAt(m, 1, t)};
  // The pelvis comes down where a planted leg could not otherwise reach its foot.
  const double dLeg = (Length(b.avOffset[DGNODE_LCALF]) + Length(b.avOffset[DGNODE_LFOOT])) * 0.995;
  for (int k = 0; k < 2; ++k) {
    const V3 vHip = V3{vRoot.x, 0, vRoot.y} + l * (k == 0 ? kHipWidth : -kHipWidth);
    const V3 d = aFoot[k].vAnkle - vHip;
    const double dHoriz = std::hypot(d.x, d.z);
    if (dHoriz < dLeg) dPelvisY = std::min(dPelvisY, aFoot[k].vAnkle.y + std::sqrt(dLeg * dLeg - dHoriz * dHoriz) + 0.06);
  }
  // Root and pelvis.
  for (int r = 0; r < 3; ++r) s.aamAxes[0][r] = Turn(b.aamAxes[0][r], up, h * kRad);
  s.avPos[0] = {vRoot.x, dPelvisY, vRoot.y};
  RestUnder(s.aamAxes[1], 1, s.aamAxes[0]);
  TurnAxes(s.aamAxes[1], l, dTilt * kRad);
  s.avPos[1] = Place(1, s);
  // Spine: bend, side bend and twist shared over nodes 2 to 4.
  for (int i = DGNODE_SPINE1; i <= DGNODE_CHEST; ++i) {
    RestUnder(s.aamAxes[i], i, s.aamAxes[i - 1]);
    const V3 vUp = s.aamAxes[i - 1][0];
    const V3 vLeft = Unit(Cross(vUp, s.aamAxes[i - 1][1]));
    TurnAxes(s.aamAxes[i], vLeft, dBend / 3.0 * kRad);
    TurnAxes(s.aamAxes[i], Unit(s.aamAxes[i - 1][1]), -vSpine.x / 3.0 * kRad);
    TurnAxes(s.aamAxes[i], Unit(vUp), vSpine.y / 3.0 * kRad);
    s.avPos[i] = Place(i, s);
  }
  // Neck and head: the head keeps looking ahead; pitch from the record.
  for (int i = DGNODE_NECK; i <= DGNODE_HEAD; ++i) {
    RestUnder(s.aamAxes[i], i, s.aamAxes[i - 1]);
    const V3 vLeft = Unit(Cross(s.aamAxes[i - 1][0], s.aamAxes[i - 1][1]));
    const double dUndo = i == DGNODE_NECK ? -(dBend + dTilt) * 0.35 : -(dBend + dTilt) * 0.25 + vSpine.z;
    TurnAxes(s.aamAxes[i], vLeft, dUndo * kRad);
    s.avPos[i] = Place(i, s);
  }
  // Arms.
  const V3 vChestUp = s.aamAxes[DGNODE_CHEST][0];
  const V3 vChestFwd = s.aamAxes[DGNODE_CHEST][1];
  const V3 vChestLeft = Unit(Cross(vChestUp, vChestFwd));
  for (int k = 0; k < 2; ++k) {
    const int c = k == 0 ? DGNODE_LCLAVICLE : DGNODE_RCLAVICLE;
    const double dSide = k == 0 ? 1.0 : -1.0;
    RestUnder(s.aamAxes[c], c, s.aamAxes[DGNODE_CHEST]);
    s.avPos[c] = Place(c, s);
    s.avPos[c + 1] = Place(c + 1, s);
    const Track& rHand = m.asHand[k];
    V3 vTarget;
    const V3 vShoulder = s.avPos[c + 1];
    if (!rHand.Empty()) {
      vTarget = rHand.Eval(t);
    } else if (m.eArms == ARMS_RUN) {
      // Bent arms swinging against the legs.
      const double dSwing = (aFoot[k].vAnkle.x - vRoot.x) * f.x + (aFoot[k].vAnkle.z - vRoot.y) * f.z;
      vTarget = vShoulder + up * -0.34 + vChestFwd * (0.16 - 0.5 * dSwing) + vChestLeft * (dSide * 0.02);
    } else if (m.eArms == ARMS_READY) {
      vTarget = vShoulder + up * -0.42 + vChestFwd * 0.28 + vChestLeft * (dSide * 0.05);
    } else {
      vTarget = vShoulder + up * -0.53 + vChestFwd * 0.04 + vChestLeft * (dSide * 0.07);
    }
    // The clavicle lifts as the hand rises above the shoulder.
    const double dRise = std::clamp((vTarget.y - vShoulder.y) / 0.5, 0.0, 1.0);
    if (dRise > 0.0) {
      TurnAxes(s.aamAxes[c], vChestFwd, dSide * 14.0 * dRise * kRad);
      s.avPos[c + 1] = Place(c + 1, s);
    }
    const V3 a = s.avPos[c + 1];
    const double l1 = Length(b.avOffset[c + 2]), l2 = Length(b.avOffset[c + 3]);
    const V3 vPole = up * -0.6 + vChestFwd * -0.5 + vChestLeft * (dSide * 0.8);
    const V3 e = MiddleJoint(a, vTarget, l1, l2, vPole);
    RestUnder(s.aamAxes[c + 1], c + 1, s.aamAxes[c]);
    SwingTo(s.aamAxes[c + 1], e - a);
    s.avPos[c + 2] = Place(c + 2, s);
    RestUnder(s.aamAxes[c + 2], c + 2, s.aamAxes[c + 1]);
    SwingTo(s.aamAxes[c + 2], vTarget - s.avPos[c + 2]);
    s.avPos[c + 3] = Place(c + 3, s);
    RestUnder(s.aamAxes[c + 3], c + 3, s.aamAxes[c + 2]);
    s.avPos[c + 4] = Place(c + 4, s);
    RestUnder(s.aamAxes[c + 4], c + 4, s.aamAxes[c + 3]);
  }
  // Legs: hip, knee towards the toes, ankle on its target, the foot flat at its yaw.
  for (int k = 0; k < 2; ++k) {
    const int i = k == 0 ? DGNODE_LTHIGH : DGNODE_RTHIGH;
    s.avPos[i] = Place(i, s);
    const FOOT& rFoot = aFoot[k];
    const double l1 = Length(b.avOffset[i + 1]), l2 = Length(b.avOffset[i + 2]);
    const V3 vPole = Facing(rFoot.yaw) + LeftOf(rFoot.yaw) * (k == 0 ? 0.15 : -0.15);
    const V3 e = MiddleJoint(s.avPos[i], rFoot.vAnkle, l1, l2, vPole);
    RestUnder(s.aamAxes[i], i, s.aamAxes[DGNODE_PELVIS]);
    SwingTo(s.aamAxes[i], e - s.avPos[i]);
    s.avPos[i + 1] = Place(i + 1, s);
    RestUnder(s.aamAxes[i + 1], i + 1, s.aamAxes[i]);
    SwingTo(s.aamAxes[i + 1], rFoot.vAnkle - s.avPos[i + 1]);
    s.avPos[i + 2] = Place(i + 2, s);
    for (int r = 0; r < 3; ++r) s.aamAxes[i + 2][r] = Turn(b.aamAxes[i + 2][r], up, rFoot.yaw * kRad);
    TurnAxes(s.aamAxes[i + 2], LeftOf(rFoot.yaw), -rFoot.pitch * kRad);
    s.avPos[i + 3] = Place(i + 3, s);
    RestUnder(s.aamAxes[i + 3], i + 3, s.aamAxes[i + 2]);
  }
  if (!m.sBatBlade.Empty()) {
    const V3 x = Unit(m.sBatBlade.Eval(t));
    const V3 y = Unit(m.sBatFace.Eval(t) - x * Dot(m.sBatFace.Eval(t), x));
    s.amBat[0] = x;
    s.amBat[1] = y;
    s.amBat[2] = Cross(x, y);
  } else {
    Copy(s.amBat, s.aamAxes[DGNODE_LHAND]);
  }
  return s;
}

namespace {

constexpr float kPositionScale = 2047.0f;

// A root position component on the cache's grid, a quarter step away from zero.
float OnGrid(double dUnits) {
  const long i = std::lround(dUnits * kPositionScale);
  if (i == 0) return 0.0f;
  return static_cast<float>((static_cast<double>(i) + (i > 0 ? 0.25 : -0.25)) / kPositionScale);
}

// Row-vector rotation matrix of a quaternion.
void MatrixOf(const RtQuat& q, Axes& m) {
  const double x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
  m[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
  m[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
  m[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
}
// a applied first, then b.
void Then(Axes& out, const Axes& a, const Axes& b) {
  Axes r;
  for (int i = 0; i < 3; ++i) r[i] = b[0] * a[i].x + b[1] * a[i].y + b[2] * a[i].z;
  Copy(out, r);
}
RtQuat QuatOf(const Axes& m) {
  RwMatrix w;
  std::memset(&w, 0, sizeof(w));
  const V3 x = Unit(m[0]), y = Unit(m[1] - x * Dot(m[1], x)), z = Cross(x, y);
  w.right = {static_cast<float>(x.x), static_cast<float>(x.y), static_cast<float>(x.z)};
  w.up = {static_cast<float>(y.x), static_cast<float>(y.y), static_cast<float>(y.z)};
  w.at = {static_cast<float>(z.x), static_cast<float>(z.y), static_cast<float>(z.z)};
  w.flags = rwMATRIXTYPEORTHONORMAL;
  RtQuat q;
  RtQuatConvertFromMatrix(&q, &w);
  const float fLength = std::sqrt(q.real * q.real + q.imag.x * q.imag.x + q.imag.y * q.imag.y + q.imag.z * q.imag.z);
  q.real /= fLength;
  q.imag.x /= fLength;
  q.imag.y /= fLength;
  q.imag.z /= fLength;
  return q;
}

// The mirror image of a solved pose: positions and axes reflected in z, partners swapped, each
// node's z axis turned back so the frames stay right-handed.
void Mirror(Solved* ps) {
  Solved o = *ps;
  for (int i = 0; i < kDgCharNodes; ++i) {
    int j = i;
    if (i >= DGNODE_LCLAVICLE && i <= DGNODE_LHANDEND) j = i + 5;
    else if (i >= DGNODE_RCLAVICLE && i <= DGNODE_RHANDEND) j = i - 5;
    else if (i >= DGNODE_LTHIGH && i <= DGNODE_LTOE) j = i + 4;
    else if (i >= DGNODE_RTHIGH) j = i - 4;
    const auto Z = [](V3 v) { return V3{v.x, v.y, -v.z}; };
    ps->avPos[i] = Z(o.avPos[j]);
    ps->aamAxes[i][0] = Z(o.aamAxes[j][0]);
    ps->aamAxes[i][1] = Z(o.aamAxes[j][1]);
    ps->aamAxes[i][2] = Z(o.aamAxes[j][2]) * -1.0;
  }
  const auto Z = [](V3 v) { return V3{v.x, v.y, -v.z}; };
  for (int r = 0; r < 3; ++r) ps->amBat[r] = Z(o.amBat[r]) * (r == 2 ? -1.0 : 1.0);
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  DgChunkPut32(out, u);
}

}  // namespace

std::vector<uint8_t> AnimationFile(const Motion& m) {
  const int iFrames = std::max(2, m.iFrames);
  // With the bat, file node 12 is the bat and skeleton nodes 12 to 24 follow it.
  const int iNodes = m.bBat ? kDgCharNodes + 1 : kDgCharNodes;
  const int iKeys = iFrames * iNodes;
  const float fDuration = static_cast<float>(iFrames - 1) / 30.0f;
  Axes mC0, mC1;
  MatrixOf(RtQuat{{-0.5f, -0.5f, -0.5f}, 0.5f}, mC0);
  MatrixOf(RtQuat{{0.5f, 0.5f, 0.5f}, 0.5f}, mC1);
  std::vector<uint8_t> out;
  DgChunkHeader(out, rwID_ANIMANIMATION, 20 + iKeys * rpHANIMSTDKEYFRAMESTREAMSIZE);
  DgChunkPut32(out, 0x100);
  DgChunkPut32(out, rpHANIMSTDKEYFRAMETYPEID);
  DgChunkPut32(out, static_cast<uint32_t>(iKeys));
  DgChunkPut32(out, 0);
  PutFloat(out, fDuration);
  const V3 vStart = RootAt(m, 0.0);
  RtQuat aqPrev[kDgCharNodes + 1];
  for (int fr = 0; fr < iFrames; ++fr) {
    const float fTime = fr == iFrames - 1 ? fDuration : static_cast<float>(fr) / 30.0f;
    Solved s = Solve(m, static_cast<double>(fr) / 30.0);
    if (m.bMirror) Mirror(&s);
    for (int iFile = 0; iFile < iNodes; ++iFile) {
      const bool bBatNode = m.bBat && iFile == kDgBatFileNode;
      const int i = m.bBat && iFile > kDgBatFileNode ? iFile - 1 : iFile;
      Axes g;
      const int p = bBatNode ? DGNODE_LHAND : kDgCharParent[i];
      const V3* pvAxes = bBatNode ? s.amBat : s.aamAxes[i];
      if (p < 0) {
        Copy(g, s.aamAxes[0]);
      } else {
        for (int r = 0; r < 3; ++r)
          g[r] = {Dot(pvAxes[r], s.aamAxes[p][0]), Dot(pvAxes[r], s.aamAxes[p][1]), Dot(pvAxes[r], s.aamAxes[p][2])};
      }
      Axes gIntended;
      Copy(gIntended, g);
      if (!bBatNode && i == 0) Then(g, mC1, gIntended);
      if (!bBatNode && i == 1) Then(g, gIntended, mC0);
      RtQuat q = QuatOf(g);
      // Neighbouring frames on the same side of the sphere, so the blend takes the short way.
      if (fr > 0) {
        const RtQuat& o = aqPrev[iFile];
        if (q.real * o.real + q.imag.x * o.imag.x + q.imag.y * o.imag.y + q.imag.z * o.imag.z < 0.0f)
          q = RtQuat{{-q.imag.x, -q.imag.y, -q.imag.z}, -q.real};
      }
      aqPrev[iFile] = q;
      V3 vT{0, 0, 0};
      if (iFile == 0) vT = V3{s.avPos[0].x - vStart.x, s.avPos[0].y, s.avPos[0].z - vStart.y} * kDgUnitsPerMetre;
      PutFloat(out, fTime);
      PutFloat(out, q.imag.x);
      PutFloat(out, q.imag.y);
      PutFloat(out, q.imag.z);
      PutFloat(out, q.real);
      PutFloat(out, OnGrid(vT.x));
      PutFloat(out, OnGrid(vT.y));
      PutFloat(out, OnGrid(vT.z));
      const int k = fr * iNodes + iFile;
      DgChunkPut32(out, static_cast<uint32_t>((fr == 0 ? k : k - iNodes) * rpHANIMSTDKEYFRAMESTREAMSIZE));
    }
  }
  return out;
}

}  // namespace dgmotion
