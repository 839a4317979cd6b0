// Stand-ins for the engine's texture dictionaries (not built yet) that note each call, so
// the tests can see the umpires' dressing and the ball's unload reach them.
#include "engine/src/rwcore.h"
#include "lib/system/game/game.h"

RwTexture* RwTexDictionaryFindNamedTexture(RwTexDictionary* pDictionary, const RwChar* pszName)
{
    PendingNoteCall("RwTexDictionaryFindNamedTexture");
    return NULL;
}

RwBool RwTexDictionaryDestroy(RwTexDictionary* pDictionary)
{
    PendingNoteCall("RwTexDictionaryDestroy");
    return TRUE;
}

const RwChar* RwTextureGetName(const RwTexture* pTexture)
{
    PendingNoteCall("RwTextureGetName");
    return "";
}
