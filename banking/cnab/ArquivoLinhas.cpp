/*
 * Converts bank files between bytes on disk and lists of text lines. Loading reads all the bytes,
 * decodes them to text and then splits the text; saving encodes the whole list before it opens the
 * target. The two directions are not symmetric: decoding accepts bytes of any value, while
 * encoding throws on a character the code page lacks, so a file that arrived as Unicode may load
 * and still be refused on saving.
 */
#include "banking/cnab/ArquivoLinhas.h"

#include "banking/qzErros.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>

namespace banking::cnab {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned bytes keep their C1 code.
constexpr std::array<char16_t, 32> kFaixa80 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar DecodificarByte(unsigned char AByte) {
    if (AByte >= 0x80 && AByte <= 0x9F) return QChar(kFaixa80[AByte - 0x80]);
    return QChar(AByte);
}

// Gives the byte for a character, or -1 when there is none. The euro sign, U+20AC, is entry 0 of
// the table and becomes 0x80; U+0080 is in neither the direct ranges nor the table and gives -1.
int CodificarCaractere(QChar ACaractere) {
    const char16_t codigo = ACaractere.unicode();
    if (codigo < 0x80 || (codigo >= 0xA0 && codigo <= 0xFF)) return codigo;
    for (std::size_t i = 0; i < kFaixa80.size(); ++i)
        if (kFaixa80[i] == codigo) return static_cast<int>(0x80 + i);
    return -1;
}

QString DecodificarUnicode(const QByteArray& ABytes, QStringConverter::Encoding ACodificacao) {
    QStringDecoder decodificador(ACodificacao);
    return decodificador.decode(ABytes);
}

}  // namespace

QString DecodificarTexto(const QByteArray& ABytes) {
    // The mark is cut off before decoding so that it cannot end up as a character of the first
    // line and shift its fixed positions.
    if (ABytes.startsWith("\xEF\xBB\xBF")) return DecodificarUnicode(ABytes.mid(3), QStringConverter::Utf8);
    if (ABytes.startsWith("\xFF\xFE")) return DecodificarUnicode(ABytes.mid(2), QStringConverter::Utf16LE);
    if (ABytes.startsWith("\xFE\xFF")) return DecodificarUnicode(ABytes.mid(2), QStringConverter::Utf16BE);
    QString texto;
    texto.reserve(ABytes.size());
    // Plain char may be signed, so without the cast a byte such as 0x80 would arrive negative.
    for (char byte : ABytes) texto.append(DecodificarByte(static_cast<unsigned char>(byte)));
    return texto;
}

QStringList DividirLinhas(const QString& ATexto) {
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype tamanho = ATexto.size();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const QChar c = ATexto[i];
        if (c != u'\r' && c != u'\n') continue;
        linhas.append(ATexto.mid(inicio, i - inicio));
        // Steps over the LF of a CR LF pair; otherwise the pair would yield an extra empty line.
        if (c == u'\r' && i + 1 < tamanho && ATexto[i + 1] == u'\n') ++i;
        inicio = i + 1;
    }
    // Keeps a last line that has no line end. Text that finishes with a line end adds nothing
    // here, so "A\r\n" gives one line, while blank lines in between stay as empty strings.
    if (inicio < tamanho) linhas.append(ATexto.mid(inicio));
    return linhas;
}

QByteArray CodificarLinhas(const QStringList& ALinhas) {
    qsizetype tamanho = 0;
    // The size must be exact, since the buffer starts uninitialized: one byte for each UTF-16 unit
    // plus two for CR LF.
    for (const QString& linha : ALinhas) tamanho += linha.size() + 2;
    QByteArray bytes(tamanho, Qt::Uninitialized);
    char* saida = bytes.data();
    for (qsizetype n = 0; n < ALinhas.size(); ++n) {
        for (QChar c : ALinhas[n]) {
            const int codigo = CodificarCaractere(c);
            if (codigo < 0)
                throw EqzCobranca(
                    QStringLiteral("Caractere \"%1\" não pode ser gravado no arquivo (linha %2)").arg(c).arg(n + 1));
            *saida++ = static_cast<char>(codigo);
        }
        *saida++ = '\r';
        *saida++ = '\n';
    }
    return bytes;
}

QStringList CarregarLinhas(const QString& ACaminho) {
    QFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EqzCobranca(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(ACaminho, arquivo.errorString()));
    return DividirLinhas(DecodificarTexto(arquivo.readAll()));
}

void SalvarLinhas(const QString& ACaminho, const QStringList& ALinhas) {
    const QByteArray bytes = CodificarLinhas(ALinhas);
    QSaveFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw EqzCobranca(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(ACaminho, arquivo.errorString()));
}

}  // namespace banking::cnab
