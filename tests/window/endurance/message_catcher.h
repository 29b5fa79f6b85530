#pragma once
#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <vector>

namespace horodisk::soak {

// Presses OK on every message box as soon as it shows, keeping its text and icon.
// Context menus (the scroll bars' own, as the system gives them) are closed as a
// user's Escape closes them; any other names its owner in strayMenus.
class MessageCatcher : public QObject {
  public:
    struct Seen {
        QString text;
        QMessageBox::Icon icon;
    };
    std::vector<Seen> seen;
    QStringList strayMenus;
    int saveQuestions = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            QWidget* owner = menu->parentWidget();
            if (!qobject_cast<QScrollBar*>(owner))
                strayMenus << (owner ? owner->objectName() + QLatin1Char(' ') +
                                           QLatin1String(owner->metaObject()->className())
                                     : QStringLiteral("a menu without owner"));
            QPointer<QMenu> p(menu);
            QMetaObject::invokeMethod(
                menu,
                [p] {
                    if (p) p->close();
                },
                Qt::QueuedConnection);
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box) return false;
        if (box->objectName() == QLatin1String("SaveChangesBox")) {
            // The question before New or Open gives up a changed sketch: the session goes on
            // as it always did, without saving.
            ++saveQuestions;
            QPointer<QMessageBox> p(box);
            QMetaObject::invokeMethod(
                box,
                [p] {
                    if (QAbstractButton* no = p ? p->button(QMessageBox::No) : nullptr) no->click();
                },
                Qt::QueuedConnection);
            return false;
        }
        seen.push_back({box->text(), box->icon()});
        // Queued, so that it runs in the box's own event loop.
        QPointer<QMessageBox> p(box);
        QMetaObject::invokeMethod(
            box,
            [p] {
                if (!p) return;
                if (QAbstractButton* ok = p->button(QMessageBox::Ok)) {
                    ok->click();
                } else {
                    p->reject();
                }
            },
            Qt::QueuedConnection);
        return false;
    }
};

}  // namespace horodisk::soak
