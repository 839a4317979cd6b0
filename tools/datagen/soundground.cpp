// The ground: the crowd's beds (long murmuring loops), the ambience clips laid over them
// through the day, horns and a trumpeter in the stands, the noise rising as a fast bowler
// runs in, the "ooh" as the ball goes up, and the umpire's call heard across the field.
// Everything but the umpire's call is stereo.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/datagen/soundkit.h"

namespace {

// The crowd's beds: murmur without an end. Long enough that the turn of the loop is not
// noticed; a few quiet incidents so that it does not sound like a machine, none loud enough
// to stand out each time round.
DgSound Bed(int iTalkers, int iIncidents, double dIncidentLevel, uint64_t uSeed) {
  constexpr double kLoop = 30.0, kCross = 2.0;
  DgRandom r(uSeed);
  DgSound s = DgSndStereo(kLoop + kCross);
  const DgEnvelope sSteady = {{0.0, 1.0}};
  DgCrowdMurmur(s, sSteady, iTalkers, 1.0, r.Next());
  DgCrowdIncidents(s, iIncidents, 0.5, kLoop + kCross - 2.0, dIncidentLevel, r.Next());
  DgSndFilter(s, DgBiquad::HighPass(120.0, 0.7));
  DgSndFilter(s, DgBiquad::HighShelf(1500.0, 5.0));
  DgSndReverb(s, 1.2, 0.3, 0.5);
  DgSndMakeLoop(s, kCross, 0.006);
  DgSndRmsToUnder(s, -27.0, -6.0);
  return s;
}

// A clip of the crowd between balls: a swell of talk with things happening in it. iLively
// runs from 1 (the quiet of a morning session) to 3 (the last session).
DgSound Ambience(int iLively, double dLength, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = DgSndStereo(dLength);
  const DgEnvelope sSwell = {{0.0, 0.0}, {1.5, 1.0}, {dLength - 2.0, 1.0}, {dLength, 0.0}};
  DgCrowdMurmur(s, sSwell, 10 + 6 * iLively, 1.0, r.Next());
  DgCrowdIncidents(s, 1 + iLively + r.Range(0, iLively), 0.8, dLength - 2.0, 0.3 + 0.15 * iLively, r.Next());
  DgSndFilter(s, DgBiquad::HighPass(120.0, 0.7));
  DgSndFilter(s, DgBiquad::HighShelf(1500.0, 5.0));
  DgSndReverb(s, 1.2, 0.3, 0.5);
  DgSndFades(s, 0.3, 1.0);
  DgSndRmsToUnder(s, -33.0 + 2.5 * iLively, -6.0);
  return s;
}

// The Barmy Army's beat: clap, clap, clap-clap-clap, a few times over the murmur.
DgSound ClapChant(double dLength, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = Ambience(3, dLength, r.Next());
  std::vector<double> adBeats;
  const double dBeat = 0.42;
  for (int iBar = 0; iBar < 4; ++iBar) {
    const double dBar = 1.5 + iBar * 6.0 * dBeat;
    for (double d : {0.0, 2.0, 4.0, 4.5, 5.0}) adBeats.push_back(dBar + d * dBeat);
  }
  DgSound sClaps = DgSndStereo(dLength);
  DgCrowdClapBeats(sClaps, adBeats, 90, 1.0, r.Next());
  DgSndReverb(sClaps, 1.3, 0.35, 0.5);
  DgSndMix(s, sClaps, 0.0, DgSndRms(s) / std::max(1e-6, DgSndRms(sClaps)) * 0.7);
  DgSndFades(s, 0.3, 1.0);
  DgSndRmsToUnder(s, -24.0, -6.0);
  return s;
}

// An air horn: two harsh notes together, blown twice.
DgSound AirHorn(uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = DgSndStereo(3.0);
  DgGrain af(DgSndFrames(1.6), 0.0f);
  double adPhase[2] = {0, 0};
  const double adHz[2] = {370.0 * (0.97 + 0.06 * r.Unit()), 466.0 * (0.97 + 0.06 * r.Unit())};
  for (size_t n = 0; n < af.size(); ++n) {
    const double t = (double)n / kDgSndRate;
    // Two blasts: a short one and a long one.
    double dEnv = 0.0;
    if (t < 0.35) dEnv = std::min(1.0, std::min(t / 0.03, (0.35 - t) / 0.05));
    else if (t > 0.5 && t < 1.5) dEnv = std::min(1.0, std::min((t - 0.5) / 0.03, (1.5 - t) / 0.08));
    double dSum = 0.0;
    for (int k = 0; k < 2; ++k) {
      adPhase[k] += 2.0 * kDgSndPi * adHz[k] * (1.0 + 0.004 * std::sin(2.0 * kDgSndPi * 3.0 * t)) / kDgSndRate;
      dSum += std::tanh(4.0 * std::sin(adPhase[k]));
    }
    af[n] = (float)(dEnv * dSum * 0.4);
  }
  DgSound sHorn;
  sHorn.afLeft = af;
  DgSndFilter(sHorn, DgBiquad::LowPass(3500.0, 0.7));
  DgSndFilter(sHorn, DgBiquad::Peak(1400.0, 1.0, 5.0));
  DgSndAdd(s, sHorn.afLeft, 0.05, 1.0, 0.6 * (2.0 * r.Unit() - 1.0));
  DgSndReverb(s, 1.6, 0.45, 0.4);
  DgSndFades(s, 0.0, 0.4);
  DgSndPeakTo(s, -9.0);
  return s;
}

// A trumpeter in the stands playing a short rising call, and the crowd around answering.
DgSound Trumpet(uint64_t uSeed) {
  struct Note {
    double dHz, dLength;
  };
  static const Note kTune[] = {{523.3, 0.17}, {523.3, 0.17}, {659.3, 0.17}, {784.0, 0.45},
                               {659.3, 0.2},  {784.0, 0.9}};
  DgRandom r(uSeed);
  DgSound s = DgSndStereo(5.0);
  DgGrain af(DgSndFrames(3.0), 0.0f);
  double dAt = 0.05;
  for (const Note& sNote : kTune) {
    const size_t uStart = DgSndFrames(dAt);
    const size_t uLength = DgSndFrames(sNote.dLength * 0.92);
    double dPhase = 0.0;
    for (size_t n = 0; n < uLength && uStart + n < af.size(); ++n) {
      const double t = (double)n / kDgSndRate;
      const double dEnv = std::min(1.0, std::min(t / 0.03, (sNote.dLength * 0.92 - t) / 0.04));
      // The lip scoops up to the note, and a long note gets vibrato.
      const double dScoop = 1.0 - 0.03 * std::exp(-t / 0.02);
      const double dVibrato = sNote.dLength > 0.5 ? 1.0 + 0.006 * std::sin(2.0 * kDgSndPi * 5.2 * t) * std::min(1.0, t / 0.3)
                                                  : 1.0;
      dPhase += 2.0 * kDgSndPi * sNote.dHz * dScoop * dVibrato / kDgSndRate;
      // A brass tone brightens as it is blown harder.
      const double dBright = 1.0 + 6.0 * dEnv;
      double dSum = 0.0;
      for (int k = 1; k <= 12 && k * sNote.dHz < 10000.0; ++k) dSum += std::exp(-(k - 1) / dBright) * std::sin(k * dPhase);
      af[uStart + n] += (float)(dEnv * dSum * 0.2);
    }
    dAt += sNote.dLength;
  }
  DgSound sHorn;
  sHorn.afLeft = af;
  DgSndFilter(sHorn, DgBiquad::LowPass(5000.0, 0.7));
  DgSndAdd(s, sHorn.afLeft, 0.0, 1.0, 0.5 * (2.0 * r.Unit() - 1.0));
  const DgEnvelope sHey = {{dAt, 0.0}, {dAt + 0.1, 1.0}, {dAt + 0.5, 0.6}, {dAt + 1.3, 0.0}};
  DgCrowdVoices(s, sHey, "h:40 E:180 I:160", 30, 1.05, 0.95, 0.5, r.Next());
  DgCrowdApplause(s, {{dAt + 0.1, 0.0}, {dAt + 0.4, 0.6}, {dAt + 1.6, 0.0}}, 60, 0.3, 0.5, r.Next());
  DgSndReverb(s, 1.6, 0.45, 0.4);
  DgSndFades(s, 0.0, 0.4);
  DgSndPeakTo(s, -9.0);
  return s;
}

// The crowd's noise rising as a fast bowler runs in, peaking at the delivery. iHeat: 1 the
// first ball of an over or an early over, 2 a good moment, 3 a tight finish (the crowd
// claps him in, faster and faster).
DgSound RunIn(int iHeat, double dLength, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = DgSndStereo(dLength);
  const double dPeak = dLength - 0.7;
  DgCrowdMurmur(s, {{0.0, 0.8}, {dPeak, 1.0}, {dLength, 0.7}}, 14, 0.6, r.Next());
  const DgEnvelope sRise = {{0.0, 0.1}, {dPeak * 0.5, 0.35}, {dPeak, 1.0}, {dPeak + 0.25, 0.85}, {dLength, 0.0}};
  DgCrowdVoices(s, sRise, "o:1800 a:2800", 30 + 30 * iHeat, 1.25, 0.55 + 0.15 * iHeat, 0.5 + 0.25 * iHeat,
                r.Next());
  if (iHeat == 3) {
    std::vector<double> adBeats;
    for (double t = 0.4, dGap = 0.9; t < dPeak; t += dGap, dGap = std::max(0.25, dGap * 0.86)) adBeats.push_back(t);
    DgCrowdClapBeats(s, adBeats, 120, 0.9, r.Next());
  } else {
    DgCrowdApplause(s, {{0.0, 0.0}, {dPeak, 0.45 * iHeat}, {dLength, 0.0}}, 60 * iHeat, 0.3, 0.6, r.Next());
  }
  DgSndFilter(s, DgBiquad::HighPass(70.0, 0.7));
  DgSndReverb(s, 1.3, 0.3, 0.45);
  DgSndFades(s, 0.4, 0.3);
  DgSndPeakTo(s, -14.0 + 3.5 * iHeat);
  return s;
}

}  // namespace

