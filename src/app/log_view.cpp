#include "app/log_view.h"

#include <QScrollBar>
#include <QTextCursor>
#include <string_view>

#include "qt/fonts.h"
#include "qt/qt_colors.h"

namespace horodisk {

namespace {
constexpr double kLogPointSize = 9.75;
}

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Info"));
    setReadOnly(true);
    setFont(CondensedSansSerifFont(kLogPointSize, false));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
}

void LogView::Mirror(const std::string& logText) {
    if (logText == shown_) return;
    const bool grew = logText.size() > shown_.size() &&
                      std::string_view(logText).substr(0, shown_.size()) == shown_;
    if (!grew) {
        setPlainText(CrLfToLines(logText));
    } else {
        std::string_view tail = std::string_view(logText).substr(shown_.size());
        // A line break split between two mirrors is one break, already shown.
        if (!shown_.empty() && shown_.back() == '\r' && tail.front() == '\n') tail.remove_prefix(1);
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(CrLfToLines(tail));
    }
    shown_ = logText;
    ScrollToEnd();
}

void LogView::ScrollToEnd() {
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
    ensureCursorVisible();
}

void LogView::MirrorColors(Color back, Color fore) {
    if (colorsShown_ && back == back_ && fore == fore_) return;
    colorsShown_ = true;
    back_ = back;
    fore_ = fore;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(back));
    pal.setColor(QPalette::Text, ToQColor(fore));
    setPalette(pal);
}

}  // namespace horodisk
