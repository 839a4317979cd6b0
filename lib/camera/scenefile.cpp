// Scene objects by name, animations by name, and the start positions of a field-setting or
// cut-scene file: "Player <object> ... StartXZ <x> <z> ... NumAnim 1 <animation>" records.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/textfile/textfile.h"

namespace {

struct S_ObjectName {
    const char* pszName;
    int32_t iId;
};

const S_ObjectName kasObjectNames[] = {
    {"Fixed", -1},
    {"Batsman", 0},
    {"Non_striking_batsman", 1},
    {"Bowler", 258},
    {"Fielder_0", 515},
    {"Fielder_1", 516},
    {"Fielder_2", 517},
    {"Fielder_3", 518},
    {"Fielder_4", 519},
    {"Fielder_5", 520},
    {"Fielder_6", 521},
    {"Fielder_7", 522},
    {"Fielder_8", 523},
    {"Wicket_Keeper", 780},
    {"Umpire", 1037},
    {"Umpire_2", 1038},
    {"Ball", 262144},
    {"Stumps-Batting_end", 8388608},
    {"Stumps-Bowler's_end", 8388609},
    {"None", -2},
};

constexpr int kAnimationNameSlots = 2000;
constexpr int kAnimationNumbers = 600;

bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        const int la = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca;
        const int lb = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
        if (la != lb)
            return false;
    }
    return *a == *b;
}

// Whether the scene's animation registry has named any animation yet.
bool RegistryLoaded(const S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return false;
    for (int i = 0; i < kAnimationNumbers; ++i)
        if (psEngine->AnimationList[kAnimationNameSlots + i] != NULL)
            return true;
    return false;
}

// The name of animation i: the registry's once it has loaded (NULL for a slot without one).
// Before any load the fixed file table stands in: its names are the ones the registry
// will give, and the fielding code reads field files with or without a loaded match.
const char* AnimationName(const S_GameEngine* psEngine, bool bRegistry, int i, char* pszBuffer, size_t uBytes)
{
    if (bRegistry)
        return static_cast<const char*>(psEngine->AnimationList[kAnimationNameSlots + i]);
    const S_AnimationFile* psFile = i < ANIM_COUNT ? AnimationFileGet(i) : NULL;
    if (psFile == NULL)
        return NULL;
    snprintf(pszBuffer, uBytes, "%s.anm", psFile->pszStem);
    return pszBuffer;
}

// Skips tokens up to and including the word; false at the end of the text.
bool SkipTo(S_TextFile* psFile, char* pszToken, const char* pszWord)
{
    for (;;) {
        const int iKind = TextFileGetToken(pszToken, psFile);
        if (iKind == TEXT_TOKEN_END)
            return false;
        if (strcmp(pszToken, pszWord) == 0)
            return true;
    }
}

// A number token as a finite value.
bool ReadNumber(S_TextFile* psFile, char* pszToken, float* pfOut)
{
    const int iKind = TextFileGetToken(pszToken, psFile);
    if (iKind != TEXT_TOKEN_REAL && iKind != TEXT_TOKEN_INTEGER)
        return false;
    char* pszEnd = NULL;
    const float f = strtof(pszToken, &pszEnd);
    if (pszEnd == pszToken || !std::isfinite(f))
        return false;
    *pfOut = f;
    return true;
}

}  // namespace

int SceneObjectIdFromName(const char* pszName)
{
    if (pszName == NULL)
        return -2;
    for (const S_ObjectName& r : kasObjectNames)
        if (strcmp(r.pszName, pszName) == 0)
            return r.iId;
    return -2;
}

int FindAnimationByName(const char* pszName)
{
    if (pszName == NULL)
        return -1;
    const S_GameEngine* psEngine = theGameEngine();
    const bool bRegistry = RegistryLoaded(psEngine);
    char szBuffer[64];
    for (int i = 0; i < kAnimationNumbers; ++i) {
        const char* psz = AnimationName(psEngine, bRegistry, i, szBuffer, sizeof(szBuffer));
        if (psz != NULL && strcmp(psz, pszName) == 0)
            return i;
    }
    for (int i = 0; i < kAnimationNumbers; ++i) {
        const char* psz = AnimationName(psEngine, bRegistry, i, szBuffer, sizeof(szBuffer));
        if (psz != NULL && SameIgnoringCase(psz, pszName))
            return i;
    }
    return -1;
}

int CutSceneReadRecord(S_TextFile* psFile, S_StartRecord* psRecord)
{
    char szToken[kTextTokenBytes];
    if (!SkipTo(psFile, szToken, "Player") || TextFileGetToken(szToken, psFile) == TEXT_TOKEN_END)
        return 0;
    snprintf(psRecord->szObject, sizeof(psRecord->szObject), "%.63s", szToken);
    psRecord->iObjectId = SceneObjectIdFromName(szToken);
    psRecord->rX = psRecord->rZ = 0.0f;
    if (!SkipTo(psFile, szToken, "StartXZ"))
        return 0;
    psRecord->bPlace = ReadNumber(psFile, szToken, &psRecord->rX) && ReadNumber(psFile, szToken, &psRecord->rZ);
    // A record short of its numbers may have read its "NumAnim" already.
    if (strcmp(szToken, "NumAnim") != 0 && !SkipTo(psFile, szToken, "NumAnim"))
        return 0;
    if (TextFileGetToken(szToken, psFile) == TEXT_TOKEN_END)
        return 0;
    psRecord->bOneAnim = strcmp(szToken, "1") == 0;
    if (TextFileGetToken(szToken, psFile) == TEXT_TOKEN_END)
        return 0;
    psRecord->iAnim = FindAnimationByName(szToken);
    return 1;
}

int CutSceneReadStartPositionsFrom(S_TextFile* psFile, float* pfXs, float* pfZs, int32_t* piAnims)
{
    int iRecords = 0;
    S_StartRecord s;
    while (CutSceneReadRecord(psFile, &s)) {
        const int iSlot = s.iObjectId & 0xFF;
        if (!s.bOneAnim)
            LogPrintf("warn\n");
        // Only the fielders' and the keeper's places are kept; any other object would
        // choose an index of the caller's arrays by the file's text.
        if (s.iObjectId <= 0 || iSlot < kSceneFirstFielderSlot || iSlot > kSceneKeeperSlot) {
            LogPrintf("Error : (CutSceneReadStartPositions) : object %s is not a fielder, record skipped!\n",
                      s.szObject);
            continue;
        }
        if (!s.bPlace) {
            LogPrintf("Error : (CutSceneReadStartPositions) : no start position for slot %d, record skipped!\n", iSlot);
            continue;
        }
        pfXs[iSlot] = s.rX;
        pfZs[iSlot] = s.rZ;
        piAnims[iSlot] = s.iAnim;
        ++iRecords;
    }
    return iRecords;
}

int CutSceneReadStartPositions(char* pszPath, float* pfXs, float* pfZs, int32_t* piAnims)
{
    if (pszPath == NULL || pfXs == NULL || pfZs == NULL || piAnims == NULL)
        return 0;
    for (char* p = pszPath; *p != '\0'; ++p)
        if (*p == '/')
            *p = '\\';
    S_TextFile sFile = {};
    if (TextFileOpen(&sFile, pszPath) != 0) {
        LogPrintf("Error : (CutSceneReadStartPositions) : cannot read %s, the field stays as it was!\n", pszPath);
        TextFileClose(&sFile);
        return 0;
    }
    CutSceneReadStartPositionsFrom(&sFile, pfXs, pfZs, piAnims);
    TextFileClose(&sFile);
    return 0;
}
