#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/about_panel.h"
#include "engine/file_window_layout.h"
#include "engine/session_state.h"
#include "platform/host.h"
#include "platform/types.h"
#include "platform/units.h"
#include "sketch/construction.h"
#include "sketch/history.h"
#include "sketch/log.h"
#include "sketch/tables.h"
#include "tools/interaction.h"
#include "view/renderer.h"

namespace horodisk {

class Surface;
struct DiskPlace;

// A rectangle in millimetres on the main window's client area.
struct RectMm {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// Where the left column and the about panel sit, in millimetres.
struct WindowLayout {
    double ScaleWidth = 0, ScaleHeight = 0;
    RectMm DialogBox{1, 3, TwipsToMm(2490), 25.7};
    RectMm Info{TwipsToMm(30), TwipsToMm(3630), TwipsToMm(2505), TwipsToMm(1650)};
    RectMm CopyrightFrame{TwipsToMm(1110), TwipsToMm(45), TwipsToMm(7395), TwipsToMm(5955)};
    bool CopyrightVisible = true;
};

// The main window's one entry point: every event the window has (load, resize, paint,
// mouse, menus, panel, file window) goes in here, and the state the window mirrors comes
// out. It composes the layers below: the sketch and its log, the renderer that draws
// it, the interaction that the tools work on. It knows nothing of Qt: it draws on a
// Surface and asks its Host for messages, beeps, pointers, the printer, help and the
// file window. Every entry point ends with Renderer::Repair, so that the picture equals
// a full redraw with the marks whenever the window looks at it.
class Engine {
  public:
    Engine(Surface& surface, Host& host);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Window events -------------------------------------------------------------
    void Form_Load(double scaleWidth, double scaleHeight);
    // A new client area: the layout and drawing constants follow; nothing is drawn.
    void Form_Resize(double scaleWidth, double scaleHeight);
    void Form_Paint();
    // What a window does when its picture no longer fits: the resize, then the paint.
    void Form_ResizeAndPaint(double scaleWidth, double scaleHeight);
    // Whether the plain disk stays exactly where it is at this size: then a surface that
    // kept its pixels needs only its new part drawn (Form_ResizeKeeping).
    bool KeepsDiskAt(double scaleWidth, double scaleHeight) const;
    // A resize of a surface that kept its picture left of keptWidth and above keptHeight
    // (millimetres): only the rest is drawn when the disk stayed, else everything.
    void Form_ResizeKeeping(double scaleWidth, double scaleHeight, double keptWidth,
                            double keptHeight);
    void Form_MouseMove(double x, double y);  // surface millimetres
    void Form_Click();
    // The mouse button (or a touch) goes down and up where the last move left the pointer.
    // Only Drag Point acts on them; the release's click still comes as Form_Click.
    // alternate: Shift or the right button, which Move the Plane turns with.
    void Form_MouseDown(bool alternate = false);
    void Form_MouseUp();
    // A frame the engine asked the host for (Host::RequestFrame), at the host's clock in
    // milliseconds: Bring Point to Centre carries its point on, and arrives after 500 ms.
    void Form_Frame(double ms);

    // ---- Menu commands ---------------------------------------------------------------
    // Runs the handler of the menu item named itemName (e.g. "MenuNew", "MenuBlue(4)").
    // Returns false for a name that is no command.
    bool MenuCommand(std::string_view itemName);
    // The check mark of a check item (MenuLabel, MenuShowPoints, MenuColor, MenuBlue(k)).
    bool MenuChecked(std::string_view itemName) const;
    // Whether the item can be chosen (Edit > Undo and Redo are greyed with nothing to
    // undo or redo); false for a name that is no item. Windows read it after every event.
    bool MenuEnabled(std::string_view itemName) const;

    // ---- Instruction panel and about panel -------------------------------------------
    void DialogBut_Click(std::int16_t index);
    // The user edited DialogText(index).
    void DialogText_Change(std::int16_t index, std::string_view text);
    // The about panel's OK: the panel goes, and the drawing it covered is painted.
    void CopyrigntBut_Click(std::int16_t index);

    // ---- File window and Export Picture ------------------------------------------------
    // OK of the file window in the current FileMode. directory is the directory list's
    // path, fileName the typed name (save) and selectedFile the file list's selection
    // (open). Returns true when the window is to close.
    bool ButOk_Click(const std::string& directory, const std::string& fileName,
                     const std::string& selectedFile);
    // Save or load through the sketch file format; report "File Error" on failure.
    bool SaveSketch(const std::string& path);
    bool LoadSketch(const std::string& path);
    // A folder the file window could not list: the same "File Error" a failed file gives.
    void ReportFileError();
    // A link's text (a URL's fragment without the '#'), read as the page starts: its sketch
    // opens as a new, unsaved one, without a name. A link that cannot be read opens an empty
    // sketch and says so once. Either asks "Save changes?" first when the sketch open now has
    // changes. False for a link that cannot be read.
    bool OpenLink(std::string_view fragment);
    // The OK of the picture dialog that File > Export Picture asked the host for: writes
    // what File > Print puts on paper to path (SVG, PDF or PNG by its extension).
    // withLog: the construction log in a column beside the drawing.
    void ExportPicture(const std::string& path, bool withLog = false);

