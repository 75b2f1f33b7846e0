// What a body does: commands, property writes and their side effects, shots,
// bulb exposures, bursts, movie mode and recording, the card.
#include "sdk/sim/models.h"
#include "sdk/sim/sim_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

namespace simimpl {

// ----------------------------------------------------------------- clock

static std::tm CameraTm(int64_t offset)
{
    // The body's clock is the host clock shifted by clockOffset seconds, which SetProperty sets
    // from a written time; localtime_r renders it in the host's local time zone.
    std::time_t now = std::time(nullptr) + static_cast<std::time_t>(offset);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

void CameraClock(int64_t offset, EdsTime& out)
{
    // Converts std::tm's years-since-1900 and zero-based month to calendar values; milliseconds
    // are always 0.
    std::tm t = CameraTm(offset);
    out.year = static_cast<EdsUInt32>(t.tm_year + 1900);
    out.month = static_cast<EdsUInt32>(t.tm_mon + 1);
    out.day = static_cast<EdsUInt32>(t.tm_mday);
    out.hour = static_cast<EdsUInt32>(t.tm_hour);
    out.minute = static_cast<EdsUInt32>(t.tm_min);
    out.second = static_cast<EdsUInt32>(t.tm_sec);
    out.milliseconds = 0;
}

uint32_t NowDosTime(int64_t offset)
{
    // Seconds since the epoch plus the offset, cast to 32 bits; NewFile and AddCardFile stamp this
    // on each file's dateTime.
    return static_cast<uint32_t>(std::time(nullptr) + offset);
}

static std::string DateText(int64_t offset)
{
    std::tm t = CameraTm(offset);
    char text[32];
    // Year, month and day joined by colons, then the time; the 32-byte buffer holds the 19
    // characters and the terminator.
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &t);
    return text;
}

// ----------------------------------------------------------------- card

static NodePtr MakeFolder(const std::string& name, const NodePtr& parent)
{
    // The node is marked as on the card; with a parent it is also appended to that parent's
    // children, so the parent's shared_ptr keeps it alive.
    auto n = std::make_shared<Node>();
    n->name = name;
    n->isFolder = true;
    n->onCard = true;
    n->parent = parent;
    if (parent)
        parent->children.push_back(n);
    return n;
}

static NodePtr Child(const NodePtr& parent, const std::string& name)
{
    // Linear scan that returns the first child with exactly this name, compared case-sensitively,
    // or null.
    for (auto& c : parent->children)
        if (c->name == name)
            return c;
    return nullptr;
}

void EnsureCard(Body& b)
{
    // Builds the card tree lazily: volume, then DCIM, then the folder for the current
    // folderNumber, creating only what is missing. After the folder number advances, the new
    // folder is added beside the old ones.
    if (!b.volume) {
        b.volume = MakeFolder("CF", nullptr);
        b.volume->isVolume = true;
    }
    NodePtr dcim = Child(b.volume, "DCIM");
    if (!dcim)
        dcim = MakeFolder("DCIM", b.volume);
    char name[16];
    // Three-digit zero-padded folder number followed by CANON, so folderNumber 100 gives
    // "100CANON"; CurrentFolder and NextFileNumber build the same name.
    std::snprintf(name, sizeof name, "%03dCANON", b.folderNumber);
    if (!Child(dcim, name))
        MakeFolder(name, dcim);
}

NodePtr CurrentFolder(Body& b)
{
    // EnsureCard runs first, so both Child lookups below find a node and the result is not null.
    EnsureCard(b);
    char name[16];
    std::snprintf(name, sizeof name, "%03dCANON", b.folderNumber);
    return Child(Child(b.volume, "DCIM"), name);
}

static int NextFileNumber(Body& b)
{
    // Pre-increments, so the first file after fileNumber 0 gets 1. Past 9999 numbering restarts at
    // 1 in the next folder; at folder 999 the folder stays and numbers restart inside it.
    if (++b.fileNumber > 9999) {
        b.fileNumber = 1;
        if (b.folderNumber < 999)
            ++b.folderNumber;
    }
    // The CurrentFolder property follows the number at once, but the folder node is only created
    // when CurrentFolder or EnsureCard next runs.
    if (Prop* p = b.Find(kEdsPropID_CurrentFolder)) {
        char name[16];
        std::snprintf(name, sizeof name, "%03dCANON", b.folderNumber);
        p->SetStr(name);
    }
    return b.fileNumber;
}

static NodePtr NewFile(Body& b, const std::string& name, SharedBytes bytes, uint32_t format, int group)
{
    // The node is detached, with no parent and not on the card, until PutOnCard. The group is the
    // shot's file number, so all files of one shot share it.
    auto n = std::make_shared<Node>();
    n->name = name;
    n->bytes = std::move(bytes);
    // Null bytes give size 0; MakeMovie sets the size afterwards for a file that has no bytes.
    n->size = n->bytes ? n->bytes->size() : 0;
    n->format = format;
    n->groupID = static_cast<uint32_t>(group);
    n->dateTime = NowDosTime(b.clockOffset);
    return n;
}

static void PutOnCard(Body& b, const NodePtr& n)
{
    // Files always go into the folder for the current folderNumber, which CurrentFolder creates if
    // needed.
    NodePtr folder = CurrentFolder(b);
    n->parent = folder;
    n->onCard = true;
    folder->children.push_back(n);
}

std::vector<std::string> ShotsFolderFiles(const std::string& folder)
{
    std::vector<std::string> files;
    DIR* dir = opendir(folder.c_str());
    // A missing or unreadable folder gives an empty list, which TakeShot treats the same as having
    // no folder.
    if (!dir)
        return files;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        std::string lower;
        for (char c : name)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto ends = [&](const std::string& s) {
            // The name must be strictly longer than the suffix, so an entry named just ".jpg" is
            // skipped.
            return lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
        };
        if (ends(".jpg") || ends(".jpeg"))
            files.push_back(folder + "/" + name);
    }
    closedir(dir);
    // Sorting the full paths makes TakeShot's rotation through shotsIndex follow name order.
    std::sort(files.begin(), files.end());
    return files;
}

