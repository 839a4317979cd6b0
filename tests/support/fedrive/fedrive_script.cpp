// Scripts: one command a line, run as a small machine that is asked once before every
// frame what to do (so that a loop of frames of the game's own could drive it as well).
// A command is one row of kasCommands; it runs in phases and answers, each time it is
// asked, whether it is done, needs a frame run first, failed its check, or cannot be read.
//
//   press [pad|keyboard] <name>   down for a frame, then up for a frame
//   hold [pad|keyboard] <name>    down from the next frame on
//   release [pad|keyboard] <name>
//   type "<text>"                 each character's key pressed in turn
//   mouse <x> <y> [click]         the pointer to (x, y), y downwards; click: the left
//                                 button down for a frame, then up for a frame
//   step <frames>
//   select [pad|keyboard] "<caption>"
//                                 down on the pad (or the keyboard) until the focused
//                                 control shows it
//   until <condition> <frames>    frames run until it holds, at most that many
//   expect <condition>
//   forget                        the handlers, audio events and log lines recorded so far
//   send <MsgName>                the message to the current screen; "expect sent <n>"
//                                 checks its answer
//   unplug pad / plug pad         the pad goes away from the next frame on, or comes back
//   break-seconds <s>             the breaks of a match between computer sides (the start,
//                                 ends of overs, innings and the match) leave after s seconds
//                                 of play; 0: the game's own 30
//   draw-every <n>                from the next frame on a match frame is drawn one pass in n
//                                 (1: every pass; the menus are always drawn)
//   repeat <n> ... end            the lines between run n times
//   if <condition> ... end        the lines between run when the condition holds now
//   pointer on|off                the menus follow the pointer (the game's default; X
//                                 comes from the mouse's button and Enter, the arrows reach
//                                 few screens), or the pad (the driver starts so)
//
// A name without "pad" or "keyboard" is the pad's when the pad has it (X is the pad's X,
// "keyboard X" the key), else the keyboard's.
#include "tests/support/fedrive/fedrive.h"

#include <sstream>

#include "lib/femenu/femenu.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/system/movie/movie.h"
#include "tests/support/fedrive/fedrive_local.h"

int& FeDriveLastSendResult(void)
{
    static int s_iResult = -1;
    return s_iResult;
}

