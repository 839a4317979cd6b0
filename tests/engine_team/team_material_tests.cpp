// Texture replacements on materials: the lookup order, references, the second-pass half of
// dual-pass materials and copies of materials.

#include "tests/engine_team/team_fixture.h"

namespace {


// The 15 players made here fix the numbers used in the tests: indices run from 0 to 14, a plain
// entry holds 15 textures and a dual-pass entry 30.
class TeamMaterialTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    pTeam = RpTeamCreate(15, 3);
  }
  RpTeamPlayer* Player(RwInt32 i) { return RpTeamGetPlayer(pTeam, i); }
};

// Walks the fallback chain from its far end: first only the material has a texture, then the team,
// then player 3. Clearing the player's texture must bring the team's back.
TEST_F(TeamMaterialTest, LookupFallsBackFromPlayerToTeamToMaterial) {
  RwTexture* pOwn = Texture();
  RwTexture* pKit = Texture();
  RwTexture* pShirt = Texture();
  RpMaterialSetTexture(pMaterial, pOwn);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(3)), pOwn);
  EXPECT_EQ(RpTeamMaterialGetTeamTexture(pMaterial, pTeam), pOwn);
  EXPECT_EQ(TeamMaterialExt(pMaterial)->uNumEntries, 0u) << "lookups add nothing";

  // The entry borrows the team's texture without counting it, so whoever sets it has to keep it
  // alive. The false result is no failure, since the next lookup finds pKit.
  const RwInt32 iKitRefs = pKit->iRefCount;
  EXPECT_FALSE(RpTeamMaterialSetTeamTexture(pMaterial, pTeam, pKit));
  EXPECT_EQ(pKit->iRefCount, iKitRefs) << "the team's texture is not referenced";
  EXPECT_EQ(RpTeamMaterialGetTeamTexture(pMaterial, pTeam), pKit);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(3)), pKit);

  // A player's texture is counted, unlike the team's, and player 4 still sees the team's texture
  // because the setting belongs to one player.
  const RwInt32 iShirtRefs = pShirt->iRefCount;
  EXPECT_EQ(RpTeamMaterialSetPlayerTexture(pMaterial, Player(3), pShirt), pMaterial);
  EXPECT_EQ(pShirt->iRefCount, iShirtRefs + 1);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(3)), pShirt);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(4)), pKit);
  // Setting the same texture again keeps exactly one reference.
  EXPECT_EQ(RpTeamMaterialSetPlayerTexture(pMaterial, Player(3), pShirt), pMaterial);
  EXPECT_EQ(pShirt->iRefCount, iShirtRefs + 1);
  // Null gives the reference back and reopens the fallback to pKit. The entry itself stays, so the
  // count is still 1.
  EXPECT_EQ(RpTeamMaterialSetPlayerTexture(pMaterial, Player(3), nullptr), pMaterial);
  EXPECT_EQ(pShirt->iRefCount, iShirtRefs);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(3)), pKit);
  EXPECT_EQ(TeamMaterialExt(pMaterial)->uNumEntries, 1u);

  // Another team has an entry of its own, added after the first.
  RpTeam* pOther = RpTeamCreate(2, 1);
  // Entries are kept per team and sized by that team: pOther has two players, so its entry has two
  // textures, and player 1 uses the last of them.
  RpTeamMaterialSetPlayerTexture(pMaterial, RpTeamGetPlayer(pOther, 1), pShirt);
  EXPECT_EQ(TeamMaterialExt(pMaterial)->uNumEntries, 2u);
  EXPECT_EQ(TeamMaterialFindEntry(pMaterial, pOther)->uNumTextures, 2u);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, RpTeamGetPlayer(pOther, 1)), pShirt);
  EXPECT_EQ(RpTeamMaterialGetTeamTexture(pMaterial, pTeam), pKit);
  RpTeamDestroy(pOther);
}

// References are counted per player, not per texture: two players in the same shirt add two, and
// destroying the material must return both.
TEST_F(TeamMaterialTest, DestroyingTheMaterialReleasesPlayerTextures) {
  RwTexture* pShirt = Texture();
  const RwInt32 iRefs = pShirt->iRefCount;
  RpMaterial* pKitMaterial = RpMaterialCreate();
  RpTeamMaterialSetPlayerTexture(pKitMaterial, Player(0), pShirt);
  RpTeamMaterialSetPlayerTexture(pKitMaterial, Player(14), pShirt);
  EXPECT_EQ(pShirt->iRefCount, iRefs + 2);
  RpMaterialDestroy(pKitMaterial);
  EXPECT_EQ(pShirt->iRefCount, iRefs);
}

