// The sound synthesis kit of datagen's demo sounds: sample buffers, noise, filters,
// envelopes, a short outdoor reverb, grains laid out in numbers (claps, voices), a formant
// voice, and the crowd's layers built from them. Every sound is made at 22,050 Hz in floats
// (full scale ±1) and written as 16-bit PCM. Nothing here keeps state between calls except
// the shared grain banks, which are built once from fixed seeds, so a sound depends on its
// recipe and seed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/datagen/datagen.h"

constexpr int kDgSndRate = 22050;
constexpr double kDgSndPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------
// Buffers
// ---------------------------------------------------------------------------------------
// A sound being made: one channel (mono) or two (stereo).
struct DgSound {
  std::vector<float> afLeft;
  std::vector<float> afRight;  // empty for a mono sound

  bool IsStereo() const { return !afRight.empty(); }
  size_t Frames() const { return afLeft.size(); }
};
typedef std::vector<float> DgGrain;  // a mono snippet laid into sounds

size_t DgSndFrames(double dSeconds);
DgSound DgSndMono(double dSeconds);
DgSound DgSndStereo(double dSeconds);
// Adds a mono snippet at a time (seconds) with a gain and a pan (-1 left, 0 centre, 1 right;
// equal power; a mono sound takes the gain alone). What falls outside the sound is dropped.
void DgSndAdd(DgSound& sTo, const DgGrain& afGrain, double dAt, double dGain, double dPan);
// The same, the snippet played dRate times as fast (pitch and length together, by
// straight-line interpolation), and each output frame's gain multiplied by
// min(1, pfShape[frame] * dShapeScale) when pfShape (one value per frame of the sound) is
// given: a voice that dies away with the crowd.
void DgSndAddAt(DgSound& sTo, const DgGrain& afGrain, double dAt, double dRate, double dGain, double dPan,
                const float* pfShape, double dShapeScale);
// Adds a whole sound (mono into both sides of a stereo one).
void DgSndMix(DgSound& sTo, const DgSound& sFrom, double dAt, double dGain);
void DgSndGain(DgSound& s, double dGain);
double DgSndPeak(const DgSound& s);
double DgSndRms(const DgSound& s);
// Scales to a peak or an RMS level in dB below full scale.
void DgSndPeakTo(DgSound& s, double dDb);
void DgSndRmsTo(DgSound& s, double dDb);
// Scales to an RMS level, then further down if that puts the peak above dMaxPeakDb.
void DgSndRmsToUnder(DgSound& s, double dDb, double dMaxPeakDb);
// Raised-cosine fades at the start and the end.
void DgSndFades(DgSound& s, double dInSeconds, double dOutSeconds);
// Cuts the sound to a length, fading out over the last dFadeSeconds.
void DgSndTrim(DgSound& s, double dSeconds, double dFadeSeconds);
// Makes the sound a seamless loop: its last dCross seconds are faded into its start and cut
// off, so that the last sample runs on into the first. The ends then come down to silence
// over dEdge seconds each side of the junction: a looping buffer plays a few samples of
// silence after its last frame each time round, and the bed must meet them without a step.
void DgSndMakeLoop(DgSound& s, double dCross, double dEdge);
// The 16-bit PCM WAV file with the plain 44-byte header.
std::vector<uint8_t> DgSndWav(const DgSound& s);
double DgDbToGain(double dDb);

// ---------------------------------------------------------------------------------------
// Sources and filters
// ---------------------------------------------------------------------------------------
// Fast white noise from a seed (xorshift), uniform in [-1, 1).
struct DgNoise {
  uint32_t uState;
  explicit DgNoise(uint64_t uSeed);
  float White() {
    uState ^= uState << 13;
    uState ^= uState >> 17;
    uState ^= uState << 5;
    return (float)((int32_t)uState) * (1.0f / 2147483648.0f);
  }
};

// Pink noise (-3 dB an octave) from white noise, Paul Kellett's three-pole refinement.
struct DgPink {
  float b0 = 0, b1 = 0, b2 = 0;
  float Run(float fWhite) {
    b0 = 0.99765f * b0 + fWhite * 0.0990460f;
    b1 = 0.96300f * b1 + fWhite * 0.2965164f;
    b2 = 0.57000f * b2 + fWhite * 1.0526913f;
    return (b0 + b1 + b2 + fWhite * 0.1848f) * 0.25f;
  }
};

