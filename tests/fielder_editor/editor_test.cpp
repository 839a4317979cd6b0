// The field editor: its grid, selecting and moving fielders within the fielding
// restrictions, and storing the edited field in spot order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "tests/fielder_editor/editor_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

using SpotTest = std::function<bool(int)>;

// The reference points into the editor's live grid and shows later moves as well, so a test that
// needs a fielder's old place keeps the spot number from before the move.
const S_FieldGridSpot& Spot(int j)
{
    return FieldEditorGet()->aSpots[j];
}

// Labels below 12 stand for the outer ring; the grid test counts 32 such spots, 750 grid units
// out.
bool Outfield(int j) { return Spot(j).iLabel < 12; }
// The leg side is negative world x, and a spot exactly on the centre line counts as off side.
bool Leg(int j) { return Spot(j).rWorldX < 0.0f; }
// Spot 0, straight towards the bowler, has z = -7.1, so positive z lies behind the batsman; the
// margin of 1 keeps spots about level with him out of the group.
bool BehindLeg(int j) { return Leg(j) && Spot(j).rWorldZ > 1.0f; }
// A fielder sent to such a spot adds nothing to the outfield, leg-side or behind-square counts, so
// these spots fill up a field without touching the limit under test.
bool Plain(int j) { return !Outfield(j) && !Leg(j); }

// Tests lay a field with Edit, choose spots with Pick or a legal direction with FindMove, then
// read the result back through SpotOf. The base class ends the edit in its TearDown.
class FieldEditorTest : public EditorMatchTest {
protected:
    // The match must be started first, because Edit asks for the setting block of the bowler now
    // on.
    void SetUp() override
    {
        EditorMatchTest::SetUp();
        FieldEditorInit();
    }
    // Edits custom field 1 of the current block holding these nine spots.
    void Edit(const std::vector<int>& aiSpots)
    {
        // The copy below reads nine entries, so a list of another length stops here; the assertion
        // leaves Edit but not the test that called it.
        ASSERT_EQ(aiSpots.size(), 9u);
        for (int n = 0; n < 9; ++n)
            g_aCustomFieldSpots[0][n] = static_cast<uint8_t>(aiSpots[n]);
        // Settings 15 to 19 of a bowler's block are the custom fields, so +15 is slot index 0. The
        // spots must be in the array before they are applied to the grid, and the grid must hold
        // them before the edit starts on the same slot.
        FieldEditorApplySetting(FieldSettingBlockForCurrentBowler() + 15);
        FieldEditorSetActive(1, 0);
    }
    // The first free spots (in spot order) that pass the test, none of those given.
    std::vector<int> Pick(int iCount, const SpotTest& fnTest, const std::vector<int>& aiBut = {}) const
    {
        std::vector<int> ai;
        // Only aiBut rules a spot out; fielders standing on the grid are not looked at, so callers
        // pass in the field they are building.
        for (int j = 0; j < kFieldGridUsed && (int)ai.size() < iCount; ++j) {
            bool bUsed = false;
            for (int k : aiBut)
                bUsed = bUsed || k == j;
            if (!bUsed && fnTest(j))
                ai.push_back(j);
        }
        // This is a non-fatal check because gtest's ASSERT macros need a function returning void;
        // a short list is reported and still returned.
        EXPECT_EQ((int)ai.size(), iCount);
        return ai;
    }
    // A move of the field being edited whose start and target pass the tests: selects the
    // fielder and returns the direction, -1 when none exists.
    int FindMove(const SpotTest& fnFrom, const SpotTest& fnTo)
    {
        for (int n = 0; n < 9; ++n) {
            // The selection is a deliberate side effect: the target search works for the selected
            // fielder, and the caller then moves that same one.
            FieldEditorSelect(n);
            int iFrom = -1;
            for (int j = 0; j < kFieldGridUsed; ++j)
                if (Spot(j).iFielder == n)
                    iFrom = j;
            if (!fnFrom(iFrom))
                continue;
            // Directions 0 to 3 are growing x, falling x, falling y and growing y on the display;
            // asking for a target moves nobody.
            for (int iDir = 0; iDir < 4; ++iDir) {
                const int t = FieldEditorFindMoveTarget(iDir);
                if (t >= 0 && fnTo(t))
                    return iDir;
            }
        }
        // After a failed search fielder 8 stays selected, so a test that goes on has to select
        // again.
        return -1;
    }
    // Looks the fielder up by scanning the grid, as a spot knows its fielder and not the other way
    // round; -1 means he stands nowhere.
    int SpotOf(int n) const
    {
        for (int j = 0; j < kFieldGridUsed; ++j)
            if (Spot(j).iFielder == n)
                return j;
        return -1;
    }
};

}  // namespace

