// Stand-ins for the match engine's frame and over steps and the storage flows the main
// loop reaches: each notes its call, so the tests see which ran. (Those modules
// have tests of their own.)
#include "lib/match/endball/endball.h"
#include "lib/match/frame/frame.h"
#include "lib/system/game/game.h"
#include "lib/system/storage/storage.h"

void GameUpdateFrameTime(void) { PendingNoteCall("GameUpdateFrameTime"); }
void GameUpdateMatch(S_GameEngine* psEngine) { PendingNoteCall("GameUpdateMatch"); }
void GameRenderMatch(S_GameEngine* psEngine) { PendingNoteCall("GameRenderMatch"); }
void OverStartNextOver(void) { PendingNoteCall("OverStartNextOver"); }
void OverStartNextInnings(void) { PendingNoteCall("OverStartNextInnings"); }
void UserBootCheck(void) { PendingNoteCall("UserBootCheck"); }
int UserAutosave(int iKind)
{
    PendingNoteCall("UserAutosave", iKind);
    return 0;
}

// The match unload's first scene step, noted for the order checks.
void StadiumScoreboardUnload(void) { PendingNoteCall("StadiumScoreboardUnload"); }

// Leaving the front end and its frame have tests of their own; here they only note their calls.
#include "lib/femenu/femenu.h"
void FeExit(void) { PendingNoteCall("FeExit"); }
void FeTick(void) { PendingNoteCall("FeTick"); }
