#pragma once
#include <QString>
#include <functional>
#include <span>
#include <string_view>

namespace horodisk::soak {

class Session;
struct Event;

// What is on screen when the next event is drawn: the weights depend on it.
struct Screen {
    bool panelOk = false;      // the panel's OK shown and enabled
    bool panelCancel = false;  // the panel's Cancel shown
    bool typing = false;       // a number box of the panel shown
    bool fileWindow = false;   // the file window open
    bool about = false;        // the about panel shown
    bool tiny = false;         // the drawing surface under 40 px either way
    bool mayPrint = false;     // no default printer, so File > Print answers "Printer Error"
};

// What the session may assume of an event kind, whatever the event does.
enum Trait : unsigned {
    kKeepsSketch = 1u << 0,  // never changes the sketch, whatever the tool
    kClearsLog = 1u << 1,    // empties the log instead of adding to it
    kStartsTool = 1u << 2,   // may start a tool, which ends a delete step
    kOneClick = 1u << 3,     // one left click on the surface, which may take a delete step
    kOnce = 1u << 4,         // never drawn: runs once, at an event drawn apart from the rest
};

// One kind of event: a row of the table.
struct EventKind {
    const char* name;
    // How often it is drawn, per thousand events, for what is on screen. Empty for a kOnce row.
    std::function<double(const Screen&)> weight;
    // Performs one event on the real window: draws what it needs from the session's
    // random source, tells in event.what what it did and fills in event.expect.
    void (*run)(Session& session, Event& event);
    unsigned traits = 0;
    // Checks of its own, after those every event gets. Empty when all hold.
    QString (*check)(Session& session, const Event& event) = nullptr;
};

// Weights that are fixed, and ones that count only while something is on screen.
inline std::function<double(const Screen&)> Always(double perThousand) {
    return [perThousand](const Screen&) { return perThousand; };
}
inline std::function<double(const Screen&)> While(bool Screen::*shown, double perThousand) {
    return [shown, perThousand](const Screen& now) { return now.*shown ? perThousand : 0.0; };
}

// Every event kind, in the order the weighted draw goes through them.
std::span<const EventKind> EventTable();
const EventKind* FindEvent(std::string_view name);

}  // namespace horodisk::soak
