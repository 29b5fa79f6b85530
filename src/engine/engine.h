#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "platform/units.h"
#include "sketch/log.h"
#include "sketch/tables.h"
#include "tools/interaction.h"
#include "view/renderer.h"

namespace horodisk {

class Surface;
class Host;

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
// file window.
class Engine {
  public:
    Engine(Surface& surface, Host& host);

    // ---- Window events -------------------------------------------------------------
    void Form_Load(double scaleWidth, double scaleHeight);
    void Form_Resize(double scaleWidth, double scaleHeight);
    void Form_Paint();
    void Form_MouseMove(double x, double y);  // surface millimetres
    void Form_Click();

    // ---- Menu commands ---------------------------------------------------------------
    // Runs the handler of the menu item named itemName (e.g. "MenuNew", "MenuBlue(4)").
    // Returns false for a name that is no command.
    bool MenuCommand(std::string_view itemName);
    // The check mark of a check item (MenuLabel, MenuShowPoints, MenuColor, MenuBlue(k)).
    bool MenuChecked(std::string_view itemName) const;

    void MenuNew_Click();
    void MenuOpen_Click();
    void MenuSave_Click();
    void MenuPrint_Click();
    void MenuExport_Click();
    void MenuExit_Click();
    void MenuLabel_Click();
    void MenuShowPoints_Click();
    void MenuColor_Click();
    void MenuBlue_Click(std::int16_t index);
    void MenuRefresh_Click();
    void MenuAbout_Click();
    void mnuHelpContents_Click();
    void StartTool(Tool tool) { ui.StartTool(tool); }

    // ---- Instruction panel and about panel -------------------------------------------
    void DialogBut_Click(std::int16_t index);
    // The user edited DialogText(index).
    void DialogText_Change(std::int16_t index, std::string_view text) {
        ui.DialogText_Change(index, text);
    }
    void CopyrigntBut_Click(std::int16_t index);

    // ---- File window -----------------------------------------------------------------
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

    // ---- State (mirrored by the window, read by tests) --------------------------------
    SketchTables tables;
    ConstructionLog log;
    Renderer view;
    Interaction ui;
    WindowLayout layout;
    std::string CopyrightText;
    std::int16_t FileMode = 0;  // 0 open, -1 save

    // ---- Procedures the entry points share --------------------------------------------
    void SetDrawConstants();
    void Copyright();
    void ClearAll();

  private:
    friend struct MenuRows;  // the menu's rows run the handlers (menu_rows.cpp)

    Surface& surface_;
    Host& host_;
};

}  // namespace horodisk
