// Handlers and small services many screens share: the highlight family bound by name to
// controls (OnMouseOver and its variants, pairing each control with the window of its id),
// the play-now screen's handlers, the trophy cabinet, the list arrows, a mouse-driven
// slider, the match-record snapshot competitions keep, the MD5 text of a pack file and the
// continue buttons.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

struct S_CommonRgb {
    uint8_t r, g, b;
};
// The front end's highlight colour, and the pale one the default highlight gives.
constexpr S_CommonRgb kHighlight = {255, 198, 0};
constexpr S_CommonRgb kPale = {255, 231, 73};

// Sets red, green and blue and leaves alpha as it was, so a faded or transparent control stays so
// when the highlight recolours it.
void CommonPaint(RwRGBA* psColour, const S_CommonRgb& s)
{
    psColour->red = s.r;
    psColour->green = s.g;
    psColour->blue = s.b;
}

FeScreen* CommonCurrentScreen(void)
{
    return FeGetRoot()->mpCurrentScreen;
}

FeWindow* CurrentWindow(void)
{
    FeScreen* psScreen = CommonCurrentScreen();
    return psScreen != NULL ? psScreen->pCurrentWindow : NULL;
}

// The window of the current screen with that id (windows and controls are paired by id in
// the layouts), or NULL.
FeWindow* ScreenWindow(int iId)
{
    FeScreen* psScreen = CommonCurrentScreen();
    // A negative id is refused here, so callers may subtract offsets from a control's id without a
    // check of their own: id 2 less 3 gives -1 and no window.
    if (psScreen == NULL || psScreen->pWindows == NULL || iId < 0)
        return NULL;
    return FeFindWindow(psScreen->pWindows, iId);
}

// Replaces the window's tick function. A window has one at a time, so the pulse set on highlight
// is displaced by the fade set when the highlight goes. If no window has the id, nothing happens.
void SetWindowTick(int iId, FeWindowTickFn pfnTick)
{
    if (FeWindow* psWindow = ScreenWindow(iId))
        psWindow->pfnTick = pfnTick;
}

// A control of the current window, or NULL.
FeButton* WindowButton(int iId)
{
    // The search covers the current window alone, unlike ScreenWindow, which goes through the
    // screen's windows, so a control in another window is not found even if its id exists.
    FeWindow* psWindow = CurrentWindow();
    if (psWindow == NULL || psWindow->pButtons == NULL || iId < 0)
        return NULL;
    return ListFindButton(psWindow->pButtons, iId);
}

// The default highlight with the highlight colour where the default puts its own.
int CommonHighlight(FeButton* psButton)
{
    // The path kind is turned away before FeButtonOnMouseOver sees it, and the NULL test is what
    // lets OnMouseOver use the pointer after an FE_HANDLED result.
    if (psButton == NULL || psButton->eType == FEBT_PATHBUTTON)
        return FE_REFUSED;
    // The default runs first because it puts in colours of its own; painting before it would lose
    // the highlight colour. A refusal from it is passed on with nothing painted.
    const int iResult = FeButtonOnMouseOver(psButton);
    if (iResult != FE_HANDLED)
        return iResult;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
        CommonPaint(&psButton->sText.sTextColour, kHighlight);
        break;
    case FEBT_ANIMBUTTON:
        CommonPaint(&psButton->sAnim.sTint, kHighlight);
        break;
    case FEBT_IMAGEBUTTON:
        CommonPaint(&psButton->sText.sBackColour, kHighlight);
        break;
    case FEBT_SLIDER:
        if (psButton->sSlider.psFill != NULL)
            CommonPaint(&psButton->sSlider.psFill->sColour, kHighlight);
        break;
    case FEBT_TEXTENTRY:
        CommonPaint(&psButton->sEntry.sTextColour, kHighlight);
        if (psButton->sEntry.psCursor != NULL)
            CommonPaint(&psButton->sEntry.psCursor->sColour, kHighlight);
        break;
    case FEBT_TOGGLEBUTTON:
        CommonPaint(&psButton->sToggle.sTextColour, kHighlight);
        break;
    default:
        break;  // the 3D kind spins as the default has it
    }
    return FE_HANDLED;
}

