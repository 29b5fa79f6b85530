/*
 * Joins the Qt window to the engine. Input from the menus, the surface, the panels and the
 * keyboard goes to an engine call, and Reflect then copies the engine's resulting state back into
 * the widgets. The widgets thus hold no state of their own that the engine has to read back. The
 * constructor depends on its order: the surface, host and engine first, then the menus and panels
 * that Reflect touches, then Form_Load with the laid-out size, and last the surface's signals.
 */
#include "app/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>

#include "app/about_panel_view.h"
#include "app/app_icon.h"
#include "app/caption_frame.h"
#include "app/drawing_surface.h"
#include "app/focus_ring_style.h"
#include "app/instruction_panel_view.h"
#include "app/log_view.h"
#include "app/menu_letters.h"
#include "app/qt_host.h"
#include "engine/engine.h"
#include "engine/menu_tree.h"
#include "qt/qt_colors.h"
#include "qt/units.h"

namespace horodisk {

namespace {

// The design size of the window: 8580 x 6165 twips.
constexpr int kDesignWidthTwips = 8580, kDesignHeightTwips = 6165;

QRect RectToPx(const RectMm& r, int dpiX, int dpiY) {
    return MmToPx(r.Left, r.Top, r.Width, r.Height, dpiX, dpiY);
}

// Controls on the drawing surface keep their own pointer and their own mouse: the
// drawing surface's cross-hair and clicks stop at their edges.
void KeepOffSurface(QWidget* w) {
    w->setCursor(Qt::ArrowCursor);
    w->setAttribute(Qt::WA_NoMousePropagation);
}

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Horodisk"));
    setWindowIcon(AppIcon());
    setContextMenuPolicy(Qt::NoContextMenu);
    FocusRingStyle::Install();

    surface_ = new DrawingSurface(this);
    setCentralWidget(surface_);
    host_ = std::make_unique<QtHost>(this, *surface_);
    engine_ = std::make_unique<Engine>(*surface_, *host_);
    // The engine is built with a reference to the host, so the host can learn of the engine only
    // now. The callback must not run before about_ exists, since Reflect uses all the panels.
    host_->Attach(*engine_, [this] { Reflect(); });

    BuildMenus();
    panel_ = std::make_unique<InstructionPanelView>(
        surface_,
        [this](int i) {
            engine_->DialogBut_Click(static_cast<std::int16_t>(i));
            Reflect();
        },
        [this](int i, const QString& text) {
            engine_->DialogText_Change(static_cast<std::int16_t>(i), text.toStdString());
            Reflect();
        });
    KeepOffSurface(panel_->frame());
    info_ = new LogView(surface_);
    KeepOffSurface(info_);
    about_ = std::make_unique<AboutPanelView>(surface_, [this] { OnAboutOk(); });
    KeepOffSurface(about_->frame());

    // At 96 dpi, 15 twips to the pixel, this is 572 x 411 pixels.
    resize(TwipsToPx(kDesignWidthTwips, logicalDpiX()),
           TwipsToPx(kDesignHeightTwips, logicalDpiY()));
    // Lay out now, so that loading sees the client area the window will show.
    layout()->activate();
    // A hidden widget gets its resize event only when it is shown, so the picture is brought to
    // the new size by hand.
    surface_->syncPicture();
    engine_->Form_Load(surface_->widthMm(), surface_->heightMm());
    Reflect();

