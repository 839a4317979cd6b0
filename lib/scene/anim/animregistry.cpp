// The animation registry: every player animation of a match loaded once into the scene
// record's AnimationList by its number, the bone-key cache built over them, and the face
// and flag morph sequences that make faces cheer and blink and flags wave.
#include <cstdio>
#include <cstring>

#include "lib/scene/anim/anim_local.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// Fills the engine's AnimationList, in which one number n leads to several things at fixed
// offsets: the animation at n, its file name at 2000 + n, and morph sequences from 1800 up.
// LoadAnimations drives a full load in a fixed order: release what is left over, create the
// bone-key cache, read each file, build the cache from the results, then load flag and face
// morphs. StartPlayerFaceMorph later picks one of those morphs for a player by face model. Load
// counts and file names are kept in statics shared by the functions.
constexpr int kAnimGroups = 25;
constexpr int kFaceModels = 25;
constexpr const char* kszErrorName = "<error loading animation>";

// Counts attempts per group, failed ones included, which is why the totals subtract s_iLoadErrors.
int s_aiGroupLoads[kAnimGroups];
int s_iLoadErrors;

// File names (stem + ".anm") of the table, made once: the name slots point at them.
char s_aszFileNames[ANIM_COUNT][32];
char s_aszGroupFolders[kAnimGroups][80];
bool s_bNamesMade = false;

// Runs its body once. The buffers must stay put afterwards, since registry name slots and callers
// of AnimationGroupFolder hold pointers into them.
void MakeNames(void)
{
    if (s_bNamesMade)
        return;
    for (int n = 0; n < ANIM_COUNT; ++n)
        snprintf(s_aszFileNames[n], sizeof(s_aszFileNames[n]), "%s.anm", AnimationFileGet(n)->pszStem);
    for (int g = 0; g < kAnimGroups; ++g) {
        // Group 0 has a folder of its own; the others derive theirs from the group name.
        if (g == 0)
            snprintf(s_aszGroupFolders[g], sizeof(s_aszGroupFolders[g]), "%s\\MCapCric\\players\\", PACK_DATA_ROOT);
        else
            snprintf(s_aszGroupFolders[g], sizeof(s_aszGroupFolders[g]), "%s\\MCapCric\\%s\\Anm\\", PACK_DATA_ROOT,
                     AnimationGroupName(g));
    }
    s_bNamesMade = true;
}

// Faces in face-model order: 1a to 1k, 2a to 2g, 3a to 3g.
const char* const kapszFaceCodes[kFaceModels] = {"1a", "1b", "1c", "1d", "1e", "1f", "1g", "1h", "1i",
                                                 "1j", "1k", "2a", "2b", "2c", "2d", "2e", "2f", "2g",
                                                 "3a", "3b", "3c", "3d", "3e", "3f", "3g"};
constexpr float kCheerScale = 1.5f;
constexpr float kBlinkScale = 0.25f;

// iIndex counts from the first morph slot, so 100 lands in registry slot 1900. Face morphs use
// indices 0 to 49 and do not collide with these.
struct S_FlagMorphFile {
    int iIndex;
    const char* pszFile;
    float fScale;
};
const S_FlagMorphFile kasFlagMorphs[4] = {
    {100, "flag_morph_M.dff", static_cast<float>(0.22 / 3.0)},
    {101, "flag_morph_L.dff", 0.22f},
    {102, "flag_morph_H.dff", 0.044f},
    {103, "flag_morph_N.dff", 0.22f},
};

// Replaces whatever the slot held, freeing the old sequence first. A failed load leaves the slot
// NULL, which StartPlayerFaceMorph reports as -2. The scale multiplies the duration read from the
// file: with 0.25 a duration of 2.0 becomes 0.5.
void LoadMorph(S_GameEngine* psEngine, int iIndex, const char* pszPath, float fScale)
{
    void** ppSlot = &psEngine->AnimationList[kAnimMorphSlots + iIndex];
    if (*ppSlot != nullptr) {
        engineFreeMorphAnim(static_cast<S_MorphAnim*>(*ppSlot));
        *ppSlot = nullptr;
    }
    S_MorphAnim* psMorph = engineLoadMorphAnim(pszPath);
    *ppSlot = psMorph;
    if (psMorph != nullptr)
        psMorph->duration *= fScale;
}

}  // namespace

