// End of over, innings and match.
#include "lib/match/endover/endover.h"

#include "lib/fielder/fielder.h"
#include "lib/match/career/career.h"
#include "lib/match/clock/clock.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/sim/sim.h"
#include "lib/match/teams/teams.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

int IsUnlimited(const CRICKETMATCH* m) { return m->m_sOversLimit == -1; }
// MatchEndOfInnings can step m_cInnings past the last innings; the mask keeps the index within 0
// to 3.
int Innings(const CRICKETMATCH* m) { return m->m_cInnings & 3; }

// Whatever is not the second side's entry counts as side 0.
int SideIndex(CRICKETMATCH* m, uint32_t iTeam) { return MatchGetSide(m, iTeam) == &m->m_asTeam[1] ? 1 : 0; }

int NonNegative(int v) { return v < 0 ? 0 : v; }

// The winner of a finished match, or kTeamNone for a tie or a draw. A limited-overs match is
// decided by the runs once its innings are over. An unlimited one is decided when the side
// batting last passes the target, when one side is out of innings (an innings defeat), or
// when the last innings ends inside the time; when the days run out first it is drawn,
// whoever leads on aggregate.
uint32_t DecidedWinner(CRICKETMATCH* m) {
  int aiRuns[2] = {0, 0};
  const int iCount = m->m_ucInningsCount > kMatchInnings ? kMatchInnings : m->m_ucInningsCount;
  for (int i = 0; i < iCount && i <= m->m_cInnings; ++i)
    aiRuns[SideIndex(m, MatchGetBattingTeam(m, i))] += NonNegative(m->m_asRuns[i]);
  if (aiRuns[0] == aiRuns[1]) return kTeamNone;
  const uint32_t uLeader = m->m_asTeam[aiRuns[1] > aiRuns[0] ? 1 : 0].m_iTeamId;
  // This comes before the time test below, so a match already won stays won even if the days have
  // run out as well.
  if (!IsUnlimited(m) || MatchIsDecided()) return uLeader;
  // A negative first wicket count is the mark MatchIsEndOfMatch leaves when the days run out: a
  // draw.
  if (m->m_asWickets[0] < 0) return kTeamNone;
  const int iLast = m->m_cInnings;
  if (iLast != iCount - 1 || iLast < 0) return kTeamNone;
  return m->m_asWickets[iLast] >= 10 || m->m_aucDeclared[iLast] ? uLeader : kTeamNone;
}

}  // namespace

// Does the counting first and the stop tests after it, because the over-limit test needs this over
// included. A return of 1 tells the caller to skip what only a continuing innings needs.
int MatchEndOfOverCommon(void) {
  CRICKETMATCH* m = MatchGetRecord();
  const int i = Innings(m);
  // The age goes up by one per over, not per ball.
  m->m_sBallAge = (int16_t)(m->m_sBallAge + 1);
  // This over is not yet in m_asOvers, hence the + 1: with a limit of 50, 49 completed overs make
  // this the last one.
  int bLastOver = !IsUnlimited(m) && m->m_asOvers[i] + 1 >= m->m_sOversLimit;
  if (m->m_sBallAge >= 79 && !bLastOver && m->m_iPlayMode == 2) m->m_sBallAge = 0;
  int iEarlyOvers = (m->m_sOversLimit > 20) ? 19 : 4;
  // The over count is still the one before this over, so the score is refreshed through 20 overs
  // when the limit is above 20 and through five otherwise. After that it stays as it was.
  if (m->m_asOvers[i] <= iEarlyOvers) m->m_asEarlyScore[i & 1] = m->m_asRuns[i & 1];
  // An over that stopped short of six balls is not counted as completed and keeps its ball count.
  if (m->m_sOverBalls == 6) {
    m->m_asOvers[i] = (int16_t)(m->m_asOvers[i] + 1);
    m->m_sOverBalls = 0;
  }
  if (m->m_eAutoPlay == 1) {
    // A count of 3 switches auto-play off at the end of the third over. A negative count is
    // neither lowered nor equal to 0, so it runs on.
    if (m->m_iAutoPlayOvers > 0) --m->m_iAutoPlayOvers;
    if (m->m_iAutoPlayOvers == 0) AutoPlaySet(m, 0, 0);
  }
  if (MatchIsDecided()) return 1;
  if (MatchGetInningsWickets(m, i) >= 10) return 1;
  if (!IsUnlimited(m) && m->m_asOvers[i] >= m->m_sOversLimit) return 1;
  if (m->m_iPlayMode == 2) {
    MatchCpuDeclare();
    if (m->m_aucDeclared[i]) return 1;
  }
  return 0;
}

