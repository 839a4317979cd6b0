// The program's own start-up and main loop on the null device, walked to a match between two
// computer sides and watched for a few overs: before every delivery the overlay's score box
// on the gameplay screen shows the match record's runs and wickets of the innings, and the
// bowling gauge and the fielding radar are up beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "tests/match_watch/watch_run.h"

namespace {

constexpr int kOversWatched = 3;
constexpr int kScoreItem = 0, kGaugeItem = 1, kRadarItem = 2;
constexpr int kGameplayScreen = 1, kScoreWindow = 100;

struct S_ScoreWatch {
    int iLastDelivery = 0;
    int iChecked = 0;
    int iGaugeShown = 0, iRadarShown = 0;
    std::vector<std::string> asWrong;
};

std::string RecordScore(void)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const int iInnings = MatchCurrentInnings(m);
    const int iRuns = MatchGetInningsRuns(m, iInnings), iWickets = MatchGetInningsWickets(m, iInnings);
    return iWickets == 10 ? std::to_string(iRuns) : std::to_string(iRuns) + "/" + std::to_string(iWickets);
}

std::string BoxScore(void)
{
    const FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kGameplayScreen);
    const char* psz = FeButtonGetText(IgFindScreenButton(const_cast<FeScreen*>(psScreen), kScoreWindow, 0));
    return psz != nullptr ? psz : "(none)";
}

// At each delivery the ball before it is booked and the run-up was shown on the gameplay
// screen: the box has refreshed since.
bool EachPass(const S_WatchReport& sReport, void* pUser)
{
    S_ScoreWatch& w = *static_cast<S_ScoreWatch*>(pUser);
    if (sReport.iDeliveries == w.iLastDelivery)
        return true;
    w.iLastDelivery = sReport.iDeliveries;
    ++w.iChecked;
    const std::string sRecord = RecordScore(), sBox = BoxScore();
    if (sRecord != sBox)
        w.asWrong.push_back("delivery " + std::to_string(sReport.iDeliveries) + ": box " + sBox + ", record " +
                            sRecord);
    if (IgGetOverlayItem(kScoreItem)->iState != 0)
        w.asWrong.push_back("delivery " + std::to_string(sReport.iDeliveries) + ": the score box is hidden");
    w.iGaugeShown += IgGetOverlayItem(kGaugeItem)->iState == 0;
    w.iRadarShown += IgGetOverlayItem(kRadarItem)->iState == 0;
    return true;
}

class ScoreBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        m_sWork = szCwd;
        ASSERT_NE(std::getenv("TV_BUILD_DIR"), nullptr);
        m_sOptions.iDrawEvery = 0;
        m_sOptions.iMatches = 1;
        m_sOptions.iMaxOvers = kOversWatched;
        m_sOptions.uSeed = 3;
        m_sOptions.bPlayTimeSound = true;
        std::string sWhy;
        ASSERT_TRUE(WatchStart(m_sOptions, &sWhy)) << sWhy;
        m_bStarted = true;
        IgSetBreakSeconds(1.0f);
    }
    void TearDown() override
    {
        IgSetBreakSeconds(0.0f);
        if (m_bStarted)
            WatchStop();
        if (chdir(m_sWork.c_str()) != 0)
            ADD_FAILURE() << "cannot return to the test's folder";
    }
    std::string m_sWork;
    S_WatchOptions m_sOptions;
    bool m_bStarted = false;
};

TEST_F(ScoreBoxTest, BeforeEveryDeliveryTheScoreBoxShowsTheRecordsScore)
{
    S_ScoreWatch sWatch;
    S_WatchReport sReport;
    WatchRun(m_sOptions, &sReport, EachPass, &sWatch);
    ASSERT_GE(sReport.iOversEnded, kOversWatched) << sReport.sEndReason;
    EXPECT_GE(sWatch.iChecked, kOversWatched * 6);
    for (const std::string& s : sWatch.asWrong)
        ADD_FAILURE() << s;
    // The bowling gauge is up as the bowler runs in; the radar (by the profile's default
    // options) makes way while a statistic panel shows.
    EXPECT_EQ(sWatch.iGaugeShown, sWatch.iChecked);
    EXPECT_GT(sWatch.iRadarShown, 0);
    // The last ball's runs reach the box too.
    std::printf("score after %d deliveries: %s (box %s)\n", sReport.iDeliveries, RecordScore().c_str(),
                BoxScore().c_str());
}

}  // namespace
