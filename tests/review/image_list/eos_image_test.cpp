// The session image list and its entries: movie thumbnails, reading an
// entry's file, adding and removing.
#include "review/eos_image.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/ffile.h>

#include <cstdio>
#include <memory>

namespace {

// Gives an entry a path and a default-constructed Exif record, for tests that only look at the
// path or the file behind it.
CEosImage Entry(const wxString& path)
{
    return CEosImage(path, Exif());
}

// Owns a fresh folder for one test: it is made on construction and removed recursively with
// everything in it on destruction, so files written by one test never reach another.
class TempFolder {
public:
    TempFolder()
    {
        m_path = MakeTempFolder("calvexa-eos-image");
    }
    ~TempFolder() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }

    // Writes the bytes in binary mode and returns the full path. The wxFFile is destroyed when the
    // function returns, before the caller uses the path, so the entry under test reads the
    // complete contents.
    wxString File(const wxString& name, const std::string& bytes) const
    {
        const wxString path = m_path + "/" + name;
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
        return path;
    }
    // Joins a name to the folder without creating anything. It is used for paths that must not
    // exist, and an empty name gives the folder itself, which stands for a directory.
    wxString Path(const wxString& name) const { return m_path + "/" + name; }

private:
    wxString m_path;
};

}  // namespace

// A thumbnail is a name whose extension is THM in any letter case. Its movie keeps the directory
// and stem but always takes an upper-case MOV extension, so "mvi_0042.thm" gives "mvi_0042.MOV". A
// name without a dot, an extension other than THM, or an empty path is no thumbnail, and its movie
// path is empty.
TEST(EosImage, MovieThumbnailsAndTheirMovies)
{
    struct Case {
        const char* path;
        bool thumbnail;
        const char* movie;
    };
    const Case cases[] = {
        {"/pics/MVI_0042.THM", true, "/pics/MVI_0042.MOV"},
        {"/pics/mvi_0042.thm", true, "/pics/mvi_0042.MOV"},
        {"x.Thm", true, "x.MOV"},
        {"a/b/MVI_7.thm", true, "a/b/MVI_7.MOV"},
        {"/pics/IMG_0001.JPG", false, ""},
        {"/pics/IMG_0001.THM.JPG", false, ""},
        {"thm", false, ""},
        {".th", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const CEosImage image = Entry(c.path);
        EXPECT_EQ(image.IsVideoThumbnail(), c.thumbnail) << c.path;
        EXPECT_EQ(image.MoviePathname(), c.movie) << c.path;
    }
}

// The constructor keeps the path as given and copies the orientation and model out of the record
// into the entry's own fields.
TEST(EosImage, KeepsTheRecordAndThePath)
{
    Exif record;
    record.m_orientation = 270;
    record.m_model = "Canon EOS 7D";
    const CEosImage image("/pics/IMG_0001.JPG", record);
    EXPECT_EQ(image.m_pathname, "/pics/IMG_0001.JPG");
    EXPECT_EQ(image.m_orientation, 270);
    EXPECT_EQ(image.m_model, "Canon EOS 7D");
}

// GetJpeg returns the bytes and sets length through its reference. Every case starts length at
// 12345, so the failing cases show it is left alone: a missing file, a directory and an empty path
// give null and keep 12345. An empty file still gives a non-null buffer with length 0.
TEST(EosImage, GetJpegReadsWholeRegularFilesOnly)
{
    TempFolder folder;
    const std::string bytes("\xFF\xD8 some bytes \xFF\xD9", 16);
    struct Case {
        const char* name;
        wxString path;
        bool data;
        unsigned long length;
    };
    const Case cases[] = {
        {"a file", folder.File("IMG_0001.JPG", bytes), true, 16},
        {"a name beyond ASCII", folder.File(wxString::FromUTF8("Bild_\xC3\xA4\xE2\x82\xAC.JPG"), bytes), true, 16},
        {"an empty file", folder.File("empty.JPG", ""), true, 0},
        {"a missing file", folder.Path("gone.JPG"), false, 12345},
        {"a directory", folder.Path(""), false, 12345},
        {"no path", wxString(), false, 12345},
    };
    for (const Case& c : cases) {
        unsigned long length = 12345;
        // The buffer is released with delete[] through unique_ptr<char[]>, the ownership the test
        // assumes GetJpeg hands over.
        std::unique_ptr<char[]> data(Entry(c.path).GetJpeg(length));
        EXPECT_EQ(data != nullptr, c.data) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
        // Contents are compared only where the expected length is the whole 16 bytes; the empty
        // file has nothing to compare.
        if (data && c.length == bytes.size()) {
            EXPECT_EQ(std::string(data.get(), length), bytes) << c.name;
        }
    }
}

// Add with a second argument inserts that many copies, so b fills positions 1 and 2 and the list
// reads a, b, b, c. RemoveAt at or past the end removes nothing, even with a count, while a count
// running past the end stops at the last entry.
TEST(EosImageArray, AddsInOrderAndRemovesWithinBounds)
{
    CEosImageArray images;
    images.Add(Entry("/a.JPG"));
    images.Add(Entry("/b.JPG"), 2);
    images.Add(Entry("/c.JPG"));
    ASSERT_EQ(images.Count(), 4u);
    EXPECT_EQ(images[1].m_pathname, "/b.JPG");
    EXPECT_EQ(images[2].m_pathname, "/b.JPG");
    EXPECT_EQ(images.Last().m_pathname, "/c.JPG");

    images.RemoveAt(1);
    ASSERT_EQ(images.Count(), 3u);
    EXPECT_EQ(images[0].m_pathname, "/a.JPG");
    EXPECT_EQ(images[1].m_pathname, "/b.JPG");
    EXPECT_EQ(images[2].m_pathname, "/c.JPG");

    images.RemoveAt(3);
    images.RemoveAt(100, 5);
    EXPECT_EQ(images.Count(), 3u) << "a position at or past the end removes nothing";
    images.RemoveAt(1, 10);
    ASSERT_EQ(images.Count(), 1u);
    EXPECT_EQ(images[0].m_pathname, "/a.JPG");
}

// LastPathnames(n) gives the last n paths, oldest first, at most Count of them and none for 0. The
// vector holds its own strings, so renaming the last entry afterwards leaves last[1] as it was.
TEST(EosImageArray, LastPathnamesAreCopies)
{
    CEosImageArray images;
    for (const char* path : {"/1.JPG", "/2.JPG", "/3.JPG"})
        images.Add(Entry(path));
    const std::vector<wxString> last = images.LastPathnames(2);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0], "/2.JPG");
    EXPECT_EQ(last[1], "/3.JPG");
    EXPECT_EQ(images.LastPathnames(10).size(), 3u);
    EXPECT_TRUE(images.LastPathnames(0).empty());

    images.Last().m_pathname = "/renamed.JPG";
    EXPECT_EQ(last[1], "/3.JPG");
}

