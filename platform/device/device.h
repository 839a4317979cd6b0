// The graphics device layer: a Direct3D-8-shaped adapter object and device that the engine's
// driver talks to. The objects are plain records whose first field points at a table of
// functions, so an implementation is a set of tables. Two devices fill them over one shared
// core (the checks, the processor copy behind every resource, the call log, the fault
// injection): the null device, headless, and the OpenGL device, which draws every call
// for real into the window through SDL. Both answer every query from one capability
// profile, so the same calls give the same answers on either. Callers never know which
// one they hold.
//
// Calls look like:   psD3D->pFuncs->GetAdapterCount(psD3D)
//
// Results are D3D_OK (0) or one of the negative D3DERR_ codes. All numeric values of states,
// formats and flags are this layer's own; only their names follow the driver's vocabulary.
// Everything here runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatWindow;  // platform/os

// ---------------------------------------------------------------------------------------
// Results

constexpr int32_t D3D_OK = 0;
constexpr int32_t D3DERR_INVALIDCALL = (int32_t)0x88760001u;
constexpr int32_t D3DERR_NOTAVAILABLE = (int32_t)0x88760002u;
constexpr int32_t D3DERR_OUTOFVIDEOMEMORY = (int32_t)0x88760003u;
constexpr int32_t D3DERR_DEVICELOST = (int32_t)0x88760004u;
constexpr int32_t D3DERR_DEVICENOTRESET = (int32_t)0x88760005u;
constexpr int32_t D3DERR_NOTFOUND = (int32_t)0x88760006u;
constexpr int32_t D3DERR_DRIVERINTERNALERROR = (int32_t)0x88760007u;
constexpr int32_t D3DERR_WRONGTEXTUREFORMAT = (int32_t)0x88760008u;
constexpr int32_t D3DERR_UNSUPPORTEDCOLOROPERATION = (int32_t)0x88760009u;
constexpr int32_t D3DERR_UNSUPPORTEDALPHAOPERATION = (int32_t)0x8876000Au;
constexpr int32_t D3DERR_TOOMANYOPERATIONS = (int32_t)0x8876000Bu;
constexpr int32_t D3DERR_OUTOFMEMORY = (int32_t)0x8876000Cu;

inline bool D3DSucceeded(int32_t iResult) { return iResult >= 0; }
inline bool D3DFailed(int32_t iResult) { return iResult < 0; }

// The version number the engine asks for; any other value is refused.
constexpr uint32_t D3D_SDK_VERSION = 220;

// ---------------------------------------------------------------------------------------
// Pixel, depth, index and vertex-data formats

constexpr uint32_t D3DMakeFourCC(char a, char b, char c, char d) {
    return (uint32_t)(uint8_t)a | ((uint32_t)(uint8_t)b << 8) | ((uint32_t)(uint8_t)c << 16) |
           ((uint32_t)(uint8_t)d << 24);
}

// Colour formats name their channels from the most significant bit down; a pixel is one
// little-endian word of the format's size (A8R8G8B8 is the bytes B, G, R, A in memory).
enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 1,
    D3DFMT_A8R8G8B8 = 2,
    D3DFMT_X8R8G8B8 = 3,
    D3DFMT_R5G6B5 = 4,
    D3DFMT_X1R5G5B5 = 5,
    D3DFMT_A1R5G5B5 = 6,
    D3DFMT_A4R4G4B4 = 7,
    D3DFMT_R3G3B2 = 8,
    D3DFMT_A8 = 9,
    D3DFMT_A8R3G3B2 = 10,
    D3DFMT_X4R4G4B4 = 11,
    D3DFMT_A2B10G10R10 = 12,
    D3DFMT_G16R16 = 13,
    D3DFMT_A8P8 = 14,
    D3DFMT_P8 = 15,
    D3DFMT_L8 = 16,
    D3DFMT_A8L8 = 17,
    D3DFMT_A4L4 = 18,
    D3DFMT_V8U8 = 19,
    D3DFMT_L6V5U5 = 20,
    D3DFMT_X8L8V8U8 = 21,
    D3DFMT_Q8W8V8U8 = 22,
    D3DFMT_V16U16 = 23,
    D3DFMT_W11V11U10 = 24,
    D3DFMT_A2W10V10U10 = 25,
    D3DFMT_D16_LOCKABLE = 40,
    D3DFMT_D32 = 41,
    D3DFMT_D15S1 = 42,
    D3DFMT_D24S8 = 43,
    D3DFMT_D16 = 44,
    D3DFMT_D24X8 = 45,
    D3DFMT_D24X4S4 = 46,
    D3DFMT_VERTEXDATA = 60,
    D3DFMT_INDEX16 = 61,
    D3DFMT_INDEX32 = 62,
    // Compressed and video formats carry their four-character codes.
    D3DFMT_UYVY = D3DMakeFourCC('U', 'Y', 'V', 'Y'),
    D3DFMT_YUY2 = D3DMakeFourCC('Y', 'U', 'Y', '2'),
    D3DFMT_DXT1 = D3DMakeFourCC('D', 'X', 'T', '1'),
    D3DFMT_DXT2 = D3DMakeFourCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = D3DMakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = D3DMakeFourCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = D3DMakeFourCC('D', 'X', 'T', '5'),
    D3DFMT_FORCE_DWORD = 0x7fffffff
};

// Bits per pixel of a format (DXT1 4, DXT2 to DXT5 8), 0 for formats without a pixel size.
uint32_t PlatD3DFormatBitsPerPixel(D3DFORMAT eFormat);
// 1 for the four-by-four block formats DXT1 to DXT5.
int PlatD3DFormatIsCompressed(D3DFORMAT eFormat);
// 1 for the depth and depth-stencil formats; *puStencilBits gets the stencil width.
int PlatD3DFormatIsDepth(D3DFORMAT eFormat, uint32_t* puStencilBits);
// Bytes in one row of a surface of this format and width (rows of blocks for DXT), in 64
// bits so that no size wraps.
uint64_t PlatD3DFormatPitch(D3DFORMAT eFormat, uint32_t uWidth);
// Bytes of a whole surface of this format and size.
uint64_t PlatD3DFormatSurfaceSize(D3DFORMAT eFormat, uint32_t uWidth, uint32_t uHeight);
// The format's name ("D3DFMT_X8R8G8B8"), or "" for a value this layer does not name.
const char* PlatD3DFormatName(D3DFORMAT eFormat);

// ---------------------------------------------------------------------------------------
// Enumerations of the device

enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

enum D3DRESOURCETYPE : uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7
};

// Where a resource lives. Default-pool resources are lost with the device and must all be
// released before Reset; managed resources keep their contents across a reset.
enum D3DPOOL : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3
};

// Usage bits of resources.
constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t D3DUSAGE_WRITEONLY = 0x8;
constexpr uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
constexpr uint32_t D3DUSAGE_DONOTCLIP = 0x20;
constexpr uint32_t D3DUSAGE_POINTS = 0x40;
constexpr uint32_t D3DUSAGE_RTPATCHES = 0x80;
constexpr uint32_t D3DUSAGE_NPATCHES = 0x100;
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x200;

// Lock bits.
constexpr uint32_t D3DLOCK_READONLY = 0x10;
constexpr uint32_t D3DLOCK_NOSYSLOCK = 0x800;
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;
constexpr uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

enum D3DMULTISAMPLE_TYPE : uint32_t {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_3_SAMPLES = 3,
    D3DMULTISAMPLE_4_SAMPLES = 4,
    D3DMULTISAMPLE_5_SAMPLES = 5,
    D3DMULTISAMPLE_6_SAMPLES = 6,
    D3DMULTISAMPLE_7_SAMPLES = 7,
    D3DMULTISAMPLE_8_SAMPLES = 8,
    D3DMULTISAMPLE_9_SAMPLES = 9,
    D3DMULTISAMPLE_10_SAMPLES = 10,
    D3DMULTISAMPLE_11_SAMPLES = 11,
    D3DMULTISAMPLE_12_SAMPLES = 12,
    D3DMULTISAMPLE_13_SAMPLES = 13,
    D3DMULTISAMPLE_14_SAMPLES = 14,
    D3DMULTISAMPLE_15_SAMPLES = 15,
    D3DMULTISAMPLE_16_SAMPLES = 16
};

enum D3DSWAPEFFECT : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4
};

