// The toolkit's critical messages of one GLib log domain ("Gdk", "Gtk"),
// caught while an object of this class lives instead of going to stderr, for
// a test to look at. The tests build without the toolkit's headers; GLib's
// calls are found in the library the program has loaded. GUI thread.
#pragma once

#include <dlfcn.h>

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
    }
    ~ToolkitCriticals()
    {
        using RemoveHandler = void (*)(const char*, unsigned);
        const auto remove = reinterpret_cast<RemoveHandler>(dlsym(RTLD_DEFAULT, "g_log_remove_handler"));
        if (remove && m_id)
            remove(m_domain.c_str(), m_id);
    }
    ToolkitCriticals(const ToolkitCriticals&) = delete;
    ToolkitCriticals& operator=(const ToolkitCriticals&) = delete;

    // False where GLib's calls were not found: nothing is caught then.
    bool Watching() const { return m_id != 0; }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    using Handler = void (*)(const char*, int, const char*, void*);
    // GLib's log level flags, fixed numbers of its interface.
    static constexpr int kRecursion = 1 << 0;
    static constexpr int kFatal = 1 << 1;
    static constexpr int kCritical = 1 << 3;

    static void Log(const char* /*domain*/, int /*level*/, const char* message, void* data)
    {
        static_cast<ToolkitCriticals*>(data)->m_messages.push_back(message ? message : "");
    }

    std::string m_domain;
    unsigned m_id = 0;
    std::vector<std::string> m_messages;
};