TEST_F(FieldEditorTest, TheGridHasNinetySpotsWithTheirNamesAndPlaces)
{
    const S_FieldEditor* ps = FieldEditorGet();
    EXPECT_EQ(ps->ucSpotCount, 90);
    EXPECT_STREQ(FeLowerText(FieldEditorSpotName(14)), "cover");
    EXPECT_EQ(Spot(14).iLabel, 13);
    EXPECT_STREQ(FeLowerText(FieldEditorSpotName(86)), "leg slip");
    // Several spots share a name, such as 83 and 85 for the slips, so a name does not identify a
    // spot. Spot 90 is the first past the used range and must give an empty text.
    const struct {
        int iSpot;
        const char* pszName;
    } acNames[] = {{0, "STRAIGHT"}, {15, "SHORT COVER"}, {18, "COVER"}, {24, "POINT"}, {87, "LEG SLIP"},
                   {77, "SILLY MID-OFF"}, {83, "SLIP"}, {88, "GULLY"}, {89, "GULLY"}, {85, "SLIP"}, {90, ""}};
    for (const auto& c : acNames)
        EXPECT_STREQ(FieldEditorSpotName(c.iSpot), c.pszName) << c.iSpot;
    // The 32 outer spots are the outfield, 750 grid units out; the rest are inside 525.
    int iOutfield = 0;
    for (int j = 0; j < 90; ++j) {
        // Dividing by the world size of one grid unit gives the radius back in grid units: 7.1 /
        // 0.009466667 is 750 for spot 0.
        const float r = std::hypot(Spot(j).rWorldX, Spot(j).rWorldZ) / 0.009466667f;
        if (Outfield(j)) {
            ++iOutfield;
            EXPECT_NEAR(r, 750.0f, 0.1f) << j;
        } else {
            // The extra 0.1 leaves room for float rounding on spots at 525.
            EXPECT_LT(r, 525.1f) << j;
        }
        EXPECT_EQ(Spot(j).iFielder, kFieldSpotFree) << j;
    }
    EXPECT_EQ(iOutfield, 32);
    // Spot 0 is straight towards the bowler; display places are scaled twice by 0.6.
    EXPECT_NEAR(Spot(0).rWorldX, 0.0f, 1e-5f);
    EXPECT_NEAR(Spot(0).rWorldZ, -7.1f, 1e-4f);
    // The display centre is (168, 184) before scaling and a grid unit is 1/7 there. Spot 0
    // therefore lands at x = 0.36 * 168 = 60.48 and y = 0.36 * (184 - 107.14) = 27.67.
    EXPECT_NEAR(Spot(0).rDispX, 0.36f * 168.0f, 1e-3f);
    EXPECT_NEAR(Spot(0).rDispY, 0.36f * (184.0f - 750.0f / 7.0f), 1e-3f);
    EXPECT_NEAR(Spot(81).rDispX, 0.36f * (168.0f - 80.0f / 7.0f), 1e-3f);
    EXPECT_EQ(Spot(81).iLabel, 25);
}