constexpr uint32_t D3DPRESENT_RATE_DEFAULT = 0;
constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x1;
constexpr uint32_t D3DPRESENT_INTERVAL_TWO = 0x2;
constexpr uint32_t D3DPRESENT_INTERVAL_THREE = 0x4;
constexpr uint32_t D3DPRESENT_INTERVAL_FOUR = 0x8;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Behaviour bits of CreateDevice: exactly one of the three vertex-processing bits.
constexpr uint32_t D3DCREATE_FPU_PRESERVE = 0x2;
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x4;
constexpr uint32_t D3DCREATE_PUREDEVICE = 0x10;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

// GetAdapterIdentifier: skip the (slow) driver-certification query.
constexpr uint32_t D3DENUM_NO_WHQL_LEVEL = 0x2;

constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6
};

enum D3DBACKBUFFER_TYPE : uint32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

enum D3DCUBEMAP_FACES : uint32_t {
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5
};

// Transform slots: the view, the projection, eight texture transforms and the world.
enum D3DTRANSFORMSTATETYPE : uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE1 = 17,
    D3DTS_TEXTURE2 = 18,
    D3DTS_TEXTURE3 = 19,
    D3DTS_TEXTURE4 = 20,
    D3DTS_TEXTURE5 = 21,
    D3DTS_TEXTURE6 = 22,
    D3DTS_TEXTURE7 = 23,
    D3DTS_WORLD = 256
};
constexpr uint32_t D3DTS_COUNT = 260;  // slots 0 to 259

// Render states, all below D3DRS_COUNT so that callers may index arrays with them.
enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_LINEPATTERN = 10,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_ZVISIBLE = 30,
    D3DRS_FOGCOLOR = 34,
    D3DRS_FOGTABLEMODE = 35,
    D3DRS_FOGSTART = 36,
    D3DRS_FOGEND = 37,
    D3DRS_FOGDENSITY = 38,
    D3DRS_EDGEANTIALIAS = 40,
    D3DRS_ZBIAS = 47,
    D3DRS_RANGEFOGENABLE = 48,
    D3DRS_STENCILENABLE = 52,
    D3DRS_STENCILFAIL = 53,
    D3DRS_STENCILZFAIL = 54,
    D3DRS_STENCILPASS = 55,
    D3DRS_STENCILFUNC = 56,
    D3DRS_STENCILREF = 57,
    D3DRS_STENCILMASK = 58,
    D3DRS_STENCILWRITEMASK = 59,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_WRAP0 = 128,
    D3DRS_WRAP1 = 129,
    D3DRS_WRAP2 = 130,
    D3DRS_WRAP3 = 131,
    D3DRS_WRAP4 = 132,
    D3DRS_WRAP5 = 133,
    D3DRS_WRAP6 = 134,
    D3DRS_WRAP7 = 135,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_FOGVERTEXMODE = 140,
    D3DRS_COLORVERTEX = 141,
    D3DRS_LOCALVIEWER = 142,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_SPECULARMATERIALSOURCE = 146,
    D3DRS_AMBIENTMATERIALSOURCE = 147,
    D3DRS_EMISSIVEMATERIALSOURCE = 148,
    D3DRS_VERTEXBLEND = 151,
    D3DRS_CLIPPLANEENABLE = 152,
    D3DRS_SOFTWAREVERTEXPROCESSING = 153,
    D3DRS_POINTSIZE = 154,
    D3DRS_POINTSIZE_MIN = 155,
    D3DRS_POINTSPRITEENABLE = 156,
    D3DRS_POINTSCALEENABLE = 157,
    D3DRS_POINTSCALE_A = 158,
    D3DRS_POINTSCALE_B = 159,
    D3DRS_POINTSCALE_C = 160,
    D3DRS_MULTISAMPLEANTIALIAS = 161,
    D3DRS_MULTISAMPLEMASK = 162,
    D3DRS_PATCHEDGESTYLE = 163,
    D3DRS_PATCHSEGMENTS = 164,
    D3DRS_DEBUGMONITORTOKEN = 165,
    D3DRS_POINTSIZE_MAX = 166,
    D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_TWEENFACTOR = 170,
    D3DRS_BLENDOP = 171
};
constexpr uint32_t D3DRS_COUNT = 180;

// Texture-stage states, all below D3DTSS_COUNT; eight stages.
enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_BUMPENVMAT00 = 7,
    D3DTSS_BUMPENVMAT01 = 8,
    D3DTSS_BUMPENVMAT10 = 9,
    D3DTSS_BUMPENVMAT11 = 10,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_BORDERCOLOR = 15,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_MIPMAPLODBIAS = 19,
    D3DTSS_MAXMIPLEVEL = 20,
    D3DTSS_MAXANISOTROPY = 21,
    D3DTSS_BUMPENVLSCALE = 22,
    D3DTSS_BUMPENVLOFFSET = 23,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_ADDRESSW = 25,
    D3DTSS_COLORARG0 = 26,
    D3DTSS_ALPHAARG0 = 27,
    D3DTSS_RESULTARG = 28
};
constexpr uint32_t D3DTSS_COUNT = 32;
constexpr uint32_t D3DTSS_STAGES = 8;

// Texture-coordinate generation, ORed into D3DTSS_TEXCOORDINDEX.
constexpr uint32_t D3DTSS_TCI_PASSTHRU = 0x00000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACENORMAL = 0x10000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;

enum D3DTEXTURETRANSFORMFLAGS : uint32_t {
    D3DTTFF_DISABLE = 0,
    D3DTTFF_COUNT1 = 1,
    D3DTTFF_COUNT2 = 2,
    D3DTTFF_COUNT3 = 3,
    D3DTTFF_COUNT4 = 4,
    D3DTTFF_PROJECTED = 0x100
};

enum D3DTEXTUREOP : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_ADDSIGNED2X = 9,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_ADDSMOOTH = 11,
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDFACTORALPHA = 14,
    D3DTOP_BLENDTEXTUREALPHAPM = 15,
    D3DTOP_BLENDCURRENTALPHA = 16,
    D3DTOP_PREMODULATE = 17,
    D3DTOP_MODULATEALPHA_ADDCOLOR = 18,
    D3DTOP_MODULATECOLOR_ADDALPHA = 19,
    D3DTOP_MODULATEINVALPHA_ADDCOLOR = 20,
    D3DTOP_MODULATEINVCOLOR_ADDALPHA = 21,
    D3DTOP_BUMPENVMAP = 22,
    D3DTOP_BUMPENVMAPLUMINANCE = 23,
    D3DTOP_DOTPRODUCT3 = 24,
    D3DTOP_MULTIPLYADD = 25,
    D3DTOP_LERP = 26
};

// Texture-stage arguments.
constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_CURRENT = 1;
constexpr uint32_t D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTA_TFACTOR = 3;
constexpr uint32_t D3DTA_SPECULAR = 4;
constexpr uint32_t D3DTA_TEMP = 5;
constexpr uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x20;

enum D3DTEXTUREFILTERTYPE : uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
    D3DTEXF_FLATCUBIC = 4,
    D3DTEXF_GAUSSIANCUBIC = 5
};

enum D3DTEXTUREADDRESS : uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
    D3DTADDRESS_MIRRORONCE = 5
};

enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    D3DBLEND_BOTHSRCALPHA = 12,
    D3DBLEND_BOTHINVSRCALPHA = 13
};

enum D3DBLENDOP : uint32_t {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5
};

enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8
};

enum D3DSTENCILOP : uint32_t {
    D3DSTENCILOP_KEEP = 1,
    D3DSTENCILOP_ZERO = 2,
    D3DSTENCILOP_REPLACE = 3,
    D3DSTENCILOP_INCRSAT = 4,
    D3DSTENCILOP_DECRSAT = 5,
    D3DSTENCILOP_INVERT = 6,
    D3DSTENCILOP_INCR = 7,
    D3DSTENCILOP_DECR = 8
};

