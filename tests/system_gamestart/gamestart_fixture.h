// What the chain tests share: a clean game, scene and match record for each test, the
// placeholder call log read in order, the game's log lines, and small data packs.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/packbuild/packwrite.h"

// Listens to the game's log lines, on a runtime folder of this test program's own. A thread
// drains the socket all the time, so that a burst of lines never makes the game wait for
// room in the viewer's queue.
class GameLog {
public:
    GameLog();
    ~GameLog();
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    bool Listening() const { return m_iHandle >= 0; }
    // Every line logged since the last call.
    std::vector<std::string> Take();

private:
    void Drain();

    int m_iHandle = -1;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_asLines;
    std::thread m_thread;
};

// True when one of the lines contains the text.
bool AnyLineHas(const std::vector<std::string>& asLines, const std::string& sText);

// The placeholder calls noted since the last reset, in order.
std::vector<std::string> NotedCalls();
// Checks that the calls appear in this order in the log (other calls may come between).
::testing::AssertionResult CalledInOrder(const std::vector<std::string>& asNames);

// Writes a pack of these members (keys relative to the data root) to sPath.
void WritePack(const std::vector<S_PackMember>& asMembers, const std::string& sPath);
std::vector<uint8_t> Bytes(const std::string& sText);
// The full data path of a pack-relative key.
std::string DataPath(const std::string& sKey);

struct S_Pad;
// A pad pointer for the game's controller slots, which these tests only compare with null.
inline S_Pad* FakePad()
{
    static int s_iPad;
    return reinterpret_cast<S_Pad*>(&s_iPad);
}

// A fresh game record state, a zeroed scene record, a zeroed match record and an empty
// placeholder log for every test; the pack is closed afterwards.
class GameChainTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GameLog m_log;
};