TEST_F(FieldEditorTest, KeysOneToNineSelectAFielderWhileEditing)
{
    // No edit has been started yet, so the key must be ignored; while editing it would select
    // fielder 2.
    FieldEditorOnKey('3');
    EXPECT_EQ(FieldEditorGet()->cSelected, 0) << "not editing";
    Edit({26, 17, 52, 32, 75, 2, 50, 66, 14});
    EXPECT_EQ(FieldEditorIsActive(), 1);
    EXPECT_EQ(FieldEditorGet()->cSelected, 0);
    // Starting the edit may draw as well, so its entries are dropped and the check below sees the
    // keys alone.
    EditorShown().clear();
    // '0' and ':' are the character codes just below '1' and just above '9', so both ends of the
    // accepted range are tested.
    for (int iKey : {'0', 'a', ':', ' '}) {
        FieldEditorOnKey(iKey);
        EXPECT_EQ(FieldEditorGet()->cSelected, 0) << iKey;
    }
    // A rejected key must not even redraw the current selection.
    EXPECT_TRUE(EditorShown().empty());
    FieldEditorOnKey('9');
    EXPECT_EQ(FieldEditorGet()->cSelected, 8);
    FieldEditorOnKey('1');
    EXPECT_EQ(FieldEditorGet()->cSelected, 0);
}

TEST_F(FieldEditorTest, TheSelectedFielderIsHighlightedAndNamed)
{
    Edit({26, 17, 52, 32, 75, 2, 50, 66, 14});
    EditorShown().clear();
    FieldEditorOnKey('9');
    // Fielder 0's dot goes back to opaque white, fielder 8's turns yellow; the texts name
    // his place (spot 14, "cover") and the player of fielder record 8.
    const std::vector<S_EditorShown>& as = EditorShown();
    // The order is part of the check: old dot, new dot, place text in control 11, player text in
    // control 12.
    ASSERT_EQ(as.size(), 4u);
    EXPECT_EQ(as[0].cWhat, 'w');
    EXPECT_EQ(as[0].iDot, 0);
    EXPECT_EQ(as[0].uWord, 0xFFFFFFFFu);
    EXPECT_EQ(as[1].cWhat, 'c');
    EXPECT_EQ(as[1].iDot, 8);
    EXPECT_EQ(as[1].iColour, 3);
    EXPECT_EQ(as[2].cWhat, 't');
    EXPECT_EQ(as[2].iDot, 11);
    EXPECT_EQ(as[2].sText, "cover");
    EXPECT_EQ(as[3].iDot, 12);
    const CRICKETPLAYER* psPlayer = theGame()->fielder[8].psPlayer;
    ASSERT_NE(psPlayer, nullptr);
    // With an empty name the comparison below could pass on two empty texts and prove nothing.
    ASSERT_NE(psPlayer->m_szName[0], '\0');
    EXPECT_EQ(as[3].sText, FeLowerText(psPlayer->m_szName));
    // Ending the edit clears both texts and takes the highlight off.
    EditorShown().clear();
    FieldEditorSetActive(0, 0);
    int iCleared = 0;
    bool bWhite = false;
    for (const S_EditorShown& r : EditorShown()) {
        // Entries are counted rather than compared by position, so the order in which the edit is
        // wound up is left open.
        iCleared += r.cWhat == 't' && r.sText.empty();
        bWhite = bWhite || (r.cWhat == 'w' && r.iDot == 8 && r.uWord == 0xFFFFFFFFu);
    }
    EXPECT_EQ(iCleared, 2);
    EXPECT_TRUE(bWhite);
}

