// Save slots, the roster file, the card check, the boot check and the autosave. A save
// block is built in, and read into, one scratch block; the live game state is touched only
// after a block has passed its checks.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "lib/system/storage/storage_local.h"

namespace {

// The writers, the readers and UserCreateFiles all share this block, so its contents last only
// until the next of them runs. Nothing may rely on it across such calls.
S_UserSaveBlock s_sBlock;   // 1 MB: kept off the stack
// Used for reading the roster and for the sizes of its two tables. The roster writers send the
// live tables straight to the file and leave this copy alone.
S_UserRoster s_sRoster;
char s_szSaveFileName[16];

// Rounds of the boot and autosave dialogues before they give up asking: a front end that
// cannot answer must not hold the program in a loop.
constexpr int kDialogueRounds = 8;
// Attempts of an autosave write while the card answers, before the user is asked.
constexpr int kAutosaveAttempts = 3;

S_UserProfileList* List(void)
{
    return UserGetProfileList();
}

S_MemcardSlot* Slot(void)
{
    return UserGetMemcardSlot();
}

// Moves the root to the current user's folder; 0 when no user is current.
int EnterUserFolder(void)
{
    if (UserIsNoneCurrent())
        return 0;
    return UserSetRootForProfile(UserGetCurrent());
}

// Turns the layer's query code and the slot record into one USER_* result. Both 0 and
// MCS_NEWFORMATTEDCARD must still pass the slot record: a new card that is not present gives
// USER_ERR_NO_CARD, and one that is present but unformatted gives USER_CARD_UNFORMATTED. Codes
// outside the three handled here become USER_ERR_CARD, the one result UserCheckMemcard asks about
// a second time.
int JudgeQuery(int iQuery)
{
    const S_MemcardSlot* psSlot = Slot();
    if (iQuery == 0 || iQuery == MCS_NEWFORMATTEDCARD) {
        if (psSlot->iCardKind != kMemcardPresent)
            return USER_ERR_NO_CARD;
        if (!psSlot->bFormatted)
            return USER_CARD_UNFORMATTED;
        return iQuery == 0 ? USER_SAVE_OK : USER_CARD_NEW;
    }
    if (iQuery == MCEC_CARDUNFORMATTED)
        return USER_CARD_UNFORMATTED;
    return USER_ERR_CARD;
}

// The writers run as callbacks without arguments under UserShowWhile, so slot and description
// travel through the list's pending fields. Both must be set before the writer starts.
int WriteSaveOfKind(int iKind)
{
    if (!EnterUserFolder()) {
        LogPrintf("(UserWriteSave) : no user is current\n");
        return USER_ERR_FILE;
    }
    S_UserSaveBlock* psBlock = &s_sBlock;
    UserFillSaveBlock(psBlock, iKind, List()->szPendingDescription);
    return UserWriteFileWhole(UserSaveFileName(List()->iPendingSlot), psBlock, sizeof(*psBlock),
                              iKind == USER_SAVE_KIND_IN_MATCH ? "UserWriteMatchSave"
                                                               : "UserWriteSave");
}

}  // namespace

