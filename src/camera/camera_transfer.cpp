// Object events: new files and movies on the camera.
#include "camera/camera.h"

EdsError CCamera::handleObjectEvent(EdsObjectEvent, EdsBaseRef item)
{
    // The callback owns the item it is given.
    if (item)
        EdsRelease(item);
    return EDS_ERR_OK;
}
