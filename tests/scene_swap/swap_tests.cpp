// Player appearance swaps: which materials of which element a player's replacement textures
// go on, and the video screen's switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/plugin/matfx/matfx.h"
#include "lib/scene/swap/swap.h"
#include "tests/scene_team/team_scene.h"

namespace {

using Names = std::vector<std::string>;

// Elements of the swap tests: 0 a body, 1 a head, 2 a hat with a face band.
constexpr int kSwapBody = 0;
constexpr int kSwapHead = 1;
constexpr int kSwapHat = 2;

// Builds a team whose elements differ in their number of levels: the body has three, the hat two
// and the head one. Player 4 wears all three and player 5 has no hat, so the tests can follow a
// swap level by level and see where it falls back from one element to another.
class SwapTest : public team_scene::TeamScene {
protected:
    void SetUp() override
    {
        TeamScene::SetUp();
        Build();
    }
    // Kept apart from SetUp so that a test can destroy the team and build it afresh between cases.
    void Build()
    {
        Team(3);
        // Each body level carries the same eight names in the same order, so a level that a swap
        // misses stands out. The tests rely on the positions: 0 is the number, 6 and 7 are the
        // kits.
        for (int iLevel = 0; iLevel < 3; ++iLevel)
            Element(kSwapBody, iLevel, Named({"bodynum", "skin", "facel", "armx", "hair", "scrum", "kit010", "kit03b"}));
        Element(kSwapHead, 0, Named({"face1", "tormast1", "eyes"}));
        Element(kSwapHat, 0, Named({"hat", "faceband", "hair"}));
        Element(kSwapHat, 1, Named({"hat", "faceband"}));
        Wear(4, kSwapBody, kSwapHead, kSwapHat);
        Wear(5, kSwapBody, kSwapHead, -1);
    }
};

}  // namespace

TEST_F(SwapTest, ANumberGoesOnTheNumberMaterialsOfEveryLevelAndNowhereElse)
{
    RwTexDictionary* pNumbers = Textures({"num00", "num07"});
    // The return value is the player's number, not a count of changed materials.
    EXPECT_EQ(engineSwapPlayerNumber(E(), 4, kSwapBody, "num07", pNumbers), 4);
    for (int iLevel = 0; iLevel < 3; ++iLevel)
        EXPECT_EQ(Shown(4, kSwapBody, iLevel),
                  (Names{"num07", "skin", "facel", "armx", "hair", "scrum", "kit010", "kit03b"}))
            << iLevel;
    // Only this player; and the replacement keeps the pattern, so the next number replaces it.
    EXPECT_EQ(Shown(5, kSwapBody, 0)[0], "bodynum");
    EXPECT_EQ(engineSwapPlayerNumber(E(), 4, kSwapBody, "num00", pNumbers), 4);
    EXPECT_EQ(Shown(4, kSwapBody, 2)[0], "num00");
}

TEST_F(SwapTest, EachSwapChangesTheMaterialsOfItsPatterns)
{
    RwTexDictionary* pPlayers = Textures({"face9", "arm9", "hair9"});
    // The swaps share one signature, so a single loop can run them. The hair cases pass element
    // 99, which no player wears, and still expect changes: that swap finds the hat and body by
    // itself.
    const struct {
        const char* pszWhat;
        int (*pfnSwap)(S_GameEngine*, int, int, const char*, RwTexDictionary*);
        int iElement;
        const char* pszTexture;
        int iShown;   // the element looked at afterwards
        int iLevel;
        Names expected;
    } kCases[] = {
        {"face on the head", engineSwapPlayerFace, kSwapHead, "face9", kSwapHead, 0, {"face9", "face9", "eyes"}},
        {"face on the body", engineSwapPlayerFace, kSwapBody, "face9", kSwapBody, 1,
         {"bodynum", "skin", "face9", "armx", "hair", "scrum", "kit010", "kit03b"}},
        {"arm", engineSwapPlayerArm, kSwapBody, "arm9", kSwapBody, 2,
         {"bodynum", "skin", "facel", "arm9", "hair", "scrum", "kit010", "kit03b"}},
        {"hair on the hat, its face band too", engineSwapPlayerHair, 99, "hair9", kSwapHat, 0,
         {"hat", "hair9", "hair9"}},
        {"hair on the hat's second level", engineSwapPlayerHair, 99, "hair9", kSwapHat, 1, {"hat", "hair9"}},
        // The hat has no level 2: there the body's hair and scrum change, not its face.
        {"hair on the body where the hat has nothing", engineSwapPlayerHair, 99, "hair9", kSwapBody, 2,
         {"bodynum", "skin", "facel", "armx", "hair9", "hair9", "kit010", "kit03b"}},
        {"hair leaves the body where the hat has a level", engineSwapPlayerHair, 99, "hair9", kSwapBody, 0,
         {"bodynum", "skin", "facel", "armx", "hair", "scrum", "kit010", "kit03b"}},
    };
    for (const auto& c : kCases) {
        // Swapped names stay on the materials, so each case needs a new team. Otherwise the arm
        // case would leave "arm9" on body level 2, where a later hair case expects "armx".
        engineDestroyTeam(E());
        Build();
        EXPECT_EQ(c.pfnSwap(E(), 4, c.iElement, c.pszTexture, pPlayers), 4) << c.pszWhat;
        EXPECT_EQ(Shown(4, c.iShown, c.iLevel), c.expected) << c.pszWhat;
    }
}

