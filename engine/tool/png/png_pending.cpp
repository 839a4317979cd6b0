// Not built yet: every PNG file fails to read.

#include "engine/tool/png/png.h"

RwImage* RtPNGImageRead(const RwChar* pszImageName) { return nullptr; }
