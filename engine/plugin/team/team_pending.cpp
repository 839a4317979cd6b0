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
