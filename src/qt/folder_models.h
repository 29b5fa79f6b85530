#pragma once
#include <QAbstractItemModel>
#include <QIcon>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace horodisk {

// Folders and files are named by their bytes, as the system holds them: a name that is
// no valid UTF-8 is shown with a replacement character but opened by its real bytes.
// Listing reads the folder's entries only (no file is opened, no icon looked up), so
// that a folder of many thousand entries lists at once.

// Roles both models answer besides the display text.
enum FolderRole {
    kPathRole = Qt::UserRole + 1,  // the full path as text (as QFileSystemModel's FilePathRole)
    kBytesRole = Qt::UserRole + 2  // the name (file list) or full path (tree) as bytes
};

// The text a name or path is shown as.
QString ShownName(const std::string& bytes);
// path/name, with one separator (the root ends with one already).
std::string JoinPathBytes(const std::string& dir, const std::string& name);

// The folder tree of one volume: its root as the one top item, every folder listed
// when it is first expanded.
class FolderTreeModel : public QAbstractItemModel {
  public:
    explicit FolderTreeModel(QObject* parent = nullptr);
    ~FolderTreeModel() override;

    // Starts afresh at the root of a volume (a path of bytes).
    void SetVolume(const std::string& root);
    // The item of a folder on the volume, listing the folders on the way down (a hidden
    // folder on the way is shown too); invalid when path is not on the volume.
    QModelIndex IndexOf(const std::string& path);
    std::string PathOf(const QModelIndex& index) const;
    // Lists the subfolders of an item again (they may have changed on disk).
    void Refresh(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(Node* node) const;
    void List(Node* node);
    void Insert(Node* node, const std::string& name);

    std::unique_ptr<Node> top_;  // invisible; its one child is the volume root
    QIcon folderIcon_;
};

// The sketch files ("*.hdk" in any case) of one folder.
class SketchFileListModel : public QAbstractItemModel {
  public:
    explicit SketchFileListModel(QObject* parent = nullptr);

    // Lists the folder anew; false when it cannot be read (the list is then empty).
    bool SetFolder(const std::string& path);
    const std::string& Folder() const { return folder_; }
    std::string NameAt(int row) const;
    int RowOf(const std::string& name) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    struct Entry {
        std::string name;
        QString shown;
    };
    std::string folder_;
    std::vector<Entry> entries_;
};

}  // namespace horodisk
