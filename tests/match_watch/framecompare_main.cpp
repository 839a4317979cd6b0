// framecompare: holds two folders of frames saved by `matchwatch --device gl --frames DIR`
// against each other, for checking that a change to the drawing leaves the picture as it was.
// Save the frames before and after the change with the same seed, then:
//
//   framecompare [--exact] BEFORE_DIR AFTER_DIR
//
// Every PNG in BEFORE_DIR must have a namesake in AFTER_DIR of the same size. A frame passes
// when it is the same pixel for pixel, or, unless --exact, when its colours differ by at most
// 1/255 on average over all its pixels and channels (a legitimate change of drawing order
// may move a rounding here and there). One line a frame; ends with 0 when every frame
// passes, 1 when one does not, 2 on a wrong option or an unreadable folder.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct S_Image {
    uint32_t uWidth = 0, uHeight = 0;
    std::vector<uint8_t> auRgb;
};

bool ReadPng(const std::string& sPath, S_Image* psImage)
{
    png_image sImage;
    std::memset(&sImage, 0, sizeof sImage);
    sImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&sImage, sPath.c_str()))
        return false;
    sImage.format = PNG_FORMAT_RGB;
    // Frames of the program are at most a few thousand pixels on a side.
    if (sImage.width == 0 || sImage.height == 0 || sImage.width > 16384 || sImage.height > 16384) {
        png_image_free(&sImage);
        return false;
    }
    psImage->uWidth = sImage.width;
    psImage->uHeight = sImage.height;
    psImage->auRgb.resize(PNG_IMAGE_SIZE(sImage));
    if (!png_image_finish_read(&sImage, nullptr, psImage->auRgb.data(), 0, nullptr)) {
        png_image_free(&sImage);
        return false;
    }
    return true;
}

void Usage()
{
    fprintf(stderr, "usage: framecompare [--exact] BEFORE_DIR AFTER_DIR\n");
}

}  // namespace

int main(int argc, char** argv)
{
    bool bExact = false;
    std::vector<std::string> asDirs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exact") == 0)
            bExact = true;
        else if (argv[i][0] == '-') {
            Usage();
            return 2;
        } else
            asDirs.push_back(argv[i]);
    }
    if (asDirs.size() != 2) {
        Usage();
        return 2;
    }
    std::error_code eError;
    std::vector<std::string> asNames;
    for (const auto& rEntry : std::filesystem::directory_iterator(asDirs[0], eError))
        if (rEntry.path().extension() == ".png")
            asNames.push_back(rEntry.path().filename().string());
    if (eError || asNames.empty()) {
        fprintf(stderr, "framecompare: no frames in %s\n", asDirs[0].c_str());
        return 2;
    }
    std::sort(asNames.begin(), asNames.end());
    int iFailed = 0;
    for (const std::string& sName : asNames) {
        S_Image sBefore, sAfter;
        if (!ReadPng(asDirs[0] + "/" + sName, &sBefore) || !ReadPng(asDirs[1] + "/" + sName, &sAfter)) {
            printf("%s: missing or unreadable\n", sName.c_str());
            ++iFailed;
            continue;
        }
        if (sBefore.uWidth != sAfter.uWidth || sBefore.uHeight != sAfter.uHeight) {
            printf("%s: %ux%u against %ux%u\n", sName.c_str(), sBefore.uWidth, sBefore.uHeight, sAfter.uWidth,
                   sAfter.uHeight);
            ++iFailed;
            continue;
        }
        uint64_t uSum = 0, uPixels = 0;
        int iMax = 0;
        for (size_t i = 0; i < sBefore.auRgb.size(); i += 3) {
            bool bDiffers = false;
            for (size_t c = 0; c < 3; ++c) {
                const int d = std::abs((int)sBefore.auRgb[i + c] - (int)sAfter.auRgb[i + c]);
                uSum += (uint64_t)d;
                iMax = std::max(iMax, d);
                bDiffers = bDiffers || d != 0;
            }
            uPixels += bDiffers ? 1 : 0;
        }
        const double dMean = (double)uSum / (double)sBefore.auRgb.size();
        const bool bSame = uPixels == 0;
        const bool bPass = bSame || (!bExact && dMean <= 1.0);
        if (bSame)
            printf("%s: the same\n", sName.c_str());
        else
            printf("%s: %llu pixels differ, by %.4f/255 on average and %d/255 at most%s\n", sName.c_str(),
                   (unsigned long long)uPixels, dMean, iMax, bPass ? "" : ": too far");
        iFailed += bPass ? 0 : 1;
    }
    printf("%zu frames, %d outside the bounds\n", asNames.size(), iFailed);
    return iFailed == 0 ? 0 : 1;
}
