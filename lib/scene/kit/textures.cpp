// The players', shirt numbers' and bats' texture dictionaries of the scene record.
#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "platform/os/os.h"
#include "platform/storage/storage.h"

namespace {

constexpr size_t kBatPathBytes = 512;
constexpr const char* kBatNameFormat = "bat%02d";
constexpr const char* kBatFileFormat = "bat%02d.tga";

void DestroyDictionary(RwTexDictionary*& pDictionary)
{
    if (pDictionary != NULL)
        RwTexDictionaryDestroy(pDictionary);
    pDictionary = NULL;
}

// The dictionary of a path builder's path; NULL when the path cannot be made or not read.
RwTexDictionary* LoadDictionary(char* pszPath)
{
    if (pszPath == NULL)
        return NULL;
    RwTexDictionary* pDictionary = engineLoadTexDictionary(pszPath);
    RwFree(pszPath);
    return pDictionary;
}

// The front end's reader on the image of that name in the folder; the texture is named by
// the caller.
RwTexture* ReadBatImage(const char* pszFolder, const char* pszName)
{
    char szStem[kBatPathBytes];
    const int iLength = snprintf(szStem, sizeof(szStem), "%s%s", pszFolder, pszName);
    if (iLength <= 0 || static_cast<size_t>(iLength) >= sizeof(szStem))
        return NULL;
    return FeReadTexture(szStem);
}

// Whether the file at the native path holds exactly these bytes.
bool FileHolds(const char* pszNative, const void* pData, size_t uSize)
{
    PlatStorageFile* psFile = PlatStorageFileOpen(pszNative, "rb");
    if (psFile == NULL)
        return false;
    // One byte more than expected, so that a longer file is told apart.
    void* pHeld = RwMalloc(uSize + 1);
    const bool bSame = pHeld != NULL && PlatStorageFileRead(pHeld, 1, uSize + 1, psFile) == uSize &&
                       memcmp(pHeld, pData, uSize) == 0;
    if (pHeld != NULL)
        RwFree(pHeld);
    PlatStorageFileClose(psFile);
    return bSame;
}

// Puts bat n's image from the pack into the folder (its image there did not read), unless
// the file there already holds the same bytes: an image that cannot be read now would not
// read after the same bytes were written again, and every match load comes here. A copy is
// written beside its place and renamed into it only once every byte is written, so a
// failed copy leaves no empty or partial image behind. 1 when the image is in place.
int CopyBatImage(const char* pszFolder, int n)
{
    char szFile[32];
    snprintf(szFile, sizeof(szFile), kBatFileFormat, n);
    char szEntry[kPackPathBytes];
    const int iEntry = snprintf(szEntry, sizeof(szEntry), "%sBats\\%s", SceneDataRoot(), szFile);
    if (iEntry <= 0 || static_cast<size_t>(iEntry) >= sizeof(szEntry) || !hpf_exists(szEntry))
        return 0;
    char szTarget[kBatPathBytes];
    char szNative[kBatPathBytes];
    const int iTarget = snprintf(szTarget, sizeof(szTarget), "%s%s", pszFolder, szFile);
    if (iTarget <= 0 || static_cast<size_t>(iTarget) >= sizeof(szTarget) ||
        !PlatPathToNative(szTarget, szNative, sizeof(szNative)))
        return 0;

    S_HpfFile* psEntry = hpf_open(szEntry, "rb");
    if (psEntry == NULL)
        return 0;
    const size_t uSize = psEntry->uSize;
    void* pData = RwMalloc(uSize != 0 ? uSize : 1);
    const bool bRead = pData != NULL && hpf_read(pData, 1, uSize, psEntry) == uSize;
    hpf_close(psEntry);
    int bInPlace = 0;
    if (bRead && uSize != 0) {
        bInPlace = FileHolds(szNative, pData, uSize) ? 1 : 0;
        PlatStorageFile* psOut = bInPlace ? NULL : PlatStorageFileOpen(szNative, "wb");
        if (psOut != NULL) {
            const bool bWritten = PlatStorageFileWrite(pData, 1, uSize, psOut) == uSize;
            // Closing a replacement renames it into place only when nothing failed.
            bInPlace = PlatStorageFileClose(psOut) && bWritten ? 1 : 0;
        }
    }
    if (pData != NULL)
        RwFree(pData);
    if (!bInPlace)
        LogPrintf("(LoadBatTextures) : %s not copied to %s\n", szEntry, szNative);
    return bInPlace;
}

// The players' dictionary in place of the one there, the path builder's path read. The
// umpires' shirts ("ump", and "umpx" for a match with an overs limit) are among the players'
// textures, so the umpire dictionary is the players' dictionary and goes with it.
int ReplacePlayerTextures(S_GameEngine* psEngine, char* pszPath)
{
    UnloadPlayerTextures(psEngine);
    psEngine->pPlayersDictionary = LoadDictionary(pszPath);
    psEngine->pUmpireDictionary = psEngine->pPlayersDictionary;
    return psEngine->pPlayersDictionary != NULL ? 1 : 0;
}

}  // namespace

