// Handler binding by name: the four tables, the lookup chain, the shared functions, the
// placeholders, and the message bindings with their replace-same-id rule.
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "lib/frontend/frontend.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "tests/femenu/femenu_fixture.h"

// A handler whose subsystem is not built yet, as a module's placeholder file writes one.
int HandlerStillWaiting(void* pTarget);
// The macro supplies the function body, so the placeholder test below can call it directly: each
// call is counted, but only the first writes the name to the log.
FE_PENDING_HANDLER(HandlerStillWaiting)

namespace {

// Pairs a table with its row count, because the four tables differ in length and a plain row
// pointer carries no size.
struct S_Table {
    const S_FeHandlerName* pasRows;
    int iCount;
};
// Listed in the order the lookup searches them: B, A, Ige, then the button defaults.
const S_Table kasHandlerTables[] = {{g_asFeHandlersB, kFeHandlersBCount},
                                    {g_asFeHandlersA, kFeHandlersACount},
                                    {g_asIgeHandlers, kIgeHandlersCount},
                                    {g_asFeButtonDefaultHandlers, kFeButtonDefaultHandlersCount}};

// The two answers differ, so a result tells which handler ran, and the bodies are not identical,
// which keeps the two addresses distinct for the pointer comparisons.
int CountedHandlerA(void*) { return 11; }
int CountedHandlerB(void*) { return 12; }

// For tests that take message nodes or read the log. The table tests above the chain tests use
// plain TEST, since they only read constant rows.
class HandlerTest : public FeCoreTest {
protected:
    void SetUp() override
    {
        FeCoreTest::SetUp();
        m_pRegion.reset(new uint8_t[4096]);
        // Message nodes come from this region. At 16 bytes a block, the size implied by the
        // two-block case further down, 4096 bytes give 256 blocks.
        ZarnMemSysInit(m_pRegion.get(), 4096);
    }
    void TearDown() override
    {
        // The pool must let go of the region before the fixture is destroyed, because m_pRegion
        // frees the memory then.
        ZarnMemSysInit(nullptr, 0);
        FeCoreTest::TearDown();
    }
    // Owns the memory the pool works in; the pool is only handed the raw pointer.
    std::unique_ptr<uint8_t[]> m_pRegion;
};

TEST(HandlerTables, EveryNameIsBoundOnceToAFunction)
{
    // The sum is 864. A row moved from one table to another leaves it unchanged; the checks on
    // first and last rows below help to pin the order.
    EXPECT_EQ(kFeHandlersBCount + kFeHandlersACount + kIgeHandlersCount + kFeButtonDefaultHandlersCount,
              469 + 222 + 168 + 5);
    std::set<std::string> asSeen;
    for (const S_Table& s : kasHandlerTables) {
        for (int i = 0; i < s.iCount; ++i) {
            const S_FeHandlerName& sRow = s.pasRows[i];
            // Fatal, unlike the checks after it, because building a std::string from a null name
            // is undefined.
            ASSERT_NE(sRow.pszName, nullptr);
            EXPECT_NE(sRow.pfnHandler, nullptr) << sRow.pszName;
            std::string sLower = sRow.pszName;
            // Names are compared in lower case because the lookup ignores case: two rows differing
            // only in case would hide the later one. The cast keeps a negative char out of
            // tolower.
            for (char& c : sLower)
                c = (char)tolower((unsigned char)c);
            EXPECT_TRUE(asSeen.insert(sLower).second) << sRow.pszName << " is in the tables twice";
            // Each name finds its own row.
            EXPECT_EQ(FeFindHandlerByName(sRow.pszName), &sRow) << sRow.pszName;
        }
    }
    // The tables' ends, in search order.
    EXPECT_STREQ(g_asFeHandlersB[0].pszName, "DefaultCricketFunction");
    EXPECT_STREQ(g_asFeHandlersB[kFeHandlersBCount - 1].pszName, "OnSetStadiumDunedin");
    EXPECT_STREQ(g_asFeHandlersA[0].pszName, "OnCreateUserTransitionIn");
    EXPECT_STREQ(g_asFeHandlersA[kFeHandlersACount - 1].pszName, "OnControllerMapButton");
    EXPECT_STREQ(g_asIgeHandlers[0].pszName, "OnIgeTeamLineup");
    EXPECT_STREQ(g_asIgeHandlers[kIgeHandlersCount - 1].pszName, "OnIgeSave");
}

TEST(HandlerTables, SharedNamesBindOneFunction)
{
    // Names within a group must share one function, and no two groups may share theirs.
    const std::vector<std::vector<const char*>> aasGroups = {
        {"OnMouseOffNoWindow", "FeButtonOnMouseOff"},
        {"OnMouseOver", "OnMouseOverLight"},
        {"OnL1R1PrePostMouseOff", "OnL1R1PrePreMouseOff", "OnL1R1PostPostMouseOff", "OnL1R1TeamStatsMouseOff",
         "StatsMainToggleMouseOff", "OnScoreCardTypeMouseOff", "OnOpGameMouseOff"},
        {"OnPressStartX", "OnQuitEnglishCountyChampionship", "OnQuitAustralianState1Day"},
        {"OnGroupStagesTriangle", "OnStandingsTriangle"},
        {"OnPeCLBt2OnDrive1", "OnPeCLSkillAccro"},
        {"OnIgeBowlerStatsToggle", "OnIgeBatsmanStatsToggle"},
        {"OnIgeDebugGraphicsOne", "OnIgeDebugBowlerTypeOne", "OnIgeDebugBatPowerOne"},
        {"OnToggleCreditsPause", "OnPeR1CLBowlHand", "OnCricketTempDefault", "OnOpDisplayRight", "OnIgeFieldCustomL",
         "OnIgeFieldCustomR"},
    };
    std::set<FeHandler> apfnSeen;
    for (const std::vector<const char*>& asGroup : aasGroups) {
        // Safe to dereference without a check, since a miss yields the default function's row. A
        // misspelt name therefore shows up as a different handler, not as a crash.
        const FeHandler pfn = FeFindHandlerByName(asGroup[0])->pfnHandler;
        for (const char* pszName : asGroup)
            EXPECT_EQ(FeFindHandlerByName(pszName)->pfnHandler, pfn) << pszName;
        // The insert fails if an earlier group already had this function, which would mean two
        // groups had merged.
        EXPECT_TRUE(apfnSeen.insert(pfn).second) << asGroup[0];
    }
    // The last group is the one function that does nothing and answers 0.
    EXPECT_EQ(FeFindHandlerByName("OnToggleCreditsPause")->pfnHandler, FeNullHandler);
    EXPECT_EQ(FeNullHandler(nullptr), FE_HANDLED);
    // Names of their own stay apart.
    EXPECT_NE(FeFindHandlerByName("OnMouseOff")->pfnHandler, FeFindHandlerByName("OnMouseOver")->pfnHandler);
    EXPECT_NE(FeFindHandlerByName("OnIgeDebugGraphicsOne")->pfnHandler,
              FeFindHandlerByName("OnIgeDebugGraphicsTwo")->pfnHandler);
}

TEST_F(HandlerTest, NamesAreFoundWholeWithoutRegardToCase)
{
    EXPECT_EQ(FeFindHandlerByName("onmouseover")->pfnHandler, OnMouseOver);
    // The row carries the table's own spelling, not the caller's.
    EXPECT_STREQ(FeFindHandlerByName("ONIGERESUMEGAME")->pszName, "OnIgeResumeGame");
    EXPECT_STREQ(FeFindHandlerByName("feButtonOnMouseUp")->pszName, "FeButtonOnMouseUp");
    // A trailing blank, a part of a name, nothing, NULL: the default function.
    for (const char* pszName : {"OnMouseOver ", "OnMouseOve", "", "OnNoSuchHandler", (const char*)nullptr}) {
        const S_FeHandlerName* ps = FeFindHandlerByName(pszName);
        EXPECT_STREQ(ps->pszName, "DefaultFunction") << (pszName ? pszName : "NULL");
        EXPECT_EQ(ps->pfnHandler, DefaultFunction);
    }
    Logged("");
    EXPECT_EQ(FeCallHandler(FeFindHandlerByName("OnNoSuchHandler")->pfnHandler, nullptr), FE_HANDLED);
    EXPECT_EQ(Logged("Base Default Function"), 1);
    // Each step of the chain passes a miss on.
    EXPECT_STREQ(FeFindHandlerByNameA("OnGameRulesPageDown")->pszName, "DefaultFunction");
    // The lookups can be entered partway. Starting at A misses a name held in B but still reaches
    // the Ige table; starting at Ige still reaches the button defaults; the last step does not
    // look back.
    EXPECT_STREQ(FeFindHandlerByNameA("OnIgeSave")->pszName, "OnIgeSave");
    EXPECT_STREQ(IgeFindHandlerByName("fEbUTTONoNmOUSEdOWN")->pszName, "FeButtonOnMouseDown");
    EXPECT_STREQ(FeFindDefaultHandlerByName("OnIgeSave")->pszName, "DefaultFunction");
}

TEST_F(HandlerTest, APlaceholderLogsItsNameOnceAndIsNotHandled)
{
    // Clears earlier counts, so the 2 expected below comes from this test's calls alone.
    PendingCallsReset();
    Logged("");
    EXPECT_EQ(HandlerStillWaiting(nullptr), FE_NOT_HANDLED);
    EXPECT_EQ(HandlerStillWaiting(nullptr), FE_NOT_HANDLED);
    EXPECT_EQ(PendingCallCount("HandlerStillWaiting"), 2);
    EXPECT_EQ(Logged("HandlerStillWaiting"), 1);
}

TEST_F(HandlerTest, TheWatcherSeesEveryCallMadeThroughTheCallRoad)
{
    // Static because the watcher is a lambda without captures and could not reach an ordinary
    // local. It is cleared since its contents would outlive a repeated run.
    static std::vector<FeHandler> s_apfnSeen;
    s_apfnSeen.clear();
    FeSetHandlerWatch([](FeHandler pfn, void*) { s_apfnSeen.push_back(pfn); });
    EXPECT_EQ(FeCallHandler(CountedHandlerA, nullptr), 11);
    // A null handler is answered without a call, so the watcher is not told: the list at the end
    // holds CountedHandlerA alone.
    EXPECT_EQ(FeCallHandler(nullptr, nullptr), FE_NOT_HANDLED);
    // With the watcher removed, CountedHandlerB still runs but leaves no record.
    FeSetHandlerWatch(nullptr);
    EXPECT_EQ(FeCallHandler(CountedHandlerB, nullptr), 12);
    EXPECT_EQ(s_apfnSeen, (std::vector<FeHandler>{CountedHandlerA}));
}

TEST_F(HandlerTest, AddingAnIdTwiceKeepsOneNodeWithTheSecondHandler)
{
    FeImp* psHead = nullptr;
    ASSERT_EQ(ImpAddImpEx(&psHead, 28, CountedHandlerA), 1);
    ASSERT_EQ(ImpAddImpEx(&psHead, 29, CountedHandlerA), 1);
    // Id 28 is already bound, so this replaces its handler in place: 28 stays at the head and 29
    // stays second.
    ASSERT_EQ(ImpAddImpEx(&psHead, 28, CountedHandlerB), 1);
    ASSERT_NE(psHead, nullptr);
    EXPECT_EQ(psHead->sMsgId, 28);
    EXPECT_EQ(FeImpGetHandler(psHead), CountedHandlerB);
    FeImp* psSecond = FeImpNext(psHead);
    ASSERT_NE(psSecond, nullptr);
    EXPECT_EQ(psSecond->sMsgId, 29);
    EXPECT_EQ(FeImpNext(psSecond), nullptr);
    EXPECT_EQ(FeImpListFind(psHead, 29), psSecond);
    EXPECT_EQ(FeImpListFind(psHead, 30), nullptr);
    // Three nodes were taken and one given back.
    ZarnMemSysStats();
    // Starts at -1 so that a missing statistics line fails the check. The loop does not stop at a
    // match, so the latest line wins.
    int iAllocations = -1;
    for (const std::string& s : LogLines())
        if (s.find(" >> Allocations ") != std::string::npos)
            iAllocations = atoi(s.c_str() + s.find(':') + 1);
    EXPECT_EQ(iAllocations, 2);
    EXPECT_EQ(FeImpListFree(psHead), 1);
    EXPECT_EQ(FeImpListFree(nullptr), 0);
}

TEST_F(HandlerTest, ACommandBindingReplacesAndIsReplaced)
{
    FeImp* psHead = nullptr;
    ASSERT_EQ(ImpAddImpEx(&psHead, 8, CountedHandlerA), 1);
    FeImp* psCommand = FeImpAlloc();
    ASSERT_NE(psCommand, nullptr);
    psCommand->sMsgId = 8;
    FeImpSetCommand(psCommand, FeStrDup("GoToScreen(5)"));
    // The head is passed by value, so the existing node has to take over the command; psHead stays
    // valid and now reads as the new binding.
    EXPECT_EQ(FeImpListInsert(psHead, psCommand), 1);
    // A binding holds a handler or a command, not both, and the getter for the other kind answers
    // null.
    EXPECT_EQ(FeImpGetHandler(psHead), nullptr);
    EXPECT_STREQ(FeImpGetCommand(psHead), "GoToScreen(5)");
    // A second command for the same id: the first text is freed (the engine memory count
    // in TearDown finds any text left out).
    FeImp* psCommand2 = FeImpAlloc();
    psCommand2->sMsgId = 8;
    FeImpSetCommand(psCommand2, FeStrDup("ScreenGoBack()"));
    FeImpListInsert(psHead, psCommand2);
    EXPECT_STREQ(FeImpGetCommand(psHead), "ScreenGoBack()");
    // And a handler again.
    ImpAddImpEx(&psHead, 8, CountedHandlerB);
    EXPECT_EQ(FeImpGetCommand(psHead), nullptr);
    EXPECT_EQ(FeImpGetHandler(psHead), CountedHandlerB);
    // Three replacements of id 8 have left a single node.
    EXPECT_EQ(FeImpNext(psHead), nullptr);
    EXPECT_EQ(FeImpListInsert(nullptr, psCommand), 0);
    FeImpListFree(psHead);
}

TEST_F(HandlerTest, WhenNoNodeIsLeftNothingIsBound)
{
    // Starts the pool again over the same region, before this test has taken any node.
    ZarnMemSysInit(m_pRegion.get(), 32);  // two blocks
    FeImp* psHead = nullptr;
    EXPECT_EQ(ImpAddImpEx(&psHead, 1, CountedHandlerA), 1);
    EXPECT_EQ(ImpAddImpEx(&psHead, 2, CountedHandlerA), 1);
    Logged("");
    // Both blocks are in use, so the third add answers 0, logs the error and leaves the list as it
    // was.
    EXPECT_EQ(ImpAddImpEx(&psHead, 3, CountedHandlerA), 0);
    EXPECT_EQ(Logged("Error : (ImpAddImpEx) : Unable to allocate handler!"), 1);
    EXPECT_EQ(FeImpListFind(psHead, 3), nullptr);
    // The nodes go back while the pool is still on, before it is switched off below.
    FeImpListFree(psHead);
    // The pool off: its blocks would have no block number to link by.
    ZarnMemSysInit(nullptr, 0);
    Logged("");
    EXPECT_EQ(FeImpAlloc(), nullptr);
    EXPECT_EQ(Logged("(FeImpAlloc)"), 1);
}

TEST(ListMessageNames, ThirtyFourNamesThenNotFound)
{
    // Samples both ends of the range: 33 is the last valid id, while 34 and -1 fall just outside
    // and get the error text.
    const std::map<int, const char*> kmNames = {{0, "MsgDownPress"},      {8, "MsgXPress"},
                                                {28, "MsgMouseOver"},     {31, "MsgTransitionOut"},
                                                {32, "MsgNoMessage"},     {33, "MsgWindowAlias"},
                                                {34, "Error : MsgNotFound"}, {-1, "Error : MsgNotFound"}};
    for (const auto& [iId, pszName] : kmNames)
        EXPECT_STREQ(FeListMsgName(iId), pszName) << iId;
}

}  // namespace