TEST_F(FieldEditorTest, ACustomFieldersPreviewPlaceIsHisSpotsPlaceInTheScene)
{
    Edit({26, 17, 52, 32, 75, 2, 50, 66, 14});
    // Each slot gets its own run of ten spots, for example slot 2, fielder 4 on spot 24, so a
    // mixed-up slot or fielder number shows as a wrong place.
    for (int k = 15; k < 20; ++k)
        for (int n = 0; n < 9; ++n)
            g_aCustomFieldSpots[k - 15][n] = static_cast<uint8_t>(10 * (k - 15) + n);
    for (int k = 15; k < 20; ++k) {
        for (int n = 0; n < 9; ++n) {
            // The number here is 15 to 19 without the bowler's block added. The slots were
            // rewritten after Edit and not applied again, so a match proves the place comes from
            // the stored slots and not from the grid.
            const S_FieldSettingRecord* ps = FieldEditorGetFielderPos(k, n);
            ASSERT_NE(ps, nullptr);
            const S_FieldGridSpot& r = Spot(10 * (k - 15) + n);
            EXPECT_FLOAT_EQ(ps->rX, r.rWorldX);
            EXPECT_FLOAT_EQ(ps->rZ, r.rWorldZ);
        }
    }
    // Just past the last setting, below the first, and one past the ninth fielder: these give null
    // instead of reading outside the tables.
    EXPECT_EQ(FieldEditorGetFielderPos(20, 0), nullptr);
    EXPECT_EQ(FieldEditorGetFielderPos(-1, 0), nullptr);
    EXPECT_EQ(FieldEditorGetFielderPos(3, 9), nullptr);
}

TEST_F(FieldEditorTest, MovesGoTheWayAskedToAFreeSpotAndStopAtTheEdge)
{
    Edit({26, 17, 52, 32, 75, 2, 50, 66, 14});
    for (int n = 0; n < 9; ++n) {
        for (int iDir = 0; iDir < 4; ++iDir) {
            FieldEditorSelect(n);
            const int iFrom = SpotOf(n);
            const int t = FieldEditorFindMoveTarget(iDir);
            if (t < 0)
                continue;
            EXPECT_EQ(Spot(t).iFielder, kFieldSpotFree);
            const float dx = Spot(t).rDispX - Spot(iFrom).rDispX, dy = Spot(t).rDispY - Spot(iFrom).rDispY;
            // Projects the step on the direction asked for, so that a positive value means the
            // right way whichever of the four it is.
            const float fAlong = iDir == 0 ? dx : iDir == 1 ? -dx : iDir == 2 ? -dy : dy;
            EXPECT_GT(fAlong, 0.0f) << n << " " << iDir;
            // No free spot that way is both nearer and more in line.
            const float fLen = std::hypot(dx, dy);
            for (int j = 0; j < 90; ++j) {
                if (Spot(j).iFielder != kFieldSpotFree || j == t)
                    continue;
                const float ex = Spot(j).rDispX - Spot(iFrom).rDispX, ey = Spot(j).rDispY - Spot(iFrom).rDispY;
                const float eAlong = iDir == 0 ? ex : iDir == 1 ? -ex : iDir == 2 ? -ey : ey;
                const float eLen = std::hypot(ex, ey);
                // Spots behind him or exactly level are no candidates; skipping them also keeps
                // eLen above zero for the division below.
                if (eAlong <= 0.0f)
                    continue;
                // The ratio is the cosine of the angle to the direction. A target 10 away and 6
                // along scores 0.6; a free spot 5 away and 4 along scores 0.8 and would fail the
                // test, while one 5 away and 2 along would not.
                EXPECT_FALSE(eLen < fLen && eAlong / eLen > fAlong / fLen) << n << " " << iDir << ": " << j;
            }
        }
    }
    // Going right from the rightmost column finds nothing and changes nothing.
    int iRight = 0;
    for (int j = 1; j < 90; ++j)
        if (Spot(j).rDispX > Spot(iRight).rDispX)
            iRight = j;
    // The rightmost spot is kept out of the other eight and put first, which makes it fielder 0,
    // the one selected when an edit starts.
    std::vector<int> aiField = Pick(8, Plain, {iRight});
    aiField.insert(aiField.begin(), iRight);
    Edit(aiField);
    EXPECT_EQ(FieldEditorFindMoveTarget(0), -1);
    // The result 1 means that no restriction refused the move; having nowhere to go counts as that
    // too.
    EXPECT_EQ(FieldEditorTryMove(0), 1);
    EXPECT_EQ(SpotOf(0), iRight);
}

