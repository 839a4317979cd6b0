// The four movies: played full screen from the data root into a texture of their size,
// then released, and the streamed textures' folder set back. The publisher movie cannot be
// skipped; the three reached from the menus can, hold the audio around them and leave a new
// empty world with the main camera in it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/world/world.h"

#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "lib/system/movie/movie.h"

namespace {

std::string g_sPlayedPath;
const char* g_pszRootPath = "Root\\Data\\";
int g_iPlayedSkippable = -1;
int g_iPlayedSize = -1;
PlatWindow* g_hPlayedWindow = nullptr;

}  // namespace

// Stand-ins: the data root, and full-screen playback that records what it was asked.
const char* SettingsGetRootPath(void)
{
    return g_pszRootPath;
}

int MpegTexturePlayFullScreen(S_MpegTexture* psMovie, const char* pszPath, int bSkippable, int iSize)
{
    g_sPlayedPath = pszPath;
    g_iPlayedSkippable = bSkippable;
    g_iPlayedSize = iSize;
    g_hPlayedWindow = psMovie->hWindow;
    PendingNoteCall("MpegTexturePlayFullScreen");
    return 0;
}

// Stand-ins: the audio events, the world the front end gets, and the camera added to it.
void GameAudioEvent(int iEvent)
{
    PendingNoteCall("GameAudioEvent", iEvent);
}

// Stand-in: the texture stream's image folder, recorded.
namespace {
std::string g_sImagePath;
}  // namespace

void TextureStreamSetImagePath(const char* pszPath)
{
    PendingNoteCall("TextureStreamSetImagePath");
    g_sImagePath = pszPath != nullptr ? pszPath : "";
}

namespace {
alignas(16) unsigned char g_aucNewWorld[64];
RwCamera* g_pAddedCamera = nullptr;
RpWorld* g_pAddedTo = nullptr;
}  // namespace

void engineCreateEmptyWorld(S_GameEngine* psEngine)
{
    PendingNoteCall("engineCreateEmptyWorld");
    psEngine->World = reinterpret_cast<RpWorld*>(g_aucNewWorld);
}

RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera)
{
    PendingNoteCall("RpWorldAddCamera");
    g_pAddedTo = pWorld;
    g_pAddedCamera = pCamera;
    return pWorld;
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
    EXPECT_EQ(g_sImagePath, FeStringsGetString(21));
    EXPECT_EQ(PendingCallCount("GameAudioEvent"), 0);
    EXPECT_EQ(PendingCallCount("engineCreateEmptyWorld"), 0);
    g_hAppWindow = nullptr;
}

// The setting as a user writes it, with or without a separator at its end (or with the
// other one, or two), names the same movie: one separator always stands before the name.
TEST(FePlayPublisherMovie, TheDataRootNamesTheMovieWhateverItsSeparators)
{
    const struct {
        const char* pszRoot;
        const char* pszPath;
    } kCases[] = {
        {"Root\\Data\\", "Root\\Data\\Movies\\quillarypc.mpg"},
        {"Root\\Data", "Root\\Data\\Movies\\quillarypc.mpg"},
        {"Root/Data/", "Root/Data\\Movies\\quillarypc.mpg"},
        {"Root\\Data\\\\", "Root\\Data\\Movies\\quillarypc.mpg"},
        {"Data", "Data\\Movies\\quillarypc.mpg"},
        {"/", "\\Movies\\quillarypc.mpg"},
        {"", "Movies\\quillarypc.mpg"},
    };
    for (const auto& c : kCases) {
        g_pszRootPath = c.pszRoot;
        g_sPlayedPath.clear();
        FePlayPublisherMovie();
        EXPECT_EQ(g_sPlayedPath, c.pszPath) << c.pszRoot;
    }
    g_pszRootPath = "Root\\Data\\";
}

TEST(FePlayMenuMovies, PlaySkippableWithTheAudioHeldAndLeaveAnEmptyWorldWithTheMainCamera)
{
    alignas(16) static unsigned char s_aucCamera[64];
    static S_GameEngine s_sEngine;
    memset(&s_sEngine, 0, sizeof(s_sEngine));
    s_sEngine.MainCamera = reinterpret_cast<RwCamera*>(s_aucCamera);
    S_GameEngine* psSaved = theGame()->Engine;
    theGame()->Engine = &s_sEngine;
    const struct {
        void (*pfnPlay)(void);
        const char* pszPath;
        int iSize;
    } kCases[] = {{FePlayIntroMovie, "Root\\Data\\Movies\\inpc.mpg", 512},
                  {FePlayCreditsMovie, "Root\\Data\\Movies\\inpc.mpg", 512},
                  {FePlayPromoMovie, "Root\\Data\\Movies\\mkpc.mpg", 256}};
    for (const auto& c : kCases) {
        PendingCallsReset();
        s_sEngine.World = nullptr;
        g_pAddedCamera = nullptr;
        c.pfnPlay();
        EXPECT_EQ(g_sPlayedPath, c.pszPath);
        EXPECT_EQ(g_iPlayedSkippable, 1) << c.pszPath;
        EXPECT_EQ(g_iPlayedSize, c.iSize) << c.pszPath;
        const char* kapszOrder[] = {"GameAudioEvent", "MpegTexturePlayFullScreen", "GameAudioEvent",
                                    "engineCreateEmptyWorld", "RpWorldAddCamera", "TextureStreamSetImagePath"};
        ASSERT_EQ(PendingCallTotal(), 6) << c.pszPath;
        for (int i = 0; i < 6; ++i)
            EXPECT_STREQ(PendingCallName(i), kapszOrder[i]) << c.pszPath;
        EXPECT_EQ(PendingCallCount("GameAudioEvent", 9), 1);
        EXPECT_EQ(PendingCallCount("GameAudioEvent", 8), 1);
        EXPECT_EQ(g_pAddedTo, reinterpret_cast<RpWorld*>(g_aucNewWorld));
        EXPECT_EQ(g_pAddedCamera, s_sEngine.MainCamera);
    }
    theGame()->Engine = psSaved;
}

}  // namespace
