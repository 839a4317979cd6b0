// Delivery kinds and the computer bowler's choice of delivery, gauge and aim.
//
// Every delivery kind has six rows: one per pitch condition (damp, green, normal, hard,
// dusty) and a spare row with the never-chosen mask 2. A row's speeds are the release
// speed at an empty and a full gauge; its seam and turn triples are picked between by the
// stick; its bounce pair is the pitch's hardness and the speed the ball loses when it
// lands. Spinners grip and slow on a dusty pitch, pace skids through on a hard one.
#include <cmath>

#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"

namespace {

const DELIVERY_TYPE s_asDeliveryTypes[kDeliveryRows] = {
    // 1: off-break
    {1, 17.0f, 24.0f, {0, 0, 10}, {0, 75, 250}, {0.6f, 6.7f}, 1},
    {1, 17.0f, 24.0f, {0, 0, 10}, {0, 60, 200}, {0.62f, 6.2f}, 4},
    {1, 17.0f, 24.0f, {0, 0, 10}, {0, 80, 260}, {0.64f, 6.0f}, 8},
    {1, 17.0f, 24.0f, {0, 0, 10}, {0, 90, 280}, {0.68f, 5.4f}, 16},
    {1, 17.0f, 24.0f, {0, 0, 10}, {0, 120, 340}, {0.58f, 7.2f}, 32},
    {1, 17.0f, 24.0f, {0, 0, 10}, {0, 80, 260}, {0.64f, 6.0f}, 2},
    // 2: arm ball: skids on, drifts away
    {2, 17.0f, 25.0f, {0, 5, 15}, {-40, -15, 0}, {0.6f, 5.7f}, 1},
    {2, 17.0f, 25.0f, {0, 5, 15}, {-40, -15, 0}, {0.62f, 5.2f}, 4},
    {2, 17.0f, 25.0f, {0, 5, 15}, {-40, -15, 0}, {0.64f, 5.0f}, 8},
    {2, 17.0f, 25.0f, {0, 5, 15}, {-40, -15, 0}, {0.68f, 4.4f}, 16},
    {2, 17.0f, 25.0f, {0, 5, 15}, {-50, -20, 0}, {0.58f, 6.2f}, 32},
    {2, 17.0f, 25.0f, {0, 5, 15}, {-40, -15, 0}, {0.64f, 5.0f}, 2},
    // 3: leg-break
    {3, 15.0f, 24.0f, {0, 0, 10}, {-280, -90, 0}, {0.6f, 6.7f}, 1},
    {3, 15.0f, 24.0f, {0, 0, 10}, {-240, -80, 0}, {0.62f, 6.2f}, 4},
    {3, 15.0f, 24.0f, {0, 0, 10}, {-300, -100, 0}, {0.64f, 6.0f}, 8},
    {3, 15.0f, 24.0f, {0, 0, 10}, {-320, -110, 0}, {0.68f, 5.4f}, 16},
    {3, 15.0f, 24.0f, {0, 0, 10}, {-400, -150, 0}, {0.58f, 7.2f}, 32},
    {3, 15.0f, 24.0f, {0, 0, 10}, {-300, -100, 0}, {0.64f, 6.0f}, 2},
    // 4: googly: turns the other way
    {4, 20.0f, 24.0f, {0, 0, 10}, {0, 70, 220}, {0.6f, 6.7f}, 1},
    {4, 20.0f, 24.0f, {0, 0, 10}, {0, 60, 190}, {0.62f, 6.2f}, 4},
    {4, 20.0f, 24.0f, {0, 0, 10}, {0, 80, 240}, {0.64f, 6.0f}, 8},
    {4, 20.0f, 24.0f, {0, 0, 10}, {0, 85, 260}, {0.68f, 5.4f}, 16},
    {4, 20.0f, 24.0f, {0, 0, 10}, {0, 110, 320}, {0.58f, 7.2f}, 32},
    {4, 20.0f, 24.0f, {0, 0, 10}, {0, 80, 240}, {0.64f, 6.0f}, 2},
    // 5: flipper: backspin, skids low
    {5, 22.0f, 27.0f, {-10, -5, 0}, {-20, 0, 20}, {0.52f, 5.2f}, 1},
    {5, 22.0f, 27.0f, {-10, -5, 0}, {-20, 0, 20}, {0.54f, 4.7f}, 4},
    {5, 22.0f, 27.0f, {-10, -5, 0}, {-20, 0, 20}, {0.56f, 4.5f}, 8},
    {5, 22.0f, 27.0f, {-10, -5, 0}, {-20, 0, 20}, {0.6f, 3.9f}, 16},
    {5, 22.0f, 27.0f, {-10, -5, 0}, {-20, 0, 20}, {0.5f, 5.7f}, 32},
    {5, 22.0f, 27.0f, {-10, -5, 0}, {-20, 0, 20}, {0.56f, 4.5f}, 2},
    // 6: stock ball
    {6, 29.0f, 35.1f, {-10, 0, 20}, {0, 0, 0}, {0.68f, 4.2f}, 1},
    {6, 29.0f, 35.1f, {-25, -10, 15}, {0, 0, 0}, {0.72f, 3.8f}, 4},
    {6, 29.0f, 35.1f, {-20, -20, -20}, {0, 0, 0}, {0.74f, 3.5f}, 8},
    {6, 29.0f, 35.1f, {-30, -25, -20}, {0, 0, 0}, {0.8f, 3.0f}, 16},
    {6, 29.0f, 35.1f, {-20, -15, -10}, {0, 0, 0}, {0.7f, 4.0f}, 32},
    {6, 29.0f, 35.1f, {-20, -20, -20}, {0, 0, 0}, {0.74f, 3.5f}, 2},
    // 7: leg-cutter
    {7, 29.0f, 35.1f, {0, 10, 30}, {-20, -10, 0}, {0.68f, 4.2f}, 1},
    {7, 29.0f, 35.1f, {-15, 0, 25}, {-20, -10, 0}, {0.72f, 3.8f}, 4},
    {7, 29.0f, 35.1f, {-10, -10, -10}, {-20, -10, 0}, {0.74f, 3.5f}, 8},
    {7, 29.0f, 35.1f, {-20, -15, -10}, {-20, -10, 0}, {0.8f, 3.0f}, 16},
    {7, 29.0f, 35.1f, {-10, -5, 0}, {-20, -10, 0}, {0.7f, 4.0f}, 32},
    {7, 29.0f, 35.1f, {-10, -10, -10}, {-20, -10, 0}, {0.74f, 3.5f}, 2},
    // 8: off-cutter
    {8, 29.0f, 30.6f, {-20, -10, 10}, {0, 10, 20}, {0.68f, 4.2f}, 1},
    {8, 29.0f, 30.6f, {-35, -20, 5}, {0, 10, 20}, {0.72f, 3.8f}, 4},
    {8, 29.0f, 30.6f, {-30, -30, -30}, {0, 10, 20}, {0.74f, 3.5f}, 8},
    {8, 29.0f, 30.6f, {-40, -35, -30}, {0, 10, 20}, {0.8f, 3.0f}, 16},
    {8, 29.0f, 30.6f, {-30, -25, -20}, {0, 10, 20}, {0.7f, 4.0f}, 32},
    {8, 29.0f, 30.6f, {-30, -30, -30}, {0, 10, 20}, {0.74f, 3.5f}, 2},
    // 9: slower ball
    {9, 20.0f, 26.0f, {-5, 0, 5}, {0, 0, 0}, {0.68f, 4.7f}, 1},
    {9, 20.0f, 26.0f, {-5, 0, 5}, {0, 0, 0}, {0.72f, 4.3f}, 4},
    {9, 20.0f, 26.0f, {-5, 0, 5}, {0, 0, 0}, {0.74f, 4.0f}, 8},
    {9, 20.0f, 26.0f, {-5, 0, 5}, {0, 0, 0}, {0.8f, 3.5f}, 16},
    {9, 20.0f, 26.0f, {-5, 0, 5}, {0, 0, 0}, {0.7f, 4.5f}, 32},
    {9, 20.0f, 26.0f, {-5, 0, 5}, {0, 0, 0}, {0.74f, 4.0f}, 2},
    // 10: stock ball
    {10, 29.0f, 32.4f, {-10, 0, 20}, {0, 0, 0}, {0.68f, 4.2f}, 1},
    {10, 29.0f, 32.4f, {-25, -10, 15}, {0, 0, 0}, {0.72f, 3.8f}, 4},
    {10, 29.0f, 32.4f, {-20, -20, -20}, {0, 0, 0}, {0.74f, 3.5f}, 8},
    {10, 29.0f, 32.4f, {-30, -25, -20}, {0, 0, 0}, {0.8f, 3.0f}, 16},
    {10, 29.0f, 32.4f, {-20, -15, -10}, {0, 0, 0}, {0.7f, 4.0f}, 32},
    {10, 29.0f, 32.4f, {-20, -20, -20}, {0, 0, 0}, {0.74f, 3.5f}, 2},
    // 11: leg-cutter
    {11, 26.0f, 28.8f, {0, 10, 30}, {-20, -10, 0}, {0.68f, 4.2f}, 1},
    {11, 26.0f, 28.8f, {-15, 0, 25}, {-20, -10, 0}, {0.72f, 3.8f}, 4},
    {11, 26.0f, 28.8f, {-10, -10, -10}, {-20, -10, 0}, {0.74f, 3.5f}, 8},
    {11, 26.0f, 28.8f, {-20, -15, -10}, {-20, -10, 0}, {0.8f, 3.0f}, 16},
    {11, 26.0f, 28.8f, {-10, -5, 0}, {-20, -10, 0}, {0.7f, 4.0f}, 32},
    {11, 26.0f, 28.8f, {-10, -10, -10}, {-20, -10, 0}, {0.74f, 3.5f}, 2},
    // 12: off-cutter
    {12, 26.0f, 28.8f, {-20, -10, 10}, {0, 10, 20}, {0.68f, 4.2f}, 1},
    {12, 26.0f, 28.8f, {-35, -20, 5}, {0, 10, 20}, {0.72f, 3.8f}, 4},
    {12, 26.0f, 28.8f, {-30, -30, -30}, {0, 10, 20}, {0.74f, 3.5f}, 8},
    {12, 26.0f, 28.8f, {-40, -35, -30}, {0, 10, 20}, {0.8f, 3.0f}, 16},
    {12, 26.0f, 28.8f, {-30, -25, -20}, {0, 10, 20}, {0.7f, 4.0f}, 32},
    {12, 26.0f, 28.8f, {-30, -30, -30}, {0, 10, 20}, {0.74f, 3.5f}, 2},
    // 13: slower ball
    {13, 20.0f, 26.1f, {-5, 0, 5}, {0, 0, 0}, {0.68f, 4.7f}, 1},
    {13, 20.0f, 26.1f, {-5, 0, 5}, {0, 0, 0}, {0.72f, 4.3f}, 4},
    {13, 20.0f, 26.1f, {-5, 0, 5}, {0, 0, 0}, {0.74f, 4.0f}, 8},
    {13, 20.0f, 26.1f, {-5, 0, 5}, {0, 0, 0}, {0.8f, 3.5f}, 16},
    {13, 20.0f, 26.1f, {-5, 0, 5}, {0, 0, 0}, {0.7f, 4.5f}, 32},
    {13, 20.0f, 26.1f, {-5, 0, 5}, {0, 0, 0}, {0.74f, 4.0f}, 2},
    // 14: inswinger
    {14, 20.0f, 30.0f, {-5, 0, 10}, {0, -30, -170}, {0.68f, 4.2f}, 1},
    {14, 20.0f, 30.0f, {-5, 0, 10}, {0, 0, -150}, {0.72f, 3.8f}, 4},
    {14, 20.0f, 30.0f, {0, 0, 0}, {0, 0, -150}, {0.74f, 3.5f}, 8},
    {14, 20.0f, 30.0f, {0, 0, 0}, {0, 0, -150}, {0.8f, 3.0f}, 16},
    {14, 20.0f, 30.0f, {0, 0, 0}, {0, 0, -150}, {0.72f, 4.0f}, 32},
    {14, 20.0f, 30.0f, {0, 0, 0}, {0, 0, -150}, {0.74f, 3.5f}, 2},
    // 15: outswinger
    {15, 20.0f, 30.0f, {-5, 0, 10}, {150, 0, 0}, {0.68f, 4.2f}, 1},
    {15, 20.0f, 30.0f, {-5, 0, 10}, {150, 0, 0}, {0.72f, 3.8f}, 4},
    {15, 20.0f, 30.0f, {0, 0, 0}, {150, 0, 0}, {0.74f, 3.5f}, 8},
    {15, 20.0f, 30.0f, {0, 0, 0}, {150, 0, 0}, {0.8f, 3.0f}, 16},
    {15, 20.0f, 30.0f, {0, 0, 0}, {150, 0, 0}, {0.72f, 4.0f}, 32},
    {15, 20.0f, 30.0f, {0, 0, 0}, {150, 0, 0}, {0.74f, 3.5f}, 2},
    // 16: seam-up stock ball
    {16, 20.0f, 30.0f, {-10, 0, 20}, {0, 0, 0}, {0.68f, 4.2f}, 1},
    {16, 20.0f, 30.0f, {-25, -10, 15}, {0, 0, 0}, {0.72f, 3.8f}, 4},
    {16, 20.0f, 30.0f, {-20, -20, -20}, {0, 0, 0}, {0.74f, 3.5f}, 8},
    {16, 20.0f, 30.0f, {-30, -25, -20}, {0, 0, 0}, {0.8f, 3.0f}, 16},
    {16, 20.0f, 30.0f, {-20, -15, -10}, {0, 0, 0}, {0.72f, 4.0f}, 32},
    {16, 20.0f, 30.0f, {-20, -20, -20}, {0, 0, 0}, {0.74f, 3.5f}, 2},
};

// The easy and medium aim zones, in table units: {x1, z1, x2, z2}, indexed by
// situation x 4 + zone. A situation is the bowling group (0 pace, 16 wrist spin, 32
// finger spin, 48 swing), + 8 for a left-armer over or a right-armer round the wicket,
// + 4 for a left-handed batsman. x is positive on a right-hander's off side (iZDir +1);
// zone 0 is full, 1 a good length, 2 short for pace and a spinner's stock length.
// A ball released from the batsman's leg side (a left-armer over the wicket to a
// right-hander, a right-armer over to a left-hander) comes across him, so its zones pitch
// straighter than the ones for a ball from his off side: both pass the stumps in the same
// corridor outside off stump.
constexpr float kZoneScaleNear = 0.07521496f;
constexpr float kZoneScaleFar = 0.0940187f;
constexpr float kZoneOriginZ = 0.5f;

struct S_ZoneRect {
    float x1, z1, x2, z2;
};

const S_ZoneRect s_asEasyZones[64] = {
    // pace, right-hander
    {-1.95, 109.10, 6.33, 94.27},
    {-2.02, 76.05, 8.85, 57.06},
    {3.99, 37.17, 9.26, -0.22},
    {-36.02, 117.05, -25.85, 98.06},
    // pace, left-hander (from his leg side: pitched straighter, it angles across him)
    {-4.65, 109.10, 1.06, 94.27},
    {-3.72, 76.05, 1.28, 57.06},
    {-2.13, 37.17, 2.02, -0.22},
    {32.31, 117.05, 28.82, 98.06},
    // pace across the batsman, right-hander (released from his leg side)
    {-1.33, 109.10, 3.72, 94.27},
    {-1.60, 76.05, 2.98, 57.06},
    {-2.53, 37.17, 1.70, -0.22},
    {-35.36, 117.05, -25.32, 98.06},
    // pace across the batsman, left-hander (released from his off side: the mirror of the
    // right-hander's line)
    {-7.91, 109.10, 1.56, 94.27},
    {-11.06, 76.05, 1.62, 57.06},
    {-11.57, 37.17, -3.19, -0.22},
    {31.65, 117.05, 28.28, 98.06},
    // wrist spin, right-hander (the stock ball pitched around off stump: from the off
    // side of the stumps it carries on towards leg as much as it turns)
    {-2.66, 98.49, 2.66, 105.83},
    {0.66, 86.79, 4.79, 89.88},
    {-1.99, 80.41, 3.19, 79.24},
    {-1.60, 69.77, 1.28, 65.94},
    // wrist spin, left-hander
    {-3.32, 98.49, 2.13, 105.83},
    {-5.98, 86.79, -0.53, 89.88},
    {-3.99, 80.41, 1.60, 79.24},
    {-1.60, 69.77, 1.28, 65.94},
    // wrist spin across the batsman, right-hander (a left-armer's stock ball turns in: it
    // pitches outside off)
    {-3.32, 98.49, 2.13, 105.83},
    {0.00, 86.79, 4.25, 89.88},
    {-0.66, 80.41, 4.25, 79.24},
    {-2.26, 69.77, 0.74, 65.94},
    // wrist spin across the batsman, left-hander
    {-2.66, 98.49, 2.66, 105.83},
    {-5.32, 86.79, -0.00, 89.88},
    {-5.32, 80.41, 0.53, 79.24},
    {-0.93, 69.77, 1.81, 65.94},
    // finger spin, right-hander
    {0.00, 98.49, 3.72, 105.83},
    {-0.66, 84.66, 2.66, 87.22},
    {0.66, 80.41, 4.79, 79.24},
    {0.66, 80.41, 4.79, 79.24},
    // finger spin, left-hander
    {-4.65, 98.49, -0.00, 105.83},
    {-3.32, 84.66, 0.53, 87.22},
    {-5.98, 80.41, -0.53, 79.24},
    {-5.98, 80.41, -0.53, 79.24},
    // finger spin across the batsman, right-hander
    {-0.66, 98.49, 3.19, 105.83},
    {-1.33, 84.66, 2.13, 87.22},
    {0.00, 80.41, 4.25, 79.24},
    {0.00, 80.41, 4.25, 79.24},
    // finger spin across the batsman, left-hander
    {-3.99, 98.49, 0.53, 105.83},
    {-2.66, 84.66, 1.06, 87.22},
    {-5.32, 80.41, -0.00, 79.24},
    {-5.32, 80.41, -0.00, 79.24},
    // swing, right-hander (the full ball of each swing situation is the seamer's: pitched
    // up from a half-volley to a yorker, on the stumps or outside off where it can swing,
    // not every one a yorker on the stumps)
    {-1.95, 109.10, 6.33, 94.27},
    {0.00, 86.79, 4.25, 71.26},
    {0.66, 43.18, 5.85, 14.09},
    {0.00, 86.79, 4.25, 71.26},
    // swing, left-hander (from his leg side)
    {-4.65, 109.10, 1.06, 94.27},
    {-3.72, 86.79, 0.85, 71.26},
    {-2.26, 43.18, 1.60, 14.09},
    {-3.72, 86.79, 0.85, 71.26},
    // swing across the batsman, right-hander (released from his leg side)
    {-1.33, 109.10, 3.72, 94.27},
    {-1.06, 86.79, 2.98, 71.26},
    {-2.00, 43.18, 1.80, 14.09},
    {-1.06, 86.79, 2.98, 71.26},
    // swing across the batsman, left-hander (released from his off side)
    {-7.91, 109.10, 1.56, 94.27},
    {-5.32, 86.79, -0.00, 71.26},
    {-7.31, 43.18, -0.53, 14.09},
    {-5.32, 86.79, -0.00, 71.26},
};

// The hard zones, in metres, by key: the style bit plus 0x100 for a right-handed striker
// or 0x200 for a left-handed one. 99.99 marks an unused zone.
constexpr float kZoneUnused = 99.99f;

struct S_HardZones {
    uint16_t usKey;
    S_ZoneRect asZone[4];
};

const S_HardZones s_asHardZones[16] = {
    {0x101, {{-0.21, 7.76, 0.29, 9.40}, {0.14, 3.75, 0.39, 6.68}, {0.29, -0.58, 0.50, 2.71}, {99.99, 99.99, 99.99, 99.99}}},
    {0x201, {{-0.29, 7.76, 0.21, 9.40}, {-0.39, 3.75, -0.14, 6.68}, {-0.50, -0.58, -0.29, 2.71}, {99.99, 99.99, 99.99, 99.99}}},
    {0x102, {{-0.18, 7.76, 0.32, 9.40}, {0.17, 3.75, 0.42, 6.68}, {0.32, -0.58, 0.53, 2.71}, {99.99, 99.99, 99.99, 99.99}}},
    {0x202, {{-0.32, 7.76, 0.18, 9.40}, {-0.42, 3.75, -0.17, 6.68}, {-0.53, -0.58, -0.32, 2.71}, {99.99, 99.99, 99.99, 99.99}}},
    {0x104, {{0.02, 7.56, 0.30, 8.56}, {-0.02, 6.26, 0.20, 7.26}, {0.08, 5.66, 0.36, 6.86}, {99.99, 99.99, 99.99, 99.99}}},
    {0x204, {{-0.30, 7.56, -0.02, 8.56}, {-0.20, 6.26, 0.02, 7.26}, {-0.36, 5.66, -0.08, 6.86}, {99.99, 99.99, 99.99, 99.99}}},
    {0x108, {{-0.02, 7.56, 0.26, 8.56}, {-0.06, 6.26, 0.16, 7.26}, {0.04, 5.66, 0.32, 6.86}, {99.99, 99.99, 99.99, 99.99}}},
    {0x208, {{-0.26, 7.56, 0.02, 8.56}, {-0.16, 6.26, 0.06, 7.26}, {-0.32, 5.66, -0.04, 6.86}, {99.99, 99.99, 99.99, 99.99}}},
    {0x110, {{-0.15, 7.56, 0.20, 8.56}, {0.08, 6.46, 0.38, 7.46}, {-0.28, 5.66, 0.10, 6.86}, {-0.10, 4.76, 0.10, 5.86}}},
    {0x210, {{-0.20, 7.56, 0.15, 8.56}, {-0.38, 6.46, -0.08, 7.46}, {-0.10, 5.66, 0.28, 6.86}, {-0.10, 4.76, 0.10, 5.86}}},
    {0x120, {{-0.19, 7.56, 0.16, 8.56}, {0.04, 6.46, 0.34, 7.46}, {-0.32, 5.66, 0.06, 6.86}, {-0.14, 4.76, 0.06, 5.86}}},
    {0x220, {{-0.16, 7.56, 0.19, 8.56}, {-0.34, 6.46, -0.04, 7.46}, {-0.06, 5.66, 0.32, 6.86}, {-0.06, 4.76, 0.14, 5.86}}},
    {0x140, {{-0.08, 7.66, 0.20, 9.26}, {0.04, 5.26, 0.34, 7.26}, {0.10, 0.86, 0.45, 3.06}, {99.99, 99.99, 99.99, 99.99}}},
    {0x240, {{-0.20, 7.66, 0.08, 9.26}, {-0.34, 5.26, -0.04, 7.26}, {-0.45, 0.86, -0.10, 3.06}, {99.99, 99.99, 99.99, 99.99}}},
    {0x180, {{-0.05, 7.66, 0.23, 9.26}, {0.07, 5.26, 0.37, 7.26}, {0.13, 0.86, 0.48, 3.06}, {99.99, 99.99, 99.99, 99.99}}},
    {0x280, {{-0.23, 7.66, 0.05, 9.26}, {-0.37, 5.26, -0.07, 7.26}, {-0.48, 0.86, -0.13, 3.06}, {99.99, 99.99, 99.99, 99.99}}},
};

constexpr uint16_t kKeyRightHanded = 0x100;
constexpr uint16_t kKeyLeftHanded = 0x200;

// Bowling groups of the choice tables.
enum { GROUP_NONE = -1, GROUP_PACE = 0, GROUP_WRIST = 1, GROUP_FINGER = 2, GROUP_SWING = 3 };

int TypeGroup(int iType)
{
    switch (BowlerTypeGetStyleClass(iType)) {
    case BOWLER_STYLE_WRISTSPIN:
        return GROUP_WRIST;
    case BOWLER_STYLE_FINGERSPIN:
        return GROUP_FINGER;
    case BOWLER_STYLE_SWING:
        return GROUP_SWING;
    case BOWLER_STYLE_MEDIUMFAST:
    case BOWLER_STYLE_FAST:
        return GROUP_PACE;
    default:
        return GROUP_NONE;
    }
}

int StyleBit(int iType, int bRoundToLeftHander)
{
    switch (iType) {
    case LEGSPIN:
        return 16;
    case OFFSPIN:
        return 4;
    case SLOWLEFTARM:
        return 8;
    case SLOWLEFTCHINAMEN:
        return 32;
    case LEFTARMSWING:
        return 128;
    case RIGHTARMSWING:
        return 64;
    case RIGHTARMMEDIUMFAST:
    case RIGHTARMFAST:
        return bRoundToLeftHander ? 2 : 1;
    case LEFTARMMEDIUMFAST:
    case LEFTARMFAST:
        return 2;
    default:
        return 0;
    }
}

float DeliveryUniform(void)
{
    return RandomFloat(0.0f, 1.0f);
}

// 0.9 x uniform [lo, hi]: a computer bowler stops the gauge below the no-ball mark.
float GaugeIn(float fLow, float fHigh)
{
    return 0.9f * RandomFloat(fLow, fHigh);
}

// The mentality draw: slow, middle or quick gauge by the bowler's bowling mentality.
float MentalityGauge(const CRICKETPLAYER* pPlayer, bool bSecondSet)
{
    float fLow = 0.3f, fMiddle = 0.6f;   // moderate
    const uint32_t uMentality = pPlayer != nullptr ? PlayerFieldGet(pPlayer, playerfield::kBowlMentality) : 0;
    if (uMentality == kBowlAggressive) {
        fLow = 0.05f;
        fMiddle = 0.4f;
    } else if (uMentality == kBowlDefensive && !bSecondSet) {
        fLow = 0.0f;
        fMiddle = 0.15f;
    }
    const float fG = DeliveryUniform();
    if (fG < fLow)
        return GaugeIn(0.0f, 0.25f);
    if (fG < fLow + fMiddle)
        return GaugeIn(0.25f, 0.75f);
    return GaugeIn(0.75f, 1.0f);
}

struct S_Choice {
    float fWeight;   // share of the draw, before the cumulative sum
    int iVariation;
    int iZone;
};

// The first row whose running bound exceeds r; the last row takes the rest.
void ChooseRow(const S_Choice* psRows, int iRows, float fR, int* piVariation, int* piZone)
{
    float fBound = 0.0f;
    for (int i = 0; i + 1 < iRows; ++i) {
        fBound += psRows[i].fWeight;
        if (fR < fBound) {
            *piVariation = psRows[i].iVariation;
            *piZone = psRows[i].iZone;
            return;
        }
    }
    *piVariation = psRows[iRows - 1].iVariation;
    *piZone = psRows[iRows - 1].iZone;
}

void EasyAimPoint(int iEntry, float fDir, RwV3d* pvOut)
{
    const S_ZoneRect& sRect = s_asEasyZones[iEntry & 63];
    const float fX1 = fDir * sRect.x1 * kZoneScaleNear;
    const float fX2 = fDir * sRect.x2 * kZoneScaleFar;
    const float fZ1 = fDir * (sRect.z2 * kZoneScaleNear - kZoneOriginZ);
    const float fZ2 = fDir * (sRect.z1 * kZoneScaleFar - kZoneOriginZ);
    const float fU = DeliveryUniform();
    const float fV = DeliveryUniform();
    pvOut->x = fX1 + fU * (fX2 - fX1);
    pvOut->y = 0.0f;
    pvOut->z = fZ1 + fV * (fZ2 - fZ1);
}

void HardAimPoint(uint16_t usKey, int iZone, float fDir, RwV3d* pvOut)
{
    const S_HardZones* psEntry = &s_asHardZones[0];
    for (const S_HardZones& sEntry : s_asHardZones) {
        if (sEntry.usKey == usKey) {
            psEntry = &sEntry;
            break;
        }
    }
    const S_ZoneRect* psRect = &psEntry->asZone[iZone & 3];
    // A style without that zone bowls its good length instead.
    if (psRect->x1 >= kZoneUnused)
        psRect = &psEntry->asZone[1];
    pvOut->x = fDir * RandomFloat(psRect->x1, psRect->x2);
    pvOut->y = 0.0f;
    pvOut->z = fDir * RandomFloat(psRect->z1, psRect->z2);
}

int IsLeftHanded(const CRICKETPLAYER* pBatsman)
{
    return pBatsman != nullptr && PlayerFieldGet(pBatsman, playerfield::kLeftHandBat) != 0;
}

// The computer's round-the-wicket try against a set left-hander: one per bowler's spell,
// given up once an over round the wicket has proved expensive.
struct S_RoundMemory {
    int iBowlerId;
    int bTried;
    int iRunsAtRound;
};
S_RoundMemory s_sRoundMemory;

constexpr int kSetBatsmanBalls = 49;
constexpr float kRoundChance = 0.25f;
constexpr int kExpensiveOverRuns = 5;

}  // namespace

