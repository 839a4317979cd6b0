// Ini reading and writing over whole-file reads. The files are small (a few dozen lines),
// and each lookup reading the file anew keeps the readers free of shared state.
#include "platform/ini/ini.h"
#include "platform/ini/ini_local.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>
#include <string_view>

#include "platform/files/files.h"
#include "platform/os/os.h"

namespace {

// An ini file larger than this is not an ini file; it reads as missing.
constexpr long kMaxIniBytes = 1 << 20;
constexpr size_t kMaxPathBytes = 4096;

// The size limit is checked against the bytes that really arrive, so a file that grows while it is
// read still meets it. Exactly kMaxIniBytes passes and one byte more fails. After a failure psOut
// may hold the part read so far, so callers must go by the result and not by the text.
bool ReadWholeFile(const char* pszNative, std::string* psOut)
{
    FILE* pFile = PlatFileOpenNative(pszNative, "rb");
    if (!pFile)
        return false;
    psOut->clear();
    char acChunk[4096];
    size_t uGot;
    bool bOk = true;
    while ((uGot = fread(acChunk, 1, sizeof(acChunk), pFile)) > 0) {
        if (psOut->size() + uGot > (size_t)kMaxIniBytes) {
            bOk = false;
            break;
        }
        psOut->append(acChunk, uGot);
    }
    // fread gives 0 both at the end of the file and on a read error; only ferror tells a complete
    // text from a cut one.
    if (ferror(pFile))
        bOk = false;
    fclose(pFile);
    return bOk;
}

// '\n' is left out because ForEachLine has already cut the lines there. '\r' counts as blank,
// which is how lines ending in "\r\n" lose it from their names and values.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds the letters A to Z only, so the match does not depend on the locale; bytes outside ASCII
// must be identical.
bool SameName(std::string_view a, const char* pszB)
{
    size_t uLen = strlen(pszB);
    if (a.size() != uLen)
        return false;
    for (size_t i = 0; i < uLen; ++i) {
        unsigned char ca = (unsigned char)a[i], cb = (unsigned char)pszB[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = (unsigned char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = (unsigned char)(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

// One line of the file, classified.
struct IniLine {
    // kOther stands for blank lines, comments and lines without '='. Lookups pass over them, and
    // edits keep them because they cut the text by offsets rather than rebuild it from parsed
    // lines.
    enum Kind { kOther, kSection, kKey } eKind = kOther;
    // Both views point into the text given to ForEachLine and last no longer than it.
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key's value, trimmed
};

// A ';' starts a comment only as the first character after blanks: "Key=5 ;x" has the value "5
// ;x".
IniLine ParseLine(std::string_view line)
{
    IniLine sLine;
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';')
        return sLine;
    if (t.front() == '[') {
        t.remove_prefix(1);
        size_t uClose = t.find(']');
        sLine.eKind = IniLine::kSection;
        // Without a closing bracket the rest of the line is the name, so "[Video" opens section
        // Video. Text after the first ']' is dropped.
        sLine.name = Trim(uClose == std::string_view::npos ? t : t.substr(0, uClose));
        return sLine;
    }
    // The first '=' splits the line: "a=b=c" is key "a" with value "b=c".
    size_t uEq = t.find('=');
    if (uEq == std::string_view::npos)
        return sLine;
    sLine.eKind = IniLine::kKey;
    sLine.name = Trim(t.substr(0, uEq));
    sLine.value = Trim(t.substr(uEq + 1));
    return sLine;
}

// Calls fn(lineStart, lineEnd, parsed) for each line; stops when fn returns false.
template <typename F>
void ForEachLine(std::string_view text, F fn)
{
    // Positions count from the start of the whole text, mark included, so PlatIniEditText can cut
    // at them and keep the mark in place.
    size_t uPos = 0;
    // A byte-order mark in front of the first section is not part of its name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        uPos = 3;
    while (uPos < text.size()) {
        size_t uEnd = text.find('\n', uPos);
        // fn's end offset includes the line break, while the parsed line does not. "A=1\nB=2"
        // gives offsets 0 to 4, then 4 to 7.
        size_t uNext = uEnd == std::string_view::npos ? text.size() : uEnd + 1;
        if (uEnd == std::string_view::npos)
            uEnd = text.size();
        if (!fn(uPos, uNext, ParseLine(text.substr(uPos, uEnd - uPos))))
            return;
        uPos = uNext;
    }
}

bool FindValue(const char* pszSection, const char* pszKey, const char* pszPath, std::string* psValue)
{
    if (!pszSection || !pszKey || !pszPath)
        return false;
    char szNative[kMaxPathBytes];
    if (!PlatPathToNative(pszPath, szNative, sizeof(szNative)))
        return false;
    std::string text;
    if (!ReadWholeFile(szNative, &text))
        return false;
    return PlatIniFindInText(text, pszSection, pszKey, psValue);
}

bool HasLineBreak(const char* psz)
{
    return strpbrk(psz, "\r\n") != NULL;
}

}  // namespace

bool PlatIniFindInText(std::string_view text, const char* pszSection, const char* pszKey, std::string* psValue)
{
    // Follows the latest header, so keys above the first header do not match, and a section that
    // occurs twice is searched in both places.
    bool bInSection = false, bFound = false;
    ForEachLine(text, [&](size_t, size_t, const IniLine& sLine) {
        if (sLine.eKind == IniLine::kSection) {
            bInSection = SameName(sLine.name, pszSection);
        } else if (sLine.eKind == IniLine::kKey && bInSection && SameName(sLine.name, pszKey)) {
            std::string_view v = sLine.value;
            // Needs two characters, so that a lone quote is not taken for both ends of a pair. One
            // pair is removed, and only when both ends are the same kind of quote.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            psValue->assign(v);
            bFound = true;
            return false;
        }
        return true;
    });
    return bFound;
}

int PlatIniLeadingInteger(const char* psz)
{
    while (*psz == ' ' || *psz == '\t')
        ++psz;
    bool bNegative = false;
    if (*psz == '+' || *psz == '-')
        bNegative = *psz++ == '-';
    long long llValue = 0;
    for (; *psz >= '0' && *psz <= '9'; ++psz) {
        llValue = llValue * 10 + (*psz - '0');
        // Holding the value at INT_MAX + 1 after each digit keeps long digit strings from
        // overflowing. The extra one lets "-2147483648" reach INT_MIN exactly, while the same
        // digits without a sign become INT_MAX below.
        if (llValue > (long long)INT_MAX + 1)
            llValue = (long long)INT_MAX + 1;
    }
    if (bNegative)
        llValue = -llValue;
    if (llValue > INT_MAX)
        return INT_MAX;
    if (llValue < INT_MIN)
        return INT_MIN;
    return (int)llValue;
}

bool PlatIniEditText(std::string_view text, const char* pszSection, const char* pszKey, const char* pszValue,
                     std::string* psOut)
{
    std::string_view key = Trim(pszKey), section = Trim(pszSection);
    // ParseLine trims names, so a name written with blanks around it would not be found again, and
    // each write would add another line. An empty key is refused; an empty section name is not.
    if (key.empty() || key.size() != strlen(pszKey) || section.size() != strlen(pszSection))
        return false;
    if (HasLineBreak(pszSection) || HasLineBreak(pszKey) || HasLineBreak(pszValue))
        return false;
    // Each of these would be read back as something else: '=' would end the key early, a leading
    // '[' or ';' would make a header or a comment, and ']' would cut the section name short.
    if (strchr(pszKey, '=') || pszKey[0] == '[' || pszKey[0] == ';' || strchr(pszSection, ']'))
        return false;

    // New lines follow the file's own line ends.
    const char* pszEol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string keyLine = std::string(pszKey) + "=" + pszValue + pszEol;

    bool bInSection = false, bSectionSeen = false;
    size_t uReplaceStart = std::string::npos, uReplaceEnd = 0;
    size_t uSectionEnd = std::string::npos;  // after the section's last key line
    ForEachLine(text, [&](size_t uStart, size_t uNext, const IniLine& sLine) {
        if (sLine.eKind == IniLine::kSection) {
            if (bInSection)
                return false;  // the section ended without the key
            bInSection = SameName(sLine.name, pszSection);
            if (bInSection) {
                bSectionSeen = true;
                uSectionEnd = uNext;
            }
        } else if (bInSection && sLine.eKind == IniLine::kKey) {
            // Each key line moves the insertion point, so blank lines and comments after the
            // section's last key stay below an added key. A section without keys gets it right
            // under its header.
            uSectionEnd = uNext;
            if (SameName(sLine.name, pszKey)) {
                uReplaceStart = uStart;
                uReplaceEnd = uNext;
                return false;
            }
        }
        return true;
    });

    // The output must not be the string that text points into: it is overwritten first and the
    // rest of text is read afterwards.
    std::string& out = *psOut;
    if (uReplaceStart != std::string::npos) {
        out.assign(text.substr(0, uReplaceStart));
        out += keyLine;
        out += text.substr(uReplaceEnd);
    } else if (bSectionSeen) {
        out.assign(text.substr(0, uSectionEnd));
        // A last line without a line end would otherwise run together with the added one.
        if (!out.empty() && out.back() != '\n')
            out += pszEol;
        out += keyLine;
        out += text.substr(uSectionEnd);
    } else {
        out.assign(text);
        if (!out.empty() && out.back() != '\n')
            out += pszEol;
        if (!out.empty())
            out += pszEol;
        out += "[" + std::string(pszSection) + "]" + pszEol + keyLine;
    }
    return true;
}

int PlatIniFileState(const char* pszPath)
{
    if (pszPath == NULL)
        return 0;
    char szNative[kMaxPathBytes];
    if (!PlatPathToNative(pszPath, szNative, sizeof(szNative)))
        return -1;
    // Asked before opening, since a failed open alone would not tell a missing file, which is
    // quiet, from one that cannot be used.
    struct stat sInfo;
    if (stat(szNative, &sInfo) != 0)
        return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    std::string text;
    return ReadWholeFile(szNative, &text) ? 1 : -1;
}

size_t PlatIniGetString(const char* pszSection, const char* pszKey, const char* pszDefault, char* pszOut,
                        size_t uOutSize, const char* pszPath)
{
    if (!pszOut || uOutSize == 0)
        return 0;
    std::string value;
    const char* pszSource = FindValue(pszSection, pszKey, pszPath, &value) ? value.c_str()
                                                                         : (pszDefault ? pszDefault : "");
    size_t uLen = strlen(pszSource);
    // A size of 0 was refused above, so the subtraction cannot wrap. A buffer of 4 gets "abc" from
    // "abcdef", and 3 is returned.
    if (uLen > uOutSize - 1)
        uLen = uOutSize - 1;
    memcpy(pszOut, pszSource, uLen);
    pszOut[uLen] = '\0';
    return uLen;
}

int PlatIniGetInt(const char* pszSection, const char* pszKey, int iDefault, const char* pszPath)
{
    std::string value;
    if (!FindValue(pszSection, pszKey, pszPath, &value))
        return iDefault;
    return PlatIniLeadingInteger(value.c_str());
}

namespace {

// Writes the text beside the file, then renames it over the file: the old file stays whole
// until the new one is complete.
int ReplaceFile(const char* pszNative, const std::string& out)
{
    std::string tempPath = std::string(pszNative) + ".new";
    FILE* pFile = PlatFileOpenNative(tempPath.c_str(), "wb");
    if (!pFile)
        return 0;
    bool bOk = fwrite(out.data(), 1, out.size(), pFile) == out.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered bytes may reach the disk, and fail, only here.
    bOk = (fclose(pFile) == 0) && bOk;
    if (!bOk || rename(tempPath.c_str(), pszNative) != 0) {
        remove(tempPath.c_str());
        return 0;
    }
    return 1;
}

}  // namespace

int PlatIniWriteStrings(const char* pszSection, const char* const* apszKeys, const char* const* apszValues,
                        size_t uCount, const char* pszPath)
{
    if (!pszSection || !apszKeys || !apszValues || !pszPath)
        return 0;
    char szNative[kMaxPathBytes];
    if (!PlatPathToNative(pszPath, szNative, sizeof(szNative)))
        return 0;
    std::string text;
    if (!ReadWholeFile(szNative, &text)) {
        struct stat sInfo;
        // lstat does not follow links, so a link whose target is missing counts as there and is
        // not replaced.
        if (lstat(szNative, &sInfo) == 0)  // there, but unreadable, too large or no file: leave it alone
            return 0;
        text.clear();
    }
    std::string out;
    // Each pass edits the result of the one before, in memory only, so a refusal at any key
    // returns before the disk is touched. When a key is given twice the later value stands.
    for (size_t i = 0; i < uCount; ++i) {
        if (!apszKeys[i] || !apszValues[i] || !PlatIniEditText(text, pszSection, apszKeys[i], apszValues[i], &out))
            return 0;
        text.swap(out);
    }
    return ReplaceFile(szNative, text);
}

int PlatIniWriteString(const char* pszSection, const char* pszKey, const char* pszValue, const char* pszPath)
{
    return PlatIniWriteStrings(pszSection, &pszKey, &pszValue, 1, pszPath);
}
