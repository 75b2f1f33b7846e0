// The main window's menu labels as text, for what describes the menus (the
// help book names each command of the File, Camera and View menus).
#pragma once

#include <wx/string.h>

#include <vector>

// Every command of the File, Camera and View menus in menu order, as its
// row reads untranslated, without accelerator and with "&&" read as "&":
// "Display Grid", "Save to Camera & PC". Separators are left out.
std::vector<wxString> MainMenuCommandLabels();
