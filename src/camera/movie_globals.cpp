#include "camera/movie_globals.h"

std::atomic<bool> gs_deleteMoviesAfterDownloading;

void SetMovieDownloadDefaults()
{
    gs_deleteMoviesAfterDownloading = false;
}

namespace {
// The program-load value is the default, so it is written in one place.
[[maybe_unused]] const bool s_movieGlobalsLoaded = (SetMovieDownloadDefaults(), true);
}  // namespace
