// The match clock, sessions and time of day.
#include "lib/match/clock/clock.h"

#include <cstdio>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"

namespace {

// Moves the match clock of the one match record and derives breaks, days, rain and light from it.
// MatchStartOver sets the time-of-day phase, adds the over's minutes and clears the over's
// counters; the lunch, tea and close checks answer only on the ball that completes an over. They
// share m_uClock and the lunch and tea flags, which MatchCheckEndOfDay clears for the next day. An
// overs limit of -1 means unlimited overs, and only such matches have the clock moved for a break
// or a new day.
int IsUnlimited(const CRICKETMATCH* m) { return m->m_sOversLimit == -1; }
int IsShortMatch(const CRICKETMATCH* m) { return m->m_sOversLimit == 10 || m->m_sOversLimit == 20; }

// Only the ball that completes an over may bring a break.
int IsOverCompletingBall(const CRICKETMATCH* m) {
  // The ball in hand is not yet in m_sOverBalls, so a count of five means this is the sixth. A
  // wide or no-ball cannot complete the over.
  return !m->m_ucWide && !m->m_ucNoBall && m->m_sOverBalls + 1 == 6;
}

// Same mapping as the match set-up uses for the field-physics condition row.
uint32_t PitchConditionOfKind(uint8_t ucKind) {
  switch (ucKind) {
    case 0: case 8: return 0;
    case 1: return 1;
    case 3: case 5: return 3;
    case 4: case 6: case 7: return 4;
    default: return 2;
  }
}

// A simulated over of a five-day match takes this much longer than three and a half
// minutes on average (a fifth of a minute, 12 seconds). At three and a half a simulated Test
// day held some 105 overs where real Tests bowl about 90, and only one simulated Test in
// thirteen ran out of days (real Tests of the 2000s: one in four or five). With these 12 seconds a
// day holds about 97 overs, and 17-21 % of simulated Tests are drawn. Four-day and
// limited-overs matches keep the plain minutes; so does the played match.
constexpr uint32_t kSimTestOverExtra = kClockMinute / 5;

}  // namespace

void UpdateTimeOfDay(void) {
  CRICKETMATCH* m = MatchGetRecord();
  uint32_t c = m->m_uClock;
  E_TimeOfDay e;
  const char* pszName;
  // Tested from the latest phase down, so each branch needs only its lower bound. What is left for
  // the last branch is 13:00 up to 15:40: 14:30 is still TOD_LUNCH.
  if (c >= kClockNight) { e = TOD_NIGHT; pszName = "TOD_NIGHT"; }
  else if (c >= kClockEvening) { e = TOD_EVENING; pszName = "TOD_EVENING"; }
  else if (c >= kClockCloseOfPlay) { e = TOD_END_OF_AFTERNOON; pszName = "TOD_END_OF_AFTERNOON"; }
  else if (c >= kClockTeaDue) { e = TOD_AFTERNOON; pszName = "TOD_AFTERNOON"; }
  else if (c < kClockLunchDue) { e = TOD_MORNING; pszName = "TOD_MORNING"; }
  else { e = TOD_LUNCH; pszName = "TOD_LUNCH"; }
  m->m_eTimeOfDay = e;
  LogPrintf("(UpdateTimeOfDay) : %s\n", pszName);
}

void MatchAdvanceClockOneOver(void) {
  CRICKETMATCH* m = MatchGetRecord();
  uint32_t uMinutes = m->m_ucDays == 1 ? 2u : 3u;
  if (m->m_iPlayMode == 0 || m->m_iPlayMode == 1) ++uMinutes;
  if (MatchRandom() & 1) ++uMinutes;
  m->m_uClock += uMinutes * kClockMinute;
  // A fifth of a minute is 13,107 clock units, held in the low 16 bits. It adds up over the overs
  // although the printed time drops it.
  if (m->m_iPlayMode == 2 && m->m_ucDays >= 5) m->m_uClock += kSimTestOverExtra;
}

