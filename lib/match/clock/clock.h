// The match clock, sessions and time of day: the clock word of the match record (minutes
// since midnight in the upper 16 bits), the over minutes, lunch, tea and close of play, the
// next day, rain breaks, the time-of-day phase, the match-format tests and the sky and
// pitch at the start of an innings.
#pragma once

#include <cstdint>

struct CRICKETMATCH;

constexpr uint32_t kClockMinute = 1u << 16;
constexpr uint32_t kClockHour = 60u * kClockMinute;   // 3,932,160
constexpr uint32_t ClockAt(uint32_t uHour, uint32_t uMinute) {
  return (uHour * 60u + uMinute) << 16;
}
constexpr uint32_t kClockStartOfPlay = ClockAt(11, 0);
constexpr uint32_t kClockNoon = ClockAt(12, 0);
constexpr uint32_t kClockLunchDue = ClockAt(13, 0);
constexpr uint32_t kClockLunchEnd = ClockAt(13, 40);
constexpr uint32_t kClockTeaDue = ClockAt(15, 40);
constexpr uint32_t kClockTeaEnd = ClockAt(16, 0);
constexpr uint32_t kClockCloseOfPlay = ClockAt(18, 0);
constexpr uint32_t kClockEvening = ClockAt(19, 0);
constexpr uint32_t kClockNight = ClockAt(20, 30);

// A clock value split for display and comparison.
struct S_MatchTime {
  int iHour;      // 0..23
  int iHour12;    // the hour on a 12-hour dial (hours above 12 less 12)
  int iMinute;
};

// Sets the time-of-day phase of the one record from its clock and logs its name.
void UpdateTimeOfDay(void);
// Adds the minutes of one over to the clock.
void MatchAdvanceClockOneOver(void);
// Over-start bookkeeping: time of day, clock, the over's counters, the over's bowler.
void MatchStartOver(void);
// Asked at the ball that completes an over; 1 when the break (close) happens now.
int MatchCheckLunch(void);
int MatchCheckTea(void);
int MatchCheckCloseOfPlay(void);
// End of an over: lunch and tea flags once the clock has passed them.
void MatchUpdateSessionFlags(void);
// Starts the next day once the clock has passed the close of play.
void MatchCheckEndOfDay(void);
// Rain: the chance in percent, the start test at a run-up (1 when rain starts), the end.
int MatchGetRainChance(void);
int MatchTryStartRain(void);
void MatchEndRain(void);
// Log the clock (of the record) or a clock value as "h:mm am" / "h:mm pm".
void MatchPrintClock(void);
void MatchPrintTime(uint32_t uClock);
// Formats as MatchPrintTime logs; returns the buffer.
const char* MatchFormatTime(uint32_t uClock, char* pszBuffer, int iSize);
S_MatchTime MatchClockSplit(uint32_t uClock);
int MatchCompareTimes(const S_MatchTime* psA, const S_MatchTime* psB);
// Match formats; 0 for a null record.
int MatchIsTest(const CRICKETMATCH* pMatch);
int MatchIsOdi(const CRICKETMATCH* pMatch);
int MatchIsFirstClass(const CRICKETMATCH* pMatch);
int MatchIsOneDay(const CRICKETMATCH* pMatch);
// Sky and pitch condition at the start of an innings of a match that is shown.
void MatchInningsConditions(void);
