// Saved data: the memory-card shaped storage layer (MC_*), user profiles (the profile
// record, the list of up to four loaded users, MemcardInit and the create and delete
// flows), and the save slots, roster file and autosave of each user's folder.
//
// On this machine the "card" is the folder "<documents>/Quillary/Tarnvale/". Each user has
// a folder "user-<name>" in it holding the profile file (named like the folder), eight
// save slots "user01.sav".."user08.sav" and "roster.pak". The stored records below are
// file formats: fixed widths, little-endian, sizes and offsets checked at compile time.
// Every file read is checked for size, version and contents before anything of it is
// used; every file written is written beside the old one and renamed over it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/tournament/tournament.h"

// =======================================================================================
// The storage layer
// =======================================================================================

// Error codes of the layer (any positive value also counts as MCEC_OK).
enum : int32_t {
    MCEC_OK = 0,
    MCS_NEWFORMATTEDCARD = -1,
    MCEC_CARDUNFORMATTED = -2,
    MCEC_INSUFFICIENTSPACE = -3,   // a write ran out of room
    MCEC_INVALIDFILENAME = -4,     // no such file, or a name or mode the layer refuses
    MCEC_FILELREADYOPEN = -5,
    MCEC_ENTRIESREMAIN = -6,
    MCEC_MAXFILESOPEN = -7,
    MCEC_FAILREPLACE = -8,         // a finished file could not take the old one's place
    MCEC_CARDUNDETECTED = -10,     // any other failure to reach the files; -11..-99 read as this
    MCEC_MCINITUNEXECUTED = -100,
    MCEC_INITIALIZATIONFAILED = -101,
    MCEC_MCSERVIRXISOLD = -120,
    MCEC_MCMANIRXISOLD = -121,
    MCEC_PROCESSUNREGISTERED = -200,
    MCEC_ABORT = -1000,
    MCEC_ROOTPATHEMPTY = -1001,
    MCEC_GAMETITLEEMPTY = -1002
};

// Prompt ids of MC_GetMessageText.
enum : int32_t {
    MCMSG_CARD_FULL = 0,
    MCMSG_USES_CARD = 1,
    MCMSG_NO_SPACE_BOOT = 2,
    MCMSG_AUTOSAVE_CAUTION = 3,
    MCMSG_UNFORMATTED_FORMAT = 4,
    MCMSG_NO_SPACE = 5,
    MCMSG_NO_CARD = 6,
    MCMSG_SAVING = 7,
    MCMSG_AUTOSAVING = 8,
    MCMSG_OVERWRITE = 9,
    MCMSG_SAVE_FAILED = 10,
    MCMSG_SAVE_OK = 11,
    MCMSG_CANCEL_SAVE = 12,
    MCMSG_NO_SAVE_DATA = 14,
    MCMSG_NO_SAVE_DATA_2 = 15,
    MCMSG_NO_CARD_2 = 16,
    MCMSG_LOAD_FAILED = 17,
    MCMSG_LOADING = 19,
    MCMSG_AUTOLOADING = 20,
    MCMSG_LOAD_OK = 21,
    MCMSG_LOAD_THIS = 22,
    MCMSG_CANCEL_LOAD = 23,
    MCMSG_FORMAT_SURE = 24,
    MCMSG_FORMATTING = 25,
    MCMSG_FORMAT_OK = 26,
    MCMSG_FORMAT_FAILED = 27,
    MCMSG_DELETING = 28,
    MCMSG_DELETE_OK = 29,
    MCMSG_DELETE_FAILED = 30,
    MCMSG_DELETE_SAVE = 31,
    MCMSG_DELETE_USER = 32,
    MCMSG_CHECKING = 33,
    MCMSG_UNFORMATTED_INSERT = 34
};

constexpr int32_t kMemcardPresent = 2;             // card kind of a present card
constexpr int32_t kMemcardFreeSpace = 8388608;     // what the card query reports
constexpr int32_t kMemcardRequiredKb = 3835;       // what the game needs
constexpr int kMemcardDirEntries = 20;
constexpr int kMemcardDirNameSize = 64;
constexpr int kMemcardBaseSize = 1024;
constexpr int kMemcardMessageSize = 512;
constexpr int kMemcardIcons = 3;
constexpr int kMemcardMakeDirTries = 5;            // attempts before a folder counts as failed