void MatchStartOver(void) {
  CRICKETMATCH* m = MatchGetRecord();
  // The phase is taken before the clock moves, so it belongs to the start of the over, while the
  // clock then already stands at its end.
  UpdateTimeOfDay();
  MatchAdvanceClockOneOver();
  m->m_sOverNoBalls = 0;
  m->m_sOverWides = 0;
  m->m_sOverBalls = 0;
  m->m_usBallRuns = 0;
  if (!IsUnlimited(m)) {
    int iSlot = MatchGetFieldingGraphSlot(m, m->m_cInnings);
    int iOver = m->m_asOvers[m->m_cInnings & 3];
    if (iSlot >= 0 && iSlot < kMatchGraphSlots && iOver >= 0 && iOver < kMatchGraphOvers) {
      // The index of the first card row in the bowling role is stored for the over; it stays 0
      // when there is no card or no such row.
      uint8_t ucIndex = 0;
      CRICKETPLAYER* pRow = MatchGetBowlingCard(m);
      if (pRow != nullptr) {
        for (int k = 0; k < kLineupSize; ++k) {
          if (ScorecardGetRole(&pRow[k]) == FIELDROLE_BOWLING) { ucIndex = (uint8_t)k; break; }
        }
      }
      m->m_aucOverBowler[iSlot][iOver] = ucIndex;
    }
  }
  if (CRICKETPLAYER* p = MatchGetBatsman1(m)) p->m_sOverRuns = 0;
  if (CRICKETPLAYER* p = MatchGetBatsman2(m)) p->m_sOverRuns = 0;
}

int MatchCheckLunch(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (!IsOverCompletingBall(m) || IsShortMatch(m) || m->m_ucLunchTaken) return 0;
  if (m->m_uClock <= kClockLunchDue) return 0;
  // Set before the overs test, so a limited-overs match also marks lunch as passed, but returns 0
  // and keeps its clock.
  m->m_ucLunchTaken = 1;
  if (!IsUnlimited(m)) return 0;
  // The clock is set, not advanced by 40 minutes: an over ending at 13:03 is followed by play at
  // 13:40.
  m->m_uClock = kClockLunchEnd;
  return 1;
}

int MatchCheckTea(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (!IsOverCompletingBall(m) || IsShortMatch(m) || m->m_ucTeaTaken) return 0;
  if (m->m_uClock <= kClockTeaDue) return 0;
  m->m_ucTeaTaken = 1;
  if (!IsUnlimited(m)) return 0;
  m->m_uClock = kClockTeaEnd;
  return 1;
}

int MatchCheckCloseOfPlay(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (!IsOverCompletingBall(m) || !IsUnlimited(m)) return 0;
  // Only answers; the day itself changes in MatchCheckEndOfDay. Exactly 18:00 is not yet the
  // close.
  return m->m_uClock > kClockCloseOfPlay ? 1 : 0;
}

void MatchUpdateSessionFlags(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (IsShortMatch(m)) return;
  // Same flag and clock jump as MatchCheckLunch, but without asking for the over-completing ball.
  // The flag keeps a break already taken there from being taken twice.
  if (!m->m_ucLunchTaken && m->m_uClock > kClockLunchDue) {
    m->m_ucLunchTaken = 1;
    if (IsUnlimited(m)) m->m_uClock = kClockLunchEnd;
  }
  if (!m->m_ucTeaTaken && m->m_uClock > kClockTeaDue) {
    m->m_ucTeaTaken = 1;
    if (IsUnlimited(m)) m->m_uClock = kClockTeaEnd;
  }
}

void MatchCheckEndOfDay(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (!IsUnlimited(m) || m->m_uClock <= kClockCloseOfPlay) return;
  m->m_cDay = (int8_t)(m->m_cDay + 1);
  m->m_ucLunchTaken = 0;
  m->m_ucTeaTaken = 0;
  m->m_uClock = kClockStartOfPlay;
  // The run rate is not worked out again when the new day number equals the number of days, as
  // when day 4 becomes 5 in a five-day match.
  if (m->m_cDay != (int)m->m_ucDays) CalcRunRate();
}

int MatchGetRainChance(void) {
  const S_UserProfile* psUser = UserGetCurrent();
  if (psUser == nullptr || !(psUser->m_uOptions & USER_OPT_WEATHER)) return 0;
  switch (MatchGetRecord()->m_iSky) {
    case 3: return 8;
    case 4: return 10;
    default: return 0;
  }
}

int MatchTryStartRain(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (!IsUnlimited(m)) return 0;
  // The remainder runs from 0 to 99, so a chance of 8 passes for 0 to 7, and a chance of 0 never
  // passes.
  if ((uint32_t)MatchRandom() % 100u >= (uint32_t)MatchGetRainChance()) return 0;
  if (m->m_cInnings != 1 && m->m_cInnings != 2) return 0;
  if (m->m_cDay >= (int)m->m_ucDays) return 0;
  if (m->m_ucRainDone) return 0;
  LogPrintf("\n -> Match Current Time : ");
  MatchPrintClock();
  uint32_t uEnd = m->m_uClock + ((uint32_t)MatchRandom() % 11u + 1u) * kClockHour;
  m->m_uRainEnd = uEnd;
  LogPrintf("\n -> Match End of Rain Time : ");
  MatchPrintTime(uEnd);
  // Rain that lasts past 13:00 uses up lunch: the flag stops a second break, and an end of 13:20
  // is moved to 13:40. Tea below works the same way.
  if (uEnd > kClockLunchDue) {
    m->m_ucLunchTaken = 1;
    if (uEnd < kClockLunchEnd) uEnd = kClockLunchEnd;
  }
  if (uEnd > kClockTeaDue) {
    m->m_ucTeaTaken = 1;
    if (uEnd < kClockTeaEnd) uEnd = kClockTeaEnd;
  }
  // An end after the close is drawn again as 18:00 plus 0 to 4 hours, so it is 22:00 at the
  // latest.
  if (uEnd > kClockCloseOfPlay) uEnd = kClockCloseOfPlay + ((uint32_t)MatchRandom() % 5u) * kClockHour;
  m->m_uRainEnd = uEnd;
  return 1;
}

