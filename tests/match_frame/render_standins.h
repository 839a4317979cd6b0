// The frame tests' stand-in main camera: the engine's camera calls accept it (and refuse
// NULL), and its raster is shown through them.
#pragma once

struct RwCamera;

RwCamera* TestCamera(void);
