/*
 * Filters a menu's key presses so that a letter or digit shared by several visible, enabled items
 * steps through them. A press with fewer than two matches is left to Qt. The last letter is
 * remembered between presses and cleared when the menu is about to show, so each opening starts at
 * the first match.
 */
#include "app/menu_letters.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <vector>

namespace horodisk {

void MenuLetters::Install(QMenu* menu) {
    menu->installEventFilter(new MenuLetters(menu));
}

MenuLetters::MenuLetters(QMenu* menu) : QObject(menu) {
    connect(menu, &QMenu::aboutToShow, this, [this] { last_ = QChar(); });
}

bool MenuLetters::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* menu = static_cast<QMenu*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (key->text().size() != 1 || !key->text().at(0).isLetterOrNumber()) return false;
    const QChar letter = key->text().at(0).toUpper();
    std::vector<QAction*> sharing;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        const QKeySequence m = QKeySequence::mnemonic(a->text());
        // The mnemonic comes as Alt plus the key; the mask drops the modifier bits before
        // comparing.
        if (!m.isEmpty() && (m[0].toCombined() & 0xffff) == letter.unicode()) sharing.push_back(a);
    }
    // One item (or none) with the letter: Qt chooses it as it does.
    if (sharing.size() < 2) {
        last_ = letter;
        return false;
    }
    std::size_t next = 0;
    if (last_ == letter) {
        // With three matches and the third active, next is (2 + 1) % 3 = 0; with none active it
        // stays 0.
        for (std::size_t i = 0; i < sharing.size(); ++i)
            if (sharing[i] == menu->activeAction()) next = (i + 1) % sharing.size();
    }
    last_ = letter;
    menu->setActiveAction(sharing[next]);
    return true;
}

}  // namespace horodisk
