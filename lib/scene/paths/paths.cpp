// The match world's data paths. Every piece is appended with a bound: kit folders come from
// team records that users edit, so a path that does not fit is refused rather than cut.
#include "lib/scene/paths/paths.h"

#include <cstdarg>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// Turns venue ids, pitch kinds and team ids into file and folder paths under the data root. Range
// checks and tables choose the folder names, and the builders hand them on as NULL-ended lists of
// pieces. PathNew joins such a list in a newly allocated block, PathWrite in the caller's buffer,
// and both use the same bounded append. Builders for venue and pitch files first make the folder
// with GroundFolder or PitchFolder. A path from PathNew belongs to whoever asked for it, is
// released with RwFree, and can be NULL.
constexpr int kLastVenue = 83;

// Ground folders by venue id; NULL where the id has no venue.
const char* const s_apszGrounds[kLastVenue + 1] = {
    NULL,       "Adelaide", "Brisbane", "Cairns",   "Canberra", "Dockland", "Hobart",   "LilacHil",
    "Melbourn", "Perth",    "Sydney",   NULL,       NULL,       "Birmingh", "Bristol",  "Canter",
    "Cardiff",  "Chelmsfo", "ChestrSt", "Derby",    "Hove",     "Leeds",    "Leiceste", "Lords",
    "Manchest", "NHampton", "Notting",  "SHampton", "Taunton",  "TheOval",  "Worceste", NULL,
    NULL,       "Bangalor", "Bombay",   "Calcutta", "Delhi",    "Madras",   "Pune",     NULL,
    NULL,       "Dhaka",    "Sharjah",  "SpaceStn", NULL,       NULL,       "Auckland", "Christch",
    "Dunedin",  "Wellingt", "Derudez",  NULL,       NULL,       "Faisalab", "Gujranwa", "Karachi",
    "Lahore",   "Peshawar", "Rawalpin", NULL,       NULL,       "CapeTown", "Centurio", "ELondon",
    "Johanbrg", "PortEliz", NULL,       NULL,       "Colombo",  "Galle",    "Kandy",    NULL,
    NULL,       "Antigua",  "Barbados", "Guyana",   "Jamaica",  "Trinidad", NULL,       NULL,
    "Harare",   NULL,       NULL,       "Practice"};

// Searched from end to end by VenueUsesScoreboard2, so the order has no meaning.
const int s_aiScoreboard2Venues[] = {2,  5,  8,  10, 23, 61, 64, 65, 80, 53, 54, 57, 58,
                                     55, 3,  4,  6,  16, 17, 33, 63, 38, 50, 27, 28};

// Strict on both ends, as the tables are written: lo to hi means above lo - 1, below hi + 1.
bool InRange(int iVenue, int iLow, int iHigh) { return iVenue > iLow - 1 && iVenue < iHigh + 1; }

// The first four values index the rows of s_aapszConditions and must stay in the same order.
// PITCH_OTHER has no row and has to be dealt with before the lookup.
enum E_PitchGroup { PITCH_ASIAN, PITCH_SOUTHERN, PITCH_ENGLISH, PITCH_CARIBBEAN, PITCH_OTHER };

// Sorts venues by kind of pitch, which is not the same split as StadiumCountryFolder: 41 to 43 lie
// in the "Misc" folder but count as Asian, 46 to 50 share the English row, and 80 joins the
// southern group. Ids outside the ranges, 83 among them, end as PITCH_OTHER.
E_PitchGroup PitchGroup(int iVenue)
{
    if (InRange(iVenue, 33, 38) || InRange(iVenue, 41, 43) || InRange(iVenue, 53, 58) || InRange(iVenue, 68, 70))
        return PITCH_ASIAN;
    if (InRange(iVenue, 1, 10) || InRange(iVenue, 61, 65) || iVenue == 80)
        return PITCH_SOUTHERN;
    if (InRange(iVenue, 13, 30) || InRange(iVenue, 46, 50))
        return PITCH_ENGLISH;
    if (InRange(iVenue, 73, 77))
        return PITCH_CARIBBEAN;
    return PITCH_OTHER;
}

// Condition folders by pitch kind 0 to 8, one row per group (Asian, southern, English,
// Caribbean); kinds outside 0 to 8 use the row of kind 2.
const char* const s_aapszConditions[4][9] = {
    {"Asian", "Asian", "Asian", "Asian", "Dusty", "Asian", "Dry", "Asian", "Asian"},
    {"Wet", "Green", "Normal1", "Hard1", "Dusty", "Normal1", "Dry", "Normal1", "Wet"},
    {"Damp", "GrenEng", "Normal2", "Hard2", "DustEng", "Normal2", "DustEng", "Normal2", "Wet"},
    {"Wet", "Green", "Normal2", "WinHard", "WinDust", "Normal2", "Dry", "Normal2", "Wet"}};

