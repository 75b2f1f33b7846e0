// Answers GTK's Page Setup dialog as a user would, whoever opened it (the
// program's own way of opening it or the toolkit's, where the program finds
// no GTK calls of its own): once the dialog shows, and its printers are
// listed and the printer it shows has listed its papers, it is read, a paper
// may be picked or the page turned, and a button pressed. The tests build
// without GTK's headers; the calls are found in the GTK library the program
// has loaded. GUI thread.
#pragma once

#include "app/gtk_combo_search.h"

#include <wx/cmndata.h>
#include <wx/defs.h>

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace toolkitpagesetup {

// What the dialog shows when it is answered.
struct Shown {
    std::string printer;  // empty for "Any Printer"
    std::string paper;    // GTK's name of the paper ("iso_a5", "na_5x7")
    std::string display;  // as the list shows it
    double widthMM = 0;
    double heightMM = 0;
    wxPrintOrientation orientation = wxPORTRAIT;
};

struct Answer {
    Answer(int pressed = wxID_CANCEL, std::string pick = std::string(), bool turnFirst = false,
           wxPrintOrientation to = wxPORTRAIT)
        : button(pressed), paper(std::move(pick)), turn(turnFirst), turnTo(to)
    {
    }
    int button;  // wxID_OK for Apply
    // Picked from the list first where set: GTK's name of the paper or its
    // PPD name.
    std::string paper;
    bool turn;  // the page turned to `turnTo` then
    wxPrintOrientation turnTo;
};

namespace detail {

struct GList {
    void* data;
    GList* next;
    GList* prev;
};

struct TreeIter {
    int stamp = 0;
    void* userData = nullptr;
    void* userData2 = nullptr;
    void* userData3 = nullptr;
};

struct Gtk {
    template <typename F>
    static F Find(const char* name)
    {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    GList* (*toplevels)() = Find<GList* (*)()>("gtk_window_list_toplevels");
    void (*listFree)(GList*) = Find<void (*)(GList*)>("g_list_free");
    int (*isA)(void*, unsigned long) = Find<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    unsigned long (*dialogType)() = Find<unsigned long (*)()>("gtk_page_setup_unix_dialog_get_type");
    unsigned long (*comboType)() = Find<unsigned long (*)()>("gtk_combo_box_get_type");
    unsigned long (*containerType)() = Find<unsigned long (*)()>("gtk_container_get_type");
    int (*mapped)(void*) = Find<int (*)(void*)>("gtk_widget_get_mapped");
    void (*forall)(void*, void (*)(void*, void*), void*) =
        Find<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_forall");
    void* (*comboModel)(void*) = Find<void* (*)(void*)>("gtk_combo_box_get_model");
    int (*comboActive)(void*, TreeIter*) = Find<int (*)(void*, TreeIter*)>("gtk_combo_box_get_active_iter");
    void (*comboSetActive)(void*, TreeIter*) = Find<void (*)(void*, TreeIter*)>("gtk_combo_box_set_active_iter");
    int (*modelColumns)(void*) = Find<int (*)(void*)>("gtk_tree_model_get_n_columns");
    unsigned long (*modelColumnType)(void*, int) = Find<unsigned long (*)(void*, int)>("gtk_tree_model_get_column_type");
    int (*first)(void*, TreeIter*) = Find<int (*)(void*, TreeIter*)>("gtk_tree_model_get_iter_first");
    int (*next)(void*, TreeIter*) = Find<int (*)(void*, TreeIter*)>("gtk_tree_model_iter_next");
    void (*get)(void*, TreeIter*, ...) = Find<void (*)(void*, TreeIter*, ...)>("gtk_tree_model_get");
    const char* (*printerName)(void*) = Find<const char* (*)(void*)>("gtk_printer_get_name");
    int (*hasDetails)(void*) = Find<int (*)(void*)>("gtk_printer_has_details");
    void* (*getSetup)(void*) = Find<void* (*)(void*)>("gtk_page_setup_unix_dialog_get_page_setup");
    void (*setSetup)(void*, void*) = Find<void (*)(void*, void*)>("gtk_page_setup_unix_dialog_set_page_setup");
    void* (*setupPaper)(void*) = Find<void* (*)(void*)>("gtk_page_setup_get_paper_size");
    int (*setupOrientation)(void*) = Find<int (*)(void*)>("gtk_page_setup_get_orientation");
    void (*setupSetOrientation)(void*, int) = Find<void (*)(void*, int)>("gtk_page_setup_set_orientation");
    const char* (*paperName)(void*) = Find<const char* (*)(void*)>("gtk_paper_size_get_name");
    const char* (*paperDisplay)(void*) = Find<const char* (*)(void*)>("gtk_paper_size_get_display_name");
    const char* (*paperPpd)(void*) = Find<const char* (*)(void*)>("gtk_paper_size_get_ppd_name");
    double (*paperWidth)(void*, int) = Find<double (*)(void*, int)>("gtk_paper_size_get_width");
    double (*paperHeight)(void*, int) = Find<double (*)(void*, int)>("gtk_paper_size_get_height");
    void (*response)(void*, int) = Find<void (*)(void*, int)>("gtk_dialog_response");
    void (*unref)(void*) = Find<void (*)(void*)>("g_object_unref");
    unsigned (*timeoutAdd)(unsigned, int (*)(void*), void*) =
        Find<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add");

    static constexpr int kUnitMM = 3;  // GTK_UNIT_MM
    static constexpr int kResponseOk = -5;
    static constexpr int kResponseCancel = -6;
    static constexpr int kLandscape = 1;
    static constexpr int kReverseLandscape = 3;
    static constexpr unsigned long kTypeBoolean = 5 << 2;
    static constexpr unsigned long kTypeString = 16 << 2;
    static constexpr unsigned long kTypeObject = 20 << 2;

    bool Ok() const
    {
        return toplevels && listFree && isA && dialogType && comboType && containerType && mapped && forall &&
               comboModel && comboActive && comboSetActive && modelColumns && modelColumnType && first && next && get &&
               printerName && hasDetails && getSetup && setSetup && setupPaper && setupOrientation &&
               setupSetOrientation && paperName && paperDisplay && paperPpd && paperWidth && paperHeight &&
               response && unref && timeoutAdd;
    }

    void* Combo(void* widget, unsigned long firstType, unsigned long secondType) const
    {
        return FindTwoColumnCombo(*this, widget, firstType, secondType);
    }
};

// What the test keeps of a watch: its end stops the watch.
struct State {
    bool answered = false;
    bool gaveUp = false;
};

struct Watch {
    Gtk gtk;
    std::string waitFor;
    std::function<Answer(const Shown&)> answer;
    std::chrono::steady_clock::time_point giveUp;
    std::weak_ptr<State> state;

    void* OpenDialog() const
    {
        void* found = nullptr;
        GList* list = gtk.toplevels();
        for (GList* item = list; item && !found; item = item->next)
            if (gtk.isA(item->data, gtk.dialogType()) && gtk.mapped(item->data))
                found = item->data;
        gtk.listFree(list);
        return found;
    }

    // The printer list holds `waitFor`, and the printer shown, if any, has
    // listed its papers (the dialog then chooses among them at once).
    bool Settled(void* printers, std::string* shownPrinter) const
    {
        void* model = gtk.comboModel(printers);
        bool listed = false;
        TreeIter iter;
        for (bool more = gtk.first(model, &iter); more && !listed; more = gtk.next(model, &iter)) {
            void* printer = nullptr;
            gtk.get(model, &iter, 1, &printer, -1);
            if (printer) {
                listed = waitFor == gtk.printerName(printer);
                gtk.unref(printer);
            }
        }
        if (!listed)
            return false;
        void* active = nullptr;
        if (gtk.comboActive(printers, &iter))
            gtk.get(model, &iter, 1, &active, -1);
        if (!active)
            return true;
        const bool details = gtk.hasDetails(active) != 0;
        *shownPrinter = gtk.printerName(active);
        gtk.unref(active);
        return details;
    }

    void Pick(void* papers, const std::string& name) const
    {
        void* model = gtk.comboModel(papers);
        TreeIter iter;
        for (bool more = gtk.first(model, &iter); more; more = gtk.next(model, &iter)) {
            void* setup = nullptr;
            gtk.get(model, &iter, 0, &setup, -1);
            if (!setup)
                continue;
            void* paper = gtk.setupPaper(setup);
            const char* ppd = gtk.paperPpd(paper);
            const bool named = name == gtk.paperName(paper) || (ppd && name == ppd);
            gtk.unref(setup);
            if (named) {
                gtk.comboSetActive(papers, &iter);
                return;
            }
        }
    }

    // True when done: answered, given up (the dialog is cancelled then), or
    // no longer watched.
    bool Tick()
    {
        const std::shared_ptr<State> watched = state.lock();
        if (!watched)
            return true;
        const bool late = std::chrono::steady_clock::now() > giveUp;
        void* dialog = OpenDialog();
        if (!dialog) {
            watched->gaveUp = late;
            return late;
        }
        void* printers = gtk.Combo(dialog, Gtk::kTypeString, Gtk::kTypeObject);
        void* papers = gtk.Combo(dialog, Gtk::kTypeObject, Gtk::kTypeBoolean);
        Shown shown;
        if (!printers || !papers || !Settled(printers, &shown.printer)) {
            if (!late)
                return false;
            watched->gaveUp = true;
            gtk.response(dialog, Gtk::kResponseCancel);
            return true;
        }
        void* setup = gtk.getSetup(dialog);
        void* paper = gtk.setupPaper(setup);
        shown.paper = gtk.paperName(paper);
        shown.display = gtk.paperDisplay(paper);
        shown.widthMM = gtk.paperWidth(paper, Gtk::kUnitMM);
        shown.heightMM = gtk.paperHeight(paper, Gtk::kUnitMM);
        const int orientation = gtk.setupOrientation(setup);
        shown.orientation =
            orientation == Gtk::kLandscape || orientation == Gtk::kReverseLandscape ? wxLANDSCAPE : wxPORTRAIT;
        gtk.unref(setup);
        const Answer said = answer(shown);
        if (!said.paper.empty())
            Pick(papers, said.paper);
        if (said.turn) {
            setup = gtk.getSetup(dialog);
            gtk.setupSetOrientation(setup, said.turnTo == wxLANDSCAPE ? Gtk::kLandscape : 0);
            gtk.setSetup(dialog, setup);
            gtk.unref(setup);
        }
        watched->answered = true;
        gtk.response(dialog, said.button == wxID_OK ? Gtk::kResponseOk : Gtk::kResponseCancel);
        return true;
    }

    static int OnTimeout(void* data)
    {
        auto* watch = static_cast<Watch*>(data);
        if (!watch->Tick())
            return 1;  // G_SOURCE_CONTINUE
        delete watch;
        return 0;
    }
};

}  // namespace detail

// Answers the next Page Setup dialog that shows, once the printer named
// `waitFor` is among its printers and the printer it shows has listed its
// papers; the state's `answered` turns true then. A dialog not settled
// within `seconds` is cancelled unanswered (`gaveUp`): a printer name no
// print system has makes a bound for a dialog something else answers. The
// watch ends with the state returned; null when GTK's calls cannot be found.
inline std::shared_ptr<detail::State> AnswerNextDialog(const std::string& waitFor,
                                                       std::function<Answer(const Shown&)> answer,
                                                       int seconds = 120)
{
    auto watch = std::make_unique<detail::Watch>();
    if (!watch->gtk.Ok())
        return nullptr;
    auto state = std::make_shared<detail::State>();
    watch->waitFor = waitFor;
    watch->answer = std::move(answer);
    watch->state = state;
    watch->giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    watch->gtk.timeoutAdd(50, &detail::Watch::OnTimeout, watch.release());
    return state;
}

}  // namespace toolkitpagesetup
