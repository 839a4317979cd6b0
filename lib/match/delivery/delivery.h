// One delivery from its set-up to the finished ball: the set-up of the playing scene and of
// the match's first over, the set-up of the next ball, the two delivery starts, the per-frame
// ball phase step and the bookkeeping that runs when the ball goes dead.
//
// The set-up seldom starts the delivery itself: it asks the cut-scene director for a scene
// whose end calls BallStartDelivery (or BallStartOverDelivery for the match's first ball).
//
// State: the autoplay flag of the next set-up and the panel chosen last, module statics.
// Everything else lives in the ball flow, the game record and the match record. Main thread.
#pragma once

// Panels the delivery start asks the overlay for.
enum : int {
    DELIVERY_PANEL_PARTNERSHIP = 1,
    DELIVERY_PANEL_NEW_BOWLER = 2,
    DELIVERY_PANEL_DEFAULT = 13
};

void OverSetUp(void);
void OverSetUpFirst(void);
void BallSetUpNext(void);
// Both return a bowler-type bit that callers ignore.
int BallStartOverDelivery(void);
int BallStartDelivery(void);
void BallPhaseStep(void);
void BallEndBookkeeping(void);
void BallShowDeliveryPanels(void);

// The autoplay flag: set by the in-game autoplay so that the next real ball starts with a
// between-ball scene; cleared by the next set-up.
void BallSetAutoplayFlag(int bOn);
int BallGetAutoplayFlag(void);
// The panel the last delivery start chose (for the overlay and tests).
int BallGetLastDeliveryPanel(void);
// The panel for a known/new striker and a previous/new bowler, with the random draw r.
int BallChooseDeliveryPanel(int bStrikerKnown, int bBowlerKnown, unsigned uRandom);
