#include "printing/page_setup_dialog.h"

#include "app/gtk_combo_search.h"
#include "printing/printer_destinations.h"
#include "layouts/page_geometry.h"

#include <wx/intl.h>
#include <wx/modalhook.h>

#include <dlfcn.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// GtkTreeIter's layout.
struct TreeIter {
    int stamp = 0;
    void* userData = nullptr;
    void* userData2 = nullptr;
    void* userData3 = nullptr;
};

// The GTK and GLib calls the dialog needs, looked up in the running process
// (the build has no toolkit headers). Types are passed as plain pointers.
struct Gtk {
    using Callback = void (*)();
    void* (*dialogNew)(const char*, void*) = nullptr;
    void (*setPrintSettings)(void*, void*) = nullptr;
    void (*setPageSetup)(void*, void*) = nullptr;
    void* (*getPageSetup)(void*) = nullptr;  // a reference of the caller's
    int (*run)(void*) = nullptr;
    void (*response)(void*, int) = nullptr;
    void (*hide)(void*) = nullptr;
    void (*destroy)(void*) = nullptr;
    const char* (*settingsGet)(void*, const char*) = nullptr;
    void (*settingsSet)(void*, const char*, const char*) = nullptr;
    const char* (*settingsGetPrinter)(void*) = nullptr;
    void (*settingsSetPrinter)(void*, const char*) = nullptr;
    int (*settingsGetOrientation)(void*) = nullptr;
    void (*settingsSetOrientation)(void*, int) = nullptr;
    void* (*settingsGetPaper)(void*) = nullptr;  // a copy of the caller's
    void (*settingsSetPaper)(void*, void*) = nullptr;
    void* (*pageSetupNew)() = nullptr;
    int (*pageSetupGetOrientation)(void*) = nullptr;
    void (*pageSetupSetOrientation)(void*, int) = nullptr;
    void* (*pageSetupGetPaper)(void*) = nullptr;  // the page setup's own
    void (*pageSetupSetPaper)(void*, void*) = nullptr;
    void (*paperFree)(void*) = nullptr;
    int (*paperIsEqual)(void*, void*) = nullptr;
    double (*paperWidth)(void*, int) = nullptr;
    double (*paperHeight)(void*, int) = nullptr;
    const char* (*paperDisplayName)(void*) = nullptr;
    const char* (*paperPpdName)(void*) = nullptr;
    void (*forall)(void*, void (*)(void*, void*), void*) = nullptr;
    int (*isA)(void*, unsigned long) = nullptr;
    unsigned long (*comboType)() = nullptr;
    unsigned long (*containerType)() = nullptr;
    void* (*comboModel)(void*) = nullptr;
    int (*comboActiveIter)(void*, TreeIter*) = nullptr;
    void (*comboSetActiveIter)(void*, TreeIter*) = nullptr;
    int (*modelColumns)(void*) = nullptr;
    unsigned long (*modelColumnType)(void*, int) = nullptr;
    int (*modelFirst)(void*, TreeIter*) = nullptr;
    int (*modelNext)(void*, TreeIter*) = nullptr;
    void (*modelGet)(void*, TreeIter*, ...) = nullptr;  // objects come with a reference
    int (*printerHasDetails)(void*) = nullptr;
    const char* (*printerName)(void*) = nullptr;
    unsigned long (*connect)(void*, const char*, Callback, void*, void*, int) = nullptr;
    void (*disconnect)(void*, unsigned long) = nullptr;
    void* (*ref)(void*) = nullptr;
    void (*unref)(void*) = nullptr;
    unsigned (*idleAdd)(int (*)(void*), void*) = nullptr;
    unsigned (*timeoutAdd)(unsigned, int (*)(void*), void*) = nullptr;
    int (*sourceRemove)(unsigned) = nullptr;
    bool ok = true;

