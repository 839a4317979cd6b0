// Where every file of the match world lives: the builders of the data paths of the venues,
// pitches, skies, balls, ropes, stumps, kits and scoreboards, and their folder tables.
// Paths are whole data paths (the data root, then the pieces below it, joined by
// backslashes). A builder that returns a path returns a zero-filled 512-byte block of the
// engine's memory interface, which the caller frees with RwFree; NULL (after a log line)
// when the path would not fit, so the caller's load fails cleanly.
#pragma once

#include <cstddef>

// Bytes of every returned path block, and the least a caller's folder buffer must hold.
constexpr size_t kScenePathBytes = 512;
constexpr size_t kSceneFolderBytes = 256;

// The data root of every path below, backslash included, and the second root of the
// roster screens' player textures (the data root's parent, then "DataPC" and a backslash).
const char* SceneDataRoot(void);
const char* SceneSecondDataRoot(void);

// Root + the relative path, and the second root + the relative path; NULL when too long.
char* GetDataPath(const char* pszRelative);
char* GetSecondRootPath(const char* pszRelative);

// Fixed files and folders of the match world, below the data root.
#define SCENE_NET_SHADOW_FILE "Stadiums\\netshadow.dff"
#define SCENE_CROWD_IMAGE_FOLDER "Stadiums\\"
#define SCENE_MARKER_FILE "Misc\\marker.dff"
#define SCENE_PLAYERS_DICTIONARY_FILE "Players\\Textures\\combined_pc.txd"
#define SCENE_PLAYERS_ROSTER_DICTIONARY_FILE "Players\\Textures\\combined2_pc.txd"  // second root
#define SCENE_PLAYERS_TEXTURE_FOLDER "Players\\Textures\\"
#define SCENE_PLAYERS_MODEL_FOLDER "Players\\Models\\"
#define SCENE_BAT_MODEL_FILE "Batsman_Bat.dff"
#define SCENE_BAT_IMAGE_FORMAT "Bats\\bat%02d.tga"
#define SCENE_NUMBERS_DICTIONARY_FILE "Kits\\Numbers\\team_pc.txd"
#define SCENE_NUMBERS_T_DICTIONARY_FILE "Kits\\NumbersT\\team_pc.txd"
#define SCENE_CAMERA_OPTIONS_FILE "Camera\\cricketcam.opt"
#define SCENE_LIGHTING_OPTIONS_FILE "Camera\\NewLighting.opt"
#define SCENE_BAT_HELD_FILE "BatHeld\\BatHeld.opt"

// Table lookups by venue id; every id without a venue gives the fallback named.
const char* StadiumCountryFolder(int iVenue);   // "" without a country
const char* StadiumGroundFolder(int iVenue);    // "Error" without a ground
const char* StadiumGroundFileName(int iVenue);  // the ground folder, "Worcester" for 30
const char* PitchConditionFolder(int iVenue, int iPitch);
// 1 when the venue uses the second scoreboard texture set, else 0.
int VenueUsesScoreboard2(int iVenue);

// Venue folders written into a caller's buffer of at least kSceneFolderBytes; 1, or 0 for
// a NULL buffer (the buffer then holds an empty text).
int GetStadiumGroundPath(int iVenue, char* pszBuffer);
int GetPitchFolder(int iVenue, int iPitch, char* pszBuffer);

// Venue paths. Kind 2 the stadium world (".bsp"), 0 the extra model (".dff"), else no
// extension.
char* GetStadiumModelPath(int iVenue, int iKind);
char* GetStadiumTexturesPath(int iVenue);
char* GetVideoPath(int iVenue, int bFolderOnly);
char* GetFloodLightsPath(int iVenue);  // no final backslash
char* GetStadiumFlagsPath(int iVenue, int iFlag);
char* GetCrowdPath(int iVenue, int bTexture);
char* GetSkyPath(int iVenue, int iSky, int bDictionary);
char* GetScoreboardPath(int iVenue, int bDictionary);

// Pitch paths.
char* GetPitchPath(int iVenue, int iPitch, int bDictionary);
char* GetPitchAdsPath(int iVenue, int iPitch);
char* GetPitchTexturesPath(int iVenue, int iPitch);

// Ball, rope and stumps (the venue is not used); the kit folders of a team and of practice.
char* GetBallPath(int iVenue, short sBallB, short sVariant, char cDictionary);
char* GetRopePath(int iVenue, int bDictionary);
char* GetStumpsPath(int iVenue, char cDictionary, int bLimited);
char* GetStumpShadowsPath(void);
// "Misc\Models\" + the file; also makes that folder the engine's image path.
char* GetMiscModelPath(const char* pszFile);
// Kit kind 1 sweater, 2 white, anything else coloured.
char* GetTeamKitPath(int iTeamId, int iKitKind);
char* GetPracticeKitPath(void);
