// The sound synthesis kit: buffers, filters, envelopes, the outdoor reverb and the formant
// voice. The crowd's layers, built on these, are in soundlayers.cpp.
#include "tools/datagen/soundkit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------------------
// Buffers
// ---------------------------------------------------------------------------------------
size_t DgSndFrames(double dSeconds) { return dSeconds <= 0.0 ? 0 : (size_t)std::lround(dSeconds * kDgSndRate); }

DgSound DgSndMono(double dSeconds) {
  DgSound s;
  s.afLeft.assign(DgSndFrames(dSeconds), 0.0f);
  return s;
}

// IsStereo looks at whether afRight holds samples, so a stereo sound of zero length counts as
// mono.
DgSound DgSndStereo(double dSeconds) {
  DgSound s;
  s.afLeft.assign(DgSndFrames(dSeconds), 0.0f);
  s.afRight.assign(s.afLeft.size(), 0.0f);
  return s;
}

void DgSndAdd(DgSound& sTo, const DgGrain& afGrain, double dAt, double dGain, double dPan) {
  const long lStart = std::lround(dAt * kDgSndRate);
  const long lFrames = (long)sTo.Frames();
  // lFirst and lLast are indexes into the grain, clipped to the part that lands inside the sound.
  // With a start of -100 and a 300-frame grain, frames 100 to 299 are added, the first of them at
  // the sound's frame 0.
  const long lFirst = std::max(0L, -lStart);
  const long lLast = std::min((long)afGrain.size(), lFrames - lStart);
  if (lFirst >= lLast) return;
  if (!sTo.IsStereo()) {
    const float fGain = (float)dGain;
    float* pf = sTo.afLeft.data() + lStart;
    for (long i = lFirst; i < lLast; ++i) pf[i] += fGain * afGrain[i];
    return;
  }
  // The pan maps to an angle from 0 to a quarter turn. With the factor sqrt(2), the centre gives
  // each side exactly dGain, while a hard pan gives one side about 1.41 times dGain and the other
  // 0, so the summed power stays the same.
  const double dAngle = (std::clamp(dPan, -1.0, 1.0) + 1.0) * kDgSndPi * 0.25;
  const float fLeft = (float)(dGain * std::cos(dAngle) * std::sqrt(2.0));
  const float fRight = (float)(dGain * std::sin(dAngle) * std::sqrt(2.0));
  float* pfL = sTo.afLeft.data() + lStart;
  float* pfR = sTo.afRight.data() + lStart;
  for (long i = lFirst; i < lLast; ++i) {
    pfL[i] += fLeft * afGrain[i];
    pfR[i] += fRight * afGrain[i];
  }
}

void DgSndAddAt(DgSound& sTo, const DgGrain& afGrain, double dAt, double dRate, double dGain, double dPan,
                const float* pfShape, double dShapeScale) {
  if (afGrain.size() < 2) return;
  const long lStart = std::lround(dAt * kDgSndRate);
  // Interpolation reads pf[u] and pf[u + 1], so the last usable position lies before size - 1.
  // Dividing that span by dRate gives the output length: 1001 samples at rate 2 fill 500 frames.
  // dRate must be above 0.
  const long lLength = (long)((double)(afGrain.size() - 1) / dRate);
  const long lFirst = std::max(0L, -lStart);
  const long lLast = std::min(lLength, (long)sTo.Frames() - lStart);
  if (lFirst >= lLast) return;
  double dLeft = dGain, dRight = 0.0;
  if (sTo.IsStereo()) {
    const double dAngle = (std::clamp(dPan, -1.0, 1.0) + 1.0) * kDgSndPi * 0.25;
    dLeft = dGain * std::cos(dAngle) * std::sqrt(2.0);
    dRight = dGain * std::sin(dAngle) * std::sqrt(2.0);
  }
  float* pfL = sTo.afLeft.data() + lStart;
  float* pfR = sTo.IsStereo() ? sTo.afRight.data() + lStart : nullptr;
  // The shape is indexed by the sound's frames and not by the grain's, so grains laid at different
  // times follow the same curve. It needs a value for each frame the grain touches.
  const float* pfShapeAt = pfShape != nullptr ? pfShape + lStart : nullptr;
  const float* pf = afGrain.data();
  for (long i = lFirst; i < lLast; ++i) {
    const double dPos = (double)i * dRate;
    const long u = (long)dPos;
    const float fFrac = (float)(dPos - (double)u);
    float f = pf[u] + (pf[u + 1] - pf[u]) * fFrac;
    // The shape is capped at 1 from above only, so it can hold a grain down but not boost it.
    if (pfShapeAt != nullptr) f *= std::min(1.0f, pfShapeAt[i] * (float)dShapeScale);
    pfL[i] += (float)dLeft * f;
    if (pfR != nullptr) pfR[i] += (float)dRight * f;
  }
}

void DgSndMix(DgSound& sTo, const DgSound& sFrom, double dAt, double dGain) {
  // When either sound is mono the channels go in at pan 0. A mono source reaches both sides of a
  // stereo target at dGain, and a stereo source is summed into a mono target with each side at
  // full dGain.
  if (!sTo.IsStereo() || !sFrom.IsStereo()) {
    DgSndAdd(sTo, sFrom.afLeft, dAt, dGain, 0.0);
    if (sFrom.IsStereo()) DgSndAdd(sTo, sFrom.afRight, dAt, dGain, 0.0);
    return;
  }
  // A hard pan in DgSndAdd multiplies by sqrt(2), so the sqrt(0.5) here cancels it and each side
  // arrives at exactly dGain.
  DgSndAdd(sTo, sFrom.afLeft, dAt, dGain * std::sqrt(0.5), -1.0);
  DgSndAdd(sTo, sFrom.afRight, dAt, dGain * std::sqrt(0.5), 1.0);
}

