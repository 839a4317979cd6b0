// The sound engine under test: started on the null device with a sound table and a decoder
// of the test's own (engine_fixture.cpp), which makes each sound's buffer from plain PCM.
// One sound can be held at its decode (the gate) to stand for a load that never ends.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/sound/sound.h"
#include "platform/audio/audio.h"
#include "tests/support/log_lines.h"

namespace soundtest {

// The test table: ids 0 to 9 (kSoundTestCount rows).
constexpr int kSoundTestCount = 10;
constexpr int kBrokenId = 4;  // its decode fails
constexpr int kGatedId = 5;   // its decode waits while the gate is closed
// Length of a sound in milliseconds, and its bytes per second.
uint32_t SoundMs(int iId);
uint32_t SoundBytesPerSecond(int iId);

void CloseGate(void);
// Forgets the decodes counted so far.
void ResetDecodes(void);
void OpenGate(void);
// Decodes begun and ended so far, and the full names the decoder was given (in order).
int DecodesStarted(int iId);
int DecodesEnded(int iId);
std::vector<std::string> DecodedNames(void);

// Read under the engine's lock: the state of the first stream segment with the id (0 when
// there is none), its buffer, and the number of stream segments.
int32_t StreamState(int iId);
PlatSndBuffer* StreamBuffer(int iId);
int StreamCount(void);

// Polls (every millisecond, up to 10 s) until bDone(); its last answer.
bool WaitFor(const std::function<bool()>& bDone);
// Waits for a stream segment to reach a state.
bool WaitForState(int iId, int32_t eState);

uint32_t PlayCursor(PlatSndBuffer* psBuffer);
uint32_t Status(PlatSndBuffer* psBuffer);
int32_t Volume(PlatSndBuffer* psBuffer);

// The engine started on the null device with the test's sound root; closed after the test.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Requests a stream and waits until it is playing (one SoundProcess).
    void StartStream(int iId, int iChannel, int bLoop = 0);

    LogLines m_log;
};

}  // namespace soundtest
