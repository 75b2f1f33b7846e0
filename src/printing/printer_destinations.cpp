#include "printing/printer_destinations.h"

#include "printing/print_server.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <wx/intl.h>
#include <wx/paper.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include <strings.h>
#include <unistd.h>

namespace {

// The print system's destinations, as a job would resolve them.
std::vector<PrinterDestination> Destinations(int count, const cups_dest_t* dests)
{
    std::vector<PrinterDestination> list;
    for (int i = 0; i < count; ++i) {
        // Instances ("printer/instance") are option sets of the same
        // printer; the choice offers the printers themselves.
        if (dests[i].instance)
            continue;
        PrinterDestination dest;
        dest.name = wxString::FromUTF8(dests[i].name);
        dest.isDefault = dests[i].is_default != 0;
        const char* accepting =
            cupsGetOption("printer-is-accepting-jobs", dests[i].num_options, dests[i].options);
        dest.acceptingJobs = !accepting || std::strcmp(accepting, "false") != 0;
        const char* state = cupsGetOption("printer-state", dests[i].num_options, dests[i].options);
        dest.stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
        list.push_back(dest);
    }
    return list;
}

// The default printer's queue as last resolved (KeptDefaultQueue).
struct DefaultQueue {
    std::mutex mutex;
    wxString name;
};

DefaultQueue& TheDefaultQueue()
{
    static DefaultQueue queue;
    return queue;
}

// With the server's default marked where the list has none: a user's
// lpoptions "Dest" line leaves cupsGetDests2 without a default, yet lp and
// every job without a printer still go to the server's default. The queue
// the default resolves to is kept (KeptDefaultQueue).
std::vector<PrinterDestination> DestinationsWithDefault(http_t* http, int count, const cups_dest_t* dests)
{
    std::vector<PrinterDestination> list = Destinations(count, dests);
    if (std::none_of(list.begin(), list.end(), [](const PrinterDestination& d) { return d.isDefault; })) {
        if (const char* name = cupsGetDefault2(http))
            MarkServerDefault(list, wxString::FromUTF8(name));
    }
    KeepDefaultQueue(ResolvePrinter(list, wxString()));
    return list;
}

// The print system's destinations over `http` (cupsGetDests2) and their
// count, or -1 with `failure` saying why when the list did not come: a
// server without printers answers "not found", anything else that leaves
// the list empty is a list that did not come. Free with cupsFreeDests.
int GetDests(const PrintServerExchange& exchange, http_t* http, cups_dest_t** dests, PrintServerFailure* failure)
{
    *dests = nullptr;
    if (!http) {
        *failure = exchange.Failure();
        return -1;
    }
    const int count = cupsGetDests2(http, dests);
    if (count > 0 || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return count;
    *failure = exchange.Failure();
    cupsFreeDests(count, *dests);
    *dests = nullptr;
    return -1;
}

// The destinations over `http`, with `failure` saying why when the list did
// not come (the list is empty then).
std::vector<PrinterDestination> CupsDestinations(const PrintServerExchange& exchange, http_t* http,
                                                 PrintServerFailure* failure)
{
    cups_dest_t* dests = nullptr;
    const int count = GetDests(exchange, http, &dests, failure);
    if (count < 0)
        return std::vector<PrinterDestination>();
    std::vector<PrinterDestination> list = DestinationsWithDefault(http, count, dests);
    cupsFreeDests(count, dests);
    return list;
}

// A paper name as CUPS keeps it: a PWG name ("na_index-4x6_4x6in"), a PPD's
// PageSize ("4x6", "A4") or a legacy name; null when none is known.
const pwg_media_t* MediaFor(const char* name)
{
    if (!name || !*name)
        return nullptr;
    const pwg_media_t* pwg = pwgMediaForPWG(name);
    if (!pwg)
        pwg = pwgMediaForPPD(name);
    if (!pwg)
        pwg = pwgMediaForLegacy(name);
    return pwg && pwg->width > 0 && pwg->length > 0 ? pwg : nullptr;
}

// The papers of the printer's PPD over `http`, its default read with
// `options` marked (the destination's, as a job without a paper of its own
// gets them); nothing without a connection.
PpdPapers PpdPapersOver(PrintServerExchange& exchange, http_t* http, const char* printer, int numOptions,
                        cups_option_t* options);

PrinterDestinationLister& Lister()
{
    static PrinterDestinationLister lister;
    return lister;
}

}  // namespace

std::vector<PrinterDestination> ListPrinterDestinations(bool* answered, PrintServerFailure* failure)
{
    struct Listed {
        std::vector<PrinterDestination> printers;
        PrintServerFailure failure;
    };
    auto listed = std::make_shared<Listed>();
    // A lister of a test's answers in the server's place, on the same thread.
    const PrinterDestinationLister lister = Lister();
    const bool inTime = AskPrintServer(DefaultPrintServerWait(), [listed, lister](PrintServerExchange& exchange) {
        if (lister)
            listed->printers = lister();
        else
            listed->printers = CupsDestinations(exchange, exchange.Connect(), &listed->failure);
    });
    if (answered)
        *answered = inTime;
    if (failure)
        *failure = inTime ? listed->failure : PrintServerFailure();
    return inTime ? listed->printers : std::vector<PrinterDestination>();
}

wxString KeptDefaultQueue()
{
    DefaultQueue& queue = TheDefaultQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    return wxString(queue.name.wc_str());
}

void KeepDefaultQueue(const wxString& name)
{
    if (name.empty())
        return;
    DefaultQueue& queue = TheDefaultQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    // A copy of its own: the caller's string stays its thread's.
    queue.name = wxString(name.wc_str());
}

void ForgetDefaultQueue()
{
    DefaultQueue& queue = TheDefaultQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.name.clear();
}

void SetPrinterDestinationLister(PrinterDestinationLister lister)
{
    Lister() = std::move(lister);
}

void MarkServerDefault(std::vector<PrinterDestination>& destinations, const wxString& serverDefault)
{
    for (const PrinterDestination& dest : destinations)
        if (dest.isDefault)
            return;
    for (PrinterDestination& dest : destinations)
        if (!serverDefault.empty() && dest.name == serverDefault) {
            dest.isDefault = true;
            return;
        }
}

int InitialPrinterChoice(const std::vector<PrinterDestination>& destinations,
                         const wxString& current)
{
    if (destinations.empty())
        return -1;
    int fallback = 0;
    for (size_t i = 0; i < destinations.size(); ++i) {
        if (!current.empty() && destinations[i].name == current)
            return static_cast<int>(i);
        if (destinations[i].isDefault && fallback == 0)
            fallback = static_cast<int>(i);
    }
    return fallback;
}

wxString ResolvePrinter(const std::vector<PrinterDestination>& destinations,
                        const wxString& printerName)
{
    if (printerName.empty()) {
        for (const PrinterDestination& dest : destinations) {
            if (dest.isDefault)
                return dest.name;
        }
        return destinations.size() == 1 ? destinations.front().name : wxString();
    }
    for (const PrinterDestination& dest : destinations) {
        if (dest.name == printerName)
            return dest.name;
    }
    return wxString();
}

namespace {

// Each reply that has come whole is an answer of its own (Answered): a
// slow link's next reply has its own step.
PrinterPaperDefaults PaperDefaultsOver(PrintServerExchange& exchange, http_t* http, const wxString& printerName,
                                       PrintServerFailure* failure, JobPrinter* found)
{
    PrinterPaperDefaults defaults;
    cups_dest_t* dests = nullptr;
    const int count = GetDests(exchange, http, &dests, failure);
    if (count < 0) {
        found->listFailure = *failure;
        return defaults;
    }
    exchange.Answered();
    // The printer a job goes to, found as the job finds it.
    found->printers = DestinationsWithDefault(http, count, dests);
    const wxString printer = ResolvePrinter(found->printers, printerName);
    found->name = printer;
    const wxScopedCharBuffer name = printer.utf8_str();
    cups_dest_t* dest = printer.empty() ? nullptr : cupsGetDest(name.data(), nullptr, count, dests);
    if (dest) {
        cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
        exchange.Answered();
        auto option = [dest](const char* key) { return cupsGetOption(key, dest->num_options, dest->options); };
        auto attribute = [http, dest, info](const char* key) -> ipp_attribute_t* {
            return info ? cupsFindDestDefault(http, dest, info, key) : nullptr;
        };
        auto text = [](const char* value) { return std::string(value ? value : ""); };
        auto attributeText = [&attribute, &text](const char* key) {
            ipp_attribute_t* attr = attribute(key);
            return text(attr ? ippGetString(attr, 0, nullptr) : nullptr);
        };
        // Every place a default paper is kept, the user's and the queue's
        // options first ("media" or a PPD's "PageSize", from lpoptions or
        // set on the server as PageSize-default), then the printer's own
        // defaults (media-default follows the PPD's default page size, under
        // a name of the print system's: "unknown" for one it cannot name).
        // The PPD is read with the same options, so that its default is the
        // paper such a job gets.
        found->papers = PpdPapersOver(exchange, http, name.data(), dest->num_options, dest->options);
        if (found->papers.failure.AnswerLost()) {
            // Its paper is not guessed from its name alone: the PPD's own
            // papers of that size differ (bordered, borderless).
            *failure = found->papers.failure;
            if (info)
                cupsFreeDestInfo(info);
            cupsFreeDests(count, dests);
            return defaults;
        }
        const PrinterPaperDefaults paper =
            QueuePaper({text(option("media")), text(option("PageSize")), attributeText("media"),
                        attributeText("PageSize")},
                       found->papers);
        defaults.hasPaper = paper.hasPaper;
        defaults.tenthsMM = paper.tenthsMM;
        defaults.ppdName = paper.ppdName;
        int orientation = 0;
        if (const char* value = option("orientation-requested"))
            orientation = std::atoi(value);
        else if (ipp_attribute_t* attr = attribute("orientation-requested"))
            orientation = ippGetInteger(attr, 0);
        if (orientation == IPP_ORIENT_PORTRAIT || orientation == IPP_ORIENT_LANDSCAPE) {
            defaults.hasOrientation = true;
            defaults.orientation = orientation == IPP_ORIENT_LANDSCAPE ? wxLANDSCAPE : wxPORTRAIT;
        }
        if (info)
            cupsFreeDestInfo(info);
    }
    cupsFreeDests(count, dests);
    return defaults;
}

}  // namespace

PrinterPaperDefaults DestinationPaperDefaults(const wxString& printerName, bool* answered,
                                              PrintServerFailure* failure, JobPrinter* printer)
{
    struct Read {
        PrinterPaperDefaults defaults;
        PrintServerFailure failure;
        JobPrinter printer;
    };
    auto read = std::make_shared<Read>();
    // A copy of its own: the exchange may outlive this call.
    const wxString name(printerName.wc_str());
    // A lister of a test's answers in the server's place: its printers say
    // no paper.
    const PrinterDestinationLister lister = Lister();
    const bool inTime = AskPrintServer(DefaultPrintServerWait(), [read, name, lister](PrintServerExchange& exchange) {
        read->printer.askedFor = name;
        if (lister) {
            read->printer.printers = lister();
            read->printer.name = ResolvePrinter(read->printer.printers, name);
        } else {
            read->defaults = PaperDefaultsOver(exchange, exchange.Connect(), name, &read->failure, &read->printer);
        }
    });
    if (answered)
        *answered = inTime;
    if (failure)
        *failure = inTime ? read->failure : PrintServerFailure();
    if (printer) {
        *printer = inTime ? read->printer : JobPrinter();
        printer->answered = inTime;
    }
    return inTime ? read->defaults : PrinterPaperDefaults();
}

void ApplyPaperDefaults(const PrinterPaperDefaults& defaults, wxPrintData& data)
{
    if (defaults.hasPaper) {
        wxPrintPaperDatabase table;
        table.CreateDatabase();
        const wxPaperSize id = table.GetSize(defaults.tenthsMM);
        data.SetPaperId(id);
        if (id == wxPAPER_NONE)
            data.SetPaperSize(defaults.tenthsMM);
        SetPaperPpdName(data, defaults.ppdName);
    }
    if (defaults.hasOrientation)
        data.SetOrientation(defaults.orientation);
}

namespace {

// The paper (portrait or not, in tenths of a millimetre) portrait, in points.
struct PaperPoints {
    double width;
    double length;
};

PaperPoints PortraitPoints(const wxSize& tenthsMM)
{
    return {std::min(tenthsMM.GetWidth(), tenthsMM.GetHeight()) * 72.0 / 254.0,
            std::max(tenthsMM.GetWidth(), tenthsMM.GetHeight()) * 72.0 / 254.0};
}

// Within 2 points of the paper (portrait or not, in tenths of a
// millimetre): the room whole points leave.
bool PpdSizeFits(const PpdPaper& size, const wxSize& tenthsMM, double* off = nullptr)
{
    const PaperPoints paper = PortraitPoints(tenthsMM);
    const double by = std::max(std::fabs(size.widthPt - paper.width), std::fabs(size.lengthPt - paper.length));
    if (off)
        *off = by;
    return by <= 2.0;
}

const PpdPaper* Listed(const PpdPapers& papers, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (const PpdPaper& size : papers.sizes)
        if (size.name == name)
            return &size;
    return nullptr;
}

// Hundredths of a millimetre to tenths, portrait.
wxSize TenthsOf(int width, int length)
{
    return wxSize((std::min(width, length) + 5) / 10, (std::max(width, length) + 5) / 10);
}

// A listed paper's size: the print system's exact size where its name is
// one the print system knows in that size ("A4" is 210 x 297 mm, the PPD's
// 595 x 842 points a little less), else the PPD's points.
wxSize TenthsOf(const PpdPaper& size)
{
    if (const pwg_media_t* pwg = MediaFor(size.name.c_str())) {
        const wxSize exact = TenthsOf(pwg->width, pwg->length);
        if (PpdSizeFits(size, exact))
            return exact;
    }
    return TenthsOf(static_cast<int>(std::lround(size.widthPt * 2540.0 / 72.0)),
                    static_cast<int>(std::lround(size.lengthPt * 2540.0 / 72.0)));
}

const char kPaperNameTag[] = "ppd-page-size=";

}  // namespace

std::string PpdPageSizeFor(const PpdPapers& papers, const wxSize& tenthsMM, const std::string& ownName)
{
    std::string found;
    if (!papers.hasPpd)
        return found;
    // The paper chosen by its name is sent by that name.
    if (const PpdPaper* chosen = Listed(papers, ownName))
        if (PpdSizeFits(*chosen, tenthsMM))
            return chosen->name;
    const std::string ownSizeName = PpdNameOfSize(tenthsMM);
    double best = 2.0;
    for (const PpdPaper& size : papers.sizes) {
        double off = 0;
        const bool fits = PpdSizeFits(size, tenthsMM, &off);
        const bool ownSize = !ownSizeName.empty() && size.name == ownSizeName;
        if (off < best || (fits && ownSize)) {
            best = ownSize ? -1.0 : off;
            found = size.name;
        }
    }
    if (found.empty() && papers.customSizes) {
        const PaperPoints paper = PortraitPoints(tenthsMM);
        char custom[64];
        std::snprintf(custom, sizeof custom, "Custom.%.2fx%.2f", paper.width, paper.length);
        found = custom;
    }
    return found;
}

PrinterPaperDefaults QueuePaper(const std::vector<std::string>& kept, const PpdPapers& papers)
{
    PrinterPaperDefaults paper;
    for (const std::string& value : kept) {
        if (const PpdPaper* listed = Listed(papers, value)) {
            paper.hasPaper = true;
            paper.tenthsMM = TenthsOf(*listed);
            paper.ppdName = listed->name;
            return paper;
        }
        if (const pwg_media_t* pwg = MediaFor(value.c_str())) {
            paper.hasPaper = true;
            paper.tenthsMM = TenthsOf(pwg->width, pwg->length);
            break;
        }
    }
    // A job that names no paper gets the PPD's default: where it is of the
    // size kept, it is the paper kept.
    const PpdPaper* queues = Listed(papers, papers.defaultName);
    if (queues && (!paper.hasPaper || PpdSizeFits(*queues, paper.tenthsMM))) {
        if (!paper.hasPaper)
            paper.tenthsMM = TenthsOf(*queues);
        paper.hasPaper = true;
        paper.ppdName = queues->name;
    }
    return paper;
}

std::string PaperPpdName(const wxPrintData& data)
{
    const char* bytes = data.GetPrivData();
    const int length = data.GetPrivDataLen();
    const size_t tag = sizeof kPaperNameTag - 1;
    if (!bytes || length <= 0 || static_cast<size_t>(length) < tag || std::strncmp(bytes, kPaperNameTag, tag) != 0)
        return std::string();
    return std::string(bytes + tag, static_cast<size_t>(length) - tag);
}

void SetPaperPpdName(wxPrintData& data, const std::string& name)
{
    if (name.empty()) {
        data.SetPrivData(nullptr, 0);
        return;
    }
    std::string bytes = kPaperNameTag + name;
    data.SetPrivData(&bytes[0], static_cast<int>(bytes.size()));
}

std::string PpdNameOfSize(const wxSize& tenthsMM)
{
    const pwg_media_t* pwg = pwgMediaForSize(std::max(tenthsMM.GetWidth(), 1) * 10,
                                             std::max(tenthsMM.GetHeight(), 1) * 10);
    return pwg && pwg->ppd ? std::string(pwg->ppd) : std::string();
}

wxString PaperDisplayName(const wxSize& tenthsMM)
{
    const std::string name = PpdNameOfSize(tenthsMM);
    if (!name.empty())
        return wxString::FromUTF8(name);
    return wxString::Format(wxS("%d x %d mm"), (std::min(tenthsMM.GetWidth(), tenthsMM.GetHeight()) + 5) / 10,
                            (std::max(tenthsMM.GetWidth(), tenthsMM.GetHeight()) + 5) / 10);
}

wxString MissingPaperMessage(const wxString& printer, const PpdPapers& papers, const wxSize& tenthsMM)
{
    if (!papers.hasPpd || !PpdPageSizeFor(papers, tenthsMM).empty())
        return wxString();
    return wxString::Format(_("The printer \"%s\" has no %s paper: pages print on its default paper instead. "
                              "Choose one of its papers in Page Setup."),
                            printer, PaperDisplayName(tenthsMM));
}

namespace {

// A printer's PPD as a file to read; empty when there is none.
struct PpdFile {
    std::string path;
    // A copy of the caller's, removed once read.
    bool fetched = false;
    // Why the server's PPD did not come whole; None when it came or the
    // server has none.
    PrintServerFailure failure;
};

// The PPD of `printer` over `http`: the server root's own copy where the
// server is this machine's and the copy can be read, as libcups reads it;
// else a copy fetched over `http` itself, so that each piece of it is an
// answer the exchange's wait sees. libcups's own fetch (cupsGetPPD2) opens a
// connection of its own wherever the printer's address does not name the
// connection's host and port (a local socket, a server named otherwise than
// it names itself), and a long PPD through a slow link then looks like a
// silence.
PpdFile FetchPpd(PrintServerExchange& exchange, http_t* http, const char* printer)
{
    PpdFile file;
    char host[256] = "";
    httpGetHostname(http, host, sizeof host);
    // A name the server gave becomes part of a local path only as a plain
    // file name.
    if (strcasecmp(host, "localhost") == 0 && !std::strchr(printer, '/') && std::strcmp(printer, "..") != 0) {
        const char* root = std::getenv("CUPS_SERVERROOT");
        const std::string local = std::string(root && *root ? root : "/etc/cups") + "/ppd/" + printer + ".ppd";
        if (::access(local.c_str(), R_OK) == 0) {
            file.path = local;
            return file;
        }
    }
    char temp[1024] = "";
    const int fd = cupsTempFd(temp, sizeof temp);
    if (fd < 0)
        return file;
    // A class's PPD is its first printer's, under the class's own name.
    http_status_t status = HTTP_STATUS_NOT_FOUND;
    for (const char* kind : {"printers", "classes"}) {
        char uri[HTTP_MAX_URI];
        char scheme[32], user[256], hostname[256], resource[HTTP_MAX_URI];
        int port = 0;
        if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "http", nullptr, "localhost", 0, "/%s/%s.ppd",
                             kind, printer) < HTTP_URI_STATUS_OK ||
            httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof scheme, user, sizeof user, hostname,
                            sizeof hostname, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
            break;
        http = exchange.Ready(http);
        if (!http) {
            file.failure = exchange.Failure();
            break;
        }
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            break;
        status = cupsGetFd(http, resource, fd);
        if (status != HTTP_STATUS_NOT_FOUND) {
            file.failure = exchange.Failure();
            break;
        }
    }
    ::close(fd);
    // A reply cut short (the server closed the connection) has its status
    // but not its end: a part of a PPD is no PPD, and no word that the
    // printer has none either.
    if (http && status == HTTP_STATUS_OK && httpGetState(http) == HTTP_STATE_WAITING) {
        file.path = temp;
        file.fetched = true;
        file.failure = PrintServerFailure();
    } else {
        ::unlink(temp);
        if (status != HTTP_STATUS_NOT_FOUND && !file.failure.AnswerLost())
            file.failure.fault = PrintServerFault::NotRead;
    }
    return file;
}

PpdPapers PpdPapersOver(PrintServerExchange& exchange, http_t* http, const char* printer, int numOptions,
                        cups_option_t* options)
{
    PpdPapers papers;
    if (!http)
        return papers;
// PageSize lives only in a queue's PPD; libcups marks its PPD calls as
// deprecated, yet a queue with a PPD reads nothing else.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const PpdFile file = FetchPpd(exchange, http, printer);
    papers.failure = file.failure;
    if (file.path.empty())
        return papers;
    ppd_file_t* ppd = ppdOpenFile(file.path.c_str());
    if (file.fetched)
        ::unlink(file.path.c_str());
    // What came is no PPD (a reply padded or mangled on its way): its
    // papers are unknown, which is not a queue without one.
    if (!ppd) {
        papers.failure.fault = PrintServerFault::NotRead;
        return papers;
    }
    papers.hasPpd = true;
    papers.customSizes = ppd->variable_sizes != 0;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        // The custom size's own entry is not a paper.
        if (std::strcmp(size.name, "Custom") == 0)
            continue;
        papers.sizes.push_back({size.name, size.width, size.length});
    }
    ppdMarkDefaults(ppd);
    if (numOptions > 0)
        cupsMarkOptions(ppd, numOptions, options);
    if (ppd_choice_t* marked = ppdFindMarkedChoice(ppd, "PageSize"))
        papers.defaultName = marked->choice;
    ppdClose(ppd);
#pragma GCC diagnostic pop
    return papers;
}

}  // namespace

