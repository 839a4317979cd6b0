// Force feedback: the switch, the pulse parameters reaching the device, and the strength
// tables.
#include "tests/system_pad/pad_fixture.h"

#include "lib/match/database/database.h"
#include "lib/system/game/game.h"

namespace {

// Opening the pads is left to each test through OpenPads, so a case decides what happens before
// and after the devices exist. Checks go through the injected input layer's effect log rather than
// a real motor. Its start count keeps growing within a test, so cases that send several pulses
// compare it before and after each one.
class RumbleTest : public PadTest {
protected:
    // Keyboard, mouse, a pad that rumbles and one that does not.
    void OpenPads() {
        Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE, PLATIN_DEVICE_JOYSTICK}, 1);
        PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "plain", 0);  // not enumerated
        // Slot 2 is the joystick, third in the list given to Open; slot 0 is the keyboard, which
        // other cases use as the device without an effect. The pad is handed over through the
        // member because gtest's fatal assertions need a function returning void.
        m_pRumblePad = PadGetSlot(0, 2);
        ASSERT_EQ(1, m_pRumblePad->bForceFeedback);
        ASSERT_NE(nullptr, m_pRumblePad->pEffect);
    }
    // Gives a snapshot by value: a copy taken earlier does not follow later pulses, so call it
    // again after each action to see new counts.
    S_PlatInputEffectLog Log() {
        S_PlatInputEffectLog sLog;
        PlatInputInjectGetEffectLog(&sLog);
        return sLog;
    }
    S_Pad* m_pRumblePad = nullptr;
};

}  // namespace

TEST_F(RumbleTest, EffectIsCreatedOnceWithAutoCentreOff) {
    OpenPads();
    const S_PlatInputEffectLog sLog = Log();
    EXPECT_EQ(1, sLog.iCreated);
    // Creating the effect must not play it, so the start count is still zero once the pads are
    // open.
    EXPECT_EQ(0, sLog.iStarted);
    EXPECT_EQ(1, sLog.iAutoCenterCalls);
    EXPECT_EQ(0, sLog.bLastAutoCenter);
    EXPECT_EQ(nullptr, PadGetSlot(0, 0)->pEffect);
}

TEST_F(RumbleTest, SwitchedOffNoEventReachesTheDevice) {
    OpenPads();
    RumbleEnable(0);
    EXPECT_EQ(0, RumbleIsEnabled());
    // The range runs past both ends of the event numbers tested below, so it covers events that
    // pulse when the switch is on, such as 3 and 10, as well as unknown ones.
    for (int iEvent = -1; iEvent <= 20; ++iEvent) {
        RumbleEvent(m_pRumblePad, iEvent);
    }
    EXPECT_EQ(0, Log().iStarted);
}

TEST_F(RumbleTest, StrengthFiveThousandPlaysAtThatMagnitudeForItsDuration) {
    OpenPads();
    RumbleEnable(1);
    // The arguments after the pad are the on flag, the strength, a second strength and the length
    // in milliseconds. Here 5000 exceeds the length of 300, so the pulse lasts 5000 ms, which the
    // device receives as 5,000,000 microseconds.
    EXPECT_EQ(1, RumblePlay(m_pRumblePad, 1, 5000, 0, 300));
    const S_PlatInputEffectLog sLog = Log();
    ASSERT_EQ(1, sLog.iStarted);
    EXPECT_EQ(5000, sLog.sLast.lMagnitude);
    EXPECT_EQ(5000u * 1000u, sLog.sLast.uDurationUs);  // the longer of strength and length
    EXPECT_EQ(-5000, sLog.sLast.alDirection[0]);
    EXPECT_EQ(-5000, sLog.sLast.alDirection[1]);
    EXPECT_EQ(10000u, sLog.sLast.uGain);
}

