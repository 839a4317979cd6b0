// The OpenGL device: the core's checks and processor copies, drawn for real through
// OpenGL's compatibility profile (fixed-function lighting, fog and texture combiners).
//
// Every colour surface the device draws into is a texture and every depth-stencil surface
// a renderbuffer, bound to one framebuffer object; the back buffer too, and Present blits
// it into the window. Drawing happens upside down (clip-space y negated), so row 0 of
// every surface in GL memory is the top row, as in the layer's processor copies: reads
// and uploads need no flipping, and textures drawn into sample the right way up.
//
// Entry points come through SDL_GL_GetProcAddress, never from linking libGL.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/device/device.h"
#include "platform/device/device_local.h"
#include "platform/device/shader_local.h"
#include "platform/os/os.h"

namespace {

// ---------------------------------------------------------------------------------------
// Entry points

#define TV_GL_FUNCS(X)                                                                           \
    X(const GLubyte*, GetString, (GLenum))                                                      \
    X(void, GetIntegerv, (GLenum, GLint*))                                                      \
    X(void, GetFloatv, (GLenum, GLfloat*))                                                      \
    X(void, Enable, (GLenum))                                                                   \
    X(void, Disable, (GLenum))                                                                  \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                         \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                          \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                   \
    X(void, ClearDepth, (GLdouble))                                                             \
    X(void, ClearStencil, (GLint))                                                              \
    X(void, Clear, (GLbitfield))                                                                \
    X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                            \
    X(void, DepthMask, (GLboolean))                                                             \
    X(void, StencilMask, (GLuint))                                                              \
    X(void, DepthFunc, (GLenum))                                                                \
    X(void, DepthRange, (GLdouble, GLdouble))                                                   \
    X(void, CullFace, (GLenum))                                                                 \
    X(void, FrontFace, (GLenum))                                                                \
    X(void, AlphaFunc, (GLenum, GLclampf))                                                      \
    X(void, BlendFunc, (GLenum, GLenum))                                                        \
    X(void, BlendEquation, (GLenum))                                                            \
    X(void, StencilFunc, (GLenum, GLint, GLuint))                                               \
    X(void, StencilOp, (GLenum, GLenum, GLenum))                                                \
    X(void, ShadeModel, (GLenum))                                                               \
    X(void, PointSize, (GLfloat))                                                               \
    X(void, PolygonMode, (GLenum, GLenum))                                                      \
    X(void, PolygonOffset, (GLfloat, GLfloat))                                                  \
    X(void, Fogi, (GLenum, GLint))                                                              \
    X(void, Fogf, (GLenum, GLfloat))                                                            \
    X(void, Fogfv, (GLenum, const GLfloat*))                                                    \
    X(void, Hint, (GLenum, GLenum))                                                             \
    X(void, Lightfv, (GLenum, GLenum, const GLfloat*))                                          \
    X(void, Lightf, (GLenum, GLenum, GLfloat))                                                  \
    X(void, LightModelfv, (GLenum, const GLfloat*))                                             \
    X(void, LightModeli, (GLenum, GLint))                                                       \
    X(void, Materialfv, (GLenum, GLenum, const GLfloat*))                                       \
    X(void, Materialf, (GLenum, GLenum, GLfloat))                                               \
    X(void, ColorMaterial, (GLenum, GLenum))                                                    \
    X(void, MatrixMode, (GLenum))                                                               \
    X(void, LoadMatrixf, (const GLfloat*))                                                      \
    X(void, MultMatrixf, (const GLfloat*))                                                      \
    X(void, LoadIdentity, (void))                                                               \
    X(void, GenTextures, (GLsizei, GLuint*))                                                    \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                           \
    X(void, BindTexture, (GLenum, GLuint))                                                      \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
    X(void, CompressedTexImage2D, (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*)) \
    X(void, GetTexImage, (GLenum, GLint, GLenum, GLenum, void*))                                \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                             \
    X(void, TexParameterf, (GLenum, GLenum, GLfloat))                                           \
    X(void, TexParameterfv, (GLenum, GLenum, const GLfloat*))                                   \
    X(void, TexEnvi, (GLenum, GLenum, GLint))                                                   \
    X(void, TexEnvfv, (GLenum, GLenum, const GLfloat*))                                         \
    X(void, TexGeni, (GLenum, GLenum, GLint))                                                   \
    X(void, TexGenfv, (GLenum, GLenum, const GLfloat*))                                         \
    X(void, ActiveTexture, (GLenum))                                                            \
    X(void, ClientActiveTexture, (GLenum))                                                      \
    X(void, EnableClientState, (GLenum))                                                        \
    X(void, DisableClientState, (GLenum))                                                       \
    X(void, VertexPointer, (GLint, GLenum, GLsizei, const void*))                               \
    X(void, NormalPointer, (GLenum, GLsizei, const void*))                                      \
    X(void, ColorPointer, (GLint, GLenum, GLsizei, const void*))                                \
    X(void, SecondaryColorPointer, (GLint, GLenum, GLsizei, const void*))                       \
    X(void, TexCoordPointer, (GLint, GLenum, GLsizei, const void*))                             \
    X(void, FogCoordPointer, (GLenum, GLsizei, const void*))                                    \
    X(void, Color4f, (GLfloat, GLfloat, GLfloat, GLfloat))                                      \
    X(void, SecondaryColor3f, (GLfloat, GLfloat, GLfloat))                                      \
    X(void, Normal3f, (GLfloat, GLfloat, GLfloat))                                              \
    X(void, MultiTexCoord4f, (GLenum, GLfloat, GLfloat, GLfloat, GLfloat))                      \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                               \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                     \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                            \
    X(void, BindBuffer, (GLenum, GLuint))                                                       \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                              \
    X(void, DrawElements, (GLenum, GLsizei, GLenum, const void*))                               \
    X(void, PixelStorei, (GLenum, GLint))                                                       \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                                \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                       \
    X(void, BindFramebuffer, (GLenum, GLuint))                                                  \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                      \
    X(void, FramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                          \
    X(GLenum, CheckFramebufferStatus, (GLenum))                                                 \
    X(void, GenRenderbuffers, (GLsizei, GLuint*))                                               \
    X(void, DeleteRenderbuffers, (GLsizei, const GLuint*))                                      \
    X(void, BindRenderbuffer, (GLenum, GLuint))                                                 \
    X(void, RenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))                            \
    X(void, RenderbufferStorageMultisample, (GLenum, GLsizei, GLenum, GLsizei, GLsizei))        \
    X(void, BlitFramebuffer, (GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum)) \
    X(void, DrawBuffer, (GLenum))                                                               \
    X(void, ReadBuffer, (GLenum))                                                               \
    X(GLuint, CreateShader, (GLenum))                                                           \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                \
    X(void, CompileShader, (GLuint))                                                            \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                              \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                             \
    X(void, DeleteShader, (GLuint))                                                             \
    X(GLuint, CreateProgram, (void))                                                            \
    X(void, AttachShader, (GLuint, GLuint))                                                     \
    X(void, BindAttribLocation, (GLuint, GLuint, const GLchar*))                                \
    X(void, LinkProgram, (GLuint))                                                              \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                             \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                            \
    X(void, UseProgram, (GLuint))                                                               \
    X(void, DeleteProgram, (GLuint))                                                            \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                       \
    X(void, Uniform4fv, (GLint, GLsizei, const GLfloat*))                                       \
    X(void, Uniform1i, (GLint, GLint))                                                          \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))      \
    X(void, EnableVertexAttribArray, (GLuint))                                                  \
    X(void, DisableVertexAttribArray, (GLuint))

// One pointer for every entry of TV_GL_FUNCS. The same list is expanded again in LoadGl to fetch
// them, so a new entry point is added to the list alone. An entry point in the list is a
// requirement: a context that lacks it cannot be used by the device.
struct S_GlFuncs {
#define TV_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args;
    TV_GL_FUNCS(TV_GL_MEMBER)
#undef TV_GL_MEMBER
};

// One table for the whole process. The first LoadGl that succeeds fills it, and contexts made
// later draw through the same pointers.
S_GlFuncs gl;
bool g_bGlLoaded = false;

// Fetches every entry point; false when one is missing (no usable context).
bool LoadGl() {
    // The flag is set after a complete load, so a failed attempt is made again at the next call.
    // On some platforms addresses can be had only while a context is current, which is why both
    // callers create one first.
    if (g_bGlLoaded) {
        return true;
    }
    // The loop goes on after a missing entry point, so one run logs the name of each one that is
    // missing.
    bool bAll = true;
#define TV_GL_LOAD(ret, name, args)                                           \
    gl.name = (ret(APIENTRY*) args)SDL_GL_GetProcAddress("gl" #name);         \
    if (!gl.name) {                                                           \
        fprintf(stderr, "GL device: no entry point gl%s\n", #name);           \
        bAll = false;                                                         \
    }
    TV_GL_FUNCS(TV_GL_LOAD)
#undef TV_GL_LOAD
    g_bGlLoaded = bAll;
    return bAll;
}

// What the context offers, found once per process.
struct S_GlProbe {
    // Set before the probe does its work, so a probe that failed is not repeated and its zeroed
    // results stand for "nothing offered".
    bool bDone;
    bool bUsable;  // compatibility profile with framebuffer objects
    GLint iMaxTextureSize;
    // Units of the fixed-function combiners; this number limits the texture stages the device
    // reports and, through the caps, the loop in ApplyStages.
    GLint iTextureUnits;
    bool bCube;
    bool bAnisotropic;
    float fMaxAnisotropy;
    bool bS3tc;
    bool bCombine3;      // multiply-add in the texture combiners
    bool bMirrorClamp;
    bool bStencil8;
    GLint iMaxSamples;
    GLint iVertexUniforms;  // vec4 uniforms a vertex program may have (0: no GLSL programs)
    char szRenderer[256];
    char szVendor[128];
    char szVersion[128];
};
S_GlProbe g_sProbe;

// Looks for a whole word in a space-separated list. A plain substring search would find
// GL_EXT_texture inside GL_EXT_texture3D, so the characters on both sides are checked, and the
// search goes on one character further after a partial hit. A NULL list has no extensions.
bool HasExtension(const char* pszList, const char* pszName) {
    const size_t uLength = strlen(pszName);
    for (const char* p = pszList ? strstr(pszList, pszName) : nullptr; p; p = strstr(p + 1, pszName)) {
        if ((p == pszList || p[-1] == ' ') && (p[uLength] == ' ' || p[uLength] == '\0')) {
            return true;
        }
    }
    return false;
}

// SDL reads these settings when a window or context is created, so they have to be in place before
// either is made. The probe and the real device ask for the same kind of context, which lets the
// probe's findings hold for the device.
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // This is a least version: a driver may hand out a newer compatibility context, so the code
    // looks at the version it got.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Makes a hidden window with a context of its own, reads the limits, tries out a small framebuffer
// and takes everything down again. The findings stay in g_sProbe for the life of the process,
// where the configuration and the drawing code read them.
void ProbeContext() {
    if (g_sProbe.bDone) {
        return;
    }
    g_sProbe.bDone = true;
    // Creating a context makes it current, so whatever was current before is remembered and put
    // back at the end.
    SDL_Window* pOldWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext pOldContext = SDL_GL_GetCurrentContext();
    SetContextAttributes();
    SDL_Window* pWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext pContext = pWindow ? SDL_GL_CreateContext(pWindow) : nullptr;
    if (!pContext) {
        fprintf(stderr, "GL device: no OpenGL context (%s)\n", SDL_GetError());
    } else if (LoadGl()) {
        // A core-profile context answers NULL here, which HasExtension takes as an empty list.
        const char* pszExtensions = (const char*)gl.GetString(GL_EXTENSIONS);
        const char* pszVersion = (const char*)gl.GetString(GL_VERSION);
        snprintf(g_sProbe.szRenderer, sizeof g_sProbe.szRenderer, "%s", (const char*)gl.GetString(GL_RENDERER));
        snprintf(g_sProbe.szVendor, sizeof g_sProbe.szVendor, "%s", (const char*)gl.GetString(GL_VENDOR));
        snprintf(g_sProbe.szVersion, sizeof g_sProbe.szVersion, "%s", pszVersion ? pszVersion : "");
        // The version text begins with its number, and atoi stops at the point: "4.6 ..." gives 4.
        // A missing text counts as version 0, leaving the extension list to decide.
        const int iMajor = pszVersion ? atoi(pszVersion) : 0;
        gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &g_sProbe.iMaxTextureSize);
        gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &g_sProbe.iTextureUnits);
        gl.GetIntegerv(GL_MAX_SAMPLES, &g_sProbe.iMaxSamples);
        if (iMajor >= 2) {
            GLint iComponents = 0;
            gl.GetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &iComponents);
            // GL counts single floats and the programs use vectors of four: 4096 components are
            // 1024 vectors. Below version 2 the field stays 0, and GlLowerConfig then offers no
            // programs.
            g_sProbe.iVertexUniforms = iComponents / 4;
        }
        g_sProbe.bCube = iMajor >= 2 || HasExtension(pszExtensions, "GL_ARB_texture_cube_map");
        g_sProbe.bAnisotropic = HasExtension(pszExtensions, "GL_EXT_texture_filter_anisotropic") ||
                                HasExtension(pszExtensions, "GL_ARB_texture_filter_anisotropic");
        if (g_sProbe.bAnisotropic) {
            gl.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &g_sProbe.fMaxAnisotropy);
        }
        g_sProbe.bS3tc = HasExtension(pszExtensions, "GL_EXT_texture_compression_s3tc");
        g_sProbe.bCombine3 = HasExtension(pszExtensions, "GL_ATI_texture_env_combine3");
        g_sProbe.bMirrorClamp = HasExtension(pszExtensions, "GL_ARB_texture_mirror_clamp_to_edge") ||
                                HasExtension(pszExtensions, "GL_EXT_texture_mirror_clamp");
        // Framebuffer objects became part of GL with version 3.0; an older context can still have
        // them as an extension.
        const bool bFbo = iMajor >= 3 || HasExtension(pszExtensions, "GL_ARB_framebuffer_object");
        // The fixed-function pipeline must be there: a core-profile context has none.
        GLint iProfile = 0;
        if (iMajor >= 3) {
            // The profile query came with GL 3.2. A 3.0 or 3.1 context refuses it and leaves
            // iProfile at 0, which passes the test below.
            gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &iProfile);
        }
        g_sProbe.bUsable = bFbo && g_sProbe.iTextureUnits > 0 && !(iProfile & GL_CONTEXT_CORE_PROFILE_BIT);
        if (g_sProbe.bUsable) {
            // A framebuffer with 8 stencil bits is what the stencilled shadows need.
            GLuint uFbo = 0, uColour = 0, uDepth = 0;
            gl.GenFramebuffers(1, &uFbo);
            gl.GenTextures(1, &uColour);
            gl.GenRenderbuffers(1, &uDepth);
            gl.BindTexture(GL_TEXTURE_2D, uColour);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            gl.BindRenderbuffer(GL_RENDERBUFFER, uDepth);
            // The storage tried here is the one DepthName gives to depth-stencil surfaces, so the
            // test answers for those.
            gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 16, 16);
            gl.BindFramebuffer(GL_FRAMEBUFFER, uFbo);
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uColour, 0);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, uDepth);
            GLint iStencil = 0;
            // The stencil bits are asked of the bound framebuffer, and the question makes sense
            // for a complete one alone; otherwise iStencil stays 0 and stencilling is not offered.
            if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
                gl.GetIntegerv(GL_STENCIL_BITS, &iStencil);
            }
            g_sProbe.bStencil8 = iStencil >= 8;
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.DeleteFramebuffers(1, &uFbo);
            gl.DeleteTextures(1, &uColour);
            gl.DeleteRenderbuffers(1, &uDepth);
        } else {
            fprintf(stderr, "GL device: the context (%s) has no fixed-function pipeline or framebuffer objects\n",
                    g_sProbe.szVersion);
        }
    }
    // The context goes before the window it was made on.
    if (pContext) {
        SDL_GL_DeleteContext(pContext);
    }
    if (pWindow) {
        SDL_DestroyWindow(pWindow);
    }
    // Without this a device that was drawing when another adapter object was made would find no
    // context current.
    if (pOldContext) {
        SDL_GL_MakeCurrent(pOldWindow, pOldContext);
    }
}

// Lowers one number of a configuration to what the context gives, with a log line when
// g_bReportLowering is set.
bool g_bReportLowering = false;

// Works downwards only: a profile that already asks for less than the context can do keeps its own
// figure. With a limit of 4096, a width of 8192 becomes 4096 and one of 2048 stays.
void LowerTo(uint32_t* puValue, uint32_t uLimit, const char* pszName) {
    if (*puValue > uLimit) {
        if (g_bReportLowering) fprintf(stderr, "GL device: %s lowered from %u to %u\n", pszName, *puValue, uLimit);
        *puValue = uLimit;
    }
}

// The bits are treated as one group. If one of them is set the whole group is cleared, with a
// single log line.
void LowerBits(uint32_t* puValue, uint32_t uBits, const char* pszName) {
    if (*puValue & uBits) {
        if (g_bReportLowering) fprintf(stderr, "GL device: %s not offered\n", pszName);
        *puValue &= ~uBits;
    }
}

void LowerFormat(S_PlatNullFormatList* psList, D3DFORMAT eFormat, const char* pszWhy) {
    if (PlatNullFormatListRemove(psList, eFormat) && g_bReportLowering) {
        fprintf(stderr, "GL device: %s not offered (%s)\n", PlatD3DFormatName(eFormat), pszWhy);
    }
}

