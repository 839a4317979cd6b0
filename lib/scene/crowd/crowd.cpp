// The venue's crowd: which texture and seat layout a match uses, the crowd's load into the
// scene record, and its clock, drawing and cheering through the match.
#include "lib/scene/crowd/crowd.h"

#include <cstdio>
#include <cstring>

#include "engine/world/world.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/paths/paths.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// The replay's playback state, linked after this module; without it nothing replays.
__attribute__((weak)) int ReplayIsPlayingNormally(void);

namespace {

// Builds a match's crowd into the engine's Crowd entry, then runs and frees it through that entry.
// LoadCrowd does the building: it destroys the crowd of an earlier load, points the image path at
// a folder, reads the stand model and textures, fills the static blocks below and passes them to
// engineCreateCrowd, then drops its own model and textures. The clock, update and cheering calls
// reach the crowd through EntryCrowd and do nothing when the entry holds none. The blocks are
// shared by every load, so two loads must not overlap.
RwTexture* s_apCrowdTextures[kCrowdTextures];
S_CrowdPlacement s_sPlacement = {0.16f, 4, 5, {0.0f, 1.0f, 0.0f}, NULL};
S_CrowdTextures s_sTextures = {kCrowdTextures, 8, 16, s_apCrowdTextures};

// Idle: every section on row 0. Cheering: up through rows 3, 2, 1 and back.
S_CrowdAnimationRecord s_asAnimationRecords[kCrowdAnimations] = {
    {{1.0f, 5, NULL}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {{1.0f, 5, NULL}, {{3, 3, 3, 3}, {2, 2, 2, 2}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}},
};
// NULL until CrowdAnimationBlock has run, like paiFrames in the records, so take the animations
// through that function rather than from s_sAnimations directly.
RpCrowdAnimation* s_apAnimations[kCrowdAnimations];
S_CrowdAnimations s_sAnimations = {kCrowdAnimations, s_apAnimations};

// Team ids whose matches take the shared crowd texture whatever the match's length.
const int kSharedTextureTeams[] = {0, 1, 7, 13, 23, 27, 30, 32, 39, 43, 44, 45, 46, 47, 48, 59, 60, 61, 62};
// Venues whose stands are laid out at 3 seat rows per unit of v.
const int kThreeRowVenues[] = {1,  2,  5,  6,  7,  8,  9,  10, 13, 23, 24, 26, 27, 29, 33, 34, 35, 36,
                               37, 38, 41, 42, 46, 47, 48, 49, 50, 53, 54, 55, 56, 57, 58, 61, 64, 74, 76, 77};

template <size_t N>
bool Listed(const int (&aiList)[N], int iValue)
{
    for (int i : aiList)
        if (i == iValue)
            return true;
    return false;
}

// The crowd of the entry, when the entry holds one.
RpCrowd* EntryCrowd(S_GameEngine* psEngine)
{
    // Count and kind must both agree before the pointer is used; engineClearCrowd zeroes both, so
    // a cleared entry reads as no crowd.
    if (psEngine == NULL || psEngine->Crowd.iCount <= 0 || psEngine->Crowd.iKind != kCrowdEntryKind)
        return NULL;
    return psEngine->Crowd.pCrowd;
}

// The texture layout a crowd texture's size gives: 1 with the values, 0 for a size not known.
int TextureLayout(RwInt32 iWidth, RwInt32 iHeight, uint32_t* puColumns, uint32_t* puRows)
{
    // Each layout cuts the image into cells twice as tall as wide: 512x128 in 32 columns and 4
    // rows gives 16x32 pixels, 1024x512 in 16 and 4 gives 64x128.
    static const struct {
        RwInt32 iWidth, iHeight;
        uint32_t uColumns, uRows;
    } kLayouts[] = {{512, 128, 32, 4}, {512, 256, 16, 4}, {512, 512, 16, 8}, {1024, 256, 32, 4}, {1024, 512, 16, 4}};
    for (const auto& s : kLayouts) {
        if (s.iWidth == iWidth && s.iHeight == iHeight) {
            *puColumns = s.uColumns;
            *puRows = s.uRows;
            return 1;
        }
    }
    // The outputs stay untouched here, so with an unlisted size LoadCrowd goes on with the rows
    // and columns already in the texture block.
    return 0;
}

bool PackHolds(const char* pszPath)
{
    const RwFileFunctions* psFiles = RwOsGetFileInterface();
    // A file interface without an exists function counts as not holding the file, and LoadCrowd
    // then builds no crowd.
    return pszPath != NULL && psFiles->pfnExists != NULL && psFiles->pfnExists(pszPath);
}

}  // namespace

S_CrowdPlacement* CrowdPlacementBlock(void) { return &s_sPlacement; }
S_CrowdTextures* CrowdTextureBlock(void) { return &s_sTextures; }
S_CrowdAnimations* CrowdAnimationBlock(void)
{
    // Links each record to its own frame rows. Repeating this on every call is harmless, since the
    // same addresses are written again.
    for (int i = 0; i < kCrowdAnimations; ++i) {
        s_asAnimationRecords[i].sAnimation.paiFrames = s_asAnimationRecords[i].aaiRows;
        s_apAnimations[i] = &s_asAnimationRecords[i].sAnimation;
    }
    return &s_sAnimations;
}

int CrowdUsesSharedTexture(S_GameEngine* psEngine)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iVenue = pMatch->m_usStadium;
    // The venue is tested first and overrides the rest: at venue 40 the answer is 0 even when team
    // 7 plays.
    if (iVenue < 1 || iVenue > 31)
        return 0;
    for (const MATCHTEAM& sTeam : pMatch->m_asTeam) {
        // The id is unsigned; the bound keeps the cast to int from changing its value.
        if (sTeam.m_iTeamId <= 0x7FFFFFFFu && Listed(kSharedTextureTeams, static_cast<int>(sTeam.m_iTeamId)))
            return 1;
    }
    // With no listed team, the overs decide: at venue 12, a setting of 20 gives 1 and a setting of
    // -1 gives 0.
    return MatchSetupGetOvers() != -1 ? 1 : 0;
}

