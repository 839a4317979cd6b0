/*
 * Reads a database image from the build directory once, keeps it in memory, and puts the live
 * player table and team lists back from it, whole or record by record. The restoring and comparing
 * functions load the image themselves on first use, so they need no earlier call. SimSetUpMatch
 * does not: it plays on whatever the live tables hold at that moment.
 */
#include "tests/match_sim/sim_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/system/game/game.h"
#include "tests/support/test_paths.h"

namespace {
// Laid out as the file is: four bytes, the player table, then the team lists. It stays empty until
// a load succeeds, so the two accessors below may be used only after that.
std::vector<char> s_aLoadedImage;
const char* LoadedPlayers(void) { return s_aLoadedImage.data() + 4; }
const char* LoadedLists(void) { return s_aLoadedImage.data() + 4 + kPlayerDbPlayersSize; }
void NoteIndex(std::vector<int>* pai, int i) {
  for (int k : *pai)
    if (k == i) return;
  pai->push_back(i);
}
}  // namespace

int SimRestoreDemoDatabase(void) {
  if (!SimLoadDemoDatabase()) return 0;
  memcpy(PlayerDbGetTable(), LoadedPlayers(), kPlayerDbPlayersSize);
  memcpy(TeamListGetTable(), LoadedLists(), kPlayerDbListsSize);
  return 1;
}

// Compares whole records byte by byte and adds to what the sets already hold, so calls after
// several matches build up a union.
void SimNoteChangedRecords(std::vector<int>* paiPlayers, std::vector<int>* paiLists) {
  if (!SimLoadDemoDatabase()) return;
  for (int i = 0; i < kPlayerDbCount; ++i)
    if (memcmp(&PlayerDbReadTable()[i], LoadedPlayers() + i * sizeof(CRICKETPLAYER), sizeof(CRICKETPLAYER)) != 0)
      NoteIndex(paiPlayers, i);
  for (int i = 0; i < kTeamCount; ++i)
    if (memcmp(&TeamListGetTable()[i], LoadedLists() + i * sizeof(CRICKETTEAMLIST), sizeof(CRICKETTEAMLIST)) != 0)
      NoteIndex(paiLists, i);
}

void SimRestoreDemoRecords(const std::vector<int>& aiPlayers, const std::vector<int>& aiLists) {
  if (!SimLoadDemoDatabase()) return;
  for (int i : aiPlayers) {
    CRICKETPLAYER sRecord;
    memcpy(&sRecord, LoadedPlayers() + i * sizeof(CRICKETPLAYER), sizeof(sRecord));
    // A player goes back under the id in his loaded record, while team lists are copied straight
    // to their index.
    PlayerDbStore(sRecord.m_usId, &sRecord);
  }
  for (int i : aiLists)
    memcpy(&TeamListGetTable()[i], LoadedLists() + i * sizeof(CRICKETTEAMLIST), sizeof(CRICKETTEAMLIST));
}

int SimLoadDemoDatabase(void) {
  // -1 means not tried yet. Failure is remembered too, so a file that appears later is not picked
  // up, and a repeated call after success does not refresh the live tables.
  static int s_iLoaded = -1;
  if (s_iLoaded >= 0) return s_iLoaded;
  std::string sPath = std::string(TestBuildDir()) + "/packroot/Frontend/cricket.0.0.10.0.cdf";
  std::ifstream sFile(sPath, std::ios::binary);
  // One read of the size a database file has, and nothing after it: a shorter or longer
  // file is no database (read a character at a time, the image took longer than a
  // hundred quick matches).
  std::vector<char> image(kPlayerDbFileSize);
  sFile.read(image.data(), (std::streamsize)image.size());
  if (sFile.gcount() != (std::streamsize)kPlayerDbFileSize || sFile.peek() != std::char_traits<char>::eof())
    return s_iLoaded = 0;
  const auto* pPlayers = reinterpret_cast<const CRICKETPLAYER*>(image.data() + 4);
  const auto* pLists = reinterpret_cast<const CRICKETTEAMLIST*>(image.data() + 4 + kPlayerDbPlayersSize);
  // Validation comes before the copies, so a rejected image leaves the live tables as they were.
  if (PlayerDbValidate(pPlayers, pLists, "demo database") != 1) return s_iLoaded = 0;
  memcpy(PlayerDbGetTable(), pPlayers, kPlayerDbPlayersSize);
  memcpy(TeamListGetTable(), pLists, kPlayerDbListsSize);
  s_aLoadedImage = std::move(image);
  return s_iLoaded = 1;
}

void SimSetUpMatch(int iHome, int iAway, int iOvers, int iDays, uint32_t uSeed) {
  memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
  // Both sides are played by the computer, and no controller pads stay attached from an earlier
  // match.
  theGame()->abSideCpu[0] = theGame()->abSideCpu[1] = 1;
  MatchSetupReset();
  MatchSetupSetTeam(0, iHome);
  MatchSetupSetTeam(1, iAway);
  MatchSetupSetOvers(iOvers);
  MatchSetupSetDays(iDays);
  MatchSetupSetPitch(2);
  CRICKETMATCH* m = MatchGetRecord();
  // Not a resumed match: the set-up clears the whole record itself.
  m->m_iResumed = 0;
  MatchSetupSyncToMatch(m);
  MatchInitForPlay(m);
  // Play mode 2 marks a simulated match, where 1 is a played one.
  m->m_iPlayMode = 2;
  m->m_cInnings = 0;
  // Seeding comes last, so the match's draws start from uSeed however many numbers the steps above
  // used up.
  RpRandomSeedMT(uSeed);
}
