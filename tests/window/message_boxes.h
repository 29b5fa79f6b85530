#pragma once
// Modal message boxes block the flow that raised them: a timer closes each one from the
// event loop and keeps its text.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace horodisk::test {

class MessageCatcher {
  public:
    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The question before unsaved work is lost is SaveChangesAnswerer's to answer.
            if (box && box->objectName() != QLatin1String("SaveChangesBox")) {
                texts << box->text();
                box->accept();
            }
        });
        timer_.start();
    }
    QStringList texts;

  private:
    QTimer timer_;
};

// Answers "Save changes to the sketch?" (SaveChangesBox) as the user does: a click on the
// button with the given text ("&Yes", "&No" or "Cancel"); keeps how often it was asked.
class SaveChangesAnswerer {
  public:
    explicit SaveChangesAnswerer(QString buttonText = QStringLiteral("&No"))
        : button(std::move(buttonText)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String("SaveChangesBox")) return;
            ++asked;
            texts << box->text();
            buttons.clear();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) return b->click();
            box->reject();  // no such button: the test says so through buttons
        });
        timer_.start();
    }
    QString button;
    int asked = 0;
    QStringList texts;
    QStringList buttons;  // the texts of the last box's buttons

  private:
    QTimer timer_;
};

}  // namespace horodisk::test
