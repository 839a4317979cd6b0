// The batting debug settings: their start values, the menu's shot list and the shot chosen
// by name, the timing words, styles, hit modes and reward.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/batsman/batsman.h"
#include "lib/system/game/game.h"

namespace {

// A scene whose animation names are "SHOT<row>.ANM" for each row's animation (the first
// row of an animation names it).
class BatsmanDebugSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    static S_GameEngine s_sDebugEngine;
    static char s_aacNames[kShotTableRows][16];
    std::memset(&s_sDebugEngine, 0, sizeof(s_sDebugEngine));
    for (int i = kShotTableRows - 1; i >= 0; i--) {
      std::snprintf(s_aacNames[i], sizeof(s_aacNames[i]), "SHOT%02d.ANM", i);
      s_sDebugEngine.AnimationList[2000 + BatsmanShotGetRow(i)->iAnim] = s_aacNames[i];
    }
    theGame()->Engine = &s_sDebugEngine;
  }
  void TearDown() override {
    theGame()->Engine = nullptr;
    BatsmanDebugSetShot("normal shot");
  }
};

TEST_F(BatsmanDebugSettings, StartValuesThenEachSetterAndBack) {
  // Before any use (this test runs on the untouched store).
  EXPECT_EQ(BatsmanDebugGetShot(), nullptr);
  EXPECT_EQ(BatsmanDebugGetTiming(), 3);
  EXPECT_EQ(BatsmanDebugGetStyle(), -1);
  EXPECT_EQ(BatsmanDebugIsNormalHit(), 0);
  EXPECT_EQ(BatsmanDebugIsOtherHit(), 0);
  EXPECT_EQ(BatsmanDebugGetReward(), -1);

  BatsmanDebugStyleAggressive();
  EXPECT_EQ(BatsmanDebugGetStyle(), 0);
  BatsmanDebugStyleModerate();
  EXPECT_EQ(BatsmanDebugGetStyle(), 1);
  BatsmanDebugStyleDefensive();
  EXPECT_EQ(BatsmanDebugGetStyle(), 2);
  BatsmanDebugStyleDefault();
  EXPECT_EQ(BatsmanDebugGetStyle(), -1);

  BatsmanDebugHitNormal();
  EXPECT_EQ(BatsmanDebugIsNormalHit() * 10 + BatsmanDebugIsOtherHit(), 10);
  BatsmanDebugHitOther();
  EXPECT_EQ(BatsmanDebugIsNormalHit() * 10 + BatsmanDebugIsOtherHit(), 1);
  BatsmanDebugHitDefault();
  EXPECT_EQ(BatsmanDebugIsNormalHit() * 10 + BatsmanDebugIsOtherHit(), 0);

  BatsmanDebugSetReward(7);
  EXPECT_EQ(BatsmanDebugGetReward(), 7);
  BatsmanDebugSetReward(-1);
}

TEST_F(BatsmanDebugSettings, TimingWordsAreExact) {
  const struct {
    const char* pszWord;
    int iTiming;
  } kCases[] = {{"start", 1}, {"early", 2}, {"ideal", 3}, {"late", 4}, {"end", 5},
                {"late ", 3}, {"Late", 3},  {"", 3},      {nullptr, 3}};
  for (const auto& c : kCases) {
    BatsmanDebugSetTiming("end");
    BatsmanDebugSetTiming(c.pszWord);
    EXPECT_EQ(BatsmanDebugGetTiming(), c.iTiming) << (c.pszWord ? c.pszWord : "(null)");
  }
}

TEST_F(BatsmanDebugSettings, ShotListNamesEveryRowCutAndLowerCased) {
  char szList[2048];
  EXPECT_EQ(BatsmanDebugShotList(szList, sizeof(szList)), 0);
  const std::string sList = szList;
  EXPECT_EQ(sList.rfind("normal shot|", 0), 0u);
  int iBars = 0;
  for (char c : sList) iBars += c == '|';
  EXPECT_EQ(iBars, kShotTableRows);
  EXPECT_NE(sList.find("|shot00|"), std::string::npos);
  EXPECT_EQ(sList.find(".anm"), std::string::npos);

  // A short buffer is filled and terminated, never overrun.
  char acShort[16];
  std::memset(acShort, 'x', sizeof(acShort));
  EXPECT_EQ(BatsmanDebugShotList(acShort, 12), 0);
  EXPECT_STREQ(acShort, "normal shot");
  EXPECT_EQ(acShort[12], 'x');
}

TEST_F(BatsmanDebugSettings, ShotByNameExactNormalShotAndNoMatch) {
  EXPECT_EQ(BatsmanDebugSetShot("shot12"), 0);
  EXPECT_EQ(BatsmanDebugGetShot(), BatsmanShotFindByAnim(BatsmanShotGetRow(12)->iAnim));
  EXPECT_EQ(BatsmanDebugSetShot("normal shot"), 0);
  EXPECT_EQ(BatsmanDebugGetShot(), nullptr);
  BatsmanDebugSetShot("shot12");
  // Capitals make it a search, which finds no such animation.
  EXPECT_EQ(BatsmanDebugSetShot("Normal Shot"), kBatsmanDebugNoMatch);
  EXPECT_EQ(BatsmanDebugGetShot(), nullptr);
  EXPECT_EQ(BatsmanDebugSetShot("SHOT12"), kBatsmanDebugNoMatch);
  EXPECT_EQ(BatsmanDebugSetShot(nullptr), kBatsmanDebugNoMatch);
}

}  // namespace
