/*
 * The style draws the check box without its caption, which is then drawn separately with word
 * wrap.
 */
#include "app/widgets/wrap_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void WrapCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    option.text = caption;
    QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    // Only the left edge of the style's rectangle is kept, so the caption starts beside the
    // indicator but may use the full height. QRect edges are inclusive, hence the - 1.
    area.setTop(0);
    area.setBottom(height() - 1);
    area.setRight(width() - 1);
    style()->drawItemText(
        &painter, area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
        palette(), isEnabled(), caption, QPalette::WindowText);
}
