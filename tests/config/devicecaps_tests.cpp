// The device-capability report: a golden report from a scripted adapter, the program's
// switch, and its failures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "tests/config/config_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Binary mode keeps each CR LF as written, which the comparisons rely on. A file that cannot be
// opened gives an empty text.
std::string ReadAll(const std::filesystem::path& sPath)
{
    std::ifstream sIn(sPath, std::ios::binary);
    std::stringstream sAll;
    sAll << sIn.rdbuf();
    return sAll.str();
}

// The report's adapter: 30 modes (some below 640 x 480, one in a format the tool does not
// name), a full capability record and an identifier.
void UseReportAdapter()
{
    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    S_PlatNullAdapter& sAdapter = sConfig.asAdapters[0];
    // Drops the default modes, so the total is exactly 5 sizes times 6 formats, 30.
    sAdapter.uModeCount = 0;
    const D3DFORMAT aeFormats[] = {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_P8,
                                   (D3DFORMAT)77};
    const uint32_t auSizes[][2] = {{320, 240}, {512, 384}, {640, 480}, {800, 600}, {1024, 768}};
    // The refresh rate is 0 for D3DFMT_P8 and otherwise follows the width: 320 % 3 is 2, giving 60
    // + 30 = 90 Hz, while 640 % 3 and 1024 % 3 are 1, giving 75 Hz.
    for (const uint32_t* puSize : auSizes)
        for (D3DFORMAT eFormat : aeFormats)
            PlatNullConfigAddMode(&sConfig, 0, puSize[0], puSize[1], eFormat == D3DFMT_P8 ? 0 : 60 + 15 * (puSize[0] % 3),
                                  eFormat);
    snprintf(sAdapter.sIdentifier.Driver, sizeof(sAdapter.sIdentifier.Driver), "scripted.drv");
    snprintf(sAdapter.sIdentifier.Description, sizeof(sAdapter.sIdentifier.Description), "Scripted Display Adapter");
    // Four 16-bit parts from the top down: 6, 14, 10 and 2828. The report prints them as Product
    // 6, Version 14:10 and Build 2828.
    sAdapter.sIdentifier.DriverVersion = ((uint64_t)((6u << 16) | 14u) << 32) | ((10u << 16) | 2828u);
    sAdapter.sIdentifier.VendorId = 0x10DE;
    sAdapter.sIdentifier.DeviceId = 0x0110;
    sAdapter.sIdentifier.SubSysId = 0x12345678;
    sAdapter.sIdentifier.Revision = 0xA1;

    D3DCAPS8& c = sAdapter.sCaps;
    // Clears the default capabilities, so a field not set below prints as 0.
    memset(&c, 0, sizeof(c));
    // Every flag field a different mix of set and clear bits.
    uint32_t* apuFlags[] = {&c.Caps2, &c.Caps3, &c.PresentationIntervals, &c.CursorCaps, &c.DevCaps,
                            &c.PrimitiveMiscCaps, &c.RasterCaps, &c.ZCmpCaps, &c.SrcBlendCaps, &c.DestBlendCaps,
                            &c.AlphaCmpCaps, &c.ShadeCaps, &c.TextureCaps, &c.TextureFilterCaps,
                            &c.CubeTextureFilterCaps, &c.VolumeTextureFilterCaps, &c.TextureAddressCaps,
                            &c.VolumeTextureAddressCaps, &c.LineCaps, &c.StencilCaps, &c.FVFCaps, &c.TextureOpCaps,
                            &c.VertexProcessingCaps};
    // A fixed start and a fixed step, wrapping at 32 bits, give the same bits on every run. The
    // golden copy depends on this, and on the order of the fields above.
    uint32_t uPattern = 0x5A3C96E1u;
    for (uint32_t* puField : apuFlags) {
        *puField = uPattern;
        uPattern = uPattern * 1664525u + 1013904223u;
    }
    // Must follow the loop, which has just filled this field and FVFCaps with pattern bits. With
    // exactly these three bits set, the linear filters print YES and the point filters NO.
    c.TextureFilterCaps = D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MINFLINEAR;
    // The 8 lies inside the texture coordinate count mask, so a partly filled mask has to print as
    // YES.
    c.FVFCaps = D3DFVFCAPS_PSIZE | 8;
    // This is the D3DCAPS_READ_SCANLINE bit. The report prints it as the number 131072 and not as
    // YES.
    c.Caps = 0x20000;
    c.MaxTextureWidth = 4096;
    c.MaxTextureHeight = 2048;
    c.MaxVolumeExtent = 256;
    c.MaxTextureRepeat = 8192;
    c.MaxTextureAspectRatio = 4096;
    c.MaxAnisotropy = 16;
    // The floats cover a large value that prints with an exponent, 1e+10, and below it a fraction
    // that must survive, -32768.5.
    c.MaxVertexW = 1e10f;
    c.GuardBandLeft = -1048576.0f;
    c.GuardBandTop = -32768.5f;
    c.GuardBandRight = 1048576.0f;
    c.GuardBandBottom = 0.125f;
    c.ExtentsAdjust = 0.0f;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 4;
    // Must print as 4294967295; a signed conversion would give -1.
    c.MaxActiveLights = 0xFFFFFFFFu;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 255;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 1048575;
    c.MaxVertexIndex = 16777215;
    c.MaxStreams = 16;
    c.MaxStreamStride = 255;
    // The low word holds the major and minor version in a byte each: 0x0101 prints as 1.1, and
    // 0x0104 below as 1.4.
    c.VertexShaderVersion = 0xFFFE0101u;
    c.MaxVertexShaderConst = 96;
    c.PixelShaderVersion = 0xFFFF0104u;
    c.MaxPixelShaderValue = 3.4e38f;
    PlatNullDeviceSetConfig(&sConfig);
}