TEST_F(RumbleTest, PlayAnswers) {
    OpenPads();
    // A null pad, like a pulse that is switched off, answers 1: nothing had to be sent, so nothing
    // failed. The start count below covers both calls.
    EXPECT_EQ(1, RumblePlay(nullptr, 1, 300, 300, 300));
    EXPECT_EQ(1, RumblePlay(m_pRumblePad, 0, 300, 0, 300)) << "off and no second strength";
    EXPECT_EQ(0, Log().iStarted);
    // The keyboard cannot rumble: 0 and nothing sent.
    EXPECT_EQ(0, RumblePlay(PadGetSlot(0, 0), 1, 300, 0, 300));
    EXPECT_EQ(0, Log().iStarted);
    // A magnitude past the device's scale is held to it.
    EXPECT_EQ(1, RumblePlay(m_pRumblePad, 1, 300, 20000, 100));
    // The second strength of 20000 sets the magnitude and is held to 10000, while the duration
    // comes from the first strength: 300 is longer than the length of 100, giving 300,000
    // microseconds.
    EXPECT_EQ(10000, Log().sLast.lMagnitude);
    EXPECT_EQ(300000u, Log().sLast.uDurationUs);
    // With the injected failure on, the same kind of call that answered 1 above has to report 0.
    // The failure is cleared again before the stop calls are tried.
    PlatInputInjectEffectFailure(1);
    EXPECT_EQ(0, RumblePlay(m_pRumblePad, 1, 300, 0, 300));
    PlatInputInjectEffectFailure(0);
    // Stopping plays nothing; a pulse ends by its own duration.
    const int iStarted = Log().iStarted;
    RumbleStopAll();
    RumbleStop(m_pRumblePad);
    EXPECT_EQ(iStarted, Log().iStarted);
}

TEST_F(RumbleTest, EventPulses) {
    OpenPads();
    RumbleEnable(1);
    // Durations are in milliseconds here and in microseconds in the log, hence the factor of 1000
    // below. Strength does not always stretch the pulse: events 10 and 11 play 355 for 355 ms, but
    // 12 and 13 play 355 for only 300 ms.
    struct Row {
        int iEvent;
        int iStarts;        // 0 or 1
        int32_t iMagnitude;
        uint32_t uDurationMs;
    };
    // With no match on the records the stroke is unknown and the ball counts as slow from
    // an unlisted bowler type.
    const Row asRows[] = {
        {1, 0, 0, 0},      {2, 0, 0, 0},      {3, 1, 300, 300}, {4, 1, 230, 300},
        {5, 1, 200, 300},  {6, 1, 280, 300},  {7, 1, 180, 300}, {8, 1, 230, 300},
        {9, 0, 0, 0},      {10, 1, 355, 355}, {11, 1, 355, 355}, {12, 1, 355, 300},
        {13, 1, 355, 300}, {14, 0, 0, 0},     {0, 0, 0, 0},
    };
    for (const Row& sRow : asRows) {
        const int iBefore = Log().iStarted;
        RumbleEvent(m_pRumblePad, sRow.iEvent);
        const S_PlatInputEffectLog sLog = Log();
        ASSERT_EQ(iBefore + sRow.iStarts, sLog.iStarted) << "event " << sRow.iEvent;
        // The last pulse is compared only when this event should have started one; for a silent
        // event the log has no new pulse to describe.
        if (sRow.iStarts) {
            EXPECT_EQ(sRow.iMagnitude, sLog.sLast.lMagnitude) << "event " << sRow.iEvent;
            EXPECT_EQ(sRow.uDurationMs * 1000u, sLog.sLast.uDurationUs) << "event " << sRow.iEvent;
        }
    }
    const int iBefore = Log().iStarted;
    // Event 10 pulses on a real pad, so the unchanged count is due to the null pad and not to a
    // silent event.
    RumbleEvent(nullptr, 10);
    EXPECT_EQ(iBefore, Log().iStarted);
}

