// MPEG-1 encoding over libavcodec's encoder and libavformat's muxers (opened on the first
// encoder), into a growing buffer in memory.
#include "platform/movieenc/movieenc.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ffmpeg/ffmpeg.h"

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
// Without B pictures this puts intra pictures at most 12 apart, which is 0.4 seconds at 30 frames
// a second.
constexpr int kGroupOfPictures = 12;
// The scaler's vector code reads a little past the end of a source row; the last row of the
// caller's picture is followed by this much of the encoder's own memory instead of whatever
// lies after the caller's buffer.
constexpr size_t kSourcePadding = AV_INPUT_BUFFER_PADDING_SIZE;

}  // namespace

// Owns everything it points to except psAv, the shared library table. It starts zeroed, so
// FreeEncoder can release one that is only half built.
struct S_PlatMovieEncoder {
    const S_PlatFfmpeg* psAv;
    int32_t iWidth;
    int32_t iHeight;
    int32_t iQuantiser;
    // Counted in ticks of one frame: at 25 frames a second, picture 50 is shown at 2 seconds.
    int64_t iNextPts;
    AVCodecContext* pCodec;
    AVFormatContext* pFormat;
    AVStream* pStream;
    SwsContext* pScaler;
    AVFrame* pFrame;
    AVPacket* pPacket;
    std::vector<uint8_t> aSource;  // the frame being added, rows packed, padded at the end
    // Grown with realloc, so it must be released with free, by FreeEncoder or by the caller who
    // receives it from Finish.
    uint8_t* pOut;
    size_t uOutSize;
    size_t uOutCapacity;
    // Once set it stays set: AddFrame refuses further pictures and Finish returns 0.
    bool bFailed;
};

namespace {

// libavformat calls this when its I/O buffer fills or is flushed. Bytes are only ever appended, as
// no seek callback is registered.
int WriteOut(void* pOpaque, uint8_t* pData, int iBytes)
{
    S_PlatMovieEncoder* psEncoder = (S_PlatMovieEncoder*)pOpaque;
    if (iBytes <= 0)
        return 0;
    if (psEncoder->uOutSize + (size_t)iBytes > psEncoder->uOutCapacity) {
        // Doubling keeps the number of copies low. With 250 KB held in 256 KB, a 32 KB write needs
        // 282 KB and the block grows to 512 KB.
        size_t uCapacity = psEncoder->uOutCapacity ? psEncoder->uOutCapacity * 2 : 256 * 1024;
        while (uCapacity < psEncoder->uOutSize + (size_t)iBytes)
            uCapacity *= 2;
        uint8_t* pGrown = (uint8_t*)realloc(psEncoder->pOut, uCapacity);
        // On failure the old block is still valid and still in pOut, so FreeEncoder can release
        // it.
        if (pGrown == NULL) {
            psEncoder->bFailed = true;
            return AVERROR(ENOMEM);
        }
        psEncoder->pOut = pGrown;
        psEncoder->uOutCapacity = uCapacity;
    }
    memcpy(psEncoder->pOut + psEncoder->uOutSize, pData, (size_t)iBytes);
    psEncoder->uOutSize += (size_t)iBytes;
    return iBytes;
}

// Works at any stage of PlatMovieEncoderCreate, since the release calls accept members that are
// still NULL.
void FreeEncoder(S_PlatMovieEncoder* psEncoder)
{
    const S_PlatFfmpeg* psAv = psEncoder->psAv;
    if (psEncoder->pFormat != NULL) {
        if (psEncoder->pFormat->pb != NULL) {
            // The buffer is freed through the context because libavformat may have replaced the
            // one first given to it, and avio_context_free leaves it alone.
            psAv->av_freep(&psEncoder->pFormat->pb->buffer);
            psAv->avio_context_free(&psEncoder->pFormat->pb);
        }
        psAv->avformat_free_context(psEncoder->pFormat);
    }
    psAv->avcodec_free_context(&psEncoder->pCodec);
    psAv->sws_freeContext(psEncoder->pScaler);
    psAv->av_frame_free(&psEncoder->pFrame);
    psAv->av_packet_free(&psEncoder->pPacket);
    free(psEncoder->pOut);
    delete psEncoder;
}

// Sends one picture (or NULL to flush) and writes every packet the encoder gives back.
bool EncodeAndWrite(S_PlatMovieEncoder* psEncoder, AVFrame* pFrame)
{
    const S_PlatFfmpeg* psAv = psEncoder->psAv;
    if (psAv->avcodec_send_frame(psEncoder->pCodec, pFrame) < 0)
        return false;
    for (;;) {
        const int iResult = psAv->avcodec_receive_packet(psEncoder->pCodec, psEncoder->pPacket);
        // EAGAIN means the encoder wants another picture; EOF comes once a flush has drained it.
        // Both are normal ends of the loop.
        if (iResult == AVERROR(EAGAIN) || iResult == AVERROR_EOF)
            return true;
        if (iResult < 0)
            return false;
        // The muxer may choose its own clock. For a program stream that is 90 kHz, so one frame at
        // 30 a second becomes 3000 ticks.
        psAv->av_packet_rescale_ts(psEncoder->pPacket, psEncoder->pCodec->time_base, psEncoder->pStream->time_base);
        psEncoder->pPacket->stream_index = psEncoder->pStream->index;
        // This takes over the packet's data and leaves the packet blank, so the same one can be
        // filled again.
        if (psAv->av_interleaved_write_frame(psEncoder->pFormat, psEncoder->pPacket) < 0)
            return false;
    }
}

}  // namespace

