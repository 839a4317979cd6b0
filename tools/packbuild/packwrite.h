// Making and reading data packs outside the game: the build's packer, and the listing and
// extraction of a pack. Packs are deterministic: the same files always give the same bytes.
//
// What the packer writes: members in the order of their lower-cased keys, each starting
// on a 2,048-byte boundary; the index; then, in the gap the game's reader skips, every
// member's key (its original letter case, zero-terminated, in index order) so that a pack
// can be listed and extracted by name. A name counts only when its digest matches its
// entry, so packs made elsewhere list by digest instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"

constexpr uint32_t kPackMemberAlignment = 2048;

struct S_PackMember {
    std::string sKey;               // "\Frontend\cricket.0.0.10.0.cdf": relative, backslashes
    std::vector<uint8_t> aucData;
};

// Writes the members as a pack. Refuses (false, with the reason) keys that are empty, do
// not start with a backslash, are too long for the game's paths, or collide when lower-cased.
bool PackWriteMembers(std::vector<S_PackMember> asMembers, const std::string& sPackPath,
                      std::string* psError);

// Every regular file under sFolder becomes a member keyed by its relative path.
bool PackCollectFolder(const std::string& sFolder, std::vector<S_PackMember>* pasMembers,
                       std::string* psError);

struct S_PackListing {
    struct Entry {
        S_PackEntry sEntry;
        std::string sName;  // empty when the pack does not name it
    };
    std::vector<Entry> asEntries;
    std::vector<uint8_t> aucBytes;  // the whole pack
};

// Reads and checks a pack the way the game does (trailer, index, entries within the file).
bool PackReadListing(const std::string& sPackPath, S_PackListing* psListing, std::string* psError);

// A key made of safe folder and file names only (no empty, "." or ".." parts), so that it
// can become a path below an extraction folder.
bool PackKeyIsSafe(const std::string& sKey);

// Writes every member under sFolder: named ones at their relative paths, others as
// <digest>.bin. Returns false on the first file that cannot be written.
bool PackExtractAll(const S_PackListing& sListing, const std::string& sFolder, std::string* psError);

std::string PackDigestHex(const uint8_t aucDigest[kMd5DigestBytes]);