const char* AnimationGroupFolder(int iGroup)
{
    if (iGroup < 0 || iGroup >= kAnimGroups)
        return nullptr;
    MakeNames();
    return s_aszGroupFolders[iGroup];
}

// The name slot keeps the pszFile pointer itself, not a copy, so the string must outlive the
// registry entry; callers here pass static buffers or literals.
void LoadAnimation(S_GameEngine* psEngine, int iAnim, int iGroup, const char* pszFile)
{
    if (psEngine == nullptr || iAnim < 0 || iAnim >= kAnimSlotsPerRange || iGroup < 0 || iGroup >= kAnimGroups ||
        pszFile == nullptr)
        return;
    char szPath[kPackPathBytes];
    const int iLength = snprintf(szPath, sizeof(szPath), "%s%s", AnimationGroupFolder(iGroup), pszFile);
    if (iAnim % 10 == 0)
        LogPrintf("\n[Loading] %d <%s>", iAnim, pszFile);
    RtAnimAnimation* pAnim = nullptr;
    // snprintf returns the length the full path needed, so a value at or above the buffer size
    // means it was cut short, and such a path is not opened.
    if (iLength > 0 && static_cast<size_t>(iLength) < sizeof(szPath))
        pAnim = engineLoadAnimation(psEngine, iAnim, szPath);
    if (pAnim == nullptr) {
        psEngine->AnimationList[kAnimNameSlots + iAnim] = const_cast<char*>(kszErrorName);
        ++s_iLoadErrors;
    } else {
        // Key frames are stored for all 25 nodes together, so 750 of them make 30 sampled frames.
        if (!AnimIsThirtyFrames(pAnim->iNumFrames / kAnimCachedNodes, pAnim->fDuration))
            LogPrintf("\n");
        psEngine->AnimationList[kAnimNameSlots + iAnim] = const_cast<char*>(pszFile);
    }
    ++s_aiGroupLoads[iGroup];
}

// Returns the number of animations that loaded, or 0 without an engine. A failed file does not
// stop the load: it is counted and its name slot gets the error text.
int LoadAnimations(S_GameEngine* psEngine)
{
    if (psEngine == nullptr)
        return 0;
    // A registry still loaded from before is released first rather than leaked.
    if (BoneKeyCacheGetSlot(0) != nullptr)
        engineUnLoadAllAnimations(psEngine);
    // Needed before the loop below, which passes s_aszFileNames directly.
    MakeNames();
    engineCreateBoneKeyCache();
    memset(s_aiGroupLoads, 0, sizeof(s_aiGroupLoads));
    s_iLoadErrors = 0;
    for (int n = 0; n < ANIM_COUNT; ++n)
        LoadAnimation(psEngine, n, AnimationFileGet(n)->iGroup, s_aszFileNames[n]);
    LogPrintf("\n\n\n\n");
    int iSum = 0;
    for (int g = 0; g < kAnimGroups; ++g) {
        if (s_iLoadErrors != 0)
            LogPrintf("%d in %s\n", s_aiGroupLoads[g], AnimationGroupFolder(g));
        iSum += s_aiGroupLoads[g];
    }
    if (s_iLoadErrors != 0)
        LogPrintf("%d Loaded, %d Errors !!!\n", iSum - s_iLoadErrors, s_iLoadErrors);
    else
        LogPrintf("%d Loaded, %d indices.\n", iSum, ANIM_COUNT);
    // Has to follow the loading loop, as the cache is built from the animations in the registry.
    // It visits all 600 slots, not just the ANIM_COUNT that were loaded.
    for (int n = 0; n < kAnimSlotsPerRange; ++n)
        engineBoneKeyCacheBuild(psEngine, n);
    // Takes a use of the base pose, so its expanded key frames exist from the start; a slot keeps
    // them while its use count is above 0.
    engineBoneKeyCacheAcquire(psEngine, ANIM_FIGURE_POSE);
    LogPrintf("read anims done again\n");
    LoadFlagMorphs(psEngine);
    LoadFaceMorphs(psEngine);
    return iSum - s_iLoadErrors;
}

