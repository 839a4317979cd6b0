// POSIX side of the save folder. Replacements are written to "<target>.<pid>-<n>.tmp" in
// the target's own folder, so that the final rename never crosses file systems.
#include "platform/storage/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/files.h"

namespace {

// Carries out the save folder's work on POSIX: making, listing and deleting folders, reading files
// in place, and replacing a file as a whole. A replacement is written to a temporary beside its
// target, and only a close with no failure behind it renames it over the target, so the old file
// stays until the new one is complete. Failures store a code in the shared last error, which
// successful calls do not reset, so it is worth reading only straight after a failure. Injected
// faults make chosen calls fail, and a sweep removes temporaries whose writing process is gone.
int s_iLastError = PLAT_STORAGE_OK;

struct S_Fault {
    int iSkip;
    int iCount;  // -1: every call
};
S_Fault s_asFaults[PLAT_FAULT_COUNT];

// 1 when the fault of that kind hits this call.
int FaultHits(int iFault)
{
    // Skips are used up first, then hits. With iSkip 2 and iCount 1 the first two calls pass, the
    // third fails and later ones pass again. A count of 0 is off; a negative one does not run
    // down.
    S_Fault* psFault = &s_asFaults[iFault];
    if (psFault->iCount == 0)
        return 0;
    if (psFault->iSkip > 0) {
        --psFault->iSkip;
        return 0;
    }
    if (psFault->iCount > 0)
        --psFault->iCount;
    return 1;
}

// An over-long or malformed name counts as not found, like the length checks in this file; an
// errno not listed becomes PLAT_STORAGE_IO.
int ErrorFromErrno(int iErrno)
{
    switch (iErrno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return PLAT_STORAGE_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return PLAT_STORAGE_NO_SPACE;
    case EACCES:
    case EPERM:
    case EROFS:
        return PLAT_STORAGE_DENIED;
    default:
        return PLAT_STORAGE_IO;
    }
}

int Fail(int iError)
{
    s_iLastError = iError;
    return 0;
}

int FailErrno(void)
{
    return Fail(ErrorFromErrno(errno));
}

constexpr size_t kPathMax = 4096;

}  // namespace

struct PlatStorageFile {
    FILE* pFile;
    int bReplace;  // written to szTemp, renamed over szTarget when closed
    // Set by a failed read, write or flush and not cleared again; the close then discards a
    // replacement.
    int bFailed;
    char szTarget[kPathMax];
    char szTemp[kPathMax];
};

int PlatStorageLastError(void)
{
    return s_iLastError;
}

// Makes the last folder only; a missing parent gives PLAT_STORAGE_NOT_FOUND. A folder already
// there counts as success, while a file or a link of that name does not.
int PlatStorageMakeDir(const char* pszPath)
{
    if (!pszPath || !pszPath[0])
        return Fail(PLAT_STORAGE_NOT_FOUND);
    if (FaultHits(PLAT_FAULT_MAKEDIR))
        return Fail(PLAT_STORAGE_DENIED);
    if (mkdir(pszPath, 0777) == 0)
        return 1;
    if (errno == EEXIST && PlatStorageIsDir(pszPath))
        return 1;
    return FailErrno();
}

int PlatStorageIsDir(const char* pszPath)
{
    struct stat sInfo;
    if (!pszPath || lstat(pszPath, &sInfo) != 0)
        return 0;
    return S_ISDIR(sInfo.st_mode) ? 1 : 0;
}

// Passes the bare names, "." and ".." included, so callbacks skip those themselves. A callback
// returning 0 ends the walk, with its entry still counted in the result.
int PlatStorageListDir(const char* pszPath, PlatStorageEntryFn pfnEntry, void* pData)
{
    if (!pszPath || !pfnEntry) {
        Fail(PLAT_STORAGE_NOT_FOUND);
        return -1;
    }
    DIR* pDir = opendir(pszPath);
    if (!pDir) {
        FailErrno();
        return -1;
    }
    int iPassed = 0;
    for (;;) {
        errno = 0;
        struct dirent* psEntry = readdir(pDir);
        if (!psEntry)
            break;
        ++iPassed;
        if (!pfnEntry(psEntry->d_name, pData))
            break;
    }
    closedir(pDir);
    return iPassed;
}

