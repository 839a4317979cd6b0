// Front-end menu engine: the front-end root record, the layout mark-up parser, the small-
// block pool, handler binding by name, the texture stream and brush manager, the controls,
// and the front end's entry points. Those are real; most entry points are still
// placeholders (femenu_pending.cpp). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"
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

// The one front-end root; never NULL. It lives for the whole run (root.cpp).
FeRoot* FeGetRoot(void);
// The press-start screen's idle timer in seconds. It lies beside the root, not in it; the
// front-end tick advances it while that screen is current.
extern float g_fFeIdleTimer;
// Sets the idle timer to zero.
void FeResetIdleTimer(void);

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
// Applies the current profile's key maps to the controllers (functions 0 to 7 and 9 of
// map i to player pad i): a code the device has no name for, or that another of these
// functions took first, leaves the pad's own entry.
void FeApplyProfileKeyMaps(void);
// The menus read the player pads through the current profile's key maps too, not only the
// match: the default joystick map shares one button between triangle and L1 until a
// profile's map is on it. Called by the front end's load and each menu frame; puts each
// device's default map and the profile's over it on the pads whenever the profile, its maps
// or the pads' own maps changed since it last did.
void FeKeepProfileKeyMaps(void);

// The front end's data folder: the data root followed by "\Frontend\" (the player
// database's folder). Never NULL.
const char* FeGetDataRoot(void);
// Ends the loading-progress count.
void FeLoadingProgressEnd(void);

// ---------------------------------------------------------------------------------------
// The front end's life (lifecycle.cpp) and drawing (render.cpp). FeLoad builds every menu
// screen, installs what the menus plug into the texture stream, lists, sliders and fonts,
// makes the pointer and reads the credits, then shows press start (137 after the
// promotional or credits movie). FeExit leaves for a match or a movie: the screens stay
// until the next load frees them. FeTick runs one front-end frame: the caches, the
// window's messages, the input (the in-game menus' in their modes), the press-start idle
// timer and the name fields.

struct S_HpfFile;
struct Rt2dPath;
struct RpWorld;
void FeLoadFinish(void);
void FePatchLoadedScreens(void);
// The pointer: a 32 x 32 text control 1313 at (320, 240) textured "cursor", in no screen.
FeButton* FeCreateCursor(void);
// Default maps for player pads 0 to 3 by kind (joysticks, the keyboard).
void FeResetPadMaps(void);
// Typing into the name field (control 21 of the current window) of screens 76 (at most 8
// characters) and 207 (13): a character or backspace raises event 1, one too many or
// backspace on nothing event 7.
void FeTextEntryTick(void);
// While press start (136) is current the idle timer counts the frame time (0.02 for a
// frame of 0.2 s or more); on any other screen it is reset.
void FeIdleTimerTick(float fSeconds);
// The front-end camera: its own frame, the main camera's rasters, clip planes 0.1 and
// 10,000, view window (256 / h, 0.75 x 256 / h) for h = 480; added to the world. Destroy
// takes it out of the world (when given) and clears the root's camera.
void FeCameraInit(RwCamera* pMainCamera, RpWorld* pWorld);
void FeCameraDestroy(RpWorld* pWorld);
void FeCameraSetViewWindow(RwCamera* pCamera, float fHeight);
// 2D drawing through the front-end camera over the 640 x 480 layout (nothing without it).
void FeSetup2D(void);
// The texture stream's linear-filter test: 0 for the names that must stay sharp.
int FeTextureFilterTest(const char* pszName);
// The list cells' callback: a cell in the flag font sits 5 units higher.
void FeListCellAdjust(FeButton* psCell);
// The slider callback: "gradent2" shows its gradient up to value / maximum x 0.78125.
void FeSliderGradientUV(FeButton* psSlider, RwV2d* pUV0, RwV2d* pUV1, RwV2d* pUV2, RwV2d* pUV3, float* pfFraction);
// Every font but the flag font casts a shadow.
int FeIsNotFlagFont(const Rt2dFont* pFont);

// A texture of the stream over a rounded rectangle, drawn in its own 2D metric.
constexpr int kFeTexturedRectNameBytes = 128;
struct S_TexturedRect {
    Rt2dPath* pPath;
    char szTexture[kFeTexturedRectNameBytes];
    float fX, fY, fWidth, fHeight;  // the 2D metric while drawing; 0, 0, 640, 480
};
S_TexturedRect* S_TexturedRectCreate(const char* pszTexture);
void S_TexturedRectDestroy(S_TexturedRect* psRect);
void S_TexturedRectSetPath(S_TexturedRect* psRect, float fX, float fY, float fWidth, float fHeight);
void S_TexturedRectSetMetric(S_TexturedRect* psRect, float fX, float fY, float fWidth, float fHeight);
void S_TexturedRectRender(S_TexturedRect* psRect, RwCamera* pCamera);
// The picture over the whole screen without presenting it.
void FeRenderTextureBackground(const char* pszTexture, RwCamera* pCamera);
// As FeShowTextureFor, ended at once by a new X on any pad or Escape.
void FeShowTextureUntilKey(const char* pszTexture, RwCamera* pCamera, float fSeconds);
// Test drivers that start the program over and over: a picture held for a time (the legal
// notice before the front end, the marketing picture at the quit) ends after this many
// frames shown (0, the start's value: held its time). Held pictures are paced to the
// display's rate by the clock, so a driver whose frames take no time of the clock would
// otherwise wait out every second of them, and they watch none of it. The game never
// calls this; the program takes it from TV_PICTURE_FRAMES at its start.
void FeSetHeldPictureFrameLimit(int32_t iFrames);
// The pack's file-open hook while the count runs: one file more (at most the total), one
// frame of the bar. The bar reveals "loadbar" 256 x fraction by 32 over the last picture
// shown; a total of 0 draws an empty bar.
void FeLoadingProgressStep(S_HpfFile* psFile);
void FeLoadingBarDraw(float fFraction);
// Files counted since the count began.
int FeLoadingProgressCount(void);
// A count that never ended (a load that failed) is dropped without drawing.
void FeLoadingProgressRelease(void);
// At the program's end: whatever of the front end is still held (a count, the credits, the
// screens, the background movie, the pointer, the camera) is released.
void FeShutdown(void);
// Reads the TGA image pszName + ".tga" (a path of the file system, not the pack) into a
// 32-bit texture named by the name's last part; NULL when the file is missing or not such
// an image, or no raster can be made.
RwTexture* FeReadTexture(const char* pszName);
// The TGA image pszName + ".tga" (at most 255 characters with it): uncompressed (type 2) or
// run-length (type 10) true colour of 24 or 32 bits, as a 32-bit red, green, blue, alpha
// image, turned upright when its y origin is 0. The header's width and height go into
// piSize[0] and piSize[1] whenever the header was read, also for a refused image. NULL for
// a missing file, another type or depth, a side of 0 or above 4,096, or an image ID that
// runs past the file's end; a body that ends early leaves the rest of the image 0.
constexpr int kFeTgaMostSide = 4096;
RwImage* FeReadTga(const char* pszName, int32_t* piSize);
// The front end's four fonts (resources.cpp), read from the FONTS folder: body "fontbod"
// (glyph gap -0.14), title "fonttil", flag "fontflg" and menu "fontmnu" (gap -0.04). The
// front-end pair of body and menu fonts read again, or swapped for the in-game pair
// ("font5", gap -0.1, and "font6", gap 0.07); release destroys the four. A font that cannot
// be read is NULL (its texts are not drawn).
void FeFontsLoad(void);
void FeFontsReloadFrontEnd(void);
void FeFontsLoadInGame(void);
void FeFontsRelease(void);
// The font of a layout's font name, compared with case: "fontbod", "font1", "font5" the body
// font; "fonttil", "font3" the title font; "fontmnu", "font2", "font6" the menu font; any
// other the flag font.
void FeFontFromName(Rt2dFont** ppFont, const char* pszName);
// 0 to 15 for "0" to "9" and lower-case "a" to "f"; 0 for any other character.
int FeHexDigit(char c);
// Red, green, blue and alpha from eight hex digits ("ff0000ff": opaque red; upper-case
// letters read as 0); a shorter text reads as 0 past its end.
void FeParseColour(uint8_t* pucOut, const char* pszText);
// The TEXTURES folder of the front end's data.
const char* FeGetTexturePath(void);
// Flushes the brush manager and the texture stream.
void FeReleaseTextures(void);
// The front end's lights in the scene record's slots and its world: an ambient light of
// (1, 1, 1, 1) and four white directional lights turned (30, 30), (30, 30), (0, 0) and
// (-30, -30) degrees about x and then y. Without a scene record or world nothing is made;
// lights left in the slots are destroyed first. Both answer 1.
int FeLightsCreate(void);
int FeLightsDestroy(void);
// What the front end needs besides its layouts, with trace lines in yellow: the 2D
// toolkit's font folder set to the TEXTURES folder, the background movie, the lights.
// Unloading releases the menus' textures and the lights.
void FeLoadResources(void);
void FeUnloadResources(void);
// Points the texture stream at the TEXTURES folder with the menus' budget, flushes the
// brushes, installs the command interpreter as the command hook, and plays the menus'
// background movie (below the data folder) into the locked "movie" texture at 256; when no
// movie object is made or the file does not play, the menus show the still "movie" texture.
void FeStartBackgroundMovie(void);
struct RpClump;
// The first clump of the file pszName in the MODELS folder; NULL when the file or the clump
// is missing or does not read (logged).
RpClump* Fe3DButtonLoadClump(const char* pszName);
// The stadium model shown on the venue screens: the clump cell it fills (the old texture
// dictionary is destroyed; a clump keeps its own textures until it goes); loading the model of a venue destroys the cell's
// clump and the kept dictionary, then reads "<text key>.rws" of the MODELS folder into the
// cell and the kept dictionary; release destroys the kept dictionary.
void FeSetStadiumModelTarget(RpClump** ppCell);
void FeLoadStadiumModel(int iStadium);
void FeReleaseStadiumModel(void);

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

// The modal message box (msgbox.cpp): a window (id 333) over the current screen with the
// text in the body font and none, one or two choices; the call returns when the box closes,
// having run whole frames of its own meanwhile. With a first caption the box waits for a
// choice (two choices: the second is preselected and triangle also answers 2; one: only X
// on it answers 1); with only a second caption it shows one frame; with neither it shows
// for 3 s (sooner on the loading screen 7). A callback runs once while the box is shown
// (after the first frame, or after a second for the boxes without choices) and closes the
// timed boxes; its answer is then the box's answer. Without a current screen nothing is
// shown: the callback still runs and a choice box answers 0 at once. A request to close
// the program ends the box (the callback still runs) and is left for the main loop.
typedef int (*FeMessageBoxCallback)(void);
// Sized from the text (a square of the text's area, widened by 120 and three quarters as
// high, at most 640 x 480) and centred.
int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2,
                 FeMessageBoxCallback pfnCallback);
// The same in a given box; -1 for x or y centres it on (320, 240).
int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight);
// The same in a font of the caller's (the body font for NULL).
int FeMessageBoxInFont(Rt2dFont* pFont, const char* pszText, const char* pszButton1, const char* pszButton2,
                       FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight);
