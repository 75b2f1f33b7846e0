// Options of the download naming that the preferences carry.
#pragma once

#include <atomic>

// Keep the running file number while the download folder stays the same.
// Written by the GUI thread (preferences), read by the SDK callback thread.
extern std::atomic<bool> gs_sequentialFileNumbering;

// Puts back the value the program starts with.
void SetNamingDefaults();
