// Sound packs made by the tests: members encoded here (Ogg Vorbis through the encoder the
// builder uses, or WAV bytes), laid out by sectors as the builder lays them, read through a
// copy of the game's table whose rows the test points at its members. The engine runs on
// the null device, for the buffers' stop notification.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/sound/sound.h"
#include "tests/support/log_lines.h"

namespace packtest {

// An Ogg Vorbis file of the samples (interleaved), serial number 1.
std::vector<uint8_t> Ogg(const std::vector<int16_t>& aSamples, int iChannels, int32_t iRate);
// A WAV file with the 44-byte header: 16-bit samples.
std::vector<uint8_t> Wav(const std::vector<int16_t>& aSamples, uint32_t uChannels, uint32_t uRate);
// n samples of a tone.
std::vector<int16_t> Tone(uint32_t uSamples, double dFrequency, uint32_t uRate);

class TestPack {
public:
    TestPack();
    // Puts bytes in the pack as the sound iId, named pszPath (the path is kept).
    void Add(int iId, const std::string& sPath, const std::vector<uint8_t>& aucBytes);
    // Points a row at any offset and size (for packs that end early).
    void SetRow(int iId, uint32_t uOffset, uint32_t uSize);
    // Writes the pack to sFile and opens it with the rows: 1 on success.
    int Open(const std::string& sFile);
    const std::vector<uint8_t>& Bytes() const { return m_aucBytes; }

private:
    std::vector<uint8_t> m_aucBytes;
    std::array<S_SoundFileInf, kSoundFileCount> m_asRows;
    std::array<std::string, kSoundFileCount> m_asPaths;
};

// A segment naming the sound iId, as the engine makes one.
S_SoundSegment Segment(int iId);

class SoundPackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    LogLines m_log;
};

}  // namespace packtest
