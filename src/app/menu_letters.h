#pragma once
#include <QObject>

class QMenu;

namespace horodisk {

// The access letters of an open menu where two items share one: the first press chooses
// the first of them, each further press the next (round again after the last). Qt's own
// rule starts after the highlighted item, so with the menu's first item highlighted
// (as a menu opened by the keyboard has it) one press would skip to the second.
class MenuLetters : public QObject {
  public:
    // Follows menu (and is deleted with it).
    static void Install(QMenu* menu);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit MenuLetters(QMenu* menu);
    QChar last_;  // the letter pressed last since the menu opened
};

}  // namespace horodisk
