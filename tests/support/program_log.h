// A fixture for tests that start the build's programs as children: their log lines are read
// from a log socket of the test's own, and a child left running by a failed check is ended
// at the test's end.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/logsink/logsink.h"

class LoggedProgramTest : public ::testing::Test {
protected:
    explicit LoggedProgramTest(int iGiveUpMs) : m_iGiveUpMs(iGiveUpMs) {}

    // Listens for the children's log lines; false when no socket could be made.
    bool ListenForLog()
    {
        m_iLog = PlatLogSinkListen();
        return m_iLog >= 0;
    }
    void TearDown() override
    {
        for (pid_t iChild : m_aiStarted) {
            if (waitpid(iChild, nullptr, WNOHANG) == 0) {
                kill(iChild, SIGKILL);
                waitpid(iChild, nullptr, 0);
            }
        }
        if (m_iLog >= 0)
            PlatLogSinkClose(m_iLog);
    }
    // Collects log lines until one contains pszWanted; false when it never comes (with no
    // line wanted, collects for the whole time; a negative time: the fixture's give-up time).
    bool ReadUntil(const char* pszWanted, int iGiveUpMs = -1)
    {
        const int iMs = iGiveUpMs < 0 ? m_iGiveUpMs : iGiveUpMs;
        const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMs);
        while (std::chrono::steady_clock::now() < tGiveUp) {
            uint32_t uColour = 0;
            char szLine[kLogSinkLineBytes];
            int iGot = PlatLogSinkReceive(m_iLog, &uColour, szLine, sizeof(szLine), 10);
            if (iGot < 0)
                return false;
            if (iGot == 1) {
                m_asLines.push_back(szLine);
                if (pszWanted != nullptr && strstr(szLine, pszWanted) != nullptr)
                    return true;
            }
        }
        return false;
    }
    // Waits for a program's end while reading its log, so that a program still logging never
    // waits on a full log socket; its exit code (minus the signal that ended it), -1001 when
    // it does not end in time.
    int WaitExitReading(pid_t iChild)
    {
        const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_iGiveUpMs);
        while (std::chrono::steady_clock::now() < tGiveUp) {
            int iStatus = 0;
            if (waitpid(iChild, &iStatus, WNOHANG) == iChild) {
                ReadUntil(nullptr, 200);
                return WIFSIGNALED(iStatus) ? -WTERMSIG(iStatus) : WEXITSTATUS(iStatus);
            }
            ReadUntil(nullptr, 20);
        }
        kill(iChild, SIGKILL);
        waitpid(iChild, nullptr, 0);
        return -1001;
    }

    int m_iLog = -1;
    std::vector<std::string> m_asLines;
    std::vector<pid_t> m_aiStarted;  // every child started, ended at the test's end if running

private:
    const int m_iGiveUpMs;
};