void UserFillSaveBlock(S_UserSaveBlock* psBlock, int iKind, const char* pszDescription)
{
    // Clearing the whole block first means that a field skipped below, such as the audio state of
    // a save between matches, is stored as zeros and not as remains of the previous use.
    memset(psBlock, 0, sizeof(*psBlock));
    psBlock->m_iKind = iKind;
    // Binding writes the record tables' heads, so the file always holds the same words
    // whatever cleared the record last.
    InitTournamentQueues(&FeGetRoot()->msTournament, 0);
    memcpy(&psBlock->m_sTournament, &FeGetRoot()->msTournament, sizeof(psBlock->m_sTournament));
    memcpy(psBlock->m_asPlayers, PlayerDbGetTable(), sizeof(psBlock->m_asPlayers));
    memcpy(psBlock->m_asTeamLists, TeamListGetTable(), sizeof(psBlock->m_asTeamLists));
    UserCopyText(psBlock->m_szDescription, sizeof(psBlock->m_szDescription), pszDescription);
    CRICKETMATCH* psMatch = MatchGetRecord();
    if (iKind == USER_SAVE_KIND_IN_MATCH) {
        S_Game* psGame = theGame();
        // Direction and pad slots go into the live match record, before the copy below takes them
        // along. A pad pointer would mean nothing in a later run, so its index is stored, with -1
        // for a controller that has no pad.
        psMatch->m_iSavedDirection = psGame->iZDir;
        for (int i = 0; i < CONTROLLER_COUNT; ++i) {
            const S_Pad* psPad = psGame->apControllerPads[i];
            psMatch->m_aiPadSlot[i] = psPad ? psPad->iIndex : -1;
        }
    }
    memcpy(&psBlock->m_sMatch, psMatch, sizeof(psBlock->m_sMatch));
    if (iKind == USER_SAVE_KIND_IN_MATCH) {
        // The resume point is set in the block's copy, after the memcpy, so the live record keeps
        // its own value. It is 2 when the game state is GS_END_OF_INNINGS and 1 in any other
        // state.
        psBlock->m_sMatch.m_iResumePoint = GameStateGet() == GS_END_OF_INNINGS ? 2 : 1;
        const S_GameAudioState* psAudio = GameAudioGetState();
        if (psAudio)
            memcpy(psBlock->m_aucAudioState, psAudio, sizeof(psBlock->m_aucAudioState));
    }
    psBlock->m_iVersion = kUserSaveVersion;
}

namespace {

// Puts a checked block into the live game.
void ApplyBlock(const S_UserSaveBlock* psBlock)
{
    // The caller must have passed the block through UserSaveBlockCheck, because nothing from here
    // on can refuse it. The playing direction and the pads of the running game are not set here;
    // their saved values come back inside the match record.
    memcpy(&FeGetRoot()->msTournament, &psBlock->m_sTournament, sizeof(psBlock->m_sTournament));
    // The loaded tables' stored heads describe nothing usable here: bind them before any
    // record is offered.
    InitTournamentQueues(&FeGetRoot()->msTournament, 1);
    memcpy(TeamListGetTable(), psBlock->m_asTeamLists, sizeof(psBlock->m_asTeamLists));
    memcpy(PlayerDbGetTable(), psBlock->m_asPlayers, sizeof(psBlock->m_asPlayers));
    memcpy(MatchGetRecord(), &psBlock->m_sMatch, sizeof(psBlock->m_sMatch));
    // A save between matches holds zeros in its audio bytes, so copying them would wipe the live
    // audio state.
    if (psBlock->m_iKind == USER_SAVE_KIND_IN_MATCH) {
        S_GameAudioState* psAudio = GameAudioGetState();
        if (psAudio)
            memcpy(psAudio, psBlock->m_aucAudioState, sizeof(psBlock->m_aucAudioState));
    }
}

int ReadRosterCallback(void)
{
    return UserReadRoster();
}

int WriteProfileCallback(void)
{
    return UserWriteProfile();
}

int WriteRosterCallback(void)
{
    return UserWriteRoster();
}

// The steps of a save once the card is known to be usable.
int SaveToSlot(int iSlot, int bInMatch)
{
    // Must come before UserShowWhile, since the writer takes its file name from this field.
    List()->iPendingSlot = iSlot;
    const int iResult = UserShowWhile(MCMSG_SAVING, bInMatch ? UserWriteMatchSave : UserWriteSave);
    if (iResult < 0) {
        UserTell(MCMSG_SAVE_FAILED);
        return 0;
    }
    if (bInMatch) {
        char szText[kMemcardMessageSize];
        UserCopyText(szText, sizeof(szText), MC_GetMessageText(MCMSG_SAVE_OK, Slot()));
        // The cast to unsigned char matters: passing a negative char to tolower is undefined.
        for (char* p = szText; *p; ++p)
            *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
        FeMessageBoxAt(szText, "ok", NULL, NULL, -1, -1, 300, 100);
    } else {
        UserTell(MCMSG_SAVE_OK);
    }
    return 1;
}

}  // namespace

