// The module's one class, WebApp: the browser page's entry point into the engine, with the
// methods web/page/main.js calls. Like the desktop's Form1 it only forwards events (CSS
// pixels become millimetres) and hands out the engine's state and the picture.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "engine/engine.h"
#include "engine/menu_tree.h"
#include "platform/json.h"
#include "web/web_host.h"
#include "web/web_surface.h"

namespace horodisk {

namespace {

// CSS pixels to millimetres as the desktop's surface converts its logical pixels: multiply,
// then divide (a precomputed factor rounds differently, and clicked points would land an ulp
// away from the desktop's in the saved file).
double CssPxToMm(double px) {
    return px * 25.4 / 96;
}

void RectJson(std::string& out, const RectMm& r) {
    out += '{';
    json::Key(out, "left"), json::Number(out, r.Left);
    json::Key(out, "top"), json::Number(out, r.Top);
    json::Key(out, "width"), json::Number(out, r.Width);
    json::Key(out, "height"), json::Number(out, r.Height);
    out += '}';
}

template <std::size_t N>
void ControlsJson(std::string& out, const std::array<PanelControl, N>& controls) {
    out += '[';
    for (std::size_t i = 0; i < N; ++i) {
        const PanelControl& c = controls[i];
        if (i > 0) out += ',';
        out += '{';
        json::Key(out, "left"), json::Number(out, c.Left);
        json::Key(out, "top"), json::Number(out, c.Top);
        json::Key(out, "width"), json::Number(out, c.Width);
        json::Key(out, "height"), json::Number(out, c.Height);
        json::Key(out, "text"), json::String(out, c.Text);
        json::Key(out, "visible"), json::Bool(out, c.Visible);
        json::Key(out, "enabled"), json::Bool(out, c.Enabled);
        json::Key(out, "foreColor"), json::ColorString(out, c.ForeColor);
        json::Key(out, "backColor"), json::ColorString(out, c.BackColor);
        out += '}';
    }
    out += ']';
}

}  // namespace

class WebApp {
  public:
    WebApp() : engine_(surface_, host_) { host_.SetFileMode(&engine_.FileMode); }

    // ---- Window events ------------------------------------------------------------------
    void load(double cssWidth, double cssHeight, double ratio) {
        surface_.Rebuild(cssWidth, cssHeight, ratio);
        engine_.Form_Load(surface_.widthMm(), surface_.heightMm());
    }
    // A new picture for a new size: the window's resize and then its paint, as the desktop's
    // DrawingSurface does when its picture no longer fits.
    void resize(double cssWidth, double cssHeight, double ratio) {
        if (host_.exited() || surface_.SameSize(cssWidth, cssHeight, ratio)) return;
        surface_.Rebuild(cssWidth, cssHeight, ratio);
        engine_.Form_Resize(surface_.widthMm(), surface_.heightMm());
        engine_.Form_Paint();
    }
    void mouseMove(double cssX, double cssY) {
        if (!host_.exited()) engine_.Form_MouseMove(CssPxToMm(cssX), CssPxToMm(cssY));
    }
    void click() {
        if (!host_.exited()) engine_.Form_Click();
    }

    // ---- Menus, panels, file window -----------------------------------------------------
    bool menu(const std::string& name) { return !host_.exited() && engine_.MenuCommand(name); }
    bool menuChecked(const std::string& name) const { return engine_.MenuChecked(name); }
    std::string menuTree() const {
        std::string out = "[";
        for (const MenuEntry& e : MenuTree()) {
            if (out.size() > 1) out += ',';
            out += '{';
            json::Key(out, "depth"), json::Number(out, e.depth);
            static constexpr const char* kKinds[] = {"menu", "item", "check", "separator"};
            json::Key(out, "kind"), json::String(out, kKinds[e.kind]);
            json::Key(out, "name"), json::String(out, e.name);
            json::Key(out, "caption"), json::String(out, e.caption ? e.caption : "");
            json::Key(out, "visible"), json::Bool(out, e.visible);
            out += '}';
        }
        return out + "]";
    }
    void dialogBut(int index) {
        if (!host_.exited()) engine_.DialogBut_Click(static_cast<std::int16_t>(index));
    }
    void dialogText(int index, const std::string& text) {
        if (!host_.exited()) engine_.DialogText_Change(static_cast<std::int16_t>(index), text);
    }
    void aboutOk() {
        if (host_.exited()) return;
        const bool wasVisible = engine_.layout.CopyrightVisible;
        engine_.CopyrigntBut_Click(0);
        // Hiding the panel exposes the drawing under it: that is the window's paint event.
        if (wasVisible && !engine_.layout.CopyrightVisible) engine_.Form_Paint();
    }
    bool fileOk(const std::string& directory, const std::string& fileName,
                const std::string& selectedFile) {
        return !host_.exited() && engine_.ButOk_Click(directory, fileName, selectedFile);
    }
    // File > Export Picture with the name the page's export dialog gave.
    void exportPicture(const std::string& path) {
        if (host_.exited() || path.empty()) return;
        host_.SetPictureName(path);
        engine_.MenuExport_Click();
        host_.SetPictureName({});
    }

