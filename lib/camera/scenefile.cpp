// Scene files: objects and animations by name, the scene reader that fills the loaded scene
// list ("BEGIN" blocks of shots, an optional duration and player blocks), the scene table's
// paths, and the start positions of field-setting files ("Player <object> ... StartXZ <x>
// <z> ... NumAnim 1 <animation>" records), which share the player-block format.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/camera/scenetable.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/textfile/textfile.h"

namespace {

struct S_ObjectName {
    const char* pszName;
    int32_t iId;
};

// The low byte of a player's id is its slot, and the bits from 16 up are its kind: 515 is 0x203,
// slot 3, and 780 is 0x30C, slot 12. The ball's 262144 has 4 in those upper bits, so it is no
// player. Names are matched exactly, including case.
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

// The registry keeps its names in the same list as other entries, starting at this index, so
// animation 7 is named at 2007.
constexpr int kAnimationNameSlots = 2000;
constexpr int kAnimationNumbers = 600;

bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // Going through unsigned char keeps characters above 127 from becoming negative. Only A to
        // Z are folded, so 'A', 65, becomes 97, whatever the locale.
        const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        const int la = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca;
        const int lb = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
        if (la != lb)
            return false;
    }
    // Reached when either text ends. They are equal only if both end here, so "run" does not match
    // "run.anm".
    return *a == *b;
}

// Whether the scene's animation registry has named any animation yet.
bool RegistryLoaded(const S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return false;
    // One named slot is enough to count as loaded; an empty registry has to be scanned to its end.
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
    // Numbers past the file table have no name, though the callers ask for up to
    // kAnimationNumbers.
    const S_AnimationFile* psFile = i < ANIM_COUNT ? AnimationFileGet(i) : NULL;
    if (psFile == NULL)
        return NULL;
    // The name lives in the caller's buffer, so the next call overwrites it; it must be compared
    // before then.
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
        // The comparison is exact, and on success the word itself is left in the token buffer.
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
    // Text with no number in it, or one too large for a float, which strtof turns into infinity,
    // is refused. The output is then left untouched, and the refused token stays in the buffer for
    // the caller.
    if (pszEnd == pszToken || !std::isfinite(f))
        return false;
    *pfOut = f;
    return true;
}

// Paths are given with either slash; the pack names its files with backslashes.
void TurnSlashes(char* pszPath)
{
    for (char* p = pszPath; *p != '\0'; ++p)
        if (*p == '/')
            *p = '\\';
}

}  // namespace

int SceneObjectIdFromName(const char* pszName)
{
    // NULL and unknown names give -2, the same id as "None", so callers can't tell these cases
    // apart.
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
    // Decided once, so that both passes below search the same source of names.
    const bool bRegistry = RegistryLoaded(psEngine);
    char szBuffer[64];
    // An exact match anywhere wins over one that differs in case, even at a lower number, which is
    // why the whole range is searched twice.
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
    // Whatever is left of the previous record is skipped here, so a record does not have to be
    // read to its last token.
    if (!SkipTo(psFile, szToken, "Player") || TextFileGetToken(szToken, psFile) == TEXT_TOKEN_END)
        return 0;
    snprintf(psRecord->szObject, sizeof(psRecord->szObject), "%.63s", szToken);
    psRecord->iObjectId = SceneObjectIdFromName(szToken);
    // Zeroed first because ReadNumber leaves its output alone when it fails.
    psRecord->rX = psRecord->rZ = 0.0f;
    if (!SkipTo(psFile, szToken, "StartXZ"))
        return 0;
    // The second number is not read when the first fails. For "StartXZ NumAnim 1 run.anm" the
    // buffer therefore still holds "NumAnim", and skipping ahead again would run into the next
    // player's record.
    psRecord->bPlace = ReadNumber(psFile, szToken, &psRecord->rX) && ReadNumber(psFile, szToken, &psRecord->rZ);
    // A record short of its numbers may have read its "NumAnim" already.
    if (strcmp(szToken, "NumAnim") != 0 && !SkipTo(psFile, szToken, "NumAnim"))
        return 0;
    if (TextFileGetToken(szToken, psFile) == TEXT_TOKEN_END)
        return 0;
    // Only the text "1" counts. With another count the first animation is still the one taken, and
    // the caller logs a warning.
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
        // The slot is the id's low byte: Fielder_2, 517, gives slot 5.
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
        // A later record for the same slot replaces the earlier one, yet both are counted. The
        // animation can be -1 when its name is unknown.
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
    // The path is changed in place, so it must be writable memory and not a string literal.
    TurnSlashes(pszPath);
    S_TextFile sFile = {};
    if (TextFileOpen(&sFile, pszPath) != 0) {
        LogPrintf("Error : (CutSceneReadStartPositions) : cannot read %s, the field stays as it was!\n", pszPath);
        TextFileClose(&sFile);
        // The function returns 0 on success and failure alike, so failures show only in the log.
        // Slots without an accepted record keep what the caller put in the arrays.
        return 0;
    }
    if (CutSceneReadStartPositionsFrom(&sFile, pfXs, pfZs, piAnims) == 0)
        LogPrintf("Error : (CutSceneReadStartPositions) : %s places no fielder, the field stays as it was!\n", pszPath);
    TextFileClose(&sFile);
    return 0;
}

