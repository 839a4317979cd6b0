// Fuzzes the stump motion reader: whatever the bytes, it either refuses them leaving the
// record as it was, or fills a record with 1 to 57 frames of finite positions and unit
// orientations.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/wicket/wicket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    static S_StumpMotion s_sMotion;
    static S_StumpMotion s_sBefore;
    memset(&s_sMotion, 0x33, sizeof(s_sMotion));
    s_sBefore = s_sMotion;
    if (!WicketParseMotion(pucData, uSize, &s_sMotion, "fuzz")) {
        if (memcmp(&s_sMotion, &s_sBefore, sizeof(s_sMotion)) != 0) abort();
        return 0;
    }
    if (s_sMotion.iFrames < 1 || s_sMotion.iFrames > kStumpMotionMaxFrames) abort();
    for (int i = 0; i < s_sMotion.iFrames * kWicketParts; ++i) {
        const RwV3d& v = s_sMotion.avPos[i];
        const S_WicketQuat& q = s_sMotion.asRot[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) abort();
        const float fNorm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (!(std::fabs(fNorm - 1.0f) < 1e-3f)) abort();
    }
    return 0;
}
