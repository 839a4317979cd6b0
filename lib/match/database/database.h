// Player and team database: the 1,600 player records, the 69 editable team lists, the
// constant team table, and the small operations on them (lookups, stores, rating curves,
// team levels, nation bits, expected averages, building a match side from a team list).
//
// The player array and the team-list array are this module's static state; they live for
// the whole run and are reached only through PlayerDbGetTable and TeamListGetTable.
// CRICKETPLAYER and CRICKETTEAMLIST are stored byte for byte in the database file, the
// roster file and every save slot, so their layouts below are file formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lib/tournament/tournament.h"  // S_PartnershipRecord, held in the team statistics

struct MATCHTEAM;  // one side of the match record (lib/match/record)

// ---------------------------------------------------------------------------------------
// Sizes and fixed values
// ---------------------------------------------------------------------------------------

constexpr int kPlayerDbCount = 1600;          // player records in the database
constexpr int kTeamCount = 69;                // team ids 0..68
constexpr int kTeamNone = 70;                 // "no team"
constexpr int kSquadSize = 20;                // player ids per team list
constexpr int kLineupSize = 11;               // a playing eleven
constexpr int kLineupBowlers = 6;             // bowling options per line-up
constexpr int kMultiDayLineups = 3;           // normal, on tour, dusty pitch
constexpr int kOneDayLineups = 2;             // normal, on tour
constexpr int kPlayerNameSize = 16;           // bytes, zero-terminated (15 characters at most)
constexpr int kTeamStatsSize = 684;           // bytes of one format's team statistics

constexpr const char* kPlayerDbFileName = "cricket.0.0.10.0.cdf";
// Version word written by our tools; any value below 0x10000 whose second byte is 10 loads.
constexpr uint32_t kPlayerDbVersion = 0x0a00;
constexpr uint32_t kPlayerDbVersionMask = 0xff00;
constexpr uint32_t kPlayerDbVersionLimit = 0x10000;

// PlayerDbReadFile / PlayerDbLoad results.
constexpr int kPlayerDbOk = 0;
constexpr int kPlayerDbErrOpen = -1;      // the file cannot be opened
constexpr int kPlayerDbErrVersion = -2;   // the version word is refused
constexpr int kPlayerDbErrFormat = -4;    // wrong size or contents that do not hold together

// Player nation field value for a player of no nation (all fourteen nation bits).
constexpr uint32_t kNationNone = 0x3fff;

// Match types of the class functions and of the career blocks' order.
constexpr int kMatchTypeTest = 0;
constexpr int kMatchTypeOdi = 1;
constexpr int kMatchTypeFirstClass = 2;
constexpr int kMatchTypeOneDay = 3;

// Bowler types (type word bits 0-3); 0..3 spinners, 4..9 pace bowlers.
constexpr uint32_t kBowlerLegSpin = 0;
constexpr uint32_t kBowlerOffSpin = 1;
constexpr uint32_t kBowlerSlowLeftArm = 2;
constexpr uint32_t kBowlerChinaman = 3;
constexpr uint32_t kBowlerLeftArmMedium = 4;
constexpr uint32_t kBowlerLeftArmMediumFast = 5;
constexpr uint32_t kBowlerLeftArmFast = 6;
constexpr uint32_t kBowlerRightArmMedium = 7;
constexpr uint32_t kBowlerRightArmMediumFast = 8;
constexpr uint32_t kBowlerRightArmFast = 9;
constexpr uint32_t kBowlerTypeCount = 10;

// Fielding positions (type word bits 11-14 and 15-18).
constexpr uint32_t kFieldGeneral = 0;
constexpr uint32_t kFieldWicketKeeper = 1;
constexpr uint32_t kFieldSlips = 2;
constexpr uint32_t kFieldCovers = 3;
constexpr uint32_t kFieldOutfielder = 4;
constexpr uint32_t kFieldGully = 5;
constexpr uint32_t kFieldCloseIn = 6;
constexpr uint32_t kFieldSquareLeg = 7;

// Batting position classes (condition word bits 23-26) and mentalities (bits 27-30).
constexpr uint32_t kBatOpener = 0;
constexpr uint32_t kBatMiddleOrder = 1;
constexpr uint32_t kBatLowerOrder = 2;
constexpr uint32_t kBatTailEnder = 3;
constexpr uint32_t kBatAggressive = 0;
constexpr uint32_t kBatModerate = 1;
constexpr uint32_t kBatDefensive = 2;

// Bowling mentalities (type word bits 4-7).
constexpr uint32_t kBowlModerate = 0;
constexpr uint32_t kBowlAggressive = 1;
constexpr uint32_t kBowlDefensive = 2;

// Fielding role written into the status word of the chosen wicket-keeper's playing copy.
constexpr uint32_t kRoleWicketKeeper = 4;

// Team statistics blocks of a team list, in stored order.
constexpr int kTeamStatsOneDay = 0;
constexpr int kTeamStatsOdi = 1;
constexpr int kTeamStatsFirstClass = 2;
constexpr int kTeamStatsTest = 3;

