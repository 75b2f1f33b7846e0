// The sounds of the full-screen window's screens: WAV (PCM, float or
// A-law/µ-law, any of its chunk layouts) decoded with libsndfile and MP3
// files decoded with libmpg123, played through ALSA on a worker thread.
#pragma once

#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// A whole sound as interleaved 16-bit samples.
struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// Reads the sound file at `path` into `sound`. Returns an empty string when it
// did, otherwise why it could not, in words for the status line ("the file
// cannot be read", "it is not a sound file this program can play (...)").
// An MP3 is known by its first bytes or its name; its decoder prints
// nothing, and a damaged frame in it is skipped.
wxString DecodeSound(const wxString& path, DecodedSound& sound);

// Where a player's samples go. Write blocks until the device took them.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // False when the device refused them (the rest of the sound is dropped).
    virtual bool Write(const int16_t* frames, size_t frameCount) = 0;
    // Waits until what was written has been heard.
    virtual void Drain() = 0;
    // Throws away what was written and not yet heard.
    virtual void Drop() = 0;
};

// Opens the output for a sound of `sampleRate` and `channels`; on failure
// returns null and sets `error` to why.
using SoundOutputOpener =
    std::function<std::unique_ptr<SoundOutput>(int sampleRate, int channels, wxString& error)>;

// The system's default ALSA device.
std::unique_ptr<SoundOutput> OpenAlsaOutput(int sampleRate, int channels, wxString& error);

// Plays one screen sound at a time on its own thread: a new sound stops the
// one playing. A file that cannot be played is reported once per file, a
// missing sound device once for the player's life; `report` is called on
// the worker thread with the message, which also goes to stderr.
class ScreenSoundPlayer {
public:
    using Reporter = std::function<void(const wxString& message)>;

    explicit ScreenSoundPlayer(Reporter report = Reporter(),
                               SoundOutputOpener open = OpenAlsaOutput);
    // Stops the sound playing and joins the worker.
    ~ScreenSoundPlayer();
    ScreenSoundPlayer(const ScreenSoundPlayer&) = delete;
    ScreenSoundPlayer& operator=(const ScreenSoundPlayer&) = delete;

    // Stops the sound playing and plays the file at `path` once; returns at once.
    void Play(const wxString& path);
    // Stops the sound playing; returns at once.
    void Stop();
    // Waits until the worker has nothing to play (for tests).
    void WaitIdle();

private:
    void Run();
    void PlayOne(const wxString& path);
    void Report(const wxString& message);
    bool Interrupted();

    Reporter m_report;
    SoundOutputOpener m_open;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    wxString m_pending;
    bool m_hasPending = false;
    bool m_interrupt = false;
    bool m_quit = false;
    bool m_busy = false;
    // Worker only.
    std::set<wxString> m_reportedFiles;
    bool m_deviceReported = false;
    std::thread m_thread;
};

// Stops every sound playing, then plays the file at `path` once without
// waiting, through `player`. GUI thread.
void PlayScreenSound(ScreenSoundPlayer& player, const wxString& path);

// For tests: every sound that PlayScreenSound would play goes to `recorder`
// instead of the speakers; an empty function puts the speakers back.
using ScreenSoundRecorder = std::function<void(const wxString& path)>;
void SetScreenSoundRecorder(ScreenSoundRecorder recorder);