int MatchEndOfOver(void) {
  CRICKETMATCH* m = MatchGetRecord();
  MatchOfferOverRuns(m, FindBatterOfType(BATTER_STRIKER));
  m->m_sOverOfInnings = (int16_t)(m->m_sOverOfInnings + 1);
  // The recent-over lists are a ring: after the last slot, or from a negative index, writing
  // starts again at 0.
  m->m_iRecentIndex = (m->m_iRecentIndex + 1 >= kMatchRecentOvers || m->m_iRecentIndex < 0) ? 0 : m->m_iRecentIndex + 1;
  CRICKETPLAYER* pBowler = MatchGetBowler1(m);
  m->m_asRecentBowlers[m->m_iRecentIndex] = pBowler ? (int16_t)pBowler->m_usId : 0;
  int iOverRuns = 0;
  if (CRICKETPLAYER* b1 = MatchGetBatsman1(m)) iOverRuns += b1->m_sOverRuns;
  if (CRICKETPLAYER* b2 = MatchGetBatsman2(m)) iOverRuns += b2->m_sOverRuns;
  // The slot is one byte, so the sum is held within 0 to 255 instead of wrapping.
  m->m_aucRecentOverRuns[m->m_iRecentIndex] = (uint8_t)(iOverRuns > 255 ? 255 : NonNegative(iOverRuns));
  if (CRICKETPLAYER* b1 = MatchGetBatsman1(m)) MatchUpdateUserOverBest(m, b1->m_usId, iOverRuns);
  // When the innings stops here, the bowler change and the end-of-day check are left out. The
  // return value is 0 either way, so callers must use the end tests to learn that it stopped.
  if (MatchEndOfOverCommon()) return 0;
  if (m->m_sOversLimit != 10 && m->m_sOversLimit != 20) MatchUpdateSessionFlags();
  if (IsUnlimited(m) && m->m_iPlayMode == 2 && m->m_uClock > kClockCloseOfPlay) IgSetEndOfOverMessage("end of day");
  MatchChangeBowler();
  MatchCheckEndOfDay();
  MatchPrintClock();
  return 0;
}

// Only sets the declared flag; ending the innings is left to the caller. Matches of fewer than
// four days never get here past the first test, and the fourth innings has no branch.
void MatchCpuDeclare(void) {
  CRICKETMATCH* m = MatchGetRecord();
  const int iDays = m->m_ucDays;
  if (iDays < 4) return;
  const int i = Innings(m);
  const int iLead = -MatchGetDeficit(m);
  int bDeclare = 0;
  if (i == 0) {
    int r = MatchRandom();
    // The random part is 0 to 127, so the lead needed varies between 450 and 577 from one call to
    // the next.
    if (iLead > 450 + (r & 127)) bDeclare = 1;
    // Days count from 0: this is the second day of four or the third of five.
    if (!bDeclare && m->m_cDay == iDays - 3) {
      uint32_t uFrom = kClockNoon;
      // Adds 0 to 127 whole minutes to the earliest time, for four-day matches only.
      if (iDays == 4) uFrom += ((uint32_t)(MatchRandom() & 32767) / 256u) * kClockMinute;
      // The lead must exceed 250 in a four-day match and 400 in a five-day one.
      if (m->m_uClock >= uFrom && iLead > 150 * iDays - 350) bDeclare = 1;
    }
  } else if (i == 1) {
    int r = MatchRandom();
    // Four days need a lead above 300 to 363, five days above 500 to 563. The next line also
    // accepts any lead once the innings total itself is large: above 700 to 763 over five days.
    if (iLead > 200 * iDays - 500 + (r & 63)) bDeclare = 1;
    if (iLead > 0 && MatchGetInningsRuns(m, 1) > 100 * iDays + 200 + (r & 63)) bDeclare = 1;
  } else if (i == 2) {
    if (iLead > 450 || (iLead > 300 && m->m_cDay == iDays - 1)) bDeclare = 1;
  }
  if (bDeclare) m->m_aucDeclared[i] = 1;
}