// Team ids, row numbers of the team table.
enum E_TeamId : int {
  TEAM_AUSTRALIA = 0, TEAM_BANGLADESH, TEAM_BORDER, TEAM_CANADA, TEAM_CANTERBURY,
  TEAM_DERBYSHIRE, TEAM_DURHAM, TEAM_ENGLAND, TEAM_ESSEX, TEAM_GAUTENG, TEAM_GLAMORGAN,
  TEAM_GLOUCESTERSHIRE, TEAM_HAMPSHIRE, TEAM_INDIA, TEAM_KENT, TEAM_KENYA, TEAM_LANCASHIRE,
  TEAM_LEICESTERSHIRE, TEAM_MIDDLESEX, TEAM_MINOR_COUNTIES, TEAM_NAMIBIA, TEAM_NETHERLANDS,
  TEAM_NEW_SOUTH_WALES, TEAM_NEW_ZEALAND, TEAM_NORTHAMPTONSHIRE, TEAM_NORTHERN_DISTRICTS,
  TEAM_NOTTINGHAMSHIRE, TEAM_PAKISTAN, TEAM_QUEENSLAND, TEAM_SOMERSET, TEAM_SOUTH_AFRICA,
  TEAM_SOUTH_AUSTRALIA, TEAM_SRI_LANKA, TEAM_SURREY, TEAM_SUSSEX, TEAM_TASMANIA,
  TEAM_TRINIDAD, TEAM_VICTORIA, TEAM_WARWICKSHIRE, TEAM_WEST_INDIES, TEAM_WESTERN_AUSTRALIA,
  TEAM_WORCESTERSHIRE, TEAM_YORKSHIRE, TEAM_ZIMBABWE, TEAM_AUSTRALIA_A, TEAM_INDIA_A,
  TEAM_PAKISTAN_A, TEAM_SOUTH_AFRICA_A, TEAM_WEST_INDIES_A, TEAM_CHAIRMANS_XI,
  TEAM_PRESIDENTS_XI, TEAM_DUKES_XI, TEAM_GOVERNORS_XI, TEAM_MINISTERS_XI,
  TEAM_CHANCELLORS_XI, TEAM_AUSTRALIA_80S, TEAM_ENGLAND_80S, TEAM_WEST_INDIES_80S,
  TEAM_ALL_STARS, TEAM_ALL_TIME_AUSTRALIA, TEAM_ALL_TIME_ENGLAND, TEAM_ALL_TIME_NEW_ZEALAND,
  TEAM_ALL_TIME_SOUTH_AFRICA, TEAM_ALL_TIME_SQUAD, TEAM_ROBOTS, TEAM_USER_1, TEAM_USER_2,
  TEAM_USER_3, TEAM_USER_4
};
static_assert(TEAM_USER_4 == kTeamCount - 1);

// ---------------------------------------------------------------------------------------
// CRICKETPLAYER (348 bytes, little-endian)
// ---------------------------------------------------------------------------------------

// Career block per match type (test, one-day international, first class, one-day).
struct CAREERBLOCK {
  uint16_t m_usInnings;
  uint16_t m_usNotOuts;
  uint16_t m_usOvers;
  uint16_t m_usWickets;
  uint16_t m_usRunsConceded;
  uint16_t m_usRuns;
  uint8_t m_ucFifties;
  uint8_t m_ucHundreds;
};
static_assert(sizeof(CAREERBLOCK) == 14);

// One match class's competition statistics of a player: eight packed words (their bit
// layout belongs to the career statistics), cleared for every player when a competition
// starts. A player holds four, in the order of the kCompStats* indexes.
struct S_PlayerCompetitionStats {
  uint32_t m_auWord[8];
};
static_assert(sizeof(S_PlayerCompetitionStats) == 32);
using FORMATCAREER = S_PlayerCompetitionStats;
constexpr int kCompStatsTest = 0;
constexpr int kCompStatsFirstClass = 1;
constexpr int kCompStatsOneDay = 2;
constexpr int kCompStatsOdi = 3;