enum D3DFOGMODE : uint32_t { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DSHADEMODE : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 };
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2 };
enum D3DMATERIALCOLORSOURCE : uint32_t { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2 };
enum D3DLIGHTTYPE : uint32_t { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

// Flexible vertex format codes: what one vertex of a stream holds, in this order.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
constexpr uint32_t D3DFVF_XYZB1 = 0x006;
constexpr uint32_t D3DFVF_XYZB2 = 0x008;
constexpr uint32_t D3DFVF_XYZB3 = 0x00a;
constexpr uint32_t D3DFVF_XYZB4 = 0x00c;
constexpr uint32_t D3DFVF_XYZB5 = 0x00e;
constexpr uint32_t D3DFVF_POSITION_MASK = 0x00e;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_PSIZE = 0x020;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xf00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr uint32_t D3DFVF_TEX0 = 0x000;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
constexpr uint32_t D3DFVF_TEX3 = 0x300;
constexpr uint32_t D3DFVF_TEX4 = 0x400;
constexpr uint32_t D3DFVF_TEX5 = 0x500;
constexpr uint32_t D3DFVF_TEX6 = 0x600;
constexpr uint32_t D3DFVF_TEX7 = 0x700;
constexpr uint32_t D3DFVF_TEX8 = 0x800;
// Size in bytes of one vertex of an FVF code (texture coordinates as two floats each).
uint32_t PlatD3DFvfVertexSize(uint32_t uFvf);

// ---------------------------------------------------------------------------------------
// Capability bits (per field of D3DCAPS8)

// Caps
constexpr uint32_t D3DCAPS_READ_SCANLINE = 0x20000;
// Caps2
constexpr uint32_t D3DCAPS2_NO2DDURING3DSCENE = 0x2;
constexpr uint32_t D3DCAPS2_FULLSCREENGAMMA = 0x20000;
constexpr uint32_t D3DCAPS2_CANRENDERWINDOWED = 0x80000;
constexpr uint32_t D3DCAPS2_CANCALIBRATEGAMMA = 0x100000;
constexpr uint32_t D3DCAPS2_CANMANAGERESOURCE = 0x10000000;
constexpr uint32_t D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
// Caps3
constexpr uint32_t D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x20;
// CursorCaps
constexpr uint32_t D3DCURSORCAPS_COLOR = 0x1;
constexpr uint32_t D3DCURSORCAPS_LOWRES = 0x2;
// DevCaps
constexpr uint32_t D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x10;
constexpr uint32_t D3DDEVCAPS_EXECUTEVIDEOMEMORY = 0x20;
constexpr uint32_t D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x40;
constexpr uint32_t D3DDEVCAPS_TLVERTEXVIDEOMEMORY = 0x80;
constexpr uint32_t D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x100;
constexpr uint32_t D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x200;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400;
constexpr uint32_t D3DDEVCAPS_CANRENDERAFTERFLIP = 0x800;
constexpr uint32_t D3DDEVCAPS_TEXTURENONLOCALVIDMEM = 0x1000;
constexpr uint32_t D3DDEVCAPS_SEPARATETEXTUREMEMORIES = 0x4000;
constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t D3DDEVCAPS_CANBLTSYSTONONLOCAL = 0x20000;
constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x80000;
constexpr uint32_t D3DDEVCAPS_PUREDEVICE = 0x100000;
constexpr uint32_t D3DDEVCAPS_QUINTICRTPATCHES = 0x200000;
constexpr uint32_t D3DDEVCAPS_RTPATCHES = 0x400000;
constexpr uint32_t D3DDEVCAPS_RTPATCHHANDLEZERO = 0x800000;
constexpr uint32_t D3DDEVCAPS_NPATCHES = 0x1000000;
// PrimitiveMiscCaps
constexpr uint32_t D3DPMISCCAPS_MASKZ = 0x2;
constexpr uint32_t D3DPMISCCAPS_LINEPATTERNREP = 0x4;
constexpr uint32_t D3DPMISCCAPS_CULLNONE = 0x10;
constexpr uint32_t D3DPMISCCAPS_CULLCW = 0x20;
constexpr uint32_t D3DPMISCCAPS_CULLCCW = 0x40;
constexpr uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x80;
constexpr uint32_t D3DPMISCCAPS_CLIPPLANESCALEDPOINTS = 0x100;
constexpr uint32_t D3DPMISCCAPS_CLIPTLVERTS = 0x200;
constexpr uint32_t D3DPMISCCAPS_TSSARGTEMP = 0x400;
constexpr uint32_t D3DPMISCCAPS_BLENDOP = 0x800;
// RasterCaps
constexpr uint32_t D3DPRASTERCAPS_DITHER = 0x1;
constexpr uint32_t D3DPRASTERCAPS_PAT = 0x8;
constexpr uint32_t D3DPRASTERCAPS_ZTEST = 0x10;
constexpr uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x80;
constexpr uint32_t D3DPRASTERCAPS_FOGTABLE = 0x100;
constexpr uint32_t D3DPRASTERCAPS_ANTIALIASEDGES = 0x1000;
constexpr uint32_t D3DPRASTERCAPS_MIPMAPLODBIAS = 0x2000;
constexpr uint32_t D3DPRASTERCAPS_ZBIAS = 0x4000;
constexpr uint32_t D3DPRASTERCAPS_ZBUFFERLESSHSR = 0x8000;
constexpr uint32_t D3DPRASTERCAPS_FOGRANGE = 0x10000;
constexpr uint32_t D3DPRASTERCAPS_ANISOTROPY = 0x20000;
constexpr uint32_t D3DPRASTERCAPS_WBUFFER = 0x40000;
constexpr uint32_t D3DPRASTERCAPS_WFOG = 0x100000;
constexpr uint32_t D3DPRASTERCAPS_ZFOG = 0x200000;
constexpr uint32_t D3DPRASTERCAPS_COLORPERSPECTIVE = 0x400000;
constexpr uint32_t D3DPRASTERCAPS_STRETCHBLTMULTISAMPLE = 0x800000;
// ZCmpCaps and AlphaCmpCaps
constexpr uint32_t D3DPCMPCAPS_NEVER = 0x1;
constexpr uint32_t D3DPCMPCAPS_LESS = 0x2;
constexpr uint32_t D3DPCMPCAPS_EQUAL = 0x4;
constexpr uint32_t D3DPCMPCAPS_LESSEQUAL = 0x8;
constexpr uint32_t D3DPCMPCAPS_GREATER = 0x10;
constexpr uint32_t D3DPCMPCAPS_NOTEQUAL = 0x20;
constexpr uint32_t D3DPCMPCAPS_GREATEREQUAL = 0x40;
constexpr uint32_t D3DPCMPCAPS_ALWAYS = 0x80;
// SrcBlendCaps and DestBlendCaps
constexpr uint32_t D3DPBLENDCAPS_ZERO = 0x1;
constexpr uint32_t D3DPBLENDCAPS_ONE = 0x2;
constexpr uint32_t D3DPBLENDCAPS_SRCCOLOR = 0x4;
constexpr uint32_t D3DPBLENDCAPS_INVSRCCOLOR = 0x8;
constexpr uint32_t D3DPBLENDCAPS_SRCALPHA = 0x10;
constexpr uint32_t D3DPBLENDCAPS_INVSRCALPHA = 0x20;
constexpr uint32_t D3DPBLENDCAPS_DESTALPHA = 0x40;
constexpr uint32_t D3DPBLENDCAPS_INVDESTALPHA = 0x80;
constexpr uint32_t D3DPBLENDCAPS_DESTCOLOR = 0x100;
constexpr uint32_t D3DPBLENDCAPS_INVDESTCOLOR = 0x200;
constexpr uint32_t D3DPBLENDCAPS_SRCALPHASAT = 0x400;
constexpr uint32_t D3DPBLENDCAPS_BOTHSRCALPHA = 0x800;
constexpr uint32_t D3DPBLENDCAPS_BOTHINVSRCALPHA = 0x1000;
// ShadeCaps
constexpr uint32_t D3DPSHADECAPS_COLORGOURAUDRGB = 0x8;
constexpr uint32_t D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x200;
constexpr uint32_t D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x4000;
constexpr uint32_t D3DPSHADECAPS_FOGGOURAUD = 0x80000;
// TextureCaps
constexpr uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t D3DPTEXTURECAPS_ALPHA = 0x4;
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr uint32_t D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE = 0x40;
constexpr uint32_t D3DPTEXTURECAPS_ALPHAPALETTE = 0x80;
constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;
constexpr uint32_t D3DPTEXTURECAPS_PROJECTED = 0x400;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x800;
constexpr uint32_t D3DPTEXTURECAPS_VOLUMEMAP = 0x2000;
constexpr uint32_t D3DPTEXTURECAPS_MIPMAP = 0x4000;
constexpr uint32_t D3DPTEXTURECAPS_MIPVOLUMEMAP = 0x8000;
constexpr uint32_t D3DPTEXTURECAPS_MIPCUBEMAP = 0x10000;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP_POW2 = 0x20000;
constexpr uint32_t D3DPTEXTURECAPS_VOLUMEMAP_POW2 = 0x40000;
// TextureFilterCaps, CubeTextureFilterCaps, VolumeTextureFilterCaps
constexpr uint32_t D3DPTFILTERCAPS_MINFPOINT = 0x100;
constexpr uint32_t D3DPTFILTERCAPS_MINFLINEAR = 0x200;
constexpr uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 0x400;
constexpr uint32_t D3DPTFILTERCAPS_MIPFPOINT = 0x10000;
constexpr uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 0x20000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFPOINT = 0x1000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 0x2000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFANISOTROPIC = 0x4000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFAFLATCUBIC = 0x8000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFGAUSSIANCUBIC = 0x10000000;
// TextureAddressCaps and VolumeTextureAddressCaps
constexpr uint32_t D3DPTADDRESSCAPS_WRAP = 0x1;
constexpr uint32_t D3DPTADDRESSCAPS_MIRROR = 0x2;
constexpr uint32_t D3DPTADDRESSCAPS_CLAMP = 0x4;
constexpr uint32_t D3DPTADDRESSCAPS_BORDER = 0x8;
constexpr uint32_t D3DPTADDRESSCAPS_INDEPENDENTUV = 0x10;
constexpr uint32_t D3DPTADDRESSCAPS_MIRRORONCE = 0x20;
// LineCaps
constexpr uint32_t D3DLINECAPS_TEXTURE = 0x1;
constexpr uint32_t D3DLINECAPS_ZTEST = 0x2;
constexpr uint32_t D3DLINECAPS_BLEND = 0x4;
constexpr uint32_t D3DLINECAPS_ALPHACMP = 0x8;
constexpr uint32_t D3DLINECAPS_FOG = 0x10;
// StencilCaps
constexpr uint32_t D3DSTENCILCAPS_KEEP = 0x1;
constexpr uint32_t D3DSTENCILCAPS_ZERO = 0x2;
constexpr uint32_t D3DSTENCILCAPS_REPLACE = 0x4;
constexpr uint32_t D3DSTENCILCAPS_INCRSAT = 0x8;
constexpr uint32_t D3DSTENCILCAPS_DECRSAT = 0x10;
constexpr uint32_t D3DSTENCILCAPS_INVERT = 0x20;
constexpr uint32_t D3DSTENCILCAPS_INCR = 0x40;
constexpr uint32_t D3DSTENCILCAPS_DECR = 0x80;
// FVFCaps
constexpr uint32_t D3DFVFCAPS_TEXCOORDCOUNTMASK = 0xffff;
constexpr uint32_t D3DFVFCAPS_DONOTSTRIPELEMENTS = 0x80000;
constexpr uint32_t D3DFVFCAPS_PSIZE = 0x100000;
// TextureOpCaps: bit (op - 1) for each D3DTEXTUREOP.
constexpr uint32_t D3DTEXOPCAPS_DISABLE = 1u << (D3DTOP_DISABLE - 1);
constexpr uint32_t D3DTEXOPCAPS_SELECTARG1 = 1u << (D3DTOP_SELECTARG1 - 1);
constexpr uint32_t D3DTEXOPCAPS_SELECTARG2 = 1u << (D3DTOP_SELECTARG2 - 1);
constexpr uint32_t D3DTEXOPCAPS_MODULATE = 1u << (D3DTOP_MODULATE - 1);
constexpr uint32_t D3DTEXOPCAPS_MODULATE2X = 1u << (D3DTOP_MODULATE2X - 1);
constexpr uint32_t D3DTEXOPCAPS_MODULATE4X = 1u << (D3DTOP_MODULATE4X - 1);
constexpr uint32_t D3DTEXOPCAPS_ADD = 1u << (D3DTOP_ADD - 1);
constexpr uint32_t D3DTEXOPCAPS_ADDSIGNED = 1u << (D3DTOP_ADDSIGNED - 1);
constexpr uint32_t D3DTEXOPCAPS_ADDSIGNED2X = 1u << (D3DTOP_ADDSIGNED2X - 1);
constexpr uint32_t D3DTEXOPCAPS_SUBTRACT = 1u << (D3DTOP_SUBTRACT - 1);
constexpr uint32_t D3DTEXOPCAPS_ADDSMOOTH = 1u << (D3DTOP_ADDSMOOTH - 1);
constexpr uint32_t D3DTEXOPCAPS_BLENDDIFFUSEALPHA = 1u << (D3DTOP_BLENDDIFFUSEALPHA - 1);
constexpr uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHA = 1u << (D3DTOP_BLENDTEXTUREALPHA - 1);
constexpr uint32_t D3DTEXOPCAPS_BLENDFACTORALPHA = 1u << (D3DTOP_BLENDFACTORALPHA - 1);
constexpr uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHAPM = 1u << (D3DTOP_BLENDTEXTUREALPHAPM - 1);
constexpr uint32_t D3DTEXOPCAPS_BLENDCURRENTALPHA = 1u << (D3DTOP_BLENDCURRENTALPHA - 1);
constexpr uint32_t D3DTEXOPCAPS_PREMODULATE = 1u << (D3DTOP_PREMODULATE - 1);
constexpr uint32_t D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR = 1u << (D3DTOP_MODULATEALPHA_ADDCOLOR - 1);
constexpr uint32_t D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA = 1u << (D3DTOP_MODULATECOLOR_ADDALPHA - 1);
constexpr uint32_t D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR = 1u << (D3DTOP_MODULATEINVALPHA_ADDCOLOR - 1);
constexpr uint32_t D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA = 1u << (D3DTOP_MODULATEINVCOLOR_ADDALPHA - 1);
constexpr uint32_t D3DTEXOPCAPS_BUMPENVMAP = 1u << (D3DTOP_BUMPENVMAP - 1);
constexpr uint32_t D3DTEXOPCAPS_BUMPENVMAPLUMINANCE = 1u << (D3DTOP_BUMPENVMAPLUMINANCE - 1);
constexpr uint32_t D3DTEXOPCAPS_DOTPRODUCT3 = 1u << (D3DTOP_DOTPRODUCT3 - 1);
constexpr uint32_t D3DTEXOPCAPS_MULTIPLYADD = 1u << (D3DTOP_MULTIPLYADD - 1);
constexpr uint32_t D3DTEXOPCAPS_LERP = 1u << (D3DTOP_LERP - 1);
// VertexProcessingCaps
constexpr uint32_t D3DVTXPCAPS_TEXGEN = 0x1;
constexpr uint32_t D3DVTXPCAPS_MATERIALSOURCE7 = 0x2;
constexpr uint32_t D3DVTXPCAPS_DIRECTIONALLIGHTS = 0x8;
constexpr uint32_t D3DVTXPCAPS_POSITIONALLIGHTS = 0x10;
constexpr uint32_t D3DVTXPCAPS_LOCALVIEWER = 0x20;
constexpr uint32_t D3DVTXPCAPS_TWEENING = 0x40;
constexpr uint32_t D3DVTXPCAPS_NO_VSDT_UBYTE4 = 0x80;

// Shader versions as the caps report them: major in bits 8 to 15, minor in bits 0 to 7.
constexpr uint32_t D3DVS_VERSION(uint32_t uMajor, uint32_t uMinor) {
    return 0xfffe0000u | (uMajor << 8) | uMinor;
}
constexpr uint32_t D3DPS_VERSION(uint32_t uMajor, uint32_t uMinor) {
    return 0xffff0000u | (uMajor << 8) | uMinor;
}

// ---------------------------------------------------------------------------------------
// Shader programs: the layer's own small assembly for vs.1.1 and ps.1.0.
//
// A program is its version token (D3DVS_VERSION(1, 1) or D3DPS_VERSION(1, 0)), then its
// instructions, then PLAT_SHADER_END. An instruction is one token (operation, operand count)
// followed by its operands, the destination first. Operand tokens have bit 31 set: the
// register file in bits 28 to 30, the register number in bits 0 to 10, bit 13 for a constant
// addressed relative to a0.x; a destination has its write mask (x = 1, y = 2, z = 4, w = 8)
// in bits 16 to 19 and bit 26 to clamp to [0, 1]; a source has its swizzle in bits 16 to 23
// (two bits a component, x first), bit 24 to negate and bit 25 for 1 - x. Scalar operations
// (rcp, rsq) read the swizzled source's first component. Moving into a0 rounds to the
// nearest whole number. Vertex programs read v0 to v15 as their declaration gives them and
// constants c0 upwards; they write oPos, oD0 (oD1), oT0 to oT7 and oFog. Pixel programs
// load t0 to t3 with tex (stage n's texture at coordinate set n), read v0 (diffuse), v1
// (specular) and c0 to c7, and leave the colour in r0.
constexpr uint32_t PLAT_SHADER_END = 0x0000ffffu;

enum E_PlatShaderOp : uint32_t {
    PSOP_MOV = 1,
    PSOP_ADD = 2,
    PSOP_SUB = 3,
    PSOP_MAD = 4,
    PSOP_MUL = 5,
    PSOP_RCP = 6,
    PSOP_RSQ = 7,
    PSOP_DP3 = 8,
    PSOP_DP4 = 9,
    PSOP_MIN = 10,
    PSOP_MAX = 11,
    PSOP_LRP = 12,  // d = s0 * s1 + (1 - s0) * s2
    PSOP_TEX = 13,  // d = stage n's texture, d being tn
};

enum E_PlatShaderFile : uint32_t {
    PSREG_TEMP = 0,     // r0 to r11
    PSREG_INPUT = 1,    // v: vertex registers, or a pixel's diffuse and specular
    PSREG_CONST = 2,    // c
    PSREG_ADDRESS = 3,  // a0
    PSREG_TEXTURE = 4,  // pixel programs: t; vertex programs: the output oT
    PSREG_POSITION = 5, // oPos
    PSREG_COLOUR = 6,   // oD
    PSREG_FOG = 7,      // oFog
};

constexpr uint32_t PLAT_SWIZZLE_XYZW = 0xe4u;
constexpr uint32_t PlatSwizzle(uint32_t uX, uint32_t uY, uint32_t uZ, uint32_t uW) {
    return uX | (uY << 2) | (uZ << 4) | (uW << 6);
}
constexpr uint32_t PlatShaderOp(E_PlatShaderOp eOp, uint32_t uOperands) { return (uOperands << 24) | eOp; }
constexpr uint32_t PlatShaderDst(E_PlatShaderFile eFile, uint32_t uIndex, uint32_t uMask = 0xf,
                                 bool bSaturate = false) {
    return 0x80000000u | ((uint32_t)eFile << 28) | ((uMask & 0xf) << 16) | (bSaturate ? 1u << 26 : 0u) |
           (uIndex & 0x7ff);
}
constexpr uint32_t PlatShaderSrc(E_PlatShaderFile eFile, uint32_t uIndex, uint32_t uSwizzle = PLAT_SWIZZLE_XYZW,
                                 bool bNegate = false, bool bComplement = false, bool bRelative = false) {
    return 0x80000000u | ((uint32_t)eFile << 28) | ((uSwizzle & 0xff) << 16) | (bNegate ? 1u << 24 : 0u) |
           (bComplement ? 1u << 25 : 0u) | (bRelative ? 1u << 13 : 0u) | (uIndex & 0x7ff);
}

// Vertex declarations: the stream, then one token per register read from it, then the end.
constexpr uint32_t PLAT_DECL_END = 0xffffffffu;
enum E_PlatDeclType : uint32_t {
    PDECL_FLOAT1 = 0,
    PDECL_FLOAT2 = 1,
    PDECL_FLOAT3 = 2,
    PDECL_FLOAT4 = 3,
    PDECL_COLOUR = 4,  // 4 bytes B, G, R, A read as (R, G, B, A) / 255
    PDECL_UBYTE4 = 5,
    PDECL_SHORT2 = 6,  // two signed 16-bit numbers, as (x, y, 0, 1)
    PDECL_SHORT4 = 7,
};
constexpr uint32_t PlatDeclStream(uint32_t uStream) { return 0x10000000u | uStream; }
constexpr uint32_t PlatDeclReg(uint32_t uRegister, E_PlatDeclType eType) {
    return 0x20000000u | ((uint32_t)eType << 16) | uRegister;
}

// ---------------------------------------------------------------------------------------
// Records

struct D3DCOLORVALUE {
    float r, g, b, a;
};

struct D3DVECTOR {
    float x, y, z;
};

// Row-major 4x4 matrix; row 3 holds the translation.
struct D3DMATRIX {
    float m[4][4];
};

struct D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

struct D3DLIGHT8 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};

