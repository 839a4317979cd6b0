// Lighting by time of day: the file's grammar (labels, the optional pitch ambient, one or
// four shadows, short and overlong files), a block applied to the lights, the players'
// colours and the shadows by the Shadows setting, and the block chosen for a match by its
// kind, sky, innings and time of day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/light/light.h"
#include "lib/scene/lighting/lighting.h"
#include "lib/system/game/game.h"
#include "lib/system/textfile/textfile.h"
#include "tests/scene_load/scene_models.h"

namespace {

// What the lighting asked of the shadows and the flood lights.
struct LightingCalls {
    std::vector<int> aiModes;
    std::vector<float> afStrengths;
    float fAlpha = -1.0f;
    int iRefreshes = 0;
    int iFloodCreates = 0;
    int iFloodDestroys = 0;
};
LightingCalls& Calls()
{
    static LightingCalls s_sCalls;
    return s_sCalls;
}

}  // namespace

void engineSetShadowMode(S_GameEngine*, float fStrength, int iMode)
{
    Calls().aiModes.push_back(iMode);
    Calls().afStrengths.push_back(fStrength);
}
void engineSetShadowAlpha(float fAlpha) { Calls().fAlpha = fAlpha; }
void engineRefreshWorldShadow(S_GameEngine*) { ++Calls().iRefreshes; }
int CreateFloodLights(S_GameEngine*, int)
{
    ++Calls().iFloodCreates;
    return 1;
}
void DestroyFloodLights(S_GameEngine*) { ++Calls().iFloodDestroys; }

