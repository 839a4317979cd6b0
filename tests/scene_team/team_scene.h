// What the player team's and the swaps' tests share: the engine started on the null device
// with the game's plugins, a scene record of their own made the game's, texture
// dictionaries of named textures, and dictionary elements whose materials carry named
// textures (one triangle per material, so a geometry's material list is the list of names).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/system/game/game.h"
#include "tests/engine_team/team_engine.h"
#include "tests/scene_load/scene_models.h"

namespace team_scene {

constexpr int kElementSlots = 3;

class TeamScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TeamTestEngineStart(&m_bInited, &m_bOpened, &m_bStarted));
        m_psEngine = std::make_unique<S_GameEngine>();
        memset(m_psEngine.get(), 0, sizeof(S_GameEngine));
        m_psEngine->iTeamPartWord = -1;
        m_psSaved = theGame()->Engine;
        theGame()->Engine = m_psEngine.get();
    }
    void TearDown() override
    {
        engineDestroyTeam(m_psEngine.get());
        if (m_pLooseDictionary != nullptr)
            RpTeamDictionaryDestroy(m_pLooseDictionary);
        RwTexDictionarySetCurrent(nullptr);
        for (RwTexDictionary* p : m_apDictionaries)
            RwTexDictionaryDestroy(p);
        theGame()->Engine = m_psSaved;
        m_psEngine.reset();
        TeamTestEngineStop(m_bInited, m_bOpened, m_bStarted);
    }

    S_GameEngine* E() { return m_psEngine.get(); }

    // A dictionary of 1 x 1 textures of those names, in that order; the test owns it.
    RwTexDictionary* Textures(const std::vector<std::string>& asNames)
    {
        RwTexDictionary* pDictionary = RwTexDictionaryCreate();
        for (const std::string& s : asNames)
            AddTexture(pDictionary, s);
        m_apDictionaries.push_back(pDictionary);
        return pDictionary;
    }
    static RwTexture* AddTexture(RwTexDictionary* pDictionary, const std::string& sName)
    {
        RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
        RwTextureSetName(pTexture, sName.c_str());
        RwTexDictionaryAddTexture(pDictionary, pTexture);
        return pTexture;
    }

    // A geometry of one triangle per material, each material textured by its name.
    static RpGeometry* Named(const std::vector<const char*>& apszNames, int iExtraTriangles = 0)
    {
        std::vector<const char*> apsz = apszNames;
        for (int i = 0; i < iExtraTriangles; ++i)
            apsz.push_back(apszNames.empty() ? "" : apszNames.back());
        const int iTriangles = static_cast<int>(apsz.size());
        return scene_models::MakeGeometry(iTriangles + 2, scene_models::Strip(iTriangles), 1, scene_models::Flat, 0,
                                          apsz);
    }

    // A team of 15 players with three element slots over a dictionary of n entries, stored
    // in the scene record; the entries are filled with Element.
    RpTeam* Team(int iEntries)
    {
        RpTeamDictionary* pDictionary = RpTeamDictionaryCreate(static_cast<RwUInt32>(iEntries));
        RpTeam* pTeam = RpTeamCreate(kEnginePlayerSlots, kElementSlots);
        RpTeamSetDictionary(pTeam, pDictionary);
        m_psEngine->TeamObject = pTeam;
        m_psEngine->iTeamPartWord = 0;
        return pTeam;
    }
    // Entry e's atomic at a level: the geometry's, made dual-pass when asked (before the entry
    // is made, as the dictionary's build does).
    void Element(int iElement, int iLevel, RpGeometry* pGeometry, RwTexture* pDual = nullptr)
    {
        RpAtomic* pAtomic = RpAtomicCreate();
        RwFrame* pFrame = RwFrameCreate();
        RpAtomicSetFrame(pAtomic, pFrame);
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        RpGeometryDestroy(pGeometry);
        if (pDual != nullptr) {
            for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
                RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
                RpMatFXMaterialSetEffects(pMaterial, rpMATFXEFFECTDUAL);
                RpMatFXMaterialSetupDualTexture(pMaterial, pDual, 5, 6);
            }
        }
        RpTeamDictionarySetLODElement(RpTeamGetDictionary(m_psEngine->TeamObject), pAtomic, rpTEAMELEMENTSKINNED,
                                      static_cast<RwUInt32>(iLevel), static_cast<RwUInt32>(iElement));
        RpAtomicSetFrame(pAtomic, nullptr);
        RpAtomicDestroy(pAtomic);
        RwFrameDestroy(pFrame);
    }
    RpTeamPlayer* Player(int iSlot) { return RpTeamGetPlayer(m_psEngine->TeamObject, iSlot); }
    void Wear(int iSlot, int iBody, int iHead, int iHair)
    {
        const int aiIds[kElementSlots] = {iBody, iHead, iHair};
        for (int i = 0; i < kElementSlots; ++i)
            RpTeamPlayerSetElement(Player(iSlot), static_cast<RwUInt32>(i), aiIds[i]);
    }

    // The names the player shows on an element's materials at a level ("" for none), and the
    // names of his second passes.
    std::vector<std::string> Shown(int iSlot, int iElement, int iLevel, bool bSecondPass = false)
    {
        std::vector<std::string> as;
        RpAtomic* pAtomic = RpTeamDictionaryGetLODElement(RpTeamGetDictionary(m_psEngine->TeamObject),
                                                          static_cast<RwUInt32>(iLevel),
                                                          static_cast<RwUInt32>(iElement));
        RpGeometry* pGeometry = pAtomic != nullptr ? RpAtomicGetGeometry(pAtomic) : nullptr;
        for (RwInt32 i = 0; pGeometry != nullptr && i < RpGeometryGetNumMaterials(pGeometry); ++i) {
            RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
            RwTexture* pTexture = bSecondPass ? RpTeamMaterialGetPlayerDualTexture(pMaterial, Player(iSlot))
                                              : RpTeamMaterialGetPlayerTexture(pMaterial, Player(iSlot));
            as.push_back(pTexture != nullptr ? RwTextureGetName(pTexture) : "");
        }
        return as;
    }

    bool m_bInited = false, m_bOpened = false, m_bStarted = false;
    std::unique_ptr<S_GameEngine> m_psEngine;
    S_GameEngine* m_psSaved = nullptr;
    std::vector<RwTexDictionary*> m_apDictionaries;
    RpTeamDictionary* m_pLooseDictionary = nullptr;  // one a test built outside a team
};

}  // namespace team_scene
