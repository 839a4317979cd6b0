// The animation file names the match scene loads, for filling the scene's name table in
// tests.
#pragma once

constexpr int kTestAnimNames = 473;
extern const char* const g_apszAnimFileNames[kTestAnimNames];
