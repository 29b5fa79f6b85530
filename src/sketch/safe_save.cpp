#include "sketch/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <utility>

namespace horodisk {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it calls the chain a loop.
constexpr int kMaxLinks = 40;
constexpr std::size_t kHexDigits = 8;
constexpr std::string_view kTempEnd = ".tmp";

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Close();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~Fd() { Close(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// The file a path names once every symbolic link on its last component is followed;
// a dangling link gives the path it points to. nullopt for a loop.
std::optional<fs::path> FollowLinks(fs::path p) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return std::nullopt;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return std::nullopt;
}

std::string TempName(const std::string& base, std::uint32_t salt) {
    static const char* const kHex = "0123456789abcdef";
    std::string name = "." + base + ".";
    for (std::size_t k = 0; k < kHexDigits; ++k) name += kHex[(salt >> (4 * k)) & 0xF];
    name += kTempEnd;
    return name;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The part NAME of ".NAME.XXXXXXXX.tmp", or "" when fileName is no temporary name.
std::string_view TempBase(std::string_view n) {
    const std::size_t tail = 1 + kHexDigits + kTempEnd.size();
    if (n.size() < 2 + tail || n[0] != '.' || !n.ends_with(kTempEnd)) return {};
    const std::size_t dot = n.size() - tail;
    if (n[dot] != '.') return {};
    for (std::size_t k = dot + 1; k < dot + 1 + kHexDigits; ++k)
        if (!IsHex(n[k])) return {};
    return n.substr(1, dot - 1);
}

// A save holds a lock on its temporary file until it is done with it; one nobody holds
// was left by a save that was killed.
void RemoveStaleTemps(int dirFd, const std::string& base) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (TempBase(name) != base) continue;
        Fd f(::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!f || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(f.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save in progress
        ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return true;
}

// Over the old content first, then cut to length: on a full disk the old blocks are
// reused and nothing needs to grow.
bool WriteInPlace(int fd, std::string_view bytes) {
    return WriteAll(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
}

// A new temporary file beside the target, locked; errno tells why when there is none.
// mode is what the file is created with, under the umask as any new file.
Fd CreateTemp(int dirFd, const std::string& base, std::string& name, mode_t mode) {
    static std::mt19937 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TempName(base, static_cast<std::uint32_t>(rng()));
        Fd f(::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      mode));
        if (!f) {
            if (errno == EEXIST) continue;
            return f;
        }
        // Another save's clean-up may have taken the file before the lock: try anew then.
        struct stat st {};
        if (::flock(f.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(f.get(), &st) == 0 &&
            st.st_nlink > 0)
            return f;
    }
    errno = EEXIST;
    return Fd();
}

// Gives the temporary file the replaced file's group (and owner, where the system lets
// us), then its mode: done before the first byte, so that nobody the old file kept out
// can open the new one while it is written. False when the group cannot be kept, which
// would hand the content to another group.
bool TakeOverProtection(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
            (errno != EPERM || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0))
            return false;
    }
    // After fchown, which clears the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool IsSaveTempName(std::string_view fileName) {
    return !TempBase(fileName).empty();
}

struct FileReplacement::State {
    Fd dir, temp, existing;  // existing: the old file, open for writing (when there is one)
    std::string base, tempName;
    int why = 0;  // errno of a temporary file that could not be made
    bool committed = false;
};

FileReplacement::FileReplacement(const std::string& path) : s_(std::make_unique<State>()) {
    if (path.empty()) return;
    const std::optional<fs::path> resolved = FollowLinks(path);
    if (!resolved || !resolved->has_filename()) return;
    const fs::path& target = *resolved;
    s_->base = target.filename();
    if (s_->base == "." || s_->base == "..") return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return;  // a folder, a device, a pipe
    if (exists) {
        // Renaming over a file does not ask the file: ask it here.
        s_->existing = Fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (!s_->existing) return;
    }
    s_->dir = Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!s_->dir) return;

    RemoveStaleTemps(s_->dir.get(), s_->base);
    // Over an existing file the temporary starts open to its owner only, until it has the
    // old file's group and mode; a new file gets what any new file would.
    Fd temp = CreateTemp(s_->dir.get(), s_->base, s_->tempName, exists ? 0600 : 0666);
    if (!temp) {
        s_->why = errno;
        return;
    }
    if (exists && !TakeOverProtection(temp.get(), old)) {
        ::unlinkat(s_->dir.get(), s_->tempName.c_str(), 0);
        return;
    }
    s_->temp = std::move(temp);
}

FileReplacement::~FileReplacement() {
    if (s_->temp && !s_->committed) ::unlinkat(s_->dir.get(), s_->tempName.c_str(), 0);
}

int FileReplacement::fd() const {
    return s_->temp.get();
}

bool FileReplacement::Commit() {
    if (!s_->temp || s_->committed) return false;
    if (::fsync(s_->temp.get()) != 0 ||
        ::renameat(s_->dir.get(), s_->tempName.c_str(), s_->dir.get(), s_->base.c_str()) != 0)
        return false;
    s_->committed = true;
    // The rename reaches the disk too; the content is in place whatever this says.
    ::fsync(s_->dir.get());
    return true;
}

bool ReplaceFileDurably(const std::string& path, std::string_view bytes) {
    FileReplacement r(path);
    if (r.fd() < 0) {
        const int why = r.s_->why;
        if (r.s_->existing && (why == EACCES || why == EPERM))
            return WriteInPlace(r.s_->existing.get(), bytes);
        return false;
    }
    return WriteAll(r.fd(), bytes, 0) && r.Commit();
}

}  // namespace horodisk
