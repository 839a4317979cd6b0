// The front end's screens made in memory, filed in the root's screen list as the layout
// loader files them, with the engine started headless: windows, text controls, toggles and
// list controls made by the engine's own constructors. The root's screen list, current
// screen and body font are the fixture's own while a test runs.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "tests/femenu/menu_engine_fixture.h"

// Base for tests that need real screens without layout files. It swaps its own screen list,
// current screen and font into the shared root and puts the old ones back afterwards. Derived
// fixtures must call its SetUp first and its TearDown last.
class FeScreenFixture : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        // A fatal failure in the base leaves just that function, so it has to be checked here
        // before the engine is used.
        if (HasFatalFailure())
            return;
        MenuTestFont(&m_sFont);
        FeRoot* ps = FeGetRoot();
        // Saved before being replaced, since the root outlives the test and other tests rely on
        // its own values.
        m_psSavedList = ps->mpScreenList;
        m_psSavedCurrent = ps->mpCurrentScreen;
        m_pSavedFont = ps->mpBodyFont;
        ps->mpScreenList = FeListNodeAlloc();
        ps->mpCurrentScreen = nullptr;
        ps->mpBodyFont = &m_sFont;
        memset(&ps->msTournament, 0, sizeof(ps->msTournament));
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        MatchGetRecord()->m_iWinner = kTeamNone;
        m_sLog.Take();
    }
    void TearDown() override
    {
        FeRoot* ps = FeGetRoot();
        // Lists made by NewList belong to the fixture and are destroyed here. A list attached to a
        // screen must not be in this vector as well.
        for (FeListControl* psList : m_apsLists)
            FeListControlDestroy(psList);
        // The fixture's list is freed while the root still points at it; restoring the saved
        // pointer first would free the wrong list.
        FeScreenListFree(ps->mpScreenList);
        ps->mpScreenList = m_psSavedList;
        ps->mpCurrentScreen = m_psSavedCurrent;
        ps->mpBodyFont = m_pSavedFont;
        MenuPoolTest::TearDown();
    }

    FeScreen* NewScreen(int iId)
    {
        FeScreen* ps = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(ps, iId);
        // The screen is filed under its id, which is how FeFindScreen and the handlers under test
        // reach it.
        FeListAddItem(FeGetRoot()->mpScreenList, ps, iId);
        return ps;
    }
    FeWindow* NewWindow(FeScreen* psScreen, int iId)
    {
        FeWindow* ps = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(ps);
        ps->iId = iId;
        // The window list is made with the first window, so a screen without windows keeps a null
        // list and can stand for an incomplete layout.
        if (psScreen->pWindows == nullptr)
            psScreen->pWindows = FeListNodeAlloc();
        FeListAddItem(psScreen->pWindows, ps, iId);
        ++psScreen->ucWindowCount;
        return ps;
    }
    void Add(FeWindow* psWindow, FeButton* psButton)
    {
        if (psWindow->pButtons == nullptr)
            psWindow->pButtons = FeListNodeAlloc();
        FeButtonListAdd(psWindow->pButtons, psButton);
    }
    FeButton* NewText(FeWindow* psWindow, uint16_t usId, const char* pszText = "old")
    {
        const S_FeRect sRect = {10, 20, 80, 30};
        const RwRGBA sBack = {0, 0, 0, 0}, sText = {255, 255, 255, 0};
        FeButton* ps = FeCreateTextButton(&sRect, &sBack, &sText, &m_sFont, usId, pszText);
        Add(psWindow, ps);
        return ps;
    }
    FeButton* NewToggle(FeWindow* psWindow, uint16_t usId, const char* pszChoices)
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(ps, 0, sizeof(*ps));
        FeToggleButtonInit(ps);
        // Clears the old id bits and shifts the new id into place, leaving the flags set by the
        // initialiser untouched.
        ps->sToggle.uFlags = (ps->sToggle.uFlags & ~FESF_ID_MASK) | ((uint32_t)usId << FESF_ID_SHIFT);
        FeToggleButtonSetChoices(ps, pszChoices);
        Add(psWindow, ps);
        return ps;
    }
    FeListControl* NewList(void)
    {
        FeListControl* ps = FeListControlCreate(0, 0, 640, 400, 7);
        m_apsLists.push_back(ps);
        return ps;
    }
    // The cells' texts of a row (the header for line -1).
    static std::vector<std::string> Row(const FeListControl* psList, int iLine)
    {
        std::vector<std::string> as;
        const FeListLine* psLine = iLine < 0 ? psList->pHeader : FeListControlGetLine(psList, iLine);
        for (int i = 0; psLine != nullptr && i < psLine->iCellCount; ++i) {
            const char* psz = FeButtonGetText(&psLine->pCells[i]);
            // A cell without text becomes an empty string, so the vector keeps one entry per cell
            // and columns stay aligned.
            as.emplace_back(psz != nullptr ? psz : "");
        }
        return as;
    }

    // Text controls are given this font's address, so it is a member that lives as long as the
    // screens do.
    Rt2dFont m_sFont;
    std::vector<FeListControl*> m_apsLists;
    FeListNode* m_psSavedList = nullptr;
    FeScreen* m_psSavedCurrent = nullptr;
    Rt2dFont* m_pSavedFont = nullptr;
};

