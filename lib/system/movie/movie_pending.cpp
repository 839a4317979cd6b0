// Placeholders: opening a movie into a texture, full-screen playback and the screen quad
// need rasters, textures, cameras, Im2D and the 2D toolkit, which are not built yet. They
// fail at once, so a caller never waits for a movie that cannot show.
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"

PENDING_FN int MpegTexturePlayFullScreen(S_MpegTexture* psMovie, const char* pszPath, int bSkippable, int iSize)
{
    PendingNoteCall("MpegTexturePlayFullScreen", bSkippable);
    PENDING_LOG_ONCE("MpegTexturePlayFullScreen");
    return -1;
}

PENDING_FN int MpegTextureOpen(S_MpegTexture* psMovie, const char* pszPath, RwTexture* pTexture, int iSize)
{
    PendingNoteCall("MpegTextureOpen", iSize);
    PENDING_LOG_ONCE("MpegTextureOpen");
    return -1;
}

PENDING_FN int MpegTextureRender(S_MpegTexture* psMovie, RwCamera* pCamera)
{
    PendingNoteCall("MpegTextureRender");
    PENDING_LOG_ONCE("MpegTextureRender");
    return -1;
}
