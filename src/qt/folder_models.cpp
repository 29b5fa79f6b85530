/*
 * Reads folders from disk and offers them to Qt's views as a tree of folders, filled level by
 * level on demand, and a flat list of ".hdk" files. Both models take their names from ReadFolder,
 * which filters and sorts them, and the tree relies on that sort order for its later searches.
 * Names and paths are kept as the system's bytes, with a decoded QString beside them for display
 * only. The tree needs SetVolume before IndexOf can find a path; after that IndexOf, fetchMore and
 * Refresh read the disk as needed, while the file list is read whole by SetFolder.
 */
#include "qt/folder_models.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <QStyle>
#include <algorithm>

#include "sketch/safe_save.h"

namespace horodisk {

namespace {

enum class Kind { Folder, File, Other };

// The kind from the folder entry itself; only links and file systems that do not
// say need a look at the file's status.
Kind KindOf(const std::string& dir, const dirent* e) {
    switch (e->d_type) {
        case DT_DIR:
            return Kind::Folder;
        case DT_REG:
            return Kind::File;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat st {};
            // stat follows links, so a link to a folder is listed as a folder, while a link whose
            // target is gone counts as Other and appears in neither list.
            if (::stat(JoinPathBytes(dir, e->d_name).c_str(), &st) != 0) return Kind::Other;
            return S_ISDIR(st.st_mode)   ? Kind::Folder
                   : S_ISREG(st.st_mode) ? Kind::File
                                         : Kind::Other;
        }
        default:
            return Kind::Other;
    }
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-blind in ASCII, then by bytes, as a list of names is read.
bool NameLess(const std::string& a, const std::string& b) {
    // Names that differ only in case fall through to the byte comparison: "Alpha" comes before
    // "alpha", and both before "beta". Only identical names therefore compare as equal, which lets
    // binary_search with this order stand for an exact match.
    const auto lower = [](char x, char y) { return Lower(x) < Lower(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lower)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lower)) return false;
    return a < b;
}

bool IsSketchName(std::string_view n) {
    // At least one character must precede the extension: "a.HDK" passes, ".hdk" alone does not.
    if (n.size() < 5) return false;
    const std::string_view ext = n.substr(n.size() - 4);
    return ext[0] == '.' && Lower(ext[1]) == 'h' && Lower(ext[2]) == 'd' && Lower(ext[3]) == 'k';
}

// The names in a folder of one kind, hidden ones left out; false when it cannot be read.
template <class Keep>
bool ReadFolder(const std::string& path, Kind kind, Keep keep, std::vector<std::string>& out) {
    DIR* d = ::opendir(path.c_str());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        // The dot test also drops "." and "..". keep runs before KindOf, so a name it refuses
        // never costs a stat.
        if (name.empty() || name[0] == '.' || !keep(name)) continue;
        if (KindOf(path, e) == kind) out.emplace_back(name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), NameLess);
    return true;
}

}  // namespace

