// The demo sounds as the game gets them: every sound of the pack the build made, decoded
// through the engine's own decoder, measured. Each kind of sound has its format and its
// length; the beds loop without a step; simple measures tell the kinds apart (a bat's crack
// is over in 50 ms and bright, a bed is broadband and steady, a call is voiced at a man's
// shouting pitch); levels sit together; and the synthesis makes the same files every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/sound/sound.h"
#include "tests/support/short_form.h"
#include "tests/support/test_paths.h"

namespace {

constexpr double kSndTestRate = 22050.0;

// One decoded sound: its channels and rate as the block's header gives them, the samples
// interleaved, and the channels' mean as floats (full scale 1).
struct DecodedSound {
    std::string sPath;
    std::string sName;
    int iChannels = 0;
    uint32_t uRate = 0;
    std::vector<int16_t> aSamples;
    std::vector<float> afMono;
    double Seconds() const { return uRate == 0 ? 0.0 : (double)afMono.size() / uRate; }
};

std::string BuiltSoundPack()
{
    return std::string(TestBuildDir()) + "/Data/SND_PC.PAK";
}

uint32_t SndTestU32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Every sound of the built pack, decoded once for all the tests.
const std::vector<DecodedSound>& AllSounds()
{
    static const std::vector<DecodedSound> s_asSounds = [] {
        std::vector<DecodedSound> as(kSoundFileCount);
        if (SoundPackOpen(BuiltSoundPack().c_str(), SoundGetFileTable()) != 1)
            return std::vector<DecodedSound>();
        for (int iId = 0; iId < kSoundFileCount; ++iId) {
            DecodedSound& s = as[iId];
            s.sPath = SoundGetFileInf(iId)->pszPath;
            s.sName = s.sPath.substr(s.sPath.rfind('\\') + 1);
            S_SoundSegment sSegment;
            memset(&sSegment, 0, sizeof(sSegment));
            sSegment.iId = iId;
            uint32_t uTotal = 0;
            uint8_t* pucBlock = GetVorbisFile2WavBuffer(s.sPath.c_str(), &uTotal, &sSegment);
            if (pucBlock == nullptr || uTotal < 44)
                continue;
            s.iChannels = pucBlock[22] | (pucBlock[23] << 8);
            s.uRate = SndTestU32(pucBlock + 24);
            s.aSamples.resize((uTotal - 44) / 2);
            memcpy(s.aSamples.data(), pucBlock + 44, s.aSamples.size() * 2);
            free(pucBlock);
            if (s.iChannels < 1)
                continue;
            s.afMono.resize(s.aSamples.size() / s.iChannels);
            for (size_t n = 0; n < s.afMono.size(); ++n) {
                float f = 0.0f;
                for (int c = 0; c < s.iChannels; ++c)
                    f += s.aSamples[n * s.iChannels + c];
                s.afMono[n] = f / (32768.0f * s.iChannels);
            }
        }
        SoundPackClose();
        return as;
    }();
    return s_asSounds;
}

// What a sound is for, from its folder and name.
enum E_SoundKind { kFrontEnd, kStrike, kCall, kDuck, kReaction, kAmbience, kBed, kRunIn, kGroundOther };

E_SoundKind KindOf(const std::string& sPath)
{
    const std::string sName = sPath.substr(sPath.rfind('\\') + 1);
    auto Starts = [&](const char* psz) { return sName.rfind(psz, 0) == 0; };
    if (sPath.rfind("\\FE\\", 0) == 0)
        return kFrontEnd;
    if (sPath.rfind("\\INGAME\\ambient\\", 0) == 0)
        return kDuck;
    if (sPath.rfind("\\INGAME\\action\\", 0) == 0)
        return Starts("YES") || Starts("NO") || Starts("WAIT") ? kCall : kStrike;
    if (sPath.rfind("\\England\\AwayBat\\", 0) == 0 || sPath.rfind("\\England\\HomeBat\\", 0) == 0)
        return kReaction;
    if (Starts("LOOP"))
        return kBed;
    if (Starts("RUNIN"))
        return kRunIn;
    if (Starts("AMB"))
        return kAmbience;
    if (Starts("NOBALL"))
        return kCall;
    return kGroundOther;
}

// The energy of a signal, and of what passes a filter.
struct SndTestBiquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

SndTestBiquad SndTestHighPass(double dHz, double dQ)
{
    const double w = 2.0 * M_PI * dHz / kSndTestRate, c = std::cos(w), a = std::sin(w) / (2.0 * dQ);
    return {(1 + c) / 2 / (1 + a), -(1 + c) / (1 + a), (1 + c) / 2 / (1 + a), -2 * c / (1 + a), (1 - a) / (1 + a)};
}

SndTestBiquad SndTestBandPass(double dHz, double dQ)
{
    const double w = 2.0 * M_PI * dHz / kSndTestRate, c = std::cos(w), a = std::sin(w) / (2.0 * dQ);
    return {a / (1 + a), 0.0, -a / (1 + a), -2 * c / (1 + a), (1 - a) / (1 + a)};
}

// (Through a plain pointer: test code is compiled unoptimised, where each vector index is a call.)
double Energy(const std::vector<float>& af, size_t uFrom = 0, size_t uTo = SIZE_MAX)
{
    const float* pf = af.data();
    const size_t uEnd = std::min(uTo, af.size());
    double d = 0.0;
    for (size_t n = uFrom; n < uEnd; ++n)
        d += (double)pf[n] * pf[n];
    return d;
}

// The share of the energy above 2 kHz (a fourth-order Butterworth high pass).
double ShareAbove2k(const std::vector<float>& af)
{
    SndTestBiquad s1 = SndTestHighPass(2000.0, 0.5412), s2 = SndTestHighPass(2000.0, 1.3066);
    double dHigh = 0.0;
    for (float f : af) {
        const double y = s2.Run(s1.Run(f));
        dHigh += y * y;
    }
    return dHigh / std::max(1e-20, Energy(af));
}

double ShareInFirst50ms(const std::vector<float>& af)
{
    return Energy(af, 0, (size_t)(0.05 * kSndTestRate)) / std::max(1e-20, Energy(af));
}

double Db(double d)
{
    return 20.0 * std::log10(std::max(d, 1e-12));
}

// The voiced pitch of each 40 ms frame that is voiced (its autocorrelation, normalised, peaks
// at 0.5 or more at a lag of 67 to 400 Hz); the first lag that comes within 90% of the best
// is taken, so that a period is not mistaken for two.
std::vector<double> VoicedPitches(const std::vector<float>& af)
{
    const size_t uFrame = (size_t)(0.04 * kSndTestRate);
    const size_t uLagMin = (size_t)(kSndTestRate / 400.0), uLagMax = (size_t)(kSndTestRate / 67.0);
    const double dLoudest = [&] {
        double d = 0.0;
        for (size_t n = 0; n + uFrame <= af.size(); n += uFrame / 2)
            d = std::max(d, Energy(af, n, n + uFrame));
        return d;
    }();
    std::vector<double> adPitch;
    for (size_t n = 0; n + uFrame + uLagMax <= af.size(); n += uFrame / 2) {
        const double dEnergy = Energy(af, n, n + uFrame);
        if (dEnergy < dLoudest * 0.05)
            continue;
        std::vector<double> adR(uLagMax + 1, 0.0);
        double dBest = 0.0;
        for (size_t k = uLagMin; k <= uLagMax; ++k) {
            const float* pfA = af.data() + n;
            const float* pfB = pfA + k;
            double dSum = 0.0;
            for (size_t i = 0; i < uFrame; ++i)
                dSum += (double)pfA[i] * pfB[i];
            adR[k] = dSum / std::sqrt(dEnergy * std::max(1e-20, Energy(af, n + k, n + k + uFrame)));
            dBest = std::max(dBest, adR[k]);
        }
        if (dBest < 0.5)
            continue;
        for (size_t k = uLagMin + 1; k < uLagMax; ++k) {
            if (adR[k] >= 0.9 * dBest && adR[k] >= adR[k - 1] && adR[k] >= adR[k + 1]) {
                adPitch.push_back(kSndTestRate / (double)k);
                break;
            }
        }
    }
    return adPitch;
}

class DemoSounds : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(AllSounds().size(), (size_t)kSoundFileCount) << BuiltSoundPack(); }
    const DecodedSound& Sound(const char* pszPath)
    {
        for (const DecodedSound& s : AllSounds()) {
            if (s.sPath == pszPath)
                return s;
        }
        ADD_FAILURE() << pszPath;
        static const DecodedSound s_sNone;
        return s_sNone;
    }
};