struct CRICKETPLAYER {
  uint16_t m_usId;                   // 0 = free slot
  uint16_t m_usKept2;                // kept as it stands by every copy
  char m_szName[kPlayerNameSize];
  CAREERBLOCK m_asCareer[4];         // test, one-day international, first class, one-day
  uint32_t m_uBatA;                  // 76: concentration, attack, defence, off side, leg side
  uint32_t m_uBatB;                  // 80: straight, front foot, back foot, v spin, v pace
  uint32_t m_uMixC;                  // 84: v swing, batting, captaincy, resilience, best w test
  uint32_t m_uBowlD;                 // 88: best w odi/fc/one-day, special, to left-handers
  uint32_t m_uBowlE;                 // 92: to right-handers, discipline, accuracy, seam, bouncer
  uint32_t m_uBowlF;                 // 96: slower ball, spin, arm ball, googly, flipper
  uint32_t m_uSwingG;                // 100: inswing, outswing, arm strength, field acc., agility
  uint32_t m_uCondition;             // 104
  uint32_t m_uType;                  // 108
  uint32_t m_uPosition;              // 112: catching, scorecard position, batting confidence
  uint32_t m_uStatus;                // 116: batter state, scratch, fielding role, test high score
  uint32_t m_auCareerFig[5];         // 120..136: high scores and averages per format
  uint8_t m_aucKept140[8];
  uint32_t m_uFaced;                 // 148: balls faced, sixes, fours
  uint32_t m_uRunsWord;              // 152: highest score, overs bowled, maidens
  uint32_t m_uWicketsWord;           // 156: wickets, runs conceded, innings batted
  uint32_t m_uNotOutsWord;           // 160: not outs, runs
  uint32_t m_uMilestones;            // 164: fifties, hundreds, matches
  uint32_t m_uBallsWord;             // 168: legal balls bowled, best bowling runs and wickets
  uint32_t m_uHauls;                 // 172: five-wicket hauls, ten-wicket innings
  uint32_t m_uFielding;              // 176: catches, stumpings
  int16_t m_sDismissedById;          // catcher or keeper who dismissed him (0 none)
  int16_t m_sBowlerCreditedId;       // bowler credited with his wicket (0 none)
  int16_t m_sPrevBatsmanId;          // on the striker's entry: the batsman just dismissed
  int16_t m_sOverRuns;               // runs in the current over
  uint32_t m_uTraitsA;               // 188
  uint32_t m_uTraitsB;               // 192
  uint32_t m_uSpecial;               // 196: special-skill bits 0-16
  uint8_t m_aucKept200[2];
  uint8_t m_ucShirt;                 // shirt number; batting position 1..11 in a playing copy
  uint8_t m_ucKept203;
  uint8_t m_ucCaptaincy;             // 0 moderate, 1 risk taker, 2 safety first, 3 intimidate, 4 creative
  uint8_t m_ucFace;                  // 1..24
  uint8_t m_ucBody;                  // low nibble: body type 1..11
  uint8_t m_ucHairColour;            // low nibble: 1 black, 2 blonde, 3 grey, else brown
  uint8_t m_ucHairStyle;             // 1..9
  uint8_t m_ucFacialHair;            // 0 none, 1 goatee, 2 beard, 3 moustache
  uint8_t m_ucBat;                   // bat model 0..33
  uint8_t m_ucKept211;
  uint32_t m_uInjury;                // non-zero while injured
  uint32_t m_uNation;                // nation bit; kNationNone for none
  S_PlayerCompetitionStats m_asFormat[4];  // test, first class, one-day, one-day international
};

static_assert(sizeof(CRICKETPLAYER) == 348);
static_assert(offsetof(CRICKETPLAYER, m_usId) == 0);
static_assert(offsetof(CRICKETPLAYER, m_usKept2) == 2);
static_assert(offsetof(CRICKETPLAYER, m_szName) == 4);
static_assert(offsetof(CRICKETPLAYER, m_asCareer) == 20);
static_assert(offsetof(CRICKETPLAYER, m_uBatA) == 76);
static_assert(offsetof(CRICKETPLAYER, m_uBatB) == 80);
static_assert(offsetof(CRICKETPLAYER, m_uMixC) == 84);
static_assert(offsetof(CRICKETPLAYER, m_uBowlD) == 88);
static_assert(offsetof(CRICKETPLAYER, m_uBowlE) == 92);
static_assert(offsetof(CRICKETPLAYER, m_uBowlF) == 96);
static_assert(offsetof(CRICKETPLAYER, m_uSwingG) == 100);
static_assert(offsetof(CRICKETPLAYER, m_uCondition) == 104);
static_assert(offsetof(CRICKETPLAYER, m_uType) == 108);
static_assert(offsetof(CRICKETPLAYER, m_uPosition) == 112);
static_assert(offsetof(CRICKETPLAYER, m_uStatus) == 116);
static_assert(offsetof(CRICKETPLAYER, m_auCareerFig) == 120);
static_assert(offsetof(CRICKETPLAYER, m_aucKept140) == 140);
static_assert(offsetof(CRICKETPLAYER, m_uFaced) == 148);
static_assert(offsetof(CRICKETPLAYER, m_uRunsWord) == 152);
static_assert(offsetof(CRICKETPLAYER, m_uWicketsWord) == 156);
static_assert(offsetof(CRICKETPLAYER, m_uNotOutsWord) == 160);
static_assert(offsetof(CRICKETPLAYER, m_uMilestones) == 164);
static_assert(offsetof(CRICKETPLAYER, m_uBallsWord) == 168);
static_assert(offsetof(CRICKETPLAYER, m_uHauls) == 172);
static_assert(offsetof(CRICKETPLAYER, m_uFielding) == 176);
static_assert(offsetof(CRICKETPLAYER, m_sDismissedById) == 180);
static_assert(offsetof(CRICKETPLAYER, m_sBowlerCreditedId) == 182);
static_assert(offsetof(CRICKETPLAYER, m_sPrevBatsmanId) == 184);
static_assert(offsetof(CRICKETPLAYER, m_sOverRuns) == 186);
static_assert(offsetof(CRICKETPLAYER, m_uTraitsA) == 188);
static_assert(offsetof(CRICKETPLAYER, m_uTraitsB) == 192);
static_assert(offsetof(CRICKETPLAYER, m_uSpecial) == 196);
static_assert(offsetof(CRICKETPLAYER, m_aucKept200) == 200);
static_assert(offsetof(CRICKETPLAYER, m_ucShirt) == 202);
static_assert(offsetof(CRICKETPLAYER, m_ucKept203) == 203);
static_assert(offsetof(CRICKETPLAYER, m_ucCaptaincy) == 204);
static_assert(offsetof(CRICKETPLAYER, m_ucFace) == 205);
static_assert(offsetof(CRICKETPLAYER, m_ucBody) == 206);
static_assert(offsetof(CRICKETPLAYER, m_ucHairColour) == 207);
static_assert(offsetof(CRICKETPLAYER, m_ucHairStyle) == 208);
static_assert(offsetof(CRICKETPLAYER, m_ucFacialHair) == 209);
static_assert(offsetof(CRICKETPLAYER, m_ucBat) == 210);
static_assert(offsetof(CRICKETPLAYER, m_ucKept211) == 211);
static_assert(offsetof(CRICKETPLAYER, m_uInjury) == 212);
static_assert(offsetof(CRICKETPLAYER, m_uNation) == 216);
static_assert(offsetof(CRICKETPLAYER, m_asFormat) == 220);
static_assert(offsetof(CRICKETPLAYER, m_asFormat[kCompStatsFirstClass]) == 252);
static_assert(offsetof(CRICKETPLAYER, m_asFormat[kCompStatsOneDay]) == 284);
static_assert(offsetof(CRICKETPLAYER, m_asFormat[kCompStatsOdi]) == 316);

