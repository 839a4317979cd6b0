/*
 * Plays or simulates cricket matches, adds their scorecards to a table and prints it as text, CSV
 * or a raw line. StatsPlayMatch takes match k: StatsFixture picks its sides, limits and seed, the
 * match goes through the quick simulation or runs frame by frame, and StatsAddMatch reads the
 * record left behind. In frame-by-frame play WatchBall also follows the deliveries and counts
 * dots, drops and swing. Figures makes rates only when printing, so StatsAddTable can first sum
 * separate runs. Both modes share one match record and game state, so matches must run one after
 * another.
 */
#include "tests/matchstats/matchstats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/match/teams/teams.h"
#include "lib/scene/scene.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_sim/sim_fixture.h"
#include "tests/match_teams/fixture.h"

namespace {

// The Test-playing nations of the 2000s, the default sides in turn.
const int kNations[] = {TEAM_AUSTRALIA,    TEAM_ENGLAND,  TEAM_INDIA,       TEAM_NEW_ZEALAND, TEAM_PAKISTAN,
                        TEAM_SOUTH_AFRICA, TEAM_SRI_LANKA, TEAM_WEST_INDIES, TEAM_ZIMBABWE,    TEAM_BANGLADESH};
constexpr int kNationCount = static_cast<int>(sizeof(kNations) / sizeof(kNations[0]));
// The harness's ground when no venue is asked for.
constexpr int kDefaultVenue = 23;
constexpr int kNormalPitch = 2;

struct S_FormatRow {
    const char* pszKey;
    const char* pszName;
    int iOvers, iDays;
};
// Indexed by iFormat, and StatsParseFormat returns the row number, so the row order is part of the
// interface. Overs of -1 mean no limit: FirstInningsCompleted and the frame budget test for a
// limit above zero. "odi" and "50" set the same limits but are reported under separate names.
const S_FormatRow kFormats[STATS_FORMATS] = {
    {"test", "Test match (five days)", -1, 5},
    {"firstclass", "first-class match (four days)", -1, 4},
    {"odi", "one-day international (50 overs)", 50, 1},
    {"50", "50-over match", 50, 1},
    {"20", "20-over match", 20, 1},
    {"10", "10-over match", 10, 1},
};

int Percent(const CRICKETPLAYER& s, const PLAYERFIELD& f)
{
    // Only a cast to int: no scaling is done, so SumField adds up plain runs, balls or boundaries.
    return static_cast<int>(PlayerFieldGet(&s, f));
}

// An innings of the record's count that has begun.
bool InningsOnRecord(const CRICKETMATCH* m, int i)
{
    // The count is tested first, so InningsPlayed is asked only about innings the record says
    // exist.
    return i < m->m_ucInningsCount && InningsPlayed(m, i);
}

int SumField(const CRICKETPLAYER* psCards, const PLAYERFIELD& f)
{
    int n = 0;
    for (int k = 0; k < kLineupSize; ++k)
        n += Percent(psCards[k], f);
    return n;
}

// A first innings that ran its course: all out, declared, its overs used, or followed by
// another innings.
bool FirstInningsCompleted(const CRICKETMATCH* m)
{
    if (!InningsOnRecord(m, 0))
        return false;
    // An innings stopped short with none of these signs, for example by the overs cap at 40 of 50
    // overs, is left out, so it cannot pull the median down.
    if (MatchGetInningsWickets(m, 0) >= 10 || m->m_aucDeclared[0] || InningsOnRecord(m, 1))
        return true;
    return m->m_sOversLimit > 0 && m->m_asOvers[0] >= m->m_sOversLimit;
}

// ---------------------------------------------------------------------------------------
// The played match: each delivery from its release to the next one's, as the frame update
// leaves the match record and the field state.
struct S_BallWatch {
    // A ball passes through three states: not live, live, then live and closed. It is counted only
    // when FinishBall runs, at the next release or after the last frame.
    bool bLive = false;
    bool bClosed = false;   // the ball is over; its figures wait for the bookkeeping
    // The innings and its total at the release. Both are kept because the match may have moved to
    // another innings by the time the ball is counted.
    int iInnings = 0, iRunsBefore = 0;
    bool bWide = false, bNoBall = false, bBat = false, bDropped = false;
    bool bLeave = false, bStroke = false;
    // Stays -1 until a fielder is known; FielderKind puts -1 under "other".
    int iDropSlot = -1;     // who put the chance down
    // The swing bowler's ball from its launch: where it left the hand, its heading on the
    // ground, and its latest sideways distance from that line while still in the air.
    bool bSwingBowler = false, bSwingKind = false, bSwingOpen = false, bSwingTaken = false;
    // fDirX and fDirZ form a unit vector, so fSide comes out in the same unit as the positions.
    // Its sign tells the side, and FinishBall drops it.
    float fStartX = 0.0f, fStartZ = 0.0f, fDirX = 0.0f, fDirZ = 0.0f, fSide = 0.0f;
};

constexpr float kPoppingCreaseZ = 8.84f;   // metres from the middle of the pitch
constexpr int kKeeperSlot = 12;

// The kind of fielder in a player slot: 0 the keeper, 1 a slip, 2 close in, 3 any other.
int FielderKind(int iSlot)
{
    // The keeper's slot is settled before the range test, because the fielder records start at
    // slot 3 and are looked up by slot minus 3.
    if (iSlot == kKeeperSlot)
        return 0;
    if (iSlot < 3 || iSlot >= 3 + kFielderRecords)
        return 3;
    const int iType = theGame()->fielder[iSlot - 3].type;
    // The record's own type numbers are mapped to the order of apiKind in FinishBall: type 3 gives
    // 1 (slip), type 0 gives 2 (close in), type 1 gives 0 (keeper), and the rest give 3.
    return iType == 3 ? 1 : iType == 0 ? 2 : iType == 1 ? 0 : 3;
}

// Moves one watched ball into the table. Clearing bLive first means a second call adds nothing, so
// the closing call after the frame loop is harmless when no ball is waiting.
void FinishBall(S_BallWatch* w, const CRICKETMATCH* m, S_StatsTable* t)
{
    if (!w->bLive)
        return;
    w->bLive = false;
    t->iDeliveries += 1;
    t->iWideCalls += w->bWide;
    t->iNoBallCalls += w->bNoBall;
    t->iBatMet += w->bBat;
    // A ball that met the bat is neither missed nor left. Otherwise a stroke seen in any frame
    // makes it missed, and no stroke makes it left, so the three counts add up to the deliveries.
    if (!w->bBat) {
        t->iMissed += w->bStroke;
        t->iLeft += !w->bStroke;
    }
    // Either sign of a dropped catch counts, but one ball adds one drop at most, even when both
    // are seen.
    if (w->bDropped || w->iDropSlot >= 0) {
        t->iDropped += 1;
        int* apiKind[4] = {&t->iDroppedKeeper, &t->iDroppedSlip, &t->iDroppedClose, &t->iDroppedOther};
        *apiKind[FielderKind(w->iDropSlot)] += 1;
    }
    // Swing is sampled only if the ball was seen in the air at least once; a ball without a sample
    // still counts among the swing bowler's deliveries. The factor 100 turns metres into
    // centimetres.
    if (w->bSwingBowler) {
        t->iSwingBowlerBalls += 1;
        t->iSwingKindBalls += w->bSwingKind;
        if (w->bSwingTaken)
            t->afSwingCm.push_back(100.0f * std::fabs(w->fSide));
    }
    // Runs come from the innings total, so byes and leg-byes count too: 120 at the release and 121
    // now is one run and no dot, even if the batsman scored nothing.
    const int iRuns = m->m_asRuns[w->iInnings] - w->iRunsBefore;
    if (!w->bWide && !w->bNoBall && iRuns == 0)
        t->iDots += 1;
}

// Follows a swing bowler's ball through the air: its sideways distance from the line it was
// launched on, taken at the last frame before it bounces, passes the popping crease or
// meets the bat.
void WatchSwing(S_BallWatch* w, int iPhase)
{
    const S_GameEngine* psEngine = theGameEngine();
    if (!w->bSwingOpen || psEngine == nullptr)
        return;
    const S_Ball& b = psEngine->Ball;
    const bool bAir = iPhase == BP_DELIVERED && b.BounceCounter == 0 && b.uFlags == BALL_STATE_FLYING;
    // The sample is overwritten on each airborne frame, so the last one stands. It is taken before
    // the crease test below, so the frame in which the ball reaches the crease still counts.
    if (bAir) {
        const float dx = b.vPos.x - w->fStartX, dz = b.vPos.z - w->fStartZ;
        // The cross product of the path so far with the launch heading, which is the distance from
        // the line. With heading (0, -1) and a ball moved by dx 0.1 and dz -15, it gives 0.1 * -1
        // - (-15) * 0 = -0.1, which is 10 cm in the table.
        w->fSide = dx * w->fDirZ - dz * w->fDirX;
        w->bSwingTaken = true;
    }
    // Bowling can go towards either end, so z is mirrored for a ball heading to negative z; one
    // comparison with the crease then serves both ends.
    const float fTowards = w->fDirZ < 0.0f ? -b.vPos.z : b.vPos.z;
    if (!bAir || fTowards >= kPoppingCreaseZ)
        w->bSwingOpen = false;
}

void StartSwingWatch(S_BallWatch* w)
{
    const S_GameEngine* psEngine = theGameEngine();
    const S_Game* psGame = theGame();
    // Cleared before the early returns, so a ball from another kind of bowler does not inherit the
    // last ball's swing figures.
    w->bSwingBowler = w->bSwingKind = w->bSwingOpen = w->bSwingTaken = false;
    w->fSide = 0.0f;
    if (psEngine == nullptr || psGame == nullptr || psGame->sBowler.pPlayer == nullptr)
        return;
    const int iType = BowlerGetType(psGame->sBowler.pPlayer);
    // Only these two bowler types are followed; for others bSwingBowler stays false and the swing
    // counts do not move.
    if (iType != 4 && iType != 7)
        return;
    const S_Ball& b = psEngine->Ball;
    // Height is left out, since only the heading along the ground matters for sideways movement.
    const float fFlat = std::sqrt(b.vVel.x * b.vVel.x + b.vVel.z * b.vVel.z);
    // The heading is divided by this speed, so a ball with almost no ground speed is not followed.
    // Written as a negated test, it also turns away a speed that is not a number.
    if (!(fFlat > 1e-3f))
        return;
    w->bSwingBowler = true;
    w->bSwingKind = b.bSwing != 0;
    w->bSwingOpen = true;
    w->fStartX = b.vPos.x;
    w->fStartZ = b.vPos.z;
    w->fDirX = b.vVel.x / fFlat;
    w->fDirZ = b.vVel.z / fFlat;
}

// Called once after each frame. It opens a ball on its release, collects flags while it is in play
// and closes it when the phase returns to idle or the run-up. The release frame is also sampled,
// as the code runs on past the opening block.
void WatchBall(S_BallWatch* w, const CRICKETMATCH* m, S_StatsTable* t)
{
    const int iPhase = BallGetPhase();
    // The delivered phase can last many frames, so a new ball starts only if none is live or the
    // last one has closed.
    if (iPhase == BP_DELIVERED && (!w->bLive || w->bClosed)) {
        // The previous ball must be counted before its fields are reset below. Waiting until now
        // gives the match time to book its runs and extras.
        FinishBall(w, m, t);
        w->bLive = true;
        w->bClosed = false;
        // Keeps the index inside the four-innings arrays whatever the record holds at this moment.
        w->iInnings = std::clamp<int>(m->m_cInnings, 0, kMatchInnings - 1);
        w->iRunsBefore = m->m_asRuns[w->iInnings];
        w->bWide = w->bNoBall = w->bBat = w->bDropped = false;
        w->bLeave = w->bStroke = false;
        w->iDropSlot = -1;
        StartSwingWatch(w);
    }
    if (!w->bLive || w->bClosed)
        return;
    // Closing stops the sampling, so flags belonging to the next ball are not added to this one.
    if (iPhase == BP_IDLE || iPhase == BP_RUNUP) {
        w->bClosed = true;
        return;
    }
    WatchSwing(w, iPhase);
    // These flags are gathered with or, so a value seen in a single frame is kept even if the
    // record clears it before the ball is counted.
    w->bWide |= m->m_ucWide != 0;
    w->bNoBall |= m->m_ucNoBall != 0;
    w->bBat |= m->m_ucBatTouched != 0;
    const S_Batsman* psStriker = BatsmanGetStriker();
    if (psStriker != nullptr && psStriker->pShot != nullptr) {
        if (BatsmanShotIsLeave(psStriker->pShot))
            w->bLeave = true;
        else
            w->bStroke = true;
    }
    if (g_psField != nullptr && g_psField->bDropCatch != 0 && !w->bDropped) {
        w->bDropped = true;
        // Only the first frame of a drop is read, so a later change of active fielder does not
        // alter who is charged. The low byte is taken as the slot.
        w->iDropSlot = g_psField->iActiveFielder & 0xff;
    }
    // Asked again each frame until it names a slot; a drop already recorded through the field
    // state takes precedence.
    if (!w->bDropped && w->iDropSlot < 0)
        w->iDropSlot = CloseCatchChanceDownSlot();
}

// The stand-in services keep a list of every bowler brought on (for the teams tests); a run
// of thousands of matches would grow it without end, so each match starts it afresh. The
// space is kept.
void ForgetServiceCalls()
{
    Services().aiBowlersUsed.clear();
    Services().asModelSync.clear();
}

void SetUpRecord(const S_StatsFixture& f, int iPlayMode)
{
    // The choices are gathered in the set-up first and copied to the match record by
    // MatchSetupSyncToMatch, so they must all be made before that call.
    MatchSetupReset();
    MatchSetupSetTeam(0, f.iHome);
    MatchSetupSetTeam(1, f.iAway);
    MatchSetupSetStadium(f.iVenue);
    MatchSetupSetOvers(f.iOvers);
    MatchSetupSetDays(f.iDays);
    MatchSetupSetPitch(kNormalPitch);
    CRICKETMATCH* m = MatchGetRecord();
    // Not a resumed match: the set-up clears the whole record itself.
    m->m_iResumed = 0;
    MatchSetupSyncToMatch(m);
    m->m_iDifficulty = static_cast<uint32_t>(f.iDifficulty);
    MatchInitForPlay(m);
    // Written after MatchInitForPlay, so these two values stand whatever that call leaves in the
    // record.
    m->m_iPlayMode = static_cast<uint32_t>(iPlayMode);
    m->m_cInnings = 0;
}

constexpr int kQuickProgressEvery = 100;

void ShowProgress(const S_StatsOptions& o, int k, const S_StatsFixture& f)
{
    if (!o.bProgress)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    const int i = std::clamp<int>(m->m_cInnings, 0, kMatchInnings - 1);
    const CRICKETTEAM* psHome = TeamGetById(f.iHome);
    const CRICKETTEAM* psAway = TeamGetById(f.iAway);
    // The carriage return rewrites the same terminal line. Using stderr keeps progress out of a
    // table written to standard output. Match and innings numbers are shown from one.
    fprintf(stderr, "\r%s %d/%d  %s v %s  innings %d  %d/%d in %d overs   ", StatsFormatName(o.iFormat), k + 1,
            o.iMatches, psHome != nullptr ? psHome->m_pszCode : "?", psAway != nullptr ? psAway->m_pszCode : "?", i + 1,
            m->m_asRuns[i], MatchGetInningsWickets(m, i), m->m_asOvers[i]);
    fflush(stderr);
}

// Mixes the bits of the floats into the digest.
void Digest(uint64_t* puDigest, const float* pf, int iCount)
{
    // Each word is mixed into the result of the one before, so the order of the floats matters.
    // Raw bits are used rather than values, so even 0.0 and -0.0 give different digests.
    for (int i = 0; i < iCount; ++i) {
        uint32_t u;
        memcpy(&u, &pf[i], sizeof(u));
        *puDigest = (*puDigest ^ u) * 0x100000001b3ull;
    }
}

// The frame's ball and every player's root matrix and head position (a lead bone, read
// without building the limbs).
void DigestFrame(uint64_t* puDigest)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == nullptr)
        return;
    // Takes x, y and z as three floats in a row, which relies on the vector's members lying next
    // to each other in that order.
    Digest(puDigest, &psEngine->Ball.vPos.x, 3);
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        const S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
        if (psPlayer == nullptr)
            continue;
        const RwMatrix& m = psPlayer->mRoot;
        const float af[12] = {m.right.x, m.right.y, m.right.z, m.up.x,  m.up.y,  m.up.z,
                              m.at.x,    m.at.y,    m.at.z,    m.pos.x, m.pos.y, m.pos.z};
        Digest(puDigest, af, 12);
        // Zeroed first, so the digest never takes in leftover stack contents.
        RwV3d vHead = {0.0f, 0.0f, 0.0f};
        engineGetPlayerBonePosition(&vHead, psEngine, iSlot, 6);
        Digest(puDigest, &vHead.x, 3);
    }
}

