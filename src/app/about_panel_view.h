#pragma once
#include <QRect>
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace horodisk {

struct AboutPanel;
class CaptionFrame;

// The about panel CopyrightFrame(0): its caption, fonts and colours are fixed; its texts
// and the places of its children come from the engine's AboutPanel.
class AboutPanelView {
  public:
    AboutPanelView(QWidget* parent, std::function<void()> okClicked);

    CaptionFrame* frame() const { return frame_; }
    // The resolutions at which twips inside the frame convert to pixels.
    void Rescale(int dpiX, int dpiY, const AboutPanel& about);
    // The frame at its place in a client area clientHeight pixels high: the design
    // rectangle, shortened where it reaches below the client area so that OK stays in
    // view. Places the frame and its children.
    void Place(const QRect& design, int clientHeight, const AboutPanel& about);
    void Mirror(const AboutPanel& about);

  private:
    CaptionFrame* frame_;
    QLabel* purpose_;
    QLabel* version_;
    QPlainTextEdit* notice_;
    QPushButton* ok_;
    QRect placed_;
    int dpiX_ = 96, dpiY_ = 96;
    std::string shownNotice_, shownPurpose_, shownVersion_;
    bool noticeShown_ = false;
};

}  // namespace horodisk
