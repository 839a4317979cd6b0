// The brush manager: one brush per key, what every request sets on it, ageing and dropping
// over budget, and forgetting a texture the stream drops.
#include <cstring>

#include "tests/femenu/menu_engine_fixture.h"

namespace {

class BrushManagerTest : public MenuEngineTest {};

constexpr RwRGBA kBrushRed = {255, 0, 0, 255};
constexpr RwRGBA kBrushRedHalf = {255, 0, 0, 128};
constexpr RwRGBA kBrushGreen = {0, 255, 0, 255};

bool BrushColourIs(const Rt2dBrush* pBrush, const RwRGBA& s)
{
    return pBrush->sColour.red == s.red && pBrush->sColour.green == s.green && pBrush->sColour.blue == s.blue &&
           pBrush->sColour.alpha == s.alpha;
}

TEST_F(BrushManagerTest, OneKeyIsOneBrushAndEveryPartOfTheKeyCounts)
{
    Rt2dBrush* pRed = BrushManagerGetFlatBrush(nullptr, &kBrushRed, 1.0f);
    ASSERT_NE(pRed, nullptr);
    EXPECT_EQ(BrushManagerGetFlatBrush(nullptr, &kBrushRed, 1.0f), pRed);
    EXPECT_EQ(BrushManagerGetState()->iCount, 1);
    struct {
        const char* pszWhat;
        const char* pszTexture;
        const RwRGBA* psColour;
        float fWidth;
    } const aCases[] = {
        {"only the width", nullptr, &kBrushRed, 1.4f},
        {"only the alpha", nullptr, &kBrushRedHalf, 1.0f},
        {"only the colour", nullptr, &kBrushGreen, 1.0f},
        {"only a texture name", "tex", &kBrushRed, 1.0f},
    };
    int iCount = 1;
    for (const auto& c : aCases) {
        Rt2dBrush* pOther = BrushManagerGetFlatBrush(c.pszTexture, c.psColour, c.fWidth);
        EXPECT_NE(pOther, pRed) << c.pszWhat;
        EXPECT_EQ(BrushManagerGetState()->iCount, ++iCount) << c.pszWhat;
    }
    EXPECT_EQ(BrushManagerGetState()->iTotal, iCount * 128);
    // One corner different is another key too.
    const RwRGBA* apsCorners[4] = {&kBrushRed, &kBrushRed, &kBrushRed, &kBrushGreen};
    EXPECT_NE(BrushManagerGetBrush(nullptr, apsCorners[0], apsCorners[1], apsCorners[2], apsCorners[3], 1.0f),
              pRed);
}

TEST_F(BrushManagerTest, TextureNamesMatchWithoutCaseAndAnEmptyNameNeverMatches)
{
    Rt2dBrush* pNamed = BrushManagerGetFlatBrush("Panel", &kBrushRed, 1.0f);
    ASSERT_NE(pNamed, nullptr);
    EXPECT_EQ(BrushManagerGetFlatBrush("PANEL", &kBrushRed, 1.0f), pNamed);
    // Without a name only unnamed brushes match.
    Rt2dBrush* pPlain = BrushManagerGetFlatBrush(nullptr, &kBrushRed, 1.0f);
    EXPECT_NE(pPlain, pNamed);
    // A request with an empty name matches no brush, not even one made the same way.
    Rt2dBrush* pEmpty = BrushManagerGetFlatBrush("", &kBrushRed, 1.0f);
    EXPECT_NE(pEmpty, pPlain);
    EXPECT_NE(BrushManagerGetFlatBrush("", &kBrushRed, 1.0f), pEmpty);
    EXPECT_EQ(BrushManagerGetState()->iCount, 4);
}

TEST_F(BrushManagerTest, EveryRequestSetsColoursHalfTheWidthTheCornersAndTheTexture)
{
    const RwRGBA sBlue = {0, 0, 255, 255};
    const RwRGBA sWhite = {255, 255, 255, 255};
    Rt2dBrush* pBrush = BrushManagerGetBrush("brushtex", &kBrushRed, &kBrushGreen, &sBlue, &sWhite, 3.0f);
    ASSERT_NE(pBrush, nullptr);
    // Someone draws with it and changes it; the next request sets it again.
    pBrush->fHalfWidth = 9.0f;
    const RwV2d sZero = {0.0f, 0.0f};
    Rt2dBrushSetUV(pBrush, &sZero, &sZero, &sZero, &sZero);
    Rt2dBrushSetTexture(pBrush, nullptr);
    ASSERT_EQ(BrushManagerGetBrush("BRUSHTEX", &kBrushRed, &kBrushGreen, &sBlue, &sWhite, 3.0f), pBrush);
    EXPECT_FLOAT_EQ(pBrush->fHalfWidth, 1.5f);
    EXPECT_EQ(pBrush->pTexture, TextureStreamFindNamedTexture("brushtex"));
    ASSERT_NE(pBrush->pTexture, nullptr);
    // Corner 3 (top-left) is the colour an unshaded brush paints with: the fourth given.
    EXPECT_TRUE(BrushColourIs(pBrush, sWhite));
    // UV: corner 3 (0, 0) and corner 0 (0, 1) as A and B.
    EXPECT_FLOAT_EQ(pBrush->sUVA.x, 0.0f);
    EXPECT_FLOAT_EQ(pBrush->sUVA.y, 0.0f);
    EXPECT_FLOAT_EQ(pBrush->sUVB.x, 0.0f);
    EXPECT_FLOAT_EQ(pBrush->sUVB.y, 1.0f);
    EXPECT_FLOAT_EQ(pBrush->sUVDeltaB.x, 1.0f);
}

TEST_F(BrushManagerTest, ABrushAskedForOnceGoesInTheSecondUpdateOnlyOverBudget)
{
    BrushManagerGetFlatBrush(nullptr, &kBrushRed, 1.0f);
    BrushManagerUpdate();
    ASSERT_EQ(BrushManagerGetState()->psFirst->iAge, 0);
    for (int i = 0; i < 5; ++i)
        BrushManagerUpdate();
    EXPECT_EQ(BrushManagerGetState()->iCount, 1) << "within budget nothing goes";
    EXPECT_EQ(BrushManagerGetState()->psFirst->iAge, -1) << "ages stop at -1";

    // 256 brushes fill the budget; one more puts the manager over it.
    ASSERT_EQ(BrushManagerFlush(), 1);
    for (int i = 0; i <= 256; ++i) {
        const RwRGBA s = {(RwUInt8)(i & 0xFF), (RwUInt8)(i >> 8), 0, 255};
        ASSERT_NE(BrushManagerGetFlatBrush(nullptr, &s, 1.0f), nullptr);
    }
    EXPECT_EQ(BrushManagerGetState()->iTotal, 257 * 128);
    BrushManagerUpdate();
    EXPECT_EQ(BrushManagerGetState()->iCount, 257) << "asked for in the last frame";
    // The brush asked for again stays; of the others only the oldest goes, which brings the
    // total back within budget.
    const RwRGBA sFirst = {0, 0, 0, 255};
    BrushManagerGetFlatBrush(nullptr, &sFirst, 1.0f);
    BrushManagerUpdate();
    EXPECT_EQ(BrushManagerGetState()->iCount, 256);
    EXPECT_NE(BrushManagerFind(nullptr, &sFirst, &sFirst, &sFirst, &sFirst, 1.0f), nullptr);
    const RwRGBA sSecond = {1, 0, 0, 255};
    EXPECT_EQ(BrushManagerFind(nullptr, &sSecond, &sSecond, &sSecond, &sSecond, 1.0f), nullptr);
}

TEST_F(BrushManagerTest, AfterItsTextureIsDroppedABrushIsNoLongerFoundByThatName)
{
    Rt2dBrush* pBrush = BrushManagerGetFlatBrush("dropme", &kBrushRed, 1.0f);
    ASSERT_NE(pBrush, nullptr);
    ASSERT_NE(pBrush->pTexture, nullptr);
    const int iLive = LiveTextures();
    TextureStreamSetBudget(0);
    for (int i = 0; i < 3; ++i)
        TextureStreamUpdate();
    ASSERT_EQ(TextureStreamGetState()->iCount, 0);
    EXPECT_EQ(LiveTextures(), iLive - 1) << "the brush let the texture go";
    EXPECT_EQ(pBrush->pTexture, nullptr);
    EXPECT_EQ(BrushManagerFind("dropme", &kBrushRed, &kBrushRed, &kBrushRed, &kBrushRed, 1.0f), nullptr);
    // Asking again makes a brush for the name and loads the texture again.
    Rt2dBrush* pAgain = BrushManagerGetFlatBrush("dropme", &kBrushRed, 1.0f);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_NE(pAgain->pTexture, nullptr);
    EXPECT_EQ(MenuTextureCounts().asLoaderPaths.size(), 2u);
}

TEST_F(BrushManagerTest, ABrushWhoseTextureCannotBeHadIsDrawnWithoutOne)
{
    MenuTextureCounts().asRefused = {"absent"};
    Rt2dBrush* pBrush = BrushManagerGetFlatBrush("absent", &kBrushRed, 1.0f);
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->pTexture, nullptr);
}

TEST_F(BrushManagerTest, FlushDestroysEveryBrushAndANullBrushMakesNoEntry)
{
    for (int i = 0; i < 4; ++i) {
        const RwRGBA s = {(RwUInt8)i, 0, 0, 255};
        BrushManagerGetFlatBrush("flushed", &s, 1.0f);
    }
    const int iLive = LiveTextures();
    EXPECT_EQ(BrushManagerFlush(), 1);
    EXPECT_EQ(BrushManagerGetState()->iCount, 0);
    EXPECT_EQ(BrushManagerGetState()->iTotal, 0);
    EXPECT_EQ(BrushManagerGetState()->psFirst, nullptr);
    // The brushes gave their references back; the stream still holds the texture: its load's
    // five, one for each of the three later requests, and one for this lookup.
    EXPECT_EQ(LiveTextures(), iLive);
    EXPECT_EQ(TextureStreamFindNamedTexture("flushed")->iRefCount, 5 + 3 + 1);

    EXPECT_EQ(CreateBrushManagerBrush_(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Logged("[BrushManager] : (CreateBrushManagerBrush_) : Invalid p_psBrush passed!!"), 1);
}

}  // namespace