    // A resize redraws the picture: the surface leaves the clearing to the redraw, or keeps
    // its pixels where the disk stays in place.
    surface_->setResizePolicy([this](double widthMm, double heightMm) {
        return engine_->KeepsDiskAt(widthMm, heightMm);
    });
    // Connected after Form_Load, so that no surface signal reaches an engine that has not loaded
    // yet.
    connect(surface_, &DrawingSurface::resized, this, &Form1::OnSurfaceResized);
    connect(surface_, &DrawingSurface::resizedKeeping, this, &Form1::OnSurfaceResizedKeeping);
    connect(surface_, &DrawingSurface::mouseMovedMm, this, &Form1::OnMouseMoved);
    connect(surface_, &DrawingSurface::clicked, this, &Form1::OnClicked);
    connect(surface_, &DrawingSurface::pressed, this, &Form1::OnPressed);
    connect(surface_, &DrawingSurface::released, this, &Form1::OnReleased);
}

// The members go first and the child widgets after them, in the base class destructor: the surface
// outlives the engine and host that refer to it.
Form1::~Form1() = default;

void Form1::BuildMenus() {
    menuBar()->setNativeMenuBar(false);
    menuBar()->setContextMenuPolicy(Qt::NoContextMenu);
    QMenu* open[3] = {};  // the menu being filled at each depth
    for (const MenuEntry& e : MenuTree()) {
        if (e.pageOnly) continue;  // File > Copy Link: a link needs the page's URL
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromUtf8(e.caption);
        // The table must list a menu before its entries: one at depth 2 goes into the menu last
        // opened at depth 1, open[1]. At depth 0 there is no parent and a menu goes on the menu
        // bar; other entries need a depth of at least 1, as parentMenu is used unchecked below.
        QMenu* parentMenu = e.depth > 0 ? open[e.depth - 1] : nullptr;
        if (e.kind == MenuEntry::Menu) {
            QMenu* m = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            MenuLetters::Install(m);
            open[e.depth] = m;
            continue;
        }
        auto* a = new QAction(parentMenu);
        a->setObjectName(name);
        if (e.kind == MenuEntry::Separator) {
            a->setSeparator(true);
        } else {
            a->setText(caption);
            a->setCheckable(e.kind == MenuEntry::CheckItem);
            if (e.shortcut) {
                QList<QKeySequence> keys{QKeySequence(QString::fromLatin1(e.shortcut))};
                if (e.otherShortcut)
                    keys.append(QKeySequence(QString::fromLatin1(e.otherShortcut)));
                // The first key in the list is the one the menu shows beside the caption; the
                // other works as well.
                a->setShortcuts(keys);
                // The key works while the menus are closed: the action lives on the window too.
                addAction(a);
            }
            // The lambda keeps its own copy of the name, which goes to the engine as the command.
            const std::string item = e.name;
            connect(a, &QAction::triggered, this, [this, item] { OnMenu(item); });
            // Reflect goes through these two lists after each event, so entries whose tick and
            // greying never change are left out.
            if (e.kind == MenuEntry::CheckItem) checkItems_.emplace_back(a, item);
            if (e.mayGrey) greyItems_.emplace_back(a, item);
        }
        a->setVisible(e.visible);
        parentMenu->addAction(a);
    }
}

void Form1::OnMenu(const std::string& name) {
    engine_->MenuCommand(name);
    Reflect();
}

void Form1::OnSurfaceResized() {
    engine_->Form_ResizeAndPaint(surface_->widthMm(), surface_->heightMm());
    Reflect();
}

void Form1::OnSurfaceResizedKeeping(double keptWidthMm, double keptHeightMm) {
    // The surface's size is the new one, while the kept size tells how much of the old picture is
    // still there at the top left.
    engine_->Form_ResizeKeeping(surface_->widthMm(), surface_->heightMm(), keptWidthMm,
                                keptHeightMm);
    Reflect();
}

void Form1::OnMouseMoved(double x, double y) {
    engine_->Form_MouseMove(x, y);
    Reflect();
}

void Form1::OnClicked() {
    engine_->Form_Click();
    Reflect();
}

void Form1::OnPressed(bool alternate) {
    engine_->Form_MouseDown(alternate);
    Reflect();
}

void Form1::OnReleased() {
    engine_->Form_MouseUp();
    Reflect();
}

void Form1::OnAboutOk() {
    engine_->CopyrigntBut_Click(0);
    Reflect();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // DialogBut(0) is the window's default button: Enter presses it from anywhere
    // that does not use the key itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton* ok = panel_->defaultButton();
        // click() takes the same path as the mouse. The test asks for the button's own hidden
        // flag, and the key is used up even when the button cannot be pressed.
        if (!ok->isHidden() && ok->isEnabled()) ok->click();
        event->accept();
        return;
    }
    // Escape dismisses the about panel as its OK button does.
    if (event->key() == Qt::Key_Escape && engine_->layout().CopyrightVisible) {
        // Tested before the running tool, so with both present one Escape closes the panel and
        // leaves the tool alone.
        OnAboutOk();
        event->accept();
        return;
    }
    // F10 opens the first menu, as desktops that use it for the menu bar do.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        // value(0) gives a null action for an empty menu bar, where at(0) would be out of range.
        menuBar()->setActiveAction(menuBar()->actions().value(0));
        event->accept();
        return;
    }
    // Otherwise Escape ends the running tool as its Cancel button does.
    if (event->key() == Qt::Key_Escape && engine_->ui().sel.ToolMode != Tool::None) {
        QPushButton* cancel = panel_->cancelButton();
        if (!cancel->isHidden() && cancel->isEnabled()) cancel->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    if (engine_->Form_QueryUnload()) {
        event->accept();
    } else {
        // The window stays open, and asking may have changed the engine's state, so the widgets
        // are brought up to date.
        event->ignore();
        Reflect();
    }
}

