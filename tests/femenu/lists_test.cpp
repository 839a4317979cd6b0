// List controls: the row mark-up of both parsers, rows and the header, the visible lines,
// the cursor in both modes, sorting, the list's messages and what the drawing places where.
#include <algorithm>
#include <cstring>
#include <memory>

#include "tests/femenu/draw_standins.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Message handlers are plain functions with no place for a test's own data, so they note their
// calls here, in the order they come.
std::vector<std::string> g_asListCalls;
// This spy and the two below answer FE_HANDLED, so a test can tell a handler that ran from a
// message that was swallowed by looking at the list of calls as well as at the answer.
int ListSpyX(void*)
{
    g_asListCalls.emplace_back("x");
    return FE_HANDLED;
}
int ListSpyOver(void*)
{
    g_asListCalls.emplace_back("over");
    return FE_HANDLED;
}
int ListSpyOff(void*)
{
    g_asListCalls.emplace_back("off");
    return FE_HANDLED;
}

// Filled by NoteListCell, which DrawingPlacesRowsDownwardParksCellsPastTheWidthAndSkipsHiddenRows
// installs as the cell callback to count the cells drawn.
std::vector<int> g_aiCallbackIds;
void NoteListCell(FeButton* psCell)
{
    g_aiCallbackIds.push_back(FeButtonGetId(psCell));
}

// The fixture owns one list, m_psList, and destroys it in TearDown. The logs and the cell callback
// are shared by the whole program, so SetUp resets them for each test.
class ListTest : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        if (HasFatalFailure())
            return;
        DrawLogReset();
        for (Rt2dFont* ps : {&m_sFont1, &m_sFont2, &m_sFont3})
            MenuTestFont(ps);
        g_asListCalls.clear();
        g_aiCallbackIds.clear();
        FeListControlSetCellCallback(nullptr);
    }
    void TearDown() override
    {
        FeListControlDestroy(m_psList);
        // The callback belongs to no single list. Left set, it would go on being called for lists
        // of later tests.
        FeListControlSetCellCallback(nullptr);
        MenuPoolTest::TearDown();
    }
    // A list at (20, 100), 400 wide, showing 100 units, of columns at 0, 100, 200 and 300,
    // rows 20 high.
    FeListControl* MakeList(int iColumns = 4, int iLineHeight = 20)
    {
        FeListControl* ps = FeListControlCreate(20, 100, 400, 100, iColumns);
        const int32_t aiXs[4] = {0, 100, 200, 300};
        // At most four starts exist here, so a list of fewer columns gets just its own:
        // MakeList(1) sets the start 0 alone.
        FeListControlSetColumns(ps, aiXs, iColumns < 4 ? iColumns : 4);
        ps->miLineHeight = iLineHeight;
        // The first list made goes to the fixture. A test that makes another must destroy it
        // itself or append it to the first one's chain.
        if (m_psList == nullptr)
            m_psList = ps;
        return ps;
    }
    // Returns nothing because ASSERT_EQ needs a void function. The rows get the values 0, 1, 2 and
    // so on, starting again at 0 in each call, so a row's value tells where it stood before a
    // sort.
    void AddRows(FeListControl* ps, std::initializer_list<const char*> asRows)
    {
        int iValue = 0;
        for (const char* psz : asRows)
            ASSERT_EQ(FeListControlAddLine(ps, psz, &m_sFont1, &m_sFont2, &m_sFont3, iValue++), 0);
    }
    // The column comes before the row, as in FeListControlGetCell. A cell that is missing or has
    // no text gives "(none)", which keeps it apart from a cell whose text is empty.
    std::string Cell(const FeListControl* ps, int c, int r)
    {
        const FeButton* psCell = FeListControlGetCell(ps, c, r);
        return psCell != nullptr && FeButtonGetText(psCell) != nullptr ? FeButtonGetText(psCell) : "(none)";
    }
    // Joins a column from top to bottom with commas, as in "a,b,c", so one comparison checks the
    // order of the rows.
    std::string Column(const FeListControl* ps, int c)
    {
        std::string s;
        for (uint32_t r = 0; r < ps->uLineCount; ++r)
            s += (r ? "," : "") + Cell(ps, c, (int)r);
        return s;
    }

    // Three separate fonts, so that a cell's font pointer shows which of them a code picked.
    Rt2dFont m_sFont1, m_sFont2, m_sFont3;
    FeListControl* m_psList = nullptr;
};

