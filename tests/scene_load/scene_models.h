// Models for the scene's tests: an engine with the world library over counted memory, a
// file interface that finds data-root paths in the test's working folder, geometries built
// from a few lines, and clump files written where the loaders look.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/paths/paths.h"
#include "tests/support/counted_memory.h"

namespace scene_models {

// Data-root paths are opened below the working folder; every other name as it is.
inline const char* LocalName(const RwChar* pszName)
{
    const char* pszRoot = SceneDataRoot();
    const size_t uRoot = std::strlen(pszRoot);
    return (pszName != nullptr && std::strncmp(pszName, pszRoot, uRoot) == 0) ? pszName + uRoot : pszName;
}

struct RootedFiles {
    RwFileExistsFn pfnExists = nullptr;
    RwFileOpenFn pfnOpen = nullptr;
};
inline RootedFiles& SavedFiles()
{
    static RootedFiles s_sSaved;
    return s_sSaved;
}

inline void InstallRootedFiles()
{
    RwFileFunctions* psFiles = RwOsGetFileInterface();
    SavedFiles() = {psFiles->pfnExists, psFiles->pfnOpen};
    psFiles->pfnExists = [](const RwChar* pszName) { return SavedFiles().pfnExists(LocalName(pszName)); };
    psFiles->pfnOpen = [](const RwChar* pszName, const RwChar* pszMode) {
        return SavedFiles().pfnOpen(LocalName(pszName), pszMode);
    };
}

// A started engine with the world library, over counted memory; the test fails when blocks
// taken during it are not given back.
class SceneEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
        ASSERT_TRUE(RpWorldPluginAttach());
        RwEngineOpenParams sParams = {nullptr};
        ASSERT_TRUE(RwEngineOpen(&sParams));
        ASSERT_TRUE(RwEngineStart());
        InstallRootedFiles();
        TheCountedMemory().uRefuseSize = 0;
        m_iLiveAtStart = TheCountedMemory().iLive;
    }
    void TearDown() override
    {
        EXPECT_EQ(TheCountedMemory().iLive, m_iLiveAtStart) << "blocks left out";
        EXPECT_TRUE(RwEngineStop());
        EXPECT_TRUE(RwEngineClose());
        EXPECT_TRUE(RwEngineTerm());
    }
    int m_iLiveAtStart = 0;
};

// A geometry of n vertices and the given triangles, with iTargets morph targets whose
// positions come from fnPosition(target, vertex); materials by texture name per triangle
// ("" for an untextured material, nullptr for none).
inline RpGeometry* MakeGeometry(int iVertices, const std::vector<std::array<int, 3>>& aTriangles, int iTargets,
                                const std::function<RwV3d(int, int)>& fnPosition, RwUInt32 uExtraFlags = 0,
                                const std::vector<const char*>& apszTextures = {})
{
    RpGeometry* pGeometry =
        RpGeometryCreate(iVertices, static_cast<RwInt32>(aTriangles.size()), rpGEOMETRYPOSITIONS | uExtraFlags);
    if (iTargets > 1)
        RpGeometryAddMorphTargets(pGeometry, iTargets - 1);
    for (int k = 0; k < iTargets; ++k) {
        RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, k);
        for (int i = 0; i < iVertices; ++i)
            RpMorphTargetGetVertices(pTarget)[i] = fnPosition(k, i);
        RwSphere sSphere;
        RpMorphTargetCalcBoundingSphere(pTarget, &sSphere);
        RpMorphTargetSetBoundingSphere(pTarget, &sSphere);
    }
    RpTriangle* psTriangles = RpGeometryGetTriangles(pGeometry);
    for (size_t t = 0; t < aTriangles.size(); ++t) {
        RpGeometryTriangleSetVertexIndices(pGeometry, &psTriangles[t], static_cast<RwUInt16>(aTriangles[t][0]),
                                           static_cast<RwUInt16>(aTriangles[t][1]),
                                           static_cast<RwUInt16>(aTriangles[t][2]));
        const char* pszTexture = t < apszTextures.size() ? apszTextures[t] : "";
        if (pszTexture == nullptr)
            continue;
        RpMaterial* pMaterial = RpMaterialCreate();
        if (*pszTexture != '\0') {
            RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
            RwTextureSetName(pTexture, pszTexture);
            RpMaterialSetTexture(pMaterial, pTexture);
            RwTextureDestroy(pTexture);
        }
        RpGeometryTriangleSetMaterial(pGeometry, &psTriangles[t], pMaterial);
        RpMaterialDestroy(pMaterial);
    }
    EXPECT_NE(RpGeometryUnlock(pGeometry), nullptr);
    return pGeometry;
}

