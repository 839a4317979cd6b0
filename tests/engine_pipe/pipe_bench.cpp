// What a pipeline execution costs: the heap's allocate-and-free cycle with a few blocks out,
// a reset, and a one-node pipeline run over an object, as every atomic and Im3D batch is.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

namespace {

struct BenchEngine {
  // The device is chosen before the engine opens, and the destructor undoes the three engine steps
  // in reverse. Each benchmark declares its engine first, so that it outlives the heap or
  // pipeline.
  BenchEngine() {
    setenv(kPlatDeviceEnvSelect, "null", 1);
    RwEngineInit(nullptr, 0, 0x180000);
    RwEngineOpenParams sParams = {nullptr};
    RwEngineOpen(&sParams);
    RwEngineStart();
  }
  ~BenchEngine() {
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
  }
};

void BM_HeapAllocFree(benchmark::State& state) {
  BenchEngine sEngine;
  RxHeap* pHeap = RxHeapCreate(64 * 1024);
  void* apKept[8];
  for (void*& p : apKept) p = RxHeapAlloc(pHeap, 96);
  for (auto _ : state) {
    void* pBlock = RxHeapAlloc(pHeap, static_cast<RwUInt32>(state.range(0)));
    benchmark::DoNotOptimize(pBlock);
    // The freed block rejoins the free rest, so each round starts from the same heap.
    RxHeapFree(pHeap, pBlock);
  }
  RxHeapDestroy(pHeap);
}
BENCHMARK(BM_HeapAllocFree)->Arg(32)->Arg(1024);

void BM_HeapReset(benchmark::State& state) {
  BenchEngine sEngine;
  RxHeap* pHeap = RxHeapCreate(4096);
  for (auto _ : state) {
    // 200 rounds up to 224, and with a header each block takes 256 bytes. 4000 bytes serve 15 of
    // them, so the sixteenth adds a superblock in the first round; the reset keeps it for the
    // later ones.
    for (int i = 0; i < 16; ++i) benchmark::DoNotOptimize(RxHeapAlloc(pHeap, 200));
    RxHeapReset(pHeap);
  }
  RxHeapDestroy(pHeap);
}
BENCHMARK(BM_HeapReset);

RwBool BenchBody(RxPipelineNode*, const RxNodeParams* pParams) {
  benchmark::DoNotOptimize(pParams->pData);
  return TRUE;
}

void BM_ExecuteOneNodePipeline(benchmark::State& state) {
  BenchEngine sEngine;
  // The node points at this definition and does not copy it, so it must live until the pipeline is
  // destroyed.
  RxNodeDefinition sDef = {"Bench.csl", {BenchBody, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, 0, nullptr,
                           nullptr, 0, nullptr, 0, 0, 0};
  RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
  RxLockedPipeAddFragment(pPipeline, nullptr, &sDef, nullptr);
  RxLockedPipeUnlock(pPipeline);
  int iObject = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RxPipelineExecute(pPipeline, &iObject, TRUE));
  }
  RxPipelineDestroy(pPipeline);
}
BENCHMARK(BM_ExecuteOneNodePipeline);

}  // namespace
