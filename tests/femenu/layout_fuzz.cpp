// Fuzzes the layout loader: arbitrary text read through the ten layout tags into screens,
// windows, controls and lists, which are then freed. Whatever the text, nothing is read or
// written out of bounds and everything built is released.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "tests/support/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (!FuzzEngineInput(&pucData, &uSize))
        return 0;
    static bool s_b2d = Rt2dOpen(nullptr) != 0 || true;
    (void)s_b2d;
    constexpr size_t kPoolBytes = 1u << 20;
    static std::unique_ptr<uint8_t[]> s_pPool(new uint8_t[kPoolBytes]);
    ZarnMemSysInit(s_pPool.get(), kPoolBytes);
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpScreenList = FeListNodeAlloc();
    psRoot->mpCurrentScreen = nullptr;
    FeRegisterLayoutTags();
    FeMarkupParse((const char*)pucData, uSize);
    FeUnregisterLayoutTags();
    if (psRoot->mpScreenList != nullptr)
        FeScreenListFree(psRoot->mpScreenList);
    psRoot->mpScreenList = nullptr;
    psRoot->mpCurrentScreen = nullptr;
    return 0;
}
