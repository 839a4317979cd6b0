// The movie object: creation, its operations table, colours, and the NULL answers.
#include <gtest/gtest.h>

#include "lib/system/movie/movie.h"

namespace {

// A new movie must be usable before anything is opened: both rasters and the graph are null, and
// each slot of the operations table already points at its function.
TEST(MpegTextureObject, CreateSetsIndicesWhiteColourAndTheOperationsInOrder)
{
    S_MpegTexture* psMovie = MpegTextureCreate();
    ASSERT_NE(psMovie, nullptr);
    // The quad is drawn as two triangles that share the diagonal from corner 0 to corner 2: 0, 1,
    // 2 and then 0, 2, 3.
    const uint16_t kauIndices[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(psMovie->auQuadIndices[i], kauIndices[i]);
    for (uint8_t uChannel : psMovie->aucColour)
        EXPECT_EQ(uChannel, 255);
    EXPECT_EQ(psMovie->pRasterA, nullptr);
    EXPECT_EQ(psMovie->pRasterB, nullptr);
    EXPECT_EQ(psMovie->psGraph, nullptr);
    EXPECT_EQ(psMovie->iMode, MPEG_MODE_FULLSCREEN);
    EXPECT_EQ(psMovie->iCurrent, 0);

    const S_MpegTextureOps& s = psMovie->sOps;
    EXPECT_EQ(s.pfnPlayFullScreen, &MpegTexturePlayFullScreen);
    EXPECT_EQ(s.pfnOpen, &MpegTextureOpen);
    EXPECT_EQ(s.pfnIsValid, &MpegTextureIsValid);
    EXPECT_EQ(s.pfnPollEvents, &MpegTexturePollEvents);
    EXPECT_EQ(s.pfnUpdate, &MpegTextureUpdate);
    EXPECT_EQ(s.pfnPause, &MpegTexturePause);
    // Two slots hold the same pause function, so a caller may go through either one.
    EXPECT_EQ(s.pfnPauseAgain, &MpegTexturePause);
    EXPECT_EQ(s.pfnResume, &MpegTextureResume);
    EXPECT_EQ(s.pfnRender, &MpegTextureRender);
    EXPECT_EQ(s.pfnSetColour, &MpegTextureSetColour);
    EXPECT_EQ(s.pfnSetColourBytes, &MpegTextureSetColourBytes);

    // Only the stored pointer is compared, so an address inside the movie can serve as the handle
    // and no real window is needed.
    PlatWindow* hWindow = reinterpret_cast<PlatWindow*>(&psMovie->aiReserved[0]);
    MpegTextureSetWindow(psMovie, hWindow);
    EXPECT_EQ(psMovie->hWindow, hWindow);
    MpegTextureDestroy(psMovie);
}

TEST(MpegTextureObject, ColoursAreSetByValueOrFromFourBytes)
{
    S_MpegTexture* psMovie = MpegTextureCreate();
    ASSERT_NE(psMovie, nullptr);
    // Four different values, checked at both ends, would show up a reversed channel order.
    MpegTextureSetColour(psMovie, 1, 2, 3, 4);
    EXPECT_EQ(psMovie->aucColour[0], 1);
    EXPECT_EQ(psMovie->aucColour[3], 4);
    const uint8_t kaucBytes[4] = {10, 20, 30, 40};
    MpegTextureSetColourBytes(psMovie, kaucBytes);
    EXPECT_EQ(psMovie->aucColour[1], 20);
    EXPECT_EQ(psMovie->aucColour[3], 40);
    MpegTextureSetColourBytes(psMovie, nullptr);  // ignored
    // Byte 2 still holds the 30 from kaucBytes, so the null call changed nothing.
    EXPECT_EQ(psMovie->aucColour[2], 30);
    MpegTextureDestroy(psMovie);
}

TEST(MpegTextureObject, NullMoviesAreAnsweredWithoutHarm)
{
    // Calls that return a status answer -1 for a null movie; the others just have to return.
    EXPECT_EQ(MpegTextureIsValid(nullptr), -1);
    EXPECT_EQ(MpegTexturePollEvents(nullptr), -1);
    EXPECT_EQ(MpegTextureUpdate(nullptr), -1);
    MpegTexturePause(nullptr);
    MpegTextureResume(nullptr);
    MpegTextureSetColour(nullptr, 1, 2, 3, 4);
    MpegTextureSetColourBytes(nullptr, nullptr);
    MpegTextureSetWindow(nullptr, nullptr);
    MpegTextureDestroy(nullptr);
    // A movie without a graph: valid, nothing to poll, nothing to pause.
    S_MpegTexture* psMovie = MpegTextureCreate();
    EXPECT_EQ(MpegTextureIsValid(psMovie), 0);
    // With nothing open the update still answers 0, so a 0 does not mean that a frame was shown.
    EXPECT_EQ(MpegTextureUpdate(psMovie), 0);
    MpegTexturePause(psMovie);
    MpegTextureResume(psMovie);
    MpegTextureDestroy(psMovie);
}

}  // namespace
