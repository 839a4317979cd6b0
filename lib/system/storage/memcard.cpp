// The storage layer: a memory-card interface over the save folder. Files are reached by
// full paths built from the root, so the working folder never has to change for them.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/system/storage/storage_local.h"
#include "platform/os/os.h"
#include "platform/storage/storage.h"

namespace {

// Presents a save folder on disk as a memory card. MC_Init wipes the shared state and so must come
// first; MC_SetBaseFolder then makes the game's folder, and MC_SetRootPath picks one folder below
// it, to which BuildPath joins relative names. Result codes pass through MemcardResult, which
// keeps the last one for MC_GetLastError, so a later success replaces an earlier failure. A handle
// from MC_Open belongs to the caller until MC_Close frees it. Paths, listing entries and messages
// handed out point into the one static state.
constexpr int kTitleSize = 67;
constexpr int kIconDescriptionSize = 255;
constexpr int kIconFileSize = 1023;
constexpr int kRequestedPathSize = 1023;
constexpr int kWorkingFolderSize = 512;
constexpr int kPathSize = 2048;

struct S_MemcardIcon {
    char szDescription[kIconDescriptionSize];
    char szFileName[kIconFileSize];
};

struct S_MemcardState {
    // Empty until MC_SetBaseFolder succeeds; other functions take an empty string here to mean
    // that there is no card.
    char szBase[kMemcardBaseSize];       // documents folder + game folder + '/'
    char szRoot[kPathSize];              // base + the current folder + '/'
    char szRequestedPath[kRequestedPathSize];
    char szWorkingFolder[kWorkingFolderSize];
    char aszDir[kMemcardDirEntries][kMemcardDirNameSize];
    int32_t iLastError;
    int32_t iStatus;
    char szTitle[kTitleSize];
    S_MemcardIcon asIcons[kMemcardIcons];
    int32_t iRequiredKb;
    int32_t iMode;
    char szMessage[kMemcardMessageSize];
};

S_MemcardState s_sCard;

// Every result goes through here: codes -11 to -99 are one failure, "card undetected".
int MemcardResult(int iCode)
{
    if (iCode <= -11 && iCode >= -99)
        iCode = MCEC_CARDUNDETECTED;
    s_sCard.iLastError = iCode;
    return iCode;
}

// The layer's code for the platform's last failure.
int PlatformErrorCode(void)
{
    // Reads the platform's most recent failure, so it belongs right after the failed call.
    // Anything but a missing file or a full disk counts as an undetected card.
    switch (PlatStorageLastError()) {
    case PLAT_STORAGE_NOT_FOUND:
        return MCEC_INVALIDFILENAME;
    case PLAT_STORAGE_NO_SPACE:
        return MCEC_INSUFFICIENTSPACE;
    default:
        return MCEC_CARDUNDETECTED;
    }
}

int IsFullPath(const char* pszName)
{
    // A colon anywhere counts, not just after a drive letter, so "a:b" is never joined to the
    // root.
    return pszName[0] == '/' || pszName[0] == '\\' || strchr(pszName, ':') != NULL;
}

// A name that stays inside the folder it is given for: no "." or ".." part.
int NameStaysInside(const char* pszName)
{
    // Walks the name part by part, splitting at either separator. "a/../b" is refused, while "..x"
    // and "..." pass because only the exact parts "." and ".." count. An empty name passes too.
    const char* p = pszName;
    while (*p) {
        const char* pszEnd = p;
        while (*pszEnd && *pszEnd != '/' && *pszEnd != '\\')
            ++pszEnd;
        const size_t uPart = static_cast<size_t>(pszEnd - p);
        if ((uPart == 1 && p[0] == '.') || (uPart == 2 && p[0] == '.' && p[1] == '.'))
            return 0;
        // Steps over the separator, but stays on the terminator so that the loop ends there.
        p = *pszEnd ? pszEnd + 1 : pszEnd;
    }
    return 1;
}

// Native path of pszName: a full path as it is, any other name inside the root. 0 when the
// root is empty, the name leaves the root or the result does not fit.
int BuildPath(const char* pszName, char* pszOut, size_t uOutSize)
{
    char szGame[kPathSize];
    if (IsFullPath(pszName)) {
        // snprintf returns the length it wanted to write, so a value at or above the buffer size
        // means the path was cut and would name another file.
        if (snprintf(szGame, sizeof(szGame), "%s", pszName) >= static_cast<int>(sizeof(szGame)))
            return 0;
    } else {
        if (!s_sCard.szRoot[0] || !NameStaysInside(pszName))
            return 0;
        if (snprintf(szGame, sizeof(szGame), "%s%s", s_sCard.szRoot, pszName) >=
            static_cast<int>(sizeof(szGame)))
            return 0;
    }
    return PlatPathToNative(szGame, pszOut, uOutSize);
}

// Without its trailing separators (folder calls take it so).
void StripSeparators(char* pszPath)
{
    size_t uLength = strlen(pszPath);
    // Stopping at length 1 keeps a lone "/" from becoming an empty string: "/saves//" becomes
    // "/saves" and "/" stays.
    while (uLength > 1 && (pszPath[uLength - 1] == '/' || pszPath[uLength - 1] == '\\'))
        pszPath[--uLength] = '\0';
}

int MakeOneFolder(const char* pszNative)
{
    // A folder made by another program at the same moment, or a file system that answers
    // late, can fail a first attempt; a folder that cannot be made fails every one.
    for (int iTry = 0; iTry < kMemcardMakeDirTries; ++iTry) {
        if (PlatStorageMakeDir(pszNative))
            return MCEC_OK;
    }
    LogPrintf("MC_MakeDir : Error : cannot make %s\n", pszNative);
    return PlatformErrorCode();
}

// Makes every folder along a native path.
int MakeFolderPath(const char* pszNative)
{
    char szPath[kPathSize];
    if (snprintf(szPath, sizeof(szPath), "%s", pszNative) >= static_cast<int>(sizeof(szPath)))
        return MCEC_INVALIDFILENAME;
    StripSeparators(szPath);
    // Starts at the second character so that a leading '/' is not cut to an empty path. For
    // "/home/u/save" the loop handles "/home" and "/home/u"; the last folder has no '/' after it
    // and is left to the return below.
    for (char* p = szPath + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        if (!PlatStorageIsDir(szPath)) {
            const int iResult = MakeOneFolder(szPath);
            if (iResult != MCEC_OK)
                return iResult;
        }
        *p = '/';
    }
    return PlatStorageIsDir(szPath) ? MCEC_OK : MakeOneFolder(szPath);
}

// Matches without regard to case, where '*' stands for any run of characters, even none, and '?'
// for exactly one. "*.sav" fits "A.SAV": the star takes "A" and the rest matches letter by letter.
int WildMatch(const char* pszPattern, const char* pszName)
{
    if (*pszPattern == '\0')
        return *pszName == '\0';
    if (*pszPattern == '*') {
        for (const char* p = pszName;; ++p) {
            // Tries the rest of the pattern at every position, the end of the name included;
            // testing for the terminator only afterwards lets a closing '*' match nothing.
            if (WildMatch(pszPattern + 1, p))
                return 1;
            if (!*p)
                return 0;
        }
    }
    if (!*pszName)
        return 0;
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // above 127 may be.
    if (*pszPattern != '?' &&
        tolower(static_cast<unsigned char>(*pszPattern)) != tolower(static_cast<unsigned char>(*pszName)))
        return 0;
    return WildMatch(pszPattern + 1, pszName + 1);
}

// Carries the pattern and the next free table index through the untyped pointer of the directory
// listing.
struct S_DirFill {
    const char* pszPattern;
    int iCount;
};

// Called for the names in a folder. Returns 0 once the table is full and 1 otherwise, including
// for names that do not match or are left out.
int DirEntryFound(const char* pszName, void* pData)
{
    S_DirFill* psFill = static_cast<S_DirFill*>(pData);
    if (psFill->iCount >= kMemcardDirEntries)
        return 0;
    if (!WildMatch(psFill->pszPattern, pszName))
        return 1;
    // A name the table cannot hold whole would name another file; leave it out.
    if (strlen(pszName) >= static_cast<size_t>(kMemcardDirNameSize)) {
        LogPrintf("MC_GetDir : skipping an entry of %zu characters\n", strlen(pszName));
        return 1;
    }
    strcpy(s_sCard.aszDir[psFill->iCount++], pszName);
    return 1;
}

}  // namespace