// A packed field of a player record: the 32-bit word at byte usOffset, ucBits bits from
// bit ucShift. The bit layout of every word is fixed by the stored format, so fields are
// named once here and read or written only through PlayerFieldGet/PlayerFieldSet.
struct PLAYERFIELD {
  uint16_t usOffset;
  uint8_t ucShift;
  uint8_t ucBits;
};

namespace playerfield {
// Batting word A (76)
constexpr PLAYERFIELD kConcentration{76, 0, 6};
constexpr PLAYERFIELD kAttack{76, 6, 6};
constexpr PLAYERFIELD kDefence{76, 12, 6};
constexpr PLAYERFIELD kOffSide{76, 18, 6};
constexpr PLAYERFIELD kLegSide{76, 24, 6};
// Batting word B (80)
constexpr PLAYERFIELD kStraight{80, 0, 6};
constexpr PLAYERFIELD kFrontFoot{80, 6, 6};
constexpr PLAYERFIELD kBackFoot{80, 12, 6};
constexpr PLAYERFIELD kAgainstSpin{80, 18, 6};
constexpr PLAYERFIELD kAgainstPace{80, 24, 6};
// Mixed word C (84)
constexpr PLAYERFIELD kAgainstSwing{84, 0, 6};
constexpr PLAYERFIELD kBattingSkill{84, 6, 6};
constexpr PLAYERFIELD kCaptaincy{84, 12, 6};
constexpr PLAYERFIELD kResilience{84, 18, 6};
constexpr PLAYERFIELD kBestWicketsTest{84, 24, 6};
// Bowling word D (88)
constexpr PLAYERFIELD kBestWicketsOdi{88, 0, 6};
constexpr PLAYERFIELD kBestWicketsFirstClass{88, 6, 6};
constexpr PLAYERFIELD kBestWicketsOneDay{88, 12, 6};
constexpr PLAYERFIELD kSpecialDelivery{88, 18, 6};
constexpr PLAYERFIELD kToLeftHanders{88, 24, 6};
// Bowling word E (92)
constexpr PLAYERFIELD kToRightHanders{92, 0, 6};
constexpr PLAYERFIELD kDiscipline{92, 6, 6};
constexpr PLAYERFIELD kAccuracy{92, 12, 6};
constexpr PLAYERFIELD kSeam{92, 18, 6};
constexpr PLAYERFIELD kBouncer{92, 24, 6};
// Bowling word F (96)
constexpr PLAYERFIELD kSlowerBall{96, 0, 6};
constexpr PLAYERFIELD kSpin{96, 6, 6};
constexpr PLAYERFIELD kArmBall{96, 12, 6};
constexpr PLAYERFIELD kGoogly{96, 18, 6};
constexpr PLAYERFIELD kFlipper{96, 24, 6};
// Swing and fielding word G (100)
constexpr PLAYERFIELD kInswing{100, 0, 6};
constexpr PLAYERFIELD kOutswing{100, 6, 6};
constexpr PLAYERFIELD kArmStrength{100, 12, 6};
constexpr PLAYERFIELD kFieldingAccuracy{100, 18, 6};
constexpr PLAYERFIELD kAgility{100, 24, 6};
// Condition word (104)
constexpr PLAYERFIELD kTemperament{104, 6, 6};
constexpr PLAYERFIELD kConsistency{104, 12, 6};
constexpr PLAYERFIELD kStamina{104, 18, 5};
constexpr PLAYERFIELD kBatPositionClass{104, 23, 4};
constexpr PLAYERFIELD kBatMentality{104, 27, 4};
// Type word (108)
constexpr PLAYERFIELD kBowlerType{108, 0, 4};
constexpr PLAYERFIELD kBowlMentality{108, 4, 4};
constexpr PLAYERFIELD kLeftHandBat{108, 8, 1};
constexpr PLAYERFIELD kLeftArmBowler{108, 9, 1};
constexpr PLAYERFIELD kLeftHandThrow{108, 10, 1};
constexpr PLAYERFIELD kFieldPos1{108, 11, 4};
constexpr PLAYERFIELD kFieldPos2{108, 15, 4};
constexpr PLAYERFIELD kStar{108, 19, 1};
constexpr PLAYERFIELD kRunningSpeed{108, 20, 6};
constexpr PLAYERFIELD kThrowing{108, 26, 6};
// Position and confidence word (112)
constexpr PLAYERFIELD kCatching{112, 0, 6};
constexpr PLAYERFIELD kCardPosition{112, 6, 6};
constexpr PLAYERFIELD kBatConfidence{112, 12, 6};
// Status word (116)
constexpr PLAYERFIELD kBatterState{116, 0, 6};
constexpr PLAYERFIELD kBallScratch{116, 6, 6};
constexpr PLAYERFIELD kFieldRole{116, 12, 6};
constexpr PLAYERFIELD kHighScoreTest{116, 18, 11};       // signed, negative = not out
// Career figures words (120..136)
constexpr PLAYERFIELD kAverageTest{120, 0, 10};
constexpr PLAYERFIELD kHighScoreOdi{120, 10, 11};        // signed
constexpr PLAYERFIELD kAverageOdi{120, 21, 10};
constexpr PLAYERFIELD kHighScoreFirstClass{124, 0, 11};  // signed
constexpr PLAYERFIELD kAverageFirstClass{124, 11, 10};
constexpr PLAYERFIELD kHighScoreOneDay{124, 21, 11};     // signed
constexpr PLAYERFIELD kAverageOneDay{128, 0, 10};
constexpr PLAYERFIELD kBestRunsTest{128, 10, 11};        // signed
constexpr PLAYERFIELD kBowlAverageTest{128, 21, 10};
constexpr PLAYERFIELD kBestRunsOdi{132, 0, 11};          // signed
constexpr PLAYERFIELD kBowlAverageOdi{132, 11, 10};
constexpr PLAYERFIELD kBestRunsFirstClass{132, 21, 11};  // signed
constexpr PLAYERFIELD kBowlAverageFirstClass{136, 0, 10};
constexpr PLAYERFIELD kBestRunsOneDay{136, 10, 11};      // signed
constexpr PLAYERFIELD kBowlAverageOneDay{136, 21, 10};
// Totals over all formats in a database record; the current match in a squad copy.
constexpr PLAYERFIELD kTotBallsFaced{148, 0, 11};
constexpr PLAYERFIELD kTotSixes{148, 11, 10};
constexpr PLAYERFIELD kTotFours{148, 21, 10};
constexpr PLAYERFIELD kTotHighScore{152, 0, 11};
constexpr PLAYERFIELD kTotOvers{152, 11, 11};
constexpr PLAYERFIELD kTotMaidens{152, 22, 9};
constexpr PLAYERFIELD kTotWickets{156, 0, 9};
constexpr PLAYERFIELD kTotRunsConceded{156, 9, 12};
constexpr PLAYERFIELD kTotInnings{156, 21, 10};
constexpr PLAYERFIELD kTotNotOuts{160, 0, 9};
constexpr PLAYERFIELD kTotRuns{160, 9, 12};
constexpr PLAYERFIELD kTotFifties{164, 0, 9};
constexpr PLAYERFIELD kTotHundreds{164, 9, 8};
constexpr PLAYERFIELD kTotMatches{164, 17, 10};
constexpr PLAYERFIELD kTotLegalBalls{168, 0, 12};
constexpr PLAYERFIELD kTotBestRuns{168, 12, 9};
constexpr PLAYERFIELD kTotBestWickets{168, 21, 5};
constexpr PLAYERFIELD kTotFiveWickets{172, 0, 8};
constexpr PLAYERFIELD kTotTenWickets{172, 8, 5};
constexpr PLAYERFIELD kTotCatches{176, 0, 9};
constexpr PLAYERFIELD kTotStumpings{176, 9, 9};
}  // namespace playerfield