// Returns 1 only when the card can be used afterwards. Both questions must be agreed to, and the
// card is then queried afresh, because it may have changed while they were on screen.
int UserFormatDialogue(void)
{
    if (!UserAsk(MCMSG_UNFORMATTED_FORMAT) || !UserAsk(MCMSG_FORMAT_SURE))
        return 0;
    S_MemcardSlot* psSlot = Slot();
    const int iQuery = MC_GetCardInfo(psSlot);
    if ((iQuery == 0 || iQuery == MCS_NEWFORMATTEDCARD) && psSlot->iCardKind != kMemcardPresent) {
        UserTell(MCMSG_NO_CARD);
        return 0;
    }
    // A card that answers as new at this point ends the dialogue with 0, so the callers do not go
    // on to create a user on it.
    if (iQuery == MCS_NEWFORMATTEDCARD) {
        UserReloadProfiles();
        UserTell(MCMSG_FORMAT_FAILED);
        return 0;
    }
    if (iQuery != 0) {
        UserTell(MCMSG_FORMAT_FAILED);
        return 0;
    }
    if (!psSlot->bFormatted) {
        if (UserShowWhile(MCMSG_FORMATTING, UserGetFreeSpace) != 0) {
            UserTell(MCMSG_FORMAT_FAILED);
            return 0;
        }
        UserTell(MCMSG_FORMAT_OK);
    }
    return 1;
}

namespace {

// Common path of both slot saves; returns 1 only when the block was written. A usable card goes
// straight to the write, while a new or unformatted one first needs the user's files, which
// UserCreateFiles builds from the pending name.
int SaveSlotFlow(int iSlot, const char* pszSlotText, const char* pszDescription, int bInMatch)
{
    if (UserIsNoneCurrent() || !pszDescription)
        return 0;
    const int iCheck = UserCheckMemcard();
    UserCopyText(List()->szPendingDescription, sizeof(List()->szPendingDescription),
                 pszDescription);
    UserCopyText(List()->szPendingName, sizeof(List()->szPendingName),
                 UserGetCurrent()->m_szName);
    // UserGetCurrent points into the profile list, and creating a user works on that same list.
    // The local copy keeps the name steady whatever happens to the record.
    char szName[kUserNameSize];
    UserCopyText(szName, sizeof(szName), UserGetCurrent()->m_szName);
    switch (iCheck) {
    case USER_SAVE_OK:
        // The overwrite question depends on the text shown for the slot, not on the file. A slot
        // showing the no-save text, or a NULL text, is written without asking.
        if (pszSlotText && UserNameCompare(pszSlotText, FeStringsGetString(FESTR_NO_SAVE_DATA)) != 0 &&
            !UserAsk(MCMSG_OVERWRITE))
            return 0;
        return SaveToSlot(iSlot, bInMatch);
    case USER_CARD_NEW:
        if (Slot()->iFreeSpace < MC_GetRequiredSpace()) {
            UserTell(MCMSG_NO_SPACE);
            return 0;
        }
        if (!UserCreateProfile(szName))
            return 0;
        return SaveToSlot(iSlot, bInMatch);
    case USER_CARD_UNFORMATTED:
        if (!UserFormatDialogue() || !UserCreateProfile(szName))
            return 0;
        return SaveToSlot(iSlot, bInMatch);
    // USER_ERR_NO_CARD and a USER_ERR_CARD that survived the second query both end here.
    default:
        UserTell(MCMSG_NO_CARD);
        return 0;
    }
}

}  // namespace

