// List controls: the scrolling tables of the menus. A list holds rows of cells (text
// controls), a cursor that is one cell or a whole row, and the bindings of the list-message
// names; it answers the pad's moves itself when it has no binding of its own.
#include <cstring>
#include <vector>

#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kCellFrameSeconds = 0.1f;
// Positions in a list count downwards from the top while cells are placed counting upwards, so
// each y is turned over by subtracting it from this height: a row at 100 is placed at 380.
constexpr float kListsLayoutHeight = 480.0f;
constexpr int kCellCallbackColumns = 19;  // the last column is not shown to the callback
constexpr float kSliderLayerDepth = 0.3f;
constexpr RwRGBA kSliderFillColour = {255, 255, 255, 255};

// One callback shared by all lists, not kept per list; NULL means cells are drawn as they stand.
FeListCellFn g_pfnCellCallback;

// Every mode other than FELIST_LINE counts as the single-cell cursor.
bool IsCursorRowMode(const FeListControl* psList)
{
    return psList->iCursorMode == FELIST_LINE;
}

// Must run before the cursor or the row order changes, because the cells to notify are looked up
// from the cursor's present indices.
void Unhighlight(FeListControl* psList)
{
    if (IsCursorRowMode(psList))
        FeListControlUnhighlightLine(psList, &psList->sCursor);
    else
        FeListControlUnhighlightCell(psList, &psList->sCursor);
}

// The counterpart of Unhighlight, called once the cursor holds its new place. A cursor that is
// still at -1 is filtered out by the validity check, so a list without a cursor highlights
// nothing.
void ListsHighlight(FeListControl* psList)
{
    if (IsCursorRowMode(psList))
        FeListControlHighlightLine(psList, &psList->sCursor);
    else
        FeListControlHighlightCell(psList, &psList->sCursor);
}

// A valid cursor is only known not to be negative, so its line can still lie past the last row;
// the lookup then gives NULL and no message goes out.
void SendToLine(FeListControl* psList, const FeListCursor* psCursor, int iMsg)
{
    if (psList == NULL || psCursor == NULL || !FeListCursorIsValid(psCursor))
        return;
    FeListLine* psLine = FeListControlGetLine(psList, psCursor->iLine);
    if (psLine == NULL)
        return;
    for (int c = 0; c < psLine->iCellCount; ++c)
        FeButtonSendMsg(&psLine->pCells[c], iMsg);
}

void SendToCell(FeListControl* psList, const FeListCursor* psCursor, int iMsg)
{
    if (psList == NULL || psCursor == NULL || !FeListCursorIsValid(psCursor))
        return;
    FeButtonSendMsg(FeListControlGetCell(psList, psCursor->iColumn, psCursor->iLine), iMsg);
}

// Appends the row (made by either parser) to the list's rows.
int AppendLine(FeListControl* psList, FeListLine* psLine)
{
    if (psLine == NULL)
        return 0;
    // The first row also resets the scroll position, so an emptied list starts again from its top.
    // Later rows are linked behind the last one, found by walking the whole chain.
    if (psList->pLines == NULL) {
        psList->pLines = psLine;
        psList->uFirstLine = 0;
        psList->uLineCount = 1;
        return 0;
    }
    FeListLine* psLast = psList->pLines;
    while (psLast->pNext != NULL)
        psLast = psLast->pNext;
    psLast->pNext = psLine;
    ++psList->uLineCount;
    return 0;
}

// Columns outside the array read as 0, so a first visible column that is out of range cannot lead
// to a read past aiColumnX.
int32_t ColumnStart(const FeListControl* psList, int iColumn)
{
    return iColumn >= 0 && iColumn < kFeListColumns ? psList->aiColumnX[iColumn] : 0;
}

