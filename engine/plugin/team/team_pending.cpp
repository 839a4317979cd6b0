// Not built yet. The engine start-up attaches this module in its fixed place among the
// others; until it exists the attach registers nothing and succeeds, so that the modules
// attached after it still start.

#include "engine/plugin/team/team.h"

RwBool RpTeamPluginAttach(void) { return TRUE; }

// No team object exists yet: it has no players, and nothing is dressed.
RpTeamPlayer* RpTeamGetPlayer(RpTeam* pTeam, RwInt32 iIndex) { return nullptr; }
RwTexture* RpTeamMaterialGetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer) { return nullptr; }
RpMaterial* RpTeamMaterialSetPlayerTexture(RpMaterial* pMaterial, RpTeamPlayer* pPlayer, RwTexture* pTexture) {
  return nullptr;
}

// No team exists yet, so nothing is locked and no player wears a part.
RW_PENDING RpTeam* RpTeamLock(RpTeam* pTeam, RwUInt32 uFlags) {
  RW_PENDING_LOG_ONCE("RpTeamLock");
  return pTeam;
}
RW_PENDING RpTeam* RpTeamUnlock(RpTeam* pTeam) {
  RW_PENDING_LOG_ONCE("RpTeamUnlock");
  return nullptr;
}
RW_PENDING RpTeamDictionary* RpTeamGetDictionary(RpTeam* pTeam) {
  RW_PENDING_LOG_ONCE("RpTeamGetDictionary");
  return nullptr;
}
RW_PENDING RwInt32 RpTeamPlayerGetElement(RpTeamPlayer* pPlayer, RwInt32 iSlot) {
  RW_PENDING_LOG_ONCE("RpTeamPlayerGetElement");
  return -1;
}
RW_PENDING RpAtomic* RpTeamDictionaryGetLODElement(RpTeamDictionary* pDictionary, RwInt32 iSlot, RwInt32 iIndex) {
  RW_PENDING_LOG_ONCE("RpTeamDictionaryGetLODElement");
  return nullptr;
}
