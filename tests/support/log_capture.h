// Listens to the game's log lines during a test. The listener gets a runtime folder of its
// own (below the test's working folder), so test programs running side by side never
// share a socket. Lines are queued when LogPrintf returns, so Take() sees them at once.
// Work that logs more lines than the socket queues (loading a whole screen set) runs under
// TakeDuring, which takes them as they come.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"

class LogCapture {
public:
    LogCapture()
    {
        static int s_iNext = 0;
        UseTestRuntimeDir("log" + std::to_string(s_iNext++));
        m_iHandle = PlatLogSinkListen();
    }
    ~LogCapture()
    {
        if (m_iHandle >= 0)
            PlatLogSinkClose(m_iHandle);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Listening() const { return m_iHandle >= 0; }

    // Every line logged since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        char szLine[2048];
        uint32_t uColour = 0;
        while (m_iHandle >= 0 && PlatLogSinkReceive(m_iHandle, &uColour, szLine, sizeof(szLine), 0) == 1)
            lines.emplace_back(szLine);
        return lines;
    }

    // Runs fn while a second thread takes the lines as they come, and returns every line
    // logged since the last call up to fn's end, in order. A queue left full would lose
    // lines (the game does not wait on a viewer that has stopped reading).
    template <typename Fn>
    std::vector<std::string> TakeDuring(Fn&& fn)
    {
        std::vector<std::string> asLines;
        std::mutex sLinesMutex;
        std::atomic<bool> bDone{false};
        std::thread sReader([&] {
            while (!bDone.load()) {
                std::vector<std::string> as = Take();
                if (as.empty()) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    continue;
                }
                std::lock_guard<std::mutex> sLock(sLinesMutex);
                asLines.insert(asLines.end(), as.begin(), as.end());
            }
        });
        fn();
        bDone.store(true);
        sReader.join();
        std::vector<std::string> asRest = Take();
        asLines.insert(asLines.end(), asRest.begin(), asRest.end());
        return asLines;
    }

    // True when one of the lines logged since the last call contains pszText.
    bool Saw(const char* pszText)
    {
        for (const std::string& s : Take())
            if (s.find(pszText) != std::string::npos)
                return true;
        return false;
    }

    // How many of the lines logged since the last call contain pszText.
    int Count(const char* pszText)
    {
        int iCount = 0;
        for (const std::string& s : Take())
            iCount += s.find(pszText) != std::string::npos ? 1 : 0;
        return iCount;
    }

private:
    int m_iHandle = -1;
};
