// The desktop's engine (native C++, no Qt) running web/smoke/flow.txt on a surface and a host
// that do nothing: prints the construction log, which the browser module must equal.
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/engine.h"
#include "platform/host.h"
#include "platform/surface.h"

namespace {

using namespace horodisk;

// Replays a script of user actions on the engine without a window. Each line of the file named on
// the command line starts with a word that picks the engine call, and the rest of the line gives
// its arguments. Drawing and host requests end in the two empty classes here, so the log is the
// only result, and it is printed once the script has ended.
struct NullSurface final : Surface {
    void Clear() override {}
    void SetBackColor(Color) override {}
    void SetForeColor(Color) override {}
    void SetDrawWidth(int) override {}
    void SetFontBold(bool) override {}
    void PSet(float, float) override {}
    void LineTo(float, float) override {}
    void Circle(float, float, float) override {}
    void SetCurrentXY(float, float) override {}
    void Print(std::string_view) override {}
};

// Requests for a printer or a picture file get null, and the file name is empty, so nothing is
// written outside the log.
struct NullHost final : Host {
    void MessageBox(std::string_view, bool) override {}
    void Beep() override {}
    void SetPointer(Pointer) override {}
    std::unique_ptr<Printer> OpenDefaultPrinter() override { return nullptr; }
    std::string ChoosePictureFile() override { return {}; }
    std::unique_ptr<PictureFile> CreatePictureFile(const std::string&, PictureFormat,
                                                   SizeMm) override {
        return nullptr;
    }
    void ShowHelpContents() override {}
    void ShowFileWindow() override {}
    void Exit() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return std::cerr << "usage: desktop_log flow.txt\n", 2;
    std::ifstream flow(argv[1]);
    NullSurface surface;
    NullHost host;
    // Declared after the surface and the host, so it is destroyed before them.
    Engine engine(surface, host);
    // The script gives pixels at 96 to the inch and the engine takes millimetres: 96 becomes 25.4.
    constexpr double mm = 25.4 / 96;
    std::string line;
    while (std::getline(flow, line)) {
        std::istringstream in(line);
        std::string op;
        // A blank line fails the read, so op[0] is looked at only when there is a word.
        if (!(in >> op) || op[0] == '#') continue;
        if (op == "load") {
            double w, h, ratio;
            in >> w >> h >> ratio;
            engine.Form_Load(w * mm, h * mm);
        } else if (op == "menu") {
            std::string name;
            in >> name;
            engine.MenuCommand(name);
        } else if (op == "move") {
            double x, y;
            in >> x >> y;
            engine.Form_MouseMove(x * mm, y * mm);
        } else if (op == "click") {
            // A click has no coordinates of its own; a move line before it gives the place.
            engine.Form_Click();
        } else if (op == "text") {
            int i;
            std::string text;
            in >> i >> text;
            engine.DialogText_Change(static_cast<std::int16_t>(i), text);
        } else if (op == "button") {
            int i;
            in >> i;
            engine.DialogBut_Click(static_cast<std::int16_t>(i));
        }
    }
    std::cout << engine.log.Text;
}
