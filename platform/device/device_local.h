// Private to the device layer. Both devices share one core (core.cpp): the records, the
// checks every call makes, the call log, the statistics and the fault injection. A device
// that draws hooks into the core through S_DevDrawHooks; the null device has no hooks.
#pragma once

#include "platform/device/device.h"

struct S_DevDrawHooks;

// ---------------------------------------------------------------------------------------
// Records of the core

struct S_DevDevice;

enum E_DevResKind { RES_SURFACE, RES_TEXTURE, RES_CUBE, RES_VERTEXBUFFER, RES_INDEXBUFFER };

// One record for every kind of resource; its head is the public record, so a pointer to
// either is a pointer to both.
struct S_DevRes {
    IDirect3DResource8 sHead;
    E_DevResKind eKind;
    uint32_t uRefs;
    S_DevDevice* psDevice;  // NULL once the device is gone
    S_DevRes* psContainer;  // a texture's level surface: its texture
    S_DevRes* psNext;       // the device's list of top-level resources
    S_DevRes* psPrev;
    D3DPOOL ePool;
    uint32_t uUsage;
    D3DFORMAT eFormat;
    bool bImplicit;  // the device's own back buffer or depth-stencil surface
    bool bCounted;   // counted among the live resources
    uint32_t uBudgetBytes;
    // Surfaces
    uint32_t uWidth, uHeight, uPitch, uBytes;
    D3DMULTISAMPLE_TYPE eSamples;
    uint8_t* pBits;  // the processor copy, rows top-down at uPitch
    bool bLocked;
    // Textures: uFaces * uLevels level surfaces, face-major
    uint32_t uLevels, uFaces;
    S_DevRes** apsLevels;
    // Buffers
    uint32_t uFvf;
    uint32_t uLocks;
    // Index buffers: the largest index in the whole buffer, known while bMaxIndexKnown (no
    // lock since it was found); it is looked for at the second draw after a lock.
    uint32_t uMaxIndex;
    uint32_t uIndexDraws;
    bool bMaxIndexKnown;
    // What a drawing device keeps for the resource (object names, which copy is newer).
    uint32_t uDrawName;      // texture, or renderbuffer for depth-stencil surfaces
    uint32_t uDrawMultiName; // a multisampled colour surface's renderbuffer (uDrawName resolves it)
    uint32_t uDrawPalette;   // the stamp of the palette a P8 texture was expanded through
    uint32_t uDrawUses;      // buffers: draws from the processor copy since it was last locked
    uint64_t uDrawSampler;   // textures: a digest of the sampling last set on the GL object, 0: none
    bool bDrawCopyNewer;     // the processor copy changed since the last upload
    bool bDrawPixelsNewer;   // drawing changed the pixels since the last read-back
};
static_assert(offsetof(S_DevRes, sHead) == 0, "the public record heads the resource");

struct S_DevLight {
    D3DLIGHT8 sLight;
    int32_t bEnabled;
    bool bSet;
};

// No surface of any device is wider or taller than this, its own back buffer included;
// surfaces made by a caller stop at the device's maximum texture size.
constexpr uint32_t kDevMaxSurfaceEdge = 16384;
constexpr uint32_t kDevMaxShaders = 4096;
constexpr uint32_t kDevMaxPixelShaders = 64;
constexpr uint32_t kDevMaxPixelShaderTokens = 4096;
constexpr uint32_t kDevPixelShaderConstants = 8;
constexpr uint32_t kDevVertexShaderConstants = 256;  // the most a device may report
constexpr uint32_t kDevMaxDeclarationTokens = 64;
constexpr uint32_t kDevMaxVertexShaderTokens = 4096;

// Tokens of a program of the layer's assembly up to and with its end token, checked
// instruction by instruction (known operations, their operand counts, register files and
// numbers the kind of program has); 0 for a malformed program.
uint32_t DevShaderProgramTokens(const uint32_t* puProgram, bool bPixel);
// Tokens of a vertex declaration up to and with its end token; 0 when malformed.
uint32_t DevDeclarationTokens(const uint32_t* puDeclaration);
// Bytes of one vertex a checked declaration reads from its stream.
uint32_t DevDeclarationVertexSize(const uint32_t* puDeclaration);