// The kinds whose window of the same id OnMouseOver sets pulsing. The animated, 3D and path kinds
// are left out, so OnMouseOver does not touch a window's tick for them.
bool PulsesWindow(const FeButton* psButton)
{
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
    case FEBT_SLIDER:
    case FEBT_TEXTENTRY:
    case FEBT_TOGGLEBUTTON:
        return true;
    default:
        return false;
    }
}

// The same kinds as PulsesWindow less the text entry, so MouseOffWith leaves the tick of a text
// entry's window as it is.
bool FadesWindow(const FeButton* psButton)
{
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
    case FEBT_SLIDER:
    case FEBT_TOGGLEBUTTON:
        return true;
    default:
        return false;
    }
}

int MouseOffWith(void* pTarget, FeWindowTickFn pfnFade)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_REFUSED;
    const int iResult = FeButtonOnMouseOff(psButton);
    if (FadesWindow(psButton))
        SetWindowTick(FeButtonGetId(psButton), pfnFade);
    return iResult;
}

// The button of the current window one id below the control's.
FeButton* RowMarker(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    // Control 12 leads to button 11. Control 0 leads to id -1, which WindowButton answers with
    // NULL.
    return psButton != NULL ? WindowButton(FeButtonGetId(psButton) - 1) : NULL;
}

bool ShowsManualFielding(const FeButton* psToggle)
{
    // The toggle's setting is read from the words of its current choice, letter case ignored, so a
    // layout that words this choice differently would read as not manual.
    return FeTextEqualsNoCase(FeButtonGetText(psToggle), "manual fielding");
}

// The toggle of that id in window 0 of the current screen, or NULL.
FeButton* FieldingToggle(int iId)
{
    FeScreen* psScreen = CommonCurrentScreen();
    if (psScreen == NULL || psScreen->pWindows == NULL)
        return NULL;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, 0);
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return NULL;
    FeButton* psButton = ListFindButton(psWindow->pButtons, iId);
    // The kind is checked because callers go on to step or read the control as a toggle; a control
    // of another kind with that id counts as absent.
    return psButton != NULL && psButton->eType == FEBT_TOGGLEBUTTON ? psButton : NULL;
}

constexpr int kHomeFieldingToggle = 30;
constexpr int kAwayFieldingToggle = 35;
constexpr uint32_t kOptionManualFieldingHome = 1u << 13;
constexpr uint32_t kOptionManualFieldingAway = 1u << 14;

void SetFirstAlpha(int iId, uint8_t ucAlpha)
{
    FeButton* psButton = WindowButton(iId);
    if (psButton == NULL || (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON))
        return;
    psButton->sText.sBackColour.alpha = ucAlpha;
    FeButtonSetState(psButton, FES_DIRTY, true);
}

void ToggleManualFielding(void* pTarget, int iSide)
{
    FeButton* psToggle = (FeButton*)pTarget;
    if (psToggle == NULL)
        return;
    // The press is passed on first and the text is read after it, so the match setup gets the
    // choice the toggle shows now and not the one from before the press.
    FeButtonOnL1(psToggle);
    MatchSetupSetManualFielding(iSide, ShowsManualFielding(psToggle) ? 1 : 0);
}

// The nth list control of the current screen's chain (0 the first), or NULL.
FeListControl* NthList(int n)
{
    FeScreen* psScreen = CommonCurrentScreen();
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    for (; psList != NULL && n > 0; --n)
        psList = psList->pNextList;
    return psList;
}

// The arrow beside a list moves its cursor as the pad would, without taking the focus.
int ListArrow(int n, int iMsg)
{
    FeListControl* psList = NthList(n);
    if (psList == NULL)
        return FE_HANDLED;
    // The list is made active for this one message and then gets its earlier value back; without
    // the restore, a click on an arrow could leave a list active that was not.
    const int32_t iWasActive = psList->iActive;
    psList->iActive = 1;
    FeListControlSendMsg(psList, iMsg);
    psList->iActive = iWasActive;
    return FE_HANDLED;
}

