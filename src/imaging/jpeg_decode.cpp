#include "imaging/jpeg_decode.h"

#include "imaging/histogram.h"
#include "imaging/image_ops.h"
#include "imaging/jpeg_hooks.h"

#include <jerror.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<std::uint64_t> g_decodeCount{0};
std::atomic<JpegDecodeProbe> g_decodeProbe{nullptr};

// Tells the tests' probe, if any, of a decode whose header was read.
void Probe(std::uint64_t width, std::uint64_t height)
{
    if (const JpegDecodeProbe probe = g_decodeProbe.load(std::memory_order_acquire))
        probe(width, height);
}

using PixelPtr = std::unique_ptr<unsigned char, JpegPixels::Free>;

PixelPtr AllocatePixels(int w, int h)
{
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
    PixelPtr p(static_cast<unsigned char*>(std::malloc(bytes)));
    if (!p)
        throw std::bad_alloc();
    return p;
}

bool StartsWith(const unsigned char* data, const char (&text)[5])
{
    return std::memcmp(data, text, 4) == 0;
}

// A TIFF header of either byte order: the container's business, no JPEG data.
bool IsTiff(const unsigned char* data)
{
    return StartsWith(data, "II*\0") || StartsWith(data, "II\0*") || StartsWith(data, "MM\0*");
}

// Makes `pixels` hold a w x h picture, keeping its buffer when that is large
// enough (the old one goes first, so the two are never held together).
void ReservePixels(JpegPixels& pixels, int w, int h)
{
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
    if (!pixels.rgb || pixels.capacity < bytes) {
        pixels.rgb.reset();
        pixels.capacity = 0;
        pixels.rgb = AllocatePixels(w, h);
        pixels.capacity = bytes;
    }
    pixels.width = w;
    pixels.height = h;
}

// An enlargement beyond the bound: nothing the file declares.
wxString TooLargeMessage(std::uint64_t width, std::uint64_t height)
{
    return wxString::Format("JPEG image too large to decode: %llu x %llu pixels",
                            static_cast<unsigned long long>(width),
                            static_cast<unsigned long long>(height));
}

// Counts a decoded picture's rows for its histogram while the decoder makes
// them. A large picture is counted on a thread of its own, a little behind the
// decoder, so that the counting adds next to nothing to the time the decode
// takes; a small one (or any, when no thread can be started) is counted on the
// decoding thread as the rows come. The counting thread reads only rows that
// the decoder has finished and published; it is stopped and waited for before
// the object goes away, on every path.
class RowCounter
{
public:
    RowCounter(const unsigned char* rgb, std::size_t width, std::size_t height)
        : m_rgb(rgb), m_width(width)
    {
        if (width * height < kThreadPixels)
            return;
        try {
            m_thread = std::thread(&RowCounter::Run, this);
        } catch (const std::system_error&) {
            // No thread to be had: counted on the decoding thread.
        }
    }

    ~RowCounter() { Close(m_stop); }

    RowCounter(const RowCounter&) = delete;
    RowCounter& operator=(const RowCounter&) = delete;

    // Rows 0 to rows - 1 are final: the decoder writes none of them again.
    void RowsDone(std::size_t rows)
    {
        if (m_thread.joinable()) {
            m_ready.store(rows, std::memory_order_release);
        } else {
            m_counter.Count(Row(m_countedHere), (rows - m_countedHere) * m_width);
            m_countedHere = rows;
        }
    }

    // Once every row is done: waits until all are counted and adds the counts
    // to the histogram.
    void AddTo(Histogram& histogram)
    {
        Close(m_last);
        m_counter.AddTo(histogram);
    }

private:
    // Below this a thread's start costs about what the counting would.
    static constexpr std::size_t kThreadPixels = 2000000;
    // The counting thread looks for new rows this often by itself: waking a
    // sleeping thread would cost the decoder a system call (tens of
    // microseconds on a virtual machine) for every batch of rows. Half a
    // millisecond of decoding is a few hundred kilobytes of rows, still in
    // the cache when they are counted.
    static constexpr std::chrono::microseconds kLookEvery{500};

    const unsigned char* Row(std::size_t y) const { return m_rgb + y * m_width * 3; }

    // Sets the flag for the counting thread, wakes it and waits for it.
    void Close(std::atomic<bool>& flag)
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            flag.store(true, std::memory_order_release);
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void Run()
    {
        std::size_t counted = 0;
        for (;;) {
            if (m_stop.load(std::memory_order_acquire))
                return;
            // Read before the rows: once the last flag is seen, m_ready is final.
            const bool last = m_last.load(std::memory_order_acquire);
            const std::size_t ready = m_ready.load(std::memory_order_acquire);
            if (ready > counted) {
                m_counter.Count(Row(counted), (ready - counted) * m_width);
                counted = ready;
                continue;
            }
            if (last)
                return;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_for(lock, kLookEvery, [this] {
                return m_stop.load(std::memory_order_relaxed)
                       || m_last.load(std::memory_order_relaxed);
            });
        }
    }

    const unsigned char* const m_rgb;
    const std::size_t m_width;
    HistogramCounter m_counter;
    // Rows counted on the decoding thread when there is no counting thread.
    std::size_t m_countedHere = 0;
    // Rows published to the counting thread.
    std::atomic<std::size_t> m_ready{0};
    // Set under m_mutex, so that a waiting counting thread cannot miss them:
    // every row is published (count them all), or stop at once.
    std::atomic<bool> m_last{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// A libjpeg source that reads an open file a piece at a time, so that a photo
// is never held whole: its bytes pass through one small buffer that stays in
// the cache. The end of the file before the end of the picture is a decoding
// error, as for data in memory.
struct FdSource
{
    jpeg_source_mgr pub;  // first member: libjpeg hands back a pointer to it
    int fd;
    JOCTET* buffer;
    static constexpr std::size_t kBytes = 256 * 1024;
};

void FdSourceInit(j_decompress_ptr) {}

boolean FdSourceFill(j_decompress_ptr cinfo)
{
    FdSource* src = reinterpret_cast<FdSource*>(cinfo->src);
    ssize_t got;
    do {
        got = ::read(src->fd, src->buffer, FdSource::kBytes);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // libjpeg's own answer to an early end: a warning (which ends the
        // decode here) and an end-of-image marker.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<std::size_t>(got);
    return TRUE;
}

void FdSourceSkip(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0)
        return;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        (void)(*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void FdSourceTerm(j_decompress_ptr) {}

void jpeg_fd_src(j_decompress_ptr cinfo, int fd)
{
    if (cinfo->src == nullptr) {
        FdSource* src = static_cast<FdSource*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FdSource)));
        src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, FdSource::kBytes));
        cinfo->src = &src->pub;
    }
    FdSource* src = reinterpret_cast<FdSource*>(cinfo->src);
    src->fd = fd;
    src->pub.init_source = FdSourceInit;
    src->pub.fill_input_buffer = FdSourceFill;
    src->pub.skip_input_data = FdSourceSkip;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = FdSourceTerm;
    src->pub.next_input_byte = nullptr;
    src->pub.bytes_in_buffer = 0;
}

