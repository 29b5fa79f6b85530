#include "qt/file_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QTreeView>
#include <algorithm>

#include "qt/fonts.h"
#include "engine/engine.h"
#include "platform/host.h"

namespace horodisk {

namespace {

// True when path is dir itself or lies below it (paths with '/' separators, as Qt keeps them).
bool Within(const QString& path, const QString& dir) {
    if (path == dir) return true;
    return path.startsWith(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
}

// Keeps the directory tree on one volume: its root and everything below it, plus the
// folders above the root, which the tree needs in order to reach it.
class VolumeFilter : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetVolume(const QString& root) {
        root_ = root;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* fs = static_cast<const QFileSystemModel*>(sourceModel());
        const QString path = fs->filePath(fs->index(row, 0, parent));
        return Within(path, root_) || Within(root_, path);
    }

  private:
    QString root_ = QStringLiteral("/");
};

// Files only for the file list. QFileSystemModel lets every folder that once was its
// root path through its filters for good, so a visited folder would show among its
// parent's sketch files; only the folders leading down to the listed one stay here,
// which the list needs to reach its root.
class FilesOnly : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetRoot(const QString& root) {
        root_ = root;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* fs = static_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = fs->index(row, 0, parent);
        return !fs->isDir(index) || Within(root_, fs->filePath(index));
    }

  private:
    QString root_;
};

// A folder the lists can move to: one that exists and whose entries can be listed.
bool CanList(const QString& path) {
    const QFileInfo info(path);
#ifdef Q_OS_UNIX
    if (!info.isExecutable()) return false;
#endif
    return info.isDir() && info.isReadable();
}

QString VolumeOf(const QString& path) {
    return QStorageInfo(path).rootPath();
}

}  // namespace

struct FormOpenSave::Impl : QObject {
    FormOpenSave* q;
    Engine& engine;
    std::function<void()> afterChange;

    QLineEdit* FileNameText = nullptr;
    QLabel* LabFileName = nullptr;
    QComboBox* DriveListBox = nullptr;
    QListView* FileListBox = nullptr;
    QTreeView* DirListBox = nullptr;
    QPushButton* ButOk = nullptr;
    QPushButton* ButCancel = nullptr;

    QFileSystemModel* dirModel = nullptr;
    VolumeFilter* dirView = nullptr;
    QFileSystemModel* fileModel = nullptr;
    FilesOnly* fileView = nullptr;

    QString volume;   // root of the drive the directory list shows
    QString dirPath;  // the directory list's path
    bool syncing = false;

    Impl(FormOpenSave* window, Engine& e, std::function<void()> after)
        : QObject(window), q(window), engine(e), afterChange(std::move(after)) {}

    QRect Twips(int left, int top, int width, int height) const {
        const double sx = q->logicalDpiX() / 1440.0, sy = q->logicalDpiY() / 1440.0;
        return QRect(qRound(left * sx), qRound(top * sy), qRound(width * sx), qRound(height * sy));
    }

