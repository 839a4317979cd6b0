// Placeholders: the crowd's reactions and the contact effects are not built yet, so the
// crowd reacts with silence and every contact makes the plain effect 169. The front end's
// screens are not built either: to the menu effects no screen is current.
#include "lib/sound/sound_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr int kPlainContactEffect = 169;

}  // namespace

PENDING_FN void CrowdAmbience(void) {}

PENDING_FN void CrowdReactAwayBats(int iEvent)
{
    PendingNoteCall("CrowdReactAwayBats", iEvent);
    PENDING_LOG_ONCE("CrowdReactAwayBats");
}

PENDING_FN void CrowdReactHomeBats(int iEvent)
{
    PendingNoteCall("CrowdReactHomeBats", iEvent);
    PENDING_LOG_ONCE("CrowdReactHomeBats");
}

PENDING_FN void CrowdRunsAway(void) { PendingNoteCall("CrowdRunsAway"); }
PENDING_FN void CrowdRunsHome(void) { PendingNoteCall("CrowdRunsHome"); }
PENDING_FN void CrowdFourAway(void) { PendingNoteCall("CrowdFourAway"); }
PENDING_FN void CrowdFourHome(void) { PendingNoteCall("CrowdFourHome"); }
PENDING_FN void CrowdCatchAway(void) { PendingNoteCall("CrowdCatchAway"); }
PENDING_FN void CrowdCatchHome(void) { PendingNoteCall("CrowdCatchHome"); }
PENDING_FN void CrowdOverEndAway(void) { PendingNoteCall("CrowdOverEndAway"); }
PENDING_FN void CrowdOverEndHome(void) { PendingNoteCall("CrowdOverEndHome"); }
PENDING_FN void CrowdRunUp(void) { PendingNoteCall("CrowdRunUp"); }
PENDING_FN void CrowdTeamFiftyHome(void) { PendingNoteCall("CrowdTeamFiftyHome"); }
PENDING_FN void CrowdTeamFiftyAway(void) { PendingNoteCall("CrowdTeamFiftyAway"); }
PENDING_FN void CrowdBatsmanMilestoneHome(void) { PendingNoteCall("CrowdBatsmanMilestoneHome"); }
PENDING_FN void CrowdBatsmanMilestoneAway(void) { PendingNoteCall("CrowdBatsmanMilestoneAway"); }
PENDING_FN void CrowdBatsmanLeaves(void) { PendingNoteCall("CrowdBatsmanLeaves"); }
PENDING_FN void CrowdReturnRuns(void) { PendingNoteCall("CrowdReturnRuns"); }
PENDING_FN void CrowdNearMiss(void) { PendingNoteCall("CrowdNearMiss"); }
PENDING_FN void CrowdPlayAndMiss(void) { PendingNoteCall("CrowdPlayAndMiss"); }

PENDING_FN int ContactEffectForShot(void)
{
    PENDING_LOG_ONCE("ContactEffectForShot");
    return kPlainContactEffect;
}

PENDING_FN void GameAudioBallContact(int iCapsuleId)
{
    PendingNoteCall("GameAudioBallContact", iCapsuleId);
}

// The last ball of the innings is not told apart yet; 0 keeps the running code's extra
// push for the last runs away.
PENDING_FN int LastBallOfInnings(void) { return 0; }

// The out batsman's runs are not known here; 1 keeps the duck's extra scene away.
PENDING_FN int RunsForOutBatsman(void) { return 1; }

PENDING_FN int AudioScreenId(void) { return -1; }
PENDING_FN uint32_t AudioFocusedControlKind(void) { return 0; }
