// User profiles: the list of loaded users with its defaults record, start-up of the
// storage layer, the rescan of the user folders and the create and delete flows.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/sound/sound.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/system/storage/storage_local.h"
#include "lib/tournament/tournament.h"

namespace {

// Zero until UserListInit runs, so UserGetCurrent, UserFind and UserSelect test its function
// pointers before calling through them. The record at kUserNone holds the defaults and serves as
// the current one when nobody is selected.
S_UserProfileList s_sList;
S_MemcardSlot s_sSlot;
char s_szFolderName[256];
// Card status seen by the previous UserPollMemcard call; a poll reports only a difference from it.
int s_iLastPoll;

constexpr const char* kGameFolder = "Quillary\\Tarnvale";
constexpr const char* kIconFile = "cricket.ico";

// Never returns null: an index outside 0 to kUserNone is put back to kUserNone in the list itself.
// With iCurrent at -1, for example, the caller gets the defaults record, and later reads of
// iCurrent see kUserNone.
S_UserProfile* CurrentRecord(S_UserProfileList* psList)
{
    if (psList->iCurrent < 0 || psList->iCurrent > kUserNone)
        psList->iCurrent = kUserNone;
    return &psList->asProfiles[psList->iCurrent];
}

}  // namespace

S_UserProfileList* UserGetProfileList(void)
{
    return &s_sList;
}

S_MemcardSlot* UserGetMemcardSlot(void)
{
    return &s_sSlot;
}

// ---------------------------------------------------------------------------------------
// The list

int UserListCount(S_UserProfileList* psList)
{
    return psList ? psList->iCount : -1;
}

// Copies the profile into the first free slot. A full list or a name already present leaves the
// list as it was, and the caller is not told.
void UserListAdd(S_UserProfileList* psList, const S_UserProfile* psProfile)
{
    if (!psList || !psProfile || psList->iCount > kUserSlots - 1)
        return;
    // The name is searched for through a bounded copy, since the caller's field may lack a
    // terminator.
    char szName[kUserNameSize];
    UserCopyText(szName, sizeof(szName), psProfile->m_szName);
    if (UserListFind(psList, szName))
        return;
    for (int i = 0; i < kUserSlots; ++i) {
        S_UserProfile* psSlot = &psList->asProfiles[i];
        if (psSlot->m_bInUse)
            continue;
        *psSlot = *psProfile;
        // The raw copy may bring in an unterminated name; the comparisons in the other list
        // functions rely on the terminator.
        psSlot->m_szName[kUserNameSize - 1] = '\0';
        psSlot->m_bInUse = 1;
        ++psList->iCount;
        return;
    }
}

// Frees the slot without moving the others, so the indices of the remaining users, iCurrent among
// them, stay valid. Gaps are filled again by UserListAdd.
void UserListRemove(S_UserProfileList* psList, const char* pszName)
{
    if (!psList || !pszName || psList->iCount <= 0)
        return;
    for (int i = 0; i < kUserSlots; ++i) {
        S_UserProfile* psSlot = &psList->asProfiles[i];
        if (!psSlot->m_bInUse)
            continue;
        // Only the user removed stops being current: a failed creation removes a name that
        // was never added, and must not log the current user out on its way.
        if (UserNameCompare(psSlot->m_szName, pszName) == 0) {
            if (psList->iCurrent == i)
                psList->iCurrent = kUserNone;
            memset(psSlot, 0, sizeof(*psSlot));
            --psList->iCount;
            return;
        }
    }
}

// Leaves iCurrent alone, so a caller has to reset it, as UserReloadProfiles does. Pointers
// obtained earlier from UserListFind or UserListCurrent then refer to zeroed records.
int UserListClear(S_UserProfileList* psList)
{
    if (!psList)
        return 0;
    for (int i = 0; i < kUserSlots; ++i) {
        if (psList->asProfiles[i].m_bInUse)
            --psList->iCount;
        memset(&psList->asProfiles[i], 0, sizeof(S_UserProfile));
    }
    if (psList->iCount < 0)
        psList->iCount = 0;
    return 0;
}

S_UserProfile* UserListCurrent(S_UserProfileList* psList)
{
    return psList ? CurrentRecord(psList) : NULL;
}

