// Movie objects, their decoding graphs, events and the frame copy. The platform's movie
// layer decodes on its own thread; the graph here only opens, runs, pauses, rewinds and
// closes it, and takes its frames, all from the main thread.
#include "lib/system/movie/movie.h"

#include <cstdlib>
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/plcore/plcore.h"
#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "platform/clock/clock.h"
#include "platform/movie/movie.h"
#include "platform/os/os.h"

namespace {

// Movies above this on both sides are slow to copy every frame; a 320 x 240 movie is not
// large, a 320 x 320 one is.
constexpr int32_t kLargeMovieSide = 256;

// Full-screen playback draws in the 2D layout space of 640 x 480 units.
constexpr float kLayoutWidth = 640.0f;
constexpr float kLayoutHeight = 480.0f;
// Used by FullScreenSize when no video mode matched or the engine reports no usable size.
constexpr int32_t kFallbackWidth = 640;
constexpr int32_t kFallbackHeight = 480;
constexpr float kFullScreenFarClip = 65000.0f;
constexpr float kFullScreenNearClip = 0.1f;
// Least length of one pass of the playback loop, so it makes about 50 passes a second at most.
constexpr uint32_t kFullScreenPassMs = 20;

// Render states and values the movie sets.
constexpr RwInt32 kRenderStateTextureRaster = 1;
// These numbers go to RwRenderStateSet as they stand, so they must equal the engine's own render
// state, blend and primitive codes. A wrong one would set some other state without an error.
constexpr RwInt32 kRenderStateZTestEnable = 6;
constexpr RwInt32 kRenderStateZWriteEnable = 8;
constexpr RwInt32 kRenderStateTextureFilter = 9;
constexpr RwInt32 kRenderStateSrcBlend = 10;
constexpr RwInt32 kRenderStateDestBlend = 11;
constexpr RwInt32 kRenderStateVertexAlphaEnable = 12;
constexpr RwInt32 kRenderStateFogEnable = 14;
constexpr RwInt32 kBlendSrcAlpha = 5;
constexpr RwInt32 kBlendInvSrcAlpha = 6;
constexpr RwInt32 kPrimTypeTriList = 3;

// The engine's memory while the engine runs; the C heap before it starts (tests, tools).
void* MovieAlloc(size_t uSize, int32_t* pbEngine)
{
    *pbEngine = RwEngineInstance != NULL && RwEngineInstance->sMemoryFuncs.pfnAlloc != NULL;
    // *pbEngine records which heap the block came from. The caller stores it in the record and
    // hands it to MovieFree, because the engine may start or stop in between and asking again
    // could then name the wrong heap.
    void* pBlock = *pbEngine ? RwMalloc(uSize) : malloc(uSize);
    // The records rely on this zeroing: NULL pointers mean "nothing held yet" to the release
    // functions, and iCurrent starts at 0.
    if (pBlock != NULL)
        memset(pBlock, 0, uSize);
    return pBlock;
}

// bEngine must be the value MovieAlloc gave for this same block.
void MovieFree(void* pBlock, int32_t bEngine)
{
    if (bEngine)
        RwFree(pBlock);
    else
        free(pBlock);
}

// Closes the platform movie first, then frees the record that pointed to it. The NULL left behind
// makes a second call harmless and tells the other functions that there is no graph.
void ReleaseGraph(S_MpegTexture* psMovie)
{
    if (psMovie->psGraph == NULL)
        return;
    MpegGraphRelease(psMovie->psGraph);
    MovieFree(psMovie->psGraph, psMovie->psGraph->bEngineMemory);
    psMovie->psGraph = NULL;
}

void SetState(RwInt32 iState, intptr_t iValue)
{
    // The engine takes each state's value as a pointer-sized argument, so plain numbers are cast
    // rather than pointed to.
    RwRenderStateSet(iState, reinterpret_cast<void*>(iValue));
}

// Gives the texture back the raster it had before the movie took it over (a texture the
// movie made for itself goes with its rasters), then destroys rasters A and B.
void ReleaseRasters(S_MpegTexture* psMovie)
{
    if (psMovie->pTexture != NULL) {
        // iMode must still describe the texture held now, so callers run this before they set the
        // mode of the next movie.
        if (psMovie->iMode == MPEG_MODE_FULLSCREEN) {
            // Destroying a texture also destroys the raster it holds. Detaching it first leaves A
            // and B to be destroyed once each below.
            RwTextureSetRaster(psMovie->pTexture, NULL);
            RwTextureDestroy(psMovie->pTexture);
        } else {
            // This writes to the caller's texture, which therefore has to outlive the movie's use
            // of it: until the next open, the next full-screen playback or MpegTextureDestroy.
            RwTextureSetRaster(psMovie->pTexture, psMovie->pOwnRaster);
        }
    }
    psMovie->pTexture = NULL;
    psMovie->pOwnRaster = NULL;
    if (psMovie->pRasterA != NULL)
        RwRasterDestroy(psMovie->pRasterA);
    if (psMovie->pRasterB != NULL)
        RwRasterDestroy(psMovie->pRasterB);
    psMovie->pRasterA = NULL;
    psMovie->pRasterB = NULL;
    // With 0 the next movie's first frame goes into raster A, the one its texture starts on.
    psMovie->iCurrent = 0;
}

// Rasters A and B of iSize x iSize for the frames; false (nothing kept) when either fails.
bool CreateFrameRasters(S_MpegTexture* psMovie, int iSize)
{
    const RwInt32 iFlags = (RwInt32)rwRASTERTYPETEXTURE | (RwInt32)rwRASTERFORMAT8888;
    // A size of zero or less creates nothing and ends in the failure path below, like a raster the
    // engine could not supply.
    psMovie->pRasterA = iSize > 0 ? RwRasterCreate(iSize, iSize, 32, iFlags) : NULL;
    psMovie->pRasterB = iSize > 0 ? RwRasterCreate(iSize, iSize, 32, iFlags) : NULL;
    if (psMovie->pRasterA != NULL && psMovie->pRasterB != NULL)
        return true;
    // One raster may have been made without the other. Callers have released the previous texture
    // by now, so this destroys just that raster.
    ReleaseRasters(psMovie);
    return false;
}

// A fresh graph record for the movie, built on the file and running. false when any step
// fails (the failure is logged where it happens).
bool StartGraph(S_MpegTexture* psMovie, const char* pszPath)
{
    // Closing the old movie first means that two platform movies are never open for one
    // S_MpegTexture.
    ReleaseGraph(psMovie);
    psMovie->psGraph = S_DShowMpegCreate(psMovie);
    if (psMovie->psGraph == NULL)
        return false;
    // When building fails the graph record stays, with a NULL psMovie. That is why code using the
    // graph tests both psGraph and psGraph->psMovie.
    return MpegGraphBuild(psMovie->psGraph, pszPath) && MpegGraphRun(psMovie->psGraph);
}

// Maps the engine's raster format to the pixel layouts MpegFrameCopy can write. 888 shares the
// 4-byte layout with 8888, its fourth byte being written as 255. Any other format gives -1, which
// MpegFrameCopy refuses with a log line.
int32_t PixelsOfRaster(const RwRaster* pRaster)
{
    switch (RwRasterGetFormat(pRaster) & rwRASTERFORMATPIXELFORMATMASK) {
    case rwRASTERFORMAT8888:
    case rwRASTERFORMAT888:
        return MPEG_PIXELS_8888;
    case rwRASTERFORMAT1555:
        return MPEG_PIXELS_1555;
    case rwRASTERFORMAT565:
        return MPEG_PIXELS_565;
    default:
        return -1;
    }
}

// Copies the newest decoded frame, if one came, into the raster not being drawn, binds that
// raster to the texture and flips which raster is filled next.
void FillNextRaster(S_MpegTexture* psMovie)
{
    S_DShowMpeg* psGraph = psMovie->psGraph;
    if (psGraph == NULL || psGraph->psMovie == NULL || psMovie->pRasterA == NULL || psMovie->pRasterB == NULL)
        return;
    S_PlatMovieFrame sFrame;
    // No new frame since the last call: the texture keeps the raster it has and iCurrent does not
    // move, so the last picture stays on show.
    if (!PlatMovieTakeFrame(psGraph->psMovie, &sFrame))
        return;
    // iCurrent names the raster to fill next: 0 is A, 1 is B. Starting from 0, the frames go into
    // A, B, A, B and so on.
    RwRaster* pRaster = psMovie->iCurrent == 1 ? psMovie->pRasterB : psMovie->pRasterA;
    RwUInt8* pPixels = RwRasterLock(pRaster, 0, rwRASTERLOCKWRITE);
    // The return comes before the flip, so the next frame tries the same raster again.
    if (pPixels == NULL)
        return;
    MpegFrameCopy(sFrame.pPixels, sFrame.iWidth, sFrame.iHeight, sFrame.iPitch, pPixels, RwRasterGetWidth(pRaster),
                  RwRasterGetHeight(pRaster), RwRasterGetStride(pRaster), PixelsOfRaster(pRaster));
    RwRasterUnlock(pRaster);
    // Bound after the unlock, so the texture never shows a raster that is still being written.
    if (psMovie->pTexture != NULL)
        RwTextureSetRaster(psMovie->pTexture, pRaster);
    psMovie->iCurrent = psMovie->iCurrent == 1 ? 0 : 1;
}


// What full-screen playback makes for itself and takes down again.
struct S_FullScreenKit {
    // The camera is made by MpegTexturePlayFullScreen before the rest; BuildFullScreenKit adds the
    // other members. NULL means not made.
    RwCamera* pCamera;
    RwFrame* pFrame;
    RwRaster* pRaster;
    RwRaster* pZRaster;
    Rt2dPath* pPath;
    Rt2dBrush* pBrush;
};

// Takes down a complete kit or one that stopped halfway, since each member is tested. The final
// memset makes a repeated call do nothing.
void ReleaseFullScreenKit(S_FullScreenKit* psKit)
{
    if (psKit->pBrush != NULL)
        Rt2dBrushDestroy(psKit->pBrush);
    if (psKit->pPath != NULL)
        Rt2dPathDestroy(psKit->pPath);
    if (psKit->pCamera != NULL) {
        // The camera lets go of its frame and rasters before they are destroyed, so it never
        // points at something already gone. The camera itself goes last.
        RwCameraSetFrame(psKit->pCamera, NULL);
        RwCameraSetRaster(psKit->pCamera, NULL);
        RwCameraSetZRaster(psKit->pCamera, NULL);
    }
    if (psKit->pFrame != NULL)
        RwFrameDestroy(psKit->pFrame);
    if (psKit->pZRaster != NULL)
        RwRasterDestroy(psKit->pZRaster);
    if (psKit->pRaster != NULL)
        RwRasterDestroy(psKit->pRaster);
    if (psKit->pCamera != NULL)
        RwCameraDestroy(psKit->pCamera);
    memset(psKit, 0, sizeof(*psKit));
}

// Gives the size in pixels for the camera's rasters. The fallback is written first, so both
// outputs are set on every path. Drawing does not depend on this size, as it uses 640 x 480 layout
// units: in a 1280 x 960 mode one unit covers two pixels.
void FullScreenSize(int32_t* piWidth, int32_t* piHeight)
{
    *piWidth = kFallbackWidth;
    *piHeight = kFallbackHeight;
    RwVideoMode sMode;
    if (engineNoModeMatched() || RwEngineGetVideoModeInfo(&sMode, RwEngineGetCurrentVideoMode()) == NULL)
        return;
    if (sMode.iWidth > 0 && sMode.iHeight > 0) {
        *piWidth = sMode.iWidth;
        *piHeight = sMode.iHeight;
    }
}

// Steps 1 to 4: the camera with its rasters and frame, the path and the brush. false after
// logging; what was made is released.
bool BuildFullScreenKit(S_FullScreenKit* psKit)
{
    // psKit->pCamera must exist already. On failure it is destroyed too, so the caller just
    // returns.
    int32_t iWidth = 0, iHeight = 0;
    FullScreenSize(&iWidth, &iHeight);
    // Colour and depth rasters get the same size, as a camera needs them to match.
    psKit->pRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPECAMERA);
    psKit->pZRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPEZBUFFER);
    psKit->pFrame = RwFrameCreate();
    if (psKit->pRaster == NULL || psKit->pZRaster == NULL || psKit->pFrame == NULL) {
        LogPrintf("(MpegTexturePlayFullScreen) : Unable to create rasters!\n");
        ReleaseFullScreenKit(psKit);
        return false;
    }
    RwCameraSetFrame(psKit->pCamera, psKit->pFrame);
    RwCameraSetRaster(psKit->pCamera, psKit->pRaster);
    RwCameraSetZRaster(psKit->pCamera, psKit->pZRaster);
    // A refused clip plane is logged but does not stop playback; the camera then keeps the
    // distance it had.
    if (RwCameraSetFarClipPlane(psKit->pCamera, kFullScreenFarClip) == NULL)
        LogPrintf("(MpegTexturePlayFullScreen) : Unable to set far clip plane!\n");
    if (RwCameraSetNearClipPlane(psKit->pCamera, kFullScreenNearClip) == NULL)
        LogPrintf("(MpegTexturePlayFullScreen) : Unable to set near clip plane!\n");

    psKit->pPath = Rt2dPathCreate();
    if (psKit->pPath == NULL) {
        LogPrintf("(MpegTexturePlayFullScreen) : Unable to create path!\n");
        ReleaseFullScreenKit(psKit);
        return false;
    }
    // The rectangle spans the whole layout, so the movie is stretched to the screen whatever its
    // own proportions.
    Rt2dPathRect(psKit->pPath, 0.0f, 0.0f, kLayoutWidth, kLayoutHeight);
    psKit->pBrush = Rt2dBrushCreate();
    if (psKit->pBrush == NULL) {
        LogPrintf("(MpegTexturePlayFullScreen) : Unable to create brush!\n");
        ReleaseFullScreenKit(psKit);
        return false;
    }
    // One corner of the texture for each corner of the rectangle, going round in order, so the
    // full raster is shown once. White in all four corners leaves the movie's colours unchanged.
    const RwV2d asUV[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    Rt2dBrushSetUV(psKit->pBrush, &asUV[0], &asUV[1], &asUV[2], &asUV[3]);
    const RwRGBA sWhite = {255, 255, 255, 255};
    Rt2dBrushSetRGBA(psKit->pBrush, &sWhite, &sWhite, &sWhite, &sWhite);
    return true;
}

