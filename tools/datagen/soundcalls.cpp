// The calls: the batsmen shouting for their runs ("yes", "no", "wait"), the umpire's "no
// ball", and the duck the crowd brings out when a batsman goes for nought. All through the
// formant voice, shouted: a sharp glottal pulse, raised pitch and first formant, a pitch
// that lifts on the stressed vowel and falls away at the end.
#include <cmath>

#include "tools/datagen/soundkit.h"

namespace {

// The batsmen who call: their speaking pitch (Hz) and the size of their vocal tract.
struct Caller {
  double dF0;
  double dTract;
};
const Caller kCallers[] = {{150, 1.04}, {172, 1.0}, {196, 0.97}, {218, 1.02}, {240, 0.95}};

struct Call {
  const char* pszName;
  int iCaller;
  const char* pszPhones;
  double dLift;  // how far the pitch rises on the stress
  double dPeakDb;
};

const Call kCalls[] = {
    {"YES1.OGG", 0, "j:60 E:190:1.2 s:130", 1.12, -3.0},
    {"YES2.OGG", 1, "j:50 E:250:1.3 s:150", 1.18, -3.0},
    {"YES3.OGG", 2, "j:60 E:130 p:70", 1.1, -3.5},
    {"YES4.OGG", 3, "j:50 E:150 s:90 _:60 j:50 E:170:1.2 s:120", 1.12, -3.0},
    {"YES5.OGG", 4, "j:60 E:210 a:130", 1.15, -3.0},
    {"YES6.OGG", 0, "j:50 E:160 s:100 _:70 t:50 u:260:1.2", 1.1, -3.0},
    {"YES7.OGG", 1, "j:60 E:200:1.2 s:140", 1.2, -2.5},
    {"YES8.OGG", 2, "j:50 E:160 s:100 _:70 k:50 V:80 m:60 O:190 n:80", 1.1, -3.0},
    {"YES9.OGG", 3, "j:60 E:230:1.3 s:120", 1.15, -3.0},
    {"YES10.OGG", 4, "j:50 E:140 p:60", 1.12, -3.5},
    {"YES11.OGG", 0, "j:60 E:180 a:120", 1.14, -3.0},
    {"YES12.OGG", 1, "j:50 E:150 s:90 _:50 j:50 E:150 s:90 _:50 j:50 E:180:1.2 s:120", 1.1, -3.0},
    {"YES13.OGG", 2, "j:60 E:210:1.2 s:140", 1.16, -3.0},
    {"YES14.OGG", 3, "j:60 E:170 s:110 _:70 t:50 u:240:1.2", 1.12, -3.0},
    {"YES15.OGG", 4, "j:60 E:260:1.3 s:150", 1.2, -2.5},
    {"NO1.OGG", 0, "n:70 o:140:1.2 U:150", 1.12, -3.0},
    {"NO2.OGG", 1, "n:60 o:110 U:80 _:60 n:60 o:130:1.2 U:120", 1.12, -3.0},
    {"NO3.OGG", 2, "n:70 o:200:1.3 U:160", 1.15, -3.0},
    {"NO4.OGG", 3, "n:60 o:120 U:100 _:90 s:90 t:40 e:150 I:90", 1.1, -3.0},
    {"NO5.OGG", 4, "n:70 o:150 U:140", 1.1, -3.0},
    {"NO6.OGG", 0, "g:40 o:110 U:80 _:30 b:40 A:180:1.2 k:60", 1.12, -3.0},
    {"NO7.OGG", 1, "n:60 o:110 U:70 _:50 n:60 o:110 U:70 _:50 n:60 o:140:1.2 U:120", 1.1, -3.0},
    {"WAIT.OGG", 2, "w:60 e:160:1.2 I:90 t:70", 1.12, -3.0},
    {"WAIT1.OGG", 3, "w:60 e:130 I:70 t:60 _:60 w:60 e:150:1.2 I:80 t:70", 1.1, -3.0},
    {"WAIT2.OGG", 4, "w:60 e:220:1.3 I:90 t:70", 1.15, -3.0},
    {"WAIT3.OGG", 0, "h:50 o:170:1.2 U:60 l:60 d:70", 1.1, -3.0},
    {"WAIT4.OGG", 1, "w:60 e:140 I:80 t:50 _:70 n:60 o:130:1.2 U:110", 1.1, -3.0},
    {"WAIT5.OGG", 2, "w:50 e:120 I:60 t:50 _:50 w:50 e:120 I:60 t:50 _:50 w:60 e:160:1.2 I:80 t:70", 1.1,
     -3.0},
};

// A shouted line in a caller's voice, outdoors.
DgSound Shout(const Caller& sCaller, const char* pszPhones, double dLift, double dFall, double dPeakDb,
              uint64_t uSeed) {
  DgRandom r(uSeed);
  DgVoice sVoice;
  const double dF0 = sCaller.dF0 * (0.97 + 0.06 * r.Unit());
  const double dLength = DgVoiceLength(pszPhones);
  sVoice.sPitch = {{0.0, dF0 * 0.94}, {0.3 * dLength, dF0 * dLift}, {dLength, dF0 * dFall}};
  sVoice.dTract = sCaller.dTract;
  sVoice.dEffort = 0.9 + 0.1 * r.Unit();
  sVoice.dBreath = 0.06;
  sVoice.dJitter = 0.015;
  sVoice.uSeed = r.Next();
  DgSound s;
  s.afLeft = DgVoiceSay(sVoice, pszPhones);
  s.afLeft.resize(s.Frames() + DgSndFrames(0.25), 0.0f);
  DgSndReverb(s, 0.8, 0.12, 0.5);
  DgSndFades(s, 0.0, 0.08);
  DgSndPeakTo(s, dPeakDb);
  return s;
}

// A duck's quacks: a raspy, nasal buzz, each quack dropping in pitch.
DgSound Quacks(int iQuacks, double dGap, uint64_t uSeed) {
  DgRandom r(uSeed);
  DgSound s = DgSndMono(0.3 + dGap * iQuacks);
  for (int i = 0; i < iQuacks; ++i) {
    DgVoice sVoice;
    const double dF0 = 330.0 * (0.92 + 0.16 * r.Unit()) * (i + 1 == iQuacks ? 0.9 : 1.0);
    sVoice.sPitch = {{0.0, dF0 * 1.1}, {0.05, dF0}, {0.2, dF0 * 0.75}};
    sVoice.dTract = 1.55;
    sVoice.dEffort = 1.0;
    sVoice.dBreath = 0.2;
    sVoice.dJitter = 0.06;
    sVoice.uSeed = r.Next();
    DgGrain af = DgVoiceSay(sVoice, "k:30 w:25 A:150:1.2 a:40 k:35");
    // The rasp: the buzz driven hard.
    for (float& f : af) f = (float)std::tanh(f * 5.0) * 0.5f;
    DgSndAdd(s, af, 0.02 + i * dGap * (0.9 + 0.2 * r.Unit()), 1.0 - 0.08 * i, 0.0);
  }
  DgSndFilter(s, DgBiquad::Peak(1400.0, 1.2, 6.0));
  DgSndFilter(s, DgBiquad::HighPass(250.0, 0.7));
  s.afLeft.resize(s.Frames() + DgSndFrames(0.2), 0.0f);
  DgSndReverb(s, 0.9, 0.15, 0.5);
  DgSndFades(s, 0.0, 0.05);
  DgSndPeakTo(s, -4.0);
  return s;
}

}  // namespace

