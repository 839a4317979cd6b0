// The credits control over files of a pack of the test's own: lines become elements by
// line feeds, kinds by their first character, the walk in three directions, long lines and
// files that are not there.
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tests/femenu/femenu_fixture.h"
#include "tools/packbuild/packwrite.h"

namespace {

// Puts a member name under the pack root. The folder has to match the one Member writes, or no
// file of the pack is found.
std::string CreditsPath(const char* pszName)
{
    return std::string(PACK_DATA_ROOT "\\Frontend\\") + pszName;
}

// Each test builds the pack anew, installs it and takes it down again, so no test sees the
// credits, direction or speed another one left.
class CreditsTest : public FeCoreTest {
protected:
    void SetUp() override
    {
        FeCoreTest::SetUp();
        // Longer than the 255 characters an element's text may have, and in capitals so that the
        // lower-casing shows as well.
        const std::string sLong(300, 'A');
        std::vector<S_PackMember> asMembers = {
            Member("plain.txt", "First Line\n\n$Heading\n#Aside\nlast without feed"),
            Member("long.txt", sLong + "\nnext\n"),
            Member("empty.txt", ""),
            Member("crlf.txt", "one\r\ntwo\r\n"),
            Member("three.txt", "a\nb\nc\n"),
        };
        std::string sError;
        ASSERT_TRUE(PackWriteMembers(asMembers, "credits_test.gob", &sError)) << sError;
        ASSERT_TRUE(hpf_install("credits_test.gob"));
    }
    void TearDown() override
    {
        // The control goes before the pack, and both before the base class, which compares the
        // live memory blocks with the count at the start.
        CreditsControlShutdown();
        hpf_shutdown();
        FeCoreTest::TearDown();
    }
    static S_PackMember Member(const char* pszName, const std::string& sText)
    {
        return {std::string("\\Frontend\\") + pszName, std::vector<uint8_t>(sText.begin(), sText.end())};
    }
    // A missing element and an element without text both read "(none)", so a comparison fails with
    // a message instead of reading through null. Where the difference matters, the test checks the
    // pointer itself.
    static std::string Text(const S_CreditElement* ps)
    {
        return ps != nullptr && ps->pszText != nullptr ? ps->pszText : "(none)";
    }
};

TEST_F(CreditsTest, LinesBecomeElementsOfTheirKind)
{
    ASSERT_EQ(CreditsControlSetup(CreditsPath("plain.txt").c_str()), 1);
    const S_CreditsControl* ps = CreditsControlGetState();
    EXPECT_EQ(ps->iLoaded, 1);
    ASSERT_EQ(ps->iCount, 4) << "the last line has no line feed and is not read";
    EXPECT_EQ(ps->fSpeed, 32.0f);
    EXPECT_EQ(ps->iDirection, kCreditsForward);
    struct {
        int iKind;
        const char* pszText;
    } kasExpected[] = {{kCreditPlain, "first line"}, {kCreditBlank, "(none)"}, {kCreditHeading, "heading"},
                       {kCreditAside, "aside"}};
    for (const auto& s : kasExpected) {
        const S_CreditElement* psElement = CreditsControlNextElement();
        ASSERT_NE(psElement, nullptr);
        EXPECT_EQ(psElement->iKind, s.iKind) << s.pszText;
        // The marking character is not part of the text and capitals are lowered: "$Heading" reads
        // "heading".
        EXPECT_EQ(Text(psElement), s.pszText);
        EXPECT_EQ(psElement->iReserved, 0);
    }
    EXPECT_EQ(Text(CreditsControlNextElement()), "first line") << "forward wraps to the first";
}

TEST_F(CreditsTest, TheWalkFollowsTheDirection)
{
    ASSERT_EQ(CreditsControlSetup(CreditsPath("three.txt").c_str()), 1);
    CreditsControlSetDirection(kCreditsBackward);
    // The results fit a call that gives the element at the position and then steps. From a,
    // backward steps on to c, and from c to b.
    EXPECT_EQ(Text(CreditsControlNextElement()), "a");
    EXPECT_EQ(Text(CreditsControlNextElement()), "c") << "backward from the first wraps to the last";
    EXPECT_EQ(CreditsControlGetState()->iPreviousDirection, kCreditsForward);
    CreditsControlSetDirection(kCreditsHeld);
    // The step from c to b was taken while the direction was still backward, so the first held
    // call gives b and only the next one shows that nothing moves.
    EXPECT_EQ(Text(CreditsControlNextElement()), "b");
    EXPECT_EQ(Text(CreditsControlNextElement()), "b") << "held stays";
    EXPECT_EQ(CreditsControlGetState()->iPreviousDirection, kCreditsBackward);
    CreditsControlSetDirection(kCreditsForward);
    EXPECT_EQ(CreditsControlGetState()->iPreviousDirection, kCreditsBackward) << "a held direction is not kept";
    CreditsControlSetSpeed(50.0f);
    CreditsControlSetMode(2);
    EXPECT_EQ(CreditsControlGetSpeed(), 50.0f);
    EXPECT_EQ(CreditsControlGetState()->iMode, 2);

    // A new load starts over.
    ASSERT_EQ(CreditsControlSetup(CreditsPath("three.txt").c_str()), 1);
    EXPECT_EQ(CreditsControlGetSpeed(), 32.0f);
    EXPECT_EQ(CreditsControlGetDirection(), kCreditsForward);
    EXPECT_EQ(CreditsControlGetState()->iMode, 0);
    // The walk stood at b before the load, so an a here shows that the position is reset too.
    EXPECT_EQ(Text(CreditsControlNextElement()), "a");
}

TEST_F(CreditsTest, ALongLineIsCutAndTheNextLineFollows)
{
    ASSERT_EQ(CreditsControlSetup(CreditsPath("long.txt").c_str()), 1);
    ASSERT_EQ(CreditsControlGetState()->iCount, 2);
    // Of the 300 characters 255 are kept. The other 45 are dropped up to the line feed and do not
    // become an element of their own, which is why the count is 2.
    EXPECT_EQ(Text(CreditsControlNextElement()), std::string(255, 'a'));
    EXPECT_EQ(Text(CreditsControlNextElement()), "next");
}

TEST_F(CreditsTest, CarriageReturnsStayAndAnEmptyFileHasNoElements)
{
    ASSERT_EQ(CreditsControlSetup(CreditsPath("crlf.txt").c_str()), 1);
    EXPECT_EQ(Text(CreditsControlNextElement()), "one\r");
    EXPECT_EQ(Text(CreditsControlNextElement()), "two\r");

    // Loading over a loaded file needs no shutdown in between. An empty file is a successful load,
    // answered with 1, and only the walk gives null.
    ASSERT_EQ(CreditsControlSetup(CreditsPath("empty.txt").c_str()), 1);
    EXPECT_EQ(CreditsControlGetState()->iCount, 0);
    EXPECT_EQ(CreditsControlNextElement(), nullptr);
}

TEST_F(CreditsTest, WhatCannotBeReadLeavesNothingLoaded)
{
    ASSERT_EQ(CreditsControlSetup(CreditsPath("three.txt").c_str()), 1);
    // Drops the lines logged so far, so the counts below are of the failing calls alone.
    m_sLog.Take();
    EXPECT_EQ(CreditsControlSetup(CreditsPath("absent.txt").c_str()), 0);
    EXPECT_EQ(Logged("(CreditsControlSetup) : Unable to open file"), 1);
    EXPECT_EQ(CreditsControlGetState()->iLoaded, 0) << "the old file went first";
    EXPECT_EQ(CreditsControlNextElement(), nullptr);

    EXPECT_EQ(CreditsControlSetup(nullptr), 0);
    EXPECT_EQ(Logged("(CreditsControlSetup) : Invalid File Name"), 1);

    // Memory refused for the file's bytes.
    TheCountedMemory().uRefuseSize = 7;  // three.txt's 6 bytes and the terminator
    EXPECT_EQ(CreditsControlSetup(CreditsPath("three.txt").c_str()), 0);
    TheCountedMemory().uRefuseSize = 0;
    EXPECT_EQ(Logged("(CreditsControlSetup) : Unable to allocate 7 bytes"), 1);
    EXPECT_EQ(CreditsControlGetState()->iLoaded, 0);
}

}  // namespace
