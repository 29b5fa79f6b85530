#pragma once
#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace horodisk {

// The engine's colours are 0x00BBGGRR.
inline QColor ToQColor(Color c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// The engine's texts are UTF-8 with CRLF line breaks; Qt's text boxes break on LF.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString CrLfToLines(std::string_view text) {
    QString s = ToQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace horodisk