// ----------------------------------------------------------------- shots

ShotInfo MakeShotInfo(Body& b, double bulbSeconds)
{
    // Gathers everything a shot file needs from the body's current properties. Absent properties
    // fall back to the defaults passed to Value, and exposure comes out of the mode logic below.
    const Family& f = *b.fam;
    ShotInfo info;
    info.model = b.name;
    info.fam = b.fam;
    info.number = b.shots;
    info.lensPosition = b.lensPosition;
    if (Prop* p = b.Find(kEdsPropID_OwnerName))
        info.owner = p->Str();
    if (Prop* p = b.Find(kEdsPropID_Artist))
        info.artist = p->Str();
    if (Prop* p = b.Find(kEdsPropID_Copyright))
        info.copyright = p->Str();
    info.firmware = f.firmware;
    if (Prop* p = b.Find(kEdsPropID_BodyIDEx)) {
        if (p->type == kEdsDataType_String) {
            // A string body ID is reduced to its digits and kept below 4,000,000,000 so it fits in
            // 32 bits: "A12-34" gives 1234. The modulo only matters past ten digits.
            uint64_t v = 0;
            for (char c : p->Str())
                if (c >= '0' && c <= '9')
                    v = (v * 10 + static_cast<uint64_t>(c - '0')) % 4000000000ull;
            info.serial = static_cast<uint32_t>(v);
        } else {
            info.serial = p->U32();
        }
    }
    info.colorSpace = static_cast<int>(b.Value(kEdsPropID_ColorSpace, 1));

    uint32_t mode = b.Value(kEdsPropID_AEMode);
    int iso = IsoSpeed(b.Value(kEdsPropID_ISOSpeed));
    // ISO speed 0 is treated as auto and exposed as ISO 200.
    bool autoIso = iso == 0;
    if (autoIso)
        iso = 200;
    // A non-positive aperture or time from the lookup falls back to f/8 and 1/125 s.
    double n = AvNumber(b.Value(kEdsPropID_Av));
    if (n <= 0)
        n = 8;
    double t = TvSeconds(b.Value(kEdsPropID_Tv));
    if (t <= 0)
        t = 1 / 125.;
    double comp = CompensationStops(b.Value(kEdsPropID_ExposureCompensation));
    // Exposure relative to 1/125 s at f/8 and ISO 100, which renders the scene as drawn.
    auto factorOf = [](double sec, double num, int speed) {
        // factorOf(1/125, 8, 100) is 1; ISO 400 at f/4 and 1/125 s gives 1 x 4 x 4 = 16 times the
        // base exposure.
        return sec * 125 * (speed / 100.0) * (64 / (num * num));
    };
    double factor = 1;
    // A bulb exposure is chosen by a measured duration, by AE mode 4, or by Tv value 0x0c; without
    // a measured duration it counts as 1 second.
    bool bulb = bulbSeconds > 0 || mode == 4 || b.Value(kEdsPropID_Tv) == 0x0c;
    if (bulb) {
        t = bulbSeconds > 0 ? bulbSeconds : 1;
        factor = factorOf(t, n, iso);
    } else if (mode == 3) {
        factor = factorOf(t, n, iso);
    } else if (mode == 2) {
        factor = std::pow(2, comp);
        t = factor / factorOf(1, n, iso);
    } else if (mode == 1) {
        factor = std::pow(2, comp);
        n = std::sqrt(t * 125 * (iso / 100.0) * 64 / factor);
    } else if (mode == 0 || mode == 5 || mode == 6) {
        factor = std::pow(2, comp);
        t = factor / factorOf(1, n, iso);
    } else {
        t = 1 / 125.;
        n = 8;
        iso = 100;
        comp = 0;
    }
    info.exposure = t;
    info.fNumber = n;
    info.iso = iso;
    info.bias = comp;
    // Clamped to six stops either way, so brightness lies in [1/64, 64].
    info.brightness = std::clamp(factor, 1 / 64.0, 64.0);
    char text[96];
    // Times of 0.3 s or more print in seconds rounded to tenths, so 2.04 gives "2 s". Shorter
    // times print as a rounded reciprocal, so 0.008 gives "1/125 s".
    if (t >= 0.3)
        std::snprintf(text, sizeof text, "%g s  f/%.1f  ISO %d", std::round(t * 10) / 10, n, iso);
    else
        std::snprintf(text, sizeof text, "1/%d s  f/%.1f  ISO %d", static_cast<int>(1 / t + 0.5), n, iso);
    info.exposureText = text;
    if (comp != 0) {
        std::snprintf(text, sizeof text, "  %+.1f EV", comp);
        info.exposureText += text;
    }

    // Image quality: what is recorded and at which size.
    uint32_t q = b.Value(kEdsPropID_ImageQuality);
    // The main type sits in bits 20-23 with its size in bits 24-31; the second image's type is in
    // bits 4-7 with its size in bits 8-15.
    uint32_t mainType = (q >> 20) & 0xF, mainSize = (q >> 24) & 0xFF;
    uint32_t secondType = (q >> 4) & 0xF, secondSize = (q >> 8) & 0xFF;
    // Types 2 and 6 give a raw file. A JPEG is made when the main type is 1, or when a raw shot's
    // second type is 1.
    info.raw = mainType == 2 || mainType == 6;
    info.jpeg = mainType == 1 || (info.raw && secondType == 1);
    // The size code comes from the main image when its type is 1, otherwise from the second; codes
    // not listed keep full scale.
    uint32_t size = mainType == 1 ? mainSize : secondSize;
    double scale = 1;
    switch (size) {
    case 1: scale = 0.7; break;
    case 2: scale = 0.5; break;
    case 5: scale = 0.8; break;
    case 6: scale = 0.6; break;
    case 14: scale = 0.5; break;
    case 15: scale = 0.35; break;
    case 16: scale = 0.25; break;
    default: break;
    }
    const sim::Knobs& k = S().knobs;
    // Raw-only shots use the full knob size; all others are scaled, so a width of 5760 at size
    // code 2 becomes 2880. Neither side goes below 16 pixels.
    info.width = std::max(16, static_cast<int>(k.shotWidth * (info.raw && !info.jpeg ? 1 : scale)));
    info.height = std::max(16, static_cast<int>(k.shotHeight * (info.raw && !info.jpeg ? 1 : scale)));
    info.dateTime = DateText(b.clockOffset);
    info.aeMode = mode;
    info.metering = b.Value(kEdsPropID_MeteringMode, 3);
    info.whiteBalance = static_cast<int32_t>(b.Value(kEdsPropID_WhiteBalance));
    info.colorTemperature = static_cast<int32_t>(b.Value(kEdsPropID_ColorTemperature, 5200));
    info.drive = b.Value(kEdsPropID_DriveMode);
    info.afMode = b.Value(kEdsPropID_AFMode);
    info.pictureStyle = b.Value(kEdsPropID_PictureStyle);
    return info;
}

