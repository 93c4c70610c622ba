#pragma once

// libjpeg's errors handed back to the caller instead of ending the process, and its messages
// kept off the terminal. Header only: whoever includes it links libjpeg already.
//
//     jpeg_decompress_struct info{};
//     JpegErrors errors;
//     info.err = quietJpegErrors(errors);
//     if (setjmp(errors.jump)) { jpeg_destroy_decompress(&info); return failure; }
//
// No object with a destructor may live in the function that calls setjmp, nor in any it calls
// that libjpeg may jump out of: the jump passes over their ends.

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace content {

struct JpegErrors {
    jpeg_error_mgr base; // first, for libjpeg sees only this
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {}; // the error's text, for a caller that reports it
};

// Jumps back to the caller's setjmp.
[[noreturn]] inline void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// libjpeg's error exit: keeps the error's text and jumps back.
[[noreturn]] inline void keepMessageAndJumpBack(j_common_ptr info) {
    info->err->format_message(info, reinterpret_cast<JpegErrors*>(info->err)->message);
    jumpBack(info);
}

inline void printNothing(j_common_ptr) {}

// The error manager for a libjpeg object: errors jump back, nothing is printed, and warnings are
// counted as libjpeg's default counts them (a caller may set emit_message after).
inline jpeg_error_mgr* quietJpegErrors(JpegErrors& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
    manager->error_exit = keepMessageAndJumpBack;
    manager->output_message = printNothing;
    return manager;
}

} // namespace content
