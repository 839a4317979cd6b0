// The Tarnvale program: the entry point hands over to WinMain.
#include <cerrno>
#include <cstdlib>

#include "lib/femenu/femenu.h"
#include "lib/system/app/app.h"
#include "lib/system/movie/movie.h"

namespace {

// Test drivers that start the program itself and watch none of its start-up pictures set
// TV_PICTURE_FRAMES to a number of frames: each full-screen movie and each picture held
// for a time then ends after that many frames shown. Anything but a whole number from 1 to
// kMostPictureFrames leaves them as they are.
constexpr long kMostPictureFrames = 100000;

void TakePictureFrames(void)
{
    const char* pszFrames = std::getenv("TV_PICTURE_FRAMES");
    if (pszFrames == nullptr || *pszFrames == '\0')
        return;
    char* pszEnd = nullptr;
    errno = 0;
    const long lFrames = std::strtol(pszFrames, &pszEnd, 10);
    if (errno != 0 || *pszEnd != '\0' || lFrames < 1 || lFrames > kMostPictureFrames)
        return;
    MpegTextureSetFullScreenFrameLimit(static_cast<int32_t>(lFrames));
    FeSetHeldPictureFrameLimit(static_cast<int32_t>(lFrames));
}

}  // namespace

int main(int argc, char** argv)
{
    TakePictureFrames();
    return WinMain(nullptr, nullptr, "", 1);
}
