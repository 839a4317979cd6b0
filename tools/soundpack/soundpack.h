// The sound pack builder: the 224 sounds, in id order, encoded to Ogg Vorbis and laid out
// in the pack by 2,048-byte sectors, with the source of the table the game compiles, so that
// the table's sizes, sectors and offsets are the pack's by construction. Sources are 16-bit
// (or 8-bit) PCM, from WAV files with the plain 44-byte header or made in memory. The build
// encodes the demo sounds tools/datagen synthesises (soundgen); without sources, short
// tones and noises stand in for each folder (sources.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSoundPackCount = 224;
constexpr uint32_t kSoundPackSectorBytes = 2048;

// The table path of a sound ("\England\AwayBat\APPEAL1.OGG"), or NULL outside 0 to 223.
const char* SoundPackPath(int iId);
// The WAV file a sound is built from under a sources folder: the table path's backslashes as
// folders and ".wav" for ".OGG" ("\England\LOOP1.OGG" is <folder>/England/LOOP1.wav).
// Empty outside 0 to 223.
std::string SoundPackSourceFile(const std::string& sFolder, int iId);

// One sound to encode: interleaved 16-bit samples.
struct S_SoundSource {
    uint32_t uRate;
    int iChannels;
    std::vector<int16_t> aSamples;
};

// Reads a source from a WAV file's bytes: only PCM, 1 or 2 channels, 8 or 16 bits, with the
// 44-byte header (RIFF, WAVE, a 16-byte "fmt " chunk, then "data"). false and the reason
// otherwise.
bool SoundSourceFromWav(const uint8_t* pucBytes, size_t uSize, S_SoundSource* psSource, std::string* psError);
bool SoundSourceReadWav(const std::string& sFile, S_SoundSource* psSource, std::string* psError);

// The stand-in sound of an id: a click for the front end, a knock for the bat and ball, a
// soft noise bed for the crowd, a short call for the ambient sounds.
S_SoundSource SoundSourcePlaceholder(int iId);

// Encodes a source to Ogg Vorbis; the stream's serial number is iSerial.
bool SoundPackEncode(const S_SoundSource& sSource, int32_t iSerial, std::vector<uint8_t>* paucOut, std::string* psError);

// Where each sound lies in the pack.
struct S_SoundPackRow {
    uint32_t uSector;
    uint32_t uSize;
    uint32_t uOffset;
};
// Lays the encoded sounds out one after another, each from the first sector after the one
// before, with zero filler up to the next sector.
void SoundPackLayout(const std::vector<std::vector<uint8_t>>& aaucSounds, std::vector<uint8_t>* paucPack,
                     std::vector<S_SoundPackRow>* pasRows);
// The C++ source of the table (g_asSoundFileTable) for those rows.
std::string SoundPackTableSource(const std::vector<S_SoundPackRow>& asRows);

// Encodes the 224 sources (id order; serial number = id + 1) and writes the pack and the
// table's source. A file whose bytes would not change is left alone. false and the reason
// on failure.
bool SoundPackBuild(const std::vector<S_SoundSource>& asSources, const std::string& sPackFile,
                    const std::string& sTableFile, std::string* psError);
