#pragma once
// Another user of the machine, for tests of what a save lets others see: nobody, reached
// from root by a child process that drops every right before it looks. Header only, so
// that engine and window tests share it.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace horodisk::test {

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string missing;  // why there is none, or ""
};

// nobody, when this process may become nobody (as root only).
inline OtherUser Nobody() {
    OtherUser u;
#if defined(__EMSCRIPTEN__)
    u.missing = "the browser's file system has no other users";
    return u;
#endif
    const passwd* pw = ::getpwnam("nobody");
    if (::geteuid() != 0)
        u.missing = "these tests need root, to act as the user nobody beside it";
    else if (!pw)
        u.missing = "there is no user nobody";
    else
        u.uid = pw->pw_uid, u.gid = pw->pw_gid;
    return u;
}

// In a child process: becomes u for good; false when the system refused.
inline bool BecomeUser(const OtherUser& u) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(u.gid) == 0 && ::setuid(u.uid) == 0 &&
           ::geteuid() == u.uid;
}

// A folder under /tmp that every user may list and enter (as a shared folder is), whatever
// folder the tests themselves run in; removed with what it holds.
class SharedFolder {
  public:
    SharedFolder() {
        std::string templ = "/tmp/horodisk-shared-XXXXXX";
        if (::mkdtemp(templ.data())) path_ = templ;
        if (!path_.empty()) ::chmod(path_.c_str(), 0755);
    }
    ~SharedFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A process as another user that, until Stop, lists a folder over and over and opens and
// reads every file in it that it can, as someone waiting for a save's temporary file would.
class Snooper {
  public:
    struct Seen {
        long listings = 0;
        long temporaries = 0;  // times a name other than the target's was listed
        long opened = 0;       // files it could open
        long bytes = 0;        // bytes it read from them
        bool ran = false;      // it ran as the other user
    };

    // target: the file being replaced, in folder; every other name there is a temporary.
    Snooper(const OtherUser& u, const std::filesystem::path& target) {
        const std::filesystem::path folder = target.parent_path();
        const std::string name = target.filename();
        if (::pipe(stop_) != 0 || ::pipe(result_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) {
            ::close(stop_[0]);
            ::close(result_[1]);
            // It has dropped its rights and looked once before the caller goes on.
            started_ = ::read(result_[0], &ready_, 1) == 1 && ready_ == 'r';
            return;
        }
        ::close(stop_[1]);
        ::close(result_[0]);
        Seen seen;
        seen.ran = BecomeUser(u);
        if (!seen.ran) {
            if (::write(result_[1], "f", 1) != 1) ::_exit(1);
            Report(seen);
        }
        Look(folder, name, seen);
        const char r = 'r';
        if (::write(result_[1], &r, 1) != 1) ::_exit(1);
        pollfd stop{stop_[0], POLLIN, 0};
        while (::poll(&stop, 1, 0) == 0) Look(folder, name, seen);
        Report(seen);
    }
    ~Snooper() {
        if (pid_ > 0) Stop();
    }
    Snooper(const Snooper&) = delete;
    Snooper& operator=(const Snooper&) = delete;

    bool Started() const { return started_; }

    Seen Stop() {
        Seen seen;
        if (pid_ <= 0) return seen;
        if (::write(stop_[1], "s", 1) == 1 &&
            ::read(result_[0], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen))
            seen = Seen{};
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        ::close(stop_[1]);
        ::close(result_[0]);
        return seen;
    }

  private:
    static void Look(const std::filesystem::path& folder, const std::string& target, Seen& seen) {
        DIR* d = ::opendir(folder.c_str());
        if (!d) return;
        ++seen.listings;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            if (name != target) ++seen.temporaries;
            const int fd = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            ++seen.opened;
            // A file being written may have nothing in it yet: read it to its end a while.
            char buf[4096];
            for (int round = 0; round < 50; ++round) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0) seen.bytes += n;
                if (n <= 0) ::usleep(100);
            }
            ::close(fd);
        }
        ::closedir(d);
    }
    void Report(const Seen& seen) {
        if (::write(result_[1], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen))
            ::_exit(1);
        ::_exit(0);
    }

    int stop_[2] = {-1, -1}, result_[2] = {-1, -1};
    pid_t pid_ = -1;
    char ready_ = 0;
    bool started_ = false;
};

}  // namespace horodisk::test
