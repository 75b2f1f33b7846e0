/*
 * Holds one replaceable movie opener and falls back to the desktop's default application while it
 * is empty.
 */
#include "camera/movie_commands.h"

#include <wx/utils.h>

namespace {

MovieLauncher& Launcher()
{
    static MovieLauncher launcher;
    return launcher;
}

}  // namespace

void SetMovieLauncher(MovieLauncher launcher)
{
    Launcher() = std::move(launcher);
}

bool LaunchMovie(const wxString& path)
{
    // An empty std::function tests false, so clearing the opener restores the default.
    if (Launcher())
        return Launcher()(path);
    return wxLaunchDefaultApplication(path);
}
