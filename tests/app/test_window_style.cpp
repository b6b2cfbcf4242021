// Finding the visual style by name, and the start-up path when it is missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

#include "app/modal_closer.h"
#include "app/qt_print.h"
#include "widgets/auric_style.h"
#include "widgets/start_up_style.h"

namespace {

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
    ASSERT_EQ(closer.texts(), QStringList{"Style 'Walnut' not found"});
    EXPECT_EQ(closer.icons()[0], QMessageBox::Critical);
    EXPECT_EQ(closer.buttons()[0], QMessageBox::StandardButtons(QMessageBox::Close));
    EXPECT_EQ(app->styleSheet(), before);
    EXPECT_EQ(QApplication::style()->name(), style_before);
    EXPECT_EQ(style_not_found_text(QStringLiteral("%1")), QStringLiteral("Style '%1' not found"));
}

}  // namespace
