// Teams in the match: elevens, keeper, bowling options, spells, bowling changes, ends
// and the player models.
#include "lib/match/teams/teams.h"

#include <cstring>

#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/match/pending/pending.h"
#include "lib/match/sim/sim.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/tournament/tournament.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Rebuilt by MatchSyncAllPlayers. The entries point into the current innings' bowling card and own
// nothing, so rewriting that card changes the players seen here. Place f goes with the model
// kGoidFielder0 + f.
CRICKETPLAYER* s_apFielders[kMatchFielders];

constexpr int kPlayModeHuman = 0;
constexpr int kPlayModeShown = 1;
constexpr int kPlayModeSimulated = 2;
constexpr int kUnlimitedQuota = 4000;     // overs per bowler when the innings has no limit
// Runs in one over from which MatchBowlerMayContinue counts it as expensive; 9 itself counts.
constexpr int kExpensiveOverRuns = 9;
// A bowler whose stamina is below this is taken off when the over ends; exactly 10 still bowls on.
constexpr int kTiredStamina = 10;
// Compared with the overs on his card, not with those of the current spell.
constexpr int kSpinnerStayOvers = 10;
constexpr uint32_t kSpecialBit18 = 1u << 18;
// A captain who cannot find a bowler after this many draws settles for the freshest one;
// with a generous bound the draw sequence of a normal match is never cut short.
constexpr int kMaxBowlerDraws = 256;

// An innings number outside the match falls back to 0, because callers use the result directly as
// an index into the batting and bowling cards.
int CurrentInnings(const CRICKETMATCH* pMatch) {
  int i = pMatch->m_cInnings;
  return (i >= 0 && i < kMatchInnings) ? i : 0;
}

// Only a negative limit means no limit. A limit of 0 is a limited innings with a quota of no
// overs.
int IsUnlimited(const CRICKETMATCH* pMatch) { return pMatch->m_sOversLimit < 0; }

int OversOf(const CRICKETPLAYER* p) { return p ? (int)PlayerFieldGet(p, matchfield::kOvers) : 0; }

MATCHTEAM* BowlingSide(CRICKETMATCH* pMatch) {
  return MatchGetSide(pMatch, MatchGetBowlingTeam(pMatch, CurrentInnings(pMatch)));
}

// Bowling-option pick by a draw of five bits: early options are the captain's favourites.
int PickOption(int r) {
  // Of the 32 equally likely values, options 0 to 5 get 7, 7, 6, 6, 4 and 2. A draw of 45, for
  // instance, keeps 13 and picks option 1.
  r &= 31;
  if (r <= 6) return 0;
  if (r <= 13) return 1;
  if (r <= 19) return 2;
  if (r <= 25) return 3;
  if (r <= 29) return 4;
  return 5;
}

int Min(int a, int b) { return a < b ? a : b; }

// Clamps before narrowing: a plain cast would turn -1 into a spell of 255 overs, and 256 into
// none.
uint8_t SpellByte(int iOvers) {
  if (iOvers < 0) return 0;
  return iOvers > 255 ? 255 : (uint8_t)iOvers;
}

const char* NameOf(const CRICKETPLAYER* p) { return p ? p->m_szName : ""; }
int ShirtOf(const CRICKETPLAYER* p) { return p ? p->m_ucShirt : 0; }

// Shirt numbers of one squad: out-of-range numbers become squad position + 1; a number
// already worn by an earlier squad player is changed too, so that no two players of a side
// show the same number. A replacement that would itself clash takes the lowest free one.
void RenumberShirts(MATCHTEAM* pSide) {
  // Indexed by the shirt number itself, so entry 0 stays unused.
  int abUsed[kSquadSize + 1] = {};
  int abRenumber[kSquadSize] = {};
  // The first pass only settles who keeps his number, the earlier squad position winning a clash.
  // Replacements wait for the second pass, so none of them can take a number that a later player
  // rightly wears.
  for (int k = 0; k < kSquadSize; ++k) {
    CRICKETPLAYER* p = &pSide->m_asSquad[k];
    // An id of 0 marks an empty squad place: it neither claims a number nor receives one.
    if (p->m_usId == 0) continue;
    int n = p->m_ucShirt;
    if (n >= 1 && n <= kSquadSize && !abUsed[n]) {
      abUsed[n] = 1;
    } else {
      abRenumber[k] = 1;
    }
  }
  for (int k = 0; k < kSquadSize; ++k) {
    if (!abRenumber[k]) continue;
    CRICKETPLAYER* p = &pSide->m_asSquad[k];
    // The player at index 3 is offered 4 first. If 4 is taken, the search from 1 must succeed,
    // since the other players hold at most kSquadSize - 1 numbers.
    int n = k + 1;
    if (abUsed[n]) {
      for (n = 1; n <= kSquadSize && abUsed[n]; ++n) {
      }
    }
    // Only a clash is logged; a number that was out of range is replaced silently.
    if (p->m_ucShirt >= 1 && p->m_ucShirt <= kSquadSize)
      LogPrintf("(MatchInitForPlay) : shirt %d of %.15s is taken, now %d\n", p->m_ucShirt,
                p->m_szName, n);
    p->m_ucShirt = (uint8_t)n;
    abUsed[n] = 1;
  }
}