    static constexpr int kUnitMM = 3;          // GTK_UNIT_MM
    static constexpr int kResponseOk = -5;     // GTK_RESPONSE_OK, the Apply button
    static constexpr int kResponseCancel = -6; // GTK_RESPONSE_CANCEL
    static constexpr int kResponseApply = -10; // GTK_RESPONSE_APPLY
    static constexpr int kConnectAfter = 1;    // G_CONNECT_AFTER
    static constexpr int kLandscape = 1;       // GTK_PAGE_ORIENTATION_LANDSCAPE
    static constexpr int kReverseLandscape = 3;
    // GLib's fundamental types, fixed numbers of its interface.
    static constexpr unsigned long kTypeBoolean = 5 << 2;
    static constexpr unsigned long kTypeString = 16 << 2;
    static constexpr unsigned long kTypeObject = 20 << 2;

    template <typename F>
    void Load(F& function, const char* name)
    {
        function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
        ok = ok && function;
    }

    Gtk()
    {
        Load(dialogNew, "gtk_page_setup_unix_dialog_new");
        Load(setPrintSettings, "gtk_page_setup_unix_dialog_set_print_settings");
        Load(setPageSetup, "gtk_page_setup_unix_dialog_set_page_setup");
        Load(getPageSetup, "gtk_page_setup_unix_dialog_get_page_setup");
        Load(run, "gtk_dialog_run");
        Load(response, "gtk_dialog_response");
        Load(hide, "gtk_widget_hide");
        Load(destroy, "gtk_widget_destroy");
        Load(settingsGet, "gtk_print_settings_get");
        Load(settingsSet, "gtk_print_settings_set");
        Load(settingsGetPrinter, "gtk_print_settings_get_printer");
        Load(settingsSetPrinter, "gtk_print_settings_set_printer");
        Load(settingsGetOrientation, "gtk_print_settings_get_orientation");
        Load(settingsSetOrientation, "gtk_print_settings_set_orientation");
        Load(settingsGetPaper, "gtk_print_settings_get_paper_size");
        Load(settingsSetPaper, "gtk_print_settings_set_paper_size");
        Load(pageSetupNew, "gtk_page_setup_new");
        Load(pageSetupGetOrientation, "gtk_page_setup_get_orientation");
        Load(pageSetupSetOrientation, "gtk_page_setup_set_orientation");
        Load(pageSetupGetPaper, "gtk_page_setup_get_paper_size");
        Load(pageSetupSetPaper, "gtk_page_setup_set_paper_size_and_default_margins");
        Load(paperFree, "gtk_paper_size_free");
        Load(paperIsEqual, "gtk_paper_size_is_equal");
        Load(paperWidth, "gtk_paper_size_get_width");
        Load(paperHeight, "gtk_paper_size_get_height");
        Load(paperDisplayName, "gtk_paper_size_get_display_name");
        Load(paperPpdName, "gtk_paper_size_get_ppd_name");
        Load(forall, "gtk_container_forall");
        Load(isA, "g_type_check_instance_is_a");
        Load(comboType, "gtk_combo_box_get_type");
        Load(containerType, "gtk_container_get_type");
        Load(comboModel, "gtk_combo_box_get_model");
        Load(comboActiveIter, "gtk_combo_box_get_active_iter");
        Load(comboSetActiveIter, "gtk_combo_box_set_active_iter");
        Load(modelColumns, "gtk_tree_model_get_n_columns");
        Load(modelColumnType, "gtk_tree_model_get_column_type");
        Load(modelFirst, "gtk_tree_model_get_iter_first");
        Load(modelNext, "gtk_tree_model_iter_next");
        Load(modelGet, "gtk_tree_model_get");
        Load(printerHasDetails, "gtk_printer_has_details");
        Load(printerName, "gtk_printer_get_name");
        Load(connect, "g_signal_connect_data");
        Load(disconnect, "g_signal_handler_disconnect");
        Load(ref, "g_object_ref");
        Load(unref, "g_object_unref");
        Load(idleAdd, "g_idle_add");
        Load(timeoutAdd, "g_timeout_add");
        Load(sourceRemove, "g_source_remove");
    }

    void* FindCombo(void* widget, unsigned long first, unsigned long second) const
    {
        return FindTwoColumnCombo(*this, widget, first, second);
    }
};

const Gtk& TheGtk()
{
    static const Gtk gtk;
    return gtk;
}

bool& WithoutGtkCalls()
{
    static bool without = false;
    return without;
}

