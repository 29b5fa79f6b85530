// Exported pictures are written as sketches are: another user never reads a private
// picture while it is replaced, and the replaced file keeps its owner, group and mode.
#include <grp.h>
#include <sys/stat.h>

#include <QFile>
#include <QTest>

#include "../engine/other_user.h"
#include "qt/picture_export.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// One picture at path: a circle and a line, enough to give each format some bytes.
bool Export(const std::filesystem::path& path, PictureFormat format) {
    // The circle of radius 8 about (10, 10) and the diagonal both run from 2 to 18, so the drawing
    // stays inside the 20 by 20 picture.
    auto picture = CreateQtPictureFile(QFile::decodeName(path.c_str()), format, {20, 20});
    if (!picture) return false;
    picture->Circle(10, 10, 8);
    picture->SetCurrentXY(2, 2);
    picture->LineTo(18, 18);
    return picture->Finish();
}

// Both exporting tests that cover several formats take them from this table; the data rows below
// carry an index into it, not the PictureFormat itself.
struct Format {
    const char* name;
    PictureFormat format;
};
constexpr Format kFormats[] = {
    {"sketch.svg", PictureFormat::Svg},
    {"sketch.pdf", PictureFormat::Pdf},
    {"sketch.png", PictureFormat::Png},
};

}  // namespace

class PictureProtectionTest : public QObject {
    Q_OBJECT
  private slots:
    void nobodyReadsNoByteOfAPrivatePicture() {
        const OtherUser nobody = Nobody();
        if (!nobody.missing.empty()) QSKIP(nobody.missing.c_str());
        for (const Format& f : kFormats) {
            // A new folder for each format, so files from one round cannot be counted in the next.
            const SharedFolder folder;
            QVERIFY(!folder.path().empty());
            const std::filesystem::path target = folder.path() / f.name;
            // The first export only creates the file. It is made private before the reader starts,
            // since until the chmod its mode could let nobody in, and a read then would say
            // nothing about replacement.
            QVERIFY(Export(target, f.format));
            QCOMPARE(::chmod(target.c_str(), 0600), 0);

            Snooper snooper(nobody, target);
            QVERIFY2(snooper.Started(), "the reader could not become nobody");
            int exported = 0;
            // Failures are only counted, not asserted, so the loop runs to its end and the reader
            // is stopped before any check can leave the test.
            for (int i = 0; i < 60; ++i) exported += Export(target, f.format);
            const Snooper::Seen seen = snooper.Stop();
            QCOMPARE(exported, 60);
            QVERIFY(seen.ran);
            QVERIFY2(seen.temporaries > 0, f.name);  // else the reader proved nothing
            QCOMPARE(seen.opened, 0L);
            QCOMPARE(seen.bytes, 0L);
            struct stat st {};
            QCOMPARE(::stat(target.c_str(), &st), 0);
            // The mask drops the file type bits from st_mode: a regular file's 0100600 becomes
            // 0600, while set-id and sticky bits would still show.
            QCOMPARE(st.st_mode & 07777, mode_t{0600});
        }
    }

    void ownerGroupAndModeSurvive_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("nobodyOwns");
        QTest::addColumn<int>("mode");
        for (int k = 0; k < 3; ++k) {
            QTest::addRow("%s, root's, 0640", kFormats[k].name) << k << false << 0640;
            QTest::addRow("%s, nobody's, 0640", kFormats[k].name) << k << true << 0640;
            // 0640 lets the group read and others not, 0604 the reverse, so a replaced file left
            // at a common default such as 0644 fails every row.
            QTest::addRow("%s, nobody's, 0604", kFormats[k].name) << k << true << 0604;
        }
    }
    void ownerGroupAndModeSurvive() {
        QFETCH(int, format);
        QFETCH(bool, nobodyOwns);
        QFETCH(int, mode);
        const OtherUser nobody = Nobody();
        if (!nobody.missing.empty()) QSKIP(nobody.missing.c_str());
        const group* daemon = ::getgrnam("daemon");
        if (!daemon) QSKIP("there is no group daemon");
        const SharedFolder folder;
        const std::filesystem::path target = folder.path() / kFormats[format].name;
        {
            // The inner block closes the file, which flushes the text to disk before the owner,
            // the mode and the export touch it.
            QFile old(QFile::decodeName(target.c_str()));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older picture");
        }
        const uid_t owner = nobodyOwns ? nobody.uid : 0;
        QCOMPARE(::chown(target.c_str(), owner, daemon->gr_gid), 0);
        QCOMPARE(::chmod(target.c_str(), static_cast<mode_t>(mode)), 0);
        QVERIFY(Export(target, kFormats[format].format));
        struct stat st {};
        QCOMPARE(::stat(target.c_str(), &st), 0);
        QCOMPARE(st.st_uid, owner);
        QCOMPARE(st.st_gid, daemon->gr_gid);
        QCOMPARE(st.st_mode & 07777, static_cast<mode_t>(mode));
        // The old text is 16 bytes long, so a size above 100 can only come from the export.
        QVERIFY(st.st_size > 100);  // the new picture, not the old text
    }

    // A picture whose group cannot be kept is not written: the old one stays, no temporary.
    void aGroupThatCannotBeKeptIsAFailure() {
        const OtherUser nobody = Nobody();
        if (!nobody.missing.empty()) QSKIP(nobody.missing.c_str());
        const group* daemon = ::getgrnam("daemon");
        if (!daemon) QSKIP("there is no group daemon");
        const SharedFolder folder;
        // Nobody owns the folder and may create and rename files there, so a refusal does not come
        // from the folder's permissions.
        QCOMPARE(::chown(folder.path().c_str(), nobody.uid, nobody.gid), 0);
        const std::filesystem::path target = folder.path() / "sketch.svg";
        {
            QFile old(QFile::decodeName(target.c_str()));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older picture");
        }
        // An unprivileged owner may give a file only a group it belongs to, which is what stops
        // the child from putting daemon on a replacement.
        QCOMPARE(::chown(target.c_str(), nobody.uid, daemon->gr_gid), 0);
        QCOMPARE(::chmod(target.c_str(), 0660), 0);
        // Only the child gives up its rights; the parent keeps its own for the checks. The child
        // leaves by _exit, so it runs no destructors and the folder stays for the parent. Its
        // status is 0 for an export that succeeded, 1 for one refused and 2 if it could not become
        // nobody.
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(BecomeUser(nobody) ? (Export(target, PictureFormat::Svg) ? 0 : 1) : 2);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal has no exit status to compare.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);  // it ran as nobody and was refused
        QFile old(QFile::decodeName(target.c_str()));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an older picture"));
        // The default-made iterator is the end, so this counts the entries: the target alone gives
        // 1, a leftover temporary would make it 2.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
};

QTEST_MAIN(PictureProtectionTest)
#include "picture_protection_test.moc"
