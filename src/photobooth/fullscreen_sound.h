// The sounds of the full-screen window's screens, played through wxSound.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>

class wxSound;

// Stops every sound playing, then plays the file at `path` once without
// waiting, through `sound`. A file that cannot be read, is larger than a
// screen's sound can sensibly be, or is not a PCM WAV file that the toolkit
// can play (MP3 included) is skipped without a message. GUI thread.
void PlayScreenSound(wxSound& sound, const wxString& path);

// For tests: every sound that PlayScreenSound would play goes to `recorder`
// instead of the speakers; an empty function puts the speakers back.
using ScreenSoundRecorder = std::function<void(const wxString& path)>;
void SetScreenSoundRecorder(ScreenSoundRecorder recorder);

// True when `data` is a whole PCM WAV file whose chunks all lie inside it:
// "RIFF"/"WAVE", a 16-byte "fmt " chunk, an optional "LIST" chunk, then a
// "data" chunk no longer than what follows it.
bool PlayableWav(const unsigned char* data, size_t length);
