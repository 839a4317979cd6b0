// The scene record made at start-up.
#include <gtest/gtest.h>

#include "lib/system/app/app.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "platform/os/os.h"

namespace {

TEST(AppCreateScene, MakesAZeroedSceneRecordSizedToTheWindow)
{
    if (g_hAppWindow == NULL) {
        ASSERT_EQ(AppCreateWindow(), 1);
    }
    ASSERT_EQ(theGameEngine(), nullptr);  // nothing before the scene is made
    ASSERT_EQ(AppCreateScene(), 1);
    S_GameEngine* psEngine = theGameEngine();
    ASSERT_NE(psEngine, nullptr);
    EXPECT_EQ(psEngine, theGame()->Engine);
    EXPECT_EQ(g_usDisplayWidth, 640);
    EXPECT_EQ(g_usDisplayHeight, 480);
    EXPECT_EQ(psEngine->ClearColour.red, 56);
    EXPECT_EQ(psEngine->ClearColour.green, 86);
    EXPECT_EQ(psEngine->ClearColour.blue, 25);
    EXPECT_EQ(psEngine->ClearColour.alpha, 255);
    EXPECT_EQ(psEngine->FrameTime, 0.0f);
    for (void* pSlot : psEngine->AnimationList)
        ASSERT_EQ(pSlot, nullptr);
    const S_ScreenMetrics* psMetrics = ScreenMetricsGet();
    EXPECT_EQ(psMetrics->fWidth, 640.0f);
    EXPECT_EQ(psMetrics->fHeight, 480.0f);
    EXPECT_GT(psMetrics->fRecipNearZ, 0.0f);

    engineFree(psEngine);
    theGame()->Engine = NULL;
}

}  // namespace
