// Download buffers kept from shot to shot. A 24 MB buffer fresh from the
// system costs its page faults and zeroing on every shot (about as long as a
// scaled decode of the picture); a buffer that the window has let go of is
// already in memory. At most one spare is kept, so memory stays flat: the
// displayed shot's bytes and the spare that the next download fills.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class DownloadBuffers : public std::enable_shared_from_this<DownloadBuffers> {
public:
    typedef std::vector<unsigned char> Bytes;

    // A buffer of `size` bytes: the spare when there is one (its contents
    // are left as they were, beyond its old size zeroed), otherwise a new one.
    Bytes Take(std::size_t size);

    // The bytes shared with whoever shows them; when the last holder lets go,
    // the buffer becomes the spare again (or is freed when there is one
    // already). Empty bytes give null.
    std::shared_ptr<const Bytes> Share(Bytes&& bytes);

    // Whether a spare is waiting (for tests).
    bool HasSpare();

    // Buffers larger than this are never kept.
    static const std::size_t kMaxKeptBytes = std::size_t(256) << 20;

private:
    void GiveBack(Bytes&& bytes);

    std::mutex m_mutex;
    Bytes m_spare;
    bool m_hasSpare = false;
};
