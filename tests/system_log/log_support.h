// Gives each test its own runtime folder, so the log socket it listens on is private even
// when other test programs run at the same time.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Socket names are short, so the folder names are too.
inline std::string UsePrivateRuntimeDir()
{
    static int s_iNext = 0;
    std::filesystem::path dir = std::filesystem::current_path() / ("rt" + std::to_string(s_iNext++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    return dir.string();
}