    void Build();
    void FillDrives();
    void ShowVolume(const QString& root);
    void ShowDirectory(const QString& path);
    void DriveListBox_Change(int index);
    void DirListBox_Change(const QString& path);
    void FileListBox_DblClick();
    void ButOk_Click();
    void BackFromMessage();

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window has no dialog machinery: Enter that no control took presses OK.
        if (watched == q && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ButOk->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void FormOpenSave::Impl::Build() {
    const QFont large = SansSerifFont(12, true), list = SansSerifFont(9.75, false);

    FileNameText = new QLineEdit(q);
    FileNameText->setObjectName(QStringLiteral("FileNameText"));
    FileNameText->setGeometry(Twips(1635, 210, 3420, 435));
    FileNameText->setFont(large);

    LabFileName = new QLabel(QStringLiteral("File name:"), q);
    LabFileName->setObjectName(QStringLiteral("LabFileName"));
    LabFileName->setGeometry(Twips(300, 255, 1320, 390));
    // The label keeps its narrow design width; the condensed face fits its caption there.
    LabFileName->setFont(CondensedSansSerifFont(12, true));

    DriveListBox = new QComboBox(q);
    DriveListBox->setObjectName(QStringLiteral("DriveListBox"));
    DriveListBox->setGeometry(Twips(240, 690, 4815, 315));

    fileModel = new QFileSystemModel(this);
    fileModel->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // Matching ignores case (no QDir::CaseSensitive), so "X.HDK" is listed too.
    fileModel->setNameFilters({QStringLiteral("*.hdk")});
    fileModel->setNameFilterDisables(false);
    FileListBox = new QListView(q);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setGeometry(Twips(3255, 1065, 2625, 2220));
    FileListBox->setFont(list);
    fileView = new FilesOnly(this);
    fileView->setSourceModel(fileModel);
    FileListBox->setModel(fileView);
    FileListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileListBox->setSelectionMode(QAbstractItemView::SingleSelection);

    dirModel = new QFileSystemModel(this);
    dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel->setRootPath(QStringLiteral("/"));
    dirView = new VolumeFilter(this);
    dirView->setSourceModel(dirModel);
    DirListBox = new QTreeView(q);
    DirListBox->setObjectName(QStringLiteral("DirListBox"));
    DirListBox->setGeometry(Twips(210, 1065, 2910, 2190));
    DirListBox->setFont(list);
    DirListBox->setModel(dirView);
    DirListBox->setHeaderHidden(true);
    for (int c = 1; c < dirModel->columnCount(); ++c) DirListBox->hideColumn(c);
    DirListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DirListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    DirListBox->setUniformRowHeights(true);

    ButOk = new QPushButton(QStringLiteral("OK"), q);
    ButOk->setObjectName(QStringLiteral("ButOk"));
    ButOk->setGeometry(Twips(615, 3420, 2040, 465));
    ButOk->setFont(large);
    ButOk->setDefault(true);

    ButCancel = new QPushButton(QStringLiteral("Cancel"), q);
    ButCancel->setObjectName(QStringLiteral("ButCancel"));
    ButCancel->setGeometry(Twips(3450, 3420, 2040, 480));
    ButCancel->setFont(large);
    // A focused button takes Enter itself, as OK does.
    ButCancel->setAutoDefault(true);

    QWidget::setTabOrder(FileNameText, DriveListBox);
    QWidget::setTabOrder(DriveListBox, FileListBox);
    QWidget::setTabOrder(FileListBox, DirListBox);
    QWidget::setTabOrder(DirListBox, ButOk);
    QWidget::setTabOrder(ButOk, ButCancel);

    FillDrives();
    dirPath = QDir::currentPath();
    ShowDirectory(dirPath);
    // The tree lists its folders in the background, which pushes the directory shown
    // out of view; each time a folder on its path has been listed, bring it back.
    connect(dirModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        if (!Within(dirPath, loaded)) return;
        QMetaObject::invokeMethod(
            this, [this] { DirListBox->scrollTo(DirListBox->currentIndex()); },
            Qt::QueuedConnection);
    });

    connect(DriveListBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { DriveListBox_Change(index); });
    connect(DirListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (syncing || !current.isValid()) return;
                DirListBox_Change(dirModel->filePath(dirView->mapToSource(current)));
            });
    connect(FileListBox, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { FileListBox_DblClick(); });
    connect(ButOk, &QPushButton::clicked, this, [this] { ButOk_Click(); });
    connect(ButCancel, &QPushButton::clicked, q, &QWidget::close);
}

void FormOpenSave::Impl::FillDrives() {
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // A bind-mounted single file is no drive.
        if (v.isValid() && v.isReady() && QFileInfo(v.rootPath()).isDir() &&
            !roots.contains(v.rootPath()))
            roots << v.rootPath();
    }
    const QString current = VolumeOf(QDir::currentPath());
    if (!roots.contains(current)) roots << current;
    std::sort(roots.begin(), roots.end());  // "/" sorts first
    for (const QString& root : roots) DriveListBox->addItem(QDir::toNativeSeparators(root), root);
}

