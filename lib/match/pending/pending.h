// Match engine services that are not built yet, as placeholders (match_pending.cpp):
// practice nets.
#pragma once

struct S_GameEngine;

// The practice-nets gauges, every frame in practice.
void PracticeUpdateGauges(void);

// Practice nets: the coach is told how the stroke was chosen, and asked for a comment once
// it is over (the line numbers and speech streams, -1 for none; 1 when there is a comment).
struct S_BatsmanShot;
void PracticeSetShotChosen(void);
void PracticeSetShotDefaulted(void);
int PracticeCoachComment(int* piBatLine, int* piBatStream, int* piBowlLine, int* piBowlStream,
                         const S_BatsmanShot* psShot, int bLofted, int iTiming, int bHit,
                         int bTarget, int iBatsmanClass, int iStumpsClass, int iBand,
                         int iBowlerType);


// Practice nets: the settings reset and applied to the players at the over set-up, applied
// again at each ball, and the restart key, which sets up the next ball.
void PracticeReset(void);
void PracticeApplyToPlayers(void);
void PracticeRestart(void);