namespace {

// Holds the bytes of the two files one shot can produce; either may be null when that kind is not
// recorded.
struct ShotFiles {
    SharedBytes jpeg;
    SharedBytes cr2;
};

// The shot files' bytes, read once per file: a camera has its picture ready
// when it announces it, and reading 24 MB from disk on every shot would put
// the simulator's own work on the path the program's speed is measured on. A
// file that changed on disk (size or modification time) is read again; the
// bytes are shared and never written, so a shot may hold them after they
// leave the cache.
class ShotFileCache {
public:
    SharedBytes Read(const std::string& path)
    {
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return nullptr;
        // A camera file is never this large; anything bigger is not a shot.
        if (st.st_size <= 0 || st.st_size >= (256 << 20))
            return nullptr;
        {
            std::lock_guard<std::mutex> lk(m_mu);
            // A hit needs the same path, the same size and the same modification time down to the
            // nanosecond; any change causes a fresh read.
            for (const Entry& e : m_entries) {
                if (e.path == path && e.size == st.st_size && e.mtime == st.st_mtim.tv_sec &&
                    e.mtimeNs == st.st_mtim.tv_nsec)
                    return e.bytes;
            }
        }
        // The read runs without the lock so other lookups are not held up. If two threads read the
        // same file, both read it, and the later insert replaces the earlier entry.
        auto bytes = std::make_shared<Bytes>();
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        bytes->resize(static_cast<size_t>(st.st_size));
        in.read(reinterpret_cast<char*>(bytes->data()), st.st_size);
        if (!in)
            return nullptr;
        Entry entry{path, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, bytes};
        std::lock_guard<std::mutex> lk(m_mu);
        // Only one entry is kept per path, so a changed file replaces its old bytes.
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry& e) { return e.path == path; }),
                        m_entries.end());
        m_entries.push_back(std::move(entry));
        // The oldest go first once the kept files pass the limit.
        size_t total = 0;
        for (const Entry& e : m_entries)
            total += e.bytes->size();
        // Evicts from the front, which holds the oldest insert, while more than 8 files or 256 MiB
        // are held. The last entry, the one just read, is never evicted.
        while (m_entries.size() > 1 && (m_entries.size() > kMaxFiles || total > kMaxBytes)) {
            total -= m_entries.front().bytes->size();
            m_entries.erase(m_entries.begin());
        }
        return bytes;
    }

