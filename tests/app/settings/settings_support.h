// Shared pieces of the settings tests: a fixture with a private folder and
// every setting, static and global at its start value.
#pragma once

#include "app/preferences.h"
#include "app/settings.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>
#include <vector>

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the fixture's own folder.
    wxString PathOf(const char* name) const;
    // Names of the entries of the fixture's folder, sorted.
    std::vector<std::string> FolderEntries() const;

    wxString m_dir;
    CalvexaSettings m_settings;
};

// Puts every static and global that the preferences carry back to the value
// the program starts with.
void ResetSharedSettings();

void WriteBytes(const wxString& path, const std::string& bytes);
std::string ReadBytes(const wxString& path);

// The settings (with the statics and globals) in the file's text form.
std::string Serialise(const CalvexaSettings& settings);

// Writes `text` as the preferences file at `path` and reads it into a fresh
// settings object.
CalvexaSettings ReadFromText(const wxString& path, const std::string& text);

// The keys of a file's "key=value" lines, in order.
std::vector<std::string> KeysOf(const std::string& fileText);
