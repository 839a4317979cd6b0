// What the controls draw, recorded instead of drawn: every path filled or stroked and every
// text flowed, with the brush's colour, texture and width and the 2D transformation in
// force, every clump rendered, and every render state set (draw_standins.cpp stands in for
// the toolkit's and the engine's calls). The font height is the font record's own.
#pragma once

#include <string>
#include <vector>

#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"

struct S_DrawnShape {
    bool bStroke = false;
    const Rt2dPath* pPath = nullptr;
    RwRGBA sColour = {};           // the brush's corner 3
    std::string sTexture;          // the brush's texture's name, "" for none
    float fHalfWidth = 0.0f;
    RwMatrix sCTM = {};            // the current transformation
    float fDepth = 0.0f;           // the layer depth
    RwV2d asUV[4] = {};            // the brush's corner coordinates
};

struct S_DrawnText {
    std::string sText;
    float fHeight = 0.0f;
    Rt2dBBox sBox = {};
    RwInt32 iJustify = 0;
    RwRGBA sColour = {};
    RwMatrix sCTM = {};
};

struct S_DrawLog {
    std::vector<S_DrawnShape> asShapes;
    std::vector<S_DrawnText> asTexts;
    std::vector<const RpClump*> apClumps;
    std::vector<std::pair<RwInt32, intptr_t>> asStates;
    // Texture filter modes the device refuses.
    std::vector<intptr_t> aiRefusedFilters;
};

S_DrawLog& DrawLog(void);
void DrawLogReset(void);
