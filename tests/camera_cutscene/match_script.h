// The match services the scene choice calls, scripted: what the match answers is set by the
// test, and what the sequences start is noted (PendingCallCount).
#pragma once

#include <string>

#include "lib/camera/camera.h"

namespace cutscene_test {

struct S_MatchScript {
    int bDecided = 0;
    int bThirdUmpire = 0;
    int bReplayStarts = 0;
    float fReplaySide = 1.0f;
    int iBatsmanRuns = 0;
    int bCloseOfPlay = 0, bTea = 0, bLunch = 0;
    int bPace = 1, bRightArm = 1;
    int iStadium = 1;
    int iWinner = -1;
    int iOutRuns = 5;
    ReplayEndCallback pfnReplayEnd = nullptr;
    std::string sEndOfOverMessage;
};
S_MatchScript& Script();
// A match record with two batsmen in (ids 1 and 2, the striker right-handed) and the rest of
// the side waiting, the ball's facts cleared.
void ScriptMatchReset();

}  // namespace cutscene_test