// With 15 players the entry has 30 places. Player i's first pass sits at i and the second at 29 -
// i, so player 0 uses 0 and 29, player 14 uses 14 and 15, and the halves meet without overlapping.
TEST_F(TeamMaterialTest, DualPassMaterialKeepsSecondPassesFromTheEnd) {
  // The effect is passed in directly, so the entry gets its double size whatever effect the
  // material has. The setters below must find this entry and not add another, as pEntry is read
  // after them.
  RpTeamTextureEntry* pEntry = TeamMaterialAddEntry(pMaterial, pTeam, kTeamDualPassEffect);
  ASSERT_NE(pEntry, nullptr);
  ASSERT_EQ(pEntry->uNumTextures, 30u);
  RwTexture* pFirst = Texture();
  RwTexture* pLast = Texture();
  RwTexture* pShirt = Texture();
  EXPECT_EQ(RpTeamMaterialSetPlayerDualTexture(pMaterial, Player(0), pFirst), pMaterial);
  EXPECT_EQ(RpTeamMaterialSetPlayerDualTexture(pMaterial, Player(14), pLast), pMaterial);
  EXPECT_EQ(RpTeamMaterialSetPlayerTexture(pMaterial, Player(0), pShirt), pMaterial);
  EXPECT_EQ(pEntry->ppTextures[29], pFirst);
  EXPECT_EQ(pEntry->ppTextures[15], pLast);
  EXPECT_EQ(pEntry->ppTextures[0], pShirt);
  EXPECT_EQ(RpTeamMaterialGetPlayerDualTexture(pMaterial, Player(0)), pFirst);
  EXPECT_EQ(RpTeamMaterialGetPlayerDualTexture(pMaterial, Player(14)), pLast);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(0)), pShirt);
  // Player 14 has only a second pass. Its first pass ignores that and, with no team texture
  // either, falls back to the material's own.
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(14)), RpMaterialGetTexture(pMaterial));

  // A copy of the material keeps both halves where they were.
  RpMaterial* pCopy = RpMaterialClone(pMaterial);
  ASSERT_NE(pCopy, nullptr);
  const RpTeamTextureEntry* pCopied = TeamMaterialFindEntry(pCopy, pTeam);
  ASSERT_NE(pCopied, nullptr);
  ASSERT_EQ(pCopied->uNumTextures, 30u);
  EXPECT_EQ(pCopied->ppTextures[29], pFirst);
  EXPECT_EQ(pCopied->ppTextures[15], pLast);
  EXPECT_EQ(pCopied->ppTextures[0], pShirt);
  EXPECT_EQ(pCopied->ppTextures[14], nullptr);
  EXPECT_EQ(pCopied->pTeamTexture, nullptr) << "team textures are not copied";
  // Taken after the clone, so the count already includes the copy's reference, and destroying the
  // copy lowers it by exactly one.
  const RwInt32 iRefs = pFirst->iRefCount;
  RpMaterialDestroy(pCopy);
  EXPECT_EQ(pFirst->iRefCount, iRefs - 1) << "the copy held references of its own";
}

TEST_F(TeamMaterialTest, SecondPassNeedsADualPassEntry) {
  RwTexture* pShirt = Texture();
  RwTexture* pSecond = Texture();
  // This call creates the entry, and without an effect on the material it gets 15 textures.
  // Mirrored from the end, player 0 would be 15 - 1 - 0 = 14.
  RpTeamMaterialSetPlayerTexture(pMaterial, Player(14), pShirt);
  // On a plain material's entry the second pass of player 0 would land on player 14.
  EXPECT_EQ(RpTeamMaterialSetPlayerDualTexture(pMaterial, Player(0), pSecond), nullptr);
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, Player(14)), pShirt);
  EXPECT_EQ(RpTeamMaterialGetPlayerDualTexture(pMaterial, Player(0)), RpMatFXMaterialGetDualTexture(pMaterial));
  // Clearing the team's texture neither removes the entry nor resizes it.
  RpTeamMaterialSetTeamTexture(pMaterial, pTeam, nullptr);
  EXPECT_EQ(TeamMaterialFindEntry(pMaterial, pTeam)->uNumTextures, 15u);
}

TEST_F(TeamMaterialTest, EffectTypeOfTheMaterialSizesANewEntry) {
  // The effect has to be set before the first texture, because the entry takes its size when it is
  // added: 30 places here, against 15 on a plain material.
  ASSERT_EQ(RpMatFXMaterialSetEffects(pMaterial, static_cast<RpMatFXMaterialFlags>(kTeamDualPassEffect)), pMaterial);
  ASSERT_EQ(static_cast<RwUInt32>(RpMatFXMaterialGetEffects(pMaterial)), kTeamDualPassEffect);
  RwTexture* pFirst = Texture();
  ASSERT_EQ(RpTeamMaterialSetPlayerDualTexture(pMaterial, Player(0), pFirst), pMaterial);
  const RpTeamTextureEntry* pEntry = TeamMaterialFindEntry(pMaterial, pTeam);
  ASSERT_EQ(pEntry->uNumTextures, 30u);
  EXPECT_EQ(pEntry->ppTextures[29], pFirst);
  // The second pass falls back to the material's own dual texture.
  EXPECT_EQ(RpTeamMaterialGetPlayerDualTexture(pMaterial, Player(1)), RpMatFXMaterialGetDualTexture(pMaterial));
  // A material with an effect draws its dictionary atomics through the effects pipelines.
  pDictionary = RpTeamDictionaryCreate(1);
  RpTeamDictionarySetElement(pDictionary, Source(Geometry(2, 2)), rpTEAMELEMENTSKINNED, 0);
  EXPECT_EQ(RpTeamDictionaryGetElement(pDictionary, 0)->pPipeline, TeamPipelineGet(rpTEAMPIPELINESKINNEDMATFX));
  // Reuses slot 0, so the skinned clone is replaced by a rigid one and the pipeline is chosen
  // again for the new type.
  RpTeamDictionarySetElement(pDictionary, Source(Geometry(2), kTeamTestFirstNodeId), rpTEAMELEMENTRIGID, 0);
  EXPECT_EQ(RpTeamDictionaryGetElement(pDictionary, 0)->pPipeline, TeamPipelineGet(rpTEAMPIPELINERIGIDMATFX));
}

}  // namespace
