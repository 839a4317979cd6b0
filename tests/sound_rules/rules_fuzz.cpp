// Fuzzes the commentary's rules loader: the input becomes the rules file of a pack of the
// process's own, which is loaded and bound. Whatever the bytes, the rules hold the file's
// first bytes (the rest zero), and every rule binds at most 16 conditions, each to the
// predicate of its row or to nothing beyond the table.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/sound/sound.h"
#include "lib/system/pack/pack.h"
#include "tools/packbuild/packwrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    static const std::string s_sPack = "sound_rules_fuzz_" + std::to_string(getpid()) + ".gob";
    std::string sError;
    if (!PackWriteMembers({{"\\Sound\\commentary_pc.bin", std::vector<uint8_t>(pucData, pucData + uSize)}}, s_sPack,
                          &sError) ||
        !hpf_install(s_sPack.c_str()))
        abort();
    GameAudioLoadCommentaryRules();
    const uint8_t* pucRules = reinterpret_cast<const uint8_t*>(CommentaryRules());
    const size_t uKept = uSize < kCommentaryRulesBytes ? uSize : kCommentaryRulesBytes;
    if (uKept > 0 && memcmp(pucRules, pucData, uKept) != 0)
        abort();
    for (size_t i = uKept; i < kCommentaryRulesBytes; ++i)
        if (pucRules[i] != 0)
            abort();
    for (int r = 0; r < kCommentaryRuleCount; ++r) {
        const S_CommentaryRule& sRule = CommentaryRules()[r];
        const int iCount = sRule.ucConditionCount > kRuleConditionCount ? kRuleConditionCount : sRule.ucConditionCount;
        for (int i = 0; i < kRuleConditionCount; ++i) {
            const ConditionPredicateFn pfn = CommentaryRuleCondition(r, i);
            const ConditionPredicateFn pfnWanted =
                i < iCount ? ConditionHandlerByIndex(sRule.asCondition[i].ucConditionIndex) : nullptr;
            if (pfn != pfnWanted)
                abort();
        }
    }
    hpf_shutdown();
    remove(s_sPack.c_str());
    return 0;
}