// The card slot the profile and save code works on.
struct S_MemcardSlot {
    int32_t iCardKind;    // kMemcardPresent when present
    int32_t iFreeSpace;
    int32_t bFormatted;
    int32_t iPort;
    int32_t iSlot;
};
static_assert(sizeof(S_MemcardSlot) == 20);

// An open file of the layer.
struct PlatStorageFile;
struct S_MemcardFile {
    S_MemcardSlot sSlot;
    int32_t iError;          // the layer's result when the file was opened
    int32_t bOpen;
    PlatStorageFile* psFile;
};

// Clears the layer's state; 0.
int MC_Init(void);
// Sets the base folder: the documents folder followed by pszGameFolder ("Quillary\Tarnvale"),
// making every folder along the way. 0, or the layer's error when a folder cannot be made
// (the base folder then stays empty and the card reads as absent).
int MC_SetBaseFolder(const char* pszGameFolder);
const char* MC_GetBaseFolder(void);
// The root becomes base folder + pszFolder + separator.
void MC_SetRootPath(const char* pszFolder);
const char* MC_GetRootPath(void);
// The requested path: the folder last given to MC_SetRootPath (also the profile's file name).
const char* MC_GetRequestedPath(void);
// Make the root, or the start-up folder, the process's working folder.
void MC_EnterPath(void);
void MC_ExitPath(void);

// Opens pszName inside the root (a name holding ':' or starting with '/' is a full path).
// Modes "rb", "rb+", "wb", "wb+" only; a file opened with "wb"/"wb+" replaces the old one
// only when MC_Close finds every write good. NULL on failure (the last error tells why).
S_MemcardFile* MC_Open(const char* pszName, const char* pszMode, const S_MemcardSlot* psSlot);
// Read, write and flush: MCEC_OK when every item moved, else the failure's code (a short
// read also fails). A NULL file gives -1.
int MC_Read(void* pBuffer, size_t uSize, size_t uCount, S_MemcardFile* psFile);
int MC_Write(const void* pBuffer, size_t uSize, size_t uCount, S_MemcardFile* psFile);
int MC_Flush(S_MemcardFile* psFile);
// Closes and frees the handle; MCEC_OK when nothing failed (for a written file: the new
// data is in place), else the failure's code. NULL gives -1.
int MC_Close(S_MemcardFile* psFile);
// Writes the buffer whole as the requested path inside the root (made when missing);
// 1 when it is on the disk, else 0.
int MC_WriteFile(const void* pBuffer, size_t uSize, const S_MemcardSlot* psSlot);

// Lists the base folder + pszFolder into the directory table (at most 20 names matching
// pszPattern, "*" for all, in the system's order); MCEC_OK, -10 for a NULL slot.
int MC_GetDir(const S_MemcardSlot* psSlot, const char* pszFolder, const char* pszPattern);
// Name i of the directory table; NULL for i outside 0..19 ("" for an unused entry).
const char* MC_GetDirEntry(int iIndex);
// Makes the folder (a bounded number of attempts); MCEC_OK or the failure's code.
int MC_MakeDir(const char* pszPath, const S_MemcardSlot* psSlot);
// Deletes the folder pszPath inside the root and everything in it; NULL or "" is the root
// itself. Only folders below the base folder are ever removed.
int MC_DeleteDir(const char* pszPath, const S_MemcardSlot* psSlot);
// Makes the folder (inside the root) the working folder, creating it when bCreate is set.
int MC_ChangeDir(const char* pszPath, const S_MemcardSlot* psSlot, int bCreate);
// Fills the slot record: present, formatted, kMemcardFreeSpace; a card whose base folder
// could not be made reads as absent. MCEC_OK, -10 for NULL.
int MC_GetCardInfo(S_MemcardSlot* psSlot);

int MC_GetLastError(void);
void MC_SetLastError(int iCode);
const char* MC_GetErrorName(int iCode);
// The prompt text of a message id (the game title put in for id 3); "" for others.
const char* MC_GetMessageText(int iId, const S_MemcardSlot* psSlot);

