// Quick simulation of balls, overs, innings and matches.
#include "lib/match/sim/sim.h"

#include <cmath>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/match/career/career.h"
#include "lib/match/clock/clock.h"
#include "lib/match/database/database.h"
#include "lib/match/endover/endover.h"
#include "lib/match/perball/perball.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"
#include "lib/overlay/overlay.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr uint16_t kTeamSriLanka = 32;

int IsUnlimited(const CRICKETMATCH* m) { return m->m_sOversLimit == -1; }
int Innings(const CRICKETMATCH* m) { return m->m_cInnings & 3; }

// The out-score rule is par (a batsman's out score near his expected average) against an
// attack expecting about 25 runs a wicket, and reads every run above that three times over:
// in the class the pitch draws, in the multiplier and in the spread. The generated attacks
// of the test nations expect about 38 a wicket between them (their ratings serve the played
// match), so a simulated match without an overs limit reads the attack this much lower;
// otherwise every batsman of a five-day match is drawn two to three times his average and
// nearly every such match runs out of days. A played match draws as before. (13 left the
// first innings of a simulated Test near 400 once its scoring ran at Test speed; 15 keeps
// it near 380 and about one Test in twenty drawn, as the played match.)
constexpr int kUnlimitedAttackShift = 14;
// The county attacks expect 50-56 runs a wicket (the nations' about 38), so even shifted
// they drew every batsman far past his average and every simulated county match ran out
// of days. Above this knee the attack of a match of fewer than five days reads only this
// share (per cent) of each further run before the shift: county matches then end drawn
// about two in five, as real ones do. Five-day matches keep the plain shift (their draws
// are already fewer than real Tests').
constexpr int kUnlimitedAttackKnee = 38;
constexpr int kUnlimitedAttackAboveKnee = 15;

// A limited-overs batsman's out score, per cent of the rule's: at the rule's own a one-day
// side lost four wickets an innings where real sides lose seven or eight (the overs end
// before most batsmen reach their out score). At 45 they lose seven or eight.
constexpr int kLimitedOutScore = 45;
// The scoring odds of a ball (see the wrapped product below): about 1 - 65536 / K of the
// balls score. The first figures (94000 for matches of more than twenty overs, 84000 and
// 75000 for unlimited ones) ran one-day matches at 4.4 an over and Tests at 2.7, where the
// played match and real cricket run near 5 and 3.3.
constexpr uint32_t kScoringOneDay = 101000u;
constexpr uint32_t kScoringLong = 86500u;
constexpr uint32_t kScoringLongTrailing = 77000u;

// How a simulated wicket falls (SimulateBallOutcome), as the played match and real cricket
// share them out: of a hundred draws the first three are a stumping off a spinner (else a
// catch), then run-outs, catches, bowled and leg before, each above the last's bound, with
// rows of their own for one-day matches and the longer ones. The first bounds gave one-day
// matches one run-out in seven wickets (real cricket one in twelve) and both too few caught.
// The keeper's share (per cent) of the catches: with the catch drawn among the eleven he
// took one in eleven, some 4 % of the wickets, where a keeper takes a fifth of one-day
// catches and some 30 % of Test catches.
constexpr int kKeeperCatchShareOneDay = 15;
constexpr int kKeeperCatchShareLong = 25;

// The multiplier of the out score (2 to 5): the class the pitch kind gives the draw a, which
// falls as the attack's expected average A rises. iDraw: 0..32767.
int BatsmansEase(int iPitchKind, int A, int iDraw) {
  const int a = (((35 - A) * 4096 + iDraw) * 100) >> 16;
  int c;
  switch (iPitchKind) {
    case 0: case 8: c = a < 20 ? 2 : a < 30 ? 1 : 0; break;
    case 1: c = a < 10 ? 1 : 0; break;
    case 2: case 9: c = a < 20 ? 3 : a < 30 ? 2 : a < 40 ? 1 : 0; break;
    case 3: case 5: c = a < 10 ? 5 : a < 15 ? 4 : a < 20 ? 3 : a < 25 ? 2 : a < 30 ? 1 : 0; break;
    case 4: case 6: case 7: c = a < 10 ? 4 : a < 15 ? 3 : a < 20 ? 2 : a < 30 ? 1 : 0; break;
    default: c = 1; break;
  }
  return (10 * c) / 14 + 2;
}

// The field is a template argument: added several times a simulated ball, each use folds
// to a few instructions.
template <PLAYERFIELD f>
void AddField(CRICKETPLAYER* p, int iAdd) {
  if (p == nullptr) return;
  int64_t v = (int64_t)PlayerFieldGet(p, f) + iAdd;
  int64_t vMax = (int64_t)PlayerFieldMask(f);
  if (v < 0) v = 0;
  if (v > vMax) v = vMax;
  PlayerFieldSet(p, f, (uint32_t)v);
}

// The entry's place in the row of kLineupSize entries; 0 for one outside it.
int IndexInRow(CRICKETPLAYER* pRow, const CRICKETPLAYER* p) {
  if (pRow == nullptr || p == nullptr) return 0;
  const uintptr_t uOffset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(pRow);
  if (uOffset >= kLineupSize * sizeof(CRICKETPLAYER) || uOffset % sizeof(CRICKETPLAYER) != 0) return 0;
  return (int)(uOffset / sizeof(CRICKETPLAYER));
}

