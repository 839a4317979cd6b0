// How the bat sits in a batsman's hand through each animation: keys read from the grip file
// at match load, found around a time and blended into one grip.
#include "lib/scene/batheld/batheld_local.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/src/plcore/plcore.h"
#include "engine/tool/quat/quat.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/system/log/log.h"

namespace {

// Loads bat grip keys for each animation from a text file and answers, for an animation and a
// time, the pose blended from the keys around it. BatHeldReadKeys gathers records in working
// arrays, copies them into s_aTables and sets s_iAnimationsWithKeys, which the key searches test
// first. A query picks its two keys in BatHeldFindKeys and mixes them in BatHeldBlendKeys; the
// player versions first take animation and time from his controller. Keys must be loaded before a
// query can succeed, and a new load frees the old ones. The finders return 0 or a negative code,
// BatHeldInterpolateKey and BatHeldPlayerPose 1 or 0.
struct S_BatHeldTable {
    // Zero exactly when pKeys is null: both are set together on load and cleared together on
    // unload.
    int32_t iCount;
    S_BatHeldKey* pKeys;
};

S_BatHeldTable s_aTables[kBatHeldAnimations];
int s_iAnimationsWithKeys = 0;  // 0: no file loaded

struct S_BatHeldWord {
    const char* pszWord;
    uint32_t uBits;
};

const S_BatHeldWord kaDirections[] = {
    {"HM_DEFAULT", HM_DEFAULT},
    {"HM_UPWARD", HM_UPWARD},
    {"HM_FORWARD", HM_FORWARD},
};

const S_BatHeldWord kaHands[] = {
    {"HM_RHAND", HM_RHAND}, {"HM_LHAND", HM_LHAND}, {"HM_2HANDS", HM_2HANDS}, {"HM_RARM", HM_RARM},
    {"HM_LARM", HM_LARM},   {"HM_2ARMS", HM_2ARMS}, {"HM_RFOOT", HM_RFOOT},   {"HM_LFOOT", HM_LFOOT},
    {"HM_2FEET", HM_2FEET}, {"HM_2LEGS", HM_2LEGS},
};

template <size_t N>
const S_BatHeldWord* BatHeldFindWord(const S_BatHeldWord (&aWords)[N], const char* pszWord)
{
    for (const S_BatHeldWord& w : aWords)
        if (strcmp(w.pszWord, pszWord) == 0)
            return &w;
    return NULL;
}

// Reads tokens one after another; once the text has ended every further read fails.
struct S_BatHeldReader {
    S_TextFile* psFile;
    char szToken[kTextTokenBytes];
    bool bEnded;

    bool Next()
    {
        if (bEnded)
            return false;
        const int iKind = TextFileGetToken(szToken, psFile);
        if (iKind == -1 || iKind == TEXT_TOKEN_END) {
            bEnded = true;
            szToken[0] = '\0';
            return false;
        }
        return true;
    }

    // A number that does not read as a finite decimal counts as 0, so no key carries an
    // infinity or a NaN into the blends.
    bool NextReal(float* pfOut)
    {
        if (!Next())
            return false;
        // strtof takes the leading number, so "1.5x" reads as 1.5 and a plain word as 0. The token
        // is used up either way; false means only that the text has ended.
        const float f = strtof(szToken, NULL);
        *pfOut = std::isfinite(f) ? f : 0.0f;
        return true;
    }
};

// The first animation whose name is the word, or -1.
int BatHeldFindAnimation(S_GameEngine* psEngine, const char* pszName)
{
    for (int n = 0; n < kBatHeldAnimations; ++n) {
        const char* pszAnim = static_cast<const char*>(psEngine->AnimationList[kAnimNameSlots + n]);
        if (pszAnim != NULL && strcmp(pszAnim, pszName) == 0)
            return n;
    }
    return -1;
}

// One record after its "BEGIN" and name; false when the text ends inside it.
bool BatHeldReadRecord(S_BatHeldReader* psReader, S_BatHeldKey* psKey, uint32_t* puMode)
{
    if (!psReader->Next() || !psReader->NextReal(&psKey->fTime) || !psReader->Next())
        return false;
    // A known direction word replaces the whole mode, clearing older hand bits before the hand
    // word is or-ed in. An unknown one leaves the mode as the record before it set it.
    if (const S_BatHeldWord* w = BatHeldFindWord(kaDirections, psReader->szToken))
        *puMode = w->uBits;
    if (!psReader->Next())
        return false;
    if (const S_BatHeldWord* w = BatHeldFindWord(kaHands, psReader->szToken))
        *puMode |= w->uBits;
    psKey->uMode = *puMode;
    if (!psReader->Next() || !psReader->NextReal(&psKey->fOffset) || !psReader->Next() ||
        !psReader->NextReal(&psKey->fBoneFraction) || !psReader->Next())
        return false;
    // A key without a slide along the bone has none, whatever word stands in its place.
    psKey->fDeltaDist = 0.0f;
    // With DeltaDist present, its number follows and one more word must be read to reach the label
    // of the rotation. Without it, the word already in szToken is that label. Either way the next
    // three tokens are the angles.
    if (strcmp(psReader->szToken, "DeltaDist") == 0 &&
        (!psReader->NextReal(&psKey->fDeltaDist) || !psReader->Next()))
        return false;
    return psReader->NextReal(&psKey->fRotateX) && psReader->NextReal(&psKey->fRotateY) &&
           psReader->NextReal(&psKey->fRotateZ);
}

}  // namespace

