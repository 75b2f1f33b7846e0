#include "camera/naming_globals.h"

std::atomic<bool> gs_sequentialFileNumbering;

void SetNamingDefaults()
{
    gs_sequentialFileNumbering = true;
}

namespace {
// The program-load value is the default, so it is written in one place.
[[maybe_unused]] const bool s_namingGlobalsLoaded = (SetNamingDefaults(), true);
}  // namespace