// The runs total of each wagon wheel of the match record, kept while a whole match is
// simulated: meanwhile only the simulation writes the wheels, so a total is added to as
// shots go in rather than summed every ball. A total holds for the count it was taken at.
struct WHEELRUNS {
  uint32_t uCount;
  int iSum;
  bool bKnown;
};
struct WHEELRUNSKEPT {
  const CRICKETMATCH* pMatch;   // nullptr: totals are not kept
  WHEELRUNS as[2 * 2 * kLineupSize];
};
WHEELRUNSKEPT s_sWheelRuns;

WHEELRUNS* KeptWheelRuns(const MATCHWAGONWHEEL* psWheel) {
  const CRICKETMATCH* m = s_sWheelRuns.pMatch;
  if (m == nullptr) return nullptr;
  const MATCHWAGONWHEEL* psFirst = &m->m_asWagonWheel[0][0][0];
  if (psWheel < psFirst || psWheel >= psFirst + 2 * 2 * kLineupSize) return nullptr;
  return &s_sWheelRuns.as[psWheel - psFirst];
}

// Totals are kept from here until the match is over.
void KeepWheelRuns(const CRICKETMATCH* m) {
  s_sWheelRuns.pMatch = m;
  for (WHEELRUNS& r : s_sWheelRuns.as) r.bKnown = false;
}

// Appends shots to a wagon-wheel block; a shot carries at most 15 runs in its flags, so a
// larger amount is spread over several shots at the same place. The block keeps its
// reserved last pair free. psKept: the wheel's kept total (KeptWheelRuns).
void WagonWheelAdd(MATCHWAGONWHEEL* psWheel, WHEELRUNS* psKept, int iX, int iZ, int iRuns, int iBoundary) {
  // A shot goes in below the count summed, so its runs add to a total kept for that count.
  const bool bTotal = psKept != nullptr && psKept->bKnown && psKept->uCount == psWheel->m_uCount;
  int iAdded = 0;
  while (iRuns > 0 && psWheel->m_uCount < (uint32_t)kMatchWagonShotsUsed) {
    int n = iRuns > 15 ? 15 : iRuns;
    uint32_t k = psWheel->m_uCount++;
    psWheel->m_acShot[k][0] = (int8_t)iX;
    psWheel->m_acShot[k][1] = (int8_t)iZ;
    uint8_t ucFlags = (uint8_t)(n << 4);
    if (iBoundary == 4) ucFlags |= 1;
    if (iBoundary == 6) ucFlags |= 2;
    psWheel->m_aucFlags[k] = ucFlags;
    iAdded += n;
    iRuns -= n;
  }
  if (psKept != nullptr) {
    psKept->bKnown = bTotal;
    psKept->uCount = psWheel->m_uCount;
    psKept->iSum += iAdded;
  }
}

// The striker's wheel of the innings; iSide and iPair are its graph side and innings pair.
MATCHWAGONWHEEL* StrikerWheel(CRICKETMATCH* m, int iSide, int iPair, int* piPosition) {
  int iPos = MatchGetStrikerPosition(m);
  if (iPos < 0 || iPos >= kLineupSize) iPos = 0;
  if (piPosition) *piPosition = iPos;
  return &m->m_asWagonWheel[iSide][iPair][iPos];
}

}  // namespace

int MatchRandom(void) { return (int)(RpRandomMT() & 0x7fffffffu); }

int MatchGetBowlerCategory(int iBowlerType) {
  static const int kCategory[kBowlerTypeCount] = {2, 3, 3, 2, 4, 1, 5, 4, 1, 5};
  if (iBowlerType < 0 || iBowlerType >= (int)kBowlerTypeCount) return 0;
  return kCategory[iBowlerType];
}

void CalcAutoBowlAvg(void) {
  CRICKETMATCH* m = MatchGetRecord();
  int n = IsUnlimited(m) ? 4 : 5;
  int iSum = 0;
  for (int i = 0; i < n; ++i) {
    CRICKETPLAYER* p = MatchGetBowlerOption(m, i);
    if (p == nullptr) continue;
    int v = PlayerRatingToBowlingAverage(PlayerGetRating(p), (int)m->m_iHomeTeamLevel);
    iSum += v;
    if (PlayerFieldGet(p, playerfield::kStar)) iSum -= v / 10;
  }
  int a = (int)((uint32_t)iSum / (uint32_t)n);
  if (IsUnlimited(m) && MatchIsHomeTeamBowling(m)) a -= 1;
  int d = MatchGetInningsRuns(m, 0) - MatchGetInningsRuns(m, 1);
  if (m->m_ucFollowOn) d = -d;
  if (Innings(m) == 2) a += d / -100;
  if (Innings(m) == 3) a += (MatchGetInningsRuns(m, 2) + d) / -100;
  m->m_sAutoBowlAverage = (int16_t)a;
}

