// Which rows of a list box show whole, as GTK has laid the list out on
// screen: a row counts when all of its height lies within the list's
// visible area. The tests build without GTK's headers; its calls are found in
// the library the program has loaded. GUI thread.
#pragma once

#include <wx/listbox.h>

#include <dlfcn.h>

namespace listrows {

struct Shown {
    bool onScreen = false;  // the list is mapped: its rows are laid out
    int first = -1;         // the first row shown whole; -1 for none
    int last = -1;          // the last one
    int Count() const { return first < 0 ? 0 : last - first + 1; }
};

namespace detail {

// GdkRectangle's layout.
struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Gtk {
    template <typename F>
    static F Find(const char* name)
    {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    int (*mapped)(void*) = Find<int (*)(void*)>("gtk_widget_get_mapped");
    void (*visibleRect)(void*, Rectangle*) = Find<void (*)(void*, Rectangle*)>("gtk_tree_view_get_visible_rect");
    void (*rowArea)(void*, void*, void*, Rectangle*) =
        Find<void (*)(void*, void*, void*, Rectangle*)>("gtk_tree_view_get_background_area");
    void* (*path)(const char*) = Find<void* (*)(const char*)>("gtk_tree_path_new_from_string");
    void (*freePath)(void*) = Find<void (*)(void*)>("gtk_tree_path_free");

    bool Ok() const { return mapped && visibleRect && rowArea && path && freePath; }
};

}  // namespace detail

// False where GLib's calls were not found: nothing can be told then.
inline bool CanTell()
{
    static const detail::Gtk gtk;
    return gtk.Ok();
}

inline Shown ShownWhole(wxListBox& list)
{
    static const detail::Gtk gtk;
    Shown shown;
    void* tree = list.GetConnectWidget();
    if (!gtk.Ok() || !tree || !gtk.mapped(tree))
        return shown;
    shown.onScreen = true;
    detail::Rectangle visible;
    gtk.visibleRect(tree, &visible);
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        void* path = gtk.path(wxString::Format("%u", i).utf8_str());
        detail::Rectangle row;
        // In the coordinates of the visible area, whose top is 0.
        gtk.rowArea(tree, path, nullptr, &row);
        gtk.freePath(path);
        if (row.height > 0 && row.y >= 0 && row.y + row.height <= visible.height) {
            if (shown.first < 0)
                shown.first = int(i);
            shown.last = int(i);
        }
    }
    return shown;
}

}  // namespace listrows
