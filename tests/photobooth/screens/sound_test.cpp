// Screen sounds without a sound card: the WAV forms and MP3 decoded to PCM,
// the message for a file that cannot be played, and the player's reports.
#include "photobooth/fullscreen_sound.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <wx/ffile.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A WAV file written byte by byte, so that each chunk layout is the one asked for.
struct WavForm {
    const char* what;
    int bits;             // 8, 16 or 24
    bool fmt18;           // a format chunk of 18 bytes (with cbSize 0)
    bool extensible;      // WAVE_FORMAT_EXTENSIBLE, PCM subformat
    bool fact;            // a "fact" chunk before the data
    bool bext;            // a broadcast "bext" chunk before the format
};

class Bytes {
public:
    void Text(const char* s) { b.insert(b.end(), s, s + 4); }
    void U16(uint32_t v) { Le(v, 2); }
    void U32(uint32_t v) { Le(v, 4); }
    void Le(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    std::vector<unsigned char> b;
};

// Samples at 16-bit precision whose low bits survive every width.
const std::vector<int16_t> kSamples = {0, 256, -256, 12800, -12800, 32512, -32768, 1024};

// Builds the data chunk first so its byte count is known, then the body with every chunk in the
// requested layout, then the RIFF header whose size counts the body. Each sample is repeated once
// per channel, and the rate is always 8000 Hz. For plain 16-bit mono the body is 52 bytes and the
// file 60, with the data size at offset 40 and the samples from offset 44.
std::vector<unsigned char> MakeWav(const WavForm& form, int channels = 1)
{
    const int bytesPerSample = form.bits / 8;
    Bytes data;
    for (int16_t s : kSamples)
        for (int c = 0; c < channels; ++c) {
            // 8-bit WAV data is unsigned, so the sample's high byte is shifted up by 128: 12800 >>
            // 8 = 50 gives 178, and -32768 >> 8 = -128 gives 0. Every kSamples value is a multiple
            // of 256, so dropping the low byte loses nothing; 24-bit stores s * 256, so -256
            // becomes the bytes 00 00 FF.
            if (form.bits == 8)
                data.b.push_back(static_cast<unsigned char>((s >> 8) + 128));
            else if (form.bits == 16)
                data.U16(uint16_t(s));
            else
                data.Le(uint32_t(int32_t(s) * 256), 3);
        }
    Bytes body;
    body.Text("WAVE");
    // The 602 zero bytes of bext put the format chunk away from offset 12, so a reader must walk
    // the chunks rather than assume where fmt sits.
    if (form.bext) {
        body.Text("bext");
        body.U32(602);
        body.b.resize(body.b.size() + 602, 0);
    }
    body.Text("fmt ");
    // The extensible size 40 is the 16 common bytes, 2 for cbSize and the 22 extension bytes; 18
    // is the 16 bytes plus a cbSize of 0.
    body.U32(form.extensible ? 40 : form.fmt18 ? 18 : 16);
    body.U16(form.extensible ? 0xFFFE : 1);
    body.U16(uint32_t(channels));
    body.U32(8000);
    // The byte rate is rate × channels × bytes per sample, e.g. 8000 × 2 × 3 = 48000 for 24-bit
    // stereo; the block align below is the same without the rate.
    body.U32(uint32_t(8000 * channels * bytesPerSample));
    body.U16(uint32_t(channels * bytesPerSample));
    body.U16(uint32_t(form.bits));
    if (form.extensible) {
        // cbSize 22 covers the valid-bits field (2), the channel mask (4) and the 16-byte
        // subformat.
        body.U16(22);
        body.U16(uint32_t(form.bits));
        // The channel mask is front centre for mono and front left plus right for stereo.
        body.U32(channels == 1 ? 0x4 : 0x3);
        // KSDATAFORMAT_SUBTYPE_PCM
        const unsigned char pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.b.insert(body.b.end(), pcm, pcm + 16);
    } else if (form.fmt18) {
        body.U16(0);
    }
    if (form.fact) {
        body.Text("fact");
        body.U32(4);
        // The fact value is the frame count, 8, whether there are one or two channels.
        body.U32(uint32_t(kSamples.size()));
    }
    body.Text("data");
    // The data size in bytes, e.g. 8 samples × 2 channels × 2 bytes = 32 for 16-bit stereo.
    body.U32(uint32_t(data.b.size()));
    body.b.insert(body.b.end(), data.b.begin(), data.b.end());
    Bytes file;
    file.Text("RIFF");
    // The RIFF size counts everything after its own field, "WAVE" included.
    file.U32(uint32_t(body.b.size()));
    file.b.insert(file.b.end(), body.b.begin(), body.b.end());
    return file.b;
}

class ScreenSoundTest : public ::testing::Test {
protected:
    // Each test gets its own folder, and TearDown removes it recursively, so fixed names such as
    // form.wav never carry over between tests.
    void SetUp() override { folder = MakeTempFolder("calvexa-sound"); }
    void TearDown() override { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    // Opens with "wb", so writing the same name again replaces the earlier bytes; the loops below
    // rely on this when they reuse one name. The write's result is not checked.
    wxString Write(const wxString& name, const std::vector<unsigned char>& bytes) const
    {
        const wxString path = folder + "/" + name;
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
        return path;
    }

    wxString folder;
};

TEST_F(ScreenSoundTest, EveryWavFormDecodesToTheSameSamples)
{
    const WavForm forms[] = {
        {"16-bit, 16-byte format", 16, false, false, false, false},
        {"16-bit, 18-byte format", 16, true, false, false, false},
        {"16-bit with fact", 16, true, false, true, false},
        {"16-bit with bext", 16, false, false, false, true},
        {"16-bit extensible", 16, false, true, true, false},
        {"8-bit", 8, false, false, false, false},
        {"8-bit extensible", 8, false, true, false, false},
        {"24-bit", 24, false, false, false, false},
        {"24-bit extensible with fact and bext", 24, false, true, true, true},
    };
    for (const WavForm& form : forms) {
        for (int channels : {1, 2}) {
            const wxString path = Write("form.wav", MakeWav(form, channels));
            DecodedSound sound;
            // An empty reason is success; the form's label names the failing layout.
            EXPECT_EQ(DecodeSound(path, sound), wxString()) << form.what;
            EXPECT_EQ(sound.sampleRate, 8000) << form.what;
            EXPECT_EQ(sound.channels, channels) << form.what;
            std::vector<int16_t> expected;
            for (int16_t s : kSamples)
                expected.insert(expected.end(), size_t(channels), s);
            EXPECT_EQ(sound.samples, expected) << form.what << ", " << channels << " channels";
        }
    }
}

TEST_F(ScreenSoundTest, Mp3DecodesToPcm)
{
    // A second of a 440 Hz tone, encoded by libsndfile's own MP3 writer.
    const wxString path = folder + "/tone.mp3";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    // Without MPEG layer III support in libsndfile this assertion fails the test rather than
    // skipping it.
    ASSERT_TRUE(sf_format_check(&info)) << "libsndfile without MP3";
    SNDFILE* out = sf_open(path.utf8_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    std::vector<int16_t> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(16000 * std::sin(2 * M_PI * 440 * double(i) / 44100));
    sf_writef_short(out, tone.data(), sf_count_t(tone.size()));
    sf_close(out);

    DecodedSound sound;
    EXPECT_EQ(DecodeSound(path, sound), wxString());
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.channels, 1);
    // The encoder's padding may add a frame or take one away at either end.
    EXPECT_NEAR(double(sound.samples.size()), 44100.0, 2304.0);
    int16_t peak = 0;
    for (int16_t s : sound.samples)
        peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
    EXPECT_GT(peak, 12000);
}

// A damaged MP3 is named in the program's words, never as "not a regular
// file", and the decoder writes nothing of its own to stderr: what decodes
// of a damaged file plays, the damaged frames are skipped.
TEST_F(ScreenSoundTest, DamagedMp3sSayWhyInTheProgramsWordsAndTheDecoderStaysQuiet)
{
    const wxString tonePath = folder + "/tone.mp3";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* out = sf_open(tonePath.utf8_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    std::vector<int16_t> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(16000 * std::sin(2 * M_PI * 440 * double(i) / 44100));
    sf_writef_short(out, tone.data(), sf_count_t(tone.size()));
    sf_close(out);
    std::vector<unsigned char> mp3;
    {
        wxFFile in(tonePath, "rb");
        mp3.resize(size_t(in.Length()));
        ASSERT_EQ(in.Read(mp3.data(), mp3.size()), mp3.size());
    }
    std::vector<unsigned char> garbled = mp3;
    // Overwrites 400 bytes starting a third of the way in, leaving the frames before and after
    // intact so the rest can still decode.
    for (size_t i = garbled.size() / 3; i < garbled.size() / 3 + 400; ++i)
        garbled[i] = static_cast<unsigned char>(i * 37);
    std::vector<unsigned char> junk(5000);
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<unsigned char>(i * 91 + 7);
    // The ID3v2 header gives version 4, no flags and a syncsafe size of 16; resizing to 26
    // zero-fills the 16-byte tag body after the 10-byte header. The noise that follows is saved
    // under a .wav name, yet the reason must still mention MP3.
    std::vector<unsigned char> tagThenJunk = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 16};
    tagThenJunk.resize(26, 0);
    tagThenJunk.insert(tagThenJunk.end(), junk.begin(), junk.end());

    struct Row {
        const char* what;
        wxString name;
        std::vector<unsigned char> bytes;
        bool plays;
    };
    const Row rows[] = {
        {"cut short", "cut.mp3", std::vector<unsigned char>(mp3.begin(), mp3.begin() + long(mp3.size() / 3)), true},
        {"garbled frames", "garbled.mp3", garbled, true},
        {"only its first bytes", "head.mp3", std::vector<unsigned char>(mp3.begin(), mp3.begin() + 200), false},
        {"noise", "noise.mp3", junk, false},
        {"a tag, then noise, under another name", "noise.wav", tagThenJunk, false},
        {"zeros", "zeros.mp3", std::vector<unsigned char>(3000, 0), false},
    };
    for (const Row& row : rows) {
        const wxString path = Write(row.name, row.bytes);
        DecodedSound sound;
        // The capture surrounds only DecodeSound, so anything the decoding library prints to
        // stderr is caught.
        testing::internal::CaptureStderr();
        const wxString why = DecodeSound(path, sound);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "") << row.what << ": the decoder printed";
        // The three outcomes must agree: a file plays exactly when the reason is empty and the
        // samples are not.
        EXPECT_EQ(why.empty(), row.plays) << row.what << ": " << why;
        EXPECT_EQ(sound.samples.empty(), !row.plays) << row.what;
        EXPECT_FALSE(why.Contains("regular file") || why.Contains("pipe")) << row.what << ": " << why;
        if (!row.plays) {
            EXPECT_TRUE(why.Contains("MP3")) << row.what << ": " << why;
        }
    }
}

TEST_F(ScreenSoundTest, BrokenFilesSayWhy)
{
    const WavForm plain = {"", 16, false, false, false, false};
    std::vector<unsigned char> good = MakeWav(plain);

    // A data chunk that claims more than the file holds yields what is there.
    std::vector<unsigned char> longData = good;
    // Offset 40 is the low byte of the data size: 16 becomes 0xF0 = 240, while only 16 bytes
    // follow.
    longData[40] = 0xF0;
    DecodedSound sound;
    EXPECT_EQ(DecodeSound(Write("long.wav", longData), sound), wxString());
    EXPECT_EQ(sound.samples, kSamples);

    struct Row {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    // Thirty bytes end inside the format chunk's fields, which span offsets 20 to 35.
    std::vector<unsigned char> cut(good.begin(), good.begin() + 30);
    std::vector<unsigned char> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
    // Thirty-six bytes end just after the format chunk, so there is no data chunk. The row's empty
    // prefix accepts any reason, but a reason must still be given.
    std::vector<unsigned char> noData(good.begin(), good.begin() + 36);
    const Row rows[] = {
        {"cut in the format", cut, "it is not a sound file this program can play ("},
        {"text", text, "it is not a sound file this program can play ("},
        {"no samples", noData, ""},
        {"empty", {}, "it is not a sound file this program can play ("},
    };
    for (const Row& row : rows) {
        // The same sound object still holds the longData samples, so the empty check requires
        // DecodeSound to clear the samples on failure.
        const wxString why = DecodeSound(Write("broken.wav", row.bytes), sound);
        EXPECT_FALSE(why.empty()) << row.what;
        EXPECT_TRUE(why.StartsWith(row.says)) << row.what << ": " << why;
        EXPECT_TRUE(sound.samples.empty()) << row.what;
    }
    EXPECT_EQ(DecodeSound(folder + "/none.wav", sound), "the file is missing");
}

// An output that keeps what it is given, or a device that is not there.
struct FakeDevice {
    // `opens` counts every call to the opener, including those made while no device is present.
    bool present = true;
    int opens = 0;
    std::vector<int16_t> heard;

    SoundOutputOpener Opener()
    {
        // The lambda captures this, so the FakeDevice must outlive any player that holds the
        // opener; its two int arguments are ignored.
        return [this](int, int, wxString& error) -> std::unique_ptr<SoundOutput> {
            ++opens;
            if (!present) {
                error = "there is no sound device (no such card)";
                return nullptr;
            }
            struct Output : SoundOutput {
                explicit Output(FakeDevice& d) : device(d) {}
                bool Write(const int16_t* frames, size_t count) override
                {
                    // Appends `count` values starting at `frames`; with mono sounds that is one
                    // value per frame.
                    device.heard.insert(device.heard.end(), frames, frames + count);
                    return true;
                }
                void Drain() override {}
                void Drop() override {}
                FakeDevice& device;
            };
            return std::make_unique<Output>(*this);
        };
    }
};

TEST_F(ScreenSoundTest, EachFaultIsToldOnce)
{
    const wxString good = Write("ready.wav", MakeWav({"", 16, false, false, false, false}));
    const wxString broken = Write("broken.wav", {'n', 'o', 'p', 'e'});
    // The kiosk's reasons on stderr all start alike, so that a log can be
    // searched for them.
    testing::internal::CaptureStderr();
    {
        FakeDevice device;
        std::vector<wxString> told;
        ScreenSoundPlayer player([&told](const wxString& m) { told.push_back(m); }, device.Opener());
        for (int i = 0; i < 2; ++i) {
            player.Play(good);
            player.WaitIdle();
            player.Play(broken);
            player.WaitIdle();
        }
        // The good file is heard on both rounds, 2 × 8 samples, while the broken file's reason is
        // told only once.
        EXPECT_EQ(device.heard.size(), 2 * kSamples.size());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].StartsWith("The screen sound " + broken + " cannot be played: it is not")) << told[0];
    }
    {
        FakeDevice device;
        device.present = false;
        std::vector<wxString> told;
        ScreenSoundPlayer player([&told](const wxString& m) { told.push_back(m); }, device.Opener());
        for (int i = 0; i < 3; ++i) {
            player.Play(good);
            player.WaitIdle();
        }
        // The absent device is tried on every Play, three opens, yet it is reported once.
        EXPECT_EQ(device.opens, 3);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "Screen sounds cannot be played: there is no sound device (no such card).");
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    // Splits the captured text on newlines; text after the last newline is not counted as a line.
    for (size_t start = 0, end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(printed.substr(start, end - start));
    ASSERT_EQ(lines.size(), 2u) << printed;
    // rfind with a start of 0 only matches at the beginning, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("Calvexa: The screen sound ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Calvexa: Screen sounds cannot be played: there is no sound device (no such card).");
}

// An output whose first write waits until the test lets it go, so that a
// second sound or the player's end arrives while the first is playing.
struct GatedDevice {
    std::mutex mutex;
    std::condition_variable changed;
    // `writing` is set by the first Write and read by WaitForFirstWrite; `open` releases every
    // Write waiting on the gate.
    bool writing = false;
    bool open = false;
    std::vector<size_t> writes;  // frames of each write