// Step 5: the movie's rasters, its own texture on raster A, the brush on that texture and
// the graph running. false after logging: a movie that cannot be built ends at once rather
// than wait for an end that never comes.
bool StartFullScreenMovie(S_MpegTexture* psMovie, Rt2dBrush* pBrush, const char* pszPath, int iSize)
{
    // Must come before iMode changes: a caller's texture left from MpegTextureOpen has to get its
    // own raster back, not be destroyed as if the movie had made it.
    ReleaseRasters(psMovie);
    psMovie->iMode = MPEG_MODE_FULLSCREEN;
    if (!CreateFrameRasters(psMovie, iSize)) {
        LogPrintf("(MpegTexturePlayFullScreen) : Unable to create %dx%d mpeg rasters!\n", iSize, iSize);
        return false;
    }
    psMovie->pTexture = RwTextureCreate(psMovie->pRasterA);
    if (psMovie->pTexture == NULL) {
        LogPrintf("(MpegTexturePlayFullScreen) : Unable to create mpeg texture!\n");
        ReleaseRasters(psMovie);
        return false;
    }
    RwTextureSetFilterMode(psMovie->pTexture, rwFILTERLINEAR);
    psMovie->pOwnRaster = psMovie->pRasterA;
    // The brush holds the texture, not a raster, so when FillNextRaster swaps rasters the brush
    // shows the new frame without being touched.
    Rt2dBrushSetTexture(pBrush, psMovie->pTexture);
    // Started last, when the rasters and the texture are ready to take frames. If it fails, they
    // stay with the movie until the next open or MpegTextureDestroy.
    return StartGraph(psMovie, pszPath);
}

