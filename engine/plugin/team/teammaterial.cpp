// Texture replacements: a material extension holding, per team that ever replaced one of
// the material's textures, the team's texture and one texture per player (and per
// player's second pass on a dual-pass material).

#include <cstring>

#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/team/team_local.h"

namespace {

// Keeps replacement textures on a material, one entry per team, and looks them up when a player is
// drawn. The setters go through TeamMaterialAddEntry, which finds or makes the team's entry; the
// getters go through TeamMaterialFindEntry and fall back to the material's own textures when
// nothing was replaced. An entry's slots run forwards for first passes and backwards from the end
// for second passes. TeamMaterialPluginAttach must have succeeded before anything else here is
// used, because the lookups rely on the offset it stores.
RwInt32 s_iMaterialOffset = -1;

RpTeamMaterialExt* ExtOf(void* pMaterial, RwInt32 iOffset) {
  return reinterpret_cast<RpTeamMaterialExt*>(static_cast<RwUInt8*>(pMaterial) + iOffset);
}

RwUInt32 EffectOf(RpMaterial* pMaterial) { return static_cast<RwUInt32>(RpMatFXMaterialGetEffects(pMaterial)); }

// Plain pointer distance, so the player must be an element of its own team's pPlayers array.
RwUInt32 PlayerIndex(const RpTeamPlayer* pPlayer) { return static_cast<RwUInt32>(pPlayer - pPlayer->pTeam->pPlayers); }

// An entry made for a dual-pass material: second passes have their own half.
bool HasSecondPasses(const RpTeamTextureEntry* pEntry) {
  return pEntry->uNumTextures == 2 * pEntry->pTeam->uNumPlayers;
}

// Stores the texture at the index with a reference of its own, releasing the one there.
void StoreTexture(RpTeamTextureEntry* pEntry, RwUInt32 uIndex, RwTexture* pTexture) {
  // The new reference first: the texture may be the one it replaces.
  if (pTexture != nullptr) {
    RwTextureAddRef(pTexture);
  }
  // A null slot means not replaced, so passing a null texture clears the replacement.
  if (pEntry->ppTextures[uIndex] != nullptr) {
    RwTextureDestroy(pEntry->ppTextures[uIndex]);
  }
  pEntry->ppTextures[uIndex] = pTexture;
}

// Zero entries and a null array are the empty state TeamMaterialAddEntry grows from and
// TeamMaterialDestruct accepts.
void* TeamMaterialConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpTeamMaterialExt* pExt = ExtOf(pObject, iOffset);
  pExt->uNumEntries = 0;
  pExt->pEntries = nullptr;
  return pObject;
}

// Gives back the references StoreTexture took. The loops go by uNumTextures and never follow
// pTeam, so the team need not exist any more.
void* TeamMaterialDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpTeamMaterialExt* pExt = ExtOf(pObject, iOffset);
  for (RwUInt32 i = 0; i < pExt->uNumEntries; ++i) {
    RpTeamTextureEntry& sEntry = pExt->pEntries[i];
    for (RwUInt32 t = 0; t < sEntry.uNumTextures; ++t) {
      if (sEntry.ppTextures[t] != nullptr) {
        RwTextureDestroy(sEntry.ppTextures[t]);
      }
    }
    RwFree(sEntry.ppTextures);
  }
  if (pExt->pEntries != nullptr) {
    RwFree(pExt->pEntries);
  }
  pExt->uNumEntries = 0;
  pExt->pEntries = nullptr;
  return pObject;
}

