// Screens made in memory for the player-information, squad and line-up tests, with a
// player database of the test's own.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/info/info.h"
#include "lib/match/database/database.h"
#include "tests/frontend_common/screen_fixture.h"

class InfoScreenFixture : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        PlayerDbClear();
        memset(TeamListGetTable(), 0, sizeof(CRICKETTEAMLIST) * kTeamCount);
        for (int i = 0; i < kTeamCount; ++i)
            TeamListGetTable()[i].m_iTeamId = i;
        FeRoot* ps = FeGetRoot();
        m_pSavedFlagFont = ps->mpFlagFont;
        MenuTestFont(&m_sFlagFont);
        ps->mpFlagFont = &m_sFlagFont;
        m_iSavedShown = ps->miInfoShown;
        m_iSavedPage = ps->miInfoPage;
        ps->miInfoShown = 0;
        ps->miInfoPage = 0;
    }
    void TearDown() override
    {
        // Open pages hold the template's windows in another screen's ring: close them
        // before the screens go.
        PlayerInfoTearDown();
        FeRoot* ps = FeGetRoot();
        ps->mpFlagFont = m_pSavedFlagFont;
        ps->miInfoShown = m_iSavedShown;
        ps->miInfoPage = m_iSavedPage;
        PlayerDbClear();
        FeScreenFixture::TearDown();
    }

    // A player of that id and name in the database, with fields set by the caller after.
    CRICKETPLAYER* NewPlayer(int iId, const char* pszName)
    {
        CRICKETPLAYER s;
        memset(&s, 0, sizeof(s));
        s.m_usId = (uint16_t)iId;
        strncpy(s.m_szName, pszName, kPlayerNameSize - 1);
        PlayerDbStore(iId, &s);
        return PlayerDbFindById(iId);
    }
    // A list of the screen's chain (the screen frees it).
    FeListControl* ScreenList(FeScreen* psScreen, int iColumns)
    {
        FeListControl* ps = FeListControlCreate(0, 0, 640, 400, iColumns);
        ps->miLineHeight = 20;
        ps->iCursorMode = FELIST_LINE;
        int32_t aiX[12];
        for (int i = 0; i < iColumns && i < 12; ++i)
            aiX[i] = 40 * i;
        FeListControlSetColumns(ps, aiX, iColumns < 12 ? iColumns : 12);
        FeScreenAddListControl(psScreen, ps);
        return ps;
    }
    FeButton* NewControl(FeWindow* psWindow, uint32_t eKind, uint16_t usId)
    {
        FeButton* ps = MenuTestNewControl(eKind, usId);
        Add(psWindow, ps);
        return ps;
    }
    static std::string Text(const FeButton* ps)
    {
        const char* psz = ps != nullptr ? FeButtonGetText(ps) : nullptr;
        return psz != nullptr ? psz : "(none)";
    }
    bool Logged(const std::vector<std::string>& asLines, const std::string& sText)
    {
        for (const std::string& s : asLines)
            if (s.find(sText) != std::string::npos)
                return true;
        return false;
    }

    Rt2dFont m_sFlagFont;
    Rt2dFont* m_pSavedFlagFont = nullptr;
    int32_t m_iSavedShown = 0;
    int32_t m_iSavedPage = 0;
};
