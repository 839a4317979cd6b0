// The set-up of every ball of a live match: the previous ball's outcome cleared, the ball
// decided at once during auto-play, the players mapped onto their models, and the computer
// batting intent (a base level and a small variation) that the computer's stroke choice
// reads to decide how aggressively the striker plays.
//
// State: the standing intent level of an unlimited match lives in the match record
// (m_sCpuIntent); the intent of the current ball is a module static read through
// MatchGetCpuBattingIntent. Main thread only.
#pragma once

struct CRICKETMATCH;

// The intent base levels: unlimited matches 40..72, limited ones 0, 8 or 16.
enum : int {
    CPU_INTENT_UNLIMITED_LOW = 40,
    CPU_INTENT_UNLIMITED_NORMAL = 48,
    CPU_INTENT_UNLIMITED_RAISED = 56,
    CPU_INTENT_UNLIMITED_CHASE = 64,
    CPU_INTENT_UNLIMITED_CLOSE = 72,
    CPU_INTENT_LIMITED_STEADY = 0,
    CPU_INTENT_LIMITED_BUILD = 8,
    CPU_INTENT_LIMITED_ATTACK = 16
};

// Before every delivery of a live match (and in auto-play, where the ball is decided here).
void MatchResetBall(CRICKETMATCH* pMatch);

// The intent for the match state with variation f (0..4, redrawn against the bowler's
// category in unlimited matches): stores it as the current ball's intent and returns it.
// The quick simulation computes its intent through the same rules.
int MatchComputeCpuIntent(CRICKETMATCH* pMatch, int f);
// The base level alone (no variation, no draws); updates m_sCpuIntent as the rules do.
int MatchCpuIntentLevel(CRICKETMATCH* pMatch);
// The intent of the current ball (base level + variation).
int MatchGetCpuBattingIntent(void);
// The variation must stay below this for a bowler category (1..5) at an unlimited level
// (40..72); 8 (no limit) for anything else.
int MatchCpuIntentVariationLimit(int iCategory, int iLevel);
