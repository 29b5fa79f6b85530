/*
 * Records an edit as the difference between two sketch states and plays it back in either
 * direction. MakeStep compares the states and keeps byte runs for the tables and entries for the
 * construction. Undo and Redo ask both halves whether they fit before either is written, so a
 * refused step leaves the state as it was. position_ is the boundary: steps_[position_ - 1] is the
 * next to undo, steps_[position_] the next to redo. bytes_ follows steps_, and Push relies on it
 * to drop old steps.
 */
#include "sketch/history.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "sketch/sketch_checks.h"

namespace horodisk {

namespace {

// The tables' fields in a fixed order; a run names its field by place.
template <class Tables>
auto Fields(Tables& t) {
    using Byte = std::conditional_t<std::is_const_v<Tables>, const std::byte, std::byte>;
    auto view = [](auto& v) { return std::span<Byte>(reinterpret_cast<Byte*>(&v), sizeof v); };
    return std::array<std::span<Byte>, TablesChange::kFields>{
        view(t.PointX),      view(t.PointY),     view(t.NextPoint),  view(t.PointLabel),
        view(t.ObjP1),       view(t.ObjP2),      view(t.ObjRR),      view(t.ObjXo),
        view(t.ObjYo),       view(t.ObjAlpha),   view(t.ObjBeta),    view(t.ObjLength),
        view(t.ObjKind),     view(t.NextObject), view(t.FirstPoint), view(t.FreePoint),
        view(t.FirstObject), view(t.FreeObject)};
}

// Differing bytes closer than this share one run: fewer runs, a few bytes more.
constexpr std::size_t kJoin = 8;

std::string_view Text(std::span<const std::byte> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

}  // namespace

// ---- Tables ------------------------------------------------------------------------------

TablesChange TablesChange::Between(const SketchTables& from, const SketchTables& to) {
    TablesChange change;
    const auto a = Fields(from), b = Fields(to);
    for (std::size_t f = 0; f < a.size(); ++f) {
        const std::size_t n = a[f].size();
        std::size_t i = 0;
        while (i < n) {
            if (a[f][i] == b[f][i]) {
                ++i;
                continue;
            }
            std::size_t end = i + 1, same = 0;
            // Looks past the difference for another one near enough to join. With differences at
            // bytes 10 and 15, the four equal bytes between them do not stop the scan and end
            // becomes 16, one run of six bytes. Eight equal bytes in a row stop it, and end stays
            // just after the last difference.
            for (std::size_t j = end; j < n && same < kJoin; ++j) {
                if (a[f][j] == b[f][j]) {
                    ++same;
                } else {
                    same = 0;
                    end = j + 1;
                }
            }
            change.runs.push_back({static_cast<std::uint8_t>(f), static_cast<std::uint32_t>(i),
                                   std::string(Text(a[f].subspan(i, end - i))),
                                   std::string(Text(b[f].subspan(i, end - i)))});
            i = end;
        }
    }
    return change;
}

bool TablesChange::Valid() const {
    const SketchTables probe{};
    const auto fields = Fields(probe);
    for (const Run& r : runs) {
        // The field number is checked first because the next test indexes with it.
        if (r.field >= kFields || r.before.size() != r.after.size() || r.before.empty())
            return false;
        // The offset is compared first so that the subtraction cannot wrap. In a field of 100
        // bytes, offset 98 leaves room for 2 bytes and a run of 3 is refused.
        if (r.offset > fields[r.field].size() ||
            r.before.size() > fields[r.field].size() - r.offset)
            return false;
    }
    return true;
}

bool TablesChange::Fits(const SketchTables& t, bool forward) const {
    // subspan does not check its bounds, so the runs must be known to lie inside their fields
    // before they are read.
    if (!Valid()) return false;
    const auto fields = Fields(t);
    for (const Run& r : runs) {
        const std::string& want = forward ? r.before : r.after;
        if (Text(fields[r.field].subspan(r.offset, want.size())) != want) return false;
    }
    return true;
}

// Copies without checking, so Fits must have passed for the same direction.
void TablesChange::Apply(SketchTables& t, bool forward) const {
    const auto fields = Fields(t);
    for (const Run& r : runs) {
        const std::string& put = forward ? r.after : r.before;
        std::memcpy(fields[r.field].data() + r.offset, put.data(), put.size());
    }
}

// ---- Construction ------------------------------------------------------------------------

ConstructionChange ConstructionChange::Between(const Construction& from, const Construction& to) {
    ConstructionChange change;
    for (const Table table : {Table::Point, Table::Object}) {
        for (Slot s = 1; s <= Construction::kSlots; ++s) {
            const SlotRef at{table, s};
            const auto& a = *from.Get(at);
            const auto& b = *to.Get(at);
            if (a == b) continue;
            change.before.emplace_back(at, a);
            change.after.emplace_back(at, b);
        }
    }
    const auto& ma = from.measurements_;
    const auto& mb = to.measurements_;
    // Measurements are compared as a common beginning and two tails. From A, B, C to A, B, D, E,
    // kept is 2, the before tail is C and the after tail is D, E.
    const std::size_t n = std::min(ma.size(), mb.size());
    while (change.kept < n && ma[change.kept] == mb[change.kept]) ++change.kept;
    change.measurementsBefore.assign(ma.begin() + static_cast<std::ptrdiff_t>(change.kept),
                                     ma.end());
    change.measurementsAfter.assign(mb.begin() + static_cast<std::ptrdiff_t>(change.kept),
                                    mb.end());
    change.nextBefore = from.next_;
    change.nextAfter = to.next_;
    return change;
}

bool ConstructionChange::Fits(const Construction& c, bool forward) const {
    const auto& entries = forward ? before : after;
    const auto& tail = forward ? measurementsBefore : measurementsAfter;
    // The loop below reads after[k] in both directions, so the sizes must agree first.
    if (before.size() != after.size()) return false;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const SlotRef at = entries[k].first;
        if (at.slot < 1 || at.slot > Construction::kSlots || after[k].first != at) return false;
        if (*c.Get(at) != entries[k].second) return false;
    }
    const auto& m = c.measurements_;
    // Testing against kept first keeps the unsigned subtraction from wrapping.
    if (m.size() < kept || m.size() - kept != tail.size()) return false;
    if (!std::equal(tail.begin(), tail.end(), m.begin() + static_cast<std::ptrdiff_t>(kept)))
        return false;
    return c.next_ == (forward ? nextBefore : nextAfter);
}

void ConstructionChange::Apply(Construction& c, bool forward) const {
    for (const auto& [at, entry] : forward ? after : before) c.At(at) = entry;
    const auto& tail = forward ? measurementsAfter : measurementsBefore;
    // Cutting to kept removes the tail of the side being left. Fits has to hold beforehand: on a
    // list shorter than kept, resize would pad it with default recipes.
    c.measurements_.resize(kept);
    c.measurements_.insert(c.measurements_.end(), tail.begin(), tail.end());
    c.next_ = forward ? nextAfter : nextBefore;
}

// ---- History -----------------------------------------------------------------------------

History::Step History::MakeStep(std::string caption, std::vector<std::string> lines,
                                const SketchState& before, const SketchState& after) {
    return {std::move(caption), std::move(lines),
            TablesChange::Between(before.tables, after.tables),
            ConstructionChange::Between(before.construction, after.construction)};
}

namespace {

std::size_t StepBytes(const History::Step& step);

}  // namespace

void History::Push(Step step) {
    // Steps past the position can no longer be redone; their bytes come off while they can still
    // be measured.
    while (steps_.size() > position_) {
        bytes_ -= StepBytes(steps_.back());
        steps_.pop_back();
    }
    bytes_ += StepBytes(step);
    steps_.push_back(std::move(step));
    // drop counts the steps to remove from the front: 10001 steps give 1.
    std::size_t drop = steps_.size() > kMaxSteps ? steps_.size() - kMaxSteps : 0;
    // Over the byte limit older steps go too, but once 1000 are left the loop ends however large
    // they are.
    for (std::size_t gone = 0; steps_.size() - drop > kKeptSteps && bytes_ - gone > kMaxBytes;)
        gone += StepBytes(steps_[drop++]);
    // Sizes are subtracted before the erase destroys the steps. Pointers returned earlier by Undo
    // or Redo must not be used after this.
    for (std::size_t k = 0; k < drop; ++k) bytes_ -= StepBytes(steps_[k]);
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
    position_ = steps_.size();
}

void History::Assign(std::vector<Step> steps, std::size_t position) {
    steps_ = std::move(steps);
    position_ = std::min(position, steps_.size());
    bytes_ = 0;
    for (const Step& step : steps_) bytes_ += StepBytes(step);
}

namespace {

bool Fits(const History::Step& step, const SketchState& state, bool forward) {
    return step.tables.Fits(state.tables, forward) &&
           step.construction.Fits(state.construction, forward);
}

void Apply(const History::Step& step, SketchState& state, bool forward) {
    step.tables.Apply(state.tables, forward);
    step.construction.Apply(state.construction, forward);
}

}  // namespace

// Takes the step before the position and applies it backward. The result points into steps_, so it
// lasts until the steps are next changed.
const History::Step* History::Undo(SketchState& state) {
    if (!CanUndo()) return nullptr;
    const Step& step = steps_[position_ - 1];
    if (!Fits(step, state, false)) return nullptr;
    Apply(step, state, false);
    --position_;
    return &step;
}

const History::Step* History::Redo(SketchState& state) {
    if (!CanRedo()) return nullptr;
    const Step& step = steps_[position_];
    if (!Fits(step, state, true)) return nullptr;
    Apply(step, state, true);
    ++position_;
    return &step;
}

// Works on a copy, so the caller's state is left alone. At position 2 of 3 steps it undoes steps 1
// and 0, then redoes 0, 1 and 2, so the steps beyond the position are tested too.
bool History::FitsState(const SketchState& state) const {
    auto whole = [](const SketchState& s) {
        return SketchFault(s.tables).empty() &&
               s.construction.Validate(s.tables) == ConstructionFault::None;
    };
    SketchState s = state;
    if (!whole(s)) return false;
    for (std::size_t k = position_; k > 0; --k) {
        if (!Fits(steps_[k - 1], s, false)) return false;
        Apply(steps_[k - 1], s, false);
        // Matching bytes do not prove the result consistent, so tables and construction are
        // validated after each move.
        if (!whole(s)) return false;
    }
    for (const Step& step : steps_) {
        if (!Fits(step, s, true)) return false;
        Apply(step, s, true);
        if (!whole(s)) return false;
    }
    return true;
}

namespace {

// Counts capacity rather than size, since that is the room held. A stored step must not change, or
// removing it would take a different number off bytes_ than was added.
std::size_t StepBytes(const History::Step& step) {
    // A string's characters count once they leave its own bytes (libstdc++'s short-string
    // room; elsewhere an estimate).
    auto text = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
    auto recipe = [&](const Recipe& r) { return text(r.text1) + text(r.text2); };
    std::size_t n = 0;
    {
        n += text(step.caption) + step.lines.capacity() * sizeof(std::string);
        for (const std::string& line : step.lines) n += text(line);
        n += step.tables.runs.capacity() * sizeof(TablesChange::Run);
        for (const TablesChange::Run& r : step.tables.runs) n += text(r.before) + text(r.after);
        const ConstructionChange& c = step.construction;
        n += (c.before.capacity() + c.after.capacity()) * sizeof(c.before[0]);
        for (const auto* side : {&c.before, &c.after})
            for (const auto& [at, entry] : *side)
                if (entry) n += recipe(entry->recipe);
        n += (c.measurementsBefore.capacity() + c.measurementsAfter.capacity()) * sizeof(Recipe);
        for (const auto* side : {&c.measurementsBefore, &c.measurementsAfter})
            for (const Recipe& r : *side) n += recipe(r);
    }
    return n;
}

}  // namespace

std::string PlainCaption(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The mark is skipped and the character after it is copied even if it is another mark: "A
        // && B" gives "A & B". An ampersand at the very end has nothing to mark and stays.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

}  // namespace horodisk