// Answers 1 only for whole 25-node frames: 50 key frames pass, while 26, a single frame still
// holding the bat's node, do not.
int AnimationBasePoseReady(S_GameEngine* psEngine)
{
    const RtAnimAnimation* pBase = AnimRegistryGet(psEngine, ANIM_FIGURE_POSE);
    // Whole frames of every node: the pose primes each node from its own key.
    const bool bReady = pBase != nullptr && pBase->pFrames != nullptr && AnimHasStandardKeys(pBase) &&
                        pBase->iNumFrames >= kAnimCachedNodes && pBase->iNumFrames % kAnimCachedNodes == 0;
    return bReady ? 1 : 0;
}

// A small set of three animations, without building cache slots or loading morphs. The result is 0
// in every case, so it says nothing about success.
int LoadViewerAnimations(S_GameEngine* psEngine)
{
    if (psEngine == nullptr)
        return 0;
    engineCreateBoneKeyCache();
    LoadAnimation(psEngine, ANIM_FIGURE_POSE, 0, "figure_pose.anm");
    LoadAnimation(psEngine, ANIM_BASIC02, 1, "Basic02.anm");
    LoadAnimation(psEngine, ANIM_BASIC04D, 1, "Basic04d.anm");
    return 0;
}

void LoadFaceMorphs(S_GameEngine* psEngine)
{
    if (psEngine == nullptr)
        return;
    char szPath[kPackPathBytes];
    for (int iKind = 0; iKind < 2; ++iKind) {
        for (int f = 0; f < kFaceModels; ++f) {
            snprintf(szPath, sizeof(szPath), "%s\\Players\\Models\\FaceMorph\\face%s%s", PACK_DATA_ROOT,
                     kapszFaceCodes[f], iKind == 0 ? "_cheer.DFF" : "_blink.DFF");
            // Cheer and blink of one face sit side by side, even index for cheer and odd for
            // blink: face 2 gets 4 and 5.
            LoadMorph(psEngine, 2 * f + iKind, szPath, iKind == 0 ? kCheerScale : kBlinkScale);
        }
    }
}

void LoadFlagMorphs(S_GameEngine* psEngine)
{
    if (psEngine == nullptr)
        return;
    char szPath[kPackPathBytes];
    for (const S_FlagMorphFile& sFlag : kasFlagMorphs) {
        snprintf(szPath, sizeof(szPath), "%s\\MorphedFlags\\%s", PACK_DATA_ROOT, sFlag.pszFile);
        LoadMorph(psEngine, sFlag.iIndex, szPath, sFlag.fScale);
    }
}

// Models 5 to 29 map to faces 0 to 24, and 44, 46 and 48 share face 0; others give -1. Model 7
// with kind 1 is face 2, so 2 * 2 + 1 = 5, the blink of "1c".
int GetFaceMorphIndex(int iKind, int iFaceModel)
{
    if (iKind != 0 && iKind != 1)
        return -1;
    int iFace = -1;
    if (iFaceModel >= 5 && iFaceModel <= 29)
        iFace = iFaceModel - 5;
    else if (iFaceModel == 44 || iFaceModel == 46 || iFaceModel == 48)
        iFace = 0;
    if (iFace < 0)
        return -1;
    return 2 * iFace + iKind;
}

// Returns the morph index on success, -1 for a bad slot, kind or face model, and -2 when the
// sequence is not loaded. The player's fields are written only after these checks, so a refused
// call leaves a morph already under way untouched.
int StartPlayerFaceMorph(S_GameEngine* psEngine, int iSlot, int iKind, float fDuration)
{
    if (psEngine == nullptr || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return -1;
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    const int iIndex = GetFaceMorphIndex(iKind, psPlayer->aPartIds[1]);
    if (iIndex < 0)
        return -1;
    if (psEngine->AnimationList[kAnimMorphSlots + iIndex] == nullptr)
        return -2;
    psPlayer->iFaceMorphKind = iKind;
    psPlayer->iFaceMorphActive = 1;
    psPlayer->iFaceMorphIndex = iIndex;
    psPlayer->fFaceMorphDuration = fDuration;
    psPlayer->fFaceMorphTime = 0.0f;
    return iIndex;
}
