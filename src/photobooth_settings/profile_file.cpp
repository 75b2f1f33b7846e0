#include "photobooth_settings/profile_file.h"

#include "imaging/xml_tree.h"
#include "photobooth_settings/profile_apply.h"
#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_font.h"

#include <wx/gdicmn.h>
#include <wx/intl.h>

#include <expat.h>
#include <sys/stat.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

using P = PhotoboothSettings;

const char kHeader[] = "<?xml version=\"1.0\" ?>\n";

wxString Name(const char* literal)
{
    return wxString::FromAscii(literal);
}

wxString ColourText(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxString();
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

void AddValue(XMLelement* parent, const wxString& name, int value)
{
    parent->AddChild(name, value);
}
void AddValue(XMLelement* parent, const wxString& name, bool value)
{
    parent->AddChild(name, value ? 1 : 0);
}
void AddValue(XMLelement* parent, const wxString& name, const wxString& value)
{
    parent->AddChild(name, value);
}
void AddValue(XMLelement* parent, const wxString& name, const wxColour& value)
{
    parent->AddChild(name, ColourText(value));
}
void AddValue(XMLelement* parent, const wxString& name, const wxFont& value)
{
    parent->AddChild(name, FontToProfileText(value));
}

void AddEdges(XMLelement* group, const wxRect& rect)
{
    const RectEdges edges = ToEdges(rect);
    group->AddChild(Name("left"), edges.left);
    group->AddChild(Name("top"), edges.top);
    group->AddChild(Name("right"), edges.right);
    group->AddChild(Name("bottom"), edges.bottom);
}

bool IsXmlChar(wxUint32 c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return (c < 0xD800 || (c > 0xDFFF && c < 0xFFFE)) && c <= 0x10FFFF;
}

std::string ToAsciiXml(const wxString& text)
{
    std::string out;
    out.reserve(text.length() + text.length() / 8);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
        if (!IsXmlChar(c))
            out += '_';
        else if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += wxString::Format(wxS("&#x%X;"), c).ToStdString();
    }
    return out;
}

// Reading -------------------------------------------------------------------
//
// Every value is read by the one rule of the preferences (HeldValues): a
// number held to its control's range, a text that is no number, colour or
// font keeping what the setting had, each told under its control's label.

void ReadValue(const wxString& name, const wxString& text, const PhotoboothBinding& row, int& value,
               HeldValues& held)
{
    if (row.rule != ProfileRule::RightAngle) {
        value = held.Read(name, text, value, SettingRange{row.min, row.max});
        return;
    }
    long long degrees = 0;
    if (!ReadSettingNumber(text, &degrees)) {
        held.Unreadable(name, text, wxString::Format(wxS("%d"), value));
    } else if (degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270) {
        value = static_cast<int>(degrees);
    } else {
        held.Note(name, text, wxS("0"));
        value = 0;
    }
}
void ReadValue(const wxString& name, const wxString& text, const PhotoboothBinding&, bool& value,
               HeldValues& held)
{
    value = held.ReadSwitch(name, text, value);
}
void ReadValue(const wxString&, wxString& text, const PhotoboothBinding&, wxString& value,
               HeldValues&)
{
    // Swapped in: the toolkit's strings have no move, and a text may be long.
    value.swap(text);
}
void ReadValue(const wxString& name, const wxString& text, const PhotoboothBinding&,
               wxColour& value, HeldValues& held)
{
    // Colour names need the toolkit's colour list, which exists only once the
    // GUI has started.
    if (text.empty()
        || (wxTheColourDatabase == nullptr && !text.StartsWith(wxS("#"))
            && !text.StartsWith(wxS("rgb"))))
        return;
    wxColour read;
    if (read.Set(text))
        value = read;
    else
        held.Unreadable(name, text, ColourText(value));
}
void ReadValue(const wxString& name, const wxString& text, const PhotoboothBinding&, wxFont& value,
               HeldValues& held)
{
    if (!text.empty() && !FontFromProfileText(text, value, name, &held))
        held.Unreadable(name, text, FontDescriptionShown(value));
}

