// Save slots, the roster, the mid-match save and its resume point, and the autosave.
#include <algorithm>

#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "lib/system/memory/memory.h"
#include "lib/system/pad/pad.h"
#include "tests/system_storage/storage_fixture.h"

namespace {

// Starts each test with Bob created and current, so his folder already holds eight empty slots,
// the roster and the profile. Slots are numbered from 0 here as in the calls under test, while the
// file names count from 1.
class SaveTest : public StorageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because creating Bob writes into the storage that it
        // prepares.
        StorageTest::SetUp();
        CreateUser("Bob");
    }
    // Slot(2) gives user03.sav. The fixed "0" in front suits single digits, which covers the eight
    // slots.
    fs::path Slot(int i) const { return UserDir("Bob") / ("user0" + std::to_string(i + 1) + ".sav"); }
    static std::string SlotText(int i)
    {
        char sz[128];
        UserGetSaveSlotText(i, sz, sizeof(sz));
        return sz;
    }
    // Fills the live match record with a recognisable state.
    static void MakeMatchState(void)
    {
        CRICKETMATCH* ps = MatchGetRecord();
        uint8_t* pBytes = reinterpret_cast<uint8_t*>(ps);
        // The bytes run 3, 10, 17 and so on, and repeat only after 256, since 7 is odd. A record
        // restored at a shifted position or with a missing part therefore differs from the
        // original.
        for (size_t i = 0; i < sizeof(CRICKETMATCH); ++i)
            pBytes[i] = static_cast<uint8_t>(i * 7 + 3);
        // A known zero, so that the mid-match test can tell the resume point written to the file
        // from the one left in the live record.
        ps->m_iResumePoint = 0;
    }
};

TEST(SaveFileNames, SlotsAreNumberedFromOne)
{
    EXPECT_STREQ(UserSaveFileName(0), "user01.sav");
    EXPECT_STREQ(UserSaveFileName(7), "user08.sav");
    // Any index outside 0 to 7 tried here, negative ones included, leads to user09.sav, a file
    // that profile creation does not make. A wrong index thus cannot hit a real slot.
    EXPECT_STREQ(UserSaveFileName(8), "user09.sav");
    EXPECT_STREQ(UserSaveFileName(9), "user09.sav");
    EXPECT_STREQ(UserSaveFileName(12), "user09.sav");
    EXPECT_STREQ(UserSaveFileName(-1), "user09.sav");
}

TEST_F(SaveTest, SaveAsksBeforeOverwritingOnly)
{
    // The second argument is the text the slot shows now. The text of an empty slot suppresses the
    // overwrite question; another description brings it up.
    EXPECT_EQ(UserSaveSlot(2, SlotText(2).c_str(), "first save"), 1);
    EXPECT_FALSE(PromptShown("overwrite save file?"));
    EXPECT_TRUE(PromptShown("saving data..."));
    EXPECT_TRUE(PromptShown("save successful."));
    EXPECT_EQ(SlotText(2), "first save");
    EXPECT_EQ(fs::file_size(Slot(2)), 1028028u);

    StorageDoubles().asPrompts.clear();
    StorageDoubles().aiAnswers = {0};
    EXPECT_EQ(UserSaveSlot(2, SlotText(2).c_str(), "second save"), 0);
    EXPECT_TRUE(PromptShown("overwrite save file?"));
    EXPECT_EQ(SlotText(2), "first save");
    // The single queued 0 was used by the refusal above, so the same question is now answered with
    // yes.
    EXPECT_EQ(UserSaveSlot(2, SlotText(2).c_str(), "second save"), 1);
    EXPECT_EQ(SlotText(2), "second save");
    // Without a user, or without a description, nothing is saved.
    UserClearCurrent();
    EXPECT_EQ(UserSaveSlot(2, "x", "third"), 0);
    EXPECT_EQ(SlotText(2), "no save data for current user.");
}

