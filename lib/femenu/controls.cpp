// Controls: the eight kinds' initialisers, their state bits and colours, positions, texts
// and textures, the toggle's choice list, and clearing and destroying. Every operation
// dispatches on the kind; drawing is in controls_render.cpp.
#include <cstring>

#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/system/log/log.h"

namespace {

constexpr RwRGBA kControlsWhite = {255, 255, 255, 255};
constexpr RwRGBA kBlack = {0, 0, 0, 255};

// A text button's work buffer when a character is appended: a text stays below 511
// characters.
constexpr size_t kAppendBufferBytes = 512;
// Two bytes are held back, one for the new character and one for the terminator: a text of 509
// characters takes one more, a text of 510 takes none.
constexpr size_t kLongestAppendedText = kAppendBufferBytes - 2;
// The toggle's choice pieces: at most 255 characters each when set, 63 when parsed from a
// copy of at most 1,023.
constexpr size_t kSetChoiceBytes = 256;
constexpr size_t kParseChoiceBytes = 64;
constexpr size_t kParseCopyBytes = 1024;

bool KindIsValid(const FeButton* psButton)
{
    return psButton->eType < FEBT_KIND_COUNT;
}

bool IsTextLayout(const FeButton* psButton)
{
    return psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON;
}

void SetRgb(RwRGBA* psColour, uint8_t ucGrey)
{
    psColour->red = psColour->green = psColour->blue = ucGrey;
}

// With uBits 0, the mark of a state the kind lacks, both branches leave the word as it was.
void SetBits(uint32_t* puFlags, uint32_t uBits, bool bOn)
{
    if (bOn)
        *puFlags |= uBits;
    else
        *puFlags &= ~uBits;
}

// Frees the text and clears the owner's pointer, so a second call does nothing. The path, brush
// and handler helpers below work the same way, which is what lets a control be cleared twice.
void ControlsFreeText(char** ppszText)
{
    if (*ppszText != NULL)
        RwFree(*ppszText);
    *ppszText = NULL;
}

void DestroyPath(Rt2dPath** ppPath)
{
    if (*ppPath != NULL)
        Rt2dPathDestroy(*ppPath);
    *ppPath = NULL;
}

void DestroyBrush(Rt2dBrush** ppBrush)
{
    if (*ppBrush != NULL)
        Rt2dBrushDestroy(*ppBrush);
    *ppBrush = NULL;
}

void FreeHandlers(FeImp** ppsHandlers)
{
    FeImpListFree(*ppsHandlers);
    *ppsHandlers = NULL;
}

// A copy of the text as a new owned string (NULL for NULL, or when memory is short:
// logged).
char* CopyOwned(const char* pszText, const char* pszWho)
{
    if (pszText == NULL)
        return NULL;
    // The caller owns the copy, and the controls give it back through ControlsFreeText. A NULL
    // result can mean no text or no memory, so a caller that must tell them apart tests pszText
    // first.
    char* pszCopy = FeStrDup(pszText);
    if (pszCopy == NULL)
        LogPrintf("Error : (%s) : no memory for a text of %zu characters\n", pszWho, strlen(pszText));
    return pszCopy;
}

// A new owned string of the first uLength characters of the text.
char* CopyPiece(const char* pText, size_t uLength)
{
    char* pszCopy = (char*)RwMalloc(uLength + 1);
    if (pszCopy == NULL)
        return NULL;
    memcpy(pszCopy, pText, uLength);
    pszCopy[uLength] = '\0';
    return pszCopy;
}

void ControlsSetNeighbours(uint16_t* pusUp, uint16_t* pusDown, uint16_t* pusRight, uint16_t* pusLeft, uint16_t usId)
{
    *pusUp = *pusDown = *pusRight = *pusLeft = usId;
}

// Appends a choice that owns the text given.
void AppendChoice(FeToggleButtonData* psToggle, char* pszOwned)
{
    FeToggleChoice* psChoice = (FeToggleChoice*)RwMalloc(sizeof(FeToggleChoice));
    if (psChoice == NULL) {
        LogPrintf("Error : (FeToggleButtonAddChoice) : no memory for a choice\n");
        // AppendChoice takes ownership even when it fails, so the text is freed here and the
        // caller must not touch it after the call.
        if (pszOwned != NULL)
            RwFree(pszOwned);
        return;
    }
    psChoice->pszText = pszOwned;
    psChoice->psNext = NULL;
    if (psToggle->psChoices == NULL) {
        psToggle->psChoices = psChoice;
        return;
    }
    // The walk to the end keeps the choices in the order they were added, which is the order
    // FeToggleButtonNext steps through. psCurrent is not touched: adding a choice selects nothing.
    FeToggleChoice* psLast = psToggle->psChoices;
    while (psLast->psNext != NULL)
        psLast = psLast->psNext;
    psLast->psNext = psChoice;
}

void AddChoicePiece(FeButton* psButton, const char* pText, size_t uLength, size_t uCapacity, const char* pszWho)
{
    // uCapacity counts the terminator, so a piece of 70 characters against a capacity of 64 is
    // logged and kept as its first 63.
    if (uLength >= uCapacity) {
        LogPrintf("Error : (%s) : a choice of %zu characters is cut to %zu\n", pszWho, uLength, uCapacity - 1);
        uLength = uCapacity - 1;
    }
    char* pszCopy = CopyPiece(pText, uLength);
    if (pszCopy == NULL) {
        LogPrintf("Error : (%s) : no memory for a choice\n", pszWho);
        return;
    }
    AppendChoice(&psButton->sToggle, pszCopy);
}

bool IsToggle(const FeButton* psButton)
{
    return psButton != NULL && psButton->eType == FEBT_TOGGLEBUTTON;
}

// Releases what the control owns; the font is not freed, only forgotten. The id sits in uFlags, so
// the last mask turns it to 0 along with the enabled and highlight bits. Colours and alignment
// stay.
void ClearTextLayout(FeTextButtonData* ps)
{
    FreeHandlers(&ps->psHandlers);
    ControlsFreeText(&ps->pszText);
    ControlsFreeText(&ps->pszTexture);
    DestroyPath(&ps->pPath);
    ps->pFont = NULL;
    ps->fX = ps->fY = 0.0f;
    ControlsSetNeighbours(&ps->usUp, &ps->usDown, &ps->usRight, &ps->usLeft, 0);
    ps->fPhase = 0.0f;
    ps->pfnTick = NULL;
    ps->fDepth = 1.0f;
    ps->uFlags &= FEBF_DIRTY | FEBF_VISIBLE;
}

// The frame table holds the count's names and one more (the loader fills entries 1 to n).
void ClearAnim(FeAnimButtonData* ps)
{
    FreeHandlers(&ps->psHandlers);
    if (ps->ppszFrames != NULL) {
        // The test is <= because entry 0 exists beside entries 1 to n: a count of 3 frees entries
        // 0 to 3. The count must still be the loaded one here, so it is zeroed only further down.
        for (int i = 0; i <= ps->ucFrameCount; ++i)
            ControlsFreeText(&ps->ppszFrames[i]);
        RwFree(ps->ppszFrames);
        ps->ppszFrames = NULL;
    }
    DestroyPath(&ps->pPath);
    ps->uFlags &= ~(FEBF_ENABLED | FEBF_HIGHLIGHTED | FEBF_HOVER);
    ps->ucFrame = ps->ucFrameCount = 0;
    ps->fX = ps->fY = ps->fWidth = ps->fHeight = 0.0f;
    ps->usId = 0;
    ControlsSetNeighbours(&ps->usUp, &ps->usDown, &ps->usRight, &ps->usLeft, 0);
    ps->fDepth = 1.0f;
}

void Clear3D(Fe3DButtonData* ps)
{
    if (ps->pClump != NULL)
        RpClumpDestroy(ps->pClump);
    ControlsFreeText(&ps->pszTexture);
    FeImpListFree(ps->psHandlers);
    // Zeroing the whole record also clears the pointers just released and the four state words, so
    // a cleared 3D control is no longer visible, while a cleared text or animated one keeps its
    // visible bit.
    memset(ps, 0, sizeof(*ps));
}

void ClearPath(FePathButtonData* ps)
{
    // The id, position, neighbours and flags stay; only the owned objects go.
    DestroyPath(&ps->pPath);
    FreeHandlers(&ps->psHandlers);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Initialisers

int FeTextButtonInit(FeButton* psButton, uint16_t usId)
{
    if (psButton == NULL)
        return FEBR_NO_CONTROL;
    // The record is wiped without freeing anything, so an initialiser is for new memory or a
    // control already cleared; on a live one it would lose the owned text, path and handlers. The
    // other initialisers wipe in the same way.
    memset(psButton, 0, sizeof(*psButton));
    psButton->eType = FEBT_TEXTBUTTON;
    FeTextButtonData& s = psButton->sText;
    // The id has no field of its own in this kind: it is packed into the flags word at
    // FEBF_ID_SHIFT, and FeButtonGetId takes it out again.
    s.uFlags = FEBF_ENABLED | FEBF_DIRTY | FEBF_VISIBLE | ((uint32_t)usId << FEBF_ID_SHIFT);
    s.fDepth = 1.0f;
    // Each neighbour starts as the control's own id, so a direction that is not filled in later
    // leads back to the control.
    ControlsSetNeighbours(&s.usUp, &s.usDown, &s.usRight, &s.usLeft, usId);
    s.iAlign = 0;
    s.sBackColour = kControlsWhite;
    s.sTextColour = kBlack;
    return 1;
}

int FeAnimButtonInit(FeButton* psButton, uint16_t usId)
{
    if (psButton == NULL)
        return FEBR_NO_CONTROL;
    memset(psButton, 0, sizeof(*psButton));
    psButton->eType = FEBT_ANIMBUTTON;
    FeAnimButtonData& s = psButton->sAnim;
    // Starts without the enabled bit, unlike a text button. FeButtonEnable sets it, and also
    // replaces the white tint given below with grey 124.
    s.uFlags = FEBF_DIRTY | FEBF_VISIBLE;
    s.usId = usId;
    ControlsSetNeighbours(&s.usUp, &s.usDown, &s.usRight, &s.usLeft, usId);
    s.fDepth = 1.0f;
    s.sTint = kControlsWhite;
    return 1;
}

int Fe3DButtonInit(FeButton* psButton, uint16_t usId)
{
    if (psButton == NULL)
        return FEBR_NO_CONTROL;
    memset(psButton, 0, sizeof(*psButton));
    psButton->eType = FEBT_3DBUTTON;
    Fe3DButtonData& s = psButton->s3D;
    s.iVisible = 1;
    s.iId = usId;
    ControlsSetNeighbours(&s.usUp, &s.usDown, &s.usRight, &s.usLeft, usId);
    return 1;
}

int FePathButtonInit(FeButton* psButton, uint16_t usId)
{
    if (psButton == NULL)
        return FEBR_NO_CONTROL;
    memset(psButton, 0, sizeof(*psButton));
    psButton->eType = FEBT_PATHBUTTON;
    FePathButtonData& s = psButton->sPath;
    s.usId = usId;
    ControlsSetNeighbours(&s.usUp, &s.usDown, &s.usRight, &s.usLeft, usId);
    s.uFlags = FEBF_VISIBLE;
    return 1;
}

void FeSliderInit(FeButton* psButton)
{
    if (psButton == NULL)
        return;
    memset(psButton, 0, sizeof(*psButton));
    psButton->eType = FEBT_SLIDER;
    FeSliderData& s = psButton->sSlider;
    // No id is taken here: it stays 0 from the wipe until the caller sets it, and the enabled bit
    // is off as well. FeTextEntryInit leaves both the same way.
    s.uFlags = FESF_DIRTY | FESF_VISIBLE;
    s.fDepth = 1.0f;
    s.sOutlineColour = kControlsWhite;
}

void FeTextEntryInit(FeButton* psButton)
{
    if (psButton == NULL)
        return;
    memset(psButton, 0, sizeof(*psButton));
    psButton->eType = FEBT_TEXTENTRY;
    FeTextEntryData& s = psButton->sEntry;
    s.uFlags = FESF_DIRTY | FESF_VISIBLE;
    s.fDepth = 1.0f;
    s.sBoxColour = kControlsWhite;
    s.sTextColour = kControlsWhite;
}

void FeToggleButtonInit(FeButton* psButton)
{
    if (psButton == NULL)
        return;
    memset(psButton, 0, sizeof(*psButton));
    psButton->eType = FEBT_TOGGLEBUTTON;
    FeToggleButtonData& s = psButton->sToggle;
    constexpr uint32_t kToggleTextSize = 12;
    // The text size travels in the flags word, in the field where a slider keeps its minimum, so
    // later code must change single bits: writing the word whole would lose the size and the id.
    s.uFlags = FESF_ENABLED | FESF_DIRTY | FESF_VISIBLE | (kToggleTextSize << FESF_FIELD_SHIFT);
    s.fDepth = 1.0f;
    s.iAlign = 1;
}

// ---------------------------------------------------------------------------------------
// State

namespace {

// Where each kind keeps its states: a bit of its flags word, or (the 3D kind) a word each.
// A kind without a state has no bit for it.
struct S_StateBits {
    uint32_t auBits[FES_COUNT];  // by E_FeState: enabled, highlighted, hover, visible, dirty
};
// The values stand in the order of E_FeState, which serves as the index; if the enum were
// reordered alone, one state would read and write another's bit.
constexpr S_StateBits kTextStateBits = {{FEBF_ENABLED, FEBF_HIGHLIGHTED, FEBF_HOVER, FEBF_VISIBLE, FEBF_DIRTY}};
constexpr S_StateBits kSliderStateBits = {{FESF_ENABLED, FESF_HIGHLIGHTED, FESF_HOVER, FESF_VISIBLE, FESF_DIRTY}};
// Nothing sets a path button's hover bit: it is never a hover target.
constexpr S_StateBits kPathStateBits = {{FEBF_ENABLED, 0, FEBF_HOVER, FEBF_VISIBLE, 0}};
// Indexed by eType, so the entries must stand in the order of the kind numbers. The nullptr
// belongs to the 3D kind, for which FeButtonGetState and FeButtonSetState branch off before they
// reach the table.
const S_StateBits* const kapsStateBits[FEBT_KIND_COUNT] = {
    &kTextStateBits,   &kTextStateBits,   nullptr,           &kTextStateBits,
    &kSliderStateBits, &kSliderStateBits, &kSliderStateBits, &kPathStateBits,
};

// Gives nullptr for the 3D kind and for an unknown one. Its two callers rule out both first, so
// they use the pointer untested.
uint32_t* FlagsWord(FeButton* psButton)
{
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        return &psButton->sText.uFlags;
    case FEBT_ANIMBUTTON:
        return &psButton->sAnim.uFlags;
    case FEBT_SLIDER:
        return &psButton->sSlider.uFlags;
    case FEBT_TEXTENTRY:
        return &psButton->sEntry.uFlags;
    case FEBT_TOGGLEBUTTON:
        return &psButton->sToggle.uFlags;
    case FEBT_PATHBUTTON:
        return &psButton->sPath.uFlags;
    default:
        return nullptr;
    }
}

int32_t* StateWord3D(Fe3DButtonData* ps, E_FeState eState)
{
    switch (eState) {
    case FES_ENABLED:
        return &ps->iEnabled;
    case FES_HIGHLIGHTED:
        return &ps->iHighlighted;
    case FES_HOVER:
        return &ps->iHover;
    case FES_VISIBLE:
        return &ps->iVisible;
    // There is no word for the dirty state: a query of it gives 0 and setting it does nothing.
    default:
        return nullptr;
    }
}

}  // namespace

int FeButtonGetState(const FeButton* psButton, E_FeState eState)
{
    if (psButton == NULL || !KindIsValid(psButton))
        return 0;
    FeButton* ps = const_cast<FeButton*>(psButton);
    if (ps->eType == FEBT_3DBUTTON) {
        const int32_t* piWord = StateWord3D(&ps->s3D, eState);
        return piWord != nullptr ? *piWord : 0;
    }
    return (*FlagsWord(ps) & kapsStateBits[ps->eType]->auBits[eState]) != 0;
}

void FeButtonSetState(FeButton* psButton, E_FeState eState, bool bOn)
{
    if (psButton == NULL || !KindIsValid(psButton))
        return;
    if (psButton->eType == FEBT_3DBUTTON) {
        int32_t* piWord = StateWord3D(&psButton->s3D, eState);
        if (piWord != nullptr)
            *piWord = bOn ? 1 : 0;
        return;
    }
    SetBits(FlagsWord(psButton), kapsStateBits[psButton->eType]->auBits[eState], bOn);
}

// FeButtonGetState answers 0 for NULL and for a bad kind. Here each of these has a code of its
// own, so that a caller can tell them from a control that is merely disabled.
int FeButtonIsEnabled(const FeButton* psButton)
{
    if (psButton == NULL)
        return kFeButtonQueryNoControl;
    return KindIsValid(psButton) ? FeButtonGetState(psButton, FES_ENABLED) : kFeButtonQueryBadKind;
}

// Answers from the hover state and not from the highlighted one, with the same separate codes as
// FeButtonIsEnabled.
int FeButtonIsHighlightable(const FeButton* psButton)
{
    if (psButton == NULL)
        return kFeButtonQueryNoControl;
    return KindIsValid(psButton) ? FeButtonGetState(psButton, FES_HOVER) : kFeButtonQueryBadKind;
}

namespace {

void SetGrey(RwRGBA* psColour, bool bEnabled, uint8_t ucEnabled, uint8_t ucDisabled)
{
    SetRgb(psColour, bEnabled ? ucEnabled : ucDisabled);
}

// Enabling and disabling: the state and the colours of each kind (alpha stays).
int SetEnabled(FeButton* psButton, bool bEnabled)
{
    if (psButton == NULL)
        return FEBR_NO_CONTROL;
    if (!KindIsValid(psButton))
        return FEBR_BAD_KIND;
    FeButtonSetState(psButton, FES_ENABLED, bEnabled);
    // The colours are fixed greys written over whatever was there, so a highlight colour is lost
    // when a control is enabled or disabled; any painting of its own has to come after this call.
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
        // Only here does the background grow lighter on disabling, from 124 to 186, while the text
        // darkens from 255 to 84; the backgrounds of the other kinds fall to 46.
        SetGrey(&psButton->sText.sBackColour, bEnabled, 124, 186);
        SetGrey(&psButton->sText.sTextColour, bEnabled, 255, 84);
        break;
    case FEBT_IMAGEBUTTON:
        SetGrey(&psButton->sText.sBackColour, bEnabled, 124, 46);
        break;
    case FEBT_ANIMBUTTON:
        SetGrey(&psButton->sAnim.sTint, bEnabled, 124, 46);
        break;
    case FEBT_SLIDER:
        SetGrey(&psButton->sSlider.sOutlineColour, bEnabled, 124, 46);
        if (psButton->sSlider.psFill != NULL)
            SetGrey(&psButton->sSlider.psFill->sColour, bEnabled, 204, 84);
        break;
    case FEBT_TEXTENTRY:
        SetGrey(&psButton->sEntry.sBoxColour, bEnabled, 124, 46);
        SetGrey(&psButton->sEntry.sTextColour, bEnabled, 255, 84);
        if (psButton->sEntry.psCursor != NULL)
            SetGrey(&psButton->sEntry.psCursor->sColour, bEnabled, 255, 84);
        break;
    case FEBT_TOGGLEBUTTON:
        SetGrey(&psButton->sToggle.sBackColour, bEnabled, 124, 46);
        SetGrey(&psButton->sToggle.sTextColour, bEnabled, 255, 84);
        break;
    default:  // the 3D and path kinds: the state alone
        break;
    }
    return 1;
}

}  // namespace