private:
    static const size_t kMaxFiles = 8;
    static const size_t kMaxBytes = size_t(256) << 20;

    // One cached file, together with the stat fields it was read under.
    struct Entry {
        std::string path;
        off_t size;
        time_t mtime;
        long mtimeNs;
        SharedBytes bytes;
    };
    std::mutex m_mu;
    std::vector<Entry> m_entries;
};

ShotFileCache& SharedShotFiles()
{
    // Never destroyed: scheduled shots may still read it while the process ends.
    static ShotFileCache* cache = new ShotFileCache();
    // One process-wide cache shared by every body; MakeFiles reaches it from scheduled tasks as
    // well as directly.
    return *cache;
}

ShotFiles MakeFiles(const ShotInfo& info)
{
    // Uses the bytes of the chosen folder file when one was picked and is readable, and a
    // generated JPEG otherwise. A raw file is built from that JPEG, and the JPEG is kept only when
    // the quality setting records one.
    ShotFiles files;
    SharedBytes jpeg;
    if (!info.shotsFile.empty())
        jpeg = SharedShotFiles().Read(info.shotsFile);
    if (!jpeg || jpeg->empty())
        jpeg = std::make_shared<Bytes>(MakeShotJpeg(info));
    if (info.raw)
        files.cr2 = std::make_shared<Bytes>(MakeCr2(info, *jpeg));
    if (info.jpeg)
        files.jpeg = jpeg;
    return files;
}

void AddShotFiles(const BodyPtr& b, const ShotInfo& info, const ShotFiles& files, bool toCard,
                  bool toHost)
{
    // A body detached before delayed files arrive receives none.
    if (!b->attached)
        return;
    char base[16];
    // The prefix is "_MG_" when colorSpace is 2 and "IMG_" otherwise. The number is the last four
    // digits of the file number, so folder 100, number 42 (1000042) gives "IMG_0042".
    std::snprintf(base, sizeof base, "%s%04d", info.colorSpace == 2 ? "_MG_" : "IMG_",
                  info.fileNumber % 10000);
    auto deliver = [&](const std::string& name, const SharedBytes& bytes, uint32_t format) {
        if (!bytes)
            return;
        NodePtr n = NewFile(*b, name, bytes, format, info.fileNumber);
        // The card is checked at delivery time, so a card removed after the shot loses the card
        // copy, while the host transfer still goes out.
        if (toCard && b->cardPresent) {
            PutOnCard(*b, n);
            PostObject(b, kEdsObjectEvent_DirItemCreated, n);
        }
        if (toHost)
            PostObject(b, kEdsObjectEvent_DirItemRequestTransfer, n);
    };
    // jpegFirst decides whose events come first; deliver skips a null file.
    if (S().knobs.jpegFirst) {
        deliver(std::string(base) + ".JPG", files.jpeg, 0x3801);
        deliver(std::string(base) + ".CR2", files.cr2, 0xB103);
    } else {
        deliver(std::string(base) + ".CR2", files.cr2, 0xB103);
        deliver(std::string(base) + ".JPG", files.jpeg, 0x3801);
    }
}

bool BulbMode(Body& b)
{
    // Bulb counts as on when AE mode is 4 or Tv is 0x0c; MakeShotInfo uses the same test plus a
    // measured duration.
    return b.Value(kEdsPropID_AEMode) == 4 || b.Value(kEdsPropID_Tv) == 0x0c;
}

bool ContinuousDrive(Body& b)
{
    uint32_t d = b.Value(kEdsPropID_DriveMode);
    // Drive values that keep shooting while the button is held; SendCommand starts a burst only
    // for these.
    return d == 1 || d == 4 || d == 5 || d == 0x12 || d == 0x14;
}

std::chrono::milliseconds SelfTimer(Body& b)
{
    // Extra delay added to a scheduled shot: 10 s for drive 0x10 or 7, 2 s for 0x11, and none
    // otherwise.
    uint32_t d = b.Value(kEdsPropID_DriveMode);
    if (d == 0x10 || d == 7)
        return std::chrono::milliseconds(10000);
    if (d == 0x11)
        return std::chrono::milliseconds(2000);
    return std::chrono::milliseconds(0);
}

}  // namespace

