// Movie objects, their decoding graphs, events and the frame copy. The platform's movie
// layer decodes on its own thread; the graph here only opens, runs, pauses, rewinds and
// closes it, and takes its frames, all from the main thread.
#include "lib/system/movie/movie.h"

#include <cstdlib>
#include <cstring>

#include "engine/src/plcore/plcore.h"
#include "lib/system/log/log.h"
#include "platform/movie/movie.h"

namespace {

// Movies above this on both sides are slow to copy every frame; a 320 x 240 movie is not
// large, a 320 x 320 one is.
constexpr int32_t kLargeMovieSide = 256;

// The engine's memory while the engine runs; the C heap before it starts (tests, tools).
void* MovieAlloc(size_t uSize, int32_t* pbEngine)
{
    *pbEngine = RwEngineInstance != NULL && RwEngineInstance->sMemoryFuncs.pfnAlloc != NULL;
    void* pBlock = *pbEngine ? RwMalloc(uSize) : malloc(uSize);
    if (pBlock != NULL)
        memset(pBlock, 0, uSize);
    return pBlock;
}

void MovieFree(void* pBlock, int32_t bEngine)
{
    if (bEngine)
        RwFree(pBlock);
    else
        free(pBlock);
}

void ReleaseGraph(S_MpegTexture* psMovie)
{
    if (psMovie->psGraph == NULL)
        return;
    MpegGraphRelease(psMovie->psGraph);
    MovieFree(psMovie->psGraph, psMovie->psGraph->bEngineMemory);
    psMovie->psGraph = NULL;
}

}  // namespace

S_MpegTexture* MpegTextureCreate(void)
{
    int32_t bEngine = 0;
    S_MpegTexture* psMovie = (S_MpegTexture*)MovieAlloc(sizeof(S_MpegTexture), &bEngine);
    if (psMovie == NULL) {
        LogPrintf("Failed to allocate the mpeg file\n");
        return NULL;
    }
    psMovie->bEngineMemory = bEngine;
    static const uint16_t kauIndices[6] = {0, 1, 2, 0, 2, 3};
    memcpy(psMovie->auQuadIndices, kauIndices, sizeof(kauIndices));
    memset(psMovie->aucColour, 255, sizeof(psMovie->aucColour));
    psMovie->sOps = S_MpegTextureOps{MpegTexturePlayFullScreen, MpegTextureOpen,    MpegTextureIsValid,
                                     MpegTexturePollEvents,     MpegTextureUpdate,  MpegTexturePause,
                                     MpegTexturePause,          MpegTextureResume,  MpegTextureRender,
                                     MpegTextureSetColour,      MpegTextureSetColourBytes};
    return psMovie;
}

void MpegTextureSetWindow(S_MpegTexture* psMovie, PlatWindow* hWindow)
{
    if (psMovie != NULL)
        psMovie->hWindow = hWindow;
}

int MpegTextureIsValid(S_MpegTexture* psMovie)
{
    return psMovie != NULL ? 0 : -1;
}

int MpegTexturePollEvents(S_MpegTexture* psMovie)
{
    if (psMovie == NULL)
        return -1;
    S_DShowMpeg* psGraph = psMovie->psGraph;
    int32_t iEvent = 0;
    if (psGraph == NULL || psGraph->psMovie == NULL || !PlatMovieGetEvent(psGraph->psMovie, &iEvent, 0))
        return 0;
    if (iEvent == PLATMOVIE_EVENT_COMPLETE) {
        // A movie playing into a texture loops; its owner sees the flag.
        PlatMovieRewind(psGraph->psMovie);
        psGraph->bFinished = 1;
    } else if (iEvent == PLATMOVIE_EVENT_ERRORABORT) {
        // A stream that breaks off would never complete: it ends here.
        LogPrintf("[mpegtex] : Error : (MpegTexturePollEvents) : The movie stream failed, movie ended\n");
        PlatMoviePause(psGraph->psMovie);
        psGraph->bFinished = 1;
    }
    return 0;
}

int MpegTextureUpdate(S_MpegTexture* psMovie)
{
    if (MpegTextureIsValid(psMovie) != 0)
        return -1;
    return MpegTexturePollEvents(psMovie);
}

void MpegTexturePause(S_MpegTexture* psMovie)
{
    if (psMovie != NULL && psMovie->psGraph != NULL)
        PlatMoviePause(psMovie->psGraph->psMovie);
}

void MpegTextureResume(S_MpegTexture* psMovie)
{
    if (psMovie == NULL || psMovie->psGraph == NULL || psMovie->psGraph->psMovie == NULL)
        return;
    if (!PlatMovieIsRunning(psMovie->psGraph->psMovie))
        PlatMovieRun(psMovie->psGraph->psMovie);
}

void MpegTextureSetColour(S_MpegTexture* psMovie, uint8_t uRed, uint8_t uGreen, uint8_t uBlue, uint8_t uAlpha)
{
    if (psMovie == NULL)
        return;
    psMovie->aucColour[0] = uRed;
    psMovie->aucColour[1] = uGreen;
    psMovie->aucColour[2] = uBlue;
    psMovie->aucColour[3] = uAlpha;
}

void MpegTextureSetColourBytes(S_MpegTexture* psMovie, const uint8_t* pColour)
{
    if (psMovie != NULL && pColour != NULL)
        memcpy(psMovie->aucColour, pColour, sizeof(psMovie->aucColour));
}

