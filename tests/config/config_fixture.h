// Shared by the configuration tool's tests: a documents folder of the test's own, ini files
// written and read back, and the null adapter scripted in-process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "platform/device/device.h"

// The adapter's modes, in enumeration order.
struct ConfigTestMode {
    uint32_t uWidth, uHeight, uRefresh;
    D3DFORMAT eFormat;
};

// Builds the record from the defaults and replaces adapter 0's modes with those given, in their
// order; an empty list leaves it without modes. Nothing takes effect until the whole record is set
// at the end.
inline void ConfigUseAdapter(const std::vector<ConfigTestMode>& asModes, bool bDisplayModeFails = false)
{
    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    sConfig.asAdapters[0].uModeCount = 0;
    for (const ConfigTestMode& sMode : asModes)
        PlatNullConfigAddMode(&sConfig, 0, sMode.uWidth, sMode.uHeight, sMode.uRefresh, sMode.eFormat);
    sConfig.asAdapters[0].bDisplayModeFail = bDisplayModeFails ? 1 : 0;
    PlatNullDeviceSetConfig(&sConfig);
}

// Gives each test a home folder named after its suite and its own name, emptied beforehand, so
// leftovers of an earlier run are not seen.
class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const ::testing::TestInfo* psInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Home = fs::current_path() / (std::string(psInfo->test_suite_name()) + "." + psInfo->name());
        fs::remove_all(m_Home);
        fs::create_directories(m_Home / "Documents");
        setenv("HOME", m_Home.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (m_Home / "Documents").c_str(), 1);
        setenv("TV_DEVICE", "null", 1);
        unsetenv("TV_DEVICE_FAIL");
        // The scripted adapter outlives a test, so it is reset both here and in TearDown.
        PlatNullDeviceResetConfig();
        ConfigTestFailTextNodes(false);
    }
    void TearDown() override
    {
        PlatNullDeviceResetConfig();
        setenv("TV_DEVICE", "null", 1);
    }

    // SetUp makes only the Documents folder above this one, so a test that does not call WriteIni
    // starts without it.
    std::filesystem::path Folder() const { return m_Home / "Documents" / "Quillary" / "Tarnvale Demo"; }
    std::filesystem::path Ini() const { return Folder() / "TarnvaleDemo.ini"; }

    void WriteIni(const std::string& sText) const
    {
        std::filesystem::create_directories(Folder());
        // Binary mode keeps the line ends as given, and the temporary stream closes with the
        // statement, so the file is complete on return.
        std::ofstream(Ini(), std::ios::binary) << sText;
    }
    std::string ReadIni() const
    {
        // A missing file reads as an empty text.
        std::ifstream sIn(Ini(), std::ios::binary);
        std::stringstream sAll;
        sAll << sIn.rdbuf();
        return sAll.str();
    }

    std::filesystem::path m_Home;
};