// Fires one exposure; the files follow after the shot delay (at once in
// deterministic mode).
static EdsError TakeShot(const BodyPtr& b, double bulbSeconds)
{
    Sim& s = S();
    uint32_t saveTo = b->Value(kEdsPropID_SaveTo, kEdsSaveTo_Camera);
    // Bit 0 of SaveTo sends the files to the card and bit 1 to the host, and both may be set. A
    // card is required only when bit 0 is set.
    bool toCard = (saveTo & 1) != 0, toHost = (saveTo & 2) != 0;
    if (toCard && !b->cardPresent)
        return EDS_ERR_TAKE_PICTURE_NO_CARD_NG;
    // The counter and lens history are updated before MakeShotInfo, so info.number is this shot's
    // count.
    ++b->shots;
    b->lensAtShots.push_back(b->lensPosition);
    ShotInfo info = MakeShotInfo(*b, bulbSeconds);
    // The file number is fixed when the shutter fires, so shots waiting behind a delay keep their
    // order.
    int number = NextFileNumber(*b);
    info.fileNumber = b->folderNumber * 10000 + number;
    if (!s.knobs.shotsFolder.empty()) {
        std::vector<std::string> files = ShotsFolderFiles(s.knobs.shotsFolder);
        if (!files.empty())
            info.shotsFile = files[s.shotsIndex++ % files.size()];
    }
    // Deterministic mode writes the files immediately, with no shot delay and no self-timer.
    if (s.deterministic) {
        AddShotFiles(b, info, MakeFiles(info), toCard, toHost);
        return EDS_ERR_OK;
    }
    // A Reset bumps the generation and a failed shot bumps shotsFailed; either one makes the
    // pending task drop its files.
    uint64_t generation = s.generation;
    const uint64_t failedBefore = b->shotsFailed;
    Schedule(s.knobs.shotDelay + SelfTimer(*b), [b, info, toCard, toHost, generation, failedBefore] {
        // Files are built before taking the lock, since this may read from disk or encode a
        // picture.
        ShotFiles files = MakeFiles(info);
        std::lock_guard<std::mutex> lk(S().mu);
        if (S().generation == generation && b->shotsFailed == failedBefore)
            AddShotFiles(b, info, files, toCard, toHost);
    });
    return EDS_ERR_OK;
}

// ----------------------------------------------------------------- bulb, burst

static void BulbTick(const BodyPtr& b, uint64_t token, uint32_t n)
{
    std::lock_guard<std::mutex> lk(S().mu);
    // Runs under the shared lock. A later bulb gets a new token, so the ticks of an ended bulb
    // stop here.
    if (!b->bulbActive || b->bulbToken != token)
        return;
    // n counts the ticks since the bulb started, starting at 1.
    PostState(b, kEdsStateEvent_BulbExposureTime, n);
    Schedule(S().knobs.bulbTick, [b, token, n] { BulbTick(b, token, n + 1); }, false);
}

static void StartBulb(const BodyPtr& b, bool byPress)
{
    b->bulbActive = true;
    b->bulbByPress = byPress;
    b->bulbStart = Clock::now();
    // Tokens come from one counter shared with bursts, so every bulb and every burst has its own.
    uint64_t token = ++S().tokens;
    b->bulbToken = token;
    Schedule(S().knobs.bulbTick, [b, token] { BulbTick(b, token, 1); }, false);
}

void EndBulb(const BodyPtr& b)
{
    if (!b->bulbActive)
        return;
    // Clearing the active flag and the token first stops BulbTick before the shot is taken.
    b->bulbActive = false;
    b->bulbToken = 0;
    // Duration is measured in ticks, at least 1, with the tick length floored at 1 ms. A 1000 ms
    // tick held for 3400 ms gives a 3-second exposure.
    double tick = std::max<double>(1, static_cast<double>(S().knobs.bulbTick.count()));
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - b->bulbStart).count();
    TakeShot(b, std::max(1.0, std::round(ms / tick)));
}

static void BurstShot(const BodyPtr& b, uint64_t token)
{
    std::lock_guard<std::mutex> lk(S().mu);
    // The burst continues only while the same full press holds and the camera is attached with a
    // session open; a failed shot ends it.
    if (b->burstToken != token || b->shutter != 3 || !b->attached || !b->session)
        return;
    if (TakeShot(b, 0) != EDS_ERR_OK)
        return;
    Schedule(S().knobs.burstInterval, [b, token] { BurstShot(b, token); }, false);
}

void ReleaseShutterHold(const BodyPtr& b)
{
    // Zeroing the token stops any pending BurstShot. Only a bulb started by the press ends here;
    // one started by BulbStart keeps running.
    b->burstToken = 0;
    if (b->bulbActive && b->bulbByPress)
        EndBulb(b);
    b->shutter = 0;
}

// ----------------------------------------------------------------- movies

static void SetAndPost(const BodyPtr& b, uint32_t id, uint32_t value)
{
    Prop* p = b->Find(id);
    // A missing property or an unchanged value posts nothing.
    if (!p || p->U32() == value)
        return;
    p->SetU32(value);
    PostProperty(b, kEdsPropertyEvent_PropertyChanged, id);
}

static void EnterMovieMode(const BodyPtr& b)
{
    if (b->movieMode)
        return;
    b->movieMode = true;
    // Evf_Mode 2 goes with movie mode; LeaveMovieMode sets it back to 1.
    SetAndPost(b, kEdsPropID_Evf_Mode, 2);
    // The stills/movie switch is a lever on the body (sim::SetPropertyValue
    // moves it); movie mode entered from the computer leaves it where it is.
}

