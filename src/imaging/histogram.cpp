/*
 * Normalise alters the counters in place on the first Get. Counts added by Set after that are not
 * clipped until Reset clears the flag.
 */
#include "imaging/histogram.h"

#include <cstring>

void Histogram::Reset()
{
    m_normalised = false;
    m_pixelCount = 0;
    std::memset(m_redBins, 0, sizeof m_redBins);
    std::memset(m_greenBins, 0, sizeof m_greenBins);
    std::memset(m_blueBins, 0, sizeof m_blueBins);
    std::memset(m_allBins, 0, sizeof m_allBins);
    m_maxAll = 0;
    m_maxRed = 0;
    m_maxGreen = 0;
    m_maxBlue = 0;
}

namespace {

void ClipAndTrack(std::int32_t& bin, std::int32_t limit, std::int32_t& maximum)
{
    if (bin > limit)
        bin = limit;
    if (bin > maximum)
        maximum = bin;
}

} // namespace

void Histogram::Normalise()
{
    if (m_normalised)
        return;
    m_normalised = true;
    // The maxima are recomputed from the clipped values.
    m_maxAll = m_maxRed = m_maxGreen = m_maxBlue = 0;
    // For example, 10000 pixels give a limit of 200. Below 50 pixels the limit is 0, so every
    // counter and maxAll become 0.
    const std::int32_t limit = m_pixelCount / 50;
    for (int i = 0; i < 256; ++i) {
        // Set adds four counts per pixel to the combined counters.
        m_allBins[i] /= 4;
        ClipAndTrack(m_allBins[i], limit, m_maxAll);
        ClipAndTrack(m_redBins[i], limit, m_maxRed);
        ClipAndTrack(m_greenBins[i], limit, m_maxGreen);
        ClipAndTrack(m_blueBins[i], limit, m_maxBlue);
    }
}

int Histogram::Get(const std::int32_t* bins, int i)
{
    Normalise();
    if (i < 0 || i > 255 || m_maxAll == 0)
        return 0;
    return bins[i];
}

int Histogram::GetAll(int i) { return Get(m_allBins, i); }
int Histogram::GetRed(int i) { return Get(m_redBins, i); }
int Histogram::GetGreen(int i) { return Get(m_greenBins, i); }
int Histogram::GetBlue(int i) { return Get(m_blueBins, i); }