int MatchIsEndOfInnings(void) {
  const CRICKETMATCH* m = MatchGetRecord();
  const int i = Innings(m);
  if (MatchGetInningsWickets(m, i) > 9 || m->m_aucDeclared[i]) {
    LogPrintf("->\n->(MatchIsEndOfInnings) : (TRUE)\n->\n");
    return 1;
  }
  LogPrintf("->\n->(MatchIsEndOfInnings) : (FALSE)\n->\n");
  return 0;
}

int MatchIsEndOfMatch(void) {
  CRICKETMATCH* m = MatchGetRecord();
  // The days have run out. Stepping the day back makes this branch run once, and the wicket count
  // is stored as -1 - n, so 7 becomes -8 and 0 becomes -1. The negative value makes later calls
  // return 1, and MatchStoreInningsSummary turns it back.
  if (m->m_cDay == (int)m->m_ucDays) {
    m->m_cDay = (int8_t)(m->m_cDay - 1);
    m->m_asWickets[0] = (int16_t)(-1 - m->m_asWickets[0]);
    return 1;
  }
  return (m->m_asWickets[0] < 0 || MatchIsDecided()) ? 1 : 0;
}

int MatchFollowOnMargin(int iDays) {
  static const int kMargin[6] = {75, 100, 150, 150, 200, 200};
  if (iDays < 0) iDays = 0;
  if (iDays > 5) iDays = 5;
  return kMargin[iDays];
}

void MatchFollowOnTest(void) {
  CRICKETMATCH* m = MatchGetRecord();
  if (!IsUnlimited(m) || m->m_cInnings != 1) return;
  // A deficit equal to the margin is enough: 400 against 200 over five days qualifies. It must be
  // tested before the sides swap, while the side that batted first is still the one bowling, and
  // only a computer side enforces it here.
  if (m->m_asRuns[0] - m->m_asRuns[1] >= MatchFollowOnMargin(m->m_ucDays) && theGame()->abSideCpu[SIDE_BOWLING])
    m->m_ucFollowOn = 1;
}

int MatchEndOfInnings(void) {
  CRICKETMATCH* m = MatchGetRecord();
  m->m_iResumePoint = 0;
  // Ten minutes pass between innings, except when lunch has been taken and tea has not.
  if (!(m->m_ucLunchTaken && !m->m_ucTeaTaken)) m->m_uClock += 10u * kClockMinute;
  if (m->m_cInnings == 1) {
    MatchFollowOnTest();
    // After a follow-on the same side bats again, so the controls stay where they are.
    if (!m->m_ucFollowOn) ControlSwapSides();
  } else {
    ControlSwapSides();
  }
  MatchUpdatePartnerships(0);
  m->m_cInnings = (int8_t)(m->m_cInnings + 1);
  m->m_sOverOfInnings = 0;
  m->m_iAutoPlayOvers = 0;
  AutoPlaySet(m, 0, 0);
  return 0;
}

void MatchStartInningsCommon(int bFull) {
  CRICKETMATCH* m = MatchGetRecord();
  const int i = Innings(m);
  if (bFull) m->m_sOverOfInnings = 0;
  m->m_iStop = 0;
  MatchSetBattingCard(m, i);
  MatchSetBowlingCard(m, i);
  m->m_iBattingTeam = MatchGetBattingTeam(m, i);
  m->m_iBowlingTeam = MatchGetBowlingTeam(m, i);
  m->m_cBattingController = m->m_acSideController[SideIndex(m, m->m_iBattingTeam)];
  m->m_cBowlingController = m->m_acSideController[SideIndex(m, m->m_iBowlingTeam)];
  // A non-zero resume point leaves the overs, bowlers and batsmen's statuses as they stand. The
  // lookups below find players by status, so a fresh innings must set its openers first.
  if (m->m_iResumePoint == 0) {
    m->m_asOvers[i] = 0;
    InitialiseTeamSpaces();
    MatchSetUpBowlers(m);
    ScorecardSetStatus(&m->m_asBatting[i][0], BATTER_STRIKER);
    ScorecardSetStatus(&m->m_asBatting[i][1], BATTER_NONSTRIKER);
  }
  if (bFull) SyncTeamUniforms(theGameEngine(), MatchIsHomeTeamBatting(m));
  MatchSetBatsman1(m, FindBatterOfType(BATTER_STRIKER));
  MatchSetBatsman2(m, FindBatterOfType(BATTER_NONSTRIKER));
  MatchSetBowler1(m, FindBowlerOfType(FIELDROLE_BOWLING));
  MatchSetBowler2(m, FindBowlerOfType(FIELDROLE_OTHER_END));
}

