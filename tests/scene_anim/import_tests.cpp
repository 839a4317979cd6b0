// Importing animation files: the bat node split out of a 26-node file into its own track
// relative to the skeleton root, the 25 skeleton nodes left in frame order, malformed
// files left untouched, and the unloads.
#include <cstdio>

#include "lib/ball/ball.h"
#include "tests/scene_anim/anim_support.h"

namespace {

using scene_anim::AnimEngineTest;
using scene_anim::AnimFile;
using scene_anim::Keys;
using scene_anim::VaryingPose;

bool WriteImportFile(const char* pszName, const std::vector<uint8_t>& aBytes)
{
    FILE* pFile = fopen(pszName, "wb");
    if (pFile == nullptr)
        return false;
    const bool bWritten = fwrite(aBytes.data(), 1, aBytes.size(), pFile) == aBytes.size();
    return fclose(pFile) == 0 && bWritten;
}

// The vector turned by each rotation in order.
RwV3d TurnInOrder(RwV3d v, const std::vector<RtQuat>& aqTurns)
{
    for (const RtQuat& q : aqTurns)
        RtQuatTransformVectors(&v, &v, 1, &q);
    return v;
}

class ImportTest : public AnimEngineTest {};

TEST_F(ImportTest, TwentySixNodesBecomeTwentyFiveInFrameOrderAndABatTrack)
{
    constexpr int kFrames = 40;
    constexpr float kDuration = 39.0f / 30.0f;
    ASSERT_TRUE(WriteImportFile("bat26.anm", AnimFile(26, kFrames, kDuration)));
    RtAnimAnimation* pAnim = engineLoadAnimation(Engine(), 58, "bat26.anm");
    ASSERT_NE(pAnim, nullptr);
    EXPECT_EQ(Engine()->AnimationList[58], pAnim);
    ASSERT_EQ(pAnim->iNumFrames, 1000);

    const RpHAnimStdKeyFrame* pKeys = Keys(pAnim);
    for (int t = 0; t < kFrames; ++t) {
        for (int d = 0; d < 25; ++d) {
            const RpHAnimStdKeyFrame& sKey = pKeys[t * 25 + d];
            const int iSource = d < 12 ? d : d + 1;  // the bat's node 12 is gone
            const scene_anim::Pose sPose = VaryingPose(iSource, t);
            ASSERT_FLOAT_EQ(sKey.translation.x, sPose.vTranslation.x) << t << " " << d;
            ASSERT_FLOAT_EQ(sKey.translation.y, sPose.vTranslation.y) << t << " " << d;
            ASSERT_FLOAT_EQ(sKey.rotation.real, sPose.qRotation.real) << t << " " << d;
            ASSERT_NEAR(sKey.time, kDuration * t / (kFrames - 1), 1e-5f);
            // Each key links to the same node one frame back; frame 0 to the last frame.
            const int iBack = t == 0 ? kFrames - 1 : t - 1;
            ASSERT_EQ(sKey.prev, &pKeys[iBack * 25 + d]) << t << " " << d;
        }
    }

    const S_AnimationBatKeys* psBat = static_cast<const S_AnimationBatKeys*>(Engine()->AnimationList[600 + 58]);
    ASSERT_NE(psBat, nullptr);
    ASSERT_EQ(psBat->iFrames, kFrames);
    // The bat's track turns a vector as the bat's own rotation followed by node 10's and
    // each of its parents' up to the root.
    for (int t = 0; t < kFrames; ++t) {
        std::vector<RtQuat> aqChain = {VaryingPose(12, t).qRotation};
        for (int iNode = 10;; iNode = PlayerBoneGetParent(iNode)) {
            aqChain.push_back(VaryingPose(iNode, t).qRotation);
            if (iNode == 0)
                break;
        }
        for (const RwV3d& v : {RwV3d{1, 0, 0}, RwV3d{0, 1, 0}, RwV3d{0.3f, -0.2f, 0.9f}}) {
            const RwV3d vExpected = TurnInOrder(v, aqChain);
            const RwV3d vBat = TurnInOrder(v, {psBat->pRotations[t]});
            EXPECT_NEAR(vBat.x, vExpected.x, 2e-4f) << t;
            EXPECT_NEAR(vBat.y, vExpected.y, 2e-4f) << t;
            EXPECT_NEAR(vBat.z, vExpected.z, 2e-4f) << t;
        }
    }
    // The root speed slot was written by the load (a real held in the slot).
    EXPECT_EQ(AnimSlotGetReal(&Engine()->AnimationList[1200 + 58]), engineGetAnimationRootSpeed(Engine(), 58));
}

TEST_F(ImportTest, TheLoadStoresTheRootSpeedFromItsOwnKeys)
{
    // The root walks 0.02 along x and 0.015 along z a frame (0.75 units a second at 30
    // frames a second; its height changes do not count). The load stores that before any
    // bone-key cache exists, and the cache built later gives the same.
    const auto fnWalk = [](int iNode, int iFrame) {
        scene_anim::Pose sPose = scene_anim::VaryingPose(iNode, iFrame);
        if (iNode == 0)
            sPose.vTranslation = RwV3d{0.02f * iFrame, 0.1f + 0.01f * (iFrame % 3), -0.015f * iFrame};
        return sPose;
    };
    ASSERT_TRUE(WriteImportFile("walk26.anm", AnimFile(26, 31, 1.0f, fnWalk)));
    engineCreateBoneKeyCache();
    RtAnimAnimation* pAnim = engineLoadAnimation(Engine(), 44, "walk26.anm");
    ASSERT_NE(pAnim, nullptr);
    EXPECT_NEAR(AnimSlotGetReal(&Engine()->AnimationList[1200 + 44]), 0.75f, 1e-4f);
    engineBoneKeyCacheBuild(Engine(), 44);
    ASSERT_EQ(pAnim->pFrames, nullptr);  // read from the cache from now on
    EXPECT_NEAR(engineGetAnimationRootSpeed(Engine(), 44), 0.75f, 2e-3f);
    // A file that is not there: speed 0.
    EXPECT_EQ(engineLoadAnimation(Engine(), 44, "missing.anm"), nullptr);
    EXPECT_EQ(AnimSlotGetReal(&Engine()->AnimationList[1200 + 44]), 0.0f);
}

TEST_F(ImportTest, TwentyFiveNodesKeepTheirKeysAndGetNoBat)
{
    ASSERT_TRUE(WriteImportFile("plain25.anm", AnimFile(25, 40, 39.0f / 30.0f)));
    RtAnimAnimation* pAnim = engineLoadAnimation(Engine(), 3, "plain25.anm");
    ASSERT_NE(pAnim, nullptr);
    ASSERT_EQ(pAnim->iNumFrames, 1000);
    RtAnimAnimation* pReference = scene_anim::AnimFromBytes(AnimFile(25, 40, 39.0f / 30.0f));
    ASSERT_NE(pReference, nullptr);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Keys(pAnim)[i].time, Keys(pReference)[i].time) << i;
        ASSERT_EQ(Keys(pAnim)[i].rotation.real, Keys(pReference)[i].rotation.real) << i;
        // Links still point at the same key index.
        const RpHAnimStdKeyFrame* pPrev = Keys(pAnim)[i].prev;
        const RpHAnimStdKeyFrame* pRefPrev = Keys(pReference)[i].prev;
        ASSERT_EQ(pPrev == nullptr ? -1 : pPrev - Keys(pAnim), pRefPrev == nullptr ? -1 : pRefPrev - Keys(pReference));
    }
    RtAnimAnimationDestroy(pReference);
    EXPECT_EQ(Engine()->AnimationList[600 + 3], nullptr);
    EXPECT_EQ(engineExtractBatKeys(Engine(), 3), 0);
}

