// Fuzzes the start-position reader over arbitrary text: it stores only into the fielders'
// and the keeper's entries, and only finite places.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/system/textfile/textfile.h"

// Feeds arbitrary bytes to the start-position reader and aborts when a slot it may not touch has
// lost its marker or a stored value is out of range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (uSize > 1 << 20)
        return 0;
    // Copied because S_TextFile takes a writable pointer and the input is const.
    std::vector<uint8_t> aucText(pucData, pucData + uSize);
    S_TextFile sFile = {aucText.data(), (uint32_t)uSize, 0};
    constexpr float kUnset = 12345.0f;
    float afX[14], afZ[14];
    int32_t aiAnim[14];
    for (int i = 0; i < 14; ++i) {
        afX[i] = afZ[i] = kUnset;
        aiAnim[i] = -7;
    }
    const int iRecords = CutSceneReadStartPositionsFrom(&sFile, afX, afZ, aiAnim);
    if (iRecords < 0)
        abort();
    for (int i = 0; i < 14; ++i) {
        const bool bSlot = i >= kSceneFirstFielderSlot && i <= kSceneKeeperSlot;
        if (!bSlot && (afX[i] != kUnset || afZ[i] != kUnset || aiAnim[i] != -7))
            abort();
        // Unwritten slots pass too: 12345 is finite and -7 is the lowest value allowed.
        if (!std::isfinite(afX[i]) || !std::isfinite(afZ[i]) || aiAnim[i] < -7 || aiAnim[i] >= ANIM_COUNT)
            abort();
    }
    return 0;
}
