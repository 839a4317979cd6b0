// A harness match up to its first delivery with the human fielder control set up and a pad
// of the test's own as the fielder controller, whose stick and buttons the test sets frame
// by frame. No camera: stick headings are world headings.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

class CtrlFixture : public FieldStateFixture {
public:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        // Headless, without a main camera: the stick is read against +x. (The harness puts
        // its camera back at the next match.)
        psEngine->MainCamera = nullptr;
        memset(&sPad, 0, sizeof(sPad));
        sPad.iHistoryIndex = 1;
        psGame->apControllerPads[CONTROLLER_FIELDER] = &sPad;
        PlayerCtrlInit();
        psCtrl = PlayerCtrlGet();
        ASSERT_NE(psCtrl, nullptr);
        PlayerCtrlAssignController(&sPad);
        g_rPickupReach = 0.8f;
        g_rManualStepTime = 999.9f;
        g_bHumanHoldsBall = 0;
        g_bWicketDown = 0;
        PlayerCtrlSetMirror(0);
    }
    // This frame's stick (counts, -128..127) and buttons; the frame before keeps the last.
    void SetPad(int x, int y, uint32_t uButtons = 0)
    {
        for (S_PadSnapshot& s : sPad.asHistory)
            s = sPad.sInput;
        sPad.sInput.iLeftX = x;
        sPad.sInput.iLeftY = y;
        sPad.sInput.uButtons = uButtons;
    }
    // The stick counts of a push of that length towards a stick angle (degrees).
    static void StickFor(float fAngle, float fCounts, int* px, int* py)
    {
        *px = static_cast<int>(lroundf(fCounts * sinf(fAngle * 0.017453292f)));
        *py = static_cast<int>(lroundf(fCounts * cosf(fAngle * 0.017453292f)));
    }
    // Places a player (metres) playing that animation at a heading. The scene puts him at the
    // queued start when it next steps his controller: a step of no time stands him there.
    void Stand(int iSlot, float x, float z, int iAnim, float fHeading)
    {
        const RwV3d v = {x * kFieldMetresToScene, 0.0f, z * kFieldMetresToScene};
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, iAnim, AC_CYCLE, fHeading, &v);
        engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
    }
    // The start angle of the slot's n-th item from the one playing, taken from the
    // blended-in controller while there is one.
    float QueuedStart(int iSlot, int n)
    {
        const S_EnginePlayer& s = psEngine->EnginePlayers[iSlot];
        const S_AnimationControl* psControl = s.pNextAC != nullptr ? s.pNextAC : s.pAC;
        EXPECT_NE(psControl, nullptr);
        if (psControl == nullptr)
            return NAN;
        const S_AnimationControlItem* p = psControl->pCurrent;
        for (int i = 0; i < n && p != nullptr; ++i)
            p = p->pNext;
        EXPECT_NE(p, nullptr) << "item " << n;
        return p != nullptr ? p->fStartAngle : NAN;
    }
    // Plays the slot's animation on for that long (past any change-over).
    void Play(int iSlot, float fSeconds)
    {
        for (float t = 0.0f; t < fSeconds; t += kHarnessFrameTime)
            engineUpdateAnimationControlAC(psEngine, iSlot, kHarnessFrameTime);
    }
    S_Pad sPad;
    S_PlayerCtrl* psCtrl = nullptr;
};
