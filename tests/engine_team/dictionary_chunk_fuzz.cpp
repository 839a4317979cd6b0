// Fuzz target: the team dictionary chunk reader; a dictionary read is destroyed.

#include "tests/engine_team/team_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  TeamFuzzChunk(pData, uSize, rwID_TEAMDICTIONARY, [](RwStream* pStream) {
    RpTeamDictionary* pDictionary = RpTeamDictionaryStreamRead(pStream);
    if (pDictionary != nullptr) RpTeamDictionaryDestroy(pDictionary);
  });
  return 0;
}