void CalcRunRate(void) {
  CRICKETMATCH* m = MatchGetRecord();
  static const int kLow[10] = {4, 0, 7, 12, 0, 0, 0, 0, 4, 7};
  static const int kHigh[10] = {10, 6, 15, 19, 19, 19, 19, 19, 10, 15};
  int k = m->m_ucPitchKind;
  int f;
  if (IsUnlimited(m)) {
    f = (k == 0 || k == 1 || k == 8) ? 10 : (k == 2 || k == 9) ? 15 : 20;
    f += (5 - (int)m->m_ucDays) * 8;
    // Kinds without bounds take the widest ones rather than drawing for ever.
    int iLow = k < 10 ? kLow[k] : 0, iHigh = k < 10 ? kHigh[k] : 19;
    int c = 255;
    while (c < iLow || c > iHigh) c = MatchRandom() & 31;
    f += c;
  } else {
    f = (k == 0 || k == 1 || k == 8) ? 10 : (k == 2 || k == 9) ? 20 : 30;
    f += m->m_sOversLimit == 10 ? 65 : 45 - m->m_sOversLimit / 2;
  }
  f += 20;
  int iTotal = m->m_asSimFactor[0] + f;
  m->m_asSimFactor[0] = (int16_t)(iTotal > 32767 ? 32767 : iTotal);
}

void CalcWhenBatsmanIsOut(int iPosition) {
  CRICKETMATCH* m = MatchGetRecord();
  const int iKind = m->m_ucPitchKind;
  const int iDraw = MatchRandom() & 32767;
  // The settle mark is the played match's. It takes the same draw but not the attack: read
  // through the ease, every point of the attack's average moved the share of settled
  // batsmen by an eighth, so one side batted for ever and the other collapsed.
  const bool bSettles = iDraw < (int)(kPlayedSettleChance * 32768.0);
  int A = m->m_sAutoBowlAverage;
  if (IsUnlimited(m) && m->m_iPlayMode == 2) {
    if (m->m_ucDays < 5 && A > kUnlimitedAttackKnee)
      A = kUnlimitedAttackKnee + (A - kUnlimitedAttackKnee) * kUnlimitedAttackAboveKnee / 100;
    A -= kUnlimitedAttackShift;
  }
  const int u = BatsmansEase(iKind, A, iDraw);
  int g = u * (MatchRandom() & 127) + A - 70;
  if (g <= 0) g = MatchRandom() & 7;
  CRICKETPLAYER* b = FindBatterOfType((uint32_t)iPosition);
  if (b == nullptr) {
    LogPrintf("(CalcWhenBatsmanIsOut) : no batsman at position %d\n", iPosition);
    return;
  }
  if (bSettles) b->m_uSpecial |= 1u << 17;
  else b->m_uSpecial &= ~(1u << 17);
  int iRating = (int)PlayerFieldGet(b, playerfield::kBattingSkill);
  int mm = PlayerRatingToBattingAverage(PlayerRatingToPercent(iRating), (int)m->m_iHomeTeamLevel);
  if (!IsUnlimited(m) && m->m_iBattingTeam == kTeamSriLanka) mm += 25;
  if (PlayerFieldGet(b, playerfield::kStar)) mm += mm / 10;
  if (IsUnlimited(m)) {
    if (MatchIsHomeTeamBatting(m)) mm += 1;
  } else if (mm > 8) {
    mm -= mm >> 3;
  }
  int t = ((A + mm - 35) * 256) / 100;
  if (t <= 0) g = MatchRandom() & 7;
  int w = (t * g >= 256) ? (t * g) >> 8 : (MatchRandom() & 7);
  // Unlimited matches count as longer than twenty overs.
  if (IsUnlimited(m) || m->m_sOversLimit > 20) w += MatchRandom() & 31;
  if (!IsUnlimited(m)) w = w * kLimitedOutScore / 100;
  if (w > 32767) w = 32767;
  if (iPosition == 1 || iPosition == 2) m->m_asSimFactor[iPosition] = (int16_t)w;
}

namespace {
// Asked about most balls of a long simulated match: inline there.
inline int IsTrailingBadly(const CRICKETMATCH* m) {
  if (m->m_ucDays <= 2) return 0;
  return ((int)m->m_ucDays - m->m_cDay) * 100 + 150 < MatchGetDeficit(m);
}
}  // namespace

int MatchIsTrailingBadly(void) { return IsTrailingBadly(MatchGetRecord()); }

namespace {

int WheelRuns(const MATCHWAGONWHEEL* w) {
  uint32_t n = w->m_uCount < (uint32_t)kMatchWagonShots ? w->m_uCount : (uint32_t)kMatchWagonShots;
  // Asked every ball, over up to 600 shots: the runs nibbles are added eight flags a word
  // into byte lanes (a lane holds seventeen nibbles of at most 15), and the lanes are summed
  // across once per seventeen words.
  int iSum = 0;
  uint32_t k = 0;
  while (k + 8 <= n) {
    uint64_t uLanes = 0;
    for (int iWord = 0; iWord < 17 && k + 8 <= n; ++iWord, k += 8) {
      uint64_t uFlags;
      memcpy(&uFlags, &w->m_aucFlags[k], sizeof(uFlags));
      uLanes += (uFlags >> 4) & 0x0F0F0F0F0F0F0F0Full;
    }
    // Byte lanes folded into four 16-bit lanes (at most 510 each), whose sum the product
    // gathers in its top 16 bits.
    uLanes = (uLanes & 0x00FF00FF00FF00FFull) + ((uLanes >> 8) & 0x00FF00FF00FF00FFull);
    iSum += (int)((uLanes * 0x0001000100010001ull) >> 48);
  }
  for (; k < n; ++k) iSum += w->m_aucFlags[k] >> 4;
  return iSum;
}

// The wheel's runs where no total is kept for its count: summed, and kept from here.
__attribute__((noinline)) int SumWheelRuns(const MATCHWAGONWHEEL* w, WHEELRUNS* psKept) {
  const int iSum = WheelRuns(w);
  if (psKept != nullptr) *psKept = WHEELRUNS{w->m_uCount, iSum, true};
  return iSum;
}

// Every simulated ball: inline, with the summing and the shot added out of line. psKept:
// the wheel's kept total (KeptWheelRuns).
inline void ReconcileStrikersWheel(MATCHWAGONWHEEL* w, WHEELRUNS* psKept, CRICKETPLAYER* s) {
  const int iSum = psKept != nullptr && psKept->bKnown && psKept->uCount == w->m_uCount ? psKept->iSum
                                                                                       : SumWheelRuns(w, psKept);
  const int iRuns = (int)PlayerFieldGet(s, matchfield::kRuns);
  if (iSum < iRuns) [[unlikely]] WagonWheelAdd(w, psKept, 10, 10, iRuns - iSum, 0);
}

}  // namespace

