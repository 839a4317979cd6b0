// Front-end menu engine: the front-end root record, the layout mark-up parser, the small-
// block pool, handler binding by name, and the front end's entry points. The root record,
// the parser, the pool and the binding tables are real; most entry points are still
// placeholders (femenu_pending.cpp). Main thread only.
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
