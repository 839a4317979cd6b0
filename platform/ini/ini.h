// Ini files: "[Section]" headers and "Key=Value" lines, read the way the game's settings
// and the configuration tool expect. Paths are game paths (backslashes allowed); they are
// made native here. Section and key names match without regard to case; the first match
// wins; lines starting with ';' are comments. The file is untrusted input: any content
// gives a value or the default, never more than the caller's buffer.
#pragma once

#include <cstddef>

// What stands at pszPath: 1 an ini file that reads, 0 nothing (the defaults apply quietly),
// -1 something that is no readable ini: a folder, a FIFO or device (never opened for
// long), a file over the size limit, one that cannot be read, or a path too long. Lookups
// in such a path give their defaults, as for a missing file.
int PlatIniFileState(const char* pszPath);

// Copies the value of pszKey in pszSection to pszOut (at most uOutSize - 1 characters and
// a terminator; longer values are cut). A missing file, section or key copies pszDefault
// (NULL counts as ""). Surrounding spaces are dropped, as are quotes around the whole
// value. Returns the number of characters copied.
size_t PlatIniGetString(const char* pszSection, const char* pszKey, const char* pszDefault, char* pszOut,
                        size_t uOutSize, const char* pszPath);

// The value read as an integer: its leading decimal integer (optional sign), so "23000.00"
// gives 23000 and "Default" or an empty value gives 0; out-of-range numbers saturate. A
// missing file, section or key gives iDefault.
int PlatIniGetInt(const char* pszSection, const char* pszKey, int iDefault, const char* pszPath);

// Sets pszKey in pszSection to pszValue: replaces the key's first line, or adds the key at
// the end of its section, or adds the section at the end of the file; the file is made
// when missing (its folder must exist). Other lines are kept as they are. The new file
// replaces the old in one step, so a failed write leaves the old file whole. Names and
// values holding line breaks, keys holding '=' and sections holding ']' are refused.
// Returns 1 on success, 0 on failure.
int PlatIniWriteString(const char* pszSection, const char* pszKey, const char* pszValue, const char* pszPath);

// Sets uCount keys of one section as PlatIniWriteString sets one, in that order, in one
// replacement of the file: either every key is written or the file is left as it was.
// Returns 1 on success, 0 on failure (any key or value refused fails the whole write).
int PlatIniWriteStrings(const char* pszSection, const char* const* apszKeys, const char* const* apszValues,
                        size_t uCount, const char* pszPath);
