/*
 * Builds the about panel's widgets once, then keeps them matching the engine's AboutPanel. Rescale
 * stores the resolution and places the two labels, Place fits the frame into the client area and
 * lays out the notice and OK, and Mirror copies the texts that changed. Rescale must be followed
 * by Place, or the notice and OK keep their old pixels.
 */
#include "app/about_panel_view.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtMath>
#include <algorithm>

#include "app/caption_frame.h"
#include "engine/about_panel.h"
#include "qt/fonts.h"
#include "qt/qt_colors.h"
#include "qt/units.h"

namespace horodisk {

namespace {

const QColor kPurple(128, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kLightGrey(192, 192, 192);

QRect ToPx(const TwipsArea& r, int dpiX, int dpiY) {
    return TwipsToPx(r.Left, r.Top, r.Width, r.Height, dpiX, dpiY);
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
    // Set explicitly, since a QLabel by default guesses the format and would read text that looks
    // like HTML as markup.
    purpose_->setTextFormat(Qt::PlainText);
    purpose_->setWordWrap(true);
    purpose_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    purpose_->setFont(SansSerifFont(9.75, true));
    SetTextColor(purpose_, kPurple);

    version_ = new QLabel(frame_);
    version_->setObjectName(QStringLiteral("CopyrightLab(0)"));
    version_->setTextFormat(Qt::PlainText);
    version_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    version_->setFont(SansSerifFont(8.25, true));
    SetTextColor(version_, kGreen);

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

void AboutPanelView::Rescale(int dpiX, int dpiY, const AboutPanel& about) {
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    purpose_->setGeometry(ToPx(about.PurposeRect, dpiX, dpiY));
    version_->setGeometry(ToPx(about.VersionRect, dpiX, dpiY));
    placed_ = QRect();  // the rest follows at the next Place
}

void AboutPanelView::Place(const QRect& design, int clientHeight, const AboutPanel& about) {
    const int shortest = TwipsToPx(about.ShortestFrame, dpiY_);
    QRect r = design;
    // bottom() is top + height - 1, hence >=. With top 100 and height 300 it is 399: a client
    // height of 400 leaves the frame alone, 350 cuts it to 250. The shortest height wins, so in a
    // very low window the frame still reaches below the edge.
    if (r.bottom() >= clientHeight) r.setHeight(std::max(shortest, clientHeight - r.top()));
    if (r == placed_) return;
    placed_ = r;
    frame_->setGeometry(r);
    // The design height in pixels may round apart from the twips: full height is the design.
    const int twips =
        r.height() >= design.height() ? about.FrameHeight : qFloor(PxToTwips(r.height(), dpiY_));
    // At 96 dpi a pixel is 15 twips: a design of 3005 twips is about 200 px, and converting back
    // would give 3000, just short of full height.
    const AboutPlaces places = about.PlacesFor(twips);
    notice_->setGeometry(ToPx(places.Notice, dpiX_, dpiY_));
    // isHidden() is the notice's own flag, which a hidden frame does not change. Equal values here
    // mean the flag is the wrong way round.
    if (notice_->isHidden() == places.NoticeShown) notice_->setVisible(places.NoticeShown);
    ok_->setGeometry(ToPx(places.Ok, dpiX_, dpiY_));
}

void AboutPanelView::Mirror(const AboutPanel& about) {
    if (about.Purpose != shownPurpose_) purpose_->setText(ToQString(shownPurpose_ = about.Purpose));
    if (about.Version != shownVersion_) version_->setText(ToQString(shownVersion_ = about.Version));
    // The flag lets the first call through even for an empty notice. Later calls skip an unchanged
    // text, because setPlainText would throw away the reader's scroll position.
    if (noticeShown_ && about.Notice == shownNotice_) return;
    noticeShown_ = true;
    shownNotice_ = about.Notice;
    notice_->setPlainText(CrLfToLines(about.Notice));
}

}  // namespace horodisk
