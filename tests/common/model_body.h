// Bodies of a named model without a session: what the model rules read.
#pragma once

#include "camera/camera.h"

#include <map>
#include <memory>
#include <string>

// A new body of the model `productName`, named as a connection names it.
inline std::unique_ptr<CCamera> NewModelBody(const char* productName)
{
    auto camera = std::make_unique<CCamera>(nullptr);
    camera->SetModelFlags(productName);
    camera->m_productName = productName;
    return camera;
}

// The model flags of a body, one kept per model for the whole program (a
// camera object cannot be copied).
inline const CCamera& ModelBody(const char* productName)
{
    static std::map<std::string, std::unique_ptr<CCamera>> models;
    std::unique_ptr<CCamera>& camera = models[productName];
    if (!camera) {
        camera = std::make_unique<CCamera>(nullptr);
        camera->SetModelFlags(productName);
    }
    return *camera;
}
