// Saving over protections, links and the leftovers of killed saves. The permission
// cases run as an ordinary user: as root, the system lets every write through.
#include "sketch/safe_save.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "other_user.h"
#include "sketch/sketch_file.h"
#include "support/files.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;

// The ordinary user the tests act as: this one, or nobody when the tests run as root.
struct User {
    // Real ids of the running process. With drop left false, AsUser changes no ids and its child
    // runs with the rights of the test itself.
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    bool drop = false;
};

// Gives back the process's own ids unless it runs as root and the system has an account nobody.
// Root without that account keeps drop false, so the children stay root and the probe test
// TheTestsActAsAnOrdinaryUser reports it.
User OrdinaryUser() {
    User u;
    if (::geteuid() != 0) return u;
    const passwd* pw = ::getpwnam("nobody");
    if (!pw) return u;
    u.uid = pw->pw_uid;
    u.gid = pw->pw_gid;
    u.drop = true;
    return u;
}

// Runs f in a child process as the ordinary user; its result crosses as the exit code.
bool AsUser(const User& u, const std::function<bool()>& f) {
    // The child works on a copy of this process's memory: f may use whatever it captured by
    // reference, but what it changes there never comes back, only files and the exit code do.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The groups must go before the uid, because after setuid the child has no right left to
        // change them. Exit code 3 marks a failed drop apart from f's own 0 and 1. The child
        // leaves by _exit so that it runs none of the parent's exit handlers and flushes none of
        // its buffered output a second time.
        if (u.drop &&
            (::setgroups(0, nullptr) != 0 || ::setgid(u.gid) != 0 || ::setuid(u.uid) != 0))
            ::_exit(3);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Code 3 or death by a signal fails the test here and also counts as false, so a child that
    // never ran f is not mistaken for a refused save.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the child could not run";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives each test a fresh folder that belongs to the ordinary user, with helpers that make files
// and folders as that user's and save in a child with that user's rights.
class SafeSaveTest : public ::testing::Test {
  protected:
    SafeSaveTest() {
        std::string templ = (fs::temp_directory_path() / "horodisk-save-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a string it may change. The
        // folder gets mode 0700, which is why it must be handed to the user before a child can
        // work in it.
        dir = ::mkdtemp(templ.data());
        Own(dir);
    }
    ~SafeSaveTest() override {
        // Folders made read-only by a test must be opened again to be removed.
        std::error_code ec;
        // The iterator enters a folder when it steps on, after the loop body, so a folder is
        // opened up before its entries are listed.
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // Gives path to the ordinary user, as if that user had made it.
    void Own(const fs::path& p) const {
        // lchown changes a link itself and does not follow it, so this also works for links,
        // dangling ones included.
        if (user.drop) {
            EXPECT_EQ(::lchown(p.c_str(), user.uid, user.gid), 0) << p;
        }
    }
    fs::path MakeDir(const std::string& name) const {
        const fs::path p = dir / name;
        fs::create_directory(p);
        Own(p);
        return p;
    }
    fs::path MakeFile(const fs::path& p, const std::string& bytes, fs::perms perms) const {
        // The bytes go in before the permissions are set, since a read-only file could no longer
        // be written by an ordinary user.
        WriteAll(p, bytes);
        fs::permissions(p, perms);
        Own(p);
        return p;
    }
    bool SaveAsUser(const fs::path& p, const std::string& bytes) const {
        return AsUser(user, [&] { return ReplaceFileDurably(p, bytes); });
    }

    // Set before the constructor's body runs, where Own already needs it.
    const User user = OrdinaryUser();
    fs::path dir;
};

constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kReadWrite = kReadOnly | fs::perms::owner_write;
// Mode 0555. The execute bits stay so that names inside can still be reached; without the write
// bit no entry can be created, renamed or removed, which rules out a temporary file beside the
// target.
constexpr auto kReadOnlyDir =
    kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

TEST_F(SafeSaveTest, TheTestsActAsAnOrdinaryUser) {
    // Without this the permission cases below would prove nothing.
    const fs::path f = MakeFile(dir / "probe", "x", kReadOnly);
    // The open has no O_CREAT, so it succeeds only if the user may write the existing file. The
    // descriptor goes away with the child.
    EXPECT_FALSE(AsUser(user, [&] { return ::open(f.c_str(), O_WRONLY) >= 0; }))
        << "a read-only file can be written: the tests run with root's rights";
}

TEST_F(SafeSaveTest, ProtectionsAreRespected) {
    const struct {
        const char* name;
        fs::perms file;  // none: no file there yet
        fs::perms folder;
        bool saved;
    } cases[] = {
        {"read-only file in a writable folder", kReadOnly, fs::perms::owner_all, false},
        {"writable file in a read-only folder (written in place)", kReadWrite, kReadOnlyDir, true},
        {"read-only file in a read-only folder", kReadOnly, kReadOnlyDir, false},
        {"new file in a read-only folder", fs::perms::none, kReadOnlyDir, false},
        {"new file in a writable folder", fs::perms::none, fs::perms::owner_all, true},
        {"writable file in a writable folder", kReadWrite, fs::perms::owner_all, true},
    };
    int k = 0;
    for (const auto& c : cases) {
        const fs::path folder = MakeDir("case" + std::to_string(k++));
        const fs::path target = folder / "x.hdk";
        // The length matters for the save in place: if the file were not cut to its new size, the
        // tail of this text would still follow "new".
        const std::string old = "old content that is longer than the new one";
        if (c.file != fs::perms::none) MakeFile(target, old, c.file);
        // Closed only after the file is in it, since an ordinary user could not create one
        // afterwards.
        fs::permissions(folder, c.folder);
        EXPECT_EQ(SaveAsUser(target, "new"), c.saved) << c.name;
        fs::permissions(folder, fs::perms::owner_all);
        if (c.saved) {
            EXPECT_EQ(ReadAll(target), "new") << c.name;
            // The mode of a new file depends on the umask and has its own test below; here an
            // existing file must keep the mode it had.
            if (c.file != fs::perms::none) {
                EXPECT_EQ(fs::status(target).permissions(), c.file) << c.name;
            }
        } else if (c.file != fs::perms::none) {
            EXPECT_EQ(ReadAll(target), old) << c.name;
            EXPECT_EQ(fs::status(target).permissions(), c.file) << c.name;
        }
        // A refused save of a new file must leave the folder empty, and in the other cases the
        // target stands alone, with no temporary file beside it.
        const std::vector<std::string> left = Entries(folder);
        EXPECT_EQ(left, (c.saved || c.file != fs::perms::none ? std::vector<std::string>{"x.hdk"}
                                                              : std::vector<std::string>{}))
            << c.name;
    }
}

TEST_F(SafeSaveTest, LinksAreFollowedToTheFileTheyName) {
    const fs::path home = MakeDir("home"), elsewhere = MakeDir("elsewhere");
    const struct {
        const char* name;
        fs::path link, to;  // to: what the link says (relative to its folder, or absolute)
        fs::path file;      // the file that must get the content
        bool exists;
    } cases[] = {
        {"absolute link", home / "a.hdk", elsewhere / "a.hdk", elsewhere / "a.hdk", true},
        {"relative link", home / "b.hdk", "../elsewhere/b.hdk", elsewhere / "b.hdk", true},
        {"dangling link", home / "c.hdk", elsewhere / "c.hdk", elsewhere / "c.hdk", false},
        {"link to a link", home / "d.hdk", "d2.hdk", elsewhere / "d.hdk", true},
    };
    // Makes the chain d.hdk to d2.hdk to elsewhere/d.hdk, one relative and one absolute step. It
    // stands before the loop because the case only creates the first link.
    fs::create_symlink(elsewhere / "d.hdk", home / "d2.hdk");
    Own(home / "d2.hdk");
    for (const auto& c : cases) {
        // The dangling case has no file yet, so there the save must create elsewhere/c.hdk through
        // the link.
        if (c.exists) MakeFile(c.file, "old", kReadWrite);
        fs::create_symlink(c.to, c.link);
        Own(c.link);
        EXPECT_TRUE(SaveAsUser(c.link, "new")) << c.name;
        // Renaming a new file onto the link's own path would put a plain file in its place, so the
        // link and the text in it are both checked.
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.name << ": the link was replaced";
        EXPECT_EQ(fs::read_symlink(c.link), c.to) << c.name;
        EXPECT_EQ(ReadAll(c.file), "new") << c.name;
    }
    EXPECT_EQ(Entries(home),
              (std::vector<std::string>{"a.hdk", "b.hdk", "c.hdk", "d.hdk", "d2.hdk"}))
        << "no temporary file beside the links";
    EXPECT_EQ(Entries(elsewhere), (std::vector<std::string>{"a.hdk", "b.hdk", "c.hdk", "d.hdk"}));

    // A link to a read-only file protects it as the file itself would.
    const fs::path locked = MakeFile(elsewhere / "locked.hdk", "old", kReadOnly);
    fs::create_symlink(locked, home / "locked.hdk");
    Own(home / "locked.hdk");
    EXPECT_FALSE(SaveAsUser(home / "locked.hdk", "new"));
    EXPECT_EQ(ReadAll(locked), "old");

    // A loop of links names no file.
    fs::create_symlink("loop2.hdk", home / "loop1.hdk");
    // Creating a link does not look at what it names, so loop1 could be made before loop2 existed.
    // Together they lead back to each other.
    fs::create_symlink("loop1.hdk", home / "loop2.hdk");
    EXPECT_FALSE(ReplaceFileDurably(home / "loop1.hdk", "new"));
    EXPECT_TRUE(fs::is_symlink(home / "loop1.hdk"));
}

TEST_F(SafeSaveTest, StaleTemporaryFilesAreRemovedByTheNextSave) {
    const fs::path target = dir / "x.hdk";
    for (const char* stale : {".x.hdk.0123abcd.tmp", ".x.hdk.ffffffff.tmp"})
        WriteAll(dir / stale, "partial");
    // Not ours to remove: another target's, a name of another shape, a save in progress.
    for (const char* other : {".y.hdk.0123abcd.tmp", ".x.hdk.0123abcg.tmp", "x.hdk.0123abcd.tmp"})
        WriteAll(dir / other, "keep");
    // By its name this file is as stale as the two above; what sets it apart is the lock taken on
    // it below.
    const fs::path busy = dir / ".x.hdk.00000000.tmp";
    WriteAll(busy, "busy");
    // flock belongs to this one opening of the file, so a save in the same process that opens it
    // again meets the lock as another process would. A read-only descriptor is enough to hold it.
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_TRUE(ReplaceFileDurably(target, "new"));
    EXPECT_EQ(Entries(dir),
              (std::vector<std::string>{".x.hdk.00000000.tmp", ".x.hdk.0123abcg.tmp",
                                        ".y.hdk.0123abcd.tmp", "x.hdk", "x.hdk.0123abcd.tmp"}));
    ::close(held);
    // Closing the descriptor released the lock, so this save may remove the file that the first
    // one had to leave.
    EXPECT_TRUE(ReplaceFileDurably(target, "newer"));
    EXPECT_FALSE(fs::exists(busy)) << "once its save is gone it is stale too";
    EXPECT_EQ(ReadAll(target), "newer");
}

TEST_F(SafeSaveTest, KilledSavesLeaveTheTargetWholeAndTheNextSaveTidies) {
    // A child saves two contents in turn as fast as it can; it is killed at random moments.
    const fs::path target = dir / "k.hdk";
    // Different letters and lengths, so a shortened or mixed file equals neither text.
    const std::string a(40000, 'a'), b(60000, 'b');
    // The target has to be whole before the first child starts, since a kill may come before that
    // child finishes a save.
    ASSERT_TRUE(ReplaceFileDurably(target, a));
    std::uint32_t v = 7;
    int leftovers = 0;
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Never returns to the test code; the loop ends with SIGKILL. The first save writes b,
            // the next one a.
            for (int i = 0;; ++i) ReplaceFileDurably(target, i % 2 ? a : b);
        }
        // A generator with a fixed start gives the same waits in each run, from 200 to 3199
        // microseconds. The multiplication wraps at 32 bits: from 7 it gives 3429651764, whose
        // upper half 52332 leaves 1332 modulo 3000, so the first wait is 1532.
        v = v * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::microseconds(200 + (v >> 16) % 3000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = ReadAll(target);
        ASSERT_TRUE(now == a || now == b) << "kill " << kill << ": " << now.size() << " bytes";
        // Whatever stands beside the target was left by a killed save. This adds up what is seen
        // after each kill, so a file that outlasts several kills is counted again each time.
        leftovers += static_cast<int>(Entries(dir).size()) - 1;
    }
    EXPECT_GT(leftovers, 0) << "no kill landed inside a save: the test shows nothing";
    ASSERT_TRUE(ReplaceFileDurably(target, "final"));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"k.hdk"});
}

