// Whole harness matches under the computer's fielding: the field kept within 65 m, the keeper
// back at his stumps after a deep chase, and the bowled celebration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/plugin/random/random.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_teams/fixture.h"

namespace {

constexpr int kApartBodyBone = 4;   // the bone the keep-apart circles hold

struct S_ApartMatchCounts {
    float fFarthest = 0.0f;
    int iBowled = 0, iBowledCelebrated = 0;
    int iDeepChases = 0, iKeeperBack = 0;
};

void PlayApartMatch(uint32_t uSeed, S_ApartMatchCounts* ps)
{
    S_GameEngine* psEngine = HarnessStartMatch(HarnessShortForm() ? 2 : 20);
    RpRandomSeedMT(uSeed);
    int iLastPhase = -1, iLastDismissal = 0, iChaseFrame = -1;
    bool bCelebrationSeen = false, bKeeperChecked = false;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int iFrame = 0; iFrame < 60 * 60 * 60 * 2 && !HarnessMatchEnded(&sEnd); ++iFrame) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_RUNUP && iLastPhase != BP_RUNUP) {
            bCelebrationSeen = false;
            iChaseFrame = -1;
            bKeeperChecked = false;
        }
        // The circle keeps the body in (its root may lean a little beyond it).
        for (int iSlot = FIELD_SLOT_BOWLER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
            RwV3d v = {0.0f, 0.0f, 0.0f};
            engineGetPlayerBonePosition(&v, psEngine, iSlot, kApartBodyBone);
            ps->fFarthest = fmaxf(ps->fFarthest, sqrtf(v.x * v.x + v.z * v.z) * kFieldSceneToMetres);
        }
        // Six seconds after a chase planned more than 30 m out, the keeper is at his stumps,
        // unless the ball has since come loose near him and he is the one chasing it now.
        const S_Field* f = g_psField;
        const bool bDeep = FieldingGetActiveFielder() > 0 && FieldingGetActiveFielder() != FIELD_SLOT_KEEPER &&
                           sqrtf(f->vInterceptPoint.x * f->vInterceptPoint.x +
                                 f->vInterceptPoint.z * f->vInterceptPoint.z) > 30.0f;
        if (bDeep && iChaseFrame < 0 && f->bChaseStarted)
            iChaseFrame = iFrame;
        if (iChaseFrame >= 0 && !bKeeperChecked && iFrame == iChaseFrame + 6 * 60 && iPhase != BP_DEAD &&
            iPhase != BP_FINISHED && FieldingGetActiveFielder() != FIELD_SLOT_KEEPER) {
            bKeeperChecked = true;
            ++ps->iDeepChases;
            const RwV3d vKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
            const float z = 10.06f * static_cast<float>(theGame()->iZDir);
            if (sqrtf(vKeeper.x * vKeeper.x + (vKeeper.z - z) * (vKeeper.z - z)) < 3.0f)
                ++ps->iKeeperBack;
        }
        const CRICKETMATCH* pMatch = MatchGetRecord();
        // A ball that beat the bat: one played on to the stumps is chased as a struck ball.
        if (pMatch->m_ucDismissal == OUT_BOWLED && iLastDismissal != OUT_BOWLED && !pMatch->m_ucBatTouched)
            ++ps->iBowled;
        // Each of those is celebrated (the played-on ones are not counted either way).
        if (pMatch->m_ucDismissal == OUT_BOWLED && !pMatch->m_ucBatTouched && !bCelebrationSeen && f->bCelebrating &&
            HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0) == ANIM_KEEP25A) {
            bCelebrationSeen = true;
            ++ps->iBowledCelebrated;
        }
        iLastDismissal = pMatch->m_ucDismissal;
        iLastPhase = iPhase;
    }
}

}  // namespace

TEST(FieldingApartMatch, FieldKeptInKeeperBackAndBowledCelebrated)
{
    S_ApartMatchCounts s;
    // Bowled balls are rare in the harness (none in some 20-over matches, two in others). The
    // short form plays one match of two overs a side, too short to be sure of either count.
    const bool bWhole = !HarnessShortForm();
    for (uint32_t uSeed = 1256; uSeed < (bWhole ? 1264u : 1257u) && s.iBowled == 0; ++uSeed)
        PlayApartMatch(uSeed, &s);
    printf("bowled %d, deep chases %d, farthest %.3f m\n", s.iBowled, s.iDeepChases,
           static_cast<double>(s.fFarthest));
    EXPECT_LE(s.fFarthest, 65.0f + 1e-3f);
    EXPECT_EQ(s.iBowledCelebrated, s.iBowled);
    EXPECT_EQ(s.iKeeperBack, s.iDeepChases);
    if (bWhole) {
        EXPECT_GT(s.iBowled, 0);
        EXPECT_GT(s.iDeepChases, 3);
    }
}
