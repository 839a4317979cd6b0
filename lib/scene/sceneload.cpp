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
    // The stream is opened afresh on each call, so a second call for another chunk type searches
    // the file from its start again.
    RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pszPath);
    if (pStream == NULL)
        return NULL;
    T* pDictionary = NULL;
    if (RwStreamFindChunk(pStream, uChunk, NULL, NULL)) {
        *pbFound = true;
        // The search leaves the stream just past the chunk's header, where the reader expects to
        // start. It can still return NULL here, with *pbFound already true.
        pDictionary = read(pStream);
    }
    RwStreamClose(pStream, NULL);
    return pDictionary;
}

}  // namespace

// Returns NULL without a log line when the path is NULL or the file does not exist; a file that
// exists but yields no dictionary is logged.
RwTexDictionary* engineLoadTexDictionary(const char* pszPath)
{
    DebugTrace("%s( %s ) - Loading...", "engineLoadTexDictionary", pszPath);
    const RwFileFunctions* psFiles = RwOsGetFileInterface();
    if (pszPath == NULL || psFiles->pfnExists == NULL || !psFiles->pfnExists(pszPath))
        return NULL;
    bool bFound = false;
    RwTexDictionary* pDictionary = ReadChunk<RwTexDictionary>(pszPath, rwID_TEXDICTIONARY, RwTexDictionaryStreamRead, &bFound);
    // Only a missing native dictionary chunk leads to this second try, for the
    // platform-independent form. A native chunk that was found but failed to read is not retried.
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

// Unlike the two loaders above, this makes no existence check and logs no failure, so a missing
// file shows up as a failed open inside ReadChunk.
RpWorld* engineLoadWorld(const char* pszPath)
{
    DebugTrace("%s( %s ) - Loading...", "engineLoadWorld", pszPath);
    if (pszPath == NULL)
        return NULL;
    bool bFound = false;
    RpWorld* pWorld = ReadChunk<RpWorld>(pszPath, rwID_WORLD, RpWorldStreamRead, &bFound);
    if (pWorld == NULL) {
        // A missing or broken world is the caller's failure to report; the engine's pending
        // error would only be mistaken for a later one.
        RwError sDropped;
        // Fetching the error also clears it from the engine; the copy is thrown away.
        RwErrorGet(&sDropped);
    }
    return pWorld;
}

// Returns 1 only when both the dictionary and the clump were read, and 0 otherwise. On success the
// new dictionary stays the current one.
int Util_LoadWorldWithTexturesFromRWS(const char* pszPath, RpClump** ppModel, RwTexDictionary** ppDictionary)
{
    RpClump* pModel = NULL;
    RwTexDictionary* pDictionary = NULL;
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    RwStream* pStream = pszPath != NULL ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pszPath) : NULL;
    if (pStream != NULL) {
        // The search skips every chunk that does not match, so the dictionary must come before the
        // clump in the file. Without one the stream runs to its end and the clump search fails
        // too.
        if (RwStreamFindChunk(pStream, rwID_PITEXDICTIONARY, NULL, NULL)) {
            pDictionary = RtPITexDictionaryStreamRead(pStream);
            if (pDictionary == NULL)
                LogPrintf("Error : (Util_LoadWorldWithTexturesFromRWS) : Failed to create texture dictionary!\n");
            else
                RwTexDictionarySetCurrent(pDictionary);
        }
        // The clump's materials look up their textures by name while it is read, which is why the
        // dictionary is made current first.
        if (RwStreamFindChunk(pStream, rwID_CLUMP, NULL, NULL)) {
            pModel = RpClumpStreamRead(pStream);
            if (pModel == NULL)
                LogPrintf("Error : (Util_LoadWorldWithTexturesFromRWS) : Failed to create world!\n");
        }
        RwStreamClose(pStream, NULL);
    }
    if (pModel != NULL && pDictionary != NULL) {
        if (ppModel != NULL)
            *ppModel = pModel;
        if (ppDictionary != NULL)
            *ppDictionary = pDictionary;
        return 1;
    }
    // Half a scene is no use to the caller, who would have nothing to free it with.
    if (pModel != NULL)
        RpClumpDestroy(pModel);
    if (pDictionary != NULL) {
        // Gives the caller's dictionary back before this one is destroyed, so that the current
        // dictionary is not a freed one.
        if (RwTexDictionaryGetCurrent() == pDictionary)
            RwTexDictionarySetCurrent(pPrevious);
        RwTexDictionaryDestroy(pDictionary);
    }
    // On failure the outputs are cleared, so the caller is not left with old pointers.
    if (ppModel != NULL)
        *ppModel = NULL;
    if (ppDictionary != NULL)
        *ppDictionary = NULL;
    LogPrintf("Error : (Util_LoadWorldWithTexturesFromRWS) : Failed to load ( %s )\n", pszPath != NULL ? pszPath : "");
    return 0;
}