// The coefficient buffers of a picture read in several scans (progressive)
// of which only a part is wanted. libjpeg keeps every block of the picture
// whole from its first scan to its last (6200 x 6200 at 4:4:4: 220 MiB); here
// only the blocks of the part, with a margin for the upsampling and block
// smoothing around it, are kept whole. Of every other block only which of its
// coefficients are not zero is kept: that is all that reading the later scans
// needs for the blocks that come after it in the data (a refinement scan reads
// a correction bit for each coefficient already not zero and none for the
// others), and those blocks' own values are never shown. libjpeg reaches the
// buffers only through the memory manager's virtual block arrays: their three
// methods are replaced for one decompressor, which then sees each component's
// array through a window of rows.
class PartCoefficients
{
public:
    // The part in the picture's pixels at scale 1: [left, right) x [top, bottom).
    PartCoefficients(JDIMENSION left, JDIMENSION top, JDIMENSION right, JDIMENSION bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }

    ~PartCoefficients()
    {
        for (int ci = 0; ci < m_count; ++ci) {
            Array& a = m_arrays[ci];
            std::free(a.kept);
            std::free(a.masks);
            std::free(a.windowBlocks);
            std::free(a.windowRows);
        }
    }

    PartCoefficients(const PartCoefficients&) = delete;
    PartCoefficients& operator=(const PartCoefficients&) = delete;

    // Takes over the block arrays of `cinfo`, after jpeg_read_header and
    // before jpeg_start_decompress at scale 1.
    void Install(j_decompress_ptr cinfo)
    {
        cinfo->client_data = this;
        m_request = cinfo->mem->request_virt_barray;
        m_realize = cinfo->mem->realize_virt_arrays;
        m_access = cinfo->mem->access_virt_barray;
        cinfo->mem->request_virt_barray = &PartCoefficients::Request;
        cinfo->mem->realize_virt_arrays = &PartCoefficients::Realize;
        cinfo->mem->access_virt_barray = &PartCoefficients::Access;
    }

    // Every scan has been read (jpeg_start_decompress has returned): the
    // blocks outside the part are not read again, and their record goes.
    void ScansRead()
    {
        for (int ci = 0; ci < m_count; ++ci) {
            Array& a = m_arrays[ci];
            std::free(a.masks);
            a.masks = nullptr;
        }
    }

    // The most bytes the buffers held at once.
    std::size_t PeakBytes() const { return m_peak; }

private:
    struct Array
    {
        JDIMENSION blocksPerRow = 0;
        JDIMENSION rows = 0;
        // Rows the window holds: the most libjpeg reaches at once.
        JDIMENSION windowHeight = 0;
        // The blocks kept whole: [keptLeft, keptRight) x [keptTop, keptBottom).
        JDIMENSION keptLeft = 0, keptRight = 0, keptTop = 0, keptBottom = 0;
        JBLOCK* kept = nullptr;
        // Bit k of a block's mask: its coefficient k is not zero.
        std::uint64_t* masks = nullptr;
        JBLOCK* windowBlocks = nullptr;
        JBLOCKROW* windowRows = nullptr;
        JDIMENSION windowStart = 0;
        JDIMENSION windowCount = 0;
        bool dirty = false;
    };

    static PartCoefficients& Of(j_common_ptr cinfo) { return *static_cast<PartCoefficients*>(cinfo->client_data); }

    static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess)
    {
        PartCoefficients& self = Of(cinfo);
        const j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
        // The coefficient controller asks for one array per component, in
        // their order; anything else is libjpeg's own.
        if (!cinfo->is_decompressor || self.m_count >= d->num_components || self.m_count >= MAX_COMPONENTS)
            return self.m_request(cinfo, pool, preZero, blocksPerRow, rows, maxAccess);
        const jpeg_component_info& component = d->comp_info[self.m_count];
        Array& a = self.m_arrays[self.m_count++];
        a.blocksPerRow = blocksPerRow;
        a.rows = rows;
        a.windowHeight = maxAccess;
        // In whole iMCUs, with a margin of two on each side (three rows
        // below): the upsampling's and the block smoothing's neighbours.
        const JDIMENSION imcuWidth = static_cast<JDIMENSION>(d->max_h_samp_factor) * DCTSIZE;
        const JDIMENSION imcuHeight = static_cast<JDIMENSION>(d->max_v_samp_factor) * DCTSIZE;
        const JDIMENSION h = static_cast<JDIMENSION>(component.h_samp_factor);
        const JDIMENSION v = static_cast<JDIMENSION>(component.v_samp_factor);
        auto from = [](JDIMENSION px, JDIMENSION imcu, JDIMENSION blocks) {
            const JDIMENSION first = px / imcu;
            return (first > 2 ? first - 2 : 0) * blocks;
        };
        auto to = [](JDIMENSION px, JDIMENSION imcu, JDIMENSION blocks, JDIMENSION margin, JDIMENSION end) {
            const JDIMENSION last = (px + imcu - 1) / imcu + margin;
            return std::min(end, last * blocks);
        };
        a.keptLeft = std::min(blocksPerRow, from(self.m_left, imcuWidth, h));
        a.keptRight = std::max(a.keptLeft, to(self.m_right, imcuWidth, h, 2, blocksPerRow));
        a.keptTop = std::min(rows, from(self.m_top, imcuHeight, v));
        a.keptBottom = std::max(a.keptTop, to(self.m_bottom, imcuHeight, v, 3, rows));
        return reinterpret_cast<jvirt_barray_ptr>(&a);
    }

    static void Realize(j_common_ptr cinfo)
    {
        PartCoefficients& self = Of(cinfo);
        self.m_realize(cinfo);
        std::size_t bytes = 0;
        for (int ci = 0; ci < self.m_count; ++ci) {
            Array& a = self.m_arrays[ci];
            if (a.kept)
                continue;
            const std::size_t keptBlocks = static_cast<std::size_t>(a.keptRight - a.keptLeft) * (a.keptBottom - a.keptTop);
            const std::size_t blocks = static_cast<std::size_t>(a.blocksPerRow) * a.rows;
            const std::size_t windowBlocks = static_cast<std::size_t>(a.blocksPerRow) * a.windowHeight;
            // Zeroed as libjpeg's pre-zeroed arrays are; pages of blocks not
            // yet reached cost nothing.
            a.kept = static_cast<JBLOCK*>(std::calloc(std::max<std::size_t>(keptBlocks, 1), sizeof(JBLOCK)));
            a.masks = static_cast<std::uint64_t*>(std::calloc(std::max<std::size_t>(blocks, 1), sizeof(std::uint64_t)));
            a.windowBlocks = static_cast<JBLOCK*>(std::malloc(windowBlocks * sizeof(JBLOCK)));
            a.windowRows = static_cast<JBLOCKROW*>(std::malloc(a.windowHeight * sizeof(JBLOCKROW)));
            if (!a.kept || !a.masks || !a.windowBlocks || !a.windowRows)
                ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
            for (JDIMENSION r = 0; r < a.windowHeight; ++r)
                a.windowRows[r] = a.windowBlocks + static_cast<std::size_t>(r) * a.blocksPerRow;
            a.windowCount = 0;
            bytes += (keptBlocks + windowBlocks) * sizeof(JBLOCK) + blocks * sizeof(std::uint64_t);
        }
        self.m_peak = std::max(self.m_peak, bytes);
    }

    static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                              boolean writable)
    {
        PartCoefficients& self = Of(cinfo);
        Array* ours = nullptr;
        for (int ci = 0; ci < self.m_count && !ours; ++ci)
            if (array == reinterpret_cast<jvirt_barray_ptr>(&self.m_arrays[ci]))
                ours = &self.m_arrays[ci];
        if (!ours)
            return self.m_access(cinfo, array, start, count, writable);
        Array& a = *ours;
        const JDIMENSION end = start + count;
        if (end > a.rows || count > a.windowHeight || !a.windowBlocks)
            ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
        if (start < a.windowStart || end > a.windowStart + a.windowCount) {
            if (a.dirty)
                Store(a);
            a.windowStart = start;
            a.windowCount = std::min(a.windowHeight, a.rows - start);
            Load(a);
            a.dirty = false;
        }
        if (writable)
            a.dirty = true;
        return a.windowRows + (start - a.windowStart);
    }

    static std::uint64_t NonZero(const JCOEF* block)
    {
        static_assert(DCTSIZE2 == 64 && sizeof(JCOEF) == 2, "a block is 64 16-bit coefficients");
        std::uint64_t mask = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < 8; ++i) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8 * i));
            const __m128i isZero = _mm_cmpeq_epi16(eight, zero);
            const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(isZero, isZero))) & 0xFFu;
            mask |= static_cast<std::uint64_t>(~bits & 0xFFu) << (8 * i);
        }
