// Placeholders: the front end's screens are not built yet: to the menu effects no screen is
// current.
#include "lib/sound/sound_local.h"
#include "lib/system/game/game.h"

PENDING_FN int AudioScreenId(void) { return -1; }
PENDING_FN uint32_t AudioFocusedControlKind(void) { return 0; }
