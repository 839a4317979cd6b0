// The auto-play switch of the in-game menus: the match is simulated ball by ball for a
// number of overs, to the next wicket or to the end of the innings, then handed back in the
// play mode it had.
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr uint32_t kPlayModeSimulated = 2;

}  // namespace

void AutoPlaySet(CRICKETMATCH* psMatch, int iType, int iValue)
{
    if (psMatch == NULL) {
        LogPrintf("(AutoPlaySet) : Invalid Pointer Passed\n");
        return;
    }
    psMatch->m_eAutoPlay = static_cast<uint32_t>(iType);
    switch (iType) {
    case AUTOPLAY_OFF:
        psMatch->m_iPlayMode = psMatch->m_iSavedPlayMode;
        psMatch->m_iAutoPlayOvers = 0;
        break;
    case AUTOPLAY_OVER:
        psMatch->m_iSavedPlayMode = psMatch->m_iPlayMode;
        psMatch->m_iPlayMode = kPlayModeSimulated;
        psMatch->m_iAutoPlayOvers = static_cast<uint32_t>(iValue);
        break;
    case AUTOPLAY_WICKET:
    case AUTOPLAY_INNINGS:
        psMatch->m_iSavedPlayMode = psMatch->m_iPlayMode;
        psMatch->m_iPlayMode = kPlayModeSimulated;
        break;
    default:
        LogPrintf("(AutoPlaySet) : Called with invalid E_GameAutoPlay type : %d\n", iType);
        break;
    }
}
