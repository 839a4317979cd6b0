// Match engine services that are not built yet, as placeholders (match_pending.cpp): the
// per-frame match update and render, the next over and innings, practice gauges.
#pragma once

struct S_GameEngine;

// The frame-timing tick: refreshes the scene record's frame time.
void GameUpdateFrameTime(void);
// The match update and the match render.
void GameUpdateMatch(S_GameEngine* psEngine);
void GameRenderMatch(S_GameEngine* psEngine);
// The next over, and the next innings.
void OverStartNextOver(void);
void OverStartNextInnings(void);
// The practice-nets gauges, every frame in practice.
void PracticeUpdateGauges(void);

// The match's random draw: the twister's next value with the sign bit cleared. Real, kept
// here until the quick-simulation module takes it.
int MatchRandom(void);

// The first innings' start and the first over's set-up (match entry).
void OverStartFirstOver(void);
// The set-up of the playing scene before play (a resumed match enters through it).
void OverSetUp(void);
// Rain ends at once and the lights get their colours back (also the match unload).
void RainFinish(S_GameEngine* psEngine);
// Destroys the covers model and its dictionary when they are loaded.
void CoversUnload(void);

struct CRICKETMATCH;
// The match format tests of the match clock: 1 for a one-day match of a club side.
int MatchIsOneDay(const CRICKETMATCH* pMatch);
// 1 when the innings is all out or declared.
int MatchIsEndOfInnings(void);

// Rain and covers: 1 when a rain break starts now.
int MatchTryStartRain(void);

// Practice nets: the coach is told how the stroke was chosen, and asked for a comment once
// it is over (the line numbers and speech streams, -1 for none; 1 when there is a comment).
struct S_BatsmanShot;
void PracticeSetShotChosen(void);
void PracticeSetShotDefaulted(void);
int PracticeCoachComment(int* piBatLine, int* piBatStream, int* piBowlLine, int* piBowlStream,
                         const S_BatsmanShot* psShot, int bLofted, int iTiming, int bHit,
                         int bTarget, int iBatsmanClass, int iStumpsClass, int iBand,
                         int iBowlerType);

struct S_Ball;
// Quick simulation: the outcome of one simulated ball; the bowler category of a type.
void MatchSimulateBallOutcome(CRICKETMATCH* pMatch);
int MatchGetBowlerCategory(int iBowlerType);
// In-game frame: places a carried ball in its holder's hand.
void BallFollowHand(S_Ball* psBall, float fFrameTime);
