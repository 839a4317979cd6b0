// The layout loader: the ten layout tags of the mark-up reader, whose callbacks build the
// screens, windows, controls and list controls of a ".rfe" file, and the file reader that
// feeds a file of the pack to the mark-up reader in chunks.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include "platform/os/os.h"

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// Points at the rows of attribute text the mark-up reader passes to a start callback: aszSlots[n]
// is the nth slot as a C string. The callbacks treat a slot that starts with a terminator as not
// given.
typedef char (*Slots)[kFeMarkupSlotBytes];

// FeLoadLayoutFile takes a read shorter than this as the end of the file.
constexpr size_t kChunkBytes = 0x20000;
constexpr int kMostAnimFrames = 20;
constexpr int kMenuStadium = 46;   // the stadium shown by a 3D button naming a ".rws" file
constexpr int kListLineHeight = 64;
constexpr size_t kMostOutlineBytes = 1u << 20;
constexpr int kTextEntryPixelWidth = 392;

// The loader's own state, kept from file to file; the two counters are never reset.
struct S_FeLoader {
    // Set once StartWindow has filed its window, cleared by EndWindow and StartScreen.
    // AttachControl needs it because a screen's pCurrentWindow stays set after the window's tag
    // closes.
    int iWindowOpen;
    // This and usDefButton hold ids from the Screen tag until EndScreen, since the window and
    // button they name are built in between.
    uint16_t usDefWindow;
    uint16_t usDefButton;
    int iWindows;
    int iButtons;
    // The pointer FeMarkupReset returned, kept so that FeUnregisterLayoutTags can hand it to
    // FeMarkupShutdown.
    char* pMarkup;
} g_sLoader;

// Reads the leading number and ignores what follows, so "12abc" gives 12 and an empty slot gives
// 0. The clamp matters where long is wider than int. Many callers then narrow the result to 16
// bits, which wraps: 70000 becomes 4464.
int SlotInt(const char* psz)
{
    const long l = strtol(psz, NULL, 10);
    return l < INT_MIN ? INT_MIN : l > INT_MAX ? INT_MAX : (int)l;
}
float SlotReal(const char* psz)
{
    return (float)strtod(psz, NULL);
}
RwRGBA SlotColour(const char* psz)
{
    uint8_t auc[4];
    FeParseColour(auc, psz);
    return RwRGBA{auc[0], auc[1], auc[2], auc[3]};
}
// An empty slot becomes NULL rather than an empty string, so later code can test the pointer
// alone, as ApplyPadGlyphs does with pszText and pszTexture.
char* SlotText(const char* psz)
{
    return psz[0] != '\0' ? FeStrDup(psz) : NULL;
}

// The first node becomes the head itself. Later nodes go through FeImpListInsert, which receives
// the head by value, so *ppHead keeps pointing at the first node.
void Bind(FeImp** ppHead, FeImp* psNode)
{
    if (*ppHead == NULL)
        *ppHead = psNode;
    else
        FeImpListInsert(*ppHead, psNode);
}

// StartScreen sets the current screen and EndScreen leaves it set. When StartScreen fails to file
// a screen it stores NULL here, and the windows and controls that follow are skipped through this
// check.
FeScreen* LayoutCurrentScreen(const char* pszTag)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL)
        LogPrintf("[%s] : no Screen is open; the tag is skipped\n", pszTag);
    return psScreen;
}

// Files a new control under the open window, or under the screen when no window is open;
// it becomes the screen's focused control. False (the control destroyed) without a screen
// or a ring node.
bool AttachControl(FeButton* psButton, const char* pszTag)
{
    FeScreen* psScreen = LayoutCurrentScreen(pszTag);
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    // All three conditions are needed: the flag tells whether the tag is still open, the pointers
    // whether there is a ring to file into. If one fails, the control goes to the screen's own
    // ring.
    const bool bInWindow = g_sLoader.iWindowOpen && psWindow != NULL && psWindow->pButtons != NULL;
    FeListNode* psRing = psScreen == NULL ? NULL : bInWindow ? psWindow->pButtons : psScreen->pButtons;
    if (psRing == NULL || FeButtonListAdd(psRing, psButton) == NULL) {
        if (psScreen != NULL)
            LogPrintf("Error : (%s) : Failed to file the button!\n", pszTag);
        // The button is gone after this, and so is any reference a caller holds into it. Callers
        // must return at once on false.
        FeButtonDestroy(psButton);
        return false;
    }
    if (bInWindow) {
        // Each control added takes the window's focus from the one before. For the default window
        // EndScreen later replaces this with the id from the Screen tag.
        psWindow->usButtonCount++;
        psWindow->usFocusedId = (uint16_t)FeButtonGetId(psButton);
    } else {
        psScreen->usButtonCount++;
    }
    psScreen->pFocusedButton = psButton;
    return true;
}

// Call this after AttachControl and before FeAttachHandlers, so the defaults enter the handler
// list ahead of those named in the mark-up. The slider passes false and gets no left or right
// default.
void AddNavigationDefaults(FeImp** pp, bool bSides)
{
    ImpAddImpEx(pp, MsgMouseOver, OnMouseOver);
    ImpAddImpEx(pp, MsgMouseOff, OnMouseOff);
    ImpAddImpEx(pp, MsgUpPress, FeButtonOnUp);
    ImpAddImpEx(pp, MsgDownPress, FeButtonOnDown);
    if (bSides) {
        ImpAddImpEx(pp, MsgLeftPress, FeButtonOnLeft);
        ImpAddImpEx(pp, MsgRightPress, FeButtonOnRight);
    }
}

// The block is zeroed so that every field has a known value before the init function of the
// particular control kind runs. The caller owns the button until AttachControl files or destroys
// it.
FeButton* NewButton(const char* pszTag)
{
    FeButton* psButton = (FeButton*)RwMalloc(sizeof(FeButton));
    if (psButton == NULL)
        LogPrintf("Error : (%s) : Failed to allocate button!\n", pszTag);
    else
        memset(psButton, 0, sizeof(*psButton));
    return psButton;
}

// The pairs are passed on as the brush's four corners in the order given. Rt2dBrushSetUV wants
// pointers, hence the local array.
void SetUV(Rt2dBrush* pBrush, float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3)
{
    const RwV2d a[4] = {{u0, v0}, {u1, v1}, {u2, v2}, {u3, v3}};
    Rt2dBrushSetUV(pBrush, &a[0], &a[1], &a[2], &a[3]);
}

