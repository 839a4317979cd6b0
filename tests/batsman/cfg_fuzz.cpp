// Untrusted tuning and shot files: every parser reads the same bytes, and the token reader
// walks them on its own with a guard after its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/batsman/batsman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    // A private copy, so that a read past the end is caught.
    uint8_t* pucCopy = (uint8_t*)malloc(uSize != 0 ? uSize : 1);
    if (pucCopy == NULL)
        return 0;
    if (uSize != 0)
        memcpy(pucCopy, pData, uSize);
    S_CfgFile sFile = {(uint32_t)uSize, uSize != 0 ? pucCopy : NULL};

    S_OneDayConfig sOneDay = {};
    OneDayConfigParse(&sFile, &sOneDay, "fuzz");
    S_DifficultyConfig sDifficulty = {};
    DifficultyConfigParse(&sFile, &sDifficulty, "fuzz");
    S_FieldPhysics asRows[kFieldPhysicsRows] = {};
    FieldPhysicsParse(&sFile, asRows, "fuzz");
    S_SafShot sShot = {};
    SafParse(&sFile, &sShot, "fuzz");

    char szToken[kCfgTokenBytes + 1];
    szToken[kCfgTokenBytes] = 0x5a;
    uint64_t uPos = 0;
    int iGuard = 0;
    while (CfgNextToken(szToken, uSize, sFile.pData, &uPos) != CFG_TOKEN_END && iGuard++ <= (int)uSize) {
        if (szToken[kCfgTokenBytes] != 0x5a || strlen(szToken) >= kCfgTokenBytes)
            abort();
    }
    if (uPos > uSize)
        abort();
    free(pucCopy);
    return 0;
}
