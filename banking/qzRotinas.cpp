#include "banking/qzRotinas.h"

#include <QStringList>

#include <algorithm>
#include <string_view>

namespace banking {

namespace {

bool Permitido(char16_t c) {
    if (c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    static constexpr std::u16string_view sinais = u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>";
    return sinais.find(c) != std::u16string_view::npos;
}

QChar SemAcento(char16_t c) {
    if (c >= 192 && c <= 196) return u'A';
    if (c == 199) return u'C';
    if (c >= 200 && c <= 203) return u'E';
    if (c >= 204 && c <= 207) return u'I';
    if (c == 209) return u'N';
    if (c >= 210 && c <= 214) return u'O';
    if (c >= 217 && c <= 220) return u'U';
    return u' ';
}

}  // namespace

QString Aparar(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= u' ') ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= u' ') --fim;
    return texto.mid(inicio, fim - inicio);
}

bool SoDigitos(const QString& texto) {
    for (const QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

namespace {

// The general form, for texts with letters beyond ASCII (whose upper case
// may even be longer, as "ß" is "SS").
QString FormatarCampoGeral(const QString& texto, int largura, bool alinharEsquerda, QChar preenchimento) {
    QString valor = Aparar(texto.toUpper());
    for (QChar& c : valor)
        if (!Permitido(c.unicode())) c = SemAcento(c.unicode());
    const qsizetype falta = std::max<qsizetype>(0, largura - valor.size());
    const QString enchimento(falta, preenchimento);
    const QString resultado = alinharEsquerda ? valor.left(largura) + enchimento : enchimento + valor.right(largura);
    return resultado.toUpper();
}

// What a character of an ASCII text becomes in a field: upper case, and a
// blank when the files do not take it.
char16_t NoCampo(char16_t c) {
    const char16_t maiuscula = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
    return Permitido(maiuscula) ? maiuscula : u' ';
}

}  // namespace

// The value trimmed, in upper case, without accents, cut or filled to the
// width; an ASCII text (nearly every one) is written straight into the
// result, without intermediate strings.
QString FormatarCampo(const QString& texto, int largura, bool alinharEsquerda, QChar preenchimento) {
    const char16_t p = preenchimento.unicode();
    if (!((p >= u'0' && p <= u'9') || (p >= u'A' && p <= u'Z') || (p >= u'a' && p <= u'z'))) preenchimento = u' ';
    const char16_t* dados = reinterpret_cast<const char16_t*>(texto.constData());
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    const bool ascii = std::all_of(dados, dados + fim, [](char16_t c) { return c < 128; });
    if (!ascii || largura < 0) return FormatarCampoGeral(texto, largura, alinharEsquerda, preenchimento);
    while (inicio < fim && dados[inicio] <= u' ') ++inicio;
    while (fim > inicio && dados[fim - 1] <= u' ') --fim;
    const qsizetype usados = std::min<qsizetype>(fim - inicio, largura);
    const char16_t enchimento = NoCampo(preenchimento.unicode());
    QString resultado(largura, Qt::Uninitialized);
    char16_t* saida = reinterpret_cast<char16_t*>(resultado.data());
    const char16_t* origem = alinharEsquerda ? dados + inicio : dados + fim - usados;
    char16_t* texto0 = alinharEsquerda ? saida : saida + (largura - usados);
    std::fill(alinharEsquerda ? saida + usados : saida, alinharEsquerda ? saida + largura : saida + (largura - usados),
              enchimento);
    for (qsizetype i = 0; i < usados; ++i) texto0[i] = NoCampo(origem[i]);
    return resultado;
}

QString Zeros(const QString& texto, int largura) { return FormatarCampo(texto, largura, false, u'0'); }

QString FormatarMascara(const QString& texto, const QString& mascara) {
    const QStringList partes = mascara.split(u';');
    const QString formato = partes.value(0);
    const QChar branco = partes.size() > 2 && !partes[2].isEmpty() ? partes[2][0] : QChar(u' ');
    const bool daDireita = formato.startsWith(u'!');
    // The mask as a sequence of slots (null: takes a character of the text) and literals;
    // the case markers take no position.
    static const QString marcadores = QStringLiteral("LlAaCc09#");
    QList<QChar> posicoes;
    for (qsizetype i = daDireita ? 1 : 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        if (c == u'\\' && i + 1 < formato.size()) posicoes.append(formato[++i]);
        else if (marcadores.contains(c)) posicoes.append(QChar());
        else if (c != u'>' && c != u'<') posicoes.append(c);
    }
    QString resultado(posicoes.size(), branco);
    qsizetype lidos = 0;
    const qsizetype total = texto.size();
    for (qsizetype k = 0; k < posicoes.size(); ++k) {
        const qsizetype i = daDireita ? posicoes.size() - 1 - k : k;
        if (!posicoes[i].isNull()) {
            resultado[i] = posicoes[i];
        } else if (lidos < total) {
            resultado[i] = daDireita ? texto[total - 1 - lidos] : texto[lidos];
            ++lidos;
        }
    }
    return resultado;
}

QString RemoverZerosEsquerda(const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'-' || (c >= u'1' && c <= u'9')) return texto.mid(i);
    }
    return {};
}

}  // namespace banking
