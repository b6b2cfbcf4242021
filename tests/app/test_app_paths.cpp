// Where the settings file lives in a portable copy and in an install, how it is
// saved in a folder that allows no new file, and the About box naming it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstring>

#include "app/read_only_folder.h"
#include "app/window_fixture.h"
#include "app/files/app_paths.h"
#include "app/files/settings_file.h"
#include "ui_newmorse.h"

namespace {

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

ino_t inode_of(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A layout on disk: the program's folder, perhaps an install's data folder beside
// it, and the user's configuration folder; a settings file in either, if asked.
enum Folder { kNone, kProgram, kConfig };

struct Layout {
    QTemporaryDir root;
    QString folder(Folder f) const {
        return root.filePath(f == kProgram ? QStringLiteral("bin")
                                           : QStringLiteral("config/dashwren"));
    }
    QString settings(Folder f) const {
        return QDir(folder(f)).filePath(QStringLiteral("morse.cfg"));
    }
    void make(bool installed, Folder settings_in) {
        ASSERT_TRUE(QDir().mkpath(folder(kProgram)));
        if (installed) {
            ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("share/dashwren"))));
        }
        if (settings_in != kNone) {
            ASSERT_TRUE(QDir().mkpath(folder(settings_in)));
            write_bytes(settings(settings_in), "QX0DAH\r\n20\r\n700\r\n");
        }
    }
};

