// Shader programs of the layer's assembly: the checks every device makes when one is created,
// and their translation into GLSL for the OpenGL device.

#include <stdarg.h>
#include <stdio.h>

#include <string>

#include "platform/device/device.h"
#include "platform/device/device_local.h"
#include "platform/device/shader_local.h"

namespace {

// Checks shader programs and vertex declarations token by token, then turns checked ones into GLSL
// 1.20 text. DevShaderProgramTokens and DevDeclarationTokens return a length, or 0 for a refusal;
// the size, layout and GLSL functions walk the same tokens to the end marker with no bounds check
// of their own, so checking has to come first. Both GLSL builders write declarations and starting
// values, let AppendBody translate the instructions, and add the stage's fixed ending. Checker and
// translator step through a program by the same operand counts from OperandsOf.
constexpr uint32_t kVertexTemps = 12;
constexpr uint32_t kVertexInputs = 16;
constexpr uint32_t kTexCoordSets = 8;
constexpr uint32_t kPixelTemps = 2;
constexpr uint32_t kPixelTextures = 4;

// Operands of an operation, the destination included; 0 for an unknown one.
uint32_t OperandsOf(uint32_t uOp) {
    // TEX counts only its destination, whose index also names the stage sampled. A new operation
    // needs a count here and a case in AppendBody, which writes anything without a case as a
    // texture sample.
    switch (uOp) {
    case PSOP_TEX:
        return 1;
    case PSOP_MOV:
    case PSOP_RCP:
    case PSOP_RSQ:
        return 2;
    case PSOP_ADD:
    case PSOP_SUB:
    case PSOP_MUL:
    case PSOP_DP3:
    case PSOP_DP4:
    case PSOP_MIN:
    case PSOP_MAX:
        return 3;
    case PSOP_MAD:
    case PSOP_LRP:
        return 4;
    default:
        return 0;
    }
}

// In an operand, bits 0 to 10 hold the index, bit 13 asks for relative addressing and bits 28 to
// 30 give the register file. Bit 31 marks the token as an operand and is masked off here.
uint32_t FileOf(uint32_t uToken) { return (uToken >> 28) & 7; }
uint32_t IndexOf(uint32_t uToken) { return uToken & 0x7ff; }
bool IsRelative(uint32_t uToken) { return (uToken >> 13) & 1; }

bool DestinationFits(uint32_t uToken, uint32_t uOp, bool bPixel) {
    const uint32_t uIndex = IndexOf(uToken);
    // An empty mask would leave AppendBody no component letters to put after the dot, and
    // DestinationText ignores the relative bit, so both are refused for every file.
    if (((uToken >> 16) & 0xf) == 0 || IsRelative(uToken)) {
        return false;
    }
    if (bPixel) {
        // In a pixel program only TEX writes t registers, and every other operation writes r
        // registers.
        if (uOp == PSOP_TEX) {
            return FileOf(uToken) == PSREG_TEXTURE && uIndex < kPixelTextures;
        }
        return FileOf(uToken) == PSREG_TEMP && uIndex < kPixelTemps;
    }
    switch (FileOf(uToken)) {
    case PSREG_TEMP:
        return uIndex < kVertexTemps;
    case PSREG_ADDRESS:
    case PSREG_POSITION:
    case PSREG_FOG:
        return uIndex == 0;
    case PSREG_TEXTURE:
        return uIndex < kTexCoordSets;
    case PSREG_COLOUR:
        return uIndex < 2;
    default:
        return false;
    }
}

bool SourceFits(uint32_t uToken, bool bPixel) {
    const uint32_t uIndex = IndexOf(uToken);
    // Only a vertex program's constants can be indexed through a0; the GLSL of a pixel program
    // declares no a0.
    if (IsRelative(uToken) && (bPixel || FileOf(uToken) != PSREG_CONST)) {
        return false;
    }
    switch (FileOf(uToken)) {
    case PSREG_TEMP:
        return uIndex < (bPixel ? kPixelTemps : kVertexTemps);
    case PSREG_INPUT:
        // A pixel program has just v0 and v1, which DevPixelProgramGlsl fills from the primary and
        // secondary colours.
        return uIndex < (bPixel ? 2 : kVertexInputs);
    case PSREG_CONST:
        return uIndex < (bPixel ? kDevPixelShaderConstants : kDevVertexShaderConstants);
    case PSREG_TEXTURE:
        return bPixel && uIndex < kPixelTextures;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// GLSL

void Append(std::string* ps, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
// Holds at most 511 characters for each call and cuts off the rest, so AppendBody joins its longer
// expressions as strings instead.
void Append(std::string* ps, const char* pszFormat, ...) {
    char szLine[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof szLine, pszFormat, args);
    va_end(args);
    *ps += szLine;
}

// Applies swizzle, complement and negation in that order, with parentheses around each of the last
// two so that the text fits into any expression. With both modifier bits set, r[0] becomes
// (-(vec4(1.0) - r[0])).
std::string SourceText(uint32_t uToken, bool bPixel, uint32_t uConstants) {
    const uint32_t uIndex = IndexOf(uToken);
    char szBase[96];
    switch (FileOf(uToken)) {
    case PSREG_TEMP:
        snprintf(szBase, sizeof szBase, "r[%u]", uIndex);
        break;
    case PSREG_INPUT:
        snprintf(szBase, sizeof szBase, "v%u", uIndex);
        break;
    case PSREG_CONST:
        // The two stages' constants are two arrays of their own: GL links a program only
        // when a uniform both stages name has one type in both.
        if (IsRelative(uToken)) {
            // a0 is known only when the shader runs, so the limit goes into the GLSL itself, while
            // a fixed index is limited here: with 96 constants, index 100 reads c[95]. uConstants
            // must be at least 1, or the subtraction wraps.
            snprintf(szBase, sizeof szBase, "%s[clamp(a0 + %u, 0, %u)]", bPixel ? "pc" : "c", uIndex, uConstants - 1);
        } else {
            snprintf(szBase, sizeof szBase, "%s[%u]", bPixel ? "pc" : "c", uIndex < uConstants ? uIndex : uConstants - 1);
        }
        break;
    default:
        snprintf(szBase, sizeof szBase, "t[%u]", uIndex);
        break;
    }
    std::string s = szBase;
    // Two bits choose each component, lowest pair first: 0x1b gives .wzyx and 0x00 gives .xxxx.
    const uint32_t uSwizzle = (uToken >> 16) & 0xff;
    if (uSwizzle != PLAT_SWIZZLE_XYZW) {
        s += '.';
        for (int i = 0; i < 4; i++) {
            s += "xyzw"[(uSwizzle >> (2 * i)) & 3];
        }
    }
    if ((uToken >> 25) & 1) {
        s = "(vec4(1.0) - " + s + ")";
    }
    if ((uToken >> 24) & 1) {
        s = "(-" + s + ")";
    }
    return s;
}

// Gives the target without its mask, which AppendBody adds. a0f, opos and ofog are locals declared
// by DevVertexProgramGlsl; the last two reach GL's own outputs only at the end of main.
std::string DestinationText(uint32_t uToken, bool bPixel) {
    const uint32_t uIndex = IndexOf(uToken);
    char sz[48];
    switch (FileOf(uToken)) {
    case PSREG_TEMP:
        snprintf(sz, sizeof sz, "r[%u]", uIndex);
        break;
    case PSREG_ADDRESS:
        return "a0f";
    case PSREG_TEXTURE:
        snprintf(sz, sizeof sz, bPixel ? "t[%u]" : "gl_TexCoord[%u]", uIndex);
        break;
    case PSREG_POSITION:
        return "opos";
    case PSREG_COLOUR:
        return uIndex == 0 ? "gl_FrontColor" : "gl_FrontSecondaryColor";
    default:
        return "ofog";
    }
    return sz;
}

// The instructions of a checked program as GLSL statements.
void AppendBody(std::string* ps, const uint32_t* puProgram, bool bPixel, uint32_t uConstants) {
    // Token 0 is the version. Nothing limits i here, so the end marker must already have been
    // found by DevShaderProgramTokens.
    for (uint32_t i = 1; puProgram[i] != PLAT_SHADER_END;) {
        const uint32_t uOp = puProgram[i] & 0xffff;
        const uint32_t uCount = OperandsOf(uOp);
        const uint32_t uDest = puProgram[i + 1];
        std::string a[3];
        for (uint32_t k = 1; k < uCount; k++) {
            a[k - 1] = SourceText(puProgram[i + 1 + k], bPixel, uConstants);
        }
        i += 1 + uCount;
        std::string sExpr;
        // Scalar results are spread by vec4() so that the write mask can pick any component of
        // them.
        switch (uOp) {
        case PSOP_MOV: sExpr = a[0]; break;
        case PSOP_ADD: sExpr = a[0] + " + " + a[1]; break;
        case PSOP_SUB: sExpr = a[0] + " - " + a[1]; break;
        case PSOP_MAD: sExpr = a[0] + " * " + a[1] + " + " + a[2]; break;
        case PSOP_MUL: sExpr = a[0] + " * " + a[1]; break;
        case PSOP_RCP: sExpr = "vec4(1.0 / " + a[0] + ".x)"; break;
        case PSOP_RSQ: sExpr = "vec4(inversesqrt(abs(" + a[0] + ".x)))"; break;
        case PSOP_DP3: sExpr = "vec4(dot(" + a[0] + ".xyz, " + a[1] + ".xyz))"; break;
        case PSOP_DP4: sExpr = "vec4(dot(" + a[0] + ", " + a[1] + "))"; break;
        case PSOP_MIN: sExpr = "min(" + a[0] + ", " + a[1] + ")"; break;
        case PSOP_MAX: sExpr = "max(" + a[0] + ", " + a[1] + ")"; break;
        case PSOP_LRP: sExpr = a[0] + " * " + a[1] + " + (vec4(1.0) - " + a[0] + ") * " + a[2]; break;
        default: {  // tex
            const uint32_t uStage = IndexOf(uDest);
            Append(&sExpr, "sample%u()", uStage);
            break;
        }
        }
        // Bit 0 stands for x and bit 3 for w, so mask 0x5 gives xz. The whole result goes into q
        // first, since the same letters must be selectable on both sides of the store.
        const uint32_t uMask = (uDest >> 16) & 0xf;
        std::string sMask;
        for (int k = 0; k < 4; k++) {
            if (uMask & (1u << k)) sMask += "xyzw"[k];
        }
        *ps += "    q = " + sExpr + ";\n";
        // Saturation works on q before the store, so components outside the mask keep their old
        // values.
        if ((uDest >> 26) & 1) {
            *ps += "    q = clamp(q, 0.0, 1.0);\n";
        }
        *ps += "    " + DestinationText(uDest, bPixel) + "." + sMask + " = q." + sMask + ";\n";
        // GLSL indexes arrays by integer, so a0 is derived again after each write to the float
        // register a0f.
        if (!bPixel && FileOf(uDest) == PSREG_ADDRESS) {
            *ps += "    a0 = int(floor(a0f.x + 0.5));\n";
        }
    }
}

}  // namespace

uint32_t DevShaderProgramTokens(const uint32_t* puProgram, bool bPixel) {
    if (!puProgram) {
        return 0;
    }
    const uint32_t uVersion = puProgram[0];
    // A pixel version is 0xffff01xx with any low byte; a vertex version is 0xfffe0100 or
    // 0xfffe0101.
    const bool bVersionOk = bPixel ? (uVersion & 0xffffff00u) == 0xffff0100u
                                   : (uVersion & 0xffffff00u) == 0xfffe0100u && (uVersion & 0xffu) <= 1;
    if (!bVersionOk) {
        return 0;
    }
    const uint32_t uLimit = bPixel ? kDevMaxPixelShaderTokens : kDevMaxVertexShaderTokens;
    uint32_t i = 1;
    while (i < uLimit) {
        const uint32_t uToken = puProgram[i];
        // The length includes the version and the end marker: a version, one MOV with its two
        // operands and the end make 5 tokens. A program that reaches uLimit without an end is
        // refused.
        if (uToken == PLAT_SHADER_END) {
            return i + 1;
        }
        const uint32_t uOp = uToken & 0xffff;
        const uint32_t uCount = OperandsOf(uOp);
        // An operation has bit 31 clear and repeats its operand count in the top byte, 3 for MUL.
        // The last test keeps the operand reads below within uLimit.
        if ((uToken & 0x80000000u) || uCount == 0 || (uToken >> 24) != uCount || (!bPixel && uOp == PSOP_TEX) ||
            i + uCount >= uLimit) {
            return 0;
        }
        for (uint32_t k = 1; k <= uCount; k++) {
            const uint32_t uOperand = puProgram[i + k];
            if (!(uOperand & 0x80000000u)) {
                return 0;
            }
            if (k == 1 ? !DestinationFits(uOperand, uOp, bPixel) : !SourceFits(uOperand, bPixel)) {
                return 0;
            }
        }
        i += 1 + uCount;
    }
    return 0;
}

uint32_t DevDeclarationTokens(const uint32_t* puDeclaration) {
    if (!puDeclaration) {
        return 0;
    }
    for (uint32_t i = 0; i < kDevMaxDeclarationTokens; i++) {
        const uint32_t uToken = puDeclaration[i];
        if (uToken == PLAT_DECL_END) {
            return i + 1;
        }
        // The top four bits are the kind: 1 selects a stream, 2 names a register in the low 16
        // bits and its type in bits 16 to 27. The bounds on both keep later lookups in abDeclared
        // and kDeclTypeSizes in range.
        const uint32_t uKind = uToken & 0xf0000000u;
        if (uKind == 0x10000000u) {
            if ((uToken & 0x0fffffffu) != 0) {  // one stream, stream 0
                return 0;
            }
        } else if (uKind != 0x20000000u || (uToken & 0xffffu) >= kVertexInputs ||
                   ((uToken >> 16) & 0xfffu) > PDECL_SHORT4) {
            return 0;
        }
    }
    return 0;
}

namespace {
// Bytes of each register type of a declaration, by E_PlatDeclType.
const uint32_t kDeclTypeSizes[] = {4, 8, 12, 16, 4, 4, 4, 8};
}  // namespace

// Adds up the sizes without padding, the same packing that DevDeclarationLayout uses for its
// offsets; the two have to stay in step.
uint32_t DevDeclarationVertexSize(const uint32_t* puDeclaration) {
    uint32_t uSize = 0;
    for (uint32_t i = 0; puDeclaration[i] != PLAT_DECL_END; i++) {
        if ((puDeclaration[i] & 0xf0000000u) == 0x20000000u) {
            uSize += kDeclTypeSizes[(puDeclaration[i] >> 16) & 0xfffu];
        }
    }
    return uSize;
}

// psInputs needs room for one entry per register token. For 0x20020000 then 0x20040005 it gives
// register 0 at offset 0 and, 12 bytes on, register 5 at offset 12.
uint32_t DevDeclarationLayout(const uint32_t* puDeclaration, S_DevVertexInput* psInputs) {
    uint32_t uCount = 0, uOffset = 0;
    const uint32_t* kSizes = kDeclTypeSizes;
    for (uint32_t i = 0; puDeclaration[i] != PLAT_DECL_END; i++) {
        if ((puDeclaration[i] & 0xf0000000u) != 0x20000000u) {
            continue;
        }
        const uint32_t uType = (puDeclaration[i] >> 16) & 0xfffu;
        psInputs[uCount].uRegister = puDeclaration[i] & 0xffffu;
        psInputs[uCount].uType = uType;
        psInputs[uCount].uOffset = uOffset;
        uOffset += kSizes[uType];
        uCount++;
    }
    return uCount;
}

// Every v register is defined, as an attribute if declared and as a local default if not, so the
// body can read any the checker admits. uFix.xy is multiplied by opos.w because GL divides by w
// afterwards, which leaves a constant step.
std::string DevVertexProgramGlsl(const uint32_t* puProgram, const uint32_t* puDeclaration, uint32_t uConstants) {
    S_DevVertexInput asInputs[kDevMaxDeclarationTokens];
    const uint32_t uInputs = DevDeclarationLayout(puDeclaration, asInputs);
    bool abDeclared[kVertexInputs] = {};
    for (uint32_t i = 0; i < uInputs; i++) {
        abDeclared[asInputs[i].uRegister] = true;
    }
    std::string s = "#version 120\n";
    Append(&s, "uniform vec4 c[%u];\nuniform vec4 uFix;\n", uConstants);
    for (uint32_t i = 0; i < kVertexInputs; i++) {
        if (abDeclared[i]) Append(&s, "attribute vec4 v%u;\n", i);
    }
    // The 12 in this text repeats kVertexTemps and has to change with it.
    s += "void main() {\n    vec4 r[12];\n    vec4 q;\n    vec4 a0f = vec4(0.0);\n    int a0 = 0;\n";
    s += "    vec4 opos = vec4(0.0, 0.0, 0.0, 1.0);\n    vec4 ofog = vec4(0.0);\n";
    for (uint32_t i = 0; i < kVertexTemps; i++) Append(&s, "    r[%u] = vec4(0.0);\n", i);
    for (uint32_t i = 0; i < kVertexInputs; i++) {
        if (!abDeclared[i]) Append(&s, "    vec4 v%u = vec4(0.0, 0.0, 0.0, 1.0);\n", i);
    }
    s += "    gl_FrontColor = vec4(1.0);\n    gl_FrontSecondaryColor = vec4(0.0);\n";
    // The fourth component starts at 1 because the pixel stage's texture2DProj divides by it; a
    // program that writes only x and y then gets them unchanged.
    for (uint32_t i = 0; i < kTexCoordSets; i++) Append(&s, "    gl_TexCoord[%u] = vec4(0.0, 0.0, 0.0, 1.0);\n", i);
    AppendBody(&s, puProgram, false, uConstants);
    // Direct3D's clip space into GL's: y turned over, depth [0, w] to [-w, w], and the
    // pixel-centre step of the fixed-function path.
    s += "    gl_Position = vec4(opos.x + uFix.x * opos.w, -opos.y + uFix.y * opos.w, 2.0 * opos.z - opos.w, "
         "opos.w);\n";
    s += "    gl_FogFragCoord = ofog.x;\n}\n";
    return s;
}

// Linear fog with start 50 and end 100 has a scale of 0.02, so distance 75 gives f = 0.5, an even
// mix of fog and program colour. Alpha is not fogged.
std::string DevPixelProgramGlsl(const uint32_t* puProgram, uint32_t uCubeStages) {
    std::string s = "#version 120\nuniform vec4 pc[8];\nuniform int uFogMode;\nuniform int uFogFromDepth;\n";
    for (uint32_t i = 0; i < kPixelTextures; i++) {
        const bool bCube = (uCubeStages >> i) & 1;
        Append(&s, "uniform %s s%u;\n", bCube ? "samplerCube" : "sampler2D", i);
        if (bCube) {
            Append(&s, "vec4 sample%u() { return textureCube(s%u, gl_TexCoord[%u].xyz); }\n", i, i, i);
        } else {
            Append(&s, "vec4 sample%u() { return texture2DProj(s%u, gl_TexCoord[%u]); }\n", i, i, i);
        }
    }
    // The sizes of r, t and pc are literals in the text and must cover kPixelTemps, kPixelTextures
    // and kDevPixelShaderConstants.
    s += "void main() {\n    vec4 r[2];\n    vec4 t[4];\n    vec4 q;\n    vec4 v0 = gl_Color;\n"
         "    vec4 v1 = gl_SecondaryColor;\n    r[0] = vec4(0.0);\n    r[1] = vec4(0.0);\n";
    s += "    t[0] = vec4(0.0);\n    t[1] = vec4(0.0);\n    t[2] = vec4(0.0);\n    t[3] = vec4(0.0);\n";
    // The body leaves its colour in r[0], which starts at zero in case nothing writes it.
    AppendBody(&s, puProgram, true, kDevPixelShaderConstants);
    // Fog is applied to the program's colour as the fixed-function path applies it.
    s += "    vec4 o = clamp(r[0], 0.0, 1.0);\n"
         "    if (uFogMode != 0) {\n"
         "        float d = uFogFromDepth != 0 ? 1.0 / gl_FragCoord.w : gl_FogFragCoord;\n"
         "        float f = uFogMode == 1 ? (gl_Fog.end - d) * gl_Fog.scale\n"
         "                : uFogMode == 2 ? exp(-gl_Fog.density * d) : exp(-pow(gl_Fog.density * d, 2.0));\n"
         "        o.rgb = mix(gl_Fog.color.rgb, o.rgb, clamp(f, 0.0, 1.0));\n"
         "    }\n"
         "    gl_FragColor = o;\n}\n";
    return s;
}
