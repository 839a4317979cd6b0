// The motion records of the player animations built here: the Basic group (idles, gaits,
// starts, stops, turns, steps, get-ups), catches, close and slip fielding, the fielders' pick-ups
// and throws, the keeper, milling and standing idles, the umpire's signals and the fielders'
// celebrations. Each record is made from a template of its family with the numbers of its own
// row; catch and throw moments come from the game's own timing tables, so the hand is where
// the game expects it when it expects it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "lib/fielder/fieldtiming.h"
#include "lib/scene/scene.h"
#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/motion.h"

namespace dgmotion {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStance = 0.12;  // feet either side of the root when standing

int Frames(double dSeconds) { return std::max(2, static_cast<int>(std::lround(dSeconds * 30.0)) + 1); }

Motion Base(int n, double dSeconds, const char* pszNote) {
  Motion m;
  m.iAnim = n;
  m.iFrames = Frames(dSeconds);
  m.pszNote = pszNote;
  m.sRootPath.At(0, 0, 0, 0);
  m.sBody.At(0, 0.98, 0, 0);
  m.uSeed = static_cast<uint32_t>(n);
  return m;
}

// A point in the frame of the model at time 0: forward, up and to the left.
V3 Body(double dFwd, double dUp, double dLeft) { return {-dFwd, dUp, dLeft}; }

V3 Spot(const Motion& m, int iFoot, double t) {
  const V3 r = RootAt(m, t);
  const V3 l = LeftOf(r.z);
  const double w = iFoot == 0 ? kStance : -kStance;
  return {r.x + l.x * w, 0, r.y + l.z * w};
}

// Footfalls for steps landing at the given times, alternating feet from the first; each
// foot starts planted beside the root at time 0 and lands where the root will be dAhead later.
void Steps(Motion& m, const std::vector<double>& adLand, int iFirstFoot, double dSwing, double dAhead,
           double dStartTime = -10.0) {
  int aiLast[2] = {-1, -1};
  for (int k = 0; k < 2; ++k) {
    const V3 s = Spot(m, k, dStartTime < -5.0 ? 0.0 : dStartTime);
    m.asFeet.push_back({k, -100.0, 1e9, s.x, s.z, RootAt(m, 0.0).z});
    aiLast[k] = static_cast<int>(m.asFeet.size()) - 1;
  }
  for (size_t i = 0; i < adLand.size(); ++i) {
    const int k = (iFirstFoot + static_cast<int>(i)) % 2;
    m.asFeet[aiLast[k]].tLift = adLand[i] - dSwing;
    const V3 s = Spot(m, k, adLand[i] + dAhead);
    m.asFeet.push_back({k, adLand[i], 1e9, s.x, s.z, RootAt(m, adLand[i] + dAhead).z});
    aiLast[k] = static_cast<int>(m.asFeet.size()) - 1;
  }
}

// ---------------------------------------------------------------------------------------
// Basic: idles, gaits, starts, stops, turns, steps, get-ups
// ---------------------------------------------------------------------------------------
Motion Idle(int n, double dSeconds, double dNoise, E_ArmStyle eArms, double dPelvis = 0.97, double dBend = 4.0) {
  Motion m = Base(n, dSeconds, "idle: standing loop, heading kept");
  m.bLoop = true;
  m.eQueue = QUEUE_CYCLE;
  m.eArms = eArms;
  m.sBody = Track().At(0, dPelvis, 2.0, dBend);
  m.dNoise = dNoise;
  return m;
}

// A gait cycle: speed (m/s), period of two steps (s), duty factor, travel angle from the
// heading (0 forwards, 180 backwards, 90 to the left), heading, pelvis height and arms.
Motion Gait(int n, double dSpeed, double dPeriod, double dDuty, double dTravel, double dHeading, double dPelvis,
            E_ArmStyle eArms, double dLean, const char* pszNote) {
  Motion m = Base(n, dPeriod, pszNote);
  const double T = (m.iFrames - 1) / 30.0;  // the period on the frame grid: exact closure
  m.bLoop = true;
  m.eQueue = QUEUE_CYCLE;
  m.sRootPath.asKeys.clear();
  m.sSpeed.At(0, dSpeed, dTravel);
  m.sHeading.At(0, dHeading);
  m.dStartHeading = m.dEndHeading = dHeading;
  m.eArms = eArms;
  m.sBody = Track().At(0, dPelvis, dLean * 0.5, dLean);
  m.dLift = std::min(0.25, 0.06 + 0.03 * dSpeed);
  std::vector<double> ad;
  for (int k = -6; k <= 6; ++k) ad.push_back(k * T / 2.0);
  m.asFeet.clear();
  // Every stay is made from the path alone, so the cycle repeats exactly.
  for (size_t i = 0; i < ad.size(); ++i) {
    const int iFoot = static_cast<int>((i + 100) % 2);
    const double tMid = ad[i] + dDuty * T / 2.0;
    const V3 s = Spot(m, iFoot, tMid);
    m.asFeet.push_back({iFoot, ad[i], ad[i] + dDuty * T, s.x, s.z, dHeading});
  }
  return m;
}

// A start or stop: the speed ramps between 0 and the gait's, the heading turns, steps every
// half period.
Motion Ramp(int n, double dSeconds, double dFrom, double dTo, double dH0, double dH1, double dTravel, double dPeriod,
            double dPelvis, E_ArmStyle eArms, double dLean, const char* pszNote) {
  Motion m = Base(n, dSeconds, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  m.sRootPath.asKeys.clear();
  const double D = m.Duration();
  m.sSpeed.At(0, dFrom, dTravel).At(D, dTo, dTravel);
  m.sHeading.At(0, dH0).At(D * 0.8, dH1);
  m.dStartHeading = dH0;
  m.dEndHeading = dH1;
  m.eArms = eArms;
  const double dStand = 0.97;
  m.sBody = Track().At(0, dFrom > dTo ? dPelvis : dStand, 0, dFrom > dTo ? dLean : 2).At(D, dFrom > dTo ? dStand : dPelvis, 0,
                                                                                      dFrom > dTo ? 2 : dLean);
  std::vector<double> ad;
  for (double t = 0.12; t < D - 0.05; t += dPeriod / 2.0) ad.push_back(t);
  Steps(m, ad, 0, std::min(0.28, dPeriod * 0.4), dPeriod * 0.12);
  if (dFrom > dTo) {
    // Stopping: the last steps bring the feet beside each other.
    ad.push_back(D - 0.02);
  }
  return m;
}

Motion Turn(int n, double dSeconds, double dTo, const char* pszNote) {
  Motion m = Base(n, dSeconds, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  const double D = m.Duration();
  m.sRootPath = Track().At(0, 0, 0, 0).At(D * 0.15, 0, 0, 0).At(D * 0.8, 0, 0, dTo);
  m.dEndHeading = dTo;
  m.sBody = Track().At(0, 0.97, 2, 3).At(D * 0.5, 0.93, 2, 6).At(D, 0.97, 2, 3);
  std::vector<double> ad;
  const int iSteps = std::fabs(dTo) > 100 ? 4 : 2;
  for (int i = 0; i < iSteps; ++i) ad.push_back(D * (0.3 + 0.55 * (i + 1) / iSteps));
  Steps(m, ad, dTo > 0 ? 0 : 1, D * 0.2, 0.0);
  return m;
}

// A step or two to a new spot, turning dTurn degrees (left positive) on the way.
Motion Step(int n, double dFwd, double dLeft, double dSeconds, const char* pszNote, double dTurn = 0.0) {
  Motion m = Base(n, dSeconds, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  const double D = m.Duration();
  const V3 p = Body(dFwd, 0, dLeft);
  m.sRootPath = Track().At(0, 0, 0, 0).At(D * 0.1, 0, 0, 0).At(D * 0.75, p.x, p.z, dTurn);
  m.dEndHeading = dTurn;
  m.eArms = ARMS_READY;
  m.sBody = Track().At(0, 0.95, 3, 8);
  const int iLead = dLeft > 0.0 ? 0 : (dLeft < 0.0 ? 1 : 0);
  Steps(m, {D * 0.45, D * 0.8}, iLead, D * 0.3, 0.2);
  return m;
}

// Getting up from the ground, lying on the side at the start: pushing up with both hands
// (GETUP_PUSH), rolling onto the knees first (GETUP_KNEES), or springing up off one hand with
// the other arm swung up (GETUP_SPRING).
enum E_GetUp { GETUP_PUSH, GETUP_KNEES, GETUP_SPRING };
Motion GetUp(int n, double dSeconds, double dSide, const char* pszNote, E_GetUp eStyle = GETUP_PUSH) {
  Motion m = Base(n, dSeconds, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  const double D = m.Duration();
  const V3 vPush = Body(0.45, 0.0, -0.2 * dSide);
  const V3 vPush2 = Body(0.45, 0.0, 0.15 * dSide);
  switch (eStyle) {
    case GETUP_PUSH:
      m.sBody = Track().At(0, 0.32, 40, 45).At(D * 0.35, 0.45, 35, 45).At(D * 0.7, 0.8, 10, 15).At(D, 0.97, 2, 3);
      m.sSpine = Track().At(0, 25 * dSide, 0, 10).At(D * 0.6, 5 * dSide, 0, 0).At(D, 0, 0, 0);
      m.asHand[1].At(0, vPush.x, 0.03, vPush.z).At(D * 0.45, vPush.x, 0.03, vPush.z).At(D * 0.85, -0.04, 0.45, -0.26);
      m.asHand[0].At(0, vPush2.x, 0.03, vPush2.z).At(D * 0.4, vPush2.x, 0.03, vPush2.z).At(D * 0.85, -0.04, 0.45, 0.26);
      break;
    case GETUP_KNEES: {
      // Up onto the knees, a pause there, then one foot forward and up.
      m.sBody = Track().At(0, 0.32, 40, 45).At(D * 0.3, 0.5, 20, 30).At(D * 0.5, 0.52, 10, 15).At(D * 0.8, 0.85, 8, 12)
                    .At(D, 0.97, 2, 3);
      m.sSpine = Track().At(0, 25 * dSide, 0, 10).At(D * 0.3, 10 * dSide, 10 * dSide, 5).At(D * 0.5, 0, 0, 0).At(D, 0, 0, 0);
      const V3 vKnee = Body(0.3, 0.5, -0.15), vKnee2 = Body(0.3, 0.5, 0.15);
      m.asHand[1].At(0, vPush.x, 0.03, vPush.z).At(D * 0.3, vPush.x, 0.03, vPush.z).At(D * 0.55, vKnee.x, vKnee.y, vKnee.z)
          .At(D * 0.9, -0.04, 0.45, -0.26);
      m.asHand[0].At(0, vPush2.x, 0.03, vPush2.z).At(D * 0.3, vPush2.x, 0.03, vPush2.z)
          .At(D * 0.55, vKnee2.x, vKnee2.y, vKnee2.z).At(D * 0.9, -0.04, 0.45, 0.26);
      break;
    }
    case GETUP_SPRING: {
      // Off the lower hand in one movement, the upper arm thrown forward and up for balance.
      m.sBody = Track().At(0, 0.32, 40, 45).At(D * 0.25, 0.5, 30, 40).At(D * 0.55, 0.88, 6, 10).At(D, 0.97, 2, 3);
      m.sSpine = Track().At(0, 25 * dSide, 0, 10).At(D * 0.4, 0, -10 * dSide, 0).At(D, 0, 0, 0);
      const V3 vSwing = Body(0.4, 1.45, 0.2 * dSide);
      m.asHand[1].At(0, vPush.x, 0.03, vPush.z).At(D * 0.3, vPush.x, 0.03, vPush.z).At(D * 0.75, -0.04, 0.45, -0.26);
      m.asHand[0].At(0, vPush2.x, 0.25, vPush2.z).At(D * 0.45, vSwing.x, vSwing.y, vSwing.z).At(D * 0.85, -0.04, 0.45, 0.26);
      break;
    }
  }
  return m;
}


// ---------------------------------------------------------------------------------------
// Catch and take moments from the game's tables
// ---------------------------------------------------------------------------------------
struct WINDOW {
  double dFrom = 1e9, dTo = -1.0;
  double dThrow = -1.0;
};

std::map<int, WINDOW> Windows() {
  std::map<int, WINDOW> a;
  for (const S_FieldingAnimTiming& r : g_aFieldingAnimTiming) {
    WINDOW& w = a[r.iAnim];
    if (r.rCatchTime >= 0.0f) {
      w.dFrom = std::min(w.dFrom, static_cast<double>(r.rCatchTime));
      w.dTo = std::max(w.dTo, static_cast<double>(r.rCatchTime));
    }
    if (r.rThrowFrame >= 0.0f) w.dThrow = r.rThrowFrame;
  }
  auto AddTakes = [&a](const S_CatchTake* ps, int n) {
    for (int i = 0; i < n; ++i) {
      WINDOW& w = a[ps[i].iAnim];
      w.dFrom = std::min(w.dFrom, static_cast<double>(ps[i].rCatchTime));
      w.dTo = std::max(w.dTo, static_cast<double>(ps[i].rCatchTime));
    }
  };
  AddTakes(g_aKeeperTakes, kKeeperTakes);
  AddTakes(g_aKeeperStandUpTakes, kKeeperStandUpTakes);
  AddTakes(g_aCloseInTakes, kCloseInTakes);
  AddTakes(g_aSlipRecieve, kSlipTakes);
  return a;
}

// When (s into a keeper's take, at the take's own speed) his hands are on the catch point.
constexpr double kKeeperHandsReady = 0.36;

// The height (m) each take is chosen for; pick-ups near the ground.
double TakeHeight(int n) {
  switch (n) {
    case 378: return 0.3;
    case 377: return 0.55;
    case 376: return 1.0;
    case 371: return 1.5;
    case 263: return 1.9;
    case 259: return 1.8;
    case 240: return 1.5;
    case 252: return 1.3;
    case 256: return 1.08;
    case 254: return 0.85;
    case 261: return 0.85;
    case 249: return 0.5;
    case 265: return 0.4;
    case 363: return 0.2;
    case 246: return 0.3;
    case 253: return 1.7;
    case 361: case 276: case 279: case 282: case 283: case 286: case 288: case 290: case 297: case 312:
    case 315: case 316: case 323:
      return 0.1;
    default: return 1.0;
  }
}

// The keeper's take points (lateral to his right, height), which with their mirrors tile the
// plane the ball crosses.
bool KeeperPoint(int n, double* pdLateral, double* pdHeight) {
  struct ROW {
    int n;
    double dLateral, dHeight;
  };
  static const ROW kRows[] = {{378, 0.3, 0.3},  {363, 0.9, 0.2},  {377, 0.0, 0.55}, {376, 0.3, 1.0},
                              {371, 0.3, 1.5},  {359, 0.85, 0.9}, {360, 0.3, 1.9},  {361, 1.35, 0.12},
                              {364, 1.35, 1.5}, {365, 1.35, 0.6}, {366, 1.35, 1.05}, {368, 1.1, 1.9},
                              {369, 0.85, 0.5}, {372, 0.85, 1.35}, {373, 0.75, 1.8}, {375, 0.6, 0.75},
                              {367, 0.5, 1.2},  {374, 0.6, 0.3},  {370, 0.6, 0.9}};
  for (const ROW& r : kRows)
    if (r.n == n) {
      *pdLateral = r.dLateral;
      *pdHeight = r.dHeight;
      return true;
    }
  return false;
}

// A take: the body moves so the right hand reaches the point (forward, up, left of the start
// frame), holds it over the window, then draws the ball in.
Motion Take(int n, double dSeconds, const WINDOW& w, V3 vPoint, double dPelvisStart, E_ArmStyle eArms,
            const char* pszNote, bool bEndDown = false) {
  const double dEnd = std::max(dSeconds, w.dTo + 0.25);
  const double t0 = w.dFrom, t1 = w.dTo;
  const double dFwd = -vPoint.x, dUp = vPoint.y, dLeft = vPoint.z;
  // A first guess of where the body goes, then corrected until the shoulder is in reach.
  double dRootFwd = std::max(0.0, dFwd - 0.55);
  double dRootLeft = dLeft < -0.3 ? dLeft + 0.3 : (dLeft > 0.3 ? dLeft - 0.3 : 0.0);
  double dPelvis = 0.97, dBend = 5.0;
  if (dUp < 0.4) {
    dPelvis = 0.55;
    dBend = 70.0;
  } else if (dUp < 0.8) {
    dPelvis = 0.68;
    dBend = 45.0;
  } else if (dUp < 1.2) {
    dPelvis = 0.85;
    dBend = 20.0;
  }
  const double tArrive = std::max(0.1, t0 - 0.12);
  auto Build = [&]() {
    Motion m = Base(n, dEnd, pszNote);
    m.eQueue = QUEUE_MIRRORED_TOO;
    m.eArms = eArms;
    const double D = m.Duration();
    const V3 vRoot = Body(dRootFwd, 0, dRootLeft);
    m.sRootPath = Track().At(0, 0, 0, 0).At(std::max(0.05, t0 - 0.35), 0, 0, 0).At(tArrive, vRoot.x, vRoot.z, 0);
    const double dSide = std::clamp((dRootLeft - dLeft) * 40.0, -25.0, 25.0);
    m.sBody = Track()
                  .At(0, dPelvisStart, 5, 8)
                  .At(tArrive, dPelvis, dBend * 0.3, dBend * 0.7)
                  .At(t1 + 0.05, dPelvis, dBend * 0.3, dBend * 0.7)
                  .At(D, bEndDown ? 0.32 : std::max(dPelvis, 0.9), bEndDown ? 40 : 3, bEndDown ? 45 : 8);
    // A dive ends on the ground, where the get-up after it begins.
    m.sSpine = Track().At(0, 0, 0, 0).At(tArrive, dSide, -10, 0).At(t1 + 0.05, dSide, -10, 0).At(D, bEndDown ? 25 : 0, 0, bEndDown ? 10 : 0);
    // The right hand on the point through the window; the left hand beside it.
    const V3 vStart = Body(0.25, 0.95, -0.25);
    const V3 vChest = Body(0.3 + dRootFwd, 1.15, dRootLeft - 0.05);
    const V3 vNear = vPoint + Body(0.15, 0.05, 0.0);
    m.asHand[1].At(0, vStart.x, vStart.y, vStart.z).At(std::max(0.02, t0 - 0.2), vNear.x, vNear.y, vNear.z)
        .At(t0, vPoint.x, vPoint.y, vPoint.z).At(t1, vPoint.x, vPoint.y, vPoint.z)
        .At(std::min(D, t1 + 0.35), vChest.x, vChest.y, vChest.z);
    const V3 vL0 = Body(0.25, 0.95, 0.25);
    const V3 vLp = vPoint + Body(0.0, 0.0, 0.12);
    m.asHand[0].At(0, vL0.x, vL0.y, vL0.z).At(std::max(0.02, t0 - 0.2), vLp.x - 0.15, vLp.y + 0.05, vLp.z)
        .At(t0, vLp.x, vLp.y, vLp.z).At(t1, vLp.x, vLp.y, vLp.z)
        .At(std::min(D, t1 + 0.35), vChest.x, vChest.y, vChest.z + 0.1);
    m.dCatchFrom = t0;
    m.dCatchTo = t1;
    m.vTake = vPoint;
    std::vector<double> ad;
    if (std::fabs(dRootLeft) > 0.02 || dRootFwd > 0.02) ad = {tArrive - 0.04, tArrive + 0.05};
    Steps(m, ad, dRootLeft > 0 ? 0 : 1, 0.2, 0.0);
    return m;
  };
  Motion m = Build();
  // The arm reaches 0.5 m from the shoulder: move the body by what is left over, across the
  // ground and down, and try again.
  for (int i = 0; i < 40; ++i) {
    const Solved s = Solve(m, t0);
    const V3 d = vPoint - s.avPos[DGNODE_RUPPERARM];
    const double dLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dLength <= 0.5) break;
    const double dExcess = (dLength - 0.48) / dLength;
    dRootFwd += -d.x * dExcess;
    dRootLeft += d.z * dExcess;
    if (d.y < 0.0) {
      dPelvis = std::max(0.3, dPelvis + d.y * dExcess);
      if (dPelvis <= 0.3) dBend = std::min(90.0, dBend + 8.0);
    } else {
      // Up on the toes, then a jump.
      dPelvis = std::min(0.98, dPelvis + d.y * dExcess);
      dBend = std::max(-5.0, dBend - 5.0);
    }
    m = Build();
  }
  return m;
}

// A throw: gather, crow-hop forward, arm back and over, the ball leaving the hand at the throw
// time above the shoulder and moving forward, then the follow-through. The arm comes over the
// top from a long swing back (THROW_OVERARM), snaps through from beside the ear (THROW_SNAP),
// or slings round at shoulder height from wide (THROW_ROUNDARM); the feet and the moments are
// the same for all three.
enum E_Throw { THROW_OVERARM, THROW_SNAP, THROW_ROUNDARM };
Motion Throw(int n, double dSeconds, double dThrow, double dCatch, const char* pszNote, E_Throw eStyle = THROW_OVERARM) {
  const double dEnd = std::max(dSeconds, dThrow + 0.6);
  Motion m = Base(n, dEnd, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  const double D = m.Duration();
  const double tHop0 = std::max({0.05, dThrow - 0.45, dCatch + 0.05}), tHop1 = std::max(tHop0 + 0.05, dThrow - 0.1);
  m.sRootPath = Track().At(0, 0, 0, 0).At(tHop0, 0, 0, 0).At(tHop1, -0.7, 0, 0).At(D, -0.95, 0, 0);
  m.sBody = Track().At(0, 0.9, 5, 15);
  // A pick-up first: down low over the ball, which is taken 0.45 m ahead.
  if (dCatch >= 0.0) m.sBody.At(dCatch, 0.3, 26, 60);
  m.sBody.At(tHop1, 0.92, -2, -5).At(dThrow + 0.2, 0.9, 8, 25).At(D, 0.95, 3, 8);
  m.sSpine = Track().At(0, 0, 0, 0).At(tHop1, 0, -30, 0).At(dThrow + 0.2, 0, 20, 0).At(D, 0, 0, 0);
  // The hand: in front of the chest (gathered), back and high, over, then down across.
  auto Rel = [&m](double t, double dFwd, double dUp, double dLeft) {
    const V3 r = RootAt(m, t);
    return V3{r.x - dFwd, dUp, r.y + dLeft};
  };
  const V3 vGather = dCatch >= 0.0 ? Rel(dCatch, 0.45, 0.1, -0.2) : Rel(0.0, 0.3, 1.1, -0.15);
  V3 vBack = Rel(dThrow - 0.14, -0.35, 1.8, -0.3);
  V3 vOver = Rel(dThrow + 0.14, 0.45, 1.75, -0.2);
  V3 vDown = Rel(std::min(D, dThrow + 0.45), 0.4, 0.75, 0.2);
  if (eStyle == THROW_SNAP) {
    vBack = Rel(dThrow - 0.14, -0.18, 1.78, -0.24);
    vOver = Rel(dThrow + 0.14, 0.5, 1.62, -0.12);
    vDown = Rel(std::min(D, dThrow + 0.45), 0.45, 1.0, 0.05);
  } else if (eStyle == THROW_ROUNDARM) {
    vBack = Rel(dThrow - 0.14, -0.3, 1.66, -0.5);
    vOver = Rel(dThrow + 0.14, 0.5, 1.68, 0.05);
    vDown = Rel(std::min(D, dThrow + 0.45), 0.3, 0.85, 0.35);
  }
  Track& r = m.asHand[1];
  r.At(0, vGather.x, vGather.y, vGather.z);
  if (dCatch >= 0.0) r.At(dCatch, vGather.x, vGather.y, vGather.z);
  const V3 vChest = Rel(std::max(dCatch, 0.0) + (dThrow - std::max(dCatch, 0.0)) * 0.4, 0.25, 1.2, -0.1);
  r.At(std::max(dCatch, 0.0) + (dThrow - std::max(dCatch, 0.0)) * 0.4, vChest.x, vChest.y, vChest.z);
  r.At(dThrow - 0.14, vBack.x, vBack.y, vBack.z);
  r.At(dThrow + 0.14, vOver.x, vOver.y, vOver.z, true);
  r.At(std::min(D, dThrow + 0.45), vDown.x, vDown.y, vDown.z);
  const V3 vLead = Rel(dThrow, 0.5, 1.3, 0.2);
  m.asHand[0].At(0, vGather.x, vGather.y + 0.05, vGather.z + 0.15).At(tHop0, vChest.x, vChest.y, vChest.z + 0.15)
      .At(dThrow, vLead.x, vLead.y, vLead.z).At(D, vDown.x, 0.9, vDown.z + 0.2);
  if (dCatch >= 0.0) {
    m.dCatchFrom = m.dCatchTo = dCatch;
    m.vTake = vGather;
  }
  m.dThrow = dThrow;
  Steps(m, {tHop1, tHop1 + 0.15, dThrow + 0.3}, 1, 0.18, 0.0);
  return m;
}

// A held signal or celebration pose of both hands (forward, up, left) in the middle of the
// animation, raised from and lowered to the sides.
Motion Pose(int n, double dSeconds, V3 vRight, V3 vLeft, bool bLoop, double dPelvis, double dBend, const char* pszNote) {
  Motion m = Base(n, dSeconds, pszNote);
  m.bLoop = bLoop;
  m.eQueue = bLoop ? QUEUE_CYCLE : QUEUE_PLAIN;
  const double D = m.Duration();
  const V3 r = Body(vRight.x, vRight.y, vRight.z), l = Body(vLeft.x, vLeft.y, vLeft.z);
  const V3 r0 = Body(0.04, 0.9, -0.25), l0 = Body(0.04, 0.9, 0.25);
  if (bLoop) {
    m.asHand[1].At(0, r.x, r.y, r.z);
    m.asHand[0].At(0, l.x, l.y, l.z);
    m.dNoise = 0.6;
  } else {
    m.asHand[1].At(0, r0.x, r0.y, r0.z).At(D * 0.25, r.x, r.y, r.z).At(D * 0.75, r.x, r.y, r.z).At(D, r0.x, r0.y, r0.z);
    m.asHand[0].At(0, l0.x, l0.y, l0.z).At(D * 0.25, l.x, l.y, l.z).At(D * 0.75, l.x, l.y, l.z).At(D, l0.x, l0.y, l0.z);
  }
  if (bLoop) m.sBody = Track().At(0, dPelvis, 2, dBend);
  else m.sBody = Track().At(0, 0.97, 2, 3).At(D * 0.25, dPelvis, 2, dBend).At(D * 0.75, dPelvis, 2, dBend).At(D, 0.97, 2, 3);
  return m;
}

// A celebration or a reaction on the move: the hands up to a held pose iBeats times (a fist
// pump or a clap repeats it, dropping dDrop metres between beats), while the player runs dRun
// metres forward with steps and turns dTurn degrees (left positive), ending at a stand.
Motion Celebrate(int n, double dSeconds, V3 vRight, V3 vLeft, double dPelvis, double dBend, int iBeats, double dDrop,
                 double dRun, double dTurn, const char* pszNote) {
  Motion m = Pose(n, dSeconds, vRight, vLeft, false, dPelvis, dBend, pszNote);
  const double D = m.Duration();
  if (iBeats > 1) {
    const V3 r = Body(vRight.x, vRight.y, vRight.z), l = Body(vLeft.x, vLeft.y, vLeft.z);
    const V3 r0 = Body(0.04, 0.9, -0.25), l0 = Body(0.04, 0.9, 0.25);
    m.asHand[1] = Track().At(0, r0.x, r0.y, r0.z);
    m.asHand[0] = Track().At(0, l0.x, l0.y, l0.z);
    for (int k = 0; k < iBeats; ++k) {
      const double tUp = D * (0.2 + 0.55 * k / iBeats), tDown = D * (0.2 + 0.55 * (k + 0.5) / iBeats);
      m.asHand[1].At(tUp, r.x, r.y, r.z).At(tDown, r.x, r.y - dDrop, r.z);
      m.asHand[0].At(tUp, l.x, l.y, l.z).At(tDown, l.x, l.y - dDrop, l.z);
    }
    m.asHand[1].At(D * 0.8, r.x, r.y, r.z).At(D, r0.x, r0.y, r0.z);
    m.asHand[0].At(D * 0.8, l.x, l.y, l.z).At(D, l0.x, l0.y, l0.z);
  }
  if (dRun > 0.0 || dTurn != 0.0) {
    m.eQueue = QUEUE_ALIGNED;
    m.dEndHeading = dTurn;
    const V3 vTo = Body(dRun, 0.0, 0.0);
    m.sRootPath = Track().At(0, 0, 0, 0).At(D * 0.1, 0, 0, 0).At(D * 0.7, vTo.x, vTo.z, dTurn);
    std::vector<double> ad;
    const int iSteps = std::max(2, static_cast<int>(std::lround(dRun / 0.7)) + (std::fabs(dTurn) > 60.0 ? 2 : 0));
    for (int k = 0; k < iSteps; ++k) ad.push_back(D * (0.15 + 0.55 * (k + 1) / iSteps));
    Steps(m, ad, 0, std::min(0.3, D * 0.55 / iSteps), 0.0);
  }
  return m;
}

// The keeper's crouch: low, knees bent, gloves ready in front.
constexpr double kKeeperCrouch = 0.55;

// The keeper shuffling across in his crouch, dLeft metres (negative to his right) in as many
// side-steps as a half metre needs, gloves held ready.
Motion KeeperShuffle(int n, double dSeconds, double dLeft, const char* pszNote) {
  Motion m = Base(n, dSeconds, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  const double D = m.Duration();
  const V3 vTo = Body(0.0, 0.0, dLeft);
  m.sRootPath = Track().At(0, 0, 0, 0).At(D * 0.1, 0, 0, 0).At(D * 0.8, vTo.x, vTo.z, 0);
  m.eArms = ARMS_READY;
  m.sBody = Track().At(0, kKeeperCrouch, 12, 40).At(D * 0.5, kKeeperCrouch + 0.05, 10, 35).At(D, kKeeperCrouch, 12, 40);
  const int iSteps = std::max(1, static_cast<int>(std::lround(std::fabs(dLeft) / 0.5)));
  std::vector<double> ad;
  for (int k = 0; k < iSteps; ++k) {
    ad.push_back(D * (0.2 + 0.6 * (k + 0.5) / iSteps));
    ad.push_back(D * (0.2 + 0.6 * (k + 0.9) / iSteps));
  }
  // The leading foot first, the other closing up behind it.
  Steps(m, ad, dLeft > 0.0 ? 0 : 1, D * 0.25 / iSteps, 0.0);
  return m;
}

// The keeper straightening out of his crouch, and walking dFwd metres forward as he does.
Motion KeeperRise(int n, double dSeconds, double dFwd, const char* pszNote) {
  Motion m = Base(n, dSeconds, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  const double D = m.Duration();
  m.sBody = Track().At(0, kKeeperCrouch, 12, 40).At(D * 0.45, 0.9, 4, 10).At(D, 0.97, 2, 3);
  m.eArms = ARMS_HANG;
  const V3 r0 = Body(0.3, 0.75, -0.15), l0 = Body(0.3, 0.75, 0.15), r1 = Body(0.04, 0.9, -0.25), l1 = Body(0.04, 0.9, 0.25);
  m.asHand[1].At(0, r0.x, r0.y, r0.z).At(D * 0.6, r1.x, r1.y, r1.z);
  m.asHand[0].At(0, l0.x, l0.y, l0.z).At(D * 0.6, l1.x, l1.y, l1.z);
  if (dFwd > 0.0) {
    const V3 vTo = Body(dFwd, 0.0, 0.0);
    m.sRootPath = Track().At(0, 0, 0, 0).At(D * 0.3, 0, 0, 0).At(D * 0.9, vTo.x, vTo.z, 0);
    std::vector<double> ad;
    const int iSteps = std::max(2, static_cast<int>(std::lround(dFwd / 0.6)));
    for (int k = 0; k < iSteps; ++k) ad.push_back(D * (0.35 + 0.55 * (k + 1) / iSteps));
    Steps(m, ad, 0, std::min(0.3, D * 0.5 / iSteps), 0.0);
  }
  return m;
}

// ---------------------------------------------------------------------------------------
// Bowling: run-ups, deliveries, follow-throughs, reactions and appeals, turns to the stumps
// ---------------------------------------------------------------------------------------
// A stretch of run-up: the speed goes from one value to the other with a stride every half
// period, arms swinging; the bowler faces and runs along -x.
Motion RunUp(int n, double dSeconds, double dFrom, double dTo, double dPeriod, const char* pszNote) {
  Motion m = Ramp(n, dSeconds, dFrom, dTo, 0, 0, 0, dPeriod, 0.92, ARMS_RUN, 10, pszNote);
  m.sBody = Track().At(0, dFrom > 0.0 ? 0.92 : 0.97, 0, dFrom > 0.0 ? 10 : 2).At(m.Duration(), 0.92, 0, 10);
  return m;
}

// What kind of ball a delivery bowls: the arm's speed, the body's turn and the wrist.
enum E_DeliveryKind { DELIVERY_FAST, DELIVERY_MEDIUM, DELIVERY_SPIN };

// A delivery stride: arriving at the run-up's speed, a bound, the back foot landing side-on,
// the front foot landing braced, the arm circling to release at the top (the hand 2.1 to
// 2.3 m high) at the given frame, then the first strides of the follow-through. The wrist
// and finger variants lean the hand at the release (dWrist degrees, spin turning it over).
Motion Delivery(int n, int iReleaseFrame, double dSpeed, E_DeliveryKind eKind, double dWrist, const char* pszNote) {
  const double tRel = iReleaseFrame / 30.0;
  Motion m = Base(n, tRel + 0.6, pszNote);
  m.eQueue = QUEUE_ALIGNED;
  const double D = m.Duration();
  const double tFront = tRel - 0.06, tBack = tRel - (eKind == DELIVERY_SPIN ? 0.26 : 0.18);
  const double tBound = std::max(0.04, tBack - (eKind == DELIVERY_SPIN ? 0.2 : 0.16));
  // The root moves at the run-up's speed into the bound and slows through the stride.
  const double xBound = -dSpeed * tBound, xBack = xBound - dSpeed * 0.9 * (tBack - tBound);
  const double xRel = xBack - dSpeed * 0.4 * (tRel - tBack), xEnd = xRel - dSpeed * 0.3 * (D - tRel);
  m.sRootPath = Track().At(0, 0, 0, 0).At(tBound, xBound, 0, 0, true).At(tBack, xBack, 0, 0, true)
                    .At(tRel, xRel, 0, 0, true).At(D, xEnd, 0, 0);
  const double dLean = eKind == DELIVERY_SPIN ? 6 : 12;
  m.sBody = Track().At(0, 0.92, 0, dLean).At(tBound, 1.0, -4, 0).At(tBack, 0.94, -8, -12).At(tRel, 1.0, 0, -6)
                .At(tRel + 0.2, 0.9, 10, 30).At(D, 0.92, 6, 18);
  // Spine: side bend (left, lifting the bowling shoulder), twist (left), head pitch.
  const double dTurn = eKind == DELIVERY_SPIN ? 45 : 65;
  m.sSpine = Track().At(0, 0, 0, 0).At(tBack, 12, -dTurn, 0).At(tRel, 22, -10, 0).At(tRel + 0.25, 4, 35, 5).At(D, 0, 15, 0);
  auto Rel = [&m](double t, double dFwd, double dUp, double dLeft) {
    const V3 r = RootAt(m, t);
    return V3{r.x - dFwd, dUp, r.y + dLeft};
  };
  // The bowling (right) arm: low behind at the back foot, up behind, over the top at the
  // release, then down across the body.
  const V3 h0 = Rel(0, 0.15, 1.0, -0.25), h1 = Rel(tBound, 0.1, 1.45, -0.2), h2 = Rel(tBack, -0.45, 1.0, -0.3),
           h3 = Rel(tRel - 0.1, -0.4, 1.8, -0.3), h4 = Rel(tRel, 0.12, 2.2, -0.05 - dWrist * 0.002),
           h5 = Rel(tRel + 0.12, 0.65, 1.3, 0.0), h6 = Rel(std::min(D, tRel + 0.35), 0.35, 0.75, 0.3),
           h7 = Rel(D, 0.1, 0.95, -0.25);
  m.asHand[1].At(0, h0.x, h0.y, h0.z).At(tBound, h1.x, h1.y, h1.z).At(tBack, h2.x, h2.y, h2.z)
      .At(tRel - 0.1, h3.x, h3.y, h3.z, true).At(tRel, h4.x, h4.y, h4.z, true).At(tRel + 0.12, h5.x, h5.y, h5.z, true)
      .At(std::min(D, tRel + 0.35), h6.x, h6.y, h6.z).At(D, h7.x, h7.y, h7.z);
  // The front (left) arm: up and pointing at the batsman at the back foot, pulled down at the
  // release.
  const V3 l0 = Rel(0, -0.1, 1.0, 0.25), l1 = Rel(tBack, 0.45, 1.95, 0.15), l2 = Rel(tRel, 0.05, 1.0, 0.35),
           l3 = Rel(D, 0.0, 0.95, 0.3);
  m.asHand[0].At(0, l0.x, l0.y, l0.z).At(tBack, l1.x, l1.y, l1.z).At(tRel, l2.x, l2.y, l2.z).At(D, l3.x, l3.y, l3.z);
  // Feet: a stride in the approach, the bound from the left foot, the right foot landing
  // side-on, the left foot landing braced ahead of the root and just behind the crease, then
  // follow-through steps.
  const double yawBack = eKind == DELIVERY_SPIN ? -45 : -80;
  const double xFront = xRel - 0.22;
  m.asFeet = {
      {0, -100.0, tBound, Rel(0, 0, 0, kStance).x, Rel(0, 0, 0, kStance).z, 0},
      {1, -100.0, 0.02, Rel(0, 0, 0, -kStance).x, Rel(0, 0, 0, -kStance).z, 0},
      {1, tBack, tFront + 0.02, xBack - 0.15, -0.08, yawBack},
      {0, tFront, tRel + 0.3, xFront, 0.06, -20},
      {1, tRel + 0.26, 1e9, xEnd - 0.25, -0.15, 0},
      {0, D - 0.05, 1e9, xEnd - 0.1, kStance, 0},
  };
  m.dLift = 0.25;
  m.dThrow = tRel;
  return m;
}

// A follow-through: running on from the crease at a fraction of the run-up's speed, veering
// off the pitch (to the bowler's left), slowing to a stand.
Motion FollowThrough(int n, double dSeconds, double dSpeed, double dVeer, const char* pszNote) {
  Motion m = Ramp(n, dSeconds, dSpeed, 0.0, 0, 0, dVeer, 0.66, 0.92, ARMS_RUN, 10, pszNote);
  return m;
}

// A bowler's reaction or appeal: a held pose of both hands, lasting at least dSeconds.
Motion Reaction(int n, double dSeconds, V3 vRight, V3 vLeft, double dPelvis, double dBend, const char* pszNote) {
  return Pose(n, dSeconds, vRight, vLeft, false, dPelvis, dBend, pszNote);
}

// The bowling groups (174 to 237), in animation order.
void AddBowling(std::vector<Motion>& a) {
  // Bowl 174 to 189: run-up stretches, the turns to the stumps and medium-pace deliveries.
  a.push_back(RunUp(174, 1.2, 0.0, 5.5, 0.72, "run-up start, walking into the approach"));
  a.push_back(RunUp(175, 1.0, 0.0, 5.0, 0.72, "medium run-up start"));
  a.push_back(RunUp(176, 1.0, 5.5, 7.0, 0.68, "run-up, gathering speed"));
  a.push_back(RunUp(177, 0.8, 7.0, 7.5, 0.66, "run-up at full pace"));
  // The code picks the turns by the turn it needs (left positive): 178 for 45 to 120 degrees,
  // 179 beyond 120 either way, 181 for 40 to 140, 183 beyond 140 to the right (mirrored left).
  a.push_back(Turn(178, 0.9, 90, "turns left to face the stumps"));
  {
    // Round to the left, down into a ready crouch for the throw (Basic61 turns round standing).
    Motion m = Turn(179, 1.0, 180, "turns round to the left to face the stumps, crouching ready");
    const double D = m.Duration();
    m.eArms = ARMS_READY;
    m.sBody = Track().At(0, 0.95, 2, 5).At(D * 0.5, 0.88, 4, 14).At(D, 0.88, 4, 14);
    a.push_back(m);
  }
  a.push_back(Delivery(180, 15, 5.5, DELIVERY_MEDIUM, 0, "medium-pace delivery"));
  {
    // The keeper's or bowler's turn to the stumps to take a throw: down into a ready crouch.
    Motion m = Turn(181, 0.9, 90, "turns left to the stumps, crouching ready for the throw");
    const double D = m.Duration();
    m.eArms = ARMS_READY;
    m.sBody = Track().At(0, 0.95, 2, 5).At(D * 0.5, 0.86, 4, 16).At(D, 0.88, 4, 14);
    a.push_back(m);
  }
  a.push_back(Delivery(182, 15, 5.5, DELIVERY_MEDIUM, 10, "medium-pace cutter"));
  a.push_back(Turn(183, 1.0, -180, "turns round to the right to the stumps"));
  a.push_back(Delivery(184, 15, 5.0, DELIVERY_MEDIUM, -10, "medium-pace delivery, wrist behind"));
  a.push_back(Delivery(185, 16, 5.0, DELIVERY_MEDIUM, 0, "medium-pace slower ball"));
  a.push_back(RunUp(186, 0.8, 5.0, 5.5, 0.7, "medium run-up"));
  a.push_back(RunUp(187, 0.8, 5.5, 6.0, 0.7, "medium run-up, quickening"));
  a.push_back(FollowThrough(188, 1.0, 2.5, 20, "medium follow-through"));
  a.push_back(FollowThrough(189, 1.2, 3.0, 30, "medium follow-through, off the pitch"));
  // BowlFast 190 to 212.
  a.push_back(RunUp(190, 0.6, 7.5, 7.5, 0.64, "fast run-up, last strides before the bound"));
  // A bowler stands at the top of his run-up for his usual delivery and runs in from there
  // whatever he then bowls: each variation lets go at its usual delivery's frame, so that its
  // front foot comes down at the same place behind the crease.
  a.push_back(Delivery(191, 14, 7.5, DELIVERY_FAST, -15, "fast slower ball, held back"));
  a.push_back(Delivery(192, 14, 7.5, DELIVERY_FAST, 0, "fast delivery"));
  a.push_back(FollowThrough(193, 1.0, 3.5, 15, "fast follow-through, the reactions' cut point"));
  a.push_back(FollowThrough(194, 1.2, 4.0, 25, "fast follow-through, running off the pitch"));
  a.push_back(FollowThrough(195, 1.3, 3.0, 20, "fast follow-through after the slower ball"));
  a.push_back(FollowThrough(196, 0.9, 3.0, 10, "fast follow-through, pulling up, the reactions' cut point"));
  // Reactions 197 to 210; 199 and 200 are appeals outlasting the umpire's decision.
  struct REACT {
    int n;
    double dSeconds;
    V3 vRight, vLeft;
    double dPelvis, dBend;
    const char* pszNote;
  };
  const REACT kReact[] = {
      {197, 1.6, {0.1, 1.75, -0.12}, {0.1, 1.75, 0.12}, 0.95, 8, "hands on head"},
      {198, 1.5, {0.2, 1.02, -0.22}, {0.2, 1.02, 0.22}, 0.95, 5, "hands on hips"},
      {199, 2.3, {0.4, 2.15, -0.15}, {0.3, 1.9, 0.25}, 0.95, -8, "appeal, arms raised"},
      {200, 2.1, {0.45, 2.05, -0.1}, {0.0, 1.0, 0.3}, 0.95, -5, "appeal, finger up"},
      {201, 1.6, {0.35, 1.5, -0.2}, {0.0, 0.95, 0.3}, 0.95, 10, "points at the batsman"},
      {202, 1.8, {0.2, 1.6, -0.2}, {0.2, 1.6, 0.2}, 0.95, 4, "celebrates"},
      {203, 1.4, {0.3, 0.75, -0.15}, {0.3, 0.75, 0.15}, 0.7, 40, "crouches, hands on knees"},
      {204, 1.5, {0.05, 1.55, -0.2}, {0.05, 1.55, 0.2}, 0.95, 2, "hands behind the head"},
      {205, 1.5, {0.3, 1.35, -0.3}, {0.3, 1.35, 0.3}, 0.95, 6, "arms out, asking why"},
      {206, 1.6, {0.25, 2.1, -0.25}, {0.25, 2.1, 0.25}, 0.95, -6, "both arms up"},
      {207, 1.4, {0.35, 1.3, -0.1}, {0.0, 0.95, 0.3}, 0.95, 6, "claps the fielder"},
      {208, 1.4, {0.3, 1.6, -0.2}, {0.0, 0.95, 0.3}, 0.9, 10, "fist pump"},
      {209, 1.5, {0.2, 1.0, -0.22}, {0.2, 1.0, 0.22}, 0.95, 15, "bends, disappointed"},
      {210, 1.4, {0.15, 1.75, -0.1}, {0.0, 0.95, 0.3}, 0.95, 8, "hand to the head"},
      {215, 1.6, {0.15, 1.7, -0.1}, {0.0, 0.95, 0.3}, 0.95, 10, "one hand on his head"},
      {216, 1.5, {0.2, 1.02, -0.22}, {0.2, 1.02, 0.22}, 0.95, 14, "hands on hips, bent over"},
      {217, 1.6, {0.45, 1.55, -0.1}, {0.0, 0.95, 0.3}, 0.95, 6, "points at the batsman, arm straight"},
      {218, 1.8, {0.25, 1.9, -0.25}, {0.25, 1.9, 0.25}, 0.95, 0, "celebrates, arms up"},
      {219, 2.6, {0.4, 2.15, -0.15}, {0.3, 1.9, 0.25}, 0.92, -8, "appeal, turning to the umpire"},
      {220, 2.3, {0.45, 2.05, -0.1}, {0.0, 1.0, 0.3}, 0.95, -5, "appeal, finger up"},
      {221, 2.1, {0.35, 1.9, -0.2}, {0.35, 1.9, 0.2}, 0.9, -4, "appeal, both hands"},
      {222, 1.5, {0.25, 1.2, -0.4}, {0.25, 1.2, 0.4}, 0.95, 10, "arms out low, asking why"},
      {223, 1.4, {0.35, 0.65, -0.15}, {0.35, 0.65, 0.15}, 0.65, 45, "squats, hands on knees"},
      {224, 1.4, {0.35, 1.2, -0.02}, {0.35, 1.2, 0.02}, 0.95, 4, "claps the fielder, both hands"},
      {225, 1.4, {0.25, 1.75, -0.15}, {0.0, 0.95, 0.3}, 0.92, 6, "fist pump, arm high"},
      {226, 1.4, {0.05, 1.65, -0.12}, {0.0, 0.95, 0.3}, 0.95, 12, "a hand to his cap, head down"},
  };
  auto AddReactions = [&a, &kReact](int iFrom, int iTo) {
    for (const REACT& r : kReact)
      if (r.n >= iFrom && r.n <= iTo) a.push_back(Reaction(r.n, r.dSeconds, r.vRight, r.vLeft, r.dPelvis, r.dBend, r.pszNote));
  };
  AddReactions(197, 210);
  a.push_back(Delivery(211, 15, 7.5, DELIVERY_FAST, 0, "fast bouncer, the back bent"));
  a.push_back(Delivery(212, 15, 7.5, DELIVERY_FAST, 5, "fast yorker"));
  // BowlSpin 213 to 234.
  a.push_back(RunUp(213, 1.0, 0.0, 3.0, 0.8, "spinner's walk into his approach"));
  a.push_back(RunUp(214, 0.8, 3.0, 3.5, 0.78, "spinner's approach"));
  AddReactions(215, 226);
  a.push_back(Delivery(227, 18, 3.5, DELIVERY_SPIN, 20, "leg-spin delivery, wrist turning"));
  a.push_back(Delivery(228, 20, 3.5, DELIVERY_SPIN, 25, "leg break, the wrist turned over"));
  a.push_back(FollowThrough(229, 1.0, 1.8, 15, "off-spinner's follow-through"));
  a.push_back(FollowThrough(230, 1.0, 1.8, 25, "leg-spinner's follow-through"));
  a.push_back(Delivery(231, 18, 3.5, DELIVERY_SPIN, -20, "off-spinner's arm ball"));
  a.push_back(Delivery(232, 20, 3.5, DELIVERY_SPIN, 35, "googly, the back of the hand to the batsman"));
  a.push_back(Delivery(233, 20, 3.5, DELIVERY_SPIN, 10, "flipper, squeezed out under the hand"));
  a.push_back(Delivery(234, 18, 3.5, DELIVERY_SPIN, -25, "off break, the fingers turning the ball"));
  // BowlSwng 235 to 237.
  a.push_back(Delivery(235, 13, 6.0, DELIVERY_MEDIUM, -10, "inswinger, the wrist angled to leg"));
  a.push_back(Delivery(236, 13, 6.0, DELIVERY_MEDIUM, 10, "outswinger, the wrist angled to the slips"));
  a.push_back(FollowThrough(237, 1.0, 3.0, 20, "swing bowler's follow-through"));
}

// ---------------------------------------------------------------------------------------
// Batting: the stance, with the bat carried as the file's node 12
// ---------------------------------------------------------------------------------------
// The batsman faces model -x (his off side) side-on, the bowler towards +z on his left. A
// bat pose: the top (left) hand's grip point and the bat's toe, and the way the face looks.
struct BATPOSE {
  V3 vGrip, vToe, vFace;
};
// The stance: feet either side of the crease line, knees flexed, hands at the hip and the
// bat grounded just behind the back toe, its face to the bowler.
const BATPOSE kStanceBat = {{-0.26, 0.74, -0.04}, {-0.22, 0.0, -0.30}, {0.0, 0.0, 1.0}};
constexpr double kStanceFeet = 0.24;    // either side of the root, along the pitch
constexpr double kBottomHand = 0.08;    // the right hand below the left on the handle

V3 Unit3(V3 v) {
  const double d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return d > 1e-12 ? v * (1.0 / d) : V3{1, 0, 0};
}

// Keys a bat pose at a time: the blade and face tracks, and both hands on the handle.
void BatAt(Motion& m, double t, const BATPOSE& b, bool bLinear = false) {
  const V3 u = Unit3(b.vToe - b.vGrip);
  m.sBatBlade.At(t, u.x, u.y, u.z, bLinear);
  m.sBatFace.At(t, b.vFace.x, b.vFace.y, b.vFace.z, bLinear);
  const V3 vTop = b.vGrip - u * 0.04, vBottom = b.vGrip + u * kBottomHand;
  m.asHand[0].At(t, vTop.x, vTop.y, vTop.z, bLinear);
  m.asHand[1].At(t, vBottom.x, vBottom.y, vBottom.z, bLinear);
}

// The stance held (with seeded low noise when it loops) for the given time.
Motion Stance(int n, double dSeconds, bool bLoop, const char* pszNote) {
  Motion m = Base(n, dSeconds, pszNote);
  m.bBat = true;
  m.bLoop = bLoop;
  m.eQueue = bLoop ? QUEUE_CYCLE : QUEUE_PLAIN;
  m.sBody = Track().At(0, 0.86, 10, 20);
  m.asFeet = {{0, -100.0, 1e9, 0.0, kStanceFeet, -8}, {1, -100.0, 1e9, 0.0, -kStanceFeet, 0}};
  BatAt(m, 0, kStanceBat);
  if (bLoop) m.dNoise = 0.4;
  return m;
}

// A settle in the stance: the bat lifted off the ground and tapped back behind the toe.
Motion StanceTap(int n, double dSeconds, int iTaps, const char* pszNote) {
  Motion m = Stance(n, dSeconds, false, pszNote);
  m.sBatBlade.asKeys.clear();
  m.sBatFace.asKeys.clear();
  m.asHand[0].asKeys.clear();
  m.asHand[1].asKeys.clear();
  const double D = m.Duration();
  BATPOSE sUp = kStanceBat;
  sUp.vGrip.y += 0.06;
  sUp.vToe = sUp.vToe + V3{0.0, 0.12, -0.04};
  BatAt(m, 0, kStanceBat);
  for (int i = 0; i < iTaps; ++i) {
    const double t0 = D * (0.15 + 0.7 * i / iTaps), t1 = D * (0.15 + 0.7 * (i + 0.5) / iTaps);
    BatAt(m, t0, kStanceBat);
    BatAt(m, t1, sUp);
  }
  BatAt(m, D * 0.9, kStanceBat);
  return m;
}

// Into the stance from standing upright, the bat held by the handle at the side. The code
// places the striker well to the leg side of the stumps; he steps forward (towards the off
// side) by kStanceStep into his stance, feet either side of the crease, the bat grounded in
// front of the stumps.
constexpr double kStanceStep = 0.45;
Motion IntoStance(int n, double dSeconds, const char* pszNote) {
  Motion m = Stance(n, dSeconds, false, pszNote);
  const double D = m.Duration();
  m.sRootPath = Track().At(0, 0, 0, 0).At(D * 0.15, 0, 0, 0).At(D * 0.68, -kStanceStep, 0, 0);
  m.sBody = Track().At(0, 0.97, 2, 3).At(D * 0.7, 0.86, 10, 20);
  m.sBatBlade.asKeys.clear();
  m.sBatFace.asKeys.clear();
  m.asHand[0].asKeys.clear();
  m.asHand[1].asKeys.clear();
  BATPOSE sStance = kStanceBat;
  sStance.vGrip.x -= kStanceStep;
  sStance.vToe.x -= kStanceStep;
  BatAt(m, 0, BATPOSE{{-0.12, 0.85, -0.1}, {-0.3, 0.12, -0.3}, {0.0, 0.0, 1.0}});
  BatAt(m, D * 0.7, sStance);
  m.asFeet = {{1, -100.0, D * 0.15, 0.0, -kStanceFeet, 0}, {1, D * 0.42, 1e9, -kStanceStep, -kStanceFeet, 0},
              {0, -100.0, D * 0.4, 0.0, kStance, 0}, {0, D * 0.68, 1e9, -kStanceStep, kStanceFeet, -8}};
  return m;
}

// A shuffle across the crease in the stance: the root moves across (towards the off side,
// -x, for dAcross > 0), back foot first.
Motion Shuffle(int n, double dSeconds, double dAcross, const char* pszNote) {
  Motion m = Stance(n, dSeconds, false, pszNote);
  const double D = m.Duration();
  m.eQueue = QUEUE_ALIGNED;
  m.sRootPath = Track().At(0, 0, 0, 0).At(D * 0.15, 0, 0, 0).At(D * 0.8, -dAcross, 0, 0);
  m.asFeet = {{0, -100.0, D * 0.4, 0.0, kStanceFeet, -8}, {1, -100.0, D * 0.15, 0.0, -kStanceFeet, 0},
              {1, D * 0.45, 1e9, -dAcross, -kStanceFeet, 0}, {0, D * 0.75, 1e9, -dAcross, kStanceFeet, -8}};
  m.sBatBlade.asKeys.clear();
  m.sBatFace.asKeys.clear();
  m.asHand[0].asKeys.clear();
  m.asHand[1].asKeys.clear();
  BATPOSE sMoved = kStanceBat;
  sMoved.vGrip.x -= dAcross;
  sMoved.vToe.x -= dAcross;
  sMoved.vToe.y += 0.1;
  BatAt(m, 0, kStanceBat);
  BatAt(m, D * 0.5, sMoved);
  sMoved.vToe.y -= 0.1;
  BatAt(m, D * 0.85, sMoved);
  return m;
}

// The bat carried in the top hand, hanging forward and down, face out to the left; the right
// hand is left free.
const V3 kCarryBlade = {-0.42, -0.9, 0.06};
const V3 kCarryFace = {0.0, 0.0, 1.0};
Motion CarryBat(Motion m) {
  m.bBat = true;
  m.sBatBlade = Track().At(0, kCarryBlade.x, kCarryBlade.y, kCarryBlade.z);
  m.sBatFace = Track().At(0, kCarryFace.x, kCarryFace.y, kCarryFace.z);
  return m;
}

// The bat raised in the top hand (a fifty, a hundred): up from the carry, held, and down.
// With dLook he turns his shoulders that far (left positive) while the bat is up, to show it
// round the ground, and with bGlove the other hand goes up too.
Motion BatRaised(int n, double dSeconds, bool bHelmetOff, const char* pszNote, double dLook = 0.0, bool bGlove = false) {
  const V3 vRight = bHelmetOff ? V3{0.1, 1.75, -0.15} : (bGlove ? V3{0.15, 2.0, -0.3} : V3{0.04, 0.9, -0.25});
  const V3 vLeft{0.2, 2.05, 0.3};
  Motion m = Pose(n, dSeconds, vRight, vLeft, false, 0.97, -3, pszNote);
  if (dLook != 0.0) {
    const double D = m.Duration();
    m.sSpine = Track().At(0, 0, 0, 0).At(D * 0.3, 0, dLook * 0.4, -8).At(D * 0.65, 0, dLook, -8).At(D, 0, 0, 0);
  }
  m = CarryBat(m);
  const double D = m.Duration();
  m.sBatBlade = Track().At(0, kCarryBlade.x, kCarryBlade.y, kCarryBlade.z).At(D * 0.25, -0.2, 0.95, 0.25)
                    .At(D * 0.75, -0.2, 0.95, 0.25).At(D, kCarryBlade.x, kCarryBlade.y, kCarryBlade.z);
  m.sBatFace = Track().At(0, 0, 0, 1).At(D * 0.25, -1, 0, 0).At(D * 0.75, -1, 0, 0).At(D, 0, 0, 1);
  return m;
}

// A leave: from the ready stance the bat goes up out of the ball's line (over the shoulder, or
// tucked down with the body for a ball at the body), held while the ball passes, then back.
// Over the shoulder: the bat high (LEAVE_HIGH), lifted to the chest leaning over the front pad
// (LEAVE_PAD), or held up above the head with the body turned away (LEAVE_SHOULDER).
// Under a short ball: down under it (LEAVE_HIGH), swaying back from it (LEAVE_PAD), or weaving
// to the off side under it (LEAVE_SHOULDER).
enum E_Leave { LEAVE_HIGH, LEAVE_PAD, LEAVE_SHOULDER };
Motion Leave(int n, double dSeconds, bool bDuck, const char* pszNote, E_Leave eStyle = LEAVE_HIGH) {
  Motion m = Stance(n, dSeconds, false, pszNote);
  const double D = m.Duration();
  m.eQueue = QUEUE_PLAIN;
  m.sBatBlade.asKeys.clear();
  m.sBatFace.asKeys.clear();
  m.asHand[0].asKeys.clear();
  m.asHand[1].asKeys.clear();
  BATPOSE sHigh = bDuck ? BATPOSE{{-0.3, 0.85, -0.1}, {0.2, 1.2, -0.55}, {-1.0, 0.0, 0.0}}
                        : BATPOSE{{-0.15, 1.55, -0.12}, {0.3, 2.05, -0.55}, {-1.0, 0.0, 0.0}};
  double dPelvis = bDuck ? 0.62 : 0.95, dTilt = bDuck ? 20 : 4, dBend = bDuck ? 45 : 6;
  double dSide = 0.0, dTwist = 0.0;
  if (eStyle == LEAVE_PAD) {
    sHigh = bDuck ? BATPOSE{{-0.2, 1.0, 0.05}, {0.25, 1.3, -0.45}, {-1.0, 0.0, 0.0}}
                  : BATPOSE{{-0.22, 1.3, -0.05}, {0.1, 1.85, -0.5}, {-1.0, 0.0, 0.0}};
    if (bDuck) {
      dPelvis = 0.84, dTilt = -4, dBend = 4, dSide = -18;   // leaning back, away from the ball
    } else {
      // Leaning over the front pad from the waist, the legs where a plain leave has them.
      dBend = 14, dSide = 6;
    }
  } else if (eStyle == LEAVE_SHOULDER) {
    sHigh = bDuck ? BATPOSE{{-0.35, 0.75, 0.05}, {0.1, 1.05, -0.45}, {-1.0, 0.0, 0.0}}
                  : BATPOSE{{-0.1, 1.75, -0.05}, {0.35, 2.2, -0.45}, {-1.0, 0.0, 0.0}};
    if (bDuck) dPelvis = 0.72, dTilt = 14, dBend = 30, dSide = 15;   // weaving under it to the off side
    else dTwist = -20;                                                // chest turned away from the line
  }
  BatAt(m, 0, kStanceBat);
  BatAt(m, 0.35, sHigh);
  BatAt(m, 0.9, sHigh);
  BatAt(m, D * 0.95, kStanceBat);
  m.sBody = Track().At(0, 0.86, 10, 20).At(0.35, dPelvis, dTilt, dBend).At(0.9, dPelvis, dTilt, dBend).At(D * 0.95, 0.86, 10, 20);
  if (dSide != 0.0 || dTwist != 0.0)
    m.sSpine = Track().At(0, 0, 0, 0).At(0.35, dSide, dTwist, 0).At(0.9, dSide, dTwist, 0).At(D * 0.95, 0, 0, 0);
  return m;
}

// Taking guard: from the stance the bat is stood upright in front of the stumps, its face to
// the bowler's end, while he looks down the pitch at the umpire; then it goes back behind the
// toe and is tapped in.
Motion TakeGuard(int n, double dSeconds, const char* pszNote) {
  Motion m = Stance(n, dSeconds, false, pszNote);
  const double D = m.Duration();
  m.sBatBlade.asKeys.clear();
  m.sBatFace.asKeys.clear();
  m.asHand[0].asKeys.clear();
  m.asHand[1].asKeys.clear();
  const BATPOSE sUpright = {{-0.3, 0.95, 0.12}, {-0.3, 0.0, 0.16}, {0.0, 0.0, 1.0}};
  BATPOSE sTap = kStanceBat;
  sTap.vGrip.y += 0.05;
  sTap.vToe = sTap.vToe + V3{0.0, 0.1, -0.03};
  BatAt(m, 0, kStanceBat);
  BatAt(m, D * 0.25, sUpright);
  BatAt(m, D * 0.6, sUpright);
  BatAt(m, D * 0.75, kStanceBat);
  BatAt(m, D * 0.83, sTap);
  BatAt(m, D * 0.92, kStanceBat);
  m.sBody = Track().At(0, 0.86, 10, 20).At(D * 0.25, 0.93, 4, 8).At(D * 0.6, 0.93, 4, 8).At(D * 0.75, 0.86, 10, 20);
  // The head up and turned down the pitch while the bat stands.
  m.sSpine = Track().At(0, 0, 0, 0).At(D * 0.25, 0, 15, -10).At(D * 0.6, 0, 15, -10).At(D * 0.75, 0, 0, 0);
  return m;
}

// Struck by the ball: from the stance, the right hand to the place hit, the body turning away,
// the bat lowered in the top hand.
Motion Hit(int n, double dSeconds, V3 vWhere, const char* pszNote) {
  Motion m = Stance(n, dSeconds, false, pszNote);
  const double D = m.Duration();
  m.eQueue = QUEUE_PLAIN;
  m.asHand[1].asKeys.clear();
  const V3 vStart = kStanceBat.vGrip + Unit3(kStanceBat.vToe - kStanceBat.vGrip) * kBottomHand;
  const V3 w = Body(vWhere.x, vWhere.y, vWhere.z);
  m.asHand[1].At(0, vStart.x, vStart.y, vStart.z).At(0.3, w.x, w.y, w.z).At(D * 0.8, w.x, w.y, w.z);
  m.sBody = Track().At(0, 0.86, 10, 20).At(0.3, 0.8, 15, 30).At(D, 0.9, 8, 18);
  m.sSpine = Track().At(0, 0, 0, 0).At(0.3, 10, -25, 15).At(D, 0, -10, 5);
  m.sBatBlade.At(0.4, kCarryBlade.x, kCarryBlade.y, kCarryBlade.z);
  m.sBatFace.At(0.4, kCarryFace.x, kCarryFace.y, kCarryFace.z);
  return m;
}

// Standing between balls or at the non-striker's end, leaning on the bat: the toe on the
// ground in front, both hands on the handle.
Motion LeanOnBat(int n, double dSeconds, const char* pszNote) {
  Motion m = Idle(n, dSeconds, 0.6, ARMS_HANG, 0.96, 6);
  m.bBat = true;
  BatAt(m, 0, BATPOSE{{-0.4, 0.92, 0.02}, {-0.58, 0.0, 0.02}, {-1.0, 0.0, 0.0}});
  return m;
}

// ---------------------------------------------------------------------------------------
// Strokes: from the ready stance (the row's facing taken off the model heading), backlift,
// footwork, the downswing meeting the ball at frame 15 with the face towards the stroke's
// direction, and the follow-through held to 0.9 s after contact and more.
// ---------------------------------------------------------------------------------------
constexpr double kContact = 0.5;       // frame 15
constexpr double kStrokeSeconds = 1.5; // 1.0 s after contact
constexpr double kSweetSpot = 0.58;    // from the grip along the blade

// A point or direction of the stance frame (forward = off side -x, left = towards the bowler
// +z) in the model frame of a stroke started at model heading -c.
V3 StanceToModel(V3 v, double dFacing, bool bPoint) {
  (void)bPoint;
  const V3 f = Facing(-dFacing), l = LeftOf(-dFacing);
  return V3{0, v.y, 0} + f * (-v.x) + l * v.z;
}
// The stroke's direction in the stance frame: 0 straight back at the bowler, -90 square on
// the off side, +90 square on the leg side.
V3 StrokeDirection(double dDirection) {
  return {std::sin(dDirection * kPi / 180.0), 0.0, std::cos(dDirection * kPi / 180.0)};
}

// A direction of the stance frame turned about the vertical by the given degrees of stroke
// direction (towards square leg for positive).
V3 TurnedUp(V3 v, double dDegrees) {
  const double a = dDegrees * kPi / 180.0;
  return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}

// How far the face, once the solver squares it to the blade, looks off dDirection (degrees
// of the stance frame, towards square leg for positive): a lifted face on a sloping blade
// looks a little across it.
double SquaredFaceError(V3 vBlade, V3 vFace, double dDirection) {
  const V3 b = Unit3(vBlade);
  const double d = vFace.x * b.x + vFace.y * b.y + vFace.z * b.z;
  const V3 y = vFace - b * d;
  double e = std::atan2(y.x, y.z) * 180.0 / kPi - dDirection;
  while (e > 180.0) e -= 360.0;
  while (e < -180.0) e += 360.0;
  return e;
}

// Where a stroke meets the ball (stance frame, metres from the root at the ready stance):
// the footwork's point, reached out to the line the stroke is played at. Strokes through the
// off side meet a ball that passes wider of the body (a cut the widest), the front foot
// meets a full ball low with the bat's toe near the ground, and a cross bat off the back
// foot meets it at the hip, or at the chest for a hook or pull in the air.
// The footwork's own points, by kind: front foot, back foot, sweep, down the pitch.
const V3 kavContact[] = {{-0.38, 0.15, 0.9}, {-0.4, 0.75, 0.3}, {-0.35, 0.2, 1.0}, {-0.38, 0.2, 1.4 + 0.85}};
V3 StrokeContact(const StrokeRow& r) {
  V3 v = kavContact[r.eFoot];
  if (!r.bDefensive) {
    const double d = r.dDirection;
    v.x -= d <= -90.0 ? 0.45 : (d <= -30.0 ? 0.3 : (d < 40.0 ? 0.15 : 0.0));
  }
  if (r.eFoot == STROKE_BACK && r.bHorizontal)
    v.y = r.bLofted && (r.dDirection > 0.0 || r.dDirection < -110.0) ? 1.0 : 0.75;
  return v;
}

Motion Stroke(const StrokeRow& r) {
  Motion m = Base(r.iAnim, kStrokeSeconds, r.pszNote);
  m.bBat = true;
  m.eQueue = QUEUE_PLAIN;
  m.dStartHeading = m.dEndHeading = -r.dFacing;
  const double c = r.dFacing;
  const double D = m.Duration();
  auto M = [c](V3 v) { return StanceToModel(v, c, true); };
  // Footwork by kind (stance frame): where the root goes along the pitch, where the front
  // and back feet land, the pelvis height and the bend at contact.
  struct FOOTWORK {
    double dRootZ;
    V3 vFront, vBack;
    double dPelvis, dBend;
  };
  // Forward, the pelvis comes down low enough for the hands to take the bat to a full ball:
  // any higher and the arms run out of reach, the toe stays 0.2 m up and a ball pitched at the
  // front foot goes under the bat into the pad.
  const FOOTWORK kFootwork[] = {
      {0.3, {-0.12, 0, kStanceFeet + 0.5}, {0, 0, -kStanceFeet}, 0.62, 45},
      {-0.1, {0.0, 0, kStanceFeet - 0.08}, {0.02, 0, -kStanceFeet - 0.22}, 0.92, 12},
      {0.35, {-0.15, 0, kStanceFeet + 0.6}, {0, 0, -kStanceFeet}, 0.55, 35},
      {1.4, {-0.12, 0, 1.4 + kStanceFeet + 0.35}, {0.0, 0, 1.2 - kStanceFeet}, 0.82, 26},
  };
  const FOOTWORK& w = kFootwork[r.eFoot];
  const double dRootZ = w.dRootZ, dPelvis = w.dPelvis, dBend = w.dBend;
  const V3 vContact = StrokeContact(r);
  // Forward, the batsman steps across to the line of a ball he plays wide of him: the root and
  // the front foot move over by the contact's reach beyond the footwork's own.
  const double dAcross = r.eFoot == STROKE_FRONT || r.eFoot == STROKE_ADVANCE ? vContact.x - kavContact[r.eFoot].x : 0.0;
  const V3 vFront = w.vFront + V3{dAcross, 0, 0}, vBack = w.vBack;
  const V3 vRoot = M({dAcross * 0.8, 0, dRootZ});
  m.sRootPath = Track().At(0, 0, 0, -c).At(0.1, 0, 0, -c).At(0.42, vRoot.x, vRoot.z, -c).At(D, vRoot.x, vRoot.z, -c);
  m.sBody = Track().At(0, 0.86, 10, 20).At(0.3, 0.88, 8, 16).At(kContact, dPelvis, 10, dBend)
                .At(0.85, dPelvis + 0.04, 6, dBend * 0.6).At(D, dPelvis + 0.04, 6, dBend * 0.6);
  m.sSpine = Track().At(0, 0, 0, 0).At(0.3, 0, -15, 0).At(kContact, 0, 5, 0).At(0.85, 0, 30, 0).At(D, 0, 25, 0);
  const V3 aFoot0[2] = {M({0, 0, kStanceFeet}), M({0, 0, -kStanceFeet})};
  const V3 aFoot1[2] = {M(vFront), M(vBack)};
  const bool bBackFirst = r.eFoot == STROKE_BACK || r.eFoot == STROKE_ADVANCE;
  m.asFeet.clear();
  for (int k = 0; k < 2; ++k) {
    const bool bMoves = std::hypot(aFoot1[k].x - aFoot0[k].x, aFoot1[k].z - aFoot0[k].z) > 0.01;
    const double tLand = (k == 1) == bBackFirst ? 0.3 : 0.42;
    m.asFeet.push_back({k, -100.0, bMoves ? tLand - 0.2 : 1e9, aFoot0[k].x, aFoot0[k].z, -c + (k == 0 ? -8 : 0)});
    if (bMoves) m.asFeet.push_back({k, tLand, 1e9, aFoot1[k].x, aFoot1[k].z, -c + (k == 0 ? -15 : 0)});
  }
  m.dLift = 0.15;
  // The bat: stance, backlift, coming down, contact, follow-through.
  const V3 vDir = StrokeDirection(r.dDirection);
  const V3 vUp{0, 1, 0};
  V3 vFace = Unit3(vDir + vUp * r.dFaceLift);
  V3 vBlade;
  if (r.bHorizontal) {
    V3 vAcross = Unit3(V3{-vDir.z, 0, vDir.x});
    if (vAcross.z < 0.0) vAcross = vAcross * -1.0;
    vBlade = Unit3(vAcross + V3{0, -0.35, 0});
  } else {
    vBlade = Unit3(V3{0, -1, 0} - vDir * 0.3);
  }
  const V3 vGrip = vContact - vBlade * kSweetSpot;
  const V3 vUsualBacklift{-0.15, 1.15, -0.15}, vBackliftFace{-1, 0, 0};
  // The downswing is on its way by four frames before contact whatever the backlift was.
  const V3 vMidGrip = (vUsualBacklift + vGrip) * 0.5 + V3{0, 0.1, -0.1};
  const V3 vBackliftGrip = vUsualBacklift + V3{0.0, r.dBacklift, 0.0};
  const V3 vBackliftBlade = Unit3(V3{0.0, 0.75 + r.dBacklift, -0.65});
  const V3 vFollowGrip = r.bDefensive ? vGrip + V3{0, 0.05, 0}
                                      : V3{-0.2, r.bLofted ? 1.65 : 1.4, 0.15 + (vContact.z - 0.8) * 0.5};
  const V3 vFollowBlade = r.bDefensive ? vBlade : Unit3(V3{0.35, 0.55, -0.6} + vDir * 0.2);
  const V3 vFollowFace = r.bDefensive ? vFace : Unit3(vDir + V3{0, -0.6, 0});
  auto Key = [&m, &M](double t, V3 vG, V3 vB, V3 vF, bool bLinear) {
    const V3 g = M(vG), b = M(vB), f = M(vF);
    BatAt(m, t, BATPOSE{g, g + b, f}, bLinear);
  };
  // Through the ball the bat is the contact pose turned about the vertical: four frames
  // before contact (a late stroke) the face looks the turn's way from the stroke's
  // direction, four frames after (an early one) the other way; the shot file's key frames
  // read the face there.
  // The whole bat turned back by the squared face's error looks exactly the stroke's way.
  const double dTurn = StrokeFaceTurn(r), dError = SquaredFaceError(vBlade, vFace, r.dDirection);
  auto Through = [&](int k, V3* pvBlade, V3* pvFace) {
    const double dWeight = k == 0 ? 0.0 : (k < 0 ? 1.0 : -1.0) * (std::abs(k) == 2 ? 1.0 : 0.4);
    *pvBlade = TurnedUp(vBlade, dTurn * dWeight - dError);
    *pvFace = TurnedUp(vFace, dTurn * dWeight - dError);
  };
  auto BatOnly = [&m, &M](double t, V3 vB, V3 vF) {
    const V3 b = M(vB), f = M(vF);
    m.sBatBlade.At(t, b.x, b.y, b.z);
    m.sBatFace.At(t, f.x, f.y, f.z);
  };
  V3 vB, vF;
  Key(0, kStanceBat.vGrip, Unit3(kStanceBat.vToe - kStanceBat.vGrip), kStanceBat.vFace, false);
  Key(0.3, vBackliftGrip, vBackliftBlade, vBackliftFace, false);
  Through(-2, &vB, &vF);
  Key((kStrokeContactFrame - 4) / 30.0, vMidGrip, vB, vF, false);
  Through(-1, &vB, &vF);
  BatOnly((kStrokeContactFrame - 2) / 30.0, vB, vF);
  Through(0, &vB, &vF);
  Key(kContact, vGrip, vB, vF, true);
  for (int k = 1; k <= 2; ++k) {
    Through(k, &vB, &vF);
    BatOnly((kStrokeContactFrame + 2 * k) / 30.0, vB, vF);
  }
  Key(0.85, vFollowGrip, vFollowBlade, vFollowFace, false);
  Key(D, vFollowGrip, vFollowBlade, vFollowFace, false);
  m.dThrow = kContact;
  return m;
}

void AddStrokes(std::vector<Motion>& a) {
  for (int i = 0; i < kStrokeRowCount; ++i) a.push_back(Stroke(kStrokeRows[i]));
  // shot33: the turn back to the crease after setting off, the bat carried.
  a.push_back(CarryBat(Turn(164, 1.5, 180, "turns back to the crease")));
  std::sort(a.begin(), a.end(), [](const Motion& x, const Motion& y) { return x.iAnim < y.iAnim; });
}

void AddBatGroups(std::vector<Motion>& a) {
  // Bat 58 to 62: tap-in, the walk with the bat, practice strokes, the bat carried.
  a.push_back(StanceTap(58, 1.2, 2, "taps the bat in at the crease"));
  {
    Motion m = CarryBat(Gait(59, 1.3, 1.0, 0.62, 0, 0, 0.95, ARMS_HANG, 2, "walks with the bat"));
    a.push_back(m);
  }
  a.push_back(TakeGuard(60, 1.8, "takes guard: the bat upright in front of the stumps, then tapped in"));
  a.push_back(StanceTap(61, 1.2, 1, "practice: a defensive push, the bat tapped down"));
  a.push_back(CarryBat(Idle(62, 2.0, 0.8, ARMS_HANG)));
  // BatCeleb 63 to 66: the bat raised for a fifty or a hundred.
  a.push_back(BatRaised(63, 2.4, false, "raises the bat for fifty"));
  a.push_back(BatRaised(64, 3.0, true, "raises the bat and helmet for a hundred"));
  a.push_back(BatRaised(65, 2.4, false, "raises the bat and a glove to the crowd, looking round", -35.0, true));
  a.push_back(BatRaised(66, 3.0, true, "raises bat and helmet, looking round the whole ground", 40.0));
  // BatHit 67 to 70: struck on the head, the body and the arm.
  a.push_back(Hit(67, 1.6, V3{0.05, 1.62, 0.0}, "struck on the helmet"));
  a.push_back(Hit(68, 1.6, V3{0.1, 1.6, 0.05}, "struck on the head"));
  a.push_back(Hit(69, 1.5, V3{0.15, 1.15, 0.05}, "struck on the body"));
  a.push_back(Hit(70, 1.5, V3{0.1, 1.25, 0.2}, "struck on the arm"));
  // BatLeave 71 to 77: the leaves of the shot table (rows 62 to 68).
  a.push_back(Leave(71, 1.4, false, "leaves a full ball, bat raised"));
  a.push_back(Leave(72, 1.4, false, "leaves a full ball from spin, bat lifted over the front pad", LEAVE_PAD));
  a.push_back(Leave(73, 1.4, false, "shoulders arms outside off, the bat above his head", LEAVE_SHOULDER));
  a.push_back(Leave(74, 1.4, true, "sways back out of a short ball at the body", LEAVE_PAD));
  a.push_back(Leave(75, 1.4, true, "weaves under a short ball to the off side", LEAVE_SHOULDER));
  a.push_back(Leave(76, 1.4, true, "ducks a bouncer"));
  a.push_back(Leave(77, 1.5, true, "ducks low under a bouncer"));
  // BatMill 78 to 87: between balls; 79 and 80 the non-striker's stand.
  for (int n = 78; n <= 87; ++n) {
    if (n == 79 || n == 80 || n % 3 == 0) a.push_back(LeanOnBat(n, 3.0, "leans on the bat"));
    else a.push_back(CarryBat(Idle(n, 3.0, 1.2, ARMS_HANG)));
  }
  // BatNon 88 to 91: the non-striker; 90 and 91 backing up down the pitch.
  a.push_back(LeanOnBat(88, 2.0, "non-striker waiting, leaning on the bat"));
  a.push_back(CarryBat(Idle(89, 2.0, 0.8, ARMS_HANG)));
  // The code turns the non-striker 60 degrees from his stand to back up, so he faces across
  // the pitch: the way down it is to his right.
  // 90 is still playing when the ball is played: a step down the pitch, a wait through the
  // stroke, and, when nobody has called him through (a run starts a fresh movement), the
  // walk back into his ground, the 1.8 m he backed up.
  {
    Motion m = Base(90, 8.0, "backs up a step down the pitch, waits, walks back into his ground");
    m.eQueue = QUEUE_ALIGNED;
    const V3 vDown = Body(0.0, 0, -0.6), vHome = Body(0.0, 0, 1.2);
    m.sRootPath = Track()
                      .At(0, 0, 0, 0)
                      .At(0.12, 0, 0, 0)
                      .At(0.9, vDown.x, vDown.z, 0)
                      .At(6.5, vDown.x, vDown.z, 0, true)
                      .At(8.0, vHome.x, vHome.z, 0);
    m.eArms = ARMS_READY;
    m.sBody = Track().At(0, 0.95, 3, 8);
    Steps(m, {0.54, 0.86, 6.8, 7.15, 7.5, 7.85}, 1, 0.3, 0.2);
    a.push_back(CarryBat(m));
  }
  a.push_back(CarryBat(Step(91, 0.0, -1.2, 1.4, "backs up two steps down the pitch")));
  // BatOut 92 to 98: the dismissed batsman, the bat in his top hand, where he stands (the
  // scenes walk him off after it). The scenes play 92 (bowled), 95 (caught), 96 (lbw), 97
  // (stumped) and 98 (run out).
  {
    const V3 kHip{0.2, 1.0, -0.22}, kHelmet{0.1, 1.7, -0.1}, kSide{0.04, 0.9, 0.25};
    // The shoulders and head turned dLook degrees (left positive) while he holds the pose.
    auto Out = [&a](Motion m, bool bBothHands, double dLook) {
      if (!bBothHands) m.asHand[0].asKeys.clear();
      if (dLook != 0.0) {
        const double D = m.Duration();
        m.sSpine = Track().At(0, 0, 0, 0).At(D * 0.25, 0, dLook, 5).At(D * 0.75, 0, dLook, 5).At(D, 0, 0, 0);
      }
      a.push_back(CarryBat(m));
    };
    Out(Pose(92, 2.4, kHip, kSide, false, 0.95, 8, "bowled: looks back at his stumps, a hand on his hip"), false, 55.0);
    Out(Pose(93, 2.4, kHip, kSide, false, 0.95, 8, "out: hands on hips, head down"), false, 0.0);
    Out(Pose(94, 2.4, kHelmet, kSide, false, 0.95, 14, "out: a hand to the helmet"), false, 0.0);
    Out(Pose(95, 2.4, kHelmet, kSide, false, 0.93, 20, "caught: turns away, a hand to the helmet, head down"), false,
        -40.0);
    Out(Pose(96, 2.4, V3{0.3, 1.3, -0.35}, V3{0.3, 1.3, 0.35}, false, 0.96, 2, "lbw: arms out at the umpire"), true, 0.0);
    Out(Pose(97, 2.4, kHip, kSide, false, 0.95, 6, "stumped: looks back at the keeper"), false, -55.0);
    Out(Pose(98, 2.4, V3{0.28, 0.62, -0.14}, V3{0.28, 0.62, 0.14}, false, 0.8, 40, "run out: bent over, hands on knees"),
        true, 0.0);
  }
  // Batrun 99 to 104: turning at the crease and pulling up, running with the bat.
  a.push_back(CarryBat(Turn(99, 1.0, 180, "turns at the crease for another run")));
  a.push_back(CarryBat(Ramp(100, 1.0, 5.0, 0.0, 0, 0, 0, 0.7, 0.92, ARMS_RUN, 12, "pulls up, bat carried")));
  a.push_back(CarryBat(Turn(101, 1.0, -180, "turns the other way at the crease")));
  // The pull-up 102, 103, 104 begins 4.75 m past the middle at run speed and carries him
  // 4.7 m, over the popping crease (8.84 m) and short of the stumps.
  a.push_back(CarryBat(Ramp(102, 0.5, 6.5, 4.5, 0, 0, 0, 0.66, 0.9, ARMS_RUN, 14, "pulls up: eases off the run")));
  a.push_back(CarryBat(Ramp(103, 0.5, 4.5, 1.5, 0, 0, 0, 0.7, 0.92, ARMS_RUN, 12, "pulls up: slows into the crease")));
  a.push_back(CarryBat(Ramp(104, 0.6, 1.5, 0.0, 0, 0, 0, 0.7, 0.92, ARMS_RUN, 12, "pulls up: stops in the crease")));
}

void AddBatStance(std::vector<Motion>& a) {
  // stnce01a (166) is the loop the code plays in place after stnce01 (167), the way in.
  a.push_back(Stance(166, 2.0, true, "the stance, ready for the ball"));
  a.push_back(IntoStance(167, 1.2, "steps into the stance, bat grounded behind the back toe"));
  a.push_back(StanceTap(168, 1.4, 2, "settles: taps the bat twice"));
  a.push_back(StanceTap(169, 1.0, 1, "settles: one tap"));
  a.push_back(Stance(170, 3.0, true, "the stance, waiting longer"));
  a.push_back(StanceTap(171, 1.8, 3, "settles: taps the bat three times"));
  a.push_back(Shuffle(172, 0.8, -0.15, "shuffles towards leg"));
  a.push_back(Shuffle(173, 0.8, 0.15, "shuffles across to off"));
}

// The keeper's movements that are neither a take nor his stance: rising, shuffling across,
// returning the ball, chasing one that has gone past, his gloves between balls, appeals and
// celebrations, and what follows a take.
Motion KeeperMove(int n) {
  const V3 kDownL{0.04, 0.9, 0.25};
  switch (n) {
    case ANIM_KEEP02_1: return KeeperRise(n, 1.0, 0.0, "rises out of his crouch");
    case ANIM_KEEP02_2: return KeeperRise(n, 1.6, 1.4, "rises and walks up towards the stumps");
    case ANIM_KEEP02A1: return KeeperShuffle(n, 0.8, -0.5, "one crouched side-step to his right");
    case ANIM_KEEP02A2: return KeeperShuffle(n, 1.2, -1.0, "two crouched side-steps to his right");
    case ANIM_KEEP02B1: return KeeperShuffle(n, 0.8, 0.5, "one crouched side-step to his left");
    case ANIM_KEEP02B2: return KeeperShuffle(n, 1.2, 1.0, "two crouched side-steps to his left");
    case ANIM_KEEP21:
      return Take(n, 1.2, WINDOW{0.55, 0.55, -1}, Body(0.8, 0.15, 0.0), 0.55, ARMS_READY,
                  "gathers a ball that dies in front of him");
    case ANIM_KEEP23:
      // His first move to the bowl: the gloves over to the side the ball is angled to.
      return Take(n, 1.2, WINDOW{0.5, 0.5, -1}, Body(0.5, 0.72, -0.3), 0.55, ARMS_READY,
                  "moves his gloves across to the line of the ball");
    case ANIM_KEEP24D:
      return Take(n, 1.4, WINDOW{0.6, 0.6, -1}, Body(1.0, 0.45, -0.15), 0.55, ARMS_READY,
                  "dives forward to break the wicket", true);
    case ANIM_KEEP25A:
      return Pose(n, 2.4, V3{0.25, 2.1, -0.2}, V3{0.2, 1.9, 0.25}, false, 0.95, -5, "appeals, both gloves raised");
    case ANIM_KEEP25:
      return Celebrate(n, 2.4, V3{0.35, 2.05, -0.1}, V3{0.0, 1.0, 0.3}, 0.95, -4, 1, 0.0, 0.0, 40.0,
                       "appeals with one glove up, turning to the umpire");
    case ANIM_KEEP26:
      return Celebrate(n, 2.4, V3{0.1, 2.2, -0.2}, V3{0.1, 2.2, 0.2}, 0.95, -6, 2, 0.2, 1.5, 0.0,
                       "runs forward punching the air with both gloves");
    case ANIM_KEEP27:
      return Celebrate(n, 2.4, V3{0.3, 1.6, -0.2}, V3{0.3, 1.6, 0.2}, 0.92, 8, 3, 0.2, 2.5, 0.0,
                       "runs to the bowler, gloves up");
    case ANIM_KEEP28A: return Throw(n, 1.2, 0.55, -1.0, "flicks the ball back to the bowler", THROW_SNAP);
    case ANIM_KEEP28: return Throw(n, 1.4, 0.6, -1.0, "throws the ball back over the top");
    case ANIM_KEEP31:
      return Ramp(n, 1.0, 0.0, 5.0, 0, -150, 0, 0.66, 0.9, ARMS_RUN, 12, "turns to his right and runs after the ball");
    case ANIM_KEEP32:
      return Ramp(n, 1.0, 0.0, 5.0, 0, 150, 0, 0.66, 0.9, ARMS_RUN, 12, "turns to his left and runs after the ball");
    case ANIM_KEEP37:
      return Celebrate(n, 1.6, V3{0.3, 1.15, -0.02}, V3{0.3, 1.15, 0.02}, 0.95, 6, 3, 0.15, 0.0, 0.0,
                       "claps his gloves together");
    case ANIM_KEEP38:
      return Pose(n, 1.6, V3{0.25, 1.0, 0.05}, V3{0.3, 1.05, -0.02}, false, 0.95, 10, "pulls his gloves tight");
    case ANIM_KEEP46: return Idle(n, 2.0, 0.4, ARMS_READY, 0.5, 45);   // crouched up at the stumps
    case ANIM_KEEP48: return Gait(n, 1.2, 1.05, 0.62, 0, 0, 0.95, ARMS_HANG, 3, "walks between overs");
    case ANIM_KEEP49: return GetUp(n, 1.6, 1.0, "gets up after a dive");
    case ANIM_KEEP51: {
      // After a take: up out of his crouch with the ball in his gloves, tossing it away.
      Motion m = KeeperRise(n, 1.6, 0.0, "comes up out of his take and tosses the ball away");
      const double D = m.Duration();
      const V3 vHold = Body(0.3, 1.05, -0.05), vToss = Body(0.5, 1.3, -0.25), vDown = Body(0.04, 0.9, -0.25);
      m.asHand[1] = Track().At(0, vHold.x, vHold.y, vHold.z).At(D * 0.35, vHold.x, vHold.y, vHold.z)
                        .At(D * 0.55, vToss.x, vToss.y, vToss.z).At(D * 0.85, vDown.x, vDown.y, vDown.z);
      const V3 vHold2 = Body(0.3, 1.0, 0.1), vDown2 = Body(kDownL.x, kDownL.y, kDownL.z);
      m.asHand[0] = Track().At(0, vHold2.x, vHold2.y, vHold2.z).At(D * 0.4, vHold2.x, vHold2.y, vHold2.z)
                        .At(D * 0.8, vDown2.x, vDown2.y, vDown2.z);
      return m;
    }
    default:
      return Take(n, 1.2, WINDOW{0.5, 0.5, -1}, Body(0.5, 0.8, -0.3), 0.55, ARMS_READY, "keeper's movement");
  }
}

// The Fielder group's rows that are neither a catch nor a throw, or none (a fallback stops the
// ball): get-ups after dives, the reactions to a ball going over or past, and what follows a
// throw.
std::optional<Motion> FielderMove(int n) {
  const V3 kHipR{0.2, 1.02, -0.22}, kHipL{0.2, 1.02, 0.22};
  switch (n) {
    case ANIM_FIELD01A: return Ramp(n, 1.3, 0.0, 1.4, 0, 0, 0, 1.0, 0.96, ARMS_HANG, 3, "walks in with the bowler");
    case ANIM_FIELD01: return Ramp(n, 1.3, 1.4, 0.0, 0, 0, 0, 1.0, 0.93, ARMS_READY, 8, "walking in, stops ready");
    case ANIM_FIELD16B: return GetUp(n, 1.3, -1.0, "springs up after a diving stop to his left", GETUP_SPRING);
    case ANIM_FIELD20A:
      return Pose(n, 1.3, V3{0.1, 2.3, -0.15}, V3{0.1, 2.3, 0.15}, false, 0.97, -6, "reaches up at a ball flying over him");
    case ANIM_FIELD20:
      return Pose(n, 1.3, V3{0.1, 1.75, -0.12}, V3{0.1, 1.75, 0.12}, false, 0.96, 4, "hands on head as it clears the rope");
    case ANIM_FIELD20B:
      return Celebrate(n, 1.3, kHipR, kHipL, 0.96, 4, 1, 0.0, 0.0, 30.0, "turns to watch the six, hands on hips");
    case ANIM_FIELD20C:
      return Pose(n, 1.3, V3{0.3, 1.35, -0.45}, V3{0.3, 1.35, 0.45}, false, 0.95, 6, "throws his arms out at the six");
    case ANIM_FIELD21:
      return Pose(n, 1.3, V3{0.3, 1.25, -0.1}, V3{0.55, 1.4, 0.25}, false, 0.94, 8,
                  "stands ready, the ball held up, pointing at the stumps");
    case ANIM_FIELD26: return Ramp(n, 1.3, 0.0, 3.0, 0, 0, 0, 0.7, 0.93, ARMS_RUN, 8, "jogs back to his place");
    case ANIM_FIELD33C:
      return Pose(n, 1.3, V3{0.2, 1.1, -0.3}, V3{0.15, 1.0, 0.3}, false, 0.93, 15, "straightens after the throw");
    case ANIM_FIELD34A:
      return GetUp(n, 1.5, -1.0, "gets up after a dive to his left, onto his knees first", GETUP_KNEES);
    case ANIM_FIELD34:
      return GetUp(n, 1.5, 1.0, "gets up after a dive to his right, onto his knees first", GETUP_KNEES);
    case ANIM_FIELD34D: return GetUp(n, 1.4, -1.0, "springs up after a dive to his left", GETUP_SPRING);
    case ANIM_FIELD35:
      return Pose(n, 1.3, V3{0.25, 1.2, -0.05}, V3{0.25, 1.25, 0.05}, false, 0.82, 25, "flinches from a ball struck at him");
    case ANIM_FIELD36: return GetUp(n, 1.7, -1.0, "gets up slowly after a dive to his left");
    case ANIM_FIELD36C: return GetUp(n, 1.5, 1.0, "springs up after a dive to his right", GETUP_SPRING);
    case ANIM_FIELD41: return Throw(n, 1.3, 0.8, 0.3, "picks the ball up and lobs it in", THROW_SNAP);
    case ANIM_FIELD42:
      return Pose(n, 1.3, V3{0.35, 0.95, 0.1}, V3{0.1, 0.9, 0.3}, false, 0.93, 14, "steps out of his throw and stands");
    case ANIM_FIELD43:
      return Pose(n, 1.3, V3{0.2, 2.0, -0.15}, V3{0.04, 0.9, 0.25}, false, 0.96, -2, "holds the ball up after the catch");
    case ANIM_FIELD_YA: return GetUp(n, 1.4, 1.0, "gets up after a diving catch to his right");
    // The keeper's dives are timed with this get-up's length (the close-catch update).
    case ANIM_FIELD_Y: return GetUp(n, 1.5, -1.0, "get-up after a dive");
    default: return std::nullopt;
  }
}

// How a throw row throws: most over the top; a few rows whose throw moments match others'
// snap it from the ear or sling it round-arm, so that no two throws look the same.
E_Throw ThrowStyle(int n) {
  switch (n) {
    case ANIM_FIELD09A:
    case ANIM_FIELD10B:
    case ANIM_FIELD15B:
      return THROW_SNAP;
    case ANIM_FIELD14C:
    case ANIM_FIELD11A:
      return THROW_ROUNDARM;
    default:
      return THROW_OVERARM;
  }
}

// The fielders' celebrations of a wicket that hold no catch, each its own.
Motion WicketCelebration(int n) {
  const V3 kDownL{0.04, 0.9, 0.25};
  switch (n) {
    case ANIM_WICK01:
      return Pose(n, 2.0, V3{0.1, 2.1, -0.25}, V3{0.1, 2.1, 0.25}, false, 0.95, -4, "both arms raised");
    case ANIM_WICK02:
      return Celebrate(n, 2.0, V3{0.3, 1.6, -0.2}, kDownL, 0.9, 10, 2, 0.25, 0.0, 0.0, "pumps his fist twice");
    case ANIM_WICK04:
      return Pose(n, 2.0, V3{0.2, 2.15, -0.1}, kDownL, false, 0.96, -3, "holds the ball up high after the catch");
    case ANIM_WICK06:
      return Celebrate(n, 2.0, V3{0.2, 1.5, -0.45}, V3{0.2, 1.5, 0.45}, 0.92, 8, 1, 0.0, 2.0, 0.0,
                       "runs towards his team-mates, arms out");
    case ANIM_WICK07:
      return Celebrate(n, 2.0, V3{0.45, 1.45, -0.2}, V3{0.45, 1.45, 0.2}, 0.93, 8, 1, 0.0, 1.5, 0.0,
                       "runs in to embrace the bowler");
    case ANIM_WICK07A:
      return Celebrate(n, 2.0, V3{0.35, 1.3, -0.03}, V3{0.35, 1.3, 0.03}, 0.93, 8, 4, 0.1, 1.2, 0.0, "jogs in clapping");
    case ANIM_WICK08:
      return Celebrate(n, 2.0, V3{0.6, 1.5, -0.1}, kDownL, 0.95, 4, 1, 0.0, 0.0, 45.0, "turns and points to the bowler");
    case ANIM_WICK09:
      return Celebrate(n, 2.0, V3{0.15, 2.1, -0.15}, kDownL, 0.96, -2, 2, 0.3, 0.0, 60.0,
                       "shows the ball to the crowd, turning");
    case ANIM_WICK11:
      return Celebrate(n, 2.0, V3{0.15, 2.0, -0.05}, V3{0.15, 2.0, 0.05}, 0.96, 0, 4, 0.12, 0.0, 0.0,
                       "claps above his head");
    case ANIM_WICK13:
      return Celebrate(n, 2.0, V3{0.55, 1.75, -0.1}, kDownL, 0.95, 4, 1, 0.0, 1.0, 0.0, "steps in for a high five");
    case ANIM_WICK14:
      return Celebrate(n, 2.0, V3{0.1, 1.5, -0.6}, V3{0.1, 1.5, 0.6}, 0.92, 6, 1, 0.0, 2.5, 0.0,
                       "runs with both arms out wide");
    case ANIM_WICK15:
      return Celebrate(n, 2.0, V3{0.25, 2.0, -0.2}, kDownL, 0.94, 2, 3, 0.35, 0.0, 0.0, "punches the air");
    case ANIM_WICK16:
      return Pose(n, 2.0, V3{0.3, 0.9, -0.2}, V3{0.3, 0.9, 0.2}, false, 0.7, 30, "crouches, both fists clenched");
    case ANIM_WICK17:
      return Celebrate(n, 2.0, V3{0.3, 1.7, -0.2}, V3{0.3, 1.7, 0.2}, 0.9, 12, 2, 0.3, 0.0, 0.0,
                       "shakes both fists");
    default:
      return Pose(n, 2.0, V3{0.3, 1.6, -0.2}, kDownL, false, 0.9, 10, "fist pump");
  }
}

// The umpire asking for the third umpire: both forefingers draw the screen, across the top,
// down the sides and across the bottom, then the hands come down.
Motion TelevisionSignal(int n, double dSeconds) {
  Motion m = Base(n, dSeconds, "third umpire (television), the screen drawn");
  const double D = m.Duration();
  const V3 r0 = Body(0.04, 0.9, -0.25), l0 = Body(0.04, 0.9, 0.25);
  const V3 rTopIn = Body(0.42, 1.6, -0.05), lTopIn = Body(0.42, 1.6, 0.05);
  const V3 rTop = Body(0.42, 1.6, -0.35), lTop = Body(0.42, 1.6, 0.35);
  const V3 rBottom = Body(0.42, 1.2, -0.35), lBottom = Body(0.42, 1.2, 0.35);
  const V3 rBottomIn = Body(0.42, 1.2, -0.05), lBottomIn = Body(0.42, 1.2, 0.05);
  m.asHand[1].At(0, r0.x, r0.y, r0.z).At(D * 0.2, rTopIn.x, rTopIn.y, rTopIn.z).At(D * 0.35, rTop.x, rTop.y, rTop.z, true)
      .At(D * 0.5, rBottom.x, rBottom.y, rBottom.z, true).At(D * 0.65, rBottomIn.x, rBottomIn.y, rBottomIn.z, true)
      .At(D * 0.8, rBottomIn.x, rBottomIn.y, rBottomIn.z).At(D, r0.x, r0.y, r0.z);
  m.asHand[0].At(0, l0.x, l0.y, l0.z).At(D * 0.2, lTopIn.x, lTopIn.y, lTopIn.z).At(D * 0.35, lTop.x, lTop.y, lTop.z, true)
      .At(D * 0.5, lBottom.x, lBottom.y, lBottom.z, true).At(D * 0.65, lBottomIn.x, lBottomIn.y, lBottomIn.z, true)
      .At(D * 0.8, lBottomIn.x, lBottomIn.y, lBottomIn.z).At(D, l0.x, l0.y, l0.z);
  m.sBody = Track().At(0, 0.97, 2, 3).At(D * 0.2, 0.97, 2, 4).At(D, 0.97, 2, 3);
  return m;
}

std::vector<Motion> MakeAll() {
  std::vector<Motion> a;
  const std::map<int, WINDOW> windows = Windows();
  auto WindowOf = [&windows](int n) {
    auto it = windows.find(n);
    return it == windows.end() ? WINDOW{} : it->second;
  };
  // Basic: idles 1 to 9 (6 the default, 9 the universal end idle, 3 the viewer's loop).
  a.push_back(Idle(1, 2.0, 0.8, ARMS_HANG));
  a.push_back(Idle(2, 2.0, 1.0, ARMS_HANG));
  a.push_back(Idle(3, 4.0, 1.0, ARMS_HANG));
  a.push_back(Idle(4, 2.0, 0.8, ARMS_READY, 0.93, 10));
  a.push_back(Idle(5, 2.0, 0.6, ARMS_READY, 0.9, 18));
  a.push_back(Idle(6, 2.0, 0.6, ARMS_READY, 0.9, 14));
  a.push_back(Idle(7, 2.0, 0.7, ARMS_READY, 0.92, 12));
  a.push_back(Idle(8, 2.0, 0.7, ARMS_HANG));
  {
    Motion m = Idle(9, 2.0, 0.5, ARMS_HANG, 0.92, 10);
    // The batting code measures the bat from node 16 here, 0.1 s in.
    m.asHand[1].At(0, -0.05, 0.76 + 0.09, -0.24);
    a.push_back(m);
  }
  a.push_back(Idle(10, 3.0, 1.0, ARMS_HANG));
  a.push_back(Idle(11, 3.0, 1.2, ARMS_HANG));
  a.push_back(Idle(12, 3.0, 1.2, ARMS_READY, 0.93, 10));
  // Jog: start 13, cycle 14, stop 15.
  a.push_back(Ramp(13, 0.8, 0.0, 3.2, 0, 0, 0, 0.7, 0.93, ARMS_RUN, 8, "jog start, heading 0 to 0"));
  a.push_back(Gait(14, 3.2, 0.7, 0.38, 0, 0, 0.93, ARMS_RUN, 8, "jog cycle at heading 0"));
  a.push_back(Ramp(15, 0.8, 3.2, 0.0, 0, 0, 0, 0.7, 0.93, ARMS_RUN, 8, "jog stop, heading 0"));
  // Backwards jog 16 to 18, facing 0 and moving +x.
  a.push_back(Ramp(16, 0.7, 0.0, 2.0, 0, 0, 180, 0.8, 0.93, ARMS_READY, 6, "backwards jog start"));
  a.push_back(Gait(17, 2.0, 0.8, 0.45, 180, 0, 0.93, ARMS_READY, 6, "backwards jog cycle"));
  a.push_back(Ramp(18, 0.7, 2.0, 0.0, 0, 0, 180, 0.8, 0.93, ARMS_READY, 6, "backwards jog stop"));
  // Run: start 19, 20 and 22 to 24 variants, 21 start turning right, cycle 25, stop 26.
  a.push_back(Ramp(19, 0.9, 0.0, 6.5, 0, 0, 0, 0.66, 0.9, ARMS_RUN, 14, "run start, heading 0"));
  a.push_back(Ramp(20, 0.9, 0.0, 6.5, 0, 45, 0, 0.66, 0.9, ARMS_RUN, 14, "run start turning left"));
  a.push_back(Ramp(21, 1.0, 0.0, 6.5, 0, -90, 0, 0.66, 0.9, ARMS_RUN, 14, "run start, heading 0 to -90"));
  a.push_back(Ramp(22, 1.0, 0.0, 6.5, 0, 90, 0, 0.66, 0.9, ARMS_RUN, 14, "run start turning left 90"));
  a.push_back(Ramp(23, 1.0, 0.0, 6.5, 0, -45, 0, 0.66, 0.9, ARMS_RUN, 14, "run start turning right 45"));
  a.push_back(Ramp(24, 1.0, 0.0, 6.5, 0, 180, 0, 0.66, 0.9, ARMS_RUN, 14, "run start turning round"));
  a.push_back(Gait(25, 6.5, 0.66, 0.3, 0, 0, 0.9, ARMS_RUN, 14, "run cycle at heading 0"));
  a.push_back(Ramp(26, 1.0, 6.5, 0.0, 0, 0, 0, 0.66, 0.9, ARMS_RUN, 14, "run stop, heading 0"));
  a.push_back(Gait(27, 1.3, 1.0, 0.62, 0, 0, 0.95, ARMS_HANG, 2, "walk cycle"));
  a.push_back(Turn(28, 0.9, 180, "turn round at the crease, 0 to 180"));
  a.push_back(Gait(29, 1.1, 1.1, 0.64, 0, 0, 0.95, ARMS_HANG, 4, "slow walk cycle"));
  // The human fielder's turn to the left on the run, and its mirror; the run cycle follows.
  {
    Motion m = Ramp(30, 0.8, 5.0, 6.5, 0, 80, 0, 0.66, 0.9, ARMS_RUN, 14, "plants and runs on turning left, 0 to +80");
    m.sBody = Track().At(0, 0.92, 5, 10).At(m.Duration(), 0.9, 7, 14);
    a.push_back(m);
  }
  {
    Motion m = a.back();
    m.iAnim = 31;
    m.pszNote = "the mirror of 30: runs on turning right";
    m.bMirror = true;
    a.push_back(m);  // written mirrored below
  }
  // Side jog: the planner queues it with no turn of its own, so it carries the player off to
  // the side itself: the start turns to -90 and jogs off that way, the cycle jogs along -90,
  // the stop keeps going along -90 while he turns back to face 0. The stop also ends the run
  // to the side (6.5 m/s): it takes up both paces at the speed between them.
  a.push_back(Ramp(32, 0.8, 0.0, 2.3, 0, -90, 0, 0.7, 0.93, ARMS_READY, 6, "side jog start, 0 to -90"));
  a.push_back(Gait(33, 2.3, 0.7, 0.45, 0, -90, 0.93, ARMS_READY, 6, "side jog cycle at -90"));
  a.push_back(Ramp(34, 0.8, 4.4, 0.0, -90, 0, 0, 0.7, 0.93, ARMS_READY, 6, "side jog and side run stop, -90 to 0"));
  {
    const double D = a.back().Duration();
    a.back().sSpeed = Track().At(0, 4.4, 0).At(D * 0.8, 4.4 * 0.2, -90).At(D, 0.0, -90);
  }
  a.push_back(Gait(35, 7.0, 0.64, 0.28, 0, 0, 0.88, ARMS_RUN, 18, "chase cycle"));
  for (int n = 36; n <= 41; ++n) a.push_back(GetUp(n, 1.4 + 0.1 * (n - 36), (n % 2) ? 1.0 : -1.0, "get-up"));
  a.push_back(Idle(42, 2.0, 1.0, ARMS_HANG));
  a.push_back(Idle(43, 2.0, 1.0, ARMS_HANG));
  a.push_back(Gait(44, 1.5, 0.95, 0.6, 0, 0, 0.95, ARMS_HANG, 3, "brisk walk cycle"));
  {
    Motion m = Ramp(45, 0.6, 0.0, 4.5, 0, 0, 0, 0.7, 0.92, ARMS_RUN, 12, "batsman's run start");
    a.push_back(m);
    Motion m46 = Ramp(46, 0.6, 0.0, 5.0, 0, 0, 0, 0.7, 0.92, ARMS_RUN, 12, "batsman's run start");
    a.push_back(m46);
  }
  a.push_back(Idle(47, 2.0, 0.8, ARMS_HANG));
  a.push_back(Turn(48, 0.8, 90, "turn left, 0 to +90"));
  a.push_back(Turn(49, 1.0, 180, "turn round, 0 to 180"));
  a.push_back(Step(50, -0.5, 0, 0.8, "step back (+x)"));
  a.push_back(Step(51, 0.5, 0, 0.8, "step forward (-x)"));
  a.push_back(Step(52, 0, 0.5, 0.8, "step left (+z)"));
  a.push_back(Step(53, 0, 0.8, 1.0, "long step left"));
  a.push_back(Step(54, 0.4, 0.4, 0.8, "step forward left"));
  a.push_back(Step(55, 0, -0.5, 0.8, "step right (-z)"));
  a.push_back(Step(56, 0.4, -0.4, 0.8, "step forward right"));
  a.push_back(Gait(57, 5.0, 0.7, 0.34, 0, 0, 0.91, ARMS_RUN, 10, "run cycle"));

  AddBatGroups(a);
  AddStrokes(a);
  AddBatStance(a);
  AddBowling(a);
  // Catch 238 to 267: outfield catches by height, drops, the get-up 244.
  for (int n = 238; n <= 267; ++n) {
    const WINDOW w = WindowOf(n);
    if (n == 244) {
      // Caught on the ground, then up.
      a.push_back(Take(n, w.dTo + 0.8, w, Body(0.6, 0.15, -0.3), 0.4, ARMS_READY, "catch from the ground and get up"));
      continue;
    }
    if (w.dTo < 0.0) {
      a.push_back(Take(n, 1.4, WINDOW{0.7, 0.7, -1}, Body(0.5, 1.0, -0.2), 0.95, ARMS_READY, "catch"));
      continue;
    }
    // The take ends as the ball is drawn in: the recovery and throw queued after it start at
    // once, so a ball taken on the bounce is back in about the time a real fielder needs.
    a.push_back(Take(n, w.dTo + 0.3, w, Body(0.5, TakeHeight(n), -0.2), 0.95, ARMS_READY, "catch at the table's time"));
  }
  // Close 268 to 273: stance 269, fakes, dives; 272 a take; 273 the settle between balls.
  for (int n = 268; n <= 273; ++n) {
    if (n == 269 || n == 268) {
      a.push_back(Idle(n, 2.0, 0.5, ARMS_READY, 0.7, 35));
      continue;
    }
    if (n == 273) {
      a.push_back(Idle(n, 1.2, 0.8, ARMS_READY, 0.76, 28));
      continue;
    }
    const WINDOW w = WindowOf(n);
    if (w.dTo > 0.0) a.push_back(Take(n, w.dTo + 0.6, w, Body(0.55, 0.9, -0.4), 0.7, ARMS_READY, "close-in take"));
    else a.push_back(Take(n, 1.2, WINDOW{0.55, 0.55, -1}, Body(0.5, 0.6, n % 2 ? 0.6 : -0.6), 0.7, ARMS_READY, "close fake or dive"));
  }
  // Fielder 274 to 348: pick-ups, throws, dives, get-ups.
  for (int n = 274; n <= 348; ++n) {
    const WINDOW w = WindowOf(n);
    if (w.dThrow >= 0.0) {
      a.push_back(Throw(n, w.dThrow + 0.7, w.dThrow, w.dTo >= 0.0 ? w.dTo : -1.0, "recover and throw", ThrowStyle(n)));
    } else if (w.dTo >= 0.0) {
      // A pick-up comes up with the ball 0.3 s after the take and the recovery throws from
      // there: pick-up to release 0.6-1.2 s with the recoveries' throw moments.
      // Field07 and Field38 take the ball to the left where their twins of the same moment
      // (Field02b, Field11b) take it to the right.
      const double dLeft = n == ANIM_FIELD07 || n == ANIM_FIELD38 ? 0.2 : -0.2;
      a.push_back(Take(n, w.dTo + 0.3, w, Body(0.55, TakeHeight(n), dLeft), 0.93, ARMS_READY, "field the ball"));
    } else if (const std::optional<Motion> oOwn = FielderMove(n)) {
      a.push_back(*oOwn);
    } else {
      a.push_back(Take(n, 1.3, WINDOW{0.6, 0.6, -1}, Body(0.5, 0.5, -0.3), 0.93, ARMS_READY, "stop the ball"));
    }
  }
  // Keeper 349 to 400.
  for (int n = 349; n <= 400; ++n) {
    double dLateral = 0, dHeight = 0;
    const WINDOW w = WindowOf(n);
    if (n >= 349 && n <= 352) {
      a.push_back(Idle(n, 2.0, 0.4, ARMS_READY, 0.55, 40));
    } else if (KeeperPoint(n, &dLateral, &dHeight) && w.dTo >= 0.0) {
      const bool bDive = n >= 359 && n <= 363;
      // An edge reaches the keeper and the slips 0.3-0.45 s after the take starts, well before
      // the tables' catch moments: the hands are on the point early and wait there for it.
      WINDOW wReady = w;
      wReady.dFrom = std::min(w.dFrom, kKeeperHandsReady);
      a.push_back(Take(n, w.dTo + 0.6, wReady, Body(0.45, dHeight, -dLateral), 0.55, ARMS_READY,
                       bDive ? "keeper's diving take, ending on the ground" : "keeper's take", bDive));
    } else if (n == 381) {
      a.push_back(Take(n, 1.2, WINDOW{0.5, 0.5, -1}, Body(0.75, 0.6, -0.1), 0.55, ARMS_READY, "stumping"));
    } else if (n == 393) {
      // The run-out take already at the stumps: the throw taken at the chest beside them.
      a.push_back(Take(n, std::max(1.2, w.dTo + 0.6), w, Body(0.45, 1.05, -0.15), 0.55, ARMS_READY,
                       "takes the throw at the stumps, chest high"));
    } else if (w.dTo >= 0.0) {
      a.push_back(Take(n, std::max(1.2, w.dTo + 0.6), w, Body(0.5, 0.8, -0.3), 0.55, ARMS_READY,
                       "takes the throw coming to the stumps"));
    } else {
      a.push_back(KeeperMove(n));
    }
  }
  // Milling 401 to 405 and standing 412 to 427: idles.
  for (int n = 401; n <= 405; ++n) a.push_back(Idle(n, 3.0, 1.4, ARMS_HANG));
  // Slip 406 to 411: stance 407, crouch loop 411, fakes 409 and 410.
  for (int n = 406; n <= 411; ++n) {
    if (n == 409 || n == 410) a.push_back(Take(n, 1.0, WINDOW{0.45, 0.45, -1}, Body(0.45, 0.6, n == 409 ? 0.45 : -0.45), 0.75, ARMS_READY, "slip's fake"));
    else a.push_back(Idle(n, 2.0, 0.4, ARMS_READY, n == 411 ? 0.68 : 0.78, n == 411 ? 40 : 30));
  }
  for (int n = 412; n <= 427; ++n) {
    if (n % 3 == 0) a.push_back(Pose(n, 3.0, V3{0.0, 1.02, -0.2}, V3{0.0, 1.02, 0.2}, true, 0.97, 2, "hands on hips"));
    else a.push_back(Idle(n, 3.0, 1.2, ARMS_HANG));
  }
  // Umpire 428 to 454.
  struct SIGNAL {
    int n;
    double dSeconds;
    V3 vRight, vLeft;
    bool bLoop;
    const char* pszNote;
  };
  const V3 kDown{0.04, 0.9, -0.25}, kDownL{0.04, 0.9, 0.25};
  const SIGNAL kSignals[] = {
      {431, 2.0, {0.35, 2.05, -0.15}, kDownL, false, "out"},
      {432, 2.4, {0.3, 1.3, 0.2}, kDownL, false, "four (arm waved across)"},
      {433, 2.0, {0.2, 2.1, -0.2}, {0.2, 2.1, 0.2}, false, "six (both arms up)"},
      {434, 2.0, {0.0, 1.46, -0.72}, {0.0, 1.46, 0.72}, false, "wide (arms out)"},
      {435, 2.0, {0.0, 1.46, -0.72}, kDownL, false, "no ball (arm out)"},
      {436, 2.0, {0.3, 2.1, -0.1}, {0.15, 1.05, 0.15}, false, "out (lbw), the other hand at his waist"},
      {437, 2.0, {0.42, 1.95, -0.22}, {0.0, 0.95, 0.18}, false, "out (lbw), the arm out in front"},
      {438, 2.0, {0.2, 2.08, -0.2}, kDownL, false, "bye (open palm raised)"},
      {439, 2.0, {0.25, 0.75, -0.1}, kDownL, false, "leg bye (knee touched)"},
      {440, 2.0, {0.35, 0.8, 0.05}, {0.35, 0.8, -0.05}, false, "dead ball (wrists crossed low)"},
      {442, 2.4, {0.4, 1.4, -0.3}, {0.4, 1.4, 0.3}, false, "third umpire (television), the screen held"},
      {443, 2.0, {0.45, 1.25, -0.15}, kDownL, false, "holds out the bowler's cap (the bowler reaches for it too)"},
  };
  for (int n = 428; n <= 454; ++n) {
    const SIGNAL* ps = nullptr;
    for (const SIGNAL& r : kSignals)
      if (r.n == n) ps = &r;
    if (ps != nullptr) a.push_back(Pose(n, ps->dSeconds, ps->vRight, ps->vLeft, ps->bLoop, 0.97, 2, ps->pszNote));
    else if (n == 441) a.push_back(TelevisionSignal(n, 2.4));
    else if (n == 451) a.push_back(Pose(n, 1.6, V3{0.3, 1.0, -0.12}, V3{0.3, 1.0, 0.12}, false, 0.6, 45, "ducks under a high ball"));
    else if (n == 452) a.push_back(Pose(n, 1.6, V3{0.1, 1.3, -0.3}, V3{0.1, 1.3, 0.3}, false, 0.8, -5, "lets a low ball by, arms raised"));
    else if (n == 453) a.push_back(Step(n, 0, 0.8, 1.0, "umpire steps aside, turning to watch the ball", -40.0));
    else if (n >= 428 && n <= 430) a.push_back(Pose(n, 3.0, V3{0.2, 0.95, -0.1}, V3{0.2, 0.95, 0.1}, true, 0.97, 6, "standing, hands clasped (fielders play it too)"));
    else a.push_back(Idle(n, 3.0, 1.0, ARMS_HANG));
    (void)kDown;
  }
  // Wicket 455 to 472: celebrations; the rows the timing table names hold a catch first.
  for (int n = 455; n <= 472; ++n) {
    const WINDOW w = WindowOf(n);
    if (w.dTo >= 0.0) a.push_back(Take(n, w.dTo + 1.0, w, Body(0.5, 1.1, -0.2), 0.95, ARMS_READY, "catch then celebrate"));
    else a.push_back(WicketCelebration(n));
  }
  // The batsmen play these while running and at the end of a ball.
  for (Motion& m : a)
    if (m.iAnim == 9 || m.iAnim == 19 || m.iAnim == 25 || m.iAnim == 28 || m.iAnim == 46) {
      m.bBatHeld = true;
      m.sBatBlade = Track().At(0, kCarryBlade.x, kCarryBlade.y, kCarryBlade.z);
      m.sBatFace = Track().At(0, kCarryFace.x, kCarryFace.y, kCarryFace.z);
    }
  return a;
}

}  // namespace

// The strokes: animation, facing (degrees the code adds to the heading when the stroke
// starts), the direction the ball goes (0 back at the bowler, -90 square on the off side, +90
// square on the leg side, as the shot files give it), footwork, swing, loft.
const StrokeRow kStrokeRows[] = {
    {105, 0, -5, STROKE_FRONT, false, false, true, -0.25, "forward defence to spin"},
    {106, 0, 0, STROKE_FRONT, false, false, true, -0.25, "forward defence"},
    {107, 12, -10, STROKE_FRONT, false, false, true, -0.25, "forward defence, angled to off"},
    {108, 12, 8, STROKE_FRONT, false, false, true, -0.25, "forward defence, angled to leg"},
    {109, 0, -5, STROKE_BACK, false, false, true, -0.2, "back defence"},
    {110, 0, 0, STROKE_BACK, false, false, true, -0.2, "back defence"},
    {111, 0, -30, STROKE_BACK, false, false, true, -0.2, "fends a lifting ball"},
    {112, 0, -20, STROKE_BACK, false, false, true, -0.3, "fends a ball at the head"},
    {113, 0, 20, STROKE_BACK, false, false, true, -0.2, "fends a ball at the body"},
    {114, 0, -30, STROKE_BACK, false, false, true, -0.2, "fends off the ribs, hands high", 0.2},
    {115, 0, 0, STROKE_BACK, false, false, true, -0.2, "back defence to spin, a short backlift", -0.2},
    {116, 12, -140, STROKE_BACK, true, false, false, -0.05, "late cut"},
    {117, 0, -160, STROKE_BACK, true, false, false, -0.05, "late cut, fine"},
    {118, 12, -145, STROKE_BACK, true, false, false, -0.05, "late cut"},
    {119, 12, -145, STROKE_BACK, true, false, false, -0.05, "late cut to spin, a short backlift", -0.15},
    {120, 12, -95, STROKE_BACK, true, false, false, -0.05, "square cut off a wide ball"},
    {121, 12, -105, STROKE_BACK, true, false, false, -0.05, "square cut"},
    {122, 0, -100, STROKE_BACK, true, true, false, 0.1, "cut in the air"},
    {123, 0, -95, STROKE_BACK, true, true, false, 0.1, "cut in the air off spin"},
    {124, 12, -95, STROKE_BACK, true, false, false, -0.05, "square cut off spin, a short backlift", -0.15},
    {125, 0, -80, STROKE_BACK, true, false, false, -0.05, "punch off the back foot"},
    {126, 0, -55, STROKE_FRONT, false, false, false, -0.05, "cover drive"},
    {127, 6, -35, STROKE_FRONT, false, false, false, -0.05, "extra-cover drive"},
    {128, 6, -45, STROKE_FRONT, false, true, false, 0.1, "lofted cover drive"},
    {129, 0, -60, STROKE_BACK, false, false, false, -0.05, "back-foot drive through cover"},
    {130, 0, 0, STROKE_FRONT, false, false, false, -0.05, "straight drive"},
    {131, 0, -8, STROKE_FRONT, false, false, false, -0.05, "straight drive past the bowler"},
    {132, 0, 5, STROKE_BACK, false, false, false, -0.05, "back-foot drive down the ground"},
    {133, 0, 25, STROKE_FRONT, false, false, false, -0.05, "on drive"},
    {134, 0, 20, STROKE_FRONT, false, false, false, -0.05, "on drive (unused)"},
    {135, 0, 30, STROKE_FRONT, false, false, false, -0.05, "on drive, wider"},
    {136, 0, 55, STROKE_BACK, false, false, false, -0.05, "clip off the pads"},
    {137, 0, 70, STROKE_FRONT, false, false, false, -0.05, "flick to midwicket"},
    {138, 0, 90, STROKE_FRONT, false, false, false, -0.05, "glance square"},
    {139, 0, 85, STROKE_BACK, true, true, false, 0.05, "pull to spin"},
    {140, 0, 90, STROKE_BACK, true, true, false, 0.05, "pull"},
    {141, 48, 145, STROKE_BACK, true, false, false, -0.05, "pull behind square"},
    {142, 51, 140, STROKE_BACK, true, false, false, -0.05, "pull behind square to spin"},
    {143, 100, 155, STROKE_SWEEP, true, false, false, -0.05, "fine sweep"},
    {144, 100, 115, STROKE_SWEEP, true, false, false, -0.05, "sweep"},
    {145, 100, 120, STROKE_BACK, true, true, false, 0.1, "hook"},
    {146, 100, 110, STROKE_BACK, true, true, false, 0.05, "hook, rolled"},
    {147, 100, 135, STROKE_BACK, true, true, false, 0.2, "hook high over fine leg"},
    {148, 100, 100, STROKE_BACK, true, true, false, 0.05, "hook square"},
    {149, 5, 0, STROKE_FRONT, false, true, false, 0.1, "lofted straight drive"},
    {150, 0, 30, STROKE_FRONT, false, true, false, 0.1, "lofted on drive"},
    {151, 90, 65, STROKE_FRONT, false, true, false, 0.1, "slog over midwicket"},
    {152, 63, 140, STROKE_BACK, true, true, false, 0.15, "pull in the air behind square"},
    {153, 63, -125, STROKE_BACK, true, true, false, 0.15, "upper cut over the slips"},
    {154, 5, 0, STROKE_ADVANCE, false, false, false, -0.05, "down the pitch, straight"},
    {155, 0, 0, STROKE_ADVANCE, false, false, false, -0.05, "down the pitch (unused)"},
    {156, 0, 30, STROKE_ADVANCE, false, false, false, -0.05, "down the pitch, on side"},
    {157, 0, 75, STROKE_ADVANCE, false, false, false, -0.05, "down the pitch, to midwicket"},
    {158, 0, -45, STROKE_ADVANCE, false, false, false, -0.05, "down the pitch, through cover"},
    {159, 0, -80, STROKE_ADVANCE, false, false, false, -0.05, "down the pitch, square on the off side"},
    {160, 6, 35, STROKE_ADVANCE, false, true, false, 0.1, "down the pitch, lofted to the on side"},
    {161, 0, 0, STROKE_ADVANCE, false, true, false, 0.1, "down the pitch, lofted straight"},
    {162, 0, -40, STROKE_ADVANCE, false, true, false, 0.1, "down the pitch, lofted over cover"},
    {163, 12, 70, STROKE_ADVANCE, false, true, false, 0.1, "down the pitch, lofted over midwicket"},
    {165, 0, 0, STROKE_FRONT, false, false, true, -0.25, "blocks a straight full ball, the bat barely lifted", -0.3},
};
const int kStrokeRowCount = static_cast<int>(sizeof(kStrokeRows) / sizeof(kStrokeRows[0]));

double StrokeFaceTurn(const StrokeRow& r) {
  if (r.bDefensive) return -9.0;
  if (r.eFoot == STROKE_ADVANCE) return -30.0;
  if (r.dDirection >= 45.0) return 24.0;
  return r.bHorizontal ? -24.0 : -30.0;
}

const UmpireSignal kUmpireSignals[] = {
    {"out", 436},     {"out", 437},        {"out", 431},        {"four", 432},      {"six", 433},
    {"wide", 434},    {"no ball", 435},    {"bye", 438},        {"leg bye", 439},   {"dead ball", 440},
    {"third umpire", 441}, {"third umpire", 442}, {"duck under a high ball", 451}, {"let a low ball by", 452},
    {"step aside", 453}, {"stand", 428},   {"stand", 429}, {"cap", 443},
};
const int kUmpireSignalCount = static_cast<int>(sizeof(kUmpireSignals) / sizeof(kUmpireSignals[0]));

const std::vector<Motion>& AllMotions(void) {
  static const std::vector<Motion> s_a = MakeAll();
  return s_a;
}

const Motion* FindMotion(int iAnim) {
  for (const Motion& m : AllMotions())
    if (m.iAnim == iAnim) return &m;
  return nullptr;
}

}  // namespace dgmotion

int DgGenerateAnimations(const char* pszOutDir) {
  for (const dgmotion::Motion& m : dgmotion::AllMotions()) {
    const S_AnimationFile* ps = AnimationFileGet(m.iAnim);
    if (ps == nullptr) {
      fprintf(stderr, "datagen: no animation %d\n", m.iAnim);
      return 0;
    }
    const std::vector<uint8_t> file = dgmotion::AnimationFile(m);
    const std::string sPath =
        std::string("MCapCric/") + AnimationGroupName(ps->iGroup) + "/Anm/" + ps->pszStem + ".anm";
    if (!DgWriteFile(pszOutDir, sPath.c_str(), file.data(), file.size())) return 0;
  }
  return 1;
}
