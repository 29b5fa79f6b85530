#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"
#include "sketch/construction.h"

namespace horodisk {

// Drag Point while the button is down: the free point held, what is built on it in
// construction order, and the measurements that follow it.
struct DragState {
    Slot point = kNone;
    std::vector<SlotRef> order;
    std::vector<Slot> moved;            // the point and every point built on it
    std::vector<std::size_t> measures;  // places in Construction::Measurements()
    bool hasMoved = false;
    // What the release writes if the point stays where it is now (the move and the
    // measurements, lines ending in CRLF). The windows show it after the log while the
    // point is held: the panel has room for two lines, the log column for a triangle's nine.
    std::string logTail;
};

}  // namespace horodisk