static std::string MakeMovie(const BodyPtr& b, uint64_t bytes)
{
    // Writes to the card whether or not cardPresent is set; callers that need a card check for it
    // themselves.
    EnsureCard(*b);
    int number = NextFileNumber(*b);
    ++b->shots;
    ShotInfo info = MakeShotInfo(*b, 0);
    info.fileNumber = b->folderNumber * 10000 + number;
    char base[16];
    std::snprintf(base, sizeof base, "MVI_%04d", number);
    auto thm = std::make_shared<Bytes>(MakeMovieThumbnail(info));
    // The movie node carries no bytes. It is marked generated, with a seed from the file number
    // and body id, and its size is the requested byte count; its thumbnail bytes are shared with
    // the .THM file.
    NodePtr mov = NewFile(*b, std::string(base) + ".MOV", nullptr, 0xB982, info.fileNumber);
    mov->generated = true;
    mov->seed = static_cast<uint64_t>(info.fileNumber) * 7919u + static_cast<uint64_t>(b->id);
    mov->size = bytes;
    mov->thumbnail = thm;
    NodePtr thmNode = NewFile(*b, std::string(base) + ".THM", thm, 0x3801, info.fileNumber);
    PutOnCard(*b, mov);
    PutOnCard(*b, thmNode);
    PostObject(b, kEdsObjectEvent_DirItemCreated, mov);
    PostObject(b, kEdsObjectEvent_DirItemCreated, thmNode);
    return mov->name;
}

std::string StopRecording(const BodyPtr& b, uint64_t bytes)
{
    // When not recording, this returns an empty name and makes no file.
    if (!b->recording)
        return std::string();
    b->recording = false;
    // Record is cleared first, so its change event precedes the new files' events.
    SetAndPost(b, kEdsPropID_Record, 0);
    return MakeMovie(b, bytes);
}

static void LeaveMovieMode(const BodyPtr& b)
{
    // A running recording ends with a movie of knobs.movieBytes before the mode check, so it stops
    // even when movieMode is already off.
    if (b->recording)
        StopRecording(b, S().knobs.movieBytes);
    if (!b->movieMode)
        return;
    b->movieMode = false;
    // Evf_Mode is reset only if it is still 2; a mode changed in the meantime is left alone.
    if (b->Value(kEdsPropID_Evf_Mode) == 2)
        SetAndPost(b, kEdsPropID_Evf_Mode, 1);
}

std::string RecordMovieNow(const BodyPtr& b, uint64_t bytes)
{
    // Makes a movie file at once, without touching the recording state.
    return MakeMovie(b, bytes);
}

// ----------------------------------------------------------------- commands

