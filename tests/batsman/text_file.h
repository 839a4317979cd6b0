// A configuration file held in a test string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/batsman/batsman.h"

// The file record points into this object's own bytes, so it must not outlive the object. Empty
// text gives a null pointer and size 0.
class TestCfgFile {
public:
    explicit TestCfgFile(const std::string& sText) : m_aucData(sText.begin(), sText.end())
    {
        m_sFile.uSize = (uint32_t)m_aucData.size();
        m_sFile.pData = m_aucData.empty() ? nullptr : m_aucData.data();
    }
    const S_CfgFile* Get() const { return &m_sFile; }

private:
    std::vector<uint8_t> m_aucData;
    S_CfgFile m_sFile;
};
