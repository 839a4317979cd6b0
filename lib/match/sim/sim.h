// Quick simulation: the statistical model of one ball and whole overs, innings and
// matches played on the match record without the scene, with the three innings factors
// (expected bowling average, scoring factor, each batsman's expected out score).
#pragma once

#include <cstdint>

struct CRICKETMATCH;

// The twister's next value with the sign bit cleared (0 to 2^31 - 1).
int MatchRandom(void);
// Category 1..5 of a bowler type; 0 for a type outside the table.
int MatchGetBowlerCategory(int iBowlerType);
// The innings factors of the one record.
void CalcAutoBowlAvg(void);
void CalcRunRate(void);
void CalcWhenBatsmanIsOut(int iPosition);   // 1 striker, 2 non-striker
// The share of a played match's new batsmen who settle (special bit 17): a settled
// batsman edges and misses far less often for the rest of his innings.
constexpr double kPlayedSettleChance = 0.6;
// 1 when the batting side trails too far to save a multi-day match.
int MatchIsTrailingBadly(void);
// Tops up the striker's wagon wheel so its shots carry his runs.
void MatchReconcileWagonWheel(void);
// The ball's runs into the batsman-share and over-runs graphs.
void MatchAddBallToGraphs(int iSide, int iPair, int iPosition);
// Draws the outcome of one ball into the per-ball fields (already reset).
void MatchSimulateBallOutcome(CRICKETMATCH* pMatch);
void MatchSimulateBall(void);
void MatchSimulateOver(void);
void MatchSimulateInnings(void);
// Plays the match from the current innings to its end; returns 0.
int MatchSimulateMatch(void);