// Nothing else in the playback loop refreshes the pads, so they are updated here before the test.
// Without it a press during the movie would not be noticed.
bool SkipPressed(void)
{
    PadUpdate(0.0f);
    return PadAnyPressed(PAD_X, 0, NULL) || PadKeyboardEscapePressed();
}

}  // namespace

// One watch at a time: setting another replaces it, and NULL removes it.
static PumpMessagesWatch s_pfnPumpWatch = NULL;
// 0 means no limit. With 3, playback ends after the third frame that reached the screen.
static int32_t s_iFullScreenFrameLimit = 0;

void MpegTextureSetFullScreenFrameLimit(int32_t iFrames)
{
    s_iFullScreenFrameLimit = iFrames > 0 ? iFrames : 0;
}

void PumpMessagesSetWatch(PumpMessagesWatch pfnWatch)
{
    s_pfnPumpWatch = pfnWatch;
}

// Empties the message queue and returns true as soon as a close, quit or destroy message turns up.
// The watch runs once per call, before the queue is read, even if the queue is empty.
bool PumpMessagesUntilClose(void)
{
    if (s_pfnPumpWatch != NULL)
        s_pfnPumpWatch();
    S_PlatMessage sMsg;
    while (PlatPeekMessage(&sMsg)) {
        if (sMsg.uMessage == PLAT_WM_CLOSE || sMsg.uMessage == PLAT_WM_QUIT || sMsg.uMessage == PLAT_WM_DESTROY) {
            // The message is put back for the main loop to find. The return has to follow at once,
            // or this loop would fetch the same message again and again.
            PlatPostMessage(sMsg.hWindow, sMsg.uMessage, sMsg.wParam, sMsg.lParam);
            return true;
        }
        PlatTranslateMessage(&sMsg);
        // System key presses are translated but not passed on to the window procedure.
        if (sMsg.uMessage != PLAT_WM_SYSKEYDOWN)
            PlatDispatchMessage(&sMsg);
    }
    return false;
}

