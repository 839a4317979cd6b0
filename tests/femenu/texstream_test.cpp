// The texture stream: loading by name once, the loader's whole path, ageing and dropping
// over budget, locking, the reference counts it keeps, and flushing.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Drives the texture stream through its public calls and checks the result in the stream's own
// state, the log and the count of live textures. The two helpers walk the linked list from
// psFirst, so a test can look at one entry or compare the whole list in order. Entries start at
// age 1 and lose one per update; an update over budget drops those it finds below 0. The stream is
// shared by the process, so budgets, loaders and folders set in a test act on every later call in
// it.
class TextureStreamTest : public MenuEngineTest {
protected:
    // Compares case exactly, while the stream's own lookup ignores it: pass the name as it was
    // first asked for. Answers null when no entry has it, so a caller that reads a field directly
    // relies on the entry being there.
    static const TextureStreamTexture* EntryNamed(const char* pszName)
    {
        for (const TextureStreamTexture* ps = TextureStreamGetState()->psFirst; ps != nullptr; ps = ps->psNext)
            if (strcmp(ps->szName, pszName) == 0)
                return ps;
        return nullptr;
    }
    // Keeps the list's order, so a comparison with these names checks which entries stayed and
    // also how they are ordered.
    static std::vector<std::string> StreamNames()
    {
        std::vector<std::string> as;
        for (const TextureStreamTexture* ps = TextureStreamGetState()->psFirst; ps != nullptr; ps = ps->psNext)
            as.emplace_back(ps->szName);
        return as;
    }
};

// Looks at the first three characters only: "linear_one" gives 1 and linear filtering, "plain_one"
// gives 0 and nearest.
int AcceptsLinearNames(const char* pszName)
{
    return strncmp(pszName, "lin", 3) == 0;
}

TEST_F(TextureStreamTest, AfterInitTheStreamIsEmptyWithTheStartBudget)
{
    const S_TextureStream* ps = TextureStreamGetState();
    EXPECT_EQ(ps->iCount, 0);
    EXPECT_EQ(ps->iTotal, 0);
    // 2,097,152 bytes: at 81,920 for each test texture, 25 fit and a 26th goes over.
    EXPECT_EQ(ps->iBudget, 0x200000);
    EXPECT_EQ(ps->psFirst, nullptr);
    EXPECT_EQ(ps->psLast, nullptr);
    EXPECT_NE(ps->pDictionary, nullptr);
}

TEST_F(TextureStreamTest, LogoThenLowerCaseLogoGiveOneEntryLoadedOnce)
{
    RwTexture* pFirst = TextureStreamGetTexture("Logo");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(TextureStreamGetTexture("logo"), pFirst);
    EXPECT_EQ(TextureStreamGetState()->iCount, 1);
    // One entry's cost, 0x14000. A second entry for the other spelling would make it 163,840.
    EXPECT_EQ(TextureStreamGetState()->iTotal, 81920);
    EXPECT_EQ(MenuTextureCounts().asLoaderPaths.size(), 1u);
    // The spelling of the first request stays; a later one in another case doesn't rename the
    // texture.
    EXPECT_STREQ(RwTextureGetName(pFirst), "Logo");
}

TEST_F(TextureStreamTest, TheLoaderIsGivenTheFolderAndTheNameAsOnePathAndTheWorkingFolderStays)
{
    const std::filesystem::path sBefore = std::filesystem::current_path();
    TextureStreamSetLoaderDirectory("some/where/");
    RwTexture* pTexture = TextureStreamGetTexture("bat07");
    ASSERT_NE(pTexture, nullptr);
    ASSERT_EQ(MenuTextureCounts().asLoaderPaths.size(), 1u);
    // Folder and name are joined as they stand, so the folder has to bring its own closing slash.
    EXPECT_EQ(MenuTextureCounts().asLoaderPaths[0], "some/where/bat07");
    // The entry and the texture go by the name asked for, not by the path read.
    EXPECT_STREQ(RwTextureGetName(pTexture), "bat07");
    ASSERT_NE(EntryNamed("bat07"), nullptr);
    EXPECT_EQ(std::filesystem::current_path(), sBefore);
    EXPECT_STREQ(TextureStreamGetLoaderDirectory(), "some/where/");
}