namespace {

int DeleteEntry(const char* pszPath, int iDepth);

struct S_DeleteWalk {
    const char* pszFolder;
    int iDepth;
    int bOk;
};

// Returns 1 even after a failure, so that the walk goes on and removes what it can; bOk carries
// the failure back to DeleteEntry.
int DeleteChild(const char* pszName, void* pData)
{
    S_DeleteWalk* psWalk = static_cast<S_DeleteWalk*>(pData);
    if (!strcmp(pszName, ".") || !strcmp(pszName, ".."))
        return 1;
    char szChild[kPathMax];
    if (snprintf(szChild, sizeof(szChild), "%s/%s", psWalk->pszFolder, pszName) >=
        static_cast<int>(sizeof(szChild))) {
        psWalk->bOk = Fail(PLAT_STORAGE_NOT_FOUND);
        return 1;
    }
    if (!DeleteEntry(szChild, psWalk->iDepth + 1))
        psWalk->bOk = 0;
    return 1;
}

// Folders nest at most this deep below the one removed; deeper trees are not ours.
constexpr int kDeleteDepthLimit = 16;

// Lists a folder, has DeleteChild call it again for each entry, and removes the emptied folder
// last. Something already gone counts as deleted. Because of lstat a link is removed itself and
// its target left alone.
int DeleteEntry(const char* pszPath, int iDepth)
{
    struct stat sInfo;
    if (lstat(pszPath, &sInfo) != 0)
        return errno == ENOENT ? 1 : FailErrno();
    if (FaultHits(PLAT_FAULT_DELETE))
        return Fail(PLAT_STORAGE_DENIED);
    if (!S_ISDIR(sInfo.st_mode)) {
        // chmod follows links, so they are left out here; otherwise the mode of the link's target
        // would change.
        if (!S_ISLNK(sInfo.st_mode) && !(sInfo.st_mode & S_IWUSR))
            chmod(pszPath, sInfo.st_mode | S_IWUSR);
        return unlink(pszPath) == 0 || errno == ENOENT ? 1 : FailErrno();
    }
    // The starting folder has depth 0, so folders at depth 16 are still emptied and one at 17
    // fails. Files at 17 have been handled above.
    if (iDepth > kDeleteDepthLimit)
        return Fail(PLAT_STORAGE_IO);
    S_DeleteWalk sWalk = {pszPath, iDepth, 1};
    if (PlatStorageListDir(pszPath, DeleteChild, &sWalk) < 0)
        return 0;
    if (!sWalk.bOk)
        return 0;
    return rmdir(pszPath) == 0 || errno == ENOENT ? 1 : FailErrno();
}

}  // namespace

int PlatStorageDeleteTree(const char* pszPath)
{
    if (!pszPath || !pszPath[0])
        return Fail(PLAT_STORAGE_NOT_FOUND);
    char szPath[kPathMax];
    size_t uLength = strlen(pszPath);
    if (uLength >= sizeof(szPath))
        return Fail(PLAT_STORAGE_NOT_FOUND);
    memcpy(szPath, pszPath, uLength + 1);
    // With a trailing slash lstat would follow a link to a folder, and the contents behind it
    // would be deleted.
    while (uLength > 1 && szPath[uLength - 1] == '/')
        szPath[--uLength] = '\0';
    return DeleteEntry(szPath, 0);
}

int PlatStorageGetCwd(char* pszOut, size_t uOutSize)
{
    if (!pszOut || uOutSize == 0)
        return Fail(PLAT_STORAGE_NOT_FOUND);
    if (!getcwd(pszOut, uOutSize)) {
        pszOut[0] = '\0';
        return FailErrno();
    }
    return 1;
}

int PlatStorageSetCwd(const char* pszPath)
{
    if (!pszPath || !pszPath[0])
        return Fail(PLAT_STORAGE_NOT_FOUND);
    return chdir(pszPath) == 0 ? 1 : FailErrno();
}