namespace {

using namespace scene_models;

// Two days' blocks as a file would hold them: MORNING with its own pitch ambient and one
// shadow, NIGHT without one (the word in its place is a label) and four shadows, and the
// other named blocks after them, each with a colour of its own id.
std::string Block(const char* pszName, float f, bool bPitch, bool bFour)
{
    char sz[1024];
    std::string s = std::string("BEGIN\n  Id ") + pszName + "\n";
    snprintf(sz, sizeof(sz),
             "  StadiumAmbient %.2f, 0.11, 0.12\n  StadiumDirectional %.2f, 0.21, 0.22\n", f, f + 0.1f);
    s += sz;
    if (bPitch) {
        snprintf(sz, sizeof(sz), "  PitchAmbient %.2f, 0.31, 0.32\n", f + 0.2f);
        s += sz;
    } else {
        s += "  Pitch\n";  // the optional item's place, used up as a label
    }
    snprintf(sz, sizeof(sz), "  Ambient %.2f, 0.41, 0.42\n  Main Light %.2f, 0.51, 0.52\n", f + 0.3f, f + 0.4f);
    s += sz;
    s += "  Shadow 0 Strength Angles 0.25, 40.0, -30.0\n";
    if (bFour)
        s += "  Shadow 1 0.5, 55.0, 45.0\n  Shadow 2 0.5, 55.0, 135.0\n  Shadow 3 0.5, 55.0, -135.0\n";
    return s + "END\n";
}

std::string DayFile()
{
    return "// lights\n" + Block("MORNING", 0.01f, true, false) + Block("NIGHT", 0.06f, false, true) +
           Block("LUNCH", 0.02f, true, false) + Block("AFTERNOON", 0.03f, true, false) +
           Block("END_OF_AFTERNOON", 0.04f, true, false) + Block("EVENING", 0.05f, true, false) +
           Block("GREY", 0.07f, true, false);
}

int ReadText(std::string s)
{
    S_TextFile sFile = {reinterpret_cast<uint8_t*>(s.data()), static_cast<uint32_t>(s.size()), 0};
    return LightingReadBlocks(&sFile);
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

class LightingTest : public SceneEngine {
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        m_psScene = std::make_unique<S_GameEngine>();
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        m_psScene->LightSlots[0] = engineCreateAmbientLight(nullptr, 0.5f, 0.5f, 0.5f, 1.0f);
        for (int i = 0; i < 4; ++i)
            m_psScene->LightSlots[1 + i] = engineCreateDirectionalLight(nullptr, 0, 0, 0, 1, 50.0f, 50.0f);
        theGame()->Engine = m_psScene.get();
        theGame()->Settings.Shadows = 1;
        MatchSetupSetOvers(-1);
        MatchSetupGet()->m_sCompetition.eType = 0;
        CRICKETMATCH* m = MatchGetRecord();
        m->m_iSky = 2;
        m->m_eTimeOfDay = TOD_MORNING;
        m->m_cInnings = 0;
        ASSERT_EQ(ReadText(DayFile()), 7);
        Calls() = LightingCalls{};
    }
    void TearDown() override
    {
        engineDestroyAllLights(m_psScene.get());
        theGame()->Engine = nullptr;
        theGame()->Settings = S_GameSettings{};
        MatchSetupGet()->m_sCompetition.eType = 0;
        SceneEngine::TearDown();
    }
    RwRGBAReal Colour(int iSlot) const { return *RpLightGetColor(m_psScene->LightSlots[iSlot]); }
    std::unique_ptr<S_GameEngine> m_psScene;
};

TEST_F(LightingTest, BlocksReadWithAndWithoutPitchAmbientAndByShadowCount)
{
    const S_TimeOfDayLighting* psMorning = LightingGetBlock(0);
    ASSERT_NE(psMorning, nullptr);
    EXPECT_EQ(psMorning->iId, LIGHTING_MORNING);
    EXPECT_TRUE(Near(psMorning->sStadiumAmbient.r, 0.01f));
    EXPECT_TRUE(Near(psMorning->sStadiumDirectional.r, 0.11f));
    EXPECT_TRUE(Near(psMorning->sPitchAmbient.r, 0.21f));
    EXPECT_TRUE(Near(psMorning->sAmbient.r, 0.31f));
    EXPECT_TRUE(Near(psMorning->sMainLight.b, 0.52f));
    EXPECT_EQ(psMorning->iShadowCount, 1);
    EXPECT_TRUE(Near(psMorning->asShadows[0].x, 0.25f));
    EXPECT_TRUE(Near(psMorning->asShadows[0].z, -30.0f));

    // Without "PitchAmbient" the pitch takes the stadium's ambient colour, and the word in
    // its place is used up: the players' ambient colour still reads right after it.
    const S_TimeOfDayLighting* psNight = LightingGetBlock(1);
    ASSERT_NE(psNight, nullptr);
    EXPECT_EQ(psNight->iId, LIGHTING_NIGHT);
    EXPECT_TRUE(Near(psNight->sPitchAmbient.r, psNight->sStadiumAmbient.r));
    EXPECT_TRUE(Near(psNight->sPitchAmbient.b, 0.12f));
    EXPECT_TRUE(Near(psNight->sAmbient.r, 0.36f));
    EXPECT_EQ(psNight->iShadowCount, 4);
    EXPECT_TRUE(Near(psNight->asShadows[3].z, -135.0f));
    EXPECT_TRUE(Near(psNight->asShadows[1].y, 55.0f));
    // The block after a four-shadow one starts at its own "BEGIN".
    EXPECT_EQ(LightingGetBlock(2)->iId, LIGHTING_LUNCH);
    EXPECT_EQ(LightingGetBlock(6)->iId, LIGHTING_GREY);
    EXPECT_EQ(LightingGetBlock(7), nullptr);
}

TEST_F(LightingTest, NamesNumbersAndTheEleventhBlock)
{
    const struct {
        const char* pszName;
        int iId;
    } asNames[] = {{"MORNING", 1}, {"LUNCH", 2}, {"AFTERNOON", 3}, {"END_OF_AFTERNOON", 4}, {"EVENING", 5},
                   {"NIGHT", 6},   {"GREY", 7},  {"42", 42},       {"morning", 0},         {"", 0}};
    for (const auto& s : asNames)
        EXPECT_EQ(LightingIdFromName(s.pszName), s.iId) << s.pszName;

    std::string s;
    for (int i = 0; i < 11; ++i)
        s += Block(std::to_string(100 + i).c_str(), 0.5f, true, i % 2 == 1);
    EXPECT_EQ(ReadText(s), kLightingMaxBlocks);
    EXPECT_EQ(LightingGetBlock(9)->iId, 109);
    EXPECT_EQ(LightingApply(m_psScene.get(), 110), -1);  // the eleventh was never read

    // Blocks with one id: the first in the file wins.
    ASSERT_EQ(ReadText(Block("EVENING", 0.1f, true, false) + Block("EVENING", 0.9f, true, false)), 2);
    ASSERT_EQ(LightingApply(m_psScene.get(), LIGHTING_EVENING), 0);
    EXPECT_TRUE(Near(Colour(0).red, 0.1f));
}

TEST_F(LightingTest, ShortAndEmptyTextsReadNothingPastTheirEnd)
{
    const std::string sWhole = Block("MORNING", 0.5f, true, true);
    // Cut at every byte: the reader never runs past the text, and what it finds is a block
    // only once its "BEGIN" is whole.
    for (size_t u = 0; u < sWhole.size(); ++u) {
        std::vector<uint8_t> aucCut(sWhole.begin(), sWhole.begin() + static_cast<long>(u));
        S_TextFile sFile = {aucCut.empty() ? nullptr : aucCut.data(), static_cast<uint32_t>(u), 0};
        const int iCount = LightingReadBlocks(&sFile);
        EXPECT_EQ(iCount, u >= std::strlen("BEGIN") ? 1 : 0) << u;
    }
    EXPECT_EQ(ReadText("no blocks here, END BEGINS"), 0);
    EXPECT_EQ(LightingGetCurrentId(), -1);
}

TEST_F(LightingTest, ApplyColoursTheLightsPitchAndPlayersAndAimsTheMainLight)
{
    m_psScene->TeamObject = nullptr;
    ASSERT_EQ(LightingApply(m_psScene.get(), LIGHTING_MORNING), 0);
    EXPECT_EQ(LightingGetCurrentId(), LIGHTING_MORNING);
    EXPECT_TRUE(Near(Colour(0).red, 0.01f));
    EXPECT_TRUE(Near(Colour(0).alpha, 1.0f));
    EXPECT_TRUE(Near(Colour(1).red, 0.11f));
    float afPitch[4];
    LightingGetPitchAmbient(afPitch);
    EXPECT_TRUE(Near(afPitch[0], 0.21f) && Near(afPitch[3], 1.0f));
    EXPECT_TRUE(Near(m_psScene->TeamLightColours[0], 0.31f));
    EXPECT_TRUE(Near(m_psScene->TeamLightColours[3], 1.0f));
    EXPECT_TRUE(Near(m_psScene->TeamLightColours[4], 0.41f));
    EXPECT_TRUE(Near(m_psScene->TeamLightColours[6], 0.52f));
    EXPECT_TRUE(Near(Calls().fAlpha, 0.75f));
    EXPECT_EQ(Calls().iRefreshes, 1);

    // The main light follows shadow 0's angles as a light made with them would.
    RpLight* pExpected = engineCreateDirectionalLight(nullptr, 0, 0, 0, 1, 40.0f, -30.0f);
    const RwMatrix* pmWant = RwFrameGetMatrix(RpLightGetFrame(pExpected));
    const RwMatrix* pmGot = RwFrameGetMatrix(RpLightGetFrame(m_psScene->LightSlots[1]));
    EXPECT_TRUE(Near(pmGot->at.x, pmWant->at.x) && Near(pmGot->at.y, pmWant->at.y) && Near(pmGot->at.z, pmWant->at.z));
    engineDestroyLight(nullptr, pExpected);

    // An unknown id changes nothing.
    LightingSetPitchAmbient(0.9f, 0.9f, 0.9f, 1.0f);
    EXPECT_EQ(LightingApply(m_psScene.get(), 99), -1);
    EXPECT_EQ(LightingGetCurrentId(), LIGHTING_MORNING);
    LightingGetPitchAmbient(afPitch);
    EXPECT_TRUE(Near(afPitch[0], 0.9f));
}

TEST_F(LightingTest, ShadowModesFollowTheSettingAndTheShadowCount)
{
    const struct {
        int iShadows;
        int iId;
        std::vector<int> aiModes;
    } asCases[] = {
        {1, LIGHTING_MORNING, {1}}, {2, LIGHTING_MORNING, {2}}, {1, LIGHTING_NIGHT, {3}},
        {2, LIGHTING_NIGHT, {4}},   {0, LIGHTING_MORNING, {0}}, {0, LIGHTING_NIGHT, {0}},
        {3, LIGHTING_NIGHT, {}},
    };
    for (const auto& c : asCases) {
        theGame()->Settings.Shadows = c.iShadows;
        Calls() = LightingCalls{};
        ASSERT_EQ(LightingApply(m_psScene.get(), c.iId), 0);
        EXPECT_EQ(Calls().aiModes, c.aiModes) << c.iShadows << " " << c.iId;
        if (!c.aiModes.empty() && c.aiModes[0] != 0) {
            EXPECT_TRUE(Near(Calls().afStrengths[0], 0.25f));
        }
    }
    // Four shadows aim lights 1 to 3 as well; one shadow leaves them.
    RpLight* pExpected = engineCreateDirectionalLight(nullptr, 0, 0, 0, 1, 55.0f, -135.0f);
    const RwMatrix* pmWant = RwFrameGetMatrix(RpLightGetFrame(pExpected));
    const RwMatrix* pmGot = RwFrameGetMatrix(RpLightGetFrame(m_psScene->LightSlots[4]));
    EXPECT_TRUE(Near(pmGot->at.x, pmWant->at.x) && Near(pmGot->at.z, pmWant->at.z));
    engineDestroyLight(nullptr, pExpected);
}

TEST_F(LightingTest, AnEmptyTableFailsEveryApply)
{
    EXPECT_EQ(ReadText(""), 0);
    RwRGBAReal sBefore = Colour(0);
    for (int iId = 1; iId <= 7; ++iId)
        EXPECT_EQ(LightingApply(m_psScene.get(), iId), -1);
    EXPECT_TRUE(Near(Colour(0).red, sBefore.red));
    EXPECT_EQ(Calls().iRefreshes, 0);
    // The file is not in any pack here: loading it leaves the table empty.
    EXPECT_EQ(LightingLoad(), 0);
    EXPECT_EQ(LightingApplyTimeOfDay(theGame()), 0);
    EXPECT_EQ(LightingGetCurrentId(), -1);
}

// The id a match shows over a sequence of steps.
struct MatchStep {
    int iInnings;
    uint32_t eTimeOfDay;
    int iExpected;
};

// Two frames of play at each step; both show the step's id.
void PlaySteps(const std::vector<MatchStep>& asSteps)
{
    for (const MatchStep& s : asSteps) {
        MatchGetRecord()->m_cInnings = static_cast<int8_t>(s.iInnings);
        MatchGetRecord()->m_eTimeOfDay = s.eTimeOfDay;
        EXPECT_EQ(LightingUpdate(theGame()), s.iExpected);
        EXPECT_EQ(LightingUpdate(theGame()), s.iExpected);
    }
}

TEST_F(LightingTest, LimitedOversMatchesChangeAtTheSecondInnings)
{
    const struct {
        const char* pszName;
        int iOvers;
        uint32_t uSky;
        std::vector<MatchStep> asSteps;
    } asCases[] = {
        {"20 overs day-night", 20, 6, {{0, TOD_AFTERNOON, 5}, {0, TOD_EVENING, 5}, {1, TOD_EVENING, 6}}},
        {"10 overs night", 10, 5, {{0, TOD_MORNING, 5}, {1, TOD_NIGHT, 6}}},
        {"50 overs day-night", 50, 5, {{0, TOD_AFTERNOON, 3}, {1, TOD_NIGHT, 6}}},
        {"10 overs by day", 10, 2, {{0, TOD_MORNING, 1}, {1, TOD_AFTERNOON, 3}}},
        {"50 overs by day", 50, 0, {{0, TOD_MORNING, 2}, {1, TOD_AFTERNOON, 3}}},
        {"20 overs grey", 20, 4, {{0, TOD_MORNING, 7}, {1, TOD_EVENING, 7}}},
    };
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszName);
        ReadText(DayFile());
        MatchSetupSetOvers(c.iOvers);
        MatchGetRecord()->m_iSky = c.uSky;
        Calls() = LightingCalls{};
        PlaySteps(c.asSteps);
        // The id is applied once per change, not every frame.
        EXPECT_EQ(Calls().iRefreshes, c.asSteps.front().iExpected == c.asSteps.back().iExpected ? 1 : 2);
        // A day-night match without flood lights makes them every frame until it has them.
        const bool bNight = c.uSky == 5 || c.uSky == 6;
        EXPECT_EQ(Calls().iFloodCreates, bNight ? 2 * static_cast<int>(c.asSteps.size()) : 0);
        EXPECT_EQ(Calls().iFloodDestroys, Calls().iFloodCreates);
    }
}