namespace {

// Reads a whole file into a string, or returns an empty string when the file cannot be opened.
// Read is skipped for an empty file because the empty string has no first character to write into.
std::string Contents(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string text;
    if (!file.IsOpened())
        return text;
    text.resize(static_cast<size_t>(file.Length()));
    if (!text.empty())
        file.Read(&text[0], text.size());
    return text;
}

}  // namespace

// Rename returns an empty string on success and otherwise "Error renaming image" followed by the
// system's reason in brackets. It never overwrites an existing target. On failure both files and
// m_pathname stay unchanged. On success only m_pathname moves to the new path.
TEST(EosImage, RenameMovesTheFileAndNeverReplacesOne)
{
    TempFolder folder;
    CEosImage entry = Entry(folder.File("IMG_0001.JPG", "first"));
    const wxString taken = folder.File("Taken.JPG", "other");

    // Something already at the new path, even if it appeared after any
    // check: file and entry stay as they were.
    EXPECT_EQ(entry.Rename(taken), "Error renaming image (File exists)");
    EXPECT_EQ(entry.m_pathname, folder.Path("IMG_0001.JPG"));
    EXPECT_EQ(Contents(taken), "other");
    EXPECT_EQ(Contents(entry.m_pathname), "first");

    EXPECT_EQ(entry.Rename(folder.Path("Party.JPG")), "");
    EXPECT_EQ(entry.m_pathname, folder.Path("Party.JPG"));
    EXPECT_EQ(Contents(folder.Path("Party.JPG")), "first");
    EXPECT_FALSE(wxFileExists(folder.Path("IMG_0001.JPG")));

    // A file that vanished cannot be renamed.
    CEosImage gone = Entry(folder.Path("gone.JPG"));
    EXPECT_EQ(gone.Rename(folder.Path("new.JPG")), "Error renaming image (No such file or directory)");
    EXPECT_EQ(gone.m_pathname, folder.Path("gone.JPG"));
    EXPECT_FALSE(wxFileExists(folder.Path("new.JPG")));
}

// ReadBytes returns a pointer to a byte container holding the whole file. It is null for a missing
// file and non-null but empty for an empty file, so callers can tell a missing file from an empty
// one.
TEST(EosImage, ReadBytesSharesTheFileOrNothing)
{
    TempFolder folder;
    const auto bytes = Entry(folder.File("IMG_0001.JPG", "abc")).ReadBytes();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abc");
    EXPECT_EQ(Entry(folder.Path("gone.JPG")).ReadBytes(), nullptr);
    const auto empty = Entry(folder.File("empty.JPG", "")).ReadBytes();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
}