const char* UserSaveFileName(int iSlot)
{
    const int iNumber = iSlot >= 0 && iSlot < kUserSaveSlots ? iSlot + 1 : 9;
    snprintf(s_szSaveFileName, sizeof(s_szSaveFileName), "user%02d.sav", iNumber);
    return s_szSaveFileName;
}

// Besides judging the card, this moves the root to the current user's folder when the card is
// usable. UserGetSaveSlotText relies on that side effect when it opens a slot file.
int UserCheckMemcard(void)
{
    int iResult = JudgeQuery(MC_GetCardInfo(Slot()));
    if (iResult == USER_ERR_CARD)
        iResult = JudgeQuery(MC_GetCardInfo(Slot()));
    if ((iResult == USER_SAVE_OK || iResult == USER_CARD_NEW) && !UserIsNoneCurrent())
        UserSetRootForProfile(UserGetCurrent());
    return iResult;
}

// The order of the checks decides the code returned. An empty slot made by UserCreateFiles has
// kind 0, which passes as USER_SAVE_KIND_BETWEEN, but its version 0 differs from 18, so it is
// refused with USER_ERR_VERSION.
int UserSaveBlockCheck(S_UserSaveBlock* psBlock, const char* pszWho)
{
    if (psBlock->m_iKind != USER_SAVE_KIND_BETWEEN && psBlock->m_iKind != USER_SAVE_KIND_IN_MATCH) {
        LogPrintf("(%s) : Error : save kind %d\n", pszWho, static_cast<int>(psBlock->m_iKind));
        return USER_ERR_FILE;
    }
    if (psBlock->m_iVersion != kUserSaveVersion) {
        LogPrintf("(%s) : Error : save version %d, expected %d\n", pszWho,
                  static_cast<int>(psBlock->m_iVersion), static_cast<int>(kUserSaveVersion));
        return USER_ERR_VERSION;
    }
    // A file may fill all 128 bytes without a terminator, so one is forced here. This is why the
    // block is not const.
    psBlock->m_szDescription[kUserSaveDescriptionSize - 1] = '\0';
    if (!PlayerDbValidate(psBlock->m_asPlayers, psBlock->m_asTeamLists, pszWho))
        return USER_ERR_FILE;
    return USER_SAVE_OK;
}

