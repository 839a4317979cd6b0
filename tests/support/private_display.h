// A private X server for tests that open windows: Xvfb on a display number it picks itself
// (-displayfd), so test programs running side by side never meet on one display; it is
// stopped by its process id when the test program ends. A machine without Xvfb skips such
// tests (make deps installs it), except under CI, where that is a failure.
#pragma once

#include "tests/support/skip.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

struct PrivateDisplay {
    pid_t iPid = -1;
    std::string sDisplay;  // ":N" once running
    std::string sWhyNot;   // what went wrong
    bool bMissing = false; // the machine has no Xvfb

    ~PrivateDisplay()
    {
        if (iPid > 0) {
            kill(iPid, SIGTERM);
            int iStatus = 0;
            waitpid(iPid, &iStatus, 0);
        }
    }
};

inline std::string PrivateDisplayFindProgram(const char* pszName)
{
    const char* pszPath = getenv("PATH");
    std::string sPath = pszPath && *pszPath ? pszPath : "/usr/local/bin:/usr/bin:/bin";
    size_t uStart = 0;
    while (uStart <= sPath.size()) {
        size_t uEnd = sPath.find(':', uStart);
        if (uEnd == std::string::npos)
            uEnd = sPath.size();
        std::string sDir = sPath.substr(uStart, uEnd - uStart);
        if (!sDir.empty()) {
            std::string sFile = sDir + "/" + pszName;
            if (access(sFile.c_str(), X_OK) == 0)
                return sFile;
        }
        uStart = uEnd + 1;
    }
    return "";
}

// Starts a server whose one screen has the size given ("1024x768x24"): sDisplay names it when
// it runs; the environment is left as it is.
inline void PrivateDisplayStart(PrivateDisplay* psOut, const char* pszScreen)
{
    std::string sXvfb = PrivateDisplayFindProgram("Xvfb");
    if (sXvfb.empty()) {
        psOut->bMissing = true;
        psOut->sWhyNot = "Xvfb is not installed (make deps installs it)";
        return;
    }
    int aiPipe[2];
    if (pipe(aiPipe) != 0) {
        psOut->sWhyNot = "no pipe for Xvfb";
        return;
    }
    pid_t iPid = fork();
    if (iPid == 0) {
        close(aiPipe[0]);
        int iNull = open("/dev/null", O_RDWR);
        if (iNull >= 0) {
            dup2(iNull, STDIN_FILENO);
            dup2(iNull, STDOUT_FILENO);
            dup2(iNull, STDERR_FILENO);
        }
        char acFd[16];
        snprintf(acFd, sizeof(acFd), "%d", aiPipe[1]);
        execl(sXvfb.c_str(), "Xvfb", "-displayfd", acFd, "-nolisten", "tcp", "-screen", "0", pszScreen,
              "-dpi", "96", "-noreset", (char*)nullptr);
        _exit(127);
    }
    close(aiPipe[1]);
    if (iPid < 0) {
        close(aiPipe[0]);
        psOut->sWhyNot = "Xvfb could not be started";
        return;
    }
    psOut->iPid = iPid;
    std::string sNumber;
    for (;;) {
        pollfd sPoll = {aiPipe[0], POLLIN, 0};
        if (poll(&sPoll, 1, 20000) <= 0)
            break;
        char c;
        if (read(aiPipe[0], &c, 1) != 1 || c == '\n')
            break;
        sNumber += c;
    }
    close(aiPipe[0]);
    if (sNumber.empty()) {
        psOut->sWhyNot = "Xvfb started but named no display";
        return;
    }
    psOut->sDisplay = ":" + sNumber;
}

// Starts the server once per test program and points DISPLAY at it.
inline PrivateDisplay& StartPrivateDisplay()
{
    static PrivateDisplay s_sDisplay;
    static bool s_bTried = false;
    if (s_bTried)
        return s_sDisplay;
    s_bTried = true;
    PrivateDisplayStart(&s_sDisplay, "1024x768x24");
    if (s_sDisplay.sDisplay.empty())
        return s_sDisplay;
    setenv("DISPLAY", s_sDisplay.sDisplay.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    return s_sDisplay;
}

// In a test body: a private display, or a skip when the machine lacks Xvfb (a failure under
// CI, and whenever the server is there but does not start).
#define REQUIRE_PRIVATE_DISPLAY()                                                        \
    do {                                                                                 \
        PrivateDisplay& rDisplay_ = StartPrivateDisplay();                               \
        if (rDisplay_.sDisplay.empty()) {                                                \
            if (rDisplay_.bMissing)                                                      \
                TV_SKIP_WITHOUT("Xvfb (make deps installs it)");                          \
            FAIL() << rDisplay_.sWhyNot;                                                 \
        }                                                                                \
    } while (0)
