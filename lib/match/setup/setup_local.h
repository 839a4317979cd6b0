// Private to the match set-up: the services of other modules it calls whose owners'
// headers do not declare them yet, and the current profile's words it reads and writes.
#pragma once

#include <cstdint>

struct S_UserProfile;

// The current user profile (the defaults record when nobody is current); storage layer.
S_UserProfile* UserGetCurrent(void);

// The current profile's option word and difficulty (0 easy, 1 medium, 2 hard); with no
// profile at all the options read 0 and the difficulty medium.
uint32_t SetupProfileGetOptions(void);
void SetupProfileSetOptions(uint32_t uOptions);
int SetupProfileGetDifficulty(void);
