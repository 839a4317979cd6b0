// Placeholders: the engine's PNG reader, rasters and textures are not built yet, so no
// picture can be read; the record is left as it was, as for an unreadable file.
#include "lib/system/app/app.h"
#include "lib/system/game/game.h"

PENDING_FN void DebugTextureLoadPng(S_DebugTexture* psRecord, const char* pszPath)
{
    PendingNoteCall("DebugTextureLoadPng");
    PENDING_LOG_ONCE("DebugTextureLoadPng");
}

PENDING_FN void DebugTextureDestroy(S_DebugTexture* psRecord)
{
    PendingNoteCall("DebugTextureDestroy");
}