// The first child of each name the reader asks for, found in one pass, so a
// file with a million children is walked once and not once per setting.
class FirstChildren {
public:
    FirstChildren(const XMLelement& parent, const std::vector<wxString>& names)
    {
        for (const wxString& name : names) {
            m_first.emplace(name, nullptr);
            if (name.length() < m_lengths.size())
                m_lengths.set(name.length());
        }
        for (const XMLelement* child = parent.m_firstChild; child != nullptr;
             child = child->m_nextSibling) {
            // Most foreign names are told apart by their length, without hashing.
            const size_t length = child->m_tag.length();
            if (length >= m_lengths.size() || !m_lengths.test(length))
                continue;
            auto found = m_first.find(child->m_tag);
            if (found != m_first.end() && found->second == nullptr)
                found->second = child;
        }
    }

    const XMLelement* Find(const wxString& name) const
    {
        auto found = m_first.find(name);
        return found == m_first.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<wxString, const XMLelement*, wxStringHash, wxStringEqual> m_first;
    std::bitset<64> m_lengths;
};

wxString SlotName(int n)
{
    return wxString::Format(Name("PhotoboothCustomLayout%d"), n);
}

wxString AreaName(int n)
{
    return wxString::Format(Name("PhotoboothTouchscreenButton%d"), n);
}

void ReadBinding(const FirstChildren& children, const PhotoboothBinding& row, P& settings,
                 HeldValues& held)
{
    const XMLelement* element = children.Find(Name(row.element));
    if (element == nullptr)
        return;
    const wxString name = Name(row.element);
    wxString text = element->GetData();
    std::visit([&](auto field) { ReadValue(name, text, row, settings.*field, held); }, row.field);
}

// The four edges' texts when all are there; the later ones are not looked up
// once one is missing.
bool ReadEdges(const XMLelement& group, EdgeTexts& edges)
{
    const char* const names[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        const XMLelement* edge = group.FindChildTag(Name(names[i]));
        if (edge == nullptr)
            return false;
        edges.edge[i] = edge->GetData();
    }
    return true;
}

// A field's text; "" when the group lacks it.
wxString FieldText(const XMLelement& group, const char* name)
{
    const XMLelement* child = group.FindChildTag(Name(name));
    return child ? child->GetData() : wxString();
}

std::vector<wxString> ReadNames()
{
    const PhotoboothBinding* rows = PhotoboothBindings();
    std::vector<wxString> names;
    for (int i = 0; i < kPhotoboothBindingCount; ++i)
        names.push_back(Name(rows[i].element));
    for (int n = 1; n <= 10; ++n) {
        names.push_back(SlotName(n));
        names.push_back(AreaName(n));
    }
    return names;
}

void ReadSettings(const XMLelement& parent, P& settings, HeldValues& held)
{
    const PhotoboothBinding* rows = PhotoboothBindings();
    const FirstChildren children(parent, ReadNames());

    // Presets for what a file may lack: no print preview placement, decide
    // after one second and then print, no confirmation, no keying.
    settings.m_photoboothPrintPreviewX = 0;
    settings.m_photoboothPrintPreviewY = 0;
    settings.m_photoboothPrintPreviewW = 0;
    settings.m_photoboothPrintPreviewH = 0;
    settings.m_photoboothPrintPreviewRotate = 0;
    settings.m_photoboothPrintPreviewTimeout = 1;
    settings.m_photoboothPrintPreviewTimeoutPrint = true;
    settings.m_photoboothConfirmPrinting = false;
    settings.m_greenScreenEnable = false;
    settings.m_photoboothSaveGreenscreenedImage = false;

    const PhotoboothBinding* firstInterval = nullptr;
    for (int i = 0; i < kPhotoboothBindingCount; ++i) {
        if (rows[i].rule == ProfileRule::FirstInterval) {
            firstInterval = &rows[i];
            continue;
        }
        ReadBinding(children, rows[i], settings, held);
    }
    // Without a first interval of its own the file's interval, held, counts
    // for it.
    if (firstInterval != nullptr) {
        settings.*std::get<int P::*>(firstInterval->field) = settings.m_photoboothInterval;
        ReadBinding(children, *firstInterval, settings, held);
    }

    // Edges are held as the file gives them: a rectangle made first could
    // not tell a huge box from a wrapped-around one.
    for (int n = 1; n <= 10; ++n) {
        CustomLayoutSlot& slot = settings.m_photoboothCustomLayoutSlots[n - 1];
        slot = CustomLayoutSlot();
        if (const XMLelement* group = children.Find(SlotName(n))) {
            EdgeTexts edges;
            if (ReadEdges(*group, edges))
                slot.m_rect = HoldLayoutBox(n, edges, held);
            slot.m_image = HoldLayoutImage(n, FieldText(*group, "image"),
                                           settings.m_numberOfPhotoboothImages, held);
            const wxString rotation = FieldText(*group, "rotation");
            if (!rotation.empty())
                slot.m_rotation = held.Read(LayoutBoxFieldName(n, "Rotation"), rotation, 0,
                                            BoothRange::kLayoutBoxRotation);
        }
    }
    for (int n = 1; n <= 10; ++n) {
        TouchArea& area = settings.m_photoboothTouchscreenButtons[n - 1];
        area = TouchArea();
        if (const XMLelement* group = children.Find(AreaName(n))) {
            area.m_action = HoldTouchAction(n, FieldText(*group, "action"), held);
            EdgeTexts edges;
            if (ReadEdges(*group, edges))
                area.m_rect = HoldTouchArea(n, edges, held);
        }
    }
    // The texts cut to what a page shows; every number is in range already.
    ClampPhotoboothSettings(settings, &held);
}

// An escaped text long enough to give every character that a reader keeps
// (a character takes at most ten, "&#x10FFFF;") and one more, so that a
// longer text is still seen as too long.
wxString KeptData(const wxString& escaped)
{
    const size_t keep = 10 * (static_cast<size_t>(BoothRange::kMaxScreenTextLength) + 1);
    return escaped.length() <= keep ? escaped : escaped.substr(0, keep);
}

XMLelement* CopyOf(const XMLelement& element)
{
    XMLelement* copy = new XMLelement(nullptr, element.m_tag);
    copy->m_data = KeptData(element.m_data);
    return copy;
}

// Of the settings element, what the reader looks at: the first element of
// each name it asks for (with a group's first value of each field), texts cut
// to what it keeps. A file's huge texts, attributes and foreign elements stay
// behind, so the copy is small enough to be kept.
std::shared_ptr<const XMLelement> KeptSettings(const XMLelement& values)
{
    std::unique_ptr<XMLelement> kept(new XMLelement(nullptr, values.m_tag));
    const std::vector<wxString> names = ReadNames();
    const FirstChildren children(values, names);
    const char* const fields[] = {"left", "top", "right", "bottom", "image", "rotation", "action"};
    for (const wxString& name : names) {
        const XMLelement* child = children.Find(name);
        if (child == nullptr)
            continue;
        XMLelement* copy = kept->AddChild(CopyOf(*child));
        for (const char* field : fields)
            if (const XMLelement* value = child->FindChildTag(Name(field)))
                copy->AddChild(CopyOf(*value));
    }
    return std::shared_ptr<const XMLelement>(kept.release());
}

// settings takes every value of read; read is left with settings' old texts.
// Texts are swapped, not copied: the toolkit's strings have no move.
void Commit(P& read, P& settings)
{
    const PhotoboothBinding* rows = PhotoboothBindings();
    for (int i = 0; i < kPhotoboothBindingCount; ++i) {
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(read.*field)>;
                if constexpr (std::is_same_v<T, wxString>)
                    (read.*field).swap(settings.*field);
                else
                    settings.*field = read.*field;
            },
            rows[i].field);
    }
    settings.m_photoboothCustomLayoutSlots = read.m_photoboothCustomLayoutSlots;
    settings.m_photoboothTouchscreenButtons = read.m_photoboothTouchscreenButtons;
}

