// Colour histogram of a decoded picture: red, green, blue and a combined channel
// of 256 counters each, clipped and scaled for display on first read.
#pragma once

#include <cstdint>
#include <type_traits>

// A plain record with no pointers: owners copy it by value (or as raw bytes).
// Filled by one decode at a time and read afterwards; it has no lock.
class Histogram
{
public:
    Histogram() { Reset(); }

    void Reset();

    // Counts one pixel; called per pixel by the decoder, hence inline.
    void Set(unsigned char r, unsigned char g, unsigned char b)
    {
        ++m_pixelCount;
        ++m_redBins[r];
        ++m_greenBins[g];
        ++m_blueBins[b];
        ++m_allBins[r];
        ++m_allBins[g];
        ++m_allBins[b];
        ++m_allBins[(r + g + b) / 3];
    }

    // Divides the combined counters by 4, clips every counter at 1/50 of the
    // pixel count and records the maxima. Runs once until the next Reset.
    void Normalise();

    // The counter at index i after normalising (0 outside 0..255, or when the
    // combined maximum is 0).
    int GetAll(int i);
    int GetRed(int i);
    int GetGreen(int i);
    int GetBlue(int i);

    bool m_normalised;
    std::int32_t m_pixelCount;
    std::int32_t m_redBins[256];
    std::int32_t m_greenBins[256];
    std::int32_t m_blueBins[256];
    std::int32_t m_allBins[256];
    std::int32_t m_maxAll;
    std::int32_t m_maxRed;
    std::int32_t m_maxGreen;
    std::int32_t m_maxBlue;

private:
    int Get(const std::int32_t* bins, int i);
};

static_assert(std::is_trivially_copyable<Histogram>::value,
              "Histogram is copied as raw bytes");
