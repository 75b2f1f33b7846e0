#include "photobooth/fullscreen_sound.h"

#include <wx/file.h>
#include <wx/log.h>
#include <wx/sound.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Screen sounds are a few seconds long; a larger file is not read at all.
constexpr wxFileOffset kMaxSoundBytes = 64 * 1024 * 1024;

ScreenSoundRecorder& Recorder()
{
    static ScreenSoundRecorder recorder;
    return recorder;
}

uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

void SetScreenSoundRecorder(ScreenSoundRecorder recorder)
{
    Recorder() = std::move(recorder);
}

bool PlayableWav(const unsigned char* data, size_t length)
{
    if (!data || length < 44)
        return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0 ||
        std::memcmp(data + 12, "fmt ", 4) != 0)
        return false;
    if (Le32(data + 16) != 16 || Le16(data + 20) != 1)
        return false;
    const uint32_t channels = Le16(data + 22);
    const uint32_t bits = Le16(data + 34);
    if (channels * bits / 8 == 0)
        return false;
    if (Le32(data + 4) > length - 8)
        return false;
    size_t offset = 36;
    if (std::memcmp(data + offset, "LIST", 4) == 0) {
        const uint32_t listLength = Le32(data + offset + 4);
        if (listLength > length - offset - 8)
            return false;
        offset += size_t(listLength) + 8;
    }
    if (length - offset < 8 || std::memcmp(data + offset, "data", 4) != 0)
        return false;
    return Le32(data + offset + 4) <= length - offset - 8;
}

void PlayScreenSound(wxSound& sound, const wxString& path)
{
    if (Recorder()) {
        Recorder()(path);
        return;
    }
    wxSound::Stop();
    // The toolkit would log a file it cannot read or play; a screen without
    // its sound is not worth a message at a booth.
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return;
    const wxFileOffset size = file.Length();
    if (size <= 0 || size > kMaxSoundBytes)
        return;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return;
    if (!PlayableWav(bytes.data(), bytes.size()))
        return;
    if (sound.Create(bytes.size(), bytes.data()))
        sound.Play(wxSOUND_ASYNC);
}