// A paper's PPD name ("4x6.Borderless"); empty for none.
std::string PpdNameOf(const Gtk& gtk, void* paper)
{
    const char* name = paper ? gtk.paperPpdName(paper) : nullptr;
    return name ? name : "";
}

PageSetupTester& Tester()
{
    static PageSetupTester tester;
    return tester;
}

// GTK's dialog while it opens: the printer it opens on, the paper it is to
// show, and the wait for the printer's papers.
struct Opening {
    const Gtk& gtk;
    void* dialog = nullptr;
    void* printerCombo = nullptr;
    void* paperCombo = nullptr;
    void* wanted = nullptr;  // a page setup of our own
    // The wanted paper's PPD name: of a printer's papers of its size, the
    // one of that name is the wanted one.
    std::string wantedName;
    std::string printer;     // UTF-8; empty for "Any Printer"
    // The paper was chosen again, or the user chose another printer: from
    // then on the dialog is the user's.
    bool settled = false;
    void* waitingPrinter = nullptr;
    unsigned long waitingHandler = 0;
    unsigned long changedHandler = 0;
    unsigned answerSource = 0;
    // A test's answer under way (Tester), and the printer picked in it whose
    // papers it waits for: the printer's word that it asked for them, or a
    // look every 50 ms at whether it has them, whichever comes first (a
    // minute at most, when the answer goes on anyway).
    PageSetupAnswer answer;
    void* answerPrinter = nullptr;
    unsigned long answerHandler = 0;
    unsigned answerLook = 0;
    int answerLooksLeft = 0;

    explicit Opening(const Gtk& toolkit) : gtk(toolkit) {}

    // Lets go of `printer` and of its signal `handler` (none where it is
    // null).
    void LetGo(void*& printer, unsigned long& handler)
    {
        if (!printer)
            return;
        gtk.disconnect(printer, handler);
        gtk.unref(printer);
        printer = nullptr;
        handler = 0;
    }

    void StopAnswerWaiting()
    {
        if (!answerPrinter)
            return;
        LetGo(answerPrinter, answerHandler);
        if (answerLook)
            gtk.sourceRemove(answerLook);
        answerLook = 0;
    }

    void StopWaiting() { LetGo(waitingPrinter, waitingHandler); }

    void Settle()
    {
        settled = true;
        if (Tester() && !answerSource)
            answerSource = gtk.idleAdd(&Opening::AnswerForTest, this);
    }

    // Selects the first row of the paper list whose paper (null for none)
    // `matches`, as the user picks it; false when no row does.
    bool SelectPaper(const std::function<bool(void* paper)>& matches)
    {
        void* const model = paperCombo ? gtk.comboModel(paperCombo) : nullptr;
        TreeIter iter;
        for (bool more = model && gtk.modelFirst(model, &iter); more; more = gtk.modelNext(model, &iter)) {
            void* setup = nullptr;
            gtk.modelGet(model, &iter, 0, &setup, -1);
            if (!setup)
                continue;
            const bool match = matches(gtk.pageSetupGetPaper(setup));
            gtk.unref(setup);
            if (match) {
                gtk.comboSetActiveIter(paperCombo, &iter);
                return true;
            }
        }
        return false;
    }

    // The wanted paper among the listed ones: the paper of its size under
    // its PPD name, else the same paper, else one of its size (a printer's
    // own name for it); else the wanted page setup is added to the list, as
    // the dialog does for a paper it opens with.
    void ChooseWantedPaper()
    {
        void* const wantedPaper = gtk.pageSetupGetPaper(wanted);
        const auto sameSize = [this, wantedPaper](void* paper) {
            return paper &&
                   std::fabs(gtk.paperWidth(paper, Gtk::kUnitMM) - gtk.paperWidth(wantedPaper, Gtk::kUnitMM)) < 1 &&
                   std::fabs(gtk.paperHeight(paper, Gtk::kUnitMM) - gtk.paperHeight(wantedPaper, Gtk::kUnitMM)) < 1;
        };
        const bool chosen =
            (!wantedName.empty() &&
             SelectPaper([&](void* paper) { return sameSize(paper) && PpdNameOf(gtk, paper) == wantedName; })) ||
            SelectPaper([&](void* paper) { return paper && gtk.paperIsEqual(paper, wantedPaper) != 0; }) ||
            SelectPaper(sameSize);
        if (!chosen)
            gtk.setPageSetup(dialog, wanted);
    }

