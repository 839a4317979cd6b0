// Fuzzes the field editor's setting-file reader over arbitrary text: it fills at most the
// nine records, each with a finite place and an animation of the list or -1, and leaves a
// record it does not read as it was.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lib/fielder/fielder.h"
#include "lib/scene/scene.h"
#include "lib/system/textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    if (uSize > 1 << 20)
        return 0;
    std::vector<uint8_t> aucText(pucData, pucData + uSize);
    S_TextFile sFile = {aucText.data(), (uint32_t)uSize, 0};
    struct {
        S_FieldSetting s;
        S_FieldSettingRecord sGuard;
    } sGuarded;
    for (S_FieldSettingRecord& r : sGuarded.s.asRecords)
        r = {-7, 12345.0f, 12345.0f};
    sGuarded.sGuard = {-9, 0.0f, 0.0f};
    const int iRead = FieldEditorReadFileFrom(&sFile, &sGuarded.s);
    if (iRead < 0 || iRead > kFieldCustomFielders || sGuarded.sGuard.iAnim != -9)
        abort();
    int iChanged = 0;
    for (const S_FieldSettingRecord& r : sGuarded.s.asRecords) {
        if (!std::isfinite(r.rX) || !std::isfinite(r.rZ))
            abort();
        if (r.iAnim == -7) {
            if (r.rX != 12345.0f || r.rZ != 12345.0f)
                abort();
            continue;
        }
        if (r.iAnim < -1 || r.iAnim >= ANIM_COUNT)
            abort();
        ++iChanged;
    }
    if (iChanged > iRead)
        abort();
    return 0;
}
