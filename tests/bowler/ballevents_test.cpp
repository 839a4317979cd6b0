/*
 * Checks how the events noted during a ball lead to one of nine outcomes, and how an outcome
 * becomes the bowler's animations. The event tests reset the bowling world, set up an engine and a
 * bowler, set event words, and call BallEventChooseReaction; the engine and bowler are needed
 * because a chosen outcome also plays the bowler's reaction. The reaction tests take the two later
 * stages apart: BowlerChooseReaction fills an S_BowlerReaction with animations, a return point and
 * a mirror flag, and BowlerPlayReaction puts such a record into the animation queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/match/setup/setup.h"
#include "tests/bowler/bowler_test_support.h"

namespace {

// One ball: the words, fielding time and dismissal go in, and the remaining fields say what must
// come out.
struct S_EventCase {
    const char* pszWhat;
    std::vector<int> aiWords;   // words set to 1
    float fFieldingTime;
    int iDismissal;
    int iOutcome;               // expected
    // Outcomes 1 to 5 stay in word 0 and settle the ball. Outcomes 6 to 9 leave it at 0 and clear
    // the words that caused them, so another outcome can follow.
    int iWord0;                 // word 0 afterwards
    std::vector<int> aiCleared; // words cleared by the outcome
    int iCelebration;           // 0 none
    int iAppealAudio;           // calls of audio event 131
};

// Goes through the event setters and does not write the words directly. A word without a case here
// is reported as a failure, but FAIL leaves just this helper and the calling test runs on.
void SetWords(const std::vector<int>& aiWords)
{
    for (int iWord : aiWords) {
        switch (iWord) {
        case BALLEVENT_BEATEN: BallEventSetBeaten(1); break;
        case BALLEVENT_STROKE: BallEventSetStroke(1); break;
        case BALLEVENT_LBW_GIVEN: BallEventSetLbwGiven(1); break;
        case BALLEVENT_LBW_NOT_GIVEN: BallEventSetLbwNotGiven(1); break;
        case BALLEVENT_CATCH: BallEventSetCatch(1); break;
        case BALLEVENT_SLIP_CATCH: BallEventSetSlipCatch(1); break;
        case BALLEVENT_THROW_AT_STUMPS: BallEventSetThrowAtStumps(1); break;
        case BALLEVENT_FIELD_BOUNCE: BallEventSetFieldBounce(1); break;
        case BALLEVENT_NEAR_STUMPS: BallEventSetNearStumps(1); break;
        default: FAIL() << iWord;
        }
    }
}

}  // namespace

TEST(BallEvents, OutcomesAreTakenInTheirOrder)
{
    const int S = BALLEVENT_STROKE, B = BALLEVENT_BEATEN, LG = BALLEVENT_LBW_GIVEN,
              LN = BALLEVENT_LBW_NOT_GIVEN, C = BALLEVENT_CATCH, SC = BALLEVENT_SLIP_CATCH,
              T = BALLEVENT_THROW_AT_STUMPS, FB = BALLEVENT_FIELD_BOUNCE;
    // Time separates rows that share the same words. A catch off a stroke gives 3 at 1.5 and
    // nothing at 2.5, while a slip catch off a stroke gives 1 at 1.0 and 4 at 2.5. A beaten
    // batsman gives 5 if the record says bowled, 7 if it holds no dismissal, and nothing if he is
    // out caught.
    const S_EventCase kCases[] = {
        {"slip catch off a stroke beats everything", {S, SC, LG, C}, 1.0f, 0, 1, 1, {}, 0, 0},
        {"lbw given", {LG, C, SC}, 5.0f, 0, 2, 2, {}, 0, 1},
        {"quick catch", {S, C, B}, 1.5f, 0, 3, 3, {}, 0, 0},
        {"late catch, no slip: nothing of 1 to 5", {S, C}, 2.5f, 0, 0, 0, {}, 0, 0},
        {"late slip catch", {S, C, SC}, 2.5f, 0, 4, 4, {}, 0, 0},
        {"slip catch without a stroke", {SC}, 0.5f, 0, 4, 4, {}, 0, 0},
        {"bowled", {B}, 0.0f, OUT_BOWLED, 5, 5, {}, 0, 0},
        {"stroke and a field bounce", {S, FB, T}, 3.0f, 0, 6, 0, {S, FB}, 6, 0},
        {"beaten, no dismissal", {B, LN}, 0.0f, 0, 7, 0, {B}, 7, 0},
        {"beaten but out some other way", {B}, 0.0f, OUT_CAUGHT, 0, 0, {}, 0, 0},
        {"throw at the stumps after a stroke", {S, T}, 3.0f, 0, 8, 0, {T}, 8, 0},
        {"throw without a stroke", {T}, 3.0f, 0, 0, 0, {}, 0, 0},
        {"appeal not given", {LN}, 0.0f, 0, 9, 0, {LN}, 9, 1},
        {"a near miss of the stumps alone", {BALLEVENT_NEAR_STUMPS}, 0.0f, 0, 0, 0, {}, 0, 0},
        {"nothing", {}, 0.0f, 0, 0, 0, {}, 0, 0},
    };
    for (const auto& c : kCases) {
        // Each row begins from a reset world, and its words, time and dismissal go in after the
        // reset.
        ResetBowlingWorld();
        TestEngine(false);
        SetCurrentBowler(RIGHTARMFAST);
        SetWords(c.aiWords);
        TestServices().fFieldingTime = c.fFieldingTime;
        MatchGetRecord()->m_ucDismissal = (uint8_t)c.iDismissal;

        EXPECT_EQ(BallEventChooseReaction(), c.iOutcome) << c.pszWhat;
        EXPECT_EQ(BallEventGetReaction(), c.iWord0) << c.pszWhat;
        for (int iWord : c.aiCleared)
            EXPECT_EQ(BallEventsGet()->aiWord[iWord], 0) << c.pszWhat << " word " << iWord;
        // A celebration carries the number of its outcome and belongs to 6 to 9; for the others
        // the list must stay empty.
        if (c.iCelebration != 0)
            EXPECT_EQ(TestServices().aiCelebrations, std::vector<int>{c.iCelebration}) << c.pszWhat;
        else
            EXPECT_TRUE(TestServices().aiCelebrations.empty()) << c.pszWhat;
        // The appeal is heard once for lbw, given or not, which is outcomes 2 and 9.
        EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioAppeal), c.iAppealAudio) << c.pszWhat;
        EXPECT_EQ(BallEventGetReactionFlag(), c.iOutcome == 9 ? 1 : 0) << c.pszWhat;
        // The bowler reacts whenever an outcome was chosen.
        EXPECT_EQ(TestServices().asAnimCalls.empty(), c.iOutcome == 0) << c.pszWhat;
    }
}

TEST(BallEvents, AFinalOutcomeHoldsForTheRestOfTheBall)
{
    ResetBowlingWorld();
    TestEngine(false);
    SetCurrentBowler(OFFSPIN);
    BallEventSetStroke(1);
    BallEventSetCatch(1);
    TestServices().fFieldingTime = 1.5f;
    EXPECT_EQ(BallEventChooseReaction(), 3);
    // These words arrive after outcome 3 has settled the ball. The next call therefore returns 0,
    // meaning nothing new was chosen, while word 0 still holds 3.
    BallEventSetSlipCatch(1);
    BallEventSetLbwGiven(1);
    EXPECT_EQ(BallEventChooseReaction(), 0);
    EXPECT_EQ(BallEventGetReaction(), 3);
}

TEST(BallEvents, LesserOutcomesCanFollowEachOther)
{
    ResetBowlingWorld();
    TestEngine(false);
    SetCurrentBowler(LEGSPIN);
    BallEventSetBeaten(1);
    BallEventSetLbwNotGiven(1);
    // Outcome 7 uses up the beaten word, so the second call finds just the refused lbw and gives
    // 9. That word is then cleared as well, and the third call has nothing left.
    EXPECT_EQ(BallEventChooseReaction(), 7);
    EXPECT_EQ(BallEventChooseReaction(), 9);
    EXPECT_EQ(BallEventChooseReaction(), 0);
    EXPECT_EQ(BallEventGetReaction(), 0);
    EXPECT_EQ(TestServices().aiCelebrations, (std::vector<int>{7, 9}));
}

TEST(BallEvents, NothingIsChosenInPracticeAndClearAllEmptiesTheRecord)
{
    ResetBowlingWorld();
    TestEngine(false);
    SetCurrentBowler(RIGHTARMFAST);
    TestServices().bPractice = 1;
    BallEventSetLbwGiven(1);
    EXPECT_EQ(BallEventChooseReaction(), 0);
    EXPECT_EQ(BallEventGetReaction(), 0);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioAppeal), 0);
    // A reaction is put in by hand because practice left word 0 at 0, and clearing would otherwise
    // have nothing to prove there.
    BallEventSetReaction(4);
    BallEventClearAll();
    for (int iWord : BallEventsGet()->aiWord)
        EXPECT_EQ(iWord, 0);
}

TEST(BowlerReaction, AnimationsByTypeAndOutcome)
{
    ResetBowlingWorld(3);
    // Each case is drawn many times; every draw must be one of the listed sequences.
    const struct {
        int iType;
        int iOutcome;
        std::vector<std::vector<int>> aaiChoices;
        int iReturnPoint;
    } kCases[] = {
        {LEGSPIN, 2, {{219, 2}, {220, 14}, {221, 14}}, -1},
        {OFFSPIN, 6, {{215}, {216}}, -1},
        {OFFSPIN, 7, {{215}, {216}}, -1},
        {SLOWLEFTARM, 8, {{215}, {216}}, -1},
        {SLOWLEFTCHINAMEN, 9, {{217}, {218}}, -1},
        {LEGSPIN, 1, {{223, 3}, {224, 3}, {225, 3}, {226, 3}}, -1},
        {OFFSPIN, 5, {{223, 3}, {224, 3}, {225, 3}, {226, 3}}, -1},
        {RIGHTARMFAST, 1, {{197, 14, 15}}, 196},
        {LEFTARMSWING, 2, {{199, 2}, {200, 2}}, 193},
        {RIGHTARMMEDIUMFAST, 3, {{202, 201, 201, 201, 201}, {204, 203, 203, 203, 203}, {205, 206, 206, 206, 206}}, 193},
        {RIGHTARMFAST, 4, {{202, 201, 201, 201, 201}, {204, 203, 203, 203, 203}, {205, 206, 206, 206, 206}}, 193},
        {LEFTARMFAST, 6, {{209}}, 193},
        {RIGHTARMSWING, 7, {{210, 207}, {210, 208}}, 193},
        {RIGHTARMSWING, 8, {{210, 207}, {210, 208}}, 193},
        {RIGHTARMFAST, 9, {{198}}, 193},
    };
    for (const auto& c : kCases) {
        std::vector<int> aiSeen(c.aaiChoices.size(), 0);
        for (int iDraw = 0; iDraw < 200; ++iDraw) {
            S_BowlerReaction sReaction;
            ASSERT_GT(BowlerChooseReaction(c.iType, c.iOutcome, 0, 0, &sReaction), 0);
            // Just the first iCount entries belong to the sequence, so the comparison must stop
            // there.
            const std::vector<int> aiGot(sReaction.aiAnims, sReaction.aiAnims + sReaction.iCount);
            bool bKnown = false;
            for (size_t i = 0; i < c.aaiChoices.size(); ++i) {
                if (aiGot == c.aaiChoices[i]) {
                    ++aiSeen[i];
                    bKnown = true;
                }
            }
            ASSERT_TRUE(bKnown) << "type " << c.iType << " outcome " << c.iOutcome;
            EXPECT_EQ(sReaction.iReturnPoint, c.iReturnPoint);
        }
        // Each choice must turn up in more than a third of its even share. With three choices that
        // share is 66 of 200 draws, so each needs at least 23; with four it is 50, and each needs
        // at least 17.
        for (size_t i = 0; i < aiSeen.size(); ++i)
            EXPECT_GT(aiSeen[i], 200 / (int)aiSeen.size() / 3) << "type " << c.iType << " outcome "
                                                                << c.iOutcome << " choice " << i;
    }
    S_BowlerReaction sReaction;
    // Outcomes run from 1 to 9, so 0 and 10 give an empty reaction, as does a bowler type of 12.
    EXPECT_EQ(BowlerChooseReaction(RIGHTARMFAST, 0, 0, 0, &sReaction), 0);
    EXPECT_EQ(BowlerChooseReaction(RIGHTARMFAST, 10, 0, 0, &sReaction), 0);
    EXPECT_EQ(BowlerChooseReaction(12, 2, 0, 0, &sReaction), 0);
}

TEST(BowlerReaction, MirroringForLeftArmAndAppealsRoundTheWicket)
{
    // For outcome 5 the mirror follows the bowling arm alone. For the lbw outcomes 2 and 9,
    // bowling round the wicket flips it: left arm and round together cancel out, and either one
    // alone mirrors.
    const struct {
        int iOutcome, bLeftArm, bRound, bMirror;
    } kCases[] = {
        {5, 0, 0, 0}, {5, 1, 0, 1}, {5, 1, 1, 1}, {5, 0, 1, 0},
        {2, 0, 1, 1}, {2, 1, 1, 0}, {9, 0, 1, 1}, {9, 1, 1, 0}, {9, 1, 0, 1},
    };
    for (const auto& c : kCases) {
        S_BowlerReaction sReaction;
        // The type stays right-arm fast even in the left-arm rows, so it is the flag passed in,
        // not the type, that turns the mirror on.
        ASSERT_GT(BowlerChooseReaction(RIGHTARMFAST, c.iOutcome, c.bLeftArm, c.bRound, &sReaction), 0);
        EXPECT_EQ(sReaction.bMirror, c.bMirror) << c.iOutcome << c.bLeftArm << c.bRound;
    }
}

TEST(BowlerReaction, PaceFollowsOnFromTheReturnPointElseCutsIn)
{
    ResetBowlingWorld();
    S_GameEngine* psEngine = TestEngine(false);
    S_BowlerReaction sReaction = {};
    sReaction.iCount = 2;
    sReaction.aiAnims[0] = 210;
    sReaction.aiAnims[1] = 207;
    sReaction.iReturnPoint = 193;
    sReaction.bMirror = 1;

    // Scripts the search for the return point as a success. The reaction is then queued straight
    // on, with no call to move to the next animation.
    TestServices().iRemoveResult = 193;
    BowlerPlayReaction(psEngine, &sReaction);
    // The mirror adds 2048 to the queue flags: 2052 here against 4 in the unmirrored case at the
    // end. Animations 27 and 9 follow each reaction.
    EXPECT_EQ(TestServices().asAnimCalls,
              (std::vector<std::string>{"remove 193 -> 193", "queue 210 2052", "queue 207 2052",
                                        "queue 27 2052", "queue 9 2052"}));

    TestServices().asAnimCalls.clear();
    // Now the return point is not found, so the reaction cuts in: the queue moves on, and just the
    // first animation is queued with a start position.
    TestServices().iRemoveResult = -1;
    BowlerPlayReaction(psEngine, &sReaction);
    EXPECT_EQ(TestServices().asAnimCalls,
              (std::vector<std::string>{"remove 193 -> -1", "next", "queue 210 2052 at", "queue 207 2052",
                                        "queue 27 2052", "queue 9 2052"}));

    // A spinner never looks for a return point.
    TestServices().asAnimCalls.clear();
    // With a return point of -1 no "remove" call may appear in the log, and the reaction cuts in
    // directly.
    sReaction.iReturnPoint = -1;
    sReaction.bMirror = 0;
    sReaction.iCount = 1;
    sReaction.aiAnims[0] = 215;
    BowlerPlayReaction(psEngine, &sReaction);
    EXPECT_EQ(TestServices().asAnimCalls,
              (std::vector<std::string>{"next", "queue 215 4 at", "queue 27 4", "queue 9 4"}));
}
