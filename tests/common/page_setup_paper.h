// Chooses a paper the way the toolkit's Page Setup dialog leaves it on OK:
// the print settings get the print system's named paper, the print data is
// read back from them (a paper the toolkit's own table lacks becomes a custom
// size in tenths of a millimetre) and the dialog data keeps the paper in
// whole millimetres.
#pragma once

#include <wx/cmndata.h>
#include <wx/gtk/print.h>

#include <dlfcn.h>

#include <cmath>

namespace pagesetup {

// The few GTK calls this needs, found in the toolkit's GTK library that the
// program has loaded (the tests build without GTK's headers).
struct Gtk {
    using PaperNew = void* (*)(const char*);
    using PaperFree = void (*)(void*);
    using PaperSide = double (*)(void*, int);
    using SetPaper = void (*)(GtkPrintSettings*, void*);
    PaperNew paperNew = reinterpret_cast<PaperNew>(dlsym(RTLD_DEFAULT, "gtk_paper_size_new"));
    PaperFree paperFree = reinterpret_cast<PaperFree>(dlsym(RTLD_DEFAULT, "gtk_paper_size_free"));
    PaperSide width = reinterpret_cast<PaperSide>(dlsym(RTLD_DEFAULT, "gtk_paper_size_get_width"));
    PaperSide height = reinterpret_cast<PaperSide>(dlsym(RTLD_DEFAULT, "gtk_paper_size_get_height"));
    SetPaper setPaper = reinterpret_cast<SetPaper>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set_paper_size"));
    static constexpr int kUnitMM = 3;  // GTK_UNIT_MM

    bool Ok() const { return paperNew && paperFree && width && height && setPaper; }
};

// `paperName` is a print system paper name such as "na_index-4x6". False
// when GTK's calls cannot be found.
inline bool ChoosePaper(wxPageSetupDialogData& data, const char* paperName, wxPrintOrientation orientation)
{
    const Gtk gtk;
    if (!gtk.Ok())
        return false;
    wxPrintData& printData = data.GetPrintData();
    printData.SetOrientation(orientation);
    printData.ConvertToNative();
    auto* native = static_cast<wxGtkPrintNativeData*>(printData.GetNativeData());
    void* paper = gtk.paperNew(paperName);
    gtk.setPaper(native->GetPrintConfig(), paper);
    const double widthMM = gtk.width(paper, Gtk::kUnitMM);
    const double heightMM = gtk.height(paper, Gtk::kUnitMM);
    gtk.paperFree(paper);
    printData.ConvertFromNative();
    if (printData.GetPaperId() == wxPAPER_NONE)
        data.SetPaperSize(wxSize(int(std::lround(widthMM)), int(std::lround(heightMM))));
    return true;
}

}  // namespace pagesetup
