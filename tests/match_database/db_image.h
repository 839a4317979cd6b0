// A small, valid database file image built in memory for tests and the fuzz target: every
// team has a squad of 20, line-ups of its first eleven, its keeper in squad slot 8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/match/database/database.h"

// The members stand in file order, so the struct's own bytes are the file. DbImageFill makes it
// valid, and DbImageBytes copies it out for tests that want a plain buffer.
struct DbImage {
  uint32_t uVersion;
  CRICKETPLAYER asPlayers[kPlayerDbCount];
  CRICKETTEAMLIST asLists[kTeamCount];
};
// Catches padding or a changed record size, which would shift the lists away from where the loader
// reads them.
static_assert(sizeof(DbImage) == kPlayerDbFileSize);

// Ids are unique across teams and never 0: with squads of 20, team 2, slot 3 gets 1000 + 40 + 3 =
// 1043.
inline uint16_t DbImagePlayerId(int iTeam, int iSlot) {
  return static_cast<uint16_t>(1000 + iTeam * kSquadSize + iSlot);
}

inline void DbImageFill(DbImage* p) {
  memset(p, 0, sizeof(*p));
  p->uVersion = kPlayerDbVersion;
  // Covers the whole table first, because records beyond the squads are not touched again and need
  // kNationNone, not the 0 from the memset.
  for (CRICKETPLAYER& s : p->asPlayers) s.m_uNation = kNationNone;
  for (int t = 0; t < kTeamCount; ++t) {
    CRICKETTEAMLIST* pList = &p->asLists[t];
    pList->m_iTeamId = t;
    for (int k = 0; k < kSquadSize; ++k) {
      CRICKETPLAYER* pPlayer = &p->asPlayers[t * kSquadSize + k];
      pPlayer->m_usId = DbImagePlayerId(t, k);
      snprintf(pPlayer->m_szName, sizeof(pPlayer->m_szName), "Player %d-%d", t, k);
      // Gives types 0 to 9, each twice in a squad of 20.
      PlayerFieldSet(pPlayer, playerfield::kBowlerType, static_cast<uint32_t>(k % 10));
      if (k == 8) PlayerFieldSet(pPlayer, playerfield::kFieldPos1, kFieldWicketKeeper);
      pPlayer->m_uNation = TeamGetNationBit(t);
      pList->m_ausSquad[k] = pPlayer->m_usId;
    }
    // Slot 0 is in every line-up below, so the captain always plays.
    pList->m_usCaptainId = pList->m_ausSquad[0];
    for (int i = 0; i < kLineupSize; ++i) {
      for (int l = 0; l < kMultiDayLineups; ++l) pList->m_ausMultiDayLineup[l][i] = pList->m_ausSquad[i];
      for (int l = 0; l < kOneDayLineups; ++l) pList->m_ausOneDayLineup[l][i] = pList->m_ausSquad[i];
    }
    // Starting at slot 5 keeps the bowlers within the eleven chosen above.
    for (int i = 0; i < kLineupBowlers; ++i) {
      for (int l = 0; l < kMultiDayLineups; ++l) pList->m_ausMultiDayBowlers[l][i] = pList->m_ausSquad[5 + i];
      for (int l = 0; l < kOneDayLineups; ++l) pList->m_ausOneDayBowlers[l][i] = pList->m_ausSquad[5 + i];
    }
  }
}

inline std::vector<uint8_t> DbImageBytes(const DbImage& s) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&s);
  return std::vector<uint8_t>(p, p + sizeof(s));
}