// Trophy cabinet buttons of window 0 and the bit of the profile's trophy word each shows.
struct S_TrophyButton {
    int iButton;
    int iBit;
};
// Buttons 15 and 21 have no row, as OnTrophyCabinetTransitionIn sets them by rules of their own.
// The bits follow no order, so each row must be kept as a pair: button 12, for one, shows bit 4.
constexpr S_TrophyButton kasTrophyButtons[] = {
    {1, 12}, {2, 13}, {3, 15}, {4, 16},  {5, 17},  {6, 18},  {7, 14},  {8, 19},  {9, 20},  {10, 21},
    {11, 22}, {12, 4}, {13, 2}, {14, 1}, {16, 3}, {17, 10}, {18, 11}, {19, 7}, {20, 6}, {22, 8},
};
constexpr int kTrophyNeverShown = 15;
constexpr int kTrophyOfBoth = 21;  // shown when both of the next two bits are set
constexpr int kTrophyBothFirst = 17;
constexpr int kTrophyBothSecond = 18;

uint32_t CurrentTrophies(void)
{
    if (UserIsNoneCurrent())
        return 0;
    const S_UserProfile* psUser = UserGetCurrent();
    if (psUser == NULL)
        return 0;
    int iDifficulty = psUser->m_iDifficulty;
    if (iDifficulty < 0 || iDifficulty >= kUserDifficulties)
        iDifficulty = 0;
    return psUser->m_asTrophies[iDifficulty].m_uTrophyFlags;
}

// The slider's minimum, kept in its flags word.
int16_t CommonSliderMinimum(const FeSliderData& s)
{
    // The field is narrowed to 16 bits and then read as signed, so a stored 0xFFFF comes back as
    // -1.
    return (int16_t)(uint16_t)((s.uFlags & FESF_MIN_MASK) >> FESF_FIELD_SHIFT);
}

constexpr float kSliderCursorDrop = 36.0f;  // the pointer's tip below the cursor's corner
constexpr int kSliderValueTextOffset = 2;    // the value's text control: the slider's id + 2

// There is a single snapshot: a save overwrites the one before, and a restore before any save
// copies zeros into the record, as static storage starts zeroed.
CRICKETMATCH g_sMatchSnapshot;

}  // namespace

// ---------------------------------------------------------------------------------------
// The highlight family

int OnMouseOver(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    const int iResult = CommonHighlight(psButton);
    if (iResult == FE_HANDLED && PulsesWindow(psButton))
        SetWindowTick(FeButtonGetId(psButton), FePulseTick);
    return iResult;
}

int OnMouseOverNoWindow(void* pTarget)
{
    return CommonHighlight((FeButton*)pTarget);
}

int OnMouseOffNoWindow(void* pTarget)
{
    return FeButtonOnMouseOff(pTarget);
}

int OnMouseOff(void* pTarget)
{
    return MouseOffWith(pTarget, FeWindowFadeTo208Tick);
}

int OnMouseOffLight(void* pTarget)
{
    return MouseOffWith(pTarget, FeWindowFadeTo176Tick);
}

// Acts on the button one id below the control and not on the control itself: for control 12,
// button 11 is highlighted and window 11 may pulse. With no such button the answer is FE_REFUSED.
int OnMouseOverLightRM(void* pTarget)
{
    return pTarget != NULL ? OnMouseOver(RowMarker(pTarget)) : FE_REFUSED;
}

int OnMouseOffLightRM(void* pTarget)
{
    return pTarget != NULL ? OnMouseOffLight(RowMarker(pTarget)) : FE_REFUSED;
}

