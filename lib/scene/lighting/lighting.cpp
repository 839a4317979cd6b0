// Lighting by time of day: reading the lighting file, applying a block and choosing the
// block for the match's time of day and sky.
#include "lib/scene/lighting/lighting.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/light/light.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/scene/venue/venue.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/textfile/textfile.h"

namespace {

// Keeps one table of lighting blocks read from a text file, and chooses and applies one of them to
// the scene. LightingReadBlocks fills the shared s_sLighting through BlockReader; LightingApply
// finds a block by id, loading the file first if no table has been read, and passes its colours,
// angles and strengths to the lights, the engine record and the shadow code. LightingUpdate picks
// the id: overs-limited matches go by sky, innings and overs, others by time of day and grey sky.
// The current id and the remembered time of day let repeated calls return without applying a block
// again.
struct S_LightingState {
    S_TimeOfDayLighting asBlocks[kLightingMaxBlocks];
    int32_t iCount = 0;
    int32_t iCurrentId = -1;
    int32_t iTimeOfDayMemo = -1;  // the time of day a block was last chosen for; -1 none yet
    int32_t bLoaded = 0;
    float afPitchAmbient[4] = {0.9f, 0.9f, 0.9f, 1.0f};
};

S_LightingState s_sLighting;

// Tokens of one block. Once the text has ended every further token reads as empty, so a
// block cut short takes zeros for what is missing and nothing past the text is read.
class BlockReader {
public:
    // The file is only borrowed; opening and closing it stay with the caller.
    explicit BlockReader(S_TextFile* psFile) : m_psFile(psFile) {}