void MatchStartInnings(void) {
  CRICKETMATCH* m = MatchGetRecord();
  MatchStartInningsCommon(1);
  LogPrintf("CalcAutoBowlAvg\n");
  CalcAutoBowlAvg();
  LogPrintf("CalcWhenBatsmanIsOut\n");
  CalcWhenBatsmanIsOut(1);
  CalcWhenBatsmanIsOut(2);
  LogPrintf("CalcRunRate\n");
  m->m_asSimFactor[0] = 0;
  CalcRunRate();
  if (m->m_iPlayMode != 2) MatchInningsConditions();
  m->m_sBallAge = 0;
  // Needs the openers' statuses set by MatchStartInningsCommon, since it finds the pair by type.
  MatchInitPartnerships();
  MatchSyncAllPlayers();
}

void MatchEndMatch(void) {
  CRICKETMATCH* m = MatchGetRecord();
  // After the last of four innings the index is 4 and goes back to 3. DecidedWinner compares it
  // with the last innings, so this has to come first.
  if (m->m_cInnings > (int)m->m_ucInningsCount - 1) m->m_cInnings = (int8_t)(m->m_ucInningsCount - 1);
  MatchEndOfMatch();
  m->m_iResumePoint = 0;
  m->m_ucFinished = 1;
  m->m_ucLive = 0;
  m->m_iPlayMode = 0;
}

void MatchEndOfMatch(void) {
  MatchGetRecord()->m_iWinner = DecidedWinner(MatchGetRecord());
  MatchStoreInningsSummary();
  MatchUpdatePartnerships(0);
  LogPrintf("(MatchEndOfMatch) : m_pBatsman1 and m_pBatsman2 may be NULL now!!!!\n");
  MatchUpdateCareerStatistics();
  MatchUpdateTeamStatistics();
  MatchUpdateUserHallOfFame();
  MatchRebuildAverageRecords();
  LogPrintf("(MatchEndOfMatch : ( %d / %d )\n", MatchGetFiftiesCount(), MatchGetHundredsCount());
}

void MatchUpdatePartnerships(int bWithNewBatsman) {
  CRICKETMATCH* m = MatchGetRecord();
  int iCount = m->m_ucInningsCount > kMatchInnings ? kMatchInnings : m->m_ucInningsCount;
  for (int i = 0; i < iCount; ++i) {
    uint32_t t = MatchGetBattingTeam(m, i);
    int iRow = SideIndex(m, t);
    MATCHTEAM* pSide = MatchGetSide(m, t);
    int d = MatchGetBattingGraphSlot(m, i) & 3;
    for (int j = 0; j < kMatchWicketsPerInnings; ++j) {
      int p1 = m->m_asPartners[d][j][0], p2 = m->m_asPartners[d][j][1];
      // An out-of-range partner number falls back to lineup place 0, which keeps the lookups below
      // within the arrays.
      if (p1 >= kLineupSize) p1 = 0;
      if (p2 >= kLineupSize) p2 = 0;
      uint32_t id1 = pSide->m_asPlaying[p1].m_usId, id2 = pSide->m_asPlaying[p2].m_usId;
      uint32_t b1 = m->m_aucBatsmanShare[d][p1][j], b2 = m->m_aucBatsmanShare[d][p2][j];
      MATCHPARTNERSHIP& s = m->m_asBestPartnerships[iRow][j];
      // Runs sit in the upper 16 bits and the player id in the lower: 45 runs by id 12 is 45 << 16
      // | 12. An equal stand does not replace the earlier one.
      if (i >= 2 && b1 + b2 <= (s.m_uFirst >> 16) + (s.m_uSecond >> 16)) continue;
      // With three wickets down, row 3 is the stand still unbroken and gets 0; the other rows get
      // 1.
      uint32_t uBroken = (j == m->m_asWickets[i] && m->m_asWickets[i] >= 0) ? 0u : 1u;
      s.m_uFirst = b1 << 16 | id1;
      s.m_uFirstBroken = uBroken;
      s.m_uSecond = b2 << 16 | id2;
      s.m_uSecondBroken = uBroken;
    }
  }
  if (bWithNewBatsman) MatchBringInNextBatsman();
}

