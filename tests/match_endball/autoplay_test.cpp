// The in-game autoplay: the scoreboard camera, the hidden play panels, the progress box and
// the bounded loop of simulated balls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

// ---------------------------------------------------------------------------------------
// Stand-ins: an in-game screen with its windows, a scoreboard model and its camera, and a
// message box that records what it showed. Each is off until a test turns it on. The engine
// queries stood in for answer as the engine does for every other object: the harness loads
// the whole match world through them.

namespace {

struct Autoplay {
    bool bScreen = false;
    bool bScoreboard = false;
    bool bCamera = false;
    std::vector<std::string> asEvents;
    // Empty means no box has been shown since the last reset, so later boxes leave this text, the
    // rectangle and the buttons alone.
    std::string sFirstText;
    int aiBox[4] = {};
    // The caller's pointers are kept, not copied, so the button strings must outlive the call that
    // passed them.
    const char* pszButton1 = nullptr;
    const char* pszButton2 = nullptr;
};
Autoplay g_sAutoplay;

alignas(16) unsigned char g_aucScreen[16];
// One row per window id, so the highest panel id, 689, fits in 700 rows and a row's address alone
// tells which window it is.
alignas(16) unsigned char g_aucWindows[700][4];
alignas(16) unsigned char g_aucModel[16], g_aucAtomic[16], g_aucGeometry[16], g_aucMorph[16];
alignas(16) unsigned char g_aucAtomicFrame[16], g_aucModelFrame[16];
S_CameraShot g_sShot;
// The last vertex lies far from the first and must stay out of the average: counting it would give
// x = (0 + 1 + 0 + 5) / 4 = 1.5 instead of 1/3.
RwV3d g_avVertices[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {5.0f, 5.0f, 5.0f}};

RwMatrix Translation(float fX, float fY, float fZ)
{
    RwMatrix m = {};
    m.right.x = 1.0f;
    m.up.y = 1.0f;
    m.at.z = 1.0f;
    m.pos = {fX, fY, fZ};
    return m;
}
// The two frames move along different axes, so a transform left out shows up in its own coordinate
// of the camera target.
RwMatrix g_mAtomic = Translation(10.0f, 0.0f, 0.0f);
RwMatrix g_mModel = Translation(0.0f, 20.0f, 0.0f);

RpAtomic* TakeFirstAtomic(RpAtomic* pAtomic, void* pData)
{
    *static_cast<RpAtomic**>(pData) = pAtomic;
    // A null return ends the clump's walk, so the first atomic is the one kept.
    return nullptr;
}

int WindowId(const FeWindow* p)
{
    // Row size is 4 bytes: window 112 starts at byte 448, and 448 / 4 gives 112 back. Valid only
    // for pointers into g_aucWindows.
    return static_cast<int>((reinterpret_cast<const unsigned char*>(p) - &g_aucWindows[0][0]) / 4);
}

}  // namespace

