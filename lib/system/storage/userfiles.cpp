// Prompts and whole-file reads and writes shared by the profile and save flows.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lib/sound/sound.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/system/storage/storage_local.h"

// Shows message ids as lower-cased message boxes and moves whole buffers to and from files on the
// current memory card slot. Prompts by id fetch their text for the slot given by
// UserGetMemcardSlot and pass through UserPromptText, which makes the FeMessageBox call. File
// reads and writes open, transfer and close within one call, so no handle outlives it. Card error
// codes are logged and then folded into USER_SAVE_OK or USER_ERR_FILE.
int UserNameCompare(const char* pszA, const char* pszB)
{
    for (;; ++pszA, ++pszB) {
        const int iA = tolower(static_cast<unsigned char>(*pszA));
        const int iB = tolower(static_cast<unsigned char>(*pszB));
        if (iA != iB)
            return iA < iB ? -1 : 1;
        // Both bytes are equal here, so a zero means both names ended together. "Ab" against "abc"
        // stops one step earlier, at 0 against 'c', and gives -1.
        if (!iA)
            return 0;
    }
}

void UserCopyText(char* pszOut, size_t uOutSize, const char* pszText)
{
    if (!pszOut || uOutSize == 0)
        return;
    if (!pszText)
        pszText = "";
    size_t uLength = strlen(pszText);
    // The cut leaves room for the terminator: ten characters into an 8-byte buffer become seven
    // plus the zero.
    if (uLength >= uOutSize)
        uLength = uOutSize - 1;
    memcpy(pszOut, pszText, uLength);
    pszOut[uLength] = '\0';
}

int UserPromptText(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback)
{
    // Lower-casing works on a local copy, so the caller's text stays unchanged; text beyond
    // kMemcardMessageSize - 1 characters is cut.
    char szLower[kMemcardMessageSize];
    UserCopyText(szLower, sizeof(szLower), pszText);
    for (char* p = szLower; *p; ++p)
        *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    return FeMessageBox(szLower, pszButton1, pszButton2, pfnCallback);
}

int UserAsk(int iMessage)
{
    // Any result other than 1 counts as "no".
    return UserPromptText(MC_GetMessageText(iMessage, UserGetMemcardSlot()), "yes", "no", NULL) == 1;
}

void UserTell(int iMessage)
{
    UserPromptText(MC_GetMessageText(iMessage, UserGetMemcardSlot()), "ok", NULL, NULL);
}

int UserShowWhile(int iMessage, FeMessageBoxCallback pfnCallback)
{
    return UserPromptText(MC_GetMessageText(iMessage, UserGetMemcardSlot()), NULL, NULL,
                          pfnCallback);
}

void UserTellPaused(int iMessage)
{
    SoundPause();
    GameAudioUpdate();
    UserTell(iMessage);
    SoundResume();
}

int UserReadFileExact(const char* pszName, void* pBuffer, size_t uSize, const char* pszWho)
{
    S_MemcardFile* psFile = MC_Open(pszName, "rb", UserGetMemcardSlot());
    if (!psFile) {
        LogPrintf("(%s) : cannot open %s : %s\n", pszWho, pszName,
                  MC_GetErrorName(MC_GetLastError()));
        return USER_ERR_FILE;
    }
    int iResult = USER_SAVE_OK;
    if (MC_Read(pBuffer, 1, uSize, psFile) != MCEC_OK) {
        LogPrintf("(%s) : %s is not a whole file of %zu bytes\n", pszWho, pszName, uSize);
        iResult = USER_ERR_FILE;
    } else {
        // The exact read cannot tell whether data follows, so one more byte is requested; getting
        // it means the file is too long.
        uint8_t ucMore;
        if (MC_Read(&ucMore, 1, 1, psFile) == MCEC_OK) {
            LogPrintf("(%s) : %s is longer than %zu bytes\n", pszWho, pszName, uSize);
            iResult = USER_ERR_FILE;
        }
    }
    MC_Close(psFile);
    // For a good file the extra one-byte read is meant to fail, so the last error is reset to keep
    // that from looking like a failure of this read.
    if (iResult == USER_SAVE_OK)
        MC_SetLastError(MCEC_OK);
    return iResult;
}

int UserWriteFileSpans(const char* pszName, const void* const* apSpans, const size_t* auSizes,
                        int iSpans, const char* pszWho)
{
    S_MemcardFile* psFile = MC_Open(pszName, "wb", UserGetMemcardSlot());
    if (!psFile) {
        LogPrintf("(%s) : cannot write %s : %s\n", pszWho, pszName,
                  MC_GetErrorName(MC_GetLastError()));
        return USER_ERR_FILE;
    }
    int iResult = MCEC_OK;
    // The first failed span ends the loop and its code stays in iResult.
    for (int i = 0; i < iSpans && iResult == MCEC_OK; ++i)
        iResult = MC_Write(apSpans[i], 1, auSizes[i], psFile);
    // The file is closed even after a failed write, and a failed close alone also fails the save.
    // If both fail, the write's code is the one logged.
    const int iClose = MC_Close(psFile);
    if (iResult != MCEC_OK || iClose != MCEC_OK) {
        LogPrintf("(%s) : writing %s failed : %s\n", pszWho, pszName,
                  MC_GetErrorName(iResult != MCEC_OK ? iResult : iClose));
        return USER_ERR_FILE;
    }
    return USER_SAVE_OK;
}

int UserWriteFileWhole(const char* pszName, const void* pBuffer, size_t uSize,
                       const char* pszWho)
{
    const void* apSpans[1] = {pBuffer};
    const size_t auSizes[1] = {uSize};
    return UserWriteFileSpans(pszName, apSpans, auSizes, 1, pszWho);
}