bool DgSoundCall(const std::string& sName, uint64_t uSeed, DgSound* psSound) {
  for (const Call& sCall : kCalls) {
    if (sName == sCall.pszName) {
      *psSound = Shout(kCallers[sCall.iCaller], sCall.pszPhones, sCall.dLift, 0.82, sCall.dPeakDb, uSeed);
      return true;
    }
  }
  if (sName == "NO3_WI.OGG") {
    // A Caribbean batsman: a long open "no", lower, rising then falling away.
    *psSound = Shout({138, 1.06}, "n:70 O:300:1.3 o:110", 1.22, 0.78, -3.0, uSeed);
  } else if (sName == "NOBALL_1.OGG") {
    // The umpire: a deliberate "no ball", the second word drawn out. One umpire for both of
    // the pack's copies (the ground's is this call heard across the field), so one seed.
    *psSound = Shout({128, 1.05}, "n:80 o:150 U:90 b:45 O:420:1.3 l:190", 1.15, 0.8, -3.0, 0x0B0A11u);
  } else if (sName == "QUACK1.OGG") {
    *psSound = Quacks(3, 0.26, uSeed);
  } else if (sName == "QUACK2.OGG") {
    *psSound = Quacks(5, 0.2, uSeed);
  } else {
    return false;
  }
  return true;
}
