// Gives each test its own runtime folder, so the log socket it listens on is private even
// when other test programs run at the same time.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/runtime_dir.h"

// Socket names are short, so the folder names are too.
inline std::string UsePrivateRuntimeDir()
{
    static int s_iNext = 0;
    return UseTestRuntimeDir("rt" + std::to_string(s_iNext++)).string();
}
