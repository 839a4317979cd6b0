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