void DgSndGain(DgSound& s, double dGain) {
  for (float& f : s.afLeft) f *= (float)dGain;
  for (float& f : s.afRight) f *= (float)dGain;
}

double DgSndPeak(const DgSound& s) {
  float fPeak = 0.0f;
  for (float f : s.afLeft) fPeak = std::max(fPeak, std::fabs(f));
  for (float f : s.afRight) fPeak = std::max(fPeak, std::fabs(f));
  return fPeak;
}

// Both channels are pooled into one mean, so a stereo sound with one silent side reads about 3 dB
// lower than its loud side alone.
double DgSndRms(const DgSound& s) {
  double dSum = 0.0;
  for (float f : s.afLeft) dSum += (double)f * f;
  for (float f : s.afRight) dSum += (double)f * f;
  const size_t uCount = s.afLeft.size() + s.afRight.size();
  return uCount == 0 ? 0.0 : std::sqrt(dSum / (double)uCount);
}

// The divisor 20 makes this an amplitude ratio: -20 dB gives 0.1 and -6 dB about 0.501.
double DgDbToGain(double dDb) { return std::pow(10.0, dDb / 20.0); }

void DgSndPeakTo(DgSound& s, double dDb) {
  const double dPeak = DgSndPeak(s);
  // A silent sound has no peak to scale from; it is left as it is, which also avoids a division by
  // zero.
  if (dPeak > 0.0) DgSndGain(s, DgDbToGain(dDb) / dPeak);
}

void DgSndRmsTo(DgSound& s, double dDb) {
  const double dRms = DgSndRms(s);
  if (dRms > 0.0) DgSndGain(s, DgDbToGain(dDb) / dRms);
}

void DgSndRmsToUnder(DgSound& s, double dDb, double dMaxPeakDb) {
  DgSndRmsTo(s, dDb);
  // The peak limit wins over the RMS level. If the RMS step leaves a peak of 0.9 and the limit is
  // -6 dB (0.501), everything is scaled by about 0.56 and the RMS ends that much under dDb.
  if (DgSndPeak(s) > DgDbToGain(dMaxPeakDb)) DgSndPeakTo(s, dMaxPeakDb);
}

namespace {

// Each fade starts from a gain of 0 at the outermost sample and rises towards 1 at the first
// sample it does not touch. Lengths are cut to the channel, so an empty right channel runs no
// loop, and where two long fades overlap their gains multiply.
void FadeChannel(std::vector<float>& af, double dIn, double dOut) {
  const size_t uIn = std::min(af.size(), DgSndFrames(dIn));
  const size_t uOut = std::min(af.size(), DgSndFrames(dOut));
  for (size_t i = 0; i < uIn; ++i) af[i] *= (float)(0.5 - 0.5 * std::cos(kDgSndPi * (double)i / (double)uIn));
  for (size_t i = 0; i < uOut; ++i) {
    af[af.size() - 1 - i] *= (float)(0.5 - 0.5 * std::cos(kDgSndPi * (double)i / (double)uOut));
  }
}

}  // namespace

void DgSndFades(DgSound& s, double dInSeconds, double dOutSeconds) {
  FadeChannel(s.afLeft, dInSeconds, dOutSeconds);
  FadeChannel(s.afRight, dInSeconds, dOutSeconds);
}

void DgSndTrim(DgSound& s, double dSeconds, double dFadeSeconds) {
  // A sound already shorter than dSeconds keeps its length but still gets the fade-out.
  const size_t uFrames = std::min(s.Frames(), DgSndFrames(dSeconds));
  s.afLeft.resize(uFrames);
  if (s.IsStereo()) s.afRight.resize(uFrames);
  DgSndFades(s, 0.0, dFadeSeconds);
}

void DgSndMakeLoop(DgSound& s, double dCross, double dEdge) {
  const size_t uCross = DgSndFrames(dCross);
  // The sound must be longer than two crossfades so that the head being written and the tail being
  // read stay apart. A shorter one, or a crossfade of 0 frames, returns unchanged, without the
  // edge fades too.
  if (uCross == 0 || s.Frames() <= 2 * uCross) return;
  const size_t uLength = s.Frames() - uCross;
  auto Wrap = [&](std::vector<float>& af) {
    if (af.empty()) return;
    // Equal power: the tail and the head are unrelated noise, so their powers add.
    for (size_t i = 0; i < uCross; ++i) {
      const double dAngle = 0.5 * kDgSndPi * (double)i / (double)uCross;
      // At i = 0 the result is purely af[uLength], the sample that originally followed af[uLength
      // - 1], the new last one. That is what makes the junction run on. A 10 s sound with a 1 s
      // crossfade ends up 9 s long.
      af[i] = (float)(af[i] * std::sin(dAngle) + af[uLength + i] * std::cos(dAngle));
    }
    af.resize(uLength);
  };
  Wrap(s.afLeft);
  Wrap(s.afRight);
  DgSndFades(s, dEdge, dEdge);
}

