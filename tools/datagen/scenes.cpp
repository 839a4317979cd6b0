// The demo cut-scene files: one scene (block 9999) for each entry 2 to 143 of the scene
// table, at "Scenes/<folder>/<file>.opt". Every scene is built from a scene record: shots
// with their start times, an optional duration and a cast whose players start somewhere at
// some time and play animations named by their registry numbers, so every name written is
// the registry's file name and resolves exactly. Scenes are laid out for play towards +z
// (the striker's end at +z; the game turns them for the other direction), in metres here
// and engine units in the files, for a right-handed striker and a right-arm bowler; the
// left-handed and left-arm variants are the mirror image.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/camera/scenetable.h"
#include "lib/scene/scene.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/motion.h"

namespace {

constexpr double kScenesMetresToScene = 0.111;
constexpr double kScenesPi = 3.14159265358979323846;

// What the scenes ask the demo animation set for (registry numbers; the umpire's signals
// come from the motion records' signal table, UmpireSignal below).
enum : int {
  A_WALK = ANIM_BASIC18A,         // the walk cycle (1.3 m in a second)
  A_STAND = ANIM_BASIC04B,        // a fielder standing
  A_MILL = ANIM_MILL02,           // fielders milling about
  A_MILL2 = ANIM_MILL02A,
  A_IDLE = ANIM_STAND11,          // standing at ease
  A_IDLE2 = ANIM_STAND13,
  A_TURN_ROUND = ANIM_BASIC61,    // turning round on the spot, to the left, in a second
  A_KEEPER = ANIM_KEEP01A,        // the keeper's stance
  A_BAT_WALK = ANIM_BAT02,        // a batsman walking, bat in hand
  A_BAT_TAP = ANIM_BAT01,         // tapping the pitch
  A_BAT_GUARD = ANIM_BAT05,       // taking guard
  A_BAT_MILL = ANIM_BMILL01,      // a batsman's idle between balls
  A_BAT_NON = ANIM_BMILL03A,      // the non-striker standing
  A_BAT_STANCE = ANIM_STNCE01,    // into the stance
  A_OUT_LOOK = ANIM_OUT02A,       // bowled: looking back at the stumps
  A_OUT_WALK = ANIM_OUT03,        // caught: turning away
  A_OUT_LBW = ANIM_OUT04,         // lbw: looking at the umpire
  A_OUT_STUMPED = ANIM_OUT05,     // stumped: looking back at the keeper
  A_OUT_RUN = ANIM_OUT05B,        // run out: short of his ground
  A_CELEB_FIFTY = ANIM_CELEB01,   // the bat raised
  A_UMP_STAND = ANIM_UMP01A,      // the umpire standing
  A_CHEER = ANIM_WICK01,          // fielders' celebrations
  A_CHEER2 = ANIM_WICK02,
  A_CATCH_CHEER = ANIM_WICK05,
  A_HUG = ANIM_WICK07,
};
// The umpire's signal of that name in the motion records' table (the nth of several); -1
// when it has none, which the scene writer refuses.
int UmpireSignal(const char* pszSignal, int iNth = 0) {
  for (int i = 0; i < dgmotion::kUmpireSignalCount; ++i)
    if (strcmp(dgmotion::kUmpireSignals[i].pszSignal, pszSignal) == 0 && iNth-- == 0)
      return dgmotion::kUmpireSignals[i].iAnim;
  return -1;
}

const int kaiCenturyCelebrations[] = {ANIM_CELEB02A, ANIM_CELEB02, ANIM_CELEB02B};  // helmet off, bat raised

struct DgAnim {
  int iAnim;
  double dAngle;        // degrees; 90 faces +z, 180 faces +x
  const char* pszFlags;
};
struct DgPlayer {
  const char* pszObject;
  double dStart;        // seconds into the scene
  double x, z;          // metres
  std::vector<DgAnim> asAnims;
  bool bCheer = false;  // a cheering face
  int iHand = 0;        // holds the ball: 1 right hand, 2 left
};
struct DgShot {
  double dTime;
  const char* pszTarget;  // an object, or "Fixed" for the point
  double px, py, pz;      // the camera (metres)
  double tx, ty, tz;      // the point looked at, or the offset above the object (metres)
  int iZoom;
  const char* pszBlend;
};
struct DgScene {
  double dDuration = -1.0;  // none when negative
  std::vector<DgShot> asShots;
  std::vector<DgPlayer> asCast;
};

const char* const kapszFielders[] = {"Fielder_0", "Fielder_1", "Fielder_2", "Fielder_3", "Fielder_4",
                                     "Fielder_5", "Fielder_6", "Fielder_7", "Fielder_8"};
// A field for the scenes (metres; off side +x): slips, gully, point, cover, mid-off,
// mid-on, midwicket, square leg and fine leg.
const double kadField[9][2] = {{3.0, 24.0}, {6.0, 22.0}, {12.0, 16.0}, {22.0, 9.0}, {20.0, -8.0},
                               {8.0, -24.0}, {-8.0, -24.0}, {-20.0, -5.0}, {-25.0, 25.0}};

double Heading(double dx, double dz) { return std::atan2(dz, -dx) * 180.0 / kScenesPi; }

// The eight compass directions of the pavilion: north +z, east +x.
const char* const kapszDirections[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};
void Pavilion(int iDirection, double dDistance, double* px, double* pz) {
  const double dAngle = iDirection * kScenesPi / 4.0;
  *px = std::sin(dAngle) * dDistance;
  *pz = std::cos(dAngle) * dDistance;
}

// A player who sets off at the time given towards a point and keeps walking.
DgPlayer Walker(const char* pszObject, double dStart, double x, double z, double tx, double tz, int iWalk) {
  const double dAngle = Heading(tx - x, tz - z);
  return DgPlayer{pszObject, dStart, x, z, {{iWalk, dAngle, "AC_PLAY_AC_CYCLE"}}};
}

// The ground one cycle of a walk covers, from its motion record (0 without one).
double CycleMetres(int iWalk) {
  const dgmotion::Motion* m = dgmotion::FindMotion(iWalk);
  if (m == nullptr) return 0.0;
  const dgmotion::V3 v = dgmotion::RootAt(*m, m->Duration());  // (x, z, heading)
  return std::hypot(v.x, v.y);
}

// The turn a record's root makes from its start to its end (degrees, left positive). A queue
// item starts from the heading the item before it started from, so the item after a turn
// animation names the turn again to go on from where the turn ended.
double TurnDegrees(int iAnim) {
  const dgmotion::Motion* m = dgmotion::FindMotion(iAnim);
  if (m == nullptr) return 0.0;
  return dgmotion::RootAt(*m, m->Duration()).z - dgmotion::RootAt(*m, 0.0).z;
}

// A player who walks to a spot, a cycle of the walk at a time, and then plays the ending
// animation on the spot (repeating). With a turn animation he first turns on the spot with
// it (a bowler turning round at his mark): a turn written only as the ending item's angle
// would be made within the item's blend, a snap of some ten degrees a frame.
DgPlayer WalkTo(const char* pszObject, double x, double z, double tx, double tz, int iWalk, int iEnd,
                int iTurn = 0) {
  const double dMetres = std::hypot(tx - x, tz - z);
  const double dCycle = CycleMetres(iWalk);
  const int iCycles = dCycle > 0.0 ? std::max(1, std::min(18, static_cast<int>(std::lround(dMetres / dCycle)))) : 1;
  DgPlayer s{pszObject, 0.0, x, z, {}};
  for (int i = 0; i < iCycles; ++i) s.asAnims.push_back({iWalk, i == 0 ? Heading(tx - x, tz - z) : 0.0, "AC_PLAY"});
  if (iTurn != 0) s.asAnims.push_back({iTurn, 0.0, "AC_PLAY"});
  s.asAnims.push_back({iEnd, iTurn != 0 ? TurnDegrees(iTurn) : 0.0, "AC_PLAY_AC_CYCLE"});
  return s;
}

DgPlayer Still(const char* pszObject, double x, double z, double dAngle, std::vector<int> aiAnims) {
  DgPlayer s{pszObject, 0.0, x, z, {}};
  for (size_t i = 0; i < aiAnims.size(); ++i)
    s.asAnims.push_back({aiAnims[i], i == 0 ? dAngle : 0.0, i + 1 == aiAnims.size() ? "AC_PLAY_AC_CYCLE" : "AC_PLAY"});
  return s;
}

// The umpires, the keeper and the field standing at their places.
void AddField(DgScene* ps, bool bSpin, bool bFielders = true) {
  ps->asCast.push_back(Still("Umpire", 0.0, -12.5, 90.0, {A_UMP_STAND}));
  ps->asCast.push_back(Still("Umpire_2", -25.0, 9.5, 180.0, {A_UMP_STAND}));
  ps->asCast.push_back(Still("Wicket_Keeper", 0.0, bSpin ? 11.5 : 20.0, -90.0, {A_KEEPER}));
  if (!bFielders) return;
  for (int i = 0; i < 9; ++i) {
    const double x = kadField[i][0], z = kadField[i][1];
    ps->asCast.push_back(Still(kapszFielders[i], x, z, Heading(-x, 9.5 - z), {i % 2 ? A_MILL : A_MILL2}));
  }
}

DgShot Look(double dTime, const char* pszTarget, double px, double py, double pz, int iZoom, double dy = 1.0) {
  return DgShot{dTime, pszTarget, px, py, pz, 0.0, dy, 0.0, iZoom, "Cut"};
}
DgShot Pan(double dTime, double px, double py, double pz, double tx, double ty, double tz, int iZoom) {
  return DgShot{dTime, "Fixed", px, py, pz, tx, ty, tz, iZoom, "Smooth"};
}

// The image in the mirror x -> -x, for a left-handed striker (the bowler keeps his side of
// the stumps: over or round the wicket is named from the bowler) or for a left-arm bowler
// (only the bowler turns).
void MirrorPlayer(DgPlayer* ps) {
  ps->x = -ps->x;
  for (size_t i = 0; i < ps->asAnims.size(); ++i) {
    DgAnim& a = ps->asAnims[i];
    // The first heading is absolute, the later ones turns from the one before.
    a.dAngle = i == 0 ? 180.0 - a.dAngle : -a.dAngle;
    a.pszFlags = std::string(a.pszFlags).find("AC_CYCLE") != std::string::npos ? "AC_PLAY_AC_CYCLE_ASS_MIRROR"
                                                                                 : "AC_PLAY_ASS_MIRROR";
  }
}

void Mirror(DgScene* ps, bool bLeftArm) {
  for (DgPlayer& r : ps->asCast)
    if ((std::string(r.pszObject) == "Bowler") == bLeftArm) MirrorPlayer(&r);
  if (bLeftArm) return;
  for (DgShot& r : ps->asShots) {
    r.px = -r.px;
    if (std::string(r.pszTarget) == "Fixed") r.tx = -r.tx;
  }
}

// ---------------------------------------------------------------------------------------
// The scene records, family by family.

// Between balls: the bowler walks back to his mark (a long walk for pace, a short one for
// spin) on the side he bowls from, the fielders walk in a few steps and mill, the striker
// taps the pitch and the non-striker waits.
DgScene BetweenBalls(bool bFast, bool bOver) {
  DgScene s;
  s.dDuration = 12.0;
  const double dSide = bOver ? 1.0 : -1.0, dMark = bFast ? -30.0 : -16.0;
  DgPlayer sBowler = WalkTo("Bowler", 0.8 * dSide, -9.0, 1.5 * dSide, dMark, A_WALK, A_IDLE, A_TURN_ROUND);
  sBowler.iHand = 1;
  s.asCast.push_back(sBowler);
  s.asCast.push_back(Still("Batsman", -0.4, 9.3, 180.0, {A_BAT_TAP, A_BAT_MILL}));
  s.asCast.push_back(Still("Non_striking_batsman", -1.2 * dSide, -10.5, 90.0, {A_BAT_NON}));
  AddField(&s, !bFast);
  s.asShots.push_back(Look(0.0, "Bowler", 4.0 * dSide, 1.6, -4.0, 900));
  s.asShots.push_back(Look(4.0, "Batsman", -6.0, 1.5, 14.0, 1200));
  s.asShots.push_back(Look(8.0, "Bowler", 0.0, 2.5, -45.0, 1000));
  return s;
}

// The end of an over: the fielders cross to their new ends, the batsmen meet in the middle
// of the pitch, and the bowler walks to the umpire to take his cap: he arrives as the umpire's
// standing ends (three cycles of the walk, three seconds), and both reach out together.
DgScene EndOfOver() {
  DgScene s;
  s.dDuration = 12.0;
  const int iCap = UmpireSignal("cap");
  DgPlayer sBowler = WalkTo("Bowler", 1.0, -7.3, 0.6, -11.5, A_WALK, A_IDLE);
  sBowler.asAnims.insert(sBowler.asAnims.end() - 1, DgAnim{iCap, 0.0, "AC_PLAY"});
  s.asCast.push_back(sBowler);
  s.asCast.push_back(Still("Umpire", 0.0, -12.5, 90.0, {A_UMP_STAND, iCap, A_UMP_STAND}));
  s.asCast.push_back(Still("Umpire_2", -25.0, 9.5, 180.0, {A_UMP_STAND}));
  s.asCast.push_back(WalkTo("Batsman", -0.4, 9.3, -0.6, 1.0, A_BAT_WALK, A_BAT_MILL));
  s.asCast.push_back(WalkTo("Non_striking_batsman", -1.2, -10.5, -0.6, -1.0, A_BAT_WALK, A_BAT_MILL));
  for (int i = 0; i < 9; ++i)
    s.asCast.push_back(Walker(kapszFielders[i], 0.4 * i, kadField[i][0], kadField[i][1], -kadField[i][0],
                              -kadField[i][1], A_WALK));
  s.asCast.push_back(Walker("Wicket_Keeper", 0.0, 0.0, 20.0, 0.0, -20.0, A_WALK));
  s.asShots.push_back(Look(0.0, "Bowler", 3.0, 1.7, -16.0, 900));
  s.asShots.push_back(Pan(5.0, -30.0, 6.0, 0.0, 0.0, 0.0, 0.0, 560));
  s.asShots.push_back(Look(9.0, "Batsman", 4.0, 1.5, 4.0, 1000));
  return s;
}

DgScene Menu() {
  DgScene s;
  s.asShots.push_back(Pan(0.0, 60.0, 12.0, -60.0, 0.0, 0.0, 0.0, 520));
  s.asShots.push_back(Pan(20.0, 60.0, 12.0, 60.0, 0.0, 0.0, 0.0, 520));
  s.asShots.push_back(Pan(40.0, -60.0, 12.0, 60.0, 0.0, 0.0, 0.0, 520));
  s.asShots.push_back(Pan(60.0, -60.0, 12.0, -60.0, 0.0, 0.0, 0.0, 520));
  return s;
}

DgScene StadiumPan() {
  DgScene s;
  s.dDuration = 10.0;
  s.asShots.push_back(Pan(0.0, 0.0, 8.0, 0.0, 70.0, 10.0, 40.0, 600));
  s.asShots.push_back(Pan(3.5, 0.0, 8.0, 0.0, 70.0, 10.0, -40.0, 600));
  s.asShots.push_back(Pan(7.0, 0.0, 8.0, 0.0, -70.0, 10.0, -40.0, 600));
  return s;
}

// The umpires walk out from the pavilion (north) to the middle.
DgScene Umpires() {
  DgScene s;
  s.dDuration = 10.0;
  s.asCast.push_back(Walker("Umpire", 0.0, -2.0, 55.0, 0.0, -12.5, A_WALK));
  s.asCast.push_back(Walker("Umpire_2", 0.0, 2.0, 55.0, 0.0, 0.0, A_WALK));
  s.asShots.push_back(Look(0.0, "Umpire", 0.0, 2.0, 40.0, 900, 1.4));
  s.asShots.push_back(Look(4.0, "Umpire_2", 10.0, 1.6, 30.0, 1100, 1.4));
  return s;
}

// The fielding side walks out from the pavilion on that side, the batsmen following.
DgScene WalkOut(int iDirection) {
  DgScene s;
  s.dDuration = 12.5;
  double px, pz;
  Pavilion(iDirection, 60.0, &px, &pz);
  const double sx = -pz / 60.0, sz = px / 60.0;  // across the line of the walk
  for (int i = 0; i < 9; ++i) {
    const double dOff = (i - 4) * 1.4;
    s.asCast.push_back(Walker(kapszFielders[i], 0.2 * i, px + sx * dOff, pz + sz * dOff, kadField[i][0],
                              kadField[i][1], A_WALK));
  }
  s.asCast.push_back(Walker("Bowler", 0.0, px + sx * 7.0, pz + sz * 7.0, 0.0, -10.0, A_WALK));
  s.asCast.push_back(Walker("Wicket_Keeper", 0.1, px - sx * 7.0, pz - sz * 7.0, 0.0, 20.0, A_WALK));
  s.asCast.push_back(Walker("Batsman", 5.0, px + sx * 1.0, pz + sz * 1.0, -0.4, 9.3, A_BAT_WALK));
  s.asCast.push_back(Walker("Non_striking_batsman", 5.0, px - sx * 1.0, pz - sz * 1.0, -1.2, -10.5, A_BAT_WALK));
  s.asShots.push_back(Look(0.0, "Fielder_4", px * 0.7 + sx * 8.0, 1.8, pz * 0.7 + sz * 8.0, 700, 1.2));
  s.asShots.push_back(Look(5.5, "Batsman", px * 0.75 - sx * 6.0, 1.6, pz * 0.75 - sz * 6.0, 1000, 1.2));
  return s;
}

// The striker takes guard with the field set, the camera touring the field.
DgScene PriorToStart(bool bOver) {
  DgScene s;
  s.dDuration = 30.0;
  const double dSide = bOver ? 1.0 : -1.0;
  // The stance is stepped into, 0.45 m forward: he ends where the other scenes stand him.
  s.asCast.push_back(Still("Batsman", -0.85, 9.3, 180.0, {A_BAT_GUARD, A_BAT_TAP, A_BAT_STANCE, A_BAT_MILL}));
  s.asCast.push_back(Still("Non_striking_batsman", -1.2 * dSide, -10.5, 90.0, {A_BAT_NON}));
  DgPlayer sBowler = Still("Bowler", 1.5 * dSide, -28.0, 90.0, {A_STAND});
  sBowler.iHand = 1;
  s.asCast.push_back(sBowler);
  AddField(&s, false);
  s.asShots.push_back(Look(0.0, "Batsman", -3.0, 1.4, 4.0, 1400));
  s.asShots.push_back(Pan(6.0, 0.0, 15.0, -50.0, 0.0, 0.0, 5.0, 560));
  s.asShots.push_back(Look(12.0, "Fielder_3", 30.0, 2.0, 2.0, 1000));
  s.asShots.push_back(Look(18.0, "Bowler", 4.0 * dSide, 1.8, -22.0, 1100));
  s.asShots.push_back(Look(24.0, "Batsman", 0.0, 3.0, -18.0, 900));
  return s;
}

// A dismissal: the batsman's reaction, the bowler and the fielders celebrating.
enum E_Out { OUT_BOWLED_KIND, OUT_CAUGHT_KIND, OUT_LBW_KIND, OUT_STUMPED_KIND, OUT_RUN_BOWLER, OUT_RUN_KEEPER };
DgScene Dismissal(E_Out eOut, bool bFast, bool bOver, int iVariant) {
  DgScene s;
  s.dDuration = 5.0;
  const double dSide = bOver ? 1.0 : -1.0;
  const int aiReaction[] = {A_OUT_LOOK, A_OUT_WALK, A_OUT_LBW, A_OUT_STUMPED, A_OUT_RUN, A_OUT_RUN};
  const double dBatZ = eOut == OUT_STUMPED_KIND ? 8.0 : (eOut == OUT_RUN_BOWLER ? -8.0 : 9.3);
  const char* pszOut = eOut == OUT_RUN_BOWLER ? "Non_striking_batsman" : "Batsman";
  s.asCast.push_back(Still(pszOut, -0.4, dBatZ, eOut == OUT_RUN_BOWLER ? 90.0 : 180.0,
                           {aiReaction[eOut], eOut == OUT_CAUGHT_KIND ? A_BAT_WALK : A_BAT_MILL}));
  s.asCast.push_back(Still(eOut == OUT_RUN_BOWLER ? "Batsman" : "Non_striking_batsman", -1.2 * dSide,
                           eOut == OUT_RUN_BOWLER ? 8.0 : -10.0, 90.0, {A_BAT_NON}));
  DgPlayer sBowler = Still("Bowler", 0.8 * dSide, -6.0, 90.0, {iVariant % 2 ? A_CHEER : A_CHEER2});
  sBowler.bCheer = true;
  s.asCast.push_back(sBowler);
  s.asCast.push_back(Still("Umpire", 0.0, -12.5, 90.0, {eOut == OUT_LBW_KIND ? UmpireSignal("out") : A_UMP_STAND, A_UMP_STAND}));
  s.asCast.push_back(Still("Umpire_2", -25.0, 9.5, 180.0, {eOut == OUT_STUMPED_KIND ? UmpireSignal("out") : A_UMP_STAND, A_UMP_STAND}));
  s.asCast.push_back(Still("Wicket_Keeper", 0.0, bFast ? 20.0 : 11.5, -90.0,
                           {eOut == OUT_STUMPED_KIND || eOut == OUT_RUN_KEEPER ? A_CHEER : A_HUG}));
  // The catcher (one of the slips or the covers by variant) runs in celebrating.
  const int iCatcher = eOut == OUT_CAUGHT_KIND ? (iVariant * 2) % 9 : 0;
  for (int i = 0; i < 9; ++i) {
    const double x = kadField[i][0], z = kadField[i][1];
    if (i == iCatcher && eOut == OUT_CAUGHT_KIND) {
      DgPlayer sCatcher = Walker(kapszFielders[i], 0.0, x, z, 0.0, 0.0, A_WALK);
      sCatcher.asAnims[0] = {A_CATCH_CHEER, Heading(-x, -z), "AC_PLAY"};
      sCatcher.asAnims.push_back({A_CHEER, 0.0, "AC_PLAY_AC_CYCLE"});
      sCatcher.bCheer = true;
      sCatcher.iHand = 1;
      s.asCast.push_back(sCatcher);
    } else {
      s.asCast.push_back(Walker(kapszFielders[i], 0.3 + 0.1 * i, x, z, 0.0, 0.0, A_WALK));
    }
  }
  const char* pszFirst = eOut == OUT_CAUGHT_KIND ? kapszFielders[iCatcher] : "Bowler";
  s.asShots.push_back(Look(0.0, pszOut, 3.0 + iVariant, 1.5, 14.0, 1300));
  s.asShots.push_back(Look(2.5, pszFirst, -4.0, 1.8, 6.0 - iVariant, 1000));
  return s;
}

// A dismissed batsman walking off to the pavilion on that side (raising his bat first
// after a fifty), or the new batsman walking in from it.
DgScene WalkOff(int iDirection, bool bRaise) {
  DgScene s;
  s.dDuration = 16.0;
  double px, pz;
  Pavilion(iDirection, 60.0, &px, &pz);
  DgPlayer sOut = Walker("Batsman", 0.0, -0.4, 9.0, px, pz, A_BAT_WALK);
  if (bRaise) sOut.asAnims.insert(sOut.asAnims.begin(), DgAnim{A_CELEB_FIFTY, sOut.asAnims[0].dAngle, "AC_PLAY"});
  if (bRaise) sOut.asAnims[1].dAngle = 0.0;
  s.asCast.push_back(sOut);
  s.asCast.push_back(Still("Non_striking_batsman", -1.2, -10.0, 90.0, {A_BAT_NON}));
  AddField(&s, false);
  s.asShots.push_back(Look(0.0, "Batsman", 6.0, 1.6, 14.0, 1100));
  s.asShots.push_back(Look(6.0, "Batsman", px * 0.4 + 6.0, 1.8, pz * 0.4 + 6.0, 900));
  return s;
}

DgScene WalkIn(int iDirection) {
  DgScene s;
  s.dDuration = 16.0;
  double px, pz;
  Pavilion(iDirection, 55.0, &px, &pz);
  s.asCast.push_back(Walker("Batsman", 0.0, px, pz, -0.4, 9.3, A_BAT_WALK));
  s.asCast.push_back(Still("Non_striking_batsman", -1.2, -10.0, 90.0, {A_BAT_NON}));
  AddField(&s, false);
  s.asShots.push_back(Pan(0.0, px * 0.6, 6.0, pz * 0.6, px, 1.0, pz, 700));
  s.asShots.push_back(Look(3.0, "Batsman", px * 0.7 + 5.0, 1.7, pz * 0.7 + 5.0, 1100, 1.4));
  return s;
}

// A change of bowler: the new bowler paces out his run-up while the old one walks away to
// the field and the umpire stands ready.
DgScene ChangeBowler(int iVariant) {
  DgScene s;
  s.dDuration = 12.0;
  DgPlayer sBowler = WalkTo("Bowler", 1.0, -11.0, 1.5, -25.0 - iVariant, A_WALK, A_IDLE2, A_TURN_ROUND);
  sBowler.iHand = 1;
  s.asCast.push_back(sBowler);
  s.asCast.push_back(Still("Batsman", -0.4, 9.3, 180.0, {A_BAT_MILL}));
  s.asCast.push_back(Still("Non_striking_batsman", -1.2, -10.5, 90.0, {A_BAT_NON}));
  AddField(&s, false);
  s.asShots.push_back(Look(0.0, "Bowler", 3.0, 1.7, -6.0, 1300));
  s.asShots.push_back(Look(5.0, "Bowler", -5.0, 2.0, -34.0, 1000));
  return s;
}

// A milestone: the striker raises his bat (a century: helmet off too) and the non-striker
// walks down to him.
DgScene Milestone(int iCelebration) {
  DgScene s;
  s.dDuration = 6.0;
  s.asCast.push_back(Still("Batsman", -0.4, 5.0, 0.0, {iCelebration, A_BAT_MILL}));
  s.asCast.push_back(WalkTo("Non_striking_batsman", -1.2, -10.0, -0.8, 3.5, A_BAT_WALK, A_BAT_MILL));
  AddField(&s, false);
  s.asShots.push_back(Look(0.0, "Batsman", -5.0, 1.5, 2.0, 1500));
  s.asShots.push_back(Pan(3.0, 0.0, 12.0, -60.0, 0.0, 0.0, 20.0, 600));
  return s;
}

// An umpire's signals, one after another, at the bowler's end, the batsmen waiting.
DgScene Signal(std::vector<int> aiSignals, double dDuration) {
  DgScene s;
  s.dDuration = dDuration;
  aiSignals.push_back(A_UMP_STAND);
  s.asCast.push_back(Still("Umpire", 0.0, -12.5, 90.0, aiSignals));
  s.asCast.back().asAnims.back().pszFlags = "AC_PLAY_AC_PAUSE";
  s.asCast.push_back(Still("Batsman", -0.4, 9.0, 180.0, {A_BAT_MILL}));
  s.asCast.push_back(Still("Non_striking_batsman", -1.2, -10.5, 90.0, {A_BAT_NON}));
  s.asShots.push_back(Look(0.0, "Umpire", 0.0, 1.7, -4.0, 1500, 1.2));
  s.asShots.push_back(Look(dDuration * 0.6, "Umpire", 5.0, 2.0, 0.0, 1100, 1.2));
  return s;
}

// Everyone leaving the field to the pavilion (north): breaks, the end of the match, rain.
DgScene LeaveField(double dDuration, int iBatsmen, int iFielders) {
  DgScene s;
  s.dDuration = dDuration;
  s.asCast.push_back(Still("Batsman", -0.4, 9.0, 0.0, {iBatsmen, A_BAT_WALK}));
  s.asCast.push_back(Still("Non_striking_batsman", -1.2, -10.0, 90.0, {iBatsmen, A_BAT_WALK}));
  s.asCast.push_back(Walker("Umpire", 0.0, 0.0, -12.5, 0.0, 60.0, A_WALK));
  s.asCast.push_back(Walker("Umpire_2", 0.0, -25.0, 9.5, 0.0, 60.0, A_WALK));
  for (int i = 0; i < 9; ++i) {
    DgPlayer sFielder = Still(kapszFielders[i], kadField[i][0], kadField[i][1],
                              Heading(-kadField[i][0], 60.0 - kadField[i][1]), {iFielders, A_WALK});
    s.asCast.push_back(sFielder);
  }
  s.asCast.push_back(Still("Wicket_Keeper", 0.0, 20.0, 90.0, {iFielders, A_WALK}));
  s.asShots.push_back(Pan(0.0, 30.0, 10.0, 60.0, 0.0, 0.0, 0.0, 560));
  s.asShots.push_back(Look(dDuration * 0.5, "Batsman", 8.0, 1.8, 30.0, 900));
  return s;
}

// A short shot of the crowd, the sky or the scoreboard.
DgScene Filler(int i) {
  DgScene s;
  s.dDuration = 1.0 + (i % 3) * 0.5;
  const double dAngle = i * 0.7;
  const double x = std::sin(dAngle) * 70.0, z = std::cos(dAngle) * 70.0;
  if (i % 3 == 2)  // the sky
    s.asShots.push_back(Pan(0.0, 0.0, 2.0, 0.0, x, 60.0, z, 600));
  else if (i % 3 == 1)  // the scoreboard end
    s.asShots.push_back(Pan(0.0, 0.0, 6.0, -20.0, 0.0, 12.0, -80.0, 1400));
  else  // a stand
    s.asShots.push_back(Pan(0.0, x * 0.4, 4.0, z * 0.4, x, 10.0, z, 1300));
  return s;
}

// The record of scene id n (2 to 143), following the table's names.
DgScene SceneRecord(int iId, const std::string& sFile) {
  auto Has = [&](const char* psz) { return sFile.find(psz) != std::string::npos; };
  const bool bLeft = sFile.size() > 2 && (sFile.compare(sFile.size() - 2, 2, "_l") == 0 ||
                                          sFile.compare(sFile.size() - 3, 2, "_l") == 0);
  const bool bOver = sFile.back() == 'o';
  const bool bFast = Has("fast");
  const char cVariant = sFile[sFile.find_first_of("0123456789") == std::string::npos ? 0 : sFile.find_first_of("0123456789")];
  const int iVariant = cVariant >= '0' && cVariant <= '9' ? cVariant - '0' : 0;
  int iDirection = -1;
  for (int d = 0; d < 8; ++d)
    if (sFile.size() > strlen(kapszDirections[d]) &&
        sFile.compare(sFile.size() - strlen(kapszDirections[d]) - 1, std::string::npos,
                      std::string("_") + kapszDirections[d]) == 0)
      iDirection = d;
  DgScene s;
  if (Has("end_of_over")) s = EndOfOver();
  else if (Has("between_ball")) s = BetweenBalls(bFast, bOver || sFile.back() == 'o');
  else if (sFile == "menu") s = Menu();
  else if (sFile == "stadium_pan") s = StadiumPan();
  else if (sFile == "umpires") s = Umpires();
  else if (Has("players_walking_out")) s = WalkOut(iDirection);
  else if (Has("prior_to_start")) s = PriorToStart(bOver);
  else if (Has("bowl_out")) s = Dismissal(OUT_BOWLED_KIND, bFast, bOver, iVariant);
  else if (Has("caught_out")) s = Dismissal(OUT_CAUGHT_KIND, true, true, iVariant);
  else if (Has("lbw_out")) s = Dismissal(OUT_LBW_KIND, bFast, bOver, iVariant);
  else if (Has("stumped_out")) s = Dismissal(OUT_STUMPED_KIND, false, true, iVariant);
  else if (Has("run_out_bowler")) s = Dismissal(OUT_RUN_BOWLER, true, true, iVariant);
  else if (Has("run_out_keeper")) s = Dismissal(OUT_RUN_KEEPER, true, true, iVariant);
  else if (Has("old_batsman_celeb")) s = WalkOff(iDirection, true);
  else if (Has("old_batsman")) s = WalkOff(iDirection, false);
  else if (Has("new_batsman")) s = WalkIn(iDirection);
  else if (Has("change_bowler")) s = ChangeBowler(iVariant);
  else if (sFile == "fifty") s = Milestone(A_CELEB_FIFTY);
  else if (Has("century")) s = Milestone(kaiCenturyCelebrations[(iVariant + 2) % 3]);
  // Byes or leg byes to the boundary: the bye signal, then the four.
  else if (sFile == "byes") s = Signal({UmpireSignal("bye")}, 3.5);
  else if (sFile == "byes_four") s = Signal({UmpireSignal("bye"), UmpireSignal("four")}, 5.0);
  else if (sFile == "dead_ball") s = Signal({UmpireSignal("dead ball")}, 3.5);
  else if (Has("four")) s = Signal({UmpireSignal("four")}, 4.0);
  else if (sFile == "leg_byes") s = Signal({UmpireSignal("leg bye")}, 3.5);
  else if (sFile == "leg_byes4") s = Signal({UmpireSignal("leg bye"), UmpireSignal("four")}, 5.0);
  else if (sFile == "no_ball") s = Signal({UmpireSignal("no ball")}, 3.5);
  else if (sFile == "six1") s = Signal({UmpireSignal("six")}, 4.5);
  else if (Has("third_umpire")) s = Signal({UmpireSignal("third umpire", Has("_2") ? 1 : 0)}, 5.0);
  else if (sFile == "wide") s = Signal({UmpireSignal("wide")}, 3.5);
  else if (Has("end_of_match_bat_win")) s = LeaveField(12.0, A_CELEB_FIFTY, A_IDLE);
  else if (Has("end_of_match_bowl_win")) s = LeaveField(12.0, A_BAT_MILL, A_CHEER);
  else if (Has("end_of_match")) s = LeaveField(12.0, A_BAT_MILL, A_IDLE);
  else if (Has("_time") || sFile == "initial_scene") s = LeaveField(10.0, A_BAT_MILL, A_IDLE2);
  else if (Has("fill_")) s = Filler(iVariant * 10 + (sFile.back() - '0'));
  else if (sFile == "rain_scene_1") s = LeaveField(4.0, A_BAT_MILL, A_WALK);
  else if (sFile == "rain_scene_2") s = LeaveField(11.0, A_BAT_WALK, A_WALK);
  if (bLeft) Mirror(&s, Has("end_of_over") || Has("change_bowler"));
  (void)iId;
  return s;
}

// ---------------------------------------------------------------------------------------
// Writing

std::string AnimName(int iAnim) {
  const S_AnimationFile* ps = AnimationFileGet(iAnim);
  return ps == nullptr ? std::string() : std::string(ps->pszStem) + ".anm";
}

void Append(std::string* ps, const char* pszFormat, double a, double b = 0, double c = 0) {
  char sz[160];
  snprintf(sz, sizeof(sz), pszFormat, a, b, c);
  ps->append(sz);
}

bool WriteScene(const char* pszOutDir, int iId, const DgScene& s) {
  const S_CutSceneTableEntry& r = kasCutSceneTable[iId];
  std::string t = std::string("// ") + r.pszFolder + "\\" + r.pszFile + "\n";
  t += "BEGIN Scene " + std::to_string(r.iBlockId) + "\n";
  t += "NumCamera " + std::to_string(s.asShots.size()) + "\n";
  if (s.asShots.empty() || s.asShots.size() > 10 || s.asShots[0].dTime != 0.0) {
    fprintf(stderr, "datagen: scene %d needs 1 to 10 shots, the first at 0\n", iId);
    return false;
  }
  for (const DgShot& c : s.asShots) {
    const bool bFixed = std::string(c.pszTarget) == "Fixed";
    Append(&t, "Camera Time %.2f\n", c.dTime);
    Append(&t, "    Position Fixed %.4f %.4f %.4f\n", c.px * kScenesMetresToScene, c.py * kScenesMetresToScene, c.pz * kScenesMetresToScene);
    t += std::string("    Target ") + c.pszTarget;
    Append(&t, " %.4f %.4f %.4f\n", bFixed ? c.tx * kScenesMetresToScene : 0.0, bFixed ? c.ty * kScenesMetresToScene : 0.0,
           bFixed ? c.tz * kScenesMetresToScene : 0.0);
    Append(&t, "    FOV %.0f\n", c.iZoom);
    Append(&t, "    TargetDXYZ 0 %.4f 0\n", bFixed ? 0.0 : c.ty * kScenesMetresToScene);
    // A cut turns the view at once: damping would swing it round from the shot before over
    // the first frames. A smooth shot damps its view as it goes.
    const bool bCut = std::string(c.pszBlend) == "Cut";
    t += std::string("    Direction CAMID_DEFAULT BlendMode ") + c.pszBlend;
    t += std::string(" BlendDuration ") + (bCut ? "0" : "3.0");
    t += bCut ? " DampenMode None DampenValue 0 Blur 0\nCameraEnd\n" : " DampenMode Target DampenValue 0.6 Blur 0\nCameraEnd\n";
  }
  if (s.dDuration >= 0.0) Append(&t, "Duration %.2f\n", s.dDuration);
  for (const DgPlayer& p : s.asCast) {
    const bool bBatsman = std::string(p.pszObject) == "Batsman" || std::string(p.pszObject) == "Non_striking_batsman";
    if (p.asAnims.empty() || p.asAnims.size() > 20) {
      fprintf(stderr, "datagen: scene %d: %s has %zu animations\n", iId, p.pszObject, p.asAnims.size());
      return false;
    }
    const std::string sLast = p.asAnims.back().pszFlags;
    if (sLast.find("AC_CYCLE") == std::string::npos && sLast.find("AC_PAUSE") == std::string::npos &&
        sLast.find("AC_LOOP") == std::string::npos) {
      fprintf(stderr, "datagen: scene %d: %s's last animation neither repeats nor holds\n", iId, p.pszObject);
      return false;
    }
    t += std::string("Player ") + p.pszObject + "\n";
    t += std::string("    TransSync TRUE Facial ") + (p.bCheer ? "CHEER" : "BLINK");
    Append(&t, " %.2f", p.bCheer ? 0.5 : 1.0);
    if (p.iHand != 0) t += std::string(" HeadTurn FALSE Hand ") + (p.iHand == 1 ? "RightHand" : "LeftHand") + " 0 0";
    Append(&t, "\n    StartTime %.2f", p.dStart);
    Append(&t, " StartXZ %.4f %.4f", p.x * kScenesMetresToScene, p.z * kScenesMetresToScene);
    t += " NumAnim " + std::to_string(p.asAnims.size()) + "\n";
    for (const DgAnim& a : p.asAnims) {
      // The batsmen hold their bats: what they play carries bat keys or takes bat-held keys.
      const dgmotion::Motion* psMotion = dgmotion::FindMotion(a.iAnim);
      const bool bBatSource = psMotion != nullptr && (psMotion->bBat || psMotion->bBatHeld);
      if (AnimationFileGet(a.iAnim) == nullptr || psMotion == nullptr || (bBatsman && !bBatSource)) {
        fprintf(stderr, "datagen: scene %d: %s cannot play animation %d\n", iId, p.pszObject, a.iAnim);
        return false;
      }
      double dAngle = a.dAngle;
      while (dAngle > 180.0) dAngle -= 360.0;
      while (dAngle <= -180.0) dAngle += 360.0;
      t += "        " + AnimName(a.iAnim);
      Append(&t, " %.1f BlendTime 0.25 ", std::fabs(dAngle) < 0.05 ? 0.0 : dAngle);
      t += std::string(a.pszFlags) + "\n";
    }
  }
  t += "END\n";
  const std::string sPath = std::string("Scenes/") + r.pszFolder + "/" + r.pszFile + ".opt";
  return DgWriteFile(pszOutDir, sPath.c_str(), t.data(), t.size()) != 0;
}

}  // namespace

int DgGenerateScenes(const char* pszOutDir) {
  for (int i = 2; i < kCutSceneTableEntries; ++i)
    if (!WriteScene(pszOutDir, i, SceneRecord(i, kasCutSceneTable[i].pszFile))) return 0;
  return 1;
}