class DeviceCapsTest : public ConfigFixture {
protected:
    // The model as the dialog has it once Direct3D is ready.
    void Ready(S_ConfigModel* psModel)
    {
        psModel->sTexts.Set(0, "none");
        ConfigSetToolTipTexts(&psModel->sTexts);
        psModel->psD3D = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(psModel->psD3D, nullptr);
        ConfigSetFormatNames(&psModel->sTexts);
    }
    std::filesystem::path Golden() const
    {
        return std::filesystem::path(TestSourceDir()) / "tests" / "config" / "devicecaps_golden.cap";
    }
};

TEST_F(DeviceCapsTest, TheReportMatchesItsGoldenCopy)
{
    // The adapter is scripted before Ready creates the Direct3D object that the report is drawn
    // from.
    UseReportAdapter();
    S_ConfigModel sModel;
    Ready(&sModel);
    // The temporary stream closes with the statement, so the old text is on disk before the report
    // is written. Any tail of it left behind would break the comparison with the golden copy.
    std::ofstream(kConfigCapsFile) << "an older, longer report that the new one replaces entirely\r\n"
                                   << std::string(20000, 'x');
    ASSERT_EQ(ConfigWriteDeviceCaps(&sModel), 1);
    const std::string sReport = ReadAll(kConfigCapsFile);
    // With this variable set, the golden copy is rewritten from the present report, so the
    // comparison right after it holds by itself. The checks further down do not depend on the
    // golden copy and still apply.
    if (getenv("TV_CONFIG_WRITE_GOLDEN"))
        std::ofstream(Golden(), std::ios::binary) << sReport;
    EXPECT_EQ(sReport, ReadAll(Golden()));

    // Every line ends in CR LF, and the pieces the report is read for are there.
    size_t uLines = 0, uModeLines = 0;
    // Steps through the text one line at a time. A last line without LF fails the first assertion.
    // The second makes sure that a character stands before the LF, since the next check reads it.
    for (size_t uAt = 0; uAt < sReport.size();) {
        size_t uEnd = sReport.find('\n', uAt);
        ASSERT_NE(uEnd, std::string::npos);
        ASSERT_GT(uEnd, uAt);
        EXPECT_EQ(sReport[uEnd - 1], '\r') << uLines;
        if (sReport.substr(uAt, uEnd + 1 - uAt).find(" Hz\r\n") != std::string::npos)
            ++uModeLines;
        uAt = uEnd + 1;
        ++uLines;
    }
    // All the modes are listed, including the twelve at 320 x 240 and 512 x 384.
    EXPECT_EQ(uModeLines, 30u);
    // The leading and trailing CR LF make each piece match a whole line, so "Product: 6" cannot be
    // found inside "Product: 60". The unnamed format leaves two spaces between "Format:" and "@".
    for (const char* pszLine : {"\r\nDriver: Scripted Display Adapter: scripted.drv\r\n", "\r\nProduct: 6\r\n",
                                "\r\nVersion: 14:10\r\n", "\r\nBuild: 2828\r\n", "\r\nD3DCAPS_READ_SCANLINE: 131072\r\n",
                                "\r\n320 X 240  Format: D3DFMT_R5G6B5 @ 90 Hz\r\n",
                                "\r\n1024 X 768  Format: D3DFMT_X8R8G8B8 @ 75 Hz\r\n",
                                "\r\n640 X 480  Format:  @ 75 Hz\r\n", "\r\n512 X 384  Format: D3DFMT_P8 @ 0 Hz\r\n",
                                "\r\nD3DPTFILTERCAPS_MIPFLINEAR: YES\r\n", "\r\nD3DPTFILTERCAPS_MIPFPOINT: NO\r\n",
                                "\r\nD3DFVFCAPS_TEXCOORDCOUNTMASK: YES\r\n", "\r\nVertexShaderVersion: 1.1\r\n",
                                "\r\nPixelShaderVersion: 1.4\r\n", "\r\nMaxVertexW: 1e+10\r\n",
                                "\r\nGuardBandTop: -32768.5\r\n", "\r\nMaxActiveLights: 4294967295\r\n"})
        EXPECT_NE(sReport.find(pszLine), std::string::npos) << pszLine;
    // The record does hold a value for this field, 256, but the report has no line for it.
    EXPECT_EQ(sReport.find("MaxVolumeExtent"), std::string::npos);
    // The unnamed format went into the list with an empty text.
    ControlTextNode* psNode = sModel.sTexts.m_pHead;
    // Ends at the entry for format 77 or at the end of the list; the assertion after it must come
    // before the text is read.
    while (psNode && psNode->uKey != 77)
        psNode = psNode->pNext;
    ASSERT_NE(psNode, nullptr);
    EXPECT_STREQ(psNode->szText, "");

    // Written again: only the second report is there.
    ASSERT_EQ(ConfigWriteDeviceCaps(&sModel), 1);
    // The text list already holds the entry for format 77 from the first run, and the second
    // report must come out the same with it there.
    EXPECT_EQ(ReadAll(kConfigCapsFile), sReport);
}