// The card's title, icons, required space and mode.
void MC_SetGameTitle(const char* pszTitle);
const char* MC_GetGameTitle(void);
void MC_SetIcon(int iIndex, const char* pszDescription, const char* pszFileName);
void MC_SetRequiredSpace(int32_t iKilobytes);
int32_t MC_GetRequiredSpace(void);
void MC_SetCardMode(int32_t iMode);
// Program end: drops the layer's pending-write state.
void MC_Shutdown(void);

// =======================================================================================
// User profiles
// =======================================================================================

constexpr int32_t kUserProfileVersion = 18;
constexpr int kUserNameSize = 16;          // bytes, terminated: 15 characters at most
constexpr int kUserSlots = 4;
constexpr int kUserNone = 4;               // current index when no user is current
constexpr int kUserControlMaps = 4;
constexpr int kUserControlFunctions = 20;
constexpr int kUserDifficulties = 3;
constexpr int kUserCustomFields = 7;
constexpr int kUserCustomGrids = 5;
constexpr int kUserCustomGridBytes = 9;
constexpr int kUserPendingNameSize = 32;
constexpr int kUserPendingDescSize = 128;

// Option bits of m_uOptions.
enum : uint32_t {
    USER_OPT_VIEW_CPU_MATCHES = 0x1,
    USER_OPT_WEATHER = 0x2,
    USER_OPT_INJURIES = 0x4,
    USER_OPT_AUTOSAVE = 0x8,
    USER_OPT_VIBRATION = 0x10,
    USER_OPT_MUSIC = 0x20,
    USER_OPT_EFFECTS = 0x40,
    USER_OPT_SECOND_SPEED = 0x1000,
    USER_OPT_MANUAL_FIELDING_0 = 0x2000,
    USER_OPT_MANUAL_FIELDING_1 = 0x4000,
    USER_OPT_MANUAL_FIELDING = 0x8000,
    // What the defaults record starts with.
    USER_OPT_DEFAULTS = 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x800 | 0x1000 |
                        0x20000
};

// Hall-of-fame formats (the order of the four blocks).
enum : int { USER_HOF_TEST = 0, USER_HOF_ODI = 1, USER_HOF_FIRST_CLASS = 2, USER_HOF_ONE_DAY = 3 };

// S_CricketUserRecord and S_PartnershipRecord are the competition's record entries
// (lib/tournament/tournament.h); the hall of fame keeps its bests in the same form.

// The user's team results of one format and difficulty.
struct S_HofTeamRecord {
    int32_t m_iMatches;
    int32_t m_iWins;
    int32_t m_iTies;
    int32_t m_iLosses;
    uint16_t m_ausTotals[4];   // innings totals of 100, 200, 300 and 400 or more
    S_CricketUserRecord m_asRecords[8];   // USERTEAM_* order
};
static_assert(sizeof(S_HofTeamRecord) == 248);
static_assert(offsetof(S_HofTeamRecord, m_ausTotals) == 16);
static_assert(offsetof(S_HofTeamRecord, m_asRecords) == 24);

// The records of S_HofTeamRecord; each value is runs or a margin in runs.
enum : int {
    USERTEAM_HIGHEST_TOTAL = 0,
    USERTEAM_HIGHEST_BATTING_FIRST = 1,
    USERTEAM_HIGHEST_BATTING_SECOND = 2,
    USERTEAM_LOWEST_AGAINST = 3,
    USERTEAM_BIGGEST_WIN_BATTING_FIRST = 4,
    USERTEAM_BIGGEST_WIN_BATTING_SECOND = 5,
    USERTEAM_NARROWEST_WIN_BATTING_FIRST = 6,
    USERTEAM_NARROWEST_WIN_BATTING_SECOND = 7
};

constexpr int kHofBattingRecords = 7;
constexpr int kHofBowlingRecords = 6;
constexpr int kHofPartnerships = 10;

