// End of over, innings and match: the end-of-over bookkeeping and its early stops, the
// computer's declarations, the decided and end tests, the follow-on, the change of
// innings, the next innings' set-up, partnerships and the match aggregates.
#pragma once

#include "lib/match/record/record.h"

// End-of-over bookkeeping; returns 0.
int MatchEndOfOver(void);
// The part of the end of an over that a simulated over shares (ball age, early score,
// completed overs, auto-play count, declarations); 1 when the innings stops here.
int MatchEndOfOverCommon(void);
void MatchCpuDeclare(void);
// 1 when the match has its winner: in the last innings the side batting has passed the
// other's aggregate, or the third innings is all out still behind (an innings win). Asked
// before every simulated ball: defined here so the simulation inlines it.
inline int MatchIsDecided(void) {
  const CRICKETMATCH* m = MatchGetRecord();
  const int16_t* r = m->m_asRuns;
  if (m->m_cInnings + 1 >= (int)m->m_ucInningsCount) {
    if (!m->m_ucFollowOn) return r[1] + r[3] > r[0] + r[2];
    return r[0] + r[3] > r[1] + r[2];
  }
  if (m->m_cInnings == 2 && m->m_asWickets[2] == 10) {
    if (!m->m_ucFollowOn) return r[1] > r[0] + r[2];
    return r[0] > r[1] + r[2];
  }
  return 0;
}
int MatchIsEndOfInnings(void);
int MatchIsEndOfMatch(void);
void MatchFollowOnTest(void);
// Follow-on margin in runs for a match of that many days.
int MatchFollowOnMargin(int iDays);
int MatchEndOfInnings(void);
void MatchStartInnings(void);
// The innings start shared with the simulation: cards, teams, controllers, team spaces,
// opening batsmen and bowlers (bFull adds the over count reset and the kits).
void MatchStartInningsCommon(int bFull);
void MatchEndMatch(void);
void MatchEndOfMatch(void);
// The best partnerships worked out again from the partners and batsmen's shares: the
// first two innings set their sides' rows outright and the later ones replace a better
// stand, so what a call leaves follows from the innings as they stand, not from earlier
// calls. With bWithNewBatsman the next batsman is brought in (MatchBringInNextBatsman).
void MatchUpdatePartnerships(int bWithNewBatsman);
// The first waiting batsman takes the out batsman's place (m_ucOutBatsman: 1 striker, 2
// non-striker).
void MatchBringInNextBatsman(void);
void MatchInitPartnerships(void);
int MatchStoreInningsSummary(void);
// The team with the better aggregate; -1 on equality or a null record.
int MatchGetAggregateLeader(const CRICKETMATCH* pMatch);
