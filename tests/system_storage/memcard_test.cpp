// The storage layer: codes and texts, open modes, safe replacement, listing, folder
// creation with its bounded retries, and tree deletion.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tests/system_storage/storage_fixture.h"

namespace {

using MemcardTest = StorageTest;

TEST_F(MemcardTest, ErrorNamesAndTheCardUndetectedRange)
{
    // The table probes the edges of the ranges. -9 lies just outside the undetected range and
    // reads as unknown, -10 and -50 lie inside it, -100 has a name of its own, and the positive
    // code 5 reads as success.
    const struct {
        int iCode;
        const char* pszName;
    } asCases[] = {{0, "MCEC_OK"},           {5, "MCEC_OK"},
                   {-1, "MCS_NEWFORMATTEDCARD"}, {-3, "MCEC_INSUFFICIENTSPACE"},
                   {-8, "MCEC_FAILREPLACE"}, {-9, "MCEC_UNKNOWNERROR"},
                   {-10, "MCEC_CARDUNDETECTED"}, {-50, "MCEC_CARDUNDETECTED"},
                   {-100, "MCEC_MCINITUNEXECUTED"}, {-1001, "MCEC_ROOTPATHEMPTY"},
                   {-1002, "MCEC_GAMETITLEEMPTY"}, {-7777, "MCEC_UNKNOWNERROR"}};
    for (const auto& s : asCases)
        EXPECT_STREQ(MC_GetErrorName(s.iCode), s.pszName) << s.iCode;
    // The stored code is changed as well, not just its name: -50 and -11 come back as
    // MCEC_CARDUNDETECTED, while -100 lies outside that range and comes back as it was set.
    MC_SetLastError(-50);
    EXPECT_EQ(MC_GetLastError(), MCEC_CARDUNDETECTED);
    MC_SetLastError(-11);
    EXPECT_EQ(MC_GetLastError(), MCEC_CARDUNDETECTED);
    MC_SetLastError(-100);
    EXPECT_EQ(MC_GetLastError(), -100);
}

TEST_F(MemcardTest, MessageTexts)
{
    EXPECT_STREQ(MC_GetMessageText(2, nullptr), "Insufficient space on hard drive.");
    EXPECT_STREQ(MC_GetMessageText(16, nullptr), "No hard drive.");
    EXPECT_STREQ(MC_GetMessageText(11, nullptr), "Save Successful.");
    // A number without a text gives an empty string and not a null pointer; EXPECT_STREQ would
    // fail on null here, so callers may print the result directly.
    EXPECT_STREQ(MC_GetMessageText(13, nullptr), "");
    EXPECT_STREQ(MC_GetMessageText(35, nullptr), "");
    EXPECT_STREQ(MC_GetMessageText(3, nullptr), "Caution! Tarnvale uses an Autosave feature.");
}

TEST_F(MemcardTest, OpenRefusesOtherModesAndEmptyNames)
{
    S_MemcardSlot* psSlot = UserGetMemcardSlot();
    // The listing is taken before the refused opens and compared after them, because a null handle
    // alone would not show that nothing was created on the way.
    const auto asBefore = FilesIn(Base());
    for (const char* pszMode : {"r", "a", "w", "ab", "rw"})
        EXPECT_EQ(MC_Open("probe", pszMode, psSlot), nullptr) << pszMode;
    EXPECT_EQ(MC_Open(nullptr, "rb", psSlot), nullptr);
    EXPECT_EQ(MC_Open("", "wb", psSlot), nullptr);
    EXPECT_EQ(MC_Open("../escape", "wb", psSlot), nullptr);
    EXPECT_EQ(FilesIn(Base()), asBefore);
    EXPECT_FALSE(fs::exists(Base() / "escape"));
    // Reading a file that is not there fails with a name error.
    EXPECT_EQ(MC_Open("missing", "rb", psSlot), nullptr);
    EXPECT_EQ(MC_GetLastError(), MCEC_INVALIDFILENAME);
}

// A save slot's name may stand for anything on disk: a FIFO or a folder reads as no file,
// at once, rather than an open or a read that never ends.
TEST_F(MemcardTest, ANameThatIsNoFileReadsAsMissing)
{
    MC_SetRootPath("user-odd");
    EXPECT_EQ(MC_MakeDir(nullptr, UserGetMemcardSlot()), MCEC_OK);
    // Opening a FIFO for reading normally blocks until some process opens it for writing, and no
    // process does so here. The open therefore has to find out what the name stands for before it
    // waits on it.
    ASSERT_EQ(mkfifo((Base() / "user-odd" / "user01.sav").c_str(), 0600), 0);
    // On Linux a folder can be opened for reading and fails only at the first read, so a
    // successful open call is no proof of a file.
    fs::create_directories(Base() / "user-odd" / "user02.sav");
    alarm(20);  // an open that waited would end the program here
    for (const char* pszName : {"user01.sav", "user02.sav"}) {
        EXPECT_EQ(MC_Open(pszName, "rb", UserGetMemcardSlot()), nullptr) << pszName;
        EXPECT_EQ(MC_GetLastError(), MCEC_INVALIDFILENAME) << pszName;
    }
    // Cancels the pending alarm; left running, it would end the program in the middle of a later
    // test.
    alarm(0);
}

TEST_F(MemcardTest, AFullPathIgnoresTheRoot)
{
    // A full path is taken as it stands, so the file lands beside the save folder and not under
    // the root. MC_DeleteDir is stricter and refuses such a path.
    const fs::path outside = m_docs / "elsewhere.bin";
    S_MemcardFile* psFile = MC_Open(outside.c_str(), "wb", UserGetMemcardSlot());
    ASSERT_NE(psFile, nullptr);
    EXPECT_EQ(MC_Write("abc", 1, 3, psFile), MCEC_OK);
    EXPECT_EQ(MC_Close(psFile), MCEC_OK);
    EXPECT_EQ(ReadBytes(outside), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST_F(MemcardTest, ReadWriteAndNullHandles)
{
    MC_SetRootPath("user-x");
    EXPECT_EQ(MC_MakeDir(nullptr, UserGetMemcardSlot()), MCEC_OK);
    S_MemcardFile* psFile = MC_Open("data", "wb", UserGetMemcardSlot());
    ASSERT_NE(psFile, nullptr);
    EXPECT_EQ(MC_Write("hello", 1, 5, psFile), MCEC_OK);
    EXPECT_EQ(MC_Flush(psFile), MCEC_OK);
    EXPECT_EQ(MC_Close(psFile), MCEC_OK);
    // The file is closed before it is opened again because a written file takes its final name
    // only at the close; until then the bytes sit in a temporary file.
    psFile = MC_Open("data", "rb", UserGetMemcardSlot());
    ASSERT_NE(psFile, nullptr);
    // Eight zeroed bytes for a five-byte read: the bytes after "hello" stay zero and end the
    // string for the comparison below.
    char acBuffer[8] = {};
    EXPECT_EQ(MC_Read(acBuffer, 1, 5, psFile), MCEC_OK);
    EXPECT_STREQ(acBuffer, "hello");
    // Asking for more than the file holds is a failure, not a silent short read.
    EXPECT_NE(MC_Read(acBuffer, 1, 1, psFile), MCEC_OK);
    MC_Close(psFile);
    EXPECT_EQ(MC_Read(acBuffer, 1, 1, nullptr), -1);
    EXPECT_EQ(MC_Write(acBuffer, 1, 1, nullptr), -1);
    EXPECT_EQ(MC_Flush(nullptr), -1);
    EXPECT_EQ(MC_Close(nullptr), -1);
}

// Each injected fault leaves the old file whole, leaves no temporary file, and reports the
// code the failure deserves.
TEST_F(MemcardTest, AFailedReplacementKeepsTheOldFile)
{
    const struct {
        int iFault;
        int iExpected;
    } asCases[] = {{PLAT_FAULT_WRITE, MCEC_INSUFFICIENTSPACE},
                   {PLAT_FAULT_FLUSH, MCEC_INSUFFICIENTSPACE},
                   {PLAT_FAULT_RENAME, MCEC_FAILREPLACE}};
    MC_SetRootPath("user-x");
    // MC_WriteFile answers 1 for success and 0 for failure, unlike the calls that return a code,
    // where zero is success. It takes no file name: the file is called after the root folder,
    // hence user-x/user-x.
    ASSERT_EQ(MC_WriteFile("old!", 4, UserGetMemcardSlot()), 1);
    const fs::path file = Base() / "user-x" / "user-x";
    for (const auto& s : asCases) {
        // The last argument bounds how many operations fail: 1 here, and -1 elsewhere for a fault
        // that does not run out. The middle one is how many pass first.
        PlatStorageInjectFault(s.iFault, 0, 1);
        S_MemcardFile* psFile = MC_Open("user-x", "wb", UserGetMemcardSlot());
        ASSERT_NE(psFile, nullptr);
        const int iWrite = MC_Write("brand new data", 1, 14, psFile);
        const int iClose = MC_Close(psFile);
        // Either call may be the one that notices the fault, since written bytes can be held back
        // until the close. The first code that is not MCEC_OK is the one compared.
        EXPECT_EQ(iWrite == MCEC_OK ? iClose : iWrite, s.iExpected) << s.iFault;
        // The close has to fail even when the write has already reported the error; a caller that
        // looks only at the close must not believe that the new file is in place.
        EXPECT_NE(iClose, MCEC_OK) << s.iFault;
        EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{'o', 'l', 'd', '!'})) << s.iFault;
        EXPECT_EQ(FilesIn(Base() / "user-x"), std::vector<std::string>{"user-x"}) << s.iFault;
        PlatStorageClearFaults();
    }
    PlatStorageInjectFault(PLAT_FAULT_WRITE, 0, 1);
    EXPECT_EQ(MC_WriteFile("new!", 4, UserGetMemcardSlot()), 0);
    EXPECT_EQ(MC_GetLastError(), MCEC_INSUFFICIENTSPACE);
    EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{'o', 'l', 'd', '!'}));
    // The single fault was used up by the call before, so the same write now goes through and
    // replaces the old bytes.
    EXPECT_EQ(MC_WriteFile("new!", 4, UserGetMemcardSlot()), 1);
    EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{'n', 'e', 'w', '!'}));
    EXPECT_EQ(MC_WriteFile("x", 1, nullptr), 0);
    EXPECT_EQ(MC_GetLastError(), MCEC_CARDUNDETECTED);
}