// A hall-of-fame block of one format: per difficulty the batting bests, the bowling and
// fielding bests, the team results and the ten partnerships by wicket (first wicket first).
struct S_HofRecords {
    S_CricketUserRecord m_asBatting[kUserDifficulties][kHofBattingRecords];
    S_CricketUserRecord m_asBowling[kUserDifficulties][kHofBowlingRecords];
    S_HofTeamRecord m_asTeam[kUserDifficulties];
    S_PartnershipRecord m_asPartnerships[kUserDifficulties][kHofPartnerships];
};
static_assert(sizeof(S_HofRecords) == 2796);
static_assert(offsetof(S_HofRecords, m_asBatting[1]) == 196);
static_assert(offsetof(S_HofRecords, m_asBowling) == 588);
static_assert(offsetof(S_HofRecords, m_asBowling[1]) == 588 + 168);
static_assert(offsetof(S_HofRecords, m_asTeam) == 1092);
static_assert(offsetof(S_HofRecords, m_asPartnerships) == 1836);
static_assert(offsetof(S_HofRecords, m_asPartnerships[1]) == 1836 + 320);

struct S_UserChallenge {
    uint32_t m_uChallengeFlags;  // batting feats bits 0-9, bowling feats bits 20-25
    uint32_t m_uChallengeExtra;
};

// Trophies of one difficulty: one bit per competition won, and win counts per competition.
struct S_UserTrophies {
    uint32_t m_uTrophyFlags;
    uint8_t m_aucWinCounts[24];
};
static_assert(sizeof(S_UserTrophies) == 28);

// The competitions that can be won (trophy bits 1 to 22).
constexpr uint32_t kUserAllTrophies = 0x007ffffeu;
// Challenge bits that make up the full set.
constexpr uint32_t kUserAllChallenges = 0x3ffu | (0x3fu << 20);

struct S_UserProfile {
    char m_szName[kUserNameSize];
    int32_t m_bInUse;
    int32_t m_iVersion;
    uint32_t m_uOptions;
    int32_t m_iEffectsLevel;   // 0..10
    int32_t m_iDifficulty;     // 0 easy, 1 medium, 2 hard
    uint8_t m_aucKept36[8];
    uint16_t m_ausVolume[3];   // 0..4096
    uint8_t m_aucKept50[2];
    int32_t m_iCameraBatting;
    int32_t m_iCameraFielding;
    int32_t m_aaiControlMaps[kUserControlMaps][kUserControlFunctions];  // 0 keyboard, 1-3 pads
    uint8_t m_aucPadMap[4];    // control map of each controller slot
    uint8_t m_aucKept384[4];
    S_HofRecords m_asHallOfFame[4];  // test, one-day international, first class, one day
    uint32_t m_auVictoryFlagsTest[kUserDifficulties];
    uint32_t m_auVictoryFlagsOdi[kUserDifficulties];
    uint32_t m_auVictoryFlagsFirstClass[kUserDifficulties][2];
    uint32_t m_auVictoryFlagsOneDay[kUserDifficulties][2];
    S_UserChallenge m_asChallenges[kUserDifficulties];
    S_UserTrophies m_asTrophies[kUserDifficulties];
    uint8_t m_aucCustomFields[kUserCustomFields][kUserCustomGrids][kUserCustomGridBytes];
    uint8_t m_ucKept12067;
};
static_assert(sizeof(S_UserProfile) == 12068, "the profile file");
static_assert(offsetof(S_UserProfile, m_bInUse) == 16);
static_assert(offsetof(S_UserProfile, m_iVersion) == 20);
static_assert(offsetof(S_UserProfile, m_uOptions) == 24);
static_assert(offsetof(S_UserProfile, m_iEffectsLevel) == 28);
static_assert(offsetof(S_UserProfile, m_iDifficulty) == 32);
static_assert(offsetof(S_UserProfile, m_ausVolume) == 44);
static_assert(offsetof(S_UserProfile, m_iCameraBatting) == 52);
static_assert(offsetof(S_UserProfile, m_iCameraFielding) == 56);
static_assert(offsetof(S_UserProfile, m_aaiControlMaps) == 60);
static_assert(offsetof(S_UserProfile, m_aucPadMap) == 380);
static_assert(offsetof(S_UserProfile, m_asHallOfFame) == 388);
static_assert(offsetof(S_UserProfile, m_asHallOfFame[1]) == 3184);
static_assert(offsetof(S_UserProfile, m_asHallOfFame[2]) == 5980);
static_assert(offsetof(S_UserProfile, m_asHallOfFame[3]) == 8776);
static_assert(offsetof(S_UserProfile, m_auVictoryFlagsTest) == 11572);
static_assert(offsetof(S_UserProfile, m_auVictoryFlagsOdi) == 11584);
static_assert(offsetof(S_UserProfile, m_auVictoryFlagsFirstClass) == 11596);
static_assert(offsetof(S_UserProfile, m_auVictoryFlagsOneDay) == 11620);
static_assert(offsetof(S_UserProfile, m_asChallenges) == 11644);
static_assert(offsetof(S_UserProfile, m_asTrophies) == 11668);
static_assert(offsetof(S_UserProfile, m_aucCustomFields) == 11752);
static_assert(offsetof(S_UserProfile, m_ucKept12067) == 12067);