// Runs one match until it ends, the frame budget is spent or the overs cap is reached. Returns 0
// if the start fails or an uncapped match ends without its end-of-match scene pending; with a cap
// the run counts as finished whichever condition stopped it.
int PlayFrameMatch(const S_StatsOptions& o, int k, const S_StatsFixture& f, S_StatsTable* t)
{
    if (!StatsStartFrameMatch(f)) {
        fprintf(stderr, "the generated player database cannot be loaded\n");
        return 0;
    }
    const CRICKETMATCH* m = MatchGetRecord();
    // A generous budget: a day is about six and a half hours of play.
    const int64_t iBudget =
        f.iOvers > 0 ? int64_t(f.iOvers) * 2 * 6 * 90 * 60 : int64_t(f.iDays) * 9 * 3600 * 60;
    // Zero means no cap. The cap is compared with the overs of all four innings together, so 60
    // can mean 50 in the first and 10 in the second.
    const int iOversCap = o.iMaxOvers;
    S_BallWatch sWatch;
    int64_t iFrames = 0;
    auto OversBowled = [m] { return m->m_asOvers[0] + m->m_asOvers[1] + m->m_asOvers[2] + m->m_asOvers[3]; };
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    while (!HarnessMatchEnded(&sEnd) && iFrames < iBudget &&
           (iOversCap == 0 || OversBowled() < iOversCap)) {
        // The frame runs first, then the digest and the ball watch read the state it left;
        // watching before the frame would lag one frame behind.
        HarnessFrame();
        if (o.bFingerprint)
            DigestFrame(&t->uFingerprint);
        WatchBall(&sWatch, m, t);
        ++iFrames;
        if (iFrames % 3600 == 0)
            ShowProgress(o, k, f);
    }
    // The last ball has no later release to count it, so it is counted here.
    FinishBall(&sWatch, m, t);
    t->iFrames += iFrames;
    return PendingCallCount("CutSceneEndOfMatch") > 0 || iOversCap > 0;
}

}  // namespace

