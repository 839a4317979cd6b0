// Stand-ins for the competition set-ups (setup_doubles.cpp): what each call found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CRICKETTOURNAMENT;

struct SetupCall {
    std::string sName;
    const CRICKETTOURNAMENT* psRecord = nullptr;
    uint32_t eModeFound = 0;     // the record's mode when the set-up was called
    intptr_t iArgument = 0;      // the number, or the address of the block, it was given
    int iOvers = 0, iFormat = 0, iGroup = 0;   // the fixture defaults it found
};

// Every set-up call since the last clear, in order.
std::vector<SetupCall>& SetupCalls(void);
