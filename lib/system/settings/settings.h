// Settings: the ini file in the user's documents folder, read once at start-up into the
// game record's settings block (theGame()->Settings) and three path strings. The game never
// writes the file; the configuration tool writes its display keys.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the ini file lies: <documents>\Quillary\Tarnvale Demo\TarnvaleDemo.ini.
constexpr const char* kSettingsIniFolder = "Quillary\\Tarnvale Demo";
constexpr const char* kSettingsIniFile = "TarnvaleDemo.ini";

// The section "Display Options", one definition for the game that reads it and the
// configuration tool that writes it. The tool writes these ten keys, in this order, and no
// other; the game also reads Frequency, Shading, Weather, Crowd, Antialiasing, WindowX and
// WindowY of the section, and the section "Game Options", which the tool never touches.
constexpr const char* kSettingsDisplaySection = "Display Options";
constexpr const char* kSettingsDisplayWritten[] = {"BufferWidth", "BufferHeight", "BufferDepth",   "Refresh", "Gamma",
                                                   "VideoScreens", "Shadows",    "LOD", "TextureFilter", "Pitch"};
constexpr size_t kSettingsDisplayWrittenCount = sizeof(kSettingsDisplayWritten) / sizeof(kSettingsDisplayWritten[0]);

// Capacity of each path string, terminator included; longer values are cut.
constexpr size_t kSettingsPathBytes = 260;

// The ini block of the game record, in this member order.
struct S_GameSettings {
    uint16_t BufferWidth;
    uint16_t BufferHeight;
    uint16_t BufferDepth;
    uint16_t WindowX;
    uint16_t WindowY;
    uint16_t Frequency;   // kept; nothing reads it
    uint16_t Gamma;       // the engine's gamma is Gamma / 16384
    uint16_t Refresh;     // refresh rate asked for with the video mode; 0 the device's default
    int32_t TextureFilter;
    int32_t Shadows;      // 0 off, 1 simple, 2 complex
    int32_t LOD;
    int32_t iUnused;      // not set from the ini
    int32_t Antialiasing; // kept; nothing reads it
    int32_t Shading;
    int32_t Weather;
    int32_t Pitch;
    int32_t Crowd;
    int32_t MouseOff;
    int32_t VideoScreens;
};

static_assert(sizeof(S_GameSettings) == 8 * 2 + 11 * 4, "S_GameSettings packs without padding");
static_assert(offsetof(S_GameSettings, TextureFilter) == 16, "the int block follows the eight u16");
static_assert(offsetof(S_GameSettings, VideoScreens) == 56, "S_GameSettings member order");

// Reads <documents>\Quillary\Tarnvale Demo\<pszFileName> into the settings block and the
// path strings; every key missing from the file (or a missing file) takes its default.
// Returns 0.
int SettingsLoadIni(const char* pszFileName);

// The data folder read from disk rather than from the pack (default: working directory
// + "\Data\"), the data pack, and the sound pack. Game paths; backslashes as written.
const char* SettingsGetRootPath(void);
// A file below the data folder: the root path and pszName joined by exactly one separator,
// whatever separators the setting ends with and the name starts with, so that RootPath=Data
// and RootPath=Data\ name the same files. An empty setting leaves the name as it is. Returns
// 1, or 0 when the result does not fit (pszOut then holds an empty string).
int SettingsJoinRootPath(char* pszOut, size_t uOutSize, const char* pszName);
const char* SettingsGetPackFile(void);
const char* SettingsGetSoundsPath(void);
