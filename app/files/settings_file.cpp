#include "app/files/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <climits>
#include <filesystem>

#include <unistd.h>

#include "app/qt_text.h"
#include "readers/text_file.h"

namespace {

// No settings line holds a control character; a text file's lines hold at most tabs.
// Only the three lines that are read count.
bool holds_control_characters(const std::vector<Text>& lines) {
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
        for (char16_t c : lines[i])
            if ((c < 0x20 && c != u'\t') || (c >= 0x7f && c < 0xa0)) return true;
    return false;
}

}  // namespace

SettingsLines read_settings_file(const QString& path) {
    SettingsLines lines;
    if (!QFileInfo(path).isFile()) return lines;
    const TextLines file = read_text_lines(path.toStdString());
    if (!file.ok()) return lines;
    if (holds_control_characters(file.lines)) {
        lines.not_text = QStringLiteral("it is not a text file (it holds control characters)");
        return lines;
    }
    std::optional<Text>* into[] = {&lines.call, &lines.speed, &lines.pitch};
    for (std::size_t i = 0; i < 3 && i < file.lines.size(); ++i) *into[i] = file.lines[i];
    return lines;
}

namespace {

// The file rewritten where it is: the only way to save into a folder that allows no
// new file. The old bytes are kept to be put back if the new ones cannot be written.
bool rewrite_file_in_place(const QString& path, const std::string& bytes, QString* error) {
    QFile file(path);
    // Unbuffered: after a failed write nothing may be left waiting to go out over the
    // old bytes being put back.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    const QByteArray old = file.readAll();
    const auto size = static_cast<qint64>(bytes.size());
    bool written = file.error() == QFileDevice::NoError && file.seek(0) &&
                   file.write(bytes.data(), size) == size && file.resize(size) && file.flush();
    QString reason = written ? QString() : file.errorString();
    // On the disk, not only handed to the system: nothing else guards this file.
    if (written && ::fsync(file.handle()) != 0) {
        written = false;
        reason = qt_error_string(errno);
    }
    if (written) return true;
    if (error) *error = reason;
    file.unsetError();
    if (file.seek(0) && file.write(old) == old.size()) file.resize(old.size());
    file.flush();
    return false;
}

}  // namespace

bool write_file_whole(const QString& path, const std::string& bytes, QString* error,
                      bool* no_new_file) {
    const auto size = static_cast<qint64>(bytes.size());
    QSaveFile file(path);
    // Writing the file in place risks the old one; only the caller knows whether
    // there is any other way to keep the settings.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (no_new_file) *no_new_file = true;
        if (error) *error = file.errorString();
        return false;
    }
    // Flushed here and checked: commit() alone does not notice a write that fails in
    // its own last flush (a full disk), and would put a cut-off file in place.
    if (file.write(bytes.data(), size) != size || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit()) {
        if (error) *error = file.errorString();
        return false;  // the new file is discarded; the old one is untouched
    }
    return true;
}

bool write_settings_file(const QString& path, const Text& call, const Text& speed,
                         const Text& pitch, QString* error, bool rewrite_in_place) {
    std::string bytes;
    for (const Text* line : {&call, &speed, &pitch}) bytes += text_to_utf8(*line) + "\r\n";
    QString reason;
    bool no_new_file = false;
    if (write_file_whole(path, bytes, &reason, &no_new_file)) return true;
    // No new file could be made beside it (a folder that allows none): rewritten
    // where it is, where the location rules allow that.
    if (no_new_file && rewrite_in_place && QFileInfo(path).isFile())
        return rewrite_file_in_place(path, bytes, error);
    if (error) *error = reason;
    return false;
}

bool save_settings(const SettingsLocation& where, const Text& call, const Text& speed,
                   const Text& pitch, QString* error) {
    if (where.make_folder) {
        // The system's reason (a read-only file system, no permission), not the
        // "no such file" that writing into a folder never made would give.
        const QString folder = QFileInfo(where.path).absolutePath();
        std::error_code failed;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), failed);
        if (failed) {
            if (error)
                *error = QStringLiteral("The folder %1 could not be made: %2")
                             .arg(QDir::toNativeSeparators(folder),
                                  QString::fromLocal8Bit(failed.message()));
            return false;
        }
    }
    return write_settings_file(where.path, call, speed, pitch, error, where.rewrite_in_place);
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
