// The print confirmation screen's rules, window-free: where the page preview
// goes, how it is turned, when the screen decides by itself, and its keys.
#pragma once

#include <wx/gdicmn.h>

#include <ctime>
#include <vector>

// Quarter turns clockwise for the preview's rotation setting: 90 one, 180
// two, 270 three; any other value none.
int PreviewQuarterTurns(int rotateDegrees);

// The preview of a (turned) page of `image` in a client area of `client`:
// fitted into the box of width previewW and height previewH (each below 6 or
// beyond the client: the client's), kept inside the client right of previewX
// and below previewY when those are above 0, centred but never left of
// previewX nor above previewY. Width and height below 1 mean nothing is drawn.
wxRect ConfirmPreviewRect(const wxSize& client, const wxSize& image, int previewX, int previewY,
                          int previewW, int previewH);

enum class ConfirmTimeout { Wait, Confirm, Cancel };

// The screen decides by itself once more than timeoutSeconds (at least 1)
// have passed since `start`: it confirms when timeoutPrint is set, else it
// cancels.
ConfirmTimeout ConfirmTimeoutDecision(int timeoutSeconds, bool timeoutPrint, std::time_t start,
                                      std::time_t now);

// Command ids of the screen.
enum ConfirmPrintingCommand {
    ID_CONFIRM_COPIES_1 = 10201,
    ID_CONFIRM_COPIES_5 = 10205,
    ID_CONFIRM_PRINT = 10250,
    ID_CANCEL_PRINT = 10251,
};

struct ConfirmPrintingKey {
    int flags;  // wxACCEL_NORMAL or wxACCEL_CMD
    int keyCode;
    int command;
};

// A confirms, X cancels, Command+1 to Command+5 choose that many copies and
// confirm.
std::vector<ConfirmPrintingKey> ConfirmPrintingKeys();