// ---------------------------------------------------------------------------------------
// Tags

int StartScreen(void*, const char*, Slots aszSlots)
{
    // Slot 0 is the id, 1 the colour, the tile names start at 2, 8 and 9 are the default button
    // and window, and handlers start at 10.
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
    if (psScreen == NULL) {
        LogPrintf("Error : (cStartScreen) : Failed to allocate screen!\n");
        return 0;
    }
    const int iId = SlotInt(aszSlots[0]);
    FeScreenInit(psScreen, iId);
    const RwRGBA sColour = SlotColour(aszSlots[1]);
    psScreen->aucColour[0] = sColour.red;
    psScreen->aucColour[1] = sColour.green;
    psScreen->aucColour[2] = sColour.blue;
    psScreen->aucColour[3] = sColour.alpha;
    for (int i = 0; i < kFeScreenTiles; i++)
        psScreen->apszTile[i] = SlotText(aszSlots[2 + i]);
    g_sLoader.usDefButton = (uint16_t)SlotInt(aszSlots[8]);
    g_sLoader.usDefWindow = (uint16_t)SlotInt(aszSlots[9]);
    // A window left open by an earlier screen or file does not take this screen's controls.
    g_sLoader.iWindowOpen = 0;
    // The three list heads are not tested one by one. The condition below checks them together
    // with the filing, so there is a single failure path.
    psScreen->pButtons = FeListNodeAlloc();
    psScreen->pWindows = FeListNodeAlloc();
    psScreen->pChildScreens = FeListNodeAlloc();
    // The list of screens belongs to the root and is made with the first screen. Later screens and
    // files add to the same list.
    if (psRoot->mpScreenList == NULL)
        psRoot->mpScreenList = FeListNodeAlloc();
    if (psScreen->pButtons == NULL || psScreen->pWindows == NULL || psScreen->pChildScreens == NULL ||
        FeListAddItem(psRoot->mpScreenList, psScreen, iId) == NULL) {
        LogPrintf("Error : (cStartScreen) : Failed to file screen %d!\n", iId);
        FeScreenDestroy(psScreen);
        // Without this the windows and controls that follow would land on the previously loaded
        // screen.
        psRoot->mpCurrentScreen = NULL;
        return 0;
    }
    psRoot->mpCurrentScreen = psScreen;
    // 9 is the last slot with a fixed meaning, so the handler search begins at slot 10.
    FeAttachHandlers(&psScreen->pImps, 9, aszSlots);
    return 1;
}

// Turns the default ids saved by StartScreen into pointers, now that the windows and buttons
// exist. The button is looked up in the default window alone, so a control filed directly on the
// screen is not found here.
int EndScreen(void*, const char*)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL)
        return 0;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, g_sLoader.usDefWindow);
    // Also stored when the search failed, which leaves the screen without a current window. In
    // that case pFocusedButton keeps the last control AttachControl filed.
    psScreen->pCurrentWindow = psWindow;
    LogPrintf("[ParseFe] : () DefWindow (%d) DefScreen(%d)\n", g_sLoader.usDefWindow, psScreen->usId);
    if (psWindow == NULL) {
        LogPrintf("[ParseFe] : DefWindow Not Found!!!\n");
    } else {
        // The id is written before the lookup and stays even if no such button exists. The
        // screen's pFocusedButton, by contrast, becomes NULL then.
        psWindow->usFocusedId = g_sLoader.usDefButton;
        FeButton* psButton = psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, g_sLoader.usDefButton) : NULL;
        psScreen->pFocusedButton = psButton;
        if (psButton == NULL)
            LogPrintf("[ParseFe] : DefButton Not Found!!!\n");
    }
    LogPrintf("Windows : %d, Buttons : %d\n", g_sLoader.iWindows, g_sLoader.iButtons);
    return 1;
}