TEST_F(SaveTest, LoadRestoresTheSavedGame)
{
    FeGetRoot()->msTournament.eType = 5;
    PlayerDbFindById(2)->m_szName[0] = 'Q';
    ASSERT_EQ(UserSaveSlot(0, SlotText(0).c_str(), "between matches"), 1);
    // A byte copy of the player table as it was at the save, including the 'Q'. The comparison at
    // the end covers the entire table and not just the changed name.
    const std::vector<uint8_t> auDb(reinterpret_cast<uint8_t*>(PlayerDbGetTable()),
                                    reinterpret_cast<uint8_t*>(PlayerDbGetTable()) + kPlayerDbPlayersSize);
    // Change everything the save holds, then load it back.
    FeGetRoot()->msTournament.eType = 9;
    PlayerDbFindById(2)->m_szName[0] = 'Z';
    TeamListGetById(0)->m_ausSquad[1] = 3;
    StorageDoubles().asPrompts.clear();
    // 0 means a save made between matches was loaded. A mid-match save gives 1, and failures give
    // an error code.
    EXPECT_EQ(UserLoadSlot(0, SlotText(0).c_str()), 0);
    EXPECT_TRUE(PromptShown("load this save game?"));
    EXPECT_TRUE(PromptShown("loading..."));
    EXPECT_TRUE(PromptShown("load successful."));
    EXPECT_EQ(FeGetRoot()->msTournament.eType, 5u);
    EXPECT_EQ(TeamListGetById(0)->m_ausSquad[1], 2);
    EXPECT_TRUE(std::equal(auDb.begin(), auDb.end(), reinterpret_cast<uint8_t*>(PlayerDbGetTable())));
}

// The competition's record tables travel in the save; their stored heads are the same words
// on every build, and a load binds the tables again before anything is offered to them.
TEST_F(SaveTest, LoadBindsTheRecordTablesAgain)
{
    CRICKETTOURNAMENT* psRecord = &FeGetRoot()->msTournament;
    memset(psRecord, 0, sizeof(*psRecord));
    S_CricketUserRecord sEntry;
    memset(&sEntry, 0, sizeof(sEntry));
    sEntry.m_usPlayerId = 2;
    sEntry.m_usValue = 40;
    S_Gsa* q = TournamentGetRecordQueue(TOURNAMENT_SET_TEST, 5);
    ASSERT_NE(q, nullptr);
    ASSERT_GT(S_GsaQueuePush(q, &sEntry), 0);
    ASSERT_EQ(UserSaveSlot(6, SlotText(6).c_str(), "with records"), 1);

    // The file holds the head words themselves, not addresses.
    std::vector<uint8_t> au = ReadBytes(Slot(6));
    // Walks to the head of table 5: sets are 6200 bytes apart and tables 308. A table begins with
    // 280 bytes of entries, and the seven head words fill the remaining 28.
    const size_t uHead = offsetof(S_UserSaveBlock, m_sTournament) + offsetof(CRICKETTOURNAMENT, RecordSets) +
                         6200 * TOURNAMENT_SET_TEST + 308 * 5 + 280;
    // The first word is built from the same strides as the position above, for table 5 12 + 1540
    // plus the set's share. It is a position, which stays the same wherever the program is loaded;
    // a pointer would not.
    const uint32_t kExpected[7] = {12 + 6200 * TOURNAMENT_SET_TEST + 308 * 5, 28, 10, 10, 1, RECORD_ORDER_LOW_VALUE, 1};
    // Stops the test before the comparison and the overwrite below could run past the end of a
    // short file.
    ASSERT_GE(au.size(), uHead + sizeof(kExpected));
    EXPECT_EQ(memcmp(au.data() + uHead, kExpected, sizeof(kExpected)), 0);
    // Heads damaged in the file, and the live tables scribbled over, change nothing.
    memset(au.data() + uHead, 0xa5, sizeof(kExpected));
    WriteBytes(Slot(6), au.data(), au.size());
    memset(psRecord->RecordSets, 0x5a, sizeof(psRecord->RecordSets));

    EXPECT_EQ(UserLoadSlot(6, "with records"), 0);
    // The reference is taken into the live record, which the load has refilled in place, so it
    // shows the later push as well.
    const S_UserRecordTable& sTable = psRecord->RecordSets[TOURNAMENT_SET_TEST].asTables[5];
    EXPECT_EQ(memcmp(&sTable.sHead, kExpected, sizeof(kExpected)), 0);
    // Tables fill from the end: the first entry pushed sits at index 9.
    EXPECT_EQ(sTable.asEntries[9].m_usPlayerId, 2);
    EXPECT_EQ(sTable.asEntries[9].m_usValue, 40);
    sEntry.m_usPlayerId = 3;
    sEntry.m_usValue = 33;
    q = TournamentGetRecordQueue(TOURNAMENT_SET_TEST, 5);
    ASSERT_NE(q, nullptr);
    // After a load the queue must point at this record's own entries; otherwise the push would
    // write elsewhere.
    EXPECT_EQ(q->pData, sTable.asEntries);
    ASSERT_GT(S_GsaQueuePush(q, &sEntry), 0);
    // In this order the lower value ranks better: 33 takes index 9 and pushes the 40 down to index
    // 8.
    EXPECT_EQ(sTable.asEntries[9].m_usPlayerId, 3);
    EXPECT_EQ(sTable.asEntries[8].m_usPlayerId, 2);
}

