// The commentary's rules file, Sound/commentary_pc.bin: 900 rules of 216 bytes, each a
// phrase the commentator could say and up to 16 conditions on the match that must hold for
// it. The game loads the file and binds every condition to its predicate; it evaluates no
// rule yet, so the bytes below are laid out for the day it does.
//
// One rule (216 bytes, little-endian):
//   0-1   the phrase (speech number) the rule says
//   2     its priority, 1 (filler) to 5 (must be said)
//   3     the chance in percent that it speaks when its conditions hold
//   4-5   the least seconds before the same rule speaks again
//   6     the number of conditions in use, 0 to 16
//   7-87  zero
//   88    16 conditions of 8 bytes; those beyond the count are zero
// One condition (8 bytes):
//   0-3   zero (the game keeps its own binding)
//   4     the comparison of the predicate's answer with the value: 0 ==, 1 !=, 2 <, 3 <=,
//         4 >, 5 >=
//   5     the predicate's row of the predicate table (lib/sound/predicate_names.h)
//   6-7   the value, a signed 16-bit number
//
// The rules come from the themes below. Each theme is written once; the file holds it again
// and again with its speech number counting on and its tunable threshold (the condition
// marked with a step) moved on by that step each time, so that neighbouring rules say
// different things about slightly different situations.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/sound/predicate_names.h"
#include "tools/datagen/datagen.h"

