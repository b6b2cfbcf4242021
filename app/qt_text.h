#pragma once
// The core speaks std::u16string, the window QString; both are UTF-16, so the
// conversion is a copy of the code units.
#include <QString>
#include <string_view>

inline QString to_qstring(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

inline std::u16string to_text(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}
