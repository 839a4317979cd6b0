// The player editor's record work: a new player's defaults, the copy of a database player,
// and the created and parked players' slots in the team lists, over the database's own
// tables (emptied for each case).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_lines.h"

namespace {

using namespace playerfield;

// Checks the editor's single working player and what it writes to the player table and the team
// lists, all of which outlive a case. SetUp and TearDown therefore both empty the two tables, and
// SetUp also zeroes the working player and detaches the engine until the case ends. Most cases
// fill it with PlayerEditorNewPlayer, add it to a created players' list, then park, find or take
// back by list and slot. A created player's place in list 61 or 62 pairs with the same slot of
// list 65 or 66, and id 0 marks an empty slot.
class PlayerEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlayerDbClear();
        TeamListResetAll();
        m_psSaved = theGame()->Engine;
        theGame()->Engine = nullptr;  // no preview to sync
        memset(PlayerEditorGetPlayer(), 0, sizeof(CRICKETPLAYER));
    }
    void TearDown() override
    {
        // The engine pointer belongs to the shared game object, so it has to go back or later
        // cases in the same run would find none.
        theGame()->Engine = m_psSaved;
        PlayerDbClear();
        TeamListResetAll();
    }
    // Joins the raw bytes of the whole player table and of every team list, so two equal snapshots
    // mean that a call wrote to neither. The editor's working player lies outside the snapshot.
    static std::vector<uint8_t> DatabaseBytes(void)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(PlayerDbReadTable());
        std::vector<uint8_t> a(p, p + sizeof(CRICKETPLAYER) * kPlayerDbCount);
        const uint8_t* q = reinterpret_cast<const uint8_t*>(TeamListGetTable());
        a.insert(a.end(), q, q + sizeof(CRICKETTEAMLIST) * kTeamCount);
        return a;
    }
    // Gives every created slot its own nonzero id, counting up from iFirstId. No player records
    // are made for these ids, as a slot counts as taken by its id alone.
    static void FillCreatedSlots(int iFirstId)
    {
        for (int iTeam : kCreatedPlayerTeamIds)
            for (uint16_t& us : TeamListGetById(iTeam)->m_ausSquad)
                us = static_cast<uint16_t>(iFirstId++);
    }

    S_GameEngine* m_psSaved = nullptr;
};

TEST_F(PlayerEditorTest, ANewPlayerHasTheDefaultsAndKeepsHisId)
{
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // SetUp left the player zeroed, which would hide a default of 0 that is never written. Filling
    // with 0x5A makes each such field show up, and the id must be set after it or the fill would
    // overwrite it.
    memset(p, 0x5A, sizeof(*p));
    p->m_usId = 4321;
    PlayerEditorNewPlayer();
    EXPECT_EQ(p->m_usId, 4321);
    EXPECT_STREQ(p->m_szName, "a.player");
    EXPECT_EQ(p->m_ucFace, 1);
    EXPECT_EQ(p->m_ucBody, 1) << "body type 1, skin tone 0";
    EXPECT_EQ(p->m_ucShirt, 50);
    EXPECT_EQ(PlayerFieldGet(p, kStamina), 10u);
    // Ratings are stored on a converted scale, so the expected value comes from the same
    // conversion of 50 percent. Stamina above is compared with the plain stored value 10 instead.
    const uint32_t uFifty = static_cast<uint32_t>(PlayerPercentToRating(50));
    for (const PLAYERFIELD& f : {kConcentration, kLegSide, kAgainstSwing, kBattingSkill, kCaptaincy, kResilience,
                                 kSpecialDelivery, kToLeftHanders, kToRightHanders, kBouncer, kSlowerBall, kFlipper,
                                 kInswing, kAgility, kTemperament, kConsistency, kRunningSpeed, kThrowing, kCatching})
        EXPECT_EQ(PlayerFieldGet(p, f), uFifty) << f.usOffset << ":" << (int)f.ucShift;
    // Everything else is 0: opener, aggressive, right-handed, leg spin, general, no skills.
    EXPECT_EQ(PlayerFieldGet(p, kBestWicketsTest), 0u);
    EXPECT_EQ(PlayerFieldGet(p, kBestWicketsOdi), 0u);
    EXPECT_EQ(PlayerFieldGet(p, kBatPositionClass), 0u);
    // Only the low 20 bits of the type word are compared here; the 12 bits above them are left
    // unchecked.
    EXPECT_EQ(p->m_uType & 0xFFFFF, 0u);
    EXPECT_EQ(p->m_uSpecial, 0u);
    EXPECT_EQ(p->m_uNation, 0u);
    EXPECT_EQ(p->m_ucHairStyle, 0);
}

