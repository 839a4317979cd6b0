// Fuzzes the layout mark-up parser: the ten layout tags registered, the input fed in two
// chunks split where its first byte says (so tags straddle chunks), every value read back.
// Whatever the bytes, no read or write leaves the parser's buffers and every value handed to
// a callback is terminated within its slot.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"

namespace {

int ReadSlots(void* pContext, const char* pszName, char (*aszSlots)[kFeMarkupSlotBytes])
{
    if (strlen(pszName) >= (size_t)kFeMarkupNameBytes)
        abort();
    for (int i = 0; i < kFeMarkupSlots; ++i)
        if (memchr(aszSlots[i], '\0', kFeMarkupSlotBytes) == nullptr)
            abort();
    return 0;
}

int ReadName(void* pContext, const char* pszName)
{
    return strlen(pszName) < (size_t)kFeMarkupNameBytes ? 0 : (abort(), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    static bool s_bEngine = RwEngineInit(nullptr, 0, 0x180000) != 0;
    if (!s_bEngine)
        abort();
    char* pBuffer = FeMarkupReset();
    for (const char* pszTag : {"Screen", "Window", "TextButton", "AnimButton", "3DButton", "Slider", "TextEntry",
                               "ToggleButton", "PathButton", "ListControl"})
        FeMarkupRegisterTag(pszTag, ReadSlots, ReadName);
    const size_t uSplit = uSize > 0 ? pucData[0] % (uSize + 1) : 0;
    FeMarkupParse((const char*)pucData, uSplit, 0);
    FeMarkupParse((const char*)pucData + uSplit, uSize - uSplit, 1);
    FeMarkupShutdown(pBuffer);
    return 0;
}
