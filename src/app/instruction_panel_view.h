#pragma once
#include <QString>
#include <array>
#include <functional>

#include "tools/panel.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace horodisk {

class CaptionFrame;

// The widgets of the instruction panel DialogBox, mirroring the engine's PanelState.
// Only what changed since the last mirror is set, so that a mouse move costs a few
// comparisons and typing keeps its cursor.
class InstructionPanelView {
  public:
    using ButtonClicked = std::function<void(int index)>;
    using TextEdited = std::function<void(int index, const QString& text)>;

    InstructionPanelView(QWidget* parent, ButtonClicked buttonClicked, TextEdited textEdited);

    CaptionFrame* frame() const { return frame_; }
    // DialogBut(0), the window's default button.
    QPushButton* defaultButton() const { return buttons_[0]; }
    QPushButton* cancelButton() const { return buttons_[1]; }

    // Geometry in twips converts at these resolutions (dots per inch).
    void Mirror(const PanelState& panel, int dpiX, int dpiY);

  private:
    // What a widget shows, as last set from the engine.
    struct Shown {
        bool valid = false;
        int Left = 0, Top = 0, Width = 0, Height = 0;
        std::string Text;
        Color ForeColor = 0, BackColor = 0;
    };
    enum class Kind { Label, LineEdit, MultiLine, Button };
    void MirrorControl(QWidget* w, Kind kind, const PanelControl& c, Shown& shown, bool rescale);

    CaptionFrame* frame_;
    std::array<QLabel*, 3> labels_{};
    std::array<QWidget*, 3> texts_{};  // QLineEdit, QPlainTextEdit, QLineEdit
    std::array<QPushButton*, 2> buttons_{};
    std::array<Shown, 3> labelShown_, textShown_;
    std::array<Shown, 2> buttonShown_;
    bool frameShown_ = false;
    std::string caption_;
    Color frameFore_ = 0, frameBack_ = 0;
    int dpiX_ = 0, dpiY_ = 0;
};

}  // namespace horodisk
