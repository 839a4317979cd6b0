// Placeholders: cameras and replays are not built yet. Each logs once and does the
// least that keeps its caller right.
#include "lib/camera/camera.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

RwCamera* engineCameraCreateForWorld(RpWorld* pWorld)
{
    PendingNoteCall("engineCameraCreateForWorld");
    PENDING_LOG_ONCE("engineCameraCreateForWorld");
    return NULL;
}

void engineCameraResize(RwCamera* pCamera, const S_PlatRect* psRect, float fViewWindow, float fAspect)
{
    PendingNoteCall("engineCameraResize");
    PENDING_LOG_ONCE("engineCameraResize");
}

void ReplaySetSuspended(int iValue)
{
    PendingNoteCall("ReplaySetSuspended", iValue);
}

void ReplayRecordBeginFrame(S_GameEngine* psEngine)
{
    PendingNoteCall("ReplayRecordBeginFrame");
    PENDING_LOG_ONCE("ReplayRecordBeginFrame");
}

void ReplayRecordFrame(S_GameEngine* psEngine)
{
    PendingNoteCall("ReplayRecordFrame");
    PENDING_LOG_ONCE("ReplayRecordFrame");
}

void ReplayUpdate(S_Game* psGame)
{
    PendingNoteCall("ReplayUpdate");
    PENDING_LOG_ONCE("ReplayUpdate");
}

void AutoReplayUpdate(S_Game* psGame)
{
    PendingNoteCall("AutoReplayUpdate");
    PENDING_LOG_ONCE("AutoReplayUpdate");
}

void ReplayDirectorUpdate(S_Game* psGame)
{
    PendingNoteCall("ReplayDirectorUpdate");
    PENDING_LOG_ONCE("ReplayDirectorUpdate");
}

void CutSceneSetBowlerChanged(int bChanged)
{
    PendingNoteCall("CutSceneSetBowlerChanged", bChanged);
}
