// Private to the device layer: the translation of the layer's shader programs into GLSL.
#pragma once

#include <stdint.h>

#include <string>

// One register a vertex declaration reads from stream 0.
struct S_DevVertexInput {
    uint32_t uRegister;
    uint32_t uType;    // E_PlatDeclType
    uint32_t uOffset;  // bytes into the vertex
};

// The registers of a checked declaration in order, with their offsets; returns their count
// (at most the declaration's tokens).
uint32_t DevDeclarationLayout(const uint32_t* puDeclaration, S_DevVertexInput* psInputs);
// GLSL 1.20 of a checked vertex program: attributes vN for the declared registers, the
// constants as the uniform array c of uConstants entries, uFix.xy the pixel-centre step.
std::string DevVertexProgramGlsl(const uint32_t* puProgram, const uint32_t* puDeclaration, uint32_t uConstants);
// GLSL 1.20 of a checked pixel program: samplers s0 to s3 (cube samplers for the stages of
// uCubeStages' bits), the constants as pc[8] (a name of their own, so that the pair with a
// vertex program links), fog by uFogMode (0 none, 1 linear, 2 exp, 3 exp2) from the
// fragment's depth when uFogFromDepth, else from the vertex stage's fog coordinate.
std::string DevPixelProgramGlsl(const uint32_t* puProgram, uint32_t uCubeStages);
