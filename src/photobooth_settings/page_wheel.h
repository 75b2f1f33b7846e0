// The mouse wheel over a scrolled page of controls scrolls the page. A control
// under the pointer takes the wheel only once the user has clicked it (or
// picked an entry of a list), until it loses the focus or the user clicks
// elsewhere on the page, so that scrolling past a list or a number never
// changes it by accident. GUI thread.
#pragma once

class wxScrolledWindow;

// Routes the wheel of every control now on `page` (and of the controls within
// them). Call once, after the page's controls are made.
void ScrollPageByWheel(wxScrolledWindow* page);
