// A scene record with a few named animations of known lengths (no key frames: the grips only
// read names and durations) and the grip text handed to the reader as it stands.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/tool/anim/anim.h"
#include "lib/scene/batheld/batheld_local.h"
#include "lib/system/game/game.h"

namespace scene_batheld {

constexpr int kNameSlots = 2000;

struct BatHeldScene {
    S_GameEngine* psEngine = nullptr;
    std::vector<RtAnimAnimation> asAnims;

    BatHeldScene()
    {
        psEngine = new S_GameEngine;
        std::memset(psEngine, 0, sizeof(*psEngine));
        asAnims.resize(kBatHeldAnimations);
    }
    ~BatHeldScene()
    {
        UnloadBatHeldKeys(psEngine);
        delete psEngine;
    }
    void Name(int iAnim, const char* pszName, float fDuration)
    {
        std::memset(&asAnims[iAnim], 0, sizeof(RtAnimAnimation));
        asAnims[iAnim].fDuration = fDuration;
        psEngine->AnimationList[iAnim] = &asAnims[iAnim];
        psEngine->AnimationList[kNameSlots + iAnim] = const_cast<char*>(pszName);
    }
    int Read(const std::string& sText)
    {
        std::vector<uint8_t> aBytes(sText.begin(), sText.end());
        S_TextFile sFile{aBytes.data(), static_cast<uint32_t>(aBytes.size()), 0};
        return BatHeldReadKeys(psEngine, &sFile, "grips.opt");
    }
};

}  // namespace scene_batheld
