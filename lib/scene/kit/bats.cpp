// The two batsmen's bats: their textures.
#include <cstdio>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

namespace {

// Puts a texture on a bat model, or takes it off when the texture is NULL. The BatModel functions
// walk from clump to atomics to materials, with the texture passed down as the callback data.
// RenderWare ends such a walk when a callback returns NULL, so both callbacks return their object.
RpMaterial* SetMaterialTexture(RpMaterial* pMaterial, void* pData)
{
    // Dropping the material's reference destroys a texture nobody else holds.
    RpMaterialSetTexture(pMaterial, static_cast<RwTexture*>(pData));
    return pMaterial;
}

RpAtomic* SetAtomicTexture(RpAtomic* pAtomic, void* pData)
{
    if (RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic))
        RpGeometryForAllMaterials(pGeometry, SetMaterialTexture, pData);
    return pAtomic;
}

}  // namespace

// Reaches the first atomic only, whereas BatModelClearTextures covers them all.
void BatModelReleaseTextures(RpClump* pBat)
{
    if (RpAtomic* pAtomic = pBat != NULL ? engineGetFirstAtomic(pBat) : NULL)
        SetAtomicTexture(pAtomic, NULL);
}

void BatModelClearTextures(RpClump* pBat)
{
    if (pBat != NULL)
        RpClumpForAllAtomics(pBat, SetAtomicTexture, NULL);
}

void BatModelSetTexture(RpClump* pBat, RwTexture* pTexture)
{
    if (pBat != NULL)
        RpClumpForAllAtomics(pBat, SetAtomicTexture, pTexture);
}

void SetBatsmanBatTexture(S_GameEngine* psEngine, int iWhich, int iBat)
{
    if (psEngine == NULL)
        return;
    char szName[24];
    // Bat numbers start at 0 and names at 1, so iBat 0 looks for "bat01".
    snprintf(szName, sizeof(szName), "bat%02d", iBat + 1);
    RwTexture* pTexture =
        psEngine->pBatsDictionary != NULL ? RwTexDictionaryFindNamedTexture(psEngine->pBatsDictionary, szName) : NULL;
    // A missing dictionary or name passes NULL, which strips the bat's current texture.
    BatModelSetTexture(psEngine->apBatModels[iWhich != 0 ? 1 : 0], pTexture);
}

void ClearBatsmanBatTextures(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    for (RpClump* pBat : psEngine->apBatModels)
        BatModelClearTextures(pBat);
}