void BowlerRoundMemoryReset(void)
{
    s_sRoundMemory = S_RoundMemory{};
}

int DeliveryConditionBit(int iCondition)
{
    switch (iCondition) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 8;
    case 3:
        return 16;
    case 4:
        return 32;
    default:
        return 0;
    }
}

const DELIVERY_TYPE* DeliveryTypeTable(void)
{
    return s_asDeliveryTypes;
}

const DELIVERY_TYPE* DeliveryTypeFindFor(int iKind, int iCondition)
{
    const int iBit = DeliveryConditionBit(iCondition);
    const DELIVERY_TYPE* psFound = nullptr;
    for (const DELIVERY_TYPE& sRow : s_asDeliveryTypes) {
        if (sRow.iKind == iKind && (sRow.iConditionMask & iBit) != 0)
            psFound = &sRow;
    }
    return psFound != nullptr ? psFound : &s_asDeliveryTypes[0];
}

const DELIVERY_TYPE* DeliveryTypeFind(int iKind)
{
    return DeliveryTypeFindFor(iKind, theGame()->iPitchCondition);
}

int DeliveryKindThrowRecord(int iKind)
{
    switch (iKind) {
    case 1:
        return THROW_OFFSPIN_NORMAL;
    case 2:
        return THROW_OFFSPIN_ARM;
    case 3:
        return THROW_LEGSPIN_NORMAL;
    case 4:
        return THROW_LEGSPIN_GOOGLY;
    case 5:
        return THROW_LEGSPIN_FLIPPER;
    case 9:
    case 13:
        return THROW_FAST_SLOWER;
    case 14:
        return THROW_SWING_IN;
    case 15:
    case 16:
        return THROW_SWING_OUT;
    default:
        return THROW_FAST_NORMAL;
    }
}

