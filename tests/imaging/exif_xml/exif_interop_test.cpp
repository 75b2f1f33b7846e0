// Files shared with other tools: a patched JPEG still decodes and exiftool reads
// the new values; Exif written by exiftool is read by Exif.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>
#include <jpeglib.h>

#include "imaging/exif.h"
#include "tiff_builder.h"

using namespace fixture;

namespace
{

struct ErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// A small grey picture as a JPEG without JFIF header: SOI is followed by the
// tables, as in a camera file before its APP1 is inserted.
Bytes EncodeGrey(int width, int height)
{
    jpeg_compress_struct c;
    ErrorManager errors;
    c.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    Bytes out;
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_compress(&c);
        free(buffer);
        return out;
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    c.write_JFIF_header = FALSE;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(width);
    while (c.next_scanline < c.image_height)
    {
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<unsigned char>(x * 7 + c.next_scanline * 3);
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    free(buffer);
    return out;
}

// True when libjpeg decodes the whole picture without error or warning.
bool DecodesCleanly(const Bytes& jpeg, int* width)
{
    jpeg_decompress_struct d;
    ErrorManager errors;
    d.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), jpeg.size());
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    std::vector<unsigned char> row(d.output_width * d.output_components);
    while (d.output_scanline < d.output_height)
    {
        JSAMPROW rows[1] = { row.data() };
        jpeg_read_scanlines(&d, rows, 1);
    }
    jpeg_finish_decompress(&d);
    *width = static_cast<int>(d.output_width);
    const bool clean = errors.base.num_warnings == 0;
    jpeg_destroy_decompress(&d);
    return clean;
}

bool HaveExiftool()
{
    return system("command -v exiftool >/dev/null 2>&1") == 0;
}

std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

struct TempFile
{
    std::string path;
    TempFile()
    {
        char pattern[] = "/tmp/calvexa_exif_XXXXXX.jpg";
        const int fd = mkstemps(pattern, 4);
        path = pattern;
        close(fd);
    }
    ~TempFile() { remove(path.c_str()); }
    void Write(const Bytes& bytes) const
    {
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    Bytes Read() const
    {
        Bytes bytes;
        FILE* f = fopen(path.c_str(), "rb");
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        fclose(f);
        return bytes;
    }
};

} // namespace

// Each test runs exiftool once for both byte orders, its commands joined by
// -execute: the start of a run, perl compiling exiftool's modules, is most of
// its time (beside busy cores a run per byte order took 12 s of the
// program's time).
TEST(ExifInterop, PatchedFileStaysValidAndOtherToolsReadIt)
{
    const Bytes picture = EncodeGrey(32, 16);
    ASSERT_FALSE(picture.empty());
    TempFile files[2];
    std::string command = "exiftool";
    std::string expected;
    for (bool le : { true, false })
    {
        SCOPED_TRACE(testing::Message() << "little endian " << le);
        // SOI, then the camera's APP1, then libjpeg's tables and scan.
        const Bytes wrapped = WrapInJpeg(BuildTiff(CanonIfd0("Canon EOS 5D Mark III"), le));
        const size_t app1Length = 2 + (wrapped[4] << 8 | wrapped[5]);
        Bytes jpeg(picture.begin(), picture.begin() + 2);
        jpeg.insert(jpeg.end(), wrapped.begin() + 2, wrapped.begin() + 2 + app1Length);
        jpeg.insert(jpeg.end(), picture.begin() + 2, picture.end());

        Exif exif(jpeg.data(), jpeg.size());
        ASSERT_EQ("Canon EOS 5D Mark III", exif.m_model);
        exif.SetOrientation(90, jpeg.data(), jpeg.size());
        exif.SetComment("Smile, please!", jpeg.data(), jpeg.size());

        int width = 0;
        EXPECT_TRUE(DecodesCleanly(jpeg, &width));
        EXPECT_EQ(32, width);
        const Exif reread(jpeg.data(), jpeg.size());
        EXPECT_EQ(90, reread.m_orientation);
        EXPECT_EQ("Smile, please!", reread.m_comment);

        // exiftool's lines for this file follow the byte order's own line.
        const std::string order = le ? "little endian" : "big endian";
        const TempFile& file = files[le ? 0 : 1];
        file.Write(jpeg);
        command += std::string(le ? "" : " -execute") + " -echo '" + order
            + "' -q -m -s3 -n -Orientation -UserComment -Model '" + file.path + "'";
        expected += order + "\n6\nSmile, please!\nCanon EOS 5D Mark III\n";
    }
    if (!HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed; only libjpeg checked the patched file";
    EXPECT_EQ(expected, RunCommand(command));
}

TEST(ExifInterop, ReadsExifWrittenByExiftool)
{
    if (!HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed";
    const char* const orders[] = { "II", "MM" };
    TempFile files[2];
    std::string command = "exiftool";
    for (int i = 0; i < 2; ++i)
    {
        files[i].Write(EncodeGrey(32, 16));
        command += std::string(i == 0 ? "" : " -execute")
            + " -q -m -overwrite_original -ExifByteOrder=" + orders[i]
            + " -Make=Canon '-Model=Canon PowerShot G12' '-ModifyDate=2014:03:21 14:05:09'"
              " -ExposureTime=1/125 -FNumber=5.6 -ISO=100 -Orientation#=8"
              " '-UserComment=Hello there' '" + files[i].path + "'";
    }
    RunCommand(command);
    for (int i = 0; i < 2; ++i)
    {
        const std::string order = orders[i];
        SCOPED_TRACE(order);
        const Bytes jpeg = files[i].Read();
        const Exif exif(jpeg.data(), jpeg.size());
        EXPECT_EQ(order == "II", exif.m_littleEndian);
        EXPECT_EQ("Canon PowerShot G12", exif.m_model);
        EXPECT_EQ("2014:03:21 14:05:09", exif.m_dateTime);
        EXPECT_EQ("1/125", exif.m_exposure);
        EXPECT_EQ("5.6", exif.m_fNumber);
        EXPECT_EQ(100, exif.m_iso);
        EXPECT_EQ(270, exif.m_orientation);
        EXPECT_EQ("Hello there", exif.m_comment);

        // exiftool sizes the comment to its text, so it cannot be rewritten in place.
        Bytes patched = jpeg;
        Exif copy = exif;
        copy.SetComment("Other", patched.data(), patched.size());
        EXPECT_EQ(jpeg, patched);
    }
}