TEST_F(LightingTest, FloodLightsAreLeftAloneOnceThereAreSome)
{
    MatchSetupSetOvers(20);
    MatchGetRecord()->m_iSky = 6;
    int iRecord = 0;
    m_psScene->pFloodLights = &iRecord;
    LightingUpdate(theGame());
    EXPECT_EQ(Calls().iFloodCreates, 0);
    m_psScene->pFloodLights = nullptr;
}

TEST_F(LightingTest, UnlimitedOversMatchesFollowTheClockAndGreySkies)
{
    const struct {
        const char* pszName;
        uint32_t uSky;
        std::vector<MatchStep> asSteps;
        int iFloodCreates;
    } asCases[] = {
        {"blue",
         2,
         {{0, TOD_MORNING, 1}, {0, TOD_LUNCH, 2}, {1, TOD_AFTERNOON, 3}, {1, TOD_END_OF_AFTERNOON, 4},
          {1, TOD_EVENING, 5}, {2, TOD_NIGHT, 6}},
         2},
        {"grey",
         4,
         {{0, TOD_MORNING, 7}, {0, TOD_LUNCH, 7}, {1, TOD_END_OF_AFTERNOON, 7}, {1, TOD_EVENING, 5},
          {1, TOD_NIGHT, 6}},
         2},
        {"overcast", 3, {{0, TOD_AFTERNOON, 7}}, 0},
    };
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszName);
        ReadText(DayFile());
        MatchGetRecord()->m_iSky = c.uSky;
        MatchGetRecord()->m_eTimeOfDay = c.asSteps.front().eTimeOfDay;
        // The match load lights the world first.
        LightingApplyTimeOfDay(theGame());
        Calls() = LightingCalls{};
        PlaySteps(c.asSteps);
        EXPECT_EQ(Calls().iFloodCreates, c.iFloodCreates);
    }
    // The load's choice for a grey sky reports the weather.
    MatchGetRecord()->m_iSky = 3;
    MatchGetRecord()->m_eTimeOfDay = TOD_LUNCH;
    EXPECT_EQ(LightingApplyTimeOfDay(theGame()), 1);
    MatchGetRecord()->m_eTimeOfDay = TOD_NIGHT;
    EXPECT_EQ(LightingApplyTimeOfDay(theGame()), 0);
    EXPECT_EQ(LightingGetCurrentId(), LIGHTING_NIGHT);
}

