// Every log line a test makes, its threads' too, kept for counting. A thread of the
// listener's own takes the lines as they come, so that no sender waits on a full queue. The
// listener has a runtime folder of its own, as LogCapture's has.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LogLines {
public:
    LogLines();
    ~LogLines();
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    // How many of the lines logged so far contain pszText.
    int Count(const char* pszText);
    // How many of them are pszText whole (without the line's end).
    int CountLines(const char* pszText);
    // Forgets the lines so far.
    void Clear();

private:
    // Takes what has arrived; with the lock held.
    void TakeLocked(int iTimeoutMs);
    int m_iHandle = -1;
    std::mutex m_lock;
    std::vector<std::string> m_asLines;
    std::atomic<bool> m_bStop{false};
    std::thread m_listener;
};