int OnMouseOverChLocation(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_REFUSED;
    if (psButton->eType == FEBT_TEXTBUTTON) {
        CommonPaint(&psButton->sText.sBackColour, kPale);
        CommonPaint(&psButton->sText.sTextColour, kHighlight);
    } else if (psButton->eType == FEBT_TOGGLEBUTTON) {
        CommonPaint(&psButton->sToggle.sTextColour, kHighlight);
    } else {
        return FE_REFUSED;
    }
    FeButtonSetState(psButton, FES_HIGHLIGHTED, true);
    FeButtonSetState(psButton, FES_DIRTY, true);
    const int iId = FeButtonGetId(psButton);
    // One control lights up to four windows: for id 20 these are windows 20, 19, 17 and 16. For a
    // low id such as 2 the offsets 3 and 4 give negative ids, which SetWindowTick passes over.
    for (int iOffset : {0, 1, 3, 4})
        SetWindowTick(iId - iOffset, FePulseTick);
    return FE_HANDLED;
}

int OnMouseOffChLocation(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_REFUSED;
    if (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON &&
        psButton->eType != FEBT_TOGGLEBUTTON)
        return FE_REFUSED;
    FeButtonOnMouseOff(psButton);
    const int iId = FeButtonGetId(psButton);
    for (int iOffset : {0, 1, 4, 5})
        SetWindowTick(iId - iOffset, FeWindowFadeTo208Tick);
    return FE_HANDLED;
}

int OnL1R1PrePostMouseOff(void* pTarget)
{
    if (pTarget != NULL)
        OnMouseOff(pTarget);
    return FE_HANDLED;
}

int OnUPLetterOver(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL || psButton->eType != FEBT_TEXTBUTTON)
        return FE_REFUSED;
    FeTextButtonData& s = psButton->sText;
    s.sBackColour = {0, 0, 0, 192};
    CommonPaint(&s.sTextColour, kHighlight);
    FeButtonSetState(psButton, FES_HIGHLIGHTED, true);
    FeButtonSetState(psButton, FES_DIRTY, true);
    s.pfnTick = FeLetterPulseTick;
    return FE_HANDLED;
}

// Undoes OnUPLetterOver: the background becomes fully transparent, the text turns white with its
// alpha kept, and the fade tick takes the place of the pulse tick, so the two do not run together
// on one letter.
int OnUPLetterOff(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL || psButton->eType != FEBT_TEXTBUTTON)
        return FE_REFUSED;
    FeTextButtonData& s = psButton->sText;
    s.sBackColour = {0, 0, 0, 0};
    CommonPaint(&s.sTextColour, {255, 255, 255});
    FeButtonSetState(psButton, FES_HIGHLIGHTED, false);
    FeButtonSetState(psButton, FES_DIRTY, true);
    s.pfnTick = FeLetterFadeOutTick;
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Screen handlers

int DefaultCricketFunction(void* pTarget)
{
    (void)pTarget;
    LogPrintf("DefaultFunction\n");
    return FE_HANDLED;
}

int ReloadFrontEnd(void* pTarget)
{
    (void)pTarget;
    FeExit();
    FeLoad();
    return FE_HANDLED;
}

int OnPlayQUILLARYPromoMovie(void* pTarget)
{
    (void)pTarget;
    GameStateSet(GS_PLAY_QUILLARY_PROMO_MOVIE);
    return FE_HANDLED;
}

int OnMainMenuTransitionIn(void* pTarget)
{
    (void)pTarget;
    FeGetRoot()->miFirstBoot = 0;  // the loads from now on show the return picture
    return FE_HANDLED;
}

int OnRosterManagementMenuTransitionIn(void* pTarget)
{
    (void)pTarget;
    PlayerViewerSetCameraView(kPlayerViewWholeBody);
    return FE_HANDLED;
}

int FeIsNotFlagFont(const Rt2dFont* pFont)
{
    return pFont != FeGetRoot()->mpFlagFont;
}

