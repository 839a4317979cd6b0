// The crowd's layers: applause from many single claps, voices in numbers over a wash of the
// same vowel, chatter, and the odd shout, whistle and laugh across the ground. The grains
// they scatter come from banks built once from fixed seeds and shared by every sound.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "tools/datagen/soundkit.h"

namespace {

// ---------------------------------------------------------------------------------------
// Grain banks
// ---------------------------------------------------------------------------------------
constexpr int kClapGrains = 40;

// One hand clap: a crack of noise ringing in the cavity of the cupped hands.
DgGrain MakeClap(DgRandom& r, bool bFar) {
  DgSound s = DgSndMono(0.05);
  DgNoise sNoise(r.Next());
  const double dDecay = 0.003 + 0.006 * r.Unit();
  DgBiquad sCavity = DgBiquad::BandPass(750.0 + 1500.0 * r.Unit(), 1.5 + 3.5 * r.Unit());
  DgBiquad sBright = DgBiquad::BandPass(2500.0 + 2000.0 * r.Unit(), 0.9);
  DgBiquad sLow = DgBiquad::HighPass(300.0, 0.7);
  const double dBright = 0.3 + 0.4 * r.Unit();
  for (size_t i = 0; i < s.Frames(); ++i) {
    const double t = (double)i / kDgSndRate;
    const float fWhite = sNoise.White() * (float)DgEnvHit(t, 0.0004, dDecay);
    s.afLeft[i] = sLow.Run(sCavity.Run(fWhite) * 2.0f + sBright.Run(fWhite) * (float)dBright);
  }
  DgAddMode(s.afLeft, 0.0, 0.15, 250.0 + 200.0 * r.Unit(), 0.003);
  if (bFar) {
    // Far hands: the highs lost over distance and the crack smeared a little.
    DgSndFilter(s, DgBiquad::LowPass(2600.0, 0.6));
    DgSndFilter(s, DgBiquad::Peak(1200.0, 0.7, 3.0));
  }
  DgSndPeakTo(s, 0.0);
  return s.afLeft;
}

const std::vector<DgGrain>& ClapBank(bool bFar) {
  static const std::vector<DgGrain> aaNear = [] {
    DgRandom r(0xC1A9u);
    std::vector<DgGrain> a;
    for (int i = 0; i < kClapGrains; ++i) a.push_back(MakeClap(r, false));
    return a;
  }();
  static const std::vector<DgGrain> aaFar = [] {
    DgRandom r(0xFA4Cu);
    std::vector<DgGrain> a;
    for (int i = 0; i < kClapGrains; ++i) a.push_back(MakeClap(r, true));
    return a;
  }();
  return bFar ? aaFar : aaNear;
}

// A speaker of the crowd: a man, a woman or a boy, with a pitch for the effort.
DgVoice CrowdSpeaker(DgRandom& r, double dEffort) {
  DgVoice s;
  const double dWho = r.Unit();
  double dF0;
  if (dWho < 0.62) {
    s.dTract = 0.95 + 0.1 * r.Unit();
    dF0 = 100.0 + 55.0 * r.Unit();
  } else if (dWho < 0.9) {
    s.dTract = 1.12 + 0.08 * r.Unit();
    dF0 = 185.0 + 60.0 * r.Unit();
  } else {
    s.dTract = 1.22 + 0.08 * r.Unit();
    dF0 = 240.0 + 60.0 * r.Unit();
  }
  // Raised voices are higher.
  s.sPitch = {{0.0, std::min(440.0, dF0 * (1.0 + 0.5 * dEffort))}};
  s.dEffort = dEffort;
  s.dBreath = 0.04 + 0.1 * r.Unit();
  s.dJitter = 0.01 + 0.02 * r.Unit() * (0.5 + dEffort);
  s.uSeed = r.Next();
  return s;
}

// A bank of one line said by many people: the same words at their own pitches, bent by
// dBend over the line.
std::shared_ptr<const std::vector<DgGrain>> VoiceBank(const std::string& sPhones, double dBend, double dEffort) {
  static std::mutex s_mutex;
  static std::map<std::string, std::shared_ptr<const std::vector<DgGrain>>> s_banks;
  char szKey[64];
  snprintf(szKey, sizeof(szKey), "|%.2f|%.2f", dBend, dEffort);
  const std::string sKey = sPhones + szKey;
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    auto it = s_banks.find(sKey);
    if (it != s_banks.end()) return it->second;
  }
  uint64_t uSeed = 1469598103934665603ull;
  for (char c : sKey) uSeed = (uSeed ^ (uint8_t)c) * 1099511628211ull;
  DgRandom r(uSeed);
  auto paBank = std::make_shared<std::vector<DgGrain>>();
  const double dLength = DgVoiceLength(sPhones);
  for (int i = 0; i < 10; ++i) {
    DgVoice sVoice = CrowdSpeaker(r, std::clamp(dEffort + 0.15 * r.Bell(), 0.0, 1.0));
    const double dF0 = sVoice.sPitch.At(0.0);
    // Shouts arch: up a little at the start, then the bend.
    sVoice.sPitch = {{0.0, dF0 * 0.92},
                     {0.12 * dLength, dF0},
                     {dLength, dF0 * (dBend + 0.05 * r.Bell())}};
    if (r.Chance(0.3)) {
      sVoice.dVibratoHz = 4.5 + 2.0 * r.Unit();
      sVoice.dVibratoDepth = 0.01 + 0.02 * r.Unit();
    }
    paBank->push_back(DgVoiceSay(sVoice, sPhones));
  }
  std::lock_guard<std::mutex> lock(s_mutex);
  // Another thread may have made the same bank meanwhile: the same bytes, keep the first.
  auto it = s_banks.emplace(sKey, paBank).first;
  return it->second;
}

