// The player and team database "Frontend/cricket.0.0.10.0.cdf".
//
// Every one of the 69 teams gets a 20-man squad of invented players shaped like a real
// touring party: three openers, five middle-order batsmen, two wicket-keepers, three
// all-rounders (pace, medium and spin), four pace bowlers and three spinners. Skills are
// drawn around the team's strength (a percent), so a test nation's squad is stronger than
// an A side's, and an A side's than a minor side's; careers follow from the skills (batting
// averages from batting skill, bowling averages and strike rates from the bowling rating,
// matches from experience), with tests counted inside first-class and one-day
// internationals inside one-day cricket, as scorers do.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "tools/datagen/datagen.h"

namespace {

using namespace playerfield;

// The file is the little-endian image of the records in memory.
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t kDatabaseSeed = 0x7A4E5641u;  // fixed: the demo database never changes
constexpr uint16_t kFirstPlayerId = 101;

// Formats a team's players have careers in.
constexpr int kFmtTest = 1, kFmtOdi = 2, kFmtFirstClass = 4, kFmtOneDay = 8;
constexpr int kFmtAll = kFmtTest | kFmtOdi | kFmtFirstClass | kFmtOneDay;
constexpr int kFmtDomestic = kFmtFirstClass | kFmtOneDay;
constexpr int kFmtAssociate = kFmtOdi | kFmtFirstClass | kFmtOneDay;

// How long careers run, by kind of team.
enum E_Experience : int { EXP_TEST_NATION, EXP_HISTORIC, EXP_ASSOCIATE, EXP_A_SIDE,
                          EXP_DOMESTIC, EXP_INVITATIONAL, EXP_NEW };

struct TEAMPROFILE {
  int iStrength;          // percent around which the squad's skills are drawn
  uint32_t uNation;       // nation bit of its players (kNationNone for none)
  E_DgNameStyle eNames;
  int iFormats;
  E_Experience eExperience;
};

constexpr uint32_t kAus = 1, kBan = 2, kCan = 4, kEng = 8, kInd = 16, kKen = 32, kNam = 64,
                   kNed = 128, kNzl = 256, kPak = 512, kSaf = 1024, kSri = 2048, kWin = 4096,
                   kZim = 8192, kNone = kNationNone;

// Test nations run from 62 (the newest) to 84; A sides 56-60 and invitational sides 50-54
// sit below every test nation; first-class domestic sides 54-62; associates 45-50.
const TEAMPROFILE kProfiles[kTeamCount] = {
    /*  0 Australia          */ {84, kAus, DGNAME_ANGLO, kFmtAll, EXP_TEST_NATION},
    /*  1 Bangladesh         */ {62, kBan, DGNAME_SOUTH_ASIAN, kFmtAll, EXP_TEST_NATION},
    /*  2 Border             */ {55, kSaf, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /*  3 Canada             */ {46, kCan, DGNAME_ANGLO, kFmtAssociate, EXP_ASSOCIATE},
    /*  4 Canterbury         */ {57, kNzl, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /*  5 Derbyshire         */ {55, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /*  6 Durham             */ {56, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /*  7 England            */ {78, kEng, DGNAME_ANGLO, kFmtAll, EXP_TEST_NATION},
    /*  8 Essex              */ {58, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /*  9 Gauteng            */ {58, kSaf, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 10 Glamorgan          */ {56, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 11 Gloucestershire    */ {57, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 12 Hampshire          */ {57, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 13 India              */ {79, kInd, DGNAME_SOUTH_ASIAN, kFmtAll, EXP_TEST_NATION},
    /* 14 Kent               */ {57, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 15 Kenya              */ {50, kKen, DGNAME_EAST_AFRICAN, kFmtAssociate, EXP_ASSOCIATE},
    /* 16 Lancashire         */ {59, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 17 Leicestershire     */ {55, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 18 Middlesex          */ {58, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 19 Minor Counties     */ {48, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 20 Namibia            */ {45, kNam, DGNAME_ANGLO, kFmtAssociate, EXP_ASSOCIATE},
    /* 21 Netherlands        */ {47, kNed, DGNAME_ANGLO, kFmtAssociate, EXP_ASSOCIATE},
    /* 22 New South Wales    */ {62, kAus, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 23 New Zealand        */ {74, kNzl, DGNAME_ANGLO, kFmtAll, EXP_TEST_NATION},
    /* 24 Northamptonshire   */ {56, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 25 Northern Districts */ {56, kNzl, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 26 Nottinghamshire    */ {57, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 27 Pakistan           */ {77, kPak, DGNAME_SOUTH_ASIAN, kFmtAll, EXP_TEST_NATION},
    /* 28 Queensland         */ {61, kAus, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 29 Somerset           */ {57, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 30 South Africa       */ {80, kSaf, DGNAME_ANGLO, kFmtAll, EXP_TEST_NATION},
    /* 31 South Australia    */ {60, kAus, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 32 Sri Lanka          */ {75, kSri, DGNAME_SOUTH_ASIAN, kFmtAll, EXP_TEST_NATION},
    /* 33 Surrey             */ {60, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 34 Sussex             */ {58, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 35 Tasmania           */ {59, kAus, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 36 Trinidad           */ {54, kWin, DGNAME_CARIBBEAN, kFmtDomestic, EXP_DOMESTIC},
    /* 37 Victoria           */ {61, kAus, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 38 Warwickshire       */ {58, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 39 West Indies        */ {73, kWin, DGNAME_CARIBBEAN, kFmtAll, EXP_TEST_NATION},
    /* 40 Western Australia  */ {61, kAus, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 41 Worcestershire     */ {56, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 42 Yorkshire          */ {59, kEng, DGNAME_ANGLO, kFmtDomestic, EXP_DOMESTIC},
    /* 43 Zimbabwe           */ {66, kZim, DGNAME_ANGLO, kFmtAll, EXP_TEST_NATION},
    /* 44 Australia A        */ {60, kAus, DGNAME_ANGLO, kFmtDomestic, EXP_A_SIDE},
    /* 45 India A            */ {58, kInd, DGNAME_SOUTH_ASIAN, kFmtDomestic, EXP_A_SIDE},
    /* 46 Pakistan A         */ {57, kPak, DGNAME_SOUTH_ASIAN, kFmtDomestic, EXP_A_SIDE},
    /* 47 South Africa A     */ {58, kSaf, DGNAME_ANGLO, kFmtDomestic, EXP_A_SIDE},
    /* 48 West Indies A      */ {56, kWin, DGNAME_CARIBBEAN, kFmtDomestic, EXP_A_SIDE},
    /* 49 Chairman's XI      */ {54, kNone, DGNAME_ANGLO, kFmtDomestic, EXP_INVITATIONAL},
    /* 50 B. President's XI  */ {50, kNone, DGNAME_SOUTH_ASIAN, kFmtDomestic, EXP_INVITATIONAL},
    /* 51 Duke's XI          */ {53, kNone, DGNAME_ANGLO, kFmtDomestic, EXP_INVITATIONAL},
    /* 52 Governor's XI      */ {51, kNone, DGNAME_CARIBBEAN, kFmtDomestic, EXP_INVITATIONAL},
    /* 53 Minister's XI      */ {52, kNone, DGNAME_SOUTH_ASIAN, kFmtDomestic, EXP_INVITATIONAL},
    /* 54 V. Chancellor's XI */ {50, kNone, DGNAME_EAST_AFRICAN, kFmtDomestic, EXP_INVITATIONAL},
    /* 55 Australia (1980s)  */ {82, kAus, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 56 England (1980s)    */ {77, kEng, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 57 West Indies (1980s)*/ {86, kWin, DGNAME_CARIBBEAN, kFmtAll, EXP_HISTORIC},
    /* 58 All Stars          */ {88, kNone, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 59 All Time Australia */ {90, kAus, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 60 All Time England   */ {86, kEng, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 61 All Time N. Zealand*/ {80, kNzl, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 62 All Time S. Africa */ {86, kSaf, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 63 All Time Squad     */ {92, kNone, DGNAME_ANGLO, kFmtAll, EXP_HISTORIC},
    /* 64 Robots             */ {80, kNone, DGNAME_ROBOT, kFmtDomestic, EXP_NEW},
    /* 65 User Team 1        */ {60, kNone, DGNAME_ANGLO, kFmtDomestic, EXP_NEW},
    /* 66 User Team 2        */ {60, kNone, DGNAME_CARIBBEAN, kFmtDomestic, EXP_NEW},
    /* 67 User Team 3        */ {60, kNone, DGNAME_SOUTH_ASIAN, kFmtDomestic, EXP_NEW},
    /* 68 User Team 4        */ {60, kNone, DGNAME_EAST_AFRICAN, kFmtDomestic, EXP_NEW},
};

// --- Squad shape -------------------------------------------------------------------------

enum E_Role : int { ROLE_OPENER, ROLE_MIDDLE, ROLE_KEEPER, ROLE_AR_PACE, ROLE_AR_MEDIUM,
                    ROLE_AR_SPIN, ROLE_PACE, ROLE_SPIN };

// Squad slots; within a role the better player comes first (the squad is sorted so).
enum E_Slot : int { O1, O2, O3, M1, M2, M3, M4, M5, K1, K2, AP, AM, AS, P1, P2, P3, P4,
                    S1, S2, S3 };
const E_Role kSlotRoles[kSquadSize] = {
    ROLE_OPENER, ROLE_OPENER, ROLE_OPENER, ROLE_MIDDLE, ROLE_MIDDLE, ROLE_MIDDLE, ROLE_MIDDLE,
    ROLE_MIDDLE, ROLE_KEEPER, ROLE_KEEPER, ROLE_AR_PACE, ROLE_AR_MEDIUM, ROLE_AR_SPIN,
    ROLE_PACE, ROLE_PACE, ROLE_PACE, ROLE_PACE, ROLE_SPIN, ROLE_SPIN, ROLE_SPIN};

// Skill levels of a role, in percent. Bowling and fielding sit a fixed step from the team's
// strength; batting is the role's level in a side of strength kBatStrength and follows the
// team's strength only part of the way, the tail least: a weak nation's openers fall well
// short of a strong one's, while number elevens everywhere make a few runs.
// The bowling steps are set by how matches play, not by the expected averages alone: the
// match settles a new batsman in only against attacks whose expected average is in the
// thirties, so a test attack rates a few runs a wicket above its real-life figures. Set four
// points higher, test wickets fell every 40 balls instead of every 60-70.
constexpr int kBatStrength = 80;
struct ROLESHAPE {
  int iBat;
  double dBatFollow;      // share of the team's strength above or below kBatStrength
  int iBowl;
  int iField;
  int iBatClass;          // condition word: opener, middle, lower order, tail
  double dLongOvers;      // overs per first-class match
  double dShortOvers;     // overs per one-day match
  double dLongInnings;    // innings per first-class match
  double dShortInnings;   // innings per one-day match
  double dNotOut;         // share of innings not out
};

const ROLESHAPE kRoleShapes[] = {
    /* opener     */ {92, 0.7, -38, -2, kBatOpener, 0.4, 0.1, 1.85, 0.97, 0.06},
    /* middle     */ {92, 0.7, -34, 0, kBatMiddleOrder, 1.5, 0.6, 1.8, 0.93, 0.10},
    /* keeper     */ {85, 0.6, -59, 6, kBatLowerOrder, 0.0, 0.0, 1.7, 0.80, 0.16},
    /* pace a-r   */ {82, 0.6, -7, 0, kBatLowerOrder, 14.0, 6.0, 1.7, 0.82, 0.15},
    /* medium a-r */ {83, 0.6, -10, 0, kBatLowerOrder, 12.0, 7.0, 1.7, 0.82, 0.15},
    /* spin a-r   */ {81, 0.6, -8, -2, kBatLowerOrder, 16.0, 6.0, 1.7, 0.80, 0.15},
    /* pace       */ {69, 0.5, 4, -4, kBatTailEnder, 26.0, 9.0, 1.45, 0.45, 0.28},
    /* spin       */ {70, 0.5, 3, -3, kBatTailEnder, 28.0, 9.0, 1.5, 0.45, 0.26},
};

// A line-up: the first seven bat in this order, the last four by batting skill; five
// bowlers in order of preference, the sixth option being the best other bowler of the XI.
struct LINEUPSHAPE {
  E_Slot aeTop[7];
  E_Slot aeTail[4];
  E_Slot aeBowlers[5];
};

const LINEUPSHAPE kMultiDayShapes[kMultiDayLineups] = {
    {{O1, O2, M1, M2, M3, AP, K1}, {P1, P2, S1, S2}, {P1, P2, S1, AP, S2}},  // normal: two spinners
    {{O1, O3, M1, M2, M4, AP, K1}, {AS, P1, P4, S2}, {P1, P4, AP, S2, AS}},  // on tour
    {{O1, O2, M1, M2, M3, AS, K1}, {S1, S2, P1, P2}, {P1, S1, S2, P2, AS}},  // dusty pitch
};

const LINEUPSHAPE kOneDayShapes[kOneDayLineups] = {
    {{O1, O2, M1, M2, M3, AP, K1}, {AM, S1, P1, P2}, {P1, P2, AP, AM, S1}},  // normal
    {{O1, O3, M1, M2, M4, AP, K1}, {AS, S2, P3, P4}, {P3, P4, AP, AS, S2}},  // on tour
};

// --- Careers -------------------------------------------------------------------------------

struct CAREER {
  int iMatches = 0;
  int iInnings = 0;
  int iNotOuts = 0;
  int iRuns = 0;
  int iFifties = 0;
  int iHundreds = 0;
  int iHighScore = 0;
  bool bHighNotOut = false;
  int iOvers = 0;
  int iWickets = 0;
  int iConceded = 0;
  int iBestWickets = 0;
  int iBestRuns = 0;
};

struct DGPLAYER {
  CRICKETPLAYER sRecord;
  E_Role eRole;
  int iBatPct;    // overall batting, percent
  int iBowlPct;   // bowling rating as the game computes it, percent
  int iFieldPct;
  int iCaptPct;
};

int Clamp(int iValue, int iLow, int iHigh) { return std::min(std::max(iValue, iLow), iHigh); }

int Percent(uint32_t uRating) { return kPlayerRatingPercent[std::min<uint32_t>(uRating, 62)]; }

void SetPct(CRICKETPLAYER* pRecord, PLAYERFIELD sField, int iPercent) {
  PlayerFieldSet(pRecord, sField, kPlayerPercentRating[Clamp(iPercent, 0, 100)]);
}

int GetPct(const CRICKETPLAYER* pRecord, PLAYERFIELD sField) {
  return Percent(PlayerFieldGet(pRecord, sField));
}

// The game's bowling rating of a record (discipline, accuracy and the type's craft).
int BowlingRating(const CRICKETPLAYER* pRecord) {
  const uint32_t uType = PlayerFieldGet(pRecord, kBowlerType);
  int iCraft;
  if (uType <= kBowlerChinaman) {
    iCraft = GetPct(pRecord, kSpin);
  } else if (uType == kBowlerLeftArmMediumFast || uType == kBowlerLeftArmFast ||
             uType == kBowlerRightArmMediumFast || uType == kBowlerRightArmFast) {
    iCraft = GetPct(pRecord, kSeam);
  } else {
    iCraft = (GetPct(pRecord, kInswing) + GetPct(pRecord, kOutswing)) / 2;
  }
  return (GetPct(pRecord, kDiscipline) + GetPct(pRecord, kAccuracy) + iCraft) / 3;
}

int BattingRating(const CRICKETPLAYER* pRecord) {
  return (GetPct(pRecord, kBattingSkill) * 2 + GetPct(pRecord, kDefence) +
          GetPct(pRecord, kAttack) + GetPct(pRecord, kConcentration) +
          GetPct(pRecord, kAgainstPace) + GetPct(pRecord, kAgainstSpin)) / 7;
}

// Runs per dismissal a batsman of this skill makes in tests, the curve the match expects of
// him against international sides: a number eleven 5 to 15, a keeper or all-rounder 25 to
// 40, a sound opener 40 to 50, the very best above 50.
double LongBattingAverage(int iBatPct) {
  struct POINT { int iPct; double dAverage; };
  static const POINT kCurve[] = {{0, 2},   {50, 3},  {60, 9}, {70, 17},
                                 {80, 26}, {90, 44}, {100, 60}};
  const int p = Clamp(iBatPct, 0, 100);
  size_t k = 0;
  while (k + 2 < std::size(kCurve) && kCurve[k + 1].iPct <= p) ++k;
  const POINT& a = kCurve[k];
  const POINT& b = kCurve[k + 1];
  return a.dAverage + (b.dAverage - a.dAverage) * (p - a.iPct) / (b.iPct - a.iPct);
}
double ShortBattingAverage(int iBatPct, E_Role eRole) {
  const double dAverage = LongBattingAverage(iBatPct) * 0.82;
  return eRole == ROLE_PACE || eRole == ROLE_SPIN ? std::min(dAverage, 12.0) : dAverage;
}
// Runs per wicket and balls per wicket from the bowling rating.
double LongBowlingAverage(int iBowlPct) { return std::max(18.0, 80.0 - 0.62 * iBowlPct); }
double ShortBowlingAverage(int iBowlPct) { return std::max(18.0, 70.0 - 0.5 * iBowlPct); }
double LongStrikeRate(int iBowlPct) { return 40.0 + (100 - iBowlPct) * 1.0; }
double ShortStrikeRate(int iBowlPct) { return 28.0 + (100 - iBowlPct) * 0.5; }

CAREER MakeCareer(DgRandom& rRandom, const DGPLAYER& sPlayer, int iMatches, bool bLong,
                  double dAverageScale) {
  CAREER sCareer;
  if (iMatches <= 0) return sCareer;
  const ROLESHAPE& sShape = kRoleShapes[sPlayer.eRole];
  sCareer.iMatches = iMatches;

  // Batting.
  const double dPerMatch = bLong ? sShape.dLongInnings : sShape.dShortInnings;
  sCareer.iInnings = std::max(1, static_cast<int>(std::lround(iMatches * dPerMatch *
                                                              (0.92 + 0.08 * rRandom.Unit()))));
  const double dNotOut = sShape.dNotOut + (bLong ? 0.0 : 0.05);
  sCareer.iNotOuts = std::min(sCareer.iInnings - 1,
                              static_cast<int>(std::lround(sCareer.iInnings * dNotOut)));
  if (sCareer.iNotOuts < 0) sCareer.iNotOuts = 0;
  double dAverage = (bLong ? LongBattingAverage(sPlayer.iBatPct)
                           : ShortBattingAverage(sPlayer.iBatPct, sPlayer.eRole)) *
                    dAverageScale * (0.9 + 0.2 * rRandom.Unit());
  dAverage = std::max(dAverage, 2.0);
  const int iOuts = sCareer.iInnings - sCareer.iNotOuts;
  sCareer.iRuns = static_cast<int>(std::lround(dAverage * std::max(iOuts, 1)));
  const double dFiftyRate = std::clamp((dAverage - (bLong ? 8.0 : 10.0)) / (bLong ? 100.0 : 110.0),
                                       0.0, bLong ? 0.4 : 0.35);
  const int iBigScores = static_cast<int>(std::lround(sCareer.iInnings * dFiftyRate));
  const double dHundredShare = std::clamp((dAverage - (bLong ? 20.0 : 25.0)) / (bLong ? 60.0 : 80.0),
                                          0.0, bLong ? 0.45 : 0.3);
  sCareer.iHundreds = static_cast<int>(std::lround(iBigScores * dHundredShare));
  sCareer.iFifties = iBigScores - sCareer.iHundreds;
  while (sCareer.iHundreds * 100 + sCareer.iFifties * 50 > sCareer.iRuns) {
    if (sCareer.iFifties > 0) {
      --sCareer.iFifties;
    } else {
      --sCareer.iHundreds;
    }
  }
  sCareer.iHundreds = std::min(sCareer.iHundreds, 255);
  sCareer.iFifties = std::min(sCareer.iFifties, 255);
  if (sCareer.iHundreds > 0) {
    sCareer.iHighScore = 100 + rRandom.Range(0, static_cast<int>(dAverage * (bLong ? 3.0 : 1.4)));
    sCareer.iHighScore = std::min(sCareer.iHighScore, bLong ? 380 : 190);
  } else if (sCareer.iFifties > 0) {
    sCareer.iHighScore = 50 + rRandom.Range(0, 49);
  } else {
    sCareer.iHighScore = std::min(49, static_cast<int>(dAverage * 2.2) + rRandom.Range(0, 6));
  }
  sCareer.iHighScore = std::min(sCareer.iHighScore, sCareer.iRuns);
  sCareer.bHighNotOut = sCareer.iNotOuts > 0 && sCareer.iHighScore > 0 && rRandom.Chance(0.25);

  // Bowling.
  const double dOvers = (bLong ? sShape.dLongOvers : sShape.dShortOvers) * iMatches *
                        (0.8 + 0.4 * rRandom.Unit());
  sCareer.iOvers = std::min(static_cast<int>(std::lround(dOvers)), 60000);
  if (sCareer.iOvers > 0) {
    const double dStrike = bLong ? LongStrikeRate(sPlayer.iBowlPct) : ShortStrikeRate(sPlayer.iBowlPct);
    const double dBowlAverage =
        (bLong ? LongBowlingAverage(sPlayer.iBowlPct) : ShortBowlingAverage(sPlayer.iBowlPct)) *
        (0.93 + 0.14 * rRandom.Unit());
    sCareer.iWickets = static_cast<int>(sCareer.iOvers * 6 / dStrike);
    if (sCareer.iWickets > 0) {
      sCareer.iConceded = static_cast<int>(std::lround(sCareer.iWickets * dBowlAverage));
      const int iCap = bLong ? 9 : 6;
      sCareer.iBestWickets = std::min({sCareer.iWickets, iCap,
                                       2 + rRandom.Range(0, 2) + sCareer.iWickets / (bLong ? 45 : 70)});
      sCareer.iBestRuns = static_cast<int>(sCareer.iBestWickets * dBowlAverage *
                                           (0.35 + 0.25 * rRandom.Unit())) + rRandom.Range(0, 8);
    } else {
      // Economy of a bowler who has not taken a wicket yet.
      sCareer.iConceded = static_cast<int>(std::lround(sCareer.iOvers * (bLong ? 3.6 : 5.6)));
    }
    sCareer.iConceded = std::min(sCareer.iConceded, 65000);
  }
  return sCareer;
}

// Tests count as first-class matches and one-day internationals as one-day matches.
CAREER Combine(const CAREER& a, const CAREER& b) {
  CAREER c;
  c.iMatches = a.iMatches + b.iMatches;
  c.iInnings = a.iInnings + b.iInnings;
  c.iNotOuts = a.iNotOuts + b.iNotOuts;
  c.iRuns = a.iRuns + b.iRuns;
  c.iFifties = std::min(a.iFifties + b.iFifties, 255);
  c.iHundreds = std::min(a.iHundreds + b.iHundreds, 255);
  const CAREER& sHigh = a.iHighScore >= b.iHighScore ? a : b;
  c.iHighScore = sHigh.iHighScore;
  c.bHighNotOut = sHigh.bHighNotOut;
  c.iOvers = std::min(a.iOvers + b.iOvers, 65000);
  c.iWickets = a.iWickets + b.iWickets;
  c.iConceded = std::min(a.iConceded + b.iConceded, 65000);
  const bool bFirst = a.iBestWickets > b.iBestWickets ||
                      (a.iBestWickets == b.iBestWickets && a.iBestRuns <= b.iBestRuns);
  c.iBestWickets = bFirst ? a.iBestWickets : b.iBestWickets;
  c.iBestRuns = bFirst ? a.iBestRuns : b.iBestRuns;
  return c;
}

void StoreCareer(CRICKETPLAYER* pRecord, int iFormat, const CAREER& c) {
  static const PLAYERFIELD kHigh[4] = {kHighScoreTest, kHighScoreOdi, kHighScoreFirstClass,
                                       kHighScoreOneDay};
  static const PLAYERFIELD kAverage[4] = {kAverageTest, kAverageOdi, kAverageFirstClass,
                                          kAverageOneDay};
  static const PLAYERFIELD kBestRuns[4] = {kBestRunsTest, kBestRunsOdi, kBestRunsFirstClass,
                                           kBestRunsOneDay};
  static const PLAYERFIELD kBowlAverage[4] = {kBowlAverageTest, kBowlAverageOdi,
                                              kBowlAverageFirstClass, kBowlAverageOneDay};
  static const PLAYERFIELD kBestWickets[4] = {kBestWicketsTest, kBestWicketsOdi,
                                              kBestWicketsFirstClass, kBestWicketsOneDay};
  CAREERBLOCK& sBlock = pRecord->m_asCareer[iFormat];
  sBlock.m_usInnings = static_cast<uint16_t>(std::min(c.iInnings, 65535));
  sBlock.m_usNotOuts = static_cast<uint16_t>(std::min(c.iNotOuts, 65535));
  sBlock.m_usOvers = static_cast<uint16_t>(c.iOvers);
  sBlock.m_usWickets = static_cast<uint16_t>(std::min(c.iWickets, 65535));
  sBlock.m_usRunsConceded = static_cast<uint16_t>(c.iConceded);
  sBlock.m_usRuns = static_cast<uint16_t>(std::min(c.iRuns, 65535));
  sBlock.m_ucFifties = static_cast<uint8_t>(c.iFifties);
  sBlock.m_ucHundreds = static_cast<uint8_t>(c.iHundreds);

  const int iHigh = std::min(c.iHighScore, 1023);
  PlayerFieldSet(pRecord, kHigh[iFormat], static_cast<uint32_t>(c.bHighNotOut ? -iHigh : iHigh));
  const int iOuts = c.iInnings - c.iNotOuts;
  const int iAverage = iOuts > 0 ? static_cast<int>(std::lround(double(c.iRuns) / iOuts)) : 0;
  PlayerFieldSet(pRecord, kAverage[iFormat], static_cast<uint32_t>(std::min(iAverage, 1023)));
  const int iBowlAverage =
      c.iWickets > 0 ? static_cast<int>(std::lround(double(c.iConceded) / c.iWickets)) : 0;
  PlayerFieldSet(pRecord, kBowlAverage[iFormat], static_cast<uint32_t>(std::min(iBowlAverage, 1023)));
  PlayerFieldSet(pRecord, kBestRuns[iFormat], static_cast<uint32_t>(std::min(c.iBestRuns, 1023)));
  PlayerFieldSet(pRecord, kBestWickets[iFormat], static_cast<uint32_t>(std::min(c.iBestWickets, 63)));
}

// Matches played per format, by kind of team and experience e (0 new .. 1 veteran).
void CareerMatches(E_Experience eKind, double e, int aiMatches[4], DgRandom& rRandom) {
  const int iJitter = rRandom.Range(0, 12);
  int iTest = 0, iOdi = 0, iFirstClass = 0, iOneDay = 0;
  switch (eKind) {
    case EXP_TEST_NATION:
      iTest = 2 + static_cast<int>(e * 90), iOdi = 3 + static_cast<int>(e * 150);
      iFirstClass = 12 + static_cast<int>(e * 100) + iJitter;
      iOneDay = 10 + static_cast<int>(e * 80) + iJitter;
      break;
    case EXP_HISTORIC:
      iTest = 25 + static_cast<int>(e * 100), iOdi = 20 + static_cast<int>(e * 150);
      iFirstClass = 40 + static_cast<int>(e * 140) + iJitter;
      iOneDay = 20 + static_cast<int>(e * 60) + iJitter;
      break;
    case EXP_ASSOCIATE:
      iOdi = 2 + static_cast<int>(e * 40), iFirstClass = 2 + static_cast<int>(e * 25);
      iOneDay = 10 + static_cast<int>(e * 60) + iJitter;
      break;
    case EXP_A_SIDE:
      iFirstClass = 10 + static_cast<int>(e * 60) + iJitter;
      iOneDay = 10 + static_cast<int>(e * 50) + iJitter;
      break;
    case EXP_DOMESTIC:
      iFirstClass = 5 + static_cast<int>(e * 150) + iJitter;
      iOneDay = 5 + static_cast<int>(e * 110) + iJitter;
      break;
    case EXP_INVITATIONAL:
      iFirstClass = 3 + static_cast<int>(e * 50) + iJitter;
      iOneDay = 5 + static_cast<int>(e * 50) + iJitter;
      break;
    case EXP_NEW:
      iFirstClass = 5 + static_cast<int>(e * 30);
      iOneDay = 5 + static_cast<int>(e * 30);
      break;
  }
  aiMatches[kMatchTypeTest] = iTest;
  aiMatches[kMatchTypeOdi] = iOdi;
  aiMatches[kMatchTypeFirstClass] = iFirstClass;  // first-class matches other than tests
  aiMatches[kMatchTypeOneDay] = iOneDay;          // one-day matches other than internationals
}

// The running totals of the last domestic season (the game's statistics add to them).
void StoreSeasonTotals(DgRandom& rRandom, DGPLAYER& sPlayer) {
  CRICKETPLAYER* p = &sPlayer.sRecord;
  const int iMatches = rRandom.Range(8, 14);
  const CAREER c = MakeCareer(rRandom, sPlayer, iMatches, true, 1.05);
  const int iStrikeRate = 40 + GetPct(p, kAttack) / 3;  // runs per 100 balls
  PlayerFieldSet(p, kTotBallsFaced, std::min(c.iRuns * 100 / iStrikeRate, 2047));
  PlayerFieldSet(p, kTotFours, std::min(c.iRuns * 45 / 400, 1023));
  PlayerFieldSet(p, kTotSixes, std::min(c.iRuns * GetPct(p, kAttack) / 2500, 1023));
  PlayerFieldSet(p, kTotHighScore, std::min(c.iHighScore, 2047));
  PlayerFieldSet(p, kTotOvers, std::min(c.iOvers, 2047));
  PlayerFieldSet(p, kTotMaidens, std::min(c.iOvers / 5, 511));
  PlayerFieldSet(p, kTotWickets, std::min(c.iWickets, 511));
  PlayerFieldSet(p, kTotRunsConceded, std::min(c.iConceded, 4095));
  PlayerFieldSet(p, kTotInnings, std::min(c.iInnings, 1023));
  PlayerFieldSet(p, kTotNotOuts, std::min(c.iNotOuts, 511));
  PlayerFieldSet(p, kTotRuns, std::min(c.iRuns, 4095));
  PlayerFieldSet(p, kTotFifties, std::min(c.iFifties, 511));
  PlayerFieldSet(p, kTotHundreds, std::min(c.iHundreds, 255));
  PlayerFieldSet(p, kTotMatches, iMatches);
  PlayerFieldSet(p, kTotLegalBalls, std::min(c.iOvers * 6, 4095));
  PlayerFieldSet(p, kTotBestRuns, std::min(c.iBestRuns, 511));
  PlayerFieldSet(p, kTotBestWickets, std::min(c.iBestWickets, 31));
  PlayerFieldSet(p, kTotFiveWickets, c.iWickets / 25);
  const bool bKeeper = sPlayer.eRole == ROLE_KEEPER;
  PlayerFieldSet(p, kTotCatches, bKeeper ? iMatches * 3 : rRandom.Range(0, iMatches));
  PlayerFieldSet(p, kTotStumpings, bKeeper ? rRandom.Range(0, iMatches / 2) : 0);
}

// --- One player ------------------------------------------------------------------------------

uint32_t PickBowlerType(DgRandom& rRandom, E_Role eRole) {
  switch (eRole) {
    case ROLE_PACE: {
      static const uint32_t kTypes[] = {kBowlerRightArmFast, kBowlerRightArmFast,
                                        kBowlerRightArmMediumFast, kBowlerRightArmMediumFast,
                                        kBowlerRightArmMediumFast, kBowlerRightArmMedium,
                                        kBowlerLeftArmFast, kBowlerLeftArmMediumFast,
                                        kBowlerLeftArmMedium, kBowlerRightArmFast};
      return kTypes[rRandom.Range(0, 9)];
    }
    case ROLE_SPIN: {
      static const uint32_t kTypes[] = {kBowlerOffSpin, kBowlerOffSpin, kBowlerOffSpin,
                                        kBowlerLegSpin, kBowlerLegSpin, kBowlerSlowLeftArm,
                                        kBowlerSlowLeftArm, kBowlerChinaman};
      return kTypes[rRandom.Range(0, 7)];
    }
    case ROLE_AR_PACE:
      return rRandom.Chance(0.75) ? kBowlerRightArmMediumFast : kBowlerLeftArmMediumFast;
    case ROLE_AR_MEDIUM:
      return rRandom.Chance(0.8) ? kBowlerRightArmMedium : kBowlerLeftArmMedium;
    case ROLE_AR_SPIN:
      return rRandom.Chance(0.6) ? kBowlerOffSpin : kBowlerSlowLeftArm;
    case ROLE_KEEPER:
      return kBowlerRightArmMedium;
    default: {
      static const uint32_t kTypes[] = {kBowlerRightArmMedium, kBowlerOffSpin, kBowlerLegSpin,
                                        kBowlerRightArmMediumFast};
      return kTypes[rRandom.Range(0, 3)];
    }
  }
}

bool IsLeftArm(uint32_t uType) {
  return uType == kBowlerSlowLeftArm || uType == kBowlerChinaman ||
         uType == kBowlerLeftArmMedium || uType == kBowlerLeftArmMediumFast ||
         uType == kBowlerLeftArmFast;
}

void MakePlayer(DgRandom& rRandom, const TEAMPROFILE& sTeam, E_Role eRole, int iIndex,
                uint16_t usId, DGPLAYER& sOut) {
  memset(&sOut, 0, sizeof(sOut));
  sOut.eRole = eRole;
  CRICKETPLAYER* p = &sOut.sRecord;
  p->m_usId = usId;
  DgMakePlayerName(rRandom, sTeam.eNames, iIndex, p->m_szName);

  const ROLESHAPE& sShape = kRoleShapes[eRole];
  const bool bRobot = sTeam.eNames == DGNAME_ROBOT;
  const double dSpread = bRobot ? 2.0 : 9.0;  // robots are built to one pattern
  const int B = sTeam.iStrength;
  const double dBatCentre = sShape.iBat + sShape.dBatFollow * (B - kBatStrength);
  const int iBat = static_cast<int>(std::lround(dBatCentre)) + static_cast<int>(dSpread * rRandom.Bell());
  const int iBowl = B + sShape.iBowl + static_cast<int>(dSpread * rRandom.Bell());
  const int iField = B + sShape.iField - 4 + static_cast<int>(dSpread * rRandom.Bell());
  auto Skill = [&](int iCentre, double dWidth) {
    return Clamp(iCentre + static_cast<int>((bRobot ? 1.0 : dWidth) * rRandom.Bell()), 2, 99);
  };

  // Batting: openers lean on defence and concentration, middle order on attack.
  const int iDefenceLean = eRole == ROLE_OPENER ? 6 : eRole == ROLE_MIDDLE ? -2 : 0;
  const int iAttackLean = eRole == ROLE_MIDDLE ? 5 : eRole == ROLE_OPENER ? -4 : 0;
  SetPct(p, kConcentration, Skill(iBat + iDefenceLean, 6));
  SetPct(p, kAttack, Skill(iBat + iAttackLean, 7));
  SetPct(p, kDefence, Skill(iBat + iDefenceLean, 6));
  SetPct(p, kOffSide, Skill(iBat, 7));
  SetPct(p, kLegSide, Skill(iBat, 7));
  SetPct(p, kStraight, Skill(iBat, 6));
  SetPct(p, kFrontFoot, Skill(iBat, 6));
  SetPct(p, kBackFoot, Skill(iBat, 6));
  SetPct(p, kAgainstSpin, Skill(iBat + (sTeam.eNames == DGNAME_SOUTH_ASIAN ? 5 : 0), 7));
  SetPct(p, kAgainstPace, Skill(iBat, 7));
  SetPct(p, kAgainstSwing, Skill(iBat - 2, 7));
  SetPct(p, kBattingSkill, Skill(iBat, 3));
  SetPct(p, kResilience, Skill(B - 5, 10));
  SetPct(p, kTemperament, Skill(B - 3, 10));
  SetPct(p, kConsistency, Skill(B - 4, 10));

  // Bowling: the type decides which crafts matter.
  const uint32_t uType = PickBowlerType(rRandom, eRole);
  const bool bSpinner = uType <= kBowlerChinaman;
  const bool bSeamer = uType == kBowlerLeftArmMediumFast || uType == kBowlerLeftArmFast ||
                       uType == kBowlerRightArmMediumFast || uType == kBowlerRightArmFast;
  PlayerFieldSet(p, kBowlerType, uType);
  SetPct(p, kDiscipline, Skill(iBowl, 5));
  SetPct(p, kAccuracy, Skill(iBowl, 5));
  SetPct(p, kSeam, Skill(bSeamer ? iBowl + 2 : iBowl - 25, 5));
  SetPct(p, kInswing, Skill(!bSpinner && !bSeamer ? iBowl + 2 : iBowl - 15, 8));
  SetPct(p, kOutswing, Skill(!bSpinner && !bSeamer ? iBowl + 2 : iBowl - 15, 8));
  SetPct(p, kBouncer, Skill(bSeamer ? iBowl + 3 : iBowl - 30, 6));
  SetPct(p, kSlowerBall, Skill(bSpinner ? iBowl - 20 : iBowl - 6, 8));
  SetPct(p, kSpin, Skill(bSpinner ? iBowl + 2 : 5, 4));
  SetPct(p, kArmBall, Skill(bSpinner ? iBowl - 6 : 3, 8));
  const bool bWristSpin = uType == kBowlerLegSpin || uType == kBowlerChinaman;
  SetPct(p, kGoogly, Skill(bWristSpin ? iBowl - 2 : 3, 8));
  SetPct(p, kFlipper, Skill(uType == kBowlerLegSpin ? iBowl - 8 : 3, 8));
  SetPct(p, kSpecialDelivery, Skill(iBowl - 5, 10));
  SetPct(p, kToLeftHanders, Skill(iBowl - 2, 6));
  SetPct(p, kToRightHanders, Skill(iBowl, 6));
  PlayerFieldSet(p, kBowlMentality, eRole == ROLE_PACE ? (rRandom.Chance(0.6) ? kBowlAggressive
                                                                               : kBowlModerate)
                                    : eRole == ROLE_SPIN ? (rRandom.Chance(0.5) ? kBowlDefensive
                                                                                : kBowlModerate)
                                                         : kBowlModerate);
  const bool bLeftArm = IsLeftArm(uType);
  PlayerFieldSet(p, kLeftArmBowler, bLeftArm ? 1 : 0);
  PlayerFieldSet(p, kLeftHandBat, rRandom.Chance(bLeftArm ? 0.5 : 0.22) ? 1 : 0);
  PlayerFieldSet(p, kLeftHandThrow, (bLeftArm && eRole != ROLE_OPENER && eRole != ROLE_MIDDLE &&
                                     eRole != ROLE_KEEPER) || rRandom.Chance(0.06) ? 1 : 0);

  // Fielding.
  const bool bKeeper = eRole == ROLE_KEEPER;
  SetPct(p, kCatching, Skill(bKeeper ? iField + 16 : iField, 7));
  SetPct(p, kAgility, Skill(bKeeper ? iField + 10 : iField, 8));
  SetPct(p, kArmStrength, Skill(eRole == ROLE_PACE ? iField + 6 : iField, 8));
  SetPct(p, kFieldingAccuracy, Skill(iField, 7));
  SetPct(p, kRunningSpeed, Skill(eRole == ROLE_PACE ? iField : iField + 2, 9));
  SetPct(p, kThrowing, Skill(iField, 8));
  uint32_t uPos1 = kFieldGeneral, uPos2 = kFieldGeneral;
  switch (eRole) {
    case ROLE_KEEPER: uPos1 = kFieldWicketKeeper, uPos2 = kFieldSlips; break;
    case ROLE_OPENER: uPos1 = rRandom.Chance(0.6) ? kFieldSlips : kFieldGully; uPos2 = kFieldCloseIn; break;
    case ROLE_MIDDLE: {
      static const uint32_t kPos[] = {kFieldCovers, kFieldCloseIn, kFieldSquareLeg, kFieldSlips};
      uPos1 = kPos[rRandom.Range(0, 3)];
      uPos2 = kFieldCovers;
      break;
    }
    case ROLE_AR_PACE: case ROLE_AR_MEDIUM: uPos1 = kFieldCovers, uPos2 = kFieldGully; break;
    case ROLE_AR_SPIN: case ROLE_SPIN: uPos1 = kFieldGully, uPos2 = kFieldSquareLeg; break;
    case ROLE_PACE: uPos1 = kFieldOutfielder, uPos2 = kFieldGeneral; break;
  }
  PlayerFieldSet(p, kFieldPos1, uPos1);
  PlayerFieldSet(p, kFieldPos2, uPos2);

  // Temperament at the crease. A defensive batsman in a five-day match blocks nine balls in
  // ten until he is well set, so only one opener in four is one: with more, tests crawl along
  // at under two an over.
  PlayerFieldSet(p, kBatPositionClass, static_cast<uint32_t>(sShape.iBatClass));
  PlayerFieldSet(p, kBatMentality, eRole == ROLE_OPENER ? (rRandom.Chance(0.25) ? kBatDefensive : kBatModerate)
                                   : eRole == ROLE_MIDDLE ? (rRandom.Chance(0.5) ? kBatAggressive : kBatModerate)
                                   : eRole == ROLE_PACE || eRole == ROLE_SPIN ? kBatAggressive
                                                                            : kBatModerate);
  PlayerFieldSet(p, kStamina, static_cast<uint32_t>(rRandom.Range(22, 31)));
  PlayerFieldSet(p, kBatConfidence, 31);
  SetPct(p, kCaptaincy, Skill(B - 18, 12));

  // Batting habits: favourite shots (word 192) for batsmen, weaknesses (word 188) for the
  // tail.
  const bool bTail = eRole == ROLE_PACE || eRole == ROLE_SPIN;
  for (int i = 0, n = bTail ? 1 : rRandom.Range(1, 3); i < n; ++i) {
    p->m_uTraitsB |= 1u << rRandom.Range(0, 12);
  }
  for (int i = 0, n = bTail ? rRandom.Range(1, 3) : rRandom.Range(0, 1); i < n; ++i) {
    p->m_uTraitsA |= 1u << rRandom.Range(0, 7);
  }

  // Looks.
  p->m_ucShirt = 0;  // numbered with the squad
  p->m_ucCaptaincy = static_cast<uint8_t>(rRandom.Range(0, 4));
  p->m_ucFace = static_cast<uint8_t>(rRandom.Range(1, 24));
  p->m_ucBody = static_cast<uint8_t>(eRole == ROLE_PACE ? rRandom.Range(5, 11) : rRandom.Range(1, 11));
  const bool bDarkHair = sTeam.eNames == DGNAME_SOUTH_ASIAN || sTeam.eNames == DGNAME_CARIBBEAN ||
                         sTeam.eNames == DGNAME_EAST_AFRICAN;
  p->m_ucHairColour = static_cast<uint8_t>(bDarkHair ? 1 : rRandom.Range(1, 4));
  p->m_ucHairStyle = static_cast<uint8_t>(rRandom.Range(1, 9));
  p->m_ucFacialHair = static_cast<uint8_t>(rRandom.Chance(0.6) ? 0 : rRandom.Range(1, 3));
  p->m_ucBat = static_cast<uint8_t>(rRandom.Range(0, 33));
  p->m_uNation = sTeam.uNation;

  sOut.iBatPct = BattingRating(p);
  sOut.iBowlPct = BowlingRating(p);
  sOut.iFieldPct = (GetPct(p, kCatching) + GetPct(p, kAgility) + GetPct(p, kFieldingAccuracy) +
                    GetPct(p, kThrowing)) / 4;
  sOut.iCaptPct = GetPct(p, kCaptaincy);
}

// Special skills follow from the ratings: at most two per player.
void GiveSpecialSkills(DGPLAYER& sPlayer, int iStrength) {
  CRICKETPLAYER* p = &sPlayer.sRecord;
  const int iBar = std::max(iStrength + 10, 70);
  uint32_t uSkills = 0;
  auto Give = [&](bool bEarned, uint32_t uBit) {
    if (bEarned && std::popcount(uSkills) < 2) uSkills |= uBit;
  };
  Give(GetPct(p, kDefence) >= iBar && sPlayer.eRole == ROLE_OPENER, SPECIAL_DEFENSIVE);
  Give(GetPct(p, kAttack) >= iBar + 4, SPECIAL_SLUGGER);
  Give(GetPct(p, kStraight) >= iBar, SPECIAL_DRIVER);
  Give(sPlayer.iBatPct >= iBar, SPECIAL_STROKEMAKER);
  Give(GetPct(p, kAgainstSpin) >= iBar + 2, SPECIAL_SPIN_EXPERT);
  Give(sPlayer.iBowlPct >= iBar + 2 && PlayerFieldGet(p, kBowlerType) >= kBowlerLeftArmMediumFast,
       SPECIAL_STRIKE_BOWLER);
  Give(sPlayer.iBowlPct >= iBar && GetPct(p, kAccuracy) >= iBar + 2, SPECIAL_MISER);
  Give(sPlayer.iBowlPct >= iBar && PlayerFieldGet(p, kBowlerType) <= kBowlerChinaman,
       SPECIAL_TRICKSTER);
  Give(sPlayer.eRole == ROLE_AR_MEDIUM && sPlayer.iBowlPct >= iBar - 8, SPECIAL_WORK_HORSE);
  Give(sPlayer.eRole == ROLE_KEEPER && GetPct(p, kCatching) >= iBar + 6, SPECIAL_VELCRO_HANDS);
  Give(GetPct(p, kAgility) >= iBar + 8, SPECIAL_ACROBAT);
  Give(GetPct(p, kArmStrength) >= iBar + 8, SPECIAL_BULLET_ARM);
  p->m_uSpecial = uSkills;
}

// --- One team --------------------------------------------------------------------------------

double SortScore(const DGPLAYER& s) {
  switch (s.eRole) {
    case ROLE_OPENER: case ROLE_MIDDLE: return s.iBatPct;
    case ROLE_KEEPER: return s.iFieldPct * 0.6 + s.iBatPct * 0.4;
    case ROLE_PACE: case ROLE_SPIN: return s.iBowlPct;
    default: return s.iBatPct + s.iBowlPct;
  }
}

int BatScoreForOrder(const DGPLAYER& s) { return s.iBatPct; }

void BuildLineup(const std::vector<DGPLAYER>& asSquad, const LINEUPSHAPE& sShape,
                 uint16_t* pausIds, uint16_t* pausBowlers) {
  int aiOrder[kLineupSize];
  for (int i = 0; i < 7; ++i) aiOrder[i] = sShape.aeTop[i];
  int aiTail[4];
  for (int i = 0; i < 4; ++i) aiTail[i] = sShape.aeTail[i];
  std::stable_sort(aiTail, aiTail + 4, [&](int a, int b) {
    return BatScoreForOrder(asSquad[a]) > BatScoreForOrder(asSquad[b]);
  });
  for (int i = 0; i < 4; ++i) aiOrder[7 + i] = aiTail[i];
  for (int i = 0; i < kLineupSize; ++i) pausIds[i] = asSquad[aiOrder[i]].sRecord.m_usId;

  for (int i = 0; i < 5; ++i) pausBowlers[i] = asSquad[sShape.aeBowlers[i]].sRecord.m_usId;
  // Sixth option: the best of the rest of the eleven with the ball.
  int iBest = -1;
  for (int i = 0; i < kLineupSize; ++i) {
    const int iSlot = aiOrder[i];
    bool bChosen = false;
    for (int k = 0; k < 5; ++k) bChosen |= sShape.aeBowlers[k] == iSlot;
    if (bChosen || asSquad[iSlot].eRole == ROLE_KEEPER) continue;
    if (iBest < 0 || asSquad[iSlot].iBowlPct > asSquad[iBest].iBowlPct) iBest = iSlot;
  }
  pausBowlers[5] = asSquad[iBest].sRecord.m_usId;
}

void MakeTeam(DgRandom& rRandom, int iTeam, CRICKETPLAYER* pasRecords, CRICKETTEAMLIST* pList) {
  const TEAMPROFILE& sTeam = kProfiles[iTeam];
  std::vector<DGPLAYER> asSquad(kSquadSize);
  for (int k = 0; k < kSquadSize; ++k) {
    const uint16_t usId = static_cast<uint16_t>(kFirstPlayerId + iTeam * kSquadSize + k);
    MakePlayer(rRandom, sTeam, kSlotRoles[k], k + 1, usId, asSquad[k]);
  }
  // Best first within each role, so slot O1 is the first-choice opener and so on; the ids
  // follow the slots.
  for (int k = 0; k < kSquadSize;) {
    int iEnd = k;
    while (iEnd < kSquadSize && kSlotRoles[iEnd] == kSlotRoles[k]) ++iEnd;
    std::stable_sort(asSquad.begin() + k, asSquad.begin() + iEnd,
                     [](const DGPLAYER& a, const DGPLAYER& b) { return SortScore(a) > SortScore(b); });
    k = iEnd;
  }
  for (int k = 0; k < kSquadSize; ++k) {
    asSquad[k].sRecord.m_usId = static_cast<uint16_t>(kFirstPlayerId + iTeam * kSquadSize + k);
  }

  // Captain: the senior batsman with the best head for it.
  int iCaptain = O1;
  for (int iSlot : {M1, M2}) {
    if (asSquad[iSlot].iCaptPct > asSquad[iCaptain].iCaptPct) iCaptain = iSlot;
  }
  SetPct(&asSquad[iCaptain].sRecord, kCaptaincy,
         std::max(asSquad[iCaptain].iCaptPct, sTeam.iStrength + 12));

  // Stars: the two best players of the stronger sides.
  if (sTeam.iStrength >= 70) {
    std::vector<int> aiBySkill(kSquadSize);
    for (int k = 0; k < kSquadSize; ++k) aiBySkill[k] = k;
    std::stable_sort(aiBySkill.begin(), aiBySkill.end(), [&](int a, int b) {
      return std::max(asSquad[a].iBatPct, asSquad[a].iBowlPct) >
             std::max(asSquad[b].iBatPct, asSquad[b].iBowlPct);
    });
    PlayerFieldSet(&asSquad[aiBySkill[0]].sRecord, kStar, 1);
    PlayerFieldSet(&asSquad[aiBySkill[1]].sRecord, kStar, 1);
  }

  // Careers, specials, shirt numbers.
  std::vector<int> aiShirts;
  for (int n = 1; n <= 99; ++n) aiShirts.push_back(n);
  for (int k = 0; k < kSquadSize; ++k) {
    DGPLAYER& sPlayer = asSquad[k];
    CRICKETPLAYER* p = &sPlayer.sRecord;
    const double dExperience = std::pow(rRandom.Unit(), 0.8);
    int aiMatches[4];
    CareerMatches(sTeam.eExperience, dExperience, aiMatches, rRandom);
    const CAREER sTest = (sTeam.iFormats & kFmtTest) ? MakeCareer(rRandom, sPlayer, aiMatches[0], true, 1.0) : CAREER();
    const CAREER sOdi = (sTeam.iFormats & kFmtOdi) ? MakeCareer(rRandom, sPlayer, aiMatches[1], false, 1.0) : CAREER();
    const CAREER sFirstClass = Combine(sTest, MakeCareer(rRandom, sPlayer, aiMatches[2], true, 1.1));
    const CAREER sOneDay = Combine(sOdi, MakeCareer(rRandom, sPlayer, aiMatches[3], false, 1.05));
    StoreCareer(p, kMatchTypeTest, sTest);
    StoreCareer(p, kMatchTypeOdi, sOdi);
    StoreCareer(p, kMatchTypeFirstClass, sFirstClass);
    StoreCareer(p, kMatchTypeOneDay, sOneDay);
    StoreSeasonTotals(rRandom, sPlayer);
    GiveSpecialSkills(sPlayer, sTeam.iStrength);
    const int iShirt = rRandom.Range(0, static_cast<int>(aiShirts.size()) - 1);
    p->m_ucShirt = static_cast<uint8_t>(aiShirts[iShirt]);
    aiShirts.erase(aiShirts.begin() + iShirt);
    pasRecords[k] = *p;
  }

  // The team list.
  memset(pList, 0, sizeof(*pList));
  pList->m_iTeamId = iTeam;
  for (int k = 0; k < kSquadSize; ++k) pList->m_ausSquad[k] = asSquad[k].sRecord.m_usId;
  pList->m_usCaptainId = asSquad[iCaptain].sRecord.m_usId;
  for (int i = 0; i < kMultiDayLineups; ++i) {
    BuildLineup(asSquad, kMultiDayShapes[i], pList->m_ausMultiDayLineup[i],
                pList->m_ausMultiDayBowlers[i]);
  }
  for (int i = 0; i < kOneDayLineups; ++i) {
    BuildLineup(asSquad, kOneDayShapes[i], pList->m_ausOneDayLineup[i],
                pList->m_ausOneDayBowlers[i]);
  }

  // Ratings shown on the team choice screens: overall, batting, bowling, fielding (percent)
  // of the first-choice one-day eleven.
  const LINEUPSHAPE& sFirst = kOneDayShapes[0];
  int iBat = 0, iBowl = 0, iField = 0;
  for (int i = 0; i < 7; ++i) iBat += asSquad[sFirst.aeTop[i]].iBatPct;
  for (int i = 0; i < 5; ++i) iBowl += asSquad[sFirst.aeBowlers[i]].iBowlPct;
  for (int i = 0; i < 7; ++i) iField += asSquad[sFirst.aeTop[i]].iFieldPct;
  for (int i = 0; i < 4; ++i) iField += asSquad[sFirst.aeTail[i]].iFieldPct;
  iBat /= 7, iBowl /= 5, iField /= kLineupSize;
  pList->m_aucRatings[0] = static_cast<uint8_t>((iBat * 2 + iBowl * 2 + iField) / 5);
  pList->m_aucRatings[1] = static_cast<uint8_t>(iBat);
  pList->m_aucRatings[2] = static_cast<uint8_t>(iBowl);
  pList->m_aucRatings[3] = static_cast<uint8_t>(iField);
}

// The file image exactly as stored.
struct DBFILE {
  uint32_t uVersion;
  CRICKETPLAYER asPlayers[kPlayerDbCount];
  CRICKETTEAMLIST asLists[kTeamCount];
};
static_assert(sizeof(DBFILE) == kPlayerDbFileSize);

}  // namespace

namespace {

DBFILE s_sFile;  // 761 KB; kept off the stack
bool s_bFileMade = false;

void MakeDatabase(void) {
  memset(&s_sFile, 0, sizeof(s_sFile));
  s_sFile.uVersion = kPlayerDbVersion;
  for (CRICKETPLAYER& sFree : s_sFile.asPlayers) sFree.m_uNation = kNationNone;

  DgResetPlayerNames();
  DgRandom sRandom(kDatabaseSeed);
  for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
    MakeTeam(sRandom, iTeam, &s_sFile.asPlayers[iTeam * kSquadSize], &s_sFile.asLists[iTeam]);
  }
  // Lists 61 to 63 keep the players the user creates and 65 to 67 the players they
  // replaced in the squads: they start empty, and their generated players are not made.
  for (int iTeam : {61, 62, 63, 65, 66, 67}) {
    for (int k = 0; k < kSquadSize; ++k) {
      CRICKETPLAYER& sRecord = s_sFile.asPlayers[iTeam * kSquadSize + k];
      memset(&sRecord, 0, sizeof(sRecord));
      sRecord.m_uNation = kNationNone;
    }
    CRICKETTEAMLIST& sList = s_sFile.asLists[iTeam];
    memset(&sList, 0, sizeof(sList));
    sList.m_iTeamId = iTeam;
  }
  s_bFileMade = true;
}

}  // namespace

const uint8_t* DgGeneratedTeamRatings(int iTeam) {
  if (iTeam < 0 || iTeam >= kTeamCount) return nullptr;
  if (!s_bFileMade) MakeDatabase();
  return s_sFile.asLists[iTeam].m_aucRatings;
}

int DgGenerateDatabase(const char* pszOutDir) {
  MakeDatabase();
  std::string sPath = std::string("Frontend/") + kPlayerDbFileName;
  return DgWriteFile(pszOutDir, sPath.c_str(), &s_sFile, sizeof(s_sFile));
}
