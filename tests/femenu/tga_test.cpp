// The TGA reader and the texture loader on files the test writes into a folder of its own:
// row order by the y origin, alpha, run-length packets against raw pixels, the refused
// types and sizes, damaged files, and the generated bat pictures of the demo pack.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/femenu/menu_engine_fixture.h"
#include "lib/system/pack/pack.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct S_TgaSpec {
    uint8_t ucIdLength = 0;
    uint8_t ucType = 2;
    uint16_t usYOrigin = 0;
    uint16_t usWidth = 2;
    uint16_t usHeight = 2;
    uint8_t ucDepth = 24;
};

std::vector<uint8_t> TgaHeader(const S_TgaSpec& s)
{
    std::vector<uint8_t> a(18, 0);
    a[0] = s.ucIdLength;
    a[2] = s.ucType;
    a[10] = (uint8_t)(s.usYOrigin & 0xFF), a[11] = (uint8_t)(s.usYOrigin >> 8);
    a[12] = (uint8_t)(s.usWidth & 0xFF), a[13] = (uint8_t)(s.usWidth >> 8);
    a[14] = (uint8_t)(s.usHeight & 0xFF), a[15] = (uint8_t)(s.usHeight >> 8);
    a[16] = s.ucDepth;
    for (int i = 0; i < s.ucIdLength; ++i)
        a.push_back((uint8_t)('A' + i % 26));
    return a;
}

// The file's pixel of (x, y) in file order, B, G, R[, A]: distinct for every place.
std::vector<uint8_t> FilePixel(int x, int y, int iBytes)
{
    std::vector<uint8_t> a = {(uint8_t)(10 + x), (uint8_t)(100 + y), (uint8_t)(200 + x + y)};
    if (iBytes == 4)
        a.push_back((uint8_t)(50 + 10 * y + x));
    return a;
}

class TgaTest : public MenuEngineTest {
protected:
    void SetUp() override
    {
        MenuEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_sFolder = fs::absolute("tga_test_" + std::to_string(getpid())).string();
        fs::remove_all(m_sFolder);
        fs::create_directories(m_sFolder);
    }
    void TearDown() override
    {
        fs::remove_all(m_sFolder);
        MenuEngineTest::TearDown();
    }
    // Writes <folder>/<name>.tga; answers the name to read it by (without ".tga").
    std::string Write(const std::string& sName, const std::vector<uint8_t>& aBytes)
    {
        std::ofstream out(m_sFolder + "/" + sName + ".tga", std::ios::binary);
        out.write((const char*)aBytes.data(), (std::streamsize)aBytes.size());
        return m_sFolder + "/" + sName;
    }
    // A whole raw file: the header and every pixel in file order.
    std::string WriteRaw(const std::string& sName, const S_TgaSpec& s)
    {
        std::vector<uint8_t> a = TgaHeader(s);
        for (int y = 0; y < s.usHeight; ++y)
            for (int x = 0; x < s.usWidth; ++x)
                for (uint8_t b : FilePixel(x, y, s.ucDepth / 8))
                    a.push_back(b);
        return Write(sName, a);
    }
    static const uint8_t* Pixel(const RwImage* p, int x, int y)
    {
        return p->pPixels + (size_t)y * (size_t)p->iStride + (size_t)x * 4;
    }
    // The image's pixel equals file pixel (fx, fy) turned into R, G, B, A.
    static bool Holds(const RwImage* p, int x, int y, int fx, int fy, int iBytes)
    {
        const std::vector<uint8_t> f = FilePixel(fx, fy, iBytes);
        const uint8_t* q = Pixel(p, x, y);
        return q[0] == f[2] && q[1] == f[1] && q[2] == f[0] && q[3] == (iBytes == 4 ? f[3] : 255);
    }

    std::string m_sFolder;
};