void MatchReconcileWagonWheel(void) {
  CRICKETPLAYER* s = FindBatterOfType(BATTER_STRIKER);
  if (s == nullptr) return;
  CRICKETMATCH* m = MatchGetRecord();
  MATCHWAGONWHEEL* psWheel = StrikerWheel(m, MatchGetGraphSide(m) & 1, (Innings(m) / 2) & 1, nullptr);
  ReconcileStrikersWheel(psWheel, KeptWheelRuns(psWheel), s);
}

namespace {
// Every scoring shot of a simulated ball: inline there.
inline void AddBallToGraphs(CRICKETMATCH* m, int iSide, int iPair, int iPosition) {
  int iSlot = 2 * (iSide & 1) + (iPair & 1);
  int iWk = MatchGetWicketsDown(m);
  if (iPosition >= 0 && iPosition < kLineupSize && iWk >= 0 && iWk < kMatchWicketsPerInnings) {
    int v = m->m_aucBatsmanShare[iSlot][iPosition][iWk] + m->m_usBallRuns;
    m->m_aucBatsmanShare[iSlot][iPosition][iWk] = (uint8_t)(v > 255 ? 255 : v);
  }
  if (!IsUnlimited(m)) {
    int o = m->m_asOvers[Innings(m)];
    if (o >= 0 && o < kMatchGraphOvers) {
      int16_t& r = m->m_asOverRuns[iSide & 1][iPair & 1][o];
      r = (int16_t)(r < 0 ? m->m_usBallRuns : r + m->m_usBallRuns);
    }
  }
}
}  // namespace

void MatchAddBallToGraphs(int iSide, int iPair, int iPosition) { AddBallToGraphs(MatchGetRecord(), iSide, iPair, iPosition); }