// A competition started with InitTournament keeps its records through a save and a load; once
// the tables are bound again (the loader's flag 1), further offers take their right places.
TEST_F(SaveTest, ACompetitionsRecordsTakeFurtherOffersAfterALoad)
{
    CRICKETTOURNAMENT* psRecord = &FeGetRoot()->msTournament;
    ASSERT_EQ(InitTournament(TT_TEST_SERIES, TM_DEFAULT, psRecord, TEAM_ENGLAND, -1), 1);
    auto Offer = [](int iTable, int iId, int iValue, int iValue2 = 0) {
        S_CricketUserRecord s;
        memset(&s, 0, sizeof(s));
        s.m_usPlayerId = static_cast<uint16_t>(iId);
        s.m_usValue = static_cast<uint16_t>(iValue);
        s.m_usValue2 = static_cast<uint16_t>(iValue2);
        S_Gsa* q = TournamentGetRecordQueue(TOURNAMENT_SET_TEST, iTable);
        ASSERT_NE(q, nullptr);
        // The update comes first, and a new entry is pushed only when it reports no entry for this
        // player. It also reports success when the old value is better, so a player does not
        // appear twice.
        if (!S_GsaUpdateItem(q, &s))
            S_GsaQueuePush(q, &s);
    };
    constexpr int kMostRuns = 0, kBestBowling = 12;
    Offer(kMostRuns, 2, 300);
    Offer(kMostRuns, 3, 150);
    Offer(kMostRuns, 4, 500);
    Offer(kBestBowling, 5, 5, 30);
    Offer(kBestBowling, 6, 6, 60);
    ASSERT_EQ(UserSaveSlot(3, SlotText(3).c_str(), "a test series"), 1);

    // Starts another competition over the same record, so the test series and its entries can only
    // come back from the file.
    InitTournament(TT_EXHIBITION, TM_DEFAULT, psRecord, 0, -1);
    ASSERT_EQ(UserLoadSlot(3, "a test series"), 0);
    // Flag 1 binds the tables without emptying them; the four runs entries below include those
    // offered before the save.
    InitTournamentQueues(psRecord, 1);
    Offer(kMostRuns, 7, 400);
    Offer(kMostRuns, 2, 250);   // lower than his own entry: kept as it was
    Offer(kMostRuns, 3, 450);   // higher: his entry moves up
    Offer(kBestBowling, 8, 5, 25);
    const S_CricketUserRecord* psRuns = psRecord->RecordSets[TOURNAMENT_SET_TEST].asTables[kMostRuns].asEntries;
    // Worst to best, ending at index 9. Player 3 rose from 150 to 450 and passed player 7 with
    // 400, while player 2 kept his 300 against the offer of 250.
    const int kRunsIds[4] = {2, 7, 3, 4}, kRuns[4] = {300, 400, 450, 500};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(psRuns[6 + i].m_usPlayerId, kRunsIds[i]) << i;
        EXPECT_EQ(psRuns[6 + i].m_usValue, kRuns[i]) << i;
    }
    // Still empty, so the repeated offers for players 2 and 3 did not add second entries.
    EXPECT_EQ(psRuns[5].m_usPlayerId, 0);
    const S_CricketUserRecord* psBowling = psRecord->RecordSets[TOURNAMENT_SET_TEST].asTables[kBestBowling].asEntries;
    // On equal first values the lower second value ranks better: 5 with 25 stands above 5 with 30,
    // and 6 with 60 above both.
    const int kBowlingIds[3] = {5, 8, 6};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(psBowling[7 + i].m_usPlayerId, kBowlingIds[i]) << i;
}

