// The match record, its player references and its queries.
#include "lib/match/record/record.h"

#include "lib/system/log/log.h"

namespace {

// The arrays of player copies a reference may name, in reference order. A reference is
// 1 + the running index over these arrays, so the common ones (the scorecards) stay small.
struct RefArea {
  // Kept as an offset, not a pointer, so one table serves whichever record is passed in.
  size_t uOffset;   // byte offset of the array inside CRICKETMATCH
  int iCount;       // player copies in it
};

// The order and counts are part of the save format: they decide what each stored number means.
// References 1 to 44 are batting entries, 45 to 88 bowling entries, then each side's squad of 20
// and eleven of 11. MatchRefResolve and the card setters also rely on the two card arrays coming
// first.
constexpr RefArea kRefAreas[] = {
    {offsetof(CRICKETMATCH, m_asBatting), kMatchInnings * kLineupSize},
    {offsetof(CRICKETMATCH, m_asBowling), kMatchInnings * kLineupSize},
    {offsetof(CRICKETMATCH, m_asTeam) + offsetof(MATCHTEAM, m_asSquad), kSquadSize},
    {offsetof(CRICKETMATCH, m_asTeam) + offsetof(MATCHTEAM, m_asPlaying), kLineupSize},
    {offsetof(CRICKETMATCH, m_asTeam) + sizeof(MATCHTEAM) + offsetof(MATCHTEAM, m_asSquad),
     kSquadSize},
    {offsetof(CRICKETMATCH, m_asTeam) + sizeof(MATCHTEAM) + offsetof(MATCHTEAM, m_asPlaying),
     kLineupSize},
};

// The highest valid reference, 44 + 44 + 20 + 11 + 20 + 11 = 150. Being summed from the table, it
// follows any change there.
constexpr uint32_t kRefCount = [] {
  uint32_t u = 0;
  for (const RefArea& a : kRefAreas) u += (uint32_t)a.iCount;
  return u;
}();

int InningsValid(int iInnings) { return iInnings >= 0 && iInnings < kMatchInnings; }

uint32_t HomeTeam(const CRICKETMATCH* pMatch) { return pMatch->m_asTeam[0].m_iTeamId; }
uint32_t AwayTeam(const CRICKETMATCH* pMatch) { return pMatch->m_asTeam[1].m_iTeamId; }

// An id that is not the home team's, kTeamNone included, gives the home team.
uint32_t OtherTeam(const CRICKETMATCH* pMatch, uint32_t iTeam) {
  return iTeam == HomeTeam(pMatch) ? AwayTeam(pMatch) : HomeTeam(pMatch);
}

int CurrentInnings(const CRICKETMATCH* pMatch) { return MatchCurrentInnings(pMatch); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The record and its references
// ---------------------------------------------------------------------------------------

CRICKETMATCH g_sMatchRecord;

// Walks the areas, taking each one's count off the index until the rest falls inside an area.
// Reference 50 becomes index 49; the 44 batting entries leave 5, which is the sixth bowler entry
// of innings 0.
CRICKETPLAYER* MatchRefGet(CRICKETMATCH* pMatch, MATCHPLAYERREF sRef) {
  if (pMatch == nullptr || sRef.m_uRef == 0) return nullptr;
  if (sRef.m_uRef > kRefCount) {
    LogPrintf("(MatchRefGet) : stored player reference %u names nothing\n",
              (unsigned)sRef.m_uRef);
    return nullptr;
  }
  uint32_t uIndex = sRef.m_uRef - 1;
  for (const RefArea& a : kRefAreas) {
    if (uIndex < (uint32_t)a.iCount) {
      uint8_t* pBase = reinterpret_cast<uint8_t*>(pMatch) + a.uOffset;
      return reinterpret_cast<CRICKETPLAYER*>(pBase) + uIndex;
    }
    uIndex -= (uint32_t)a.iCount;
  }
  // Not reached in practice: the bound check above uses the sum of the same counts the loop
  // subtracts.
  return nullptr;
}

// The inverse of MatchRefGet, worked out from the pointer's byte offset. Entry 2 of the innings 1
// bowling card is 13 copies into its array, so its reference is 45 + 13 = 58.
MATCHPLAYERREF MatchRefMake(const CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer) {
  MATCHPLAYERREF sRef{0};
  if (pMatch == nullptr || pPlayer == nullptr) return sRef;
  const uint8_t* pBase = reinterpret_cast<const uint8_t*>(pMatch);
  const uint8_t* pAt = reinterpret_cast<const uint8_t*>(pPlayer);
  uint32_t uFirst = 1;
  if (pAt >= pBase && pAt < pBase + sizeof(CRICKETMATCH)) {
    size_t uOffset = (size_t)(pAt - pBase);
    for (const RefArea& a : kRefAreas) {
      size_t uSize = sizeof(CRICKETPLAYER) * (size_t)a.iCount;
      // The remainder test refuses a pointer into the middle of a copy, which would otherwise be
      // rounded down to a valid-looking reference.
      if (uOffset >= a.uOffset && uOffset < a.uOffset + uSize &&
          (uOffset - a.uOffset) % sizeof(CRICKETPLAYER) == 0) {
        sRef.m_uRef = uFirst + (uint32_t)((uOffset - a.uOffset) / sizeof(CRICKETPLAYER));
        return sRef;
      }
      uFirst += (uint32_t)a.iCount;
    }
  }
  // Reached for a player held outside this record, such as a separate copy, even when its id
  // matches one inside. The caller gets reference 0, so a setter stores "none".
  LogPrintf("(MatchRefMake) : player record is not a copy inside the match record\n");
  return sRef;
}

// The failure path of the inline MatchCardFromRef, which returns this NULL straight to its caller.
CRICKETPLAYER* MatchCardRefRefused(MATCHPLAYERREF sRef, const char* pszWho) {
  LogPrintf("(%s) : stored card reference %u is not a scorecard row\n", pszWho, (unsigned)sRef.m_uRef);
  return nullptr;
}

// Stores the first entry of the innings' row, the only kind of value MatchGetBattingCard accepts:
// innings 2 gives 1 + 22 = 23. An innings outside 0..3 clears the card.
void MatchSetBattingCard(CRICKETMATCH* pMatch, int iInnings) {
  if (pMatch == nullptr) return;
  pMatch->m_psBattingCard.m_uRef =
      InningsValid(iInnings) ? kMatchBattingFirstRef + (uint32_t)(iInnings * kLineupSize) : 0;
}

// As for batting, counted from the first bowling reference: innings 2 gives 45 + 22 = 67.
void MatchSetBowlingCard(CRICKETMATCH* pMatch, int iInnings) {
  if (pMatch == nullptr) return;
  pMatch->m_psBowlingCard.m_uRef =
      InningsValid(iInnings) ? kMatchBowlingFirstRef + (uint32_t)(iInnings * kLineupSize) : 0;
}

CRICKETPLAYER* MatchGetBowlerOption(CRICKETMATCH* pMatch, int iOption) {
  if (pMatch == nullptr || iOption < 0 || iOption >= kLineupBowlers) return nullptr;
  return MatchRefResolve(pMatch, pMatch->m_apBowlers[iOption]);
}
CRICKETPLAYER* MatchGetLastBowler(CRICKETMATCH* pMatch) {
  return pMatch ? MatchRefResolve(pMatch, pMatch->m_pLastBowler) : nullptr;
}

// Passing NULL clears the slot, and so does a pointer that is not a copy inside pMatch, with a log
// line. The other player setters below behave the same way.
void MatchSetBatsman1(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer) {
  if (pMatch) pMatch->m_pBatsman1 = MatchRefMake(pMatch, pPlayer);
}
void MatchSetBatsman2(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer) {
  if (pMatch) pMatch->m_pBatsman2 = MatchRefMake(pMatch, pPlayer);
}
void MatchSetBowler1(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer) {
  if (pMatch) pMatch->m_pBowler1 = MatchRefMake(pMatch, pPlayer);
}
void MatchSetBowler2(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer) {
  if (pMatch) pMatch->m_pBowler2 = MatchRefMake(pMatch, pPlayer);
}
void MatchSetBowlerOption(CRICKETMATCH* pMatch, int iOption, const CRICKETPLAYER* pPlayer) {
  if (pMatch == nullptr || iOption < 0 || iOption >= kLineupBowlers) return;
  pMatch->m_apBowlers[iOption] = MatchRefMake(pMatch, pPlayer);
}
void MatchSetLastBowler(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer) {
  if (pMatch) pMatch->m_pLastBowler = MatchRefMake(pMatch, pPlayer);
}


// ---------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------

int MatchGetScoredRuns(const CRICKETMATCH* pMatch) { return pMatch ? pMatch->m_usBallRuns : 0; }

void MatchSetScoredRuns(CRICKETMATCH* pMatch, int iRuns) {
  // The field is 16 bits unsigned, so a negative or larger count would wrap.
  if (pMatch) pMatch->m_usBallRuns = (uint16_t)iRuns;
}

// For an innings outside 0..3 the batting query answers the home team, so this gives the away
// team.
uint32_t MatchGetBowlingTeam(const CRICKETMATCH* pMatch, int iInnings) {
  if (pMatch == nullptr) return kTeamNone;
  return OtherTeam(pMatch, MatchGetBattingTeam(pMatch, iInnings));
}

// Pair n covers innings 2n and 2n + 1, and the team is looked for in both because a follow-on
// swaps the second pair. A side that batted second and follows on has its second innings at index
// 2, not 3. Returns -1 when the team bats in neither.
static int TeamInnings(const CRICKETMATCH* pMatch, uint32_t iTeamId, int n) {
  // Needed because a larger n would give innings numbers past 3, for which MatchGetBattingTeam
  // still names the home team and could match falsely.
  if (n != 0 && n != 1) return -1;
  if (MatchGetBattingTeam(pMatch, 2 * n) == iTeamId) return 2 * n;
  if (MatchGetBattingTeam(pMatch, 2 * n + 1) == iTeamId) return 2 * n + 1;
  return -1;
}

int MatchGetTeamInningsWickets(const CRICKETMATCH* pMatch, uint32_t iTeamId, int n) {
  if (pMatch == nullptr) return 0;
  int i = TeamInnings(pMatch, iTeamId, n);
  return i < 0 ? 0 : MatchGetInningsWickets(pMatch, i);
}

int MatchGetTeamInningsRuns(const CRICKETMATCH* pMatch, uint32_t iTeamId, int n) {
  if (pMatch == nullptr) return 0;
  int i = TeamInnings(pMatch, iTeamId, n);
  // The runs query turns the stored -1 of an unused innings into 0, so callers never add a
  // negative total.
  return i < 0 ? 0 : MatchGetInningsRuns(pMatch, i);
}

// With the home team batting first, innings 3 belongs to side 1 and the second pair, so its slot
// is 2 * 1 + 3 / 2 = 3.
int MatchGetBattingGraphSlot(const CRICKETMATCH* pMatch, int iInnings) {
  // Falls back to innings 0 so that the result stays a valid index into the four graph slots.
  if (!InningsValid(iInnings)) iInnings = 0;
  return 2 * MatchGetGraphSideOfInnings(pMatch, iInnings) + iInnings / 2;
}

int MatchGetFieldingGraphSlot(const CRICKETMATCH* pMatch, int iInnings) {
  if (!InningsValid(iInnings)) iInnings = 0;
  // The opposite side in the same pair: in the example above, innings 3 gives 2 * 0 + 1 = 1.
  return 2 * (1 - MatchGetGraphSideOfInnings(pMatch, iInnings)) + iInnings / 2;
}

int MatchGetPartnershipShares(CRICKETMATCH* pMatch) {
  CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
  CRICKETPLAYER* pOther = MatchGetBatsman2(pMatch);
  if (pStriker == nullptr || pOther == nullptr) return 0;
  // The partnership now at the crease is the one indexed by the wickets already down;
  // with none down that is index 0, the first row entry.
  int iPartnership = MatchGetWicketsDown(pMatch);
  int iSlot = MatchGetBattingGraphSlot(pMatch, CurrentInnings(pMatch));
  // Positions come from the current batting card by player id. An id not found there reads as
  // position 0, so both batsmen must be on that card for the sum to be theirs.
  int iPos1 = MatchGetBattingPosition(pMatch, pStriker->m_usId);
  int iPos2 = MatchGetBattingPosition(pMatch, pOther->m_usId);
  // The shares are stored as bytes but added as int, so the total may pass 255.
  return pMatch->m_aucBatsmanShare[iSlot][iPos1][iPartnership] +
         pMatch->m_aucBatsmanShare[iSlot][iPos2][iPartnership];
}

CRICKETPLAYER* ScorecardFindPlayer(CRICKETPLAYER* pRow, int iId) {
  // Id 0 marks an empty entry, so searching for it must not return one.
  if (pRow == nullptr || iId == 0) return nullptr;
  for (int k = 0; k < kLineupSize; ++k) {
    if (pRow[k].m_usId == iId) return &pRow[k];
  }
  return nullptr;
}

namespace {
// Searched several times a simulated ball: the field is a template argument, so the test
// of an entry is a load and a mask.
template <PLAYERFIELD f>
CRICKETPLAYER* FirstOfKind(CRICKETPLAYER* pRow, uint32_t uKind) {
  for (int k = 0; k < kLineupSize; ++k)
    if (PlayerFieldGet(&pRow[k], f) == uKind) return &pRow[k];
  return nullptr;
}
}  // namespace

// Searches by one of two separate fields, so uKind is an E_BatterType or an E_FieldRole according
// to bByStatus. Not a pure query: asking for the keeper by role can write to the card.
CRICKETPLAYER* ScorecardFindByType(CRICKETPLAYER* pRow, uint32_t uKind, int bByStatus) {
  if (pRow == nullptr) return nullptr;
  CRICKETPLAYER* pFound = bByStatus ? FirstOfKind<matchfield::kStatus>(pRow, uKind)
                                    : FirstOfKind<matchfield::kRole>(pRow, uKind);
  if (pFound != nullptr) return pFound;
  if (!bByStatus && uKind == FIELDROLE_KEEPER) {
    // A side always has a keeper: the first entry without a role takes the gloves.
    for (int k = 0; k < kLineupSize; ++k) {
      // Entries already bowling or holding another role are passed over. Once assigned, the role
      // is stored, so the next search finds the same player directly.
      if (ScorecardGetRole(&pRow[k]) == FIELDROLE_NONE) {
        ScorecardSetRole(&pRow[k], FIELDROLE_KEEPER);
        return &pRow[k];
      }
    }
  }
  return nullptr;
}

CRICKETPLAYER* MatchFindBatterAfterMiss(CRICKETPLAYER* pRow, uint32_t uKind) {
  CRICKETPLAYER* pFound = nullptr;
  if (uKind == BATTER_STRIKER) {
    // With one batsman left there may be a non-striker and no striker. Promoting him changes only
    // his status bits; the m_pBatsman1 and m_pBatsman2 references stay as they were.
    CRICKETPLAYER* pOther = ScorecardFindByType(pRow, BATTER_NONSTRIKER, 1);
    // pOther may be NULL, which the setter ignores; the second search then fails too and the miss
    // is logged below.
    ScorecardSetStatus(pOther, BATTER_STRIKER);
    pFound = ScorecardFindByType(pRow, uKind, 1);
  }
  if (pFound == nullptr) LogPrintf("(FindBatterOfType) : Type : %d\n", (int)uKind);
  return pFound;
}

// Works on the current bowling card of the one record, and gives NULL when the card reference is
// unset or refused. Asking for FIELDROLE_KEEPER may appoint one.
CRICKETPLAYER* FindBowlerOfType(uint32_t uRole) {
  return ScorecardFindByType(MatchGetBowlingCard(MatchGetRecord()), uRole, 0);
}

int MatchIsHomeTeamBatting(const CRICKETMATCH* pMatch) {
  // Both home team queries give 0 without a record, so 0 alone does not prove that the away team
  // is batting or bowling.
  if (pMatch == nullptr) return 0;
  return MatchGetBattingTeam(pMatch, CurrentInnings(pMatch)) == HomeTeam(pMatch) ? 1 : 0;
}

int MatchIsHomeTeamBowling(const CRICKETMATCH* pMatch) {
  if (pMatch == nullptr) return 0;
  return MatchGetBowlingTeam(pMatch, CurrentInnings(pMatch)) == HomeTeam(pMatch) ? 1 : 0;
}
