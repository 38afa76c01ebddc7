#pragma once
// Fields of remittance records: fitted texts and numbers, dates, money, and a
// record builder that checks every field starts at its stated position.
#include "banking/qzValores.h"

#include <QString>

namespace banking {
class TqzCobranca;
class TqzTitulo;
class TqzPessoa;
}  // namespace banking

namespace banking::cnab {

// Text left-aligned with blanks: upper case, accents folded, cut to n.
QString X(const QString& AValor, int n);
// Fitted to n digits: zeros on the left, the last n characters kept.
QString N(const QString& AValor, int n);
QString N(long long AValor, int n);
// Right-aligned with blanks (state abbreviations).
QString C(const QString& AValor, int n);
QString Zeros(int n);
QString Brancos(int n);

QString D6(TDateTime AData);  // ddmmyy
QString D8(TDateTime AData);  // ddmmyyyy
QString T6(TDateTime AData);  // hhmmss
// A date, or n zeros when it is not set.
QString D8OuZeros(TDateTime AData);

// Before a remittance is written: every slip has its due date and document
// date (else the error names the slip and the date), and an unset file date
// becomes the current moment.
void ConferirDatasRemessa(TqzCobranca& ACobranca);

// Money in cents fitted to n digits. A negative amount or one too large for the
// field is refused, naming the slip and the field.
QString Valor(Currency AValor, int n, const TqzTitulo& ATitulo, const char* ACampo);
// A count of days fitted to n digits, refused when it does not fit.
QString Prazo(long long ADias, int n, const TqzTitulo& ATitulo, const char* ACampo);

// "Nosso número: %s / Seu número: %s", closing the messages about one slip.
QString IdentificacaoRemessa(const TqzTitulo& ATitulo);
// Refuses a slip whose movement has no code in the layout.
[[noreturn]] void OcorrenciaInvalida(const TqzTitulo& ATitulo);

// The payer's street, number and complement joined by blanks.
QString EnderecoSacado(const TqzPessoa& ASacado);
// The postal code left-aligned, zeros on the right.
QString CepSacado(const TqzPessoa& ASacado);

// Builds one fixed-width record field by field.
class RegistroRemessa {
public:
    explicit RegistroRemessa(int ATamanho);
    // Appends a field that starts at the 1-based position APosicao.
    RegistroRemessa& Campo(int APosicao, const QString& AValor);
    // The finished record; it must fill the whole width.
    QString Texto() const;

private:
    int FTamanho;
    QString FTexto;
};

}  // namespace banking::cnab
