#pragma once
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace horodisk {

class CaptionFrame;

// The about panel CopyrightFrame(0): its captions, fonts and colours are fixed; the
// notice text comes from the engine.
class AboutPanelView {
  public:
    AboutPanelView(QWidget* parent, std::function<void()> okClicked);

    CaptionFrame* frame() const { return frame_; }
    // Places the children (twips inside the frame) at these resolutions.
    void Rescale(int dpiX, int dpiY);
    void MirrorText(const std::string& notice);

  private:
    CaptionFrame* frame_;
    QLabel* purpose_;
    QLabel* version_;
    QPlainTextEdit* notice_;
    QPushButton* ok_;
    std::string shownNotice_;
    bool noticeShown_ = false;
};

}  // namespace horodisk
