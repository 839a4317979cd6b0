// Inside the sound engine: the record, the lock helpers and what the engine's files share.
// Private to lib/sound.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/sound/sound.h"

extern S_SoundSystem g_ss;
// 1 from the first SoundInit until SoundClose; SoundPause and the other entry points do
// nothing while it is 0. Main thread only.
extern int m_bSoundReady;
// The stream segment the load thread is decoding, or NULL; a removal of that segment clears
// it, so the load thread knows its result has nowhere to go. Under the lock.
extern S_SoundSegment* g_psSoundDecoding;

// The engine's lock (the platform's lock may be taken again by its holder).
void SoundLock(void);
void SoundUnlock(void);

// The volume group a channel plays in.
int SoundGroupOfChannel(int iChannel);

// The sound's full name: the sound root followed by the table path, the path's leading
// backslash dropped when the root already ends with one.
constexpr size_t kSoundFullNameBytes = 2 * kSoundNameBytes;
void SoundBuildFullName(char* pszOut, const char* pszPath);

// Copies the table path into a segment's name, cut to fit.
void SoundSetSegmentName(S_SoundSegment* psSegment, const char* pszPath);

// Hands the load thread iCount more requests; logs when the queue is full.
void SoundReleaseLoadRequests(int iCount);

// Memory of segments, chains and the pack name: the C heap, which the load thread may use
// beside the main thread.
S_SoundSegment* SoundAllocSegment(void);
void SoundFreeSegment(S_SoundSegment* psSegment);

// The engine's threads.
uint32_t SoundLoadThread(void* pArg);
uint32_t SoundEventThread(void* pArg);

// ---------------------------------------------------------------------------------------
// The pack and the decoders

// The table generated with the pack (sound_table.cpp in the build folder).
extern const S_SoundFileInf g_asSoundFileTable[kSoundFileCount];

// 1 while the pack is open.
int SoundPackIsOpen(void);
// Reads uBytes at uOffset of the pack, from any thread (no shared file position): the bytes
// read (fewer where the pack ends), or -1 when it is not open or the read fails.
int64_t SoundPackRead(uint32_t uOffset, void* pBuffer, uint32_t uBytes);

// What the 44-byte header of a decoded block says.
struct S_SoundWavFormat {
    uint32_t uChannels;
    uint32_t uRate;
    uint32_t uBlockAlign;
    uint32_t uBits;
    uint32_t uDataBytes;
};
// Writes the header of a block of uDataBytes of samples.
void SoundWavHeaderWrite(uint8_t* pucHeader, uint32_t uChannels, uint32_t uRate, uint32_t uBits, uint32_t uDataBytes);
// 1 when the block starts with the 44-byte header of PCM (1 or 2 channels, 8 or 16 bits)
// whose sizes fit uBlockBytes; *psFormat (may be NULL) gets what it says.
int SoundWavHeaderRead(const uint8_t* pucBlock, uint32_t uBlockBytes, S_SoundWavFormat* psFormat);

// The Vorbis reader's source: the sound's bytes in memory and the read position.
struct S_SoundVorbisMemSource {
    uint8_t* pucData;
    int64_t iPosition;
    int64_t iSize;
};
// Its callbacks: read copies what remains up to the size asked (the bytes copied); seek
// from the start (0), the position (1) or the end (2), refusing (-1) a position outside the
// data; tell gives the position; close does nothing.
size_t SoundVorbisMemRead(void* pvBuffer, size_t uSize, size_t uCount, void* pvSource);
int SoundVorbisMemSeek(void* pvSource, int64_t iOffset, int iOrigin);
int SoundVorbisMemClose(void* pvSource);
long SoundVorbisMemTell(void* pvSource);

// ---------------------------------------------------------------------------------------
// The game audio events (events.cpp, update.cpp, speech.cpp, conditions.cpp)

struct S_BatsmanShot;
struct RwV3d;

// What the event layer keeps beside S_GameAudioState for the delivery in play (not saved).
// The per-delivery flags are cleared at every delivery start, all but ucNoCalls.
struct S_GameAudioRun {
    int32_t bBallStruck;     // the bat hit the ball
    int32_t bBodyHit;        // the ball hit the batsman
    int32_t bCrowdReacted;   // a crowd reaction already played for this ball
    int32_t bFirstRunCall;   // a batsman's "yes" call was heard
    int32_t bRunsComment;
    int32_t bThrowCaught;    // event 88 happened
    int32_t bOverEnd;        // event 150 happened
    int32_t bCatchEffect;    // event 120 played its effect
    int32_t bFieldComment;   // event 134 spoke
    uint8_t ucNoCalls;       // "no" calls heard
    float fAmbienceTimer;    // seconds of play, for the crowd's ambience
    float fSilenceTimer;     // seconds since the last event (again from 0 after 65)
    int32_t bBatTapDown;     // the striker's bat end is down at the crease
    const S_BatsmanShot* psLastShot;  // the shot S_GameAudioState's pLastShot refers to
    int32_t bMatchBankLoaded;         // the match's sounds are resident (event 20 until 21)
    uint8_t ucFeEffectsResident;      // bit i: the front end's effect i (of seven) is resident
};
S_GameAudioRun* GameAudioRun(void);
// Makes a shot (or none) the last shot: the run-time pointer and the record's reference.
void GameAudioSetLastShot(const S_BatsmanShot* psShot);