    // ---- Unsaved work ------------------------------------------------------------------
    // The answer to the question Host::AskSaveChanges showed: Yes saves (to the sketch's
    // own file, or through the file window in save mode) and goes on only once the save
    // succeeded; No goes on without saving; Cancel leaves everything as it was.
    void SaveChanges_Answer(SaveAnswer answer);
    // The window is asked to close. True when it may close now; otherwise the question
    // is out, and the engine asks Host::Exit once the answer lets the window go.
    bool Form_QueryUnload();
    // The sketch differs from what was last saved, opened or cleared by New.
    bool Changed() const { return session_.Changed(tables_, construction_); }
    // What the window's title names: the file's name, "Untitled" for a changed sketch that
    // has none, or nothing for a new, unchanged one.
    std::string TitleName() const;
    // The sketch as the page keeps it across reloads (everything a save writes, its file,
    // the bytes of its last save), and putting it back. A text that RestoreSession does not
    // take in full changes nothing and returns false.
    std::string SessionText() const;
    bool RestoreSession(std::string_view text);

    // ---- State (mirrored by the windows, read by tests) --------------------------------
    const SketchTables& tables() const { return tables_; }
    const ConstructionLog& log() const { return log_; }
    // What made each point, object and measurement of the tables.
    const Construction& construction() const { return construction_; }
    const Renderer& view() const { return view_; }
    const Interaction& ui() const { return ui_; }
    const WindowLayout& layout() const { return layout_; }
    const AboutPanel& about() const { return about_; }
    const std::string& CopyrightText() const { return about_.Notice; }
    FileMode fileMode() const { return fileMode_; }
    const FileWindowLayout& fileWindow() const { return fileWindow_; }
    // Edit > Undo and Redo: the steps since the sketch was new or opened.
    const History& history() const { return history_; }

  private:
    friend struct MenuRows;  // the menu's rows run the handlers (menu_rows.cpp)
    // Tests that set up what no window could (benchmarks with hundreds of objects, points
    // at exact model coordinates, planted tables) go through this one named seam
    // (tests/engine/support/engine_seam.h); the windows use the entry points alone.
    friend struct EngineSeam;

    void MenuNew_Click();
    void MenuOpen_Click();
    void MenuSave_Click();
    void MenuPrint_Click();
    void MenuPrintWithLog_Click() { printWithLog_ = !printWithLog_; }
    void MenuExport_Click();
    void MenuCopyLink_Click();
    void MenuExit_Click();
    void MenuLabel_Click();
    void MenuShowPoints_Click();
    void MenuColor_Click();
    void MenuBlue_Click(std::int16_t index);
    void MenuRefresh_Click();
    // View > Presentation, and View > Colour Scheme's Spectrum (false) or Colour-blind Safe.
    void MenuPresentation_Click();
    void MenuColorScheme_Click(bool safe);
    // View > Model: the model shown, and Show Both.
    void MenuModel_Click(Model model);
    void MenuModelSideBySide_Click();
    void MenuAbout_Click();
    void mnuHelpContents_Click();
    void MenuUndo_Click();
    void MenuRedo_Click();

    // ---- Procedures the entry points share --------------------------------------------
    void SetDrawConstants();
    // Where SetDrawConstants puts the disk at this size.
    DiskPlace DiskPlaceAt(double scaleWidth, double scaleHeight) const;
    void Copyright();
    void ClearAll();
    void WritePicture(const std::string& path, bool withLog);
    bool FileOk(const std::string& directory, const std::string& fileName,
                const std::string& selectedFile);
    // The history: where an entry point ends, a change of the tables or the construction
    // since the last step is a step of the tool that ran (or of the menu item named
    // command), unless Drag Point still holds a point. New and Open forget every step.
    void EndStep(Tool toolAtStart, std::string_view command = {});
    void ForgetHistory();
    // Undo (false) or Redo (true) of one step, after ending the running tool.
    void MoveInHistory(bool redo);
    // What waits for the answer to "Save changes to the sketch?".
    enum class Pending { None, New, Open, Exit, Close, Link };
    // Runs action now when nothing would be lost, or asks first.
    void AskBefore(Pending action);
    // The action the question held back, once the sketch is saved or given up.
    void GoOn(Pending action);
    // The sketch that a file or a kept session gave becomes the current one.
    void Adopt(SketchTables tables, const std::string& rest);
    // The link that OpenLink was given opens (link_ops.cpp); false when it cannot be read.
    bool OpenLinkNow();

    // File > Print with Log: the printed page carries the log beside or below the disk.
    // On from the start: a printout for a class shows how the figure was made.
    bool printWithLog_ = true;
    SketchTables tables_;
    Construction construction_;
    ConstructionLog log_;
    Renderer view_;
    Interaction ui_;
    WindowLayout layout_;
    AboutPanel about_;
    FileMode fileMode_ = FileMode::Open;
    FileWindowLayout fileWindow_;
    History history_;
    // Counts every change of history_: the kept session writes its text again only then.
    std::uint64_t historyVersion_ = 0;
    SketchState present_;             // the tables and construction after the last step
    std::uint64_t stepLogStart_ = 0;  // the log's version when the next step began
    bool buttonDown_ = false;         // a press (a drag) is one step at its release
    SessionState session_;
    mutable KeptSessionParts kept_;  // what SessionText wrote last, and from what
    Pending pending_ = Pending::None;
    std::string pendingLink_;  // the link that waits with Pending::Link
    // The window may close without another question (the question was answered, or Exit).
    bool exitApproved_ = false;
    // Form_QueryUnload is asking: a window that closes now needs no Host::Exit.
    bool closing_ = false;

    Surface& surface_;
    Host& host_;
};

}  // namespace horodisk