// Returns a movie with no graph, rasters or texture; those come with MpegTextureOpen or
// MpegTexturePlayFullScreen. The caller owns it and gives it back through MpegTextureDestroy.
S_MpegTexture* MpegTextureCreate(void)
{
    int32_t bEngine = 0;
    S_MpegTexture* psMovie = (S_MpegTexture*)MovieAlloc(sizeof(S_MpegTexture), &bEngine);
    if (psMovie == NULL) {
        LogPrintf("Failed to allocate the mpeg file\n");
        return NULL;
    }
    psMovie->bEngineMemory = bEngine;
    // Two triangles, 0-1-2 and 0-2-3, that share the diagonal of the quad MpegTextureRender
    // builds.
    static const uint16_t kauIndices[6] = {0, 1, 2, 0, 2, 3};
    memcpy(psMovie->auQuadIndices, kauIndices, sizeof(kauIndices));
    memset(psMovie->aucColour, 255, sizeof(psMovie->aucColour));
    // The table is filled by position, so this order must follow the members of S_MpegTextureOps.
    // MpegTexturePause fills two slots in a row.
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

// Returns 0 for a usable movie and -1 for NULL, so the result must be compared with 0 and not used
// as a truth value.
int MpegTextureIsValid(S_MpegTexture* psMovie)
{
    return psMovie != NULL ? 0 : -1;
}

// Handles at most one event per call, so it has to be called regularly, as MpegTextureUpdate does.
// The end of a movie is reported through the graph's bFinished; the return value is 0 even when
// the stream failed.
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
        // The flag is what ends the full-screen loop, which would otherwise wait for a completion
        // that is not coming.
        psGraph->bFinished = 1;
    }
    return 0;
}

