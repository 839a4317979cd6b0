// Fuzz target: the team chunk reader over a fixed dictionary; a team read is destroyed.

#include "tests/engine_team/team_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  TeamFuzzChunk(pData, uSize, rwID_TEAM, [](RwStream* pStream) {
    RpTeam* pTeam = RpTeamStreamRead(pStream, TeamFuzzDictionary());
    if (pTeam != nullptr) RpTeamDestroy(pTeam);
  });
  return 0;
}
