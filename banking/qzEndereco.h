#pragma once
// Postal address of a person of the collection.
#include <QString>

namespace banking {

// A text of at most N characters: longer values are cut to their first N.
template <int N>
class TTextoCurto {
public:
    TTextoCurto() = default;
    TTextoCurto(const QString& texto) : texto_(texto.left(N)) {}  // NOLINT: assigns like a text
    TTextoCurto(const char* texto) : TTextoCurto(QString::fromUtf8(texto)) {}
    operator const QString&() const { return texto_; }
    const QString& Texto() const { return texto_; }
    friend bool operator==(const TTextoCurto&, const TTextoCurto&) = default;

private:
    QString texto_;
};

using TEstado = TTextoCurto<2>;
using TCEP = TTextoCurto<8>;

class TqzEndereco {
public:
    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    TEstado Estado;
    TCEP CEP;
    QString EMail;

    void Assign(const TqzEndereco& AEndereco) { *this = AEndereco; }
};

}  // namespace banking