    // The printer the dialog shows (UTF-8); empty for "Any Printer".
    // `listed`, when given, is set when the dialog has listed that printer's
    // own papers (read from the print system): without them its list is the
    // toolkit's own.
    std::string ShownPrinter(bool* listed = nullptr) const
    {
        std::string name;
        void* printer = nullptr;
        TreeIter iter;
        if (printerCombo && gtk.comboActiveIter(printerCombo, &iter))
            gtk.modelGet(gtk.comboModel(printerCombo), &iter, 1, &printer, -1);
        if (listed)
            *listed = false;
        if (printer) {
            if (const char* shown = gtk.printerName(printer))
                name = shown;
            if (listed)
                *listed = gtk.printerHasDetails(printer) != 0;
            gtk.unref(printer);
        }
        return name;
    }

    static void OnPrinterChanged(void* combo, void* data)
    {
        Opening& opening = *static_cast<Opening*>(data);
        opening.StopWaiting();
        if (opening.settled)
            return;
        const Gtk& gtk = opening.gtk;
        void* printer = nullptr;
        TreeIter iter;
        if (gtk.comboActiveIter(combo, &iter))
            gtk.modelGet(gtk.comboModel(combo), &iter, 1, &printer, -1);
        const char* name = printer ? gtk.printerName(printer) : nullptr;
        if (!name || opening.printer != name) {
            opening.Settle();
        } else if (gtk.printerHasDetails(printer)) {
            // The dialog has listed the printer's papers already.
            opening.ChooseWantedPaper();
            opening.Settle();
        } else {
            // The dialog lists them when the print system has answered; its
            // own handler runs first.
            opening.waitingPrinter = gtk.ref(printer);
            opening.waitingHandler =
                gtk.connect(printer, "details-acquired", reinterpret_cast<Gtk::Callback>(&Opening::OnDetails),
                            &opening, nullptr, Gtk::kConnectAfter);
        }
        if (printer)
            gtk.unref(printer);
    }

    static void OnDetails(void* /*printer*/, int /*success*/, void* data)
    {
        Opening& opening = *static_cast<Opening*>(data);
        opening.StopWaiting();
        opening.ChooseWantedPaper();
        opening.Settle();
    }

    // Selects the printer named `name` (UTF-8) in "Format for", as the user
    // picks it: that printer, a reference of the caller's; null when it is
    // not listed.
    void* SelectPrinter(const std::string& name)
    {
        void* const model = printerCombo ? gtk.comboModel(printerCombo) : nullptr;
        TreeIter iter;
        for (bool more = model && gtk.modelFirst(model, &iter); more; more = gtk.modelNext(model, &iter)) {
            void* printer = nullptr;
            gtk.modelGet(model, &iter, 1, &printer, -1);
            if (!printer)
                continue;
            const char* shown = gtk.printerName(printer);
            if (shown && name == shown) {
                gtk.comboSetActiveIter(printerCombo, &iter);
                return printer;
            }
            gtk.unref(printer);
        }
        return nullptr;
    }

    static int AnswerForTest(void* data)
    {
        Opening& opening = *static_cast<Opening*>(data);
        opening.answerSource = 0;
        const Gtk& gtk = opening.gtk;
        PageSetupShown shown;
        shown.printer = wxString::FromUTF8(opening.ShownPrinter());
        void* setup = gtk.getPageSetup(opening.dialog);
        if (void* paper = gtk.pageSetupGetPaper(setup)) {
            shown.paper = wxString::FromUTF8(gtk.paperDisplayName(paper));
            shown.ppdName = PpdNameOf(gtk, paper);
            shown.widthMM = gtk.paperWidth(paper, Gtk::kUnitMM);
            shown.heightMM = gtk.paperHeight(paper, Gtk::kUnitMM);
        }
        const int orientation = gtk.pageSetupGetOrientation(setup);
        shown.orientation =
            orientation == Gtk::kLandscape || orientation == Gtk::kReverseLandscape ? wxLANDSCAPE : wxPORTRAIT;
        gtk.unref(setup);
        opening.answer = Tester() ? Tester()(shown) : PageSetupAnswer();
        if (!opening.answer.formatFor.empty()) {
            void* const printer = opening.SelectPrinter(opening.answer.formatFor);
            if (printer && opening.answer.afterItsPapers && !gtk.printerHasDetails(printer)) {
                // The dialog's own handler of the printer's answer runs first.
                opening.answerPrinter = printer;
                opening.answerHandler =
                    gtk.connect(printer, "details-acquired", reinterpret_cast<Gtk::Callback>(&Opening::OnAnswerPapers),
                                &opening, nullptr, Gtk::kConnectAfter);
                opening.answerLooksLeft = 60000 / 50;
                opening.answerLook = gtk.timeoutAdd(50, &Opening::LookForAnswerPapers, &opening);
                return 0;  // G_SOURCE_REMOVE
            }
            if (printer)
                gtk.unref(printer);
        }
        opening.FinishAnswer();
        return 0;  // G_SOURCE_REMOVE
    }

