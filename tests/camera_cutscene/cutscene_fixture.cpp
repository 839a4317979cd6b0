// The cut-scene tests' scene, scene texts and pads.
#include "tests/camera_cutscene/cutscene_fixture.h"

#include <cstdio>
#include <cstring>

#include "lib/scene/scene.h"
#include "lib/system/pad/pad.h"
#include "lib/system/textfile/textfile.h"
#include "tests/camera_cutscene/scene_ids.h"

namespace cutscene_test {

// Non-zero only while Frame() runs CutSceneUpdate; PadAnyPressed tests it, so a press lasts a
// single cut-scene step.
uint32_t g_uPadPressed;

std::map<int, std::string>& SceneTexts()
{
    // Built on the first call and handed out by reference, so tests add entries in place and
    // CutSceneReadFile finds them. It outlives each test, hence the clearing in SetUp.
    static std::map<int, std::string> s_mTexts;
    return s_mTexts;
}

std::vector<int>& ScenesLoaded()
{
    static std::vector<int> s_aiLoaded;
    return s_aiLoaded;
}

std::string AnimName(int iAnim)
{
    // A number without an animation file gives a name all the same, so the scene text stays well
    // formed.
    const S_AnimationFile* psFile = AnimationFileGet(iAnim);
    return psFile != nullptr ? std::string(psFile->pszStem) + ".anm" : "Missing.anm";
}

std::string SceneText(const std::vector<float>& afCameraTimes, float fDuration, const std::string& sPlayers)
{
    std::string s = "BEGIN Scene 9999\nNumCamera " + std::to_string(afCameraTimes.size()) + "\n";
    int i = 0;
    for (float fTime : afCameraTimes) {
        char sz[512];
        // Each camera gets its own position, so tests can tell them apart: camera 0 stands at (1,
        // 0.2, 2.5), camera 1 at (2, 0.2, 3.5).
        snprintf(sz, sizeof(sz),
                 "Camera Time %.3f\n Position Fixed %d.0 0.2 %d.5\n Target Fixed 0.5 0 1.5\n FOV 1500\n"
                 " TargetDXYZ 0.25 0.1 0.75\n Direction CAMID_DEFAULT BlendMode Cut BlendDuration 0 DampenMode "
                 "Target DampenValue 0.6 Blur 0\nCameraEnd\n",
                 fTime, 1 + i, 2 + i);
        s += sz;
        ++i;
    }
    // A negative duration leaves the line out, and the duration given to CutScenePlay then stands;
    // zero is still written.
    if (fDuration >= 0.0f)
        s += "Duration " + std::to_string(fDuration) + "\n";
    return s + sPlayers + "END\n";
}

std::string PlayerBlock(const char* pszObject, float fStart, float fX, float fZ,
                        const std::vector<std::pair<int, float>>& aAnims, const char* pszExtra)
{
    char sz[256];
    snprintf(sz, sizeof(sz), "Player %s\n %s\n StartTime %.3f StartXZ %.3f %.3f NumAnim %d\n", pszObject, pszExtra,
             fStart, fX, fZ, static_cast<int>(aAnims.size()));
    std::string s = sz;
    for (size_t k = 0; k < aAnims.size(); ++k) {
        // Only the last animation carries the cycle flag; a single animation is also the last and
        // gets it.
        snprintf(sz, sizeof(sz), "  %s %.1f BlendTime 0.2 %s\n", AnimName(aAnims[k].first).c_str(), aAnims[k].second,
                 k + 1 == aAnims.size() ? "AC_PLAY_AC_CYCLE" : "AC_PLAY");
        s += sz;
    }
    return s;
}

void CutSceneTest::SetUp()
{
    ASSERT_TRUE(m_world.Start());
    ASSERT_NE(m_world.Add(ANIM_BASIC04D, 1.0f, scene_pose::BaseKey), nullptr);
    ASSERT_NE(m_world.Add(kStandAnim, 2.0f, scene_pose::BaseKey), nullptr);
    ASSERT_NE(m_world.Add(kWalkAnim, 1.0f, scene_pose::WalkKey), nullptr);
    E()->MainCamera = engineCameraCreate(640, 480, 1);
    ASSERT_NE(E()->MainCamera, nullptr);
    E()->FrameTime = kFrameTime;
    // The game's own director is kept here and put back by TearDown, since m_sDirector goes away
    // with the fixture.
    m_psSavedDirector = theGame()->pCameraDirector;
    CameraDirectorInit(&m_sDirector);
    theGame()->pCameraDirector = &m_sDirector;
    theGame()->iZDir = 1;
    SceneTexts().clear();
    ScenesLoaded().clear();
    g_uPadPressed = 0;
    PendingCallsReset();
}

void CutSceneTest::TearDown()
{
    // The scene is replaced and stopped first, while the engine and the test's director are still
    // in place.
    CutScenePlay(Scene(), kCutSceneEmpty, 0.0f);
    CutSceneStop(Scene());
    CutSceneFreeList();
    theGame()->pCameraDirector = m_psSavedDirector;
    theGame()->iZDir = 1;
    // gtest runs TearDown even when an assertion in SetUp failed, so there may be no engine here.
    if (E() != nullptr) {
        for (int i = 0; i < kEnginePlayerSlots; ++i)
            engineDestroyAnimationControl(E(), i);
        engineCameraDestroy(E()->MainCamera);
        E()->MainCamera = nullptr;
    }
    m_world.Stop();
}

// The step runs first, then the animations, then the director, so cameras are updated after the
// players have moved. Animations advance by kFrameTime even when a test changes E()->FrameTime.
void CutSceneTest::Frame(uint32_t uPressed)
{
    g_uPadPressed = uPressed;
    CutSceneUpdate();
    g_uPadPressed = 0;
    for (int i = 0; i < kEnginePlayerSlots; ++i)
        engineUpdateAnimationControlAC(E(), i, kFrameTime);
    CameraDirectorUpdate(&m_sDirector);
}

void CutSceneTest::Frames(int iCount)
{
    for (int i = 0; i < iCount; ++i)
        Frame();
}

std::string CutSceneTest::ShownCamera()
{
    char sz[kCameraEntryNameBytes];
    CameraGetCurrentName(sz);
    return sz;
}

}  // namespace cutscene_test

using namespace cutscene_test;

// The scene files come from the texts above; the path names the scene.
int CutSceneReadFile(char* pszPath)
{
    const int iId = cutscene_test::SceneIdOfPath(pszPath);
    // Noted before the lookup, so a scene without a text is listed too.
    ScenesLoaded().push_back(iId);
    const auto it = SceneTexts().find(iId);
    std::string sText = it != SceneTexts().end() ? it->second : std::string();
    std::vector<uint8_t> aBytes(sText.begin(), sText.end());
    // The file points into aBytes, which lives only until this function returns; the parse has to
    // be finished by then.
    S_TextFile sFile = {aBytes.data(), static_cast<uint32_t>(aBytes.size()), 0};
    CutSceneReadFileFrom(&sFile);
    return 0;
}

// Answers 1 when at least one button of the mask is pressed, and hands back no pad.
int PadAnyPressed(uint32_t uMask, int, S_Pad** ppPad)
{
    if (ppPad != nullptr)
        *ppPad = nullptr;
    return (g_uPadPressed & uMask) != 0 ? 1 : 0;
}