// Phrases the commentary would say where the events speak (the speech hook's numbers).
enum : int16_t {
    SPEECH_MATCH_WELCOME = 1001,
    SPEECH_MATCH_DELAY = 1002,
    SPEECH_TEAMS = 1003,
    SPEECH_MATCH_INTRO = 1004,
    SPEECH_DELIVERY = 1010,
    SPEECH_BOUNCER = 1011,
    SPEECH_BEATEN_OUTSIDE = 1012,
    SPEECH_ROUND_THE_WICKET = 1013,
    SPEECH_SPIN_ON_WORN_PITCH = 1014,
    SPEECH_BATSMAN_MILESTONE = 1020,
    SPEECH_YES_CALL = 1021,
    SPEECH_BACK_FOR_MORE = 1022,
    SPEECH_WICKET = 1023,
    SPEECH_RUN_OUT = 1024,
    SPEECH_CAUGHT_LOFTED = 1025,
    SPEECH_CAUGHT = 1026,
    SPEECH_BATSMAN_LEAVES = 1027,
    SPEECH_RETURN_RUNS = 1028,
    SPEECH_RUNS = 1029,
    SPEECH_RUNS_BOUNDARY_CHANCE = 1030,
    SPEECH_FOUR = 1031,
    SPEECH_NO_BALL = 1032,
    SPEECH_WIDE = 1033,
    SPEECH_END_OF_BALL = 1034,
    SPEECH_CATCH = 1035,
    SPEECH_FIELDING = 1036,
    SPEECH_OVER_END = 1040,
    SPEECH_INNINGS_END = 1041,
    SPEECH_NAMED_SIDE = 1042,
    SPEECH_RESULT = 1043,
    SPEECH_RAIN = 1044,
    SPEECH_DECLARATION = 1045,
    SPEECH_DISMISSAL_REPLAY = 1046,
    SPEECH_NOT_OUT = 1047,
    SPEECH_MILLING = 1048,
    SPEECH_LINEUP = 1049,
    SPEECH_LOFTED = 1050,
    SPEECH_NEAR_MISS = 1051,
    SPEECH_BIG_HIT = 1052,
    SPEECH_SITUATION = 1060,
    SPEECH_SIX = 1234,
};

// The commentary's speech, said iCount times (nothing is heard).
void GameAudioSpeakTimes(int16_t sSpeech, int iCount);
// Empties the queue without destroying chains (the record's reset).
void GameAudioQueueForget(void);

// The crowd's reactions and the contact effects (crowd.cpp). Each plays on the crowd
// channel; most start the crowd's cheering after it. In a practice match the ambience, the
// wicket, runs and four reactions, the run-up and the play-and-miss are silent.
void CrowdAmbience(void);
void CrowdReactAwayBats(int iEvent);
void CrowdReactHomeBats(int iEvent);
void CrowdRunsAway(void);
void CrowdRunsHome(void);
void CrowdFourAway(void);
void CrowdFourHome(void);
void CrowdCatchAway(void);
void CrowdCatchHome(void);
void CrowdOverEndAway(void);
void CrowdOverEndHome(void);
void CrowdRunUp(void);
void CrowdTeamFiftyHome(void);
void CrowdTeamFiftyAway(void);
void CrowdBatsmanMilestoneHome(void);
void CrowdBatsmanMilestoneAway(void);
void CrowdBatsmanLeaves(void);
void CrowdReturnRuns(void);
void CrowdNearMiss(void);
void CrowdPlayAndMiss(void);
// The effect of the bat meeting the ball, by the last shot (taken from the striker when
// none is kept), the edge, the bowler and the swing phase; 169 with no shot at all.
int ContactEffectForShot(void);