int FeButtonEnable(FeButton* psButton)
{
    return SetEnabled(psButton, true);
}

int FeButtonDisable(FeButton* psButton)
{
    return SetEnabled(psButton, false);
}

FeButton* FeButtonSetVisible(FeButton* psButton, int bVisible)
{
    FeButtonSetState(psButton, FES_VISIBLE, bVisible != 0);
    return psButton;
}

int FeButtonIsVisible(const FeButton* psButton)
{
    return FeButtonGetState(psButton, FES_VISIBLE);
}

int FeButtonIsHighlighted(const FeButton* psButton)
{
    return FeButtonGetState(psButton, FES_HIGHLIGHTED);
}

void FeButtonSetHighlighted(FeButton* psButton, int bHighlighted)
{
    FeButtonSetState(psButton, FES_HIGHLIGHTED, bHighlighted != 0);
}

// Answers -1 for no control or an unknown kind. The wider iId fields are cut to their low 16 bits,
// so a stored -1 reads as 65535 and is not mistaken for that answer.
int FeButtonGetId(const FeButton* psButton)
{
    if (psButton == NULL)
        return -1;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        return (int)((psButton->sText.uFlags & FEBF_ID_MASK) >> FEBF_ID_SHIFT);
    case FEBT_ANIMBUTTON:
        return psButton->sAnim.usId;
    case FEBT_3DBUTTON:
        return psButton->s3D.iId & 0xFFFF;
    case FEBT_SLIDER:
        return psButton->sSlider.iId & 0xFFFF;
    case FEBT_TEXTENTRY:
        return psButton->sEntry.usId;
    case FEBT_TOGGLEBUTTON:
        return (int)((psButton->sToggle.uFlags & FESF_ID_MASK) >> FESF_ID_SHIFT);
    case FEBT_PATHBUTTON:
        return psButton->sPath.usId;
    default:
        return -1;
    }
}

