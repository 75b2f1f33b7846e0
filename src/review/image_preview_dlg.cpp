#include "review/image_preview_dlg.h"

wxIMPLEMENT_DYNAMIC_CLASS(CImagePreviewDlg, wxDialog);

CImagePreviewDlg::CImagePreviewDlg()
{
    Init();
}

CImagePreviewDlg::CImagePreviewDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CImagePreviewDlg::~CImagePreviewDlg() = default;

bool CImagePreviewDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxDialogNameStr);
    CreateControls();
    Centre(wxBOTH);
    return true;
}

wxBitmap CImagePreviewDlg::GetBitmapResource(const wxString& /*name*/)
{
    return wxNullBitmap;
}

wxIcon CImagePreviewDlg::GetIconResource(const wxString& /*name*/)
{
    return wxNullIcon;
}
