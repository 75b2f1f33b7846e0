#pragma once

// The search of a GTK dialog's widgets for one of its combo boxes, for code
// that calls GTK through functions looked up in the running process (the
// build has no toolkit headers).

// The combo box among `widget`'s descendants whose list has two columns of
// these types; null when there is none. The page setup dialog lists its
// printers as (markup, printer), its papers as (page setup, separator).
// `Gtk` holds the looked-up calls: forall, isA, comboType, containerType,
// comboModel, modelColumns and modelColumnType.
template <typename Gtk>
void* FindTwoColumnCombo(const Gtk& gtk, void* widget, unsigned long first, unsigned long second)
{
    struct Search {
        const Gtk* gtk;
        unsigned long first;
        unsigned long second;
        void* found;
    } search{&gtk, first, second, nullptr};
    struct Visit {
        static void Child(void* child, void* data)
        {
            Search& s = *static_cast<Search*>(data);
            if (s.found)
                return;
            const Gtk& g = *s.gtk;
            if (g.isA(child, g.comboType())) {
                void* model = g.comboModel(child);
                if (model && g.modelColumns(model) == 2 && g.modelColumnType(model, 0) == s.first &&
                    g.modelColumnType(model, 1) == s.second)
                    s.found = child;
            } else if (g.isA(child, g.containerType())) {
                g.forall(child, &Visit::Child, &s);
            }
        }
    };
    gtk.forall(widget, &Visit::Child, &search);
    return search.found;
}