int MC_Init(void)
{
    memset(&s_sCard, 0, sizeof(s_sCard));
    // Remembered for MC_ExitPath, which does nothing if this fails and the string is empty.
    if (!PlatStorageGetCwd(s_sCard.szWorkingFolder, sizeof(s_sCard.szWorkingFolder)))
        s_sCard.szWorkingFolder[0] = '\0';
    s_sCard.iLastError = MCEC_OK;
    return MCEC_OK;
}

int MC_SetBaseFolder(const char* pszGameFolder)
{
    // Cleared first so that any failure below leaves no base folder, and MC_GetCardInfo then
    // reports no card. The root is not rebuilt here, so MC_SetRootPath must be called after a
    // change of base.
    s_sCard.szBase[0] = '\0';
    char szDocuments[kMemcardBaseSize];
    char szGame[kMemcardBaseSize];
    if (!pszGameFolder || !PlatGetDocumentsFolder(szDocuments, sizeof(szDocuments)) ||
        !PlatPathToNative(pszGameFolder, szGame, sizeof(szGame))) {
        LogPrintf("MC_SetBaseFolder : Error : no documents folder\n");
        return MemcardResult(MCEC_CARDUNDETECTED);
    }
    // Avoids a doubled separator: "/home/u/Docs/" and "Game" give "/home/u/Docs/Game/". The
    // closing '/' matters, since later code appends names directly and MC_DeleteDir relies on it.
    StripSeparators(szDocuments);
    char szBase[kMemcardBaseSize];
    if (snprintf(szBase, sizeof(szBase), "%s/%s/", szDocuments, szGame) >=
        static_cast<int>(sizeof(szBase))) {
        LogPrintf("MC_SetBaseFolder : Error : the folder name is too long\n");
        return MemcardResult(MCEC_INVALIDFILENAME);
    }
    const int iResult = MakeFolderPath(szBase);
    if (iResult != MCEC_OK) {
        LogPrintf("MC_SetBaseFolder : Error : cannot make %s\n", szBase);
        return MemcardResult(iResult);
    }
    // Stored only once the folder exists; the local buffer has the same size, so the copy fits.
    strcpy(s_sCard.szBase, szBase);
    // Saves interrupted in an earlier run leave their temporary files in the user folders.
    const int iStale = PlatStorageRemoveStaleTemporaries(szBase, 1);
    if (iStale > 0)
        LogPrintf("MC_SetBaseFolder : removed %d unfinished save file(s)\n", iStale);
    return MemcardResult(MCEC_OK);
}

