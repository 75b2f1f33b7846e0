#include "camera/video_file_info.h"

#include <wx/arrimpl.cpp>

WX_DEFINE_OBJARRAY(VideoFileInfoArray);
