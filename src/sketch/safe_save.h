#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace horodisk {

// One replacement of the file at path, for writers that stream their content: the
// temporary file of ReplaceFileDurably below, made and protected at once (links, the old
// file's group and mode, stale temporaries), which Commit flushes and renames over the
// target. Dropped without Commit, the temporary file goes and the target stays as it was.
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary file, open for writing; -1 when none could be made or protected.
    int fd() const;
    // Once the content is written: false when it did not reach the target.
    bool Commit();

  private:
    friend bool ReplaceFileDurably(const std::string& path, std::string_view bytes);
    struct State;
    std::unique_ptr<State> s_;
};

// Replaces the file at path by bytes, as a save must:
// - a symbolic link (or a chain of them, dangling or not) is followed, and the file it
//   names is the one replaced, in that file's own folder;
// - a file the user may not write is left as it is and the save fails;
// - the new content goes to a temporary file beside the target, flushed to disk, which
//   is renamed over the target; the folder is flushed after the rename;
// - that temporary file has the target's group, mode (and owner, where permitted) before
//   its first byte; when the group cannot be kept the save fails rather than let others
//   read the sketch;
// - when the folder refuses a temporary file but the file itself may be written, the
//   file is written in place (the only way to honour the choice there, though not atomic);
// - temporary files that an earlier, killed save of the same target left are removed.
// False on any failure; the target then holds its old content.
bool ReplaceFileDurably(const std::string& path, std::string_view bytes);

// True for the names of the temporary files above (".NAME.XXXXXXXX.tmp"), which no
// file list should show.
bool IsSaveTempName(std::string_view fileName);

}  // namespace horodisk
