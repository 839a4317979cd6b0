// Movie textures: MPEG movies played full screen or into textures. The decoding runs in the
// platform's movie layer on its own thread; everything here runs on the main thread.
// Frames reach the rasters only in MpegTextureUpdate, so the device is used from the main
// thread alone.
#pragma once

#include <cstdint>

#include "engine/src/rwcore.h"

struct S_MpegTexture;
struct S_DShowMpeg;
struct S_PlatMovie;
struct PlatWindow;
struct RwCamera;
struct RwRaster;
struct RwTexture;

// A movie's eleven operations, in this order in S_MpegTexture.
struct S_MpegTextureOps {
    int (*pfnPlayFullScreen)(S_MpegTexture* psMovie, const char* pszPath, int bSkippable, int iSize);
    int (*pfnOpen)(S_MpegTexture* psMovie, const char* pszPath, RwTexture* pTexture, int iSize);
    int (*pfnIsValid)(S_MpegTexture* psMovie);
    int (*pfnPollEvents)(S_MpegTexture* psMovie);
    int (*pfnUpdate)(S_MpegTexture* psMovie);
    void (*pfnPause)(S_MpegTexture* psMovie);
    void (*pfnPauseAgain)(S_MpegTexture* psMovie);  // MpegTexturePause a second time
    void (*pfnResume)(S_MpegTexture* psMovie);
    int (*pfnRender)(S_MpegTexture* psMovie, RwCamera* pCamera);
    void (*pfnSetColour)(S_MpegTexture* psMovie, uint8_t uRed, uint8_t uGreen, uint8_t uBlue, uint8_t uAlpha);
    void (*pfnSetColourBytes)(S_MpegTexture* psMovie, const uint8_t* pColour);
};

// Playback modes.
enum E_MpegMode {
    MPEG_MODE_FULLSCREEN = 0,
    MPEG_MODE_TEXTURE = 1,
};

// The movie object.
struct S_MpegTexture {
    RwRaster* pRasterA;                // first frame raster
    RwIm2DVertex asQuad[4];            // the screen quad of MpegTextureRender
    uint16_t auQuadIndices[6];         // 0, 1, 2, 0, 2, 3
    uint8_t aucColour[4];              // red, green, blue, alpha of the quad
    RwTexture* pTexture;               // the texture the frames are bound to
    S_DShowMpeg* psGraph;              // the decoding graph
    PlatWindow* hWindow;               // the window full-screen playback presents to
    RwRaster* pRasterB;                // second frame raster
    RwRaster* pOwnRaster;              // the texture's raster before the movie took it over
    int32_t aiReserved[2];
    int32_t iMode;                     // E_MpegMode
    S_MpegTextureOps sOps;
    int32_t iCurrent;                  // the raster filled next: 0 A, 1 B
    int32_t bEngineMemory;             // allocated from the engine (else the C heap)
};

// The decoding graph of a movie: the platform movie and what its decoder settled on.
struct S_DShowMpeg {
    S_MpegTexture* psParent;
    S_PlatMovie* psMovie;   // NULL until a graph is built
    int32_t iVidWidth;      // negotiated frame size and row pitch in bytes
    int32_t iVidHeight;
    int32_t iVidPitch;
    int32_t bFinished;      // 1 once the movie played to its end or was skipped
    int32_t bEngineMemory;
};