TEST(SettingsLocation, PortableCopyAndInstall) {
    struct Case {
        const char* what;
        bool installed;
        Folder settings_in, read_only, where;
        bool in_place;
    } cases[] = {
        {"portable copy, first start", false, kNone, kNone, kProgram, false},
        {"portable copy with its file", false, kProgram, kNone, kProgram, false},
        {"read-only portable copy with its file", false, kProgram, kProgram, kProgram, true},
        {"read-only portable copy without a file", false, kNone, kProgram, kConfig, false},
        {"installed, read-only", true, kNone, kProgram, kConfig, false},
        // ~/.local/bin is writable, but no place for a user's settings.
        {"installed, writable program folder", true, kNone, kNone, kConfig, false},
        {"installed, a file beside the program", true, kProgram, kProgram, kProgram, true},
        {"installed, its file there", true, kConfig, kProgram, kConfig, false},
        {"installed, a read-only config folder", true, kConfig, kConfig, kConfig, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout;
        layout.make(c.installed, c.settings_in);
        std::unique_ptr<ReadOnlyFolder> read_only;
        if (c.read_only != kNone) {
            read_only = std::make_unique<ReadOnlyFolder>(layout.folder(c.read_only).toStdString());
            ASSERT_TRUE(read_only->ok());
        }
        const SettingsLocation at =
            settings_location_for(layout.folder(kProgram), layout.folder(kConfig));
        EXPECT_EQ(at.path, layout.settings(c.where));
        EXPECT_EQ(at.rewrite_in_place, c.in_place);
    }
}

TEST(SettingsLocation, DataFoldersFromTheProgramsFolder) {
    const DataFolders folders = data_folders_for(QStringLiteral("/opt/x/bin"));
    EXPECT_EQ(folders, (DataFolders{"/opt/x/bin", "/opt/x/share/dashwren", ""}));
}

// A copy on a read-only medium: neither a new file beside the program nor its morse.cfg
// can be written. The settings it holds are read, and saved in the configuration
// folder, from where the next start reads them.
TEST(SettingsLocation, ReadOnlyCopyAndFileSaveToTheConfigurationFolder) {
    Layout layout;
    layout.make(false, kProgram);
    const QString beside = layout.settings(kProgram), config = layout.settings(kConfig);
    ASSERT_TRUE(
        QFile::setPermissions(beside, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ReadOnlyFolder read_only(layout.folder(kProgram).toStdString());
    ASSERT_TRUE(read_only.ok());

    const SettingsLocation first =
        settings_location_for(layout.folder(kProgram), layout.folder(kConfig));
    EXPECT_EQ(first.path, config);
    EXPECT_TRUE(first.make_folder);
    EXPECT_EQ(first.read_from(), beside);
    EXPECT_EQ(read_settings_file(first.read_from()).call, std::optional<Text>(u"QX0DAH"));
    QString error;
    ASSERT_TRUE(save_settings(first, u"QX0DAH", u"25", u"650", &error)) << error.toStdString();
    EXPECT_EQ(file_bytes(config), QByteArray("QX0DAH\r\n25\r\n650\r\n"));
    EXPECT_EQ(file_bytes(beside), QByteArray("QX0DAH\r\n20\r\n700\r\n")) << "left as it was";

    const SettingsLocation next =
        settings_location_for(layout.folder(kProgram), layout.folder(kConfig));
    EXPECT_EQ(next.path, config);
    EXPECT_EQ(next.read_from(), config);
}

// A writable morse.cfg in a folder that allows no new file: the save rewrites the
// file where it is, when the location allows it.
TEST(SettingsLocation, ReadOnlyFolderRewritesTheFileInPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("morse.cfg"));
    write_bytes(path, "QX0DAH\r\n20\r\n700\r\nEXTRA LINE\r\n");
    const ino_t before = inode_of(path);
    ReadOnlyFolder read_only(dir.path().toStdString());
    ASSERT_TRUE(read_only.ok());
    QString error;
    EXPECT_FALSE(write_settings_file(path, u"K1NEW", u"25", u"650", &error));
    EXPECT_EQ(file_bytes(path), QByteArray("QX0DAH\r\n20\r\n700\r\nEXTRA LINE\r\n"));
    ASSERT_TRUE(write_settings_file(path, u"K1NEW", u"25", u"650", &error, true))
        << error.toStdString();
    read_only.make_writable();
    EXPECT_EQ(file_bytes(path), QByteArray("K1NEW\r\n25\r\n650\r\n"));
    EXPECT_EQ(inode_of(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("morse.cfg")});
}

// The disk fills part-way through a rewrite in place: the old bytes are put back.
TEST(SettingsLocation, InterruptedRewriteInPlaceKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("morse.cfg"));
    const QByteArray old = "QX0DAH\r\n20\r\n700\r\n";
    write_bytes(path, old);
    ReadOnlyFolder read_only(dir.path().toStdString());
    ASSERT_TRUE(read_only.ok());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 6;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QString error;
    const bool written =
        write_settings_file(path, u"K1ABCDEFGH", u"35", u"650", &error, /*rewrite_in_place=*/true);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    read_only.make_writable();
    EXPECT_EQ(file_bytes(path), old);
}

// The first save of an installed program makes the configuration folder.
TEST(SettingsLocation, FirstSaveMakesTheFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/dashwren/morse.cfg"));
    QString error;
    ASSERT_TRUE(save_settings({path, false, true}, u"K1NEW", u"20", u"700", &error))
        << error.toStdString();
    EXPECT_EQ(file_bytes(path), QByteArray("K1NEW\r\n20\r\n700\r\n"));
    // Anywhere else a missing folder is reported, not made.
    const QString elsewhere = dir.filePath(QStringLiteral("gone/morse.cfg"));
    EXPECT_FALSE(save_settings({elsewhere, false, false}, u"K1NEW", u"20", u"700", &error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// The configuration folder cannot be made: the save gives the system's reason for
// that, not the missing file that writing into it would then report.
TEST(SettingsLocation, AFolderThatCannotBeMadeGivesTheSystemsReason) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    QFile taken(dir.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ReadOnlyFolder read_only(dir.filePath(QStringLiteral("locked")).toStdString());
    const struct {
        const char* config;
        int reason;
    } cases[] = {
        {"locked/dashwren/morse.cfg", EACCES},
        {"taken/dashwren/morse.cfg", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        if (c.reason == EACCES && !read_only.ok()) continue;
        const QString path = dir.filePath(QLatin1String(c.config));
        QString error;
        EXPECT_FALSE(save_settings({path, false, true}, u"K1NEW", u"20", u"700", &error));
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(c.reason))))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath())))
            << error.toStdString();
        EXPECT_FALSE(error.contains(QString::fromLocal8Bit(std::strerror(ENOENT))))
            << error.toStdString();
    }
}

using window_test::MainWindowTest;
using window_test::pump;

TEST_F(MainWindowTest, AboutBoxNamesTheSettingsFile) {
    QString text, more;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible()) continue;
            text = box->text();
            more = box->informativeText();
            box->done(0);
        }
    });
    answer.start();
    w->form()->About2->trigger();
    pump(20);
    EXPECT_EQ(text, QStringLiteral("Dashwren 1.02\nCW Contest Simulation and Practice"));
    EXPECT_EQ(more, QStringLiteral("Settings file: ") +
                        QDir::toNativeSeparators(settings_folder.filePath("morse.cfg")));
}

}  // namespace