void UpdateContinueButton(FeButton* psButton, int bEnable)
{
    if (psButton == NULL) {
        LogPrintf("(UpdateContinueButton) : Invalid button pointer!!!\n");
        return;
    }
    if (bEnable) {
        FeButtonEnable(psButton);
        return;
    }
    const FeScreen* psScreen = CommonCurrentScreen();
    if (psScreen != NULL && psScreen->pFocusedButton == psButton)
        FeButtonSendMsg(psButton, MsgDownPress);  // the focus moves on before the button goes grey
    FeButtonDisable(psButton);
}

// Returns the live match record and not the copy, so the caller may go on to change it and bring
// the old contents back with FeRestoreMatchSnapshot. The copy is byte for byte, so anything the
// record points to is not saved.
CRICKETMATCH* FeSaveMatchSnapshot(void)
{
    CRICKETMATCH* psMatch = MatchGetRecord();
    memcpy(&g_sMatchSnapshot, psMatch, sizeof(g_sMatchSnapshot));
    return psMatch;
}

CRICKETMATCH* FeRestoreMatchSnapshot(void)
{
    CRICKETMATCH* psMatch = MatchGetRecord();
    memcpy(psMatch, &g_sMatchSnapshot, sizeof(g_sMatchSnapshot));
    return psMatch;
}

// pszBuffer must hold two characters for each digest byte and a terminator, 33 bytes for MD5's 16.
// The high half of a byte comes first: 0x3A gives "3a".
char* FeMd5ToHex(const uint8_t* pucDigest, char* pszBuffer)
{
    static const char kacDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < kMd5DigestBytes; ++i) {
        pszBuffer[2 * i] = kacDigits[pucDigest[i] >> 4];
        pszBuffer[2 * i + 1] = kacDigits[pucDigest[i] & 0xF];
    }
    pszBuffer[2 * kMd5DigestBytes] = '\0';
    return pszBuffer;
}

char* FeFileMd5Hex(const char* pszPath, char* pszBuffer)
{
    // An empty text matches no digest, so a file that cannot be read is never taken for
    // the one expected.
    pszBuffer[0] = '\0';
    S_HpfFile* psFile = pszPath != NULL ? hpf_open(pszPath, "rb") : NULL;
    if (psFile == NULL) {
        LogPrintf("Error : (FeFileMd5Hex) : cannot open %s\n", pszPath != NULL ? pszPath : "(null)");
        return pszBuffer;
    }
    S_Md5Context sContext;
    MD5Init(&sContext);
    uint8_t aucChunk[kFeMd5ReadBytes];
    size_t uRead;
    while ((uRead = hpf_read(aucChunk, 1, sizeof(aucChunk), psFile)) > 0)
        MD5Update(&sContext, aucChunk, uRead);
    hpf_close(psFile);
    uint8_t aucDigest[kMd5DigestBytes];
    MD5Final(aucDigest, &sContext);
    return FeMd5ToHex(aucDigest, pszBuffer);
}

// Indexes 0 to 2 pass through and all else becomes 3, -1 included, so a caller that takes -1 as no
// controller must test for it before the call, as OnStartExhibitionMatch does.
int FeControllerIndexOf(int iController)
{
    return iController >= 0 && iController <= 2 ? iController : 3;
}

