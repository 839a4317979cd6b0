/*
 * Checks the throw files from text to loaded record. The first tests hand text straight to the
 * reader and compare the fields it fills, along with the animation name lookup it depends on. The
 * later ones write a pack, install it and load the files through it, down to the demo files
 * themselves. Names resolve against the engine's animation table, so TestEngine must run before
 * any text with names is read. The reader changes a record in place and leaves alone what the text
 * does not validly set, so each test starts from a known record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tests/bowler/anim_names.h"
#include "tests/bowler/bowler_test_support.h"
#include "tools/packbuild/packwrite.h"
#include "tests/support/test_paths.h"

namespace {

// Animation numbers of a few names of the scene's table.
constexpr int kBowl01a = 174;
constexpr int kFast01 = 190;
constexpr int kFast05 = 192;
// The numbers do not follow the names' order: fast06a comes before fast06, so they cannot be
// worked out by counting.
constexpr int kFast06 = 194;
constexpr int kFast06a = 193;
constexpr int kSpin13 = 230;

// Works on a copy of the starting record, so a caller can compare before and after. The reader
// reports 1 even for text whose lines it rejects, which is why this check also holds for the
// bad-line cases.
S_BowlerThrow Read(const std::string& sText, S_BowlerThrow sStart)
{
    EXPECT_EQ(BowlerReadThrowText(&sStart, sText.data(), sText.size(), "test"), 1);
    return sStart;
}

// Resets the whole set of throw records first, so values loaded by an earlier test do not leak
// into the copy.
S_BowlerThrow Defaults(void)
{
    BowlerResetThrowRecords();
    return *BowlerGetThrowRecord(0);
}

// RELEASEANIM counts from 1, so 3 means fast05, the third name. NONE fills the unused places,
// because a list with too few names is rejected.
const char* const kFastText =
    "THROWANIMS Bowl01a fast01 fast05 NONE NONE NONE NONE NONE\n"
    "RELEASEANIM 3\n"
    "THROWFRAME 12\n"
    "FOLLOWANIMS fast06 fast06a NONE NONE\n"
    "FOLLOWANGLES 0.0 -20.5 0 0\n"
    "OVER 88 0.6\n"
    "AROUND 93.0 -0.9\n"
    "END\n";

}  // namespace

TEST(BowlerThrowFile, ReadsEveryKeyword)
{
    ResetBowlingWorld();
    TestEngine();
    const S_BowlerThrow sThrow = Read(kFastText, Defaults());
    const int aiThrow[kThrowAnims] = {kBowl01a, kFast01, kFast05, -1, -1, -1, -1, -1};
    for (int i = 0; i < kThrowAnims; ++i)
        EXPECT_EQ(sThrow.aiThrowAnims[i], aiThrow[i]) << i;
    EXPECT_EQ(sThrow.iReleaseAnim, 3);
    EXPECT_EQ(sThrow.iReleaseFrame, 12);
    EXPECT_EQ(sThrow.aiFollowAnims[0], kFast06);
    EXPECT_EQ(sThrow.aiFollowAnims[1], kFast06a);
    EXPECT_EQ(sThrow.aiFollowAnims[2], -1);
    EXPECT_FLOAT_EQ(sThrow.afFollowAngles[1], -20.5f);
    EXPECT_FLOAT_EQ(sThrow.afOver[0], 88.0f);
    EXPECT_FLOAT_EQ(sThrow.afOver[1], 0.6f);
    EXPECT_FLOAT_EQ(sThrow.afAround[0], 93.0f);
    EXPECT_FLOAT_EQ(sThrow.afAround[1], -0.9f);
}

TEST(BowlerThrowFile, RunUpIsTheAnimationsBeforeReleasePlusTheReleaseFrame)
{
    ResetBowlingWorld();
    TestEngine();
    const S_BowlerThrow sThrow = Read(kFastText, Defaults());
    // Animations other than the first two last 100 seconds, so counting the release animation or a
    // later one by mistake would throw the sum far off. The expected total is 2.7.
    const auto pfnDuration = [](int iAnim) -> float { return iAnim == kBowl01a ? 1.5f : iAnim == kFast01 ? 0.8f : 100.0f; };
    // Bowl01a and fast01 come before the third (release) animation; 12 frames are 0.4 s.
    EXPECT_FLOAT_EQ(BowlerThrowRunUpSeconds(&sThrow, pfnDuration), 1.5f + 0.8f + 0.4f);
}

TEST(BowlerThrowFile, FrameZeroUnknownNamesAndNone)
{
    ResetBowlingWorld();
    TestEngine();
    // The line ends are CR LF, and the CR must not become part of the last word. The list mixes
    // good names, unknown ones and NONE in both cases.
    const S_BowlerThrow sThrow = Read(
        "THROWANIMS spin01a NoSuchAnim fast01.anm NONE none spin13 NONE NONE\r\nTHROWFRAME 0\r\n",
        Defaults());
    EXPECT_EQ(sThrow.iReleaseFrame, 1);                 // frame 0 is stored as 1
    EXPECT_EQ(sThrow.aiThrowAnims[0], 213);
    EXPECT_EQ(sThrow.aiThrowAnims[1], 0);               // unknown: animation 0, not -1
    EXPECT_EQ(sThrow.aiThrowAnims[2], 0);               // the extension is added by the reader
    EXPECT_EQ(sThrow.aiThrowAnims[3], -1);
    EXPECT_EQ(sThrow.aiThrowAnims[4], 0);               // names keep their case
    EXPECT_EQ(sThrow.aiThrowAnims[5], kSpin13);
    // Three outcomes to keep apart: -1 for the exact word NONE, 0 for a name that is not found,
    // and a positive number for a match. Animation 0 itself therefore looks the same as an unknown
    // name.
    EXPECT_EQ(AnimFindByName("NONE"), -1);
    EXPECT_EQ(AnimFindByName("figure_pose"), 0);
    EXPECT_EQ(AnimFindByName("Wick17"), 472);
    EXPECT_EQ(AnimFindByName("wICK17"), 472);  // names are found whatever their case
    EXPECT_EQ(AnimFindByName("Wick1"), 0);     // but whole
    EXPECT_EQ(AnimFindByName(std::string(300, 'a').c_str()), 0);
}

TEST(BowlerThrowFile, WithoutAnimationsLoadedEveryNameIsZero)
{
    ResetBowlingWorld();
    TestEngine(false);
    EXPECT_EQ(AnimFindByName("fast01"), 0);
    S_GameEngine* psEngine = TestEngine(false);
    // The scene's animations start at entry 2000 of the list, so entry 2005 is animation 5 and
    // 2007 is animation 7.
    psEngine->AnimationList[2000 + 5] = const_cast<char*>("");   // empty entries are skipped
    psEngine->AnimationList[2000 + 7] = const_cast<char*>("fast01.anm");
    EXPECT_EQ(AnimFindByName("fast01"), 7);
}

// The quick answer agrees with the scan for every number it may be asked about: the name's
// own entry, an entry holding it again further on, a case-different entry, the first entry,
// numbers past the table, NONE and a name too long to look up.
TEST(BowlerThrowFile, FoundAsAgreesWithTheScan)
{
    ResetBowlingWorld();
    S_GameEngine* psEngine = TestEngine(false);
    psEngine->AnimationList[2000 + 0] = const_cast<char*>("first.anm");
    // Entries 3 and 9 differ in case alone, and so does the lookup's view of them: the name
    // belongs to 3, the lower number.
    psEngine->AnimationList[2000 + 3] = const_cast<char*>("Stnce06.anm");
    psEngine->AnimationList[2000 + 5] = const_cast<char*>("");
    psEngine->AnimationList[2000 + 9] = const_cast<char*>("stnce06.ANM");   // the same name again
    psEngine->AnimationList[2000 + 11] = const_cast<char*>("hit01.anm");
    psEngine->AnimationList[2000 + 12] = const_cast<char*>("hit01a.anm");
    // An entry that really carries the name NONE must not be found, since that word means no
    // animation and gives -1.
    psEngine->AnimationList[2000 + 472] = const_cast<char*>("NONE.anm");
    const std::string sLong(300, 'a');
    const char* const apszNames[] = {"stnce06", "STNCE06", "hit01", "hit01a", "hit0", "first", "NONE",
                                     "missing", "", sLong.c_str()};
    const int aiAnims[] = {-1, 0, 1, 3, 5, 9, 11, 12, 472, 473, 100000};
    for (const char* pszName : apszNames) {
        const int iFound = AnimFindByName(pszName);
        // The rule for ten names against eleven numbers. The iAnim > 0 part matters for "first",
        // which sits at 0, and for NONE, where -1 would equal the scan's answer.
        for (int iAnim : aiAnims)
            EXPECT_EQ(AnimIsFoundAs(iAnim, pszName), iAnim > 0 && iAnim == iFound)
                << pszName << " as " << iAnim;
    }
    // Agreement alone would also hold if both functions failed alike, so a few answers are fixed
    // outright.
    EXPECT_TRUE(AnimIsFoundAs(3, "stnce06"));
    EXPECT_FALSE(AnimIsFoundAs(9, "stnce06"));   // the earlier entry is the one found
    EXPECT_TRUE(AnimIsFoundAs(12, "hit01a"));
    // With entry 3 gone, the same name now belongs to 9. An answer remembered from before this
    // change would be wrong.
    psEngine->AnimationList[2000 + 3] = nullptr;
    EXPECT_TRUE(AnimIsFoundAs(9, "stnce06"));
}

TEST(BowlerThrowFile, BadLinesLeaveTheirFieldsAsTheyWere)
{
    ResetBowlingWorld();
    TestEngine();
    // Starts from a filled record and not the defaults, so a bad line that reset a field to its
    // default would show up too.
    const S_BowlerThrow sGood = Read(kFastText, Defaults());
    const struct {
        const char* pszWhat;
        const char* pszText;
    } kCases[] = {
        {"too few names", "THROWANIMS fast01 fast05\n"},
        {"too few angles", "FOLLOWANGLES 1 2 3\n"},
        {"a word for a number", "RELEASEANIM three\nTHROWFRAME 1x\nOVER 88 abc\n"},
        {"release outside the list", "RELEASEANIM 0\nRELEASEANIM 9\n"},
        {"negative or huge frame", "THROWFRAME -3\nTHROWFRAME 99999999999\n"},
        {"angles that are not finite", "FOLLOWANGLES nan 0 0 0\nAROUND inf 0\nOVER 1e30 0\n"},
        {"unknown keywords and case", "throwanims a b c d e f g h\nSPEED 9\nEnd\n"},
        {"a keyword with no values", "OVER\nFOLLOWANIMS\n"},
        {"blank lines only", "\n\r\n   \t\n"},
    };
    for (const auto& c : kCases) {
        const S_BowlerThrow sAfter = Read(c.pszText, sGood);
        // Compares the whole record, so a bad line that spilled into some other field is caught as
        // well. Note that 1e30 is a finite float and is still refused, and that 1x fails as a
        // whole word instead of being read as 1.
        EXPECT_EQ(memcmp(&sAfter, &sGood, sizeof(sGood)), 0) << c.pszWhat;
    }
}

TEST(BowlerThrowFile, EndStopsAndAMissingEndReadsToTheEnd)
{
    ResetBowlingWorld();
    TestEngine();
    // END cuts off the second THROWFRAME, so 5 stays. In the next text nothing stops the reader,
    // and the later line replaces the earlier one, giving 9.
    S_BowlerThrow sThrow = Read("THROWFRAME 5\nEND\nTHROWFRAME 9\n", Defaults());
    EXPECT_EQ(sThrow.iReleaseFrame, 5);
    sThrow = Read("THROWFRAME 5\rTHROWFRAME 9", Defaults());   // lone CRs, no END, no last newline
    EXPECT_EQ(sThrow.iReleaseFrame, 9);
    // Keywords in any order, extra values ignored.
    sThrow = Read("AROUND 91 -0.5 7 7\nOVER 89 0.4\n", Defaults());
    EXPECT_FLOAT_EQ(sThrow.afAround[0], 91.0f);
    EXPECT_FLOAT_EQ(sThrow.afOver[1], 0.4f);
}

class BowlerThrowPack : public ::testing::Test {
protected:
    // Writes the members to a pack file and installs it. It returns void because the ASSERT macros
    // need that, and a failed ASSERT leaves this helper, not the test that called it.
    void Install(std::vector<S_PackMember> asMembers)
    {
        std::string sError;
        ASSERT_TRUE(PackWriteMembers(std::move(asMembers), "throws.gob", &sError)) << sError;
        ASSERT_EQ(hpf_install("throws.gob"), 1);
    }
    // Runs after a failed assertion as well, so neither the hook nor the installed pack reaches
    // the next test.
    void TearDown() override
    {
        hpf_set_open_hook(nullptr);
        hpf_shutdown();
    }
    static S_PackMember Member(const std::string& sName, const std::string& sText)
    {
        return {"\\BowlerThrows\\" + sName + ".txt", std::vector<uint8_t>(sText.begin(), sText.end())};
    }
};

// Global because the open hook is a lambda without captures and has nowhere else to put the names.
std::vector<std::string> g_asOpened;

TEST_F(BowlerThrowPack, LoadsTheNineFilesInOrder)
{
    ResetBowlingWorld();
    TestEngine();
    std::vector<S_PackMember> asMembers;
    // Each file gets its own frame, 10 to 18, so a file loaded into the wrong record would be
    // noticed.
    for (int i = 0; i < kThrowRecords; ++i)
        asMembers.push_back(Member(BowlerGetThrowFileName(i), "THROWFRAME " + std::to_string(10 + i) + "\n"));
    Install(asMembers);
    BowlerResetThrowRecords();
    g_asOpened.clear();
    // Set after the pack is installed, so the list holds the opens made by the load itself.
    hpf_set_open_hook([](S_HpfFile* psFile) { g_asOpened.push_back(psFile->szName); });

    EXPECT_EQ(BowlerLoadThrowFiles(), kThrowRecords);
    for (int i = 0; i < kThrowRecords; ++i)
        EXPECT_EQ(BowlerGetThrowRecord(i)->iReleaseFrame, 10 + i) << i;
    const char* const apszOrder[] = {"fast_normal", "fast_slower", "swing_in", "swing_out",
                                     "offspin_normal", "offspin_arm", "legspin_normal",
                                     "legspin_googly", "legspin_flipper"};
    ASSERT_EQ(g_asOpened.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(g_asOpened[i], std::string(PACK_DATA_ROOT "\\BowlerThrows\\") + apszOrder[i] + ".txt");
    EXPECT_EQ(BowlerGetThrowRecord(9), nullptr);
    EXPECT_EQ(BowlerGetThrowRecord(-1), nullptr);
}

TEST_F(BowlerThrowPack, MissingOversizedAndBadlyNamedFilesLeaveTheRecord)
{
    ResetBowlingWorld();
    TestEngine();
    // The valid first line is bait: if the reader took the first part of an oversized file, the
    // frame would become 7 instead of staying 3.
    std::string sLong = "THROWFRAME 7\n" + std::string(kThrowFileBytes, ' ');
    // THROWFRAME 8 with its newline is 13 characters, so the file is exactly at the limit and its
    // last bytes hold the value. Getting 8 shows that the whole file was read.
    std::string sFits = std::string(kThrowFileBytes - 13, '\n') + "THROWFRAME 8\n";
    ASSERT_EQ(sFits.size(), kThrowFileBytes);
    Install({Member("toolong", sLong), Member("justfits", sFits)});

    S_BowlerThrow sThrow = Defaults();
    // A value found in neither file, so an unwanted write is visible.
    sThrow.iReleaseFrame = 3;
    EXPECT_EQ(BowlerLoadThrowFile(&sThrow, "toolong"), 0);
    EXPECT_EQ(sThrow.iReleaseFrame, 3);
    EXPECT_EQ(BowlerLoadThrowFile(&sThrow, "absent"), 0);
    EXPECT_EQ(sThrow.iReleaseFrame, 3);
    EXPECT_EQ(BowlerLoadThrowFile(&sThrow, "..\\justfits"), 0);
    EXPECT_EQ(BowlerLoadThrowFile(&sThrow, nullptr), 0);
    EXPECT_EQ(BowlerLoadThrowFile(&sThrow, std::string(200, 'x').c_str()), 0);
    EXPECT_EQ(sThrow.iReleaseFrame, 3);
    EXPECT_EQ(BowlerLoadThrowFile(&sThrow, "justfits"), 1);
    EXPECT_EQ(sThrow.iReleaseFrame, 8);
}

// The demo throw files as they go into the pack: every name resolves, the release falls
// inside the throw list, pace styles can be cut at their return point, spinners run up
// shorter than pace bowlers, and over and round the wicket start on opposite sides.
TEST_F(BowlerThrowPack, TheDemoThrowFilesReadWhole)
{
    ResetBowlingWorld();
    TestEngine();
    std::vector<S_PackMember> asMembers;
    for (int i = 0; i < kThrowRecords; ++i) {
        const std::string sPath = std::string(TestBuildDir()) + "/packroot/BowlerThrows/" + BowlerGetThrowFileName(i) + ".txt";
        std::ifstream file(sPath, std::ios::binary);
        ASSERT_TRUE(file) << sPath;
        std::stringstream ss;
        ss << file.rdbuf();
        // A larger file would be refused by the loader.
        ASSERT_LE(ss.str().size(), kThrowFileBytes);
        // Every word of every line is a keyword, a name of the table, NONE or a number.
        std::istringstream lines(ss.str());
        std::string sLine;
        while (std::getline(lines, sLine)) {
            std::istringstream words(sLine);
            std::string sKey, sWord;
            words >> sKey;
            const bool bNames = sKey == "THROWANIMS" || sKey == "FOLLOWANIMS";
            while (words >> sWord) {
                if (bNames && sWord != "NONE") {
                    // An unknown name is stored as animation 0 without any complaint from the
                    // reader, so a misspelt name has to be caught here.
                    EXPECT_GT(AnimFindByName(sWord.c_str()), 0) << sPath << ": " << sWord;
                }
            }
        }
        asMembers.push_back(Member(BowlerGetThrowFileName(i), ss.str()));
    }
    Install(asMembers);
    BowlerResetThrowRecords();
    ASSERT_EQ(BowlerLoadThrowFiles(), kThrowRecords);

    // With each animation lasting one second, the run-up is the number of animations before the
    // release plus the release frame at 30 to the second. Release in the fourth animation at frame
    // 12 gives 3.4.
    const auto pfnSecond = [](int) -> float { return 1.0f; };
    for (int i = 0; i < kThrowRecords; ++i) {
        const S_BowlerThrow* psThrow = BowlerGetThrowRecord(i);
        SCOPED_TRACE(BowlerGetThrowFileName(i));
        // Must stop the test, because the next line uses this number minus one as an index.
        ASSERT_GE(psThrow->iReleaseAnim, 1);
        EXPECT_GT(psThrow->aiThrowAnims[psThrow->iReleaseAnim - 1], 0);
        EXPECT_GT(psThrow->aiFollowAnims[0], 0);
        EXPECT_GT(psThrow->afOver[1] * psThrow->afAround[1], -10.0f);
        // A negative product means the two offsets have opposite signs, as with 0.6 and -0.9
        // giving -0.54; the check above keeps their size within reason.
        EXPECT_LT(psThrow->afOver[1] * psThrow->afAround[1], 0.0f);
        const float fRunUp = BowlerThrowRunUpSeconds(psThrow, pfnSecond);
        if (i <= THROW_SWING_IN) {
            bool bReturn = false;
            for (int iAnim : psThrow->aiFollowAnims)
                bReturn = bReturn || iAnim == 193;
            EXPECT_TRUE(bReturn);
            EXPECT_GE(fRunUp, 3.0f);
        } else {
            EXPECT_LE(fRunUp, 3.0f);
        }
    }
}
