// The simulated bodies: which body a product name means, and what each body
// offers (properties, allowed values, commands, picture data).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simimpl {

enum class Model {
    Unknown,
    E5D, E5DMkII, E5DMkIII, E6D, E7D, E70D, E60D, E50D, E40D, E30D, E20D, E10D,
    E300D, E350D, E400D, E450D, E500D, E550D, E600D, E650D, E700D, E100D, E1000D, E1100D,
    E1D, E1DMkII, E1DMkIIN, E1DMkIII, E1DMkIV, E1DX, E1DC, E1Ds, E1DsMkII, E1DsMkIII,
};

// What one body offers. Lists hold the camera's own codes in the camera's order.
struct Family {
    Model model = Model::Unknown;
    std::string firmware;
    bool newGeneration = false;
    bool evf = false;            // live view to the computer
    bool pressShutter = false;   // PressShutterButton accepted
    bool video = false;          // records movies
    bool evfAfCommand = false;   // DoEvfAf accepted
    std::vector<int32_t> modes;  // exposure modes on the dial (0x400)
    bool modeSelect = false;     // 0x436 writable from the computer
    bool bulbDialReportsTv = false;  // mode 4 (bulb) offers and reports bulb (0x0C) as the Tv
    int fastestTv = 0xa0;
    std::vector<int32_t> iso;    // creative modes, without Auto
    bool isoAuto = true;
    int compMax = 0x18;
    std::vector<int32_t> whiteBalance;
    bool kelvin = true;
    std::vector<int32_t> drive;
    std::vector<int32_t> metering;
    std::vector<int32_t> afModes;
    std::vector<int32_t> pictureStyles;  // empty: no picture styles
    std::vector<uint32_t> qualityCodes;  // size/quality codes the body records
    bool quality1DX = false;     // fine JPEG written without its compression bits
    int flatCustomFunctions = 0; // >0: custom functions 1..n; 0: grouped numbering
    bool customFunctionArray = false;  // 0x70C is an array of button settings
    bool mirrorLockupVendor = false;   // 0x1000438
    bool movieSwitch = false;          // 0x1000422
    std::vector<int32_t> movieFormats; // 0x1000423
    bool movieSizeOld = false;         // 0x1000512
    bool continuousAf = false;         // 0x1000433 / 0x100043E
    bool level = false;                // 0x1000544 on the live-view image
    bool evfModeMovie = false;         // Evf_Mode 2 selects movie mode
    int evfModeDefault = 1;
    std::vector<int32_t> evfAfModes;   // 0x50E, empty: none
    int sensorWidth = 3888, sensorHeight = 2592;
    int histogramScale = 36864;
    bool bodyIdString = true;
    bool artist = true;                // 0x418 / 0x419
    int battery = 70;
};

Model Recognise(const std::string& productName);
const Family& FamilyOf(Model m);

// Image quality value (0x100) that the program writes for a size/quality code.
uint32_t EncodeQuality(uint32_t code, bool newGeneration, bool quality1DX);

// Exposure code tables.
double TvSeconds(uint32_t code);        // 0 when unknown
double AvNumber(uint32_t code);         // 0 when unknown
int IsoSpeed(uint32_t code);            // 0 when unknown or Auto
double CompensationStops(uint32_t code);

}  // namespace simimpl
