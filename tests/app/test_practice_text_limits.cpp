// Load Practice Text with files the reader used to choke on: one far over the size
// limit is refused with its name and the limit and the box keeps its text; one in
// UTF-16 without a byte-order mark loads as its lines.
#include <QFile>
#include <QPlainTextEdit>

#include "practice_window_fixture.h"
#include "window/practice_text_file.h"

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

}  // namespace
}  // namespace practice_test
