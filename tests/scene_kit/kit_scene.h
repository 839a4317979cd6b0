// What the kit and player-model tests share: the player team's test scene (engine on the
// null device, a scene record of its own), data-root files found in the test's working
// folder, texture dictionary files written where the loaders look, and a team of the
// game's 56 elements whose materials carry named textures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/paths/paths.h"
#include "tests/scene_load/scene_models.h"
#include "tests/scene_team/team_scene.h"

namespace kit_scene {

class KitScene : public team_scene::TeamScene {
protected:
    void SetUp() override
    {
        TeamScene::SetUp();
        scene_models::InstallRootedFiles();
    }

    // A dictionary file of 1 x 1 textures of those names at a path below the data root
    // (backslashes), folders made as needed.
    static void WriteDictionary(const std::string& sRelative, const std::vector<std::string>& asNames)
    {
        const std::string sNative = scene_models::NativeFilePath(sRelative);
        RwTexDictionary* pMade = RwTexDictionaryCreate();
        for (const std::string& s : asNames)
            AddTexture(pMade, s);
        RwStream* pOut = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, sNative.c_str());
        ASSERT_NE(pOut, nullptr) << sNative;
        EXPECT_NE(RwTexDictionaryStreamWrite(pMade, pOut), nullptr);
        RwStreamClose(pOut, nullptr);
        RwTexDictionaryDestroy(pMade);
    }
    static bool Holds(RwTexDictionary* pDictionary, const char* pszName)
    {
        return pDictionary != nullptr && RwTexDictionaryFindNamedTexture(pDictionary, pszName) != nullptr;
    }

    // A kit dictionary: the six kit textures with a suffix naming the team.
    RwTexDictionary* Kits(const std::string& sSuffix)
    {
        std::vector<std::string> as;
        for (int i = 1; i <= 6; ++i)
            as.push_back("kit0" + std::to_string(i) + sSuffix);
        return Textures(as);
    }

    // A team of the game's 56 elements: every body and headwear element at level 0 wears
    // "kit01" beside a "num" material; the umpires' faces "face"; the umpires' body an
    // "arm" too.
    RpTeam* KitTeam()
    {
        RpTeam* pTeam = Team(kPlayerElements);
        for (int e : {0, 1, 2, 3, 30, 31, 32, 45, 47, 49})
            Element(e, 0, Named({"kit01", "num"}));
        Element(4, 0, Named({"face", "arm", "kit01"}));
        for (int e = 50; e <= 55; ++e)
            Element(e, 0, Named({"face"}));
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
            const S_PlayerSlotRow* psRow = PlayerSlotRow(iSlot);
            Wear(iSlot, psRow->aiElements[0], psRow->aiElements[1], psRow->aiElements[2]);
            for (int i = 0; i < 3; ++i)
                E()->EnginePlayers[iSlot].aPartIds[i] = psRow->aiElements[i];
        }
        return pTeam;
    }
    // The texture the player shows on the element's first material at level 0.
    std::string Kit(int iSlot, int iElement) { return Shown(iSlot, iElement, 0).at(0); }
};

}  // namespace kit_scene
