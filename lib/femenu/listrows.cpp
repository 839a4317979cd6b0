// Rows of list controls: the row mark-up read into cells by the full parser and the plain
// one, and the comparison that sorts rows by a column. Row texts come from layouts and from
// the game's own texts: a row is read from a bounded copy, a field's codes never take the
// text past the field's end, and every cell of a row is made, with an empty text where the
// row has no field for it.
#include <cstdlib>
#include <cstring>

#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/system/log/log.h"

namespace {

constexpr size_t kCodeLength = 3;
constexpr uint32_t kCellTextSize = 14;
constexpr float kCellLayerDepth = 0.5f;
constexpr RwRGBA kCellBackColour = {128, 128, 128, 0};
constexpr RwRGBA kCellTextColour = {255, 255, 255, 255};
constexpr int kDefaultAlign = 1;

// What a field's codes ask for.
struct S_CellStyle {
    int iAlign = kDefaultAlign;
    int iFont = 0;          // 0, 1 or 2: the first, second or third font
    bool bHover = true;     // bound to the pointer and the cursor
    bool bWholeRow = false; // as wide as the list
};

// One code group: the codes tried in order, upper and lower case, and what each sets.
struct S_Code {
    const char* pszUpper;
    const char* pszLower;
    int iValue;
};
constexpr S_Code kasAlignCodes[] = {{"@AL", "@al", 0}, {"@AR", "@ar", 2}, {"@AC", "@ac", 1}};
constexpr S_Code kasFontCodes[] = {{"@F2", "@f2", 1}, {"@F3", "@f3", 2}, {"@F1", "@f1", 0}};
constexpr S_Code kasHoverCodes[] = {{"@-H", "@-h", 0}};
constexpr S_Code kasWidthCodes[] = {{"@LN", "@ln", 1}};

// The value of the first code of the group that the field holds, or -1.
template <size_t N>
int FindCode(const char* pszField, const S_Code (&asCodes)[N])
{
    for (const S_Code& s : asCodes)
        if (strstr(pszField, s.pszUpper) != NULL || strstr(pszField, s.pszLower) != NULL)
            return s.iValue;
    return -1;
}

// The full parser's codes, searched over the whole field; one group matched drops three
// characters from the start of the text shown.
const char* ReadFullCodes(const char* pszField, S_CellStyle* psStyle)
{
    size_t uSkip = 0;
    const int iAlign = FindCode(pszField, kasAlignCodes);
    if (iAlign >= 0)
        psStyle->iAlign = iAlign, uSkip += kCodeLength;
    const int iFont = FindCode(pszField, kasFontCodes);
    if (iFont >= 0)
        psStyle->iFont = iFont, uSkip += kCodeLength;
    if (FindCode(pszField, kasHoverCodes) >= 0)
        psStyle->bHover = false, uSkip += kCodeLength;
    if (FindCode(pszField, kasWidthCodes) >= 0)
        psStyle->bWholeRow = true, uSkip += kCodeLength;
    const size_t uLength = strlen(pszField);
    return pszField + (uSkip < uLength ? uSkip : uLength);
}

// The plain parser's codes: an alignment code at the field's start only.
const char* ReadPlainCodes(const char* pszField, S_CellStyle* psStyle)
{
    if (pszField[0] != '@')
        return pszField;
    for (const S_Code& s : kasAlignCodes) {
        if (strncmp(pszField, s.pszUpper, kCodeLength) == 0 || strncmp(pszField, s.pszLower, kCodeLength) == 0) {
            psStyle->iAlign = s.iValue;
            return pszField + kCodeLength;
        }
    }
    return pszField;
}

// A column's cells end where the next column starts; the last column's at the list's width.
float ColumnWidth(const FeListControl* psList, int iColumn)
{
    const int32_t iEnd = iColumn + 1 < psList->iColumns && iColumn + 1 < kFeListColumns
                             ? psList->aiColumnX[iColumn + 1]
                             : psList->iWidth;
    return (float)(iEnd - psList->aiColumnX[iColumn]);
}

// Makes cell c of a row: a text control with the list's next id, the style's alignment and
// font, the list's pointer bindings (or the default ones) unless the style drops them.
void MakeCell(FeListControl* psList, FeButton* psCell, int iColumn, const char* pszText, const S_CellStyle& sStyle,
              Rt2dFont* pFont, float fHeight)
{
    FeTextButtonInit(psCell, (uint16_t)psList->iNextCellId);
    ++psList->iNextCellId;
    FeTextButtonData& s = psCell->sText;
    s.iAlign = sStyle.iAlign;
    FeButtonSetText(psCell, pszText);
    s.pPath = Rt2dPathCreate();
    s.uFlags |= FEBF_DIRTY | FEBF_ENABLED | FEBF_VISIBLE;
    s.uFlags = (s.uFlags & ~FEBF_SIZE_MASK) | (kCellTextSize << FEBF_SIZE_SHIFT);
    s.fHeight = fHeight;
    s.fWidth = sStyle.bWholeRow ? (float)psList->iWidth : ColumnWidth(psList, iColumn);
    s.fDepth = kCellLayerDepth;
    s.sBackColour = kCellBackColour;
    s.sTextColour = kCellTextColour;
    s.pFont = pFont;
    if (!sStyle.bHover)
        return;
    const FeImp* psOver = FeImpListFind(psList->pImps, MsgMouseOver);
    const FeImp* psOff = FeImpListFind(psList->pImps, MsgMouseOff);
    ImpAddImpEx(&s.psHandlers, MsgMouseOver, psOver != NULL ? FeImpGetHandler(psOver) : FeButtonOnMouseOver);
    ImpAddImpEx(&s.psHandlers, MsgMouseOff, psOff != NULL ? FeImpGetHandler(psOff) : FeButtonOnMouseOff);
    FeButtonSendMsg(psCell, MsgMouseOff);
}

// A row of the list's column count, its cells made from the text's fields (consecutive
// separators count as one) by the parser's reading of codes.
FeListLine* MakeLine(FeListControl* psList, const char* pszText, Rt2dFont* const apFonts[3], bool bFull,
                     int iUserValue)
{
    if (psList == NULL)
        return NULL;
    FeListLine* psLine = (FeListLine*)RwMalloc(sizeof(FeListLine));
    if (psLine == NULL) {
        LogPrintf("Error : (CreateTextLine) : Unable to allocate TextNode\n");
        return NULL;
    }
    memset(psLine, 0, sizeof(*psLine));
    const int iCells = psList->iColumns < 0 ? 0 : psList->iColumns > kFeListColumns ? kFeListColumns : psList->iColumns;
    if (iCells > 0) {
        psLine->pCells = (FeButton*)RwMalloc(sizeof(FeButton) * (size_t)iCells);
        if (psLine->pCells == NULL) {
            LogPrintf("Error : (CreateTextLine) : Unable to allocate space for text buttons\n");
            RwFree(psLine);
            return NULL;
        }
        memset(psLine->pCells, 0, sizeof(FeButton) * (size_t)iCells);
    }
    psLine->iCellCount = iCells;
    psLine->iUserValue = iUserValue;
    psLine->pOwner = psList;

    char szRow[kFeListRowBytes];
    if (!FeCopyText(szRow, sizeof(szRow), pszText))
        LogPrintf("Error : (CreateTextLine) : a row is cut to %d characters\n", kFeListRowBytes - 1);
    const float fHeight = bFull && psList->miLineHeight > kFeListCellCap ? (float)kFeListCellCap
                                                                          : (float)psList->miLineHeight;
    char* p = szRow;
    for (int c = 0; c < iCells; ++c) {
        while (*p == '|')
            ++p;
        char* pszField = p;
        while (*p != '\0' && *p != '|')
            ++p;
        if (*p == '|')
            *p++ = '\0';
        S_CellStyle sStyle;
        const char* pszShown = bFull ? ReadFullCodes(pszField, &sStyle) : ReadPlainCodes(pszField, &sStyle);
        MakeCell(psList, &psLine->pCells[c], c, pszShown, sStyle, apFonts[sStyle.iFont], fHeight);
    }
    return psLine;
}

// The text after the first point, or else after the first blank, without the blanks that
// follow: where a surname starts.
const char* SurnameOf(const char* pszText)
{
    const char* p = strchr(pszText, '.');
    if (p == NULL)
        p = strchr(pszText, ' ');
    p = p != NULL ? p + 1 : pszText;
    while (*p == ' ')
        ++p;
    return p;
}

template <class T>
int Sign(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

const char* CellText(const FeListLine* psLine, int iColumn)
{
    if (psLine == NULL || iColumn < 0 || iColumn >= psLine->iCellCount)
        return "";
    const char* psz = FeButtonGetText(&psLine->pCells[iColumn]);
    return psz != NULL ? psz : "";
}

}  // namespace

FeListLine* CreateTextLine(FeListControl* psList, const char* pszText, Rt2dFont* pFont1, Rt2dFont* pFont2,
                           Rt2dFont* pFont3, int iUserValue)
{
    Rt2dFont* const apFonts[3] = {pFont1, pFont2, pFont3};
    return MakeLine(psList, pszText, apFonts, true, iUserValue);
}

FeListLine* CreateTextLineSimple(FeListControl* psList, const char* pszText, Rt2dFont* pFont, int iUserValue)
{
    Rt2dFont* const apFonts[3] = {pFont, pFont, pFont};
    return MakeLine(psList, pszText, apFonts, false, iUserValue);
}

int FeListLineCompare(const FeListLine* psA, const FeListLine* psB, int iColumn)
{
    const char* pszA = CellText(psA, iColumn);
    const char* pszB = CellText(psB, iColumn);
    const bool bDigitA = pszA[0] >= '0' && pszA[0] <= '9';
    const bool bDigitB = pszB[0] >= '0' && pszB[0] <= '9';
    if (bDigitA && bDigitB) {
        if (strchr(pszA, '.') != NULL)
            return Sign(strtod(pszA, NULL), strtod(pszB, NULL));
        return Sign(strtol(pszA, NULL, 10), strtol(pszB, NULL, 10));
    }
    return FeCompareNoCase(SurnameOf(pszA), SurnameOf(pszB));
}