TEST_F(ListTest, ACreatedListIsEmptyVisibleAndWithoutCursor)
{
    FeListControl* ps = MakeList();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->sCursor.iColumn, -1);
    EXPECT_EQ(ps->sCursor.iLine, -1);
    EXPECT_EQ(ps->iVisible, 1);
    EXPECT_EQ(ps->uLineCount, 0u);
    EXPECT_EQ(ps->pLines, nullptr);
    // The values start at 1, so the twentieth start, at index 19, is 20. The five past the limit
    // are dropped, and the answer is the count that was kept.
    const int32_t aiMany[25] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    EXPECT_EQ(FeListControlSetColumns(ps, aiMany, 25), 20);
    EXPECT_EQ(ps->aiColumnX[19], 20);
    EXPECT_EQ(FeListControlSetColumns(ps, aiMany, 2), 2);
    EXPECT_EQ(ps->aiColumnX[2], 0) << "the starts past the count are cleared";
    EXPECT_EQ(FeListControlAddLine(nullptr, "a", nullptr, nullptr, nullptr, 0), -1);
    EXPECT_EQ(FeListControlAddPlainLine(nullptr, "a", nullptr, 0), -1);
}

TEST_F(ListTest, TheFullParserReadsCodeGroupsAnywhereInAFieldAndDropsThreeCharactersEach)
{
    FeListControl* ps = MakeList();
    // Alignment 0 is left, 1 is centred and 2 is right. A field without codes is centred, uses the
    // first font, reacts to the pointer and is 100 wide, the distance to the next column start.
    const struct {
        const char* pszField;
        const char* pszShown;
        int iAlign;
        Rt2dFont* pFont;
        bool bHover;
        float fWidth;
    } asCases[] = {
        {"plain", "plain", 1, &m_sFont1, true, 100.0f},
        {"@AL@F2name", "name", 0, &m_sFont2, true, 100.0f},
        {"@f2@alname", "name", 0, &m_sFont2, true, 100.0f},
        {"@ARx", "x", 2, &m_sFont1, true, 100.0f},
        {"@ac@F3y", "y", 1, &m_sFont3, true, 100.0f},
        {"@AL@AR", "@AR", 0, &m_sFont1, true, 100.0f},    // one alignment counts; left before right
        {"abc@ALdef", "@ALdef", 0, &m_sFont1, true, 100.0f},  // the text before the code loses three
        {"@-Hquiet", "quiet", 1, &m_sFont1, false, 100.0f},
        {"@LNwide", "wide", 1, &m_sFont1, true, 400.0f},
        {"@A", "@A", 1, &m_sFont1, true, 100.0f},            // shorter than a code: plain text
        {"@ALx@F2@-H@LN", "N", 0, &m_sFont2, false, 400.0f},  // four groups: twelve characters dropped
    };
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszField);
        // Empties the list so that row 0 is the row of the current case.
        FeListControlClear(ps);
        g_asListCalls.clear();
        AddRows(ps, {c.pszField});
        FeButton* psCell = FeListControlGetCell(ps, 0, 0);
        ASSERT_NE(psCell, nullptr);
        EXPECT_EQ(Cell(ps, 0, 0), c.pszShown);
        EXPECT_EQ(psCell->sText.iAlign, c.iAlign);
        EXPECT_EQ(psCell->sText.pFont, c.pFont);
        // The hover setting is seen through the cell's handlers: a cell marked @-H has no binding
        // for MsgMouseOver.
        EXPECT_EQ(FeImpListFind(psCell->sText.psHandlers, MsgMouseOver) != nullptr, c.bHover);
        EXPECT_EQ(psCell->sText.fWidth, c.fWidth);
    }
}