// Unlike the texture choice, this has no venue range: venue 77 is listed and gets 3 rows, while
// venue 12 is not and gets 5.
int CrowdUsesThreeSeatRows(void) { return Listed(kThreeRowVenues, MatchGetRecord()->m_usStadium) ? 1 : 0; }

RpClump* engineLoadCrowdBase(const char* pszPath)
{
    RpClump* pModel = engineLoadClump(pszPath);
    if (pModel == NULL) {
        LogPrintf(" - Unable to load crowd base, returning NULL\n");
        return NULL;
    }
    RwFrame* pFrame = RpClumpGetFrame(pModel);
    if (pFrame != NULL) {
        const RwV3d vHundredth = {0.01f, 0.01f, 0.01f};
        // Post-concatenation scales the frame's existing offset along with its axes, so a part
        // moved 100 units ends up 1 unit away.
        RwFrameScale(pFrame, &vHundredth, rwCOMBINEPOSTCONCAT);
        RwFrameUpdateObjects(pFrame);
    }
    return pModel;
}

RwTexture* engineLoadCrowdTexture(const char* pszName)
{
    // The bare name is looked up along the image path, so RwImageSetPath must have been called
    // before this.
    RwTexture* pTexture = RwTextureRead(pszName, NULL);
    if (pTexture == NULL) {
        LogPrintf(" - Unable to load crowd texture, returning NULL\n");
        return NULL;
    }
    RwTextureSetFilterMode(pTexture, rwFILTERLINEAR);
    RwTextureSetAutoMipmapping(TRUE);
    return pTexture;
}