TEST_F(PlayerEditorTest, ACopyDropsTheNotOutSignsAndLowersTheName)
{
    CRICKETPLAYER s;
    memset(&s, 0, sizeof(s));
    s.m_usId = 900;
    snprintf(s.m_szName, sizeof(s.m_szName), "J.Smith-Jones");
    // A not-out high score is stored as a negative number. PlayerFieldSet takes an unsigned value,
    // so -120 is passed as its two's complement bits and must be read back with
    // PlayerFieldGetSigned to see the sign.
    PlayerFieldSet(&s, kHighScoreTest, static_cast<uint32_t>(-120));
    // A score that is already positive must come through unchanged, so the copy may not simply
    // negate every field.
    PlayerFieldSet(&s, kHighScoreOdi, 87);
    PlayerFieldSet(&s, kHighScoreFirstClass, static_cast<uint32_t>(-1023));
    PlayerFieldSet(&s, kHighScoreOneDay, static_cast<uint32_t>(-5));
    s.m_ucFace = 19;
    PlayerEditorCopyFromDatabase(&s);
    const CRICKETPLAYER* p = PlayerEditorGetPlayer();
    EXPECT_EQ(PlayerFieldGetSigned(p, kHighScoreTest), 120);
    EXPECT_EQ(PlayerFieldGetSigned(p, kHighScoreOdi), 87);
    EXPECT_EQ(PlayerFieldGetSigned(p, kHighScoreFirstClass), 1023);
    EXPECT_EQ(PlayerFieldGetSigned(p, kHighScoreOneDay), 5);
    EXPECT_STREQ(p->m_szName, "j.smith-jones");
    EXPECT_EQ(p->m_usId, 900);
    EXPECT_EQ(p->m_ucFace, 19);

    PlayerEditorCopyFromDatabase(nullptr);
    EXPECT_EQ(p->m_usId, 900) << "a null record changes nothing";
}

TEST_F(PlayerEditorTest, WithEverySlotTakenAddingAnswersZeroAndStoresNothing)
{
    FillCreatedSlots(1000);
    EXPECT_EQ(PlayerEditorHasFreeSlot(), 0);
    PlayerEditorNewPlayer();
    // The snapshot is taken after the new player is set up, so it isolates what the refused add
    // does to the tables.
    const std::vector<uint8_t> aBefore = DatabaseBytes();
    EXPECT_EQ(PlayerEditorAddCreatedPlayer(), 0);
    EXPECT_EQ(DatabaseBytes(), aBefore);

    // The last slot of the last list freed: the player goes there.
    TeamListGetById(63)->m_ausSquad[19] = 0;
    EXPECT_EQ(PlayerEditorHasFreeSlot(), 1);
    EXPECT_EQ(PlayerEditorAddCreatedPlayer(), 1);
    // Adding writes the allotted id into the working player, which is where the callers learn it.
    // It may not be 0, since the slot would then still read as free.
    const int iId = PlayerEditorGetPlayer()->m_usId;
    EXPECT_NE(iId, 0);
    EXPECT_EQ(TeamListGetById(63)->m_ausSquad[19], iId);
    // A fatal check, because the next line dereferences the record found.
    ASSERT_NE(PlayerDbFindById(iId), nullptr);
    EXPECT_STREQ(PlayerDbFindById(iId)->m_szName, "a.player");
}

TEST_F(PlayerEditorTest, APlayerAddedWithoutReplacingAnybodyRestoresNobodyWhenDeleted)
{
    TeamListGetById(61)->m_ausSquad[0] = 55;  // an earlier created player
    PlayerEditorNewPlayer();
    ASSERT_EQ(PlayerEditorAddCreatedPlayer(), 1);
    const int iId = PlayerEditorGetPlayer()->m_usId;
    EXPECT_EQ(TeamListGetById(61)->m_ausSquad[1], iId);
    EXPECT_EQ(TeamListGetById(65)->m_ausSquad[1], 0) << "his parked slot stays empty";

    int iTeam = 0, iSlot = 0;
    // Finding a created player also removes him: it reports his list and slot, then clears that
    // slot. Keep the two outputs, as they are the only key for taking back the player parked in
    // his place.
    PlayerEditorFindCreatedPlayer(&iTeam, &iSlot, iId);
    EXPECT_EQ(iTeam, 61);
    EXPECT_EQ(iSlot, 1);
    EXPECT_EQ(TeamListGetById(61)->m_ausSquad[1], 0) << "his slot is free again";
    EXPECT_EQ(PlayerEditorTakeParkedPlayer(iTeam, iSlot), 0);
    EXPECT_EQ(TeamListGetById(61)->m_ausSquad[0], 55);

    // The outputs still hold 61 and 1 from the first call, so this also proves that a failed
    // search overwrites them, with 70 and -1.
    PlayerEditorFindCreatedPlayer(&iTeam, &iSlot, iId);
    EXPECT_EQ(iTeam, 70) << "no longer a created player";
    EXPECT_EQ(iSlot, -1);
}