// A bounded text builder over a buffer.
struct S_PathText {
    // Borrowed from the caller; the builder neither allocates nor frees it.
    char* pszText;
    // Size of the buffer in bytes, the terminating zero included.
    size_t uCapacity;
    // Characters written so far, without the terminating zero.
    size_t uLength;
    // Once set it stays set, and the text is then incomplete and must be thrown away.
    bool bOverflow;
};

void PathAppend(S_PathText* psText, const char* pszPiece)
{
    // After an overflow the remaining pieces are skipped too; otherwise a short one could still
    // fit and close up a path with a folder missing from its middle.
    if (pszPiece == NULL || psText->bOverflow)
        return;
    const size_t uPiece = strlen(pszPiece);
    // The extra 1 is the terminating zero. With a capacity of 8 and 4 characters written, a piece
    // of 3 just fits (4 + 3 + 1 = 8) and a piece of 4 is refused whole.
    if (psText->uLength + uPiece + 1 > psText->uCapacity) {
        psText->bOverflow = true;
        return;
    }
    memcpy(psText->pszText + psText->uLength, pszPiece, uPiece);
    psText->uLength += uPiece;
    psText->pszText[psText->uLength] = '\0';
}

// Appends the pieces in order (a NULL ends the list).
void PathAppendAll(S_PathText* psText, va_list pArgs)
{
    // The first NULL ends the path, so a piece to be left out is passed as "" instead. The closing
    // NULL needs its cast, because a bare NULL may be passed as an integer of another size than
    // the pointer read here.
    for (const char* pszPiece = va_arg(pArgs, const char*); pszPiece != NULL; pszPiece = va_arg(pArgs, const char*))
        PathAppend(psText, pszPiece);
}

// Fills a caller's buffer with the pieces; 1, or 0 (empty text, a log line) when too long.
int PathWrite(const char* pszWho, char* pszBuffer, size_t uCapacity, ...)
{
    // Also makes the text empty from the start, as PathAppend writes a terminator only after a
    // piece.
    memset(pszBuffer, 0, uCapacity);
    S_PathText sText = {pszBuffer, uCapacity, 0, false};
    va_list pArgs;
    va_start(pArgs, uCapacity);
    PathAppendAll(&sText, pArgs);
    va_end(pArgs);
    if (!sText.bOverflow)
        return 1;
    // Wipes the pieces that did fit, so that a caller who ignores the result finds no shortened
    // path.
    memset(pszBuffer, 0, uCapacity);
    LogPrintf("Error : (%s) : path longer than %u bytes refused\n", pszWho, (unsigned)uCapacity);
    return 0;
}

// A new 512-byte block holding the pieces; NULL when it cannot be had or the path does not fit.
char* PathNew(const char* pszWho, ...)
{
    char* pszPath = static_cast<char*>(RwMalloc(kScenePathBytes));
    if (pszPath == NULL) {
        LogPrintf("Error : (%s) : out of memory\n", pszWho);
        return NULL;
    }
    memset(pszPath, 0, kScenePathBytes);
    S_PathText sText = {pszPath, kScenePathBytes, 0, false};
    va_list pArgs;
    va_start(pArgs, pszWho);
    PathAppendAll(&sText, pArgs);
    va_end(pArgs);
    if (!sText.bOverflow)
        return pszPath;
    // On refusal the block is released here, so a NULL result leaves the caller nothing to free.
    RwFree(pszPath);
    LogPrintf("Error : (%s) : path longer than %u bytes refused\n", pszWho, (unsigned)kScenePathBytes);
    return NULL;
}

// The empty string drops out when the pieces are joined, so builders can list this folder
// unconditionally.
const char* LowPolyFolder(void) { return theGame()->Settings.Pitch == 0 ? "LowPoly\\" : ""; }

// The venue's ground folder, for the builders that start from it.
struct S_GroundFolder {
    char szPath[kSceneFolderBytes];
};
// Returned by value, so no static buffer is shared between calls. Where a builder uses szPath
// inside its PathNew call, the temporary lives until that full expression ends; a pointer kept any
// longer would dangle.
S_GroundFolder GroundFolder(int iVenue)
{
    S_GroundFolder sFolder;
    GetStadiumGroundPath(iVenue, sFolder.szPath);
    return sFolder;
}

