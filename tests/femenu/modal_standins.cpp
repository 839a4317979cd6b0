#include "tests/femenu/modal_standins.h"

#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"

S_ModalScript& ModalScript(void)
{
    static S_ModalScript s_sScript;
    return s_sScript;
}

void ModalScriptReset(void)
{
    static S_GameEngine s_sEngine;
    ModalScript() = S_ModalScript();
    theGame()->Engine = &s_sEngine;
    s_sEngine.FrameTime = 0.0f;
}

void GameUpdateFrameTime(void)
{
    if (S_GameEngine* psEngine = theGameEngine())
        psEngine->FrameTime = ModalScript().fFrameSeconds;
}

void FeTick(void)
{
    S_ModalScript& s = ModalScript();
    const int iFrame = ++s.iFrames;
    auto it = s.aaiMessages.find(iFrame);
    if (it != s.aaiMessages.end())
        for (int iMsg : it->second)
            FeScreenSendMsg(FeGetRoot()->mpCurrentScreen, iMsg);
    if (s.pfnEachFrame)
        s.pfnEachFrame(iFrame);
}

int GameRenderDispatch(void)
{
    S_ModalScript& s = ModalScript();
    if (s.pfnEachDraw)
        s.pfnEachDraw(s.iFrames);
    return 1;
}

// The player viewer's camera: noted, so that the roster menu's entry can be seen to ask for
// the whole-body view (the viewer's own tests cover the view).
void PlayerViewerSetCameraView(int iView)
{
    PendingNoteCall("PlayerViewerSetCameraView", iView);
}
