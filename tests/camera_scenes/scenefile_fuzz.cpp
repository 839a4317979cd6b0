// Fuzzes the scene reader over arbitrary text: at most 50 scenes, at most 10 shots and 20
// animations a player, every player in his slot, every number finite, every flags word with
// AC_PLAY and nothing but flag bits, and a list that frees cleanly.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/system/textfile/textfile.h"
#include "tests/support/fuzz_engine.h"

namespace {

// Checks one slot and returns false at the first rule broken; the caller turns that into an abort.
// Slots that no block filled go through it too, so their default values must keep the same rules.
bool FuzzPlayerSound(const S_CutScenePlayer& p)
{
    const float af[] = {p.fHoldStart, p.fHoldEnd, p.fFacialTime, p.fStartTime, p.StartX, p.StartZ};
    for (float f : af)
        if (!std::isfinite(f))
            return false;
    if (p.NumAnim < 0 || p.NumAnim > CUTSCENE_MAX_ANIMS || p.ucHand > 2 || p.sFacialKind < -1 || p.sFacialKind > 1 ||
        p.bStarted != 0 || (p.TransSync != 0 && p.TransSync != 1) || (p.HeadTurn != 0 && p.HeadTurn != 1))
        return false;
    // The union of the known flags; masking with its complement leaves only bits that no flag word
    // can have set.
    constexpr int32_t kFlagBits = AC_PLAY | AC_CYCLE | AC_LOOP | AC_PAUSE | ASS_MIRROR;
    for (int i = 0; i < p.NumAnim; ++i) {
        const S_CutSceneAnim& a = p.asAnims[i];
        // -1 is accepted beside the numbers from 0 to 599, so code that uses iAnim as an index
        // must test for it.
        if (a.iAnim < -1 || a.iAnim >= 600 || !std::isfinite(a.fAngle) || !std::isfinite(a.fBlendTime) ||
            (a.iFlags & AC_PLAY) == 0 || (a.iFlags & ~kFlagBits) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    // Gets both values by address and may change them, so it has to come before the copy below.
    if (!FuzzEngineInput(&pucData, &uSize))
        return 0;
    // The copy is writable and exactly uSize bytes long, with no terminator, so the reader must
    // stop by the size it is given.
    std::vector<uint8_t> aucText(pucData, pucData + uSize);
    S_TextFile sFile = {aucText.data(), static_cast<uint32_t>(uSize), 0};
    const int iCount = CutSceneReadFileFrom(&sFile);
    const S_CutSceneList* psList = CutSceneGetList();
    // The count is checked before it serves as the limit for the list's arrays.
    if (iCount != psList->iCount || iCount < 0 || iCount > CUTSCENE_MAX_PER_LIST)
        abort();
    for (int i = 0; i < iCount; ++i) {
        const S_CutSceneCameras* psCameras = psList->apCameras[i];
        const S_CutSceneCast* psCast = psList->apCasts[i];
        if (psCameras == nullptr || psCast == nullptr || psCameras->numCamera < 0 ||
            psCameras->numCamera > CUTSCENE_MAX_CAMERAS || psCast->iCount != kCutScenePlayers ||
            !std::isfinite(psCast->fDuration) || (psCast->bHasDuration != 0 && psCast->bHasDuration != 1))
            abort();
        // Only the first numCamera times are looked at, as the entries beyond them belong to no
        // shot.
        for (int c = 0; c < psCameras->numCamera; ++c)
            if (!std::isfinite(psCameras->afStartTimes[c]))
                abort();
        for (const S_CutScenePlayer& p : psCast->asPlayers)
            if (!FuzzPlayerSound(p))
                abort();
    }
    // Freed within the run so that no scene passes on to the next input.
    CutSceneFreeList();
    if (CutSceneGetList()->iCount != 0)
        abort();
    return 0;
}