#else
        for (int k = 0; k < DCTSIZE2; ++k)
            mask |= static_cast<std::uint64_t>(block[k] != 0) << k;
#endif
        return mask;
    }

    // The window's rows from the buffers. A block known only by its mask gets
    // 1 for each coefficient not zero: what the next scan reads of it.
    static void Load(Array& a)
    {
        for (JDIMENSION i = 0; i < a.windowCount; ++i) {
            const JDIMENSION r = a.windowStart + i;
            JBLOCKROW row = a.windowRows[i];
            std::memset(row, 0, static_cast<std::size_t>(a.blocksPerRow) * sizeof(JBLOCK));
            const bool keptRow = r >= a.keptTop && r < a.keptBottom && a.keptRight > a.keptLeft;
            if (a.masks) {
                const std::uint64_t* masks = a.masks + static_cast<std::size_t>(r) * a.blocksPerRow;
                for (JDIMENSION c = 0; c < a.blocksPerRow; ++c) {
                    if (keptRow && c == a.keptLeft) {
                        c = a.keptRight - 1;
                        continue;
                    }
                    for (std::uint64_t m = masks[c]; m != 0; m &= m - 1)
                        row[c][__builtin_ctzll(m)] = 1;
                }
            }
            if (keptRow)
                std::memcpy(row + a.keptLeft, KeptRow(a, r), static_cast<std::size_t>(a.keptRight - a.keptLeft) * sizeof(JBLOCK));
        }
    }

    static void Store(const Array& a)
    {
        for (JDIMENSION i = 0; i < a.windowCount; ++i) {
            const JDIMENSION r = a.windowStart + i;
            const JBLOCKROW row = a.windowRows[i];
            const bool keptRow = r >= a.keptTop && r < a.keptBottom && a.keptRight > a.keptLeft;
            if (a.masks) {
                std::uint64_t* masks = a.masks + static_cast<std::size_t>(r) * a.blocksPerRow;
                for (JDIMENSION c = 0; c < a.blocksPerRow; ++c) {
                    if (keptRow && c == a.keptLeft) {
                        c = a.keptRight - 1;
                        continue;
                    }
                    masks[c] = NonZero(row[c]);
                }
            }
            if (keptRow)
                std::memcpy(KeptRow(a, r), row + a.keptLeft, static_cast<std::size_t>(a.keptRight - a.keptLeft) * sizeof(JBLOCK));
        }
    }

    static JBLOCK* KeptRow(const Array& a, JDIMENSION r)
    {
        return a.kept + static_cast<std::size_t>(r - a.keptTop) * (a.keptRight - a.keptLeft);
    }

    const JDIMENSION m_left, m_top, m_right, m_bottom;
    // libjpeg's own methods, for the arrays that are not the coefficients'.
    jvirt_barray_ptr (*m_request)(j_common_ptr, int, boolean, JDIMENSION, JDIMENSION, JDIMENSION) = nullptr;
    void (*m_realize)(j_common_ptr) = nullptr;
    JBLOCKARRAY (*m_access)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean) = nullptr;
    Array m_arrays[MAX_COMPONENTS];
    int m_count = 0;
    std::size_t m_peak = 0;
};

// One libjpeg decompressor over a memory buffer (or an open file). Every libjpeg call is made from
// one of the small Guarded* functions below, which set the jump target first
// and hold nothing that needs destroying, so libjpeg's longjmp skips only C
// frames and trivial ones. Failure comes back as false; the message is then
// in Message(). The destructor always destroys the decompressor.
class Decompressor
{
public:
    Decompressor(const unsigned char* data, unsigned long length)
        : m_data(data), m_length(length)
    {
        std::memset(&m_cinfo, 0, sizeof m_cinfo);
        m_cinfo.err = BB_setup_jpeg_error(&m_err);
    }

    // Reads the file from its current position, a piece at a time.
    explicit Decompressor(int fd) : m_data(nullptr), m_length(0), m_fd(fd)
    {
        std::memset(&m_cinfo, 0, sizeof m_cinfo);
        m_cinfo.err = BB_setup_jpeg_error(&m_err);
    }

