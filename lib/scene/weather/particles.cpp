// The particle emitter: particles that travel from near an origin to near a target as the
// emitter's life runs out, each drawn as a small triangle standing across the view.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "lib/scene/scene.h"
#include "lib/scene/weather/weather.h"
#include "lib/scene/weather/weather_local.h"
#include "lib/system/log/log.h"

using namespace weather;

namespace {

// An emission with a life of 1 lasts about 50 drawn frames.
constexpr float kLifeStep = 0.02f;         // per drawn frame, not scaled by time
constexpr float kParticleHalfWidth = 0.25f * 0.7071f;  // x the spread
constexpr float kParticleHeight = 0.375f;  // x the spread
constexpr float kLowestParticle = 0.001f;

RwV3d Around(const RwV3d& v, float fSpread)
{
    const float x = WeatherWiseRandomFloat(fSpread, -fSpread);
    const float y = WeatherWiseRandomFloat(fSpread, -fSpread);
    const float z = WeatherWiseRandomFloat(fSpread, -fSpread);
    return RwV3d{v.x + x, v.y + y, v.z + z};
}

}  // namespace

// Returns NULL for a count below 1, a missing texture or failed memory. The caller owns the
// emitter and gives it back through engineDestroyParticles.
S_ParticleEmitter* engineCreateParticles(int32_t iCount, float fSpread, RwTexture* pTexture)
{
    if (iCount < 1 || pTexture == NULL)
        return NULL;
    // The particles are drawn through a buffer of kParticlesMax triangles.
    if (iCount > kParticlesMax) {
        LogPrintf("engineCreateParticles: %d particles asked, %d made\n", iCount, kParticlesMax);
        iCount = kParticlesMax;
    }
    auto* psEmitter = static_cast<S_ParticleEmitter*>(RwMalloc(sizeof(S_ParticleEmitter)));
    if (psEmitter == NULL)
        return NULL;
    // The zeroed record lets engineDestroyParticles skip whatever was not yet obtained when an
    // allocation below fails.
    std::memset(static_cast<void*>(psEmitter), 0, sizeof(*psEmitter));
    psEmitter->pvStart = static_cast<RwV3d*>(RwMalloc(sizeof(RwV3d) * (size_t)iCount));
    psEmitter->pvEnd = static_cast<RwV3d*>(RwMalloc(sizeof(RwV3d) * (size_t)iCount));
    if (psEmitter->pvStart == NULL || psEmitter->pvEnd == NULL) {
        psEmitter->pTexture = NULL;
        engineDestroyParticles(psEmitter);
        return NULL;
    }
    std::memset(psEmitter->pvStart, 0, sizeof(RwV3d) * (size_t)iCount);
    std::memset(psEmitter->pvEnd, 0, sizeof(RwV3d) * (size_t)iCount);
    psEmitter->iCount = iCount;
    psEmitter->fSpread = fSpread;
    // The emitter holds its own reference to the texture, which engineDestroyParticles gives up
    // again.
    psEmitter->pTexture = RwTextureAddRef(pTexture);
    return psEmitter;
}

void engineDestroyParticles(S_ParticleEmitter* psEmitter)
{
    if (psEmitter == NULL)
        return;
    if (psEmitter->pvStart != NULL)
        RwFree(psEmitter->pvStart);
    if (psEmitter->pvEnd != NULL)
        RwFree(psEmitter->pvEnd);
    if (psEmitter->pTexture != NULL)
        RwTextureDestroy(psEmitter->pTexture);
    RwFree(psEmitter);
}