EdsError SendCommand(const BodyPtr& b, uint32_t cmd, int32_t param)
{
    const Family& f = *b->fam;
    switch (cmd) {
    case kEdsCameraCommand_TakePicture:
        // A running bulb, however it was started, blocks a plain shot.
        if (b->bulbActive)
            return EDS_ERR_DEVICE_BUSY;
        return TakeShot(b, 0);
    case kEdsCameraCommand_ExtendShutDownTimer:
        return EDS_ERR_OK;
    case kEdsCameraCommand_BulbStart:
        if (!f.evf)
            return EDS_ERR_NOT_SUPPORTED;
        if (!BulbMode(*b))
            return EDS_ERR_INVALID_PARAMETER;
        if (b->bulbActive)
            return EDS_ERR_DEVICE_BUSY;
        // The card is checked only when SaveTo bit 0 is set; an absent SaveTo counts as 1 here.
        if (b->Value(kEdsPropID_SaveTo, 1) & 1 && !b->cardPresent)
            return EDS_ERR_TAKE_PICTURE_NO_CARD_NG;
        StartBulb(b, false);
        return EDS_ERR_OK;
    case kEdsCameraCommand_BulbEnd:
        if (!f.evf)
            return EDS_ERR_NOT_SUPPORTED;
        EndBulb(b);
        return EDS_ERR_OK;
    case kEdsCameraCommand_PressShutterButton: {
        if (!f.pressShutter)
            return EDS_ERR_NOT_SUPPORTED;
        uint32_t state = static_cast<uint32_t>(param);
        // OFF ends any burst and any press-started bulb, and leaves the shutter at 0.
        if (state == kEdsCameraCommand_ShutterButton_OFF) {
            ReleaseShutterHold(b);
            return EDS_ERR_OK;
        }
        if (state == kEdsCameraCommand_ShutterButton_Halfway ||
            state == kEdsCameraCommand_ShutterButton_Halfway_NonAF) {
            // From a full press this lets go of it, as on the body: a burst
            // and a held bulb exposure end, focus stays.
            if (b->shutter == 3)
                ReleaseShutterHold(b);
            b->shutter = 1;
            return EDS_ERR_OK;
        }
        if (state != kEdsCameraCommand_ShutterButton_Completely &&
            state != kEdsCameraCommand_ShutterButton_Completely_NonAF)
            return EDS_ERR_INVALID_PARAMETER;
        // Repeated full presses do nothing until the button is released or brought back halfway.
        if (b->shutter == 3)
            return EDS_ERR_OK;  // still held from the last press
        if (BulbMode(*b)) {
            if (b->bulbActive)
                return EDS_ERR_DEVICE_BUSY;
            if (b->Value(kEdsPropID_SaveTo, 1) & 1 && !b->cardPresent)
                return EDS_ERR_TAKE_PICTURE_NO_CARD_NG;
            // In bulb mode a full press starts an exposure that ends when the press is let go.
            StartBulb(b, true);
            b->shutter = 3;
            return EDS_ERR_OK;
        }
        // A failed shot leaves the shutter state unchanged.
        if (EdsError e = TakeShot(b, 0))
            return e;
        b->shutter = 3;
        // Continuous drive fires further shots every burstInterval; the first shot of the burst is
        // the one just taken.
        if (ContinuousDrive(*b)) {
            uint64_t token = ++S().tokens;
            b->burstToken = token;
            Schedule(S().knobs.burstInterval, [b, token] { BurstShot(b, token); }, false);
        }
        return EDS_ERR_OK;
    }
    case kEdsCameraCommand_DoEvfAf:
        if (!f.evfAfCommand)
            return EDS_ERR_NOT_SUPPORTED;
        return param == 0 || param == 1 ? EDS_ERR_OK : EDS_ERR_INVALID_PARAMETER;
    case kEdsCameraCommand_DriveLensEvf: {
        if (!f.evf)
            return EDS_ERR_NOT_SUPPORTED;
        // Driving the lens needs bit 0 or bit 1 of Evf_OutputDevice to be set.
        if (!(b->Value(kEdsPropID_Evf_OutputDevice) & 3u))
            return EDS_ERR_DEVICE_BUSY;
        uint32_t step = static_cast<uint32_t>(param);
        // The low two bits pick a step of 1, 5 or 25; bit 15 moves up, otherwise down, and any
        // other bit is rejected. So 0x8002 moves +5 and 0x0003 moves -25, clamped to 0..1000.
        int size = (step & 3) == 1 ? 1 : (step & 3) == 2 ? 5 : (step & 3) == 3 ? 25 : 0;
        if (!size || (step & ~0x8003u))
            return EDS_ERR_INVALID_PARAMETER;
        b->lensPosition = std::clamp(b->lensPosition + ((step & 0x8000) ? size : -size), 0, 1000);
        return EDS_ERR_OK;
    }
    case kEdsCameraCommand_DoClickWBEvf:
        return f.evf ? EDS_ERR_OK : EDS_ERR_NOT_SUPPORTED;
    case kEdsCameraCommand_MovieSelectSwON:
        // Model E500D rejects both movie switch commands even though its family has video.
        if (!f.video || f.model == Model::E500D)
            return EDS_ERR_NOT_SUPPORTED;
        if (!b->cardPresent)
            return EDS_ERR_TAKE_PICTURE_NO_CARD_NG;
        EnterMovieMode(b);
        return EDS_ERR_OK;
    case kEdsCameraCommand_MovieSelectSwOFF:
        if (!f.video || f.model == Model::E500D)
            return EDS_ERR_NOT_SUPPORTED;
        LeaveMovieMode(b);
        return EDS_ERR_OK;
    case kEdsCameraCommand_EvfStart:
        if (!f.evf)
            return EDS_ERR_NOT_SUPPORTED;
        // Evf_Mode 0 gives busy; any other mode succeeds.
        return b->Value(kEdsPropID_Evf_Mode) == 0 ? EDS_ERR_DEVICE_BUSY : EDS_ERR_OK;
    default:
        return EDS_ERR_NOT_SUPPORTED;
    }
}

// ----------------------------------------------------------------- properties

static bool Allowed(const Prop& p, uint32_t v)
{
    // A property without checking accepts any value. Otherwise the value, read as signed, must
    // appear in allowed.
    return !p.checked ||
           std::find(p.allowed.begin(), p.allowed.end(), static_cast<int32_t>(v)) != p.allowed.end();
}

