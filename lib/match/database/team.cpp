// Team lists, team queries, nation bits, the expected-average tables and the building of a
// match side from a team list.
#include <cstring>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"

namespace {

// Finds and compares teams, sorts them into national and club sides, keeps one editable list per
// team, and turns such a list into a side ready for a match. The static array below is the shared
// state: the TeamList functions look entries up by team id, edit them in place or hand out
// pointers into them. MatchTeamBuild copies player records from the database into a side, and also
// writes injury replacements back into the list it was given. TeamListResetAll gives each entry
// its id, which the lookups by id depend on. The rating averages stand apart, read from tables
// computed at compile time.
CRICKETTEAMLIST s_asTeamLists[kTeamCount];

// Folds only A to Z, whatever the locale; other bytes pass through unchanged, so accented letters
// must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns 1 on a match, unlike strcmp. A null on either side counts as different, even when both
// are null.
int EqualNoCase(const char* pszA, const char* pszB) {
  if (!pszA || !pszB) return 0;
  for (; *pszA && *pszB; ++pszA, ++pszB) {
    if (LowerAscii(*pszA) != LowerAscii(*pszB)) return 0;
  }
  // The loop stops when either string ends, so equality still needs both to have ended: "Kent"
  // against "Kentish" compares a terminator with 'i' and gives 0.
  return *pszA == *pszB;
}

// --- Expected averages --------------------------------------------------------------------
// Both tables are 101 rows of one byte per opposing team level, the highest percent first
// (entry (p, l) at 4 * (100 - p) + l). Between the anchor rows below the values run
// straight, rounded to the nearest whole run.
struct AVGANCHOR {
  // Anchors must rise strictly from 0 to 100. Two equal percents in a row would make a span of
  // zero and a division by zero in BuildAverageTable.
  int iPercent;
  // One value per opposing team level, 0 to 3. Each must fit in a byte, as the finished table
  // stores uint8_t.
  int aiValue[4];
};

// Batting averages rise with the percent. The pair at 44 and 45 ends the flat stretch of zeros:
// only level 3 has reached 1 by 45, and the other levels climb from later anchors.
constexpr AVGANCHOR kBattingAnchors[] = {
    {0, {0, 0, 0, 0}},      {44, {0, 0, 0, 0}},     {45, {0, 0, 0, 1}},
    {50, {0, 2, 5, 6}},     {60, {9, 12, 15, 15}},  {70, {17, 19, 22, 23}},
    {80, {26, 32, 36, 38}}, {90, {44, 48, 54, 55}}, {100, {60, 65, 70, 70}}};

// Bowling averages fall as the percent rises, so the steps between anchors are negative and depend
// on RoundDiv handling negative numerators.
constexpr AVGANCHOR kBowlingAnchors[] = {{0, {115, 115, 114, 113}},
                                         {10, {107, 105, 104, 103}},
                                         {50, {67, 65, 64, 63}},
                                         {80, {37, 35, 34, 34}},
                                         {100, {18, 16, 15, 14}}};

// The array sits in a struct because a function cannot return a bare array, and the constexpr
// builder hands its result back by value.
struct AVGTABLE {
  // 101 percent rows times 4 levels; the last index is 4 * 100 + 3 = 403.
  uint8_t aucEntry[404];
};

// Rounds halves away from zero for both signs; plain integer division would cut towards zero. 45 /
// 10 gives (45 + 5) / 10 = 5, and -190 / 20 gives -((190 + 10) / 20) = -10. The denominator must
// be positive.
constexpr int RoundDiv(int iNum, int iDen) {
  return iNum >= 0 ? (iNum + iDen / 2) / iDen : -((-iNum + iDen / 2) / iDen);
}

// Finds the two anchors around each percent and interpolates each level between them. Batting at
// 55 percent, level 0, lies between 0 at 50 and 9 at 60: 0 + RoundDiv(9 * 5, 10) = 5, stored at 4
// * 45 + 0 = 180.
template <size_t N>
constexpr AVGTABLE BuildAverageTable(const AVGANCHOR (&asAnchor)[N]) {
  AVGTABLE sTable{};
  for (int p = 0; p <= 100; ++p) {
    // k stops at N - 2 at the latest, so k + 1 is still a valid anchor. At 100 percent the last
    // span is therefore used at its far end, which yields the last anchor's own values.
    size_t k = 0;
    while (k + 1 < N - 1 && asAnchor[k + 1].iPercent <= p) ++k;
    const AVGANCHOR& sLow = asAnchor[k];
    const AVGANCHOR& sHigh = asAnchor[k + 1];
    const int iSpan = sHigh.iPercent - sLow.iPercent;
    for (int l = 0; l < 4; ++l) {
      const int iValue = sLow.aiValue[l] +
                         RoundDiv((sHigh.aiValue[l] - sLow.aiValue[l]) * (p - sLow.iPercent), iSpan);
      sTable.aucEntry[4 * (100 - p) + l] = static_cast<uint8_t>(iValue);
    }
  }
  return sTable;
}

constexpr AVGTABLE kBattingAverage = BuildAverageTable(kBattingAnchors);
constexpr AVGTABLE kBowlingAverage = BuildAverageTable(kBowlingAnchors);
// These checks pin the row order as well as the values: percent 44, level 3 is entry 227, percent
// 100, level 0 is entry 0, and percent 50, level 1 is entry 201. Changing the anchors or the index
// formula can stop the build here.
static_assert(kBattingAverage.aucEntry[4 * (100 - 44) + 3] == 0);
static_assert(kBattingAverage.aucEntry[4 * (100 - 100) + 0] == 60);
static_assert(kBowlingAverage.aucEntry[4 * (100 - 50) + 1] == 65);

// Clamps both inputs, so out-of-range values read the nearest edge: percent 120 at level 5 reads
// the entry for 100 and 3. The index formula must stay the same as the one in BuildAverageTable.
int AverageEntry(const AVGTABLE& sTable, int iPercent, int iLevel) {
  if (iPercent < 0) iPercent = 0;
  if (iPercent > 100) iPercent = 100;
  if (iLevel < 0) iLevel = 0;
  if (iLevel > 3) iLevel = 3;
  return sTable.aucEntry[4 * (100 - iPercent) + iLevel];
}

// Changes every occurrence, not just the first. The ids are compared as int, so an old id outside
// 0 to 65535 matches nothing, while the new id is cut to 16 bits when stored.
void ReplaceIds(uint16_t* pausIds, int iCount, int iOldId, int iNewId) {
  for (int i = 0; i < iCount; ++i) {
    if (pausIds[i] == iOldId) pausIds[i] = static_cast<uint16_t>(iNewId);
  }
}

// Gives the first position that holds the id, or -1. Position 0 is a valid hit, so callers must
// test for >= 0 and not for non-zero.
int IndexOf(const uint16_t* pausIds, int iCount, int iId) {
  for (int i = 0; i < iCount; ++i) {
    if (pausIds[i] == iId) return i;
  }
  return -1;
}

// The squad copies of a match side start each match with empty match figures.
void ClearMatchFigures(CRICKETPLAYER* pCopy) {
  // Some words mix match figures with other bits, so each mask clears only its own part: the low
  // 31 bits in these first three, then the low 21, 27, 12, 13 and 18 bits of the words that
  // follow. The bits above keep what was copied from the player record.
  pCopy->m_uFaced &= 0x80000000u;
  pCopy->m_uRunsWord &= 0x80000000u;
  pCopy->m_uWicketsWord &= 0x80000000u;
  pCopy->m_uNotOutsWord &= ~0x001fffffu;
  pCopy->m_uMilestones &= ~0x07ffffffu;
  pCopy->m_uBallsWord &= ~0x00000fffu;
  pCopy->m_uHauls &= ~0x00001fffu;
  pCopy->m_uFielding &= ~0x0003ffffu;
  PlayerFieldSet(pCopy, playerfield::kBatterState, 0);
  PlayerFieldSet(pCopy, playerfield::kStamina, 20);
  // Values 0 to 33 are kept; anything above falls back to 0.
  if (pCopy->m_ucBat > 33) pCopy->m_ucBat = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Team table queries
// ---------------------------------------------------------------------------------------

int TeamFind(TEAMCOMPAREFN pfnCompare, const char* pszText) {
  // The compare function must return non-zero for a match, as the TeamCompare functions do;
  // strcmp-style results would invert the search. Ids are tried in rising order and the lowest
  // match wins: teams 0 and 55 are both named "Australia", so a search by that name gives 0.
  if (!pfnCompare || !pszText) return kTeamNone;
  for (int i = 0; i < kTeamCount; ++i) {
    if (pfnCompare(TeamGetById(i), pszText)) return i;
  }
  return kTeamNone;
}

int TeamCompareName(const CRICKETTEAM* pTeam, const char* pszText) {
  return pTeam && EqualNoCase(pTeam->m_pszName, pszText);
}

int TeamCompareShortName(const CRICKETTEAM* pTeam, const char* pszText) {
  return pTeam && EqualNoCase(pTeam->m_pszShortName, pszText);
}

int TeamCompareCode(const CRICKETTEAM* pTeam, const char* pszText) {
  return pTeam && EqualNoCase(pTeam->m_pszCode, pszText);
}

int TeamCompareLogoName(const CRICKETTEAM* pTeam, const char* pszText) {
  return pTeam && EqualNoCase(pTeam->m_pszLogo, pszText);
}

// Besides the senior nations listed one by one, 43 to 48 cover Zimbabwe and the A sides, and 55 to
// 63 the historic sides. The ids are row numbers of the constant team table, so both must change
// together.
int TeamIsNational(int iId) {
  switch (iId) {
    case 0: case 1: case 3: case 7: case 13: case 15: case 20: case 21: case 23: case 27:
    case 30: case 32: case 39:
      return 1;
    default:
      return (iId >= 43 && iId <= 48) || (iId >= 55 && iId <= 63);
  }
}

// Everything not national counts as a club, which takes in the invitational sides (49 to 54), the
// Robots (64) and the user teams (65 to 68).
int TeamIsClub(int iId) { return iId != kTeamNone && !TeamIsNational(iId); }

// An A side shares the bit of its senior team, so 13 and 45 both give 16. The historic sides 55 to
// 63 get kNationNone even though TeamIsNational accepts them.
uint32_t TeamGetNationBit(int iId) {
  switch (iId) {
    case 0: case 44: return 1;
    case 1: return 2;
    case 3: return 4;
    case 7: return 8;
    case 13: case 45: return 16;
    case 15: return 32;
    case 20: return 64;
    case 21: return 128;
    case 23: return 256;
    case 27: case 46: return 512;
    case 30: case 47: return 1024;
    case 32: return 2048;
    case 39: case 48: return 4096;
    case 43: return 8192;
    default: return kNationNone;
  }
}

// Gives the senior team for a single bit, so the way there and back turns an A side into its
// parent: 45 gives 16, and 16 gives 13. Bit 1 has no case of its own because the default already
// answers 0; a mask of several bits, or no bit, ends there too.
int TeamGetNationFromBit(uint32_t uBit) {
  switch (uBit) {
    case 2: return 1;
    case 4: return 3;
    case 8: return 7;
    case 16: return 13;
    case 32: return 15;
    case 64: return 20;
    case 128: return 21;
    case 256: return 23;
    case 512: return 27;
    case 1024: return 30;
    case 2048: return 32;
    case 4096: return 39;
    case 8192: return 43;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------------------
// Team lists
// ---------------------------------------------------------------------------------------

CRICKETTEAMLIST* TeamListGetTable(void) { return s_asTeamLists; }

// Searches by the stored id rather than indexing, so the result follows m_iTeamId even if an
// entry's id differs from its position. Callers must handle nullptr for an unknown id.
CRICKETTEAMLIST* TeamListGetById(int iId) {
  for (int i = 0; i < kTeamCount; ++i) {
    if (s_asTeamLists[i].m_iTeamId == iId) return &s_asTeamLists[i];
  }
  return nullptr;
}

// The pointer leads into the shared list, so writing through it changes the team's ratings for
// later match sides as well.
uint8_t* TeamListGetRatings(int iId) {
  CRICKETTEAMLIST* pList = TeamListGetById(iId);
  return pList ? pList->m_aucRatings : nullptr;
}

// Gives entry i the id i and empties the squads. Captains, ratings and line-ups are left as they
// were.
void TeamListResetAll(void) {
  for (int i = 0; i < kTeamCount; ++i) {
    s_asTeamLists[i].m_iTeamId = i;
    memset(s_asTeamLists[i].m_ausSquad, 0, sizeof(s_asTeamLists[i].m_ausSquad));
  }
}

// An unknown team gives 0. Empty squad slots hold id 0, so the question is only meaningful for a
// non-zero player id.
int TeamListHasPlayer(int iTeamId, int iPlayerId) {
  const CRICKETTEAMLIST* pList = TeamListGetById(iTeamId);
  return pList && IndexOf(pList->m_ausSquad, kSquadSize, iPlayerId) >= 0;
}

// The array must hold at least kLineupSize ids, since that many may be read.
int TeamListIsInXI(const uint16_t* pausIds, int iPlayerId) {
  return pausIds && IndexOf(pausIds, kLineupSize, iPlayerId) >= 0;
}

// Replaces the id as captain, in the squad and in every line-up and bowler list of both match
// kinds, so no reference to the old player stays behind. The two-dimensional arrays are passed as
// one run of rows times columns. Passing 0 as the old id would fill every empty slot with the new
// player.
void TeamListReplacePlayer(int iTeamId, int iOldId, int iNewId) {
  CRICKETTEAMLIST* pList = TeamListGetById(iTeamId);
  if (!pList) return;
  if (pList->m_usCaptainId == iOldId) pList->m_usCaptainId = static_cast<uint16_t>(iNewId);
  ReplaceIds(pList->m_ausSquad, kSquadSize, iOldId, iNewId);
  ReplaceIds(&pList->m_ausMultiDayLineup[0][0], kMultiDayLineups * kLineupSize, iOldId, iNewId);
  ReplaceIds(&pList->m_ausMultiDayBowlers[0][0], kMultiDayLineups * kLineupBowlers, iOldId,
             iNewId);
  ReplaceIds(&pList->m_ausOneDayLineup[0][0], kOneDayLineups * kLineupSize, iOldId, iNewId);
  ReplaceIds(&pList->m_ausOneDayBowlers[0][0], kOneDayLineups * kLineupBowlers, iOldId, iNewId);
}

// Works on the first one-day line-up only; its bowler list and the other line-ups stay as they
// are.
void TeamListSwapLineupPlayers(int iId1, int iId2, CRICKETTEAMLIST* pList) {
  if (!pList) {
    LogPrintf("[Team] : Error : Invalid p_psTeamList pointer passed!!!\n");
    return;
  }
  uint16_t* pausLineup = pList->m_ausOneDayLineup[0];
  // Both positions are found before either is written, otherwise the second search could hit the
  // id just stored. With 7 at position 2 and 9 at position 5, the two change places. If only one
  // of them is in the line-up, the other takes over his position.
  const int i1 = IndexOf(pausLineup, kLineupSize, iId1);
  const int i2 = IndexOf(pausLineup, kLineupSize, iId2);
  if (i1 >= 0) pausLineup[i1] = static_cast<uint16_t>(iId2);
  if (i2 >= 0) pausLineup[i2] = static_cast<uint16_t>(iId1);
}

// ---------------------------------------------------------------------------------------
// Expected averages
// ---------------------------------------------------------------------------------------

int PlayerRatingToBattingAverage(int iPercent, int iLevel) {
  return AverageEntry(kBattingAverage, iPercent, iLevel);
}

int PlayerRatingToBowlingAverage(int iPercent, int iLevel) {
  return AverageEntry(kBowlingAverage, iPercent, iLevel);
}

// ---------------------------------------------------------------------------------------
// Match sides
// ---------------------------------------------------------------------------------------

CRICKETPLAYER* MatchTeamFindPlayer(MATCHTEAM* pSide, int iId) {
  // Empty squad slots carry id 0; they are never "found".
  if (!pSide || iId == 0) return nullptr;
  // The pointer refers to the side's own squad copy, not to the database record or the separate
  // copy in m_asPlaying.
  for (int i = 0; i < kSquadSize; ++i) {
    if (pSide->m_asSquad[i].m_usId == iId) return &pSide->m_asSquad[i];
  }
  return nullptr;
}

// Counts the places filled with a non-zero id; a missing side counts as 0.
int MatchTeamCountPlaying(const MATCHTEAM* pSide) {
  if (!pSide) return 0;
  int iCount = 0;
  for (const CRICKETPLAYER& sPlayer : pSide->m_asPlaying) iCount += sPlayer.m_usId != 0 ? 1 : 0;
  return iCount;
}

// The steps depend on their order: the line-up is filled from the squad copies, the bowler ids are
// read after injuries have been replaced, and the keeper is chosen from the finished eleven. The
// list is not const because replacements are written into the chosen line-up and its bowlers,
// where they stay after the match side is built.
void MatchTeamBuild(MATCHTEAM* pSide, CRICKETTEAMLIST* pList, int iLineup, int bMultiDay) {
  if (!pSide || !pList) {
    LogPrintf("Error : (MatchTeamBuild) : no side or no team list\n");
    return;
  }
  const int iLineups = bMultiDay ? kMultiDayLineups : kOneDayLineups;
  // The limit depends on the kind of match, so an index valid for one kind may not be for the
  // other. A bad index is logged and replaced by 0 instead of stopping the build.
  if (iLineup < 0 || iLineup >= iLineups) {
    LogPrintf("Error : (MatchTeamBuild) : line-up %d out of range, using 0\n", iLineup);
    iLineup = 0;
  }

  // 1. Squad copies, cleared of any previous match's figures.
  for (int i = 0; i < kSquadSize; ++i) {
    CRICKETPLAYER* pCopy = &pSide->m_asSquad[i];
    if (pList->m_ausSquad[i] != 0) {
      const CRICKETPLAYER* pRecord = PlayerDbFindById(pList->m_ausSquad[i]);
      // The record is copied whole so that play changes the side's own figures and not the
      // database entry.
      if (pRecord) memcpy(pCopy, pRecord, sizeof(CRICKETPLAYER));
    }
    // Must follow the copy, which brings the record's own values into these fields.
    ClearMatchFigures(pCopy);
  }

  // 2. Captain, rating block (ratings, the two bytes after them, captain id) and team id.
  pSide->m_sCaptainId = static_cast<int16_t>(pList->m_usCaptainId);
  // The length comes from the destination, so the copy runs past the ratings into the fields
  // behind them. The fixed offset 44 ties this line to the layout of CRICKETTEAMLIST: a field
  // added or resized ahead of the ratings must move it too.
  memcpy(pSide->m_aucRatings, reinterpret_cast<const uint8_t*>(pList) + 44,
         sizeof(pSide->m_aucRatings));
  pSide->m_iTeamId = static_cast<uint32_t>(pList->m_iTeamId);

  // 3. The line-up for this kind of match.
  uint16_t* pausLineup =
      bMultiDay ? pList->m_ausMultiDayLineup[iLineup] : pList->m_ausOneDayLineup[iLineup];
  // The same index picks line-up and bowlers, as the two belong together; both pointers lead into
  // the team list itself.
  uint16_t* pausBowlers =
      bMultiDay ? pList->m_ausMultiDayBowlers[iLineup] : pList->m_ausOneDayBowlers[iLineup];

  // 4. The eleven in batting order; injured players give way to the next fit squad player
  //    not already chosen.
  int iNextCandidate = 0;
  // iNextCandidate is shared by all eleven places and only moves forward, so each squad slot is
  // tried at most once. That keeps one reserve from filling two places and makes the inner loop
  // end.
  for (int i = 0; i < kLineupSize; ++i) {
    CRICKETPLAYER* pPlaying = &pSide->m_asPlaying[i];
    const CRICKETPLAYER* pCopy = MatchTeamFindPlayer(pSide, pausLineup[i]);
    if (pCopy) memcpy(pPlaying, pCopy, sizeof(CRICKETPLAYER));
    // Checks the injury again after each replacement. In a multi-day match the search does not
    // test fitness, so an injured reserve may be copied in first; the loop then goes on to the
    // next one until a fit player is found or the squad runs out.
    while (pCopy && pPlaying->m_uInjury != 0) {
      const CRICKETPLAYER* pCandidate = nullptr;
      for (; iNextCandidate < kSquadSize && !pCandidate; ++iNextCandidate) {
        const CRICKETPLAYER* pTry = &pSide->m_asSquad[iNextCandidate];
        // Skips empty slots and players already in the line-up, including replacements made for
        // earlier places, because those have been written into it.
        if (pTry->m_usId == 0 || IndexOf(pausLineup, kLineupSize, pTry->m_usId) >= 0) continue;
        if (!bMultiDay) {
          const CRICKETPLAYER* pRecord = PlayerDbFindById(pTry->m_usId);
          if (pRecord && pRecord->m_uInjury != 0) continue;
        }
        pCandidate = pTry;
      }
      if (!pCandidate) {
        // Nobody fit is left: the injured player keeps his place so the side still has
        // eleven.
        LogPrintf("(MatchTeamBuild) : team %d has no replacement for injured player %u\n",
                  static_cast<int>(pList->m_iTeamId), pPlaying->m_usId);
        break;
      }
      // The bowler list must be updated first: this call still needs the old id, which the next
      // line overwrites.
      ReplaceIds(pausBowlers, kLineupBowlers, pausLineup[i], pCandidate->m_usId);
      pausLineup[i] = pCandidate->m_usId;
      memcpy(pPlaying, pCandidate, sizeof(CRICKETPLAYER));
    }
    // Set after all copying, since each memcpy would overwrite it. Shirt numbers follow the
    // batting order from 1.
    pPlaying->m_ucShirt = static_cast<uint8_t>(i + 1);
  }

  // 5. Bowling options.
  for (int i = 0; i < kLineupBowlers; ++i) {
    // Read only now, so that a replaced bowler's place carries the id of his replacement.
    pSide->m_asBowlerIds[i] = static_cast<int16_t>(pausBowlers[i]);
  }

  // 6. The wicket-keeper: a specialist first, then a part-timer, else the number nine.
  int iKeeper = -1;
  // The first match in batting order wins. The second loop runs only if this one found nobody,
  // because its condition also needs iKeeper to be negative.
  for (int i = 0; i < kLineupSize && iKeeper < 0; ++i) {
    if (PlayerFieldGet(&pSide->m_asPlaying[i], playerfield::kFieldPos1) == kFieldWicketKeeper) {
      iKeeper = i;
    }
  }
  for (int i = 0; i < kLineupSize && iKeeper < 0; ++i) {
    if (PlayerFieldGet(&pSide->m_asPlaying[i], playerfield::kFieldPos2) == kFieldWicketKeeper) {
      iKeeper = i;
    }
  }
  // Index 8 is the ninth place, since the array counts from 0.
  if (iKeeper < 0) iKeeper = 8;
  // The role is set on the playing copy only; the squad copy and the database record do not
  // change.
  PlayerFieldSet(&pSide->m_asPlaying[iKeeper], playerfield::kFieldRole, kRoleWicketKeeper);
}
