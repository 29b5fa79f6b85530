#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sketch/construction.h"
#include "sketch/tables.h"

namespace horodisk {

// What a step may change: both tables (free slots too, which the delete tools' Undo pops
// back) and the construction, as values.
struct SketchState {
    SketchTables tables;
    Construction construction;
    bool operator==(const SketchState&) const = default;
};

// The bytes of the tables a step changed: runs inside one field (a column or a list
// head), with what they held before and after. Fields, not the whole struct, so that
// padding never counts.
struct TablesChange {
    static constexpr int kFields = 18;
    struct Run {
        std::uint8_t field = 0;
        std::uint32_t offset = 0;
        std::string before, after;  // equal lengths
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;

    static TablesChange Between(const SketchTables& from, const SketchTables& to);
    // Whether t holds the change's start (forward) or end (backward) at every run.
    bool Fits(const SketchTables& t, bool forward) const;
    void Apply(SketchTables& t, bool forward) const;
    // Whether every run lies inside its field.
    bool Valid() const;
    bool operator==(const TablesChange&) const = default;
};

// The recipes, measurements and creation counter a step changed.
struct ConstructionChange {
    using Entry = Construction::Entry;
    // The slots whose recipe changed: before and after.
    std::vector<std::pair<SlotRef, std::optional<Entry>>> before, after;
    // The measurements both sides share from the first; then each side's own.
    std::size_t kept = 0;
    std::vector<Recipe> measurementsBefore, measurementsAfter;
    std::uint32_t nextBefore = 0, nextAfter = 0;

    static ConstructionChange Between(const Construction& from, const Construction& to);
    bool Fits(const Construction& c, bool forward) const;
    void Apply(Construction& c, bool forward) const;
    bool operator==(const ConstructionChange&) const = default;
};

// Edit > Undo and Redo: every step since the sketch was new or opened, each as what it
// changed (so that undo and redo restore bytes), its caption and the log lines it wrote.
class History {
  public:
    // Beyond this many steps the oldest go, and beyond kMaxBytes too while more than
    // kKeptSteps remain (a thousand steps that each move a whole full sketch take ~19 MB).
    static constexpr std::size_t kMaxSteps = 10000;
    static constexpr std::size_t kKeptSteps = 1000;
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

    struct Step {
        std::string caption;             // the menu item's, without the access-key mark
        std::vector<std::string> lines;  // what the step wrote to the log, for Redo
        TablesChange tables;
        ConstructionChange construction;
        bool operator==(const Step&) const = default;
    };
    static Step MakeStep(std::string caption, std::vector<std::string> lines,
                         const SketchState& before, const SketchState& after);

    void Clear() {
        steps_.clear();
        position_ = 0;
        bytes_ = 0;
    }
    // The new step follows the position; the steps that could have been redone go.
    void Push(Step step);
    // A history read back from text, as it was written.
    void Assign(std::vector<Step> steps, std::size_t position);

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // Moves state one step back or forward and returns that step; null, with state as it
    // was, when there is none or state is not where the history stands.
    const Step* Undo(SketchState& state);
    const Step* Redo(SketchState& state);
    // Whether every step, undone from state back to the first and redone to the end,
    // finds the state it expects and leaves tables and a construction that fit.
    bool FitsState(const SketchState& state) const;

    std::size_t Position() const { return position_; }
    const std::vector<Step>& Steps() const { return steps_; }
    // Heap bytes the steps hold.
    std::size_t Bytes() const { return bytes_ + steps_.capacity() * sizeof(Step); }
    // The same steps and position (however much room their texts were given).
    bool operator==(const History& o) const {
        return steps_ == o.steps_ && position_ == o.position_;
    }

  private:
    std::vector<Step> steps_;
    std::size_t position_ = 0;
    std::size_t bytes_ = 0;  // the steps' own heap bytes, without the vector's
};

// Menu captions without the access-key mark ("Plot &Midpoint" -> "Plot Midpoint"; "&&"
// stands for one ampersand).
std::string PlainCaption(std::string_view caption);

}  // namespace horodisk