// Builds a window from its slots, files it in the current screen and opens it for the controls
// that follow. Slots 0 to 9 hold id, colours, border, kind, depth and geometry, the texts start at
// 10, 19 is the state, and handlers start at 20.
int StartWindow(void*, const char*, Slots aszSlots)
{
    FeScreen* psScreen = LayoutCurrentScreen("cStartWindow");
    if (psScreen == NULL)
        return 0;
    FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
    if (psWindow == NULL) {
        LogPrintf("Error : (cStartWindow) : Failed to allocate window!\n");
        return 0;
    }
    FeWindowInit(psWindow);
    // Cut to 16 bits so that it matches usDefWindow, which is cut the same way when EndScreen
    // searches for it.
    psWindow->iId = (uint16_t)SlotInt(aszSlots[0]);
    psWindow->sBorderColour = SlotColour(aszSlots[2]);
    psWindow->fBorderSize = SlotReal(aszSlots[3]);
    psWindow->iKind = SlotInt(aszSlots[4]);
    psWindow->fLayerDepth = SlotReal(aszSlots[5]);
    psWindow->fWidth = SlotReal(aszSlots[6]);
    psWindow->fHeight = SlotReal(aszSlots[7]);
    psWindow->fX = SlotReal(aszSlots[8]);
    psWindow->fY = SlotReal(aszSlots[9]);
    // The shrink and grow animations return the window to where and how big it was laid out.
    psWindow->uHomeGeometry = FeWindowPackHomeGeometry(psWindow->fWidth, psWindow->fHeight, psWindow->fX, psWindow->fY);
    for (int i = 0; i < kFeWindowTexts; i++)
        psWindow->apszText[i] = SlotText(aszSlots[10 + i]);
    psWindow->iState = SlotInt(aszSlots[19]);
    psWindow->pButtons = FeListNodeAlloc();
    psWindow->pChildWindows = FeListNodeAlloc();
    // Only this state gives the window brushes of its own. In other states the two pointers keep
    // what FeWindowInit put there.
    if (psWindow->iState == FEWS_OWN_BRUSHES) {
        psWindow->pOwnBrush = Rt2dBrushCreate();
        if (psWindow->pOwnBrush != NULL)
            SetUV(psWindow->pOwnBrush, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        psWindow->pOwnBrush2 = Rt2dBrushCreate();
    }
    // The path is created empty. The dirty flag marks the shape as still to be built.
    psWindow->pPath = Rt2dPathCreate();
    psWindow->iShapeDirty = 1;
    if (psWindow->pButtons == NULL || psWindow->pChildWindows == NULL || psScreen->pWindows == NULL ||
        FeListAddItem(psScreen->pWindows, psWindow, psWindow->iId) == NULL) {
        LogPrintf("Error : (cStartWindow) : Failed to file window %d!\n", psWindow->iId);
        // The screen's count and current window are updated only after filing has succeeded, so
        // there is nothing to undo on the screen here.
        FeWindowDestroy(psWindow);
        return 0;
    }
    psScreen->ucWindowCount++;
    psScreen->pCurrentWindow = psWindow;
    // A gradient packs up to four colours into slot 1, separated by "|"; other kinds use the whole
    // slot as one colour. With "AA|BB" the first pass reads AA and steps past the bar, the second
    // reads BB, finds no bar and ends the loop. Colours 2 and 3 then keep their initial values.
    if (psWindow->iKind == FEWK_GRADIENT) {
        const char* psz = aszSlots[1];
        for (int i = 0; i < 4 && psz != NULL; i++) {
            char szColour[16];
            const size_t uLength = strcspn(psz, "|");
            // SlotColour wants a terminated string, so each piece is copied out first. At most 15
            // characters are taken, which leaves room for the terminator in szColour.
            snprintf(szColour, sizeof(szColour), "%.*s", (int)(uLength < 15 ? uLength : 15), psz);
            psWindow->asColour[i] = SlotColour(szColour);
            psz = psz[uLength] == '|' ? psz + uLength + 1 : NULL;
        }
    } else {
        psWindow->asColour[0] = SlotColour(aszSlots[1]);
    }
    // Set only after the window is in the screen's list, so controls are never filed into a window
    // that was destroyed above.
    g_sLoader.iWindowOpen = 1;
    FeAttachHandlers(&psWindow->pImps, 19, aszSlots);
    return 1;
}

int EndWindow(void*, const char*)
{
    g_sLoader.iWindows++;
    g_sLoader.iWindowOpen = 0;
    return 1;
}

// Shared by the control tags that count as buttons, sliders and text entries included. List
// controls use EndNothing and stay out of the total.
int EndButton(void*, const char*)
{
    g_sLoader.iButtons++;
    return 1;
}

// Compares whole strings, so "b_back2" does not match "b_back".
bool SameNoCase(const char* psz, std::initializer_list<const char*> apsz)
{
    for (const char* pszOne : apsz)
        if (PlatStrCaseCmp(psz, pszOne) == 0)
            return true;
    return false;
}

// The pad glyphs of the fonts and textures, in the order they are tried.
void ApplyPadGlyphs(FeButton* psButton)
{
    // Rewrites text, texture, position and flags of a finished text button. The steps read the
    // current text and texture, so a change made by one is seen by the next. StartTextButton runs
    // it last because it needs the loaded values and may override the hover state.
    FeTextButtonData& s = psButton->sText;
    const FeRoot* psRoot = FeGetRoot();
    auto Text = [&](const char* psz) { return s.pszText != NULL && strcmp(s.pszText, psz) == 0; };
    auto Hover = [&]() { FeButtonSetState(psButton, FES_HOVER, true); };
    if (s.pFont != NULL && s.pFont == psRoot->mpMenuFont && (Text("B") || Text("K"))) {
        Hover();
        s.sTextColour.alpha = 255;
    }
    if (s.pFont != NULL && s.pFont == psRoot->mpTitleFont) {
        if (Text("A") || Text("B")) {
            // Remembered before the text is replaced: the shift below still depends on which
            // letter the button had. "A" becomes "C" and moves right by 10, "B" becomes "D" and
            // moves left by 8; both get 6 narrower.
            const bool bA = Text("A");
            FeButtonSetText(psButton, bA ? "C" : "D");
            s.fX += bA ? 10.0f : -8.0f;
            s.fWidth -= 6.0f;
            Hover();
            s.sTextColour.alpha = 255;
        }
        // A text that merely contains "AB" is blanked to one space. It keeps a text, unlike the
        // body font letters below, which lose theirs.
        if (s.pszText != NULL && strstr(s.pszText, "AB") != NULL)
            FeButtonSetText(psButton, " ");
    }
    if (s.pFont != NULL && s.pFont == psRoot->mpBodyFont) {
        struct {
            const char* pszText;
            const char* pszTexture;
            float fShift;
        } const asGlyphs[] = {{"E", "l1_pc", 10.0f}, {"F", "r1_pc", -8.0f}, {"M", "l2_pc", 10.0f}, {"N", "r2_pc", -8.0f}};
        // The letter is replaced by a picture. "E" loses its text, gets the texture l1_pc, moves
        // right by 10 and narrows by 6. Text alpha 0 and background alpha 255 then let the picture
        // alone show.
        for (const auto& sGlyph : asGlyphs) {
            if (!Text(sGlyph.pszText))
                continue;
            FeButtonSetText(psButton, NULL);
            FeButtonSetTexture(psButton, sGlyph.pszTexture);
            s.fX += sGlyph.fShift;
            s.fWidth -= 6.0f;
            Hover();
            s.sTextColour.alpha = 0;
            s.sBackColour.alpha = 255;
            break;
        }
    }
    if (s.pszTexture == NULL)
        return;
    // Buttons with these textures stay in the ring, so their ids can still be found, but they are
    // disabled and invisible.
    if (SameNoCase(s.pszTexture, {"b_select", "b_circle", "b_back", "b_square"})) {
        FeButtonSetState(psButton, FES_ENABLED, false);
        FeButtonSetState(psButton, FES_VISIBLE, false);
        s.sBackColour.alpha = 0;
    } else if (SameNoCase(s.pszTexture, {"X", "TRI", "O", "SEL", "SQR"})) {
        // The name is built in a separate string, so it does not depend on the button's old
        // texture name while that is being replaced. The spelling from the file is kept: "tri"
        // matches and becomes "tri_pc".
        const std::string sName = std::string(s.pszTexture) + "_pc";
        FeButtonSetTexture(psButton, sName.c_str());
    } else if (SameNoCase(s.pszTexture, {"landr"})) {
        FeButtonSetTexture(psButton, "LR");
    }
}

int StartTextButton(void*, const char*, Slots aszSlots)
{
    FeButton* psButton = NewButton("cStartTextButton");
    if (psButton == NULL)
        return 0;
    const uint16_t usId = (uint16_t)SlotInt(aszSlots[0]);
    FeTextButtonInit(psButton, usId);
    FeTextButtonData& s = psButton->sText;
    // The size shares a word with the flags. Its field is cleared first, then the low 8 bits of
    // the slot are shifted in, so 300 would be stored as 44 without spilling into other flags.
    s.uFlags = (s.uFlags & ~FEBF_SIZE_MASK) | (((uint32_t)SlotInt(aszSlots[4]) & 0xFFu) << FEBF_SIZE_SHIFT) | FEBF_DIRTY;
    s.sBackColour = SlotColour(aszSlots[1]);
    s.sTextColour = SlotColour(aszSlots[2]);
    FeFontFromName(&s.pFont, aszSlots[3]);
    s.fX = SlotReal(aszSlots[5]);
    s.fY = SlotReal(aszSlots[6]);
    s.fWidth = SlotReal(aszSlots[7]);
    s.fHeight = SlotReal(aszSlots[8]);
    s.fDepth = SlotReal(aszSlots[9]);
    s.pszText = SlotText(aszSlots[10]);
    s.pszTexture = SlotText(aszSlots[11]);
    s.usUp = (uint16_t)SlotInt(aszSlots[12]);
    s.usDown = (uint16_t)SlotInt(aszSlots[13]);
    // Neighbour slots run up, down, right, left here. The order differs between tags: anim and 3D
    // buttons start with down, path buttons put left before right.
    s.usRight = (uint16_t)SlotInt(aszSlots[14]);
    s.usLeft = (uint16_t)SlotInt(aszSlots[15]);
    s.iAlign = SlotInt(aszSlots[16]);
    s.pPath = Rt2dPathCreate();
    // s refers into psButton, so it must not be used once this has returned false.
    if (!AttachControl(psButton, "cStartTextButton"))
        return 0;
    AddNavigationDefaults(&s.psHandlers, true);
    FeAttachHandlers(&s.psHandlers, 16, aszSlots);
    // Slot 17 is also the first handler slot, so a button reacts to hovering when the mark-up
    // gives it something in that place.
    FeButtonSetState(psButton, FES_HOVER, aszSlots[17][0] != '\0');
    ApplyPadGlyphs(psButton);
    return 1;
}

int StartAnimButton(void*, const char*, Slots aszSlots)
{
    FeButton* psButton = NewButton("cStartAnimButton");
    if (psButton == NULL)
        return 0;
    FeAnimButtonInit(psButton, (uint16_t)SlotInt(aszSlots[0]));
    FeAnimButtonData& s = psButton->sAnim;
    s.usDown = (uint16_t)SlotInt(aszSlots[1]);
    s.usUp = (uint16_t)SlotInt(aszSlots[2]);
    s.usRight = (uint16_t)SlotInt(aszSlots[3]);
    s.usLeft = (uint16_t)SlotInt(aszSlots[4]);
    s.fX = SlotReal(aszSlots[5]);
    s.fY = SlotReal(aszSlots[6]);
    s.fWidth = SlotReal(aszSlots[7]);
    s.fHeight = SlotReal(aszSlots[8]);
    s.fDepth = SlotReal(aszSlots[9]);
    s.sTint = SlotColour(aszSlots[10]);
    // At most 20 frames: their names are slots 12 to 31.
    int iFrames = SlotInt(aszSlots[11]) & 0xFF;
    if (iFrames > kMostAnimFrames)
        iFrames = kMostAnimFrames;
    // One entry more than there are names, because entry 0 is the empty one. A count of 3
    // allocates four entries, with slots 12 to 14 in entries 1 to 3.
    s.ppszFrames = (char**)RwMalloc(sizeof(char*) * (size_t)(iFrames + 1));
    if (s.ppszFrames == NULL) {
        // Without the array the button is still filed, with a count of zero frames.
        iFrames = 0;
    } else {
        memset(s.ppszFrames, 0, sizeof(char*) * (size_t)(iFrames + 1));
        // Entry 0 stays empty: the animation shows the colour alone for one frame.
        for (int i = 1; i <= iFrames; i++)
            s.ppszFrames[i] = SlotText(aszSlots[11 + i]);
    }
    s.ucFrameCount = (uint8_t)iFrames;
    s.uFlags |= FEBF_DIRTY;
    if (!AttachControl(psButton, "cStartAnimButton"))
        return 0;
    // FeAttachHandlers is not called for this tag: the slots where handlers would stand hold the
    // frame names. The button has the default handlers alone.
    AddNavigationDefaults(&s.psHandlers, true);
    return 1;
}

int Start3DButton(void*, const char*, Slots aszSlots)
{
    FeButton* psButton = NewButton("cStart3DButton");
    if (psButton == NULL)
        return 0;
    Fe3DButtonInit(psButton, (uint16_t)SlotInt(aszSlots[0]));
    Fe3DButtonData& s = psButton->s3D;
    s.usDown = (uint16_t)SlotInt(aszSlots[1]);
    s.usUp = (uint16_t)SlotInt(aszSlots[2]);
    s.usRight = (uint16_t)SlotInt(aszSlots[3]);
    s.usLeft = (uint16_t)SlotInt(aszSlots[4]);
    s.fX = SlotReal(aszSlots[5]);
    s.fY = SlotReal(aszSlots[6]);
    s.fZ = SlotReal(aszSlots[7]);
    const char* pszModel = aszSlots[8];
    // A match anywhere in the name counts. The name then serves only as a switch, since the load
    // below is given the stadium number and not the file name.
    const bool bStadium = strstr(pszModel, ".rws") != NULL;
    if (bStadium) {
        // The target must be set before the load, which has no other way to learn where the clump
        // goes. s.pClump is tested right after.
        FeSetStadiumModelTarget(&s.pClump);
        FeLoadStadiumModel(kMenuStadium);
    } else {
        s.pClump = Fe3DButtonLoadClump(pszModel);
    }
    // A missing model is logged but does not stop the tag. The button is still filed and keeps its
    // id, neighbours and handlers.
    if (s.pClump == NULL) {
        LogPrintf("[cStart3DButton] : Failed to Load %s\n", pszModel);
        LogPrintf("error, clump not loaded in 3DButton parse\n");
    } else {
        RwFrame* pFrame = RpClumpGetFrame(s.pClump);
        // A clump without a frame cannot be placed, so one is created for it.
        if (pFrame == NULL) {
            pFrame = RwFrameCreate();
            if (pFrame != NULL)
                RpClumpSetFrame(s.pClump, pFrame);
        }
        if (pFrame != NULL) {
            const RwV3d vZero = {0.0f, 0.0f, 0.0f};
            const RwV3d vAt = {s.fX, s.fY, s.fZ};
            const RwV3d vOne = {1.0f, 1.0f, 1.0f};
            const RwV3d vUp = {0.0f, 1.0f, 0.0f};
            // Replacing with a zero translation resets the frame to identity, which drops any
            // transform the model came with. The position is then applied after, and the rotation
            // before, what is there, so the model turns about its own origin and not about the
            // screen's. The scale of one leaves the size unchanged.
            RwFrameTranslate(pFrame, &vZero, rwCOMBINEREPLACE);
            RwFrameTranslate(pFrame, &vAt, rwCOMBINEPOSTCONCAT);
            RwFrameScale(pFrame, &vOne, rwCOMBINEPRECONCAT);
            RwFrameRotate(pFrame, &vUp, bStadium ? 90.0f : -90.0f, rwCOMBINEPRECONCAT);
        }
    }
    if (!AttachControl(psButton, "cStart3DButton"))
        return 0;
    AddNavigationDefaults(&s.psHandlers, true);
    FeAttachHandlers(&s.psHandlers, 8, aszSlots);
    // The fixed texture goes on ordinary models only; a stadium keeps its own.
    if (s.pClump != NULL && !bStadium)
        Fe3DButtonSetTexture(psButton, "bat01");
    Fe3DButtonResetSpin(psButton, 0.0f);
    s.pfnTick = bStadium ? Fe3DButtonSpinSlow : Fe3DButtonSpinFast;
    return 1;
}

int StartSlider(void*, const char*, Slots aszSlots)
{
    FeButton* psButton = NewButton("cStartSlider");
    if (psButton == NULL)
        return 0;
    FeSliderInit(psButton);
    FeSliderData& s = psButton->sSlider;
    s.iId = (uint16_t)SlotInt(aszSlots[0]);
    s.sValue = (int16_t)SlotInt(aszSlots[1]);
    // Value and target start equal, so no change of value is pending when the slider appears.
    s.sTarget = s.sValue;
    s.sMax = (int16_t)SlotInt(aszSlots[2]);
    // The minimum lives in a 16-bit field of the flags. A negative one is stored as its low 16
    // bits: -1 becomes 0xFFFF.
    s.uFlags = (s.uFlags & ~FESF_MIN_MASK) | (((uint32_t)SlotInt(aszSlots[3]) & 0xFFFFu) << FESF_FIELD_SHIFT);
    s.usUp = (uint16_t)SlotInt(aszSlots[4]);
    s.usDown = (uint16_t)SlotInt(aszSlots[5]);
    s.fX = SlotReal(aszSlots[6]);
    s.fY = SlotReal(aszSlots[7]);
    s.fThickness = SlotReal(aszSlots[8]);
    s.fLength = SlotReal(aszSlots[9]);
    // The fill is optional: if the allocation fails, psFill stays NULL and the slider is filed
    // without it.
    s.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
    if (s.psFill != NULL) {
        memset(s.psFill, 0, sizeof(*s.psFill));
        s.psFill->pBrush = Rt2dBrushCreate();
        // v runs from 0.5 to 0, so the fill maps onto one half of the texture's height.
        if (s.psFill->pBrush != NULL)
            SetUV(s.psFill->pBrush, 0.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f);
        s.psFill->pPath = Rt2dPathCreate();
        s.psFill->sColour = SlotColour(aszSlots[10]);
    }
    s.sOutlineColour = SlotColour(aszSlots[11]);
    s.pOutlineBrush = Rt2dBrushCreate();
    s.fDepth = 0.3f;
    s.pOutline = Rt2dPathCreate();
    s.iDirection = SlotInt(aszSlots[13]);
    s.uFlags |= FESF_ENABLED | FESF_DIRTY;
    // Called once the geometry, direction, fill and outline path are all set, as the shape is
    // worked out from the control's fields.
    FeSliderUpdateShape(psButton);
    if (!AttachControl(psButton, "cStartSlider"))
        return 0;
    AddNavigationDefaults(&s.psHandlers, false);
    s.pszTexture = SlotText(aszSlots[12]);
    // Hovering is decided here, whatever the earlier calls left in the flag. Slot 14 is the first
    // handler slot, so a slider with something there can be hovered.
    s.uFlags &= ~FESF_HOVER;
    if (aszSlots[14][0] != '\0')
        s.uFlags |= FESF_ENABLED | FESF_HOVER;
    FeAttachHandlers(&s.psHandlers, 13, aszSlots);
    return 1;
}

int StartTextEntry(void*, const char*, Slots aszSlots)
{
    FeButton* psButton = NewButton("cStartTextEntry");
    if (psButton == NULL)
        return 0;
    FeTextEntryInit(psButton);
    FeTextEntryData& s = psButton->sEntry;
    s.usId = (uint16_t)SlotInt(aszSlots[0]);
    s.sBoxColour = SlotColour(aszSlots[1]);
    s.sTextColour = SlotColour(aszSlots[2]);
    FeFontFromName(&s.pFont, aszSlots[3]);
    s.uFlags = (s.uFlags & ~FESF_HEIGHT_MASK) | (((uint32_t)SlotInt(aszSlots[4]) & 0xFFu) << FESF_FIELD_SHIFT);
    s.fX = SlotReal(aszSlots[5]);
    s.fY = SlotReal(aszSlots[6]);
    s.fWidth = SlotReal(aszSlots[7]);
    s.fHeight = SlotReal(aszSlots[8]);
    s.fDepth = SlotReal(aszSlots[9]);
    // The buffer is sized to the initial text plus its terminator: "ABC" gives a size of 4 and a
    // length of 3. If the copy fails both are 0, so the sizes never claim memory that is not
    // there.
    const size_t uLength = strlen(aszSlots[10]);
    s.pszBuffer = FeStrDup(aszSlots[10]);
    s.usBufferSize = s.pszBuffer != NULL ? (uint16_t)(uLength + 1) : 0;
    s.sLength = s.pszBuffer != NULL ? (int16_t)uLength : 0;
    s.usPixelWidth = kTextEntryPixelWidth;
    s.psCursor = (FeTextEntryCursor*)RwMalloc(sizeof(FeTextEntryCursor));
    if (s.psCursor != NULL) {
        s.psCursor->pBrush = NULL;
        s.psCursor->pPath = Rt2dPathCreate();
        s.psCursor->sColour = RwRGBA{255, 222, 0, 255};
    }
    s.pBox = Rt2dPathCreate();
    s.uFlags |= FESF_DIRTY;
    if (!AttachControl(psButton, "cStartTextEntry"))
        return 0;
    // A text entry gets the mouse defaults alone, without the up, down, left and right ones, and
    // its tag reads no neighbour ids. Its handlers start at slot 16.
    ImpAddImpEx(&s.psHandlers, MsgMouseOver, OnMouseOver);
    ImpAddImpEx(&s.psHandlers, MsgMouseOff, OnMouseOff);
    FeAttachHandlers(&s.psHandlers, 15, aszSlots);
    return 1;
}

int StartToggleButton(void*, const char*, Slots aszSlots)
{
    FeButton* psButton = NewButton("cStartToggleButton");
    if (psButton == NULL)
        return 0;
    FeToggleButtonInit(psButton);
    FeToggleButtonData& s = psButton->sToggle;
    const uint32_t uId = (uint32_t)SlotInt(aszSlots[0]) & 0xFFFFu;
    const uint32_t uSize = (uint32_t)SlotInt(aszSlots[4]) & 0xFFu;
    // Id and size are both fields of the flags word. They are cleared and set in one step, and
    // each is masked to its width beforehand so neither can overwrite the other.
    s.uFlags = (s.uFlags & ~(FESF_ID_MASK | FESF_HEIGHT_MASK)) | (uId << FESF_ID_SHIFT) | (uSize << FESF_FIELD_SHIFT);
    s.sBackColour = SlotColour(aszSlots[1]);
    s.sTextColour = SlotColour(aszSlots[2]);
    FeFontFromName(&s.pFont, aszSlots[3]);
    s.fX = SlotReal(aszSlots[5]);
    s.fY = SlotReal(aszSlots[6]);
    s.fWidth = SlotReal(aszSlots[7]);
    s.fHeight = SlotReal(aszSlots[8]);
    s.fDepth = SlotReal(aszSlots[9]);
    s.usUp = (uint16_t)SlotInt(aszSlots[10]);
    s.usDown = (uint16_t)SlotInt(aszSlots[11]);
    s.usRight = (uint16_t)SlotInt(aszSlots[12]);
    s.usLeft = (uint16_t)SlotInt(aszSlots[13]);
    // Splits the choices at "|". Empty pieces are skipped, so "On||Off" adds two choices. Each
    // piece is copied because FeToggleButtonAddChoice takes a terminated string.
    for (const char* psz = aszSlots[14]; *psz != '\0';) {
        const size_t uLength = strcspn(psz, "|");
        if (uLength > 0) {
            const std::string sChoice(psz, uLength);
            FeToggleButtonAddChoice(psButton, sChoice.c_str());
        }
        // Moves to the bar or to the terminator. Stepping past a bar only when there is one keeps
        // the loop from running beyond the end.
        psz += uLength;
        if (*psz == '|')
            psz++;
    }
    FeToggleButtonNext(psButton);
    s.pPath = Rt2dPathCreate();
    s.uFlags |= FESF_DIRTY;
    if (!AttachControl(psButton, "cStartToggleButton"))
        return 0;
    AddNavigationDefaults(&s.psHandlers, true);
    ImpAddImpEx(&s.psHandlers, MsgR1Press, FeButtonOnR1);
    ImpAddImpEx(&s.psHandlers, MsgL1Press, FeButtonOnL1);
    // The choice named by slot 15 can be selected only after the list above has been filled.
    FeToggleButtonSelect(psButton, aszSlots[15]);
    s.iAlign = SlotInt(aszSlots[16]);
    FeAttachHandlers(&s.psHandlers, 16, aszSlots);
    // Unlike the text button, a toggle is hoverable when it has a handler for MsgXPress. The test
    // reads the handler list, so it must come after FeAttachHandlers.
    FeButtonSetState(psButton, FES_HOVER, FeImpListFind(s.psHandlers, MsgXPress) != NULL);
    return 1;
}

int StartListControl(void*, const char*, Slots aszSlots)
{
    FeScreen* psScreen = LayoutCurrentScreen("cStartListControl");
    if (psScreen == NULL)
        return 0;
    int iColumns = SlotInt(aszSlots[4]);
    FeListControl* psList =
        FeListControlCreate(SlotInt(aszSlots[0]), SlotInt(aszSlots[1]), SlotInt(aszSlots[2]), SlotInt(aszSlots[3]), iColumns);
    if (psList == NULL)
        return 0;
    // The limits protect aiX, which has kFeListColumns entries. A negative count is taken as no
    // columns.
    if (iColumns > kFeListColumns)
        iColumns = kFeListColumns;
    if (iColumns < 0)
        iColumns = 0;
    int32_t aiX[kFeListColumns] = {};
    const char* psz = aszSlots[6];
    // strtol skips blanks and stops after each number, and the next pass goes on from there. When
    // no number is left it does not advance and gives 0, so "10 200" with three columns yields 10,
    // 200 and 0.
    for (int i = 0; i < iColumns; i++) {
        char* pszEnd = NULL;
        const long l = strtol(psz, &pszEnd, 10);
        aiX[i] = l < INT_MIN ? INT_MIN : l > INT_MAX ? INT_MAX : (int32_t)l;
        psz = pszEnd;
    }
    FeListControlSetColumns(psList, aiX, iColumns);
    psList->miLineHeight = SlotInt(aszSlots[5]);
    psList->iCursorMode = SlotInt(aszSlots[7]);
    if (psList->miLineHeight < kListLineHeight) {
        // Rows lower than the cell cap: the box moves up and shortens by the difference.
        const int iShift = psList->miLineHeight - kListLineHeight;
        psList->iY += iShift;
        psList->uVisibleHeight = (uint32_t)((int64_t)psList->uVisibleHeight + iShift);
    }
    ImpAddImpEx(&psList->pImps, MsgMouseOver, OnMouseOverNoWindow);
    ImpAddImpEx(&psList->pImps, MsgMouseOff, OnMouseOffNoWindow);
    // Handler slots are read here and not by FeAttachHandlers, because list controls have their
    // own table of message names.
    for (int iSlot = 8; iSlot < kFeMarkupSlots; iSlot++) {
        const char* pszSlot = aszSlots[iSlot];
        if (pszSlot[0] == '\0')
            continue;
        for (int iId = 0; iId < FEMSG_COUNT; iId++) {
            const char* pszName = FeListMsgName(iId);
            const size_t uLength = strlen(pszName);
            // Compares just the length of the message name, as the handler's name follows it in
            // the same slot. The first message that matches takes the slot; a slot that matches
            // none is ignored.
            if (PlatStrNCaseCmp(pszSlot, pszName, uLength) != 0)
                continue;
            // Skips the one character between message and handler, whatever it is. If nothing
            // follows the message, the handler name is empty.
            const char* pszHandler = pszSlot[uLength] != '\0' ? pszSlot + uLength + 1 : pszSlot + uLength;
            FeListControlAttachHandler(iId, psList, pszHandler);
            break;
        }
    }
    // A list control always belongs to the screen, even when its tag stands inside a window.
    FeScreenAddListControl(psScreen, psList);
    return 1;
}

// Reads the reals of an outline command: blanks skipped, an optional sign, digits and one
// point (no exponent: "e" is a command); a missing number reads 0.
float OutlineReal(const char** ppsz)
{
    // A comma counts as a blank, so "10,20" and "10 20" read the same.
    const char* psz = *ppsz;
    while (*psz == ' ' || *psz == '\t' || *psz == '\r' || *psz == '\n' || *psz == ',')
        psz++;
    const char* pszStart = psz;
    if (*psz == '-' || *psz == '+')
        psz++;
    while (isdigit((unsigned char)*psz))
        psz++;
    if (*psz == '.') {
        psz++;
        while (isdigit((unsigned char)*psz))
            psz++;
    }
    // The digits are copied out so that strtod sees no more than was scanned. Given "10e5"
    // directly it would read an exponent; this way it reads 10 and the caller meets the "e" as a
    // command.
    const std::string sNumber(pszStart, (size_t)(psz - pszStart));
    *ppsz = psz;
    return (float)strtod(sNumber.c_str(), NULL);
}

// Runs the one-letter commands, each standing before its numbers, on a path the caller has already
// locked and emptied. fX and fY follow the end of the last segment, which the "v" curves need as
// their first control point.
void ReadOutline(Rt2dPath* pPath, const char* pszText)
{
    float fX = 0.0f, fY = 0.0f;
    for (const char* psz = pszText; *psz != '\0';) {
        const char c = *psz++;
        float a[6];
        switch (c) {
        case 'm':
        case 'L':
            // Each number is read in a statement of its own. As arguments of a single call their
            // order of evaluation would not be fixed, and x and y could be swapped.
            a[0] = OutlineReal(&psz);
            a[1] = OutlineReal(&psz);
            if (c == 'm')
                Rt2dPathMoveto(pPath, a[0], a[1]);
            else
                Rt2dPathLineto(pPath, a[0], a[1]);
            fX = a[0];
            fY = a[1];
            break;
        case 'C':
        case 'c':
            for (float& f : a)
                f = OutlineReal(&psz);
            Rt2dPathCurveto(pPath, a[0], a[1], a[2], a[3], a[4], a[5]);
            fX = a[4];
            fY = a[5];
            break;
        case 'V':
        case 'v':
        case 'Y':
        case 'y':
            for (int i = 0; i < 4; i++)
                a[i] = OutlineReal(&psz);
            // Both short forms carry four numbers and reuse a point for the missing control. After
            // "m 10 20", "v 30 40 50 60" curves with controls (10,20) and (30,40) to (50,60). "y
            // 30 40 50 60" has controls (30,40) and (50,60) and the same end.
            if (c == 'V' || c == 'v')
                Rt2dPathCurveto(pPath, fX, fY, a[0], a[1], a[2], a[3]);
            else
                Rt2dPathCurveto(pPath, a[0], a[1], a[2], a[3], a[2], a[3]);
            fX = a[2];
            fY = a[3];
            break;
        case 'n':
            Rt2dPathClose(pPath);
            break;
        // Ends the outline; whatever text follows is not read.
        case 'e':
            return;
        // Blanks between commands end up here, and so do unknown characters, which are stepped
        // over one at a time.
        default:
            break;
        }
    }
}

// The whole outline file of the pack, or "" when it is missing (or larger than any
// outline should be: logged).
std::string ReadOutlineFile(const char* pszPath)
{
    std::string sText;
    if (!hpf_exists(pszPath))
        return sText;
    S_HpfFile* psFile = hpf_open(pszPath, "rb");
    if (psFile == NULL)
        return sText;
    char acChunk[4096];
    size_t uRead;
    while ((uRead = hpf_read(acChunk, 1, sizeof(acChunk), psFile)) > 0) {
        // Tested before the piece is added, so the text never grows past the limit; exactly
        // 1048576 bytes still pass. The break leads to the close below, so the file is released on
        // this path too.
        if (sText.size() + uRead > kMostOutlineBytes) {
            LogPrintf("[cStartPathButton] : %s is too large for an outline\n", pszPath);
            sText.clear();
            break;
        }
        sText.append(acChunk, uRead);
    }
    hpf_close(psFile);
    return sText;
}

int StartPathButton(void*, const char*, Slots aszSlots)
{
    FeButton* psButton = NewButton("cStartPathButton");
    if (psButton == NULL)
        return 0;
    FePathButtonInit(psButton, (uint16_t)SlotInt(aszSlots[0]));
    FePathButtonData& s = psButton->sPath;
    s.sStroke = SlotColour(aszSlots[1]);
    s.fX = SlotReal(aszSlots[2]);
    s.fY = SlotReal(aszSlots[3]);
    s.fDepth = SlotReal(aszSlots[4]);
    s.usUp = (uint16_t)SlotInt(aszSlots[5]);
    s.usDown = (uint16_t)SlotInt(aszSlots[6]);
    s.usLeft = (uint16_t)SlotInt(aszSlots[7]);
    s.usRight = (uint16_t)SlotInt(aszSlots[8]);
    s.fScaleX = SlotReal(aszSlots[9]);
    s.fScaleY = SlotReal(aszSlots[10]);
    s.pPath = Rt2dPathCreate();
    const std::string sPath = std::string(FeGetDataRoot()) + "Ai\\" + aszSlots[11];
    // An empty name must not reach the reader, since the path would then be just the folder.
    const std::string sOutline = aszSlots[11][0] != '\0' ? ReadOutlineFile(sPath.c_str()) : std::string();
    // Without an outline the path stays as created and the button is still filed, so its place in
    // the navigation is kept.
    if (s.pPath != NULL && !sOutline.empty()) {
        // A 2D path has to be locked while commands are added to it. Emptying it first makes the
        // outline its whole content.
        Rt2dPathLock(s.pPath);
        Rt2dPathEmpty(s.pPath);
        ReadOutline(s.pPath, sOutline.c_str());
        Rt2dPathUnlock(s.pPath);
    }
    if (!AttachControl(psButton, "cStartPathButton"))
        return 0;
    AddNavigationDefaults(&s.psHandlers, true);
    FeAttachHandlers(&s.psHandlers, 11, aszSlots);
    return 1;
}

int EndNothing(void*, const char*)
{
    return 1;
}

}  // namespace