int OnStartExhibitionMatch(void* pTarget)
{
    (void)pTarget;
    FeButton* psHome = FieldingToggle(kHomeFieldingToggle);
    FeButton* psAway = FieldingToggle(kAwayFieldingToggle);
    // The profile is touched only when both toggles are found and a profile is current; otherwise
    // its options stay as they are, and the match starts all the same.
    if (psHome != NULL && psAway != NULL && !UserIsNoneCurrent()) {
        if (S_UserProfile* psUser = UserGetCurrent()) {
            uint32_t& uOptions = psUser->m_uOptions;
            // Each side has one bit, set or cleared without disturbing the other options: with
            // home manual and away not, bit 13 ends set and bit 14 clear.
            uOptions = ShowsManualFielding(psHome) ? uOptions | kOptionManualFieldingHome
                                                   : uOptions & ~kOptionManualFieldingHome;
            uOptions = ShowsManualFielding(psAway) ? uOptions | kOptionManualFieldingAway
                                                   : uOptions & ~kOptionManualFieldingAway;
        }
    }
    GameStateSet(GS_UNLOADING_FRONT_END);
    PadAssignReset();
    // The pad slots of the game record in the order side 0 first and second, side 1 first
    // and second; the coin toss later puts the batting side's first.
    S_Game* psGame = theGame();
    for (int iSide = 0; iSide < 2; ++iSide) {
        for (int iSlot = 0; iSlot < 2; ++iSlot) {
            S_Pad*& pSlot = psGame->apControllerPads[iSide * 2 + iSlot];
            const int iController = MatchSetupGetController(iSide, iSlot);
            if (iController == -1) {
                // A side with one controller gets the same pad in both its slots, which relies on
                // slot 0 being filled first. With slot 0 empty too, both are NULL. The continue
                // also keeps the shared pad from being handed to PadAssignNext a second time.
                pSlot = iSlot == 0 ? NULL : psGame->apControllerPads[iSide * 2];
                continue;
            }
            S_Pad* pPad = PadGetPlayerPad(FeControllerIndexOf(iController));
            pSlot = pPad;
            if (pPad != NULL)
                PadAssignNext(pPad);
        }
    }
    return FE_HANDLED;
}

int OnPlayNowManualFieldingMouseOver(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_HANDLED;
    OnMouseOver(psButton);
    const int iId = FeButtonGetId(psButton);
    SetFirstAlpha(iId + 1, 255);
    SetFirstAlpha(iId + 2, 255);
    return FE_HANDLED;
}

int OnPlayNowManualFieldingMouseOff(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_HANDLED;
    // The layouts pair this with the highlight, not the un-highlight: the control keeps its
    // highlight and only the arrows beside it go.
    OnMouseOver(psButton);
    const int iId = FeButtonGetId(psButton);
    SetFirstAlpha(iId + 1, 0);
    SetFirstAlpha(iId + 2, 0);
    return FE_HANDLED;
}

int OnToggleManualFieldingHome(void* pTarget)
{
    ToggleManualFielding(pTarget, 0);
    return FE_HANDLED;
}

int OnToggleManualFieldingAway(void* pTarget)
{
    ToggleManualFielding(pTarget, 1);
    return FE_HANDLED;
}

int OnAttemptToToggleFielding(void* pTarget)
{
    (void)pTarget;
    if (PadFindActive() == NULL)
        return FE_HANDLED;
    FeButton* psHome = FieldingToggle(kHomeFieldingToggle);
    FeButton* psAway = FieldingToggle(kAwayFieldingToggle);
    if (psHome == NULL || psAway == NULL)
        return FE_HANDLED;
    // Each controller moves the toggle of the side it plays for, and one on neither side does
    // nothing. They are taken one after the other, so two on the same side pressing together step
    // that toggle twice.
    for (int i = 0; i < kFeControllers; ++i) {
        const S_Pad* pPad = PadGetPlayerPad(i);
        if (pPad == NULL || !(PadTestInput(pPad, PAD_L1) || PadTestInput(pPad, PAD_R1)))
            continue;
        const int iSide = MatchSetupGetControllerSide(i);
        if (iSide == 1)
            FeToggleButtonPrev(psAway);
        else if (iSide == 0)
            FeToggleButtonPrev(psHome);
    }
    return FE_HANDLED;
}