// Makes the folder and files of the user named in szPendingName. Returns 0 on success and 1 on
// failure, the reverse of the slot save functions. The user joins the list and becomes current
// only when every file was written.
int UserCreateFiles(void)
{
    S_UserProfileList* psList = List();
    char szName[kUserNameSize];
    UserCopyText(szName, sizeof(szName), psList->szPendingName);
    // The name becomes part of a folder path, so it is checked before the root is moved.
    if (!UserNameIsValid(szName))
        return 1;
    MC_SetRootPath(UserFolderName(szName));
    char szTitle[96];
    snprintf(szTitle, sizeof(szTitle), "%s %s", FeStringsGetString(FESTR_PRODUCT_NAME), szName);
    // Starts just past the product name, so only the separating space and the user's name are put
    // in upper case.
    for (char* p = szTitle + strlen(FeStringsGetString(FESTR_PRODUCT_NAME)); *p; ++p)
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    MC_SetGameTitle(szTitle);

    static S_UserProfile s_sNew;
    // A new user starts with the settings and records of the current profile, or of the defaults
    // record when no user is current.
    s_sNew = *UserGetCurrent();
    // Clears the whole field so that no tail of a longer old name ends up in the profile file.
    memset(s_sNew.m_szName, 0, sizeof(s_sNew.m_szName));
    UserCopyText(s_sNew.m_szName, sizeof(s_sNew.m_szName), szName);
    s_sNew.m_iVersion = kUserProfileVersion;
    s_sNew.m_bInUse = 0;

    int iResult = 0;
    if (MC_MakeDir(NULL, Slot()) != MCEC_OK) {
        LogPrintf("(UserCreateFiles) : cannot make the folder of %s\n", szName);
        return 1;
    }
    // An empty slot is a full-sized block holding nothing but the no-save text. The slot list can
    // show that text, while version 0 keeps the block from being loaded.
    memset(&s_sBlock, 0, sizeof(s_sBlock));
    UserCopyText(s_sBlock.m_szDescription, sizeof(s_sBlock.m_szDescription),
                 FeStringsGetString(FESTR_NO_SAVE_DATA));
    // A failed slot is remembered in iResult and the remaining files are still tried.
    for (int i = 0; i < kUserSaveSlots; ++i)
        if (UserWriteFileWhole(UserSaveFileName(i), &s_sBlock, sizeof(s_sBlock),
                               "UserCreateFiles") != USER_SAVE_OK)
            iResult = 1;
    // Players first, then team lists: the layout of S_UserRoster, 556800 + 204240 = 761040 bytes.
    // UserReadRoster reads the file back as that one record, so the order must not change.
    const void* apSpans[2] = {PlayerDbGetTable(), TeamListGetTable()};
    const size_t auSizes[2] = {sizeof(s_sRoster.m_asPlayers), sizeof(s_sRoster.m_asTeamLists)};
    if (UserWriteFileSpans(kUserRosterFileName, apSpans, auSizes, 2, "UserCreateFiles") !=
        USER_SAVE_OK)
        iResult = 1;
    // Writes to the path last given to MC_SetRootPath, so the root set above must still be in
    // force.
    if (!MC_WriteFile(&s_sNew, sizeof(s_sNew), Slot())) {
        LogPrintf("(UserCreateFiles) : cannot write the profile of %s\n", szName);
        return 1;
    }
    if (iResult == 0) {
        UserListAdd(psList, &s_sNew);
        UserListSelect(psList, szName);
    }
    return iResult;
}

int UserWriteSave(void)
{
    return WriteSaveOfKind(USER_SAVE_KIND_BETWEEN);
}

int UserWriteMatchSave(void)
{
    return WriteSaveOfKind(USER_SAVE_KIND_IN_MATCH);
}

// Returns the kind of the loaded save, 0 or 1, which matches USER_SAVE_OK and USER_SAVE_MID_MATCH,
// or a negative code when the live game was left as it was.
int UserReadSave(void)
{
    if (!EnterUserFolder()) {
        LogPrintf("(UserReadSave) : no user is current\n");
        return USER_ERR_FILE;
    }
    if (UserReadFileExact(UserSaveFileName(List()->iPendingSlot), &s_sBlock, sizeof(s_sBlock),
                          "UserReadSave") != USER_SAVE_OK)
        return USER_ERR_FILE;
    const int iCheck = UserSaveBlockCheck(&s_sBlock, "UserReadSave");
    if (iCheck != USER_SAVE_OK)
        return iCheck;
    ApplyBlock(&s_sBlock);
    return s_sBlock.m_iKind;
}

// Loads a save from the pack, with no user or card needed. Unlike UserReadSave it returns 1 for
// either kind on success, 0 for a NULL path or a file not found, and a negative code for a block
// that was refused.
int UserReadSaveFromPack(const char* pszPath)
{
    if (!pszPath)
        return 0;
    S_HpfFile* psFile = hpf_open(pszPath, "rb");
    if (!psFile) {
        LogPrintf("(UserReadSaveFromPack) : %s not found\n", pszPath);
        return 0;
    }
    const size_t uRead = hpf_read(&s_sBlock, 1, sizeof(s_sBlock), psFile);
    uint8_t ucMore;
    // One more byte is asked for after a full read, so a file that is too long is caught too: with
    // 1028029 bytes the block fills, uMore becomes 1 and the file is refused.
    const size_t uMore = uRead == sizeof(s_sBlock) ? hpf_read(&ucMore, 1, 1, psFile) : 0;
    hpf_close(psFile);
    if (uRead != sizeof(s_sBlock) || uMore != 0) {
        LogPrintf("(UserReadSaveFromPack) : %s is not a save of %zu bytes\n", pszPath,
                  sizeof(s_sBlock));
        return USER_ERR_FILE;
    }
    const int iCheck = UserSaveBlockCheck(&s_sBlock, "UserReadSaveFromPack");
    if (iCheck != USER_SAVE_OK)
        return iCheck;
    ApplyBlock(&s_sBlock);
    return 1;
}

