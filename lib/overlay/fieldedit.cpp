// The field editor's list (screen 22): the twenty set-ups of the current bowler's block in
// twelve rows that scroll, a preview of the fielders of the row in focus, and the choice of
// a set-up for the bowler with its outfield check. The set-ups, their files and the custom
// fields belong to the fielding code; this is only their menu.
#include "lib/overlay/overlay.h"

#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/sound/sound.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"

namespace {

constexpr int kEditorScreen = 22;
constexpr int kFieldeditListWindow = 102;
constexpr int kPreviewWindow = 104;
constexpr int kMapWindow = 105;
constexpr int kFirstRow = 10;
constexpr int kRows = 12;
constexpr int kLastRow = kFirstRow + kRows - 1;
constexpr int kScrollDown = 22;
constexpr int kScrollUp = 23;
// The highest offset puts entry 19 in the last row, since 8 + 11 = 19. Past it the rows would ask
// for entries beyond the block.
constexpr int kMaxScroll = kFieldSettingsPerBlock - kRows;   // 8
constexpr int kFieldeditPauseScreen = 0;
constexpr int kAudioFieldChosen = 171;
constexpr int kPreviewFielders = 9;
// The preview's centre in the window, and its scale from scene units.
constexpr float kPreviewCentreX = 126.0f, kPreviewCentreY = 127.0f;
constexpr float kPreviewScale = 160.0f;
constexpr float kPreviewOffsetX = 80.0f, kPreviewOffsetY = 100.0f;

// The list entry shown in the first row, 0 to kMaxScroll. IgFieldEditorOpen resets it and Up and
// Down step it; the rows keep their old texts until IgFieldEditorFillList runs after a change.
uint8_t s_ucScrollOffset = 0;

FeScreen* EditorScreen(void)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, kEditorScreen);
}

FeWindow* ListWindow(void)
{
    return IgFindWindow(EditorScreen(), kFieldeditListWindow);
}

// Whether the name is one of the set-ups the fielding restrictions allow.
bool AllowedUnderRestrictions(const char* pszName)
{
    return strstr(pszName, "open") != NULL || strstr(pszName, "custom") != NULL;
}

// The set-up a row names: its id, or -1 when the text names none of the block.
int SetupOfRow(const FeButton* psRow)
{
    const char* pszText = FeButtonGetText(psRow);
    if (pszText == NULL || pszText[0] == '\0')
        return -1;
    // The id found is kept only when that set-up's own name matches the row's text, ignoring case;
    // otherwise the row counts as naming none.
    const int iId = FieldSettingFindByName(pszText);
    return PlatStrCaseCmp(FieldSettingGetName(iId), pszText) == 0 ? iId : -1;
}

bool RowEnabled(const FeButton* psRow)
{
    return psRow != NULL && FeButtonGetState(psRow, FES_ENABLED) != 0;
}

}  // namespace

int IgFieldEditorScrollOffset(void)
{
    return s_ucScrollOffset;
}

// Maps a list entry to a position in the block. Both orders are rearrangements of 0..19, so no
// set-up is lost or listed twice. With restrictions the two halves change places: entry 0 gives 10
// and entry 10 gives 0. Without them positions 10..14 come first, then 0..9, then 15..19: entry 3
// gives 13, entry 7 gives 2 and entry 16 stays 16.
int IgFieldEditorEntryPosition(int iEntry, int bRestrictions)
{
    if (bRestrictions)
        return iEntry < 10 ? iEntry + 10 : iEntry - 10;
    if (iEntry < 5)
        return iEntry + 10;
    return iEntry < 15 ? iEntry - 5 : iEntry;
}

void IgFieldPosToScreen(float fX, float fZ, float* pfScreenX, float* pfScreenY)
{
    // One scene unit comes to 0.111 * 160 = 17.76 on the screen. X is subtracted, so the map is
    // mirrored left to right: a fielder at (1, 1) lands at about (108.2, 144.8).
    const float ex = fX * 0.111f, ez = fZ * 0.111f;
    *pfScreenX = kPreviewCentreX - kPreviewScale * ex;
    *pfScreenY = kPreviewCentreY + kPreviewScale * ez;
}

