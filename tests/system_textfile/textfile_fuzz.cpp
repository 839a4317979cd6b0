// Fuzzes the tokenizer over arbitrary text, checking what its callers rely on: tokens fit
// the buffer, kinds are known, and every call either moves on or ends the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/system/textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (uSize > 1 << 20)
        return 0;
    std::vector<uint8_t> aucText(pucData, pucData + uSize);
    S_TextFile sFile = {aucText.data(), (uint32_t)uSize, 0};
    char szToken[kTextTokenBytes];
    for (size_t i = 0; i <= uSize + 1; ++i) {
        const uint32_t uBefore = sFile.position;
        const int iKind = TextFileGetToken(szToken, &sFile);
        if (strlen(szToken) >= kTextTokenBytes || sFile.position > sFile.size)
            abort();
        if (iKind == TEXT_TOKEN_END) {
            if (szToken[0] != '\0' || sFile.position != sFile.size)
                abort();
            return 0;
        }
        if (iKind < TEXT_TOKEN_WORD || iKind > TEXT_TOKEN_BRACKET || sFile.position == uBefore ||
            szToken[0] == '\0')
            abort();
    }
    abort();  // more tokens than bytes: the scanner went round in circles
}