// Field access works on the stored bytes, so it is inline here: tools that build database
// files use the layout without linking the game.
inline uint32_t PlayerFieldMask(PLAYERFIELD sField) {
  return sField.ucBits >= 32 ? 0xffffffffu : ((1u << sField.ucBits) - 1u);
}

// Unsigned value of a packed field.
inline uint32_t PlayerFieldGet(const CRICKETPLAYER* pPlayer, PLAYERFIELD sField) {
  uint32_t uWord;
  memcpy(&uWord, reinterpret_cast<const uint8_t*>(pPlayer) + sField.usOffset, 4);
  return (uWord >> sField.ucShift) & PlayerFieldMask(sField);
}

// Two's-complement value of a packed field (high scores and best bowling runs).
inline int32_t PlayerFieldGetSigned(const CRICKETPLAYER* pPlayer, PLAYERFIELD sField) {
  const uint32_t uValue = PlayerFieldGet(pPlayer, sField);
  const uint32_t uSign = 1u << (sField.ucBits - 1);
  return static_cast<int32_t>(uValue ^ uSign) - static_cast<int32_t>(uSign);
}

// Writes the low ucBits bits of uValue into the field; other bits of the word are kept.
inline void PlayerFieldSet(CRICKETPLAYER* pPlayer, PLAYERFIELD sField, uint32_t uValue) {
  uint8_t* pWord = reinterpret_cast<uint8_t*>(pPlayer) + sField.usOffset;
  uint32_t uWord;
  memcpy(&uWord, pWord, 4);
  const uint32_t uMask = PlayerFieldMask(sField) << sField.ucShift;
  uWord = (uWord & ~uMask) | ((uValue << sField.ucShift) & uMask);
  memcpy(pWord, &uWord, 4);
}

