// What the driver's files share.
#pragma once

#include <string>
#include <vector>

#include "tests/match_watch/watch_run.h"

// One word of a script line, or a text written in double quotes.
struct S_FeDriveToken {
    std::string sText;
    bool bQuoted = false;
};

// Splits a line into words and quoted texts (a quoted text runs to the next double quote;
// it cannot hold one). False, and why, for a quote left open.
bool FeDriveTokenize(const std::string& sLine, std::vector<S_FeDriveToken>* pasTokens, std::string* psWhy);
// Checks the condition written in tokens [uFirst, uEnd): as FeDriveCheck.
int FeDriveCheckTokens(const std::vector<S_FeDriveToken>& asTokens, size_t uFirst, size_t uEnd, std::string* psFound);
// A whole number, the whole token; false otherwise.
bool FeDriveParseInt(const S_FeDriveToken& sToken, long lLow, long lHigh, long* plValue);

// What matchwatch's watcher has counted so far.
const S_WatchReport& FeDriveWatchReport(void);

// The match record's first-innings runs at the end of the last frame that had them at or
// above zero (a quit match negates them).
int FeDriveFirstInningsRunsSeen(void);

// What the last "send" of the script answered; -1 before any.
int& FeDriveLastSendResult(void);

// Before a frame of a loop of the game's own (a message box, a movie): the frame is
// counted, the log lines so far recorded and the mouse's movement sent, as FeDriveFrame
// does around a pass of the main loop.
void FeDriveNestedFrameBegins(void);
// Asks the program to close, as closing its window does.
void FeDriveRequestClose(void);
// Remembers how many fixtures are left, for FeDriveFixturesRecorded.
void FeDriveFixturesMark(void);
