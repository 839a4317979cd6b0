// Screen switching, the frame's header and footers, the command interpreter that runs the
// command texts bound in layout files, and loading a set of layout files.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/overlay/overlay.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/system/movie/movie.h"
#include "lib/system/storage/storage.h"

// The development flag belongs to the application, linked after this module.
__attribute__((weak)) int AppIsDevMode(void);

namespace {

constexpr int kFrameScreenId = 256;
// Once the front end closes, its small-block pool takes the big block's last 512,000 bytes.
constexpr uint32_t kPoolAfterReleaseBytes = 512000;
constexpr uint32_t kPoolAfterReleaseOffset = 6324224;
constexpr uint32_t kPoolAfterReleaseOffsetDev = 9994240;  // in the larger development block
constexpr int kBackdropScreenId = 257;

// Control iId of window 0 of the frame screen; NULL without the screen, window or control.
FeButton* FrameControl(int iId)
{
    FeScreen* psFrame = FeGetRoot()->mpFrameScreen;
    if (psFrame == NULL || psFrame->pWindows == NULL)
        return NULL;
    FeWindow* psWindow = FeFindWindow(psFrame->pWindows, 0);
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return NULL;
    return ListFindButton(psWindow->pButtons, iId);
}

// Puts a copy of the text on the footer's text control when both its controls exist.
void SetFooter(int iText, int iGlyph, const char* pszText)
{
    FeButton* psText = FrameControl(iText);
    if (psText == NULL || FrameControl(iGlyph) == NULL)
        return;
    FeButtonSetText(psText, pszText);
    FeButtonSetState(psText, FES_DIRTY, true);
}

// The number after the first "(" of the text; -1 when there is none.
int ReadNumber(const char* pszText)
{
    const char* pszOpen = strchr(pszText, '(');
    if (pszOpen == NULL)
        return -1;
    char* pszEnd = NULL;
    const long lValue = strtol(pszOpen + 1, &pszEnd, 10);
    if (pszEnd == pszOpen + 1 || lValue < INT32_MIN || lValue > INT32_MAX)
        return -1;
    return (int)lValue;
}

// The text after the first occurrence of cStart up to the next ")" (or the end), cut to
// uSize - 1 characters; empty when cStart is missing.
void ReadText(const char* pszText, char cStart, char* pszOut, size_t uSize)
{
    pszOut[0] = '\0';
    const char* pszFrom = strchr(pszText, cStart);
    if (pszFrom == NULL)
        return;
    pszFrom++;
    size_t uLength = strcspn(pszFrom, ")");
    if (uLength > uSize - 1)
        uLength = uSize - 1;
    memcpy(pszOut, pszFrom, uLength);
    pszOut[uLength] = '\0';
}

struct S_FeKeyWord {
    const char* pszWord;
    int iMsg;
};
const S_FeKeyWord kasKeyWords[] = {
    {"L1", MsgL1Press},     {"R1", MsgR1Press},         {"X", MsgXPress},          {"T", MsgTrianglePress},
    {"C", MsgCirclePress},  {"S", MsgSquarePress},      {"UP", MsgUpPress},        {"DOWN", MsgDownPress},
    {"LEFT", MsgLeftPress}, {"RIGHT", MsgRightPress},   {"MOUSE_OVER", MsgMouseOver}, {"MOUSE_OFF", MsgMouseOff},
};
constexpr int kNoKey = -1;

// The message of the key word after the first "," (compared without case); kNoKey for
// any other word.
int ReadKey(const char* pszText)
{
    char szWord[16];
    ReadText(pszText, ',', szWord, sizeof(szWord));
    for (const S_FeKeyWord& s : kasKeyWords)
        if (PlatStrCaseCmp(szWord, s.pszWord) == 0)
            return s.iMsg;
    return kNoKey;
}

void GoToScreen(FeButton*, const char* pszText)
{
    const int iId = ReadNumber(pszText);
    if (FeGetRoot()->miInGameMenuMode != 0)
        IgSetCurrentScreen_(iId);
    else
        SetCurrentScreen(iId);
}

void SetFontColor(FeButton* psReceiver, const char* pszText)
{
    // One word after the bracket, at most 15 characters, its last (the closing bracket)
    // dropped.
    char szWord[16];
    const char* pszFrom = strchr(pszText, '(') + 1;
    while (*pszFrom != '\0' && isspace((unsigned char)*pszFrom))
        pszFrom++;
    size_t uLength = 0;
    while (uLength < sizeof(szWord) - 1 && pszFrom[uLength] != '\0' && !isspace((unsigned char)pszFrom[uLength]))
        uLength++;
    memcpy(szWord, pszFrom, uLength);
    szWord[uLength > 0 ? uLength - 1 : 0] = '\0';
    if (psReceiver == NULL)
        return;
    uint8_t aucColour[4];
    FeParseColour(aucColour, szWord);
    const RwRGBA sColour = {aucColour[0], aucColour[1], aucColour[2], aucColour[3]};
    if (psReceiver->eType == FEBT_TEXTBUTTON) {
        psReceiver->sText.sTextColour = sColour;
        FeButtonSetState(psReceiver, FES_DIRTY, true);
    } else if (psReceiver->eType == FEBT_TOGGLEBUTTON) {
        psReceiver->sToggle.sTextColour = sColour;
        FeButtonSetState(psReceiver, FES_DIRTY, true);
    }
}

void SetHeader(FeButton*, const char* pszText)
{
    char szHeader[64];
    ReadText(pszText, '(', szHeader, sizeof(szHeader));
    if (PlatStrCaseCmp(szHeader, "%%user%%") == 0) {
        const S_UserProfile* psUser = UserIsNoneCurrent() ? NULL : UserGetCurrent();
        const char* pszName = psUser != NULL ? psUser->m_szName : "default";
        snprintf(szHeader, sizeof(szHeader), "%s", pszName);
    }
    FeSetFrameHeader(szHeader);
}

void SetLeftFooter(FeButton*, const char* pszText)
{
    char szFooter[256];
    ReadText(pszText, ',', szFooter, sizeof(szFooter));
    if (PlatStrCaseCmp(szFooter, "NULL") != 0)
        FeSetFrameLeftFooter(szFooter);
    FeFrameShowLeftFooter(ReadNumber(pszText));
}

void SetRightFooter(FeButton*, const char* pszText)
{
    char szFooter[256];
    ReadText(pszText, ',', szFooter, sizeof(szFooter));
    if (PlatStrCaseCmp(szFooter, "NULL") != 0)
        FeSetFrameRightFooter(szFooter);
    FeFrameShowRightFooter(ReadNumber(pszText));
}

void SetFrameIcon(FeButton*, const char* pszText)
{
    char szIcon[64];
    ReadText(pszText, '(', szIcon, sizeof(szIcon));
    FeFrameSetIcon(szIcon);
}

// The control of that id in the current window's ring, when there is a current screen
// with a current window; NULL otherwise.
FeButton* CurrentWindowControl(int iId, bool* pbWindow)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    *pbWindow = psScreen != NULL && psScreen->pCurrentWindow != NULL;
    if (!*pbWindow || psScreen->pCurrentWindow->pButtons == NULL)
        return NULL;
    return ListFindButton(psScreen->pCurrentWindow->pButtons, iId);
}

