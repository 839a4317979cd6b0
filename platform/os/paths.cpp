// Game paths to native paths, and the user's documents folder.
#include "platform/os/os.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// Turns game paths into native ones and names the user's documents folder, creating it when
// missing. The folder lookup builds its answer in a local buffer, makes the folders along it, and
// copies the result out only when each step has worked. A usable output buffer holds an empty
// string after a failure.
int PlatPathToNative(const char* pszPath, char* pszOut, size_t uOutSize)
{
    if (pszOut == NULL || uOutSize == 0)
        return 0;
    pszOut[0] = '\0';
    if (pszPath == NULL)
        return 0;
    size_t uLen = strlen(pszPath);
    if (uLen >= uOutSize)
        return 0;
    for (size_t i = 0; i < uLen; ++i)
        pszOut[i] = pszPath[i] == '\\' ? '/' : pszPath[i];
    pszOut[uLen] = '\0';
    return 1;
}

// mkdir -p: creates every missing folder along an absolute path.
static int MakeFolders(const char* pszPath)
{
    char szPath[4096];
    size_t uLen = strlen(pszPath);
    if (uLen == 0 || uLen >= sizeof(szPath))
        return 0;
    memcpy(szPath, pszPath, uLen + 1);
    // Starts at 1 to pass over the leading slash and runs on to the terminator so that the last
    // folder is made too: "/a/b" makes "/a" at 2 and "/a/b" at 4.
    for (size_t i = 1; i <= uLen; ++i) {
        if (szPath[i] != '/' && szPath[i] != '\0')
            continue;
        char cSaved = szPath[i];
        szPath[i] = '\0';
        if (mkdir(szPath, 0755) != 0 && errno != EEXIST)
            return 0;
        szPath[i] = cSaved;
    }
    // EEXIST may also mean a plain file, so the finished path is checked to be a folder.
    struct stat sInfo;
    return stat(pszPath, &sInfo) == 0 && S_ISDIR(sInfo.st_mode) ? 1 : 0;
}

static int CopyBounded(char* pszOut, size_t uOutSize, const char* pszA, const char* pszB)
{
    size_t uA = strlen(pszA), uB = strlen(pszB);
    if (uA + uB >= uOutSize)
        return 0;
    memcpy(pszOut, pszA, uA);
    memcpy(pszOut + uA, pszB, uB + 1);
    return 1;
}

int PlatGetDocumentsFolder(char* pszOut, size_t uOutSize)
{
    if (pszOut == NULL || uOutSize == 0)
        return 0;
    pszOut[0] = '\0';
    char szFolder[4096];
    const char* pszHome = getenv("HOME");
    const char* pszXdg = getenv("XDG_DOCUMENTS_DIR");
    int bNamed = 0;
    // An absolute setting wins. "$HOME/Docs" with the home "/home/u" gives "/home/u/Docs", as +5
    // keeps the slash. Other forms, or one too long, fall back to Documents under the home folder.
    if (pszXdg != NULL && pszXdg[0] == '/') {
        bNamed = CopyBounded(szFolder, sizeof(szFolder), pszXdg, "");
    } else if (pszXdg != NULL && strncmp(pszXdg, "$HOME/", 6) == 0 && pszHome != NULL &&
               pszHome[0] == '/') {
        // The form the user-dirs file writes, when it reaches us unexpanded.
        bNamed = CopyBounded(szFolder, sizeof(szFolder), pszHome, pszXdg + 5);
    }
    if (!bNamed) {
        if (pszHome == NULL || pszHome[0] != '/')
            return 0;
        if (!CopyBounded(szFolder, sizeof(szFolder), pszHome, "/Documents"))
            return 0;
    }
    // No trailing separator: callers append their own.
    size_t uLen = strlen(szFolder);
    while (uLen > 1 && szFolder[uLen - 1] == '/')
        szFolder[--uLen] = '\0';
    if (!MakeFolders(szFolder))
        return 0;
    if (uLen >= uOutSize)
        return 0;
    memcpy(pszOut, szFolder, uLen + 1);
    return 1;
}