const char* MC_GetBaseFolder(void)
{
    return s_sCard.szBase;
}

// Accepts a single folder name directly below the base, with no separators and no "." or "..". An
// empty or null name makes the base itself the root. The folder is not created here. A refusal
// empties both the root and the requested path and records the error.
void MC_SetRootPath(const char* pszFolder)
{
    if (!pszFolder)
        pszFolder = "";
    LogPrintf("MC_SetRootPath (param) : %s\n", pszFolder);
    s_sCard.szRoot[0] = '\0';
    if (s_sCard.szBase[0] && !IsFullPath(pszFolder) && NameStaysInside(pszFolder) &&
        !strchr(pszFolder, '/') && !strchr(pszFolder, '\\')) {
        if (snprintf(s_sCard.szRoot, sizeof(s_sCard.szRoot), "%s%s%s", s_sCard.szBase, pszFolder,
                     pszFolder[0] ? "/" : "") >= static_cast<int>(sizeof(s_sCard.szRoot)))
            s_sCard.szRoot[0] = '\0';
    }
    LogPrintf("MC_SetRootPath (szRoot) : %s\n", s_sCard.szRoot);
    if (s_sCard.szRoot[0]) {
        // An empty folder name leaves this empty although the root is set, and MC_WriteFile then
        // refuses to write.
        UserCopyText(s_sCard.szRequestedPath, sizeof(s_sCard.szRequestedPath), pszFolder);
        LogPrintf("MC_SetRootPath (req path) : %s\n", s_sCard.szRequestedPath);
    } else {
        s_sCard.szRequestedPath[0] = '\0';
        MemcardResult(MCEC_ROOTPATHEMPTY);
    }
}

