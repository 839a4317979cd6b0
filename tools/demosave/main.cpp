// demosave <packroot> <digest header>: makes the sample save that "play now" loads, with the
// game's own database loader, competition start, match set-up and save writer, and writes
// it to <packroot>/Frontend/demo.sav; then writes the header that gives the game the save's
// MD5 text. Run by the build after datagen has written the player database into the tree.
//
// The match: a fifty-over one-day international, Australia against England at Lord's on a
// warm, sunny day, between computer sides until the players take theirs.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/pack/pack.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tools/packbuild/packwrite.h"

namespace {

constexpr int kLords = 23;
constexpr int kOneDayOvers = 50;

bool ReadFile(const std::string& sPath, std::vector<uint8_t>* paucData)
{
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == nullptr)
        return false;
    uint8_t aucChunk[65536];
    size_t uRead;
    while ((uRead = fread(aucChunk, 1, sizeof(aucChunk), pFile)) > 0)
        paucData->insert(paucData->end(), aucChunk, aucChunk + uRead);
    fclose(pFile);
    return true;
}

bool WriteFile(const std::string& sPath, const void* pData, size_t uSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bWritten = fwrite(pData, 1, uSize, pFile) == uSize;
    return fclose(pFile) == 0 && bWritten;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: demosave <packroot> <digest header>\n");
        return 2;
    }
    const std::string sRoot = argv[1];
    const std::string sHeader = argv[2];
    // The database is read the game's way, from a pack holding it alone.
    const std::string sKey = std::string("\\Frontend\\") + kPlayerDbFileName;
    std::vector<S_PackMember> asMembers(1);
    asMembers[0].sKey = sKey;
    if (!ReadFile(sRoot + "/Frontend/" + kPlayerDbFileName, &asMembers[0].aucData)) {
        fprintf(stderr, "demosave: cannot read the player database under %s\n", sRoot.c_str());
        return 1;
    }
    const std::string sPack = sHeader + ".gob";
    std::string sError;
    if (!PackWriteMembers(asMembers, sPack, &sError) || hpf_install(sPack.c_str()) != 1) {
        fprintf(stderr, "demosave: cannot make the database pack: %s\n", sError.c_str());
        return 1;
    }
    PlayerDbClear();
    TeamListResetAll();
    const int iLoaded = PlayerDbLoad((std::string(FeGetDataRoot()) + kPlayerDbFileName).c_str());
    hpf_shutdown();
    remove(sPack.c_str());
    if (iLoaded != 0) {
        fprintf(stderr, "demosave: the player database does not load (%d)\n", iLoaded);
        return 1;
    }

    CRICKETTOURNAMENT* psCompetition = &FeGetRoot()->msTournament;
    InitTournament(TT_EXHIBITION, TM_DEFAULT, psCompetition, 0, kOneDayOvers);
    MatchSetupReset();
    MatchSetupSetTeam(0, TEAM_AUSTRALIA);
    MatchSetupSetTeam(1, TEAM_ENGLAND);
    MatchSetupSetStadium(kLords);
    MatchSetupSetOvers(kOneDayOvers);
    MatchSetupSetDays(1);
    MatchSetupSetSky(MatchSetupSkyFromCaption("sunny"));
    MatchSetupSetTemperature(MatchSetupTemperatureFromCaption("warm"));
    MatchSetupSetPitch(MatchSetupPitchFromCaption("normal"));
    CRICKETMATCH* psMatch = MatchGetRecord();
    memset(psMatch, 0, sizeof(*psMatch));
    MatchSetupSyncToMatch(psMatch);

    static S_UserSaveBlock s_sBlock;
    UserFillSaveBlock(&s_sBlock, USER_SAVE_KIND_BETWEEN, "play now");
    if (UserSaveBlockCheck(&s_sBlock, "demosave") != USER_SAVE_OK) {
        fprintf(stderr, "demosave: the save does not pass the game's check\n");
        return 1;
    }
    const std::string sSave = sRoot + "/Frontend/" + kFeDemoSaveName;
    if (!WriteFile(sSave, &s_sBlock, sizeof(s_sBlock))) {
        fprintf(stderr, "demosave: cannot write %s\n", sSave.c_str());
        return 1;
    }
    S_Md5Context sContext;
    MD5Init(&sContext);
    MD5Update(&sContext, &s_sBlock, sizeof(s_sBlock));
    uint8_t aucDigest[kMd5DigestBytes];
    MD5Final(aucDigest, &sContext);
    char szHex[kFeMd5HexBytes];
    FeMd5ToHex(aucDigest, szHex);
    const std::string sText = std::string("// Made by demosave: the MD5 text of the sample save.\n#pragma once\n"
                                          "#define TV_DEMO_SAVE_DIGEST \"") + szHex + "\"\n";
    // The header is rewritten only when it changes, so the game is not rebuilt for nothing.
    std::vector<uint8_t> aucOld;
    if (!ReadFile(sHeader, &aucOld) || std::string(aucOld.begin(), aucOld.end()) != sText) {
        if (!WriteFile(sHeader, sText.data(), sText.size())) {
            fprintf(stderr, "demosave: cannot write %s\n", sHeader.c_str());
            return 1;
        }
    }
    return 0;
}