RpCrowd* engineCreateCrowd(const S_CrowdPlacement* psPlacement, const S_CrowdTextures* psTextures,
                           const S_CrowdAnimations* psAnimations)
{
    // Only the blocks themselves are checked here; LoadCrowd makes sure that the base atomic and
    // both textures exist before it calls.
    if (psPlacement == NULL || psTextures == NULL || psAnimations == NULL)
        return NULL;
    RpCrowdParam sParam;
    sParam.pBase = psPlacement->pBase;
    sParam.uColumnsPerU = psPlacement->uColumnsPerU;
    sParam.uRowsPerV = psPlacement->uRowsPerV;
    sParam.vHeight = psPlacement->vHeight;
    sParam.fHeightScale = psPlacement->fHeightScale;
    sParam.uNumTextures = psTextures->uCount;
    sParam.uTextureColumns = psTextures->uColumns;
    sParam.uTextureRows = psTextures->uRows;
    sParam.ppTextures = psTextures->ppTextures;
    sParam.uNumAnimations = psAnimations->uCount;
    sParam.ppAnimations = psAnimations->ppAnimations;
    RpCrowd* pCrowd = RpCrowdCreate(&sParam);
    if (pCrowd != NULL) {
        RpCrowdSetCurrentTexture(pCrowd, 0);
        RpCrowdSetCurrentAnim(pCrowd, 0);
    }
    return pCrowd;
}

int LoadCrowd(S_GameEngine* psEngine, int iVenue)
{
    if (psEngine == NULL) {
        LogPrintf("Error : (LoadCrowd) : Invalid Engine Pointer Passed ( %p )!\n", static_cast<void*>(psEngine));
        return 0;
    }
    // A crowd of an earlier load would otherwise be lost with the entry.
    engineDestroyCrowd(psEngine);

    char szGround[kSceneFolderBytes];
    GetStadiumGroundPath(iVenue, szGround);
    if (CrowdUsesSharedTexture(psEngine)) {
        DebugTrace("Global Crowd Texture!");
        char szShared[kSceneFolderBytes];
        // Nothing is put between the root and the folder name, so the root must bring its own
        // trailing separator. The image path needs one at its end too, because the texture name is
        // appended to it.
        std::snprintf(szShared, sizeof(szShared), "%sStadiums%s", SceneDataRoot(), "\\");
        RwImageSetPath(szShared);
    } else {
        DebugTrace("Stadium Specific Crowd Texture!");
        RwImageSetPath(szGround);
    }

    // The returned string belongs to this function and has to be freed on both ways out below.
    char* pszPath = GetCrowdPath(iVenue, 0);
    if (!PackHolds(pszPath)) {
        if (pszPath != NULL)
            RwFree(pszPath);
        // A venue without a crowd file is not an error: the result is 1 and the entry stays empty.
        return 1;
    }
    RpClump* pBase = engineLoadCrowdBase(pszPath);
    S_CrowdPlacement* psPlacement = CrowdPlacementBlock();
    // The atomic is borrowed from the clump, so this pointer is good only until pBase is destroyed
    // further down.
    psPlacement->pBase = pBase != NULL ? engineGetFirstAtomic(pBase) : NULL;
    psPlacement->uColumnsPerU = 4;
    psPlacement->uRowsPerV = CrowdUsesThreeSeatRows() ? 3 : 5;

    S_CrowdTextures* psTextures = CrowdTextureBlock();
    psTextures->ppTextures[0] = engineLoadCrowdTexture("crowdandmaskmutesmall");
    psTextures->ppTextures[1] = engineLoadCrowdTexture("crowdandmaskmutesmall");
    // Only the first texture is measured, as both slots read the same image. Without a raster the
    // size is 0x0, which matches no layout and keeps the old values.
    if (psTextures->ppTextures[0] != NULL) {
        const RwRaster* pRaster = RwTextureGetRaster(psTextures->ppTextures[0]);
        const RwInt32 iWidth = pRaster != NULL ? RwRasterGetWidth(pRaster) : 0;
        const RwInt32 iHeight = pRaster != NULL ? RwRasterGetHeight(pRaster) : 0;
        DebugTrace("Crowd Texture Size %dX%d", iWidth, iHeight);
        TextureLayout(iWidth, iHeight, &psTextures->uColumns, &psTextures->uRows);
    }

    RpCrowd* pCrowd = NULL;
    if (psPlacement->pBase != NULL && psTextures->ppTextures[0] != NULL && psTextures->ppTextures[1] != NULL)
        pCrowd = engineCreateCrowd(psPlacement, psTextures, CrowdAnimationBlock());
    // Cleared before the clump goes, so the static block never keeps a pointer to a destroyed
    // atomic.
    psPlacement->pBase = NULL;

    // Gives up this load's hold on the textures whether or not a crowd was made, and empties the
    // slots for the next load.
    for (int i = 0; i < kCrowdTextures; ++i) {
        if (psTextures->ppTextures[i] != NULL)
            RwTextureDestroy(psTextures->ppTextures[i]);
        psTextures->ppTextures[i] = NULL;
    }
    if (pBase != NULL)
        RpClumpDestroy(pBase);

    // EntryCrowd needs kind and count as well as the pointer. If creation failed, the entry stays
    // as engineDestroyCrowd left it, and the function still returns 1.
    if (pCrowd != NULL) {
        psEngine->Crowd.iKind = kCrowdEntryKind;
        psEngine->Crowd.pCrowd = pCrowd;
        psEngine->Crowd.iCount = 1;
    } else {
        LogPrintf("Wah Wah Wah Wah Wah Wah Wah!\n");
    }
    LogPrintf("[LoadCrowd] : %s\n", pszPath);
    RwFree(pszPath);
    return 1;
}

