/*
 * Gives each chain test a known starting state and the means to see what the game did: its log
 * lines, the noted placeholder calls and small data packs. Log lines come off a socket into one
 * list guarded by a mutex, filled both by a background thread and by the test's own read, which
 * then empties it. Noted calls stay until the next reset, so SetUp clears both logs last, and a
 * test sees only what follows.
 */
#include "tests/system_gamestart/gamestart_fixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"

GameLog::GameLog()
{
    // Each listener on a folder of its own, so test programs side by side never share a
    // socket.
    static int s_iNext = 0;
    UseTestRuntimeDir("log" + std::to_string(s_iNext++));
    m_iHandle = PlatLogSinkListen();
    // Without a handle no thread starts; the destructor's joinable check covers that case, and
    // SetUp fails through Listening.
    if (m_iHandle >= 0)
        m_thread = std::thread(&GameLog::Drain, this);
}

GameLog::~GameLog()
{
    // The thread has to end before the handle is closed, or Drain could still be receiving on it.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_iHandle >= 0)
        PlatLogSinkClose(m_iHandle);
}

void GameLog::Drain()
{
    char szLine[kLogSinkLineBytes];
    uint32_t uColour = 0;
    while (!m_bStop) {
        {
            // A line is either still on the socket or already kept: Take never misses one.
            std::lock_guard<std::mutex> lock(m_mutex);
            while (PlatLogSinkReceive(m_iHandle, &uColour, szLine, sizeof(szLine), 0) == 1)
                m_asLines.emplace_back(szLine);
        }
        // The lock is already released here, so Take can get in between two passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<std::string> GameLog::Take()
{
    char szLine[kLogSinkLineBytes];
    uint32_t uColour = 0;
    std::vector<std::string> asLines;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Take reads the socket itself, so lines already waiting there need not wait for the
        // thread's next pass.
        while (m_iHandle >= 0 && PlatLogSinkReceive(m_iHandle, &uColour, szLine, sizeof(szLine), 0) == 1)
            m_asLines.emplace_back(szLine);
        asLines.swap(m_asLines);
    }
    return asLines;
}

bool AnyLineHas(const std::vector<std::string>& asLines, const std::string& sText)
{
    for (const std::string& sLine : asLines)
        if (sLine.find(sText) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> NotedCalls()
{
    std::vector<std::string> asNames;
    for (int i = 0; i < PendingCallTotal(); ++i)
        asNames.emplace_back(PendingCallName(i));
    return asNames;
}

::testing::AssertionResult CalledInOrder(const std::vector<std::string>& asNames)
{
    const std::vector<std::string> asNoted = NotedCalls();
    size_t uAt = 0;
    for (const std::string& sName : asNames) {
        // Other calls are skipped: with A, X, B noted, asking for A, B matches entries 0 and 2.
        while (uAt < asNoted.size() && asNoted[uAt] != sName)
            ++uAt;
        if (uAt == asNoted.size())
            return ::testing::AssertionFailure() << sName << " is missing or out of order";
        // Stepping past the match means that a name listed twice needs two calls.
        ++uAt;
    }
    return ::testing::AssertionSuccess();
}

void WritePack(const std::vector<S_PackMember>& asMembers, const std::string& sPath)
{
    std::filesystem::path sFile(sPath);
    if (sFile.has_parent_path())
        std::filesystem::create_directories(sFile.parent_path());
    std::string sError;
    // A failed assertion returns only from this function; the calling test carries on, marked as
    // failed.
    ASSERT_TRUE(PackWriteMembers(asMembers, sPath, &sError)) << sError;
}

std::vector<uint8_t> Bytes(const std::string& sText)
{
    return std::vector<uint8_t>(sText.begin(), sText.end());
}

std::string DataPath(const std::string& sKey)
{
    return PACK_DATA_ROOT + sKey;
}

void GameChainTest::SetUp()
{
    ASSERT_TRUE(m_log.Listening());
    S_Game* psGame = theGame();
    for (S_Pad*& psPad : psGame->apControllerPads)
        psPad = NULL;
    psGame->abSideCpu[0] = psGame->abSideCpu[1] = 0;
    psGame->iZDir = 0;
    psGame->pCameraDirector = NULL;
    psGame->Engine = static_cast<S_GameEngine*>(calloc(1, sizeof(S_GameEngine)));
    memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
    MatchSetupReset();
    MatchSetupSetTournament(0, 0, 0);
    FeGetRoot()->msTournament.eType = TOURNAMENT_TYPE_EXHIBITION;
    FeGetRoot()->mpBackgroundMovie = NULL;
    GameStateSet(GS_NONE);
    PendingCallsReset();
    m_log.Take();
}

void GameChainTest::TearDown()
{
    // A test that ran the flow into the front end leaves it loaded.
    FeShutdown();
    hpf_set_open_hook(NULL);
    hpf_shutdown();
    // After GameShutdown the pointer is already NULL, which free ignores.
    free(theGame()->Engine);
    theGame()->Engine = NULL;
}
