#pragma once
// Modal message boxes block the flow that raised them: a timer closes each one from the
// event loop and keeps its text.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace horodisk::test {

class MessageCatcher {
  public:
    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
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

}  // namespace horodisk::test
