// User profiles: the defaults record, the list operations, creation, rescan and deletion.
#include <algorithm>

#include "tests/system_storage/storage_fixture.h"

namespace {

using ProfileTest = StorageTest;

// Builds the smallest record that the loader accepts: current version, a difficulty in range and a
// name cut to its field. The whole record is zeroed first because tests write it to disk as raw
// bytes, and unset fields must have known values.
S_UserProfile MakeProfile(const char* pszName)
{
    S_UserProfile s;
    memset(&s, 0, sizeof(s));
    snprintf(s.m_szName, sizeof(s.m_szName), "%s", pszName);
    s.m_iVersion = kUserProfileVersion;
    s.m_iDifficulty = 1;
    return s;
}

TEST_F(ProfileTest, TheDefaultsRecordStandsInWhenNoUserIsCurrent)
{
    EXPECT_TRUE(UserIsNoneCurrent());
    S_UserProfile* ps = UserGetCurrent();
    // Slot 4 lies behind the four slots that users can take (0 to 3) and holds the defaults, so
    // UserGetCurrent gives a usable record even without a user. Slot 5 is past the end and gives
    // null.
    ASSERT_EQ(ps, UserGetSlot(4));
    EXPECT_EQ(ps->m_uOptions, 0x219feu);
    // In 0x219fe bits 9 and 10 are clear although their neighbours 8 and 11 are set, so the mask
    // 0x600 leaves nothing.
    EXPECT_EQ(ps->m_uOptions & 0x600u, 0u);
    EXPECT_EQ(ps->m_iEffectsLevel, 8);
    EXPECT_EQ(ps->m_iDifficulty, 1);
    EXPECT_EQ(ps->m_ausVolume[0], 4096);
    EXPECT_EQ(ps->m_ausVolume[1], 4096);
    EXPECT_EQ(ps->m_ausVolume[2], 3328);
    EXPECT_EQ(ps->m_iCameraBatting, 1);
    EXPECT_EQ(ps->m_iCameraFielding, 5);
    const int32_t aiKeys[] = {17, 31, 32, 30, 42, 29, 57, 157};
    const int32_t aiPad[] = {1, 0, 2, 3, 4, 6, 5, 7};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(ps->m_aaiControlMaps[0][f], aiKeys[f]);
        // Maps 1 to 3 start with the same pad assignment; map 0 has its own table of keys.
        for (int m = 1; m < 4; ++m)
            EXPECT_EQ(ps->m_aaiControlMaps[m][f], aiPad[f]);
    }
    EXPECT_EQ(ps->m_aaiControlMaps[0][9], 1);
    EXPECT_EQ(ps->m_aaiControlMaps[1][9], 0);  // pads keep function 9 as it was
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ps->m_aucPadMap[i], i);
    for (int f = 0; f < kUserCustomFields; ++f)
        for (int g = 0; g < kUserCustomGrids; ++g)
            EXPECT_EQ(ps->m_aucCustomFields[f][g][0], 26);
    EXPECT_EQ(ps->m_aucCustomFields[6][4][8], 14);
    EXPECT_EQ(UserGetSlot(5), nullptr);
}

