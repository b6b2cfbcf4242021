// Load Practice Text with files the reader used to choke on: one far over the size
// limit is refused with its name and the limit and the box keeps its text; one in
// UTF-16 without a byte-order mark loads as its lines; the most lines the limit lets
// through arrive whole, and are sent whole even while they still go into the box.
#include <QAbstractButton>
#include <QFile>
#include <QPlainTextEdit>

#include "practice_window_fixture.h"
#include "readers/text_file.h"
#include "app/widgets/batched_text.h"
#include "app/widgets/radio_group.h"
#include "app/window/practice_parts.h"
#include "app/window/practice_text_file.h"

namespace practice_test {
namespace {

class PracticeTextFiles : public PracticeWindow {};

TEST_F(PracticeTextFiles, OverTheLimitIsRefusedAndUtf16WithoutMarkLoads) {
    auto* box = child<QPlainTextEdit>("Memo2");
    box->setPlainText(QStringLiteral("KEEP ME"));

    const QString big = folder.filePath(QStringLiteral("book.txt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CQ CQ\r\n");
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024));  // sparse
    }
    ModalCloser boxes;
    EXPECT_FALSE(load_practice_text(box, big, w.get()));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(big)) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("more than 2 MB")))
        << boxes.texts()[0].toStdString();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("KEEP ME"));

    const QString wide = folder.filePath(QStringLiteral("wide.txt"));
    {
        QFile f(wide);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("VVV DE QX0DAH\r\nPSE K\r\n");
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);  // little-endian
    }
    EXPECT_TRUE(load_practice_text(box, wide, w.get()));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("VVV DE QX0DAH\nPSE K"));
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(PracticeTextFiles, ManyOneCharacterLinesArriveWholeAndAreSentWhole) {
    choose_mode(3);
    auto* box = child<QPlainTextEdit>("Memo2");
    // As many lines as the size limit lets through, each a letter in turn.
    const QString path = folder.filePath(QStringLiteral("lines.txt"));
    QString in_box;  // lines apart with LF
    Text sent;       // with CR LF
    {
        QByteArray bytes;
        for (std::size_t i = 0; bytes.size() + 3 <= static_cast<qsizetype>(kMostTextBytes); ++i) {
            const char letter = static_cast<char>('A' + i % 26);
            bytes += letter;
            bytes += "\r\n";
            if (i > 0) in_box += QLatin1Char('\n');
            if (i > 0) sent += u"\r\n";
            in_box += QLatin1Char(letter);
            sent += static_cast<char16_t>(letter);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    ASSERT_TRUE(load_practice_text(box, path, w.get()));
    // Still going in: Send takes the whole text, not what the box shows so far.
    ASSERT_TRUE(text_fill_under_way(box));
    EXPECT_TRUE(box->isReadOnly());
    click_from_code(child<QAbstractButton>("BitBtn3"));
    EXPECT_TRUE(w->simulator_state().station_msg == sent)
        << w->simulator_state().station_msg.size() << " characters sent of " << sent.size();
    click_from_code(child<QAbstractButton>("BitBtn1"));

    EXPECT_TRUE(pump_until([&] { return !text_fill_under_way(box); }, 60000));
    EXPECT_TRUE(box->toPlainText() == in_box)
        << box->document()->blockCount() << " lines in the box";
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_TRUE(w->practice_parts().view.practice_text() == sent);
}

}  // namespace
}  // namespace practice_test