// Bytes that are not valid UTF-8 become replacement characters, so the result cannot be turned
// back into the name on disk. File operations need the bytes kept beside it.
QString ShownName(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Adds a slash only where one is missing: "/" and "home" give "/home", "/mnt/d" and "x" give
// "/mnt/d/x". An empty dir gives the name alone.
std::string JoinPathBytes(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

// ---- The folder tree ------------------------------------------------------------------

struct FolderTreeModel::Node {
    std::string name, path;
    QString shown;
    Node* parent = nullptr;
    int row = 0;
    // Set once a listing has been tried, even if it found nothing or failed. Until then the
    // children are unknown, not absent.
    bool listed = false;
    // Kept in NameLess order. Model indexes hold raw Node pointers, so each child has its own
    // allocation: its address survives when the vector grows or shifts.
    std::vector<std::unique_ptr<Node>> children;

    // Sends no signals: callers bracket it with beginInsertRows and endInsertRows, or with a model
    // reset. Children from the insertion point on are renumbered, because row must match the
    // position in the vector for IndexOfNode to be right.
    Node* Add(const std::string& childName, int at) {
        auto child = std::make_unique<Node>();
        child->name = childName;
        child->path = JoinPathBytes(path, childName);
        child->shown = ShownName(childName);
        child->parent = this;
        Node* raw = child.get();
        children.insert(children.begin() + at, std::move(child));
        for (int r = at; r < static_cast<int>(children.size()); ++r) children[r]->row = r;
        return raw;
    }
};

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), top_(std::make_unique<Node>()) {
    // The top node is no folder, only the invisible parent of the volume root. Marking it listed
    // keeps List from trying to read its empty path.
    top_->listed = true;
    // The style's own picture: no file is looked at for it.
    folderIcon_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::SetVolume(const std::string& root) {
    beginResetModel();
    // Frees every node, so indexes from before the call point at nothing. The surrounding reset
    // makes views drop theirs; callers must not keep any either.
    top_->children.clear();
    Node* r = top_->Add(root, 0);
    r->path = root;
    r->shown = ShownName(root);
    endResetModel();
}

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : top_.get();
}

QModelIndex FolderTreeModel::IndexOfNode(Node* node) const {
    // The top node maps to the invalid index, Qt's sign for the root; NodeOf does the reverse.
    if (!node || node == top_.get()) return {};
    return createIndex(node->row, 0, node);
}

void FolderTreeModel::List(Node* node) {
    if (node->listed) return;
    node->listed = true;
    std::vector<std::string> names;
    ReadFolder(
        node->path, Kind::Folder, [](std::string_view) { return true; }, names);
    // An empty folder must stop here, since the row range 0 to -1 is not valid for
    // beginInsertRows.
    if (names.empty()) return;
    const QModelIndex at = IndexOfNode(node);
    beginInsertRows(at, 0, static_cast<int>(names.size()) - 1);
    node->children.reserve(names.size());
    for (const std::string& n : names) node->Add(n, static_cast<int>(node->children.size()));
    endInsertRows();
}

void FolderTreeModel::Insert(Node* node, const std::string& name) {
    const auto it = std::lower_bound(
        node->children.begin(), node->children.end(), name,
        [](const std::unique_ptr<Node>& c, const std::string& n) { return NameLess(c->name, n); });
    const int at = static_cast<int>(it - node->children.begin());
    beginInsertRows(IndexOfNode(node), at, at);
    node->Add(name, at);
    endInsertRows();
}

// Not const: it lists folders on the way down and may insert nodes. With root "/mnt/d", the path
// "/mnt/d/x/y" steps through "x" and "y", while "/mnt/data" is refused because the root must end
// at a slash. Doubled and trailing slashes are skipped.
QModelIndex FolderTreeModel::IndexOf(const std::string& path) {
    if (top_->children.empty()) return {};
    Node* node = top_->children.front().get();
    const std::string& root = node->path;
    if (path.compare(0, root.size(), root) != 0) return {};
    std::size_t at = root.size();
    if (path.size() > at && root.back() != '/') {
        if (path[at] != '/') return {};
        ++at;
    }
    // One component at a time: each folder on the way is listed once.
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        List(node);
        Node* next = nullptr;
        for (const auto& c : node->children)
            if (c->name == name) next = c.get();
        if (!next) {
            // The disk is not asked whether the name exists; callers check the path beforehand if
            // that matters.
            Insert(node, name);  // hidden, or made since the folder was listed
            for (const auto& c : node->children)
                if (c->name == name) next = c.get();
        }
        node = next;
    }
    return IndexOfNode(node);
}

std::string FolderTreeModel::PathOf(const QModelIndex& index) const {
    return index.isValid() ? NodeOf(index)->path : std::string();
}

