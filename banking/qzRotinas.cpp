#include "banking/qzRotinas.h"

#include <QStringList>

namespace banking {

namespace {

bool Permitido(char16_t c) {
    if (c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    static const QString sinais = QStringLiteral("`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");
    return sinais.contains(QChar(c));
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

QString FormatarCampo(const QString& texto, int largura, bool alinharEsquerda, QChar preenchimento) {
    const char16_t p = preenchimento.unicode();
    if (!((p >= u'0' && p <= u'9') || (p >= u'A' && p <= u'Z') || (p >= u'a' && p <= u'z'))) preenchimento = u' ';
    QString valor = Aparar(texto.toUpper());
    for (QChar& c : valor)
        if (!Permitido(c.unicode())) c = SemAcento(c.unicode());
    const qsizetype falta = std::max<qsizetype>(0, largura - valor.size());
    const QString enchimento(falta, preenchimento);
    const QString resultado = alinharEsquerda ? valor.left(largura) + enchimento : enchimento + valor.right(largura);
    return resultado.toUpper();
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