// Returns 1 once the match is ready for its first frame, 0 if the harness gives no record. The
// venue is set before the start call, which does not take it as an argument.
int StatsStartFrameMatch(const S_StatsFixture& f)
{
    ForgetServiceCalls();
    HarnessSetVenue(f.iVenue);
    return HarnessStartRatedMatch(f.iOvers, f.iHome, f.iAway, f.uSeed, f.iDays, f.iDifficulty) != nullptr ? 1 : 0;
}

namespace {

// The records a quick match between the fixture's sides writes: their squads' careers and
// their two team lists.
void NoteQuickWrites(const S_StatsFixture& f, S_StatsTable* t)
{
    // Emptied first, so the lists describe only the latest match; restoring is done before every
    // quick match, so older entries are no longer needed.
    t->aiQuickPlayers.clear();
    t->aiQuickLists.clear();
    const CRICKETTEAMLIST* psLists = TeamListGetTable();
    for (const int iTeam : {f.iHome, f.iAway}) {
        if (iTeam < 0 || iTeam >= kTeamCount)
            continue;
        t->aiQuickLists.push_back(iTeam);
        // Squad entries of 0 are empty places. The pointer difference turns a player into an index
        // in the database table, so the lookup must return a pointer into that same table.
        for (const uint16_t usId : psLists[iTeam].m_ausSquad)
            if (const CRICKETPLAYER* psPlayer = usId != 0 ? PlayerDbFindById(usId) : nullptr)
                t->aiQuickPlayers.push_back(static_cast<int>(psPlayer - PlayerDbReadTable()));
    }
    t->bQuickWrote = 1;
}

void SimulateOnRecord(const S_StatsFixture& f)
{
    ForgetServiceCalls();
    memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
    // Both sides are played by the computer and the pads are cleared, so a simulated match takes
    // no player input.
    theGame()->abSideCpu[0] = theGame()->abSideCpu[1] = 1;
    SetUpRecord(f, 2);
    // Seeded after the set-up and right before the simulation, so random numbers drawn while
    // setting up do not shift the match's own sequence.
    RpRandomSeedMT(f.uSeed);
    MatchSimulateMatch();
}

}  // namespace

