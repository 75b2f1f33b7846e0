/*
 * Decodes a screen sound file into interleaved 16-bit samples and plays it through a sound output
 * on one worker thread. MP3 data, recognised by its first bytes or its name, is read whole and
 * decoded with libmpg123; every other file goes to libsndfile. PlayScreenSound hands the path to a
 * test recorder when one is set, otherwise to ScreenSoundPlayer::Play. Play and Stop only set
 * shared flags under m_mutex and wake the worker. The worker, in Run, takes the latest pending
 * path and plays it in 50 ms chunks, checking the interrupt flag between chunks.
 */
#include "photobooth/fullscreen_sound.h"

#include <alsa/asoundlib.h>
#include <mpg123.h>
#include <sndfile.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Screen sounds are a few seconds long; a larger file is not read at all,
// and no sound is decoded past ten minutes of stereo at 48 kHz.
constexpr wxFileOffset kMaxSoundBytes = 64 * 1024 * 1024;
// Counted in interleaved samples, so the time this allows depends on the channel count: one
// channel at 48 kHz reaches the limit only after twenty minutes.
constexpr size_t kMaxSamples = size_t(48000) * 2 * 600;
// A write of 50 ms at a time, so that a new sound or Stop is heard at once.
constexpr int kChunkMilliseconds = 50;

// A function-local static, built on first use; SetScreenSoundRecorder and PlayScreenSound share
// it.
ScreenSoundRecorder& Recorder()
{
    static ScreenSoundRecorder recorder;
    return recorder;
}

// Owns the PCM handle it is given and closes it when destroyed.
class AlsaOutput : public SoundOutput {
public:
    AlsaOutput(snd_pcm_t* pcm, int channels) : m_pcm(pcm), m_channels(size_t(channels)) {}
    ~AlsaOutput() override { snd_pcm_close(m_pcm); }

    bool Write(const int16_t* frames, size_t frameCount) override
    {
        while (frameCount > 0) {
            // snd_pcm_writei counts frames, but the pointer moves in samples. For example, 100
            // frames of stereo written move it by 200 int16 values.
            snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, frames, frameCount);
            if (written < 0)
                written = snd_pcm_recover(m_pcm, static_cast<int>(written), 1);
            if (written < 0)
                return false;
            frames += size_t(written) * m_channels;
            frameCount -= size_t(written);
        }
        return true;
    }
    void Drain() override { snd_pcm_drain(m_pcm); }
    void Drop() override { snd_pcm_drop(m_pcm); }

private:
    snd_pcm_t* m_pcm;
    size_t m_channels;
};

// alsa-lib prints its own lines for a machine without a sound card; the
// player says it once in its own words instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// An MP3 by its first bytes (an ID3 tag, an MPEG audio frame) or its name.
bool IsMp3(const wxString& path, const std::vector<unsigned char>& bytes)
{
    // An ID3v2 tag at the start of the file.
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0)
        return true;
    // MPEG frame sync: eleven set bits. For example, 0xFF 0xFB matches.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0)
        return true;
    // The name is compared lower-cased, so ".MP3" counts too.
    return path.Lower().EndsWith(wxS(".mp3"));
}

// Decodes MP3 bytes with libmpg123 set quiet: libsndfile's own use of it
// prints the decoder's notes on every damaged frame to stderr, and names a
// file it cannot decode "not a regular file (possibly a pipe?)".
wxString DecodeMp3(const std::vector<unsigned char>& bytes, DecodedSound& sound)
{
    static std::once_flag initialised;
    // call_once keeps the library's global set-up to one call, even when two players decode at
    // once.
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), mpg123_delete);
    if (!handle)
        return _("the MP3 decoder cannot be started");
    mpg123_handle* mh = handle.get();
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Only signed 16-bit output is allowed, at every rate the library knows. This lets each
    // decoded chunk be copied straight into the int16 samples.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // Feed mode: the whole file goes in with one feed, and nothing is read from disk here.
    if (mpg123_open_feed(mh) != MPG123_OK || mpg123_feed(mh, bytes.data(), bytes.size()) != MPG123_OK)
        return _("the MP3 decoder cannot take it");

    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<unsigned char> chunk(size_t(64) * 1024);
    for (;;) {
        size_t done = 0;
        const int rc = mpg123_read(mh, chunk.data(), chunk.size(), &done);
        if (rc == MPG123_NEW_FORMAT)
            mpg123_getformat(mh, &rate, &channels, &encoding);
        // `done` is in bytes; two bytes make one sample.
        const size_t count = done / sizeof(int16_t);
        if (count > 0) {
            // The limit is checked before the vector grows, so a long file never holds more than
            // kMaxSamples.
            if (sound.samples.size() + count > kMaxSamples)
                return _("it is longer than ten minutes");
            const size_t at = sound.samples.size();
            sound.samples.resize(at + count);
            std::memcpy(sound.samples.data() + at, chunk.data(), count * sizeof(int16_t));
        }
        // Everything was fed at once: wanting more is the end of the file.
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE)
            break;
        // Any other code is a decoding error. If some sound has already been decoded, it is kept
        // and the rest is cut off.
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            if (sound.samples.empty())
                return _("its MP3 data is damaged");
            break;
        }
    }
    if (channels < 1 || rate < 1 || sound.samples.empty())
        return _("it is no MP3 file: no MPEG audio frame in it can be decoded");
    sound.sampleRate = static_cast<int>(rate);
    sound.channels = channels;
    return wxString();
}

