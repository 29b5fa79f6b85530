#pragma once
// Helpers shared by the main window's tests: finding widgets by name, millimetres
// and model points as pixels, a shown window at its design size.
#include <QAction>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "engine/engine.h"

namespace horodisk::test {

template <class T>
T* Find(const QObject* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
}

// Millimetres on the drawing surface as whole widget pixels, the way the window
// places its controls.
inline int MmToPx(const QWidget* w, double mm) {
    return qRound(mm * w->logicalDpiX() / 25.4);
}
inline double PxToMm(const QWidget* w, double px) {
    return px * 25.4 / w->logicalDpiX();
}

// The widget pixel nearest to a model point of the disk.
inline QPoint ModelToPx(Form1& form, double x, double y) {
    const DrawConstants& dc = form.engine().view().dc;
    const QWidget* s = form.surface();
    return QPoint(MmToPx(s, dc.FNxx(x)), MmToPx(s, dc.FNyy(y)));
}

// A new main window, shown, with its resize and first repaint done.
inline std::unique_ptr<Form1> ShownWindow() {
    auto form = std::make_unique<Form1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    return form;
}

// Where the window's picture differs from a fresh full redraw of the same sketch with
// the same marks: an empty string when it does not, else the first differing pixel and
// how many differ.
inline QString PictureMismatch(Form1& form) {
    DrawingSurface* shown = form.surface();
    // One hidden surface per window, kept: making and destroying a widget makes Qt send
    // the window a synthetic mouse move, which would be an event of its own.
    auto* fresh = form.findChild<DrawingSurface*>(QStringLiteral("FreshPicture"));
    if (!fresh) {
        fresh = new DrawingSurface(&form);
        fresh->setObjectName(QStringLiteral("FreshPicture"));
        fresh->setAttribute(Qt::WA_DontShowOnScreen);
        fresh->hide();
    }
    fresh->resize(shown->size());
    fresh->syncPicture();
    form.engine().view().DrawWholePicture(*fresh);
    const QImage& a = shown->image();
    const QImage& b = fresh->image();
    if (a.size() != b.size()) return QStringLiteral("picture sizes differ");
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == rb[x]) continue;
            if (count++ == 0) first = QPoint(x, y);
        }
    }
    if (count == 0) return {};
    return QStringLiteral("%1 pixels differ, the first at (%2, %3)")
        .arg(count)
        .arg(first.x())
        .arg(first.y());
}

// Presses the about panel's OK, which otherwise lies over the disk.
inline bool CloseAboutPanel(Form1& form) {
    QWidget* ok = Find<QWidget>(&form, "CopyrigntBut(0)");
    if (!ok || !ok->isVisible()) return false;
    QTest::mouseClick(ok, Qt::LeftButton);
    return Find<QWidget>(&form, "CopyrightFrame(0)")->isHidden();
}

// Resizes the window so that its drawing surface gets this size in pixels.
inline bool ResizeClient(Form1& form, QSize client) {
    const QSize frame = form.size() - form.surface()->size();
    form.resize(client + frame);
    return QTest::qWaitFor([&] { return form.surface()->size() == client; });
}

// The colour of a widget pixel in the drawing surface's picture.
inline QColor PictureColor(Form1& form, QPoint widgetPx) {
    const DrawingSurface* s = form.surface();
    const qreal r = s->pictureRatio();
    return s->image().pixelColor(qFloor(widgetPx.x() * r), qFloor(widgetPx.y() * r));
}

// Collects the regions of the paint events a widget receives.
class PaintSpy : public QObject {
  public:
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// The names a list view shows under its root, sorted.
inline QStringList ListedNames(QListView* list) {
    QStringList names;
    const QModelIndex root = list->rootIndex();
    for (int r = 0; r < list->model()->rowCount(root); ++r)
        names << list->model()->index(r, 0, root).data().toString();
    names.sort();
    return names;
}

// Runs a menu item as the user chooses it.
inline bool Choose(Form1& form, const char* item) {
    QAction* a = Find<QAction>(&form, item);
    if (!a) return false;
    a->trigger();
    return true;
}

}  // namespace horodisk::test
