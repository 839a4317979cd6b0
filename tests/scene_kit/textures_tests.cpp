// The players', shirt numbers' and bats' dictionaries: where each is read from, what is
// replaced and emptied, and the bat images taken from the front end's texture folder or
// copied into it out of the pack.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/system/pack/pack.h"
#include "platform/storage/storage.h"
#include "tests/scene_kit/kit_scene.h"
#include "tools/packbuild/packwrite.h"

namespace {

// The front end's texture stream as the bats see it: a folder of the test's own, and a
// reader that makes a texture of any image file that is there and not empty.
struct S_Reader {
    // Ends in a slash, because paths are made by joining a name straight onto it. Left empty, it
    // stands for having no texture folder at all.
    std::string sFolder;
    // Every path asked for, in order and without extension, including those answered with null.
    std::vector<std::string> asAsked;
    bool bReadsNothing;  // as a reader that cannot read these images
};
// Shared by the two free functions below, which take no test object. SetUp assigns a fresh value,
// so nothing carries over from one test to the next.
S_Reader& Reader()
{
    static S_Reader s;
    return s;
}

// A missing file gives an empty string, the same as an empty one, so callers can't tell the two
// apart. Binary mode keeps the bytes exact for the comparisons.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names of the pack members opened, in order. It is global because the pack's open hook is a
// lambda without captures and has nowhere else to write.
std::vector<std::string> g_asOpened;

}  // namespace

// Defined outside the unnamed namespace, like FeReadTexture, so that the kit code links to it. The
// pointer holds only until sFolder is next changed.
const char* TextureStreamGetLoaderDirectory(void)
{
    return Reader().sFolder.c_str();
}

// Takes a path without extension and adds ".tga" itself. The request is recorded before the file
// is looked at, so failed reads are counted too.
RwTexture* FeReadTexture(const char* pszName)
{
    Reader().asAsked.push_back(pszName);
    if (Reader().bReadsNothing || FileText(std::string(pszName) + ".tga").empty())
        return nullptr;
    RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
    // A name no bat has: when a test later finds "bat01" in the dictionary, the load must have
    // named the texture itself.
    RwTextureSetName(pTexture, "as read");
    return pTexture;
}