TEST_F(SaveTest, EmptySlotsAndDeclinedLoadsGiveFileErrors)
{
    const size_t uPrompts = StorageDoubles().asPrompts.size();
    EXPECT_EQ(UserLoadSlot(1, SlotText(1).c_str()), USER_ERR_FILE);
    EXPECT_EQ(UserLoadSlot(1, ""), USER_ERR_FILE);
    EXPECT_EQ(UserLoadSlot(1, nullptr), USER_ERR_FILE);
    EXPECT_EQ(StorageDoubles().asPrompts.size(), uPrompts);  // no prompt for an empty slot
    ASSERT_EQ(UserSaveSlot(1, SlotText(1).c_str(), "kept"), 1);
    StorageDoubles().aiAnswers = {0};
    EXPECT_EQ(UserLoadSlot(1, "kept"), USER_ERR_FILE);
}

TEST_F(SaveTest, AnOldVersionIsRefusedAndChangesNothing)
{
    ASSERT_EQ(UserSaveSlot(3, SlotText(3).c_str(), "old one"), 1);
    std::vector<uint8_t> au = ReadBytes(Slot(3));
    const int32_t iOld = 17;
    memcpy(au.data() + offsetof(S_UserSaveBlock, m_iVersion), &iOld, 4);
    // Player 1's name differs in the file. A load that copied the players before it looked at the
    // version would show up in the comparison below.
    au[offsetof(S_UserSaveBlock, m_asPlayers) + 4] = 'X';  // a changed player name
    WriteBytes(Slot(3), au.data(), au.size());
    const CRICKETPLAYER sBefore = *PlayerDbFindById(1);
    StorageDoubles().asPrompts.clear();
    EXPECT_EQ(UserLoadSlot(3, "old one"), USER_ERR_FILE);
    EXPECT_TRUE(PromptShown("load failed!"));
    EXPECT_EQ(memcmp(&sBefore, PlayerDbFindById(1), sizeof(sBefore)), 0);
    // UserReadSave takes its slot number from iPendingSlot. Called directly it tells an old
    // version apart, whereas UserLoadSlot turns it into the general file error.
    UserGetProfileList()->iPendingSlot = 3;
    EXPECT_EQ(UserReadSave(), USER_ERR_VERSION);
}

TEST_F(SaveTest, DamagedSlotsAreRefused)
{
    ASSERT_EQ(UserSaveSlot(4, SlotText(4).c_str(), "good"), 1);
    const std::vector<uint8_t> auGood = ReadBytes(Slot(4));
    UserGetProfileList()->iPendingSlot = 4;
    // A marker for the live state: it must still be 77 after each refusal, which requires the
    // checks to finish before anything is copied.
    FeGetRoot()->msTournament.eType = 77;
    struct Case {
        const char* pszWhat;
        std::vector<uint8_t> au;
        int iExpected;
    };
    std::vector<Case> asCases;
    // One byte too few here and one too many below: the size has to match exactly, not merely
    // reach a minimum.
    asCases.push_back({"truncated", std::vector<uint8_t>(auGood.begin(), auGood.end() - 1), USER_ERR_FILE});
    std::vector<uint8_t> auLong = auGood;
    auLong.push_back(0);
    asCases.push_back({"too long", auLong, USER_ERR_FILE});
    std::vector<uint8_t> auKind = auGood;
    // Byte 128 is the first one after the description.
    auKind[128] = 2;
    asCases.push_back({"kind 2", auKind, USER_ERR_FILE});
    std::vector<uint8_t> auNames = auGood;
    // Sixteen letters fill the name without a terminator, so later string calls would read on into
    // the next fields.
    memset(auNames.data() + offsetof(S_UserSaveBlock, m_asPlayers) + 4, 'A', 16);
    asCases.push_back({"unterminated player name", auNames, USER_ERR_FILE});
    asCases.push_back({"empty file", {}, USER_ERR_FILE});
    for (const Case& s : asCases) {
        WriteBytes(Slot(4), s.au.data(), s.au.size());
        EXPECT_EQ(UserReadSave(), s.iExpected) << s.pszWhat;
        EXPECT_EQ(FeGetRoot()->msTournament.eType, 77u) << s.pszWhat;
    }
    fs::remove(Slot(4));
    EXPECT_EQ(UserReadSave(), USER_ERR_FILE);
    WriteBytes(Slot(4), auGood.data(), auGood.size());
    // The untouched bytes load through the same path, so the refusals above came from the damage.
    // The type returns to 0, the value it had at the save.
    EXPECT_EQ(UserReadSave(), 0);
    EXPECT_EQ(FeGetRoot()->msTournament.eType, 0u);
}

