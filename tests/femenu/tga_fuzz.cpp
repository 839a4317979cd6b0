// Fuzzes the TGA reader: the input is written as a file of the process's own folder and
// read back, as an image and as a texture. Whatever the bytes, no read or write leaves a
// buffer, and an image that comes back has the size the header gave.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"

namespace {

bool StartEngine(void)
{
    if (!RwEngineInit(nullptr, 0, 0x180000))
        return false;
    RwEngineOpenParams sParams = {nullptr};
    return RwEngineOpen(&sParams) && RwEngineStart();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
    static bool s_bEngine = StartEngine();
    static const std::string s_sStem = "tga_fuzz_" + std::to_string(getpid());
    if (!s_bEngine)
        abort();
    FILE* pFile = fopen((s_sStem + ".tga").c_str(), "wb");
    if (pFile == nullptr)
        abort();
    if (uSize > 0 && fwrite(pucData, 1, uSize, pFile) != uSize)
        abort();
    fclose(pFile);
    int32_t aiSize[2] = {-1, -1};
    RwImage* pImage = FeReadTga(s_sStem.c_str(), aiSize);
    if (pImage != nullptr) {
        if (pImage->iWidth != aiSize[0] || pImage->iHeight != aiSize[1] || pImage->iDepth != 32)
            abort();
        RwImageDestroy(pImage);
    }
    RwTexture* pTexture = FeReadTexture(s_sStem.c_str());
    if (pTexture != nullptr)
        RwTextureDestroy(pTexture);
    remove((s_sStem + ".tga").c_str());
    return 0;
}