// Why bytes that expat could not take whole are no profile: where the XML
// goes wrong, or that it ends early.
wxString XmlFaultText(const std::string& bytes)
{
    if (bytes.size() >= kXmlMaxFileBytes)
        return _("too large");
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
        return wxString(std::strerror(ENOMEM));
    // With a default handler expat expands no entity, as when the profile is
    // read: only the place of the fault counts.
    XML_SetDefaultHandler(parser, [](void*, const XML_Char*, int) {});
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    wxString text;
    if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK)
        text = wxString::Format(_("not XML at line %lu: %s"),
                                static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                                wxString::FromUTF8(XML_ErrorString(XML_GetErrorCode(parser))));
    else
        text = _("XML nested too deeply for a profile");
    XML_ParserFree(parser);
    return text;
}

}  // namespace

std::string PhotoboothProfileBytes(const PhotoboothSettings& settings, const wxString& buildDate)
{
    std::unique_ptr<XMLelement> root(new XMLelement(nullptr, Name("calvexa_mac")));
    root->AddAttributePair(Name("version"), Name("1.0"));
    root->AddAttributePair(Name("build_date"), buildDate);
    XMLelement* values = root->AddChild(Name("photobooth_settings"), wxString());

    const PhotoboothBinding* rows = PhotoboothBindings();
    for (int i = 0; i < kPhotoboothBindingCount; ++i) {
        const wxString name = Name(rows[i].element);
        std::visit([&](auto field) { AddValue(values, name, settings.*field); }, rows[i].field);
    }
    for (int n = 1; n <= 10; ++n) {
        const CustomLayoutSlot& slot = settings.m_photoboothCustomLayoutSlots[n - 1];
        XMLelement* group = values->AddChild(SlotName(n), wxString());
        AddEdges(group, slot.m_rect);
        group->AddChild(Name("image"), slot.m_image);
        group->AddChild(Name("rotation"), slot.m_rotation);
    }
    for (int n = 1; n <= 10; ++n) {
        const TouchArea& area = settings.m_photoboothTouchscreenButtons[n - 1];
        XMLelement* group = values->AddChild(AreaName(n), wxString());
        group->AddChild(Name("action"), area.m_action);
        AddEdges(group, area.m_rect);
    }

    wxString text;
    root->Serialise(text, 0);
    return kHeader + ToAsciiXml(text);
}

