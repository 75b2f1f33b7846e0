#include "review/eos_image.h"

#include "imaging/safe_save.h"

#include <wx/file.h>
#include <wx/log.h>
#include <wx/intl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CEosImage::CEosImage(const wxString& pathname, const Exif& record) : Exif(record)
{
    m_pathname = pathname;
}

namespace {

// Reads the whole regular file into the buffer that `allocate` makes for its
// size; false (and nothing kept) when it cannot be read in full.
template <class Allocate>
bool ReadWholeFile(const wxString& path, Allocate allocate)
{
    wxLogNull quiet;  // a vanished file is an ordinary outcome here, not a message
    wxFile file;
    if (path.empty() || !file.Open(path, wxFile::read))
        return false;
    // Asked of the open file, so that the checks and the read see the same one.
    struct stat info;
    if (fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) > CEosImage::kMaxFileBytes)
        return false;
    const size_t size = static_cast<size_t>(info.st_size);
    char* buffer = allocate(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = file.Read(buffer + done, size - done);
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

char* CEosImage::GetJpeg(unsigned long& length) const
{
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    if (!ReadWholeFile(m_pathname, [&](size_t n) {
            buffer.reset(new char[n]);
            size = n;
            return buffer.get();
        }))
        return nullptr;
    length = static_cast<unsigned long>(size);
    return buffer.release();
}

std::shared_ptr<const std::vector<unsigned char>> CEosImage::ReadBytes() const
{
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!ReadWholeFile(m_pathname, [&](size_t n) {
            bytes->resize(n);
            return reinterpret_cast<char*>(bytes->data());
        }))
        return nullptr;
    return bytes;
}

wxString CEosImage::Rename(const wxString& newPath)
{
    int error = 0;
    if (!RenameWithoutReplacing(m_pathname, newPath, &error))
        return wxString::Format(_("Error renaming image (%s)"), wxString(std::strerror(error)));
    m_pathname = newPath;
    return wxString();
}

bool CEosImage::IsVideoThumbnail() const
{
    return m_pathname.Right(4).IsSameAs(_(".thm"), false);
}

wxString CEosImage::MoviePathname() const
{
    if (!IsVideoThumbnail())
        return wxString();
    return m_pathname.Left(m_pathname.length() - 3) + _("MOV");
}

void CEosImageArray::Add(const CEosImage& image, size_t copies)
{
    for (size_t i = 0; i < copies; ++i)
        m_items.push_back(std::make_unique<CEosImage>(image));
}

void CEosImageArray::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    const size_t end = count > m_items.size() - index ? m_items.size() : index + count;
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
}

std::vector<wxString> CEosImageArray::LastPathnames(size_t count) const
{
    const size_t first = count < m_items.size() ? m_items.size() - count : 0;
    std::vector<wxString> paths;
    for (size_t i = first; i < m_items.size(); ++i) {
        // Built from the characters, so that no storage is shared with the
        // entry, whatever the string class does on copy.
        const wxString& path = m_items[i]->m_pathname;
        paths.emplace_back(path.wc_str(), path.length());
    }
    return paths;
}