// Restores the whole demo database before the match, so the result does not depend on earlier
// ones. Returns 0 if that fails and leaves the match unplayed.
int StatsSimulateFixture(const S_StatsFixture& f)
{
    if (!SimRestoreDemoDatabase())
        return 0;
    SimulateOnRecord(f);
    return 1;
}

// Matches the key exactly, including case, and returns -1 for an unknown one.
int StatsParseFormat(const char* pszName)
{
    for (int i = 0; i < STATS_FORMATS; ++i)
        if (strcmp(pszName, kFormats[i].pszKey) == 0)
            return i;
    return -1;
}

const char* StatsFormatName(int iFormat)
{
    return iFormat >= 0 && iFormat < STATS_FORMATS ? kFormats[iFormat].pszName : "?";
}

// Works out match k from the options alone, so one match can be repeated without playing those
// before it.
S_StatsFixture StatsFixture(const S_StatsOptions& o, int k)
{
    S_StatsFixture f = {};
    // Every pair of nations in turn: first neighbours, then the next ones along.
    const int iStep = 1 + (k / kNationCount) % (kNationCount - 1);
    f.iHome = o.aiTeams[0] >= 0 ? o.aiTeams[0] : kNations[k % kNationCount];
    f.iAway = o.aiTeams[1] >= 0 ? o.aiTeams[1] : kNations[(k + iStep) % kNationCount];
    f.iVenue = o.iVenue >= 0 ? o.iVenue : kDefaultVenue;
    f.iOvers = kFormats[o.iFormat].iOvers;
    f.iDays = kFormats[o.iFormat].iDays;
    f.iDifficulty = o.iDifficulty;
    // Each match gets its own seed; unsigned addition simply wraps round at the top.
    f.uSeed = o.uSeed + static_cast<uint32_t>(k);
    return f;
}

