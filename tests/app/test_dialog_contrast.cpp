// Every text in every dialog the program opens can be read in the Auric look: each
// has at least the 4.5:1 contrast against its background that WCAG AA asks of body
// text. Each dialog is opened through the program's own handler, rendered offscreen
// (message boxes with their details shown), and its text and background colours are
// taken from the style as it applies to each widget.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <functional>

#include "app/band/band_parts.h"
#include "app/band/band_window.h"
#include "app/history/window_recording.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/window/sound_file_export.h"
#include "window_fixture.h"

namespace window_test {
namespace {

double channel(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours a brush paints: its own, or every stop of a gradient.
QList<QColor> colours_of(const QBrush& brush) {
    QList<QColor> out;
    if (const QGradient* g = brush.gradient()) {
        for (const auto& stop : g->stops()) out << stop.second;
    } else if (brush.style() != Qt::NoBrush) {
        out << brush.color();
    }
    return out;
}

// What a widget's text is drawn over: its own background where it paints one, else
// (a label, a check box) that of the nearest widget beneath it that paints one.
QList<QColor> background_of(const QWidget* w, QPalette::ColorRole role, bool paints_own) {
    if (paints_own) return colours_of(w->palette().brush(QPalette::Active, role));
    for (const QWidget* at = w->parentWidget(); at; at = at->parentWidget()) {
        if (!at->isWindow() && !at->autoFillBackground() &&
            !at->testAttribute(Qt::WA_StyledBackground))
            continue;
        const QList<QColor> colours =
            colours_of(at->palette().brush(QPalette::Active, at->backgroundRole()));
        if (!colours.isEmpty() && colours.first().alpha() == 255) return colours;
        if (at->isWindow()) break;
    }
    return {};
}

struct Pair {
    QPalette::ColorRole text, background;
    const char* what;
    bool paints_own = true;  // false: drawn on what lies beneath
};

// The colour pairs a widget draws its text with, by kind of widget.
QList<Pair> text_pairs(const QWidget* w) {
    if (qobject_cast<const QHeaderView*>(w))
        return {{QPalette::ButtonText, QPalette::Button, "heading"}};
    if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QLineEdit*>(w)) {
        if (auto* view = qobject_cast<const QAbstractItemView*>(w);
            view && view->model() && view->model()->rowCount(view->rootIndex()) == 0)
            return {};
        return {{QPalette::Text, QPalette::Base, "text"},
                {QPalette::HighlightedText, QPalette::Highlight, "selected text"}};
    }
    // The percentage is drawn over the empty track and over the part done.
    if (qobject_cast<const QProgressBar*>(w))
        return {{QPalette::Text, QPalette::Base, "percentage"},
                {QPalette::Text, QPalette::Highlight, "percentage over the part done"}};
    if (auto* box = qobject_cast<const QComboBox*>(w)) {
        if (box->isEditable()) return {};  // its line edit is measured
        return {{QPalette::ButtonText, QPalette::Button, "choice"}};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w)->text().isEmpty()
                   ? QList<Pair>{}
                   : QList<Pair>{{QPalette::WindowText, QPalette::Window, "caption", false}};
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text().isEmpty()
                   ? QList<Pair>{}
                   : QList<Pair>{{QPalette::ButtonText, QPalette::Button, "caption"}};
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().isEmpty() || !l->pixmap().isNull()
                   ? QList<Pair>{}
                   : QList<Pair>{{QPalette::WindowText, QPalette::Window, "label",
                                  l->autoFillBackground()}};
    return {};
}

// Every text of the dialog (or tool window) whose contrast is below 4.5:1, and how many
// were measured.
QStringList faint_texts(QWidget* dialog, int* measured) {
    QStringList faint;
    QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Text that cannot be seen or used has nothing to be read against.
        if (!w->isVisibleTo(dialog) || !w->isEnabled()) continue;
        for (const Pair& p : text_pairs(w)) {
            const QColor text = w->palette().color(QPalette::Active, p.text);
            const QList<QColor> backgrounds = background_of(w, p.background, p.paints_own);
            if (backgrounds.isEmpty()) {
                faint << QStringLiteral("%1 %2: no background")
                             .arg(w->metaObject()->className(), p.what);
                continue;
            }
            ++*measured;
            for (const QColor& bg : backgrounds) {
                const double ratio = contrast(text, bg);
                if (ratio < 4.5)
                    faint << QStringLiteral("%1 '%2' %3: %4 on %5 is %6:1")
                                 .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                      QLatin1String(p.what), text.name(), bg.name())
                                 .arg(ratio, 0, 'f', 2);
            }
        }
    }
    return faint;
}

