// Career statistics and records: at the end of a match the scorecards become each
// player's career figures by format, the competition's record queues and the teams'
// records; the stored career getters the overlays show.
#pragma once

#include <cstdint>

struct CRICKETMATCH;
struct CRICKETPLAYER;
struct CAREERBLOCK;

// Formats: a test also counts as first-class, an international one-day match as one-day.
enum E_MatchFormat : int {
  FORMAT_NONE = -1,
  FORMAT_TEST = 0,
  FORMAT_FIRST_CLASS = 1,
  FORMAT_ONE_DAY = 2,
  FORMAT_ODI = 3
};

// Queues of a competition record set.
enum : int {
  RECQ_MOST_RUNS = 0, RECQ_HIGHEST_AVERAGE, RECQ_HIGHEST_SCORE, RECQ_MOST_HUNDREDS,
  RECQ_QUICKEST_HUNDRED, RECQ_QUICKEST_FIFTY, RECQ_MOST_RUNS_OVER, RECQ_MOST_SIXES,
  RECQ_MOST_FOURS, RECQ_MOST_WICKETS, RECQ_BEST_ECONOMY, RECQ_BEST_AVERAGE,
  RECQ_BEST_BOWLING, RECQ_MOST_FIVE_WICKETS, RECQ_BEST_STRIKE_RATE, RECQ_MOST_STUMPINGS,
  RECQ_MOST_STUMPINGS_MATCH, RECQ_MOST_CATCHES, RECQ_MOST_CATCHES_MATCH, RECQ_COUNT
};

// The format of the match (FORMAT_NONE when it fits none) and the one it also counts in.
int MatchGetFormat(const CRICKETMATCH* pMatch);
int MatchGetSecondFormat(int iFormat);
// Record set of a format in the competition (0 international one-day, 1 test, 2 one-day,
// 3 first-class); -1 for none.
int MatchFormatRecordSet(int iFormat);

// A format career block's fields (of CRICKETPLAYER::m_asFormat).
namespace careerfield {
struct FIELD { uint8_t ucWord, ucShift, ucBits; };
constexpr FIELD kBallsBowled{0, 0, 12};
constexpr FIELD kBallsFaced{0, 12, 11};
constexpr FIELD kHundreds{0, 23, 8};
constexpr FIELD kStumpings{1, 0, 9};
constexpr FIELD kFifties{1, 9, 9};
constexpr FIELD kFiveWickets{1, 18, 8};
constexpr FIELD kFours{2, 0, 10};
constexpr FIELD kMaidens{2, 10, 9};
constexpr FIELD kMatches{2, 19, 10};
constexpr FIELD kNotOuts{3, 0, 9};
constexpr FIELD kCatches{3, 9, 9};
constexpr FIELD kInnings{3, 18, 10};
constexpr FIELD kOvers{4, 0, 11};
constexpr FIELD kRunsConceded{4, 11, 12};
constexpr FIELD kHighScore{5, 0, 11};
constexpr FIELD kSixes{5, 11, 10};
constexpr FIELD kTenWickets{5, 21, 5};
constexpr FIELD kRuns{6, 0, 12};
constexpr FIELD kWickets{6, 12, 9};
constexpr FIELD kBestRuns{6, 21, 9};
constexpr FIELD kBestWickets{7, 0, 5};
}  // namespace careerfield
uint32_t CareerGet(const CRICKETPLAYER* pPlayer, int iFormat, careerfield::FIELD f);
void CareerSet(CRICKETPLAYER* pPlayer, int iFormat, careerfield::FIELD f, uint32_t uValue);

// End of match, in this order.
void MatchUpdateCareerStatistics(void);
void MatchUpdateTeamStatistics(void);
void MatchUpdateUserHallOfFame(void);
void MatchRebuildAverageRecords(void);
// The team of a player within the competition's teams; 70 when none.
int MatchFindPlayerTeam(int iCompetitionType, int iPlayerId);
// Fifties and hundreds counted by the end of match, logged by it.
int MatchGetFiftiesCount(void);
int MatchGetHundredsCount(void);

// Stored career figures of the match's format.
int PlayerGetHighScore(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);
int PlayerGetBattingAverage(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);
int PlayerGetBestBowlingRuns(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);
int PlayerGetBestBowlingWickets(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);
int PlayerGetBowlingAverage(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);
const CAREERBLOCK* PlayerGetFormatStats(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);
const char* MatchGetCareerStatsTitle(const CRICKETMATCH* pMatch, char* pszBuffer, int iSize);
float PlayerGetFormatStrikeRate(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);
float PlayerGetFormatEconomy(const CRICKETPLAYER* pPlayer, const CRICKETMATCH* pMatch);

// Places of the user's personal bests in a hall-of-fame block of the profile
// (S_HofRecords), per difficulty. Batting place 2 is not used.
enum : int {
  USERBEST_HIGHEST_SCORE = 0,    // batting records
  USERBEST_HUNDREDS = 1,         // a count
  USERBEST_QUICKEST_HUNDRED = 3, // balls
  USERBEST_QUICKEST_FIFTY = 4,   // balls
  USERBEST_MOST_RUNS_OVER = 5,
  USERBEST_MOST_FOURS = 6,
  USERBEST_BEST_BOWLING = 0,     // bowling and fielding records
  USERBEST_FIVE_WICKETS = 1,     // a count
  USERBEST_TEN_WICKETS = 2,      // a count
  USERBEST_HAT_TRICKS = 3,       // a count
  USERBEST_STUMPINGS_MATCH = 4,
  USERBEST_CATCHES_MATCH = 5
};

// A striker passing 49 (99): the user's quickest fifty (hundred) of the format, with a user
// team only.
void MatchRecordFifty(CRICKETMATCH* pMatch, CRICKETPLAYER* pStriker);
void MatchRecordHundred(CRICKETMATCH* pMatch, CRICKETPLAYER* pStriker);
// The striker's balls faced offered to the competition's quickest-fifty (hundred) queue of
// the format and of the second set, with or without a user team; the first entry of a
// player in the format's queue counts one more fifty (hundred) of the match.
void MatchOfferQuickestFifty(CRICKETMATCH* pMatch, const CRICKETPLAYER* pStriker);
void MatchOfferQuickestHundred(CRICKETMATCH* pMatch, const CRICKETPLAYER* pStriker);
// A hat trick by the user's bowling side: the user's hat-trick count of the format.
void MatchRecordHatTrick(CRICKETMATCH* pMatch, const CRICKETPLAYER* pBowler);
// A batsman's runs in one over offered to the "most runs off one over" queues.
void MatchOfferOverRuns(CRICKETMATCH* pMatch, const CRICKETPLAYER* pBatsman);
// While a whole match is simulated (bKeep 1 until 0) the record offers of its overs and of
// its end look each queue up once and keep the lowest value of full highest-first tables:
// nothing else writes the competition's record tables meanwhile.
void MatchKeepRecordQueues(int bKeep);
// The user's best of runs off one over, replaced when smaller.
void MatchUpdateUserOverBest(CRICKETMATCH* pMatch, int iBatsmanId, int iOverRuns);

// The beaten-teams bits of an opponent, by the mask kind of the format: for the test and
// one-day international masks the one word's bit; for the first-class and one-day masks
// the two domestic words' bits and the bit of the shared international word (the test
// word for first-class, the international one-day word for one-day). 0 for no bit.
struct USERVICTORYBITS {
  uint32_t uInternational;
  uint32_t auDomestic[2];
};
USERVICTORYBITS MatchGetVictoryBits(int iFormat, int iOpponentId);
