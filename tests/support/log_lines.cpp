// The threaded log listener of the tests.
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"

// Gathers log lines into one vector, drained by a polling thread and by the counting calls alike.
// Both go through TakeLocked under m_lock, so a count includes lines already queued. The thread
// starts last, once its handle is set.
LogLines::LogLines()
{
    // Numbers the folders loglines0, loglines1, so a later listener does not empty an earlier
    // one's.
    static int s_iNext = 0;
    UseTestRuntimeDir("loglines" + std::to_string(s_iNext++));
    m_iHandle = PlatLogSinkListen();
    EXPECT_GE(m_iHandle, 0);
    m_listener = std::thread([this] {
        while (!m_bStop) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                TakeLocked(0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

LogLines::~LogLines()
{
    m_bStop = true;
    // Joined before the close, as the thread still receives on the handle.
    m_listener.join();
    if (m_iHandle >= 0)
        PlatLogSinkClose(m_iHandle);
}

void LogLines::TakeLocked(int iTimeoutMs)
{
    char szLine[2048];
    uint32_t uColour = 0;
    while (m_iHandle >= 0 && PlatLogSinkReceive(m_iHandle, &uColour, szLine, sizeof(szLine), iTimeoutMs) == 1)
        m_asLines.emplace_back(szLine);
}

int LogLines::Count(const char* pszText)
{
    std::lock_guard<std::mutex> lock(m_lock);
    TakeLocked(0);
    int iCount = 0;
    for (const std::string& s : m_asLines)
        if (s.find(pszText) != std::string::npos)
            ++iCount;
    return iCount;
}

int LogLines::CountLines(const char* pszText)
{
    std::lock_guard<std::mutex> lock(m_lock);
    TakeLocked(0);
    int iCount = 0;
    // Trims a copy, so "go\r\n" matches "go" and the stored line stays whole.
    for (std::string s : m_asLines) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        iCount += s == pszText ? 1 : 0;
    }
    return iCount;
}

void LogLines::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Drains first, or lines already queued would be counted after the clear.
    TakeLocked(0);
    m_asLines.clear();
}