void FolderTreeModel::Refresh(const QModelIndex& index) {
    Node* node = NodeOf(index);
    // A folder never listed has nothing out of date and is read when first opened.
    if (!node->listed) return;
    std::vector<std::string> names;
    ReadFolder(
        node->path, Kind::Folder, [](std::string_view) { return true; }, names);
    std::vector<std::string> had;
    for (const auto& c : node->children) had.push_back(c->name);
    // Both lists are in NameLess order, so plain equality shows that nothing changed and the view
    // is left alone.
    if (names == had) return;
    // Gone folders go, new ones come; those still there keep their items.
    for (int r = static_cast<int>(node->children.size()) - 1; r >= 0; --r) {
        // Runs from the last row down so that a removal does not shift the rows still to be
        // checked.
        if (std::binary_search(names.begin(), names.end(), node->children[r]->name, NameLess))
            continue;
        beginRemoveRows(index, r, r);
        node->children.erase(node->children.begin() + r);
        for (int k = r; k < static_cast<int>(node->children.size()); ++k)
            node->children[k]->row = k;
        endRemoveRows();
    }
    for (const std::string& n : names)
        if (!std::binary_search(had.begin(), had.end(), n, NameLess)) Insert(node, n);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* p = NodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(p->children.size())) return {};
    return createIndex(row, 0, p->children[row].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    // The volume root's parent is the top node, so it yields the invalid index, as Qt expects of a
    // top-level item.
    return IndexOfNode(NodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    const Node* n = NodeOf(parent);
    return n->listed ? static_cast<int>(n->children.size()) : 0;
}

int FolderTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node* n = NodeOf(index);
    switch (role) {
        case Qt::DisplayRole:
            return n->shown;
        case Qt::DecorationRole:
            return folderIcon_;
        case kPathRole:
            return ShownName(n->path);
        case kBytesRole:
            return QByteArray(n->path.data(), static_cast<qsizetype>(n->path.size()));
        default:
            return {};
    }
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
    const Node* n = NodeOf(parent);
    // An unlisted folder claims children without a disk read, so the view offers to open it.
    // Opening leads to fetchMore, and the claim is dropped if no subfolder turns up.
    return !n->listed || !n->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    return !NodeOf(parent)->listed;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) {
    List(NodeOf(parent));
}

// ---- The file list --------------------------------------------------------------------

SketchFileListModel::SketchFileListModel(QObject* parent) : QAbstractItemModel(parent) {}

bool SketchFileListModel::SetFolder(const std::string& path) {
    std::vector<std::string> names;
    const bool ok = ReadFolder(
        path, Kind::File,
        // The temporary files of a save never show, whatever their names end in.
        [](std::string_view n) { return IsSketchName(n) && !IsSaveTempName(n); }, names);
    // The reset clears the view's selection, so a caller wanting to keep it saves NameAt before
    // and looks up RowOf after. If the read failed, the list becomes empty but still moves to the
    // new folder.
    beginResetModel();
    folder_ = path;
    entries_.clear();
    entries_.reserve(names.size());
    for (std::string& n : names) {
        // Must come before the move below, which empties n.
        QString shown = ShownName(n);
        entries_.push_back({std::move(n), std::move(shown)});
    }
    endResetModel();
    return ok;
}

std::string SketchFileListModel::NameAt(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return {};
    return entries_[row].name;
}

int SketchFileListModel::RowOf(const std::string& name) const {
    for (std::size_t r = 0; r < entries_.size(); ++r)
        if (entries_[r].name == name) return static_cast<int>(r);
    return -1;
}

QModelIndex SketchFileListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= static_cast<int>(entries_.size()))
        return {};
    return createIndex(row, 0);
}

int SketchFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant SketchFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(entries_.size())) return {};
    const Entry& e = entries_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return e.shown;
        case kPathRole:
            return ShownName(JoinPathBytes(folder_, e.name));
        // Here the bytes are the bare file name, whereas the folder tree returns a full path for
        // the same role.
        case kBytesRole:
            return QByteArray(e.name.data(), static_cast<qsizetype>(e.name.size()));
        default:
            return {};
    }
}

}  // namespace horodisk
