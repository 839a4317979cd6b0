// The fielding animations' timing: when in each catch or field animation the ball is held and
// when a throw leaves the hand, and the candidate takes the keeper, the close fielders and the
// slips try, each with the moment in it the hand takes the ball. The game times its fielding by
// these, and the demo data generator animates to them, so both include this header.
#pragma once

#include <cstdint>

// When in an animation the ball is taken and when a throw leaves the hand (-1 none).
struct S_FieldingAnimTiming {
    float rCatchTime;
    float rThrowFrame;
    int32_t iAnim;
};
// The timing of every catch and field animation, searched in order; the first row (238)
// stands for an animation without one.
constexpr int kFieldingAnimTimingRows = 126;
inline constexpr S_FieldingAnimTiming g_aFieldingAnimTiming[kFieldingAnimTimingRows] = {
    {1.533f, -1.0f, 238},   {1.433f, -1.0f, 239},  {1.166f, -1.0f, 240},  {1.3f, -1.0f, 241},
    {1.566f, -1.0f, 242},   {0.7803f, -1.0f, 243}, {1.45f, -1.0f, 244},
    {0.46f, -1.0f, 246},    {0.58f, -1.0f, 247},   {2.4f, -1.0f, 252},    {3.3967f, -1.0f, 253},
    {0.5333f, -1.0f, 250},  {1.6f, -1.0f, 254},    {0.8f, -1.0f, 255},
    {2.0667f, -1.0f, 258},  {1.6667f, -1.0f, 260}, {1.3667f, -1.0f, 256}, {1.3067f, -1.0f, 257},
    {0.9667f, -1.0f, 259},  {0.903f, -1.0f, 261},  {1.3667f, -1.0f, 262}, {0.8667f, -1.0f, 263},
    {0.5f, -1.0f, 265},     {1.1333f, -1.0f, 266}, {0.526f, -1.0f, 248},  {0.9f, -1.0f, 251},
    {0.76f, -1.0f, 249},    {1.723f, -1.0f, 264},
    {0.52f, -1.0f, 276},    {-1.0f, 0.466f, 277},  {-1.0f, 0.613f, 278}, {1.33f, -1.0f, 279},
    {1.1667f, -1.0f, 280},  {-1.0f, 0.667f, 281},  {1.1467f, -1.0f, 282}, {0.87f, -1.0f, 283},
    {0.766f, -1.0f, 284},   {1.1667f, -1.0f, 285}, {1.12f, -1.0f, 286},   {-1.0f, 0.466f, 287},
    {0.833f, -1.0f, 288},   {-1.0f, 0.4f, 289},    {0.8667f, 1.2f, 290},  {-1.0f, 0.4f, 291},
    {-1.0f, 0.4f, 292},     {0.933f, -1.0f, 293},  {1.667f, -1.0f, 294},  {-1.0f, 0.366f, 295},
    {-1.0f, 0.43f, 296},    {1.293f, -1.0f, 297},  {1.566f, -1.0f, 298},
    {-1.0f, 0.3f, 299},     {-1.0f, 1.12f, 300},   {-1.0f, 1.066f, 301},  {-1.0f, 1.2f, 302},
    {-1.0f, 0.466f, 303},   {-1.0f, 1.4f, 304},    {-1.0f, 0.93f, 305},   {-1.0f, 1.632f, 306},
    {-1.0f, 1.266f, 307},   {-1.0f, 0.533f, 308},  {-1.0f, 0.86f, 309},   {-1.0f, 0.533f, 310},
    {-1.0f, 2.475f, 311},   {0.7f, -1.0f, 312},    {-1.0f, 2.433f, 314},  {0.9833f, -1.0f, 315},
    {0.5466f, -1.0f, 316},
    {-1.0f, -1.0f, 317},    {-1.0f, -1.0f, 318},   {-1.0f, -1.0f, 319},   {-1.0f, -1.0f, 320},
    {-1.0f, -1.0f, 321},    {-1.0f, -1.0f, 322},   {1.42f, -1.0f, 323},   {-1.0f, 0.333f, 324},
    {1.3f, -1.0f, 325},     {0.9667f, -1.0f, 326}, {1.116f, -1.0f, 327},  {1.633f, -1.0f, 328},
    {-1.0f, 0.14f, 329},    {-1.0f, 1.334f, 330},  {-1.0f, -1.0f, 333},   {-1.0f, -1.0f, 332},
    {-1.0f, -1.0f, 334},    {-1.0f, -1.0f, 335},   {-1.0f, -1.0f, 336},   {-1.0f, -1.0f, 337},
    {1.533f, -1.0f, 338},   {1.667f, -1.0f, 339},  {-1.0f, 1.383f, 340},  {-1.0f, 0.746f, 341},
    {-1.0f, 1.366f, 342},   {-1.0f, 1.0f, 343},    {-1.0f, -1.0f, 344},   {-1.0f, -1.0f, 345},
    {-1.0f, -1.0f, 346},    {-1.0f, -1.0f, 347},   {-1.0f, -1.0f, 348},
    {0.42f, -1.0f, 359},    {0.39f, -1.0f, 360},   {0.516f, -1.0f, 361},  {0.603f, -1.0f, 362},
    {0.5f, -1.0f, 363},     {0.667f, -1.0f, 364},  {0.466f, -1.0f, 365},  {0.333f, -1.0f, 366},
    {0.666f, -1.0f, 367},   {1.016f, -1.0f, 368},  {0.766f, -1.0f, 371},  {0.6f, -1.0f, 370},
    {0.553f, -1.0f, 372},   {0.7f, -1.0f, 375},    {0.7f, -1.0f, 374},    {0.416f, -1.0f, 376},
    {0.503f, -1.0f, 377},   {0.483f, -1.0f, 378},  {0.583f, -1.0f, 394},  {0.583f, -1.0f, 393},
    {1.016f, -1.0f, 395},   {1.05f, -1.0f, 396},
    {0.616f, -1.0f, 245},   {1.603f, -1.0f, 457},  {1.106f, -1.0f, 459},  {0.516f, -1.0f, 467},
    {0.55f, -1.0f, 465},
};