    // Each call overwrites the one shared buffer, so a token must be compared or converted before
    // the next is read.
    const char* Next()
    {
        if (m_bEnded) {
            m_szToken[0] = '\0';
            return m_szToken;
        }
        const int iKind = TextFileGetToken(m_szToken, m_psFile);
        if (iKind == TEXT_TOKEN_END || iKind == -1) {
            m_bEnded = true;
            m_szToken[0] = '\0';
        }
        return m_szToken;
    }
    // The labels are dropped unchecked, so a block is read by position and its word order matters.
    void Skip(int iLabels)
    {
        for (int i = 0; i < iLabels; ++i)
            Next();
    }
    // Text that is not a number, including the empty token after the end, reads as 0.
    float Real() { return static_cast<float>(std::atof(Next())); }
    S_LightingRGB Colour()
    {
        S_LightingRGB s;
        s.r = Real();
        s.g = Real();
        s.b = Real();
        return s;
    }
    S_LightingShadow Shadow()
    {
        S_LightingShadow s;
        s.x = Real();
        s.y = Real();
        s.z = Real();
        return s;
    }
    bool Ended() const { return m_bEnded; }

private:
    S_TextFile* m_psFile;
    char m_szToken[kTextTokenBytes] = {};
    bool m_bEnded = false;
};

// Starts just after "BEGIN", which LightingReadBlocks has already used up. The block is zeroed
// first, so shadows that are not read stay zero.
void ReadBlock(BlockReader& rReader, S_TimeOfDayLighting* psBlock)
{
    *psBlock = S_TimeOfDayLighting{};
    rReader.Skip(1);
    psBlock->iId = LightingIdFromName(rReader.Next());
    rReader.Skip(1);
    psBlock->sStadiumAmbient = rReader.Colour();
    rReader.Skip(1);
    psBlock->sStadiumDirectional = rReader.Colour();
    // The pitch's own ambient colour is optional; the word in its place is used up either way.
    if (std::strcmp(rReader.Next(), "PitchAmbient") == 0)
        psBlock->sPitchAmbient = rReader.Colour();
    else
        psBlock->sPitchAmbient = psBlock->sStadiumAmbient;
    // One label is left before the colour whichever branch ran, so a block without "PitchAmbient"
    // still needs some word in that place.
    rReader.Skip(1);
    psBlock->sAmbient = rReader.Colour();
    rReader.Skip(2);
    psBlock->sMainLight = rReader.Colour();
    rReader.Skip(4);
    psBlock->asShadows[0] = rReader.Shadow();
    // A text that stops here yields an empty token, not "END", so the block counts as having four
    // shadows, the last three all zero.
    if (std::strcmp(rReader.Next(), "END") == 0) {
        psBlock->iShadowCount = 1;
        return;
    }
    // The word read in place of "END" was the first label of shadow 1.
    rReader.Skip(1);
    // Two labels stand before each of shadows 1 to 3; for this one the comparison with "END" took
    // the first.
    psBlock->asShadows[1] = rReader.Shadow();
    rReader.Skip(2);
    psBlock->asShadows[2] = rReader.Shadow();
    rReader.Skip(2);
    psBlock->asShadows[3] = rReader.Shadow();
    // The closing "END" of a four-shadow block is left unread; LightingReadBlocks passes over it
    // while looking for the next "BEGIN".
    psBlock->iShadowCount = 4;
}

// With duplicate ids the earliest block wins. The pointer leads into the table itself, so the next
// read of the file changes what it shows.
const S_TimeOfDayLighting* FindBlock(int iId)
{
    for (int i = 0; i < s_sLighting.iCount; ++i)
        if (s_sLighting.asBlocks[i].iId == iId)
            return &s_sLighting.asBlocks[i];
    return NULL;
}

void SetPlayerColour(S_GameEngine* psEngine, int iFirst, const S_LightingRGB& sColour)
{
    // Fills four floats from iFirst, alpha fixed at 1: offset 0 is the ambient colour and 4 the
    // main one, as engineTeamLightsBegin reads them.
    float* pf = &psEngine->TeamLightColours[iFirst];
    pf[0] = sColour.r;
    pf[1] = sColour.g;
    pf[2] = sColour.b;
    pf[3] = 1.0f;
}

int ShadowsSetting(void)
{
    return theGame()->Settings.Shadows;
}

// After a lighting change at evening or night, flood lights are made when there are none.
void EnsureFloodLights(S_GameEngine* psEngine)
{
    // Flood lights that already exist are kept, so calling this every frame does not rebuild them.
    if (psEngine == NULL || psEngine->pFloodLights != NULL)
        return;
    DestroyFloodLights(psEngine);
    CreateFloodLights(psEngine, MatchSetupGetStadium());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Match queries

int MatchIsGreySky(const CRICKETMATCH* pMatch)
{
    return pMatch != NULL && (pMatch->m_iSky == 3 || pMatch->m_iSky == 4) ? 1 : 0;
}

int MatchIsNightSky(const CRICKETMATCH* pMatch)
{
    return pMatch != NULL && (pMatch->m_iSky == 5 || pMatch->m_iSky == 6) ? 1 : 0;
}

int MatchIsEveningOrNight(const CRICKETMATCH* pMatch)
{
    return pMatch != NULL && (pMatch->m_eTimeOfDay == TOD_EVENING || pMatch->m_eTimeOfDay == TOD_NIGHT) ? 1 : 0;
}

// Innings count from 0.
int MatchIsFirstInnings(const CRICKETMATCH* pMatch)
{
    return pMatch != NULL && pMatch->m_cInnings == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// The table

int LightingIdFromName(const char* pszToken)
{
    // The order must follow the ids from LIGHTING_MORNING up: "GREY" at index 6 gives 1 + 6 = 7. A
    // new name also needs the loop's limit of 7 raised.
    static const char* const s_apszNames[] = {"MORNING", "LUNCH", "AFTERNOON", "END_OF_AFTERNOON",
                                              "EVENING", "NIGHT", "GREY"};
    if (pszToken == NULL)
        return 0;
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(pszToken, s_apszNames[i]) == 0)
            return LIGHTING_MORNING + i;
    // "12" gives 12, while an unknown word gives 0. The comparison is case-sensitive, so "morning"
    // gives 0 as well.
    return std::atoi(pszToken);
}

int LightingReadBlocks(S_TextFile* psFile)
{
    // With the current id back at -1, the next limited-overs update sees a difference and applies
    // its block afresh.
    s_sLighting.iCurrentId = -1;
    s_sLighting.iCount = 0;
    BlockReader sReader(psFile);
    // Blocks beyond the tenth are ignored, which keeps the writes inside the table.
    while (s_sLighting.iCount < kLightingMaxBlocks) {
        const char* pszToken = sReader.Next();
        // Tested right after the read, so only the end of the text stops the search; other words
        // between blocks are passed over.
        if (sReader.Ended())
            break;
        if (std::strcmp(pszToken, "BEGIN") != 0)
            continue;
        ReadBlock(sReader, &s_sLighting.asBlocks[s_sLighting.iCount]);
        ++s_sLighting.iCount;
    }
    // Set even when no block was found, so LightingApply does not open a missing file again on
    // every call.
    s_sLighting.bLoaded = 1;
    return s_sLighting.iCount;
}

int LightingLoad(void)
{
    char szPath[kScenePathBytes];
    snprintf(szPath, sizeof(szPath), "%s%s%s%s", SceneDataRoot(), "Camera", "\\", "NewLighting.opt");
    S_TextFile sFile = {};
    TextFileOpen(&sFile, szPath);
    const int iCount = LightingReadBlocks(&sFile);
    TextFileClose(&sFile);
    return iCount;
}

int LightingGetBlockCount(void)
{
    return s_sLighting.iCount;
}

const S_TimeOfDayLighting* LightingGetBlock(int iIndex)
{
    return iIndex >= 0 && iIndex < s_sLighting.iCount ? &s_sLighting.asBlocks[iIndex] : NULL;
}

int LightingGetCurrentId(void)
{
    return s_sLighting.iCurrentId;
}

void LightingGetPitchAmbient(float* pfRGBA)
{
    // The caller's array must hold four floats.
    if (pfRGBA != NULL)
        std::memcpy(pfRGBA, s_sLighting.afPitchAmbient, sizeof(s_sLighting.afPitchAmbient));
}

// Only stores the colour; no light changes until some code fetches it and uses it.
void LightingSetPitchAmbient(float fRed, float fGreen, float fBlue, float fAlpha)
{
    s_sLighting.afPitchAmbient[0] = fRed;
    s_sLighting.afPitchAmbient[1] = fGreen;
    s_sLighting.afPitchAmbient[2] = fBlue;
    s_sLighting.afPitchAmbient[3] = fAlpha;
}

// ---------------------------------------------------------------------------------------
// Applying a block

int LightingApply(S_GameEngine* psEngine, int iId)
{
    const int iShadows = ShadowsSetting();
    // Comes before the lookup, so shadows go off even when the id turns out to be unknown. No
    // later branch matches setting 0, so they stay off.
    if (iShadows == 0)
        engineSetShadowMode(psEngine, 0.0f, 0);
    // Must precede the assignment of the current id, because reading the file resets it to -1.
    if (!s_sLighting.bLoaded)
        LightingLoad();
    const S_TimeOfDayLighting* psBlock = FindBlock(iId);
    // The current id keeps its old value here, so it names the block really in force.
    if (psBlock == NULL) {
        DebugTrace("Can not find Lighting ID %d !!!", iId);
        return -1;
    }
    s_sLighting.iCurrentId = iId;

    const S_LightingRGB& sAmbient = psBlock->sStadiumAmbient;
    const S_LightingRGB& sMain = psBlock->sStadiumDirectional;
    engineSetLightColour(engineGetAmbientLight(psEngine), sAmbient.r, sAmbient.g, sAmbient.b, 1.0f);
    // With a NULL engine the light getters give NULL and the setters ignore it, so only the direct
    // writes to the record below need a test.
    RpLight* pMainLight = engineGetDirectionalLight(psEngine, 0);
    engineSetLightColour(pMainLight, sMain.r, sMain.g, sMain.b, 1.0f);
    const S_LightingRGB& sPitch = psBlock->sPitchAmbient;
    LightingSetPitchAmbient(sPitch.r, sPitch.g, sPitch.b, 1.0f);
    if (psEngine != NULL) {
        SetPlayerColour(psEngine, 0, psBlock->sAmbient);
        SetPlayerColour(psEngine, 4, psBlock->sMainLight);
    }

    const S_LightingShadow* asShadows = psBlock->asShadows;
    // Shadow 0's angles also aim the main light, so the shading agrees with the shadow's
    // direction.
    engineSetLightDirection(pMainLight, asShadows[0].y, asShadows[0].z);
    // Alpha runs opposite to strength: a strength of 0.3 gives alpha 0.7, while the shadow mode
    // below receives 0.3 itself.
    engineSetShadowAlpha(1.0f - asShadows[0].x);
    // Shadow settings 1 and 2 become modes 3 and 4 for a four-shadow block, but modes 1 and 2 for
    // a single shadow. In the single case directional lights 1 to 3 keep their earlier aim.
    if (psBlock->iShadowCount == 4) {
        for (int i = 1; i < 4; ++i)
            engineSetLightDirection(engineGetDirectionalLight(psEngine, i), asShadows[i].y, asShadows[i].z);
        if (iShadows == 1)
            engineSetShadowMode(psEngine, asShadows[0].x, 3);
        else if (iShadows == 2)
            engineSetShadowMode(psEngine, asShadows[0].x, 4);
    } else {
        if (iShadows == 1)
            engineSetShadowMode(psEngine, asShadows[0].x, 1);
        else if (iShadows == 2)
            engineSetShadowMode(psEngine, asShadows[0].x, 2);
    }
    // Last, once direction, alpha and mode all belong to the new block.
    engineRefreshWorldShadow(psEngine);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Choosing the block

int LightingApplyTimeOfDay(S_Game* psGame)
{
    S_GameEngine* psEngine = psGame != NULL ? psGame->Engine : NULL;
    // Practice leaves before the match record is fetched, and the remembered time of day is not
    // touched.
    if (MatchSetupIsPractice()) {
        LightingApply(psEngine, LIGHTING_MORNING);
        return 0;
    }
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // Remembered before the choice, so a time of day without a block is not tried again on every
    // update.
    s_sLighting.iTimeOfDayMemo = static_cast<int32_t>(pMatch->m_eTimeOfDay);
    // Grey weather counts only by day; at evening or night the time's own block is used.
    if (MatchIsGreySky(pMatch) && !MatchIsEveningOrNight(pMatch)) {
        DebugTrace("It's Grey/Overcast Sky and not Evening/Night Time");
        LightingApply(psEngine, LIGHTING_GREY);
        return 1;
    }
    // The block of each time of day, TOD_MORNING to TOD_NIGHT; any other time applies none.
    static const struct {
        const char* pszTrace;
        int iId;
    } s_asByTime[] = {{"It's Morning Time", LIGHTING_MORNING},
                      {"It's Lunch Time", LIGHTING_LUNCH},
                      {"It's Afternoon Time", LIGHTING_AFTERNOON},
                      {"It's End of Afternoon Time", LIGHTING_END_OF_AFTERNOON},
                      {"It's Evening Time", LIGHTING_EVENING},
                      {"It's Night Time", LIGHTING_NIGHT}};
    // The table is indexed by the time value, so its rows must keep that order. Being unsigned, a
    // negative value turns huge and fails the bound.
    const uint32_t uTime = pMatch->m_eTimeOfDay;
    if (uTime < sizeof(s_asByTime) / sizeof(s_asByTime[0])) {
        DebugTrace(s_asByTime[uTime].pszTrace);
        LightingApply(psEngine, s_asByTime[uTime].iId);
    }
    return 0;
}

int LightingUpdateLimitedOvers(S_Game* psGame)
{
    S_GameEngine* psEngine = psGame != NULL ? psGame->Engine : NULL;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iOvers = MatchSetupGetOvers();
    int iId;
    if (MatchIsNightSky(pMatch)) {
        // Under a night sky, a first innings of 20 overs gets EVENING and one of 50 gets
        // AFTERNOON; the later innings gets NIGHT in both cases.
        if (MatchIsFirstInnings(pMatch))
            iId = iOvers == 10 || iOvers == 20 ? LIGHTING_EVENING : LIGHTING_AFTERNOON;
        else
            iId = LIGHTING_NIGHT;
    } else if (MatchIsGreySky(pMatch)) {
        iId = LIGHTING_GREY;
    } else if (MatchIsFirstInnings(pMatch)) {
        iId = iOvers == 10 ? LIGHTING_MORNING : LIGHTING_LUNCH;
    } else {
        iId = LIGHTING_AFTERNOON;
    }
    // Applied only on a change. If the wanted block is missing, the current id does not move and
    // the next call tries again.
    if (iId != s_sLighting.iCurrentId)
        LightingApply(psEngine, iId);
    // Goes by the sky, not the time of day, so the flood lights are there from the first innings.
    if (MatchIsNightSky(pMatch))
        EnsureFloodLights(psEngine);
    return s_sLighting.iCurrentId;
}

int LightingUpdate(S_Game* psGame)
{
    if (MatchSetupIsPractice())
        return 0;
    // An overs value of -1 stands for a match without a limit, which the time of day governs.
    if (MatchSetupGetOvers() != -1)
        return LightingUpdateLimitedOvers(psGame);
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // A sky turning grey in the afternoon leaves the time unchanged, so the time alone would miss
    // it; this is false until GREY is applied. Once applied, GREY stays until the time of day
    // changes, even if the sky clears.
    const bool bSettled = s_sLighting.iCurrentId == LIGHTING_GREY || !MatchIsGreySky(pMatch) ||
                          MatchIsEveningOrNight(pMatch);
    if (bSettled && s_sLighting.iTimeOfDayMemo == static_cast<int32_t>(pMatch->m_eTimeOfDay))
        return s_sLighting.iCurrentId;
    LightingApplyTimeOfDay(psGame);
    // Reached only after a block was chosen afresh, so settled frames skip the flood-light check
    // too.
    if (MatchIsEveningOrNight(pMatch))
        EnsureFloodLights(psGame != NULL ? psGame->Engine : NULL);
    return s_sLighting.iCurrentId;
}