EdsError SetProperty(const BodyPtr& b, uint32_t id, int32_t param, uint32_t size, const void* data)
{
    // The lookup includes param, so per-index entries such as custom functions are kept separate.
    Prop* p = b->Find(id, param);
    if (!p)
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    if (!p->writable)
        return EDS_ERR_NOT_SUPPORTED;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    Bytes value;
    switch (p->type) {
    case kEdsDataType_String: {
        // A string must be non-empty, within maxSize when one is set, and contain a NUL. Only the
        // bytes up to and including the first NUL are stored, so "ab\0cd" keeps three bytes.
        if (size == 0 || (p->maxSize && size > p->maxSize))
            return EDS_ERR_INVALID_LENGTH;
        const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(bytes, 0, size));
        if (!nul)
            return EDS_ERR_INVALID_LENGTH;
        value.assign(bytes, nul + 1);
        break;
    }
    case kEdsDataType_Time: {
        if (size != sizeof(EdsTime))
            return EDS_ERR_INVALID_LENGTH;
        EdsTime t;
        std::memcpy(&t, data, sizeof t);
        // Each field is range-checked on its own before mktime works from them.
        if (t.year < 1970 || t.year > 2100 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
            t.hour > 23 || t.minute > 59 || t.second > 59)
            return EDS_ERR_INVALID_PARAMETER;
        std::tm tm{};
        tm.tm_year = static_cast<int>(t.year) - 1900;
        tm.tm_mon = static_cast<int>(t.month) - 1;
        tm.tm_mday = static_cast<int>(t.day);
        tm.tm_hour = static_cast<int>(t.hour);
        tm.tm_min = static_cast<int>(t.minute);
        tm.tm_sec = static_cast<int>(t.second);
        // -1 lets mktime decide daylight saving for the local time zone.
        tm.tm_isdst = -1;
        // Later reads of the clock then show the written time moving on from now.
        b->clockOffset = static_cast<int64_t>(std::mktime(&tm)) - static_cast<int64_t>(std::time(nullptr));
        value.assign(bytes, bytes + size);
        break;
    }
    default: {
        // Fixed-size values must match the stored length exactly.
        if (size != p->data.size())
            return EDS_ERR_INVALID_LENGTH;
        value.assign(bytes, bytes + size);
        if (size == 4 && (p->type == kEdsDataType_UInt32 || p->type == kEdsDataType_Int32)) {
            uint32_t v;
            std::memcpy(&v, bytes, 4);
            // Only the main entry (param 0) is clamped. The clamped value is what gets stored, and
            // it, not the raw value, is checked against allowed.
            if (param == 0) {
                v = ClampedWrite(*b, id, v);
                std::memcpy(value.data(), &v, 4);
            }
            if (!Allowed(*p, v))
                return EDS_ERR_INVALID_PARAMETER;
        }
        if (id == kEdsPropID_WhiteBalanceShift && size == 8) {
            int32_t v[2];
            std::memcpy(v, bytes, 8);
            if (v[0] < -9 || v[0] > 9 || v[1] < -9 || v[1] > 9)
                return EDS_ERR_INVALID_PARAMETER;
        }
        if (id == kEdsPropID_Evf_ZoomPosition && size == 8) {
            int32_t v[2];
            std::memcpy(v, bytes, 8);
            int sw, sh;
            FamilySensor(b->fam, sw, sh);
            // The corner must leave room for a window one fifth of the sensor in size, so a sensor
            // 5000 wide allows x from 0 to 4000.
            if (v[0] < 0 || v[1] < 0 || v[0] > sw - sw / 5 || v[1] > sh - sh / 5)
                return EDS_ERR_INVALID_PARAMETER;
        }
        break;
    }
    }
    // Starting a recording (value 4) needs movie mode or AE mode 20, and a card.
    if (id == kEdsPropID_Record && param == 0) {
        uint32_t v;
        std::memcpy(&v, bytes, 4);
        bool movie = b->movieMode || b->Value(kEdsPropID_AEMode) == 20;
        if (v == 4 && (!movie || !b->cardPresent))
            return EDS_ERR_DEVICE_BUSY;
    }
    // Read before the overwrite so that side effects can compare the old and new values.
    uint32_t old = p->U32();
    p->data = std::move(value);
    // The change event is posted before the side effects, so their events follow it.
    PostProperty(b, kEdsPropertyEvent_PropertyChanged, id, static_cast<uint32_t>(param));
    AfterPropertyWrite(b, id, param, old);
    return EDS_ERR_OK;
}

void AfterPropertyWrite(const BodyPtr& b, uint32_t id, int32_t param, uint32_t old)
{
    // Side effects apply only to param 0 entries.
    if (param != 0)
        return;
    uint32_t now = b->Value(id);
    switch (id) {
    case kEdsPropID_AEModeSelect:
        // Select is mirrored into AEMode, and AEMode's own side effects then run with the previous
        // mode. The AEMode case writes select back without recursing, so the chain stops there.
        if (Prop* mode = b->Find(kEdsPropID_AEMode)) {
            uint32_t before = mode->U32();
            if (before != now) {
                mode->SetU32(now);
                PostProperty(b, kEdsPropertyEvent_PropertyChanged, kEdsPropID_AEMode);
                AfterPropertyWrite(b, kEdsPropID_AEMode, 0, before);
            }
        }
        break;
    case kEdsPropID_AEMode:
        if (Prop* select = b->Find(kEdsPropID_AEModeSelect))
            select->SetU32(now);
        UpdateModeDescs(b, true);
        // For video families, entering mode 20 enters movie mode and leaving mode 20 leaves it.
        if (b->fam->video) {
            if (now == 20)
                EnterMovieMode(b);
            else if (old == 20)
                LeaveMovieMode(b);
        }
        break;
    case kEdsPropID_Evf_Mode:
        // Entering needs a video family; leaving happens for any family.
        if (now == 2 && old != 2 && b->fam->video)
            EnterMovieMode(b);
        else if (old == 2 && now != 2)
            LeaveMovieMode(b);
        break;
    case kEdsPropID_Vendor_MovieSwitch:
        // Any value other than 1 leaves movie mode.
        if (now == 1)
            EnterMovieMode(b);
        else
            LeaveMovieMode(b);
        break;
    case kEdsPropID_Record:
        // Writing 4 starts the recording clock, and writing 0 while recording produces the movie
        // file; other values change nothing here.
        if (now == 4 && !b->recording) {
            b->recording = true;
            b->recordStart = Clock::now();
        } else if (now == 0 && b->recording) {
            StopRecording(b, S().knobs.movieBytes);
        }
        break;
    default:
        break;
    }
}

}  // namespace simimpl