// Checks a scorecard three ways and writes the first mismatch to pszWhy, which is left alone when
// the innings adds up. Example: batsmen 280, wides 8, no-balls 4, byes 5 and leg-byes 3 make 300;
// the bowlers must then show 292, since byes and leg-byes are not charged to them.
int StatsInningsAddsUp(const CRICKETMATCH* m, int i, char* pszWhy, int iWhySize)
{
    const int iTotal = m->m_asRuns[i];
    const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
    const int iBatting = SumField(m->m_asBatting[i], matchfield::kRuns);
    const int iConceded = SumField(m->m_asBowling[i], matchfield::kRunsConceded);
    const int iLegal = SumField(m->m_asBowling[i], matchfield::kBallsBowled);
    if (iBatting + iExtras != iTotal) {
        snprintf(pszWhy, iWhySize, "innings %d: batsmen %d + extras %d != total %d", i + 1, iBatting, iExtras, iTotal);
        return 0;
    }
    if (iConceded + m->m_asByes[i] + m->m_asLegByes[i] != iTotal) {
        snprintf(pszWhy, iWhySize, "innings %d: bowlers %d + byes %d + leg-byes %d != total %d", i + 1, iConceded,
                 m->m_asByes[i], m->m_asLegByes[i], iTotal);
        return 0;
    }
    // Whole overs only: 299 legal balls must show as 49 overs, as the five balls of the unfinished
    // over are dropped by the division.
    if (iLegal / 6 != m->m_asOvers[i]) {
        snprintf(pszWhy, iWhySize, "innings %d: %d legal balls but %d overs", i + 1, iLegal, m->m_asOvers[i]);
        return 0;
    }
    return 1;
}

// Adds one match's scorecards to the table. It reads only the record, so it works the same for
// simulated and frame-by-frame matches, but it must run before the next match overwrites that
// record.
void StatsAddMatch(const CRICKETMATCH* m, S_StatsTable* t)
{
    t->iMatches += 1;
    // No winner covers draws and ties alike, which is why they are printed as one count.
    if (m->m_iWinner != static_cast<uint32_t>(kTeamNone))
        t->iResults += 1;
    else
        t->iDrawn += 1;
    if (FirstInningsCompleted(m))
        t->aiFirstInnings.push_back(m->m_asRuns[0]);
    for (int i = 0; i < kMatchInnings; ++i) {
        if (!InningsOnRecord(m, i))
            continue;
        t->iInnings += 1;
        t->iRuns += m->m_asRuns[i];
        t->iLegalBalls += SumField(m->m_asBowling[i], matchfield::kBallsBowled);
        t->iWideRuns += m->m_asWides[i];
        t->iNoBallRuns += m->m_asNoBalls[i];
        t->iByes += m->m_asByes[i];
        t->iLegByes += m->m_asLegByes[i];
        t->iFours += SumField(m->m_asBatting[i], matchfield::kFours);
        t->iSixes += SumField(m->m_asBatting[i], matchfield::kSixes);
        const int iKeeper = InningsKeeperId(m, i);
        for (int k = 0; k < kLineupSize; ++k) {
            const CRICKETPLAYER& s = m->m_asBatting[i][k];
            switch (ScorecardGetStatus(&s)) {
            case OUT_BOWLED:
                t->iBowled += 1;
                break;
            case OUT_CAUGHT:
                // An id of 0 means no keeper is known; without that test a catch with no fielder
                // noted would go to the keeper.
                if (iKeeper != 0 && s.m_sDismissedById == iKeeper)
                    t->iCaughtKeeper += 1;
                else
                    t->iCaughtFielder += 1;
                break;
            case OUT_RUNOUT:
                t->iRunOut += 1;
                break;
            case OUT_LBW:
                t->iLbw += 1;
                break;
            case OUT_STUMPED:
                t->iStumped += 1;
                break;
            // These batsmen are not out, or retired hurt, so they add no dismissal; a status not
            // named here falls to "other".
            case BATTER_WAITING:
            case BATTER_STRIKER:
            case BATTER_NONSTRIKER:
            case OUT_RETIREDHURT:
                break;
            default:
                t->iOther += 1;
                break;
            }
        }
        char szWhy[160];
        // A bad scorecard is counted and reported, but its figures stay in the table.
        if (!StatsInningsAddsUp(m, i, szWhy, sizeof(szWhy))) {
            t->iBadScorecards += 1;
            fprintf(stderr, "\nscorecard of match %d does not add up: %s\n", t->iMatches, szWhy);
        }
    }
}

int StatsPlayMatch(const S_StatsOptions& o, int k, S_StatsTable* t)
{
    const S_StatsFixture f = StatsFixture(o, k);
    int bFinished = 1;
    if (o.bQuick) {
        // After a quick match of this table only what it wrote is put back.
        if (t->bQuickWrote && SimLoadDemoDatabase()) {
            // Cheaper than a full restore, but correct only if the last match was a quick one of
            // this same table, because the lists name just the records that match wrote.
            SimRestoreDemoRecords(t->aiQuickPlayers, t->aiQuickLists);
        } else if (!SimRestoreDemoDatabase()) {
            fprintf(stderr, "the generated player database cannot be loaded\n");
            return 0;
        }
        SimulateOnRecord(f);
        NoteQuickWrites(f, t);
    } else {
        // A frame-by-frame match does not note what it wrote, so the next quick match must restore
        // the whole database.
        t->bQuickWrote = 0;
        t->bPerBall = 1;
        bFinished = PlayFrameMatch(o, k, f, t);
    }
    StatsAddMatch(MatchGetRecord(), t);
    // A quick match takes some 60 microseconds, and the line (a write to the terminal each
    // time) would cost more than a few of them: it is shown every kQuickProgressEvery
    // matches and for the last one (or the one fixture asked for).
    if (!o.bQuick || (k + 1) % kQuickProgressEvery == 0 || k + 1 >= o.iMatches)
        ShowProgress(o, k, f);
    return bFinished;
}