// Waits for the dialog the action opens, measures it shown and then closes it.
class DialogMeasure {
  public:
    DialogMeasure() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    bool seen = false;
    int measured = 0;
    QStringList faint;

  private:
    void look() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (!dialog || !dialog->isVisible()) continue;
            // A message box with details is read with them shown.
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (auto* box = qobject_cast<QMessageBox*>(dialog);
                    box && box->buttonRole(b) == QMessageBox::ActionRole)
                    b->click();
            dialog->grab();  // rendered once, as the screen would show it
            QApplication::processEvents();
            seen = true;
            faint << faint_texts(dialog, &measured);
            if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box->escapeButton())
                box->escapeButton()->click();
            else
                dialog->reject();
        }
    }
    QTimer timer_;
};

class DialogContrast : public MainWindowTest {
  protected:
    // The whole program: the Tools menu's items and the history, kept in the test's folder.
    ProgramParts program_parts() const override {
        ProgramParts parts;
        parts.history_path = settings_folder.filePath(QStringLiteral("history.sqlite"));
        return parts;
    }
    QAction* save_sound_file_item() {
        for (QAction* item : w->findChildren<QAction*>())
            if (item->text() == kSaveSoundFileCaption) return item;
        ADD_FAILURE() << "no Save as Sound File item";
        return new QAction(w.get());
    }
};

TEST_F(DialogContrast, EveryDialogTextMeetsTheContrastOfWcagAA) {
    struct Case {
        const char* dialog;
        std::function<void()> open;
    } cases[] = {
        {"Help", [this] { w->form()->Help1->trigger(); }},
        {"About", [this] { w->form()->About2->trigger(); }},
        {"not a whole number", [this] { w->form()->Edit1->setText(QStringLiteral("2x")); }},
        {"Demo notice",
         [this] {
             w->form()->cbMode->setCurrentIndex(2);
             w->form()->CheckBox2->setChecked(true);
         }},
        {"settings not saved",
         [this] {
             set_settings_folder(QStringLiteral("/nonexistent/folder"));
             w->Button2Click();
             set_settings_folder(settings_folder.path());
         }},
        {"Load practice text", [this] { w->BitBtn2Click(); }},
        {"Save as sound file with an empty box",
         [this] {
             w->form()->Memo2->clear();
             save_sound_file_item()->trigger();
         }},
        {"Save as sound file",
         [this] {
             w->form()->Memo2->setPlainText(QStringLiteral("VVV"));
             save_sound_file_item()->trigger();
         }},
        {"Saving a sound file, its progress",
         [this] {
             QString text;
             for (int i = 0; i < 40; ++i) text += QStringLiteral("paris 0123456789 ");
             PracticeSound slow;
             slow.wpm = 5;
             ClockSeededRandom random;
             save_practice_sound_file(w.get(), settings_folder.filePath(QStringLiteral("long.ogg")),
                                      to_text(text), slow, random);
         }},
        {"sound device not opened with its details",
         [] {
             const QByteArray before = qgetenv("SDL_AUDIODRIVER");
             qputenv("SDL_AUDIODRIVER", "no-such-driver");
             auto other = std::make_unique<TCWFM>();
             qputenv("SDL_AUDIODRIVER", before);
             other->close();
         }},
        {"Progress", [this] { history->open_progress_window(); }},
        {"closing", [this] { w->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        DialogMeasure measure;
        c.open();
        pump(30);
        EXPECT_TRUE(measure.seen) << "no dialog opened";
        EXPECT_GT(measure.measured, 0);
        EXPECT_TRUE(measure.faint.isEmpty()) << measure.faint.join(QLatin1Char('\n')).toStdString();
    }
}

// The Band window is a tool window of its own, not a dialog: its labels and captions
// are read on the style's window colour too.
TEST_F(DialogContrast, TheBandWindowsTextsMeetItToo) {
    std::unique_ptr<BandParts> band = attach_band(*w);
    BandWindow* window = band->open_window();
    window->grab();
    pump(30);
    int measured = 0;
    const QStringList faint = faint_texts(window, &measured);
    EXPECT_GT(measured, 10);
    EXPECT_TRUE(faint.isEmpty()) << faint.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace window_test
