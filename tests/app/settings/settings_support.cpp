/*
 * Provides the shared fixture and file helpers for the settings tests. SetUp turns toolkit
 * assertions into test failures, puts every shared static and global back to its start value and
 * makes a fresh temporary folder. TearDown deletes that folder and resets the shared values again,
 * so a test cannot pass state to the next one. Files are read and written as raw bytes, and
 * Serialise renders settings through a store with a fixed window rectangle, so two renderings
 * differ only in the settings and shared values.
 */
#include "settings_support.h"

#include "camera/movie_globals.h"
#include "camera/naming_globals.h"
#include "layouts/preset_layout_statics.h"
#include "liveview/evf_statics.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"

#include "app/preferences_store.h"
#include "common/temp_folder.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// Each group of shared values is put back by its own defaults call.
void ResetSharedSettings()
{
    EvfDialogStatics::SetDefaults();
    PresetLayoutsStatics::SetDefaults();
    ConfirmPrintingStatics::SetDefaults();
    SetPrintPreviewDefaults();
    SetNamingDefaults();
    SetMovieDownloadDefaults();
}

void SettingsTest::SetUp()
{
    // A toolkit assertion would stop a user's program with a box: here it
    // fails the test.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        // Reported at the assertion's own source location.
        ADD_FAILURE_AT(file.utf8_str(), line)
            << "toolkit assertion in " << func << ": " << cond << " " << msg;
    });
    ResetSharedSettings();
    // The folder name begins with this prefix. An empty path means the folder could not be made,
    // and ASSERT then stops the test before any file is touched.
    m_dir = MakeTempFolder("calvexa-settings-");
    ASSERT_FALSE(m_dir.empty());
}

void SettingsTest::TearDown()
{
    // Removes the folder and everything a test left in it.
    wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    ResetSharedSettings();
}

wxString SettingsTest::PathOf(const char* name) const
{
    // Joined with "/"; the name is taken as UTF-8.
    return m_dir + wxS("/") + wxString::FromUTF8(name);
}

std::vector<std::string> SettingsTest::FolderEntries() const
{
    std::vector<std::string> names;
    wxDir dir(m_dir);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name.utf8_string());
    // Sorted because the directory lists entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    // Binary mode, so line endings are written exactly as given.
    std::ofstream out(path.utf8_string(), std::ios::binary);
    out << bytes;
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    // Reads the whole file; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Serialise(const CalvexaSettings& settings)
{
    PreferencesStore store;
    // A fixed rectangle, so the main-window keys never make two renderings differ.
    WritePreferencesTo(store, settings, wxRect(1, 2, 3, 4));
    return store.Serialise();
}

CalvexaSettings ReadFromText(const wxString& path, const std::string& text)
{
    WriteBytes(path, text);
    CalvexaSettings settings;
    ReadPreferences(settings, path);
    return settings;
}

std::vector<std::string> KeysOf(const std::string& fileText)
{
    std::vector<std::string> keys;
    std::istringstream lines(fileText);
    std::string line;
    while (std::getline(lines, line)) {
        // Only lines with an '=' count, so comment lines such as "# a comment" are skipped. The
        // key is the text before the first '='.
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            keys.push_back(line.substr(0, eq));
    }
    return keys;
}
