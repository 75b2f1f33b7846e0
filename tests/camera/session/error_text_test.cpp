// The camera's codes as people read them.
#include "camera/camera_error_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraErrorText, CommonCodesInWordsTheRestWithTheirCode)
{
    const struct {
        EdsError code;
        const char* text;
    } rows[] = {
        {0, "The camera could not take the picture"},
        {0x81, "The camera stayed busy and did not take the picture"},
        {0xAD19, "The camera stayed busy and did not take the picture"},
        {0x8D01, "AF unable to lock"},
        {0x8D06, "Error: no CF card"},
        {135, "Error: no CF card"},
        {42, "Error: CF card full"},
        {0x8D07, "The camera cannot write to its memory card"},
        {0x8D08, "The memory card is locked"},
        {0xC1, "The connection to the camera was lost"},
        {0x80, "The connection to the camera was lost"},
        {0x2003, "The connection to the camera was lost"},
        {0x1234, "Camera error (0x00001234)"},
        {1, "Camera error (0x00000001)"},
        {0xFFFFFFFF, "Camera error (0xffffffff)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CameraErrorText(row.code), row.text) << std::hex << row.code;
}

// A transfer says a lost connection in words and any other code as a number:
// the shot's words ("did not take the picture") would be wrong for it.
TEST(CameraErrorText, ATransferSaysALostConnectionInWordsTheRestWithTheirCode)
{
    const struct {
        EdsError code;
        const char* text;
    } rows[] = {
        {0xC1, "The connection to the camera was lost"},
        {0x80, "The connection to the camera was lost"},
        {0x2003, "The connection to the camera was lost"},
        {0x81, "Camera error (0x00000081)"},
        {0x8D01, "Camera error (0x00008d01)"},
        {0x3, "Camera error (0x00000003)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TransferErrorText(row.code), row.text) << std::hex << row.code;
}

}  // namespace
