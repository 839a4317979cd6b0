// Camera option files: the named shots of "CameraName ... CameraBegin ..." blocks read into
// a counted list, found by name and applied to the camera director as its next entry.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/src/plcore/plcore.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/match/rain/rain.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/textfile/textfile.h"

namespace {

// Turns camera text into shots and shots into director entries. CameraLoadOptions opens a file and
// CameraLoadOptionsFrom reads its blocks into heap records owned by the list; scene files read
// single shots through SceneReadCameraShot, and both ways share ReadShotBody. CameraSet restarts
// the smoothing, looks a shot up with CameraFind and passes it to CameraApply, which sets the fog
// and fills the director's next entry. Freeing or reloading the list ends the life of every
// pointer CameraFind gave out.
struct S_FacingWord {
    const char* pszName;   // as camera files write it; scene files put "CAMID_" before it
    int32_t iValue;
};

// Words are matched whole and in this exact case.
const S_FacingWord kasFacingWords[] = {
    {"DEFAULT", CAMID_DEFAULT},          {"FACE_X_AXIS", CAMID_FACE_X_AXIS},
    {"FACE_Z_AXIS", CAMID_FACE_Z_AXIS},  {"FACE_NX_AXIS", CAMID_FACE_NX_AXIS},
    {"FACE_NZ_AXIS", CAMID_FACE_NZ_AXIS},
};
constexpr char kszFacingPrefix[] = "CAMID_";

// Fog density by the match's sky kind (index), and in rain.
constexpr int kaiFogLevelBySky[] = {1, 2, 1, 3, 4, 4};
// Rain overrides the sky table once its level is above kFogRainLevel.
constexpr int kFogLevelInRain = 6;
constexpr float kFogRainLevel = 0.01f;

// Returns the caller's own buffer, which the next read overwrites, so a word must be converted
// before another is fetched.
const char* NextToken(S_TextFile* psFile, char* pszToken)
{
    TextFileGetToken(pszToken, psFile);
    return pszToken;
}

void SkipToken(S_TextFile* psFile, char* pszToken) { TextFileGetToken(pszToken, psFile); }

float NextReal(S_TextFile* psFile, char* pszToken) { return CameraRealFrom(NextToken(psFile, pszToken)); }
int32_t NextInteger(S_TextFile* psFile, char* pszToken) { return CameraIntegerFrom(NextToken(psFile, pszToken)); }

int32_t FacingFromWord(const char* pszWord, bool bPrefixed)
{
    // In a scene file "CAMID_FACE_X_AXIS" is looked up as "FACE_X_AXIS"; a word there without the
    // prefix gives the default even if the rest would match.
    if (bPrefixed) {
        if (strncmp(pszWord, kszFacingPrefix, sizeof(kszFacingPrefix) - 1) != 0)
            return CAMID_DEFAULT;
        pszWord += sizeof(kszFacingPrefix) - 1;
    }
    for (const S_FacingWord& r : kasFacingWords)
        if (strcmp(r.pszName, pszWord) == 0)
            return r.iValue;
    return CAMID_DEFAULT;
}

int32_t BlendFromWord(const char* pszWord)
{
    if (strcmp(pszWord, "Interpolate") == 0)
        return CAMBLEND_LINEAR;
    if (strcmp(pszWord, "Smooth") == 0)
        return CAMBLEND_SMOOTH;
    // Any other word, a misspelt one included, means a cut.
    return CAMBLEND_CUT;
}

int32_t DampenFromWord(const char* pszWord)
{
    if (strcmp(pszWord, "Target") == 0)
        return CAMDAMPEN_TARGET;
    if (strcmp(pszWord, "Position") == 0)
        return CAMDAMPEN_POSITION;
    if (strcmp(pszWord, "Both") == 0)
        return CAMDAMPEN_BOTH;
    // As with blends, an unknown word is not an error and turns dampening off.
    return CAMDAMPEN_NONE;
}

// Everything after the block's first word, each value behind a key word that is skipped
// unread; the shot's start time (scene files) back.
float ReadShotBody(S_CameraShot* psShot, S_TextFile* psFile, char* pszToken, bool bSceneFile)
{
    // The order of the fields is fixed and the key words are not compared, so a value left out of
    // the file shifts everything after it by one token.
    SkipToken(psFile, pszToken);
    const float fStart = NextReal(psFile, pszToken);
    SkipToken(psFile, pszToken);
    psShot->GOID_position = SceneObjectIdFromName(NextToken(psFile, pszToken));
    // Three numbers follow the object name behind a single key word, here and for the target.
    for (float& f : psShot->pos)
        f = NextReal(psFile, pszToken);
    SkipToken(psFile, pszToken);
    psShot->GOID_target = SceneObjectIdFromName(NextToken(psFile, pszToken));
    for (float& f : psShot->target)
        f = NextReal(psFile, pszToken);
    SkipToken(psFile, pszToken);
    psShot->FOV = NextReal(psFile, pszToken);
    SkipToken(psFile, pszToken);
    for (float& f : psShot->TargetDXYZ)
        f = NextReal(psFile, pszToken);
    SkipToken(psFile, pszToken);
    psShot->direction = FacingFromWord(NextToken(psFile, pszToken), bSceneFile);
    SkipToken(psFile, pszToken);
    psShot->blendMode = BlendFromWord(NextToken(psFile, pszToken));
    SkipToken(psFile, pszToken);
    psShot->blendDuration = NextReal(psFile, pszToken);
    SkipToken(psFile, pszToken);
    psShot->dampenMode = DampenFromWord(NextToken(psFile, pszToken));
    SkipToken(psFile, pszToken);
    psShot->dampenValue = NextReal(psFile, pszToken);
    SkipToken(psFile, pszToken);
    psShot->Blur = NextInteger(psFile, pszToken);

    // The fog pair is optional: anything else is the block's end word, read again below.
    const uint32_t uMark = psFile->position;
    // Set before looking for the key word, so a block without the pair has its fog switched off.
    psShot->FogType = 0;
    psShot->FogDepth = 0.0f;
    if (strcmp(NextToken(psFile, pszToken), "FogType") == 0) {
        psShot->FogType = static_cast<int16_t>(NextInteger(psFile, pszToken));
        SkipToken(psFile, pszToken);
        psShot->FogDepth = NextReal(psFile, pszToken);
    } else {
        // Going back lets the skip below take the end word in both cases. Without it that skip
        // would swallow the next "CameraName" and the following camera would be missed.
        psFile->position = uMark;
    }
    SkipToken(psFile, pszToken);
    return fStart;
}

// Passes over anything between blocks and stops just behind "CameraName", so the caller's next
// token is the name itself.
bool SkipToName(S_TextFile* psFile, char* pszToken)
{
    for (;;) {
        if (TextFileGetToken(pszToken, psFile) == TEXT_TOKEN_END)
            return false;
        if (strcmp(pszToken, "CameraName") == 0)
            return true;
    }
}

int ListCount(const S_CameraList* psList)
{
    const int iCount = psList->iCount;
    // Held within the array, so loops over the list stay in bounds whatever iCount says.
    return iCount < 0 ? 0 : (iCount > kCameraListCapacity ? kCameraListCapacity : iCount);
}

int FogLevel(void)
{
    if (RainGetLevel() > kFogRainLevel)
        return kFogLevelInRain;
    // Being unsigned, a negative sky turns into a huge index and fails the range test. Sky 3 gives
    // level 3, sky 5 gives 4, and 6 or above gives 1.
    const uint32_t uSky = MatchGetRecord()->m_iSky;
    return uSky < sizeof(kaiFogLevelBySky) / sizeof(kaiFogLevelBySky[0]) ? kaiFogLevelBySky[uSky] : 1;
}

}  // namespace

