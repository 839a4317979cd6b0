// The device-capability report: the default adapter's identity, every display mode and the
// hardware device's capabilities, one field or flag a line, into "CricketDeviceCaps.cap".
#include "config/config.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Writes a text report from three Direct3D queries on adapter 0: its identity, its display modes
// and the capabilities of its hardware device. The flag tables pair each constant's name with its
// bits, and their order is the order of the report's lines. Report turns texts, numbers and tables
// into lines on an open file, while ConfigWriteDeviceCapsTo runs the queries, decides the order of
// the sections and owns the file. Format names are looked up in the model's control-text list, so
// ConfigSetFormatNames has to fill that list beforehand or the names come out empty.
struct Flag {
    const char* pszName;
    uint32_t uBits;
    bool bSpaced;  // the caption ends in " : " rather than ": "
};

// The # operator takes the argument as it is spelled, before macro expansion, so the caption is
// the constant's own name even where that constant is itself a macro.
#define TV_FLAG(name) {#name, (uint32_t)(name), false}
// Gives "NAME : YES" where TV_FLAG gives "NAME: YES"; a program that parses the report has to
// accept both.
#define TV_FLAG_SPACED(name) {#name, (uint32_t)(name), true}

// D3DCAPS2_NO2DDURING3DSCENE states a limit, so YES on that line means something the device cannot
// do.
const Flag kCaps2Flags[] = {
    TV_FLAG(D3DCAPS2_CANCALIBRATEGAMMA), TV_FLAG(D3DCAPS2_CANRENDERWINDOWED), TV_FLAG(D3DCAPS2_CANMANAGERESOURCE),
    TV_FLAG(D3DCAPS2_DYNAMICTEXTURES),   TV_FLAG(D3DCAPS2_FULLSCREENGAMMA),   TV_FLAG(D3DCAPS2_NO2DDURING3DSCENE),
};
const Flag kCaps3Flags[] = {TV_FLAG_SPACED(D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD)};
// D3DPRESENT_INTERVAL_IMMEDIATE is the top bit, 0x80000000, which fits because the macros cast to
// an unsigned 32-bit value.
const Flag kIntervalFlags[] = {
    TV_FLAG_SPACED(D3DPRESENT_INTERVAL_IMMEDIATE), TV_FLAG(D3DPRESENT_INTERVAL_ONE), TV_FLAG(D3DPRESENT_INTERVAL_TWO),
    TV_FLAG(D3DPRESENT_INTERVAL_THREE),           TV_FLAG(D3DPRESENT_INTERVAL_FOUR),
};
const Flag kCursorFlags[] = {TV_FLAG(D3DCURSORCAPS_COLOR), TV_FLAG(D3DCURSORCAPS_LOWRES)};
const Flag kDevFlags[] = {
    TV_FLAG(D3DDEVCAPS_CANBLTSYSTONONLOCAL),     TV_FLAG(D3DDEVCAPS_CANRENDERAFTERFLIP),
    TV_FLAG(D3DDEVCAPS_DRAWPRIMTLVERTEX),        TV_FLAG(D3DDEVCAPS_EXECUTESYSTEMMEMORY),
    TV_FLAG(D3DDEVCAPS_EXECUTEVIDEOMEMORY),      TV_FLAG(D3DDEVCAPS_HWRASTERIZATION),
    TV_FLAG(D3DDEVCAPS_HWTRANSFORMANDLIGHT),     TV_FLAG(D3DDEVCAPS_NPATCHES),
    TV_FLAG(D3DDEVCAPS_PUREDEVICE),              TV_FLAG(D3DDEVCAPS_QUINTICRTPATCHES),
    TV_FLAG(D3DDEVCAPS_RTPATCHES),               TV_FLAG(D3DDEVCAPS_RTPATCHHANDLEZERO),
    TV_FLAG(D3DDEVCAPS_SEPARATETEXTUREMEMORIES), TV_FLAG(D3DDEVCAPS_TEXTURENONLOCALVIDMEM),
    TV_FLAG(D3DDEVCAPS_TEXTURESYSTEMMEMORY),     TV_FLAG(D3DDEVCAPS_TEXTUREVIDEOMEMORY),
    TV_FLAG_SPACED(D3DDEVCAPS_TLVERTEXSYSTEMMEMORY), TV_FLAG(D3DDEVCAPS_TLVERTEXVIDEOMEMORY),
};
const Flag kMiscFlags[] = {
    TV_FLAG(D3DPMISCCAPS_BLENDOP),       TV_FLAG(D3DPMISCCAPS_CLIPPLANESCALEDPOINTS), TV_FLAG(D3DPMISCCAPS_CLIPTLVERTS),
    TV_FLAG(D3DPMISCCAPS_COLORWRITEENABLE), TV_FLAG(D3DPMISCCAPS_CULLCCW),            TV_FLAG(D3DPMISCCAPS_CULLCW),
    TV_FLAG(D3DPMISCCAPS_CULLNONE),      TV_FLAG(D3DPMISCCAPS_LINEPATTERNREP),        TV_FLAG(D3DPMISCCAPS_MASKZ),
    TV_FLAG(D3DPMISCCAPS_TSSARGTEMP),
};
const Flag kRasterFlags[] = {
    TV_FLAG(D3DPRASTERCAPS_ANISOTROPY),        TV_FLAG(D3DPRASTERCAPS_ANTIALIASEDGES),
    TV_FLAG(D3DPRASTERCAPS_COLORPERSPECTIVE),  TV_FLAG(D3DPRASTERCAPS_DITHER),
    TV_FLAG(D3DPRASTERCAPS_FOGRANGE),          TV_FLAG_SPACED(D3DPRASTERCAPS_FOGTABLE),
    TV_FLAG_SPACED(D3DPRASTERCAPS_FOGVERTEX),  TV_FLAG(D3DPRASTERCAPS_MIPMAPLODBIAS),
    TV_FLAG(D3DPRASTERCAPS_PAT),               TV_FLAG(D3DPRASTERCAPS_STRETCHBLTMULTISAMPLE),
    TV_FLAG(D3DPRASTERCAPS_WBUFFER),           TV_FLAG(D3DPRASTERCAPS_WFOG),
    TV_FLAG(D3DPRASTERCAPS_ZBIAS),             TV_FLAG(D3DPRASTERCAPS_ZBUFFERLESSHSR),
    TV_FLAG(D3DPRASTERCAPS_ZFOG),              TV_FLAG(D3DPRASTERCAPS_ZTEST),
};
// Used for both the depth and the alpha comparison sections, so a change here shows up in both.
const Flag kCmpFlags[] = {
    TV_FLAG(D3DPCMPCAPS_ALWAYS), TV_FLAG(D3DPCMPCAPS_EQUAL),     TV_FLAG(D3DPCMPCAPS_GREATER),
    TV_FLAG(D3DPCMPCAPS_GREATEREQUAL), TV_FLAG(D3DPCMPCAPS_LESS), TV_FLAG(D3DPCMPCAPS_LESSEQUAL),
    TV_FLAG(D3DPCMPCAPS_NEVER),  TV_FLAG(D3DPCMPCAPS_NOTEQUAL),
};
// Used for both the source and the destination blend sections.
const Flag kBlendFlags[] = {
    TV_FLAG(D3DPBLENDCAPS_BOTHINVSRCALPHA), TV_FLAG(D3DPBLENDCAPS_BOTHSRCALPHA), TV_FLAG(D3DPBLENDCAPS_DESTALPHA),
    TV_FLAG(D3DPBLENDCAPS_DESTCOLOR),       TV_FLAG(D3DPBLENDCAPS_INVDESTALPHA), TV_FLAG(D3DPBLENDCAPS_INVDESTCOLOR),
    TV_FLAG(D3DPBLENDCAPS_INVSRCALPHA),     TV_FLAG(D3DPBLENDCAPS_INVSRCCOLOR),  TV_FLAG(D3DPBLENDCAPS_ONE),
    TV_FLAG(D3DPBLENDCAPS_SRCALPHA),        TV_FLAG(D3DPBLENDCAPS_SRCALPHASAT),  TV_FLAG(D3DPBLENDCAPS_SRCCOLOR),
    TV_FLAG(D3DPBLENDCAPS_ZERO),
};
const Flag kShadeFlags[] = {
    TV_FLAG(D3DPSHADECAPS_ALPHAGOURAUDBLEND), TV_FLAG(D3DPSHADECAPS_COLORGOURAUDRGB),
    TV_FLAG(D3DPSHADECAPS_FOGGOURAUD),        TV_FLAG(D3DPSHADECAPS_SPECULARGOURAUDRGB),
};
// Several entries are restrictions rather than abilities: YES for D3DPTEXTURECAPS_POW2 or
// D3DPTEXTURECAPS_SQUAREONLY means that textures must have power-of-two sizes or be square.
const Flag kTextureFlags[] = {
    TV_FLAG(D3DPTEXTURECAPS_ALPHA),        TV_FLAG(D3DPTEXTURECAPS_ALPHAPALETTE),
    TV_FLAG(D3DPTEXTURECAPS_CUBEMAP),      TV_FLAG(D3DPTEXTURECAPS_CUBEMAP_POW2),
    TV_FLAG(D3DPTEXTURECAPS_MIPCUBEMAP),   TV_FLAG(D3DPTEXTURECAPS_MIPMAP),
    TV_FLAG(D3DPTEXTURECAPS_MIPVOLUMEMAP), TV_FLAG(D3DPTEXTURECAPS_NONPOW2CONDITIONAL),
    TV_FLAG(D3DPTEXTURECAPS_POW2),         TV_FLAG(D3DPTEXTURECAPS_PROJECTED),
    TV_FLAG(D3DPTEXTURECAPS_SQUAREONLY),   TV_FLAG(D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE),
    TV_FLAG(D3DPTEXTURECAPS_VOLUMEMAP),    TV_FLAG(D3DPTEXTURECAPS_VOLUMEMAP_POW2),
};
// Shared by the sections for plain, cube and volume textures.
const Flag kFilterFlags[] = {
    TV_FLAG(D3DPTFILTERCAPS_MAGFAFLATCUBIC), TV_FLAG(D3DPTFILTERCAPS_MAGFANISOTROPIC),
    TV_FLAG(D3DPTFILTERCAPS_MAGFGAUSSIANCUBIC), TV_FLAG(D3DPTFILTERCAPS_MAGFLINEAR),
    TV_FLAG(D3DPTFILTERCAPS_MAGFPOINT),      TV_FLAG(D3DPTFILTERCAPS_MINFANISOTROPIC),
    TV_FLAG(D3DPTFILTERCAPS_MINFLINEAR),     TV_FLAG(D3DPTFILTERCAPS_MINFPOINT),
    TV_FLAG(D3DPTFILTERCAPS_MIPFLINEAR),     TV_FLAG(D3DPTFILTERCAPS_MIPFPOINT),
};
const Flag kAddressFlags[] = {
    TV_FLAG(D3DPTADDRESSCAPS_BORDER), TV_FLAG(D3DPTADDRESSCAPS_CLAMP),      TV_FLAG(D3DPTADDRESSCAPS_INDEPENDENTUV),
    TV_FLAG(D3DPTADDRESSCAPS_MIRROR), TV_FLAG(D3DPTADDRESSCAPS_MIRRORONCE), TV_FLAG(D3DPTADDRESSCAPS_WRAP),
};
const Flag kLineFlags[] = {
    TV_FLAG(D3DLINECAPS_ALPHACMP), TV_FLAG(D3DLINECAPS_BLEND), TV_FLAG(D3DLINECAPS_FOG),
    TV_FLAG(D3DLINECAPS_TEXTURE),  TV_FLAG(D3DLINECAPS_ZTEST),
};
const Flag kStencilFlags[] = {
    TV_FLAG(D3DSTENCILCAPS_DECR),   TV_FLAG(D3DSTENCILCAPS_DECRSAT), TV_FLAG(D3DSTENCILCAPS_INCR),
    TV_FLAG(D3DSTENCILCAPS_INCRSAT), TV_FLAG(D3DSTENCILCAPS_INVERT), TV_FLAG(D3DSTENCILCAPS_KEEP),
    TV_FLAG(D3DSTENCILCAPS_REPLACE), TV_FLAG(D3DSTENCILCAPS_ZERO),
};
// D3DFVFCAPS_TEXCOORDCOUNTMASK covers the low 16 bits, which hold a number and not a flag. The
// line says YES as soon as that number is not zero: 8 coordinate sets give YES, and the 8 itself
// is not printed.
const Flag kFvfFlags[] = {
    TV_FLAG(D3DFVFCAPS_DONOTSTRIPELEMENTS), TV_FLAG(D3DFVFCAPS_PSIZE), TV_FLAG(D3DFVFCAPS_TEXCOORDCOUNTMASK),
};
const Flag kTexOpFlags[] = {
    TV_FLAG(D3DTEXOPCAPS_ADD),
    TV_FLAG(D3DTEXOPCAPS_ADDSIGNED),
    TV_FLAG(D3DTEXOPCAPS_ADDSIGNED2X),
    TV_FLAG(D3DTEXOPCAPS_ADDSMOOTH),
    TV_FLAG(D3DTEXOPCAPS_BLENDCURRENTALPHA),
    TV_FLAG(D3DTEXOPCAPS_BLENDDIFFUSEALPHA),
    TV_FLAG(D3DTEXOPCAPS_BLENDFACTORALPHA),
    TV_FLAG(D3DTEXOPCAPS_BLENDTEXTUREALPHA),
    TV_FLAG(D3DTEXOPCAPS_BLENDTEXTUREALPHAPM),
    TV_FLAG(D3DTEXOPCAPS_BUMPENVMAP),
    TV_FLAG(D3DTEXOPCAPS_BUMPENVMAPLUMINANCE),
    TV_FLAG(D3DTEXOPCAPS_DISABLE),
    TV_FLAG(D3DTEXOPCAPS_DOTPRODUCT3),
    TV_FLAG(D3DTEXOPCAPS_LERP),
    TV_FLAG(D3DTEXOPCAPS_MODULATE),
    TV_FLAG(D3DTEXOPCAPS_MODULATE2X),
    TV_FLAG(D3DTEXOPCAPS_MODULATE4X),
    TV_FLAG(D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR),
    TV_FLAG(D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA),
    TV_FLAG(D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR),
    TV_FLAG_SPACED(D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA),
    TV_FLAG(D3DTEXOPCAPS_MULTIPLYADD),
    TV_FLAG(D3DTEXOPCAPS_PREMODULATE),
    TV_FLAG(D3DTEXOPCAPS_SELECTARG1),
    TV_FLAG(D3DTEXOPCAPS_SELECTARG2),
    TV_FLAG(D3DTEXOPCAPS_SUBTRACT),
};
// D3DVTXPCAPS_NO_VSDT_UBYTE4 is negative: YES means the device lacks that vertex data type.
const Flag kVertexFlags[] = {
    TV_FLAG(D3DVTXPCAPS_DIRECTIONALLIGHTS), TV_FLAG(D3DVTXPCAPS_LOCALVIEWER), TV_FLAG(D3DVTXPCAPS_MATERIALSOURCE7),
    TV_FLAG(D3DVTXPCAPS_POSITIONALLIGHTS),  TV_FLAG(D3DVTXPCAPS_TEXGEN),      TV_FLAG(D3DVTXPCAPS_TWEENING),
    TV_FLAG(D3DVTXPCAPS_NO_VSDT_UBYTE4),
};

