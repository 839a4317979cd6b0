// The end of a ball and what follows it: the figures (MatchEndOfBall), the next ball, the
// end of the over, of the innings and of the match; the starts of overs and innings; the
// in-game declaration and autoplay; and the runs of the current ball.
//
// State: none of its own beyond the ball flow's over counters and the match record.
// Main thread only.
#pragma once

#include <cstddef>

struct CRICKETMATCH;

// The figures of the finished ball into the match record; returns 0.
int MatchEndOfBall(CRICKETMATCH* pMatch);

// The start of an over, for the over's own wicket count; the wickets of this over so far.
void MatchNoteOverStart(void);
int MatchGetOverWickets(void);

void BallProcessEnd(void);
void InningsEnd(void);
void OverStartFirstOver(void);
void OverStartNextOver(void);
void OverStartNextInnings(void);
void BallDeclareInnings(void);
void BallRunAutoplay(void);
// The autoplay box's text: "autoplaying\n" and one '.' per ball (the ball number of the over)
// into a buffer of uSize bytes, cut to fit.
void AutoplayText(char* pszOut, size_t uSize, int iBallNumber);
int MatchIsAllInningsPlayed(void);

int MatchGetBallRuns(void);
int MatchGetBallBatRuns(void);
int MatchGetCreditedBatRuns(void);
int MatchGetTeamRuns(int iInnings);
int MatchGetOpponentRuns(void);
int MatchGetBatsmanRuns(int iPlayerId, int iTeamId, int iInnings);
int MatchIsDecidedThisBall(CRICKETMATCH* pMatch);