std::vector<uint8_t> DgSndWav(const DgSound& s) {
  const uint32_t uChannels = s.IsStereo() ? 2 : 1;
  const uint32_t uData = (uint32_t)(s.Frames() * uChannels * 2);
  std::vector<uint8_t> auc(44 + (size_t)uData);
  // Bytes are written low first by shifting, so the file comes out the same whatever the byte
  // order of the machine.
  auto Put16 = [&](size_t uAt, uint32_t u) {
    auc[uAt] = (uint8_t)u;
    auc[uAt + 1] = (uint8_t)(u >> 8);
  };
  auto Put32 = [&](size_t uAt, uint32_t u) {
    Put16(uAt, u & 0xffffu);
    Put16(uAt + 2, u >> 16);
  };
  memcpy(&auc[0], "RIFF", 4);
  // The RIFF size leaves out its own 8-byte chunk header: the remaining 36 header bytes plus the
  // samples.
  Put32(4, uData + 36);
  memcpy(&auc[8], "WAVE", 4);
  memcpy(&auc[12], "fmt ", 4);
  Put32(16, 16);
  Put16(20, 1);
  Put16(22, uChannels);
  Put32(24, kDgSndRate);
  // Bytes per second, at two bytes a sample: 22050 * 2 * 2 = 88200 for stereo.
  Put32(28, kDgSndRate * uChannels * 2);
  Put16(32, uChannels * 2);
  Put16(34, 16);
  memcpy(&auc[36], "data", 4);
  Put32(40, uData);
  size_t uAt = 44;
  for (size_t i = 0; i < s.Frames(); ++i) {
    for (uint32_t c = 0; c < uChannels; ++c) {
      const float f = c == 0 ? s.afLeft[i] : s.afRight[i];
      // Clamping first keeps overshoots from wrapping round in 16 bits. Scaling by 32767 makes the
      // range symmetrical, so -1 becomes -32767.
      const long l = std::lround(std::clamp((double)f, -1.0, 1.0) * 32767.0);
      Put16(uAt, (uint32_t)(uint16_t)(int16_t)l);
      uAt += 2;
    }
  }
  return auc;
}

// ---------------------------------------------------------------------------------------
// Sources and filters
// ---------------------------------------------------------------------------------------
DgNoise::DgNoise(uint64_t uSeed) {
  DgRandom r(uSeed);
  // A xorshift state of 0 would stay 0 and give silence for ever; setting the lowest bit rules
  // that out.
  uState = (uint32_t)r.Next() | 1u;
}

namespace {

// DgBiquad::Run has no a0 term and takes it as 1, so the other coefficients are divided by it. The
// work is done in double and narrowed to float last, and the filter returned has a cleared
// history.
DgBiquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  DgBiquad s;
  s.b0 = (float)(b0 / a0);
  s.b1 = (float)(b1 / a0);
  s.b2 = (float)(b2 / a0);
  s.a1 = (float)(a1 / a0);
  s.a2 = (float)(a2 / a0);
  return s;
}

// Angular frequency per sample, held at 0.49 of the rate (10804.5 Hz). Beyond half the rate the
// sine in the callers would turn negative and, with it, alpha, which would make the filters
// unstable.
double Omega(double dHz) { return 2.0 * kDgSndPi * std::min(dHz, 0.49 * kDgSndRate) / kDgSndRate; }

}  // namespace

DgBiquad DgBiquad::LowPass(double dHz, double dQ) {
  const double w = Omega(dHz), c = std::cos(w), alpha = std::sin(w) / (2.0 * dQ);
  return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

DgBiquad DgBiquad::HighPass(double dHz, double dQ) {
  const double w = Omega(dHz), c = std::cos(w), alpha = std::sin(w) / (2.0 * dQ);
  return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

DgBiquad DgBiquad::BandPass(double dHz, double dQ) {
  const double w = Omega(dHz), c = std::cos(w), alpha = std::sin(w) / (2.0 * dQ);
  return Normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

DgBiquad DgBiquad::Peak(double dHz, double dQ, double dDb) {
  const double w = Omega(dHz), c = std::cos(w), alpha = std::sin(w) / (2.0 * dQ);
  // A is the square root of the wanted gain, hence 40 and not 20. At the centre the response is
  // (alpha * A) / (alpha / A) = A squared: for 6 dB, A is about 1.41 and the gain about 2.
  const double A = std::pow(10.0, dDb / 40.0);
  return Normalised(1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
}

DgBiquad DgBiquad::LowShelf(double dHz, double dDb) {
  const double w = Omega(dHz), c = std::cos(w), A = std::pow(10.0, dDb / 40.0);
  // The sqrt(2) fixes the shelf's slope, so callers choose just the corner and the gain. HighShelf
  // uses the same terms with the sign of the cosine turned round.
  const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0), s = 2 * std::sqrt(A) * alpha;
  return Normalised(A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - s),
                    (A + 1) + (A - 1) * c + s, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - s);
}

DgBiquad DgBiquad::HighShelf(double dHz, double dDb) {
  const double w = Omega(dHz), c = std::cos(w), A = std::pow(10.0, dDb / 40.0);
  const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0), s = 2 * std::sqrt(A) * alpha;
  return Normalised(A * ((A + 1) + (A - 1) * c + s), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - s),
                    (A + 1) - (A - 1) * c + s, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - s);
}

void DgSndFilter(DgSound& s, const DgBiquad& sFilter) {
  // Each channel needs its own history, or the left side's last samples would ring on into the
  // right. The caller's filter is const and keeps its state.
  DgBiquad sLeft = sFilter;
  sLeft.Run(s.afLeft);
  if (s.IsStereo()) {
    DgBiquad sRight = sFilter;
    sRight.Run(s.afRight);
  }
}

// Only the coefficients change; y1 and y2 stay, so a resonator can be moved between samples
// without a restart.
void DgResonator::Set(double dHz, double dBandwidth) {
  const double dT = 1.0 / kDgSndRate;
  // The pole radius: a wider band gives a smaller radius and a faster decay. For 80 Hz it is
  // exp(-pi * 80 / 22050), about 0.989.
  const double dR = std::exp(-kDgSndPi * dBandwidth * dT);
  c = (float)(-dR * dR);
  b = (float)(2.0 * dR * std::cos(2.0 * kDgSndPi * std::min(dHz, 0.45 * kDgSndRate) * dT));
  // At 0 Hz the gain is a / (1 - b - c), so this choice of a makes it 1.
  a = 1.0f - b - c;
}

