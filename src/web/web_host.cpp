/*
 * Carries the engine's requests across to JavaScript functions on Module['host']. The WebHost
 * methods turn their arguments into C strings and integers and pass them to the EM_JS bridges,
 * which decode them and call the page. Most requests are one-way; printing and exporting instead
 * hand a sink lambda to the SVG or PDF surface, and the bridge's 1 or 0 becomes that sink's true
 * or false. The one piece of state kept here is the exit flag.
 */
#include "web/web_host.h"

#include <emscripten/emscripten.h>

#include "platform/pdf_surface.h"
#include "platform/svg_surface.h"

// The page's callbacks, each guarded for a page that leaves it out. A callback that throws
// counts as one that failed: the exception never unwinds through the engine.
// clang-format off
EM_JS(int, hd_host_has, (const char* name), {
    var h = Module['host'];
    return h && typeof h[UTF8ToString(name)] === 'function' ? 1 : 0;
});
EM_JS(void, hd_host_message, (const char* text, int critical), {
    var h = Module['host'];
    if (!h || !h.messageBox) return;
    try { h.messageBox(UTF8ToString(text), !!critical); } catch (e) { console.error(e); }
});
// Serves the callbacks that take no arguments, looked up by name. The call goes through f.call(h)
// so that `this` inside the callback is the host object, as it is for the bridges that call a
// method on h directly.
EM_JS(void, hd_host_call, (const char* name), {
    var h = Module['host'], f = h && h[UTF8ToString(name)];
    if (typeof f === 'function') try { f.call(h); } catch (e) { console.error(e); }
});
EM_JS(void, hd_host_pointer, (const char* kind), {
    var h = Module['host'];
    if (!h || !h.setPointer) return;
    try { h.setPointer(UTF8ToString(kind)); } catch (e) { console.error(e); }
});
EM_JS(void, hd_host_file_window, (int fileMode), {
    var h = Module['host'];
    if (!h || !h.showFileWindow) return;
    try { h.showFileWindow(fileMode); } catch (e) { console.error(e); }
});
// Only a literal false from the page, a missing callback or an exception gives 0. A callback that
// returns nothing yields undefined, which is not === false, so it counts as success.
EM_JS(int, hd_host_print, (const char* svg, double widthMm, double heightMm), {
    var h = Module['host'];
    if (!h || !h.print) return 0;
    try { return h.print(UTF8ToString(svg), widthMm, heightMm) === false ? 0 : 1; }
    catch (e) { console.error(e); return 0; }
});
EM_JS(int, hd_host_deliver, (const char* name, const char* format, const char* svg,
                             double widthMm, double heightMm), {
    var h = Module['host'];
    if (!h || !h.deliverPicture) return 0;
    try {
        return h.deliverPicture(UTF8ToString(name), UTF8ToString(format), UTF8ToString(svg),
                                widthMm, heightMm) === false ? 0 : 1;
    } catch (e) { console.error(e); return 0; }
});
EM_JS(void, hd_host_copy_link, (const char* fragment), {
    var h = Module['host'];
    if (!h || !h.copyLink) return;
    try { h.copyLink(UTF8ToString(fragment)); } catch (e) { console.error(e); }
});
// clang-format on

namespace horodisk {

namespace {

// "out/plots/a.svg" gives "a.svg"; a path without a slash comes back whole, and one ending in a
// slash gives an empty name.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void WebHost::MessageBox(std::string_view text, bool criticalIcon) {
    // A string_view need not end in a zero byte, which UTF8ToString relies on, so the text is
    // copied first. The temporary lives until the call returns, by which time the bridge has made
    // its own JavaScript string.
    hd_host_message(std::string(text).c_str(), criticalIcon);
}

void WebHost::Beep() {
    hd_host_call("beep");
}

void WebHost::SetPointer(Pointer p) {
    hd_host_pointer(p == Pointer::Cross ? "cross" : p == Pointer::Hourglass ? "wait" : "default");
}

std::unique_ptr<Printer> WebHost::OpenDefaultPrinter() {
    // No print callback: no printer, and so "Printer Error".
    if (!hd_host_has("print")) return nullptr;
    return CreateSvgPrinter([](const std::string& svg, double w, double h) {
        return hd_host_print(svg.c_str(), w, h) != 0;
    });
}

void WebHost::ChoosePictureFile() {
    hd_host_call("showExportDialog");
}

std::unique_ptr<PictureFile> WebHost::CreatePictureFile(const std::string& path,
                                                        PictureFormat format, SizeMm size) {
    if (format == PictureFormat::Pdf)
        return CreatePdfPicture(
            size, [name = BaseName(path)](const std::string& pdf, double w, double h) {
                return hd_host_deliver(name.c_str(), "pdf", pdf.c_str(), w, h) != 0;
            });
    // Points at a string literal, so the lambda below can keep the bare pointer for as long as it
    // likes.
    const char* kind = format == PictureFormat::Png ? "png" : "svg";
    return CreateSvgPicture(
        size, [name = BaseName(path), kind](const std::string& svg, double w, double h) {
            return hd_host_deliver(name.c_str(), kind, svg.c_str(), w, h) != 0;
        });
}

void WebHost::ShowHelpContents() {
    hd_host_call("showHelp");
}

void WebHost::ShowFileWindow(FileMode mode) {
    hd_host_file_window(mode == FileMode::Save ? -1 : 0);
}

void WebHost::CopyLink(std::string_view fragment) {
    hd_host_copy_link(std::string(fragment).c_str());
}

void WebHost::Exit() {
    // Set before the page is told, so exited() is already true while the page's callback runs, and
    // stays true if the page has no such callback.
    exited_ = true;
    hd_host_call("exit");
}

void WebHost::RequestFrame() {
    hd_host_call("requestFrame");
}

void WebHost::AskSaveChanges() {
    hd_host_call("askSaveChanges");
}

}  // namespace horodisk