// Whether column c ends inside the list's width, measured from the first visible column.
// A column's end is the next column's start; the last column (and column 19, which has no
// next) is measured by its own start, so that it is drawn while it starts inside the width.
bool PassesRightEdge(const FeListControl* psList, int iColumn)
{
    const bool bLast = iColumn + 1 >= psList->iColumns || iColumn + 1 >= kFeListColumns;
    const int32_t iEnd = ColumnStart(psList, bLast ? iColumn : iColumn + 1);
    // The difference is taken as unsigned, so a column that ends left of the first visible one
    // becomes a huge span and fails the test. With columns at 0, 100 and 250 and a width of 300,
    // column 1 spans 250 and passes; the last column is measured by its start, also 250.
    const uint32_t uSpan = (uint32_t)(iEnd - ColumnStart(psList, psList->iFirstColumn));
    return uSpan < (uint32_t)(psList->iWidth - ColumnStart(psList, 0));
}

// The width lives in a different member for each control type, so eType must be tested before
// reading it. A type not listed counts as 0 wide and so is never taken for a whole-row cell.
float CellWidth(const FeButton* psCell)
{
    switch (psCell->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        return psCell->sText.fWidth;
    case FEBT_SLIDER:
        return psCell->sSlider.fLength;
    case FEBT_TOGGLEBUTTON:
        return psCell->sToggle.fWidth;
    case FEBT_TEXTENTRY:
        return psCell->sEntry.fWidth;
    default:
        return 0.0f;
    }
}

void PlaceCell(FeButton* psCell, int iX, int iY)
{
    FeButtonSetPosition(psCell, (uint16_t)iX, (uint16_t)iY);
}

// The x of a column's cells: the first column's start plus the column's distance from the
// first visible column (as a 16-bit difference).
int ColumnX(const FeListControl* psList, int iColumn)
{
    // With columns at 10, 110 and 260, a list at x 50 and column 1 first, column 2 gets the offset
    // 150 and lands at 210, while column 1 lands at 60, the place column 0 has when nothing is
    // scrolled.
    const int16_t sOffset = (int16_t)(ColumnStart(psList, iColumn) - ColumnStart(psList, psList->iFirstColumn));
    return psList->iX + ColumnStart(psList, 0) + sOffset;
}

void RenderHeader(FeListControl* psList)
{
    FeListLine* psHeader = psList->pHeader;
    if (psHeader == NULL || psHeader->pCells == NULL)
        return;
    // The header sits one line height above the first row. For a list at 100 with lines of 20 it
    // is placed at 480 - 80 = 400, and a first row without offset at 380.
    const int iY = (int)kListsLayoutHeight - (psList->iY - psList->miLineHeight);
    for (int c = psList->iFirstColumn < 0 ? 0 : psList->iFirstColumn;
         c < psList->iColumns && c < psHeader->iCellCount; ++c) {
        if (!PassesRightEdge(psList, c))
            continue;
        FeButton* psCell = &psHeader->pCells[c];
        PlaceCell(psCell, ColumnX(psList, c), iY);
        FeButtonRender(psCell, kCellFrameSeconds);
    }
}

