// What the front-end core's tests share: the engine's memory functions (counted), the log,
// and the pool placed in a region of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

class FeCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
        m_iLiveAtStart = TheCountedMemory().iLive;
        ASSERT_TRUE(m_sLog.Listening());
    }
    void TearDown() override
    {
        EXPECT_EQ(TheCountedMemory().iLive, m_iLiveAtStart) << "blocks left out";
        TheCountedMemory().uRefuseSize = 0;
        EXPECT_TRUE(RwEngineTerm());
    }
    // Lines logged since the last call that contain the text.
    int Logged(const char* pszText)
    {
        return m_sLog.Count(pszText);
    }
    std::vector<std::string> LogLines() { return m_sLog.Take(); }

    LogCapture m_sLog;
    int m_iLiveAtStart = 0;
};