TEST_F(TextureStreamTest, ALoadedTextureIsClampedFilteredByTheTestAndHeldFiveTimes)
{
    TextureStreamSetFilterTest(AcceptsLinearNames);
    RwTexture* pLinear = TextureStreamGetTexture("linear_one");
    RwTexture* pPlain = TextureStreamGetTexture("plain_one");
    ASSERT_NE(pLinear, nullptr);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(RwTextureGetFilterMode(pLinear), rwFILTERLINEAR);
    EXPECT_EQ(RwTextureGetFilterMode(pPlain), rwFILTERNEAREST);
    for (RwTexture* p : {pLinear, pPlain}) {
        EXPECT_EQ(RwTextureGetAddressingU(p), rwTEXTUREADDRESSCLAMP);
        EXPECT_EQ(RwTextureGetAddressingV(p), rwTEXTUREADDRESSCLAMP);
        // The read's own reference and four more.
        EXPECT_EQ(p->iRefCount, 5);
    }
    const TextureStreamTexture* psEntry = EntryNamed("plain_one");
    ASSERT_NE(psEntry, nullptr);
    EXPECT_EQ(psEntry->iCost, 0x14000);
    EXPECT_EQ(psEntry->iAge, 1);
    EXPECT_EQ(psEntry->iKind, TEXSTREAM_STREAMABLE);
}

// The three requests take three different ways through the stream: a first load, a hit on the
// entry just made, and a load that fails. Each has to leave the caller's dictionary current and
// mipmapping on.
TEST_F(TextureStreamTest, TheDictionaryAndTheMipLevelSettingAreAsTheCallerHadThem)
{
    RwTexDictionary* pOwn = RwTexDictionaryCreate();
    ASSERT_NE(pOwn, nullptr);
    RwTexDictionarySetCurrent(pOwn);
    RwTextureSetMipmapping(TRUE);
    MenuTextureCounts().asRefused = {"missing"};
    for (const char* pszName : {"loaded", "loaded", "missing"}) {
        TextureStreamGetTexture(pszName);
        EXPECT_EQ(RwTexDictionaryGetCurrent(), pOwn) << pszName;
        EXPECT_TRUE(RwTextureGetMipmapping()) << pszName;
    }
    // Nothing the stream loads lands in the caller's dictionary.
    EXPECT_EQ(RwTexDictionaryFindNamedTexture(pOwn, "loaded"), nullptr);
    // Unset before it is destroyed, so that the engine isn't left with a freed dictionary as the
    // current one.
    RwTexDictionarySetCurrent(nullptr);
    RwTexDictionaryDestroy(pOwn);
}

TEST_F(TextureStreamTest, TheImageSearchPathIsTheStreamsWhileLoading)
{
    TextureStreamSetImagePath("Data\\Frontend\\TEXTURES\\");
    // Set after the stream's own path, so the check below passes only if the load itself puts the
    // stream's path in place. Unlike the dictionary, the path isn't put back afterwards.
    RwImageSetPath("elsewhere\\");
    TextureStreamGetTexture("pic");
    EXPECT_STREQ(RwImageGetPath(), "Data\\Frontend\\TEXTURES\\");
}

TEST_F(TextureStreamTest, ATextureNoReaderHasIsNullLeavesNoEntryAndIsReportedOnce)
{
    MenuTextureCounts().asRefused = {"nowhere"};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(TextureStreamGetTexture("nowhere"), nullptr);
    EXPECT_EQ(TextureStreamGetState()->iCount, 0);
    EXPECT_EQ(Logged("(TextureStreamGetTexture) : no texture nowhere could be read"), 1);
    // The loader is tried again each time: the file may appear.
    EXPECT_EQ(MenuTextureCounts().asLoaderPaths.size(), 30u);
    EXPECT_EQ(TextureStreamGetTexture(nullptr), nullptr);
}