TEST_F(FieldEditorTest, AnAllowedMoveTakesTheFielderAndHisDotAlong)
{
    Edit({26, 17, 52, 32, 75, 2, 50, 66, 14});
    // A target inside the circle and on the off side raises none of the limited counts, so the
    // move cannot be refused whoever is found.
    const int iDir = FindMove([](int j) { return j >= 0; }, [](int t) { return !Outfield(t) && !Leg(t); });
    ASSERT_GE(iDir, 0);
    const int n = FieldEditorGet()->cSelected;
    // The target has to be read before the move, because the search starts from the fielder's
    // present spot.
    const int iFrom = SpotOf(n), t = FieldEditorFindMoveTarget(iDir);
    // FindMove's selections have drawn highlights and texts; they must go, or entry 0 would not be
    // the dot's move.
    EditorShown().clear();
    EXPECT_EQ(FieldEditorIsModified(), 0);
    FieldEditorMoveSelected(iDir);
    EXPECT_EQ(SpotOf(n), t);
    EXPECT_EQ(Spot(iFrom).iFielder, kFieldSpotFree);
    ASSERT_FALSE(EditorShown().empty());
    const S_EditorShown& rMove = EditorShown()[0];
    EXPECT_EQ(rMove.cWhat, 'm');
    EXPECT_EQ(rMove.iDot, n);
    // The dot is moved to the world place, x and z, not to the display place that the direction
    // search uses.
    EXPECT_FLOAT_EQ(rMove.fX, Spot(t).rWorldX);
    EXPECT_FLOAT_EQ(rMove.fY, Spot(t).rWorldZ);
    // The texts follow him to his new place.
    ASSERT_GE(EditorShown().size(), 2u);
    EXPECT_EQ(EditorShown()[1].sText, FeLowerText(FieldEditorSpotName(t)));
    EXPECT_EQ(FieldEditorIsModified(), 1);
    EXPECT_TRUE(EditorBoxes().empty());
}

TEST_F(FieldEditorTest, TheDefaultFieldKeepsTheRingDuringTheRestrictionOvers)
{
    // Spots 17 and 75 are its only outfielders.
    Edit({26, 17, 52, 32, 75, 2, 50, 66, 14});
    int iOut = 0;
    for (int n = 0; n < 9; ++n)
        iOut += Outfield(SpotOf(n));
    EXPECT_EQ(iOut, 2);
    EXPECT_TRUE(Outfield(17) && Outfield(75));
    // The number in each text is the length of the restriction period for that overs limit, not
    // the overs still left: with limit 20 and 3 bowled it says 4.
    const struct {
        int iLimit, iOvers;
        const char* pszText;
    } acCases[] = {
        {20, 3, "maximum 2 fielders outside the restriction circle until 4 overs bowled"},
        {45, 14, "maximum 2 fielders outside the restriction circle until 15 overs bowled"},
        {50, 0, "maximum 2 fielders outside the restriction circle until 15 overs bowled"},
        {10, 1, "maximum 2 fielders outside the restriction circle until 2 overs bowled"},
    };
    for (const auto& c : acCases) {
        // The match record is changed while the edit runs and the same field is kept, so the rules
        // have to be read afresh at each call.
        Match(5, c.iLimit, c.iOvers);
        EXPECT_EQ(IgFieldingRestrictionsInForce(), 1) << c.iLimit;
        EXPECT_EQ(FieldEditorTooManyOutfield(), 0) << c.iLimit;
        // Two fielders are out already, so sending one more from inside the circle makes the
        // third.
        const int iDir = FindMove([](int j) { return !Outfield(j); }, Outfield);
        ASSERT_GE(iDir, 0);
        const int n = FieldEditorGet()->cSelected, iFrom = SpotOf(n);
        EditorBoxes().clear();
        // Refusals are told apart by number: 5 for the restriction overs, 2 for too few inside the
        // circle, 3 for the leg side, 4 for behind square; 1 lets the move through.
        EXPECT_EQ(FieldEditorTryMove(iDir), 5) << c.iLimit;
        EXPECT_EQ(SpotOf(n), iFrom);
        ASSERT_EQ(EditorBoxes().size(), 1u);
        EXPECT_EQ(EditorBoxes()[0], c.pszText);
    }
    // Once the restriction overs are bowled the third man may go out.
    Match(5, 20, 4);
    // Four overs bowled equals the period for a limit of 20, so the restriction ends as that count
    // is reached.
    EXPECT_EQ(IgFieldingRestrictionsInForce(), 0);
    const int iDir = FindMove([](int j) { return !Outfield(j); }, Outfield);
    ASSERT_GE(iDir, 0);
    EXPECT_EQ(FieldEditorTryMove(iDir), 1);
    // A third outfielder is too many while the restrictions are back in force.
    Match(5, 20, 0);
    // This looks at the field as it stands, without a move: three outfielders were legal when
    // placed and are too many now.
    EXPECT_EQ(FieldEditorTooManyOutfield(), 1);
}

