// One copy per user: a second claim, from another process, is refused while the first
// holds the lock, and succeeds once it is released.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/os.h"

namespace {

// A second copy is this test program started again with the name to claim in its
// environment: it claims before any test runs and reports the result as its exit code.
// (A forked child would share the parent's open lock file and prove nothing.)
const int g_iClaimAsSecondCopy = [] {
    if (const char* pszName = getenv("TV_TEST_CLAIM_INSTANCE"))
        _exit(PlatClaimSingleInstance(pszName) + 10);
    return 0;
}();

int ClaimInChild(const char* pszName)
{
    pid_t iChild = fork();
    if (iChild == 0) {
        setenv("TV_TEST_CLAIM_INSTANCE", pszName, 1);
        execl("/proc/self/exe", "platform_os_tests", (char*)NULL);
        _exit(100);
    }
    int iStatus = 0;
    waitpid(iChild, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) - 10 : -100;
}

TEST(PlatSingleInstance, SecondCopyIsRefusedUntilTheFirstLetsGo)
{
    ASSERT_EQ(PlatClaimSingleInstance("Instance Test"), 1);
    EXPECT_EQ(PlatClaimSingleInstance("Instance Test"), 1);  // the holder asking again
    EXPECT_EQ(ClaimInChild("Instance Test"), 0);
    EXPECT_EQ(ClaimInChild("Instance Test"), 0);
    PlatReleaseSingleInstance();
    EXPECT_EQ(ClaimInChild("Instance Test"), 1);
}

TEST(PlatSingleInstance, AnExitedHolderLeavesNoLockBehind)
{
    // The child claims and ends without releasing; the kernel drops its lock.
    EXPECT_EQ(ClaimInChild("Instance Exit Test"), 1);
    ASSERT_EQ(PlatClaimSingleInstance("Instance Exit Test"), 1);
    PlatReleaseSingleInstance();
}

TEST(PlatSingleInstance, NoFolderForTheLockMeansNoClaim)
{
    std::string sRuntime = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
    std::string sHome = getenv("HOME") ? getenv("HOME") : "";
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("HOME");
    EXPECT_EQ(PlatClaimSingleInstance("Instance Nowhere"), -1);
    if (!sRuntime.empty())
        setenv("XDG_RUNTIME_DIR", sRuntime.c_str(), 1);
    if (!sHome.empty())
        setenv("HOME", sHome.c_str(), 1);
    EXPECT_EQ(PlatClaimSingleInstance(""), -1);
    EXPECT_EQ(PlatClaimSingleInstance(NULL), -1);
}

}  // namespace