struct S_PitchFolder {
    char szPath[kSceneFolderBytes];
};
S_PitchFolder PitchFolder(int iVenue, int iPitch)
{
    S_PitchFolder sFolder;
    GetPitchFolder(iVenue, iPitch, sFolder.szPath);
    return sFolder;
}

}  // namespace

// Ends in a backslash, so the pieces that follow start without one.
const char* SceneDataRoot(void) { return PACK_DATA_ROOT "\\"; }

// The root's last folder is "DataPC" itself, so its parent + "DataPC" names the same folder;
// it is still built from the parent, as the roster screens' path is defined.
const char* SceneSecondDataRoot(void)
{
    static char s_szRoot[kPackDataRootLength + 8];
    // Static storage starts zeroed, so an empty text means it has not been built yet; later calls
    // return the same buffer.
    if (s_szRoot[0] == '\0') {
        const char* pszRoot = PACK_DATA_ROOT;
        const char* pszLast = strrchr(pszRoot, '\\');
        // Counts the backslash itself: for a root of "X:\A\DataPC" the parent is the 5 characters
        // "X:\A\".
        const size_t uParent = pszLast != NULL ? (size_t)(pszLast - pszRoot) + 1 : 0;
        memcpy(s_szRoot, pszRoot, uParent);
        // Eight bytes are the 7 characters of "DataPC\" and the terminating zero.
        memcpy(s_szRoot + uParent, "DataPC\\", 8);
    }
    return s_szRoot;
}

char* GetDataPath(const char* pszRelative)
{
    return PathNew("GetDataPath", SceneDataRoot(), pszRelative, (const char*)NULL);
}

char* GetSecondRootPath(const char* pszRelative)
{
    return PathNew("GetSecondRootPath", SceneSecondDataRoot(), pszRelative, (const char*)NULL);
}

// Ids in the gaps between the ranges, such as 11 or 31, give an empty name rather than NULL, so
// the result can be used as a path piece without a check.
const char* StadiumCountryFolder(int iVenue)
{
    if (InRange(iVenue, 1, 10))
        return "Aus";
    if (InRange(iVenue, 13, 30))
        return "Eng";
    if (InRange(iVenue, 33, 38))
        return "Ind";
    if (InRange(iVenue, 41, 43) || iVenue == 83)
        return "Misc";
    if (InRange(iVenue, 46, 50))
        return "Nzl";
    if (InRange(iVenue, 53, 58))
        return "Pak";
    if (InRange(iVenue, 61, 65))
        return "Saf";
    if (InRange(iVenue, 68, 70))
        return "Sla";
    if (InRange(iVenue, 73, 77))
        return "Win";
    if (iVenue == 80)
        return "Zim";
    return "";
}

// Like the country folder it never returns NULL. An unknown id therefore still yields a path, one
// that leads to a folder named "Error".
const char* StadiumGroundFolder(int iVenue)
{
    if (iVenue < 0 || iVenue > kLastVenue || s_apszGrounds[iVenue] == NULL)
        return "Error";
    return s_apszGrounds[iVenue];
}

// The files of venue 30 spell the name in full while its folder has the 8-letter form:
// "Worceste\Worcester.dff".
const char* StadiumGroundFileName(int iVenue)
{
    return iVenue == 30 ? "Worcester" : StadiumGroundFolder(iVenue);
}

// Looks the condition up by pitch group and kind. Venue 13 with kind 1 is in the English row and
// gives "GrenEng"; with kind 12 it falls back to kind 2 and gives "Normal2".
const char* PitchConditionFolder(int iVenue, int iPitch)
{
    const E_PitchGroup eGroup = PitchGroup(iVenue);
    // Returns before the table is read, since this group would index past its last row.
    if (eGroup == PITCH_OTHER)
        return iVenue == 83 ? "Practice" : "Normal2";
    if (iPitch < 0 || iPitch > 8)
        iPitch = 2;
    return s_aapszConditions[eGroup][iPitch];
}

int VenueUsesScoreboard2(int iVenue)
{
    for (int iListed : s_aiScoreboard2Venues)
        if (iListed == iVenue)
            return 1;
    return 0;
}

// The buffer must have room for kSceneFolderBytes, because its size is not passed and all of it is
// cleared. Returns 0 for a NULL buffer or a path that does not fit.
int GetStadiumGroundPath(int iVenue, char* pszBuffer)
{
    if (pszBuffer == NULL)
        return 0;
    return PathWrite("GetStadiumGroundPath", pszBuffer, kSceneFolderBytes, SceneDataRoot(), "Stadiums\\",
                     StadiumCountryFolder(iVenue), "\\", StadiumGroundFolder(iVenue), "\\", (const char*)NULL);
}