double DgEnvelope::At(double t) const {
  if (asPoints.empty()) return 0.0;
  if (t <= asPoints.front().first) return asPoints.front().second;
  for (size_t i = 1; i < asPoints.size(); ++i) {
    // Points must be in time order. The strict comparison means the chosen pair has a.first <= t <
    // b.first, so the division cannot be by zero; two later points at the same time make a step
    // that takes the second value.
    if (t < asPoints[i].first) {
      const auto& a = asPoints[i - 1];
      const auto& b = asPoints[i];
      return a.second + (b.second - a.second) * (t - a.first) / (b.first - a.first);
    }
  }
  return asPoints.back().second;
}

std::vector<float> DgEnvelope::Table(size_t uFrames) const {
  std::vector<float> af(uFrames, 0.0f);
  if (asPoints.empty()) return af;
  // uSegment counts the points already reached and only moves forward, so the table takes one pass
  // where calling At for each frame would search from the start. For points (0, 0) and (1, 1),
  // frame 11025 is t = 0.5 and gives 0.5.
  size_t uSegment = 0;
  for (size_t n = 0; n < uFrames; ++n) {
    const double t = (double)n / kDgSndRate;
    while (uSegment < asPoints.size() && t >= asPoints[uSegment].first) ++uSegment;
    if (uSegment == 0) {
      af[n] = (float)asPoints.front().second;
    } else if (uSegment == asPoints.size()) {
      af[n] = (float)asPoints.back().second;
    } else {
      const auto& a = asPoints[uSegment - 1];
      const auto& b = asPoints[uSegment];
      af[n] = (float)(a.second + (b.second - a.second) * (t - a.first) / (b.first - a.first));
    }
  }
  return af;
}

double DgEnvHit(double t, double dAttack, double dDecay) {
  if (t < 0.0) return 0.0;
  // The rise reaches 1 at dAttack, where the exponential begins at 1, so the two halves join. With
  // dAttack 0 this line is not reached and the hit starts at full level.
  if (t < dAttack) return 0.5 - 0.5 * std::cos(kDgSndPi * t / dAttack);
  return std::exp(-(t - dAttack) / dDecay);
}

void DgAddMode(DgGrain& af, double dAt, double dAmp, double dHz, double dDecay, double dPhase) {
  const size_t uStart = DgSndFrames(dAt);
  const double dStep = 2.0 * kDgSndPi * dHz / kDgSndRate;
  // The gain is multiplied by this once a sample, which comes to a factor of 1/e after dDecay
  // seconds. dDecay must be above 0.
  const double dFall = std::exp(-1.0 / (dDecay * kDgSndRate));
  // A rotating phasor: cheaper than a sine per sample and exact enough for a second.
  double dRe = std::cos(dPhase), dIm = std::sin(dPhase);
  const double dCos = std::cos(dStep), dSin = std::sin(dStep);
  double dGain = dAmp;
  // Stops when the ring is inaudible, to save work: an amplitude of 1 ends near 1e-5, about 11.5
  // decay times after the start.
  for (size_t i = uStart; i < af.size() && dGain > 1e-5 * std::fabs(dAmp) + 1e-9; ++i) {
    af[i] += (float)(dGain * dIm);
    // The new real part waits in a temporary because the next line still needs the old one;
    // overwriting it early would spoil the rotation.
    const double dNewRe = dRe * dCos - dIm * dSin;
    dIm = dRe * dSin + dIm * dCos;
    dRe = dNewRe;
    dGain *= dFall;
  }
}

void DgAddSweep(DgGrain& af, double dAt, double dLength, double dFromHz, double dToHz, double dQ, double dGain,
                double dSkew, uint64_t uSeed) {
  DgNoise sNoise(uSeed);
  const size_t uStart = DgSndFrames(dAt);
  // The end is cut to the grain, and t below runs from 0 to 1 over what is left. A sweep that does
  // not fit is therefore squeezed, with its whole frequency path and swell, and not chopped off.
  const size_t uEnd = std::min(af.size(), uStart + DgSndFrames(dLength));
  DgBiquad sBand;
  for (size_t n = uStart; n < uEnd; ++n) {
    const double t = (double)(n - uStart) / (double)(uEnd - uStart);
    // The centre moves by equal ratios, so 500 to 2000 Hz passes 1000 Hz halfway; both frequencies
    // must be above 0. Retuning each 16th sample saves the cost of the trigonometry, and Retune
    // keeps the filter's history so the noise does not click.
    if (((n - uStart) & 15) == 0) sBand.Retune(DgBiquad::BandPass(dFromHz * std::pow(dToHz / dFromHz, t), dQ));
    // The swell peaks where t to the power dSkew is 0.5: halfway for a skew of 1, a quarter of the
    // way in for 0.5.
    const double dSwell = std::sin(kDgSndPi * std::pow(t, dSkew));
    af[n] += (float)(dGain * dSwell * dSwell) * sBand.Run(sNoise.White());
  }
}