int BatHeldReadKeys(S_GameEngine* psEngine, S_TextFile* psFile, const char* pszPath)
{
    if (s_iAnimationsWithKeys > 0)
        UnloadBatHeldKeys(psEngine);
    if (psEngine == NULL || psFile == NULL)
        return 0;
    // Working room for 100 keys, made for an animation when its first record is read: most
    // animations have no grips.
    S_BatHeldKey* apWorking[kBatHeldAnimations] = {};
    int aiCounts[kBatHeldAnimations] = {};
    S_BatHeldReader sReader{psFile, {}, false};
    uint32_t uMode = 0;
    bool bCut = false;
    while (sReader.Next()) {
        // Passing over other words also brings the reader back in step after a skipped record:
        // what is left of it is read here until the next BEGIN.
        if (strcmp(sReader.szToken, "BEGIN") != 0)
            continue;
        if (!sReader.Next())
            break;
        const int n = BatHeldFindAnimation(psEngine, sReader.szToken);
        if (n < 0) {
            DebugTrace("LoadBatHeldKeys: Unknow Animation Name %s!!!!!!!!!", sReader.szToken);
            continue;
        }
        if (aiCounts[n] >= kBatHeldMaxKeys)
            continue;
        S_BatHeldKey sKey{};
        // The record cut short is dropped whole, while the complete ones before it are still
        // stored below.
        if (!BatHeldReadRecord(&sReader, &sKey, &uMode)) {
            bCut = true;
            break;
        }
        if (apWorking[n] == NULL)
            apWorking[n] = static_cast<S_BatHeldKey*>(RwMalloc(sizeof(S_BatHeldKey) * kBatHeldMaxKeys));
        if (apWorking[n] == NULL) {
            LogPrintf("Error : (LoadBatHeldKeys) : no memory for the keys of animation %d\n", n);
            continue;
        }
        // Counts grow only here, so a count above 0 guarantees that the working room was
        // allocated.
        apWorking[n][aiCounts[n]++] = sKey;
    }

    int iLoaded = 0;
    for (int n = 0; n < kBatHeldAnimations; ++n) {
        if (aiCounts[n] == 0)
            continue;
        const S_BatHeldKey* pWorking = apWorking[n];
        S_BatHeldKey* pKeys = static_cast<S_BatHeldKey*>(RwMalloc(sizeof(S_BatHeldKey) * aiCounts[n]));
        if (pKeys == NULL) {
            LogPrintf("Error : (LoadBatHeldKeys) : no memory for the keys of animation %d\n", n);
            continue;
        }
        memcpy(pKeys, pWorking, sizeof(S_BatHeldKey) * aiCounts[n]);
        s_aTables[n].pKeys = pKeys;
        s_aTables[n].iCount = aiCounts[n];
        DebugTrace("Anim %d [%s]", n, static_cast<const char*>(psEngine->AnimationList[kAnimNameSlots + n]));
        for (int k = 0; k < aiCounts[n]; ++k) {
            const S_BatHeldKey& s = pKeys[k];
            DebugTrace("\tKey %d, Time %f, Mode 0x%x, %f %f %f %f %f %f", k, s.fTime, s.uMode, s.fOffset,
                       s.fBoneFraction, s.fDeltaDist, s.fRotateX, s.fRotateY, s.fRotateZ);
        }
        ++iLoaded;
    }
    for (S_BatHeldKey* p : apWorking)
        if (p != NULL)
            RwFree(p);
    s_iAnimationsWithKeys = iLoaded;
    DebugTrace("Total %d AnimBatHeldKey loaded from file %s.", iLoaded, pszPath);
    if (bCut)
        LogPrintf("Error : (LoadBatHeldKeys) : %s ends inside a record, %d animations have grips!\n",
                  pszPath != NULL ? pszPath : "", iLoaded);
    else if (iLoaded == 0)
        LogPrintf("Error : (LoadBatHeldKeys) : %s holds no grip!\n", pszPath != NULL ? pszPath : "");
    return iLoaded;
}

