// The texture stream: the textures the menus draw with, loaded by name on first use and
// dropped, oldest first, once they have gone unused for two updates and the flat costs of
// all of them are over the budget. The reference counts the stream raises (every use and
// every update, while below 100) keep its textures alive whatever else lets them go.
#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"
#include "platform/storage/storage.h"

namespace {

S_TextureStream g_sStream;
bool g_bLoaderDirectorySet;

// Names that failed to load since the last flush, so that a missing texture asked for every
// frame is reported once and not thirty times a second.
constexpr int kRememberedFailures = 32;
char g_aszFailed[kRememberedFailures][kTextureStreamNameBytes];
int g_iFailed;

// A loader path: the folder and the texture's name.
constexpr size_t kLoaderPathBytes = 2 * kTextureStreamPathBytes;

TextureStreamTexture* FindEntry(const char* pszName)
{
    for (TextureStreamTexture* ps = g_sStream.psFirst; ps != NULL; ps = ps->psNext)
        if (FeTextEqualsNoCase(ps->szName, pszName))
            return ps;
    return NULL;
}

// One more reference, while the count is below the ceiling; the stream owns it.
void RaiseReference(TextureStreamTexture* psEntry)
{
    if (psEntry->pTexture != NULL && psEntry->pTexture->iRefCount < kTextureStreamRefCeiling) {
        RwTextureAddRef(psEntry->pTexture);
        ++psEntry->iHeld;
    }
}

// Unlinks the entry, counts it out and gives its texture back. The brushes let the texture
// go first, each of them holding a reference of its own; then the stream gives back the
// references it holds, which frees a texture nothing else holds. One that a model's material
// or another dictionary still holds stays theirs: freeing it under them would leave them a
// dead texture.
void TexstreamDropEntry(TextureStreamTexture* psEntry)
{
    FeCacheRemove(&g_sStream, psEntry);
    BrushManagerForgetTexture(psEntry->szName);
    RwTexture* pTexture = psEntry->pTexture;
    if (pTexture != NULL) {
        // The last of the stream's references frees the texture even when something gave
        // back one it never had, as the counts the stream keeps are meant to survive.
        for (int32_t i = 1; i < psEntry->iHeld && pTexture->iRefCount > 1; ++i)
            RwTextureDestroy(pTexture);
        RwTextureDestroy(pTexture);
    }
    psEntry->szName[0] = '\0';
    RwFree(psEntry);
}

bool RememberFailure(const char* pszName)
{
    for (int i = 0; i < g_iFailed; ++i)
        if (strcmp(g_aszFailed[i], pszName) == 0)
            return false;
    if (g_iFailed < kRememberedFailures)
        FeCopyText(g_aszFailed[g_iFailed++], kTextureStreamNameBytes, pszName);
    return true;
}

// The loader's folder when none has been given: the game's own below the user's documents,
// made when missing (never the working folder).
const char* DefaultLoaderDirectory(void)
{
    static char s_szFolder[kTextureStreamPathBytes];
    if (s_szFolder[0] != '\0')
        return s_szFolder;
    char szDocuments[kTextureStreamPathBytes];
    if (!PlatGetDocumentsFolder(szDocuments, sizeof(szDocuments)))
        return s_szFolder;
    const char* apszSteps[] = {"/Quillary", "/Quillary/Tarnvale Demo", "/Quillary/Tarnvale Demo/Bats"};
    char szFolder[sizeof(s_szFolder)];
    for (const char* pszStep : apszSteps) {
        const int iLength = snprintf(szFolder, sizeof(szFolder), "%s%s", szDocuments, pszStep);
        if (iLength <= 0 || (size_t)iLength + 1 >= sizeof(szFolder)) {
            LogPrintf("Error : (TextureStreamGetLoaderDirectory) : the documents folder's path is too long\n");
            return s_szFolder;
        }
        if (!PlatStorageMakeDir(szFolder)) {
            LogPrintf("Error : (TextureStreamGetLoaderDirectory) : cannot make %s\n", szFolder);
            return s_szFolder;
        }
    }
    // Each step left room for the separator.
    const size_t uLength = strlen(szFolder);
    memcpy(s_szFolder, szFolder, uLength);
    s_szFolder[uLength] = '/';
    s_szFolder[uLength + 1] = '\0';
    return s_szFolder;
}

// The installed loader on the loader folder and the name: the folder is the start of the
// path handed over, so the process's working folder never changes.
RwTexture* RunLoader(const char* pszName)
{
    const char* pszFolder = TextureStreamGetLoaderDirectory();
    char szPath[kLoaderPathBytes];
    const int iLength = snprintf(szPath, sizeof(szPath), "%s%s", pszFolder, pszName);
    if (iLength <= 0 || (size_t)iLength >= sizeof(szPath))
        return NULL;
    RwTexture* pTexture = g_sStream.pfnLoader(szPath);
    // The loader names the texture by the path it read; the stream finds it by its name.
    if (pTexture != NULL)
        RwTextureSetName(pTexture, pszName);
    return pTexture;
}

// Whatever the dictionary's textures' counts say, they go with it.
RwTexture* ForceDestroyTexture(RwTexture* pTexture, void*)
{
    pTexture->iRefCount = 1;
    RwTextureDestroy(pTexture);
    return pTexture;
}

}  // namespace