TEST_F(ListTest, CellsTakeTheirDefaultsAndTheListsPointerBindings)
{
    // The two pointer bindings must be on the list before the row is added, because cells take
    // them over as they are made.
    FeListControl* ps = MakeList();
    ImpAddImpEx(&ps->pImps, MsgMouseOver, ListSpyOver);
    ImpAddImpEx(&ps->pImps, MsgMouseOff, ListSpyOff);
    ps->iNextCellId = 500;
    ps->miLineHeight = 80;
    AddRows(ps, {"a|b|@-Hc|d"});
    const FeButton* psCell = FeListControlGetCell(ps, 1, 0);
    // Cells are numbered from iNextCellId as they are made: columns 0 to 3 get 500 to 503, and the
    // counter is left at 504.
    EXPECT_EQ(FeButtonGetId(psCell), 501);
    EXPECT_EQ(ps->iNextCellId, 504);
    EXPECT_EQ(psCell->sText.fHeight, 64.0f) << "rows of the full parser are at most 64 high";
    EXPECT_EQ(psCell->sText.fDepth, 0.5f);
    EXPECT_EQ(psCell->sText.sBackColour.red, 128);
    EXPECT_EQ(psCell->sText.sBackColour.alpha, 0);
    EXPECT_EQ(psCell->sText.sTextColour.blue, 255);
    // The text size is packed into the flags, so it is masked out and shifted down before it is
    // compared.
    EXPECT_EQ((psCell->sText.uFlags & FEBF_SIZE_MASK) >> FEBF_SIZE_SHIFT, 14u);
    EXPECT_TRUE(psCell->sText.uFlags & FEBF_ENABLED);
    EXPECT_TRUE(psCell->sText.uFlags & FEBF_VISIBLE);
    EXPECT_NE(psCell->sText.pPath, nullptr);
    EXPECT_EQ(FeImpGetHandler(FeImpListFind(psCell->sText.psHandlers, MsgMouseOff)), ListSpyOff);
    // Every cell but the quiet one was sent MsgMouseOff when it was made.
    EXPECT_EQ(g_asListCalls, std::vector<std::string>(3, "off"));

    FeListControlAddPlainLine(ps, "tall", &m_sFont1, 0);
    EXPECT_EQ(FeListControlGetCell(ps, 0, 1)->sText.fHeight, 80.0f) << "plain rows are not capped";
}

TEST_F(ListTest, ThePlainParserKnowsOnlyAlignmentAtTheStartAndOneFont)
{
    FeListControl* ps = MakeList();
    // Four fields, one rule each: a code at the start counts, the same kind of code after an "x"
    // does not, and the font and hover codes stay in the text as ordinary characters.
    FeListControlAddPlainLine(ps, "@ARright|x@ALmid|@F2two|@-Hq", &m_sFont2, 0);
    EXPECT_EQ(Column(ps, 0), "right");
    EXPECT_EQ(FeListControlGetCell(ps, 0, 0)->sText.iAlign, 2);
    EXPECT_EQ(Cell(ps, 1, 0), "x@ALmid");
    // Still centred, the default, since the code inside the text was not read.
    EXPECT_EQ(FeListControlGetCell(ps, 1, 0)->sText.iAlign, 1);
    EXPECT_EQ(Cell(ps, 2, 0), "@F2two");
    EXPECT_EQ(Cell(ps, 3, 0), "@-Hq");
    EXPECT_EQ(FeListControlGetCell(ps, 2, 0)->sText.pFont, &m_sFont2);
}

TEST_F(ListTest, FieldsSplitAtBarsDoubledBarsCountOnceAndMissingFieldsAreEmpty)
{
    FeListControl* ps = MakeList();
    // The first row has six fields for four columns, so "e" and "f" are dropped. In the second,
    // the bar at the start makes no empty field, and "x" goes into column 0.
    AddRows(ps, {"a||b|||c|d|e|f", "|x", "only"});
    EXPECT_EQ(Cell(ps, 0, 0) + Cell(ps, 1, 0) + Cell(ps, 2, 0) + Cell(ps, 3, 0), "abcd");
    EXPECT_EQ(Cell(ps, 0, 1), "x");
    EXPECT_EQ(Cell(ps, 1, 2), "") << "a row shorter than the columns gets empty cells";
    EXPECT_EQ(Cell(ps, 3, 2), "");
    EXPECT_EQ(FeListControlGetCell(ps, 4, 0), nullptr);

    // A row over 1,023 characters is cut.
    std::string sLong(1500, 'y');
    // The fixture already holds a list, so this one is the test's own and is destroyed at the end.
    FeListControl* psOne = MakeList(1);
    m_sLog.Take();
    AddRows(psOne, {sLong.c_str()});
    // kFeListRowBytes bounds the text with its terminator, which leaves 1,023 characters out of
    // the 1,500.
    EXPECT_EQ(Cell(psOne, 0, 0).size(), 1023u);
    EXPECT_EQ(Logged("(CreateTextLine) : a row is cut"), 1);
    FeListControlDestroy(psOne);
}