TEST_F(FieldEditorTest, RestrictionsInForceByOversLimitAndOversBowled)
{
    // Pairs such as 3 and 4 overs of 20 sit on both sides of the end of the period. Limits 40 and
    // -1 have no restriction in force, yet the length shown falls back to 2.
    const struct {
        int iLimit, iOvers, iInForce, iOversShown;
    } acCases[] = {{10, 1, 1, 2}, {10, 2, 0, 2}, {20, 3, 1, 4}, {20, 4, 0, 4}, {45, 14, 1, 15},
                   {50, 14, 1, 15}, {50, 15, 0, 15}, {40, 0, 0, 2}, {-1, 0, 0, 2}};
    for (const auto& c : acCases) {
        Match(5, c.iLimit, c.iOvers);
        EXPECT_EQ(IgFieldingRestrictionsInForce(), c.iInForce) << c.iLimit << "/" << c.iOvers;
        EXPECT_EQ(FieldEditorRestrictionOvers(c.iLimit), c.iOversShown) << c.iLimit;
        EXPECT_EQ(IgIsLimitedOversMatch(), c.iLimit != -1 ? 1 : 0);
    }
}

TEST_F(FieldEditorTest, TheLegSideHoldsFiveInALimitedOversMatch)
{
    // Six on the leg side, none out or behind square, three on the off side.
    auto LegInside = [](int j) { return Leg(j) && !Outfield(j) && !BehindLeg(j); };
    // Picking six directly gets round the move check, which would not let a sixth fielder go
    // there.
    std::vector<int> ai = Pick(6, LegInside);
    const std::vector<int> aiOff = Pick(3, Plain, ai);
    ai.insert(ai.end(), aiOff.begin(), aiOff.end());
    Edit(ai);
    FieldEditorSelect(0);
    // Both targets exclude the spots of the field just laid, so they are free.
    const int iLegTarget = Pick(1, LegInside, ai)[0];
    const int iOffTarget = Pick(1, Plain, ai)[0];
    // Ten overs are past the four restriction overs, which leaves the leg-side rule alone to
    // answer.
    Match(5, 20, 10);
    // Fielder 0 is one of the six, so a leg-side target leaves six there and is refused, while the
    // off-side target brings the count down to five.
    EXPECT_EQ(FieldEditorCheckRestrictions(iLegTarget), 3);
    EXPECT_EQ(FieldEditorCheckRestrictions(iOffTarget), 1);
    // Without an overs limit the leg side is free.
    Match(5, -1, 0);
    EXPECT_EQ(FieldEditorCheckRestrictions(iLegTarget), 1);

    // Through a move: a leg-side fielder going to another leg-side spot.
    Match(5, 20, 10);
    const int iDir = FindMove(LegInside, LegInside);
    ASSERT_GE(iDir, 0);
    EXPECT_EQ(FieldEditorTryMove(iDir), 3);
    // The checks above and the search have shown nothing; the single box comes from the attempted
    // move.
    ASSERT_EQ(EditorBoxes().size(), 1u);
    EXPECT_EQ(EditorBoxes()[0], "maximum 5 fielders on the leg side");
}

