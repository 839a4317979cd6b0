// The commentary's rules: the loader's binding of conditions to predicates, its handling of
// short, long and missing files, and the demo rules file in the built pack.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lib/match/record/record.h"
#include "lib/sound/predicate_names.h"
#include "lib/system/pack/pack.h"
#include "tests/sound_events/events_fixture.h"
#include "tests/support/test_paths.h"

using namespace audiotest;

namespace {

// Builds rule tables as raw bytes in memory, feeds them to CommentaryRulesRead and checks two
// results: the bytes CommentaryRules() holds afterwards and the predicates CommentaryRuleCondition
// answers. The expected predicates come from the condition table through ConditionHandlerByIndex,
// so the table's own order has a test too. The last two tests go through
// GameAudioLoadCommentaryRules, once with no pack installed and once with the built one. The
// loaded rules are shared state, so each test empties them when it ends.
std::vector<uint8_t> Block(size_t uBytes = kCommentaryRulesBytes)
{
    return std::vector<uint8_t>(uBytes, 0);
}

// Points into the vector's own bytes, so writing a field changes the file image. There is no
// bounds check, and the pointer goes stale if the vector grows.
S_CommentaryRule* Rule(std::vector<uint8_t>& auc, int iRule)
{
    return reinterpret_cast<S_CommentaryRule*>(auc.data()) + iRule;
}

class Rules : public AudioEventsTest {
protected:
    // Reading zero bytes empties the rules, which outlive a test, so no binding carries over into
    // the next one.
    void TearDown() override
    {
        hpf_shutdown();
        CommentaryRulesRead(nullptr, 0);
        AudioEventsTest::TearDown();
    }
};

TEST_F(Rules, ThePredicateTableInItsOrder)
{
    const S_ConditionPredicate* pas = ConditionPredicateTable();
    EXPECT_STREQ(pas[0].pszName, "ChoseToBat");
    EXPECT_STREQ(pas[98].pszName, "MissedLBW");
    EXPECT_STREQ(pas[116].pszName, "FieldingChange");
    EXPECT_STREQ(pas[174].pszName, "ScoreDiffEndOfMatch");
    EXPECT_STREQ(pas[175].pszName, "END_OF_DATA");
    EXPECT_EQ(pas[175].pfnPredicate, nullptr);
    for (int i = 0; i <= kConditionLastNamed; ++i)
        EXPECT_NE(pas[i].pfnPredicate, nullptr) << pas[i].pszName;
    // The names that share one predicate.
    const int kaiShared[][2] = {{75, 90}, {77, 174}, {23, 24}, {22, 25}, {7, 10}, {5, 154}, {99, 100}, {99, 110}};
    for (const auto& ai : kaiShared)
        EXPECT_EQ(pas[ai[0]].pfnPredicate, pas[ai[1]].pfnPredicate) << pas[ai[0]].pszName << " " << pas[ai[1]].pszName;
    EXPECT_NE(pas[98].pfnPredicate, pas[99].pfnPredicate);
    // Row 175 is the end marker with a null predicate, and 255 is the largest index a file's byte
    // can hold; both must answer null.
    EXPECT_EQ(ConditionHandlerByIndex(175), nullptr);
    EXPECT_EQ(ConditionHandlerByIndex(255), nullptr);
    EXPECT_EQ(ConditionHandlerByIndex(98), pas[98].pfnPredicate);
}

TEST_F(Rules, TheLoaderBindsEachRulesConditionsUpToItsCount)
{
    std::vector<uint8_t> auc = Block();
    // A row must list at least as many indices as it expects bound, because the check below reads
    // aiIndex back for each bound condition.
    struct S_Case {
        int iCount;
        std::vector<int> aiIndex;   // the rule's 16 condition indices (rest 0)
        int iBound;                 // conditions bound, from the first
    };
    const S_Case kasCases[] = {
        {0, {5, 6, 7}, 0},
        {16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 174}, 16},
        {3, {20, 21, 22, 23}, 3},
        {200, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 16},   // taken as 16
        {4, {99, 100, 110, 98}, 4},
        {3, {175, 200, 255}, 0},                                        // beyond the table: nothing
    };
    const int iCases = (int)(sizeof(kasCases) / sizeof(kasCases[0]));
    for (int r = 0; r < iCases; ++r) {
        // The cases land on rules 3, 13, 23, 33, 43 and 53, so rule 0 stays empty and the case of
        // 99, 100, 110 and 98 is rule 43, which the checks after the loop call directly.
        S_CommentaryRule* psRule = Rule(auc, 10 * r + 3);
        psRule->ucConditionCount = (uint8_t)kasCases[r].iCount;
        // A junk value in the file's own predicate field: the byte comparison shows that it is
        // kept, and the bindings show that it is not taken as a function, as rule 3 with its count
        // of 0 still answers null.
        psRule->asCondition[0].pPredicate = 0xDEADBEEFu;
        for (size_t i = 0; i < kasCases[r].aiIndex.size(); ++i)
            psRule->asCondition[i].ucConditionIndex = (uint8_t)kasCases[r].aiIndex[i];
    }
    EXPECT_EQ(CommentaryRulesRead(auc.data(), auc.size()), (int)kCommentaryRulesBytes);
    EXPECT_EQ(memcmp(CommentaryRules(), auc.data(), auc.size()), 0) << "the rules keep the file's bytes";
    for (int r = 0; r < iCases; ++r) {
        const S_Case& c = kasCases[r];
        int iBound = 0;
        for (int i = 0; i < kRuleConditionCount; ++i) {
            const ConditionPredicateFn pfn = CommentaryRuleCondition(10 * r + 3, i);
            if (pfn != nullptr) {
                ++iBound;
                EXPECT_EQ(pfn, ConditionHandlerByIndex((uint8_t)c.aiIndex[i]));
            }
        }
        EXPECT_EQ(iBound, c.iBound) << "case " << r;
    }
    // 99, 100 and 110 bind the empty predicate.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CommentaryRuleCondition(43, i)(), 0);
    EXPECT_EQ(CommentaryRuleCondition(43, 3)(), 4) << "MissedLBW";
    // Rules with no conditions bind nothing, and asking outside the table answers nothing.
    EXPECT_EQ(CommentaryRuleCondition(0, 0), nullptr);
    EXPECT_EQ(CommentaryRuleCondition(900, 0), nullptr);
    EXPECT_EQ(CommentaryRuleCondition(3, 16), nullptr);
    EXPECT_EQ(CommentaryRuleCondition(-1, 0), nullptr);
}