// ---- What other users see -------------------------------------------------------------

// A sketch of a few points: 402 records, as every save writes.
SketchTables Sketch() {
    SketchTables t;
    t.Reset();
    // The last point is (0.6, -0.4), with 0.36 + 0.16 = 0.52 below 1, so the points all lie inside
    // the unit disk.
    for (int i = 1; i <= 20; ++i) t.AppendPoint(0.03 * i, -0.02 * i);
    return t;
}

TEST(SaveSeenByOthersTest, NobodyReadsAByteOfAPrivateSketchWhileItIsSaved) {
    const OtherUser nobody = Nobody();
    if (!nobody.missing.empty()) GTEST_SKIP() << nobody.missing;
    const SharedFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path target = folder.path() / "secret.hdk";
    const SketchTables sketch = Sketch();
    ASSERT_TRUE(WriteSketchFile(sketch, target));
    // The file is made private before the reader starts, so nothing it might have read under the
    // first save's mode counts.
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);

    Snooper snooper(nobody, target);
    ASSERT_TRUE(snooper.Started()) << "the reader could not become nobody";
    int saved = 0;
    // Each successful save adds 1, so 200 means that none failed while the other user was looking.
    for (int i = 0; i < 200; ++i) saved += WriteSketchFile(sketch, target);
    const Snooper::Seen seen = snooper.Stop();
    EXPECT_EQ(saved, 200);
    ASSERT_TRUE(seen.ran);
    EXPECT_GT(seen.temporaries, 0)
        << "the reader never saw a save's temporary file: " << seen.listings
        << " listings prove nothing";
    EXPECT_EQ(seen.opened, 0) << seen.bytes << " bytes read";
    EXPECT_EQ(seen.bytes, 0);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"secret.hdk"});
}

