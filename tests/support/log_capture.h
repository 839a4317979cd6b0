// Listens to the game's log lines during a test. The listener gets a runtime folder of its
// own (below the test's working folder), so test programs running side by side never
// share a socket. Lines are queued when LogPrintf returns, so Take() sees them at once.
// A thread of the listener's own moves the queued lines aside every few milliseconds: a
// queue left full makes each line that finds it so wait up to a second for a reader.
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
        if (m_iHandle >= 0)
            m_sDrain = std::thread([this] {
                // Quickly again while lines come (the socket queues only a few), else after a
                // pause.
                while (!m_bStop.load()) {
                    size_t uTaken;
                    {
                        std::lock_guard<std::mutex> sLock(m_sMutex);
                        uTaken = ReceiveLocked();
                    }
                    std::this_thread::sleep_for(uTaken > 0 ? std::chrono::microseconds(50)
                                                           : std::chrono::microseconds(2000));
                }
            });
    }
    ~LogCapture()
    {
        m_bStop.store(true);
        if (m_sDrain.joinable())
            m_sDrain.join();
        if (m_iHandle >= 0)
            PlatLogSinkClose(m_iHandle);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Listening() const { return m_iHandle >= 0; }

    // Every line logged since the last call.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> sLock(m_sMutex);
        ReceiveLocked();
        std::vector<std::string> lines;
        lines.swap(m_asLines);
        return lines;
    }

    // Runs fn and returns every line logged since the last call up to fn's end, in order
    // (the listener's thread takes them as they come).
    template <typename Fn>
    std::vector<std::string> TakeDuring(Fn&& fn)
    {
        fn();
        return Take();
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
    // Moves every queued line aside; m_sMutex held. The number moved.
    size_t ReceiveLocked()
    {
        char szLine[2048];
        uint32_t uColour = 0;
        size_t uTaken = 0;
        while (m_iHandle >= 0 && PlatLogSinkReceive(m_iHandle, &uColour, szLine, sizeof(szLine), 0) == 1) {
            m_asLines.emplace_back(szLine);
            ++uTaken;
        }
        return uTaken;
    }

    int m_iHandle = -1;
    std::mutex m_sMutex;
    std::vector<std::string> m_asLines;  // received, not yet taken
    std::atomic<bool> m_bStop{false};
    std::thread m_sDrain;
};
