// band.cfg as another version or a person left it: a change made in the Band window
// rewrites the file with its comments and the settings this version does not know
// kept as they were, and the changed setting on its own line.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QSpinBox>

#include "app/window_fixture.h"
#include "app/band/band_parts.h"
#include "app/band/band_window.h"

namespace {

class BandSettingsFile : public window_test::MainWindowTest {
  protected:
    void TearDown() override {
        band.reset();
        MainWindowTest::TearDown();
    }
    std::unique_ptr<BandParts> band;
};

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(BandSettingsFile, ARewriteKeepsCommentsAndALaterVersionsSettings) {
    {
        QFile cfg(band_settings_path());
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("# my contest band\nsnr=20\nantenna=dipole\n\n# end\nfilter_shape=cw2\n");
    }
    band = attach_band(*w);
    band->open_window();
    ASSERT_NE(band->window(), nullptr);
    auto* spread = band->window()->findChild<QSpinBox*>(QStringLiteral("seBandSpread"));
    ASSERT_NE(spread, nullptr);
    spread->setValue(spread->value() == 12 ? 13 : 12);
    window_test::pump(20);

    const QByteArray after = read_all(band_settings_path());
    EXPECT_TRUE(after.startsWith("# my contest band\nsnr=20\nantenna=dipole\n\n# end\n"
                                 "filter_shape=cw2\n"))
        << after.toStdString();
    EXPECT_TRUE(after.contains(QByteArray("\nspread=") + QByteArray::number(spread->value()) + "\n"))
        << after.toStdString();
    EXPECT_EQ(after.count("snr="), 1) << after.toStdString();
}

}  // namespace