int UserReadRoster(void)
{
    if (!EnterUserFolder()) {
        LogPrintf("(UserReadRoster) : no user is current\n");
        return USER_ERR_FILE;
    }
    if (UserReadFileExact(kUserRosterFileName, &s_sRoster, sizeof(s_sRoster), "UserReadRoster") !=
        USER_SAVE_OK)
        return USER_ERR_FILE;
    // Players and team lists are checked as a pair before either live table is replaced, so a bad
    // file cannot leave one new table beside one old one.
    if (!PlayerDbValidate(s_sRoster.m_asPlayers, s_sRoster.m_asTeamLists, "UserReadRoster"))
        return USER_ERR_FILE;
    memcpy(TeamListGetTable(), s_sRoster.m_asTeamLists, sizeof(s_sRoster.m_asTeamLists));
    memcpy(PlayerDbGetTable(), s_sRoster.m_asPlayers, sizeof(s_sRoster.m_asPlayers));
    return USER_SAVE_OK;
}

// Without a current user the game's own database is loaded, with no message and a result of
// USER_SAVE_OK.
int UserLoadRoster(int bAutoload)
{
    if (UserIsNoneCurrent()) {
        GameLoadPlayerTeamDatabase();
        return USER_SAVE_OK;
    }
    const int iResult =
        UserShowWhile(bAutoload ? MCMSG_AUTOLOADING : MCMSG_LOADING, ReadRosterCallback);
    // The result is ignored: the message that follows depends on the read alone. The call still
    // refreshes the slot record and the root.
    UserCheckMemcard();
    UserTell(iResult >= 0 ? MCMSG_LOAD_OK : MCMSG_LOAD_FAILED);
    return iResult;
}

void UserGetSaveSlotText(int iSlot, char* pszBuffer, int iSize)
{
    if (!pszBuffer || iSize <= 0)
        return;
    // At most 127 bytes of the caller's buffer are used, however large it is.
    if (iSize > kUserSaveDescriptionSize - 1)
        iSize = kUserSaveDescriptionSize - 1;
    // From here on the buffer holds a terminated string on every way out, empty when no text fits
    // or the file cannot be opened.
    memset(pszBuffer, 0, static_cast<size_t>(iSize));
    // With no current user the card is not queried, and the slot shows the no-save text.
    const int iCheck = UserIsNoneCurrent() ? USER_CARD_NEW : UserCheckMemcard();
    if (UserIsNoneCurrent() || iCheck != USER_SAVE_OK) {
        const int iString = iCheck == USER_CARD_NEW          ? FESTR_NO_SAVE_DATA
                            : iCheck == USER_CARD_UNFORMATTED ? FESTR_UNFORMATTED_CARD
                                                              : FESTR_NO_CARD;
        const char* pszText = FeStringsGetString(iString);
        // The text is copied whole or not at all. With iSize 10, 8 characters pass (9 < 10) but 9
        // do not, and the buffer stays empty.
        if (static_cast<int>(strlen(pszText)) + 1 < iSize)
            strcpy(pszBuffer, pszText);
        return;
    }
    // The name is relative to the root, which UserCheckMemcard has just moved to the user's
    // folder. The description is the first field of the block, so reading from the start of the
    // file is enough.
    S_MemcardFile* psFile = MC_Open(UserSaveFileName(iSlot), "rb", Slot());
    if (!psFile)
        return;
    // A short file still gives what it holds; the text is cut at the buffer's end.
    MC_Read(pszBuffer, 1, static_cast<size_t>(iSize), psFile);
    MC_Close(psFile);
    pszBuffer[iSize - 1] = '\0';
    const char* pszEmpty = FeStringsGetString(FESTR_NO_SAVE_DATA);
    // A slot whose description is empty shows the no-save text, which the save and load flows then
    // compare against.
    if (!pszBuffer[0] && static_cast<int>(strlen(pszEmpty)) + 1 < iSize)
        strcpy(pszBuffer, pszEmpty);
}