// Damages a 26-node, 10-frame file: the key frames untouched and no bat keys afterwards.
struct MalformedCase {
    const char* pszName;
    std::function<void(std::vector<HAnimTestKey>*)> fnDamage;
    int iNodes;
    int iFrames;
};

std::vector<HAnimTestKey> KeysOf(int iNodes, int iFrames, float fDuration)
{
    std::vector<HAnimTestKey> aKeys;
    for (int f = 0; f < iFrames; ++f) {
        for (int j = 0; j < iNodes; ++j) {
            HAnimTestKey sKey{};
            sKey.fTime = f == iFrames - 1 ? fDuration : fDuration * f / (iFrames - 1);
            sKey.afRotation[3] = 1.0f;
            sKey.afTranslation[0] = static_cast<float>(j);
            const int i = f * iNodes + j;
            sKey.iPrevOffset = 36 * (f == 0 ? i : i - iNodes);
            aKeys.push_back(sKey);
        }
    }
    return aKeys;
}

TEST_F(ImportTest, MalformedTwentySixNodeFilesAreLeftUntouched)
{
    constexpr float kDuration = 0.3f;
    const MalformedCase acCases[] = {
        {"an end key short", [](std::vector<HAnimTestKey>* p) { p->back().fTime = 0.29f; }, 26, 10},
        {"a 27th key at the end time",
         [](std::vector<HAnimTestKey>* p) { (*p)[p->size() - 30].fTime = kDuration; }, 26, 10},
        {"a chain cut before time 0",
         [](std::vector<HAnimTestKey>* p) {
             const int i = 4 * 26 + 5;  // node 5's key of frame 4 starts afresh
             (*p)[i].iPrevOffset = 36 * i;
         },
         26, 10},
        {"a chain that skips a frame",
         [](std::vector<HAnimTestKey>* p) {
             const int i = 4 * 26 + 5;
             (*p)[i].iPrevOffset = 36 * (2 * 26 + 5);
         },
         26, 10},
        // Fewer keys than the end-key search looks back over: only keys the file has count.
        {"one short frame pair", [](std::vector<HAnimTestKey>*) {}, 13, 2},
    };
    for (const MalformedCase& c : acCases) {
        SCOPED_TRACE(c.pszName);
        std::vector<HAnimTestKey> aKeys = KeysOf(c.iNodes, c.iFrames, kDuration);
        c.fnDamage(&aKeys);
        RtAnimAnimation* pAnim = Place(7, HAnimTestAnimChunk(kDuration, aKeys));
        ASSERT_NE(pAnim, nullptr);
        RtAnimAnimation* pReference = scene_anim::AnimFromBytes(HAnimTestAnimChunk(kDuration, aKeys));
        EXPECT_EQ(engineExtractBatKeys(Engine(), 7), 0);
        EXPECT_EQ(Engine()->AnimationList[600 + 7], nullptr);
        ASSERT_EQ(pAnim->iNumFrames, pReference->iNumFrames);
        for (int i = 0; i < pAnim->iNumFrames; ++i) {
            const RpHAnimStdKeyFrame* pPrev = Keys(pAnim)[i].prev;
            const RpHAnimStdKeyFrame* pRefPrev = Keys(pReference)[i].prev;
            ASSERT_EQ(pPrev == nullptr ? -1 : pPrev - Keys(pAnim), pRefPrev == nullptr ? -1 : pRefPrev - Keys(pReference))
                << i;
        }
        RtAnimAnimationDestroy(pReference);
        engineUnLoadAnimation(Engine(), 7);
        EXPECT_EQ(Engine()->AnimationList[7], nullptr);
    }
}