namespace {

constexpr int kSelectMostPresses = 64;

enum E_Step {
    STEP_DONE,     // the command has finished; the next line runs at once
    STEP_FRAME,    // run a frame, then ask again
    STEP_FAILED,   // a check failed (what was found is in the result)
    STEP_ERROR     // the line cannot be read (why is in the result)
};

struct S_Command;

// A repeat or an if being run: where its lines start, and the passes left of a repeat.
struct S_Block {
    size_t uFirst = 0;
    long lPasses = 0;
    long lLeft = 0;   // 0 for an if
};

struct S_Run {
    std::vector<std::string> asLines;
    std::vector<size_t> auEnd;            // a repeat's or an if's line: the line of its end
    std::vector<S_Block> asBlocks;        // the repeats and ifs being run, innermost last
    size_t uNext = 0;                     // the next line to read
    std::vector<S_FeDriveToken> asArgs;   // the running command's words after its name
    const S_Command* psCommand = nullptr; // NULL between commands
    int iPhase = 0;                       // the running command's own state
    long lCount = 0;
    long lLimit = 0;
    E_FeDriveDevice eDevice = FEDRIVE_ANY;
    S_FeDriveScriptResult* psResult = nullptr;
    FILE* pEcho = nullptr;
    bool bOver = false;                   // the script has ended (passed, failed or unread)
    long lNestedAfterEnd = 0;             // frames of the game's own loops run since it ended
};

struct S_Command {
    const char* pszName;
    const char* pszUsage;
    E_Step (*pfnRun)(S_Run& r);
};

E_Step Failed(S_Run& r, const std::string& sFound)
{
    r.psResult->sFound = sFound;
    return STEP_FAILED;
}

E_Step Error(S_Run& r, const std::string& sWhy)
{
    r.psResult->sFound = sWhy;
    r.psResult->bScriptError = true;
    return STEP_ERROR;
}

E_Step Usage(S_Run& r)
{
    return Error(r, std::string("write it as: ") + r.psCommand->pszUsage);
}

// [pad|keyboard] <name>: the device and the name's word.
bool ReadButton(S_Run& r, const S_FeDriveToken** ppsName)
{
    const std::vector<S_FeDriveToken>& a = r.asArgs;
    r.eDevice = FEDRIVE_ANY;
    size_t uName = 0;
    if (a.size() == 2 && !a[0].bQuoted && (a[0].sText == "pad" || a[0].sText == "keyboard")) {
        r.eDevice = a[0].sText == "pad" ? FEDRIVE_PAD : FEDRIVE_KEYBOARD;
        uName = 1;
    } else if (a.size() != 1) {
        return false;
    }
    if (a[uName].bQuoted)
        return false;
    *ppsName = &a[uName];
    return true;
}

E_Step SetButton(S_Run& r, bool bDown)
{
    const S_FeDriveToken* psName = nullptr;
    if (!ReadButton(r, &psName))
        return Usage(r);
    std::string sWhy;
    if (!FeDriveSetButton(r.eDevice, psName->sText, bDown, &sWhy))
        return Error(r, sWhy);
    return STEP_DONE;
}

E_Step Press(S_Run& r)
{
    switch (r.iPhase++) {
    case 0: {
        const E_Step e = SetButton(r, true);
        return e == STEP_DONE ? STEP_FRAME : e;
    }
    case 1:
        SetButton(r, false);
        return STEP_FRAME;
    default:
        return STEP_DONE;
    }
}

E_Step Hold(S_Run& r)
{
    return SetButton(r, true);
}

E_Step Release(S_Run& r)
{
    return SetButton(r, false);
}

E_Step Type(S_Run& r)
{
    if (r.asArgs.size() != 1 || !r.asArgs[0].bQuoted)
        return Usage(r);
    const std::string& sText = r.asArgs[0].sText;
    int iScanCode = 0;
    if (r.iPhase == 0) {
        for (char c : sText)
            if (!FeDriveKeyForChar(c, &iScanCode))
                return Error(r, std::string("no key types '") + c + "'");
    }
    // Two phases a character: its key down for a frame, then up for a frame.
    const size_t uChar = (size_t)r.iPhase / 2;
    if (uChar >= sText.size())
        return STEP_DONE;
    FeDriveKeyForChar(sText[uChar], &iScanCode);
    FeDriveSetKey(iScanCode, r.iPhase % 2 == 0);
    ++r.iPhase;
    return STEP_FRAME;
}

E_Step Mouse(S_Run& r)
{
    const std::vector<S_FeDriveToken>& a = r.asArgs;
    long lX = 0, lY = 0;
    const bool bClick = a.size() == 3 && !a[2].bQuoted && a[2].sText == "click";
    if ((a.size() != 2 && !bClick) || !FeDriveParseInt(a[0], -10000, 10000, &lX) ||
        !FeDriveParseInt(a[1], -10000, 10000, &lY))
        return Usage(r);
    switch (r.iPhase++) {
    case 0:
        FeDriveMouseMoveTo((int)lX, (int)lY);
        if (!bClick)
            return STEP_DONE;
        FeDriveMouseButtons(1);
        return STEP_FRAME;
    case 1:
        FeDriveMouseButtons(0);
        return STEP_FRAME;
    default:
        return STEP_DONE;
    }
}

E_Step Step(S_Run& r)
{
    if (r.iPhase++ == 0 &&
        (r.asArgs.size() != 1 || !FeDriveParseInt(r.asArgs[0], 0, 100000000, &r.lCount)))
        return Usage(r);
    if (r.lCount == 0)
        return STEP_DONE;
    --r.lCount;
    return STEP_FRAME;
}

E_Step Select(S_Run& r)
{
    // [pad|keyboard] "<caption>": the pad's down unless the keyboard's is named.
    const std::vector<S_FeDriveToken>& a = r.asArgs;
    const bool bDevice = a.size() == 2 && !a[0].bQuoted && (a[0].sText == "pad" || a[0].sText == "keyboard");
    if ((a.size() != 1 && !bDevice) || !a.back().bQuoted)
        return Usage(r);
    const E_FeDriveDevice eDevice = bDevice && a[0].sText == "keyboard" ? FEDRIVE_KEYBOARD : FEDRIVE_PAD;
    // Phases: 0 look; 1 the down press's second frame; back to 0.
    if (r.iPhase == 1) {
        FeDriveSetButton(eDevice, "DOWN", false, nullptr);
        r.iPhase = 0;
        return STEP_FRAME;
    }
    S_FeDriveView s;
    FeDriveLook(&s);
    if (!s.bFocus)
        return Failed(r, s.bScreen ? "no focused control" : "no screen");
    if (s.sFocus.sText == a.back().sText)
        return STEP_DONE;
    if (r.lCount++ >= kSelectMostPresses)
        return Failed(r, "not found in " + std::to_string(kSelectMostPresses) + " presses; the focus is on control " +
                             std::to_string(s.sFocus.iId) + " \"" + s.sFocus.sText + "\"");
    FeDriveSetButton(eDevice, "DOWN", true, nullptr);
    r.iPhase = 1;
    return STEP_FRAME;
}

E_Step Check(S_Run& r, size_t uEnd)
{
    std::string sFound;
    const int iHolds = FeDriveCheckTokens(r.asArgs, 0, uEnd, &sFound);
    if (iHolds < 0)
        return Error(r, sFound);
    r.psResult->sFound = sFound;
    return iHolds == 1 ? STEP_DONE : STEP_FAILED;
}

E_Step Until(S_Run& r)
{
    if (r.iPhase++ == 0 &&
        (r.asArgs.size() < 2 || !FeDriveParseInt(r.asArgs.back(), 0, 100000000, &r.lLimit)))
        return Usage(r);
    const E_Step e = Check(r, r.asArgs.size() - 1);
    if (e != STEP_FAILED)
        return e;
    if (r.lCount >= r.lLimit) {
        r.psResult->sFound += " after " + std::to_string(r.lLimit) + " frames";
        return STEP_FAILED;
    }
    ++r.lCount;
    return STEP_FRAME;
}

E_Step Expect(S_Run& r)
{
    return Check(r, r.asArgs.size());
}

E_Step Forget(S_Run& r)
{
    if (!r.asArgs.empty())
        return Usage(r);
    FeDriveForget();
    return STEP_DONE;
}

E_Step Send(S_Run& r)
{
    if (r.asArgs.size() != 1 || r.asArgs[0].bQuoted)
        return Usage(r);
    for (int iMsg = 0; iMsg < FEMSG_COUNT; ++iMsg) {
        if (r.asArgs[0].sText == FeMsgName(iMsg)) {
            FeDriveLastSendResult() = FeScreenSendMsg(FeGetRoot()->mpCurrentScreen, iMsg);
            return STEP_DONE;
        }
    }
    return Error(r, "no message is called " + r.asArgs[0].sText);
}

E_Step Plug(S_Run& r, bool bIn)
{
    if (r.asArgs.size() != 1 || r.asArgs[0].bQuoted || r.asArgs[0].sText != "pad")
        return Usage(r);
    FeDrivePlugPad(bIn);
    return STEP_DONE;
}

E_Step Unplug(S_Run& r)
{
    return Plug(r, false);
}

E_Step PlugIn(S_Run& r)
{
    return Plug(r, true);
}

E_Step BreakSeconds(S_Run& r)
{
    long lSeconds = 0;
    if (r.asArgs.size() != 1 || !FeDriveParseInt(r.asArgs[0], 0, 3600, &lSeconds))
        return Usage(r);
    IgSetBreakSeconds((float)lSeconds);
    return STEP_DONE;
}

E_Step DrawEvery(S_Run& r)
{
    long lEvery = 0;
    if (r.asArgs.size() != 1 || !FeDriveParseInt(r.asArgs[0], 1, 100000, &lEvery))
        return Usage(r);
    FeDriveSetDrawEvery((int)lEvery);
    return STEP_DONE;
}

// The menus' input as the game's settings choose it: on, the pointer's (the default of a
// real start); off, the pad's (the driver's own start).
E_Step Pointer(S_Run& r)
{
    const std::vector<S_FeDriveToken>& a = r.asArgs;
    if (a.size() != 1 || a[0].bQuoted || (a[0].sText != "on" && a[0].sText != "off"))
        return Usage(r);
    theGame()->Settings.MouseOff = a[0].sText == "on" ? 1 : 0;
    return STEP_DONE;
}

const S_Command kasCommands[] = {
    {"press", "press [pad|keyboard] <name>", Press},
    {"hold", "hold [pad|keyboard] <name>", Hold},
    {"release", "release [pad|keyboard] <name>", Release},
    {"type", "type \"<text>\"", Type},
    {"mouse", "mouse <x> <y> [click]", Mouse},
    {"step", "step <frames>", Step},
    {"select", "select [pad|keyboard] \"<caption>\"", Select},
    {"until", "until <condition> <frames>", Until},
    {"expect", "expect <condition>", Expect},
    {"forget", "forget", Forget},
    {"send", "send <MsgName>", Send},
    {"unplug", "unplug pad", Unplug},
    {"plug", "plug pad", PlugIn},
    {"break-seconds", "break-seconds <s>", BreakSeconds},
    {"draw-every", "draw-every <n>", DrawEvery},
    {"pointer", "pointer on|off", Pointer},
};

bool IsWord(const std::vector<S_FeDriveToken>& asTokens, const char* pszWord)
{
    return !asTokens.empty() && !asTokens[0].bQuoted && asTokens[0].sText == pszWord;
}

// Pairs each repeat and if with its end. False, with the line, when one is left open or an
// end closes nothing.
bool MatchBlocks(S_Run& r)
{
    r.auEnd.assign(r.asLines.size(), 0);
    std::vector<size_t> auOpen;
    for (size_t i = 0; i < r.asLines.size(); ++i) {
        std::vector<S_FeDriveToken> asTokens;
        std::string sWhy;
        if (!FeDriveTokenize(r.asLines[i], &asTokens, &sWhy))
            continue;  // reported when the line is reached
        if (IsWord(asTokens, "repeat") || IsWord(asTokens, "if")) {
            auOpen.push_back(i);
        } else if (IsWord(asTokens, "end")) {
            if (auOpen.empty()) {
                r.psResult->iLine = (int)i + 1;
                r.psResult->sCommand = r.asLines[i];
                Error(r, "this end closes no repeat or if");
                return false;
            }
            r.auEnd[auOpen.back()] = i;
            auOpen.pop_back();
        }
    }
    if (auOpen.empty())
        return true;
    r.psResult->iLine = (int)auOpen.back() + 1;
    r.psResult->sCommand = r.asLines[auOpen.back()];
    Error(r, "no end closes it");
    return false;
}

// repeat, if and end: run at once, between frames. A line of them (uNext has passed it).
E_Step Block(S_Run& r, const std::vector<S_FeDriveToken>& asTokens)
{
    const size_t uLine = r.uNext - 1;
    if (IsWord(asTokens, "end")) {
        if (r.asBlocks.empty())
            return Error(r, "this end closes no repeat or if");
        S_Block& s = r.asBlocks.back();
        if (s.lLeft > 1) {
            --s.lLeft;
            r.uNext = s.uFirst;
        } else {
            r.asBlocks.pop_back();
        }
        return STEP_DONE;
    }
    S_Block s;
    s.uFirst = r.uNext;
    if (IsWord(asTokens, "repeat")) {
        if (asTokens.size() != 2 || !FeDriveParseInt(asTokens[1], 0, 1000000, &s.lPasses))
            return Error(r, "write it as: repeat <n>");
        s.lLeft = s.lPasses;
        if (s.lPasses == 0)
            r.uNext = r.auEnd[uLine] + 1;
        else
            r.asBlocks.push_back(s);
        return STEP_DONE;
    }
    std::string sFound;
    const int iHolds = FeDriveCheckTokens(asTokens, 1, asTokens.size(), &sFound);
    if (iHolds < 0)
        return Error(r, sFound);
    if (iHolds == 1)
        r.asBlocks.push_back(s);
    else
        r.uNext = r.auEnd[uLine] + 1;
    return STEP_DONE;
}

// Runs lines until one needs a frame (true) or the script ends (false).
bool Advance(S_Run& r, FILE* pEcho)
{
    S_FeDriveScriptResult* psResult = r.psResult;
    for (;;) {
        if (r.psCommand == nullptr) {
            if (r.uNext >= r.asLines.size()) {
                psResult->bPassed = true;
                return false;
            }
            const std::string& sLine = r.asLines[r.uNext++];
            psResult->iLine = (int)r.uNext;
            psResult->sCommand = sLine;
            std::vector<S_FeDriveToken> asTokens;
            std::string sWhy;
            if (!FeDriveTokenize(sLine, &asTokens, &sWhy)) {
                Error(r, sWhy);
                return false;
            }
            if (asTokens.empty() || (!asTokens[0].bQuoted && asTokens[0].sText[0] == '#'))
                continue;
            if (IsWord(asTokens, "repeat") || IsWord(asTokens, "if") || IsWord(asTokens, "end")) {
                if (Block(r, asTokens) != STEP_DONE)
                    return false;
                continue;
            }
            for (const S_Command& s : kasCommands)
                if (!asTokens[0].bQuoted && asTokens[0].sText == s.pszName)
                    r.psCommand = &s;
            if (r.psCommand == nullptr) {
                Error(r, "no command is called " + asTokens[0].sText);
                return false;
            }
            r.asArgs.assign(asTokens.begin() + 1, asTokens.end());
            r.iPhase = 0;
            r.lCount = r.lLimit = 0;
            if (pEcho != nullptr)
                fprintf(pEcho, "[frame %ld] %d: %s\n", FeDriveFrameCount(), psResult->iLine, sLine.c_str());
        }
        switch (r.psCommand->pfnRun(r)) {
        case STEP_DONE:
            r.psCommand = nullptr;
            break;
        case STEP_FRAME:
            return true;
        case STEP_FAILED:
        case STEP_ERROR:
            return false;
        }
    }
}

// The script being run, for the frames of loops of the game's own: a message box or a
// movie runs frames inside a pass of the main loop, and the script goes on from them, so
// that it can see the box and answer it with a press.
S_Run* g_psRunning = nullptr;
// A script that ends while such a loop holds the game lets it run this many frames more
// (a box without choices closes by itself); then nothing would ever answer it, so the
// program is closed.
constexpr long kNestedFramesAfterEnd = 300;

void NestedFrame(void)
{
    S_Run* psRun = g_psRunning;
    if (psRun == nullptr)
        return;
    FeDriveNestedFrameBegins();
    if (!psRun->bOver) {
        if (Advance(*psRun, psRun->pEcho))
            return;
        psRun->bOver = true;
    }
    if (psRun->lNestedAfterEnd++ == kNestedFramesAfterEnd) {
        S_FeDriveScriptResult* psResult = psRun->psResult;
        if (psResult->bPassed) {
            psResult->bPassed = false;
            psResult->sFound = "the script ended while the game waits in a loop of its own";
        } else {
            psResult->sFound += " (the game waits in a loop of its own)";
        }
        psResult->sFound += " (a message box: answer it); the program is closed";
        FeDriveRequestClose();
    }
}

}  // namespace

