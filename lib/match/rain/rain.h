// Rain and covers: the rain level with its fade in and out, the scene's lights darkened
// while it rains, and the covers model that lies on the pitch during the break.
#pragma once

struct S_GameEngine;
struct RpClump;
struct RwTexDictionary;

enum E_RainState {
    RAIN_NONE = 0,
    RAIN_STARTING = 1,
    RAIN_RAINING = 2,
    RAIN_STOPPING = 3,
};

// The level, 0 (dry) to 1 (full rain).
float RainGetLevel(void);
// The state, one of E_RainState.
int RainGetState(void);
// Starts the fade in from 0; the lights' colours are saved the first time only, so a start
// while it already rains never saves the darkened colours over the real ones.
void RainStart(S_GameEngine* psEngine);
// Starts the fade out.
void RainStop(void);
// Ends the rain at once and gives the lights their saved colours back (also the match unload).
void RainFinish(S_GameEngine* psEngine);
// The frame's rain: drawn and the lights darkened at the level, then the fade moves on by
// the frame time. Nothing without the scene's weather object.
void RainStep(S_GameEngine* psEngine);

// The covers model and its texture dictionary, loaded from the data folder; nothing is drawn
// when either file is missing.
void CoversLoad(S_GameEngine* psEngine);
// Destroys the covers model and its dictionary when they are loaded.
void CoversUnload(void);
// Renders the covers model when it is loaded.
void CoversRender(void);
// The loaded covers model, NULL when none.
RpClump* CoversGetModel(void);