TEST_F(MemcardTest, OpeningTheSaveFolderRemovesWhatInterruptedSavesLeft)
{
    MC_SetRootPath("user-x");
    ASSERT_EQ(MC_WriteFile("old!", 4, UserGetMemcardSlot()), 1);
    // A saving process killed between its writes and the rename.
    const pid_t iChild = fork();
    ASSERT_GE(iChild, 0);
    if (iChild == 0) {
        S_MemcardFile* psFile = MC_Open("user-x", "wb", UserGetMemcardSlot());
        if (psFile != nullptr)
            MC_Write("half a save", 1, 11, psFile);
        // _exit runs no exit handlers and flushes no stdio buffers, so the unfinished temporary
        // file stays behind as a kill would leave it. The status tells the parent whether the open
        // worked.
        _exit(psFile != nullptr ? 0 : 1);
    }
    int iStatus = 0;
    // Waiting also reaps the child. Until then its process id would still exist, and the sweep
    // keeps the files of processes that run.
    ASSERT_EQ(waitpid(iChild, &iStatus, 0), iChild);
    ASSERT_EQ(WEXITSTATUS(iStatus), 0);
    const std::vector<std::string> asLeft = FilesIn(Base() / "user-x");
    ASSERT_EQ(asLeft.size(), 2u);
    // Index 1 relies on the listing being in name order: "user-x" sorts before the longer
    // "user-x." plus process id.
    const std::string sDead = asLeft[1];
    ASSERT_EQ(sDead.rfind("user-x." + std::to_string(iChild) + "-", 0), 0u) << sDead;

    // Beside it: a temporary file of a process that runs (this one), files of other names
    // and a folder two levels down, none of which are the sweep's.
    const std::string sLive = "user-x." + std::to_string(getpid()) + "-7.tmp";
    WriteBytes(Base() / "user-x" / sLive, "l", 1);
    // Near misses of the temporary name: no process part at all, letters where the number belongs,
    // nothing before the dash, and nothing after it. A sweep that matched on ".tmp" alone would
    // delete them.
    for (const char* pszKept : {"notes.tmp", "a.b-c.tmp", "x.-1.tmp", "y.12-.tmp"})
        WriteBytes(Base() / "user-x" / pszKept, "k", 1);
    fs::create_directories(Base() / "user-x" / "deeper");
    // The same name as the dead file, one folder further down. It would be removed beside the
    // save, so its survival shows that the sweep does not descend.
    WriteBytes(Base() / "user-x" / "deeper" / sDead, "d", 1);

    ASSERT_EQ(MemcardInit(), 0);
    EXPECT_EQ(FilesIn(Base() / "user-x"), (std::vector<std::string>{"a.b-c.tmp", "deeper", "notes.tmp", "user-x", sLive,
                                                                      "x.-1.tmp", "y.12-.tmp"}));
    EXPECT_EQ(ReadBytes(Base() / "user-x" / "user-x"), (std::vector<uint8_t>{'o', 'l', 'd', '!'}));
    EXPECT_TRUE(fs::exists(Base() / "user-x" / "deeper" / sDead));
}