int OnStatsBowling1Slider(void* pTarget)
{
    FeButton* psSlider = (FeButton*)pTarget;
    FeWindow* psWindow = CurrentWindow();
    const FeButton* psCursor = FeGetRoot()->mpCursor;
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER || psWindow == NULL || psCursor == NULL)
        return FE_HANDLED;
    FeSliderData& s = psSlider->sSlider;
    // Subtracting the window's position turns the pointer into window coordinates, which the hit
    // test is given. The drop is added to y so that the pointer's tip counts.
    const float fX = psCursor->sText.fX - psWindow->fX;
    const float fY = psCursor->sText.fY + kSliderCursorDrop - psWindow->fY;
    const float fHit = (float)(uint32_t)FeButtonHitTest(psSlider, fX, fY);
    const bool bAlong = s.iDirection == 0 || s.iDirection == 1;
    const float fSpan = bAlong ? s.fLength : s.fThickness;
    // Written this way, the test turns away a NaN as well as zero and negative spans, and keeps
    // the divisions below from dividing by zero.
    if (!(fSpan > 0.0f))
        return FE_HANDLED;
    float f;
    // Directions 0 and 3 measure from the near end, the others from the far one. With a span of
    // 200, a hit of 50 and sMax 100, direction 0 gives 25 and direction 1 gives 75.
    switch (s.iDirection) {
    case 0: f = fHit / fSpan; break;
    case 1: f = 1.0f - fHit / fSpan; break;
    case 3: f = fHit / fSpan; break;
    default: f = 1.0f - fHit / fSpan; break;
    }
    int iValue = (int)(f * (float)s.sMax);
    const int iMin = CommonSliderMinimum(s);
    // A value one short of either end snaps to that end: for a range of 0 to 100, 1 becomes 0 and
    // 99 becomes 100. The cut to a whole number would otherwise make the ends hard to reach.
    if (iValue == iMin + 1)
        iValue = iMin;
    else if (iValue == s.sMax - 1)
        iValue = s.sMax;
    s.sValue = (int16_t)iValue;
    FeButtonSetState(psSlider, FES_DIRTY, true);
    if (FeButton* psText = WindowButton(FeButtonGetId(psSlider) + kSliderValueTextOffset)) {
        char szValue[16];
        snprintf(szValue, sizeof(szValue), "%d", iValue);
        FeButtonSetText(psText, szValue);
    }
    return FE_HANDLED;
}

int OnTrophyCabinetTransitionIn(void* pTarget)
{
    (void)pTarget;  // the screen coming in is already the current one
    FeScreen* psScreen = CommonCurrentScreen();
    if (psScreen == NULL || psScreen->pWindows == NULL)
        return FE_HANDLED;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, 0);
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return FE_HANDLED;
    const uint32_t uFlags = CurrentTrophies();
    auto Show = [&](int iButton, bool bVisible) {
        if (FeButton* psButton = ListFindButton(psWindow->pButtons, iButton))
            FeButtonSetVisible(psButton, bVisible ? 1 : 0);
    };
    for (const S_TrophyButton& s : kasTrophyButtons)
        Show(s.iButton, (uFlags >> s.iBit) & 1u);
    Show(kTrophyNeverShown, false);
    // This button needs both bits: flags 0x60000 (bits 17 and 18) show buttons 5, 6 and 21, while
    // 0x20000 shows button 5 without 21.
    Show(kTrophyOfBoth, ((uFlags >> kTrophyBothFirst) & 1u) && ((uFlags >> kTrophyBothSecond) & 1u));
    return FE_HANDLED;
}

int OnListControlUpArrowFirst(void* pTarget)
{
    (void)pTarget;
    // The six arrow handlers differ only in the list's place in the chain and the message sent;
    // each returns FE_HANDLED even when the screen lacks that list.
    return ListArrow(0, MsgUpPress);
}

int OnListControlDownArrowFirst(void* pTarget)
{
    (void)pTarget;
    return ListArrow(0, MsgDownPress);
}

int OnListControlUpArrowSecond(void* pTarget)
{
    (void)pTarget;
    return ListArrow(1, MsgUpPress);
}

int OnListControlDownArrowSecond(void* pTarget)
{
    (void)pTarget;
    return ListArrow(1, MsgDownPress);
}

int OnListControlUpArrowThird(void* pTarget)
{
    (void)pTarget;
    return ListArrow(2, MsgUpPress);
}

int OnListControlDownArrowThird(void* pTarget)
{
    (void)pTarget;
    return ListArrow(2, MsgDownPress);
}