// The rating curve (ratings 0..62 to percent) and its inverse (percent 0..100 to rating);
// a round trip is not exact. Read through PlayerRatingToPercent/PlayerPercentToRating.
inline constexpr uint8_t kPlayerRatingPercent[63] = {
    0,  2,  4,  6,  7,  8,  10, 11, 12, 14, 16, 17, 19, 21, 23, 24, 25, 26, 28, 29, 31,
    32, 34, 35, 37, 38, 40, 41, 43, 44, 46, 47, 49, 50, 52, 54, 55, 57, 59, 60, 62, 64,
    65, 67, 69, 70, 72, 74, 75, 77, 79, 80, 82, 84, 86, 88, 90, 92, 94, 96, 98, 99, 100};

inline constexpr uint8_t kPlayerPercentRating[101] = {
    0,  0,  1,  1,  2,  2,  3,  4,  5,  5,  6,  7,  8,  9,  9,  10, 10, 11, 11, 12, 12,
    13, 13, 14, 15, 16, 17, 17, 18, 19, 19, 20, 21, 21, 22, 23, 23, 24, 25, 25, 26, 27,
    27, 28, 29, 29, 30, 31, 31, 32, 33, 33, 34, 34, 35, 36, 36, 37, 37, 38, 39, 39, 40,
    40, 41, 42, 42, 43, 43, 44, 45, 45, 46, 46, 47, 48, 48, 49, 49, 50, 51, 51, 52, 52,
    53, 53, 54, 54, 55, 55, 56, 56, 57, 57, 58, 58, 59, 59, 60, 61, 62};

// Special-skill bits (word 196).
enum E_PlayerSpecial : uint32_t {
  SPECIAL_DEFENSIVE = 1u << 0, SPECIAL_DRIVER = 1u << 1, SPECIAL_STROKEMAKER = 1u << 2,
  SPECIAL_SLUGGER = 1u << 3, SPECIAL_DEMON_HOOKER = 1u << 4, SPECIAL_SPIN_EXPERT = 1u << 5,
  SPECIAL_ONEDAY_EXPERT = 1u << 6, SPECIAL_PARTNERSHIP_BREAKER = 1u << 7,
  SPECIAL_STRIKE_BOWLER = 1u << 8, SPECIAL_MISER = 1u << 9, SPECIAL_TRICKSTER = 1u << 10,
  SPECIAL_WORK_HORSE = 1u << 11, SPECIAL_BULLET_ARM = 1u << 12,
  SPECIAL_VELCRO_HANDS = 1u << 13, SPECIAL_ACROBAT = 1u << 14, SPECIAL_TALISMAN = 1u << 15,
  SPECIAL_INJURY_FREE = 1u << 16
};

// ---------------------------------------------------------------------------------------
// Team statistics (684 bytes a match class)
// ---------------------------------------------------------------------------------------

constexpr int kTeamStatsRecords = 14;
constexpr int kTeamStatsPartnerships = 10;   // one per wicket

// One record of a team's statistics block (highest total, lowest total...): the value, the
// wickets (or a second value), the two teams of the match and its ground.
struct S_TeamMatchRecord {
  uint16_t m_usValue;
  uint16_t m_usValue2;
  uint16_t m_usHomeTeam;
  uint16_t m_usAwayTeam;
  uint16_t m_usStadium;
  uint8_t m_aucKept10[16];
};
static_assert(sizeof(S_TeamMatchRecord) == 26);
static_assert(offsetof(S_TeamMatchRecord, m_usHomeTeam) == 4);
static_assert(offsetof(S_TeamMatchRecord, m_usStadium) == 8);

struct S_TeamStatistics {
  S_TeamMatchRecord m_asSlot[kTeamStatsRecords];
  S_PartnershipRecord m_asPartnership[kTeamStatsPartnerships];   // slot k: wicket k + 1
};
static_assert(sizeof(S_TeamStatistics) == kTeamStatsSize);
static_assert(offsetof(S_TeamStatistics, m_asPartnership) == 364);

// ---------------------------------------------------------------------------------------
// CRICKETTEAMLIST (2,960 bytes)
// ---------------------------------------------------------------------------------------

struct CRICKETTEAMLIST {
  uint16_t m_ausSquad[kSquadSize];                               // 0 = empty
  int32_t m_iTeamId;
  uint8_t m_aucRatings[4];       // [0] shown as a number, [1]..[3] drawn as bars
  uint8_t m_aucRatingsExtra[2];  // copied into the match side with the ratings
  uint16_t m_usCaptainId;
  uint16_t m_ausMultiDayLineup[kMultiDayLineups][kLineupSize];   // normal, on tour, dusty
  uint16_t m_ausMultiDayBowlers[kMultiDayLineups][kLineupBowlers];
  uint16_t m_ausOneDayLineup[kOneDayLineups][kLineupSize];       // normal, on tour
  uint16_t m_ausOneDayBowlers[kOneDayLineups][kLineupBowlers];
  uint8_t m_aucKept222[2];
  uint8_t m_aucStats[4][kTeamStatsSize];  // one-day, one-day international, first class, test
};