// The name has 49 characters and is kept as "a_texture_name_that_is_far_too_", 31 and the closing
// zero. The lookup must cut in the same way, or the second request would miss the entry and load
// again.
TEST_F(TextureStreamTest, ANameOf32CharactersOrMoreIsCutLoggedAndFoundAgain)
{
    const char* pszLong = "a_texture_name_that_is_far_too_long_for_the_field";
    RwTexture* pTexture = TextureStreamGetTexture(pszLong);
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(Logged("is cut to 31 characters"), 1);
    EXPECT_EQ(std::string(RwTextureGetName(pTexture)), std::string(pszLong, 31));
    EXPECT_EQ(TextureStreamGetTexture(pszLong), pTexture);
    EXPECT_EQ(TextureStreamGetState()->iCount, 1);
    EXPECT_EQ(MenuTextureCounts().asLoaderPaths.size(), 1u);
    // The line counted above also contains "is cut", so 0 here relies on Logged using up what it
    // has read; it shows that the second request logged nothing.
    EXPECT_EQ(Logged("is cut"), 0);
}

// The age goes from 1 to 0 and then to -1 in the first two updates. The drop looks at the age
// before lowering it, so only the third update finds it below 0.
TEST_F(TextureStreamTest, ATextureAskedForOnceSurvivesTwoUpdatesAndGoesInTheThirdOverBudget)
{
    TextureStreamSetBudget(0);
    ASSERT_NE(TextureStreamGetTexture("once"), nullptr);
    const int iLive = LiveTextures();
    TextureStreamUpdate();
    TextureStreamUpdate();
    EXPECT_EQ(TextureStreamGetState()->iCount, 1);
    TextureStreamUpdate();
    EXPECT_EQ(TextureStreamGetState()->iCount, 0);
    EXPECT_EQ(TextureStreamGetState()->iTotal, 0);
    EXPECT_EQ(LiveTextures(), iLive - 1) << "the dropped texture is freed";
}

TEST_F(TextureStreamTest, WithinBudgetNothingIsDroppedHoweverOld)
{
    ASSERT_NE(TextureStreamGetTexture("old"), nullptr);
    for (int i = 0; i < 10; ++i)
        TextureStreamUpdate();
    EXPECT_EQ(TextureStreamGetState()->iCount, 1);
    // Ageing goes on within budget: ten updates take the age from 1 to -9, and only the budget
    // keeps the entry.
    EXPECT_LT(EntryNamed("old")->iAge, 0);
}

TEST_F(TextureStreamTest, DroppingTakesTheOldestFirstAndStopsWithinBudget)
{
    for (const char* pszName : {"t1", "t2", "t3", "t4"})
        ASSERT_NE(TextureStreamGetTexture(pszName), nullptr);
    // Two updates bring all four to -1, so each may be dropped and only the order and the budget
    // decide which go.
    for (int i = 0; i < 2; ++i)
        TextureStreamUpdate();
    // Room for two: the two oldest go.
    TextureStreamSetBudget(2 * 0x14000);
    EXPECT_EQ(StreamNames(), (std::vector<std::string>{"t3", "t4"}));
    EXPECT_EQ(TextureStreamGetState()->iTotal, 2 * 0x14000);
}

TEST_F(TextureStreamTest, UsingATextureKeepsItAndTheUnusedOnesGo)
{
    TextureStreamSetBudget(0);
    ASSERT_NE(TextureStreamGetTexture("kept"), nullptr);
    ASSERT_NE(TextureStreamGetTexture("forgotten"), nullptr);
    // Five rounds are more than the three updates an unused entry lasts, so "forgotten" is gone
    // while "kept" is renewed before each update.
    for (int i = 0; i < 5; ++i) {
        TextureStreamGetTexture("kept");
        TextureStreamUpdate();
    }
    EXPECT_EQ(StreamNames(), std::vector<std::string>{"kept"});
    // Touching an entry counts as asking for it.
    for (int i = 0; i < 5; ++i) {
        // The other case is deliberate: touching finds entries as loading does, without regard to
        // case. Were the touch lost, "kept" would be dropped within these five rounds.
        TextureStreamTouch("KEPT");
        TextureStreamUpdate();
    }
    EXPECT_EQ(StreamNames(), std::vector<std::string>{"kept"});
}