TEST_F(ProfileTest, ListOperationsThroughTheTable)
{
    S_UserProfileList* psList = UserGetProfileList();
    const S_UserListOps& sOps = psList->sOps;
    // A missing list counts as -1, which keeps it apart from an empty list, whose count is 0.
    EXPECT_EQ(sOps.pfnCount(nullptr), -1);
    EXPECT_EQ(sOps.pfnCurrent(nullptr), nullptr);
    EXPECT_EQ(sOps.pfnFind(psList, "nobody"), nullptr);
    sOps.pfnAdd(psList, nullptr);
    sOps.pfnRemove(psList, "x");  // empty list: nothing

    for (const char* pszName : {"alice", "bob", "carol", "dave"}) {
        S_UserProfile s = MakeProfile(pszName);
        sOps.pfnAdd(psList, &s);
    }
    EXPECT_EQ(sOps.pfnCount(psList), 4);
    S_UserProfile sFifth = MakeProfile("eve");
    // The list holds four users. A fifth is dropped without a return value to say so, which is why
    // the count and the lookup are both checked.
    sOps.pfnAdd(psList, &sFifth);
    EXPECT_EQ(sOps.pfnCount(psList), 4);
    EXPECT_EQ(sOps.pfnFind(psList, "eve"), nullptr);

    ASSERT_NE(sOps.pfnFind(psList, "ALICE"), nullptr);
    EXPECT_EQ(sOps.pfnFind(psList, "ALICE"), UserGetSlot(0));
    EXPECT_EQ(UserGetSlot(1)->m_bInUse, 1);

    // Removing dave first frees a slot. Otherwise the list would be full and the refusal of "Bob"
    // below would prove nothing about the comparison of names.
    sOps.pfnRemove(psList, "dave");
    S_UserProfile sTwin = MakeProfile("Bob");
    sOps.pfnAdd(psList, &sTwin);  // the name is taken, whatever its case
    EXPECT_EQ(sOps.pfnCount(psList), 3);

    sOps.pfnSelect(psList, "");
    EXPECT_TRUE(UserIsNoneCurrent());
    sOps.pfnSelect(psList, "CAROL");
    // Selecting by "CAROL" also moves the storage root. The requested path is built from the
    // stored spelling, giving "user-carol", so the folder is found where file names are
    // case-sensitive.
    EXPECT_EQ(sOps.pfnCurrent(psList), UserGetSlot(2));
    EXPECT_EQ(std::string(MC_GetRequestedPath()), "user-carol");

    EXPECT_EQ(sOps.pfnClear(psList), 0);
    EXPECT_EQ(sOps.pfnCount(psList), 0);
    EXPECT_EQ(UserGetSlot(0)->m_szName[0], '\0');
}

TEST_F(ProfileTest, RemovingAUserAndTheCurrentOne)
{
    S_UserProfileList* psList = UserGetProfileList();
    S_UserProfile sA = MakeProfile("A"), sB = MakeProfile("B");
    UserListAdd(psList, &sA);
    UserListAdd(psList, &sB);
    // A current: removing B (or a name never added) keeps A current.
    UserListSelect(psList, "A");
    UserListRemove(psList, "nobody");
    EXPECT_STREQ(UserGetCurrent()->m_szName, "A");
    EXPECT_EQ(UserListCount(psList), 2);
    UserListRemove(psList, "B");
    EXPECT_FALSE(UserIsNoneCurrent());
    EXPECT_STREQ(UserGetCurrent()->m_szName, "A");
    EXPECT_EQ(UserListCount(psList), 1);

    UserListAdd(psList, &sB);
    UserListSelect(psList, "B");
    // B is current and stands behind A in the list. Removing A must leave B current, whether or
    // not the remaining entries move.
    UserListRemove(psList, "a");
    EXPECT_FALSE(UserIsNoneCurrent());
    EXPECT_STREQ(UserGetCurrent()->m_szName, "B");
    UserListRemove(psList, "B");
    EXPECT_TRUE(UserIsNoneCurrent());
    EXPECT_EQ(UserListCount(psList), 0);
}

TEST_F(ProfileTest, ChallengesAndTrophies)
{
    S_UserProfile* ps = UserGetCurrent();
    // The required bits are 0 to 9 (0x3ff) and 20 to 25 (0x3f shifted by 20).
    const uint32_t uFull = 0x3ffu | (0x3fu << 20);
    ps->m_asChallenges[2].m_uChallengeFlags = uFull;  // bit 10 clear does not matter
    EXPECT_EQ(UserHasAllChallenges(), 1);
    // All three records now lack bit 25, one required bit each. Before this, record 2 alone was
    // complete, and that was enough.
    for (int d = 0; d < 3; ++d)
        ps->m_asChallenges[d].m_uChallengeFlags = uFull & ~(1u << 25);
    EXPECT_EQ(UserHasAllChallenges(), 0);

    ps->m_asTrophies[1].m_uTrophyFlags = 0x7ffffe;  // bit 0 is never won
    EXPECT_EQ(UserHasAllTrophies(), 1);
    ps->m_asTrophies[1].m_uTrophyFlags = 0x3ffffe;
    // Record 1 now lacks bit 22, and record 0 lacks bits 1 to 3 while carrying extra high bits.
    // Merged they would cover bits 1 to 22, so the 0 also shows that the records are judged one at
    // a time.
    ps->m_asTrophies[0].m_uTrophyFlags = 0xff000000u | 0x7ffff0;
    EXPECT_EQ(UserHasAllTrophies(), 0);
    EXPECT_EQ(UserProfileVersionIsCurrent(18), 1);
    EXPECT_EQ(UserProfileVersionIsCurrent(17), 0);
}