namespace {

constexpr int kRules = 900;
constexpr int kRuleBytes = 216;
constexpr int kConditionsAt = 88;
constexpr int kConditionBytes = 8;
constexpr int kMostConditions = 16;
constexpr int kNamedRows = 175;

enum E_Compare : int { EQ = 0, NE = 1, LT = 2, LE = 3, GT = 4, GE = 5 };

struct S_Condition {
  const char* pszPredicate;
  int iCompare;
  int iValue;
  int iStep;   // added to the value for each repeat of the theme; 0 keeps it
};

struct S_Theme {
  const char* pszWhat;   // what the commentator remarks on
  int iSpeech;           // the first phrase of the theme; repeats count on from it
  int iPriority;
  int iChance;
  int iGapSeconds;
  std::vector<S_Condition> asCondition;
};

// clang-format off
const S_Theme kasThemes[] = {
  {"a word between balls, when nothing else is said", 3000, 1, 10, 60, {}},
  {"a boundary after a quiet spell", 3100, 4, 80, 30,
   {{"Boundary", EQ, 1, 0}, {"BallWasHit", EQ, 1, 0}, {"RunsInOver", LE, 2, 1}, {"FoursInOver", EQ, 1, 0}}},
  {"the first boundary of the innings", 3200, 4, 90, 0,
   {{"FirstBoundaryOfInnings", EQ, 1, 0}, {"Over", GE, 3, 1}}},
  {"a wicket with the new ball", 3300, 5, 90, 0,
   {{"WicketFell", EQ, 1, 0}, {"Over", LT, 6, 1}, {"FastBowler", EQ, 1, 0}}},
  {"the openers both gone early", 3400, 4, 80, 0,
   {{"OpenersGone", EQ, 1, 0}, {"TeamScore", LT, 40, 5}, {"WicketFell", EQ, 1, 0}}},
  {"a batsman near his hundred", 3500, 3, 60, 45,
   {{"Runs", GE, 90, 0}, {"Runs", LT, 100, 0}, {"NotOut", EQ, 1, 0}, {"BallRuns", EQ, 0, 0}}},
  {"a batsman reaches his hundred", 3600, 5, 100, 0,
   {{"Runs", GE, 100, 0}, {"RunsPrev", LT, 100, 0}, {"RunsScored", EQ, 1, 0}}},
  {"a batsman reaches his fifty", 3700, 4, 100, 0,
   {{"Runs", GE, 50, 0}, {"RunsPrev", LT, 50, 0}, {"RunsScored", EQ, 1, 0}, {"NotOtherLandmark", EQ, 0, 0}}},
  {"a tight finish in the last over", 3800, 5, 100, 10,
   {{"LastOverOfInnings", EQ, 1, 0}, {"LastInnings", EQ, 1, 0}, {"RunsToWin", GT, 0, 0},
    {"RunsToWin", LE, 10, 1}, {"AllOut", EQ, 0, 0}}},
  {"the required rate climbing", 3900, 3, 50, 60,
   {{"MaxOvers", GT, 0, 0}, {"LastInnings", EQ, 1, 0}, {"RequiredRunRate", GE, 8, 1},
    {"RunRateMeetsTarget", EQ, 0, 0}, {"OversLeft", GE, 3, 0}}},
  {"the chase well in hand", 4000, 2, 40, 90,
   {{"MaxOvers", GT, 0, 0}, {"LastInnings", EQ, 1, 0}, {"RunRateMeetsTarget", EQ, 1, 0},
    {"RunRateDifference", GE, 2, 1}}},
  {"rain about", 4100, 3, 70, 300,
   {{"Weather", GE, 3, 0}, {"Weather", LE, 4, 0}, {"FirstBallOfOver", EQ, 1, 0}}},
  {"a new day's play", 4200, 4, 100, 0,
   {{"NewDay", EQ, 1, 0}, {"VeryFirstBall", EQ, 0, 0}, {"FirstBallOfOver", EQ, 1, 0}}},
  {"the last day", 4300, 3, 80, 0,
   {{"LastDay", EQ, 1, 0}, {"NewDay", EQ, 1, 0}, {"TestMatch", EQ, 1, 0}}},
  {"the last over before lunch", 4400, 3, 80, 0,
   {{"LastOverOfMorning", EQ, 1, 0}, {"FirstBallOfOver", EQ, 1, 0}}},
  {"the last over before tea", 4500, 3, 80, 0,
   {{"LastOverBeforeTea", EQ, 1, 0}, {"FirstBallOfOver", EQ, 1, 0}}},
  {"the close of play", 4600, 4, 100, 0,
   {{"EndOfDay", EQ, 1, 0}, {"NotOut", EQ, 1, 0}}},
  {"a hat-trick ball", 4700, 5, 100, 0,
   {{"HatTrickBall", EQ, 1, 0}, {"FirstBallOfOver", EQ, 0, 0}}},
  {"a hat-trick", 4800, 5, 100, 0, {{"HatTrick", EQ, 1, 0}, {"WicketFell", EQ, 1, 0}}},
  {"a duck", 4900, 4, 90, 0,
   {{"RunsForOutBatsman", EQ, 0, 0}, {"WicketFell", EQ, 1, 0}, {"BatsmanOutFirstBall", EQ, 0, 0}}},
  {"out first ball", 5000, 5, 100, 0, {{"BatsmanOutFirstBall", EQ, 1, 0}, {"WicketFell", EQ, 1, 0}}},
  {"a bouncer ducked", 5100, 3, 70, 20, {{"DodgedBouncer", EQ, 1, 0}, {"Bouncer", EQ, 1, 0}}},
  {"hit on the body", 5200, 3, 80, 20, {{"HitWithBall", EQ, 1, 0}, {"FastBowler", EQ, 1, 0}}},
  {"an edge past the slips", 5300, 3, 70, 15,
   {{"Edged", EQ, 1, 0}, {"OutCaught", EQ, 0, 0}, {"BallRuns", GE, 1, 0}}},
  {"caught in the deep", 5400, 4, 90, 0,
   {{"OutCaught", EQ, 1, 0}, {"BallGoing", GE, 45, 2}, {"WicketFell", EQ, 1, 0}}},
  {"a diving catch", 5500, 5, 100, 0, {{"DivingCatch", EQ, 1, 0}, {"WicketFell", EQ, 1, 0}}},
  {"leg before", 5600, 4, 90, 0, {{"LBW", EQ, 1, 0}, {"WicketFell", EQ, 1, 0}, {"SpinBowler", EQ, 0, 0}}},
  {"an lbw shout turned down", 5700, 3, 60, 20, {{"MissedLBW", EQ, 5, 0}, {"NotOut", EQ, 1, 0}}},
  {"a yorker", 5800, 3, 60, 20, {{"Yorker", EQ, 1, 0}, {"NoShot", EQ, 0, 0}}},
  {"a six", 5900, 4, 90, 10, {{"ShotIsSix", EQ, 1, 0}, {"Boundary", EQ, 1, 0}, {"SixesInOver", GE, 1, 0}}},
  {"a lofted drive towards the rope", 6000, 3, 60, 15,
   {{"BallInAir", EQ, 1, 0}, {"BallGoingToLand", GE, 50, 2}, {"GoingToBeCaught", EQ, 0, 0}}},
  {"a quick single", 6100, 2, 40, 20,
   {{"ShotIsPush", EQ, 1, 0}, {"RunsPossible", EQ, 1, 0}, {"BatsmenAreSafe", EQ, 1, 0}}},
  {"a misfield", 6200, 2, 50, 30, {{"PickedUp", EQ, 0, 0}, {"DistToPickup", LT, 3, 0}, {"BallRuns", GE, 2, 0}}},
  {"the partnership reaches a milestone", 6300, 4, 90, 0,
   {{"PartnershipMilestone", EQ, 1, 0}, {"PartnershipTotal", GE, 50, 50}}},
  {"the side's landmark", 6400, 4, 90, 0, {{"TeamLandmark", EQ, 1, 0}, {"TeamScore", GE, 100, 50}}},
  {"a spell comes to an end", 6500, 2, 60, 0,
   {{"LastOverForBowler", EQ, 1, 0}, {"FinalSpellBall", EQ, 1, 0}, {"BowlerWickets", GE, 2, 0}}},
  {"a new bowler on", 6600, 2, 50, 0, {{"NewSpell", EQ, 1, 0}, {"FirstBallOfOver", EQ, 1, 0}}},
  {"the spinner on a worn pitch", 6700, 2, 50, 120,
   {{"SpinBowler", EQ, 1, 0}, {"PitchType", GE, 2, 0}, {"LastDay", EQ, 1, 0}}},
  {"the follow-on saved", 6800, 5, 100, 0, {{"PassedFollowOn", EQ, 1, 0}, {"RunsScored", EQ, 1, 0}}},
  {"extras mounting", 6900, 2, 40, 180, {{"NumExtras", GE, 15, 5}, {"WideBall", EQ, 1, 0}}},
  {"a poor innings", 7000, 2, 30, 300, {{"PoorInnings", EQ, 1, 0}, {"Over", GE, 20, 2}}},
  {"a good innings", 7100, 2, 30, 300, {{"GoodInnings", EQ, 1, 0}, {"Over", GE, 20, 2}}},
  {"a match under lights", 7200, 2, 40, 600, {{"NightMatch", EQ, 1, 0}, {"FirstOverOfInnings", EQ, 1, 0}}},
  {"the scores level", 7300, 5, 100, 0, {{"MatchTied", EQ, 1, 0}, {"LastInnings", EQ, 1, 0}}},
  {"a team on a winning run in the competition", 7400, 2, 40, 600,
   {{"Tourney", EQ, 1, 0}, {"TournamentPerformance", EQ, 0, 0}, {"GamesPlayed", GE, 2, 0},
    {"VeryFirstBall", EQ, 1, 0}}},
  {"a left-hander walks in", 7500, 1, 30, 0,
   {{"LeftHandedBatsman", EQ, 1, 0}, {"FirstBallToBatsman", EQ, 1, 0}}},
  {"a last-ball finish with everything on it", 7600, 5, 100, 0,
   {{"LastBallOfInnings", EQ, 1, 0}, {"LastInnings", EQ, 1, 0}, {"MaxOvers", GT, 0, 0},
    {"RunsToWin", GT, 0, 0}, {"RunsToWin", LE, 6, 0}, {"AllOut", EQ, 0, 0}, {"Wicket", LE, 9, 0},
    {"BatHome", EQ, 1, 0}, {"TestMatch", EQ, 0, 0}, {"OversLeft", EQ, 1, 0}, {"FirstBallOfOver", EQ, 0, 0},
    {"NoBall", EQ, 0, 0}, {"WideBall", EQ, 0, 0}, {"NightMatch", EQ, 1, 0}, {"International", EQ, 1, 0},
    {"CurrentTeamWinning", EQ, 0, 0}}},
};
// clang-format on

int RowOf(const char* pszName) {
  for (int i = 0; i < kNamedRows; ++i)
    if (strcmp(kaszConditionNames[i], pszName) == 0) return i;
  return -1;
}

void Put16(uint8_t* puc, int iValue) {
  puc[0] = static_cast<uint8_t>(iValue & 0xFF);
  puc[1] = static_cast<uint8_t>((iValue >> 8) & 0xFF);
}

}  // namespace