void MatchEndRain(void) {
  CRICKETMATCH* m = MatchGetRecord();
  m->m_ucRainDone = 1;
  // The clock must be moved first, because MatchCheckEndOfDay reads it to decide whether the rain
  // ended the day.
  m->m_uClock = m->m_uRainEnd;
  MatchCheckEndOfDay();
}

const char* MatchFormatTime(uint32_t uClock, char* pszBuffer, int iSize) {
  uint32_t uMinutes = uClock >> 16;
  int iHour = (int)(uMinutes / 60u);
  int iMinute = (int)(uMinutes % 60u);
  // Noon stays 12: 12:05 gives "12:05 pm" and 13:40 gives "1:40 pm". The hour after midnight
  // prints as 0.
  if (iHour >= 12)
    snprintf(pszBuffer, (size_t)iSize, "%d:%02d pm", iHour == 12 ? 12 : iHour - 12, iMinute);
  else
    snprintf(pszBuffer, (size_t)iSize, "%d:%02d am", iHour, iMinute);
  return pszBuffer;
}

void MatchPrintTime(uint32_t uClock) {
  char szText[32];
  LogPrintf("%s", MatchFormatTime(uClock, szText, (int)sizeof(szText)));
}

void MatchPrintClock(void) { MatchPrintTime(MatchGetRecord()->m_uClock); }

S_MatchTime MatchClockSplit(uint32_t uClock) {
  S_MatchTime s;
  s.iHour = (int)(uClock / kClockHour);
  s.iMinute = (int)((uClock >> 16) % 60u);
  s.iHour12 = s.iHour > 12 ? s.iHour - 12 : s.iHour;
  return s;
}

int MatchCompareTimes(const S_MatchTime* psA, const S_MatchTime* psB) {
  if (psA->iHour != psB->iHour) return psA->iHour < psB->iHour ? -1 : 1;
  if (psA->iMinute != psB->iMinute) return psA->iMinute < psB->iMinute ? -1 : 1;
  return 0;
}

namespace {
int BothNational(const CRICKETMATCH* m) {
  return TeamIsNational((int)m->m_asTeam[0].m_iTeamId) && TeamIsNational((int)m->m_asTeam[1].m_iTeamId);
}
int AnyClub(const CRICKETMATCH* m) {
  return TeamIsClub((int)m->m_asTeam[0].m_iTeamId) || TeamIsClub((int)m->m_asTeam[1].m_iTeamId);
}
}  // namespace

int MatchIsTest(const CRICKETMATCH* m) { return m != nullptr && BothNational(m) && m->m_sOversLimit == -1; }
int MatchIsOdi(const CRICKETMATCH* m) { return m != nullptr && BothNational(m) && m->m_ucDays == 1; }
// One club side is enough here and in MatchIsOneDay, while the two international formats need both
// teams to be national.
int MatchIsFirstClass(const CRICKETMATCH* m) { return m != nullptr && AnyClub(m) && m->m_ucDays > 1; }
int MatchIsOneDay(const CRICKETMATCH* m) { return m != nullptr && AnyClub(m) && m->m_ucDays == 1; }

void MatchInningsConditions(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (m->m_iPlayMode != 0 && m->m_iPlayMode != 1) return;
  if (!IsUnlimited(m) && (m->m_iSky == 6 || m->m_iSky == 5 || m->m_ucDayNight)) {
    if (m->m_cInnings == 0) {
      ChangeToAndLoadSky(IsShortMatch(m) ? 6 : (int)m->m_iSky);
    } else {
      ChangeToAndLoadSky(5);
      // Later innings under these skies start at 20:30, so the next UpdateTimeOfDay gives
      // TOD_NIGHT.
      m->m_uClock = kClockNight;
    }
  }
  m->m_iPitchCondition = PitchConditionOfKind(m->m_ucPitchKind);
  theGame()->iPitchCondition = (int32_t)m->m_iPitchCondition;
}