int UserSaveSlot(int iSlot, const char* pszSlotText, const char* pszDescription)
{
    return SaveSlotFlow(iSlot, pszSlotText, pszDescription, 0);
}

int UserSaveSlotInMatch(int iSlot, const char* pszSlotText, const char* pszDescription)
{
    return SaveSlotFlow(iSlot, pszSlotText, pszDescription, 1);
}

// Returns USER_SAVE_OK or USER_SAVE_MID_MATCH for a loaded save, so the caller can tell whether a
// match is to be resumed. A slot text that is NULL, empty or the no-save text is refused without a
// message.
int UserLoadSlot(int iSlot, const char* pszSlotText)
{
    if (UserIsNoneCurrent() || !pszSlotText || !pszSlotText[0] ||
        UserNameCompare(pszSlotText, FeStringsGetString(FESTR_NO_SAVE_DATA)) == 0)
        return USER_ERR_FILE;
    const int iCheck = UserCheckMemcard();
    if (iCheck != USER_SAVE_OK) {
        UserTell(iCheck == USER_CARD_UNFORMATTED ? MCMSG_NO_SAVE_DATA_2
                 : iCheck == USER_CARD_NEW       ? MCMSG_NO_SAVE_DATA
                                                 : MCMSG_NO_CARD_2);
        return USER_ERR_FILE;
    }
    if (!UserAsk(MCMSG_LOAD_THIS))
        return USER_ERR_FILE;
    List()->iPendingSlot = iSlot;
    const int iResult = UserShowWhile(MCMSG_LOADING, UserReadSave);
    // Other results, a wrong version among them, reach the caller as USER_ERR_FILE; the exact
    // reason is only in the log.
    if (iResult == USER_SAVE_OK || iResult == USER_SAVE_MID_MATCH) {
        UserTell(MCMSG_LOAD_OK);
        return iResult;
    }
    UserTell(MCMSG_LOAD_FAILED);
    return USER_ERR_FILE;
}

// Every way out reloads the profiles, including the one after the last round, so start-up goes on
// with a freshly loaded list even when no card was accepted.
void UserBootCheck(void)
{
    for (int iRound = 0; iRound < kDialogueRounds; ++iRound) {
        const int iCheck = UserCheckMemcard();
        int iQuestion = MCMSG_USES_CARD;
        // An unformatted card raises no question at boot; the format dialogue belongs to the save
        // flows.
        if (iCheck == USER_SAVE_OK || iCheck == USER_CARD_UNFORMATTED) {
            UserReloadProfiles();
            return;
        }
        if (iCheck == USER_CARD_NEW) {
            UserReloadProfiles();
            // The profiles are reloaded first because the count is needed here: a card short of
            // space is still accepted when it already holds a user.
            if (Slot()->iFreeSpace >= MC_GetRequiredSpace() || UserListCount(List()) > 0)
                return;
            iQuestion = MCMSG_NO_SPACE_BOOT;
        }
        if (UserAsk(iQuestion)) {
            UserReloadProfiles();
            return;
        }
        SoundPause();
        GameAudioUpdate();
        UserTell(MCMSG_CHECKING);
        SoundResume();
    }
    LogPrintf("(UserBootCheck) : going on without saved data\n");
    UserReloadProfiles();
}