// The device's own copy of the configuration: every entry the context cannot honour is
// lowered, and the programs the device runs are offered. The shared configuration, which
// the null device answers from, is left as it is.
void GlLowerConfig(S_PlatNullDeviceConfig* psConfig, int bReport) {
    // The flag is shared by the lowering helpers, so it is set afresh on every call; a value left
    // from an earlier call would log or hide the wrong lowerings.
    g_bReportLowering = bReport != 0;
    S_PlatNullDeviceConfig& sConfig = *psConfig;
    for (uint32_t uAdapter = 0; uAdapter < sConfig.uAdapterCount && uAdapter < PLAT_NULL_MAX_ADAPTERS; uAdapter++) {
        D3DCAPS8& sCaps = sConfig.asAdapters[uAdapter].sCaps;
        LowerTo(&sCaps.MaxTextureWidth, (uint32_t)g_sProbe.iMaxTextureSize, "texture width");
        LowerTo(&sCaps.MaxTextureHeight, (uint32_t)g_sProbe.iMaxTextureSize, "texture height");
        // ApplyStages takes its number of units from this cap, so lowering it here also keeps that
        // loop from selecting units GL does not have.
        LowerTo(&sCaps.MaxTextureBlendStages, (uint32_t)g_sProbe.iTextureUnits, "texture stages");
        LowerTo(&sCaps.MaxSimultaneousTextures, (uint32_t)g_sProbe.iTextureUnits, "simultaneous textures");
        if (!g_sProbe.bAnisotropic) {
            LowerTo(&sCaps.MaxAnisotropy, 1, "anisotropy");
            LowerBits(&sCaps.RasterCaps, D3DPRASTERCAPS_ANISOTROPY, "anisotropic filtering");
            LowerBits(&sCaps.TextureFilterCaps, D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC,
                      "anisotropic filters");
        } else {
            LowerTo(&sCaps.MaxAnisotropy, (uint32_t)g_sProbe.fMaxAnisotropy, "anisotropy");
        }
        if (!g_sProbe.bCube) {
            LowerBits(&sCaps.TextureCaps, D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPCUBEMAP, "cube textures");
        }
        if (!g_sProbe.bStencil8) {
            LowerTo(&sCaps.StencilCaps, 0, "stencil operations");
        }
        if (!g_sProbe.bCombine3) {
            LowerBits(&sCaps.TextureOpCaps, D3DTEXOPCAPS_MULTIPLYADD, "multiply-add texture operation");
        }
        if (!g_sProbe.bMirrorClamp) {
            LowerBits(&sCaps.TextureAddressCaps, D3DPTADDRESSCAPS_MIRRORONCE, "mirror-once addressing");
        }
    }
    // The device runs the layer's programs as GLSL: vs.1.1 with as many constants as a
    // program may hold next to its own few uniforms, and ps.1.0.
    const uint32_t uConstants = g_sProbe.iVertexUniforms > 16 ? (uint32_t)g_sProbe.iVertexUniforms - 16 : 0;
    // Sixteen vectors are held back for the translation's own uniforms. A context with 1024 gives
    // 1008, cut to the layer's 256; one with 256 gives 240; one with 100 gives 84, too few to
    // offer programs at all.
    const uint32_t uOffered = uConstants < kDevVertexShaderConstants ? uConstants : kDevVertexShaderConstants;
    const char* pszShaders = getenv(kPlatDeviceEnvShaders);
    const bool bShadersOff = pszShaders && strcmp(pszShaders, "0") == 0;
    // Direct3D promises a vs.1.1 program 96 constants, so fewer than that means no programs.
    // Setting the environment variable to "0" has the same effect and leaves the fixed-function
    // path to do the drawing.
    if (uOffered >= 96 && !bShadersOff) {
        D3DCAPS8& sCaps = sConfig.asAdapters[0].sCaps;
        sCaps.VertexShaderVersion = D3DVS_VERSION(1, 1);
        sCaps.MaxVertexShaderConst = uOffered;
        sCaps.PixelShaderVersion = D3DPS_VERSION(1, 0);
        sCaps.MaxPixelShaderValue = 1.0f;
        sConfig.bPixelShader10 = 1;
    } else {
        for (uint32_t uAdapter = 0; uAdapter < sConfig.uAdapterCount && uAdapter < PLAT_NULL_MAX_ADAPTERS; uAdapter++) {
            D3DCAPS8& sCaps = sConfig.asAdapters[uAdapter].sCaps;
            LowerTo(&sCaps.VertexShaderVersion, 0, "vertex shader version");
            LowerTo(&sCaps.MaxVertexShaderConst, 0, "vertex shader constants");
            LowerTo(&sCaps.PixelShaderVersion, 0, "pixel shader version");
        }
        if (sConfig.bPixelShader10) {
            if (g_bReportLowering) fprintf(stderr, "GL device: pixel programs not offered\n");
            sConfig.bPixelShader10 = 0;
        }
    }
    // Keeps bits 0 to iMaxSamples: a limit of 4 gives (2 << 4) - 1 = 31, bits 0 to 4. Limits of 16
    // and above share one constant mask, which also keeps the shift in range.
    const uint32_t uSampleMask = g_sProbe.iMaxSamples >= 16 ? 0x1ffffu : (2u << g_sProbe.iMaxSamples) - 1;
    if ((sConfig.uMultiSampleWindowed | sConfig.uMultiSampleFullScreen) & ~uSampleMask) {
        if (g_bReportLowering) fprintf(stderr, "GL device: multisampling lowered to %d samples\n", g_sProbe.iMaxSamples);
        sConfig.uMultiSampleWindowed &= uSampleMask;
        sConfig.uMultiSampleFullScreen &= uSampleMask;
    }
    if (!g_sProbe.bStencil8) {
        // The format goes from both lists, so that it is neither offered as a depth format nor
        // accepted as a match for a render target.
        LowerFormat(&sConfig.sDepthFormats, D3DFMT_D24S8, "no 8-bit stencil");
        LowerFormat(&sConfig.sDepthMatchFormats, D3DFMT_D24S8, "no 8-bit stencil");
    }
}

// Judges by colour depth alone, not by channel order. SDL reports 24 for 32-bit pixels whose top
// byte is unused, so 24 and 32 mean the same here. An unknown depth makes FillDisplay leave the
// mode out.
D3DFORMAT FormatOfSdl(uint32_t uSdlFormat) {
    switch (SDL_BITSPERPIXEL(uSdlFormat)) {
    case 24:
    case 32:
        return D3DFMT_X8R8G8B8;
    case 16:
        return D3DFMT_R5G6B5;
    case 15:
        return D3DFMT_X1R5G5B5;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// The display facts: SDL's modes and desktop, the context's names. A mode SDL cannot
// describe (the offscreen driver's 0 x 0) is left out.
void FillDisplay(S_PlatNullAdapter* psDisplay) {
    const S_PlatNullAdapter& sProfile = PlatNullDeviceGetConfig()->asAdapters[0];
    memset(psDisplay, 0, sizeof *psDisplay);
    // The profile's identifier is the starting point; the driver and description texts and the
    // first bytes of the device identifier are then replaced with the context's.
    psDisplay->sIdentifier = sProfile.sIdentifier;
    snprintf(psDisplay->sIdentifier.Driver, sizeof psDisplay->sIdentifier.Driver, "OpenGL %s", g_sProbe.szVersion);
    snprintf(psDisplay->sIdentifier.Description, sizeof psDisplay->sIdentifier.Description, "%s (%s)",
             g_sProbe.szRenderer, g_sProbe.szVendor);
    // The bytes of the renderer's name are mixed into one number, so the same graphics driver
    // gives the same identifier on each run without anything being stored.
    uint32_t uHash = 2166136261u;
    for (const char* p = g_sProbe.szRenderer; *p; p++) {
        uHash = (uHash ^ (uint8_t)*p) * 16777619u;
    }
    // Four bytes are replaced; the remaining bytes of the identifier stay those of the profile.
    memcpy(psDisplay->sIdentifier.DeviceIdentifier, &uHash, sizeof uHash);
    // The profile's desktop mode stands until SDL gives one with a real size and a known format.
    psDisplay->sDesktopMode = sProfile.sDesktopMode;
    SDL_DisplayMode sMode;
    if (SDL_GetDesktopDisplayMode(0, &sMode) == 0 && sMode.w > 0 && sMode.h > 0 &&
        FormatOfSdl(sMode.format) != D3DFMT_UNKNOWN) {
        psDisplay->sDesktopMode = {(uint32_t)sMode.w, (uint32_t)sMode.h, (uint32_t)sMode.refresh_rate,
                                   FormatOfSdl(sMode.format)};
    }
    // SDL answers a negative number on failure; the loop then does not run and the mode list stays
    // empty. Modes beyond the array's room are dropped.
    const int iModes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < iModes && psDisplay->uModeCount < PLAT_NULL_MAX_MODES; i++) {
        if (SDL_GetDisplayMode(0, i, &sMode) != 0 || sMode.w <= 0 || sMode.h <= 0 ||
            FormatOfSdl(sMode.format) == D3DFMT_UNKNOWN) {
            continue;
        }
        psDisplay->asModes[psDisplay->uModeCount++] = {(uint32_t)sMode.w, (uint32_t)sMode.h,
                                                       (uint32_t)sMode.refresh_rate, FormatOfSdl(sMode.format)};
    }
}

// ---------------------------------------------------------------------------------------
// The device's own state

// One GL program: a vertex program, a pixel program or both, linked, known by the serials
// the core gave them (a serial is never reused) and the stages sampled as cube textures.
struct S_GlProgram {
    // Serials are compared instead of handles because a handle can be given to a new shader after
    // the old one is deleted. The cube stages belong to the key because they are passed to the
    // GLSL translation: the same pixel program needs another GL program when a 2D texture gives
    // way to a cube.
    uint32_t uVertexSerial, uPixelSerial, uCubeStages;
    GLuint uName;  // 0: free; a failed link is kept as ~0u so that it is not tried again
    // Uniform locations, asked for once after linking. A location is -1 when the linked program
    // does not have that uniform, and the code that sets them tests for it.
    GLint iConstants, iFix, iPixelConstants, iFogMode, iFogFromDepth;
    // The value of uProgramClock at the last lookup that found this entry; the smallest one is
    // replaced when the cache is full.
    uint32_t uLastUse;
};
// ProgramFor searches the cache from front to back at each draw through a program, so a larger
// number costs time there. With 32 entries in use, a thirty-third combination pushes out the one
// unused for longest.
constexpr uint32_t kGlPrograms = 32;

// What the fixed-function lighting is made from.
struct S_GlLightKey {
    // The record is compared with memcmp, so it has to be zeroed before it is filled: stray
    // padding would make equal inputs look different. An input that ApplyLighting starts to use
    // must be added here too, or a change in it alone would go unnoticed.
    uint32_t auStates[9];
    uint32_t uDiffuseVertex;
    uint32_t uMaxLights;
    uint32_t uLights;
    D3DMATERIAL8 sMaterial;
    // GL transforms a light's position at the moment it is given, so a moved camera means giving
    // the lights again even when they are unchanged themselves.
    D3DMATRIX sView;
    // Enabled lights in index order, packed to the front; the slots behind them stay zero and
    // compare equal.
    D3DLIGHT8 asLights[8];
};

// What a texture unit's enables, binding, combiners and coordinate generation are made from.
struct S_GlStageKey {
    uint32_t auStates[D3DTSS_COUNT];
    const S_DevRes* psTexture;
    // Kept next to the record's address because a texture's GL object can be deleted and made anew
    // while the record stays.
    uint32_t uName;
    // The texture factor is a render state, not a stage state, so auStates does not cover it.
    uint32_t uFactor;
    uint32_t uFlags;  // 1: disabled, 2: a pixel program samples it
    uint32_t uUnused; // no padding: keys are compared byte for byte
};

// GlCreateDevice allocates this zeroed, which makes the caches start as "not known" and the bound
// names as 0, as they are in a new context. The caches describe what GL holds, so code that
// changes such state directly must also correct or forget the matching entry, the way GlClear
// forgets the raster states.
struct S_GlDev {
    SDL_Window* pWindow;
    // A window of the device's own stays hidden, is not switched to full screen and is destroyed
    // with the device. The program's window is left to the program.
    bool bOwnWindow;
    SDL_GLContext pContext;
    GLuint uFbo;         // drawing: the current render target and depth-stencil surface
    GLuint uReadFbo;     // presenting and reading: one colour surface
    GLuint uWhite;       // sampled by stages that have no texture
    // What uFbo has attached, as far as BindTargets knows. The value ~0u stands for "attach
    // again".
    GLuint uAttachedColour, uAttachedDepth;
    GLenum eAttachedTarget;
    GLint iAttachedLevel;
    // The answer of the last completeness check, which stays good while the attachments do not
    // change.
    bool bComplete;
    float* pfPositions;  // pre-transformed positions made homogeneous, 4 floats a vertex
    float* pfFog;        // and their fog coordinates
    // In vertices, for both arrays together; it grows and does not shrink until the device goes.
    uint32_t uPositionCapacity;
    bool bWarnedShader;
    GLuint uBoundArray, uBoundElements;  // the buffer objects bound for vertices and indices
    // The matrices GL holds (projection, model-view, then one for each texture unit), so that
    // one left as it was is not loaded again: every load makes the driver rebuild its
    // transforms. A slot is known while its bit in uMatricesKnown is set.
    GLfloat aafMatrices[2 + 8][16];
    // Bit 0 is the projection, bit 1 the model-view, and bit 2 + n the matrix of texture unit n.
    uint32_t uMatricesKnown;
    GLenum eMatrixMode;  // 0: not known
    // What the raster states and the lights were last made from: a draw with the same
    // inputs leaves them as they are.
    uint32_t auRasterKey[40];
    // False forces the next draw to set the raster states again, whatever the key says.
    bool bRasterKnown;
    S_GlLightKey sLightKey;
    bool bLightKnown;
    S_GlStageKey asStageKeys[D3DTSS_STAGES];  // each texture unit's, known while its bit is set
    uint32_t uStagesKnown;
    S_GlProgram asPrograms[kGlPrograms];  // linked pairs of vertex and pixel programs
    // Goes up by one with each lookup in ProgramFor and serves as the time for finding the least
    // recently used program.
    uint32_t uProgramClock;
    // The program GL draws with (0: the fixed-function stages), left bound after a draw so
    // that draws through the same program do not make the driver build its state anew.
    GLuint uBoundProgram;
    // The snapshot's pixels as read (four bytes a pixel) then as written (three), kept from
    // one presented frame to the next: a test that reads every frame of a run has them
    // written at every present.
    uint8_t* pSnapshot;
    // The bytes allocated, not the bytes of the last frame; a smaller back buffer goes on using
    // the larger block.
    size_t uSnapshotBytes;
};

// NULL before the hook has made the state and after GlDestroyDevice; the hooks that may run at
// such a time test for it.
S_GlDev* GlOf(S_DevDevice* psDevice) { return (S_GlDev*)psDevice->pDraw; }

// GL calls go to whichever context is current, and several devices can exist, so hooks that may be
// entered from outside a draw call this before touching GL. The comparison spares the driver a
// switch in the usual case of one device.
void MakeCurrent(S_GlDev* psGl) {
    if (SDL_GL_GetCurrentContext() != psGl->pContext) {
        SDL_GL_MakeCurrent(psGl->pWindow, psGl->pContext);
    }
}

// Direct3D passes some float states as raw 32-bit values: 0x3f800000 is 1.0. Copying the bytes
// reads them without breaking the aliasing rules a pointer cast would break.
float Float(uint32_t u) {
    float f;
    memcpy(&f, &u, sizeof f);
    return f;
}

// Turns a packed colour into GL's order of red, green, blue, alpha: 0x80ff0000 becomes 1, 0, 0 and
// about 0.502.
void ColourOf(uint32_t uArgb, float* pf) {
    pf[0] = ((uArgb >> 16) & 0xff) / 255.0f;
    pf[1] = ((uArgb >> 8) & 0xff) / 255.0f;
    pf[2] = (uArgb & 0xff) / 255.0f;
    pf[3] = (uArgb >> 24) / 255.0f;
}

// How a format goes to and from GL: the storage, and the client format and type that
// match the layer's little-endian pixels.
struct S_GlFormat {
    // The client format and type are 0 for the compressed formats, which are uploaded by another
    // call that does not take them.
    GLenum eInternal, eFormat, eType;
};

// False for depth formats and for the colour formats not listed; callers then leave GL alone. The
// formats with unused bits get storage without alpha, so sampling them gives an alpha of 1
// whatever those bits hold.
bool GlFormatOf(D3DFORMAT eFormat, S_GlFormat* psOut) {
    switch (eFormat) {
    // A little-endian A8R8G8B8 pixel lies in memory as blue, green, red, alpha, which is what GL
    // calls BGRA in bytes.
    case D3DFMT_A8R8G8B8:
        *psOut = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
        return true;
    case D3DFMT_X8R8G8B8:
        *psOut = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
        return true;
    case D3DFMT_R5G6B5:
        *psOut = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case D3DFMT_X1R5G5B5:
        *psOut = {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        return true;
    case D3DFMT_A1R5G5B5:
        *psOut = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        return true;
    case D3DFMT_A4R4G4B4:
        *psOut = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
        return true;
    case D3DFMT_L8:
        *psOut = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE};
        return true;
    case D3DFMT_P8:  // expanded to bytes R, G, B, A through the palette
        *psOut = {GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE};
        return true;
    // The RGBA variant of DXT1 is used because the format's three-colour mode holds transparent
    // texels; the RGB variant would make them opaque.
    case D3DFMT_DXT1:
        *psOut = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0};
        return true;
    // DXT2 and DXT3 have the same block layout and differ in whether the colours were already
    // multiplied by alpha. The texels go to GL as they are, so one storage format serves both; the
    // same holds for DXT4 and DXT5.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        *psOut = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0};
        return true;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        *psOut = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0};
        return true;
    default:
        return false;
    }
}

// The texture or cube texture a surface belongs to, and where in it: the GL target of the
// face and the level. NULL for a surface of its own.
S_DevRes* ContainerOf(S_DevRes* psSurface, GLenum* peTarget, GLint* piLevel) {
    // For a surface of its own the outputs are not written, so callers set them to GL_TEXTURE_2D
    // and level 0 beforehand.
    S_DevRes* psTexture = psSurface->psContainer;
    if (!psTexture) {
        return nullptr;
    }
    // The position in the array gives both answers, because all levels of one face come before the
    // next face: with 3 levels, entry 7 is level 7 % 3 = 1 of face 7 / 3 = 2.
    for (uint32_t i = 0; i < psTexture->uLevels * psTexture->uFaces; i++) {
        if (psTexture->apsLevels[i] == psSurface) {
            *piLevel = (GLint)(i % psTexture->uLevels);
            *peTarget = psTexture->eKind == RES_CUBE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + i / psTexture->uLevels
                                                     : GL_TEXTURE_2D;
            return psTexture;
        }
    }
    return nullptr;
}

// The stamp of the device's current palette, 0 when none is set (the arrays hold uPalettes).
uint32_t CurrentPaletteStamp(const S_DevDevice* psDevice) {
    return psDevice->uCurrentPalette < psDevice->uPalettes ? psDevice->puPaletteStamps[psDevice->uCurrentPalette] : 0;
}