#undef TV_FLAG
#undef TV_FLAG_SPACED

// The report's writer: every line ends in a carriage return and a line feed.
struct Report {
    // Borrowed: Report neither opens nor closes it.
    FILE* pFile;

    // For fixed texts that contain their own line breaks; it adds none at the end. Percent signs
    // are plain characters here, as no formatting takes place.
    void Text(const char* pszText)
    {
        // The literals' "\n" are the report's line ends.
        for (const char* p = pszText; *p; ++p) {
            if (*p == '\n')
                fputs("\r\n", pFile);
            else
                fputc(*p, pFile);
        }
    }
    // The attribute counts the hidden object pointer as argument 1, so the format is 2 and the
    // values start at 3. Unlike Text, this does not convert a "\n" inside the format or a value;
    // only the ending it adds is a full carriage return and line feed.
    void Line(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, pszFormat);
        vfprintf(pFile, pszFormat, args);
        va_end(args);
        fputs("\r\n", pFile);
    }
    // A flag counts as set when at least one of its bits is in the field: a field of 0x5 gives YES
    // for bits 0x4 and NO for bits 0x2.
    void Flags(uint32_t uField, const Flag* pasFlags, size_t uCount)
    {
        for (size_t i = 0; i < uCount; ++i)
            Line("%s%s%s", pasFlags[i].pszName, pasFlags[i].bSpaced ? " : " : ": ",
                 (uField & pasFlags[i].uBits) ? "YES" : "NO");
    }
    // The table's length is deduced from the array type, so a table can grow without a change at
    // the call. This works only with real arrays, not with pointers to their first entry.
    template <size_t N>
    void Section(const char* pszHeader, uint32_t uField, const Flag (&asFlags)[N])
    {
        Text(pszHeader);
        // Writes an empty line. An empty format string in its place can draw a compiler warning
        // because of the format attribute on Line.
        Line("%s", "");
        Flags(uField, asFlags, N);
    }
    void Version(const char* pszName, uint32_t uVersion)
    {
        // Shader versions keep the major number in the second byte and the minor in the lowest;
        // the upper half is a type marker and is dropped. So 0xFFFE0101 prints 1.1, 0xFFFF0104
        // prints 1.4, and a zeroed record prints 0.0.
        Line("%s: %u.%u", pszName, (uVersion >> 8) & 0xFF, uVersion & 0xFF);
    }
};

}  // namespace

