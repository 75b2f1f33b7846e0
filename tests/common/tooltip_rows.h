// What a window's tooltip must be for a text its rows could not hold: rows
// that keep to the room its display gives, the first beginning the text.
#pragma once

#include "app/status_line.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/window.h>

inline void ExpectToolTipKeepsToTheDisplay(const wxWindow& window, const wxString& text)
{
    const wxString tip = window.GetToolTipText();
    ASSERT_FALSE(tip.empty()) << "no tooltip";
    const wxArrayString rows = wxSplit(tip, '\n', '\0');
    const ToolTipRoom room = ToolTipRoomOf(window);
    const wxRect display = ToolTipDisplayArea(window);
    EXPECT_LE(rows.size(), room.rows);
    EXPECT_LE(static_cast<int>(rows.size()) * window.GetCharHeight(), display.height / 2);
    for (const wxString& row : rows)
        EXPECT_LE(window.GetTextExtent(row).x, std::min(room.width, display.width)) << row;
    EXPECT_TRUE(text.StartsWith(rows[0])) << rows[0];
}
