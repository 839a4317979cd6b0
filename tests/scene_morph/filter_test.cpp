// Texture filters by display setting, the "tree" exception, and the dictionary filter.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lib/scene/morph/morph.h"
#include "tests/scene_load/scene_models.h"

namespace {

using namespace scene_models;
using TextureFilterTest = SceneEngine;

// Collects the filter mode of each texture in the geometry, keyed by texture name. Materials
// without a texture are skipped, and where two materials share a name the later one wins.
std::map<std::string, int> FilterModes(RpGeometry* pGeometry)
{
    std::map<std::string, int> modes;
    for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i)
        if (RwTexture* pTexture = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i)))
            modes[RwTextureGetName(pTexture)] = RwTextureGetFilterMode(pTexture);
    return modes;
}

// The exception goes by the texture's name: "tree" counts inside a word (palmtree_bark) as well as
// at its start (treeline).
TEST_F(TextureFilterTest, SettingsMapToModesAndTreesStayNearest)
{
    // Four triangles: bark, grass, an untextured material, a second tree texture.
    RpClump* pClump =
        MakeClump({MakeGeometry(6, Strip(4), 1, Flat, rpGEOMETRYTEXTURED, {"palmtree_bark", "grass11", "", "treeline"}),
                   MakeGeometry(3, Strip(1), 1, Flat, rpGEOMETRYTEXTURED, {"seats"})});
    const std::vector<RpAtomic*> apAtomics = Atomics(pClump);
    ASSERT_EQ(apAtomics.size(), 2u);
    struct Case {
        int iSetting;
        int iMode;
    };
    // Settings 0 to 5 give the mode one higher, so 3 gives 4; anything outside that range,
    // negative included, falls back to mode 1.
    const Case aCases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {7, 1}, {-1, 1}};
    // The same clump goes through every case, so each setting has to replace the modes left by the
    // one before.
    for (const Case& c : aCases) {
        EXPECT_EQ(TextureFilterModeFromSetting(c.iSetting), c.iMode);
        EXPECT_EQ(engineSetClumpTextureFilter(pClump, c.iSetting), pClump);
        std::map<std::string, int> modes;
        for (RpAtomic* pAtomic : apAtomics)
            for (const auto& [sName, iMode] : FilterModes(RpAtomicGetGeometry(pAtomic)))
                modes[sName] = iMode;
        // A name missing from the map would read as 0, which no case expects, so a lost texture
        // fails here too.
        EXPECT_EQ(modes["palmtree_bark"], 1) << c.iSetting;
        EXPECT_EQ(modes["treeline"], 1) << c.iSetting;
        EXPECT_EQ(modes["grass11"], c.iMode) << c.iSetting;
        EXPECT_EQ(modes["seats"], c.iMode) << c.iSetting;
    }
    EXPECT_EQ(engineSetClumpTextureFilter(nullptr, 3), nullptr);
    RpClumpDestroy(pClump);
}

TEST_F(TextureFilterTest, WorldMaterialsAndDictionaries)
{
    RwBBox sBox = {{10.0f, 10.0f, 10.0f}, {-10.0f, -10.0f, -10.0f}};
    RpWorld* pWorld = RpWorldCreate(&sBox);
    RwTexture* apTextures[2] = {};
    const char* apszNames[2] = {"Trees01", "stand_tree"};
    for (int i = 0; i < 2; ++i) {
        apTextures[i] = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
        RwTextureSetName(apTextures[i], apszNames[i]);
        RpMaterial* pMaterial = RpMaterialCreate();
        RpMaterialSetTexture(pMaterial, apTextures[i]);
        // The list takes its own reference, so the destroy that follows drops only the creator's
        // and the material lives on in the world.
        RpMaterialListAppendMaterial(&pWorld->sMatList, pMaterial);
        RpMaterialDestroy(pMaterial);
    }
    RpMaterial* pBare = RpMaterialCreate();  // a material without a texture is passed over
    RpMaterialListAppendMaterial(&pWorld->sMatList, pBare);
    RpMaterialDestroy(pBare);
    EXPECT_EQ(engineSetWorldTextureFilter(pWorld, 5), pWorld);
    EXPECT_EQ(RwTextureGetFilterMode(apTextures[0]), 6);  // "Trees" is not "tree"
    EXPECT_EQ(RwTextureGetFilterMode(apTextures[1]), 1);

    // A dictionary takes the mode as it is, trees included.
    RwTexDictionary* pDictionary = RwTexDictionaryCreate();
    // The extra reference is for the dictionary to release when it is destroyed; the test's own is
    // still needed for the loop at the end.
    for (RwTexture* pTexture : apTextures)
        RwTexDictionaryAddTexture(pDictionary, RwTextureAddRef(pTexture));
    // This 6 is a mode, not a setting: as a setting it would have given 1. The second texture
    // shows the change, going from 1 to 6.
    engineSetDictionaryTextureFilter(pDictionary, 6);
    EXPECT_EQ(RwTextureGetFilterMode(apTextures[0]), 6);
    EXPECT_EQ(RwTextureGetFilterMode(apTextures[1]), 6);
    engineSetDictionaryTextureFilter(nullptr, 6);
    RwTexDictionaryDestroy(pDictionary);
    for (RwTexture* pTexture : apTextures)
        RwTextureDestroy(pTexture);
    RpWorldDestroy(pWorld);
}

}  // namespace