namespace {

// A new, empty temporary file beside szTarget; its name goes to psFile->szTemp.
FILE* OpenTemporary(PlatStorageFile* psFile)
{
    // Shared by all files of the process, so two open replacements of one target get different
    // names: process 4242 may make "save.dat.4242-7.tmp".
    static unsigned s_uCounter;
    for (int iTry = 0; iTry < 100; ++iTry) {
        const unsigned uNumber = ++s_uCounter;
        if (snprintf(psFile->szTemp, sizeof(psFile->szTemp), "%s.%ld-%u.tmp", psFile->szTarget,
                     static_cast<long>(getpid()), uNumber) >= static_cast<int>(sizeof(psFile->szTemp))) {
            Fail(PLAT_STORAGE_NOT_FOUND);
            return NULL;
        }
        // O_EXCL refuses a name that exists, so a leftover is not overwritten; the loop then tries
        // the next number, up to 100 times.
        const int iFd = open(psFile->szTemp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (iFd < 0) {
            if (errno == EEXIST)
                continue;
            FailErrno();
            return NULL;
        }
        FILE* pFile = fdopen(iFd, "w+b");
        if (!pFile) {
            // Recorded first, since close and unlink can change errno.
            FailErrno();
            close(iFd);
            unlink(psFile->szTemp);
            return NULL;
        }
        return pFile;
    }
    Fail(PLAT_STORAGE_IO);
    return NULL;
}

}  // namespace

PlatStorageFile* PlatStorageFileOpen(const char* pszPath, const char* pszMode)
{
    if (!pszPath || !pszPath[0] || !pszMode) {
        Fail(PLAT_STORAGE_NOT_FOUND);
        return NULL;
    }
    // The reading modes open the file itself, so writes under "rb+" change it in place. The
    // writing modes start an empty temporary. Other modes are refused.
    const int bRead = !strcmp(pszMode, "rb") || !strcmp(pszMode, "rb+");
    const int bReplace = !strcmp(pszMode, "wb") || !strcmp(pszMode, "wb+");
    if (!bRead && !bReplace) {
        Fail(PLAT_STORAGE_NOT_FOUND);
        return NULL;
    }
    // Leaves room for the temporary's suffix: with a 32-bit process id and counter it takes at
    // most 1 + 10 + 1 + 10 + 4 = 26 characters. The longest path accepted is 4063.
    if (strlen(pszPath) + 32 >= kPathMax) {
        Fail(PLAT_STORAGE_NOT_FOUND);
        return NULL;
    }
    if (FaultHits(PLAT_FAULT_OPEN)) {
        Fail(PLAT_STORAGE_DENIED);
        return NULL;
    }
    PlatStorageFile* psFile = static_cast<PlatStorageFile*>(calloc(1, sizeof(PlatStorageFile)));
    if (!psFile) {
        Fail(PLAT_STORAGE_IO);
        return NULL;
    }
    strcpy(psFile->szTarget, pszPath);
    psFile->bReplace = bReplace;
    if (bReplace) {
        psFile->pFile = OpenTemporary(psFile);
    } else {
        // Only a regular file is a save: a folder reads nothing and a FIFO or a device
        // would hold the game in the open or the read; to the caller such a name is no file.
        psFile->pFile = PlatFileOpenNative(pszPath, pszMode);
        if (!psFile->pFile) {
            if (errno == EISDIR || errno == EINVAL)
                Fail(PLAT_STORAGE_NOT_FOUND);
            else
                FailErrno();
        }
    }
    if (!psFile->pFile) {
        free(psFile);
        return NULL;
    }
    return psFile;
}

size_t PlatStorageFileRead(void* pBuffer, size_t uSize, size_t uCount, PlatStorageFile* psFile)
{
    if (!psFile || !pBuffer) {
        Fail(PLAT_STORAGE_NOT_FOUND);
        return 0;
    }
    if (FaultHits(PLAT_FAULT_READ)) {
        psFile->bFailed = 1;
        Fail(PLAT_STORAGE_IO);
        return 0;
    }
    const size_t uRead = fread(pBuffer, uSize, uCount, psFile->pFile);
    // A short read is a failure: with 5 of 8 items left it returns 5 and marks the file, so the
    // close returns 0 too. If the file merely ended, the code is PLAT_STORAGE_NOT_FOUND.
    if (uRead != uCount) {
        psFile->bFailed = 1;
        Fail(ferror(psFile->pFile) ? ErrorFromErrno(errno) : PLAT_STORAGE_NOT_FOUND);
    }
    return uRead;
}

size_t PlatStorageFileWrite(const void* pBuffer, size_t uSize, size_t uCount,
                            PlatStorageFile* psFile)
{
    if (!psFile || !pBuffer) {
        Fail(PLAT_STORAGE_NOT_FOUND);
        return 0;
    }
    if (FaultHits(PLAT_FAULT_WRITE)) {
        // A disk filling up half way: part of the data lands, then the write stops.
        const size_t uHalf = uCount / 2;
        if (uHalf > 0)
            fwrite(pBuffer, uSize, uHalf, psFile->pFile);
        psFile->bFailed = 1;
        Fail(PLAT_STORAGE_NO_SPACE);
        return uHalf;
    }
    const size_t uWritten = fwrite(pBuffer, uSize, uCount, psFile->pFile);
    if (uWritten != uCount) {
        psFile->bFailed = 1;
        FailErrno();
    }
    return uWritten;
}

int PlatStorageFileFlush(PlatStorageFile* psFile)
{
    if (!psFile)
        return Fail(PLAT_STORAGE_NOT_FOUND);
    if (FaultHits(PLAT_FAULT_FLUSH)) {
        psFile->bFailed = 1;
        return Fail(PLAT_STORAGE_NO_SPACE);
    }
    if (fflush(psFile->pFile) != 0) {
        psFile->bFailed = 1;
        return FailErrno();
    }
    return 1;
}

int PlatStorageFileFailed(const PlatStorageFile* psFile)
{
    return psFile ? psFile->bFailed : 1;
}

// Commits a replacement in the order flush, fsync, fclose, rename, folder sync. A failure up to
// the rename removes the temporary and leaves the target as it was. The handle is freed on success
// and failure alike, so it must not be used again.
int PlatStorageFileClose(PlatStorageFile* psFile)
{
    if (!psFile)
        return Fail(PLAT_STORAGE_NOT_FOUND);
    int bOk = !psFile->bFailed;
    if (psFile->bReplace) {
        // The data must be on the disk before the rename makes it the file.
        if (bOk && !PlatStorageFileFlush(psFile))
            bOk = 0;
        if (bOk && fsync(fileno(psFile->pFile)) != 0)
            bOk = FailErrno();
        // Closed even after a failure, so that the stream does not leak; the bOk test keeps the
        // first error on record.
        if (fclose(psFile->pFile) != 0 && bOk)
            bOk = FailErrno();
        if (bOk && FaultHits(PLAT_FAULT_RENAME))
            bOk = Fail(PLAT_STORAGE_IO);
        if (bOk && rename(psFile->szTemp, psFile->szTarget) != 0)
            bOk = FailErrno();
        if (!bOk) {
            unlink(psFile->szTemp);
        } else {
            // Make the rename itself lasting; a failure here leaves the data in place.
            char szFolder[kPathMax];
            strcpy(szFolder, psFile->szTarget);
            char* pszSlash = strrchr(szFolder, '/');
            if (pszSlash) {
                // "/save" keeps its slash and gives "/", while "dir/save" gives "dir". A target
                // without a slash skips this step.
                if (pszSlash == szFolder)
                    pszSlash[1] = '\0';
                else
                    *pszSlash = '\0';
                const int iFd = open(szFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (iFd >= 0) {
                    fsync(iFd);
                    close(iFd);
                }
            }
        }
    } else {
        if (fclose(psFile->pFile) != 0 && bOk)
            bOk = FailErrno();
    }
    free(psFile);
    return bOk;
}

void PlatStorageInjectFault(int iFault, int iSkip, int iCount)
{
    if (iFault < 0 || iFault >= PLAT_FAULT_COUNT)
        return;
    s_asFaults[iFault].iSkip = iSkip < 0 ? 0 : iSkip;
    s_asFaults[iFault].iCount = iCount;
}

void PlatStorageClearFaults(void)
{
    memset(s_asFaults, 0, sizeof(s_asFaults));
}

namespace {

// The writer's process id when the name is one of our temporary files
// ("<target>.<pid>-<n>.tmp"), else 0.
long TemporaryOwner(const char* pszName)
{
    // For "save.dat.4242-7.tmp", 19 characters long, i goes from 15 to 14 over "7", past the dash
    // to 13, and back to 9 where "4242" starts; strtol ends at the dash and gives 4242.
    const size_t uLength = strlen(pszName);
    if (uLength < 5 || strcmp(pszName + uLength - 4, ".tmp") != 0)
        return 0;
    // Back over "<n>", the dash and "<pid>" to the dot before them.
    size_t i = uLength - 4;
    size_t uDigits = 0;
    while (i > 0 && pszName[i - 1] >= '0' && pszName[i - 1] <= '9') {
        --i;
        ++uDigits;
    }
    if (uDigits == 0 || i == 0 || pszName[i - 1] != '-')
        return 0;
    --i;
    const size_t uPidEnd = i;
    while (i > 0 && pszName[i - 1] >= '0' && pszName[i - 1] <= '9')
        --i;
    // At least one character must stand before the dot, and nine digits are the limit, so that the
    // number fits a 32-bit process id.
    if (i == uPidEnd || i < 2 || pszName[i - 1] != '.' || uPidEnd - i > 9)
        return 0;
    return strtol(pszName + i, NULL, 10);
}

// A process of that id still runs (or may: one we cannot signal is counted as running).
int ProcessRuns(long lPid)
{
    // Signal 0 sends nothing and only checks. The id must be above 0, since kill takes 0 and
    // negative values as groups of processes; SweepChild sees to that.
    return kill(static_cast<pid_t>(lPid), 0) == 0 || errno != ESRCH;
}

struct S_SweepWalk {
    const char* pszFolder;
    int iLevels;
    int iRemoved;
};

int SweepChild(const char* pszName, void* pData)
{
    S_SweepWalk* psWalk = static_cast<S_SweepWalk*>(pData);
    if (!strcmp(pszName, ".") || !strcmp(pszName, ".."))
        return 1;
    char szChild[kPathMax];
    if (snprintf(szChild, sizeof(szChild), "%s/%s", psWalk->pszFolder, pszName) >=
        static_cast<int>(sizeof(szChild)))
        return 1;
    struct stat sInfo;
    if (lstat(szChild, &sInfo) != 0)
        return 1;
    if (S_ISDIR(sInfo.st_mode)) {
        if (psWalk->iLevels > 0) {
            // The inner walk counts for itself and hands its total up. With iLevels 0 only the
            // folder itself is swept, with 1 also its direct subfolders.
            S_SweepWalk sInner = {szChild, psWalk->iLevels - 1, 0};
            PlatStorageListDir(szChild, SweepChild, &sInner);
            psWalk->iRemoved += sInner.iRemoved;
        }
        return 1;
    }
    const long lOwner = S_ISREG(sInfo.st_mode) ? TemporaryOwner(pszName) : 0;
    // Our own temporaries may still be open, so they stay. A leftover whose id now belongs to
    // another process also stays, until a later sweep finds that id free.
    if (lOwner > 0 && lOwner != static_cast<long>(getpid()) && !ProcessRuns(lOwner) && unlink(szChild) == 0)
        ++psWalk->iRemoved;
    return 1;
}

}  // namespace

int PlatStorageRemoveStaleTemporaries(const char* pszFolder, int iLevels)
{
    if (!pszFolder || !pszFolder[0])
        return 0;
    char szFolder[kPathMax];
    size_t uLength = strlen(pszFolder);
    if (uLength >= sizeof(szFolder))
        return 0;
    memcpy(szFolder, pszFolder, uLength + 1);
    while (uLength > 1 && szFolder[uLength - 1] == '/')
        szFolder[--uLength] = '\0';
    S_SweepWalk sWalk = {szFolder, iLevels, 0};
    if (PlatStorageListDir(szFolder, SweepChild, &sWalk) < 0)
        return 0;
    return sWalk.iRemoved;
}
