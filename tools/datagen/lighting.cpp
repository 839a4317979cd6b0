// Camera/NewLighting.opt: the lighting of a day of cricket, one block per time of day.
//
// The reader skips labels without looking at them, so every line keeps its exact count of
// words before the numbers: one before a colour, two before the players' main light, four
// before the first shadow light and two before each further one. A shadow light gives its
// strength (only the first one's counts: a weak sun leaves a pale shadow), then the angle
// about x, which is the sun's height above the ground, and the angle about y, its bearing.
#include <cstdio>
#include <string>

#include "tools/datagen/datagen.h"

namespace {

struct DgColour {
  float r, g, b;
};

struct DgShadowLight {
  float fStrength, fHeight, fBearing;
};

struct DgLightingBlock {
  const char* pszName;
  DgColour sStadiumAmbient, sStadiumDirectional, sPitchAmbient, sAmbient, sMainLight;
  int iShadows;  // 1 or 4
  DgShadowLight asShadows[4];
};

// A cool low morning sun from the east side, a high white midday, warmer and lower through
// the afternoon, an orange evening sun just above the stands, four floodlight towers at
// night (blue-white, steep, from the corners) and the flat light of a grey day. The pitch is
// drawn by its ambient colour alone, so that one carries the whole of the day's light.
const DgLightingBlock kBlocks[] = {
    {"MORNING", {0.34f, 0.37f, 0.44f}, {0.82f, 0.87f, 0.96f}, {0.84f, 0.87f, 0.93f}, {0.40f, 0.43f, 0.50f},
     {0.78f, 0.82f, 0.92f}, 1, {{0.50f, 32.0f, -65.0f}}},
    {"LUNCH", {0.42f, 0.42f, 0.42f}, {1.00f, 1.00f, 0.97f}, {1.00f, 1.00f, 0.96f}, {0.46f, 0.46f, 0.46f},
     {0.96f, 0.96f, 0.93f}, 1, {{0.40f, 62.0f, -15.0f}}},
    {"AFTERNOON", {0.41f, 0.40f, 0.38f}, {1.00f, 0.96f, 0.88f}, {0.97f, 0.94f, 0.86f}, {0.45f, 0.44f, 0.42f},
     {0.96f, 0.92f, 0.84f}, 1, {{0.45f, 48.0f, 40.0f}}},
    {"END_OF_AFTERNOON", {0.38f, 0.34f, 0.30f}, {1.00f, 0.86f, 0.66f}, {0.92f, 0.82f, 0.66f},
     {0.42f, 0.38f, 0.34f}, {0.95f, 0.82f, 0.64f}, 1, {{0.50f, 31.0f, 75.0f}}},
    {"EVENING", {0.30f, 0.24f, 0.22f}, {1.00f, 0.62f, 0.34f}, {0.84f, 0.62f, 0.46f}, {0.34f, 0.28f, 0.26f},
     {0.96f, 0.62f, 0.38f}, 1, {{0.60f, 18.0f, 100.0f}}},
    {"NIGHT", {0.30f, 0.32f, 0.38f}, {0.84f, 0.89f, 1.00f}, {0.80f, 0.84f, 0.92f}, {0.36f, 0.38f, 0.44f},
     {0.86f, 0.90f, 1.00f}, 4,
     {{0.62f, 55.0f, 45.0f}, {0.62f, 55.0f, 135.0f}, {0.62f, 55.0f, -135.0f}, {0.62f, 55.0f, -45.0f}}},
    {"GREY", {0.50f, 0.50f, 0.52f}, {0.56f, 0.56f, 0.58f}, {0.72f, 0.72f, 0.74f}, {0.52f, 0.52f, 0.54f},
     {0.58f, 0.58f, 0.60f}, 1, {{0.85f, 70.0f, 0.0f}}},
};

void AppendColour(std::string& s, const char* pszLabels, const DgColour& c) {
  char sz[160];
  snprintf(sz, sizeof(sz), "    %s %.2f, %.2f, %.2f\n", pszLabels, c.r, c.g, c.b);
  s += sz;
}

void AppendShadow(std::string& s, const char* pszLabels, const DgShadowLight& l) {
  char sz[160];
  snprintf(sz, sizeof(sz), "    %s %.2f, %.1f, %.1f\n", pszLabels, l.fStrength, l.fHeight, l.fBearing);
  s += sz;
}

std::string LightingText() {
  std::string s =
      "// Lighting by time of day. Colours are red, green, blue (0 to 1). A shadow light is\n"
      "// strength, height of the light above the ground and its bearing, both in degrees.\n";
  for (const DgLightingBlock& b : kBlocks) {
    s += "\nBEGIN\n";
    s += std::string("    Id ") + b.pszName + "\n";
    AppendColour(s, "StadiumAmbient", b.sStadiumAmbient);
    AppendColour(s, "StadiumDirectional", b.sStadiumDirectional);
    AppendColour(s, "PitchAmbient", b.sPitchAmbient);
    AppendColour(s, "Ambient", b.sAmbient);
    AppendColour(s, "Main Light", b.sMainLight);
    AppendShadow(s, "Shadow 0 Strength Angles", b.asShadows[0]);
    if (b.iShadows == 4) {
      AppendShadow(s, "Shadow 1", b.asShadows[1]);
      AppendShadow(s, "Shadow 2", b.asShadows[2]);
      AppendShadow(s, "Shadow 3", b.asShadows[3]);
    }
    s += "END\n";
  }
  return s;
}

}  // namespace

int DgGenerateLighting(const char* pszOutDir) {
  const std::string s = LightingText();
  return DgWriteFile(pszOutDir, "Camera/NewLighting.opt", s.data(), s.size());
}
