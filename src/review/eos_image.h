// The session image list: every image file written to the computer during
// this run, in arrival order. It lives in memory only and is changed on the
// GUI thread only; another thread gets copies of paths, never the list.
#pragma once

#include "imaging/exif.h"

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

// One entry: a complete copy of the image's Exif record, whose m_pathname is
// the file on the computer. Rename (from Exif) is the only change after
// construction.
class CEosImage : public Exif {
public:
    CEosImage(const wxString& pathname, const Exif& record);

    // The whole file at m_pathname in a new buffer owned by the caller (array
    // delete), its size in `length`; a file of 0 bytes gives a buffer with
    // length 0. Null, with `length` unchanged, when the path is no regular
    // file, cannot be opened or read in full, or exceeds kMaxFileBytes.
    char* GetJpeg(unsigned long& length) const;
    // The same bytes, shared and read-only, as the displayed picture keeps
    // them; null where GetJpeg gives no data.
    std::shared_ptr<const std::vector<unsigned char>> ReadBytes() const;

    // Gives the file the new full path, never replacing anything that is
    // there (also not what appeared after the caller looked): on success
    // m_pathname becomes the new path and the result is empty; otherwise
    // file and entry stay as they were and the result is "Error renaming
    // image" with the system's reason in brackets.
    wxString Rename(const wxString& newPath);

    // The path ends in ".thm", case ignored.
    bool IsVideoThumbnail() const;
    // For a movie thumbnail the path with its last three characters replaced
    // by "MOV" (mvi_0042.thm gives mvi_0042.MOV); empty for other entries.
    wxString MoviePathname() const;

    // Larger files are not read: no image of the session comes near it.
    static const unsigned long kMaxFileBytes = 512ul << 20;
};

// Owns its entries; positions are 0-based in arrival order and nothing
// reorders them.
class CEosImageArray {
public:
    // Appends `copies` copies of the entry.
    void Add(const CEosImage& image, size_t copies = 1);
    // Destroys `count` entries from `index` on and closes the gap; nothing
    // when `index` is at or past the end.
    void RemoveAt(size_t index, size_t count = 1);
    size_t Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    // `index` must be below Count().
    CEosImage& operator[](size_t index) { return *m_items[index]; }
    const CEosImage& operator[](size_t index) const { return *m_items[index]; }
    CEosImage& Item(size_t index) { return *m_items[index]; }
    const CEosImage& Item(size_t index) const { return *m_items[index]; }
    CEosImage& Last() { return *m_items.back(); }

    // Independent copies of the paths of the last `count` entries (all when
    // fewer), oldest first: what a worker thread may take with it.
    std::vector<wxString> LastPathnames(size_t count) const;

private:
    std::vector<std::unique_ptr<CEosImage>> m_items;
};
