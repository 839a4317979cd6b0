// The layout mark-up parser: tags across chunks, positional values, exact names, the text
// after a tag, end tags, and bounded copies of over-long layout text.
#include <cstring>

#include "tests/femenu/femenu_fixture.h"

namespace {

// What the callbacks saw, one entry a call.
struct S_MarkupCall {
    bool bStart;
    std::string sName;
    std::vector<std::string> asSlots;  // all 32
};
std::vector<S_MarkupCall> g_asMarkupCalls;

int RecordStart(void* pContext, const char* pszName, char (*aszSlots)[kFeMarkupSlotBytes])
{
    EXPECT_EQ(pContext, nullptr);
    S_MarkupCall s{true, pszName, {}};
    for (int i = 0; i < kFeMarkupSlots; ++i) {
        EXPECT_LT(strnlen(aszSlots[i], kFeMarkupSlotBytes), (size_t)kFeMarkupSlotBytes);
        s.asSlots.emplace_back(aszSlots[i]);
    }
    g_asMarkupCalls.push_back(s);
    return 0;
}

int RecordEnd(void* pContext, const char* pszName)
{
    g_asMarkupCalls.push_back(S_MarkupCall{false, pszName, {}});
    return 0;
}

class MarkupTest : public FeCoreTest {
protected:
    void SetUp() override
    {
        FeCoreTest::SetUp();
        g_asMarkupCalls.clear();
        m_pBuffer = FeMarkupReset();
        for (const char* pszTag : {"Screen", "Window", "TextButton", "ListControl"})
            FeMarkupRegisterTag(pszTag, RecordStart, strcmp(pszTag, "ListControl") == 0 ? nullptr : RecordEnd);
    }
    void TearDown() override
    {
        FeMarkupShutdown(m_pBuffer);
        FeCoreTest::TearDown();
    }
    static void Parse(const std::string& sText) { FeMarkupParse(sText.data(), sText.size(), 1); }
    char* m_pBuffer = nullptr;
};

TEST_F(MarkupTest, ATagSplitAcrossTwoChunksIsOneCall)
{
    // Every split point of one tag, the "</" of an end tag among them.
    const std::string sText = "<Window \"7\" \"a b\"></Window>";
    for (size_t uSplit = 0; uSplit <= sText.size(); ++uSplit) {
        g_asMarkupCalls.clear();
        FeMarkupParse(sText.data(), uSplit, 0);
        FeMarkupParse(sText.data() + uSplit, sText.size() - uSplit, 1);
        ASSERT_EQ(g_asMarkupCalls.size(), 2u) << "split at " << uSplit;
        EXPECT_TRUE(g_asMarkupCalls[0].bStart);
        EXPECT_EQ(g_asMarkupCalls[0].sName, "Window");
        EXPECT_EQ(g_asMarkupCalls[0].asSlots[0], "7");
        EXPECT_EQ(g_asMarkupCalls[0].asSlots[1], "a b");
        EXPECT_FALSE(g_asMarkupCalls[1].bStart) << "split at " << uSplit;
        EXPECT_EQ(g_asMarkupCalls[1].sName, "Window");
    }
}

TEST_F(MarkupTest, ValuesFillSlotsByPosition)
{
    Parse("<Screen \"12\" \"\" \"menu\">");
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    const S_MarkupCall& s = g_asMarkupCalls[0];
    EXPECT_EQ(s.sName, "Screen");
    EXPECT_EQ(s.asSlots[0], "12");
    EXPECT_EQ(s.asSlots[1], "");
    EXPECT_EQ(s.asSlots[2], "menu");
    for (int i = 3; i < kFeMarkupSlots; ++i)
        EXPECT_EQ(s.asSlots[i], "") << i;
    // A label before a value is skipped; only the order of the values counts.
    g_asMarkupCalls.clear();
    Parse("<Screen id=\"3\" colour = \"ff00ff80\">");
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(g_asMarkupCalls[0].asSlots[0], "3");
    EXPECT_EQ(g_asMarkupCalls[0].asSlots[1], "ff00ff80");
}

TEST_F(MarkupTest, NamesMatchExactlyAndOnlyRegisteredTagsAreCalled)
{
    Parse("<screen \"1\"><Screens \"1\"><Unknown \"1\"><Screen\t\"1\"> <\"1\"></ListControl><TextButton>");
    // Tabs do not end a name; an end tag with no end callback calls nothing; a tag without a
    // blank is named by its whole text.
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(g_asMarkupCalls[0].sName, "TextButton");
    EXPECT_TRUE(g_asMarkupCalls[0].bStart);
}

TEST_F(MarkupTest, TheFirstRegistrationOfANameWins)
{
    static int s_iSecondCalls = 0;
    FeMarkupRegisterTag("Screen", [](void*, const char*, char (*)[kFeMarkupSlotBytes]) { return ++s_iSecondCalls; },
                        nullptr);
    Parse("<Screen \"1\">");
    EXPECT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(s_iSecondCalls, 0);
}

TEST_F(MarkupTest, AGreaterThanInTextBetweenTagsDispatchesTheLastTagAgain)
{
    Parse("<Window \"1\"> \"2\" > <Window \"3\">");
    ASSERT_EQ(g_asMarkupCalls.size(), 3u);
    EXPECT_EQ(g_asMarkupCalls[0].asSlots[0], "1");
    // The second call has the collected text after the first ">": both values.
    EXPECT_EQ(g_asMarkupCalls[1].sName, "Window");
    EXPECT_EQ(g_asMarkupCalls[1].asSlots[0], "1");
    EXPECT_EQ(g_asMarkupCalls[1].asSlots[1], "2");
    EXPECT_EQ(g_asMarkupCalls[2].asSlots[0], "3");
    EXPECT_EQ(Logged("FeMarkup"), 0);
}

TEST_F(MarkupTest, AResetForgetsTheRegisteredTags)
{
    FeMarkupShutdown(m_pBuffer);
    m_pBuffer = FeMarkupReset();
    Parse("<Screen \"1\">");
    EXPECT_TRUE(g_asMarkupCalls.empty());
    FeMarkupRegisterTag("Window", RecordStart, RecordEnd);
    Parse("<Screen \"1\"><Window \"2\">");
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(g_asMarkupCalls[0].sName, "Window");
}

TEST_F(MarkupTest, OverLongLayoutTextIsCutWithOneLogLine)
{
    // A 5,000-byte tag: the first 2,048 bytes are kept.
    std::string sValue(4980, 'v');
    Parse("<Screen \"" + sValue + "\" \"2\">");
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(g_asMarkupCalls[0].asSlots[0], "");  // the closing quote was cut away
    EXPECT_EQ(Logged("(FeMarkupParse)"), 1);

    // A value over 1,023 bytes keeps its first 1,023.
    g_asMarkupCalls.clear();
    Parse("<Screen \"" + std::string(1500, 'w') + "\" \"next\">");
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(g_asMarkupCalls[0].asSlots[0], std::string(1023, 'w'));
    EXPECT_EQ(g_asMarkupCalls[0].asSlots[1], "next");
    EXPECT_EQ(Logged("(FeMarkupDispatchTag)"), 1);

    // 40 values: the first 32 are kept.
    g_asMarkupCalls.clear();
    std::string sTag = "<Screen";
    for (int i = 0; i < 40; ++i)
        sTag += " \"" + std::to_string(i) + "\"";
    Parse(sTag + ">");
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(g_asMarkupCalls[0].asSlots[31], "31");
    EXPECT_EQ(Logged("more than 32 values"), 1);

    // A name over 23 characters is no registered tag.
    g_asMarkupCalls.clear();
    Parse("<ScreenScreenScreenScreenScreen \"1\">");
    EXPECT_TRUE(g_asMarkupCalls.empty());
    EXPECT_EQ(Logged("longer than 23 characters"), 1);
}

TEST_F(MarkupTest, RegistrationStopsAt127Tags)
{
    FeMarkupShutdown(m_pBuffer);
    m_pBuffer = FeMarkupReset();
    for (int i = 0; i < 130; ++i)
        FeMarkupRegisterTag(("Tag" + std::to_string(i)).c_str(), RecordStart, RecordEnd);
    EXPECT_EQ(Logged("(FeMarkupRegisterTag)"), 3);
    Parse("<Tag126><Tag127>");
    ASSERT_EQ(g_asMarkupCalls.size(), 1u);
    EXPECT_EQ(g_asMarkupCalls[0].sName, "Tag126");
    // A name over 23 characters is cut and logged.
    FeMarkupShutdown(m_pBuffer);
    m_pBuffer = FeMarkupReset();
    FeMarkupRegisterTag("ABCDEFGHIJKLMNOPQRSTUVWXYZ", RecordStart, RecordEnd);
    EXPECT_EQ(Logged("is cut to 23 characters"), 1);
}

TEST_F(MarkupTest, StrDupCopiesThroughTheEngineMemory)
{
    const int iAllocs = TheCountedMemory().iAllocs;
    char* psz = FeStrDup("play now");
    ASSERT_NE(psz, nullptr);
    EXPECT_STREQ(psz, "play now");
    EXPECT_EQ(TheCountedMemory().iAllocs, iAllocs + 1);
    RwFree(psz);
    EXPECT_EQ(FeStrDup(nullptr), nullptr);
    TheCountedMemory().uRefuseSize = 5;
    EXPECT_EQ(FeStrDup("four"), nullptr);
}

}  // namespace