// The situation the crowd reads (crowd.cpp). O is the completed overs of the innings, L the
// limit, W the wickets down.
// The completed overs when the latest wicket of the innings fell (0 before the first), and
// the wickets that fell in the current over. The audio notes the overs of each wicket as it
// sees it (CrowdNoteWickets, at every delivery and every question); CrowdForgetWickets
// starts again for a new match.
int LastWicketOver(void);
int WicketsThisOver(void);
void CrowdNoteWickets(void);
void CrowdForgetWickets(void);
int WicketsDownBetween(int iLo, int iHi);
// The runs the batting side needs to win (0 when it has passed the target), and by which it
// trails (negative when ahead), over the whole match.
int RunsToWin(void);
int BatTeamTrail(void);
// The batting side's runs since the crowd's last wicket or runs reaction.
int RunsSinceReaction(void);
// The batting side's live runs per over (O + 1), truncated.
int SideRunRate(void);
// The batting side's runs in the previous over from the record's per-over table; 0 when the
// table holds no previous over.
int RunsInOver(void);
// The current partnership's runs with this ball's.
int PartnershipRuns(void);
int StrikerSwingPhaseIs3(void);

// The front end as the menu effects see it: the current screen's id (-1 when none) and
// the kind bits of its focused control (0 when none).
int AudioScreenId(void);
uint32_t AudioFocusedControlKind(void);

// Small functions of the events (conditions.cpp).
// The audio's own random numbers, so that sounds never change the course of a match:
// AudioRandomInt is 0 when lo is above 32,000, a number of [lo, hi] when hi is at most
// 32,000, lo otherwise; AudioRandomPick is one of the iCount ids that follow, uniformly
// (-1 for a count below 1). AudioRandomSeed starts the sequence again.
int AudioRandomInt(int iLo, int iHi);
int AudioRandomPick(int iCount, ...);
// A number of [lo, hi) from the same sequence.
float AudioRandomFloat(float fLo, float fHi);
void AudioRandomSeed(uint32_t uSeed);
// 1 when the ball left the bat at 13 m/s or more at fDegrees or more above the horizontal.
int BallRisesSteeply(float fDegrees);
// 1 when the ball is predicted to land 20 to 40 from the pitch centre and the fielders
// reach it within 5 s.
int BallLandsInDeepInfield(void);
// The nearest fielder (slots 3 to 10) to a point, horizontally, in metres; 9999.9 for none.
float NearestFielderDistance(const RwV3d* pvPoint);
// The ball's horizontal distance from the pitch centre.
float BallDistanceFromCentre(void);
int AudioBowlerIsSpinner(void);
int MatchIsSimulated(void);
// 1 when the home side (the match record's first side) bats.
int AudioHomeBats(void);
// A side's runs in the current pair of innings, and with this ball's runs when it bats;
// the batting and bowling sides' live runs.
int SideRunsHome(void);
int SideRunsAway(void);
int SideRunsHomeLive(void);
int SideRunsAwayLive(void);
int BattingSideRuns(void);
int BowlingSideRuns(void);
// The in-game menu's screens: where the change effect plays; screen 14; not screen 8.
int ScreenAllowsChangeEffect(void);
int ScreenIs14(void);
int ScreenIsNot8(void);
// The front end's seven effects loaded or unloaded resident. Each is loaded only when it is
// not resident already and unloaded only when it is, so that events 8, 9, 20 and 21 in any
// order (a movie between, the program's exit after a match) neither load a second copy nor
// ask the engine to stop what it does not hold.
void FeEffectsLoad(void);
void FeEffectsUnload(void);
// 1 when the current profile has the sound effects on (or there is no profile).
int AudioEffectsOn(void);

// The commentary's conditions the events ask (each 0 or 1 unless said).
int Edged(void);
int NoBall(void);
int WideBall(void);
int Bouncer(void);
int DodgedBouncer(void);
int BowlSide(void);
int BallGoingToLand(void);   // distance of the predicted landing point
int BallGoing(void);         // distance of the fielders' intercept point
int BallMovingFast(void);
int DivingCatch(void);
int BallRuns(void);          // this ball's runs off the bat
int GetBowlerType(void);     // the current bowler's type, 0 to 9
int SpinBowler(void);
int FastBowler(void);
int NotOut(void);
int LBW(void);
int RunsPossible(void);
int BallSpeed(void);         // the ball's horizontal speed
int OversPercentage(void);
int NoShot(void);
int MaxOvers(void);
int RunRate(void);
int PitchType(void);
int Weather(void);

// ---------------------------------------------------------------------------------------
// The commentary's rules and their predicates (rules.cpp, predicates.cpp)

// The rules file, below the data root in the pack.
#define COMMENTARY_RULES_FILE "Sound\\commentary_pc.bin"

