// C runtime files over POSIX: the path conversion at the edge, and the off_t calls so that
// positions past 2 GB stay exact.
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/os.h"

namespace {

// Longest native path we hand to the C runtime, terminator included.
constexpr size_t kNativePathBytes = 4096;

}  // namespace

FILE* PlatFileOpen(const char* pszPath, const char* pszMode)
{
    if (pszPath == NULL || pszMode == NULL)
        return NULL;
    char szNative[kNativePathBytes];
    if (!PlatPathToNative(pszPath, szNative, sizeof(szNative)))
        return NULL;
    return PlatFileOpenNative(szNative, pszMode);
}

FILE* PlatFileOpenNative(const char* pszNative, const char* pszMode)
{
    if (pszNative == NULL || pszMode == NULL)
        return NULL;
    int iFlags = 0;
    switch (pszMode[0]) {
    case 'r':
        iFlags = O_RDONLY;
        break;
    case 'w':
        iFlags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case 'a':
        iFlags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    default:
        errno = EINVAL;
        return NULL;
    }
    if (strchr(pszMode, '+') != NULL)
        iFlags = (iFlags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
    if (strchr(pszMode, 'x') != NULL && (iFlags & O_CREAT) != 0)
        iFlags |= O_EXCL;
    // Without O_NONBLOCK, opening a FIFO waits for its other end, possibly for ever; a
    // regular file ignores the flag, and it is cleared again before the first read.
    const int iFd = open(pszNative, iFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (iFd < 0)
        return NULL;
    struct stat sInfo;
    const bool bKnown = fstat(iFd, &sInfo) == 0;
    if (!bKnown || !S_ISREG(sInfo.st_mode)) {
        const int iError = !bKnown ? errno : (S_ISDIR(sInfo.st_mode) ? EISDIR : EINVAL);
        close(iFd);
        errno = iError;
        return NULL;
    }
    const int iStatus = fcntl(iFd, F_GETFL);
    if (iStatus == -1 || fcntl(iFd, F_SETFL, iStatus & ~O_NONBLOCK) == -1) {
        close(iFd);
        return NULL;
    }
    FILE* pFile = fdopen(iFd, pszMode);
    if (pFile == NULL)
        close(iFd);
    return pFile;
}

int PlatFileSeek(FILE* pFile, int64_t iOffset, int iOrigin)
{
    if (pFile == NULL)
        return -1;
    return fseeko(pFile, (off_t)iOffset, iOrigin) == 0 ? 0 : -1;
}

int64_t PlatFileTell(FILE* pFile)
{
    if (pFile == NULL)
        return -1;
    return (int64_t)ftello(pFile);
}

int PlatFileGetSize(FILE* pFile, uint64_t* puSize)
{
    if (pFile == NULL || puSize == NULL)
        return 0;
    struct stat sInfo;
    if (fstat(fileno(pFile), &sInfo) != 0 || sInfo.st_size < 0)
        return 0;
    *puSize = (uint64_t)sInfo.st_size;
    return 1;
}

int64_t PlatFileReadAt(FILE* pFile, uint64_t uOffset, void* pBuffer, size_t uBytes)
{
    if (pFile == NULL || (pBuffer == NULL && uBytes > 0) || uOffset > (uint64_t)INT64_MAX)
        return -1;
    const int iFile = fileno(pFile);
    uint8_t* pucOut = static_cast<uint8_t*>(pBuffer);
    size_t uDone = 0;
    while (uDone < uBytes) {
        const ssize_t iRead = pread(iFile, pucOut + uDone, uBytes - uDone, (off_t)(uOffset + uDone));
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead < 0)
            return -1;
        if (iRead == 0)
            break;
        uDone += (size_t)iRead;
    }
    return (int64_t)uDone;
}
