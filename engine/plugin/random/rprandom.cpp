// The additive feedback generator (x[n] = x[n-31] + x[n-3] mod 2^32, result x[n] >> 1) in
// its engine block. Its fixed seed makes the crowd's material picks the same every run.
#include "engine/plugin/random/random.h"
#include "engine/src/rwcore.h"

namespace {

constexpr RwUInt32 kAdditiveSeed = 0x9A319039u;
constexpr int kFrontStart = 3;
constexpr int kWarmUpDraws = 310;

RwInt32 s_iAdditiveOffset = -1;

RpRandomAdditiveState* AdditiveState(void)
{
  // The block exists only in the started engine's instance; before that the offset would
  // point past the static record.
  if (s_iAdditiveOffset < 0 || !RwEngineInstance || RwEngineInstance->iEngineStatus != rwENGINESTATUS_STARTED)
    return nullptr;
  return static_cast<RpRandomAdditiveState*>(RwEngineGetModuleBlock(s_iAdditiveOffset));
}

RwUInt32 AdditiveDraw(RpRandomAdditiveState* psState)
{
  *psState->front += *psState->rear;
  RwUInt32 uResult = *psState->front >> 1;
  if (++psState->front >= psState->end) {
    psState->front = psState->table;
    ++psState->rear;
  } else if (++psState->rear >= psState->end) {
    psState->rear = psState->table;
  }
  return uResult;
}

void* AdditiveOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize)
{
  auto* psState = reinterpret_cast<RpRandomAdditiveState*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  psState->table = static_cast<RwUInt32*>(RwMalloc(sizeof(RwUInt32) * kRpRandomAdditiveWords));
  if (!psState->table)
    return nullptr;
  psState->table[0] = kAdditiveSeed;
  for (int i = 1; i < kRpRandomAdditiveWords; ++i)
    psState->table[i] = psState->table[i - 1] * 1103515245u + 12345u;
  psState->front = psState->table + kFrontStart;
  psState->rear = psState->table;
  psState->end = psState->table + kRpRandomAdditiveWords;
  for (int i = 0; i < kWarmUpDraws; ++i)
    AdditiveDraw(psState);
  return pInstance;
}

void* AdditiveClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize)
{
  auto* psState = reinterpret_cast<RpRandomAdditiveState*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  if (psState->table)
    RwFree(psState->table);
  psState->table = psState->front = psState->rear = psState->end = nullptr;
  return pInstance;
}

}  // namespace

RwBool RpRandomPluginAttach(void)
{
  s_iAdditiveOffset =
      RwEngineRegisterPlugin(sizeof(RpRandomAdditiveState), rwID_RANDOMPLUGIN, AdditiveOpen, AdditiveClose);
  return s_iAdditiveOffset >= 0;
}

RwUInt32 RpRandom(void)
{
  RpRandomAdditiveState* psState = AdditiveState();
  if (!psState || !psState->table)
    return 0;
  return AdditiveDraw(psState);
}