namespace {

using kit_scene::KitScene;

class KitTexturesTest : public KitScene {
protected:
    void SetUp() override
    {
        KitScene::SetUp();
        // The process id keeps test programs running at the same time out of each other's folders;
        // whatever an earlier process with the same id left is removed first.
        m_folder = std::filesystem::current_path() / ("textures" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Reader() = S_Reader{m_folder.string() + "/", {}, false};
        MatchSetupReset();
        // A limited match by default, so the shirt numbers come from Numbers and not NumbersT
        // unless a test changes it.
        MatchGetRecord()->m_sOversLimit = 20;
    }
    void TearDown() override
    {
        // The dictionaries go while the scene still exists, so before KitScene::TearDown. Tests
        // that have already unloaded reach these calls a second time, which the unloads must bear.
        UnloadBatTextures(E());
        UnloadPlayerTextures(E());
        UnloadKitNumbers(E());
        hpf_set_open_hook(nullptr);
        hpf_shutdown();
        PlatStorageClearFaults();
        std::filesystem::remove_all(m_folder);
        KitScene::TearDown();
    }
    // A pack holding bat images n (their text "pack n") for the numbers given.
    void BatPack(const std::vector<int>& aiBats)
    {
        // Keys are backslashed and numbered with two digits: 7 becomes "\Bats\bat07.tga" with the
        // text "pack 7". The differing texts let a test tell which image was copied, and whether
        // it came from the pack.
        std::vector<S_PackMember> asMembers;
        for (int n : aiBats) {
            char szKey[32];
            snprintf(szKey, sizeof(szKey), "\\Bats\\bat%02d.tga", n);
            const std::string sText = "pack " + std::to_string(n);
            asMembers.push_back({szKey, std::vector<uint8_t>(sText.begin(), sText.end())});
        }
        std::string sError;
        const std::string sPack = (std::filesystem::current_path() / "bats.gob").string();
        // A failed ASSERT here leaves only this helper; the calling test carries on without its
        // pack.
        ASSERT_TRUE(PackWriteMembers(asMembers, sPack, &sError)) << sError;
        ASSERT_EQ(hpf_install(sPack.c_str()), 1);
        // Emptied after the install and before the hook is set, so the list holds only what later
        // loads open.
        g_asOpened.clear();
        hpf_set_open_hook([](S_HpfFile* psFile) { g_asOpened.push_back(psFile->szName); });
    }
    // Bare file names in a set, so the order in which the directory is listed doesn't matter. A
    // temporary file left by a copy would show up here as well.
    std::set<std::string> FolderFiles() const
    {
        std::set<std::string> as;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            as.insert(entry.path().filename().string());
        return as;
    }
    std::set<std::string> BatNames()
    {
        std::set<std::string> as;
        // The callback returns its texture to keep the walk going; a null would stop it at the
        // first one. The dictionary must exist when this is called.
        RwTexDictionaryForAllTextures(
            E()->pBatsDictionary,
            [](RwTexture* p, void* pData) -> RwTexture* {
                static_cast<std::set<std::string>*>(pData)->insert(RwTextureGetName(p));
                return p;
            },
            &as);
        return as;
    }

    std::filesystem::path m_folder;
};

TEST_F(KitTexturesTest, PlayersDictionaryIsReplacedByEachLoadAndEmptiedByTheUnload)
{
    WriteDictionary("Players\\Textures\\combined_pc.txd", {"face4a", "arm1"});
    WriteDictionary("Players\\Textures\\combined2_pc.txd", {"roster"});
    ASSERT_EQ(LoadPlayerTextures(E()), 1);
    EXPECT_TRUE(Holds(E()->pPlayersDictionary, "face4a"));
    ASSERT_EQ(LoadPlayerTextures2(E()), 1);
    EXPECT_TRUE(Holds(E()->pPlayersDictionary, "roster"));
    // The second load replaces the dictionary rather than adding to it, so the first one's
    // textures are gone.
    EXPECT_FALSE(Holds(E()->pPlayersDictionary, "face4a"));
    UnloadPlayerTextures(E());
    EXPECT_EQ(E()->pPlayersDictionary, nullptr);
    // Unloading with nothing loaded must do no harm.
    UnloadPlayerTextures(E());
    std::filesystem::remove("Players/Textures/combined_pc.txd");
    EXPECT_EQ(LoadPlayerTextures(E()), 0);
    EXPECT_EQ(E()->pPlayersDictionary, nullptr);
}

TEST_F(KitTexturesTest, ShirtNumbersOfUnlimitedOversAndPracticeAreTheTestSet)
{
    WriteDictionary("Kits\\Numbers\\team_pc.txd", {"num01"});
    // "num01" is in both files and proves nothing; "testset" is only in this one and shows which
    // file was read.
    WriteDictionary("Kits\\NumbersT\\team_pc.txd", {"num01", "testset"});
    struct Case {
        int iOvers;
        int iCompetition;
        bool bTestSet;
    };
    // Either condition is enough alone: -1 overs with competition 0, and competition 27 even
    // though its 20 overs are limited.
    for (const Case& c : {Case{20, 0, false}, Case{50, 0, false}, Case{-1, 0, true}, Case{20, 27, true}}) {
        MatchGetRecord()->m_sOversLimit = static_cast<int16_t>(c.iOvers);
        MatchSetupSetTournament(c.iCompetition, 0, 0);
        ASSERT_EQ(LoadKitNumbers(E()), 1) << c.iOvers << " " << c.iCompetition;
        EXPECT_EQ(Holds(E()->pNumbersDictionary, "testset"), c.bTestSet) << c.iOvers << " " << c.iCompetition;
        EXPECT_EQ(UnloadKitNumbers(E()), 1);
        EXPECT_EQ(E()->pNumbersDictionary, nullptr);
        // The result tells whether there was anything to unload: 1 the first time, 0 once the
        // dictionary is null.
        EXPECT_EQ(UnloadKitNumbers(E()), 0);
    }
    // The NumbersT file is still there, so the 0 also shows that a limited match doesn't fall back
    // on it.
    std::filesystem::remove("Kits/Numbers/team_pc.txd");
    MatchSetupSetTournament(0, 0, 0);
    MatchGetRecord()->m_sOversLimit = 20;
    EXPECT_EQ(LoadKitNumbers(E()), 0);
}

TEST_F(KitTexturesTest, BatImagesMissingFromTheFolderAreCopiedOutOfThePack)
{
    std::vector<int> aiBats;
    for (int n = 1; n <= kBatTextures; ++n)
        if (n != 7)
            aiBats.push_back(n);
    BatPack(aiBats);
    // The working directory is compared before and after, since the load must leave it as it found
    // it for the relative paths used elsewhere.
    char szBefore[1024];
    ASSERT_NE(getcwd(szBefore, sizeof(szBefore)), nullptr);
    ASSERT_EQ(LoadBatTextures(E()), 1);
    char szAfter[1024];
    ASSERT_NE(getcwd(szAfter, sizeof(szAfter)), nullptr);
    EXPECT_STREQ(szBefore, szAfter);

    const std::set<std::string> asNames = BatNames();
    // One image missing from both places costs only itself: the load still returns 1 and the
    // images after it are read.
    EXPECT_EQ(asNames.size(), static_cast<size_t>(kBatTextures - 1));
    EXPECT_TRUE(asNames.count("bat01") == 1 && asNames.count("bat34") == 1);
    EXPECT_EQ(asNames.count("bat07"), 0u);  // neither in the folder nor in the pack
    EXPECT_EQ(FileText(m_folder / "bat12.tga"), "pack 12");
    EXPECT_EQ(FolderFiles().size(), static_cast<size_t>(kBatTextures - 1));
    EXPECT_EQ(FolderFiles().count("bat07.tga"), 0u);
    // The reader is asked by whole paths in the folder.
    ASSERT_FALSE(Reader().asAsked.empty());
    EXPECT_EQ(Reader().asAsked.front(), Reader().sFolder + "bat01");
}

TEST_F(KitTexturesTest, ABatImageAlreadyInTheFolderIsReadFromThereWithoutThePack)
{
    // The braces below close the stream, so the bytes are on disk before the load looks. "folder
    // 5" differs from the pack's "pack 5", which would show if it were overwritten.
    BatPack({4, 5, 6});
    {
        std::ofstream out(m_folder / "bat05.tga", std::ios::binary);
        out << "folder 5";
    }
    ASSERT_EQ(LoadBatTextures(E()), 1);
    EXPECT_EQ(BatNames(), (std::set<std::string>{"bat04", "bat05", "bat06"}));
    EXPECT_EQ(FileText(m_folder / "bat05.tga"), "folder 5");
    for (const std::string& s : g_asOpened)
        EXPECT_EQ(s.find("bat05"), std::string::npos) << s;
    // Only bat04 and bat06 are opened in the pack, one time each.
    EXPECT_EQ(g_asOpened.size(), 2u);
    // A second load finds every image in the folder.
    g_asOpened.clear();
    ASSERT_EQ(LoadBatTextures(E()), 1);
    EXPECT_NE(E()->pBatsDictionary, nullptr);
    EXPECT_TRUE(g_asOpened.empty());
    EXPECT_EQ(BatNames().size(), 3u);
}

// Images the folder holds but the reader cannot read are not written again at every match
// load: only one missing from the folder, or different from the pack's, is copied.
TEST_F(KitTexturesTest, AnUnreadImageIsCopiedOnlyWhenMissingOrChanged)
{
    BatPack({1, 2, 3});
    Reader().bReadsNothing = true;
    ASSERT_EQ(LoadBatTextures(E()), 1);
    // The load succeeds even when no image can be read, and the copies stay in the folder.
    EXPECT_TRUE(BatNames().empty());
    ASSERT_EQ(FolderFiles(), (std::set<std::string>{"bat01.tga", "bat02.tga", "bat03.tga"}));
    // A copy replaces the file whole (a new file renamed into place): its inode tells.
    const auto Inode = [this](const char* pszFile) {
        struct stat sInfo = {};
        // EXPECT and not ASSERT, because the lambda returns a value and ASSERT can only be used
        // where nothing is returned.
        EXPECT_EQ(stat((m_folder / pszFile).c_str(), &sInfo), 0) << pszFile;
        return sInfo.st_ino;
    };
    const ino_t aInodes[3] = {Inode("bat01.tga"), Inode("bat02.tga"), Inode("bat03.tga")};
    ASSERT_EQ(LoadBatTextures(E()), 1);
    EXPECT_EQ(Inode("bat01.tga"), aInodes[0]);
    EXPECT_EQ(Inode("bat02.tga"), aInodes[1]);
    EXPECT_EQ(Inode("bat03.tga"), aInodes[2]);
    // One changed, one cut short, one gone: those three come back as the pack has them.
    std::ofstream(m_folder / "bat01.tga", std::ios::binary) << "pack 9";
    std::ofstream(m_folder / "bat02.tga", std::ios::binary) << "pack";
    std::filesystem::remove(m_folder / "bat03.tga");
    ASSERT_EQ(LoadBatTextures(E()), 1);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(FileText(m_folder / ("bat0" + std::to_string(n) + ".tga")), "pack " + std::to_string(n)) << n;
    // The opposite case: the file starts with all of the pack's image and then runs on, so the
    // length has to be compared too.
    std::ofstream(m_folder / "bat02.tga", std::ios::binary) << "pack 2 and more";
    // Taken afresh, because bat01 was replaced by the load above and its earlier inode no longer
    // applies.
    const ino_t iKept = Inode("bat01.tga");
    ASSERT_EQ(LoadBatTextures(E()), 1);
    EXPECT_EQ(FileText(m_folder / "bat02.tga"), "pack 2");
    EXPECT_EQ(Inode("bat01.tga"), iKept);
}

TEST_F(KitTexturesTest, AFailedCopyLeavesNoImageBehind)
{
    BatPack({1, 2, 3});
    // With these values every copy's write fails, yet the load itself returns 1.
    PlatStorageInjectFault(PLAT_FAULT_WRITE, 0, -1);
    ASSERT_EQ(LoadBatTextures(E()), 1);
    EXPECT_TRUE(BatNames().empty());
    EXPECT_TRUE(FolderFiles().empty());
    PlatStorageClearFaults();
    // The first rename passes, the second fails and the third passes, so only bat02 is lost. The
    // exact folder listing also shows that its unrenamed temporary file was removed.
    PlatStorageInjectFault(PLAT_FAULT_RENAME, 1, 1);
    ASSERT_EQ(LoadBatTextures(E()), 1);
    EXPECT_EQ(BatNames(), (std::set<std::string>{"bat01", "bat03"}));
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"bat01.tga", "bat03.tga"}));
    UnloadBatTextures(E());
    EXPECT_EQ(E()->pBatsDictionary, nullptr);
}

TEST_F(KitTexturesTest, WithoutATextureFolderTheBatsDictionaryIsEmpty)
{
    BatPack({1});
    Reader().sFolder.clear();
    // No folder is no failure: the load returns 1 with a dictionary that is empty but not null,
    // and doesn't open the pack's image.
    ASSERT_EQ(LoadBatTextures(E()), 1);
    ASSERT_NE(E()->pBatsDictionary, nullptr);
    EXPECT_TRUE(BatNames().empty());
    EXPECT_TRUE(g_asOpened.empty());
}

}  // namespace
