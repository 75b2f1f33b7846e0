/*
 * Gives libjpeg a whole in-memory buffer as its input, and an error manager whose hooks leave
 * libjpeg by longjmp. Reading past the buffer raises the end-of-data warning and then feeds
 * libjpeg an end marker. Both error hooks format the message into the manager's text before
 * jumping, except that the end-of-data warning only sets cutShort when keepCutShort is on.
 */
#include "imaging/jpeg_hooks.h"

#include <jerror.h>

namespace {

// Inserted after the end of the data so that libjpeg never reads past the
// buffer, should it go on after the end-of-data warning.
const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    // Only called once the whole buffer has been used up.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // Pointing at the two-byte end marker lets libjpeg finish the picture instead of asking again;
    // TRUE says data is there, so libjpeg never suspends.
    cinfo->src->next_input_byte = kFakeEoi;
    cinfo->src->bytes_in_buffer = sizeof kFakeEoi;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    const std::size_t n = static_cast<std::size_t>(count);
    // A skip past the end empties the buffer: with 10 bytes left, a skip of 25 leaves 0, so the
    // next read goes to FillInputBuffer.
    if (n > src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
    } else {
        src->next_input_byte += n;
        src->bytes_in_buffer -= n;
    }
}

} // namespace

void jpeg_memory_src(j_decompress_ptr cinfo, const unsigned char* data, unsigned long length)
{
    if (cinfo->src == nullptr) {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    }
    jpeg_source_mgr* src = cinfo->src;
    src->init_source = InitSource;
    src->fill_input_buffer = FillInputBuffer;
    src->skip_input_data = SkipInputData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = TermSource;
    src->next_input_byte = data;
    src->bytes_in_buffer = length;
}

jpeg_error_mgr* BB_setup_jpeg_error(JpegErrorManager* err)
{
    jpeg_std_error(&err->pub);
    err->pub.output_message = BB_output_jpeg_message;
    err->pub.error_exit = BB_error_exit;
    err->message[0] = '\0';
    err->keepCutShort = false;
    err->cutShort = false;
    return &err->pub;
}

void BB_output_jpeg_message(j_common_ptr cinfo)
{
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    if (err->keepCutShort && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        err->cutShort = true;
        return;
    }
    std::longjmp(err->jump, 1);
}

void BB_error_exit(j_common_ptr cinfo)
{
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}
