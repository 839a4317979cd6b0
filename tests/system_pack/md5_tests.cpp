/*
 * Checks the MD5 code and the pack keys that are built on it. Md5Hex runs a text through init,
 * update and final, in that order, and returns the digest as hex text. It is first held against
 * known digests and then serves as the yardstick for PackPathDigest, whose key must equal the
 * digest of the lower-cased path after the data root. The last test covers the path lengths that
 * get no key.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/system/pack/pack.h"
#include "tools/packbuild/packwrite.h"

namespace {

std::string Md5Hex(const std::string& sText)
{
    S_Md5Context sContext;
    uint8_t aucDigest[kMd5DigestBytes];
    MD5Init(&sContext);
    MD5Update(&sContext, sText.data(), sText.size());
    MD5Final(aucDigest, &sContext);
    return PackDigestHex(aucDigest);
}

}  // namespace

TEST(Md5, MatchesTheReferenceVectors)
{
    const struct {
        const char* pszText;
        const char* pszDigest;
    } kVectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& v : kVectors)
        EXPECT_EQ(Md5Hex(v.pszText), v.pszDigest) << '"' << v.pszText << '"';
}

TEST(Md5, PiecewiseUpdatesGiveTheWholeDigest)
{
    const std::string sText = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    S_Md5Context sContext;
    uint8_t aucDigest[kMd5DigestBytes];
    MD5Init(&sContext);
    // The 80 characters go in as eleven pieces of 7 and a last one of 3. The tenth piece covers
    // bytes 63 to 69 and so straddles the 64-byte MD5 block, where the context must carry bytes
    // over.
    for (size_t i = 0; i < sText.size(); i += 7)
        MD5Update(&sContext, sText.data() + i, std::min<size_t>(7, sText.size() - i));
    MD5Final(aucDigest, &sContext);
    EXPECT_EQ(PackDigestHex(aucDigest), "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(PackKey, IsTheLowerCasedPathAfterTheDataRoot)
{
    uint8_t aucDigest[kMd5DigestBytes];
    ASSERT_TRUE(PackPathDigest(PACK_DATA_ROOT "\\Configs\\OneDay10.CFG", aucDigest));
    EXPECT_EQ(PackDigestHex(aucDigest), Md5Hex("\\configs\\oneday10.cfg"));

    // Only A to Z are lowered; the root's own text never counts.
    const std::string sOtherRoot(kPackDataRootLength, 'Q');
    // A root of Q's gives the same kind of key because the root is skipped by length and not
    // compared. The bytes C3 84 pass unchanged, while 42 (B) becomes 62 (b).
    ASSERT_TRUE(PackPathDigest((sOtherRoot + "\\configs\\\xc3\x84\x42.cfg").c_str(), aucDigest));
    EXPECT_EQ(PackDigestHex(aucDigest), Md5Hex("\\configs\\\xc3\x84\x62.cfg"));
}

TEST(PackKey, RefusesPathsOutsideTheSupportedLengths)
{
    uint8_t aucDigest[kMd5DigestBytes];
    EXPECT_EQ(PackPathDigest(nullptr, aucDigest), 0);
    EXPECT_EQ(PackPathDigest("short\\path", aucDigest), 0);
    // The root alone has no path after it and is refused.
    EXPECT_EQ(PackPathDigest(PACK_DATA_ROOT, aucDigest), 0);
    // The root has 36 characters, so with the backslash and the x's the length is 36 + 1 +
    // kPackPathBytes - 38, one below kPackPathBytes; one more character is refused.
    const std::string sLongest = PACK_DATA_ROOT + std::string("\\") + std::string(kPackPathBytes - 38, 'x');
    ASSERT_EQ(sLongest.size(), kPackPathBytes - 1);
    EXPECT_EQ(PackPathDigest(sLongest.c_str(), aucDigest), 1);
    EXPECT_EQ(PackPathDigest((sLongest + "x").c_str(), aucDigest), 0);
}