// Goes through the slots after the fixed ones and adds a node for each message name a slot starts
// with. Empty slots are skipped, not taken as the end. Returns kFeMarkupSlots after a full pass,
// or the slot after the failing one when a node could not be allocated; nodes bound before that
// stay in the list.
int FeAttachHandlers(FeImp** ppHead, int iLastFixedSlot, char (*aszSlots)[kFeMarkupSlotBytes])
{
    int iSlot = iLastFixedSlot + 1;
    for (; iSlot < kFeMarkupSlots; iSlot++) {
        const char* pszSlot = aszSlots[iSlot];
        if (pszSlot[0] == '\0')
            continue;
        const bool bFez = strstr(pszSlot, "fez:") != NULL;
        const bool bFezPc = !bFez && strstr(pszSlot, "fezpc:") != NULL;
        // Steps over the mark to reach the message name: 4 characters for "fez:" and 6 for
        // "fezpc:".
        const char* pszName = bFez ? pszSlot + 4 : bFezPc ? pszSlot + 6 : pszSlot;
        for (int iMsg = 0; iMsg < FEMSG_COUNT; iMsg++) {
            const char* pszMsg = FeMsgName(iMsg);
            const size_t uLength = strlen(pszMsg);
            if (PlatStrNCaseCmp(pszName, pszMsg, uLength) != 0)
                continue;
            FeImp* psNode = FeImpAlloc();
            if (psNode == NULL) {
                LogPrintf("Error : (AttachHandlers) : Unable to allocate handler!\n");
                return iSlot + 1;
            }
            psNode->sMsgId = (int16_t)iMsg;
            if (bFez || bFezPc) {
                // A marked slot becomes a command holding the whole text, mark included. An
                // unmarked slot is resolved to a handler function by name.
                FeImpSetCommand(psNode, FeStrDup(pszSlot));
            } else {
                const char* pszHandler = pszName[uLength] != '\0' ? pszName + uLength + 1 : pszName + uLength;
                FeImpSetHandler(psNode, FeFindHandlerByName(pszHandler)->pfnHandler);
            }
            Bind(ppHead, psNode);
        }
    }
    return iSlot;
}