// The choices' handlers: FeRoot's miMessageBoxResult becomes 1 or 2; 0.
int FeMessageBoxOnFirst(void* pTarget);
int FeMessageBoxOnSecond(void* pTarget);
// Binds a choice's highlight (without the window pulse) and navigation handlers.
void FeMessageBoxSetupButton(FeButton* psChoice);
// The three loops, run by FeRunMessageWindow with the box, the focused control and the
// window to restore, and the callback (FeMessageBoxCallback). They own the box: it is
// destroyed when they return. No box: 0 and nothing changes.
int FeMessageBoxLoop(FeWindow* psBox, void* pFocus, void* pWindow, void* pCallback);
int FeMessageBoxTimedLoop(FeWindow* psBox, void* pFocus, void* pWindow, void* pCallback);
int FeMessageBoxCallbackLoop(FeWindow* psBox, void* pFocus, void* pWindow, void* pCallback);

// ---------------------------------------------------------------------------------------
// Services the screens share (common.cpp, remap.cpp).

struct CRICKETMATCH;
// True unless the font is the flag font: the text-shadow test, so flag glyphs get no shadow.
int FeIsNotFlagFont(const Rt2dFont* pFont);
// Enables the button, or disables it; a focused button is first sent MsgDownPress so that
// the focus moves on. A NULL button is logged.
void UpdateContinueButton(FeButton* psButton, int bEnable);
// Copies the whole match record into the one snapshot, or back; the match record.
CRICKETMATCH* FeSaveMatchSnapshot(void);
CRICKETMATCH* FeRestoreMatchSnapshot(void);
// The 16 bytes as 32 lower-case hexadecimal digits and a terminating zero (33 bytes).
constexpr int kFeMd5HexBytes = 33;
char* FeMd5ToHex(const uint8_t* pucDigest, char* pszBuffer);
// The MD5 text of a pack file, read 1,024 bytes at a time; an empty text (logged) when the
// file cannot be opened, so it never matches a digest. The buffer (kFeMd5HexBytes).
constexpr int kFeMd5ReadBytes = 1024;
char* FeFileMd5Hex(const char* pszPath, char* pszBuffer);
// The sample save that "play now" loads, in the front end's folder of the pack, and the
// MD5 text the game expects of it (the generated data's own digest; an empty text when the
// game is built without it, which no file matches).
constexpr const char* kFeDemoSaveName = "demo.sav";
constexpr int kFePathBytes = 260;
const char* FeDemoSaveDigest(void);
// The set-up screens' team pictures: the team the toggle shows (by its caption) gives its
// ratings to three sliders' targets (fourth, third and second ratings) and the first as a
// number to the text control, or its badge to the control. A caption naming no team, or a
// missing control, changes nothing.
void FeShowTeamRatings(FeButton* psSliderA, FeButton* psSliderB, FeButton* psToggle, FeButton* psSliderC,
                       FeButton* psText);
void FeShowTeamBadge(FeButton* psToggle, FeButton* psControl);
// A fixture's two teams (the second on the first badge and name) and its ground, after the
// prefix, at most 511 characters; the Alt form shows the coloured badges. A missing fixture is
// logged; missing controls are skipped.
struct GENERICMATCH;
void SyncTeamLogosAndStadiumWithMatch_(const char* pszPrefix, const GENERICMATCH* psFixture, FeButton* psBadge1,
                                       FeButton* psBadge2, FeButton* psVenue, FeButton* psName1, FeButton* psName2);
void SyncTeamAltLogosAndStadiumWithMatch_(const char* pszPrefix, const GENERICMATCH* psFixture, FeButton* psBadge1,
                                          FeButton* psBadge2, FeButton* psVenue, FeButton* psName1, FeButton* psName2);
// Keeps the match-conditions toggles of screen 87 consistent after one changed (0 the sky,
// 1 the temperature, 2 the match length): no hot nights where nights are cool, no night
// match of four or five days.
void ValidateChangeDetails(int iWhich);
// The player pad of a controller number: 0, 1 and 2 themselves, anything else 3.
constexpr int kFeControllers = 4;
int FeControllerIndexOf(int iController);
// The controller (0 to 3) whose map the remap screen changes; set before the capture.
extern int g_iFeRemapController;
// The keyboard scan codes a game function may be mapped to (digits, letters, Backspace,
// the Ctrl, Shift and Alt keys, Space, punctuation, the numeric pad and the editing block;
// never Escape, Enter, Tab or the arrows).
int FeIsMappableKey(int iScanCode);
// The callback of the "press the button to map to" box: runs frames until the pad of
// g_iFeRemapController shows a press and answers its code (the highest mappable key that
// is down, nothing while AltGr is down; or the highest of 32 pad buttons). Without a pad
// for the player, on Escape, or when the program is closing: kFeNoMappedCode at once, and
// the caller leaves the map as it was.
constexpr int32_t kFeNoMappedCode = -1;
int FeWaitForControllerInput(void);
// The first of the 20 entries of the current profile's map of that controller holding the
// code; NULL when none does, or without a profile or such a map.
int32_t* FeFindMappedAction(int iController, int32_t iCode);

// ---------------------------------------------------------------------------------------
// Layout mark-up parser (markup.cpp): a table of registered tag names with a start and an
// end callback each, a tokenizer that collects the text of one tag at a time across
// chunks, and a dispatcher that splits it into the tag name and up to 32 quoted values.
// One stream is read at a time; the state is static.

constexpr int kFeMarkupMaxTags = 127;         // registrations the table takes
constexpr int kFeMarkupNameBytes = 24;        // a tag name: at most 23 characters
constexpr int kFeMarkupBufferBytes = 2048;    // the text of one tag and what follows it
constexpr int kFeMarkupSlots = 32;            // quoted values of one tag
constexpr int kFeMarkupSlotBytes = 1024;      // one value: at most 1,023 bytes

// Start callback: the context (always NULL), the tag name and the 32 slots, slot i holding
// the i-th quoted value (empty when the tag has fewer). End callback: the context and the
// name. Neither result is used.
typedef int (*FeMarkupStartFn)(void* pContext, const char* pszName, char (*aszSlots)[kFeMarkupSlotBytes]);
typedef int (*FeMarkupEndFn)(void* pContext, const char* pszName);

struct FeMarkupTag {
    char name[kFeMarkupNameBytes];
    FeMarkupStartFn pStart;
    FeMarkupEndFn pEnd;
    FeMarkupTag* pNext;
};

// Forgets every registration (the chain is not walked) and starts a new stream; returns
// the tag buffer, which the caller hands back to FeMarkupShutdown.
char* FeMarkupReset(void);
// Registers one tag after those registered since the reset. A name over 23 characters is
// cut (logged); past the 127th, or when no record can be allocated, nothing is registered.
void FeMarkupRegisterTag(const char* pszName, FeMarkupStartFn pfnStart, FeMarkupEndFn pfnEnd);
// Feeds one chunk of the stream; a tag may straddle chunks. bLast is not needed.
void FeMarkupParse(const char* pText, size_t uLength, int bLast = 0);
// Dispatches the text collected since the last "<" (the tokenizer calls it at each ">").
void FeMarkupDispatchTag(void);
// Frees the registered tag records (all but the first, which is static). The count stays;
// a new registration begins with FeMarkupReset.
void FeMarkupShutdown(char* pBuffer);
// A copy of the text in memory from the engine's memory functions; NULL for NULL or when
// nothing can be allocated.
char* FeStrDup(const char* pszText);

// The layout loader (layout.cpp). Layout files (".rfe") are mark-up of ten tags: Screen,
// Window, TextButton, AnimButton, 3DButton, Slider, TextEntry, ToggleButton, ListControl and
// PathButton, whose quoted values fill slots by position. Registering the tags resets the
// mark-up reader; a screen set registers them before its files and unregisters them after.
// A Screen tag opens a screen of FeRoot's ring and makes it current; Window tags and
// control tags follow; a control read while a window is open joins that window, otherwise
// the screen. The Screen end tag picks the default window and control, logging
// "[ParseFe] : DefWindow Not Found!!!" or "[ParseFe] : DefButton Not Found!!!" when missing.
void FeRegisterLayoutTags(void);
void FeUnregisterLayoutTags(void);
// Reads one layout file of the data pack through the registered tags, in chunks of
// 0x20000 bytes; 0 when the pack has no such file (the pack logs it).
int FeLoadLayoutFile(const char* pszPath);
// The layout file "rfe\" + name + ".rfe" of the front end's data folder (FeLoadLayoutFile).
int FeLoadLayout(const char* pszName);
struct FeImp;
struct FeListControl;
// Binds the handler slots after iLastFixedSlot into the list at *ppHead: a slot holding
// "fez:" or "fezpc:" binds its message (named after the prefix) to the whole slot as a
// command; a plain slot is a message name, one separator and a handler name. Message names
// are compared without case as a prefix; a later binding of a message replaces an earlier.
// Answers the slot after the last read (32; fewer when no node is left, logged).
int FeAttachHandlers(FeImp** ppHead, int iLastFixedSlot, char (*aszSlots)[kFeMarkupSlotBytes]);
// Binds a list message of the list control to the handler of that name; 0 when no node
// is left (logged) or for no list.
int FeListControlAttachHandler(int iMsg, FeListControl* psList, const char* pszHandler);

// ---------------------------------------------------------------------------------------
// ZarnMemSys, the small-block pool (zarnmem.cpp): 16-byte blocks in a region the caller
// gives, one bit each, searched next-fit from the block handed out last. Off until the
// first ZarnMemSysInit: requests then go to the engine's memory functions.

constexpr size_t kZarnBlockBytes = 16;
constexpr uint32_t kZarnMaxBlocks = 65536;

// Places the pool in [pBase, pBase + uSize) (at most 65,536 blocks) and turns it on; every
// block is free afterwards, so nothing from an earlier region may still be in use.
void ZarnMemSysInit(void* pBase, size_t uSize);
// A block of at least uSize bytes (at most 16) filled with 0xCC, or NULL when every block
// is taken (the statistics are printed) or the size is over 16 (logged).
void* ZarnMemSysAlloc(size_t uSize);
// Gives a block back. A pointer outside the region or off a block boundary is logged and
// ignored; NULL is ignored.
void ZarnMemSysFree(void* pBlock);
// Prints the statistics to the log.
void ZarnMemSysStats(void);
// The pool's records link to each other by block number, as a pointer does not fit in
// their 16 bytes: the number of the block at p (-1 when p is not a block of the region),
// and the block of a number (NULL when there is no such block).
int32_t ZarnMemSysBlockNumber(const void* p);
void* ZarnMemSysBlockAddress(int32_t iBlock);

// ---------------------------------------------------------------------------------------
// Handler binding by name (handlers.cpp, handlers_b.cpp, handlers_a.cpp; the in-game table
// is the overlay's). Layout files name the code that handles a message; the name is looked
// up in four constant tables, and a name found nowhere binds DefaultFunction.

// What a handler answers: the message was handled (dispatch stops), refused (nothing to
// do; dispatch stops) or not handled (the next level of dispatch gets it).
enum E_FeHandlerResult : int {
    FE_HANDLED = 0,
    FE_REFUSED = 3,
    FE_NOT_HANDLED = 4
};

// A handler takes the object whose binding list held it (a control, window, screen or
// list control) and answers an E_FeHandlerResult.
typedef int (*FeHandler)(void* pTarget);