void RenderRows(FeListControl* psList)
{
    // A cell within 10 units of the list's width is treated as spanning the row. Cells made with
    // the whole-row code are as wide as the list and so always qualify.
    const float fWide = (float)(psList->iWidth - 10);
    int iRowY = psList->iY + psList->iRowOffset;
    uint32_t uIndex = 0;
    for (FeListLine* psLine = psList->pLines; psLine != NULL; psLine = psLine->pNext, ++uIndex) {
        // The row position advances only for rows that get drawn. Rows scrolled off the top
        // therefore take up no space, and once one row fails the height test all later ones fail
        // it too, as iRowY no longer moves.
        if (uIndex < psList->uFirstLine || iRowY + psList->miLineHeight >= psList->iY + (int)psList->uVisibleHeight ||
            psLine->pCells == NULL)
            continue;
        for (int c = psList->iFirstColumn < 0 ? 0 : psList->iFirstColumn; c < psLine->iCellCount; ++c) {
            FeButton* psCell = &psLine->pCells[c];
            const float fWidth = CellWidth(psCell);
            // A column that does not fit is left out, unless its cell spans the row: such a cell
            // is drawn even though its column's end may lie outside the width.
            if (!PassesRightEdge(psList, c) && fWidth < fWide) {
                // The parked position replaces the one left from an earlier draw, when the column
                // may still have been visible.
                PlaceCell(psCell, (int)kFeListParked, (int)kFeListParked);
                continue;
            }
            PlaceCell(psCell, ColumnX(psList, c), (int)kListsLayoutHeight - iRowY);
            // Runs after placing and before drawing, so what the callback changes in the cell
            // shows in this same draw. Header cells do not pass through here.
            if (c < kCellCallbackColumns && g_pfnCellCallback != NULL)
                g_pfnCellCallback(psCell);
            FeButtonRender(psCell, kCellFrameSeconds);
            // A cell that spans the row covers the columns to its right, so the rest of the row is
            // not placed or drawn.
            if (fWidth >= fWide)
                break;
        }
        iRowY += psList->miLineHeight;
    }
}

FeListLine* FirstCellLine(FeListControl* psList)
{
    return FeListControlGetLine(psList, psList->sCursor.iLine);
}

}  // namespace

FeListControl* FeListControlCreate(int iX, int iY, int iWidth, int iVisibleHeight, int iColumns)
{
    FeListControl* psList = (FeListControl*)RwMalloc(sizeof(FeListControl));
    if (psList == NULL) {
        LogPrintf("Error : Unable to malloc memory for FeListControl\n");
        return NULL;
    }
    // The zeroed state matters later: no rows, no bindings, inactive, and sort column 0 with
    // descending order, so that a first sort on column 0 flips to ascending.
    memset(psList, 0, sizeof(*psList));
    psList->iX = iX;
    psList->iY = iY;
    psList->iWidth = iWidth;
    psList->uVisibleHeight = (uint32_t)iVisibleHeight;
    // The column count is held to the size of aiColumnX; the cursor's rightmost column and the
    // number of cells in each row follow from it.
    psList->iColumns = iColumns < 0 ? 0 : iColumns > kFeListColumns ? kFeListColumns : iColumns;
    FeListCursorReset(&psList->sCursor);
    psList->iVisible = 1;
    return psList;
}

void FeListControlDestroy(FeListControl* psList)
{
    // Later lists first: gather the chain, then free it from its end.
    std::vector<FeListControl*> apsChain;
    for (FeListControl* ps = psList; ps != NULL; ps = ps->pNextList)
        apsChain.push_back(ps);
    for (auto it = apsChain.rbegin(); it != apsChain.rend(); ++it) {
        FeListControl* ps = *it;
        // Rows and header go before the list itself, because freeing a row writes to its owner's
        // header pointer or row count.
        FeListLineFree(ps->pHeader);
        ps->pHeader = NULL;
        FeListLineFree(ps->pLines);
        ps->pLines = NULL;
        FeImpListFree(ps->pImps);
        RwFree(ps);
    }
}

// Links a list to the end of the chain. A list already in it, including the last one, is left
// alone, since linking it again would close the chain into a loop. Lists already hanging from
// psList come along with it.
void FeListControlAppend(FeListControl* psFirst, FeListControl* psList)
{
    if (psFirst == NULL || psList == NULL)
        return;
    FeListControl* psLast = psFirst;
    while (psLast->pNextList != NULL) {
        if (psLast == psList)
            return;  // already in the chain
        psLast = psLast->pNextList;
    }
    if (psLast != psList)
        psLast->pNextList = psList;
}

