// rfe_dump prints a layout's screens, windows, controls and bindings, the same from a file
// of the file system as from the layout in a pack.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_paths.h"
#include "tools/packbuild/packwrite.h"

namespace {

std::string RfeDumpRead(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RfeDumpFixture(void)
{
    return std::string(TestSourceDir()) + "/tests/tools_rfe_dump/fixture.rfe";
}

int RfeDumpRun(const std::string& sArgs, const char* pszOut)
{
    // The order of the redirections matters: stdout goes to the file first and stderr then follows
    // it, so usage and error texts can be read back from the same file as a listing.
    const std::string sCommand = std::string(TestBuildDir()) + "/rfe_dump " + sArgs + " > " + pszOut + " 2>&1";
    return WEXITSTATUS(std::system(sCommand.c_str()));
}

// Indentation follows ownership: a screen's bindings and windows, a window's bindings and
// controls, a control's bindings. The up and down links form a ring over controls 1, 2 and 4: down
// leads from 1 to 2, 2 to 4 and 4 back to 1, and up runs the other way. The comparison is exact,
// so a change to the program's wording or to the fixture has to be made here too.
const char kExpectedListing[] =
    "Screen 12 default window 0 button 1\n"
    "  on MsgTransitionIn -> OnPlay\n"
    "  on MsgSetHeader command \"fez:MsgSetHeader SetHeader(Options)\"\n"
    "  Window 0 kind 0 state 2 at 50,60 size 300x200 texture \"panel\"\n"
    "    on MsgTrianglePress -> OnQuitGame\n"
    "    TextButton 1 up 4 down 2 right 1 left 1 text \"play\" font fontbod\n"
    "      on MsgXPress -> OnPlay\n"
    "      on MsgCirclePress command \"fezpc:MsgCirclePress ScreenGoBack()\"\n"
    "    ToggleButton 2 up 1 down 4 right 2 left 2 choices \"easy|hard\" chosen \"hard\"\n"
    "      on MsgXPress -> OnPlay\n"
    "    Slider 4 up 2 down 1 value 5 of 0 to 10 name \"volume\"\n"
    "      on MsgMouseOver -> OnMouseOver\n"
    "  ListControl at 10,300 size 400x200 columns 2 line height 40\n"
    "    on MsgXPress -> OnPlay\n"
    "    slot 9 binds nothing: \"nonsense\"\n";

TEST(RfeDump, AFileAndThePackedLayoutListTheSame)
{
    ASSERT_EQ(RfeDumpRun(RfeDumpFixture(), "listing.txt"), 0) << RfeDumpRead("listing.txt");
    EXPECT_EQ(RfeDumpRead("listing.txt"), kExpectedListing);

    const std::string sText = RfeDumpRead(RfeDumpFixture());
    // Without this check an unreadable fixture, which reads as an empty string, would be packed as
    // an empty layout.
    ASSERT_FALSE(sText.empty());
    std::string sError;
    ASSERT_TRUE(PackWriteMembers({{"\\Frontend\\rfe\\options.rfe", std::vector<uint8_t>(sText.begin(), sText.end())}},
                                 "dump.gob", &sError))
        << sError;
    // The bare name options stands for \Frontend\rfe\options.rfe in the pack.
    ASSERT_EQ(RfeDumpRun("--pack dump.gob options", "packed.txt"), 0) << RfeDumpRead("packed.txt");
    EXPECT_EQ(RfeDumpRead("packed.txt"), kExpectedListing);
}

// Several layouts of one pack are listed in one run, one after another, each from its own
// start; a missing one fails the run and names itself.
TEST(RfeDump, SeveralPackedLayoutsListInTheirOrder)
{
    const std::string sText = RfeDumpRead(RfeDumpFixture());
    ASSERT_FALSE(sText.empty());
    // A screen with no windows and no bindings lists as a single line, so anything carried over
    // from the layout before it would show.
    const std::string sShort = "<Screen \"3\" \"000000ff\" \"tile1\" \"\" \"\" \"\" \"\" \"\" \"1\" \"0\">\n</Screen>\n";
    std::string sError;
    ASSERT_TRUE(PackWriteMembers({{"\\Frontend\\rfe\\options.rfe", std::vector<uint8_t>(sText.begin(), sText.end())},
                                  {"\\Frontend\\rfe\\short.rfe", std::vector<uint8_t>(sShort.begin(), sShort.end())}},
                                 "several.gob", &sError))
        << sError;
    // The options layout comes again after the short one, to show that its listing does not depend
    // on what was read before.
    ASSERT_EQ(RfeDumpRun("--pack several.gob options short options", "several.txt"), 0) << RfeDumpRead("several.txt");
    const std::string sShortListing = "Screen 3 default window 0 button 1\n";
    EXPECT_EQ(RfeDumpRead("several.txt"), kExpectedListing + sShortListing + kExpectedListing);

    EXPECT_EQ(RfeDumpRun("--pack several.gob options no_such_layout short", "gap.txt"), 1);
    EXPECT_NE(RfeDumpRead("gap.txt").find("cannot read no_such_layout"), std::string::npos) << RfeDumpRead("gap.txt");
}

TEST(RfeDump, WrongArgumentsAndMissingLayoutsFail)
{
    // Exit code 2 marks wrong arguments, 1 a layout that cannot be read.
    EXPECT_EQ(RfeDumpRun("", "usage.txt"), 2);
    EXPECT_EQ(RfeDumpRead("usage.txt").rfind("usage: rfe_dump", 0), 0u);
    EXPECT_EQ(RfeDumpRun("no_such_file.rfe", "missing.txt"), 1);
}

}  // namespace