// ---------------------------------------------------------------------------------------
// Space
// ---------------------------------------------------------------------------------------
namespace {

// A delay line fed back on itself through a one-pole low pass, so highs fade faster with each
// trip. The output is the delayed sample, first heard af.size() samples after the input. The
// buffer must be sized before Run.
struct Comb {
  std::vector<float> af;
  size_t uAt = 0;
  float fFeedback = 0, fDamp = 0, fStore = 0;
  float Run(float x) {
    const float y = af[uAt];
    fStore = y * (1.0f - fDamp) + fStore * fDamp;
    af[uAt] = x + fStore * fFeedback;
    if (++uAt == af.size()) uAt = 0;
    return y;
  }
};

// Smears each echo into a dense series without the strong colouring of a comb. The input passes
// straight through with its sign turned, followed by the delayed repeats, each half the last.
struct AllPass {
  std::vector<float> af;
  size_t uAt = 0;
  float Run(float x) {
    const float fBuffered = af[uAt];
    const float y = fBuffered - x;
    af[uAt] = x + fBuffered * 0.5f;
    if (++uAt == af.size()) uAt = 0;
    return y;
  }
};

// One side's reverb: early taps and the tail. iSpread moves the delays apart for the second
// side so that the two sides are unlike.
std::vector<float> ReverbSide(const std::vector<float>& afIn, double dTail, double dDamp, int iSpread) {
  static const double kTapMs[2][6] = {{13.0, 23.0, 37.0, 53.0, 71.0, 97.0}, {11.0, 19.0, 41.0, 59.0, 83.0, 89.0}};
  static const double kTapGain[6] = {0.42, -0.33, 0.27, -0.2, 0.15, -0.1};
  static const int kCombs[4] = {557, 593, 641, 677};
  static const int kAllPasses[2] = {277, 211};
  std::vector<float> afOut(afIn.size(), 0.0f);
  for (int i = 0; i < 6; ++i) {
    const size_t uDelay = DgSndFrames(kTapMs[iSpread][i] / 1000.0);
    for (size_t n = uDelay; n < afIn.size(); ++n) afOut[n] += (float)kTapGain[i] * afIn[n - uDelay];
  }
  Comb asCombs[4];
  for (int i = 0; i < 4; ++i) {
    const int iDelay = kCombs[i] + 17 * iSpread;
    asCombs[i].af.assign((size_t)iDelay, 0.0f);
    // Sets the loop gain so that the echoes fall by 60 dB in dTail seconds, whatever the comb's
    // length. For a 557-sample delay and a 1 s tail it is 10 to the power -0.0758, about 0.84.
    // Damping shortens the highs further.
    asCombs[i].fFeedback = (float)std::pow(10.0, -3.0 * iDelay / (dTail * kDgSndRate));
    asCombs[i].fDamp = (float)dDamp;
  }
  AllPass asPasses[2];
  for (int i = 0; i < 2; ++i) asPasses[i].af.assign((size_t)(kAllPasses[i] + 7 * iSpread), 0.0f);
  // The tail starts behind the early taps.
  const size_t uPreDelay = DgSndFrames(0.025);
  for (size_t n = 0; n < afIn.size(); ++n) {
    // The combs add their own delay to this one: the shortest on side 0 first answers at 551 + 557
    // = 1108 frames, about 50 ms, between the third and fourth taps. The 0.12 keeps the sum of
    // four feeding-back combs down.
    const float x = n >= uPreDelay ? afIn[n - uPreDelay] * 0.12f : 0.0f;
    float y = asCombs[0].Run(x) + asCombs[1].Run(x) + asCombs[2].Run(x) + asCombs[3].Run(x);
    y = asPasses[1].Run(asPasses[0].Run(y));
    afOut[n] += y;
  }
  return afOut;
}

}  // namespace

void DgSndReverb(DgSound& s, double dTail, double dWet, double dDamp) {
  if (!s.IsStereo()) {
    const std::vector<float> afWet = ReverbSide(s.afLeft, dTail, dDamp, 0);
    for (size_t i = 0; i < s.Frames(); ++i) s.afLeft[i] += (float)dWet * afWet[i];
    return;
  }
  // Both wet sides are finished from the dry sound before anything is added back. Each side hears
  // just its own channel, so the two differ by their delays as well as by their input.
  const std::vector<float> afWetL = ReverbSide(s.afLeft, dTail, dDamp, 0);
  const std::vector<float> afWetR = ReverbSide(s.afRight, dTail, dDamp, 1);
  for (size_t i = 0; i < s.Frames(); ++i) {
    s.afLeft[i] += (float)dWet * afWetL[i];
    s.afRight[i] += (float)dWet * afWetR[i];
  }
}

