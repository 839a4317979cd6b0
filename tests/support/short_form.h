// Whether this run's tests take their short form: TV_SHORT_MATCHES set to anything but 0, as
// the sanitizer tree's tests run. A program that plays matches then plays the shortest form
// that still runs the same code (a few overs a side, one match of a set), and a check that
// repeats a whole build step repeats a part of it; the normal tree does the whole.
#pragma once

#include <cstdlib>
#include <cstring>

inline bool TestShortForm(void)
{
    const char* psz = std::getenv("TV_SHORT_MATCHES");
    return psz != nullptr && psz[0] != '\0' && std::strcmp(psz, "0") != 0;
}