// Chatter: phrases of made-up syllables in a conversational voice.
const std::vector<DgGrain>& TalkBank() {
  static const std::vector<DgGrain> aa = [] {
    static const char kOnsets[] = "bdgktpmnlrshwjSfz__";
    static const char kVowels[] = "iIeEAaOoVUu3@@";
    static const char kCodas[] = "ntslrmkd";
    DgRandom r(0x7A1Cu);
    std::vector<DgGrain> a;
    for (int i = 0; i < 32; ++i) {
      std::string sLine;
      char sz[32];
      const int iSyllables = 4 + r.Range(0, 9);
      for (int k = 0; k < iSyllables; ++k) {
        const char cOnset = kOnsets[r.Range(0, (int)sizeof(kOnsets) - 2)];
        if (cOnset != '_') {
          snprintf(sz, sizeof(sz), "%c:%d ", cOnset, 40 + r.Range(0, 40));
          sLine += sz;
        }
        snprintf(sz, sizeof(sz), "%c:%d:%.2f ", kVowels[r.Range(0, (int)sizeof(kVowels) - 2)], 70 + r.Range(0, 120),
                 0.6 + 0.6 * r.Unit());
        sLine += sz;
        if (r.Chance(0.4)) {
          snprintf(sz, sizeof(sz), "%c:%d ", kCodas[r.Range(0, (int)sizeof(kCodas) - 2)], 40 + r.Range(0, 40));
          sLine += sz;
        }
        if (r.Chance(0.15)) sLine += "_:120 ";
      }
      DgVoice sVoice = CrowdSpeaker(r, 0.25 + 0.25 * r.Unit());
      const double dF0 = sVoice.sPitch.At(0.0);
      const double dLength = DgVoiceLength(sLine);
      sVoice.sPitch = {{0.0, dF0 * 1.1},
                       {dLength * (0.2 + 0.3 * r.Unit()), dF0 * (1.0 + 0.2 * r.Unit())},
                       {dLength, dF0 * 0.82}};
      a.push_back(DgVoiceSay(sVoice, sLine));
    }
    return a;
  }();
  return aa;
}

