#include "platform/image/JpegDecoder.h"

// jpeglib.h needs the standard types declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <bit>
#include <csetjmp>

namespace platform {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return; it jumps back to
// decode(), which throws the decoder away. Nothing between the setjmp and the jump owns a C++
// object, so no destructor is skipped.
struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}

// Warnings are not printed. Running out of data is a failure: libjpeg would go on with an
// invented end of file and give a grey lower part.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        fail(info);
}

void onOutput(j_common_ptr) {}

void onProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > JpegDecoder::MAX_SCANS)
        fail(info);
}

// The byte order in memory that makes a native 32-bit word 0xAARRGGBB (alpha set to 255).
constexpr J_COLOR_SPACE WORD_SPACE = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

}  // namespace

bool JpegDecoder::recognises(const std::uint8_t* bytes, std::size_t size) {
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool JpegDecoder::decode(const std::uint8_t* bytes, std::size_t size,
                         const ImageDecoder::Allocate& allocate) {
    jpeg_decompress_struct info{};
    Failure failure{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = fail;
    failure.manager.emit_message = onMessage;
    failure.manager.output_message = onOutput;
    progress.progress_monitor = onProgress;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK || info.image_width == 0 ||
        info.image_height == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int width = int(info.image_width), height = int(info.image_height);  // at most 65500 each
    std::uint32_t* pixels = allocate(width, height, false);
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = WORD_SPACE;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + std::size_t(info.output_scanline) * width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace platform
