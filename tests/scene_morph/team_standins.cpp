// The team services the face morph reaches, answering from TheMorphTeam().
#include "tests/scene_morph/team_standins.h"

namespace {
// These three buffers only lend distinct, non-null addresses to the opaque handles. Nothing here
// reads or writes their bytes, and the answers come from TheMorphTeam().
alignas(16) unsigned char s_aucMorphTeam[16];
alignas(16) unsigned char s_aucMorphPlayer[16];
alignas(16) unsigned char s_aucMorphParts[16];
}  // namespace

MorphTeamStandIn& TheMorphTeam(void)
{
    // One instance lasts the whole process, so entries, flags and counts carry over until a caller
    // resets them.
    static MorphTeamStandIn s_sTeam;
    return s_sTeam;
}

RpTeam* MorphStandInTeam(void) { return reinterpret_cast<RpTeam*>(s_aucMorphTeam); }

RpTeamPlayer* RpTeamGetPlayer(RpTeam* pTeam, RwInt32 iIndex)
{
    // The index is ignored: every index yields the same player.
    return pTeam == MorphStandInTeam() ? reinterpret_cast<RpTeamPlayer*>(s_aucMorphPlayer) : nullptr;
}

RpTeamDictionary* RpTeamGetDictionary(RpTeam* pTeam)
{
    return pTeam == MorphStandInTeam() ? reinterpret_cast<RpTeamDictionary*>(s_aucMorphParts) : nullptr;
}

RwInt32 RpTeamPlayerGetElement(RpTeamPlayer* pPlayer, RwInt32 iSlot)
{
    return iSlot == 1 ? TheMorphTeam().iHeadEntry : 0;
}

RpAtomic* RpTeamDictionaryGetLODElement(RpTeamDictionary* pDictionary, RwInt32 iSlot, RwInt32 iIndex)
{
    return (iSlot == 0 && iIndex == TheMorphTeam().iHeadEntry) ? TheMorphTeam().pHead : nullptr;
}

RpTeam* RpTeamLock(RpTeam* pTeam, RwUInt32 uFlags)
{
    // Flags accumulate over locks and unlocking leaves them set, so they can still be read after
    // the step.
    TheMorphTeam().uLockFlags |= uFlags;
    ++TheMorphTeam().iLocks;
    return pTeam;
}

RpTeam* RpTeamUnlock(RpTeam* pTeam)
{
    ++TheMorphTeam().iUnlocks;
    return nullptr;
}
