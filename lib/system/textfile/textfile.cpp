// The tokenizer. Its comment rules are the scanner's, not a grammar's: comments are only
// recognised at the top of each pass, which the option files of the game rely on.
#include "lib/system/textfile/textfile.h"

#include <cstdlib>

#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// Splits a text from the data pack into tokens and classifies each by the characters it contains.
// TextFileOpen loads the member into a heap buffer held by the S_TextFile, TextFileGetToken
// advances through it call by call, and TextFileClose frees it. The position in the record is the
// only scan state kept between calls.
int IsSeparator(uint8_t uc)
{
    return (int8_t)uc <= 32 || uc == ',';
}

int IsBracket(uint8_t uc)
{
    return uc == '[' || uc == ']' || uc == '{' || uc == '}';
}

int IsDigit(uint8_t uc)
{
    return uc >= '0' && uc <= '9';
}

int EndOfText(char* pszToken, S_TextFile* psFile)
{
    // With the position at the end, later calls skip the scan loop and report the end again.
    psFile->position = psFile->size;
    pszToken[0] = '\0';
    return TEXT_TOKEN_END;
}

}  // namespace

int TextFileOpen(S_TextFile* psFile, const char* pszPath)
{
    if (psFile == NULL)
        return -1;
    // Cleared before anything can fail, so a failed open leaves an empty record. The old pointer
    // is overwritten without being freed, so an open record must be closed first.
    psFile->data = NULL;
    psFile->size = 0;
    psFile->position = 0;
    S_HpfFile* psMember = hpf_open(pszPath, "r");
    if (psMember == NULL)
        return -1;
    const uint32_t uSize = psMember->uSize;
    // malloc(0) may return NULL, which would read as a failure; asking for one byte lets an empty
    // member open normally.
    uint8_t* pucData = (uint8_t*)malloc(uSize != 0 ? uSize : 1);
    if (pucData == NULL || hpf_read(pucData, 1, uSize, psMember) != uSize || !psMember->uLoaded) {
        LogPrintf("TextFileOpen(): Unable to read %s\n", pszPath);
        free(pucData);
        hpf_close(psMember);
        return -1;
    }
    hpf_close(psMember);
    psFile->data = pucData;
    psFile->size = uSize;
    return 0;
}

int TextFileGetToken(char* pszToken, S_TextFile* psFile)
{
    if (pszToken == NULL)
        return TEXT_TOKEN_END;
    if (psFile == NULL || psFile->data == NULL) {
        pszToken[0] = '\0';
        return TEXT_TOKEN_END;
    }
    const uint8_t* puc = psFile->data;
    const uint32_t uSize = psFile->size;
    uint32_t uPos = psFile->position;
    uint32_t i = 0;  // characters of the token so far, stored or not
    int bBracket = 0, bNotInteger = 0, bWord = 0;

    // Comments are tested for in mid-token too, and a line comment swallows its line feed:
    // "ab//x", a line feed and "cd" come out as the single token "abcd".
    while (uPos < uSize) {
        if (uSize - uPos >= 2 && puc[uPos] == '/' && puc[uPos + 1] == '/') {
            uPos += 2;
            // On until the byte just behind us is a line feed.
            for (;;) {
                if (uPos >= uSize)
                    return EndOfText(pszToken, psFile);
                ++uPos;
                if (uPos >= uSize)
                    return EndOfText(pszToken, psFile);
                if (puc[uPos - 1] == '\n')
                    break;
            }
        }
        // Tested after the line comment, so a block comment that opens the following line is
        // caught in the same pass.
        if (uSize - uPos >= 2 && puc[uPos] == '/' && puc[uPos + 1] == '*') {
            uPos += 2;
            // The opening star may also be the closing one: "/*/" is a whole comment.
            for (;;) {
                if (uPos >= uSize)
                    return EndOfText(pszToken, psFile);
                ++uPos;
                if (uPos >= uSize)
                    return EndOfText(pszToken, psFile);
                if (puc[uPos - 2] == '*' && puc[uPos - 1] == '/')
                    break;
            }
        }
        const uint8_t uc = puc[uPos];
        if (IsBracket(uc)) {
            // The bracket is left unread for the next call: "size[3]" gives "size", "[", "3" and
            // "]".
            if (i > 0)
                break;
            pszToken[0] = (char)uc;
            ++uPos;
            i = 1;
            bBracket = 1;
            break;
        }
        // Advancing before the separator test consumes the separator that ends a token.
        ++uPos;
        if (IsSeparator(uc)) {
            if (i > 0)
                break;
            continue;
        }
        // "-1.5" sets only bNotInteger and is a real; "1.5f" sets bWord as well and is a word. The
        // place of a '-' is not checked, so "3-4" is an integer.
        if (!IsDigit(uc) && uc != '-') {
            bNotInteger = 1;
            if (uc != '.')
                bWord = 1;
        }
        if (i < kTextTokenBytes - 1)
            pszToken[i] = (char)uc;
        ++i;
    }
    psFile->position = uPos;
    // i can run past the buffer: a 300-character token leaves it at 300, so the terminator is held
    // to index 255.
    pszToken[i < kTextTokenBytes - 1 ? i : kTextTokenBytes - 1] = '\0';
    if (i == 0)
        return EndOfText(pszToken, psFile);
    if (bBracket)
        return TEXT_TOKEN_BRACKET;
    // Must come before the test for a real, because every word also has bNotInteger set.
    if (bWord)
        return TEXT_TOKEN_WORD;
    if (bNotInteger)
        return TEXT_TOKEN_REAL;
    return TEXT_TOKEN_INTEGER;
}

int TextFileClose(S_TextFile* psFile)
{
    if (psFile == NULL || psFile->data == NULL)
        return -1;
    free(psFile->data);
    // Emptying the record makes a later TextFileGetToken report the end instead of reading freed
    // memory.
    psFile->data = NULL;
    psFile->size = 0;
    psFile->position = 0;
    return 0;
}
