// datagen: builds the generated demo data files that go into the game data pack.
//
// Each kind of generated file has one generator (one source file each); main.cpp runs them
// all in a fixed order. Every generator draws from its own DgRandom with its own fixed
// seed, so the output is the same on every run and one generator's change never shifts
// another's data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A small deterministic generator (SplitMix64), private to the tool so that the data never
// changes when the game's own random numbers do.
struct DgRandom {
  uint64_t uState;

  explicit DgRandom(uint64_t uSeed) : uState(uSeed) {}

  uint64_t Next() {
    uint64_t z = (uState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Integer in iLow..iHigh inclusive.
  int Range(int iLow, int iHigh) {
    if (iHigh <= iLow) return iLow;
    return iLow + static_cast<int>(Next() % static_cast<uint64_t>(iHigh - iLow + 1));
  }
  // Real in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Roughly bell-shaped in [-1, 1] (mean of three uniforms, rescaled).
  double Bell() { return (Unit() + Unit() + Unit()) * (2.0 / 3.0) - 1.0; }
  // True with probability dChance.
  bool Chance(double dChance) { return Unit() < dChance; }
};

// Writes uSize bytes to <outdir>/<relative path>, creating folders as needed. The relative
// path uses '/' separators. 1 on success; 0 after printing the reason.
int DgWriteFile(const char* pszOutDir, const char* pszRelPath, const void* pData, size_t uSize);

// Generators: each returns 1 on success, 0 after printing the reason.
// TarnvaleConfig's icons 128 and 130 as a C++ source (not part of the pack).
bool DgGenerateConfigIcons(const char* pszOutFile);
// The sound pack's 224 sounds, synthesised, as <folder>/<table path>.wav (not part of the
// pack either: the program soundgen runs it, and tools/soundpack encodes the files into
// Data/SND_PC.PAK). iEvery above 1 writes only every iEvery-th sound of the table (sound
// iFirst, then every iEvery-th after it), each the very file the whole run writes.
int DgGenerateSounds(const char* pszOutDir, int iEvery = 1, int iFirst = 0);
int DgGenerateDatabase(const char* pszOutDir);   // Frontend/cricket.0.0.10.0.cdf
int DgGenerateCommentaryRules(const char* pszOutDir);   // Sound/commentary_pc.bin
// The four ratings of a generated team list (overall, batting, bowling, fielding), the same
// as the database file holds; NULL for an id outside the team table.
const uint8_t* DgGeneratedTeamRatings(int iTeam);
int DgGenerateStumpMotions(const char* pszOutDir);   // Stumps/Motion/*.bin
int DgGenerateFieldSettings(const char* pszOutDir);  // Fielding/<folder>/<name>.opt
int DgGenerateScenes(const char* pszOutDir);         // Scenes/<folder>/<file>.opt
int DgGenerateStadiums(const char* pszOutDir);       // Stadiums/..., Scoreboard/...; needs the started engine

// Invented player names (no real person's name): a style per region, unique per run.
enum E_DgNameStyle : int { DGNAME_ANGLO = 0, DGNAME_SOUTH_ASIAN, DGNAME_EAST_AFRICAN,
                           DGNAME_CARIBBEAN, DGNAME_ROBOT };
// Forgets the names handed out so far (each generator run starts afresh).
void DgResetPlayerNames(void);
// Writes a name of at most 15 characters into pszOut (16 bytes). iIndex numbers robots.
void DgMakePlayerName(DgRandom& rRandom, E_DgNameStyle eStyle, int iIndex, char* pszOut);

// ---------------------------------------------------------------------------------------
// Engine chunks (chunks.cpp): the little-endian chunk headers of the engine's binary files,
// stamped with library version 0x34005 and build 0xFFFF, and the chunks the generated
// texture dictionaries are made of.
// ---------------------------------------------------------------------------------------
enum : uint32_t {
  kDgChunkStruct = 0x01,
  kDgChunkString = 0x02,
  kDgChunkExtension = 0x03,
  kDgChunkImage = 0x18,
  kDgChunkPITexDictionary = 0x23,
};

// Appends a chunk header {type, payload bytes, stamp}.
void DgChunkHeader(std::vector<uint8_t>& out, uint32_t uType, uint32_t uLength);
void DgChunkPut32(std::vector<uint8_t>& out, uint32_t uValue);
// A struct chunk around the payload.
void DgChunkStructOf(std::vector<uint8_t>& out, const std::vector<uint8_t>& payload);
// A string chunk: the text, its terminator, padded to a multiple of 4.
void DgChunkStringOf(std::vector<uint8_t>& out, const char* pszText);
// An image chunk of a 32-bit picture (RGBA bytes, rows top first).
void DgChunkImage32(std::vector<uint8_t>& out, int iWidth, int iHeight, const std::vector<uint8_t>& rgba);
// A platform-independent dictionary's texture header: name, mask, levels, filter and
// addressing word (filter in bits 0-7, addressing in bits 8-11).
void DgPITextureHeader(std::vector<uint8_t>& out, const char* pszName, const char* pszMask, int iLevels,
                       uint32_t uFilterAddressing);

// ---------------------------------------------------------------------------------------
// The engine (engine.cpp): the generators of models and dictionaries build them from the
// engine's objects and write them with its stream writers; the engine runs on the null
// device between DgEngineStart and DgEngineStop.
// ---------------------------------------------------------------------------------------
struct RwStream;
int DgEngineStart(void);
// The same with more plugins: pfnAttach (1 on success) runs between the engine's
// initialisation and its opening.
int DgEngineStartWith(int (*pfnAttach)(void));
void DgEngineStop(void);
// Writes <outdir>/<relative path> with what pfnWrite (1 on success) puts into a memory stream.
int DgWriteEngineFile(const char* pszOutDir, const char* pszRelPath, int (*pfnWrite)(RwStream* pStream, void* pData),
                      void* pData);

// A clump of one atomic on one frame holding the geometry (which it takes over: destroyed
// when the clump cannot be made); NULL after a line on stderr.
struct RpClump;
struct RpGeometry;
struct RwTexDictionary;
RpClump* DgClumpOfGeometry(RpGeometry* pGeometry);
// Writes the clump or the dictionary with the engine's stream writer; 1 on success.
int DgWriteClumpFile(const char* pszOutDir, const char* pszRelPath, RpClump* pClump);
int DgWriteDictionaryFile(const char* pszOutDir, const char* pszRelPath, RwTexDictionary* pDictionary);

// Covers/covers_pc.txd (the native dictionary with the texture "covers") and
// Covers/covers.dff (the covers sheet); needs the started engine.
int DgGenerateCovers(const char* pszOutDir);

// Pitches/, Ball/, Rope/, Stumps/, Misc/, Weatherwise/, MorphedFlags/ (need the started
// engine) and Camera/NewLighting.opt.
int DgGeneratePitches(const char* pszOutDir);
int DgGenerateProps(const char* pszOutDir);
int DgGenerateWeather(const char* pszOutDir);
int DgGenerateLighting(const char* pszOutDir);

// ---------------------------------------------------------------------------------------
// Bitmap fonts (fonts.cpp)
// ---------------------------------------------------------------------------------------
// Rasterises the outline font file into <relative folder>/<name>.met with the page
// "<name>.png" and its mask "m<name>.png": characters 32 to 126 in cells of at most
// iCellHeight pixels. The same inputs always give the same bytes.
int DgMakeBitmapFont(const char* pszOutDir, const char* pszRelDir, const char* pszName, const char* pszFontFile,
                     int iCellHeight);
// Paints one character's cell of iWidth by iHeight pixels (RGBA, rows top first, white and
// fully transparent when called): its colour where it shows and its coverage in alpha.
typedef void (*DgGlyphPainter)(uint8_t* pucRgba, int iWidth, int iHeight, const void* pData);
// A character drawn by a painter instead of the outline font; fWidth is the cell's width in
// cell heights.
struct DgFontSpecial {
  int iChar;
  float fWidth;
  DgGlyphPainter pfnPaint;
  const void* pData;
};
// What a font is made of: its name, the outline font, the cell height, pixels of blank added
// to each side of every outline glyph (so that a negative gap between glyphs, set by the
// game, closes them up to the font's own spacing), whether the page is white under the
// glyphs (the mask alone shaping them, so their edges keep their colour), and the painted
// characters.
struct DgFontRecipe {
  const char* pszName;
  const char* pszFontFile;
  int iCellHeight;
  int iPadding;
  bool bWhitePage;
  const DgFontSpecial* pasSpecials;
  int iSpecials;
};
int DgMakeFont(const char* pszOutDir, const char* pszRelDir, const DgFontRecipe& rRecipe);
// Frontend/FONTS/tvsans.met, tvsans.png and mtvsans.png from the sans-serif font file.
int DgGenerateFonts(const char* pszOutDir, const char* pszSansFile);

// The covers' canvas picture at one size (RGBA, rows top first), and its mip chain down to
// 1 x 1 by 2 x 2 box averages.
std::vector<uint8_t> DgCoversCanvas(int iSide);
std::vector<std::vector<uint8_t>> DgMipChain(const std::vector<uint8_t>& level0, int iSide);

// ---------------------------------------------------------------------------------------
// Collision trees (colltree.cpp)
// ---------------------------------------------------------------------------------------
// The payload of a collision sub-chunk (0x11D) over the triangles: vertex positions as x, y,
// z triples, three vertex numbers per triangle (at most 65535 triangles).
std::vector<uint8_t> DgBuildCollisionTree(const float* pfVerts, const uint16_t* puTriangles, size_t uNumTriangles);