// Puts the drive list and the directory tree on the volume root (no change events).
void FormOpenSave::Impl::ShowVolume(const QString& root) {
    {
        const QSignalBlocker block(DriveListBox);
        DriveListBox->setCurrentIndex(DriveListBox->findData(root));
    }
    if (root == volume) return;
    volume = root;
    syncing = true;
    dirView->SetVolume(root);
    // The tree's top item is the volume root itself, so that it can be chosen.
    DirListBox->setRootIndex(dirView->mapFromSource(dirModel->index(root).parent()));
    syncing = false;
}

// Shows path as the directory list's path, opened and selected, and lists its files.
void FormOpenSave::Impl::ShowDirectory(const QString& path) {
    ShowVolume(VolumeOf(path));
    syncing = true;
    const QModelIndex index = dirView->mapFromSource(dirModel->index(path));
    for (QModelIndex up = index; up.isValid(); up = up.parent()) DirListBox->expand(up);
    DirListBox->setCurrentIndex(index);
    DirListBox->scrollTo(index);
    syncing = false;
    fileView->SetRoot(path);
    FileListBox->setRootIndex(fileView->mapFromSource(fileModel->setRootPath(path)));
    FileListBox->clearSelection();
}

void FormOpenSave::Impl::DriveListBox_Change(int index) {
    const QString root = DriveListBox->itemData(index).toString();
    // Only the program's current directory is remembered per drive; elsewhere the root.
    const QString cwd = QDir::currentPath();
    const QString target = VolumeOf(cwd) == root ? cwd : root;
    if (!CanList(target)) {
        engine.host().MessageBox("File Error", false);
        ShowVolume(volume);  // the drive list goes back to the lists' drive
        BackFromMessage();
        return;
    }
    dirPath = target;
    ShowDirectory(dirPath);
}

void FormOpenSave::Impl::DirListBox_Change(const QString& path) {
    if (!CanList(path)) {
        engine.host().MessageBox("File Error", false);
        ShowDirectory(dirPath);
        BackFromMessage();
        return;
    }
    dirPath = path;
    ShowDirectory(dirPath);
}

void FormOpenSave::Impl::FileListBox_DblClick() {
    if (engine.FileMode == 0) ButOk_Click();
}

void FormOpenSave::Impl::ButOk_Click() {
    QString selected;
    const QModelIndexList chosen = FileListBox->selectionModel()->selectedIndexes();
    if (!chosen.isEmpty()) selected = fileModel->fileName(fileView->mapToSource(chosen.first()));
    const bool done =
        engine.ButOk_Click(QDir::toNativeSeparators(dirPath).toStdString(),
                           FileNameText->text().toStdString(), selected.toStdString());
    if (afterChange) afterChange();
    if (done)
        q->close();
    else
        BackFromMessage();  // a refused name or a file error was shown
}

// A message box went away: the window comes back in front with its name box taking
// what is typed next (the refused name selected, so that typing replaces it).
void FormOpenSave::Impl::BackFromMessage() {
    q->raise();
    q->activateWindow();
    if (FileNameText->isHidden()) return;
    FileNameText->setFocus(Qt::OtherFocusReason);
    FileNameText->selectAll();
}

FormOpenSave::FormOpenSave(Engine& engine, std::function<void()> afterChange, QWidget* parent)
    : QWidget(parent, Qt::Window), d(new Impl(this, engine, std::move(afterChange))) {
    setObjectName(QStringLiteral("FormOpenSave"));
    setWindowIcon(QIcon());
    const QRect outer = d->Twips(1140, 1560, 6090, 3990);
    move(outer.topLeft());
    resize(outer.size());
    d->Build();
    installEventFilter(d);
    SetUpForMode();
}

void FormOpenSave::SetUpForMode() {
    const bool save = d->engine.FileMode != 0;
    setWindowTitle(save ? QStringLiteral("Save File") : QStringLiteral("Open File"));
    d->LabFileName->setVisible(save);
    d->FileNameText->setVisible(save);
}

void FormOpenSave::SetDirectory(const QString& path) {
    d->DirListBox_Change(QDir::cleanPath(QDir(path).absolutePath()));
}

}  // namespace horodisk
