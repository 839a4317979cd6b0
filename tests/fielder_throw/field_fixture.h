// A harness match up to its first delivery, with the field state cleared and fielder
// records of the test's own (ratings zero until a test sets them).
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

class FieldStateFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        psEngine = HarnessStartMatch(20);
        psGame = theGame();
        f = g_psField;
        ASSERT_NE(f, nullptr);
        psGame->iZDir = 1;
        FieldingClearData();
        memset(asRecords, 0, sizeof(asRecords));
        for (int i = 0; i < 10; ++i)
            psGame->fielder[i].psPlayer = &asRecords[i];
        g_bWalkIn = 0;
        g_bResetFlag = 0;
    }
    S_GameEngine* psEngine = nullptr;
    S_Game* psGame = nullptr;
    S_Field* f = nullptr;
    CRICKETPLAYER asRecords[10];
};