// ---------------------------------------------------------------------------------------
// The scene reader

namespace {

// Owns the camera and cast records of the last file read. Its arrays run in parallel: index i is
// the id, the cameras and the cast of one scene.
S_CutSceneList s_sSceneList;

// A duration of zero or below is kept but does not count as having one.
constexpr float kHasDurationAbove = 0.000001f;
constexpr float kNoFacialTime = 10000.0f;
constexpr float kDefaultBlendTime = 0.1f;

struct S_FlagWord {
    const char* pszWord;
    int32_t iBit;
};
const S_FlagWord kasFlagWords[] = {
    {"AC_PLAY", AC_PLAY}, {"AC_CYCLE", AC_CYCLE}, {"AC_LOOP", AC_LOOP}, {"AC_PAUSE", AC_PAUSE}, {"ASS_MIRROR", ASS_MIRROR},
};

// The token reader of one scene file: each token read into the buffer, empty at the end.
struct S_SceneTokens {
    S_TextFile* psFile;
    char szToken[kTextTokenBytes];
    bool bEnd;

    // The pointer returned is the token buffer itself, so the next read overwrites the text. At
    // the end it gives an empty string, which matches no key word, and bEnd stays set.
    const char* Next()
    {
        if (TextFileGetToken(szToken, psFile) == TEXT_TOKEN_END) {
            szToken[0] = '\0';
            bEnd = true;
        }
        return szToken;
    }
    // The token is consumed even when it does not match; a caller that still needs it must look in
    // szToken or move the file position back.
    bool NextIs(const char* pszWord) { return strcmp(Next(), pszWord) == 0; }
    float Real() { return CameraRealFrom(Next()); }
    int32_t Integer() { return CameraIntegerFrom(Next()); }
};

// A flags token: AC_PLAY and the bit of every flag word found anywhere inside it.
int32_t FlagsFromToken(const char* pszToken)
{
    int32_t iFlags = AC_PLAY;
    // Words may be joined in one token: "AC_LOOP|ASS_MIRROR" gives AC_PLAY, AC_LOOP and ASS_MIRROR
    // together.
    for (const S_FlagWord& r : kasFlagWords)
        if (strstr(pszToken, r.pszWord) != NULL)
            iFlags |= r.iBit;
    return iFlags;
}

// The player slot an object names, or -1 when it is no player (a fixed point, none, the
// ball, the stumps or an unknown name).
int PlayerSlotOfObject(int32_t iGoid)
{
    if (iGoid < 0 || (iGoid >> 16) != GOID_KIND_PLAYER)
        return -1;
    // Fielder_0, 515, gives slot 3. The bound matters because the result indexes the cast's player
    // array.
    const int iSlot = iGoid & 0xFF;
    return iSlot < kCutScenePlayers ? iSlot : -1;
}

// One player block after its "Player" word; the block is read whole into the record.
void ReadPlayerBlock(S_SceneTokens* psTok, S_CutScenePlayer* psPlayer)
{
    memset(psPlayer, 0, sizeof(*psPlayer));
    psPlayer->PlayerLOD = -1;
    psPlayer->sFacialKind = -1;
    psPlayer->fFacialTime = kNoFacialTime;
    // The optional parts are told apart by key word, while the other key words are skipped by
    // position without a check. Each path must therefore read exactly one key word beyond its
    // values, or every later value shifts by a token.
    if (strcmp(psTok->Next(), "TransSync") == 0) {
        psPlayer->TransSync = strcmp(psTok->Next(), "TRUE") == 0;
        if (strcmp(psTok->Next(), "PlayerLOD") == 0) {
            psPlayer->PlayerLOD = static_cast<int16_t>(psTok->Integer());
            // When PlayerLOD is present, the facial key word still has to be read; when it is
            // absent, the comparison above has already consumed it.
            psTok->Next();
        }
        const char* pszFacial = psTok->Next();
        psPlayer->sFacialKind = strcmp(pszFacial, "BLINK") == 0 ? 1 : (strcmp(pszFacial, "CHEER") == 0 ? 0 : -1);
        psPlayer->fFacialTime = psTok->Real();
        if (strcmp(psTok->Next(), "HeadTurn") == 0) {
            psPlayer->HeadTurn = strcmp(psTok->Next(), "TRUE") == 0;
            psTok->Next();
            const char* pszHand = psTok->Next();
            // 1 is the right hand, 2 the left, and 0 stands for another word.
            psPlayer->ucHand = strcmp(pszHand, "RightHand") == 0 ? 1 : (strcmp(pszHand, "LeftHand") == 0 ? 2 : 0);
            psPlayer->fHoldStart = psTok->Real();
            psPlayer->fHoldEnd = psTok->Real();
            psTok->Next();
        }
    }
    // The start time's key word has been read in every case above.
    psPlayer->fStartTime = psTok->Real();
    psTok->Next();
    psPlayer->StartX = psTok->Real();
    psPlayer->StartZ = psTok->Real();
    psTok->Next();
    int32_t iCount = psTok->Integer();
    if (iCount > CUTSCENE_MAX_ANIMS) {
        LogPrintf("Error : (CutSceneReadFile) : %d animations, only the first %d are kept!\n", iCount,
                  CUTSCENE_MAX_ANIMS);
        iCount = CUTSCENE_MAX_ANIMS;
    }
    // The count is limited before it is narrowed to 16 bits, and a negative one becomes 0, so the
    // loop stays inside asAnims.
    psPlayer->NumAnim = static_cast<int16_t>(iCount < 0 ? 0 : iCount);
    for (int i = 0; i < psPlayer->NumAnim; ++i) {
        S_CutSceneAnim& r = psPlayer->asAnims[i];
        r.iAnim = FindAnimationByName(psTok->Next());
        r.fAngle = psTok->Real();
        r.fBlendTime = kDefaultBlendTime;
        // This token is either "BlendTime" or already the flags. "run.anm 90 AC_LOOP" keeps the
        // default blend of 0.1, while "run.anm 90 BlendTime 0.2 AC_LOOP" reads two tokens more;
        // both leave the flags in szToken.
        if (strcmp(psTok->Next(), "BlendTime") == 0) {
            r.fBlendTime = psTok->Real();
            psTok->Next();
        }
        r.iFlags = FlagsFromToken(psTok->szToken);
    }
}

// One scene after its "BEGIN"; false when its records cannot be had.
bool ReadScene(S_SceneTokens* psTok, S_CutSceneList* psList)
{
    psTok->Next();
    const int32_t iId = psTok->Integer();
    psTok->Next();
    int32_t iCameras = psTok->Integer();
    if (iCameras > CUTSCENE_MAX_CAMERAS) {
        LogPrintf("Error : (CutSceneReadFile) : scene %d has %d cameras, only the first %d are kept!\n", iId, iCameras,
                  CUTSCENE_MAX_CAMERAS);
        iCameras = CUTSCENE_MAX_CAMERAS;
    }
    if (iCameras < 0)
        iCameras = 0;
    S_CutSceneCameras* psCameras =
        RwEngineInstance != NULL ? static_cast<S_CutSceneCameras*>(RwCalloc(1, sizeof(S_CutSceneCameras))) : NULL;
    S_CutSceneCast* psCast =
        RwEngineInstance != NULL ? static_cast<S_CutSceneCast*>(RwCalloc(1, sizeof(S_CutSceneCast))) : NULL;
    // Whichever record was obtained is freed, and the list is left as it was, so scenes read
    // earlier stay usable.
    if (psCameras == NULL || psCast == NULL) {
        LogPrintf("Error : (CutSceneReadFile) : no memory for scene %d, the reading stops!\n", iId);
        if (psCameras != NULL)
            RwFree(psCameras);
        if (psCast != NULL)
            RwFree(psCast);
        return false;
    }
    psCameras->numCamera = iCameras;
    // The shots are read straight from the file and not through psTok, so szToken is stale until
    // the next read.
    for (int i = 0; i < iCameras; ++i)
        psCameras->afStartTimes[i] = SceneReadCameraShot(&psCameras->asShots[i], psTok->psFile);

    // Marks the place before the optional duration, so that a different word can be given back and
    // read again by the player loop.
    const uint32_t uMark = psTok->psFile->position;
    psCast->iCount = kCutScenePlayers;
    psCast->bHasDuration = 0;
    psCast->fDuration = kCutSceneNoDuration;
    if (psTok->NextIs("Duration")) {
        psCast->fDuration = psTok->Real();
        psCast->bHasDuration = psCast->fDuration > kHasDurationAbove;
    } else {
        psTok->psFile->position = uMark;
        // The look ahead may have reached the end of the text, which no longer holds once the
        // position is moved back.
        psTok->bEnd = false;
    }

    // Blocks go into a temporary because the slot may turn out invalid; the tokens must be
    // consumed all the same for the next block to start in the right place.
    S_CutScenePlayer sPlayer;
    for (int iBlock = 0; iBlock < kCutScenePlayers; ++iBlock) {
        const char* pszWord = psTok->Next();
        if (strcmp(pszWord, "Player") != 0) {
            if (strcmp(pszWord, "END") != 0)
                LogPrintf("Error : (CutSceneReadFile) : scene %d: the players end at \"%s\", not \"END\" (check NumAnim)\n",
                          iId, pszWord);
            break;
        }
        const char* pszObject = psTok->Next();
        // The id and the name's copy are taken before the block is read, since pszObject points
        // into the token buffer that the reading overwrites.
        const int32_t iGoid = SceneObjectIdFromName(pszObject);
        char szObject[64];
        snprintf(szObject, sizeof(szObject), "%.63s", pszObject);
        ReadPlayerBlock(psTok, &sPlayer);
        const int iSlot = PlayerSlotOfObject(iGoid);
        if (iSlot < 0) {
            LogPrintf("Error : (CutSceneReadFile) : scene %d: \"%s\" is not a player, its block is dropped!\n", iId,
                      szObject);
            continue;
        }
        // A second block for the same player replaces the first.
        psCast->asPlayers[iSlot] = sPlayer;
    }

    // The scene joins the list only once it is fully read, and the list then owns both records.
    // The caller has already checked that there is room.
    const int i = psList->iCount++;
    psList->aiIds[i] = iId;
    psList->apCameras[i] = psCameras;
    psList->apCasts[i] = psCast;
    return true;
}

}  // namespace

