// The MD5 text of the sample save the build generates with the data pack: "play now" loads
// that file only while it still matches.
#include "lib/femenu/femenu.h"

#if __has_include("demo_save_digest.h")
#include "demo_save_digest.h"
#else
#define TV_DEMO_SAVE_DIGEST ""
#endif

const char* FeDemoSaveDigest(void)
{
    return TV_DEMO_SAVE_DIGEST;
}