void Form1::MirrorTitle() {
    const std::string name = engine_->TitleName();
    // Qt replaces [*] with a modified mark or with nothing: "Plan[*] - Horodisk" reads "Plan* -
    // Horodisk" after a change, on desktops that show the mark in the title.
    const QString title = name.empty()
                              ? QStringLiteral("Horodisk")
                              : QString::fromStdString(name) + QStringLiteral("[*] - Horodisk");
    // The title goes before the modified flag, because Qt looks for the [*] placeholder when the
    // flag is set.
    if (windowTitle() != title) setWindowTitle(title);
    const bool changed = engine_->Changed();
    if (isWindowModified() != changed) setWindowModified(changed);
}

void Form1::PlaceWidgets() {
    const int dpiX = surface_->logicalDpiX(), dpiY = surface_->logicalDpiY();
    const bool rescale = dpiX != dpiX_ || dpiY != dpiY_;
    if (rescale) {
        dpiX_ = dpiX;
        dpiY_ = dpiY;
        // Must precede Place below, which converts with the resolution stored here.
        about_->Rescale(dpiX, dpiY, engine_->about());
    }
    const WindowLayout& l = engine_->layout();
    const QRect dialog = RectToPx(l.DialogBox, dpiX, dpiY);
    // The assignment inside the call remembers the rectangle, so the next pass with the same
    // layout moves nothing.
    if (rescale || dialog != dialogBoxRect_) panel_->frame()->setGeometry(dialogBoxRect_ = dialog);
    const QRect info = RectToPx(l.Info, dpiX, dpiY);
    if (rescale || info != infoRect_) info_->setGeometry(infoRect_ = info);
    // Called without a test, since the surface's height can change while the layout's rectangle
    // does not; Place itself skips an unchanged result.
    about_->Place(RectToPx(l.CopyrightFrame, dpiX, dpiY), surface_->height(), engine_->about());
    if (about_->frame()->isHidden() == l.CopyrightVisible)
        about_->frame()->setVisible(l.CopyrightVisible);
}

void Form1::Reflect() {
    // Comes first because it refreshes dpiX_ and dpiY_, which the instruction panel's Mirror needs
    // next. This runs even on each mouse move, which is why the steps compare before they set.
    PlaceWidgets();
    panel_->Mirror(engine_->ui().panel, dpiX_, dpiY_);
    const Palette& colors = engine_->view().colors;
    info_->MirrorColors(colors.BackgroundColor, colors.ForegroundColor);
    info_->Mirror(engine_->log(), engine_->ui().drag.logTail);
    about_->Mirror(engine_->about());
    for (auto& [action, name] : checkItems_) {
        // Qt flips a checkable entry's tick by itself when it is chosen; the engine's answer puts
        // it right. setChecked does not emit triggered, so this cannot start the command again.
        const bool checked = engine_->MenuChecked(name);
        if (action->isChecked() != checked) action->setChecked(checked);
    }
    for (auto& [action, name] : greyItems_) {
        const bool enabled = engine_->MenuEnabled(name);
        if (action->isEnabled() != enabled) action->setEnabled(enabled);
    }
    MirrorTitle();
    // Last, so that everything the engine painted during the event is repainted in one update.
    surface_->flush();
}

}  // namespace horodisk
