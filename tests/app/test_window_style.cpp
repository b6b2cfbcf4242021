// Finding the visual style by name, and the start-up path when it is missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QSpinBox>
#include <QStyle>
#include <vector>

#include "app/modal_closer.h"
#include "app/qt_print.h"
#include "app/widgets/auric_style.h"
#include "app/widgets/start_up_style.h"

namespace {

// Checks that a style sheet is found by its whole name in any case, that start-up applies it or
// reports it missing, and that the applied sheet draws real arrows on spin boxes. The sheet
// belongs to the one QApplication the tests share, so a test that applies one first saves the
// current sheet and puts it back at its end. The start-up tests also read what ModalCloser
// gathered, to tell a silent success from a reported failure.
TEST(Style, FoundByNameWithoutRegardToCase) {
    EXPECT_TRUE(compiled_style_names().contains(QStringLiteral("Auric")));
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"Auric", true},   {"auric", true},
        {"AURIC", true},   {"aUrIc", true},
        {"", false},       {"Auric.qss", false},
        {" Auric", false}, {"Auri", false},
        {"Aurics", false}, {"../styles/Auric", false},
    };
    // The reference for the loop below, which dereferences it for each spelling found; hence the
    // ASSERT on it.
    const std::optional<QString> auric = find_style_sheet(QStringLiteral("Auric"));
    ASSERT_TRUE(auric.has_value());
    EXPECT_FALSE(auric->isEmpty());
    for (const Case& c : cases) {
        const std::optional<QString> sheet = find_style_sheet(QLatin1String(c.name));
        EXPECT_EQ(sheet.has_value(), c.found) << c.name;
        if (sheet) {
            EXPECT_EQ(*sheet, *auric) << c.name;
        }
    }
}

TEST(Style, StartUpAppliesTheStyleToEveryWindow) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QString before = app->styleSheet();
    // Must exist before the start-up call: a modal box would otherwise hold the test up.
    ModalCloser closer;
    EXPECT_TRUE(apply_start_up_style(*app, QStringLiteral("aurIC")));
    EXPECT_TRUE(closer.texts().isEmpty());
    EXPECT_EQ(app->styleSheet(), *find_style_sheet(QStringLiteral("Auric")));
    app->setStyleSheet(before);
}

TEST(Style, MissingStyleIsReportedAndTheStandardLookKept) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QString before = app->styleSheet();
    const QString style_before = QApplication::style()->name();
    ModalCloser closer;
    EXPECT_FALSE(apply_start_up_style(*app, QStringLiteral("Walnut")));
    // An ASSERT, since the next two lines index the first box's icon and buttons.
    ASSERT_EQ(closer.texts(), QStringList{"Style 'Walnut' not found"});
    EXPECT_EQ(closer.icons()[0], QMessageBox::Critical);
    EXPECT_EQ(closer.buttons()[0], QMessageBox::StandardButtons(QMessageBox::Close));
    EXPECT_EQ(app->styleSheet(), before);
    EXPECT_EQ(QApplication::style()->name(), style_before);
    // A name that looks like a place marker must come through as it is, not be filled in again.
    EXPECT_EQ(style_not_found_text(QStringLiteral("%1")), QStringLiteral("Style '%1' not found"));
}

// The widths of the dark (arrow) pixels in each row of `rows`, within the columns
// of the spin box's buttons (their borders left out), rows without any skipped.
std::vector<int> arrow_widths(const QImage& shot, int from_row, int to_row) {
    std::vector<int> widths;
    for (int y = from_row; y < to_row; ++y) {
        int dark = 0;
        // With a shot 120 pixels wide this covers columns 107 to 117.
        for (int x = shot.width() - 13; x < shot.width() - 2; ++x)
            if (qGray(shot.pixel(x, y)) < 100) ++dark;
        // With blank rows left out, front() and back() are the arrow's own top and bottom rows.
        if (dark > 0) widths.push_back(dark);
    }
    return widths;
}

TEST(Style, SpinBoxesShowAnUpAndADownArrowInEveryWindow) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QString before = app->styleSheet();
    ASSERT_TRUE(apply_style(*app, QStringLiteral("Auric")));
    // A dialog (the Drills window is one) and the Band window.
    QDialog dialog;
    QWidget band;
    band.setObjectName(QStringLiteral("BandWindow"));
    for (QWidget* window : {static_cast<QWidget*>(&dialog), &band}) {
        SCOPED_TRACE(window->metaObject()->className());
        // The window owns the box and deletes it.
        auto* box = new QSpinBox(window);
        box->setRange(0, 100);
        box->setValue(50);  // both ways open
        box->setGeometry(10, 10, 120, 26);
        window->resize(160, 50);
        window->show();
        // Lets the show and its layout take effect before the picture is taken.
        QApplication::processEvents();
        const QImage shot = box->grab().toImage();
        const int middle = shot.height() / 2;
        // At 26 pixels high, the up arrow is sought in rows 2 to 12 and the down arrow in rows 13
        // to 23.
        const std::vector<int> up = arrow_widths(shot, 2, middle);
        const std::vector<int> down = arrow_widths(shot, middle, shot.height() - 2);
        // One row alone would be both front and back, and no comparison of widths could hold.
        ASSERT_GE(up.size(), 2u);
        ASSERT_GE(down.size(), 2u);
        // A point at the top above, at the bottom below: not bars of one width.
        EXPECT_LT(up.front(), up.back());
        EXPECT_GT(down.front(), down.back());
        window->hide();
    }
    app->setStyleSheet(before);
}

}  // namespace
