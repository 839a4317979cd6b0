// The game data pack: one read-only file holding every data file of the game. Members are
// found by the MD5 digest of their path, read into memory whole on first access, and then
// served from that copy. The module owns the one open pack (its file and its index); each
// open member handle belongs to whoever opened it until hpf_close.
//
// Pack layout (little-endian, unsigned 32-bit words):
//   member data ... | index: count x {digest[16], offset, size} | gap bytes | trailer
// The trailer is the last 2,048 bytes; its first 12 bytes are {reserved, count, gap}, and
// the index ends gap bytes before the trailer. The reader ignores the gap's contents.
//
// A member's key is its path less the data-root prefix (so it begins with a backslash),
// lower-cased A to Z only, digested without a terminator. Separators are never converted:
// "\Frontend\x.cdf" and "/Frontend/x.cdf" are different keys.
//
// Main thread only: the pack file has one shared position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Every loader builds a data path as this fixed folder followed by the relative path, which
// starts with a backslash: PACK_DATA_ROOT "\\configs\\oneday10.cfg". The pack drops exactly
// these characters again to make the key, so the folder never reaches the disk. Its last
// folder is six characters long so that "its parent + DataPC" names keys the same way.
#define PACK_DATA_ROOT "C:\\Quillary\\TarnvaleDemo\\Game\\DataPC"
constexpr size_t kPackDataRootLength = 36;
static_assert(sizeof(PACK_DATA_ROOT) - 1 == kPackDataRootLength, "the data root is 36 characters");

// Paths handed to the pack are shorter than this (terminator included); longer ones are
// refused, as are paths no longer than the data root.
constexpr size_t kPackPathBytes = 256;

constexpr uint32_t kPackTrailerBytes = 2048;
constexpr uint32_t kPackHeaderBytes = 12;
constexpr uint32_t kPackEntryBytes = 24;
constexpr size_t kMd5DigestBytes = 16;

// One index entry as it lies in the file.
struct S_PackEntry {
    uint8_t aucDigest[kMd5DigestBytes];
    uint32_t uOffset;  // from the start of the pack file
    uint32_t uSize;    // bytes
};
static_assert(sizeof(S_PackEntry) == kPackEntryBytes, "index entries are 24 bytes");
static_assert(offsetof(S_PackEntry, uOffset) == 16 && offsetof(S_PackEntry, uSize) == 20,
              "index entry layout");

// ---------------------------------------------------------------------------------------
// MD5 (RFC 1321). The context is opaque storage for the library's state.

struct S_Md5Context {
    alignas(8) unsigned char aucState[128];
};
void MD5Init(S_Md5Context* psContext);
void MD5Update(S_Md5Context* psContext, const void* pData, size_t uLength);
void MD5Final(uint8_t aucDigest[kMd5DigestBytes], S_Md5Context* psContext);

// The digest of a full data path's key (prefix dropped, lower-cased). 1, or 0 when the
// path is NULL, not longer than the data root, or not shorter than kPackPathBytes.
int PackPathDigest(const char* pszPath, uint8_t aucDigest[kMd5DigestBytes]);

// ---------------------------------------------------------------------------------------
// Open members

struct S_HpfFile {
    char szName[kPackPathBytes];  // the path as given to hpf_open
    uint32_t uDataOffset;         // the member's offset in the pack
    uint32_t uSize;               // the member's size in bytes
    uint32_t auState[2];          // 0 after open and load
    uint32_t uOpen;               // 1 after open, 0 after the first load
    uint32_t uLoaded;             // 1 once the member's bytes are in memory
    uint32_t uEof;                // 1 once a read or seek reached the end
    uint32_t uPinned;             // 0
    uint8_t* pucBuffer;           // the member's bytes (NULL until loaded)
    uint8_t* pucCursor;           // read position inside the buffer
    uint32_t uOwnsBuffer;         // 1: hpf_close frees the buffer; 0: the caller's buffer
};

// Called with every handle hpf_open returns (the front end counts loaded files with it).
typedef void (*HpfOpenHook)(S_HpfFile* psFile);

// Opens and indexes the pack. 1, or 0 when the pack cannot be opened or its trailer and
// index do not fit the file (logged); the pack then answers every look-up with "absent".
int hpf_install(const char* pszPackPath);
// Closes the pack and frees its index. Handles still open stay readable only if loaded.
void hpf_shutdown(void);

// Index of the path's entry, or -1.
int hpf_find(const char* pszPath);
// 1 when the pack holds the path, else 0.
int hpf_exists(const char* pszPath);

// Opens a member for reading. Modes that write, update or append are refused (NULL,
// nothing logged); an absent path logs and gives NULL.
S_HpfFile* hpf_open(const char* pszPath, const char* pszMode);
// As hpf_open, but the member is loaded into pBuffer (at least the member's size), which
// the handle never frees.
S_HpfFile* PackOpenWithBuffer(const char* pszPath, const char* pszMode, void* pBuffer);
// Frees the handle (and its buffer when it owns one). 0, or -1 for a NULL handle or one
// that was never loaded (such a handle is freed all the same).
int hpf_close(S_HpfFile* psFile);

// Copies up to uSize x uCount bytes; returns the number of bytes copied. A read that
// ends exactly at the end does not set eof; the next one returns 0 and does.
size_t hpf_read(void* pBuffer, size_t uSize, size_t uCount, S_HpfFile* psFile);
// Reads one line of at most iLength - 1 characters, CR LF and lone CR becoming LF.
// Returns pszBuffer, or NULL when nothing was read.
char* hpf_gets(char* pszBuffer, int iLength, S_HpfFile* psFile);
// 1 at the end, else 0.
int hpf_eof(S_HpfFile* psFile);
// Origin 0 from the start, 1 from the cursor, 2 from the end. The cursor stays within the
// member: a position past the end stops at the end (eof set), and a position before the
// start is refused (-1, nothing changes). 0 otherwise; -1 when the member cannot be read.
int hpf_seek(S_HpfFile* psFile, long lOffset, int iOrigin);
// The cursor's distance from the start of the member.
long hpf_tell(S_HpfFile* psFile);

// Writes the whole member to pFile. 1, or 0 when the member is absent or cannot be read.
int hpf_extract(const char* pszPath, FILE* pFile);

// Installs the open hook (NULL for none).
void hpf_set_open_hook(HpfOpenHook pfnHook);