const char* MC_GetRootPath(void)
{
    return s_sCard.szRoot;
}

const char* MC_GetRequestedPath(void)
{
    return s_sCard.szRequestedPath;
}

void MC_EnterPath(void)
{
    LogPrintf("MC_EnterPath : %s\n", s_sCard.szRoot);
    if (s_sCard.szRoot[0])
        PlatStorageSetCwd(s_sCard.szRoot);
}

// Returns to the folder that was current at MC_Init, not to the one in use just before
// MC_EnterPath.
void MC_ExitPath(void)
{
    LogPrintf("MC_ExitPath : %s\n", s_sCard.szWorkingFolder);
    if (s_sCard.szWorkingFolder[0])
        PlatStorageSetCwd(s_sCard.szWorkingFolder);
}

S_MemcardFile* MC_Open(const char* pszName, const char* pszMode, const S_MemcardSlot* psSlot)
{
    // These misuses return NULL without touching the last error, unlike the failures below.
    if (!pszName || !pszName[0] || !pszMode)
        return NULL;
    // strcmp gives 0 on a match, so this branch is taken only when none of the four binary modes
    // fits; text and append modes are refused.
    if (strcmp(pszMode, "rb") && strcmp(pszMode, "wb") && strcmp(pszMode, "rb+") &&
        strcmp(pszMode, "wb+")) {
        MemcardResult(MCEC_INVALIDFILENAME);
        return NULL;
    }
    char szPath[kPathSize];
    if (!BuildPath(pszName, szPath, sizeof(szPath))) {
        MemcardResult(s_sCard.szRoot[0] ? MCEC_INVALIDFILENAME : MCEC_ROOTPATHEMPTY);
        return NULL;
    }
    // Zeroed memory leaves the slot copy all zero when no slot is given.
    S_MemcardFile* psFile = static_cast<S_MemcardFile*>(calloc(1, sizeof(S_MemcardFile)));
    if (!psFile) {
        MemcardResult(MCEC_CARDUNDETECTED);
        return NULL;
    }
    if (psSlot)
        psFile->sSlot = *psSlot;
    psFile->psFile = PlatStorageFileOpen(szPath, pszMode);
    if (!psFile->psFile) {
        // The error is read before anything else is done, and the handle is freed here because the
        // caller gets only NULL.
        MemcardResult(PlatformErrorCode());
        free(psFile);
        return NULL;
    }
    psFile->iError = MemcardResult(MCEC_OK);
    psFile->bOpen = 1;
    return psFile;
}

int MC_Read(void* pBuffer, size_t uSize, size_t uCount, S_MemcardFile* psFile)
{
    // A null handle returns -1 and leaves the last error as it was; MC_Write, MC_Flush and
    // MC_Close do the same.
    if (!psFile)
        return -1;
    // A short read is a failure even at the end of the file, so uCount must not ask for more
    // elements than remain. The buffer may by then be partly filled.
    if (PlatStorageFileRead(pBuffer, uSize, uCount, psFile->psFile) != uCount)
        return MemcardResult(PlatformErrorCode());
    return MemcardResult(MCEC_OK);
}

int MC_Write(const void* pBuffer, size_t uSize, size_t uCount, S_MemcardFile* psFile)
{
    if (!psFile)
        return -1;
    if (PlatStorageFileWrite(pBuffer, uSize, uCount, psFile->psFile) != uCount)
        return MemcardResult(PlatformErrorCode());
    return MemcardResult(MCEC_OK);
}