// The callback is ignored, so no button press ever reaches the caller from here.
int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2, FeMessageBoxCallback,
                   int iX, int iY, int iWidth, int iHeight)
{
    if (g_sAutoplay.sFirstText.empty()) {
        g_sAutoplay.sFirstText = pszText;
        g_sAutoplay.aiBox[0] = iX;
        g_sAutoplay.aiBox[1] = iY;
        g_sAutoplay.aiBox[2] = iWidth;
        g_sAutoplay.aiBox[3] = iHeight;
        g_sAutoplay.pszButton1 = pszButton1;
        g_sAutoplay.pszButton2 = pszButton2;
    }
    // Logged for every box, not just the first, so the number of "box" events is the number of
    // calls.
    g_sAutoplay.asEvents.push_back("box");
    return 1;
}
FeScreen* FeFindScreen(FeListNode*, int iId)
{
    return g_sAutoplay.bScreen && iId == 1 ? reinterpret_cast<FeScreen*>(g_aucScreen) : nullptr;
}
// Only the play panels autoplay hides: the overlay items' windows are not stood in for.
FeWindow* IgFindWindow(FeScreen* psScreen, int iId)
{
    const bool bPlayPanel = (iId >= 112 && iId <= 115) || iId == 688 || iId == 689;
    if (psScreen == nullptr || !bPlayPanel)
        return nullptr;
    return reinterpret_cast<FeWindow*>(g_aucWindows[iId]);
}
void IgWindowHide(FeWindow* psWindow)
{
    if (psWindow != nullptr)
        g_sAutoplay.asEvents.push_back("hide " + std::to_string(WindowId(psWindow)));
}
void IgWindowShow(FeWindow* psWindow)
{
    if (psWindow != nullptr)
        g_sAutoplay.asEvents.push_back("show " + std::to_string(WindowId(psWindow)));
}
S_CameraShot* CameraFind(S_CameraList* psList, const char* pszName)
{
    // Both the list and the name must match; any other lookup gets null, as does every lookup
    // while bCamera is off.
    return g_sAutoplay.bCamera && psList == &theGame()->sCameraOptions && strcmp(pszName, "Scoreboard") == 0
               ? &g_sShot
               : nullptr;
}
// The user's batting camera chosen before each ball is not what these tests watch.
int CameraSet(S_CameraList*, const char* pszName)
{
    // Logging this camera would break the checks that count every event or expect one at a fixed
    // index.
    if (strcmp(pszName, "BattingCamera") != 0)
        g_sAutoplay.asEvents.push_back(std::string("camera ") + pszName);
    return 1;
}
int CameraDirectorUpdate(S_CameraDirector*)
{
    g_sAutoplay.asEvents.push_back("director");
    return -1;
}
RpClump* StadiumScoreboardGetModel(void)
{
    return g_sAutoplay.bScoreboard ? reinterpret_cast<RpClump*>(g_aucModel) : nullptr;
}
RpAtomic* engineGetFirstAtomic(RpClump* pClump)
{
    if (pClump == reinterpret_cast<RpClump*>(g_aucModel))
        return reinterpret_cast<RpAtomic*>(g_aucAtomic);
    // Stays null for a null clump or one without atomics.
    RpAtomic* pFirst = nullptr;
    if (pClump != nullptr)
        RpClumpForAllAtomics(pClump, TakeFirstAtomic, &pFirst);
    return pFirst;
}
RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic)
{
    // The handle has to be recognised before the real path below, which reads the atomic's fields.
    if (pAtomic == reinterpret_cast<RpAtomic*>(g_aucAtomic))
        return reinterpret_cast<RpGeometry*>(g_aucGeometry);
    return pAtomic->pGeometry;
}
RwInt32 RpGeometryGetNumVertices(const RpGeometry* pGeometry)
{
    // The 4 must stay equal to the number of entries in g_avVertices.
    return pGeometry == reinterpret_cast<RpGeometry*>(g_aucGeometry) ? 4 : pGeometry->iNumVertices;
}
RpMorphTarget* RpGeometryGetMorphTarget(const RpGeometry* pGeometry, RwInt32 iIndex)
{
    if (pGeometry == reinterpret_cast<RpGeometry*>(g_aucGeometry))
        return iIndex == 0 ? reinterpret_cast<RpMorphTarget*>(g_aucMorph) : nullptr;
    return iIndex >= 0 && iIndex < pGeometry->iNumMorphTargets ? &pGeometry->pMorphTargets[iIndex] : nullptr;
}
RwV3d* RpMorphTargetGetVertices(const RpMorphTarget* pMorph)
{
    return pMorph == reinterpret_cast<RpMorphTarget*>(g_aucMorph) ? g_avVertices : pMorph->pVerts;
}
RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic)
{
    if (pAtomic == reinterpret_cast<RpAtomic*>(g_aucAtomic))
        return reinterpret_cast<RwFrame*>(g_aucAtomicFrame);
    return RwObjectHasFrameGetFrame(&pAtomic->sObject);
}
RwFrame* RpClumpGetFrame(const RpClump* pClump)
{
    if (pClump == reinterpret_cast<RpClump*>(g_aucModel))
        return reinterpret_cast<RwFrame*>(g_aucModelFrame);
    return static_cast<RwFrame*>(pClump->sObject.pParent);
}
RwMatrix* RwFrameGetMatrix(RwFrame* pFrame)
{
    if (pFrame == reinterpret_cast<RwFrame*>(g_aucAtomicFrame))
        return &g_mAtomic;
    if (pFrame == reinterpret_cast<RwFrame*>(g_aucModelFrame))
        return &g_mModel;
    return pFrame != nullptr ? &pFrame->sModelling : nullptr;
}

namespace {

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sAutoplay = Autoplay();
        g_sShot = S_CameraShot{};
        HarnessStartMatch(20);
        m = MatchGetRecord();
        m->m_iPlayMode = 2;
    }
    void TearDown() override
    {
        g_sAutoplay = Autoplay();
        // A test may have pointed the current screen at a plain byte buffer, which must not
        // outlive that test.
        FeGetRoot()->mpCurrentScreen = nullptr;
    }
    int Count(const std::string& s) const
    {
        // Whole events are compared, so "camera" alone would not count "camera Scoreboard".
        int i = 0;
        for (const std::string& e : g_sAutoplay.asEvents)
            i += e == s ? 1 : 0;
        return i;
    }
    CRICKETMATCH* m = nullptr;
};

}  // namespace

TEST(AutoplayText, OneDotPerBallOfTheOver)
{
    struct Case {
        int iBall;
        size_t uSize;
        const char* pszExpected;
    };
    // The heading with its line break is 12 characters. A size of 15 leaves 14 before the
    // terminator, hence two dots out of seven; a size of 5 leaves only "auto".
    const Case acCases[] = {
        {1, 64, "autoplaying\n."},
        {6, 64, "autoplaying\n......"},
        {0, 64, "autoplaying\n"},
        {7, 15, "autoplaying\n.."},  // cut to the buffer, terminator included
        {3, 5, "auto"},
    };
    for (const Case& c : acCases) {
        char sz[64];
        // The filler makes a missing terminator visible as trailing x characters in the
        // comparison.
        memset(sz, 'x', sizeof(sz));
        AutoplayText(sz, c.uSize, c.iBall);
        EXPECT_STREQ(sz, c.pszExpected) << c.iBall << " " << c.uSize;
    }
}

