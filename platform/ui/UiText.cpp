#include "platform/ui/UiText.h"

#include "platform/system/Codepage.h"

namespace platform {

QString ToQt(std::string_view cp1252)
{
    // Written in place: a list of thousands of rows converts every cell.
    QString out(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
    QChar* to = out.data();
    for (unsigned char c : cp1252)
        *to++ = QChar(static_cast<char16_t>(Cp1252ToUnicode(c)));
    return out;
}

std::string FromQt(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

}  // namespace platform