int MC_Flush(S_MemcardFile* psFile)
{
    if (!psFile)
        return -1;
    if (!PlatStorageFileFlush(psFile->psFile))
        return MemcardResult(PlatformErrorCode());
    return MemcardResult(MCEC_OK);
}

int MC_Close(S_MemcardFile* psFile)
{
    if (!psFile)
        return -1;
    // Must be asked before the close, which ends the platform handle. It tells an earlier read or
    // write failure from one in the close itself.
    const int bFailedBefore = PlatStorageFileFailed(psFile->psFile);
    const int bClosed = PlatStorageFileClose(psFile->psFile);
    // Freed whether or not the close worked, so the handle must not be used or closed again after
    // any result.
    free(psFile);
    if (bClosed)
        return MemcardResult(MCEC_OK);
    // An earlier failure normally left its own code as the last error, and that says more than a
    // general one. If a later success has replaced it, the card counts as undetected.
    if (bFailedBefore)
        return s_sCard.iLastError != MCEC_OK ? s_sCard.iLastError
                                             : MemcardResult(MCEC_CARDUNDETECTED);
    return MemcardResult(PlatStorageLastError() == PLAT_STORAGE_NO_SPACE ? MCEC_INSUFFICIENTSPACE
                                                                        : MCEC_FAILREPLACE);
}

// Writes the whole buffer to a file named like its folder: with the requested path "Tom" the data
// goes to <base>/Tom/Tom. Returns 1 or 0, not a result code; the reason for a 0 is in
// MC_GetLastError.
int MC_WriteFile(const void* pBuffer, size_t uSize, const S_MemcardSlot* psSlot)
{
    if (!psSlot) {
        MemcardResult(MCEC_CARDUNDETECTED);
        return 0;
    }
    if (!s_sCard.szRoot[0] || !s_sCard.szRequestedPath[0]) {
        MemcardResult(MCEC_ROOTPATHEMPTY);
        return 0;
    }
    // A null path means the root itself, which must exist before a file can be opened in it.
    if (MC_MakeDir(NULL, psSlot) != MCEC_OK)
        return 0;
    S_MemcardFile* psFile = MC_Open(s_sCard.szRequestedPath, "wb", psSlot);
    if (!psFile)
        return 0;
    const int iWrite = MC_Write(pBuffer, 1, uSize, psFile);
    // Closed even after a failed write, to release the handle. The close result counts as well,
    // since the file is only put in place then.
    const int iClose = MC_Close(psFile);
    if (iWrite != MCEC_OK) {
        // MC_Close may have recorded a code of its own, so the write's code is put back as the
        // last error.
        MemcardResult(iWrite);
        return 0;
    }
    return iClose == MCEC_OK ? 1 : 0;
}

// Lists a folder below the base, not below the current root, into the shared table that
// MC_GetDirEntry reads.
int MC_GetDir(const S_MemcardSlot* psSlot, const char* pszFolder, const char* pszPattern)
{
    // Cleared before any check, so a failed call leaves an empty table instead of the previous
    // listing, and the slots after the last name read as empty strings.
    memset(s_sCard.aszDir, 0, sizeof(s_sCard.aszDir));
    if (!psSlot)
        return MemcardResult(MCEC_CARDUNDETECTED);
    if (!s_sCard.szBase[0])
        return MemcardResult(MCEC_ROOTPATHEMPTY);
    if (!pszFolder)
        pszFolder = "";
    // WildMatch would take "*.*" literally and demand a dot, leaving out names such as "Tom".
    if (!pszPattern || !strcmp(pszPattern, "*") || !strcmp(pszPattern, "*.*"))
        pszPattern = "*";
    if (!NameStaysInside(pszFolder) || IsFullPath(pszFolder))
        return MemcardResult(MCEC_INVALIDFILENAME);
    char szGame[kPathSize];
    char szPath[kPathSize];
    if (snprintf(szGame, sizeof(szGame), "%s%s", s_sCard.szBase, pszFolder) >=
            static_cast<int>(sizeof(szGame)) ||
        !PlatPathToNative(szGame, szPath, sizeof(szPath)))
        return MemcardResult(MCEC_INVALIDFILENAME);
    S_DirFill sFill = {pszPattern, 0};
    if (PlatStorageListDir(szPath, DirEntryFound, &sFill) < 0)
        return MemcardResult(PlatformErrorCode());
    return MemcardResult(MCEC_OK);
}