// Forgets the crowd without destroying it. Calling this on an entry that still owns a crowd leaks
// it; engineDestroyCrowd is the one that frees.
void engineClearCrowd(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    psEngine->Crowd.iCount = 0;
    psEngine->Crowd.iKind = 0;
    psEngine->Crowd.pCrowd = NULL;
}

void engineDestroyCrowd(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    // The entry is cleared right after the destroy, so a second call finds no crowd and frees
    // nothing twice.
    if (RpCrowd* pCrowd = EntryCrowd(psEngine))
        RpCrowdDestroy(pCrowd);
    engineClearCrowd(psEngine);
}

void engineAddCrowdAnimTime(S_GameEngine* psEngine, float fStep)
{
    if (RpCrowd* pCrowd = EntryCrowd(psEngine))
        RpCrowdAddAnimTime(pCrowd, fStep);
}

void engineUpdateCrowds(S_GameEngine* psEngine)
{
    RpCrowd* pCrowd = EntryCrowd(psEngine);
    if (pCrowd == NULL)
        return;
    // Held playback freezes the crowd in the picture it shows.
    const bool bHeld = ReplayIsPlayingNormally != NULL && ReplayIsPlayingNormally() != 0;
    // FrameTime is read only after EntryCrowd has returned a crowd, which also proves that
    // psEngine is not NULL.
    if (!bHeld)
        engineAddCrowdAnimTime(psEngine, psEngine->FrameTime);
    // Runs even when the clock was not advanced.
    RpCrowdUpdate(pCrowd);
}

// Switches to animation 1 until StopCrowdCheering returns to 0. The result is 0 with or without a
// crowd, so it tells the caller nothing.
int StartCrowdCheering(S_GameEngine* psEngine)
{
    if (RpCrowd* pCrowd = EntryCrowd(psEngine))
        RpCrowdSetCurrentAnim(pCrowd, 1);
    return 0;
}

int StopCrowdCheering(S_GameEngine* psEngine)
{
    if (RpCrowd* pCrowd = EntryCrowd(psEngine))
        RpCrowdSetCurrentAnim(pCrowd, 0);
    return 0;
}