    ~Decompressor() { jpeg_destroy_decompress(&m_cinfo); }

    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    bool ReadHeader() { return GuardedReadHeader(this); }
    bool Start(int scaleDenominator) { return GuardedStart(this, scaleDenominator); }
    // Tells `counter`, when given, of each batch of rows right after it is decoded.
    // Sets `stopped` and returns true early when `stop` answers true. With
    // `keepCutShort` data that ends early still gives every row (CutShort()
    // then holds).
    bool ReadAll(unsigned char* rgb, RowCounter* counter, const StopCheck* stop, bool& stopped,
                 bool keepCutShort = false)
    {
        m_err.keepCutShort = keepCutShort;
        return GuardedReadAll(this, rgb, counter, stop, &stopped);
    }
    bool CutShort() const { return m_err.cutShort; }
    // Narrows the output to the columns [x, x + width) or a little more (libjpeg
    // widens them to whole blocks; x then says where they begin) and skips the
    // rows above `top`.
    bool CropAndSkip(JDIMENSION& x, JDIMENSION width, JDIMENSION top)
    {
        return GuardedCropAndSkip(this, &x, width, top);
    }
    // Decodes the next `count` rows into `rows`.
    bool ReadRows(JSAMPROW* rows, JDIMENSION count) { return GuardedReadRows(this, rows, count); }
    // Keeps whole only the coefficients of the part [left, right) x [top,
    // bottom) of the picture's pixels (and a margin): a picture of several
    // scans (progressive) holds them from its first scan to its last, and
    // only a part of it is wanted. Call after ReadHeader and before Start at
    // scale 1; no rows outside the part may be read then. Nothing for a
    // picture of one scan, which holds no coefficients.
    void KeepOnlyThePart(JDIMENSION left, JDIMENSION top, JDIMENSION right, JDIMENSION bottom)
    {
        m_part.reset(new PartCoefficients(left, top, right, bottom));
        m_part->Install(&m_cinfo);
    }
    // After Start: every scan has been read.
    void ScansRead()
    {
        if (m_part)
            m_part->ScansRead();
    }
    // The most bytes the part's coefficients held at once; 0 without them.
    std::size_t PartCoefficientBytes() const { return m_part ? m_part->PeakBytes() : 0; }

    wxString Message() const { return wxString(m_err.message, wxConvISO8859_1); }

    jpeg_decompress_struct m_cinfo;

private:
    static bool GuardedReadHeader(Decompressor* d)
    {
        if (setjmp(d->m_err.jump))
            return false;
        jpeg_create_decompress(&d->m_cinfo);
        if (d->m_fd >= 0)
            jpeg_fd_src(&d->m_cinfo, d->m_fd);
        else
            jpeg_memory_src(&d->m_cinfo, d->m_data, d->m_length);
        jpeg_read_header(&d->m_cinfo, TRUE);
        return true;
    }

    static bool GuardedStart(Decompressor* d, int scaleDenominator)
    {
        if (setjmp(d->m_err.jump))
            return false;
        d->m_cinfo.scale_num = 1;
        d->m_cinfo.scale_denom = static_cast<unsigned int>(scaleDenominator);
        d->m_cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&d->m_cinfo);
        return true;
    }

    static bool GuardedReadAll(Decompressor* d, unsigned char* rgb, RowCounter* counter,
                               const StopCheck* stop, bool* stopped)
    {
        if (setjmp(d->m_err.jump))
            return false;
        jpeg_decompress_struct& cinfo = d->m_cinfo;
        const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
        JDIMENSION asked = 0;
        while (cinfo.output_scanline < cinfo.output_height) {
            if (cinfo.output_scanline >= asked) {
                asked = cinfo.output_scanline + kStopBandRows;
                if (StopRequested(stop)) {
                    *stopped = true;
                    return true;
                }
            }
            JSAMPROW rows[16];
            const JDIMENSION left = cinfo.output_height - cinfo.output_scanline;
            const JDIMENSION count = left < 16 ? left : 16;
            const JDIMENSION first = cinfo.output_scanline;
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = rgb + (first + i) * stride;
            const JDIMENSION read = jpeg_read_scanlines(&cinfo, rows, count);
            if (counter && read > 0)
                counter->RowsDone(first + read);
        }
        jpeg_finish_decompress(&cinfo);
        return true;
    }

    static bool GuardedCropAndSkip(Decompressor* d, JDIMENSION* x, JDIMENSION width, JDIMENSION top)
    {
        if (setjmp(d->m_err.jump))
            return false;
        if (*x > 0 || width < d->m_cinfo.output_width)
            jpeg_crop_scanline(&d->m_cinfo, x, &width);
        if (top > 0)
            jpeg_skip_scanlines(&d->m_cinfo, top);
        return true;
    }

    static bool GuardedReadRows(Decompressor* d, JSAMPROW* rows, JDIMENSION count)
    {
        if (setjmp(d->m_err.jump))
            return false;
        JDIMENSION done = 0;
        while (done < count)
            done += jpeg_read_scanlines(&d->m_cinfo, rows + done, count - done);
        return true;
    }

    JpegErrorManager m_err;
    const unsigned char* m_data;
    unsigned long m_length;
    int m_fd = -1;
    // Declared last: destroyed after the decompressor that reaches it.
    std::unique_ptr<PartCoefficients> m_part;
};

thread_local std::size_t t_regionCoefficientBytes = 0;

} // namespace

int jpeg_scale_denominator(int width, int height, int maxWidth, int maxHeight)
{
    int d = 1;
    while (d < 8 && width / d >= 2 * static_cast<std::int64_t>(maxWidth)
           && height / d >= maxHeight)
        d *= 2;
    return d;
}

wxString JpegTooLargeReason(std::uint64_t width, std::uint64_t height, std::uint64_t limit)
{
    const wxString size = wxString::Format(_("it declares %llu x %llu pixels"), static_cast<unsigned long long>(width),
                                           static_cast<unsigned long long>(height));
    // A limit of whole millions, as every limit the program uses, is said in
    // millions.
    if (limit >= 1000000 && limit % 1000000 == 0)
        return size + wxString::Format(_(", more than %llu million"),
                                       static_cast<unsigned long long>(limit / 1000000));
    return size + wxString::Format(_(", more than %llu"), static_cast<unsigned long long>(limit));
}

JpegTooLarge::JpegTooLarge(std::uint64_t w, std::uint64_t h, std::uint64_t max)
    : wxString(JpegTooLargeReason(w, h, max)), width(w), height(h), limit(max)
{
}