int BowlerCpuKindFromVariation(int iType, int iVariation)
{
    switch (TypeGroup(iType)) {
    case GROUP_WRIST:
        return iVariation == 1 ? 4 : iVariation == 3 ? 5 : 3;
    case GROUP_FINGER:
        return iVariation == 1 ? 2 : 1;
    case GROUP_SWING:
        // The full balls (variations 3 to 5) swing; the stock full ball (4) is an outswinger
        // unless the bowler swings it in better (BowlerCpuChooseDelivery).
        return iVariation == 3 ? 14 : iVariation == 4 || iVariation == 5 ? 15 : 16;
    case GROUP_PACE:
        return iVariation == 3 ? 9 : iVariation == 4 ? 8 : 6;
    default:
        return 0;
    }
}

void BowlerCpuChooseDelivery(S_GameEngine* psEngine, S_Game* psGame, S_Bowler* psBowler)
{
    if (psGame == nullptr || psBowler == nullptr)
        return;
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETPLAYER* pPlayer = psBowler->pPlayer != nullptr ? psBowler->pPlayer : MatchGetBowler1(pMatch);
    const int iType = BowlerGetType(pPlayer);
    const int iGroup = TypeGroup(iType);
    if (iGroup == GROUP_NONE)
        return;

    float fW = 1.0f;
    if (pPlayer->m_uSpecial & SPECIAL_MISER)
        fW *= 0.5f;
    if (pPlayer->m_uSpecial & SPECIAL_TRICKSTER)
        fW *= 1.15f;
    const bool bLimited = pMatch->m_sOversLimit != -1;
    const float fP = bLimited ? 3.0f : 1.0f;
    const float fQ = bLimited ? 0.5f : 1.0f;

    const float fR = DeliveryUniform();
    int iVariation = 0, iZone = 0;
    switch (iGroup) {
    case GROUP_WRIST: {
        const S_Choice asRows[] = {{fP * fW / 18, 0, 0}, {fW / 18, 1, 1}, {fW / 18, 3, 3},
                                   {fW / 12, 4, 2}, {0, 2, 2}};
        ChooseRow(asRows, 5, fR, &iVariation, &iZone);
        break;
    }
    case GROUP_FINGER: {
        const S_Choice asRows[] = {{fP * fW / 9, 0, 0}, {fW / 9, 1, 1}, {fW / 6, 3, 2}, {0, 2, 2}};
        ChooseRow(asRows, 4, fR, &iVariation, &iZone);
        break;
    }
    case GROUP_SWING: {
        const S_Choice asRows[] = {{fP * fW / 12, 0, 0}, {fQ * fW / 12, 2, 2}, {fW / 6, 3, 1},
                                   {fW / 6, 4, 1}, {0, 5, 1}};
        ChooseRow(asRows, 5, fR, &iVariation, &iZone);
        break;
    }
    default: {
        const S_Choice asRows[] = {{0.15f * fW, 4, 1}, {fP * fW / 12, 0, 0}, {fW / 30, 3, 1},
                                   {fQ * fW / 6, 2, 2}, {0, 1, 1}};
        ChooseRow(asRows, 5, fR, &iVariation, &iZone);
        break;
    }
    }
    psBowler->iCpuVariation = iVariation;
    psBowler->iCpuZone = iZone;
    psBowler->iDeliveryKind = BowlerCpuKindFromVariation(iType, iVariation);
    if (iGroup == GROUP_SWING && iVariation == 4 &&
        PlayerFieldGet(pPlayer, playerfield::kInswing) > PlayerFieldGet(pPlayer, playerfield::kOutswing))
        psBowler->iDeliveryKind = 14;

    float fGauge;
    if (iGroup == GROUP_WRIST) {
        if (iVariation == 3)
            fGauge = GaugeIn(0.75f, 1.0f);
        else
            fGauge = MentalityGauge(pPlayer, iVariation == 1);
    } else if (iGroup == GROUP_FINGER) {
        fGauge = iVariation == 1 ? GaugeIn(0.75f, 1.0f) : MentalityGauge(pPlayer, true);
    } else {
        fGauge = GaugeIn(0.75f, 1.0f);
    }
    psBowler->fCpuGaugeTarget = fGauge;

    const float fDir = psGame->iZDir < 0 ? -1.0f : 1.0f;
    const int bLeftHander = IsLeftHanded(MatchGetBatsman1(pMatch));
    const int bLeftArm = !BowlerTypeIsRightArm(iType);
    RwV3d* pvAim = &psGame->sBowlingAim.vCpuAim;
    if (pMatch->m_iDifficulty == 2 && !MatchSetupIsPractice()) {
        const bool bRoundToLeft = psBowler->bRoundTheWicket && bLeftHander;
        uint16_t usKey = (uint16_t)StyleBit(iType, bRoundToLeft ? 1 : 0);
        // A slow left-armer over the wicket to a right-hander turns the ball away like a
        // chinaman to a left-hander, and aims like one.
        if (iType == SLOWLEFTARM && !psBowler->bRoundTheWicket && !bLeftHander)
            usKey = (uint16_t)(kKeyLeftHanded | 32);
        else
            usKey |= bLeftHander ? kKeyLeftHanded : kKeyRightHanded;
        HardAimPoint(usKey, iZone, fDir, pvAim);
    } else {
        // The situation's first entry; its four zones follow it.
        static const int s_aiGroupBase[4] = {0, 16, 32, 48};
        int iSituation = s_aiGroupBase[iGroup];
        if (bLeftArm != (psBowler->bRoundTheWicket != 0))
            iSituation += 8;
        if (bLeftHander)
            iSituation += 4;
        EasyAimPoint(iSituation + iZone, fDir, pvAim);
    }
}

