// What the overlay's tests share: the engine on the null device with the menus' pool (the
// front-end core's fixture), in-game screens of the test's own in the front-end root's screen
// list, and a match record cleared before and after every test.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "tests/femenu/menu_engine_fixture.h"

class OverlayTest : public MenuPoolTest {
protected:
    void SetUp() override
    {
        MenuPoolTest::SetUp();
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        *IgGetOverlay() = S_IgOverlay{};
        FeRoot* psRoot = FeGetRoot();
        psRoot->mpScreenList = nullptr;
        psRoot->mpCurrentScreen = nullptr;
        memset(&psRoot->msTournament, 0, sizeof(psRoot->msTournament));
    }
    void TearDown() override
    {
        FeRoot* psRoot = FeGetRoot();
        if (psRoot->mpScreenList != nullptr)
            FeScreenListFree(psRoot->mpScreenList);
        psRoot->mpScreenList = nullptr;
        psRoot->mpCurrentScreen = nullptr;
        memset(&psRoot->msTournament, 0, sizeof(psRoot->msTournament));
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        *IgGetOverlay() = S_IgOverlay{};
        MenuPoolTest::TearDown();
    }

    // A screen of the root's list.
    static FeScreen* AddScreen(int iId)
    {
        FeRoot* psRoot = FeGetRoot();
        if (psRoot->mpScreenList == nullptr)
            psRoot->mpScreenList = FeListNodeAlloc();
        FeScreen* ps = (FeScreen*)RwMalloc(sizeof(FeScreen));
        FeScreenInit(ps, iId);
        FeListAddItem(psRoot->mpScreenList, ps, iId);
        return ps;
    }
    static FeWindow* AddWindow(FeScreen* psScreen, int iId, float fY = 100.0f)
    {
        FeWindow* ps = (FeWindow*)RwMalloc(sizeof(FeWindow));
        FeWindowInit(ps);
        ps->iId = iId;
        ps->iKind = FEWK_NONE;
        ps->iState = FEWS_HIDDEN;
        ps->fY = fY;
        if (psScreen->pWindows == nullptr)
            psScreen->pWindows = FeListNodeAlloc();
        FeListAddItem(psScreen->pWindows, ps, iId);
        ++psScreen->ucWindowCount;
        return ps;
    }
    // A text control at (x, y) in the window.
    static FeButton* AddButton(FeWindow* psWindow, int iId, int iX = 10, int iY = 40)
    {
        const S_FeRect sRect = {iX, iY, 80, 20};
        const RwRGBA sBack = {255, 255, 255, 255}, sText = {0, 0, 0, 255};
        FeButton* ps = FeCreateTextButton(&sRect, &sBack, &sText, nullptr, (uint16_t)iId, "text");
        if (psWindow->pButtons == nullptr)
            psWindow->pButtons = FeListNodeAlloc();
        FeButtonListAdd(psWindow->pButtons, ps);
        ++psWindow->usButtonCount;
        return ps;
    }
    // A toggle of the choices (between bars), the first one current.
    static FeButton* AddToggle(FeWindow* psWindow, int iId, const char* pszChoices)
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(ps, 0, sizeof(*ps));
        FeToggleButtonInit(ps);
        ps->sToggle.uFlags |= (uint32_t)iId << 13;
        FeToggleButtonParseChoices(ps, pszChoices);
        if (psWindow->pButtons == nullptr)
            psWindow->pButtons = FeListNodeAlloc();
        FeButtonListAdd(psWindow->pButtons, ps);
        ++psWindow->usButtonCount;
        return ps;
    }
    // A one-innings-a-side match of the overs limit: the home side bats first.
    static void SetUpLimitedMatch(uint32_t iHome, uint32_t iAway, int iOversLimit)
    {
        CRICKETMATCH* m = MatchGetRecord();
        m->m_asTeam[0].m_iTeamId = iHome;
        m->m_asTeam[1].m_iTeamId = iAway;
        m->m_iStartBattingTeam = m->m_iFirstBattingTeam = m->m_iBattingTeam = iHome;
        m->m_iStartBowlingTeam = m->m_iBowlingTeam = iAway;
        m->m_sOversLimit = (int16_t)iOversLimit;
        m->m_ucInningsCount = 2;
    }
    // A control's text, "(null)" for none.
    static std::string TextOf(const FeButton* psButton)
    {
        const char* psz = FeButtonGetText(psButton);
        return psz != nullptr ? psz : "(null)";
    }
    static int YOf(const FeButton* psButton)
    {
        int16_t sY = 0;
        FeButtonGetY(psButton, &sY);
        return sY;
    }
};

// Takes the log lines as they come while it lives, for tests whose match code logs more
// lines than the listener's queue holds (a full queue makes every line wait its second).
class OverlayLogDrain {
public:
    explicit OverlayLogDrain(LogCapture& rLog)
        : m_sThread([this, &rLog] {
              while (!m_bDone.load()) {
                  rLog.Take();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~OverlayLogDrain()
    {
        m_bDone = true;
        m_sThread.join();
    }

private:
    std::atomic<bool> m_bDone{false};
    std::thread m_sThread;
};

