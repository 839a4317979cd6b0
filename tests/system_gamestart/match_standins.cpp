// Stand-ins for the match engine's over set-ups that the match entry calls: each notes its
// call, so the tests see the entry's order. (The over set-ups have tests of their own.)
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/system/game/game.h"

void OverSetUp(void) { PendingNoteCall("OverSetUp"); }
void OverStartFirstOver(void) { PendingNoteCall("OverStartFirstOver"); }