void MatchBringInNextBatsman(void) {
  CRICKETMATCH* m = MatchGetRecord();
  CRICKETPLAYER* pNext = FindBatterOfType(BATTER_WAITING);
  if (pNext == nullptr) return;
  // m_ucOutBatsman serves both as the place to fill and as the newcomer's status, so its values
  // must match the batter types.
  ScorecardSetStatus(pNext, m->m_ucOutBatsman);
  if (m->m_ucOutBatsman == 1) MatchSetBatsman1(m, pNext);
  else MatchSetBatsman2(m, pNext);
}

void MatchInitPartnerships(void) {
  CRICKETMATCH* m = MatchGetRecord();
  int iWk = MatchGetWicketsDown(m);
  int d = MatchGetBattingGraphSlot(m, Innings(m)) & 3;
  CRICKETPLAYER* pRow = MatchGetBattingCard(m);
  // With the wickets used up there is no further stand to record.
  if (pRow == nullptr || iWk < 0 || iWk >= kMatchWicketsPerInnings) return;
  CRICKETPLAYER* s = ScorecardFindByType(pRow, BATTER_STRIKER, 1);
  CRICKETPLAYER* n = ScorecardFindByType(pRow, BATTER_NONSTRIKER, 1);
  if (s) m->m_asPartners[d][iWk][0] = (uint16_t)PlayerFieldGet(s, matchfield::kPosition);
  if (n) m->m_asPartners[d][iWk][1] = (uint16_t)PlayerFieldGet(n, matchfield::kPosition);
}

int MatchStoreInningsSummary(void) {
  CRICKETMATCH* m = MatchGetRecord();
  uint32_t auRuns[2] = {0, 0}, auWickets[2] = {0, 0};
  int iCount = m->m_ucInningsCount > kMatchInnings ? kMatchInnings : m->m_ucInningsCount;
  for (int i = 0; i < iCount; ++i) {
    int iSide = SideIndex(m, MatchGetBattingTeam(m, i));
    int iWk = m->m_asWickets[i];
    // Undoes the out-of-time mark: -8 gives back 7 wickets.
    if (i == 0 && iWk < 0) iWk = -1 - iWk;
    auRuns[iSide] += (uint32_t)NonNegative(m->m_asRuns[i]);
    auWickets[iSide] += (uint32_t)NonNegative(iWk);
  }
  m->m_auAggregate[0] = (uint16_t)auRuns[0];
  // The wickets are stored crosswise: each side's runs are followed by the other side's wickets
  // lost. MatchGetAggregateLeader reads them back in the same layout.
  m->m_auAggregate[1] = (uint16_t)auWickets[1];
  m->m_auAggregate[2] = (uint16_t)auRuns[1];
  m->m_auAggregate[3] = (uint16_t)auWickets[0];
  return 0;
}

int MatchGetAggregateLeader(const CRICKETMATCH* m) {
  if (m == nullptr) return -1;
  int iHomeRuns = m->m_auAggregate[0], iAwayRuns = m->m_auAggregate[2];
  int iHomeWk = m->m_auAggregate[3], iAwayWk = m->m_auAggregate[1];
  if (iAwayRuns > iHomeRuns) return (int)m->m_asTeam[1].m_iTeamId;
  if (iAwayRuns < iHomeRuns) return (int)m->m_asTeam[0].m_iTeamId;
  // On equal runs the side with fewer wickets lost leads: 250 for 6 beats 250 for 8.
  if (iHomeWk == iAwayWk) return -1;
  return (int)(iHomeWk < iAwayWk ? m->m_asTeam[0].m_iTeamId : m->m_asTeam[1].m_iTeamId);
}