S_CutSceneList* CutSceneGetList(void) { return &s_sSceneList; }

void CutSceneFreeList(void)
{
    S_CutSceneList* psList = &s_sSceneList;
    // Goes over every slot instead of iCount and then zeroes the list, so a second call finds only
    // NULL. Pointers handed out earlier by the find functions are dead after this.
    for (int i = 0; i < CUTSCENE_MAX_PER_LIST; ++i) {
        if (psList->apCameras[i] != NULL)
            RwFree(psList->apCameras[i]);
        if (psList->apCasts[i] != NULL)
            RwFree(psList->apCasts[i]);
    }
    memset(psList, 0, sizeof(*psList));
}

int CutSceneReadFileFrom(S_TextFile* psFile)
{
    // The old scenes go even when there is no file to read, so a failed load leaves an empty list
    // and not the previous one.
    CutSceneFreeList();
    if (psFile == NULL)
        return 0;
    S_SceneTokens sTok;
    sTok.psFile = psFile;
    sTok.bEnd = false;
    S_CutSceneList* psList = &s_sSceneList;
    for (;;) {
        // Skips to the next "BEGIN", passing over an "END" or other leftovers of the scene before
        // it.
        while (!sTok.bEnd && !sTok.NextIs("BEGIN")) {
        }
        if (sTok.bEnd)
            break;
        // Tested only after another "BEGIN" was found, so a file with exactly the maximum number
        // of scenes logs no error.
        if (psList->iCount >= CUTSCENE_MAX_PER_LIST) {
            LogPrintf("Error : (CutSceneReadFile) : more than %d scenes, the rest are not read!\n",
                      CUTSCENE_MAX_PER_LIST);
            break;
        }
        if (!ReadScene(&sTok, psList))
            break;
    }
    return psList->iCount;
}

