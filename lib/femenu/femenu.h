// Front-end menu engine: the front-end root record and the front end's entry points.
// Not built yet: what exists is the root record and the services the start-up and the
// game flow call, as placeholders (femenu_pending.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/tournament/tournament.h"

struct FeScreen;
struct FeListNode;
struct FeWindow;
struct FeButton;
struct FeListControl;
struct S_MpegTexture;
struct S_Pad;
struct Rt2dFont;
struct RwCamera;

// The front-end root record, reached through FeGetRoot.
struct FeRoot {
    FeScreen* mpCurrentScreen;
    CRICKETTOURNAMENT msTournament;  // the current competition
    FeListNode* mpScreenList;
    FeScreen* mpFrameScreen;
    FeScreen* mpBackdropScreen;
    S_MpegTexture* mpBackgroundMovie;
    Rt2dFont* mpBodyFont;
    Rt2dFont* mpTitleFont;
    Rt2dFont* mpFlagFont;
    Rt2dFont* mpMenuFont;
    RwCamera* FrontEndCamera;
    int32_t miMessageBoxResult;
    int32_t miFrameShown;
    int32_t miInGameMenuMode;
    int32_t miFirstBoot;  // 1 from program start until the main menu is first shown
    int32_t miStatsMatchType;
    int32_t miSaveAfterProfile;
    FeWindow* mpInfoSavedWindow;
    FeButton* mpInfoSavedButton;
    FeListControl* mpInfoSavedList;
    FeListControl* mpInfoSavedListChain;
    int32_t miInfoSavedCursorColumn;
    int32_t miInfoSavedCursorLine;
    int32_t miInfoSavedFirstLine;
    int32_t miInfoShown;
    int32_t miInfoPage;
    S_Pad* mpMousePad;
    FeButton* mpCursor;
    FeListControl* mpSquadHoverList;
    int32_t miSquadHoverColumn;
    int32_t miSquadHoverLine;
};

// The one front-end root; never NULL.
FeRoot* FeGetRoot(void);

// Re-creates the front-end world and camera.
void FeCameraReinit(void);
// Draws a front-end texture over the whole screen through the camera and presents it.
void FeRenderTextureFullScreen(const char* pszTexture, RwCamera* pCamera);
// Shows a front-end texture full screen for that many seconds.
void FeShowTextureFor(const char* pszTexture, RwCamera* pCamera, float fSeconds);
// Starts the loading-progress count.
void FeLoadingProgressBegin(float fA, float fB, int iFiles);
// Enters, steps and leaves the front end.
void FeLoad(void);
void FeTick(void);
void FeExit(void);
// Enter and leave the boot screens.
void FeBootEnter(void);
void FeBootExit(void);
// The movies, each played full screen from the data root. The publisher movie is real
// (movies.cpp); it cannot be skipped.
void FePlayPublisherMovie(void);
void FePlayIntroMovie(void);
void FePlayPromoMovie(void);
void FePlayCreditsMovie(void);
// Draws one front-end frame and presents it.
void gameRender(void);
// The front end's small-block allocator in [pBase, pBase + uSize), and its statistics.
void ZarnMemSysInit(void* pBase, size_t uSize);
void ZarnMemSysStats(void);
// Applies the current profile's key maps to the controllers.
void FeApplyProfileKeyMaps(void);

// The front end's data folder: the data root followed by "\Frontend\" (the player
// database's folder). Never NULL.
const char* FeGetDataRoot(void);
// Ends the loading-progress count.
void FeLoadingProgressEnd(void);
// The front end's texture stream and brush manager (reset at start-up, released at the end;
// each answers 1), and its four fonts.
int TextureStreamInit(void);
int TextureStreamShutdown(void);
// The folder streamed textures are loaded from (a game path; at most 255 characters kept).
void TextureStreamSetImagePath(const char* pszPath);
// The front end's texture folder on disk, ending in a separator: the folder its texture
// reader finds its images in (the bat images among them); empty when there is none.
const char* TextureStreamGetLoaderDirectory(void);
struct RwTexture;
// Reads the TGA image pszName + ".tga" into a 32-bit texture named pszName; NULL when the
// file is missing or not such an image, or no raster can be made.
RwTexture* FeReadTexture(const char* pszName);
int BrushManagerInit(void);
int BrushManagerShutdown(void);
void FeFontsLoad(void);
void FeFontsRelease(void);

// ---------------------------------------------------------------------------------------
// Front-end strings: fixed texts by number (movie names, data folders, memory-card texts,
// the layout-file sets of the menus). These are real; the rest of the front end is not.

// The text of an id, or "FeStringsGetString : String Not Found" for an id not in the table.
const char* FeStringsGetString(int32_t iId);
// "0" to "8" for 0 to 8, "9" for anything else.
const char* FeDigitChar(uint32_t uDigit);
// The value as decimal text in the caller's buffer (at most 9 bytes); returns the buffer.
char* FeIntToText(int32_t iValue, char* pszBuffer);
// A lower-cased copy in one shared 512-byte buffer (each call replaces the last); NULL
// clears the buffer.
char* FeLowerText(const char* pszText);

// A modal front-end message box. With two buttons it returns 1 for the first; with one it
// waits for it; with none and a callback it shows the text while the callback runs and
// returns the callback's result.
typedef int (*FeMessageBoxCallback)(void);
int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2,
                 FeMessageBoxCallback pfnCallback);
// The same in a given box; -1 for x or y centres it.
int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight);

// The screen with that id in a screen list, or NULL.
FeScreen* FeFindScreen(FeListNode* psList, int iId);
