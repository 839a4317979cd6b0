// The decoders: table look-ups, the block and the buffer a Vorbis sound gives, the choice of
// decoder by extension, WAV entries, and what an untrusted pack can do: be missing, end
// early, hold something that is not Vorbis, or promise more than is sane.
#include "tests/sound_pack/pack_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lib/sound/sound_local.h"
#include "platform/audio/audio.h"

using namespace packtest;

namespace {

// Puts the low byte first whatever the host's byte order, as WAV header fields are little-endian:
// bytes 0x22 0x56 give 0x5622, which is 22050.
uint32_t U16(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}

// The low half comes first, so 44 AC 00 00 gives 0xAC44, or 44100. Reading byte by byte also
// spares the header checks any need for alignment.
uint32_t U32(const uint8_t* p)
{
    return U16(p) | (U16(p + 2) << 16);
}

TEST_F(SoundPackTest, IdsOutsideTheTableGiveNullWithTheLogLine)
{
    // 224 and -1 are the nearest ids on either side of the valid range 0 to 223. Both produce the
    // same log wording, so "negative" in the expected text covers the id that is too large as
    // well.
    EXPECT_EQ(SoundGetFileInf(224), nullptr);
    EXPECT_EQ(SoundGetFileInf(-1), nullptr);
    EXPECT_EQ(m_log.Count("SoundGetFileInf(): Attempt to get file information on negative id 224!"), 1);
    EXPECT_EQ(m_log.Count("SoundGetFileInf(): Attempt to get file information on negative id -1!"), 1);
    // First, inner and last row: the look-up must return a pointer into the table itself, not a
    // copy, and each row's uId must equal its index.
    for (int iId : {0, 121, 223}) {
        const S_SoundFileInf* psRow = SoundGetFileInf(iId);
        ASSERT_NE(psRow, nullptr);
        EXPECT_EQ(psRow->uId, (uint32_t)iId);
        EXPECT_EQ(psRow, SoundGetFileTable() + iId);
    }
    EXPECT_STREQ(SoundGetFileInf(0)->pszPath, "\\England\\AwayBat\\APPEAL1.OGG");
    EXPECT_STREQ(SoundGetFileInf(121)->pszPath, "\\FE\\ALERT.OGG");
    EXPECT_STREQ(SoundGetFileInf(223)->pszPath, "\\INGAME\\ambient\\QUACK2.OGG");
}

TEST_F(SoundPackTest, AMonoVorbisSoundGivesAHeaderAndTwoBytesASampleAndABufferEndingInSilence)
{
    // With 12345 mono samples the data takes 24690 bytes, the block 24734 with its 44-byte header,
    // and the RIFF size field holds 24726, because it leaves out the first 8 bytes.
    const uint32_t n = 12345;
    TestPack sPack;
    sPack.Add(3, "\\Test\\TONE.ogg", Ogg(Tone(n, 440.0, 22050), 1, 22050));
    ASSERT_EQ(sPack.Open("mono.pak"), 1);

    S_SoundSegment sSegment = Segment(3);
    uint32_t uTotal = 0;
    uint8_t* pucBlock = GetVorbisFile2WavBuffer("Sound\\Sounds\\Test\\TONE.ogg", &uTotal, &sSegment);
    ASSERT_NE(pucBlock, nullptr);
    EXPECT_EQ(uTotal, 44 + 2 * n);
    EXPECT_EQ(memcmp(pucBlock, "RIFF", 4), 0);
    EXPECT_EQ(U32(pucBlock + 4), 2 * n + 36);
    EXPECT_EQ(memcmp(pucBlock + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(pucBlock + 16), 16u);
    EXPECT_EQ(U16(pucBlock + 20), 1u);
    EXPECT_EQ(U16(pucBlock + 22), 1u);
    EXPECT_EQ(U32(pucBlock + 24), 22050u);
    EXPECT_EQ(U32(pucBlock + 28), 44100u);
    EXPECT_EQ(U16(pucBlock + 32), 2u);
    EXPECT_EQ(U16(pucBlock + 34), 16u);
    EXPECT_EQ(memcmp(pucBlock + 36, "data", 4), 0);
    EXPECT_EQ(U32(pucBlock + 40), 2 * n);
    // The tone comes back: a quarter period in, near its peak.
    const int16_t* pSamples = reinterpret_cast<const int16_t*>(pucBlock + 44);
    // Skips 100 whole periods and a quarter: 100.25 * 22050 / 440 is about 5023.9, so sample 5024.
    // Tone peaks at 12000 there, and the wide tolerance allows for Vorbis being lossy.
    const uint32_t uPeak = (uint32_t)std::lround(100.25 * 22050.0 / 440.0);
    EXPECT_NEAR(pSamples[uPeak], 12000, 1500);
    // Copied without the header before the block is freed, so that the sound buffer made below can
    // be compared with the same decoded samples.
    const std::vector<uint8_t> aucSamples(pucBlock + 44, pucBlock + uTotal);
    free(pucBlock);

    ASSERT_EQ(CreateSoundSegmentFromFile(SoundGetSystem()->m_pDirectSound, &sSegment, "Sound\\Sounds\\Test\\TONE.ogg"),
              PLATSND_OK);
    ASSERT_NE(sSegment.pBuffer, nullptr);
    void* pvPart = nullptr;
    uint32_t uBytes = 0;
    // Offset and size are both 0 here; the ENTIREBUFFER flag is what makes the lock cover the
    // whole buffer.
    ASSERT_EQ(PlatSndBufferLock(sSegment.pBuffer, 0, 0, &pvPart, &uBytes, nullptr, nullptr, PLATSND_LOCK_ENTIREBUFFER),
              PLATSND_OK);
    // The buffer is as long as the block, header included, but the samples start at its byte 0.
    // That leaves the last 44 bytes, 24690 to 24733, which must be silence and not leftover data.
    EXPECT_EQ(uBytes, 44 + 2 * n);
    const uint8_t* pucBuffer = static_cast<const uint8_t*>(pvPart);
    EXPECT_EQ(memcmp(pucBuffer, aucSamples.data(), 2 * n), 0);
    for (uint32_t i = 2 * n; i < uBytes; ++i)
        ASSERT_EQ(pucBuffer[i], 0) << i;
    PlatSndBufferUnlock(sSegment.pBuffer, pvPart, uBytes, nullptr, 0);
    // Its end sets the engine's event (the buffer is nobody's segment: the event thread says so).
    PlatSndBufferPlay(sSegment.pBuffer, 0, 0, 0);
    PlatSndNullAdvance(1000);
    EXPECT_EQ(PlatSndNullEndBuffer(sSegment.pBuffer), 0);
    PlatSndBufferRelease(sSegment.pBuffer);
}

TEST_F(SoundPackTest, TheExtensionPicksTheDecoderInAnyCaseAndNeitherFailsWithoutALogLine)
{
    TestPack sPack;
    // Tone gives one value per sample, so 4000 values read as two interleaved channels make 2000
    // stereo frames.
    sPack.Add(0, "\\Test\\UPPER.OGG", Ogg(Tone(4000, 300.0, 44100), 2, 44100));
    sPack.Add(1, "\\Test\\PLAIN.WAV", Wav(Tone(1000, 300.0, 11025), 1, 11025));
    ASSERT_EQ(sPack.Open("case.pak"), 1);
    PlatSndDevice* psDevice = SoundGetSystem()->m_pDirectSound;

    S_SoundSegment sOgg = Segment(0);
    EXPECT_EQ(CreateSoundSegmentFromFile(psDevice, &sOgg, "Sound\\Sounds\\Test\\UPPER.OGG"), PLATSND_OK);
    PlatSndBufferRelease(sOgg.pBuffer);
    S_SoundSegment sWav = Segment(1);
    EXPECT_EQ(CreateSoundSegmentFromFile(psDevice, &sWav, "Sound\\Sounds\\Test\\PLAIN.WAV"), PLATSND_OK);
    // This line appears on a successful load too, and only the WAV decoder writes its name, so it
    // shows which decoder was chosen.
    EXPECT_EQ(m_log.Count("(GetWavFile2WavBuffer) : Sound\\Sounds\\Test\\PLAIN.WAV"), 1);
    PlatSndBufferRelease(sWav.pBuffer);

    // Drops the lines of the two loads above, so the zero count below speaks for the third load
    // alone.
    m_log.Clear();
    // Row 0 still names an .OGG file and holds a good Vorbis stream. The load fails because the
    // extension is taken from the path passed in, not from the table row.
    S_SoundSegment sOther = Segment(0);
    EXPECT_EQ(CreateSoundSegmentFromFile(psDevice, &sOther, "Sound\\Sounds\\Test\\UPPER.MP3"), PLATSND_E_FAIL);
    EXPECT_EQ(sOther.pBuffer, nullptr);
    EXPECT_EQ(m_log.Count(""), 0);
}

TEST_F(SoundPackTest, WithThePackMissingEveryLoadFailsWithTheInvalidHandleLine)
{
    // A failed open returns 0 and must leave the engine in a state where later loads fail cleanly,
    // which the rest of the test goes through.
    EXPECT_EQ(SoundPackOpen("no-such-folder\\SND_PC.PAK", SoundGetFileTable()), 0);
    S_SoundSegment sSegment = Segment(5);
    EXPECT_EQ(CreateSoundSegmentFromFile(SoundGetSystem()->m_pDirectSound, &sSegment, "Sound\\Sounds\\a.ogg"),
              PLATSND_E_FAIL);
    EXPECT_EQ(m_log.Count("(CreateSoundSegmentFromFile) : INVALID_HANDLE_VALUE : Sound\\Sounds\\a.ogg"), 1);
    // The engine goes on without sound.
    EXPECT_EQ(SoundDataLoadResident(121), -1);
    // The path is the "Sound\Sounds" root given to SoundInit in SetUp, followed by row 121's own
    // path. The low-level load and the resident loader each log the failure once.
    EXPECT_EQ(m_log.Count("(CreateSoundSegmentFromFile) : INVALID_HANDLE_VALUE : Sound\\Sounds\\FE\\ALERT.OGG"), 1);
    EXPECT_EQ(m_log.Count("SoundLoadResident(): Unable to load Sound\\Sounds\\FE\\ALERT.OGG from file."), 1);
    // The stream request returns its id even with no pack, since the loading is done later on the
    // load thread. A failed load therefore does not show in this return value.
    EXPECT_EQ(SoundPlayStream(121, 0, 0, SOUND_CHANNEL_EFFECTS), 121);
    SoundShutUp();
}

TEST_F(SoundPackTest, APackThatEndsBeforeARowFailsThatSound)
{
    TestPack sPack;
    const std::vector<uint8_t> aucOgg = Ogg(Tone(3000, 500.0, 22050), 1, 22050);
    sPack.Add(0, "\\Test\\CUT.OGG", aucOgg);
    sPack.Add(1, "\\Test\\CUT.WAV", Wav(Tone(500, 500.0, 22050), 1, 22050));
    // Taken after both sounds are added, because the rows below are placed relative to the end of
    // the finished pack.
    const uint32_t uLength = (uint32_t)sPack.Bytes().size();
    // Only 100 bytes remain from this offset, while the row still promises the full size of the
    // Vorbis stream.
    sPack.SetRow(0, uLength - 100, (uint32_t)aucOgg.size());
    // 1044 is the true size of the WAV, 44 bytes of header and 500 samples of 2 bytes, so the size
    // is believable and only the offset makes the read run out.
    sPack.SetRow(1, uLength - 100, 1044);
    // Opening succeeds in spite of the bad rows; the shortage is found when a sound is read.
    ASSERT_EQ(sPack.Open("short.pak"), 1);
    uint32_t uTotal = 0;
    S_SoundSegment sOgg = Segment(0);
    EXPECT_EQ(GetVorbisFile2WavBuffer("CUT.OGG", &uTotal, &sOgg), nullptr);
    EXPECT_EQ(m_log.Count("(GetVorbisFile2WavBuffer) : The pack ends before"), 1);
    S_SoundSegment sWav = Segment(1);
    EXPECT_EQ(GetWavFile2WavBuffer("CUT.WAV", &uTotal, &sWav), nullptr);
    EXPECT_EQ(m_log.Count("(GetWavFile2WavBuffer) : Unable to read : 1044 : bytes"), 1);
}

TEST_F(SoundPackTest, AMemberThatIsNotVorbisLogsWhyItDidNotOpen)
{
    TestPack sPack;
    // A fixed formula keeps the noise the same on every run. It starts with byte 11, so it cannot
    // pass for an Ogg page, which begins with "OggS".
    std::vector<uint8_t> aucNoise(3000);
    for (size_t i = 0; i < aucNoise.size(); ++i)
        aucNoise[i] = (uint8_t)(i * 37 + 11);
    sPack.Add(0, "\\Test\\NOISE.OGG", aucNoise);
    // A real stream with its first page's capture pattern broken.
    std::vector<uint8_t> aucBroken = Ogg(Tone(3000, 500.0, 22050), 1, 22050);
    aucBroken[0] = 'X';
    sPack.Add(1, "\\Test\\BROKEN.OGG", aucBroken);
    ASSERT_EQ(sPack.Open("notvorbis.pak"), 1);
    uint32_t uTotal = 0;
    for (int iId : {0, 1}) {
        S_SoundSegment sSegment = Segment(iId);
        // The segment's id selects the bytes; the name passed in serves the log, which is why both
        // members are reported as BAD.OGG.
        EXPECT_EQ(GetVorbisFile2WavBuffer("BAD.OGG", &uTotal, &sSegment), nullptr);
    }
    EXPECT_EQ(m_log.Count("(GetVorbisFile2WavBuffer) : Failed to open vorbis file : BAD.OGG"), 2);
    // Each failure must also log its Vorbis error by name, one "OV_" line for each member.
    EXPECT_EQ(m_log.Count("OV_"), 2);
}

TEST_F(SoundPackTest, AStreamOfMoreThanTwoChannelsIsRefusedBeforeAnythingIsAllocated)
{
    TestPack sPack;
    // 6000 values over three channels make the 2000 frames that the refusal line reports.
    std::vector<int16_t> aThree(3 * 2000, 1000);
    sPack.Add(0, "\\Test\\THREE.OGG", Ogg(aThree, 3, 22050));
    ASSERT_EQ(sPack.Open("three.pak"), 1);
    S_SoundSegment sSegment = Segment(0);
    uint32_t uTotal = 0;
    EXPECT_EQ(GetVorbisFile2WavBuffer("THREE.OGG", &uTotal, &sSegment), nullptr);
    EXPECT_EQ(m_log.Count("(GetVorbisFile2WavBuffer) : Refused : 3 channels, 22050 Hz, 2000 frames : THREE.OGG"), 1);
}

TEST_F(SoundPackTest, AWavEntryMustBePcmWithThe44ByteHeader)
{
    std::vector<uint8_t> aucGood = Wav(Tone(400, 300.0, 22050), 1, 22050);
    // Each case overwrites the bytes at uAt in a copy of the good header, so one field is wrong at
    // a time. Multi-byte values are little-endian: {0, 0, 1, 0} at 40 claims 65536 bytes of data
    // where the entry holds 800, and {1, 0, 0, 0} at 28 claims a byte rate of 1 instead of 44100.
    struct Case {
        const char* pszWhat;
        size_t uAt;
        std::vector<uint8_t> aucPatch;
    } asCases[] = {
        {"not RIFF", 0, {'R', 'I', 'F', 'X'}},
        {"a float format", 20, {3, 0}},
        {"a longer fmt chunk", 16, {18, 0, 0, 0}},
        {"three channels", 22, {3, 0}},
        {"24 bits", 34, {24, 0}},
        {"a byte rate that does not agree", 28, {1, 0, 0, 0}},
        {"more data than the entry holds", 40, {0, 0, 1, 0}},
    };
    TestPack sPack;
    sPack.Add(0, "\\Test\\GOOD.WAV", aucGood);
    // Id 0 is the good file, so the bad ones start at 1 and id i belongs to asCases[i - 1]. After
    // the loop iId is 8, one more than the number of cases.
    int iId = 1;
    for (const Case& sCase : asCases) {
        std::vector<uint8_t> aucBad = aucGood;
        memcpy(aucBad.data() + sCase.uAt, sCase.aucPatch.data(), sCase.aucPatch.size());
        sPack.Add(iId++, "\\Test\\BAD.WAV", aucBad);
    }
    ASSERT_EQ(sPack.Open("wav.pak"), 1);
    uint32_t uTotal = 0;
    S_SoundSegment sGood = Segment(0);
    uint8_t* pucBlock = GetWavFile2WavBuffer("GOOD.WAV", &uTotal, &sGood);
    ASSERT_NE(pucBlock, nullptr);
    EXPECT_EQ(uTotal, aucGood.size());
    // A good entry comes back byte for byte, header included.
    EXPECT_EQ(memcmp(pucBlock, aucGood.data(), uTotal), 0);
    free(pucBlock);
    for (int i = 1; i < iId; ++i) {
        S_SoundSegment sBad = Segment(i);
        EXPECT_EQ(GetWavFile2WavBuffer("BAD.WAV", &uTotal, &sBad), nullptr) << asCases[i - 1].pszWhat;
    }
    // The exact count of 7 also shows that the good file did not cause this line.
    EXPECT_EQ(m_log.Count("(GetWavFile2WavBuffer) : Not a PCM WAV with a 44-byte header : BAD.WAV"), iId - 1);
}

TEST_F(SoundPackTest, VorbisFailuresAreLoggedByName)
{
    // -131 lies among the named codes but has no name of its own here, so it shares the unknown
    // text with 0, which is no error code at all.
    struct {
        int iCode;
        const char* pszText;
    } asCases[] = {
        {-128, "OV_EREAD - A read from media returned an error."},
        {-129, "OV_EFAULT - Internal logic fault; indicates a bug or heap/stack corruption."},
        {-132, "OV_ENOTVORBIS - Bitstream is not Vorbis data."},
        {-133, "OV_EBADHEADER - Invalid Vorbis bitstream header."},
        {-134, "OV_EVERSION - Vorbis version mismatch."},
        {-131, "OV_UNKNOWN - Unknown error."},
        {0, "OV_UNKNOWN - Unknown error."},
    };
    for (const auto& sCase : asCases)
        VorbisLogError(sCase.iCode);
    // At least one, not exactly one, because two of the cases share the same text; the count of 2
    // below settles those.
    for (const auto& sCase : asCases)
        EXPECT_GE(m_log.CountLines(sCase.pszText), 1) << sCase.iCode;
    EXPECT_EQ(m_log.CountLines("OV_UNKNOWN - Unknown error."), 2);
}

TEST(SoundVorbisSource, SeeksFollowTheUsualOriginsAndStayInsideTheData)
{
    // Each byte holds its own index, so a value read back tells the position it came from.
    uint8_t aucData[100];
    for (int i = 0; i < 100; ++i)
        aucData[i] = (uint8_t)i;
    S_SoundVorbisMemSource sSource = {aucData, 0, 100};
    // The seeks run in order on one source, each starting where the last one ended. Origins 0, 1
    // and 2 count from the start, the current position and the end: 10, then -5 from there gives
    // 5, then -3 from the end gives 97. Position 100, just past the last byte, is allowed; 101, a
    // negative target or origin 3 returns -1 and leaves the position as it was.
    struct {
        int64_t iOffset;
        int iOrigin;
        int iResult;
        long lPosition;
    } asSeeks[] = {
        {10, 0, 0, 10},  {-5, 1, 0, 5},    {-3, 2, 0, 97},  {0, 2, 0, 100}, {101, 0, -1, 100},
        {-101, 2, -1, 100}, {1, 1, -1, 100}, {0, 3, -1, 100}, {-100, 1, 0, 0}, {-1, 0, -1, 0},
    };
    for (const auto& sSeek : asSeeks) {
        EXPECT_EQ(SoundVorbisMemSeek(&sSource, sSeek.iOffset, sSeek.iOrigin), sSeek.iResult)
            << sSeek.iOffset << " from " << sSeek.iOrigin;
        EXPECT_EQ(SoundVorbisMemTell(&sSource), sSeek.lPosition) << sSeek.iOffset << " from " << sSeek.iOrigin;
    }
    uint8_t aucOut[64];
    SoundVorbisMemSeek(&sSource, 90, 0);
    // From position 90 only 10 of the 64 bytes asked for are left, so the read is cut short; the
    // next one returns 0, which marks the end of the data.
    EXPECT_EQ(SoundVorbisMemRead(aucOut, 1, 64, &sSource), 10u);
    EXPECT_EQ(aucOut[0], 90);
    EXPECT_EQ(aucOut[9], 99);
    EXPECT_EQ(SoundVorbisMemRead(aucOut, 1, 64, &sSource), 0u);
    SoundVorbisMemSeek(&sSource, 0, 0);
    // The result counts bytes, not items: 8 items of 4 bytes give 32, where fread would return 8.
    EXPECT_EQ(SoundVorbisMemRead(aucOut, 4, 8, &sSource), 32u);
    EXPECT_EQ(SoundVorbisMemTell(&sSource), 32);
    EXPECT_EQ(SoundVorbisMemClose(&sSource), 0);
}

}  // namespace
