/*
 * Keeps a read-only text box in step with a growing log by comparing version numbers, rewriting
 * the whole text only when the log no longer extends what is shown. Each update removes the old
 * tail, adds the log's new lines and puts the new tail last, so the stored tail position holds
 * until the next update. Colours are mirrored separately, behind their own check.
 */
#include "app/log_view.h"

#include <QScrollBar>
#include <QTextCursor>

#include "qt/fonts.h"
#include "qt/qt_colors.h"
#include "sketch/log.h"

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
    // Otherwise the document would record the inserts and removals made here as undo steps.
    setUndoRedoEnabled(false);
}

void LogView::Mirror(const ConstructionLog& log, std::string_view tail) {
    if (shown_ && log.Version() == version_ && tail == tail_) return;
    // The old tail must go before the append below, or the log's new lines would land behind it.
    if (!tail_.empty()) {
        QTextCursor shownTail(document());
        shownTail.setPosition(tailStart_);
        shownTail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        shownTail.removeSelectedText();
        tail_.clear();
    }
    if (!shown_ || !log.Extends(version_)) {
        setPlainText(CrLfToLines(log.Text()));
    } else if (log.Version() != version_) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(CrLfToLines(log.TextSince(version_)));
    }
    shown_ = true;
    version_ = log.Version();
    if (!tail.empty()) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        // Read before the insert, which moves this cursor past the tail.
        tailStart_ = end.position();
        end.insertText(CrLfToLines(tail));
        tail_ = tail;
    }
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