std::uint64_t jpeg_decode_count()
{
    return g_decodeCount.load(std::memory_order_relaxed);
}

void jpeg_set_decode_probe(JpegDecodeProbe probe)
{
    g_decodeProbe.store(probe, std::memory_order_release);
}

std::size_t jpeg_region_coefficient_bytes()
{
    return t_regionCoefficientBytes;
}

JpegPixels jpeg_decode_rgb(const unsigned char* data, unsigned long length, int maxWidth,
                           int maxHeight, std::uint64_t maxPixels, const StopCheck* stop)
{
    JpegPixels out;
    jpeg_decode_rgb_into(data, length, maxWidth, maxHeight, out, nullptr, maxPixels, stop);
    return out;
}

JpegInfo jpeg_read_info(const unsigned char* data, unsigned long length)
{
    JpegInfo info;
    Decompressor d(data, length);
    if (!d.ReadHeader())
        return info;
    info.width = d.m_cinfo.image_width;
    info.height = d.m_cinfo.image_height;
    info.progressive = d.m_cinfo.progressive_mode != 0;
    return info;
}

namespace {
// Counts a decode and reads its header: the decoder's message is thrown for a
// header it refuses, JpegTooLarge for a picture of more than `maxPixels`.
void StartDecode(Decompressor& d, std::uint64_t maxPixels)
{
    g_decodeCount.fetch_add(1, std::memory_order_relaxed);
    if (!d.ReadHeader())
        throw d.Message();
    const std::uint64_t width = d.m_cinfo.image_width;
    const std::uint64_t height = d.m_cinfo.image_height;
    Probe(width, height);
    if (width * height > maxPixels)
        throw JpegTooLarge(width, height, maxPixels);
}

JpegPixels DecodeRegion(Decompressor& d, int x, int y, int width, int height, std::uint64_t maxPixels,
                        const StopCheck* stop)
{
    t_regionCoefficientBytes = 0;
    StartDecode(d, maxPixels);
    const std::uint64_t imageW = d.m_cinfo.image_width;
    const std::uint64_t imageH = d.m_cinfo.image_height;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || static_cast<std::uint64_t>(x) + width > imageW
        || static_cast<std::uint64_t>(y) + height > imageH)
        throw wxString("JPEG region outside the picture");
    // Smoothed chroma upsampling reads a neighbour on each side: a margin of
    // one block row and column round the part gives its edge pixels the
    // neighbours they have in the whole picture, so the part comes out as the
    // whole decode would give it.
    const int margin = 2 * DCTSIZE * std::max(d.m_cinfo.max_h_samp_factor, d.m_cinfo.max_v_samp_factor);
    const int top = std::max(0, y - margin);
    const int right = static_cast<int>(std::min<std::uint64_t>(imageW, static_cast<std::uint64_t>(x) + width + margin));
    JDIMENSION left = static_cast<JDIMENSION>(std::max(0, x - margin));
    // A progressive picture's scans are all read before its first row comes:
    // only the part's coefficients are kept whole meanwhile (for a decoration
    // of a page, a small part of the picture's).
    d.KeepOnlyThePart(left, static_cast<JDIMENSION>(top), static_cast<JDIMENSION>(right),
                      static_cast<JDIMENSION>(y + height));
    if (!d.Start(1))
        throw d.Message();
    d.ScansRead();
    t_regionCoefficientBytes = d.PartCoefficientBytes();
    if (d.m_cinfo.output_components != 3)
        throw wxString("JPEG image cannot be decoded as RGB");
    if (!d.CropAndSkip(left, static_cast<JDIMENSION>(right) - left, static_cast<JDIMENSION>(top)))
        throw d.Message();
    // The decoded columns start at a block's edge at or left of the margin.
    const std::size_t decodedW = d.m_cinfo.output_width;
    const std::size_t first = static_cast<std::size_t>(x) - left;
    JpegPixels out;
    ReservePixels(out, width, height);
    constexpr int kBand = 16;
    std::vector<unsigned char> band(decodedW * 3 * kBand);
    const std::size_t outStride = static_cast<std::size_t>(width) * 3;
    for (int row = top; row < y + height; row += kBand) {
        if ((row - top) % kStopBandRows == 0 && StopRequested(stop))
            throw WorkStopped();
        const int count = std::min(kBand, y + height - row);
        JSAMPROW rows[kBand];
        for (int i = 0; i < count; ++i)
            rows[i] = band.data() + static_cast<std::size_t>(i) * decodedW * 3;
        if (!d.ReadRows(rows, static_cast<JDIMENSION>(count)))
            throw d.Message();
        for (int i = 0; i < count; ++i)
            if (row + i >= y)
                std::memcpy(out.rgb.get() + static_cast<std::size_t>(row + i - y) * outStride, rows[i] + first * 3,
                            outStride);
    }
    return out;
}
}  // namespace

JpegPixels jpeg_decode_region(const unsigned char* data, unsigned long length, int x, int y,
                              int width, int height, std::uint64_t maxPixels,
                              const StopCheck* stop)
{
    Decompressor d(data, length);
    return DecodeRegion(d, x, y, width, height, maxPixels, stop);
}

JpegPixels jpeg_decode_region_fd(int fd, int x, int y, int width, int height, std::uint64_t maxPixels,
                                 const StopCheck* stop)
{
    Decompressor d(fd);
    return DecodeRegion(d, x, y, width, height, maxPixels, stop);
}

namespace {
void DecodeInto(Decompressor& d, int maxWidth, int maxHeight, JpegPixels& into, Histogram* histogram,
                std::uint64_t maxPixels, const StopCheck* stop, wxString* cutShort = nullptr)
{
    if (cutShort)
        cutShort->clear();
    StartDecode(d, maxPixels);
    const std::uint64_t width = d.m_cinfo.image_width;
    const std::uint64_t height = d.m_cinfo.image_height;

    const int scale = jpeg_scale_denominator(static_cast<int>(width), static_cast<int>(height),
                                             maxWidth, maxHeight);
    if (!d.Start(scale))
        throw d.Message();
    if (d.m_cinfo.output_components != 3)
        throw wxString("JPEG image cannot be decoded as RGB");

    const int w = static_cast<int>(d.m_cinfo.output_width);
    const int h = static_cast<int>(d.m_cinfo.output_height);
    ReservePixels(into, w, h);

    // Counted while decoding only when the picture is shown as decoded; a
    // resample counts the pixels it writes instead.
    std::unique_ptr<RowCounter> counter;
    if (histogram && image_fit_size(w, h, maxWidth, maxHeight).width >= w)
        counter.reset(new RowCounter(into.rgb.get(), static_cast<std::size_t>(w),
                                     static_cast<std::size_t>(h)));
    bool stopped = false;
    if (!d.ReadAll(into.rgb.get(), counter.get(), stop, stopped, cutShort != nullptr))
        throw d.Message();
    if (stopped)
        throw WorkStopped();
    if (cutShort && d.CutShort())
        *cutShort = d.Message();
    if (counter)
        counter->AddTo(*histogram);
}
}  // namespace