TEST_F(SwapTest, WithoutAHairElementTheBodysHairChangesButNotItsFace)
{
    RwTexDictionary* pPlayers = Textures({"hair9"});
    // Player 5 has no hat at any level, so the fallback that player 4 shows only at level 2
    // applies to all three body levels.
    EXPECT_EQ(engineSwapPlayerHair(E(), 5, kSwapHat, "hair9", pPlayers), 5);
    for (int iLevel = 0; iLevel < 3; ++iLevel)
        EXPECT_EQ(Shown(5, kSwapBody, iLevel),
                  (Names{"bodynum", "skin", "facel", "armx", "hair9", "hair9", "kit010", "kit03b"}))
            << iLevel;
}

TEST_F(SwapTest, AMissingDictionaryOrTextureChangesNothing)
{
    RwTexDictionary* pPlayers = Textures({"face9"});
    // A missing dictionary gives -1, while a name that is not found, or is NULL, still gives the
    // player's number and leaves the materials alone.
    EXPECT_EQ(engineSwapPlayerFace(E(), 4, kSwapHead, "face9", nullptr), -1);
    EXPECT_EQ(engineSwapPlayerFace(E(), 4, kSwapHead, "face8", pPlayers), 4);
    EXPECT_EQ(engineSwapPlayerNumber(E(), 4, kSwapBody, nullptr, pPlayers), 4);
    // Elements and players that do not exist are walked over.
    EXPECT_EQ(engineSwapPlayerFace(E(), 4, 77, "face9", pPlayers), 4);
    EXPECT_EQ(engineSwapPlayerFace(E(), 4, -1, "face9", pPlayers), 4);
    // The number passed in comes back even when the team has no such player.
    EXPECT_EQ(engineSwapPlayerFace(E(), 40, kSwapHead, "face9", pPlayers), 40);
    EXPECT_EQ(Shown(4, kSwapHead, 0), (Names{"face1", "tormast1", "eyes"}));
    EXPECT_EQ(EngineSwapPlayerUniformCricket(E(), 4, kSwapBody, nullptr), -1);
    // The arguments after the team are level, player and element. Level 3 and element 3 are each
    // one past the last built here and give NULL, as does a missing team; player 1037 still gets
    // the body's geometry.
    EXPECT_EQ(engineGetPlayerPartGeometry(E()->TeamObject, 3, 4, kSwapBody), nullptr);
    EXPECT_EQ(engineGetPlayerPartGeometry(E()->TeamObject, 0, 4, 3), nullptr);
    EXPECT_EQ(engineGetPlayerPartGeometry(nullptr, 0, 4, kSwapBody), nullptr);
    EXPECT_NE(engineGetPlayerPartGeometry(E()->TeamObject, 2, 1037, kSwapBody), nullptr);
}

TEST_F(SwapTest, TheKitSwapNeedsAllSixKitsAndTakesTheFirstOfEach)
{
    // Five kits only: nothing changes.
    RwTexDictionary* pFive = Textures({"kit01", "kit02", "kit03", "kit04", "kit05"});
    // An incomplete set returns 0, unlike the -1 for a missing dictionary. "kit06" is the one
    // lacking.
    EXPECT_EQ(EngineSwapPlayerUniformCricket(E(), 4, kSwapBody, pFive), 0);
    EXPECT_EQ(Shown(4, kSwapBody, 0)[6], "kit010");
    // The dictionary's order decides between two names of one kit; "kit010" is kit 1's.
    RwTexDictionary* pKits = RwTexDictionaryCreate();
    m_apDictionaries.push_back(pKits);
    // Kits 1 and 3 each have two candidates, "kit01a" and "kit01", "kit03x" and "kit03"; these are
    // the two kits the body's materials use.
    for (const char* psz : {"kit01a", "kit01", "kit02", "kit03x", "kit04", "kit05", "kit06", "kit03"})
        AddTexture(pKits, psz);
    std::vector<std::string> asOrder;
    // The walking order is read back from the dictionary rather than assumed to be the order of
    // adding.
    RwTexDictionaryForAllTextures(
        pKits,
        [](RwTexture* p, void* pData) -> RwTexture* {
            static_cast<std::vector<std::string>*>(pData)->push_back(RwTextureGetName(p));
            // Returning the texture keeps the walk going; NULL would end it early.
            return p;
        },
        &asOrder);
    // Gives the first name in walking order that starts with the prefix, so "kit01" also matches
    // "kit01a"; with no match it gives an empty string.
    auto First = [&](const std::string& sPrefix) {
        for (const std::string& s : asOrder)
            if (s.compare(0, sPrefix.size(), sPrefix) == 0)
                return s;
        return std::string();
    };
    EXPECT_EQ(EngineSwapPlayerUniformCricket(E(), 4, kSwapBody, pKits), 1);
    for (int iLevel = 0; iLevel < 3; ++iLevel) {
        const Names as = Shown(4, kSwapBody, iLevel);
        // Only the start of the material's name counts: "kit010" takes a kit 1 texture and
        // "kit03b" a kit 3 one.
        EXPECT_EQ(as[6], First("kit01")) << iLevel;
        EXPECT_EQ(as[7], First("kit03")) << iLevel;
        EXPECT_EQ(as[0], "bodynum") << iLevel;
    }
    EXPECT_EQ(Shown(5, kSwapBody, 0)[6], "kit010");
}