// Makes the named user current and points the storage root at that user's folder, so that the two
// change together. An empty or unknown name changes neither.
void UserListSelect(S_UserProfileList* psList, const char* pszName)
{
    if (!psList || !pszName || !pszName[0])
        return;
    for (int i = 0; i < kUserSlots; ++i) {
        S_UserProfile* psSlot = &psList->asProfiles[i];
        if (psSlot->m_bInUse && UserNameCompare(psSlot->m_szName, pszName) == 0) {
            psList->iCurrent = i;
            MC_SetRootPath(UserFolderName(psSlot->m_szName));
            return;
        }
    }
}

S_UserProfile* UserListFind(S_UserProfileList* psList, const char* pszName)
{
    if (!psList || !pszName || psList->iCount <= 0)
        return NULL;
    for (int i = 0; i < kUserSlots; ++i) {
        S_UserProfile* psSlot = &psList->asProfiles[i];
        if (psSlot->m_bInUse && UserNameCompare(psSlot->m_szName, pszName) == 0)
            return psSlot;
    }
    return NULL;
}

void UserListInit(S_UserProfileList* psList)
{
    if (!psList)
        return;
    // Wipes the users and the defaults record too, so defaults have to be written after this call,
    // as MemcardInit does.
    memset(psList, 0, sizeof(*psList));
    psList->sOps.pfnCount = UserListCount;
    psList->sOps.pfnAdd = UserListAdd;
    psList->sOps.pfnRemove = UserListRemove;
    psList->sOps.pfnClear = UserListClear;
    psList->sOps.pfnCurrent = UserListCurrent;
    psList->sOps.pfnSelect = UserListSelect;
    psList->sOps.pfnFind = UserListFind;
    // After the memset the index is 0, which would make the empty first slot current.
    psList->iCurrent = kUserNone;
}

// ---------------------------------------------------------------------------------------
// The current user

S_UserProfile* UserGetCurrent(void)
{
    // MemcardInit may have returned before setting up the list, or not have run yet. Initialising
    // here keeps the result non-null, though the defaults are then all zero.
    if (!s_sList.sOps.pfnCurrent)
        UserListInit(&s_sList);
    return s_sList.sOps.pfnCurrent(&s_sList);
}

S_UserProfile* UserFind(const char* pszName)
{
    return s_sList.sOps.pfnFind ? s_sList.sOps.pfnFind(&s_sList, pszName) : NULL;
}

// Only the name is taken from the argument, so it may be a copy outside the list; the record that
// becomes current is the list's own with that name.
void UserSelect(const S_UserProfile* psProfile)
{
    if (!psProfile || !s_sList.sOps.pfnSelect)
        return;
    char szName[kUserNameSize];
    UserCopyText(szName, sizeof(szName), psProfile->m_szName);
    s_sList.sOps.pfnSelect(&s_sList, szName);
}

// Accepts kUserNone as well, which gives the defaults record. A free slot is returned like a used
// one, so callers have to look at m_bInUse themselves.
S_UserProfile* UserGetSlot(int iIndex)
{
    if (iIndex < 0 || iIndex > kUserNone)
        return NULL;
    return &s_sList.asProfiles[iIndex];
}

void UserClearCurrent(void)
{
    s_sList.iCurrent = kUserNone;
}

int UserIsNoneCurrent(void)
{
    return s_sList.iCurrent == kUserNone ? 1 : 0;
}

// The result lives in one shared buffer that the next call overwrites; copy it if it must last, as
// UserFolderTaken does. A null name gives the bare prefix.
const char* UserFolderName(const char* pszName)
{
    snprintf(s_szFolderName, sizeof(s_szFolderName), "%s%s",
             FeStringsGetString(FESTR_USER_PREFIX), pszName ? pszName : "");
    return s_szFolderName;
}

// Moves the storage root without changing the current user, and the profile need not be in the
// list. UserSelect does both.
int UserSetRootForProfile(const S_UserProfile* psProfile)
{
    if (!psProfile)
        return 0;
    char szName[kUserNameSize];
    UserCopyText(szName, sizeof(szName), psProfile->m_szName);
    MC_SetRootPath(UserFolderName(szName));
    return 1;
}

int UserFolderExists(const char* pszName)
{
    if (!pszName || !pszName[0])
        return 0;
    MC_GetDir(&s_sSlot, "", "*");
    char szWanted[kUserPendingNameSize];
    UserCopyText(szWanted, sizeof(szWanted), pszName);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 0x7f can give.
    for (char* p = szWanted; *p; ++p)
        *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    const char* pszPrefix = FeStringsGetString(FESTR_USER_PREFIX);
    for (int i = 0; i < kMemcardDirEntries; ++i) {
        char szEntry[32];
        UserCopyText(szEntry, sizeof(szEntry), MC_GetDirEntry(i));
        // Tested before the entry is lowered, so the prefix must match in its own case while the
        // name matches in either.
        if (!strstr(szEntry, pszPrefix))
            continue;
        for (char* p = szEntry; *p; ++p)
            *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
        if (strstr(szEntry, szWanted))
            return 1;
    }
    return 0;
}