// ---------------------------------------------------------------------------------------
// The formant voice
// ---------------------------------------------------------------------------------------
namespace {

// What a phone asks of the voice. Formants of 0 take the neighbour's (the next vocal phone's
// for h and the stops' release, else the one before).
struct Phone {
  char c;
  double dF1, dF2, dF3;
  double dVoice;      // voicing
  double dAspirate;   // breath noise through the formants
  double dFrication;  // noise through its own band
  // Read only when dFrication is above 0.
  double dFricHz, dFricQ;
  // A stop holds its breath back until 65% of its length, then lets go a burst.
  bool bStop;
  double dBurst, dBurstHz;
  double dDark;  // a dull source (nasals, dark l)
};

// Symbols are case-sensitive: 's' and 'S' are different rows. A dF1 of 0 marks a row without
// formants of its own, which ParsePhones fills in from a neighbour.
const Phone kPhones[] = {
    // vowels
    {'i', 280, 2250, 2950, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'I', 400, 1900, 2550, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'e', 430, 2050, 2650, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'E', 560, 1800, 2500, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'A', 680, 1650, 2450, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'a', 750, 1150, 2500, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'O', 570, 850, 2450, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'o', 460, 820, 2400, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'V', 650, 1200, 2450, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'U', 430, 1050, 2300, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'u', 320, 850, 2250, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'3', 480, 1350, 1700, 1.0, 0, 0, 0, 0, false, 0, 0, 0},
    {'@', 520, 1450, 2500, 0.8, 0, 0, 0, 0, false, 0, 0, 0},
    // glides, liquids and nasals
    {'j', 280, 2200, 3000, 0.5, 0, 0, 0, 0, false, 0, 0, 0},
    {'w', 310, 720, 2200, 0.5, 0, 0, 0, 0, false, 0, 0, 0.2},
    {'l', 380, 950, 2600, 0.6, 0, 0, 0, 0, false, 0, 0, 0.3},
    {'r', 420, 1250, 1650, 0.6, 0, 0, 0, 0, false, 0, 0, 0.1},
    {'n', 260, 1500, 2500, 0.35, 0, 0, 0, 0, false, 0, 0, 0.75},
    {'m', 260, 1100, 2300, 0.35, 0, 0, 0, 0, false, 0, 0, 0.8},
    // fricatives
    {'s', 0, 0, 0, 0.0, 0, 0.35, 6000, 1.6, false, 0, 0, 0},
    {'z', 0, 0, 0, 0.3, 0, 0.25, 5500, 1.6, false, 0, 0, 0.3},
    {'S', 0, 0, 0, 0.0, 0, 0.40, 2800, 1.2, false, 0, 0, 0},
    {'f', 0, 0, 0, 0.0, 0, 0.12, 5000, 0.7, false, 0, 0, 0},
    {'h', 0, 0, 0, 0.0, 0.6, 0, 0, 0, false, 0, 0, 0},
    // stops: a closure, a burst, then breath for the voiceless ones
    {'p', 0, 0, 0, 0.0, 0.4, 0, 0, 0, true, 0.30, 900, 0},
    {'t', 0, 0, 0, 0.0, 0.4, 0, 0, 0, true, 0.45, 4000, 0},
    {'k', 0, 0, 0, 0.0, 0.4, 0, 0, 0, true, 0.45, 2000, 0},
    {'b', 0, 0, 0, 0.12, 0, 0, 0, 0, true, 0.25, 800, 0.8},
    {'d', 0, 0, 0, 0.12, 0, 0, 0, 0, true, 0.30, 3500, 0.8},
    {'g', 0, 0, 0, 0.12, 0, 0, 0, 0, true, 0.30, 1800, 0.8},
    {'_', 0, 0, 0, 0.0, 0, 0, 0, 0, false, 0, 0, 0},
};

const Phone* FindPhone(char c) {
  for (const Phone& s : kPhones) {
    if (s.c == c) return &s;
  }
  return nullptr;
}

// ps points into the static kPhones table, so it stays valid for as long as the program runs.
// Times are in seconds from the start of the line.
struct Said {
  const Phone* ps;
  double dStart, dLength, dStress;
  double adF[3];  // formant targets once the neighbours are resolved
};

// Works in two passes: the first reads the tokens and lays them end to end, the second gives each
// phone without formants those of a neighbour. The second needs the whole line, since some phones
// look ahead.
std::vector<Said> ParsePhones(const std::string& sPhones) {
  std::vector<Said> as;
  double dAt = 0.0;
  size_t uPos = 0;
  while (uPos < sPhones.size()) {
    while (uPos < sPhones.size() && sPhones[uPos] == ' ') ++uPos;
    if (uPos >= sPhones.size()) break;
    const size_t uEnd = std::min(sPhones.find(' ', uPos), sPhones.size());
    const std::string sToken = sPhones.substr(uPos, uEnd - uPos);
    uPos = uEnd;
    const Phone* ps = FindPhone(sToken[0]);
    // A token needs a one-character symbol from the table, a colon and something after it. Others
    // are skipped and take no time, so the phones after them move up.
    if (ps == nullptr || sToken.size() < 3 || sToken[1] != ':') continue;
    // atof stops at the second colon, so "a:300:1.4" gives 0.3 s here and its stress of 1.4 is
    // read below.
    Said s = {ps, dAt, atof(sToken.c_str() + 2) / 1000.0, 1.0, {ps->dF1, ps->dF2, ps->dF3}};
    const size_t uStress = sToken.find(':', 2);
    if (uStress != std::string::npos) s.dStress = atof(sToken.c_str() + uStress + 1);
    as.push_back(s);
    dAt += s.dLength;
  }
  // Formant-less phones borrow: h and stops look ahead to the vowel they release into,
  // the rest look back.
  for (size_t i = 0; i < as.size(); ++i) {
    if (as[i].adF[0] > 0.0) continue;
    const bool bAhead = as[i].ps->c == 'h' || as[i].ps->bStop;
    const Said* psFrom = nullptr;
    if (bAhead) {
      for (size_t j = i + 1; j < as.size() && psFrom == nullptr; ++j) {
        // Looking ahead tests the table's dF1, since phones further on have not been resolved yet.
        // In "h:60 a:300 s:100", h takes 750, 1150 and 2500 from the a ahead, and s takes the same
        // by looking back.
        if (as[j].ps->dF1 > 0.0) psFrom = &as[j];
      }
    }
    // Also the fallback for h and stops with no vocal phone ahead, such as a final t. Earlier
    // entries already hold resolved formants, so a borrowed set can be passed along.
    for (size_t j = i; j-- > 0 && psFrom == nullptr;) {
      if (as[j].adF[0] > 0.0) psFrom = &as[j];
    }
    // Reached by phones at the start of a line with nothing behind them, such as the s of "s:100
    // a:300".
    for (size_t j = i + 1; j < as.size() && psFrom == nullptr; ++j) {
      if (as[j].ps->dF1 > 0.0) psFrom = &as[j];
    }
    const double adNeutral[3] = {500, 1500, 2500};
    for (int k = 0; k < 3; ++k) as[i].adF[k] = psFrom != nullptr ? psFrom->adF[k] : adNeutral[k];
  }
  return as;
}

// The glottal flow over one period (phase 0 to 1): an opening half-cosine, a quicker
// closing quarter-cosine, then closed.
double GlottalFlow(double dPhase, double dOpen, double dClose) {
  if (dPhase < dOpen) return 0.5 - 0.5 * std::cos(kDgSndPi * dPhase / dOpen);
  if (dPhase < dOpen + dClose) return std::cos(0.5 * kDgSndPi * (dPhase - dOpen) / dClose);
  return 0.0;
}

}  // namespace