TEST_F(SaveTest, AFullDiskKeepsThePreviousSlot)
{
    ASSERT_EQ(UserSaveSlot(5, SlotText(5).c_str(), "precious"), 1);
    const std::vector<uint8_t> auBefore = ReadBytes(Slot(5));
    for (int iFault : {PLAT_FAULT_WRITE, PLAT_FAULT_FLUSH, PLAT_FAULT_RENAME, PLAT_FAULT_OPEN}) {
        StorageDoubles().asPrompts.clear();
        PlatStorageInjectFault(iFault, 0, 1);
        // The slot's present text is passed, so the overwrite question comes up and is answered
        // with yes. The failure must come from the fault, not from a refusal.
        EXPECT_EQ(UserSaveSlot(5, "precious", "replacement"), 0) << iFault;
        EXPECT_TRUE(PromptShown("save failed!")) << iFault;
        EXPECT_FALSE(PromptShown("save successful.")) << iFault;
        EXPECT_EQ(ReadBytes(Slot(5)), auBefore) << iFault;
        // Still the ten files of a fresh profile: no temporary file is left, and the old slot has
        // not gone missing.
        EXPECT_EQ(FilesIn(UserDir("Bob")).size(), 10u) << iFault;
        PlatStorageClearFaults();
    }
    EXPECT_EQ(SlotText(5), "precious");
}

TEST_F(SaveTest, AMidMatchSaveResumesTheSameMatch)
{
    for (E_GameState eState : {GS_END_OF_INNINGS, GS_ENTER_END_OF_OVER}) {
        MakeMatchState();
        S_Game* psGame = theGame();
        S_Pad sPad;
        memset(&sPad, 0, sizeof(sPad));
        sPad.iIndex = 2;
        psGame->iZDir = -1;
        psGame->apControllerPads[0] = &sPad;
        // Empty pad positions are saved as -1, while a connected pad is saved by its index, here 2
        // for position 0.
        for (int i = 1; i < 4; ++i)
            psGame->apControllerPads[i] = nullptr;
        StorageDoubles().eState = eState;
        // Gives the 68 audio bytes the values 1 to 68, so that none is zero and a missing restore
        // shows.
        for (int i = 0; i < 68; ++i)
            StorageDoubles().aucAudio[i] = static_cast<uint8_t>(i + 1);

        ASSERT_EQ(UserSaveSlotInMatch(6, "x", "mid match"), 1);
        const S_PromptSeen& sLast = StorageDoubles().asPrompts.back();
        EXPECT_EQ(sLast.sText, "save successful.");
        EXPECT_EQ(sLast.iWidth, 300);
        // sPad lives only for this round of the loop; the game state must not keep a pointer to
        // it.
        psGame->apControllerPads[0] = nullptr;
        // The live record got the direction and the pads; it keeps its own resume point.
        CRICKETMATCH sSaved;
        memcpy(&sSaved, MatchGetRecord(), sizeof(sSaved));
        EXPECT_EQ(sSaved.m_iSavedDirection, -1);
        EXPECT_EQ(sSaved.m_aiPadSlot[0], 2);
        EXPECT_EQ(sSaved.m_aiPadSlot[1], -1);
        EXPECT_EQ(sSaved.m_iResumePoint, 0u);

        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        memset(StorageDoubles().aucAudio, 0, 68);
        EXPECT_EQ(UserLoadSlot(6, "mid match"), 1);
        // The one difference between the live record and the saved one: the file gets 2 for the
        // end of an innings and 1 for the end of an over. With that adjusted, the records must
        // match byte for byte.
        sSaved.m_iResumePoint = eState == GS_END_OF_INNINGS ? 2 : 1;
        EXPECT_EQ(memcmp(&sSaved, MatchGetRecord(), sizeof(sSaved)), 0);
        EXPECT_EQ(MatchGetRecord()->m_iResumePoint, sSaved.m_iResumePoint);
        EXPECT_EQ(StorageDoubles().aucAudio[67], 68);
    }
    // A save between matches leaves the audio area empty and the audio state alone.
    ASSERT_EQ(UserSaveSlot(7, SlotText(7).c_str(), "between"), 1);
    const std::vector<uint8_t> au = ReadBytes(Slot(7));
    // The audio state takes the last 68 bytes of the slot file.
    EXPECT_TRUE(std::all_of(au.end() - 68, au.end(), [](uint8_t c) { return c == 0; }));
    memset(StorageDoubles().aucAudio, 9, 68);
    EXPECT_EQ(UserLoadSlot(7, "between"), 0);
    EXPECT_EQ(StorageDoubles().aucAudio[0], 9);
}

