// A dialog program driven by a script of control actions, for tests of the real program: the
// environment variable TV_DIALOG_SCRIPT names a text file, and once the program's first
// dialog shows, its lines are carried out in order through the test hook, as a user's clicks
// and choices would be. Without the variable nothing here runs.
//
//   choose <id> <entry text>   chooses the combo box entry showing exactly that text
//   click <id>                 clicks the control (a button, a radio button)
//   drag <id> <position>       drags a trackbar's thumb to the position
//   screenshot <png file>      saves what the dialog shows
//   close                      the window's close box
//
// Blank lines and lines starting with '#' are skipped. A line that cannot be carried out (no
// such control or entry, or a control that is disabled, as a person could not use it) ends
// the dialog and the program with exit code 3, naming the line on the standard error stream.
// Message boxes are written to the standard error stream and answered with their button; a
// dialog still showing a minute after it opened is ended.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/dialog_local.h"

namespace {

constexpr const char* kScriptEnv = "TV_DIALOG_SCRIPT";
constexpr int kScriptExitFailed = 3;
constexpr int kScriptWatchdogMs = 60000;
constexpr size_t kScriptMaxLines = 256;

struct S_DlgScript {
    std::string sPath;
    std::vector<std::string> asLines;
    bool bUnreadable = false;  // the dialog is ended as soon as it shows
    bool bRun = false;  // the first dialog's only: a message box's own run does not start it
};

S_DlgScript& Script(void)
{
    static S_DlgScript s_sScript;
    return s_sScript;
}

bool ReadScript(const char* pszPath, std::vector<std::string>* pasLines)
{
    FILE* pFile = fopen(pszPath, "r");
    if (!pFile)
        return false;
    char szLine[1024];
    while (fgets(szLine, sizeof(szLine), pFile) && pasLines->size() < kScriptMaxLines) {
        size_t uLength = strcspn(szLine, "\r\n");
        szLine[uLength] = '\0';
        pasLines->push_back(szLine);
    }
    fclose(pFile);
    return true;
}

// Splits "verb rest": the verb and what follows its first run of spaces.
void SplitVerb(const std::string& sLine, std::string* psVerb, std::string* psRest)
{
    size_t uStart = sLine.find_first_not_of(" \t");
    if (uStart == std::string::npos) {
        psVerb->clear();
        psRest->clear();
        return;
    }
    size_t uEnd = sLine.find_first_of(" \t", uStart);
    *psVerb = sLine.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
    size_t uRest = uEnd == std::string::npos ? std::string::npos : sLine.find_first_not_of(" \t", uEnd);
    *psRest = uRest == std::string::npos ? std::string() : sLine.substr(uRest);
}

// A control id and what follows it; false when the text does not start with a number.
bool SplitId(const std::string& sText, UINT* puId, std::string* psRest)
{
    char* pszEnd = nullptr;
    unsigned long ulId = strtoul(sText.c_str(), &pszEnd, 10);
    if (pszEnd == sText.c_str() || ulId > 0xFFFF)
        return false;
    *puId = (UINT)ulId;
    std::string sRest = pszEnd;
    size_t uStart = sRest.find_first_not_of(" \t");
    *psRest = uStart == std::string::npos ? std::string() : sRest.substr(uStart);
    return true;
}

// A control a person could use: it is there and enabled.
const S_DlgNode* Usable(CDialog* pDialog, UINT uId)
{
    const S_DlgNode* psNode = DlgFindControl(DlgDispatch::Window(pDialog), uId);
    return psNode && psNode->pWidget && gtk_widget_is_sensitive(psNode->pWidget) ? psNode : nullptr;
}

int ChooseByText(CDialog* pDialog, UINT uId, const std::string& sText)
{
    const S_DlgNode* psNode = Usable(pDialog, uId);
    if (!psNode || psNode->eKind != DLGK_COMBOBOX)
        return 0;
    for (size_t i = 0; i < psNode->asItems.size(); ++i)
        if (psNode->asItems[i].sText == sText)
            return PlatDialogTestChooseEntry(pDialog, uId, (int)i);
    return 0;
}

// Carries out one line; false when it cannot be.
bool RunLine(CDialog* pDialog, const std::string& sLine)
{
    std::string sVerb, sRest, sArgument;
    SplitVerb(sLine, &sVerb, &sRest);
    UINT uId = 0;
    if (sVerb == "choose")
        return SplitId(sRest, &uId, &sArgument) && ChooseByText(pDialog, uId, sArgument);
    if (sVerb == "click")
        return SplitId(sRest, &uId, &sArgument) && sArgument.empty() && Usable(pDialog, uId) &&
               PlatDialogTestClick(pDialog, uId);
    if (sVerb == "drag") {
        if (!SplitId(sRest, &uId, &sArgument) || sArgument.empty() || !Usable(pDialog, uId))
            return false;
        return PlatDialogTestDrag(pDialog, uId, atoi(sArgument.c_str())) != 0;
    }
    if (sVerb == "screenshot")
        return !sRest.empty() && PlatDialogTestScreenshot(pDialog, sRest.c_str());
    if (sVerb == "close")
        return sRest.empty() && PlatDialogTestClose(pDialog);
    return false;
}

void ScriptShown(CDialog* pDialog, void*)
{
    S_DlgScript& sScript = Script();
    if (sScript.bRun)
        return;
    sScript.bRun = true;
    if (sScript.bUnreadable) {
        pDialog->EndDialog(-3);
        return;
    }
    for (size_t i = 0; i < sScript.asLines.size(); ++i) {
        const std::string& sLine = sScript.asLines[i];
        size_t uStart = sLine.find_first_not_of(" \t");
        if (uStart == std::string::npos || sLine[uStart] == '#')
            continue;
        S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
        if (!psWindow || psWindow->bEnded) {
            fprintf(stderr, "%s: line %zu: the dialog has ended already: %s\n", sScript.sPath.c_str(), i + 1,
                    sLine.c_str());
            if (AfxGetApp())
                AfxGetApp()->m_nExitCode = kScriptExitFailed;
            return;
        }
        if (!RunLine(pDialog, sLine)) {
            fprintf(stderr, "%s: line %zu: cannot be carried out: %s\n", sScript.sPath.c_str(), i + 1, sLine.c_str());
            if (AfxGetApp())
                AfxGetApp()->m_nExitCode = kScriptExitFailed;
            pDialog->EndDialog(-3);
            return;
        }
    }
}

void ScriptMessageBox(const S_DlgMessageBoxRecord* psBox, void*)
{
    fprintf(stderr, "%s: %s\n", psBox->szCaption, psBox->szText);
    PlatDialogTestMessageBoxPress();
}

}  // namespace

void DlgScriptInstall(void)
{
    const char* pszPath = getenv(kScriptEnv);
    if (!pszPath || !*pszPath)
        return;
    S_DlgScript& sScript = Script();
    sScript.sPath = pszPath;
    if (!ReadScript(pszPath, &sScript.asLines)) {
        fprintf(stderr, "%s: the dialog script cannot be read; the dialog is ended\n", pszPath);
        sScript.bUnreadable = true;
        if (AfxGetApp())
            AfxGetApp()->m_nExitCode = kScriptExitFailed;
    }
    S_DlgTestHooks sHooks = {};
    sHooks.pfnShown = ScriptShown;
    sHooks.pfnMessageBox = ScriptMessageBox;
    sHooks.iWatchdogMs = kScriptWatchdogMs;
    PlatDialogTestSetHooks(&sHooks);
}
