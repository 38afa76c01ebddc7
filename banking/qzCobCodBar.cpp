/*
 * Turns the digits of a slip's barcode into the typing line and into an Interleaved 2 of 5
 * picture. LinhaDigitavel reorders slices of Codigo and closes each of its first three fields with
 * a Modulo10 digit. Imagem gets a text of narrow and wide elements from CodificarBarras and paints
 * it element by element. Nothing is cached, so both follow the current value of Codigo.
 */
#include "banking/qzCobCodBar.h"

#include "banking/qzModulos.h"
#include "banking/qzRotinas.h"

#include <algorithm>

namespace banking {

namespace {

constexpr int kAltura = 50;
constexpr int kLarguraFina = 1;
constexpr int kLarguraLarga = 3;

// A field of the typing line: the digits and their Modulo10, a point after `antesDoPonto`.
QString CampoLinha(const QString& digitos, int antesDoPonto) {
    const QString campo = digitos + Modulo10(digitos);
    return campo.left(antesDoPonto) + u'.' + campo.mid(antesDoPonto);
}

}  // namespace

QString TqzCobCodBar::LinhaDigitavel() const {
    // The slices take 9, 10 and 10 digits, and CampoLinha adds one check digit to each, giving 10,
    // 11 and 11. Digit 4 and digits 5 to 18 follow without a check digit of their own: 32 + 1 + 14
    // = 47.
    const QString campo1 = CampoLinha(Codigo.mid(0, 4) + Codigo.mid(19, 5), 5);
    const QString campo2 = CampoLinha(Codigo.mid(24, 10), 5);
    const QString campo3 = CampoLinha(Codigo.mid(34, 10), 5);
    return campo1 + u' ' + campo2 + u' ' + campo3 + u' ' + Codigo.mid(4, 1) + u' ' + Codigo.mid(5, 14);
}

QString CodificarBarras(const QString& codigo) {
    static const char* const padroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                            "10100", "01100", "00011", "10010", "01010"};
    if (!SoDigitos(codigo)) return QStringLiteral("Erro");
    QString digitos = codigo;
    // Digits are encoded in pairs, so an odd count needs a leading zero: "123" is encoded as
    // "0123".
    if (digitos.size() % 2 != 0) digitos.prepend(u'0');
    QString elementos = QStringLiteral("0000");
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        // The first digit of a pair sets the bars and the second the spaces between them. The pair
        // "01" interleaves "00110" and "10001" into "0100101001".
        const char* barras = padroes[digitos[i].unicode() - u'0'];
        const char* espacos = padroes[digitos[i + 1].unicode() - u'0'];
        for (int k = 0; k < 5; ++k) {
            elementos += QLatin1Char(barras[k]);
            elementos += QLatin1Char(espacos[k]);
        }
    }
    return elementos + QStringLiteral("100");
}

QImage TqzCobCodBar::Imagem() const {
    const QString elementos = CodificarBarras(Codigo);
    if (elementos == QStringLiteral("Erro")) return QImage();
    const int largos = static_cast<int>(elementos.count(u'1'));
    // Each digit has two wide elements and the stop pattern one. For 44 digits that is 227
    // elements, 89 of them wide, so the picture is 138 + 267 = 405 pixels across.
    const int largura = (static_cast<int>(elementos.size()) - largos) * kLarguraFina + largos * kLarguraLarga;
    QImage imagem(largura, kAltura, QImage::Format_RGB32);
    int x = 0;
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        // Even positions are bars and odd ones spaces, which holds because the start pattern has
        // an even length and each pair adds ten elements.
        const QRgb cor = i % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        const int passo = elementos[i] == u'1' ? kLarguraLarga : kLarguraFina;
        for (int y = 0; y < kAltura; ++y) {
            QRgb* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
            std::fill(linha + x, linha + x + passo, cor);
        }
        x += passo;
    }
    return imagem;
}

}  // namespace banking