// The value returned is the status code from MC_GetCardInfo, the same one UserPollMemcard
// compares, not an amount of space. CreateFlow reads the amount from s_sSlot.iFreeSpace.
int UserGetFreeSpace(void)
{
    return MC_GetCardInfo(&s_sSlot);
}

// Writes into the current record, which is the defaults record when nobody is selected. Map 0 is
// the keyboard and the maps from 1 up share one pad layout. Entry 8 of each map is left as it was.
void UserSetDefaultControls(void)
{
    static const int32_t s_aiKeyboard[] = {17, 31, 32, 30, 42, 29, 57, 157};
    static const int32_t s_aiPad[] = {1, 0, 2, 3, 4, 6, 5, 7};
    S_UserProfile* psProfile = UserGetCurrent();
    for (int f = 0; f < 8; ++f) {
        psProfile->m_aaiControlMaps[0][f] = s_aiKeyboard[f];
        for (int m = 1; m < kUserControlMaps; ++m)
            psProfile->m_aaiControlMaps[m][f] = s_aiPad[f];
    }
    psProfile->m_aaiControlMaps[0][9] = 1;  // Esc
    for (int i = 0; i < 4; ++i)
        psProfile->m_aucPadMap[i] = static_cast<uint8_t>(i);
}

void UserResetCustomFields(void)
{
    S_UserProfile* psProfile = UserGetCurrent();
    for (int f = 0; f < kUserCustomFields; ++f)
        for (int g = 0; g < kUserCustomGrids; ++g)
            FieldSettingInitCustomDefault(psProfile->m_aucCustomFields[f][g]);
}

// The full set has to be reached within a single difficulty: half the flags in one and the other
// half in another do not add up.
int UserHasAllChallenges(void)
{
    const S_UserProfile* psProfile = UserGetCurrent();
    for (int d = 0; d < kUserDifficulties; ++d)
        if ((psProfile->m_asChallenges[d].m_uChallengeFlags & kUserAllChallenges) ==
            kUserAllChallenges)
            return 1;
    return 0;
}

int UserHasAllTrophies(void)
{
    const S_UserProfile* psProfile = UserGetCurrent();
    for (int d = 0; d < kUserDifficulties; ++d)
        if ((psProfile->m_asTrophies[d].m_uTrophyFlags & kUserAllTrophies) == kUserAllTrophies)
            return 1;
    return 0;
}

int UserProfileVersionIsCurrent(int iVersion)
{
    return iVersion == kUserProfileVersion ? 1 : 0;
}

// The name becomes part of a folder name, so path separators, wildcards and control characters are
// refused, as is a leading dot. The length must stay below kUserNameSize to leave room for the
// terminator. Spaces are allowed.
int UserNameIsValid(const char* pszName)
{
    if (!pszName || !pszName[0] || pszName[0] == '.')
        return 0;
    const size_t uLength = strlen(pszName);
    if (uLength >= static_cast<size_t>(kUserNameSize))
        return 0;
    for (const char* p = pszName; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c > 0x7e || strchr("/\\:*?\"<>|", c))
            return 0;
    }
    return 1;
}