int LoadPlayerTextures(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    return ReplacePlayerTextures(psEngine, GetDataPath(SCENE_PLAYERS_DICTIONARY_FILE));
}

int LoadPlayerTextures2(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    return ReplacePlayerTextures(psEngine, GetSecondRootPath(SCENE_PLAYERS_ROSTER_DICTIONARY_FILE));
}

void UnloadPlayerTextures(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    DestroyDictionary(psEngine->pPlayersDictionary);
    psEngine->pUmpireDictionary = NULL;
}

int LoadKitNumbers(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    const bool bTest = MatchGetRecord()->m_sOversLimit == -1 || MatchSetupIsPractice();
    // A dictionary left by a load without its unload would only be lost.
    DestroyDictionary(psEngine->pNumbersDictionary);
    psEngine->pNumbersDictionary =
        LoadDictionary(GetDataPath(bTest ? SCENE_NUMBERS_T_DICTIONARY_FILE : SCENE_NUMBERS_DICTIONARY_FILE));
    return psEngine->pNumbersDictionary != NULL ? 1 : 0;
}

int UnloadKitNumbers(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->pNumbersDictionary == NULL)
        return 0;
    DestroyDictionary(psEngine->pNumbersDictionary);
    return 1;
}

int CopyBatImages(const char* pszFolder)
{
    if (pszFolder == NULL || pszFolder[0] == '\0')
        return 0;
    int iInPlace = 0;
    for (int n = 1; n <= kBatTextures; ++n)
        iInPlace += CopyBatImage(pszFolder, n);
    return iInPlace;
}

int LoadBatTextures(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return 0;
    DestroyDictionary(psEngine->pBatsDictionary);
    RwTexDictionary* pBats = RwTexDictionaryCreate();
    if (pBats == NULL) {
        LogPrintf("Error : (LoadBatTextures) : no texture dictionary!\n");
        return 0;
    }
    // The images are found by whole paths in the texture folder; the process's working
    // folder is never changed.
    const char* pszFolder = TextureStreamGetLoaderDirectory();
    if (pszFolder != NULL && pszFolder[0] != '\0') {
        for (int n = 1; n <= kBatTextures; ++n) {
            char szName[16];
            snprintf(szName, sizeof(szName), kBatNameFormat, n);
            RwTexture* pTexture = ReadBatImage(pszFolder, szName);
            if (pTexture == NULL && CopyBatImage(pszFolder, n))
                pTexture = ReadBatImage(pszFolder, szName);
            if (pTexture == NULL)
                continue;
            RwTextureSetName(pTexture, szName);
            RwTexDictionaryAddTexture(pBats, pTexture);
        }
    }
    psEngine->pBatsDictionary = pBats;
    return 1;
}

void UnloadBatTextures(S_GameEngine* psEngine)
{
    if (psEngine != NULL)
        DestroyDictionary(psEngine->pBatsDictionary);
}
