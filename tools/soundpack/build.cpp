// Encoding, laying out and writing the sound pack and its table.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audioenc/audioenc.h"
#include "tools/soundpack/soundpack.h"

namespace {

uint32_t GetU16(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}

uint32_t GetU32(const uint8_t* p)
{
    return GetU16(p) | (GetU16(p + 2) << 16);
}

// Writes the bytes unless the file already holds exactly them.
bool WriteIfChanged(const std::string& sFile, const void* pData, size_t uSize, std::string* psError)
{
    std::ifstream in(sFile, std::ios::binary);
    if (in) {
        std::vector<char> acOld((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (acOld.size() == uSize && (uSize == 0 || memcmp(acOld.data(), pData, uSize) == 0))
            return true;
    }
    std::ofstream out(sFile, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(pData), (std::streamsize)uSize);
    out.close();
    if (!out) {
        *psError = "cannot write " + sFile;
        return false;
    }
    return true;
}

}  // namespace

bool SoundSourceFromWav(const uint8_t* pucBytes, size_t uSize, S_SoundSource* psSource, std::string* psError)
{
    if (uSize < 44 || memcmp(pucBytes, "RIFF", 4) != 0 || memcmp(pucBytes + 8, "WAVE", 4) != 0 ||
        memcmp(pucBytes + 12, "fmt ", 4) != 0 || GetU32(pucBytes + 16) != 16 || memcmp(pucBytes + 36, "data", 4) != 0) {
        *psError = "not a WAV with the 44-byte header";
        return false;
    }
    const uint32_t uFormat = GetU16(pucBytes + 20);
    const uint32_t uChannels = GetU16(pucBytes + 22);
    const uint32_t uRate = GetU32(pucBytes + 24);
    const uint32_t uBlockAlign = GetU16(pucBytes + 32);
    const uint32_t uBits = GetU16(pucBytes + 34);
    const uint32_t uData = GetU32(pucBytes + 40);
    if (uFormat != 1) {
        *psError = "not PCM";
        return false;
    }
    if (uChannels < 1 || uChannels > 2 || (uBits != 8 && uBits != 16) || uBlockAlign != uChannels * uBits / 8 ||
        uRate < 8000 || uRate > 96000 || GetU32(pucBytes + 28) != uBlockAlign * uRate) {
        *psError = "PCM other than 1 or 2 channels of 8 or 16 bits at 8,000 to 96,000 Hz";
        return false;
    }
    if (uData > uSize - 44 || uData % uBlockAlign != 0 || GetU32(pucBytes + 4) != uData + 36) {
        *psError = "the sizes of the header do not match the file";
        return false;
    }
    psSource->uRate = uRate;
    psSource->iChannels = (int)uChannels;
    psSource->aSamples.resize(uData / (uBits / 8));
    const uint8_t* p = pucBytes + 44;
    for (size_t i = 0; i < psSource->aSamples.size(); ++i)
        psSource->aSamples[i] = uBits == 16 ? (int16_t)GetU16(p + 2 * i) : (int16_t)(((int)p[i] - 128) * 256);
    return true;
}

bool SoundSourceReadWav(const std::string& sFile, S_SoundSource* psSource, std::string* psError)
{
    std::ifstream in(sFile, std::ios::binary);
    if (!in) {
        *psError = "cannot read " + sFile;
        return false;
    }
    std::vector<uint8_t> aucBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!SoundSourceFromWav(aucBytes.data(), aucBytes.size(), psSource, psError)) {
        *psError = sFile + ": " + *psError;
        return false;
    }
    return true;
}

bool SoundPackEncode(const S_SoundSource& sSource, int32_t iSerial, std::vector<uint8_t>* paucOut, std::string* psError)
{
    if (sSource.iChannels < 1 || sSource.aSamples.size() % (size_t)sSource.iChannels != 0) {
        *psError = "samples do not make whole frames";
        return false;
    }
    uint8_t* pucData = nullptr;
    size_t uSize = 0;
    char szReason[kPlatVorbisReasonBytes];
    if (!PlatVorbisEncode(sSource.aSamples.data(), (uint32_t)(sSource.aSamples.size() / sSource.iChannels),
                          sSource.iChannels, (int32_t)sSource.uRate, 0.3f, iSerial, &pucData, &uSize, szReason)) {
        *psError = szReason;
        return false;
    }
    paucOut->assign(pucData, pucData + uSize);
    free(pucData);
    return true;
}

void SoundPackLayout(const std::vector<std::vector<uint8_t>>& aaucSounds, std::vector<uint8_t>* paucPack,
                     std::vector<S_SoundPackRow>* pasRows)
{
    paucPack->clear();
    pasRows->clear();
    for (const std::vector<uint8_t>& aucSound : aaucSounds) {
        S_SoundPackRow sRow;
        sRow.uSector = (uint32_t)(paucPack->size() / kSoundPackSectorBytes);
        sRow.uOffset = sRow.uSector * kSoundPackSectorBytes;
        sRow.uSize = (uint32_t)aucSound.size();
        pasRows->push_back(sRow);
        paucPack->insert(paucPack->end(), aucSound.begin(), aucSound.end());
        const size_t uEnd = (paucPack->size() + kSoundPackSectorBytes - 1) / kSoundPackSectorBytes * kSoundPackSectorBytes;
        paucPack->resize(uEnd, 0);
    }
}

std::string SoundPackTableSource(const std::vector<S_SoundPackRow>& asRows)
{
    std::string s =
        "// Generated by tools/soundpack with Data/SND_PC.PAK: the sound file table. Do not edit.\n"
        "// Rows: path, rate, reserved, id, sector, size, offset, reserved.\n"
        "#include \"lib/sound/sound_local.h\"\n\n"
        "const S_SoundFileInf g_asSoundFileTable[kSoundFileCount] = {\n";
    char szLine[256];
    for (size_t i = 0; i < asRows.size(); ++i) {
        std::string sPath;
        for (const char* p = SoundPackPath((int)i); p != nullptr && *p != '\0'; ++p) {
            if (*p == '\\')
                sPath += '\\';
            sPath += *p;
        }
        snprintf(szLine, sizeof(szLine), "    {\"%s\", 44100, 0, %zu, %u, %u, %u, 0},\n", sPath.c_str(), i,
                 asRows[i].uSector, asRows[i].uSize, asRows[i].uOffset);
        s += szLine;
    }
    s += "};\n";
    return s;
}

bool SoundPackBuild(const std::vector<S_SoundSource>& asSources, const std::string& sPackFile,
                    const std::string& sTableFile, std::string* psError)
{
    if (asSources.size() != (size_t)kSoundPackCount) {
        *psError = "the pack takes exactly 224 sounds";
        return false;
    }
    // Each sound is encoded on its own (its serial number is its id + 1), so a few threads
    // share the work and the bytes are the same however it falls.
    std::vector<std::vector<uint8_t>> aaucSounds(asSources.size());
    std::vector<std::string> asErrors(asSources.size());
    std::atomic<size_t> uNext(0);
    auto Encode = [&]() {
        for (size_t i = uNext++; i < asSources.size(); i = uNext++) {
            if (!SoundPackEncode(asSources[i], (int32_t)i + 1, &aaucSounds[i], &asErrors[i]))
                asErrors[i] = std::string(SoundPackPath((int)i)) + ": " + asErrors[i];
        }
    };
    const unsigned uThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> aThreads;
    for (unsigned i = 1; i < uThreads; ++i)
        aThreads.emplace_back(Encode);
    Encode();
    for (std::thread& sThread : aThreads)
        sThread.join();
    for (const std::string& sError : asErrors) {
        if (!sError.empty()) {
            *psError = sError;
            return false;
        }
    }
    std::vector<uint8_t> aucPack;
    std::vector<S_SoundPackRow> asRows;
    SoundPackLayout(aaucSounds, &aucPack, &asRows);
    const std::string sTable = SoundPackTableSource(asRows);
    return WriteIfChanged(sPackFile, aucPack.data(), aucPack.size(), psError) &&
           WriteIfChanged(sTableFile, sTable.data(), sTable.size(), psError);
}