// Has the same buffer rule as GetStadiumGroundPath. Venue 1 with kind 1 gives "Pitches\Green\"
// under the data root, or "Pitches\LowPoly\Green\" when the pitch setting is 0.
int GetPitchFolder(int iVenue, int iPitch, char* pszBuffer)
{
    if (pszBuffer == NULL)
        return 0;
    return PathWrite("GetPitchFolder", pszBuffer, kSceneFolderBytes, SceneDataRoot(), "Pitches\\", LowPolyFolder(),
                     PitchConditionFolder(iVenue, iPitch), "\\", (const char*)NULL);
}

// Kind 0 names the .dff, kind 2 the .bsp, and other kinds the bare name without an extension.
// Venue 23 with kind 0 ends in "Stadiums\Eng\Lords\Lords.dff".
char* GetStadiumModelPath(int iVenue, int iKind)
{
    const char* pszExtension = iKind == 2 ? ".bsp" : (iKind == 0 ? ".dff" : "");
    return PathNew("GetStadiumModelPath", GroundFolder(iVenue).szPath, StadiumGroundFileName(iVenue), pszExtension,
                   (const char*)NULL);
}

char* GetStadiumTexturesPath(int iVenue)
{
    return PathNew("GetStadiumTexturesPath", GroundFolder(iVenue).szPath, "Textures\\", StadiumGroundFileName(iVenue),
                   "_pc.txd", (const char*)NULL);
}

// With bFolderOnly set, the result is the ground folder with its closing backslash.
char* GetVideoPath(int iVenue, int bFolderOnly)
{
    return PathNew("GetVideoPath", GroundFolder(iVenue).szPath, bFolderOnly ? "" : "video.dff", (const char*)NULL);
}

char* GetFloodLightsPath(int iVenue)
{
    return PathNew("GetFloodLightsPath", GroundFolder(iVenue).szPath, "Lights", (const char*)NULL);
}

char* GetStadiumFlagsPath(int iVenue, int iFlag)
{
    return PathNew("GetStadiumFlagsPath", GroundFolder(iVenue).szPath, "stadflag.dff", (const char*)NULL);
}

char* GetCrowdPath(int iVenue, int bTexture)
{
    return PathNew("GetCrowdPath", GroundFolder(iVenue).szPath, bTexture ? "crowdandmaskmutesmall" : "crowd.dff",
                   (const char*)NULL);
}

// Skies 0 to 2 share the "sun" textures and sky.dff; 3 to 6 each have their own textures and use
// sky2.dff. Any other number takes "nite" with sky.dff, so it differs from sky 5 only in the
// model.
char* GetSkyPath(int iVenue, int iSky, int bDictionary)
{
    const char* pszStem = "nite";
    const char* pszModel = "sky.dff";
    if (iSky >= 0 && iSky <= 2) {
        pszStem = "sun";
    } else if (iSky >= 3 && iSky <= 6) {
        static const char* const s_apszStems[] = {"over", "gray", "nite", "sun2"};
        // Sky 3 is the first entry, so sky 6 reads index 3, "sun2".
        pszStem = s_apszStems[iSky - 3];
        pszModel = "sky2.dff";
    }
    if (bDictionary)
        return PathNew("GetSkyPath", GroundFolder(iVenue).szPath, "Sky\\Textures\\", pszStem, "_pc.txd",
                       (const char*)NULL);
    return PathNew("GetSkyPath", GroundFolder(iVenue).szPath, "Sky\\", pszModel, (const char*)NULL);
}

// The model is the venue's own, but the textures are one of two sets shared by the venues.
char* GetScoreboardPath(int iVenue, int bDictionary)
{
    if (bDictionary)
        return PathNew("GetScoreboardPath", SceneDataRoot(), "Scoreboard\\textures\\",
                       VenueUsesScoreboard2(iVenue) ? "Score2" : "Score1", "\\scorebd_pc.txd", (const char*)NULL);
    return PathNew("GetScoreboardPath", GroundFolder(iVenue).szPath, "score.dff", (const char*)NULL);
}

char* GetPitchPath(int iVenue, int iPitch, int bDictionary)
{
    return PathNew("GetPitchPath", PitchFolder(iVenue, iPitch).szPath,
                   bDictionary ? "Textures\\pitch_pc.txd" : "pitch.dff", (const char*)NULL);
}

char* GetPitchAdsPath(int iVenue, int iPitch)
{
    return PathNew("GetPitchAdsPath", PitchFolder(iVenue, iPitch).szPath, "pitch_ad.dff", (const char*)NULL);
}