TEST_F(DemoSounds, EverySoundDecodesInTheFormatAndLengthOfItsKind)
{
    struct Expect {
        E_SoundKind eKind;
        const char* pszKind;
        int iChannels;
        double dMinSeconds, dMaxSeconds;
    };
    const Expect asExpect[] = {
        {kFrontEnd, "front-end effect", 1, 0.05, 0.6},   {kStrike, "bat, ball and field", 1, 0.1, 1.0},
        {kCall, "call", 1, 0.3, 2.5},                     {kDuck, "duck", 1, 0.5, 2.0},
        {kReaction, "crowd reaction", 2, 1.5, 12.0},      {kAmbience, "ambience clip", 2, 5.0, 15.0},
        {kBed, "crowd bed", 2, 20.0, 60.0},               {kRunIn, "run-in crowd", 2, 3.0, 8.0},
        {kGroundOther, "ground's other noise", 2, 1.0, 8.0},
    };
    int aiSeen[9] = {};
    for (const DecodedSound& s : AllSounds()) {
        const E_SoundKind eKind = KindOf(s.sPath);
        const Expect& e = asExpect[eKind];
        ++aiSeen[eKind];
        EXPECT_EQ(s.uRate, 22050u) << s.sPath;
        EXPECT_EQ(s.iChannels, e.iChannels) << s.sPath << " (" << e.pszKind << ")";
        EXPECT_GE(s.Seconds(), e.dMinSeconds) << s.sPath << " (" << e.pszKind << ")";
        EXPECT_LT(s.Seconds(), e.dMaxSeconds) << s.sPath << " (" << e.pszKind << ")";
    }
    // The table's rows by kind.
    const int aiCount[9] = {7, 64, 31, 2, 82, 21, 2, 11, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(aiSeen[i], aiCount[i]) << asExpect[i].pszKind;
    // The two beds are the ids the game loads as its ambient loop; the run-in sounds theirs.
    EXPECT_EQ(KindOf(AllSounds()[107].sPath), kBed);
    EXPECT_EQ(KindOf(AllSounds()[108].sPath), kBed);
    for (int iId = 110; iId <= 120; ++iId)
        EXPECT_EQ(KindOf(AllSounds()[iId].sPath), kRunIn) << iId;
}

TEST_F(DemoSounds, TheBedsLoopWithoutAStep)
{
    // A looping buffer plays its last frame, the engine's few frames of silence after it,
    // then its first frame again: all three meet within 1% of full scale.
    constexpr int kStepBound = 328;
    for (int iId : {107, 108}) {
        const DecodedSound& s = AllSounds()[iId];
        ASSERT_EQ(s.iChannels, 2);
        const size_t uFrames = s.aSamples.size() / 2;
        ASSERT_GT(uFrames, 0u);
        for (int c = 0; c < 2; ++c) {
            const int iFirst = s.aSamples[c], iLast = s.aSamples[(uFrames - 1) * 2 + c];
            EXPECT_LE(std::abs(iLast - iFirst), kStepBound) << s.sPath << " channel " << c;
            EXPECT_LE(std::abs(iFirst), kStepBound) << s.sPath << " channel " << c;
            EXPECT_LE(std::abs(iLast), kStepBound) << s.sPath << " channel " << c;
        }
        // And the murmur runs on across the turn: the tenth of a second each side of it is
        // as loud as the bed (no fade to breathe in and out on).
        const size_t uTenth = (size_t)(0.1 * kSndTestRate);
        const double dBed = Db(std::sqrt(Energy(s.afMono) / s.afMono.size()));
        const double dEnd = Db(std::sqrt(Energy(s.afMono, s.afMono.size() - uTenth) / uTenth));
        const double dStart = Db(std::sqrt(Energy(s.afMono, 0, uTenth) / uTenth));
        EXPECT_NEAR(dEnd, dBed, 4.0) << s.sPath;
        EXPECT_NEAR(dStart, dBed, 4.0) << s.sPath;
    }
}

TEST_F(DemoSounds, BatCracksAreOverIn50msAndBright)
{
    int iCracks = 0;
    for (const DecodedSound& s : AllSounds()) {
        if (KindOf(s.sPath) != kStrike)
            continue;
        for (const char* pszCrack : {"HIT", "MID", "BIGHIT", "SQ_CUT", "LATE_CUT", "LEG", "EDGE", "SNICK"}) {
            if (s.sName.rfind(pszCrack, 0) != 0)
                continue;
            ++iCracks;
            EXPECT_GE(ShareInFirst50ms(s.afMono), 0.7) << s.sPath;
            EXPECT_GE(ShareAbove2k(s.afMono), 0.25) << s.sPath;
            break;
        }
    }
    EXPECT_EQ(iCracks, 28);
    // The dull contacts are as quick, but are not cracks.
    for (const char* pszDull : {"\\INGAME\\action\\DEF1.OGG", "\\INGAME\\action\\MISHIT1.OGG",
                                "\\INGAME\\action\\PADS1.OGG"}) {
        EXPECT_GE(ShareInFirst50ms(Sound(pszDull).afMono), 0.7) << pszDull;
        EXPECT_LT(ShareAbove2k(Sound(pszDull).afMono), 0.1) << pszDull;
    }
    // Neither a bed nor a call passes for a crack.
    EXPECT_LT(ShareInFirst50ms(Sound("\\England\\LOOP1.OGG").afMono), 0.05);
    EXPECT_LT(ShareInFirst50ms(Sound("\\INGAME\\action\\YES1.OGG").afMono), 0.2);
}

TEST_F(DemoSounds, TheBedsAreBroadbandAndSteady)
{
    for (const char* pszBed : {"\\England\\LOOP1.OGG", "\\England\\LOOP2.OGG"}) {
        const std::vector<float>& af = Sound(pszBed).afMono;
        // Broadband: every octave from 125 Hz to 4 kHz carries the bed within 30 dB of its
        // strongest octave.
        std::vector<double> adOctave;
        for (double dHz = 125.0; dHz <= 4000.0; dHz *= 2.0) {
            SndTestBiquad sBand = SndTestBandPass(dHz, 1.41);
            double d = 0.0;
            for (float f : af) {
                const double y = sBand.Run(f);
                d += y * y;
            }
            adOctave.push_back(d);
        }
        const double dStrongest = *std::max_element(adOctave.begin(), adOctave.end());
        for (size_t i = 0; i < adOctave.size(); ++i)
            EXPECT_GT(10.0 * std::log10(adOctave[i] / dStrongest), -30.0) << pszBed << " octave " << 125 * (1 << i);
        // Steady: every half second is within 3 dB of the bed's median level.
        const size_t uHalf = (size_t)(0.5 * kSndTestRate);
        std::vector<double> adLevel;
        for (size_t n = uHalf; n + 2 * uHalf <= af.size(); n += uHalf)
            adLevel.push_back(Db(std::sqrt(Energy(af, n, n + uHalf) / uHalf)));
        std::vector<double> adSorted = adLevel;
        std::sort(adSorted.begin(), adSorted.end());
        const double dMedian = adSorted[adSorted.size() / 2];
        for (size_t i = 0; i < adLevel.size(); ++i)
            EXPECT_NEAR(adLevel[i], dMedian, 3.0) << pszBed << " at " << 0.5 * (i + 1) << " s";
    }
}

TEST_F(DemoSounds, TheCallsAreVoicedAtAShoutingMansPitch)
{
    int iCalls = 0;
    for (const DecodedSound& s : AllSounds()) {
        if (KindOf(s.sPath) != kCall)
            continue;
        ++iCalls;
        std::vector<double> adPitch = VoicedPitches(s.afMono);
        // At least a tenth of a second voiced (frames step by 20 ms).
        ASSERT_GE(adPitch.size(), 5u) << s.sPath;
        std::sort(adPitch.begin(), adPitch.end());
        const double dMedian = adPitch[adPitch.size() / 2];
        EXPECT_GE(dMedian, 100.0) << s.sPath;
        EXPECT_LE(dMedian, 300.0) << s.sPath;
    }
    EXPECT_EQ(iCalls, 31);
    // A crack has no pitch to speak of.
    EXPECT_LT(VoicedPitches(Sound("\\INGAME\\action\\HIT1.OGG").afMono).size(), 3u);
}

TEST_F(DemoSounds, LevelsSitTogether)
{
    // The beds murmur well below full scale; the louder one is the floor everything else
    // must clear.
    double dBeds = -200.0;
    for (const char* pszBed : {"\\England\\LOOP1.OGG", "\\England\\LOOP2.OGG"}) {
        const std::vector<float>& af = Sound(pszBed).afMono;
        const double dRms = Db(std::sqrt(Energy(af) / af.size()));
        EXPECT_GT(dRms, -32.0) << pszBed;
        EXPECT_LT(dRms, -22.0) << pszBed;
        dBeds = std::max(dBeds, dRms);
    }
    for (const DecodedSound& s : AllSounds()) {
        int iPeak = 0;
        for (int16_t i : s.aSamples)
            iPeak = std::max(iPeak, std::abs((int)i));
        // Nothing clips, and nothing is lost under the beds.
        EXPECT_LT(iPeak, 32767) << s.sPath;
        EXPECT_GT(Db(iPeak / 32768.0), dBeds + 6.0) << s.sPath;
        // A crack of the bat stands well clear of the murmur.
        if (s.sName.rfind("HIT", 0) == 0 || s.sName.rfind("MID_", 0) == 0 || s.sName.rfind("BIGHIT", 0) == 0)
            EXPECT_GT(Db(iPeak / 32768.0), dBeds + 20.0) << s.sPath;
    }
}

TEST(DemoSoundPack, StaysBelow12MB)
{
    std::error_code ec;
    const uintmax_t uSize = std::filesystem::file_size(BuiltSoundPack(), ec);
    ASSERT_FALSE(ec) << BuiltSoundPack();
    EXPECT_LT(uSize, 12u * 1024 * 1024);
}

std::vector<char> SndTestReadAll(const std::filesystem::path& sFile)
{
    std::ifstream in(sFile, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The synthesis is checked in four shares, each every fourth sound of the table from its own
// first one, run side by side as ctest tests of their own (sounds are made independently, so
// the shares together make every file the whole run makes).
constexpr int kSynthesisShares = 4;

class DemoSoundSynthesis : public ::testing::TestWithParam<int> {};

TEST_P(DemoSoundSynthesis, WritesTheSameFilesAsTheBuilds)
{
    // The build's encoding of these files is checked against its pack by the builder's own
    // test; this run of the synthesis must give the very files the build encoded. The short
    // form (the sanitizer tree, whose build has already run the synthesis under the
    // sanitizers) makes every eighth sound of the table, a quarter of them in each share.
    const int iShare = GetParam();
    const int iEvery = kSynthesisShares * (TestShortForm() ? 8 : 1);
    const int iFirst = iShare * (TestShortForm() ? 8 : 1);
    const std::filesystem::path sBuild = TestBuildDir();
    const std::filesystem::path sBuilt = sBuild / "generated" / "sound" / "sources";
    const std::filesystem::path sOut = "sources" + std::to_string(iShare);
    std::filesystem::remove_all(sOut);
    const std::string sCommand = (sBuild / "soundgen").string() + " " + sOut.string() + " " + std::to_string(iEvery) +
                                 " " + std::to_string(iFirst);
    ASSERT_EQ(std::system(sCommand.c_str()), 0) << sCommand;
    int iFiles = 0;
    for (const auto& sEntry : std::filesystem::recursive_directory_iterator(sOut)) {
        if (!sEntry.is_regular_file())
            continue;
        const std::filesystem::path sRelative = std::filesystem::relative(sEntry.path(), sOut);
        EXPECT_TRUE(SndTestReadAll(sEntry.path()) == SndTestReadAll(sBuilt / sRelative)) << sRelative;
        ++iFiles;
    }
    EXPECT_EQ(iFiles, (kSoundFileCount - iFirst + iEvery - 1) / iEvery);
}

INSTANTIATE_TEST_SUITE_P(Share, DemoSoundSynthesis, ::testing::Range(0, kSynthesisShares));

}  // namespace
