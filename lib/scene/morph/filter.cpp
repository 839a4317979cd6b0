// Texture filtering of the match world's models, worlds and dictionaries.
#include <cstring>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/morph/morph.h"
#include "lib/system/log/log.h"

namespace {

// Serves both the clump and the world walk, with pData pointing at the caller's mode. Returning
// the material on both paths keeps the walk going, so an untextured material is logged and passed
// over without ending it.
RpMaterial* FilterMaterial(RpMaterial* pMaterial, void* pData)
{
    const int iMode = *static_cast<const int*>(pData);
    RwTexture* pTexture = RpMaterialGetTexture(pMaterial);
    if (pTexture == NULL) {
        DebugTrace("[MATERIAL ERROR] Material error has occured when setting filter mode");
        return pMaterial;
    }
    DebugTrace("filter mode for %s", RwTextureGetName(pTexture));
    // Foliage cut-outs smear into halos when their alpha edges are filtered.
    const bool bTree = strstr(RwTextureGetName(pTexture), "tree") != NULL;
    // Mode 1 is RenderWare's nearest sampling, with no blending between texels; the name test is
    // case-sensitive.
    RwTextureSetFilterMode(pTexture, bTree ? 1 : iMode);
    return pMaterial;
}

RpAtomic* FilterAtomic(RpAtomic* pAtomic, void* pData)
{
    // An atomic without geometry has no materials to visit, and the walk moves on.
    if (RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic))
        RpGeometryForAllMaterials(pGeometry, FilterMaterial, pData);
    return pAtomic;
}

RwTexture* SetTextureMode(RwTexture* pTexture, void* pData)
{
    RwTextureSetFilterMode(pTexture, *static_cast<const int*>(pData));
    return pTexture;
}

}  // namespace

int TextureFilterModeFromSetting(int iSetting)
{
    // Settings 0 to 5 become RenderWare modes 1 to 6, so setting 3 gives mode 4; values outside
    // that range fall back to 1.
    return (iSetting >= 0 && iSetting <= 5) ? iSetting + 1 : 1;
}

RpClump* engineSetClumpTextureFilter(RpClump* pClump, int iSetting)
{
    int iMode = TextureFilterModeFromSetting(iSetting);
    if (pClump != NULL)
        RpClumpForAllAtomics(pClump, FilterAtomic, &iMode);
    return pClump;
}

RpWorld* engineSetWorldTextureFilter(RpWorld* pWorld, int iSetting)
{
    int iMode = TextureFilterModeFromSetting(iSetting);
    if (pWorld != NULL)
        RpWorldForAllMaterials(pWorld, FilterMaterial, &iMode);
    return pWorld;
}

// Takes a RenderWare mode directly, not a setting, and gives it to tree textures too.
void engineSetDictionaryTextureFilter(RwTexDictionary* pDictionary, int iMode)
{
    if (pDictionary != NULL)
        RwTexDictionaryForAllTextures(pDictionary, SetTextureMode, &iMode);
}