// A biquad section (the audio cookbook's forms), direct form I.
struct DgBiquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  float Run(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  void Run(std::vector<float>& af) {
    for (float& f : af) f = Run(f);
  }
  // Takes another filter's coefficients and keeps its own state: a filter that moves while
  // it runs.
  void Retune(const DgBiquad& s) { b0 = s.b0, b1 = s.b1, b2 = s.b2, a1 = s.a1, a2 = s.a2; }
  static DgBiquad LowPass(double dHz, double dQ);
  static DgBiquad HighPass(double dHz, double dQ);
  // Band pass with 0 dB at the centre.
  static DgBiquad BandPass(double dHz, double dQ);
  static DgBiquad Peak(double dHz, double dQ, double dDb);
  static DgBiquad LowShelf(double dHz, double dDb);
  static DgBiquad HighShelf(double dHz, double dDb);
};
// Runs a filter over both channels (a copy of its state each).
void DgSndFilter(DgSound& s, const DgBiquad& sFilter);

// A two-pole resonator of a centre frequency and a bandwidth with unity gain at 0 Hz, cheap
// to move while it runs (formants).
struct DgResonator {
  float a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  void Set(double dHz, double dBandwidth);
  float Run(float x) {
    const float y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Breakpoints (time in seconds, value) joined by straight lines; flat before the first and
// after the last.
struct DgEnvelope {
  std::vector<std::pair<double, double>> asPoints;
  DgEnvelope() = default;
  DgEnvelope(std::initializer_list<std::pair<double, double>> list) : asPoints(list) {}
  double At(double t) const;
  double End() const { return asPoints.empty() ? 0.0 : asPoints.back().first; }
  // The value at every frame of a sound of uFrames frames.
  std::vector<float> Table(size_t uFrames) const;
};
// A quick rise and an exponential fall: 0 before t = 0, 1 at dAttack seconds, falling by
// e every dDecay seconds.
double DgEnvHit(double t, double dAttack, double dDecay);

// A damped sine (modal ringing) added into a grain from time dAt: amplitude, frequency and
// the time constant of its decay (seconds).
void DgAddMode(DgGrain& af, double dAt, double dAmp, double dHz, double dDecay, double dPhase = 0.0);

// Band noise swept from one centre to another (a whoosh, a swish of air) added into a grain
// from dAt for dLength seconds, swelling and fading as sin² of the time; dSkew below 1
// brings the swell forward.
void DgAddSweep(DgGrain& af, double dAt, double dLength, double dFromHz, double dToHz, double dQ, double dGain,
                double dSkew, uint64_t uSeed);

// ---------------------------------------------------------------------------------------
// Space
// ---------------------------------------------------------------------------------------
// A short outdoor reverb: a few early reflections off the stands, then a sparse tail of
// comb and all-pass filters. dTail is the tail's reverberation time (seconds), dWet its
// level against the dry sound, dDamp (0 to 1) how fast the highs die. A stereo sound gets
// decorrelated sides; a mono sound stays mono. The sound is not lengthened.
void DgSndReverb(DgSound& s, double dTail, double dWet, double dDamp);

// ---------------------------------------------------------------------------------------
// The formant voice
// ---------------------------------------------------------------------------------------
// Who speaks and how: f0 in Hz over the utterance (times in seconds from its start; the
// last value holds), the vocal tract's scale against a man's (1.0; 1.15 a woman, 1.25 a
// child), effort from 0 (murmur) to 1 (a shout: a sharper glottal pulse, F1 raised), the
// breathiness of the source, and the jitter of the pitch (fraction).
struct DgVoice {
  DgEnvelope sPitch = {{0.0, 120.0}};
  double dTract = 1.0;
  double dEffort = 0.5;
  double dBreath = 0.05;
  double dJitter = 0.01;
  double dVibratoHz = 0.0;
  double dVibratoDepth = 0.0;  // fraction of f0
  uint64_t uSeed = 1;
};
// Says a line of phones, each a symbol and a length in milliseconds, separated by spaces:
// "j:70 E:170 s:120". Vowels: i I e E A (as in cat) a (father) O (law) o V (cup) U u 3 (bird)
// @ (about); glides and liquids: j w l r; nasals: n m; fricatives: s z S (she) f h; stops
// (a closure then a burst): p t k b d g; "_" is silence. An optional third field scales
// the phone's loudness ("a:300:1.4"). The result is mono, at the voice's own level
// (peak about 0.5 at effort 1).
DgGrain DgVoiceSay(const DgVoice& sVoice, const std::string& sPhones);
// The length in seconds of a line of phones.
double DgVoiceLength(const std::string& sPhones);
// The first three formants (Hz, a man's) of the line's longest vowel; false when it has none.
bool DgVoiceVowel(const std::string& sPhones, double adFormants[3]);

// ---------------------------------------------------------------------------------------
// Crowd layers (the crowd's sounds are built from these; every layer is stereo and adds
// into the sound it is given)
// ---------------------------------------------------------------------------------------
// The shape of a crowd layer over time: an envelope of its strength (0 to 1) and a seed.
// Applause: iClappers people, each clapping 3 to 6 times a second while the envelope
// (times in seconds) is above a level drawn for them, so that a swelling envelope brings
// more hands in; dNear (0 to 1) is how much of it is close by and distinct rather than a
// wash of distant hands. dLevel scales the whole.
void DgCrowdApplause(DgSound& s, const DgEnvelope& sEnvelope, int iClappers, double dNear, double dLevel,
                     uint64_t uSeed);
// The crowd's voices on one vowel line (a phone line for DgVoiceSay, such as "a:900" or
// "h:60 a:500 u:500"), iVoices people starting around the envelope's rises, with their pitch
// bent by dBend (a factor from start to end: 1.3 rises, 0.8 falls); a dense wash of the same
// vowel colour follows the envelope under them. dEffort 0 to 1.
void DgCrowdVoices(DgSound& s, const DgEnvelope& sEnvelope, const char* pszPhones, int iVoices, double dBend,
                   double dEffort, double dLevel, uint64_t uSeed);
// Talk: people chatting, the murmur of a ground between overs. iTalkers at a time.
void DgCrowdMurmur(DgSound& s, const DgEnvelope& sEnvelope, int iTalkers, double dLevel, uint64_t uSeed);
// A few things heard across the ground: single shouts, a whistle, a laugh, a short ripple of
// claps; iEvents of them spread over the sound between dFrom and dTo seconds.
void DgCrowdIncidents(DgSound& s, int iEvents, double dFrom, double dTo, double dLevel, uint64_t uSeed);
// A finger whistle (a rising then falling pure tone with breath) at a time.
void DgCrowdWhistle(DgSound& s, double dAt, double dLength, double dLevel, double dPan, uint64_t uSeed);
// Clapping together on the beats (times in seconds): iClappers people, each a little early
// or late.
void DgCrowdClapBeats(DgSound& s, const std::vector<double>& adBeats, int iClappers, double dLevel, uint64_t uSeed);

// ---------------------------------------------------------------------------------------
// The recipe families: each makes the sounds of its file names (the table's file name,
// such as "HIT1.OGG") and answers false for a name it does not know. uSeed comes from the
// sound's path.
// ---------------------------------------------------------------------------------------
// Bat, ball, pads, stumps and fielding ("\INGAME\action\" but the calls).
bool DgSoundAction(const std::string& sName, uint64_t uSeed, DgSound* psSound);
// The batsmen's and the umpire's calls ("\INGAME\action\" YES, NO, WAIT, NOBALL; the
// ground's NOBALL_1 of "\England\") and the duck ("\INGAME\ambient\").
bool DgSoundCall(const std::string& sName, uint64_t uSeed, DgSound* psSound);
// The crowd's reactions of "\England\HomeBat\" (bHomeBats) and "\England\AwayBat\".
bool DgSoundCrowd(const std::string& sName, bool bHomeBats, uint64_t uSeed, DgSound* psSound);
// The ground: beds, ambience, horns, the run-in and the crowd's other noises ("\England\").
bool DgSoundGround(const std::string& sName, uint64_t uSeed, DgSound* psSound);
// The front end's clicks, blips and whooshes ("\FE\").
bool DgSoundFrontEnd(const std::string& sName, uint64_t uSeed, DgSound* psSound);
