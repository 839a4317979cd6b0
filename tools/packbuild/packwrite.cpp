// Pack writing, reading and extraction for the build tool and the tests.
#include "tools/packbuild/packwrite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Turns a list of keyed byte blocks into a pack file and back again. Writing goes from folder to
// members to one memory buffer, which reaches the disk in a single step at the end. Reading loads
// the whole file, finds its parts by working backwards from the trailer, and keeps the bytes so
// that extraction can copy members straight out of them. Both directions derive digests from keys
// with the same helper, which is what lets a stored name be matched to its index entry.
std::string LowerKey(const std::string& sKey)
{
    std::string s = sKey;
    for (char& c : s) {
        // Only A to Z are folded, independent of locale, so the member order does not vary between
        // machines.
        if (c >= 'A' && c <= 'Z')
            c = (char)(c + ('a' - 'A'));
    }
    return s;
}

// The digest covers the data root plus the key, not the key alone.
bool KeyDigest(const std::string& sKey, uint8_t aucDigest[kMd5DigestBytes])
{
    const std::string sPath = std::string(PACK_DATA_ROOT) + sKey;
    return PackPathDigest(sPath.c_str(), aucDigest) != 0;
}

void PutLe32(std::vector<uint8_t>* paucOut, size_t uAt, uint32_t u)
{
    (*paucOut)[uAt + 0] = (uint8_t)u;
    (*paucOut)[uAt + 1] = (uint8_t)(u >> 8);
    (*paucOut)[uAt + 2] = (uint8_t)(u >> 16);
    (*paucOut)[uAt + 3] = (uint8_t)(u >> 24);
}

uint32_t GetLe32(const uint8_t* puc)
{
    // Each byte is widened before shifting, so a top byte of 0x80 or more cannot overflow a signed
    // int. Bytes 00 08 00 00 give 2048.
    return (uint32_t)puc[0] | ((uint32_t)puc[1] << 8) | ((uint32_t)puc[2] << 16) |
           ((uint32_t)puc[3] << 24);
}

bool WriteWholeFile(const std::string& sPath, const uint8_t* puc, size_t uSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == NULL)
        return false;
    // An empty member may come with a null pointer, so fwrite is skipped for it.
    const bool bWritten = uSize == 0 || fwrite(puc, 1, uSize, pFile) == uSize;
    // The file is closed even after a failed write, and the close is checked because buffered
    // bytes may only reach the disk then.
    return fclose(pFile) == 0 && bWritten;
}

bool ReadWholeFile(const std::string& sPath, std::vector<uint8_t>* paucOut)
{
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == NULL)
        return false;
    paucOut->clear();
    uint8_t aucChunk[65536];
    size_t uRead;
    while ((uRead = fread(aucChunk, 1, sizeof(aucChunk), pFile)) > 0)
        paucOut->insert(paucOut->end(), aucChunk, aucChunk + uRead);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    const bool bOk = ferror(pFile) == 0;
    fclose(pFile);
    return bOk;
}

}  // namespace

std::string PackDigestHex(const uint8_t aucDigest[kMd5DigestBytes])
{
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < kMd5DigestBytes; ++i) {
        // High nibble first: byte 0x3A becomes "3a".
        s += kHex[aucDigest[i] >> 4];
        s += kHex[aucDigest[i] & 15];
    }
    return s;
}