// To be called once per frame of the game while a movie plays into a texture; the full-screen loop
// calls it itself. Both steps cope with a movie that has no graph.
int MpegTextureUpdate(S_MpegTexture* psMovie)
{
    if (MpegTextureIsValid(psMovie) != 0)
        return -1;
    const int iResult = MpegTexturePollEvents(psMovie);
    FillNextRaster(psMovie);
    return iResult;
}

int MpegTextureOpen(S_MpegTexture* psMovie, const char* pszPath, RwTexture* pTexture, int iSize)
{
    if (psMovie == NULL || pszPath == NULL || pTexture == NULL)
        return -1;
    // The old graph and rasters go first. If pTexture is the texture already in use, it thereby
    // gets its own raster back, and the line that saves pOwnRaster below picks up that one rather
    // than a movie raster about to be destroyed.
    ReleaseGraph(psMovie);
    ReleaseRasters(psMovie);
    psMovie->iMode = MPEG_MODE_TEXTURE;
    if (!CreateFrameRasters(psMovie, iSize)) {
        LogPrintf("[mpegtex] : Error : (MpegTextureOpen) : Unable to create %dx%d mpeg rasters!\n", iSize, iSize);
        return -1;
    }
    psMovie->pTexture = pTexture;
    // Saved before the movie's raster replaces it, so ReleaseRasters can put it back. The texture
    // itself stays the caller's.
    psMovie->pOwnRaster = RwTextureGetRaster(pTexture);
    RwTextureSetRaster(pTexture, psMovie->pRasterA);
    RwTextureSetFilterMode(pTexture, rwFILTERLINEAR);
    // A movie that cannot be built shows nothing; its texture keeps raster A.
    StartGraph(psMovie, pszPath);
    return 0;
}

