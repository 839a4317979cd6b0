// Test doubles of the services the teams code calls in other modules. Weak, so that the
// owners' own definitions win once they are linked in.
#include <algorithm>
#include <cstdint>

#include "lib/match/database/database.h"
#include "tests/match_teams/fixture.h"

// Stands in for services of other modules, chiefly by counting calls or recording arguments in one
// shared log. Tests script the inputs, make their calls, then read the log through Services(), and
// ServicesReset() starts it afresh. Random draws come from the script first and then from a
// generator with a fixed seed, so runs repeat.
struct CRICKETMATCH;
struct MATCHTEAM;
struct S_GameEngine;
struct S_UserProfile;

namespace {
ServiceLog g_sLog;
alignas(4) uint8_t g_aucProfile[12068];
}  // namespace

ServiceLog& Services(void) { return g_sLog; }
// The log is overwritten in place, so references from Services() stay valid and the generator
// restarts at 12345.
void ServicesReset(void) { g_sLog = ServiceLog(); }

__attribute__((weak)) int MatchRandom(void) {
  if (g_sLog.iRandomNext < (int)g_sLog.aiRandom.size()) return g_sLog.aiRandom[g_sLog.iRandomNext++];
  g_sLog.uFallback = g_sLog.uFallback * 1103515245u + 12345u;
  // The shift drops the lowest bit, which merely alternates, and leaves a value that is never
  // negative.
  return (int)((g_sLog.uFallback >> 1) & 0x7fffffff);
}
__attribute__((weak)) void BowlerFatigueResetAll(void) { ++g_sLog.iFatigueReset; }
__attribute__((weak)) void BatsmanResetConfidence(CRICKETMATCH*) { ++g_sLog.iConfidenceReset; }
__attribute__((weak)) void BatsmanMeasureReach(void) { ++g_sLog.iReach; }
__attribute__((weak)) int SquadSelectPlayerWeight(int iPlayerId) {
  auto& v = g_sLog.aiZeroWeight;
  return std::find(v.begin(), v.end(), iPlayerId) == v.end() ? 10 : 0;
}
__attribute__((weak)) void CutSceneSetBowlerChanged(int) { ++g_sLog.iCutSceneChanged; }
__attribute__((weak)) void ControlSwapBatsmen(void) { ++g_sLog.iSwapBatsmen; }
__attribute__((weak)) void ControlSwapBowlerFielder(void) { ++g_sLog.iSwapBowlerFielder; }
__attribute__((weak)) void IgAddToBowlersUsed(MATCHTEAM*, int iPlayerId) {
  g_sLog.aiBowlersUsed.push_back(iPlayerId);
}
__attribute__((weak)) void SetPlayerShirtNumbers(S_GameEngine*) { ++g_sLog.iShirtNumbers; }
__attribute__((weak)) void ApplyUmpireModels(void) { ++g_sLog.iUmpires; }
__attribute__((weak)) S_UserProfile* UserGetCurrent(void) {
  return reinterpret_cast<S_UserProfile*>(g_aucProfile);
}
__attribute__((weak)) void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid) {
  g_sLog.asModelSync.push_back({iGoid, pPlayer ? pPlayer->m_usId : 0});
}
