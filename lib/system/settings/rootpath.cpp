// Files below the data folder that the game reads from disk (its movies), named from the
// RootPath setting as the user wrote it, with or without a separator at its end.
#include <cstdio>
#include <cstring>

#include "lib/system/settings/settings.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

}  // namespace

int SettingsJoinRootPath(char* pszOut, size_t uOutSize, const char* pszName)
{
    if (pszOut == NULL || uOutSize == 0)
        return 0;
    pszOut[0] = '\0';
    if (pszName == NULL)
        return 0;
    const char* pszRoot = SettingsGetRootPath();
    if (pszRoot == NULL)
        pszRoot = "";
    size_t uRoot = strlen(pszRoot);
    while (uRoot > 0 && IsSeparator(pszRoot[uRoot - 1]))
        --uRoot;
    while (IsSeparator(*pszName))
        ++pszName;
    // A root of separators alone is the top of the file system and keeps one; an empty
    // root leaves the name relative to the working folder.
    const bool bTop = uRoot == 0 && pszRoot[0] != '\0';
    const int iLength = uRoot == 0 && !bTop ? snprintf(pszOut, uOutSize, "%s", pszName)
                                            : snprintf(pszOut, uOutSize, "%.*s\\%s", (int)uRoot, pszRoot, pszName);
    if (iLength < 0 || (size_t)iLength >= uOutSize) {
        pszOut[0] = '\0';
        return 0;
    }
    return 1;
}
