#pragma once
#include <QRect>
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
    // The resolutions at which twips inside the frame convert to pixels.
    void Rescale(int dpiX, int dpiY);
    // The frame at its place in a client area clientHeight pixels high: the design
    // rectangle, shortened where it reaches below the client area so that OK stays in
    // view. Places the frame and its children.
    void Place(const QRect& design, int clientHeight);
    void MirrorText(const std::string& notice);

  private:
    CaptionFrame* frame_;
    QLabel* purpose_;
    QLabel* version_;
    QPlainTextEdit* notice_;
    QPushButton* ok_;
    QRect placed_;
    int dpiX_ = 96, dpiY_ = 96;
    std::string shownNotice_;
    bool noticeShown_ = false;
};

}  // namespace horodisk
