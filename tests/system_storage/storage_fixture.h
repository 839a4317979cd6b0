// A fresh documents folder per test, a small valid database, and helpers to look at files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/storage/storage.h"
#include "platform/storage/storage.h"
#include "tests/system_storage/services_double.h"

namespace fs = std::filesystem;

// Fills the live database with three players, two of them in team 0's squad.
inline void MakeTestDatabase(void)
{
    memset(PlayerDbGetTable(), 0, kPlayerDbPlayersSize);
    memset(TeamListGetTable(), 0, kPlayerDbListsSize);
    PlayerDbClear();
    TeamListResetAll();
    for (int iId = 1; iId <= 3; ++iId) {
        CRICKETPLAYER sPlayer;
        memset(&sPlayer, 0, sizeof(sPlayer));
        sPlayer.m_usId = static_cast<uint16_t>(iId);
        snprintf(sPlayer.m_szName, sizeof(sPlayer.m_szName), "Player %d", iId);
        PlayerDbStore(iId, &sPlayer);
    }
    TeamListGetById(0)->m_ausSquad[0] = 1;
    TeamListGetById(0)->m_ausSquad[1] = 2;
}

inline std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const void* pData, size_t uSize)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
}

class StorageTest : public ::testing::Test {
protected:
    fs::path m_docs;

    void SetUp() override
    {
        static int s_iNext = 0;
        m_docs = fs::current_path() / ("docs" + std::to_string(s_iNext++));
        fs::remove_all(m_docs);
        fs::create_directories(m_docs);
        setenv("XDG_DOCUMENTS_DIR", m_docs.c_str(), 1);
        PlatStorageClearFaults();
        StorageDoublesReset();
        MakeTestDatabase();
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        ASSERT_EQ(MemcardInit(), 0);
    }
    void TearDown() override { PlatStorageClearFaults(); }

    fs::path Base() const { return m_docs / "Quillary" / "Tarnvale"; }
    fs::path UserDir(const std::string& sName) const { return Base() / ("user-" + sName); }

    // Creates a user through the whole flow, answering yes.
    void CreateUser(const char* pszName)
    {
        ASSERT_EQ(UserCreateProfile(pszName), 1) << pszName;
        StorageDoubles().asPrompts.clear();
    }
    // Every file left in a folder (no temporary files among them, for instance).
    static std::vector<std::string> FilesIn(const fs::path& dir)
    {
        std::vector<std::string> as;
        for (const auto& e : fs::directory_iterator(dir))
            as.push_back(e.path().filename().string());
        std::sort(as.begin(), as.end());
        return as;
    }
};