void LoadBatHeldKeys(S_GameEngine* psEngine, const char* pszPath)
{
    // The old keys go even if the new file then fails to open, so a failed load leaves no grips,
    // not those of the previous file.
    if (s_iAnimationsWithKeys > 0)
        UnloadBatHeldKeys(psEngine);
    S_TextFile sFile;
    if (pszPath == NULL || TextFileOpen(&sFile, pszPath) != 0)
        return;  // no file, no grips: every lookup answers -1
    BatHeldReadKeys(psEngine, &sFile, pszPath);
    TextFileClose(&sFile);
}

int UnloadBatHeldKeys(S_GameEngine* psEngine)
{
    (void)psEngine;
    for (S_BatHeldTable& s : s_aTables) {
        if (s.pKeys != NULL)
            RwFree(s.pKeys);
        s.pKeys = NULL;
        s.iCount = 0;
    }
    s_iAnimationsWithKeys = 0;
    return 0;
}

int BatHeldGetKeyCount(int iAnim)
{
    return iAnim >= 0 && iAnim < kBatHeldAnimations ? s_aTables[iAnim].iCount : 0;
}

int BatHeldFindKeys(S_BatHeldKey* psPrev, S_BatHeldKey* psNext, S_GameEngine* psEngine, int iAnim, float fTime)
{
    if (s_iAnimationsWithKeys <= 0)
        return -1;
    // Keys of an animation that is not loaded cannot be placed against its length.
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (pAnim == NULL || s_aTables[iAnim].iCount <= 0)
        return -2;
    float x = fTime;
    // Written as a negation so that a NaN time also ends up at the duration; a plain x > fDuration
    // would let it through.
    if (!(x <= pAnim->fDuration))
        x = pAnim->fDuration;
    if (x < 0.0f)
        x = 0.0f;
    const S_BatHeldTable& sTable = s_aTables[iAnim];
    S_BatHeldKey sPrev = sTable.pKeys[0];
    S_BatHeldKey sNext = sTable.pKeys[0];
    sPrev.fTime = -9999.0f;
    sNext.fTime = 9999.0f;
    bool bPrev = false, bNext = false;
    for (int k = 0; k < sTable.iCount; ++k) {
        const S_BatHeldKey& s = sTable.pKeys[k];
        // Both searches include equality, so a key exactly at x serves as previous and next. With
        // keys at 0, 10 and 20, x = 12 gives 10 and 20, while x = 10 gives 10 twice.
        if (s.fTime <= x && s.fTime >= sPrev.fTime) {
            sPrev = s;
            bPrev = true;
        }
        if (s.fTime >= x && s.fTime <= sNext.fTime) {
            sNext = s;
            bNext = true;
        }
        // Stopping early relies on keys standing in ascending time; the reader keeps them in file
        // order and does not sort.
        if (bPrev && bNext)
            break;
    }
    // Outside the span of the keys the nearest one stands on both sides: with keys at 5 and 10, x
    // = 2 gives 5 twice and x = 12 gives 10 twice.
    if (bPrev && !bNext)
        sNext = sPrev;
    else if (bNext && !bPrev)
        sPrev = sNext;
    *psPrev = sPrev;
    *psNext = sNext;
    return 0;
}

namespace {

// The animation and time of the player's current controller; -3 when he has none playing.
int BatHeldPlayerAnimation(S_GameEngine* psEngine, int iSlot, int* piAnim, float* pfTime)
{
    const S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
    const S_AnimationControl* psControl = psPlayer != NULL ? psPlayer->pAC : NULL;
    if (psControl == NULL || psControl->pCurrent == NULL)
        return -3;
    *piAnim = psControl->pCurrent->iAnim;
    *pfTime = psControl->fTime;
    return 0;
}

}  // namespace

