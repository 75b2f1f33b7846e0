// Holders, files and comparisons shared by the profile tests.
#pragma once

#include "common/temp_folder.h"
#include "photobooth_settings/photobooth_settings.h"

#include <string>

// Every field differs from its fresh value and from Other(), and every value
// lies in the range the reader keeps.
PhotoboothSettings Distinct();
// Another complete set of values, different from Distinct() in every field.
PhotoboothSettings Other();

// The names of the fields in which the two holders differ ("" when none).
std::string Differences(const PhotoboothSettings& a, const PhotoboothSettings& b);

using TempFolder = TempDir;

void WriteBytes(const wxString& path, const std::string& bytes);
std::string ReadBytes(const wxString& path);