// Rebuilds each entry through the public setters, so the copy holds texture references of its own.
// The first failure returns null and leaves the entries made so far in the destination.
void* TeamMaterialCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  auto* pDstMaterial = static_cast<RpMaterial*>(pDst);
  const RpTeamMaterialExt* pSrcExt = ExtOf(const_cast<void*>(pSrc), iOffset);
  for (RwUInt32 i = 0; i < pSrcExt->uNumEntries; ++i) {
    const RpTeamTextureEntry& sEntry = pSrcExt->pEntries[i];
    // The copy's entry takes the source's size: the copy gets its material effects only
    // after this extension is copied, and second passes need their half.
    if (TeamMaterialAddEntry(pDstMaterial, sEntry.pTeam, HasSecondPasses(&sEntry) ? kTeamDualPassEffect : 0) ==
        nullptr) {
      return nullptr;
    }
    const RwUInt32 uCount = sEntry.uNumTextures;
    // Halved by the entry's own shape rather than the source's effect type now, which may
    // have changed since the entry was made.
    const RwUInt32 uPlayers = HasSecondPasses(&sEntry) ? uCount / 2 : uCount;
    for (RwUInt32 j = 0; j < uCount; ++j) {
      RwTexture* pTexture = sEntry.ppTextures[j];
      if (pTexture == nullptr) {
        continue;
      }
      // The setters find the entry made above, so its shape stands whatever effect the destination
      // has now. With 11 players and 22 slots, slot 18 belongs to player 22 - 1 - 18 = 3, and the
      // dual setter puts it back at 22 - 1 - 3 = 18.
      RpMaterial* pDone =
          j < uPlayers
              ? RpTeamMaterialSetPlayerTexture(pDstMaterial, &sEntry.pTeam->pPlayers[j], pTexture)
              : RpTeamMaterialSetPlayerDualTexture(pDstMaterial, &sEntry.pTeam->pPlayers[uCount - 1 - j], pTexture);
      if (pDone == nullptr) {
        return nullptr;
      }
    }
  }
  return pDst;
}

}  // namespace

// The offset is negative when registration fails, and TeamMaterialExt must not be used then.
RwBool TeamMaterialPluginAttach(void) {
  s_iMaterialOffset = RpMaterialRegisterPlugin(sizeof(RpTeamMaterialExt), rwID_TEAMPLUGIN, TeamMaterialConstruct,
                                               TeamMaterialDestruct, TeamMaterialCopy);
  return s_iMaterialOffset >= 0;
}

RpTeamMaterialExt* TeamMaterialExt(const RpMaterial* pMaterial) {
  return ExtOf(const_cast<RpMaterial*>(pMaterial), s_iMaterialOffset);
}

// The pointer is good until TeamMaterialAddEntry next makes an entry on this material, since that
// moves the whole array.
RpTeamTextureEntry* TeamMaterialFindEntry(const RpMaterial* pMaterial, const RpTeam* pTeam) {
  RpTeamMaterialExt* pExt = TeamMaterialExt(pMaterial);
  for (RwUInt32 i = 0; i < pExt->uNumEntries; ++i) {
    if (pExt->pEntries[i].pTeam == pTeam) {
      return &pExt->pEntries[i];
    }
  }
  return nullptr;
}

// An entry's size is settled when it is first made: a later call with another effect type gets the
// existing entry unchanged. That also keeps one entry per team.
RpTeamTextureEntry* TeamMaterialAddEntry(RpMaterial* pMaterial, RpTeam* pTeam, RwUInt32 uEffectType) {
  if (RpTeamTextureEntry* pFound = TeamMaterialFindEntry(pMaterial, pTeam)) {
    return pFound;
  }
  RpTeamMaterialExt* pExt = TeamMaterialExt(pMaterial);
  const RwUInt32 uCount = uEffectType == kTeamDualPassEffect ? 2 * pTeam->uNumPlayers : pTeam->uNumPlayers;
  // At least one slot is requested even for a team without players, so a null result can be taken
  // as running out of memory.
  const size_t uTextureBytes = sizeof(RwTexture*) * (uCount > 0 ? uCount : 1);
  auto** ppTextures = static_cast<RwTexture**>(RwMalloc(uTextureBytes));
  if (ppTextures == nullptr) {
    RwErrorRaise(rwID_TEAMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, uTextureBytes));
    return nullptr;
  }
  std::memset(ppTextures, 0, uTextureBytes);
  // The array grows by one into a fresh block. The old one stays in place until both allocations
  // have succeeded, so a failure leaves the material as it was.
  const size_t uEntryBytes = sizeof(RpTeamTextureEntry) * (pExt->uNumEntries + 1);
  auto* pEntries = static_cast<RpTeamTextureEntry*>(RwMalloc(uEntryBytes));
  if (pEntries == nullptr) {
    RwFree(ppTextures);
    RwErrorRaise(rwID_TEAMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, uEntryBytes));
    return nullptr;
  }
  if (pExt->pEntries != nullptr) {
    // Entries are moved as raw bytes; their ppTextures arrays and texture references pass to the
    // new block, so only the old array itself is freed.
    std::memcpy(pEntries, pExt->pEntries, sizeof(RpTeamTextureEntry) * pExt->uNumEntries);
    RwFree(pExt->pEntries);
  }
  RpTeamTextureEntry* pEntry = &pEntries[pExt->uNumEntries];
  pEntry->pTeam = pTeam;
  pEntry->pTeamTexture = nullptr;
  pEntry->uNumTextures = uCount;
  pEntry->ppTextures = ppTextures;
  pExt->pEntries = pEntries;
  ++pExt->uNumEntries;
  return pEntry;
}