TEST_F(SaveTest, TheRosterRoundTripsAndIsCheckedFirst)
{
    PlayerDbFindById(3)->m_szName[0] = 'R';
    ASSERT_EQ(UserWriteRoster(), 0);
    EXPECT_EQ(fs::file_size(UserDir("Bob") / "roster.pak"), 761040u);
    PlayerDbFindById(3)->m_szName[0] = 'S';
    EXPECT_EQ(UserLoadRoster(0), 0);
    EXPECT_TRUE(PromptShown("loading..."));
    EXPECT_TRUE(PromptShown("load successful."));
    EXPECT_EQ(PlayerDbFindById(3)->m_szName[0], 'R');

    // A roster whose team lists name a player who is not there is not taken.
    std::vector<uint8_t> au = ReadBytes(UserDir("Bob") / "roster.pak");
    const uint16_t usGhost = 999;
    memcpy(au.data() + 556800 + 4, &usGhost, 2);
    // The size is unchanged, so only a look at the contents can refuse this roster. The 'T' set
    // below must survive, which shows that the check comes before the copy.
    WriteBytes(UserDir("Bob") / "roster.pak", au.data(), au.size());
    PlayerDbFindById(3)->m_szName[0] = 'T';
    StorageDoubles().asPrompts.clear();
    EXPECT_EQ(UserLoadRoster(1), USER_ERR_FILE);
    EXPECT_TRUE(PromptShown("autoloading..."));
    EXPECT_TRUE(PromptShown("load failed!"));
    EXPECT_EQ(PlayerDbFindById(3)->m_szName[0], 'T');
    fs::resize_file(UserDir("Bob") / "roster.pak", 1000);
    EXPECT_EQ(UserReadRoster(), USER_ERR_FILE);

    const int iLoads = StorageDoubles().iDatabaseLoads;
    UserClearCurrent();
    // Without a user there is no roster to read; the call succeeds by loading the database again,
    // once.
    EXPECT_EQ(UserLoadRoster(0), 0);
    EXPECT_EQ(StorageDoubles().iDatabaseLoads, iLoads + 1);
}