// A strip of n triangles over n + 2 vertices on the ground.
inline std::vector<std::array<int, 3>> Strip(int iTriangles)
{
    std::vector<std::array<int, 3>> a;
    for (int t = 0; t < iTriangles; ++t)
        a.push_back({t, t + 1, t + 2});
    return a;
}

// A clump on a root frame holding one atomic per geometry, in the clump's own order; the
// geometries are handed over.
inline RpClump* MakeClump(const std::vector<RpGeometry*>& apGeometries)
{
    RpClump* pClump = RpClumpCreate();
    RwFrame* pRoot = RwFrameCreate();
    RpClumpSetFrame(pClump, pRoot);
    for (RpGeometry* pGeometry : apGeometries) {
        RpAtomic* pAtomic = RpAtomicCreate();
        RpAtomicSetFrame(pAtomic, pRoot);
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        RpGeometryDestroy(pGeometry);
        RpClumpAddAtomic(pClump, pAtomic);
    }
    return pClump;
}

// The clump's atomics in the order its walk gives them.
inline std::vector<RpAtomic*> Atomics(RpClump* pClump)
{
    std::vector<RpAtomic*> ap;
    RpClumpForAllAtomics(
        pClump,
        [](RpAtomic* pAtomic, void* pData) {
            static_cast<std::vector<RpAtomic*>*>(pData)->push_back(pAtomic);
            return pAtomic;
        },
        &ap);
    return ap;
}

// The file a game path names below the working folder, its folders made as needed.
inline std::string NativeFilePath(const std::string& sGamePath)
{
    std::string sNative = LocalName(sGamePath.c_str());
    for (char& c : sNative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path folder = std::filesystem::path(sNative).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    return sNative;
}

// Writes the clump to a game path below the working folder (folders made as needed) and
// destroys it.
inline void WriteClumpFile(const std::string& sGamePath, RpClump* pClump)
{
    const std::string sNative = NativeFilePath(sGamePath);
    RwStream* pOut = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, sNative.c_str());
    ASSERT_NE(pOut, nullptr) << sNative;
    EXPECT_NE(RpClumpStreamWrite(pClump, pOut), nullptr);
    RwStreamClose(pOut, nullptr);
    RpClumpDestroy(pClump);
}

// The clump's bytes as a model file holds them (empty when the write failed); the clump is
// destroyed.
inline std::vector<uint8_t> ClumpBytes(RpClump* pClump)
{
    std::vector<uint8_t> aucBytes;
    RwMemory sMemory = {nullptr, 0};
    if (RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sMemory)) {
        const bool bWritten = RpClumpStreamWrite(pClump, pOut) != nullptr;
        RwMemory sOut = {nullptr, 0};
        RwStreamClose(pOut, &sOut);
        if (bWritten && sOut.pStart != nullptr)
            aucBytes.assign(sOut.pStart, sOut.pStart + sOut.uLength);
        RwFree(sOut.pStart);
    }
    RpClumpDestroy(pClump);
    return aucBytes;
}

inline RwV3d Flat(int iTarget, int iVertex)
{
    return RwV3d{static_cast<RwReal>(iVertex), 0.0f, static_cast<RwReal>(iVertex % 2)};
}

}  // namespace scene_models
