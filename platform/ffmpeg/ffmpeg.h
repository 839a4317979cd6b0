// FFmpeg's libraries, opened the first time a movie is read or written rather than when the
// program starts. Linked the usual way they pulled in over a hundred further libraries
// (every codec FFmpeg was built with, the TLS and network stacks) that every program of the
// game loaded, relocated and ran the start-up code of, whether it ever played a movie or
// not; most never do. The table holds the functions the movie layers call, found by name in
// the libraries of the version whose headers they were compiled against.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

// Longest reason for a failed load, terminator included.
constexpr size_t kPlatFfmpegReasonBytes = 160;

// Each function the movie layers use, by its FFmpeg name.
#define PLAT_FFMPEG_FUNCTIONS(X)                                                                   \
    X(av_malloc) X(av_free) X(av_freep) X(av_strdup) X(av_log_set_level) X(av_frame_alloc)         \
    X(av_frame_free) X(av_frame_unref) X(av_frame_get_buffer) X(av_frame_make_writable)            \
    X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_packet_rescale_ts)                \
    X(avcodec_find_decoder) X(avcodec_find_encoder) X(avcodec_alloc_context3)                      \
    X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context)                      \
    X(avcodec_parameters_from_context) X(avcodec_send_packet) X(avcodec_receive_frame)             \
    X(avcodec_send_frame) X(avcodec_receive_packet) X(avcodec_flush_buffers)                       \
    X(avio_alloc_context) X(avio_context_free) X(avio_seek) X(avio_flush)                          \
    X(avformat_alloc_context) X(avformat_open_input) X(avformat_find_stream_info)                  \
    X(av_find_best_stream) X(av_read_frame) X(av_seek_frame) X(avformat_flush)                     \
    X(avformat_close_input) X(avformat_alloc_output_context2) X(avformat_free_context)             \
    X(avformat_new_stream) X(avformat_write_header) X(av_interleaved_write_frame)                  \
    X(av_write_trailer) X(sws_getCachedContext) X(sws_getContext) X(sws_scale) X(sws_freeContext)

struct S_PlatFfmpeg {
#define PLAT_FFMPEG_FIELD(name) decltype(&::name) name;
    PLAT_FFMPEG_FUNCTIONS(PLAT_FFMPEG_FIELD)
#undef PLAT_FFMPEG_FIELD
};

// The table, the libraries opened on the first call (from any thread) and kept until the
// program ends; FFmpeg's own messages are silenced then. NULL when a library or a function
// is missing, with the reason in pszReason (kPlatFfmpegReasonBytes; may be NULL); every
// later call gives the same answer.
const S_PlatFfmpeg* PlatFfmpegLoad(char* pszReason);
