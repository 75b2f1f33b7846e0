#include "app/choice_list_dialog.h"

#include "app/choice_list_rows.h"
#include "photobooth_settings/settings_dialog_rules.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

#include <dlfcn.h>

#include <cstdint>

namespace {

// GdkRectangle's and GtkBorder's layouts.
struct ListRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
struct ListBorder {
    int16_t left = 0;
    int16_t right = 0;
    int16_t top = 0;
    int16_t bottom = 0;
};

// The GTK calls that measure a list, looked up in the running process (the
// build has no toolkit headers).
struct ListGtk {
    void (*preferredWidth)(void*, int*, int*) = nullptr;
    void (*preferredHeight)(void*, int*, int*) = nullptr;
    void (*getSizeRequest)(void*, int*, int*) = nullptr;
    void (*setSizeRequest)(void*, int, int) = nullptr;
    void* (*firstPath)() = nullptr;
    void (*freePath)(void*) = nullptr;
    void (*rowArea)(void*, void*, void*, ListRectangle*) = nullptr;
    void* (*styleContext)(void*) = nullptr;
    int (*styleState)(void*) = nullptr;
    void (*margin)(void*, int, ListBorder*) = nullptr;
    void (*border)(void*, int, ListBorder*) = nullptr;
    void (*padding)(void*, int, ListBorder*) = nullptr;
    bool ok = true;

    template <typename F>
    void Load(F& function, const char* name)
    {
        function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
        ok = ok && function;
    }

    ListGtk()
    {
        Load(preferredWidth, "gtk_widget_get_preferred_width");
        Load(preferredHeight, "gtk_widget_get_preferred_height");
        Load(getSizeRequest, "gtk_widget_get_size_request");
        Load(setSizeRequest, "gtk_widget_set_size_request");
        Load(firstPath, "gtk_tree_path_new_first");
        Load(freePath, "gtk_tree_path_free");
        Load(rowArea, "gtk_tree_view_get_background_area");
        Load(styleContext, "gtk_widget_get_style_context");
        Load(styleState, "gtk_style_context_get_state");
        Load(margin, "gtk_style_context_get_margin");
        Load(border, "gtk_style_context_get_border");
        Load(padding, "gtk_style_context_get_padding");
    }
};

// What GTK says of `list` before it is first shown; false where it says
// nothing (no GTK calls, no rows).
bool MeasureList(wxListBox& list, ChoiceListMetrics& metrics)
{
    static const ListGtk gtk;
    void* scrolled = list.GetHandle();
    void* rows = list.GetConnectWidget();
    if (!gtk.ok || !scrolled || !rows || list.IsEmpty())
        return false;

    // A tree view measures its rows when asked for its width; before that
    // it has no row heights to tell.
    int least = 0;
    int natural = 0;
    gtk.preferredWidth(rows, &least, &natural);
    void* first = gtk.firstPath();
    ListRectangle row;
    gtk.rowArea(rows, first, nullptr, &row);
    gtk.freePath(first);

    void* style = gtk.styleContext(scrolled);
    const int state = gtk.styleState(style);
    ListBorder margin;
    ListBorder border;
    ListBorder padding;
    gtk.margin(style, state, &margin);
    gtk.border(style, state, &border);
    gtk.padding(style, state, &padding);

    // The list's own least height, without the size the toolkit's sizer gave
    // it (which GTK counts as a least of its own).
    int requestWidth = -1;
    int requestHeight = -1;
    gtk.getSizeRequest(scrolled, &requestWidth, &requestHeight);
    gtk.setSizeRequest(scrolled, -1, -1);
    gtk.preferredHeight(scrolled, &least, &natural);
    gtk.setSizeRequest(scrolled, requestWidth, requestHeight);

    metrics.rowHeight = row.height;
    metrics.frame = margin.top + margin.bottom + border.top + border.bottom + padding.top + padding.bottom;
    metrics.least = least;
    return row.height > 0;
}

}  // namespace

ChoiceListDialog::ChoiceListDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                   const wxArrayString& choices)
{
    // Made here rather than by the base's constructor, so that the list is
    // this class's (CreateList).
    Create(parent, message, caption, choices);
    auto* list = dynamic_cast<wxListBox*>(m_listbox);
    ChoiceListMetrics metrics;
    if (!list || !MeasureList(*list, metrics))
        return;
    // What the dialog takes beside its list stays; the list has the rest of
    // the display's height.
    const int beside = GetSize().y - list->GetSize().y;
    const ChoiceListFit fit = FitChoiceList(int(list->GetCount()), metrics, DialogDisplayArea(this).height - beside);
    if (fit.height <= 0)
        return;
    list->SetMinSize(wxSize(list->GetMinSize().x, fit.height));
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

wxListBoxBase* ChoiceListDialog::CreateList(int n, const wxString* choices, long styleLbox)
{
    // A scroll bar shows only where there are rows to scroll to.
    return wxSingleChoiceDialog::CreateList(n, choices, styleLbox & ~wxLB_ALWAYS_SB);
}
