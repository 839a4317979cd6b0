// Both decoders over a fuzzed pack member: the input is written as a pack of one sound, read
// through a table whose first row is named ".ogg" and second ".wav" (both the whole input),
// and turned into a buffer on the null device.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <unistd.h>

#include "lib/sound/sound.h"
#include "platform/audio/audio.h"

namespace {

S_SoundFileInf g_asFuzzTable[kSoundFileCount];

// The pack file, one of this process's own, removed at exit.
struct S_FuzzPackFile {
    std::string sName = "fuzz-member-" + std::to_string(getpid()) + ".pak";
    ~S_FuzzPackFile() { remove(sName.c_str()); }
} g_sPackFile;

PlatSndDevice* Device()
{
    static PlatSndDevice* s_psDevice = [] {
        PlatSndSelectNullDevice(1);
        PlatSndDevice* psDevice = nullptr;
        PlatSndCreate(&psDevice, nullptr);
        return psDevice;
    }();
    return s_psDevice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* pFile = fopen(g_sPackFile.sName.c_str(), "wb");
    if (pFile == nullptr)
        return 0;
    if (size > 0)
        fwrite(data, 1, size, pFile);
    fclose(pFile);
    for (int i = 0; i < kSoundFileCount; ++i)
        g_asFuzzTable[i] = {"\\Fuzz\\MEMBER.OGG", 44100, 0, (uint32_t)i, 0, (uint32_t)size, 0, 0};
    g_asFuzzTable[1].pszPath = "\\Fuzz\\MEMBER.WAV";
    if (!SoundPackOpen(g_sPackFile.sName.c_str(), g_asFuzzTable))
        return 0;
    for (int iId : {0, 1}) {
        S_SoundSegment sSegment = {};
        sSegment.iId = iId;
        uint32_t uTotal = 0;
        uint8_t* pucBlock = iId == 0 ? GetVorbisFile2WavBuffer("MEMBER.OGG", &uTotal, &sSegment)
                                     : GetWavFile2WavBuffer("MEMBER.WAV", &uTotal, &sSegment);
        free(pucBlock);
        CreateSoundSegmentFromFile(Device(), &sSegment, g_asFuzzTable[iId].pszPath);
        PlatSndBufferRelease(sSegment.pBuffer);
    }
    SoundPackClose();
    return 0;
}
