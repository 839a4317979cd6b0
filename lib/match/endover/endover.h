// End of over, innings and match: the end-of-over bookkeeping and its early stops, the
// computer's declarations, the decided and end tests, the follow-on, the change of
// innings, the next innings' set-up, partnerships and the match aggregates.
#pragma once

struct CRICKETMATCH;

// End-of-over bookkeeping; returns 0.
int MatchEndOfOver(void);
// The part of the end of an over that a simulated over shares (ball age, early score,
// completed overs, auto-play count, declarations); 1 when the innings stops here.
int MatchEndOfOverCommon(void);
void MatchCpuDeclare(void);
int MatchIsDecided(void);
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
void MatchUpdatePartnerships(int bWithNewBatsman);
void MatchInitPartnerships(void);
int MatchStoreInningsSummary(void);
// The team with the better aggregate; -1 on equality or a null record.
int MatchGetAggregateLeader(const CRICKETMATCH* pMatch);