void jpeg_decode_rgb_into(const unsigned char* data, unsigned long length, int maxWidth,
                          int maxHeight, JpegPixels& into, Histogram* histogram,
                          std::uint64_t maxPixels, const StopCheck* stop, wxString* cutShort)
{
    Decompressor d(data, length);
    DecodeInto(d, maxWidth, maxHeight, into, histogram, maxPixels, stop, cutShort);
}

namespace {
// Where the JPEG strip named by IFD0 of a little-endian TIFF lies; false when
// it names none or one outside the data. A header or directory cut short
// throws an int (the byte readers' throw).
bool TiffJpegStrip(const unsigned char* data, unsigned long length, unsigned long& start,
                   unsigned long& count)
{
    if (readShort(data, 2, length, true) != 42)
        return false;
    const unsigned long ifd = readLong(data, 4, length, true);
    const unsigned entries = readShort(data, ifd, length, true);
    unsigned long offset = 0;
    for (unsigned i = 0; i < entries; ++i) {
        const unsigned long entry = ifd + 2 + 12UL * i;
        const unsigned tag = readShort(data, entry, length, true);
        const unsigned long value = readLong(data, entry + 8, length, true);
        if (tag == 0x0111) {
            offset = value;
        } else if (tag == 0x0117 && offset != 0) {
            if (offset > length || value > length - offset)
                return false;
            start = offset;
            count = value;
            return true;
        }
    }
    return false;
}

// `decode` on the JPEG data itself, or on the JPEG strip of a little-endian
// TIFF (CR2). No image for too few bytes, a big-endian TIFF or a TIFF without
// a strip; an error while decoding a TIFF's strip gives no image too, one in
// plain JPEG data is thrown on.
template <class Decode>
wxImage DecodeJpegOrTiffStrip(const unsigned char* data, unsigned long length, Decode decode)
{
    if (data == nullptr || length < 100)
        return wxImage();
    if (data[0] == 'M' && data[1] == 'M' && data[3] == '*')
        return wxImage();
    if (!(data[0] == 'I' && data[1] == 'I' && data[2] == '*'))
        return decode(data, length);
    try {
        unsigned long start = 0;
        unsigned long count = 0;
        if (!TiffJpegStrip(data, length, start, count))
            return wxImage();
        return decode(data + start, count);
    } catch (...) {
    }
    return wxImage();
}
}  // namespace

namespace {
wxImage FinishBitmap(JpegPixels& decoded, Histogram* histogram, bool decoderCounts, int rotation,
                     int maxWidth, int maxHeight, bool greyscale, int sharpenAmount, bool mirror,
                     unsigned long guideMask, int upscale, std::uint64_t maxPixels, const StopCheck* stop);
}  // namespace

wxImage jpeg_to_bitmap_impl(const unsigned char* data, unsigned long length,
                            Histogram* histogram, int rotation, int maxWidth, int maxHeight,
                            bool greyscale, int sharpenAmount, bool mirror,
                            unsigned long guideMask, int upscale, std::uint64_t maxPixels,
                            const StopCheck* stop, wxString* cutShort)
{
    if (cutShort)
        cutShort->clear();
    if (data == nullptr || length < 100)
        return wxImage();
    if (rotation == 90 || rotation == 270)
        std::swap(maxWidth, maxHeight);
    if (histogram)
        histogram->Reset();
    // TIFF data (either byte order) is the container's business; it gives no
    // image here rather than a decoding error.
    if (IsTiff(data))
        return wxImage();
    // Nothing fits a box without area; it would also divide by zero below.
    if (maxWidth <= 0 || maxHeight <= 0)
        return wxImage();

    // A movie guide changes pixels before they are counted, and an enlarging
    // resample counts what it writes: the decoder counts only plain pictures.
    const bool decoderCounts = guideMask == 0 && upscale <= 0;
    JpegPixels decoded;
    jpeg_decode_rgb_into(data, length, maxWidth, maxHeight, decoded,
                         decoderCounts ? histogram : nullptr, maxPixels, stop, cutShort);
    return FinishBitmap(decoded, histogram, decoderCounts, rotation, maxWidth, maxHeight, greyscale,
                        sharpenAmount, mirror, guideMask, upscale, maxPixels, stop);
}

namespace {
// What jpeg_to_bitmap does to a decoded picture (the box already turned).
wxImage FinishBitmap(JpegPixels& decoded, Histogram* histogram, bool decoderCounts, int rotation,
                     int maxWidth, int maxHeight, bool greyscale, int sharpenAmount, bool mirror,
                     unsigned long guideMask, int upscale, std::uint64_t maxPixels, const StopCheck* stop)
{
    int w = decoded.width;
    int h = decoded.height;
    PixelPtr pixels = std::move(decoded.rgb);

    image_apply_movie_guide(pixels.get(), w, h, guideMask);

    const ImageSize fit = image_fit_size(w, h, maxWidth, maxHeight);
    if (fit.width < w || upscale > 0) {
        if (static_cast<std::uint64_t>(fit.width) * static_cast<std::uint64_t>(fit.height)
            > maxPixels)
            throw TooLargeMessage(fit.width, fit.height);
        PixelPtr resized = AllocatePixels(fit.width, fit.height);
        image_resample_bilinear(pixels.get(), w, h, resized.get(), fit.width, fit.height,
                                histogram);
        pixels = std::move(resized);
        w = fit.width;
        h = fit.height;
    } else if (histogram && !decoderCounts) {
        // Not shrunk, so the decoder counted the pixels unless told not to.
        image_count_histogram(pixels.get(), w, h, *histogram);
    }

    if (StopRequested(stop))
        throw WorkStopped();
    if (sharpenAmount >= 1 && sharpenAmount <= 100)
        gaSharpenImage(pixels.get(), w, h, sharpenAmount);
    if (greyscale)
        image_greyscale(pixels.get(), w, h);
    if (rotation == 90 || rotation == 180 || rotation == 270) {
        PixelPtr turned = AllocatePixels(w, h);
        image_rotate(pixels.get(), w, h, rotation, turned.get());
        pixels = std::move(turned);
        if (rotation != 180)
            std::swap(w, h);
    }
    if (mirror)
        image_mirror(pixels.get(), w, h);

    // The image takes the malloc'ed buffer over and frees it.
    return wxImage(w, h, pixels.release(), false);
}
}  // namespace

