// The toolkit's critical messages of one GLib log domain ("Gdk", "Gtk"),
// caught while an object of this class lives instead of going to stderr, for
// a test to look at. A failed check (g_return_if_fail) comes through the
// domain's log handler; GTK's own critical messages (g_critical, "...
// assertion 'size >= 0' failed in GtkScrollbar") are structured ones, which
// no log handler sees: they come through the process's one log writer, which
// the first object installs and which writes every message no object
// catches as GLib's own writer would. The tests build without the toolkit's
// headers; GLib's calls are found in the library the program has loaded.
// Objects live on the GUI thread; messages may come from any thread.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

class ToolkitCriticals {
public:
    explicit ToolkitCriticals(const char* domain) : m_domain(domain)
    {
        using SetHandler = unsigned (*)(const char*, int, Handler, void*);
        const auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "g_log_set_handler"));
        if (set)
            m_id = set(m_domain.c_str(), kCritical | kFatal | kRecursion, &ToolkitCriticals::Log, this);
        m_writing = InstallWriter();
        const std::lock_guard<std::mutex> lock(Lock());
        Watchers().push_back(this);
    }
    ~ToolkitCriticals()
    {
        {
            const std::lock_guard<std::mutex> lock(Lock());
            auto& watchers = Watchers();
            watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
        }
        using RemoveHandler = void (*)(const char*, unsigned);
        const auto remove = reinterpret_cast<RemoveHandler>(dlsym(RTLD_DEFAULT, "g_log_remove_handler"));
        if (remove && m_id)
            remove(m_domain.c_str(), m_id);
    }
    ToolkitCriticals(const ToolkitCriticals&) = delete;
    ToolkitCriticals& operator=(const ToolkitCriticals&) = delete;

    // False where GLib's calls were not found: nothing is caught then.
    bool Watching() const { return m_id != 0 && m_writing; }
    std::vector<std::string> Messages() const
    {
        const std::lock_guard<std::mutex> lock(Lock());
        return m_messages;
    }

private:
    using Handler = void (*)(const char*, int, const char*, void*);
    // GLogField's layout.
    struct Field {
        const char* key;
        const void* value;
        long length;
    };
    using Writer = int (*)(int, const Field*, unsigned long, void*);
    // GLib's log level flags and writer answers, fixed numbers of its interface.
    static constexpr int kRecursion = 1 << 0;
    static constexpr int kFatal = 1 << 1;
    static constexpr int kCritical = 1 << 3;
    static constexpr int kHandled = 1;  // G_LOG_WRITER_HANDLED

    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<ToolkitCriticals*>& Watchers()
    {
        static std::vector<ToolkitCriticals*> watchers;
        return watchers;
    }
    static Writer& DefaultWriter()
    {
        static Writer writer = nullptr;
        return writer;
    }

    // Once per process: GLib takes a second writer for a fatal error.
    static bool InstallWriter()
    {
        static const bool installed = [] {
            using SetWriter = void (*)(Writer, void*, void (*)(void*));
            const auto set = reinterpret_cast<SetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
            DefaultWriter() = reinterpret_cast<Writer>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
            if (!set || !DefaultWriter())
                return false;
            set(&ToolkitCriticals::Write, nullptr, nullptr);
            return true;
        }();
        return installed;
    }

    static void Log(const char* /*domain*/, int /*level*/, const char* message, void* data)
    {
        auto* self = static_cast<ToolkitCriticals*>(data);
        const std::lock_guard<std::mutex> lock(Lock());
        self->m_messages.push_back(message ? message : "");
    }

    static int Write(int level, const Field* fields, unsigned long count, void* data)
    {
        if (level & kCritical) {
            const char* domain = "";
            const char* message = "";
            for (unsigned long i = 0; i < count; ++i) {
                // Both are nul-terminated strings (length -1) as GLib sets them.
                if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
                    domain = static_cast<const char*>(fields[i].value);
                else if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
                    message = static_cast<const char*>(fields[i].value);
            }
            bool caught = false;
            const std::lock_guard<std::mutex> lock(Lock());
            for (ToolkitCriticals* watcher : Watchers()) {
                if (watcher->m_domain == domain) {
                    watcher->m_messages.push_back(message);
                    caught = true;
                }
            }
            if (caught)
                return kHandled;
        }
        return DefaultWriter()(level, fields, count, data);
    }

    std::string m_domain;
    unsigned m_id = 0;
    bool m_writing = false;
    std::vector<std::string> m_messages;
};
