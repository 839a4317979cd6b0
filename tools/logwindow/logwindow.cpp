// logwindow: the log viewer. Listens on the game's log socket and prints every line with
// its colour word, until interrupted (Ctrl+C). Start it before or while the game runs; with
// no viewer the game formats nothing.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/logsink/logsink.h"

namespace {

volatile std::sig_atomic_t s_bStop = 0;

void OnStopSignal(int)
{
    s_bStop = 1;
}

void PrintUsage(FILE* pOut)
{
    char szPath[256];
    if (!PlatLogSinkPath(szPath, sizeof(szPath)))
        strcpy(szPath, "(socket name too long)");
    fprintf(pOut,
            "usage: logwindow\n"
            "Prints the game's log lines as \"<colour word in hex> <text>\" until Ctrl+C.\n"
            "Socket: %s\n",
            szPath);
}

void PrintLine(uint32_t uColour, const char* pszLine)
{
    size_t uLen = strlen(pszLine);
    bool bNewline = uLen > 0 && pszLine[uLen - 1] == '\n';
    printf("%06x %s%s", (unsigned)uColour, pszLine, bNewline ? "" : "\n");
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        bool bHelp = strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0;
        PrintUsage(bHelp ? stdout : stderr);
        return bHelp ? 0 : 2;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    int iHandle = PlatLogSinkListen();
    if (iHandle < 0) {
        fprintf(stderr, "logwindow: cannot listen (is another viewer running?)\n");
        PrintUsage(stderr);
        return 1;
    }

    char szLine[kLogSinkLineBytes];
    int iResult = 0;
    while (!s_bStop) {
        uint32_t uColour = 0;
        int iGot = PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 250);
        if (iGot < 0) {
            fprintf(stderr, "logwindow: the socket failed\n");
            iResult = 1;
            break;
        }
        if (iGot == 0)
            continue;
        PrintLine(uColour, szLine);
    }

    // Lines the game sent before the interrupt are already queued: print them too.
    while (iResult == 0) {
        uint32_t uColour = 0;
        if (PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 0) != 1)
            break;
        PrintLine(uColour, szLine);
    }

    PlatLogSinkClose(iHandle);
    return iResult;
}