// Uploads every level of a texture (or a render surface's one image) from the processor
// copies. P8 goes through the device's current palette.
void UploadTexture(S_DevDevice* psDevice, S_DevRes* psRes) {
    S_GlFormat sFormat;
    // A format GL cannot hold is left without an image, and bDrawCopyNewer stays set.
    if (!GlFormatOf(psRes->eFormat, &sFormat)) {
        return;
    }
    const bool bCube = psRes->eKind == RES_CUBE;
    const GLenum eBind = bCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // The binding lands on whichever texture unit is active. ApplyStages therefore selects its
    // unit before asking for a texture's name, and binds again afterwards.
    gl.BindTexture(eBind, psRes->uDrawName);
    // The processor copies have no padding after a row. At GL's default alignment of 4, a row of
    // three 16-bit pixels would be taken as 8 bytes instead of 6 and the image would come out
    // slanted.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool bSurface = psRes->eKind == RES_SURFACE;
    // A surface of its own has no array of levels; it is treated as a texture with one face and
    // one level.
    const uint32_t uLevels = bSurface ? 1 : psRes->uLevels;
    const uint32_t uFaces = bSurface ? 1 : psRes->uFaces;
    const D3DPALETTEENTRY* psPalette = nullptr;
    // A stamp of 0 means the palette was never written. psPalette then stays NULL, and the texels
    // are shown as greys equal to their index.
    if (psRes->eFormat == D3DFMT_P8 && CurrentPaletteStamp(psDevice) != 0) {
        psPalette = psDevice->pasPalettes + (size_t)psDevice->uCurrentPalette * 256;
    }
    // Remembered so that TextureName can tell when a P8 texture was expanded through other colours
    // than the current ones.
    psRes->uDrawPalette = CurrentPaletteStamp(psDevice);
    for (uint32_t uFace = 0; uFace < uFaces; uFace++) {
        for (uint32_t uLevel = 0; uLevel < uLevels; uLevel++) {
            S_DevRes* psLevel = bSurface ? psRes : psRes->apsLevels[uFace * psRes->uLevels + uLevel];
            const GLenum eTarget = bCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + uFace : GL_TEXTURE_2D;
            if (PlatD3DFormatIsCompressed(psRes->eFormat) && !g_sProbe.bS3tc) {
                // No compressed textures in the context: decoded here instead.
                uint8_t* pDecoded = (uint8_t*)malloc((size_t)psLevel->uWidth * psLevel->uHeight * 4);
                if (!pDecoded) {
                    continue;
                }
                // The blocks are turned into plain RGBA texels, at 4 bytes each: eight times the
                // memory of DXT1 and four times that of the others.
                DevDecodeDxt(psRes->eFormat, psLevel->pBits, psLevel->uWidth, psLevel->uHeight, pDecoded);
                gl.TexImage2D(eTarget, (GLint)uLevel, GL_RGBA8, (GLsizei)psLevel->uWidth, (GLsizei)psLevel->uHeight, 0,
                              GL_RGBA, GL_UNSIGNED_BYTE, pDecoded);
                free(pDecoded);
            } else if (PlatD3DFormatIsCompressed(psRes->eFormat)) {
                gl.CompressedTexImage2D(eTarget, (GLint)uLevel, sFormat.eInternal, (GLsizei)psLevel->uWidth,
                                        (GLsizei)psLevel->uHeight, 0, (GLsizei)psLevel->uBytes, psLevel->pBits);
            } else if (psRes->eFormat == D3DFMT_P8) {
                const uint32_t uPixels = psLevel->uWidth * psLevel->uHeight;
                uint8_t* pExpanded = (uint8_t*)malloc((size_t)uPixels * 4);
                if (!pExpanded) {
                    continue;
                }
                for (uint32_t i = 0; i < uPixels; i++) {
                    const uint8_t uIndex = psLevel->pBits[i];
                    pExpanded[i * 4 + 0] = psPalette ? psPalette[uIndex].peRed : uIndex;
                    pExpanded[i * 4 + 1] = psPalette ? psPalette[uIndex].peGreen : uIndex;
                    pExpanded[i * 4 + 2] = psPalette ? psPalette[uIndex].peBlue : uIndex;
                    // The palette's fourth byte is not used as alpha; a P8 texture is opaque.
                    pExpanded[i * 4 + 3] = 0xff;
                }
                gl.TexImage2D(eTarget, (GLint)uLevel, (GLint)sFormat.eInternal, (GLsizei)psLevel->uWidth,
                              (GLsizei)psLevel->uHeight, 0, sFormat.eFormat, sFormat.eType, pExpanded);
                free(pExpanded);
            } else {
                gl.TexImage2D(eTarget, (GLint)uLevel, (GLint)sFormat.eInternal, (GLsizei)psLevel->uWidth,
                              (GLsizei)psLevel->uHeight, 0, sFormat.eFormat, sFormat.eType, psLevel->pBits);
            }
        }
    }
    // Without this the levels the texture does not have would leave it incomplete.
    gl.TexParameteri(eBind, GL_TEXTURE_MAX_LEVEL, (GLint)(uLevels - 1));
    // The GL object now matches the processor copies; the next write to one of them sets the flag
    // again through GlAfterWrite.
    psRes->bDrawCopyNewer = false;
}

// The GL object behind a texture, cube texture or colour surface, made and filled on
// first use and filled again after the processor copy changed.
GLuint TextureName(S_DevDevice* psDevice, S_DevRes* psRes) {
    // The uploads happen here, at use, and not at each unlock: several locks in a row cost one
    // upload. Drawing into a surface does not set bDrawCopyNewer, so a texture that was drawn into
    // is not overwritten with its older processor copy when it is sampled.
    if (!psRes->uDrawName) {
        gl.GenTextures(1, &psRes->uDrawName);
        psRes->bDrawCopyNewer = true;
    }
    // Choosing another palette and back does not make a texture expanded through it stale.
    const bool bPaletteChanged = psRes->eFormat == D3DFMT_P8 && psRes->uDrawPalette != CurrentPaletteStamp(psDevice);
    if (psRes->bDrawCopyNewer || bPaletteChanged) {
        UploadTexture(psDevice, psRes);
    }
    return psRes->uDrawName;
}

// The surface's multisample type doubles as the sample count, since D3DMULTISAMPLE_4_SAMPLES has
// the value 4. GL wants the colour and depth attachments of a framebuffer to agree in samples, so
// both come through here. The new renderbuffer is left bound.
GLuint MakeRenderbuffer(const S_DevRes* psSurface, GLenum eFormat) {
    GLuint uName = 0;
    gl.GenRenderbuffers(1, &uName);
    gl.BindRenderbuffer(GL_RENDERBUFFER, uName);
    if (psSurface->eSamples >= D3DMULTISAMPLE_2_SAMPLES) {
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, (GLsizei)psSurface->eSamples, eFormat,
                                          (GLsizei)psSurface->uWidth, (GLsizei)psSurface->uHeight);
    } else {
        gl.RenderbufferStorage(GL_RENDERBUFFER, eFormat, (GLsizei)psSurface->uWidth, (GLsizei)psSurface->uHeight);
    }
    return uName;
}

// Each depth format gets the same 24-bit depth and 8-bit stencil storage. A D16 surface is thereby
// more precise than its name says, and the stencil bits a format does not have are kept out of use
// by ApplyRasterStates.
GLuint DepthName(S_DevRes* psSurface) {
    if (!psSurface->uDrawName) {
        psSurface->uDrawName = MakeRenderbuffer(psSurface, GL_DEPTH24_STENCIL8);
    }
    return psSurface->uDrawName;
}

// A multisampled colour surface is drawn into a renderbuffer and resolved into its texture
// when presented.
GLuint MultiName(S_DevRes* psSurface) {
    if (!psSurface->uDrawMultiName) {
        // The storage set beforehand remains when GlFormatOf does not know the format; it leaves
        // its output untouched in that case.
        S_GlFormat sFormat = {GL_RGBA8, 0, 0};
        GlFormatOf(psSurface->eFormat, &sFormat);
        psSurface->uDrawMultiName = MakeRenderbuffer(psSurface, sFormat.eInternal);
    }
    return psSurface->uDrawMultiName;
}

// Attaches the device's render target and depth-stencil surface; false when GL refuses
// the pair (nothing is drawn then).
bool BindTargets(S_DevDevice* psDevice) {
    S_GlDev* psGl = GlOf(psDevice);
    // Must come first: the names asked for below may be created on this call, and they have to
    // belong to this device's context.
    MakeCurrent(psGl);
    S_DevRes* psTarget = psDevice->psRenderTarget;
    GLenum eTarget = GL_TEXTURE_2D;
    GLint iLevel = 0;
    S_DevRes* psTexture = ContainerOf(psTarget, &eTarget, &iLevel);
    // A level of a texture is drawn into directly; a surface of its own can be multisampled and
    // then needs a renderbuffer in place of its texture.
    const bool bMulti = !psTexture && psTarget->eSamples >= D3DMULTISAMPLE_2_SAMPLES;
    if (bMulti) {
        eTarget = GL_RENDERBUFFER;
    }
    // Asking for the name also uploads a processor copy that was written since, so drawing goes on
    // top of what the caller put there.
    const GLuint uColour = bMulti ? MultiName(psTarget) : TextureName(psDevice, psTexture ? psTexture : psTarget);
    const GLuint uDepth = psDevice->psDepthStencil ? DepthName(psDevice->psDepthStencil) : 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, psGl->uFbo);
    // The attachments and the completeness check, which are costly in many drivers, are repeated
    // after a change and not for each draw. A refused pair is for the same reason logged once and
    // not at every draw.
    if (uColour != psGl->uAttachedColour || eTarget != psGl->eAttachedTarget || iLevel != psGl->iAttachedLevel ||
        uDepth != psGl->uAttachedDepth) {
        if (bMulti) {
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, uColour);
        } else {
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, eTarget, uColour, iLevel);
        }
        // A name of 0 detaches the previous depth surface, so a target without one cannot be
        // tested against old contents.
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, uDepth);
        psGl->uAttachedColour = uColour;
        psGl->eAttachedTarget = eTarget;
        psGl->iAttachedLevel = iLevel;
        psGl->uAttachedDepth = uDepth;
        psGl->bComplete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!psGl->bComplete) {
            fprintf(stderr, "GL device: render target %s with this depth surface cannot be drawn into\n",
                    PlatD3DFormatName(psTarget->eFormat));
        }
    }
    // From here on the GL image counts as newer than the processor copy, and GlBeforeRead fetches
    // it when somebody wants to read.
    psTarget->bDrawPixelsNewer = true;
    return psGl->bComplete;
}

// ---------------------------------------------------------------------------------------
// States

GLenum CompareOf(uint32_t uFunc) {
    // Direct3D numbers its comparisons from 1 (never) to 8 (always), and the table is indexed by
    // that number. Entry 0 and numbers past the end let everything through.
    static const GLenum kFuncs[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
                                    GL_GEQUAL, GL_ALWAYS};
    return uFunc < 9 ? kFuncs[uFunc] : GL_ALWAYS;
}