void IgFieldEditorDotPlace(FeButton* psDot, float fX, float fZ)
{
    if (psDot == NULL || (psDot->eType != FEBT_TEXTBUTTON && psDot->eType != FEBT_IMAGEBUTTON))
        return;
    float x = 0.0f, y = 0.0f;
    IgFieldPosToScreen(fX, fZ, &x, &y);
    // Half the dot's size is taken off so that its middle marks the spot. With x = 126 and a width
    // of 8 the left edge is 126 + 80 - 4 = 202.
    psDot->sText.fX = x + kPreviewOffsetX - psDot->sText.fWidth / 2.0f;
    psDot->sText.fY = y + kPreviewOffsetY - psDot->sText.fHeight / 2.0f;
    FeButtonSetState(psDot, FES_DIRTY, true);
}

void IgFieldEditorOpen(FeScreen* psScreen)
{
    s_ucScrollOffset = 0;
    FieldEditorInit();
    IgFieldEditorFillList(psScreen);
    FeWindow* psList = IgFindWindow(psScreen, kFieldeditListWindow);
    FeButton* psFirst = IgFindButton(psList, kFirstRow);
    if (psScreen == NULL || psFirst == NULL)
        return;
    // The screen's window, its focused control and the window's focused id must agree on the first
    // row before the mouse-over goes out.
    psScreen->pCurrentWindow = psList;
    psScreen->pFocusedButton = psFirst;
    psList->usFocusedId = kFirstRow;
    FeButtonSendMsg(psFirst, MsgMouseOver);
}

void IgFieldEditorFillList(FeScreen* psScreen)
{
    FeWindow* psList = IgFindWindow(psScreen, kFieldeditListWindow);
    if (psList == NULL)
        return;
    const int bRestrictions = IgFieldingRestrictionsInForce();
    const int iBlock = FieldSettingBlockForCurrentBowler();
    for (int r = 0; r < kRows; ++r) {
        FeButton* psRow = IgFindButton(psList, kFirstRow + r);
        if (psRow == NULL)
            continue;
        // With no restrictions, the first row at offset 0 is entry 0, position 10; the last row at
        // offset 8 is entry 19, position 19.
        const int iPosition = IgFieldEditorEntryPosition(r + s_ucScrollOffset, bRestrictions);
        const char* pszName = FieldSettingGetName(iBlock + iPosition);
        IgButtonSetText(psRow, pszName);
        IgButtonSetEnabled(psRow, !bRestrictions || AllowedUnderRestrictions(pszName));
    }
}

void IgFieldEditorFocus(FeButton* psRow)
{
    const int c = FeButtonGetId(psRow);
    FeWindow* psList = ListWindow();
    // Under restrictions the arrow closes at row 19, the tenth row: at offset 0 the rows down to
    // there hold positions 10..19. Otherwise it closes only with the last entry in focus.
    const bool bDownOpen = IgFieldingRestrictionsInForce() ? c != 19 : !(s_ucScrollOffset == kMaxScroll && c == kLastRow);
    IgButtonSetEnabled(IgFindButton(psList, kScrollDown), bDownOpen);
    IgButtonSetEnabled(IgFindButton(psList, kScrollUp), !(s_ucScrollOffset == 0 && c == kFirstRow));
    IgFieldEditorShowSetup(psRow);
}