// ---------------------------------------------------------------------------------------

namespace {

struct S_Figures {
    double fRunsPerOver;
    int iMedian, iLowest, iHighest;
    int iDismissals;
    double afOut[7];   // bowled, caught keeper, caught fielder, lbw, run out, stumped, other (%)
    double fFours, fSixes;   // an innings
    double afExtras[4];      // wides, no-balls, byes, leg-byes: runs per 100 legal balls
    // Per-ball figures (negative when not counted).
    double fDotShare, fBatMetShare, fWideCalls, fNoBallCalls;
    int iDropped;
    double fLeftShare, fMissedShare;   // of deliveries
    int aiDroppedBy[4];                // keeper, slip, close in, other
    double fSwingKindShare;            // of swing bowlers' deliveries
    double fSwingMedianCm;             // their sideways movement at the batsman
};

// A rate per hundred, with 0 for an empty base. It also gives extras per 100 legal balls: 30 wides
// in 1200 balls is 2.5.
double Share(int n, int iOf)
{
    return iOf > 0 ? 100.0 * n / iOf : 0.0;
}

// Derives the printed figures and leaves the table as it is: both lists are copied before sorting.
// Per-ball figures become -1 when no ball was watched, which PrintOptional shows as a dash.
S_Figures Figures(const S_StatsTable& t)
{
    S_Figures s = {};
    s.fRunsPerOver = t.iLegalBalls > 0 ? 6.0 * t.iRuns / t.iLegalBalls : 0.0;
    std::vector<int> a = t.aiFirstInnings;
    std::sort(a.begin(), a.end());
    if (!a.empty()) {
        const size_t n = a.size();
        // With an even count the two middle scores are averaged in whole numbers: 250 and 301 give
        // 275.
        s.iMedian = n % 2 ? a[n / 2] : (a[n / 2 - 1] + a[n / 2]) / 2;
        s.iLowest = a.front();
        s.iHighest = a.back();
    }
    const int aiOut[7] = {t.iBowled, t.iCaughtKeeper, t.iCaughtFielder, t.iLbw, t.iRunOut, t.iStumped, t.iOther};
    for (const int n : aiOut)
        s.iDismissals += n;
    for (int i = 0; i < 7; ++i)
        s.afOut[i] = Share(aiOut[i], s.iDismissals);
    s.fFours = t.iInnings > 0 ? static_cast<double>(t.iFours) / t.iInnings : 0.0;
    s.fSixes = t.iInnings > 0 ? static_cast<double>(t.iSixes) / t.iInnings : 0.0;
    const int aiExtras[4] = {t.iWideRuns, t.iNoBallRuns, t.iByes, t.iLegByes};
    for (int i = 0; i < 4; ++i)
        s.afExtras[i] = Share(aiExtras[i], t.iLegalBalls);
    if (t.bPerBall) {
        // Dots are counted only on balls that were neither wide nor no-ball, so their share is
        // taken of the same balls.
        const int iLegalDeliveries = t.iDeliveries - t.iWideCalls - t.iNoBallCalls;
        s.fDotShare = Share(t.iDots, iLegalDeliveries);
        s.fBatMetShare = Share(t.iBatMet, t.iDeliveries);
        s.fWideCalls = Share(t.iWideCalls, t.iDeliveries);
        s.fNoBallCalls = Share(t.iNoBallCalls, t.iDeliveries);
        s.iDropped = t.iDropped;
        s.fLeftShare = Share(t.iLeft, t.iDeliveries);
        s.fMissedShare = Share(t.iMissed, t.iDeliveries);
        const int aiBy[4] = {t.iDroppedKeeper, t.iDroppedSlip, t.iDroppedClose, t.iDroppedOther};
        std::copy(aiBy, aiBy + 4, s.aiDroppedBy);
        s.fSwingKindShare = Share(t.iSwingKindBalls, t.iSwingBowlerBalls);
        std::vector<float> af = t.afSwingCm;
        // Stays negative when no swing sample was taken, so a played table can still print a dash
        // here.
        s.fSwingMedianCm = -1.0;
        if (!af.empty()) {
            std::sort(af.begin(), af.end());
            const size_t n = af.size();
            s.fSwingMedianCm = n % 2 ? af[n / 2] : 0.5 * (af[n / 2 - 1] + af[n / 2]);
        }
    } else {
        s.fDotShare = s.fBatMetShare = s.fWideCalls = s.fNoBallCalls = -1.0;
        s.fLeftShare = s.fMissedShare = s.fSwingKindShare = s.fSwingMedianCm = -1.0;
        s.iDropped = -1;
        for (int& n : s.aiDroppedBy)
            n = -1;
    }
    return s;
}

// A per-ball figure, or a dash where the quick simulation keeps none.
void PrintOptional(FILE* p, const char* pszFormat, double f)
{
    // The format must take exactly one double; callers with whole numbers rely on the conversion
    // and use "%.0f".
    if (f < 0.0)
        fprintf(p, "%s", "-");
    else
        fprintf(p, pszFormat, f);
}

}  // namespace

