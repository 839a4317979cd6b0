// The main of every GoogleTest program of the suite: GoogleTest's own, except that a run
// that skipped a test reports it in its exit code (see skip.h).
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/skip.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int iResult = RUN_ALL_TESTS();
    const int iSkipped = testing::UnitTest::GetInstance()->skipped_test_count();
    if (iResult != 0 || iSkipped == 0) {
        return iResult;
    }
    if (TestUnderCi()) {
        fprintf(stderr, "%d test(s) skipped, which a CI run must not do\n", iSkipped);
        return 1;
    }
    return kTestSkipExitCode;
}
