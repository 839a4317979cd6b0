// The commentary: the queue of ten timed entries (delayed events, and by their layout
// comment chains), the commentary channel's stop and speech streams, players' names, and
// the choice of a comment on the state of the match.
#include <cstring>

#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/sound/sound_local.h"
#include "lib/system/game/game.h"

namespace {

S_SpeechQueueEntry s_asQueue[kSpeechQueueSlots];

constexpr int kNameSampleBase = 3526;
constexpr int kNameSampleAltBase = 4541;
constexpr int kProbeSegments = 8;
constexpr int kProbePriority = 3;

bool SlotFree(const S_SpeechQueueEntry& sEntry)
{
    return sEntry.pChain == NULL && sEntry.sNumber == 0;
}

// ---------------------------------------------------------------------------------------
// The state of the match, for a comment

constexpr int kEndHistory = kMatchEndHistory;
constexpr int kPlayerTypeMask = 0xF;

// The squad player with that id on a side, or NULL.
const CRICKETPLAYER* SquadPlayer(const MATCHTEAM& sSide, int iId)
{
    if (iId == 0)
        return NULL;
    for (const CRICKETPLAYER& sPlayer : sSide.m_asSquad)
        if (sPlayer.m_usId == iId)
            return &sPlayer;
    return NULL;
}

bool BowlerOfKind(const CRICKETPLAYER* pPlayer, int iKind)
{
    if (pPlayer == NULL)
        return false;
    const int iType = (int)(pPlayer->m_uType & kPlayerTypeMask);
    return iKind == 0 ? iType <= 3 : (iType == 4 || iType == 7);
}

// Runs the batting side still needs to win (0 when it needs none), and 1 when it is the
// last innings of the match, when those runs decide it.
int SpeechRunsToWin(const CRICKETMATCH* pMatch)
{
    const int iNeeded = MatchGetDeficit(pMatch) + 1;
    return iNeeded < 1 ? 0 : iNeeded;
}

bool LastInnings(const CRICKETMATCH* pMatch)
{
    return MatchCurrentInnings(pMatch) + 1 >= MatchGetInningsCount();
}

// The current bowler's overs as a share of the overs a bowler may bowl (a fifth of the
// limit), in percent; 0 without a limit.
int BowlerShare(CRICKETMATCH* pMatch)
{
    const int iAllotted = pMatch->m_sOversLimit / 5;
    const CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    if (iAllotted <= 0 || pBowler == NULL)
        return 0;
    return (int)PlayerFieldGet(pBowler, matchfield::kOvers) * 100 / iAllotted;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The queue

void GameAudioQueueEvent(int16_t sNumber, float fDelay)
{
    for (S_SpeechQueueEntry& sEntry : s_asQueue) {
        if (SlotFree(sEntry)) {
            sEntry.pChain = NULL;
            sEntry.sNumber = sNumber;
            sEntry.fDelay = fDelay;
            return;
        }
    }
}

int GameAudioQueueNotEmpty(void)
{
    return SlotFree(s_asQueue[0]) ? 0 : 1;
}

int GameAudioQueueFrontDue(void)
{
    return s_asQueue[0].fDelay <= 0.0f ? 1 : 0;
}

int GameAudioQueueFrontEvent(void)
{
    return s_asQueue[0].sNumber;
}

void GameAudioQueuePop(void)
{
    memmove(&s_asQueue[0], &s_asQueue[1], sizeof(s_asQueue[0]) * (kSpeechQueueSlots - 1));
    s_asQueue[kSpeechQueueSlots - 1] = S_SpeechQueueEntry{NULL, 0, 0.0f};
}

void GameAudioQueueTick(void)
{
    const S_GameEngine* psEngine = theGameEngine();
    const float fFrameTime = psEngine != NULL ? psEngine->FrameTime : 0.0f;
    for (S_SpeechQueueEntry& sEntry : s_asQueue)
        sEntry.fDelay -= fFrameTime;
}

void GameAudioClearQueue(void)
{
    for (S_SpeechQueueEntry& sEntry : s_asQueue) {
        if (sEntry.pChain != NULL)
            SoundChainDestroy(sEntry.pChain);
        sEntry = S_SpeechQueueEntry{NULL, 0, 0.0f};
    }
}

void GameAudioQueueForget(void)
{
    for (S_SpeechQueueEntry& sEntry : s_asQueue)
        sEntry = S_SpeechQueueEntry{NULL, 0, 0.0f};
}

const S_SpeechQueueEntry* GameAudioQueueEntries(void)
{
    return s_asQueue;
}

// ---------------------------------------------------------------------------------------
// The commentary channel

void GameAudioSpeakTimes(int16_t sSpeech, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        GameAudioSpeak(sSpeech, 0.0f);
}

void GameAudioStopCommentary(int iChannel)
{
    SoundStopChannel(iChannel);
    SoundFlushChainQueue();
}

void GameAudioPlaySpeechStream(int iStream)
{
    GameAudioStopCommentary(SOUND_CHANNEL_COMMENTARY);
    SoundPlayStream(iStream, 0, 0, SOUND_CHANNEL_COMMENTARY);
}

int SpeechNameSampleId(int iSpeech, int iFlags)
{
    return (int16_t)iSpeech + ((iFlags & 2) != 0 ? kNameSampleAltBase : kNameSampleBase);
}

void GameAudioPlayNameSample(int iSpeech)
{
    SoundSetGroupVolume(2, kSoundVolumeFull);
    SoundPlayStream(SpeechNameSampleId(iSpeech, 0), 0, 0, SOUND_CHANNEL_COMMENTARY);
}

void GameAudioChainProbe(void)
{
    S_SoundChain* psChain = SoundChainCreate(kProbeSegments, kProbePriority);
    if (psChain != NULL)
        SoundChainDestroy(psChain);
}

// ---------------------------------------------------------------------------------------
// Comments on the state of the match

int MatchSituationFindBowler(int iKind)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    const MATCHTEAM* psSide = MatchGetSide(pMatch, pMatch->m_iBowlingTeam);
    if (psSide == NULL)
        return -1;
    const int16_t* psHistory = psSide->m_asEndHistory[theGame()->iZDir == 1 ? 1 : 0];
    for (int i = kEndHistory - 1; i >= 0; --i)
        if (BowlerOfKind(SquadPlayer(*psSide, psHistory[i]), iKind))
            return i;
    return -1;
}

int MatchSituationComment(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    const int iLimit = MaxOvers();
    const bool bLimited = iLimit > 0;
    const int iOvers = OverGetNumber() - 1;
    const int iWickets = MatchGetWicketsDown(pMatch);
    const int iBatting = BattingSideRuns();
    const int iToWin = SpeechRunsToWin(pMatch);
    const bool bChase = LastInnings(pMatch) && iToWin > 0 && MatchCurrentInnings(pMatch) > 0;

    enum : int16_t {
        SITUATION_CHASE_HARD = SPEECH_SITUATION + 1,
        SITUATION_CHASE_EASY,
        SITUATION_COLLAPSE,
        SITUATION_RUNS_FLOWING,
        SITUATION_BOWLER_LAST_OVERS,
        SITUATION_LAST_DAY,
        SITUATION_SPIN_PITCH,
        SITUATION_SWING_WEATHER,
        SITUATION_LEAD,
    };
    int16_t sComment = 0;
    if (bChase && bLimited && iOvers < iLimit) {
        // The rate still needed against the rate so far, in runs an over.
        const int iNeededRate = iToWin / (iLimit - iOvers);
        const int iRate = RunRate();
        if (iNeededRate >= iRate + 2)
            sComment = SITUATION_CHASE_HARD;
        else if (iNeededRate + 2 <= iRate)
            sComment = SITUATION_CHASE_EASY;
    }
    if (sComment == 0 && iWickets >= 5 && iBatting < 20 * iWickets)
        sComment = SITUATION_COLLAPSE;
    if (sComment == 0 && bLimited && iOvers >= 5 && RunRate() >= 8)
        sComment = SITUATION_RUNS_FLOWING;
    if (sComment == 0 && bLimited && BowlerShare(pMatch) > 75)
        sComment = SITUATION_BOWLER_LAST_OVERS;
    if (sComment == 0 && !bLimited && pMatch->m_cDay + 1 >= pMatch->m_ucDays && pMatch->m_ucDays > 0)
        sComment = SITUATION_LAST_DAY;
    // Dusty and dry pitches turn; green and damp ones and heavy skies help the seamers.
    if (sComment == 0 && PitchType() <= 4 && iOvers >= 10 && MatchSituationFindBowler(0) >= 0)
        sComment = SITUATION_SPIN_PITCH;
    if (sComment == 0 && (Weather() == 3 || Weather() == 4) && MatchSituationFindBowler(1) >= 0)
        sComment = SITUATION_SWING_WEATHER;
    if (sComment == 0 && !bLimited && -MatchGetDeficit(pMatch) >= 200)
        sComment = SITUATION_LEAD;
    if (sComment == 0)
        return 0;
    GameAudioSpeak(sComment, 0.0f);
    return 1;
}