TEST_F(ImportTest, AMissingFileLeavesTheSlotEmptyWithNoSpeed)
{
    AnimSlotSetReal(&Engine()->AnimationList[1200 + 9], 3.5f);
    EXPECT_EQ(engineLoadAnimation(Engine(), 9, "absent.anm"), nullptr);
    EXPECT_EQ(Engine()->AnimationList[9], nullptr);
    EXPECT_EQ(AnimSlotGetReal(&Engine()->AnimationList[1200 + 9]), 0.0f);
    // Slot numbers outside the animation range are refused, not written.
    EXPECT_EQ(engineLoadAnimation(Engine(), 600, "absent.anm"), nullptr);
    EXPECT_EQ(engineLoadAnimation(Engine(), -1, "absent.anm"), nullptr);
}

TEST_F(ImportTest, UnloadAllEmptiesAnimationsAndBatKeysButKeepsSpeedsAndNames)
{
    ASSERT_TRUE(WriteImportFile("unload26.anm", AnimFile(26, 31, 1.0f)));
    engineCreateBoneKeyCache();
    ASSERT_NE(engineLoadAnimation(Engine(), 0, "unload26.anm"), nullptr);
    ASSERT_NE(engineLoadAnimation(Engine(), 5, "unload26.anm"), nullptr);
    char szName[] = "unload26.anm";
    Engine()->AnimationList[2005] = szName;
    AnimSlotSetReal(&Engine()->AnimationList[1205], 2.0f);
    engineBoneKeyCacheBuild(Engine(), 0);
    engineBoneKeyCacheBuild(Engine(), 5);
    EXPECT_EQ(engineBoneKeyCacheAcquire(Engine(), 0), 1);
    ASSERT_NE(Engine()->AnimationList[605], nullptr);

    EXPECT_EQ(engineUnLoadAllAnimations(Engine()), 1);
    for (int i = 0; i < 1200; ++i)
        ASSERT_EQ(Engine()->AnimationList[i], nullptr) << i;
    EXPECT_EQ(Engine()->AnimationList[2005], szName);
    EXPECT_EQ(AnimSlotGetReal(&Engine()->AnimationList[1205]), 2.0f);
    EXPECT_EQ(BoneKeyCacheGetSlot(0), nullptr);
    // A second unload finds nothing to free.
    EXPECT_EQ(engineUnLoadAllAnimations(Engine()), 1);
}

}  // namespace