// NULL marks an index out of range only; an unused slot gives an empty string, which is how a
// caller finds the end of the listing. The next MC_GetDir overwrites the text.
const char* MC_GetDirEntry(int iIndex)
{
    if (iIndex < 0 || iIndex >= kMemcardDirEntries)
        return NULL;
    return s_sCard.aszDir[iIndex];
}

int MC_MakeDir(const char* pszPath, const S_MemcardSlot* psSlot)
{
    if (!psSlot)
        return MemcardResult(MCEC_CARDUNDETECTED);
    char szPath[kPathSize];
    // No path means the root folder. Any other name is resolved by BuildPath, which also takes
    // full paths.
    if (!pszPath || !pszPath[0]) {
        if (!s_sCard.szRoot[0])
            return MemcardResult(MCEC_ROOTPATHEMPTY);
        if (!PlatPathToNative(s_sCard.szRoot, szPath, sizeof(szPath)))
            return MemcardResult(MCEC_INVALIDFILENAME);
    } else if (!BuildPath(pszPath, szPath, sizeof(szPath))) {
        return MemcardResult(MCEC_INVALIDFILENAME);
    }
    StripSeparators(szPath);
    // An existing folder counts as success, so the call can be repeated. Missing parents are not
    // walked as MakeFolderPath does.
    if (PlatStorageIsDir(szPath))
        return MemcardResult(MCEC_OK);
    return MemcardResult(MakeOneFolder(szPath));
}

int MC_DeleteDir(const char* pszPath, const S_MemcardSlot* psSlot)
{
    if (!psSlot)
        return MemcardResult(MCEC_CARDUNDETECTED);
    if (!s_sCard.szRoot[0])
        return MemcardResult(MCEC_ROOTPATHEMPTY);
    char szPath[kPathSize];
    if (!pszPath || !pszPath[0]) {
        // No path means deleting the root folder with everything in it, provided the check below
        // finds it under the base.
        if (!PlatPathToNative(s_sCard.szRoot, szPath, sizeof(szPath)))
            return MemcardResult(MCEC_INVALIDFILENAME);
    } else if (IsFullPath(pszPath) || !BuildPath(pszPath, szPath, sizeof(szPath))) {
        return MemcardResult(MCEC_INVALIDFILENAME);
    }
    StripSeparators(szPath);
    // Only a folder below the base folder is ever removed: never the base, never beyond it.
    char szBase[kMemcardBaseSize];
    snprintf(szBase, sizeof(szBase), "%s", s_sCard.szBase);
    const size_t uBase = strlen(szBase);
    // The '/' at the end of the base is what makes the prefix test exact. With base "/d/Game/",
    // both "/d/Game2/x" and the stripped base "/d/Game" fail to match, while "/d/Game/Tom" passes.
    if (strncmp(szPath, szBase, uBase) != 0 || strlen(szPath) <= uBase) {
        LogPrintf("MC_DeleteDir : Error : %s is not inside the save folder\n", szPath);
        return MemcardResult(MCEC_INVALIDFILENAME);
    }
    if (!PlatStorageDeleteTree(szPath)) {
        LogPrintf("MC_DeleteDir : Error : cannot delete %s\n", szPath);
        return MemcardResult(PlatformErrorCode());
    }
    return MemcardResult(MCEC_OK);
}

