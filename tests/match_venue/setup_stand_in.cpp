// The venue code asks the match set-up only for its overs. The tests set them here, so this
// test program does not need the whole match set-up and everything it links.
#include "lib/match/setup/setup.h"

namespace {
int s_iOvers = 50;
}

void MatchSetupSetOvers(int iOvers) { s_iOvers = iOvers; }
int MatchSetupGetOvers(void) { return s_iOvers; }
