/*
 * Take reuses the spare under the mutex or allocates; Share wraps bytes in a shared_ptr whose
 * deleter, holding only a weak reference, returns them through GiveBack, which keeps them as the
 * spare only if none is held and their capacity is within kMaxKeptBytes.
 */
#include "camera/download_buffers.h"

#include <utility>

DownloadBuffers::Bytes DownloadBuffers::Take(std::size_t size)
{
    Bytes bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_hasSpare) {
            bytes.swap(m_spare);
            m_hasSpare = false;
        }
    }
    // A 20,000,000-byte request reserves 25,000,000; the old spare is freed first.
    if (bytes.capacity() < size) {
        // Room for a slightly larger picture next time; pages never written
        // cost no memory.
        Bytes().swap(bytes);
        bytes.reserve(size + size / 4);
    }
    bytes.resize(size);
    return bytes;
}

std::shared_ptr<const DownloadBuffers::Bytes> DownloadBuffers::Share(Bytes&& bytes)
{
    if (bytes.empty())
        return nullptr;
    std::weak_ptr<DownloadBuffers> owner = weak_from_this();
    return std::shared_ptr<const Bytes>(new Bytes(std::move(bytes)), [owner](const Bytes* shared) {
        std::unique_ptr<Bytes> held(const_cast<Bytes*>(shared));
        // A destroyed owner means the bytes are just freed.
        if (std::shared_ptr<DownloadBuffers> buffers = owner.lock())
            buffers->GiveBack(std::move(*held));
    });
}

bool DownloadBuffers::HasSpare()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasSpare;
}

void DownloadBuffers::GiveBack(Bytes&& bytes)
{
    if (bytes.capacity() > kMaxKeptBytes)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_hasSpare)
        return;
    m_spare = std::move(bytes);
    m_hasSpare = true;
}
