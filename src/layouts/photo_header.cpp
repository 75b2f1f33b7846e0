/*
 * Learns a JPEG file's declared width and height by reading only its header through libjpeg; an
 * open or header failure, an empty side or too many pixels gives (0, 0).
 */
#include "layouts/photo_header.h"

#include "imaging/jpeg_decode.h"
#include "imaging/jpeg_hooks.h"

#include <cstdint>
#include <cstring>

#include <wx/ffile.h>
#include <wx/log.h>

namespace {

// libjpeg leaves by longjmp on any error, so nothing here needs destroying
// between the setjmp and the calls.
bool ReadHeader(jpeg_decompress_struct* cinfo, JpegErrorManager* err, std::FILE* file)
{
    if (setjmp(err->jump))
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_stdio_src(cinfo, file);
    return jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK;
}

} // namespace

wxSize JpegFileSize(const wxString& path)
{
    wxLogNull noLog;
    wxFFile file;
    if (!file.Open(path, "rb"))
        return wxSize(0, 0);
    jpeg_decompress_struct cinfo;
    // Zeroing the struct leaves image_width and image_height at 0 when the header is never read,
    // so a failed read is also caught by the size check.
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager err;
    cinfo.err = BB_setup_jpeg_error(&err);
    const bool ok = ReadHeader(&cinfo, &err, file.fp());
    const std::uint64_t width = cinfo.image_width;
    const std::uint64_t height = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    if (!ok || width == 0 || height == 0 || width * height > kJpegMaxPixels)
        return wxSize(0, 0);
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}