void SendBtnMsg(FeButton*, const char* pszText)
{
    bool bWindow = false;
    FeButton* psTarget = CurrentWindowControl(ReadNumber(pszText), &bWindow);
    const int iMsg = ReadKey(pszText);
    if (psTarget != NULL && iMsg != kNoKey)
        FeButtonSendMsg(psTarget, iMsg);
}

void SendBtnMsgEcho(FeButton* psReceiver, const char* pszText)
{
    bool bWindow = false;
    FeButton* psTarget = CurrentWindowControl(ReadNumber(pszText), &bWindow);
    const int iMsg = ReadKey(pszText);
    if (!bWindow || iMsg == kNoKey)
        return;
    if (iMsg == MsgMouseOver && psReceiver != NULL)
        OnMouseOver(psReceiver);
    else if (iMsg == MsgMouseOff && psReceiver != NULL)
        OnMouseOff(psReceiver);
    if (iMsg == MsgDownPress)
        FeButtonSendMsg(psReceiver, MsgDownPress);
    else if (psTarget != NULL)
        FeButtonSendMsg(psTarget, iMsg);
}

void ScreenGoBack(FeButton*, const char*)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen != NULL)
        FeScreenSendMsg(psScreen, MsgTrianglePress);
    FeButton* psFooter = FeGetScreenButton(kFrameScreenId, 0, 2);
    if (psFooter != NULL)
        FeButtonSendMsg(psFooter, MsgMouseOff);
}

void SetPlayerInfoPage(FeButton*, const char* pszText)
{
    PlayerInfoSetPage(ReadNumber(pszText));
}

