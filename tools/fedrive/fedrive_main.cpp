// fedrive: runs the real program headless and carries out a script, one command a line:
// presses on the pad and the keyboard, typed text, mouse moves, frames, and checks of what
// a player would see (the commands and conditions are listed in
// tests/support/fedrive/fedrive_script.cpp and fedrive_conditions.cpp).
//
//   fedrive [--frame-seconds S] [--seed N] [--draw-every N] [--device null|gl]
//           [--log FILE] [--quiet] SCRIPT
//
// SCRIPT is a file, or - for the standard input. Run it beside the build's Data folder (the
// top of the build folder), or set TV_BUILD_DIR. Ends with 0 when every check held, 1 when
// one failed or the program stopped (the line and what was found are printed), 2 on a
// wrong option or a line it cannot read, 3 when the program cannot start.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/support/fedrive/fedrive.h"

namespace {

void Usage(void)
{
    fprintf(stderr,
            "usage: fedrive [options] SCRIPT   (SCRIPT a file, or - for the standard input)\n"
            "  --frame-seconds S  play time of one frame (default 1/30)\n"
            "  --seed N           the random draws' seed after start-up (default 1; 0 the program's own)\n"
            "  --draw-every N     draw one match frame in N (default 1)\n"
            "  --device D         null or gl (default null)\n"
            "  --log FILE         write the game's log lines to FILE\n"
            "  --quiet            do not print each line as it starts\n");
}

bool ParseReal(const char* psz, double dLow, double dHigh, double* pd)
{
    char* pszEnd = nullptr;
    const double d = strtod(psz, &pszEnd);
    if (pszEnd == psz || *pszEnd != '\0' || d < dLow || d > dHigh)
        return false;
    *pd = d;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    S_FeDriveOptions sOptions;
    bool bQuiet = false;
    const char* pszScript = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const char* pszValue = i + 1 < argc ? argv[i + 1] : nullptr;
        double d = 0.0;
        if (s == "--quiet") {
            bQuiet = true;
        } else if (s[0] != '-' || s == "-") {
            if (pszScript != nullptr) {
                Usage();
                return 2;
            }
            pszScript = argv[i];
        } else if (pszValue == nullptr) {
            Usage();
            return 2;
        } else if (s == "--frame-seconds" && ParseReal(pszValue, 0.001, 0.1, &d)) {
            sOptions.fFrameSeconds = (float)d;
            ++i;
        } else if (s == "--seed" && ParseReal(pszValue, 0, 4294967295.0, &d)) {
            sOptions.uSeed = (uint32_t)d;
            ++i;
        } else if (s == "--draw-every" && ParseReal(pszValue, 1, 100000, &d)) {
            sOptions.iDrawEvery = (int)d;
            ++i;
        } else if (s == "--device" && (strcmp(pszValue, "null") == 0 || strcmp(pszValue, "gl") == 0)) {
            sOptions.pszDevice = pszValue;
            ++i;
        } else if (s == "--log") {
            sOptions.pszLogFile = pszValue;
            ++i;
        } else {
            Usage();
            return 2;
        }
    }
    if (pszScript == nullptr) {
        Usage();
        return 2;
    }

    std::stringstream sText;
    if (strcmp(pszScript, "-") == 0) {
        sText << std::cin.rdbuf();
    } else {
        std::ifstream sFile(pszScript);
        if (!sFile) {
            fprintf(stderr, "fedrive: cannot read %s\n", pszScript);
            return 2;
        }
        sText << sFile.rdbuf();
    }

    std::string sWhy;
    if (!FeDriveStart(sOptions, &sWhy)) {
        fprintf(stderr, "fedrive: the program did not start: %s\n", sWhy.c_str());
        return 3;
    }
    S_FeDriveScriptResult sResult;
    const bool bPassed = FeDriveRunScript(sText.str(), &sResult, bQuiet ? nullptr : stdout);
    FeDriveStop();
    if (bPassed) {
        printf("fedrive: passed (%ld frames)\n", sResult.lFrames);
        return 0;
    }
    fprintf(stderr, "fedrive: line %d: %s: %s%s\n", sResult.iLine, sResult.sCommand.c_str(),
            sResult.bScriptError ? "" : "found ", sResult.sFound.c_str());
    return sResult.bScriptError ? 2 : 1;
}
