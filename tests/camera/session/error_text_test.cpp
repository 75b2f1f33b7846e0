// The camera's codes as people read them.
#include "camera/camera_error_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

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
        // Said only of a camera that still answers its name: one that has
        // gone is told by its shutdown.
        {0xC1, "The camera did not answer the shutter release, though it is still connected"},
        {0x80, "The camera did not answer the shutter release, though it is still connected"},
        {0x2003, "The camera did not answer the shutter release, though it is still connected"},
        {2, "The camera reported an internal error"},
        {1, "The camera does not offer this function"},
        {0x1234, "Camera error (0x00001234)"},
        {0xFFFFFFFF, "Camera error (0xffffffff)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CameraErrorText(row.code), row.text) << std::hex << row.code;
}

// A transfer says every code in words of its own: the shot's words ("did not
// take the picture") would be wrong for it.
TEST(CameraErrorText, ATransferSaysALostConnectionInWordsTheRestWithTheirCode)
{
    const struct {
        EdsError code;
        const char* text;
    } rows[] = {
        {0xC1, "The camera did not answer, though it is still connected"},
        {0x80, "The camera did not answer, though it is still connected"},
        {0x2003, "The camera did not answer, though it is still connected"},
        {0x81, "The camera was busy"},
        {0x8D01, "AF unable to lock"},
        {0x3, "There was not enough memory for the camera's data"},
        {0xA4, "The camera's data ended before all of it was read"},
        {0x1234, "Camera error (0x00001234)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TransferErrorText(row.code), row.text) << std::hex << row.code;
}

// Every result code the SDK's header declares (read from the header itself,
// so that a code added there later is walked too), and the card codes the
// camera reports at a shot, is said in words by a shot, and every declared
// code by a transfer: none as a bare number.
TEST(CameraErrorText, EveryCodeTheSdkDeclaresIsSaidInWords)
{
    std::ifstream header(CALVEXA_SDK_HEADER);
    ASSERT_TRUE(header) << CALVEXA_SDK_HEADER;
    const std::regex declared(R"(\b(EDS_ERR_\w+)\s*=\s*(0x[0-9A-Fa-f]+))");
    std::set<EdsError> codes;
    std::string line;
    while (std::getline(header, line)) {
        std::smatch match;
        if (std::regex_search(line, match, declared))
            codes.insert(static_cast<EdsError>(std::stoul(match[2].str(), nullptr, 16)));
    }
    // The header's whole list was read.
    ASSERT_GE(codes.size(), 29u);
    ASSERT_TRUE(codes.count(EDS_ERR_COMM_DISCONNECTED) && codes.count(EDS_ERR_DEVICE_BUSY_RELEASE));
    const auto inWords = [](const wxString& text) {
        return !text.empty() && text.Find("0x") == wxNOT_FOUND && !text.StartsWith("Camera error");
    };
    for (EdsError code : codes) {
        EXPECT_TRUE(inWords(CameraErrorText(code))) << std::hex << code << ": " << CameraErrorText(code);
        EXPECT_TRUE(inWords(TransferErrorText(code))) << std::hex << code << ": " << TransferErrorText(code);
    }
    // Capture errors, never a transfer's.
    for (EdsError code : {135u, 42u})
        EXPECT_TRUE(inWords(CameraErrorText(code))) << code << ": " << CameraErrorText(code);
}

// A call that met an answer of a camera pulled off its cable while the
// camera still answers its name keeps its connection: its words say what
// failed, never a lost connection; only a camera that has gone says that.
TEST(CameraErrorText, AGoneAnswerOfACameraStillThereIsNoLostConnection)
{
    for (EdsError code : {EDS_ERR_COMM_DISCONNECTED, EDS_ERR_DEVICE_NOT_FOUND, EDS_ERR_SESSION_NOT_OPEN}) {
        SCOPED_TRACE(testing::Message() << "0x" << std::hex << code);
        ASSERT_TRUE(IsGoneAnswer(code));
        for (const wxString& text : {CameraErrorText(code), TransferErrorText(code)}) {
            EXPECT_EQ(text.Find("lost"), wxNOT_FOUND) << text;
            EXPECT_NE(text.Find("still connected"), wxNOT_FOUND) << text;
        }
    }
    EXPECT_EQ(CameraLostText(), "The connection to the camera was lost");
}

}  // namespace
