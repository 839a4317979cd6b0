// Teams in the match: the start of a match on the match record, both elevens copied into
// an innings' scorecards with the keeper and the bowling options, the opening bowlers and
// spells, the computer captain's bowling changes, the change of ends, and the mapping of
// the players in play onto the fifteen player models.
//
// Every operation works on the one match record (MatchGetRecord); the two that callers
// hand the record to take it as an argument. The fielder entries handed to the fielding
// code are this module's state, refreshed by MatchSyncAllPlayers.
#pragma once

#include <cstdint>

struct CRICKETMATCH;
struct CRICKETPLAYER;
struct MATCHTEAM;

// Player model identifiers (kind << 8 | player slot) of the players in play.
constexpr int kGoidStriker = 0;
constexpr int kGoidNonStriker = 1;
constexpr int kGoidBowler = 258;
constexpr int kGoidFielder0 = 515;        // fielders 0..8 are 515..523
constexpr int kGoidKeeper = 780;
constexpr int kMatchFielders = 9;

// Start of a fresh match: play mode, shirt numbers, the first innings' teams.
void MatchInitForPlay(CRICKETMATCH* pMatch);
// Scorecards, bowling options and keeper of the current innings.
void InitialiseTeamSpaces(void);
// Copies the eleven of the side whose team id this is over an 11-entry scorecard row.
void MatchCopyEleven(uint32_t iTeamId, CRICKETPLAYER* pRow);
// Spell length and the two opening bowlers; returns 0.
int MatchSetUpBowlers(CRICKETMATCH* pMatch);
// Replaces a keeper found among the bowling options.
void MatchChooseKeeper(void);
// 1 when the id is the keeper of the current fielding side.
int IsPlayerTheKeeper(int iId);
// 1 when the id is one of the side's six bowling options.
int MatchIsTeamBowler(const MATCHTEAM* pSide, int iId);
// The computer captain's choice of the bowler for the next over at the other end.
void MatchChooseNextBowler(void);
// 0 when the bowler of the latest over has had exactly three expensive overs of six.
int MatchBowlerMayContinue(const CRICKETPLAYER* pBowler);
// End-of-over bowling change and change of ends.
void MatchChangeBowler(void);
void MatchSwapBatsmen(void);
void MatchSwapBowlers(void);
// Maps the players in play onto the player models.
void MatchSyncAllPlayers(void);
// 0 easy, 1 medium, 2 hard.
int MatchGetDifficulty(void);

// The fielder entries of the fielding side as the last MatchSyncAllPlayers placed them
// (0..8); NULL when empty.
CRICKETPLAYER* MatchGetFielderEntry(int iFielder);
