#pragma once
// A slip's barcode: the 44 digits, the typing line and the bars as a picture.
#include <QImage>
#include <QString>

namespace banking {

class TqzCobCodBar {
public:
    TqzCobCodBar() = default;
    explicit TqzCobCodBar(QString codigo) : Codigo(std::move(codigo)) {}

    QString Codigo;

    // The 47-digit typing line "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
    QString LinhaDigitavel() const;
    // The bars (narrow 1 pixel, wide 3, 50 high); zero width when Codigo is not all digits.
    QImage Imagem() const;
};

// The Interleaved 2 of 5 elements of a digit text ("0" narrow, "1" wide), start and stop
// patterns included; "Erro" when the text holds anything but digits.
QString CodificarBarras(const QString& codigo);

}  // namespace banking