// Returns the address of the list head and not the list, so a caller can put in a new first entry
// or an emptied list.
FeImp** FeButtonGetHandlers(FeButton* psButton)
{
    if (psButton == NULL)
        return NULL;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        return &psButton->sText.psHandlers;
    case FEBT_ANIMBUTTON:
        return &psButton->sAnim.psHandlers;
    case FEBT_3DBUTTON:
        return &psButton->s3D.psHandlers;
    case FEBT_SLIDER:
        return &psButton->sSlider.psHandlers;
    case FEBT_TEXTENTRY:
        return &psButton->sEntry.psHandlers;
    case FEBT_TOGGLEBUTTON:
        return &psButton->sToggle.psHandlers;
    case FEBT_PATHBUTTON:
        return &psButton->sPath.psHandlers;
    default:
        return NULL;
    }
}

// The text still belongs to the control: the pointer is good only until the text is replaced, the
// choices are cleared or the control is destroyed. A toggle with nothing selected gives NULL.
const char* FeButtonGetText(const FeButton* psButton)
{
    if (psButton == NULL)
        return NULL;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        return psButton->sText.pszText;
    case FEBT_TOGGLEBUTTON:
        return psButton->sToggle.psCurrent != NULL ? psButton->sToggle.psCurrent->pszText : NULL;
    case FEBT_TEXTENTRY:
        return psButton->sEntry.pszBuffer;
    default:
        return NULL;
    }
}