// Moves the process's working folder and leaves the root alone, so later relative names given to
// MC_Open still resolve against the root.
int MC_ChangeDir(const char* pszPath, const S_MemcardSlot* psSlot, int bCreate)
{
    if (!psSlot)
        return MemcardResult(MCEC_CARDUNDETECTED);
    if (!pszPath || !pszPath[0])
        return MemcardResult(MCEC_INVALIDFILENAME);
    char szPath[kPathSize];
    if (!BuildPath(pszPath, szPath, sizeof(szPath)))
        return MemcardResult(MCEC_INVALIDFILENAME);
    StripSeparators(szPath);
    // Without bCreate a missing folder is left for the change of folder below to report.
    if (bCreate && !PlatStorageIsDir(szPath)) {
        const int iResult = MakeOneFolder(szPath);
        if (iResult != MCEC_OK)
            return MemcardResult(iResult);
    }
    if (!PlatStorageSetCwd(szPath))
        return MemcardResult(PlatformErrorCode());
    return MemcardResult(MCEC_OK);
}

// Returns MCEC_OK even when there is no card; the caller must look at iCardKind. The free space is
// a fixed figure, not a measurement of the disk.
int MC_GetCardInfo(S_MemcardSlot* psSlot)
{
    if (!psSlot)
        return MemcardResult(MCEC_CARDUNDETECTED);
    // Without a save folder there is nothing to save to: the card reads as absent.
    const int bPresent = s_sCard.szBase[0] != '\0';
    psSlot->iCardKind = bPresent ? kMemcardPresent : 0;
    psSlot->bFormatted = bPresent ? 1 : 0;
    psSlot->iFreeSpace = bPresent ? kMemcardFreeSpace : 0;
    return MemcardResult(MCEC_OK);
}

int MC_GetLastError(void)
{
    return s_sCard.iLastError;
}

void MC_SetLastError(int iCode)
{
    // Goes through the same folding as other results, so -50 reads back as MCEC_CARDUNDETECTED.
    MemcardResult(iCode);
}

const char* MC_GetErrorName(int iCode)
{
    if (iCode >= 0)
        return "MCEC_OK";
    // Repeats the folding of MemcardResult, so a raw code such as -50 gets the name that would
    // have been stored for it.
    if (iCode <= -11 && iCode >= -99)
        iCode = MCEC_CARDUNDETECTED;
    switch (iCode) {
    case MCS_NEWFORMATTEDCARD: return "MCS_NEWFORMATTEDCARD";
    case MCEC_CARDUNFORMATTED: return "MCEC_CARDUNFORMATTED";
    case MCEC_INSUFFICIENTSPACE: return "MCEC_INSUFFICIENTSPACE";
    case MCEC_INVALIDFILENAME: return "MCEC_INVALIDFILENAME";
    case MCEC_FILELREADYOPEN: return "MCEC_FILELREADYOPEN";
    case MCEC_ENTRIESREMAIN: return "MCEC_ENTRIESREMAIN";
    case MCEC_MAXFILESOPEN: return "MCEC_MAXFILESOPEN";
    case MCEC_FAILREPLACE: return "MCEC_FAILREPLACE";
    case MCEC_CARDUNDETECTED: return "MCEC_CARDUNDETECTED";
    case MCEC_MCINITUNEXECUTED: return "MCEC_MCINITUNEXECUTED";
    case MCEC_INITIALIZATIONFAILED: return "MCEC_INITIALIZATIONFAILED";
    case MCEC_MCSERVIRXISOLD: return "MCEC_MCSERVIRXISOLD";
    case MCEC_MCMANIRXISOLD: return "MCEC_MCMANIRXISOLD";
    case MCEC_PROCESSUNREGISTERED: return "MCEC_PROCESSUNREGISTERED";
    case MCEC_ABORT: return "MCEC_ABORT";
    case MCEC_ROOTPATHEMPTY: return "MCEC_ROOTPATHEMPTY";
    case MCEC_GAMETITLEEMPTY: return "MCEC_GAMETITLEEMPTY";
    default: return "MCEC_UNKNOWNERROR";
    }
}

