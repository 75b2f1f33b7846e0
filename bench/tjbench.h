// libjpeg-turbo's own decode benchmark, the reference the JPEG figures are
// given against.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Seconds tjbench takes for one decode of the file at 1/denominator, measured
// now for `benchtime` seconds; 0 when tjbench cannot be run.
inline double RunTjbench(const std::string& path, int denominator, double benchtime)
{
    const std::string command = "tjbench '" + path + "' -scale 1/" + std::to_string(denominator)
                                + " -rgb -nowrite -benchtime " + std::to_string(benchtime)
                                + " -warmup 0.3 2>/dev/null";
    double seconds = 0;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            const char* at = std::strstr(line, "Decompress");
            const char* rate = at ? std::strstr(at, "Frame rate:") : nullptr;
            if (rate) {
                const double fps = std::atof(rate + std::strlen("Frame rate:"));
                if (fps > 0)
                    seconds = 1.0 / fps;
            }
        }
        ::pclose(pipe);
    }
    return seconds;
}