// Checks what the row count takes in, then that clearing undoes the scroll position and the cursor
// together with the rows.
TEST_F(ListTest, RowsCountTheHeaderDoesNotAndClearingResetsCursorAndFirstRow)
{
    FeListControl* ps = MakeList();
    AddRows(ps, {"1", "2", "3"});
    EXPECT_EQ(ps->uLineCount, 3u);
    EXPECT_EQ(FeListControlSetHeader(ps, "@ALName|Runs", &m_sFont1), 0);
    EXPECT_EQ(ps->uLineCount, 3u);
    FeListControlSetHeader(ps, "Other", &m_sFont1);
    EXPECT_EQ(ps->uLineCount, 3u);
    // The column, 3, does not matter to the value, which belongs to the row. Row 3 does not exist
    // and answers -1.
    EXPECT_EQ(FeListControlGetLineValue(ps, 3, 2), 2);
    EXPECT_EQ(FeListControlGetLineValue(ps, 0, 3), -1);
    ps->uFirstLine = 1;
    FeListControlSetCursor(ps, 1, 2);
    // Frees the last of the three rows by hand. FeListLineFree lowers the list's count itself, but
    // the row before still points at the freed one, so the link is cut before FeListControlClear
    // walks the rows.
    FeListLineFree(ps->pLines->pNext->pNext);
    ps->pLines->pNext->pNext = nullptr;
    EXPECT_EQ(ps->uLineCount, 2u);
    FeListControlClear(ps);
    EXPECT_EQ(ps->uLineCount, 0u);
    EXPECT_EQ(ps->uFirstLine, 0u);
    // The cursor stood on row 2, which is gone after the clearing.
    EXPECT_FALSE(FeListCursorIsValid(&ps->sCursor));
    EXPECT_NE(ps->pHeader, nullptr) << "clearing keeps the header";
}

TEST_F(ListTest, VisibleLinesAndTheTopAndBottom)
{
    // A line height of 0 cannot divide the list's height, so the count is 0 and a warning is
    // logged.
    FeListControl* ps = MakeList(4, 0);
    m_sLog.Take();
    EXPECT_EQ(FeListControlGetVisibleLineCount(ps), 0u);
    EXPECT_EQ(Logged("Warning : (FeListControlGetVisibleLineCount) : ppControl->miLineHeight == 0"), 1);
    EXPECT_EQ(FeListControlGetVisibleLineCount(nullptr), 0u);
    ps->miLineHeight = 30;
    // 100 / 30, rounded down: a row that would show only in part is not counted.
    EXPECT_EQ(FeListControlGetVisibleLineCount(ps), 3u);

    // With three lines visible, ten rows reach the bottom when the first visible row is 7, since 7
    // + 3 = 10. At 6 the last row is still hidden.
    const struct {
        uint32_t uRows, uFirst;
        bool bTop, bBottom;
    } asCases[] = {
        {0, 0, true, true}, {2, 0, true, true},  // fewer rows than lines: the last row shows
        {10, 0, true, false}, {10, 6, false, false}, {10, 7, false, true},
    };
    for (const auto& c : asCases) {
        // The counts are set by hand, with no rows behind them, to try the arithmetic alone. They
        // go back to 0 after the loop so that they match the empty list again.
        ps->uLineCount = c.uRows;
        ps->uFirstLine = c.uFirst;
        EXPECT_EQ(FeListControlIsAtTop(ps) != 0, c.bTop) << c.uRows << " " << c.uFirst;
        EXPECT_EQ(FeListControlIsAtBottom(ps) != 0, c.bBottom) << c.uRows << " " << c.uFirst;
    }
    ps->uLineCount = 0;
    ps->uFirstLine = 0;
    // No list counts as being at both ends at once.
    EXPECT_TRUE(FeListControlIsAtTop(nullptr));
    EXPECT_TRUE(FeListControlIsAtBottom(nullptr));
}