wxString PhotoboothProfileBuildDate()
{
    // __DATE__ pads a one-digit day with a blank: "Dec  3 2013".
    wxString date = wxString::FromAscii(__DATE__);
    date.Replace(wxS("  "), wxS(" "));
    return date;
}

bool WritePhotoboothProfile(const PhotoboothSettings& settings, const wxString& path,
                            wxString* error, const SaveFaultInjector& inject, wxString* reason)
{
    std::string bytes;
    try {
        bytes = PhotoboothProfileBytes(settings, PhotoboothProfileBuildDate());
    } catch (const std::bad_alloc&) {
        if (error)
            *error = WriteErrorText(path, 0);
        if (reason)
            reason->clear();
        return false;
    }
    return SaveFileAtomically(path, bytes.data(), bytes.size(), error, inject, reason);
}

// A profile file as far as the reader needs it: the result of reading and
// parsing it, why it failed, and the settings element's kept copy.
struct ParsedProfile {
    ProfileReadResult result = PROFILE_READ_ERROR;
    wxString reason;
    std::shared_ptr<const XMLelement> values;
};

namespace {

ParsedProfile ParseProfile(const wxString& path)
{
    ParsedProfile parsed;
    try {
        std::string bytes;
        if (ReadRegularFile(path, kXmlMaxFileBytes, &bytes, &parsed.reason) != FileReadFault::None)
            return parsed;
        bool complete = false;
        std::unique_ptr<XMLelement> document(ParseXMPBuffer(bytes.data(), bytes.size(), &complete));
        if (!document || !complete) {
            parsed.reason = XmlFaultText(bytes);
            return parsed;
        }
        parsed.reason.clear();
        const XMLelement* root = document->FindTag(Name("calvexa_mac"));
        if (root == nullptr) {
            parsed.result = PROFILE_NO_ROOT;
            return parsed;
        }
        const XMLelement* values = root->FindChildTag(Name("photobooth_settings"));
        if (values == nullptr) {
            parsed.result = PROFILE_NO_SETTINGS;
            return parsed;
        }
        parsed.values = KeptSettings(*values);
        parsed.result = PROFILE_READ_OK;
    } catch (const std::bad_alloc&) {
        parsed = ParsedProfile();
        parsed.reason = wxString(std::strerror(ENOMEM));
    }
    return parsed;
}

ProfileReadResult ApplyParsed(const ParsedProfile& parsed, PhotoboothSettings& settings,
                              wxString* reason, HeldValues* held)
{
    if (parsed.result != PROFILE_READ_OK) {
        if (parsed.result == PROFILE_READ_ERROR && reason)
            *reason = parsed.reason;
        return parsed.result;
    }
    try {
        PhotoboothSettings read = settings;
        HeldValues changes;
        ReadSettings(*parsed.values, read, changes);
        Commit(read, settings);
        if (held)
            *held = changes;
        return PROFILE_READ_OK;
    } catch (const std::bad_alloc&) {
        if (reason)
            *reason = wxString(std::strerror(ENOMEM));
        return PROFILE_READ_ERROR;
    }
}

}  // namespace

