// Not built yet: every BMP file fails to read.

#include "engine/tool/bmp/bmp.h"

RwImage* RtBMPImageRead(const RwChar* pszImageName) { return nullptr; }
