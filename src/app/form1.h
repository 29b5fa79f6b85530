#pragma once
#include <QMainWindow>
#include <QRect>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QPlainTextEdit;

namespace horodisk {

class AboutPanelView;
class DrawingSurface;
class Engine;
class InstructionPanelView;
class LogView;
class QtHost;

// The main window: forwards every Qt event to the engine and mirrors the engine's
// state (panel, log, about panel, layout, check marks) into its widgets afterwards.
class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    Engine& engine() { return *engine_; }
    DrawingSurface* surface() const { return surface_; }
    QtHost& host() { return *host_; }

    // Mirrors the engine's state into the widgets and shows what was drawn since the
    // last call. Runs after every event the window forwards.
    void Reflect();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window asks before unsaved work is lost, as File > Exit does.
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void OnMenu(const std::string& name);
    void OnSurfaceResized();
    void OnSurfaceResizedKeeping(double keptWidthMm, double keptHeightMm);
    void OnMouseMoved(double x, double y);
    void OnClicked();
    void OnPressed(bool alternate);
    void OnReleased();
    void OnAboutOk();
    void PlaceWidgets();
    // "name.hdk[*] - Horodisk" with the modified mark; "Horodisk" while nothing is open.
    void MirrorTitle();

    DrawingSurface* surface_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InstructionPanelView> panel_;
    std::unique_ptr<AboutPanelView> about_;
    LogView* info_;
    std::vector<std::pair<QAction*, std::string>> checkItems_;
    // Items greyed at times (Edit > Undo, Redo), by their objectName.
    std::vector<std::pair<QAction*, std::string>> greyItems_;
    QRect dialogBoxRect_, infoRect_;
    int dpiX_ = 0, dpiY_ = 0;
    bool reflecting_ = false;
};

}  // namespace horodisk
