// The settings file "morse.cfg": read into the boxes at start-up, written from them at
// close, never left half-written, and never a reason the program cannot be closed.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <csignal>
#include <string_view>

#include "app/files/soon_saver.h"
#include "practice_window_fixture.h"
#include "app/qt_text.h"
#include "read_only_folder.h"

namespace practice_test {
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

TEST(SettingsNumbers, WholeNumber) {
    struct Case {
        const char16_t* text;
        std::optional<int> value;
    } cases[] = {
        {u"20", 20},
        {u"705", 705},
        {u"-5", -5},
        {u"+7", 7},
        {u"  30", 30},
        {u"0070", 70},
        {u"", {}},
        {u" ", {}},
        {u"30 ", {}},
        {u"7O", {}},
        {u"1e3", {}},
        {u"-", {}},
        {u"2147483647", 2147483647},
        {u"2147483648", {}},
        {u"-2147483648", -2147483647 - 1},
        {u"99999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(whole_number(c.text), c.value) << text_to_utf8(c.text);
}

TEST(SettingsFileWriting, ThreeLinesWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("morse.cfg"));
    QString error;
    ASSERT_TRUE(write_settings_file(path, u"AB1CDEFGHI", u"", u"705", &error))
        << error.toStdString();
    EXPECT_EQ(file_bytes(path), QByteArray("AB1CDEFGHI\r\n\r\n705\r\n"));
    const SettingsLines back = read_settings_file(path);
    EXPECT_EQ(back.call, Text(u"AB1CDEFGHI"));
    EXPECT_EQ(back.speed, Text(u""));
    EXPECT_EQ(back.pitch, Text(u"705"));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("morse.cfg")});
}

// The disk fills (here: the process may write no more than a few bytes to any file)
// part-way through the save: the old settings stay as they were.
TEST(SettingsFileWriting, InterruptedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("morse.cfg"));
    const QByteArray old = "QX0DAH\r\n20\r\n700\r\n";
    write_bytes(path, old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 6;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QString error;
    const bool written = write_settings_file(path, u"K1ABCDEFGH", u"35", u"650", &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file_bytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("morse.cfg")});
}

class Settings : public PracticeWindow {
  protected:
    bool open_at_set_up() const override { return false; }
    QString text_of(const char* name) { return child<QLineEdit>(name)->text(); }
    int value_of(const char* name) { return child<QSpinBox>(name)->value(); }
};

TEST_F(Settings, FirstStartWithoutAFile) {
    open_window();
    EXPECT_TRUE(start_up_boxes.isEmpty()) << start_up_boxes.join('|').toStdString();
    EXPECT_EQ(text_of("edUrCall"), QString());  // the call box is emptied
    EXPECT_EQ(value_of("seSpeed"), 20);
    EXPECT_EQ(value_of("sePitch"), 700);
    EXPECT_EQ(text_of("Edit1"), QStringLiteral("20"));
    EXPECT_EQ(text_of("Edit2"), QStringLiteral("700"));
}