bool PackWriteMembers(std::vector<S_PackMember> asMembers, const std::string& sPackPath,
                      std::string* psError)
{
    for (const S_PackMember& sMember : asMembers) {
        const std::string& sKey = sMember.sKey;
        // A zero byte inside a key would end its name early in the gap and shift every later name
        // by one entry.
        if (sKey.size() < 2 || sKey[0] != '\\' || sKey.find('\0') != std::string::npos) {
            *psError = "bad member name \"" + sKey + "\"";
            return false;
        }
        if (kPackDataRootLength + sKey.size() >= kPackPathBytes) {
            *psError = "member name too long for the game: " + sKey;
            return false;
        }
    }
    // One fixed order, whatever order the files were found in.
    std::sort(asMembers.begin(), asMembers.end(), [](const S_PackMember& a, const S_PackMember& b) {
        // Keys equal after lower-casing fall back to their original spelling, so the collision
        // message below names them in the same order on every run.
        const std::string sA = LowerKey(a.sKey), sB = LowerKey(b.sKey);
        return sA != sB ? sA < sB : a.sKey < b.sKey;
    });
    for (size_t i = 1; i < asMembers.size(); ++i) {
        // Sorting has put equal lower-cased keys side by side, so comparing neighbours finds every
        // collision, exact duplicates included.
        if (LowerKey(asMembers[i - 1].sKey) == LowerKey(asMembers[i].sKey)) {
            *psError = "two members differ only in letter case: " + asMembers[i - 1].sKey + " and " +
                       asMembers[i].sKey;
            return false;
        }
    }

    std::vector<uint8_t> aucPack;
    std::vector<S_PackEntry> asIndex;
    for (const S_PackMember& sMember : asMembers) {
        const uint64_t uOffset = aucPack.size();
        // Offsets and sizes are stored in 32 bits. Checking their sum in 64 bits covers both casts
        // below.
        if (uOffset + sMember.aucData.size() > UINT32_MAX) {
            *psError = "the pack would pass 4 GB at " + sMember.sKey;
            return false;
        }
        S_PackEntry sEntry;
        KeyDigest(sMember.sKey, sEntry.aucDigest);
        sEntry.uOffset = (uint32_t)uOffset;
        sEntry.uSize = (uint32_t)sMember.aucData.size();
        asIndex.push_back(sEntry);
        aucPack.insert(aucPack.end(), sMember.aucData.begin(), sMember.aucData.end());
        // Rounds up to the next boundary with zero bytes: 5000 becomes 6144, while 4096 stays as
        // it is. The last member is padded too, so the index also starts on a boundary. An empty
        // member adds nothing and shares its offset with whatever follows.
        aucPack.resize((aucPack.size() + kPackMemberAlignment - 1) / kPackMemberAlignment *
                       kPackMemberAlignment);
    }

    for (const S_PackEntry& sEntry : asIndex) {
        // An entry holds the digest at 0, the offset at 16 and the size at 20; PackReadListing
        // reads the same positions.
        const size_t uAt = aucPack.size();
        aucPack.resize(uAt + kPackEntryBytes);
        memcpy(&aucPack[uAt], sEntry.aucDigest, kMd5DigestBytes);
        PutLe32(&aucPack, uAt + 16, sEntry.uOffset);
        PutLe32(&aucPack, uAt + 20, sEntry.uSize);
    }

    const size_t uGapStart = aucPack.size();
    // Names must follow index order, because the reader pairs them with entries by position.
    for (const S_PackMember& sMember : asMembers) {
        aucPack.insert(aucPack.end(), sMember.sKey.begin(), sMember.sKey.end());
        aucPack.push_back(0);
    }
    const uint64_t uGap = aucPack.size() - uGapStart;
    if (uGap > UINT32_MAX) {
        *psError = "too many member names";
        return false;
    }

    const size_t uTrailer = aucPack.size();
    aucPack.resize(uTrailer + kPackTrailerBytes, 0);
    // The reader needs the entry count at 4 and the gap size at 8 to find the index from the end
    // of the file.
    PutLe32(&aucPack, uTrailer + 0, 0);
    PutLe32(&aucPack, uTrailer + 4, (uint32_t)asIndex.size());
    PutLe32(&aucPack, uTrailer + 8, (uint32_t)uGap);

    // Nothing touches the disk before this point, so a refused member list leaves an existing pack
    // as it was.
    if (!WriteWholeFile(sPackPath, aucPack.data(), aucPack.size())) {
        *psError = "cannot write " + sPackPath;
        return false;
    }
    return true;
}

// Appends to pasMembers without clearing it, in whatever order the file system lists files;
// PackWriteMembers does the sorting.
bool PackCollectFolder(const std::string& sFolder, std::vector<S_PackMember>* pasMembers,
                       std::string* psError)
{
    std::error_code ec;
    const fs::path sRoot(sFolder);
    if (!fs::is_directory(sRoot, ec)) {
        *psError = "not a folder: " + sFolder;
        return false;
    }
    fs::recursive_directory_iterator it(sRoot, ec), end;
    if (ec) {
        *psError = "cannot list " + sFolder + ": " + ec.message();
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            *psError = "cannot list " + sFolder + ": " + ec.message();
            return false;
        }
        // Folders get no member of their own, so an empty folder leaves no trace in the pack.
        if (!it->is_regular_file(ec))
            continue;
        const fs::path sRelative = it->path().lexically_relative(sRoot);
        std::string sKey;
        for (const fs::path& sPart : sRelative) {
            const std::string sName = sPart.string();
            // Some systems allow a backslash in a file name, but in a key it would read as a
            // folder separator.
            if (sName.find('\\') != std::string::npos) {
                *psError = "a backslash in a file name cannot become a member name: " +
                           it->path().string();
                return false;
            }
            sKey += '\\';
            sKey += sName;
        }
        S_PackMember sMember;
        sMember.sKey = sKey;
        if (!ReadWholeFile(it->path().string(), &sMember.aucData)) {
            *psError = "cannot read " + it->path().string();
            return false;
        }
        pasMembers->push_back(std::move(sMember));
    }
    return true;
}

