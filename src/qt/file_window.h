#pragma once
#include <QWidget>
#include <functional>

namespace horodisk {

class Engine;

// The file window: drive, directory and "*.hdk" file lists, and in save mode a
// file-name box. Not modal; its OK runs the engine's file operation.
class FormOpenSave : public QWidget {
    Q_OBJECT
  public:
    // afterChange runs after every engine call the window makes (the main window
    // reflects the engine's state then).
    FormOpenSave(Engine& engine, std::function<void()> afterChange, QWidget* parent = nullptr);
    // Caption and file-name row for the engine's current FileMode.
    void SetUpForMode();
    // Opens the directory at path in the directory list, as the user's choice there does.
    void SetDirectory(const QString& path);

  private:
    struct Impl;
    Impl* d;
};

}  // namespace horodisk
