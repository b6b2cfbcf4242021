// A long text goes into a plain text box a piece at a time while the window goes
// on: it ends exactly as the same text put in at once, whoever reads the box
// meanwhile gets the whole text, and a new fill or a change made meanwhile ends the
// one under way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <functional>

#include "app/widgets/batched_text.h"

namespace {

void pump_until_whole(const QPlainTextEdit& box) {
    QElapsedTimer t;
    t.start();
    while (text_fill_under_way(&box) && t.elapsed() < 60000) QApplication::processEvents();
    QApplication::processEvents();
}

// `count` lines of one character each, every one different from its neighbours.
QString short_lines(int count, const QString& odd = QString()) {
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += i % 97 == 5 && !odd.isEmpty() ? odd : QString(QChar(u'A' + i % 26));
    }
    return text;
}

// What the box holds when the text is put in at once.
QString set_at_once(const QString& text) {
    QPlainTextEdit box;
    box.setPlainText(text);
    return box.toPlainText();
}

TEST(BatchedText, EndsAsTheTextPutInAtOnceAndIsReadWholeMeanwhile) {
    const int many = static_cast<int>(kTextPieceLines) * 40 + 3;
    struct Case {
        const char* name;
        QString before;  // what the box held
        QString text;
        bool whole_at_once;
    } cases[] = {
        {"short", QStringLiteral("OLD"), QStringLiteral("VVV DE QX0DAH\nPSE K"), true},
        {"empty", QStringLiteral("OLD"), QString(), true},
        {"many one-character lines", QStringLiteral("OLD"), short_lines(many), false},
        // Characters the box keeps as others: read whole, they read as afterwards.
        {"odd characters", QString(), short_lines(many, QStringLiteral("A\u00a0B\u2028C\u2029D")),
         false},
        // A box of many lines is emptied in turns too, even for a short text.
        {"short over many", short_lines(many), QStringLiteral("CQ\nK"), false},
        {"a line longer than a piece", QStringLiteral("OLD"),
         QString(kTextPieceChars * 3, QLatin1Char('E')) + QStringLiteral("\nT"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit box;
        box.resize(300, 200);
        box.show();
        box.setPlainText(c.before);
        const QString expected = set_at_once(c.text);
        fill_text_in_batches(&box, c.text);
        EXPECT_EQ(box.toPlainText() == expected, c.whole_at_once);
        EXPECT_EQ(box.isReadOnly(), !c.whole_at_once);  // no typing into half a text
        EXPECT_EQ(whole_text(&box), expected);
        pump_until_whole(box);
        ASSERT_FALSE(text_fill_under_way(&box));
        EXPECT_EQ(box.toPlainText(), expected);
        EXPECT_EQ(whole_text(&box), expected);
        // As after setPlainText: editable, at the start, nothing to undo.
        EXPECT_FALSE(box.isReadOnly());
        EXPECT_EQ(box.textCursor().position(), 0);
        EXPECT_FALSE(box.document()->isUndoAvailable());
        EXPECT_FALSE(box.document()->isModified());
        // Typed afterwards: the box's own text is read, and can be undone.
        box.moveCursor(QTextCursor::End);
        box.insertPlainText(QStringLiteral("Z"));
        EXPECT_EQ(whole_text(&box), expected + QStringLiteral("Z"));
        EXPECT_TRUE(box.document()->isUndoAvailable());
    }
}

TEST(BatchedText, ANewFillOrAChangeMeanwhileEndsTheFillUnderWay) {
    const int many = static_cast<int>(kTextPieceLines) * 200;
    const QString first = short_lines(many);
    const QString second = QStringLiteral("X\n") + short_lines(many);
    struct Case {
        const char* name;
        bool read_only;  // before the first fill
        std::function<void(QPlainTextEdit&)> meanwhile;
        QString expected;
    } cases[] = {
        {"a second fill", false, [&](QPlainTextEdit& b) { fill_text_in_batches(&b, second); },
         set_at_once(second)},
        {"a second fill in a read-only box", true,
         [&](QPlainTextEdit& b) { fill_text_in_batches(&b, second); }, set_at_once(second)},
        {"set from elsewhere", false,
         [](QPlainTextEdit& b) { b.setPlainText(QStringLiteral("MINE")); }, QStringLiteral("MINE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit box;
        box.setReadOnly(c.read_only);
        fill_text_in_batches(&box, first);
        QApplication::processEvents();  // a turn or two
        ASSERT_TRUE(text_fill_under_way(&box));
        c.meanwhile(box);
        pump_until_whole(box);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_EQ(box.toPlainText(), c.expected);
        EXPECT_EQ(whole_text(&box), c.expected);
        EXPECT_EQ(box.isReadOnly(), c.read_only);
        EXPECT_TRUE(box.document()->isUndoRedoEnabled());
    }
}

}  // namespace