void StatsPrintTable(FILE* p, const S_StatsOptions& o, const S_StatsTable& t)
{
    const S_Figures s = Figures(t);
    fprintf(p, "%s, %s, difficulty %d, seed %u\n", StatsFormatName(o.iFormat),
            o.bQuick ? "quick simulation" : "played ball by ball", o.iDifficulty, o.uSeed);
    fprintf(p, "  matches %d, innings %d, results %d, drawn or tied %d\n", t.iMatches, t.iInnings, t.iResults,
            t.iDrawn);
    fprintf(p, "  runs an over %.2f (%d runs, %d legal balls)\n", s.fRunsPerOver, t.iRuns, t.iLegalBalls);
    fprintf(p, "  completed first innings %d: median %d, lowest %d, highest %d\n",
            static_cast<int>(t.aiFirstInnings.size()), s.iMedian, s.iLowest, s.iHighest);
    fprintf(p,
            "  dismissals %d: bowled %.1f%%, caught by the keeper %.1f%%, caught by a fielder %.1f%%, "
            "lbw %.1f%%, run out %.1f%%, stumped %.1f%%, hit wicket or other %.1f%%\n",
            s.iDismissals, s.afOut[0], s.afOut[1], s.afOut[2], s.afOut[3], s.afOut[4], s.afOut[5], s.afOut[6]);
    fprintf(p, "  dropped catches ");
    PrintOptional(p, "%.0f", s.iDropped);
    fprintf(p, " (by the keeper ");
    PrintOptional(p, "%.0f", s.aiDroppedBy[0]);
    fprintf(p, ", a slip ");
    PrintOptional(p, "%.0f", s.aiDroppedBy[1]);
    fprintf(p, ", a close fielder ");
    PrintOptional(p, "%.0f", s.aiDroppedBy[2]);
    fprintf(p, ", another fielder ");
    PrintOptional(p, "%.0f", s.aiDroppedBy[3]);
    fprintf(p, ")\n  an innings: fours %.1f, sixes %.1f\n", s.fFours, s.fSixes);
    fprintf(p, "  dot balls ");
    PrintOptional(p, "%.1f%%", s.fDotShare);
    fprintf(p, " of legal balls\n");
    fprintf(p, "  extras (runs) per 100 legal balls: wides %.2f, no-balls %.2f, byes %.2f, leg-byes %.2f\n",
            s.afExtras[0], s.afExtras[1], s.afExtras[2], s.afExtras[3]);
    fprintf(p, "  umpire's calls per 100 deliveries: wides ");
    PrintOptional(p, "%.2f", s.fWideCalls);
    fprintf(p, ", no-balls ");
    PrintOptional(p, "%.2f", s.fNoBallCalls);
    fprintf(p, "\n  balls that met the bat ");
    PrintOptional(p, "%.1f%%", s.fBatMetShare);
    fprintf(p, " of deliveries, left ");
    PrintOptional(p, "%.1f%%", s.fLeftShare);
    fprintf(p, ", missed ");
    PrintOptional(p, "%.1f%%", s.fMissedShare);
    fprintf(p, "\n  swing bowlers: %d deliveries, ", t.iSwingBowlerBalls);
    PrintOptional(p, "%.1f%%", s.fSwingKindShare);
    fprintf(p, " of them swinging; sideways movement at the batsman: median ");
    PrintOptional(p, "%.1f cm", s.fSwingMedianCm);
    fprintf(p, "\n");
    if (t.iBadScorecards == 0)
        fprintf(p, "  scorecards: all %d innings add up\n", t.iInnings);
    else
        fprintf(p, "  scorecards: %d of %d innings do not add up\n", t.iBadScorecards, t.iInnings);
}

// The column order must match StatsPrintCsvRow, which writes its values in a separate sequence; a
// new column has to go in the same place in both.
void StatsPrintCsvHeader(FILE* p)
{
    fprintf(p,
            "format,mode,difficulty,seed,matches,innings,results,drawn,runs_per_over,first_innings_completed,"
            "first_innings_median,first_innings_lowest,first_innings_highest,dismissals,bowled_pct,"
            "caught_keeper_pct,caught_fielder_pct,lbw_pct,run_out_pct,stumped_pct,other_pct,dropped_catches,"
            "fours_per_innings,sixes_per_innings,dot_ball_pct,wide_runs_per_100,no_ball_runs_per_100,"
            "byes_per_100,leg_byes_per_100,wide_calls_per_100,no_ball_calls_per_100,bat_met_pct,"
            "left_pct,missed_pct,dropped_keeper,dropped_slip,dropped_close,dropped_other,"
            "swing_bowler_balls,swing_kind_pct,swing_median_cm,bad_scorecards\n");
}

void StatsPrintCsvRow(FILE* p, const S_StatsOptions& o, const S_StatsTable& t)
{
    const S_Figures s = Figures(t);
    // Uses the short key instead of the display name, which can contain spaces and brackets. The
    // table is indexed directly, so iFormat must be a valid row here.
    fprintf(p, "%s,%s,%d,%u,%d,%d,%d,%d,%.3f,%d,%d,%d,%d,%d", kFormats[o.iFormat].pszKey, o.bQuick ? "quick" : "played",
            o.iDifficulty, o.uSeed, t.iMatches, t.iInnings, t.iResults, t.iDrawn, s.fRunsPerOver,
            static_cast<int>(t.aiFirstInnings.size()), s.iMedian, s.iLowest, s.iHighest, s.iDismissals);
    // Seven values in the order set by aiOut in Figures, which is also the header's order from
    // bowled_pct to other_pct.
    for (const double f : s.afOut)
        fprintf(p, ",%.2f", f);
    fprintf(p, ",");
    PrintOptional(p, "%.0f", s.iDropped);
    fprintf(p, ",%.3f,%.3f,", s.fFours, s.fSixes);
    PrintOptional(p, "%.2f", s.fDotShare);
    for (const double f : s.afExtras)
        fprintf(p, ",%.3f", f);
    for (const double f : {s.fWideCalls, s.fNoBallCalls, s.fBatMetShare, s.fLeftShare, s.fMissedShare}) {
        fprintf(p, ",");
        PrintOptional(p, "%.3f", f);
    }
    for (const int n : s.aiDroppedBy) {
        fprintf(p, ",");
        PrintOptional(p, "%.0f", n);
    }
    fprintf(p, ",%d,", t.iSwingBowlerBalls);
    PrintOptional(p, "%.2f", s.fSwingKindShare);
    fprintf(p, ",");
    PrintOptional(p, "%.2f", s.fSwingMedianCm);
    fprintf(p, ",%d\n", t.iBadScorecards);
}