TEST_F(SaveTest, AutosaveWritesOnlyWithItsBitSet)
{
    const fs::path profile = UserDir("Bob") / "user-Bob";
    UserGetCurrent()->m_uOptions &= ~USER_OPT_AUTOSAVE;
    UserGetCurrent()->m_iEffectsLevel = 3;
    const std::vector<uint8_t> auBefore = ReadBytes(profile);
    // The result is 0 although nothing was written, so the prompts and the file have to be looked
    // at as well.
    EXPECT_EQ(UserAutosave(0), 0);
    EXPECT_TRUE(StorageDoubles().asPrompts.empty());
    EXPECT_EQ(ReadBytes(profile), auBefore);

    UserGetCurrent()->m_uOptions |= USER_OPT_AUTOSAVE;
    EXPECT_EQ(UserAutosave(0), 0);
    EXPECT_TRUE(PromptShown("autosaving data..."));
    S_UserProfile sOnDisk;
    // The vector returned by ReadBytes lives until the end of this statement, long enough for the
    // copy; a pointer kept past it would dangle.
    memcpy(&sOnDisk, ReadBytes(profile).data(), sizeof(sOnDisk));
    EXPECT_EQ(sOnDisk.m_iEffectsLevel, 3);

    PlayerDbFindById(1)->m_szName[0] = 'W';
    // The argument picks what is written: 0 the profile, 1 the roster. With 2, further down, not
    // even a prompt appears.
    EXPECT_EQ(UserAutosave(1), 0);
    const std::vector<uint8_t> auRoster = ReadBytes(UserDir("Bob") / "roster.pak");
    // The pointer difference is the player's index in the table. Times the record size it gives
    // the record's place in the file, and the name starts 4 bytes in.
    const size_t uAt = static_cast<size_t>(PlayerDbFindById(1) - PlayerDbGetTable()) * sizeof(CRICKETPLAYER) + 4;
    EXPECT_EQ(auRoster[uAt], 'W');

    StorageDoubles().asPrompts.clear();
    EXPECT_EQ(UserAutosave(2), 0);
    EXPECT_TRUE(StorageDoubles().asPrompts.empty());
    UserClearCurrent();
    EXPECT_EQ(UserAutosave(0), 0);
    EXPECT_TRUE(StorageDoubles().asPrompts.empty());
}

TEST_F(SaveTest, AFailingAutosaveAsksToGoOnWithoutIt)
{
    UserGetCurrent()->m_uOptions |= USER_OPT_AUTOSAVE;
    UserGetCurrent()->m_iEffectsLevel = 4;
    const std::vector<uint8_t> auBefore = ReadBytes(UserDir("Bob") / "user-Bob");
    // The fault does not run out, so the second try after the check fails like the first.
    PlatStorageInjectFault(PLAT_FAULT_WRITE, 0, -1);
    StorageDoubles().aiAnswers = {0, 1};  // no: check and try again; then yes
    EXPECT_EQ(UserAutosave(0), USER_ERR_FILE);
    EXPECT_TRUE(PromptShown("autosave failed. save failed! continue without saving?"));
    EXPECT_TRUE(PromptShown("checking..."));
    // Going on without saving switches autosave off in the record in memory; the profile on disk
    // stays as it was, bit included.
    EXPECT_EQ(UserGetCurrent()->m_uOptions & USER_OPT_AUTOSAVE, 0u);
    EXPECT_EQ(ReadBytes(UserDir("Bob") / "user-Bob"), auBefore);
    EXPECT_EQ(StorageDoubles().iPauses, StorageDoubles().iResumes);
}

TEST_F(SaveTest, SlotTextsWithoutAUserOrFile)
{
    char sz[128];
    UserClearCurrent();
    UserGetSaveSlotText(0, sz, sizeof(sz));
    EXPECT_STREQ(sz, "no save data for current user.");
    // The fixed message is dropped whole if the buffer is too small, whereas a description read
    // from a file is cut to fit: 20 bytes give 19 letters and the terminator.
    UserGetSaveSlotText(0, sz, 10);  // does not fit: left empty
    EXPECT_STREQ(sz, "");
    UserSelect(UserFind("Bob"));
    fs::remove(Slot(1));
    UserGetSaveSlotText(1, sz, sizeof(sz));
    EXPECT_STREQ(sz, "");
    // A description without its terminator is cut at the buffer.
    std::vector<uint8_t> au(1028028, 'd');
    WriteBytes(Slot(1), au.data(), au.size());
    UserGetSaveSlotText(1, sz, 20);
    EXPECT_EQ(std::string(sz), std::string(19, 'd'));
}

TEST_F(SaveTest, BootCheckLoadsTheProfiles)
{
    // Empties the list in memory; Bob's folder stays on disk, and the boot check has to find him
    // there.
    UserListClear(UserGetProfileList());
    UserBootCheck();
    EXPECT_NE(UserFind("Bob"), nullptr);
}

TEST_F(SaveTest, ReadingFromThePackWithoutThePack)
{
    // A save that cannot be had from the pack gives 0 and not an error code, and so does a null
    // name.
    EXPECT_EQ(UserReadSaveFromPack("\\Saves\\quick.sav"), 0);
    EXPECT_EQ(UserReadSaveFromPack(nullptr), 0);
}

}  // namespace