// Blocks until the movie ends, is skipped, reaches the frame limit or a close message arrives.
// Returns 0 if it played and -1 if it could not start. The kit is taken down on every path, while
// the graph, texture and rasters stay with the movie.
int MpegTexturePlayFullScreen(S_MpegTexture* psMovie, const char* pszPath, int bSkippable, int iSize)
{
    S_FullScreenKit sKit = {};
    sKit.pCamera = RwCameraCreate();
    // Remembered before anything changes, so 2D drawing can go back to it afterwards.
    RwCamera* pPrevious2dCamera = Rt2dDeviceGetCamera();
    if (psMovie == NULL || pszPath == NULL || sKit.pCamera == NULL) {
        ReleaseFullScreenKit(&sKit);
        return -1;
    }
    // The 2D camera has not been switched yet, so there is nothing to restore here.
    if (!BuildFullScreenKit(&sKit))
        return -1;
    Rt2dDeviceSetCamera(sKit.pCamera);
    Rt2dDeviceSetMetric(0.0f, 0.0f, kLayoutWidth, kLayoutHeight);

    int iResult = -1;
    if (StartFullScreenMovie(psMovie, sKit.pBrush, pszPath, iSize)) {
        RwD3D8EngineSetMultiSamplingLevels(RwD3D8EngineGetMaxMultiSamplingLevels());
        const D3DCAPS8* psCaps = RwD3D8GetCaps();
        const bool bAnisotropic = psCaps != NULL && (psCaps->TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC) != 0;
        const intptr_t iFilter = bAnisotropic ? rwFILTERLINEARMIPLINEAR : rwFILTERLINEAR;
        RwRGBA sBlack = {0, 0, 0, 255};
        int32_t iShown = 0;
        double fPassStart = PlatClockSeconds();
        // psGraph is not NULL here, since StartFullScreenMovie returned true, and MpegGraphBuild
        // cleared bFinished. The flag is tested once per pass, so the pass that sets it still runs
        // to its end.
        while (!psMovie->psGraph->bFinished) {
            MpegTextureUpdate(psMovie);
            RwCameraClear(sKit.pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
            if (RwCameraBeginUpdate(sKit.pCamera) != NULL) {
                SetState(kRenderStateTextureFilter, iFilter);
                Rt2dPathFill(sKit.pPath, sKit.pBrush);
                RwCameraEndUpdate(sKit.pCamera);
            }
            // Counts pictures that reached the window, not passes: a failed show does not use up
            // the frame limit.
            if (RwCameraShowRaster(sKit.pCamera, psMovie->hWindow, 0) != NULL)
                iShown++;
            // A pass lasts 20 ms in all, whatever the drawing took.
            const double fSpentMs = (PlatClockSeconds() - fPassStart) * 1000.0;
            // If drawing took 7 ms, it sleeps 13 ms. A pass that took 20 ms or more does not
            // sleep, which also keeps the subtraction from going below zero before the cast to
            // unsigned.
            if (fSpentMs < (double)kFullScreenPassMs)
                PlatSleep((uint32_t)((double)kFullScreenPassMs - fSpentMs));
            // Taken before the messages and pads are handled, so the time they need counts towards
            // the next pass.
            fPassStart = PlatClockSeconds();
            // Ending here leaves the close request for the main loop.
            if (PumpMessagesUntilClose() || (bSkippable && SkipPressed()) ||
                (s_iFullScreenFrameLimit > 0 && iShown >= s_iFullScreenFrameLimit))
                psMovie->psGraph->bFinished = 1;
        }
        LogPrintf("(MpegTexturePlayFullScreen) : %d frames shown\n", iShown);
        iResult = 0;
    }
    // The graph stays until MpegTextureDestroy, but no longer plays.
    if (psMovie->psGraph != NULL && psMovie->psGraph->psMovie != NULL)
        PlatMoviePause(psMovie->psGraph->psMovie);
    // From here on the steps run whether or not the movie started, so the multisampling level and
    // the 2D camera are reset after a failure too.
    RwD3D8EngineSetMultiSamplingLevels(1);
    ReleaseFullScreenKit(&sKit);
    Rt2dDeviceSetCamera(pPrevious2dCamera);
    Rt2dDeviceSetMetric(0.0f, 0.0f, kLayoutWidth, kLayoutHeight);
    return iResult;
}

// Draws raster A over the whole target of pCamera, blended by the alpha of aucColour. Returns -1
// for NULL arguments and 0 otherwise, also when there is no raster to draw from or to.
int MpegTextureRender(S_MpegTexture* psMovie, RwCamera* pCamera)
{
    if (psMovie == NULL || pCamera == NULL)
        return -1;
    RwRaster* pTarget = RwCameraGetRaster(pCamera);
    if (pTarget == NULL || psMovie->pRasterA == NULL)
        return 0;
    const float fWidth = (float)RwRasterGetWidth(pTarget);
    const float fHeight = (float)RwRasterGetHeight(pTarget);
    const float fZ = RwIm2DGetNearScreenZ();
    // The same value goes to all four corners, so the quad is flat and its texture is not
    // distorted by perspective.
    const float fRecipZ = 1.0f / RwCameraGetFarClipPlane(pCamera);
    // Packs the bytes, kept as red, green, blue, alpha, into alpha-red-green-blue order. Red 255,
    // green 128, blue 0, alpha 255 gives 0xFFFF8000.
    const uint32_t uColour = (uint32_t)psMovie->aucColour[3] << 24 | (uint32_t)psMovie->aucColour[0] << 16 |
                             (uint32_t)psMovie->aucColour[1] << 8 | psMovie->aucColour[2];
    const float fU0 = 1.0f / 1024.0f;
    const float fU1 = ((float)RwRasterGetWidth(psMovie->pRasterA) + 0.5f) / 512.0f;
    const float fV0 = 0.0f;
    const float fV1 = ((float)RwRasterGetHeight(psMovie->pRasterA) + 0.5f) / 256.0f;
    // Each row is x, y, u, v. The order is top left, bottom left, bottom right, top right, which
    // the indices set in MpegTextureCreate depend on.
    const float afCorners[4][4] = {
        {0.0f, 0.0f, fU0, fV0}, {0.0f, fHeight, fU0, fV1}, {fWidth, fHeight, fU1, fV1}, {fWidth, 0.0f, fU1, fV0}};
    for (int i = 0; i < 4; ++i)
        psMovie->asQuad[i] = RwIm2DVertex{afCorners[i][0], afCorners[i][1], fZ, fRecipZ, uColour, afCorners[i][2],
                                          afCorners[i][3]};

    SetState(kRenderStateTextureFilter, rwFILTERNEAREST);
    SetState(kRenderStateFogEnable, 0);
    // With depth test and depth write off, the quad covers what is already drawn and leaves the
    // depth buffer as it was.
    SetState(kRenderStateZTestEnable, 0);
    SetState(kRenderStateZWriteEnable, 0);
    RwRenderStateSet(kRenderStateTextureRaster, psMovie->pRasterA);
    SetState(kRenderStateVertexAlphaEnable, 1);
    SetState(kRenderStateSrcBlend, kBlendSrcAlpha);
    SetState(kRenderStateDestBlend, kBlendInvSrcAlpha);
    RwIm2DRenderIndexedPrimitive(kPrimTypeTriList, psMovie->asQuad, 4, psMovie->auQuadIndices, 6);
    // Sets fixed values, not the ones in force before the call. Code that needs other states must
    // set them again after rendering; the texture filter stays at nearest.
    SetState(kRenderStateFogEnable, 0);
    SetState(kRenderStateZTestEnable, 1);
    SetState(kRenderStateZWriteEnable, 1);
    // Unbinds raster A, so later untextured drawing does not pick it up.
    RwRenderStateSet(kRenderStateTextureRaster, NULL);
    SetState(kRenderStateVertexAlphaEnable, 0);
    SetState(kRenderStateSrcBlend, kBlendSrcAlpha);
    SetState(kRenderStateDestBlend, kBlendInvSrcAlpha);
    return 0;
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
    // Run is requested just when the movie stands still, so calling this on a playing movie
    // changes nothing.
    if (!PlatMovieIsRunning(psMovie->psGraph->psMovie))
        PlatMovieRun(psMovie->psGraph->psMovie);
}

// The colour tints and fades what MpegTextureRender draws. It takes effect at the next render, as
// the vertices are rebuilt there each time.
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
    // Expects the bytes in the order red, green, blue, alpha, the same as MpegTextureSetColour
    // stores them.
    if (psMovie != NULL && pColour != NULL)
        memcpy(psMovie->aucColour, pColour, sizeof(psMovie->aucColour));
}

