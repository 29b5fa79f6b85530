#include "app/instruction_panel_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "app/caption_frame.h"
#include "qt/fonts.h"
#include "qt/qt_colors.h"
#include "qt/units.h"

namespace horodisk {

namespace {

constexpr double kPanelPointSize = 8.25;
// Below this a text would be too small to read; the panel's texts fit well above it.
constexpr double kSmallestPointSize = 7;

QString IndexedName(const char* base, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

void SetRoles(QWidget* w, QPalette::ColorRole backRole, QPalette::ColorRole foreRole, Color back,
              Color fore) {
    QPalette pal = w->palette();
    pal.setColor(backRole, ToQColor(back));
    pal.setColor(foreRole, ToQColor(fore));
    w->setPalette(pal);
}

// The label's word-wrapped text fits its box in this font, as the label draws it.
bool FitsLabel(const QLabel* label, const QFont& font) {
    const QRect box = label->contentsRect();
    const QRect need = QFontMetrics(font, label)
                           .boundingRect(QRect(0, 0, box.width(), 1 << 20),
                                         Qt::TextWordWrap | label->alignment(), label->text());
    return need.width() <= box.width() && need.height() <= box.height();
}

// Every line of the box keeps to one line in this font. The box scrolls, so its height
// does not count; its width is what the scroll bar, frame and margins leave.
bool FitsLines(const QPlainTextEdit* edit, const QFont& font) {
    const int scrollBar = edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit);
    // One pixel more for the cursor the layout keeps room for.
    const qreal width = edit->width() - 2 * edit->frameWidth() - scrollBar -
                        2 * edit->document()->documentMargin() - 1;
    const QFontMetricsF fm(font, edit);
    for (const QString& line : edit->toPlainText().split(QLatin1Char('\n'))) {
        QString ink = line;
        while (ink.endsWith(QLatin1Char(' '))) ink.chop(1);  // trailing blanks never wrap
        if (fm.horizontalAdvance(ink) > width) return false;
    }
    return true;
}

// The panel's font, made smaller where a text would not show whole at its size.
template <class Widget, class Fits>
void FitFont(Widget* w, Fits fits) {
    const QFont font =
        LargestFitting(CondensedSansSerifFont(kPanelPointSize, true), kSmallestPointSize,
                       [&](const QFont& f) { return fits(w, f); });
    if (w->font() != font) w->setFont(font);
}

}  // namespace

InstructionPanelView::InstructionPanelView(QWidget* parent, ButtonClicked buttonClicked,
                                           TextEdited textEdited) {
    frame_ = new CaptionFrame(parent);
    frame_->setObjectName(QStringLiteral("DialogBox"));
    frame_->setFont(CondensedSansSerifFont(kPanelPointSize, true));

    for (int i = 0; i < 3; ++i) {
        auto* lab = new QLabel(frame_);
        lab->setObjectName(IndexedName("DialogLab", i));
        lab->setTextFormat(Qt::PlainText);
        lab->setWordWrap(true);
        lab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lab->setAutoFillBackground(true);
        lab->hide();
        labels_[i] = lab;
    }
    for (int i : {0, 2}) {
        auto* edit = new QLineEdit(frame_);
        edit->setObjectName(IndexedName("DialogText", i));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->hide();
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [textEdited, i](const QString& text) { textEdited(i, text); });
        texts_[i] = edit;
    }
    auto* multi = new QPlainTextEdit(frame_);
    multi->setObjectName(IndexedName("DialogText", 1));
    multi->setReadOnly(true);
    multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    multi->setContextMenuPolicy(Qt::NoContextMenu);
    multi->document()->setDocumentMargin(2);
    multi->hide();
    texts_[1] = multi;
    for (int i = 0; i < 2; ++i) {
        auto* but = new QPushButton(frame_);
        but->setObjectName(IndexedName("DialogBut", i));
        // A button with the focus presses itself on Enter, as in a dialog.
        but->setAutoDefault(true);
        but->hide();
        QObject::connect(but, &QPushButton::clicked, but, [buttonClicked, i] { buttonClicked(i); });
        buttons_[i] = but;
    }
    buttons_[0]->setDefault(true);
}

