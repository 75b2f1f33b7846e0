#include "review/eos_image.h"

#include <wx/file.h>
#include <wx/log.h>
#include <wx/intl.h>

#include <sys/stat.h>

CEosImage::CEosImage(const wxString& pathname, const Exif& record) : Exif(record)
{
    m_pathname = pathname;
}

char* CEosImage::GetJpeg(unsigned long& length) const
{
    wxLogNull quiet;  // a vanished file is an ordinary outcome here, not a message
    wxFile file;
    if (m_pathname.empty() || !file.Open(m_pathname, wxFile::read))
        return nullptr;
    // Asked of the open file, so that the checks and the read see the same one.
    struct stat info;
    if (fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) > kMaxFileBytes)
        return nullptr;
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<char[]> buffer(new char[size]);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = file.Read(buffer.get() + done, size - done);
        if (got <= 0)
            return nullptr;
        done += static_cast<size_t>(got);
    }
    length = static_cast<unsigned long>(size);
    return buffer.release();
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