// Clears roles 1 and 2 in a bowling row so that only the new opening pair holds them.
void ClearBowlingRoles(CRICKETPLAYER* pRow) {
  // The keeper's role is left alone, so the row can be cleared after InitialiseTeamSpaces has
  // named him.
  for (int k = 0; k < kLineupSize; ++k) {
    uint32_t uRole = ScorecardGetRole(&pRow[k]);
    if (uRole == FIELDROLE_BOWLING || uRole == FIELDROLE_OTHER_END)
      ScorecardSetRole(&pRow[k], FIELDROLE_NONE);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Match start and innings set-up
// ---------------------------------------------------------------------------------------

void MatchInitForPlay(CRICKETMATCH* pMatch) {
  if (pMatch == nullptr) {
    LogPrintf("Error : [MatchInitForPlay] : Invalid p_psMatch pointer!\n");
    return;
  }
  S_Game* psGame = theGame();
  psGame->iStadiumId = pMatch->m_usStadium;
  // This tests the play mode the caller set, so it has to come before the controller check below,
  // which overwrites the mode.
  if (pMatch->m_iPlayMode != kPlayModeSimulated) pMatch->m_ucLive = 1;
  pMatch->m_eAutoPlay = 0;

  // One assigned controller on either side is enough for human play. With none the match is only
  // shown, and the pads are cleared so that no control stays bound to one.
  int bAnyController = 0;
  for (int iSide = 0; iSide < 2; ++iSide) {
    for (int iSlot = 0; iSlot < 2; ++iSlot) {
      if (MatchSetupGetController(iSide, iSlot) != -1) bAnyController = 1;
    }
  }
  if (!bAnyController) {
    pMatch->m_iPlayMode = kPlayModeShown;
    for (int k = 0; k < CONTROLLER_COUNT; ++k) psGame->apControllerPads[k] = nullptr;
  } else {
    pMatch->m_iPlayMode = kPlayModeHuman;
  }

  RenumberShirts(&pMatch->m_asTeam[0]);
  RenumberShirts(&pMatch->m_asTeam[1]);

  // Taken from innings 0 whatever the current innings is, as these record who started the match.
  pMatch->m_iStartBattingTeam = MatchGetBattingTeam(pMatch, 0);
  pMatch->m_iStartBowlingTeam = MatchGetBowlingTeam(pMatch, 0);
}

// Replaces each entry of a card row with the side's playing eleven, in order. Anything already on
// the row is lost, so this belongs at the start of an innings.
void MatchCopyEleven(uint32_t iTeamId, CRICKETPLAYER* pRow) {
  if (pRow == nullptr) return;
  MATCHTEAM* pSide = MatchGetSide(MatchGetRecord(), iTeamId);
  for (int k = 0; k < kLineupSize; ++k) {
    CRICKETPLAYER* p = &pRow[k];
    *p = pSide->m_asPlaying[k];
    // The position is the zero-based place in the eleven. Role and dismissal ids are reset because
    // the struct copy brings over whatever the side's own entry holds.
    PlayerFieldSet(p, matchfield::kPosition, (uint32_t)k);
    ScorecardSetRole(p, FIELDROLE_NONE);
    p->m_sDismissedById = 0;
    p->m_sBowlerCreditedId = 0;
  }
}

// Prepares the cards of the current innings. The copies must come first: bowling options are
// looked up in the new bowling row, and the keeper's role would be wiped by a later copy.
void InitialiseTeamSpaces(void) {
  CRICKETMATCH* pMatch = MatchGetRecord();
  int i = CurrentInnings(pMatch);
  uint32_t iBatting = MatchGetBattingTeam(pMatch, i);
  uint32_t iBowling = MatchGetBowlingTeam(pMatch, i);
  CRICKETPLAYER* pBowlingRow = pMatch->m_asBowling[i];

  MatchCopyEleven(iBatting, pMatch->m_asBatting[i]);
  MatchCopyEleven(iBowling, pBowlingRow);

  BowlerFatigueResetAll();
  BatsmanResetConfidence(pMatch);

  LogPrintf("batting=%d bowling=%d home=%d away=%d\n", (int)iBatting, (int)iBowling,
            (int)pMatch->m_asTeam[0].m_iTeamId, (int)pMatch->m_asTeam[1].m_iTeamId);
  LogPrintf("%s %d\n", "InitialiseTeamSpaces", 5823);

  MATCHTEAM* pSide = MatchGetSide(pMatch, iBowling);
  // The side stores its bowlers as ids; each is turned into an entry of this innings' card, so
  // that overs are read from the card. An id not found there can leave an absent option, which the
  // choosing code allows for.
  for (int k = 0; k < kLineupBowlers; ++k) {
    int iId = pSide->m_asBowlerIds[k];
    LogPrintf("looking for %d %d\n", iId, k);
    MatchSetBowlerOption(pMatch, k, ScorecardFindPlayer(pBowlingRow, iId));
  }

  int bKeeper = 0;
  // Stops at the first player listed as wicket-keeper, so a second one in the eleven fields
  // elsewhere. Without any, the ninth entry takes the gloves.
  for (int k = 0; k < kLineupSize && !bKeeper; ++k) {
    if (PlayerFieldGet(&pBowlingRow[k], playerfield::kFieldPos1) == kFieldWicketKeeper) {
      ScorecardSetRole(&pBowlingRow[k], FIELDROLE_KEEPER);
      bKeeper = 1;
    }
  }
  if (!bKeeper) ScorecardSetRole(&pBowlingRow[8], FIELDROLE_KEEPER);
}

// Names the opening pair and the length of the first spell. The return value is 0 on every path.
int MatchSetUpBowlers(CRICKETMATCH* pMatch) {
  if (pMatch == nullptr) {
    LogPrintf("Error : [MatchSetUpBowlers] : Invalid p_psMatch pointer!\n");
    return 0;
  }
  int iLimit = pMatch->m_sOversLimit;
  // The spell counts overs from both ends. With no limit or more than 20 overs it is 7, 9, 11 or
  // 13, as the mask leaves 0, 2, 4 or 6. A 20-over innings gives (20 / 5) * 2 = 8, four overs for
  // each of the pair.
  if (iLimit < 0 || iLimit > 20)
    pMatch->m_ucSpellLeft = (uint8_t)((MatchRandom() & 6) + 7);
  else
    pMatch->m_ucSpellLeft = SpellByte((iLimit / 5) * 2);

  CRICKETPLAYER* apOption[kLineupBowlers];
  for (int k = 0; k < kLineupBowlers; ++k) apOption[k] = MatchGetBowlerOption(pMatch, k);

  // The keeper keeps his gloves on: he never opens the bowling.
  int iFirst = 0, iSecond = 1;
  // Option 2 replaces whichever of the first two is the keeper; the other keeps his place in the
  // pair.
  if (apOption[0] && IsPlayerTheKeeper(apOption[0]->m_usId)) {
    iFirst = 2;
    iSecond = 1;
  } else if (apOption[1] && IsPlayerTheKeeper(apOption[1]->m_usId)) {
    iFirst = 0;
    iSecond = 2;
  }
  CRICKETPLAYER* pFirst = apOption[iFirst];
  CRICKETPLAYER* pSecond = apOption[iSecond];

  // An option missing from the scorecard cannot bowl: the next usable option stands in.
  for (int iPair = 0; iPair < 2; ++iPair) {
    // A reference to the real variable, so once the first place is filled the search for the
    // second sees it and cannot pick the same man. If nobody is usable the place stays null.
    CRICKETPLAYER*& pSlot = iPair == 0 ? pFirst : pSecond;
    if (pSlot != nullptr) continue;
    LogPrintf("(MatchSetUpBowlers) : bowling option %d is absent\n", iPair == 0 ? iFirst : iSecond);
    for (int k = 0; k < kLineupBowlers && pSlot == nullptr; ++k) {
      CRICKETPLAYER* p = apOption[k];
      if (p && p != pFirst && p != pSecond && !IsPlayerTheKeeper(p->m_usId)) pSlot = p;
    }
  }

  CRICKETPLAYER* pLast = MatchGetLastBowler(pMatch);
  // If the man due to open is the one MatchGetLastBowler returns, the pair trade ends and he
  // starts at the other one.
  if (pFirst != nullptr && pFirst == pLast) {
    CRICKETPLAYER* p = pFirst;
    pFirst = pSecond;
    pSecond = p;
  }

  CRICKETPLAYER* pRow = MatchGetBowlingCard(pMatch);
  // Old roles go before new ones are set; otherwise earlier bowlers would still be marked, and
  // MatchSyncAllPlayers leaves out of the field each entry with the bowling role.
  if (pRow) ClearBowlingRoles(pRow);
  MatchSetBowler1(pMatch, pFirst);
  MatchSetBowler2(pMatch, pSecond);
  ScorecardSetRole(pFirst, FIELDROLE_BOWLING);
  ScorecardSetRole(pSecond, FIELDROLE_OTHER_END);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Keeper and bowling options
// ---------------------------------------------------------------------------------------

namespace {

// The keeper test without its log lines: the change of bowler asks it of all six bowling
// options every time, and a line for each of them told nothing but flooded the log.
int IsKeeperOfFieldingSide(int iId) {
  // Two sources count: the keeper's role on the current bowling card, and the keeper entry that
  // MatchSyncAllPlayers last stored in the game.
  CRICKETMATCH* pMatch = MatchGetRecord();
  CRICKETPLAYER* pRow = pMatch->m_asBowling[CurrentInnings(pMatch)];
  for (int k = 0; k < kLineupSize; ++k) {
    if (pRow[k].m_usId == iId && ScorecardGetRole(&pRow[k]) == FIELDROLE_KEEPER) return 1;
  }
  const CRICKETPLAYER* pKeeper = theGame()->pKeeperPlayer;
  return pKeeper != nullptr && pKeeper->m_usId == iId ? 1 : 0;
}

}  // namespace

int IsPlayerTheKeeper(int iId) {
  if (IsKeeperOfFieldingSide(iId)) {
    LogPrintf("(IsPlayerTheKeeper) : Keeper Found In Batting Order\n");
    return 1;
  }
  LogPrintf("(IsPlayerTheKeeper) : Keeper Not In Batting Order\n");
  return 0;
}

// Looks in the side's id list, not in the match's option pointers. The test for 0 keeps an empty
// id from matching an empty place in the list.
int MatchIsTeamBowler(const MATCHTEAM* pSide, int iId) {
  if (pSide == nullptr || iId == 0) return 0;
  for (int k = 0; k < kLineupBowlers; ++k) {
    if (pSide->m_asBowlerIds[k] == iId) return 1;
  }
  return 0;
}

// Takes the keeper out of the bowling options by giving his place to a fielder who is not yet an
// option. One call replaces one option at most.
void MatchChooseKeeper(void) {
  CRICKETMATCH* pMatch = MatchGetRecord();
  // The ids IsKeeperOfFieldingSide answers 1 for, gathered in one pass over the card for
  // all six options: the card's keepers and the game's keeper.
  const CRICKETPLAYER* pCard = pMatch->m_asBowling[CurrentInnings(pMatch)];
  // Room for the whole card plus the game's keeper; the same id may appear twice, which does no
  // harm to the lookup.
  int aiKeeperIds[kLineupSize + 1];
  int iKeeperIds = 0;
  for (int k = 0; k < kLineupSize; ++k)
    if (ScorecardGetRole(&pCard[k]) == FIELDROLE_KEEPER) aiKeeperIds[iKeeperIds++] = pCard[k].m_usId;
  if (const CRICKETPLAYER* pGameKeeper = theGame()->pKeeperPlayer) aiKeeperIds[iKeeperIds++] = pGameKeeper->m_usId;
  auto IsKeeper = [&](int iId) {
    for (int j = 0; j < iKeeperIds; ++j)
      if (aiKeeperIds[j] == iId) return true;
    return false;
  };
  int iOption = -1;
  CRICKETPLAYER* pKeeper = nullptr;
  for (int k = 0; k < kLineupBowlers; ++k) {
    CRICKETPLAYER* p = MatchGetBowlerOption(pMatch, k);
    if (p != nullptr && IsKeeper(p->m_usId)) {
      iOption = k;
      pKeeper = p;
      break;
    }
  }
  if (pKeeper == nullptr) return;
  LogPrintf("Keeper Found : %.15s\n", pKeeper->m_szName);
  if (pKeeper->m_usId == 0) return;

  MATCHTEAM* pSide = BowlingSide(pMatch);
  CRICKETPLAYER* pRow = pMatch->m_asBowling[CurrentInnings(pMatch)];
  CRICKETPLAYER* pCandidate = nullptr;
  // There is no early exit, so the last suitable player in card order wins. Men who are already
  // options are passed over, which prevents the same bowler from filling two places.
  for (int k = 0; k < kLineupSize; ++k) {
    CRICKETPLAYER* p = &pRow[k];
    if (p == pKeeper || MatchIsTeamBowler(pSide, p->m_usId)) continue;
    if (SquadSelectPlayerWeight(p->m_usId) > 0) pCandidate = p;
  }
  // Without a candidate the keeper stays an option; MatchChooseNextBowler still skips an entry
  // that has the keeper's role.
  if (pCandidate == nullptr) return;
  // Pointer and id change together: MatchIsTeamBowler reads the ids, and InitialiseTeamSpaces
  // rebuilds the options from them, so the replacement also holds in the side's later innings.
  MatchSetBowlerOption(pMatch, iOption, pCandidate);
  pSide->m_asBowlerIds[iOption] = (int16_t)pCandidate->m_usId;
}

// Answers 0 only if he bowled the latest recorded over and exactly three of the recorded overs
// cost 9 or more, whoever bowled them. A null bowler or an index outside the record gives 1.
int MatchBowlerMayContinue(const CRICKETPLAYER* pBowler) {
  if (pBowler == nullptr) return 1;
  const CRICKETMATCH* pMatch = MatchGetRecord();
  int iLatest = pMatch->m_iRecentIndex;
  if (iLatest < 0 || iLatest >= kMatchRecentOvers) return 1;
  if (pMatch->m_asRecentBowlers[iLatest] != pBowler->m_usId) return 1;
  int iExpensive = 0;
  for (int k = 0; k < kMatchRecentOvers; ++k) {
    if (pMatch->m_aucRecentOverRuns[k] >= kExpensiveOverRuns) ++iExpensive;
  }
  return iExpensive == 3 ? 0 : 1;
}

// Puts the chosen man at the other end as bowler 2, so it must run before MatchSwapBowlers, which
// brings him on. Bowler 1 has just finished his over and is excluded from the next one.
void MatchChooseNextBowler(void) {
  MatchChooseKeeper();

  CRICKETMATCH* pMatch = MatchGetRecord();
  const int bUnlimited = IsUnlimited(pMatch);
  const int iLimit = pMatch->m_sOversLimit;
  // Each bowler may bowl a fifth of a limited innings: 10 overs out of 50, 4 out of 20.
  const int iQuota = bUnlimited ? kUnlimitedQuota : iLimit / 5;
  if (!bUnlimited && iLimit <= 20) {
    pMatch->m_ucSpellLeft = SpellByte(iQuota * 2);
  } else {
    MatchRandom();   // this draw is thrown away; the spell takes the next
    // Gives 3 to 12 overs. In a limited match this is only an upper bound, cut further down to
    // what the two bowlers have left.
    pMatch->m_ucSpellLeft = (uint8_t)(MatchRandom() % 10 + 3);
  }

  CRICKETPLAYER* pBowler1 = MatchGetBowler1(pMatch);
  CRICKETPLAYER* pBowler2 = MatchGetBowler2(pMatch);

  // On a turning pitch in a long match a spinner who is not being punished bowls on.
  uint8_t ucPitch = pMatch->m_ucPitchKind;
  // The mask tests three bits, so he stays in seven cases out of eight and bowls on with the new
  // spell set above. The draw stands last and is made only when the other tests pass; moving it
  // would shift the random sequence.
  if (bUnlimited && (ucPitch == 0 || ucPitch == 4 || ucPitch == 8) && pBowler2 != nullptr &&
      OversOf(pBowler2) < kSpinnerStayOvers &&
      PlayerFieldGet(pBowler2, playerfield::kBowlerType) < 4 &&
      MatchBowlerMayContinue(pBowler2) && (MatchRandom() & 0x2C) != 0)
    return;

  for (int iDraw = 0; iDraw < kMaxBowlerDraws; ++iDraw) {
    int iOption = PickOption(MatchRandom());
    // In a match without a limit, options 4 and 5 lose their turn if their Test bowling average is
    // 50 or more; one of the first four is then drawn with equal chances.
    if (bUnlimited && iOption > 3) {
      CRICKETPLAYER* p = MatchGetBowlerOption(pMatch, iOption);
      if (p != nullptr && PlayerFieldGet(p, playerfield::kBowlAverageTest) >= 50)
        iOption = MatchRandom() & 3;
    }
    CRICKETPLAYER* pOption = MatchGetBowlerOption(pMatch, iOption);
    if (pOption == nullptr) {
      LogPrintf("(MatchChooseNextBowler) : bowling option %d is absent, drawing again\n", iOption);
      continue;
    }
    if (ScorecardGetRole(pOption) == FIELDROLE_KEEPER) continue;

    // No quota applies here, so a man who is at neither end is enough; otherwise the loop draws
    // again.
    if (bUnlimited) {
      if (pOption != pBowler1 && pOption != pBowler2) {
        MatchSetBowler2(pMatch, pOption);
        return;
      }
      continue;
    }

    CRICKETPLAYER* pChoice = pOption;
    // A drawn man who is already at an end or has used his quota passes the turn on cyclically:
    // from option 4 the search tries 5, 0, 1, 2 and 3.
    if (pOption == pBowler1 || pOption == pBowler2 || OversOf(pOption) >= iQuota) {
      pChoice = nullptr;
      for (int j = 1; j < kLineupBowlers && pChoice == nullptr; ++j) {
        CRICKETPLAYER* p = MatchGetBowlerOption(pMatch, (iOption + j) % kLineupBowlers);
        if (p != nullptr && p != pBowler1 && p != pBowler2 &&
            ScorecardGetRole(p) != FIELDROLE_KEEPER && OversOf(p) < iQuota)
          pChoice = p;
      }
      if (pChoice == nullptr) {
        // With no one else available bowler 2 carries on while he has overs left. If he has none,
        // further draws cannot help either; they run out and the fallback after the loop decides.
        if (pBowler2 == nullptr || OversOf(pBowler2) >= iQuota) continue;
        pChoice = pBowler2;
      }
    }
    // MatchChangeBowler takes one off per over, and the two men alternate with the chosen one
    // first. With a quota of 10, a choice who has bowled 8 allows (10 - 8) * 2 = 4; a bowler 1 who
    // has bowled 7 allows 3 * 2 + 1 = 7, the extra over being the choice's own. The smallest value
    // wins, so the spell ends when the man out of overs is next in line and can be replaced.
    int iSpell = Min(pMatch->m_ucSpellLeft, (iQuota - OversOf(pChoice)) * 2);
    if (pBowler1 != nullptr) iSpell = Min(iSpell, (iQuota - OversOf(pBowler1)) * 2 + 1);
    pMatch->m_ucSpellLeft = SpellByte(iSpell);
    MatchSetBowler2(pMatch, pChoice);
    return;
  }

  // Every option has reached his quota or is missing: the least used one bowls on.
  CRICKETPLAYER* pFreshest = nullptr;
  // The quota is ignored here, but bowler 1 still may not follow himself. Bowler 2 is eligible,
  // and on equal overs the earlier option wins.
  for (int k = 0; k < kLineupBowlers; ++k) {
    CRICKETPLAYER* p = MatchGetBowlerOption(pMatch, k);
    if (p == nullptr || p == pBowler1 || ScorecardGetRole(p) == FIELDROLE_KEEPER) continue;
    if (pFreshest == nullptr || OversOf(p) < OversOf(pFreshest)) pFreshest = p;
  }
  LogPrintf("(MatchChooseNextBowler) : no bowling option is free, %.15s bowls on\n",
            NameOf(pFreshest ? pFreshest : pBowler2));
  // If not even that finds anyone, bowler 2 is left as he was.
  if (pFreshest != nullptr) MatchSetBowler2(pMatch, pFreshest);
}

// ---------------------------------------------------------------------------------------
// End of over
// ---------------------------------------------------------------------------------------

void MatchChangeBowler(void) {
  // Runs at the end of an over: first the possible change of bowler, then both swaps. The man due
  // next still stands at the other end as bowler 2, so he is the one tested and replaced.
  CRICKETMATCH* pMatch = MatchGetRecord();
  S_Game* psGame = theGame();
  // The bowler is chosen automatically unless play is human and both the bowler's and the
  // fielder's pads are assigned.
  if (pMatch->m_iPlayMode != kPlayModeHuman || psGame->apControllerPads[CONTROLLER_BOWLER] == nullptr ||
      psGame->apControllerPads[CONTROLLER_FIELDER] == nullptr) {
    if (pMatch->m_ucSpellLeft > 0) --pMatch->m_ucSpellLeft;
    CRICKETPLAYER* pBowler2 = MatchGetBowler2(pMatch);
    if (pBowler2 == nullptr) LogPrintf("(MatchChangeBowler) : no bowler at the other end\n");
    // The null test must precede the last two, which read the bowler. Punishment by the batsmen
    // ends a spell early only in a match without a limit; tiredness does so in any match.
    if (pMatch->m_ucSpellLeft == 0 || pBowler2 == nullptr ||
        (IsUnlimited(pMatch) && !MatchBowlerMayContinue(pBowler2)) ||
        PlayerFieldGet(pBowler2, playerfield::kStamina) < (uint32_t)kTiredStamina) {
      MatchChooseNextBowler();
      CutSceneSetBowlerChanged(1);
    }
  }
  MatchSwapBatsmen();
  MatchSwapBowlers();
}

// Exchanges the batsmen's references together with the per-batsman values stored by position. A
// new value kept by striker and non-striker has to be swapped here too, or it will stay with the
// wrong man.
void MatchSwapBatsmen(void) {
  CRICKETMATCH* pMatch = MatchGetRecord();
  MATCHPLAYERREF sRef = pMatch->m_pBatsman1;
  pMatch->m_pBatsman1 = pMatch->m_pBatsman2;
  pMatch->m_pBatsman2 = sRef;

  // Read after the exchange, so the new striker gets the striker's status on the card.
  CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
  CRICKETPLAYER* pOther = MatchGetBatsman2(pMatch);
  if (pStriker != nullptr)
    ScorecardSetStatus(pStriker, BATTER_STRIKER);
  else
    LogPrintf("(MatchSwapBatsmen) : no striker\n");
  if (pOther != nullptr)
    ScorecardSetStatus(pOther, BATTER_NONSTRIKER);
  else
    LogPrintf("(MatchSwapBatsmen) : no non-striker\n");

  // Entries 1 and 2 follow the striker and non-striker, while entry 0 is left where it is. The
  // touch counters use 0 and 1 for the same pair.
  int16_t sFactor = pMatch->m_asSimFactor[1];
  pMatch->m_asSimFactor[1] = pMatch->m_asSimFactor[2];
  pMatch->m_asSimFactor[2] = sFactor;
  uint8_t ucTouch = pMatch->m_aucSinceBatTouch[0];
  pMatch->m_aucSinceBatTouch[0] = pMatch->m_aucSinceBatTouch[1];
  pMatch->m_aucSinceBatTouch[1] = ucTouch;

  ControlSwapBatsmen();
}

// Brings on the man from the other end and records him among his side's used bowlers. Roles on the
// card are rewritten to match, because MatchSyncAllPlayers finds the current bowler by role.
void MatchSwapBowlers(void) {
  CRICKETMATCH* pMatch = MatchGetRecord();
  MATCHPLAYERREF sRef = pMatch->m_pBowler1;
  pMatch->m_pBowler1 = pMatch->m_pBowler2;
  pMatch->m_pBowler2 = sRef;

  CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
  CRICKETPLAYER* pOther = MatchGetBowler2(pMatch);
  if (pBowler != nullptr) {
    IgAddToBowlersUsed(BowlingSide(pMatch), pBowler->m_usId);
    ScorecardSetRole(pBowler, FIELDROLE_BOWLING);
  } else {
    LogPrintf("(MatchSwapBowlers) : no bowler for the over\n");
  }
  if (pOther != nullptr)
    ScorecardSetRole(pOther, FIELDROLE_OTHER_END);
  else
    LogPrintf("(MatchSwapBowlers) : no bowler at the other end\n");

  ControlSwapBowlerFielder();
}

// ---------------------------------------------------------------------------------------
// Player models
// ---------------------------------------------------------------------------------------

void MatchSyncAllPlayers(void) {
  // Binds the current players to the scene's models and rebuilds the fielder list and the game's
  // keeper. It reads roles from the card, so it must follow any change to them.
  CRICKETMATCH* pMatch = MatchGetRecord();
  S_Game* psGame = theGame();
  CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
  CRICKETPLAYER* pOther = MatchGetBatsman2(pMatch);
  CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);

  const struct {
    CRICKETPLAYER* pPlayer;
    int iGoid;
    const char* pszRole;
  } asInPlay[] = {{pStriker, kGoidStriker, "striker"},
                  {pOther, kGoidNonStriker, "non-striker"},
                  {pBowler, kGoidBowler, "bowler"}};
  for (const auto& s : asInPlay) {
    if (s.pPlayer != nullptr)
      PlayerSyncModelToData(s.pPlayer, s.iGoid);
    else
      LogPrintf("(MatchSyncAllPlayers) : no %s\n", s.pszRole);
  }
  // Needs both batsmen, and comes after their models have been matched to their data.
  if (pStriker != nullptr && pOther != nullptr) BatsmanMeasureReach();

  // Emptied before the scan, so that a missing keeper or fielder shows as null and not as a player
  // from an earlier call.
  memset(s_apFielders, 0, sizeof(s_apFielders));
  psGame->pKeeperPlayer = nullptr;
  CRICKETPLAYER* pRow = MatchGetBowlingCard(pMatch);
  int iFielders = 0;
  for (int k = 0; pRow != nullptr && k < kLineupSize; ++k) {
    CRICKETPLAYER* p = &pRow[k];
    uint32_t uRole = ScorecardGetRole(p);
    // The current bowler already has his model from the table above. The man with the other end's
    // role is not skipped: he fields during this over.
    if (uRole == FIELDROLE_BOWLING) {
      LogPrintf("Picked : %d : As Current Bowler\n", p->m_usId);
      continue;
    }
    if (uRole == FIELDROLE_KEEPER) {
      psGame->pKeeperPlayer = p;
      LogPrintf("Picked : %d : As Keeper\n", p->m_usId);
      continue;
    }
    // Nine fielders' places: a tenth entry (two entries without a keeper) takes the last.
    int iSlot = iFielders < kMatchFielders ? iFielders++ : kMatchFielders - 1;
    s_apFielders[iSlot] = p;
    // Cleared for fielders only; the bowler and keeper have left the loop body by then and keep
    // the bit as it is.
    p->m_uSpecial &= ~kSpecialBit18;
  }
  if (pRow == nullptr) LogPrintf("(MatchSyncAllPlayers) : no fielding scorecard\n");

  // Synced after the scan, so if several entries have the keeper's role only the last gets the
  // model.
  if (psGame->pKeeperPlayer != nullptr) PlayerSyncModelToData(psGame->pKeeperPlayer, kGoidKeeper);
  for (int f = 0; f < kMatchFielders; ++f) {
    if (s_apFielders[f] != nullptr) PlayerSyncModelToData(s_apFielders[f], kGoidFielder0 + f);
  }

  LogPrintf(" { MatchSyncAllPlayers } \n");
  LogPrintf(" { Batsman 2 : %-20.15s ( %d ) } \n", NameOf(pStriker), ShirtOf(pStriker));
  LogPrintf(" { Batsman 2 : %-20.15s ( %d ) } \n", NameOf(pOther), ShirtOf(pOther));
  LogPrintf(" { Bowler 1  : %-20.15s ( %d ) } \n", NameOf(pBowler), ShirtOf(pBowler));
  LogPrintf(" { Keeper 1  : %-20.15s ( %d ) } \n", NameOf(psGame->pKeeperPlayer),
            ShirtOf(psGame->pKeeperPlayer));
  for (int f = 0; f < kMatchFielders; ++f) {
    LogPrintf(" { Fielder %d : %-20.15s ( %d ) } \n", f + 1, NameOf(s_apFielders[f]),
              ShirtOf(s_apFielders[f]));
  }

  SetPlayerShirtNumbers(theGameEngine());
  // Practice has no umpires to dress, so their models are applied only in a match.
  if (!MatchSetupIsPractice()) ApplyUmpireModels();
}

// Null for a number outside the list and for a place the last MatchSyncAllPlayers left empty, so
// callers must check. The entry is the live one on the bowling card, not a copy.
CRICKETPLAYER* MatchGetFielderEntry(int iFielder) {
  if (iFielder < 0 || iFielder >= kMatchFielders) return nullptr;
  return s_apFielders[iFielder];
}

int MatchGetDifficulty(void) { return (int)MatchGetRecord()->m_iDifficulty; }
