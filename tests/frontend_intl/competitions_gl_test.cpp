// The world series and the international knockout as the driver scripts play them through
// the real program's menus, their screens drawn on the OpenGL device under the offscreen
// driver: each text and picture checked inside its panel by hiding it. With TV_SHOTS_DIR set
// the frames are kept there (comp_<screen>.ppm) to be looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/system/flow/flow.h"
#include "lib/tournament/tournament.h"
#include "platform/device/device.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/screen_shots.h"
#include "tests/support/skip.h"
#include "tests/support/test_paths.h"

namespace {

using namespace tvshots;

struct SHOWN {
    int iId;
    BOX rBox;
    int iAtLeast;
};

class CompetitionDriveGl : public ::testing::Test {
protected:
    // False without an OpenGL device.
    bool Start(void)
    {
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        IDirect3D8* psGl = Direct3DCreate8(D3D_SDK_VERSION);
        if (psGl == nullptr)
            return false;
        psGl->pFuncs->Release(psGl);
        S_FeDriveOptions sOptions;
        sOptions.pszDevice = "gl";
        std::string sWhy;
        EXPECT_TRUE(FeDriveStart(sOptions, &sWhy)) << sWhy;
        m_bStarted = true;
        const char* pszKeep = std::getenv("TV_SHOTS_DIR");
        m_sFolder = pszKeep != nullptr ? pszKeep : "";
        if (m_sFolder.empty()) {
            m_sFolder = (std::filesystem::temp_directory_path() / "comp-shots-XXXXXX").string();
            EXPECT_NE(mkdtemp(m_sFolder.data()), nullptr);
            m_bRemove = true;
        }
        return true;
    }
    // The lines of a script from the one that starts with pszFrom (its start for NULL) up to
    // the one that starts with pszStop.
    void Drive(const char* pszScript, const char* pszFrom, const char* pszStop)
    {
        std::ifstream sFile(std::string(TestSourceDir()) + "/tests/fedrive/scripts/" + pszScript);
        EXPECT_TRUE(sFile.good());
        std::stringstream sScript;
        sScript << sFile.rdbuf();
        std::string sText = sScript.str();
        const size_t uEnd = sText.find(pszStop);
        ASSERT_NE(uEnd, std::string::npos);
        sText.resize(uEnd);
        if (pszFrom != nullptr) {
            const size_t uStart = sText.find(pszFrom);
            ASSERT_NE(uStart, std::string::npos);
            sText.erase(0, uStart);
        }
        S_FeDriveScriptResult sResult;
        EXPECT_TRUE(FeDriveRunScript(sText, &sResult))
            << "line " << sResult.iLine << ": " << sResult.sCommand << ": " << sResult.sFound;
    }
    void TearDown() override
    {
        if (m_bStarted)
            FeDriveStop();
        std::error_code ec;
        if (m_bRemove)
            std::filesystem::remove_all(m_sFolder, ec);
    }
    // iFrames: frames run after the screen is entered, for its animations to end.
    void ExpectScreen(int iScreen, std::initializer_list<SHOWN> asDrawn, const BOX& rElsewhere, int iFrames = 1)
    {
        SCOPED_TRACE("screen " + std::to_string(iScreen));
        if (FeGetRoot()->mpCurrentScreen == nullptr || FeGetRoot()->mpCurrentScreen->usId != iScreen) {
            SetCurrentScreen(iScreen);
            for (int i = 0; i < iFrames; ++i)
                FeDriveFrame();
        }
        const std::string sShot = m_sFolder + "/comp_" + std::to_string(iScreen) + ".ppm";
        for (const SHOWN& s : asDrawn) {
            SCOPED_TRACE("control " + std::to_string(s.iId));
            ExpectDrawnIn(sShot, FeGetScreenButton(iScreen, 0, s.iId), s.rBox, s.iAtLeast, rElsewhere, 300);
        }
        SHOT sShown;
        ASSERT_TRUE(Shoot(sShot, &sShown));
    }