// Set the columns before adding rows: a cell's width is worked out from these positions when its
// row is made and is not updated here. Positions beyond the given count become 0, and iColumns
// stays as it was at creation.
int FeListControlSetColumns(FeListControl* psList, const int32_t* piXs, int iCount)
{
    if (psList == NULL)
        return 0;
    memset(psList->aiColumnX, 0, sizeof(psList->aiColumnX));
    const int iStored = piXs == NULL || iCount < 0 ? 0 : iCount > kFeListColumns ? kFeListColumns : iCount;
    for (int i = 0; i < iStored; ++i)
        psList->aiColumnX[i] = piXs[i];
    return iStored;
}

// The answer -1 means only that there is no list. A row that could not be allocated is logged by
// the row maker, leaves the list as it was and still gives 0.
int FeListControlAddLine(FeListControl* psList, const char* pszText, Rt2dFont* pFont1, Rt2dFont* pFont2,
                         Rt2dFont* pFont3, int iUserValue)
{
    if (psList == NULL)
        return -1;
    return AppendLine(psList, CreateTextLine(psList, pszText, pFont1, pFont2, pFont3, iUserValue));
}

int FeListControlAddPlainLine(FeListControl* psList, const char* pszText, Rt2dFont* pFont, int iUserValue)
{
    if (psList == NULL)
        return -1;
    return AppendLine(psList, CreateTextLineSimple(psList, pszText, pFont, iUserValue));
}

int FeListControlSetHeader(FeListControl* psList, const char* pszText, Rt2dFont* pFont)
{
    if (psList == NULL)
        return -1;
    // The old header is freed first, which also clears pHeader through the owner. The new one is a
    // plain row that is not linked into pLines or counted in uLineCount.
    FeListLineFree(psList->pHeader);
    psList->pHeader = CreateTextLineSimple(psList, pszText, pFont, 0);
    return 0;
}

// Header, columns, bindings, sort state and the running cell id are kept. The cursor becomes -1,
// and from there moving down is refused until the cursor is set again or the list is activated.
void FeListControlClear(FeListControl* psList)
{
    if (psList == NULL)
        return;
    FeListLineFree(psList->pLines);
    psList->pLines = NULL;
    FeListCursorReset(&psList->sCursor);
    psList->uLineCount = 0;
    psList->uFirstLine = 0;
}

// Frees the given row and every row linked after it, so a single row must be unlinked before it is
// passed here. The owner's pLines is not touched; a caller that frees the list's rows has to clear
// it.
void FeListLineFree(FeListLine* psLine)
{
    while (psLine != NULL) {
        // The next row and the owner are read now because the row's memory is gone by the end of
        // the pass.
        FeListLine* psNext = psLine->pNext;
        FeListControl* psOwner = psLine->pOwner;
        if (psLine->pCells != NULL) {
            for (int c = 0; c < psLine->iCellCount; ++c)
                FeButtonClear(&psLine->pCells[c]);
            RwFree(psLine->pCells);
        }
        if (psOwner != NULL) {
            // The header was never counted, so freeing it only clears the pointer. For other rows
            // the test against 0 keeps the unsigned count from wrapping.
            if (psOwner->pHeader == psLine)
                psOwner->pHeader = NULL;
            else if (psOwner->uLineCount > 0)
                --psOwner->uLineCount;
        }
        RwFree(psLine);
        psLine = psNext;
    }
}

uint32_t FeListControlGetVisibleLineCount(const FeListControl* psList)
{
    if (psList == NULL)
        return 0;
    // Guards the division below. Only whole lines count: a height of 110 with lines of 20 gives 5.
    if (psList->miLineHeight == 0) {
        LogPrintf("Warning : (FeListControlGetVisibleLineCount) : ppControl->miLineHeight == 0\n");
        return 0;
    }
    return psList->uVisibleHeight / (uint32_t)psList->miLineHeight;
}

int FeListControlIsAtTop(const FeListControl* psList)
{
    return psList == NULL || psList->uFirstLine == 0;
}

int FeListControlIsAtBottom(const FeListControl* psList)
{
    if (psList == NULL)
        return 1;
    // Reaching the row count, rather than equalling count - visible, which wraps when the
    // rows are fewer than the visible lines.
    return (uint64_t)psList->uFirstLine + FeListControlGetVisibleLineCount(psList) >= psList->uLineCount;
}

