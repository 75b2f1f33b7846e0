// The green-screen keying parameters the main window holds. The settings
// derive from this group, so the members read as the main window's own.
#pragma once

struct GreenscreenParams {
    // Key the photos and live view.
    bool m_greenScreenEnable = false;
    // Key on blue instead of green.
    bool m_blueScreen = false;
    // Level of red, in 256ths of the key channel.
    int m_greenScreenRedPercentage = 230;
    // Level of the third channel (blue, or green in blue-screen mode), in
    // 256ths of the key channel.
    int m_greenScreenBluePercentage = 179;
    // The key channel must exceed this value.
    int m_greenScreenGreenThreshold = 70;
    // Save a keyed copy of each photo.
    bool m_photoboothSaveGreenscreenedImage = false;
};
