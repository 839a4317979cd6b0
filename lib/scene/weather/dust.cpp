// The dust kicked up on the pitch: one emitter of the weather's "dust" texture.
#include "lib/scene/scene.h"
#include "lib/scene/weather/weather.h"
#include "lib/system/game/game.h"

namespace {

constexpr int32_t kDustParticles = 300;
constexpr float kDustSpread = 0.1f;
constexpr float kDustLeastSpread = 0.001f;

// NULL until DustCreate succeeds and again after DustDestroy; the functions here do nothing while
// it is NULL.
S_ParticleEmitter* s_psDust;

}  // namespace

S_ParticleEmitter* DustGetEmitter(void) { return s_psDust; }

void DustCreate(S_GameEngine* psEngine)
{
    // An emitter that already exists is kept, so a repeated call changes nothing.
    if (s_psDust != NULL || psEngine == NULL || psEngine->pWeatherEffect == NULL)
        return;
    const auto* psWeather = static_cast<const S_WeatherWise*>(psEngine->pWeatherEffect);
    if (psWeather->pMainDictionary == NULL)
        return;
    RwTexture* pTexture = RwTexDictionaryFindNamedTexture(psWeather->pMainDictionary, "dust");
    // A missing texture gives NULL here, which leaves the slot empty, so that a later call tries
    // again.
    s_psDust = engineCreateParticles(kDustParticles, kDustSpread, pTexture);
}

void DustDestroy(void)
{
    if (s_psDust != NULL)
        engineDestroyParticles(s_psDust);
    s_psDust = NULL;
}

void DustEmit(uint32_t uColour, float fLife, float fOriginX, float fOriginY, float fOriginZ, float fTargetX,
              float fTargetY, float fTargetZ, float fSpread)
{
    if (s_psDust == NULL)
        return;
    // Must come before the emission, which scatters the particles by this spread; drawing sizes
    // the triangles by it too. A spread of 0 becomes 0.001.
    s_psDust->fSpread = fSpread > kDustLeastSpread ? fSpread : kDustLeastSpread;
    engineEmitParticles(s_psDust, uColour, fLife, fOriginX, fOriginY, fOriginZ, fTargetX, fTargetY, fTargetZ);
}

void DustRender(S_GameEngine* psEngine)
{
    if (s_psDust != NULL && s_psDust->fLifeLeft > 0.0f)
        engineRenderParticles(psEngine, s_psDust);
}
