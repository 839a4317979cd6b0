// Seeded whole matches give exactly the results they gave when this fingerprint was taken:
// every match record, the careers and team records in the database, the competition's
// record tables and the user's hall of fame. A change meant only to make the simulation
// faster must leave it as it is.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

struct FINGERPRINT {
  uint64_t uHash = 0xcbf29ce484222325ull;
  void Add(const void* p, size_t uSize) {
    const uint8_t* puc = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < uSize; ++i) uHash = (uHash ^ puc[i]) * 0x100000001b3ull;
  }
};

const int kNations[] = {TEAM_ENGLAND,      TEAM_AUSTRALIA,    TEAM_INDIA,   TEAM_PAKISTAN, TEAM_SRI_LANKA,
                        TEAM_NEW_ZEALAND,  TEAM_WEST_INDIES,  TEAM_SOUTH_AFRICA, TEAM_ZIMBABWE};
constexpr int kNationCount = static_cast<int>(sizeof(kNations) / sizeof(kNations[0]));

// Plays iCount seeded matches of one kind, every fourth with the user's controller on the
// home side, and adds each finished match record to the fingerprint.
void PlaySeries(FINGERPRINT* psPrint, int iCount, int iOvers, int iDays, uint32_t uFirstSeed) {
  for (int i = 0; i < iCount; ++i) {
    const int iHome = kNations[i % kNationCount];
    const int iAway = kNations[(i + 1 + i / kNationCount) % kNationCount];
    SimSetUpMatch(iHome, iAway == iHome ? kNations[(i + 2) % kNationCount] : iAway, iOvers, iDays,
                  uFirstSeed + (uint32_t)i);
    if (i % 4 == 0) MatchSetupAssignController(0, 0);
    MatchSimulateMatch();
    MatchSetupUnassignController(0);
    psPrint->Add(MatchGetRecord(), sizeof(CRICKETMATCH));
  }
}

}  // namespace

TEST(SimFingerprint, SeededOneDayMatchesAndTestsGiveTheRecordedResults) {
  ASSERT_TRUE(SimRestoreDemoDatabase()) << "the generated database is missing or damaged";
  CRICKETTOURNAMENT* psCompetition = &FeGetRoot()->msTournament;
  psCompetition->eType = 0;
  memset(psCompetition->RecordSets, 0, sizeof(psCompetition->RecordSets));
  InitTournamentQueues(psCompetition, 0);
  S_UserProfile* psUser = UserGetCurrent();
  ASSERT_NE(psUser, nullptr);
  S_UserProfile sSavedUser;
  memcpy(&sSavedUser, psUser, sizeof(sSavedUser));
  // The user's records start empty, at a fixed difficulty (the match takes the profile's).
  const size_t uRecordsFrom = offsetof(S_UserProfile, m_asHallOfFame);
  const size_t uRecordsTo = offsetof(S_UserProfile, m_asTrophies);
  memset(reinterpret_cast<uint8_t*>(psUser) + uRecordsFrom, 0, uRecordsTo - uRecordsFrom);
  psUser->m_iDifficulty = 1;

  FINGERPRINT sPrint;
  PlaySeries(&sPrint, 200, 50, 1, 1000);
  PlaySeries(&sPrint, 20, -1, 5, 5000);
  sPrint.Add(PlayerDbGetTable(), kPlayerDbPlayersSize);
  sPrint.Add(TeamListGetTable(), kPlayerDbListsSize);
  sPrint.Add(psCompetition->RecordSets, sizeof(psCompetition->RecordSets));
  sPrint.Add(reinterpret_cast<const uint8_t*>(psUser) + uRecordsFrom, uRecordsTo - uRecordsFrom);

  memcpy(psUser, &sSavedUser, sizeof(sSavedUser));
  SimRestoreDemoDatabase();
  EXPECT_EQ(sPrint.uHash, 0xf9923158d9bd5996ull) << "fingerprint 0x" << std::hex << sPrint.uHash;
}