// Restarts the whole emitter: start and end points are drawn anew, so particles still in flight
// from an earlier emission are replaced.
void engineEmitParticles(S_ParticleEmitter* psEmitter, uint32_t uColour, float fLife, float fOriginX,
                         float fOriginY, float fOriginZ, float fTargetX, float fTargetY, float fTargetZ)
{
    if (psEmitter == NULL)
        return;
    psEmitter->fLifeAtEmission = fLife;
    psEmitter->fLifeLeft = fLife;
    psEmitter->uColour = uColour;
    psEmitter->vOrigin = {fOriginX, fOriginY, fOriginZ};
    psEmitter->vTarget = {fTargetX, fTargetY, fTargetZ};
    const float s = psEmitter->fSpread;
    for (int j = 0; j < psEmitter->iCount; ++j) {
        // Seven rings of start spread, from a third of the spread outwards.
        const float d = ((float)(j % 7) * 0.1f + 0.333333f) * s;
        // With a spread of 0.3 the first particle of seven starts within 0.1 of the origin on each
        // axis and the seventh within 0.28; the end points use the full 0.3.
        psEmitter->pvStart[j] = Around(psEmitter->vOrigin, d);
        psEmitter->pvEnd[j] = Around(psEmitter->vTarget, s);
    }
}

int engineRenderParticles(S_GameEngine* psEngine, S_ParticleEmitter* psEmitter)
{
    // Written as negated comparisons so that a NaN life is refused as well. A life at emission of
    // 0.02 or less is not drawn at all.
    if (psEmitter == NULL || !(psEmitter->fLifeLeft > 0.0f) || !(psEmitter->fLifeAtEmission > kLifeStep))
        return 0;
    // The share of life left: 1 on the first frame, where particles stand at their start points,
    // falling towards 0 at their end points. At 0.5 they are halfway and have half their alpha.
    const float b = psEmitter->fLifeLeft / psEmitter->fLifeAtEmission;
    const float s = psEmitter->fSpread;
    // The triangle's base lies across the view.
    const RwMatrix* pCamera = CameraMatrix(psEngine);
    const RwV3d vAt = pCamera != NULL ? pCamera->at : RwV3d{0.0f, 0.0f, 1.0f};
    // The offset (m, -c) is the view direction's horizontal part turned a quarter. It is not
    // normalised, so the base narrows as the camera looks more steeply up or down.
    const float m = kParticleHalfWidth * s * vAt.z;
    const float c = kParticleHalfWidth * s * vAt.x;
    const uint32_t uIn = psEmitter->uColour;
    const RwUInt32 uAlpha = (RwUInt32)std::clamp(b * (float)(uIn >> 24), 0.0f, 255.0f);
    // Red and blue exchanged into the device's order.
    const RwUInt32 uColour = Argb(uAlpha, uIn & 0xFFu, (uIn >> 8) & 0xFFu, (uIn >> 16) & 0xFFu);
    // The buffer is shared with the rain's splashes, so every field of the vertices is written
    // again here.
    RwIm3DVertex* pVertices = SplashBuffer();
    const int iCount = std::min<int>(psEmitter->iCount, kParticlesMax);
    for (int j = 0; j < iCount; ++j) {
        const RwV3d& a = psEmitter->pvStart[j];
        const RwV3d& e = psEmitter->pvEnd[j];
        RwV3d p = {(1.0f - b) * e.x + b * a.x, (1.0f - b) * e.y + b * a.y, (1.0f - b) * e.z + b * a.z};
        // Holds the triangle's base just above the ground plane at y 0.
        p.y = std::max(p.y, kLowestParticle);
        RwIm3DVertex* pTriangle = &pVertices[3 * j];
        pTriangle[0] = RwIm3DVertex{{p.x + m, p.y, p.z - c}, {0, 1, 0}, uColour, 0.0f, 1.0f};
        pTriangle[1] = RwIm3DVertex{{p.x - m, p.y, p.z + c}, {0, 1, 0}, uColour, 1.0f, 1.0f};
        pTriangle[2] = RwIm3DVertex{{p.x, p.y + kParticleHeight * s, p.z}, {0, 1, 0}, uColour, 0.5f, 0.0f};
    }
    // Life is spent per call, after b was taken from it; drawing an emitter twice in a frame ages
    // it twice as fast.
    psEmitter->fLifeLeft -= kLifeStep;
    DrawTriangleList(pVertices, 3 * iCount, RwTextureGetRaster(psEmitter->pTexture));
    return 1;
}