// With no current user UserGetCurrent gives the defaults record, which must not be written as a
// user's file, so the call succeeds without doing anything.
int UserWriteProfile(void)
{
    if (UserIsNoneCurrent())
        return USER_SAVE_OK;
    // MC_WriteFile takes both folder and file name from the root, so the root must name this user
    // right before the write.
    UserSetRootForProfile(UserGetCurrent());
    if (!MC_WriteFile(UserGetCurrent(), sizeof(S_UserProfile), Slot())) {
        LogPrintf("(UserWriteProfile) : Error : %s\n", MC_GetErrorName(MC_GetLastError()));
        return USER_ERR_FILE;
    }
    return USER_SAVE_OK;
}

int UserWriteRoster(void)
{
    if (UserIsNoneCurrent())
        return USER_SAVE_OK;
    UserSetRootForProfile(UserGetCurrent());
    const void* apSpans[2] = {PlayerDbGetTable(), TeamListGetTable()};
    const size_t auSizes[2] = {sizeof(s_sRoster.m_asPlayers), sizeof(s_sRoster.m_asTeamLists)};
    return UserWriteFileSpans(kUserRosterFileName, apSpans, auSizes, 2, "UserWriteRoster");
}

int UserAutosave(int iKind)
{
    if (iKind != 0 && iKind != 1)
        return USER_SAVE_OK;
    FeMessageBoxCallback pfnWriter = iKind == 0 ? WriteProfileCallback : WriteRosterCallback;
    // Counts failed writes since the last question. Each attempt also uses up a round: if the card
    // answers but every write fails, the question comes in the third and sixth of the eight
    // rounds, and the last two attempts end in the error below.
    int iFailedWrites = 0;
    for (int iRound = 0; iRound < kDialogueRounds; ++iRound) {
        const int iCheck = UserCheckMemcard();
        // Tested again in each round, because the dialogues further down can change the current
        // profile and its options.
        if (UserIsNoneCurrent() || !(UserGetCurrent()->m_uOptions & USER_OPT_AUTOSAVE))
            return USER_SAVE_OK;
        int iPrompt = MCMSG_NO_CARD;
        if (iCheck == USER_SAVE_OK) {
            if (UserShowWhile(MCMSG_AUTOSAVING, pfnWriter) == USER_SAVE_OK)
                return USER_SAVE_OK;
            if (++iFailedWrites < kAutosaveAttempts)
                continue;
            iFailedWrites = 0;
            iPrompt = MCMSG_SAVE_FAILED;
        } else if (iCheck == USER_CARD_NEW) {
            iPrompt = MCMSG_NO_SPACE;
        }
        char szQuestion[kMemcardMessageSize];
        snprintf(szQuestion, sizeof(szQuestion), "autosave failed. %s continue without saving?",
                 MC_GetMessageText(iPrompt, Slot()));
        if (UserPromptText(szQuestion, "yes", "no", NULL) == 1) {
            // Going on without saving also switches autosave off in the loaded profile, so later
            // calls return at once. The change is not written to the card here.
            UserGetCurrent()->m_uOptions &= ~USER_OPT_AUTOSAVE;
            return USER_ERR_FILE;
        }
        SoundPause();
        GameAudioUpdate();
        UserTell(MCMSG_CHECKING);
        SoundResume();
        char szName[kUserNameSize];
        // Copied before the card is checked again and a profile perhaps created, since both can
        // involve the list that holds the original.
        UserCopyText(szName, sizeof(szName), UserGetCurrent()->m_szName);
        // The card may have been changed while the message was up. When it is unformatted or new,
        // the user's files are made again, and the next round tries the save on them. The results
        // of the create calls are not looked at; the next check of the card decides.
        const int iAgain = UserCheckMemcard();
        if (iAgain == USER_CARD_UNFORMATTED) {
            if (UserFormatDialogue())
                UserCreateProfileNoConfirm(szName);
        } else if (iAgain == USER_CARD_NEW) {
            UserCreateProfile(szName);
        }
    }
    LogPrintf("(UserAutosave) : Error : kind %d not saved\n", iKind);
    return USER_ERR_FILE;
}
