// MPEG-1 encoding over libavcodec's encoder and libavformat's muxers, into a growing
// buffer in memory.
#include "platform/movieenc/movieenc.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
constexpr int kGroupOfPictures = 12;

}  // namespace

struct S_PlatMovieEncoder {
    int32_t iWidth;
    int32_t iHeight;
    int32_t iQuantiser;
    int64_t iNextPts;
    AVCodecContext* pCodec;
    AVFormatContext* pFormat;
    AVStream* pStream;
    SwsContext* pScaler;
    AVFrame* pFrame;
    AVPacket* pPacket;
    uint8_t* pOut;
    size_t uOutSize;
    size_t uOutCapacity;
    bool bFailed;
};

namespace {

int WriteOut(void* pOpaque, uint8_t* pData, int iBytes)
{
    S_PlatMovieEncoder* psEncoder = (S_PlatMovieEncoder*)pOpaque;
    if (iBytes <= 0)
        return 0;
    if (psEncoder->uOutSize + (size_t)iBytes > psEncoder->uOutCapacity) {
        size_t uCapacity = psEncoder->uOutCapacity ? psEncoder->uOutCapacity * 2 : 256 * 1024;
        while (uCapacity < psEncoder->uOutSize + (size_t)iBytes)
            uCapacity *= 2;
        uint8_t* pGrown = (uint8_t*)realloc(psEncoder->pOut, uCapacity);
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

void FreeEncoder(S_PlatMovieEncoder* psEncoder)
{
    if (psEncoder->pFormat != NULL) {
        if (psEncoder->pFormat->pb != NULL) {
            av_freep(&psEncoder->pFormat->pb->buffer);
            avio_context_free(&psEncoder->pFormat->pb);
        }
        avformat_free_context(psEncoder->pFormat);
    }
    avcodec_free_context(&psEncoder->pCodec);
    sws_freeContext(psEncoder->pScaler);
    av_frame_free(&psEncoder->pFrame);
    av_packet_free(&psEncoder->pPacket);
    free(psEncoder->pOut);
    delete psEncoder;
}

// Sends one picture (or NULL to flush) and writes every packet the encoder gives back.
bool EncodeAndWrite(S_PlatMovieEncoder* psEncoder, AVFrame* pFrame)
{
    if (avcodec_send_frame(psEncoder->pCodec, pFrame) < 0)
        return false;
    for (;;) {
        const int iResult = avcodec_receive_packet(psEncoder->pCodec, psEncoder->pPacket);
        if (iResult == AVERROR(EAGAIN) || iResult == AVERROR_EOF)
            return true;
        if (iResult < 0)
            return false;
        av_packet_rescale_ts(psEncoder->pPacket, psEncoder->pCodec->time_base, psEncoder->pStream->time_base);
        psEncoder->pPacket->stream_index = psEncoder->pStream->index;
        if (av_interleaved_write_frame(psEncoder->pFormat, psEncoder->pPacket) < 0)
            return false;
    }
}

}  // namespace

S_PlatMovieEncoder* PlatMovieEncoderCreate(int32_t iWidth, int32_t iHeight, int32_t iFramesPerSecond,
                                           int32_t iQuantiser, int32_t iContainer)
{
    if (iWidth < 16 || iHeight < 16 || iWidth > 4095 || iHeight > 4095 || (iWidth & 1) || (iHeight & 1) ||
        (iFramesPerSecond != 25 && iFramesPerSecond != 30) || iQuantiser < 1 || iQuantiser > 31 ||
        (iContainer != PLATMOVIE_PROGRAM_STREAM && iContainer != PLATMOVIE_ELEMENTARY))
        return NULL;
    // The muxer's advice about buffer sizes for disc formats would go to stderr.
    static std::once_flag s_quiet;
    std::call_once(s_quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    S_PlatMovieEncoder* psEncoder = new S_PlatMovieEncoder();
    psEncoder->iWidth = iWidth;
    psEncoder->iHeight = iHeight;
    psEncoder->iQuantiser = iQuantiser;

    const AVCodec* pEncoder = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    psEncoder->pCodec = pEncoder ? avcodec_alloc_context3(pEncoder) : NULL;
    psEncoder->pFrame = av_frame_alloc();
    psEncoder->pPacket = av_packet_alloc();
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
    pCodec->global_quality = FF_QP2LAMBDA * iQuantiser;
    pCodec->bit_rate = 0;
    // The program-stream muxer sizes its buffering from this (224 KB, as video CDs do).
    pCodec->rc_buffer_size = 224 * 1024 * 8;
    pCodec->rc_max_rate = 8 * 1000 * 1000;

    const char* pszMuxer = iContainer == PLATMOVIE_PROGRAM_STREAM ? "mpeg" : "mpeg1video";
    if (avformat_alloc_output_context2(&psEncoder->pFormat, NULL, pszMuxer, NULL) < 0 ||
        psEncoder->pFormat == NULL) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    psEncoder->pFormat->flags |= AVFMT_FLAG_BITEXACT;
    if (psEncoder->pFormat->oformat->flags & AVFMT_GLOBALHEADER)
        pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(pCodec, pEncoder, NULL) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    psEncoder->pStream = avformat_new_stream(psEncoder->pFormat, NULL);
    uint8_t* pIoBuffer = (uint8_t*)av_malloc(kIoBufferBytes);
    AVIOContext* pIo = pIoBuffer ? avio_alloc_context(pIoBuffer, kIoBufferBytes, 1, psEncoder, NULL, WriteOut, NULL)
                                 : NULL;
    if (pIo == NULL) {
        av_free(pIoBuffer);
        FreeEncoder(psEncoder);
        return NULL;
    }
    psEncoder->pFormat->pb = pIo;
    if (psEncoder->pStream == NULL ||
        avcodec_parameters_from_context(psEncoder->pStream->codecpar, pCodec) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    psEncoder->pStream->time_base = pCodec->time_base;
    if (avformat_write_header(psEncoder->pFormat, NULL) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }

    AVFrame* pFrame = psEncoder->pFrame;
    pFrame->format = AV_PIX_FMT_YUV420P;
    pFrame->width = iWidth;
    pFrame->height = iHeight;
    psEncoder->pScaler = sws_getContext(iWidth, iHeight, AV_PIX_FMT_RGB24, iWidth, iHeight, AV_PIX_FMT_YUV420P,
                                        SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, NULL, NULL, NULL);
    if (psEncoder->pScaler == NULL || av_frame_get_buffer(pFrame, 0) < 0) {
        FreeEncoder(psEncoder);
        return NULL;
    }
    return psEncoder;
}

int PlatMovieEncoderAddFrame(S_PlatMovieEncoder* psEncoder, const uint8_t* pRgb, int32_t iPitch)
{
    if (psEncoder == NULL || pRgb == NULL || iPitch < psEncoder->iWidth * 3 || psEncoder->bFailed)
        return 0;
    AVFrame* pFrame = psEncoder->pFrame;
    if (av_frame_make_writable(pFrame) < 0)
        return 0;
    const uint8_t* apSource[4] = {pRgb, NULL, NULL, NULL};
    const int aiSourcePitch[4] = {iPitch, 0, 0, 0};
    sws_scale(psEncoder->pScaler, apSource, aiSourcePitch, 0, psEncoder->iHeight, pFrame->data, pFrame->linesize);
    pFrame->pts = psEncoder->iNextPts++;
    pFrame->quality = FF_QP2LAMBDA * psEncoder->iQuantiser;
    if (!EncodeAndWrite(psEncoder, pFrame)) {
        psEncoder->bFailed = true;
        return 0;
    }
    return 1;
}

int PlatMovieEncoderFinish(S_PlatMovieEncoder* psEncoder, uint8_t** ppData, size_t* puSize)
{
    if (psEncoder == NULL)
        return 0;
    bool bOk = !psEncoder->bFailed && ppData != NULL && puSize != NULL && EncodeAndWrite(psEncoder, NULL) &&
               av_write_trailer(psEncoder->pFormat) == 0;
    if (bOk) {
        avio_flush(psEncoder->pFormat->pb);
        bOk = !psEncoder->bFailed;
    }
    if (bOk) {
        *ppData = psEncoder->pOut;
        *puSize = psEncoder->uOutSize;
        psEncoder->pOut = NULL;
    }
    FreeEncoder(psEncoder);
    return bOk ? 1 : 0;
}
