// A started engine with the world library over counted memory (every block given back by the
// end of a test) reading the built pack's tree as the game's files.
#pragma once

#include <gtest/gtest.h>

#include "engine/src/rwcore.h"
#include "engine/tool/png/png.h"
#include "engine/world/world.h"
#include "tests/datagen_props/props_pack.h"
#include "tests/support/counted_memory.h"

class PackEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_iLiveAtStart = TheCountedMemory().iLive;
        ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
        ASSERT_TRUE(RpWorldPluginAttach());
        RwEngineOpenParams sParams = {nullptr};
        ASSERT_TRUE(RwEngineOpen(&sParams));
        ASSERT_TRUE(RwEngineStart());
        ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
        props_pack::Install();
    }
    void TearDown() override
    {
        RwTexDictionarySetCurrent(nullptr);
        RwImageSetPath("");
        props_pack::Restore();
        EXPECT_TRUE(RwEngineStop());
        EXPECT_TRUE(RwEngineClose());
        EXPECT_TRUE(RwEngineTerm());
        EXPECT_EQ(TheCountedMemory().iLive, m_iLiveAtStart) << "blocks left out";
    }
    int m_iLiveAtStart = 0;
};
