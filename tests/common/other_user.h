// Running part of a test as a user without root's rights: root reads a file
// of mode 000, so a test of what an unreadable file does needs another user
// when the suite runs as root.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` with the rights of an ordinary user: in this process when it
// is not root; as root in a child process that has become "nobody", whose
// failures are printed as they happen and fail the calling test. What
// `body` reaches must be open to that user (a folder of mode 0755, say).
inline void RunAsOrdinaryUser(const std::function<void()>& body)
{
    if (geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        int code = 3;
        if (setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0
            && setresuid(uid, uid, uid) == 0) {
            body();
            code = ::testing::Test::HasFailure() ? 1 : 0;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        // No exit handlers: they belong to the parent's test run.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the run as another user ended with status " << status;
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not become user " << uid;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run as user " << uid << " failed (see above)";
}