    bool m_bStarted = false;
    bool m_bRemove = false;
    std::string m_sFolder;
};

// One start of the program a process: the world series, then from the main menu the
// knockout.
TEST_F(CompetitionDriveGl, BothCompetitionsDrawTheirScreensInsideTheirPanels)
{
    if (!Start())
        TV_SKIP_WITHOUT("an OpenGL device");
    Drive("world_series.fed", nullptr, "# The league is over");
    ASSERT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_WORLD_SERIES);
    // The league's day screen after its last fixture.
    ExpectScreen(108,
                 {{22, FromLayout(60, 204, 520, 24), 100},
                  {30, FromLayout(60, 140, 520, 22), 60},
                  {31, FromLayout(60, 118, 520, 22), 60},
                  {40, FromLayout(180, 66, 280, 32), 100},
                  {42, FromLayout(180, 30, 280, 32), 100}},
                 FromLayout(60, 300, 40, 20));
    // The table: a logo and a row for each of the three sides.
    ExpectScreen(109,
                 {{50, FromLayout(28, 318, 40, 40), 300},
                  {51, FromLayout(28, 274, 40, 40), 300},
                  {52, FromLayout(28, 230, 40, 40), 300}},
                 FromLayout(300, 140, 120, 20));
    // The finals: the two finalists and their panels, the status and score, the way on.
    ExpectScreen(110,
                 {{200, FromLayout(120, 262, 88, 88), 2000},
                  {201, FromLayout(432, 262, 88, 88), 2000},
                  {1, FromLayout(60, 160, 520, 22), 60},
                  {2, FromLayout(60, 124, 520, 26), 30},
                  {105, FromLayout(48, 322, 64, 22), 20},
                  {120, FromLayout(528, 322, 64, 22), 20},
                  {3, FromLayout(180, 66, 280, 32), 100}},
                 FromLayout(220, 300, 60, 20));
    // The nations and their panel.
    ExpectScreen(107,
                 {{5, FromLayout(148, 380, 64, 22), 20},
                  {96, FromLayout(224, 124, 120, 22), 40},
                  {120, FromLayout(444, 66, 172, 34), 100}},
                 FromLayout(300, 80, 100, 16));
    ExpectScreen(233, {{15, FromLayout(372, 290, 220, 36), 60}}, FromLayout(50, 292, 10, 30));
    // The game modes with both competitions.
    ExpectScreen(11,
                 {{8, FromLayout(160, 158, 320, 34), 100},
                  {9, FromLayout(160, 114, 320, 34), 100},
                  // "knockout" at the end of "international knockout".
                  {9, FromLayout(400, 114, 60, 34), 30}},
                 FromLayout(162, 276, 8, 26));

    SetCurrentScreen(0);
    FeDriveFrame();
    Drive("intl_knockout.fed", "select \"competitions\"", "# The final.");
    ASSERT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_INTERNATIONAL_KNOCKOUT);
    // The day screen before the final.
    ExpectScreen(114,
                 {{200, FromLayout(120, 262, 88, 88), 2000},
                  {201, FromLayout(432, 262, 88, 88), 2000},
                  {22, FromLayout(60, 204, 520, 24), 100},
                  {30, FromLayout(60, 140, 520, 22), 60},
                  {2, FromLayout(180, 66, 280, 32), 100}},
                 FromLayout(60, 300, 40, 20));
    // The bracket: the quarter-finals' badges, their winners, the semi-finals' winners.
    ExpectScreen(115,
                 {{21, FromLayout(40, 310, 52, 52), 1000},
                  {77, FromLayout(548, 90, 52, 52), 1000},
                  {31, FromLayout(160, 266, 52, 52), 1000},
                  {83, FromLayout(428, 126, 52, 52), 1000},
                  {41, FromLayout(258, 196, 52, 52), 1000},
                  {91, FromLayout(330, 196, 52, 52), 1000}},
                 FromLayout(250, 380, 140, 30));
    // The host region with its map: the region's places lit, its panel open, the others
    // closed.
    ExpectScreen(240,
                 {{2, FromLayout(150, 396, 340, 24), 60},
                  {13, FromLayout(390, 290, 60, 22), 30},
                  {18, FromLayout(380, 260, 80, 22), 30}},
                 FromLayout(160, 120, 60, 20), 90);
    ExpectScreen(113,
                 {{4, FromLayout(148, 380, 64, 22), 20},
                  {70, FromLayout(224, 116, 120, 22), 40},
                  {80, FromLayout(444, 66, 172, 34), 100}},
                 FromLayout(300, 70, 100, 16));
}

}  // namespace
