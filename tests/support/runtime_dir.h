// A runtime folder of a test's own, for the log socket and the lock files the game makes
// there. A socket's name must fit in about a hundred bytes, which a build folder deep in
// the file system does not leave; the game would then fall back to one name in /tmp that
// every test program shares. Below such a folder the runtime folder is made in the temporary
// folder instead, under a fresh name of this process's own, and removed when it ends.
#pragma once

#include <sys/un.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Makes (empty) the runtime folder sName below the working folder, or its stand-in, sets
// XDG_RUNTIME_DIR to it and returns it.
inline std::filesystem::path UseTestRuntimeDir(const std::string& sName)
{
    namespace fs = std::filesystem;
    struct Made {
        std::vector<fs::path> aDirs;
        ~Made()
        {
            for (const fs::path& dir : aDirs) {
                std::error_code ec;
                fs::remove_all(dir, ec);
            }
        }
    };
    static Made s_made;

    fs::path dir = fs::current_path() / sName;
    // The longest name the game puts in the folder is its log socket's.
    const size_t uMost = sizeof(sockaddr_un::sun_path) - 1;
    if ((dir / "tarnvale-log.sock").string().size() <= uMost) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    } else {
        std::string sTemplate = (fs::temp_directory_path() / "tv-run-XXXXXX").string();
        if (mkdtemp(sTemplate.data()))
            s_made.aDirs.push_back(sTemplate);
        dir = sTemplate;
    }
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    return dir;
}
