// The program's custom event types. Every one is a wxCommandEvent with id 0;
// the payload is the event's integer unless a line says otherwise.
#pragma once

#include <wx/event.h>

// Queued by the main window to itself once at start-up; no payload.
wxDECLARE_EVENT(WM_STARTUP, wxCommandEvent);
// Property callback: the changed property's id, or 0xFFFF for all.
wxDECLARE_EVENT(WM_UPDATE_SETTINGS, wxCommandEvent);
// State callback: the camera went away; 0.
wxDECLARE_EVENT(WM_CAMERA_SHUTDOWN, wxCommandEvent);
// State callback or a refused release: the error code; the extra long is
// kCameraReportedError when the camera reported the error itself (a capture
// error event), 0 when it refused the release command.
wxDECLARE_EVENT(WM_HW_ERROR, wxCommandEvent);
constexpr long kCameraReportedError = 1;
// State callback: the job status; object callback: 0, with the applied save
// target code in the client data.
wxDECLARE_EVENT(WM_JOB_STATUS, wxCommandEvent);
// State callback: elapsed seconds of a bulb exposure.
wxDECLARE_EVENT(WM_BULB_TIME, wxCommandEvent);
// Download progress: the percent.
wxDECLARE_EVENT(WM_RELEASE_PROGRESS, wxCommandEvent);
// A downloaded image for display (a CDisplayImageEvent).
wxDECLARE_EVENT(WM_DISPLAY_IMAGE, wxCommandEvent);