TEST_F(ListTest, TheCursorStopsAtTheEndsAndScrollsTheFirstVisibleRow)
{
    // 100 / 20: five visible lines.
    for (int iMode : {FELIST_CELL, FELIST_LINE}) {
        SCOPED_TRACE(iMode);
        // Each mode gets a fresh list. The first is the fixture's and the second is destroyed at
        // the end of the loop.
        FeListControl* ps = MakeList();
        ps->iCursorMode = iMode;
        AddRows(ps, {"0", "1", "2", "3", "4", "5", "6", "7"});
        EXPECT_EQ(FeListControlActivate(ps), 0);
        EXPECT_EQ(ps->iActive, 1);
        EXPECT_EQ(FeListControlSendMsg(ps, MsgUpPress), FE_REFUSED) << "up from row 0";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(FeListControlSendMsg(ps, MsgDownPress), FE_HANDLED);
        // Rows 0 to 4 fit without scrolling, so four presses move the cursor and leave the first
        // visible row alone.
        EXPECT_EQ(ps->sCursor.iLine, 4);
        EXPECT_EQ(ps->uFirstLine, 0u);
        FeListControlSendMsg(ps, MsgDownPress);
        EXPECT_EQ(ps->uFirstLine, 1u);
        FeListControlSendMsg(ps, MsgDownPress);
        FeListControlSendMsg(ps, MsgDownPress);
        EXPECT_EQ(ps->sCursor.iLine, 7);
        // The cursor is on row 7 and the list shows rows 3 to 7, so the first visible row is 8 - 5
        // = 3.
        EXPECT_EQ(ps->uFirstLine, 3u);
        EXPECT_EQ(FeListControlSendMsg(ps, MsgDownPress), FE_REFUSED) << "down from the last row";
        for (int i = 0; i < 5; ++i)
            FeListControlSendMsg(ps, MsgUpPress);
        EXPECT_EQ(ps->sCursor.iLine, 2);
        // Five presses take the cursor from 7 to 2. The first four stay inside rows 3 to 7; the
        // fifth leaves at the top and pulls the first visible row to 2.
        EXPECT_EQ(ps->uFirstLine, 2u);
        if (ps != m_psList)
            FeListControlDestroy(ps);
    }
}

// Three rows on five visible lines: scrolling as if the last row had to stand at the bottom would
// give 3 - 5, below zero, so the first row must stay at 0.
TEST_F(ListTest, InCellModeTheLastRowOfAShortListKeepsTheFirstRowAtZero)
{
    FeListControl* ps = MakeList();
    AddRows(ps, {"0", "1", "2"});
    FeListControlActivate(ps);
    EXPECT_EQ(FeListControlCursorDown(ps), 0);
    EXPECT_EQ(FeListControlCursorDown(ps), 0);
    EXPECT_EQ(ps->sCursor.iLine, 2);
    EXPECT_EQ(ps->uFirstLine, 0u);
    EXPECT_EQ(FeListControlCursorDown(ps), FE_REFUSED);
    // Left and right answer 0 whether or not the cursor moves.
    EXPECT_EQ(FeListControlSendMsg(ps, MsgLeftPress), FE_HANDLED);
    EXPECT_EQ(ps->sCursor.iColumn, 0);
    // Five presses on four columns: the cursor stops at column 3, and the presses that do not move
    // it still count as handled.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FeListControlSendMsg(ps, MsgRightPress), FE_HANDLED);
    EXPECT_EQ(ps->sCursor.iColumn, 3);
}

TEST_F(ListTest, TheHighlightFollowsTheCursorByCellOrByRow)
{
    FeListControl* ps = MakeList(2);
    ImpAddImpEx(&ps->pImps, MsgMouseOver, ListSpyOver);
    ImpAddImpEx(&ps->pImps, MsgMouseOff, ListSpyOff);
    AddRows(ps, {"a|b", "c|d"});
    // Making the cells already sent them MsgMouseOff, so the log is emptied before the calls that
    // matter.
    g_asListCalls.clear();
    FeListControlActivate(ps);
    EXPECT_EQ(g_asListCalls, std::vector<std::string>{"over"}) << "no old cursor; one cell highlighted";
    g_asListCalls.clear();
    FeListControlCursorDown(ps);
    // The old cell is put back before the new one is lit. In the other order, a move that ends on
    // the same cell would leave it dark.
    EXPECT_EQ(g_asListCalls, (std::vector<std::string>{"off", "over"}));
    FeListControlDeactivate(ps);
    EXPECT_EQ(ps->iActive, 0);

    ps->iCursorMode = FELIST_LINE;
    g_asListCalls.clear();
    FeListControlActivate(ps);
    // Activating again finds the cursor still on row 1. Both cells of that row are put back first,
    // then both cells of the new row are lit.
    EXPECT_EQ(g_asListCalls, (std::vector<std::string>{"off", "off", "over", "over"}));
}

