// Tools > "Contests..." in the whole program: the window lists the definitions, and
// each shipped contest, put to use, works Demo contacts through the window's own
// engine; Run takes the operator's copy by the definition; the "Contest Exchange"
// group gives its own exchange back; the log is saved as Cabrillo.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <filesystem>

#include "app/window_fixture.h"
#include "app/contests/contests_window.h"
#include "ui_newmorse.h"
#include "app/widgets/radio_group.h"

namespace {

using window_test::pump;

QAction* contests_action(TCWFM& w) {
    for (QAction* a : w.form()->Tools1->actions())
        if (a->text() == QLatin1String("Contests...")) return a;
    return nullptr;
}

std::size_t shipped_count() {
    return static_cast<std::size_t>(std::distance(
        std::filesystem::directory_iterator(std::filesystem::path(DW_SOURCE_DIR) / "data" / "contests"),
        std::filesystem::directory_iterator()));
}

// Ticks the engine by hand until the log has `lines` lines, or a minute has gone.
void tick_until_logged(TCWFM& w, int lines) {
    auto* log = w.findChild<QListWidget*>(QStringLiteral("lbLog"));
    QElapsedTimer t;
    t.start();
    while (log->count() < lines && t.elapsed() < 60000) {
        w.Timer1Timer();
        pump(50);
    }
}

class ContestsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w = program->window.get();
        w->findChild<QSpinBox*>(QStringLiteral("seSpeed"))->setValue(60);  // short contacts
        QAction* item = contests_action(*w);
        ASSERT_NE(item, nullptr);
        item->trigger();
        contests = program->contests->contests_window();
        ASSERT_NE(contests, nullptr);
    }
    void demo() {
        auto* mode = w->findChild<QComboBox*>(QStringLiteral("cbMode"));
        QSignalBlocker quiet(mode);
        mode->setCurrentIndex(2);
    }

    window_test::WholeProgram program;
    TCWFM* w = nullptr;
    ContestsWindow* contests = nullptr;
};

TEST_F(ContestsWindowTest, ListsTheShippedDefinitionsAndTheOperatorsOwnFields) {
    EXPECT_TRUE(contests->isVisible());
    EXPECT_EQ(static_cast<std::size_t>(contests->list()->count()), shipped_count());
    if (std::filesystem::exists("/usr/share/hamradio-files/cty.dat")) {
        EXPECT_EQ(contests->skipped_text(), QStringLiteral("None."));
    }
    ASSERT_TRUE(contests->choose("arrl-sweepstakes"));
    // The operator's own exchange: the serial and the call are not asked for.
    for (const char* field : {"prec", "check", "section"}) EXPECT_NE(contests->my_field(field), nullptr) << field;
    EXPECT_EQ(contests->my_field("nr"), nullptr);
    EXPECT_EQ(contests->my_field("section")->text(), QStringLiteral("CT"));
    EXPECT_FALSE(contests->back_button()->isEnabled());
}

TEST_F(ContestsWindowTest, EachShippedContestWorksDemoThroughTheWindow) {
    auto* log = w->findChild<QListWidget*>(QStringLiteral("lbLog"));
    demo();
    int lines = 0;
    for (int i = 0; i < contests->list()->count(); ++i) {
        contests->list()->setCurrentRow(i);
        const std::string id = contests->chosen();
        SCOPED_TRACE(id);
        contests->use_button()->click();
        ASSERT_NE(program->contests->in_use(), nullptr);
        const ContestRules& rules = program->contests->in_use()->rules();
        EXPECT_TRUE(w->panel_text(2).startsWith(" " + QString::fromStdString(rules.definition().title) +
                                                ": claimed 0"))
            << w->panel_text(2).toStdString();
        w->TuneClick();
        tick_until_logged(*w, ++lines);
        ASSERT_EQ(log->count(), lines);
        // The line holds the station's call and the fields it sent.
        const SimulatorState& sim = w->simulator_state();
        const QString line = log->item(lines - 1)->text();
        EXPECT_TRUE(line.contains(" " + QString::fromStdString(text_to_utf8(sim.station_call)) + " "))
            << line.toStdString();
        const DrawnStation& sent = program->contests->in_use()->log().back().truth;
        for (const FieldValue& f : sent.fields)
            EXPECT_TRUE(line.contains(" " + QString::fromStdString(f.value))) << line.toStdString();
        // The contact is in the definition's log, which the status bar's score counts.
        EXPECT_EQ(program->contests->in_use()->log().size(), 1u);
        EXPECT_TRUE(w->panel_text(2).startsWith(" " + QString::fromStdString(rules.definition().title)))
            << w->panel_text(2).toStdString();
    }
}

TEST_F(ContestsWindowTest, RunTakesTheCopyByTheDefinitionAndTheGroupGivesItsExchangeBack) {
    ASSERT_TRUE(contests->choose("cq-ww-dx"));
    contests->my_field("zone")->setText(QStringLiteral("14"));
    contests->use_button()->click();
    auto* caption = w->findChild<QLabel*>(QStringLiteral("txReply"));
    auto* entry = w->findChild<QLineEdit*>(QStringLiteral("edReply"));
    auto* log = w->findChild<QListWidget*>(QStringLiteral("lbLog"));
    w->TuneClick();
    const SimulatorState& sim = w->simulator_state();
    QElapsedTimer t;
    t.start();
    // The station's call copied once its opening has played, then its answer played.
    while (sim.qso_state != kQsoWaitingForExchange && t.elapsed() < 30000) {
        if (sim.qso_state == kQsoWaitingForCall && sim.wait_ticks != 0)
            entry->setText(QString::fromStdString(text_to_utf8(sim.station_call)));
        w->Timer1Timer();
        pump(50);
    }
    ASSERT_EQ(sim.qso_state, kQsoWaitingForExchange);
    EXPECT_EQ(caption->text(), QStringLiteral("Zone >"));
    // The zone as the station sent it, typed without its leading zero.
    const std::string zone = [&] {
        const std::string sent = text_to_utf8(sim.station_exchange);
        return sent.substr(sent.rfind(' ') + 1);
    }();
    entry->setText(QString::fromStdString(uncut(zone)).remove(QRegularExpression("^0+")));
    w->Timer1Timer();
    ASSERT_EQ(log->count(), 1);
    EXPECT_TRUE(contests->score_text().startsWith(QStringLiteral("1 contacts."))) << contests->score_text().toStdString();

    // Saved as Cabrillo, with the operator's zone as set in the window.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.cbr"));
    EXPECT_EQ(contests->save_cabrillo(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("START-OF-LOG: 3.0\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CONTEST: CQ-WW-CW\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(" 599 14 " + QString::fromStdString(text_to_utf8(sim.station_call)) + " 599 "))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("END-OF-LOG:\r\n")));

    // Choosing an item of the "Contest Exchange" group gives its exchange back.
    set_radio_group_index(w->form()->RadioGroup1, 2);
    EXPECT_EQ(program->contests->in_use(), nullptr);
    EXPECT_EQ(w->panel_text(2), QStringLiteral(" California QSO Party "));
    set_radio_group_index(w->form()->RadioGroup1, 0);
    EXPECT_EQ(w->panel_text(2), QStringLiteral(" International Contest "));
}

}  // namespace