RwBool RpTeamMaterialSetTeamTexture(RpMaterial* pMaterial, RpTeam* pTeam, RwTexture* pTexture) {
  RpTeamTextureEntry* pEntry = TeamMaterialAddEntry(pMaterial, pTeam, EffectOf(pMaterial));
  if (pEntry != nullptr) {
    pEntry->pTeamTexture = pTexture;
  }
  return FALSE;
}

// Never makes an entry; without a team texture the material's own is returned.
RwTexture* RpTeamMaterialGetTeamTexture(RpMaterial* pMaterial, RpTeam* pTeam) {
  const RpTeamTextureEntry* pEntry = TeamMaterialFindEntry(pMaterial, pTeam);
  if (pEntry != nullptr && pEntry->pTeamTexture != nullptr) {
    return pEntry->pTeamTexture;
  }
  return RpMaterialGetTexture(pMaterial);
}

RpMaterial* RpTeamMaterialSetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer, RwTexture* pTexture) {
  RpTeamTextureEntry* pEntry = TeamMaterialAddEntry(pMaterial, pPlayer->pTeam, EffectOf(pMaterial));
  if (pEntry == nullptr) {
    return nullptr;
  }
  StoreTexture(pEntry, PlayerIndex(pPlayer), pTexture);
  return pMaterial;
}

// The player's texture wins, then the team's, then the material's own.
RwTexture* RpTeamMaterialGetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer) {
  const RpTeamTextureEntry* pEntry = TeamMaterialFindEntry(pMaterial, pPlayer->pTeam);
  if (pEntry != nullptr) {
    if (RwTexture* pTexture = pEntry->ppTextures[PlayerIndex(pPlayer)]) {
      return pTexture;
    }
    if (pEntry->pTeamTexture != nullptr) {
      return pEntry->pTeamTexture;
    }
  }
  return RpMaterialGetTexture(pMaterial);
}

// Fails when the team's entry was made while the material was not dual-pass, even if it has become
// so since.
RpMaterial* RpTeamMaterialSetPlayerDualTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer, RwTexture* pTexture) {
  RpTeamTextureEntry* pEntry = TeamMaterialAddEntry(pMaterial, pPlayer->pTeam, EffectOf(pMaterial));
  // Without a half for second passes the index would land on another player's texture.
  if (pEntry == nullptr || !HasSecondPasses(pEntry)) {
    return nullptr;
  }
  // Second passes are mirrored from the end: with 11 players, player 0 has slot 21 and player 10
  // has slot 11, just past the first passes in 0 to 10.
  StoreTexture(pEntry, pEntry->uNumTextures - 1 - PlayerIndex(pPlayer), pTexture);
  return pMaterial;
}

// There is no team-wide step for second passes: it is the player's texture or the material's own
// dual texture.
RwTexture* RpTeamMaterialGetPlayerDualTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer) {
  const RpTeamTextureEntry* pEntry = TeamMaterialFindEntry(pMaterial, pPlayer->pTeam);
  if (pEntry != nullptr && HasSecondPasses(pEntry)) {
    if (RwTexture* pTexture = pEntry->ppTextures[pEntry->uNumTextures - 1 - PlayerIndex(pPlayer)]) {
      return pTexture;
    }
  }
  return RpMatFXMaterialGetDualTexture(pMaterial);
}
