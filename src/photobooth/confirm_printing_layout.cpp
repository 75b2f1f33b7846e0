/*
 * The confirmation screen's decisions as plain functions: the preview's quarter turns, its
 * rectangle in the client area, the timeout outcome and the accelerator keys. The dialog calls
 * them at paint, at each timer tick and at creation.
 */
#include "photobooth/confirm_printing_layout.h"

#include <wx/accel.h>

#include <algorithm>
#include <cstdint>

int PreviewQuarterTurns(int rotateDegrees)
{
    switch (rotateDegrees) {
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return 0;
    }
}

wxRect ConfirmPreviewRect(const wxSize& client, const wxSize& image, int previewX, int previewY,
                          int previewW, int previewH)
{
    const int cw = client.GetWidth();
    const int ch = client.GetHeight();
    const int iw = image.GetWidth();
    const int ih = image.GetHeight();
    if (cw < 1 || ch < 1 || iw < 1 || ih < 1)
        return wxRect();
    // A size below 6 or larger than the client falls back to the client's; for example, a previewW
    // of 4 becomes the full client width.
    std::int64_t boxW = (previewW >= 6 && previewW <= cw) ? previewW : cw;
    std::int64_t boxH = (previewH >= 6 && previewH <= ch) ? previewH : ch;
    // A positive offset shrinks the box so that it ends at the client's right or bottom edge.
    if (previewX > 0)
        boxW = std::min<std::int64_t>(boxW, std::int64_t(cw) - previewX);
    if (previewY > 0)
        boxH = std::min<std::int64_t>(boxH, std::int64_t(ch) - previewY);
    // 64 bits: a page side times a screen side passes 32 bits.
    std::int64_t pw = boxW;
    // Fits to the width first, then to the height. For example, an 1800×1200 image in a 1000×600
    // box gives ph = 666, which is above 600, so ph becomes 600 and pw = 900.
    std::int64_t ph = std::int64_t(ih) * pw / iw;
    if (ph > boxH) {
        ph = boxH;
        pw = std::int64_t(iw) * ph / ih;
    }
    if (pw < 1 || ph < 1)
        return wxRect();
    // Centred, but pushed right to previewX when needed; for example, a 1920 client and a pw of
    // 900 give x = 510 with previewX 0.
    const std::int64_t x = std::max<std::int64_t>((cw - pw) / 2, previewX);
    const std::int64_t y = std::max<std::int64_t>((ch - ph) / 2, previewY);
    return wxRect(int(x), int(y), int(pw), int(ph));
}

ConfirmTimeout ConfirmTimeoutDecision(int timeoutSeconds, bool timeoutPrint, std::time_t start,
                                      std::time_t now)
{
    // Strictly more than the timeout: with 10 seconds and start 100, a now of 110 still waits and
    // 111 decides.
    if (timeoutSeconds < 1 || now <= start + timeoutSeconds)
        return ConfirmTimeout::Wait;
    return timeoutPrint ? ConfirmTimeout::Confirm : ConfirmTimeout::Cancel;
}

std::vector<ConfirmPrintingKey> ConfirmPrintingKeys()
{
    std::vector<ConfirmPrintingKey> keys = {
        {wxACCEL_NORMAL, 'A', ID_CONFIRM_PRINT},
        {wxACCEL_NORMAL, 'X', ID_CANCEL_PRINT},
    };
    for (int n = 0; n < 5; ++n)
        keys.push_back({wxACCEL_CMD, '1' + n, ID_CONFIRM_COPIES_1 + n});
    return keys;
}