struct S_FeHandlerName {
    const char* pszName;
    FeHandler pfnHandler;
};

// The tables in search order; the in-game one (168 rows) is declared by the overlay.
constexpr int kFeHandlersBCount = 469;
constexpr int kFeHandlersACount = 222;
constexpr int kFeButtonDefaultHandlersCount = 5;
extern const S_FeHandlerName g_asFeHandlersB[kFeHandlersBCount];
extern const S_FeHandlerName g_asFeHandlersA[kFeHandlersACount];
extern const S_FeHandlerName g_asFeButtonDefaultHandlers[kFeButtonDefaultHandlersCount];
// The in-game table, defined with the overlay (lib/overlay/igehandlers.cpp).
constexpr int kIgeHandlersCount = 168;
extern const S_FeHandlerName g_asIgeHandlers[kIgeHandlersCount];

// The pair bound to a name: the whole name compared without regard to case, table by
// table; {"DefaultFunction", DefaultFunction} when no table has it. Never NULL.
const S_FeHandlerName* FeFindHandlerByName(const char* pszName);
// The later steps of the chain, each searching one table and passing a miss on.
const S_FeHandlerName* FeFindHandlerByNameA(const char* pszName);
const S_FeHandlerName* FeFindDefaultHandlerByName(const char* pszName);
// The row of one table whose name equals pszName without regard to case, or NULL.
const S_FeHandlerName* FeFindHandlerInTable(const S_FeHandlerName* pasTable, int iCount, const char* pszName);
// Logs "Base Default Function" and answers 0 (handled).
int DefaultFunction(void* pTarget);
// The one handler that does nothing and answers 0, bound under several names.
int FeNullHandler(void* pTarget);

// Calls a handler bound by name: the road every dispatch takes to a handler, so that a
// watcher (the headless front-end driver) sees each call. A NULL handler answers 4.
int FeCallHandler(FeHandler pfnHandler, void* pTarget);
typedef void (*FeHandlerWatch)(FeHandler pfnHandler, void* pTarget);
// Installs the watcher (NULL removes it).
void FeSetHandlerWatch(FeHandlerWatch pfnWatch);

// One message binding of a screen, window, control or list control: 16 bytes from the
// small-block pool. A binding holds a handler or a command text (heap, run by the command
// hook instead of a handler); a list is a chain from its owner's head pointer, at most one
// node per message id. The next node is held by its block number (+ 1, 0 for none), as a
// pointer does not fit; read and write the node through the functions below.
struct FeImp {
    int16_t sMsgId;       // E_FeMsg, or a list-message id
    uint16_t usCommand;   // 1: pszCommand is set, 0: pfnHandler (or nothing)
    uint32_t uNext;
    union {
        FeHandler pfnHandler;
        char* pszCommand;
    };
};
static_assert(sizeof(FeImp) == kZarnBlockBytes, "a binding fills one block of the pool");

// A zeroed node from the pool; NULL when the pool is full or not set up (logged).
FeImp* FeImpAlloc(void);
// Frees the node's command text and gives the node back; NULL is ignored.
void FeImpFree(FeImp* psNode);
// Frees every node of a list; 1 when it had nodes, 0 when empty.
int FeImpListFree(FeImp* psHead);
// The first node with that id, or NULL.
FeImp* FeImpListFind(FeImp* psHead, int iMsgId);
// Inserts a node: a node of the same id takes its handler or command and the new node is
// freed; otherwise it is appended. 1, or 0 for a NULL head or node (nothing done).
int FeImpListInsert(FeImp* psHead, FeImp* psNode);
// Binds a handler to an id in the list at *ppHead (the first node added is the head).
// 1, or 0 after "Error : (ImpAddImpEx) : Unable to allocate handler!" when no node is left.
int ImpAddImpEx(FeImp** ppHead, int iMsgId, FeHandler pfnHandler);
// The node's parts.
FeImp* FeImpNext(const FeImp* psNode);
FeHandler FeImpGetHandler(const FeImp* psNode);      // NULL for a command binding
const char* FeImpGetCommand(const FeImp* psNode);    // NULL for a handler binding
void FeImpSetHandler(FeImp* psNode, FeHandler pfnHandler);
// Takes the heap text (from the engine's memory functions); the old command is freed.
void FeImpSetCommand(FeImp* psNode, char* pszCommand);

// The list-message name of an id: the first 32 message names (0 to 31), "MsgNoMessage"
// (32) and "MsgWindowAlias" (33); "Error : MsgNotFound" for any other id.
const char* FeListMsgName(int iId);

// The front end's own handlers bound by name (the mouse and navigation defaults, the
// common, navigation and play-now handlers). The tables bind every other name to a handler
// of its owner: the overlay (lib/overlay) and the competition and statistics screens
// (lib/frontend).
int DefaultCricketFunction(void* pTarget);
int OnGameRulesPageDown(void* pTarget);
int OnGameRulesPageUp(void* pTarget);
int OnAttemptToToggleFielding(void* pTarget);
int OnMouseOverNoWindow(void* pTarget);
int OnMouseOffNoWindow(void* pTarget);
int FeButtonOnMouseOff(void* pTarget);
int OnMouseOff(void* pTarget);
int OnMouseOver(void* pTarget);
int OnProfileNameEntryTriangle(void* pTarget);
int OnMainMenuTransitionIn(void* pTarget);
int OnMouseOffLight(void* pTarget);
int OnMouseOffLightRM(void* pTarget);
int OnMouseOverLightRM(void* pTarget);
int OnListControlUpArrowFirst(void* pTarget);
int OnListControlDownArrowFirst(void* pTarget);
int OnListControlUpArrowSecond(void* pTarget);
int OnListControlDownArrowSecond(void* pTarget);
int OnListControlUpArrowThird(void* pTarget);
int OnListControlDownArrowThird(void* pTarget);
int ReloadFrontEnd(void* pTarget);
int FeButtonOnLeft(void* pTarget);
int FeButtonOnRight(void* pTarget);
int FeButtonOnUp(void* pTarget);
int FeButtonOnDown(void* pTarget);
int FeButtonOnL1(void* pTarget);
int FeButtonOnR1(void* pTarget);
int OnL1R1PrePostMouseOff(void* pTarget);
int OnToggleManualFieldingAway(void* pTarget);
int OnToggleManualFieldingHome(void* pTarget);
int OnTrophyCabinetTransitionIn(void* pTarget);
int OnStartExhibitionMatch(void* pTarget);
int OnPlayNowManualFieldingMouseOver(void* pTarget);
int OnPlayNowManualFieldingMouseOff(void* pTarget);
int OnGoToPlayNow(void* pTarget);
int OnGoToGameModes(void* pTarget);
int OnGoToEnglishCountyMain(void* pTarget);
int OnGoToAustralianStateMain(void* pTarget);
int OnPressStartX(void* pTarget);
int OnUserSelectTransitionIn(void* pTarget);
int OnPlayQUILLARYPromoMovie(void* pTarget);
int OnPlayCreditsMovie(void* pTarget);
int OnPlayGameRules(void* pTarget);
int OnGoToEnglishChampionshipSettings(void* pTarget);
int OnGoToEnglish1DaySettings(void* pTarget);
int OnGoToEnglishKnockoutSettings(void* pTarget);
int OnGoToAustralianStateShieldSettings(void* pTarget);
int OnGoToAustralianState1DaySettings(void* pTarget);
int OnSquadSelectTeamListLeft(void* pTarget);
int OnSquadSelectNationListRight(void* pTarget);
int OnSquadSelectResetX(void* pTarget);
int OnSquadSelectAutoFillX(void* pTarget);
int OnSquadSelectListMouseOver(void* pTarget);
int OnSquadSelectListMouseOff(void* pTarget);
int OnSquadSelectTriangle(void* pTarget);
int OnPlay(void* pTarget);
int OnStandingsTransitionIn(void* pTarget);
int OnStandingsSquarePress(void* pTarget);
int OnEcKnockoutFixturesTriangle(void* pTarget);
int OnMouseOverChLocation(void* pTarget);
int OnMouseOffChLocation(void* pTarget);
int OnUPLetterOver(void* pTarget);
int OnUPLetterOff(void* pTarget);
int OnStatsBowling1Slider(void* pTarget);
int OnRosterManagementMenuTransitionIn(void* pTarget);
int FeButtonOnMouseOver(void* pTarget);
int FeButtonOnMouseDown(void* pTarget);
int FeButtonOnMouseUp(void* pTarget);

