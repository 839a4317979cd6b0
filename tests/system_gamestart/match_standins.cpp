// Stand-ins for the match engine's over set-ups that the match entry calls, and the cursor
// clear of the match unload: each notes its call, so the tests see the chains' order. (Those
// services have tests of their own.)
#include "lib/match/delivery/delivery.h"
#include "lib/fielder/fielder.h"
#include "lib/match/endball/endball.h"
#include "lib/system/game/game.h"

void OverSetUp(void) { PendingNoteCall("OverSetUp"); }
void OverStartFirstOver(void) { PendingNoteCall("OverStartFirstOver"); }
void CursorClearAll(void) { PendingNoteCall("CursorClearAll"); }
void FieldingInit(void) { PendingNoteCall("FieldingInit"); }