FeListLine* FeListControlGetLine(const FeListControl* psList, int iLine)
{
    if (psList == NULL || iLine < 0)
        return NULL;
    FeListLine* psLine = psList->pLines;
    for (int i = 0; i < iLine && psLine != NULL; ++i)
        psLine = psLine->pNext;
    return psLine;
}

// The value belongs to the row, so the column plays no part. The -1 for a missing row cannot be
// told apart from a stored value of -1.
int FeListControlGetLineValue(const FeListControl* psList, int iColumn, int iLine)
{
    (void)iColumn;
    const FeListLine* psLine = FeListControlGetLine(psList, iLine);
    return psLine != NULL ? psLine->iUserValue : -1;
}

FeButton* FeListControlGetCell(const FeListControl* psList, int iColumn, int iLine)
{
    FeListLine* psLine = FeListControlGetLine(psList, iLine);
    if (psLine == NULL || psLine->pCells == NULL || iColumn < 0 || iColumn >= psLine->iCellCount)
        return NULL;
    return &psLine->pCells[iColumn];
}

FeButton* FeListControlGetCursorCell(const FeListControl* psList)
{
    return psList != NULL ? FeListControlGetCell(psList, psList->sCursor.iColumn, psList->sCursor.iLine) : NULL;
}

// Only stores the indices: no highlight messages are sent, the view does not scroll and the range
// is not checked.
void FeListControlSetCursor(FeListControl* psList, int iColumn, int iLine)
{
    if (psList == NULL)
        return;
    psList->sCursor.iColumn = iColumn;
    psList->sCursor.iLine = iLine;
}

// Tests only for negative indices. Whether the cell exists in a given list is settled by the
// lookup.
int FeListCursorIsValid(const FeListCursor* psCursor)
{
    return psCursor != NULL && psCursor->iColumn >= 0 && psCursor->iLine >= 0;
}

void FeListCursorReset(FeListCursor* psCursor)
{
    if (psCursor == NULL)
        return;
    psCursor->iColumn = -1;
    psCursor->iLine = -1;
}

void FeListControlHighlightCell(FeListControl* psList, const FeListCursor* psCursor)
{
    SendToCell(psList, psCursor, MsgMouseOver);
}

void FeListControlUnhighlightCell(FeListControl* psList, const FeListCursor* psCursor)
{
    SendToCell(psList, psCursor, MsgMouseOff);
}

void FeListControlHighlightLine(FeListControl* psList, const FeListCursor* psCursor)
{
    SendToLine(psList, psCursor, MsgMouseOver);
}

void FeListControlUnhighlightLine(FeListControl* psList, const FeListCursor* psCursor)
{
    SendToLine(psList, psCursor, MsgMouseOff);
}

// The row stays selectable by the cursor. Its first cell's state also decides whether
// FeListControlSendMsg passes a bound MsgXPress on to the handler.
int FeListControlDisableLine(FeListControl* psList, int n)
{
    FeListLine* psLine = FeListControlGetLine(psList, n);
    if (psLine == NULL)
        return -1;
    LogPrintf("line : %d\n", n);
    for (int c = 0; c < psLine->iCellCount; ++c)
        FeButtonDisable(&psLine->pCells[c]);
    return 0;
}

int FeListControlEnableLine(FeListControl* psList, int n)
{
    FeListLine* psLine = FeListControlGetLine(psList, n);
    if (psLine == NULL)
        return -1;
    for (int c = 0; c < psLine->iCellCount; ++c)
        FeButtonEnable(&psLine->pCells[c]);
    return 0;
}

