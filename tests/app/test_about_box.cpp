// The two boxes of the About menu, pinned as they are to read: the same kind of
// information box, under the same title, with the information icon and one OK.
#include <QMessageBox>

#include "ui_newmorse.h"
#include "window_fixture.h"

namespace window_test {
namespace {

TEST_F(MainWindowTest, AboutMenuBoxes) {
    struct Case {
        const char* item;
        const char* title;
        const char* first_line;
    } cases[] = {
        {"About2", "Information", "Dashwren 1.02"},
        {"Help1", "Information",
         "1 - When responding, if exchange is RST + serial, just send serial, including leading "
         "zeros."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ModalCloser closer;
        w->findChild<QAction*>(QLatin1String(c.item))->trigger();
        pump(20);
        ASSERT_EQ(closer.texts().size(), 1);
        EXPECT_EQ(closer.titles()[0], QLatin1String(c.title));
        EXPECT_EQ(closer.icons()[0], QMessageBox::Information);
        EXPECT_EQ(closer.buttons()[0], QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(closer.texts()[0].split(QLatin1Char('\n')).first(), QLatin1String(c.first_line));
    }
}

}  // namespace
}  // namespace window_test
