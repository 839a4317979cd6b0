// The stand-in sounds, for a pack built without sources (the build's own pack holds the
// sounds datagen synthesises): short tones and noises chosen by each sound's folder, so
// that every id decodes and each kind of sound is heard where the game plays it.
// Everything follows from the id alone (a fixed noise seed per id).
#include <cmath>
#include <cstring>

#include "tools/soundpack/soundpack.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRate = 22050;

// Noise from a fixed seed, from -1 to 1.
struct S_Noise {
    uint32_t uState;
    double Next()
    {
        uState = uState * 1664525u + 1013904223u;
        return (double)(uState >> 8) / (double)(1u << 23) - 1.0;
    }
};

int16_t Sample(double d)
{
    const double dClipped = d > 1.0 ? 1.0 : d < -1.0 ? -1.0 : d;
    return (int16_t)std::lround(dClipped * 32767.0);
}

bool InFolder(const char* pszPath, const char* pszFolder)
{
    return strncmp(pszPath, pszFolder, strlen(pszFolder)) == 0 && strchr(pszPath + strlen(pszFolder), '\\') == nullptr;
}

// A front-end click: a bright tone dying away in a few milliseconds.
S_SoundSource Click(int iId)
{
    S_SoundSource s = {kRate, 1, {}};
    const double dFrequency = 1200.0 + 150.0 * (iId % 7);
    const uint32_t uFrames = kRate * 80 / 1000;
    for (uint32_t i = 0; i < uFrames; ++i) {
        const double t = (double)i / kRate;
        s.aSamples.push_back(Sample(0.5 * std::exp(-t / 0.012) * std::sin(2.0 * kPi * dFrequency * t)));
    }
    return s;
}

// A knock of bat, ball, pad or stumps: a noise burst and a low tone, both short.
S_SoundSource Knock(int iId)
{
    S_SoundSource s = {kRate, 1, {}};
    S_Noise sNoise = {0x9e3779b9u * (uint32_t)(iId + 1)};
    const double dFrequency = 380.0 + 37.0 * (iId % 13);
    const uint32_t uFrames = kRate * 180 / 1000;
    double dLow = 0.0;
    for (uint32_t i = 0; i < uFrames; ++i) {
        const double t = (double)i / kRate;
        dLow += 0.35 * (sNoise.Next() - dLow);
        const double dBody = std::exp(-t / 0.025) * std::sin(2.0 * kPi * dFrequency * t);
        s.aSamples.push_back(Sample(0.6 * (0.7 * dLow * std::exp(-t / 0.008) + 0.5 * dBody)));
    }
    return s;
}

// A soft stereo bed of crowd noise, swelling in and out (bSwell) or steady.
S_SoundSource Bed(int iId, uint32_t uMs, double dLevel, bool bSwell)
{
    S_SoundSource s = {kRate, 2, {}};
    S_Noise sNoise = {0x85ebca6bu * (uint32_t)(iId + 1)};
    const uint32_t uFrames = kRate * uMs / 1000;
    double adLow[2] = {0.0, 0.0};
    for (uint32_t i = 0; i < uFrames; ++i) {
        const double t = (double)i / uFrames;
        const double dEnvelope = bSwell ? std::sin(kPi * t) : std::fmin(1.0, std::fmin(t, 1.0 - t) * uMs / 40.0);
        for (double& dLow : adLow) {
            dLow += 0.08 * (sNoise.Next() - dLow);
            s.aSamples.push_back(Sample(dLevel * 4.0 * dLow * dEnvelope));
        }
    }
    return s;
}

// A short call rising and falling.
S_SoundSource Call(int iId)
{
    S_SoundSource s = {kRate, 1, {}};
    const uint32_t uFrames = kRate * 250 / 1000;
    double dPhase = 0.0;
    for (uint32_t i = 0; i < uFrames; ++i) {
        const double t = (double)i / kRate;
        dPhase += 2.0 * kPi * (480.0 + 40.0 * iId + 60.0 * std::sin(2.0 * kPi * 6.0 * t)) / kRate;
        const double dSquareish = std::tanh(3.0 * std::sin(dPhase));
        s.aSamples.push_back(Sample(0.35 * dSquareish * std::sin(kPi * t / 0.25)));
    }
    return s;
}

}  // namespace

S_SoundSource SoundSourcePlaceholder(int iId)
{
    const char* pszPath = SoundPackPath(iId);
    if (pszPath == nullptr)
        return {kRate, 1, {}};
    if (InFolder(pszPath, "\\FE\\"))
        return Click(iId);
    if (InFolder(pszPath, "\\INGAME\\action\\"))
        return Knock(iId);
    if (InFolder(pszPath, "\\INGAME\\ambient\\"))
        return Call(iId);
    if (InFolder(pszPath, "\\England\\")) {
        const char* pszName = pszPath + strlen("\\England\\");
        if (strncmp(pszName, "LOOP", 4) == 0)
            return Bed(iId, 3000, 0.10, false);
        if (strncmp(pszName, "AMB", 3) == 0)
            return Bed(iId, 2000, 0.08, false);
        return Bed(iId, 1000, 0.15, true);
    }
    // The two sets of crowd reactions.
    return Bed(iId, 1200, 0.25, true);
}
