// packbuild: makes the game's data pack from a folder tree, and lists or extracts packs.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/packbuild/packwrite.h"

namespace {

// Runs one of three commands on a data pack and turns the outcome into an exit code. Building
// gathers a folder into memory and then writes it out; listing and extracting both load the whole
// pack first and work from that. The pack functions give their reason for failing in one error
// string, which goes to stderr with exit code 1.
int Usage(void)
{
    fprintf(stderr,
            "usage: packbuild build <folder> <pack> | list <pack> | extract <pack> <folder>\n");
    return 2;
}

int Fail(const std::string& sError)
{
    fprintf(stderr, "packbuild: %s\n", sError.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string sCommand = argv[1];
    std::string sError;
    if (sCommand == "build" && argc == 4) {
        std::vector<S_PackMember> asMembers;
        // The || stops at the first failure, so sError holds the reason from whichever call
        // failed.
        if (!PackCollectFolder(argv[2], &asMembers, &sError) ||
            !PackWriteMembers(std::move(asMembers), argv[3], &sError))
            return Fail(sError);
        return 0;
    }
    if (sCommand == "list" && argc == 3) {
        S_PackListing sListing;
        if (!PackReadListing(argv[2], &sListing, &sError))
            return Fail(sError);
        for (const S_PackListing::Entry& sItem : sListing.asEntries) {
            printf("%10" PRIu32 " %10" PRIu32 " %s\n", sItem.sEntry.uOffset, sItem.sEntry.uSize,
                   sItem.sName.empty() ? PackDigestHex(sItem.sEntry.aucDigest).c_str()
                                       : sItem.sName.c_str());
        }
        return 0;
    }
    if (sCommand == "extract" && argc == 4) {
        S_PackListing sListing;
        if (!PackReadListing(argv[2], &sListing, &sError) ||
            !PackExtractAll(sListing, argv[3], &sError))
            return Fail(sError);
        return 0;
    }
    // A known command with the wrong number of arguments ends up here too.
    return Usage();
}
