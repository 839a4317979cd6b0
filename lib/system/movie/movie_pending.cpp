// Placeholders: movie textures are not built yet; none is ever made, so none is released.
#include "lib/system/game/game.h"
#include "lib/system/movie/movie.h"

PENDING_FN void MpegTextureDestroy(S_MpegTexture* psMovie)
{
    PendingNoteCall("MpegTextureDestroy");
}

PENDING_FN int MpegTextureUpdate(S_MpegTexture* psMovie)
{
    PendingNoteCall("MpegTextureUpdate");
    return psMovie != NULL ? 0 : -1;
}