TEST_F(SwapTest, SecondPassFacesAreSetAndTakenOff)
{
    // Both elements are made again with a second-pass texture on their materials, which Shown
    // reads when its last argument is true.
    Element(kSwapHead, 0, Named({"face1", "tormast1", "eyes"}), AddTexture(Textures({}), "dual_dummy"));
    Element(kSwapBody, 1, Named({"facel", "skin"}), AddTexture(Textures({}), "dual_dummy"));
    RwTexDictionary* pPlayers = Textures({"face1dual"});
    EXPECT_EQ(engineSwapPlayerDualFacePMID(E(), 4, kSwapHead, "face1dual", pPlayers), 4);
    // "face1" and "tormast1" take the face as they do in the plain face swap, while "eyes" keeps
    // its dummy. Player 5 wears the same head and must not change.
    EXPECT_EQ(Shown(4, kSwapHead, 0, true), (Names{"face1dual", "face1dual", "dual_dummy"}));
    EXPECT_EQ(Shown(5, kSwapHead, 0, true), (Names{"dual_dummy", "dual_dummy", "dual_dummy"}));
    // A face not in the dictionary takes the player's second-pass faces off again.
    EXPECT_EQ(engineSwapPlayerDualFacePMID(E(), 4, kSwapHead, "noface", pPlayers), 4);
    EXPECT_EQ(Shown(4, kSwapHead, 0, true), (Names{"dual_dummy", "dual_dummy", "dual_dummy"}));
    // The dual face goes on the head where there is one, else on the body.
    EXPECT_EQ(engineSwapPlayerDualFace(E(), 4, "face1dual", pPlayers), 4);
    EXPECT_EQ(Shown(4, kSwapHead, 0, true)[0], "face1dual");
    // The choice is made level by level: the head has only level 0, so at level 1 the body's
    // "facel" takes the face and "skin" does not.
    EXPECT_EQ(Shown(4, kSwapBody, 1, true), (Names{"face1dual", "dual_dummy"}));
}

// ---------------------------------------------------------------------------------------
// The video screen

TEST_F(SwapTest, TheVideoScreenShowsTheMovieOnlyWhenItHasOne)
{
    // With no movie attached, switching on or off is refused.
    EXPECT_EQ(engineVideoScreenSet(E(), 1), 0);
    EXPECT_EQ(engineVideoScreenSet(E(), 0), 0);
    RwTexDictionary* pStadium = Textures({"grass", "ZZZ"});
    E()->pStadiumDictionary = pStadium;
    RwTexture* pScreen = RwTexDictionaryFindNamedTexture(pStadium, "ZZZ");
    // Kept to check that the switch exchanges the raster on the same texture and later restores
    // this one.
    RwRaster* pOwn = RwTextureGetRaster(pScreen);
    RwRaster* pMovie = RwRasterCreate(4, 4, 32, rwRASTERTYPETEXTURE);
    EXPECT_EQ(engineVideoScreenAttachMovie(E(), nullptr), 0);
    ASSERT_EQ(engineVideoScreenAttachMovie(E(), pMovie), 1);
    EXPECT_EQ(engineVideoScreenSet(E(), 1), 1);
    EXPECT_EQ(RwTextureGetRaster(pScreen), pMovie);
    // Only 0 and 1 are accepted; the refused 2 does not stop the next call from switching the
    // movie off.
    EXPECT_EQ(engineVideoScreenSet(E(), 2), 0);
    EXPECT_EQ(engineVideoScreenSet(E(), 0), 1);
    EXPECT_EQ(RwTextureGetRaster(pScreen), pOwn);
    // The release puts the screen's own picture back before the movie's raster goes.
    EXPECT_EQ(engineVideoScreenSet(E(), 1), 1);
    engineVideoScreenRelease(E());
    EXPECT_EQ(RwTextureGetRaster(pScreen), pOwn);
    // The release also forgets the movie, so the screen cannot be switched on until another is
    // attached; releasing again with nothing attached is allowed.
    EXPECT_EQ(engineVideoScreenSet(E(), 1), 0);
    engineVideoScreenRelease(E());
    // The test's dictionary is taken out of the scene before the fixture is torn down.
    E()->pStadiumDictionary = nullptr;
}
