#pragma once
// What the bank units share: the slip's fields fitted to digits, and the rules common to
// several banks.
#include "banking/qzBancoBase.h"
#include "banking/qzBancos.h"
#include "banking/qzErros.h"
#include "banking/qzModulos.h"
#include "banking/qzRotinas.h"
#include "banking/qzTitulo.h"

#include <memory>

namespace banking {

// The fields of one slip fitted to n digits (right-aligned, leading zeros, the last n kept).
// A field holding anything but digits fails naming the field and the slip.
class TqzCamposTitulo {
public:
    explicit TqzCamposTitulo(const TqzTitulo& titulo) : t_(titulo) {}

    // The text trimmed, unfitted; `campo` names it in the message when it holds a non-digit.
    QString Numero(const QString& valor, const char* campo) const;
    QString Digitos(const QString& valor, int n, const char* campo) const { return Zeros(Numero(valor, campo), n); }

    QString NossoNumero(int n) const { return Digitos(t_.NossoNumero, n, "NossoNumero"); }
    QString Carteira(int n) const { return Digitos(t_.Carteira, n, "Carteira"); }
    QString Agencia(int n) const { return Digitos(Conta().CodigoAgencia, n, "CodigoAgencia"); }
    QString DigitoAgencia(int n) const { return Digitos(Conta().DigitoAgencia, n, "DigitoAgencia"); }
    QString Posto(int n) const { return Digitos(Conta().PostoAgencia, n, "PostoAgencia"); }
    QString NumeroConta(int n) const { return Digitos(Conta().NumeroConta, n, "NumeroConta"); }
    QString DigitoConta(int n) const { return Digitos(Conta().DigitoConta, n, "DigitoConta"); }
    QString CodigoCedente(int n) const { return Digitos(t_.Cedente.CodigoCedente, n, "CodigoCedente"); }
    QString DigitoCedente(int n) const { return Digitos(t_.Cedente.DigitoCodigoCedente, n, "DigitoCodigoCedente"); }
    QString Convenio(int n) const { return Digitos(t_.Cedente.CodigoConvenio, n, "CodigoConvenio"); }

    const TqzTitulo& Titulo() const { return t_; }
    const TqzCedente& Cedente() const { return t_.Cedente; }
    const TqzContaBancaria& Conta() const { return t_.Cedente.ContaBancaria; }

private:
    const TqzTitulo& t_;
};

// A check digit from the remainder of Modulo11 with weights 2 to 7: remainder 1 gives "P",
// 0 gives "0", any other r gives 11 - r.
QString DigitoOuP(const QString& digitos);
// Width of the assignor code in the slip boxes of banks 237, 329 and 457: 7, or its length
// when longer.
int LarguraCodigoCedente(const QString& codigoCedente);
// The current year's last two digits, from the clock.
QString AnoCorrente();
// Left-aligned with a blank or zero fill, and right-aligned with blanks.
inline QString EsquerdaBrancos(const QString& v, int n) { return FormatarCampo(v, n, true, u' '); }
inline QString DireitaBrancos(const QString& v, int n) { return FormatarCampo(v, n, false, u' '); }
// The bank's-use box fitted to n digits when the account has one, else the caller's text.
QString UsoBancoInformado(const TqzCamposTitulo& c, int n, const QString& atual);
// The account's bank's-use text trimmed.
inline QString UsoBancoAparado(const TqzCamposTitulo& c) { return Aparar(c.Conta().UsoBanco); }

// Banks 212, 224, 246, 604, 643 and 707: agency, portfolio, agreement and a ten-digit nosso
// número.
QString DigitoConvenio(const TqzCamposTitulo& c);
QString CampoLivreConvenio(const TqzCamposTitulo& c);
// Their nosso-número box: prefix + "/" + Carteira[3] + "/" + NossoNumero[10] + separator + D.
QString NossoNumeroConvenio(const TqzCamposTitulo& c, const QString& prefixo, const QString& separador);
// Slip boxes of banks 212 and 246: five-digit agency, nosso número after agency and digit.
void FormatarBoletoAgenciaCinco(const TqzCamposTitulo& c, TqzTextosBoleto& x);

// The check digit and free field of banks 212, 224, 246, 604, 643 and 707.
class TqzBancoConvenio : public TqzBancoBase {
public:
    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return DigitoConvenio(TqzCamposTitulo(ATitulo));
    }
    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        return CampoLivreConvenio(TqzCamposTitulo(ATitulo));
    }
};

// Banks 275 and 356: Modulo10 of the 15-digit nosso número, agency and account.
QString DigitoReal(const TqzCamposTitulo& c);

// Banks 329 and 457: portfolio and eleven-digit nosso número.
QString DigitoCarteiraNossoNumero(const TqzCamposTitulo& c);
QString CampoLivreCarteiraNossoNumero(const TqzCamposTitulo& c);

// The check digit and free field of banks 329 and 457, which write no files.
class TqzBancoCarteiraNossoNumero : public TqzBancoSemArquivos<> {
public:
    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return DigitoCarteiraNossoNumero(TqzCamposTitulo(ATitulo));
    }
    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        return CampoLivreCarteiraNossoNumero(TqzCamposTitulo(ATitulo));
    }
};

}  // namespace banking