struct D3DVIEWPORT8 {
    uint32_t X, Y, Width, Height;
    float MinZ, MaxZ;
};

// A rectangle by its corners: x1, y1 inclusive, x2, y2 exclusive.
struct D3DRECT {
    int32_t x1, y1, x2, y2;
};

struct D3DPOINT {
    int32_t x, y;
};

struct D3DLOCKED_RECT {
    int32_t Pitch;  // bytes from one row to the next
    void* pBits;
};

struct D3DDISPLAYMODE {
    uint32_t Width;
    uint32_t Height;
    uint32_t RefreshRate;  // Hz; 0 = the adapter's default
    D3DFORMAT Format;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    uint32_t Usage;
    D3DPOOL Pool;
    uint32_t Size;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    uint32_t Width;
    uint32_t Height;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    uint32_t Usage;
    D3DPOOL Pool;
    uint32_t Size;
    uint32_t FVF;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    uint32_t Usage;
    D3DPOOL Pool;
    uint32_t Size;
};

struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth;   // 0 in a window: the window's client width
    uint32_t BackBufferHeight;  // 0 in a window: the window's client height
    D3DFORMAT BackBufferFormat;
    uint32_t BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    PlatWindow* hDeviceWindow;
    int32_t Windowed;
    int32_t EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    uint32_t FullScreen_PresentationInterval;
};

struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512];
    char Description[512];
    uint64_t DriverVersion;  // product, version, sub-version and build, 16 bits each
    uint32_t VendorId;
    uint32_t DeviceId;
    uint32_t SubSysId;
    uint32_t Revision;
    uint8_t DeviceIdentifier[16];
    uint32_t WHQLLevel;
};

struct D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    uint32_t AdapterOrdinal;
    uint32_t Caps;
    uint32_t Caps2;
    uint32_t Caps3;
    uint32_t PresentationIntervals;
    uint32_t CursorCaps;
    uint32_t DevCaps;
    uint32_t PrimitiveMiscCaps;
    uint32_t RasterCaps;
    uint32_t ZCmpCaps;
    uint32_t SrcBlendCaps;
    uint32_t DestBlendCaps;
    uint32_t AlphaCmpCaps;
    uint32_t ShadeCaps;
    uint32_t TextureCaps;
    uint32_t TextureFilterCaps;
    uint32_t CubeTextureFilterCaps;
    uint32_t VolumeTextureFilterCaps;
    uint32_t TextureAddressCaps;
    uint32_t VolumeTextureAddressCaps;
    uint32_t LineCaps;
    uint32_t MaxTextureWidth;
    uint32_t MaxTextureHeight;
    uint32_t MaxVolumeExtent;
    uint32_t MaxTextureRepeat;
    uint32_t MaxTextureAspectRatio;
    uint32_t MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    uint32_t StencilCaps;
    uint32_t FVFCaps;
    uint32_t TextureOpCaps;
    uint32_t MaxTextureBlendStages;
    uint32_t MaxSimultaneousTextures;
    uint32_t VertexProcessingCaps;
    uint32_t MaxActiveLights;
    uint32_t MaxUserClipPlanes;
    uint32_t MaxVertexBlendMatrices;
    uint32_t MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    uint32_t MaxPrimitiveCount;
    uint32_t MaxVertexIndex;
    uint32_t MaxStreams;
    uint32_t MaxStreamStride;
    uint32_t VertexShaderVersion;
    uint32_t MaxVertexShaderConst;
    uint32_t PixelShaderVersion;
    float MaxPixelShaderValue;
};

struct D3DPALETTEENTRY {
    uint8_t peRed, peGreen, peBlue, peFlags;  // peFlags is the alpha
};

struct D3DGAMMARAMP {
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};

// ---------------------------------------------------------------------------------------
// Objects and their function tables

struct S_D3D8Funcs;
struct S_D3DDevice8Funcs;
struct S_D3DResource8Funcs;

// The adapter object: lists adapters, modes and capabilities, checks formats, makes devices.
struct IDirect3D8 {
    const S_D3D8Funcs* pFuncs;
};

struct IDirect3DDevice8 {
    const S_D3DDevice8Funcs* pFuncs;
};