TEST_F(Settings, StartReadsTheFile) {
    struct Case {
        const char* what;
        QByteArray file;
        QString call;
        int speed, pitch;
        QString edit1, edit2;
        QStringList boxes;
    } cases[] = {
        {"three lines", "QX0DAH\r\n20\r\n700\r\n", "QX0DAH", 20, 700, "20", "700", {}},
        {"a 10-character call",
         "AB1CDEFGHI\r\n25\r\n650\r\n",
         "AB1CDEFGHI",
         25,
         650,
         "25",
         "650",
         {}},
        {"speed 70, past the arrows", "K1ABC\r\n70\r\n700\r\n", "K1ABC", 70, 700, "70", "700", {}},
        {"speed 90, past the spin box",
         "K1ABC\r\n90\r\n700\r\n",
         "K1ABC",
         75,
         700,
         "90",
         "700",
         {}},
        {"pitch 705, off the step", "K1ABC\r\n20\r\n705\r\n", "K1ABC", 20, 705, "20", "705", {}},
        {"pitch 500, below the range", "K1ABC\r\n20\r\n500\r\n", "K1ABC", 20, 600, "20", "500", {}},
        {"a fourth line", "K1ABC\r\n22\r\n710\r\nEXTRA\r\n", "K1ABC", 22, 710, "22", "710", {}},
        {"LF line ends", "K1ABC\n23\n720\n", "K1ABC", 23, 720, "23", "720", {}},
        {"only the first 8 characters count",
         "K1ABC\r\n000000305\r\n700\r\n",
         "K1ABC",
         30,
         700,
         "000000305",
         "700",
         {}},
        {"no line end at the end", "K1ABC\r\n24\r\n730", "K1ABC", 24, 730, "24", "730", {}},
        // Lines that are not there keep the defaults without a word.
        {"only a call", "K1ABC\r\n", "K1ABC", 20, 700, "20", "700", {}},
        {"no pitch line", "K1ABC\r\n30\r\n", "K1ABC", 30, 700, "30", "700", {}},
        {"an empty file", "", "", 20, 700, "20", "700", {}},
        // Lines that are there and are not numbers are reported.
        {"an empty speed line",
         "K1ABC\r\n\r\n700\r\n",
         "K1ABC",
         20,
         700,
         "",
         "700",
         {"'' is not a valid integer value"}},
        {"words",
         "K1ABC\r\nfast\r\nhigh\r\n",
         "K1ABC",
         20,
         700,
         "fast",
         "high",
         {"'fast' is not a valid integer value", "'high' is not a valid integer value"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(settings_path(), c.file);
        open_window();
        EXPECT_EQ(text_of("edUrCall"), c.call);
        EXPECT_EQ(value_of("seSpeed"), c.speed);
        EXPECT_EQ(value_of("sePitch"), c.pitch);
        EXPECT_EQ(text_of("Edit1"), c.edit1);
        EXPECT_EQ(text_of("Edit2"), c.edit2);
        for (const QString& box : c.boxes)
            EXPECT_TRUE(start_up_boxes.contains(box)) << start_up_boxes.join('|').toStdString();
        if (c.boxes.isEmpty()) {
            EXPECT_TRUE(start_up_boxes.isEmpty()) << start_up_boxes.join('|').toStdString();
        }
        close_window();
    }
}

TEST_F(Settings, CloseWritesTheBoxesAndTheNextStartReadsThem) {
    write_bytes(settings_path(), "QX0DAH\r\n20\r\n700\r\nEXTRA\r\n");
    open_window();
    child<QLineEdit>("edUrCall")->setText(QStringLiteral("AB1CDEFGHI"));
    child<QLineEdit>("Edit2")->setText(QStringLiteral("705"));
    close_window();
    EXPECT_EQ(file_bytes(settings_path()), QByteArray("AB1CDEFGHI\r\n20\r\n705\r\n"));
    open_window();
    EXPECT_EQ(text_of("edUrCall"), QStringLiteral("AB1CDEFGHI"));
    EXPECT_EQ(value_of("sePitch"), 705);
    // An empty speed box is written as it stands, and reported at the next start.
    {
        ModalCloser refused;  // the box itself refuses the empty text at once
        child<QLineEdit>("Edit1")->setText(QString());
    }
    close_window();
    EXPECT_EQ(file_bytes(settings_path()), QByteArray("AB1CDEFGHI\r\n\r\n705\r\n"));
    open_window();
    EXPECT_TRUE(start_up_boxes.contains(QStringLiteral("'' is not a valid integer value")));
    EXPECT_EQ(value_of("seSpeed"), 20);
}

// Each change is written soon after, while the program runs, so that an ending
// without a close (a crash, a kill) loses nothing; the close writes them as before.
TEST_F(Settings, AChangeIsWrittenSoonWithoutWaitingForTheClose) {
    // Bare line feeds, as written by hand: a start-up alone rewrites nothing.
    write_bytes(settings_path(), "QX0DAH\n20\n700\n");
    open_window();
    pump(2 * SoonSaver::delay_ms);
    EXPECT_EQ(file_bytes(settings_path()), QByteArray("QX0DAH\n20\n700\n"));
    struct Case {
        const char* box;
        const char* text;
        QByteArray file;
    } cases[] = {
        {"edUrCall", "K1NEW", "K1NEW\r\n20\r\n700\r\n"},
        {"Edit1", "27", "K1NEW\r\n27\r\n700\r\n"},
        {"Edit2", "650", "K1NEW\r\n27\r\n650\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        child<QLineEdit>(c.box)->setText(QLatin1String(c.text));
        EXPECT_TRUE(pump_until([&] { return file_bytes(settings_path()) == c.file; }, 30000))
            << file_bytes(settings_path()).data();
    }
    close_window();
    EXPECT_EQ(file_bytes(settings_path()), QByteArray("K1NEW\r\n27\r\n650\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("morse.cfg")});
}

// A file that holds no text (a binary file written over it) gives one box that names
// it and says what is wrong; the boxes keep their defaults, and the next close saves
// those rather than the garbage, so that the box does not come back at every start.
TEST_F(Settings, AFileThatIsNotTextGivesOneBoxAndIsNotSavedBack) {
    using namespace std::string_view_literals;
    for (std::string_view bytes :
         {"\xa4\xc5\xdb\x01\x9f\r\n\x00\x00\r\n\x1b[0m\r\n"sv, "K1ABC\r\n2\x00\x01\r\n700\r\n"sv,
          "\x7f"
          "ELF\x02\x01\x01\x00"sv}) {
        const QByteArray file(bytes.data(), static_cast<qsizetype>(bytes.size()));
        SCOPED_TRACE(file.toHex().toStdString());
        write_bytes(settings_path(), file);
        open_window();
        ASSERT_EQ(start_up_boxes.size(), 1) << start_up_boxes.join('|').toStdString();
        EXPECT_TRUE(start_up_boxes[0].contains(QDir::toNativeSeparators(settings_path())))
            << start_up_boxes[0].toStdString();
        EXPECT_TRUE(start_up_boxes[0].contains(QStringLiteral("not a text file")))
            << start_up_boxes[0].toStdString();
        EXPECT_EQ(text_of("edUrCall"), QString());
        EXPECT_EQ(value_of("seSpeed"), 20);
        EXPECT_EQ(value_of("sePitch"), 700);
        EXPECT_EQ(text_of("Edit1"), QStringLiteral("20"));
        EXPECT_EQ(text_of("Edit2"), QStringLiteral("700"));
        close_window();
        EXPECT_EQ(file_bytes(settings_path()), QByteArray("\r\n20\r\n700\r\n"));
    }
}

// A close that cannot save asks what to do, and whatever the answer the old file
// stays whole; only "Close Without Saving" and a save that works let the window go.
TEST_F(Settings, ReadOnlyFolder) {
    const QByteArray old = "QX0DAH\r\n20\r\n700\r\n";
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        bool closes;
    } cases[] = {
        {"cancel keeps the window open", QMessageBox::Cancel, false},
        {"close without saving", QMessageBox::Discard, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(settings_path(), old);
        open_window();
        child<QLineEdit>("edUrCall")->setText(QStringLiteral("K1NEW"));
        ReadOnlyFolder read_only(folder.path().toStdString());
        ASSERT_TRUE(read_only.ok());
        ModalCloser boxes(c.answer);
        w->close();
        pump(20);
        EXPECT_EQ(w->isVisible(), !c.closes);
        ASSERT_GE(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("The settings could not be saved")))
            << boxes.texts()[0].toStdString();
        EXPECT_EQ(boxes.buttons()[0],
                  QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel);
        EXPECT_EQ(boxes.texts().contains(QStringLiteral("Contest / Practice Over.")), c.closes);
        read_only.make_writable();
        EXPECT_EQ(file_bytes(settings_path()), old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("morse.cfg")});
        if (!c.closes) {
            // A later close tries again, and now it works.
            boxes.clear();
            w->close();
            pump(20);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(file_bytes(settings_path()), QByteArray("K1NEW\r\n20\r\n700\r\n"));
        }
        w.reset();
    }
}

TEST_F(Settings, TryAgainAfterTheFolderIsWritable) {
    write_bytes(settings_path(), "QX0DAH\r\n20\r\n700\r\n");
    open_window();
    child<QLineEdit>("edUrCall")->setText(QStringLiteral("K1NEW"));
    auto read_only = std::make_unique<ReadOnlyFolder>(folder.path().toStdString());
    ASSERT_TRUE(read_only->ok());
    // The operator fixes the folder, then presses "Try Again"; later boxes get OK.
    QStringList seen;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible()) continue;
            seen << box->text();
            if (QAbstractButton* retry = box->button(QMessageBox::Retry)) {
                EXPECT_EQ(retry->text(), QStringLiteral("Try Again"));
                read_only.reset();
                retry->click();
            } else {
                box->defaultButton()->click();
            }
        }
    });
    answer.start();
    w->close();
    pump(20);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1], QStringLiteral("Contest / Practice Over."));
    EXPECT_EQ(file_bytes(settings_path()), QByteArray("K1NEW\r\n20\r\n700\r\n"));
    w.reset();
}

}  // namespace
}  // namespace practice_test