TEST_F(ProfileTest, CreatingBobWritesEveryFileAtItsSize)
{
    ASSERT_EQ(UserCreateProfile("Bob"), 1);
    EXPECT_TRUE(PromptShown("are you sure you wish to create a profile?"));
    EXPECT_TRUE(PromptShown("saving data..."));
    const fs::path dir = UserDir("Bob");
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(fs::file_size(dir / ("user0" + std::to_string(i) + ".sav")), 1028028u) << i;
    // user09.sav is the name given to slot numbers out of range; creation stops at eight slots and
    // must not produce it.
    EXPECT_FALSE(fs::exists(dir / "user09.sav"));
    EXPECT_EQ(fs::file_size(dir / "roster.pak"), 761040u);
    EXPECT_EQ(fs::file_size(dir / "user-Bob"), 12068u);
    // Eight slots, the roster and the profile make ten.
    EXPECT_EQ(FilesIn(dir).size(), 10u);  // and nothing else (no temporary files)

    EXPECT_FALSE(UserIsNoneCurrent());
    EXPECT_STREQ(UserGetCurrent()->m_szName, "Bob");
    EXPECT_EQ(UserGetCurrent()->m_iVersion, 18);
    EXPECT_STREQ(MC_GetGameTitle(), "Tarnvale BOB");
    for (int i = 0; i < 8; ++i) {
        char szText[128];
        UserGetSaveSlotText(i, szText, sizeof(szText));
        EXPECT_STREQ(szText, "no save data for current user.") << i;
    }
    // The empty slot: the text and zero everywhere else.
    const std::vector<uint8_t> auSlot = ReadBytes(dir / "user01.sav");
    // The first 128 bytes of a slot are its description. The remaining 1027900 must be zero, so an
    // empty slot has the full size of a used one.
    EXPECT_EQ(std::count(auSlot.begin() + 128, auSlot.end(), 0), 1028028 - 128);
    // The profile on disk is the record in memory.
    const std::vector<uint8_t> auProfile = ReadBytes(dir / "user-Bob");
    S_UserProfile sOnDisk;
    memcpy(&sOnDisk, auProfile.data(), sizeof(sOnDisk));
    EXPECT_STREQ(sOnDisk.m_szName, "Bob");
    EXPECT_EQ(sOnDisk.m_uOptions, 0x219feu);
}

TEST_F(ProfileTest, ANewProfileCopiesTheCurrentOne)
{
    CreateUser("alice");
    // These three marks go into alice's record in memory only. They reach bert because a new
    // profile starts from the current record, with the name replaced.
    UserGetCurrent()->m_uOptions = 0x1234;
    UserGetCurrent()->m_asHallOfFame[USER_HOF_TEST].m_asTeam[0].m_iWins = 7;
    UserGetCurrent()->m_aucCustomFields[3][2][1] = 99;
    CreateUser("bert");
    EXPECT_STREQ(UserGetCurrent()->m_szName, "bert");
    EXPECT_EQ(UserGetCurrent()->m_uOptions, 0x1234u);
    EXPECT_EQ(UserGetCurrent()->m_asHallOfFame[USER_HOF_TEST].m_asTeam[0].m_iWins, 7);
    EXPECT_EQ(UserGetCurrent()->m_aucCustomFields[3][2][1], 99);
    EXPECT_EQ(UserListCount(UserGetProfileList()), 2);
}

TEST_F(ProfileTest, NamesThatCannotNameAFolderAreRefused)
{
    // The list covers an empty name, path separators of both kinds, a colon, a leading dot, a name
    // of 16 characters, which is too long, and a control character.
    for (const char* pszName : {"", "../evil", "a/b", "a\\b", "c:x", ".hidden", "sixteen-chars-xx",
                                "tab\there"}) {
        // Cleared for each name, or the prompt from the previous round would satisfy the check.
        StorageDoubles().asPrompts.clear();
        EXPECT_EQ(UserCreateProfile(pszName), 0) << pszName;
        EXPECT_TRUE(PromptShown("invalid user name.")) << pszName;
    }
    EXPECT_EQ(UserCreateProfile(nullptr), 0);
    EXPECT_TRUE(FilesIn(Base()).empty());
    EXPECT_FALSE(fs::exists(m_docs / "evil"));
}

