/*
 * Each call looks its folder up in the environment again, with a path compiled in as a macro for
 * the fallback.
 */
#include "tests/support/test_paths.h"

#include <cstdlib>

namespace {

const char* FromEnvironment(const char* pszName, const char* pszBuiltIn)
{
    const char* pszValue = getenv(pszName);
    // An empty variable counts as unset.
    return pszValue != nullptr && pszValue[0] != '\0' ? pszValue : pszBuiltIn;
}

}  // namespace

const char* TestSourceDir(void)
{
    return FromEnvironment("TV_SOURCE_DIR", TV_TEST_SOURCE_DIR);
}

const char* TestBuildDir(void)
{
    return FromEnvironment("TV_BUILD_DIR", TV_TEST_BUILD_DIR);
}