void IgFieldEditorShowSetup(FeButton* psRow)
{
    if (psRow == NULL)
        return;
    const int iId = SetupOfRow(psRow);
    if (iId >= 0) {
        // A custom field's fielders come as their grid spots' places in the scene, so they
        // stand on the same map, at the same scale, as a set-up's from its file.
        const int iPosition = iId - FieldSettingBlockForCurrentBowler();
        FeWindow* psPreview = IgFindWindow(EditorScreen(), kPreviewWindow);
        for (int i = 0; i < kPreviewFielders; ++i) {
            // The first missing position ends the loop, and the dots from there on keep their
            // earlier places.
            const S_FieldSettingRecord* ps = FieldEditorGetFielderPos(iPosition, i);
            if (ps == NULL)
                break;
            IgFieldEditorDotPlace(IgFindButton(psPreview, i), ps->rX, ps->rZ);
        }
        if (FieldSettingIsCustom(iId))
            FieldEditorApplySetting(iId);
    }
    OnMouseOver(psRow);
}

void IgFieldEditorUp(FeButton* psRow)
{
    if (s_ucScrollOffset > 0)
        --s_ucScrollOffset;
    // The focus stays on the same row while the texts move under it, so the list is refilled
    // before IgFieldEditorFocus reads the row's new text for the preview.
    IgFieldEditorFillList(EditorScreen());
    IgFieldEditorFocus(psRow);
}

void IgFieldEditorDown(FeButton* psRow)
{
    // Under restrictions a row whose down neighbour is the first row does not scroll: the focused
    // control gets an up press instead and the offset keeps its value.
    if (IgFieldingRestrictionsInForce() && FeButtonGetNeighbourId(psRow, FEDIR_DOWN) == kFirstRow) {
        FeScreen* psScreen = EditorScreen();
        FeButton* psFocus = psScreen != NULL ? psScreen->pFocusedButton : NULL;
        if (psFocus != NULL)
            FeButtonSendMsg(psFocus, MsgUpPress);
        return;
    }
    // Scrolls at least once and goes on while the row holds a disabled set-up, so one press can
    // move the list several entries. The offset's limit ends the loop even if the row is still
    // disabled.
    do {
        if (s_ucScrollOffset < kMaxScroll)
            ++s_ucScrollOffset;
        IgFieldEditorFillList(EditorScreen());
        IgFieldEditorFocus(psRow);
    } while (!RowEnabled(psRow) && s_ucScrollOffset < kMaxScroll);
}

void IgFieldEditorChoose(FeButton* psRow)
{
    const char* pszName = FeButtonGetText(psRow);
    if (pszName == NULL)
        pszName = "";
    char szText[160];
    // Tested before the question is put, so a refused set-up leaves the bowler's present one in
    // place.
    if (FieldEditorTooManyOutfield()) {
        snprintf(szText, sizeof(szText), "setup %s has too many fielders in the outfield", pszName);
        FeMessageBox(szText, "ok", NULL, NULL);
        return;
    }
    snprintf(szText, sizeof(szText), "select fielding setup %s?", pszName);
    if (FeMessageBox(szText, "yes", "no", NULL) == 1) {
        FieldingSetFieldChanged(1);
        FieldSettingSetForCurrentBowler(FieldSettingFindByName(pszName));
        IgSetCurrentScreen_(kFieldeditPauseScreen);
    }
    GameAudioSetPendingEvent(kAudioFieldChosen);
}

// ---------------------------------------------------------------------------------------
// The list's handlers.

int OnIgeFillFieldEditor(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    FeWindow* psMap = IgFindWindow(psScreen, kMapWindow);
    if (psMap != NULL)
        FeWindowSetTexture(psMap, IgFieldingRestrictionsInForce() ? "spider2" : "spider");
    IgFieldEditorOpen(psScreen);
    return FE_HANDLED;
}

int OnIgeFieldEditorOver(void* pTarget)
{
    IgFieldEditorFocus((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeFieldEditorX(void* pTarget)
{
    IgFieldEditorChoose((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeFieldEditorDown(void* pTarget)
{
    IgFieldEditorDown((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeFieldEditorUp(void* pTarget)
{
    IgFieldEditorUp((FeButton*)pTarget);
    return FE_HANDLED;
}
