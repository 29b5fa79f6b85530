#include "app/about_panel_view.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtMath>
#include <algorithm>

#include "app/caption_frame.h"
#include "qt/fonts.h"
#include "qt/qt_colors.h"
#include "qt/units.h"

namespace horodisk {

namespace {

const QColor kPurple(128, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kLightGrey(192, 192, 192);

struct TwipsRect {
    int left, top, width, height;
};
constexpr TwipsRect kPurposeRect{195, 450, 6780, 795};
constexpr TwipsRect kVersionRect{225, 1245, 5175, 255};
constexpr TwipsRect kNoticeRect{165, 3555, 7110, 1950};
constexpr TwipsRect kOkRect{2985, 5550, 1320, 315};
constexpr int kFrameHeight = 5955;

// A frame shorter than its design keeps OK at its distance from the bottom edge. The
// notice box, which scrolls, gives up the height: first down to a few lines, then it
// moves up into the empty band below the version line, then it shrinks away. The
// shortest frame still has OK below the caption.
constexpr int kOkFromBottom = kFrameHeight - kOkRect.top;
constexpr int kNoticeToOk = kOkRect.top - (kNoticeRect.top + kNoticeRect.height);
constexpr int kNoticeFewLines = 780;
constexpr int kNoticeHighestTop = kVersionRect.top + kVersionRect.height + 45;
constexpr int kNoticeShortest = 300;  // below this it would show no whole line
constexpr int kShortestFrame = 900;

// The children's places in a frame of this height (twips).
struct AboutPlaces {
    TwipsRect notice, ok;
    bool noticeShown;
};
AboutPlaces PlacesFor(int height) {
    if (height >= kFrameHeight) return {kNoticeRect, kOkRect, true};
    const int okTop = height - kOkFromBottom;
    const int noticeBottom = okTop - kNoticeToOk;
    const int noticeTop =
        std::max(kNoticeHighestTop, std::min(kNoticeRect.top, noticeBottom - kNoticeFewLines));
    const int noticeHeight = noticeBottom - noticeTop;
    return {{kNoticeRect.left, noticeTop, kNoticeRect.width, std::max(0, noticeHeight)},
            {kOkRect.left, okTop, kOkRect.width, kOkRect.height},
            noticeHeight >= kNoticeShortest};
}

QRect ToPx(const TwipsRect& r, int dpiX, int dpiY) {
    return TwipsToPx(r.left, r.top, r.width, r.height, dpiX, dpiY);
}

void SetTextColor(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

}  // namespace

AboutPanelView::AboutPanelView(QWidget* parent, std::function<void()> okClicked) {
    frame_ = new CaptionFrame(parent);
    frame_->setObjectName(QStringLiteral("CopyrightFrame(0)"));
    frame_->setFont(SansSerifFont(24, true));
    frame_->setColors(kPurple, kLightGrey);
    frame_->setTitle(QStringLiteral("Horodisk"));

    purpose_ = new QLabel(frame_);
    purpose_->setObjectName(QStringLiteral("CopyrightLab(6)"));
    purpose_->setTextFormat(Qt::PlainText);
    purpose_->setWordWrap(true);
    purpose_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    purpose_->setFont(SansSerifFont(9.75, true));
    SetTextColor(purpose_, kPurple);
    purpose_->setText(QStringLiteral(
        "Straightedge and Compass Constructions in the Poincar\u00e9 Model of Hyperbolic "
        "Geometry for use in High School and Undergraduate Education."));

    version_ = new QLabel(frame_);
    version_->setObjectName(QStringLiteral("CopyrightLab(0)"));
    version_->setTextFormat(Qt::PlainText);
    version_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    version_->setFont(SansSerifFont(8.25, true));
    SetTextColor(version_, kGreen);
    version_->setText(QStringLiteral("Horodisk - for Windows 3.x,  Version 4.2.1"));

    notice_ = new QPlainTextEdit(frame_);
    notice_->setObjectName(QStringLiteral("CopyrightText(1)"));
    notice_->setReadOnly(true);
    notice_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notice_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notice_->setContextMenuPolicy(Qt::NoContextMenu);
    notice_->setFont(SansSerifFont(8.25, true));
    QPalette pal = notice_->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    notice_->setPalette(pal);

    ok_ = new QPushButton(QStringLiteral("OK"), frame_);
    ok_->setObjectName(QStringLiteral("CopyrigntBut(0)"));
    ok_->setAutoDefault(true);
    ok_->setFont(SansSerifFont(9.75, true));
    QObject::connect(ok_, &QPushButton::clicked, ok_, [okClicked] { okClicked(); });
}

void AboutPanelView::Rescale(int dpiX, int dpiY) {
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    purpose_->setGeometry(ToPx(kPurposeRect, dpiX, dpiY));
    version_->setGeometry(ToPx(kVersionRect, dpiX, dpiY));
    placed_ = QRect();  // the rest follows at the next Place
}

void AboutPanelView::Place(const QRect& design, int clientHeight) {
    const int shortest = TwipsToPx(kShortestFrame, dpiY_);
    QRect r = design;
    if (r.bottom() >= clientHeight) r.setHeight(std::max(shortest, clientHeight - r.top()));
    if (r == placed_) return;
    placed_ = r;
    frame_->setGeometry(r);
    // The design height in pixels may round apart from the twips: full height is the design.
    const int twips =
        r.height() >= design.height() ? kFrameHeight : qFloor(PxToTwips(r.height(), dpiY_));
    const AboutPlaces places = PlacesFor(twips);
    notice_->setGeometry(ToPx(places.notice, dpiX_, dpiY_));
    if (notice_->isHidden() == places.noticeShown) notice_->setVisible(places.noticeShown);
    ok_->setGeometry(ToPx(places.ok, dpiX_, dpiY_));
}

void AboutPanelView::MirrorText(const std::string& notice) {
    if (noticeShown_ && notice == shownNotice_) return;
    noticeShown_ = true;
    shownNotice_ = notice;
    notice_->setPlainText(CrLfToLines(notice));
}

}  // namespace horodisk