// Returns 0 for a record that must not be used, and 1 for one that is usable, possibly after
// repair in place. The repairs change only the copy in memory.
int UserProfileCheck(S_UserProfile* psProfile, const char* pszWho)
{
    if (!psProfile)
        return 0;
    // The terminator is looked for first because UserNameIsValid calls strlen, which would run
    // past the field without one.
    if (!memchr(psProfile->m_szName, '\0', sizeof(psProfile->m_szName)) ||
        !UserNameIsValid(psProfile->m_szName)) {
        LogPrintf("(%s) : Error : the profile's name is not a user name\n", pszWho);
        return 0;
    }
    if (!UserProfileVersionIsCurrent(psProfile->m_iVersion)) {
        LogPrintf("(%s) : Error : profile %s has version %d\n", pszWho, psProfile->m_szName,
                  static_cast<int>(psProfile->m_iVersion));
        return 0;
    }
    // Settings other code uses as indices or levels: out of range they are put back to
    // their defaults rather than losing the user's records.
    if (psProfile->m_iDifficulty < 0 || psProfile->m_iDifficulty >= kUserDifficulties) {
        LogPrintf("(%s) : profile %s : difficulty %d reset\n", pszWho, psProfile->m_szName,
                  static_cast<int>(psProfile->m_iDifficulty));
        psProfile->m_iDifficulty = 1;
    }
    if (psProfile->m_iEffectsLevel < 0 || psProfile->m_iEffectsLevel > 10) {
        LogPrintf("(%s) : profile %s : effects level %d reset\n", pszWho, psProfile->m_szName,
                  static_cast<int>(psProfile->m_iEffectsLevel));
        psProfile->m_iEffectsLevel = 8;
    }
    // Volumes are clamped, not reset: 5000 becomes 4096, while 3000 stays.
    for (int i = 0; i < 3; ++i)
        if (psProfile->m_ausVolume[i] > 4096)
            psProfile->m_ausVolume[i] = 4096;
    for (int i = 0; i < 4; ++i)
        if (psProfile->m_aucPadMap[i] >= kUserControlMaps) {
            LogPrintf("(%s) : profile %s : pad assignment %d reset\n", pszWho,
                      psProfile->m_szName, i);
            // Same one-to-one assignment as UserSetDefaultControls: a bad entry for pad 2 becomes
            // 2.
            psProfile->m_aucPadMap[i] = static_cast<uint8_t>(i);
        }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Start-up and the rescan

int MemcardInit(void)
{
    if (MC_Init() != MCEC_OK)
        return MC_GetLastError();
    UserListInit(&s_sList);
    // A failure here is only remembered. The rest of the set-up still runs, so the defaults record
    // is filled in even when the base folder could not be set.
    const int iBase = MC_SetBaseFolder(kGameFolder);
    MC_SetRootPath(FeStringsGetString(FESTR_USER_PREFIX));
    for (int i = 0; i < kMemcardIcons; ++i)
        MC_SetIcon(i, FeStringsGetString(FESTR_ICON_PATH), kIconFile);
    MC_SetGameTitle(FeStringsGetString(FESTR_PRODUCT_NAME));
    MC_SetRequiredSpace(kMemcardRequiredKb);
    MC_SetCardMode(1);
    s_sSlot.iPort = 0;
    s_sSlot.iSlot = 0;
    UserCheckMemcard();
    MC_GetDir(&s_sSlot, "", "*");
    s_iLastPoll = 0;

    // UserListInit left nobody selected, so this is the defaults record, and the two reset calls
    // below write to it as well.
    S_UserProfile* psDefaults = UserGetCurrent();
    psDefaults->m_uOptions = USER_OPT_DEFAULTS;
    psDefaults->m_iEffectsLevel = 8;
    psDefaults->m_iDifficulty = 1;
    psDefaults->m_ausVolume[0] = 4096;
    psDefaults->m_ausVolume[1] = 4096;
    psDefaults->m_ausVolume[2] = 3328;
    psDefaults->m_iCameraBatting = 1;
    psDefaults->m_iCameraFielding = 5;
    UserResetCustomFields();
    UserSetDefaultControls();
    if (iBase != MCEC_OK) {
        // The storage calls since MC_SetBaseFolder may have replaced the last error, so it is put
        // back to match the value returned.
        MC_SetLastError(iBase);
        return iBase;
    }
    return MCEC_OK;
}

void UserReloadProfiles(void)
{
    // The list is filled again in the order the folders are found, so the current user
    // is found again by name rather than by slot.
    char szCurrent[kUserNameSize] = "";
    if (!UserIsNoneCurrent())
        UserCopyText(szCurrent, sizeof(szCurrent), UserGetCurrent()->m_szName);
    // Has to come after the name is saved, since it zeroes the record the name is read from.
    UserListClear(&s_sList);
    s_sList.iCurrent = kUserNone;
    const int iCheck = UserCheckMemcard();
    if (iCheck == USER_SAVE_OK || iCheck == USER_CARD_NEW || iCheck == USER_CARD_UNFORMATTED) {
        MC_GetDir(&s_sSlot, "", "*");
        // The names are copied out before the loop, which moves the root path and reads files
        // between entries.
        char aszEntries[kMemcardDirEntries][kMemcardDirNameSize];
        for (int i = 0; i < kMemcardDirEntries; ++i)
            UserCopyText(aszEntries[i], sizeof(aszEntries[i]), MC_GetDirEntry(i));
        const char* pszPrefix = FeStringsGetString(FESTR_USER_PREFIX);
        const size_t uPrefix = strlen(pszPrefix);
        // Static to keep a whole profile off the stack; its content is overwritten for each folder
        // read, and UserListAdd takes a copy.
        static S_UserProfile s_sRead;
        int iLoaded = 0;
        for (int i = 0; i < kMemcardDirEntries && iLoaded < kUserSlots; ++i) {
            const char* pszEntry = aszEntries[i];
            // With an empty prefix every folder would pass the comparison, so none is accepted
            // then.
            if (uPrefix == 0 || strncmp(pszEntry, pszPrefix, uPrefix) != 0)
                continue;
            const char* pszUser = pszEntry + uPrefix;
            if (!UserNameIsValid(pszUser)) {
                LogPrintf("(UserReloadProfiles) : skipping folder %s\n", pszEntry);
                continue;
            }
            MC_SetRootPath(UserFolderName(pszUser));
            if (UserReadFileExact(MC_GetRequestedPath(), &s_sRead, sizeof(s_sRead),
                                  "UserReloadProfiles") != USER_SAVE_OK)
                continue;
            if (!UserProfileCheck(&s_sRead, "UserReloadProfiles"))
                continue;
            // Folders are derived from the name in the record. If "bob" were loaded from the
            // folder of "ann", selecting him would point the root at a different folder from the
            // one he was read from.
            if (UserNameCompare(s_sRead.m_szName, pszUser) != 0) {
                LogPrintf("(UserReloadProfiles) : profile %s found in folder %s; skipped\n",
                          s_sRead.m_szName, pszEntry);
                continue;
            }
            UserListAdd(&s_sList, &s_sRead);
            ++iLoaded;
        }
    }
    // Selecting also returns the root path to this user's folder after the loop has moved it. If
    // the user was not loaded again, nobody stays current.
    if (szCurrent[0])
        UserListSelect(&s_sList, szCurrent);
}

// ---------------------------------------------------------------------------------------
// Create and delete

namespace {

// The unformatted-card dialogue with sound paused; 1 when the card can now be written.
int OfferFormat(void)
{
    SoundPause();
    GameAudioUpdate();
    const int bOk = UserFormatDialogue();
    SoundResume();
    return bOk;
}

int CreateWithFiles(const char* pszName)
{
    // UserShowWhile is handed a function without arguments, so the name travels in the list, as it
    // does for UserDeleteFiles.
    UserCopyText(s_sList.szPendingName, sizeof(s_sList.szPendingName), pszName);
    if (UserShowWhile(MCMSG_SAVING, UserCreateFiles) == 0)
        return 1;
    UserListRemove(&s_sList, pszName);
    UserPromptText("there was an error creating the user.", "ok", NULL, NULL);
    // MC_DeleteDir gets no path of its own, so the root must be set to the failed user's folder
    // first.
    MC_SetRootPath(UserFolderName(pszName));
    MC_DeleteDir(NULL, &s_sSlot);
    return 0;
}

// Steps from the card check on.
int CreateFlow(const char* pszName)
{
    // The check comes before the read of s_sSlot.iFreeSpace below. A card formatted through
    // OfferFormat goes straight to creation without the space comparison.
    const int iCheck = UserCheckMemcard();
    if (iCheck == USER_SAVE_OK || iCheck == USER_CARD_NEW) {
        if (s_sSlot.iFreeSpace < MC_GetRequiredSpace()) {
            UserTell(MCMSG_NO_SPACE);
            return 0;
        }
        return CreateWithFiles(pszName);
    }
    if (iCheck == USER_CARD_UNFORMATTED)
        return OfferFormat() ? CreateWithFiles(pszName) : 0;
    UserTellPaused(MCMSG_NO_CARD);
    return 0;
}

// 1 when a folder of exactly that user is in the save folder or its profile file opens.
int UserFolderTaken(const char* pszName)
{
    const char* pszFolder = UserFolderName(pszName);
    char szFolder[kMemcardDirNameSize];
    // Copied because the root path changes below and the name is needed again, both as folder and
    // as file name. It also gets the same size limit as a directory entry.
    UserCopyText(szFolder, sizeof(szFolder), pszFolder);
    MC_GetDir(&s_sSlot, "", "*");
    for (int i = 0; i < kMemcardDirEntries; ++i)
        if (UserNameCompare(MC_GetDirEntry(i), szFolder) == 0)
            return 1;
    // The listing covers at most kMemcardDirEntries names, so opening the profile file is a second
    // test. The root is moved for it and put back afterwards, leaving the caller's path unchanged.
    char szSavedRoot[kUserPendingNameSize + 8];
    UserCopyText(szSavedRoot, sizeof(szSavedRoot), MC_GetRequestedPath());
    MC_SetRootPath(szFolder);
    S_MemcardFile* psFile = MC_Open(szFolder, "rb", &s_sSlot);
    const int bTaken = psFile != NULL;
    MC_Close(psFile);
    MC_SetRootPath(szSavedRoot);
    return bTaken;
}

int CreateChecks(const char* pszName)
{
    if (!UserNameIsValid(pszName)) {
        UserPromptText("invalid user name.", "ok", NULL, NULL);
        return 0;
    }
    // Creating writes empty slots over whatever the folder holds, and a failed creation
    // removes the folder: never let that reach another user's saves.
    if (UserListFind(&s_sList, pszName) || UserFolderTaken(pszName)) {
        LogPrintf("(UserCreateProfile) : user %s already exists\n", pszName);
        UserPromptText("there was an error creating the user.", "ok", NULL, NULL);
        return 0;
    }
    return 1;
}

}  // namespace

int UserCreateProfile(const char* pszName)
{
    // Done ahead of the checks, so the database is loaded even if the name is refused or the
    // player answers no.
    const uint32_t eType = FeGetRoot()->msTournament.eType;
    if (eType == TOURNAMENT_TYPE_EXHIBITION || eType == TOURNAMENT_TYPE_PRACTICE)
        GameLoadPlayerTeamDatabase();
    if (!CreateChecks(pszName))
        return 0;
    if (UserPromptText("Are you sure you wish to create a profile?", "yes", "no", NULL) != 1)
        return 0;
    return CreateFlow(pszName);
}

int UserCreateProfileNoConfirm(const char* pszName)
{
    if (!CreateChecks(pszName))
        return 0;
    return CreateFlow(pszName);
}

// Run by UserShowWhile for the name in szPendingName; 0 means deleted. The name is validated
// before anything is removed, because it decides which folder goes.
int UserDeleteFiles(void)
{
    if (UserCheckMemcard() != USER_SAVE_OK)
        return USER_ERR_FILE;
    if (!UserNameIsValid(s_sList.szPendingName))
        return USER_ERR_FILE;
    // The record leaves the list even if deleting the folder then fails; the reload in
    // UserDeleteProfile brings it back if its file still reads correctly.
    UserListRemove(&s_sList, s_sList.szPendingName);
    MC_SetRootPath(UserFolderName(s_sList.szPendingName));
    return MC_DeleteDir(NULL, &s_sSlot);
}

void UserDeleteProfile(const char* pszName)
{
    if (!pszName)
        return;
    // The caller may pass the name inside the list's own record, which UserDeleteFiles zeroes.
    // This copy outlives it.
    UserCopyText(s_sList.szPendingName, sizeof(s_sList.szPendingName), pszName);
    if (UserAsk(MCMSG_DELETE_USER)) {
        const int iQuery = MC_GetCardInfo(&s_sSlot);
        if (iQuery == 0) {
            if (UserShowWhile(MCMSG_DELETING, UserDeleteFiles) != 0) {
                UserTell(MCMSG_DELETE_FAILED);
                UserPromptText("your profile is now invalid.", "ok", NULL, NULL);
            } else {
                UserTell(MCMSG_DELETE_OK);
            }
            GameLoadPlayerTeamDatabase();
            UserReloadProfiles();
            return;
        }
        UserTell(iQuery == MCS_NEWFORMATTEDCARD || iQuery == MCEC_CARDUNFORMATTED
                     ? MCMSG_DELETE_FAILED
                     : MCMSG_NO_CARD);
    }
    // Reached when the player declines or the card query fails; the list is rebuilt from the card
    // here too.
    UserReloadProfiles();
}

// Returns 1 once per change of status. Starting from 0, the statuses 0, new card, new card give 0,
// 1, 0, with a single reload on the second call.
int UserPollMemcard(void)
{
    const int iQuery = MC_GetCardInfo(&s_sSlot);
    if (iQuery == s_iLastPoll)
        return 0;
    if (iQuery == MCS_NEWFORMATTEDCARD)
        UserReloadProfiles();
    s_iLastPoll = iQuery;
    return 1;
}