// Adds one handler for a message the caller has already identified. Returns 1 when the node is
// bound, and 0 for a NULL list or a failed allocation, with the list unchanged.
int FeListControlAttachHandler(int iMsg, FeListControl* psList, const char* pszHandler)
{
    if (psList == NULL)
        return 0;
    FeImp* psNode = FeImpAlloc();
    if (psNode == NULL) {
        LogPrintf("Error : (FeListControlAttachHandler) : Unable to allocate handler!\n");
        return 0;
    }
    psNode->sMsgId = (int16_t)iMsg;
    FeImpSetHandler(psNode, FeFindHandlerByName(pszHandler)->pfnHandler);
    Bind(&psList->pImps, psNode);
    return 1;
}

// Must run before a layout is loaded, as the parser finds the callbacks through these names. The
// reset comes first so that the tags are registered on the fresh reader.
void FeRegisterLayoutTags(void)
{
    g_sLoader.pMarkup = FeMarkupReset();
    FeMarkupRegisterTag("Screen", StartScreen, EndScreen);
    FeMarkupRegisterTag("Window", StartWindow, EndWindow);
    FeMarkupRegisterTag("TextButton", StartTextButton, EndButton);
    FeMarkupRegisterTag("AnimButton", StartAnimButton, EndButton);
    FeMarkupRegisterTag("3DButton", Start3DButton, EndButton);
    FeMarkupRegisterTag("Slider", StartSlider, EndButton);
    FeMarkupRegisterTag("TextEntry", StartTextEntry, EndButton);
    FeMarkupRegisterTag("ToggleButton", StartToggleButton, EndButton);
    FeMarkupRegisterTag("ListControl", StartListControl, EndNothing);
    FeMarkupRegisterTag("PathButton", StartPathButton, EndButton);
}

