// Not built yet: the shadow passes of the team render. Players' shadows are prepared and
// culled, but no shadow geometry is drawn until they exist.

#include "engine/plugin/team/team_local.h"

RW_PENDING void TeamRenderShadows(RpTeam* pTeam) { RW_PENDING_LOG_ONCE("TeamRenderShadows"); }