TEST_F(MemcardTest, DirectoryListingStopsAtTwenty)
{
    for (int i = 0; i < 25; ++i)
        WriteBytes(Base() / ("file" + std::to_string(i) + ".txt"), "x", 1);
    ASSERT_EQ(MC_GetDir(UserGetMemcardSlot(), "", "*"), MCEC_OK);
    int iNamed = 0;
    bool bDot = false;
    for (int i = 0; i < kMemcardDirEntries; ++i) {
        // Building a string from a null pointer is undefined, so this loop depends on unused
        // entries inside the range being empty strings. Indexes outside it, 20 and -1, do give
        // null.
        const std::string s = MC_GetDirEntry(i);
        iNamed += !s.empty();
        bDot |= s == ".";
    }
    EXPECT_EQ(iNamed, 20);
    EXPECT_TRUE(bDot);  // the folder's own entries are listed too
    EXPECT_EQ(MC_GetDirEntry(20), nullptr);
    EXPECT_EQ(MC_GetDirEntry(-1), nullptr);
    EXPECT_EQ(MC_GetDir(nullptr, "", "*"), MCEC_CARDUNDETECTED);

    // The match ignores case and ? stands for exactly one character: file10.txt to file19.txt fit,
    // file1.txt does not. Entries left from the listing before must be cleared, or the count below
    // would exceed ten.
    ASSERT_EQ(MC_GetDir(UserGetMemcardSlot(), "", "file1?.TXT"), MCEC_OK);
    int iMatched = 0;
    for (int i = 0; i < kMemcardDirEntries; ++i)
        iMatched += MC_GetDirEntry(i)[0] != '\0';
    EXPECT_EQ(iMatched, 10);  // file10..file19
}