TEST_F(ListTest, SortingByTheCursorColumnNumbersRealsAndSurnames)
{
    // Each case would go wrong under a simple text sort or a case-sensitive one: as text, "10" and
    // "100" come before "9", and "Zed" would come before "alpha". The surnames are compared from
    // the word after the blank or point: Brown, jones, smith.
    const struct {
        const char* pszName;
        std::vector<const char*> asRows;
        const char* pszAscending;
    } asCases[] = {
        {"integers", {"100", "9", "10"}, "9,10,100"},
        {"reals", {"1.5", "1.25", "1.3"}, "1.25,1.3,1.5"},
        {"surnames", {"john smith", "a.jones", "B. Brown"}, "B. Brown,a.jones,john smith"},
        {"no case", {"Zed", "alpha", "beta"}, "alpha,beta,Zed"},  // no blank nor point: the whole text
    };
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszName);
        FeListControl* ps = MakeList(1);
        for (const char* psz : c.asRows)
            FeListControlAddLine(ps, psz, &m_sFont1, &m_sFont1, &m_sFont1, 0);
        FeListControlActivate(ps);
        // Names a column the cursor is not in, so the first sort counts as a new column and runs
        // upward.
        ps->iSortColumn = 5;
        EXPECT_EQ(FeListControlSort(ps), 0);
        EXPECT_EQ(Column(ps, 0), c.pszAscending);
        EXPECT_EQ(ps->iSortAscending, 1);
        // The square button sorts too, and as the column has not changed since the last sort, the
        // direction turns round.
        FeListControlSendMsg(ps, MsgSquarePress);
        EXPECT_EQ(ps->iSortAscending, 0) << "the same column again sorts the other way";
        if (ps != m_psList)
            FeListControlDestroy(ps);
    }
    FeListControl* psEmpty = FeListControlCreate(0, 0, 10, 10, 1);
    EXPECT_EQ(FeListControlSort(psEmpty), -1);
    FeListControlDestroy(psEmpty);
}

TEST_F(ListTest, ANewColumnSortsAscendingAndTheCursorStaysWhereItWas)
{
    FeListControl* ps = MakeList(2);
    // The two columns sort differently, so the order of the rows shows which one was used. The
    // values are 0, 1 and 2 from top to bottom.
    AddRows(ps, {"b|2", "a|3", "c|1"});
    FeListControlActivate(ps);
    FeListControlSort(ps);
    EXPECT_EQ(Column(ps, 0), "a,b,c");
    FeListControlSort(ps);
    EXPECT_EQ(Column(ps, 0), "c,b,a");
    // The cursor moves to column 1, row 1. The new column starts ascending although the last sort
    // was descending.
    FeListControlCursorRight(ps);
    FeListControlCursorDown(ps);
    FeListControlSort(ps);
    EXPECT_EQ(Column(ps, 1), "1,2,3");
    // The cursor keeps its place in the list and does not follow the row it was on.
    EXPECT_EQ(ps->sCursor.iLine, 1);
    // Row 0 is now "c|1", which was added third and so has the value 2.
    EXPECT_EQ(FeListControlGetLineValue(ps, 0, 0), 2) << "the rows keep their values";
}

