// The two teams' kits: their dictionaries from the kit folders, the load's dressing and the
// re-dressing at every innings.
#include <gtest/gtest.h>

#include <string>

#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "tests/scene_kit/kit_scene.h"
#include "tests/support/log_capture.h"

namespace {

using kit_scene::KitScene;

// The closing backslash is needed, as "team_pc.txd" is joined directly to the folder.
constexpr const char* kFolderA = "Kits\\Colored\\Test\\Aus\\";
constexpr const char* kFolderB = "Kits\\Colored\\Test\\Eng\\";

class UniformsTest : public KitScene {
protected:
    void SetUp() override
    {
        KitScene::SetUp();
        KitTeam();
    }
    // Puts the kits in place without LoadTeamUniforms, so the dressing is tested apart from the
    // files. The suffix tells them apart: "kit01a" is team 1's and "kit01b" team 2's.
    void WithKits()
    {
        E()->apKitDictionaries[0] = Kits("a");
        E()->apKitDictionaries[1] = Kits("b");
        // The scene owns its kits from here: engineDestroyTeam takes them down.
        m_apDictionaries.clear();
    }
    // LoadTeamUniforms is given whole paths, while WriteDictionary takes them relative to the data
    // root; this turns the second kind into the first.
    static std::string Root(const char* pszFolder) { return std::string(SceneDataRoot()) + pszFolder; }
};

TEST_F(UniformsTest, TheLoadDressesBatsmenInTeamOneAndTheFieldingSideInTeamTwo)
{
    WithKits();
    ASSERT_EQ(LoadingSyncDefaultUniforms(E()), 1);
    // Slots 0 and 1 are the batsmen; their body and both pieces of headwear take team 1's kit.
    for (int iSlot : {0, 1})
        for (int e : {0, 30, 31})
            EXPECT_EQ(Kit(iSlot, e), "kit01a") << iSlot << " " << e;
    EXPECT_EQ(Kit(2, 1), "kit01b");
    EXPECT_EQ(Kit(2, 45), "kit01b");
    // Slots 2 to 12 are the fielding side, but 2 and 12 are checked apart because their bodies and
    // headwear have other element numbers than those of slots 3 to 11.
    for (int iSlot = 3; iSlot <= 11; ++iSlot) {
        EXPECT_EQ(Kit(iSlot, 2), "kit01b") << iSlot;
        EXPECT_EQ(Kit(iSlot, 47), "kit01b") << iSlot;
    }
    EXPECT_EQ(Kit(12, 3), "kit01b");
    EXPECT_EQ(Kit(12, 49), "kit01b");
    // The umpires keep their own shirts.
    EXPECT_EQ(Kit(13, 4), "face");
    // Plain "kit01", without a suffix, is the texture from before any dressing.
    EXPECT_EQ(Shown(14, 4, 0).at(2), "kit01");
}

TEST_F(UniformsTest, EachInningsDressesTheBodiesOfTheBattingAndFieldingSides)
{
    WithKits();
    ASSERT_EQ(LoadingSyncDefaultUniforms(E()), 1);
    struct Case {
        int bTeam1Batting;
        const char* pszBatting;
        const char* pszFielding;
    };
    // The third case repeats the first, so the sides are swapped and swapped back: dressing must
    // work from a kit already put on, not just from the undressed state.
    for (const Case& c : {Case{1, "kit01a", "kit01b"}, Case{0, "kit01b", "kit01a"}, Case{1, "kit01a", "kit01b"}}) {
        // Only the bodies follow this argument: with 0 the batsmen wear "kit01b" while their
        // headwear stays "kit01a".
        ASSERT_EQ(SyncTeamUniforms(E(), c.bTeam1Batting), 1);
        EXPECT_EQ(Kit(0, 0), c.pszBatting) << c.bTeam1Batting;
        EXPECT_EQ(Kit(1, 0), c.pszBatting) << c.bTeam1Batting;
        EXPECT_EQ(Kit(2, 1), c.pszFielding) << c.bTeam1Batting;
        for (int iSlot = 3; iSlot <= 11; ++iSlot)
            EXPECT_EQ(Kit(iSlot, 2), c.pszFielding) << iSlot;
        EXPECT_EQ(Kit(12, 3), c.pszFielding) << c.bTeam1Batting;
        // Headwear keeps the load's kit: the batsmen's team 1's, the others' team 2's.
        EXPECT_EQ(Kit(0, 30), "kit01a");
        EXPECT_EQ(Kit(1, 31), "kit01a");
        EXPECT_EQ(Kit(2, 45), "kit01b");
        EXPECT_EQ(Kit(12, 49), "kit01b");
        EXPECT_EQ(Shown(13, 4, 0).at(2), "kit01");
        EXPECT_EQ(Shown(14, 4, 0).at(2), "kit01");
    }
}

TEST_F(UniformsTest, WithoutBothKitsNobodyIsDressed)
{
    E()->apKitDictionaries[0] = Kits("a");
    // The scene owns this one kit now, so the fixture must let go of it as in WithKits.
    m_apDictionaries.clear();
    // One kit of two is refused before anybody is dressed: even the batsmen, whose team 1 kit is
    // there, keep "kit01".
    EXPECT_EQ(LoadingSyncDefaultUniforms(E()), 0);
    EXPECT_EQ(SyncTeamUniforms(E(), 1), 0);
    EXPECT_EQ(LoadingSyncDefaultUniforms(nullptr), 0);
    EXPECT_EQ(Kit(0, 0), "kit01");
    EXPECT_EQ(Kit(5, 2), "kit01");
}

TEST_F(UniformsTest, BothKitDictionariesLoadFromTheirFoldersAndTheCurrentOneStays)
{
    WriteDictionary(std::string(kFolderA) + "team_pc.txd", {"kit01a", "kit02a", "kit03a", "kit04a", "kit05a", "kit06a"});
    WriteDictionary(std::string(kFolderB) + "team_pc.txd", {"kit01b", "kit02b", "kit03b", "kit04b", "kit05b", "kit06b"});
    // Some other dictionary is made current first, so that a load which left one of its own
    // current would be noticed.
    RwTexDictionary* pCurrent = Textures({"other"});
    RwTexDictionarySetCurrent(pCurrent);
    LogCapture sLog;
    ASSERT_EQ(LoadTeamUniforms(E(), Root(kFolderA).c_str(), Root(kFolderB).c_str()), 1);
    // Team 1 is checked by its first texture and team 2 by its last, each with its own suffix, so
    // swapped folders would fail.
    EXPECT_TRUE(Holds(E()->apKitDictionaries[0], "kit01a"));
    EXPECT_TRUE(Holds(E()->apKitDictionaries[1], "kit06b"));
    EXPECT_EQ(RwTexDictionaryGetCurrent(), pCurrent);
    const std::vector<std::string> asLines = sLog.Take();
    const std::string sTeam2 = "[ -> Dictionary : Team 2 : " + Root(kFolderB) + "team_pc.txd]";
    bool bSaw = false;
    // Searched for as part of a line, so anything the log puts around the message doesn't matter.
    for (const std::string& s : asLines)
        bSaw = bSaw || s.find(sTeam2) != std::string::npos;
    EXPECT_TRUE(bSaw) << sTeam2;
    ASSERT_EQ(LoadingSyncDefaultUniforms(E()), 1);
    EXPECT_EQ(Kit(0, 0), "kit01a");
    EXPECT_EQ(Kit(4, 2), "kit01b");
}

TEST_F(UniformsTest, AMissingSecondKitKeepsTheFirstAndRefusesTheDressing)
{
    WriteDictionary(std::string(kFolderA) + "team_pc.txd", {"kit01a", "kit02a", "kit03a", "kit04a", "kit05a", "kit06a"});
    RwTexDictionary* pCurrent = Textures({"other"});
    RwTexDictionarySetCurrent(pCurrent);
    LogCapture sLog;
    // No dictionary is written here, so the first folder loads and the second fails.
    const std::string sMissing = Root("Kits\\Colored\\Test\\Nowhere\\");
    EXPECT_EQ(LoadTeamUniforms(E(), Root(kFolderA).c_str(), sMissing.c_str()), 0);
    EXPECT_TRUE(sLog.Saw(("ERROR : Failed to load texture dictionary " + sMissing + "team_pc.txd").c_str()));
    // The result is 0, but team 1's dictionary is kept and not rolled back. The scene is then half
    // loaded, which is why the dressing below has to refuse.
    EXPECT_TRUE(Holds(E()->apKitDictionaries[0], "kit01a"));
    EXPECT_EQ(E()->apKitDictionaries[1], nullptr);
    EXPECT_EQ(RwTexDictionaryGetCurrent(), pCurrent);
    EXPECT_EQ(LoadingSyncDefaultUniforms(E()), 0);
    EXPECT_EQ(Kit(0, 0), "kit01");
}

TEST_F(UniformsTest, AKitFolderTooLongForItsPathIsAMissingKit)
{
    // A user's team record can name any folder; with the file name it must fit 255 characters.
    const std::string sLong = Root("Kits\\Colored\\") + std::string(300, 'x') + "\\";
    // "team_pc.txd" has 11 characters, so 244 + 11 = 255 is the longest path that fits. No such
    // file exists, so this load fails as well, but for that reason and not for its length.
    const std::string sFits = std::string(255 - 11, 'y');
    LogCapture sLog;
    EXPECT_EQ(LoadTeamUniforms(E(), sLong.c_str(), sLong.c_str()), 0);
    EXPECT_TRUE(sLog.Saw("ERROR : Failed to load texture dictionary "));
    EXPECT_EQ(E()->apKitDictionaries[0], nullptr);
    // A null folder counts as a missing kit too, for the second team alone or for both.
    EXPECT_EQ(LoadTeamUniforms(E(), sFits.c_str(), nullptr), 0);
    EXPECT_EQ(LoadTeamUniforms(E(), nullptr, nullptr), 0);
}

}  // namespace
