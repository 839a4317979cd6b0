// The root record: one instance, its fields in the order of the record, the data folder
// and the idle timer beside it.
#include <gtest/gtest.h>

#include <cstddef>

#include "lib/femenu/femenu.h"
#include "lib/system/pack/pack.h"

namespace {

// Checks the shared menu record and the two globals beside it without running a menu. The first
// test lists field offsets in their expected order and requires every offset to be greater than
// the one before it, so swapping two listed fields fails, while a new field between two of them
// passes. The second compares the data folder as text and shows that the reset clears a timer that
// was running.
TEST(FeRootRecord, OneRecordWhoseFieldsKeepTheirOrder)
{
    // The addresses are compared, so a getter that built a new record on each call would fail.
    EXPECT_EQ(FeGetRoot(), FeGetRoot());
    const size_t auOffsets[] = {
        offsetof(FeRoot, mpCurrentScreen),        offsetof(FeRoot, msTournament),
        offsetof(FeRoot, mpScreenList),           offsetof(FeRoot, mpFrameScreen),
        offsetof(FeRoot, mpBackdropScreen),       offsetof(FeRoot, mpBackgroundMovie),
        offsetof(FeRoot, mpBodyFont),             offsetof(FeRoot, mpTitleFont),
        offsetof(FeRoot, mpFlagFont),             offsetof(FeRoot, mpMenuFont),
        offsetof(FeRoot, FrontEndCamera),         offsetof(FeRoot, miMessageBoxResult),
        offsetof(FeRoot, miFrameShown),           offsetof(FeRoot, miInGameMenuMode),
        offsetof(FeRoot, miFirstBoot),            offsetof(FeRoot, miStatsMatchType),
        offsetof(FeRoot, miSaveAfterProfile),     offsetof(FeRoot, mpInfoSavedWindow),
        offsetof(FeRoot, mpInfoSavedButton),      offsetof(FeRoot, mpInfoSavedList),
        offsetof(FeRoot, mpInfoSavedListChain),   offsetof(FeRoot, miInfoSavedCursorColumn),
        offsetof(FeRoot, miInfoSavedCursorLine),  offsetof(FeRoot, miInfoSavedFirstLine),
        offsetof(FeRoot, miInfoShown),            offsetof(FeRoot, miInfoPage),
        offsetof(FeRoot, mpMousePad),             offsetof(FeRoot, mpCursor),
        offsetof(FeRoot, mpSquadHoverList),       offsetof(FeRoot, miSquadHoverColumn),
        offsetof(FeRoot, miSquadHoverLine),
    };
    // Starts at 1 because each offset is compared with its predecessor. A report of "field 3"
    // means mpFrameScreen no longer lies after mpScreenList.
    for (size_t i = 1; i < sizeof(auOffsets) / sizeof(auOffsets[0]); ++i)
        EXPECT_LT(auOffsets[i - 1], auOffsets[i]) << "field " << i;
    // The order test does not notice a block that grows or shrinks, so the tournament's size is
    // pinned exactly.
    EXPECT_EQ(sizeof(FeGetRoot()->msTournament), 132052u);
}

TEST(FeRootRecord, TheFrontEndFolderAndTheIdleTimer)
{
    EXPECT_STREQ(FeGetDataRoot(), PACK_DATA_ROOT "\\Frontend\\");
    // A value other than 0, so that the reset has something to clear.
    g_fFeIdleTimer = 12.5f;
    FeResetIdleTimer();
    EXPECT_EQ(g_fFeIdleTimer, 0.0f);
}

}  // namespace
