// Opening the pack and reading members from it, at the size of a full game pack.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tools/packbuild/packwrite.h"

namespace {

// A prime-free round count that matches the %04d width of the keys, so numbers 0 to 4999 sort the
// same as text and as integers.
constexpr int kMembers = 5000;
constexpr int kReads = 1000;

// Spreads the members over 50 folders of 100 each; 4999 gives \Bench\Folder49\Member4999.bin,
// since 4999 % 50 is 49.
std::string MemberKey(int i)
{
    char szKey[64];
    snprintf(szKey, sizeof(szKey), "\\Bench\\Folder%02d\\Member%04d.bin", i % 50, i);
    return szKey;
}

// Built once per run: 5,000 members of 100 bytes to 8 KB.
const std::string& BenchPack(void)
{
    static std::string s_sPath;
    if (!s_sPath.empty())
        return s_sPath;
    std::vector<S_PackMember> asMembers;
    for (int i = 0; i < kMembers; ++i) {
        S_PackMember sMember;
        sMember.sKey = MemberKey(i);
        // Sizes run from 100 to 8099 bytes, so the 8192-byte buffer below takes a whole member in
        // one read. Member 217 gets 100 + 8029 % 8000 = 129 bytes.
        sMember.aucData.assign(100 + (i * 37) % 8000, (uint8_t)i);
        asMembers.push_back(std::move(sMember));
    }
    s_sPath = (std::filesystem::temp_directory_path() / "tv-pack-bench.gob").string();
    // Registered after s_sPath is constructed, so at exit the file is removed before the string is
    // destroyed.
    std::atexit([] { std::remove(s_sPath.c_str()); });
    std::string sError;
    if (!PackWriteMembers(asMembers, s_sPath, &sError)) {
        fprintf(stderr, "%s\n", sError.c_str());
        abort();
    }
    return s_sPath;
}

void BM_OpenPackAndRead1000Members(benchmark::State& state)
{
    const std::string& sPack = BenchPack();
    std::vector<std::string> asPaths;
    // 4999 is -1 modulo 5000, so the members come out as 0, 4999, 4998 and so on down to 4001,
    // with no repeats.
    for (int i = 0; i < kReads; ++i)
        asPaths.push_back(PACK_DATA_ROOT + MemberKey((i * 4999) % kMembers));
    std::vector<uint8_t> aucBuffer(8192);
    for (auto _ : state) {
        // Install and shutdown sit inside the timed loop, so each iteration pays for opening the
        // pack as well as for its reads.
        if (hpf_install(sPack.c_str()) != 1)
            state.SkipWithError("install failed");
        size_t uTotal = 0;
        for (const std::string& sPath : asPaths) {
            S_HpfFile* psFile = hpf_open(sPath.c_str(), "rb");
            uTotal += hpf_read(aucBuffer.data(), 1, aucBuffer.size(), psFile);
            hpf_close(psFile);
        }
        hpf_shutdown();
        benchmark::DoNotOptimize(uTotal);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_OpenPackAndRead1000Members)->Unit(benchmark::kMillisecond);

}  // namespace
