#pragma once
#include <array>
#include <type_traits>

#include "platform/types.h"

namespace horodisk {

// A live list (newest first) and a free stack (last in, first out) threaded through one
// column of links, as the point table and the object table both keep their slots. The
// list is a view over the table's own fields, which the sketch file stores as they are.
// Links is the link column, const for a read-only view.
template <class Links>
class SlotList {
    using Head = std::conditional_t<std::is_const_v<Links>, const Slot, Slot>;

  public:
    SlotList(Head& first, Head& free, Links& next) : first_(first), free_(free), next_(next) {}

    // Links 1 -> 2 -> ... -> usable on the free stack and an empty live list.
    void Reset(int usable) {
        for (int n = 1; n < static_cast<int>(next_.size()); ++n)
            next_[n] = static_cast<Slot>(n + 1);
        next_[usable] = kNone;
        first_ = kNone;
        free_ = 1;
    }

    // Takes the top of the free stack to the head of the live list: a new slot, or the
    // most recently removed one back for undo. kNone when the stack is empty.
    Slot Take() {
        const Slot s = free_;
        if (s == kNone) return kNone;
        free_ = next_[s];
        next_[s] = first_;
        first_ = s;
        return s;
    }

    // From the live list to the top of the free stack.
    void Remove(Slot s) {
        Unlink(s);
        PushFree(s);
    }

    void Unlink(Slot s) {
        if (first_ == s) {
            first_ = next_[s];
            return;
        }
        // The walk runs to the end of the list, recording the predecessor.
        Slot pred = kNone;
        for (Slot i = first_; i != kNone; i = next_[i])
            if (next_[i] == s) pred = i;
        if (pred != kNone) next_[pred] = next_[s];
    }

    void PushFree(Slot s) {
        next_[s] = free_;
        free_ = s;
    }

    bool IsLive(Slot s) const { return Holds(first_, s); }
    bool IsFree(Slot s) const { return Holds(free_, s); }
    int Count() const {
        int n = 0;
        ForEach([&](Slot) { ++n; });
        return n;
    }

    template <class F>
    void ForEach(F&& f) const {
        for (Slot i = first_; i != kNone; i = next_[i]) f(i);
    }

  private:
    bool Holds(Slot from, Slot s) const {
        for (Slot i = from; i != kNone; i = next_[i])
            if (i == s) return true;
        return false;
    }

    Head& first_;
    Head& free_;
    Links& next_;
};

}  // namespace horodisk