bool FeDriveTokenize(const std::string& sLine, std::vector<S_FeDriveToken>* pasTokens, std::string* psWhy)
{
    pasTokens->clear();
    size_t i = 0;
    while (i < sLine.size()) {
        const char c = sLine[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        S_FeDriveToken sToken;
        if (c == '"') {
            const size_t uClose = sLine.find('"', i + 1);
            if (uClose == std::string::npos) {
                *psWhy = "a quote is left open";
                return false;
            }
            sToken.sText = sLine.substr(i + 1, uClose - i - 1);
            sToken.bQuoted = true;
            i = uClose + 1;
        } else {
            const size_t uEnd = sLine.find_first_of(" \t\r\n\"", i);
            sToken.sText = sLine.substr(i, uEnd == std::string::npos ? std::string::npos : uEnd - i);
            i = uEnd == std::string::npos ? sLine.size() : uEnd;
        }
        pasTokens->push_back(sToken);
    }
    return true;
}

bool FeDriveRunScript(const std::string& sText, S_FeDriveScriptResult* psResult, FILE* pEcho)
{
    *psResult = S_FeDriveScriptResult();
    S_Run r;
    r.psResult = psResult;
    std::istringstream sStream(sText);
    for (std::string sLine; std::getline(sStream, sLine);)
        r.asLines.push_back(sLine);
    r.pEcho = pEcho;
    if (!MatchBlocks(r))
        return false;
    const long lFirstFrame = FeDriveFrameCount();
    S_Run* psOuter = g_psRunning;
    g_psRunning = &r;
    PumpMessagesSetWatch(NestedFrame);
    while (!r.bOver && Advance(r, pEcho)) {
        if (!FeDriveFrame()) {
            if (!r.bOver)
                psResult->sFound = std::string("the program shut down") +
                                   (GameGetFailure() != nullptr ? std::string(": ") + GameGetFailure() : "");
            break;
        }
    }
    // Which pass of each repeat a failed line was in, outermost first.
    if (!psResult->bPassed)
        for (const S_Block& s : r.asBlocks)
            if (s.lPasses > 0)
                psResult->sFound += " (repeat pass " + std::to_string(s.lPasses - s.lLeft + 1) + " of " +
                                    std::to_string(s.lPasses) + ")";
    g_psRunning = psOuter;
    if (psOuter == nullptr)
        PumpMessagesSetWatch(nullptr);
    psResult->lFrames = FeDriveFrameCount() - lFirstFrame;
    return psResult->bPassed;
}