    static void OnAnswerPapers(void* /*printer*/, int /*success*/, void* data)
    {
        Opening& opening = *static_cast<Opening*>(data);
        opening.StopAnswerWaiting();
        opening.FinishAnswer();
    }

    static int LookForAnswerPapers(void* data)
    {
        Opening& opening = *static_cast<Opening*>(data);
        if (!opening.gtk.printerHasDetails(opening.answerPrinter) && --opening.answerLooksLeft > 0)
            return 1;  // G_SOURCE_CONTINUE
        opening.answerLook = 0;
        opening.StopAnswerWaiting();
        opening.FinishAnswer();
        return 0;  // G_SOURCE_REMOVE
    }

    // The rest of a test's answer: the paper, the turn, the button.
    void FinishAnswer()
    {
        if (!answer.paper.empty() && paperCombo) {
            const std::string& wanted = answer.paper;
            SelectPaper([this, &wanted](void* paper) { return PpdNameOf(gtk, paper) == wanted; });
        }
        if (answer.turn) {
            void* setup = gtk.getPageSetup(dialog);
            gtk.pageSetupSetOrientation(setup, answer.turnTo == wxLANDSCAPE ? Gtk::kLandscape : 0);
            gtk.setPageSetup(dialog, setup);
            gtk.unref(setup);
        }
        gtk.response(dialog, answer.button == wxID_OK ? Gtk::kResponseOk : Gtk::kResponseCancel);
    }
};

}  // namespace

void SetPageSetupTester(PageSetupTester tester)
{
    Tester() = std::move(tester);
}

void SetPageSetupWithoutGtkCalls(bool without)
{
    WithoutGtkCalls() = without;
}

PageSetupDialog::PageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data)
    : wxGtkPageSetupDialog(parent, data), m_owner(parent)
{
}