TEST_F(ProfileTest, DecliningOrFailingCreatesNothing)
{
    // One queued answer, 0, declines the question. Once the queue is empty the prompts are
    // answered with yes, so the next creation goes ahead without further setup.
    StorageDoubles().aiAnswers = {0};
    EXPECT_EQ(UserCreateProfile("Bob"), 0);
    EXPECT_FALSE(fs::exists(UserDir("Bob")));

    // The disk fills up while the slots are written.
    PlatStorageInjectFault(PLAT_FAULT_WRITE, 3, 1);
    // Three writes pass before one fails, so the new folder has been started by then. The flow has
    // to remove it again and leave neither a list entry nor a current user.
    EXPECT_EQ(UserCreateProfile("Bob"), 0);
    EXPECT_TRUE(PromptShown("there was an error creating the user."));
    EXPECT_FALSE(fs::exists(UserDir("Bob")));
    EXPECT_EQ(UserListCount(UserGetProfileList()), 0);
    EXPECT_TRUE(UserIsNoneCurrent());
}

TEST_F(ProfileTest, AFailedCreationKeepsTheCurrentUserAndItsAutosave)
{
    CreateUser("Bob");
    ASSERT_STREQ(UserGetCurrent()->m_szName, "Bob");
    UserGetCurrent()->m_uOptions |= USER_OPT_AUTOSAVE;
    // The disk fills up while Carl's slots are written.
    PlatStorageInjectFault(PLAT_FAULT_WRITE, 3, 1);
    EXPECT_EQ(UserCreateProfile("Carl"), 0);
    PlatStorageClearFaults();
    EXPECT_TRUE(PromptShown("there was an error creating the user."));
    EXPECT_FALSE(fs::exists(UserDir("Carl")));
    ASSERT_FALSE(UserIsNoneCurrent());
    EXPECT_STREQ(UserGetCurrent()->m_szName, "Bob");

    // The next autosave writes Bob's profile, in Bob's folder.
    UserGetCurrent()->m_iDifficulty = 2;
    // Checks more than the selection: the storage root must also have returned to Bob's folder,
    // since the autosave writes relative to it.
    EXPECT_EQ(UserAutosave(0), USER_SAVE_OK);
    const std::vector<uint8_t> aucSaved = ReadBytes(UserDir("Bob") / "user-Bob");
    // Stops the test on a short file, because the copy below reads a whole record from the buffer.
    ASSERT_EQ(aucSaved.size(), sizeof(S_UserProfile));
    S_UserProfile sSaved;
    memcpy(&sSaved, aucSaved.data(), sizeof(sSaved));
    EXPECT_EQ(sSaved.m_iDifficulty, 2);
}

TEST_F(ProfileTest, CreatingAnExistingUserKeepsItsSaves)
{
    CreateUser("Bob");
    // Creation does not write a file of this name, so its survival shows that the folder was
    // neither made anew nor removed by the clean-up of a failed creation.
    WriteBytes(UserDir("Bob") / "marker", "m", 1);
    EXPECT_EQ(UserCreateProfile("bob"), 0);
    EXPECT_TRUE(PromptShown("there was an error creating the user."));
    EXPECT_TRUE(fs::exists(UserDir("Bob") / "marker"));
    // Also when the user is not loaded, only its folder is there.
    UserListClear(UserGetProfileList());
    // With the list emptied, the name is no longer taken in memory. The folder on disk has to
    // cause the refusal this time.
    EXPECT_EQ(UserCreateProfile("Bob"), 0);
    EXPECT_TRUE(fs::exists(UserDir("Bob") / "marker"));
}

