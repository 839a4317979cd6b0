// The ini text logic without the files: lookups and edits over text in memory. The file
// functions of ini.h wrap these; the fuzz target drives them directly.
#pragma once

#include <string>
#include <string_view>

// The value of pszKey in pszSection (quotes around the whole value dropped); false when
// the section or key is missing.
bool PlatIniFindInText(std::string_view text, const char* pszSection, const char* pszKey, std::string* psValue);
// The leading decimal integer of a value, saturating; 0 when there is none.
int PlatIniLeadingInteger(const char* psz);
// The text with pszKey set to pszValue in pszSection (see PlatIniWriteString); false for
// names or values that could break the file's structure.
bool PlatIniEditText(std::string_view text, const char* pszSection, const char* pszKey, const char* pszValue,
                     std::string* psOut);
