// The field editor tests' stand-ins of the front end's message box and the overlay's
// controls: what the editor shows, written down.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lib/fielder/fielder.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "tests/match_delivery/match_harness.h"

// The texts of the message boxes shown.
std::vector<std::string>& EditorBoxes(void);

// What the editor did to the dots of window 104 (controls 0 to 15) and its texts.
struct S_EditorShown {
    int iDot;           // the control's id, -1 for any other control
    char cWhat;         // 'c' colour by index, 'w' colour word, 'm' moved, 't' text
    int iColour;        // 'c'
    uint32_t uWord;     // 'w'
    float fX, fY;       // 'm': the place in the scene the dot was moved to
    std::string sText;  // 't' (iDot is the text's control id)
};
std::vector<S_EditorShown>& EditorShown(void);

// A 20-over match of the harness up to its first delivery, with a fast bowler on; each test
// leaves the editor as it found it.
class EditorMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HarnessStartMatch(20);
        m = MatchGetRecord();
        pBowler = MatchGetBowler1(m);
        ASSERT_NE(pBowler, nullptr);
        Match(5, 20, 0);
        EditorBoxes().clear();
    }
    void TearDown() override { FieldEditorSetActive(0, 0); }
    // The bowler's type, the overs limit (-1 unlimited) and the overs bowled this innings.
    void Match(int iType, int iLimit, int iOvers)
    {
        PlayerFieldSet(pBowler, playerfield::kBowlerType, static_cast<uint32_t>(iType));
        m->m_sOversLimit = static_cast<int16_t>(iLimit);
        m->m_asOvers[m->m_cInnings] = static_cast<int16_t>(iOvers);
    }

    CRICKETMATCH* m = nullptr;
    CRICKETPLAYER* pBowler = nullptr;
};
