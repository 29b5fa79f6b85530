#include "qt/file_window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cerrno>
#include <string>

#include "engine/engine.h"
#include "qt/folder_models.h"
#include "qt/fonts.h"
#include "qt/units.h"

namespace horodisk {

namespace {

std::string Bytes(const QString& path) {
    const QByteArray b = QFile::encodeName(path);
    return {b.constData(), static_cast<std::size_t>(b.size())};
}

// The program's current directory, as the system names it.
std::string CurrentDir() {
    std::string buf(4096, '\0');
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return Bytes(QDir::currentPath());
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

// True when path is dir itself or lies below it.
bool Within(const std::string& path, const std::string& dir) {
    if (path.compare(0, dir.size(), dir) != 0) return false;
    return path.size() == dir.size() || dir.back() == '/' || path[dir.size()] == '/';
}

// A folder the lists can move to: one that exists and whose entries can be listed.
bool CanList(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.c_str(), R_OK | X_OK) == 0;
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

    FolderTreeModel* dirModel = nullptr;
    SketchFileListModel* fileModel = nullptr;
    // The shown folder is listed again when it changes on disk.
    QFileSystemWatcher* watcher = nullptr;
    QTimer* relist = nullptr;

    std::vector<std::string> roots;  // the drives, as bytes
    std::string volume;              // root of the drive the directory list shows
    std::string dirPath;             // the directory list's path, as bytes
    bool syncing = false;

    Impl(FormOpenSave* window, Engine& e, std::function<void()> after)
        : QObject(window), q(window), engine(e), afterChange(std::move(after)) {}

    QRect Twips(const TwipsArea& r) const {
        return TwipsToPx(r.Left, r.Top, r.Width, r.Height, q->logicalDpiX(), q->logicalDpiY());
    }

    void Build();
    void FillDrives();
    std::string VolumeOf(const std::string& path) const;
    void ShowVolume(const std::string& root);
    void ShowDirectory(const std::string& path);
    void Relist();
    void ScrollToCurrent();
    void DriveListBox_Change(int index);
    void DirListBox_Change(const std::string& path);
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
        // The tree gets its final size only when shown: bring the current folder into view then.
        if (watched == q && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                this, [this] { ScrollToCurrent(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

void FormOpenSave::Impl::Build() {
    const QFont large = SansSerifFont(12, true), list = SansSerifFont(9.75, false);

    FileNameText = new QLineEdit(q);
    FileNameText->setObjectName(QStringLiteral("FileNameText"));
    FileNameText->setGeometry(Twips(engine.fileWindow().FileNameText));
    FileNameText->setFont(large);

    LabFileName = new QLabel(QStringLiteral("File name:"), q);
    LabFileName->setObjectName(QStringLiteral("LabFileName"));
    LabFileName->setGeometry(Twips(engine.fileWindow().LabFileName));
    // The label keeps its narrow design width; the condensed face fits its caption there.
    LabFileName->setFont(CondensedSansSerifFont(12, true));

    DriveListBox = new QComboBox(q);
    DriveListBox->setObjectName(QStringLiteral("DriveListBox"));
    DriveListBox->setGeometry(Twips(engine.fileWindow().DriveListBox));

    fileModel = new SketchFileListModel(this);
    FileListBox = new QListView(q);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setGeometry(Twips(engine.fileWindow().FileListBox));
    FileListBox->setFont(list);
    FileListBox->setModel(fileModel);
    FileListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows of one height are laid out without measuring each of many thousand names.
    FileListBox->setUniformItemSizes(true);

    dirModel = new FolderTreeModel(this);
    DirListBox = new QTreeView(q);
    DirListBox->setObjectName(QStringLiteral("DirListBox"));
    DirListBox->setGeometry(Twips(engine.fileWindow().DirListBox));
    DirListBox->setFont(list);
    DirListBox->setModel(dirModel);
    DirListBox->setHeaderHidden(true);
    DirListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DirListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    DirListBox->setUniformRowHeights(true);
    // As wide as its deepest name, so that a folder far down can be scrolled to sideways.
    DirListBox->header()->setStretchLastSection(false);
    DirListBox->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    ButOk = new QPushButton(QStringLiteral("OK"), q);
    ButOk->setObjectName(QStringLiteral("ButOk"));
    ButOk->setGeometry(Twips(engine.fileWindow().ButOk));
    ButOk->setFont(large);
    ButOk->setDefault(true);

    ButCancel = new QPushButton(QStringLiteral("Cancel"), q);
    ButCancel->setObjectName(QStringLiteral("ButCancel"));
    ButCancel->setGeometry(Twips(engine.fileWindow().ButCancel));
    ButCancel->setFont(large);
    // A focused button takes Enter itself, as OK does.
    ButCancel->setAutoDefault(true);

    QWidget::setTabOrder(FileNameText, DriveListBox);
    QWidget::setTabOrder(DriveListBox, FileListBox);
    QWidget::setTabOrder(FileListBox, DirListBox);
    QWidget::setTabOrder(DirListBox, ButOk);
    QWidget::setTabOrder(ButOk, ButCancel);

    watcher = new QFileSystemWatcher(this);
    relist = new QTimer(this);
    relist->setSingleShot(true);
    relist->setInterval(50);  // a save that writes and renames changes the folder twice
    connect(watcher, &QFileSystemWatcher::directoryChanged, relist, qOverload<>(&QTimer::start));
    connect(relist, &QTimer::timeout, this, [this] { Relist(); });

    FillDrives();
    dirPath = CurrentDir();
    ShowDirectory(dirPath);

    connect(DriveListBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { DriveListBox_Change(index); });
    connect(DirListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (syncing || !current.isValid()) return;
                DirListBox_Change(dirModel->PathOf(current));
            });
    connect(FileListBox, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { FileListBox_DblClick(); });
    connect(ButOk, &QPushButton::clicked, this, [this] { ButOk_Click(); });
    connect(ButCancel, &QPushButton::clicked, q, &QWidget::close);
}

void FormOpenSave::Impl::FillDrives() {
    QStringList shown;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // A bind-mounted single file is no drive.
        if (v.isValid() && v.isReady() && QFileInfo(v.rootPath()).isDir() &&
            !shown.contains(v.rootPath()))
            shown << v.rootPath();
    }
    const QString current = QStorageInfo(QDir::currentPath()).rootPath();
    if (!current.isEmpty() && !shown.contains(current)) shown << current;
    std::sort(shown.begin(), shown.end());  // "/" sorts first
    for (const QString& root : shown) {
        DriveListBox->addItem(QDir::toNativeSeparators(root), root);
        roots.push_back(Bytes(root));
    }
}

// The drive a path lies on: the longest drive root it lies within.
std::string FormOpenSave::Impl::VolumeOf(const std::string& path) const {
    std::string best = "/";
    for (const std::string& r : roots)
        if (Within(path, r) && r.size() > best.size()) best = r;
    return best;
}

// Puts the drive list and the directory tree on the volume root (no change events).
void FormOpenSave::Impl::ShowVolume(const std::string& root) {
    {
        const QSignalBlocker block(DriveListBox);
        DriveListBox->setCurrentIndex(DriveListBox->findData(ShownName(root)));
    }
    if (root == volume) return;
    volume = root;
    syncing = true;
    dirModel->SetVolume(root);
    syncing = false;
}

// Shows path as the directory list's path, opened, selected and in view, and lists its files.
void FormOpenSave::Impl::ShowDirectory(const std::string& path) {
    ShowVolume(VolumeOf(path));
    syncing = true;
    const QModelIndex index = dirModel->IndexOf(path);
    // Deepest first: a folder whose parent is closed opens without a layout, so the
    // whole way down is laid out once, when the top opens.
    for (QModelIndex up = index; up.isValid(); up = up.parent()) DirListBox->expand(up);
    DirListBox->setCurrentIndex(index);
    ScrollToCurrent();
    syncing = false;
    fileModel->SetFolder(path);
    FileListBox->clearSelection();
    if (!watcher->directories().isEmpty()) watcher->removePaths(watcher->directories());
    watcher->addPath(ShownName(path));
}

// Up and down as the view does it; sideways so that the name begins near the left edge.
void FormOpenSave::Impl::ScrollToCurrent() {
    const QModelIndex index = DirListBox->currentIndex();
    if (!index.isValid()) return;
    DirListBox->scrollTo(index);
    QScrollBar* bar = DirListBox->horizontalScrollBar();
    const QRect r = DirListBox->visualRect(index);
    const int margin = DirListBox->indentation();
    if (r.left() < 0 || r.left() + margin > DirListBox->viewport()->width())
        bar->setValue(bar->value() + r.left() - margin);
}

// The folder changed on disk: its files and subfolders again, the chosen file kept.
void FormOpenSave::Impl::Relist() {
    const QModelIndexList chosen = FileListBox->selectionModel()->selectedIndexes();
    const std::string selected = chosen.isEmpty() ? "" : fileModel->NameAt(chosen.first().row());
    fileModel->SetFolder(dirPath);
    if (!selected.empty()) {
        const int row = fileModel->RowOf(selected);
        if (row >= 0) FileListBox->setCurrentIndex(fileModel->index(row, 0));
    }
    syncing = true;
    dirModel->Refresh(DirListBox->currentIndex());
    syncing = false;
}

void FormOpenSave::Impl::DriveListBox_Change(int index) {
    const std::string root = Bytes(DriveListBox->itemData(index).toString());
    // Only the program's current directory is remembered per drive; elsewhere the root.
    const std::string cwd = CurrentDir();
    const std::string target = VolumeOf(cwd) == root ? cwd : root;
    if (!CanList(target)) {
        engine.ReportFileError();
        ShowVolume(volume);  // the drive list goes back to the lists' drive
        BackFromMessage();
        return;
    }
    dirPath = target;
    ShowDirectory(dirPath);
}

void FormOpenSave::Impl::DirListBox_Change(const std::string& path) {
    if (!CanList(path)) {
        engine.ReportFileError();
        ShowDirectory(dirPath);
        BackFromMessage();
        return;
    }
    dirPath = path;
    ShowDirectory(dirPath);
}

void FormOpenSave::Impl::FileListBox_DblClick() {
    if (engine.fileMode() == FileMode::Open) ButOk_Click();
}

void FormOpenSave::Impl::ButOk_Click() {
    // Paths go to the engine as the system's bytes: a name that is no UTF-8 opens too.
    std::string selected;
    const QModelIndexList chosen = FileListBox->selectionModel()->selectedIndexes();
    if (!chosen.isEmpty()) selected = fileModel->NameAt(chosen.first().row());
    const bool done = engine.ButOk_Click(dirPath, FileNameText->text().toStdString(), selected);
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
    const QRect outer = d->Twips(engine.fileWindow().FormOpenSave);
    move(outer.topLeft());
    resize(outer.size());
    d->Build();
    installEventFilter(d);
    SetUpForMode();
}

void FormOpenSave::SetUpForMode() {
    const bool save = d->engine.fileMode() == FileMode::Save;
    setWindowTitle(save ? QStringLiteral("Save File") : QStringLiteral("Open File"));
    d->LabFileName->setVisible(save);
    d->FileNameText->setVisible(save);
}

void FormOpenSave::SetDirectory(const QString& path) {
    d->DirListBox_Change(Bytes(QDir::cleanPath(QDir(path).absolutePath())));
}

}  // namespace horodisk
