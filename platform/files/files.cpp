// C runtime files over POSIX: the path conversion at the edge, and the off_t calls so that
// positions past 2 GB stay exact.
#include "platform/files/files.h"

#include <sys/stat.h>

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
    return fopen(szNative, pszMode);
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