static_assert(sizeof(CRICKETTEAMLIST) == 2960);
static_assert(offsetof(CRICKETTEAMLIST, m_ausSquad) == 0);
static_assert(offsetof(CRICKETTEAMLIST, m_iTeamId) == 40);
static_assert(offsetof(CRICKETTEAMLIST, m_aucRatings) == 44);
static_assert(offsetof(CRICKETTEAMLIST, m_aucRatingsExtra) == 48);
static_assert(offsetof(CRICKETTEAMLIST, m_usCaptainId) == 50);
static_assert(offsetof(CRICKETTEAMLIST, m_ausMultiDayLineup) == 52);
static_assert(offsetof(CRICKETTEAMLIST, m_ausMultiDayBowlers) == 118);
static_assert(offsetof(CRICKETTEAMLIST, m_ausOneDayLineup) == 154);
static_assert(offsetof(CRICKETTEAMLIST, m_ausOneDayBowlers) == 198);
static_assert(offsetof(CRICKETTEAMLIST, m_aucKept222) == 222);
static_assert(offsetof(CRICKETTEAMLIST, m_aucStats) == 224);
static_assert(offsetof(CRICKETTEAMLIST, m_aucStats[kTeamStatsOdi]) == 908);
static_assert(offsetof(CRICKETTEAMLIST, m_aucStats[kTeamStatsFirstClass]) == 1592);
static_assert(offsetof(CRICKETTEAMLIST, m_aucStats[kTeamStatsTest]) == 2276);

// A team list's statistics block of a match class (kTeamStats*); NULL for no list or a
// block outside 0..3.
inline S_TeamStatistics* TeamListGetStatistics(CRICKETTEAMLIST* psList, int iBlock) {
  if (psList == nullptr || iBlock < 0 || iBlock > kTeamStatsTest) return nullptr;
  return reinterpret_cast<S_TeamStatistics*>(psList->m_aucStats[iBlock]);
}

// The database file: version word, then both arrays as they stand in memory.
constexpr size_t kPlayerDbPlayersSize = sizeof(CRICKETPLAYER) * kPlayerDbCount;
constexpr size_t kPlayerDbListsSize = sizeof(CRICKETTEAMLIST) * kTeamCount;
constexpr size_t kPlayerDbFileSize = 4 + kPlayerDbPlayersSize + kPlayerDbListsSize;
static_assert(kPlayerDbPlayersSize == 556800);
static_assert(kPlayerDbListsSize == 204240);
static_assert(kPlayerDbFileSize == 761044);

// ---------------------------------------------------------------------------------------
// CRICKETTEAM (constant team table; compiled in, never stored)
// ---------------------------------------------------------------------------------------

struct CRICKETTEAM {
  const char* m_pszName;            // "Australia"
  const char* m_pszNameUpper;       // "AUSTRALIA"
  const char* m_pszMediumName;      // "N. Districts"
  const char* m_pszShortName;       // "Bangl'sh"
  const char* m_pszShortNameUpper;
  const char* m_pszCode;            // "AUS"
  const char* m_pszBadge;           // "b_aus"
  const char* m_pszBadgeAlt;        // "bc_aus"
  const char* m_pszLogo;            // "l_aus"
  const char* m_pszLogoAlt;         // "lc_aus"
  uint32_t m_uFlagGlyph;            // character drawn in the list font as the flag
  const char* m_pszKitGroup;        // "Test", "ICC", "England", "Australia", "Tour", "AllTime", ""
  const char* m_pszKitName;         // "Aus"
  uint32_t m_uColour;               // alpha in the top byte, red in the low byte
  uint32_t m_uLevel;                // 0 test nations .. 3 invitational and A sides
};

// ---------------------------------------------------------------------------------------
// Player database
// ---------------------------------------------------------------------------------------

// Loads the database file at pszPath (a full data path, read through the pack).
// Returns what PlayerDbReadFile returns.
int PlayerDbLoad(const char* pszPath);
// kPlayerDbOk on success (both arrays replaced whole); kPlayerDbErrOpen, kPlayerDbErrVersion
// or kPlayerDbErrFormat on failure, with a log line; on failure the arrays are unchanged.
int PlayerDbReadFile(const char* pszPath);
// Checks a whole database image (both arrays) before it is used: names terminated, bowler
// types 0..9, team lists in id order naming only players present in the player array.
// 1 when it holds together; 0 after logging the first fault, prefixed with pszWho.
int PlayerDbValidate(const CRICKETPLAYER* pPlayers, const CRICKETTEAMLIST* pLists,
                     const char* pszWho);

// The table, for any writing. The career slots (below) are looked over again at their next
// use, since the caller may write any record.
CRICKETPLAYER* PlayerDbGetTable(void);
// The table for reading only.
const CRICKETPLAYER* PlayerDbReadTable(void);
// The record with that id; its slot joins the career slots, since the caller may write it.
CRICKETPLAYER* PlayerDbFindById(int iId);
// Writes the record over the one with that id, else into the first free slot, which joins
// the career slots.
void PlayerDbStore(int iId, const CRICKETPLAYER* pRecord);

