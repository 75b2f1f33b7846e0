/*
 * Defines the photobooth run-time globals (the preview placement, the page slot, the print start
 * time, the confirmation's time-limit statics) and sets their start values by calling both default
 * setters from a static initializer, so the load values and any later reset come from the same
 * code.
 */
#include "photobooth/photobooth_globals.h"

#include "photobooth/confirm_printing_statics.h"
#include "photobooth/print_slot.h"

int gs_photoboothPrintPreviewX;
int gs_photoboothPrintPreviewY;
int gs_photoboothPrintPreviewW;
int gs_photoboothPrintPreviewH;
int gs_photoboothPrintPreviewRotate;

PrintPageSlot g_photoboothPrintSlot;
// Atomic, so it can be read and written from more than one thread without a data race.
std::atomic<std::time_t> g_startPrintingTime{0};

int ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout;
bool ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeoutPrint;

// Only the five preview values are reset; the page slot and the print start time keep what they
// hold.
void SetPrintPreviewDefaults()
{
    gs_photoboothPrintPreviewX = 0;
    gs_photoboothPrintPreviewY = 0;
    gs_photoboothPrintPreviewW = 0;
    gs_photoboothPrintPreviewH = 0;
    gs_photoboothPrintPreviewRotate = 0;
}

void ConfirmPrintingStatics::SetDefaults()
{
    ms_photoboothPrintPreviewTimeout = 300;
    ms_photoboothPrintPreviewTimeoutPrint = false;
}

namespace {
// The program-load values are the defaults, so they are written in one place.
[[maybe_unused]] const bool s_photoboothGlobalsLoaded =
    (SetPrintPreviewDefaults(), ConfirmPrintingStatics::SetDefaults(), true);
}  // namespace