TEST_F(TextureStreamTest, ALockedTextureIsNeverAgedNorDropped)
{
    ASSERT_NE(TextureStreamGetLockedTexture("movie"), nullptr);
    ASSERT_NE(TextureStreamGetTexture("other"), nullptr);
    TextureStreamSetBudget(0);
    for (int i = 0; i < 20; ++i)
        TextureStreamUpdate();
    EXPECT_EQ(StreamNames(), std::vector<std::string>{"movie"});
    EXPECT_EQ(EntryNamed("movie")->iKind, TEXSTREAM_LOCKED);
    // Still the starting age after more than twenty updates: locked entries are passed over by the
    // ageing as well as by the drop.
    EXPECT_EQ(EntryNamed("movie")->iAge, 1);
}

TEST_F(TextureStreamTest, LoweringTheBudgetDropsAtOnceOnlyEntriesAlreadyBelowAgeZero)
{
    ASSERT_NE(TextureStreamGetTexture("aged"), nullptr);
    TextureStreamUpdate();
    TextureStreamUpdate();  // "aged" is at -1
    ASSERT_NE(TextureStreamGetTexture("fresh"), nullptr);
    ASSERT_EQ(EntryNamed("aged")->iAge, -1);
    TextureStreamSetBudget(0);
    EXPECT_EQ(StreamNames(), std::vector<std::string>{"fresh"});
    // The update the lower budget ran aged what stayed.
    EXPECT_EQ(EntryNamed("fresh")->iAge, 0);
    // A higher budget runs nothing.
    TextureStreamSetBudget(0x2000000);
    // An update here would have taken it from 0 to -1.
    EXPECT_EQ(EntryNamed("fresh")->iAge, 0);
}

TEST_F(TextureStreamTest, TheStreamKeepsItsTexturesReferenceCountsBelowAHundred)
{
    RwTexture* pTexture = TextureStreamGetTexture("busy");
    ASSERT_NE(pTexture, nullptr);
    // Loading leaves 5 references, so one more per request would bring 305; the rounds are enough
    // to run well into the limit.
    for (int i = 0; i < 300; ++i) {
        TextureStreamGetTexture("busy");
        TextureStreamUpdate();
    }
    EXPECT_EQ(pTexture->iRefCount, 100);
    // And the drop still frees it.
    const int iLive = LiveTextures();
    TextureStreamFlush();
    EXPECT_EQ(LiveTextures(), iLive - 1);
}

TEST_F(TextureStreamTest, ADroppedTextureThatAModelStillHoldsStaysTheModels)
{
    RwTexture* pTexture = TextureStreamGetTexture("shared");
    ASSERT_NE(pTexture, nullptr);
    RwTextureAddRef(pTexture);  // as a material takes it
    const int iLive = LiveTextures();
    TextureStreamFlush();
    EXPECT_EQ(LiveTextures(), iLive);
    // Of the 6 references the flush gives back the stream's 5; the one left belongs to the
    // material, and giving that back frees the texture.
    EXPECT_EQ(pTexture->iRefCount, 1);
    RwTextureDestroy(pTexture);
    EXPECT_EQ(LiveTextures(), iLive - 1);
}

// The two extra releases bring the count from 5 to 3, fewer than the stream took. The flush must
// go by the count it finds, not by the number it once added.
TEST_F(TextureStreamTest, ADroppedTextureIsFreedEvenWhenAnotherUserGaveBackMoreThanItTook)
{
    RwTexture* pTexture = TextureStreamGetTexture("overgiven");
    ASSERT_NE(pTexture, nullptr);
    RwTextureDestroy(pTexture);
    RwTextureDestroy(pTexture);
    const int iLive = LiveTextures();
    TextureStreamFlush();
    EXPECT_EQ(LiveTextures(), iLive - 1);
}