// Every resource starts with its function table; the table's functions that do not apply
// to a kind of resource answer D3DERR_INVALIDCALL.
struct IDirect3DResource8 {
    const S_D3DResource8Funcs* pFuncs;
};
struct IDirect3DBaseTexture8 : IDirect3DResource8 {};
struct IDirect3DTexture8 : IDirect3DBaseTexture8 {};
struct IDirect3DCubeTexture8 : IDirect3DBaseTexture8 {};
struct IDirect3DSurface8 : IDirect3DResource8 {};
struct IDirect3DVertexBuffer8 : IDirect3DResource8 {};
struct IDirect3DIndexBuffer8 : IDirect3DResource8 {};

struct S_D3D8Funcs {
    uint32_t (*AddRef)(IDirect3D8* psThis);
    uint32_t (*Release)(IDirect3D8* psThis);
    uint32_t (*GetAdapterCount)(IDirect3D8* psThis);
    int32_t (*GetAdapterIdentifier)(IDirect3D8* psThis, uint32_t uAdapter, uint32_t uFlags,
                                    D3DADAPTER_IDENTIFIER8* psIdentifier);
    uint32_t (*GetAdapterModeCount)(IDirect3D8* psThis, uint32_t uAdapter);
    int32_t (*EnumAdapterModes)(IDirect3D8* psThis, uint32_t uAdapter, uint32_t uMode,
                                D3DDISPLAYMODE* psMode);
    int32_t (*GetAdapterDisplayMode)(IDirect3D8* psThis, uint32_t uAdapter, D3DDISPLAYMODE* psMode);
    int32_t (*CheckDeviceType)(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType,
                               D3DFORMAT eDisplayFormat, D3DFORMAT eBackBufferFormat,
                               int32_t bWindowed);
    int32_t (*CheckDeviceFormat)(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType,
                                 D3DFORMAT eAdapterFormat, uint32_t uUsage,
                                 D3DRESOURCETYPE eResourceType, D3DFORMAT eCheckFormat);
    int32_t (*CheckDeviceMultiSampleType)(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType,
                                          D3DFORMAT eSurfaceFormat, int32_t bWindowed,
                                          D3DMULTISAMPLE_TYPE eSamples);
    int32_t (*CheckDepthStencilMatch)(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType,
                                      D3DFORMAT eAdapterFormat, D3DFORMAT eRenderTargetFormat,
                                      D3DFORMAT eDepthStencilFormat);
    int32_t (*GetDeviceCaps)(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType, D3DCAPS8* psCaps);
    int32_t (*CreateDevice)(IDirect3D8* psThis, uint32_t uAdapter, D3DDEVTYPE eType,
                            PlatWindow* hFocusWindow, uint32_t uBehaviourFlags,
                            D3DPRESENT_PARAMETERS* psParams, IDirect3DDevice8** ppsDevice);
};

struct S_D3DDevice8Funcs {
    uint32_t (*AddRef)(IDirect3DDevice8* psThis);
    uint32_t (*Release)(IDirect3DDevice8* psThis);
    int32_t (*TestCooperativeLevel)(IDirect3DDevice8* psThis);
    uint32_t (*GetAvailableTextureMem)(IDirect3DDevice8* psThis);
    int32_t (*ResourceManagerDiscardBytes)(IDirect3DDevice8* psThis, uint32_t uBytes);
    int32_t (*GetDirect3D)(IDirect3DDevice8* psThis, IDirect3D8** ppsD3D);
    int32_t (*GetDeviceCaps)(IDirect3DDevice8* psThis, D3DCAPS8* psCaps);
    int32_t (*GetDisplayMode)(IDirect3DDevice8* psThis, D3DDISPLAYMODE* psMode);
    int32_t (*Reset)(IDirect3DDevice8* psThis, D3DPRESENT_PARAMETERS* psParams);
    int32_t (*Present)(IDirect3DDevice8* psThis, const D3DRECT* psSourceRect,
                       const D3DRECT* psDestRect, PlatWindow* hDestWindowOverride,
                       const void* pDirtyRegion);
    int32_t (*GetBackBuffer)(IDirect3DDevice8* psThis, uint32_t uIndex, D3DBACKBUFFER_TYPE eType,
                             IDirect3DSurface8** ppsSurface);
    void (*SetGammaRamp)(IDirect3DDevice8* psThis, uint32_t uFlags, const D3DGAMMARAMP* psRamp);
    void (*GetGammaRamp)(IDirect3DDevice8* psThis, D3DGAMMARAMP* psRamp);

    int32_t (*CreateTexture)(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight,
                             uint32_t uLevels, uint32_t uUsage, D3DFORMAT eFormat, D3DPOOL ePool,
                             IDirect3DTexture8** ppsTexture);
    int32_t (*CreateCubeTexture)(IDirect3DDevice8* psThis, uint32_t uEdgeLength, uint32_t uLevels,
                                 uint32_t uUsage, D3DFORMAT eFormat, D3DPOOL ePool,
                                 IDirect3DCubeTexture8** ppsCubeTexture);
    int32_t (*CreateVertexBuffer)(IDirect3DDevice8* psThis, uint32_t uLength, uint32_t uUsage,
                                  uint32_t uFvf, D3DPOOL ePool, IDirect3DVertexBuffer8** ppsBuffer);
    int32_t (*CreateIndexBuffer)(IDirect3DDevice8* psThis, uint32_t uLength, uint32_t uUsage,
                                 D3DFORMAT eFormat, D3DPOOL ePool, IDirect3DIndexBuffer8** ppsBuffer);
    int32_t (*CreateRenderTarget)(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight,
                                  D3DFORMAT eFormat, D3DMULTISAMPLE_TYPE eSamples, int32_t bLockable,
                                  IDirect3DSurface8** ppsSurface);
    int32_t (*CreateDepthStencilSurface)(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight,
                                         D3DFORMAT eFormat, D3DMULTISAMPLE_TYPE eSamples,
                                         IDirect3DSurface8** ppsSurface);
    int32_t (*CreateImageSurface)(IDirect3DDevice8* psThis, uint32_t uWidth, uint32_t uHeight,
                                  D3DFORMAT eFormat, IDirect3DSurface8** ppsSurface);
    // Copies rectangles between two surfaces of one format. NULL rectangles: the whole
    // source; NULL points: each rectangle to its own position.
    int32_t (*CopyRects)(IDirect3DDevice8* psThis, IDirect3DSurface8* psSource,
                         const D3DRECT* psSourceRects, uint32_t uRectCount,
                         IDirect3DSurface8* psDest, const D3DPOINT* psDestPoints);
    int32_t (*UpdateTexture)(IDirect3DDevice8* psThis, IDirect3DBaseTexture8* psSource,
                             IDirect3DBaseTexture8* psDest);
    int32_t (*SetRenderTarget)(IDirect3DDevice8* psThis, IDirect3DSurface8* psRenderTarget,
                               IDirect3DSurface8* psDepthStencil);
    int32_t (*GetRenderTarget)(IDirect3DDevice8* psThis, IDirect3DSurface8** ppsRenderTarget);
    int32_t (*GetDepthStencilSurface)(IDirect3DDevice8* psThis, IDirect3DSurface8** ppsDepthStencil);

