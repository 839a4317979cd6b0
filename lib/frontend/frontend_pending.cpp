// Placeholders: the competition, statistics, roster and option screens are not built yet.
#include "lib/frontend/frontend.h"
#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// The result recorders of the competitions whose screens are not built yet: nothing is
// recorded and the screen stays as it is.
#define RECORDER_PENDING(name)                \
    PENDING_FN void name(int bRecord)         \
    {                                         \
        PendingNoteCall(#name, bRecord);      \
        PENDING_LOG_ONCE(#name);              \
    }

// ---------------------------------------------------------------------------------------
// The handlers bound by name, until the screen issues build them: each logs its name once
// and answers 4 (not handled).
FE_PENDING_HANDLER(OnTriangleFromPlayerEditorScreens)
FE_PENDING_HANDLER(OnPeChangeNameTransitionIn)
FE_PENDING_HANDLER(OnPeSoundTransitionIn)
FE_PENDING_HANDLER(OnPeSoundDown)
FE_PENDING_HANDLER(OnPeSoundUp)
FE_PENDING_HANDLER(OnPeAssignSoundX)
FE_PENDING_HANDLER(OnPeSetNameTransition8)
FE_PENDING_HANDLER(OnPeR1SetBodyType)
FE_PENDING_HANDLER(OnPeL1SetBodyType)
FE_PENDING_HANDLER(OnPeL1SetFacialHair)
FE_PENDING_HANDLER(OnPeR1SetFacialHair)
FE_PENDING_HANDLER(OnPeL1SetHeadHairColor)
FE_PENDING_HANDLER(OnPeR1SetHeadHairColor)
FE_PENDING_HANDLER(OnPeL1SetHeadHairStyle)
FE_PENDING_HANDLER(OnPeR1SetHeadHairStyle)
FE_PENDING_HANDLER(OnPeL1SetFace)
FE_PENDING_HANDLER(OnPeR1SetFace)
FE_PENDING_HANDLER(OnPeR1SetNationality)
FE_PENDING_HANDLER(OnPeL1SetNationality)
FE_PENDING_HANDLER(OnPeChangeNameTransitionOut)
FE_PENDING_HANDLER(OnRunsBattedR1)
FE_PENDING_HANDLER(OnRunsBattedL1)
FE_PENDING_HANDLER(OnPeHighScoreR1)
FE_PENDING_HANDLER(OnPeHighScoreL1)
FE_PENDING_HANDLER(OnPeR1BatAvg)
FE_PENDING_HANDLER(OnPeL1BatAvg)
FE_PENDING_HANDLER(OnPeR1BwlRuns)
FE_PENDING_HANDLER(OnPeL1BwlRuns)
FE_PENDING_HANDLER(OnPeR1OversBowled)
FE_PENDING_HANDLER(OnPeL1OversBowled)
FE_PENDING_HANDLER(OnPeR1WicketsBowled)
FE_PENDING_HANDLER(OnPeL1WicketsBowled)
FE_PENDING_HANDLER(OnPeL1BwlAvg)
FE_PENDING_HANDLER(OnPeR1BwlAvg)
FE_PENDING_HANDLER(OnPeR1BBI)
FE_PENDING_HANDLER(OnPeL1BBI)
FE_PENDING_HANDLER(OnPeR1BBIDash)
FE_PENDING_HANDLER(OnPeL1BBIDash)
FE_PENDING_HANDLER(OnPeStatsTypeL1)
FE_PENDING_HANDLER(OnPeStatsTypeR1)
FE_PENDING_HANDLER(OnChangeBatL1)
FE_PENDING_HANDLER(OnChangeBatR1)
FE_PENDING_HANDLER(OnPeL1InningsBatted)
FE_PENDING_HANDLER(OnPeR1InningsBatted)
FE_PENDING_HANDLER(OnPeR1NotOuts)
FE_PENDING_HANDLER(OnPeL1NotOuts)
FE_PENDING_HANDLER(OnPeL150s)
FE_PENDING_HANDLER(OnPeR150s)
FE_PENDING_HANDLER(OnPeR1100s)
FE_PENDING_HANDLER(OnPeL1100s)
FE_PENDING_HANDLER(OnPeChangeName)
FE_PENDING_HANDLER(OnPeAddName)
FE_PENDING_HANDLER(OnPeSetNameTransition)
FE_PENDING_HANDLER(OnPeSetNameTransition2)
FE_PENDING_HANDLER(OnPeSetNameTransition3)
FE_PENDING_HANDLER(OnPeSetNameTransition4)
FE_PENDING_HANDLER(OnPeSetNameTransition6)
FE_PENDING_HANDLER(OnPeSetNameTransition7)
FE_PENDING_HANDLER(OnPeSetNameTransition9)

