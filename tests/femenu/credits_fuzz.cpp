// Fuzzes the credits control: the input becomes the credits file of a pack of the process's
// own, which is loaded and walked whole. Whatever the bytes, no read leaves the buffer, every
// element is of a known kind with a text of at most 255 characters, and everything is freed.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/pack/pack.h"
#include "tools/packbuild/packwrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    static const bool s_bEngine = RwEngineInit(nullptr, 0, 0x180000) != 0;
    static const std::string s_sPack = "credits_fuzz_" + std::to_string(getpid()) + ".gob";
    if (!s_bEngine)
        abort();
    std::string sError;
    if (!PackWriteMembers({{"\\Frontend\\credits.txt", std::vector<uint8_t>(pucData, pucData + uSize)}}, s_sPack,
                          &sError) ||
        !hpf_install(s_sPack.c_str()))
        abort();
    if (CreditsControlSetup(PACK_DATA_ROOT "\\Frontend\\credits.txt") != 1)
        abort();
    const S_CreditsControl* psCredits = CreditsControlGetState();
    const int32_t iLineFeeds = (int32_t)std::count(pucData, pucData + uSize, (uint8_t)'\n');
    if (psCredits->iCount != iLineFeeds)
        abort();
    for (int i = 0; i < psCredits->iCount; ++i) {
        const S_CreditElement* psElement = CreditsControlNextElement();
        if (psElement == nullptr || psElement->iKind < kCreditBlank || psElement->iKind > kCreditAside)
            abort();
        if (psElement->pszText != nullptr && strlen(psElement->pszText) > (size_t)kCreditsLineBytes)
            abort();
    }
    CreditsControlShutdown();
    hpf_shutdown();
    remove(s_sPack.c_str());
    return 0;
}
