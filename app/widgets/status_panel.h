#pragma once
// A panel of the status bar. Its text is always shown whole: a text too long for
// the panel at the window's own font size (a count and a rate of many digits) is
// drawn in a smaller size of the same font, never cut off.
#include <QLabel>

class StatusPanel final : public QLabel {
  public:
    using QLabel::QLabel;
    // Replaces the text and picks the font size it fits in.
    void show_text(const QString& text);

    // The smallest size tried; a text that does not fit even so is shown at it.
    static constexpr int kSmallestPixels = 8;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();
    // The size of the font the window gave the panel, which a short text keeps.
    int full_pixels_ = 0;
    bool fitting_ = false;
};