struct S_UserProfileList;

// The list's operations, in their fixed order; all code reaches the list through them.
struct S_UserListOps {
    int (*pfnCount)(S_UserProfileList* psList);
    void (*pfnAdd)(S_UserProfileList* psList, const S_UserProfile* psProfile);
    void (*pfnRemove)(S_UserProfileList* psList, const char* pszName);
    int (*pfnClear)(S_UserProfileList* psList);
    S_UserProfile* (*pfnCurrent)(S_UserProfileList* psList);
    void (*pfnSelect)(S_UserProfileList* psList, const char* pszName);
    S_UserProfile* (*pfnFind)(S_UserProfileList* psList, const char* pszName);
};

struct S_UserProfileList {
    S_UserProfile asProfiles[kUserSlots + 1];  // user slots 0..3, then the defaults record
    int32_t iCount;
    int32_t iCurrent;                          // 0..3, kUserNone for none
    char szPendingName[kUserPendingNameSize];  // the user the create, delete and save flows work on
    char szPendingDescription[kUserPendingDescSize];
    int32_t iPendingSlot;
    S_UserListOps sOps;
};

// The one profile list.
S_UserProfileList* UserGetProfileList(void);
S_MemcardSlot* UserGetMemcardSlot(void);

void UserListInit(S_UserProfileList* psList);
int UserListCount(S_UserProfileList* psList);
void UserListAdd(S_UserProfileList* psList, const S_UserProfile* psProfile);
void UserListRemove(S_UserProfileList* psList, const char* pszName);
int UserListClear(S_UserProfileList* psList);
S_UserProfile* UserListCurrent(S_UserProfileList* psList);
void UserListSelect(S_UserProfileList* psList, const char* pszName);
S_UserProfile* UserListFind(S_UserProfileList* psList, const char* pszName);

// The current profile, the defaults record when no user is current; never NULL.
S_UserProfile* UserGetCurrent(void);
S_UserProfile* UserFind(const char* pszName);
void UserSelect(const S_UserProfile* psProfile);
// Record i (0..4; others give NULL).
S_UserProfile* UserGetSlot(int iIndex);
void UserClearCurrent(void);
int UserIsNoneCurrent(void);
// "user-" followed by the name, in a buffer of the list (valid until the next call).
const char* UserFolderName(const char* pszName);
int UserSetRootForProfile(const S_UserProfile* psProfile);
int UserFolderExists(const char* pszName);
int UserGetFreeSpace(void);
void UserSetDefaultControls(void);
void UserResetCustomFields(void);
int UserHasAllChallenges(void);
int UserHasAllTrophies(void);
int UserProfileVersionIsCurrent(int iVersion);
// 1 when the name can name a user and a folder: 1 to 15 characters, none of them a path
// separator, ':', a control character or a leading '.'.
int UserNameIsValid(const char* pszName);

// Starts the storage layer and the profile list; 0, or the layer's last error.
int MemcardInit(void);
void UserReloadProfiles(void);
int UserCreateProfile(const char* pszName);
int UserCreateProfileNoConfirm(const char* pszName);
void UserDeleteProfile(const char* pszName);
int UserDeleteFiles(void);
int UserPollMemcard(void);
// Checks a profile read from a file; repairs settings out of range. 1 when it can be used.
int UserProfileCheck(S_UserProfile* psProfile, const char* pszWho);

