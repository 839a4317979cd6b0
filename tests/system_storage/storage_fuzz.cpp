// The profile, save-slot and roster readers over untrusted bytes. The input is served as
// the file a reader asks for (so the size checks see it as it is), from memory: the readers'
// file reads are answered by the stand-in below, so a run is not bound by the disk. It is
// also laid into a whole-size record with its version and kind words put right, so that the
// content checks behind the size checks are reached too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/system/storage/storage.h"
#include "lib/system/storage/storage_local.h"
#include "tests/system_storage/services_double.h"

namespace {

namespace fs = std::filesystem;

fs::path g_user;
const uint8_t* g_pucInput;
size_t g_uInputSize;

void Start(void)
{
    const fs::path docs = fs::current_path() / "fuzzdocs";
    fs::remove_all(docs);
    fs::create_directories(docs);
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    StorageDoublesReset();
    MemcardInit();
    g_user = docs / "Quillary" / "Tarnvale" / "user-fuzz";
    fs::create_directories(g_user);
    S_UserProfile sProfile;
    memset(&sProfile, 0, sizeof(sProfile));
    strcpy(sProfile.m_szName, "fuzz");
    sProfile.m_iVersion = kUserProfileVersion;
    UserListAdd(UserGetProfileList(), &sProfile);
    UserSelect(UserFind("fuzz"));
}

}  // namespace

// Every file a reader asks for holds the input, with the reader's own rule: exactly the
// record's size or refused.
int UserReadFileExact(const char* pszName, void* pBuffer, size_t uSize, const char* pszWho)
{
    if (g_uInputSize != uSize) {
        LogPrintf("(%s) : %s is not a whole file of %zu bytes\n", pszWho, pszName, uSize);
        return USER_ERR_FILE;
    }
    memcpy(pBuffer, g_pucInput, uSize);
    return USER_SAVE_OK;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static bool s_bStarted = false;
    if (!s_bStarted) {
        Start();
        s_bStarted = true;
    }
    static S_UserSaveBlock s_sBlock;
    static S_UserProfile s_sProfile;
    const uint8_t ucSelect = uSize > 0 ? pData[0] : 0;

    // Whole-size records from the input.
    memset(&s_sBlock, 0, sizeof(s_sBlock));
    if (uSize > 0)
        memcpy(&s_sBlock, pData, uSize < sizeof(s_sBlock) ? uSize : sizeof(s_sBlock));
    if (ucSelect & 1) {
        s_sBlock.m_iVersion = kUserSaveVersion;
        s_sBlock.m_iKind = (ucSelect >> 1) & 1;
    }
    UserSaveBlockCheck(&s_sBlock, "fuzz");
    memset(&s_sProfile, 0, sizeof(s_sProfile));
    if (uSize > 0)
        memcpy(&s_sProfile, pData, uSize < sizeof(s_sProfile) ? uSize : sizeof(s_sProfile));
    if (ucSelect & 1)
        s_sProfile.m_iVersion = kUserProfileVersion;
    UserProfileCheck(&s_sProfile, "fuzz");

    // The files as they are.
    g_pucInput = pData;
    g_uInputSize = uSize;
    UserSelect(UserFind("fuzz"));
    UserGetProfileList()->iPendingSlot = 0;
    UserReadSave();
    // The competition's record tables of whatever save was taken in must still sort.
    S_CricketUserRecord sOffer;
    memset(&sOffer, 0, sizeof(sOffer));
    sOffer.m_usPlayerId = 1;
    sOffer.m_usValue = static_cast<uint16_t>(uSize);
    sOffer.m_fValue = static_cast<float>(uSize) / 7.0f;
    for (int iSet = 0; iSet < kTournamentRecordSets; ++iSet)
        for (int k = 0; k < kTournamentRecordTables; ++k)
            if (S_Gsa* q = TournamentGetRecordQueue(iSet, k))
                if (!S_GsaUpdateItem(q, &sOffer))
                    S_GsaQueuePush(q, &sOffer);
    char szText[128];
    UserGetSaveSlotText(0, szText, sizeof(szText));
    UserReadRoster();
    UserReloadProfiles();
    if (!UserFind("fuzz")) {
        S_UserProfile sProfile;
        memset(&sProfile, 0, sizeof(sProfile));
        strcpy(sProfile.m_szName, "fuzz");
        sProfile.m_iVersion = kUserProfileVersion;
        UserListAdd(UserGetProfileList(), &sProfile);
    }
    return 0;
}