void MpegTextureDestroy(S_MpegTexture* psMovie)
{
    if (psMovie == NULL)
        return;
    // The platform movie is closed before the rasters go, and the record that holds the pointers
    // to both is freed last.
    ReleaseGraph(psMovie);
    ReleaseRasters(psMovie);
    MovieFree(psMovie, psMovie->bEngineMemory);
}

// Makes an empty, zeroed record; the file is opened later by MpegGraphBuild. psParent is a plain
// back pointer, so releasing the graph does not touch the parent.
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

// Opens the file but does not start it; MpegGraphRun does that. Returns 1 or 0. After a failure
// psMovie is NULL, and the same record can be built again.
int MpegGraphBuild(S_DShowMpeg* psGraph, const char* pszPath)
{
    if (psGraph == NULL)
        return 0;
    // A movie left from an earlier build is closed, or its pointer would be overwritten and the
    // movie never closed.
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
    // Cleared for each build, since a reused record may still carry the flag of the movie before.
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
    // The result goes through StartGraph to its callers, with 0 counting as failure.
    return PlatMovieRun(psGraph->psMovie);
}

// Closes the platform movie but keeps the record, which ReleaseGraph frees. MpegGraphBuild relies
// on this when it reuses a record.
void MpegGraphRelease(S_DShowMpeg* psGraph)
{
    if (psGraph == NULL || psGraph->psMovie == NULL)
        return;
    PlatMovieClose(psGraph->psMovie);
    psGraph->psMovie = NULL;
}