const S_TextureStream* TextureStreamGetState(void)
{
    return &g_sStream;
}

int TextureStreamInit(void)
{
    g_sStream.iCount = 0;
    g_sStream.iTotal = 0;
    g_sStream.iBudget = kTextureStreamStartBudget;
    g_sStream.psFirst = g_sStream.psLast = NULL;
    g_sStream.szImagePath[0] = '\0';
    g_sStream.pDictionary = RwTexDictionaryCreate();
    g_iFailed = 0;
    return 1;
}

TextureStreamTexture* TextureStreamNodeAlloc(RwTexture* pTexture, TextureStreamTexture* psPrev,
                                             TextureStreamTexture* psNext)
{
    if (pTexture == NULL)
        return NULL;
    TextureStreamTexture* psEntry = (TextureStreamTexture*)RwMalloc(sizeof(TextureStreamTexture));
    if (psEntry == NULL)
        return NULL;
    memset(psEntry, 0, sizeof(*psEntry));
    psEntry->iCost = kTextureStreamCost;
    psEntry->iAge = 1;
    psEntry->pTexture = pTexture;
    psEntry->iKind = TEXSTREAM_STREAMABLE;
    FeCopyText(psEntry->szName, sizeof(psEntry->szName), RwTextureGetName(pTexture));
    psEntry->psPrev = psPrev;
    psEntry->psNext = psNext;
    return psEntry;
}

RwTexture* TextureStreamFindNamedTexture(const char* pszName)
{
    TextureStreamTexture* psEntry = pszName != NULL ? FindEntry(pszName) : NULL;
    if (psEntry == NULL)
        return NULL;
    if (psEntry->pTexture == NULL)
        LogPrintf("Error : (TextureStreamFindNamedTexture) : No Texture Here : %s!!!!\n", pszName);
    RaiseReference(psEntry);
    return psEntry->pTexture;
}

RwTexture* TextureStreamGetTexture(const char* pszName)
{
    RwTexDictionary* pDictionary = RwTexDictionaryGetCurrent();
    if (pszName == NULL)
        return NULL;
    // The entry keeps the name in 32 bytes; a longer request is taken as its first 31
    // characters, so that asking again finds what was loaded.
    char szName[kTextureStreamNameBytes];
    const bool bCut = !FeCopyText(szName, sizeof(szName), pszName);

    TextureStreamTexture* psEntry = FindEntry(szName);
    if (psEntry != NULL) {
        TextureStreamFindNamedTexture(szName);
        psEntry->iAge = 1;
        RwTexDictionarySetCurrent(pDictionary);
        return psEntry->pTexture;
    }

    if (bCut)
        LogPrintf("Error : (TextureStreamGetTexture) : the texture name \"%s\" is cut to %d characters\n", pszName,
                  kTextureStreamNameBytes - 1);
    const RwBool bMipmapping = RwTextureGetMipmapping();
    RwTexDictionarySetCurrent(NULL);
    RwImageSetPath(g_sStream.szImagePath);
    RwTexture* pTexture = g_sStream.pfnLoader != NULL ? RunLoader(szName) : NULL;
    RwTextureSetMipmapping(FALSE);
    if (pTexture == NULL)
        pTexture = RwTextureRead(szName, NULL);
    RwTextureSetMipmapping(bMipmapping);
    if (pTexture == NULL) {
        if (RememberFailure(szName))
            LogPrintf("Error : (TextureStreamGetTexture) : no texture %s could be read\n", szName);
        RwTexDictionarySetCurrent(pDictionary);
        return NULL;
    }

    if (g_sStream.pfnFilterTest != NULL && g_sStream.pfnFilterTest(szName) != 0)
        RwTextureSetFilterMode(pTexture, rwFILTERLINEAR);
    RwTextureSetAddressingU(pTexture, rwTEXTUREADDRESSCLAMP);
    RwTextureSetAddressingV(pTexture, rwTEXTUREADDRESSCLAMP);
    constexpr int32_t kLoadReferences = 4;
    pTexture->iRefCount += kLoadReferences;

    psEntry = TextureStreamNodeAlloc(pTexture, g_sStream.psLast, NULL);
    if (psEntry == NULL) {
        LogPrintf("[TextureString] : Error : (TextureStreamGetTexture) : Failed to allocate TextureStreamTexture!!!\n");
        for (int32_t i = 0; i <= kLoadReferences; ++i)
            RwTextureDestroy(pTexture);
        RwTexDictionarySetCurrent(pDictionary);
        return NULL;
    }
    psEntry->iHeld = 1 + kLoadReferences;
    FeCacheAppend(&g_sStream, psEntry);

    psEntry->iAge = 1;
    RwTexDictionarySetCurrent(pDictionary);
    return pTexture;
}

