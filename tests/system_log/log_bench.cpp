// What a log line costs the game: with no viewer (the usual case, two look-ups and no
// formatting) and with a viewer draining the socket.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "lib/system/log/log.h"
#include "platform/logsink/logsink.h"

namespace {

void UseRuntimeDir(const char* pszName)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / pszName;
    std::filesystem::create_directories(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

void BM_LogPrintfNoViewer(benchmark::State& state)
{
    UseRuntimeDir("tvlogbench-none");
    for (auto _ : state)
        benchmark::DoNotOptimize(LogPrintf("(Bench) : frame %d at %f\n", 42, 1.5));
}
BENCHMARK(BM_LogPrintfNoViewer);

void BM_LogPrintfToViewer(benchmark::State& state)
{
    UseRuntimeDir("tvlogbench-viewer");
    int iHandle = PlatLogSinkListen();
    if (iHandle < 0) {
        state.SkipWithError("cannot listen");
        return;
    }
    std::atomic<bool> bStop{false};
    std::thread drain([&] {
        char szLine[1024];
        uint32_t uColour;
        while (!bStop.load())
            PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 10);
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(LogPrintf("(Bench) : frame %d at %f\n", 42, 1.5));
    bStop = true;
    drain.join();
    PlatLogSinkClose(iHandle);
}
BENCHMARK(BM_LogPrintfToViewer);

}  // namespace
