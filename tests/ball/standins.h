// Switches for the ball physics tests' stand-ins of services not built yet.
#pragma once

extern int g_iTestReplayPlaying;      // what ReplayIsPlaying answers