    int32_t (*BeginScene)(IDirect3DDevice8* psThis);
    int32_t (*EndScene)(IDirect3DDevice8* psThis);
    int32_t (*Clear)(IDirect3DDevice8* psThis, uint32_t uRectCount, const D3DRECT* psRects,
                     uint32_t uFlags, uint32_t uColour, float fZ, uint32_t uStencil);
    int32_t (*SetTransform)(IDirect3DDevice8* psThis, D3DTRANSFORMSTATETYPE eState,
                            const D3DMATRIX* psMatrix);
    int32_t (*GetTransform)(IDirect3DDevice8* psThis, D3DTRANSFORMSTATETYPE eState, D3DMATRIX* psMatrix);
    int32_t (*SetViewport)(IDirect3DDevice8* psThis, const D3DVIEWPORT8* psViewport);
    int32_t (*GetViewport)(IDirect3DDevice8* psThis, D3DVIEWPORT8* psViewport);
    int32_t (*SetMaterial)(IDirect3DDevice8* psThis, const D3DMATERIAL8* psMaterial);
    int32_t (*GetMaterial)(IDirect3DDevice8* psThis, D3DMATERIAL8* psMaterial);
    int32_t (*SetLight)(IDirect3DDevice8* psThis, uint32_t uIndex, const D3DLIGHT8* psLight);
    int32_t (*GetLight)(IDirect3DDevice8* psThis, uint32_t uIndex, D3DLIGHT8* psLight);
    int32_t (*LightEnable)(IDirect3DDevice8* psThis, uint32_t uIndex, int32_t bEnable);
    int32_t (*GetLightEnable)(IDirect3DDevice8* psThis, uint32_t uIndex, int32_t* pbEnable);
    int32_t (*SetRenderState)(IDirect3DDevice8* psThis, D3DRENDERSTATETYPE eState, uint32_t uValue);
    int32_t (*GetRenderState)(IDirect3DDevice8* psThis, D3DRENDERSTATETYPE eState, uint32_t* puValue);
    int32_t (*GetTexture)(IDirect3DDevice8* psThis, uint32_t uStage, IDirect3DBaseTexture8** ppsTexture);
    int32_t (*SetTexture)(IDirect3DDevice8* psThis, uint32_t uStage, IDirect3DBaseTexture8* psTexture);
    int32_t (*GetTextureStageState)(IDirect3DDevice8* psThis, uint32_t uStage,
                                    D3DTEXTURESTAGESTATETYPE eType, uint32_t* puValue);
    int32_t (*SetTextureStageState)(IDirect3DDevice8* psThis, uint32_t uStage,
                                    D3DTEXTURESTAGESTATETYPE eType, uint32_t uValue);
    int32_t (*ValidateDevice)(IDirect3DDevice8* psThis, uint32_t* puPasses);
    int32_t (*SetPaletteEntries)(IDirect3DDevice8* psThis, uint32_t uPalette,
                                 const D3DPALETTEENTRY* psEntries);
    int32_t (*GetPaletteEntries)(IDirect3DDevice8* psThis, uint32_t uPalette, D3DPALETTEENTRY* psEntries);
    int32_t (*SetCurrentTexturePalette)(IDirect3DDevice8* psThis, uint32_t uPalette);
    int32_t (*GetCurrentTexturePalette)(IDirect3DDevice8* psThis, uint32_t* puPalette);

    int32_t (*DrawPrimitive)(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType, uint32_t uStartVertex,
                             uint32_t uPrimitiveCount);
    int32_t (*DrawIndexedPrimitive)(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType,
                                    uint32_t uMinIndex, uint32_t uVertexCount, uint32_t uStartIndex,
                                    uint32_t uPrimitiveCount);
    int32_t (*DrawPrimitiveUP)(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType, uint32_t uPrimitiveCount,
                               const void* pVertices, uint32_t uStride);
    int32_t (*DrawIndexedPrimitiveUP)(IDirect3DDevice8* psThis, D3DPRIMITIVETYPE eType,
                                      uint32_t uMinIndex, uint32_t uVertexCount,
                                      uint32_t uPrimitiveCount, const void* pIndices,
                                      D3DFORMAT eIndexFormat, const void* pVertices, uint32_t uStride);

    // Shaders: a handle is either an FVF code (fixed function) or one made by CreateVertexShader.
    int32_t (*CreateVertexShader)(IDirect3DDevice8* psThis, const uint32_t* puDeclaration,
                                  const uint32_t* puFunction, uint32_t* puHandle, uint32_t uUsage);
    int32_t (*SetVertexShader)(IDirect3DDevice8* psThis, uint32_t uHandle);
    int32_t (*GetVertexShader)(IDirect3DDevice8* psThis, uint32_t* puHandle);
    int32_t (*DeleteVertexShader)(IDirect3DDevice8* psThis, uint32_t uHandle);
    int32_t (*SetVertexShaderConstant)(IDirect3DDevice8* psThis, uint32_t uRegister,
                                       const void* pData, uint32_t uCount);
    int32_t (*CreatePixelShader)(IDirect3DDevice8* psThis, const uint32_t* puFunction, uint32_t* puHandle);
    int32_t (*SetPixelShader)(IDirect3DDevice8* psThis, uint32_t uHandle);
    int32_t (*GetPixelShader)(IDirect3DDevice8* psThis, uint32_t* puHandle);
    int32_t (*DeletePixelShader)(IDirect3DDevice8* psThis, uint32_t uHandle);
    int32_t (*SetPixelShaderConstant)(IDirect3DDevice8* psThis, uint32_t uRegister,
                                      const void* pData, uint32_t uCount);
    int32_t (*SetStreamSource)(IDirect3DDevice8* psThis, uint32_t uStream,
                               IDirect3DVertexBuffer8* psBuffer, uint32_t uStride);
    int32_t (*GetStreamSource)(IDirect3DDevice8* psThis, uint32_t uStream,
                               IDirect3DVertexBuffer8** ppsBuffer, uint32_t* puStride);
    int32_t (*SetIndices)(IDirect3DDevice8* psThis, IDirect3DIndexBuffer8* psBuffer,
                          uint32_t uBaseVertexIndex);
    int32_t (*GetIndices)(IDirect3DDevice8* psThis, IDirect3DIndexBuffer8** ppsBuffer,
                          uint32_t* puBaseVertexIndex);
};

// One table for every kind of resource. uFace is the cube face for cube textures and is
// ignored by the others; uLevel is the mip level of textures.
struct S_D3DResource8Funcs {
    uint32_t (*AddRef)(IDirect3DResource8* psThis);
    uint32_t (*Release)(IDirect3DResource8* psThis);
    D3DRESOURCETYPE (*GetType)(IDirect3DResource8* psThis);
    int32_t (*GetDevice)(IDirect3DResource8* psThis, IDirect3DDevice8** ppsDevice);
    // Textures
    uint32_t (*GetLevelCount)(IDirect3DResource8* psThis);
    int32_t (*GetLevelDesc)(IDirect3DResource8* psThis, uint32_t uLevel, D3DSURFACE_DESC* psDesc);
    int32_t (*GetSurfaceLevel)(IDirect3DResource8* psThis, uint32_t uLevel, IDirect3DSurface8** ppsSurface);
    int32_t (*GetCubeMapSurface)(IDirect3DResource8* psThis, D3DCUBEMAP_FACES eFace, uint32_t uLevel,
                                 IDirect3DSurface8** ppsSurface);
    // Textures, cube textures and surfaces. A NULL rectangle locks the whole level.
    int32_t (*LockRect)(IDirect3DResource8* psThis, uint32_t uFace, uint32_t uLevel,
                        D3DLOCKED_RECT* psLocked, const D3DRECT* psRect, uint32_t uFlags);
    int32_t (*UnlockRect)(IDirect3DResource8* psThis, uint32_t uFace, uint32_t uLevel);
    // Surfaces
    int32_t (*GetDesc)(IDirect3DResource8* psThis, D3DSURFACE_DESC* psDesc);
    // Vertex and index buffers. A size of 0 locks from the offset to the end.
    int32_t (*Lock)(IDirect3DResource8* psThis, uint32_t uOffset, uint32_t uSize, uint8_t** ppData,
                    uint32_t uFlags);
    int32_t (*Unlock)(IDirect3DResource8* psThis);
    int32_t (*GetVertexBufferDesc)(IDirect3DResource8* psThis, D3DVERTEXBUFFER_DESC* psDesc);
    int32_t (*GetIndexBufferDesc)(IDirect3DResource8* psThis, D3DINDEXBUFFER_DESC* psDesc);
};

// ---------------------------------------------------------------------------------------
// Making the adapter object

// Makes the adapter object of the device chosen by the environment variable TV_DEVICE:
// "gl" (the default) draws through OpenGL; "null" is the headless null device; "none"
// makes no device, so the engine's open fails as on a machine without graphics. Returns
// NULL for a wrong SDK version or when no device is available (no OpenGL context can be
// made). TV_DEVICE_FAIL=device lets the device start fail (CreateDevice answers
// D3DERR_NOTAVAILABLE) while the adapter still opens; TV_DEVICE_FAIL=programs makes every
// vertex and pixel program pair the OpenGL device links fail to link, as a driver that
// refuses a pair would (its draws answer D3DERR_DRIVERINTERNALERROR, with a log line).
//
// With TV_GL_SNAPSHOT naming a file, the OpenGL device writes every frame it presents to
// that file as a binary PPM (a test hook).
IDirect3D8* Direct3DCreate8(uint32_t uSdkVersion);

// The layer's device-selection variables, read by Direct3DCreate8.
constexpr const char* kPlatDeviceEnvSelect = "TV_DEVICE";
constexpr const char* kPlatDeviceEnvFail = "TV_DEVICE_FAIL";

constexpr const char* kPlatDeviceEnvSnapshot = "TV_GL_SNAPSHOT";
// "0": the OpenGL device offers no vertex or pixel programs, and everything is drawn by the
// fixed-function paths.
constexpr const char* kPlatDeviceEnvShaders = "TV_GL_SHADERS";

