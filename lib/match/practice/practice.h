// Practice nets: the practice settings (batsman's hand, bowler's arm and kind), the choice
// of which side changes over, and the coach who comments on each stroke.
#pragma once

#include <cstdint>

struct S_BatsmanShot;

// The batsman's hand and the bowler's arm; each change is held pending until applied.
void PracticeSetBatterRightHanded(void);
void PracticeSetBatterLeftHanded(void);
void PracticeSetBowlerRightArm(void);
void PracticeSetBowlerLeftArm(void);
void PracticeSetBowlerKind(int iKind);
int PracticeGetBatterHand(void);   // 1 right-handed, 0 left-handed
int PracticeGetBowlerArm(void);    // 1 right arm, 0 left arm
int PracticeGetBowlerKind(void);
int PracticeChangesPending(void);
// The bowler type for the kind and arm: kind 0: 0 or 3 (left arm); 1: 1 or 2; 7: 7 or 4;
// 8: 8 or 5; any other: 9 or 6.
int PracticeGetBowlerType(void);

// The over set-up in practice: right hand, right arm, kind 8, nothing pending; the icons,
// the coach's counts and the switch button's text afresh.
void PracticeReset(void);
// The practice overlay's icons for the pads held.
void PracticeShowIcons(void);
// Each frame in the nets: the bowler's gauge full and the timing bars empty while a human
// bowler is still to run in; otherwise, for a human batsman, the bowler's gauge runs down
// and the timing bars fill, 4 a frame.
void PracticeUpdateGauges(void);
// The menu's changes, when any: the sides' controllers swapped when asked, the icons, the
// players, and the next ball set up.
void PracticeApplyChanges(void);
// The restart key: the changes applied whatever is pending.
void PracticeRestart(void);
// The match's bowler takes the practice bowler type and arm, the striker the hand.
void PracticeApplyToPlayers(void);

// How the striker's stroke came about, for the coach.
void PracticeSetShotChosen(void);
void PracticeSetShotDefaulted(void);
int PracticeIsShotChosen(void);

// The switch button's texts, and the decision behind the button: the new text for the
// current one, and whether the controllers must swap (pad numbers, -1 for no pad).
extern const char* const kPracticeSwitchBatBowl;  // "switch batting / bowling"
extern const char* const kPracticeSwitchBowlBat;  // "switch bowling / batting"
const char* PracticeSwitchNext(const char* pszCurrent, int iBattingPad, int iBowlingPad, int* pbSwap);
// The button's text for the pads held.
const char* PracticeSwitchTextFor(int iBattingPad, int iBowlingPad);
// The switch button (screen 252, window 102, button 5) set for the pads held (a pad's number
// is its place among the present pads); unchanged with no pad.
void PracticeSetSwitchText(void);
// The menu's switch button: its text flipped and the swap decided, applied with the changes.
void PracticeToggleBatBowl(void);
// The switch button's text as last written, NULL before any.
const char* PracticeGetSwitchText(void);

// The coach's tables: each row a class mask, situation masks A and B, a speech stream and a
// use count.
struct S_CoachLine {
    int32_t iClassMask;
    int32_t iMaskA;
    int32_t iMaskB;
    int32_t iStream;
    int32_t iUses;
};
constexpr int kCoachBattingLines = 60;
constexpr int kCoachBowlingLines = 14;
const S_CoachLine* PracticeCoachBattingLine(int iLine);
const S_CoachLine* PracticeCoachBowlingLine(int iLine);
// Every use count back to 0 (part of the practice reset).
void PracticeCoachReset(void);
// The coach's comment on a stroke: the batting line and its stream, the bowling line and
// its stream (-1 for none); the delivery's speed is the bowler's displayed release speed.
// 1 when either table had a line.
int PracticeCoachComment(int* piBatLine, int* piBatStream, int* piBowlLine, int* piBowlStream,
                         const S_BatsmanShot* psShot, int bLofted, int iTiming, int bHit,
                         int bTarget, int iBatsmanClass, int iStumpsClass, int iBand,
                         int iBowlerType);