TEST_F(TextureStreamTest, FlushDropsEveryEntryLockedOnesTooAndShutdownEmptiesTheDictionary)
{
    // Taken before anything is loaded, so coming back to this number proves that both textures
    // were freed.
    const int iLive = LiveTextures();
    TextureStreamGetLockedTexture("locked");
    TextureStreamGetTexture("plain");
    EXPECT_EQ(TextureStreamFlush(), 1);
    EXPECT_EQ(TextureStreamGetState()->iCount, 0);
    EXPECT_EQ(TextureStreamGetState()->iTotal, 0);
    EXPECT_EQ(TextureStreamGetState()->psFirst, nullptr);
    EXPECT_EQ(LiveTextures(), iLive);

    // Whatever is put in the stream's dictionary goes with it at shutdown.
    RwTexture* pHeld = MenuTestLoader("held");
    ASSERT_NE(pHeld, nullptr);
    // An extra reference, to show that shutdown frees the texture even when more than one is held.
    RwTextureAddRef(pHeld);
    RwTexDictionaryAddTexture(TextureStreamGetState()->pDictionary, pHeld);
    EXPECT_EQ(TextureStreamShutdown(), 1);
    EXPECT_EQ(TextureStreamGetState()->pDictionary, nullptr);
    EXPECT_EQ(LiveTextures(), iLive);
    // Starts the stream again, so the test ends with it running as it began.
    ASSERT_EQ(TextureStreamInit(), 1);
}

TEST_F(TextureStreamTest, WithoutALoaderTheEnginesReaderIsAsked)
{
    TextureStreamSetLoader(nullptr);
    // No image of that name exists: the engine's reader answers nothing and nothing is kept.
    EXPECT_EQ(TextureStreamGetTexture("no_such_image"), nullptr);
    EXPECT_EQ(TextureStreamGetState()->iCount, 0);
    // Empty because the test's loader, which records its paths, was taken out and must not be
    // called.
    EXPECT_TRUE(MenuTextureCounts().asLoaderPaths.empty());
}

TEST_F(TextureStreamTest, UntilAFolderIsGivenTheLoaderFolderIsTheGamesOwnBelowTheDocuments)
{
    // Null goes back to the default folder, in case one was set before.
    TextureStreamSetLoaderDirectory(nullptr);
    const std::string sFolder = TextureStreamGetLoaderDirectory();
    const char* pszDocuments = getenv("XDG_DOCUMENTS_DIR");
    // Has to stop the test: building a string from a null pointer below would be undefined.
    ASSERT_NE(pszDocuments, nullptr);
    EXPECT_EQ(sFolder, std::string(pszDocuments) + "/Quillary/Tarnvale Demo/Bats/");
    EXPECT_TRUE(std::filesystem::is_directory(sFolder));
    TextureStreamSetLoaderDirectory("Data\\Bats\\");
    EXPECT_STREQ(TextureStreamGetLoaderDirectory(), "Data\\Bats\\");
}

TEST_F(TextureStreamTest, FindingANamedTextureRaisesItsCountAndTouchAndLockIgnoreUnknownNames)
{
    RwTexture* pTexture = TextureStreamGetTexture("found");
    ASSERT_NE(pTexture, nullptr);
    const RwInt32 iBefore = pTexture->iRefCount;
    EXPECT_EQ(TextureStreamFindNamedTexture("FOUND"), pTexture);
    // The finder hands out a reference of its own, so each successful find adds one to the count.
    EXPECT_EQ(pTexture->iRefCount, iBefore + 1);
    EXPECT_EQ(TextureStreamFindNamedTexture("absent"), nullptr);
    TextureStreamTouch("absent");
    TextureStreamLock("absent");
    // Still only "found": touching or locking an unknown name neither loads it nor makes an entry.
    EXPECT_EQ(TextureStreamGetState()->iCount, 1);
}

}  // namespace
