// The file window's OK and the two sketch-file operations behind it.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "platform/host.h"
#include "sketch/construction_file.h"
#include "sketch/plain_construction.h"
#include "sketch/sketch_file.h"

namespace horodisk {

namespace {

constexpr const char* kFileError = "File Error";
constexpr const char* kPlainDrawing =
    "This sketch's construction could not be read; it opens as a plain drawing.";
constexpr const char* kBadName = "File name must by 8 or less Alpha-numeric characters.";

// The directory list's path and a file name, with exactly one separator between them
// (a root already ends with one).
std::string JoinPath(const std::string& directory, const std::string& name) {
    constexpr char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    if (directory.empty()) return name;
    if (directory.back() == sep) return directory + name;
    return directory + sep + name;
}

// By character code, as the rule has always been: nothing outside 0-9, A-Z, a-z.
bool IsAlphaNumeric(unsigned char c) {
    return !(c < '0' || (c > '9' && c < 'A') || (c > 'Z' && c < 'a') || c > 'z');
}

}  // namespace

void Engine::ReportFileError() {
    host_.MessageBox(kFileError, false);
    view_.Repair();
}

bool Engine::SaveSketch(const std::string& path) {
    // The construction goes after the 402 records, with the log. One that no longer fits
    // its tables (which no step should leave) is saved as the plain drawing.
    const bool fits = construction_.Validate(tables_) == ConstructionFault::None;
    const std::string section = WriteConstructionSection(
        fits ? construction_ : PlainConstruction(tables_), LogLines(log_.Text()));
    const bool written = WriteSketchFile(tables_, section, path);
    if (!written) host_.MessageBox(kFileError, false);
    view_.Repair();
    return written;
}

bool Engine::LoadSketch(const std::string& path) {
    // The whole file is read and checked before anything in memory changes.
    std::optional<SketchFileText> loaded = ReadSketchFileAndRest(path, kMaxSectionBytes);
    if (!loaded) {
        ReportFileError();
        return false;
    }
    SectionRead section = ReadConstructionSection(loaded->rest, loaded->tables);
    // Nothing selected or deleted before may refer to the new tables.
    ui_.ClearDialog();
    ui_.sel.UndoPoints = 0;
    ui_.sel.UndoObjects = 0;
    tables_ = loaded->tables;
    if (section.section) {
        construction_ = std::move(section.section->construction);
        // The same text again is left as it is: the window has nothing to show anew.
        if (LogText(section.section->log) != log_.Text()) {
            log_.Clear();
            for (const std::string& line : section.section->log) log_.Line(line);
        }
    } else {
        // An older file's points are all free, its objects follow their own points.
        construction_ = PlainConstruction(tables_);
        // Text after the records that is no section at all was always left unread; only
        // a section that cannot be read is worth a word.
        const bool named = std::string_view(loaded->rest)
                               .starts_with("\"" + std::string(kConstructionSectionName) + "\"");
        if (named && section.fault != SectionFault::None) host_.MessageBox(kPlainDrawing, false);
    }
    view_.ForgetMarks();
    ForgetHistory();
    // The loaded sketch is what the window shows from now on.
    view_.ReDrawEverything();
    view_.Repair();
    return true;
}

bool Engine::ButOk_Click(const std::string& directory, const std::string& fileName,
                         const std::string& selectedFile) {
    const bool closes = FileOk(directory, fileName, selectedFile);
    view_.Repair();
    return closes;
}

bool Engine::FileOk(const std::string& directory, const std::string& fileName,
                    const std::string& selectedFile) {
    if (fileMode_ == FileMode::Open) {
        // Loading redraws the window: the full repaint that follows the closing of the window.
        return LoadSketch(JoinPath(directory, selectedFile));
    }

    // Only the part before the first full stop counts, and it must be 1 to 8
    // alphanumeric characters.
    const std::size_t n = fileName.size();
    std::string base;
    std::size_t i = 1;
    for (;;) {
        const char c = i > n ? ' ' : fileName[i - 1];
        if (c == '.' || i > n) break;
        if (!IsAlphaNumeric(static_cast<unsigned char>(c)) || i > 8) {
            host_.MessageBox(kBadName, false);
            return false;
        }
        base += c;
        ++i;
    }
    if (i == 1) {
        host_.MessageBox(kBadName, false);
        return false;
    }
    return SaveSketch(JoinPath(directory, base + ".hdk"));
}

}  // namespace horodisk