// Copies 24-bit blue-green-red pixels into the destination layout without scaling. Only the area
// both sides share is written: a 320 x 240 frame in a 256 x 256 raster gives its first 256 columns
// and all 240 rows, and the last 16 raster rows keep their old content. Returns 1, or 0 when the
// arguments are refused.
int MpegFrameCopy(const uint8_t* pSource, int32_t iSourceWidth, int32_t iSourceHeight, int32_t iSourcePitch,
                  uint8_t* pDest, int32_t iDestWidth, int32_t iDestHeight, int32_t iDestPitch, int32_t iPixels)
{
    const int32_t iDestBytes = iPixels == MPEG_PIXELS_8888 ? 4 : 2;
    const bool bKnown = iPixels == MPEG_PIXELS_8888 || iPixels == MPEG_PIXELS_1555 || iPixels == MPEG_PIXELS_565;
    // A pitch may exceed the pixel bytes of a row because of padding, but not fall short of them.
    // A source 320 wide needs at least 960 bytes per row, an 8888 destination 256 wide at least
    // 1024. Heights are not tested: zero or less copies no rows and still returns 1.
    if (!bKnown || pSource == NULL || pDest == NULL || iSourceWidth < 0 || iDestWidth < 0 ||
        iSourcePitch < iSourceWidth * 3 || iDestPitch < iDestWidth * iDestBytes) {
        LogPrintf("Error : CTextureRenderer::Unable to Fill Texture Buffer\n");
        return 0;
    }
    const int32_t iWidth = iSourceWidth < iDestWidth ? iSourceWidth : iDestWidth;
    const int32_t iHeight = iSourceHeight < iDestHeight ? iSourceHeight : iDestHeight;
    for (int32_t y = 0; y < iHeight; ++y) {
        // Each row starts from its own pitch, so padding at the end of a row is skipped on both
        // sides.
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
            // Drops the low bits of each colour. Red 255, green 128, blue 0 becomes 0xFE00 in
            // 1555, where 0x8000 is the alpha bit set to opaque, and 0xFC00 in 565, where green
            // keeps six bits.
            const uint32_t uPixel = iPixels == MPEG_PIXELS_1555
                                        ? 0x8000u | (uRed >> 3) << 10 | (uGreen >> 3) << 5 | uBlue >> 3
                                        : (uRed >> 3) << 11 | (uGreen >> 2) << 5 | uBlue >> 3;
            // Written low byte first, one byte at a time, so the result does not depend on the
            // alignment of pDest.
            pOut[0] = (uint8_t)(uPixel & 0xFF);
            pOut[1] = (uint8_t)(uPixel >> 8);
            pOut += 2;
        }
    }
    return 1;
}
