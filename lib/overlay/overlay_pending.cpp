// Placeholders: the parts of the in-game overlay not built yet.
#include "lib/overlay/overlay.h"

#include <cstring>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

// ---------------------------------------------------------------------------------------
// The in-game handlers bound by name, until their issues build them: each logs its name
// once and answers 4 (not handled).
FE_PENDING_HANDLER(OnIgeStartOfMatchScreen)
FE_PENDING_HANDLER(ShotEditRewardR1)
FE_PENDING_HANDLER(ShotEditRewardL1)
FE_PENDING_HANDLER(ShotEditToggleR1)
FE_PENDING_HANDLER(ShotEditToggleL1)
FE_PENDING_HANDLER(LoadSAFS)
FE_PENDING_HANDLER(FillPWDebug)
FE_PENDING_HANDLER(PWDebugToggleR1)
FE_PENDING_HANDLER(PWDebugToggleL1)
FE_PENDING_HANDLER(ShotStyleToggleL1)
FE_PENDING_HANDLER(ShotStyleToggleR1)
FE_PENDING_HANDLER(ShotZonesToggle)
FE_PENDING_HANDLER(ShotTimingToggleL1)
FE_PENDING_HANDLER(ShotTimingToggleR1)
FE_PENDING_HANDLER(DebugRefreshCommentary)
FE_PENDING_HANDLER(OnIgeCorvanDebug)
FE_PENDING_HANDLER(OnIgeDebugGraphicsOne)
FE_PENDING_HANDLER(OnIgeDebugGraphicsTwo)
FE_PENDING_HANDLER(OnIgeDebugFieldingSwitchOne)
FE_PENDING_HANDLER(OnIgeDebugFieldingSwitchTwo)
FE_PENDING_HANDLER(OnIgeDebugManualFieldOne)
FE_PENDING_HANDLER(OnIgeDebugBallTraceOne)
FE_PENDING_HANDLER(OnIgeDebugBallTraceTwo)
FE_PENDING_HANDLER(OnIgeDebugBatmanStrokes)
FE_PENDING_HANDLER(OnIgeDebugRadarOne)
FE_PENDING_HANDLER(OnIgeDebugRadarTwo)
FE_PENDING_HANDLER(OnIgePraticeReturn)
FE_PENDING_HANDLER(OnIgePracticeBatterHandSwitch)
FE_PENDING_HANDLER(OnIgePracticeBowlerTypeSwitchR1)
FE_PENDING_HANDLER(OnIgePracticeBowlerTypeSwitchL1)
FE_PENDING_HANDLER(OnIgePracticeBowlerHandSwitch)
FE_PENDING_HANDLER(OnIgePracticeSwitchBatBowl)
FE_PENDING_HANDLER(OnIgePracticeMenu)
