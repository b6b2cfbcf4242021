/*
 * Paints the button in two steps: the style draws it with no caption or picture, then paintEvent
 * measures both and centres them as one block. The setters only store what the next paint reads:
 * the picture and its size go to the base class, the place and the wrapping are kept here.
 */
#include "app/widgets/picture_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

void PictureButton::setPicture(const QIcon& picture, QSize size, Place place) {
    setIcon(picture);
    setIconSize(size);
    place_ = place;
    // The base class knows nothing of place_, so the repaint is asked for here.
    update();
}

void PictureButton::setWordWrap(bool on) {
    word_wrap_ = on;
    // Only the painting changes. The size hint is still the one QPushButton works out, so wrapped
    // lines need a button that is made tall enough.
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Both are copied out before the option is emptied, as they are still needed for measuring and
    // drawing.
    const QString caption = option.text;
    const QIcon picture = option.icon;
    // The frame and the focus ring come from the style; the caption and the
    // picture are placed here, because the style only knows "picture left".
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect area = style()
                           ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                           .adjusted(2, 2, -2, -2);
    const int gap = 4;
    const bool has_picture = !picture.isNull();
    const QSize pic = has_picture ? iconSize() : QSize(0, 0);
    const bool stacked = place_ == Place::Above || place_ == Place::Below;
    int text_room = area.width();
    // A picture beside the caption takes width from it: an area 100 wide with a 24 wide picture
    // leaves 100 - 24 - 4 = 72 for the text to wrap in.
    if (has_picture && !stacked) text_room -= pic.width() + gap;
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (word_wrap_ ? Qt::TextWordWrap : 0);
    // Only the size of this rectangle is used, not its position. The width is held at 1 or more,
    // since a picture wider than the area would make text_room negative.
    const QRect text_box =
        caption.isEmpty() ? QRect()
                          : fontMetrics().boundingRect(
                                QRect(0, 0, std::max(text_room, 1), area.height()), flags, caption);

    QRect text_rect;
    QRect pic_rect;
    if (stacked) {
        // With an area 60 high, a picture of 24 and a text of 16, total is 44 and y starts 8 below
        // the top. Above puts the picture at 8 and the text at 36; Below puts the text at 8 and
        // the picture at 28.
        const int total = text_box.height() + (has_picture ? pic.height() + gap : 0);
        int y = area.top() + (area.height() - total) / 2;
        const auto centred = [&](int w, int h, int top) {
            return QRect(area.left() + (area.width() - w) / 2, top, w, h);
        };
        if (place_ == Place::Above && has_picture) {
            pic_rect = centred(pic.width(), pic.height(), y);
            y += pic.height() + gap;
        }
        // The text gets the full width, and AlignCenter in flags centres each line in it.
        text_rect = QRect(area.left(), y, area.width(), text_box.height());
        y += text_box.height() + gap;
        if (place_ == Place::Below && has_picture) pic_rect = centred(pic.width(), pic.height(), y);
    } else {
        // The same sum across: in a width of 100, a picture of 24 and a text of 40 make 68, so x
        // starts at 16. Left puts the text at 44; Right puts the picture at 60.
        const int total = text_box.width() + (has_picture ? pic.width() + gap : 0);
        int x = area.left() + (area.width() - total) / 2;
        const auto middle = [&](int w, int h, int left) {
            return QRect(left, area.top() + (area.height() - h) / 2, w, h);
        };
        if (place_ == Place::Left && has_picture) {
            pic_rect = middle(pic.width(), pic.height(), x);
            x += pic.width() + gap;
        }
        text_rect = QRect(x, area.top(), text_box.width(), area.height());
        x += text_box.width() + gap;
        if (place_ == Place::Right && has_picture) pic_rect = middle(pic.width(), pic.height(), x);
    }
    // An icon may return a smaller pixmap than asked for; drawing into pic_rect stretches it to
    // the size the layout counted on.
    if (has_picture)
        painter.drawPixmap(pic_rect,
                           picture.pixmap(pic, isEnabled() ? QIcon::Normal : QIcon::Disabled));
    if (!caption.isEmpty())
        style()->drawItemText(&painter, text_rect, flags, palette(), isEnabled(), caption,
                              QPalette::ButtonText);
}
