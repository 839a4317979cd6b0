// Fuzzes the throw-file reader over arbitrary text, checking what the delivery machine
// relies on: the release animation stays a position of the throw list, the release frame
// at least 1, and every angle and offset a finite number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/bowler/bowler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (uSize > kThrowFileBytes)
        return 0;
    S_BowlerThrow sThrow;
    memset(&sThrow, 0, sizeof(sThrow));
    sThrow.iReleaseAnim = 1;
    sThrow.iReleaseFrame = 1;
    BowlerReadThrowText(&sThrow, reinterpret_cast<const char*>(pucData), uSize, "fuzz");
    if (sThrow.iReleaseAnim < 1 || sThrow.iReleaseAnim > kThrowAnims || sThrow.iReleaseFrame < 1)
        abort();
    for (float fAngle : sThrow.afFollowAngles)
        if (!std::isfinite(fAngle))
            abort();
    for (int i = 0; i < 2; ++i)
        if (!std::isfinite(sThrow.afOver[i]) || !std::isfinite(sThrow.afAround[i]))
            abort();
    return 0;
}