TEST_F(ListTest, XOnARowWhoseFirstCellIsDisabledIsSwallowedOnlyWhenTheListBindsX)
{
    FeListControl* ps = MakeList(2);
    AddRows(ps, {"a|b", "c|d"});
    FeListControlActivate(ps);
    m_sLog.Take();
    // The row's disabled first cell is what the X press looks at below. A row that does not exist,
    // or no list at all, answers -1.
    EXPECT_EQ(FeListControlDisableLine(ps, 0), 0);
    EXPECT_EQ(Logged("line : 0"), 1);
    EXPECT_EQ(FeListControlDisableLine(ps, 5), -1);
    EXPECT_EQ(FeListControlDisableLine(nullptr, 0), -1);
    EXPECT_EQ(FeListControlSendMsg(ps, MsgXPress), FE_NOT_HANDLED) << "no binding: the next level";
    // With a binding in place the press is answered as handled, but the disabled row keeps the
    // handler from running.
    ImpAddImpEx(&ps->pImps, MsgXPress, ListSpyX);
    EXPECT_EQ(FeListControlSendMsg(ps, MsgXPress), FE_HANDLED);
    EXPECT_TRUE(g_asListCalls.empty()) << "the handler is not run";
    FeListControlEnableLine(ps, 0);
    EXPECT_EQ(FeListControlSendMsg(ps, MsgXPress), FE_HANDLED);
    EXPECT_EQ(g_asListCalls, std::vector<std::string>{"x"});
    EXPECT_EQ(FeListControlSendMsg(ps, MsgCirclePress), FE_NOT_HANDLED);

    // Only an active list of the chain takes messages.
    ps->iActive = 0;
    FeListControl* psSecond = MakeList(1);
    AddRows(psSecond, {"z", "y"});
    // Messages are sent to the first list of the chain. That one is inactive, so the press moves
    // the cursor of the second; once both are inactive the message is not handled.
    FeListControlAppend(ps, psSecond);
    FeListControlActivate(psSecond);
    EXPECT_EQ(FeListControlSendMsg(ps, MsgDownPress), FE_HANDLED);
    EXPECT_EQ(psSecond->sCursor.iLine, 1);
    psSecond->iActive = 0;
    EXPECT_EQ(FeListControlSendMsg(ps, MsgDownPress), FE_NOT_HANDLED);
}

TEST_F(ListTest, DrawingPlacesRowsDownwardParksCellsPastTheWidthAndSkipsHiddenRows)
{
    // Columns at 0, 100, 200, 300 of a 250-wide list: the last two do not fit.
    FeListControl* ps = FeListControlCreate(20, 100, 250, 60, 4);
    // Made without MakeList, so it is handed to the fixture here to be destroyed.
    m_psList = ps;
    const int32_t aiXs[4] = {0, 100, 200, 300};
    FeListControlSetColumns(ps, aiXs, 4);
    ps->miLineHeight = 20;
    // Four rows around two visible ones: with the first visible row at 1, "a" lies above what is
    // drawn and "m" below it.
    AddRows(ps, {"a|b|c|d", "e|f|g|h", "i|j|k|l", "m|n|o|p"});
    FeListControlSetHeader(ps, "H1|H2|H3|H4", &m_sFont1);
    ps->uFirstLine = 1;
    FeListControlSetCellCallback(NoteListCell);
    FeListControlRender(ps);
    // Header one row above the list, then rows 1 and 2 (row 3 is below the visible height).
    const FeButton* psHeader = &ps->pHeader->pCells[1];
    EXPECT_EQ(psHeader->sText.fX, 120.0f);
    // Screen heights count upward from the bottom, so a height y from the top becomes 480 - y. The
    // list starts at 100 and the header sits one row of 20 above, at 80; rows 1 and 2 lie at 100
    // and 120.
    EXPECT_EQ(psHeader->sText.fY, 480.0f - 80.0f);
    EXPECT_EQ(FeListControlGetCell(ps, 0, 1)->sText.fY, 480.0f - 100.0f);
    EXPECT_EQ(FeListControlGetCell(ps, 1, 2)->sText.fY, 480.0f - 120.0f);
    EXPECT_EQ(FeListControlGetCell(ps, 1, 2)->sText.fX, 120.0f);
    // Column 2 would run from 200 to 300 in a list 250 wide. Both coordinates are set to the
    // parked value, and the cell is not drawn.
    EXPECT_EQ(FeListControlGetCell(ps, 2, 1)->sText.fX, kFeListParked);
    EXPECT_EQ(FeListControlGetCell(ps, 2, 1)->sText.fY, kFeListParked);
    EXPECT_EQ(FeListControlGetCell(ps, 0, 0)->sText.fX, 0.0f) << "rows above the first are not placed";
    // The header's two drawn cells do not go through the callback, or there would be six.
    EXPECT_EQ(g_aiCallbackIds.size(), 4u) << "two cells of each of the two rows drawn";
    size_t uTexts = 0;
    for (const S_DrawnText& s : DrawLog().asTexts)
        uTexts += s.sText == "H1" || s.sText == "H2" || s.sText == "f" || s.sText == "j" ? 1 : 0;
    // At least four, not exactly: the drawing may put the same text down more than once.
    EXPECT_GE(uTexts, 4u);
    bool bHidden = false;
    for (const S_DrawnText& s : DrawLog().asTexts)
        bHidden = bHidden || s.sText == "a" || s.sText == "m" || s.sText == "c" || s.sText == "H3";
    EXPECT_FALSE(bHidden);
}

