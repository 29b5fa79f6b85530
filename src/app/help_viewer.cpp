#include "app/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace horodisk {

namespace {

constexpr const char* kHelpFileName = "horodisk.html";

QString BesideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(kHelpFileName);
}

// The data folder of an installed tree, found from the program's own place so that a
// tree installed under any prefix finds its help; the configured prefix as a last resort.
QString Installed() {
    const QString relative = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../share/horodisk/") + kHelpFileName);
    if (QFileInfo::exists(relative)) return relative;
    return QStringLiteral(HORODISK_DATA_DIR "/") + kHelpFileName;
}

// One viewer for the whole program, a window of its own like the old help viewer.
class HelpViewer : public QWidget {
  public:
    HelpViewer() {
        setObjectName(QStringLiteral("HelpViewer"));
        setWindowTitle(QStringLiteral("Horodisk Help"));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(720, 600);

        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpBrowser"));
        // The help has no links out of the program; any that appear open in the
        // user's browser rather than being rendered here.
        browser_->setOpenExternalLinks(true);

        auto* back = MakeButton("HelpBack", QStringLiteral("Back"), QStyle::SP_ArrowBack);
        auto* forward =
            MakeButton("HelpForward", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
        auto* contents =
            MakeButton("HelpContents", QStringLiteral("Contents"), QStyle::SP_DirHomeIcon);
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
        connect(contents, &QToolButton::clicked, this, [this] { ShowContents(); });
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addWidget(contents);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser_);
    }

    void ShowContents() {
        const QString path = HelpFilePath();
        if (!QFileInfo(path).isFile()) {
            browser_->clearHistory();
            browser_->setHtml(MissingNotice());
            return;
        }
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        if (browser_->source() != url) {
            browser_->setSource(url);
        } else {
            browser_->reload();
        }
        // The contents page is the top of the document.
        browser_->verticalScrollBar()->setValue(0);
    }

  private:
    QToolButton* MakeButton(const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    }

    static QString MissingNotice() {
        return QStringLiteral(
                   "<h2>Help is not available</h2>"
                   "<p>The help file <b>%1</b> was not found.</p>"
                   "<p>Horodisk looked for it beside the program and in its installed data "
                   "folder:</p><p><tt>%2</tt><br><tt>%3</tt></p>")
            .arg(QString::fromLatin1(kHelpFileName), BesideProgram().toHtmlEscaped(),
                 Installed().toHtmlEscaped());
    }

    QTextBrowser* browser_;
};

QPointer<HelpViewer> viewer;

}  // namespace

QString HelpFilePath() {
    const QString beside = BesideProgram();
    return QFileInfo::exists(beside) ? beside : Installed();
}

void ShowHelpContents() {
    if (!viewer) {
        viewer = new HelpViewer;
        // A window without a parent outlives the main window; remove it before
        // the application object goes.
        static const bool cleanup = [] {
            qAddPostRoutine([] { delete viewer.data(); });
            return true;
        }();
        (void)cleanup;
    }
    viewer->ShowContents();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

}  // namespace horodisk