TEST_F(FieldEditorTest, TwoBehindSquareOnTheLegSideAtMost)
{
    auto Behind = [](int j) { return BehindLeg(j) && !Outfield(j); };
    std::vector<int> ai = Pick(2, Behind);
    const std::vector<int> aiOff = Pick(7, Plain, ai);
    ai.insert(ai.end(), aiOff.begin(), aiOff.end());
    Edit(ai);
    // Fielders 0 and 1 stand behind square, so number 2 is an off-side man whose move there would
    // make three.
    FieldEditorSelect(2);
    const int iTarget = Pick(1, Behind, ai)[0];
    // Unlike the leg-side total, this limit holds with and without an overs limit.
    for (int iLimit : {20, -1}) {
        Match(5, iLimit, 10);
        EXPECT_EQ(FieldEditorCheckRestrictions(iTarget), 4) << iLimit;
    }
    // One of the two may move to another spot behind square.
    FieldEditorSelect(0);
    // His old spot is given up in the count, so two remain behind square.
    EXPECT_EQ(FieldEditorCheckRestrictions(iTarget), 1);
    FieldEditorSelect(2);
    const int iDir = FindMove([](int j) { return !BehindLeg(j); }, Behind);
    // Whether such a step exists depends on where the picked spots lie, so the move is tried only
    // when there is one.
    if (iDir >= 0) {
        EXPECT_EQ(FieldEditorTryMove(iDir), 4);
        ASSERT_EQ(EditorBoxes().size(), 1u);
        EXPECT_EQ(EditorBoxes()[0], "maximum 2 fielders behind square on leg side");
    }
}

TEST_F(FieldEditorTest, FiveOutsideTheCircleWithoutRestrictions)
{
    // Five out on the off side, four inside.
    auto OffOut = [](int j) { return Outfield(j) && !Leg(j); };
    std::vector<int> ai = Pick(5, OffOut);
    const std::vector<int> aiIn = Pick(4, Plain, ai);
    ai.insert(ai.end(), aiIn.begin(), aiIn.end());
    for (int iLimit : {-1, 20}) {
        Match(5, iLimit, 30);
        // The field is laid anew in each pass, because ending the previous edit stored the slot in
        // sorted order.
        Edit(ai);
        // Fielder 5 is the first of the four inside; sending him out would leave three there.
        FieldEditorSelect(5);
        EXPECT_EQ(FieldEditorCheckRestrictions(Pick(1, OffOut, ai)[0]), 2) << iLimit;
        FieldEditorSelect(0);
        // An outfielder who changes places outside keeps the count at five, so he may go.
        EXPECT_EQ(FieldEditorCheckRestrictions(Pick(1, OffOut, ai)[0]), 1) << iLimit;
        FieldEditorSelect(5);
        const int iDir = FindMove([](int j) { return !Outfield(j); }, Outfield);
        ASSERT_GE(iDir, 0);
        EditorBoxes().clear();
        EXPECT_EQ(FieldEditorTryMove(iDir), 2);
        ASSERT_EQ(EditorBoxes().size(), 1u);
        EXPECT_EQ(EditorBoxes()[0], "minimum 4 fielders inside the restriction circle");
        FieldEditorSetActive(0, 0);
    }
}

TEST_F(FieldEditorTest, ARefusedMoveStillMarksTheFieldModified)
{
    Edit({26, 17, 52, 32, 75, 2, 50, 66, 14});
    const int iDir = FindMove([](int j) { return !Outfield(j); }, Outfield);
    ASSERT_GE(iDir, 0);
    FieldEditorMoveSelected(iDir);
    // The box shows that the move really was refused, so the flag checked next does not come from
    // a successful one.
    EXPECT_EQ(EditorBoxes().size(), 1u);
    EXPECT_EQ(FieldEditorIsModified(), 1);
}