int ConfigWriteDeviceCapsTo(S_ConfigModel* psModel, const char* pszPath)
{
    IDirect3D8* psD3D = psModel->psD3D;
    // Tested before the file is opened, because opening empties it: without the Direct3D object an
    // earlier report stays as it was.
    if (!psD3D) {
        fprintf(stderr, "ConfigWriteDeviceCaps: no Direct3D device, so no report is written\n");
        return 0;
    }
    // Binary mode keeps the line ends exactly as Report writes them; a text-mode stream on Windows
    // would add a second carriage return to each.
    FILE* pFile = fopen(pszPath, "wb");
    if (!pFile) {
        fprintf(stderr, "ConfigWriteDeviceCaps: cannot write %s\n", pszPath);
        return 0;
    }
    // From here on the function has no early return, so the fclose near the end is reached on each
    // path. A new exit in between would have to close the file itself.
    Report sOut = {pFile};

    // A failed query prints the record as it stands: zeroed.
    D3DADAPTER_IDENTIFIER8 sId;
    memset(&sId, 0, sizeof(sId));
    // The flag tells Direct3D to leave out the driver's certification level, which can take
    // noticeable time to find; the report does not print it.
    psD3D->pFuncs->GetAdapterIdentifier(psD3D, 0, D3DENUM_NO_WHQL_LEVEL, &sId);
    // Both texts are printed with %s, so a buffer filled to its last byte would otherwise be read
    // past its end.
    sId.Driver[sizeof(sId.Driver) - 1] = '\0';
    sId.Description[sizeof(sId.Description) - 1] = '\0';
    // The 64-bit version packs four 16-bit numbers, highest first. A driver 6.14.10.10306 is
    // 0x0006000E000A2842: the high half gives product 6 and version 14, the low half gives 10 and
    // build 10306, printed as "Version: 14:10".
    const uint32_t uHigh = (uint32_t)(sId.DriverVersion >> 32), uLow = (uint32_t)sId.DriverVersion;
    sOut.Text("Video Driver Info.\n---------------------\n");
    sOut.Line("%s", "");
    sOut.Line("Driver: %s: %s", sId.Description, sId.Driver);
    sOut.Line("Product: %u", uHigh >> 16);
    sOut.Line("Version: %u:%u", uHigh & 0xFFFF, uLow >> 16);
    sOut.Line("Build: %u", uLow & 0xFFFF);
    sOut.Line("VendorID: %u", sId.VendorId);
    sOut.Line("DeviceID: %u", sId.DeviceId);
    sOut.Line("SubSysID: %u", sId.SubSysId);
    sOut.Line("Revision: %u", sId.Revision);

    sOut.Text("\nDisplay Modes:\n------------------\n\n");
    // Each mode is reported, including those below 640 x 480 that ConfigListModes leaves out.
    const uint32_t uModes = psD3D->pFuncs->GetAdapterModeCount(psD3D, 0);
    for (uint32_t i = 0; i < uModes; ++i) {
        D3DDISPLAYMODE sMode;
        // Cleared on each turn, so a failed query prints zeros and the name under key 0 instead of
        // values left from the mode before.
        memset(&sMode, 0, sizeof(sMode));
        psD3D->pFuncs->EnumAdapterModes(psD3D, 0, i, &sMode);
        // Find inserts an empty entry for a format the list does not hold, so writing the report
        // can add entries to the model's list. The name then prints as nothing between "Format:"
        // and "@".
        sOut.Line("%u X %u  Format: %s @ %u Hz", sMode.Width, sMode.Height,
                  psModel->sTexts.Find((uint32_t)sMode.Format)->szText, sMode.RefreshRate);
    }

    D3DCAPS8 sCaps;
    memset(&sCaps, 0, sizeof(sCaps));
    // Should this fail, for instance without a hardware device, the record stays zeroed: the flag
    // lines read NO and the numbers 0.
    psD3D->pFuncs->GetDeviceCaps(psD3D, 0, D3DDEVTYPE_HAL, &sCaps);
    sOut.Text("\nD3D8 Caps:\n-------------\n");
    sOut.Line("%s", "");
    sOut.Line("Adapter Ordinal: %u", sCaps.AdapterOrdinal);
    // Prints the whole Caps field as a decimal number, not as YES or NO: a device with just this
    // bit, 0x20000, shows 131072.
    sOut.Line("D3DCAPS_READ_SCANLINE: %u", sCaps.Caps);
    sOut.Flags(sCaps.Caps2, kCaps2Flags, sizeof(kCaps2Flags) / sizeof(kCaps2Flags[0]));
    // The count is written out by hand here, so a second entry in kCaps3Flags would need it raised
    // too.
    sOut.Flags(sCaps.Caps3, kCaps3Flags, 1);
    const char* const pszRule = "-----------------------\n";
    // The longest title, "Volume Texture Address Caps", takes little more than half of this with
    // its line breaks and rule; snprintf would cut a much longer one.
    char szHeader[96];
    // Each call overwrites the same buffer and returns it, so a header has to be written out
    // before the next one is made. Two calls within one statement would both show the later title.
    auto Header = [&](const char* pszTitle) {
        snprintf(szHeader, sizeof(szHeader), "\n%s:\n%s", pszTitle, pszRule);
        return szHeader;
    };
    sOut.Section(Header("Presentation Intervals"), sCaps.PresentationIntervals, kIntervalFlags);
    sOut.Section(Header("Cursor Caps"), sCaps.CursorCaps, kCursorFlags);
    sOut.Section(Header("Device Caps"), sCaps.DevCaps, kDevFlags);
    sOut.Section(Header("Primitive Misc."), sCaps.PrimitiveMiscCaps, kMiscFlags);
    sOut.Section(Header("Raster Caps"), sCaps.RasterCaps, kRasterFlags);
    sOut.Section(Header("Z Comp Caps"), sCaps.ZCmpCaps, kCmpFlags);
    sOut.Section(Header("Source Blend"), sCaps.SrcBlendCaps, kBlendFlags);
    sOut.Section(Header("Dest Blend"), sCaps.DestBlendCaps, kBlendFlags);
    sOut.Section(Header("Alpha Comp"), sCaps.AlphaCmpCaps, kCmpFlags);
    sOut.Section(Header("Shade Caps"), sCaps.ShadeCaps, kShadeFlags);
    sOut.Section(Header("Texture Caps"), sCaps.TextureCaps, kTextureFlags);
    sOut.Section(Header("Texture Filter Caps"), sCaps.TextureFilterCaps, kFilterFlags);
    sOut.Section(Header("Cube Texture Filter Caps"), sCaps.CubeTextureFilterCaps, kFilterFlags);
    sOut.Section(Header("Volume Texture Filter Caps"), sCaps.VolumeTextureFilterCaps, kFilterFlags);
    sOut.Section(Header("Texture Address Caps"), sCaps.TextureAddressCaps, kAddressFlags);
    sOut.Section(Header("Volume Texture Address Caps"), sCaps.VolumeTextureAddressCaps, kAddressFlags);
    sOut.Section(Header("Line Caps"), sCaps.LineCaps, kLineFlags);

    // Uses Text and Line instead of Section because the values that follow are numbers and have no
    // flag table.
    sOut.Text(Header("Device Misc"));
    sOut.Line("%s", "");
    sOut.Line("MaxTextureWidth: %u", sCaps.MaxTextureWidth);
    sOut.Line("MaxTextureHeight: %u", sCaps.MaxTextureHeight);
    sOut.Line("MaxTextureRepeat: %u", sCaps.MaxTextureRepeat);
    sOut.Line("MaxTextureAspectRatio: %u", sCaps.MaxTextureAspectRatio);
    sOut.Line("MaxAnisotropy: %u", sCaps.MaxAnisotropy);
    // %g keeps six significant digits and switches to an exponent for large values: 1e10 prints as
    // 1e+10.
    sOut.Line("MaxVertexW: %g", (double)sCaps.MaxVertexW);
    sOut.Line("GuardBandBottom: %g", (double)sCaps.GuardBandBottom);
    sOut.Line("GuardBandLeft: %g", (double)sCaps.GuardBandLeft);
    sOut.Line("GuardBandRight: %g", (double)sCaps.GuardBandRight);
    sOut.Line("GuardBandTop: %g", (double)sCaps.GuardBandTop);
    sOut.Line("MaxActiveLights: %u", sCaps.MaxActiveLights);
    sOut.Line("MaxUserClipPlanes: %u", sCaps.MaxUserClipPlanes);
    sOut.Line("MaxVertexBlendMatrices: %u", sCaps.MaxVertexBlendMatrices);
    sOut.Line("MaxVertexBlendMatrixIndex: %u", sCaps.MaxVertexBlendMatrixIndex);
    sOut.Line("MaxPointSize: %g", (double)sCaps.MaxPointSize);
    sOut.Line("MaxPrimitiveCount: %u", sCaps.MaxPrimitiveCount);
    sOut.Line("MaxVertexIndex: %u", sCaps.MaxVertexIndex);
    sOut.Line("MaxStreams: %u", sCaps.MaxStreams);
    sOut.Line("MaxStreamStride: %u", sCaps.MaxStreamStride);
    sOut.Version("VertexShaderVersion", sCaps.VertexShaderVersion);
    sOut.Line("MaxVertexShaderConst: %u", sCaps.MaxVertexShaderConst);
    sOut.Version("PixelShaderVersion", sCaps.PixelShaderVersion);
    sOut.Line("MaxPixelShaderValue: %g", (double)sCaps.MaxPixelShaderValue);
    sOut.Line("ExtentsAdjust: %g", (double)sCaps.ExtentsAdjust);

    sOut.Section(Header("Stencil Caps"), sCaps.StencilCaps, kStencilFlags);
    sOut.Section(Header("FVF Caps"), sCaps.FVFCaps, kFvfFlags);
    sOut.Section(Header("TextureOp Caps"), sCaps.TextureOpCaps, kTexOpFlags);
    // The same heading layout as Section, built by hand for two plain numbers.
    sOut.Text(Header("Texture Blend Caps"));
    sOut.Line("%s", "");
    sOut.Line("MaxTextureBlendStages: %u", sCaps.MaxTextureBlendStages);
    sOut.Line("MaxSimultaneousTextures: %u", sCaps.MaxSimultaneousTextures);
    sOut.Section(Header("Vertex Processing Caps"), sCaps.VertexProcessingCaps, kVertexFlags);

    // Has to be read before fclose, after which the stream may no longer be used. It catches a
    // failure of any earlier write, which is why the single writes are not checked.
    bool bOk = ferror(pFile) == 0;
    // fclose stands on the left of && so that it runs even after a write error. Its own result
    // matters as well: buffered data may reach the disk only now, and a full disk can first show
    // here.
    bOk = fclose(pFile) == 0 && bOk;
    if (!bOk)
        fprintf(stderr, "ConfigWriteDeviceCaps: writing %s failed\n", pszPath);
    // After a failure the partly written file stays in place, so callers must go by this result
    // and not by the file's existence.
    return bOk ? 1 : 0;
}

// This ordinary definition takes precedence at link time over the weak placeholder in
// config_pending.cpp, so its signature has to stay the same as the one there.
int ConfigWriteDeviceCaps(S_ConfigModel* psModel)
{
    return ConfigWriteDeviceCapsTo(psModel, kConfigCapsFile);
}