uint16_t FeButtonGetNeighbourId(const FeButton* psButton, int iDirection)
{
    // The checks run in this order, so with several things wrong the answer names the first: a
    // NULL control with a bad direction is reported as no control.
    if (psButton == NULL)
        return kFeNeighbourNoControl;
    if (!KindIsValid(psButton))
        return kFeNeighbourBadKind;
    if (iDirection < FEDIR_UP || iDirection > FEDIR_RIGHT)
        return kFeNeighbourBadDirection;
    const uint16_t* pusUp = NULL;
    const uint16_t* pusDown = NULL;
    const uint16_t* pusRight = NULL;
    const uint16_t* pusLeft = NULL;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON: {
        const FeTextButtonData& s = psButton->sText;
        pusUp = &s.usUp, pusDown = &s.usDown, pusRight = &s.usRight, pusLeft = &s.usLeft;
        break;
    }
    case FEBT_ANIMBUTTON: {
        const FeAnimButtonData& s = psButton->sAnim;
        pusUp = &s.usUp, pusDown = &s.usDown, pusRight = &s.usRight, pusLeft = &s.usLeft;
        break;
    }
    case FEBT_3DBUTTON: {
        const Fe3DButtonData& s = psButton->s3D;
        pusUp = &s.usUp, pusDown = &s.usDown, pusRight = &s.usRight, pusLeft = &s.usLeft;
        break;
    }
    case FEBT_TOGGLEBUTTON: {
        const FeToggleButtonData& s = psButton->sToggle;
        pusUp = &s.usUp, pusDown = &s.usDown, pusRight = &s.usRight, pusLeft = &s.usLeft;
        break;
    }
    case FEBT_PATHBUTTON: {
        const FePathButtonData& s = psButton->sPath;
        pusUp = &s.usUp, pusDown = &s.usDown, pusRight = &s.usRight, pusLeft = &s.usLeft;
        break;
    }
    default:  // sliders and text entries
        // No neighbour is looked up for these kinds: any valid direction gives 1.
        return 1;
    }
    switch (iDirection) {
    case FEDIR_UP:
        return *pusUp;
    case FEDIR_DOWN:
        return *pusDown;
    case FEDIR_LEFT:
        return *pusLeft;
    default:
        return *pusRight;
    }
}

