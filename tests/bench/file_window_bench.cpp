// The file window on big folders: a folder of 20,000 sketch files listed, and a window
// opened with the current folder 1,000 folders deep (targets 0.5 s and 1 s).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeView>
#include <string>

#include "app/form1.h"
#include "qt/file_window.h"

namespace {

using horodisk::Form1;
using horodisk::FormOpenSave;

// One folder set up for all runs of a benchmark.
struct BigFolders {
    QTemporaryDir dir;
    QString files, deep;
    BigFolders() {
        files = dir.filePath(QStringLiteral("files"));
        QDir().mkpath(files);
        for (int i = 0; i < 20000; ++i) {
            const std::string name = files.toStdString() + "/sketch" + std::to_string(i) + ".hdk";
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0) ::close(fd);
        }
        deep = dir.filePath(QStringLiteral("deep"));
        QDir().mkpath(deep);
        for (int i = 0; i < 1000; ++i) {
            deep += QStringLiteral("/d");
            ::mkdir(deep.toLocal8Bit().constData(), 0755);
        }
    }
};

BigFolders& Folders() {
    static BigFolders f;
    return f;
}

void BM_FileWindowLists20000Files(benchmark::State& state) {
    BigFolders& f = Folders();
    Form1 form;
    FormOpenSave window(form.engine(), {});
    window.show();
    auto* list = window.findChild<QListView*>(QStringLiteral("FileListBox"));
    for (auto _ : state) {
        // Away and back: each run lists the big folder afresh.
        state.PauseTiming();
        window.SetDirectory(f.dir.path());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.SetDirectory(f.files);
        QCoreApplication::processEvents();  // the paint that shows the list
        if (list->model()->rowCount(list->rootIndex()) != 20000) state.SkipWithError("not listed");
    }
}
BENCHMARK(BM_FileWindowLists20000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileWindowOpensAt1000NestedFolders(benchmark::State& state) {
    BigFolders& f = Folders();
    Form1 form;
    const QString before = QDir::currentPath();
    QDir::setCurrent(f.deep);
    for (auto _ : state) {
        FormOpenSave window(form.engine(), {});
        window.show();
        QCoreApplication::processEvents();  // shown, scrolled to the current folder, painted
        auto* tree = window.findChild<QTreeView*>(QStringLiteral("DirListBox"));
        if (!tree->currentIndex().isValid()) state.SkipWithError("no current folder");
    }
    QDir::setCurrent(before);
}
BENCHMARK(BM_FileWindowOpensAt1000NestedFolders)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