// The OpenGL device's pixel counts, for measuring overdraw: while counting is on, every
// frame it presents adds the fragments its driver shaded (the driver's pipeline statistics;
// Mesa's software renderer counts whole 4x4 blocks it runs the pixel stage for), the samples
// that passed the depth test, and the back buffer's pixels. Render-target passes count
// with the frame they are drawn in. Reading the counts waits for the driver at each
// present, so counting is off unless asked for. Sections split the counts by what is being
// drawn: counts go to the section named last (at most kPlatGlStatsSections names; later
// names count under the last one).
constexpr uint32_t kPlatGlStatsSections = 24;
struct S_PlatGlStats {
    uint64_t uFrames;
    uint64_t uScreenPixels;
    uint64_t uFragmentsShaded;  // 0 when the driver has no pipeline statistics
    uint64_t uSamplesPassed;
    uint32_t uSections;
    struct {
        char szName[32];
        uint64_t uFragmentsShaded;
        uint64_t uSamplesPassed;
        uint64_t uNanoseconds;  // the process's processor time from the section's first drawing
                                // until its counts were read (its drawing finished)
    } asSections[kPlatGlStatsSections];
};
void PlatGlDeviceStatsEnable(int bOn);
void PlatGlDeviceStatsClear(void);
void PlatGlDeviceStatsSection(const char* pszName);
void PlatGlDeviceGetStats(S_PlatGlStats* psStats);

// ---------------------------------------------------------------------------------------
// The layer's profile, call log and fault injection (tests use these). They carry the
// null device's names but belong to the layer: both devices answer from the profile, log
// their calls here and obey the forced failures and simulated losses. The OpenGL adapter
// answers its display facts (identifier, desktop mode, modes) from SDL, and from its own
// copy of the profile: entries its context cannot honour lowered, the vertex and pixel
// programs it runs offered. The copy is made again whenever the profile changes; the
// profile itself, which the null device answers from, is never changed by a device.

constexpr uint32_t PLAT_NULL_MAX_ADAPTERS = 4;
constexpr uint32_t PLAT_NULL_MAX_MODES = 128;
constexpr uint32_t PLAT_NULL_MAX_FORMATS = 32;

struct S_PlatNullAdapter {
    D3DADAPTER_IDENTIFIER8 sIdentifier;
    D3DDISPLAYMODE sDesktopMode;  // the adapter's current (desktop) mode
    uint32_t uModeCount;
    D3DDISPLAYMODE asModes[PLAT_NULL_MAX_MODES];  // in enumeration order
    int32_t bCapsFail;                            // GetDeviceCaps answers D3DERR_NOTAVAILABLE
    int32_t bDisplayModeFail;                     // GetAdapterDisplayMode answers D3DERR_NOTAVAILABLE
    D3DCAPS8 sCaps;
};

struct S_PlatNullFormatList {
    uint32_t uCount;
    D3DFORMAT aeFormats[PLAT_NULL_MAX_FORMATS];
};

struct S_PlatNullDeviceConfig {
    uint32_t uAdapterCount;
    S_PlatNullAdapter asAdapters[PLAT_NULL_MAX_ADAPTERS];
    S_PlatNullFormatList sTextureFormats;       // textures, cube textures and image surfaces
    S_PlatNullFormatList sRenderTargetFormats;  // D3DUSAGE_RENDERTARGET
    S_PlatNullFormatList sDepthFormats;         // D3DUSAGE_DEPTHSTENCIL
    S_PlatNullFormatList sDepthMatchFormats;    // depth formats that pass CheckDepthStencilMatch
    uint32_t uMultiSampleWindowed;    // bit n: n samples accepted in a window
    uint32_t uMultiSampleFullScreen;  // bit n: n samples accepted full screen
    uint32_t uVideoMemoryBytes;       // default-pool budget; 0 = unlimited
    int32_t bFailCreateDevice;        // CreateDevice answers D3DERR_NOTAVAILABLE
    uint32_t uFailResets;             // this many Reset calls answer D3DERR_INVALIDCALL
    int32_t iValidateResult;          // ValidateDevice's answer (a drawing device may refuse too)
    uint32_t uValidatePasses;         // the passes it reports on success
    // The null device reports pixel shaders of version 1.0 and keeps the programs it is
    // given (recorded, never run); a drawing device that cannot run them lowers this to 0.
    int32_t bPixelShader10;
};

// The configuration a fresh process starts with: one adapter with hardware transform and
// lighting, a 1024x768 32-bit desktop, 640x480, 800x600 and 1024x768 in 16 and 32 bits at
// 60, 75 and 85 Hz, the common texture formats (no palettes), D24S8, D24X8 and D16 depth,
// 2 and 4 samples, no shaders; ValidateDevice answers one pass.
void PlatNullDeviceDefaultConfig(S_PlatNullDeviceConfig* psConfig);
// Replaces the configuration used by adapter objects and devices made from now on and by
// those alive (checks and capabilities read it on every call).
void PlatNullDeviceSetConfig(const S_PlatNullDeviceConfig* psConfig);
const S_PlatNullDeviceConfig* PlatNullDeviceGetConfig(void);
// Back to the default configuration, no fault pending, an empty log.
void PlatNullDeviceResetConfig(void);

// Adds a mode to an adapter of a configuration; 1, or 0 when the list is full.
int PlatNullConfigAddMode(S_PlatNullDeviceConfig* psConfig, uint32_t uAdapter, uint32_t uWidth,
                          uint32_t uHeight, uint32_t uRefresh, D3DFORMAT eFormat);
// Adds or removes a format of a list; 1 when the list changed.
int PlatNullFormatListAdd(S_PlatNullFormatList* psList, D3DFORMAT eFormat);
int PlatNullFormatListRemove(S_PlatNullFormatList* psList, D3DFORMAT eFormat);

// The call log: one entry per call into an adapter object, device or resource, with its
// name (the function-table name, such as "CheckDeviceFormat") and up to six arguments
// as 32-bit values in call order.
struct S_PlatNullCall {
    const char* pszName;
    uint32_t uArgCount;
    uint32_t auArgs[6];
    int32_t iResult;
};
uint32_t PlatNullDeviceLogCount(void);
// Entry i (0 is the oldest since the last clear), or NULL beyond the log. The log keeps
// the first 65,536 entries after a clear.
const S_PlatNullCall* PlatNullDeviceLogEntry(uint32_t uIndex);
void PlatNullDeviceLogClear(void);
// Index of the first entry at or after uFrom with this name, or -1.
int PlatNullDeviceLogFind(const char* pszName, uint32_t uFrom);

// Loses every null device: TestCooperativeLevel answers D3DERR_DEVICELOST uLostAnswers
// times (at least once), then D3DERR_DEVICENOTRESET until a Reset succeeds. Present
// answers D3DERR_DEVICELOST meanwhile.
void PlatNullDeviceSimulateLost(uint32_t uLostAnswers);

// Live resources of all null devices in a pool (-1: every pool), the devices' own back
// buffers and depth-stencil surfaces not counted.
uint32_t PlatNullDeviceCountResources(int iPool);
// Frames presented, draw calls and primitives drawn since the last log clear.
struct S_PlatNullStats {
    uint32_t uPresents;
    uint32_t uDrawCalls;
    uint32_t uPrimitives;
    uint32_t uResets;
};
void PlatNullDeviceGetStats(S_PlatNullStats* psStats);
// A pixel program a null device kept under bPixelShader10: its tokens up to and with the
// end token, *puTokens their count; NULL for a handle that is not live.
const uint32_t* PlatNullDevicePixelShaderProgram(IDirect3DDevice8* psDevice, uint32_t uHandle, uint32_t* puTokens);
// The program of a live vertex shader (NULL for a declaration alone or a dead handle).
const uint32_t* PlatNullDeviceVertexShaderProgram(IDirect3DDevice8* psDevice, uint32_t uHandle);
// A constant register as last set (vertex or pixel); 0 beyond the registers kept.
int PlatNullDeviceShaderConstant(IDirect3DDevice8* psDevice, int bPixel, uint32_t uRegister, float* pfOut);
// The presentation parameters of the last successful CreateDevice or Reset, as the device
// resolved them, and the behaviour flags of the last CreateDevice.
const D3DPRESENT_PARAMETERS* PlatNullDeviceLastParams(uint32_t* puBehaviourFlags);