void FeListControlSetLineColour(FeListControl* psList, int n, const RwRGBA* psColour)
{
    FeListLine* psLine = FeListControlGetLine(psList, n);
    if (psLine == NULL || psColour == NULL)
        return;
    for (int c = 0; c < psLine->iCellCount; ++c) {
        FeButton* psCell = &psLine->pCells[c];
        // Only these two types keep their colour in sText; other controls in the row, such as
        // sliders, are passed over.
        if (psCell->eType == FEBT_TEXTBUTTON || psCell->eType == FEBT_IMAGEBUTTON)
            psCell->sText.sTextColour = *psColour;
    }
}

void FeListControlSetLineTextColour(FeListControl* psList, int n, const RwRGBA* psColour,
                                    FeShadowFontTestFn pfnTest)
{
    FeListLine* psLine = FeListControlGetLine(psList, n);
    if (psLine == NULL || psColour == NULL)
        return;
    for (int c = 0; c < psLine->iCellCount; ++c) {
        FeButton* psCell = &psLine->pCells[c];
        // Cells made with the hover code switched off have no MsgMouseOver binding, so they keep
        // their own colour.
        if (psCell->eType != FEBT_TEXTBUTTON || FeImpListFind(psCell->sText.psHandlers, MsgMouseOver) == NULL)
            continue;
        // Without a test function every font is accepted; with one, only cells whose font passes
        // it are recoloured.
        if (pfnTest == NULL || pfnTest(psCell->sText.pFont))
            psCell->sText.sTextColour = *psColour;
    }
}