TEST_F(MemcardTest, FolderCreationRetriesABoundedNumberOfTimes)
{
    MC_SetRootPath("user-retry");
    // One failure fewer than the number of tries, so the last permitted try succeeds. The endless
    // fault further down shows that the loop gives up instead of spinning.
    PlatStorageInjectFault(PLAT_FAULT_MAKEDIR, 0, kMemcardMakeDirTries - 1);
    EXPECT_EQ(MC_MakeDir(nullptr, UserGetMemcardSlot()), MCEC_OK);
    EXPECT_TRUE(fs::is_directory(Base() / "user-retry"));

    MC_SetRootPath("user-never");
    PlatStorageInjectFault(PLAT_FAULT_MAKEDIR, 0, -1);
    EXPECT_EQ(MC_MakeDir(nullptr, UserGetMemcardSlot()), MCEC_CARDUNDETECTED);
    EXPECT_FALSE(fs::exists(Base() / "user-never"));
    EXPECT_EQ(MC_MakeDir("x", nullptr), MCEC_CARDUNDETECTED);
}

TEST_F(MemcardTest, DeleteDirRemovesATreeAndNothingOutsideTheSaveFolder)
{
    const fs::path user = Base() / "user-gone";
    fs::create_directories(user / "sub" / "deeper");
    WriteBytes(user / "a.sav", "1", 1);
    WriteBytes(user / "sub" / "deeper" / "b", "2", 1);
    // On POSIX systems removing a file needs write permission on its folder, not on the file, so a
    // read-only save must not stop the deletion.
    fs::permissions(user / "a.sav", fs::perms::owner_read);
    fs::create_directory_symlink(m_docs, user / "link");  // a link is removed, not followed
    WriteBytes(m_docs / "keep", "k", 1);

    MC_SetRootPath("user-gone");
    // A path that climbs out and a full path are both refused with a name error. A null path means
    // the root folder itself, which is what the next successful call removes.
    EXPECT_EQ(MC_DeleteDir("../../..", UserGetMemcardSlot()), MCEC_INVALIDFILENAME);
    EXPECT_EQ(MC_DeleteDir(m_docs.c_str(), UserGetMemcardSlot()), MCEC_INVALIDFILENAME);
    EXPECT_EQ(MC_DeleteDir(nullptr, UserGetMemcardSlot()), MCEC_OK);
    EXPECT_FALSE(fs::exists(user));
    EXPECT_TRUE(fs::exists(m_docs / "keep"));
    EXPECT_TRUE(fs::is_directory(Base()));

    fs::create_directories(user);
    PlatStorageInjectFault(PLAT_FAULT_DELETE, 0, 1);
    EXPECT_NE(MC_DeleteDir(nullptr, UserGetMemcardSlot()), MCEC_OK);
    EXPECT_TRUE(fs::exists(user));
}

TEST_F(MemcardTest, ACardWithoutASaveFolderReadsAsAbsent)
{
    // The fault has to be in place before MemcardInit runs, which could otherwise make the removed
    // folder again and find a usable card.
    PlatStorageInjectFault(PLAT_FAULT_MAKEDIR, 0, -1);
    fs::remove_all(m_docs / "Quillary");
    EXPECT_NE(MemcardInit(), 0);
    // From here folders could be made again, so their absence at the end shows that the create
    // flow stopped by itself and was not merely blocked by the fault.
    PlatStorageClearFaults();
    EXPECT_STREQ(MC_GetBaseFolder(), "");
    EXPECT_STREQ(MC_GetRootPath(), "");
    EXPECT_EQ(UserCheckMemcard(), USER_ERR_NO_CARD);
    // The create flow then says so and writes nothing anywhere.
    EXPECT_EQ(UserCreateProfile("Bob"), 0);
    EXPECT_TRUE(PromptShown("no hard drive."));
    EXPECT_FALSE(fs::exists(m_docs / "Quillary"));
    EXPECT_EQ(StorageDoubles().iPauses, StorageDoubles().iResumes);
}

}  // namespace
