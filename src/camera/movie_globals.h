// Options of the movie download that the preferences carry.
#pragma once

#include <atomic>

// Delete each movie from the card after a complete download. Written by the
// GUI thread (preferences), read by the movie download worker.
extern std::atomic<bool> gs_deleteMoviesAfterDownloading;

// Puts back the value the program starts with.
void SetMovieDownloadDefaults();