int BowlerCpuRoundTheWicket(S_Bowler* psBowler)
{
    if (psBowler == nullptr)
        return 0;
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETPLAYER* pPlayer = psBowler->pPlayer != nullptr ? psBowler->pPlayer : MatchGetBowler1(pMatch);
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    const int bLeftHander = IsLeftHanded(pStriker);
    const int iType = BowlerGetType(pPlayer);

    switch (iType) {
    case OFFSPIN:
        // Round the wicket to a left-hander, so the off-break can turn into his pads.
        return bLeftHander ? 1 : 0;
    case SLOWLEFTARM:
        if (bLeftHander)
            return 0;
        // Into the right-hander's rough from round the wicket until the pitch has worn.
        return (float)PitchGetWearLevel() < 0.75f * (float)PitchGetMaxWear() ? 1 : 0;
    case RIGHTARMSWING:
    case RIGHTARMMEDIUMFAST:
    case RIGHTARMFAST:
        break;
    default:
        return 0;
    }

    // Sides change only at the start of an over (no legal ball bowled in it yet).
    if (pMatch->m_sOverBalls != 0)
        return psBowler->bRoundTheWicket ? 1 : 0;
    const int iId = pPlayer != nullptr ? pPlayer->m_usId : 0;
    if (iId != s_sRoundMemory.iBowlerId) {
        s_sRoundMemory.iBowlerId = iId;
        s_sRoundMemory.bTried = 0;
        s_sRoundMemory.iRunsAtRound = 0;
    }
    const int iFaced = pStriker != nullptr ? (int)PlayerFieldGet(pStriker, matchfield::kBallsFaced) : 0;
    if (!bLeftHander || iFaced <= kSetBatsmanBalls || s_sRoundMemory.bTried)
        return 0;
    const int iConceded = pPlayer != nullptr ? (int)PlayerFieldGet(pPlayer, matchfield::kRunsConceded) : 0;
    if (!psBowler->bRoundTheWicket) {
        if (DeliveryUniform() < kRoundChance) {
            s_sRoundMemory.iRunsAtRound = iConceded;
            return 1;
        }
        return 0;
    }
    // Back over the wicket; an expensive over round the wicket is not tried again.
    if (iConceded - s_sRoundMemory.iRunsAtRound > kExpensiveOverRuns)
        s_sRoundMemory.bTried = 1;
    return 0;
}
