// Fuzzes the lighting file reader over arbitrary text: the table never holds more than its
// ten blocks, every block has one or four shadows, and nothing past the text is read.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lib/scene/lighting/lighting.h"
#include "lib/system/textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (uSize > (1u << 20))
        return 0;
    // The text is copied to a block of exactly its size, so a read past it is seen.
    std::vector<uint8_t> aucText;
    if (pucData != nullptr)
        aucText.assign(pucData, pucData + uSize);
    S_TextFile sFile = {aucText.empty() ? nullptr : aucText.data(), static_cast<uint32_t>(aucText.size()), 0};
    const int iCount = LightingReadBlocks(&sFile);
    if (iCount < 0 || iCount > kLightingMaxBlocks || iCount != LightingGetBlockCount())
        abort();
    for (int i = 0; i < iCount; ++i) {
        const S_TimeOfDayLighting* psBlock = LightingGetBlock(i);
        if (psBlock == nullptr || (psBlock->iShadowCount != 1 && psBlock->iShadowCount != 4))
            abort();
    }
    if (sFile.position > sFile.size)
        abort();
    return 0;
}