TEST_F(ListTest, AWholeRowCellEndsItsRowAndTheLastColumnDraws)
{
    FeListControl* ps = MakeList();
    // The first cell takes the whole width of the list, so "x", "y" and "z" have no room left
    // beside it.
    AddRows(ps, {"@LNtitle|x|y|z", "a|b|c|d"});
    FeListControlRender(ps);
    std::vector<std::string> asTexts;
    for (const S_DrawnText& s : DrawLog().asTexts)
        asTexts.push_back(s.sText);
    EXPECT_EQ(std::count(asTexts.begin(), asTexts.end(), "x"), 0) << "the wide cell ends its row";
    EXPECT_GE(std::count(asTexts.begin(), asTexts.end(), "title"), 1);
    EXPECT_GE(std::count(asTexts.begin(), asTexts.end(), "d"), 1) << "the last column is drawn";
    // The last column has no next start to measure to, so its width is 400 - 300.
    EXPECT_EQ(FeListControlGetCell(ps, 3, 1)->sText.fWidth, 100.0f) << "the list's width less its start";
}

TEST_F(ListTest, HidingTheFirstListHidesTheChainAndTwentyColumnsDraw)
{
    FeListControl* ps = MakeList(1);
    AddRows(ps, {"first"});
    // Made directly because MakeList sets at most four starts. The last of the twenty begins at 19
    // * 30 = 570, inside the width of 640.
    FeListControl* psSecond = FeListControlCreate(0, 300, 640, 100, 20);
    int32_t aiXs[20];
    for (int i = 0; i < 20; ++i)
        aiXs[i] = i * 30;
    FeListControlSetColumns(psSecond, aiXs, 20);
    psSecond->miLineHeight = 20;
    FeListControlAddLine(psSecond, "a|b|c", &m_sFont1, &m_sFont2, &m_sFont3, 0);
    FeListControlAppend(ps, psSecond);
    FeListControlRender(ps);
    EXPECT_GE(DrawLog().asTexts.size(), 2u);
    DrawLogReset();
    // Only the first list is hidden, yet nothing of the second may be drawn either, neither text
    // nor shape.
    ps->iVisible = 0;
    FeListControlRender(ps);
    EXPECT_TRUE(DrawLog().asTexts.empty());
    EXPECT_TRUE(DrawLog().asShapes.empty());
}

TEST_F(ListTest, ACellBecomesASliderAsWideAsItsColumn)
{
    FeListControl* ps = MakeList();
    AddRows(ps, {"a|b|c|d"});
    // Read before the cell is turned into a slider, to show that the slider takes over the id.
    const int iId = FeButtonGetId(FeListControlGetCell(ps, 1, 0));
    const FeListCursor sCursor = {1, 0};
    // The numbers are the minimum 2, the maximum 10 and the value 6. The length is the column's
    // width, from 100 to 200, and the thickness is the line height of 20.
    FeListControlSetCellSlider(ps, &sCursor, 2, 10, 6, "bar");
    const FeButton* psCell = FeListControlGetCell(ps, 1, 0);
    ASSERT_EQ(psCell->eType, (uint32_t)FEBT_SLIDER);
    EXPECT_EQ(FeButtonGetId(psCell), iId);
    EXPECT_EQ(psCell->sSlider.fLength, 100.0f);
    EXPECT_EQ(psCell->sSlider.fThickness, 20.0f);
    EXPECT_EQ(psCell->sSlider.sMax, 10);
    EXPECT_EQ(psCell->sSlider.sValue, 6);
    // The minimum shares a word with the flags, so it is masked and shifted out; the cast to
    // int16_t gives it back its sign.
    EXPECT_EQ((int16_t)((psCell->sSlider.uFlags & FESF_MIN_MASK) >> FESF_FIELD_SHIFT), 2);
    EXPECT_EQ(psCell->sSlider.fDepth, 0.3f);
    EXPECT_STREQ(psCell->sSlider.pszTexture, "bar");
    ASSERT_NE(psCell->sSlider.psFill, nullptr);
    EXPECT_NE(psCell->sSlider.pOutline, nullptr);
    FeListControlRender(ps);  // drawn as a slider, freed with its row
}

}  // namespace