// libsndfile's reasons in the program's words; its own text for the rest.
wxString SndfileReason(int error)
{
    // These three codes get the program's own words. Any other code uses libsndfile's text for the
    // last failed open.
    switch (error) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return _("its format is not recognised");
    case SF_ERR_MALFORMED_FILE:
        return _("it is damaged");
    case SF_ERR_UNSUPPORTED_ENCODING:
        return _("its encoding is not supported");
    default:
        return wxString::FromUTF8(sf_strerror(nullptr));
    }
}

}  // namespace

wxString DecodeSound(const wxString& path, DecodedSound& sound)
{
    // Cleared first, so every failure below leaves an empty sound.
    sound = DecodedSound();
    if (!wxFileName::FileExists(path))
        return _("the file is missing");
    const wxFileOffset size = wxFileName::GetSize(path).GetValue();
    if (size > kMaxSoundBytes)
        return _("the file is larger than 64 MB");
    std::vector<unsigned char> bytes;
    {
        wxLogNull noLog;
        wxFFile in(path, "rb");
        if (!in.IsOpened())
            return _("the file cannot be read");
        // Its first bytes tell an MP3; only an MP3 is read whole here, other
        // sounds are read by libsndfile.
        bytes.resize(static_cast<size_t>(std::min<wxFileOffset>(std::max<wxFileOffset>(0, size), 3)));
        if (in.Read(bytes.data(), bytes.size()) != bytes.size())
            return _("the file cannot be read");
        const size_t head = bytes.size();
        // An empty file has no head bytes, so it skips the MP3 path and goes to libsndfile.
        if (head > 0 && IsMp3(path, bytes)) {
            // The file is grown to its full size, and the rest is read in after the bytes already
            // taken.
            bytes.resize(static_cast<size_t>(size));
            if (in.Read(bytes.data() + head, bytes.size() - head) != bytes.size() - head)
                return _("the file cannot be read");
        } else {
            bytes.clear();
        }
    }
    if (!bytes.empty()) {
        const wxString why = DecodeMp3(bytes, sound);
        // Samples decoded before a failure are thrown away.
        if (!why.empty())
            sound = DecodedSound();
        return why;
    }
    SF_INFO info{};
    // libsndfile opens the file by its path itself; only the MP3 bytes were read here.
    SNDFILE* file = sf_open(path.utf8_str(), SFM_READ, &info);
    if (!file)
        return wxString::Format(_("it is not a sound file this program can play (%s)"),
                                SndfileReason(sf_error(nullptr)));
    wxString error;
    // Only 1 to 8 channels at 1,000 to 384,000 Hz are accepted.
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000) {
        error = wxString::Format(_("it has %d channels at %d Hz"), info.channels, info.samplerate);
    } else {
        sound.sampleRate = info.samplerate;
        sound.channels = info.channels;
        std::vector<int16_t> chunk(size_t(4096) * size_t(info.channels));
        for (;;) {
            // sf_readf_short converts any encoding to 16-bit and counts whole frames. For example,
            // 4096 stereo frames fill 8192 samples.
            const sf_count_t got = sf_readf_short(file, chunk.data(), 4096);
            if (got <= 0)
                break;
            const size_t count = size_t(got) * size_t(info.channels);
            if (sound.samples.size() + count > kMaxSamples) {
                error = _("it is longer than ten minutes");
                break;
            }
            sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + count);
        }
        // A read loop that stopped early on an error is still reported as damage.
        if (error.empty() && sf_error(file) != SF_ERR_NO_ERROR)
            error = wxString::Format(_("it is damaged (%s)"), wxString::FromUTF8(sf_strerror(file)));
        if (error.empty() && sound.samples.empty())
            error = _("it holds no sound");
    }
    // The file is closed on every path before the result is returned.
    sf_close(file);
    if (!error.empty())
        sound = DecodedSound();
    return error;
}

std::unique_ptr<SoundOutput> OpenAlsaOutput(int sampleRate, int channels, wxString& error)
{
    static std::once_flag quiet;
    // The silent handler is installed once per process, before the first open.
    std::call_once(quiet, [] { snd_lib_error_set_handler(QuietAlsa); });
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (rc < 0) {
        error = wxString::Format(_("there is no sound device (%s)"), wxString::FromUTF8(snd_strerror(rc)));
        return nullptr;
    }
    // The format is S16 interleaved and ALSA may resample. The latency is 200,000 µs, which is 200
    // ms.
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                            unsigned(channels), unsigned(sampleRate), 1, 200000);
    if (rc < 0) {
        snd_pcm_close(pcm);
        error = wxString::Format(_("the sound device refuses %d channels at %d Hz (%s)"), channels,
                                 sampleRate, wxString::FromUTF8(snd_strerror(rc)));
        return nullptr;
    }
    // Ownership of the handle passes to AlsaOutput, which closes it.
    return std::make_unique<AlsaOutput>(pcm, channels);
}