void SendScreenMsg(FeButton*, const char* pszText)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, ReadNumber(pszText));
    const int iMsg = ReadKey(pszText);
    if (psScreen != NULL && iMsg != kNoKey)
        FeScreenSendMsg(psScreen, iMsg);
}

struct S_FeCommand {
    const char* pszName;  // with its opening bracket
    void (*pfnRun)(FeButton* psReceiver, const char* pszText);
};
// Searched in this order; the first name found in the text runs.
const S_FeCommand kasCommands[] = {
    {"GoToScreen(", GoToScreen},         {"SetFontColor(", SetFontColor},
    {"SetHeader(", SetHeader},           {"SetLeftFooter(", SetLeftFooter},
    {"SetRightFooter(", SetRightFooter}, {"SetFrameIcon(", SetFrameIcon},
    {"SendBtnMsg(", SendBtnMsg},         {"SendBtnMsgEcho(", SendBtnMsgEcho},
    {"ScreenGoBack(", ScreenGoBack},     {"SetPlayerInfoPage(", SetPlayerInfoPage},
    {"SendScreenMsg(", SendScreenMsg},
};

}  // namespace

int FeExecuteCommand(void* pReceiver, int iLevel, const char* pszCommand)
{
    if (pReceiver == NULL || pszCommand == NULL)
        return 0;
    // Only a control is a receiver the commands act on.
    FeButton* psReceiver = iLevel == FELEVEL_CONTROL ? (FeButton*)pReceiver : NULL;
    for (const S_FeCommand& s : kasCommands) {
        const char* pszFound = strstr(pszCommand, s.pszName);
        if (pszFound != NULL) {
            s.pfnRun(psReceiver, pszCommand);
            break;
        }
    }
    return 0;
}

void FeSetFrameHeader(const char* pszText)
{
    FeButton* psHeader = FrameControl(6);
    if (psHeader == NULL)
        return;
    if (pszText != NULL)
        FeGetRoot()->miFrameShown = PlatStrCaseCmp(pszText, "NULL") == 0 ? 0 : 1;
    FeButtonSetText(psHeader, pszText);
    FeButtonSetState(psHeader, FES_DIRTY, true);
}

void FeSetFrameLeftFooter(const char* pszText)
{
    SetFooter(2, 3, pszText);
}

void FeSetFrameRightFooter(const char* pszText)
{
    SetFooter(4, 5, pszText);
}

void SetCurrentScreen(int iId)
{
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psNew = FeFindScreen(psRoot->mpScreenList, iId);
    if (psNew == NULL)
        return;
    // Open player pages belong to the screen being left: they close first.
    PlayerInfoTearDown();
    FeScreen* psOld = psRoot->mpCurrentScreen;
    FeScreenSendMsg(psOld, MsgTransitionOut);
    psRoot->mpCurrentScreen = psNew;
    if (psOld != NULL)
        for (FeListControl* psList = psOld->pListControls; psList != NULL; psList = psList->pNextList)
            FeListControlClear(psList);
    FeScreenSendMsg(psNew, MsgTransitionIn);
    if (psNew->pFocusedButton != NULL)
        FeButtonSendMsg(psNew->pFocusedButton, MsgMouseOver);
    if (FeScreenSendMsg(psNew, MsgSetFrameIcon) == FE_NOT_HANDLED)
        FeFrameSetIcon("quillary_logo");
    // The footers' glyphs and the right footer's text go out of sight; the screen's footer
    // bindings below show them again. (Put out of sight after the bindings, as they once
    // were, nothing showed them: every screen lost its footer glyphs and its right footer.)
    FeButton* psLeftGlyph = FeGetScreenButton(kFrameScreenId, 0, 3);
    FeButton* psRightText = FeGetScreenButton(kFrameScreenId, 0, 4);
    FeButton* psRightGlyph = FeGetScreenButton(kFrameScreenId, 0, 5);
    for (FeButton* ps : {psLeftGlyph, psRightGlyph})
        if (ps != NULL && (ps->eType == FEBT_TEXTBUTTON || ps->eType == FEBT_IMAGEBUTTON))
            ps->sText.sBackColour.alpha = 0;
    if (psRightText != NULL && (psRightText->eType == FEBT_TEXTBUTTON || psRightText->eType == FEBT_IMAGEBUTTON)) {
        psRightText->sText.sBackColour.alpha = 0;
        psRightText->sText.sTextColour.alpha = 0;
        psRightText->sText.uFlags &= ~(uint32_t)(FEBF_ENABLED | FEBF_VISIBLE);
    }
    FeScreenSendMsg(psNew, MsgSetHeader);
    FeScreenSendMsg(psNew, MsgSetLeftFooter);
    FeScreenSendMsg(psNew, MsgSetRightFooter);
}

