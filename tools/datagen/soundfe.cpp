// The front end's sounds: short, clean and dry, so that they sit on top of the menus'
// music without a tail. Blips are a few decaying partials (a small bell or a wooden
// tick); whooshes are band noise swept up or down (DgAddSweep); the error is a low buzz.
#include <algorithm>
#include <cmath>

#include "tools/datagen/soundkit.h"

namespace {

// A small bell-like blip: partials at a few ratios of the note, the higher ones dying first.
void Blip(DgSound& s, double dAt, double dHz, double dGain, double dDecay) {
  static const double kRatios[4][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.16, 0.06}};
  for (const auto& a : kRatios) DgAddMode(s.afLeft, dAt, dGain * a[1], dHz * a[0], dDecay / a[0]);
}

// A buzz: a tone with its odd harmonics, squared off.
void Buzz(DgSound& s, double dAt, double dLength, double dHz, double dGain) {
  const size_t uStart = DgSndFrames(dAt);
  const size_t uEnd = std::min(s.Frames(), uStart + DgSndFrames(dLength));
  for (size_t n = uStart; n < uEnd; ++n) {
    const double t = (double)(n - uStart) / kDgSndRate;
    const double dEdge = std::min(1.0, std::min(t / 0.005, (dLength - t) / 0.02));
    s.afLeft[n] += (float)(dGain * dEdge * std::tanh(2.5 * std::sin(2.0 * kDgSndPi * dHz * t)));
  }
}

DgSound Done(DgSound s, double dPeakDb) {
  DgSndFades(s, 0.0, 0.02);
  DgSndPeakTo(s, dPeakDb);
  return s;
}

}  // namespace

bool DgSoundFrontEnd(const std::string& sName, uint64_t uSeed, DgSound* psSound) {
  if (sName == "MOVE.OGG") {
    // Focus moving: a soft tick.
    DgSound s = DgSndMono(0.12);
    Blip(s, 0.002, 1760.0, 1.0, 0.018);
    DgAddMode(s.afLeft, 0.002, 0.4, 4200.0, 0.002);
    *psSound = Done(s, -8.0);
  } else if (sName == "CHANGE.OGG") {
    // A value changing: tick-tock.
    DgSound s = DgSndMono(0.2);
    Blip(s, 0.002, 1320.0, 1.0, 0.025);
    Blip(s, 0.055, 1760.0, 0.8, 0.025);
    *psSound = Done(s, -7.0);
  } else if (sName == "NEXTMENU.OGG") {
    // On to the next page: a whoosh up and a rising pair of notes.
    DgSound s = DgSndMono(0.48);
    DgAddSweep(s.afLeft, 0.0, 0.26, 500.0, 3200.0, 2.0, 0.5, 0.7, uSeed);
    Blip(s, 0.1, 880.0, 1.0, 0.07);
    Blip(s, 0.17, 1318.5, 1.0, 0.09);
    *psSound = Done(s, -5.0);
  } else if (sName == "PREVIOUS.OGG") {
    // Back a page: the same, falling.
    DgSound s = DgSndMono(0.45);
    DgAddSweep(s.afLeft, 0.0, 0.24, 3000.0, 550.0, 2.0, 0.5, 0.7, uSeed);
    Blip(s, 0.08, 1318.5, 0.9, 0.06);
    Blip(s, 0.15, 880.0, 1.0, 0.08);
    *psSound = Done(s, -5.5);
  } else if (sName == "TRANSIT.OGG") {
    // Between screens: a broad whoosh up and away.
    DgSound s = DgSndMono(0.55);
    DgAddSweep(s.afLeft, 0.0, 0.28, 450.0, 2600.0, 2.0, 1.0, 0.7, uSeed);
    DgAddSweep(s.afLeft, 0.2, 0.3, 2600.0, 700.0, 2.0, 0.7, 0.7, uSeed + 1);
    *psSound = Done(s, -8.0);
  } else if (sName == "ALERT.OGG") {
    // Attention: a two-note chime.
    DgSound s = DgSndMono(0.56);
    Blip(s, 0.002, 1318.5, 1.0, 0.16);
    Blip(s, 0.15, 1046.5, 1.0, 0.2);
    *psSound = Done(s, -5.0);
  } else if (sName == "ERROR.OGG") {
    // Refused: a low double buzz, falling.
    DgSound s = DgSndMono(0.42);
    Buzz(s, 0.0, 0.12, 196.0, 0.8);
    Buzz(s, 0.17, 0.2, 164.8, 0.8);
    DgSndFilter(s, DgBiquad::LowPass(2800.0, 0.7));
    *psSound = Done(s, -7.0);
  } else {
    return false;
  }
  return true;
}