TEST_F(Rules, AShortFileLeavesTheRestEmptyAndALongOneIsReadToTheTablesSize)
{
    std::vector<uint8_t> aucLong = Block(kCommentaryRulesBytes + 4000);
    for (size_t i = 0; i < aucLong.size(); ++i)
        aucLong[i] = (uint8_t)(i * 7 + 1);
    // This load also fills the table with mostly nonzero bytes, so the zero count after the short
    // load proves that old contents are cleared and not just left untouched.
    EXPECT_EQ(CommentaryRulesRead(aucLong.data(), aucLong.size()), (int)kCommentaryRulesBytes);
    EXPECT_EQ(memcmp(CommentaryRules(), aucLong.data(), kCommentaryRulesBytes), 0);
    // 300 bytes: the first rule whole, the second in part, every other rule zero.
    std::vector<uint8_t> aucShort = Block(300);
    Rule(aucShort, 0)->ucConditionCount = 2;
    Rule(aucShort, 0)->asCondition[1].ucConditionIndex = 116;
    EXPECT_EQ(CommentaryRulesRead(aucShort.data(), aucShort.size()), 300);
    const uint8_t* puc = reinterpret_cast<const uint8_t*>(CommentaryRules());
    EXPECT_EQ(memcmp(puc, aucShort.data(), 300), 0);
    size_t uNonZero = 0;
    for (size_t i = 300; i < kCommentaryRulesBytes; ++i)
        uNonZero += puc[i] != 0;
    EXPECT_EQ(uNonZero, 0u);
    EXPECT_EQ(CommentaryRuleCondition(0, 1)(), -1) << "FieldingChange";
}

TEST_F(Rules, AMissingFileIsLoggedAndLeavesTheTableEmpty)
{
    std::vector<uint8_t> auc = Block();
    Rule(auc, 7)->ucConditionCount = 1;
    Rule(auc, 7)->asCondition[0].ucConditionIndex = 3;
    // A bound rule is loaded first, so that the null after the failed load comes from the loader
    // emptying the table and not from a table that was empty already.
    CommentaryRulesRead(auc.data(), auc.size());
    ASSERT_NE(CommentaryRuleCondition(7, 0), nullptr);
    hpf_shutdown();
    m_log.Clear();
    GameAudioLoadCommentaryRules();
    EXPECT_GE(m_log.Count("(GameAudioLoadCommentaryRules)"), 1);
    EXPECT_EQ(CommentaryRuleCondition(7, 0), nullptr);
    EXPECT_EQ(CommentaryRules()[7].ucConditionCount, 0);
}

TEST_F(Rules, TheDemoRulesFileFromTheBuiltPack)
{
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    ASSERT_EQ(hpf_install(sPack.c_str()), 1) << sPack;
    S_HpfFile* psFile = hpf_open(PACK_DATA_ROOT "\\Sound\\commentary_pc.bin", "rb");
    ASSERT_NE(psFile, nullptr);
    // 16 bytes more than the table, so a file that is too long shows as a larger uSize instead of
    // being cut to the expected size.
    std::vector<uint8_t> auc(kCommentaryRulesBytes + 16);
    const size_t uSize = hpf_read(auc.data(), 1, auc.size(), psFile);
    hpf_close(psFile);
    EXPECT_EQ(uSize, kCommentaryRulesBytes);

    m_log.Clear();
    GameAudioLoadCommentaryRules();
    EXPECT_EQ(m_log.Count("(GameAudioLoadCommentaryRules)"), 0);
    ASSERT_EQ(memcmp(CommentaryRules(), auc.data(), kCommentaryRulesBytes), 0);
    bool abCount[kRuleConditionCount + 1] = {};
    for (int r = 0; r < kCommentaryRuleCount; ++r) {
        const S_CommentaryRule& sRule = CommentaryRules()[r];
        // This has to stop the test, since the count is the index into abCount on the next line,
        // which has room for 0 to 16 only.
        ASSERT_LE(sRule.ucConditionCount, kRuleConditionCount) << "rule " << r;
        abCount[sRule.ucConditionCount] = true;
        for (int i = 0; i < kRuleConditionCount; ++i) {
            const S_RuleCondition& sCondition = sRule.asCondition[i];
            if (i < sRule.ucConditionCount) {
                EXPECT_LE(sCondition.ucConditionIndex, kConditionLastNamed) << "rule " << r;
                EXPECT_LE(sCondition.ucData4, 5) << "a comparison";
                EXPECT_NE(CommentaryRuleCondition(r, i), nullptr);
            } else {
                EXPECT_EQ(CommentaryRuleCondition(r, i), nullptr);
            }
        }
    }
    EXPECT_TRUE(abCount[0]);
    EXPECT_TRUE(abCount[16]);
    // The first rule of each theme counts on from its theme's first phrase.
    EXPECT_EQ(CommentaryRules()[0].aucData0[0] | (CommentaryRules()[0].aucData0[1] << 8), 3000);
}

}  // namespace