wxImage jpeg_to_bitmap(const unsigned char* data, unsigned long length, Histogram* histogram,
                       int rotation, int maxWidth, int maxHeight, bool greyscale,
                       int sharpenAmount, bool mirror, unsigned long guideMask, int upscale,
                       std::uint64_t maxPixels, const StopCheck* stop, wxString* cutShort)
{
    if (cutShort)
        cutShort->clear();
    return DecodeJpegOrTiffStrip(data, length, [&](const unsigned char* jpeg, unsigned long size) {
        return jpeg_to_bitmap_impl(jpeg, size, histogram, rotation, maxWidth, maxHeight, greyscale,
                                   sharpenAmount, mirror, guideMask, upscale, maxPixels, stop, cutShort);
    });
}

namespace {
wxImage FullSizeInto(const unsigned char* data, unsigned long length, int rotation,
                     std::uint64_t maxPixels, FullSizePixels& kept)
{
    if (length < 100 || IsTiff(data))
        return wxImage();
    // JPEG's largest side: every picture fits and is decoded whole.
    const int anySize = 65535;
    jpeg_decode_rgb_into(data, length, anySize, anySize, kept.decoded, nullptr, maxPixels);
    int w = kept.decoded.width;
    int h = kept.decoded.height;
    unsigned char* pixels = kept.decoded.rgb.get();
    if (rotation == 90 || rotation == 180 || rotation == 270) {
        ReservePixels(kept.turned, w, h);
        image_rotate(pixels, w, h, rotation, kept.turned.rgb.get());
        pixels = kept.turned.rgb.get();
        if (rotation != 180)
            std::swap(w, h);
        kept.turned.width = w;
        kept.turned.height = h;
    }
    // Static data: the image does not free the kept buffer.
    return wxImage(w, h, pixels, true);
}
}  // namespace

wxImage jpeg_full_size_into(const unsigned char* data, unsigned long length, int rotation,
                            std::uint64_t maxPixels, FullSizePixels& kept)
{
    return DecodeJpegOrTiffStrip(data, length, [&](const unsigned char* jpeg, unsigned long size) {
        return FullSizeInto(jpeg, size, rotation, maxPixels, kept);
    });
}

void jpeg_prepare_full_size(FullSizePixels& kept, int width, int height)
{
    if (width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kJpegMaxPixels)
        return;
    ReservePixels(kept.decoded, width, height);
    std::memset(kept.decoded.rgb.get(), 0, kept.decoded.capacity);
}

namespace {

// A photo file opened for decoding.
struct PhotoFile
{
    int fd = -1;
    off_t size = 0;
    bool tiff = false;

    PhotoFile() = default;
    PhotoFile(const PhotoFile&) = delete;
    PhotoFile& operator=(const PhotoFile&) = delete;
    ~PhotoFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens `path` as a photo: a regular file of a size a photo may have that
// starts as JPEG data or a TIFF container does. False, with `outcome` saying
// why, when it is none.
bool OpenPhotoFile(const wxString& path, PhotoFile& file, JpegFileOutcome& outcome)
{
    auto fail = [&outcome](JpegFileOutcome::Problem problem) {
        outcome.problem = problem;
        return false;
    };
    if (!wxFileExists(path))
        return fail(JpegFileOutcome::Unreadable);
    file.fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0)
        return fail(JpegFileOutcome::Unreadable);
    struct stat st {};
    // No JPEG of the largest picture the decoder takes comes near this; a
    // larger file is refused before it is read.
    const off_t maxFileBytes = static_cast<off_t>(512) << 20;
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > maxFileBytes)
        return fail(JpegFileOutcome::Unreadable);
    file.size = st.st_size;
    unsigned char head[4] = {};
    const ssize_t headBytes = ::pread(file.fd, head, sizeof head, 0);
    if (headBytes < 0)
        return fail(JpegFileOutcome::Unreadable);
    const bool jpegStart = headBytes >= 2 && head[0] == 0xFF && head[1] == 0xD8;
    file.tiff = headBytes == static_cast<ssize_t>(sizeof head) && IsTiff(head);
    if (!jpegStart && !file.tiff)
        return fail(JpegFileOutcome::NotJpeg);
    // Too short for any picture: the decoder is not asked.
    if (st.st_size < 100)
        return fail(jpegStart ? JpegFileOutcome::Damaged : JpegFileOutcome::NotJpeg);
    return true;
}

} // namespace

JpegFileOutcome JpegFileHeaderOutcome(const wxString& path)
{
    wxLogNull noLog;
    JpegFileOutcome outcome;
    PhotoFile file;
    if (!OpenPhotoFile(path, file, outcome))
        return outcome;
    if (file.tiff) {
        outcome.problem = JpegFileOutcome::NotJpeg;
        return outcome;
    }
    Decompressor d(file.fd);
    if (!d.ReadHeader()) {
        outcome.problem = JpegFileOutcome::Damaged;
        outcome.message = d.Message();
    }
    const std::uint64_t w = d.m_cinfo.image_width;
    const std::uint64_t h = d.m_cinfo.image_height;
    if (w * h > kJpegMaxPixels) {
        outcome = JpegFileOutcome();
        outcome.problem = JpegFileOutcome::TooLarge;
        outcome.width = w;
        outcome.height = h;
    }
    return outcome;
}