ProfileReadResult ReadPhotoboothProfile(const wxString& path, PhotoboothSettings& settings,
                                        wxString* reason, HeldValues* held)
{
    return ApplyParsed(ParseProfile(path), settings, reason, held);
}

ProfileReadResult ProfileReadCache::Read(const wxString& path, PhotoboothSettings& settings,
                                         wxString* reason, HeldValues* held, bool* fresh)
{
    struct stat info;
    const bool regular = stat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode);
    const long long size = regular ? static_cast<long long>(info.st_size) : -1;
    const long long modified =
        regular ? static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec
                : -1;
    for (const Entry& entry : m_entries) {
        if (regular && entry.path == path && entry.size == size && entry.modified == modified) {
            if (fresh)
                *fresh = false;
            return ApplyParsed(*entry.parsed, settings, reason, held);
        }
    }
    ++m_filesRead;
    auto parsed = std::make_shared<const ParsedProfile>(ParseProfile(path));
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&path](const Entry& e) { return e.path == path; }),
                    m_entries.end());
    // What is not a regular file fails at once and is asked again next time.
    if (regular) {
        if (m_entries.size() >= kKeptProfiles)
            m_entries.erase(m_entries.begin());
        m_entries.push_back(Entry{path, size, modified, parsed});
    }
    if (fresh)
        *fresh = true;
    return ApplyParsed(*parsed, settings, reason, held);
}

wxString PhotoboothProfileErrorText(ProfileReadResult result, const wxString& path)
{
    switch (result) {
    case PROFILE_READ_OK:
        return wxString();
    case PROFILE_NO_ROOT:
        return _("Can't find <calvexa_mac> tag, file may not be a Calvexa for Mac photobooth "
                 "settings file");
    case PROFILE_NO_SETTINGS:
        return _("Can't find <photobooth_settings> tag, file may not be a Calvexa photobooth "
                 "settings file");
    case PROFILE_READ_ERROR:
        break;
    }
    return _("Error reading file: ") + path;
}

wxString PhotoboothProfileErrorText(ProfileReadResult result, const wxString& path,
                                    const wxString& reason)
{
    if (result == PROFILE_READ_OK)
        return wxString();
    wxString text = _("Error reading file: ") + path;
    if (result == PROFILE_READ_ERROR) {
        if (!reason.empty())
            text += wxString::Format(wxS(" (%s)"), reason);
        return text;
    }
    return text + wxS("\n") + PhotoboothProfileErrorText(result, path);
}

void RemoveStaleProfileSaves(const std::array<wxString, 8>& slots, const wxString& boothFolder)
{
    if (boothFolder.StartsWith(wxS("/")))
        RemoveStaleSaveFiles(boothFolder + wxS("/settings.xml"));
    for (const wxString& slot : slots) {
        const wxString path = ExpandProfileSlot(slot, boothFolder);
        if (path.StartsWith(wxS("/")))
            RemoveStaleSaveFiles(path);
    }
}
