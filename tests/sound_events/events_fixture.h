// The game audio events under test: the sound engine on the null device over the sound pack
// the build made, a scene record of the test's own, and the match services the events read
// scripted by the test (events_fixture.cpp stands in for them). Every event raised reaches
// the fixture's watcher, and every phrase the commentary would say is kept.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/sound/sound.h"
#include "lib/sound/sound_local.h"
#include "lib/system/flow/flow.h"
#include "lib/system/storage/storage.h"
#include "tests/support/log_lines.h"

namespace audiotest {

// What the scripted services answer.
struct S_AudioScript {
    E_GameState eState = GS_PLAY_GAME;
    int bPractice = 0;
    S_Batsman sStriker{};
    int bStriker = 1;                          // BatsmanGetStriker answers sStriker (else NULL)
    RwV3d vContactVelocity{0.0f, 0.0f, 0.0f};  // BallGetContactVelocity
    RwV3d vLanding{0.0f, 0.0f, 0.0f};          // BallPredictLanding
    RwV3d vIntercept{0.0f, 0.0f, 0.0f};        // FieldingGetInterceptPoint
    float fInterceptTime = 0.0f;
    int iCatcherKind = 1;
    int bResetFlag = 0;
    int iReaction = 0;                         // BallEventGetReaction and its flag
    int bReactionFlag = 0;
    int iRbw1State = 0;
    int iRunsPossible = 0;
    int iLastHolder = 0;
    int iWearLevel = 0;
    int bRunUpCrossed = 0;                     // BowlerTimeCrossed answers this once
    int iStrikerAnim = -1;                     // engineGetPlayerAnimation of the striker
    RwV3d vBatEnd{0.0f, 0.5f, 0.0f};
    int iBallBatRuns = 0;
    int iBallRuns = 0;
    int iMatchWinner = -2;
    int iOverlayState = 2;
    int iScreen = -1;
    uint32_t uFocusedKind = 0;
    S_UserProfile sUser{};
    int bUser = 1;
    int iCheerStarts = 0, iCheerStops = 0;
};
S_AudioScript& Script(void);

// The events the watcher saw and the phrases spoken, in order.
std::vector<int>& EventsSeen(void);
std::vector<int>& Speech(void);

// The ids of the resident segments, sorted; whether the first resident segment with the id
// is playing (and looping).
std::vector<int> ResidentIds(void);
bool ResidentPlaying(int iId);
bool ResidentLooping(int iId);
int ResidentsPlaying(void);
// The stream segments as {id, channel, loop}.
struct S_StreamSeen {
    int iId, iChannel, bLoop;
};
std::vector<S_StreamSeen> Streams(void);
int StreamsOnChannel(int iChannel);
// How many crowd-channel streams have one of the ids.
int CrowdStreams(std::initializer_list<int> aiIds);
// Stops every playing resident segment (so that the next play shows).
void StopResidents(void);

// The engine started on the null device (as event 10 starts it) over the built pack, the
// match record cleared with sides 1 (home) and 2, side 1 batting, and a scene record.
class AudioEventsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Raises 10 and 20: the engine with the match's bank loaded.
    void LoadMatch(void);
    LogLines m_log;

private:
    S_GameEngine* m_psEngine = nullptr;
    S_GameEngine* m_psEngineBefore = nullptr;
};

// Team ids of the test's match.
constexpr int kHomeTeam = 1;
constexpr int kAwayTeam = 2;

}  // namespace audiotest