TEST_F(FieldEditorTest, EndingTheEditStoresTheFieldersInSpotOrder)
{
    // The list is out of order on purpose: fielder 0 starts on spot 80, the highest of the nine.
    Edit({80, 2, 26, 52, 32, 75, 50, 66, 14});
    FieldEditorSetActive(0, 0);
    EXPECT_EQ(FieldEditorIsActive(), 0);
    const uint8_t aucSorted[9] = {2, 14, 26, 32, 50, 52, 66, 75, 80};
    EXPECT_EQ(memcmp(g_aCustomFieldSpots[0], aucSorted, 9), 0);
    FieldEditorApplySetting(FieldSettingBlockForCurrentBowler() + 15);
    // Fielder numbers follow the stored order, so the man on spot 80 has gone from number 0 to
    // number 8.
    EXPECT_EQ(Spot(2).iFielder, 0);
    EXPECT_EQ(Spot(80).iFielder, 8);

    // An edit of slot 3 lands in slot 3 only.
    const uint8_t aucInner[9] = {26, 22, 20, 18, 14, 12, 10, 8, 4};
    memcpy(g_aCustomFieldSpots[2], aucInner, 9);
    FieldEditorApplySetting(FieldSettingBlockForCurrentBowler() + 17);
    FieldEditorSetActive(1, 2);
    // FindMove selects the fielder before it tries his targets, so the restriction check inside
    // the test function is about him.
    const int iDir = FindMove([](int j) { return j >= 0; }, [](int t) { return FieldEditorCheckRestrictions(t) == 1; });
    ASSERT_GE(iDir, 0);
    const int t = FieldEditorFindMoveTarget(iDir);
    FieldEditorMoveSelected(iDir);
    FieldEditorSetActive(0, 0);
    bool bHasTarget = false;
    for (int n = 0; n < 9; ++n) {
        bHasTarget = bHasTarget || g_aCustomFieldSpots[2][n] == t;
        // Strictly rising numbers prove the sorting and also that no spot was stored twice.
        if (n > 0) {
            EXPECT_LT(g_aCustomFieldSpots[2][n - 1], g_aCustomFieldSpots[2][n]);
        }
    }
    EXPECT_TRUE(bHasTarget);
    EXPECT_EQ(memcmp(g_aCustomFieldSpots[0], aucSorted, 9), 0);
}

TEST_F(FieldEditorTest, AGridOnlyShownIsNotStored)
{
    // Showing a custom field and leaving without editing keeps every slot as it was, and a
    // grid short of nine fielders is never written.
    uint8_t aucBefore[5][9];
    for (int n = 0; n < 9; ++n)
        g_aCustomFieldSpots[1][n] = static_cast<uint8_t>(60 + n);
    memcpy(aucBefore, g_aCustomFieldSpots, sizeof(aucBefore));
    FieldEditorApplySetting(FieldSettingBlockForCurrentBowler() + 16);
    // If leaving did store the grid, spots 60 to 68 would land in slot 0 and differ from the copy.
    FieldEditorGet()->cEditSlot = 0;
    FieldEditorSetActive(0, 0);
    EXPECT_EQ(memcmp(aucBefore, g_aCustomFieldSpots, sizeof(aucBefore)), 0);
    // The array has 100 entries although 90 are used; clearing the lot leaves no stray fielder
    // behind.
    for (int j = 0; j < 100; ++j)
        FieldEditorGet()->aSpots[j].iFielder = kFieldSpotFree;
    FieldEditorStoreCustom(1);
    EXPECT_EQ(memcmp(aucBefore[1], g_aCustomFieldSpots[1], 9), 0);
    // Now every entry names fielder 0: a full grid that still does not hold nine different
    // fielders must be refused as well.
    for (int j = 0; j < 100; ++j)
        FieldEditorGet()->aSpots[j].iFielder = 0;
    FieldEditorStoreCustom(1);
    EXPECT_EQ(memcmp(aucBefore[1], g_aCustomFieldSpots[1], 9), 0);
}