namespace {

// What the balls of one over look up and what stays put between them. Nothing in an over
// changes who bowls, the innings or the cards; the striker (and his wheel) stays until the
// batsmen change ends or a wicket falls, when the over forgets him.
struct OVERPLAYERS {
  int iSide, iPair;                // graph side and innings pair of the innings
  const CRICKETPLAYER* pNoted;     // the bowler a ball of this over entered among the bowlers used
  CRICKETPLAYER* pBowler;          // the bowler found (nullptr: looked up at the next ball)
  CRICKETPLAYER* pStriker;         // the striker found (nullptr: looked up at the next ball)
  MATCHWAGONWHEEL* psWheel;        // his wheel, its kept total and his position in the batting card
  WHEELRUNS* psKept;
  int iWheelPos;
  CRICKETPLAYER* pBatsman1;        // batsman 1 found by the over (nullptr: looked up when asked)
};

OVERPLAYERS OverPlayersOf(const CRICKETMATCH* m) {
  return OVERPLAYERS{MatchGetGraphSide(m) & 1, (Innings(m) / 2) & 1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr};
}

// After a change of ends or a wicket.
void ForgetStriker(OVERPLAYERS* pk) {
  pk->pStriker = nullptr;
  pk->psWheel = nullptr;
  pk->psKept = nullptr;
  pk->iWheelPos = 0;
  pk->pBatsman1 = nullptr;
}

// The ball's outcome; answers the striker it found at the crease (nothing in the outcome
// changes who is on strike), or nullptr when it found none, and the bowler it found
// (nothing in it changes who bowls). The bowler joins his side's bowlers used unless an
// earlier ball of the over entered him (entering him again changes nothing). pk: the over's
// players as earlier balls found them, or nullptr for a ball on its own.
CRICKETPLAYER* SimulateBallOutcome(CRICKETMATCH* m, CRICKETPLAYER** ppBowler, OVERPLAYERS* pk = nullptr) {
  if (m == nullptr) return nullptr;
  OVERPLAYERS sOwn;
  if (pk == nullptr) {
    sOwn = OverPlayersOf(m);
    pk = &sOwn;
  }
  const int iSide = pk->iSide, iPair = pk->iPair;
  CRICKETPLAYER* pBowler = pk->pBowler;
  if (pBowler == nullptr) {
    pBowler = MatchGetBowler1(m);
    pk->pBowler = pBowler;
    if (pBowler != nullptr && pBowler != pk->pNoted) IgAddToBowlersUsed(MatchGetSide(m, m->m_iBowlingTeam), pBowler->m_usId);
    pk->pNoted = pBowler;
  }
  *ppBowler = pBowler;
  // The striker the wheel is reconciled for is the one who faces (found once), and his
  // wheel is the one a scoring shot goes to (nothing below changes the striker).
  CRICKETPLAYER* s = pk->pStriker;
  int iWheelPos = pk->iWheelPos;
  MATCHWAGONWHEEL* psWheel = pk->psWheel;
  WHEELRUNS* psKept = pk->psKept;
  if (s == nullptr) {
    s = FindBatterOfType(BATTER_STRIKER);
    if (s != nullptr) {
      psWheel = StrikerWheel(m, iSide, iPair, &iWheelPos);
      psKept = KeptWheelRuns(psWheel);
      pk->pStriker = s;
      pk->psWheel = psWheel;
      pk->psKept = psKept;
      pk->iWheelPos = iWheelPos;
    } else {
      s = FindBatterOfType(BATTER_STRIKER);
    }
  }
  if (s == nullptr) {
    LogPrintf("(MatchSimulateBallOutcome) : no batsman at the crease\n");
    return nullptr;
  }
  if (psWheel != nullptr) ReconcileStrikersWheel(psWheel, psKept, s);

  int w = m->m_asSimFactor[1];
  int bAttack = 0;
  if (IsUnlimited(m)) {
    int r = MatchRandom();
    int iMul = w >= 151 ? 16384 + (r & 16383) : w >= 101 ? 24576 + (r & 8191)
             : w >= 51 ? 28672 + (r & 4095) : 32768;
    w = (int)(((int64_t)iMul * w) / 32768);
  } else {
    int L = m->m_sOversLimit > 0 ? m->m_sOversLimit : 1;
    int o = m->m_asOvers[Innings(m)];
    if (o < L / 2) {
      w = ((L - o) * w * 2) / L;
    } else {
      int D = MatchGetDeficit(m);
      int b = (L - o) * 6 - m->m_sOverBalls;
      int T = 6 * L;
      if (Innings(m) == 0) {
        int rr = o > 0 ? (6 * D) / (6 * o) : 0;
        float f = (float)(T - b) / (float)T;
        if (L <= 20)
          bAttack = (f < 0.2f && rr < 6) || (f < 0.4f && rr < 4) || (f < 0.6f && rr < 5) || (f < 0.8f && rr < 10);
        else
          bAttack = (f > 0.98f && rr < 5) || (f > 0.95f && rr < 4) || (f > 0.9f && rr < 3) || (f > 0.8f && rr < 2);
      } else {
        bAttack = b < T / 8 || b <= 0 || (6 * D) / b > 7;
      }
    }
    if (bAttack) {
      int r1 = MatchRandom();
      int r2 = MatchRandom() & (Innings(m) == 0 ? 7 : 3);
      w = w + ((r2 * w) >> 4) - (((r1 & 15) * w) >> 4);
    }
  }

  if ((uint32_t)w <= PlayerFieldGet(s, matchfield::kRuns)) {
    int r = MatchRandom() % 100;
    uint8_t ucKind;
    if (r < 3) {
      int iCat = pBowler ? MatchGetBowlerCategory((int)PlayerFieldGet(pBowler, playerfield::kBowlerType)) : 0;
      ucKind = (iCat == 3 || iCat == 4) ? OUT_STUMPED : OUT_CAUGHT;
    } else if (m->m_ucDays < 2) {
      ucKind = r > 87 ? OUT_LBW : r > 68 ? OUT_BOWLED : r > 10 ? OUT_CAUGHT : OUT_RUNOUT;
    } else {
      ucKind = r > 85 ? OUT_LBW : r > 66 ? OUT_BOWLED : r > 5 ? OUT_CAUGHT : OUT_RUNOUT;
    }
    m->m_ucDismissal = ucKind;
    m->m_ucOutBatsman = 1;
    int r2 = MatchRandom();
    if (ucKind == OUT_STUMPED) {
      CRICKETPLAYER* k = FindBowlerOfType(FIELDROLE_KEEPER);
      if (k != nullptr) {
        AddField<matchfield::kStumpings>(k, 1);
        m->m_sCatcherId = (int16_t)k->m_usId;
      }
    } else if (ucKind == OUT_CAUGHT) {
      // The keeper takes his share of the catches; the rest go to anyone in the side.
      CRICKETPLAYER* pRow = MatchGetBowlingCard(m);
      const int iShare = m->m_ucDays < 2 ? kKeeperCatchShareOneDay : kKeeperCatchShareLong;
      CRICKETPLAYER* k = MatchRandom() % 100 < iShare ? FindBowlerOfType(FIELDROLE_KEEPER) : nullptr;
      int i = MatchRandom() % 11;
      CRICKETPLAYER* c = k != nullptr ? k : pRow != nullptr ? &pRow[i] : nullptr;
      if (c != nullptr) {
        AddField<matchfield::kCatches>(c, 1);
        m->m_sCatcherId = (int16_t)c->m_usId;
      }
    } else if (ucKind == OUT_RUNOUT) {
      m->m_ucRunsRun = (uint8_t)(r2 & 1);
      m->m_usBallRuns = (uint16_t)(r2 & 1);
      m->m_ucOutBatsman = (uint8_t)(m->m_ucOutBatsman + (r2 & 1));
    }
    return s;
  }

  int r = MatchRandom() & 32767;
  uint32_t K;
  if (!IsUnlimited(m))
    K = m->m_sOversLimit > 20 ? kScoringOneDay : 1000000u;
  else
    K = IsTrailingBadly(MatchGetRecord()) ? kScoringLongTrailing : kScoringLong;
  // The product wraps at 32 bits and is read as signed: the scoring odds rest on it.
  int32_t t = (int32_t)((uint32_t)r * K) >> 16;
  if (bAttack) t /= 3;
  if (t >= m->m_asSimFactor[0]) return s;

  int iStyle = (int)PlayerFieldGet(s, playerfield::kBatMentality);
  int v = ((MatchRandom() & 32767) * 1000) >> 16;
  if (bAttack) {
    iStyle = 0;
    v /= 4;
  }
  int bRunning = iStyle == 0 ? v > 119 : iStyle == 1 ? v >= 80 : iStyle == 2 ? v >= 40 : 1;
  if (!bRunning) {
    int iHalfPosition = (int)((s->m_uPosition >> 7) & 31u);
    if (v < iHalfPosition + 1) {
      int n = (MatchRandom() & 2) + 1;
      m->m_usBallRuns = (uint16_t)n;
      m->m_ucRunsRun = (uint8_t)n;
    } else {
      m->m_ucBatTouched = 1;
      int r6 = MatchRandom() % 100;
      m->m_ucBoundary = ((iStyle == 0 || iStyle == 1) && r6 < 10) || r6 < 5 ? 6 : 4;
      m->m_usBallRuns = m->m_ucBoundary;
    }
  } else {
    int rr = MatchRandom();
    if ((rr & 31) == 31) m->m_ucBodyTouched = 1;
    else if (rr != 0) m->m_ucBatTouched = 1;
    if (MatchRandom() % 100 < 4) m->m_ucNoBall = 1;
    if (MatchRandom() % 100 < 4) {
      m->m_ucWide = 1;
      m->m_sOverWides = (int16_t)(m->m_sOverWides + 1);
      m->m_ucBatTouched = 0;
      m->m_ucBodyTouched = 0;
    }
    if (!m->m_ucBatTouched) {
      m->m_usBallRuns = 1;
      m->m_ucRunsRun = 1;
      int iWk = MatchGetWicketsDown(m);
      uint8_t& uc = m->m_aucPartnershipRuns[2 * iSide + iPair][iWk];
      if (uc < 255) ++uc;
    } else {
      int n = MatchRandom() & 3;
      if (n == 0) n = 1;
      m->m_usBallRuns = (uint16_t)n;
      m->m_ucRunsRun = (uint8_t)n;
    }
  }

  if (m->m_ucBatTouched && m->m_usBallRuns > 0) {
    float d = m->m_ucBoundary == 4 ? RandomFloat(66.0f, 73.0f)
            : m->m_ucBoundary == 6 ? RandomFloat(70.0f, 78.0f) : RandomFloat(5.0f, 60.0f);
    float th = RandomFloat(-3.14159265f, 3.14159265f);
    int x = (int)(cosf(th) * d), z = (int)(sinf(th) * d);
    if (psWheel == nullptr) {
      psWheel = StrikerWheel(m, iSide, iPair, &iWheelPos);
      psKept = KeptWheelRuns(psWheel);
    }
    AddBallToGraphs(MatchGetRecord(), iSide, iPair, iWheelPos);
    int n = m->m_usBallRuns - (m->m_ucNoBall ? 1 : 0);
    if (n > 0) WagonWheelAdd(psWheel, psKept, x, z, n, m->m_ucBoundary);
  }
  return s;
}

// The ball as the simulation plays it; answers the striker the outcome found, if it ran,
// and sets *ppBowler to the bowler it found (nullptr when it found none or did not run).
// pk: the over's players as earlier balls found them, or nullptr.
CRICKETPLAYER* SimulateBall(CRICKETMATCH* m, CRICKETPLAYER** ppBowler, OVERPLAYERS* pk = nullptr) {
  *ppBowler = nullptr;
  m->m_ucDismissal = 0;
  m->m_usBallRuns = 0;
  m->m_ucRunsRun = 0;
  m->m_ucWide = 0;
  m->m_ucNoBall = 0;
  m->m_ucBoundary = 0;
  m->m_ucBatTouched = 0;
  m->m_ucBodyTouched = 0;
  m->m_sCatcherId = 0;
  CRICKETPLAYER* s = nullptr;
  if (m->m_iPlayMode == 2) {
    s = SimulateBallOutcome(m, ppBowler, pk);
    m->m_pLastBowler = m->m_pBowler1;
  } else {
    MatchGetCpuBattingIntent();
  }
  return s;
}

}  // namespace

