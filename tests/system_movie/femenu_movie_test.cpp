// The publisher movie: played full screen from the data root, not skippable, into a 512
// texture, then released, and the streamed textures' folder set back.
#include <gtest/gtest.h>

#include <string>

#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "lib/system/movie/movie.h"

namespace {

std::string g_sPlayedPath;
int g_iPlayedSkippable = -1;
int g_iPlayedSize = -1;
PlatWindow* g_hPlayedWindow = nullptr;

}  // namespace

// Stand-ins: the data root, and full-screen playback that records what it was asked.
const char* SettingsGetRootPath(void)
{
    return "Root\\Data\\";
}

int MpegTexturePlayFullScreen(S_MpegTexture* psMovie, const char* pszPath, int bSkippable, int iSize)
{
    g_sPlayedPath = pszPath;
    g_iPlayedSkippable = bSkippable;
    g_iPlayedSize = iSize;
    g_hPlayedWindow = psMovie->hWindow;
    return 0;
}

namespace {

TEST(FePlayPublisherMovie, PlaysTheCardFromTheDataRootUnskippableAt512)
{
    alignas(8) static unsigned char s_aucWindow[16];
    g_hAppWindow = reinterpret_cast<PlatWindow*>(s_aucWindow);
    PendingCallsReset();
    FePlayPublisherMovie();
    EXPECT_EQ(g_sPlayedPath, "Root\\Data\\Movies\\quillarypc.mpg");
    EXPECT_EQ(g_iPlayedSkippable, 0);
    EXPECT_EQ(g_iPlayedSize, 512);
    EXPECT_EQ(g_hPlayedWindow, g_hAppWindow);
    EXPECT_EQ(PendingCallCount("TextureStreamSetImagePath"), 1);
    g_hAppWindow = nullptr;
}

}  // namespace