void InstructionPanelView::Mirror(const PanelState& panel, int dpiX, int dpiY) {
    const bool rescale = dpiX != dpiX_ || dpiY != dpiY_;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    if (!frameShown_ || panel.Caption != caption_) {
        caption_ = panel.Caption;
        frame_->setTitle(ToQString(caption_));
    }
    if (!frameShown_ || panel.ForeColor != frameFore_ || panel.BackColor != frameBack_) {
        frameFore_ = panel.ForeColor;
        frameBack_ = panel.BackColor;
        frame_->setColors(ToQColor(frameFore_), ToQColor(frameBack_));
    }
    frameShown_ = true;
    for (int i = 0; i < 3; ++i)
        MirrorControl(labels_[i], Kind::Label, panel.DialogLab[i], labelShown_[i], rescale);
    for (int i = 0; i < 3; ++i)
        MirrorControl(texts_[i], i == 1 ? Kind::MultiLine : Kind::LineEdit, panel.DialogText[i],
                      textShown_[i], rescale);
    for (int i = 0; i < 2; ++i)
        MirrorControl(buttons_[i], Kind::Button, panel.DialogBut[i], buttonShown_[i], rescale);
}

void InstructionPanelView::MirrorControl(QWidget* w, Kind kind, const PanelControl& c, Shown& s,
                                         bool rescale) {
    const bool resized = !s.valid || rescale || c.Width != s.Width || c.Height != s.Height;
    const bool retexted = !s.valid || c.Text != s.Text;
    if (!s.valid || rescale || c.Left != s.Left || c.Top != s.Top || c.Width != s.Width ||
        c.Height != s.Height) {
        s.Left = c.Left, s.Top = c.Top, s.Width = c.Width, s.Height = c.Height;
        w->setGeometry(TwipsToPx(c.Left, dpiX_), TwipsToPx(c.Top, dpiY_), TwipsToPx(c.Width, dpiX_),
                       TwipsToPx(c.Height, dpiY_));
    }
    if (!s.valid || c.ForeColor != s.ForeColor || c.BackColor != s.BackColor) {
        s.ForeColor = c.ForeColor;
        s.BackColor = c.BackColor;
        switch (kind) {
            case Kind::Label:
                SetRoles(w, QPalette::Window, QPalette::WindowText, c.BackColor, c.ForeColor);
                break;
            case Kind::LineEdit:
            case Kind::MultiLine:
                SetRoles(w, QPalette::Base, QPalette::Text, c.BackColor, c.ForeColor);
                break;
            case Kind::Button:  // command buttons keep the system's button colours
                break;
        }
    }
    if (!s.valid || c.Text != s.Text) {
        s.Text = c.Text;
        switch (kind) {
            case Kind::Label:
                static_cast<QLabel*>(w)->setText(ToQString(c.Text));
                break;
            case Kind::LineEdit: {
                // After an edit the engine holds what the user typed: leave the box alone.
                auto* edit = static_cast<QLineEdit*>(w);
                const QString text = ToQString(c.Text);
                if (edit->text() != text) edit->setText(text);
                break;
            }
            case Kind::MultiLine:
                static_cast<QPlainTextEdit*>(w)->setPlainText(CrLfToLines(c.Text));
                break;
            case Kind::Button:
                static_cast<QPushButton*>(w)->setText(ToQString(c.Text));
                break;
        }
    }
    // Texts in fixed boxes show whole: the font follows what they hold.
    if (resized || retexted) {
        if (kind == Kind::Label) FitFont(static_cast<QLabel*>(w), FitsLabel);
        if (kind == Kind::MultiLine) FitFont(static_cast<QPlainTextEdit*>(w), FitsLines);
    }
    s.valid = true;
    if (w->isEnabled() != c.Enabled) w->setEnabled(c.Enabled);
    if (w->isHidden() == c.Visible) w->setVisible(c.Visible);
}

}  // namespace horodisk