// Gives the pitch folder itself, closing backslash included, not its Textures subfolder.
char* GetPitchTexturesPath(int iVenue, int iPitch)
{
    return PathNew("GetPitchTexturesPath", PitchFolder(iVenue, iPitch).szPath, (const char*)NULL);
}

char* GetBallPath(int iVenue, short sBallB, short sVariant, char cDictionary)
{
    if (cDictionary != 0) {
        static const char* const s_apszVariants[] = {"2", "3", "4"};
        // Variants 1 to 3 are numbered 2 to 4 in the file names, and others have no number: a
        // nonzero sBallB with variant 2 gives "ballB3_pc.txd".
        const char* pszVariant = (sVariant >= 1 && sVariant <= 3) ? s_apszVariants[sVariant - 1] : "";
        return PathNew("GetBallPath", SceneDataRoot(), "Ball\\Textures\\", sBallB != 0 ? "ballB" : "ballA", pszVariant,
                       "_pc.txd", (const char*)NULL);
    }
    return PathNew("GetBallPath", SceneDataRoot(), "Ball\\", LowPolyFolder(), "ball.dff", (const char*)NULL);
}

char* GetRopePath(int iVenue, int bDictionary)
{
    if (bDictionary)
        return PathNew("GetRopePath", SceneDataRoot(), "Rope\\Textures\\rope_pc.txd", (const char*)NULL);
    return PathNew("GetRopePath", SceneDataRoot(), "Rope\\", LowPolyFolder(), "rope.dff", (const char*)NULL);
}

char* GetStumpsPath(int iVenue, char cDictionary, int bLimited)
{
    // Only the exact value 1 asks for the textures; for other values the result is a folder, not a
    // file.
    if (cDictionary != 1)
        return PathNew("GetStumpsPath", SceneDataRoot(), "Stumps\\", LowPolyFolder(), (const char*)NULL);
    const uint32_t uType = FeGetRoot()->msTournament.eType;
    const char* pszDesign = "default1";
    // Type 27 is tested first and wins for both colours. Type 12 has a special design in both, 13
    // only when not limited and 14 only when limited; the remaining cases keep "default1".
    if (uType == 27)
        pszDesign = "Practice";
    else if (!bLimited && (uType == 12 || uType == 13))
        pszDesign = "Zize";
    else if (bLimited && (uType == 12 || uType == 14))
        pszDesign = "VOD";
    return PathNew("GetStumpsPath", SceneDataRoot(), "Stumps\\", bLimited ? "White" : "Red", "\\", pszDesign,
                   "\\stumps_pc.txd", (const char*)NULL);
}

char* GetStumpShadowsPath(void)
{
    return PathNew("GetStumpShadowsPath", SceneDataRoot(), "Stumps\\Shadow\\", (const char*)NULL);
}

// Does more than build a path: it also points RenderWare's image search path at the model folder,
// which stays in force after the call. A NULL file name gives the folder alone.
char* GetMiscModelPath(const char* pszFile)
{
    char szFolder[kSceneFolderBytes];
    PathWrite("GetMiscModelPath", szFolder, sizeof(szFolder), SceneDataRoot(), "Misc\\Models\\", (const char*)NULL);
    RwImageSetPath(szFolder);
    LogPrintf("dir=%s\n", szFolder);
    char* pszPath = PathNew("GetMiscModelPath", szFolder, pszFile != NULL ? pszFile : "", (const char*)NULL);
    LogPrintf("file=%s\n", pszPath != NULL ? pszPath : "");
    return pszPath;
}

// Returns the kit's folder with a closing backslash, or NULL when the team is unknown or its
// folder names make the path too long. Kinds other than 1 and 2 count as coloured kit.
char* GetTeamKitPath(int iTeamId, int iKitKind)
{
    const CRICKETTEAM* pTeam = TeamGetById(iTeamId);
    if (pTeam == NULL) {
        LogPrintf("Error : (GetTeamKitPath) : no team %d\n", iTeamId);
        return NULL;
    }
    const char* pszKind = iKitKind == 1 ? "Sweater" : (iKitKind == 2 ? "White" : "Colored");
    return PathNew("GetTeamKitPath", SceneDataRoot(), "Kits\\", pszKind, "\\", pTeam->m_pszKitGroup, "\\",
                   pTeam->m_pszKitName, "\\", (const char*)NULL);
}

char* GetPracticeKitPath(void)
{
    return PathNew("GetPracticeKitPath", SceneDataRoot(), "Kits\\Practice\\", (const char*)NULL);
}
