// Bat, ball, pads, stumps and fielding: struck things. Each is a contact click, the ringing
// of the struck body's modes and a thump of its mass, heard in the open with the stands'
// first reflections. The bat's modes sit around 1 to 3 kHz; how many of them ring, how
// long, and how much click and low thump go with them make the shot: a middled drive rings
// crisp and bright, a block is dull and short, an edge is a thin high click.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/datagen/soundkit.h"

namespace {

struct Mode {
  double dHz, dAmp, dDecay;
};

// One struck body.
struct Strike {
  double dClick;       // the contact's click
  double dClickHz;     // its band's centre
  double dClickDecay;  // seconds
  double dThud;        // a low knock of the body's mass
  double dThudHz;
  double dThudDecay;
  Mode asModes[8];
  int iModes;
  double dLowPass;  // Hz, 0 for none
};

// Adds a strike at a time into a grain, its modes detuned and weighted a little by chance.
void AddStrike(DgGrain& af, const Strike& s, double dAt, double dGain, DgRandom& r) {
  DgNoise sNoise(r.Next());
  DgGrain afHit(af.size(), 0.0f);
  DgBiquad sClickBand = DgBiquad::BandPass(s.dClickHz, 0.8);
  DgBiquad sThudLow = DgBiquad::LowPass(s.dThudHz, 0.8);
  const size_t uStart = DgSndFrames(dAt);
  const size_t uEnd = std::min(af.size(), uStart + DgSndFrames(0.12));
  for (size_t n = uStart; n < uEnd; ++n) {
    const double t = (double)(n - uStart) / kDgSndRate;
    const float fWhite = sNoise.White();
    afHit[n] = (float)(s.dClick * 2.5 * DgEnvHit(t, 0.0003, s.dClickDecay)) * sClickBand.Run(fWhite) +
               (float)(s.dThud * 4.0 * DgEnvHit(t, 0.001, s.dThudDecay)) * sThudLow.Run(fWhite);
  }
  for (int i = 0; i < s.iModes; ++i) {
    const Mode& m = s.asModes[i];
    DgAddMode(afHit, dAt + 0.0002 * r.Unit(), m.dAmp * (0.8 + 0.4 * r.Unit()), m.dHz * (0.96 + 0.08 * r.Unit()),
              m.dDecay * (0.85 + 0.3 * r.Unit()), r.Unit() * 2.0 * kDgSndPi);
  }
  if (s.dLowPass > 0.0) {
    DgBiquad sLow = DgBiquad::LowPass(s.dLowPass, 0.7);
    sLow.Run(afHit);
  }
  for (size_t n = 0; n < af.size(); ++n) af[n] += (float)dGain * afHit[n];
}

// Noise with a grainy texture (grit, grass, studs): bursts of noise at random.
void AddGrit(DgGrain& af, double dAt, double dLength, double dGain, double dHighPass, double dLowPass, DgRandom& r) {
  DgNoise sNoise(r.Next());
  DgBiquad sHigh = DgBiquad::HighPass(dHighPass, 0.7), sLow = DgBiquad::LowPass(dLowPass, 0.7);
  const size_t uStart = DgSndFrames(dAt);
  const size_t uEnd = std::min(af.size(), uStart + DgSndFrames(dLength));
  double dGrain = 0.0;
  for (size_t n = uStart; n < uEnd; ++n) {
    const double t = (double)(n - uStart) / (double)(uEnd - uStart);
    if (r.Chance(0.004)) dGrain = 0.4 + 0.6 * r.Unit();
    dGrain *= 0.985;
    const double dShape = std::sin(kDgSndPi * t);
    af[n] += (float)(dGain * dShape * (0.25 + dGrain)) * sLow.Run(sHigh.Run(sNoise.White()));
  }
}

// The willow of a bat struck by the ball.
enum E_Shot { kBlock, kMiddle, kDrive, kBig, kCut, kLateCut, kGlance, kHook, kEdge, kSnick, kMishit };

Strike BatStrike(E_Shot eShot) {
  switch (eShot) {
    case kBlock:  // a soft, dead block: low modes, short, little click
      return {0.35, 2000, 0.0012, 0.6, 500, 0.010,
              {{780, 0.8, 0.008}, {1250, 0.55, 0.006}, {2050, 0.3, 0.004}, {360, 0.5, 0.012}}, 4, 3200};
    case kMiddle:  // the middle of the bat: crisp
      return {1.3, 3500, 0.0012, 0.25, 600, 0.010,
              {{1080, 0.8, 0.012}, {1680, 0.9, 0.009}, {2480, 0.9, 0.007}, {3350, 0.7, 0.005}, {4700, 0.5, 0.004},
               {640, 0.25, 0.016}, {190, 0.15, 0.025}},
              7, 0};
    case kDrive:  // a full-blooded hit
      return {1.4, 3500, 0.0014, 0.35, 600, 0.012,
              {{1040, 0.9, 0.016}, {1620, 0.95, 0.012}, {2420, 0.9, 0.009}, {3300, 0.7, 0.006}, {4600, 0.5, 0.004},
               {600, 0.35, 0.02}, {180, 0.25, 0.03}},
              7, 0};
    case kBig:  // a six: loud and ringing
      return {1.7, 3300, 0.0016, 0.45, 550, 0.015,
              {{1020, 0.9, 0.03}, {1580, 1.0, 0.022}, {2350, 1.0, 0.016}, {3200, 0.8, 0.011}, {4500, 0.55, 0.007},
               {560, 0.4, 0.035}, {170, 0.3, 0.045}, {5600, 0.35, 0.005}},
              8, 0};
    case kCut:  // a square cut: a bright slap
      return {1.4, 4200, 0.0010, 0.2, 650, 0.008,
              {{1150, 0.7, 0.011}, {1800, 0.85, 0.009}, {2650, 0.9, 0.007}, {3600, 0.75, 0.005}, {5000, 0.5, 0.004},
               {660, 0.2, 0.014}},
              6, 0};
    case kLateCut:  // a dab: light and thin
      return {0.9, 4500, 0.0009, 0.1, 700, 0.006,
              {{1300, 0.5, 0.008}, {2000, 0.7, 0.006}, {2900, 0.7, 0.005}, {4100, 0.5, 0.004}}, 4, 0};
    case kGlance:  // off the pads to leg: a light clean crack
      return {1.0, 3600, 0.0010, 0.2, 600, 0.008,
              {{1120, 0.7, 0.009}, {1750, 0.75, 0.007}, {2550, 0.7, 0.006}, {3500, 0.5, 0.004}, {650, 0.2, 0.012}},
              5, 0};
    case kHook:  // across the line: meaty
      return {1.4, 3200, 0.0014, 0.4, 550, 0.014,
              {{1000, 0.85, 0.015}, {1560, 0.9, 0.011}, {2350, 0.9, 0.009}, {3250, 0.75, 0.007}, {4400, 0.45, 0.005},
               {580, 0.35, 0.02}, {175, 0.25, 0.03}},
              7, 0};
    case kEdge:  // a thin click off the edge
      return {0.9, 5000, 0.0008, 0.05, 800, 0.004,
              {{2900, 0.7, 0.004}, {4200, 0.6, 0.003}, {5600, 0.4, 0.002}, {1550, 0.25, 0.004}}, 4, 0};
    case kSnick:  // the faintest touch
      return {0.7, 5500, 0.0006, 0.0, 800, 0.003, {{3600, 0.5, 0.0025}, {5100, 0.45, 0.002}}, 2, 0};
    case kMishit:  // off the toe or the splice: a dull clunk and a buzzing handle
      return {0.3, 1800, 0.0015, 0.8, 450, 0.02,
              {{420, 0.9, 0.02}, {780, 0.6, 0.012}, {1250, 0.3, 0.008}, {150, 0.6, 0.03}, {112, 0.5, 0.06}},
              5, 1900};
  }
  return {};
}

struct Shot {
  E_Shot eShot;
  double dPeakDb;
  double dLength;  // seconds
  double dRoom;    // the stands' echo
};

DgSound BatSound(const Shot& s, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound sOut = DgSndMono(s.dLength);
  AddStrike(sOut.afLeft, BatStrike(s.eShot), 0.005, 1.0, r);
  // The ball's own knock, a hollow leather note under the willow.
  DgAddMode(sOut.afLeft, 0.005, 0.15, 780.0 + 60.0 * r.Unit(), 0.006);
  DgSndReverb(sOut, 0.9, s.dRoom, 0.45);
  DgSndFades(sOut, 0.0, 0.05);
  DgSndPeakTo(sOut, s.dPeakDb);
  return sOut;
}

// Pads, helmet, gloves, hands, turf, boards.
Strike BodyStrike(const char* pszKind) {
  if (strcmp(pszKind, "pad") == 0) {
    return {0.3, 1300, 0.004, 1.0, 420, 0.018, {{180, 0.5, 0.025}, {640, 0.3, 0.01}, {1250, 0.25, 0.005}}, 3, 2600};
  }
  if (strcmp(pszKind, "helmet") == 0) {
    return {1.0, 3500, 0.0012, 0.5, 500, 0.01,
            {{1900, 0.8, 0.02}, {3100, 0.6, 0.018}, {4400, 0.45, 0.012}, {920, 0.7, 0.01}, {300, 0.4, 0.015},
             {2650, 0.4, 0.025}},
            6, 0};
  }
  if (strcmp(pszKind, "glove") == 0) {
    return {0.6, 1600, 0.005, 1.0, 650, 0.02, {{220, 0.6, 0.02}, {520, 0.35, 0.012}, {1450, 0.25, 0.006}}, 3, 4500};
  }
  if (strcmp(pszKind, "hands") == 0) {
    return {0.9, 1100, 0.006, 0.6, 400, 0.012, {{160, 0.4, 0.015}, {950, 0.25, 0.006}}, 2, 5000};
  }
  if (strcmp(pszKind, "turf") == 0) {
    return {0.15, 2500, 0.002, 1.0, 380, 0.02, {{120, 0.5, 0.02}, {260, 0.3, 0.012}}, 2, 2200};
  }
  if (strcmp(pszKind, "board") == 0) {
    return {0.5, 2500, 0.002, 0.8, 300, 0.03,
            {{140, 0.8, 0.06}, {310, 0.7, 0.04}, {720, 0.5, 0.02}, {1500, 0.3, 0.01}, {95, 0.4, 0.08}}, 5, 0};
  }
  if (strcmp(pszKind, "stump") == 0) {
    return {0.8, 3000, 0.0012, 0.4, 500, 0.012,
            {{1250, 0.9, 0.02}, {2100, 0.6, 0.012}, {680, 0.5, 0.03}, {3200, 0.3, 0.008}, {330, 0.3, 0.03}}, 5, 0};
  }
  if (strcmp(pszKind, "bail") == 0) {
    return {0.6, 5000, 0.0006, 0.0, 800, 0.003, {{3300, 0.6, 0.005}, {4700, 0.5, 0.004}, {2400, 0.3, 0.004}}, 3, 0};
  }
  // The toe of a bat on the crease.
  return {0.2, 1800, 0.002, 0.6, 450, 0.012, {{640, 0.6, 0.015}, {1400, 0.3, 0.008}, {260, 0.4, 0.015}}, 3, 3500};
}

DgSound Finish(DgSound s, double dRoom, double dPeakDb) {
  DgSndReverb(s, 0.8, dRoom, 0.5);
  DgSndFades(s, 0.0, 0.04);
  DgSndPeakTo(s, dPeakDb);
  return s;
}

// The ball into the stumps (or the keeper's gloves taking the bails off): the knock of the
// wood, the bails flicking off, the stumps rattling in their holes, the bails on the grass.
DgSound Wicket(bool bGloves, int iRattles, double dPeakDb, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = DgSndMono(0.85);
  if (bGloves) {
    AddStrike(s.afLeft, BodyStrike("glove"), 0.005, 0.9, r);
    AddStrike(s.afLeft, BodyStrike("stump"), 0.012, 0.25, r);
  } else {
    AddStrike(s.afLeft, BodyStrike("stump"), 0.005, 1.0, r);
  }
  const double dFirstBail = 0.012 + 0.02 * r.Unit();
  AddStrike(s.afLeft, BodyStrike("bail"), dFirstBail, 0.5, r);
  AddStrike(s.afLeft, BodyStrike("bail"), dFirstBail + 0.01 + 0.04 * r.Unit(), 0.4, r);
  double dAt = 0.09;
  for (int i = 0; i < iRattles; ++i) {
    dAt += 0.04 + 0.08 * r.Unit();
    AddStrike(s.afLeft, BodyStrike("stump"), dAt, 0.25 * std::pow(0.7, i), r);
  }
  // The bails land on the grass.
  AddStrike(s.afLeft, BodyStrike("turf"), 0.42 + 0.1 * r.Unit(), 0.08, r);
  AddStrike(s.afLeft, BodyStrike("bail"), 0.45 + 0.15 * r.Unit(), 0.06, r);
  return Finish(s, 0.12, dPeakDb);
}

// Taps of the bat's toe on the crease: guard and the waiting pat.
DgSound Taps(int iTaps, double dGap, double dPeakDb, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = DgSndMono(0.1 + dGap * iTaps + 0.15);
  for (int i = 0; i < iTaps; ++i) {
    const double dAt = 0.01 + i * dGap * (0.9 + 0.2 * r.Unit());
    AddStrike(s.afLeft, BodyStrike("toe"), dAt, 1.0 - 0.15 * i, r);
    AddGrit(s.afLeft, dAt, 0.03, 0.05, 800, 5000, r);
  }
  return Finish(s, 0.05, dPeakDb);
}

// Studs on grass: steps with a crunch and the thump of the foot.
DgSound Steps(int iSteps, double dGap, double dWeight, double dPeakDb, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = DgSndMono(0.1 + dGap * iSteps + 0.15);
  for (int i = 0; i < iSteps; ++i) {
    const double dAt = 0.01 + i * dGap * (0.85 + 0.3 * r.Unit());
    const double dStep = i + 1 == iSteps ? 1.0 : 0.7 + 0.2 * r.Unit();
    AddStrike(s.afLeft, BodyStrike("turf"), dAt, dWeight * dStep, r);
    AddGrit(s.afLeft, dAt, 0.05 + 0.04 * r.Unit(), 0.35 * dStep, 1200, 6000, r);
  }
  return Finish(s, 0.04, dPeakDb);
}

struct Row {
  const char* pszName;
  Shot sShot;
};

// The bat's sounds by name, loudest first among their kind.
const Row kBatRows[] = {
    {"BIGHIT1.OGG", {kBig, -1.5, 0.9, 0.2}},   {"BIGHIT2.OGG", {kBig, -1.8, 0.9, 0.22}},
    {"BIGHIT3.OGG", {kBig, -1.6, 0.9, 0.2}},   {"BIGHIT4.OGG", {kBig, -2.0, 0.9, 0.24}},
    {"DEF1.OGG", {kBlock, -9.0, 0.35, 0.05}},  {"DEF2.OGG", {kBlock, -8.0, 0.35, 0.05}},
    {"DEF3.OGG", {kBlock, -10.0, 0.35, 0.05}}, {"DEF4.OGG", {kBlock, -8.5, 0.35, 0.05}},
    {"DEF5.OGG", {kBlock, -9.5, 0.35, 0.05}},  {"DEF6.OGG", {kBlock, -7.5, 0.35, 0.05}},
    {"EDGE1.OGG", {kEdge, -9.0, 0.3, 0.05}},   {"EDGE2.OGG", {kEdge, -8.0, 0.3, 0.05}},
    {"EDGE3.OGG", {kEdge, -10.0, 0.3, 0.05}},  {"EDGE4.OGG", {kEdge, -9.5, 0.3, 0.05}},
    {"EDGE5.OGG", {kEdge, -8.5, 0.3, 0.05}},   {"EDGE6.OGG", {kEdge, -11.0, 0.3, 0.05}},
    {"SNICK1.OGG", {kSnick, -16.0, 0.25, 0.03}},
    {"HIT1.OGG", {kDrive, -2.5, 0.6, 0.12}},   {"HIT6.OGG", {kDrive, -2.0, 0.6, 0.12}},
    {"HIT7.OGG", {kMiddle, -3.5, 0.55, 0.1}},  {"HIT8.OGG", {kMiddle, -3.0, 0.55, 0.1}},
    {"HIT9.OGG", {kDrive, -3.0, 0.6, 0.12}},
    {"MID_1.OGG", {kMiddle, -3.0, 0.55, 0.1}}, {"MID_2.OGG", {kMiddle, -3.5, 0.55, 0.1}},
    {"MID_3.OGG", {kMiddle, -4.0, 0.55, 0.1}}, {"MID_4.OGG", {kMiddle, -3.0, 0.55, 0.1}},
    {"MID_5.OGG", {kMiddle, -4.5, 0.55, 0.1}}, {"MID_7.OGG", {kDrive, -2.5, 0.6, 0.12}},
    {"MID_8.OGG", {kMiddle, -3.5, 0.55, 0.1}}, {"MID_HK.OGG", {kHook, -2.0, 0.6, 0.12}},
    {"MID_LEG1.OGG", {kHook, -3.0, 0.6, 0.1}}, {"SQ_CUT.OGG", {kCut, -2.5, 0.55, 0.1}},
    {"LATE_CUT.OGG", {kLateCut, -6.0, 0.45, 0.08}}, {"LEG1.OGG", {kGlance, -5.0, 0.5, 0.08}},
    {"MISHIT1.OGG", {kMishit, -6.0, 0.5, 0.06}}, {"MISHIT2.OGG", {kMishit, -5.0, 0.5, 0.06}},
    {"MISHIT3.OGG", {kMishit, -7.0, 0.5, 0.06}}, {"MISHIT4.OGG", {kMishit, -6.5, 0.5, 0.06}},
    {"MISHIT5.OGG", {kMishit, -5.5, 0.5, 0.06}},
};

}  // namespace