void MatchSimulateBallOutcome(CRICKETMATCH* m) {
  CRICKETPLAYER* pBowler = nullptr;
  SimulateBallOutcome(m, &pBowler);
}

void MatchSimulateBall(void) {
  CRICKETPLAYER* pBowler = nullptr;
  SimulateBall(MatchGetRecord(), &pBowler);
}

void MatchSimulateOver(void) {
  CRICKETMATCH* m = MatchGetRecord();
  const int i = Innings(m);
  m->m_sOverWides = 0;
  m->m_sOverNoBalls = 0;
  m->m_sOverBalls = 0;
  m->m_usBallRuns = 0;
  const int iBatSlot = MatchGetBattingGraphSlot(m, i) & 3;
  const int iFieldSlot = MatchGetFieldingGraphSlot(m, i) & 3;
  if (!IsUnlimited(m) && m->m_asOvers[i] >= 0 && m->m_asOvers[i] < kMatchGraphOvers)
    m->m_aucOverBowler[iFieldSlot][m->m_asOvers[i]] =
        (uint8_t)IndexInRow(MatchGetBowlingCard(m), MatchGetBowler1(m));
  if (CRICKETPLAYER* p = MatchGetBatsman1(m)) p->m_sOverRuns = 0;
  if (CRICKETPLAYER* p = MatchGetBatsman2(m)) p->m_sOverRuns = 0;
  int iOverRuns = 0;
  OVERPLAYERS sPlayers = OverPlayersOf(m);

  while (m->m_sOverBalls < 6 && !MatchIsDecided() && !m->m_aucDeclared[i]) {
    CRICKETPLAYER* pBowler = nullptr;
    CRICKETPLAYER* s = SimulateBall(m, &pBowler, &sPlayers);
    const int iRuns = m->m_usBallRuns;
    const int bWide = m->m_ucWide, bNoBall = m->m_ucNoBall, bBat = m->m_ucBatTouched;
    iOverRuns += iRuns;
    m->m_asRuns[i] = (int16_t)(m->m_asRuns[i] + iRuns);
    // The bowler the ball found is the one who bowled; he is looked up again (as the
    // lookup reports a broken reference) only when it found none.
    if (pBowler == nullptr) pBowler = MatchGetBowler1(m);
    if (bNoBall) {
      m->m_asNoBalls[i] = (int16_t)(m->m_asNoBalls[i] + (bBat ? 1 : iRuns));
      m->m_sOverNoBalls = (int16_t)(m->m_sOverNoBalls + 1);
    } else if (bWide) {
      m->m_asWides[i] = (int16_t)(m->m_asWides[i] + iRuns);
    }
    if (bWide || bNoBall || bBat) AddField<matchfield::kRunsConceded>(pBowler, iRuns);
    if (!bWide && !bNoBall) {
      AddField<matchfield::kBallsBowled>(pBowler, 1);
      m->m_sOverBalls = (int16_t)(m->m_sOverBalls + 1);
      if (m->m_sOverBalls == 6) {
        if (iOverRuns == 0 && m->m_sOverWides == 0 && m->m_sOverNoBalls == 0)
          AddField<matchfield::kMaidens>(pBowler, 1);
        AddField<matchfield::kOvers>(pBowler, 1);
      }
    }
    if (s == nullptr) s = FindBatterOfType(BATTER_STRIKER);
    AddField<matchfield::kBallsFaced>(s, 1);
    if (bBat && s != nullptr) {
      int n = iRuns;
      if ((bNoBall || bWide) && n > 0) --n;
      AddField<matchfield::kRuns>(s, n);
      if (sPlayers.pBatsman1 == nullptr) sPlayers.pBatsman1 = MatchGetBatsman1(m);
      if (CRICKETPLAYER* b1 = sPlayers.pBatsman1) b1->m_sOverRuns = (int16_t)(b1->m_sOverRuns + n);
      if (m->m_ucBoundary == 4) AddField<matchfield::kFours>(s, 1);
      if (m->m_ucBoundary == 6) AddField<matchfield::kSixes>(s, 1);
    } else if (!bWide && !bNoBall) {
      // A no-ball's runs are already in the no-balls; counting them again as leg byes
      // would make the extras exceed the total.
      m->m_asLegByes[i] = (int16_t)(m->m_asLegByes[i] + iRuns);
    }
    if (!IsUnlimited(m)) {
      int iWk = MatchGetWicketsDown(m);
      int v = m->m_aucPartnershipRuns[iBatSlot][iWk] + iRuns;
      m->m_aucPartnershipRuns[iBatSlot][iWk] = (uint8_t)(v > 255 ? 255 : v);
    }
    if (m->m_ucRunsRun & 1) {
      MatchSwapBatsmen();
      ForgetStriker(&sPlayers);
      m->m_ucOutBatsman = (uint8_t)(m->m_ucOutBatsman == 1 ? 2 : 1);
    }
    if (m->m_ucDismissal) {
      ForgetStriker(&sPlayers);
      sPlayers.pBowler = nullptr;
      CRICKETPLAYER* pOut = FindBatterOfType(m->m_ucOutBatsman);
      MatchOfferOverRuns(m, pOut);
      int iWk = MatchGetInningsWickets(m, i);
      if (pOut != nullptr) ScorecardSetStatus(pOut, m->m_ucDismissal);
      if (iWk >= 0 && iWk < kMatchWicketsPerInnings) m->m_asFallOfWicket[i][iWk] = m->m_asRuns[i];
      m->m_asWickets[i] = (int16_t)(m->m_asWickets[i] + 1);
      if (m->m_eAutoPlay == 2) AutoPlaySet(m, 0, 0);
      if (!IsUnlimited(m) && m->m_asOvers[i] >= 0 && m->m_asOvers[i] < kMatchGraphOvers)
        ++m->m_aucOverWickets[iBatSlot][m->m_asOvers[i]];
      if (m->m_ucDismissal != OUT_RUNOUT && pBowler != nullptr) {
        AddField<matchfield::kWickets>(pBowler, 1);
        if (pOut) pOut->m_sBowlerCreditedId = (int16_t)pBowler->m_usId;
      }
      if ((m->m_ucDismissal == OUT_CAUGHT || m->m_ucDismissal == OUT_STUMPED) && pOut != nullptr) {
        int iCatcher = m->m_sCatcherId;
        if (iCatcher == 0) iCatcher = MatchGetSide(m, m->m_iBowlingTeam)->m_asPlaying[8].m_usId;
        pOut->m_sDismissedById = (int16_t)iCatcher;
      }
      if (m->m_asWickets[i] > 9) {
        MatchStoreInningsSummary();
        break;
      }
      // Nothing reads the best partnerships before the match's end works them out again
      // from the innings as they stand (MatchEndOfMatch), so a simulated wicket only
      // brings the next batsman in.
      MatchBringInNextBatsman();
      MatchInitPartnerships();
      if (CRICKETPLAYER* b1 = MatchGetBatsman1(m)) b1->m_sPrevBatsmanId = pOut ? (int16_t)pOut->m_usId : 0;
      if (CRICKETPLAYER* pIn = FindBatterOfType(m->m_ucOutBatsman)) pIn->m_sOverRuns = 0;
      CalcWhenBatsmanIsOut(m->m_ucOutBatsman);
    }
  }
  // The aggregates are read only between overs and at the match's end: stored once an over.
  MatchStoreInningsSummary();

  MatchOfferOverRuns(m, FindBatterOfType(BATTER_STRIKER));
  if (CRICKETPLAYER* b1 = MatchGetBatsman1(m)) MatchUpdateUserOverBest(m, b1->m_usId, iOverRuns);
  m->m_iRecentIndex = m->m_iRecentIndex + 1 >= kMatchRecentOvers ? 0 : m->m_iRecentIndex + 1;
  if (m->m_iRecentIndex < 0) m->m_iRecentIndex = 0;
  CRICKETPLAYER* pBowler = MatchGetBowler1(m);
  m->m_asRecentBowlers[m->m_iRecentIndex] = pBowler ? (int16_t)pBowler->m_usId : 0;
  m->m_aucRecentOverRuns[m->m_iRecentIndex] = (uint8_t)(iOverRuns > 255 ? 255 : iOverRuns);
}