bool DgSoundGround(const std::string& sName, uint64_t uSeed, DgSound* psSound) {
  DgRandom r(uSeed);
  if (sName == "LOOP1.OGG") {
    *psSound = Bed(34, 6, 0.22, uSeed);
  } else if (sName == "LOOP2.OGG") {
    *psSound = Bed(44, 9, 0.28, uSeed);
  } else if (sName.rfind("AMB", 0) == 0 && sName[3] >= '1' && sName[3] <= '3') {
    const int iLively = sName[3] - '0';
    if (sName == "AMB3E.OGG") {
      *psSound = ClapChant(13.0, uSeed);
    } else {
      *psSound = Ambience(iLively, 8.0 + 3.0 * r.Unit(), uSeed);
    }
  } else if (sName == "AMB_GEN.OGG") {
    *psSound = Ambience(2, 12.0, uSeed);
  } else if (sName == "HORN1.OGG") {
    *psSound = AirHorn(uSeed);
  } else if (sName == "HORN2.OGG") {
    *psSound = Trumpet(uSeed);
  } else if (sName == "IN_AIR.OGG") {
    // The ball goes up: "ooooh" rising with it.
    DgSound s = DgSndStereo(3.3);
    const DgEnvelope sRise = {{0.0, 0.0}, {0.4, 0.35}, {2.2, 1.0}, {2.6, 0.6}, {3.2, 0.0}};
    DgCrowdVoices(s, sRise, "u:2700", 100, 1.35, 0.75, 1.0, r.Next());
    DgSndFilter(s, DgBiquad::HighPass(70.0, 0.7));
    DgSndReverb(s, 1.3, 0.3, 0.45);
    DgSndFades(s, 0.05, 0.3);
    DgSndPeakTo(s, -6.0);
    *psSound = s;
  } else if (sName == "HELMET.OGG") {
    // A batsman hit on the helmet: the crowd winces, then talks about it.
    DgSound s = DgSndStereo(3.5);
    const DgEnvelope sOoh = {{0.05, 0.0}, {0.15, 1.0}, {0.5, 0.6}, {1.2, 0.05}, {3.5, 0.0}};
    DgCrowdVoices(s, sOoh, "O:300 U:300", 70, 0.8, 0.75, 1.0, r.Next());
    DgCrowdMurmur(s, {{0.8, 0.0}, {1.5, 1.0}, {3.5, 0.6}}, 16, 0.8, r.Next());
    DgSndFilter(s, DgBiquad::HighPass(70.0, 0.7));
    DgSndReverb(s, 1.3, 0.3, 0.45);
    DgSndFades(s, 0.005, 0.4);
    DgSndPeakTo(s, -8.0);
    *psSound = s;
  } else if (sName == "NOBALL_1.OGG") {
    // The umpire's call as the ground hears it: from the middle, off the stands, dulled.
    DgSound sCall;
    if (!DgSoundCall("NOBALL_1.OGG", uSeed, &sCall)) return false;
    DgSound s = DgSndMono((double)sCall.Frames() / kDgSndRate + 0.9);
    DgSndMix(s, sCall, 0.06, 1.0);
    DgSndFilter(s, DgBiquad::LowPass(2400.0, 0.7));
    DgSndFilter(s, DgBiquad::HighPass(220.0, 0.7));
    DgSndReverb(s, 1.6, 0.6, 0.45);
    DgSndFades(s, 0.0, 0.3);
    DgSndPeakTo(s, -9.0);
    *psSound = s;
  } else if (sName.rfind("RUNIN", 0) == 0 && sName.size() >= 6) {
    const int iGroup = sName[5] - '0';
    // The second group plays at the quiet starts of overs, the third in a tight finish.
    const int iHeat = iGroup == 2 ? 1 : iGroup == 1 ? 2 : 3;
    *psSound = RunIn(iHeat, 4.3 + 1.5 * r.Unit(), uSeed);
  } else {
    return false;
  }
  return true;
}