int PageSetupDialog::ShowModal()
{
    WX_HOOK_MODAL_DIALOG();
    m_papersNotListed.clear();
    wxPageSetupDialogData& data = GetPageSetupDialogData();
    const wxPrintData kept = data.GetPrintData();
    // The toolkit reads a custom paper in millimetres. Copies of print data
    // share the native settings, so the settings made here are the data's.
    data.GetPrintData() = PrintDataForToolkitJob(kept);
    data.GetPrintData().ConvertToNative();
    const Gtk& gtk = TheGtk();
    if (!gtk.ok || WithoutGtkCalls()) {
        // GTK's calls are not there: the toolkit's own dialog (which asks the
        // modal dialog hook again). Nothing can choose the paper again once
        // it has listed a printer's papers, when it shows that printer's
        // default paper instead, so it opens on "Any Printer", which shows
        // the paper it is given; another printer chosen in it is still taken.
        // It does not say which of a printer's papers of one size was chosen.
        data.GetPrintData().SetPrinterName(wxString());
        data.GetPrintData().ConvertToNative();
        const int result = wxGtkPageSetupDialog::ShowModal();
        if (result != wxID_OK)
            data.GetPrintData() = kept;
        else
            SetPaperPpdName(data.GetPrintData(), std::string());
        return result;
    }
    auto* native = static_cast<wxGtkPrintNativeData*>(data.GetPrintData().GetNativeData());
    void* const settings = native->GetPrintConfig();

    Opening opening(gtk);
    opening.wanted = gtk.pageSetupNew();
    opening.wantedName = PaperPpdName(kept);
    if (opening.wantedName.empty())
        opening.wantedName = PpdNameOfSize(PaperSizeForPrintData(&kept));
    gtk.pageSetupSetOrientation(opening.wanted, gtk.settingsGetOrientation(settings));
    if (void* paper = gtk.settingsGetPaper(settings)) {
        gtk.pageSetupSetPaper(opening.wanted, paper);
        gtk.paperFree(paper);
    }
    const char* printer = gtk.settingsGetPrinter(settings);
    opening.printer = printer ? printer : "";
    gtk.settingsSet(settings, "format-for-printer", printer);

    wxString title = GetTitle();
    if (title.empty())
        title = _("Page Setup");
    opening.dialog = gtk.dialogNew(title.utf8_str(), m_owner ? m_owner->GetHandle() : nullptr);
    opening.printerCombo = gtk.FindCombo(opening.dialog, Gtk::kTypeString, Gtk::kTypeObject);
    opening.paperCombo = gtk.FindCombo(opening.dialog, Gtk::kTypeObject, Gtk::kTypeBoolean);
    // The paper first, on the list the dialog opens with ("Any Printer"'s);
    // the printer then lists its own papers, at once or when the print
    // system answers, and the paper is chosen again among them.
    gtk.setPageSetup(opening.dialog, opening.wanted);
    if (opening.printerCombo && opening.paperCombo && !opening.printer.empty())
        opening.changedHandler =
            gtk.connect(opening.printerCombo, "changed", reinterpret_cast<Gtk::Callback>(&Opening::OnPrinterChanged),
                        &opening, nullptr, Gtk::kConnectAfter);
    else
        opening.Settle();
    gtk.setPrintSettings(opening.dialog, settings);

    const int response = gtk.run(opening.dialog);
    gtk.hide(opening.dialog);
    opening.StopWaiting();
    opening.StopAnswerWaiting();
    if (opening.changedHandler)
        gtk.disconnect(opening.printerCombo, opening.changedHandler);
    if (opening.answerSource)
        gtk.sourceRemove(opening.answerSource);
    gtk.unref(opening.wanted);

    int result = wxID_CANCEL;
    bool listed = false;
    const std::string shownPrinter = opening.ShownPrinter(&listed);
    const bool applied = response == Gtk::kResponseOk || response == Gtk::kResponseApply;
    if (applied && !shownPrinter.empty() && shownPrinter != opening.printer && !listed) {
        // Another printer picked whose papers the dialog has not listed yet
        // (the print system has not sent them, or never does): it still
        // shows the papers of the printer before, none of which is known to
        // be this one's, so nothing is taken.
        m_papersNotListed = wxString::FromUTF8(shownPrinter);
        data.GetPrintData() = kept;
    } else if (applied) {
        gtk.settingsSetPrinter(settings, gtk.settingsGet(settings, "format-for-printer"));
        void* const chosen = gtk.getPageSetup(opening.dialog);
        gtk.settingsSetOrientation(settings, gtk.pageSetupGetOrientation(chosen));
        gtk.settingsSetPaper(settings, gtk.pageSetupGetPaper(chosen));
        // "Any Printer" lists papers of the toolkit's own, whose names are
        // no printer's (as where the printer was not found, or the print
        // server did not answer), and so does the printer it opened on while
        // the dialog could not read its papers: the paper is then taken by
        // its size.
        const std::string chosenName =
            shownPrinter.empty() || !listed ? std::string() : PpdNameOf(gtk, gtk.pageSetupGetPaper(chosen));
        gtk.unref(chosen);
        // A custom paper comes back in tenths of a millimetre; a named one
        // leaves the size as it was.
        data.GetPrintData().SetPaperSize(kept.GetPaperSize());
        data.GetPrintData().ConvertFromNative();
        SetPaperPpdName(data.GetPrintData(), chosenName);
        result = wxID_OK;
    } else {
        data.GetPrintData() = kept;
    }
    gtk.destroy(opening.dialog);
    return result;
}
