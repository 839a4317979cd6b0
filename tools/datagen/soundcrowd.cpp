// The crowd's reactions: appeals, applause of every size, cheers for a boundary, the roar
// for a wicket, groans, and the "ooh" of a near miss. The ground's crowd is the home
// crowd: while the home side bats its runs are cheered and its wickets groaned at; while
// the away side bats the crowd roars for wickets and applauds the visitors' runs politely.
// Every reaction is stereo, heard from the middle of the ground with the stands around.
#include <cmath>
#include <cstring>

#include "tools/datagen/soundkit.h"

namespace {

enum E_Kind { kAppeal, kApplause, kCheer, kRoar, kGroan, kOoh, kRelief };

struct Reaction {
  const char* pszName;
  E_Kind eKind;
  double dSize;    // 0 (a few people) to 1 (the whole ground)
  double dLength;  // seconds
};

// While the away side bats.
const Reaction kAwayBats[] = {
    {"APPEAL1.OGG", kAppeal, 0.7, 2.8},  {"APPEAL2.OGG", kAppeal, 0.5, 2.5},  {"APPEAL3.OGG", kAppeal, 0.4, 2.2},
    {"APPEAL4.OGG", kAppeal, 0.8, 3.0},  {"CLAP1.OGG", kApplause, 0.55, 5.0}, {"CLAP2.OGG", kApplause, 0.85, 9.0},
    {"CLAP3.OGG", kApplause, 0.5, 4.5},  {"CLAP4.OGG", kApplause, 0.3, 3.5},  {"CLAP5.OGG", kApplause, 0.2, 3.0},
    {"CLAP6.OGG", kApplause, 0.45, 4.5}, {"CLAP7.OGG", kApplause, 0.35, 3.5}, {"CLAP8.OGG", kApplause, 0.35, 4.0},
    {"CLAP9.OGG", kApplause, 0.7, 7.0},  {"DROP1.OGG", kGroan, 0.8, 3.8},     {"FIELD1.OGG", kApplause, 0.4, 3.2},
    {"FOUR1.OGG", kCheer, 0.3, 5.0},     {"FOUR2A.OGG", kCheer, 0.45, 5.5},   {"FOUR2B.OGG", kCheer, 0.45, 5.5},
    {"FOUR3.OGG", kCheer, 0.65, 6.5},    {"LBW1.OGG", kRoar, 0.8, 5.5},       {"LBW2.OGG", kRoar, 1.0, 6.0},
    {"LBW3.OGG", kRoar, 0.9, 5.5},       {"NEAR1A.OGG", kOoh, 0.6, 2.2},      {"NEAR1B.OGG", kOoh, 0.6, 2.2},
    {"NEAR2A.OGG", kOoh, 0.4, 2.0},      {"NEAR2B.OGG", kOoh, 0.45, 2.0},     {"NEAR3.OGG", kOoh, 0.8, 2.5},
    {"OUT1.OGG", kRoar, 0.6, 4.5},       {"OUT2.OGG", kRoar, 0.8, 5.0},       {"OUT3.OGG", kRoar, 0.7, 5.0},
    {"OUT4.OGG", kRoar, 0.5, 4.0},       {"RUNS1.OGG", kApplause, 0.15, 2.5}, {"RUNS2A.OGG", kApplause, 0.3, 3.0},
    {"RUNS2B.OGG", kApplause, 0.3, 3.2}, {"RUNS3A.OGG", kApplause, 0.45, 4.0}, {"RUNS3B.OGG", kApplause, 0.45, 4.0},
};

// While the home side bats.
const Reaction kHomeBats[] = {
    {"APPEAL1.OGG", kAppeal, 0.6, 2.7},   {"APPEAL2.OGG", kAppeal, 0.5, 2.5},   {"APPEAL3.OGG", kAppeal, 0.7, 2.8},
    {"APPEAL4.OGG", kAppeal, 0.4, 2.2},   {"APPEAL5.OGG", kAppeal, 0.8, 3.0},   {"CLAP1.OGG", kApplause, 0.75, 7.5},
    {"CLAP11.OGG", kApplause, 0.5, 5.0},  {"CLAP2.OGG", kApplause, 0.4, 4.0},   {"CLAP3.OGG", kApplause, 1.0, 10.0},
    {"CLAP4.OGG", kApplause, 0.8, 8.0},   {"CLAP6.OGG", kApplause, 0.35, 4.0},  {"CLAP7.OGG", kApplause, 0.5, 5.0},
    {"CLAP8.OGG", kApplause, 0.55, 5.5},  {"CLAP9.OGG", kApplause, 0.65, 6.0},  {"DROP1.OGG", kRelief, 0.6, 4.0},
    {"FIELD1.OGG", kApplause, 0.25, 3.0}, {"FOUR1A.OGG", kCheer, 0.55, 6.0},    {"FOUR1B.OGG", kCheer, 0.55, 6.0},
    {"FOUR2A.OGG", kCheer, 0.7, 6.5},     {"FOUR2B.OGG", kCheer, 0.7, 6.5},     {"FOUR2C.OGG", kCheer, 0.75, 6.5},
    {"FOUR2D.OGG", kCheer, 0.7, 6.5},     {"FOUR3.OGG", kCheer, 1.0, 7.5},      {"LBW1.OGG", kGroan, 0.7, 4.5},
    {"LBW2.OGG", kGroan, 0.8, 5.0},       {"LBW3.OGG", kGroan, 0.9, 5.5},       {"NEAR3A.OGG", kOoh, 0.7, 2.3},
    {"NEAR3B.OGG", kOoh, 0.65, 2.3},      {"OUT1.OGG", kGroan, 0.4, 4.0},       {"OUT2A.OGG", kGroan, 0.6, 4.5},
    {"OUT2B.OGG", kGroan, 0.6, 4.5},      {"OUT3.OGG", kGroan, 0.85, 5.0},      {"RUNS1A.OGG", kApplause, 0.2, 2.6},
    {"RUNS1B.OGG", kApplause, 0.22, 2.8}, {"RUNS1C.OGG", kApplause, 0.25, 3.0}, {"RUNS1D.OGG", kApplause, 0.2, 2.6},
    {"RUNS2A.OGG", kApplause, 0.4, 3.6},  {"RUNS2B.OGG", kApplause, 0.4, 3.8},  {"RUNS2C.OGG", kApplause, 0.42, 4.0},
    {"RUNS2D.OGG", kApplause, 0.38, 3.6}, {"RUNS3A.OGG", kApplause, 0.55, 4.5}, {"RUNS3B.OGG", kApplause, 0.55, 4.5},
    {"RUNS3C.OGG", kApplause, 0.6, 4.8},  {"RUNS3D.OGG", kApplause, 0.52, 4.5}, {"RUNS4A.OGG", kApplause, 0.8, 5.5},
    {"RUNS4B.OGG", kApplause, 0.85, 6.0},
};

// What the crowd shouts.
const char* const kHowzat = "h:40 a:130 U:140 z:70 A:380:1.2 t:40|h:40 a:110 U:120 z:60 A:450:1.2 t:40|a:160 U:100 z:60 A:350 t:40";
const char* const kYeah = "j:50 E:140 a:900|j:40 E:250 a:700|w:60 u:250 a:700|h:40 E:200 I:500|a:1000";
const char* const kAah = "a:1100|A:900|O:700 a:500";
const char* const kGroanLine = "O:350 o:500 U:450|a:250 O:600|o:700 U:300";
const char* const kOohLine = "u:450 U:350|U:500 u:300|O:150 u:600";

// Applause that rises in a moment, holds, and thins out as people stop one by one.
DgEnvelope ApplauseShape(double dFrom, double dLength, double dRise) {
  return {{dFrom, 0.0}, {dFrom + dRise, 1.0}, {dFrom + 0.55 * dLength, 0.8}, {dFrom + dLength - 0.25, 0.0}};
}

// An in-breath of many: a short rising hiss.
void Gasp(DgSound& s, double dAt, double dLevel, uint64_t uSeed) {
  DgNoise sNoise(uSeed);
  for (int c = 0; c < 2; ++c) {
    DgBiquad sHigh = DgBiquad::HighPass(1200.0, 0.7), sLow = DgBiquad::LowPass(6000.0, 0.7);
    std::vector<float>& af = c == 0 ? s.afLeft : s.afRight;
    const size_t uStart = DgSndFrames(dAt), uLength = DgSndFrames(0.18);
    for (size_t n = 0; n < uLength && uStart + n < af.size(); ++n) {
      const double t = (double)n / (double)uLength;
      af[uStart + n] += (float)(dLevel * t * t * (1.0 - t) * 6.0) * sLow.Run(sHigh.Run(sNoise.White()));
    }
  }
}

DgSound React(const Reaction& sReaction, bool bHomeBats, uint64_t uSeed) {
  DgRandom r(uSeed);
  const double dSize = sReaction.dSize;
  const double dLength = sReaction.dLength;
  DgSound s = DgSndStereo(dLength);
  double dPeakDb = -6.0;
  switch (sReaction.eKind) {
    case kAppeal: {
      // "Howzat!" roared, and the crowd settling after it.
      const DgEnvelope sShout = {{0.0, 0.0}, {0.1, 1.0}, {0.7, 0.9}, {1.2, 0.35}, {2.0, 0.08}, {dLength, 0.0}};
      DgCrowdVoices(s, sShout, kHowzat, 30 + (int)(80 * dSize), 1.05, 1.0, 1.0, r.Next());
      const DgEnvelope sAfter = {{0.8, 0.0}, {1.4, 0.5}, {dLength, 0.3}};
      DgCrowdMurmur(s, sAfter, 10, 0.5, r.Next());
      dPeakDb = -8.0 + 4.0 * dSize;
      break;
    }
    case kApplause: {
      DgCrowdApplause(s, ApplauseShape(0.0, dLength, 0.25 + 0.25 * r.Unit()), 40 + (int)(700 * dSize), 0.5, 1.0,
                      r.Next());
      // A home crowd cheers its own side's big moments; any crowd whistles at the biggest.
      if (bHomeBats && dSize >= 0.6) {
        const DgEnvelope sCheer = {{0.0, 0.0}, {0.3, 1.0}, {1.2, 0.6}, {2.5, 0.0}};
        DgCrowdVoices(s, sCheer, kYeah, (int)(60 * dSize), 1.1, 0.9, 0.55, r.Next());
      }
      if (dSize >= 0.5) DgCrowdIncidents(s, 1 + (int)(4 * dSize), 0.3, dLength * 0.7, 0.5 * dSize, r.Next());
      dPeakDb = -16.0 + 12.0 * dSize;
      break;
    }
    case kCheer: {
      // A boundary: a cheer going up as the ball races away, turning to applause.
      const DgEnvelope sCheer = {{0.0, 0.0}, {0.25, 1.0}, {1.2, 0.8}, {2.4, 0.25}, {dLength, 0.0}};
      DgCrowdVoices(s, sCheer, bHomeBats ? kYeah : kAah, 30 + (int)(90 * dSize), 1.15, 0.95,
                    bHomeBats ? 1.0 : 0.7, r.Next());
      DgCrowdApplause(s, ApplauseShape(0.3, dLength - 0.3, 0.7), 200 + (int)(600 * dSize), 0.5,
                      bHomeBats ? 0.9 : 0.7, r.Next());
      for (int i = 0; i < 1 + (int)(3 * dSize); ++i) {
        DgCrowdWhistle(s, 0.4 + 2.0 * r.Unit(), 0.6 + 0.5 * r.Unit(), 0.05 + 0.05 * dSize, 2.0 * r.Unit() - 1.0,
                       r.Next());
      }
      dPeakDb = -10.0 + 7.0 * dSize;
      break;
    }
    case kRoar: {
      // A wicket for the home crowd: a roar, then applause for it.
      const DgEnvelope sRoar = {{0.0, 0.0}, {0.15, 1.0}, {1.5, 0.85}, {3.0, 0.3}, {dLength, 0.0}};
      DgCrowdVoices(s, sRoar, kYeah, 30 + (int)(60 * dSize), 1.12, 1.0, 1.0, r.Next());
      DgCrowdVoices(s, sRoar, kAah, 20 + (int)(50 * dSize), 1.05, 1.0, 0.8, r.Next());
      DgCrowdApplause(s, ApplauseShape(0.8, dLength - 0.8, 0.8), 200 + (int)(500 * dSize), 0.5, 0.8, r.Next());
      for (int i = 0; i < 1 + (int)(3 * dSize); ++i) {
        DgCrowdWhistle(s, 0.3 + 2.5 * r.Unit(), 0.6 + 0.5 * r.Unit(), 0.06, 2.0 * r.Unit() - 1.0, r.Next());
      }
      dPeakDb = -7.0 + 4.0 * dSize;
      break;
    }
    case kGroan: {
      // A groan falling away, then the polite applause a departing batsman gets.
      const DgEnvelope sGroan = {{0.0, 0.0}, {0.15, 1.0}, {0.8, 0.7}, {1.8, 0.15}, {dLength, 0.0}};
      DgCrowdVoices(s, sGroan, kGroanLine, 40 + (int)(60 * dSize), 0.72, 0.55, 1.0,
                    r.Next());
      DgEnvelope sPolite = ApplauseShape(1.1, dLength - 1.1, 0.6);
      for (auto& a : sPolite.asPoints) a.second *= 0.35 + 0.5 * dSize;
      DgCrowdApplause(s, sPolite, 120 + (int)(300 * dSize), 0.4, 0.8, r.Next());
      dPeakDb = -11.0 + 5.0 * dSize;
      break;
    }
    case kOoh: {
      // A sharp intake of breath and an "ooh" that rises and dies.
      Gasp(s, 0.0, 0.02 + 0.03 * dSize, r.Next());
      const DgEnvelope sOoh = {{0.08, 0.0}, {0.2, 1.0}, {0.55, 0.75}, {1.4, 0.1}, {dLength, 0.0}};
      DgCrowdVoices(s, sOoh, kOohLine, 30 + (int)(70 * dSize), 0.85, 0.7, 1.0, r.Next());
      dPeakDb = -11.0 + 5.0 * dSize;
      break;
    }
    case kRelief: {
      // The visitors drop one of ours: a gasp, then cheers and laughter at their expense.
      Gasp(s, 0.0, 0.04, r.Next());
      const DgEnvelope sOoh = {{0.08, 0.0}, {0.2, 1.0}, {0.6, 0.5}, {1.2, 0.1}, {dLength, 0.0}};
      DgCrowdVoices(s, sOoh, kOohLine, 60, 1.1, 0.7, 1.0, r.Next());
      const DgEnvelope sCheer = {{0.6, 0.0}, {1.0, 0.8}, {2.2, 0.4}, {dLength, 0.0}};
      DgCrowdVoices(s, sCheer, kYeah, 40, 1.1, 0.85, 0.6, r.Next());
      DgCrowdApplause(s, ApplauseShape(0.9, dLength - 0.9, 0.5), 250, 0.5, 0.6, r.Next());
      DgCrowdIncidents(s, 4, 0.8, dLength - 1.0, 0.4, r.Next());
      dPeakDb = -7.0;
      break;
    }
  }
  DgSndFilter(s, DgBiquad::HighPass(70.0, 0.7));
  DgSndReverb(s, 1.3, 0.3, 0.45);
  DgSndFades(s, 0.005, 0.3);
  DgSndPeakTo(s, dPeakDb);
  return s;
}

}  // namespace

bool DgSoundCrowd(const std::string& sName, bool bHomeBats, uint64_t uSeed, DgSound* psSound) {
  const Reaction* psBegin = bHomeBats ? kHomeBats : kAwayBats;
  const size_t uCount = bHomeBats ? sizeof(kHomeBats) / sizeof(kHomeBats[0]) : sizeof(kAwayBats) / sizeof(kAwayBats[0]);
  for (const Reaction* ps = psBegin; ps != psBegin + uCount; ++ps) {
    if (sName == ps->pszName) {
      *psSound = React(*ps, bHomeBats, uSeed);
      return true;
    }
  }
  return false;
}