    SoundOutputOpener Opener()
    {
        return [this](int, int, wxString&) -> std::unique_ptr<SoundOutput> {
            struct Output : SoundOutput {
                explicit Output(GatedDevice& d) : device(d) {}
                bool Write(const int16_t*, size_t count) override
                {
                    std::unique_lock<std::mutex> lock(device.mutex);
                    device.writes.push_back(count);
                    device.writing = true;
                    device.changed.notify_all();
                    // Each Write records its frame count and then blocks until Open; after Open no
                    // write waits again.
                    device.changed.wait(lock, [this] { return device.open; });
                    return true;
                }
                void Drain() override {}
                void Drop() override {}
                GatedDevice& device;
            };
            return std::make_unique<Output>(*this);
        };
    }
    void WaitForFirstWrite()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns once any Write has begun, so the test knows a sound is mid-play.
        changed.wait(lock, [this] { return writing; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Setting the flag under the mutex before notifying keeps a waiting Write from missing the
        // change.
        open = true;
        changed.notify_all();
    }
};

TEST_F(ScreenSoundTest, ANewSoundOrStopEndsTheOnePlaying)
{
    // Ten seconds at 8 kHz: many writes of 50 ms.
    std::vector<unsigned char> longWav = MakeWav({"", 16, false, false, false, false});
    {
        Bytes data;
        // 80000 16-bit mono frames at 8000 Hz make ten seconds; the values are i & 0xFF.
        for (int i = 0; i < 80000; ++i)
            data.U16(uint32_t(i & 0xFF));
        // Keeps the 44-byte header of a plain WAV, then patches the data size at offset 40 to
        // 160000 and the RIFF size at offset 4 to 36 + 160000 = 160036.
        std::vector<unsigned char> header(longWav.begin(), longWav.begin() + 44);
        Bytes size;
        size.U32(uint32_t(data.b.size()));
        std::copy(size.b.begin(), size.b.end(), header.begin() + 40);
        // Cleared so that the buffer holds only the four bytes of the next size.
        size.b.clear();
        size.U32(uint32_t(36 + data.b.size()));
        std::copy(size.b.begin(), size.b.end(), header.begin() + 4);
        header.insert(header.end(), data.b.begin(), data.b.end());
        longWav = header;
    }
    const wxString tenSeconds = Write("long.wav", longWav);
    const wxString shortOne = Write("short.wav", MakeWav({"", 16, false, false, false, false}));
    {
        GatedDevice device;
        // An empty Reporter: nothing in this test expects a reason to be told.
        ScreenSoundPlayer player(ScreenSoundPlayer::Reporter(), device.Opener());
        player.Play(tenSeconds);
        device.WaitForFirstWrite();
        // Queued while the first write is still blocked, so the switch to the short sound happens
        // before the long one's second write.
        player.Play(shortOne);
        device.Open();
        player.WaitIdle();
        // One write of the long sound (400 frames = 50 ms), then the short sound whole.
        EXPECT_EQ(device.writes, (std::vector<size_t>{400, kSamples.size()}));
    }
    {
        GatedDevice device;
        ScreenSoundPlayer player(ScreenSoundPlayer::Reporter(), device.Opener());
        player.Play(tenSeconds);
        device.WaitForFirstWrite();
        // Stop arrives while the first write is blocked; after Open no further write of the long
        // sound may follow.
        player.Stop();
        device.Open();
        player.WaitIdle();
        // Only the single 400-frame write made before the Stop.
        EXPECT_EQ(device.writes, std::vector<size_t>{400});
        // The end of the player while its sound plays joins its worker.
        player.Play(tenSeconds);
    }
}

}  // namespace
