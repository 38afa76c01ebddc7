#pragma once
// XML Schema lexical forms of the plain value kinds: parsing (white space
// around the text is collapsed away, as the schema's whiteSpace facet says)
// and the canonical text the writer sends.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace soap {

std::optional<std::int32_t> parseInt(QStringView text);
std::optional<std::int64_t> parseLong(QStringView text);
std::optional<double> parseDouble(QStringView text);  // also INF, -INF, NaN
std::optional<bool> parseBoolean(QStringView text);  // true, false, 1, 0
std::optional<QByteArray> parseBase64(QStringView text);

QString formatDouble(double value);  // shortest text that reads back the same
inline QString formatBoolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QStringView trimmed(QStringView text);

// True when every character of the text may appear in an XML 1.0 document.
bool isXmlText(QStringView text);

}  // namespace soap
