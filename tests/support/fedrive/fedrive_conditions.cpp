// The conditions that expect and until test, one row each (kasConditions). A condition
// reads its words (those after its name) and answers 1 when it holds or 0 when not, with
// what it found; -1 with the reason, or -2 (its usage is then shown), when its words
// cannot be read.
#include <cstring>

#include "lib/system/flow/flow.h"
#include "lib/system/pad/pad.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/fedrive/fedrive_local.h"

namespace {

typedef std::vector<S_FeDriveToken> Tokens;

struct S_Condition {
    const char* pszName;
    const char* pszUsage;
    // The condition's words and what a player sees now.
    int (*pfnCheck)(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound);
};

int Unreadable(const char* pszUsage, std::string* psFound)
{
    *psFound = std::string("write it as: ") + pszUsage;
    return -1;
}

// One whole number as the only word, compared with what was found: -2 when the words are
// not one number, 1 when bPresent and equal, else 0.
int NumberIs(const Tokens& asArgs, bool bPresent, int iFound)
{
    long lWanted = 0;
    if (asArgs.size() != 1 || !FeDriveParseInt(asArgs[0], -1000000, 1000000, &lWanted))
        return -2;
    return bPresent && iFound == lWanted ? 1 : 0;
}

// An optional count after the main words: held when equal to it, else when at least one.
int CountCheck(int iCount, const Tokens& asArgs, size_t uCountAt, const std::string& sWhat, std::string* psFound)
{
    long lWanted = -1;
    if (asArgs.size() > uCountAt + 1 ||
        (asArgs.size() == uCountAt + 1 && !FeDriveParseInt(asArgs[uCountAt], 0, 1000000, &lWanted)))
        return -2;
    *psFound = sWhat + " " + std::to_string(iCount) + (iCount == 1 ? " time" : " times");
    return lWanted < 0 ? (iCount > 0 ? 1 : 0) : (iCount == lWanted ? 1 : 0);
}

// The last uMost entries of a record as text, oldest first; "none" when it is empty.
template <class T, class ToText>
std::string RecentText(const std::vector<T>& a, size_t uMost, ToText fnText)
{
    std::string s;
    for (size_t i = a.size() > uMost ? a.size() - uMost : 0; i < a.size(); ++i)
        s += (s.empty() ? "" : ", ") + fnText(a[i]);
    return s.empty() ? "none" : s;
}

std::string ControlText(const S_FeDriveControl& s)
{
    return "control " + std::to_string(s.iId) + " (kind " + std::to_string(s.iKind) + ", \"" + s.sText + "\"" +
           (s.bEnabled ? "" : ", disabled") + (s.bHighlighted ? ", highlighted" : "") + ")";
}

int State(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    if (asArgs.size() != 1 || asArgs[0].bQuoted)
        return -2;
    int iWanted = -1;
    for (int i = GS_NONE; i <= GS_TOOLS; ++i)
        if (asArgs[0].sText == GameStateName((E_GameState)i))
            iWanted = i;
    if (iWanted < 0) {
        *psFound = "no flow state is called " + asArgs[0].sText;
        return -1;
    }
    *psFound = std::string("state ") + GameStateName((E_GameState)s.iState);
    return s.iState == iWanted ? 1 : 0;
}

int Screen(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    *psFound = !s.bScreen ? "no screen" : s.iScreen >= 0 ? "screen " + std::to_string(s.iScreen)
                                                          : "a screen whose id cannot be read yet";
    *psFound += std::string(" (state ") + GameStateName((E_GameState)s.iState) + ")";
    return NumberIs(asArgs, s.bScreen, s.iScreen);
}

int Sent(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    const int iResult = FeDriveLastSendResult();
    *psFound = iResult < 0 ? "nothing sent" : "the last send answered " + std::to_string(iResult);
    return NumberIs(asArgs, iResult >= 0, iResult);
}

int Window(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    *psFound = !s.bScreen ? "no screen" : !s.bWindow ? "no current window" : "window " + std::to_string(s.iWindow);
    return NumberIs(asArgs, s.bWindow, s.iWindow);
}

int Focus(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    *psFound = !s.bScreen ? "no screen" : !s.bFocus ? "no focused control" : "focus on " + ControlText(s.sFocus);
    return NumberIs(asArgs, s.bFocus, s.sFocus.iId);
}

int Text(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    long lId = 0;
    if (asArgs.size() != 2 || !asArgs[1].bQuoted || !FeDriveParseInt(asArgs[0], -1000000, 1000000, &lId))
        return -2;
    S_FeDriveControl sControl;
    if (!FeDriveFindControl((int)lId, &sControl)) {
        *psFound = "no control " + std::to_string(lId) + " on the screen";
        return 0;
    }
    *psFound = ControlText(sControl);
    return sControl.sText == asArgs[1].sText ? 1 : 0;
}

// "text-has <id> "<piece>"": the control's text holds the piece (a result or a figure that the
// match's play decides, checked for its words only).
int TextHas(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    long lId = 0;
    if (asArgs.size() != 2 || !asArgs[1].bQuoted || asArgs[1].sText.empty() ||
        !FeDriveParseInt(asArgs[0], -1000000, 1000000, &lId))
        return -2;
    S_FeDriveControl sControl;
    if (!FeDriveFindControl((int)lId, &sControl)) {
        *psFound = "no control " + std::to_string(lId) + " on the screen";
        return 0;
    }
    *psFound = ControlText(sControl);
    return sControl.sText.find(asArgs[1].sText) != std::string::npos ? 1 : 0;
}

// "<condition> <id> yes|no" over one flag of a control: the answer, with what was found.
int ControlFlagIs(const Tokens& asArgs, std::string* psFound, bool S_FeDriveControl::*pbFlag, const char* pszYes,
                  const char* pszNo)
{
    long lId = 0;
    if (asArgs.size() != 2 || asArgs[1].bQuoted || (asArgs[1].sText != "yes" && asArgs[1].sText != "no") ||
        !FeDriveParseInt(asArgs[0], -1000000, 1000000, &lId))
        return -2;
    S_FeDriveControl sControl;
    if (!FeDriveFindControl((int)lId, &sControl)) {
        *psFound = "no control " + std::to_string(lId) + " on the screen";
        return 0;
    }
    const bool bSet = sControl.*pbFlag;
    *psFound = ControlText(sControl) + (bSet ? pszYes : pszNo);
    return bSet == (asArgs[1].sText == "yes") ? 1 : 0;
}

// "shown <id> yes|no": the control is visible, or not.
int Shown(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    return ControlFlagIs(asArgs, psFound, &S_FeDriveControl::bVisible, " shown", " hidden");
}

// "enabled <id> yes|no": the control can be chosen, or is greyed.
int Enabled(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    return ControlFlagIs(asArgs, psFound, &S_FeDriveControl::bEnabled, " enabled", " greyed");
}

// "field \"<name>\"": the field setting of the match's current bowler.
int BowlerField(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    if (asArgs.size() != 1 || !asArgs[0].bQuoted)
        return -2;
    const std::string sField = FeDriveBowlerField();
    *psFound = "the bowler's field \"" + sField + "\"";
    return sField == asArgs[0].sText ? 1 : 0;
}

// "pending-audio <n>": the audio event waiting for the pause menu to close (0 none).
int PendingAudio(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    const int iEvent = FeDrivePendingAudioEvent();
    *psFound = "pending audio event " + std::to_string(iEvent);
    return NumberIs(asArgs, true, iEvent);
}

// "window-open <id> yes|no": the window stands open (its size, no animation on it) or closed
// (no width or no height left).
int WindowOpen(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    long lId = 0;
    if (asArgs.size() != 2 || asArgs[1].bQuoted || (asArgs[1].sText != "yes" && asArgs[1].sText != "no") ||
        !FeDriveParseInt(asArgs[0], 0, 65535, &lId))
        return -2;
    int iOpen = 0;
    if (!FeDriveWindowOpen((int)lId, &iOpen)) {
        *psFound = "no window " + std::to_string(lId) + " on the screen";
        return 0;
    }
    *psFound = "window " + std::to_string(lId) + (iOpen == 1 ? " open" : iOpen == 0 ? " closed" : " opening or closing");
    return iOpen == (asArgs[1].sText == "yes" ? 1 : 0) ? 1 : 0;
}

int MessageBox(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    // "msgbox none": no box is open; "msgbox any": one is, whatever it says.
    const bool bNone = asArgs.size() == 1 && !asArgs[0].bQuoted && asArgs[0].sText == "none";
    const bool bAny = asArgs.size() == 1 && !asArgs[0].bQuoted && asArgs[0].sText == "any";
    if (asArgs.size() != 1 || (!asArgs[0].bQuoted && !bNone && !bAny))
        return -2;
    *psFound = s.bMessageBox ? "message box \"" + s.sMessageBox + "\"" : "no message box";
    if (bNone)
        return s.bMessageBox ? 0 : 1;
    if (bAny)
        return s.bMessageBox ? 1 : 0;
    return s.bMessageBox && s.sMessageBox == asArgs[0].sText ? 1 : 0;
}

int MenuMode(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    *psFound = "menu mode " + std::to_string(s.iMenuMode);
    return NumberIs(asArgs, true, s.iMenuMode);
}

int OverlayState(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    *psFound = "overlay state " + std::to_string(s.iOverlayState);
    return NumberIs(asArgs, true, s.iOverlayState);
}

// "controller <n> side <s>": the side (0 or 1, -1 for none) controller n has taken.
int Controller(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    long lController = 0, lSide = 0;
    if (asArgs.size() != 3 || !FeDriveParseInt(asArgs[0], 0, 3, &lController) || asArgs[1].bQuoted ||
        asArgs[1].sText != "side" || !FeDriveParseInt(asArgs[2], -1, 1, &lSide))
        return -2;
    const int iSide = s.aiControllerSide[lController];
    *psFound = "controller " + std::to_string(lController) +
               (iSide < 0 ? std::string(" on no side") : " on side " + std::to_string(iSide));
    return iSide == lSide ? 1 : 0;
}

// "pad-slot <n> keyboard|pad|none": what plays in the game's pad slot n (0 and 1 side 0's
// first and second, 2 and 3 side 1's), set when a match starts.
int PadSlot(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    long lSlot = 0;
    if (asArgs.size() != 2 || !FeDriveParseInt(asArgs[0], 0, 3, &lSlot) || asArgs[1].bQuoted)
        return -2;
    const int iKind = asArgs[1].sText == "keyboard" ? kPadDeviceKeyboard
                      : asArgs[1].sText == "pad"    ? kPadDeviceJoystick
                      : asArgs[1].sText == "none"   ? -1
                                                    : -2;
    if (iKind == -2)
        return -2;
    const int iFound = s.aiPadSlotDevice[lSlot];
    *psFound = "pad slot " + std::to_string(lSlot) +
               (iFound == kPadDeviceKeyboard ? " keyboard"
                : iFound == kPadDeviceJoystick ? " pad"
                : iFound < 0                   ? " none"
                                               : " device kind " + std::to_string(iFound));
    return iFound == iKind ? 1 : 0;
}

// "x <id> <x>": where the control of that id stands across the screen, to the unit.
int ControlX(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    long lId = 0, lX = 0;
    if (asArgs.size() != 2 || !FeDriveParseInt(asArgs[0], -1000000, 1000000, &lId) ||
        !FeDriveParseInt(asArgs[1], -100000, 100000, &lX))
        return -2;
    S_FeDriveControl sControl;
    if (!FeDriveFindControl((int)lId, &sControl)) {
        *psFound = "no control " + std::to_string(lId) + " on the screen";
        return 0;
    }
    *psFound = "control " + std::to_string(lId) + " at x " + std::to_string((long)sControl.fX);
    return sControl.fX == (float)lX ? 1 : 0;
}

int ControlAlpha(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    long lId = 0, lAlpha = 0;
    if (asArgs.size() != 2 || !FeDriveParseInt(asArgs[0], -1000000, 1000000, &lId) ||
        !FeDriveParseInt(asArgs[1], 0, 255, &lAlpha))
        return -2;
    S_FeDriveControl sControl;
    if (!FeDriveFindControl((int)lId, &sControl)) {
        *psFound = "no control " + std::to_string(lId) + " on the screen";
        return 0;
    }
    *psFound = "control " + std::to_string(lId) + " at alpha " + std::to_string(sControl.iAlpha);
    return sControl.iAlpha == (int)lAlpha ? 1 : 0;
}

// "picture <id> \"<name>\"": the texture laid on a text or picture control ("" for none).
int ControlPicture(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    long lId = 0;
    if (asArgs.size() != 2 || !asArgs[1].bQuoted || !FeDriveParseInt(asArgs[0], -1000000, 1000000, &lId))
        return -2;
    S_FeDriveControl sControl;
    if (!FeDriveFindControl((int)lId, &sControl)) {
        *psFound = "no control " + std::to_string(lId) + " on the screen";
        return 0;
    }
    *psFound = "control " + std::to_string(lId) + " laid with \"" + sControl.sPicture + "\"";
    return sControl.sPicture == asArgs[1].sText ? 1 : 0;
}

int Handler(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    if (asArgs.empty() || asArgs[0].bQuoted)
        return -2;
    const int iCount = FeDriveHandlerCallCount(asArgs[0].sText.c_str());
    if (iCount < 0) {
        *psFound = "no handler table has the name " + asArgs[0].sText;
        return -1;
    }
    const int iResult = CountCheck(iCount, asArgs, 1, "called", psFound);
    if (iResult == 0)
        *psFound += "; handlers called: " + RecentText(FeDriveHandlerCalls(), 8, FeDriveHandlerNames);
    return iResult;
}

int AudioEvent(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    long lEvent = 0;
    if (asArgs.empty() || !FeDriveParseInt(asArgs[0], 0, 1000, &lEvent))
        return -2;
    int iCount = 0;
    for (int iEvent : FeDriveAudioEvents())
        iCount += iEvent == lEvent ? 1 : 0;
    const int iResult = CountCheck(iCount, asArgs, 1, "raised", psFound);
    if (iResult == 0)
        *psFound += "; events raised: " + RecentText(FeDriveAudioEvents(), 16, [](int i) { return std::to_string(i); });
    return iResult;
}

int Log(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    if (asArgs.empty() || !asArgs[0].bQuoted)
        return -2;
    return CountCheck(FeDriveLogCount(asArgs[0].sText), asArgs, 1, "logged", psFound);
}

// "score-box": the gameplay screen's score box shows the score of the match record.
int ScoreBox(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    if (!asArgs.empty())
        return -2;
    *psFound = (s.bScoreBox ? "score box \"" + s.sScoreBox + "\"" : std::string("no score box")) +
               ", the match record " + s.sRecordScore;
    return s.bScoreBox && s.sScoreBox == s.sRecordScore ? 1 : 0;
}

// "first-innings-runs <n>|negated": the match record's first-innings runs, or their value
// before a quit negated it (0 becoming -1).
int FirstInningsRuns(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    *psFound = "first-innings runs " + std::to_string(s.iFirstInningsRuns) + " (" +
               std::to_string(s.iFirstInningsRunsSeen) + " before)";
    if (asArgs.size() == 1 && !asArgs[0].bQuoted && asArgs[0].sText == "negated")
        return s.iFirstInningsRuns == (s.iFirstInningsRunsSeen == 0 ? -1 : -s.iFirstInningsRunsSeen) ? 1 : 0;
    return NumberIs(asArgs, true, s.iFirstInningsRuns);
}

// "field-changed yes|no": a field set-up chosen in the pause menu waits to be taken up.
int FieldChanged(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    if (asArgs.size() != 1 || asArgs[0].bQuoted || (asArgs[0].sText != "yes" && asArgs[0].sText != "no"))
        return -2;
    *psFound = std::string("field changed ") + (s.bFieldChanged ? "yes" : "no");
    return s.bFieldChanged == (asArgs[0].sText == "yes") ? 1 : 0;
}

// A counter holds once it reaches the number.
int AtLeast(const Tokens& asArgs, const char* pszWhat, int iValue, std::string* psFound)
{
    long lWanted = 0;
    if (asArgs.size() != 1 || !FeDriveParseInt(asArgs[0], 0, 1000000, &lWanted))
        return -2;
    *psFound = std::string(pszWhat) + " " + std::to_string(iValue);
    return iValue >= lWanted ? 1 : 0;
}

int Balls(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    return AtLeast(asArgs, "balls", s.iBallsFinished, psFound);
}

int Overs(const Tokens& asArgs, const S_FeDriveView& s, std::string* psFound)
{
    return AtLeast(asArgs, "overs", s.iOversEnded, psFound);
}
// "list <n> lines <count>", "list <n> active|inactive", "list <n> cursor <line>",
// "list <n> line <k> greyed|selectable": the n-th list of the screen's chain (0 the first).
int List(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    long lList = 0, lNumber = 0;
    if (asArgs.size() < 2 || !FeDriveParseInt(asArgs[0], 0, 100, &lList) || asArgs[1].bQuoted)
        return -2;
    const std::string& sWhat = asArgs[1].sText;
    const bool bActivity = asArgs.size() == 2 && (sWhat == "active" || sWhat == "inactive");
    const bool bCount = asArgs.size() == 3 && (sWhat == "lines" || sWhat == "cursor") &&
                        FeDriveParseInt(asArgs[2], -1, 100000, &lNumber);
    const bool bLine = asArgs.size() == 4 && sWhat == "line" && FeDriveParseInt(asArgs[2], 0, 100000, &lNumber) &&
                       !asArgs[3].bQuoted && (asArgs[3].sText == "greyed" || asArgs[3].sText == "selectable");
    if (!bActivity && !bCount && !bLine)
        return -2;
    S_FeDriveList s;
    const std::string sList = "list " + std::to_string(lList);
    if (!FeDriveFindList((int)lList, &s)) {
        *psFound = "no " + sList + " on the screen";
        return 0;
    }
    if (bActivity) {
        *psFound = sList + (s.bActive ? " active" : " inactive");
        return s.bActive == (sWhat == "active") ? 1 : 0;
    }
    if (bCount) {
        const int iFound = sWhat == "lines" ? s.iLines : s.iCursorLine;
        *psFound = sList + (sWhat == "lines" ? " has " + std::to_string(iFound) + " lines"
                                             : " cursor on line " + std::to_string(iFound));
        return iFound == lNumber ? 1 : 0;
    }
    if (lNumber >= s.iLines) {
        *psFound = sList + " has " + std::to_string(s.iLines) + " lines";
        return 0;
    }
    const bool bSelectable = s.abLineSelectable[(size_t)lNumber];
    *psFound = sList + " line " + std::to_string(lNumber) + " \"" + s.asLineText[(size_t)lNumber] + "\" " +
               (bSelectable ? "selectable" : "greyed");
    return bSelectable == (asArgs[3].sText == "selectable") ? 1 : 0;
}
int FixturesLeft(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    const int iLeft = FeDriveFixturesLeft();
    *psFound = std::to_string(iLeft) + " fixtures left";
    return NumberIs(asArgs, true, iLeft);
}
int FixturesRecorded(const Tokens& asArgs, const S_FeDriveView&, std::string* psFound)
{
    const int iRecorded = FeDriveFixturesRecorded();
    *psFound = std::to_string(iRecorded) + " fixtures recorded";
    return NumberIs(asArgs, true, iRecorded);
}

// Counters ("balls", "overs") hold once they reach the number; "handler", "audio-event"
// and "log" hold once seen, or, with a count, when seen exactly that many times;
// "fixtures-left" counts what the current competition still has to play, "recorded" the
// fixtures recorded since the last forget.
const S_Condition kasConditions[] = {
    {"state", "state GS_<name>", State},
    {"screen", "screen <id>", Screen},
    {"window", "window <id>", Window},
    {"focus", "focus <id>", Focus},
    {"text", "text <id> \"<text>\"", Text},
    {"text-has", "text-has <id> \"<piece>\"", TextHas},
    {"msgbox", "msgbox \"<text>\"|none|any", MessageBox},
    {"menu-mode", "menu-mode <n>", MenuMode},
    {"overlay-state", "overlay-state <n>", OverlayState},
    {"controller", "controller <n> side <s>", Controller},
    {"pad-slot", "pad-slot <n> keyboard|pad|none", PadSlot},
    {"x", "x <id> <x>", ControlX},
    {"alpha", "alpha <id> <n>", ControlAlpha},
    {"picture", "picture <id> \"<name>\"", ControlPicture},
    {"handler", "handler <name> [count]", Handler},
    {"audio-event", "audio-event <n> [count]", AudioEvent},
    {"log", "log \"<text>\" [count]", Log},
    {"balls", "balls <n>", Balls},
    {"overs", "overs <n>", Overs},
    {"sent", "sent <result>", Sent},
    {"shown", "shown <id> yes|no", Shown},
    {"window-open", "window-open <id> yes|no", WindowOpen},
    {"enabled", "enabled <id> yes|no", Enabled},
    {"field", "field \"<name>\"", BowlerField},
    {"pending-audio", "pending-audio <n>", PendingAudio},
    {"list", "list <n> lines <count>|active|inactive|cursor <line>|line <k> greyed|selectable", List},
    {"fixtures-left", "fixtures-left <n>", FixturesLeft},
    {"recorded", "recorded <n>", FixturesRecorded},
    {"score-box", "score-box", ScoreBox},
    {"first-innings-runs", "first-innings-runs <n>|negated", FirstInningsRuns},
    {"field-changed", "field-changed yes|no", FieldChanged},
};

}  // namespace

