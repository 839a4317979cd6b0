// The player and team database load: its result and failure lines by the loader's result,
// and a database that fails its version check still leaving the boot on its way to the
// front end.
#include <cstring>

#include "lib/match/database/database.h"
#include "lib/system/flow/flow.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/pack/pack.h"
#include "tests/system_gamestart/gamestart_fixture.h"

namespace {

const char kDatabaseKey[] = "\\Frontend\\cricket.0.0.10.0.cdf";

// A database that holds together: the version word, no players, and the 69 empty team lists
// each carrying its own id.
std::vector<uint8_t> DatabaseImage(uint32_t uVersion)
{
    std::vector<uint8_t> aucImage(kPlayerDbFileSize, 0);
    for (int i = 0; i < 4; ++i)
        aucImage[i] = (uint8_t)(uVersion >> (8 * i));
    CRICKETTEAMLIST* pLists = reinterpret_cast<CRICKETTEAMLIST*>(aucImage.data() + 4 + kPlayerDbPlayersSize);
    for (int t = 0; t < kTeamCount; ++t) {
        CRICKETTEAMLIST sList;
        memset(&sList, 0, sizeof(sList));
        sList.m_iTeamId = t;
        memcpy(&pLists[t], &sList, sizeof(sList));
    }
    return aucImage;
}

void InstallDatabase(const std::vector<uint8_t>& aucImage)
{
    WritePack({{kDatabaseKey, aucImage}}, "database.gob");
    ASSERT_EQ(hpf_install("database.gob"), 1);
}

}  // namespace

TEST_F(GameChainTest, DatabaseLoadReportsEachResultOfTheLoader)
{
    const std::string sPath = DataPath(kDatabaseKey);
    std::vector<uint8_t> aucShort = DatabaseImage(kPlayerDbVersion);
    aucShort.resize(1000);
    struct {
        const char* pszCase;
        std::vector<uint8_t> aucImage;  // empty: no database member at all
        int iResult;
        std::string sLine;
    } asCases[] = {
        {"sound", DatabaseImage(kPlayerDbVersion), 1, ""},
        {"missing", {}, 0, "Error : (GameLoadPlayerTeamDatabase) : Failed to open file : " + sPath},
        {"version", DatabaseImage(0x0b00), 0, "Error : (GameLoadPlayerTeamDatabase) : Failed version check!"},
        {"short", aucShort, 0, "Error : (GameLoadPlayerTeamDatabase) : Unknown error!"},
    };
    for (auto& sCase : asCases) {
        if (sCase.aucImage.empty()) {
            WritePack({{"\\Frontend\\other.bin", Bytes("x")}}, "database.gob");
            ASSERT_EQ(hpf_install("database.gob"), 1);
        } else {
            InstallDatabase(sCase.aucImage);
        }
        m_log.Take();
        EXPECT_EQ(GameLoadPlayerTeamDatabase(), sCase.iResult) << sCase.pszCase;
        const std::vector<std::string> asLines = m_log.Take();
        if (sCase.sLine.empty())
            EXPECT_FALSE(AnyLineHas(asLines, "(GameLoadPlayerTeamDatabase)")) << sCase.pszCase;
        else
            EXPECT_TRUE(AnyLineHas(asLines, sCase.sLine)) << sCase.pszCase;
        hpf_shutdown();
    }
}

TEST_F(GameChainTest, DatabaseLoadStartsFromAnEmptyDatabase)
{
    // Whatever was loaded before is gone even when the file then fails to load.
    InstallDatabase(DatabaseImage(kPlayerDbVersion));
    CRICKETPLAYER sPlayer;
    memset(&sPlayer, 0, sizeof(sPlayer));
    sPlayer.m_usId = 77;
    PlayerDbStore(77, &sPlayer);
    ASSERT_NE(PlayerDbFindById(77), nullptr);
    hpf_shutdown();
    EXPECT_EQ(GameLoadPlayerTeamDatabase(), 0);
    EXPECT_EQ(PlayerDbFindById(77), nullptr);
}

TEST_F(GameChainTest, ABadDatabaseVersionStillReachesTheFrontEnd)
{
    InstallDatabase(DatabaseImage(0x0b00));
    m_log.Take();
    GameStateSet(GS_PLAY_MOVIE);
    for (int i = 0; i < 5 && GameStateGet() != GS_FRONT_END && GameStateGet() != GS_GAME_SHUTDOWN; ++i)
        GameStateUpdate();
    const std::vector<std::string> asLines = m_log.Take();
    EXPECT_TRUE(AnyLineHas(asLines, "GAME STATE CHANGED TO : GS_FRONT_END"));
    EXPECT_TRUE(AnyLineHas(asLines, "Error : (GameLoadPlayerTeamDatabase) : Failed version check!"));
    // This pack holds the database alone: the front end then ends the program for want of its
    // menus, not for the database.
    if (GameGetFailure() != nullptr)
        EXPECT_EQ(std::string(GameGetFailure()).rfind("The menus could not be loaded: ", 0), 0u) << GameGetFailure();
    GameClearFailure();
}
