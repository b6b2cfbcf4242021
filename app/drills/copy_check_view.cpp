/*
 * Turns a checked copy into one HTML string: a preformatted block with the sent line, the copied
 * line and the marks line of each row, then a legend, then a table of the tally. The marks serve
 * twice, choosing each column's colour and being printed below it. No state is kept between calls.
 */
#include "app/drills/copy_check_view.h"

#include "app/qt_text.h"

namespace {

// Five groups of five and their blanks: a row of 29 columns fits the tab at a large font.
constexpr int kGroupsPerRow = 5;

// The colour of a column by its mark; the marks row says the same without colour.
QString coloured(char16_t ch, char16_t mark) {
    // Escaped one character at a time, after its mark has been picked by column. Escaping the
    // whole line first would turn "<" into four characters and shift the marks after it by three.
    const QString text = QString(QChar(ch)).toHtmlEscaped();
    switch (mark) {
        case kMissedMark:
            return QStringLiteral("<span style=\"color:#b35c00\"><b>%1</b></span>").arg(text);
        case kWrongMark:
            return QStringLiteral("<span style=\"color:#c00000\"><b>%1</b></span>").arg(text);
        case kExtraMark:
            return QStringLiteral("<span style=\"color:#1f4fbf\"><b>%1</b></span>").arg(text);
        default:
            return text;
    }
}

// Columns beyond the end of the marks count as unmarked, so a line may be longer than its marks.
QString row_html(const QString& caption, const Text& line, const Text& marks) {
    QString out = caption;
    for (std::size_t i = 0; i < line.size(); ++i)
        out += coloured(line[i], i < marks.size() ? marks[i] : u' ');
    return out + QLatin1Char('\n');
}

// Zero gives an empty cell in the three error columns; Sent and Right print their zeros.
QString count(int n) {
    return n > 0 ? QString::number(n) : QString();
}

}  // namespace

QString copy_check_html(const CopyCheck& check) {
    QString html = QStringLiteral("<pre>");
    for (const CopyRow& row : copy_rows(check, kGroupsPerRow)) {
        html += row_html(QStringLiteral("Sent:   "), row.sent, row.marks);
        html += row_html(QStringLiteral("Copied: "), row.typed, row.marks);
        // Eight blanks, the length of both captions, so that each mark stands under its own
        // column.
        html += QStringLiteral("        ") + to_qstring(row.marks).toHtmlEscaped() +
                QStringLiteral("\n\n");
    }
    html += QStringLiteral("</pre><p>%1 missed, %2 wrong (what was typed shown), %3 extra.</p>")
                .arg(QString(QChar(kMissedMark)), QString(QChar(kWrongMark)),
                     QString(QChar(kExtraMark)).toHtmlEscaped());
    html += QStringLiteral(
        "<table cellspacing=\"0\" cellpadding=\"2\"><tr><th align=\"left\">Character</th>"
        "<th align=\"right\">Sent</th><th align=\"right\">Right</th>"
        "<th align=\"right\">Missed</th><th align=\"right\">Wrong</th>"
        "<th align=\"right\">Extra</th></tr>");
    for (const CharTally& t : check.tally)
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3"
                               "</td><td align=\"right\">%4</td><td align=\"right\">%5</td>"
                               "<td align=\"right\">%6</td></tr>")
                    .arg(QString(QChar(t.ch)).toHtmlEscaped(), QString::number(t.sent),
                         QString::number(t.right), count(t.missed), count(t.wrong),
                         count(t.extra));
    return html + QStringLiteral("</table>");
}
