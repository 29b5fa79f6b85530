// The file window's OK and the two sketch-file operations behind it; New, Open, Exit and
// closing the window, which ask before unsaved work is lost; the page's kept session.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "platform/host.h"
#include "sketch/construction_file.h"
#include "sketch/history_text.h"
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
    if (written) {
        session_.Settle(path);
    } else {
        host_.MessageBox(kFileError, false);
    }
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
    Adopt(std::move(loaded->tables), loaded->rest);
    session_.Settle(path);
    view_.Repair();
    return true;
}

void Engine::Adopt(SketchTables tables, const std::string& rest) {
    SectionRead section = ReadConstructionSection(rest, tables);
    // Nothing selected or deleted before may refer to the new tables.
    ui_.ClearDialog();
    ui_.sel.UndoPoints = 0;
    ui_.sel.UndoObjects = 0;
    tables_ = std::move(tables);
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
        const bool named =
            std::string_view(rest).starts_with("\"" + std::string(kConstructionSectionName) + "\"");
        if (named && section.fault != SectionFault::None) host_.MessageBox(kPlainDrawing, false);
    }
    view_.ForgetMarks();
    ForgetHistory();
    // The loaded sketch is what the window shows from now on.
    view_.ReDrawEverything();
}

bool Engine::ButOk_Click(const std::string& directory, const std::string& fileName,
                         const std::string& selectedFile) {
    session_.Touch(tables_, construction_);
    const Pending waiting = pending_;
    pending_ = Pending::None;
    bool closes = FileOk(directory, fileName, selectedFile);
    if (waiting != Pending::None && fileMode_ == FileMode::Save) {
        if (closes) {
            // The Save As that the question opened went through: the action goes on. Open
            // keeps the window, which turns to choosing the sketch to open.
            if (waiting == Pending::Open) closes = false;
            GoOn(waiting);
        } else {
            pending_ = waiting;  // the window stays for another name
        }
    }
    view_.Repair();
    return closes;
}

// ---- New, Open, Exit and closing the window ---------------------------------------------

void Engine::MenuNew_Click() {
    AskBefore(Pending::New);
}

void Engine::MenuOpen_Click() {
    AskBefore(Pending::Open);
}

void Engine::MenuExit_Click() {
    AskBefore(Pending::Exit);
}

bool Engine::Form_QueryUnload() {
    pending_ = Pending::None;
    session_.Touch(tables_, construction_);
    // The close that an answered question or File > Exit asked for takes the approval.
    if (std::exchange(exitApproved_, false) || !Changed()) return true;
    closing_ = true;
    AskBefore(Pending::Close);
    closing_ = false;
    view_.Repair();
    // A modal question answered No, or Yes with a save that went through, lets it go now.
    return std::exchange(exitApproved_, false);
}

void Engine::AskBefore(Pending action) {
    if (!Changed()) return GoOn(action);
    pending_ = action;
    host_.AskSaveChanges();
}

void Engine::SaveChanges_Answer(SaveAnswer answer) {
    const Pending waiting = pending_;
    pending_ = Pending::None;
    if (waiting == Pending::None || answer == SaveAnswer::Cancel) return view_.Repair();
    if (answer == SaveAnswer::No) {
        GoOn(waiting);
    } else if (!session_.path().empty()) {
        if (SaveSketch(session_.path())) GoOn(waiting);
    } else {
        // The file window's OK decides: the action waits for a save that went through.
        pending_ = waiting;
        fileMode_ = FileMode::Save;
        host_.ShowFileWindow(fileMode_);
    }
    view_.Repair();
}

void Engine::GoOn(Pending action) {
    switch (action) {
        case Pending::None:
            break;
        case Pending::New:
            ClearAll();
            view_.ReDrawEverything();
            break;
        case Pending::Open:
            fileMode_ = FileMode::Open;
            host_.ShowFileWindow(fileMode_);
            break;
        case Pending::Link:
            OpenLinkNow();
            break;
        case Pending::Exit:
        case Pending::Close:
            exitApproved_ = true;
            // While the window asks to close, saying yes is closing it.
            if (!closing_) host_.Exit();
            break;
    }
}

std::string Engine::TitleName() const {
    if (!session_.path().empty()) return session_.FileName();
    return Changed() ? "Untitled" : "";
}

// ---- The page's kept session ------------------------------------------------------------

namespace {

// The sketch that a save's bytes give back, construction and all; none for bytes that do
// not come back whole.
std::optional<SketchState> ReadState(std::string_view bytes, std::string* rest = nullptr) {
    std::size_t end = 0;
    std::optional<SketchTables> tables = ReadSketchText(bytes, end);
    if (!tables) return std::nullopt;
    const std::string tail(bytes.substr(end));
    std::optional<ConstructionSection> section = ReadConstructionSection(tail, *tables).section;
    if (!section) return std::nullopt;
    if (rest) *rest = tail;
    return SketchState{std::move(*tables), std::move(section->construction)};
}

}  // namespace

std::string Engine::SessionText() const {
    // Each part is written again only when what it comes from changed since the last call.
    const std::string& log = log_.Text();
    if (!kept_.SketchIs(tables_, construction_, log)) {
        std::string current = SketchBytes(tables_, construction_, LogLines(log));
        std::optional<std::string> exact;
        if (std::optional<SketchState> read = ReadState(current)) {
            History bits;
            bits.Assign({History::MakeStep("", {}, *read, SketchState{tables_, construction_})}, 0);
            exact = WriteHistoryText(bits);
        }
        kept_.KeepSketch(tables_, construction_, log, std::move(current), std::move(exact));
    }
    std::string exact, history;
    if (kept_.exact()) {
        exact = *kept_.exact();
        if (!kept_.HistoryIs(historyVersion_)) {
            std::string text = WriteHistoryText(history_);
            if (text.size() > kMaxKeptHistoryBytes) text.clear();
            kept_.KeepHistory(historyVersion_, std::move(text));
        }
        history = kept_.history();
    }
    return WriteSessionText({session_.path(), session_.settled(tables_, construction_),
                             kept_.current(), std::move(exact), std::move(history)});
}

bool Engine::RestoreSession(std::string_view text) {
    std::optional<horodisk::SessionText> kept = ReadSessionText(text);
    if (!kept) return false;
    std::string rest;
    // Only a sketch that comes back whole is taken, construction and log alike.
    std::optional<SketchState> read = ReadState(kept->current, &rest);
    if (!read) return false;
    pending_ = Pending::None;
    Adopt(std::move(read->tables), rest);
    session_.Adopt(std::move(kept->settled), std::move(kept->path));
    // The bits the digits rounded away come back first; the history comes only if every
    // step fits the sketch as it was, otherwise it starts afresh, as after Open.
    std::optional<History> bits = ReadHistoryText(kept->exact);
    SketchState exact = present_;
    if (bits && bits->Steps().size() == 1 && bits->Redo(exact)) {
        tables_ = exact.tables;
        construction_ = exact.construction;
        ForgetHistory();
        std::optional<History> history = ReadHistoryText(kept->history);
        if (history && history->FitsState(present_)) {
            history_ = std::move(*history);
            ++historyVersion_;
        }
    }
    view_.Repair();
    return true;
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