// Handles the window's messages while a loop of its own holds the main loop (a full-screen
// movie, a modal message box). A close request ends that loop: it is posted again for the
// main loop to act on, and the answer is true.
bool PumpMessagesUntilClose(void);
// A watch called at the start of each frame of such a loop, before its messages are
// handled (NULL: none). Test drivers press buttons from it while a box or movie holds
// the main loop.
typedef void (*PumpMessagesWatch)(void);
void PumpMessagesSetWatch(PumpMessagesWatch pfnWatch);
// A new movie object (colour white, indices set, operations set), or NULL after
// "Failed to allocate the mpeg file\n".
S_MpegTexture* MpegTextureCreate(void);
// The window full-screen playback presents to.
void MpegTextureSetWindow(S_MpegTexture* psMovie, PlatWindow* hWindow);
// Plays the movie at pszPath full screen until it ends or, when skippable, the player
// skips it. 0 after playing, -1 on failure.
int MpegTexturePlayFullScreen(S_MpegTexture* psMovie, const char* pszPath, int bSkippable, int iSize);
// Test drivers that start the program over and over: a full-screen movie ends after this
// many frames shown, skippable or not (0, the start's value: played to its end). Such a
// movie plays against the clock, three seconds at every start, and they watch none of it.
// The game never calls this.
void MpegTextureSetFullScreenFrameLimit(int32_t iFrames);
// Starts the movie at pszPath playing into the texture (rasters iSize x iSize). 0, or -1.
int MpegTextureOpen(S_MpegTexture* psMovie, const char* pszPath, RwTexture* pTexture, int iSize);
// 0 for a movie, -1 for NULL.
int MpegTextureIsValid(S_MpegTexture* psMovie);
// Handles one pending event of the graph without waiting: at the end of the stream the
// movie rewinds to its start and its finished flag is set. 0, or -1 for NULL.
int MpegTexturePollEvents(S_MpegTexture* psMovie);
// The owners' per-frame step of a movie playing into a texture: one event, then the newest
// decoded frame copied into the raster not being drawn, which becomes the texture's raster.
// 0, or -1 for NULL.
int MpegTextureUpdate(S_MpegTexture* psMovie);
// Pauses the movie; Resume runs it unless it runs already.
void MpegTexturePause(S_MpegTexture* psMovie);
void MpegTextureResume(S_MpegTexture* psMovie);
// Draws raster A as a quad over the camera. 0, or -1 when either is NULL.
int MpegTextureRender(S_MpegTexture* psMovie, RwCamera* pCamera);
// The quad's colour; SetColourBytes copies four bytes when the pointer is not NULL.
void MpegTextureSetColour(S_MpegTexture* psMovie, uint8_t uRed, uint8_t uGreen, uint8_t uBlue, uint8_t uAlpha);
void MpegTextureSetColourBytes(S_MpegTexture* psMovie, const uint8_t* pColour);
// Releases the graph and the rasters, gives the texture its own raster back (a texture the
// movie made itself for full-screen playback goes with it) and frees the object. NULL is
// ignored.
void MpegTextureDestroy(S_MpegTexture* psMovie);

// The graph record of a movie (zero-filled), or NULL with a log line.
S_DShowMpeg* S_DShowMpegCreate(S_MpegTexture* psParent);
// Opens the movie file at pszPath into the graph (releasing any earlier one first) and logs
// the negotiated frame size. 1, or 0 with a log line.
int MpegGraphBuild(S_DShowMpeg* psGraph, const char* pszPath);
// Starts the graph playing. 1, or 0 without a movie.
int MpegGraphRun(S_DShowMpeg* psGraph);
// Stops and closes the graph's movie; the record stays.
void MpegGraphRelease(S_DShowMpeg* psGraph);

// Pixel layouts the frame copy writes.
enum E_MpegPixels {
    MPEG_PIXELS_8888 = 0,  // 32-bit blue, green, red, alpha (also used for 24-bit rasters)
    MPEG_PIXELS_1555 = 1,  // 16-bit, alpha bit set
    MPEG_PIXELS_565 = 2,   // 16-bit
};
// Copies a frame of 24-bit blue, green, red pixels into a locked raster of the layout
// iPixels. Only the rows and columns both hold are copied; each side advances by its own
// pitch. 1, or 0 (with "Error : CTextureRenderer::Unable to Fill Texture Buffer\n") for an
// unknown layout or a destination pitch too small for its width.
int MpegFrameCopy(const uint8_t* pSource, int32_t iSourceWidth, int32_t iSourceHeight, int32_t iSourcePitch,
                  uint8_t* pDest, int32_t iDestWidth, int32_t iDestHeight, int32_t iDestPitch, int32_t iPixels);
