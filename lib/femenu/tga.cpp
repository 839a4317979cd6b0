// The front end's TGA reader: uncompressed and run-length true-colour images of 24 or 32
// bits, read from the file system (not the pack) into 32-bit red, green, blue, alpha engine
// images, and the texture loader built on it. Files are untrusted: sizes are bounded before
// anything is allocated, the image ID and the body are read only as far as the file goes,
// and run-length packets never write past the image.
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"
#include "platform/storage/storage.h"

namespace {

constexpr size_t kTgaHeaderBytes = 18;
constexpr size_t kTgaNameChars = 255;  // the name with ".tga"
constexpr size_t kTgaNativeBytes = 512;
constexpr uint8_t kTgaTypeTrueColour = 2;
constexpr uint8_t kTgaTypeRunLength = 10;

struct S_TgaHeader {
    uint8_t ucIdLength;
    uint8_t ucColourMapType;
    uint8_t ucType;
    uint16_t usMapFirst;
    uint16_t usMapLength;
    uint8_t ucMapEntryBits;
    uint16_t usXOrigin;
    uint16_t usYOrigin;
    uint16_t usWidth;
    uint16_t usHeight;
    uint8_t ucDepth;
    uint8_t ucDescriptor;
};

uint16_t Le16(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

S_TgaHeader ReadHeaderFields(const uint8_t* p)
{
    S_TgaHeader s;
    s.ucIdLength = p[0];
    s.ucColourMapType = p[1];
    s.ucType = p[2];
    s.usMapFirst = Le16(p + 3);
    s.usMapLength = Le16(p + 5);
    s.ucMapEntryBits = p[7];
    s.usXOrigin = Le16(p + 8);
    s.usYOrigin = Le16(p + 10);
    s.usWidth = Le16(p + 12);
    s.usHeight = Le16(p + 14);
    s.ucDepth = p[16];
    s.ucDescriptor = p[17];
    return s;
}

// Reads as much of uBytes as the file holds; the count read.
size_t ReadUpTo(void* pBuffer, size_t uBytes, PlatStorageFile* psFile)
{
    return uBytes == 0 ? 0 : PlatStorageFileRead(pBuffer, 1, uBytes, psFile);
}

// A new 32-bit image of the header's size with its pixels; NULL without memory.
RwImage* NewImage(const S_TgaHeader& s)
{
    RwImage* pImage = RwImageCreate(s.usWidth, s.usHeight, 32);
    if (pImage == NULL)
        return NULL;
    if (RwImageAllocatePixels(pImage) == NULL) {
        RwImageDestroy(pImage);
        return NULL;
    }
    for (int y = 0; y < pImage->iHeight; ++y)
        memset(pImage->pPixels + (size_t)y * (size_t)pImage->iStride, 0, (size_t)pImage->iWidth * 4);
    return pImage;
}

// File pixels (blue, green, red[, alpha]) into the image's rows as red, green, blue, alpha;
// then the rows turned over when they were stored bottom-up (y origin 0).
void Convert(RwImage* pImage, const uint8_t* pucWork, size_t uBytesPerPixel, const S_TgaHeader& s)
{
    const int iWidth = pImage->iWidth, iHeight = pImage->iHeight;
    for (int y = 0; y < iHeight; ++y) {
        uint8_t* pucRow = pImage->pPixels + (size_t)y * (size_t)pImage->iStride;
        const uint8_t* pucIn = pucWork + (size_t)y * (size_t)iWidth * uBytesPerPixel;
        for (int x = 0; x < iWidth; ++x, pucIn += uBytesPerPixel) {
            pucRow[x * 4 + 0] = pucIn[2];
            pucRow[x * 4 + 1] = pucIn[1];
            pucRow[x * 4 + 2] = pucIn[0];
            pucRow[x * 4 + 3] = uBytesPerPixel == 4 ? pucIn[3] : 255;
        }
    }
    if (s.usYOrigin != 0)
        return;
    const size_t uRowBytes = (size_t)iWidth * 4;
    uint8_t* pucSwap = (uint8_t*)RwMalloc(uRowBytes);
    if (pucSwap == NULL)
        return;
    for (int i = 0; i < iHeight / 2; ++i) {
        uint8_t* pucA = pImage->pPixels + (size_t)i * (size_t)pImage->iStride;
        uint8_t* pucB = pImage->pPixels + (size_t)(iHeight - 1 - i) * (size_t)pImage->iStride;
        memcpy(pucSwap, pucA, uRowBytes);
        memcpy(pucA, pucB, uRowBytes);
        memcpy(pucB, pucSwap, uRowBytes);
    }
    RwFree(pucSwap);
}

// The work buffer of the file's pixels, zeroed, so that what a short file leaves out stays
// unfilled (0).
uint8_t* NewWork(const S_TgaHeader& s, size_t uBytesPerPixel)
{
    const size_t uBytes = (size_t)s.usWidth * s.usHeight * uBytesPerPixel;
    uint8_t* pucWork = (uint8_t*)RwMalloc(uBytes);
    if (pucWork != NULL)
        memset(pucWork, 0, uBytes);
    return pucWork;
}

RwImage* ReadUncompressed(const S_TgaHeader& s, PlatStorageFile* psFile, size_t uBytesPerPixel)
{
    RwImage* pImage = NewImage(s);
    uint8_t* pucWork = pImage != NULL ? NewWork(s, uBytesPerPixel) : NULL;
    if (pucWork == NULL) {
        if (pImage != NULL)
            RwImageDestroy(pImage);
        LogPrintf("Error : (FeReadTga) : no memory for a %d x %d image\n", s.usWidth, s.usHeight);
        return NULL;
    }
    const size_t uBytes = (size_t)s.usWidth * s.usHeight * uBytesPerPixel;
    const size_t uRead = ReadUpTo(pucWork, uBytes, psFile);
    if (uRead < uBytes)
        LogPrintf("Error : (FeReadTga) : the file ends %zu bytes into a body of %zu\n", uRead, uBytes);
    Convert(pImage, pucWork, uBytesPerPixel, s);
    RwFree(pucWork);
    return pImage;
}

RwImage* ReadRunLength(const S_TgaHeader& s, PlatStorageFile* psFile, size_t uBytesPerPixel)
{
    RwImage* pImage = NewImage(s);
    uint8_t* pucWork = pImage != NULL ? NewWork(s, uBytesPerPixel) : NULL;
    // The most a body can take: a one-pixel raw packet for every pixel.
    const size_t uPixels = (size_t)s.usWidth * s.usHeight;
    const size_t uMostBody = uPixels * (uBytesPerPixel + 1);
    uint8_t* pucBody = pucWork != NULL ? (uint8_t*)RwMalloc(uMostBody) : NULL;
    if (pucBody == NULL) {
        if (pucWork != NULL)
            RwFree(pucWork);
        if (pImage != NULL)
            RwImageDestroy(pImage);
        LogPrintf("Error : (FeReadTga) : no memory for a %d x %d image\n", s.usWidth, s.usHeight);
        return NULL;
    }
    const size_t uBody = ReadUpTo(pucBody, uMostBody, psFile);
    size_t uAt = 0, uFilled = 0;
    while (uFilled < uPixels && uAt < uBody) {
        const uint8_t ucPacket = pucBody[uAt++];
        size_t uCount = (size_t)(ucPacket & 0x7F) + 1;
        if (uCount > uPixels - uFilled)
            uCount = uPixels - uFilled;  // cut at the image's end
        uint8_t* pucOut = pucWork + uFilled * uBytesPerPixel;
        if (ucPacket & 0x80) {
            if (uBody - uAt < uBytesPerPixel)
                break;
            for (size_t i = 0; i < uCount; ++i)
                memcpy(pucOut + i * uBytesPerPixel, pucBody + uAt, uBytesPerPixel);
            uAt += uBytesPerPixel;
        } else {
            const size_t uAvailable = (uBody - uAt) / uBytesPerPixel;
            if (uCount > uAvailable)
                uCount = uAvailable;
            memcpy(pucOut, pucBody + uAt, uCount * uBytesPerPixel);
            uAt += uCount * uBytesPerPixel;
        }
        uFilled += uCount;
    }
    if (uFilled < uPixels)
        LogPrintf("Error : (FeReadTga) : the file ends with %zu of %zu pixels decoded\n", uFilled, uPixels);
    Convert(pImage, pucWork, uBytesPerPixel, s);
    RwFree(pucBody);
    RwFree(pucWork);
    return pImage;
}

}  // namespace

RwImage* FeReadTga(const char* pszName, int32_t* piSize)
{
    if (pszName == NULL)
        return NULL;
    char szPath[kTgaNameChars + 1];
    const size_t uName = strlen(pszName);
    if (uName + 4 > kTgaNameChars) {
        LogPrintf("Error : (FeReadTga) : the name %.40s... is too long\n", pszName);
        return NULL;
    }
    memcpy(szPath, pszName, uName);
    memcpy(szPath + uName, ".tga", 5);
    char szNative[kTgaNativeBytes];
    if (!PlatPathToNative(szPath, szNative, sizeof(szNative)))
        return NULL;
    PlatStorageFile* psFile = PlatStorageFileOpen(szNative, "rb");
    if (psFile == NULL)
        return NULL;

    uint8_t aucHeader[kTgaHeaderBytes];
    if (ReadUpTo(aucHeader, sizeof(aucHeader), psFile) != sizeof(aucHeader)) {
        LogPrintf("Error : (FeReadTga) : %s is shorter than a header\n", szPath);
        PlatStorageFileClose(psFile);
        return NULL;
    }
    const S_TgaHeader s = ReadHeaderFields(aucHeader);
    if (piSize != NULL) {
        piSize[0] = s.usWidth;
        piSize[1] = s.usHeight;
    }
    uint8_t aucId[255];
    if (ReadUpTo(aucId, s.ucIdLength, psFile) != s.ucIdLength) {
        LogPrintf("Error : (FeReadTga) : the image ID of %s runs past the end of the file\n", szPath);
        PlatStorageFileClose(psFile);
        return NULL;
    }
    RwImage* pImage = NULL;
    const bool bDepth = s.ucDepth == 24 || s.ucDepth == 32;
    const bool bType = s.ucType == kTgaTypeTrueColour || s.ucType == kTgaTypeRunLength;
    if (bDepth && bType) {
        if (s.usWidth == 0 || s.usHeight == 0 || s.usWidth > kFeTgaMostSide || s.usHeight > kFeTgaMostSide) {
            LogPrintf("Error : (FeReadTga) : %s is %d x %d; each side must be 1 to %d\n", szPath, s.usWidth,
                      s.usHeight, kFeTgaMostSide);
        } else {
            const size_t uBytesPerPixel = s.ucDepth / 8;
            if (s.ucType == kTgaTypeTrueColour) {
                pImage = ReadUncompressed(s, psFile, uBytesPerPixel);
            } else {
                if (uBytesPerPixel == 4 && s.ucIdLength != 0)
                    LogPrintf("Error : Id length not taken into account!!!!!!\n");
                pImage = ReadRunLength(s, psFile, uBytesPerPixel);
            }
        }
    }
    PlatStorageFileClose(psFile);
    return pImage;
}

RwTexture* FeReadTexture(const char* pszName)
{
    int32_t aiSize[2] = {0, 0};
    RwImage* pImage = FeReadTga(pszName, aiSize);
    if (pImage == NULL)
        return NULL;
    RwRaster* pRaster = RwRasterCreate(pImage->iWidth, pImage->iHeight, 32, rwRASTERTYPETEXTURE);
    if (pRaster == NULL) {
        RwImageDestroy(pImage);
        return NULL;
    }
    RwRasterSetFromImage(pRaster, pImage);
    RwImageDestroy(pImage);
    RwTexture* pTexture = RwTextureCreate(pRaster);
    if (pTexture == NULL) {
        RwRasterDestroy(pRaster);
        return NULL;
    }
    // Named by the name's last part: the folders before it are where it was read from.
    const char* pszBase = pszName;
    for (const char* p = pszName; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            pszBase = p + 1;
    RwTextureSetName(pTexture, pszBase);
    return pTexture;
}
