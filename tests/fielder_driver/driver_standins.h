// Stand-ins of the later fielding steps for the driver tests.
#pragma once

#include <vector>

// The driver's frame counter at each chase plan since the list was last cleared.
std::vector<int>& DriverPlanFrames(void);
