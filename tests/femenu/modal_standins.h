// What the modal loops of the front end (the message box, the remap capture) run each frame,
// replaced by the test's own: the frame time is fixed, the front end's tick sends the
// messages scripted for that frame to the current screen and then runs the frame's hook,
// and the drawing only counts and looks.
#pragma once

#include <functional>
#include <map>
#include <vector>

struct S_ModalScript {
    float fFrameSeconds = 1.0f / 30.0f;
    int iFrames = 0;                                 // frames run so far (counted by the tick)
    std::map<int, std::vector<int>> aaiMessages;     // frame (1 the first) -> messages to send
    std::function<void(int)> pfnEachFrame;           // called by the tick with the frame number
    std::function<void(int)> pfnEachDraw;            // called by the drawing with the frame number
};

S_ModalScript& ModalScript(void);
// A fresh script and a scene record whose frame time the loops read.
void ModalScriptReset(void);