S_PlatMovieEncoder* PlatMovieEncoderCreate(int32_t iWidth, int32_t iHeight, int32_t iFramesPerSecond,
                                           int32_t iQuantiser, int32_t iContainer)
{
    // Sides must be even because 4:2:0 stores one colour sample per 2 x 2 pixels; 4095 is the
    // largest value in MPEG-1's 12-bit size fields.
    if (iWidth < 16 || iHeight < 16 || iWidth > 4095 || iHeight > 4095 || (iWidth & 1) || (iHeight & 1) ||
        (iFramesPerSecond != 25 && iFramesPerSecond != 30) || iQuantiser < 1 || iQuantiser > 31 ||
        (iContainer != PLATMOVIE_PROGRAM_STREAM && iContainer != PLATMOVIE_ELEMENTARY))
        return NULL;
    // (FFmpeg's messages, such as the muxer's advice about buffer sizes for disc formats, are
    // silenced when the libraries load.)
    const S_PlatFfmpeg* psAv = PlatFfmpegLoad(NULL);
    if (psAv == NULL)
        return NULL;
    S_PlatMovieEncoder* psEncoder = new S_PlatMovieEncoder();
    psEncoder->psAv = psAv;
    psEncoder->iWidth = iWidth;
    psEncoder->iHeight = iHeight;
    psEncoder->iQuantiser = iQuantiser;

    const AVCodec* pEncoder = psAv->avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    psEncoder->pCodec = pEncoder ? psAv->avcodec_alloc_context3(pEncoder) : NULL;
    psEncoder->pFrame = psAv->av_frame_alloc();
    psEncoder->pPacket = psAv->av_packet_alloc();
    if (psEncoder->pCodec == NULL || psEncoder->pFrame == NULL || psEncoder->pPacket == NULL) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    AVCodecContext* pCodec = psEncoder->pCodec;
    pCodec->width = iWidth;
    pCodec->height = iHeight;
    pCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    pCodec->time_base = AVRational{1, iFramesPerSecond};
    pCodec->framerate = AVRational{iFramesPerSecond, 1};
    pCodec->gop_size = kGroupOfPictures;
    pCodec->max_b_frames = 0;
    pCodec->thread_count = 1;
    // A fixed quantiser and bit-exact arithmetic: identical pictures give identical bytes on
    // every machine and every run.
    pCodec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // The quantiser is given in libavcodec's lambda units, hence the factor.
    pCodec->global_quality = FF_QP2LAMBDA * iQuantiser;
    pCodec->bit_rate = 0;
    // The program-stream muxer sizes its buffering from this (224 KB, as video CDs do).
    pCodec->rc_buffer_size = 224 * 1024 * 8;
    pCodec->rc_max_rate = 8 * 1000 * 1000;

    const char* pszMuxer = iContainer == PLATMOVIE_PROGRAM_STREAM ? "mpeg" : "mpeg1video";
    if (psAv->avformat_alloc_output_context2(&psEncoder->pFormat, NULL, pszMuxer, NULL) < 0 ||
        psEncoder->pFormat == NULL) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    psEncoder->pFormat->flags |= AVFMT_FLAG_BITEXACT;
    // This has to be settled before avcodec_open2, which reads the flags.
    if (psEncoder->pFormat->oformat->flags & AVFMT_GLOBALHEADER)
        pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (psAv->avcodec_open2(pCodec, pEncoder, NULL) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    psEncoder->pStream = psAv->avformat_new_stream(psEncoder->pFormat, NULL);
    uint8_t* pIoBuffer = (uint8_t*)psAv->av_malloc(kIoBufferBytes);
    // The 1 makes the context writable, and psEncoder comes back as WriteOut's pOpaque.
    AVIOContext* pIo = pIoBuffer ? psAv->avio_alloc_context(pIoBuffer, kIoBufferBytes, 1, psEncoder, NULL, WriteOut, NULL)
                                 : NULL;
    if (pIo == NULL) {
        // Until a context exists the buffer belongs to no one else, so it is freed here; later
        // FreeEncoder finds it through pb.
        psAv->av_free(pIoBuffer);
        FreeEncoder(psEncoder);
        return NULL;
    }
    psEncoder->pFormat->pb = pIo;
    if (psEncoder->pStream == NULL ||
        psAv->avcodec_parameters_from_context(psEncoder->pStream->codecpar, pCodec) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    // Only a request: avformat_write_header may replace it, which is why EncodeAndWrite rescales
    // each packet.
    psEncoder->pStream->time_base = pCodec->time_base;
    if (psAv->avformat_write_header(psEncoder->pFormat, NULL) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }

    AVFrame* pFrame = psEncoder->pFrame;
    pFrame->format = AV_PIX_FMT_YUV420P;
    pFrame->width = iWidth;
    pFrame->height = iHeight;
    // Both sizes are equal, so this only converts colours and halves the colour planes.
    psEncoder->pScaler = psAv->sws_getContext(iWidth, iHeight, AV_PIX_FMT_RGB24, iWidth, iHeight, AV_PIX_FMT_YUV420P,
                                        SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, NULL, NULL, NULL);
    // av_frame_get_buffer relies on the format and size set just above.
    if (psEncoder->pScaler == NULL || psAv->av_frame_get_buffer(pFrame, 0) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    return psEncoder;
}

int PlatMovieEncoderAddFrame(S_PlatMovieEncoder* psEncoder, const uint8_t* pRgb, int32_t iPitch)
{
    if (psEncoder == NULL || pRgb == NULL || iPitch < psEncoder->iWidth * 3 || psEncoder->bFailed)
        return 0;
    const S_PlatFfmpeg* psAv = psEncoder->psAv;
    AVFrame* pFrame = psEncoder->pFrame;
    // The encoder may still hold a reference to the last picture; this gives the frame fresh
    // memory in that case. A failure here uses up no timestamp.
    if (psAv->av_frame_make_writable(pFrame) < 0)
        return 0;
    const size_t uRowBytes = (size_t)psEncoder->iWidth * 3;
    // A 320 x 240 picture takes 960 x 240 = 230400 bytes plus the padding. Later calls keep the
    // same size.
    psEncoder->aSource.resize(uRowBytes * (size_t)psEncoder->iHeight + kSourcePadding);
    for (int32_t iRow = 0; iRow < psEncoder->iHeight; iRow++)
        memcpy(&psEncoder->aSource[uRowBytes * (size_t)iRow], pRgb + (size_t)iPitch * (size_t)iRow, uRowBytes);
    const uint8_t* apSource[4] = {psEncoder->aSource.data(), NULL, NULL, NULL};
    const int aiSourcePitch[4] = {(int)uRowBytes, 0, 0, 0};
    psAv->sws_scale(psEncoder->pScaler, apSource, aiSourcePitch, 0, psEncoder->iHeight, pFrame->data, pFrame->linesize);
    pFrame->pts = psEncoder->iNextPts++;
    // With a fixed quantiser the encoder takes it from each picture, so it is set every time.
    pFrame->quality = FF_QP2LAMBDA * psEncoder->iQuantiser;
    if (!EncodeAndWrite(psEncoder, pFrame)) {
        psEncoder->bFailed = true;
        return 0;
    }
    return 1;
}

// Any encoder passed in is freed, even when the result is 0, so it must not be used again.
int PlatMovieEncoderFinish(S_PlatMovieEncoder* psEncoder, uint8_t** ppData, size_t* puSize)
{
    if (psEncoder == NULL)
        return 0;
    const S_PlatFfmpeg* psAv = psEncoder->psAv;
    // The order matters: the encoder's remaining packets must be written before the trailer closes
    // the stream.
    bool bOk = !psEncoder->bFailed && ppData != NULL && puSize != NULL && EncodeAndWrite(psEncoder, NULL) &&
               psAv->av_write_trailer(psEncoder->pFormat) == 0;
    if (bOk) {
        // Pushes the last buffered bytes through WriteOut, which can move pOut or fail. avio_flush
        // returns nothing, so bFailed is checked again and pOut is read only afterwards.
        psAv->avio_flush(psEncoder->pFormat->pb);
        bOk = !psEncoder->bFailed;
    }
    if (bOk) {
        *ppData = psEncoder->pOut;
        *puSize = psEncoder->uOutSize;
        // The caller owns the bytes now; clearing the pointer keeps FreeEncoder from releasing
        // them.
        psEncoder->pOut = NULL;
    }
    FreeEncoder(psEncoder);
    return bOk ? 1 : 0;
}