JobPrinter ReadJobPrinter(const wxString& printerName)
{
    auto found = std::make_shared<JobPrinter>();
    // A lister of a test's answers in the server's place, on the same thread.
    const PrinterDestinationLister lister = Lister();
    // A copy of its own: the exchange may outlive this call.
    const wxString wanted(printerName.wc_str());
    const bool inTime = AskPrintServer(DefaultPrintServerWait(), [found, lister, wanted](PrintServerExchange& exchange) {
        found->askedFor = wanted;
        http_t* http = lister ? nullptr : exchange.Connect();
        found->printers = lister ? lister() : CupsDestinations(exchange, http, &found->listFailure);
        found->name = ResolvePrinter(found->printers, wanted);
        if (found->name.empty())
            return;
        exchange.Answered();
        if (!http)
            http = exchange.Connect();
        found->papers = PpdPapersOver(exchange, http, found->name.utf8_str().data(), 0, nullptr);
    });
    if (!inTime) {
        JobPrinter unanswered;
        unanswered.answered = false;
        unanswered.askedFor = wanted;
        return unanswered;
    }
    return *found;
}

namespace {

struct SaidNotices {
    std::mutex mutex;
    std::set<wxString> said;
};

SaidNotices& Said()
{
    static SaidNotices notices;
    return notices;
}

}  // namespace

bool PaperNoticeFirstTime(const wxString& notice)
{
    SaidNotices& notices = Said();
    std::lock_guard<std::mutex> lock(notices.mutex);
    // A copy of its own: the caller's string stays the caller's.
    return notices.said.insert(wxString(notice.wc_str())).second;
}

void ForgetPaperNotices()
{
    SaidNotices& notices = Said();
    std::lock_guard<std::mutex> lock(notices.mutex);
    notices.said.clear();
}