// The two BOTH... factors describe source and destination at once and cannot be answered here;
// ApplyRasterStates handles them after calling this. An unknown factor counts as one.
GLenum BlendOf(uint32_t uBlend) {
    switch (uBlend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

GLenum StencilOpOf(uint32_t uOp) {
    switch (uOp) {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    // The names cross over: GL_INCR stops at the largest value, which is Direct3D's saturating
    // form, while Direct3D's plain INCR wraps round and needs GL_INCR_WRAP. The decrements are the
    // same.
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

void SetEnabled(GLenum eCap, bool bOn) {
    if (bOn) {
        gl.Enable(eCap);
    } else {
        gl.Disable(eCap);
    }
}

// The render states the raster states are made from.
constexpr D3DRENDERSTATETYPE kRasterInputs[] = {
    D3DRS_ZENABLE,          D3DRS_ZFUNC,          D3DRS_ZWRITEENABLE,     D3DRS_CULLMODE,     D3DRS_ALPHATESTENABLE,
    D3DRS_ALPHAFUNC,        D3DRS_ALPHAREF,       D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,     D3DRS_DESTBLEND,
    D3DRS_BLENDOP,          D3DRS_STENCILENABLE,  D3DRS_STENCILFUNC,      D3DRS_STENCILREF,   D3DRS_STENCILMASK,
    D3DRS_STENCILFAIL,      D3DRS_STENCILZFAIL,   D3DRS_STENCILPASS,      D3DRS_STENCILWRITEMASK,
    D3DRS_SHADEMODE,        D3DRS_DITHERENABLE,   D3DRS_MULTISAMPLEANTIALIAS, D3DRS_COLORWRITEENABLE,
    D3DRS_POINTSIZE,        D3DRS_FILLMODE,       D3DRS_ZBIAS,            D3DRS_SPECULARENABLE, D3DRS_FOGTABLEMODE,
    D3DRS_FOGVERTEXMODE,    D3DRS_FOGENABLE,      D3DRS_FOGSTART,         D3DRS_FOGEND,       D3DRS_FOGDENSITY,
    D3DRS_FOGCOLOR,
};

// Compares its inputs with those of the last call and touches GL only on a difference. A render
// state read further down must therefore also stand in kRasterInputs, or a change in it alone
// would have no effect.
void ApplyRasterStates(S_DevDevice* psDevice, uint32_t uFvf, bool bPretransformed) {
    const uint32_t* s = psDevice->auRenderStates;
    S_GlDev* psGl = GlOf(psDevice);
    // There are 34 states and 3 further words; the unused rest stays zero so that the whole array
    // can be compared.
    uint32_t auKey[40] = {};
    static_assert(sizeof kRasterInputs / sizeof kRasterInputs[0] + 3 <= 40, "the key holds the inputs");
    uint32_t uKey = 0;
    for (const D3DRENDERSTATETYPE eState : kRasterInputs) auKey[uKey++] = s[eState];
    // The vertex format enters the key for fog: whether the vertices are pre-transformed and
    // whether they have a specular colour decide where the fog comes from.
    auKey[uKey++] = (uFvf & D3DFVF_SPECULAR) | (bPretransformed ? 1u : 0u);
    auKey[uKey++] = psDevice->psDepthStencil ? 1u : 0u;
    // The depth format counts too, because it decides whether a stencil test is possible.
    auKey[uKey++] = psDevice->psDepthStencil ? (uint32_t)psDevice->psDepthStencil->eFormat : 0u;
    if (psGl->bRasterKnown && memcmp(auKey, psGl->auRasterKey, sizeof auKey) == 0) {
        return;
    }
    memcpy(psGl->auRasterKey, auKey, sizeof auKey);
    psGl->bRasterKnown = true;
    // Both the plain and the w-buffer setting become GL's ordinary depth test. Without a depth
    // surface it is off.
    SetEnabled(GL_DEPTH_TEST, s[D3DRS_ZENABLE] != D3DZB_FALSE && psDevice->psDepthStencil);
    gl.DepthFunc(CompareOf(s[D3DRS_ZFUNC]));
    gl.DepthMask(s[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    // The pictures are drawn upside down, which turns Direct3D's clockwise (seen with y
    // down) into GL's counter-clockwise: the default front face stays, the culled side
    // follows the mode.
    gl.FrontFace(GL_CCW);
    SetEnabled(GL_CULL_FACE, s[D3DRS_CULLMODE] == D3DCULL_CW || s[D3DRS_CULLMODE] == D3DCULL_CCW);
    // Faces wound clockwise in Direct3D's picture arrive counter-clockwise, GL's front, so
    // D3DCULL_CW culls the front. D3DCULL_CCW culls the back.
    gl.CullFace(s[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
    SetEnabled(GL_ALPHA_TEST, s[D3DRS_ALPHATESTENABLE] != 0);
    // Direct3D's reference is a byte and GL's a fraction: 128 becomes about 0.502. Bits above the
    // low eight are ignored.
    gl.AlphaFunc(CompareOf(s[D3DRS_ALPHAFUNC]), (s[D3DRS_ALPHAREF] & 0xff) / 255.0f);
    SetEnabled(GL_BLEND, s[D3DRS_ALPHABLENDENABLE] != 0);
    GLenum eSource = BlendOf(s[D3DRS_SRCBLEND]), eDest = BlendOf(s[D3DRS_DESTBLEND]);
    // These source factors settle the destination factor as well, so what D3DRS_DESTBLEND says is
    // overridden.
    if (s[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
        eSource = GL_SRC_ALPHA;
        eDest = GL_ONE_MINUS_SRC_ALPHA;
    } else if (s[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
        eSource = GL_ONE_MINUS_SRC_ALPHA;
        eDest = GL_SRC_ALPHA;
    }
    gl.BlendFunc(eSource, eDest);
    // The table is indexed by the Direct3D number, which starts at 1; entry 0 is filled so that a
    // zero state still adds.
    static const GLenum kEquations[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                        GL_MAX};
    gl.BlendEquation(s[D3DRS_BLENDOP] < 6 ? kEquations[s[D3DRS_BLENDOP]] : GL_FUNC_ADD);
    // Every depth surface is drawn with 8 stencil bits; a format without them has no test.
    uint32_t uStencilBits = 0;
    const bool bStencil = psDevice->psDepthStencil &&
                          PlatD3DFormatIsDepth(psDevice->psDepthStencil->eFormat, &uStencilBits) && uStencilBits > 0;
    SetEnabled(GL_STENCIL_TEST, s[D3DRS_STENCILENABLE] != 0 && bStencil);
    gl.StencilFunc(CompareOf(s[D3DRS_STENCILFUNC]), (GLint)(s[D3DRS_STENCILREF] & 0xff), s[D3DRS_STENCILMASK]);
    gl.StencilOp(StencilOpOf(s[D3DRS_STENCILFAIL]), StencilOpOf(s[D3DRS_STENCILZFAIL]),
                 StencilOpOf(s[D3DRS_STENCILPASS]));
    gl.StencilMask(s[D3DRS_STENCILWRITEMASK]);
    gl.ShadeModel(s[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    SetEnabled(GL_DITHER, s[D3DRS_DITHERENABLE] != 0);
    SetEnabled(GL_MULTISAMPLE, s[D3DRS_MULTISAMPLEANTIALIAS] != 0);
    const uint32_t uMask = s[D3DRS_COLORWRITEENABLE];
    // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha, so a mask of 7 protects the
    // target's alpha.
    gl.ColorMask((uMask & 1) != 0, (uMask & 2) != 0, (uMask & 4) != 0, (uMask & 8) != 0);
    float fPointSize = Float(s[D3DRS_POINTSIZE]);
    // Sizes outside 1 to 64 are drawn as 1. A bit pattern that is not a number fails both
    // comparisons and ends there as well.
    gl.PointSize(fPointSize >= 1.0f && fPointSize <= 64.0f ? fPointSize : 1.0f);
    gl.PolygonMode(GL_FRONT_AND_BACK, s[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                      : s[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                               : GL_FILL);
    SetEnabled(GL_POLYGON_OFFSET_FILL, s[D3DRS_ZBIAS] != 0);
    // A higher Direct3D bias brings a surface nearer to the viewer, hence the minus sign. The
    // slope factor is 0, so the shift is the same for steep and flat polygons.
    gl.PolygonOffset(0.0f, -(float)(s[D3DRS_ZBIAS] & 0xff));
    SetEnabled(GL_COLOR_SUM, s[D3DRS_SPECULARENABLE] != 0);
    // Table fog wins when both kinds are set.
    const bool bTable = s[D3DRS_FOGTABLEMODE] != D3DFOG_NONE;
    uint32_t uFogMode = bTable ? s[D3DRS_FOGTABLEMODE] : s[D3DRS_FOGVERTEXMODE];
    // Pre-transformed vertices bring their own vertex fog in the specular alpha: the fog
    // coordinate is made from it and a linear ramp from 0 to 1 gives it back.
    const bool bSpecularFog = bPretransformed && !bTable;
    if (bSpecularFog) {
        uFogMode = (uFvf & D3DFVF_SPECULAR) ? D3DFOG_LINEAR : D3DFOG_NONE;
    }
    // The range check keeps an unknown mode from reaching the choice below, which would take it
    // for squared exponential fog.
    const bool bFog = s[D3DRS_FOGENABLE] && uFogMode != D3DFOG_NONE && uFogMode <= D3DFOG_LINEAR;
    SetEnabled(GL_FOG, bFog);
    if (bFog) {
        gl.Fogi(GL_FOG_MODE, uFogMode == D3DFOG_LINEAR ? GL_LINEAR : uFogMode == D3DFOG_EXP ? GL_EXP : GL_EXP2);
        // Pre-transformed vertices use the coordinates that HomogeneousPositions works out; the
        // others are fogged by fragment depth, even when the mode came from the vertex fog state.
        gl.Fogi(GL_FOG_COORD_SRC, bPretransformed ? GL_FOG_COORD : GL_FRAGMENT_DEPTH);
        // GL's linear factor is (end - coordinate) / (end - start). A specular alpha of 255 makes
        // the coordinate 0 and the factor 1, no fog; an alpha of 0 makes the factor 0, fog colour
        // alone.
        gl.Fogf(GL_FOG_START, bSpecularFog ? 0.0f : Float(s[D3DRS_FOGSTART]));
        gl.Fogf(GL_FOG_END, bSpecularFog ? 1.0f : Float(s[D3DRS_FOGEND]));
        gl.Fogf(GL_FOG_DENSITY, Float(s[D3DRS_FOGDENSITY]));
        float afColour[4];
        ColourOf(s[D3DRS_FOGCOLOR], afColour);
        gl.Fogfv(GL_FOG_COLOR, afColour);
        gl.Hint(GL_FOG_HINT, s[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? GL_NICEST : GL_FASTEST);
    }
}

// The row-major matrix as GL's column-major array of the same transform.
const GLfloat* GlMatrix(const D3DMATRIX& sMatrix) { return &sMatrix.m[0][0]; }

// The product a x b of two of GL's column-major matrices, summed in the order GL's own
// multiplication sums them, so that a product made here is the one GL would make.
void MultiplyMatrices(const GLfloat* a, const GLfloat* b, GLfloat* pfOut) {
    // An element of row r and column c lies at c * 4 + r. The result is written while the inputs
    // are still being read, so pfOut must not be one of them.
    for (int iRow = 0; iRow < 4; iRow++) {
        const GLfloat a0 = a[iRow], a1 = a[4 + iRow], a2 = a[8 + iRow], a3 = a[12 + iRow];
        for (int iColumn = 0; iColumn < 4; iColumn++) {
            const GLfloat* bc = b + iColumn * 4;
            pfOut[iColumn * 4 + iRow] = a0 * bc[0] + a1 * bc[1] + a2 * bc[2] + a3 * bc[3];
        }
    }
}

void SetMatrixMode(S_GlDev* psGl, GLenum eMode) {
    if (psGl->eMatrixMode != eMode) {
        gl.MatrixMode(eMode);
        psGl->eMatrixMode = eMode;
    }
}

// Texture unit n uses slot 2 + n, and aafMatrices has room for eight units.
constexpr int kMatrixProjection = 0, kMatrixModelView = 1, kMatrixTexture = 2;

// Loads a matrix into a slot (a texture unit's: the active one) unless GL holds it already.
void LoadMatrix(S_GlDev* psGl, int iSlot, const GLfloat* pfMatrix) {
    GLfloat* pfHeld = psGl->aafMatrices[iSlot];
    // The known bit is tested first because the held values start as zeros that GL never received.
    // The bytes are compared, so 0 and -0 count as different, which costs one needless load and
    // nothing else.
    if ((psGl->uMatricesKnown & (1u << iSlot)) && memcmp(pfHeld, pfMatrix, sizeof psGl->aafMatrices[0]) == 0) {
        return;
    }
    SetMatrixMode(psGl, iSlot == kMatrixProjection   ? GL_PROJECTION
                        : iSlot == kMatrixModelView ? GL_MODELVIEW
                                                    : GL_TEXTURE);
    gl.LoadMatrixf(pfMatrix);
    memcpy(pfHeld, pfMatrix, sizeof psGl->aafMatrices[0]);
    psGl->uMatricesKnown |= 1u << iSlot;
}

constexpr GLfloat kGlDeviceIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Works in three steps: decide whether lighting applies, leave early if nothing changed since the
// last lit draw, and otherwise set light model, lights and material anew. It leaves the view
// transform alone in the model-view slot, so ApplyTransforms has to run after it.
void ApplyLighting(S_DevDevice* psDevice, uint32_t uFvf, bool bPretransformed) {
    const uint32_t* s = psDevice->auRenderStates;
    // Pre-transformed vertices arrive with their final colours and are not lit.
    const bool bLighting = s[D3DRS_LIGHTING] && !bPretransformed;
    SetEnabled(GL_LIGHTING, bLighting);
    if (!bLighting) {
        return;
    }
    // Lights and material made from the same inputs as the last lit draw's stay as they are.
    S_GlDev* psGl = GlOf(psDevice);
    S_GlLightKey sKey;
    // Clears padding and unused light slots as well, which the byte comparison below depends on.
    memset(&sKey, 0, sizeof sKey);
    const D3DRENDERSTATETYPE aeStates[9] = {D3DRS_NORMALIZENORMALS, D3DRS_LOCALVIEWER, D3DRS_COLORVERTEX,
                                            D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE,
                                            D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_AMBIENT, D3DRS_SPECULARENABLE,
                                            D3DRS_LIGHTING};
    for (int i = 0; i < 9; i++) sKey.auStates[i] = s[aeStates[i]];
    // Whether the vertices have a diffuse colour decides if the material can follow it, so two
    // vertex formats can need different settings from the same render states.
    sKey.uDiffuseVertex = uFvf & D3DFVF_DIFFUSE;
    sKey.uMaxLights = DevCaps(psDevice)->MaxActiveLights;
    sKey.sMaterial = psDevice->sMaterial;
    sKey.sView = psDevice->asTransforms[D3DTS_VIEW];
    for (uint32_t i = 0; i < psDevice->uLightCount && sKey.uLights < 8; i++) {
        const S_DevLight& sEntry = psDevice->pasLights[i];
        // Disabled lights stay out of the key, so editing one does not cause the lights to be set
        // again.
        if (sEntry.bSet && sEntry.bEnabled) sKey.asLights[sKey.uLights++] = sEntry.sLight;
    }
    if (psGl->bLightKnown && memcmp(&sKey, &psGl->sLightKey, sizeof sKey) == 0) {
        return;
    }
    psGl->sLightKey = sKey;
    psGl->bLightKnown = true;
    SetEnabled(GL_NORMALIZE, s[D3DRS_NORMALIZENORMALS] != 0);
    gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, s[D3DRS_LOCALVIEWER] ? 1 : 0);
    // Without Direct3D's specular the material's specular is set black: GL's one colour adds
    // that nothing to the rest, where the separate colour would be carried to every pixel and
    // added there, so the pixel work is less and the sum the same.
    gl.LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                   s[D3DRS_SPECULARENABLE] ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    const D3DMATERIAL8& m = psDevice->sMaterial;
    static const D3DCOLORVALUE kBlack = {0, 0, 0, 0};
    // The vertex colour feeds the material where the sources ask for it. GL follows one
    // colour into one term (or ambient and diffuse together): the diffuse colour drives
    // diffuse, ambient, both or the emission.
    const bool bDiffuseVertex = s[D3DRS_COLORVERTEX] && (uFvf & D3DFVF_DIFFUSE);
    const bool bDiffuse = bDiffuseVertex && s[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool bAmbient = bDiffuseVertex && s[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool bEmissive = bDiffuseVertex && s[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
    // Emissive and another term from the vertex colour C: GL follows C into the ambient term
    // and the light model's ambient carries 1 more, so that GL's C x (1 + ambient) is
    // Direct3D's C + C x ambient; with the material's own ambient, its share
    // (ambient x the ambient light) goes into the emission instead, and the lights' ambient
    // with it (exact for directional lights, whose ambient is not attenuated).
    const bool bEmissiveByAmbient = bEmissive && (bDiffuse || bAmbient);
    // The lights' ambient colours are gathered in afAmbientLight in the loop below and then
    // multiplied into the emission, so this has to be known before the lights are set.
    const bool bFoldMaterialAmbient = bEmissiveByAmbient && !bAmbient;
    float afAmbient[4];
    ColourOf(s[D3DRS_AMBIENT], afAmbient);
    float afModelAmbient[4] = {afAmbient[0], afAmbient[1], afAmbient[2], afAmbient[3]};
    float afAmbientLight[3] = {afAmbient[0], afAmbient[1], afAmbient[2]};  // what the material's ambient meets
    if (bEmissiveByAmbient) {
        // With an ambient state of 0.2 and the vertex colour C feeding both terms, the model's
        // ambient becomes 1.2, and GL's 1.2 C is C of emission plus 0.2 C of ambient. When ambient
        // comes from the material the factor is 1, which leaves exactly C.
        for (int k = 0; k < 3; k++) afModelAmbient[k] = bAmbient ? 1.0f + afAmbient[k] : 1.0f;
    }
    gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, afModelAmbient);
    // Lights live in world space: they are placed under the view transform alone.
    LoadMatrix(GlOf(psDevice), kMatrixModelView, GlMatrix(psDevice->asTransforms[D3DTS_VIEW]));
    uint32_t uUsed = 0;
    // GL promises eight lights at least, and the key holds as many, so eight is the ceiling even
    // where the caps say more.
    const uint32_t uMaxLights = DevCaps(psDevice)->MaxActiveLights < 8 ? DevCaps(psDevice)->MaxActiveLights : 8;
    for (uint32_t i = 0; i < psDevice->uLightCount && uUsed < uMaxLights; i++) {
        const S_DevLight& sEntry = psDevice->pasLights[i];
        if (!sEntry.bSet || !sEntry.bEnabled) {
            continue;
        }
        const D3DLIGHT8& l = sEntry.sLight;
        // GL's lights are filled from 0 without gaps, so a Direct3D light with index 5 can become
        // GL_LIGHT0 when it is the first enabled one.
        const GLenum eLight = GL_LIGHT0 + uUsed++;
        gl.Enable(eLight);
        gl.Lightfv(eLight, GL_DIFFUSE, &l.Diffuse.r);
        gl.Lightfv(eLight, GL_SPECULAR, &l.Specular.r);
        gl.Lightfv(eLight, GL_AMBIENT, bFoldMaterialAmbient ? &kBlack.r : &l.Ambient.r);
        if (bFoldMaterialAmbient) {
            afAmbientLight[0] += l.Ambient.r;
            afAmbientLight[1] += l.Ambient.g;
            afAmbientLight[2] += l.Ambient.b;
        }
        if (l.Type == D3DLIGHT_DIRECTIONAL) {
            // Direct3D gives the way the light travels and GL wants the way towards it; the fourth
            // component 0 marks a direction. Light falling along (0, -1, 0) is given as (0, 1, 0,
            // 0).
            const float afToward[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
            gl.Lightfv(eLight, GL_POSITION, afToward);
            // The same GL light may have been a spot or point light in an earlier draw, so the
            // cone and the attenuation are put back to values with no effect.
            gl.Lightf(eLight, GL_SPOT_CUTOFF, 180.0f);
            gl.Lightf(eLight, GL_CONSTANT_ATTENUATION, 1.0f);
            gl.Lightf(eLight, GL_LINEAR_ATTENUATION, 0.0f);
            gl.Lightf(eLight, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        const float afPosition[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
        gl.Lightfv(eLight, GL_POSITION, afPosition);
        // GL divides by the sum of the attenuation terms. Three zeros would be a division by zero,
        // so the light is then given a constant 1 and does not fade.
        const bool bNone = l.Attenuation0 == 0.0f && l.Attenuation1 == 0.0f && l.Attenuation2 == 0.0f;
        gl.Lightf(eLight, GL_CONSTANT_ATTENUATION, bNone ? 1.0f : l.Attenuation0);
        gl.Lightf(eLight, GL_LINEAR_ATTENUATION, l.Attenuation1);
        gl.Lightf(eLight, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
        if (l.Type == D3DLIGHT_SPOT) {
            const float afDirection[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
            gl.Lightfv(eLight, GL_SPOT_DIRECTION, afDirection);
            // Phi is the whole cone in radians and GL takes the half angle in degrees: 1.5708
            // gives 45. GL accepts 0 to 90 here, with 180 reserved for lights without a cone.
            float fCutoff = l.Phi * 0.5f * 57.2957795f;
            gl.Lightf(eLight, GL_SPOT_CUTOFF, fCutoff > 90.0f ? 90.0f : fCutoff < 0.0f ? 0.0f : fCutoff);
            // GL refuses exponents outside 0 to 128, and a refused call would leave the exponent
            // of an earlier light.
            gl.Lightf(eLight, GL_SPOT_EXPONENT, l.Falloff < 0.0f ? 0.0f : l.Falloff > 128.0f ? 128.0f : l.Falloff);
        } else {
            gl.Lightf(eLight, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    // The material is set while GL follows no colour into it: GL ignores a material call for
    // a term it follows, which would leave the term a previous draw's colour.
    gl.Disable(GL_COLOR_MATERIAL);
    D3DCOLORVALUE sEmission = m.Emissive;
    if (bFoldMaterialAmbient) {
        // This is the share the material's own ambient would have given: an ambient of 0.5 under a
        // total ambient light of 0.4 adds 0.2. The ambient term itself is busy carrying the vertex
        // colour as emission.
        sEmission = {m.Ambient.r * afAmbientLight[0], m.Ambient.g * afAmbientLight[1], m.Ambient.b * afAmbientLight[2],
                     m.Emissive.a};
    } else if (bEmissiveByAmbient) {
        // The emission already comes in through the enlarged model ambient; leaving the material's
        // here would add light the states did not ask for.
        sEmission = kBlack;
    }
    gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s[D3DRS_SPECULARENABLE] ? &m.Specular.r : &kBlack.r);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, &sEmission.r);
    // GL's range is 0 to 128; sharper highlights are drawn at 128.
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, m.Power < 0.0f ? 0.0f : m.Power > 128.0f ? 128.0f : m.Power);
    if (bDiffuse || bAmbient || bEmissive) {
        // When emission rides on the ambient term, ambient has to follow the vertex colour whether
        // or not the ambient source asked for it; diffuse joins in if its own source did.
        gl.ColorMaterial(GL_FRONT_AND_BACK, bEmissiveByAmbient ? (bDiffuse ? GL_AMBIENT_AND_DIFFUSE : GL_AMBIENT)
                                            : bDiffuse && bAmbient ? GL_AMBIENT_AND_DIFFUSE
                                            : bDiffuse             ? GL_DIFFUSE
                                            : bAmbient             ? GL_AMBIENT
                                                                   : GL_EMISSION);
        // Enabled after the choice of terms: from this moment the current colour is written into
        // whatever terms are selected, and the earlier selection would receive it otherwise.
        gl.Enable(GL_COLOR_MATERIAL);
    }
    // Turns off lights left on by an earlier draw that used more of them.
    for (uint32_t i = uUsed; i < 8; i++) {
        gl.Disable(GL_LIGHT0 + i);
    }
}

// The transforms: world and view as GL's model-view; the projection with Direct3D's depth
// range [0, w] turned into GL's [-w, w], y negated for the upside-down drawing, and the
// half-pixel step that puts Direct3D's pixel centres on GL's. The step stops a hair short
// of half a pixel so that an edge on a whole coordinate never ties with a pixel centre.
constexpr float kPixelShift = 0.5f - 1.0f / 128.0f;

// Sets the viewport, depth range and the two main matrices for a draw. Lighting and generated
// coordinates borrow the model-view slot for transforms of their own, so this runs after both.
void ApplyTransforms(S_DevDevice* psDevice, bool bPretransformed) {
    S_GlDev* psGl = GlOf(psDevice);
    const D3DVIEWPORT8& v = psDevice->sViewport;
    // The viewport's top edge is passed on unchanged. GL counts rows from the first one stored,
    // and in these surfaces that is the top row.
    gl.Viewport((GLint)v.X, (GLint)v.Y, (GLsizei)v.Width, (GLsizei)v.Height);
    if (bPretransformed) {
        // Screen positions in pixels of the render target, depth as given.
        gl.DepthRange(0.0, 1.0);
        const float fW = (float)v.Width, fH = (float)v.Height;
        // Maps x from the viewport's left and right edges to -1 and 1. At a width of 640 and X =
        // 0, x = 320 gives 320 * 2 / 640 - 1 = 0 plus a shift of 0.984375 / 640, just under half a
        // pixel. X is subtracted because GL's viewport adds it again. Depth goes from 0..1 to
        // -1..1.
        const GLfloat afOrtho[16] = {2.0f / fW, 0, 0, 0, 0, 2.0f / fH, 0, 0, 0, 0, 2.0f, 0,
                                     2.0f * (kPixelShift - (float)v.X) / fW - 1.0f,
                                     2.0f * (kPixelShift - (float)v.Y) / fH - 1.0f, -1.0f, 1.0f};
        LoadMatrix(psGl, kMatrixProjection, afOrtho);
        // The vertices are already in screen space, so there is no world or view to apply.
        LoadMatrix(psGl, kMatrixModelView, kGlDeviceIdentity);
        return;
    }
    gl.DepthRange(v.MinZ, v.MaxZ);
    // Column-major: y is negated, z becomes 2z - w, and the last column adds the pixel shift times
    // w. Since the sum is later divided by w, the shift is the same number of pixels at any
    // distance.
    const GLfloat afFix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0,
                               2.0f * kPixelShift / (float)v.Width, 2.0f * kPixelShift / (float)v.Height, -1, 1};
    GLfloat afProduct[16];
    // The correction stands on the left, so it acts on the output of the caller's projection.
    MultiplyMatrices(afFix, GlMatrix(psDevice->asTransforms[D3DTS_PROJECTION]), afProduct);
    LoadMatrix(psGl, kMatrixProjection, afProduct);
    // Direct3D multiplies row vectors by world and then view; in GL's column form the same chain
    // is written view x world.
    MultiplyMatrices(GlMatrix(psDevice->asTransforms[D3DTS_VIEW]), GlMatrix(psDevice->asTransforms[D3DTS_WORLD]),
                     afProduct);
    LoadMatrix(psGl, kMatrixModelView, afProduct);
}

// ---------------------------------------------------------------------------------------
// Texture stages

struct S_CombineArgs {
    GLenum eMode;
    GLint iScale;
    GLenum aeSource[3];
    GLenum aeOperand[3];
};

// The low four bits name the source; the complement and alpha-replicate flags above them are
// OperandOf's.
GLenum SourceOf(uint32_t uArg) {
    switch (uArg & 0xf) {
    case D3DTA_DIFFUSE:
    case D3DTA_SPECULAR:  // the combiners see one vertex colour
        return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_TFACTOR:
        return GL_CONSTANT;
    default:  // current, and the temporary register the combiners do not have
        return GL_PREVIOUS;
    }
}

GLenum OperandOf(uint32_t uArg, bool bAlpha) {
    const bool bComplement = (uArg & D3DTA_COMPLEMENT) != 0;
    // GL's alpha combiner takes alpha operands alone, so bAlpha forces them. In the colour
    // combiner the replicate flag asks for the same thing.
    if (bAlpha || (uArg & D3DTA_ALPHAREPLICATE)) {
        return bComplement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    }
    return bComplement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One Direct3D operation as GL's combiner; arguments 0 to 2 are the stage's ARG0..ARG2.
S_CombineArgs CombineOf(uint32_t uOp, const uint32_t auArgs[3], bool bAlpha) {
    // The slots an operation does not use keep a legal source and operand, because ApplyCombine
    // sends all three to GL whatever the mode.
    S_CombineArgs c = {GL_MODULATE, 1, {GL_PREVIOUS, GL_PREVIOUS, GL_PREVIOUS},
                       {bAlpha ? (GLenum)GL_SRC_ALPHA : (GLenum)GL_SRC_COLOR, bAlpha ? (GLenum)GL_SRC_ALPHA : (GLenum)GL_SRC_COLOR,
                        (GLenum)GL_SRC_ALPHA}};
    auto Arg = [&](int iSlot, uint32_t uArg) {
        c.aeSource[iSlot] = SourceOf(uArg);
        c.aeOperand[iSlot] = OperandOf(uArg, bAlpha);
    };
    // GL's interpolation gives slot 0 times the weight plus slot 1 times the rest. With an alpha
    // of 0.25 the result is a quarter of argument 1 and three quarters of argument 2.
    auto Blend = [&](GLenum eSource) {
        c.eMode = GL_INTERPOLATE;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        c.aeSource[2] = eSource;
        c.aeOperand[2] = GL_SRC_ALPHA;
    };
    switch (uOp) {
    case D3DTOP_SELECTARG1:
        c.eMode = GL_REPLACE;
        Arg(0, auArgs[1]);
        break;
    case D3DTOP_SELECTARG2:
        c.eMode = GL_REPLACE;
        Arg(0, auArgs[2]);
        break;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
        c.eMode = GL_MODULATE;
        // The scale is applied after the product: 0.5 * 0.5 at MODULATE4X gives 1.0. GL accepts
        // the scales 1, 2 and 4.
        c.iScale = uOp == D3DTOP_MODULATE4X ? 4 : uOp == D3DTOP_MODULATE2X ? 2 : 1;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        break;
    case D3DTOP_ADD:
    case D3DTOP_ADDSMOOTH:  // the combiners have no a + b - ab: the plain sum is the nearest
        c.eMode = GL_ADD;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        break;
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
        // GL's signed add is a + b - 0.5, which is Direct3D's; the doubled form uses the scale.
        c.eMode = GL_ADD_SIGNED;
        c.iScale = uOp == D3DTOP_ADDSIGNED2X ? 2 : 1;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        break;
    case D3DTOP_SUBTRACT:
        c.eMode = GL_SUBTRACT;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        Blend(GL_PRIMARY_COLOR);
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
    // The premultiplied form is drawn like the ordinary blend. CombinerDoes does not list it, so
    // GlValidate refuses it although a draw goes through.
    case D3DTOP_BLENDTEXTUREALPHAPM:
        Blend(GL_TEXTURE);
        break;
    case D3DTOP_BLENDFACTORALPHA:
        Blend(GL_CONSTANT);
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        Blend(GL_PREVIOUS);
        break;
    case D3DTOP_DOTPRODUCT3:
        // Direct3D puts the dot product into all four channels, and GL_DOT3_RGBA does so from the
        // colour side. The alpha side needs some mode of its own, and the product is a stand-by.
        c.eMode = bAlpha ? GL_MODULATE : GL_DOT3_RGBA;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        break;
    case D3DTOP_MULTIPLYADD:  // arg0 + arg1 * arg2
        if (g_sProbe.bCombine3) {
            // This mode computes slot 0 * slot 2 + slot 1, so the added argument goes into slot 1
            // and the factors into 0 and 2.
            c.eMode = GL_MODULATE_ADD_ATI;
            Arg(0, auArgs[1]);
            Arg(2, auArgs[2]);
            Arg(1, auArgs[0]);
        } else {
            // Without the extension the product is drawn and the added term is left out; the caps
            // do not offer the operation then.
            c.eMode = GL_MODULATE;
            Arg(0, auArgs[1]);
            Arg(1, auArgs[2]);
        }
        break;
    case D3DTOP_LERP:  // arg0 * arg1 + (1 - arg0) * arg2
        c.eMode = GL_INTERPOLATE;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        // Argument 0 is the weight, and GL looks for the weight in slot 2.
        Arg(2, auArgs[0]);
        break;
    case D3DTOP_MODULATEALPHA_ADDCOLOR:  // arg1 + arg1.a * arg2
        if (g_sProbe.bCombine3 && !bAlpha) {
            c.eMode = GL_MODULATE_ADD_ATI;
            // The replicate flag makes slot 0 the alpha of argument 1; slot 1 has its colour, so
            // the sum is arg1 + arg1.a * arg2.
            Arg(0, auArgs[1] | D3DTA_ALPHAREPLICATE);
            Arg(2, auArgs[2]);
            Arg(1, auArgs[1]);
            break;
        }
        c.eMode = GL_ADD;
        Arg(0, auArgs[1]);
        Arg(1, auArgs[2]);
        break;
    default:  // the bump-mapping and remaining operations: the first argument
        c.eMode = GL_REPLACE;
        Arg(0, auArgs[1]);
        break;
    }
    return c;
}

// Writes a finished combination to the active texture unit, so the caller selects the unit first.
// Colour and alpha have separate names for the same settings, and one call does one of the two
// sides.
void ApplyCombine(const S_CombineArgs& c, bool bAlpha) {
    gl.TexEnvi(GL_TEXTURE_ENV, bAlpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, (GLint)c.eMode);
    static const GLenum kRgbSources[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    static const GLenum kAlphaSources[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
    static const GLenum kRgbOperands[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    static const GLenum kAlphaOperands[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    for (int i = 0; i < 3; i++) {
        gl.TexEnvi(GL_TEXTURE_ENV, bAlpha ? kAlphaSources[i] : kRgbSources[i], (GLint)c.aeSource[i]);
        gl.TexEnvi(GL_TEXTURE_ENV, bAlpha ? kAlphaOperands[i] : kRgbOperands[i], (GLint)c.aeOperand[i]);
    }
    gl.TexEnvi(GL_TEXTURE_ENV, bAlpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, c.iScale);
}

GLenum AddressOf(uint32_t uMode) {
    switch (uMode) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        // Without the extension the image goes on mirroring instead of stopping after one
        // reflection; the configuration no longer offers the mode in that case.
        return g_sProbe.bMirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

// Sets a texture object's sampling unless it is set so already.
void ApplySampler(S_DevRes* psTexture, GLenum eBind, const uint32_t* t, uint32_t uLevels) {
    // Direct3D keeps sampling with the stage and GL with the texture object, so the digest is
    // stored in the texture's record. Moving a texture to a stage with the same settings costs no
    // GL calls. The object's name is mixed in because a newly made object starts from GL's
    // defaults.
    const uint32_t auInputs[] = {t[D3DTSS_MAGFILTER],    t[D3DTSS_MINFILTER],     t[D3DTSS_MIPFILTER],
                                 t[D3DTSS_ADDRESSU],     t[D3DTSS_ADDRESSV],      t[D3DTSS_ADDRESSW],
                                 t[D3DTSS_BORDERCOLOR],  t[D3DTSS_MIPMAPLODBIAS], t[D3DTSS_MAXMIPLEVEL],
                                 t[D3DTSS_MAXANISOTROPY], uLevels,                (uint32_t)eBind,
                                 psTexture->uDrawName};
    uint64_t uDigest = 14695981039346656037ull;
    for (const uint32_t u : auInputs) {
        for (int i = 0; i < 4; i++) uDigest = (uDigest ^ ((u >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    uDigest |= 1;  // never 0, which stands for "not set"
    if (psTexture->uDrawSampler == uDigest) {
        return;
    }
    psTexture->uDrawSampler = uDigest;

    // Direct3D's filters are numbered none, point, linear, anisotropic and beyond, so comparing
    // with linear takes the better ones along as linear.
    const bool bMagLinear = t[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR;
    const bool bMinLinear = t[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
    // This is the setting for no mip filter: the base level alone is sampled. With a mip filter,
    // linear minification and point between levels gives GL_LINEAR_MIPMAP_NEAREST.
    GLenum eMin = bMinLinear ? GL_LINEAR : GL_NEAREST;
    if (t[D3DTSS_MIPFILTER] == D3DTEXF_POINT) {
        eMin = bMinLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    } else if (t[D3DTSS_MIPFILTER] >= D3DTEXF_LINEAR) {
        eMin = bMinLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    gl.TexParameteri(eBind, GL_TEXTURE_MAG_FILTER, bMagLinear ? GL_LINEAR : GL_NEAREST);
    gl.TexParameteri(eBind, GL_TEXTURE_MIN_FILTER, (GLint)eMin);
    gl.TexParameteri(eBind, GL_TEXTURE_WRAP_S, (GLint)AddressOf(t[D3DTSS_ADDRESSU]));
    gl.TexParameteri(eBind, GL_TEXTURE_WRAP_T, (GLint)AddressOf(t[D3DTSS_ADDRESSV]));
    gl.TexParameteri(eBind, GL_TEXTURE_WRAP_R, (GLint)AddressOf(t[D3DTSS_ADDRESSW]));
    float afBorder[4];
    ColourOf(t[D3DTSS_BORDERCOLOR], afBorder);
    gl.TexParameterfv(eBind, GL_TEXTURE_BORDER_COLOR, afBorder);
    gl.TexParameterf(eBind, GL_TEXTURE_LOD_BIAS, Float(t[D3DTSS_MIPMAPLODBIAS]));
    // Direct3D names the most detailed level allowed, which is GL's base level. A number past the
    // end uses the last level: 5 on a texture of 4 levels becomes 3. A base beyond the texture's
    // last level would leave it incomplete.
    const uint32_t uBase = t[D3DTSS_MAXMIPLEVEL] < uLevels ? t[D3DTSS_MAXMIPLEVEL] : uLevels - 1;
    gl.TexParameteri(eBind, GL_TEXTURE_BASE_LEVEL, (GLint)uBase);
    if (g_sProbe.bAnisotropic) {
        const bool bAniso = t[D3DTSS_MINFILTER] == D3DTEXF_ANISOTROPIC || t[D3DTSS_MAGFILTER] == D3DTEXF_ANISOTROPIC;
        // The anisotropy counts when one of the two filters asks for it. GL refuses values below
        // 1, and the context's own maximum caps the rest.
        float fMax = bAniso ? (float)t[D3DTSS_MAXANISOTROPY] : 1.0f;
        if (fMax < 1.0f) fMax = 1.0f;
        if (fMax > g_sProbe.fMaxAnisotropy) fMax = g_sProbe.fMaxAnisotropy;
        gl.TexParameterf(eBind, GL_TEXTURE_MAX_ANISOTROPY_EXT, fMax);
    }
}

// Direct3D transforms a two-component coordinate as (u, v, 1, 0) and generated ones as
// (x, y, z, 1), and divides by the last output only when asked; GL always divides by q.
// The GL matrix is built so that its output is Direct3D's, with q = 1 unless projected.
void ApplyTextureTransform(S_GlDev* psGl, uint32_t uUnit, const D3DMATRIX& M, uint32_t uFlags, bool bGenerated) {
    GLfloat G[4][4] = {};  // G[row][column], column-vector convention
    for (int j = 0; j < 4; j++) {
        if (bGenerated) {
            // Direct3D multiplies row vectors and G is written for column vectors, hence the
            // swapped indices.
            for (int k = 0; k < 4; k++) G[j][k] = M.m[k][j];
        } else {
            G[j][0] = M.m[0][j];
            G[j][1] = M.m[1][j];
            // GL feeds a two-component coordinate as (u, v, 0, 1) where Direct3D has (u, v, 1, 0),
            // so the third row, which holds Direct3D's translation, goes into the column that
            // meets the 1. A value of 0.5 in m[2][0] moves u by 0.5.
            G[j][3] = M.m[2][j];
        }
    }
    const uint32_t uCount = uFlags & 0xff;
    // A projection needs at least one coordinate besides the divisor, so a count below 2 is
    // treated as not projected and q stays 1.
    if (!(uFlags & D3DTTFF_PROJECTED) || uCount < 2) {
        G[3][0] = G[3][1] = G[3][2] = 0.0f;
        G[3][3] = 1.0f;
    } else {
        // The last counted output becomes GL's divisor. With a count of 3, the third row is copied
        // to the fourth and u and v are divided by the third output.
        for (int k = 0; k < 4; k++) G[3][k] = G[uCount - 1][k];
    }
    GLfloat afColumns[16];
    for (int iColumn = 0; iColumn < 4; iColumn++) {
        for (int iRow = 0; iRow < 4; iRow++) afColumns[iColumn * 4 + iRow] = G[iRow][iColumn];
    }
    // Goes to the matrix of the active unit, which has to be uUnit.
    LoadMatrix(psGl, kMatrixTexture + (int)uUnit, afColumns);
}

// Byte offsets inside one vertex. The value ~0u marks an absent part, since 0 is a real offset.
struct S_VertexLayout {
    uint32_t uNormal, uDiffuse, uSpecular, uTexCoords;  // offsets; ~0u when absent
    uint32_t uTexCount;
};

// Walks the parts in the fixed order of a Direct3D vertex, the same order PlatD3DFvfVertexSize
// adds up. Position, diffuse and one coordinate set put the colour at 12 and the coordinates at
// 16.
S_VertexLayout LayoutOf(uint32_t uFvf) {
    S_VertexLayout s = {~0u, ~0u, ~0u, ~0u, 0};
    uint32_t uOffset = 0;
    switch (uFvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZRHW:
        uOffset = 16;
        break;
    case D3DFVF_XYZ:
        uOffset = 12;
        break;
    default:  // blend weights after the position
        // The position codes with weights are 2 apart, so the difference gives the number of
        // weights: XYZB1 starts the next part at 16 and XYZB3 at 24. The weights are skipped, not
        // used.
        uOffset = 12 + 4 * (((uFvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZB1) / 2 + 1);
        break;
    }
    if (uFvf & D3DFVF_NORMAL) {
        s.uNormal = uOffset;
        uOffset += 12;
    }
    // A size in the vertex is stepped over; points take their size from the render state.
    if (uFvf & D3DFVF_PSIZE) uOffset += 4;
    if (uFvf & D3DFVF_DIFFUSE) {
        s.uDiffuse = uOffset;
        uOffset += 4;
    }
    if (uFvf & D3DFVF_SPECULAR) {
        s.uSpecular = uOffset;
        uOffset += 4;
    }
    s.uTexCount = (uFvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (s.uTexCount) s.uTexCoords = uOffset;
    return s;
}

// Where a vertex array starts: uBase is the address of the draw's vertex 0 in processor
// memory, or its offset in the bound buffer object.
const void* ArrayAt(uintptr_t uBase, uint32_t uOffset) { return (const void*)(uBase + uOffset); }

// Sets up each texture unit for a draw: enables, binding, sampling, coordinates, matrix and
// combiners. A unit whose key is unchanged gets the cheap part alone. The vertex and pixel paths
// share it, since a pixel program still reads its textures from these units.
void ApplyStages(S_DevDevice* psDevice, const S_VertexLayout& sLayout, uintptr_t uBase, uint32_t uStride,
                 bool bPretransformed, bool bPixelProgram) {
    S_GlDev* psGl = GlOf(psDevice);
    const uint32_t uUnits = DevCaps(psDevice)->MaxTextureBlendStages < D3DTSS_STAGES
                                ? DevCaps(psDevice)->MaxTextureBlendStages
                                : D3DTSS_STAGES;
    float afFactor[4];
    // One factor serves all stages, so it is unpacked once before the loop.
    ColourOf(psDevice->auRenderStates[D3DRS_TEXTUREFACTOR], afFactor);
    bool bDisabled = false;
    for (uint32_t uStage = 0; uStage < uUnits; uStage++) {
        const uint32_t* t = psDevice->aauStageStates[uStage];
        // A pixel program samples the first stages whatever their operations.
        bDisabled = bPixelProgram ? uStage >= 4
                                  : bDisabled || t[D3DTSS_COLOROP] == D3DTOP_DISABLE || t[D3DTSS_COLOROP] > D3DTOP_LERP;
        // The unit's enables, combiners and coordinate generation stay when made from the
        // same inputs as before; the binding, sampling, arrays and matrix are looked at
        // for every draw (other work binds textures too).
        S_GlStageKey sKey;
        memset(&sKey, 0, sizeof sKey);
        sKey.uFlags = (bDisabled ? 1u : 0u) | (bPixelProgram ? 2u : 0u);
        S_DevRes* psTexture = bDisabled ? nullptr : psDevice->apsTextures[uStage];
        if (!bDisabled) {
            // The unit is selected before the texture's name is asked for, because a first use or
            // a changed texture is uploaded on the spot and binds to the active unit.
            gl.ActiveTexture(GL_TEXTURE0 + uStage);
            memcpy(sKey.auStates, t, sizeof sKey.auStates);
            sKey.psTexture = psTexture;
            // A stage without a texture samples a single white texel. GL runs a unit's combiner
            // only while a texture target is enabled on it, and white leaves a modulation
            // unchanged.
            sKey.uName = psTexture ? TextureName(psDevice, psTexture) : psGl->uWhite;
            sKey.uFactor = psDevice->auRenderStates[D3DRS_TEXTUREFACTOR];
        }
        const bool bSame = (psGl->uStagesKnown & (1u << uStage)) &&
                           memcmp(&sKey, &psGl->asStageKeys[uStage], sizeof sKey) == 0;
        // A disabled stage stores a key of zeros and the flag, which cannot match that of a
        // working stage, so switching it on again sets everything anew.
        psGl->asStageKeys[uStage] = sKey;
        psGl->uStagesKnown |= 1u << uStage;
        // A stage that was off and stays off costs no GL call at all.
        if (bDisabled && bSame) {
            continue;
        }
        // Coordinate arrays are client state with a unit selector of their own, apart from
        // gl.ActiveTexture.
        gl.ClientActiveTexture(GL_TEXTURE0 + uStage);
        if (bDisabled) {
            gl.ActiveTexture(GL_TEXTURE0 + uStage);
            // With both targets off the unit passes the previous colour through, which is what a
            // disabled Direct3D stage does.
            gl.Disable(GL_TEXTURE_2D);
            gl.Disable(GL_TEXTURE_CUBE_MAP);
            gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
            gl.Disable(GL_TEXTURE_GEN_S);
            gl.Disable(GL_TEXTURE_GEN_T);
            gl.Disable(GL_TEXTURE_GEN_R);
            continue;
        }
        const bool bCube = psTexture && psTexture->eKind == RES_CUBE;
        const GLenum eBind = bCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        gl.BindTexture(eBind, sKey.uName);
        // The white texel got its filters when the device was made and needs none of the stage's
        // sampling.
        if (psTexture) {
            ApplySampler(psTexture, eBind, t, psTexture->uLevels);
        }
        // Coordinates: a set of the vertex, or generated in camera space.
        const uint32_t uIndex = t[D3DTSS_TEXCOORDINDEX] & 0xffff;
        // The low half of the state is the number of a coordinate set, the high half tells how
        // coordinates are generated.
        const uint32_t uGenerate = t[D3DTSS_TEXCOORDINDEX] & 0xffff0000u;
        const bool bGenerated = uGenerate != D3DTSS_TCI_PASSTHRU;
        // Sets are two floats each, 8 bytes apart: set 1 of a vertex whose coordinates begin at 16
        // is read from offset 24.
        if (!bGenerated && uIndex < sLayout.uTexCount) {
            gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl.TexCoordPointer(2, GL_FLOAT, (GLsizei)uStride, ArrayAt(uBase, sLayout.uTexCoords + uIndex * 8));
        } else {
            gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
            // The vertex lacks the set that was asked for, so a constant coordinate is used for
            // the whole draw instead of whatever the last one left.
            if (!bGenerated) gl.MultiTexCoord4f(GL_TEXTURE0 + uStage, 0.0f, 0.0f, 0.0f, 1.0f);
        }
        const uint32_t uTransform = t[D3DTSS_TEXTURETRANSFORMFLAGS];
        // Texture matrices belong to the vertex transforms, which pre-transformed vertices bypass.
        // The identity has to be loaded then, or an earlier draw's matrix would stay.
        if (uTransform != D3DTTFF_DISABLE && !bPretransformed) {
            ApplyTextureTransform(psGl, uStage, psDevice->asTransforms[D3DTS_TEXTURE0 + uStage], uTransform,
                                  bGenerated);
        } else {
            LoadMatrix(psGl, kMatrixTexture + (int)uStage, kGlDeviceIdentity);
        }
        if (bSame) {
            continue;
        }
        // If both targets were on, GL would prefer the cube map, so the one not used is switched
        // off first.
        gl.Disable(bCube ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP);
        gl.Enable(eBind);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, afFactor);
        const uint32_t auColour[3] = {t[D3DTSS_COLORARG0], t[D3DTSS_COLORARG1], t[D3DTSS_COLORARG2]};
        const uint32_t auAlpha[3] = {t[D3DTSS_ALPHAARG0], t[D3DTSS_ALPHAARG1], t[D3DTSS_ALPHAARG2]};
        ApplyCombine(CombineOf(t[D3DTSS_COLOROP], auColour, false), false);
        const uint32_t uAlphaOp = t[D3DTSS_ALPHAOP];
        // The colour operation still runs while alpha is disabled, and GL's combiner needs an
        // alpha rule. Selecting the current value hands the previous stage's alpha on.
        if (uAlphaOp == D3DTOP_DISABLE || uAlphaOp > D3DTOP_LERP) {
            const uint32_t auPass[3] = {D3DTA_CURRENT, D3DTA_CURRENT, D3DTA_CURRENT};
            ApplyCombine(CombineOf(D3DTOP_SELECTARG1, auPass, true), true);
        } else {
            ApplyCombine(CombineOf(uAlphaOp, auAlpha, true), true);
        }
        if (bGenerated) {
            // Normals and eye positions have their own modes below; whatever else asks for
            // generation gets the reflection vector.
            GLint iMode = GL_REFLECTION_MAP;
            if (uGenerate == D3DTSS_TCI_CAMERASPACENORMAL) {
                iMode = GL_NORMAL_MAP;
            } else if (uGenerate == D3DTSS_TCI_CAMERASPACEPOSITION) {
                iMode = GL_EYE_LINEAR;
                // Eye planes are taken through the model-view current when they are given.
                LoadMatrix(psGl, kMatrixModelView, kGlDeviceIdentity);
                // Under the identity the three planes pick out x, y and z of the vertex in camera
                // space. ApplyTransforms puts the draw's own model-view back later.
                static const GLfloat kPlanes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
                gl.TexGenfv(GL_S, GL_EYE_PLANE, kPlanes[0]);
                gl.TexGenfv(GL_T, GL_EYE_PLANE, kPlanes[1]);
                gl.TexGenfv(GL_R, GL_EYE_PLANE, kPlanes[2]);
            }
            gl.TexGeni(GL_S, GL_TEXTURE_GEN_MODE, iMode);
            gl.TexGeni(GL_T, GL_TEXTURE_GEN_MODE, iMode);
            gl.TexGeni(GL_R, GL_TEXTURE_GEN_MODE, iMode);
            gl.Enable(GL_TEXTURE_GEN_S);
            gl.Enable(GL_TEXTURE_GEN_T);
            gl.Enable(GL_TEXTURE_GEN_R);
        } else {
            gl.Disable(GL_TEXTURE_GEN_S);
            gl.Disable(GL_TEXTURE_GEN_T);
            gl.Disable(GL_TEXTURE_GEN_R);
        }
    }
    // Leaves unit 0 selected, so that bindings made outside this loop land on a known unit.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.ClientActiveTexture(GL_TEXTURE0);
}

// ---------------------------------------------------------------------------------------
// Hooks

GLenum ModeOf(D3DPRIMITIVETYPE eType) {
    switch (eType) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Pre-transformed positions as homogeneous ones, (x, y, z, 1) / rhw, so that GL's
// perspective-correct interpolation follows rhw as Direct3D's does; and their fog
// coordinates: the eye depth 1 / rhw for table fog, 1 - specular alpha for vertex fog.
bool HomogeneousPositions(S_GlDev* psGl, const S_DevDraw& sDraw, uint32_t uSpecular, bool bTableFog,
                          uint32_t uFirst, uint32_t uLast) {
    // The arrays are indexed by vertex number like the original buffer, so indices need no change.
    // Room is therefore made from 0 to uLast, though just the range in use is filled.
    const uint32_t uCount = uLast + 1;
    if (uCount > psGl->uPositionCapacity) {
        float* pfNew = (float*)realloc(psGl->pfPositions, (size_t)uCount * 4 * sizeof(float));
        if (!pfNew) {
            return false;
        }
        // Stored at once: realloc has freed the old block, so the new pointer must be kept even if
        // the second request fails. The capacity is raised after both succeeded, and a later draw
        // then tries again.
        psGl->pfPositions = pfNew;
        float* pfFog = (float*)realloc(psGl->pfFog, (size_t)uCount * sizeof(float));
        if (!pfFog) {
            return false;
        }
        psGl->pfFog = pfFog;
        psGl->uPositionCapacity = uCount;
    }
    for (uint32_t i = uFirst; i <= uLast; i++) {
        float afIn[4];
        memcpy(afIn, sDraw.pVertices + (size_t)i * sDraw.uStride, sizeof afIn);
        // With rhw = 0.5, w is 2, and x = 100 is passed as 200; GL's division by w brings back
        // 100. A zero, infinite or undefined rhw is replaced by w = 1, which draws the vertex flat
        // in place of spoiling the triangle.
        const float fW = afIn[3] != 0.0f && std::isfinite(afIn[3]) ? 1.0f / afIn[3] : 1.0f;
        float* pfOut = psGl->pfPositions + (size_t)i * 4;
        pfOut[0] = afIn[0] * fW;
        pfOut[1] = afIn[1] * fW;
        pfOut[2] = afIn[2] * fW;
        pfOut[3] = fW;
        float fFog = 0.0f;
        if (bTableFog) {
            fFog = fW;
        } else if (uSpecular != ~0u) {
            // Alpha is the last of the four colour bytes in memory, hence the + 3. An alpha of 255
            // means no fog and gives 0.
            fFog = 1.0f - sDraw.pVertices[(size_t)i * sDraw.uStride + uSpecular + 3] / 255.0f;
        }
        psGl->pfFog[i] = fFog;
    }
    return true;
}

// The fixed-function arrays of a draw; false when they cannot be made. uBase as ArrayAt's.
bool DrawArraysOf(S_DevDevice* psDevice, S_GlDev* psGl, const S_DevDraw& sDraw, uintptr_t uBase,
                  const S_VertexLayout& sLayout, bool bPretransformed, uint32_t uCount) {
    // Vertex and fog arrays are settled first, then each further part is either pointed at or
    // given a constant. The constants matter: GL would otherwise go on with the last value set,
    // which may come from another draw.
    gl.EnableClientState(GL_VERTEX_ARRAY);
    if (bPretransformed) {
        uint32_t uFirst = sDraw.uFirstVertex, uLast = sDraw.uFirstVertex + uCount - 1;
        if (sDraw.pIndices) {
            // The indices are scanned for their range, so that a small draw out of a large buffer
            // converts just the vertices between its lowest and highest index.
            uFirst = UINT32_MAX;
            uLast = 0;
            for (uint32_t i = 0; i < uCount; i++) {
                const uint32_t uIndex = sDraw.uIndexSize == 2 ? ((const uint16_t*)sDraw.pIndices)[i]
                                                              : ((const uint32_t*)sDraw.pIndices)[i];
                uFirst = uIndex < uFirst ? uIndex : uFirst;
                uLast = uIndex > uLast ? uIndex : uLast;
            }
        }
        const bool bTableFog = psDevice->auRenderStates[D3DRS_FOGTABLEMODE] != D3DFOG_NONE;
        if (!HomogeneousPositions(psGl, sDraw, sLayout.uSpecular, bTableFog, uFirst, uLast)) {
            return false;
        }
        // These positions lie in processor memory. GlDraw makes sure no buffer object is bound for
        // them, since GL would then read the pointer as an offset into it.
        gl.VertexPointer(4, GL_FLOAT, 0, psGl->pfPositions);
        gl.EnableClientState(GL_FOG_COORD_ARRAY);
        gl.FogCoordPointer(GL_FLOAT, 0, psGl->pfFog);
    } else {
        // Three floats are read and the stride skips the rest, blend weights included.
        gl.VertexPointer(3, GL_FLOAT, (GLsizei)sDraw.uStride, ArrayAt(uBase, 0));
        gl.DisableClientState(GL_FOG_COORD_ARRAY);
    }
    if (sLayout.uNormal != ~0u) {
        gl.EnableClientState(GL_NORMAL_ARRAY);
        gl.NormalPointer(GL_FLOAT, (GLsizei)sDraw.uStride, ArrayAt(uBase, sLayout.uNormal));
    } else {
        gl.DisableClientState(GL_NORMAL_ARRAY);
        // A zero normal gives no diffuse or specular light, so a lit vertex without a normal keeps
        // its ambient and emissive part.
        gl.Normal3f(0.0f, 0.0f, 0.0f);
    }
    if (sLayout.uDiffuse != ~0u) {
        gl.EnableClientState(GL_COLOR_ARRAY);
        // GL_BGRA in place of a component count makes GL read the bytes in the order of a
        // little-endian Direct3D colour.
        gl.ColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, (GLsizei)sDraw.uStride, ArrayAt(uBase, sLayout.uDiffuse));
    } else {
        gl.DisableClientState(GL_COLOR_ARRAY);
        // Direct3D takes a missing diffuse colour as opaque white, which leaves a texture's colour
        // unchanged under modulation.
        gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (sLayout.uSpecular != ~0u) {
        gl.EnableClientState(GL_SECONDARY_COLOR_ARRAY);
        gl.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, (GLsizei)sDraw.uStride,
                                 ArrayAt(uBase, sLayout.uSpecular));
    } else {
        gl.DisableClientState(GL_SECONDARY_COLOR_ARRAY);
        // Black adds nothing where the secondary colour is summed in.
        gl.SecondaryColor3f(0.0f, 0.0f, 0.0f);
    }
    return true;
}

// Binds a buffer object for vertices or indices, when it is not bound already.
void BindBufferObject(S_GlDev* psGl, GLenum eTarget, GLuint uName) {
    // The remembered name has to be changed along with GL's; code that deletes a buffer object
    // corrects it by hand.
    GLuint& uBound = eTarget == GL_ARRAY_BUFFER ? psGl->uBoundArray : psGl->uBoundElements;
    if (uBound != uName) {
        gl.BindBuffer(eTarget, uName);
        uBound = uName;
    }
}

// The buffer object holding a vertex or index buffer's contents, filled again after a lock;
// 0 to draw from the processor copy. A buffer is copied only at its second draw since its
// last lock, so that one filled anew for every draw (the engine's dynamic rings) is not
// copied twice; a dynamic or locked buffer is never copied.
GLuint BufferObjectOf(S_GlDev* psGl, S_DevRes* psBuffer, GLenum eTarget) {
    if (!psBuffer || psBuffer->uLocks || (psBuffer->uUsage & D3DUSAGE_DYNAMIC)) {
        return 0;
    }
    // The usual path of a static buffer: copied once and unchanged since.
    if (psBuffer->uDrawName && !psBuffer->bDrawCopyNewer) {
        return psBuffer->uDrawName;
    }
    // The first draw after a lock raises the count to 1 and reads the processor copy; the second
    // raises it to 2 and makes the copy that later draws use.
    if (++psBuffer->uDrawUses < 2) {
        return 0;
    }
    if (!psBuffer->uDrawName) {
        gl.GenBuffers(1, &psBuffer->uDrawName);
    }
    BindBufferObject(psGl, eTarget, psBuffer->uDrawName);
    // The whole buffer is sent, not the part this draw reads, so that other draws from it can
    // share the copy.
    gl.BufferData(eTarget, (GLsizeiptr)psBuffer->uBytes, psBuffer->pBits, GL_STATIC_DRAW);
    psBuffer->bDrawCopyNewer = false;
    return psBuffer->uDrawName;
}

// Compiles one stage of a program; 0 with a log line when GL refuses it.
GLuint CompileStage(GLenum eKind, const std::string& sSource) {
    const GLuint uShader = gl.CreateShader(eKind);
    const GLchar* pszSource = sSource.c_str();
    gl.ShaderSource(uShader, 1, &pszSource, nullptr);
    gl.CompileShader(uShader);
    GLint iOk = 0;
    // A failed shader object is deleted here; one that compiled belongs to the caller, who deletes
    // it after linking.
    gl.GetShaderiv(uShader, GL_COMPILE_STATUS, &iOk);
    if (!iOk) {
        char szLog[512] = "";
        gl.GetShaderInfoLog(uShader, sizeof szLog, nullptr, szLog);
        fprintf(stderr, "GL device: a %s program does not compile: %s\n",
                eKind == GL_VERTEX_SHADER ? "vertex" : "pixel", szLog);
        gl.DeleteShader(uShader);
        return 0;
    }
    return uShader;
}

// Links a vertex program, a pixel program or the pair; 0 when GL refuses them.
GLuint LinkProgram(const uint32_t* puVertex, const uint32_t* puDeclaration, uint32_t uConstants,
                   const uint32_t* puPixel, uint32_t uCubeStages) {
    const char* pszFail = getenv(kPlatDeviceEnvFail);
    // A switch for exercising the failure path: with this value set no program links, and draws
    // that need one fail as they would on a driver that refuses it.
    if (pszFail && strcmp(pszFail, "programs") == 0) {
        fprintf(stderr, "GL device: shader programs do not link: told to fail\n");
        return 0;
    }
    GLuint uVertex = 0, uPixel = 0;
    if (puVertex && !(uVertex = CompileStage(GL_VERTEX_SHADER, DevVertexProgramGlsl(puVertex, puDeclaration, uConstants)))) {
        return 0;
    }
    if (puPixel && !(uPixel = CompileStage(GL_FRAGMENT_SHADER, DevPixelProgramGlsl(puPixel, uCubeStages)))) {
        // The vertex stage was already compiled and would be left behind.
        if (uVertex) gl.DeleteShader(uVertex);
        return 0;
    }
    // A program may have one stage alone. The compatibility profile then runs its fixed-function
    // stage for the other half, which is how a pixel program works with ordinary vertices.
    const GLuint uProgram = gl.CreateProgram();
    if (uVertex) {
        gl.AttachShader(uProgram, uVertex);
        char szName[8];
        // Names v0 to v15 are tied to the attribute numbers 0 to 15, so BindAttributes can use a
        // register's number directly. GL takes this into account when linking, so it has to come
        // before.
        for (uint32_t i = 0; i < 16; i++) {
            snprintf(szName, sizeof szName, "v%u", i);
            gl.BindAttribLocation(uProgram, i, szName);
        }
    }
    if (uPixel) gl.AttachShader(uProgram, uPixel);
    gl.LinkProgram(uProgram);
    // GL keeps an attached shader until its program is deleted, so the names can be given back
    // now, whether or not the link succeeded.
    if (uVertex) gl.DeleteShader(uVertex);
    if (uPixel) gl.DeleteShader(uPixel);
    GLint iOk = 0;
    gl.GetProgramiv(uProgram, GL_LINK_STATUS, &iOk);
    if (!iOk) {
        char szLog[512] = "";
        gl.GetProgramInfoLog(uProgram, sizeof szLog, nullptr, szLog);
        fprintf(stderr, "GL device: shader programs do not link: %s\n", szLog);
        gl.DeleteProgram(uProgram);
        return 0;
    }
    return uProgram;
}

// The linked program of the draw's vertex and pixel programs, made on first use; the least
// recently used one makes room. NULL when it cannot be made.
S_GlProgram* ProgramFor(S_DevDevice* psDevice, uint32_t uVertexSlot, uint32_t uPixelSlot, uint32_t uCubeStages) {
    S_GlDev* psGl = GlOf(psDevice);
    // Slot 0 stands for no program on either side and gets serial 0. Pixel handles start at 1 and
    // are stored one place lower.
    const uint32_t uVertexSerial = uVertexSlot ? psDevice->auVertexSerial[uVertexSlot] : 0;
    const uint32_t uPixelSerial = uPixelSlot ? psDevice->auPixelSerial[uPixelSlot - 1] : 0;
    S_GlProgram* psOldest = &psGl->asPrograms[0];
    psGl->uProgramClock++;
    // One pass does both jobs: it looks for the combination and keeps the best place for a new
    // one. A free entry is preferred to a used one, and among used ones the smallest uLastUse
    // wins.
    for (S_GlProgram& sProgram : psGl->asPrograms) {
        if (sProgram.uName && sProgram.uVertexSerial == uVertexSerial && sProgram.uPixelSerial == uPixelSerial &&
            sProgram.uCubeStages == uCubeStages) {
            sProgram.uLastUse = psGl->uProgramClock;
            // A combination that failed before is found like others, but answers NULL without
            // compiling again.
            return sProgram.uName != ~0u ? &sProgram : nullptr;
        }
        if (!sProgram.uName || (psOldest->uName && sProgram.uLastUse < psOldest->uLastUse)) {
            psOldest = &sProgram;
        }
    }
    if (psOldest->uName && psOldest->uName != ~0u) {
        // An entry marked as failed has no GL program to delete, so ~0u is kept away from this
        // call.
        gl.DeleteProgram(psOldest->uName);
        if (psGl->uBoundProgram == psOldest->uName) psGl->uBoundProgram = ~0u;  // bound again before use
    }
    S_GlProgram& s = *psOldest;
    s = {};
    s.uVertexSerial = uVertexSerial;
    s.uPixelSerial = uPixelSerial;
    s.uCubeStages = uCubeStages;
    s.uLastUse = psGl->uProgramClock;
    const uint32_t uConstants = DevCaps(psDevice)->MaxVertexShaderConst < kDevVertexShaderConstants
                                    ? DevCaps(psDevice)->MaxVertexShaderConst
                                    : kDevVertexShaderConstants;
    // The constant count is at least 1 because GLSL does not allow an array of no elements.
    s.uName = LinkProgram(uVertexSlot ? psDevice->apuVertexPrograms[uVertexSlot] : nullptr,
                          uVertexSlot ? psDevice->apuDeclarations[uVertexSlot] : nullptr, uConstants ? uConstants : 1,
                          uPixelSlot ? psDevice->apuPixelPrograms[uPixelSlot - 1] : nullptr, uCubeStages);
    if (!s.uName) {
        // Kept as failed, so that the pair is not compiled again for every draw.
        fprintf(stderr, "GL device: vertex shader %u with pixel shader %u cannot be drawn; their draws fail\n",
                uVertexSlot ? (uVertexSlot << 1) | 1 : 0, uPixelSlot);
        // The serials stay in the entry with this mark. A changed shader gets a new serial, so it
        // is tried afresh.
        s.uName = ~0u;
        return nullptr;
    }
    // Uniforms are set on the program in use, so it is bound here already and recorded as bound
    // for GlDraw.
    gl.UseProgram(s.uName);
    psGl->uBoundProgram = s.uName;
    s.iConstants = gl.GetUniformLocation(s.uName, "c");
    s.iFix = gl.GetUniformLocation(s.uName, "uFix");
    s.iPixelConstants = gl.GetUniformLocation(s.uName, "pc");
    s.iFogMode = gl.GetUniformLocation(s.uName, "uFogMode");
    s.iFogFromDepth = gl.GetUniformLocation(s.uName, "uFogFromDepth");
    char szName[4];
    // Sampler sN reads texture unit N, where ApplyStages puts stage N. A program keeps its sampler
    // settings, so once after linking is enough. Samplers the program does not use have no
    // location and are passed over.
    for (uint32_t i = 0; i < 4; i++) {
        snprintf(szName, sizeof szName, "s%u", i);
        const GLint iSampler = gl.GetUniformLocation(s.uName, szName);
        if (iSampler >= 0) gl.Uniform1i(iSampler, (GLint)i);
    }
    return &s;
}

// The program's constants and the fixed uniforms of its translation.
void ApplyProgramUniforms(S_DevDevice* psDevice, const S_GlProgram& sProgram, bool bVertex, bool bPixel) {
    if (bVertex) {
        // The same limit ProgramFor used when the array was declared, so the upload fits it.
        const uint32_t uCount = DevCaps(psDevice)->MaxVertexShaderConst < kDevVertexShaderConstants
                                    ? DevCaps(psDevice)->MaxVertexShaderConst
                                    : kDevVertexShaderConstants;
        if (sProgram.iConstants >= 0 && uCount) {
            gl.Uniform4fv(sProgram.iConstants, (GLsizei)uCount, &psDevice->aafVertexConstants[0][0]);
        }
        const D3DVIEWPORT8& v = psDevice->sViewport;
        // The half-pixel step of ApplyTransforms for vertices that do not pass through GL's
        // matrices: 0.984375 divided by the viewport's size.
        const GLfloat afFix[4] = {2.0f * kPixelShift / (float)v.Width, 2.0f * kPixelShift / (float)v.Height, 0, 0};
        if (sProgram.iFix >= 0) gl.Uniform4fv(sProgram.iFix, 1, afFix);
    }
    if (bPixel) {
        if (sProgram.iPixelConstants >= 0) {
            gl.Uniform4fv(sProgram.iPixelConstants, (GLsizei)kDevPixelShaderConstants, &psDevice->aafPixelConstants[0][0]);
        }
        const uint32_t* s = psDevice->auRenderStates;
        const uint32_t uMode = s[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? s[D3DRS_FOGTABLEMODE] : s[D3DRS_FOGVERTEXMODE];
        // The translated programs count differently from Direct3D: 0 is no fog, 1 linear, 2
        // exponential and 3 squared exponential. Table fog has precedence here as in
        // ApplyRasterStates.
        const GLint iMode = s[D3DRS_FOGENABLE] && uMode >= D3DFOG_EXP && uMode <= D3DFOG_LINEAR
                                ? (uMode == D3DFOG_LINEAR ? 1 : uMode == D3DFOG_EXP ? 2 : 3)
                                : 0;
        if (sProgram.iFogMode >= 0) gl.Uniform1i(sProgram.iFogMode, iMode);
        // With fixed-function vertices no vertex program supplies the fog, so the pixel program is
        // told to take it from depth.
        if (sProgram.iFogFromDepth >= 0) gl.Uniform1i(sProgram.iFogFromDepth, bVertex ? 0 : 1);
    }
}

// Feeds the declared registers from the draw's vertices as generic attributes.
uint32_t BindAttributes(const uint32_t* puDeclaration, const S_DevDraw& sDraw, uintptr_t uBase) {
    S_DevVertexInput asInputs[kDevMaxDeclarationTokens];
    const uint32_t uInputs = DevDeclarationLayout(puDeclaration, asInputs);
    uint32_t uEnabled = 0;
    for (uint32_t i = 0; i < uInputs; i++) {
        const S_DevVertexInput& sIn = asInputs[i];
        const void* pData = ArrayAt(uBase, sIn.uOffset);
        const GLsizei iStride = (GLsizei)sDraw.uStride;
        switch (sIn.uType) {
        case PDECL_FLOAT1:
        case PDECL_FLOAT2:
        case PDECL_FLOAT3:
        case PDECL_FLOAT4:
            // The float types are numbered from 0 for one component, so adding 1 gives the
            // component count.
            gl.VertexAttribPointer(sIn.uRegister, (GLint)sIn.uType + 1, GL_FLOAT, GL_FALSE, iStride, pData);
            break;
        case PDECL_COLOUR:
            // Colours are scaled to 0..1 and read in Direct3D's byte order. The byte and short
            // types below arrive as whole numbers, 0 to 255 for bytes, as a program that uses them
            // for indices expects.
            gl.VertexAttribPointer(sIn.uRegister, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, iStride, pData);
            break;
        case PDECL_UBYTE4:
            gl.VertexAttribPointer(sIn.uRegister, 4, GL_UNSIGNED_BYTE, GL_FALSE, iStride, pData);
            break;
        default:
            gl.VertexAttribPointer(sIn.uRegister, sIn.uType == PDECL_SHORT2 ? 2 : 4, GL_SHORT, GL_FALSE, iStride, pData);
            break;
        }
        gl.EnableVertexAttribArray(sIn.uRegister);
        uEnabled |= 1u << sIn.uRegister;
    }
    return uEnabled;
}

// ---------------------------------------------------------------------------------------
// Pixel counts (overdraw), kept only while asked for

constexpr GLenum kGlSamplesPassed = 0x8914;
constexpr GLenum kGlFragmentInvocations = 0x82F4;
constexpr GLenum kGlQueryResult = 0x8866;

// One set of counters for the process, with queries in one context at a time. Counting starts at
// the first draw or clear, and ends at a present, a change of section, a clearing of the totals or
// the switching off; the next drawing starts it again.
struct S_GlStatsState {
    bool bOn;
    bool bActive;  // the queries are running
    bool bPipeline;  // the context counts fragments shaded
    SDL_GLContext pContext;  // whose queries these are
    GLuint auQueries[2];
    // Index into sStats.asSections of the section that receives the next results.
    uint32_t uSection;
    uint64_t uStarted;  // processor time at the first drawing counted
    S_PlatGlStats sStats;
    // These entry points are fetched apart from the big list because the device can do without
    // them: a context that lacks them loses the counts and nothing else.
    void(APIENTRY* GenQueries)(GLsizei, GLuint*);
    void(APIENTRY* BeginQuery)(GLenum, GLuint);
    void(APIENTRY* EndQuery)(GLenum);
    void(APIENTRY* GetQueryObjectui64v)(GLuint, GLenum, GLuint64*);
};
S_GlStatsState g_sGlStats;

// Processor time of the whole process, added up over its threads. Time spent sleeping does not
// count, so this is not the duration of a frame.
uint64_t ProcessNanoseconds() {
    timespec sNow;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &sNow);
    return (uint64_t)sNow.tv_sec * 1000000000u + (uint64_t)sNow.tv_nsec;
}

// Starts counting at the first drawing of a frame (or of a section).
void StatsBegin(S_GlDev* psGl) {
    S_GlStatsState& r = g_sGlStats;
    if (!r.bOn || r.bActive) {
        return;
    }
    // Query names are good in one context only, so a device with another context gets new ones.
    if (r.pContext != psGl->pContext) {
        r.GenQueries = (decltype(r.GenQueries))SDL_GL_GetProcAddress("glGenQueries");
        r.BeginQuery = (decltype(r.BeginQuery))SDL_GL_GetProcAddress("glBeginQuery");
        r.EndQuery = (decltype(r.EndQuery))SDL_GL_GetProcAddress("glEndQuery");
        r.GetQueryObjectui64v = (decltype(r.GetQueryObjectui64v))SDL_GL_GetProcAddress("glGetQueryObjectui64v");
        if (!r.GenQueries || !r.BeginQuery || !r.EndQuery || !r.GetQueryObjectui64v) {
            fprintf(stderr, "GL device: no occlusion queries, so no pixel counts\n");
            // Switched off for good, so the lookups and the log line are not repeated at each
            // draw.
            r.bOn = false;
            return;
        }
        r.GenQueries(2, r.auQueries);
        r.bPipeline = HasExtension((const char*)gl.GetString(GL_EXTENSIONS), "GL_ARB_pipeline_statistics_query");
        r.pContext = psGl->pContext;
    }
    r.uStarted = ProcessNanoseconds();
    // GL runs one query of a kind at a time; bActive keeps a second from being started before
    // StatsEnd.
    r.BeginQuery(kGlSamplesPassed, r.auQueries[0]);
    if (r.bPipeline) {
        r.BeginQuery(kGlFragmentInvocations, r.auQueries[1]);
    }
    r.bActive = true;
}

// Ends the running queries and adds what they counted to the totals and the section.
void StatsEnd() {
    S_GlStatsState& r = g_sGlStats;
    if (!r.bActive) {
        return;
    }
    GLuint64 uSamples = 0, uFragments = 0;
    r.EndQuery(kGlSamplesPassed);
    // Asking for the result waits until the graphics processor has finished the drawing counted.
    // Runs with counting on are slower for that reason.
    r.GetQueryObjectui64v(r.auQueries[0], kGlQueryResult, &uSamples);
    if (r.bPipeline) {
        r.EndQuery(kGlFragmentInvocations);
        r.GetQueryObjectui64v(r.auQueries[1], kGlQueryResult, &uFragments);
    }
    r.bActive = false;
    r.sStats.uSamplesPassed += uSamples;
    r.sStats.uFragmentsShaded += uFragments;
    // When no section was named before the first results arrive, they go into one called "frame".
    if (r.sStats.uSections == 0) {
        r.sStats.uSections = 1;
        snprintf(r.sStats.asSections[0].szName, sizeof r.sStats.asSections[0].szName, "%s", "frame");
    }
    r.sStats.asSections[r.uSection].uSamplesPassed += uSamples;
    r.sStats.asSections[r.uSection].uFragmentsShaded += uFragments;
    // The clock is read after the results came in, so processor time used while waiting for them
    // is included.
    r.sStats.asSections[r.uSection].uNanoseconds += ProcessNanoseconds() - r.uStarted;
}

// Puts a draw together in an order that matters: targets first, since they make the context
// current; then raster states, lighting and stages; transforms after those, because lighting and
// generated coordinates use the model-view matrix; program, arrays and the draw itself last.
int32_t GlDraw(S_DevDevice* psDevice, const S_DevDraw* psDraw) {
    S_GlDev* psGl = GlOf(psDevice);
    const S_DevDraw& sDraw = *psDraw;
    // An odd number is a shader handle, slot * 2 + 1, so 7 means slot 3. An even one is a
    // fixed-function vertex format. Slot 0 is kept to mean no program.
    const uint32_t uVertexSlot = (sDraw.uFvf & 1) && (sDraw.uFvf >> 1) < kDevMaxShaders ? sDraw.uFvf >> 1 : 0;
    const bool bVertexProgram = uVertexSlot && psDevice->apuVertexPrograms[uVertexSlot];
    if ((sDraw.uFvf & 1) && !bVertexProgram) {
        if (!psGl->bWarnedShader) {
            fprintf(stderr, "GL device: draws through a vertex declaration without a program are not drawn\n");
            psGl->bWarnedShader = true;
        }
        // The draw is passed over but reported as done, with one log line for the life of the
        // device.
        return D3D_OK;
    }
    // A handle outside the table, or one whose program is gone, counts as no pixel program, and
    // the combiners draw instead.
    const uint32_t uPixelSlot = psDevice->uPixelShader >= 1 && psDevice->uPixelShader <= kDevMaxPixelShaders &&
                                        psDevice->apuPixelPrograms[psDevice->uPixelShader - 1]
                                    ? psDevice->uPixelShader
                                    : 0;
    if (!BindTargets(psDevice)) {
        return D3D_OK;  // the pair of surfaces was refused, with a log line, when attached
    }
    StatsBegin(psGl);
    // A vertex program's handle has no format bits, so a plain position format stands in. It keeps
    // the helpers from seeing a specular colour or pre-transformed vertices that do not exist.
    const uint32_t uFvf = bVertexProgram ? D3DFVF_XYZ : sDraw.uFvf;
    const bool bPretransformed = (uFvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    const S_VertexLayout sLayout = bVertexProgram ? S_VertexLayout{~0u, ~0u, ~0u, ~0u, 0} : LayoutOf(uFvf);
    const uint32_t uCount = DevVerticesOf(sDraw.eType, sDraw.uPrimitives);
    ApplyRasterStates(psDevice, uFvf, bPretransformed);
    if (bVertexProgram) {
        // ApplyLighting sets this switch on each call, so the next fixed-function draw gets its
        // lighting back.
        gl.Disable(GL_LIGHTING);
    } else {
        ApplyLighting(psDevice, uFvf, bPretransformed);
    }
    // Vertices and indices of the buffers drawn again and again come from buffer objects;
    // pre-transformed ones are made homogeneous on the processor.
    const GLuint uVertexObject = bPretransformed ? 0 : BufferObjectOf(psGl, sDraw.psVertexBuffer, GL_ARRAY_BUFFER);
    const GLuint uIndexObject = sDraw.pIndices ? BufferObjectOf(psGl, sDraw.psIndexBuffer, GL_ELEMENT_ARRAY_BUFFER) : 0;
    BindBufferObject(psGl, GL_ARRAY_BUFFER, uVertexObject);
    BindBufferObject(psGl, GL_ELEMENT_ARRAY_BUFFER, uIndexObject);
    // With a buffer object bound GL expects offsets, so the distance from the buffer's start is
    // taken. A draw starting at vertex 100 of 32-byte vertices has a base of 3200. Without one it
    // is the plain address.
    const uintptr_t uBase = uVertexObject ? (uintptr_t)(sDraw.pVertices - sDraw.psVertexBuffer->pBits)
                                          : (uintptr_t)sDraw.pVertices;
    const void* pIndices = uIndexObject ? (const void*)(uintptr_t)((const uint8_t*)sDraw.pIndices -
                                                                    sDraw.psIndexBuffer->pBits)
                                        : sDraw.pIndices;
    ApplyStages(psDevice, sLayout, uBase, sDraw.uStride, bPretransformed, uPixelSlot != 0);
    ApplyTransforms(psDevice, bPretransformed);

    uint32_t uAttributes = 0;
    if (bVertexProgram || uPixelSlot) {
        uint32_t uCubeStages = 0;
        // One bit for each of the first four stages that holds a cube texture; a cube on stage 1
        // alone gives 2. Without a pixel program the loop does not run and the key stays 0.
        for (uint32_t i = 0; uPixelSlot && i < 4; i++) {
            if (psDevice->apsTextures[i] && psDevice->apsTextures[i]->eKind == RES_CUBE) uCubeStages |= 1u << i;
        }
        S_GlProgram* psProgram = ProgramFor(psDevice, bVertexProgram ? uVertexSlot : 0, uPixelSlot, uCubeStages);
        if (!psProgram) {
            return D3DERR_DRIVERINTERNALERROR;  // said when the pair failed to link
        }
        if (psGl->uBoundProgram != psProgram->uName) {
            gl.UseProgram(psProgram->uName);
            psGl->uBoundProgram = psProgram->uName;
        }
        // Must follow gl.UseProgram, since uniforms are written to the program in use.
        ApplyProgramUniforms(psDevice, *psProgram, bVertexProgram, uPixelSlot != 0);
    } else if (psGl->uBoundProgram != 0) {
        gl.UseProgram(0);
        psGl->uBoundProgram = 0;
    }
    if (bVertexProgram) {
        // Arrays left on by a fixed-function draw would still be read, through pointers that may
        // no longer be valid. In the compatibility profile the position array also shares its
        // place with attribute 0.
        gl.DisableClientState(GL_VERTEX_ARRAY);
        gl.DisableClientState(GL_NORMAL_ARRAY);
        gl.DisableClientState(GL_COLOR_ARRAY);
        gl.DisableClientState(GL_SECONDARY_COLOR_ARRAY);
        gl.DisableClientState(GL_FOG_COORD_ARRAY);
        uAttributes = BindAttributes(psDevice->apuDeclarations[uVertexSlot], sDraw, uBase);
    } else {
        if (!DrawArraysOf(psDevice, psGl, sDraw, uBase, sLayout, bPretransformed, uCount)) {
            return D3DERR_OUTOFMEMORY;
        }
    }
    // A declaration that feeds no register leaves nothing to draw from, so nothing is sent.
    if (!bVertexProgram || uAttributes) {
        if (sDraw.pIndices) {
            gl.DrawElements(ModeOf(sDraw.eType), (GLsizei)uCount,
                            sDraw.uIndexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, pIndices);
        } else {
            gl.DrawArrays(ModeOf(sDraw.eType), (GLint)sDraw.uFirstVertex, (GLsizei)uCount);
        }
    }
    // Attribute arrays left on would be read by the next fixed-function draw as well, with this
    // draw's pointers.
    for (uint32_t i = 0; i < 16; i++) {
        if (uAttributes & (1u << i)) gl.DisableVertexAttribArray(i);
    }
    return D3D_OK;
}

// Clears through GL's own clear, limited to one rectangle. The core has cut that rectangle to the
// viewport already, so the viewport need not be set here.
void GlClear(S_DevDevice* psDevice, const D3DRECT* psRect, uint32_t uFlags, uint32_t uColour, float fZ,
             uint32_t uStencil) {
    if (!BindTargets(psDevice)) {
        return;
    }
    StatsBegin(GlOf(psDevice));
    float afColour[4];
    ColourOf(uColour, afColour);
    gl.ClearColor(afColour[0], afColour[1], afColour[2], afColour[3]);
    // Depth outside 0 to 1 is brought to the nearer end, and the stencil value is cut to the eight
    // bits that are stored.
    gl.ClearDepth(fZ < 0.0f ? 0.0 : fZ > 1.0f ? 1.0 : fZ);
    gl.ClearStencil((GLint)(uStencil & 0xff));
    // GL's clear obeys the write masks and Direct3D's does not. Without opening them, a clear
    // after a draw with depth writes off would leave the old depth in place.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.StencilMask(0xff);
    GlOf(psDevice)->bRasterKnown = false;  // the masks are the next draw's to set again
    GLbitfield uMask = 0;
    if (uFlags & D3DCLEAR_TARGET) uMask |= GL_COLOR_BUFFER_BIT;
    if (uFlags & D3DCLEAR_ZBUFFER) uMask |= GL_DEPTH_BUFFER_BIT;
    if (uFlags & D3DCLEAR_STENCIL) uMask |= GL_STENCIL_BUFFER_BIT;
    gl.Enable(GL_SCISSOR_TEST);
    // The rectangle is used without flipping, since row 0 of these surfaces is the top. The test
    // goes off again below because draws do not expect it.
    gl.Scissor(psRect->x1, psRect->y1, psRect->x2 - psRect->x1, psRect->y2 - psRect->y1);
    gl.Clear(uMask);
    gl.Disable(GL_SCISSOR_TEST);
}

// Reads a colour surface's drawn pixels into its processor copy.
void GlBeforeRead(S_DevRes* psSurface) {
    // Nothing to fetch when nothing was drawn since the last read, and nowhere to fetch it from
    // once the device is gone.
    if (!psSurface->bDrawPixelsNewer || !psSurface->psDevice) {
        return;
    }
    S_DevDevice* psDevice = psSurface->psDevice;
    S_GlFormat sFormat;
    GLenum eTarget = GL_TEXTURE_2D;
    GLint iLevel = 0;
    S_DevRes* psTexture = ContainerOf(psSurface, &eTarget, &iLevel);
    const GLuint uName = psTexture ? psTexture->uDrawName : psSurface->uDrawName;
    psSurface->bDrawPixelsNewer = false;
    if (!uName || !GlFormatOf(psSurface->eFormat, &sFormat) || PlatD3DFormatIsCompressed(psSurface->eFormat)) {
        return;
    }
    MakeCurrent(GlOf(psDevice));
    gl.BindTexture(psTexture && psTexture->eKind == RES_CUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, uName);
    // The processor copy has no padding after its rows; at the default alignment GL would leave
    // gaps and write past the end.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL converts from its own storage to the surface's layout, so a 16-bit surface gets 16-bit
    // pixels back although GL holds more.
    gl.GetTexImage(eTarget, iLevel, sFormat.eFormat, sFormat.eType, psSurface->pBits);
}

void GlAfterWrite(S_DevRes* psSurface) {
    // The writer asked for the current pixels first or did not need them; either way the processor
    // copy is now the one that counts.
    psSurface->bDrawPixelsNewer = false;
    if (psSurface->psContainer) {
        // The flag goes to the texture, because UploadTexture sends a texture's levels together. A
        // written level costs an upload of all of them at the next use.
        psSurface->psContainer->bDrawCopyNewer = true;
    } else if (psSurface->uUsage & D3DUSAGE_RENDERTARGET) {
        psSurface->bDrawCopyNewer = true;
    }
}

// Deletes the GL objects of a resource and forgets each cached mention of them. GL hands names out
// again after deletion, so a cache that kept an old name could take a new object for the old one.
void GlFreeResource(S_DevRes* psRes) {
    if ((!psRes->uDrawName && !psRes->uDrawMultiName) || !psRes->psDevice || !GlOf(psRes->psDevice)) {
        return;
    }
    S_GlDev* psGl = GlOf(psRes->psDevice);
    MakeCurrent(psGl);
    // GL itself unbinds a buffer that is deleted, so the remembered bindings go to 0 to match.
    if (psRes->eKind == RES_VERTEXBUFFER || psRes->eKind == RES_INDEXBUFFER) {
        gl.DeleteBuffers(1, &psRes->uDrawName);
        if (psGl->uBoundArray == psRes->uDrawName) psGl->uBoundArray = 0;
        if (psGl->uBoundElements == psRes->uDrawName) psGl->uBoundElements = 0;
        psRes->uDrawName = 0;
        return;
    }
    if (psRes->uDrawMultiName) {
        gl.DeleteRenderbuffers(1, &psRes->uDrawMultiName);
        // With ~0u the next BindTargets attaches again. Otherwise a new renderbuffer given the
        // same number would look attached already.
        if (psGl->uAttachedColour == psRes->uDrawMultiName) psGl->uAttachedColour = ~0u;
        psRes->uDrawMultiName = 0;
    }
    // Depth surfaces hold renderbuffers and other surfaces textures, two separate sets of names.
    // The wrong call would miss this object and might delete an unrelated one with the same
    // number.
    if (psRes->eKind == RES_SURFACE && (psRes->uUsage & D3DUSAGE_DEPTHSTENCIL)) {
        gl.DeleteRenderbuffers(1, &psRes->uDrawName);
        if (psGl->uAttachedDepth == psRes->uDrawName) psGl->uAttachedDepth = ~0u;
    } else {
        gl.DeleteTextures(1, &psRes->uDrawName);
        if (psGl->uAttachedColour == psRes->uDrawName) psGl->uAttachedColour = ~0u;
        // A GL object made later for this record starts with default sampling, so the digest must
        // not claim otherwise.
        psRes->uDrawSampler = 0;
        psGl->uStagesKnown = 0;  // a unit may have held it
    }
    psRes->uDrawName = 0;
}

// Writes the presented frame as a binary PPM, top row first.
void WriteSnapshot(S_DevDevice* psDevice, const char* pszPath) {
    S_GlDev* psGl = GlOf(psDevice);
    S_DevRes* psBack = psDevice->psBackBuffer;
    const uint32_t uPixels = psBack->uWidth * psBack->uHeight;
    // Four bytes a pixel as read and three as written, side by side in one block: 640 x 480 needs
    // 2150400.
    const size_t uBytes = (size_t)uPixels * 7;
    if (uBytes > psGl->uSnapshotBytes) {
        // Freed and allocated anew instead of resized, as the old frame need not be copied. If the
        // allocation fails, the size is set to 0, so the next present tries again.
        free(psGl->pSnapshot);
        psGl->pSnapshot = (uint8_t*)malloc(uBytes);
        psGl->uSnapshotBytes = psGl->pSnapshot ? uBytes : 0;
    }
    uint8_t* pBgra = psGl->pSnapshot;
    uint8_t* pRgb = pBgra ? pBgra + (size_t)uPixels * 4 : nullptr;
    // Written aside and renamed, so that a reader never finds half a frame.
    std::string sPart = std::string(pszPath) + ".part";
    FILE* pFile = pBgra ? fopen(sPart.c_str(), "wb") : nullptr;
    if (pFile) {
        // A multisampled back buffer has been resolved into this texture by GlPresent before the
        // call.
        gl.BindTexture(GL_TEXTURE_2D, psBack->uDrawName);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pBgra);
        for (uint32_t i = 0; i < uPixels; i++) {
            // Swaps blue and red and drops alpha: the file format stores red, green, blue.
            pRgb[i * 3 + 0] = pBgra[i * 4 + 2];
            pRgb[i * 3 + 1] = pBgra[i * 4 + 1];
            pRgb[i * 3 + 2] = pBgra[i * 4 + 0];
        }
        fprintf(pFile, "P6\n%u %u\n255\n", psBack->uWidth, psBack->uHeight);
        const bool bWritten = fwrite(pRgb, 3, uPixels, pFile) == uPixels;
        // The file system may report a full disk only when the last bytes are flushed, so the
        // result of closing counts as well. A file that is not whole is removed and the earlier
        // snapshot stays.
        if (fclose(pFile) == 0 && bWritten) {
            rename(sPart.c_str(), pszPath);
        } else {
            remove(sPart.c_str());
        }
    }
}

// Finishes a frame: ends the counts, resolves samples, writes the snapshot if one is asked for,
// copies the back buffer to the window and swaps.
void GlPresent(S_DevDevice* psDevice) {
    S_GlDev* psGl = GlOf(psDevice);
    MakeCurrent(psGl);
    S_DevRes* psBack = psDevice->psBackBuffer;
    // Makes the texture if nothing has used it yet and uploads a back buffer that was written by
    // the processor.
    const GLuint uColour = TextureName(psDevice, psBack);
    // The queries are closed with the frame they belong to; the first draw or clear of the next
    // one opens them again. A frame without drawing still counts as a frame.
    if (g_sGlStats.bOn && g_sGlStats.pContext == psGl->pContext) {
        StatsEnd();
        g_sGlStats.sStats.uFrames++;
        g_sGlStats.sStats.uScreenPixels += (uint64_t)psBack->uWidth * psBack->uHeight;
    }
    // A blit is cut by the scissor rectangle when the test is on.
    gl.Disable(GL_SCISSOR_TEST);
    if (psBack->uDrawMultiName) {
        // Resolved first: a multisampled source can only be blitted at its own size.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, psGl->uReadFbo);
        gl.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, psBack->uDrawMultiName);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, psGl->uFbo);
        gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uColour, 0);
        // The multisampled depth surface has to come off, since it does not agree with the
        // single-sampled texture now attached for colour.
        gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // uFbo was changed without BindTargets, so both names are forgotten and the next draw
        // attaches its surfaces again.
        psGl->uAttachedColour = psGl->uAttachedDepth = ~0u;
        gl.BlitFramebuffer(0, 0, (GLint)psBack->uWidth, (GLint)psBack->uHeight, 0, 0, (GLint)psBack->uWidth,
                           (GLint)psBack->uHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Read at each present, so the variable can be set or changed while the program runs.
    const char* pszSnapshot = getenv(kPlatDeviceEnvSnapshot);
    if (pszSnapshot && *pszSnapshot) {
        WriteSnapshot(psDevice, pszSnapshot);
    }
    int iWidth = 0, iHeight = 0;
    // Asks for the size in pixels, which on high-density displays differs from the window's size.
    // Full screen keeps the desktop's mode, so a smaller back buffer is stretched here.
    SDL_GL_GetDrawableSize(psGl->pWindow, &iWidth, &iHeight);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, psGl->uReadFbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uColour, 0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size pixels are copied one to one; otherwise they are filtered.
    const bool bSameSize = (uint32_t)iWidth == psBack->uWidth && (uint32_t)iHeight == psBack->uHeight;
    // The back buffer is stored top row first; the window wants its bottom row first.
    gl.BlitFramebuffer(0, 0, (GLint)psBack->uWidth, (GLint)psBack->uHeight, 0, iHeight, iWidth, 0,
                       GL_COLOR_BUFFER_BIT, bSameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(psGl->pWindow);
    // Takes the window's framebuffer and uReadFbo out of both bindings, leaving the drawing
    // framebuffer as the usual state between frames.
    gl.BindFramebuffer(GL_FRAMEBUFFER, psGl->uFbo);
}

void ApplyPresentation(S_DevDevice* psDevice) {
    S_GlDev* psGl = GlOf(psDevice);
    const D3DPRESENT_PARAMETERS& p = psDevice->sParams;
    const bool bVsync = p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC || p.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_ONE;
    // The interval applies to the current context, so the callers make the device's context
    // current first.
    SDL_GL_SetSwapInterval(bVsync ? 1 : 0);
    if (!psGl->bOwnWindow) {
        // The desktop variant covers the screen without changing the display's mode, whatever size
        // the back buffer has.
        SDL_SetWindowFullscreen(psGl->pWindow, p.Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

// Also takes down a device whose creation stopped half way, which is why context, window and state
// are each tested before use.
void GlDestroyDevice(S_DevDevice* psDevice) {
    S_GlDev* psGl = GlOf(psDevice);
    if (!psGl) {
        return;
    }
    if (psGl->pContext) {
        MakeCurrent(psGl);
        if (g_sGlStats.pContext == psGl->pContext) {
            // The queries go with the context.
            StatsEnd();
            g_sGlStats.pContext = nullptr;
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.DeleteFramebuffers(1, &psGl->uFbo);
        gl.DeleteFramebuffers(1, &psGl->uReadFbo);
        gl.DeleteTextures(1, &psGl->uWhite);
        // The context is released from the thread before it is deleted, and it goes before its
        // window.
        SDL_GL_MakeCurrent(psGl->pWindow, nullptr);
        SDL_GL_DeleteContext(psGl->pContext);
    }
    if (psGl->bOwnWindow && psGl->pWindow) {
        SDL_DestroyWindow(psGl->pWindow);
    }
    free(psGl->pfPositions);
    free(psGl->pfFog);
    free(psGl->pSnapshot);
    free(psGl);
    // Hooks called afterwards find NULL through GlOf and leave GL alone.
    psDevice->pDraw = nullptr;
}

int32_t GlCreateDevice(S_DevDevice* psDevice, PlatWindow* hFocus) {
    S_GlDev* psGl = (S_GlDev*)calloc(1, sizeof(S_GlDev));
    if (!psGl) {
        return D3DERR_OUTOFMEMORY;
    }
    // Stored before anything can go wrong, so that GlDestroyDevice finds the state and frees it
    // after a failure further down.
    psDevice->pDraw = psGl;
    // The window named in the presentation parameters has precedence over the focus window.
    PlatWindow* hWindow = psDevice->sParams.hDeviceWindow ? psDevice->sParams.hDeviceWindow : hFocus;
    psGl->pWindow = hWindow ? (SDL_Window*)PlatWindowGetNative(hWindow) : nullptr;
    // Whether a window can show OpenGL is settled when it is created, so one made without the flag
    // is refused.
    if (psGl->pWindow && !(SDL_GetWindowFlags(psGl->pWindow) & SDL_WINDOW_OPENGL)) {
        fprintf(stderr, "GL device: the window cannot show OpenGL\n");
        return D3DERR_NOTAVAILABLE;
    }
    SetContextAttributes();
    if (!psGl->pWindow) {
        // A device with no window of the program's draws into one of its own, never shown.
        psGl->pWindow = SDL_CreateWindow("", 0, 0, (int)psDevice->sParams.BackBufferWidth,
                                         (int)psDevice->sParams.BackBufferHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        psGl->bOwnWindow = true;
    }
    psGl->pContext = psGl->pWindow ? SDL_GL_CreateContext(psGl->pWindow) : nullptr;
    // LoadGl normally returns at once here, since the probe has fetched the table before.
    if (!psGl->pContext || !LoadGl()) {
        fprintf(stderr, "GL device: no OpenGL context for the device (%s)\n", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    // Creating a context leaves it current, but the remaining calls depend on it, so it is made
    // certain.
    MakeCurrent(psGl);
    gl.GenFramebuffers(1, &psGl->uFbo);
    gl.GenFramebuffers(1, &psGl->uReadFbo);
    gl.GenTextures(1, &psGl->uWhite);
    gl.BindTexture(GL_TEXTURE_2D, psGl->uWhite);
    const uint32_t uWhite = 0xffffffffu;
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &uWhite);
    // GL's default minification filter uses mipmaps. This texture has one level, so under the
    // default it would count as incomplete and not be sampled.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The fresh framebuffer has nothing attached, and 0 would mean "no depth surface", so the
    // first BindTargets has to see a difference.
    psGl->uAttachedColour = psGl->uAttachedDepth = ~0u;
    ApplyPresentation(psDevice);
    return D3D_OK;
}

void GlReset(S_DevDevice* psDevice) {
    S_GlDev* psGl = GlOf(psDevice);
    // The implicit surfaces are new after a reset and may have been given the GL names of the old
    // ones.
    psGl->uAttachedColour = psGl->uAttachedDepth = ~0u;
    MakeCurrent(psGl);
    ApplyPresentation(psDevice);
}

int GlWindowLost(S_DevDevice* psDevice) {
    S_GlDev* psGl = GlOf(psDevice);
    // A minimised window counts as lost in full screen alone; a windowed device goes on
    // presenting.
    return psGl && !psDevice->sParams.Windowed && (SDL_GetWindowFlags(psGl->pWindow) & SDL_WINDOW_MINIMIZED) ? 1 : 0;
}

// Direct3D ramps the display only full screen; a window keeps the desktop's gamma.
void GlGammaRamp(S_DevDevice* psDevice) {
    S_GlDev* psGl = GlOf(psDevice);
    if (psGl && !psDevice->sParams.Windowed) {
        const D3DGAMMARAMP& r = psDevice->sGamma;
        SDL_SetWindowGammaRamp(psGl->pWindow, r.red, r.green, r.blue);
    }
}

// Whether the combiners do a stage operation as Direct3D defines it (not an approximation).
bool CombinerDoes(uint32_t uOp, bool bAlpha) {
    switch (uOp) {
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
    case D3DTOP_SUBTRACT:
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDFACTORALPHA:
    case D3DTOP_BLENDCURRENTALPHA:
    case D3DTOP_LERP:
        return true;
    case D3DTOP_MULTIPLYADD:
        return g_sProbe.bCombine3;
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        return g_sProbe.bCombine3 && !bAlpha;
    case D3DTOP_DOTPRODUCT3:
        // On the alpha side CombineOf has no dot product to offer.
        return !bAlpha;
    default:
        return false;
    }
}

// The arguments an operation reads must be ones the combiners have: no temporary register,
// and no specular colour apart from the diffuse one.
bool CombinerHasArgs(uint32_t uOp, const uint32_t auArgs[3]) {
    // Diffuse, current, texture and factor are the sources 0 to 3; specular and the temporary
    // register have higher numbers. The mask ignores the modifier flags.
    const auto Has = [](uint32_t uArg) { return (uArg & 0xf) <= D3DTA_TFACTOR; };
    // These two operations read a third argument. For the others a leftover in ARG0 is no reason
    // to refuse.
    const bool bArg0 = uOp == D3DTOP_MULTIPLYADD || uOp == D3DTOP_LERP;
    return (uOp == D3DTOP_SELECTARG2 || Has(auArgs[1])) && (uOp == D3DTOP_SELECTARG1 || Has(auArgs[2])) &&
           (!bArg0 || Has(auArgs[0]));
}

// One pass for the stage chain the combiners can draw as set; the others are refused as
// Direct3D's validation refuses them.
int32_t GlValidate(S_DevDevice* psDevice, uint32_t* puPasses) {
    const uint32_t uUnits = DevCaps(psDevice)->MaxTextureBlendStages < D3DTSS_STAGES
                                ? DevCaps(psDevice)->MaxTextureBlendStages
                                : D3DTSS_STAGES;
    // Runs past the units the device has, so that a chain longer than the caps allow is noticed
    // and refused instead of being cut short. The first disabled stage ends the chain.
    for (uint32_t uStage = 0; uStage < D3DTSS_STAGES; uStage++) {
        const uint32_t* t = psDevice->aauStageStates[uStage];
        if (t[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            break;
        }
        if (uStage >= uUnits) {
            return D3DERR_TOOMANYOPERATIONS;
        }
        const uint32_t auColour[3] = {t[D3DTSS_COLORARG0], t[D3DTSS_COLORARG1], t[D3DTSS_COLORARG2]};
        const uint32_t auAlpha[3] = {t[D3DTSS_ALPHAARG0], t[D3DTSS_ALPHAARG1], t[D3DTSS_ALPHAARG2]};
        if (!CombinerDoes(t[D3DTSS_COLOROP], false) || !CombinerHasArgs(t[D3DTSS_COLOROP], auColour) ||
            (t[D3DTSS_RESULTARG] & 0xf) != D3DTA_CURRENT) {
            return D3DERR_UNSUPPORTEDCOLOROPERATION;
        }
        // A disabled alpha operation is fine, since ApplyStages then hands the current alpha on.
        if (t[D3DTSS_ALPHAOP] != D3DTOP_DISABLE &&
            (!CombinerDoes(t[D3DTSS_ALPHAOP], true) || !CombinerHasArgs(t[D3DTSS_ALPHAOP], auAlpha))) {
            return D3DERR_UNSUPPORTEDALPHAOPERATION;
        }
    }
    *puPasses = 1;
    return D3D_OK;
}

// Filled by position, so the order here must be that of the members of S_DevDrawHooks.
const S_DevDrawHooks g_sGlHooks = {
    GlCreateDevice, GlDestroyDevice, GlFreeResource, GlBeforeRead, GlAfterWrite, GlClear,
    GlDraw,         GlPresent,       GlReset,        GlWindowLost, GlGammaRamp, GlValidate,
    GlLowerConfig,
};

}  // namespace

// Starts video, holds the library, probes the context, and then makes the adapter object with this
// device's hooks and the display's facts. NULL means OpenGL cannot be used here.
IDirect3D8* PlatGlDeviceCreate(int bFailDevice) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "GL device: no video (%s)\n", SDL_GetError());
        return nullptr;
    }
    static bool s_bLibraryHeld = false;
    if (!s_bLibraryHeld) {
        // Held for the life of the program: the entry points fetched stay valid, and the
        // driver is not unloaded when the last GL window closes.
        s_bLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    }
    ProbeContext();
    if (!g_sProbe.bUsable) {
        // Gives back the reference on the video subsystem taken above, so a failed attempt leaves
        // SDL as it was.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    IDirect3D8* psD3D = DevCreateAdapter(bFailDevice, &g_sGlHooks);
    if (psD3D) {
        // The public record is the first member of S_DevD3D, so a pointer to one is a pointer to
        // the other.
        S_DevD3D* psRecord = reinterpret_cast<S_DevD3D*>(psD3D);
        FillDisplay(&psRecord->sDisplay);
        psRecord->bOwnDisplay = true;
    }
    return psD3D;
}

void PlatGlDeviceStatsEnable(int bOn) {
    g_sGlStats.bOn = bOn != 0;
    // Switching off in the middle of a frame still books what was counted up to here.
    if (!g_sGlStats.bOn && g_sGlStats.bActive) {
        StatsEnd();
    }
}

void PlatGlDeviceStatsClear(void) {
    // The running queries are ended first. Their results go into the totals that are wiped next,
    // and drawing after this starts from zero.
    if (g_sGlStats.bActive) {
        StatsEnd();
    }
    g_sGlStats.sStats = S_PlatGlStats{};
    g_sGlStats.uSection = 0;
}

// From here on the counts go to the named section. A name used before is found again and its
// totals continue, so a part drawn in every frame adds up over the run.
void PlatGlDeviceStatsSection(const char* pszName) {
    S_GlStatsState& r = g_sGlStats;
    if (!r.bOn) {
        return;
    }
    // What was drawn so far belongs to the section that was current, so it is booked before
    // uSection changes.
    StatsEnd();
    uint32_t i = 0;
    while (i < r.sStats.uSections && strcmp(r.sStats.asSections[i].szName, pszName) != 0) {
        i++;
    }
    if (i == r.sStats.uSections) {
        if (i == kPlatGlStatsSections) {
            // When the table is full, the last section takes in the counts of further names and
            // keeps its own name.
            i = kPlatGlStatsSections - 1;
        } else {
            snprintf(r.sStats.asSections[i].szName, sizeof r.sStats.asSections[i].szName, "%s", pszName);
            r.sStats.uSections++;
        }
    }
    r.uSection = i;
}

// Hands out what has been booked so far; drawing counted by queries still running appears after
// the next present or change of section.
void PlatGlDeviceGetStats(S_PlatGlStats* psStats) {
    *psStats = g_sGlStats.sStats;
}