TEST_F(TgaTest, A24BitFileWithYOriginZeroIsTurnedOverWithAlpha255)
{
    S_TgaSpec s;
    s.usWidth = 3, s.usHeight = 4;
    const std::string sName = WriteRaw("flip24", s);
    int32_t aiSize[2] = {0, 0};
    RwImage* p = FeReadTga(sName.c_str(), aiSize);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(aiSize[0], 3);
    EXPECT_EQ(aiSize[1], 4);
    EXPECT_EQ(p->iDepth, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(Holds(p, x, y, x, 3 - y, 3)) << x << "," << y;
    RwImageDestroy(p);
}

TEST_F(TgaTest, A32BitFileWithYOriginAtItsHeightKeepsItsRowsAndAlpha)
{
    S_TgaSpec s;
    s.ucDepth = 32, s.usWidth = 2, s.usHeight = 3, s.usYOrigin = 3, s.ucIdLength = 5;
    RwImage* p = FeReadTga(WriteRaw("keep32", s).c_str(), nullptr);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_TRUE(Holds(p, x, y, x, y, 4)) << x << "," << y;
    RwImageDestroy(p);
}

TEST_F(TgaTest, OtherTypesAndDepthsAreRefusedButTheirSizeIsReported)
{
    const struct {
        uint8_t ucType, ucDepth;
    } asCases[] = {{1, 24}, {3, 24}, {9, 32}, {2, 16}, {10, 8}};
    for (const auto& c : asCases) {
        S_TgaSpec s;
        s.ucType = c.ucType, s.ucDepth = c.ucDepth, s.usWidth = 7, s.usHeight = 9;
        int32_t aiSize[2] = {0, 0};
        m_sLog.Take();
        EXPECT_EQ(FeReadTga(WriteRaw("other", s).c_str(), aiSize), nullptr) << (int)c.ucType;
        EXPECT_EQ(aiSize[0], 7);
        EXPECT_EQ(aiSize[1], 9);
        EXPECT_EQ(Logged("FeReadTga"), 0) << "nothing logged for a type or depth not taken";
    }
    m_sLog.Take();
    EXPECT_EQ(FeReadTga((m_sFolder + "/missing").c_str(), nullptr), nullptr);
    EXPECT_EQ(Logged("FeReadTga"), 0);
}

TEST_F(TgaTest, RunLengthPacketsAcrossARowBoundaryEqualTheRawImage)
{
    for (uint8_t ucDepth : {24, 32}) {
        const int iBytes = ucDepth / 8;
        // A 4 x 3 image whose rows 0 and 1 end and begin with one repeated pixel.
        S_TgaSpec s;
        s.ucDepth = ucDepth, s.usWidth = 4, s.usHeight = 3, s.usYOrigin = 3;
        std::vector<std::vector<uint8_t>> aPixels;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                aPixels.push_back(FilePixel(x, y, iBytes));
        for (int i = 2; i < 6; ++i)
            aPixels[i] = aPixels[2];
        std::vector<uint8_t> aRaw = TgaHeader(s);
        for (const auto& p : aPixels)
            aRaw.insert(aRaw.end(), p.begin(), p.end());
        S_TgaSpec sRle = s;
        sRle.ucType = 10;
        std::vector<uint8_t> aRle = TgaHeader(sRle);
        aRle.push_back(0x01);  // two raw pixels
        for (int i = 0; i < 2; ++i)
            aRle.insert(aRle.end(), aPixels[i].begin(), aPixels[i].end());
        aRle.push_back(0x83);  // one pixel four times, across the row boundary
        aRle.insert(aRle.end(), aPixels[2].begin(), aPixels[2].end());
        aRle.push_back(0x05);  // six raw pixels
        for (int i = 6; i < 12; ++i)
            aRle.insert(aRle.end(), aPixels[i].begin(), aPixels[i].end());
        RwImage* pRaw = FeReadTga(Write("raw", aRaw).c_str(), nullptr);
        RwImage* pRle = FeReadTga(Write("rle", aRle).c_str(), nullptr);
        ASSERT_TRUE(pRaw != nullptr && pRle != nullptr);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(memcmp(Pixel(pRaw, 0, y), Pixel(pRle, 0, y), 16), 0) << (int)ucDepth << " row " << y;
        RwImageDestroy(pRaw);
        RwImageDestroy(pRle);
    }
}

TEST_F(TgaTest, DamagedFilesAreRefusedOrCutWithALogLine)
{
    // Sides of 0 or above 4,096: refused before anything is allocated.
    for (uint16_t usWidth : {0, 4097, 65535}) {
        S_TgaSpec s;
        s.usWidth = usWidth, s.usHeight = 1;
        m_sLog.Take();
        int32_t aiSize[2] = {0, 0};
        EXPECT_EQ(FeReadTga(Write("big", TgaHeader(s)).c_str(), aiSize), nullptr) << usWidth;
        EXPECT_EQ(aiSize[0], usWidth);
        EXPECT_EQ(Logged("(FeReadTga)"), 1) << usWidth;
    }
    // An image ID longer than the file.
    S_TgaSpec sId;
    sId.ucIdLength = 40;
    std::vector<uint8_t> aShortId = TgaHeader(sId);
    aShortId.resize(18 + 10);
    m_sLog.Take();
    EXPECT_EQ(FeReadTga(Write("shortid", aShortId).c_str(), nullptr), nullptr);
    EXPECT_EQ(Logged("(FeReadTga) : the image ID"), 1);
    // Shorter than a header.
    EXPECT_EQ(FeReadTga(Write("stub", {1, 2, 3}).c_str(), nullptr), nullptr);

    // A raw body that ends early: the rest of the image stays 0.
    S_TgaSpec sBody;
    sBody.usWidth = 2, sBody.usHeight = 2, sBody.usYOrigin = 2;
    std::vector<uint8_t> aBody = TgaHeader(sBody);
    for (int i = 0; i < 3 * 3; ++i)
        aBody.push_back(0x40);
    m_sLog.Take();
    RwImage* p = FeReadTga(Write("shortbody", aBody).c_str(), nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Pixel(p, 0, 1)[0], 0x40);
    EXPECT_EQ(Pixel(p, 1, 1)[0], 0) << "unfilled";
    EXPECT_EQ(Pixel(p, 1, 1)[3], 255) << "24-bit pixels are opaque";
    EXPECT_EQ(Logged("(FeReadTga) : the file ends"), 1);
    RwImageDestroy(p);

    // A run-length packet past the image's end is cut; a 32-bit run-length file with an ID
    // is read right, with the reader's note.
    S_TgaSpec sRle;
    sRle.ucType = 10, sRle.ucDepth = 32, sRle.usWidth = 2, sRle.usHeight = 1, sRle.ucIdLength = 3;
    std::vector<uint8_t> aRle = TgaHeader(sRle);
    aRle.insert(aRle.end(), {0xFF, 1, 2, 3, 4, 0x80, 9, 9, 9, 9});
    m_sLog.Take();
    p = FeReadTga(Write("rlecut", aRle).c_str(), nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Pixel(p, 1, 0)[0], 3);
    EXPECT_EQ(Pixel(p, 1, 0)[3], 4);
    EXPECT_EQ(Logged("Error : Id length not taken into account!!!!!!"), 1);
    RwImageDestroy(p);

    // A name that with ".tga" is over 255 characters.
    const std::string sLong(252, 'n');
    m_sLog.Take();
    EXPECT_EQ(FeReadTga(sLong.c_str(), nullptr), nullptr);
    EXPECT_EQ(Logged("(FeReadTga) : the name"), 1);
}

TEST_F(TgaTest, TheGeneratedBatPicturesReadAsUprightTextures)
{
    // Out of the demo pack into the folder, as the kit's loading copies them.
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    ASSERT_EQ(hpf_install(sPack.c_str()), 1) << sPack;
    fs::create_directories(m_sFolder + "/Bats");
    for (int n : {1, 17, 34}) {
        char szEntry[128];
        snprintf(szEntry, sizeof(szEntry), "%s\\Bats\\bat%02d.tga", PACK_DATA_ROOT, n);
        S_HpfFile* psEntry = hpf_open(szEntry, "rb");
        ASSERT_NE(psEntry, nullptr) << szEntry;
        std::vector<uint8_t> aBytes(psEntry->uSize);
        ASSERT_EQ(hpf_read(aBytes.data(), 1, aBytes.size(), psEntry), aBytes.size());
        hpf_close(psEntry);
        char szName[32];
        snprintf(szName, sizeof(szName), "Bats/bat%02d", n);
        Write(szName, aBytes);
    }
    hpf_shutdown();
    for (int n : {1, 17, 34}) {
        char szName[32];
        snprintf(szName, sizeof(szName), "/Bats/bat%02d", n);
        const std::string sName = m_sFolder + szName;
        RwTexture* pTexture = FeReadTexture(sName.c_str());
        ASSERT_NE(pTexture, nullptr) << n;
        EXPECT_STREQ(RwTextureGetName(pTexture), szName + 6);
        RwRaster* pRaster = RwTextureGetRaster(pTexture);
        EXPECT_EQ(RwRasterGetWidth(pRaster), 32);
        EXPECT_EQ(RwRasterGetHeight(pRaster), 128);
        RwTextureDestroy(pTexture);
        // The handle's grip is at the top (its rings: every other pair of rows at 0.8), the
        // willow below.
        RwImage* p = FeReadTga(sName.c_str(), nullptr);
        ASSERT_NE(p, nullptr);
        const uint8_t* pucRing = Pixel(p, 5, 0);
        const uint8_t* pucDark = Pixel(p, 5, 2);
        EXPECT_EQ(pucDark[0], (int)(pucRing[0] * 0.8f)) << n;
        EXPECT_EQ(pucDark[2], (int)(pucRing[2] * 0.8f)) << n;
        const uint8_t* pucBlade = Pixel(p, 3, 100);
        EXPECT_GE(pucBlade[0], 200) << n;
        EXPECT_GE(pucBlade[1], 172) << n;
        EXPECT_EQ(pucBlade[3], 255) << n;
        RwImageDestroy(p);
    }
    EXPECT_EQ(FeReadTexture((m_sFolder + "/Bats/bat99").c_str()), nullptr);
}

}  // namespace
