// A settings file saved as UTF-16 without a byte-order mark (as some editors save
// it) is read as its three lines, in either byte order.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/files/settings_file.h"

namespace {

TEST(SettingsFileEncoding, Utf16WithoutMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("morse.cfg"));
    for (bool big_endian : {false, true}) {
        QByteArray bytes;
        for (char c : std::string("QX0DAH\r\n25\r\n650\r\n")) {
            bytes += big_endian ? '\0' : c;
            bytes += big_endian ? c : '\0';
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const SettingsLines lines = read_settings_file(path);
        EXPECT_EQ(lines.call, Text(u"QX0DAH")) << big_endian;
        EXPECT_EQ(lines.speed, Text(u"25")) << big_endian;
        EXPECT_EQ(lines.pitch, Text(u"650")) << big_endian;
    }
}

}  // namespace