void MpegTextureDestroy(S_MpegTexture* psMovie)
{
    if (psMovie == NULL)
        return;
    ReleaseGraph(psMovie);
    MovieFree(psMovie, psMovie->bEngineMemory);
}

S_DShowMpeg* S_DShowMpegCreate(S_MpegTexture* psParent)
{
    if (psParent == NULL) {
        LogPrintf("[mpegtex] : Error : (S_DShowMpegCreate) : Cannot create S_DShowMpeg without parent!!!\n");
        return NULL;
    }
    int32_t bEngine = 0;
    S_DShowMpeg* psGraph = (S_DShowMpeg*)MovieAlloc(sizeof(S_DShowMpeg), &bEngine);
    if (psGraph == NULL) {
        LogPrintf("[mpegtex] : Error : (S_DShowMpegCreate) : Failed to allocate S_DShowMpeg!!!\n");
        return NULL;
    }
    psGraph->psParent = psParent;
    psGraph->bEngineMemory = bEngine;
    return psGraph;
}

int MpegGraphBuild(S_DShowMpeg* psGraph, const char* pszPath)
{
    if (psGraph == NULL)
        return 0;
    if (psGraph->psMovie != NULL)
        MpegGraphRelease(psGraph);
    if (pszPath == NULL) {
        LogPrintf("[mpegtex] : Error : (MpegGraphBuild) : No movie path!\n");
        return 0;
    }
    LogPrintf("about to add : %s\n", pszPath);
    char szReason[kPlatMovieReasonBytes] = "";
    psGraph->psMovie = PlatMovieOpenFile(pszPath, szReason);
    if (psGraph->psMovie == NULL) {
        LogPrintf("[mpegtex] : Error : (MpegGraphBuild) : Cannot play %s : %s\n", pszPath, szReason);
        return 0;
    }
    S_PlatMovieInfo sInfo;
    PlatMovieGetInfo(psGraph->psMovie, &sInfo);
    psGraph->iVidWidth = sInfo.iWidth;
    psGraph->iVidHeight = sInfo.iHeight;
    psGraph->iVidPitch = sInfo.iPitch;
    psGraph->bFinished = 0;
    LogPrintf("SetMediaType(m_lVidWidth : %d, m_lVidHeight : %d\n", sInfo.iWidth, sInfo.iHeight);
    LogPrintf("SetMediaType(m_lVidPitch : %d\n", sInfo.iPitch);
    if (sInfo.iWidth > kLargeMovieSide && sInfo.iHeight > kLargeMovieSide)
        LogPrintf("Warning : Playing large movie\n");
    return 1;
}

int MpegGraphRun(S_DShowMpeg* psGraph)
{
    if (psGraph == NULL || psGraph->psMovie == NULL)
        return 0;
    PlatMoviePause(psGraph->psMovie);
    return PlatMovieRun(psGraph->psMovie);
}

void MpegGraphRelease(S_DShowMpeg* psGraph)
{
    if (psGraph == NULL || psGraph->psMovie == NULL)
        return;
    PlatMovieClose(psGraph->psMovie);
    psGraph->psMovie = NULL;
}

int MpegFrameCopy(const uint8_t* pSource, int32_t iSourceWidth, int32_t iSourceHeight, int32_t iSourcePitch,
                  uint8_t* pDest, int32_t iDestWidth, int32_t iDestHeight, int32_t iDestPitch, int32_t iPixels)
{
    const int32_t iDestBytes = iPixels == MPEG_PIXELS_8888 ? 4 : 2;
    const bool bKnown = iPixels == MPEG_PIXELS_8888 || iPixels == MPEG_PIXELS_1555 || iPixels == MPEG_PIXELS_565;
    if (!bKnown || pSource == NULL || pDest == NULL || iSourceWidth < 0 || iDestWidth < 0 ||
        iSourcePitch < iSourceWidth * 3 || iDestPitch < iDestWidth * iDestBytes) {
        LogPrintf("Error : CTextureRenderer::Unable to Fill Texture Buffer\n");
        return 0;
    }
    const int32_t iWidth = iSourceWidth < iDestWidth ? iSourceWidth : iDestWidth;
    const int32_t iHeight = iSourceHeight < iDestHeight ? iSourceHeight : iDestHeight;
    for (int32_t y = 0; y < iHeight; ++y) {
        const uint8_t* pIn = pSource + (size_t)y * (size_t)iSourcePitch;
        uint8_t* pOut = pDest + (size_t)y * (size_t)iDestPitch;
        for (int32_t x = 0; x < iWidth; ++x, pIn += 3) {
            const uint32_t uBlue = pIn[0], uGreen = pIn[1], uRed = pIn[2];
            if (iPixels == MPEG_PIXELS_8888) {
                pOut[0] = (uint8_t)uBlue;
                pOut[1] = (uint8_t)uGreen;
                pOut[2] = (uint8_t)uRed;
                pOut[3] = 255;
                pOut += 4;
                continue;
            }
            const uint32_t uPixel = iPixels == MPEG_PIXELS_1555
                                        ? 0x8000u | (uRed >> 3) << 10 | (uGreen >> 3) << 5 | uBlue >> 3
                                        : (uRed >> 3) << 11 | (uGreen >> 2) << 5 | uBlue >> 3;
            pOut[0] = (uint8_t)(uPixel & 0xFF);
            pOut[1] = (uint8_t)(uPixel >> 8);
            pOut += 2;
        }
    }
    return 1;
}