// The rest of the predicate table (those above are the events' own). Each reads the match
// as it stands and answers a whole number (see the table in rules.cpp for the row of each).
int AllOut(void);
int AllottedOvers(void);
int BallBounced(void);
int BallDeep(void);
int BallDist(void);
int BallInAir(void);
int BallRolling(void);
int BallSide(void);
int BallWasHit(void);
int BallsForOutBatsman(void);
int BatHome(void);
int BatTeamLead(void);
int BatTeamPrevLead(void);
int BatsmanFirstInningsRuns(void);
int BatsmanNumber(void);
int BatsmanOutFirstBall(void);
int BatsmanOvers(void);
int BatsmenAreSafe(void);
int Boundaries(void);
int BoundariesInOver(void);
int Boundary(void);
int BowlRound(void);
int BowlerWickets(void);
int BowlersUsed(void);
int CaughtBy(void);
int Centuries(void);
int CenturiesThisInnings(void);
int ChoseToBat(void);
int CloseToStumps(void);
int CurrentTeamInnings(void);
int CurrentTeamLosing(void);
int CurrentTeamWinning(void);
int DistToPickup(void);
int Dolly(void);
int Ducked(void);
int EmptyPredicate(void);
int EndOfDay(void);
int FavouriteShot(void);
int FieldingChange(void);
int FinalSpellBall(void);
int FirstBallOfOver(void);
int FirstBallToBatsman(void);
int FirstBatTeam(void);
int FirstBoundaryOfInnings(void);
int FirstBowlChange(void);
int FirstOverOfDay(void);
int FirstOverOfInnings(void);
int FirstRuns(void);
int FirstRunsOfDay(void);
int FourBye(void);
int FoursInInnings(void);
int FoursInOver(void);
int GamesPlayed(void);
int GoingToBeCaught(void);
int GoodInnings(void);
int HatTrick(void);
int HatTrickBall(void);
int HitToFieldPos(void);
int HitWithBall(void);
int International(void);
int LastDay(void);
int LastInnings(void);
int LastOverBeforeTea(void);
int LastOverForBowler(void);
int LastOverOfDay(void);
int LastOverOfInnings(void);
int LastOverOfMorning(void);
int LastOverOfSession(void);
int LeftHandedBatsman(void);
int LowerOrder(void);
int MatchBreakStage(void);
int MatchDrawn(void);
int MatchTied(void);
int MiddleOrder(void);
int MissedLBW(void);
int NeedThirdUmp(void);
int NewDay(void);
int NewSpell(void);
int NextBatsmanNumber(void);
int NightMatch(void);
int NotOtherLandmark(void);
int NumExtras(void);
int NumWides(void);
int OpenersGone(void);
int OpeningBatsmen(void);
int OpeningBowlers(void);
int OtherScore(void);
int OutCaught(void);
int OutOfBounds(void);
int Over(void);
int OversBowled(void);
int OversLeft(void);
int OversLeftForBowler(void);
int PartnershipMilestone(void);
int PartnershipTotal(void);
int PassedFollowOn(void);
int PickedUp(void);
int PoorInnings(void);
int PrevOversBowled(void);
int PrevScoreDiff(void);
int PrevWicket(void);
int PrevWicketsForBowler(void);
int RequiredRunRate(void);
int RunPerBall(void);
int RunRateDifference(void);
int RunRateMeetsTarget(void);
int Runs(void);
int RunsInOverPredicate(void);
int RunsPrev(void);
int RunsScored(void);
int RunsSoFarInOver(void);
int RunsToWinPredicate(void);
int ScoreDiff(void);
int ScorePrev(void);
int Season(void);
int ShortPitched(void);
int ShotIsAdvance(void);
int ShotIsPush(void);
int ShotIsSix(void);
int ShotType(void);
int SixesInOver(void);
int Skier(void);
int SpellLength(void);
int StumpedByKeeper(void);
int TailEnders(void);
int TeamLandmark(void);
int TeamRunsInOver(void);
int TeamScore(void);
int Temperature(void);
int TestMatchPredicate(void);
int TournamentPerformance(void);
int TournamentSubType(void);
int TournamentType(void);
int Tourney(void);
int VeryFirstBall(void);
int WereRunsScored(void);
int Wicket(void);
int WicketFell(void);
int WonMatchBy(void);
int Yorker(void);

// The named side's won-per-played percentage from the current competition's standings
// (averaged over its tables), and its games played there; 0 without standings.
int CompetitionPerformance(void);
int CompetitionGamesPlayed(void);
// The direction of the last shot in degrees, negated for a left-hander; 0 without one.
float BallDirectionAngle(void);
// The completed overs when wicket iWicket (from 0) of innings iInnings fell, as the audio
// noted it; 0 for one it has not seen.
int WicketOverOf(int iInnings, int iWicket);
// Reads the rules from a block as the loader reads the file (cleared first, at most the
// table's bytes, a short block leaves the rest zero) and binds them; the bytes taken.
int CommentaryRulesRead(const void* pBytes, size_t uBytes);
// Binds each rule's first conditions (its count, at most 16) to the predicates of their rows.
void CommentaryRulesBind(void);