void FeListControlSetCellSlider(FeListControl* psList, const FeListCursor* psCursor, int iMin, int iMax,
                                int iValue, const char* pszTexture)
{
    if (psList == NULL || !FeListCursorIsValid(psCursor))
        return;
    FeButton* psCell = FeListControlGetCell(psList, psCursor->iColumn, psCursor->iLine);
    if (psCell == NULL)
        return;
    // The id is read before the clear, so the slider can take over the identity of the cell it
    // replaces.
    const int iId = FeButtonGetId(psCell);
    const int iColumn = psCursor->iColumn;
    const bool bLast = iColumn + 1 >= psList->iColumns || iColumn + 1 >= kFeListColumns;
    // The slider fills its column: with columns at 0, 100 and 250 and a list width of 300, column
    // 1 gets 150 and the last column 50.
    const int32_t iEnd = bLast ? psList->iWidth : psList->aiColumnX[iColumn + 1];
    FeButtonClear(psCell);
    FeSliderInit(psCell);
    FeSliderData& s = psCell->sSlider;
    s.iId = iId < 0 ? 0 : iId;
    s.uFlags |= FESF_ENABLED;
    // The minimum shares uFlags with the flag bits, so its field is emptied first. The casts cut
    // it to 16 bits without sign extension: -5 goes in as 0xFFFB. Maximum and value are 16-bit as
    // well, which limits all three to -32768 to 32767.
    s.uFlags = (s.uFlags & ~FESF_MIN_MASK) | (((uint32_t)(uint16_t)(int16_t)iMin << FESF_FIELD_SHIFT) & FESF_MIN_MASK);
    s.sMax = (int16_t)iMax;
    s.sValue = (int16_t)iValue;
    s.sTarget = s.sValue;
    s.fLength = (float)(iEnd - ColumnStart(psList, iColumn));
    s.fThickness = (float)psList->miLineHeight;
    s.fDepth = kSliderLayerDepth;
    s.iDirection = 0;
    s.pfnTick = NULL;
    s.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
    if (s.psFill != NULL) {
        s.psFill->pBrush = Rt2dBrushCreate();
        s.psFill->pPath = Rt2dPathCreate();
        s.psFill->sColour = kSliderFillColour;
        if (s.psFill->pBrush != NULL) {
            // The v coordinates run only from 0 to 0.5, so the fill takes half of the texture's
            // height.
            const RwV2d asUV[4] = {{0.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
            Rt2dBrushSetUV(s.psFill->pBrush, &asUV[0], &asUV[1], &asUV[2], &asUV[3]);
        }
    } else {
        LogPrintf("Error : (FeListControlSetCellSlider) : no memory for the slider's fill\n");
    }
    s.pOutlineBrush = Rt2dBrushCreate();
    s.pOutline = Rt2dPathCreate();
    s.pszTexture = pszTexture != NULL ? FeStrDup(pszTexture) : NULL;
    // Comes last, after the range, value, size and paths have been set.
    FeSliderUpdateShape(psCell);
}

void FeListControlSetCellCallback(FeListCellFn pfnCallback)
{
    g_pfnCellCallback = pfnCallback;
}

int FeListControlActivate(FeListControl* psList)
{
    if (psList == NULL)
        return -1;
    // Clears the highlight at the old cursor before it moves to the first cell. On a new or
    // emptied list the cursor is -1 and nothing is sent.
    Unhighlight(psList);
    psList->sCursor.iColumn = 0;
    psList->sCursor.iLine = 0;
    ListsHighlight(psList);
    psList->iActive = 1;
    return 0;
}

// The cursor keeps its place but loses its highlight, and FeListControlSendMsg then passes this
// list over.
void FeListControlDeactivate(FeListControl* psList)
{
    if (psList == NULL)
        return;
    Unhighlight(psList);
    psList->iActive = 0;
}

// Returns 0 whether or not the cursor moved; at the first column it stays and no messages are
// sent.
int FeListControlCursorLeft(FeListControl* psList)
{
    if (psList == NULL)
        return -1;
    if (psList->sCursor.iColumn - 1 >= 0) {
        Unhighlight(psList);
        --psList->sCursor.iColumn;
        ListsHighlight(psList);
    }
    return 0;
}

int FeListControlCursorRight(FeListControl* psList)
{
    if (psList == NULL)
        return -1;
    if (psList->sCursor.iColumn + 1 < psList->iColumns) {
        Unhighlight(psList);
        ++psList->sCursor.iColumn;
        ListsHighlight(psList);
    }
    return 0;
}

int FeListControlCursorUp(FeListControl* psList)
{
    if (psList == NULL)
        return -1;
    // At the first row, or with no cursor set, the move is refused, which lets the caller tell the
    // end of the list from a completed move.
    if (psList->sCursor.iLine <= 0)
        return FE_REFUSED;
    Unhighlight(psList);
    --psList->sCursor.iLine;
    if (psList->uFirstLine > 0 && (uint32_t)psList->sCursor.iLine < psList->uFirstLine)
        --psList->uFirstLine;
    ListsHighlight(psList);
    return FE_HANDLED;
}

int FeListControlCursorDown(FeListControl* psList)
{
    if (psList == NULL)
        return -1;
    const uint32_t uCount = psList->uLineCount;
    if (psList->sCursor.iLine < 0 || (uint32_t)psList->sCursor.iLine + 1 >= uCount)
        return FE_REFUSED;
    const uint32_t v = FeListControlGetVisibleLineCount(psList);
    Unhighlight(psList);
    const uint32_t uOld = (uint32_t)psList->sCursor.iLine;
    const uint32_t uNew = uOld + 1;
    psList->sCursor.iLine = (int32_t)uNew;
    if (uOld >= v - 1 && uOld >= psList->uFirstLine + v - 1)
        ++psList->uFirstLine;
    if (uNew == uCount - 1 && uCount > v)
        psList->uFirstLine = uCount - v;
    // Keeps the view from running past the final page. With fewer rows than lines the subtraction
    // wraps, as 3 - 10 gives 4294967289, so the limit is never met and the first line stays.
    if (psList->uFirstLine > uCount - v)
        psList->uFirstLine = uCount - v;
    ListsHighlight(psList);
    return FE_HANDLED;
}

// Row mode moves exactly as cell mode does; the difference lies in the highlight helpers, which
// then address the whole row.
int FeListControlLineUp(FeListControl* psList)
{
    return FeListControlCursorUp(psList);
}

int FeListControlLineDown(FeListControl* psList)
{
    return FeListControlCursorDown(psList);
}

int FeListControlSort(FeListControl* psList)
{
    if (psList == NULL)
        return -1;
    const int iColumn = psList->sCursor.iColumn;
    // Sorting the same column again reverses the order, while a new column starts ascending. This
    // is recorded even when the list has no rows to sort.
    psList->iSortAscending = iColumn == psList->iSortColumn ? !psList->iSortAscending : 1;
    psList->iSortColumn = iColumn;
    if (psList->pLines == NULL)
        return -1;
    Unhighlight(psList);
    std::vector<FeListLine*> apsLines;
    for (FeListLine* ps = psList->pLines; ps != NULL; ps = ps->pNext)
        apsLines.push_back(ps);
    const int iWanted = psList->iSortAscending ? 1 : -1;
    for (bool bSwapped = true; bSwapped;) {
        bSwapped = false;
        for (size_t i = 0; i + 1 < apsLines.size(); ++i) {
            // Neighbours are swapped only on the exact result 1 or -1, so rows that compare equal
            // keep their order. Ascending swaps when the first is greater, descending when it is
            // smaller.
            if (FeListLineCompare(apsLines[i], apsLines[i + 1], iColumn) == iWanted) {
                std::swap(apsLines[i], apsLines[i + 1]);
                bSwapped = true;
            }
        }
    }
    // The links are rebuilt from the sorted array, and the last row must end in NULL or walks
    // along the chain would not stop.
    for (size_t i = 0; i < apsLines.size(); ++i)
        apsLines[i]->pNext = i + 1 < apsLines.size() ? apsLines[i + 1] : NULL;
    psList->pLines = apsLines[0];
    // The cursor keeps its line number, not its row, so the highlight may now fall on a different
    // row.
    ListsHighlight(psList);
    return 0;
}

int FeListControlSendMsg(FeListControl* psChain, int iMsg)
{
    FeListControl* psList = psChain;
    // Only the first active list in the chain gets the message; active lists after it do not see
    // it.
    while (psList != NULL && psList->iActive != 1)
        psList = psList->pNextList;
    if (psList == NULL)
        return FE_NOT_HANDLED;
    const FeImp* psBinding = FeImpListFind(psList->pImps, iMsg);
    if (psBinding != NULL) {
        // A press on a row whose first cell is disabled is reported as handled without calling the
        // handler. If the cursor has no row, the handler is still called.
        if (iMsg == MsgXPress) {
            FeListLine* psLine = FirstCellLine(psList);
            if (psLine != NULL && psLine->iCellCount > 0 && FeButtonIsEnabled(&psLine->pCells[0]) == 0)
                return FE_HANDLED;
        }
        return FeCallHandler(FeImpGetHandler(psBinding), psList);
    }
    // Reached only without a binding, so binding a message replaces the built-in move. Up and down
    // pass on a refusal at the list's ends, whereas left, right and sort always count as handled.
    switch (iMsg) {
    case MsgDownPress:
        return IsCursorRowMode(psList) ? FeListControlLineDown(psList) : FeListControlCursorDown(psList);
    case MsgUpPress:
        return IsCursorRowMode(psList) ? FeListControlLineUp(psList) : FeListControlCursorUp(psList);
    case MsgRightPress:
        FeListControlCursorRight(psList);
        return FE_HANDLED;
    case MsgLeftPress:
        FeListControlCursorLeft(psList);
        return FE_HANDLED;
    case MsgSquarePress:
        FeListControlSort(psList);
        return FE_HANDLED;
    default:
        return FE_NOT_HANDLED;
    }
}

void FeListControlRender(FeListControl* psFirst)
{
    // The walk stops at the first hidden list, so lists chained behind it are not drawn either.
    for (FeListControl* psList = psFirst; psList != NULL && psList->iVisible != 0; psList = psList->pNextList) {
        RenderHeader(psList);
        RenderRows(psList);
    }
}
