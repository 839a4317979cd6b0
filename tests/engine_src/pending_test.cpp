// Services of engine parts not built yet: each answers neutrally and says so once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "tests/support/log_capture.h"

namespace {

// Calls unfinished camera services three times, checks that each answers null, and counts their
// log lines with CountLines. The comparison is on whole lines, so the wanted text includes the
// newline.
int CountLines(const std::vector<std::string>& asLines, const std::string& sWanted) {
  int iCount = 0;
  for (const std::string& s : asLines) {
    iCount += s == sWanted ? 1 : 0;
  }
  return iCount;
}

}  // namespace

TEST(EnginePlaceholders, AnswerNeutrallyAndLogOnce) {
  LogCapture sLog;
  ASSERT_TRUE(sLog.Listening());
  // LogCapture must be receiving before the calls, since each notice appears only once and could
  // not be provoked again.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RwCameraClear(nullptr, nullptr, rwCAMERACLEARIMAGE), nullptr);
    EXPECT_EQ(RwCameraShowRaster(nullptr, nullptr, 0), nullptr);
  }
  const std::vector<std::string> asLines = sLog.Take();
  EXPECT_EQ(CountLines(asLines, "(RwCameraClear) : not built yet, a placeholder stands in\n"), 1);
  EXPECT_EQ(CountLines(asLines, "(RwCameraShowRaster) : not built yet, a placeholder stands in\n"), 1);
}
