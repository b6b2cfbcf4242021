// "User's Guide..." at the end of the About menu: the guide the README and the manual
// page hold, in a window that can be searched, cannot be edited and blocks nothing.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/guide/guide_window.h"
#include "ui_newmorse.h"
#include "window_fixture.h"

namespace window_test {
namespace {

class GuideWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        attach_users_guide(*w);
    }
    QAction* guide_item() const { return w->form()->About1->actions().last(); }
    GuideWindow* open_guide() {
        guide_item()->trigger();
        pump(20);
        auto* guide = w->findChild<GuideWindow*>();
        EXPECT_NE(guide, nullptr);
        return guide;
    }
};

TEST_F(GuideWindowTest, TheLastItemOfTheAboutMenuOpensOneGuideThatBlocksNothing) {
    ASSERT_NE(guide_item(), nullptr);
    EXPECT_EQ(guide_item()->text(), QStringLiteral("User's Guide..."));
    EXPECT_EQ(guide_item()->shortcut(), QKeySequence(Qt::Key_F1));
    GuideWindow* guide = open_guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(guide->isWindow());
    EXPECT_EQ(guide->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The main window goes on: a Tune while the guide is open brings a station.
    w->form()->BitBtn5->click();
    pump(1100);
    EXPECT_EQ(w->form()->txReply->text(), QStringLiteral("Call >"));
    // Asked again, the same window comes forward.
    guide->hide();
    EXPECT_EQ(open_guide(), guide);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(w->findChildren<GuideWindow*>().size(), 1);
}

TEST_F(GuideWindowTest, ItShowsTheGuideWithItsPicturesAndCannotBeEdited) {
    GuideWindow* guide = open_guide();
    ASSERT_NE(guide, nullptr);
    QTextBrowser* text = guide->browser();
    EXPECT_TRUE(text->isReadOnly());
    const QString plain = text->toPlainText();
    for (const char* heading : {"First contact in two minutes", "Keys", "How your entry is judged",
                                "The modes", "The contest hour", "Progress", "Files"})
        EXPECT_TRUE(plain.contains(QLatin1String(heading))) << heading;
    // The same words as the guide the README copies.
    QFile source(QStringLiteral(DW_SOURCE_DIR "/docs/users-guide.md"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(users_guide_text(), QString::fromUtf8(source.readAll()));
    // Every picture it names is found among the resources.
    for (const char* picture : {"docs/first-contact.png", "docs/progress-window.png"}) {
        const QVariant image =
            text->document()->resource(QTextDocument::ImageResource, QUrl(QLatin1String(picture)));
        EXPECT_TRUE(image.isValid() && !image.value<QImage>().isNull()) << picture;
    }
    // Typing into it changes nothing.
    text->setFocus();
    const QString before = text->toPlainText();
    press_key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(text->toPlainText(), before);
}

// Each picture's width as laid out, by name.
QMap<QString, qreal> picture_widths(QTextDocument* document) {
    QMap<QString, qreal> widths;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                widths[f.name()] = f.width();
            }
    return widths;
}

TEST_F(GuideWindowTest, ThePicturesFitThePageAndAreNeverBlownUp) {
    GuideWindow* guide = open_guide();
    ASSERT_NE(guide, nullptr);
    QTextBrowser* text = guide->browser();
    // As it opens, at a page narrower than the pictures, and much wider than them.
    for (int width : {0, 480, 1600}) {
        SCOPED_TRACE(width);
        if (width > 0) guide->resize(width, guide->height());
        pump(50);
        const QMap<QString, qreal> widths = picture_widths(text->document());
        ASSERT_FALSE(widths.isEmpty());
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            const QImage picture = text->document()
                                       ->resource(QTextDocument::ImageResource, QUrl(it.key()))
                                       .value<QImage>();
            ASSERT_FALSE(picture.isNull()) << it.key().toStdString();
            const qreal room = text->viewport()->width();
            EXPECT_LE(it.value(), room) << it.key().toStdString();
            EXPECT_LE(it.value(), picture.width()) << it.key().toStdString();
            // As wide as the room allows: only a page narrower than it shrinks it.
            EXPECT_GE(it.value(), std::min<qreal>(picture.width(), room - 40))
                << it.key().toStdString();
        }
        // Nothing to scroll sideways.
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
    }
}

TEST_F(GuideWindowTest, FindingGoesFromPlaceToPlaceAndRoundAndSaysWhenThereIsNone) {
    GuideWindow* guide = open_guide();
    ASSERT_NE(guide, nullptr);
    const QString plain = guide->browser()->toPlainText();
    const auto count = plain.count(QStringLiteral("F3"), Qt::CaseInsensitive);
    ASSERT_GE(count, 2);
    guide->find_box()->setText(QStringLiteral("f3"));
    QList<int> at;
    for (int i = 0; i < count; ++i) {
        guide->find_next();
        const QTextCursor found = guide->browser()->textCursor();
        EXPECT_EQ(found.selectedText().toUpper(), QStringLiteral("F3"));
        at << found.selectionStart();
        EXPECT_TRUE(guide->find_result()->text().isEmpty());
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_EQ(QSet<int>(at.begin(), at.end()).size(), count) << "each place once";
    guide->find_next();  // past the last: round to the first
    EXPECT_EQ(guide->browser()->textCursor().selectionStart(), at.first());
    EXPECT_EQ(guide->find_result()->text(), QStringLiteral("From the top"));
    guide->find_next(true);  // and back before the first: the last
    EXPECT_EQ(guide->browser()->textCursor().selectionStart(), at.last());

    guide->find_box()->setText(QStringLiteral("zebra crossing"));
    EXPECT_TRUE(guide->find_result()->text().isEmpty());
    guide->find_next();
    EXPECT_EQ(guide->find_result()->text(), QStringLiteral("Not found"));
    // Enter in the find box finds, as the Next button does.
    guide->find_box()->setText(QStringLiteral("cut numbers"));
    guide->find_box()->setFocus();
    press_key(Qt::Key_Return);
    EXPECT_EQ(guide->browser()->textCursor().selectedText().toLower(),
              QStringLiteral("cut numbers"));
}

TEST_F(GuideWindowTest, ItWearsTheAuricLook) {
    GuideWindow* guide = open_guide();
    ASSERT_NE(guide, nullptr);
    // Dark ink on the cream of the program's text fields, on the walnut of its windows.
    EXPECT_EQ(guide->browser()->palette().color(QPalette::Base), QColor(0xfb, 0xf3, 0xdc));
    EXPECT_EQ(guide->browser()->palette().color(QPalette::Text), QColor(0x23, 0x1a, 0x10));
    EXPECT_EQ(guide->palette().color(QPalette::Window), w->palette().color(QPalette::Window));
}

}  // namespace
}  // namespace window_test