// On failure psListing may hold the file's bytes and some of the entries, so use it only after
// true.
bool PackReadListing(const std::string& sPackPath, S_PackListing* psListing, std::string* psError)
{
    psListing->asEntries.clear();
    std::vector<uint8_t>& aucPack = psListing->aucBytes;
    if (!ReadWholeFile(sPackPath, &aucPack)) {
        *psError = "cannot read " + sPackPath;
        return false;
    }
    const uint64_t uFileSize = aucPack.size();
    if (uFileSize < kPackTrailerBytes) {
        *psError = "too small to be a pack";
        return false;
    }
    const uint8_t* pucHeader = aucPack.data() + uFileSize - kPackTrailerBytes;
    const uint32_t uCount = GetLe32(pucHeader + 4);
    const uint32_t uGap = GetLe32(pucHeader + 8);
    // Widened before multiplying, since a large count from the file could wrap in 32 bits.
    const uint64_t uIndexBytes = (uint64_t)uCount * kPackEntryBytes;
    // The subtractions below rely on this check to stay inside the buffer.
    if (uIndexBytes + uGap + kPackTrailerBytes > uFileSize) {
        *psError = "the index does not fit the file";
        return false;
    }
    const uint64_t uGapStart = uFileSize - kPackTrailerBytes - uGap;
    const uint8_t* pucIndex = aucPack.data() + uGapStart - uIndexBytes;

    // Names from the gap: zero-terminated, one per entry, trusted only when they digest right.
    const char* pszNames = (const char*)aucPack.data() + uGapStart;
    size_t uNameAt = 0;
    for (uint32_t i = 0; i < uCount; ++i) {
        S_PackListing::Entry sItem;
        memcpy(sItem.sEntry.aucDigest, pucIndex + i * kPackEntryBytes, kMd5DigestBytes);
        sItem.sEntry.uOffset = GetLe32(pucIndex + i * kPackEntryBytes + 16);
        sItem.sEntry.uSize = GetLe32(pucIndex + i * kPackEntryBytes + 20);
        // PackExtractAll copies these ranges without checking them again. The 64-bit sum keeps a
        // large offset plus size from wrapping past the test.
        if ((uint64_t)sItem.sEntry.uOffset + sItem.sEntry.uSize > uFileSize) {
            *psError = "entry " + std::to_string(i) + " lies beyond the end of the file";
            return false;
        }
        if (uNameAt < uGap) {
            const void* pEnd = memchr(pszNames + uNameAt, 0, uGap - uNameAt);
            if (pEnd != NULL) {
                const std::string sName(pszNames + uNameAt, (const char*)pEnd);
                // The position moves on even when the digest does not match, so one wrong name
                // does not shift the names after it.
                uNameAt += sName.size() + 1;
                uint8_t aucDigest[kMd5DigestBytes];
                if (KeyDigest(sName, aucDigest) &&
                    memcmp(aucDigest, sItem.sEntry.aucDigest, kMd5DigestBytes) == 0)
                    sItem.sName = sName;
            } else {
                // Without a terminator there are no more names to take; this entry and the later
                // ones stay unnamed.
                uNameAt = uGap;
            }
        }
        psListing->asEntries.push_back(sItem);
    }
    return true;
}

bool PackKeyIsSafe(const std::string& sKey)
{
    if (sKey.size() < 2 || sKey[0] != '\\')
        return false;
    size_t uStart = 1;
    // The <= matters for a trailing backslash: in "\a\" uStart reaches 3, the size, and the empty
    // last part is refused. For "\a" it ends at 3, past the size of 2.
    while (uStart <= sKey.size()) {
        size_t uEnd = sKey.find('\\', uStart);
        if (uEnd == std::string::npos)
            uEnd = sKey.size();
        const std::string sPart = sKey.substr(uStart, uEnd - uStart);
        // The explicit length of 2 keeps the zero byte in the search set. A slash is refused
        // because the file system would take it as another separator.
        if (sPart.empty() || sPart == "." || sPart == ".." ||
            sPart.find_first_of(std::string("/\0", 2)) != std::string::npos)
            return false;
        uStart = uEnd + 1;
    }
    return true;
}

bool PackExtractAll(const S_PackListing& sListing, const std::string& sFolder, std::string* psError)
{
    std::error_code ec;
    for (const S_PackListing::Entry& sItem : sListing.asEntries) {
        fs::path sOut(sFolder);
        if (!sItem.sName.empty() && PackKeyIsSafe(sItem.sName)) {
            size_t uStart = 1;
            while (uStart <= sItem.sName.size()) {
                size_t uEnd = sItem.sName.find('\\', uStart);
                if (uEnd == std::string::npos)
                    uEnd = sItem.sName.size();
                sOut /= sItem.sName.substr(uStart, uEnd - uStart);
                uStart = uEnd + 1;
            }
        } else {
            // Members without a usable name go directly into the target folder under their digest.
            sOut /= PackDigestHex(sItem.sEntry.aucDigest) + ".bin";
        }
        // The result in ec is not examined here; if the folder is missing, opening the file below
        // fails and reports it.
        fs::create_directories(sOut.parent_path(), ec);
        const uint8_t* pucData = sListing.aucBytes.data() + sItem.sEntry.uOffset;
        if (!WriteWholeFile(sOut.string(), pucData, sItem.sEntry.uSize)) {
            *psError = "cannot write " + sOut.string();
            return false;
        }
    }
    return true;
}
