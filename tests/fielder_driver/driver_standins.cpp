// The later fielding steps held still, so that each test sees the driver's own work: the end
// of the ball never comes from them, the chase plan only notes its frame, and nobody takes
// the ball.
#include <vector>

#include "lib/fielder/fielder_local.h"
#include "tests/fielder_driver/driver_standins.h"

namespace {
std::vector<int> s_aiPlanFrames;
}  // namespace

std::vector<int>& DriverPlanFrames(void)
{
    return s_aiPlanFrames;
}

void FieldingCheckEndBall(void) {}
void FieldingThrowAndCatch(float) {}
void FieldingPlanChase(S_GameEngine*, S_ChaseCandidateList*)
{
    s_aiPlanFrames.push_back(g_iFieldingFrame);
}
