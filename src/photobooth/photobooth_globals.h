// Globals of the photobooth run-time that the main window reads and writes.
#pragma once

// Placement of the page preview on the print confirmation screen, in pixels:
// left and top (0 = centred), width and height (0 = fitted), rotation in
// degrees (0, 90, 180 or 270). GUI thread.
extern int gs_photoboothPrintPreviewX;
extern int gs_photoboothPrintPreviewY;
extern int gs_photoboothPrintPreviewW;
extern int gs_photoboothPrintPreviewH;
extern int gs_photoboothPrintPreviewRotate;

// The composed print page waiting for the main window's timer lives in
// g_photoboothPrintSlot (print_slot.h).

// Puts back the values the program starts with (the page slot is left
// alone). GUI thread.
void SetPrintPreviewDefaults();