TEST_F(ProfileTest, ReloadFindsUserFoldersAndSkipsBadProfiles)
{
    CreateUser("alice");
    CreateUser("bert");
    CreateUser("chris");
    WriteBytes(Base() / "user-plainfile", "x", 1);
    // chris's profile is cut short; a folder holds a profile of another version.
    fs::resize_file(UserDir("chris") / "user-chris", 12000);
    fs::create_directories(UserDir("old"));
    S_UserProfile sOld = MakeProfile("old");
    sOld.m_iVersion = 17;
    WriteBytes(UserDir("old") / "user-old", &sOld, sizeof(sOld));
    // A profile whose name is not its folder's.
    fs::create_directories(UserDir("moved"));
    S_UserProfile sMoved = MakeProfile("other");
    WriteBytes(UserDir("moved") / "user-moved", &sMoved, sizeof(sMoved));
    // A profile with settings out of range is repaired, not lost.
    fs::create_directories(UserDir("odd"));
    S_UserProfile sOdd = MakeProfile("odd");
    sOdd.m_iDifficulty = 7;
    // Out-of-range settings go back to their defaults: difficulty 7 becomes 1, and pad entry 2
    // goes from 200 to its own index, 2. The victory flags are not touched by the repair and keep
    // 0x55.
    sOdd.m_aucPadMap[2] = 200;
    sOdd.m_auVictoryFlagsTest[0] = 0x55;
    WriteBytes(UserDir("odd") / "user-odd", &sOdd, sizeof(sOdd));

    // The reload fills the slots again, so a slot number or pointer taken before it may stand for
    // another user afterwards.
    UserSelect(UserFind("bert"));
    UserReloadProfiles();
    std::vector<std::string> asNames;
    for (int i = 0; i < kUserSlots; ++i)
        if (UserGetSlot(i)->m_bInUse)
            asNames.push_back(UserGetSlot(i)->m_szName);
    // Folder order is up to the file system, and with it the order of the slots; sorting makes the
    // comparison independent of both.
    std::sort(asNames.begin(), asNames.end());
    EXPECT_EQ(asNames, (std::vector<std::string>{"alice", "bert", "odd"}));
    EXPECT_STREQ(UserGetCurrent()->m_szName, "bert");  // found again by name
    const S_UserProfile* psOdd = UserFind("odd");
    ASSERT_NE(psOdd, nullptr);
    EXPECT_EQ(psOdd->m_iDifficulty, 1);
    EXPECT_EQ(psOdd->m_aucPadMap[2], 2);
    EXPECT_EQ(psOdd->m_auVictoryFlagsTest[0], 0x55u);
}

TEST_F(ProfileTest, DeletingAUserRemovesItsFolder)
{
    CreateUser("alice");
    CreateUser("bert");
    // Counted before the declined deletion, so the single extra load expected below also shows
    // that declining loads nothing.
    const int iLoads = StorageDoubles().iDatabaseLoads;
    StorageDoubles().aiAnswers = {0};
    UserDeleteProfile("alice");  // declined
    EXPECT_TRUE(fs::exists(UserDir("alice")));

    UserDeleteProfile("alice");
    EXPECT_TRUE(PromptShown("delete this user?"));
    EXPECT_TRUE(PromptShown("deleting..."));
    EXPECT_TRUE(PromptShown("delete successful."));
    EXPECT_FALSE(fs::exists(UserDir("alice")));
    EXPECT_TRUE(fs::exists(UserDir("bert") / "user-bert"));
    EXPECT_EQ(StorageDoubles().iDatabaseLoads, iLoads + 1);
    EXPECT_EQ(UserFind("alice"), nullptr);
    EXPECT_NE(UserFind("bert"), nullptr);
    // Whoever stays current after the rescan is a loaded user, never an emptied slot.
    EXPECT_TRUE(UserIsNoneCurrent() || std::string(UserGetCurrent()->m_szName) == "bert");

    StorageDoubles().asPrompts.clear();
    // With deletions failing without end, the flow has to report the failure and say that the
    // profile can no longer be relied on, since part of its folder may be gone.
    PlatStorageInjectFault(PLAT_FAULT_DELETE, 0, -1);
    UserDeleteProfile("bert");
    EXPECT_TRUE(PromptShown("delete failed!"));
    EXPECT_TRUE(PromptShown("your profile is now invalid."));
}

TEST_F(ProfileTest, FolderExistsLooksAtUserFolders)
{
    CreateUser("Bobby");
    EXPECT_EQ(UserFolderExists("bobby"), 1);
    EXPECT_EQ(UserFolderExists("BOB"), 1);  // a part of the name is enough
    EXPECT_EQ(UserFolderExists("carl"), 0);
    // An empty string is a part of every name, so it needs a refusal of its own in a search by
    // parts.
    EXPECT_EQ(UserFolderExists(""), 0);
}

TEST_F(ProfileTest, PollReportsOnlyChanges)
{
    // Nothing has changed since the fixture set the card up, so even the first poll has nothing to
    // report.
    EXPECT_EQ(UserPollMemcard(), 0);
    EXPECT_EQ(UserPollMemcard(), 0);
}

}  // namespace
