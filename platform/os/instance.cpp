// One copy per user: a lock file held with flock for the life of the process. The kernel
// drops the lock when the process ends, however it ends, so a crashed copy never blocks
// the next start.
#include "platform/os/os.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static int g_iInstanceLockFd = -1;

// The runtime folder is private to the user and cleared at log-out; without one the lock
// lives in the user's home folder.
static int LockFilePath(const char* pszName, char* pszOut, size_t uOutSize)
{
    char szFile[128];
    size_t uLen = 0;
    for (const char* psz = pszName; *psz != '\0' && uLen + 1 < 100; ++psz)
        szFile[uLen++] = isalnum((unsigned char)*psz) ? *psz : '_';
    szFile[uLen] = '\0';
    const char* pszRuntime = getenv("XDG_RUNTIME_DIR");
    const char* pszHome = getenv("HOME");
    int iWritten;
    if (pszRuntime != NULL && pszRuntime[0] == '/')
        iWritten = snprintf(pszOut, uOutSize, "%s/%s.lock", pszRuntime, szFile);
    else if (pszHome != NULL && pszHome[0] == '/')
        iWritten = snprintf(pszOut, uOutSize, "%s/.%s.lock", pszHome, szFile);
    else
        return 0;
    return iWritten > 0 && (size_t)iWritten < uOutSize;
}

int PlatClaimSingleInstance(const char* pszName)
{
    if (g_iInstanceLockFd >= 0)
        return 1;
    char szPath[4096];
    if (pszName == NULL || pszName[0] == '\0' || !LockFilePath(pszName, szPath, sizeof(szPath)))
        return -1;
    int iFd = open(szPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (iFd < 0)
        return -1;
    if (flock(iFd, LOCK_EX | LOCK_NB) != 0) {
        int iError = errno;
        close(iFd);
        return iError == EWOULDBLOCK ? 0 : -1;
    }
    g_iInstanceLockFd = iFd;
    return 1;
}

void PlatReleaseSingleInstance(void)
{
    if (g_iInstanceLockFd < 0)
        return;
    flock(g_iInstanceLockFd, LOCK_UN);
    close(g_iInstanceLockFd);
    g_iInstanceLockFd = -1;
}
