/*
 * Replaces front end, sound and game-flow functions with versions that all work on one shared
 * record, g_sDoubles. A test scripts answers and state through StorageDoubles(), runs a storage
 * flow, then reads the prompts and counters back. StorageDoublesReset must run between tests, or
 * prompts, answers and counts carry over.
 */
#include "tests/system_storage/services_double.h"

#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/sound/sound.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/storage/storage_local.h"

namespace {
S_StorageDoubles g_sDoubles;
FeRoot g_sRoot;
}  // namespace

S_StorageDoubles& StorageDoubles(void)
{
    return g_sDoubles;
}

void StorageDoublesReset(void)
{
    // Assigning a fresh value brings back the header's defaults, and references already taken from
    // StorageDoubles() stay valid because the object itself stays.
    g_sDoubles = S_StorageDoubles();
    memset(&g_sRoot, 0, sizeof(g_sRoot));
}

bool PromptShown(const char* pszText)
{
    for (const S_PromptSeen& s : g_sDoubles.asPrompts)
        if (s.sText == pszText)
            return true;
    return false;
}

static int Box(const char* pszText, const char* pszButton1, const char* pszButton2,
               FeMessageBoxCallback pfnCallback, int iWidth)
{
    // Recorded before the callback runs, so prompts raised inside it are listed after this one.
    // Null strings become "", as a std::string must not be built from null.
    g_sDoubles.asPrompts.push_back({pszText ? pszText : "", pszButton1 ? pszButton1 : "",
                                    pszButton2 ? pszButton2 : "", pfnCallback != nullptr, iWidth});
    if (pfnCallback)
        return pfnCallback();
    // Only a two-button box without a callback uses up an answer. With {0, 1} queued, three such
    // boxes return 0, 1 and then the default 1.
    if (pszButton1 && pszButton2) {
        if (g_sDoubles.aiAnswers.empty())
            return 1;
        const int iAnswer = g_sDoubles.aiAnswers.front();
        g_sDoubles.aiAnswers.pop_front();
        return iAnswer;
    }
    return 1;
}

int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2,
                 FeMessageBoxCallback pfnCallback)
{
    return Box(pszText, pszButton1, pszButton2, pfnCallback, 0);
}

int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback, int, int, int iWidth, int)
{
    return Box(pszText, pszButton1, pszButton2, pfnCallback, iWidth);
}

const char* FeStringsGetString(int iId)
{
    switch (iId) {
    case 24: return "user-";
    case 25: return "Tarnvale";
    case 26: return "icon";
    case 27: return "no save data for current user.";
    case 28: return "unformatted memory card (ps2)";
    case 29: return "no memory card (ps2)";
    default: return "FeStringsGetString : String Not Found";
    }
}

FeRoot* FeGetRoot(void)
{
    return &g_sRoot;
}

S_GameAudioState* GameAudioGetState(void)
{
    return reinterpret_cast<S_GameAudioState*>(g_sDoubles.aucAudio);
}

uint8_t* FieldSettingInitCustomDefault(uint8_t* pucGrid)
{
    static const uint8_t s_aucDefault[9] = {26, 17, 52, 32, 75, 2, 50, 66, 14};
    // The caller's grid must have room for nine bytes.
    memcpy(pucGrid, s_aucDefault, sizeof(s_aucDefault));
    return pucGrid;
}

int GameLoadPlayerTeamDatabase(void)
{
    ++g_sDoubles.iDatabaseLoads;
    return 1;
}

void SoundPause(void)
{
    ++g_sDoubles.iPauses;
}

void SoundResume(void)
{
    ++g_sDoubles.iResumes;
}

void GameAudioUpdate(void) {}

E_GameState GameStateGet(void)
{
    return g_sDoubles.eState;
}