TEST_F(DeviceCapsTest, FailedQueriesPrintZeroedRecords)
{
    UseReportAdapter();
    // Starts from a copy of the scripted record and changes one field, so the identifier and the
    // modes stay as they were.
    S_PlatNullDeviceConfig sConfig = *PlatNullDeviceGetConfig();
    sConfig.asAdapters[0].bCapsFail = 1;
    PlatNullDeviceSetConfig(&sConfig);
    S_ConfigModel sModel;
    Ready(&sModel);
    // A failed capability query does not fail the report: it is written with zeros and the result
    // is still 1.
    ASSERT_EQ(ConfigWriteDeviceCaps(&sModel), 1);
    const std::string sReport = ReadAll(kConfigCapsFile);
    EXPECT_NE(sReport.find("\r\nD3DCAPS_READ_SCANLINE: 0\r\n"), std::string::npos);
    EXPECT_NE(sReport.find("\r\nMaxTextureWidth: 0\r\nMaxTextureHeight: 0\r\n"), std::string::npos);
    EXPECT_NE(sReport.find("\r\nVertexShaderVersion: 0.0\r\n"), std::string::npos);
    // Every flag bit is clear, so no line can say YES.
    EXPECT_EQ(sReport.find("YES"), std::string::npos);
    // The identifier is queried apart from the capabilities and still prints its scripted values.
    EXPECT_NE(sReport.find("\r\nProduct: 6\r\n"), std::string::npos);
}

