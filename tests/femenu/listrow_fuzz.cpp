// Fuzzes the list rows' mark-up: the first byte picks the column count (1 to 20) and the
// second the line height, the rest is one row text read by the full parser and the plain
// one; the rows are compared on every column and freed. Whatever the bytes, no read leaves
// the row and every cell made holds a terminated text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"

namespace {

bool StartEngine(void)
{
    if (!RwEngineInit(nullptr, 0, 0x180000))
        return false;
    RwEngineOpenParams sParams = {nullptr};
    if (!RwEngineOpen(&sParams) || !RwEngineStart())
        return false;
    Rt2dOpen(nullptr);
    static uint8_t s_aucPool[1 << 16];
    ZarnMemSysInit(s_aucPool, sizeof(s_aucPool));
    return true;
}

void CheckRow(const FeListLine* psLine, int iColumns)
{
    if (psLine == nullptr)
        return;
    if (psLine->iCellCount != iColumns)
        abort();
    for (int c = 0; c < psLine->iCellCount; ++c) {
        const char* psz = FeButtonGetText(&psLine->pCells[c]);
        if (psz == nullptr || strlen(psz) >= (size_t)kFeListRowBytes)
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    static bool s_bEngine = StartEngine();
    if (!s_bEngine)
        abort();
    if (uSize < 2)
        return 0;
    const int iColumns = 1 + pucData[0] % kFeListColumns;
    const std::string sRow((const char*)pucData + 2, uSize - 2);
    FeListControl* psList = FeListControlCreate(0, 0, 640, 400, iColumns);
    if (psList == nullptr)
        abort();
    int32_t aiXs[kFeListColumns];
    for (int i = 0; i < kFeListColumns; ++i)
        aiXs[i] = i * 30;
    FeListControlSetColumns(psList, aiXs, iColumns);
    psList->miLineHeight = pucData[1];
    Rt2dFont* pFont = nullptr;
    FeListControlAddLine(psList, sRow.c_str(), pFont, pFont, pFont, 1);
    FeListControlAddPlainLine(psList, sRow.c_str(), pFont, 2);
    FeListControlSetHeader(psList, sRow.c_str(), pFont);
    CheckRow(psList->pLines, iColumns);
    CheckRow(psList->pHeader, iColumns);
    for (int c = -1; c <= iColumns; ++c)
        FeListLineCompare(FeListControlGetLine(psList, 0), FeListControlGetLine(psList, 1), c);
    FeListControlActivate(psList);
    FeListControlSort(psList);
    FeListControlDestroy(psList);
    return 0;
}