// ---------------------------------------------------------------------------------------
// Raw tables: the counts of one run, so that runs played apart can be summed.

namespace {

// Every whole-number count of the table, in the order of the raw line.
std::vector<int*> Counts(S_StatsTable* t)
{
    // The raw line holds bare numbers without names, so writer and reader agree only through this
    // order; moving or adding an entry makes lines written earlier unreadable or wrong. The
    // pointers lead into the given table and are valid only as long as it is.
    return {&t->iMatches,       &t->iInnings,        &t->iResults,        &t->iDrawn,          &t->iRuns,
            &t->iLegalBalls,    &t->iBowled,         &t->iCaughtKeeper,   &t->iCaughtFielder,  &t->iLbw,
            &t->iRunOut,        &t->iStumped,        &t->iOther,          &t->iFours,          &t->iSixes,
            &t->iWideRuns,      &t->iNoBallRuns,     &t->iByes,           &t->iLegByes,        &t->bPerBall,
            &t->iDeliveries,    &t->iWideCalls,      &t->iNoBallCalls,    &t->iDots,           &t->iBatMet,
            &t->iDropped,       &t->iLeft,           &t->iMissed,         &t->iDroppedKeeper,  &t->iDroppedSlip,
            &t->iDroppedClose,  &t->iDroppedOther,   &t->iSwingBowlerBalls, &t->iSwingKindBalls,
            &t->iBadScorecards};
}

}  // namespace

void StatsAddTable(S_StatsTable* psInto, const S_StatsTable& sFrom)
{
    // Counts needs a table it may write to, so the constant source is copied first.
    S_StatsTable sCopy = sFrom;
    const std::vector<int*> aTo = Counts(psInto);
    const std::vector<int*> aFrom = Counts(&sCopy);
    for (size_t i = 0; i < aTo.size(); ++i)
        *aTo[i] += *aFrom[i];
    // The loop has added this flag like a count, so two played tables give 2; this brings it back
    // to 0 or 1.
    psInto->bPerBall = psInto->bPerBall || sFrom.bPerBall;
    psInto->aiFirstInnings.insert(psInto->aiFirstInnings.end(), sFrom.aiFirstInnings.begin(),
                                  sFrom.aiFirstInnings.end());
    psInto->afSwingCm.insert(psInto->afSwingCm.end(), sFrom.afSwingCm.begin(), sFrom.afSwingCm.end());
    psInto->iFrames += sFrom.iFrames;
    // Xor gives the same combined value in whichever order the tables are added.
    psInto->uFingerprint ^= sFrom.uFingerprint;
}

// Writes one line: format, mode, difficulty, seed, the counts, the frames, then each list after
// its length, so the reader knows how many numbers follow. The fingerprint is not part of it.
void StatsWriteRaw(FILE* p, const S_StatsOptions& o, const S_StatsTable& t)
{
    S_StatsTable sCopy = t;
    fprintf(p, "%s %s %d %u", kFormats[o.iFormat].pszKey, o.bQuick ? "quick" : "played", o.iDifficulty, o.uSeed);
    for (const int* pn : Counts(&sCopy))
        fprintf(p, " %d", *pn);
    fprintf(p, " %lld %zu", static_cast<long long>(t.iFrames), t.aiFirstInnings.size());
    for (const int n : t.aiFirstInnings)
        fprintf(p, " %d", n);
    fprintf(p, " %zu", t.afSwingCm.size());
    // Nine significant digits are enough to read back the same float.
    for (const float f : t.afSwingCm)
        fprintf(p, " %.9g", static_cast<double>(f));
    fprintf(p, "\n");
}

// Reads a line from StatsWriteRaw. Everything goes into local copies, so on failure it returns 0
// and leaves the caller's options and table untouched. On success, options that are not on the
// line take their defaults.
int StatsReadRaw(const char* pszLine, S_StatsOptions* o, S_StatsTable* t)
{
    std::istringstream in(pszLine);
    std::string sFormat, sMode;
    S_StatsOptions sOptions;
    S_StatsTable sTable{};
    in >> sFormat >> sMode >> sOptions.iDifficulty >> sOptions.uSeed;
    sOptions.iFormat = StatsParseFormat(sFormat.c_str());
    sOptions.bQuick = sMode == "quick";
    if (!in || sOptions.iFormat < 0 || (sMode != "quick" && sMode != "played"))
        return 0;
    // No test is needed inside the loop: once a read fails the stream stays failed, and the check
    // after the list length catches it.
    for (int* pn : Counts(&sTable))
        in >> *pn;
    long long iFrames = 0;
    size_t n = 0;
    in >> iFrames >> n;
    // The length is checked before resizing, so a damaged line cannot ask for a huge amount of
    // memory.
    if (!in || n > 100000)
        return 0;
    sTable.iFrames = iFrames;
    sTable.aiFirstInnings.resize(n);
    for (int& r : sTable.aiFirstInnings)
        in >> r;
    in >> n;
    if (!in || n > 100000000)
        return 0;
    sTable.afSwingCm.resize(n);
    for (float& f : sTable.afSwingCm)
        in >> f;
    if (!in)
        return 0;
    *o = sOptions;
    *t = sTable;
    return 1;
}