// The text is returned in one shared buffer that the next call overwrites, so a caller that keeps
// it must copy it. Ids without a case, such as 13 and 18, give an empty string.
const char* MC_GetMessageText(int iId, const S_MemcardSlot* psSlot)
{
    (void)psSlot;
    const char* pszText = "";
    switch (iId) {
    case 0: pszText = "Hard drive full!"; break;
    case 1: pszText = "This titles uses the hard drive for saving."; break;
    case 2:
    case 5: pszText = "Insufficient space on hard drive."; break;
    case 3:
        snprintf(s_sCard.szMessage, sizeof(s_sCard.szMessage), "Caution! %s uses an Autosave feature.",
                 MC_GetGameTitle());
        // Returns here because the copy at the end would replace the formatted text with the empty
        // default.
        return s_sCard.szMessage;
    case 4: pszText = "The hard drive is unformatted. Format?"; break;
    case 6:
    case 16: pszText = "No hard drive."; break;
    case 7: pszText = "Saving data..."; break;
    case 8: pszText = "Autosaving data..."; break;
    case 9: pszText = "Overwrite save file?"; break;
    case 10: pszText = "Save failed!"; break;
    case 11: pszText = "Save Successful."; break;
    case 12: pszText = "Cancel save?"; break;
    case 14:
    case 15: pszText = "No save data present."; break;
    case 17: pszText = "Load failed!"; break;
    case 19: pszText = "Loading..."; break;
    case 20: pszText = "Autoloading..."; break;
    case 21: pszText = "Load Successful."; break;
    case 22: pszText = "Load this save game?"; break;
    case 23: pszText = "Cancel load?"; break;
    case 24: pszText = "Are you sure you wish to format?"; break;
    case 25: pszText = "Formatting..."; break;
    case 26: pszText = "Format Successful."; break;
    case 27: pszText = "Format failed!"; break;
    case 28: pszText = "Deleting..."; break;
    case 29: pszText = "Delete Successful."; break;
    case 30: pszText = "Delete failed!"; break;
    case 31: pszText = "Delete this save file?"; break;
    case 32: pszText = "Delete this user?"; break;
    case 33: pszText = "Checking..."; break;
    case 34:
        pszText = "Wow!  You're harddrive is unformatted!  Please insert a formatted harddrive.";
        break;
    default: break;
    }
    UserCopyText(s_sCard.szMessage, sizeof(s_sCard.szMessage), pszText);
    return s_sCard.szMessage;
}

void MC_SetGameTitle(const char* pszTitle)
{
    UserCopyText(s_sCard.szTitle, sizeof(s_sCard.szTitle), pszTitle ? pszTitle : "");
}

const char* MC_GetGameTitle(void)
{
    // Asking for a title that was never set records an error but still returns a usable empty
    // string. Message 3 comes through here, so it can change the last error too.
    if (!s_sCard.szTitle[0])
        MemcardResult(MCEC_GAMETITLEEMPTY);
    return s_sCard.szTitle;
}

void MC_SetIcon(int iIndex, const char* pszDescription, const char* pszFileName)
{
    // Only recorded: the icon is stored even without a root. An index out of range is ignored with
    // no error.
    if (!s_sCard.szRoot[0])
        MemcardResult(MCEC_ROOTPATHEMPTY);
    if (iIndex < 0 || iIndex >= kMemcardIcons)
        return;
    UserCopyText(s_sCard.asIcons[iIndex].szDescription, sizeof(s_sCard.asIcons[iIndex].szDescription),
                 pszDescription ? pszDescription : "");
    UserCopyText(s_sCard.asIcons[iIndex].szFileName, sizeof(s_sCard.asIcons[iIndex].szFileName),
                 pszFileName ? pszFileName : "");
}

void MC_SetRequiredSpace(int32_t iKilobytes)
{
    s_sCard.iRequiredKb = iKilobytes;
}

// Gives back the stored figure, 0 after MC_Init; MC_GetCardInfo does not compare it with the free
// space.
int32_t MC_GetRequiredSpace(void)
{
    return s_sCard.iRequiredKb;
}

void MC_SetCardMode(int32_t iMode)
{
    s_sCard.iMode = iMode;
}

// Leaves the base, the root and the last error in place, and closes no handles; files still open
// remain the caller's to close.
void MC_Shutdown(void)
{
    // Every write is finished (renamed into place or dropped) when its file is closed, so
    // only the status word is left to clear.
    s_sCard.iStatus = 0;
}