bool FeDriveParseInt(const S_FeDriveToken& sToken, long lLow, long lHigh, long* plValue)
{
    if (sToken.bQuoted || sToken.sText.empty())
        return false;
    char* pszEnd = nullptr;
    const long lValue = strtol(sToken.sText.c_str(), &pszEnd, 10);
    if (*pszEnd != '\0' || lValue < lLow || lValue > lHigh)
        return false;
    *plValue = lValue;
    return true;
}

int FeDriveCheckTokens(const std::vector<S_FeDriveToken>& asTokens, size_t uFirst, size_t uEnd, std::string* psFound)
{
    if (uFirst >= uEnd || asTokens[uFirst].bQuoted) {
        *psFound = "a condition is missing";
        return -1;
    }
    for (const S_Condition& s : kasConditions) {
        if (asTokens[uFirst].sText != s.pszName)
            continue;
        const Tokens asArgs(asTokens.begin() + (long)uFirst + 1, asTokens.begin() + (long)uEnd);
        S_FeDriveView sView;
        FeDriveLook(&sView);
        const int iResult = s.pfnCheck(asArgs, sView, psFound);
        return iResult == -2 ? Unreadable(s.pszUsage, psFound) : iResult;
    }
    *psFound = "no condition is called " + asTokens[uFirst].sText;
    return -1;
}

int FeDriveCheck(const std::string& sCondition, std::string* psFound)
{
    std::vector<S_FeDriveToken> asTokens;
    if (!FeDriveTokenize(sCondition, &asTokens, psFound))
        return -1;
    return FeDriveCheckTokens(asTokens, 0, asTokens.size(), psFound);
}
