// Damaged installs for tests: a test's own copy of the demo data pack with members left out,
// emptied, cut short or overwritten, written where the test says (a folder of its own),
// never over the build's pack. Programs that link this need tv_tools_packbuild.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "tools/packbuild/packwrite.h"

namespace damaged_pack {

// Called with each member's key ("\Players\Models\bones.txt") and bytes, which it may
// change; false leaves the member out of the copy.
using MemberEdit = std::function<bool(const std::string& sKey, std::vector<uint8_t>* paucData)>;

// The build's demo pack, read once per program.
inline const S_PackListing* DemoListing(std::string* psError)
{
    static S_PackListing s_sListing;
    static bool s_bRead = false;
    if (!s_bRead) {
        const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
        if (!PackReadListing(sPack, &s_sListing, psError))
            return nullptr;
        s_bRead = true;
    }
    return &s_sListing;
}

// Whether two member keys name one member (the pack ignores letter case).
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

// Writes the demo pack's members, as fnEdit leaves them, as a pack at sPath. A demo member
// without a name (a pack made elsewhere) is a failure: its key could not be given.
inline bool WriteDemoCopy(const std::string& sPath, const MemberEdit& fnEdit, std::string* psError)
{
    const S_PackListing* psDemo = DemoListing(psError);
    if (psDemo == nullptr)
        return false;
    std::vector<S_PackMember> asMembers;
    for (const S_PackListing::Entry& sEntry : psDemo->asEntries) {
        if (sEntry.sName.empty()) {
            *psError = "the demo pack has a member without a name";
            return false;
        }
        const uint8_t* puc = psDemo->aucBytes.data() + sEntry.sEntry.uOffset;
        S_PackMember sMember{sEntry.sName, std::vector<uint8_t>(puc, puc + sEntry.sEntry.uSize)};
        if (fnEdit(sMember.sKey, &sMember.aucData))
            asMembers.push_back(std::move(sMember));
    }
    return PackWriteMembers(std::move(asMembers), sPath, psError);
}

// The bytes of one demo member, or an empty list when the pack has none of that key.
inline std::vector<uint8_t> DemoMember(const std::string& sKey)
{
    std::string sError;
    const S_PackListing* psDemo = DemoListing(&sError);
    if (psDemo != nullptr)
        for (const S_PackListing::Entry& sEntry : psDemo->asEntries)
            if (SameKey(sEntry.sName, sKey)) {
                const uint8_t* puc = psDemo->aucBytes.data() + sEntry.sEntry.uOffset;
                return std::vector<uint8_t>(puc, puc + sEntry.sEntry.uSize);
            }
    return {};
}

}  // namespace damaged_pack