TEST(SaveSeenByOthersTest, GroupOwnerAndModeSurviveASave) {
    const OtherUser nobody = Nobody();
    if (!nobody.missing.empty()) GTEST_SKIP() << nobody.missing;
    const group* daemon = ::getgrnam("daemon");
    if (!daemon) GTEST_SKIP() << "there is no group daemon";
    const gid_t g = daemon->gr_gid;
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool byNobody;  // saved by nobody, else by root
        bool saved;
    } cases[] = {
        {"root's file of group daemon", 0, g, 0640, false, true},
        {"nobody's file of group daemon, saved by root", nobody.uid, g, 0640, false, true},
        {"group may write, others read", 0, g, 0664, false, true},
        {"others read, the group not", nobody.uid, g, 0604, false, true},
        {"nobody's own file and group", nobody.uid, nobody.gid, 0640, true, true},
        // nobody is no member of daemon: the new file could not have the old one's group.
        {"nobody's file of a group nobody is not in", nobody.uid, g, 0660, true, false},
    };
    for (const auto& c : cases) {
        const SharedFolder folder;
        ASSERT_FALSE(folder.path().empty());
        // nobody owns the folder and can create files in it, so the refusal in the last case comes
        // from the file's group and not from the folder.
        ASSERT_EQ(::chown(folder.path().c_str(), nobody.uid, nobody.gid), 0);
        const fs::path target = folder.path() / "x.hdk";
        WriteAll(target, "old");
        ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        const SketchTables sketch = Sketch();
        // With drop set, the child also gives up root's extra groups and keeps nobody's group
        // alone.
        const bool saved = c.byNobody ? AsUser({nobody.uid, nobody.gid, true},
                                               [&] { return WriteSketchFile(sketch, target); })
                                      : WriteSketchFile(sketch, target);
        EXPECT_EQ(saved, c.saved) << c.name;
        struct stat st {};
        // Checked after a refused save too: owner, group, mode and bytes must then be those set
        // above.
        ASSERT_EQ(::stat(target.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_uid, c.owner) << c.name;
        EXPECT_EQ(st.st_gid, c.group) << c.name;
        // The mask takes off the file type and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(ReadAll(target), c.saved ? WriteSketchText(sketch) : "old") << c.name;
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"x.hdk"}) << c.name;
    }
}