void FeSetLoadRequest(FeLoadRequest* psRequest, const char* pszNames, uint32_t uStartId, uint32_t uFlags)
{
    if (psRequest == NULL)
        return;
    memset(psRequest, 0, sizeof(*psRequest));
    if (pszNames != NULL)
        snprintf(psRequest->szNames, sizeof(psRequest->szNames), "%s", pszNames);
    psRequest->uStartId = uStartId;
    psRequest->uFlags = uFlags;
}

int FeLoadScreenSet(const FeLoadRequest* psRequest)
{
    if (psRequest == NULL)
        return 0;
    FeRoot* psRoot = FeGetRoot();
    const bool bFree = (psRequest->uFlags & FELOAD_FREE_OLD) != 0;
    if (psRoot->mpScreenList != NULL && bFree) {
        PlayerInfoTearDown();
        FeScreenListFree(psRoot->mpScreenList);
        psRoot->mpScreenList = NULL;
        psRoot->mpFrameScreen = NULL;
        psRoot->mpBackdropScreen = NULL;
    }
    if (bFree || psRoot->mpScreenList == NULL) {
        psRoot->mpCurrentScreen = NULL;
        psRoot->mpScreenList = FeListNodeAlloc();
    }
    FeRegisterLayoutTags();
    int iLoaded = 0;
    // The names up to each bar, at most 127 characters each; an empty name ends the list.
    const char* psz = psRequest->szNames;
    const char* pszEnd = psRequest->szNames + strnlen(psRequest->szNames, sizeof(psRequest->szNames));
    while (psz < pszEnd) {
        const size_t uLength = strcspn(psz, "|");
        if (uLength == 0)
            break;
        char szName[128];
        snprintf(szName, sizeof(szName), "%.*s", (int)(uLength < 127 ? uLength : 127), psz);
        iLoaded += FeLoadLayout(szName);
        psz += uLength;
        if (*psz == '|')
            psz++;
    }
    if (psRequest->uFlags & FELOAD_MAKE_CURRENT)
        psRoot->mpCurrentScreen = FeFindScreen(psRoot->mpScreenList, (int)(psRequest->uStartId & 0xFFFFu));
    if (psRequest->uFlags & FELOAD_FRAME)
        psRoot->mpFrameScreen = FeFindScreen(psRoot->mpScreenList, kFrameScreenId);
    if (psRequest->uFlags & FELOAD_BACKDROP)
        psRoot->mpBackdropScreen = FeFindScreen(psRoot->mpScreenList, kBackdropScreenId);
    FeUnregisterLayoutTags();
    return iLoaded;
}

void FeReleaseBackgroundMovie(void)
{
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->mpBackgroundMovie != NULL) {
        MpegTextureDestroy(psRoot->mpBackgroundMovie);
        psRoot->mpBackgroundMovie = NULL;
    }
    // Open player pages hold template windows in another screen's ring: closed first, so
    // that each window is freed once.
    PlayerInfoTearDown();
    if (psRoot->mpScreenList != NULL)
        FeScreenListFree(psRoot->mpScreenList);
    psRoot->mpScreenList = NULL;
    psRoot->mpCurrentScreen = NULL;
    psRoot->mpFrameScreen = NULL;
    psRoot->mpBackdropScreen = NULL;
    if (psRoot->mpCursor != NULL) {
        FeButtonDestroy(psRoot->mpCursor);
        psRoot->mpCursor = NULL;
    }
    FeUnloadResources();
    uint8_t* pucBase = (uint8_t*)MemBlockGetBase();
    if (pucBase == NULL) {
        ZarnMemSysInit(NULL, 0);
        return;
    }
    const bool bDevBlock = AppIsDevMode != NULL && AppIsDevMode() &&
                           kMemBlockBytes >= kPoolAfterReleaseOffsetDev + kPoolAfterReleaseBytes;
    ZarnMemSysInit(pucBase + (bDevBlock ? kPoolAfterReleaseOffsetDev : kPoolAfterReleaseOffset), kPoolAfterReleaseBytes);
}