// ----- ScreenSoundPlayer

ScreenSoundPlayer::ScreenSoundPlayer(Reporter report, SoundOutputOpener open)
    : m_report(std::move(report)), m_open(std::move(open))
{
}

ScreenSoundPlayer::~ScreenSoundPlayer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_interrupt makes a sound that is playing stop at its next chunk; m_quit makes Run leave
        // its loop, so the join below returns.
        m_quit = true;
        m_interrupt = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ScreenSoundPlayer::Play(const wxString& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the latest path is kept. Two Plays before the worker wakes play only the second
        // one.
        m_pending = path;
        m_hasPending = true;
        m_interrupt = true;
        // The thread is started on the first Play, under the lock, so two Plays cannot start two
        // workers.
        if (!m_thread.joinable())
            m_thread = std::thread(&ScreenSoundPlayer::Run, this);
    }
    m_wake.notify_all();
}

void ScreenSoundPlayer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Clearing the pending path means nothing queued will play. The interrupt stops the sound
        // now playing.
        m_hasPending = false;
        m_interrupt = true;
    }
    m_wake.notify_all();
}

void ScreenSoundPlayer::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait ends once the worker has taken and finished every request, or when the player is
    // quitting.
    m_idle.wait(lock, [this] { return m_quit || (!m_hasPending && !m_busy); });
}

bool ScreenSoundPlayer::Interrupted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_interrupt;
}

void ScreenSoundPlayer::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_hasPending; });
        if (m_quit)
            break;
        const wxString path = m_pending;
        m_hasPending = false;
        // The interrupt is cleared only when a path is taken, so a Play or Stop from here on stops
        // this sound.
        m_interrupt = false;
        m_busy = true;
        // The lock is released while playing, so Play and Stop never wait for a sound to end.
        lock.unlock();
        PlayOne(path);
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

// Runs on the worker only. m_reportedFiles and m_deviceReported are used without the lock for that
// reason.
void ScreenSoundPlayer::PlayOne(const wxString& path)
{
    DecodedSound sound;
    const wxString why = DecodeSound(path, sound);
    if (!why.empty()) {
        // insert(...).second is true only the first time a path is seen, so each file is reported
        // once.
        if (m_reportedFiles.insert(path).second)
            Report(wxString::Format(_("The screen sound %s cannot be played: %s."), path, why));
        return;
    }
    // Decoding can take a while, so the sound may already have been replaced or stopped.
    if (Interrupted())
        return;
    wxString error;
    // An output is opened for each sound, at that sound's own rate and channel count.
    std::unique_ptr<SoundOutput> output = m_open(sound.sampleRate, sound.channels, error);
    if (!output) {
        if (!m_deviceReported) {
            m_deviceReported = true;
            Report(wxString::Format(_("Screen sounds cannot be played: %s."), error));
        }
        return;
    }
    const size_t channels = size_t(sound.channels);
    // For example, 44,100 Hz gives 2,205 frames per chunk. The result is never less than one
    // frame.
    const size_t chunkFrames = std::max<size_t>(1, size_t(sound.sampleRate) * kChunkMilliseconds / 1000);
    const size_t frames = sound.samples.size() / channels;
    for (size_t at = 0; at < frames; at += chunkFrames) {
        if (Interrupted()) {
            output->Drop();
            return;
        }
        // The last chunk writes only the frames that remain.
        if (!output->Write(sound.samples.data() + at * channels, std::min(chunkFrames, frames - at))) {
            if (m_reportedFiles.insert(path).second)
                Report(wxString::Format(_("The screen sound %s cannot be played: the sound device stopped."),
                                        path));
            return;
        }
    }
    // Drain waits until the sound has been heard. After an interrupt, Drop discards what is still
    // queued.
    if (Interrupted())
        output->Drop();
    else
        output->Drain();
}

void ScreenSoundPlayer::Report(const wxString& message)
{
    // Every message goes to stderr; the callback is called only when one was given.
    std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(message.utf8_str()));
    if (m_report)
        m_report(message);
}

// -----

void SetScreenSoundRecorder(ScreenSoundRecorder recorder)
{
    // Assigning an empty function here sends sounds to the speakers again.
    Recorder() = std::move(recorder);
}

void PlayScreenSound(ScreenSoundPlayer& player, const wxString& path)
{
    // While a recorder is set, the player is not touched and no worker thread is started.
    if (Recorder()) {
        Recorder()(path);
        return;
    }
    player.Play(path);
}