TEST(SaveSeenByOthersTest, ANewFileGetsWhatTheUmaskGivesANewFile) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the browser's file system has no umask";
#endif
    const SharedFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // A new file asks for 0666 and the mask takes bits away: 022 gives 0644, 077 gives 0600, 027
    // gives 0640 and 002 gives 0664. The file names carry the mask in decimal, so 022 makes
    // new18.hdk.
    for (const mode_t mask : {022, 077, 027, 002}) {
        const fs::path target = folder.path() / ("new" + std::to_string(mask) + ".hdk");
        // The umask belongs to the whole process, so it is put back before the checks, where a
        // failed ASSERT would leave the test.
        const mode_t before = ::umask(mask);
        const bool saved = ReplaceFileDurably(target, "new");
        ::umask(before);
        EXPECT_TRUE(saved) << mask;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << "umask " << mask;
    }
}

// A temporary name is a dot, a name that is not empty, a dot, exactly eight lowercase hex digits
// and .tmp at the very end. Each false case breaks one part or more: "..0123abcd.tmp" has nothing
// between its dots, and "0123abcD" has a capital.
TEST(SaveTempNameTest, TellsTemporaryNamesFromSketches) {
    const struct {
        const char* name;
        bool temp;
    } cases[] = {
        {".x.hdk.0123abcd.tmp", true},
        {".a.b.hdk.ffffffff.tmp", true},
        {"x.hdk", false},
        {".x.hdk", false},
        {"x.hdk.0123abcd.tmp", false},
        {".x.hdk.0123abcD.tmp", false},
        {".x.hdk.0123abc.tmp", false},
        {"..0123abcd.tmp", false},
        {".x.hdk.0123abcd.tmp2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSaveTempName(c.name), c.temp) << c.name;
}

}  // namespace
}  // namespace horodisk::test
