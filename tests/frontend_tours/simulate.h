// A tour fixture simulated into the match record as the play-next handlers set it up: the
// fixture's sides, ground and length, who bats first, then the quick simulation. The caller
// records it through the tour's recorder.
#pragma once

#include <cstring>

#include "lib/frontend/common/common.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/tournament/tournament.h"

inline void SimulateTourFixture(const GENERICMATCH* psFixture)
{
    CRICKETMATCH* psMatch = MatchGetRecord();
    memset(psMatch, 0, sizeof(*psMatch));
    MatchSetupSyncWithGenericMatch(psFixture);
    MatchSetupSyncToMatch(psMatch);
    MatchRandomBattingFirst(psMatch);
    psMatch->m_iPlayMode = 2;  // simulated
    MatchSimulateMatch();
}
