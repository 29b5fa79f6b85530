// The module's one class, WebApp: the browser page's entry point into the engine, with the
// methods web/page/main.js calls. Like the desktop's Form1 it only forwards events (CSS
// pixels become millimetres) and hands out the engine's state and the picture.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <span>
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

void TwipsJson(std::string& out, const TwipsArea& r) {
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
    WebApp() : engine_(surface_, host_) {}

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
        engine_.Form_ResizeAndPaint(surface_.widthMm(), surface_.heightMm());
    }
    void mouseMove(double cssX, double cssY) {
        if (!host_.exited()) engine_.Form_MouseMove(CssPxToMm(cssX), CssPxToMm(cssY));
    }
    void click() {
        if (!host_.exited()) engine_.Form_Click();
    }
    void mouseDown() {
        if (!host_.exited()) engine_.Form_MouseDown();
    }
    void mouseUp() {
        if (!host_.exited()) engine_.Form_MouseUp();
    }
    // The right button, or the left one with Shift: Move the Plane turns about the centre.
    void mouseDownAlternate() {
        if (!host_.exited()) engine_.Form_MouseDown(true);
    }
    // A frame the engine asked for, at requestAnimationFrame's time stamp (ms).
    void frame(double ms) {
        if (!host_.exited()) engine_.Form_Frame(ms);
    }

    // ---- Menus, panels, file window -----------------------------------------------------
    bool menu(const std::string& name) { return !host_.exited() && engine_.MenuCommand(name); }
    bool menuChecked(const std::string& name) const { return engine_.MenuChecked(name); }
    bool menuEnabled(const std::string& name) const { return engine_.MenuEnabled(name); }
    // Every row's check mark and whether it can be chosen, in the order of menuTree(): one
    // digit a row, 1 for checked plus 2 for enabled, so the page reads them all in one call
    // after each event.
    std::string menuMarks() const {
        const std::span<const MenuEntry> tree = MenuTree();
        std::string out(tree.size(), '2');
        for (std::size_t i = 0; i < tree.size(); ++i) {
            const MenuEntry& e = tree[i];
            if (e.kind == MenuEntry::CheckItem && engine_.MenuChecked(e.name)) out[i] += 1;
            if (e.mayGrey && !engine_.MenuEnabled(e.name)) out[i] -= 2;
        }
        return out;
    }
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
            json::Key(out, "shortcut"), json::String(out, e.shortcut ? e.shortcut : "");
            json::Key(out, "otherShortcut"),
                json::String(out, e.otherShortcut ? e.otherShortcut : "");
            json::Key(out, "mayGrey"), json::Bool(out, e.mayGrey);
            json::Key(out, "pageOnly"), json::Bool(out, e.pageOnly);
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
        if (!host_.exited()) engine_.CopyrigntBut_Click(0);
    }
    bool fileOk(const std::string& directory, const std::string& fileName,
                const std::string& selectedFile) {
        return !host_.exited() && engine_.ButOk_Click(directory, fileName, selectedFile);
    }
    // The answer to the page's "Save changes to the sketch?": 0 Yes, 1 No, 2 Cancel.
    void saveChangesAnswer(int answer) {
        if (host_.exited()) return;
        engine_.SaveChanges_Answer(answer == 0   ? SaveAnswer::Yes
                                   : answer == 1 ? SaveAnswer::No
                                                 : SaveAnswer::Cancel);
    }
    // The sketch as the page keeps it across reloads, as bytes (file text need not be UTF-8).
    emscripten::val sessionText() const {
        const std::string text = engine_.SessionText();
        return emscripten::val::global("Uint8Array")
            .new_(emscripten::typed_memory_view(text.size(), text.data()));
    }
    // Takes a Uint8Array from sessionText; false (and nothing changed) for anything else.
    bool restoreSession(const std::string& text) {
        return !host_.exited() && engine_.RestoreSession(text);
    }
    // The fragment of the page's URL (without the '#'), read as the page starts: its sketch
    // opens as a new one, or an empty sketch with one message. False for the latter.
    bool openLink(const std::string& fragment) {
        return !host_.exited() && engine_.OpenLink(fragment);
    }
    // The OK of the export dialog that File > Export Picture showed, with the name it gave.
    void exportPicture(const std::string& path) {
        if (!host_.exited()) engine_.ExportPicture(path);
    }
    // The same, with the construction log in a column beside the drawing when withLog.
    void exportPictureWithLog(const std::string& path, bool withLog) {
        if (!host_.exited()) engine_.ExportPicture(path, withLog);
    }
    // The about panel's children in a frame frameHeight twips high (the page measures the
    // frame it has room for), as JSON.
    std::string aboutPlaces(int frameHeight) const {
        const AboutPlaces p = engine_.about().PlacesFor(frameHeight);
        std::string out = "{";
        json::Key(out, "notice"), TwipsJson(out, p.Notice);
        json::Key(out, "ok"), TwipsJson(out, p.Ok);
        json::Key(out, "noticeShown"), json::Bool(out, p.NoticeShown);
        return out + "}";
    }

    // ---- State --------------------------------------------------------------------------
    // Everything the page mirrors, the whole log with it.
    std::string state() const { return StateJson(nullptr); }
    // The same for a page that shows the log at logVersion: the log is left out while it is
    // unchanged, and only the lines since then come ("logAppend") while it only grew.
    std::string stateSince(double logVersion) const {
        const auto v = static_cast<std::uint64_t>(logVersion);
        return StateJson(&v);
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
    // Where the disk point (x, y) shows on the surface, in millimetres, in the model panel
    // under the surface position (mmX, mmY): the page's two-finger twist carries a point round
    // the centre in whichever model the picture shows.
    emscripten::val surfaceOfDisk(double mmX, double mmY, double x, double y) const {
        const XY mm = engine_.view().layout().PanelAt({mmX, mmY})->MmFromDisk({x, y});
        emscripten::val at = emscripten::val::array();
        at.call<void>("push", mm.x, mm.y);
        return at;
    }
    emscripten::val takeDirty() {
        emscripten::val box = emscripten::val::array();
        int x0, y0, x1, y1;
        if (surface_.TakeDirty(x0, y0, x1, y1)) {
            box.call<void>("push", x0, y0, x1, y1);
        }
        return box;
    }
    // What the page's copy after every event needs, in one call: takeDirty's box into the
    // words of blitWords() ([x0, y0, x1, y1, width, height, address of the bytes]), and
    // whether anything was painted. The page keeps one view of the words and one ImageData
    // for as long as the picture stays where it is, instead of new objects for each event.
    bool takeBlit() {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const bool painted = surface_.TakeDirty(x0, y0, x1, y1);
        blit_ = {x0,
                 y0,
                 x1,
                 y1,
                 surface_.width(),
                 surface_.height(),
                 static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(surface_.bytes()))};
        return painted;
    }
    // A view of those words, valid until memory grows (it is then empty: ask again).
    emscripten::val blitWords() const {
        return emscripten::val(emscripten::typed_memory_view(blit_.size(), blit_.data()));
    }
    // A full redraw with the marks, as Renderer::DrawWholePicture draws the picture that
    // the window's should equal.
    void redrawForBenchmark() { engine_.view().DrawWholePicture(surface_); }

  private:
    std::string StateJson(const std::uint64_t* shownLog) const {
        const Engine& e = engine_;
        const ConstructionLog& log = e.log();
        std::string out = "{";
        json::Key(out, "logVersion"), json::Number(out, static_cast<double>(log.Version()));
        if (!shownLog || !log.Extends(*shownLog)) {
            json::Key(out, "log"), json::String(out, log.Text());
        } else if (*shownLog != log.Version()) {
            json::Key(out, "logAppend"), json::String(out, log.TextSince(*shownLog));
        }
        json::Key(out, "logTail"), json::String(out, e.ui().drag.logTail);
        json::Key(out, "fileMode"), json::Number(out, e.fileMode() == FileMode::Save ? -1 : 0);
        json::Key(out, "changed"), json::Bool(out, e.Changed());
        json::Key(out, "titleName"), json::String(out, e.TitleName());
        const AboutPanel& about = e.about();
        json::Key(out, "copyrightText"), json::String(out, about.Notice);
        json::Key(out, "about");
        out += '{';
        json::Key(out, "purpose"), json::String(out, about.Purpose);
        json::Key(out, "version"), json::String(out, about.Version);
        json::Key(out, "purposeRect"), TwipsJson(out, about.PurposeRect);
        json::Key(out, "versionRect"), TwipsJson(out, about.VersionRect);
        json::Key(out, "frameHeight"), json::Number(out, about.FrameHeight);
        json::Key(out, "shortestFrame"), json::Number(out, about.ShortestFrame);
        out += '}';
        const FileWindowLayout& files = e.fileWindow();
        json::Key(out, "fileWindow");
        out += '{';
        json::Key(out, "FormOpenSave"), TwipsJson(out, files.FormOpenSave);
        json::Key(out, "FileNameText"), TwipsJson(out, files.FileNameText);
        json::Key(out, "LabFileName"), TwipsJson(out, files.LabFileName);
        json::Key(out, "DriveListBox"), TwipsJson(out, files.DriveListBox);
        json::Key(out, "FileListBox"), TwipsJson(out, files.FileListBox);
        json::Key(out, "DirListBox"), TwipsJson(out, files.DirListBox);
        json::Key(out, "ButOk"), TwipsJson(out, files.ButOk);
        json::Key(out, "ButCancel"), TwipsJson(out, files.ButCancel);
        out += '}';
        const Palette& colors = e.view().colors;
        json::Key(out, "colors");
        out += '{';
        json::Key(out, "background"), json::ColorString(out, colors.BackgroundColor);
        json::Key(out, "foreground"), json::ColorString(out, colors.ForegroundColor);
        out += '}';
        const WindowLayout& layout = e.layout();
        json::Key(out, "layout");
        out += '{';
        json::Key(out, "dialogBox"), RectJson(out, layout.DialogBox);
        json::Key(out, "info"), RectJson(out, layout.Info);
        json::Key(out, "copyrightFrame"), RectJson(out, layout.CopyrightFrame);
        json::Key(out, "copyrightVisible"), json::Bool(out, layout.CopyrightVisible);
        // Where the disk is, for tests that aim at model points.
        const DrawConstants& dc = e.view().dc;
        json::Key(out, "disk");
        out += '{';
        json::Key(out, "left"), json::Number(out, dc.DiskLeft);
        json::Key(out, "top"), json::Number(out, dc.DiskTop);
        json::Key(out, "radius"), json::Number(out, dc.DiskRadius);
        out += '}';
        out += '}';
        const PanelState& p = e.ui().panel;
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

    WebSurface surface_;
    WebHost host_;
    Engine engine_;
    std::array<std::int32_t, 7> blit_{};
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
        .function("mouseDown", &WebApp::mouseDown)
        .function("mouseUp", &WebApp::mouseUp)
        .function("mouseDownAlternate", &WebApp::mouseDownAlternate)
        .function("frame", &WebApp::frame)
        .function("menu", &WebApp::menu)
        .function("menuChecked", &WebApp::menuChecked)
        .function("menuTree", &WebApp::menuTree)
        .function("menuEnabled", &WebApp::menuEnabled)
        .function("dialogBut", &WebApp::dialogBut)
        .function("dialogText", &WebApp::dialogText)
        .function("aboutOk", &WebApp::aboutOk)
        .function("fileOk", &WebApp::fileOk)
        .function("saveChangesAnswer", &WebApp::saveChangesAnswer)
        .function("sessionText", &WebApp::sessionText)
        .function("restoreSession", &WebApp::restoreSession)
        .function("openLink", &WebApp::openLink)
        .function("exportPicture", &WebApp::exportPicture)
        .function("exportPictureWithLog", &WebApp::exportPictureWithLog)
        .function("aboutPlaces", &WebApp::aboutPlaces)
        .function("state", &WebApp::state)
        .function("stateSince", &WebApp::stateSince)
        .function("pictureWidth", &WebApp::pictureWidth)
        .function("pictureHeight", &WebApp::pictureHeight)
        .function("picture", &WebApp::picture)
        .function("surfaceOfDisk", &WebApp::surfaceOfDisk)
        .function("takeDirty", &WebApp::takeDirty)
        .function("takeBlit", &WebApp::takeBlit)
        .function("blitWords", &WebApp::blitWords)
        .function("menuMarks", &WebApp::menuMarks)
        .function("redrawForBenchmark", &WebApp::redrawForBenchmark);
}
