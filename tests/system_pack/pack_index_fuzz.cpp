// Fuzzes the pack reader with whole pack files: trailer, index and member reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "lib/system/pack/pack.h"

namespace {

// The reader opens packs by name, so each input goes through one scratch file, in shared
// memory where there is some: a disk-backed temporary folder makes runs ten times slower.
const std::string& ScratchPath(void)
{
    static const std::string s_sPath = [] {
        std::error_code ec;
        std::filesystem::path sFolder = "/dev/shm";
        if (!std::filesystem::is_directory(sFolder, ec))
            sFolder = std::filesystem::temp_directory_path(ec);
        return (sFolder / ("tv-pack-fuzz-" + std::to_string(std::random_device{}()) + ".gob")).string();
    }();
    static const int s_iCleanup = std::atexit([] { std::remove(s_sPath.c_str()); });
    (void)s_iCleanup;
    return s_sPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    FILE* pFile = fopen(ScratchPath().c_str(), "wb");
    if (pFile == NULL)
        return 0;
    if (uSize != 0)
        fwrite(pucData, 1, uSize, pFile);
    fclose(pFile);

    // Native paths work too: the pack path only has its backslashes turned round.
    hpf_install(ScratchPath().c_str());
    static const char* const kPaths[] = {
        PACK_DATA_ROOT "\\a.txt",
        PACK_DATA_ROOT "\\b.bin",
        PACK_DATA_ROOT "\\Frontend\\lines.txt",
    };
    for (const char* pszPath : kPaths) {
        S_HpfFile* psFile = hpf_open(pszPath, "rb");
        if (psFile == NULL)
            continue;
        char szLine[32];
        uint8_t aucBytes[64];
        hpf_gets(szLine, sizeof(szLine), psFile);
        hpf_read(aucBytes, 1, sizeof(aucBytes), psFile);
        hpf_seek(psFile, -3, 2);
        hpf_read(aucBytes, 4, 4, psFile);
        hpf_seek(psFile, 1, 0);
        while (hpf_gets(szLine, sizeof(szLine), psFile) != NULL) {
        }
        hpf_tell(psFile);
        hpf_close(psFile);
    }
    hpf_shutdown();
    return 0;
}