    // ---- State --------------------------------------------------------------------------
    std::string state() const {
        const Engine& e = engine_;
        std::string out = "{";
        json::Key(out, "log"), json::String(out, e.log.Text);
        json::Key(out, "fileMode"), json::Number(out, e.FileMode);
        json::Key(out, "copyrightText"), json::String(out, e.CopyrightText);
        json::Key(out, "colors");
        out += '{';
        json::Key(out, "background"), json::ColorString(out, e.view.colors.BackgroundColor);
        json::Key(out, "foreground"), json::ColorString(out, e.view.colors.ForegroundColor);
        out += '}';
        json::Key(out, "layout");
        out += '{';
        json::Key(out, "dialogBox"), RectJson(out, e.layout.DialogBox);
        json::Key(out, "info"), RectJson(out, e.layout.Info);
        json::Key(out, "copyrightFrame"), RectJson(out, e.layout.CopyrightFrame);
        json::Key(out, "copyrightVisible"), json::Bool(out, e.layout.CopyrightVisible);
        out += '}';
        const PanelState& p = e.ui.panel;
        json::Key(out, "panel");
        out += '{';
        json::Key(out, "caption"), json::String(out, p.Caption);
        json::Key(out, "foreColor"), json::ColorString(out, p.ForeColor);
        json::Key(out, "backColor"), json::ColorString(out, p.BackColor);
        json::Key(out, "labels"), ControlsJson(out, p.DialogLab);
        json::Key(out, "texts"), ControlsJson(out, p.DialogText);
        json::Key(out, "buttons"), ControlsJson(out, p.DialogBut);
        out += '}';
        return out + "}";
    }

    // ---- The picture --------------------------------------------------------------------
    int pictureWidth() const { return surface_.width(); }
    int pictureHeight() const { return surface_.height(); }
    // A view of the picture's bytes in WebAssembly memory, valid until memory grows.
    emscripten::val picture() const {
        using emscripten::val;
        const val bytes =
            val(emscripten::typed_memory_view(surface_.byteCount(), surface_.bytes()));
        return val::global("Uint8ClampedArray")
            .new_(bytes["buffer"], bytes["byteOffset"], bytes["length"]);
    }
    emscripten::val takeDirty() {
        emscripten::val box = emscripten::val::array();
        int x0, y0, x1, y1;
        if (surface_.TakeDirty(x0, y0, x1, y1)) {
            box.call<void>("push", x0, y0, x1, y1);
        }
        return box;
    }
    // A full redraw with the marks, as Renderer::DrawWholePicture draws the picture that
    // the window's should equal.
    void redrawForBenchmark() { engine_.view.DrawWholePicture(surface_); }

  private:
    WebSurface surface_;
    WebHost host_;
    Engine engine_;
};

}  // namespace horodisk

EMSCRIPTEN_BINDINGS(horodisk) {
    using horodisk::WebApp;
    emscripten::class_<WebApp>("WebApp")
        .constructor<>()
        .function("load", &WebApp::load)
        .function("resize", &WebApp::resize)
        .function("mouseMove", &WebApp::mouseMove)
        .function("click", &WebApp::click)
        .function("menu", &WebApp::menu)
        .function("menuChecked", &WebApp::menuChecked)
        .function("menuTree", &WebApp::menuTree)
        .function("dialogBut", &WebApp::dialogBut)
        .function("dialogText", &WebApp::dialogText)
        .function("aboutOk", &WebApp::aboutOk)
        .function("fileOk", &WebApp::fileOk)
        .function("exportPicture", &WebApp::exportPicture)
        .function("state", &WebApp::state)
        .function("pictureWidth", &WebApp::pictureWidth)
        .function("pictureHeight", &WebApp::pictureHeight)
        .function("picture", &WebApp::picture)
        .function("takeDirty", &WebApp::takeDirty)
        .function("redrawForBenchmark", &WebApp::redrawForBenchmark);
}