int CutSceneReadFile(char* pszPath)
{
    CutSceneFreeList();
    if (pszPath == NULL)
        return 0;
    TurnSlashes(pszPath);
    S_TextFile sFile = {};
    if (TextFileOpen(&sFile, pszPath) != 0)
        LogPrintf("Error : (CutSceneReadFile) : cannot read %s, no scene is loaded!\n", pszPath);
    else if (CutSceneReadFileFrom(&sFile) == 0)
        LogPrintf("Error : (CutSceneReadFile) : %s holds no scene!\n", pszPath);
    TextFileClose(&sFile);
    // The return value is 0 in every case; whether scenes were loaded shows in the list's count.
    return 0;
}

S_CutSceneCameras* CutSceneFindCameras(S_GameEngine* psScene, int iId)
{
    // The id is the number after "BEGIN" in the loaded file, not a position in the scene table. If
    // two scenes share an id, the first one is returned.
    for (int i = 0; i < s_sSceneList.iCount; ++i)
        if (s_sSceneList.aiIds[i] == iId)
            return s_sSceneList.apCameras[i];
    return NULL;
}

S_CutSceneCast* CutSceneFindCast(S_GameEngine* psScene, int iId)
{
    for (int i = 0; i < s_sSceneList.iCount; ++i)
        if (s_sSceneList.aiIds[i] == iId)
            return s_sSceneList.apCasts[i];
    return NULL;
}

const S_CutSceneTableEntry* CutSceneTableGet(int iId)
{
    // Ids 0 and 1 do return an entry, with empty names, so a result other than NULL does not mean
    // that there is a file.
    return iId >= 0 && iId < kCutSceneTableEntries ? &kasCutSceneTable[iId] : NULL;
}

int CutSceneBuildPath(char* pszPath, size_t uBytes, int iId)
{
    if (pszPath == NULL || uBytes == 0)
        return 0;
    // Emptied first, so that a failure leaves an empty string and not an older path.
    pszPath[0] = '\0';
    const S_CutSceneTableEntry* psEntry = CutSceneTableGet(iId);
    if (psEntry == NULL || psEntry->pszFile[0] == '\0')
        return 0;
    const int iLength =
        snprintf(pszPath, uBytes, "%sScenes\\%s\\%s.opt", SceneDataRoot(), psEntry->pszFolder, psEntry->pszFile);
    // snprintf returns the length the full text needs without its terminator, so a value equal to
    // uBytes already means it was cut. A cut path is dropped, as it could name something else.
    if (iLength < 0 || static_cast<size_t>(iLength) >= uBytes) {
        pszPath[0] = '\0';
        return 0;
    }
    return 1;
}