// The slots whose format blocks may hold career counts, one bit a slot (slot n in word
// n / 64, bit n % 64): every slot with a count in any format is among them, and a few
// without may be. A walk over the careers keeps to them, in slot order. The set only grows:
// a record handed out one by one joins it; after a load, or once the whole table was handed
// out for writing, every record is looked over at the next use and those with counts join.
constexpr int kPlayerDbSlotWords = (kPlayerDbCount + 63) / 64;
const uint64_t* PlayerDbCareerSlots(void);
// Adds the slot of a record of the table to the career slots; nothing for any other record.
void PlayerDbNoteCareer(const CRICKETPLAYER* pRecord);
uint16_t PlayerDbGetUnusedId(void);
void PlayerDbClear(void);

char* PlayerGetNameLower(const CRICKETPLAYER* pPlayer, char* pszBuffer);
const char* PlayerGetDismissalName(int iKind);
int PlayerRatingToPercent(int iRating);
int PlayerPercentToRating(int iPercent);
int PlayerGetRating(const CRICKETPLAYER* pPlayer);

float StatCalcRunsPerOver(int iA, int iB);
float StatCalcRatio(int iA, int iB);
// a / b as a float (a batting or bowling average), 0 when b is 0.
float StatCalcAverage(int iA, int iB);
float StatCalcTeamRatio(int iA, int iB);

// Career rates per match type: strike rate (balls per wicket) and economy (runs per over).
float PlayerGetTestStrikeRate(const CRICKETPLAYER* pPlayer);
float PlayerGetOdiStrikeRate(const CRICKETPLAYER* pPlayer);
float PlayerGetFirstClassStrikeRate(const CRICKETPLAYER* pPlayer);
float PlayerGetOneDayStrikeRate(const CRICKETPLAYER* pPlayer);
float PlayerGetTestEconomy(const CRICKETPLAYER* pPlayer);
float PlayerGetOdiEconomy(const CRICKETPLAYER* pPlayer);
float PlayerGetFirstClassEconomy(const CRICKETPLAYER* pPlayer);
float PlayerGetOneDayEconomy(const CRICKETPLAYER* pPlayer);

// Class numbers shown beside a player in the squad lists; match type 0 test, 1 one-day
// international, 2 first class, 3 or more one-day.
int PlayerGetBattingClass(const CRICKETPLAYER* pPlayer, int iMatchType);
int PlayerGetBowlingClass(const CRICKETPLAYER* pPlayer, int iMatchType);
// The squad screen's two star bars (a slider of 0 to 5) for match type 0 test, 1 one-day
// international, 2 first class, 3 or more one-day. Batting: 3 for no player, no batting
// average of the type, no innings batted or any not out (the totals), else 5. Bowling: 0
// for a wicket keeper, 3 for no player, no bowling average of the type or fewer than 50
// runs conceded (the totals), else 1.
int PlayerGetBattingStars(const CRICKETPLAYER* pPlayer, int iMatchType);
int PlayerGetBowlingStars(const CRICKETPLAYER* pPlayer, int iMatchType);

// ---------------------------------------------------------------------------------------
// Team table and team lists
// ---------------------------------------------------------------------------------------

const CRICKETTEAM* TeamGetById(int iId);
typedef int (*TEAMCOMPAREFN)(const CRICKETTEAM* pTeam, const char* pszText);
int TeamFind(TEAMCOMPAREFN pfnCompare, const char* pszText);
int TeamCompareName(const CRICKETTEAM* pTeam, const char* pszText);
int TeamCompareShortName(const CRICKETTEAM* pTeam, const char* pszText);
int TeamCompareCode(const CRICKETTEAM* pTeam, const char* pszText);
int TeamCompareLogoName(const CRICKETTEAM* pTeam, const char* pszText);
int TeamIsNational(int iId);
int TeamIsClub(int iId);
uint32_t TeamGetNationBit(int iId);
int TeamGetNationFromBit(uint32_t uBit);

CRICKETTEAMLIST* TeamListGetTable(void);
CRICKETTEAMLIST* TeamListGetById(int iId);
uint8_t* TeamListGetRatings(int iId);
void TeamListResetAll(void);
int TeamListHasPlayer(int iTeamId, int iPlayerId);
int TeamListIsInXI(const uint16_t* pausIds, int iPlayerId);
void TeamListReplacePlayer(int iTeamId, int iOldId, int iNewId);
void TeamListSwapLineupPlayers(int iId1, int iId2, CRICKETTEAMLIST* pList);

CRICKETPLAYER* MatchTeamFindPlayer(MATCHTEAM* pSide, int iId);
// Fills a match side from a team list; iLineup 0..2 multi-day, 0..1 one-day. Replacements
// for injured players are written into pList (the set-up's copy).
void MatchTeamBuild(MATCHTEAM* pSide, CRICKETTEAMLIST* pList, int iLineup, int bMultiDay);
// The number of the side's eleven playing places that hold a player (a non-zero id); a
// side built from a team list that the database could not fill has fewer.
int MatchTeamCountPlaying(const MATCHTEAM* pSide);

// Expected averages by rating percent 0..100 and the opposing team's level 0..3.
int PlayerRatingToBattingAverage(int iPercent, int iLevel);
int PlayerRatingToBowlingAverage(int iPercent, int iLevel);
