// The practice panel of the real window: Send and Stop through the engine's tick and
// the keyer, the random QSO in Memo3, and Load Practice Text with its dialog.
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include "practice_window_fixture.h"
#include "read_only_folder.h"
#include "app/widgets/radio_group.h"
#include "app/window/practice_text_file.h"

namespace practice_test {
namespace {

class PracticePanel : public PracticeWindow {
  protected:
    void SetUp() override {
        PracticeWindow::SetUp();
        choose_mode(3);
        memo2 = child<QPlainTextEdit>("Memo2");
        child<QSpinBox>("seSpeed")->setValue(60);
    }
    void click(const char* name) { click_from_code(child<QAbstractButton>(name)); }
    // Runs the Load dialog; `act` works the dialog once it is up. A dialog still
    // open a moment later is cancelled, so that a test can fail but never hang.
    void load(const std::function<void(QFileDialog&)>& act) {
        QFileDialog& dialog = w->open_text_file_dialog();
        QTimer::singleShot(0, w.get(), [&] { act(dialog); });
        QTimer::singleShot(2000, &dialog, [&] {
            if (dialog.isVisible()) dialog.reject();
        });
        click("BitBtn2");
    }

    QPlainTextEdit* memo2 = nullptr;
};

TEST_F(PracticePanel, SendPlaysTheBoxAtTheNextTick) {
    robot->append_robot_text(u"OLD");
    memo2->setPlainText(QStringLiteral("e\nt"));
    click("BitBtn3");
    EXPECT_EQ(robot->robot_text(), QString());              // the robot's line is emptied
    EXPECT_FALSE(child<QComboBox>("cbMode")->isEnabled());  // the mode is latched
    pump(20);
    EXPECT_EQ(robot->robot_text(), QString());  // nothing sounds before the tick
    w->Timer1Timer();
    // The line break between the letters is a silent gap with nothing to show.
    EXPECT_TRUE(pump_until([&] { return robot->robot_text() == QStringLiteral("ET"); }, 3000))
        << robot->robot_text().toStdString();
    // Played once: later ticks leave it.
    w->Timer1Timer();
    pump(200);
    EXPECT_EQ(robot->robot_text(), QStringLiteral("ET"));
}

TEST_F(PracticePanel, StopEndsThePlaying) {
    memo2->setPlainText(QStringLiteral("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"));
    click("BitBtn3");
    w->Timer1Timer();
    ASSERT_TRUE(pump_until([&] { return robot->robot_text().size() >= 2; }, 3000));
    click("BitBtn1");
    const QString at_stop = robot->robot_text();
    EXPECT_LT(at_stop.size(), 40);
    for (int i = 0; i < 3; ++i) w->Timer1Timer();
    pump(300);
    EXPECT_EQ(robot->robot_text(), at_stop);  // nothing restarts by itself
}

TEST_F(PracticePanel, EmptyBoxSendsNothing) {
    memo2->clear();
    robot->append_robot_text(u"OLD");
    for (const char* button : {"BitBtn3", "BitBtn4"}) {
        click(button);
        EXPECT_EQ(robot->robot_text(), QString()) << button;
        EXPECT_TRUE(child<QComboBox>("cbMode")->isEnabled()) << button;
    }
    EXPECT_EQ(child<QPlainTextEdit>("Memo3")->toPlainText(), QString());
    w->Timer1Timer();
    pump(200);
    EXPECT_EQ(robot->robot_text(), QString());
}

TEST_F(PracticePanel, RandomQsoShowsInMemo3) {
    auto* memo3 = child<QPlainTextEdit>("Memo3");
    auto* show = child<QCheckBox>("CheckBox3");
    child<QLineEdit>("edUrCall")->setText(QStringLiteral("K1ABC"));
    click("BitBtn4");
    const QString text = memo3->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("K1ABC "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" DE "))) << text.toStdString();
    EXPECT_EQ(text, text.toUpper());
    EXPECT_LE(text.size(), 235 + 3 * 5);
    EXPECT_FALSE(child<QComboBox>("cbMode")->isEnabled());
    // Memo3 shows while the box is checked and keeps its text when hidden.
    EXPECT_FALSE(memo3->isVisible());
    show->click();
    EXPECT_TRUE(memo3->isVisible());
    show->click();
    EXPECT_FALSE(memo3->isVisible());
    EXPECT_EQ(memo3->toPlainText(), text);
    // The text is sent at the next tick, from its first character.
    w->Timer1Timer();
    EXPECT_TRUE(
        pump_until([&] { return robot->robot_text().startsWith(QStringLiteral("K1")); }, 3000));
}

TEST_F(PracticePanel, LoadReplacesTheBox) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"UTF-8 with a byte-order mark",
         QByteArray("\xEF\xBB\xBF"
                    "caf\xC3\xA9\r\nline two\r\n"),
         QStringLiteral("caf\u00e9\nline two")},
        {"UTF-16 little-endian",
         QByteArray("\xFF\xFE"
                    "a\0\xE9\0\r\0\n\0b\0",
                    12),
         QStringLiteral("a\u00e9\nb")},
        {"Windows-1252", QByteArray("na\xEFve \x93quoted\x94\n"),
         QStringLiteral("na\u00efve \u201cquoted\u201d")},
        {"empty file", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        memo2->setPlainText(QStringLiteral("before"));
        const QString path = folder.filePath(QStringLiteral("text.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        ModalCloser boxes;
        load([&](QFileDialog& d) {
            d.selectFile(path);
            static_cast<QDialog&>(d).accept();
        });
        EXPECT_EQ(memo2->toPlainText(), c.shown) << c.what;
        EXPECT_TRUE(boxes.texts().isEmpty()) << c.what;
    }
    // Loading sends nothing.
    EXPECT_EQ(robot->robot_text(), QString());
    EXPECT_TRUE(child<QComboBox>("cbMode")->isEnabled());
}

TEST_F(PracticePanel, LoadCancelledOrFailedKeepsTheBox) {
    memo2->setPlainText(QStringLiteral("keep me"));
    load([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(memo2->toPlainText(), QStringLiteral("keep me"));

    // A file the operator may not read.
    const QString path = folder.filePath(QStringLiteral("secret.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions()));
    PermissionsApply apply;
    ASSERT_TRUE(apply.ok());
    ModalCloser boxes;
    // What the button does with the file the dialog gave it.
    EXPECT_FALSE(load_practice_text(memo2, path, w.get()));
    apply.restore();
    EXPECT_EQ(memo2->toPlainText(), QStringLiteral("keep me"));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("secret.txt")))
        << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("Permission denied")))
        << boxes.texts()[0].toStdString();
}

TEST_F(PracticePanel, DialogOffersTextFilesFromMorseFiles) {
    QFileDialog& d = w->open_text_file_dialog();
    EXPECT_TRUE(d.nameFilters().join(QString()).contains(QStringLiteral("*.txt")));
    EXPECT_TRUE(d.directory().absolutePath().endsWith(QStringLiteral("MorseFiles")));
    // The practice texts we ship are there and load.
    const QStringList texts = d.directory().entryList({QStringLiteral("*.txt")});
    EXPECT_GE(texts.size(), 3);
    for (const QString& name : texts) {
        const QString path = d.directory().filePath(name);
        load([&](QFileDialog& dialog) {
            dialog.selectFile(path);
            static_cast<QDialog&>(dialog).accept();
        });
        EXPECT_GT(memo2->toPlainText().size(), 50) << name.toStdString();
    }
}

}  // namespace
}  // namespace practice_test