// Decimal text read as far as it goes; 0 for a token that does not begin with a number,
// and for one too large to hold (a camera never stands at infinity).
float CameraRealFrom(const char* psz)
{
    // p only looks ahead past a sign and a point to be sure a digit follows, since strtof would
    // also accept words such as "inf" and "nan". The conversion itself starts from psz: "-.5"
    // gives -0.5, "12abc" gives 12 and "." gives 0.
    const char* p = psz;
    if (*p == '-' || *p == '+')
        ++p;
    if (p[0] == '.')
        ++p;
    if (*p < '0' || *p > '9')
        return 0.0f;
    const float f = strtof(psz, NULL);
    // A number such as 1e99 overflows to infinity and comes back as 0.
    return std::isfinite(f) ? f : 0.0f;
}

// Whole numbers: a fraction is cut off, and values beyond 32 bits are held at its limits.
int32_t CameraIntegerFrom(const char* psz)
{
    // strtoll stops at the first character that does not fit, so "7.9" gives 7 and a plain word
    // gives 0. It saturates at its own limits, so even a number too long for 64 bits reaches the
    // right clamp below.
    const long long ll = strtoll(psz, NULL, 10);
    if (ll > INT32_MAX)
        return INT32_MAX;
    if (ll < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(ll);
}

int CameraReadShot(S_CameraShot* psShot, S_TextFile* psFile)
{
    if (psShot == NULL || psFile == NULL)
        return 0;
    char szToken[kTextTokenBytes];
    // On failure the shot is left as it was, but the token has been used up.
    if (strcmp(NextToken(psFile, szToken), "CameraBegin") != 0)
        return 0;
    // Cleared first so that fields the reader does not set are zero.
    memset(psShot, 0, sizeof(*psShot));
    ReadShotBody(psShot, psFile, szToken, false);
    return 1;
}

// Unlike CameraReadShot it skips the block's first word unchecked and expects facing words with
// their prefix. The start time comes back as the result; 0 is also the answer when either pointer
// is NULL.
float SceneReadCameraShot(S_CameraShot* psShot, S_TextFile* psFile)
{
    if (psShot == NULL || psFile == NULL)
        return 0.0f;
    char szToken[kTextTokenBytes];
    SkipToken(psFile, szToken);
    memset(psShot, 0, sizeof(*psShot));
    return ReadShotBody(psShot, psFile, szToken, true);
}

int CameraFreeOptions(S_CameraList* psList)
{
    if (psList == NULL)
        return 0;
    const int iCount = ListCount(psList);
    // Goes through every slot rather than the first iCount, so a record is freed even if the count
    // does not cover it. Clearing the slots makes a second call harmless.
    for (S_CameraOption*& psOption : psList->apOptions) {
        if (psOption != NULL)
            RwFree(psOption);
        psOption = NULL;
    }
    psList->iCount = 0;
    return iCount;
}

// The list must be zeroed before its first load, because any slot that is not NULL is taken for a
// record and freed. Returns the number of cameras kept, including those read before an error ended
// the loop.
int CameraLoadOptionsFrom(S_CameraList* psList, S_TextFile* psFile)
{
    if (psList == NULL)
        return 0;
    // Cameras of an earlier read are given back rather than lost.
    CameraFreeOptions(psList);
    if (psFile == NULL)
        return 0;
    char szToken[kTextTokenBytes];
    while (SkipToName(psFile, szToken)) {
        if (TextFileGetToken(szToken, psFile) == TEXT_TOKEN_END)
            break;
        // Each camera is put together on the stack, and a record is allocated only after its shot
        // has been read, so a broken block leaves nothing to free.
        S_CameraOption sOption;
        memset(&sOption, 0, sizeof(sOption));
        if (strlen(szToken) >= sizeof(sOption.CameraName))
            LogPrintf("Error : (CameraLoadOptions) : camera name %s is too long, cut to %d characters!\n", szToken,
                      kCameraNameBytes - 1);
        // The last byte stays zero from the memset, so a name that is too long is cut but still
        // terminated. It is then found only under its cut form.
        memcpy(sOption.CameraName, szToken, sizeof(sOption.CameraName) - 1);
        if (!CameraReadShot(&sOption.sShot, psFile)) {
            LogPrintf("Error : (CameraLoadOptions) : camera %s has no CameraBegin, %d cameras read!\n",
                      sOption.CameraName, psList->iCount);
            // Reading stops here, and the cameras already in the list remain.
            break;
        }
        if (psList->iCount >= kCameraListCapacity) {
            LogPrintf("Error : (CameraLoadOptions) : more than %d cameras, %s ignored!\n", kCameraListCapacity,
                      sOption.CameraName);
            // This block has already been read to its end, so the loop goes on cleanly and reports
            // each further camera as ignored.
            continue;
        }
        // Without a running engine the allocator is not called, and the case is handled as having
        // no memory.
        S_CameraOption* psRecord =
            RwEngineInstance != NULL ? static_cast<S_CameraOption*>(RwMalloc(sizeof(S_CameraOption))) : NULL;
        if (psRecord == NULL) {
            LogPrintf("Error : (CameraLoadOptions) : no memory for camera %s, %d cameras read!\n",
                      sOption.CameraName, psList->iCount);
            break;
        }
        *psRecord = sOption;
        // The count grows only together with a filled slot, so the slots below it hold records.
        psList->apOptions[psList->iCount++] = psRecord;
    }
    return psList->iCount;
}

int CameraLoadOptions(S_CameraList* psList, const char* pszPath)
{
    if (psList == NULL)
        return 0;
    // Zeroed because TextFileClose is also called on it when there was no path and nothing was
    // opened.
    S_TextFile sFile = {};
    if (pszPath == NULL || TextFileOpen(&sFile, pszPath) != 0) {
        LogPrintf("Error : (CameraLoadOptions) : cannot read %s, no cameras!\n", pszPath != NULL ? pszPath : "");
        // A failed load empties the list; cameras of an earlier file do not live on.
        CameraFreeOptions(psList);
        TextFileClose(&sFile);
        return 0;
    }
    const int iCount = CameraLoadOptionsFrom(psList, &sFile);
    TextFileClose(&sFile);
    if (iCount == 0)
        LogPrintf("Error : (CameraLoadOptions) : %s holds no camera!\n", pszPath);
    return iCount;
}

S_CameraShot* CameraFind(S_CameraList* psList, const char* pszName)
{
    if (psList == NULL || pszName == NULL)
        return NULL;
    const int iCount = ListCount(psList);
    for (int i = 0; i < iCount; ++i) {
        S_CameraOption* psOption = psList->apOptions[i];
        // With duplicate names the one read first wins. The result points into the list's own
        // record and is not a copy.
        if (psOption != NULL && strcmp(psOption->CameraName, pszName) == 0)
            return &psOption->sShot;
    }
    return NULL;
}

int CameraSet(S_CameraList* psList, const char* pszName)
{
    S_GameEngine* psEngine = theGameEngine();
    // The smoothing restarts even when the name turns out to be unknown; in that case the director
    // and the fog are left as they were.
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
        CameraSmoothResetPlayer(NULL, psEngine, iSlot);
    CameraSmoothResetBall(NULL, psEngine);
    const S_CameraShot* psShot = CameraFind(psList, pszName);
    if (psShot == NULL)
        return 0;
    // The shot is mirrored when the match's z direction is -1.
    CameraApply(pszName, psShot, theGame()->iZDir == -1);
    return 1;
}

void CameraApply(const char* pszName, const S_CameraShot* psShot, int bMirrored)
{
    if (psShot == NULL)
        return;
    S_GameEngine* psEngine = theGameEngine();
    // Fog is settled before the director is looked at, so it changes even when there is no
    // director to take the shot. The depth comes from the shot, the level from the weather.
    if (psShot->FogType > 0)
        engineWeatherWiseFogOn(psEngine, psShot->FogDepth, FogLevel());
    else
        engineWeatherWiseFogOff(psEngine);

    S_CameraDirector* psDirector = theGame()->pCameraDirector;
    if (psDirector == NULL)
        return;
    CameraDirectorDropCurrent(psDirector);
    RwMatrix mCamera;
    // The matrix and zoom are stored as a pair and marked valid. If the camera has no matrix, the
    // values from before are kept.
    if (CameraMainMatrix(psEngine, &mCamera)) {
        psDirector->mPrev = mCamera;
        psDirector->fPrevZoom = engineCameraGetZoom(psEngine);
        psDirector->iPrevValid = 1;
    }

    // Checked before it is used as an index; a position outside the array starts again at slot 0.
    if (psDirector->iWrite < 0 || psDirector->iWrite >= kCameraDirectorEntries)
        psDirector->iWrite = 0;
    S_CameraDirectorEntry* psEntry = &psDirector->asEntries[psDirector->iWrite];
    psEntry->iState = 1;
    // A plain cut clears all four values. If either mode is set they are copied as they stand, so
    // a cut with dampening keeps its blend duration in the entry.
    if (psShot->blendMode != CAMBLEND_CUT || psShot->dampenMode != CAMDAMPEN_NONE) {
        psEntry->iBlendMode = psShot->blendMode;
        psEntry->fBlendDuration = psShot->blendDuration;
        psEntry->iDampenMode = psShot->dampenMode;
        psEntry->fDampenValue = psShot->dampenValue;
    } else {
        psEntry->iBlendMode = CAMBLEND_CUT;
        psEntry->fBlendDuration = 0.0f;
        psEntry->iDampenMode = CAMDAMPEN_NONE;
        psEntry->fDampenValue = 0.0f;
    }
    // Slots are used again, so the time and name of the shot that was here before must not carry
    // over.
    psEntry->fBlendTime = 0.0f;
    memset(psEntry->szName, 0, sizeof(psEntry->szName));
    if (pszName != NULL)
        strncpy(psEntry->szName, pszName, sizeof(psEntry->szName) - 1);
    psEntry->iMirror = bMirrored ? -1 : 1;
    psEntry->vTargetOffset = {psShot->TargetDXYZ[0], psShot->TargetDXYZ[1], psShot->TargetDXYZ[2]};

    // The facing sits above the low byte and the low byte is 1: direction 0 gives 1 and direction
    // 3 gives 769.
    const int32_t iPriority = psShot->direction * 256 + 1;
    const RwV3d vPos = {psShot->pos[0], psShot->pos[1], psShot->pos[2]};
    const RwV3d vTarget = {psShot->target[0], psShot->target[1], psShot->target[2]};
    // The same three numbers have two meanings: with a fixed position they are a point in the
    // world, with an object they are side, height and forward distances from it.
    const float fSide = vPos.x, fHeight = vPos.y, fForward = vPos.z;
    const int32_t iPosition = psShot->GOID_position, iTarget = psShot->GOID_target;
    // Any id other than GOID_FIXED and GOID_NONE counts as an object; it is not checked here
    // whether that object exists.
    const bool bPositionObject = iPosition != GOID_FIXED && iPosition != GOID_NONE;
    const bool bTargetObject = iTarget != GOID_FIXED && iTarget != GOID_NONE;
    // The pair of ids chooses the kind of entry. A fixed position with a player as target takes
    // the second branch, and two objects take the last, where the target's id is passed ahead of
    // the position's.
    if (iPosition == GOID_FIXED && iTarget == GOID_FIXED)
        CameraDirectorAddFixed(psDirector, iPriority, &vPos, &vTarget, psShot->FOV);
    else if (iPosition == GOID_FIXED && bTargetObject)
        CameraDirectorAddFixedLookAtObject(psDirector, iPriority, iTarget, &vPos, psShot->FOV);
    else if (iPosition == GOID_NONE && bTargetObject)
        CameraDirectorAddLookAtObject(psDirector, iPriority, iTarget, psShot->FOV);
    else if (bPositionObject && iTarget == GOID_NONE)
        CameraDirectorAddFollowObject(psDirector, iPriority, iPosition, fSide, fHeight, fForward, psShot->FOV);
    else if (bPositionObject && iTarget == GOID_FIXED)
        CameraDirectorAddFollowObjectFixedTarget(psDirector, iPriority, &vTarget, iPosition, fSide, fHeight, fForward,
                                                 psShot->FOV);
    else if (bPositionObject && bTargetObject)
        CameraDirectorAddTrackObjects(psDirector, iPriority, iTarget, iPosition, fSide, fHeight, fForward,
                                      psShot->FOV);
    // Any other pair writes nothing: with the shown entry dropped the camera stays put.
}