void MatchSimulateInnings(void) {
  CRICKETMATCH* m = MatchGetRecord();
  MatchInitPartnerships();
  // Every entry of the batting card knows its place; nothing in a simulated innings moves
  // an entry or writes its place, so they are set once an innings.
  if (CRICKETPLAYER* pRow = MatchGetBattingCard(m))
    for (int k = 0; k < kLineupSize; ++k) PlayerFieldSet(&pRow[k], matchfield::kPosition, (uint32_t)k);
  for (;;) {
    MatchAdvanceClockOneOver();
    MatchSimulateOver();
    m->m_sOverOfInnings = (int16_t)(m->m_sOverOfInnings + 1);
    if (MatchEndOfOverCommon()) break;
    if (m->m_sOversLimit != 10 && m->m_sOversLimit != 20) MatchUpdateSessionFlags();
    MatchChangeBowler();
    MatchCheckEndOfDay();
    if (m->m_cDay >= (int)m->m_ucDays) break;
  }
}

int MatchSimulateMatch(void) {
  CRICKETMATCH* m = MatchGetRecord();
  KeepWheelRuns(m);
  MatchKeepRecordQueues(1);
  m->m_ucFinished = 0;
  if (m->m_ucInningsCount < 1 || m->m_ucInningsCount > kMatchInnings) m->m_ucInningsCount = 2;
  while (m->m_cInnings >= 0 && m->m_cInnings < (int)m->m_ucInningsCount) {
    MatchStartInningsCommon(0);
    m->m_iStartBattingTeam = MatchGetBattingTeam(m, 0);
    m->m_iStartBowlingTeam = MatchGetBowlingTeam(m, 0);
    CalcAutoBowlAvg();
    CalcWhenBatsmanIsOut(1);
    CalcWhenBatsmanIsOut(2);
    m->m_asSimFactor[0] = 0;
    CalcRunRate();
    if (m->m_iPlayMode != 2) MatchInningsConditions();
    m->m_sBallAge = 0;
    MatchSimulateInnings();

    if (m->m_cDay == (int)m->m_ucDays) {
      m->m_cDay = (int8_t)(m->m_cDay - 1);
      m->m_asWickets[0] = (int16_t)(-1 - m->m_asWickets[0]);
      break;
    }
    if (MatchIsDecided()) break;
    m->m_iAutoPlayOvers = 0;
    if (m->m_eAutoPlay != 0) AutoPlaySet(m, 0, 0);
    m->m_iResumePoint = 0;
    if (!(m->m_ucLunchTaken && !m->m_ucTeaTaken)) m->m_uClock += 10u * kClockMinute;
    if (m->m_cInnings == 1) MatchFollowOnTest();
    m->m_cInnings = (int8_t)(m->m_cInnings + 1);
  }
  if (m->m_cInnings >= (int)m->m_ucInningsCount) m->m_cInnings = (int8_t)(m->m_ucInningsCount - 1);
  if (m->m_cInnings < 0) m->m_cInnings = 0;
  KeepWheelRuns(nullptr);
  MatchEndOfMatch();
  MatchKeepRecordQueues(0);
  m->m_iResumePoint = 0;
  m->m_ucLive = 0;
  m->m_iPlayMode = 0;
  m->m_ucFinished = 1;
  return 0;
}