double SoundLength(const DgSound& s) { return (double)s.Frames() / kDgSndRate; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Applause
// ---------------------------------------------------------------------------------------
void DgCrowdApplause(DgSound& s, const DgEnvelope& sEnvelope, int iClappers, double dNear, double dLevel,
                     uint64_t uSeed) {
  DgRandom r(uSeed);
  const double dEnd = SoundLength(s);
  const std::vector<DgGrain>& aaNear = ClapBank(false);
  const std::vector<DgGrain>& aaFar = ClapBank(true);
  for (int i = 0; i < iClappers; ++i) {
    const bool bNear = r.Chance(0.25 * dNear);
    const double dThreshold = 0.04 + 0.9 * std::pow(r.Unit(), 1.5);
    const double dRate = 3.0 + 3.0 * r.Unit();
    const double dGain = dLevel * (bNear ? 0.35 + 0.65 * r.Unit() : 0.07 + 0.15 * r.Unit());
    const double dPan = bNear ? 1.8 * r.Unit() - 0.9 : 2.0 * r.Unit() - 1.0;
    const DgGrain& afGrain = (bNear ? aaNear : aaFar)[(size_t)r.Range(0, kClapGrains - 1)];
    // The same hands make much the same clap; a second grain now and then.
    const DgGrain& afOther = (bNear ? aaNear : aaFar)[(size_t)r.Range(0, kClapGrains - 1)];
    bool bClapping = false;
    double t = 0.0;
    while (t < dEnd) {
      const double dNow = sEnvelope.At(t);
      if (!bClapping) {
        if (dNow >= dThreshold) {
          bClapping = true;
          t += 0.05 + 0.35 * r.Unit();  // the moment it takes to join in
        } else {
          t += 0.02;
        }
        continue;
      }
      if (dNow < dThreshold * 0.8) {
        bClapping = false;
        continue;
      }
      const double dStrength = (0.75 + 0.25 * r.Unit()) * (0.55 + 0.45 * std::min(1.0, dNow));
      DgSndAdd(s, r.Chance(0.8) ? afGrain : afOther, t, dGain * dStrength, dPan);
      // Keener clapping is quicker.
      t += (1.0 + 0.07 * r.Bell()) / (dRate * (0.85 + 0.3 * std::min(1.0, dNow)));
    }
  }
  // The distant thousands: a hiss of far hands following the envelope.
  DgNoise sNoise(uSeed ^ 0xA991Au);
  DgBiquad asBand[2] = {DgBiquad::BandPass(1700.0, 0.5), DgBiquad::BandPass(1700.0, 0.5)};
  DgBiquad asLow[2] = {DgBiquad::LowPass(60.0, 0.7), DgBiquad::LowPass(60.0, 0.7)};
  const double dWash = dLevel * 0.0045 * std::sqrt((double)iClappers);
  const std::vector<float> afShape = sEnvelope.Table(s.Frames());
  for (size_t n = 0; n < s.Frames(); ++n) {
    const double dNow = afShape[n];
    if (dNow <= 0.0) continue;
    for (int c = 0; c < (s.IsStereo() ? 2 : 1); ++c) {
      // Crackle: the hiss flickers at the rate of single far claps.
      const float fFlicker = 0.6f + 4.0f * std::fabs(asLow[c].Run(sNoise.White()));
      const float f = (float)(dWash * dNow) * fFlicker * asBand[c].Run(sNoise.White());
      (c == 0 ? s.afLeft : s.afRight)[n] += f;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Voices in numbers
// ---------------------------------------------------------------------------------------
void DgCrowdVoices(DgSound& s, const DgEnvelope& sEnvelope, const char* pszPhones, int iVoices, double dBend,
                   double dEffort, double dLevel, uint64_t uSeed) {
  DgRandom r(uSeed);
  const double dEnd = std::min(SoundLength(s), sEnvelope.End() + 0.5);
  // Where people start: mostly where the envelope rises, some anywhere it is up.
  const double kStep = 0.01;
  std::vector<double> adWeight;
  double dTotal = 0.0;
  for (double t = 0.0; t < dEnd; t += kStep) {
    const double dRise = std::max(0.0, sEnvelope.At(t + 0.05) - sEnvelope.At(t - 0.05)) * 10.0;
    dTotal += dRise + 0.12 * sEnvelope.At(t);
    adWeight.push_back(dTotal);
  }
  // Several lines (separated by '|') are shouted at once, each by its share of the crowd.
  std::vector<std::string> asLines;
  for (const char* p = pszPhones;;) {
    const char* pEnd = strchr(p, '|');
    asLines.emplace_back(p, pEnd != nullptr ? (size_t)(pEnd - p) : strlen(p));
    if (pEnd == nullptr) break;
    p = pEnd + 1;
  }
  std::vector<std::shared_ptr<const std::vector<DgGrain>>> apaBanks;
  for (const std::string& sLine : asLines) apaBanks.push_back(VoiceBank(sLine, dBend, dEffort));
  const std::vector<float> afShape = sEnvelope.Table(s.Frames());
  if (dTotal > 0.0) {
    for (int i = 0; i < iVoices; ++i) {
      const double dPick = r.Unit() * dTotal;
      const size_t uAt = (size_t)(std::lower_bound(adWeight.begin(), adWeight.end(), dPick) - adWeight.begin());
      const double dStart = (double)uAt * kStep + kStep * r.Unit();
      const std::vector<DgGrain>& aaBank = *apaBanks[(size_t)r.Range(0, (int)apaBanks.size() - 1)];
      const DgGrain& af = aaBank[(size_t)r.Range(0, (int)aaBank.size() - 1)];
      const double dRate = 0.88 + 0.27 * r.Unit();
      // A voice dies away as the crowd does.
      const double dAtStart = std::max(0.05, sEnvelope.At(dStart + 0.15));
      const bool bNear = r.Chance(0.2);
      const double dGain = dLevel * std::sqrt(dAtStart) * (bNear ? 0.5 + 0.5 * r.Unit() : 0.12 + 0.25 * r.Unit());
      DgSndAddAt(s, af, dStart, dRate, dGain, 2.0 * r.Unit() - 1.0, afShape.data(), 1.0 / dAtStart);
    }
  }
  // The wash: the same vowels from thousands, as shaped noise, broad because no two
  // throats are alike.
  double adF[3] = {0, 0, 0};
  int iVowels = 0;
  for (const std::string& sLine : asLines) {
    double adLine[3];
    if (!DgVoiceVowel(sLine, adLine)) continue;
    for (int k = 0; k < 3; ++k) adF[k] += adLine[k];
    ++iVowels;
  }
  for (int k = 0; k < 3; ++k) adF[k] = iVowels > 0 ? adF[k] / iVowels : 600.0 * (2 * k + 1);
  const double dRaise = 1.0 + 0.18 * dEffort;
  DgNoise sNoise(uSeed ^ 0x5EEDu);
  for (int c = 0; c < (s.IsStereo() ? 2 : 1); ++c) {
    DgResonator asFormant[3];
    asFormant[0].Set(adF[0] * 1.05 * dRaise, 450.0);
    asFormant[1].Set(adF[1] * 1.05, 700.0);
    asFormant[2].Set(adF[2] * 1.05, 900.0);
    DgBiquad sTilt = DgBiquad::HighShelf(2500.0, -4.0 + 8.0 * dEffort);
    DgBiquad sFlutter = DgBiquad::LowPass(6.0, 0.7);
    DgPink sPink;
    std::vector<float>& af = c == 0 ? s.afLeft : s.afRight;
    const double dWash = dLevel * 0.03 * std::sqrt((double)iVoices);
    double dBendNow = 1.0;
    for (size_t n = 0; n < af.size(); ++n) {
      const double t = (double)n / kDgSndRate;
      const double dNow = afShape[n];
      // The wash's colour follows the pitch bend a little.
      if ((n & 63) == 0) {
        dBendNow = 1.0 + (dBend - 1.0) * std::clamp(t / std::max(0.1, sEnvelope.End()), 0.0, 1.0) * 0.4;
        asFormant[0].Set(adF[0] * 1.05 * dRaise * dBendNow, 450.0);
      }
      float f = sPink.Run(sNoise.White());
      for (DgResonator& sRes : asFormant) f = sRes.Run(f);
      f = sTilt.Run(f);
      const float fFlutter = 1.0f + 3.0f * sFlutter.Run(sNoise.White());
      af[n] += (float)(dWash * dNow) * fFlutter * f * 6.0f;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Chatter and incidents
// ---------------------------------------------------------------------------------------
void DgCrowdMurmur(DgSound& s, const DgEnvelope& sEnvelope, int iTalkers, double dLevel, uint64_t uSeed) {
  DgRandom r(uSeed);
  const double dEnd = SoundLength(s);
  const std::vector<DgGrain>& aaTalk = TalkBank();
  DgSound sTalk = s.IsStereo() ? DgSndStereo(dEnd) : DgSndMono(dEnd);
  for (int i = 0; i < iTalkers; ++i) {
    const double dDistance = 0.15 + 0.85 * std::pow(r.Unit(), 2.0);
    const double dPan = 2.0 * r.Unit() - 1.0;
    // Talkers start mid-sentence, before the sound does.
    double t = -3.0 * r.Unit();
    while (t < dEnd) {
      const DgGrain& af = aaTalk[(size_t)r.Range(0, (int)aaTalk.size() - 1)];
      const double dRate = 0.92 + 0.16 * r.Unit();
      const double dNow = sEnvelope.At(std::max(0.0, t + 0.5));
      DgSndAddAt(sTalk, af, t, dRate, dLevel * 0.3 * dDistance * dNow, dPan + 0.1 * r.Bell(), nullptr, 1.0);
      t += (double)af.size() / dRate / kDgSndRate + 0.2 + 1.6 * r.Unit();
    }
  }
  // Across a ground the talk loses some of its edge.
  DgSndFilter(sTalk, DgBiquad::LowPass(4500.0, 0.6));
  DgSndMix(s, sTalk, 0.0, 1.0);
  // The bustle of a full ground: a stray clap, a seat, a can, somewhere every moment.
  const std::vector<DgGrain>& aaFar = ClapBank(true);
  const double dBusy = iTalkers / 10.0;
  for (double t = r.Unit() / dBusy; t < dEnd; t += -std::log(1.0 - 0.999 * r.Unit()) / dBusy) {
    DgSndAdd(s, aaFar[(size_t)r.Range(0, kClapGrains - 1)], t, dLevel * sEnvelope.At(t) * (0.01 + 0.04 * r.Unit()),
             2.0 * r.Unit() - 1.0);
  }
  // And the whole ground's talk is a soft speech-coloured noise under the voices.
  DgNoise sNoise(uSeed ^ 0xB0Bu);
  for (int c = 0; c < (s.IsStereo() ? 2 : 1); ++c) {
    DgPink sPink;
    DgBiquad sLow = DgBiquad::LowPass(2400.0, 0.5), sHigh = DgBiquad::HighPass(200.0, 0.7);
    DgBiquad sPeak = DgBiquad::Peak(700.0, 0.6, 3.0);
    DgBiquad sSwell = DgBiquad::LowPass(0.7, 0.7);
    std::vector<float>& af = c == 0 ? s.afLeft : s.afRight;
    const double dWash = dLevel * 0.06 * std::sqrt((double)iTalkers);
    const std::vector<float> afShape = sEnvelope.Table(af.size());
    for (size_t n = 0; n < af.size(); ++n) {
      const double dNow = afShape[n];
      const float fSwell = 1.0f + 6.0f * sSwell.Run(sNoise.White());
      af[n] += (float)(dWash * dNow) * fSwell * sPeak.Run(sHigh.Run(sLow.Run(sPink.Run(sNoise.White()))));
    }
  }
}

void DgCrowdWhistle(DgSound& s, double dAt, double dLength, double dLevel, double dPan, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgNoise sNoise(uSeed);
  DgGrain af(DgSndFrames(dLength), 0.0f);
  const double dBase = 1900.0 + 1200.0 * r.Unit();
  const bool bWolf = r.Chance(0.5);
  DgBiquad sBreath = DgBiquad::BandPass(dBase, 4.0);
  double dPhase = 0.0;
  for (size_t n = 0; n < af.size(); ++n) {
    const double t = (double)n / kDgSndRate / dLength;
    double dHz, dAmp;
    if (bWolf) {
      // Two swoops: up, then up and over.
      if (t < 0.35) {
        dHz = dBase * (0.75 + 0.4 * t / 0.35);
        dAmp = std::sin(kDgSndPi * t / 0.35);
      } else if (t < 0.45) {
        dHz = dBase;
        dAmp = 0.0;
      } else {
        const double u = (t - 0.45) / 0.55;
        dHz = dBase * (0.8 + 0.45 * std::sin(kDgSndPi * u * 0.8));
        dAmp = std::sin(kDgSndPi * u);
      }
    } else {
      dHz = dBase * (1.0 + 0.03 * std::sin(2.0 * kDgSndPi * 6.0 * t * dLength));
      dAmp = std::min(1.0, std::min(t / 0.08, (1.0 - t) / 0.15));
    }
    dPhase += 2.0 * kDgSndPi * dHz / kDgSndRate;
    af[n] = (float)(std::max(0.0, dAmp) * (std::sin(dPhase) + 0.4 * sBreath.Run(sNoise.White())));
  }
  DgSndAdd(s, af, dAt, dLevel, dPan);
}

void DgCrowdIncidents(DgSound& s, int iEvents, double dFrom, double dTo, double dLevel, uint64_t uSeed) {
  static const char* const kShouts[] = {
      "k:50 V:90 m:60 O:300:1.2 n:120",             // come on
      "j:60 E:150 a:380",                            // yeah
      "g:50 o:120 O:320:1.2 n:100",                  // go on
      "w:50 E:90 l:60 b:40 o:300:1.2 l:100 d:40",    // well bowled
      "S:90 O:300 t:60",                             // shot
      "w:70 u:480",                                  // woo
      "g:50 E:110 t:40 I:260:1.2 n:120",             // get in
      "O:160 I:180",                                 // oi
      "k:50 V:90 m:60 O:200 n:60 _:60 I:120 n:50 g:40 l:80 @:90 n:120 d:60",  // come on England
  };
  DgRandom r(uSeed);
  for (int i = 0; i < iEvents; ++i) {
    const double dAt = dFrom + (dTo - dFrom) * r.Unit();
    const double dPan = 2.0 * r.Unit() - 1.0;
    const double dDistance = 0.3 + 0.7 * r.Unit();
    const int iKind = r.Range(0, 9);
    if (iKind <= 3) {
      DgVoice sVoice = CrowdSpeaker(r, 0.85 + 0.15 * r.Unit());
      const char* pszLine = kShouts[r.Range(0, (int)(sizeof(kShouts) / sizeof(kShouts[0])) - 1)];
      const double dF0 = sVoice.sPitch.At(0.0);
      const double dLength = DgVoiceLength(pszLine);
      sVoice.sPitch = {{0.0, dF0}, {dLength * 0.6, dF0 * 1.08}, {dLength, dF0 * 0.85}};
      DgSound sShout;
      sShout.afLeft = DgVoiceSay(sVoice, pszLine);
      DgSndFilter(sShout, DgBiquad::LowPass(3500.0 - 1500.0 * dDistance, 0.7));
      DgSndAdd(s, sShout.afLeft, dAt, dLevel * 0.9 * (1.1 - dDistance), dPan);
    } else if (iKind <= 5) {
      DgCrowdWhistle(s, dAt, 0.6 + 0.6 * r.Unit(), dLevel * 0.12 * (1.1 - dDistance), dPan, r.Next());
    } else if (iKind <= 6) {
      // A laugh: a few breathy "ha"s falling in pitch.
      DgVoice sVoice = CrowdSpeaker(r, 0.55);
      const int iHas = 3 + r.Range(0, 3);
      std::string sLine;
      for (int k = 0; k < iHas; ++k) sLine += "h:60 a:" + std::to_string(90 + r.Range(0, 40)) + " ";
      const double dF0 = sVoice.sPitch.At(0.0) * 1.2;
      sVoice.sPitch = {{0.0, dF0 * 1.15}, {DgVoiceLength(sLine), dF0 * 0.8}};
      sVoice.dBreath = 0.25;
      DgSndAdd(s, DgVoiceSay(sVoice, sLine), dAt, dLevel * 0.8 * (1.1 - dDistance), dPan);
    } else {
      // A short ripple of claps somewhere in the stands.
      const double dLength = 1.0 + 1.8 * r.Unit();
      DgEnvelope sRipple = {{dAt, 0.0}, {dAt + 0.2, 1.0}, {dAt + dLength * 0.6, 0.8}, {dAt + dLength, 0.0}};
      DgCrowdApplause(s, sRipple, 6 + r.Range(0, 14), 0.3, dLevel * 0.5 * (1.1 - dDistance), r.Next());
    }
  }
}

void DgCrowdClapBeats(DgSound& s, const std::vector<double>& adBeats, int iClappers, double dLevel, uint64_t uSeed) {
  DgRandom r(uSeed);
  const std::vector<DgGrain>& aaNear = ClapBank(false);
  const std::vector<DgGrain>& aaFar = ClapBank(true);
  for (int i = 0; i < iClappers; ++i) {
    const bool bNear = r.Chance(0.15);
    const DgGrain& afGrain = (bNear ? aaNear : aaFar)[(size_t)r.Range(0, kClapGrains - 1)];
    const double dGain = dLevel * (bNear ? 0.4 + 0.5 * r.Unit() : 0.08 + 0.15 * r.Unit());
    const double dPan = 2.0 * r.Unit() - 1.0;
    const double dHabit = 0.02 * r.Bell();  // some are always early, some late
    for (double dBeat : adBeats) {
      if (r.Chance(0.08)) continue;
      DgSndAdd(s, afGrain, dBeat + dHabit + 0.012 * r.Bell(), dGain * (0.8 + 0.2 * r.Unit()), dPan);
    }
  }
}
