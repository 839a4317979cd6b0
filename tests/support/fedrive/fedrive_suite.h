// A GoogleTest suite over the real program: the driver starts it once for the suite's cases,
// which follow each other in the order written, and stops it after the last.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fedrive/fedrive.h"

class FeDriveSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string sWhy;
        s_bStarted = FeDriveStart(S_FeDriveOptions(), &sWhy);
        s_sWhy = sWhy;
    }
    static void TearDownTestSuite() { FeDriveStop(); }
    void SetUp() override { ASSERT_TRUE(s_bStarted) << s_sWhy; }

    static inline bool s_bStarted = false;
    static inline std::string s_sWhy;
};