// The display facts of one adapter object: SDL's for a drawing device, the configuration's
// for the null device.
struct S_DevD3D {
    IDirect3D8 sHead;
    uint32_t uRefs;
    bool bFailDevice;
    const S_DevDrawHooks* psHooks;  // NULL for the null device
    bool bOwnDisplay;               // sDisplay holds adapter 0's identifier and modes
    S_PlatNullAdapter sDisplay;     // its caps are refreshed from sConfig on every use
    // A drawing device's own configuration: the shared one lowered to what the device can
    // do, made again when the shared one changes (the null device answers the shared one).
    S_PlatNullDeviceConfig sConfig;
    uint32_t uConfigStamp;  // of the shared configuration sConfig was made from; 0: none yet
};

struct S_DevDevice {
    IDirect3DDevice8 sHead;
    uint32_t uRefs;
    S_DevD3D* psD3D;
    uint32_t uAdapter;
    uint32_t uBehaviour;
    D3DPRESENT_PARAMETERS sParams;
    S_DevRes* psBackBuffer;
    S_DevRes* psAutoDepth;
    S_DevRes* psRenderTarget;  // a reference is held
    S_DevRes* psDepthStencil;  // a reference is held, or NULL
    S_DevRes* psResources;     // top-level resources made by this device
    uint32_t uBudgetUsed;
    bool bInScene;
    uint32_t auRenderStates[D3DRS_COUNT];
    uint32_t aauStageStates[D3DTSS_STAGES][D3DTSS_COUNT];
    D3DMATRIX asTransforms[D3DTS_COUNT];
    D3DVIEWPORT8 sViewport;
    D3DMATERIAL8 sMaterial;
    S_DevLight* pasLights;
    uint32_t uLightCount;
    S_DevRes* apsTextures[D3DTSS_STAGES];
    S_DevRes* psStream;
    uint32_t uStride;
    S_DevRes* psIndices;
    uint32_t uBaseVertex;
    uint32_t uVertexShader;
    uint32_t uPixelShader;
    bool abShaderLive[kDevMaxShaders];
    uint32_t* apuDeclarations[kDevMaxShaders];  // a live handle's declaration and program
    uint32_t* apuVertexPrograms[kDevMaxShaders];  // NULL: a declaration for fixed function
    uint32_t auVertexSerial[kDevMaxShaders];      // new for every shader made
    uint32_t auPixelSerial[kDevMaxPixelShaders];
    uint32_t uShaderSerial;
    float aafVertexConstants[kDevVertexShaderConstants][4];
    float aafPixelConstants[kDevPixelShaderConstants][4];
    uint32_t* apuPixelPrograms[kDevMaxPixelShaders];  // handle h kept at h - 1, NULL when free
    uint32_t auPixelProgramTokens[kDevMaxPixelShaders];
    // uPalettes * 256 entries: the palettes up to the highest one written, grown as they are
    // written (a game writes a handful of the 65536 it may name).
    D3DPALETTEENTRY* pasPalettes;
    // Each palette's stamp from the last write to it, 0 for one never written; stamps are
    // unique across palettes, so a P8 texture expanded through one palette knows whether the
    // current palette is still the one it was expanded with.
    uint32_t* puPaletteStamps;
    uint32_t uPalettes;  // how many palettes both arrays hold
    uint32_t uCurrentPalette;
    uint32_t uPaletteSerial;  // the last stamp given
    D3DGAMMARAMP sGamma;
    void* pDraw;  // the drawing device's own state
};

// ---------------------------------------------------------------------------------------
// What a drawing device is told

