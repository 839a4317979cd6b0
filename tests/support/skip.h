// Tests that need what a machine may lack (an OpenGL device, a stencil buffer, joystick
// support) skip through TV_SKIP_WITHOUT, and only for that: missing project data or a broken
// helper is a failure, never a skip.
//
// A skipped test must not pass for a run that checked nothing: the test programs' main
// (test_main.cpp) ends a run that skipped anything and failed nothing with
// kTestSkipExitCode, which ctest reports as "Not Run (Skipped)" (tv_test sets the tests'
// SKIP_RETURN_CODE). Under CI (the environment variable CI set, as CI services and .ci/run
// set it) nothing may be missing: TV_SKIP_WITHOUT fails the test instead, and a skip made
// any other way fails the program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// The exit code of a test program that skipped a test and failed none.
constexpr int kTestSkipExitCode = 77;

// True when CI is set to anything but "", "0" or "false".
inline bool TestUnderCi(void) {
    const char* pszCi = std::getenv("CI");
    return pszCi != nullptr && pszCi[0] != '\0' && std::strcmp(pszCi, "0") != 0 && std::strcmp(pszCi, "false") != 0;
}

// Skips the current test because the machine lacks pszWhat ("an OpenGL device"); under CI
// fails it. Returns from the function it is used in, as GTEST_SKIP does, so it belongs in a
// test body, SetUp or a void helper.
#define TV_SKIP_WITHOUT(pszWhat)                                                                         \
    do {                                                                                                 \
        if (TestUnderCi()) {                                                                             \
            GTEST_FAIL() << "this machine lacks " << (pszWhat) << ", which a CI run must have";          \
        }                                                                                                \
        GTEST_SKIP() << "this machine lacks " << (pszWhat);                                              \
    } while (0)