TEST_F(AutoplayTest, SimulatesBallsBehindAProgressBoxUntilAutoplayStops)
{
    BallRunAutoplay();
    // Setup put the play mode at 2; the run has to leave that mode by itself for the loop to end.
    EXPECT_NE(m->m_iPlayMode, 2u);
    ASSERT_GT(Count("box"), 6);  // at least an over, one box per ball
    EXPECT_EQ(g_sAutoplay.sFirstText, "autoplaying\n.");
    const int aiExpectedBox[4] = {420, 380, 200, 75};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_sAutoplay.aiBox[i], aiExpectedBox[i]) << i;
    EXPECT_STREQ(g_sAutoplay.pszButton1, "no");
    EXPECT_EQ(g_sAutoplay.pszButton2, nullptr);
    // Without a scoreboard camera or the in-game screen only balls are played.
    EXPECT_EQ(Count("box"), static_cast<int>(g_sAutoplay.asEvents.size()));
}

TEST_F(AutoplayTest, ThePlayPanelsAreHiddenWhileItRunsAndShownAfter)
{
    g_sAutoplay.bScreen = true;
    // The same address that FeFindScreen answers for id 1, so the in-game screen counts as the
    // current one.
    FeGetRoot()->mpCurrentScreen = reinterpret_cast<FeScreen*>(g_aucScreen);
    BallRunAutoplay();
    const std::vector<std::string>& as = g_sAutoplay.asEvents;
    const std::vector<std::string> asHides = {"hide 112", "hide 113", "hide 114", "hide 115", "hide 688", "hide 689"};
    const std::vector<std::string> asShows = {"show 112", "show 113", "show 114", "show 115", "show 688", "show 689"};
    // Six hides, six shows and at least one event between them; this also keeps the iterator
    // ranges below inside the vector.
    ASSERT_GT(as.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(as.begin(), as.begin() + 6), asHides);
    EXPECT_EQ(std::vector<std::string>(as.end() - 6, as.end()), asShows);
    EXPECT_EQ(as[6], "box");

    // Another current screen keeps its windows.
    g_sAutoplay.asEvents.clear();
    // Any address other than g_aucScreen would do. FeFindScreen still finds the in-game screen,
    // but it is no longer the current one.
    FeGetRoot()->mpCurrentScreen = reinterpret_cast<FeScreen*>(g_aucWindows[0]);
    // The first run left play mode 2, so a new match is started and the mode set again.
    HarnessStartMatch(20);
    MatchGetRecord()->m_iPlayMode = 2;
    BallRunAutoplay();
    EXPECT_EQ(Count("hide 112"), 0);
    EXPECT_EQ(Count("show 112"), 0);
}

TEST_F(AutoplayTest, TheScoreboardCameraLooksAtTheMiddleOfTheBoard)
{
    g_sAutoplay.bCamera = true;
    g_sAutoplay.bScoreboard = true;
    BallRunAutoplay();
    // The three vertices near the first one average to (1/3, 1/3, 0); the atomic's frame
    // moves that by +10 in x and the model's by +20 in y.
    EXPECT_NEAR(g_sShot.target[0], 10.0f + 1.0f / 3, 1e-5f);
    EXPECT_NEAR(g_sShot.target[1], 20.0f + 1.0f / 3, 1e-5f);
    EXPECT_NEAR(g_sShot.target[2], 0.0f, 1e-6f);
    ASSERT_GE(g_sAutoplay.asEvents.size(), 3u);
    // The order matters: the camera is chosen and the director run once before the first box
    // appears.
    EXPECT_EQ(g_sAutoplay.asEvents[0], "camera Scoreboard");
    EXPECT_EQ(g_sAutoplay.asEvents[1], "director");
    EXPECT_EQ(g_sAutoplay.asEvents[2], "box");

    // Without the model the camera is still chosen, its target left as the file gave it.
    g_sAutoplay = Autoplay();
    // The reset above also turned bScoreboard off, so the model lookup now answers null while the
    // camera is still found.
    g_sAutoplay.bCamera = true;
    g_sShot = S_CameraShot{};
    // A marker that differs from both a cleared shot's 0 and the 20.33 computed earlier, so any
    // write to the target would show.
    g_sShot.target[1] = 7.0f;
    HarnessStartMatch(20);
    MatchGetRecord()->m_iPlayMode = 2;
    BallRunAutoplay();
    EXPECT_FLOAT_EQ(g_sShot.target[1], 7.0f);
    EXPECT_EQ(Count("camera Scoreboard"), 1);
}