// The pulses read the match from the game record: the striker's stroke, and the ball's speed
// and the bowler's type when it reaches a fielder or the keeper.
TEST_F(RumbleTest, AStrokeAndABallReachingTheKeeperPulseByTheMatchRecords) {
    OpenPads();
    RumbleEnable(1);
    S_Game* psGame = theGame();
    static S_GameEngine s_sEngine;
    CRICKETPLAYER sBowler = {};
    // The first value is the stroke class. Class 0x10 gives 355 lofted, 300 ideally timed and 260
    // otherwise, the same figures as its row in the stroke table test.
    static const S_BatsmanShot s_sDrive = {0x10, 126, 0, 0, 0, 0, 0, nullptr};
    psGame->Engine = &s_sEngine;
    psGame->asBatsmen[0] = {};
    psGame->asBatsmen[1] = {};
    // The striker sits in the second entry and the first has no shot, so the stroke is found only
    // if the batsman is picked by role and not by position.
    psGame->asBatsmen[0].iRole = BATSMAN_ROLE_NONSTRIKER;
    psGame->asBatsmen[1].iRole = BATSMAN_ROLE_STRIKER;
    psGame->asBatsmen[1].pShot = &s_sDrive;
    psGame->sBowler.pPlayer = &sBowler;
    struct Row {
        int iEvent;
        uint32_t bLofted;
        int32_t iTiming;
        float fSpeed;       // metres per second
        uint32_t uBowlerType;
        int32_t iMagnitude;
        uint32_t uDurationMs;
    };
    const Row asRows[] = {
        {1, 0, 3, 0.0f, 0, 300, 300},   // a drive timed ideally
        {1, 0, 5, 0.0f, 0, 260, 300},   // timed otherwise
        {1, 1, 3, 0.0f, 0, 355, 355},   // lofted
        {3, 0, 0, 80.0f, 5, 320, 300},  // a fast ball from a bowler of type 5 into the keeper's gloves
        {3, 0, 0, 50.0f, 5, 280, 300},
        {3, 0, 0, 20.0f, 2, 180, 300},
        {4, 0, 0, 50.0f, 9, 289, 300},  // to a fielder
    };
    for (const Row& sRow : asRows) {
        psGame->asBatsmen[1].bLofted = sRow.bLofted;
        psGame->asBatsmen[1].iTiming = sRow.iTiming;
        // The factors 0.6 and 0.8 make the vector's length equal to fSpeed, since 0.36 + 0.64 = 1.
        // For 50 the parts are 30 and 40. A strength worked out from one part alone would land in
        // a lower band: 80 would count as 64, which is medium and not fast.
        s_sEngine.Ball.vVel = RwV3d{0.0f, 0.6f * sRow.fSpeed, 0.8f * sRow.fSpeed};
        PlayerFieldSet(&sBowler, playerfield::kBowlerType, sRow.uBowlerType);
        const int iBefore = Log().iStarted;
        RumbleEvent(m_pRumblePad, sRow.iEvent);
        const S_PlatInputEffectLog sLog = Log();
        ASSERT_EQ(iBefore + 1, sLog.iStarted) << "event " << sRow.iEvent;
        EXPECT_EQ(sRow.iMagnitude, sLog.sLast.lMagnitude) << "event " << sRow.iEvent << " at " << sRow.fSpeed;
        EXPECT_EQ(sRow.uDurationMs * 1000u, sLog.sLast.uDurationUs) << "event " << sRow.iEvent;
    }
    // No shot chosen: the stroke has nothing to pulse.
    psGame->asBatsmen[1].pShot = nullptr;
    const int iBefore = Log().iStarted;
    RumbleEvent(m_pRumblePad, 1);
    EXPECT_EQ(iBefore, Log().iStarted);
    // The game record is shared and outlives this test, while sBowler is a local, so the pointers
    // set above are taken out before returning.
    psGame->asBatsmen[0] = {};
    psGame->asBatsmen[1] = {};
    psGame->sBowler.pPlayer = nullptr;
    psGame->Engine = nullptr;
}