// ---------------------------------------------------------------------------------------
// Position

void FeButtonSetPosition(FeButton* psButton, uint16_t usX, uint16_t usY)
{
    if (psButton == NULL)
        return;
    // The coordinates are unsigned, and every 16-bit value is exact in a float. A caller's -10
    // arrives as 65526 and is stored so; FeButtonGetX turns it back into -10.
    const float fX = usX, fY = usY;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        psButton->sText.fX = fX, psButton->sText.fY = fY;
        break;
    case FEBT_ANIMBUTTON:
        psButton->sAnim.fX = fX, psButton->sAnim.fY = fY;
        break;
    case FEBT_3DBUTTON:
        psButton->s3D.fX = fX, psButton->s3D.fY = fY;
        break;
    case FEBT_SLIDER:
        psButton->sSlider.fX = fX, psButton->sSlider.fY = fY;
        break;
    case FEBT_TEXTENTRY:
        psButton->sEntry.fX = fX, psButton->sEntry.fY = fY;
        break;
    case FEBT_TOGGLEBUTTON:
        psButton->sToggle.fX = fX, psButton->sToggle.fY = fY;
        break;
    case FEBT_PATHBUTTON:
        psButton->sPath.fX = fX, psButton->sPath.fY = fY;
        break;
    default:
        break;
    }
}