TEST_F(DeviceCapsTest, WithoutAnAdapterOrAWritableFileNothingIsWritten)
{
    // Ready has not been called yet, so the model has no Direct3D object for the first attempt.
    S_ConfigModel sModel;
    // The report's name is relative to the current folder, where another test may have left one.
    // Without the removal, the check that no file exists would say nothing about this call.
    std::filesystem::remove(kConfigCapsFile);
    // Only one capture can be open at a time, so each is closed by GetCapturedStderr before the
    // next begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ConfigWriteDeviceCaps(&sModel), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no Direct3D device"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(kConfigCapsFile));
    Ready(&sModel);
    // A folder already bearing the report's name makes opening it for writing fail whatever rights
    // the user has.
    std::filesystem::create_directories("blocked/CricketDeviceCaps.cap");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ConfigWriteDeviceCapsTo(&sModel, "blocked/CricketDeviceCaps.cap"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

// The program with --write-device-caps in a folder of its own, without a display.
struct ProgramRun {
    // Stays -1 when the program was not run or did not end by a normal exit, so it cannot be taken
    // for success.
    int iExit = -1;
    std::string sStderr;
    std::string sReport;
    bool bWritten = false;
};

// Without TV_BUILD_DIR nothing is started and the defaults come back.
ProgramRun RunProgram(const std::filesystem::path& sFolder, const char* pszDevice)
{
    ProgramRun sRun;
    const char* pszBuild = getenv("TV_BUILD_DIR");
    if (!pszBuild)
        return sRun;
    // The report goes to the current folder, hence the cd. The error text goes to the folder
    // above, so the given folder holds only what the program itself wrote. The quotes keep paths
    // with spaces in one piece.
    std::string sCommand = "cd '" + sFolder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY TV_DEVICE=" + pszDevice +
                           " '" + pszBuild + "/TarnvaleConfig' --write-device-caps 2> ../caps_stderr.log";
    int iStatus = system(sCommand.c_str());
    // system returns a wait status and not the exit code, so it has to be decoded first.
    sRun.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    // Runs in sibling folders share this log, and each overwrites it, so it is read before the
    // next one starts.
    sRun.sStderr = ReadAll(sFolder.parent_path() / "caps_stderr.log");
    // A folder of that name does not count as a report, which a plain test for existence would not
    // tell.
    sRun.bWritten = std::filesystem::is_regular_file(sFolder / kConfigCapsFile);
    if (sRun.bWritten)
        sRun.sReport = ReadAll(sFolder / kConfigCapsFile);
    return sRun;
}

TEST_F(DeviceCapsTest, TheProgramsSwitchWritesTheReportWithoutADisplay)
{
    std::filesystem::path sFolder = m_Home / "empty";
    std::filesystem::create_directories(sFolder);
    ProgramRun sRun = RunProgram(sFolder, "null");
    EXPECT_EQ(sRun.iExit, 0) << sRun.sStderr;
    ASSERT_TRUE(sRun.bWritten);
    EXPECT_EQ(sRun.sStderr, "");
    size_t uModes = 0;
    for (size_t uAt = sRun.sReport.find(" Hz\r\n"); uAt != std::string::npos; uAt = sRun.sReport.find(" Hz\r\n", uAt + 1))
        ++uModes;
    // The program is a process of its own and does not see an adapter scripted in this one. It
    // reports the null device's default modes, not the 30 used above.
    EXPECT_EQ(uModes, 18u);
    // The filter lines follow the profile's bits.
    S_PlatNullDeviceConfig sProfile;
    // The same defaults are fetched here to learn which bits the other process should have
    // printed.
    PlatNullDeviceDefaultConfig(&sProfile);
    const uint32_t uFilters = sProfile.asAdapters[0].sCaps.TextureFilterCaps;
    // Makes sure that the YES expected below really follows from the profile.
    ASSERT_NE(uFilters & D3DPTFILTERCAPS_MIPFLINEAR, 0u);
    EXPECT_NE(sRun.sReport.find("Texture Filter Caps:\r\n-----------------------\r\n\r\n"), std::string::npos);
    const size_t uSection = sRun.sReport.find("Texture Filter Caps:");
    // Cut down to this one section, because the cube texture section after it can name the same
    // filter flags with other answers.
    const std::string sSection = sRun.sReport.substr(uSection, sRun.sReport.find("Cube Texture", uSection) - uSection);
    EXPECT_NE(sSection.find("D3DPTFILTERCAPS_MIPFLINEAR: YES\r\n"), std::string::npos);
    // The expected answer is taken from the profile's own bit, so this holds whether or not the
    // default adapter has the filter.
    EXPECT_NE(sSection.find(std::string("D3DPTFILTERCAPS_MAGFANISOTROPIC: ") +
                            ((uFilters & D3DPTFILTERCAPS_MAGFANISOTROPIC) ? "YES" : "NO")),
              std::string::npos);

    // No Direct3D: nothing written, the reason said, a failure exit.
    std::filesystem::path sNone = m_Home / "none";
    std::filesystem::create_directories(sNone);
    ProgramRun sNoDevice = RunProgram(sNone, "none");
    EXPECT_NE(sNoDevice.iExit, 0);
    EXPECT_FALSE(sNoDevice.bWritten);
    EXPECT_NE(sNoDevice.sStderr.find("no Direct3D device"), std::string::npos) << sNoDevice.sStderr;

    // A folder where the report cannot be made (its name is taken by a folder).
    std::filesystem::path sBlocked = m_Home / "blocked";
    // The program is run inside sBlocked, where a folder already has the report's name.
    std::filesystem::create_directories(sBlocked / kConfigCapsFile);
    ProgramRun sCannot = RunProgram(sBlocked, "null");
    EXPECT_NE(sCannot.iExit, 0);
    EXPECT_NE(sCannot.sStderr.find("cannot write"), std::string::npos) << sCannot.sStderr;
}

}  // namespace