TEST_F(LightingTest, PracticeIsLitByMorningAndNeverChanges)
{
    MatchSetupGet()->m_sCompetition.eType = 27;
    MatchGetRecord()->m_iSky = 5;
    MatchGetRecord()->m_eTimeOfDay = TOD_NIGHT;
    EXPECT_EQ(LightingApplyTimeOfDay(theGame()), 0);
    EXPECT_EQ(LightingGetCurrentId(), LIGHTING_MORNING);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LightingUpdate(theGame()), 0);
    EXPECT_EQ(LightingGetCurrentId(), LIGHTING_MORNING);
    EXPECT_EQ(Calls().iRefreshes, 1);
    EXPECT_EQ(Calls().iFloodCreates, 0);
}

TEST_F(LightingTest, MatchQueries)
{
    CRICKETMATCH* m = MatchGetRecord();
    for (uint32_t uSky = 0; uSky <= 7; ++uSky) {
        m->m_iSky = uSky;
        EXPECT_EQ(MatchIsGreySky(m), uSky == 3 || uSky == 4) << uSky;
        EXPECT_EQ(MatchIsNightSky(m), uSky == 5 || uSky == 6) << uSky;
    }
    for (uint32_t uTime = 0; uTime <= 6; ++uTime) {
        m->m_eTimeOfDay = uTime;
        EXPECT_EQ(MatchIsEveningOrNight(m), uTime == TOD_EVENING || uTime == TOD_NIGHT) << uTime;
    }
    m->m_cInnings = 1;
    EXPECT_EQ(MatchIsFirstInnings(m), 0);
    m->m_cInnings = 0;
    EXPECT_EQ(MatchIsFirstInnings(m), 1);
    EXPECT_EQ(MatchIsGreySky(nullptr) + MatchIsNightSky(nullptr) + MatchIsEveningOrNight(nullptr) +
                  MatchIsFirstInnings(nullptr),
              0);
}

}  // namespace