// One draw, checked: every vertex it reads lies inside pVertices (uVertexCount vertices
// from pVertices), every index inside pIndices.
struct S_DevDraw {
    D3DPRIMITIVETYPE eType;
    uint32_t uPrimitives;
    uint32_t uFvf;
    const uint8_t* pVertices;  // vertex 0 of the draw (base vertex applied)
    uint32_t uStride;
    uint32_t uVertexCount;     // vertices readable from pVertices
    uint32_t uFirstVertex;     // non-indexed draws: the first vertex drawn
    const void* pIndices;      // NULL for non-indexed draws; at the first index drawn
    uint32_t uIndexSize;       // 2 or 4
    S_DevRes* psVertexBuffer;  // the buffers pVertices and pIndices lie in; NULL for user memory
    S_DevRes* psIndexBuffer;
};

struct S_DevDrawHooks {
    // After the core made the device (its back buffer and depth surface included). A
    // failure frees the device again and CreateDevice answers D3DERR_NOTAVAILABLE.
    int32_t (*CreateDevice)(S_DevDevice* psDevice, PlatWindow* hFocus);
    // Before the core frees the device's records.
    void (*DestroyDevice)(S_DevDevice* psDevice);
    // A surface, texture or buffer is about to be freed.
    void (*FreeResource)(S_DevRes* psRes);
    // The processor copy of a surface is about to be read (a lock, a copy's source).
    void (*BeforeRead)(S_DevRes* psSurface);
    // The processor copy of a surface (or a texture level) was written.
    void (*AfterWrite)(S_DevRes* psSurface);
    // One rectangle of a clear, already inside the viewport.
    void (*Clear)(S_DevDevice* psDevice, const D3DRECT* psRect, uint32_t uFlags, uint32_t uColour, float fZ,
                  uint32_t uStencil);
    // D3D_OK, or a failure the draw call answers (with a log line of the device's own).
    int32_t (*Draw)(S_DevDevice* psDevice, const S_DevDraw* psDraw);
    void (*Present)(S_DevDevice* psDevice);
    // After a successful reset: new implicit surfaces, default states.
    void (*Reset)(S_DevDevice* psDevice);
    // 1 while the device cannot show anything (a full-screen device's window minimised).
    int (*WindowLost)(S_DevDevice* psDevice);
    // The device's gamma ramp changed.
    void (*GammaRamp)(S_DevDevice* psDevice);
    // ValidateDevice: whether the current stage states can be drawn in one pass (D3D_OK
    // with the passes, or the refusal).
    int32_t (*Validate)(S_DevDevice* psDevice, uint32_t* puPasses);
    // Lowers a copy of the shared configuration to what the device can honour; bReport: the
    // adapter object's first copy, whose lowered entries are worth a log line.
    void (*LowerConfig)(S_PlatNullDeviceConfig* psConfig, int bReport);
};

// A new adapter object of the core. psHooks NULL: the null device.
IDirect3D8* DevCreateAdapter(int bFailDevice, const S_DevDrawHooks* psHooks);
// Adapter 0's caps as this adapter object answers them (the profile, lowered where a
// drawing device cannot honour an entry).
const D3DCAPS8* DevCaps(const S_DevDevice* psDevice);
// Vertices (or indices) a draw of this many primitives reads.
uint32_t DevVerticesOf(D3DPRIMITIVETYPE eType, uint32_t uPrimitives);
// Level surface of a texture or cube texture, or NULL.
S_DevRes* DevLevel(S_DevRes* psRes, uint32_t uFace, uint32_t uLevel);

// Decodes a DXT1 to DXT5 surface of uWidth x uHeight texels into bytes R, G, B, A, rows
// top-down; 0 for another format.
int DevDecodeDxt(D3DFORMAT eFormat, const uint8_t* pBlocks, uint32_t uWidth, uint32_t uHeight, uint8_t* pRgba);

// The OpenGL adapter object, or NULL when no OpenGL context can be made.
IDirect3D8* PlatGlDeviceCreate(int bFailDevice);
// The null adapter object; bFailDevice makes its CreateDevice fail.
IDirect3D8* PlatNullDeviceCreate(int bFailDevice);