wxImage GetBitmapFromJpeg(const wxString& path, int maxWidth, int maxHeight, int rotation,
                          bool greyscale, int sharpenAmount, const StopCheck* stop, JpegFileOutcome* outcome)
{
    // Failures are silent: no log message from this (worker) thread.
    wxLogNull noLog;
    JpegFileOutcome unused;
    JpegFileOutcome& result = outcome ? *outcome : unused;
    result = JpegFileOutcome();
    auto fail = [&result](JpegFileOutcome::Problem problem, const wxString& message = wxString()) {
        result.problem = problem;
        result.message = message;
        return wxImage();
    };
    // Read, not mapped: a photo that another program shortens or rewrites in
    // place while a page is composed must cost this page its photo, never the
    // program (a mapped file shortened under the decoder ends it with SIGBUS).
    // A JPEG file is read by the decoder a piece at a time: the photo's bytes
    // never need a buffer of their own (tens of megabytes of fresh memory
    // for each photo of each page). Only a TIFF container is read whole, to
    // find its JPEG strip.
    PhotoFile file;
    if (!OpenPhotoFile(path, file, result))
        return wxImage();
    const int fd = file.fd;
    if (!file.tiff) {
        wxImage image;
        if (rotation == 90 || rotation == 270)
            std::swap(maxWidth, maxHeight);
        if (maxWidth > 0 && maxHeight > 0) {
            Decompressor d(fd);
            try {
                JpegPixels decoded;
                wxString cutShort;
                DecodeInto(d, maxWidth, maxHeight, decoded, nullptr, kJpegMaxPixels, stop,
                           outcome ? &cutShort : nullptr);
                image = FinishBitmap(decoded, nullptr, true, rotation, maxWidth, maxHeight, greyscale,
                                     sharpenAmount, false, 0, 0, kJpegMaxPixels, stop);
                if (!cutShort.empty())
                    fail(JpegFileOutcome::CutShort, cutShort);
            } catch (const wxString& message) {
                image = wxImage();
                const std::uint64_t w = d.m_cinfo.image_width;
                const std::uint64_t h = d.m_cinfo.image_height;
                if (w * h > kJpegMaxPixels) {
                    fail(JpegFileOutcome::TooLarge);
                    result.width = w;
                    result.height = h;
                } else {
                    fail(JpegFileOutcome::Damaged, message);
                }
            } catch (const std::bad_alloc&) {
                image = fail(JpegFileOutcome::Damaged, wxS("not enough memory to decode it"));
            } catch (...) {
                // Stopped: the page is not wanted any more.
                image = wxImage();
            }
        }
        return image;
    }
    // The buffer is the thread's own and kept, so a print worker reading its
    // photos one after another does not fault in fresh pages for each.
    const size_t size = static_cast<size_t>(file.size);
    thread_local std::vector<unsigned char> bytes;
    if (bytes.size() < size)
        bytes.resize(size);
    size_t done = 0;
    bool readFailed = false;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readFailed = true;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    if (done == 0 || readFailed)
        return fail(JpegFileOutcome::Unreadable);
    wxImage image;
    try {
        wxString cutShort;
        image = jpeg_to_bitmap(bytes.data(), static_cast<unsigned long>(done), nullptr, rotation, maxWidth,
                               maxHeight, greyscale, sharpenAmount, false, 0, 0, kJpegMaxPixels, stop,
                               outcome ? &cutShort : nullptr);
        if (!image.IsOk())
            fail(JpegFileOutcome::NotJpeg);
        else if (!cutShort.empty())
            fail(JpegFileOutcome::CutShort, cutShort);
    } catch (...) {
        image = wxImage();
    }
    return image;
}

std::uint16_t readShort(const unsigned char* data, unsigned long offset, unsigned long length,
                        bool littleEndian)
{
    if (offset > length || length - offset < 2)
        throw 1;
    const unsigned char* p = data + offset;
    return static_cast<std::uint16_t>(littleEndian ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1]);
}

std::uint32_t readLong(const unsigned char* data, unsigned long offset, unsigned long length,
                       bool littleEndian)
{
    if (offset > length || length - offset < 4)
        throw 1;
    const unsigned char* p = data + offset;
    if (littleEndian)
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
               | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16)
           | (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

namespace {

// Start-of-frame markers; C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic conditioning) share their range and are not.
bool IsStartOfFrame(unsigned char code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

}  // namespace

void JpegEndReader::TakeMarker(unsigned char code)
{
    if (code == 0xFF) {
        m_state = State::MarkerCode;  // fill bytes before a marker
    } else if (code == 0xD9) {
        m_state = m_frame && m_scan ? State::Whole : State::Broken;
    } else if ((code >= 0xD0 && code <= 0xD7) || code == 0x01) {
        m_state = State::Marker;  // stand alone, without a length
    } else if (code == 0x00 || code == 0xD8) {
        m_state = State::Broken;
    } else {
        m_code = code;
        m_state = State::Length;
    }
}

void JpegEndReader::EndSegment()
{
    if (IsStartOfFrame(m_code)) {
        // One frame, with a width (its height may come later, in a DNL).
        const bool width = m_frameHeadRead == sizeof m_frameHead && (m_frameHead[3] | m_frameHead[4]) != 0;
        if (m_frame || !width) {
            m_state = State::Broken;
            return;
        }
        m_frame = true;
    }
    if (m_code == 0xDA) {
        if (!m_frame) {
            m_state = State::Broken;
            return;
        }
        m_scan = true;
        m_state = State::Entropy;
        return;
    }
    m_state = State::Marker;
}

bool JpegEndReader::Take(const unsigned char* data, std::size_t size)
{
    const unsigned char* p = data;
    const unsigned char* const end = data + size;
    while (p < end) {
        switch (m_state) {
        case State::Whole:
        case State::Broken:
            return false;
        case State::Start:
            m_state = *p++ == 0xFF ? State::StartD8 : State::Broken;
            break;
        case State::StartD8:
            m_state = *p++ == 0xD8 ? State::Marker : State::Broken;
            break;
        case State::Marker:
            m_state = *p++ == 0xFF ? State::MarkerCode : State::Broken;
            break;
        case State::MarkerCode:
            TakeMarker(*p++);
            break;
        case State::Length:
            m_left = std::size_t(*p++) << 8;
            m_state = State::LengthLow;
            break;
        case State::LengthLow:
            m_left |= *p++;
            if (m_left < 2) {
                m_state = State::Broken;
                break;
            }
            m_left -= 2;
            m_frameHeadRead = 0;
            m_state = State::Segment;
            if (m_left == 0)
                EndSegment();
            break;
        case State::Segment: {
            const std::size_t take = std::min<std::size_t>(m_left, std::size_t(end - p));
            if (IsStartOfFrame(m_code))
                for (std::size_t i = 0; i < take && m_frameHeadRead < sizeof m_frameHead; ++i)
                    m_frameHead[m_frameHeadRead++] = p[i];
            p += take;
            m_left -= take;
            if (m_left == 0)
                EndSegment();
            break;
        }
        case State::Entropy: {
            // Inside the coded data a 0xFF byte is always followed by a
            // stuffed zero or a restart marker: any other marker ends it.
            const void* ff = std::memchr(p, 0xFF, std::size_t(end - p));
            if (!ff) {
                p = end;
                break;
            }
            p = static_cast<const unsigned char*>(ff) + 1;
            m_state = State::EntropyFF;
            break;
        }
        case State::EntropyFF: {
            const unsigned char code = *p++;
            if (code == 0x00 || (code >= 0xD0 && code <= 0xD7))
                m_state = State::Entropy;
            else if (code != 0xFF)
                TakeMarker(code);
            break;
        }
        }
    }
    return m_state != State::Whole && m_state != State::Broken;
}