bool DgSoundAction(const std::string& sName, uint64_t uSeed, DgSound* psSound) {
  for (const Row& sRow : kBatRows) {
    if (sName == sRow.pszName) {
      *psSound = BatSound(sRow.sShot, uSeed);
      return true;
    }
  }
  DgRandom r(uSeed);
  auto Single = [&](const char* pszKind, double dLength, double dRoom, double dPeakDb) {
    DgSound s = DgSndMono(dLength);
    AddStrike(s.afLeft, BodyStrike(pszKind), 0.005, 1.0, r);
    return Finish(s, dRoom, dPeakDb);
  };
  if (sName.rfind("PADS", 0) == 0) {
    // A muffled thud; PADS2_AP, the one played for a no ball and for most pad hits, is the
    // plumb one, squarer on.
    const bool bPlumb = sName == "PADS2_AP.OGG";
    DgSound s = DgSndMono(0.4);
    AddStrike(s.afLeft, BodyStrike("pad"), 0.005, 1.0, r);
    AddGrit(s.afLeft, 0.006, 0.03, bPlumb ? 0.12 : 0.08, 900, 3000, r);  // the pad's cover
    *psSound = Finish(s, 0.05, bPlumb ? -4.0 : -5.0 - 1.0 * (sName[4] - '1'));
  } else if (sName == "HELMET.OGG") {
    *psSound = Single("helmet", 0.6, 0.1, -2.0);
  } else if (sName.rfind("KEEPER", 0) == 0) {
    // KEEPER1 takes it at pace; the others are softer takes.
    const int iTake = sName[6] - '1';
    DgSound s = DgSndMono(0.45);
    AddStrike(s.afLeft, BodyStrike("glove"), 0.005, 1.0, r);
    AddGrit(s.afLeft, 0.004, 0.02, 0.15, 1500, 6000, r);  // leather on leather
    *psSound = Finish(s, 0.06, -3.0 - 2.0 * iTake);
  } else if (sName == "CATCH.OGG") {
    *psSound = Single("hands", 0.4, 0.06, -5.0);
  } else if (sName == "PITCH.OGG") {
    DgSound s = DgSndMono(0.35);
    AddStrike(s.afLeft, BodyStrike("turf"), 0.005, 1.0, r);
    AddGrit(s.afLeft, 0.005, 0.04, 0.1, 1500, 5000, r);
    *psSound = Finish(s, 0.04, -9.0);
  } else if (sName == "BANK.OGG") {
    DgSound s = DgSndMono(0.8);
    AddStrike(s.afLeft, BodyStrike("board"), 0.005, 1.0, r);
    AddStrike(s.afLeft, BodyStrike("board"), 0.03, 0.15, r);  // the board rattling on its stays
    *psSound = Finish(s, 0.15, -5.0);
  } else if (sName == "STUMPED.OGG") {
    *psSound = Wicket(true, 1, -5.0, uSeed);
  } else if (sName.rfind("STUMPS", 0) == 0) {
    *psSound = Wicket(false, 1 + (sName[6] - '1') % 3, -2.0 - 0.5 * (sName[6] - '1'), uSeed);
  } else if (sName == "GUARD.OGG") {
    *psSound = Taps(3, 0.22, -12.0, uSeed);
  } else if (sName == "PAT1.OGG") {
    *psSound = Taps(1, 0.2, -12.0, uSeed);
  } else if (sName == "PAT2.OGG") {
    *psSound = Taps(2, 0.16, -13.0, uSeed);
  } else if (sName == "SCUFF.OGG") {
    DgSound s = DgSndMono(0.4);
    AddGrit(s.afLeft, 0.01, 0.3, 1.0, 500, 4500, r);
    AddStrike(s.afLeft, BodyStrike("turf"), 0.01, 0.3, r);
    *psSound = Finish(s, 0.03, -15.0);
  } else if (sName == "SHUFFLE1.OGG") {
    *psSound = Steps(3, 0.2, 0.6, -13.0, uSeed);
  } else if (sName == "SHUFFLE2.OGG") {
    *psSound = Steps(4, 0.16, 0.5, -14.0, uSeed);
  } else if (sName == "SHUFFLE3.OGG") {
    // The bowler's delivery stride: back foot, then the front foot planted hard.
    *psSound = Steps(2, 0.22, 1.2, -9.0, uSeed);
  } else if (sName.rfind("FIELDER", 0) == 0) {
    // A pick-up and a throw.
    const bool bFlat = sName == "FIELDER2.OGG";
    DgSound s = DgSndMono(0.85);
    AddGrit(s.afLeft, 0.0, 0.12, 0.25, 600, 4000, r);  // the hand through the grass
    AddStrike(s.afLeft, BodyStrike("hands"), 0.06, 0.7, r);
    DgAddSweep(s.afLeft, bFlat ? 0.3 : 0.38, 0.22, 500, 2200, 1.6, 0.9, 1.0, r.Next());  // the throw
    *psSound = Finish(s, 0.05, bFlat ? -10.0 : -11.0);
  } else {
    return false;
  }
  return true;
}