void FeUnregisterLayoutTags(void)
{
    FeMarkupShutdown(g_sLoader.pMarkup);
    g_sLoader.pMarkup = NULL;
}

int FeLoadLayoutFile(const char* pszPath)
{
    S_HpfFile* psFile = hpf_open(pszPath, "rb");
    if (psFile == NULL)
        return 0;  // the pack has logged the missing file
    char* pBuffer = (char*)RwMalloc(kChunkBytes);
    if (pBuffer == NULL) {
        LogPrintf("Error : (FeLoadLayoutFile) : no memory to read %s\n", pszPath);
        hpf_close(psFile);
        return 0;
    }
    // The buffer is cleared before every read, so the bytes after a short last chunk are zero and
    // not left over from the chunk before.
    memset(pBuffer, 0, kChunkBytes);
    for (;;) {
        const size_t uRead = hpf_read(pBuffer, 1, kChunkBytes, psFile);
        // Chunks are cut at a fixed size without regard to tags, so the reader has to carry a tag
        // across two calls. With 300000 bytes it gets 131072, 131072 and then 37856.
        FeMarkupParse(pBuffer, uRead);
        memset(pBuffer, 0, kChunkBytes);
        // A file whose size is an exact multiple of the chunk takes one more pass, which reads 0
        // bytes and ends here.
        if (uRead < kChunkBytes)
            break;
    }
    hpf_close(psFile);
    RwFree(pBuffer);
    // Tells that the file was read to its end. The results of the tag callbacks do not reach this
    // value.
    return 1;
}

int FeLoadLayout(const char* pszName)
{
    char szPath[256];
    const int iLength = snprintf(szPath, sizeof(szPath), "%srfe\\%s.rfe", FeGetDataRoot(), pszName != NULL ? pszName : "");
    // snprintf returns the length the full path needs, so a value of 256 or more means it was cut.
    // Such a path is refused, since it could name another file.
    if (iLength < 0 || (size_t)iLength >= sizeof(szPath)) {
        LogPrintf("Error : (FeLoadLayout) : the path of %s is too long\n", pszName);
        return 0;
    }
    return FeLoadLayoutFile(szPath);
}
