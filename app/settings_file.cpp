#include "settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <climits>

#include "contest/text_file.h"
#include "qt_text.h"

namespace {

QString& folder_override() {
    static QString folder;
    return folder;
}

}  // namespace

void set_settings_folder(const QString& folder) {
    folder_override() = folder;
}

QString settings_file_path() {
    const QString folder =
        folder_override().isEmpty() ? QCoreApplication::applicationDirPath() : folder_override();
    return QDir(folder).filePath(QStringLiteral("morse.cfg"));
}

SettingsLines read_settings_file(const QString& path) {
    SettingsLines lines;
    if (!QFileInfo(path).isFile()) return lines;
    const TextLines file = read_text_lines(path.toStdString());
    if (!file.ok()) return lines;
    std::optional<Text>* into[] = {&lines.call, &lines.speed, &lines.pitch};
    for (std::size_t i = 0; i < 3 && i < file.lines.size(); ++i) *into[i] = file.lines[i];
    return lines;
}

bool write_settings_file(const QString& path, const Text& call, const Text& speed,
                         const Text& pitch, QString* error) {
    QSaveFile file(path);
    // Where a new file beside it cannot be made, writing the file in place would
    // risk the old one; give up instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    std::string bytes;
    for (const Text* line : {&call, &speed, &pitch}) bytes += text_to_utf8(*line) + "\r\n";
    const auto size = static_cast<qint64>(bytes.size());
    // Flushed here and checked: commit() alone does not notice a write that fails in
    // its own last flush (a full disk), and would put a cut-off file in place.
    if (file.write(bytes.data(), size) != size || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit()) {
        if (error) *error = file.errorString();
        return false;  // the new file is discarded; the old one is untouched
    }
    return true;
}

std::optional<int> whole_number(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        v = v * 10 + (text[i] - u'0');
        if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return static_cast<int>(v);
}
