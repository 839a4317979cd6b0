// Fuzzes the camera file reader over arbitrary text: the list never holds more than its 20
// cameras, every name is terminated, every number is finite and every word read lands in
// its table; the scene-file shot reader gets the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/system/textfile/textfile.h"
#include "tests/support/fuzz_engine.h"

namespace {

// Covers the numbers and the words that come from tables. The object ids, Blur and FogType are not
// tested, so a wrong value in those passes here.
bool FuzzShotSound(const S_CameraShot& s)
{
    const float af[] = {s.pos[0],    s.pos[1],          s.pos[2],          s.target[0],    s.target[1],
                        s.target[2], s.FOV,             s.TargetDXYZ[0],   s.TargetDXYZ[1], s.TargetDXYZ[2],
                        s.blendDuration, s.dampenValue, s.FogDepth};
    for (float f : af)
        if (!std::isfinite(f))
            return false;
    // CAMID_DEFAULT is compared on its own, so it need not lie next to the run of axis values.
    const bool bFacing = s.direction == CAMID_DEFAULT || (s.direction >= CAMID_FACE_X_AXIS && s.direction <= CAMID_FACE_NZ_AXIS);
    return bFacing && s.blendMode >= CAMBLEND_CUT && s.blendMode <= CAMBLEND_SMOOTH && s.dampenMode >= CAMDAMPEN_NONE &&
           s.dampenMode <= CAMDAMPEN_BOTH;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (!FuzzEngineInput(&pucData, &uSize))
        return 0;
    // The text file takes writable bytes while the fuzzer's input is const, hence a copy, which
    // both readers below share.
    std::vector<uint8_t> aucText(pucData, pucData + uSize);
    S_TextFile sFile = {aucText.data(), static_cast<uint32_t>(uSize), 0};
    S_CameraList sList = {};
    const int iCount = CameraLoadOptionsFrom(&sList, &sFile);
    if (iCount < 0 || iCount > kCameraListCapacity || iCount != sList.iCount)
        abort();
    for (int i = 0; i < kCameraListCapacity; ++i) {
        const S_CameraOption* ps = sList.apOptions[i];
        // Entries below the count must be set and those from the count on must be null: no holes
        // and no leftovers.
        if ((i < iCount) != (ps != nullptr))
            abort();
        if (ps == nullptr)
            continue;
        // The terminator is looked for first, because CameraFind below takes the name as a C
        // string.
        if (memchr(ps->CameraName, 0, sizeof(ps->CameraName)) == nullptr || !FuzzShotSound(ps->sShot))
            abort();
        // Only a non-null answer is asked for: with two cameras of one name the search gives the
        // first, which need not be this entry.
        if (CameraFind(&sList, ps->CameraName) == nullptr)
            abort();
    }
    if (CameraFreeOptions(&sList) != iCount || sList.iCount != 0)
        abort();

    // A second text file starts again at position 0, as the first was moved on by the camera
    // reader.
    S_TextFile sScene = {aucText.data(), static_cast<uint32_t>(uSize), 0};
    // Left unset on purpose of the check below: the reader has to fill each tested field even when
    // the text is empty.
    S_CameraShot sShot;
    const float fStart = SceneReadCameraShot(&sShot, &sScene);
    if (!std::isfinite(fStart) || !FuzzShotSound(sShot) || sScene.position > sScene.size)
        abort();
    return 0;
}