// The body of a handler placeholder: logs its name once and answers 4 (not handled), so
// that the next level of dispatch still acts. The issue that builds a handler deletes its
// line from its owner's placeholder file.
#define FE_PENDING_HANDLER(name)               \
    PENDING_FN int name(void* pTarget)         \
    {                                          \
        PendingNoteCall(#name);                \
        PENDING_LOG_ONCE(#name);               \
        return FE_NOT_HANDLED;                 \
    }

// ---------------------------------------------------------------------------------------
// Texture stream and brush manager (texstream.cpp, brushes.cpp). Menu drawing asks for
// textures and 2D brushes by name and colour every frame; two caches answer. The stream
// loads a texture the first time its name is asked for and drops the ones not used for a
// while once their flat costs pass its budget; the brush manager keeps one brush per texture
// name, four corner colours and width, and drops the ones not asked for since the frame
// before last once past its budget. FeTick runs BrushManagerUpdate, then
// TextureStreamUpdate, once a frame. Both are lists searched by key; main thread only.

struct Rt2dBrush;

enum E_TextureStreamKind : int32_t {
    TEXSTREAM_STREAMABLE = 2048,
    TEXSTREAM_LOCKED = 4096  // never aged, never dropped
};
constexpr int32_t kTextureStreamCost = 0x14000;          // bytes a texture counts, whatever its size
constexpr int32_t kTextureStreamStartBudget = 0x200000;  // after TextureStreamInit
constexpr int32_t kTextureStreamMenuBudget = 0x2000000;  // what the menus and the overlay set
constexpr int kTextureStreamNameBytes = 32;
constexpr int kTextureStreamPathBytes = 256;
// Reference counts the stream raises stay below this.
constexpr int32_t kTextureStreamRefCeiling = 100;

// One streamed texture.
struct TextureStreamTexture {
    int32_t iCost;     // always kTextureStreamCost
    int32_t iAge;      // 1 when asked for since the last update; each update lowers it
    RwTexture* pTexture;
    int32_t iKind;     // E_TextureStreamKind
    char szName[kTextureStreamNameBytes];  // the texture's own name
    TextureStreamTexture* psPrev;
    TextureStreamTexture* psNext;
    // The references the stream itself holds (its read's, and every one it raised); they
    // are what a drop gives back, so a texture a model or another dictionary still holds
    // outlives its entry.
    int32_t iHeld;
};

// The loader tried before the engine's own reader: a whole path (the loader folder followed
// by the texture's name) → a texture or NULL.
typedef RwTexture* (*TextureStreamLoaderFn)(const char* pszPath);
// Whether a texture of that name gets linear filtering (nonzero: yes).
typedef int (*TextureStreamFilterTestFn)(const char* pszName);

struct S_TextureStream {
    int32_t iCount;
    int32_t iTotal;   // the costs of the entries
    int32_t iBudget;
    TextureStreamTexture* psFirst;  // the oldest
    TextureStreamTexture* psLast;
    char szImagePath[kTextureStreamPathBytes];
    TextureStreamLoaderFn pfnLoader;
    char szLoaderDirectory[kTextureStreamPathBytes];
    TextureStreamFilterTestFn pfnFilterTest;
    RwTexDictionary* pDictionary;
};
// The stream's state, read only.
const S_TextureStream* TextureStreamGetState(void);

// Count and total 0, budget 0x200000, no entries, no image path, a new dictionary; 1.
int TextureStreamInit(void);
// The texture of that name (compared without case), loaded when it is not streamed yet;
// NULL when it cannot be had. A name of 32 characters or more is cut to 31.
RwTexture* TextureStreamGetTexture(const char* pszName);
// TextureStreamGetTexture, then TextureStreamLock.
RwTexture* TextureStreamGetLockedTexture(const char* pszName);
// The streamed texture of that name or NULL; its reference count is raised while below 100.
RwTexture* TextureStreamFindNamedTexture(const char* pszName);
// The entry of that name: age 1 (asked for now), or locked (never aged nor dropped).
void TextureStreamTouch(const char* pszName);
void TextureStreamLock(const char* pszName);
// Drops the oldest unused streamable entries while over budget, then ages the rest; 0.
int TextureStreamUpdate(void);
// A budget below the old one runs TextureStreamUpdate at once.
void TextureStreamSetBudget(int32_t iBytes);
// Drops every entry; 1.
int TextureStreamFlush(void);
// Flushes, then destroys the stream's dictionary and what it holds; 1.
int TextureStreamShutdown(void);
// The image search path used while loading (a game path; at most 255 characters kept).
void TextureStreamSetImagePath(const char* pszPath);
void TextureStreamSetLoader(TextureStreamLoaderFn pfnLoader);
// The folder the loader reads from (at most 255 characters kept). Until a folder is set it
// is the game's own below the user's documents ("Quillary/Tarnvale Demo/Bats/"), made when
// missing; empty when there is no such folder.
void TextureStreamSetLoaderDirectory(const char* pszPath);
const char* TextureStreamGetLoaderDirectory(void);
void TextureStreamSetFilterTest(TextureStreamFilterTestFn pfnTest);
// A new entry of the texture (cost, age 1, streamable, the texture's name) pointing at the
// two given; the caller links it in. NULL without a texture or memory.
TextureStreamTexture* TextureStreamNodeAlloc(RwTexture* pTexture, TextureStreamTexture* psPrev,
                                             TextureStreamTexture* psNext);

enum E_BrushManagerKind : int32_t {
    BRUSHMAN_NORMAL = 1024  // the only kind the manager makes
};
constexpr int32_t kBrushManagerCost = 128;
constexpr int32_t kBrushManagerBudget = 0x8000;  // room for 256 brushes

// One managed brush.
struct BrushManagerBrush {
    int32_t iCost;   // always kBrushManagerCost
    int32_t iAge;    // 2 when asked for since the last update; each update lowers it, not below -1
    Rt2dBrush* pBrush;
    uint8_t aucColours[4][4];  // the four corner colours, R, G, B, A
    int32_t iKind;   // E_BrushManagerKind
    float fWidth;
    char szTexture[kTextureStreamNameBytes];  // empty: no texture
    BrushManagerBrush* psPrev;
    BrushManagerBrush* psNext;
};

struct S_BrushManager {
    int32_t iCount;
    int32_t iTotal;
    int32_t iBudget;
    BrushManagerBrush* psFirst;
    BrushManagerBrush* psLast;
};
const S_BrushManager* BrushManagerGetState(void);

// Count and total 0, no brushes, budget 0x8000; 1.
int BrushManagerInit(void);
// The brush for the key (made when missing; NULL on failure). A request without a texture
// name matches only brushes without one; one with a name (even an empty one) only brushes
// with that non-empty name, compared without case. On every call the brush takes the
// streamed texture of the name, the colours, half the width and the corner texture
// coordinates (0, 1), (1, 1), (1, 0), (0, 0).
Rt2dBrush* BrushManagerGetBrush(const char* pszTexture, const RwRGBA* pC0, const RwRGBA* pC1, const RwRGBA* pC2,
                                const RwRGBA* pC3, float fWidth);
// The same with one colour at the four corners.
Rt2dBrush* BrushManagerGetFlatBrush(const char* pszTexture, const RwRGBA* pColour, float fWidth);
// The entry of that key (its age set to 2) or NULL.
BrushManagerBrush* BrushManagerFind(const char* pszTexture, const RwRGBA* pC0, const RwRGBA* pC1,
                                    const RwRGBA* pC2, const RwRGBA* pC3, float fWidth);
// Ages the brushes and drops those not asked for lately while over budget; 0.
int BrushManagerUpdate(void);
// Every brush of that texture name (without case) forgets the name and lets its texture go.
void BrushManagerForgetTexture(const char* pszName);
// Destroys the entry's brush and frees the entry (it must be unlinked already).
void BrushManagerFreeBrush(BrushManagerBrush* psEntry);
// Destroy every brush; count and total 0; 1.
int BrushManagerFlush(void);
int BrushManagerShutdown(void);
// A new entry of the brush pointing at the two given; the caller links it in. NULL for no
// brush (logged) or no memory.
BrushManagerBrush* CreateBrushManagerBrush_(Rt2dBrush* pBrush, BrushManagerBrush* psPrev, BrushManagerBrush* psNext);

// ---------------------------------------------------------------------------------------
// Controls (controls.cpp, controls_render.cpp): every selectable or drawn element of a menu
// screen is an FeButton of one of eight kinds, told apart by its first field; the rest of
// the record is laid out per kind (a union). Positions and sizes are in the 640 x 480
// layout space, y upwards; colours are R, G, B, A. Owned texts are copies from the
// engine's memory functions, freed with the control. Main thread only.

struct Rt2dPath;
struct RpClump;
struct RpAtomic;

enum E_FeButtonType : uint32_t {
    FEBT_TEXTBUTTON = 0,   // text over an optional filled (optionally textured) rectangle
    FEBT_ANIMBUTTON = 1,   // a rectangle filled with one of a list of textures, cycled
    FEBT_3DBUTTON = 2,     // a 3D model drawn in the menu
    FEBT_IMAGEBUTTON = 3,  // a textured rectangle; laid out as the text kind
    FEBT_SLIDER = 4,       // a bar filled in proportion to value / maximum
    FEBT_TEXTENTRY = 5,    // a box with a text and a cursor bar
    FEBT_TOGGLEBUTTON = 6, // one text of a circular list of choices
    FEBT_PATHBUTTON = 7,   // a 2D outline, stroked
    FEBT_KIND_COUNT = 8
};

// The results of the status operations.
enum E_FeButtonResult : int {
    FEBR_NO_CONTROL = 253,
    FEBR_BAD_KIND = 255
};
// What the queries answer for no control and for a kind outside 0 to 7.
constexpr int kFeButtonQueryNoControl = -3;
constexpr int kFeButtonQueryBadKind = -1;
// What FeButtonGetNeighbourId answers besides an id.
constexpr uint16_t kFeNeighbourBadDirection = 0xFFFE;
constexpr uint16_t kFeNeighbourNoControl = 0xFFFD;
constexpr uint16_t kFeNeighbourBadKind = 0xFFFF;

// The directions of FeButtonGetNeighbourId.
enum E_FeDirection : int {
    FEDIR_UP = 0,
    FEDIR_DOWN = 1,
    FEDIR_LEFT = 2,
    FEDIR_RIGHT = 3
};

// Flag bits of the text, image and animated kinds.
enum : uint32_t {
    FEBF_ENABLED = 0x1,
    FEBF_HIGHLIGHTED = 0x2,
    FEBF_HOVER = 0x4,
    FEBF_DIRTY = 0x8,
    FEBF_VISIBLE = 0x10,
    FEBF_SIZE_SHIFT = 5,        // bits 5-12: the text size (the layout's; not drawn with)
    FEBF_SIZE_MASK = 0xFFu << 5,
    FEBF_ID_SHIFT = 13,         // bits 13-28: the id
    FEBF_ID_MASK = 0xFFFFu << 13
};
// Flag bits of the slider, text entry and toggle kinds. The slider keeps its minimum in
// bits 5-20 (signed 16-bit); the text entry its text height in bits 5-12; the toggle its
// text size in bits 5-12 and its id in bits 13-28.
enum : uint32_t {
    FESF_ENABLED = 0x1,
    FESF_HIGHLIGHTED = 0x2,
    FESF_DIRTY = 0x4,
    FESF_VISIBLE = 0x8,
    FESF_HOVER = 0x10,
    FESF_FIELD_SHIFT = 5,
    FESF_MIN_MASK = 0xFFFFu << 5,
    FESF_HEIGHT_MASK = 0xFFu << 5,
    FESF_ID_SHIFT = 13,
    FESF_ID_MASK = 0xFFFFu << 13
};

// Called at the start of a control's drawing with the frame time in seconds; answers how
// many 2D transformations it pushed, which the drawing pops again at its end.
typedef uint8_t (*FeButtonTickFn)(FeButton* psButton, float fSeconds);

struct FeTextButtonData {  // FEBT_TEXTBUTTON and FEBT_IMAGEBUTTON
    uint32_t uFlags;
    float fPhase;          // a timer of some tick callbacks
    float fDepth;          // layer depth
    Rt2dPath* pPath;       // the background: a rectangle (0, 0, width, height)
    char* pszText;
    char* pszTexture;      // of the background fill
    Rt2dFont* pFont;
    float fX, fY, fWidth, fHeight;
    uint16_t usUp, usDown, usRight, usLeft;  // neighbour ids
    FeButtonTickFn pfnTick;
    int32_t iAlign;        // 0 left, 1 centre, any other value right
    RwRGBA sBackColour;    // alpha 0: no background fill
    RwRGBA sTextColour;    // alpha 0 also turns the drop shadow off
    FeImp* psHandlers;
};

struct FeAnimButtonData {
    uint32_t uFlags;
    float fDepth;
    uint16_t usId;
    uint8_t ucFrame;
    uint8_t ucFrameCount;
    char** ppszFrames;     // ucFrameCount + 1 owned names (entries may be NULL), indexed by frame
    Rt2dPath* pPath;
    float fX, fY, fWidth, fHeight;
    uint16_t usUp, usDown, usRight, usLeft;
    FeButtonTickFn pfnTick;
    RwRGBA sTint;
    FeImp* psHandlers;
};

struct Fe3DButtonData {
    int32_t iEnabled;
    int32_t iHighlighted;
    int32_t iHover;
    int32_t iId;           // 16 bits held in 32
    int32_t iVisible;
    RpClump* pClump;       // owned
    float fX, fY, fZ;
    uint16_t usUp, usDown, usRight, usLeft;
    char* pszTexture;      // put on the model's materials
    FeButtonTickFn pfnTick;
    FeImp* psHandlers;
};

// A slider's fill: its brush, path and colour.
struct FeSliderFill {
    Rt2dBrush* pBrush;
    Rt2dPath* pPath;
    RwRGBA sColour;
};

struct FeSliderData {
    int32_t iId;           // the button lists use its low 16 bits
    int32_t iDirection;    // 0 to 3 (see FeButtonRender)
    float fDepth;
    float fX, fY;
    float fLength;         // along the fill
    float fThickness;
    Rt2dPath* pOutline;    // a rounded rectangle
    Rt2dBrush* pOutlineBrush;
    FeSliderFill* psFill;  // owned
    FeButtonTickFn pfnTick;
    RwRGBA sOutlineColour;
    FeImp* psHandlers;
    char* pszTexture;      // the fill's texture, or NULL
    int16_t sTarget;       // where a slide is heading
    uint16_t usUp, usDown;
    int16_t sMax;
    uint32_t uFlags;       // FESF_*; bits 5-20 the minimum
    int16_t sValue;        // the value shown
};

// A text entry's cursor: its brush, path and colour.
struct FeTextEntryCursor {
    Rt2dBrush* pBrush;
    Rt2dPath* pPath;
    RwRGBA sColour;
};

struct FeTextEntryData {
    char* pszBuffer;       // owned, usBufferSize bytes
    float fDepth;
    float fX, fY, fWidth, fHeight;
    Rt2dFont* pFont;
    Rt2dPath* pBox;
    FeTextEntryCursor* psCursor;  // owned
    int32_t iAlign;
    FeButtonTickFn pfnTick;
    RwRGBA sBoxColour;
    RwRGBA sTextColour;
    FeImp* psHandlers;
    uint16_t usId;
    uint16_t usBufferSize;  // the longest text plus one
    uint16_t usPixelWidth;  // the widest text shown
    int16_t sLength;        // characters in use; the cursor stands after them
    uint32_t uFlags;        // FESF_*; bits 5-12 the text height in layout units
};

// One choice of a toggle: an owned text and the next choice.
struct FeToggleChoice {
    char* pszText;
    FeToggleChoice* psNext;
};

struct FeToggleButtonData {
    uint32_t uFlags;       // FESF_*; bits 5-12 the text size, 13-28 the id
    uint16_t usUp, usDown, usRight, usLeft;
    float fX, fY, fWidth, fHeight;
    float fDepth;
    Rt2dPath* pPath;
    Rt2dFont* pFont;
    FeButtonTickFn pfnTick;
    RwRGBA sBackColour;    // alpha 0: no background fill
    RwRGBA sTextColour;
    FeImp* psHandlers;
    FeToggleChoice* psChoices;
    FeToggleChoice* psCurrent;  // a node of psChoices, or NULL
    int32_t iAlign;        // 0 left, 1 centre, 2 right; any other value draws no text
};

struct FePathButtonData {
    uint32_t uFlags;       // bit 0 enabled, bit 4 visible
    uint16_t usId;
    float fDepth;
    Rt2dPath* pPath;       // owned; the loader reads it from the outline file
    float fX, fY;
    uint16_t usUp, usDown, usRight, usLeft;
    float fScaleX, fScaleY;
    RwRGBA sStroke;
    FeImp* psHandlers;
};

struct FeButton {
    uint32_t eType;  // E_FeButtonType
    union {
        FeTextButtonData sText;  // and the image kind
        FeAnimButtonData sAnim;
        Fe3DButtonData s3D;
        FeSliderData sSlider;
        FeTextEntryData sEntry;
        FeToggleButtonData sToggle;
        FePathButtonData sPath;
    };
};

// The per-kind initialisers (the loader then fills in the layout's values). The text kind's
// makes a text button (an image button is one whose kind is then set to 3). The text,
// animated, 3D and path initialisers answer 1, or 253 for no record.
int FeTextButtonInit(FeButton* psButton, uint16_t usId);
int FeAnimButtonInit(FeButton* psButton, uint16_t usId);
int Fe3DButtonInit(FeButton* psButton, uint16_t usId);
int FePathButtonInit(FeButton* psButton, uint16_t usId);
void FeSliderInit(FeButton* psButton);
void FeTextEntryInit(FeButton* psButton);
void FeToggleButtonInit(FeButton* psButton);

// Nonzero when enabled, or a hover target; -3 for no control, -1 for a kind outside 0 to 7.
int FeButtonIsEnabled(const FeButton* psButton);
int FeButtonIsHighlightable(const FeButton* psButton);
// Set or clear the enabled state and recolour the control (R, G and B; alpha stays); 1, 253
// for no control, 255 for a kind outside 0 to 7.
int FeButtonEnable(FeButton* psButton);
int FeButtonDisable(FeButton* psButton);
// Sets the visible state; the control (NULL for none).
FeButton* FeButtonSetVisible(FeButton* psButton, int bVisible);
// The neighbour in a direction (E_FeDirection); sliders and text entries answer 1.
uint16_t FeButtonGetNeighbourId(const FeButton* psButton, int iDirection);
// Places any kind at (x, y).
void FeButtonSetPosition(FeButton* psButton, uint16_t usX, uint16_t usY);
// x or y cut to a whole number; nothing for no control.
void FeButtonGetX(const FeButton* psButton, int16_t* psX);
void FeButtonGetY(const FeButton* psButton, int16_t* psY);
// Text or image buttons: the text becomes a copy (nothing changes when it is the same text;
// NULL clears it); true when a text is set.
int FeButtonSetText(FeButton* psButton, const char* pszText);
// Text or image buttons: the background's texture name becomes a copy (NULL or empty clears
// it) and the control is marked for rebuilding; the stored name (NULL for none).
const char* FeButtonSetTexture(FeButton* psButton, const char* pszName);
// A 3D button's texture name becomes a copy.
void Fe3DButtonSetTextureName(FeButton* psButton, const char* pszName);
// Text buttons: one character more (a text stays below 511 characters; one at that length
// takes no more, logged), or the last one less (marks the control for rebuilding; answers
// the old length, 0 for no text).
void FeButtonAppendChar(FeButton* psButton, char c);
int FeButtonDeleteChar(FeButton* psButton);
// Releases the kind's owned parts and frees the record (FeButtonDestroy) or keeps it
// (FeButtonClear); 1, 253 for no control, 255 for a kind outside 0 to 7.
int FeButtonDestroy(FeButton* psButton);
int FeButtonClear(FeButton* psButton);
void FeSliderClear(FeButton* psButton);
void FeTextEntryClear(FeButton* psButton);
void FeToggleButtonClear(FeButton* psButton);
// Rebuilds a slider's outline (a rounded rectangle 0, 0, length, thickness, corners of
// thickness x 0.2) and its fill path (the rectangle); makes the paths it lacks.
void FeSliderUpdateShape(FeButton* psButton);

// The states every kind keeps in its own place (a bit of its flags word, or a word of the
// 3D kind's): read (0 or 1; 0 for no control, a strange kind or a state the kind lacks:
// the 3D kind has no dirty state, the path kind no highlighted or dirty one) and set.
enum E_FeState {
    FES_ENABLED,
    FES_HIGHLIGHTED,  // the pointer or the focus is on it
    FES_HOVER,        // it takes part in mouse hover
    FES_VISIBLE,
    FES_DIRTY,        // its outlines are rebuilt at the next draw
    FES_COUNT
};
int FeButtonGetState(const FeButton* psButton, E_FeState eState);
void FeButtonSetState(FeButton* psButton, E_FeState eState, bool bOn);
// The control's id (its low 16 bits for a slider), its binding list, and whether it is
// shown or highlighted; -1, NULL and 0 for no control or a kind outside 0 to 7.
int FeButtonGetId(const FeButton* psButton);
FeImp** FeButtonGetHandlers(FeButton* psButton);
int FeButtonIsVisible(const FeButton* psButton);
int FeButtonIsHighlighted(const FeButton* psButton);
void FeButtonSetHighlighted(FeButton* psButton, int bHighlighted);
// The shown text: a text or image button's text, a toggle's current choice, a text entry's
// buffer; NULL for the other kinds or none.
const char* FeButtonGetText(const FeButton* psButton);

// Toggle choices. Add appends a copy of the text. SetChoices appends every piece between
// the bars, empty ones included (each at most 255 characters), then steps to the next
// choice; ParseChoices appends only the non-empty pieces (of at most the first 1,023
// characters; each piece at most 63), then steps, answering the step's result.
void FeToggleButtonAddChoice(FeButton* psButton, const char* pszText);
void FeToggleButtonSetChoices(FeButton* psButton, const char* pszChoices);
int FeToggleButtonParseChoices(FeButton* psButton, const char* pszChoices);
// One choice on or back, wrapping; without a current choice Next takes the first and Prev
// the last. True when the toggle has more than one choice; no choices: false, no change.
int FeToggleButtonNext(FeButton* psButton);
int FeToggleButtonPrev(FeButton* psButton);
// The first choice equal to the text without regard to case becomes current; none: no change.
void FeToggleButtonSelect(FeButton* psButton, const char* pszText);
void FeToggleButtonClearChoices(FeButton* psButton);

// What the front end plugs into the drawing: the function that puts a 3D button's texture
// on each atomic of its model (the data is the texture's name); the test that decides which
// fonts get a drop shadow (none: every font); the function that may change a slider's fill
// texture coordinates and fraction before it is drawn.
typedef RpAtomic* (*Fe3DButtonTextureFn)(RpAtomic* pAtomic, void* pTextureName);
typedef int (*FeShadowFontTestFn)(const Rt2dFont* pFont);
typedef void (*FeSliderDrawFn)(FeButton* psSlider, RwV2d* pUV0, RwV2d* pUV1, RwV2d* pUV2, RwV2d* pUV3,
                               float* pfFraction);
void FeSet3DButtonTextureCallback(Fe3DButtonTextureFn pfnCallback);
void FeSetShadowFontTest(FeShadowFontTestFn pfnTest);
void FeSetSliderDrawCallback(FeSliderDrawFn pfnCallback);

// The text scale: the smaller of display width / 2D window width and display height / 2D
// window height; 1.0 without a device.
float FeGetTextScale(void);
// The best texture filter the device takes of modes 6, 5, 4 and 2, in that order.
void FeSetBestTextureFilter(void);
// Draws the control in the current 2D device with the frame time; 1 for the text, animated,
// 3D and image kinds, 0 for the others, 255 for a kind outside 0 to 7, 253 for no control.
int FeButtonRender(FeButton* psButton, float fSeconds);
// The animated buttons' one shared frame timer (seconds).
extern float g_fFeAnimFrameTimer;

// 3D buttons' textures and turning (resources.cpp). The texture callback: a geometry of two
// materials (a bat) gets the locked streamed texture of the name on the first and
// "b_stitch" on the second, both with ambient 0.8, specular 1.0, diffuse 0.7; any other
// geometry gets the texture of the name on every material. SetTexture stores the name and
// applies it to every atomic. The reset turns the model 340 degrees about z (the value is
// not used); the spins are tick callbacks turning it 80 or 3 degrees a second.
RpAtomic* Fe3DButtonMaterialTextureCB(RpAtomic* pAtomic, void* pTextureName);
void Fe3DButtonSetTexture(FeButton* psButton, const char* pszName);
int Fe3DButtonResetSpin(FeButton* psButton, float fValue);
uint8_t Fe3DButtonSpinFast(FeButton* psButton, float fSeconds);
uint8_t Fe3DButtonSpinSlow(FeButton* psButton, float fSeconds);

// ---------------------------------------------------------------------------------------
// Messages (dispatch.cpp). Everything a menu does happens through messages sent to
// controls, windows, screens and list controls; a binding of a message runs its handler
// with the receiver, or its command text through the command hook with the receiver's
// level (0 control, 1 window, 2 screen).

enum E_FeMsg : int {
    MsgDownPress = 0,
    MsgDownRelease = 1,
    MsgUpPress = 2,
    MsgUpRelease = 3,
    MsgRightPress = 4,
    MsgRightRelease = 5,
    MsgLeftPress = 6,
    MsgLeftRelease = 7,
    MsgXPress = 8,
    MsgXRelease = 9,
    MsgSquarePress = 10,
    MsgSquareRelease = 11,
    MsgTrianglePress = 12,
    MsgTriangleRelease = 13,
    MsgCirclePress = 14,
    MsgCircleRelease = 15,
    MsgL1Press = 16,
    MsgL1Release = 17,
    MsgR1Press = 18,
    MsgR1Release = 19,
    MsgL2Press = 20,
    MsgL2Release = 21,
    MsgR2Press = 22,
    MsgR2Release = 23,
    MsgStartPress = 24,
    MsgStartRelease = 25,
    MsgSelectPress = 26,
    MsgSelectRelease = 27,
    MsgMouseOver = 28,      // focus arrives
    MsgMouseOff = 29,       // focus leaves
    MsgTransitionIn = 30,   // a screen becomes current
    MsgTransitionOut = 31,  // a screen stops being current
    MsgSetHeader = 32,      // a screen becomes current: its frame texts and icon
    MsgSetFrameIcon = 33,
    MsgSetLeftFooter = 34,
    MsgSetRightFooter = 35,
    FEMSG_COUNT = 36
};

// The levels a command runs at.
enum E_FeCommandLevel : int {
    FELEVEL_CONTROL = 0,
    FELEVEL_WINDOW = 1,
    FELEVEL_SCREEN = 2
};

// Runs a command text bound to a message, with the receiver and its level.
typedef int (*FeCommandHook)(void* pReceiver, int iLevel, const char* pszCommand);
void FeSetCommandHook(FeCommandHook pfnHook);
// The hook's result, or 0 when no hook is installed.
int FeRunCommand(void* pReceiver, int iLevel, const char* pszCommand);
// Runs the binding of the message in a list: its command at the level, or its handler with
// the receiver; 4 when the list has no binding for the message.
int FeImpListRun(FeImp* psHead, int iMsg, void* pReceiver, int iLevel);
// The control's binding of the message run at level 0; 4 for no control, a kind outside 0
// to 7 or no binding.
int FeButtonSendMsg(FeButton* psButton, int iMsg);
// The message's name ("MsgDownPress" ...), or "Error : MsgNotFound" outside 0 to 35.
const char* FeMsgName(int iMsg);

// Screen switching and the command interpreter (screenset.cpp). The frame screen (256,
// FeRoot's mpFrameScreen) holds in its window 0 the left footer's text 2 and glyph 3, the
// right footer's text 4 and glyph 5, the header 6 and the icon 7.
//
// Makes the loaded screen of that id current: MsgTransitionOut to the old one, whose list
// controls are emptied, MsgTransitionIn to the new one, MsgMouseOver to its focused
// control, then MsgSetFrameIcon (unanswered: the icon "quillary_logo"), MsgSetHeader and
// the two footer messages; the footer glyphs and the right footer's text are hidden first
// for the footer bindings to show again. An id no loaded screen has changes nothing.
void SetCurrentScreen(int iId);
// The header's text becomes a copy (NULL clears it); a text shows the frame, unless it is
// "NULL" (any case), which hides it. Nothing without the frame's control.
void FeSetFrameHeader(const char* pszText);
// A copy of the text on the footer's text control, when both its controls exist.
void FeSetFrameLeftFooter(const char* pszText);
void FeSetFrameRightFooter(const char* pszText);
// Runs one command text of a binding: the first of GoToScreen(id), SetFontColor(rrggbbaa),
// SetHeader(text), SetLeftFooter(flag,text), SetRightFooter(flag,text), SetFrameIcon(name),
// SendBtnMsg(id,key), SendBtnMsgEcho(id,key), ScreenGoBack(), SetPlayerInfoPage(page) and
// SendScreenMsg(id,key) whose name and bracket the text holds. Key words (any case): L1,
// R1, X, T, C, S, UP, DOWN, LEFT, RIGHT, MOUSE_OVER, MOUSE_OFF. The receiver counts only at
// level 0 (a control). Always 0; at once for no receiver or text. The command hook.
int FeExecuteCommand(void* pReceiver, int iLevel, const char* pszCommand);

// A request to load a screen set: layout names separated by "|", the start screen and
// what to do around the load.
enum : uint32_t {
    FELOAD_MAKE_CURRENT = 0x1,  // the start screen becomes current (no message is sent)
    FELOAD_FRAME = 0x2,         // screen 256 becomes the frame screen
    FELOAD_BACKDROP = 0x4,      // screen 257 becomes the backdrop screen
    FELOAD_FREE_OLD = 0x8       // the screens loaded before are freed first
};
struct FeLoadRequest {
    char szNames[4096];
    uint32_t uStartId;  // its low 16 bits are used
    uint32_t uFlags;    // FELOAD_*
};
// Clears the request, copies the names (cut to fit) and keeps the id and flags.
void FeSetLoadRequest(FeLoadRequest* psRequest, const char* pszNames, uint32_t uStartId, uint32_t uFlags);
// Loads each named layout (FeLoadLayout; names of at most 127 characters, the first empty
// one ends the list) with the layout tags registered; answers the number of files read.
int FeLoadScreenSet(const FeLoadRequest* psRequest);
// Closes the front end's screens: the background movie, every screen, the cursor control
// and the front end's resources are released, and the small-block pool starts again over
// the last 512,000 bytes of the big memory block (none when the block is not taken).
void FeReleaseBackgroundMovie(void);

// The default handlers every laid-out control gets (defaults.cpp). The mouse handlers
// recolour the control by kind (R, G, B) and set its highlighted and dirty states: 0, or 3
// for no control or a kind they do not serve. Navigation moves the focus to the neighbour
// of the direction, in the current window's controls and then the screen's own, passing on
// over disabled ones in the same direction: 0, 3 (no neighbour, or the walk came back), or
// the neighbour's answer. L1 and R1 step a slider (towards its target, by its slide tick)
// or a toggle. OnPlay leaves the front end for the match. (Declared with the handlers above.)
// ---------------------------------------------------------------------------------------
// Animation ticks (ticks.cpp). A control or window carries one tick that its drawing calls
// each frame with the frame time; a tick animates a little and hands over to another tick
// (stores it in the object) or takes itself off when done. Each answers how many 2D
// transformations it pushed: only the clock hands push (one); the rest answer 0. The alpha
// a tick animates is a window's first fill colour's, or a text or image control's
// background colour's.

// The slider's shown value steps towards its target: 1 a frame, or trunc(50 x dt) when the
// frame is longer than 0.01 s, at most 10; the tick comes off at the target.
uint8_t FeSliderSlideTick(FeButton* psButton, float fSeconds);
// The window's alpha pulses between 64 and 128 over two seconds; for good.
uint8_t FePulseTick(FeWindow* psWindow, float fSeconds);
// The window's alpha moves towards 208 (or 176) at 255 a second, then the tick comes off.
uint8_t FeWindowFadeTo208Tick(FeWindow* psWindow, float fSeconds);
uint8_t FeWindowFadeTo176Tick(FeWindow* psWindow, float fSeconds);
// The window shrinks to nothing about the middle of its home geometry (then its colours go
// clear), or grows back to its home size.
uint8_t FeWindowShrinkTick(FeWindow* psWindow, float fSeconds);
uint8_t FeWindowGrowTick(FeWindow* psWindow, float fSeconds);
// The packed home geometry of a window made at that size and place: the width and height
// (each at most 255), x / 3 and y / 2 in one byte each; the layout loader stores it.
uint32_t FeWindowPackHomeGeometry(float fWidth, float fHeight, float fX, float fY);
// A text control's alpha pulses as the window pulse does, or fades out and the tick
// comes off.
uint8_t FeLetterPulseTick(FeButton* psButton, float fSeconds);
uint8_t FeLetterFadeOutTick(FeButton* psButton, float fSeconds);
// The team-badge slideshow: pick a badge at random of the 14 national sides, fade it in
// over 1 s, hold it 3 s, fade it out over 1 s, and pick again.
uint8_t FeLogoPickTick(FeButton* psButton, float fSeconds);
uint8_t FeLogoFadeInTick(FeButton* psButton, float fSeconds);
uint8_t FeLogoHoldTick(FeButton* psButton, float fSeconds);
uint8_t FeLogoFadeOutTick(FeButton* psButton, float fSeconds);
// The team of the slideshow's draw r (taken modulo 14).
int FeLogoTeamForDraw(uint32_t uDraw);
// The hands of the match clock: the control turned about (x + 16, y + 33) by the hour's or
// the minute's angle; one transformation pushed.
uint8_t FeClockHourHandTick(FeButton* psButton, float fSeconds);
uint8_t FeClockMinuteHandTick(FeButton* psButton, float fSeconds);
// The credits and rules pages: take the next line of the credits control (its kind picks
// font, colour and alignment), then scroll it up (forward) from y 35 or down (backward)
// from y 419 at the credits speed, and take the next line past the other edge. A control
// whose up neighbour is 2 stays at the bottom, shaking.
uint8_t FeCreditsLineTick(FeButton* psButton, float fSeconds);
uint8_t FeCreditsScrollTick(FeButton* psButton, float fSeconds);
struct S_CreditElement;
// A line of the credits control on a text control, by its kind: a plain line in the menu
// font, white and centred; a heading in the title font, orange and centred; an aside in the
// menu font, white and to the left; a blank line (or none) as " ".
void FeCreditsShowElement(FeButton* psButton, const S_CreditElement* psElement);
// The front end's highlight colour, (255, 198, 0, 255).
RwRGBA FeGetHighlightColour(void);

// ---------------------------------------------------------------------------------------
// The credits control (credits.cpp): a text file of the pack, one element a line feed
// (a last line without one is not read), each line at most 255 characters (the rest of a
// longer line is skipped), lower-cased. A line starting "$" is a heading, "#" an aside
// (both without that character), an empty line blank, any other plain. The credits and
// rules screens read it element by element in a direction.

enum E_CreditKind : int32_t {
    kCreditBlank = 0,
    kCreditPlain = 1,
    kCreditHeading = 2,  // "$"
    kCreditAside = 3     // "#"
};
enum E_CreditsDirection : int32_t {
    kCreditsForward = 0,
    kCreditsHeld = 1,
    kCreditsBackward = 2
};
constexpr int kCreditsLineBytes = 255;

struct S_CreditElement {
    int32_t iKind;       // E_CreditKind
    int32_t iReserved;   // always 0
    char* pszText;       // owned; NULL for a blank line (or a copy that could not be made)
};

struct S_CreditsControl {
    float fSpeed;               // layout units a second; 32 after every load
    int32_t iDirection;         // E_CreditsDirection; forward after every load
    int32_t iPreviousDirection;
    int32_t iCount;
    int32_t iCurrent;           // the element handed out next
    S_CreditElement* psElements;
    int32_t iLoaded;
    int32_t iMode;              // 0 scrolling credits, 1 a scrolling preview, 2 paged rules
};
const S_CreditsControl* CreditsControlGetState(void);

// Loads a file of the pack, replacing what was held: 1; 0 after a log line when the path is
// NULL, the file is missing or too big (over 4 MiB) or memory is short (nothing held then).
int CreditsControlSetup(const char* pszPath);
// Frees every element.
void CreditsControlShutdown(void);
// The element at the current index (NULL when nothing is held); the index then steps by the
// direction, wrapping (held: it stays).
const S_CreditElement* CreditsControlNextElement(void);
float CreditsControlGetSpeed(void);
void CreditsControlSetSpeed(float fSpeed);
int CreditsControlGetDirection(void);
// The old direction becomes the previous one unless it was held.
void CreditsControlSetDirection(int iDirection);
void CreditsControlSetMode(int iMode);
int CreditsControlGetMode(void);
// The element handed out next (wrapped into the elements held).
void CreditsControlSetCurrent(int iCurrent);

// The credits and rules pages (rules.cpp). FeCreditsStart fills the current screen's own
// text controls from the credits control by its mode: 0 the twelve scrolling credit lines
// (controls 1 to 12, from y 35 down by 32), 1 the same run ahead as a preview, 2 the nine
// lines of a rules page (controls 1 to 9, from y 355 down by 32). The rules page handlers
// move the nine lines by one line, wrapping round the text.
void FeCreditsStart(void);

// ---------------------------------------------------------------------------------------
// Front-end input (input.cpp). Once a frame FeInputTick turns the active pad (in mouse
// mode also the mouse's buttons, Enter and Escape, and the pointer) into messages for the
// current screen through fourteen key-repeat mappings: a held button fires at once, again
// 0.5 s later, then after 0.1 s, 0.09 s and so on, 0.9 times the last, down to 0.017 s.
// Firing raises the mapping's sound where the screen allows it, and event 7 when the
// screen refuses the message.

typedef int (*FeKeyTestFn)(void);
struct FeKeyRepeat {
    int32_t iArmed;        // 1: the next press fires
    float fTimer;          // seconds since it last fired or re-armed
    float fDelay;          // until the next repeat; 0.5 at rest
    int32_t iMessage;      // E_FeMsg
    uint32_t uInputCode;   // PAD_ bits for PadTestInput
    int32_t iSound;        // game audio event on firing; 0 none
    int32_t iRepeating;    // 0 until the held input has repeated once
    int32_t iRepeatEnabled;
    FeKeyTestFn pfnPressTest;  // counts as pressed when it answers nonzero (Enter, Escape)
    FeKeyTestFn pfnSoundTest;  // the sound is raised only when it answers nonzero
};
constexpr int kFeKeyRepeatCount = 14;
// The fourteen mappings (X, triangle, circle, square, L1, L2, R1, R2, select, start, up,
// down, left, right), live.
FeKeyRepeat* FeGetKeyRepeat(int iMapping);
// Every mapping back at rest.
void FeResetKeyRepeats(void);

void FeInputTick(void);
// One step of one mapping with the device (NULL: the mapping rests).
void FeKeyRepeatTick(S_Pad* psPad, FeKeyRepeat* psMapping);
// The focus follows the pointer: message box first, list controls, the screen's controls,
// its shown windows' controls, the frame's control 2.
void FeMouseHoverTick(void);
// The point on the control (open intervals). A slider answers how far along its bar the
// point lies (0 also at its very start).
int FeButtonHitTest(const FeButton* psButton, float fX, float fY);
int FeListControlHitTest(const FeListControl* psList, float fX, float fY);
// The sound tests, by the current screen and its focused control.
int FeSelectSoundTest(void);
int FeBackSoundTest(void);
int FeShoulderSoundTest(void);
int FeVerticalSoundTest(void);
int FeHorizontalSoundTest(void);

// ---------------------------------------------------------------------------------------
// Screens, windows and their id rings (rings.cpp, screens.cpp, msgwindow.cpp). A screen is
// one page of the menus: windows (groups of controls over a drawn background), controls of
// its own, a chain of list controls, six background tiles and its own bindings. Screens,
// windows and controls are held in id rings whose nodes come from the small-block pool.
// Positions are in the 640 x 480 layout, y upwards; a window's controls sit in window
// coordinates.

// One node of an id ring: 16 bytes of the pool. Walking on from the head visits the items in
// the order they were added; the head's previous node is the last. An empty ring is a head
// without an item. The neighbours are held by block number, as two pointers and the item do
// not fit in 16 bytes; read them through FeListNodePrev and FeListNodeNext.
struct FeListNode {
    uint16_t usId;
    uint16_t usPrev;  // block numbers of the pool
    uint16_t usNext;
    uint16_t usSpare;
    void* pItem;      // the screen, window or control
};
static_assert(sizeof(FeListNode) == kZarnBlockBytes, "a ring node fills one block of the pool");

// A new empty ring: a head without an item that is its own neighbour; NULL when the pool is
// full or not set up (logged).
FeListNode* FeListNodeAlloc(void);
FeListNode* FeListNodePrev(const FeListNode* psNode);
FeListNode* FeListNodeNext(const FeListNode* psNode);
// Files the item under the id: in the head of an empty ring, else in a new node at the end.
// The node, or NULL for no head or item or when the pool is full.
FeListNode* FeListAddItem(FeListNode* psHead, void* pItem, int iId);
// A control filed under its own id (a kind outside 0 to 7 is not filed: NULL).
FeListNode* FeButtonListAdd(FeListNode* psHead, FeButton* psButton);
// The screen of that id in a ring of screens, walking the whole ring; NULL when none.
FeScreen* FeFindScreen(FeListNode* psHead, int iId);
// The window or control of that id: the head's item when the head has the id, else the
// walk on from the head stops at the first node that carries the head's id again. NULL
// when not found. ListFindButton logs a NULL head ("NULL Pointer passed to ListFindButton")
// and a walk that cannot start ("NULL Pointer passed to FindButtonHelp").
FeWindow* FeFindWindow(FeListNode* psHead, int iId);
FeButton* ListFindButton(FeListNode* psHead, int iId);
// The node n steps on from the head (n below 0: the head), and its item; past the last node
// the walk goes on from the head again.
FeListNode* FeListGetNthNode(FeListNode* psHead, int n);
void* FeListGetNthItem(FeListNode* psHead, int n);
// Unlinks the node n steps on and gives it back to the pool (its item stays): 1; 0 when n
// names the head; 0xFD for no head.
int FeListRemoveNthItem(FeListNode* psHead, int n);
// Destroy every item of the ring and give every node back, the head too: 1; 0xFD for no head.
int FeScreenListFree(FeListNode* psHead);
int FeWindowListFree(FeListNode* psHead);
int FeButtonListFree(FeListNode* psHead);
constexpr int kFeRingNoHead = 0xFD;

// A window's tick: called before its background is drawn with the frame time; answers how
// many 2D transformations it pushed, which the drawing pops.
typedef uint8_t (*FeWindowTickFn)(FeWindow* psWindow, float fSeconds);
// A screen's tick, called at the start of each of its draws with the screen and the frame
// time.
struct S_FeScreenTick {
    FeScreen* psScreen;
    float fSeconds;
};
typedef void (*FeScreenTickFn)(S_FeScreenTick* psTick);

enum E_FeWindowKind : int32_t {
    FEWK_FLAT = 0,
    FEWK_NONE = 2,      // no background
    FEWK_TEXTURED = 3,
    FEWK_GRADIENT = 4,  // the four colours at the corners
    FEWK_ROUNDED = 5    // curved corners of the border size's radius
};
enum E_FeWindowState : int32_t {
    FEWS_SHOWN = 2,
    FEWS_HIDDEN = 3,
    FEWS_OWN_BRUSHES = 4  // shown with brushes of its own; the outline is never rebuilt
};
constexpr int kFeWindowTexts = 9;
constexpr int kFeWindowTextureText = 4;  // the background texture's name

struct FeWindow {
    uint16_t usButtonCount;
    int32_t iKind;             // E_FeWindowKind
    RwRGBA asColour[4];        // fill colours; kind 4 uses all four as corners
    RwRGBA sBorderColour;
    float fBorderSize;         // the border's width, and kind 5's corner radius
    int32_t iShapeDirty;       // 1: the outline is rebuilt before it is drawn
    float fAnimPhase;          // the pulse animation's phase
    int32_t iState;            // E_FeWindowState
    int32_t iId;               // used as a 16-bit id
    uint16_t usFocusedId;      // the control of the button ring that gets messages
    float fLayerDepth;
    char* apszText[kFeWindowTexts];  // owned texts from the layout (slots 10 to 18)
    float fWidth, fHeight, fX, fY;
    FeListNode* pChildWindows;
    FeListNode* pButtons;
    FeImp* pImps;
    Rt2dPath* pPath;           // the outline, in layout coordinates
    Rt2dBrush* pOwnBrush;      // state 4 only
    Rt2dBrush* pOwnBrush2;
    FeWindowTickFn pfnTick;
    void* pExtra;              // owned
    // Home geometry for the shrink and grow animations: width, height, x / 3, y / 2.
    uint32_t uHomeGeometry;
};

constexpr int kFeScreenTiles = 6;

struct FeScreen {
    uint16_t usId;
    char* apszTile[kFeScreenTiles];  // owned names of the background tiles' textures
    uint8_t ucWindowCount;
    uint16_t usButtonCount;
    FeWindow* pCurrentWindow;  // the window that gets messages
    FeListNode* pWindows;
    FeListControl* pListControls;  // the first of the chain
    FeButton* pFocusedButton;  // the control that gets messages first
    FeListNode* pButtons;      // the screen's own controls
    FeListNode* pChildScreens;
    FeImp* pImps;
    uint8_t aucColour[4];      // only the alpha counts: 0 draws no tiles
    FeScreenTickFn pfnTick;
};

// Screens. Init makes the shared background tiles when no screen has them (they stay while
// any screen lives); destroy releases everything the screen holds and frees it.
void FeScreenInit(FeScreen* psScreen, int iId);
void FeScreenDestroy(FeScreen* psScreen);
// Screens alive (the shared tiles live as long as one does).
int FeScreenLiveCount(void);
void FeScreenAddListControl(FeScreen* psScreen, FeListControl* psList);
void FeScreenSetBackgroundTextures(FeScreen* psScreen);
void FeScreenClearBackgroundTextures(FeScreen* psScreen);
// Drawing: the whole screen, its background half (tick, tiles, windows' backgrounds), its
// foreground half (its controls, the windows' controls, the lists); false for no screen.
int FeScreenRender(FeScreen* psScreen, float fSeconds);
int FeScreenRenderBackground(FeScreen* psScreen, float fSeconds);
int FeScreenRenderForeground(FeScreen* psScreen, float fSeconds);
// A message through the screen: the active list control, the focused control, the current
// window (its focused control, then its own binding at level 1), the screen's binding at
// level 2; the first answer other than 4 ends it. 0 for no screen.
int FeScreenSendMsg(FeScreen* psScreen, int iMsg);

// Windows.
void FeWindowInit(FeWindow* psWindow);
void FeWindowDestroy(FeWindow* psWindow);
// The window of that id in the ring: 1 with its state set, 0 when not found.
int FeWindowSetState(FeListNode* psHead, int iId, int iState);
// The background texture's name becomes a copy; NULL clears it and answers false.
int FeWindowSetTexture(FeWindow* psWindow, const char* pszName);
void FeWindowUpdateShape(FeWindow* psWindow);
// Drawing: the tick and the background (nothing in state 3); the background alone (2 when
// the kind draws none); the controls in window coordinates (nothing in state 3).
int FeWindowRender(FeWindow* psWindow, float fSeconds);
int FeWindowRenderBackground(FeWindow* psWindow);
int FeWindowRenderButtons(FeWindow* psWindow, float fSeconds);
// The window's focused control, then its own binding at level 1; 4 for no window.
int FeWindowSendMsg(FeWindow* psWindow, int iMsg);

// A rectangle of whole layout units.
struct S_FeRect {
    int32_t iX, iY, iWidth, iHeight;
};
// A new text control at the rectangle, enabled and hoverable, text size 14, layer depth
// 0.15, with the colours, the font and a copy of the text; no bindings. NULL without memory.
FeButton* FeCreateTextButton(const S_FeRect* psRect, const RwRGBA* psBack, const RwRGBA* psText, Rt2dFont* pFont,
                             uint16_t usId, const char* pszText);

// The modal message window (id 333) that message boxes are built from: a flat window with
// the text centred in it and none, one or two choice controls, whose handlers are bound to
// MsgXPress (the second also to the window's MsgTrianglePress). The loop runs it and owns it
// from then on; its result is the answer.
typedef int (*FeMessageLoopFn)(FeWindow* psWindow, void* pA, void* pB, void* pC);
typedef void (*FeMessageSetupFn)(FeButton* psChoice);
struct S_FeMessageWindow {
    S_FeRect sRect;
    RwRGBA sColour;
    RwRGBA sBorderColour;
    Rt2dFont* pFont;
    const char* pszText;
    int iChoices;          // 0, 1 or 2
    int iDefaultChoice;    // 0 or 1
    const char* pszFirst;  // the choices' captions
    const char* pszSecond;
    FeHandler pfnFirst;
    FeHandler pfnSecond;
    FeMessageLoopFn pfnLoop;
    void* pA;
    void* pB;
    void* pC;
    FeMessageSetupFn pfnSetup;
};
constexpr int kFeMessageWindowId = 333;
int FeRunMessageWindow(const S_FeMessageWindow* psMessage);

// ---------------------------------------------------------------------------------------
// List controls and row mark-up (lists.cpp, listrows.cpp): the scrolling tables of the
// menus. A row is one text whose fields, split at "|", fill its cells (text controls); a
// field may begin with codes of three characters: "@AL", "@AR", "@AC" (alignment), "@F1",
// "@F2", "@F3" (font), "@-H" (the cell ignores pointer and cursor), "@LN" (the cell spans the
// list), each also in lower case. The list's y counts downward from the top of the layout.

constexpr int kFeListColumns = 20;
constexpr int kFeListRowBytes = 1024;   // a row text keeps at most 1,023 characters
constexpr int kFeListCellCap = 64;      // rows of the full parser are at most this high
constexpr float kFeListParked = 31000.0f;  // where cells outside the list's width are put

struct FeListCursor {
    int32_t iColumn;
    int32_t iLine;
};

// One row: its cells, one per column of the list when it was made.
struct FeListLine {
    FeListLine* pNext;
    FeButton* pCells;    // iCellCount controls, from the engine's memory functions
    int32_t iCellCount;
    int32_t iUserValue;  // the filler's, read back with FeListControlGetLineValue
    FeListControl* pOwner;
};

enum E_FeListCursorMode : int32_t {
    FELIST_CELL = 0,  // the cursor is one cell
    FELIST_LINE = 1   // the cursor is a whole row
};

struct FeListControl {
    FeListLine* pLines;
    FeListLine* pHeader;            // not counted in uLineCount
    int32_t aiColumnX[kFeListColumns];  // column starts, relative to the list
    int32_t iColumns;
    int32_t miLineHeight;
    int32_t iSortColumn;            // the column of the last sort
    int32_t iSortAscending;
    uint32_t uFirstLine;            // the first visible row
    int32_t iFirstColumn;           // the first visible column; later ones shift left
    int32_t iRowOffset;             // from the list's y to the first row
    uint32_t uVisibleHeight;
    int32_t iWidth, iX, iY;
    uint32_t uLineCount;
    FeListCursor sCursor;           // (-1, -1): none
    int32_t iNextCellId;
    FeImp* pImps;                   // bound by the list-message names
    int32_t iActive;                // 1 while the list takes messages
    int32_t iVisible;               // 0 hides this list and every later one of the chain
    int32_t iCursorMode;            // E_FeListCursorMode
    FeListControl* pNextList;
};

// A new list (no rows, no cursor, visible); NULL when memory is short (logged).
FeListControl* FeListControlCreate(int iX, int iY, int iWidth, int iVisibleHeight, int iColumns);
// Destroys the chain from this list on (later lists first), with all they hold.
void FeListControlDestroy(FeListControl* psList);
void FeListControlAppend(FeListControl* psFirst, FeListControl* psList);
// Keeps the first min(count, 20) column starts (the rest 0); answers how many.
int FeListControlSetColumns(FeListControl* psList, const int32_t* piXs, int iCount);
// A row read by the full parser (codes, three fonts) or the plain one (alignment codes at a
// field's start only, one font), appended; 0, or -1 for no list. A row that cannot be made
// is not added.
int FeListControlAddLine(FeListControl* psList, const char* pszText, Rt2dFont* pFont1, Rt2dFont* pFont2,
                         Rt2dFont* pFont3, int iUserValue);
int FeListControlAddPlainLine(FeListControl* psList, const char* pszText, Rt2dFont* pFont, int iUserValue);
// The header: a plain row shown one row above the list.
int FeListControlSetHeader(FeListControl* psList, const char* pszText, Rt2dFont* pFont);
// The row made from a text, not added anywhere (NULL when it cannot be made: logged).
FeListLine* CreateTextLine(FeListControl* psList, const char* pszText, Rt2dFont* pFont1, Rt2dFont* pFont2,
                           Rt2dFont* pFont3, int iUserValue);
FeListLine* CreateTextLineSimple(FeListControl* psList, const char* pszText, Rt2dFont* pFont, int iUserValue);
// Frees every row, no cursor, no rows, the first visible row 0.
void FeListControlClear(FeListControl* psList);
// Frees the rows from this one on, each lowering its list's row count (the header does not).
void FeListLineFree(FeListLine* psLine);
// Visible height / line height; 0 with a warning for a line height of 0.
uint32_t FeListControlGetVisibleLineCount(const FeListControl* psList);
int FeListControlIsAtTop(const FeListControl* psList);
// The last row is visible: true also when the rows are fewer than the visible lines.
int FeListControlIsAtBottom(const FeListControl* psList);
// The row's user value (the column is not used); -1 past the last row.
int FeListControlGetLineValue(const FeListControl* psList, int iColumn, int iLine);
FeListLine* FeListControlGetLine(const FeListControl* psList, int iLine);
FeButton* FeListControlGetCell(const FeListControl* psList, int iColumn, int iLine);
FeButton* FeListControlGetCursorCell(const FeListControl* psList);
void FeListControlSetCursor(FeListControl* psList, int iColumn, int iLine);
int FeListCursorIsValid(const FeListCursor* psCursor);
void FeListCursorReset(FeListCursor* psCursor);
// MsgMouseOver or MsgMouseOff to the cell, or to every cell of the row, at the cursor.
void FeListControlHighlightCell(FeListControl* psList, const FeListCursor* psCursor);
void FeListControlUnhighlightCell(FeListControl* psList, const FeListCursor* psCursor);
void FeListControlHighlightLine(FeListControl* psList, const FeListCursor* psCursor);
void FeListControlUnhighlightLine(FeListControl* psList, const FeListCursor* psCursor);
// Every cell of row n disabled or enabled; 0, or -1 for no list or no such row.
int FeListControlDisableLine(FeListControl* psList, int n);
int FeListControlEnableLine(FeListControl* psList, int n);
// The text colour of every cell of row n; of those that are text controls bound to
// MsgMouseOver whose font passes the test.
void FeListControlSetLineColour(FeListControl* psList, int n, const RwRGBA* psColour);
void FeListControlSetLineTextColour(FeListControl* psList, int n, const RwRGBA* psColour,
                                    FeShadowFontTestFn pfnTest);
// The cell at the cursor becomes a slider as wide as its column and as high as a row.
void FeListControlSetCellSlider(FeListControl* psList, const FeListCursor* psCursor, int iMin, int iMax,
                                int iValue, const char* pszTexture);
// The one function, for the whole program, called with each cell just before it is drawn.
typedef void (*FeListCellFn)(FeButton* psCell);
void FeListControlSetCellCallback(FeListCellFn pfnCallback);
// Activation puts the cursor on the first cell (or row) and highlights it; 0, -1 for no
// list. Deactivation takes the highlight off.
int FeListControlActivate(FeListControl* psList);
void FeListControlDeactivate(FeListControl* psList);
// Cursor moves: left and right answer 0; up and down 3 at the first or last row, else 0.
int FeListControlCursorLeft(FeListControl* psList);
int FeListControlCursorRight(FeListControl* psList);
int FeListControlCursorUp(FeListControl* psList);
int FeListControlCursorDown(FeListControl* psList);
int FeListControlLineUp(FeListControl* psList);
int FeListControlLineDown(FeListControl* psList);
// Sorts the rows by the cursor's column (again on the same column: the other way); 0, -1
// without rows.
int FeListControlSort(FeListControl* psList);
// -1, 0 or 1: numbers when both texts start with a digit (reals when the first holds a
// point), else the texts after the first point or blank, without case.
int FeListLineCompare(const FeListLine* psA, const FeListLine* psB, int iColumn);
// The first active list of the chain takes the message: its binding, else the cursor moves
// and sorting; 4 when no list is active or it does nothing with the message.
int FeListControlSendMsg(FeListControl* psChain, int iMsg);
// Draws the chain, stopping at the first hidden list.
void FeListControlRender(FeListControl* psFirst);

// ---------------------------------------------------------------------------------------
// Animation ticks the highlight handlers start, and the pointer's hit test.

// A window's alpha pulses between 64 and 128 over two seconds while its control is
// highlighted; the fades take it back at 255 a second to 208 (or 176 for the light family)
// and then remove themselves.
uint8_t FePulseTick(FeWindow* psWindow, float fSeconds);
uint8_t FeWindowFadeTo208Tick(FeWindow* psWindow, float fSeconds);
uint8_t FeWindowFadeTo176Tick(FeWindow* psWindow, float fSeconds);
// The profile-name screen's letters: the background alpha pulses between 64 and 128, or
// fades to 0 and the tick removes itself.
uint8_t FeLetterPulseTick(FeButton* psButton, float fSeconds);
uint8_t FeLetterFadeOutTick(FeButton* psButton, float fSeconds);
// Nonzero when the point (layout units, the control's own coordinates) lies on the control;
// for a slider, the point's distance along the bar in whole units.
int FeButtonHitTest(const FeButton* psButton, float fX, float fY);
