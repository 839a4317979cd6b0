// Damaged installs for tests: a test's own copy of the demo data pack with members left out
// or cut short, written where the test says (a folder of its own), never over the build's
// pack; and the demo pack's members one by one, to damage in packs of a test's own making.
// The copy is the demo pack's file copied whole with a new index behind its data, so that a
// test pays for one file copy, not for reading and writing every member.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tests/support/test_paths.h"

namespace damaged_pack {

inline std::string DemoPackPath()
{
    return std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
}

// Whether two member keys ("\Players\Models\bones.txt") name one member (the pack ignores
// letter case).
inline bool SameKey(const std::string& sA, const std::string& sB)
{
    if (sA.size() != sB.size())
        return false;
    for (size_t i = 0; i < sA.size(); ++i) {
        char a = sA[i], b = sB[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

inline uint32_t GetLe32(const uint8_t* puc)
{
    return static_cast<uint32_t>(puc[0]) | static_cast<uint32_t>(puc[1]) << 8 | static_cast<uint32_t>(puc[2]) << 16 |
           static_cast<uint32_t>(puc[3]) << 24;
}

inline void PutLe32(uint8_t* puc, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        puc[i] = static_cast<uint8_t>(u >> (8 * i));
}

// The demo pack's index as the build's packer writes it: the entries, each member's key (the
// names behind the index, one an entry) and where the index starts.
struct S_DemoIndex {
    std::vector<S_PackEntry> asEntries;
    std::vector<std::string> asKeys;
    uint64_t uIndexStart = 0;
    uint8_t aucTrailer[kPackTrailerBytes] = {};
};

// Reads the index of the build's pack (its tail only), once per program.
inline const S_DemoIndex* DemoIndex(std::string* psError)
{
    static S_DemoIndex s_sIndex;
    static bool s_bRead = false;
    if (s_bRead)
        return &s_sIndex;
    FILE* pFile = fopen(DemoPackPath().c_str(), "rb");
    if (pFile == nullptr) {
        *psError = "cannot open the demo pack " + DemoPackPath();
        return nullptr;
    }
    bool bOk = fseeko(pFile, 0, SEEK_END) == 0;
    const int64_t iSize = bOk ? ftello(pFile) : -1;
    bOk = iSize >= static_cast<int64_t>(kPackTrailerBytes) && fseeko(pFile, iSize - kPackTrailerBytes, SEEK_SET) == 0 &&
          fread(s_sIndex.aucTrailer, 1, kPackTrailerBytes, pFile) == kPackTrailerBytes;
    const uint32_t uCount = bOk ? GetLe32(s_sIndex.aucTrailer + 4) : 0;
    const uint32_t uGap = bOk ? GetLe32(s_sIndex.aucTrailer + 8) : 0;
    const uint64_t uTail = static_cast<uint64_t>(uCount) * kPackEntryBytes + uGap;
    std::vector<uint8_t> aucTail;
    if (bOk && uTail + kPackTrailerBytes <= static_cast<uint64_t>(iSize)) {
        s_sIndex.uIndexStart = static_cast<uint64_t>(iSize) - kPackTrailerBytes - uTail;
        aucTail.resize(uTail);
        bOk = fseeko(pFile, static_cast<off_t>(s_sIndex.uIndexStart), SEEK_SET) == 0 &&
              fread(aucTail.data(), 1, uTail, pFile) == uTail;
    } else {
        bOk = false;
    }
    fclose(pFile);
    if (!bOk) {
        *psError = "the demo pack's index cannot be read";
        return nullptr;
    }
    const char* pszName = reinterpret_cast<const char*>(aucTail.data()) + uCount * kPackEntryBytes;
    const char* pszEnd = reinterpret_cast<const char*>(aucTail.data()) + uTail;
    for (uint32_t i = 0; i < uCount; ++i) {
        S_PackEntry sEntry;
        const uint8_t* puc = aucTail.data() + i * kPackEntryBytes;
        memcpy(sEntry.aucDigest, puc, kMd5DigestBytes);
        sEntry.uOffset = GetLe32(puc + 16);
        sEntry.uSize = GetLe32(puc + 20);
        const char* pszZero = pszName < pszEnd ? static_cast<const char*>(memchr(pszName, 0, pszEnd - pszName)) : nullptr;
        if (pszZero == nullptr) {
            *psError = "the demo pack does not name all its members";
            return nullptr;
        }
        s_sIndex.asEntries.push_back(sEntry);
        s_sIndex.asKeys.emplace_back(pszName, pszZero);
        pszName = pszZero + 1;
    }
    s_bRead = true;
    return &s_sIndex;
}

// The bytes of one demo member, or an empty list when the pack has none of that key.
inline std::vector<uint8_t> DemoMember(const std::string& sKey)
{
    std::string sError;
    const S_DemoIndex* psIndex = DemoIndex(&sError);
    if (psIndex == nullptr)
        return {};
    for (size_t i = 0; i < psIndex->asKeys.size(); ++i) {
        if (!SameKey(psIndex->asKeys[i], sKey))
            continue;
        const S_PackEntry& sEntry = psIndex->asEntries[i];
        std::vector<uint8_t> auc(sEntry.uSize);
        FILE* pFile = fopen(DemoPackPath().c_str(), "rb");
        const bool bRead = pFile != nullptr && fseeko(pFile, sEntry.uOffset, SEEK_SET) == 0 &&
                           fread(auc.data(), 1, auc.size(), pFile) == auc.size();
        if (pFile != nullptr)
            fclose(pFile);
        return bRead ? auc : std::vector<uint8_t>();
    }
    return {};
}

// Called with each member's key and size, which it may lower (the member is then cut short
// there); false leaves the member out of the copy.
using MemberEdit = std::function<bool(const std::string& sKey, uint32_t* puSize)>;

// Writes a copy of the demo pack at sPath with fnEdit's changes.
inline bool WriteDemoCopy(const std::string& sPath, const MemberEdit& fnEdit, std::string* psError)
{
    const S_DemoIndex* psIndex = DemoIndex(psError);
    if (psIndex == nullptr)
        return false;
    std::error_code ec;
    std::filesystem::copy_file(DemoPackPath(), sPath, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec)
        std::filesystem::resize_file(sPath, psIndex->uIndexStart, ec);
    if (ec) {
        *psError = "cannot copy the demo pack to " + sPath + ": " + ec.message();
        return false;
    }
    std::vector<uint8_t> aucEntries, aucNames;
    uint32_t uKept = 0;
    for (size_t i = 0; i < psIndex->asEntries.size(); ++i) {
        S_PackEntry sEntry = psIndex->asEntries[i];
        const uint32_t uWhole = sEntry.uSize;
        if (!fnEdit(psIndex->asKeys[i], &sEntry.uSize))
            continue;
        if (sEntry.uSize > uWhole) {
            *psError = "a member cannot grow in a copy: " + psIndex->asKeys[i];
            return false;
        }
        uint8_t auc[kPackEntryBytes];
        memcpy(auc, sEntry.aucDigest, kMd5DigestBytes);
        PutLe32(auc + 16, sEntry.uOffset);
        PutLe32(auc + 20, sEntry.uSize);
        aucEntries.insert(aucEntries.end(), auc, auc + kPackEntryBytes);
        aucNames.insert(aucNames.end(), psIndex->asKeys[i].begin(), psIndex->asKeys[i].end());
        aucNames.push_back(0);
        ++uKept;
    }
    uint8_t aucTrailer[kPackTrailerBytes];
    memcpy(aucTrailer, psIndex->aucTrailer, sizeof(aucTrailer));
    PutLe32(aucTrailer + 4, uKept);
    PutLe32(aucTrailer + 8, static_cast<uint32_t>(aucNames.size()));
    FILE* pFile = fopen(sPath.c_str(), "ab");
    bool bOk = pFile != nullptr && fwrite(aucEntries.data(), 1, aucEntries.size(), pFile) == aucEntries.size() &&
               fwrite(aucNames.data(), 1, aucNames.size(), pFile) == aucNames.size() &&
               fwrite(aucTrailer, 1, sizeof(aucTrailer), pFile) == sizeof(aucTrailer);
    if (pFile != nullptr)
        bOk = fclose(pFile) == 0 && bOk;
    if (!bOk)
        *psError = "cannot write the index of " + sPath;
    return bOk;
}

}  // namespace damaged_pack