// The length of the phones alone; DgVoiceSay returns a grain about 30 ms longer, for the dying
// sound.
double DgVoiceLength(const std::string& sPhones) {
  const std::vector<Said> as = ParsePhones(sPhones);
  return as.empty() ? 0.0 : as.back().dStart + as.back().dLength;
}

// Runs a glottal source through parallel formant filters one sample at a time, while each phone's
// values are targets that the running levels glide towards. Frication and bursts are kept in a
// separate buffer and joined after the voiced part has been levelled. The same voice and phones
// give the same samples, as the randomness comes from sVoice.uSeed.
DgGrain DgVoiceSay(const DgVoice& sVoice, const std::string& sPhones) {
  const std::vector<Said> as = ParsePhones(sPhones);
  if (as.empty()) return {};
  const double dLength = as.back().dStart + as.back().dLength;
  const size_t uFrames = DgSndFrames(dLength + 0.03);
  std::vector<float> afVoiced(uFrames, 0.0f), afNoise(uFrames, 0.0f);
  DgNoise sNoise(sVoice.uSeed * 0x9E3779B97F4A7C15ull + 7);
  DgRandom sRandom(sVoice.uSeed);

  const double dEffort = std::clamp(sVoice.dEffort, 0.0, 1.0);
  // The closing takes 0.16 of a period for a murmur and 0.06 for a shout.
  const double dClose = 0.16 - 0.10 * dEffort;
  const double dOpen = 0.42;
  const double dF1Raise = 1.0 + 0.18 * dEffort;
  const double dT = 1.0 / kDgSndRate;
  // Fractions of the remaining distance covered per sample, giving time constants of 18 ms for
  // formants and 8 ms for levels. Formants so slide between phones and levels change without
  // clicks.
  const double kFormantFollow = 1.0 - std::exp(-dT / 0.018);
  const double kLevelFollow = 1.0 - std::exp(-dT / 0.008);
  // A soft voice has a steeper spectral fall than a shout.
  const double dTilt = 0.55 * (1.0 - dEffort);

  // Formants in parallel, alternating in sign: band passes hold up the spectrum above the
  // vowel's formants as the throat does, where a cascade of resonators at this rate would
  // leave a voice muffled.
  DgBiquad asFormant[5];
  auto Tune = [](DgBiquad& sFilter, double dHz, double dBandwidth) {
    // Q is the centre over the bandwidth. Retune leaves the filter's history alone, so the moving
    // formants do not restart.
    sFilter.Retune(DgBiquad::BandPass(dHz, dHz / dBandwidth));
  };
  const double dBright = 0.6 + 0.6 * dEffort;
  const float afGain[5] = {1.0f, -0.8f, (float)(0.5 * dBright), (float)(-0.35 * dBright), (float)(0.25 * dBright)};
  // The low harmonics under the first formant, which the band passes would thin out.
  DgBiquad sChest = DgBiquad::LowPass(300.0, 0.7);
  // Starting on the first phone's own formants avoids a sweep up from 0 Hz at the beginning.
  double adF[3] = {as[0].adF[0], as[0].adF[1], as[0].adF[2]};
  double dVoice = 0.0, dAspirate = 0.0, dFrication = 0.0, dDark = as[0].ps->dDark;
  double dPhase = 0.0, dFlowBefore = 0.0, dJitter = 0.0, dShimmer = 1.0;
  double dTiltState = 0.0, dDarkState = 0.0;
  DgBiquad sFricFilter, sBurstFilter;
  // Stands for no phone yet, so the first frame counts as a change and the first phone's filters
  // and burst are set up.
  size_t uPhone = (size_t)-1;
  double dBurstAt = -1.0, dBurstLevel = 0.0;

  for (size_t n = 0; n < uFrames; ++n) {
    const double t = (double)n * dT;
    size_t uNow = uPhone == (size_t)-1 ? 0 : uPhone;
    while (uNow + 1 < as.size() && t >= as[uNow + 1].dStart) ++uNow;
    const Said& sSaid = as[uNow];
    const Phone& sPhone = *sSaid.ps;
    if (uNow != uPhone) {
      uPhone = uNow;
      if (sPhone.dFrication > 0.0) sFricFilter = DgBiquad::BandPass(sPhone.dFricHz, sPhone.dFricQ);
      if (sPhone.bStop) {
        sBurstFilter = DgBiquad::BandPass(sPhone.dBurstHz, 1.0);
        // A 100 ms stop starting at 0.2 s bursts at 0.265 s, after a closure of 65 ms.
        dBurstAt = sSaid.dStart + 0.65 * sSaid.dLength;
        dBurstLevel = sPhone.dBurst * sSaid.dStress;
      }
    }
    const bool bEnded = t >= dLength;
    double dVoiceTarget = bEnded ? 0.0 : sPhone.dVoice * sSaid.dStress;
    double dAspTarget = bEnded ? 0.0 : sPhone.dAspirate * sSaid.dStress;
    // No breath may escape during the closure; it starts to rise with the burst.
    if (sPhone.bStop && t < dBurstAt) dAspTarget = 0.0;
    const double dFricTarget = bEnded ? 0.0 : sPhone.dFrication * sSaid.dStress;
    for (int k = 0; k < 3; ++k) adF[k] += (sSaid.adF[k] - adF[k]) * kFormantFollow;
    dVoice += (dVoiceTarget - dVoice) * kLevelFollow;
    dAspirate += (dAspTarget - dAspirate) * kLevelFollow;
    dFrication += (dFricTarget - dFrication) * kLevelFollow;
    dDark += (sPhone.dDark - dDark) * kLevelFollow;

    // Five sets of coefficients cost much more than running the filters, so they are renewed each
    // 8th sample, about 0.36 ms, which is fine beside the 18 ms glide.
    if ((n & 7) == 0) {
      const double dScale = sVoice.dTract;
      const double dWide = 1.0 + 0.3 * dEffort;
      Tune(asFormant[0], adF[0] * dScale * dF1Raise, 80.0 * dWide);
      Tune(asFormant[1], adF[1] * dScale, 100.0 * dWide);
      Tune(asFormant[2], adF[2] * dScale, 150.0 * dWide);
      // The upper two formants do not depend on the phone, only on the size of the tract.
      Tune(asFormant[3], 3400.0 * dScale, 300.0);
      Tune(asFormant[4], 4500.0 * dScale, 400.0);
    }

    // The source: the flow's slope, a little breath, the aspiration of h and released stops.
    double dF0 = sVoice.sPitch.At(t) * (1.0 + dJitter);
    if (sVoice.dVibratoDepth > 0.0) dF0 *= 1.0 + sVoice.dVibratoDepth * std::sin(2.0 * kDgSndPi * sVoice.dVibratoHz * t);
    dPhase += dF0 * dT;
    if (dPhase >= 1.0) {
      // The remainder is kept and not reset to 0, so the period does not get rounded to whole
      // samples. New jitter and shimmer are drawn once a period; with dJitter at 0.01 the loudness
      // varies between 0.98 and 1.02.
      dPhase -= 1.0;
      dJitter = 0.6 * dJitter + 0.4 * sVoice.dJitter * (2.0 * sRandom.Unit() - 1.0) * 2.0;
      dShimmer = 1.0 + 0.5 * sVoice.dJitter * (2.0 * sRandom.Unit() - 1.0) * 4.0;
    }
    const double dFlow = GlottalFlow(dPhase, dOpen, dClose);
    // Dividing by f0 measures the slope per period and not per second, so a higher voice is not
    // louder for its pitch. The floor of 40 Hz bounds the result when the pitch envelope is very
    // low or 0.
    const double dSlope = (dFlow - dFlowBefore) * kDgSndRate / std::max(dF0, 40.0) * 0.08;
    dFlowBefore = dFlow;
    const double dWhite = sNoise.White();
    // The breath follows the flow, strongest while the glottis is open, with a floor of 0.3 so
    // that it does not vanish in the closed part.
    double dSource = dVoice * dShimmer * (dSlope + sVoice.dBreath * dWhite * (0.3 + dFlow));
    // A one-pole low pass: at effort 1 dTilt is 0 and the source passes unchanged, at effort 0
    // each sample moves 0.45 of the way.
    dTiltState += (dSource - dTiltState) * (1.0 - dTilt);
    dSource = dTiltState;
    // Nasals and dark l: most of the source through a low pass.
    dDarkState += (dSource - dDarkState) * 0.15;
    dSource = dSource * (1.0 - dDark) + dDarkState * dDark;
    // Added after the tilt and the dull path, so aspiration keeps its highs and takes its colour
    // from the formants.
    dSource += dAspirate * 0.25 * sNoise.White();
    float y = 0.0f;
    for (int k = 0; k < 5; ++k) y += afGain[k] * asFormant[k].Run((float)dSource);
    y += 0.15f * sChest.Run((float)dSource);
    afVoiced[n] = y;

    double dNoise = 0.0;
    // Tests the gliding level and not the phone, so a fricative dies away into the next phone
    // through the filter it had.
    if (dFrication > 1e-4) dNoise += dFrication * sFricFilter.Run(sNoise.White());
    // The burst falls with a 6 ms time constant and ends with its phone. A 100 ms stop leaves it
    // 35 ms, by which time it is down to about 0.3%.
    if (sPhone.bStop && t >= dBurstAt && dBurstAt >= 0.0) {
      dNoise += dBurstLevel * std::exp(-(t - dBurstAt) / 0.006) * sBurstFilter.Run(sNoise.White());
    }
    afNoise[n] = (float)dNoise;
  }

  // The voiced path is brought to a known level, so the noises' levels above mean the same
  // for every voice.
  float fPeak = 0.0f;
  for (float f : afVoiced) fPeak = std::max(fPeak, std::fabs(f));
  // A line with no voicing or breath, such as "s:100", has a voiced peak of 0 and keeps a gain of
  // 1.
  const float fVoicedGain = fPeak > 0.0f ? 1.0f / fPeak : 1.0f;
  DgSound s;
  s.afLeft.resize(uFrames);
  for (size_t n = 0; n < uFrames; ++n) s.afLeft[n] = afVoiced[n] * fVoicedGain + afNoise[n] * 1.6f;
  DgSndFades(s, 0.003, 0.02);
  // The peak target is 0.25 at effort 0, 0.4 at 0.5 and 0.55 at 1. It is turned into dB because
  // DgSndPeakTo takes dB.
  DgSndPeakTo(s, 20.0 * std::log10(0.25 + 0.3 * dEffort));
  return s.afLeft;
}

bool DgVoiceVowel(const std::string& sPhones, double adFormants[3]) {
  const std::vector<Said> as = ParsePhones(sPhones);
  const Said* psLongest = nullptr;
  for (const Said& s : as) {
    // The 0.8 threshold lets in the weak vowel '@' and shuts out glides, liquids, nasals and
    // voiced consonants, whose voicing is 0.6 or less.
    const bool bVowel = s.ps->dVoice >= 0.8 && s.ps->dDark == 0.0 && s.ps->dF1 > 0.0 && s.ps->c != 'j';
    // The strict comparison keeps the earlier of two equally long vowels.
    if (bVowel && (psLongest == nullptr || s.dLength > psLongest->dLength)) psLongest = &s;
  }
  // adFormants is left unwritten here, so callers must check the result before reading it.
  if (psLongest == nullptr) return false;
  for (int k = 0; k < 3; ++k) adFormants[k] = psLongest->adF[k];
  return true;
}
