// Private to the database module and its tests: the load path below the pack.
#pragma once

#include <cstddef>
#include <cstdint>

// Takes a whole database file image (version word and both arrays) from memory: the same
// checks and the same all-or-nothing replacement as PlayerDbReadFile. pszWho names the
// caller in the log lines.
int PlayerDbLoadImage(const uint8_t* pData, size_t uSize, const char* pszWho);