TEST_F(PlayerEditorTest, AReplacedPlayerIsParkedBesideHisReplacementAndTakenBack)
{
    // The replaced player goes to the created player's own place of the paired list, even
    // when earlier places of the parking lists are free or others are taken.
    for (int k = 0; k < 20; ++k) {
        // Lists 61 and 65 are both full, and slot k pairs 100 + k with 200 + k. Taking back the
        // parked player of list 61, slot 4, must therefore give 204.
        TeamListGetById(61)->m_ausSquad[k] = static_cast<uint16_t>(100 + k);
        TeamListGetById(65)->m_ausSquad[k] = static_cast<uint16_t>(200 + k);
    }
    // With list 61 full and this slot taken, the first free place is list 62, slot 1, whose
    // partner is list 66, slot 1.
    TeamListGetById(62)->m_ausSquad[0] = 300;
    TeamListGetById(66)->m_ausSquad[1] = 555;   // stale: nobody's
    PlayerEditorNewPlayer();
    ASSERT_EQ(PlayerEditorAddCreatedPlayer(), 1);
    const int iCreated = PlayerEditorGetPlayer()->m_usId;
    EXPECT_EQ(TeamListGetById(62)->m_ausSquad[1], iCreated);
    EXPECT_EQ(TeamListGetById(66)->m_ausSquad[1], 0) << "a stale parked id is dropped when the place is taken";
    // Parking is given the created player's id, not a slot: his place in list 62 is looked up and
    // the replaced id 777 goes to the same slot of list 66.
    PlayerEditorParkPlayer(iCreated, 777);
    EXPECT_EQ(TeamListGetById(66)->m_ausSquad[1], 777) << "the created player's own place";
    EXPECT_EQ(TeamListGetById(66)->m_ausSquad[0], 0);

    EXPECT_EQ(PlayerEditorTakeParkedPlayer(61, 4), 204);
    EXPECT_EQ(TeamListGetById(65)->m_ausSquad[4], 0);
    EXPECT_EQ(PlayerEditorTakeParkedPlayer(61, 4), 0) << "taken once";
    EXPECT_EQ(PlayerEditorTakeParkedPlayer(62, 1), 777);
    EXPECT_EQ(PlayerEditorTakeParkedPlayer(64, 0), 0) << "not a created players' list";
    EXPECT_EQ(PlayerEditorTakeParkedPlayer(61, 20), 0) << "beyond the list";
    EXPECT_EQ(PlayerEditorTakeParkedPlayer(61, -1), 0);

    // Full parking lists do not matter: the place is the created player's. An id that is no
    // created player parks nothing.
    for (int iTeam : kParkedPlayerTeamIds)
        for (uint16_t& us : TeamListGetById(iTeam)->m_ausSquad)
            us = 9;
    // The place already holds 9, so parking overwrites what is there and does not search for an
    // empty slot.
    PlayerEditorParkPlayer(iCreated, 888);
    EXPECT_EQ(TeamListGetById(66)->m_ausSquad[1], 888);
    const std::vector<uint8_t> aBefore = DatabaseBytes();
    PlayerEditorParkPlayer(4321, 889);
    EXPECT_EQ(DatabaseBytes(), aBefore);
}

TEST_F(PlayerEditorTest, FindingWithoutOutputsOrWithIdZeroIsRefused)
{
    TeamListGetById(61)->m_ausSquad[3] = 42;
    LogLines sLog;
    // Starting both outputs at 5, a value the search would not give for this player, shows whether
    // a refused call wrote to them.
    int iTeam = 5, iSlot = 5;
    PlayerEditorFindCreatedPlayer(nullptr, &iSlot, 42);
    PlayerEditorFindCreatedPlayer(&iTeam, nullptr, 42);
    // Id 0 has to be refused because it would match any empty slot.
    PlayerEditorFindCreatedPlayer(&iTeam, &iSlot, 0);
    EXPECT_EQ(sLog.CountLines("(PlayerEditorFindCreatedPlayer) : What are you doing?  This function needs pointers!!!"),
              3);
    EXPECT_EQ(iTeam, 5);
    EXPECT_EQ(iSlot, 5);
    // Id 42 was really in the list, so its survival shows that the refusal comes before the slot
    // is cleared.
    EXPECT_EQ(TeamListGetById(61)->m_ausSquad[3], 42);
}

TEST_F(PlayerEditorTest, NationCodesAreSingleBits)
{
    EXPECT_EQ(PlayerEditorNationBit("aus"), 1u);
    // Codes match in either case, and each nation has one bit: 8192 is bit 13, and 2048 below is
    // bit 11.
    EXPECT_EQ(PlayerEditorNationBit("ZIM"), 8192u);
    EXPECT_EQ(PlayerEditorNationBit("xyz"), 0u);
    EXPECT_EQ(PlayerEditorNationBit(nullptr), 0u);
    EXPECT_STREQ(PlayerEditorNationCode(2048), "srl");
    EXPECT_STREQ(PlayerEditorNationCode(0x3fff), "aus");
    // An empty mask answers "aus" just as bit 0 does, so the code alone does not tell a caller
    // that no nation was set.
    EXPECT_STREQ(PlayerEditorNationCode(0), "aus");
    EXPECT_STREQ(PlayerEditorNationCode(3), "aus");
}

}  // namespace
