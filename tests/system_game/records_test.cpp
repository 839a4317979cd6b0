// The game record and the scene record: one static game record, the scene record reached
// through it, and the members in their order.
#include <gtest/gtest.h>

#include <cstddef>

#include "lib/system/game/game.h"

namespace {

// The tests read the one static game record before anything fills it, reach the scene record
// through its Engine pointer, and pin the member order and array sizes of both types. The first
// test needs a record that nothing run earlier in the same process has written to, so a test that
// changes the record must put it back.
TEST(GameRecords, OneZeroedGameRecordAndNoSceneBeforeStartUp)
{
    S_Game* psGame = theGame();
    ASSERT_NE(psGame, nullptr);
    EXPECT_EQ(theGame(), psGame);
    EXPECT_EQ(theGameEngine(), nullptr);
    EXPECT_EQ(psGame->Engine, nullptr);
    EXPECT_EQ(psGame->iZDir, 0);
    for (S_Pad* psPad : psGame->apControllerPads)
        EXPECT_EQ(psPad, nullptr);
    EXPECT_EQ(g_iAppActive, 1);  // the window counts as active from the start
}

TEST(GameRecords, SceneRecordIsTheGameRecordsEngine)
{
    S_GameEngine sEngine = {};
    // The record now points at a local variable, so the pointer has to be cleared before this test
    // returns; otherwise later readers would follow a dangling pointer.
    theGame()->Engine = &sEngine;
    EXPECT_EQ(theGameEngine(), &sEngine);
    theGame()->Engine = NULL;
    EXPECT_EQ(theGameEngine(), nullptr);
}

TEST(GameRecords, GameRecordMembersInOrder)
{
    // Listed in the expected declaration order. The loop below compares neighbours only, so
    // swapping two listed members fails, while a new member between them or a change of padding
    // still passes.
    size_t auOffsets[] = {
        offsetof(S_Game, Engine), offsetof(S_Game, pCameraDirector), offsetof(S_Game, sCameraOptions),
        offsetof(S_Game, Settings), offsetof(S_Game, apControllerPads), offsetof(S_Game, abSideCpu),
        offsetof(S_Game, iStadiumId), offsetof(S_Game, iZDir), offsetof(S_Game, iCameraZDir),
        offsetof(S_Game, asBatsmen), offsetof(S_Game, sBowler), offsetof(S_Game, sBowlingAim),
        offsetof(S_Game, pRunUpSpline), offsetof(S_Game, sCloseCatch), offsetof(S_Game, pKeeperPlayer),
        offsetof(S_Game, sField), offsetof(S_Game, fielder), offsetof(S_Game, iPitchCondition)};
    for (size_t i = 1; i < sizeof(auOffsets) / sizeof(auOffsets[0]); ++i)
        EXPECT_LT(auOffsets[i - 1], auOffsets[i]) << i;
    EXPECT_EQ(offsetof(S_Game, Engine), 0u);
    // sizeof does not evaluate its operand, so no S_Game object is needed; dividing by the element
    // size gives the number of entries.
    EXPECT_EQ(sizeof(S_Game::apControllerPads) / sizeof(S_Pad*), 4u);
    EXPECT_EQ(sizeof(S_Game::fielder) / sizeof(S_Fielder), 10u);
}

TEST(GameRecords, SceneRecordMembersInOrder)
{
    size_t auOffsets[] = {
        offsetof(S_GameEngine, World), offsetof(S_GameEngine, MainCamera),
        offsetof(S_GameEngine, LightSlots), offsetof(S_GameEngine, pSceneDictionary),
        offsetof(S_GameEngine, ClearColour), offsetof(S_GameEngine, AnimationList),
        offsetof(S_GameEngine, Ball), offsetof(S_GameEngine, BallModel),
        offsetof(S_GameEngine, pBallDictionary), offsetof(S_GameEngine, EnginePlayers),
        offsetof(S_GameEngine, iTeamPartWord), offsetof(S_GameEngine, bCutScene),
        offsetof(S_GameEngine, TeamObject), offsetof(S_GameEngine, pUmpireDictionary),
        offsetof(S_GameEngine, asFlagSlots), offsetof(S_GameEngine, FrameTime)};
    for (size_t i = 1; i < sizeof(auOffsets) / sizeof(auOffsets[0]); ++i)
        EXPECT_LT(auOffsets[i - 1], auOffsets[i]) << i;
    // Counting entries instead of bytes keeps these checks independent of the pointer size.
    EXPECT_EQ(sizeof(S_GameEngine::LightSlots) / sizeof(RpLight*), 5u);
    EXPECT_EQ(sizeof(S_GameEngine::AnimationList) / sizeof(void*), 2600u);
    EXPECT_EQ(sizeof(S_GameEngine::EnginePlayers) / sizeof(S_EnginePlayer), 15u);
    EXPECT_EQ(sizeof(S_GameColour), 4u);
}

}  // namespace
