// The commentary's predicates where the state of the match makes them edge cases: the
// float nothing writes, the constant, the session by the clock, and the run rates when no
// over is left (the sanitizer tree checks these divisions).
#include <cstring>

#include "lib/match/clock/clock.h"
#include "lib/match/record/record.h"
#include "tests/sound_events/events_fixture.h"

using namespace audiotest;

namespace {

class Predicates : public AudioEventsTest {};

TEST_F(Predicates, AtTheirEdges)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    // Nothing writes the float at offset 56 of the record: 4.
    EXPECT_EQ(ConditionHandlerByIndex(98)(), 4);
    const float fWide = -0.5f;
    memcpy(reinterpret_cast<uint8_t*>(GameAudioGetState()) + 56, &fWide, sizeof(fWide));
    EXPECT_EQ(ConditionHandlerByIndex(98)(), 5);
    memset(reinterpret_cast<uint8_t*>(GameAudioGetState()) + 56, 0, 4);
    EXPECT_EQ(ConditionHandlerByIndex(116)(), -1);

    struct S_Clock {
        int iHour, iMinute, bLunch, bTea, iStage;
    };
    const S_Clock kasClock[] = {
        {17, 59, 1, 1, 1}, {18, 0, 1, 1, 2}, {18, 0, 0, 0, 2}, {11, 30, 0, 0, -1}, {14, 10, 1, 0, 0},
    };
    for (const S_Clock& c : kasClock) {
        pMatch->m_uClock = ClockAt((uint32_t)c.iHour, (uint32_t)c.iMinute);
        pMatch->m_ucLunchTaken = (uint8_t)c.bLunch;
        pMatch->m_ucTeaTaken = (uint8_t)c.bTea;
        EXPECT_EQ(ConditionHandlerByIndex(4)(), c.iStage) << c.iHour << ":" << c.iMinute;
    }

    // The run rates of a limited chase, up to and past its last over: no over left answers 0.
    pMatch->m_cInnings = 1;
    pMatch->m_asRuns[0] = 180;
    pMatch->m_asRuns[1] = 150;
    pMatch->m_iBattingTeam = kAwayTeam;
    pMatch->m_iBowlingTeam = kHomeTeam;
    struct S_Rates {
        int iOvers, iRequired, iMeets, iDifference;
    };
    const S_Rates kasRates[] = {{18, 15, 0, -7}, {19, 30, 0, -22}, {20, 0, 0, 0}, {21, 0, 0, 0}};
    for (const S_Rates& c : kasRates) {
        pMatch->m_asOvers[1] = (int16_t)c.iOvers;
        EXPECT_EQ(ConditionHandlerByIndex(64)(), c.iRequired) << c.iOvers;
        EXPECT_EQ(ConditionHandlerByIndex(126)(), c.iMeets) << c.iOvers;
        EXPECT_EQ(ConditionHandlerByIndex(155)(), c.iDifference) << c.iOvers;
    }
    // Without a limit there is no required rate either.
    pMatch->m_sOversLimit = -1;
    EXPECT_EQ(ConditionHandlerByIndex(64)(), 0);
    EXPECT_EQ(ConditionHandlerByIndex(155)(), 0);
}

}  // namespace