// Returns -1 when no grips are loaded and -3 when the player has no current animation; otherwise
// the result of BatHeldFindKeys, which may be -2.
int BatHeldFindPlayerKeys(S_BatHeldKey* psPrev, S_BatHeldKey* psNext, S_GameEngine* psEngine, int iSlot)
{
    if (s_iAnimationsWithKeys <= 0)
        return -1;
    int iAnim = 0;
    float fTime = 0.0f;
    if (BatHeldPlayerAnimation(psEngine, iSlot, &iAnim, &fTime) != 0)
        return -3;
    return BatHeldFindKeys(psPrev, psNext, psEngine, iAnim, fTime);
}

RtQuat* BatHeldQuatSlerp(RtQuat* pqOut, const RtQuat* pq1, const RtQuat* pq2, float t)
{
    RtQuat qTo = *pq2;  // the caller's quaternion is not turned over
    engineQuatSlerp(pqOut, pq1, &qTo, t);
    return pqOut;
}

namespace {

void BatHeldKeyRotation(RtQuat* pqOut, const S_BatHeldKey& s)
{
    static const RwV3d kvX{1.0f, 0.0f, 0.0f}, kvY{0.0f, 1.0f, 0.0f}, kvZ{0.0f, 0.0f, 1.0f};
    RwMatrix m;
    memset(&m, 0, sizeof(m));
    // RwMatrixRotate takes degrees. The first call replaces the matrix and the next two are
    // applied after it, so the turns go X, then Y, then Z; another order would give another grip.
    RwMatrixRotate(&m, &kvX, s.fRotateX, rwCOMBINEREPLACE);
    RwMatrixRotate(&m, &kvY, s.fRotateY, rwCOMBINEPOSTCONCAT);
    RwMatrixRotate(&m, &kvZ, s.fRotateZ, rwCOMBINEPOSTCONCAT);
    m.pos = RwV3d{0.0f, 0.0f, 0.0f};
    RtQuatConvertFromMatrix(pqOut, &m);
}

}  // namespace

S_BatHeldPose* BatHeldBlendKeys(S_BatHeldPose* psOut, const S_BatHeldKey* psA, const S_BatHeldKey* psB, float t)
{
    // Offsets of 4 and 8 at t = 0.25 give 0.75 * 4 + 0.25 * 8 = 5. The mode of the keys is not
    // blended.
    const float u = 1.0f - t;
    psOut->fOffset = u * psA->fOffset + t * psB->fOffset;
    psOut->fBoneFraction = u * psA->fBoneFraction + t * psB->fBoneFraction;
    psOut->fDeltaDist = u * psA->fDeltaDist + t * psB->fDeltaDist;
    RtQuat qA, qB;
    // Rotations are mixed as quaternions because angles do not average: 350 and 10 degrees would
    // give 180, though they lie only 20 apart.
    BatHeldKeyRotation(&qA, *psA);
    BatHeldKeyRotation(&qB, *psB);
    BatHeldQuatSlerp(&psOut->qRotation, &qA, &qB, t);
    return psOut;
}

int BatHeldInterpolateKey(S_BatHeldPose* psOut, S_GameEngine* psEngine, int iAnim, float fTime)
{
    S_BatHeldKey sPrev, sNext;
    if (BatHeldFindKeys(&sPrev, &sNext, psEngine, iAnim, fTime) < 0)
        return 0;
    const float d = sNext.fTime - sPrev.fTime;
    float t = 0.0f;
    // Equal or nearly equal key times keep t at 0 and so avoid a division by zero; an exact hit or
    // a time outside the keys ends here. Keys at 2 and 6 with fTime 3 give t = 1 / 4 = 0.25.
    if (d > 0.001f) {
        t = (fTime - sPrev.fTime) / d;
        // The keys were chosen for the time clamped to the animation, but fTime is the caller's
        // own. With a duration of 10, keys at 8 and 12 and fTime 14, t would be 1.5 and is held at
        // 1.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    BatHeldBlendKeys(psOut, &sPrev, &sNext, t);
    return 1;
}

int BatHeldPlayerPose(S_BatHeldPose* psOut, S_GameEngine* psEngine, int iSlot)
{
    if (s_iAnimationsWithKeys <= 0)
        return 0;
    int iAnim = 0;
    float fTime = 0.0f;
    // On any failure psOut is left unwritten, so the caller must check for 1 before using the
    // pose.
    if (BatHeldPlayerAnimation(psEngine, iSlot, &iAnim, &fTime) != 0)
        return 0;
    return BatHeldInterpolateKey(psOut, psEngine, iAnim, fTime);
}