// =======================================================================================
// Save slots, roster and autosave
// =======================================================================================

constexpr int32_t kUserSaveVersion = 18;
constexpr int kUserSaveSlots = 8;
constexpr int kUserSaveDescriptionSize = 128;
constexpr int kGameAudioStateBytes = 68;
constexpr const char* kUserRosterFileName = "roster.pak";

// Results of the save flows.
enum : int32_t {
    USER_SAVE_OK = 0,
    USER_SAVE_MID_MATCH = 1,
    USER_ERR_FILE = -1003,            // open, read or write failed, a bad kind, or declined
    USER_ERR_CARD = -2000,
    USER_ERR_NO_CARD = -2001,
    USER_CARD_NEW = -2002,
    USER_CARD_UNFORMATTED = -2003,
    USER_ERR_VERSION = -3000
};

// Kinds of a save block.
enum : int32_t { USER_SAVE_KIND_BETWEEN = 0, USER_SAVE_KIND_IN_MATCH = 1 };

struct S_UserSaveBlock {
    char m_szDescription[kUserSaveDescriptionSize];
    int32_t m_iKind;
    CRICKETPLAYER m_asPlayers[kPlayerDbCount];
    CRICKETTEAMLIST m_asTeamLists[kTeamCount];
    CRICKETTOURNAMENT m_sTournament;
    CRICKETMATCH m_sMatch;
    int32_t m_iVersion;
    uint8_t m_aucAudioState[kGameAudioStateBytes];
};
static_assert(sizeof(S_UserSaveBlock) == 1028028, "a save slot file");
static_assert(offsetof(S_UserSaveBlock, m_iKind) == 128);
static_assert(offsetof(S_UserSaveBlock, m_asPlayers) == 132);
static_assert(offsetof(S_UserSaveBlock, m_asTeamLists) == 556932);
static_assert(offsetof(S_UserSaveBlock, m_sTournament) == 761172);
static_assert(offsetof(S_UserSaveBlock, m_sMatch) == 893224);
static_assert(offsetof(S_UserSaveBlock, m_iVersion) == 1027956);
static_assert(offsetof(S_UserSaveBlock, m_aucAudioState) == 1027960);

struct S_UserRoster {
    CRICKETPLAYER m_asPlayers[kPlayerDbCount];
    CRICKETTEAMLIST m_asTeamLists[kTeamCount];
};
static_assert(sizeof(S_UserRoster) == 761040, "roster.pak");
static_assert(offsetof(S_UserRoster, m_asTeamLists) == 556800);

// "user01.sav".."user08.sav" for slots 0..7, "user09.sav" for any other number.
const char* UserSaveFileName(int iSlot);
int UserCheckMemcard(void);
void UserBootCheck(void);
int UserCreateFiles(void);
int UserWriteSave(void);
int UserWriteMatchSave(void);
int UserReadSave(void);
int UserReadSaveFromPack(const char* pszPath);
int UserReadRoster(void);
int UserLoadRoster(int bAutoload);
void UserGetSaveSlotText(int iSlot, char* pszBuffer, int iSize);
int UserSaveSlot(int iSlot, const char* pszSlotText, const char* pszDescription);
int UserSaveSlotInMatch(int iSlot, const char* pszSlotText, const char* pszDescription);
int UserLoadSlot(int iSlot, const char* pszSlotText);
int UserWriteProfile(void);
int UserWriteRoster(void);
// 0 saves the current profile, 1 the roster; any other kind does nothing. 0 when the data
// is saved or nothing was to be done, USER_ERR_FILE when the user went on without it.
int UserAutosave(int iKind);
// Checks a save block read from a file before anything of it is used: USER_SAVE_OK,
// USER_ERR_FILE (a kind other than 0 or 1, or a database that does not hold together) or
// USER_ERR_VERSION, with a log line naming pszWho.
int UserSaveBlockCheck(S_UserSaveBlock* psBlock, const char* pszWho);
// Fills the block from the live game as the save writer stores it: the competition (its
// tables bound first), the player database and team lists, the match record and, for a
// save in a match, the match's pads, resume point and audio state.
void UserFillSaveBlock(S_UserSaveBlock* psBlock, int iKind, const char* pszDescription);