int DgGenerateCommentaryRules(const char* pszOutDir) {
  const int iThemes = static_cast<int>(sizeof(kasThemes) / sizeof(kasThemes[0]));
  std::vector<uint8_t> aucFile(static_cast<size_t>(kRules) * kRuleBytes, 0);
  for (int iRule = 0; iRule < kRules; ++iRule) {
    const S_Theme& sTheme = kasThemes[iRule % iThemes];
    const int iRepeat = iRule / iThemes;
    if (sTheme.asCondition.size() > static_cast<size_t>(kMostConditions)) {
      fprintf(stderr, "datagen: commentary theme \"%s\" has more than 16 conditions\n", sTheme.pszWhat);
      return 0;
    }
    uint8_t* pucRule = &aucFile[static_cast<size_t>(iRule) * kRuleBytes];
    Put16(pucRule, sTheme.iSpeech + iRepeat);
    pucRule[2] = static_cast<uint8_t>(sTheme.iPriority);
    pucRule[3] = static_cast<uint8_t>(sTheme.iChance);
    Put16(pucRule + 4, sTheme.iGapSeconds);
    pucRule[6] = static_cast<uint8_t>(sTheme.asCondition.size());
    for (size_t i = 0; i < sTheme.asCondition.size(); ++i) {
      const S_Condition& sCondition = sTheme.asCondition[i];
      const int iRow = RowOf(sCondition.pszPredicate);
      if (iRow < 0) {
        fprintf(stderr, "datagen: commentary theme \"%s\" names no predicate \"%s\"\n", sTheme.pszWhat,
                sCondition.pszPredicate);
        return 0;
      }
      uint8_t* pucCondition = pucRule + kConditionsAt + i * kConditionBytes;
      pucCondition[4] = static_cast<uint8_t>(sCondition.iCompare);
      pucCondition[5] = static_cast<uint8_t>(iRow);
      Put16(pucCondition + 6, sCondition.iValue + sCondition.iStep * iRepeat);
    }
  }
  return DgWriteFile(pszOutDir, "Sound/commentary_pc.bin", aucFile.data(), aucFile.size());
}
