// The tuning, shot and throw files read by the new-match defaults: which files, in which
// order, and (with the demo pack) that all of them load without a failure line.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/pack/pack.h"
#include "tests/system_gamestart/gamestart_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Each test installs a pack, runs the new-match loading and compares the files opened with an
// expected key list. An open hook appends each path to this list, which the fixture empties before
// every test; the comparison drops the data root and ignores case. Tuning and shot files must come
// in exact order, throw files in any order.
std::vector<std::string> g_asOpened;

// Stores a copy of the name, so the entry stays valid whatever happens to the file record
// afterwards.
void RecordOpen(S_HpfFile* psFile)
{
    g_asOpened.emplace_back(psFile->szName);
}

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return s;
}

const char* const kapszTuningFiles[] = {
    "\\configs\\oneday10.cfg", "\\configs\\oneday20.cfg", "\\configs\\oneday45.cfg",
    "\\configs\\oneday50.cfg", "\\configs\\l_easy.cfg",   "\\configs\\l_normal.cfg",
    "\\configs\\l_hard.cfg",   "\\configs\\u_easy.cfg",   "\\configs\\u_normal.cfg",
    "\\configs\\u_hard.cfg",   "\\configs\\field_physics.cfg"};
// Must equal the number of entries in kapszTuningFiles, because the ordered part of the comparison
// is measured with it.
constexpr int kTuningFiles = 11;
constexpr int kShotFiles = 83;
constexpr int kThrowFiles = 9;

std::string ShotKey(int i)
{
    return std::string("\\Saf\\") + BatsmanGetSafName(i) + ".saf";
}

std::string ThrowKey(int i)
{
    return std::string("\\BowlerThrows\\") + BowlerGetThrowFileName(i) + ".txt";
}

// Every key the new-match defaults read: tuning files in their order, then the shot files
// in the shot-file table's order, then the throw files (their order is the bowling code's).
std::vector<std::string> ExpectedKeys()
{
    // Gives 11 + 83 + 9 = 103 keys. They keep their mixed case, since they also serve as member
    // names when a test writes its own pack.
    std::vector<std::string> asKeys(std::begin(kapszTuningFiles), std::end(kapszTuningFiles));
    for (int i = 0; i < kShotFiles; ++i)
        asKeys.push_back(ShotKey(i));
    for (int i = 0; i < kThrowFiles; ++i)
        asKeys.push_back(ThrowKey(i));
    return asKeys;
}

class ConfigFilesTest : public GameChainTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first and the list is emptied before the hook is set, so a test
        // starts with no recorded opens.
        GameChainTest::SetUp();
        g_asOpened.clear();
        hpf_set_open_hook(RecordOpen);
    }
    // The keys opened, data root dropped and lower-cased.
    static std::vector<std::string> OpenedKeys()
    {
        std::vector<std::string> asKeys;
        // Expects every recorded path to start with the data root; substr throws if a path is
        // shorter than that.
        for (const std::string& sPath : g_asOpened)
            asKeys.push_back(Lower(sPath.substr(kPackDataRootLength)));
        return asKeys;
    }
    static void ExpectTheWholeSetInOrder()
    {
        const std::vector<std::string> asOpened = OpenedKeys();
        std::vector<std::string> asExpected = ExpectedKeys();
        for (std::string& s : asExpected)
            s = Lower(s);
        // The sizes must match before the indexing and iterator arithmetic below, which would
        // otherwise run past the end of a shorter list. A failure here leaves this helper only,
        // and the calling test carries on.
        ASSERT_EQ(asOpened.size(), asExpected.size());
        // 11 + 83 = 94, so entries 0 to 93 are compared in place and 94 to 102 are the throw
        // files.
        const size_t uOrdered = kTuningFiles + kShotFiles;
        for (size_t i = 0; i < uOrdered; ++i)
            EXPECT_EQ(asOpened[i], asExpected[i]) << "file " << i;
        std::vector<std::string> asThrowsOpened(asOpened.begin() + uOrdered, asOpened.end());
        std::vector<std::string> asThrowsExpected(asExpected.begin() + uOrdered, asExpected.end());
        // Sorting both sides drops the order but still catches a missing, extra or repeated throw
        // file.
        std::sort(asThrowsOpened.begin(), asThrowsOpened.end());
        std::sort(asThrowsExpected.begin(), asThrowsExpected.end());
        EXPECT_EQ(asThrowsOpened, asThrowsExpected);
    }
};

}  // namespace

TEST_F(ConfigFilesTest, NewMatchDefaultsReadEveryTuningShotAndThrowFileInOrder)
{
    std::vector<S_PackMember> asMembers;
    // Every member holds a single newline, enough for the file to exist and be opened without any
    // real settings in it.
    for (const std::string& sKey : ExpectedKeys())
        asMembers.push_back({sKey, Bytes("\n")});
    WritePack(asMembers, "config.gob");
    ASSERT_EQ(hpf_install("config.gob"), 1);
    // Takes out the lines logged so far, so the later check sees only what the load adds.
    m_log.Take();

    EXPECT_EQ(GameSetNewMatchDefaults(theGame()), 0);
    ExpectTheWholeSetInOrder();
    EXPECT_FALSE(AnyLineHas(m_log.Take(), "Unable to locate"));

    // A second match start reads them all again.
    g_asOpened.clear();
    GameSetNewMatchDefaults(theGame());
    EXPECT_EQ(g_asOpened.size(), size_t(kTuningFiles + kShotFiles + kThrowFiles));
}

TEST_F(ConfigFilesTest, AMissingFileIsLoggedAndTheRestStillLoad)
{
    std::vector<S_PackMember> asMembers;
    // Compared before lower-casing, so the text must match the entry in kapszTuningFiles exactly.
    for (const std::string& sKey : ExpectedKeys())
        if (sKey != "\\configs\\l_hard.cfg")
            asMembers.push_back({sKey, Bytes("\n")});
    WritePack(asMembers, "config.gob");
    ASSERT_EQ(hpf_install("config.gob"), 1);
    m_log.Take();
    GameLoadConfigFiles();
    // A file that is not in the pack never reaches the hook, so 10 + 83 + 9 = 102 opens are
    // expected.
    EXPECT_EQ(g_asOpened.size(), size_t(kTuningFiles - 1 + kShotFiles + kThrowFiles));
    EXPECT_TRUE(AnyLineHas(m_log.Take(), "l_hard.cfg"));
}

TEST_F(ConfigFilesTest, TheDemoPackHoldsEveryFileAndEachLoadsCleanly)
{
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    ASSERT_TRUE(std::filesystem::exists(sPack)) << sPack;
    ASSERT_EQ(hpf_install(sPack.c_str()), 1);
    // Stops early with a clear message when the pack lacks its tuning files, instead of failing
    // later on the list comparison.
    ASSERT_TRUE(hpf_exists(DataPath("\\configs\\oneday10.cfg").c_str())) << "the demo pack has no tuning files";
    m_log.Take();

    GameSetNewMatchDefaults(theGame());

    ExpectTheWholeSetInOrder();
    // The readers are silent when a file reads cleanly.
    const std::vector<std::string> asLines = m_log.Take();
    // Adds one failure per line, so a single run reports every file that complained.
    for (const std::string& sLine : asLines)
        ADD_FAILURE() << "logged while loading: " << sLine;
}