TEST(RumbleTables, StrokeStrengthByClassLoftAndTiming) {
    // The three strengths are for a lofted stroke, timing 3 (ideal) and timing 5 (any other).
    // Classes are matched whole, not bit by bit: 0x30 combines 0x10 and 0x20, both listed, yet
    // gives 0.
    struct Row {
        uint32_t uClass;
        int iLofted, iIdeal, iOther;  // 0 none
    };
    const Row asRows[] = {
        {0x10, 355, 300, 260},   {0x400, 355, 300, 260}, {0x800, 355, 300, 260},
        {0x1000, 355, 300, 260}, {0x4000, 355, 300, 260}, {0x20, 0, 320, 280},
        {0x80, 0, 320, 280},     {0x40, 355, 320, 280},  {0x200, 355, 320, 280},
        {0x100, 320, 270, 230},  {0x2000, 310, 270, 240}, {0x8000, 355, 270, 230},
        {0x10000, 355, 280, 0},  {0x20000, 190, 190, 190}, {0x40000, 220, 220, 210},
        {0x80000, 0, 250, 210},  {0x1, 0, 0, 0},          {0x2, 0, 0, 0},
        {0x100000, 0, 0, 0},     {0x30, 0, 0, 0},         {0, 0, 0, 0},
    };
    for (const Row& sRow : asRows) {
        EXPECT_EQ(sRow.iLofted, RumbleStrokeStrength(sRow.uClass, 1, 3, 0)) << sRow.uClass;
        EXPECT_EQ(sRow.iIdeal, RumbleStrokeStrength(sRow.uClass, 0, 3, 0)) << sRow.uClass;
        EXPECT_EQ(sRow.iOther, RumbleStrokeStrength(sRow.uClass, 0, 5, 0)) << sRow.uClass;
    }
    // Drives and pushes draw their strength: 240..300 ideally timed, 200..260 otherwise.
    for (uint32_t uClass : {0x4u, 0x8u}) {
        // The last argument is the draw, reduced to 0..60 and added to the base. A draw of 60
        // gives 240 + 60 = 300, and 61 wraps round to 240 again. Lofted strokes of these classes
        // give 0 whatever the base.
        EXPECT_EQ(0, RumbleStrokeStrength(uClass, 1, 3, 7));
        EXPECT_EQ(240, RumbleStrokeStrength(uClass, 0, 3, 0));
        EXPECT_EQ(300, RumbleStrokeStrength(uClass, 0, 3, 60));
        EXPECT_EQ(240, RumbleStrokeStrength(uClass, 0, 3, 61));
        EXPECT_EQ(200, RumbleStrokeStrength(uClass, 0, 1, 0));
        EXPECT_EQ(260, RumbleStrokeStrength(uClass, 0, 1, 60));
    }
}

TEST(RumbleTables, ArrivalStrengthByEventBowlerAndSpeed) {
    // Fast means above 70 and medium lies between 40 and 70, both ends left out. So event 3 from
    // bowler type 1 gives 300 at 80, 260 at 50, but 240 at exactly 70. Types 0 and 9 stand for
    // unlisted bowlers, which get 300 at every speed tried.
    struct Row {
        int iEvent, iBowler;
        int iFast, iMedium, iSlow;
    };
    const Row asRows[] = {
        {3, 1, 300, 260, 240}, {3, 4, 260, 220, 200}, {3, 5, 320, 280, 240},
        {3, 2, 220, 200, 180}, {3, 3, 220, 200, 180}, {3, 0, 300, 300, 300},
        {3, 9, 300, 300, 300}, {4, 0, 320, 289, 230}, {5, 0, 280, 240, 200},
        {6, 0, 280, 280, 280}, {7, 0, 180, 180, 180}, {8, 0, 355, 290, 230},
        {2, 0, 0, 0, 0},       {9, 0, 0, 0, 0},
    };
    for (const Row& sRow : asRows) {
        EXPECT_EQ(sRow.iFast, RumbleArrivalStrength(sRow.iEvent, sRow.iBowler, 80.0f));
        EXPECT_EQ(sRow.iMedium, RumbleArrivalStrength(sRow.iEvent, sRow.iBowler, 50.0f));
        EXPECT_EQ(sRow.iSlow, RumbleArrivalStrength(sRow.iEvent, sRow.iBowler, 10.0f));
        // The bounds belong to no band above slow.
        EXPECT_EQ(sRow.iSlow, RumbleArrivalStrength(sRow.iEvent, sRow.iBowler, 70.0f));
        EXPECT_EQ(sRow.iSlow, RumbleArrivalStrength(sRow.iEvent, sRow.iBowler, 40.0f));
    }
}
