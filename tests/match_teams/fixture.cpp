// The teams tests' database and match start.
#include "tests/match_teams/fixture.h"

#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"

namespace {

// Bowler types by squad slot: slots 10 and 9 fast, 8 and 7 medium-fast, 5 off spin,
// 4 leg spin; the rest bat and bowl a little medium pace.
uint32_t FixtureBowlerType(int k) {
  switch (k) {
    case 10: return kBowlerRightArmFast;
    case 9: return kBowlerLeftArmFast;
    case 8: return kBowlerRightArmMediumFast;
    case 7: return kBowlerLeftArmMediumFast;
    case 5: return kBowlerOffSpin;
    case 4: return kBowlerLegSpin;
    default: return kBowlerRightArmMedium;
  }
}

// Fielding as a county side has it: the keeper the surest hands, the fast bowlers the
// strongest arms, everyone quick enough to get under a skier in the ring.
void FixtureSetFielding(CRICKETPLAYER* p, int k) {
  const int iSpread = (k * 7) % 20;
  const auto Set = [p](PLAYERFIELD sField, int iPercent) {
    PlayerFieldSet(p, sField, static_cast<uint32_t>(PlayerPercentToRating(iPercent)));
  };
  Set(playerfield::kCatching, k == 6 ? 95 : 60 + iSpread);
  Set(playerfield::kRunningSpeed, 55 + iSpread);
  Set(playerfield::kAgility, 55 + iSpread);
  Set(playerfield::kArmStrength, (k == 9 || k == 10) ? 85 : 55 + iSpread);
  Set(playerfield::kFieldingAccuracy, 60 + iSpread);
  Set(playerfield::kThrowing, 60 + iSpread);
}

void BuildTeam(int iTeam) {
  CRICKETTEAMLIST* pList = TeamListGetById(iTeam);
  for (int k = 0; k < kSquadSize; ++k) {
    CRICKETPLAYER sPlayer{};
    sPlayer.m_usId = (uint16_t)FixtureId(iTeam, k);
    snprintf(sPlayer.m_szName, sizeof(sPlayer.m_szName), "T%dP%d", iTeam, k);
    sPlayer.m_uNation = kNationNone;
    sPlayer.m_ucShirt = (uint8_t)(k + 1);
    PlayerFieldSet(&sPlayer, playerfield::kBowlerType, FixtureBowlerType(k));
    PlayerFieldSet(&sPlayer, playerfield::kFieldPos1,
                   k == 6 ? kFieldWicketKeeper : kFieldCovers);
    PlayerFieldSet(&sPlayer, playerfield::kStamina, 31);
    FixtureSetFielding(&sPlayer, k);
    PlayerDbStore(sPlayer.m_usId, &sPlayer);
    pList->m_ausSquad[k] = sPlayer.m_usId;
  }
  pList->m_usCaptainId = (uint16_t)FixtureId(iTeam, 0);
  const int kBowlers[kLineupBowlers] = {10, 9, 8, 7, 5, 4};
  for (int l = 0; l < kMultiDayLineups; ++l) {
    for (int i = 0; i < kLineupSize; ++i) pList->m_ausMultiDayLineup[l][i] = (uint16_t)FixtureId(iTeam, i);
    for (int b = 0; b < kLineupBowlers; ++b)
      pList->m_ausMultiDayBowlers[l][b] = (uint16_t)FixtureId(iTeam, kBowlers[b]);
  }
  for (int l = 0; l < kOneDayLineups; ++l) {
    for (int i = 0; i < kLineupSize; ++i) pList->m_ausOneDayLineup[l][i] = (uint16_t)FixtureId(iTeam, i);
    for (int b = 0; b < kLineupBowlers; ++b)
      pList->m_ausOneDayBowlers[l][b] = (uint16_t)FixtureId(iTeam, kBowlers[b]);
  }
}

}  // namespace

void FixtureBuildDatabase(void) {
  PlayerDbClear();
  TeamListResetAll();
  BuildTeam(kHomeTeam);
  BuildTeam(kAwayTeam);
}

void FixtureStartMatch(int iOvers) {
  FeGetRoot()->msTournament.eType = 0;
  MatchSetupReset();
  MatchSetupSetTeam(0, kHomeTeam);
  MatchSetupSetTeam(1, kAwayTeam);
  MatchSetupSetStadium(23);
  MatchSetupSetOvers(iOvers);
  MatchSetupSetDays(iOvers == -1 ? 5 : 1);
  CRICKETMATCH* m = MatchGetRecord();
  memset(m, 0, sizeof(*m));
  MatchSetupSyncToMatch(m);
  MatchInitForPlay(m);
  // The innings start: cards, team spaces, opening bowlers, the first two batsmen.
  m->m_cInnings = 0;
  MatchSetBattingCard(m, 0);
  MatchSetBowlingCard(m, 0);
  m->m_iBattingTeam = MatchGetBattingTeam(m, 0);
  m->m_iBowlingTeam = MatchGetBowlingTeam(m, 0);
  InitialiseTeamSpaces();
  MatchSetUpBowlers(m);
  ScorecardSetStatus(&m->m_asBatting[0][0], BATTER_STRIKER);
  ScorecardSetStatus(&m->m_asBatting[0][1], BATTER_NONSTRIKER);
  MatchSetBatsman1(m, FindBatterOfType(BATTER_STRIKER));
  MatchSetBatsman2(m, FindBatterOfType(BATTER_NONSTRIKER));
}
