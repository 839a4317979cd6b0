// The grip-file reader behind LoadBatHeldKeys, for callers that already hold the text.
#pragma once

#include "lib/scene/scene.h"
#include "lib/system/textfile/textfile.h"

// Reads every key record of the text into the key tables (freeing those loaded before); the
// count of animations that got keys. The text is left open; pszPath only names it in logs.
int BatHeldReadKeys(S_GameEngine* psEngine, S_TextFile* psFile, const char* pszPath);
