// libjpeg glue shared by every decoder in the program: a memory source and an
// error manager whose errors leave libjpeg by longjmp, never by a C++ throw
// (a C++ exception must not cross libjpeg's C frames).
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's error manager plus where to jump on the first warning or error and
// the text of that message.
struct JpegErrorManager
{
    jpeg_error_mgr pub; // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;  // set with setjmp before every libjpeg call that may fail
    char message[JMSG_LENGTH_MAX];
    // When set, data that ends before the picture does is no failure: the
    // warning's text goes into `message`, `cutShort` is set, and libjpeg
    // goes on, filling the rows it has no data for.
    bool keepCutShort = false;
    bool cutShort = false;
};

// Installs a source that reads the whole buffer as the one input chunk; the data
// must stay valid until decoding ends. Reaching its end is a decoding error.
void jpeg_memory_src(j_decompress_ptr cinfo, const unsigned char* data, unsigned long length);

// Fills the manager with libjpeg's standard handlers, then routes output
// messages and error exits through BB_output_jpeg_message and BB_error_exit.
// Returns the libjpeg part, ready for cinfo.err.
jpeg_error_mgr* BB_setup_jpeg_error(JpegErrorManager* err);

// Formats the current message into the manager's text and jumps to its jmp_buf.
// libjpeg sends the first warning of a decode here too, so a warning (for
// example a premature end of data) ends the decode like an error; the end of
// the data does not when the manager keeps a picture cut short.
void BB_output_jpeg_message(j_common_ptr cinfo);

// libjpeg's fatal-error hook: the same as BB_output_jpeg_message.
void BB_error_exit(j_common_ptr cinfo);
