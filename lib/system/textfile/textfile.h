// The option-file tokenizer: a whole text file of the data pack held in memory and handed
// out one token at a time with its kind. It knows no file's grammar; the readers compare
// words, convert numbers and look for brackets themselves. Each S_TextFile belongs to the
// reader that opened it.
//
// Separators: every byte that is at most 32 as a signed char (controls, blanks and all of
// 128 to 255) and the comma. Brackets [ ] { } are tokens of their own and end a token in
// progress. "//" runs to the end of the line, "/*" to the next "*/" (no nesting); comments
// are looked for only where the next character would be read, so a comment inside a token
// does not end it.
#pragma once

#include <cstdint>

struct S_TextFile {
    uint8_t* data;      // the file's bytes, not zero-terminated; NULL when not open
    uint32_t size;      // bytes in data
    uint32_t position;  // index of the next byte to scan
};

enum E_TextToken {
    TEXT_TOKEN_WORD = 10,     // any token with a character other than a digit, '-' or '.'
    TEXT_TOKEN_REAL = 11,     // digits, '-' and at least one '.'
    TEXT_TOKEN_INTEGER = 12,  // digits and '-' only ("-" alone included)
    TEXT_TOKEN_BRACKET = 13,  // one of [ ] { }
    TEXT_TOKEN_END = 999      // no more tokens; the text is empty
};

// The token buffer handed to TextFileGetToken holds at least this many bytes. Longer
// tokens are cut to kTextTokenBytes - 1 characters (the rest of the token is skipped and
// still counts for its kind).
constexpr uint32_t kTextTokenBytes = 256;

// Loads the whole pack member at pszPath. 0, or -1 when it is not in the pack or cannot be
// read (data is then NULL and the file reads as empty).
int TextFileOpen(S_TextFile* psFile, const char* pszPath);
// Fills pszToken with the next token, zero-terminated; returns its E_TextToken kind.
int TextFileGetToken(char* pszToken, S_TextFile* psFile);
// Frees the text. 0, or -1 when nothing is open. The record is emptied, so a second close
// is harmless.
int TextFileClose(S_TextFile* psFile);
