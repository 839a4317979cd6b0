// Fuzzes the body-type reader over arbitrary text: it never holds more types than the table,
// and every factor it keeps is a finite number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lib/scene/bones/bones.h"
#include "lib/system/textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (uSize > 1 << 20)
        return 0;
    std::vector<uint8_t> aucText(pucData, pucData + uSize);
    S_TextFile sFile = {aucText.data(), (uint32_t)uSize, 0};
    BoneSizesReset();
    int iBlocks = 0;
    while (BoneSizesReadType(&sFile)) {
        if (++iBlocks > kBoneSizeTypes)
            abort();
    }
    if (BoneSizesGetTypeCount() != iBlocks || BoneSizesGetType(kBoneSizeTypes) != nullptr)
        abort();
    for (int t = 0; t < kBoneSizeTypes; ++t) {
        const BoneSizePair* pPairs = BoneSizesGetType(t);
        // A slot's copy of 32 pairs from any type stays inside the table.
        for (int i = 0; i < kBoneSizeSlotPairs; ++i)
            if (!std::isfinite(pPairs[i][0]) || !std::isfinite(pPairs[i][1]))
                abort();
    }
    return 0;
}