RwTexture* TextureStreamGetLockedTexture(const char* pszName)
{
    RwTexture* pTexture = TextureStreamGetTexture(pszName);
    TextureStreamLock(pszName);
    return pTexture;
}

void TextureStreamTouch(const char* pszName)
{
    TextureStreamTexture* psEntry = pszName != NULL ? FindEntry(pszName) : NULL;
    if (psEntry != NULL)
        psEntry->iAge = 1;
}

void TextureStreamLock(const char* pszName)
{
    TextureStreamTexture* psEntry = pszName != NULL ? FindEntry(pszName) : NULL;
    if (psEntry != NULL)
        psEntry->iKind = TEXSTREAM_LOCKED;
}

int TextureStreamUpdate(void)
{
    TextureStreamTexture* psEntry = g_sStream.psFirst;
    while (psEntry != NULL) {
        TextureStreamTexture* psNext = psEntry->psNext;
        if (g_sStream.iTotal > g_sStream.iBudget && psEntry->iAge < 0 && psEntry->iKind == TEXSTREAM_STREAMABLE)
            TexstreamDropEntry(psEntry);
        psEntry = psNext;
    }
    for (psEntry = g_sStream.psFirst; psEntry != NULL; psEntry = psEntry->psNext) {
        if (psEntry->pTexture == NULL)
            LogPrintf("Error : (TextureStreamUpdate) : S.N.A.F.U!!!!\n");
        RaiseReference(psEntry);
        if (psEntry->iKind == TEXSTREAM_STREAMABLE)
            --psEntry->iAge;
    }
    return 0;
}

void TextureStreamSetBudget(int32_t iBytes)
{
    const int32_t iOld = g_sStream.iBudget;
    g_sStream.iBudget = iBytes;
    if (iBytes < iOld)
        TextureStreamUpdate();
}

int TextureStreamFlush(void)
{
    while (g_sStream.psFirst != NULL)
        TexstreamDropEntry(g_sStream.psFirst);
    g_sStream.iCount = 0;
    g_sStream.iTotal = 0;
    g_sStream.psFirst = g_sStream.psLast = NULL;
    g_iFailed = 0;
    return 1;
}

int TextureStreamShutdown(void)
{
    TextureStreamFlush();
    if (g_sStream.pDictionary != NULL) {
        RwTexDictionaryForAllTextures(g_sStream.pDictionary, ForceDestroyTexture, NULL);
        RwTexDictionaryDestroy(g_sStream.pDictionary);
        g_sStream.pDictionary = NULL;
    }
    return 1;
}

void TextureStreamSetImagePath(const char* pszPath)
{
    FeCopyText(g_sStream.szImagePath, sizeof(g_sStream.szImagePath), pszPath);
}

void TextureStreamSetLoader(TextureStreamLoaderFn pfnLoader)
{
    g_sStream.pfnLoader = pfnLoader;
}

void TextureStreamSetLoaderDirectory(const char* pszPath)
{
    FeCopyText(g_sStream.szLoaderDirectory, sizeof(g_sStream.szLoaderDirectory), pszPath);
    g_bLoaderDirectorySet = pszPath != NULL;
}

const char* TextureStreamGetLoaderDirectory(void)
{
    return g_bLoaderDirectorySet ? g_sStream.szLoaderDirectory : DefaultLoaderDirectory();
}

void TextureStreamSetFilterTest(TextureStreamFilterTestFn pfnTest)
{
    g_sStream.pfnFilterTest = pfnTest;
}
