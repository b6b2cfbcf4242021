#include "app/widgets/status_panel.h"

#include <QFontInfo>

void StatusPanel::show_text(const QString& text) {
    setText(text);
    fit();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusPanel::fit() {
    if (fitting_) return;
    fitting_ = true;
    QFont f = font();
    if (full_pixels_ == 0) full_pixels_ = QFontInfo(f).pixelSize();
    // The label's own measure of what it needs: frame, margin, indent and text.
    for (int px = full_pixels_; px >= kSmallestPixels; --px) {
        f.setPixelSize(px);
        setFont(f);
        if (minimumSizeHint().width() <= width()) break;
    }
    fitting_ = false;
}