namespace {

// The control's x and y; false for a kind outside 0 to 7.
bool GetPosition(const FeButton* psButton, float* pfX, float* pfY)
{
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        *pfX = psButton->sText.fX, *pfY = psButton->sText.fY;
        return true;
    case FEBT_ANIMBUTTON:
        *pfX = psButton->sAnim.fX, *pfY = psButton->sAnim.fY;
        return true;
    case FEBT_3DBUTTON:
        *pfX = psButton->s3D.fX, *pfY = psButton->s3D.fY;
        return true;
    case FEBT_SLIDER:
        *pfX = psButton->sSlider.fX, *pfY = psButton->sSlider.fY;
        return true;
    case FEBT_TEXTENTRY:
        *pfX = psButton->sEntry.fX, *pfY = psButton->sEntry.fY;
        return true;
    case FEBT_TOGGLEBUTTON:
        *pfX = psButton->sToggle.fX, *pfY = psButton->sToggle.fY;
        return true;
    case FEBT_PATHBUTTON:
        *pfX = psButton->sPath.fX, *pfY = psButton->sPath.fY;
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace {

// A position cut to a whole number and kept to its low 16 bits (a position set from 65535
// reads back as -1), through a 32-bit whole number: a float outside the 16-bit range is not
// converted to it directly. A value no 32-bit number holds reads as 0.
int16_t CutPosition(float f)
{
    // The limits are tested before the cast because converting a float outside the int32_t range
    // is undefined in C++. A NaN fails the comparison and gives 0 too. Within range, 12.9 gives 12
    // and 65526 gives -10.
    if (!(f > -2147483648.0f && f < 2147483648.0f))
        return 0;
    return (int16_t)(int32_t)f;
}

}  // namespace

// *psX is left alone for a NULL control or an unknown kind, so the caller should give it a value
// first.
void FeButtonGetX(const FeButton* psButton, int16_t* psX)
{
    float fX = 0.0f, fY = 0.0f;
    if (psButton != NULL && psX != NULL && GetPosition(psButton, &fX, &fY))
        *psX = CutPosition(fX);
}

void FeButtonGetY(const FeButton* psButton, int16_t* psY)
{
    float fX = 0.0f, fY = 0.0f;
    if (psButton != NULL && psY != NULL && GetPosition(psButton, &fX, &fY))
        *psY = CutPosition(fY);
}

// ---------------------------------------------------------------------------------------
// Texts and textures

int FeButtonSetText(FeButton* psButton, const char* pszText)
{
    if (psButton == NULL || !IsTextLayout(psButton))
        return 0;
    char** ppszStored = &psButton->sText.pszText;
    // NULL removes the text and answers 0. Otherwise the answer says whether the control holds a
    // text afterwards, and an empty string counts as one.
    if (pszText == NULL) {
        ControlsFreeText(ppszStored);
        return 0;
    }
    if (*ppszStored != NULL && strcmp(*ppszStored, pszText) == 0)
        return 1;
    char* pszCopy = CopyOwned(pszText, "FeButtonSetText");
    // When memory is short the old text is kept, and the answer is then 1 if there was one, though
    // it is not the text asked for.
    if (pszCopy == NULL)
        return *ppszStored != NULL;
    // The copy is made before the old text is freed, so pszText may point into the control's own
    // text, for instance at its tail.
    ControlsFreeText(ppszStored);
    *ppszStored = pszCopy;
    return 1;
}

const char* FeButtonSetTexture(FeButton* psButton, const char* pszName)
{
    if (psButton == NULL || !IsTextLayout(psButton))
        return NULL;
    FeTextButtonData& s = psButton->sText;
    s.uFlags |= FEBF_DIRTY;
    // Here the old name goes first, so pszName must not be the control's own stored name. An empty
    // name is treated as none and leaves NULL, and the pointer returned still belongs to the
    // control.
    ControlsFreeText(&s.pszTexture);
    if (pszName != NULL && pszName[0] != '\0')
        s.pszTexture = CopyOwned(pszName, "FeButtonSetTexture");
    return s.pszTexture;
}

void Fe3DButtonSetTextureName(FeButton* psButton, const char* pszName)
{
    if (psButton == NULL || psButton->eType != FEBT_3DBUTTON)
        return;
    ControlsFreeText(&psButton->s3D.pszTexture);
    psButton->s3D.pszTexture = CopyOwned(pszName, "Fe3DButtonSetTextureName");
}

void FeButtonAppendChar(FeButton* psButton, char c)
{
    if (psButton == NULL || !IsTextLayout(psButton) || c == '\0')
        return;
    const char* pszText = psButton->sText.pszText != NULL ? psButton->sText.pszText : "";
    const size_t uLength = strlen(pszText);
    if (uLength >= kLongestAppendedText) {
        LogPrintf("Error : (FeButtonAppendChar) : the text holds %zu characters; no more are taken\n", uLength);
        return;
    }
    char szWork[kAppendBufferBytes];
    memcpy(szWork, pszText, uLength);
    szWork[uLength] = c;
    szWork[uLength + 1] = '\0';
    // FeButtonSetText makes its own copy, so the stack buffer may go out of use. The stored block
    // is replaced, and a pointer taken from FeButtonGetText earlier is no longer good.
    FeButtonSetText(psButton, szWork);
}

int FeButtonDeleteChar(FeButton* psButton)
{
    if (psButton == NULL || !IsTextLayout(psButton) || psButton->sText.pszText == NULL)
        return 0;
    char* pszText = psButton->sText.pszText;
    const size_t uLength = strlen(pszText);
    if (uLength == 0)
        return 0;
    // Shortens the text in place by one byte, with no new allocation. The result is the length
    // before the deletion: "abc" becomes "ab" and gives 3, so 0 means there was nothing to delete.
    pszText[uLength - 1] = '\0';
    psButton->sText.uFlags |= FEBF_DIRTY;
    return (int)uLength;
}

// ---------------------------------------------------------------------------------------
// Toggle choices

void FeToggleButtonAddChoice(FeButton* psButton, const char* pszText)
{
    if (!IsToggle(psButton) || pszText == NULL)
        return;
    char* pszCopy = CopyOwned(pszText, "FeToggleButtonAddChoice");
    if (pszCopy != NULL)
        AppendChoice(&psButton->sToggle, pszCopy);
}

void FeToggleButtonSetChoices(FeButton* psButton, const char* pszChoices)
{
    if (!IsToggle(psButton) || pszChoices == NULL)
        return;
    // The new choices join those already there; to replace them, call FeToggleButtonClearChoices
    // first. Empty pieces count: "on||off" adds three choices, the second of them empty, and ""
    // adds one empty choice.
    const char* pszStart = pszChoices;
    for (const char* p = pszChoices;; ++p) {
        if (*p != '|' && *p != '\0')
            continue;
        AddChoicePiece(psButton, pszStart, (size_t)(p - pszStart), kSetChoiceBytes, "FeToggleButtonSetChoices");
        if (*p == '\0')
            break;
        pszStart = p + 1;
    }
    // With nothing selected yet this picks the first choice; with a selection from before it moves
    // one on.
    FeToggleButtonNext(psButton);
}

int FeToggleButtonParseChoices(FeButton* psButton, const char* pszChoices)
{
    if (!IsToggle(psButton) || pszChoices == NULL)
        return 0;
    char szCopy[kParseCopyBytes];
    if (!FeCopyText(szCopy, sizeof(szCopy), pszChoices))
        LogPrintf("Error : (FeToggleButtonParseChoices) : the choices are cut to %zu characters\n",
                  kParseCopyBytes - 1);
    const char* pszStart = szCopy;
    for (const char* p = szCopy;; ++p) {
        if (*p != '|' && *p != '\0')
            continue;
        // Empty pieces are skipped, unlike in FeToggleButtonSetChoices: "on||off" adds two choices
        // here and "" adds none.
        if (p > pszStart)
            AddChoicePiece(psButton, pszStart, (size_t)(p - pszStart), kParseChoiceBytes,
                           "FeToggleButtonParseChoices");
        if (*p == '\0')
            break;
        pszStart = p + 1;
    }
    return FeToggleButtonNext(psButton);
}

int FeToggleButtonNext(FeButton* psButton)
{
    if (!IsToggle(psButton) || psButton->sToggle.psChoices == NULL)
        return 0;
    FeToggleButtonData& s = psButton->sToggle;
    // Wraps from the last choice to the first, and starts at the first when nothing is selected.
    // With choices A, B, C, calls give A, B, C and then A again.
    if (s.psCurrent == NULL || s.psCurrent->psNext == NULL)
        s.psCurrent = s.psChoices;
    else
        s.psCurrent = s.psCurrent->psNext;
    // Tells whether there is a second choice, that is, whether stepping can change anything.
    return s.psChoices->psNext != NULL;
}

int FeToggleButtonPrev(FeButton* psButton)
{
    if (!IsToggle(psButton) || psButton->sToggle.psChoices == NULL)
        return 0;
    FeToggleButtonData& s = psButton->sToggle;
    FeToggleChoice* psLast = s.psChoices;
    // The list links forward only, so both the last choice and the one before the current are
    // found by walking it from the start.
    while (psLast->psNext != NULL)
        psLast = psLast->psNext;
    if (s.psCurrent == NULL || s.psCurrent == s.psChoices) {
        s.psCurrent = psLast;
    } else {
        FeToggleChoice* psBefore = s.psChoices;
        // From C in A, B, C the walk stops at B. The NULL test ends it at the last choice should
        // the current one not be in the list.
        while (psBefore->psNext != NULL && psBefore->psNext != s.psCurrent)
            psBefore = psBefore->psNext;
        s.psCurrent = psBefore;
    }
    return s.psChoices->psNext != NULL;
}

void FeToggleButtonSelect(FeButton* psButton, const char* pszText)
{
    if (!IsToggle(psButton) || pszText == NULL)
        return;
    for (FeToggleChoice* ps = psButton->sToggle.psChoices; ps != NULL; ps = ps->psNext) {
        // Takes the first match, letter case ignored; with no match the selection stays as it was.
        if (FeTextEqualsNoCase(ps->pszText, pszText)) {
            psButton->sToggle.psCurrent = ps;
            return;
        }
    }
}

void FeToggleButtonClearChoices(FeButton* psButton)
{
    if (!IsToggle(psButton))
        return;
    FeToggleChoice* ps = psButton->sToggle.psChoices;
    while (ps != NULL) {
        FeToggleChoice* psNext = ps->psNext;
        ControlsFreeText(&ps->pszText);
        RwFree(ps);
        ps = psNext;
    }
    psButton->sToggle.psChoices = NULL;
    // psCurrent points into the list just freed and owns nothing, so it must be dropped with it;
    // FeButtonGetText then gives NULL.
    psButton->sToggle.psCurrent = NULL;
}

// ---------------------------------------------------------------------------------------
// Shapes, clearing and destroying

void FeSliderUpdateShape(FeButton* psButton)
{
    if (psButton == NULL || psButton->eType != FEBT_SLIDER)
        return;
    FeSliderData& s = psButton->sSlider;
    // The path is made once and refilled on later calls. Call this again after fLength or
    // fThickness changes, or the drawn shape keeps the old size.
    if (s.pOutline == NULL)
        s.pOutline = Rt2dPathCreate();
    if (s.pOutline != NULL) {
        // Emptying the path first drops the old outline, to which the new one would otherwise be
        // added. The corner radius is a fifth of the thickness: 20 gives 4.
        Rt2dPathLock(s.pOutline);
        Rt2dPathEmpty(s.pOutline);
        Rt2dPathRoundRect(s.pOutline, 0.0f, 0.0f, s.fLength, s.fThickness, s.fThickness * 0.2f);
        Rt2dPathUnlock(s.pOutline);
    }
    if (s.psFill == NULL)
        return;
    if (s.psFill->pPath == NULL)
        s.psFill->pPath = Rt2dPathCreate();
    if (s.psFill->pPath != NULL) {
        Rt2dPathLock(s.psFill->pPath);
        Rt2dPathEmpty(s.psFill->pPath);
        Rt2dPathRect(s.psFill->pPath, 0.0f, 0.0f, s.fLength, s.fThickness);
        Rt2dPathUnlock(s.psFill->pPath);
    }
}

void FeSliderClear(FeButton* psButton)
{
    if (psButton == NULL || psButton->eType != FEBT_SLIDER)
        return;
    FeSliderData& s = psButton->sSlider;
    DestroyPath(&s.pOutline);
    DestroyBrush(&s.pOutlineBrush);
    if (s.psFill != NULL) {
        DestroyBrush(&s.psFill->pBrush);
        DestroyPath(&s.psFill->pPath);
        RwFree(s.psFill);
        s.psFill = NULL;
    }
    FreeHandlers(&s.psHandlers);
    ControlsFreeText(&s.pszTexture);
    s.sTarget = s.sMax = s.sValue = 0;
    s.fX = s.fY = s.fLength = s.fThickness = 0.0f;
    // Three bits are kept; the minimum and the enabled and highlighted bits in the same word are
    // cleared. The id has a field of its own and is not reset here.
    s.uFlags &= FESF_DIRTY | FESF_VISIBLE | FESF_HOVER;
}

void FeTextEntryClear(FeButton* psButton)
{
    if (psButton == NULL || psButton->eType != FEBT_TEXTENTRY)
        return;
    FeTextEntryData& s = psButton->sEntry;
    if (s.psCursor != NULL) {
        DestroyBrush(&s.psCursor->pBrush);
        DestroyPath(&s.psCursor->pPath);
        RwFree(s.psCursor);
        s.psCursor = NULL;
    }
    ControlsFreeText(&s.pszBuffer);
    DestroyPath(&s.pBox);
    FreeHandlers(&s.psHandlers);
    s.usId = 0;
    s.fX = s.fY = s.fWidth = s.fHeight = 0.0f;
    s.pFont = NULL;
    s.pfnTick = NULL;
    s.usBufferSize = s.usPixelWidth = 0;
    s.sLength = 0;
    s.uFlags &= ~(FESF_ENABLED | FESF_HIGHLIGHTED | FESF_HEIGHT_MASK);
}

void FeToggleButtonClear(FeButton* psButton)
{
    if (!IsToggle(psButton))
        return;
    FeToggleButtonData& s = psButton->sToggle;
    DestroyPath(&s.pPath);
    s.pFont = NULL;
    FeToggleButtonClearChoices(psButton);
    s.pfnTick = NULL;
    FreeHandlers(&s.psHandlers);
    s.fX = s.fY = s.fWidth = s.fHeight = 0.0f;
    // Only the hover bit survives, and all the id bits are set: until a new id is given,
    // FeButtonGetId answers the largest id the field can hold and not 0. The visible bit and the
    // text size are gone too.
    s.uFlags = (s.uFlags & FESF_HOVER) | FESF_ID_MASK;
}

// Empties the control but leaves the record allocated and eType unchanged, so it can be cleared
// again or initialised anew. The answer is 1 for each known kind, and FeButtonDestroy relies on
// that value.
int FeButtonClear(FeButton* psButton)
{
    if (psButton == NULL)
        return FEBR_NO_CONTROL;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        ClearTextLayout(&psButton->sText);
        return 1;
    case FEBT_ANIMBUTTON:
        ClearAnim(&psButton->sAnim);
        return 1;
    case FEBT_3DBUTTON:
        Clear3D(&psButton->s3D);
        return 1;
    case FEBT_SLIDER:
        FeSliderClear(psButton);
        return 1;
    case FEBT_TEXTENTRY:
        FeTextEntryClear(psButton);
        return 1;
    case FEBT_TOGGLEBUTTON:
        FeToggleButtonClear(psButton);
        return 1;
    case FEBT_PATHBUTTON:
        ClearPath(&psButton->sPath);
        return 1;
    default:
        return FEBR_BAD_KIND;
    }
}

int FeButtonDestroy(FeButton* psButton)
{
    const int iResult = FeButtonClear(psButton);
    // Only a control that was cleared is freed; for NULL or an unknown kind the error code is
    // returned and nothing is released. The record must come from RwMalloc and be out of its
    // window's list already, as nothing here unlinks it.
    if (iResult == 1)
        RwFree(psButton);
    return iResult;
}
