// The match scene's file readers.
#include "engine/src/rwcore.h"
#include "engine/tool/pitexd/pitexd.h"
#include "engine/world/world.h"
#include "lib/scene/scene.h"
#include "lib/system/log/log.h"

namespace {

// Opens the file, finds the chunk and reads it with the reader; NULL when any step fails,
// *pbFound telling whether the chunk was there.
template <typename T, typename Read>
T* ReadChunk(const char* pszPath, RwUInt32 uChunk, Read read, bool* pbFound)
{
    *pbFound = false;
    RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pszPath);
    if (pStream == NULL)
        return NULL;
    T* pDictionary = NULL;
    if (RwStreamFindChunk(pStream, uChunk, NULL, NULL)) {
        *pbFound = true;
        pDictionary = read(pStream);
    }
    RwStreamClose(pStream, NULL);
    return pDictionary;
}

}  // namespace

RwTexDictionary* engineLoadTexDictionary(const char* pszPath)
{
    DebugTrace("%s( %s ) - Loading...", "engineLoadTexDictionary", pszPath);
    const RwFileFunctions* psFiles = RwOsGetFileInterface();
    if (pszPath == NULL || psFiles->pfnExists == NULL || !psFiles->pfnExists(pszPath))
        return NULL;
    bool bFound = false;
    RwTexDictionary* pDictionary = ReadChunk<RwTexDictionary>(pszPath, rwID_TEXDICTIONARY, RwTexDictionaryStreamRead, &bFound);
    if (!bFound)
        pDictionary = ReadChunk<RwTexDictionary>(pszPath, rwID_PITEXDICTIONARY, RtPITexDictionaryStreamRead, &bFound);
    if (pDictionary == NULL)
        LogPrintf("Error : (engineLoadTexDictionary) : %s not read\n", pszPath);
    return pDictionary;
}

RpClump* engineLoadClump(const char* pszPath)
{
    DebugTrace("%s( %s ) - Loading...", "engineLoadClump", pszPath);
    const RwFileFunctions* psFiles = RwOsGetFileInterface();
    if (pszPath == NULL || psFiles->pfnExists == NULL || !psFiles->pfnExists(pszPath))
        return NULL;
    bool bFound = false;
    RpClump* pClump = ReadChunk<RpClump>(pszPath, rwID_CLUMP, RpClumpStreamRead, &bFound);
    if (pClump == NULL)
        LogPrintf("Error : (engineLoadClump) : %s not read\n", pszPath);
    return pClump;
}