// One candidate take: the mirror flag (0 or 2048), the animation and the moment in it the
// hand takes the ball (node 15 unmirrored, node 10 mirrored).
struct S_CatchTake {
    int32_t iMirror;
    int32_t iAnim;
    float rCatchTime;
};
constexpr int kKeeperTakes = 29;
constexpr int kKeeperStandUpTakes = 18;
constexpr int kCloseInTakes = 10;
constexpr int kSlipTakes = 14;
inline constexpr S_CatchTake g_aKeeperTakes[kKeeperTakes] = {
    {0, 376, 0.4566f},     {0, 371, 0.6066f},     {0, 372, 0.6053f},    {0, 369, 0.65f},      {0, 373, 0.61f},
    {0, 366, 0.64333f},    {0, 364, 0.6877f},     {0, 365, 0.5666f},    {0, 368, 1.0666f},    {0, 378, 0.66333f},
    {0, 359, 0.487f},      {0, 361, 0.506f},      {0, 360, 1.0f},       {0, 363, 0.5f},
    {2048, 376, 0.456f},   {2048, 371, 0.60666f}, {2048, 372, 0.6053f}, {2048, 369, 0.65f},   {2048, 373, 0.61f},
    {2048, 366, 0.6433f},  {2048, 364, 0.6877f},  {2048, 365, 0.5666f}, {2048, 368, 1.0666f}, {2048, 378, 0.66333f},
    {2048, 375, 0.58f},    {2048, 359, 0.487f},   {2048, 361, 0.506f},  {2048, 360, 1.0f},    {2048, 363, 0.5f},
};

inline constexpr S_CatchTake g_aKeeperStandUpTakes[kKeeperStandUpTakes] = {
    {0, 364, 0.6677f},    {0, 365, 0.5666f},    {0, 366, 0.6333f},    {0, 367, 0.7666f},    {0, 371, 0.7666f},
    {0, 372, 0.6553f},    {0, 374, 0.73f},      {0, 369, 0.68f},      {0, 373, 0.65f},
    {2048, 364, 0.6677f}, {2048, 365, 0.5666f}, {2048, 366, 0.6333f}, {2048, 367, 0.7666f}, {2048, 371, 0.7666f},
    {2048, 372, 0.6553f}, {2048, 374, 0.73f},   {2048, 369, 0.68f},   {2048, 373, 0.65f},
};

inline constexpr S_CatchTake g_aCloseInTakes[kCloseInTakes] = {
    {0, 373, 0.657f}, {2048, 373, 0.657f}, {0, 366, 0.63f},    {2048, 366, 0.63f},  {0, 367, 0.73f},
    {2048, 367, 0.73f}, {2048, 272, 0.687f}, {0, 272, 0.687f}, {0, 359, 0.687f}, {2048, 359, 0.687f},
};

inline constexpr S_CatchTake g_aSlipRecieve[kSlipTakes] = {
    {0, 374, 0.62f},       {0, 364, 0.6877f},    {0, 366, 0.6333f},    {0, 371, 0.6766f},    {0, 377, 0.6233f},
    {0, 359, 0.507f},      {0, 361, 0.7f},       {2048, 366, 0.6333f}, {2048, 374, 0.62f},   {2048, 364, 0.6877f},
    {2048, 371, 0.6766f},  {2048, 377, 0.6233f}, {2048, 359, 0.507f},  {2048, 361, 0.7f},
};
