// A mouse wheel turned over a drop-down the operator is not working with changes
// nothing: not the mode (which would start Demo or show the practice panel), not
// the spacing. Once the drop-down has the focus, the wheel steps through it.
#include <QComboBox>
#include <QWheelEvent>

#include "ui_newmorse.h"
#include "window_fixture.h"

namespace window_test {
namespace {

// One notch of the wheel, turned down, over the middle of the control.
void turn_wheel(QWidget* control) {
    const QPointF centre = QRectF(control->rect()).center();
    QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
}

TEST_F(MainWindowTest, WheelOverAnUnfocusedDropDownChangesNothing) {
    const QList<QComboBox*> boxes = w->findChildren<QComboBox*>();
    ASSERT_GE(boxes.size(), 2);  // the mode and the spacing at least
    for (QComboBox* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_TRUE(box->isEnabled());
        ASSERT_GT(box->count(), 1);
        box->setCurrentIndex(0);
        w->form()->edReply->setFocus();
        pump(5);
        ASSERT_FALSE(box->hasFocus());
        int activated = 0;
        int changed = 0;
        const auto on_activated =
            QObject::connect(box, &QComboBox::activated, [&activated] { ++activated; });
        const auto on_changed =
            QObject::connect(box, &QComboBox::currentIndexChanged, [&changed] { ++changed; });
        turn_wheel(box);
        pump(5);
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(activated, 0);
        EXPECT_EQ(changed, 0);
        QObject::disconnect(on_activated);
        QObject::disconnect(on_changed);
        EXPECT_FALSE(box->hasFocus()) << "the wheel took the focus";
        // Chosen on purpose, the drop-down follows the wheel.
        box->setFocus();
        pump(5);
        turn_wheel(box);
        pump(5);
        EXPECT_EQ(box->currentIndex(), 1);
        box->setCurrentIndex(0);
    }
    // Demo never started and the practice panel never came.
    EXPECT_EQ(w->form()->cbMode->currentIndex(), 0);
    EXPECT_FALSE(w->keyer_state().key_down);
    EXPECT_FALSE(w->form()->Panel1->isVisible());
}

}  // namespace
}  // namespace window_test
