#include "photobooth/fullscreen_sound.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstdio>

namespace {

// Screen sounds are a few seconds long; a larger file is not read at all,
// and no sound is decoded past ten minutes of stereo at 48 kHz.
constexpr wxFileOffset kMaxSoundBytes = 64 * 1024 * 1024;
constexpr size_t kMaxSamples = size_t(48000) * 2 * 600;
// A write of 50 ms at a time, so that a new sound or Stop is heard at once.
constexpr int kChunkMilliseconds = 50;

ScreenSoundRecorder& Recorder()
{
    static ScreenSoundRecorder recorder;
    return recorder;
}

class AlsaOutput : public SoundOutput {
public:
    AlsaOutput(snd_pcm_t* pcm, int channels) : m_pcm(pcm), m_channels(size_t(channels)) {}
    ~AlsaOutput() override { snd_pcm_close(m_pcm); }

    bool Write(const int16_t* frames, size_t frameCount) override
    {
        while (frameCount > 0) {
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

}  // namespace

wxString DecodeSound(const wxString& path, DecodedSound& sound)
{
    sound = DecodedSound();
    if (!wxFileName::FileExists(path))
        return _("the file is missing");
    const wxFileOffset size = wxFileName::GetSize(path).GetValue();
    if (size > kMaxSoundBytes)
        return _("the file is larger than 64 MB");
    SF_INFO info{};
    SNDFILE* file = sf_open(path.utf8_str(), SFM_READ, &info);
    if (!file)
        return wxString::Format(_("it is not a sound file this program can play (%s)"),
                                wxString::FromUTF8(sf_strerror(nullptr)));
    wxString error;
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000) {
        error = wxString::Format(_("it has %d channels at %d Hz"), info.channels, info.samplerate);
    } else {
        sound.sampleRate = info.samplerate;
        sound.channels = info.channels;
        std::vector<int16_t> chunk(size_t(4096) * size_t(info.channels));
        for (;;) {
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
        if (error.empty() && sf_error(file) != SF_ERR_NO_ERROR)
            error = wxString::Format(_("it is damaged (%s)"), wxString::FromUTF8(sf_strerror(file)));
        if (error.empty() && sound.samples.empty())
            error = _("it holds no sound");
    }
    sf_close(file);
    if (!error.empty())
        sound = DecodedSound();
    return error;
}

std::unique_ptr<SoundOutput> OpenAlsaOutput(int sampleRate, int channels, wxString& error)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(QuietAlsa); });
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (rc < 0) {
        error = wxString::Format(_("there is no sound device (%s)"), wxString::FromUTF8(snd_strerror(rc)));
        return nullptr;
    }
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                            unsigned(channels), unsigned(sampleRate), 1, 200000);
    if (rc < 0) {
        snd_pcm_close(pcm);
        error = wxString::Format(_("the sound device refuses %d channels at %d Hz (%s)"), channels,
                                 sampleRate, wxString::FromUTF8(snd_strerror(rc)));
        return nullptr;
    }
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
        m_pending = path;
        m_hasPending = true;
        m_interrupt = true;
        if (!m_thread.joinable())
            m_thread = std::thread(&ScreenSoundPlayer::Run, this);
    }
    m_wake.notify_all();
}

void ScreenSoundPlayer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hasPending = false;
        m_interrupt = true;
    }
    m_wake.notify_all();
}

void ScreenSoundPlayer::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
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
        m_interrupt = false;
        m_busy = true;
        lock.unlock();
        PlayOne(path);
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

void ScreenSoundPlayer::PlayOne(const wxString& path)
{
    DecodedSound sound;
    const wxString why = DecodeSound(path, sound);
    if (!why.empty()) {
        if (m_reportedFiles.insert(path).second)
            Report(wxString::Format(_("The screen sound %s cannot be played: %s."), path, why));
        return;
    }
    if (Interrupted())
        return;
    wxString error;
    std::unique_ptr<SoundOutput> output = m_open(sound.sampleRate, sound.channels, error);
    if (!output) {
        if (!m_deviceReported) {
            m_deviceReported = true;
            Report(wxString::Format(_("Screen sounds cannot be played: %s."), error));
        }
        return;
    }
    const size_t channels = size_t(sound.channels);
    const size_t chunkFrames = std::max<size_t>(1, size_t(sound.sampleRate) * kChunkMilliseconds / 1000);
    const size_t frames = sound.samples.size() / channels;
    for (size_t at = 0; at < frames; at += chunkFrames) {
        if (Interrupted()) {
            output->Drop();
            return;
        }
        if (!output->Write(sound.samples.data() + at * channels, std::min(chunkFrames, frames - at))) {
            if (m_reportedFiles.insert(path).second)
                Report(wxString::Format(_("The screen sound %s cannot be played: the sound device stopped."),
                                        path));
            return;
        }
    }
    if (Interrupted())
        output->Drop();
    else
        output->Drain();
}

void ScreenSoundPlayer::Report(const wxString& message)
{
    std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
    if (m_report)
        m_report(message);
}

// -----

void SetScreenSoundRecorder(ScreenSoundRecorder recorder)
{
    Recorder() = std::move(recorder);
}

void PlayScreenSound(ScreenSoundPlayer& player, const wxString& path)
{
    if (Recorder()) {
        Recorder()(path);
        return;
    }
    player.Play(path);
}
