// Reads the ini file of the game. The three paths default to the working directory, so a
// game started from its own folder finds its Data folder with no ini file at all.
#include "lib/system/settings/settings.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "platform/ini/ini.h"
#include "platform/os/os.h"

namespace {

constexpr size_t kDocumentsBytes = 512;
constexpr size_t kWorkingDirBytes = 512;
constexpr uint32_t kSettingsLogColour = 0xff0000;

const char* const kIniSubFolder = kSettingsIniFolder;
const char* const kGameSection = "Game Options";
const char* const kDisplaySection = kSettingsDisplaySection;

char s_szRootPath[kSettingsPathBytes];
char s_szPackFile[kSettingsPathBytes];
char s_szSoundsPath[kSettingsPathBytes];

void GetWorkingDir(char* pszOut, size_t uOutSize)
{
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    pszOut[0] = '\0';
    if (ec)
        return;
    const std::string& native = cwd.native();
    size_t uLen = native.size() < uOutSize - 1 ? native.size() : uOutSize - 1;
    memcpy(pszOut, native.data(), uLen);
    pszOut[uLen] = '\0';
}

// Reads one path key with the working directory + tail as its default.
void ReadPathKey(const char* pszKey, const char* pszTail, char* pszOut, const char* pszIni)
{
    char szWorking[kWorkingDirBytes];
    GetWorkingDir(szWorking, sizeof(szWorking));
    char szDefault[kWorkingDirBytes + 64];
    snprintf(szDefault, sizeof(szDefault), "%s%s", szWorking, pszTail);
    size_t uLen = PlatIniGetString(kGameSection, pszKey, szDefault, pszOut, kSettingsPathBytes, pszIni);
    if (uLen == kSettingsPathBytes - 1)
        LogPrintf("(SettingsLoadIni) : %s may be cut to %d characters\n", pszKey, (int)uLen);
}

int ReadInt(const char* pszSection, const char* pszKey, int iDefault, const char* pszIni)
{
    return PlatIniGetInt(pszSection, pszKey, iDefault, pszIni);
}

}  // namespace

int SettingsLoadIni(const char* pszFileName)
{
    // A missing documents folder names a folder where no ini file is found, so every
    // setting takes its default.
    char szDocuments[kDocumentsBytes];
    if (!PlatGetDocumentsFolder(szDocuments, sizeof(szDocuments)))
        snprintf(szDocuments, sizeof(szDocuments), "Error");

    char szIni[kDocumentsBytes + 256];
    snprintf(szIni, sizeof(szIni), "%s\\%s\\%s", szDocuments, kIniSubFolder, pszFileName ? pszFileName : "");
    LogPrintfColour(kSettingsLogColour, "%s", szIni);
    // A name that is a folder, a FIFO or anything else but a readable ini file gives the
    // defaults, as no file does; unlike no file, it is worth a word.
    if (PlatIniFileState(szIni) < 0)
        LogPrintf("Error : (SettingsLoadIni) : %s is not a readable settings file, the defaults are used\n", szIni);

    ReadPathKey("RootPath", "\\Data\\", s_szRootPath, szIni);
    ReadPathKey("PackFile", "\\Data\\cricket_pc.gob", s_szPackFile, szIni);
    ReadPathKey("Sounds", "\\Data\\SND_PC.PAK", s_szSoundsPath, szIni);
    LogPrintfColour(kSettingsLogColour, "SOUNDPATH: %s", s_szSoundsPath);

    // Stored truncated to each member's width, as the block is laid out.
    S_GameSettings* psSettings = &theGame()->Settings;
    psSettings->BufferWidth = (uint16_t)ReadInt(kDisplaySection, "BufferWidth", 640, szIni);
    psSettings->BufferHeight = (uint16_t)ReadInt(kDisplaySection, "BufferHeight", 480, szIni);
    psSettings->BufferDepth = (uint16_t)ReadInt(kDisplaySection, "BufferDepth", 16, szIni);
    psSettings->Frequency = (uint16_t)ReadInt(kDisplaySection, "Frequency", 75, szIni);
    psSettings->Gamma = (uint16_t)ReadInt(kDisplaySection, "Gamma", 23000, szIni);
    psSettings->TextureFilter = ReadInt(kDisplaySection, "TextureFilter", 1, szIni);
    psSettings->Shadows = ReadInt(kDisplaySection, "Shadows", 2, szIni);
    psSettings->LOD = ReadInt(kDisplaySection, "LOD", 0, szIni);
    psSettings->Shading = ReadInt(kDisplaySection, "Shading", 1, szIni);
    psSettings->Weather = ReadInt(kDisplaySection, "Weather", 1, szIni);
    psSettings->Crowd = ReadInt(kDisplaySection, "Crowd", 0, szIni);
    psSettings->Pitch = ReadInt(kDisplaySection, "Pitch", 1, szIni);
    psSettings->Antialiasing = ReadInt(kDisplaySection, "Antialiasing", 0, szIni);
    psSettings->WindowX = (uint16_t)ReadInt(kDisplaySection, "WindowX", 200, szIni);
    psSettings->WindowY = (uint16_t)ReadInt(kDisplaySection, "WindowY", 240, szIni);
    psSettings->Refresh = (uint16_t)ReadInt(kDisplaySection, "Refresh", 0, szIni);
    psSettings->VideoScreens = ReadInt(kDisplaySection, "VideoScreens", 1, szIni);
    psSettings->MouseOff = ReadInt(kGameSection, "MouseOff", 1, szIni);
    return 0;
}

const char* SettingsGetRootPath(void)
{
    return s_szRootPath;
}

const char* SettingsGetPackFile(void)
{
    return s_szPackFile;
}

const char* SettingsGetSoundsPath(void)
{
    return s_szSoundsPath;
}
