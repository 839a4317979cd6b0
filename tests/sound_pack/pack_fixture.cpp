// The sound pack tests' packs and fixture.
#include "tests/sound_pack/pack_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "lib/sound/sound_local.h"
#include "platform/audio/audio.h"
#include "platform/audioenc/audioenc.h"

namespace packtest {

// Expects interleaved samples, since the encoder is given frames: 6000 values in 3 channels are
// 2000 frames. A failed encode is reported with EXPECT because gtest's ASSERT cannot be used in a
// function that returns a value.
std::vector<uint8_t> Ogg(const std::vector<int16_t>& aSamples, int iChannels, int32_t iRate)
{
    uint8_t* pucData = nullptr;
    size_t uSize = 0;
    char szReason[kPlatVorbisReasonBytes];
    EXPECT_EQ(PlatVorbisEncode(aSamples.data(), (uint32_t)(aSamples.size() / iChannels), iChannels, iRate, 0.3f, 1,
                               &pucData, &uSize, szReason),
              1)
        << szReason;
    // The encoder's block is copied into the vector and then freed here, so callers have nothing
    // to release.
    std::vector<uint8_t> aucOut(pucData, pucData + uSize);
    free(pucData);
    return aucOut;
}

std::vector<uint8_t> Wav(const std::vector<int16_t>& aSamples, uint32_t uChannels, uint32_t uRate)
{
    std::vector<uint8_t> aucOut(44 + aSamples.size() * 2);
    SoundWavHeaderWrite(aucOut.data(), uChannels, uRate, 16, (uint32_t)aSamples.size() * 2);
    memcpy(aucOut.data() + 44, aSamples.data(), aSamples.size() * 2);
    return aucOut;
}

// One channel of sine with a peak of 12000, well inside the 16-bit range.
std::vector<int16_t> Tone(uint32_t uSamples, double dFrequency, uint32_t uRate)
{
    std::vector<int16_t> a(uSamples);
    for (uint32_t i = 0; i < uSamples; ++i)
        a[i] = (int16_t)std::lround(12000.0 * std::sin(2.0 * 3.14159265358979 * dFrequency * i / uRate));
    return a;
}

TestPack::TestPack()
{
    // Starts from the game's rows, so ids that a test never adds still have a valid path.
    for (int i = 0; i < kSoundFileCount; ++i)
        m_asRows[i] = SoundGetFileTable()[i];
}

void TestPack::Add(int iId, const std::string& sPath, const std::vector<uint8_t>& aucBytes)
{
    // The row points into this stored string, so the path stays valid only as long as the TestPack
    // does.
    m_asPaths[iId] = sPath;
    S_SoundFileInf& sRow = m_asRows[iId];
    sRow.pszPath = m_asPaths[iId].c_str();
    // Exact, because the padding below keeps the length a multiple of 2048.
    sRow.uSector = (uint32_t)(m_aucBytes.size() / 2048);
    sRow.uOffset = sRow.uSector * 2048;
    sRow.uSize = (uint32_t)aucBytes.size();
    m_aucBytes.insert(m_aucBytes.end(), aucBytes.begin(), aucBytes.end());
    // Rounds up to a whole sector: 1044 bytes become 2048, and 2048 stay 2048.
    m_aucBytes.resize((m_aucBytes.size() + 2047) / 2048 * 2048, 0);
}

// Changes the row but not the bytes, so a row can lie about the pack. Call it after Add, which
// would overwrite it.
void TestPack::SetRow(int iId, uint32_t uOffset, uint32_t uSize)
{
    m_asRows[iId].uOffset = uOffset;
    m_asRows[iId].uSector = uOffset / 2048;
    m_asRows[iId].uSize = uSize;
}

int TestPack::Open(const std::string& sFile)
{
    std::ofstream out(sFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m_aucBytes.data()), (std::streamsize)m_aucBytes.size());
    // Closing flushes the data, so SoundPackOpen sees the whole file.
    out.close();
    return SoundPackOpen(sFile.c_str(), m_asRows.data());
}

S_SoundSegment Segment(int iId)
{
    S_SoundSegment sSegment;
    memset(&sSegment, 0, sizeof(sSegment));
    sSegment.iId = iId;
    return sSegment;
}

void SoundPackTest::SetUp()
{
    PlatSndSelectNullDevice(1);
    // The null device must be selected before this call starts the engine.
    ASSERT_EQ(SoundInit("\\SOUND\\SND_CRKT.PAK;1", 1, nullptr, "Sound\\Sounds"), 1);
}

void SoundPackTest::TearDown()
{
    // Undoes SetUp in reverse: the engine closes first and the null device is given up last.
    SoundClose();
    // Back to the game's own table, with no pack open.
    SoundPackOpen("", SoundGetFileTable());
    SoundPackClose();
    PlatSndSelectNullDevice(0);
}

}  // namespace packtest
